/*
 * Checks the base classes of the GUI on their own: what a plain layout, style and control answer
 * before a subclass changes anything. The layout tests follow a child through attaching and
 * detaching, then the measuring and the size computers that turn a control's fields into lengths.
 * The style tests work through a GUI environment whose style records the controls detached from
 * it, and cover swapping the window system and the style of a live window. The last test changes
 * the fields of a parent and child step by step, so its expectations depend on the order of the
 * lines.
 */
#include "gui/core/layout/YLayout.h"

#include "core/YStringList.h"
#include "core/YXmlItem.h"
#include "support/YGuiTestKit.h"

#include <gtest/gtest.h>

namespace {

TEST(YLayoutTest, AttachingCopiesTheDefaultBordersAndDetachingTwiceThrows)
{
    YControl control(nullptr, YString("c"));
    // The constructor enters the layout in the control's list, as the count on the next line
    // shows, so no separate call adds it.
    auto* layout = new YLayout(&control);
    ASSERT_EQ(control.layouts.GetCount(), 1);
    auto* child = new YControl(&control, YString("child"));
    child->layoutBorderX = 7;
    child->layoutBorderY = 7;
    child->layoutSpace = 9;
    // defaultBorderX stays at -1, which means no default: the child keeps its own 7 across. Down,
    // the 3 replaces the child's 7. layoutSpace has no such exception and falls from 9 to 0.
    layout->defaultBorderY = 3;
    layout->AddControl(child);
    EXPECT_TRUE(child->layoutPlaced);
    EXPECT_EQ(child->placingLayout, layout);
    EXPECT_EQ(child->layoutBorderX, 7);
    EXPECT_EQ(child->layoutBorderY, 3);
    EXPECT_EQ(child->layoutSpace, 0);
    layout->RemoveControl(child);
    EXPECT_FALSE(child->layoutPlaced);
    EXPECT_EQ(child->placingLayout, nullptr);
    // Makes the child look attached although the layout no longer lists it, so that DetachControl
    // gets as far as searching its list. The flag is still set after the throw, so a failed detach
    // changes nothing on the child.
    child->layoutPlaced = 1;
    try {
        layout->DetachControl(child);
        FAIL();
    } catch (const YException& e) {
        EXPECT_EQ(e.GetMessage().ToStdString(), "Index out of range.");
    }
    EXPECT_TRUE(child->layoutPlaced);
}

TEST(YLayoutTest, TheBaseLeavesEverythingAsItIsAndReadsItsAttributes)
{
    YGuiEnvironment gui;
    YControl control(nullptr, YString("c"));
    auto* layout = new YLayout(&control);
    const YRectangle r{1, 2, 30, 40};
    EXPECT_EQ(YRecordingDrawer::Text(layout->Place(&control, r)), YRecordingDrawer::Text(r));
    // Measuring adds to this one object in both calls, so a zero sum at the end covers the minimal
    // and the current pass.
    YLayout::Accumulators a;
    layout->MeasureMinimal(&control, a);
    layout->MeasureCurrent(&control, a);
    EXPECT_EQ(a.consumedWidth + a.remainingHeight + a.gapBottom, 0);
    EXPECT_EQ(layout->GetStretchFlags(), 0);
    EXPECT_EQ(layout->GetSpacing(), 0);

    YXmlItem item(YString("left"));
    item.SetAttribute(YString("layoutspace"), YString("5"));
    item.SetAttribute(YString("deflayoutbordery"), YString("2"));
    layout->LoadFromXml(&item);
    EXPECT_EQ(layout->extraSpacing, 5);
    // The item has no attribute for the horizontal border, and a missing one leaves the value at
    // -1 and not at 0.
    EXPECT_EQ(layout->defaultBorderX, -1);
    EXPECT_EQ(layout->defaultBorderY, 2);
    layout->AddControl(new YControl(&control, YString("child")));
    // Without controls the spacing was 0. With a child it is the style's spacing plus the extra 5
    // read from the XML.
    EXPECT_EQ(layout->GetSpacing(), YFillStyle::Spacing + 5);
}

TEST(YLayoutTest, TheSizeComputersCountCollapsedAndPlasticChildren)
{
    YControl child(nullptr, YString("c"));
    child.width = 30;
    child.height = 20;
    child.minimalWidth = 10;
    child.minimalHeight = 5;
    child.layoutBorderX = 1;
    child.layoutBorderY = 2;
    const YLayout::CurrentSizeComputer current;
    const YLayout::MinimalSizeComputer minimal;
    // A border counts on both sides: 30 + 2 * 1 = 32 and 20 + 2 * 2 = 24. The minimal computer
    // does the same with the minimal sizes, 10 + 2 = 12 and 5 + 4 = 9.
    EXPECT_EQ(current.GetWidth(&child), 32);
    EXPECT_EQ(current.GetHeight(&child), 24);
    EXPECT_EQ(minimal.GetWidth(&child), 12);
    EXPECT_EQ(minimal.GetHeight(&child), 9);
    // Ratio 0 marks a fixed size that cannot shrink, so the minimal computer now uses the current
    // 30 and 20.
    child.layoutRatioX = 0;
    child.layoutRatioY = 0;
    EXPECT_EQ(minimal.GetWidth(&child), 32);
    EXPECT_EQ(minimal.GetHeight(&child), 24);
    child.collapsed = 1;
    child.collapsedHeight = 6;
    // Collapsing concerns the height only. The current height is 6 + 2 * 2 = 10, the minimal one
    // drops to 0 with its borders left out, and the width stays 32.
    EXPECT_EQ(current.GetHeight(&child), 10);
    EXPECT_EQ(minimal.GetHeight(&child), 0);
    EXPECT_EQ(minimal.GetWidth(&child), 32);
    child.collapsed = 0;
    child.plastic = 1;
    // A plastic child counts with its minimal size even in the current computer, 10 + 2 = 12, and
    // even though its ratios are still 0.
    EXPECT_EQ(current.GetWidth(&child), 12);
    EXPECT_EQ(minimal.GetHeight(&child), 9);
}

TEST(YStyleBaseTest, ThePlainStyleAnswersItsDefaults)
{
    YFillStyle style;
    EXPECT_EQ(style.ScaleX(7), 7);
    EXPECT_EQ(style.ScaleY(-3), -3);
    EXPECT_EQ(style.GetTextShadowAlpha(nullptr), 255);
    EXPECT_FALSE(style.Configure(nullptr));
    EXPECT_EQ(style.GetRenderer(nullptr), style.renderer);
    style.folder = YString("Z:/styles");
    YString folder;
    style.GetStylesFolder(folder);
    EXPECT_EQ(folder.ToStdString(), "Z:/styles");
    YStyleDescription description;
    EXPECT_EQ(description.first + description.second, 0);
    EXPECT_TRUE(description.author.IsEmpty());
}

TEST(YStyleBaseTest, TheGuiInstanceLoadsItsStyleAndStartsWithoutAForcedCursor)
{
    YGuiEnvironment gui;
    EXPECT_EQ(gui.style->windows, gui.windows);
    EXPECT_EQ(gui.windows->forcedCursor, -1);
    EXPECT_EQ(gui.windows->hideTime, 0u);
    EXPECT_EQ(gui.TestSystem()->owner, gui.windows);
    // A new window system replaces the old one and registers again.
    auto* replacement = new YTestWindowSystem;
    gui.windows->SetWindowSystem(replacement);
    EXPECT_EQ(gui.windows->windowSystem, replacement);
    EXPECT_EQ(replacement->owner, gui.windows);
    // Keeps the environment's pointer in step with the swap, so it does not go on naming the
    // replaced system.
    gui.windowSystem = replacement;
}

TEST(YStyleBaseTest, ChangingTheStyleDetachesArrangedControlsAndRearrangesALiveWindow)
{
    YGuiEnvironment gui;
    auto* window = new YWindow(nullptr, YString("w"), YString(), 0);
    window->width = 50;
    window->height = 40;
    auto* child = new YControl(window, YString("child"));
    child->width = 10;
    child->height = 10;
    window->liveUpdate = 1;
    window->ArrangeTree();
    // Gives the child a cached bitmap under the old style. Without it, the later check that the
    // style change drops the bitmap would pass for nothing.
    gui.style->renderer->Render(child, {0, 0, 9, 9});
    ASSERT_NE(YRenderer_YBitmap::FindBitmap(child), nullptr);

    YFillStyle other;
    window->SetStyle(&other);
    EXPECT_EQ(window->GetStyle(), &other);
    EXPECT_EQ(YRenderer_YBitmap::FindBitmap(child), nullptr);
    // The old style is told of the window first and of its child second.
    EXPECT_EQ(gui.style->detached, (std::vector<YControl*>{window, child}));
    // The live window was arranged again under the new style.
    EXPECT_TRUE(child->arranged);
    window->SetStyle(&other);
    EXPECT_EQ(gui.style->detached.size(), 2u);
    // The window still points to the style on the stack, so it has to go before that style does.
    delete window;
}

TEST(YControlBaseTest, PlainAnswersOfTheBaseControl)
{
    YControl parent(nullptr, YString("p"));
    auto* control = new YControl(&parent, YString("c"));
    // Starting at 5 shows that the zeros are written by the call and not merely left over.
    int32_t w = 5, h = 5;
    control->GetPreferredSize(w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_FALSE(control->OnDropFiles(YStringList()));
    EXPECT_FALSE(control->ProvidesItemHelp());
    EXPECT_TRUE(control->CanClose());
    YCursor* custom = nullptr;
    EXPECT_EQ(control->GetCursor(0, 0, custom), 0);
    EXPECT_EQ(custom, nullptr);
    uint8_t state = 0;
    control->GetState(state);
    EXPECT_EQ(state, YControl::StateEnabled);
    parent.enabled = 0;
    control->GetState(state);
    // The parent is disabled, yet the child reports enabled until enabledChainOpen lets the
    // parent's state through.
    EXPECT_EQ(state, YControl::StateEnabled);
    control->enabledChainOpen = 1;
    control->GetState(state);
    EXPECT_EQ(state, 0);
    parent.focusControl = control;
    control->mouseOver = 1;
    control->showsHover = 1;
    control->leftPressed = 1;
    control->GetState(state);
    // StateEnabled is missing because the parent is still disabled. The other flags do not depend
    // on it.
    EXPECT_EQ(state, YControl::StateFocused | YControl::StateHighlighted | YControl::StateClicked);
    EXPECT_FALSE(control->IsShownInTree());
    control->width = 1;
    control->height = 1;
    parent.width = 1;
    // Being shown depends on sizes as well as visibility: the answer turns true only after the
    // sizes are set, and hiding the parent alone turns it back.
    EXPECT_TRUE(control->IsShownInTree());
    parent.visible = 0;
    EXPECT_FALSE(control->IsShownInTree());
}

} // namespace
