// STML documents on synthetic fonts (solid glyphs 6 pixels apart, ascent 8, line height 10)
// and a table-driven style, so that runs, layout and pixels are exact.
#include "gui/core/stml/YSTML.h"

#include "graphics/YBitmap.h"
#include "gui/core/control/YStdTypes.h"
#include "support/YStyleStub.h"
#include "support/YSyntheticFont.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

namespace {

// YColor takes blue, green, red, alpha. Red below therefore has its 255 in third place, and checks
// on the .red member of a pixel depend on that order.
constexpr YColor White(255, 255, 255, 255);
constexpr YColor Black(0, 0, 0, 255);
constexpr YColor Red(0, 0, 255, 255);

class YSTMLTest : public ::testing::Test
{
protected:
    // The drawer keeps the addresses of control, style and bitmap, so those members are declared
    // before it and outlive it.
    YSTMLTest() : bitmap(120, 40, false), drawer(&control, &style)
    {
        // One font serves every entry, so a tag that changes the font index changes the run but
        // not its width. A bold word measures the same 6 pixels per character as a plain one.
        for (YFont*& entry : style.fonts)
            entry = &font;
        style.colours[0] = Black;
        bitmap.Fill(0xFFFFFFFF);
        drawer.SetBitmap(&bitmap);
    }

    // Lets a test measure or lay out one item directly, without going through the document's own
    // drawing calls. The context points at the fixture's document and drawer.
    YSTMLContext Context() { return YSTMLContext{&document, &drawer, 0, White}; }

    // Each paragraph of a container as "text/font/colour" per run, runs joined by "|".
    static std::vector<std::string> Runs(const YSTMLContainer& container)
    {
        std::vector<std::string> paragraphs;
        for (const auto& item : container.items) {
            // Rows, lines and other items that are not paragraphs are skipped, so the size of the
            // result counts paragraphs and may be smaller than container.items.
            const auto* paragraph = dynamic_cast<const YSTMLParagraph*>(item.get());
            if (!paragraph)
                continue;
            std::string text;
            for (const YSTMLRun& run : paragraph->runs) {
                // After the first run the text is never empty, since it holds at least the two
                // slashes. An empty run therefore still shows, as "/-1/-1" behind a separator.
                if (!text.empty())
                    text += "|";
                text += (run.object ? std::string("<obj>") : run.text.ToStdString()) + "/" +
                        std::to_string(run.fontIndex) + "/" + std::to_string(run.colourCode);
            }
            paragraphs.push_back(text);
        }
        return paragraphs;
    }

    // Columns of row y whose pixel is not white, as '#'.
    std::string Row(int32_t y, int32_t width = 30) const
    {
        // Any colour other than exact white counts, so the row shows where something was painted
        // but not what. Two adjoining glyphs of 6 pixels read as twelve '#'.
        std::string row;
        for (int32_t x = 0; x < width; ++x)
            row += bitmap.PixelAt(x, y) == White ? '.' : '#';
        return row;
    }

