// The meter rows over a meter group: their build, the level band and peak mark a sine leaves,
// the value texts and the clicks that reset them.
#include "YPeakMeterFixture.h"

#include "support/YAllocationCounter.h"
#include "support/YSyntheticFont.h"

#include "gui/lists/YMenu.h"
#include "gui/lists/YMenuItem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

YString ValueText(YTestMeters::Item* item)
{
    auto* row = dynamic_cast<YPeakMeterRow*>(item);
    return row->bars[0]->valueText->GetContent().GetText();
}

// The last column of a colour in the bar painted over 0..width - 1.
int32_t LastColumn(YBarMeter* bar, int32_t width, uint32_t colour)
{
    bar->contentRect = {0, 0, width - 1, 9};
    YRecordingDrawer drawer;
    bar->PaintContent(&drawer);
    char hex[16];
    std::snprintf(hex, sizeof hex, " %08x ", colour);
    int32_t last = -1;
    for (const std::string& call : drawer.calls)
        if (call.find(hex) != std::string::npos)
            last = std::stoi(call.substr(5));
    return last;
}

TEST(YPeakMeterControlsTest, RowsHaveANameABarAndAValueText)
{
    YPeakMeterFixture f;
    YTestMeterControls::PeakMeter* in = f.peaks[0];
    EXPECT_EQ(in, f.group.items[0]);
    EXPECT_EQ(&f.group, in->group);
    EXPECT_EQ(0, in->layoutRatioY);
    EXPECT_TRUE(in->usesParentHelp);
    ASSERT_EQ(1, in->bars.GetCount());
    YBarMeter* bar = in->bars[0];
    EXPECT_EQ(YString("Channel0"), bar->GetName());
    EXPECT_TRUE(bar->visible);
    ASSERT_NE(nullptr, bar->valueText);
    EXPECT_EQ(32, bar->valueText->minimalClientWidth);
    ASSERT_EQ(2, bar->ranges.GetCount());
    EXPECT_EQ(&in->band[0], bar->ranges[0]);
    EXPECT_EQ(0.9, in->band[0].split);
    EXPECT_EQ(0.9, in->mark[0].split);
    EXPECT_EQ(1.0, f.gain->band[0].split);
    EXPECT_EQ(0.5, f.gain->mark[0].split);
    // Processing started: the rows took the rate.
    EXPECT_EQ(96000, in->state[0].holdTime);
    EXPECT_EQ(96000, f.gain->high[0].holdTime);
    // Hidden bars for no channels, shown again for one.
    in->SetChannelCount(0);
    in->UpdateBars();
    EXPECT_FALSE(bar->visible);
    in->SetChannelCount(1);
    f.group.InitGUI();
    EXPECT_TRUE(bar->visible);
}

TEST(YPeakMeterControlsTest, TheChannelMenuOffersEachFirstChannelButTheLastGroups)
{
    YPeakMeterFixture f;
    YTestMeterControls::PeakMeter* in = f.peaks[0];
    // One channel, one per meter: nothing to choose, no menu shown.
    in->OpenChannelMenu(nullptr);
    ASSERT_NE(nullptr, in->channelMenu);
    EXPECT_EQ(0, in->channelMenu->GetItemCount());

    f.group.SetChannelCount(4);
    in->OpenChannelMenu(nullptr);
    YMenu* menu = in->channelMenu;
    ASSERT_EQ(3, menu->GetItemCount());
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(i, menu->GetItem(i)->value);
    EXPECT_TRUE(menu->visible);
    menu->selectedIndex = 2;
    menu->ChooseSelected();
    YGlobalEventProcessor().ProcessEvents();
    EXPECT_EQ(2, f.group.firstChannel);
}

