#include "graphics/YAlphaMask.h"
#include "platform/win32/testing.h"
#include "support/YAllocationCounter.h"
#include "support/YByteTestSupport.h"
#include "support/YFailureMessage.h"
#include "system/YMemoryStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<int32_t> Edges(const YRectangle& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

using YByteTestSupport::MemoryStreamOf;

void AppendInt32(std::string& s, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>(static_cast<uint32_t>(v) >> (8 * i)));
}

std::string MaskHeader(int32_t width, int32_t height)
{
    std::string s;
    AppendInt32(s, width);
    AppendInt32(s, height);
    s += std::string(12, '\x55'); // reserved fields, not interpreted
    return s;
}

std::string UniformTile(uint8_t value)
{
    std::string s;
    AppendInt32(s, 0);
    s += std::string(1, static_cast<char>(value)) + "xyz";
    return s;
}

std::string DataTile(const std::vector<uint8_t>& bytes)
{
    std::string s;
    AppendInt32(s, 1);
    s.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return s;
}

std::string ReadFailure(const std::string& bytes, YAlphaMask& mask)
{
    auto stream = MemoryStreamOf(bytes);
    return YExpectFailure(256, [&] { mask.Read(*stream); });
}

// A mask whose single row holds the given coverages.
void SetRow(YAlphaMask& mask, int32_t y, const std::vector<uint8_t>& row)
{
    for (size_t x = 0; x < row.size(); ++x)
        mask.SetCoverage(static_cast<int32_t>(x), y, row[x]);
}

TEST(YAlphaMaskTest, SizesInTilesOfSixteen)
{
    YAlphaMask mask;
    EXPECT_EQ(Edges(mask.GetClipRectangle()), (std::vector<int32_t>{0, 0, -1, -1}));
    mask.SetSize(17, 1);
    EXPECT_EQ(mask.GetTileColumns(), 2);
    EXPECT_EQ(mask.GetTileRows(), 1);
    EXPECT_EQ(Edges(mask.GetClipRectangle()), (std::vector<int32_t>{0, 0, 16, 0}));
    EXPECT_EQ(mask.GetCoverage(16, 0), 0);
    mask.SetSize(0, 9);
    EXPECT_EQ(mask.GetTileColumns(), 0);
    EXPECT_EQ(mask.GetTileRows(), 1);
    mask.Free();
    EXPECT_EQ(mask.GetWidth(), 0);
    EXPECT_EQ(Edges(mask.GetClipRectangle()), (std::vector<int32_t>{0, 0, -1, -1}));
}

TEST(YAlphaMaskTest, TileGetsDataOnlyForADifferentValue)
{
    YAlphaMask mask;
    mask.SetSize(20, 20);
    mask.SetCoverage(3, 3, 0);
    EXPECT_EQ(mask.TileAt(0, 0).block, nullptr);
    mask.SetCoverage(18, 17, 200);
    ASSERT_NE(mask.TileAt(1, 1).block, nullptr);
    EXPECT_EQ(mask.GetCoverage(18, 17), 200);
    EXPECT_EQ(mask.GetCoverage(17, 17), 0);
    EXPECT_EQ(mask.TileAt(1, 0).block, nullptr);
}

TEST(YAlphaMaskTest, ReadsUniformAndDataTiles)
{
    std::vector<uint8_t> block(256);
    for (int i = 0; i < 256; ++i)
        block[i] = static_cast<uint8_t>(i);
    const std::string file = MaskHeader(17, 1) + DataTile(block) + UniformTile(255) + "MASK";
    YAlphaMask mask;
    auto stream = MemoryStreamOf(file);
    mask.Read(*stream);
    ASSERT_EQ(mask.GetWidth(), 17);
    ASSERT_EQ(mask.GetHeight(), 1);
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(mask.GetCoverage(x, 0), x);
    EXPECT_EQ(mask.GetCoverage(16, 0), 255);
    EXPECT_EQ(mask.TileAt(1, 0).block, nullptr);
    EXPECT_EQ(stream->GetPosition(), stream->GetSize());

    // All uniform: every pixel reads the value and no tile has data.
    std::string uniform = MaskHeader(40, 17);
    for (int i = 0; i < 6; ++i)
        uniform += UniformTile(255);
    const std::vector<uint8_t> bytes(uniform.begin(), uniform.end());
    std::vector<uint8_t> withTerminator = bytes;
    withTerminator.insert(withTerminator.end(), {'M', 'A', 'S', 'K'});
    const std::vector<uint8_t> copy = withTerminator;
    YAlphaMask::LoadFromMemory(mask, withTerminator.data(), static_cast<int32_t>(withTerminator.size()));
    EXPECT_EQ(withTerminator, copy); // the borrowed block is left as it was
    for (int ty = 0; ty < 2; ++ty)
        for (int tx = 0; tx < 3; ++tx)
            EXPECT_EQ(mask.TileAt(tx, ty).block, nullptr);
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(mask.GetCoverage(x, y), 255);
}

