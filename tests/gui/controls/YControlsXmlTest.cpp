// The XML elements of buttons, check boxes, bars, zoomers, tab sets and splitters, and the icon
// button row.
#include "core/YXmlItem.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCheckBox.h"
#include "gui/controls/YProgressBar.h"
#include "gui/controls/YRepeaterButton.h"
#include "gui/controls/YScrollBar.h"
#include "gui/controls/YSplitter.h"
#include "gui/controls/YStatics.h"
#include "gui/controls/YTabSet.h"
#include "gui/controls/YZoomer.h"
#include "gui/core/layout/YLayouts.h"
#include "gui/core/xml/YXmlLoader.h"
#include "support/YGuiTestKit.h"
#include "system/YMemoryStream.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>

namespace {

// Builds controls through the real XML loader, under a panel without a parent. The members are
// destroyed in reverse order, so the panel and its children go while the environment still exists.
class YControlsXmlTest : public ::testing::Test
{
protected:
    YControlsXmlTest() : root(nullptr, YString("root"), false)
    {
        static std::once_flag registered;
        std::call_once(registered, [] { YControl::YXmlLoader::AddLayerRegistration(&YRegisterControlCreators); });
    }

    // Loads <panel>element</panel> and answers the one child it made.
    template <class T>
    T* LoadOne(const std::string& element)
    {
        // Loading adds to the children that the panel already has, so a test that loads again must
        // call DeleteChildren first; otherwise the count is not 1 and the answer is null. Null
        // also comes back when the child is of another class than T, hence the ASSERT_NE after
        // each call.
        const std::string xml = "<panel>" + element + "</panel>";
        YMemoryStream stream;
        stream.Write(xml.data(), static_cast<int32_t>(xml.size()));
        stream.Seek(0, YStreamOrigin::Begin);
        EXPECT_TRUE(item.Load(stream));
        root.LoadFromXml(&item);
        EXPECT_EQ(root.children.GetCount(), 1);
        // Repeats the check as a plain condition, since an ASSERT cannot leave a function that
        // returns a value, and children[0] must not be read from an empty list.
        if (root.children.GetCount() != 1)
            return nullptr;
        return dynamic_cast<T*>(root.children[0]);
    }

