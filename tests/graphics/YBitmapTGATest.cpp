/*
 * Builds TGA images byte by byte in memory, reads them into bitmaps and checks the pixels,
 * palettes, clip rectangle, stream position and failure texts that result. A test adjusts a
 * header, joins it with pixel data and hands the bytes to one of two helpers, one for readings
 * that succeed and one for readings that fail. Both helpers read the same bytes from a memory
 * stream and from a type derived from it, and demand the same outcome. Some tests read a stream
 * directly instead. The last test goes through a resource entry, plain and compressed.
 */
#include "core/YResourceArchive.h"
#include "graphics/YBitmap.h"
#include "support/YByteTestSupport.h"
#include "support/YFailureMessage.h"
#include "system/YMemoryStream.h"
#include "system/YZLibStream.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Puts the edges into a vector so that one EXPECT_EQ can compare them and print all four.
std::vector<int32_t> Edges(const YRectangle& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

using YByteTestSupport::MemoryStreamOf;

// The defaults describe a top-first, uncompressed true-colour image of 1x1 pixel at 32 bits, so a
// test sets just the fields it is about.
struct TgaHeader
{
    uint8_t colourMap = 0;
    uint8_t type = 2;
    uint16_t mapLength = 0;
    uint8_t entryBits = 0;
    // Signed, so that a test can ask for a negative size.
    int16_t width = 1;
    int16_t height = 1;
    uint8_t depth = 32;
    // Bit 5 means that the top row is stored first. The low four bits count alpha bits; they are 0
    // here, yet the 32-bit tests still expect the stored alpha.
    uint8_t descriptor = 0x20;
    std::string id;
};

// Lays the fields out in the 18 byte TGA header order, followed by the image ID and then the data,
// which starts with the colour map if there is one.
std::string Tga(const TgaHeader& h, const std::string& data)
{
    std::string bytes;
    auto byte = [&](int v) { bytes.push_back(static_cast<char>(v)); };
    // Low byte first, as TGA stores its words: 8193 is 0x2001 and becomes 01 20.
    auto word = [&](int v) {
        byte(v & 255);
        byte((v >> 8) & 255);
    };
    // The ID length has one byte, so an ID must not exceed 255 characters.
    byte(static_cast<int>(h.id.size()));
    byte(h.colourMap);
    byte(h.type);
    word(0);
    word(h.mapLength);
    byte(h.entryBits);
    word(0);
    word(0);
    // The cast keeps the bit pattern of a negative size: -3 becomes 65533, stored as FD FF.
    word(static_cast<uint16_t>(h.width));
    word(static_cast<uint16_t>(h.height));
    byte(h.depth);
    byte(h.descriptor);
    return bytes + h.id + data;
}

// Takes ints so that values above 127 can be listed without a cast for each; every value is cut to
// its low byte.
std::string Bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s.push_back(static_cast<char>(v));
    return s;
}

// A memory stream the reader must treat like any other stream.
class OpaqueStream : public YMemoryStream
{};

std::unique_ptr<OpaqueStream> OpaqueStreamOf(const std::string& bytes)
{
    auto stream = std::make_unique<OpaqueStream>();
    stream->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    // Rewinds, so that the reading starts at the header and not behind the bytes just written.
    stream->Seek(0, YStreamOrigin::Begin);
    return stream;
}

// Reads the image both ways (in place from a memory stream and through plain reads) and
// checks that they agree.
void ReadBothWays(YBitmap& bitmap, const std::string& bytes, bool system = false)
{
    // The caller's bitmap receives the in-place result and can be examined further after the call;
    // the other one serves the comparison alone.
    auto stream = MemoryStreamOf(bytes);
    bitmap.ReadTGA(*stream, system);
    auto opaque = OpaqueStreamOf(bytes);
    YBitmap other;
    other.ReadTGA(*opaque, system);
    // The sizes must agree before the loop below, which uses the bounds of one bitmap to address
    // pixels in both. A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_EQ(other.GetWidth(), bitmap.GetWidth());
    ASSERT_EQ(other.GetHeight(), bitmap.GetHeight());
    // Both ways must also consume the same number of bytes, not just yield the same picture.
    EXPECT_EQ(stream->GetPosition(), opaque->GetPosition());
    // Palette images skip the loop, so their tests have to check the indices and entries
    // themselves.
    for (int32_t y = 0; y < bitmap.GetHeight() && !bitmap.IsPaletteMode(); ++y)
        for (int32_t x = 0; x < bitmap.GetWidth(); ++x)
            EXPECT_EQ(other.PixelAt(x, y), bitmap.PixelAt(x, y));
}

