/*
 * Holds bitmap pixels either as 32-bit colours or as a 256-entry palette with 8-bit indices, and
 * fills, copies, converts and clips them. In 32-bit mode pixels_ points at the colours, in palette
 * mode at a block with the palette, a pointer to the indices and, for some widths, the indices
 * themselves. The memory may belong to the DIB section in sysBitmap_, and Free asks GDI whether it
 * does. The creating methods set the size before they reset the clip rectangle, which keeps the
 * clipped drawing methods inside the memory.
 */
#include "graphics/YBitmap.h"

#include "core/YMemoryServices.h"
#include "graphics/YDIBSection.h"
#include "platform/ipp/ippi.h"
#include "platform/win32/gdi.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Byte size of width x height units of unitBytes, or "Out of memory." beyond what an
// int32 size can describe.
size_t BlockBytes(int32_t width, int32_t height, int32_t unitBytes, size_t extra = 0)
{
    // The first factor is widened so that the product is formed in 64 bits: 30000 x 30000 x 4 is
    // 3.6 billion, which would wrap in 32 bits but is refused here.
    int64_t bytes = int64_t{width} * height * unitBytes;
    if (width < 0 || height < 0 || bytes > INT32_MAX)
        throw YException(YString(), "Out of memory.");
    return static_cast<size_t>(bytes) + extra;
}

// Bytes ahead of any indices in a palette block: the palette, then the pointer that GetIndices
// reads.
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
    // A negative height makes the section top-down, so row 0 in memory is the top row, as in this
    // class's own pixel blocks.
    request.header.biHeight = -height;
    request.header.biPlanes = 1;
    request.header.biBitCount = 8;
    request.header.biCompression = BI_RGB;
    request.header.biClrUsed = 256;
    std::memcpy(request.colours, palette, YBitmap::PaletteBytes);
    bits = nullptr;
    HBITMAP section =
        CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&request), DIB_RGB_COLORS, &bits, nullptr, 0);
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
    attachments_.Empty();
}

YBitmap::YBitmap() = default;

// The base is default-constructed, so attachments stay with the source; its table may own objects
// that two bitmaps must not both delete.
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
    // The pointer sits at a byte offset inside the block, so it is copied out rather than read
    // through a cast. In 32-bit mode there is none and the result is null.
    if (paletteMode_ && pixels_)
        std::memcpy(&indices, pixels_ + PaletteBytes, sizeof indices);
    return indices;
}

void YBitmap::SetIndexPointer(uint8_t* indices)
{
    std::memcpy(pixels_ + PaletteBytes, &indices, sizeof indices);
}

YColor* YBitmap::Colours(int32_t& count) const
{
    // In palette mode the colours are the palette entries, not the pixels. Callers such as Fill,
    // SetAlpha and InvertColors therefore change the 256 entries and leave the indices alone.
    count = paletteMode_ ? (pixels_ ? 256 : 0) : width_ * height_;
    return reinterpret_cast<YColor*>(pixels_);
}

// Forgets the pointers without freeing them. Free releases the storage first; calling this alone
// on a bitmap that owns storage would leak it.
void YBitmap::Reset()
{
    width_ = 0;
    height_ = 0;
    pixels_ = nullptr;
    paletteMode_ = false;
    sysBitmap_ = nullptr;
    premultiplied_ = nullptr;
    clip_ = YRectangle{0, 0, -1, -1};
}

// True when the pixels are the section's own memory rather than a separate block. GDI reports a
// section's address in bmBits; in palette mode it is compared with the indices, since the palette
// block itself is never in a section.
bool YBitmap::PixelsInSysBitmap() const
{
    if (!sysBitmap_ || !pixels_)
        return false;
    BITMAP info{};
    return GetObjectW(sysBitmap_->GetBitmap(), sizeof info, &info) &&
           info.bmBits == (paletteMode_ ? GetIndices() : pixels_);
}

void YBitmap::Free()
{
    delete premultiplied_;
    // A snapshot DIB copy leaves the pixels this bitmap's own, to be freed with it.
    const bool ownPixels = pixels_ && (paletteMode_ || !PixelsInSysBitmap());
    // Comes after the ownership test, which needs the live GDI handle. Deleting the system bitmap
    // first would make the pixels look like this bitmap's own.
    delete sysBitmap_;
    if (ownPixels)
        YMemoryRelease(pixels_);
    Reset();
}

