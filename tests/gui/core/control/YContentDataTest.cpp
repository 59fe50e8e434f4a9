// Shared content on the fill style (metrics are their index: spacing 2 beside and 3 above,
// borders 4 and 5) with a synthetic font whose glyphs are 5 wide and 14 tall, so that "abcd"
// measures 20 x 14, and a 16 x 16 standard icon.
#include "core/YContentData.h"

#include "core/YObject.h"
#include "core/YXmlItem.h"
#include "graphics/YBitmap.h"
#include "gui/core/control/YControlContent.h"
#include "gui/core/control/YContentDrawing.h"
#include "gui/core/control/YRenderer.h"
#include "gui/core/stml/YSTML.h"
#include "support/YFailureMessage.h"
#include "support/YGuiTestKit.h"
#include "support/YSyntheticFont.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The components come in the order blue, green, red, alpha, so 255 in third place is red.
constexpr YColor Red(0, 0, 255, 255);
constexpr YColor White(255, 255, 255, 255);

// Base of the content tests. They build records by hand and measure or draw them with a drawer
// whose font, icon and metrics are known, so expected sizes can be worked out on paper.
class YContentDataTest : public ::testing::Test
{
protected:
    // The drawer is built on the address of the style and the style is filled in afterwards, so a
    // test may still change the style's metrics and the drawer works with the new values. One flat
    // colour for the icon makes its pixels easy to find in a target bitmap.
    YContentDataTest() : font(5, 11, 14, 3), icon(16, 16, false), drawer(nullptr, &style)
    {
        icon.Fill(Red.GetValue());
        style.font = &font;
        style.icon = &icon;
    }

    // Sets the gap and both borders explicitly, so the style's own spacing and borders do not
    // enter the sums. What remains is text of 20 x 14, an icon of 16 x 16, a gap of 4, and borders
    // of 3 at the sides and 2 above and below.
    YContentRef TextWithIcon(int32_t position)
    {
        YContentRef content = YContentRef::MakeNew();
        content->SetText(YString("abcd"));
        content->SetStdIcon(0);
        content->imagePosition = position;
        content->textImageSpacing = 4;
        content->SetBorders(3, 2);
        return content;
    }

    // Both extents start at -1, which no measurement here yields, so an output that is left
    // unwritten shows up in the compared text.
    static std::string Size(const YContentData& content, YDrawer* drawer)
    {
        int32_t w = -1, h = -1;
        content.MeasureSize(drawer, w, h);
        return std::to_string(w) + " x " + std::to_string(h);
    }

    // Declaration order matters: the style points to the font and the icon, and the drawer points
    // to the style. Destruction runs backwards, so the drawer goes first and none of these
    // pointers outlives its target.
    YSyntheticFont font;
    YBitmap icon;
    YFillStyle style;
    YControlDrawer drawer;
};

TEST_F(YContentDataTest, MeasureSizeAddsGapAndBordersBesideOrAboveTheImage)
{
    // Side by side the widths add up, 20 + 4 + 16 + 2 x 3 = 46, and the taller part gives the
    // height, 16 + 2 x 2 = 20.
    EXPECT_EQ(Size(*TextWithIcon(YContentImagePosition::Left), &drawer), "46 x 20");
    EXPECT_EQ(Size(*TextWithIcon(YContentImagePosition::Right), &drawer), "46 x 20");
    // Stacked, the gap moves to the other axis: the width is 20 + 2 x 3 = 26 and the height 14 + 4
    // + 16 + 2 x 2 = 38.
    EXPECT_EQ(Size(*TextWithIcon(YContentImagePosition::Above), &drawer), "26 x 38");

    // Neither text nor image: the horizontal border is not added to a zero width.
    YContentRef empty = YContentRef::MakeNew();
    // No borders were set here, so the style's vertical border of 5 applies twice and gives the
    // height of 10.
    EXPECT_EQ(Size(*empty, &drawer), "0 x 10");
    // An empty text measures the font's line height.
    EXPECT_EQ(Size(*YContentRef(YString(), 8), &drawer), "0 x 24");
}