    YSyntheticFont font;
    YStyleStub style;
    YStubControl control;
    YBitmap bitmap;
    YStubDrawer drawer;
    YSTML document;
};

TEST_F(YSTMLTest, StyleAndColourTagsStartRunsAndClosingTagsStopAtTheBottomEntry)
{
    document.SetText(YString("  <b>bold</b> plain</b></b> more<cred><i>x</i></cred>"));
    // The leading blanks vanish, while the one before "plain" stays. The surplus closing b tags
    // leave the font at -1 yet still start a run, so " more" is separate although its format is
    // the same. The two closing tags at the end share one empty run.
    EXPECT_EQ(Runs(document), (std::vector<std::string>{"bold/1/-1| plain/-1/-1| more/-1/-1|x/2/5|/-1/-1"}));
}

TEST_F(YSTMLTest, ATagSetReplaysItsTagsAndItsClosingTagClosesThemInReverse)
{
    document.SetText(YString("<tagset name=\"name\"><b><cred></tagset>a <name>word</name> after"));
    // The definition itself adds no text and leaves the format alone: "a " is still -1/-1. Closing
    // the name tag undoes both colour 5 and font 1.
    EXPECT_EQ(Runs(document), (std::vector<std::string>{"a /-1/-1|word/1/5| after/-1/-1"}));

    // Sets may use sets defined before them; a tag without a set is ignored.
    YSTML nested;
    // Set c replays set a, which gives font 1, and then adds colour 7, so "w" carries both. The
    // unknown zz tag leaves "v" in the default format.
    nested.SetText(YString("<tagset name=a><b></tagset><tagset name=c><a><cblue></tagset><c>w</c><zz>v</zz>"));
    EXPECT_EQ(Runs(nested), (std::vector<std::string>{"w/1/7|v/-1/-1"}));
}

TEST_F(YSTMLTest, TagSetsThatNameThemselvesOrEachOtherReplayWithinBounds)
{
    YSTML self;
    // The set names itself inside its own body, so the replay needs a limit to end at all.
    // Whatever depth it reaches, "x" must be in font 1 and the closing tag must bring "y" back to
    // -1.
    self.SetText(YString("<tagset name=loop><b><loop></tagset><loop>x</loop>y"));
    EXPECT_EQ(Runs(self), (std::vector<std::string>{"x/1/-1|y/-1/-1"}));

    // Ten sets each naming the next ten times would replay 10^10 tags unbounded.
    std::string markup;
    // The first nine sets name their successor ten times, and the tenth holds ten b tags, so the
    // chain ends in real formatting.
    for (int set = 0; set < 10; ++set) {
        markup += "<tagset name=s" + std::to_string(set) + ">";
        for (int k = 0; k < 10; ++k)
            markup += set < 9 ? "<s" + std::to_string(set + 1) + ">" : std::string("<b>");
        markup += "</tagset>";
    }
    markup += "<s0>x</s0>y";
    YSTML chain;
    // A steady clock cannot jump when the system time is changed, so the limit measures elapsed
    // time only.
    const auto start = std::chrono::steady_clock::now();
    chain.SetText(YString::CopyFromAnsi(markup.c_str()));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // Just the number of paragraphs is checked. The formats of "x" and "y" depend on where the
    // limit cuts the replay, which this test leaves open.
    ASSERT_EQ(Runs(chain).size(), 1u);
}

TEST_F(YSTMLTest, ListEntriesAreRowsWithABulletCellAndAContentCell)
{
    document.SetText(YString("<li>one</li><li size=1>two</li>"));
    ASSERT_EQ(document.items.size(), 2u);
    // An entry without a size gets icon 45, named bullet2; size=1 selects 44, named bullet1.
    const int32_t bullets[] = {YStdIcon(45), YStdIcon(44)};
    for (int i = 0; i < 2; ++i) {
        auto* row = dynamic_cast<YSTMLTableRow*>(document.items[i].get());
        ASSERT_NE(row, nullptr);
        ASSERT_EQ(row->cells.size(), 2u);
        EXPECT_TRUE(row->cells[0]->autoSize);
        EXPECT_EQ(row->cells[0]->valign, 1);
        // The bullet is an item of the cell itself, not an object inside a paragraph's run as an
        // img tag in running text is. The at call throws if the cell is empty instead of reading
        // past its end.
        auto* image = dynamic_cast<YSTMLImage*>(row->cells[0]->items.at(0).get());
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->kind, 1);
        EXPECT_EQ(image->value, bullets[i]);
        EXPECT_EQ(YStdIconKeywords.NameAt(image->value).ToStdString(), i == 0 ? "bullet2" : "bullet1");
        EXPECT_EQ(Runs(*row->cells[1]), (std::vector<std::string>{i == 0 ? "one/-1/-1" : "two/-1/-1"}));
    }
}

