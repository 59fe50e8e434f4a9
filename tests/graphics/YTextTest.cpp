// Plain text layout and drawing, on a synthetic font whose glyphs are solid 2 x 2 blocks three
// pixels apart (ascent 2, line height 3), so that every glyph shows as one block in the
// pixel maps below.
#include "graphics/YText.h"

#include "graphics/YBitmap.h"
#include "graphics/YDrawerToYBitmap.h"
#include "graphics/YFont.h"
#include "support/YAllocationCounter.h"
#include "support/YStyleStub.h"
#include "support/YSyntheticFont.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr YColor White(255, 255, 255, 255);

class YTextTest : public ::testing::Test
{
protected:
    YTextTest() : font(3, 2, 3)
    {
        font.maskWidth = 2;
        font.maskHeight = 2;
    }

    // The pixels of a draw in white on transparent black: '#' drawn, '.' untouched.
    std::vector<std::string> Draw(const char* text, uint8_t flags, YRectangle r, int32_t width = 16, int32_t height = 9)
    {
        YBitmap bitmap(width, height, false);
        bitmap.Fill(0);
        YDrawerToYBitmap drawer(&bitmap);
        drawer.AlignedTextOut(&font, r, YString::CopyFromAnsi(text), flags, White, YColorOp::Copy);
        return Rows(bitmap);
    }
    static std::vector<std::string> Rows(const YBitmap& bitmap)
    {
        std::vector<std::string> rows;
        for (int32_t y = 0; y < bitmap.GetHeight(); ++y) {
            std::string row;
            for (int32_t x = 0; x < bitmap.GetWidth(); ++x)
                row += bitmap.PixelAt(x, y).GetValue() != 0 ? '#' : '.';
            rows.push_back(row);
        }
        return rows;
    }
    YTextLineIterator Start(const char* text, uint8_t flags, YRectangle r)
    {
        source_ = std::make_unique<YTextSource>(YString::CopyFromAnsi(text), &font);
        YTextLineIterator lines;
        lines.Start(r.left, r.top, r.right, r.bottom, source_.get(), flags);
        return lines;
    }

    YSyntheticFont font;
    std::unique_ptr<YTextSource> source_;
};

TEST_F(YTextTest, MeasuresLinesHeightAndWidestLine)
{
    struct Case
    {
        const char* text;
        uint8_t flags;
        int32_t lines, totalHeight, widestLine;
    };
    const Case cases[] = {
        {"", 0, 0, 0, 0},
        {"", YTextFlags::SingleLine, 1, 0, 0},
        {"ab", 0, 1, 3, 6},
        {"ab\n", 0, 1, 3, 6},      // no empty last line
        {"ab\n\ncd", 0, 3, 9, 6},  // the empty line counts in full
        {"ab cd ef", 0, 3, 9, 6},  // 12 pixels wide: "ab", "cd", "ef"
        {"abcdefgh", 0, 2, 6, 12}, // cut between characters
        {"a\x01"
         "b",
         0, 1, 3, 6}, // a control character takes no room
        {"ab\ncd", YTextFlags::SingleLine, 1, 3, 6},
        {"ab ", YTextFlags::SingleLine, 1, 3, 9},
        {"abcdefgh", YTextFlags::SingleLine, 1, 3, 24},
    };
    for (const Case& c : cases) {
        const YTextLineIterator lines = Start(c.text, c.flags, YRectangle{0, 0, 11, 99});
        EXPECT_EQ(lines.lines, c.lines) << c.text;
        EXPECT_EQ(lines.totalHeight, c.totalHeight) << c.text;
        EXPECT_EQ(lines.widestLine, c.widestLine) << c.text;
    }
    // Measuring callers pass huge rectangles.
    const YTextLineIterator wide = Start("ab cd", 0, YRectangle{-2147483647, 0, 2147483647, 2147483647});
    EXPECT_EQ(wide.lines, 1);
    EXPECT_EQ(wide.widestLine, 15);
}

TEST_F(YTextTest, WrappingBreaksAfterTheLastBlankWhichIsNeitherDrawnNorCounted)
{
    // "ab " fits in 12 pixels and "d" would pass the edge: the line breaks after the blank.
    const YTextLineIterator lines = Start("ab cd ef", 0, YRectangle{0, 0, 11, 8});
    EXPECT_EQ(lines.lineCount, 3);
    EXPECT_EQ(lines.drawCount, 2);
    EXPECT_EQ(lines.lineWidth, 6);
    EXPECT_EQ(Draw("ab cd ef", 0, YRectangle{0, 0, 11, 8}), (std::vector<std::string>{
                                                                "##.##...........",
                                                                "##.##...........",
                                                                "................",
                                                                "##.##...........",
                                                                "##.##...........",
                                                                "................",
                                                                "##.##...........",
                                                                "##.##...........",
                                                                "................",
                                                            }));
}