TEST_F(YContentDataTest, NaturalWidthIsTheWidestWordUnlessTheTextStaysOnOneLine)
{
    // Zero borders leave the bare text measure. Text flags of 8 let the text wrap, while 24, used
    // further down, keeps it on one line.
    YContentRef wrapped(YString("ab abcdef abc"), 8);
    wrapped->SetBorders(0, 0);
    // The widest word is "abcdef" with 6 glyphs of 5, so 30. On one line all 13 characters count,
    // spaces included, which gives 65.
    EXPECT_EQ(wrapped->NaturalWidth(&drawer), 30);
    EXPECT_TRUE(wrapped->IsWrappable());
    YContentRef single(YString("ab abcdef abc"), 24);
    single->SetBorders(0, 0);
    EXPECT_EQ(single->NaturalWidth(&drawer), 65);
    EXPECT_FALSE(single->IsWrappable());
    // Wrapped at the widest word the text takes three lines; the width for that height is
    // the narrowest that keeps it.
    int32_t widest = 0;
    // At width 30 neither "ab abcdef" (45) nor "abcdef abc" (50) fits on a line, so each word
    // takes its own line and the height is 3 x 14 = 42.
    EXPECT_EQ(wrapped->HeightForWidth(&drawer, 30, &widest), 42);
    EXPECT_EQ(widest, 30);
    // A height of 28 allows two lines. Breaking after "abcdef" needs 45 and breaking after "ab"
    // needs 50, so the narrower 45 is the answer.
    EXPECT_EQ(wrapped->WidthForHeight(&drawer, 28), 45);
    EXPECT_EQ(wrapped->NaturalHeight(&drawer), 14);
}

// A text callback that yields nothing. It lets a test tell the callback's answer from the text
// stored in the record.
YString NoText(const YContentData&)
{
    return YString();
}

TEST_F(YContentDataTest, EmptinessFollowsTheCallbackAndAnyImageCounts)
{
    YContentRef text(YString("x"), 8);
    EXPECT_FALSE(text->IsEmpty());
    // The stored "x" stays in the record, but the callback takes precedence both for IsEmpty and
    // for the text read through the reference.
    text->textCallback = NoText;
    EXPECT_TRUE(text->IsEmpty());
    EXPECT_TRUE(text.GetText().IsEmpty());
    text->SetStdIcon(3);
    EXPECT_FALSE(text->IsEmpty());
    EXPECT_TRUE(YContentRef::MakeNew()->IsEmpty());

    // An empty text does not set HasText, so the image flag stands alone.
    const YContentRef withIcon = YContentRef::WithStdIcon(YString(), 4, YContentImagePosition::Above);
    EXPECT_EQ(withIcon->flags, YContentFlags::HasImage);
    EXPECT_EQ(withIcon->imageKind, YContentImageKind::StdIcon);
    const YContentRef bitmap = YContentRef::WithStdBitmap(YString("ok"), 1, YContentImagePosition::Right);
    EXPECT_EQ(bitmap->flags, YContentFlags::HasText | YContentFlags::HasImage);
    EXPECT_EQ(bitmap->imageKind, YContentImageKind::StdBitmap);
    EXPECT_EQ(bitmap->imagePosition, YContentImagePosition::Right);
}

// The expected boxes show the bits: 1 is left, 2 right, 4 top and 8 bottom. Left and top keep the
// area's whole extent on their axis, right and bottom push the box to the far edge, and an axis
// without a bit is centred. Edges are inclusive, so 0 to 99 is 100 wide and a centred box of 20
// runs from 40 to 59.
TEST(YAlignRectangleTest, PlacesTheBoxByTheAlignmentBits)
{
    struct Case
    {
        uint8_t alignment;
        YRectangle expected;
    };
    const Case cases[] = {
        {0, {40, 20, 59, 29}},  // centred on both axes
        {6, {80, 0, 99, 49}},   // right and top: the area's vertical extent
        {5, {0, 0, 99, 49}},    // left and top: the whole area
        {9, {0, 40, 99, 49}},   // left and bottom
        {1, {0, 20, 99, 29}},   // left, centred vertically
    };
    for (const Case& c : cases) {
        const YRectangle r = AlignRectangle(c.alignment, {0, 0, 99, 49}, 20, 10);
        // Comparing the rectangles as text makes a failure print all four edges, and the alignment
        // value names the case.
        EXPECT_EQ(YRecordingDrawer::Text(r), YRecordingDrawer::Text(c.expected)) << int(c.alignment);
    }
}