TEST_F(YSTMLTest, OnlyCellContentOfARowReachesTheDocument)
{
    // "lost", "dropped" and "nested" stand inside the row but outside a cell, so they have no
    // container and disappear. The inner tr and li open nothing either, which is why a single
    // closing tr is enough for "back" to reach the document.
    document.SetText(YString("<tr>lost<td>a</td>dropped<td>b</td><tr>nested<li>none</tr>back"));
    ASSERT_EQ(document.items.size(), 2u);
    auto* row = dynamic_cast<YSTMLTableRow*>(document.items[0].get());
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->cells.size(), 2u);
    EXPECT_EQ(Runs(*row->cells[0]), (std::vector<std::string>{"a/-1/-1"}));
    EXPECT_EQ(Runs(*row->cells[1]), (std::vector<std::string>{"b/-1/-1"}));
    // A row or list entry with no current container has nothing to join.
    EXPECT_EQ(row->cells[1]->items.size(), 1u);
    EXPECT_EQ(Runs(document), (std::vector<std::string>{"back/-1/-1"}));
}

TEST_F(YSTMLTest, AttributesReadTheirFormats)
{
    document.SetText(YString("<p fillalpha=ff>a<p fillalpha=255 invert=1 singleline=1>b<p fill=00ff0080>c"
                             "<tr padding=99999 cellspaces=-99999 borderalpha=50 height=12%3><td width=maxstdiconsizex "
                             "valign=nowhere autosize=1 border=2>d</td></tr><img bitmap=no icon=bullet1>"
                             "<hline><indicator value=0.5 min=-1 color=ff000080><rectangle bordercolor=00ff00>"));
    // Three paragraphs, the row, a paragraph that holds the image, then the line, the indicator
    // and the rectangle make eight.
    ASSERT_EQ(document.items.size(), 8u);
    auto* p0 = dynamic_cast<YSTMLParagraph*>(document.items[0].get());
    auto* p1 = dynamic_cast<YSTMLParagraph*>(document.items[1].get());
    auto* p2 = dynamic_cast<YSTMLParagraph*>(document.items[2].get());
    EXPECT_EQ(p0->fillAlpha, 0xFF);
    // Alpha is read as hexadecimal and cut to its low byte: 255 becomes 0x255, of which 0x55
    // remains.
    EXPECT_EQ(p1->fillAlpha, 0x55);
    EXPECT_TRUE(p1->inverted);
    EXPECT_EQ(p1->flags, YSTMLParagraph::SingleLine | 3);
    EXPECT_EQ(p2->fillColour, YColor(0, 255, 0, 0x80));
    auto* row = dynamic_cast<YSTMLTableRow*>(document.items[3].get());
    // Numbers beyond 16 bits are limited to the ends of the signed range instead of wrapping:
    // 99999 gives 32767 and -99999 gives -32768.
    EXPECT_EQ(row->padding, 32767);
    EXPECT_EQ(row->cellSpacing, -32768);
    // Hexadecimal again, so 50 means 80 of 255.
    EXPECT_EQ(row->borderAlpha, 0x50);
    // The percent sign selects kind 1 and ends the number; the 3 after it has no effect.
    EXPECT_EQ(row->heightSize.kind, 1);
    EXPECT_EQ(row->heightSize.value, 12);
    const YSTMLTableCell& cell = *row->cells[0];
    EXPECT_EQ(cell.width.kind, 2);
    // Metric names match without regard to case: the lower-case spelling here gives the same 19 as
    // MaxStdIconSizeX in the SizeValues test.
    EXPECT_EQ(cell.width.metric, 19);
    // A word that names no alignment falls back to 0 without an error.
    EXPECT_EQ(cell.valign, 0);
    EXPECT_TRUE(cell.autoSize);
    EXPECT_EQ(cell.border, 2);
    // The tokenizer hands attributes over sorted by name: of "bitmap" and "icon", "icon" is later.
    auto* image = dynamic_cast<YSTMLParagraph*>(document.items[4].get())->runs[0].object.get();
    ASSERT_NE(dynamic_cast<YSTMLImage*>(image), nullptr);
    EXPECT_EQ(static_cast<YSTMLImage*>(image)->kind, 1);
    EXPECT_EQ(static_cast<YSTMLImage*>(image)->value, 44);
    auto* line = dynamic_cast<YSTMLLine*>(document.items[5].get());
    ASSERT_NE(line, nullptr);
    // A bare hline tag shows the defaults: one pixel thick, style colour 1, alpha 200 and 100
    // percent of the width.
    EXPECT_EQ(line->thickness, 1);
    EXPECT_EQ(line->colourCode, 1);
    EXPECT_EQ(line->alpha, 200);
    EXPECT_EQ(line->width.kind, 1);
    EXPECT_EQ(line->width.value, 100);
    auto* indicator = dynamic_cast<YSTMLIndicator*>(document.items[6].get());
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(indicator->value, 0.5);
    EXPECT_EQ(indicator->minimum, -1);
    // The markup writes red, green, blue, alpha, whereas YColor takes blue first, so ff000080
    // becomes (0, 0, 255, 0x80).
    EXPECT_EQ(indicator->colour, YColor(0, 0, 255, 0x80));
    EXPECT_NE(dynamic_cast<YSTMLRectangle*>(document.items[7].get()), nullptr);
}