void YBitmap::Create(int32_t width, int32_t height, bool system)
{
    // A 32-bit bitmap that already has this size is kept as it is, with its old pixels and clip
    // rectangle, so callers must not expect cleared memory.
    if (width == width_ && height == height_ && !paletteMode_ && pixels_)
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
        sysBitmap_ = new YSysBitmap(section, true);
        pixels_ = static_cast<uint8_t*>(bits);
    } else {
        pixels_ = static_cast<uint8_t*>(YMemoryAllocate(bytes));
    }
    // The size is set last: a throw above leaves the empty state from Free, not a size without
    // pixels.
    width_ = width;
    height_ = height;
    ResetClipRectangle();
}

void YBitmap::CreatePalette(int32_t width, int32_t height, const YColor* palette)
{
    // With the same size in palette mode the indices stay and only the palette is replaced, by the
    // copy at the end.
    if (!(paletteMode_ && width == width_ && height == height_)) {
        Free();
        if (width <= 0 || height <= 0)
            return;
        const size_t indexBytes = BlockBytes(width, height, 1);
        // The indices' rows have no gap: only a width that the section does not pad lets them
        // live in the section; any other keeps them in the block, and the system bitmap is a
        // snapshot made on demand.
        const bool inSection = width % 4 == 0;
        auto* block = static_cast<uint8_t*>(YMemoryAllocate(PaletteBlockHeader + (inSection ? 0 : indexBytes)));
        uint8_t* indices = block + PaletteBlockHeader;
        if (inSection) {
            void* bits = nullptr;
            try {
                sysBitmap_ = new YSysBitmap(CreatePaletteSection(width, height, palette, bits), true);
            } catch (...) {
                // The block is not in pixels_ yet, so Free could not find it; it has to be
                // released here.
                YMemoryRelease(block);
                throw;
            }
            indices = static_cast<uint8_t*>(bits);
        } else {
            std::memset(indices, 0, indexBytes);
        }
        paletteMode_ = true;
        pixels_ = block;
        // Needs pixels_ to be set, because the pointer is stored inside that block.
        SetIndexPointer(indices);
        width_ = width;
        height_ = height;
        ResetClipRectangle();
    }
    CopyPalette(GetPalette(), palette);
}

// Overwrites the pointers without freeing what they held, so this bitmap must own no storage on
// entry. The copy gets memory of its own and no system bitmap, even when the source's pixels are
// in a section.
void YBitmap::CopyFrom(const YBitmap& other)
{
    sysBitmap_ = nullptr;
    premultiplied_ = nullptr;
    if (!other.pixels_ || other.width_ <= 0 || other.height_ <= 0) {
        Reset();
        return;
    }
    if (other.paletteMode_) {
        size_t indexBytes = BlockBytes(other.width_, other.height_, 1);
        pixels_ = static_cast<uint8_t*>(YMemoryAllocate(PaletteBlockHeader + indexBytes));
        std::memcpy(pixels_, other.pixels_, PaletteBytes);
        // The copy keeps its indices in the block at any width. The pointer is written anew, since
        // the source's would lead to the source's indices.
        uint8_t* indices = pixels_ + PaletteBlockHeader;
        std::memcpy(indices, other.GetIndices(), indexBytes);
        SetIndexPointer(indices);
    } else {
        size_t bytes = BlockBytes(other.width_, other.height_, 4);
        pixels_ = static_cast<uint8_t*>(YMemoryAllocate(bytes));
        std::memcpy(pixels_, other.pixels_, bytes);
    }
    width_ = other.width_;
    height_ = other.height_;
    paletteMode_ = other.paletteMode_;
    ResetClipRectangle();
}

