/*
 * Stores, edits, converts and loads 8-bit coverage in 16 x 16 tiles. SetSize lays out the grid
 * that the pixel methods index, and Read and YBitmap::ExtractAlphaMask both fill a grid made by
 * it. SetCoverage turns a uniform tile into a 256-byte block when a pixel first differs.
 * BuildSpans, CreateRegion and ToBitmap turn the coverage into runs, a GDI region or a coloured
 * bitmap. The span list is a snapshot, so BuildSpans has to run again after the coverage changes.
 */
#include "graphics/YAlphaMask.h"

#include "core/YMLParser.h"
#include "system/YMemoryStream.h"
#include "system/YStream.h"

#include <algorithm>
#include <cstring>

namespace {

// Turns a short read into an exception, so callers can use the buffer without checking a count.
void ReadExactly(YStream& stream, void* buffer, int32_t count)
{
    if (stream.Read(buffer, count) != count)
        YStream::ThrowReadError();
}

int32_t ReadInt32(YStream& stream)
{
    uint8_t bytes[4];
    ReadExactly(stream, bytes, 4);
    // Little-endian on any host: the bytes 10 01 00 00 (hex) give 0x110 = 272. Each byte is
    // widened to unsigned first, so the top one is not shifted into the sign bit of an int.
    return static_cast<int32_t>(uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
                                uint32_t{bytes[3]} << 24);
}

// Tiles per row or column of a size; wide so that no size can overflow.
int32_t TileCount(int32_t size)
{
    // Rounds up: 16 gives 31 >> 4 = 1 tile, 17 gives 32 >> 4 = 2.
    return size <= 0 ? 0 : static_cast<int32_t>((int64_t{size} + 15) >> 4);
}

} // namespace

YAlphaMask::YAlphaMask() = default;

YAlphaMask::~YAlphaMask()
{
    Free();
}

void YAlphaMask::Free()
{
    delete[] tiles_;
    tiles_ = nullptr;
    delete spans_;
    spans_ = nullptr;
    tileColumns_ = 0;
    tileRows_ = 0;
    width_ = 0;
    height_ = 0;
    clip_ = YRectangle{0, 0, -1, -1};
}

void YAlphaMask::SetSize(int32_t width, int32_t height)
{
    Free();
    width = std::max(width, 0);
    height = std::max(height, 0);
    const int32_t columns = TileCount(width);
    const int32_t rows = TileCount(height);
    const size_t count = static_cast<size_t>(columns) * static_cast<size_t>(rows);
    if (count > 0)
        tiles_ = new YAlphaMaskTile[count];
    // Set after the allocation: if new throws, the mask stays in the empty state that Free left.
    tileColumns_ = columns;
    tileRows_ = rows;
    width_ = width;
    height_ = height;
    clip_ = YRectangle{0, 0, width - 1, height - 1};
}

// x and y are not tested and must lie inside the mask. Pixel (18, 5) is in tile (1, 0) at block
// offset (5 << 4) | 2 = 82.
void YAlphaMask::SetCoverage(int32_t x, int32_t y, uint8_t coverage)
{
    YAlphaMaskTile& tile = MutableTile(x >> 4, y >> 4);
    if (!tile.block) {
        if (coverage == tile.value)
            return;
        tile.block = new uint8_t[TileBytes];
        // The other 255 pixels are read from the block from now on, so it has to start with the
        // value they had.
        std::memset(tile.block, tile.value, TileBytes);
    }
    tile.block[((y & 15) << 4) | (x & 15)] = coverage;
}

void YAlphaMask::ToBitmap(YBitmap& bitmap, YColor colour) const
{
    bitmap.Create(width_, height_, true);
    if (!bitmap.GetPixels())
        return;
    // The + 1 lets alpha 255 pass coverage unchanged (x 256 >> 8); alpha 127 turns coverage 200
    // into 200 * 128 >> 8 = 100.
    const int32_t scale = colour.alpha + 1;
    for (int32_t y = 0; y < height_; ++y) {
        YColor* row = &bitmap.PixelAt(0, y);
        for (int32_t x = 0; x < width_; ++x)
            row[x] =
                YColor(colour.blue, colour.green, colour.red, static_cast<uint8_t>((GetCoverage(x, y) * scale) >> 8));
    }
}

void YAlphaMask::BuildSpans()
{
    delete spans_;
    // Null before the new below, so that a failed allocation leaves no dangling pointer for Free
    // to delete again.
    spans_ = nullptr;
    spans_ = new YArray<YAlphaMaskSpan>();
    for (int32_t y = 0; y < height_; ++y) {
        // First column of the open run, or -1 when none is open. It lives outside the tile loop so
        // that a run can cross tile borders.
        int32_t start = -1;
        for (int32_t tx = 0; tx < tileColumns_; ++tx) {
            const YAlphaMaskTile& tile = TileAt(tx, y >> 4);
            const int32_t x0 = tx << 4;
            // A tile at the right edge may reach past the mask; its surplus columns must not enter
            // a run.
            const int32_t x1 = std::min(width_, x0 + TileSize);
            if (!tile.block) {
                // A uniform tile either continues or ends the run as a whole.
                if (tile.value != 0 && start < 0)
                    start = x0;
                else if (tile.value == 0 && start >= 0) {
                    spans_->Add(YAlphaMaskSpan{y, start, x0 - 1});
                    start = -1;
                }
                continue;
            }
            const uint8_t* row = tile.block + ((y & 15) << 4);
            for (int32_t x = x0; x < x1; ++x) {
                if (row[x - x0] != 0) {
                    if (start < 0)
                        start = x;
                } else if (start >= 0) {
                    spans_->Add(YAlphaMaskSpan{y, start, x - 1});
                    start = -1;
                }
            }
        }
        // A run that reaches the right edge meets no zero pixel to end it: at width 20, coverage
        // from column 10 on becomes the span 10..19 here.
        if (start >= 0)
            spans_->Add(YAlphaMaskSpan{y, start, width_ - 1});
    }
}