TEST_F(YSTMLTest, SizeValues)
{
    // Kind 0 is a plain number, kind 1 a percentage and kind 2 a named metric whose index is in
    // metric. An empty text gives zeros, an unknown word stays kind 2 with metric 0, and 99999 is
    // limited to 32767.
    struct Case
    {
        const char* text;
        int32_t kind, value, metric;
    } cases[] = {{"", 0, 0, 0},          {"50%", 1, 50, 0}, {"50", 0, 50, 0},
                 {"MaxStdIconSizeX", 2, 0, 19}, {"12%3", 1, 12, 0}, {"nothing", 2, 0, 0},
                 {"99999", 0, 32767, 0}};
    for (const Case& c : cases) {
        const YSTMLSize size = YSTMLObject::ParseSize(YString::CopyFromAnsi(c.text));
        EXPECT_EQ(size.kind, c.kind) << c.text;
        EXPECT_EQ(size.value, c.value) << c.text;
        EXPECT_EQ(size.metric, c.metric) << c.text;
    }
}

TEST_F(YSTMLTest, FillAlphaFfIsOpaqueAndLowByteAlphasBlend)
{
    document.SetText(YString("<p fillalpha=ff>"));
    // Right and bottom are inclusive here: 0 to 9 covers ten pixels each way.
    document.DrawInRectangle(&drawer, 0, 0, 9, 9, false, 0, White);
    EXPECT_EQ(bitmap.PixelAt(0, 0), Black);

    bitmap.Fill(0xFFFFFFFF);
    YSTML faint;
    faint.SetText(YString("<p fillalpha=255>"));
    faint.DrawInRectangle(&drawer, 0, 0, 9, 9, false, 0, White);
    // 0x55 is a third of full strength, so the black fill over white has to give a grey. The
    // checks exclude both ends and leave the exact blend open.
    const YColor pixel = bitmap.PixelAt(0, 0);
    EXPECT_NE(pixel, Black);
    EXPECT_NE(pixel, White);
}

