// The pieces the style generator draws and writes with: coverage from the fine mask, the
// straight-alpha "over", the TGA form and the archive around the definition.
#include "StyleArchiveWriter.h"
#include "StyleCanvas.h"

#include "core/YResourceArchive.h"
#include "core/YXmlItem.h"
#include "graphics/YBitmap.h"
#include "system/YMemoryStream.h"

#include <gtest/gtest.h>

#include <string>

using namespace stylegen;

namespace {

// Leaves the stream positioned at its first byte, so that a reader given it next starts there;
// without the seek it would start behind the data just written. The length must fit in 32 bits.
void Fill(YMemoryStream& stream, const std::string& bytes)
{
    stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    stream.Seek(0, YStreamOrigin::Begin);
}

} // namespace

TEST(StyleCanvas, CoverageCountsTheFineSamplesInsideAShape)
{
    Mask mask(4, 2);
    // Whole pixel 0, half of pixel 1 (the left two of its four sample columns), nothing after.
    mask.Rect(0, 0, 1.5, 1);
    EXPECT_EQ(mask.Coverage(0, 0), 255);
    // Half of the pixel's samples lie inside: 255 * 0.5 = 127.5, rounded up to 128.
    EXPECT_EQ(mask.Coverage(1, 0), 128);
    EXPECT_EQ(mask.Coverage(2, 0), 0);
    EXPECT_EQ(mask.Coverage(0, 1), 0);
    // A shape drawn through Cut() takes samples away: pixel 0 was full at 255, and losing its left
    // half brings it to 128.
    mask.Cut().Rect(0, 0, 0.5, 1);
    EXPECT_EQ(mask.Coverage(0, 0), 128);
}

TEST(StyleCanvas, PaintingLaysTheColourOverWhatIsThere)
{
    struct Case
    {
        YColor below;
        YColor paint;
        double right; // of the painted rectangle, in pixels
        YColor expected;
    };
    // Alpha is straight, so coverage scales alpha and leaves the colour alone: white at half
    // coverage onto nothing stays 255 in each colour with alpha 128, where premultiplied pixels
    // would hold 128 throughout. White at alpha 128 over opaque black gives 255 * 128 / 255 = 128,
    // and the result stays opaque.
    const Case cases[] = {
        {YColor(0, 0, 0, 0), YColor(10, 20, 30, 255), 1, YColor(10, 20, 30, 255)},         // onto nothing
        {YColor(0, 0, 0, 255), YColor(255, 255, 255, 128), 1, YColor(128, 128, 128, 255)}, // half over black
        {YColor(0, 0, 0, 0), YColor(255, 255, 255, 255), 0.5, YColor(255, 255, 255, 128)}, // half covered
        {YColor(200, 100, 0, 255), YColor(0, 0, 0, 0), 1, YColor(200, 100, 0, 255)},       // clear paint
    };
    for (const Case& c : cases) {
        // A new canvas for each case, so that no earlier paint lies beneath; the ground is then
        // set directly, without blending.
        Canvas canvas(1, 1);
        canvas.Image().PixelAt(0, 0) = c.below;
        Mask mask = canvas.NewMask();
        mask.Rect(0, 0, c.right, 1);
        canvas.Paint(mask, c.paint);
        EXPECT_EQ(canvas.Image().PixelAt(0, 0), c.expected);
    }
}

TEST(StyleCanvas, AGrownMaskReachesTheRadiusAround)
{
    Mask mask(5, 1);
    mask.Rect(2, 0, 3, 1);
    // Only pixel 2 is filled, so a radius of one pixel fills 1 to 3 and stops short of 0. The
    // source mask stays unchanged, and subtracting it below leaves just the rim.
    Mask grown = mask.Grown(1.0);
    EXPECT_EQ(grown.Coverage(0, 0), 0);
    EXPECT_EQ(grown.Coverage(1, 0), 255);
    EXPECT_EQ(grown.Coverage(3, 0), 255);
    grown.Subtract(mask);
    EXPECT_EQ(grown.Coverage(2, 0), 0);
    EXPECT_EQ(grown.Coverage(1, 0), 255);
}

