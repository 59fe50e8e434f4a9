// FreeType fonts: loading, sizes, synthetic styles, the glyph cache and the system font list.
// Only names, flags, sizes, metrics and caching are checked, never glyph coverage, which
// differs between FreeType versions.
#include "graphics/YFont.h"

#include "graphics/YAlphaMask.h"
#include "graphics/YText.h"
#include "support/YAllocationCounter.h"
#include "support/YFailureMessage.h"
#include "support/YFreeTypeTestSuite.h"
#include "support/YScratchFolder.h"
#include "support/YSyntheticFont.h"
#include "system/YModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

// A plain POSIX folder with a trailing slash, so file names are appended directly. The tests that
// load real faces need these fonts installed.
const std::string DejaVu = "/usr/share/fonts/truetype/dejavu/";

// Adds the "Z:" drive that the library's paths carry. Only the path is filled in; tests read name
// and style from the font after loading.
YFontDescriptor File(const std::string& name)
{
    YFontDescriptor descriptor;
    descriptor.SetFilePath(YString::CopyFromAnsi(("Z:" + DejaVu + name).c_str()));
    return descriptor;
}

// Yields an empty vector if the file cannot be opened.
std::vector<char> Bytes(const std::string& name)
{
    std::ifstream file(DejaVu + name, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Counts cache clears.
class CountingFont : public YFont
{
public:
    int clears = 0;
    // Forwards to the base class, so the cache is really emptied as well as counted.
    void ClearGlyphCache() override
    {
        ++clears;
        YFont::ClearGlyphCache();
    }
};

// A descriptor of a chosen name and style.
class NamedDescriptor : public YFontDescriptor
{
public:
    // Fills the inherited fields directly, so no font file is needed. The name also serves as the
    // path.
    NamedDescriptor(const char* name, uint8_t style)
    {
        name_ = YString::CopyFromAnsi(name);
        style_ = style;
        filePath_ = YString::CopyFromAnsi(name);
    }
};

// The system font list is static and outlives a test. Releasing it on both sides keeps one test's
// list out of the next.
class YFontTest : public YFreeTypeTestSuite
{
protected:
    void SetUp() override { YFont::ReleaseSystemFonts(); }
    void TearDown() override { YFont::ReleaseSystemFonts(); }
};

// FreeType matrices are 16.16 fixed point: 0x10000 is 1.0, 0x14000 is 1.25 and 0x4000 is 0.25.
// Here xx is the horizontal scale and xy the slant.
FT_Matrix TransformOf(const YFont& font)
{
    FT_Matrix matrix{};
    FT_Vector delta{};
    FT_Get_Transform(font.GetFace(), &matrix, &delta);
    return matrix;
}

TEST_F(YFontTest, SyntheticStyle)
{
    struct Case
    {
        const char* file;
        bool bold, italic;
        uint8_t styleBefore, styleAfter;
        FT_Fixed xx, xy;
    };
    // Only the part of the style that the face lacks is synthesised. The bold file asked for both
    // keeps xx at 1.0 and gets just the slant; the oblique file gets just the widening.
    const Case cases[] = {
        {"DejaVuSans.ttf", true, true, 0, 3, 0x14000, 0x4000},
        {"DejaVuSans.ttf", false, true, 0, 1, 0x10000, 0x4000},
        {"DejaVuSans.ttf", true, false, 0, 2, 0x14000, 0},
        {"DejaVuSans-Bold.ttf", true, true, 2, 3, 0x10000, 0x4000},
        {"DejaVuSans-Oblique.ttf", true, true, 1, 3, 0x14000, 0},
        {"DejaVuSans-BoldOblique.ttf", true, true, 3, 3, 0x10000, 0},
        {"DejaVuSans.ttf", false, false, 0, 0, 0x10000, 0},
    };
    for (const Case& c : cases) {
        CountingFont font;
        font.LoadFromFile(File(c.file));
        ASSERT_EQ(font.GetStyle(), c.styleBefore) << c.file;
        font.SetSize(9, 9);
        font.GetGlyph('A');
        // This character shares a cache bucket with 'A', so the clear below has to empty a bucket
        // with two entries.
        font.GetGlyph('A' + 64);
        // Loading and sizing may clear the cache too, so the count is taken after them.
        const int clears = font.clears;
        font.SetSyntheticStyle(c.bold, c.italic);
        // The cache is cleared even when neither style is asked for, as the last row shows.
        EXPECT_EQ(font.clears, clears + 1) << c.file;
        EXPECT_EQ(font.GetGlyphCache().GetCount(), 0) << c.file;
        EXPECT_EQ(font.GetStyle(), c.styleAfter) << c.file;
        const FT_Matrix m = TransformOf(font);
        EXPECT_EQ(m.xx, c.xx) << c.file;
        EXPECT_EQ(m.xy, c.xy) << c.file;
        EXPECT_EQ(m.yx, 0) << c.file;
        EXPECT_EQ(m.yy, 0x10000) << c.file;
    }
}

// Style flags add up from call to call, but the matrix does not: it holds only what the latest
// call synthesised.
TEST_F(YFontTest, EachCallReplacesTheTransform)
{
    YFont font;
    font.LoadFromFile(File("DejaVuSans.ttf"));
    font.SetSyntheticStyle(false, true);
    // Italic is now set, so asking for both adds only the widening, and drops the shear.
    font.SetSyntheticStyle(true, true);
    EXPECT_EQ(TransformOf(font).xx, 0x14000);
    EXPECT_EQ(TransformOf(font).xy, 0);
    EXPECT_EQ(font.GetStyle(), 3);
}

TEST_F(YFontTest, LoadsNameStylePathAndClearsTheMetrics)
{
    CountingFont font;
    font.Close(); // closed: harmless
    EXPECT_EQ(font.GetFace(), nullptr);

    // The caller's block may go once the call returns: the font keeps a copy.
    std::vector<char> bytes = Bytes("DejaVuSans-Bold.ttf");
    font.LoadFromMemory(bytes.data(), static_cast<int32_t>(bytes.size()));
    // Zeroing the block before freeing it makes a font that still read from it fail when it
    // renders 'x' below.
    std::fill(bytes.begin(), bytes.end(), 0);
    bytes.clear();
    bytes.shrink_to_fit();
    EXPECT_TRUE(font.HasFontData());
    // The bold file reports the bare family name, while the regular and oblique files used below
    // add "Book" and "Oblique". Lookups by name depend on this difference.
    EXPECT_EQ(font.GetName(), YString("DejaVu Sans"));
    EXPECT_TRUE(font.GetFilePath().IsEmpty());
    font.SetSize(12, 12);
    EXPECT_GT(font.GetGlyph('x')->advanceX, 0);
    // Drops the face, its data and the cached glyphs but keeps the style, which is why adding
    // italic below gives 3.
    font.Close();
    EXPECT_EQ(font.GetFace(), nullptr);
    EXPECT_FALSE(font.HasFontData());
    EXPECT_EQ(font.GetGlyphCache().GetCount(), 0);
    EXPECT_EQ(font.GetStyle(), YFontDescriptor::Bold); // the style stays
    font.SetSyntheticStyle(false, true);               // no face: flags only
    EXPECT_EQ(font.GetStyle(), 3);

    font.LoadFromFile(File("DejaVuSans.ttf"));
    EXPECT_EQ(font.GetName(), YString("DejaVu Sans Book"));
    EXPECT_EQ(font.GetStyle(), 0);
    EXPECT_EQ(font.GetFilePath(), File("DejaVuSans.ttf").GetFilePath());
    // Loaded but not sized: no line metrics yet.
    EXPECT_EQ(font.lineHeight, 0);
    EXPECT_EQ(font.ascent, 0);

    font.SetSize(9, 9);
    EXPECT_GT(font.lineHeight, 0);
    // Loading over an open font replaces name, style and path and zeroes the line metrics, so
    // SetSize must be called again before they are used.
    font.LoadFromFile(File("DejaVuSans-Oblique.ttf"));
    EXPECT_EQ(font.GetName(), YString("DejaVu Sans Oblique"));
    EXPECT_EQ(font.GetStyle(), YFontDescriptor::Italic);
    EXPECT_EQ(font.lineHeight, 0);
    EXPECT_EQ(font.descent, 0);
}

TEST_F(YFontTest, BadFontsFailWithCode256AndLeaveTheFontClosed)
{
    YFont font;
    // "Unknown" is reported for contents in no recognised format, which includes an empty block.
    // "Invalid" covers the other failures here: a truncated font, a missing file and an empty
    // path. Both carry code 256.
    const std::string unknown = "Invalid file contents. Unknown font file format.";
    const std::string invalid = "Invalid file contents. Invalid font file format.";
    const std::vector<char> junk(4096, 'x');
    EXPECT_EQ(YExpectFailure(256, [&] { font.LoadFromMemory(junk.data(), 4096); }), unknown);
    EXPECT_FALSE(font.HasFontData());
    // A font cut short is a known format with bad contents.
    const std::vector<char> bytes = Bytes("DejaVuSans.ttf");
    EXPECT_EQ(YExpectFailure(256, [&] { font.LoadFromMemory(bytes.data(), 100); }), invalid);
    EXPECT_EQ(YExpectFailure(256, [&] { font.LoadFromMemory(nullptr, 0); }), unknown);
    EXPECT_FALSE(font.HasFontData());
    YFontDescriptor missing;
    missing.SetFilePath(YString("Z:/nonexistent/font.ttf"));
    EXPECT_EQ(YExpectFailure(256, [&] { font.LoadFromFile(missing); }), invalid);
    EXPECT_EQ(YExpectFailure(256, [&] { font.LoadFromFile(YFontDescriptor()); }), invalid);
    // A good font, then a bad one: closed again.
    font.LoadFromFile(File("DejaVuSans.ttf"));
    // The earlier font is not kept when a new load fails.
    EXPECT_EQ(YExpectFailure(256, [&] { font.LoadFromMemory(junk.data(), 4096); }), unknown);
    EXPECT_EQ(font.GetFace(), nullptr);
    EXPECT_EQ(font.GetTextWidth(YString("abc")), 0); // no face: empty glyphs
}

// The file on disk has a UTF-8 name and the descriptor holds the same name in UTF-16: U+00F6
// becomes C3 B6 and U+20AC becomes E2 82 AC. The load succeeds only if the path is converted to
// exactly those bytes.
TEST_F(YFontTest, PathsReachFreeTypeAsUTF8)
{
    YScratchFolder folder;
    const std::string name = "Sch\xC3\xB6n \xE2\x82\xAC.ttf"; // "Schön €.ttf"
    std::filesystem::copy_file(DejaVu + "DejaVuSans.ttf", folder.Posix(name));
    YFontDescriptor descriptor;
    descriptor.SetFilePath(YString(u"Z:") + YString::CopyFromAnsi(folder.Posix().c_str()) +
                           YString(u"/Sch\u00F6n \u20AC.ttf"));
    YFont font;
    font.LoadFromFile(descriptor);
    EXPECT_EQ(font.GetName(), YString("DejaVu Sans Book"));
}

TEST_F(YFontTest, SetSizeAsksFreeTypeForPointsOrPixels)
{
    YFont font;
    font.LoadFromFile(File("DejaVuSans.ttf"));
    const FT_Face face = font.GetFace();
    const FT_Long em = face->units_per_EM;

    // 9.99 points are 639.36 1/64 points, truncated to 639 in both directions.
    font.SetSize(9.99, 9.99);
    // The scale maps font units to 1/64 pixels, so it is the size in 1/64 units divided by the
    // units per em.
    EXPECT_EQ(face->size->metrics.x_scale, FT_DivFix(639, em));
    EXPECT_EQ(face->size->metrics.y_scale, FT_DivFix(639, em));
    // The getters return the size as it was requested, not the truncated 639/64.
    EXPECT_EQ(font.GetHeight(), 9.99);
    EXPECT_EQ(font.GetWidth(), 9.99);

    font.SetSize(12, 12);
    EXPECT_EQ(face->size->metrics.y_scale, FT_DivFix(12 * 64, em));
    // Twelve points give 12 pixels per em, so a point is treated as one pixel.
    EXPECT_EQ(face->size->metrics.y_ppem, 12);

    // Negative: pixels; a width of 0 follows the height.
    font.SetSize(-12, 0);
    EXPECT_EQ(face->size->metrics.x_ppem, 12);
    EXPECT_EQ(face->size->metrics.y_ppem, 12);

    font.SetSize(9, 9);
    EXPECT_GT(font.ascent, 0);
    EXPECT_GT(font.descent, 0);
    EXPECT_GE(font.lineHeight, font.ascent + font.descent);
    // FreeType gives the ascender in 1/64 pixels; the font stores whole pixels.
    EXPECT_EQ(font.ascent, face->size->metrics.ascender / 64);
}

TEST_F(YFontTest, SizesOutsideTheRangeAreRefusedBeforeFreeType)
{
    YFont font;
    font.LoadFromFile(File("DejaVuSans.ttf"));
    font.SetSize(9, 9);
    const int32_t ascent = font.ascent, lineHeight = font.lineHeight;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Pairs of height and width. They cover non-finite values, magnitudes above 2048 in points and
    // in pixels, and height and width of opposite sign. NaN compares false with every limit, so a
    // check that only looked for values beyond the limits would let it through.
    const std::pair<double, double> refused[] = {{nan, 9},   {9, nan},   {inf, 9}, {-inf, 0}, {2048.5, 9}, {9, 3000},
                                                 {-2049, 0}, {0, -5000}, {12, -5}, {-12, 5},  {0.5, -1},   {-9, 9}};
    for (const auto& [h, w] : refused) {
        // Puts a glyph in the cache, so the zero count below shows that a refused call still
        // clears it, while size and metrics keep their old values.
        font.GetGlyph('a');
        EXPECT_EQ(YFailureMessage([&] { font.SetSize(h, w); }), "Unable to accept required font size.")
            << h << " " << w;
        EXPECT_EQ(font.GetGlyphCache().GetCount(), 0);
        EXPECT_EQ(font.ascent, ascent);
        EXPECT_EQ(font.lineHeight, lineHeight);
        EXPECT_EQ(font.GetHeight(), 9.0);
    }
    font.SetSize(2048, 2048); // the largest size taken
    EXPECT_GT(font.lineHeight, 2000);

    YFont closed;
    // Without a face even an ordinary size is refused, with the same message.
    EXPECT_EQ(YFailureMessage([&] { closed.SetSize(9, 9); }), "Unable to accept required font size.");
}

TEST_F(YFontTest, GlyphsAreRenderedOnceAndCached)
{
    CountingFont font;
    font.LoadFromFile(File("DejaVuSans.ttf"));
    font.SetSize(9, 9);
    YGlyph* blank = font.GetGlyph(32);
    EXPECT_EQ(blank->valid, 1);
    EXPECT_GT(blank->advanceX, 0);
    EXPECT_EQ(blank->advanceY, 0);
    // A space has an advance but no mask, so code that draws glyphs must expect a null mask on a
    // valid glyph.
    EXPECT_EQ(blank->mask, nullptr);
    // The same pointer comes back, which shows that the glyph was not rendered again.
    EXPECT_EQ(font.GetGlyph(32), blank);

    YGlyph* a = font.GetGlyph('A');
    ASSERT_NE(a->mask, nullptr);
    EXPECT_GT(a->mask->GetWidth(), 0);
    ASSERT_NE(a->mask->GetSpans(), nullptr);
    EXPECT_GT(a->mask->GetSpans()->GetCount(), 0);
    // A capital stands on the baseline: its top is ascent minus its height above the line.
    EXPECT_GE(a->top, 0);
    EXPECT_LT(a->top, font.ascent);
    // Characters 64 apart share a bucket, in code order.
    YGlyph* b = font.GetGlyph('A' + 128);
    YGlyph* c = font.GetGlyph('A' + 64);
    // Earlier pointers still match after the bucket has grown and its entries have shifted.
    EXPECT_EQ(font.GetGlyph('A'), a);
    EXPECT_EQ(font.GetGlyph('A' + 128), b);
    EXPECT_EQ(font.GetGlyph('A' + 64), c);
    const YArray<YGlyphCache::Entry>& bucket = font.GetGlyphCache().GetBucket('A' % 64);
    ASSERT_EQ(bucket.GetCount(), 3);
    EXPECT_EQ(bucket[0].key, 'A');
    EXPECT_EQ(bucket[1].key, 'A' + 64);
    EXPECT_EQ(bucket[2].key, 'A' + 128);
    // The space and the three characters in the shared bucket.
    EXPECT_EQ(font.GetGlyphCache().GetCount(), 4);

    // A character the face lacks still renders something valid and is cached.
    YGlyph* missing = font.GetGlyph(0xE000);
    EXPECT_EQ(missing->valid, 1);
    EXPECT_EQ(font.GetGlyph(0xE000), missing);

    const int clears = font.clears;
    font.SetSize(12, 12);
    // A change of size clears the cache exactly once, since the stored glyphs were rendered for
    // the old size.
    EXPECT_EQ(font.clears, clears + 1);
    EXPECT_EQ(font.GetGlyphCache().GetCount(), 0);
}

TEST_F(YFontTest, TheCacheHitPathAllocatesNothing)
{
    YFont font;
    font.LoadFromFile(File("DejaVuSans.ttf"));
    font.SetSize(9, 9);
    const YString line("The quick brown fox jumps over the lazy dog, 0123456789 times.");
    // The first measurement renders and caches every character of the line, 'q' included. It has
    // to come before the counting scope, because those renderings allocate.
    const int32_t width = font.GetTextWidth(line);
    YAllocationCounter::Scope scope;
    int32_t again = 0;
    for (int i = 0; i < 10; ++i) {
        again = font.GetTextWidth(line);
        font.GetGlyph('q');
    }
    EXPECT_EQ(scope.Count(), 0);
    EXPECT_EQ(again, width);
}

TEST(YFontMeasuringTest, TextWidthAndWidestWord)
{
    // Each character advances by 5 unless advances overrides it, and the spacing of 1 is added
    // after every character, the last one included. No font file is involved.
    YSyntheticFont font(5);
    font.advances['W'] = 9;
    font.advances['\n'] = 0;
    font.spaceBetweenChars = 1;
    // Every character counts, control characters and line feeds too.
    EXPECT_EQ(font.GetTextWidth(YString("ab W")), 6 + 6 + 6 + 10);
    // The line feed has advance 0 but still gets its spacing, so it adds 1; the control character
    // adds a full 6.
    EXPECT_EQ(font.GetTextWidth(YString("a\n\x01")), 6 + 1 + 6);
    EXPECT_EQ(font.GetTextWidth(YString()), 0);

    struct Case
    {
        const char* text;
        int32_t widest;
    };
    // Blanks, tabs, line feeds and control characters all end a word. In the fourth text "WW" is
    // widest with 2 * 10 = 20, against 18 for "bcd". In the fifth, "yyy" alone gives 18.
    const Case cases[] = {
        {"", 0}, {"   ", 0}, {"ab", 12}, {"a bcd\tWW\nbc", 20}, {"x\x01yyy", 18}, {"abcd ", 24},
    };
    for (const Case& c : cases) {
        YTextSource source(YString::CopyFromAnsi(c.text), &font);
        // The whole text is measured wherever the source stands: from position 3 "abcd " would
        // give only 6 for the "d", yet 24 is expected.
        source.position = 3;
        EXPECT_EQ(YFont::GetWidestWord(source), c.widest) << c.text;
    }
}

// Every character 6 wide (advance 5, spacing 1); control characters other than tab take no
// room in the edit measurements.
TEST(YFontMeasuringTest, CharIndexAtXStopsAtTheLineFeedAndSkipsControlCharacters)
{
    YSyntheticFont font(5);
    font.spaceBetweenChars = 1;
    // Here index counts from the beginning of the text, while width counts only from start: start
    // 2 with x 6 gives index 3 and width 6.
    struct Case
    {
        const char* text;
        int32_t x, start, index, width;
    };
    // A character is passed only if all of it fits: at x 17 two characters take 12 and a third
    // would need 18. The control character is passed at no cost, so "b" is what stops the walk at
    // x 11. The literal is split because a hex escape would otherwise absorb the "b".
    const Case cases[] = {
        {"abcd", 0, 0, 0, 0},
        {"abcd", 5, 0, 0, 0},
        {"abcd", 6, 0, 1, 6},
        {"abcd", 17, 0, 2, 12},
        {"abcd", 999, 0, 4, 24},
        {"ab\ncd", 999, 0, 2, 12},
        {"a\x01"
         "b",
         11, 0, 2, 6},
        {"a\tb", 12, 0, 2, 12},
        {"abcd", 6, 2, 3, 6},
        {"", 10, 0, 0, 0},
        {"abcd", -3, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // A start value that no case expects, so a width left unset would show.
        int32_t width = -1;
        EXPECT_EQ(font.GetCharIndexAtX(YString::CopyFromAnsi(c.text), c.x, width, c.start), c.index) << c.text;
        EXPECT_EQ(width, c.width) << c.text << " at " << c.x;
    }
}

TEST(YFontMeasuringTest, LineBreaksFallAfterBlanksAndCutWordsLongerThanTheLine)
{
    YSyntheticFont font(5);
    font.spaceBetweenChars = 1;
    // Here count is the number of characters taken from start, not an index into the text, and
    // used is their width.
    struct Case
    {
        const char* text;
        int32_t width, start, count, used;
    };
    // In the second case "ab c" fills the 24 exactly, but the break goes back to just after the
    // space: 3 characters, 18 wide. In the fourth, one character is taken although its 6 exceed
    // the width of 3, so a caller that loops over lines always moves on. A line feed belongs to
    // the line it ends, counted as a character but with no width.
    const Case cases[] = {
        {"ab cd", 999, 0, 5, 30},   // the whole rest fits
        {"ab cd", 24, 0, 3, 18},    // after the space
        {"abcdefgh", 24, 0, 4, 24}, // no break: what fits
        {"abcdefgh", 3, 0, 1, 6},   // at least one character
        {"ab\ncd", 999, 0, 3, 12},  // a line feed ends the walk
        {"ab cd ef", 24, 3, 3, 18}, // from a start
        {"a\x01\x01\x01"
         "b",
         12, 0, 5, 12},
        {"", 10, 0, 0, 0},
    };
    for (const Case& c : cases) {
        int32_t used = -1;
        EXPECT_EQ(font.FindLineBreak(YString::CopyFromAnsi(c.text), c.width, used, c.start), c.count) << c.text;
        EXPECT_EQ(used, c.used) << c.text;
    }
    // The result is the widest piece without a blank, not the width of a whole line: "cde" gives
    // 18, while "ab cde" alone would give 36. Text made only of blanks gives 0.
    EXPECT_EQ(font.GetMaxLineWidth(YString("ab cde\tf\ngh")), 18);
    EXPECT_EQ(font.GetMaxLineWidth(YString(" \n ")), 0);
}

TEST(YFontDescriptorTest, CompareOrdersByNameThenRegularItalicBoldBoldItalic)
{
    // Names compare without regard to case, so the first four differ only in style, from 0 to 3.
    // "Facet" comes last although its style is 0, because the name is compared first.
    const NamedDescriptor regular("Face", 0), italic("face", YFontDescriptor::Italic),
        bold("FACE", YFontDescriptor::Bold), both("Face", 3), other("Facet", 0);
    const NamedDescriptor* order[] = {&regular, &italic, &bold, &both, &other};
    // Each pair is compared in both directions, so the order must also be consistent when the
    // operands are swapped.
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
            const int c = order[i]->Compare(*order[j]);
            EXPECT_EQ(c < 0, i < j) << i << " " << j;
            EXPECT_EQ(c == 0, i == j) << i << " " << j;
        }
}

// A fonts folder under a test root of its own: links to the DejaVu files in nested folders, a
// family present only as regular, a file FreeType cannot open and one that is no font.
class YSystemFontsTest : public YFontTest
{
protected:
    void SetUp() override
    {
        YFontTest::SetUp();
        const char* previous = std::getenv("YOMBREL_ROOT");
        // Copied at once, because the setenv call below may invalidate the pointer that getenv
        // returned.
        previousRoot_ = previous ? previous : "";
        // The library resolves its fonts folder under this root, so the scan sees only what the
        // test puts there and not the fonts of the machine.
        setenv("YOMBREL_ROOT", root_.Posix().c_str(), 1);
    }
    void TearDown() override
    {
        setenv("YOMBREL_ROOT", previousRoot_.c_str(), 1);
        YFontTest::TearDown();
    }
    // The second argument is relative to the fonts folder. Its parent folders must exist before
    // the link can be created.
    void Link(const std::string& file, const std::string& at)
    {
        const std::string path = root_.Posix("usr/share/fonts/" + at);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::filesystem::create_symlink(DejaVu + file, path);
    }
    // The links sit at different depths, one directly in the fonts folder, so a scan that stopped
    // at some level would miss a face.
    void Fill()
    {
        Link("DejaVuSans.ttf", "truetype/dejavu/DejaVuSans.ttf");
        Link("DejaVuSans-Bold.ttf", "truetype/dejavu/bold/DejaVuSans-Bold.ttf");
        Link("DejaVuSans-Oblique.ttf", "a/b/c/DejaVuSans-Oblique.ttf");
        Link("DejaVuSans-BoldOblique.ttf", "DejaVuSans-BoldOblique.ttf");
        Link("DejaVuMathTeXGyre.ttf", "math/only/regular/DejaVuMathTeXGyre.ttf");
        // Has a font's extension but no font inside. The scan must pass over it and go on, as it
        // must for the file below.
        root_.Write("usr/share/fonts/truetype/broken.ttf", std::string(2000, 'x'));
        root_.Write("usr/share/fonts/fonts.dir", "not a font\n");
    }
    // Gives each descriptor as name and style, such as "DejaVu Sans/2" for the bold face. It reads
    // the list as it stands and does not start a scan.
    std::vector<std::string> Listed() const
    {
        std::vector<std::string> names;
        for (const YFontDescriptor* d : *YFont::SystemFonts)
            names.push_back(d->GetName().ToStdString() + "/" + std::to_string(d->GetStyle()));
        return names;
    }

    YScratchFolder root_;
    std::string previousRoot_;
};

TEST_F(YSystemFontsTest, TheScanListsEveryFontInTheFolderTreeSorted)
{
    Fill();
    YFont::ReScanSystemFonts();
    EXPECT_EQ(Listed(),
              (std::vector<std::string>{"DejaVu Math TeX Gyre/0", "DejaVu Sans/2", "DejaVu Sans Bold Oblique/3",
                                        "DejaVu Sans Book/0", "DejaVu Sans Oblique/1"}));
    // Each descriptor remembers the file it was found in, as the library spells paths.
    const YFontDescriptor* bold = YFont::SystemFonts->operator[](1);
    EXPECT_EQ(bold->GetFilePath().ToStdString(),
              root_.Windows("usr/share/fonts/truetype/dejavu/bold/DejaVuSans-Bold.ttf"));

    // The module's release step empties the list and lets the next module scan again.
    YFont::ReleaseSystemFonts();
    // The list object itself remains after the release; only its contents and the scanned flag are
    // reset.
    EXPECT_EQ(YFont::SystemFonts->GetCount(), 0);
    EXPECT_FALSE(YFont::SystemFontsScanned);
}

TEST_F(YSystemFontsTest, OpenFindsFacesByNameAndStyle)
{
    Fill();
    YFont font;
    // The first lookup scans; the name matches without regard to case.
    font.Open(YString("dejavu sans book"), false, false, false);
    EXPECT_TRUE(YFont::SystemFontsScanned);
    EXPECT_EQ(font.GetName(), YString("DejaVu Sans Book"));
    EXPECT_EQ(font.GetStyle(), 0);
    font.SetSize(9, 9);
    EXPECT_GT(font.lineHeight, 0);

    font.Open(YString("DejaVu Sans"), true, false, false);
    EXPECT_EQ(font.GetStyle(), YFontDescriptor::Bold);
    // The bold comes from a real bold face, so no widening is applied.
    EXPECT_EQ(TransformOf(font).xx, 0x10000);

    // Bold Oblique is a name of its own, not a style of "DejaVu Sans".
    EXPECT_EQ(YFailureMessage([&] { font.Open(YString("DejaVu Sans"), true, true, false); }),
              "Font DejaVu Sans was not found in the system with correct styles.");
    font.Open(YString("DejaVu Sans Bold Oblique"), true, true, false);
    EXPECT_EQ(font.GetStyle(), 3);

    // An unknown name has its own message, without the words about styles, and permission to
    // synthesise does not help.
    EXPECT_EQ(YFailureMessage([&] { font.Open(YString("Nowhere Sans"), false, false, true); }),
              "Font Nowhere Sans was not found in the system.");
}

TEST_F(YSystemFontsTest, AFamilyOnlyInRegularGetsSyntheticStylesWhenAllowed)
{
    Fill();
    YFont font;
    EXPECT_EQ(YFailureMessage([&] { font.Open(YString("DejaVu Math TeX Gyre"), true, false, false); }),
              "Font DejaVu Math TeX Gyre was not found in the system with correct styles.");
    // A failed lookup leaves this font without a face.
    EXPECT_EQ(font.GetFace(), nullptr);

    font.Open(YString("DejaVu Math TeX Gyre"), true, false, true);
    EXPECT_EQ(font.GetName(), YString("DejaVu Math TeX Gyre"));
    EXPECT_EQ(font.GetStyle(), YFontDescriptor::Bold);
    EXPECT_EQ(TransformOf(font).xx, 0x14000);
    EXPECT_EQ(TransformOf(font).xy, 0);

    // Opening again starts from the regular face, so the bold of the previous call is gone and
    // only italic is set.
    font.Open(YString("DejaVu Math TeX Gyre"), false, true, true);
    EXPECT_EQ(font.GetStyle(), YFontDescriptor::Italic);
    EXPECT_EQ(TransformOf(font).xy, 0x4000);
}

TEST_F(YSystemFontsTest, TheScanRunsOnceAndAMissingFolderLeavesTheListEmpty)
{
    // No fonts folder at all: the scan ends quietly and is not retried.
    EXPECT_EQ(YFailureMessage([] { YFont::FindSystemFont(YString("DejaVu Sans"), false, false, true); }),
              "Font DejaVu Sans was not found in the system.");
    EXPECT_TRUE(YFont::SystemFontsScanned);
    // The fonts appear only after the first scan, and the next lookup still fails because the flag
    // is already set. Releasing the list resets the flag, and the lookup after that finds them.
    Fill();
    EXPECT_EQ(YFailureMessage([] { YFont::FindSystemFont(YString("DejaVu Sans"), false, false, true); }),
              "Font DejaVu Sans was not found in the system.");
    YFont::ReleaseSystemFonts();
    EXPECT_NE(YFont::FindSystemFont(YString("DejaVu Sans"), false, false, true), nullptr);
}

TEST_F(YSystemFontsTest, LookupsStandOnTheFirstDescriptorOfAName)
{
    // A filled list stands for the scan; the binary search may hit any of equal names.
    YFont::SystemFontsScanned = true;
    const char* names[] = {"A", "B", "B", "B", "B", "C", "D"};
    const uint8_t styles[] = {0, 0, 1, 2, 3, 0, 0};
    for (int i = 0; i < 7; ++i)
        YFont::SystemFonts->Add(new NamedDescriptor(names[i], styles[i]));
    YList<YFontDescriptor>& fonts = *YFont::SystemFonts;
    EXPECT_EQ(YFont::FindSystemFont(YString("b"), false, false, false), fonts[1]);
    // The style picks among equal names: regular is at 1, italic at 2, bold at 3 and both at 4.
    EXPECT_EQ(YFont::FindSystemFont(YString("B"), true, true, false), fonts[4]);
    EXPECT_EQ(YFont::FindSystemFont(YString("B"), false, true, false), fonts[2]);
    // "C" exists only as regular. With synthesis allowed the lookup returns that descriptor,
    // leaving the missing bold to be added after loading.
    EXPECT_EQ(YFont::FindSystemFont(YString("C"), true, false, true), fonts[5]);
    // Both bounds are inclusive and the result is an index, or -1 if the name is absent. A range
    // whose first bound is above its last is empty and also gives -1, even though "B" stands at
    // index 3.
    EXPECT_EQ(YFont::SearchSystemFonts(0, 6, YString("D")), 6);
    EXPECT_EQ(YFont::SearchSystemFonts(0, 6, YString("A")), 0);
    EXPECT_EQ(YFont::SearchSystemFonts(0, 6, YString("E")), -1);
    EXPECT_EQ(YFont::SearchSystemFonts(3, 2, YString("B")), -1);
    EXPECT_EQ(YFont::SearchSystemFonts(5, 5, YString("C")), 5);
    // The first descriptor and the next share a name: the first one's style finds the first.
    fonts.Clear(false);
    fonts.Add(new NamedDescriptor("A", 0));
    fonts.Add(new NamedDescriptor("A", 2));
    fonts.Add(new NamedDescriptor("Z", 0));
    // The equal names now begin at index 0, so stepping back to the first of them has to stop at
    // the start of the list.
    EXPECT_EQ(YFont::FindSystemFont(YString("A"), false, false, false), fonts[0]);
    EXPECT_EQ(YFont::FindSystemFont(YString("A"), true, false, false), fonts[1]);
}

} // namespace
