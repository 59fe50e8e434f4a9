#include "graphics/YBitmap.h"

#include "graphics/YDIBSection.h"
#include "core/YMemoryServices.h"
#include "platform/ipp/ippi.h"

#include <cstring>
#include <memory>

namespace {

// Byte size of width x height units of unitBytes, or "Out of memory." beyond what an
// int32 size can describe.
size_t BlockBytes(int32_t width, int32_t height, int32_t unitBytes, size_t extra = 0)
{
    int64_t bytes = int64_t{width} * height * unitBytes;
    if (width < 0 || height < 0 || bytes > INT32_MAX)
        throw YException(YString(), "Out of memory.");
    return static_cast<size_t>(bytes) + extra;
}

constexpr size_t PaletteBlockHeader = YBitmap::PaletteBytes + sizeof(uint8_t*);

// An 8-bit top-down DIB section of the palette; its rows are padded to 4 bytes.
HBITMAP CreatePaletteSection(int32_t width, int32_t height, const YColor* palette, void*& bits)
{
    struct
    {
        BITMAPINFOHEADER header;
        RGBQUAD colours[256];
    } request{};
    request.header.biSize = sizeof(BITMAPINFOHEADER);
    request.header.biWidth = width;
    request.header.biHeight = -height;
    request.header.biPlanes = 1;
    request.header.biBitCount = 8;
    request.header.biCompression = BI_RGB;
    request.header.biClrUsed = 256;
    std::memcpy(request.colours, palette, YBitmap::PaletteBytes);
    bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&request), DIB_RGB_COLORS, &bits,
                                       nullptr, 0);
    if (section && bits)
        return section;
    if (section)
        DeleteObject(section);
    throw YException(YString(), "Could not create system bitmap with direct access.");
}

} // namespace

YBaseBitmap::~YBaseBitmap()
{
    ClearAttachments();
}

void YBaseBitmap::ClearAttachments()
{
    for (YBitmapAttachment& entry : mAttachments) {
        if (entry.key == -1)
            continue;
        entry.key = -1;
        if (entry.kind == 2 && entry.object)
            delete entry.object;
        entry.object = nullptr;
        entry.kind = 0;
    }
}

YBitmap::YBitmap() = default;

YBitmap::YBitmap(const YBitmap& other) : YBaseBitmap()
{
    CopyFrom(other);
}

YBitmap::YBitmap(int32_t width, int32_t height, bool system)
{
    Create(width, height, system);
}

YBitmap::~YBitmap()
{
    Free();
}

uint8_t* YBitmap::GetIndices() const
{
    uint8_t* indices = nullptr;
    if (mPaletteMode && mPixels)
        std::memcpy(&indices, mPixels + PaletteBytes, sizeof indices);
    return indices;
}

void YBitmap::SetIndexPointer(uint8_t* indices)
{
    std::memcpy(mPixels + PaletteBytes, &indices, sizeof indices);
}

YColor* YBitmap::Colours(int32_t& count) const
{
    count = mPaletteMode ? (mPixels ? 256 : 0) : mWidth * mHeight;
    return reinterpret_cast<YColor*>(mPixels);
}

void YBitmap::Reset()
{
    mWidth = 0;
    mHeight = 0;
    mPixels = nullptr;
    mPaletteMode = false;
    mSysBitmap = nullptr;
    mPremultiplied = nullptr;
    mClip = YRectangle{0, 0, -1, -1};
}

bool YBitmap::PixelsInSysBitmap() const
{
    if (!mSysBitmap || !mPixels)
        return false;
    BITMAP info{};
    return GetObjectW(mSysBitmap->GetBitmap(), sizeof info, &info) &&
           info.bmBits == (mPaletteMode ? GetIndices() : mPixels);
}

void YBitmap::Free()
{
    delete mPremultiplied;
    // A snapshot DIB copy leaves the pixels this bitmap's own, to be freed with it.
    const bool ownPixels = mPixels && (mPaletteMode || !PixelsInSysBitmap());
    delete mSysBitmap;
    if (ownPixels)
        YMemoryRelease(mPixels);
    Reset();
}

void YBitmap::Create(int32_t width, int32_t height, bool system)
{
    if (width == mWidth && height == mHeight && !mPaletteMode && mPixels)
        return;
    Free();
    if (width <= 0 || height <= 0)
        return;
    size_t bytes = BlockBytes(width, height, 4);
    if (system) {
        void* bits = nullptr;
        HBITMAP section = CreateDIBSection32(width, height, bits);
        if (!section)
            throw YException(YString(), "Could not create system bitmap with direct access.");
        mSysBitmap = new YSysBitmap(section, true);
        mPixels = static_cast<uint8_t*>(bits);
    } else {
        mPixels = static_cast<uint8_t*>(YMemoryAllocate(bytes));
    }
    mWidth = width;
    mHeight = height;
    ResetClipRectangle();
}