TEST(StyleArchiveWriter, ImagesAreTopFirst32BitTGAsTheReaderTakesBack)
{
    YBitmap bitmap(2, 2, false);
    // Sixteen different values, so that a swapped channel, column or row shows.
    bitmap.PixelAt(0, 0) = YColor(1, 2, 3, 4);
    bitmap.PixelAt(1, 0) = YColor(5, 6, 7, 8);
    bitmap.PixelAt(0, 1) = YColor(9, 10, 11, 12);
    bitmap.PixelAt(1, 1) = YColor(13, 14, 15, 16);
    const std::string tga = EncodeTGA(bitmap);
    // An 18-byte header, then 2 * 2 pixels of 4 bytes.
    ASSERT_EQ(tga.size(), 18u + 16u);
    // Type 2 is uncompressed true colour. In the descriptor, 0x28 is 0x20 for rows from the top
    // plus 8 alpha bits.
    EXPECT_EQ(tga[2], 2);
    EXPECT_EQ(tga[16], 32);
    EXPECT_EQ(tga[17], 0x28);
    EXPECT_EQ(tga.substr(18, 4), std::string("\x01\x02\x03\x04", 4));
    YMemoryStream stream;
    Fill(stream, tga);
    YBitmap read;
    read.ReadTGA(stream, false);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 2; ++x)
            EXPECT_EQ(read.PixelAt(x, y), bitmap.PixelAt(x, y));
}

TEST(StyleArchiveWriter, TheArchiveCarriesTheDefinitionAndBothKindsOfEntry)
{
    YXmlItem root(YString("style"));
    root.SetAttribute(YString("iconcolor"), YString("FF8000"));
    StyleArchiveWriter writer(root);
    writer.Add("plain", "abc", false, {{"hotx", 3}});
    writer.Add("packed", std::string(1000, 'x'), true);
    EXPECT_TRUE(writer.Has("packed"));
    // A name can be added only once. The refused call leaves the first entry in place: its size is
    // still 3 below, not the 5 of "again".
    EXPECT_ANY_THROW(writer.Add("plain", "again", false));

    YMemoryStream stream;
    Fill(stream, writer.Archive());
    YResourceArchive archive;
    archive.LoadFromStream(stream);
    EXPECT_EQ(archive.GetIndex().GetAttribute(YString("iconcolor")).ToStdString(), "FF8000");
    YResourceEntry* plain = archive.GetResource(YString("plain"));
    EXPECT_FALSE(plain->Compressed);
    EXPECT_EQ(plain->Item->GetAttribute(YString("hotx")).ToStdString(), "3");
    EXPECT_EQ(plain->MemoryStream.GetSize(), 3);
    YResourceEntry* packed = archive.GetResource(YString("packed"));
    ASSERT_TRUE(packed->Compressed);
    // One byte more than the entry holds, so that a read returning 1000 proves the unpacked data
    // ends there.
    char bytes[1001] = {};
    EXPECT_EQ(packed->GetReadStream().Read(bytes, 1001), 1000);
    EXPECT_EQ(std::string(bytes, 1000), std::string(1000, 'x'));

    // The seed: the index as text, a NUL, then the data block the entries point into.
    const std::string seed = writer.FuzzSeed();
    // The first NUL is the separator, since the index before it is text; the data after it may
    // hold more.
    const size_t split = seed.find('\0');
    ASSERT_NE(split, std::string::npos);
    EXPECT_NE(seed.substr(0, split).find("<style"), std::string::npos);
    // "plain" was added first and is stored unpacked, so its bytes open the data block.
    EXPECT_EQ(seed.substr(split + 1, 3), "abc");
    EXPECT_EQ(seed.size() - split - 1, static_cast<size_t>(archive.GetDataSize()));
}