// Moves ownership by copying the pointers. Nothing held here is freed and the other bitmap is not
// changed, so the caller must see that this one is empty and that the other forgets its pointers
// without freeing them.
void YBitmap::TakeOver(YBitmap& other)
{
    width_ = other.width_;
    height_ = other.height_;
    paletteMode_ = other.paletteMode_;
    sysBitmap_ = other.sysBitmap_;
    premultiplied_ = other.premultiplied_;
    pixels_ = other.pixels_;
    ResetClipRectangle();
}

YSysBitmap* YBitmap::CreateSysBitmap()
{
    // Pixels that already are a DIB section's keep it: replacing it would free them.
    if (PixelsInSysBitmap() || !pixels_)
        return sysBitmap_;
    // Only a separate copy gets this far, so deleting it does not touch the pixels.
    delete sysBitmap_;
    sysBitmap_ = nullptr;
    HBITMAP section = nullptr;
    if (paletteMode_) {
        // A snapshot of the index rows in an 8-bit section of the same palette.
        void* bits = nullptr;
        HBITMAP snapshot = CreatePaletteSection(width_, height_, GetPalette(), bits);
        // Section rows are padded to 4 bytes while the index rows have no gap, hence the copy row
        // by row: width 6 has a stride of (6 + 3) / 4 * 4 = 8.
        const size_t stride = (static_cast<size_t>(width_) + 3) / 4 * 4;
        for (int32_t y = 0; y < height_; ++y)
            std::memcpy(static_cast<uint8_t*>(bits) + y * stride, GetIndices() + static_cast<size_t>(y) * width_,
                        static_cast<size_t>(width_));
        sysBitmap_ = new YSysBitmap(snapshot, true);
        return sysBitmap_;
    }
    section = CreateDIBSectionFrom(width_, height_, pixels_, 4);
    if (!section)
        throw YException(YString(), "Could not create system bitmap with direct access.");
    sysBitmap_ = new YSysBitmap(section, true);
    return sysBitmap_;
}

// Builds a fresh 32-bit section with the colours multiplied by alpha, the form that GDI's
// AlphaBlend expects. It is a snapshot: later changes to the pixels or the palette need another
// call. The bitmap keeps ownership of the result, which stays valid until the next call or a free.
YSysBitmap* YBitmap::CreatePremultipliedSysBitmap()
{
    FreePremultipliedSysBitmap();
    if (!pixels_)
        return nullptr;
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection32(width_, height_, bits);
    if (!section)
        throw YException(YString(), "Could not create system bitmap with alpha.");
    auto* target = static_cast<YColor*>(bits);
    const uint8_t* indices = GetIndices();
    for (int32_t i = 0; i < width_ * height_; ++i) {
        const YColor p = paletteMode_ ? GetPalette()[indices[i]] : GetPixels()[i];
        // Blue 200 at alpha 128 gives 200 * 128 >> 8 = 100. The shift divides by 256, not 255, so
        // 255 at full alpha becomes 254.
        target[i] = YColor(static_cast<uint8_t>(p.blue * p.alpha >> 8), static_cast<uint8_t>(p.green * p.alpha >> 8),
                           static_cast<uint8_t>(p.red * p.alpha >> 8), p.alpha);
    }
    premultiplied_ = new YSysBitmap(section, true);
    return premultiplied_;
}

void YBitmap::FreePremultipliedSysBitmap()
{
    delete premultiplied_;
    premultiplied_ = nullptr;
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
    pixels_ = pixels;
    width_ = width;
    height_ = height;
    ResetClipRectangle();
    // GDI bitmaps without alpha read back with alpha 0 everywhere.
    const YColor* colours = GetPixels();
    // A single pixel with non-zero alpha is enough to keep all alpha values as read; otherwise the
    // whole bitmap is made opaque.
    bool anyAlpha = false;
    for (int32_t i = 0; i < width * height && !anyAlpha; ++i)
        anyAlpha = colours[i].alpha != 0;
    if (!anyAlpha)
        SetAlpha(255);
    return true;
}

// Takes ownership of the icon: it is destroyed whether or not the conversion worked.
bool YBitmap::FromOwnedIcon(HICON icon)
{
    if (icon == nullptr)
        return false;
    const bool made = FromIcon(icon);
    DestroyIcon(icon);
    return made;
}