TEST(YAlphaMaskTest, BadFilesFailWithTheirMessages)
{
    const std::string oneTile = MaskHeader(3, 3) + UniformTile(9);
    std::string state2 = MaskHeader(3, 3);
    AppendInt32(state2, 2);
    const struct
    {
        std::string file;
        std::string message;
    } cases[] = {
        {oneTile, "Could not read required data from stream."},
        {oneTile + "MAS", "Could not read required data from stream."},
        {oneTile + "MASX", "Invalid file contents. No alpha mask terminator found."},
        {state2 + "\0\0\0\0MASK", "Invalid file contents. Invalid sector state."},
        {MaskHeader(3, 3).substr(0, 19), "Could not read required data from stream."},
        {MaskHeader(3, 3) + std::string("\0\0\0", 3), "Could not read required data from stream."},
        {MaskHeader(3, 3) + std::string("\0\0\0\0\x07", 5), "Could not read required data from stream."},
        {MaskHeader(40000, 2) + UniformTile(1), "Invalid file contents. Invalid alpha mask size."},
        {MaskHeader(2, 32768) + UniformTile(1), "Invalid file contents. Invalid alpha mask size."},
        {MaskHeader(-1, 2) + UniformTile(1), "Invalid file contents. Invalid alpha mask size."},
    };
    for (const auto& c : cases) {
        YAlphaMask mask;
        EXPECT_EQ(ReadFailure(c.file, mask), c.message) << c.file.size();
    }
    // A rejected size leaves the mask empty: nothing was allocated for it.
    YAlphaMask mask;
    mask.SetSize(5, 5);
    ReadFailure(MaskHeader(40000, 2), mask);
    EXPECT_EQ(mask.GetWidth(), 0);
    EXPECT_EQ(mask.GetTileColumns(), 0);
    // The largest size is read.
    std::string largest = MaskHeader(32767, 1);
    for (int i = 0; i < 2048; ++i)
        largest += UniformTile(3);
    auto stream = MemoryStreamOf(largest + "MASK");
    mask.Read(*stream);
    EXPECT_EQ(mask.GetCoverage(32766, 0), 3);
}

// A size beyond the limit fails before the tile array is made: the same failure after a valid
// size costs that one allocation more.
TEST(YAlphaMaskTest, RejectedSizeAllocatesNoTiles)
{
    auto allocations = [](const std::string& file) {
        YAlphaMask mask;
        auto stream = MemoryStreamOf(file);
        YAllocationCounter::Scope scope;
        try {
            mask.Read(*stream);
        } catch (const YException&) {
        }
        return scope.Count();
    };
    std::string badState = MaskHeader(1, 1);
    AppendInt32(badState, 2);
    const int64_t rejected = allocations(MaskHeader(40000, 1) + UniformTile(0));
    const int64_t sized = allocations(badState);
    EXPECT_LT(rejected, sized);
}

TEST(YAlphaMaskTest, FailedReadKeepsWhatItRead)
{
    std::vector<uint8_t> half(100, 7);
    std::string file = MaskHeader(20, 16) + UniformTile(4);
    AppendInt32(file, 1);
    file.append(reinterpret_cast<const char*>(half.data()), half.size()); // a short data tile
    YAlphaMask mask;
    EXPECT_EQ(ReadFailure(file, mask), "Could not read required data from stream.");
    ASSERT_EQ(mask.GetWidth(), 20);
    EXPECT_EQ(mask.GetCoverage(0, 0), 4);
    EXPECT_EQ(mask.GetCoverage(16, 0), 7);
    EXPECT_EQ(mask.GetCoverage(19, 7), 0); // beyond the short read
}