// Returns the message of the failure so that the caller can compare it. A target lets the caller
// see what a failed reading leaves in a bitmap; it is used for the in-place reading, while the
// plain one gets a fresh bitmap.
std::string Failure(const std::string& bytes, YBitmap* target = nullptr)
{
    YBitmap local;
    YBitmap& bitmap = target ? *target : local;
    auto stream = MemoryStreamOf(bytes);
    const std::string message = YExpectFailure(256, [&] { bitmap.ReadTGA(*stream, false); });
    // The plain-read path fails alike.
    auto opaque = OpaqueStreamOf(bytes);
    YBitmap other;
    EXPECT_EQ(YExpectFailure(256, [&] { other.ReadTGA(*opaque, false); }), message);
    return message;
}

// One text covers each unusable header field; a header that is cut short has a text of its own.
const std::string HeaderMessage = "Invalid file contents. Invalid TGA header.";
const std::string ReadMessage = "Could not read required data from stream.";

TEST(YBitmapTGATest, RunOfOnePixelFillsTopFirstImage)
{
    TgaHeader h;
    h.type = 10;
    h.width = 2;
    h.height = 2;
    h.depth = 24;
    YBitmap bitmap;
    // In a packet header the high bit marks a run and the low seven bits hold its length less one:
    // 0x83 is a run of 3 + 1 = 4 pixels, all of the 2x2 image. The colour bytes are stored as
    // blue, green, red.
    ReadBothWays(bitmap, Tga(h, Bytes({0x83, 10, 20, 30})));
    ASSERT_EQ(bitmap.GetWidth(), 2);
    ASSERT_EQ(bitmap.GetHeight(), 2);
    EXPECT_FALSE(bitmap.IsPaletteMode());
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(bitmap.GetPixels()[i], YColor(10, 20, 30, 255));
    // The right and bottom edges are inclusive, so a width of 2 ends at 1.
    EXPECT_EQ(Edges(bitmap.GetClipRectangle()), (std::vector<int32_t>{0, 0, 1, 1}));
}

TEST(YBitmapTGATest, BottomFirstImageComesOutWithItsLastStoredRowAtTheTop)
{
    TgaHeader h;
    h.width = 2;
    h.height = 3;
    h.descriptor = 0x08; // bottom first, 8 alpha bits
    std::string data;
    // Blue carries the stored row and green the column. Row 2 is stored last and must come out at
    // y = 0, hence the expected blue of 2 - y.
    for (int row = 0; row < 3; ++row)
        for (int x = 0; x < 2; ++x)
            data += Bytes({row, x, 7, 200});
    YBitmap bitmap;
    ReadBothWays(bitmap, Tga(h, data));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(bitmap.PixelAt(x, y), YColor(static_cast<uint8_t>(2 - y), static_cast<uint8_t>(x), 7, 200));
}

