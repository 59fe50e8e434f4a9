#pragma once
// An 8-bit coverage image in 16 x 16 tiles: a tile holds one value for all its pixels until one
// of them differs, so empty and full areas cost a byte each. Glyphs, window shapes and the
// masks that controls load from their own file format are alpha masks.
#include "core/YList.h"
#include "graphics/YBitmap.h"

#include <cstdint>

class YStream;

// A run of non-zero coverage on one row; first and last are inclusive.
struct YAlphaMaskSpan
{
    int32_t row = 0;
    int32_t first = 0;
    int32_t last = 0;
    friend bool operator==(const YAlphaMaskSpan&, const YAlphaMaskSpan&) = default;
};

class YAlphaMask : public YBaseBitmap
{
public:
    static constexpr int32_t TileSize = 16;
    static constexpr int32_t TileBytes = TileSize * TileSize;
    // The largest width or height a mask file may give.
    static constexpr int32_t MaxFileSize = 32767;

    YAlphaMask();
    YAlphaMask(const YAlphaMask&) = delete;
    YAlphaMask& operator=(const YAlphaMask&) = delete;
    ~YAlphaMask() override;

    // Frees the contents, then makes width x height pixels of coverage 0 in tiles without data.
    // A width or height of 0 or less gives no tiles.
    void SetSize(int32_t width, int32_t height);
    // Size 0, no tiles, no spans.
    void Free();

    // Pixels outside the mask are not tested.
    uint8_t GetCoverage(int32_t x, int32_t y) const
    {
        const YAlphaMaskTile& tile = tiles_[(y >> 4) * tileColumns_ + (x >> 4)];
        return tile.block ? tile.block[((y & 15) << 4) | (x & 15)] : tile.value;
    }
    // Gives the tile its data the first time a value differs from the tile's.
    void SetCoverage(int32_t x, int32_t y, uint8_t coverage);

    int32_t GetTileColumns() const { return tileColumns_; }
    int32_t GetTileRows() const { return tileRows_; }
    const YAlphaMaskTile& TileAt(int32_t tx, int32_t ty) const { return tiles_[ty * tileColumns_ + tx]; }

    // Creates the bitmap at the mask's size in a DIB section, every pixel the colour's blue,
    // green and red with alpha (coverage x (alpha + 1)) >> 8.
    void ToBitmap(YBitmap& bitmap, YColor colour) const;
    // Replaces the span list with the runs of non-zero coverage, rows top to bottom.
    void BuildSpans();
    // The runs of the last BuildSpans; null before it.
    const YArray<YAlphaMaskSpan>* GetSpans() const { return spans_; }

    // The region of the mask's rectangle without the pixels whose coverage is below the
    // threshold. Throws "GDI operation error." (code 768) when GDI fails.
    YWin32Region CreateRegion(uint8_t threshold) const;

    // The mask file format; failures throw YException (code 256) and leave the size and the
    // tiles read so far.
    void Read(YStream& stream);
    // Reads the mask from a memory block, which is borrowed and left untouched.
    static void LoadFromMemory(YAlphaMask& mask, const void* data, int32_t size);

private:
    friend class YBitmap;

    YAlphaMaskTile& MutableTile(int32_t tx, int32_t ty) { return tiles_[ty * tileColumns_ + tx]; }

    YAlphaMaskTile* tiles_ = nullptr;
    int32_t tileColumns_ = 0;
    int32_t tileRows_ = 0;
    YArray<YAlphaMaskSpan>* spans_ = nullptr;
};