TEST_F(YContentDataTest, XmlAttributesFillTheRecordAndABadAlignmentFails)
{
    YXmlItem item(YString("static"));
    item.SetAttribute(YString("text"), YString("hello"));
    // Upper case on purpose: identifiers are matched without regard to case, and "ADD" gives the
    // same icon as "add".
    item.SetAttribute(YString("icon"), YString("ADD"));
    item.SetAttribute(YString("bitmap"), YString("no"));
    item.SetAttribute(YString("font"), YString("bold"));
    // An empty alignment is accepted and means 0, centred on both axes, whereas an unknown word
    // throws, as the second load below shows.
    item.SetAttribute(YString("alignment"), YString());
    item.SetAttribute(YString("borderx"), YString("7"));
    // A value that is not a number ends up as 0 instead of failing the load.
    item.SetAttribute(YString("spacebetweentextandbitmap"), YString("x"));
    YContentRef content = YContentRef::MakeNew();
    content->LoadFromXml(&item);
    EXPECT_EQ(content->text.ToStdString(), "hello");
    EXPECT_EQ(content->flags, YContentFlags::HasText | YContentFlags::HasImage);
    EXPECT_EQ(content->imageKind, YContentImageKind::StdIcon);
    EXPECT_EQ(content->imageValue, 4); // "add": the icon wins over the bitmap
    EXPECT_EQ(content->fontIndex, 1);
    EXPECT_EQ(content->alignment, 0);
    EXPECT_EQ(content->borderX, 7); // explicit borders stay off
    EXPECT_EQ(content->textImageSpacing, 0);

    item.SetAttribute(YString("alignment"), YString("middle"));
    EXPECT_EQ(YFailureMessage([&] { content->LoadFromXml(&item); }), "Invalid YAlignment identifier to parse (middle).");

    YXmlItem rich(YString("static"));
    rich.SetAttribute(YString("stml"), YString("<b>bold</b>"));
    rich.SetAttribute(YString("text"), YString("plain"));
    // The record still holds "hello" and an icon from the first load. Loading replaces them, and
    // with both attributes present stml wins, so "plain" is not stored and HasSTML is the single
    // flag left.
    content->LoadFromXml(&rich);
    EXPECT_EQ(content->flags, YContentFlags::HasSTML);
    EXPECT_TRUE(content->text.IsEmpty());
}

TEST_F(YContentDataTest, ACopyOwnsAnIndependentDocument)
{
    YContentRef first = YContentRef::MakeNew();
    // The text flags are set before the document is made, so that it comes up in single-line mode.
    first->textFlags = 24;
    first->SetSTML(YString("one"));
    ASSERT_TRUE(first->HasStml());
    EXPECT_EQ(first->GetStml()->singleLine, 1);
    // Copying the reference shares the record. MakePrivate then gives this reference a record of
    // its own, and the document inside has to be duplicated too, or the new text below would also
    // appear in the first one.
    YContentRef second = first;
    YContentData* copy = second.MakePrivate();
    ASSERT_NE(copy, first.Get());
    ASSERT_NE(copy->GetStml(), first->GetStml());
    copy->GetStml()->SetText(YString(" two three"));
    // Single-line documents measure their whole line.
    EXPECT_EQ(first->GetStml()->GetMinimalTextWidth(&drawer, 0), 15);
    // The leading space is not measured: "two three" has 9 characters of 5, which makes 45, where
    // 10 would make 50.
    EXPECT_EQ(copy->GetStml()->GetMinimalTextWidth(&drawer, 0), 45);
    EXPECT_EQ(first->GetStml()->singleLine, copy->GetStml()->singleLine);
}

// Counts its destructions in a variable of the test, which has to outlive the handler because only
// a reference is kept.
class Handler : public YObject
{
public:
    explicit Handler(int& deletions) : deletions_(deletions) {}
    ~Handler() override { ++deletions_; }

private:
    int& deletions_;
};

TEST_F(YContentDataTest, OnlyTheOwningRecordDeletesTheHandlerAndClearResetsEverything)
{
    int deletions = 0;
    {
        YContentRef owner = YContentRef::MakeNew();
        owner->callbackSlot.Set(2, new Handler(deletions));
        {
            // The private copy carries the same handler pointer but does not own it. If it did,
            // the handler would die with the inner block and the owner would be left with a
            // dangling pointer.
            YContentRef copy = owner;
            copy.MakePrivate();
            EXPECT_EQ(copy->callbackSlot.handler, owner->callbackSlot.handler);
        }
        EXPECT_EQ(deletions, 0);
    }
    EXPECT_EQ(deletions, 1);

    YContentRef content = YContentRef::MakeNew();
    content->callbackSlot.Set(2, new Handler(deletions));
    content->SetBorders(3, 2);
    content->alignment = 0;
    content->SetText(YString("x"));
    // Clear deletes the owned handler at once, which brings the count to 2, and puts the fields
    // back to their defaults, among them alignment 5, text flags 8 and slot mode 1.
    content->Clear();
    EXPECT_EQ(deletions, 2);
    EXPECT_EQ(content->flags, 0);
    EXPECT_EQ(content->alignment, 5);
    EXPECT_EQ(content->borderX, 0);
    EXPECT_EQ(content->textFlags, 8);
    EXPECT_EQ(content->callbackSlot.mode, 1);
}

