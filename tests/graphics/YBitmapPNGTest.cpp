/*
 * Checks PNG reading and writing by encoding to memory, decoding, and comparing pixels, indices
 * and palettes. Encode covers the writing half, and ReadFailure collects the message for bytes
 * that must be refused. Images come from the bitmap's own writer, from libpng's simplified writer,
 * or from chunks put together by hand with zlib, which give control over interlacing, packed
 * pixels and false sizes. Failures are compared by their text, so a changed wording breaks these
 * tests.
 */
#include "graphics/YBitmap.h"
#include "support/YByteTestSupport.h"
#include "support/YFailureMessage.h"
#include "support/YScratchFolder.h"
#include "system/YMemoryStream.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace {

using YByteTestSupport::Contents;
using YByteTestSupport::MemoryStreamOf;

std::string Encode(YBitmap& bitmap)
{
    YMemoryStream stream;
    bitmap.WritePNG(stream);
    return Contents(stream);
}

std::string ReadFailure(const std::string& bytes)
{
    auto stream = MemoryStreamOf(bytes);
    YBitmap bitmap;
    return YFailureMessage([&] { bitmap.ReadPNG(*stream); });
}

// A PNG made by libpng's own writer in the given format.
std::string LibpngImage(png_uint_32 format, int width, int height, const std::vector<uint8_t>& pixels)
{
    // The zeroing matters: libpng expects the structure's opaque pointer to be null before the
    // first call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
    png_alloc_size_t size = 0;
    // Without a buffer libpng only reports the size it needs. The second call fills the buffer and
    // sets size to the bytes written, to which the string is then cut.
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr));
    std::string bytes(size, '\0');
    EXPECT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr));
    bytes.resize(size);
    return bytes;
}

// PNG stores integers with the highest byte first: 13 becomes 0, 0, 0, 13.
void AppendBig(std::string& s, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        s.push_back(static_cast<char>(v >> shift));
}

// Signature and a well-formed IHDR chunk, nothing more.
std::string HeaderOnly(uint32_t width, uint32_t height)
{
    std::string chunk = "IHDR";
    AppendBig(chunk, width);
    AppendBig(chunk, height);
    // The explicit length is needed because the literal contains zero bytes, where a plain C
    // string would end.
    chunk += std::string("\x08\x06\x00\x00\x00", 5);
    std::string png = "\x89PNG\r\n\x1a\n";
    // The length field counts the 13 data bytes only. The checksum also covers the four letters of
    // the type, hence 17, but not the length field.
    AppendBig(png, 13);
    png += chunk;
    AppendBig(png, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(chunk.data()), 17)));
    return png;
}

std::string Chunk(const std::string& type, const std::string& data)
{
    std::string out;
    AppendBig(out, static_cast<uint32_t>(data.size()));
    std::string body = type + data;
    out += body;
    AppendBig(out, static_cast<uint32_t>(
                       crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
    return out;
}

// A PNG of the given header fields over raw (filtered) scan-line bytes.
std::string RawPng(uint32_t width, uint32_t height, char depth, char type, char interlace, const std::string& raw,
                   const std::string& extra = std::string())
{
    // raw must already hold a filter byte before each row. extra goes between IHDR and IDAT, where
    // a palette chunk has to stand.
    std::string ihdr;
    AppendBig(ihdr, width);
    AppendBig(ihdr, height);
    ihdr += std::string{depth, type, 0, 0, interlace};
    // compressBound gives room for the worst case and compress lowers size to the bytes used.
    // Without the cut the chunk would carry trailing zeros.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
             static_cast<uLong>(raw.size()));
    packed.resize(size);
    return "\x89PNG\r\n\x1a\n" + Chunk("IHDR", ihdr) + extra + Chunk("IDAT", packed) + Chunk("IEND", "");
}

TEST(YBitmapPNGTest, InterlacedAndPackedImagesReadWhole)
{
    // Adam7 over a 3 x 3 grey image: passes 1, 4, 5, 6, 6, 7 hold its nine pixels.
    const std::string adam7("\0\1\0\3\0\7\11\0\2\0\10\0\4\5\6", 15);
    // Six pass rows with one filter byte each and nine pixels make the 15 bytes. The pixels stand
    // in pass order, so reading 1 to 9 in sequence shows that each pass was put back in its place.
    auto stream = MemoryStreamOf(RawPng(3, 3, 8, 0, 1, adam7));
    YBitmap grey;
    grey.ReadPNG(*stream);
    const uint8_t expected[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    ASSERT_TRUE(grey.IsPaletteMode());
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(grey.GetIndices()[i], expected[i]) << i;

    // Two bits a pixel unpack to one index byte each.
    auto packed =
        MemoryStreamOf(RawPng(5, 1, 2, 3, 0, std::string("\0\x1B\x40", 3), Chunk("PLTE", std::string(12, '\x11'))));
    YBitmap palette;
    palette.ReadPNG(*packed);
    // 0x1B is 00 01 10 11 in binary and 0x40 begins with 01, so the pixels read 0, 1, 2, 3, 1,
    // highest bits first.
    const uint8_t indices[5] = {0, 1, 2, 3, 1};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(palette.GetIndices()[i], indices[i]) << i;
    EXPECT_EQ(palette.GetPalette()[3], YColor(0x11, 0x11, 0x11, 255));
    // Twelve palette bytes make four entries. Entry 4 lies beyond them and is zero, alpha
    // included.
    EXPECT_EQ(palette.GetPalette()[4], YColor(0, 0, 0, 0));
}

TEST(YBitmapPNGTest, RGBARoundTripKeepsEveryByte)
{
    // Each channel follows its own formula and stays within a byte (the lowest alpha is 255 - 17 x
    // 4 x 2 = 119), so swapped channels, rows or columns would show.
    YBitmap bitmap(5, 3, false);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 5; ++x)
            bitmap.PixelAt(x, y) = YColor(static_cast<uint8_t>(x * 50), static_cast<uint8_t>(y * 90),
                                          static_cast<uint8_t>(x + y), static_cast<uint8_t>(255 - 17 * x * y));
    const std::string bytes = Encode(bitmap);
    auto stream = MemoryStreamOf(bytes);
    YBitmap back;
    back.ReadPNG(*stream);
    ASSERT_EQ(back.GetWidth(), 5);
    ASSERT_EQ(back.GetHeight(), 3);
    EXPECT_FALSE(back.IsPaletteMode());
    EXPECT_NE(back.GetSysBitmap(), nullptr);
    // The clip rectangle is inclusive, so width 5 ends at column 4. Reading has to set it for the
    // new size.
    EXPECT_EQ(back.GetClipRectangle().right, 4);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 5; ++x)
            EXPECT_EQ(back.PixelAt(x, y), bitmap.PixelAt(x, y)) << x << "," << y;
}

