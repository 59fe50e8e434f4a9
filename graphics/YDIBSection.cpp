#include "graphics/YDIBSection.h"

#include "core/YMemoryServices.h"
#include "core/YObject.h"

#include <cstring>

namespace {

// Header plus room for a full colour table.
struct DIBInfo
{
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
};

BITMAPINFOHEADER TopDownHeader(int32_t width, int32_t height, int32_t bitsPerPixel)
{
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = width;
    header.biHeight = -height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bitsPerPixel);
    header.biCompression = BI_RGB;
    return header;
}

int64_t PaddedStride(int32_t width, int32_t bytesPerPixel)
{
    return (int64_t{bytesPerPixel} * width + 3) / 4 * 4;
}

} // namespace

uint8_t* ReadDIBits(HBITMAP bitmap, int32_t& width, int32_t& height, int32_t& stride, int32_t bytesPerPixel)
{
    BITMAP info{};
    if (!GetObjectW(bitmap, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0)
        return nullptr;
    int64_t rowBytes = PaddedStride(info.bmWidth, bytesPerPixel);
    int64_t size = rowBytes * info.bmHeight;
    if (size > INT32_MAX)
        return nullptr;
    width = info.bmWidth;
    height = info.bmHeight;
    stride = static_cast<int32_t>(rowBytes);
    auto* buffer = static_cast<uint8_t*>(YMemoryAllocate(static_cast<size_t>(size)));
    DIBInfo request{};
    request.header = TopDownHeader(width, height, 8 * bytesPerPixel);
    request.header.biSizeImage = static_cast<DWORD>(size);
    HDC screen = GetDC(nullptr);
    int rows = GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), buffer, reinterpret_cast<BITMAPINFO*>(&request),
                         DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (rows == 0) {
        YMemoryRelease(buffer);
        return nullptr;
    }
    return buffer;
}

HBITMAP CreateDIBSection32(int32_t width, int32_t height, void*& bits)
{
    DIBInfo request{};
    request.header = TopDownHeader(width, height, 32);
    bits = nullptr;
    HBITMAP bitmap =
        CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&request), DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap && bits)
        return bitmap;
    if (bitmap)
        DeleteObject(bitmap);
    return nullptr;
}

HBITMAP CreateDIBSectionFrom(int32_t width, int32_t height, const void* source, int32_t bytesPerPixel)
{
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection32(width, height, bits);
    if (bitmap)
        std::memcpy(bits, source, static_cast<size_t>(PaddedStride(width, bytesPerPixel) * height));
    return bitmap;
}