    YGuiEnvironment environment;
    YXmlItem item;
    YPanel root;
};

TEST_F(YControlsXmlTest, ButtonAttributes)
{
    struct Case
    {
        const char* xml;
        uint8_t flags;
        int32_t modalValue;
        int32_t controlType;
        int32_t switchedValue;
        int32_t unswitchedValue;
        bool switched;
    };
    // Element names and modal values are matched without regard to case, as "Button" and "No"
    // show. An unknown modal value such as "maybe" gives 0, like a missing one. For showbackground
    // only the 0 removes the background; 7 counts as on and leaves the same type as no attribute
    // at all.
    const Case cases[] = {
        {R"(<button id="b"/>)", 0, 0, 6, 0, -1, false},
        {R"(<Button switchable="1" switched="1" modalvalue="ok"/>)", YButton::FlagSwitchable, 1, 6, 0, -1, true},
        {R"(<button unswitchable="1" switchedvalue="3" unswitchedvalue="-2" modalvalue="No"/>)",
         YButton::FlagUnswitchable, 4, 6, 3, -2, false},
        {R"(<button modalvalue="maybe" showbackground="0"/>)", 0, 0, YControl::TypeNoBackground, 0, -1, false},
        {R"(<button modalvalue="cancel" showbackground="7"/>)", 0, 2, 6, 0, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        // Removes the button of the previous row, as LoadOne accepts exactly one child.
        root.DeleteChildren(0);
        auto* button = LoadOne<YButton>(c.xml);
        ASSERT_NE(button, nullptr);
        // Compares the whole flag byte, so a flag that the XML did not ask for fails the test as
        // well.
        EXPECT_EQ(button->buttonFlags, c.flags);
        EXPECT_EQ(button->modalValue, c.modalValue);
        EXPECT_EQ(button->controlType, c.controlType);
        EXPECT_EQ(button->switchedValue, c.switchedValue);
        EXPECT_EQ(button->unswitchedValue, c.unswitchedValue);
        EXPECT_EQ(button->IsSwitched(), c.switched);
        EXPECT_TRUE(button->GetContent()->IsEmpty());
    }
}

TEST_F(YControlsXmlTest, ButtonsAndCheckBoxesReadTheirContentAttributes)
{
    // Names in the XML become numbers in the content: the icon "ok" is 29, the bold font is index
    // 1, and the two words of the alignment join into the single value 5.
    auto* button = LoadOne<YButton>(R"(<button text="Go" icon="ok" font="bold" alignment="left,top"/>)");
    ASSERT_NE(button, nullptr);
    YContentRef content = button->GetContent();
    EXPECT_EQ(content->GetText().ToStdString(), "Go");
    EXPECT_EQ(content->imageKind, YContentImageKind::StdIcon);
    EXPECT_EQ(content->imageValue, 29);
    EXPECT_EQ(content->fontIndex, 1);
    EXPECT_EQ(content->alignment, 5);

    root.DeleteChildren(0);
    // The markup is escaped for the XML parser, which turns the entities back into angle brackets.
    // The content therefore receives real markup and reports it through HasStml.
    auto* box = LoadOne<YCheckBox>(R"(<checkbox stml="&lt;b&gt;Loud&lt;/b&gt;" check="1"/>)");
    ASSERT_NE(box, nullptr);
    content = box->GetContent();
    EXPECT_TRUE(content->HasStml());
    EXPECT_EQ(box->GetCheckState(), 1);

    root.DeleteChildren(0);
    auto* repeater = LoadOne<YRepeaterButton>(R"(<repeaterbutton icon="right"/>)");
    ASSERT_NE(repeater, nullptr);
    EXPECT_EQ(repeater->GetContent()->imageValue, 1);
}

TEST_F(YControlsXmlTest, ARepeaterButtonReadsTheButtonAttributes)
{
    // The attributes checked here are those of a plain button, so the repeater has to pass its
    // element through the button's reading as well.
    auto* repeater = LoadOne<YRepeaterButton>(R"(<repeaterbutton id="r" switchable="1" modalvalue="yes"/>)");
    ASSERT_NE(repeater, nullptr);
    EXPECT_EQ(repeater->GetName().ToStdString(), "r");
    EXPECT_TRUE(repeater->HasFlag(YButton::FlagSwitchable));
    EXPECT_EQ(repeater->modalValue, 3);
}

TEST_F(YControlsXmlTest, CheckBoxAttributesAreNotClamped)
{
    struct Case
    {
        const char* xml;
        bool threeState;
        int32_t defaultState;
        int32_t state;
    };
    // The numbers are taken as written: a two-state box accepts 2, and 5 and 9 are kept although
    // no third state was asked for. A missing check gives 0 even where a default exists, which is
    // stored separately.
    const Case cases[] = {
        {R"(<checkbox/>)", false, 0, 0},
        {R"(<checkbox threestate="1" default="2" check="1"/>)", true, 2, 1},
        {R"(<checkbox check="2"/>)", false, 0, 2},
        {R"(<checkbox check="5" default="9"/>)", false, 9, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        root.DeleteChildren(0);
        auto* box = LoadOne<YCheckBox>(c.xml);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->IsThreeState(), c.threeState);
        EXPECT_EQ(box->defaultState, c.defaultState);
        EXPECT_EQ(box->GetCheckState(), c.state);
    }
    // A two-state box set to 2 by XML goes to 0 on the next click.
    root.DeleteChildren(0);
    auto* box = LoadOne<YCheckBox>(R"(<checkbox check="2"/>)");
    ASSERT_NE(box, nullptr);
    // The click handler has to cope with a state that a two-state box does not reach by clicking:
    // from 2 it goes to 0, not on to 3.
    box->Toggle(0, 0);
    EXPECT_EQ(box->GetCheckState(), 0);
}

TEST_F(YControlsXmlTest, ProgressBarKeepsItsNumbersUnchanged)
{
    auto* bar = LoadOne<YProgressBar>(R"(<progressbar/>)");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->minimum, 0);
    EXPECT_EQ(bar->maximum, 100);
    root.DeleteChildren(0);
    bar = LoadOne<YProgressBar>(R"(<progressbar mmin="-1.5" mmax="10.25" value="42.5"/>)");
    ASSERT_NE(bar, nullptr);
    // Exact comparison of doubles works because -1.5, 10.25 and 42.5 can all be represented
    // exactly in binary.
    EXPECT_EQ(bar->minimum, -1.5);
    EXPECT_EQ(bar->maximum, 10.25);
    EXPECT_EQ(bar->value, 42.5); // beyond the maximum, not clamped
}

TEST_F(YControlsXmlTest, ScrollBarAttributes)
{
    struct Case
    {
        const char* xml;
        bool horizontal;
        int32_t minimum, maximum, pageSize, increase, position;
    };
    // Without attributes the bar is vertical with the range 0..100. The last row keeps position
    // 500 beyond its maximum of 100: reading XML does not limit the position, unlike loading a
    // stored state.
    const Case cases[] = {
        {R"(<scrollbar/>)", false, 0, 100, 10, 1, 0},
        {R"(<scrollbar vertical="0" mmin="5" mmax="50" pagesize="4" increase="2" position="7"/>)", true, 5, 50, 4, 2, 7},
        {R"(<scrollbar vertical="1" position="500"/>)", false, 0, 100, 10, 1, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        root.DeleteChildren(0);
        auto* bar = LoadOne<YScrollBar>(c.xml);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->IsHorizontal(), c.horizontal);
        // The layout ratio follows the direction: the bar stretches along its length with 100 and
        // stays fixed across it with 0.
        EXPECT_EQ(bar->layoutRatioX, c.horizontal ? 100 : 0);
        EXPECT_EQ(bar->layoutRatioY, c.horizontal ? 0 : 100);
        EXPECT_EQ(bar->minimum, c.minimum);
        EXPECT_EQ(bar->maximum, c.maximum);
        EXPECT_EQ(bar->pageSize, c.pageSize);
        EXPECT_EQ(bar->increase, c.increase);
        EXPECT_EQ(bar->position, c.position);
    }
}

TEST_F(YControlsXmlTest, OkCancelIconButtonsComeFirstAndAreDefaultUnlessAsked)
{
    for (const bool noDefault : {false, true}) {
        SCOPED_TRACE(noDefault);
        YPanel dialog(nullptr, YString("dialog"), false);
        // Gives the dialog a layout before the buttons are added. The row must then turn up at
        // index 0 with two layouts in all, which shows that it is put in front and not appended.
        new YLayoutTop(&dialog);
        dialog.AddOkCancelIconButtons(noDefault);
        ASSERT_EQ(dialog.layouts.GetCount(), 2);
        auto* row = dynamic_cast<YLayoutBottom*>(dialog.layouts[0]);
        ASSERT_NE(row, nullptr);
        ASSERT_EQ(dialog.children.GetCount(), 2);
        auto* ok = dynamic_cast<YButton*>(dialog.children[0]);
        auto* cancel = dynamic_cast<YButton*>(dialog.children[1]);
        ASSERT_NE(ok, nullptr);
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(ok->GetName().ToStdString(), "buttonok");
        EXPECT_EQ(cancel->GetName().ToStdString(), "buttoncancel");
        EXPECT_EQ(ok->modalValue, 1);
        EXPECT_EQ(cancel->modalValue, 2);
        // Both buttons carry the default mark, not just the first, and noDefault takes it from
        // both.
        EXPECT_EQ(ok->defaultControl, noDefault ? 0 : 1);
        EXPECT_EQ(cancel->defaultControl, noDefault ? 0 : 1);
        // Icons alone: "ok" and "cancel".
        for (const auto& [button, icon] : {std::pair{ok, 29}, std::pair{cancel, 28}}) {
            const YContentRef content = button->GetContent();
            EXPECT_TRUE(content->GetText().IsEmpty());
            EXPECT_EQ(content->imageKind, YContentImageKind::StdIcon);
            EXPECT_EQ(content->imageValue, icon);
        }
    }
}

TEST_F(YControlsXmlTest, ClearPassiveLetsAPanelTakeItsOwnCursor)
{
    // The last constructor argument makes the panel passive; checking for 1 first ensures that
    // ClearPassive has something to clear.
    YPanel panel(&root, YString("p"), true);
    EXPECT_EQ(panel.passive, 1);
    panel.ClearPassive();
    EXPECT_EQ(panel.passive, 0);
}

} // namespace

