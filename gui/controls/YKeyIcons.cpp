#include "gui/controls/YKeyIcons.h"

#include <array>
#include <cstddef>

namespace {

constexpr int32_t Tile = 16;
constexpr int32_t TileBytes = Tile * Tile;

// The mask format: width and height (32-bit little-endian), 12 reserved bytes, then for every
// tile row by row its state (1: a block of 256 coverage bytes follows), and "MASK".
template <int32_t W, int32_t H>
constexpr size_t BlockSize = 20 + ((W + Tile - 1) / Tile) * ((H + Tile - 1) / Tile) * (4 + TileBytes) + 4;

// Pictures are drawn with '#' (full coverage), '+' (half) and '.' (none).
template <int32_t W, int32_t H>
constexpr std::array<uint8_t, BlockSize<W, H>> MakeBlock(const char* const (&rows)[H])
{
    std::array<uint8_t, BlockSize<W, H>> block{};
    size_t at = 0;
    auto put32 = [&](uint32_t value) {
        for (int i = 0; i < 4; ++i)
            block[at++] = static_cast<uint8_t>(value >> (8 * i));
    };
    put32(W);
    put32(H);
    at += 12;
    for (int32_t ty = 0; ty < (H + Tile - 1) / Tile; ++ty)
        for (int32_t tx = 0; tx < (W + Tile - 1) / Tile; ++tx) {
            put32(1);
            for (int32_t y = 0; y < Tile; ++y)
                for (int32_t x = 0; x < Tile; ++x) {
                    const int32_t px = tx * Tile + x, py = ty * Tile + y;
                    const char c = px < W && py < H ? rows[py][px] : '.';
                    block[at++] = c == '#' ? 255 : (c == '+' ? 128 : 0);
                }
        }
    block[at++] = 'M';
    block[at++] = 'A';
    block[at++] = 'S';
    block[at++] = 'K';
    return block;
}

// Every row of a picture is exactly its width.
template <int32_t W, int32_t H>
constexpr bool RowsFit(const char* const (&rows)[H])
{
    for (const char* row : rows) {
        int32_t n = 0;
        while (row[n] != 0)
            ++n;
        if (n != W)
            return false;
    }
    return true;
}

constexpr const char* KeyRows[11] = {
    "###################", //
    "#.................#", //
    "#.#.#.#.#.#.#.#.#.#", //
    "#.................#", //
    "#..#.#.#.#.#.#.#..#", //
    "#.................#", //
    "#.#.#.#.#.#.#.#.#.#", //
    "#.................#", //
    "#....#########....#", //
    "#.................#", //
    "###################", //
};
constexpr const char* EnterRows[12] = {
    "......................##", //
    "......................##", //
    "......................##", //
    "......................##", //
    "......................##", //
    ".....+................##", //
    "....##................##", //
    "...###................##", //
    "..######################", //
    "...###..................", //
    "....##..................", //
    ".....+..................", //
};
constexpr const char* BackspaceRows[5] = {
    "..+.................", //
    ".##.................", //
    "####################", //
    ".##.................", //
    "..+.................", //
};

static_assert(RowsFit<19, 11>(KeyRows) && RowsFit<24, 12>(EnterRows) && RowsFit<20, 5>(BackspaceRows));

constexpr auto KeyBlock = MakeBlock<19, 11>(KeyRows);
constexpr auto EnterBlock = MakeBlock<24, 12>(EnterRows);
constexpr auto BackspaceBlock = MakeBlock<20, 5>(BackspaceRows);

} // namespace

YMaskBlock YKeyIconBlock()
{
    return {KeyBlock.data(), static_cast<int32_t>(KeyBlock.size())};
}

YMaskBlock YEnterIconBlock()
{
    return {EnterBlock.data(), static_cast<int32_t>(EnterBlock.size())};
}

YMaskBlock YBackspaceIconBlock()
{
    return {BackspaceBlock.data(), static_cast<int32_t>(BackspaceBlock.size())};
}