TEST_F(YSTMLTest, SingleLineParagraphsStopAtALineFeedAndDoNotDrawATrailingBlank)
{
    // The document's items take ownership in emplace_back below. The raw pointer stays usable for
    // changing the runs while the document holds the paragraph.
    auto* paragraph = new YSTMLParagraph();
    paragraph->flags = YSTMLParagraph::SingleLine;
    paragraph->runs.emplace_back().text = YString(u"ab\ncd");
    document.items.emplace_back(paragraph);
    document.DrawInRectangle(&drawer, 0, 0, 59, 9, false, 0, Red);
    // Two glyphs of 6 pixels fill columns 0 to 11; "cd" after the line feed leaves no trace in
    // this row.
    EXPECT_EQ(Row(0), "############..................");

    bitmap.Fill(0xFFFFFFFF);
    paragraph->runs[0].text = YString("ab ");
    YSTMLContext context = Context();
    int32_t widest = 0;
    EXPECT_EQ(paragraph->MeasureForWidth(context, 100, widest), 10);
    // The measured width includes the blank, 3 * 6 = 18, although the drawing below still ends
    // after the 12 columns of "ab".
    EXPECT_EQ(widest, 18);
    document.DrawInRectangle(&drawer, 0, 0, 59, 9, false, 0, Red);
    EXPECT_EQ(Row(0), "############..................");
}

TEST_F(YSTMLTest, WrappedLinesBreakAfterTheBlankAndJustifyAllButTheLast)
{
    // a, b, c, blank, d, e, f at 10 pixels each in 35: "abc" (the blank consumed), then "def".
    font.advance = 10;
    auto* paragraph = new YSTMLParagraph();
    paragraph->flags = 0;
    paragraph->runs.emplace_back().text = YString("abc def");
    document.items.emplace_back(paragraph);
    YSTMLContext context = Context();
    int32_t widest = 0;
    // A fourth character would need 40 of the 35 pixels, so each line holds three: two lines of 10
    // high and 30 wide.
    EXPECT_EQ(paragraph->MeasureForWidth(context, 35, widest), 20);
    EXPECT_EQ(widest, 30);
    // The minimal width is that of the longest word, three characters at 10 pixels.
    EXPECT_EQ(paragraph->GetMinimalWidth(context), 30);
    document.DrawInRectangle(&drawer, 0, 0, 34, 39, false, 0, Red);
    // With flags at 0 the 5 spare pixels stay on the right, so the glyphs remain joined. Row 20
    // would belong to a third line and must be empty.
    EXPECT_EQ(Row(0, 36), "##############################......");
    EXPECT_EQ(Row(10, 36), "##############################......");
    EXPECT_EQ(Row(20, 36), "....................................");
}

TEST_F(YSTMLTest, HighlightedTextIsInvertedOverACellOfStateColourZero)
{
    // Green keeps the cell's fill apart from the inverted glyph, which comes out black.
    style.colours[0] = YColor(0, 200, 0, 255);
    document.SetText(YString("<ci>a</ci>"));
    document.DrawInRectangle(&drawer, 0, 0, 29, 9, false, 0, Red);
    // Glyph rows: red at full brightness turns black; below the glyph the cell's fill shows.
    EXPECT_EQ(bitmap.PixelAt(0, 0), Black);
    // The glyph covers columns 0 to 5 and rows 0 to 7, so this is its far corner. Row 9 still
    // belongs to the 10 pixel line, while column 6 is already outside the cell.
    EXPECT_EQ(bitmap.PixelAt(5, 7), Black);
    EXPECT_EQ(bitmap.PixelAt(0, 9), YColor(0, 200, 0, 255));
    EXPECT_EQ(bitmap.PixelAt(6, 0), White);

    // Without the highlight the glyph keeps its colour and nothing is filled.
    bitmap.Fill(0xFFFFFFFF);
    YSTML plain;
    plain.SetText(YString("a"));
    plain.DrawInRectangle(&drawer, 0, 0, 29, 9, false, 0, Red);
    EXPECT_GE(bitmap.PixelAt(0, 0).red, 250);
    EXPECT_LE(bitmap.PixelAt(0, 0).green, 5);
    EXPECT_EQ(bitmap.PixelAt(0, 9), White);
}