TEST_F(YTextTest, WordsWiderThanTheRectangleAreCutAndAFirstCharacterTooWideEndsTheText)
{
    EXPECT_EQ(Draw("abcdef", 0, YRectangle{0, 0, 8, 8}, 10, 6), (std::vector<std::string>{
                                                                    "##.##.##..",
                                                                    "##.##.##..",
                                                                    "..........",
                                                                    "##.##.##..",
                                                                    "##.##.##..",
                                                                    "..........",
                                                                }));
    const YTextLineIterator empty = Start("abc", 0, YRectangle{0, 0, 1, 8});
    EXPECT_EQ(empty.lines, 0);
    EXPECT_EQ(Draw("abc", 0, YRectangle{0, 0, 1, 8}, 4, 3), (std::vector<std::string>{"....", "....", "...."}));
}

TEST_F(YTextTest, SingleLineStopsAtTheLineFeedAndKeepsATrailingBlankInItsWidth)
{
    // Everything before the line feed, nothing after it, however narrow the rectangle.
    EXPECT_EQ(Draw("abc\nde", YTextFlags::SingleLine, YRectangle{0, 0, 3, 8}, 12, 4),
              (std::vector<std::string>{"##.##.##....", "##.##.##....", "............", "............"}));
    // "ab " is 9 wide: centred in 15 it starts at 3; the blank is not drawn.
    EXPECT_EQ(Draw("ab ", YTextFlags::SingleLine | YTextFlags::Centred, YRectangle{0, 0, 14, 1}, 15, 2),
              (std::vector<std::string>{"...##.##.......", "...##.##......."}));
}

TEST_F(YTextTest, AlignsLinesAndTheBlock)
{
    struct Case
    {
        uint8_t flags;
        int32_t x, y;
    };
    // "ab" (6 wide, 3 high) in a rectangle of 11 x 8 at (2, 1).
    const Case cases[] = {
        {0, 2, 1},
        {YTextFlags::Centred, 2 + 3, 1},
        {YTextFlags::Right, 2 + 5, 1},
        {YTextFlags::Bottom, 2, 1 + 5},
        {YTextFlags::VerticallyCentred | YTextFlags::Bottom, 2, 1 + 2},
        {9, 2 + 3, 1 + 2},
        {24, 2, 1 + 2},
    };
    for (const Case& c : cases) {
        const YTextLineIterator lines = Start("ab", c.flags, YRectangle{2, 1, 12, 8});
        EXPECT_EQ(lines.lineX, c.x) << int(c.flags);
        EXPECT_EQ(lines.lineY, c.y) << int(c.flags);
    }
    // A centred line wider than the rectangle starts left of it; the block never moves up.
    const YTextLineIterator wide = Start("abcd", YTextFlags::SingleLine | 9, YRectangle{10, 10, 13, 11});
    EXPECT_EQ(wide.lineX, 10 + ((4 - 12 + 1) >> 1));
    EXPECT_EQ(wide.lineY, 10);
}

TEST_F(YTextTest, JustifiedLinesSpreadTheirGapsToTheEdge)
{
    // First line "a b cd" (18 of 20 pixels, cut at the blank before "e"): the two spare
    // pixels go to the two blanks, one each; the last line stays flush left. (The synthetic
    // font draws blanks as blocks too.)
    const YTextLineIterator lines = Start("a b cd e", YTextFlags::Justified, YRectangle{0, 0, 19, 8});
    EXPECT_EQ(lines.lineWidth, 18);
    EXPECT_EQ(lines.gapCount, 2);
    EXPECT_EQ(lines.remainder, 2);
    EXPECT_EQ(lines.extraPerChar, 0);
    EXPECT_EQ(Draw("a b cd e", YTextFlags::Justified, YRectangle{0, 0, 19, 8}, 20, 6), (std::vector<std::string>{
                                                                                           "##.##..##.##..##.##.",
                                                                                           "##.##..##.##..##.##.",
                                                                                           "....................",
                                                                                           "##..................",
                                                                                           "##..................",
                                                                                           "....................",
                                                                                       }));
    // A line ended by a line feed is not spread.
    EXPECT_EQ(Start("a b\ncd", YTextFlags::Justified, YRectangle{0, 0, 19, 8}).remainder, 0);
}