TEST(YBitmapPNGTest, PaletteRoundTripWritesTransparencyOnlyWhenNeeded)
{
    for (bool transparent : {false, true}) {
        YColor palette[256];
        for (int i = 0; i < 256; ++i)
            palette[i] = YColor(static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 7, 255);
        // The indices are multiples of 30, so no pixel uses entry 3. Whether the tRNS chunk is
        // written thus depends on the palette, not on the colours in use.
        if (transparent)
            palette[3].alpha = 0;
        YBitmap bitmap;
        bitmap.CreatePalette(4, 2, palette);
        for (int i = 0; i < 8; ++i)
            bitmap.GetIndices()[i] = static_cast<uint8_t>(i * 30);
        const std::string bytes = Encode(bitmap);
        EXPECT_EQ(bytes.find("tRNS") != std::string::npos, transparent);
        auto stream = MemoryStreamOf(bytes);
        YBitmap back;
        back.ReadPNG(*stream);
        ASSERT_TRUE(back.IsPaletteMode());
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(back.GetIndices()[i], i * 30);
        for (int i = 0; i < 256; ++i)
            EXPECT_EQ(back.GetPalette()[i], palette[i]) << i;
    }
}

TEST(YBitmapPNGTest, OtherImageKindsReadAsThePaletteOrPixelsTheyStandFor)
{
    // Grey: a palette bitmap over the grey ramp.
    const std::string grey = LibpngImage(PNG_FORMAT_GRAY, 3, 1, {0, 128, 255});
    auto greyStream = MemoryStreamOf(grey);
    YBitmap greyBitmap;
    greyBitmap.ReadPNG(*greyStream);
    ASSERT_TRUE(greyBitmap.IsPaletteMode());
    EXPECT_EQ(greyBitmap.GetIndices()[1], 128);
    EXPECT_EQ(greyBitmap.GetPalette()[128], YColor(128, 128, 128, 255));

    // RGB gains an opaque alpha; grey with alpha becomes colour with alpha.
    struct Case
    {
        png_uint_32 format;
        std::vector<uint8_t> pixels;
        // pixels lists red first, while YColor takes blue first: 10, 20, 30 is expected as (30,
        // 20, 10).
        YColor expected;
    } cases[] = {
        {PNG_FORMAT_RGB, {10, 20, 30}, YColor(30, 20, 10, 255)},
        {PNG_FORMAT_GA, {40, 99}, YColor(40, 40, 40, 99)},
        {PNG_FORMAT_RGBA, {1, 2, 3, 4}, YColor(3, 2, 1, 4)},
    };
    for (const Case& c : cases) {
        auto stream = MemoryStreamOf(LibpngImage(c.format, 1, 1, c.pixels));
        YBitmap bitmap;
        bitmap.ReadPNG(*stream);
        ASSERT_FALSE(bitmap.IsPaletteMode());
        EXPECT_EQ(bitmap.PixelAt(0, 0), c.expected) << c.format;
    }
    // 16 bits a channel are cut to 8.
    std::vector<uint8_t> wide(2 * 2 * 4 * 2, 0xFF);
    // Four pixels of four channels at two bytes make 32 bytes. As all are 0xFF, neither byte order
    // nor the linear scale can affect the result.
    auto wideStream = MemoryStreamOf(LibpngImage(PNG_FORMAT_LINEAR_RGB_ALPHA, 2, 2, wide));
    YBitmap wideBitmap;
    wideBitmap.ReadPNG(*wideStream);
    EXPECT_EQ(wideBitmap.PixelAt(1, 1), YColor(255, 255, 255, 255));
}