TEST_F(YControlsXmlTest, Zoomer)
{
    auto* zoomer =
        LoadOne<YZoomer>(R"(<zoomer vertical="0" mmin="10" mmax="20" minpagesize="1" pagesize="2" position="15"/>)");
    ASSERT_NE(zoomer, nullptr);
    // The scroll bar and the zoom-in button are asserted because the lines after them read their
    // members. The other two buttons are not read, so a plain expectation is enough.
    ASSERT_NE(zoomer->scrollBar, nullptr);
    EXPECT_TRUE(zoomer->scrollBar->IsHorizontal());
    EXPECT_EQ(zoomer->scrollBar->GetName(), YString("ScrollBar"));
    ASSERT_NE(zoomer->zoomInButton, nullptr);
    EXPECT_EQ(zoomer->zoomInButton->GetName(), YString("ZoomIn"));
    EXPECT_NE(zoomer->zoomOutButton, nullptr);
    EXPECT_NE(zoomer->defaultButton, nullptr);
    EXPECT_EQ(zoomer->minimum, 10);
    EXPECT_EQ(zoomer->maximum, 20);
    EXPECT_EQ(zoomer->minimalPageSize, 1);
    EXPECT_EQ(zoomer->pageSize, 2);
    EXPECT_EQ(zoomer->position, 15);
    // The inner scroll bar does not take over the zoomer's 15: it keeps an integer position on a
    // much finer scale of its own.
    EXPECT_EQ(zoomer->scrollBar->position, 536870911);
}