TEST(YPeakMeterControlsTest, RowsMadeBeforeProcessingKeepTheDefaultBallistics)
{
    YGuiEnvironment environment;
    YControl parent(nullptr, YString("p"));
    YTestMeters group;
    auto* row = YTestMeterControls::CreatePeakMeter(group, &parent, 0, YString("In"));
    EXPECT_DOUBLE_EQ(std::exp(-1.0 / 256.0), row->state[0].decay);
    EXPECT_EQ(256, row->state[0].holdTime);
    group.items[0] = nullptr;
}

TEST(YPeakMeterControlsTest, ASineOfHalfAmplitudeFillsTheBarToTheRootOfHalf)
{
    YPeakMeterFixture f;
    YTestMeterControls::PeakMeter* in = f.peaks[0];
    EXPECT_EQ(YString("silence"), ValueText(in)) << "before anything was shown";
    f.FeedSine(0.5, 100);
    f.group.Update();
    const double root = std::sqrt(0.5);
    EXPECT_NEAR(root, in->band[0].ownTo, 1e-6);
    EXPECT_EQ(0.0, in->band[0].ownFrom);
    EXPECT_NEAR(root, in->mark[0].ownFrom, 1e-9);
    EXPECT_NEAR(root, in->mark[0].ownTo, 1e-9);
    EXPECT_EQ(YString("-6.02"), ValueText(in));
    EXPECT_EQ(YString("-12.0"), ValueText(f.peaks[1]));
    EXPECT_EQ(YString("silence"), ValueText(f.peaks[2]));
    EXPECT_EQ(YString("6.00"), ValueText(f.gain));

    // Painted over 200 pixels with pitch 2, the band and the mark end within one segment of
    // 0.707 of the bar.
    in->band[0].explicitColour1 = YColor::FromValue(0xFF00FF00u);
    in->mark[0].explicitColour1 = YColor::FromValue(0xFF0000FFu);
    const int32_t width = 200;
    EXPECT_NEAR(root * (width - 1), LastColumn(in->bars[0], width, 0xFF00FF00u), 2.0);
    EXPECT_NEAR(root * (width - 1), LastColumn(in->bars[0], width, 0xFF0000FFu), 2.0);

    // One second of silence: the band falls with a time constant of 0.3 s, the mark holds.
    f.FeedSine(0.0, 100);
    f.group.Update();
    EXPECT_NEAR(0.307, in->band[0].ownTo, 0.001);
    EXPECT_NEAR(root, in->mark[0].ownTo, 1e-9);
    EXPECT_EQ(YString("-6.02"), ValueText(in));
    // The gain band spans the steady cut and boost around the zero line; the mark is at the
    // larger of the two.
    EXPECT_NEAR(0.5 - 6.0 / 96.0, f.gain->band[0].ownFrom, 1e-9);
    EXPECT_NEAR(0.5 + 3.0 / 96.0, f.gain->band[0].ownTo, 1e-9);
    EXPECT_DOUBLE_EQ(0.5 - 6.0 / 96.0, f.gain->mark[0].ownTo);
}

TEST(YPeakMeterControlsTest, WithThePanelDetachedNothingIsFedOrShown)
{
    YPeakMeterFixture f;
    f.panel.Detach();
    EXPECT_FALSE(f.group.IsAttached());
    f.FeedSine(0.5, 10);
    f.group.Update();
    EXPECT_EQ(0.0, f.peaks[0]->GetValue(0));
    EXPECT_EQ(0.0, f.peaks[0]->band[0].ownTo);
    // Open again: the same rows resume.
    f.panel.Attach(f.container);
    f.FeedSine(0.5, 10);
    f.group.Update();
    EXPECT_EQ(YString("-6.02"), ValueText(f.peaks[0]));
}