TEST(YBitmapTGATest, EachDepthConvertsItsPixels)
{
    // The 16-bit words are little-endian with five bits a channel: 00 7C is 0x7C00, red 31,
    // widened to 31 * 8 = 248. The top bit gives alpha 128 or 0. Depths 24 and 8 have no alpha and
    // come out opaque.
    const struct
    {
        uint8_t depth;
        std::string pixel;
        YColor expected;
    } cases[] = {
        {32, Bytes({1, 2, 3, 4}), YColor(1, 2, 3, 4)},
        {24, Bytes({1, 2, 3}), YColor(1, 2, 3, 255)},
        {16, Bytes({0xFF, 0xFF}), YColor(248, 248, 248, 128)},
        {16, Bytes({0x00, 0x7C}), YColor(0, 0, 248, 0)},   // red, no attribute bit
        {16, Bytes({0xE0, 0x03}), YColor(0, 248, 0, 0)},   // green
        {16, Bytes({0x1F, 0x80}), YColor(248, 0, 0, 128)}, // blue with the attribute bit
        {8, Bytes({77}), YColor(77, 77, 77, 255)},
    };
    for (const auto& c : cases) {
        for (const uint8_t type : {2, 10}) {
            TgaHeader h;
            h.type = type;
            h.depth = c.depth;
            // The leading 0 is the header of a raw packet of 0 + 1 pixels, so both types carry the
            // same pixel.
            const std::string data = type == 10 ? Bytes({0}) + c.pixel : c.pixel;
            YBitmap bitmap;
            ReadBothWays(bitmap, Tga(h, data));
            // The cast to int makes the depth print as a number instead of a character.
            ASSERT_EQ(bitmap.GetWidth(), 1) << int(c.depth);
            EXPECT_EQ(bitmap.PixelAt(0, 0), c.expected) << int(c.depth) << " type " << int(type);
        }
    }
}

TEST(YBitmapTGATest, MixedPacketsAndPacketsPastTheLastPixel)
{
    TgaHeader h;
    h.type = 10;
    h.width = 3;
    h.height = 2;
    h.depth = 32;
    // A raw packet of two, a run of three, then a raw packet of 128 of which one pixel is used.
    const std::string data = Bytes({1, 1, 1, 1, 1, 2, 2, 2, 2, 0x82, 3, 3, 3, 3, 127, 4, 4, 4, 4, 9, 9});
    YBitmap bitmap;
    ReadBothWays(bitmap, Tga(h, data));
    const YColor expected[] = {YColor(1, 1, 1, 1), YColor(2, 2, 2, 2), YColor(3, 3, 3, 3),
                               YColor(3, 3, 3, 3), YColor(3, 3, 3, 3), YColor(4, 4, 4, 4)};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(bitmap.GetPixels()[i], expected[i]) << i;

    // A run longer than the image is cut at the last pixel.
    YBitmap run;
    // 0xFF announces 128 pixels where the image holds 6.
    ReadBothWays(run, Tga(h, Bytes({0xFF, 5, 6, 7, 8})));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(run.GetPixels()[i], YColor(5, 6, 7, 8));
}

TEST(YBitmapTGATest, ColourMappedImagesBecomePaletteBitmaps)
{
    for (const uint8_t entryBits : {24, 32}) {
        for (const uint8_t type : {1, 9}) {
            TgaHeader h;
            h.colourMap = 1;
            h.type = type;
            // The map has two entries although the indices below also use 2. Such an index is no
            // error; it shows an opaque black entry.
            h.mapLength = 2;
            h.entryBits = entryBits;
            h.width = 4;
            h.height = 2;
            h.depth = 8;
            h.descriptor = 0; // bottom first
            h.id = "an image ID to skip";
            std::string palette =
                entryBits == 32 ? Bytes({10, 20, 30, 40, 50, 60, 70, 80}) : Bytes({10, 20, 30, 50, 60, 70});
            // Both forms store the rows 1 1 1 1 and 0 1 2 0: the run 0x83 repeats index 1 four
            // times, and 0x03 starts four raw indices. Bottom-first order then puts 0 1 2 0 on
            // top.
            const std::string indices =
                type == 9 ? Bytes({0x83, 1, 0x03, 0, 1, 2, 0}) : Bytes({1, 1, 1, 1, 0, 1, 2, 0});
            YBitmap bitmap;
            // The seven letters after the image are what must remain unread at the end.
            auto stream = MemoryStreamOf(Tga(h, palette + indices) + "trailer");
            bitmap.ReadTGA(*stream, false);
            ASSERT_TRUE(bitmap.IsPaletteMode());
            EXPECT_NE(bitmap.GetSysBitmap(), nullptr); // always in a DIB section
            const uint8_t a = entryBits == 32 ? 40 : 255;
            const uint8_t b = entryBits == 32 ? 80 : 255;
            EXPECT_EQ(bitmap.GetPalette()[0], YColor(10, 20, 30, a));
            EXPECT_EQ(bitmap.GetPalette()[1], YColor(50, 60, 70, b));
            // Entries the file does not give are opaque black.
            EXPECT_EQ(bitmap.GetPalette()[2], YColor(0, 0, 0, 255));
            EXPECT_EQ(bitmap.GetPalette()[255], YColor(0, 0, 0, 255));
            const std::vector<uint8_t> rows(bitmap.GetIndices(), bitmap.GetIndices() + 8);
            EXPECT_EQ(rows, (std::vector<uint8_t>{0, 1, 2, 0, 1, 1, 1, 1})) << int(entryBits) << " " << int(type);
            // The reader stops right after the image.
            EXPECT_EQ(stream->GetSize() - stream->GetPosition(), 7);
        }
    }
}

