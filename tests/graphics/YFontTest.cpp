#include "graphics/YFont.h"

#include "system/YModule.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

const std::string FontFolder = "/usr/share/fonts/truetype/dejavu/";

YString Path(const char* file)
{
    return YString::CopyFromAnsi((FontFolder + file).c_str());
}

// Counts cache clears and can fill the cache, which the rendering path does in real use.
class CountingFont : public YFont
{
public:
    int clears = 0;
    void ClearGlyphCache() override
    {
        ++clears;
        YFont::ClearGlyphCache();
    }
    void CacheGlyph(uint32_t character)
    {
        YFontGlyph* glyph = new YFontGlyph;
        glyph->character = character;
        glyph->next = glyphs_[character % GlyphBuckets];
        glyphs_[character % GlyphBuckets] = glyph;
    }
    int CachedGlyphs() const
    {
        int count = 0;
        for (const YFontGlyph* bucket : glyphs_)
            for (const YFontGlyph* g = bucket; g != nullptr; g = g->next)
                ++count;
        return count;
    }
};

class YFontTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (YFreeTypeLibrary == nullptr && FT_Init_FreeType(&YFreeTypeLibrary) == 0)
            ownLibrary = true;
    }
    static void TearDownTestSuite()
    {
        if (ownLibrary) {
            FT_Done_FreeType(YFreeTypeLibrary);
            YFreeTypeLibrary = nullptr;
            ownLibrary = false;
        }
    }
    static bool ownLibrary;
};

bool YFontTest::ownLibrary = false;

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
        font.LoadFromFile(Path(c.file));
        ASSERT_EQ(font.GetStyle(), c.styleBefore) << c.file;
        font.CacheGlyph('A');
        font.CacheGlyph('A' + 64);
        const int clears = font.clears;
        font.SetSyntheticStyle(c.bold, c.italic);
        EXPECT_EQ(font.clears, clears + 1) << c.file;
        EXPECT_EQ(font.CachedGlyphs(), 0) << c.file;
        EXPECT_EQ(font.GetStyle(), c.styleAfter) << c.file;
        const FT_Matrix m = TransformOf(font);
        EXPECT_EQ(m.xx, c.xx) << c.file;
        EXPECT_EQ(m.xy, c.xy) << c.file;
        EXPECT_EQ(m.yx, 0) << c.file;
        EXPECT_EQ(m.yy, 0x10000) << c.file;
    }
}

TEST_F(YFontTest, EachCallReplacesTheTransform)
{
    YFont font;
    font.LoadFromFile(Path("DejaVuSans.ttf"));
    font.SetSyntheticStyle(false, true);
    // Italic is now set, so asking for both adds only the widening, and drops the shear.
    font.SetSyntheticStyle(true, true);
    EXPECT_EQ(TransformOf(font).xx, 0x14000);
    EXPECT_EQ(TransformOf(font).xy, 0);
    EXPECT_EQ(font.GetStyle(), 3);
}

TEST_F(YFontTest, CloseAndName)
{
    CountingFont font;
    font.Close(); // closed: harmless
    EXPECT_EQ(font.GetFace(), nullptr);

    std::ifstream file(FontFolder + "DejaVuSans-Bold.ttf", std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    font.LoadFromMemory(bytes.data(), static_cast<int32_t>(bytes.size()));
    EXPECT_TRUE(font.HasFontData());
    EXPECT_EQ(font.GetName(), YString("DejaVu Sans"));
    font.CacheGlyph('x');
    font.Close();
    EXPECT_EQ(font.GetFace(), nullptr);
    EXPECT_FALSE(font.HasFontData());
    EXPECT_EQ(font.CachedGlyphs(), 0);
    EXPECT_EQ(font.GetStyle(), YFontDescriptor::Bold); // the style stays
    font.Close();
    font.SetSyntheticStyle(false, true); // no face: flags only
    EXPECT_EQ(font.GetStyle(), 3);

    font.LoadFromFile(Path("DejaVuSans.ttf"));
    EXPECT_EQ(font.GetName(), YString("DejaVu Sans Book"));
    EXPECT_EQ(font.GetStyle(), 0);
}

TEST_F(YFontTest, BadFiles)
{
    YFont font;
    auto message = [&](auto&& load) {
        try {
            load();
        } catch (const YException& e) {
            return e.GetMessage();
        }
        return YString("none");
    };
    const std::vector<char> junk(4096, 'x');
    EXPECT_EQ(message([&] { font.LoadFromMemory(junk.data(), 4096); }), YString("Unknown font file format."));
    EXPECT_FALSE(font.HasFontData());
    // A font cut short is a known format with bad contents.
    std::ifstream file(FontFolder + "DejaVuSans.ttf", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(message([&] { font.LoadFromMemory(bytes.data(), 100); }), YString("Invalid font file format."));
    EXPECT_EQ(message([&] { font.LoadFromMemory(nullptr, 0); }), YString("Unknown font file format."));
    EXPECT_FALSE(font.HasFontData());
    EXPECT_EQ(message([&] { font.LoadFromFile(YString("/nonexistent/font.ttf")); }),
              YString("Invalid font file format."));
    EXPECT_EQ(font.GetFace(), nullptr);
}

} // namespace