TEST_F(YControlsXmlTest, ZoomerIsVerticalUnlessToldOtherwise)
{
    auto* zoomer = LoadOne<YZoomer>(R"(<zoomer/>)");
    ASSERT_NE(zoomer, nullptr);
    EXPECT_FALSE(zoomer->scrollBar->IsHorizontal());
    EXPECT_EQ(zoomer->pageSize, 1);
}

TEST_F(YControlsXmlTest, TabSet)
{
    // Only the item elements become tabs. The one named "other" is skipped without leaving a gap,
    // so "Two" has index 1. An item from XML brings a caption and a size but no page, which
    // therefore stays null.
    auto* tabs = LoadOne<YTabSet>(
        R"(<tabset fitallbuttons="1"><items><item text="One" size="40"/><other/><item text="Two" size="-3"/></items></tabset>)");
    ASSERT_NE(tabs, nullptr);
    EXPECT_TRUE(tabs->IsFitAll());
    ASSERT_EQ(tabs->GetItemCount(), 2);
    EXPECT_EQ(tabs->GetItem(0)->caption.GetText(), YString("One"));
    EXPECT_EQ(tabs->GetItem(0)->width, 40);
    EXPECT_EQ(tabs->GetItem(1)->caption.GetText(), YString("Two"));
    EXPECT_EQ(tabs->GetItem(1)->page, nullptr);
}

TEST_F(YControlsXmlTest, TabSetWithoutItems)
{
    // A missing items element is accepted and leaves an empty set.
    auto* tabs = LoadOne<YTabSet>(R"(<tabset/>)");
    ASSERT_NE(tabs, nullptr);
    EXPECT_FALSE(tabs->IsFitAll());
    EXPECT_EQ(tabs->GetItemCount(), 0);
}

TEST_F(YControlsXmlTest, SplitterFillsItsCellsRowByRow)
{
    // Three children for four cells: the columns of the first row are filled before the second row
    // starts, so "c" lands in column 0 of row 1 and the last cell stays empty.
    auto* splitter = LoadOne<YSplitter>(
        R"(<splitter columns="2" rows="2" background="1"><static text="a"/><static text="b"/><static text="c"/></splitter>)");
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(splitter->controlType, YControl::TypeControl);
    ASSERT_EQ(splitter->GetColumnCount(), 2);
    ASSERT_EQ(splitter->GetRowCount(), 2);
    // Takes the column first, as GetCell does. A dynamic_cast of a null pointer is null again, so
    // an empty cell and a cell with another kind of control both answer "none".
    const auto text = [splitter](int32_t column, int32_t row) {
        auto* label = dynamic_cast<YStatic*>(splitter->GetCell(column, row).control);
        return label != nullptr ? label->GetContent().GetText() : YString("none");
    };
    EXPECT_EQ(text(0, 0), YString("a"));
    EXPECT_EQ(text(1, 0), YString("b"));
    EXPECT_EQ(text(0, 1), YString("c"));
    EXPECT_EQ(text(1, 1), YString("none"));
}