YWin32Region YAlphaMask::CreateRegion(uint8_t threshold) const
{
    YWin32Region region(0, 0, width_ - 1, height_ - 1, true);
    HRGN target = region.GetRegion();
    // Each removed pixel costs one row of the region's span lists.
    for (int32_t y = 0; y < height_; ++y) {
        for (int32_t x = 0; x < width_; ++x) {
            if (GetCoverage(x, y) >= threshold)
                continue;
            // GDI rectangles exclude their right and bottom edges, so this is one pixel. XOR
            // removes it because it is still in the region: each pixel is visited once.
            HRGN pixel = CreateRectRgn(x, y, x + 1, y + 1);
            const int result = pixel ? CombineRgn(target, target, pixel, RGN_XOR) : RGN_ERROR;
            // Deleted before the result is tested, so that the throw below does not leak the
            // handle.
            if (pixel)
                DeleteObject(pixel);
            if (result == RGN_ERROR)
                throw YException(YString(), "GDI operation error.", 768);
        }
    }
    return region;
}

// The format is width, height, 12 bytes that are read and ignored, the tiles row by row, each led
// by a 32-bit state, and the letters MASK.
void YAlphaMask::Read(YStream& stream)
{
    Free();
    const int32_t width = ReadInt32(stream);
    const int32_t height = ReadInt32(stream);
    uint8_t reserved[4];
    ReadExactly(stream, reserved, 2);
    ReadExactly(stream, reserved, 2);
    ReadExactly(stream, reserved, 4);
    ReadExactly(stream, reserved, 4);
    // Checked before anything is allocated: the tile array follows from these alone.
    if (width < 0 || width > MaxFileSize || height < 0 || height > MaxFileSize)
        YThrowInvalidFileContents("Invalid alpha mask size.");
    SetSize(width, height);
    // Cannot overflow: the size limit allows at most 2048 x 2048 tiles.
    const int32_t count = tileColumns_ * tileRows_;
    for (int32_t i = 0; i < count; ++i) {
        YAlphaMaskTile& tile = tiles_[i];
        const int32_t state = ReadInt32(stream);
        if (state == 0) {
            // A uniform tile's value takes four bytes in the stream, of which the first is used.
            uint8_t value[4];
            ReadExactly(stream, value, 4);
            tile.value = value[0];
        } else if (state == 1) {
            tile.block = new uint8_t[TileBytes];
            std::memset(tile.block, tile.value, TileBytes);
            // A short block keeps the rest at the tile's value.
            stream.Read(tile.block, TileBytes);
        } else {
            YThrowInvalidFileContents("Invalid sector state.");
        }
    }
    char terminator[4];
    ReadExactly(stream, terminator, 4);
    if (std::memcmp(terminator, "MASK", 4) != 0)
        YThrowInvalidFileContents("No alpha mask terminator found.");
}

void YAlphaMask::LoadFromMemory(YAlphaMask& mask, const void* data, int32_t size)
{
    // The stream only reads: the borrowed block is never written, grown or freed.
    YMemoryStream stream;
    // Null data counts as size 0, whatever size was passed.
    stream.Attach(const_cast<void*>(data), data ? size : 0);
    mask.Read(stream);
}

void YBitmap::ExtractAlphaMask(YAlphaMask& mask) const
{
    mask.SetSize(width_, height_);
    if (!pixels_ || width_ <= 0 || height_ <= 0)
        return;
    const YColor* palette = paletteMode_ ? GetPalette() : nullptr;
    const uint8_t* indices = GetIndices();
    const YColor* colours = GetPixels();
    auto alphaAt = [&](int32_t x, int32_t y) {
        const size_t i = static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(width_);
        return palette ? palette[indices[i]].alpha : colours[i].alpha;
    };
    // Each tile takes its first pixel's value and gets data only when another pixel differs.
    for (int32_t ty = 0; ty < mask.tileRows_; ++ty) {
        const int32_t y0 = ty << 4;
        const int32_t y1 = std::min(height_, y0 + YAlphaMask::TileSize);
        for (int32_t tx = 0; tx < mask.tileColumns_; ++tx) {
            const int32_t x0 = tx << 4;
            const int32_t x1 = std::min(width_, x0 + YAlphaMask::TileSize);
            YAlphaMaskTile& tile = mask.MutableTile(tx, ty);
            // Has to come before the loops: SetCoverage compares each pixel with this value to
            // decide whether the tile needs a block.
            tile.value = alphaAt(x0, y0);
            for (int32_t y = y0; y < y1; ++y)
                for (int32_t x = x0; x < x1; ++x)
                    mask.SetCoverage(x, y, alphaAt(x, y));
        }
    }
}