void YBitmap::CreatePalette(int32_t width, int32_t height, const YColor* palette)
{
    if (!(mPaletteMode && width == mWidth && height == mHeight)) {
        Free();
        if (width <= 0 || height <= 0)
            return;
        const size_t indexBytes = BlockBytes(width, height, 1);
        // The indices' rows have no gap: only a width that the section does not pad lets them
        // live in the section; any other keeps them in the block, and the system bitmap is a
        // snapshot made on demand.
        const bool inSection = width % 4 == 0;
        auto* block =
            static_cast<uint8_t*>(YMemoryAllocate(PaletteBlockHeader + (inSection ? 0 : indexBytes)));
        uint8_t* indices = block + PaletteBlockHeader;
        if (inSection) {
            void* bits = nullptr;
            try {
                mSysBitmap = new YSysBitmap(CreatePaletteSection(width, height, palette, bits), true);
            } catch (...) {
                YMemoryRelease(block);
                throw;
            }
            indices = static_cast<uint8_t*>(bits);
        } else {
            std::memset(indices, 0, indexBytes);
        }
        mPaletteMode = true;
        mPixels = block;
        SetIndexPointer(indices);
        mWidth = width;
        mHeight = height;
        ResetClipRectangle();
    }
    CopyPalette(GetPalette(), palette);
}

void YBitmap::CopyFrom(const YBitmap& other)
{
    mSysBitmap = nullptr;
    mPremultiplied = nullptr;
    if (!other.mPixels || other.mWidth <= 0 || other.mHeight <= 0) {
        Reset();
        return;
    }
    if (other.mPaletteMode) {
        size_t indexBytes = BlockBytes(other.mWidth, other.mHeight, 1);
        mPixels = static_cast<uint8_t*>(YMemoryAllocate(PaletteBlockHeader + indexBytes));
        std::memcpy(mPixels, other.mPixels, PaletteBytes);
        uint8_t* indices = mPixels + PaletteBlockHeader;
        std::memcpy(indices, other.GetIndices(), indexBytes);
        SetIndexPointer(indices);
    } else {
        size_t bytes = BlockBytes(other.mWidth, other.mHeight, 4);
        mPixels = static_cast<uint8_t*>(YMemoryAllocate(bytes));
        std::memcpy(mPixels, other.mPixels, bytes);
    }
    mWidth = other.mWidth;
    mHeight = other.mHeight;
    mPaletteMode = other.mPaletteMode;
    ResetClipRectangle();
}

void YBitmap::TakeOver(YBitmap& other)
{
    mWidth = other.mWidth;
    mHeight = other.mHeight;
    mPaletteMode = other.mPaletteMode;
    mSysBitmap = other.mSysBitmap;
    mPremultiplied = other.mPremultiplied;
    mPixels = other.mPixels;
    ResetClipRectangle();
}

YSysBitmap* YBitmap::CreateSysBitmap()
{
    // Pixels that already are a DIB section's keep it: replacing it would free them.
    if (PixelsInSysBitmap() || !mPixels)
        return mSysBitmap;
    delete mSysBitmap;
    mSysBitmap = nullptr;
    HBITMAP section = nullptr;
    if (mPaletteMode) {
        // A snapshot of the index rows in an 8-bit section of the same palette.
        void* bits = nullptr;
        HBITMAP snapshot = CreatePaletteSection(mWidth, mHeight, GetPalette(), bits);
        const size_t stride = (static_cast<size_t>(mWidth) + 3) / 4 * 4;
        for (int32_t y = 0; y < mHeight; ++y)
            std::memcpy(static_cast<uint8_t*>(bits) + y * stride, GetIndices() + static_cast<size_t>(y) * mWidth,
                        static_cast<size_t>(mWidth));
        mSysBitmap = new YSysBitmap(snapshot, true);
        return mSysBitmap;
    }
    section = CreateDIBSectionFrom(mWidth, mHeight, mPixels, 4);
    if (!section)
        throw YException(YString(), "Could not create system bitmap with direct access.");
    mSysBitmap = new YSysBitmap(section, true);
    return mSysBitmap;
}