TEST_F(YContentDataTest, AnXmlIconDrawsAlthoughItsPixelOperationIsNone)
{
    // The fixture's metrics equal their index, so without this change the icon would be blended
    // with values as low as 10 and 11 and hardly show.
    style.metrics[10] = 255; // opaque when enabled
    style.metrics[11] = 255;
    YBitmap target(30, 30, false);
    target.Fill(White.GetValue());
    drawer.SetBitmap(&target);
    YXmlItem item(YString("static"));
    item.SetAttribute(YString("icon"), YString("add"));
    YContentRef content = YContentRef::MakeNew();
    content->LoadFromXml(&item);
    ASSERT_EQ(content->imagePixelOperation, 0);
    content->SetBorders(0, 0);
    // The area has exactly the icon's 16 x 16 pixels. The corners (0, 0) and (15, 15) are
    // therefore covered, and (16, 16) is the first diagonal pixel that must keep the background.
    content->Draw(&drawer, {0, 0, 15, 15});
    // Blended at full alpha: the kernel's rounding leaves 254 of red.
    constexpr YColor Blended(0, 0, 254, 255);
    EXPECT_EQ(target.PixelAt(0, 0), Blended);
    EXPECT_EQ(target.PixelAt(15, 15), Blended);
    EXPECT_EQ(target.PixelAt(16, 16), White);
}

TEST_F(YContentDataTest, AlignedContentIsDrawnInsideItsBoxAndClipped)
{
    YRecordingDrawer recorder;
    recorder.SetClipRectangle({0, 0, 199, 199});
    // Setting the clip rectangle is itself recorded, so the list is emptied before the part under
    // test.
    recorder.calls.clear();
    YContentRef content = YContentRef::MakeNew();
    content->SetDrawerObject(nullptr, false);
    // The cast holds because this record is drawn with the recorder and nothing else.
    content->drawFunction = [](const YContentData&, YDrawer* d, const YRectangle& r) {
        static_cast<YRecordingDrawer*>(d)->calls.push_back("draw " + YRecordingDrawer::Text(r));
    };
    content->flags |= YContentFlags::CustomDrawing;
    content->SetBorders(3, 2);
    content->alignment = 0;
    // The area is 100 wide from 10, so a width of 0 is centred as 60 to 59, and borders of 3 turn
    // that into 63 to 56. The function is called even with such an inverted rectangle. The clip is
    // narrowed to the area first and put back afterwards.
    content->Draw(&recorder, {10, 10, 109, 59});
    // A draw function measures 0 x (2 x by): centred, then shrunk by the borders.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"clip 10 10 109 59", "draw 63 37 56 32", "clip 0 0 199 199"}));
}

class Probe : public YControlContent
{
public:
    using YControlContent::YControlContent;
};

// Three references share one record at the start: the local one and those of both controls.
// Loading into the first control must not change what the other two see.
TEST(YControlContentTest, LoadingXmlCopiesSharedContentOnlyAndMeasuresPlasticByWords)
{
    YGuiEnvironment environment;
    YSyntheticFont font(5, 11, 14, 3);
    environment.style->font = &font;
    YContentRef shared(YString("shared"), 8);
    Probe first(nullptr, YString("first"), shared);
    Probe second(nullptr, YString("second"), shared);
    YXmlItem item(YString("static"));
    item.SetAttribute(YString("text"), YString("ab abcdef abc"));
    first.LoadFromXml(&item);
    EXPECT_EQ(first.GetContent()->text.ToStdString(), "ab abcdef abc");
    EXPECT_EQ(second.GetContent()->text.ToStdString(), "shared");
    EXPECT_EQ(shared->text.ToStdString(), "shared");

    // Not shared any more: loaded in place.
    YContentData* before = first.GetContentPointer()->Get();
    first.LoadFromXml(&item);
    EXPECT_EQ(first.GetContentPointer()->Get(), before);

    int32_t w = 0, h = 0;
    first.GetContentSize(w, h);
    // The style's borders of 4 and 5 add 8 to the width and 10 to the height. A control that is
    // not plastic asks for the whole line of 65, a plastic one for its widest word of 30.
    EXPECT_EQ(w, 65 + 8);
    first.plastic = 1;
    first.GetContentSize(w, h);
    EXPECT_EQ(w, 30 + 8);
    EXPECT_EQ(h, 14 + 10);
    // Axis 0 passes a width and asks for the height. 38 less the borders leaves 30, where the text
    // wraps into three lines of 14.
    EXPECT_EQ(first.ComputePlasticSize(0, 30 + 8), 42 + 10);
}

} // namespace