TEST_F(YTextTest, LinesBelowTheRectangleAreNotDrawnButTheLastOneMayReachOut)
{
    font.maskHeight = 4; // glyphs reach a row below their line
    EXPECT_EQ(Draw("a b c", 0, YRectangle{0, 0, 2, 3}, 3, 9),
              (std::vector<std::string>{"##.", "##.", "##.", "##.", "##.", "##.", "##.", "...", "..."}));
}

TEST_F(YTextTest, TheShadowIsTheInvertedColourOnePixelRightAndDownForFontsAboveTenPixels)
{
    YStyleStub style;
    style.textShadowAlpha = 255;
    YStubControl control;
    control.textShadow = true;
    const YColor colour(10, 20, 30, 200);
    for (const int32_t lineHeight : {11, 10}) {
        YSyntheticFont big(3, 2, lineHeight);
        big.maskWidth = big.maskHeight = 2;
        YBitmap bitmap(4, 4, false);
        bitmap.Fill(0);
        YStubDrawer drawer(&control, &style);
        drawer.SetBitmap(&bitmap);
        drawer.AlignedTextOut(&big, YRectangle{0, 0, 3, 3}, YString("a"), 0, colour, YColorOp::Copy);
        const YColor text(10, 20, 30, 200), shadow(245, 235, 225, 200), none(0, 0, 0, 0);
        EXPECT_EQ(bitmap.PixelAt(0, 0), text);
        EXPECT_EQ(bitmap.PixelAt(1, 1), text); // the text lies over its shadow
        EXPECT_EQ(bitmap.PixelAt(2, 2), lineHeight == 11 ? shadow : none);
        EXPECT_EQ(bitmap.PixelAt(2, 1), lineHeight == 11 ? shadow : none);
        EXPECT_EQ(bitmap.PixelAt(3, 3), none);
    }
    // The shadow level scales the colour's alpha; a transparent colour draws nothing at all.
    style.textShadowAlpha = 128;
    YSyntheticFont big(3, 2, 11);
    YBitmap bitmap(4, 4, false);
    bitmap.Fill(0);
    YStubDrawer drawer(&control, &style);
    drawer.SetBitmap(&bitmap);
    drawer.AlignedTextOut(&big, YRectangle{0, 0, 3, 3}, YString("a"), 0, YColor(0, 0, 0, 255), YColorOp::Copy);
    EXPECT_EQ(bitmap.PixelAt(3, 2).alpha, (((256 * 128) >> 8) * 256) >> 8);
    bitmap.Fill(0);
    drawer.AlignedTextOut(&big, YRectangle{0, 0, 3, 3}, YString("a"), 0, YColor(9, 9, 9, 0), YColorOp::Copy);
    drawer.AlignedTextOut(&big, YRectangle{0, 0, 3, 3}, YString("a"), 0, White, YColorOp::None);
    drawer.AlignedTextOut(&big, YRectangle{0, 0, 3, 3}, YString("a"), 0, White, static_cast<YColorOp>(17));
    EXPECT_EQ(Rows(bitmap), (std::vector<std::string>{"....", "....", "....", "...."}));
}

TEST_F(YTextTest, AViewMovesTheTextByItsOrigin)
{
    YBitmap bitmap(8, 3, false);
    bitmap.Fill(0);
    YDrawerToYBitmap target(&bitmap);
    YDrawer view(&target, 3, 1);
    view.AlignedTextOut(&font, YRectangle{0, 0, 4, 1}, YString("a"), 0, White, YColorOp::Copy);
    // The view blends (Alphablend) whatever the caller asked.
    EXPECT_EQ(Rows(bitmap)[1], "...##...");
    EXPECT_EQ(Rows(bitmap)[2], "...##...");
}

TEST_F(YTextTest, LayoutAndDrawingAllocateNothingWithAWarmCache)
{
    std::string words;
    for (int i = 0; i < 40; ++i)
        words += "word\tand some\x01 more\n";
    const YString text = YString::CopyFromAnsi(words.c_str());
    YBitmap bitmap(100, 60, false);
    YDrawerToYBitmap drawer(&bitmap);
    drawer.AlignedTextOut(&font, YRectangle{0, 0, 99, 59}, text, YTextFlags::Justified, White, YColorOp::Alphablend);
    YAllocationCounter::Scope scope;
    YTextSource source(text, &font);
    YTextLineIterator lines;
    lines.Start(0, 0, 99, 59, &source, YTextFlags::Justified);
    drawer.AlignedTextOut(&font, YRectangle{0, 0, 99, 59}, text, YTextFlags::Justified, White, YColorOp::Alphablend);
    EXPECT_EQ(scope.Count(), 0);
    EXPECT_GT(lines.lines, 10);
}

} // namespace
