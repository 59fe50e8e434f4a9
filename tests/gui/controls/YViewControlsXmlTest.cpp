// The XML elements of the zoomer, the tab set and the splitter.
#include "core/YXmlItem.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YRepeaterButton.h"
#include "gui/controls/YScrollBar.h"
#include "gui/controls/YSplitter.h"
#include "gui/controls/YStatics.h"
#include "gui/controls/YTabSet.h"
#include "gui/controls/YZoomer.h"
#include "gui/core/YXmlLoader.h"
#include "support/YGuiTestKit.h"
#include "system/YMemoryStream.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>

namespace {

class YViewControlsXmlTest : public ::testing::Test
{
protected:
    YViewControlsXmlTest() : root(nullptr, YString("root"), false)
    {
        static std::once_flag registered;
        std::call_once(registered, [] { YControl::YXmlLoader::AddLayerRegistration(&YRegisterControlCreators); });
    }

    // Loads <panel>element</panel> and answers the one child it made.
    template <class T>
    T* LoadOne(const std::string& element)
    {
        const std::string xml = "<panel>" + element + "</panel>";
        YMemoryStream stream;
        stream.Write(xml.data(), static_cast<int32_t>(xml.size()));
        stream.Seek(0, YStreamOrigin::Begin);
        EXPECT_TRUE(item.Load(stream));
        root.LoadFromXml(&item);
        EXPECT_EQ(root.children.GetCount(), 1);
        if (root.children.GetCount() != 1)
            return nullptr;
        return dynamic_cast<T*>(root.children[0]);
    }

    YGuiEnvironment environment;
    YXmlItem item;
    YPanel root;
};

} // namespace

TEST_F(YViewControlsXmlTest, Zoomer)
{
    auto* zoomer =
        LoadOne<YZoomer>(R"(<zoomer vertical="0" mmin="10" mmax="20" minpagesize="1" pagesize="2" position="15"/>)");
    ASSERT_NE(zoomer, nullptr);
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
    EXPECT_EQ(zoomer->scrollBar->position, 536870911);
}

TEST_F(YViewControlsXmlTest, ZoomerIsVerticalUnlessToldOtherwise)
{
    auto* zoomer = LoadOne<YZoomer>(R"(<zoomer/>)");
    ASSERT_NE(zoomer, nullptr);
    EXPECT_FALSE(zoomer->scrollBar->IsHorizontal());
    EXPECT_EQ(zoomer->pageSize, 1);
}

TEST_F(YViewControlsXmlTest, TabSet)
{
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

TEST_F(YViewControlsXmlTest, TabSetWithoutItems)
{
    auto* tabs = LoadOne<YTabSet>(R"(<tabset/>)");
    ASSERT_NE(tabs, nullptr);
    EXPECT_FALSE(tabs->IsFitAll());
    EXPECT_EQ(tabs->GetItemCount(), 0);
}

TEST_F(YViewControlsXmlTest, SplitterFillsItsCellsRowByRow)
{
    auto* splitter = LoadOne<YSplitter>(
        R"(<splitter columns="2" rows="2" background="1"><static text="a"/><static text="b"/><static text="c"/></splitter>)");
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(splitter->controlType, YControl::TypeControl);
    ASSERT_EQ(splitter->GetColumnCount(), 2);
    ASSERT_EQ(splitter->GetRowCount(), 2);
    const auto text = [splitter](int32_t column, int32_t row) {
        auto* label = dynamic_cast<YStatic*>(splitter->GetCell(column, row).control);
        return label != nullptr ? label->GetContent().GetText() : YString("none");
    };
    EXPECT_EQ(text(0, 0), YString("a"));
    EXPECT_EQ(text(1, 0), YString("b"));
    EXPECT_EQ(text(0, 1), YString("c"));
    EXPECT_EQ(text(1, 1), YString("none"));
}

TEST_F(YViewControlsXmlTest, SplitterDefaultsToOneUnframedCell)
{
    auto* splitter = LoadOne<YSplitter>(R"(<splitter/>)");
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(splitter->controlType, YControl::TypeNoBackground);
    EXPECT_EQ(splitter->GetColumnCount(), 1);
    EXPECT_EQ(splitter->GetRowCount(), 1);
}

TEST_F(YViewControlsXmlTest, AWindowArrangesAndPaintsThem)
{
    YBitmap icon;
    icon.Create(16, 16, false);
    environment.style->icon = &icon;
    auto* window = new YWindow(nullptr, YString("views"), YString("Views"), 1);
    window->width = 300;
    window->height = 200;
    auto* panel = new YPanel(window, YString("panel"), false);
    window->SetClientControl(panel);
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
    window->ArrangeWindow();
    window->PropagateDirtyRects(nullptr);
    window->RenderDirty();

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
    EXPECT_GT(left->width, 0);
    EXPECT_EQ(right->x, left->x + left->width + splitter->GetStyle()->GetMetric(24));
    EXPECT_NEAR(right->width, 3 * left->width, 3);
    environment.style->icon = nullptr;
}
