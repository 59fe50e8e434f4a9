// The bitmaps and the cursor release that native cursors made from images need.
#include "platform/win32/gdi.h"

HBITMAP WINAPI CreateCompatibleBitmap(HDC dc, int width, int height)
{
    if (width < 1 || height < 1)
        return nullptr;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return CreateDIBSection(dc, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
}

BOOL WINAPI DestroyCursor(HICON cursor)
{
    return DestroyIcon(cursor);
}