TEST_F(YSTMLTest, PercentCellsShareWhatTheSetOnesLeave)
{
    document.SetText(YString("<tr><td width=50%>a</td><td>b</td><td>c</td></tr>"));
    auto* row = dynamic_cast<YSTMLTableRow*>(document.items.at(0).get());
    ASSERT_NE(row, nullptr);
    YSTMLContext context = Context();
    row->Layout(context, 200, 100);
    // The set cell takes 50 percent and the two without a width share the other 50 as 25 each. Of
    // 200 pixels that makes 100, 50 and 50. The shares are written back into the cells' own width
    // values.
    const int32_t percents[] = {50, 25, 25}, widths[] = {100, 50, 50};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(row->cells[i]->width.value, percents[i]);
        EXPECT_EQ(row->cells[i]->widthPixels, widths[i]);
    }
    // 100 over three unset cells gives 33, 33, 34.
    YSTML thirds;
    thirds.SetText(YString("<tr><td>a</td><td>b</td><td>c</td></tr>"));
    auto* even = dynamic_cast<YSTMLTableRow*>(thirds.items.at(0).get());
    // The percentages are handed out in this step already, without Layout. The last cell takes the
    // rounding remainder, so that the sum stays 100.
    even->SumFixedWidths(context);
    EXPECT_EQ(even->cells[0]->width.value, 33);
    EXPECT_EQ(even->cells[1]->width.value, 33);
    EXPECT_EQ(even->cells[2]->width.value, 34);
}

TEST_F(YSTMLTest, IndicatorFillsFromTheMiddleToTheValueAndMarksTheMiddle)
{
    YSTMLIndicator indicator;
    indicator.value = 0.75;
    // A fully transparent border keeps the middle mark out of the picture, so the first pass shows
    // the fill alone. The second pass swaps the roles.
    indicator.borderColour = YColor(0, 0, 0, 0);
    indicator.colour = Red;
    // Through a view shifted by 5 so that column -1 shows.
    YDrawer view(&drawer, 5, 0);
    YSTMLContext context{&document, &view, 0, White};
    indicator.Paint(context, 0, 0, 100, 9, false);
    // Rows 1 and 8 are the outermost rows of the fill; 0 and 9 stay white. The value 0.75 of 100
    // pixels ends the fill at column 75, which is still painted, and 76 is not.
    for (const int32_t y : {1, 8}) {
        EXPECT_GE(bitmap.PixelAt(5 + 0, y).red, 240) << y;
        EXPECT_NE(bitmap.PixelAt(5 + 75, y), White) << y;
        EXPECT_EQ(bitmap.PixelAt(5 + 76, y), White) << y;
        EXPECT_EQ(bitmap.PixelAt(5 - 1, y), White) << y;
    }
    EXPECT_EQ(bitmap.PixelAt(5, 0), White);
    EXPECT_EQ(bitmap.PixelAt(5, 9), White);

    bitmap.Fill(0xFFFFFFFF);
    indicator.colour = YColor(0, 0, 0, 0);
    indicator.borderColour = Black;
    indicator.Paint(context, 0, 0, 100, 9, false);
    // The middle lies at column 0 here, and its mark is three columns wide, one to each side.
    for (const int32_t x : {-1, 0, 1})
        EXPECT_EQ(bitmap.PixelAt(5 + x, 4), Black) << x;
    EXPECT_EQ(bitmap.PixelAt(5 + 2, 4), White);
    EXPECT_EQ(bitmap.PixelAt(5 - 2, 4), White);

    // An empty range or a value that is no number puts everything at the left edge.
    for (const double maximum : {0.0, std::nan("")}) {
        // No pixel is checked in this loop: Paint just has to get through a range of zero width
        // and through a NaN, for which ordinary comparisons are false.
        indicator.maximum = maximum;
        indicator.Paint(context, 0, 0, 100, 9, false);
    }
}