bool YBitmap::FromIcon(HICON icon)
{
    Free();
    ICONINFO info{};
    if (!GetIconInfo(icon, &info))
        return false;
    // GetIconInfo hands out copies of both bitmaps: delete each once, on every way out.
    struct Copies
    {
        ICONINFO& info;
        ~Copies()
        {
            if (info.hbmColor)
                DeleteObject(info.hbmColor);
            if (info.hbmMask)
                DeleteObject(info.hbmMask);
        }
    } copies{info};
    // Declared after the guard and so destroyed before it: the wrapper is gone by the time the
    // guard deletes the handle.
    YSysBitmap colour(info.hbmColor, false);
    if (!info.hbmColor || !FromSysBitmap(&colour))
        return false;
    int32_t maskWidth = 0;
    int32_t maskHeight = 0;
    int32_t stride = 0;
    uint8_t* mask = ReadDIBits(info.hbmMask, maskWidth, maskHeight, stride, 1);
    if (!mask) {
        Free();
        return false;
    }
    // Only where mask and colour overlap: a mask of another size leaves the rest as read.
    for (int32_t y = 0; y < std::min(height_, maskHeight); ++y) {
        // Mask rows are stride bytes apart, which may be more than the width, and hold one byte
        // per pixel. Non-zero marks a pixel outside the icon's shape, so its alpha becomes 0.
        const uint8_t* row = mask + static_cast<size_t>(y) * static_cast<size_t>(stride);
        for (int32_t x = 0; x < std::min(width_, maskWidth); ++x)
            if (row[x] != 0)
                PixelAt(x, y).alpha = 0;
    }
    YMemoryRelease(mask);
    return true;
}

void YBitmap::SetClipRectangle(const YRectangle& rectangle)
{
    // All four edges are inclusive. A rectangle wholly outside the bitmap ends with right < left
    // or bottom < top, which the drawing methods treat as empty.
    clip_.left = std::max(0, rectangle.left);
    clip_.top = std::max(0, rectangle.top);
    clip_.right = std::min(width_ - 1, rectangle.right);
    clip_.bottom = std::min(height_ - 1, rectangle.bottom);
    if (sysBitmap_)
        sysBitmap_->SetClipRectangle(rectangle);
}

void YBitmap::ResetClipRectangle()
{
    // A bitmap without size gets 0, 0, -1, -1, the empty rectangle.
    clip_ = YRectangle{0, 0, width_ - 1, height_ - 1};
    if (sysBitmap_)
        sysBitmap_->SetClipRectangle(YRectangle{0, 0, sysBitmap_->GetWidth() - 1, sysBitmap_->GetHeight() - 1});
}

void YBitmap::Fill(uint32_t colour)
{
    int32_t count;
    YColor* colours = Colours(count);
    std::fill(colours, colours + count, YColor::FromValue(colour));
}

void YBitmap::SetRectangle(YRectangle rectangle, uint32_t colour)
{
    if (!HasPixels32())
        return;
    // The fill below writes raw memory with no bounds test of its own, so the rectangle has to be
    // inside the clip, and thereby the bitmap, first.
    rectangle = YIntersect(rectangle, clip_);
    if (rectangle.right < rectangle.left || rectangle.bottom < rectangle.top)
        return;
    const YColor value = YColor::FromValue(colour);
    const Ipp8u bytes[4] = {value.blue, value.green, value.red, value.alpha};
    ippiSet_8u_C4R(bytes, reinterpret_cast<Ipp8u*>(&PixelAt(rectangle.left, rectangle.top)), width_ * 4,
                   IppiSize{rectangle.right - rectangle.left + 1, rectangle.bottom - rectangle.top + 1});
}

// Draws the four edges without visiting a corner twice. For 0, 0, 4, 4 the rows 0 and 4 are drawn
// in full and the columns 0 and 4 from row 1 to 3. A frame one row high or one column wide gets
// that line once.
void YBitmap::FrameRectangle(const YRectangle& rectangle, uint32_t colour)
{
    const int32_t l = rectangle.left, t = rectangle.top, r = rectangle.right, b = rectangle.bottom;
    if (r < l || b < t)
        return;
    SetRectangle(YRectangle{l, t, r, t}, colour);
    if (b > t)
        SetRectangle(YRectangle{l, b, r, b}, colour);
    if (b - t > 1) {
        SetRectangle(YRectangle{l, t + 1, l, b - 1}, colour);
        if (r > l)
            SetRectangle(YRectangle{r, t + 1, r, b - 1}, colour);
    }
}