TEST(YPeakMeterControlsTest, CtrlClickResetsOneRowAPlainClickAllFour)
{
    YPeakMeterFixture f;
    f.FeedSine(0.5, 10);
    auto click = [&](YTestMeters::Item* item, uint8_t modifiers) {
        f.environment.TestSystem()->inputState = modifiers;
        dynamic_cast<YPeakMeterRow*>(item)->bars[0]->valueText->Click(0, 0);
        YGlobalEventProcessor().ProcessEvents();
        YGlobalEventProcessor().ProcessEvents();
        f.environment.TestSystem()->inputState = 0;
    };
    click(f.peaks[1], YPeakMeterRow::CtrlHeld);
    EXPECT_EQ(0.0, f.peaks[1]->GetValue(0));
    EXPECT_EQ(0.5, f.peaks[0]->GetValue(0));
    EXPECT_EQ(6.0, f.gain->GetValue(0));
    // The levels go on; only the values were reset.
    EXPECT_NE(0.0, f.peaks[1]->state[0].held.Get());
    f.group.Update();
    EXPECT_EQ(YString("silence"), ValueText(f.peaks[1]));
    EXPECT_EQ(YString("-6.02"), ValueText(f.peaks[0]));

    click(f.peaks[0], 0);
    for (YTestMeters::Item* item : f.group.items)
        EXPECT_EQ(0.0, item->GetValue(0));
    f.group.Update();
    EXPECT_EQ(YString("silence"), ValueText(f.peaks[0]));
    EXPECT_EQ(YString("0.00"), ValueText(f.gain));
}

TEST(YPeakMeterControlsTest, FeedingAllocatesNothing)
{
    YPeakMeterFixture f;
    f.FeedSine(0.5, 2);
    YAllocationCounter::Scope scope;
    f.FeedSine(0.5, 50);
    EXPECT_EQ(0, scope.Count());
}

TEST(YPeakMeterControlsTest, ScaleRowsLineUpWithTheMeterColumns)
{
    YGuiEnvironment environment;
    YControl parent(nullptr, YString("p"));
    YTestMeterControls::AxisdB db(&parent, 0, 1);
    ASSERT_NE(nullptr, db.axis);
    EXPECT_EQ(&db.renderer, db.axis->renderer);
    EXPECT_EQ(db.axis, db.clientControl);
    EXPECT_EQ(YString("dB"), db.axis->GetName());
    EXPECT_EQ(22, db.renderer.GetLabelCount());
    YTestMeterControls::AxisdBLogarithmic range(&parent, 1, 0, -48, 48, 12, 1);
    EXPECT_EQ(1, range.axis->layout.otherSide);
    EXPECT_EQ(0, range.axis->layout.drawTicks);
    EXPECT_EQ(YString("48 dB"), range.renderer.GetLabel(8).content.GetText());
    int32_t columns = 0;
    for (YControl* child : db.children)
        if (child != db.axis) {
            EXPECT_EQ(32, child->minimalClientWidth) << child->GetName().ToStdString();
            ++columns;
        }
    EXPECT_EQ(2, columns);
}

} // namespace

namespace {

// The value text's minimal outer width while it shows the text.
int32_t WidthShowing(YBarMeter* bar, const char* text)
{
    bar->SetText(YContentRef(YString::CopyFromAnsi(text), 24));
    bar->valueText->UpdateMinimalSizes();
    return bar->valueText->minimalWidth;
}

} // namespace

TEST(YPeakMeterControlsTest, TheValueColumnKeepsRoomForTheLongestValueItShows)
{
    YPeakMeterFixture f;
    YSyntheticFont font(7);
    f.environment.style->font = &font;
    // Laid out while the rows show nothing yet, as the editor opens.
    f.window->UpdateMinimalSizes();
    const struct
    {
        YBarMeter* bar;
        std::vector<const char*> longest;
    } rows[] = {{f.peaks[0]->bars[0], {"silence", "-100.0", "12.0"}}, {f.gain->bars[0], {"-48.00", "24.00", "48.00"}}};
    for (const auto& row : rows) {
        const int32_t room = row.bar->valueText->minimalWidth;
        for (const char* text : row.longest)
            EXPECT_LE(WidthShowing(row.bar, text), room) << text;
    }
}