TEST_F(YSTMLTest, ALineSpansItsCellAndMeasuresItsMargins)
{
    document.SetText(YString("<hline>"));
    YSTMLContext context = Context();
    int32_t widest = 0;
    // 13 is the thickness of 1 plus a margin of 6 on each side. The widest value is also 13 and
    // not 200, because a percentage width demands no room of its own.
    EXPECT_EQ(document.items[0]->MeasureForWidth(context, 200, widest), 13);
    EXPECT_EQ(widest, 13);
    // The line holds the colour code 1 and not a colour, so setting the style's entry after
    // parsing still takes effect when it is drawn.
    style.colours[1] = Black;
    document.DrawInRectangle(&drawer, 0, 0, 99, 39, false, 0, White);
    EXPECT_EQ(document.items[0]->height, 13);
    // (0 + 12 - 1) / 2: row 5, columns 6 to 93.
    EXPECT_EQ(bitmap.PixelAt(5, 5), White);
    EXPECT_NE(bitmap.PixelAt(6, 5), White);
    EXPECT_NE(bitmap.PixelAt(93, 5), White);
    EXPECT_EQ(bitmap.PixelAt(94, 5), White);
    EXPECT_EQ(bitmap.PixelAt(50, 4), White);
    EXPECT_EQ(bitmap.PixelAt(50, 6), White);
}

TEST_F(YSTMLTest, ImagesAreFoundByNumberAndAFullTableTakesNoMore)
{
    YBitmap icon(3, 2, false);
    YBitmap other(4, 4, false);
    style.icons[7] = &icon;
    // The second argument tells how the third is read: 0 means the address of a bitmap, 1 the
    // number of an icon that FindImage fetches through the drawer's style.
    document.AddImage(7, 0, reinterpret_cast<intptr_t>(&other));
    document.AddImage(7 + 256, 1, 7); // the same home slot, probed past
    EXPECT_EQ(document.FindImage(7, &drawer), &other);
    EXPECT_EQ(document.FindImage(7 + 256, &drawer), &icon);
    EXPECT_EQ(document.FindImage(8, &drawer), nullptr);

    document.SetText(YString("<img number=7><img number=9>x"));
    YSTMLContext context = Context();
    int32_t widest = 0;
    // The image is 4 high, so the text line decides the height of 10. Number 9 is not in the table
    // and adds no width, which leaves 4 for the image and 6 for "x".
    EXPECT_EQ(document.MeasureForWidth(context, 200, widest), 10);
    EXPECT_EQ(widest, 4 + 6);

    YSTML full;
    for (int32_t n = 0; n < YSTML::ImageSlots; ++n)
        full.AddImage(n, 1, n);
    full.AddImage(1000, 1, 7);
    // With no free slot left to end the probing, a lookup of an absent number must still stop and
    // answer null. The entries made before stay intact.
    EXPECT_EQ(full.FindImage(1000, &drawer), nullptr);
    EXPECT_EQ(full.FindImage(7, &drawer), &icon);
}

TEST_F(YSTMLTest, ACopyClonesItemsAndImagesAndStartsWithAnEmptyParseState)
{
    YBitmap image(2, 2, false);
    document.singleLine = 1;
    document.AddImage(3, 0, reinterpret_cast<intptr_t>(&image));
    document.SetText(YString("<tagset name=t><b></tagset><p>a<tr><td>b<img number=3></td></tr><hline>"));
    YSTML copy(document);
    EXPECT_EQ(copy.singleLine, 1);
    ASSERT_EQ(copy.items.size(), document.items.size());
    // The items are separate objects with equal content, whereas the image table copies the
    // address: FindImage on the copy answers the very same bitmap.
    for (size_t i = 0; i < copy.items.size(); ++i)
        EXPECT_NE(copy.items[i].get(), document.items[i].get());
    EXPECT_EQ(Runs(copy), Runs(document));
    EXPECT_EQ(copy.FindImage(3, &drawer), &image);
    // The copy has no tag sets: "t" is an unknown tag there.
    copy.SetText(YString("<t>c"));
    EXPECT_EQ(Runs(copy).back(), "c/-1/-1");
}