TEST(YBitmapPNGTest, TruncatedAndHostileFilesFailWithTheLoadError)
{
    YBitmap bitmap(16, 16, false);
    for (int32_t i = 0; i < 256; ++i)
        bitmap.GetPixels()[i] = YColor::FromValue(static_cast<uint32_t>(i * 2654435761u));
    const std::string good = Encode(bitmap);
    // The cuts fall before, inside and right after the 8-byte signature, inside the IHDR chunk, at
    // its end (8 + 25 = 33), and in what follows.
    for (size_t cut : {size_t{0}, size_t{1}, size_t{8}, size_t{16}, size_t{33}, size_t{45}, good.size() / 2})
        EXPECT_EQ(ReadFailure(good.substr(0, cut)), "Error loading a PNG file.") << cut;

    std::string badCrc = good;
    // Byte 20 is the first of the height, after the signature (8), length and type (8) and width
    // (4). The flipped bit no longer fits the IHDR checksum.
    badCrc[20] ^= 1;
    std::string badSignature = good;
    badSignature[1] = 'Q';
    std::string badData = good;
    // The header and the last 20 bytes, 12 of them the IEND chunk, stay as they were, so only the
    // middle is spoilt.
    for (size_t i = 45; i < good.size() - 20; ++i)
        badData[i] = static_cast<char>(i * 7);
    // 60000 x 60000 pixels of 4 bytes would take 14.4 billion bytes. Size (4, 4) is plausible, but
    // its image data never comes.
    for (const std::string& hostile :
         {badCrc, badSignature, badData, HeaderOnly(60000, 60000), HeaderOnly(0x7FFFFFFF, 1), HeaderOnly(0, 4),
          HeaderOnly(4, 4), std::string("garbage")})
        EXPECT_EQ(ReadFailure(hostile), "Error loading a PNG file.");
}

TEST(YBitmapPNGTest, StreamFailuresBecomeTheLoadError)
{
    // Both overrides throw while the PNG code is moving its data. The expected texts show that the
    // stream's own message is replaced by the general load or save error.
    struct BrokenStream : YMemoryStream
    {
        int32_t Read(void*, int32_t) override { throw YException(YString(), "disk gone", 256); }
        void Write(const void*, int32_t) override { throw YException(YString(), "disk full", 256); }
    } broken;
    YBitmap bitmap;
    EXPECT_EQ(YFailureMessage([&] { bitmap.ReadPNG(broken); }), "Error loading a PNG file.");
    YBitmap source(2, 2, false);
    source.Fill(0xFFFFFFFFu);
    EXPECT_EQ(YFailureMessage([&] { source.WritePNG(broken); }), "Error saving a PNG file.");
}

TEST(YBitmapPNGTest, EmptyBitmapIsNotWritten)
{
    YBitmap empty;
    YMemoryStream stream;
    EXPECT_EQ(YFailureMessage([&] { empty.WritePNG(stream); }), "Empty image cannot be saved to PNG.");
    // One side of 0 is enough to count as empty.
    YBitmap flat(0, 10, false);
    EXPECT_EQ(YFailureMessage([&] { flat.WritePNG(stream); }), "Empty image cannot be saved to PNG.");
}

TEST(YBitmapPNGTest, SavesAndLoadsFiles)
{
    YScratchFolder folder;
    const YString path(folder.Wide("image.png").c_str());
    YBitmap source(3, 2, false);
    for (int32_t i = 0; i < 6; ++i)
        source.GetPixels()[i] = YColor(static_cast<uint8_t>(i), 20, 30, static_cast<uint8_t>(40 * i));
    source.SavePNG(path);
    YMemoryStream written;
    // The file is compared with a second encoding in memory, so writing the same bitmap twice must
    // give the same bytes.
    source.WritePNG(written);
    EXPECT_EQ(folder.Read("image.png"), Contents(written));

    YBitmap loaded;
    loaded.LoadPNG(path);
    ASSERT_EQ(loaded.GetWidth(), 3);
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(loaded.GetPixels()[i], source.GetPixels()[i]);

    // A failed save leaves the old file as it was.
    YBitmap empty;
    // The refusal has to come before the existing file is replaced or cut.
    EXPECT_EQ(YFailureMessage([&] { empty.SavePNG(path); }), "Empty image cannot be saved to PNG.");
    EXPECT_EQ(folder.Read("image.png"), Contents(written));

    folder.Write("broken.png", "not a PNG");
    EXPECT_EQ(YFailureMessage([&] { loaded.LoadPNG(YString(folder.Wide("broken.png").c_str())); }),
              "Error loading a PNG file.");
    // loaded held a 3 x 2 image until now; the failed read leaves it empty instead of keeping the
    // old pixels.
    EXPECT_EQ(loaded.GetWidth(), 0);
    YExpectFailure(257, [&] { loaded.LoadPNG(YString(folder.Wide("missing.png").c_str())); });
}

} // namespace