YSysBitmap* YBitmap::CreatePremultipliedSysBitmap()
{
    FreePremultipliedSysBitmap();
    if (!mPixels)
        return nullptr;
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection32(mWidth, mHeight, bits);
    if (!section)
        throw YException(YString(), "Could not create system bitmap with alpha.");
    auto* target = static_cast<YColor*>(bits);
    const uint8_t* indices = GetIndices();
    for (int32_t i = 0; i < mWidth * mHeight; ++i) {
        const YColor p = mPaletteMode ? GetPalette()[indices[i]] : GetPixels()[i];
        target[i] = YColor(static_cast<uint8_t>(p.blue * p.alpha >> 8), static_cast<uint8_t>(p.green * p.alpha >> 8),
                           static_cast<uint8_t>(p.red * p.alpha >> 8), p.alpha);
    }
    mPremultiplied = new YSysBitmap(section, true);
    return mPremultiplied;
}

void YBitmap::FreePremultipliedSysBitmap()
{
    delete mPremultiplied;
    mPremultiplied = nullptr;
}

bool YBitmap::FromSysBitmap(YSysBitmap* bitmap)
{
    Free();
    if (!bitmap)
        return false;
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;
    uint8_t* pixels = ReadDIBits(bitmap->GetBitmap(), width, height, stride, 4);
    if (!pixels)
        return false;
    mPixels = pixels;
    mWidth = width;
    mHeight = height;
    ResetClipRectangle();
    // GDI bitmaps without alpha read back with alpha 0 everywhere.
    const YColor* colours = GetPixels();
    bool anyAlpha = false;
    for (int32_t i = 0; i < width * height && !anyAlpha; ++i)
        anyAlpha = colours[i].alpha != 0;
    if (!anyAlpha)
        SetAlpha(255);
    return true;
}

void YBitmap::SetClipRectangle(const YRectangle& rectangle)
{
    mClip.left = std::max(0, rectangle.left);
    mClip.top = std::max(0, rectangle.top);
    mClip.right = std::min(mWidth - 1, rectangle.right);
    mClip.bottom = std::min(mHeight - 1, rectangle.bottom);
    if (mSysBitmap)
        mSysBitmap->SetClipRectangle(rectangle);
}

void YBitmap::ResetClipRectangle()
{
    mClip = YRectangle{0, 0, mWidth - 1, mHeight - 1};
    if (mSysBitmap)
        mSysBitmap->SetClipRectangle(
            YRectangle{0, 0, mSysBitmap->GetWidth() - 1, mSysBitmap->GetHeight() - 1});
}

void YBitmap::Fill(uint32_t colour)
{
    int32_t count;
    YColor* colours = Colours(count);
    std::fill(colours, colours + count, YColor::FromValue(colour));
}

void YBitmap::SetAlpha(uint8_t alpha)
{
    int32_t count;
    YColor* colours = Colours(count);
    for (int32_t i = 0; i < count; ++i)
        colours[i].alpha = alpha;
}

void YBitmap::InvertColors()
{
    int32_t count;
    YColor* colours = Colours(count);
    for (int32_t i = 0; i < count; ++i) {
        colours[i].blue = static_cast<uint8_t>(255 - colours[i].blue);
        colours[i].green = static_cast<uint8_t>(255 - colours[i].green);
        colours[i].red = static_cast<uint8_t>(255 - colours[i].red);
    }
}

void YBitmap::FlipVertical()
{
    if (!mPixels)
        return;
    const size_t rowBytes = static_cast<size_t>(mWidth) * (mPaletteMode ? 1 : 4);
    uint8_t* rows = mPaletteMode ? GetIndices() : mPixels;
    for (int32_t i = 0; i < mHeight / 2; ++i)
        std::swap_ranges(rows + i * rowBytes, rows + (i + 1) * rowBytes, rows + (mHeight - 1 - i) * rowBytes);
}

void YBitmap::CopyPalette(YColor* destination, const YColor* source)
{
    std::memcpy(destination, source, PaletteBytes);
}

void YBitmap::CheckerboardPixel(YColor& d, int32_t x, int32_t y, const YColor& first, const YColor& second)
{
    const YColor& c = ((x + y) & 1) == 0 ? first : second;
    EachChannel(d, c, [&c](int32_t xc, int32_t dc) { return Blend(xc, dc, c.alpha); });
}

void YBitmap::ColorStep(YColor& d, const YColor& x, int32_t w)
{
    uint8_t hue, saturation, value, ignored1, ignored2;
    x.GetHSV(hue, ignored1, ignored2);
    d.GetHSV(ignored1, saturation, value);
    YColor rebuilt = d;
    rebuilt.SetHSV(hue, saturation, value);
    EachChannel(d, rebuilt, [w](int32_t nc, int32_t dc) { return Blend(nc, dc, w); });
}