TEST(YAlphaMaskTest, BuildsSpansOfNonZeroCoverage)
{
    YAlphaMask mask;
    mask.SetSize(5, 2);
    SetRow(mask, 1, {0, 5, 5, 0, 7});
    mask.BuildSpans();
    ASSERT_NE(mask.GetSpans(), nullptr);
    const std::vector<YAlphaMaskSpan> spans(mask.GetSpans()->begin(), mask.GetSpans()->end());
    EXPECT_EQ(spans, (std::vector<YAlphaMaskSpan>{{1, 1, 2}, {1, 4, 4}}));

    // Runs cross tile borders and uniform tiles.
    YAlphaMask wide;
    wide.SetSize(40, 1);
    for (int x = 14; x < 40; ++x)
        wide.SetCoverage(x, 0, 9);
    wide.SetCoverage(20, 0, 0);
    wide.BuildSpans();
    const std::vector<YAlphaMaskSpan> wideSpans(wide.GetSpans()->begin(), wide.GetSpans()->end());
    EXPECT_EQ(wideSpans, (std::vector<YAlphaMaskSpan>{{0, 14, 19}, {0, 21, 39}}));

    YAlphaMask full;
    std::string file = MaskHeader(20, 2) + UniformTile(1) + UniformTile(1) + "MASK";
    auto stream = MemoryStreamOf(file);
    full.Read(*stream);
    full.BuildSpans();
    const std::vector<YAlphaMaskSpan> fullSpans(full.GetSpans()->begin(), full.GetSpans()->end());
    EXPECT_EQ(fullSpans, (std::vector<YAlphaMaskSpan>{{0, 0, 19}, {1, 0, 19}}));
}

TEST(YAlphaMaskTest, ExtractsTheBitmapsAlpha)
{
    YBitmap opaque(18, 3, false);
    opaque.Fill(0xFF102030u);
    YAlphaMask mask;
    opaque.ExtractAlphaMask(mask);
    ASSERT_EQ(mask.GetWidth(), 18);
    for (int tx = 0; tx < 2; ++tx) {
        EXPECT_EQ(mask.TileAt(tx, 0).value, 255);
        EXPECT_EQ(mask.TileAt(tx, 0).block, nullptr);
    }

    opaque.PixelAt(17, 2).alpha = 3;
    opaque.ExtractAlphaMask(mask);
    EXPECT_EQ(mask.TileAt(0, 0).block, nullptr);
    ASSERT_NE(mask.TileAt(1, 0).block, nullptr);
    EXPECT_EQ(mask.GetCoverage(17, 2), 3);
    EXPECT_EQ(mask.GetCoverage(16, 2), 255);

    // Palette mode: the alpha of each pixel's entry.
    YColor palette[256] = {};
    palette[1] = YColor(0, 0, 0, 77);
    YBitmap indexed;
    indexed.CreatePalette(3, 1, palette);
    indexed.GetIndices()[2] = 1;
    indexed.ExtractAlphaMask(mask);
    EXPECT_EQ(mask.GetCoverage(0, 0), 0);
    EXPECT_EQ(mask.GetCoverage(2, 0), 77);
}

TEST(YAlphaMaskTest, ToBitmapScalesTheColoursAlphaByCoverage)
{
    YAlphaMask mask;
    mask.SetSize(3, 1);
    SetRow(mask, 0, {0, 128, 255});
    YBitmap bitmap;
    mask.ToBitmap(bitmap, YColor(1, 2, 3, 128));
    ASSERT_EQ(bitmap.GetWidth(), 3);
    EXPECT_NE(bitmap.GetSysBitmap(), nullptr);
    EXPECT_EQ(bitmap.PixelAt(0, 0), YColor(1, 2, 3, 0));
    EXPECT_EQ(bitmap.PixelAt(1, 0), YColor(1, 2, 3, 64));
    EXPECT_EQ(bitmap.PixelAt(2, 0), YColor(1, 2, 3, 128));
}

std::vector<std::vector<int32_t>> Rectangles(const YWin32Region& region)
{
    std::vector<std::vector<int32_t>> result;
    for (const RECT& r : Win32Testing::GdiRegionRectangles(region.GetRegion()))
        result.push_back({r.left, r.top, r.right, r.bottom});
    return result;
}

TEST(YAlphaMaskTest, RegionKeepsPixelsAtOrAboveTheThreshold)
{
    YAlphaMask mask;
    mask.SetSize(4, 2);
    SetRow(mask, 0, {100, 99, 255, 100});
    SetRow(mask, 1, {0, 100, 100, 100});
    const YWin32Region region = mask.CreateRegion(100);
    // Right and bottom exclusive: row 0 keeps x 0 and 2-3, row 1 keeps 1-3.
    EXPECT_EQ(Rectangles(region), (std::vector<std::vector<int32_t>>{{0, 0, 1, 1}, {2, 0, 4, 1}, {1, 1, 4, 2}}));

    YAlphaMask full;
    full.SetSize(20, 3);
    for (int y = 0; y < 3; ++y)
        SetRow(full, y, std::vector<uint8_t>(20, 100));
    EXPECT_EQ(Rectangles(full.CreateRegion(100)), (std::vector<std::vector<int32_t>>{{0, 0, 20, 3}}));
    EXPECT_TRUE(Rectangles(full.CreateRegion(101)).empty());
    EXPECT_TRUE(Rectangles(YAlphaMask().CreateRegion(100)).empty());
}

} // namespace