TEST_F(YSTMLTest, DeepTablesAreBoundedAndDrawWithoutOverflow)
{
    std::string markup;
    // Each level asks for 32767 percent, about 328 times its parent: from 120 pixels that is
    // 39320, then 12.9 million, then 4.2 billion, past the range of int32_t. Parsing, cloning and
    // drawing also have to get through the nesting itself.
    for (int i = 0; i < 1000; ++i)
        markup += "<tr height=32767 padding=32767 border=32767><td width=32767% padding=32767>";
    markup += "x";
    document.SetText(YString::CopyFromAnsi(markup.c_str()));
    YSTML copy(document);
    copy.DrawInRectangle(&drawer, 0, 0, 119, 39, false, 0, White);
    EXPECT_GE(copy.FitWidthToHeight(&drawer, 20, 0), 0);
}

TEST_F(YSTMLTest, JustifiedLinesSpreadTheFreeRoomOverTheirCharacters)
{
    // "ab cd" in 30 pixels at 10 each: the first line "ab" (the blank consumed, n = 3) gets
    // e = (30 - 20) / 2 = 5 after every drawn character; the last line stays left-aligned.
    font.advance = 10;
    // Glyphs narrower than their advance make the gaps visible. In the first line "b" starts at 10
    // + 5 = 15, in the last line "d" starts at 10.
    font.maskWidth = 2;
    document.SetText(YString("<justify>ab cd"));
    document.DrawInRectangle(&drawer, 0, 0, 29, 39, false, 0, Red);
    EXPECT_EQ(Row(0), "##.............##.............");
    EXPECT_EQ(Row(10), "##........##..................");
    // Alignment tags change the default for the paragraphs after them.
    YSTML centred;
    centred.SetText(YString("<center>a</center>b"));
    ASSERT_EQ(centred.items.size(), 2u);
    EXPECT_EQ(static_cast<YSTMLParagraph*>(centred.items[1].get())->flags & 3, 1);
}

TEST_F(YSTMLTest, FitWidthToHeightFindsTheNarrowestWidthThatKeepsTheHeight)
{
    document.SetText(YString("aaaa bbbb cccc dddd"));
    // The longest word sets this: 4 characters * 6 pixels = 24.
    EXPECT_EQ(document.GetMinimalTextWidth(&drawer, 0), 24);
    int32_t widest = 0;
    EXPECT_EQ(document.MeasureText(&drawer, 1000, &widest, 0), 10);
    EXPECT_EQ(widest, 19 * 6 - 0);
    // Two lines of 20 pixels allow "aaaa bbbb" (54) per line.
    EXPECT_EQ(document.FitWidthToHeight(&drawer, 20, 0), 54);
    EXPECT_EQ(document.GetTextLineHeight(&drawer, 0), 10);
}

TEST_F(YSTMLTest, OnlyTheTokenizersSyntaxErrorsThrowAndTheDocumentKeepsWhatWasParsed)
{
    // Unknown tags and attributes, a tagset without a name, closing tags with nothing open and an
    // img without a source all pass quietly. The nameless set does not swallow its "y", and the
    // img still yields an object run.
    document.SetText(YString("<unknown a=1>x<p nothing=2><tagset>y</tagset></td></tr></li><img>"));
    EXPECT_EQ(Runs(document), (std::vector<std::string>{"x/-1/-1", "y/-1/-1|<obj>/-1/-1|/-1/-1"}));

    YSTML broken;
    EXPECT_THROW(broken.SetText(YString("<b>kept</b><p>also</x y>")), YException);
    // The malformed closing tag stops the parse, but both paragraphs read before it remain,
    // including the text directly in front of the error.
    EXPECT_EQ(Runs(broken), (std::vector<std::string>{"kept/1/-1|/-1/-1", "also/-1/-1"}));
}

} // namespace