template <>
void YBitmap::BitBlt<YColorOp::Copy>(YRectangle rectangle, YBitmap* source, int32_t sx, int32_t sy)
{
    // Palette rows are not 4-byte pixels: the blit is for 32-bit bitmaps only.
    if (!source || mPaletteMode || source->mPaletteMode || ClipBlit(rectangle, source, sx, sy))
        return;
    const YColor* from = &source->PixelAt(sx, sy);
    YColor* to = &PixelAt(rectangle.left, rectangle.top);
    ippiCopy_8u_C4R(reinterpret_cast<const Ipp8u*>(from), source->mWidth * 4, reinterpret_cast<Ipp8u*>(to),
                    mWidth * 4, IppiSize{rectangle.right - rectangle.left + 1, rectangle.bottom - rectangle.top + 1});
}

bool YBitmap::ClipBlit(YRectangle& rectangle, const YBitmap* source, int32_t& sx, int32_t& sy) const
{
    if (rectangle.right < rectangle.left || rectangle.bottom < rectangle.top)
        return true;
    // Wide intermediates: extreme callers' values must not overflow.
    int64_t left = rectangle.left, top = rectangle.top, right = rectangle.right, bottom = rectangle.bottom;
    int64_t x = sx, y = sy;
    const int64_t sw = source ? source->mWidth : 0;
    const int64_t sh = source ? source->mHeight : 0;
    if (left < mClip.left) {
        x += mClip.left - left;
        left = mClip.left;
    }
    if (top < mClip.top) {
        y += mClip.top - top;
        top = mClip.top;
    }
    if (x < 0) {
        left -= x;
        x = 0;
    }
    if (y < 0) {
        top -= y;
        y = 0;
    }
    right = std::min<int64_t>(right, mClip.right);
    bottom = std::min<int64_t>(bottom, mClip.bottom);
    if (right - left + x >= sw)
        right = sw - x + left - 1;
    if (bottom - top + y >= sh)
        bottom = sh - y + top - 1;
    const bool empty = !(right >= left && bottom >= top);
    auto narrow = [](int64_t value) {
        return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
    };
    rectangle = YRectangle{narrow(left), narrow(top), narrow(right), narrow(bottom)};
    sx = narrow(x);
    sy = narrow(y);
    return empty;
}

bool ClipLineToRectangle(double left, double top, double right, double bottom, YVector2DT<double>& p1,
                         YVector2DT<double>& p2)
{
    if (!(left + 1e-50 < right) || !(top + 1e-50 < bottom))
        return false;
    if (p2.x < p1.x)
        std::swap(p1, p2);
    auto outcode = [&](const YVector2DT<double>& p) {
        return (left > p.x ? 1 : 0) | (right < p.x ? 2 : 0) | (top > p.y ? 4 : 0) | (bottom < p.y ? 8 : 0);
    };
    int c1 = outcode(p1);
    int c2 = outcode(p2);
    if (c1 & c2)
        return false;
    int c = c1 | c2;
    if (c & 1) {
        p1.y += (left - p1.x) * (p2.y - p1.y) / (p2.x - p1.x);
        p1.x = left;
    }
    if (c & 2) {
        p2.y -= (p2.y - p1.y) * (p2.x - right) / (p2.x - p1.x);
        p2.x = right;
    }
    c1 = outcode(p1);
    c2 = outcode(p2);
    if (c1 & c2)
        return false;
    c = c1 | c2;
    if (c & 4) {
        if (top > p1.y) {
            p1.x += (p2.x - p1.x) * (top - p1.y) / (p2.y - p1.y);
            p1.y = top;
        } else {
            p2.x += (top - p2.y) * (p2.x - p1.x) / (p2.y - p1.y);
            p2.y = top;
        }
    }
    if (c & 8) {
        if (bottom < p1.y) {
            p1.x -= (p2.x - p1.x) * (p1.y - bottom) / (p2.y - p1.y);
            p1.y = bottom;
        } else {
            p2.x -= (p2.y - bottom) * (p2.x - p1.x) / (p2.y - p1.y);
            p2.y = bottom;
        }
    }
    return true;
}

bool YBitmap::ClipLine(YVector2DT<double>& p1, YVector2DT<double>& p2) const
{
    return ClipLineToRectangle(mClip.left, mClip.top, mClip.right, mClip.bottom, p1, p2);
}