void YBitmap::CopyBlockWithOpacity(const YBitmap& source, int32_t sourceX, int32_t sourceY, YRectangle target,
                                   uint8_t opacity)
{
    if (!HasPixels32() || !source.HasPixels32())
        return;
    // The part of the target that the source covers, in 64 bits against huge offsets.
    const int64_t dx = static_cast<int64_t>(sourceX) - target.left;
    // Both offsets must be taken before the target is clipped, since they tie its original corner
    // to the source position. With sourceX 0 and target.left 10, dx is -10 and target column 12
    // reads source column 2.
    const int64_t dy = static_cast<int64_t>(sourceY) - target.top;
    target = YIntersect(target, clip_);
    const int64_t left = std::max<int64_t>(target.left, -dx);
    const int64_t top = std::max<int64_t>(target.top, -dy);
    const int64_t right = std::min<int64_t>(target.right, source.width_ - 1 - dx);
    const int64_t bottom = std::min<int64_t>(target.bottom, source.height_ - 1 - dy);
    for (int64_t y = top; y <= bottom; ++y)
        for (int64_t x = left; x <= right; ++x) {
            YColor pixel = source.PixelAt(static_cast<int32_t>(x + dx), static_cast<int32_t>(y + dy));
            // Scales alpha only: 200 at opacity 127 gives 200 * 128 >> 8 = 100. The pixel then
            // replaces the target's; nothing is blended. At 255 the formula would change nothing,
            // so it is skipped.
            if (opacity != 255)
                pixel.alpha = static_cast<uint8_t>((pixel.alpha * (opacity + 1)) >> 8);
            PixelAt(static_cast<int32_t>(x), static_cast<int32_t>(y)) = pixel;
        }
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
    if (!pixels_)
        return;
    const size_t rowBytes = static_cast<size_t>(width_) * (paletteMode_ ? 1 : 4);
    uint8_t* rows = paletteMode_ ? GetIndices() : pixels_;
    // Swaps row i with its mirror: of 5 rows, 0 and 4 trade places, then 1 and 3, and row 2 stays.
    // Rows are contiguous in both modes, so rowBytes is also the distance between them.
    for (int32_t i = 0; i < height_ / 2; ++i)
        std::swap_ranges(rows + i * rowBytes, rows + (i + 1) * rowBytes, rows + (height_ - 1 - i) * rowBytes);
}

void YBitmap::CopyPalette(YColor* destination, const YColor* source)
{
    std::memcpy(destination, source, PaletteBytes);
}

void YBitmap::CheckerboardPixel(YColor& d, int32_t x, int32_t y, const YColor& first, const YColor& second)
{
    // Neighbours in a row or column differ in the parity of x + y, so the two colours alternate.
    // The chosen colour's own alpha sets how strongly it is blended in.
    const YColor& c = ((x + y) & 1) == 0 ? first : second;
    EachChannel(d, c, [&c](int32_t xc, int32_t dc) { return Blend(xc, dc, c.alpha); });
}

// Takes the hue from x but keeps the saturation and value of d, then blends d towards that colour
// with weight w.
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
    if (!source || paletteMode_ || source->paletteMode_ || ClipBlit(rectangle, source, sx, sy))
        return;
    // Addresses are taken after ClipBlit has moved the rectangle and the source position; before
    // that they could point outside either bitmap.
    const YColor* from = &source->PixelAt(sx, sy);
    YColor* to = &PixelAt(rectangle.left, rectangle.top);
    ippiCopy_8u_C4R(reinterpret_cast<const Ipp8u*>(from), source->width_ * 4, reinterpret_cast<Ipp8u*>(to), width_ * 4,
                    IppiSize{rectangle.right - rectangle.left + 1, rectangle.bottom - rectangle.top + 1});
}