TEST(YBitmapTGATest, ShortRawIndicesLeaveTheRestAsTheyAre)
{
    TgaHeader h;
    h.colourMap = 1;
    h.type = 1;
    h.mapLength = 1;
    h.entryBits = 24;
    h.width = 4;
    h.height = 1;
    YBitmap bitmap;
    // Three bytes fill the one map entry, which leaves two bytes for four indices. Uncompressed
    // indices may run out without a failure, unlike true-colour pixels. The depth is still the
    // default 32 here, yet each index is read as one byte.
    ReadBothWays(bitmap, Tga(h, Bytes({1, 2, 3, 5, 6})));
    ASSERT_TRUE(bitmap.IsPaletteMode());
    const std::vector<uint8_t> indices(bitmap.GetIndices(), bitmap.GetIndices() + 4);
    EXPECT_EQ(indices, (std::vector<uint8_t>{5, 6, 0, 0}));
}

TEST(YBitmapTGATest, TrueColourLivesInADIBSectionWhenAsked)
{
    TgaHeader h;
    for (const bool system : {false, true}) {
        YBitmap bitmap;
        ReadBothWays(bitmap, Tga(h, Bytes({1, 2, 3, 4})), system);
        EXPECT_EQ(bitmap.GetSysBitmap() != nullptr, system);
        EXPECT_EQ(bitmap.PixelsInSysBitmap(), system);
    }
}

TEST(YBitmapTGATest, ImagesWithoutSizeStayEmpty)
{
    for (const auto& [width, height] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{-3, 2}}) {
        TgaHeader h;
        h.width = static_cast<int16_t>(width);
        h.height = static_cast<int16_t>(height);
        // Starts with a picture, to show that reading an image without size discards the old one.
        YBitmap bitmap(3, 3, false);
        // No pixel data follows the header: a zero or negative size ends the reading without
        // asking for any and without a failure.
        auto stream = MemoryStreamOf(Tga(h, ""));
        bitmap.ReadTGA(*stream, false);
        EXPECT_EQ(bitmap.GetWidth(), 0);
        EXPECT_EQ(bitmap.GetPixels(), nullptr);
    }
}

TEST(YBitmapTGATest, BadHeadersFailBeforeTheImageIsMade)
{
    auto mapped = [](uint8_t entryBits, uint16_t length) {
        TgaHeader h;
        h.colourMap = 1;
        h.type = 1;
        h.mapLength = length;
        h.entryBits = entryBits;
        return h;
    };
    auto trueColour = [](uint8_t depth) {
        TgaHeader h;
        h.depth = depth;
        return h;
    };
    TgaHeader large;
    // 8193 * 8193 is 67125249, while 2^26 is 67108864.
    large.width = 8193;
    large.height = 8193; // just over 2^26 pixels
    // Map entries of 16, 25 and 15 bits are refused, as are 257 entries, one more than a palette
    // holds, and true-colour depths of 15, 0 and 33.
    const TgaHeader cases[] = {mapped(16, 2),  mapped(25, 2), mapped(15, 2),  mapped(24, 257),
                               trueColour(15), trueColour(0), trueColour(33), large};
    for (const TgaHeader& h : cases) {
        // Begins with a 2x2 picture; a refused header must still leave the bitmap empty.
        YBitmap bitmap(2, 2, false);
        EXPECT_EQ(Failure(Tga(h, std::string(64, '\x01')), &bitmap), HeaderMessage)
            << int(h.entryBits) << " " << int(h.depth);
        EXPECT_EQ(bitmap.GetWidth(), 0);
        EXPECT_EQ(bitmap.GetPixels(), nullptr);
    }
    // A map of 256 entries is fine.
    YBitmap bitmap;
    // 256 entries of three bytes, plus one index for the single pixel.
    auto stream = MemoryStreamOf(Tga(mapped(24, 256), std::string(256 * 3 + 1, '\x02')));
    bitmap.ReadTGA(*stream, false);
    EXPECT_EQ(bitmap.GetPalette()[255], YColor(2, 2, 2, 255));
}