TEST_F(YControlsXmlTest, SplitterDefaultsToOneUnframedCell)
{
    // With no attributes the grid is one by one and the background is off, whereas background="1"
    // above gives TypeControl.
    auto* splitter = LoadOne<YSplitter>(R"(<splitter/>)");
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(splitter->controlType, YControl::TypeNoBackground);
    EXPECT_EQ(splitter->GetColumnCount(), 1);
    EXPECT_EQ(splitter->GetRowCount(), 1);
}

TEST_F(YControlsXmlTest, AWindowArrangesAndPaintsThem)
{
    YBitmap icon;
    icon.Create(16, 16, false);
    // The style keeps a bare pointer to a bitmap that lives on this function's stack. It is set
    // back to null at the end, because the environment outlives the test body.
    environment.style->icon = &icon;
    auto* window = new YWindow(nullptr, YString("views"), YString("Views"), 1);
    window->width = 300;
    window->height = 200;
    auto* panel = new YPanel(window, YString("panel"), false);
    window->SetClientControl(panel);
    // Two tab sets for the two cases: the first has to fit its tabs into the row, the second has
    // two tabs of 500 each, far more than the window's 300, and so needs its scroll buttons.
    const std::string xml =
        R"(<panel><vertical><tabset fitallbuttons="1"><items><item text="A" size="40"/><item text="B" size="40"/></items></tabset>)"
        R"(<tabset><items><item text="Scrolling" size="500"/><item text="More" size="500"/></items></tabset>)"
        R"(<zoomer vertical="0"/><splitter columns="2" rows="1"><static text="a" layoutratiox="100"/><static text="b" layoutratiox="300"/></splitter>)"
        R"(</vertical></panel>)";
    YMemoryStream stream;
    stream.Write(xml.data(), static_cast<int32_t>(xml.size()));
    stream.Seek(0, YStreamOrigin::Begin);
    ASSERT_TRUE(item.Load(stream));
    panel->LoadFromXml(&item);
    // Arranging gives the controls their places, then the dirty areas are passed on, and only then
    // is anything painted. No check looks at the picture; the painting just has to run through for
    // these controls.
    window->ArrangeWindow();
    window->PropagateDirtyRects(nullptr);
    window->RenderDirty();

    // The vertical element is a layout and not a control, so the panel itself has the four
    // children, in the order of the XML: the two tab sets, the zoomer and the splitter.
    ASSERT_EQ(panel->children.GetCount(), 4);
    auto* fitted = dynamic_cast<YTabSet*>(panel->children[0]);
    auto* scrolling = dynamic_cast<YTabSet*>(panel->children[1]);
    auto* splitter = dynamic_cast<YSplitter*>(panel->children[3]);
    ASSERT_TRUE(fitted && scrolling && splitter);
    EXPECT_FALSE(fitted->backButton->visible);
    EXPECT_TRUE(scrolling->backButton->visible);
    // The row lies between the scroll buttons.
    const YRectangle row = scrolling->GetOuterRect();
    EXPECT_GT(row.left, scrolling->backButton->x);
    EXPECT_LT(row.right, scrolling->forwardButton->x);
    YControl* left = splitter->GetCell(0, 0).control;
    YControl* right = splitter->GetCell(1, 0).control;
    // Needed for the ratio check below, which two cells of zero width would also pass.
    EXPECT_GT(left->width, 0);
    // The second cell starts where the first ends plus the width of the bar between them, which is
    // read from the style and not fixed here.
    EXPECT_EQ(right->x, left->x + left->width + splitter->GetStyle()->GetMetric(24));
    // The ratios 100 and 300 ask for one to three. Widths are whole pixels, and one pixel of
    // rounding on the left counts three times in the product, hence the tolerance of 3.
    EXPECT_NEAR(right->width, 3 * left->width, 3);
    environment.style->icon = nullptr;
}