// Trims the rectangle to the clip and to the source, moving sx and sy along so that each remaining
// pixel keeps its source pixel. Returns true when nothing is left to draw, which includes a null
// source, as its size counts as 0.
bool YBitmap::ClipBlit(YRectangle& rectangle, const YBaseBitmap* source, int32_t& sx, int32_t& sy) const
{
    if (rectangle.right < rectangle.left || rectangle.bottom < rectangle.top)
        return true;
    // Wide intermediates: extreme callers' values must not overflow.
    int64_t left = rectangle.left, top = rectangle.top, right = rectangle.right, bottom = rectangle.bottom;
    int64_t x = sx, y = sy;
    const int64_t sw = source ? source->GetWidth() : 0;
    const int64_t sh = source ? source->GetHeight() : 0;
    if (left < clip_.left) {
        x += clip_.left - left;
        left = clip_.left;
    }
    if (top < clip_.top) {
        y += clip_.top - top;
        top = clip_.top;
    }
    if (x < 0) {
        // Target columns left of the source are skipped: x = -3 moves left 3 to the right. A
        // target of 0..9 with a source 5 wide then becomes 3..7.
        left -= x;
        x = 0;
    }
    if (y < 0) {
        top -= y;
        y = 0;
    }
    right = std::min<int64_t>(right, clip_.right);
    bottom = std::min<int64_t>(bottom, clip_.bottom);
    if (right - left + x >= sw)
        right = sw - x + left - 1;
    if (bottom - top + y >= sh)
        bottom = sh - y + top - 1;
    const bool empty = !(right >= left && bottom >= top);
    auto narrow = [](int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); };
    rectangle = YRectangle{narrow(left), narrow(top), narrow(right), narrow(bottom)};
    sx = narrow(x);
    sy = narrow(y);
    return empty;
}

// Cuts a line to the rectangle, first at the left and right edges, then at the top and bottom.
// Returns false when no part is inside or the rectangle has no width or height. The points may
// come back swapped, and may have been changed even when the result is false.
bool ClipLineToRectangle(double left, double top, double right, double bottom, YVector2DT<double>& p1,
                         YVector2DT<double>& p2)
{
    if (!(left + 1e-50 < right) || !(top + 1e-50 < bottom))
        return false;
    // With p1 on the left, a cut at the left edge can only concern p1 and one at the right edge
    // only p2.
    if (p2.x < p1.x)
        std::swap(p1, p2);
    auto outcode = [&](const YVector2DT<double>& p) {
        return (left > p.x ? 1 : 0) | (right < p.x ? 2 : 0) | (top > p.y ? 4 : 0) | (bottom < p.y ? 8 : 0);
    };
    int c1 = outcode(p1);
    int c2 = outcode(p2);
    // A shared bit means both ends are beyond the same edge. Passing this test also means that the
    // ends differ in x or y whenever a cut divides by that difference.
    if (c1 & c2)
        return false;
    int c = c1 | c2;
    if (c & 1) {
        // In a rectangle 0, 0, 10, 10 the line from (-5, 0) to (5, 10) enters at y = 0 + 5 * 10 /
        // 10 = 5, so p1 becomes (0, 5).
        p1.y += (left - p1.x) * (p2.y - p1.y) / (p2.x - p1.x);
        p1.x = left;
    }
    if (c & 2) {
        p2.y -= (p2.y - p1.y) * (p2.x - right) / (p2.x - p1.x);
        p2.x = right;
    }
    // The cuts changed y, so the codes are taken again. A line from (-10, 5) to (5, -10) passes
    // the first test, but its cut at x = 0 gives y = -5; both ends are now above the rectangle and
    // it is rejected.
    c1 = outcode(p1);
    c2 = outcode(p2);
    if (c1 & c2)
        return false;
    c = c1 | c2;
    if (c & 4) {
        // Either end can be the one above, since the points are ordered by x only. The cut moves x
        // between the two ends, which are already within left and right, so no further sideways
        // test is needed.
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
    // The clip edges are pixel positions and inclusive: a bitmap 100 wide with its full clip keeps
    // x from 0 to 99.
    return ClipLineToRectangle(clip_.left, clip_.top, clip_.right, clip_.bottom, p1, p2);
}