TEST(YBitmapTGATest, TruncatedFilesFailWithTheReadMessage)
{
    // One byte short of the 18 byte header.
    EXPECT_EQ(Failure(std::string(17, '\0')), "Invalid file contents. No TGA header present.");
    EXPECT_EQ(Failure(""), "Invalid file contents. No TGA header present.");

    TgaHeader h;
    h.width = 2;
    h.height = 2;
    YBitmap bitmap;
    // Nine bytes are two whole pixels and a quarter of the third, so the top row is complete when
    // the data ends.
    EXPECT_EQ(Failure(Tga(h, Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9})), &bitmap), ReadMessage);
    // The pixels read so far stay.
    ASSERT_EQ(bitmap.GetWidth(), 2);
    EXPECT_EQ(bitmap.PixelAt(0, 0), YColor(1, 2, 3, 4));
    EXPECT_EQ(bitmap.PixelAt(1, 0), YColor(5, 6, 7, 8));

    // The image is still 2x2. 0x81 covers two of its four pixels, so another packet header is due;
    // 0x03 promises four pixels, or 16 bytes, and five follow.
    h.type = 10;
    EXPECT_EQ(Failure(Tga(h, Bytes({0x81, 1, 2, 3, 4}))), ReadMessage);    // no packet for the rest
    EXPECT_EQ(Failure(Tga(h, Bytes({0x83, 1, 2}))), ReadMessage);          // a run without its pixel
    EXPECT_EQ(Failure(Tga(h, Bytes({0x03, 1, 2, 3, 4, 5}))), ReadMessage); // a short raw packet

    TgaHeader map;
    map.colourMap = 1;
    map.type = 1;
    map.mapLength = 3;
    map.entryBits = 32;
    // Three entries of four bytes need 12 bytes, two more than given.
    EXPECT_EQ(Failure(Tga(map, std::string(10, '\x01'))), ReadMessage);
    map.type = 9;
    // The 12 bytes just fill the map. Run-length indices, unlike uncompressed ones, may not be
    // missing.
    EXPECT_EQ(Failure(Tga(map, std::string(12, '\x01'))), ReadMessage); // no index packet
}

TEST(YBitmapTGATest, ResourcesAreReadPlainOrInflated)
{
    TgaHeader h;
    h.width = 2;
    h.height = 1;
    h.depth = 24;
    const std::string image = Tga(h, Bytes({1, 2, 3, 4, 5, 6}));
    for (const bool compressed : {false, true}) {
        YResourceEntry entry;
        if (compressed) {
            YZLibStream deflate(&entry.MemoryStream, true, 100);
            deflate.Write(image.data(), static_cast<int32_t>(image.size()));
            // The compressor may hold back data until it is finished, so this must come before the
            // entry is read.
            deflate.Finish();
        } else {
            entry.MemoryStream.Write(image.data(), static_cast<int32_t>(image.size()));
        }
        // Tells the reader whether to inflate. Neither branch above rewinds the entry's stream.
        entry.Compressed = compressed;
        YBitmap bitmap;
        bitmap.ReadTGAResource(entry, true);
        ASSERT_EQ(bitmap.GetWidth(), 2) << compressed;
        EXPECT_EQ(bitmap.PixelAt(1, 0), YColor(4, 5, 6, 255));
        EXPECT_NE(bitmap.GetSysBitmap(), nullptr);
    }
}

} // namespace
