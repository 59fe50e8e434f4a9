// The envelope graph's menu: what it shows for the listed points, the point commands run
// through its modal loop, the results that end it, and its catch boundaries.
#include "YEnvelopeGraphMenuFixture.h"

#include "core/YBoundary.h"
#include "gui/controls/YSelector.h"
#include "gui/graphs/YStepSequencerEditor.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

class YEnvelopeGraphMenuTest : public YEnvelopeGraphMenuFixture
{};

// Filled by RecordReport, a plain function handed over by pointer, which cannot capture a test's
// locals. A test that uses it clears it first.
std::vector<std::string> reports;

void RecordReport(const YString& text)
{
    reports.push_back(text.ToStdString());
}

// A lock that fails the way the case asks: not acquired, or by a foreign exception.
class FailingLock final : public YSynchronizer
{
public:
    // A result other than 0 means that the lock was not acquired. With foreign set the call throws
    // an exception from the standard library instead, so the caller gets no result at all.
    int32_t Lock(int32_t) override
    {
        if (foreign)
            throw std::runtime_error("lost");
        return 1;
    }
    void Unlock() override {}
    bool foreign = false;
};

} // namespace

TEST_F(YEnvelopeGraphMenuTest, TheCaptionCountsTheListedPointsAgainstTheEnvelope)
{
    // The test for the whole envelope comes before the one for a single point: 1 listed of 1 reads
    // "all points", while 1 listed of 3 reads "Point properties". An empty list on an empty
    // envelope, 0 of 0, also counts as all.
    const struct
    {
        int points;
        std::initializer_list<int> listed;
        const char* caption;
    } cases[] = {
        {1, {0}, "Properties of all points"},
        {3, {1}, "Point properties"},
        {5, {1, 2, 3}, "Properties of 3 points"},
        {2, {0, 1}, "Properties of all points"},
        {0, {}, "Properties of all points"},
    };
    for (const auto& c : cases) {
        graph.envelope->Points.Clear();
        for (int i = 0; i < c.points; ++i)
            graph.envelope->Points.Add(new YEnvelopePoint(i / 10.0, 0.5, 0.0));
        YArray<YEnvelopePoint*> list = List(c.listed);
        // The menu is only constructed, not run, so the checks see the state its constructor
        // leaves.
        YEnvelopeGraphMenu menu(editor, &graph, 10, 10, &list, 0);
        EXPECT_EQ(menu.caption.ToStdString(), c.caption) << c.points;
        EXPECT_EQ(menu.captionType, 2);
        EXPECT_EQ(menu.controlType, YControl::TypeWindow);
        EXPECT_EQ(menu.GetName(), YString("EnvelopeMenu"));
    }
}

TEST_F(YEnvelopeGraphMenuTest, TheControlsFollowTheListAndTheEnvelope)
{
    SetPoints({{0.0, 0.1, YEnvelopePoint::FirstEnd}, {0.3, 0.2}, {0.6, 0.3}, {1.0, 0.4, YEnvelopePoint::LastEnd}});
    // Only point 1 gets these settings and point 2 keeps the defaults. The list {1, 2} is
    // therefore mixed, and a selector that shows 9 can have taken it only from the first listed
    // point.
    Point(1).Flags |= YEnvelopePoint::Locked;
    Point(1).Type = 9;
    Point(1).SmoothingType = 1;
    {
        // Two listed points, opened on a point: no "Distribute", no "Insert".
        YArray<YEnvelopePoint*> list = List({1, 2});
        YEnvelopeGraphMenu menu(editor, &graph, 10, 10, &list, 0);
        EXPECT_EQ(Find(&menu, "Distribute"), nullptr);
        EXPECT_EQ(Find(&menu, "Insert"), nullptr);
        EXPECT_NE(Find(&menu, "Randomize"), nullptr);
        EXPECT_EQ(menu.lockedCount, 1);
        // Mixed "Locked" starts off; the point switches and the selector show the first point.
        EXPECT_EQ(menu.lockedSwitch->GetCheckState(), 0);
        ASSERT_NE(menu.typeSelector, nullptr);
        EXPECT_EQ(menu.typeSelector->GetSelection(), 9);
        EXPECT_EQ(menu.typeSelector->GetItemCount(), 12);
        EXPECT_EQ(menu.fasterSmoothingSwitch->GetCheckState(), 1);
        EXPECT_EQ(menu.lockSidesSwitch->GetCheckState(), 1);
        // No grid: no snap switches.
        EXPECT_EQ(menu.snapXSwitch, nullptr);
        EXPECT_EQ(menu.snapYSwitch, nullptr);
        EXPECT_NE(Find(&menu, "okbutton"), nullptr);
        EXPECT_EQ(menu.movesOnlyFromDragArea, 0);
    }
    {
        // Three listed points: "Distribute" is there.
        YArray<YEnvelopePoint*> list = List({0, 1, 2});
        YEnvelopeGraphMenu menu(editor, &graph, 10, 10, &list, 0);
        EXPECT_NE(Find(&menu, "Distribute"), nullptr);
    }
    {
        // An empty list: groups 1 to 3 only; "Locked" on; "Insert" shown, disabled at maxPoints;
        // the grid gives the snap switches with their units buttons.
        editor->gridValuesX.Add(0.5);
        editor->gridValuesY.Add(0.5);
        // Equal to the four points present, which is the limit at which "Insert" is shown but
        // disabled.
        graph.maxPoints = 4;
        YArray<YEnvelopePoint*> list;
        // The last argument 1 asks for "Insert"; the menus above pass 0 and have no such button.
        YEnvelopeGraphMenu menu(editor, &graph, 10, 10, &list, 1);
        EXPECT_EQ(menu.lockedSwitch->GetCheckState(), 1);
        auto* insert = dynamic_cast<YButton*>(Find(&menu, "Insert"));
        ASSERT_NE(insert, nullptr);
        // The button's modal value is the result with which the menu ends, here 10 for "Insert";
        // "Clear" below uses 12.
        EXPECT_EQ(insert->modalValue, 10);
        EXPECT_FALSE(insert->enabled);
        EXPECT_NE(Find(&menu, "StepSequencer"), nullptr);
        EXPECT_EQ(Find(&menu, "Randomize"), nullptr);
        EXPECT_EQ(Find(&menu, "Curvature"), nullptr);
        EXPECT_EQ(menu.typeSelector, nullptr);
        ASSERT_NE(menu.snapXSwitch, nullptr);
        ASSERT_NE(menu.snapYSwitch, nullptr);
        YControl* units = Find(menu.snapYSwitch, "Menu");
        ASSERT_NE(units, nullptr);
        // The tag carries a number in its pointer field, not an address: 1 on the button for the Y
        // units, 0 on the one for X.
        EXPECT_EQ(reinterpret_cast<intptr_t>(units->FindTag(0)->pointer), 1);
        EXPECT_EQ(reinterpret_cast<intptr_t>(Find(menu.snapXSwitch, "Menu")->FindTag(0)->pointer), 0);
    }
    {
        // "Clear" is disabled at minPoints.
        graph.minPoints = 4;
        YArray<YEnvelopePoint*> list = List({1});
        YEnvelopeGraphMenu menu(editor, &graph, 10, 10, &list, 0);
        auto* clear = dynamic_cast<YButton*>(Find(&menu, "Clear"));
        ASSERT_NE(clear, nullptr);
        // The "Curvature" and "Smoothing" groups have a "Clear" as well. Find looks at the direct
        // children before it descends, so it returns the menu's own button, and the parent check
        // confirms that.
        EXPECT_EQ(clear->parent, &menu);
        EXPECT_EQ(clear->modalValue, 12);
        EXPECT_FALSE(clear->enabled);
    }
}

TEST_F(YEnvelopeGraphMenuTest, DistributeMovesOnlyTheMiddlePointToTheMiddle)
{
    // The first and last listed points stay and the one between goes halfway: (0.0 + 0.9) / 2 =
    // 0.45. Point 3 is not listed and must not move.
    SetPoints({{0.0, 0.1}, {0.2, 0.2}, {0.9, 0.3}, {1.0, 0.4}});
    YArray<YEnvelopePoint*> list = List({0, 1, 2});
    // Closing takes a step of its own, because the click is only posted and the loop delivers it
    // after the step has returned.
    Run(list, 0,
        {[](YControl* foreground) { Click(Menu(foreground), "Distribute"); },
         [](YControl* foreground) { foreground->Close(1); }});
    ASSERT_EQ(graph.envelope->GetCount(), 4);
    EXPECT_EQ(Point(0).x, 0.0);
    EXPECT_EQ(Point(1).x, 0.45);
    EXPECT_EQ(Point(2).x, 0.9);
    EXPECT_EQ(Point(3).x, 1.0);
    EXPECT_EQ(Point(1).y, 0.2);
    EXPECT_EQ(counter.changes, 1);
    EXPECT_EQ(counter.ownerChanges, 1);
}

TEST_F(YEnvelopeGraphMenuTest, DistributeKeepsXAscendingWhenAListedPointPassesAnUnlistedOne)
{
    SetPoints({{0.0, 0.1}, {0.1, 0.2}, {0.3, 0.3}, {0.35, 0.4}, {1.0, 0.5}});
    // The middle listed point (0.1) goes to 0.5, past the unlisted 0.3 and 0.35.
    YArray<YEnvelopePoint*> list = List({0, 1, 4});
    // Held by pointer, because the point's index changes when it is moved past its neighbours.
    YEnvelopePoint* middle = list[1];
    Run(list, 0,
        {[](YControl* foreground) { Click(Menu(foreground), "Distribute"); },
         [](YControl* foreground) { foreground->Close(1); }});
    ASSERT_EQ(graph.envelope->GetCount(), 5);
    // The expected order is 0.0, 0.3, 0.35, 0.5, 1.0, so the moved point goes from index 1 to
    // index 3.
    for (int32_t i = 1; i < graph.envelope->GetCount(); ++i)
        EXPECT_LT(Point(i - 1).x, Point(i).x) << i;
    bool kept = false;
    // Compares addresses: the envelope must still hold the same point object, not a replacement
    // with equal values.
    for (YEnvelopePoint* p : graph.envelope->Points)
        kept = kept || p == middle;
    EXPECT_TRUE(kept);
}

TEST_F(YEnvelopeGraphMenuTest, RandomizeOffsetsYByTheSharedGeneratorAndClamps)
{
    SetPoints({{0.0, 0.0}, {0.5, 0.5}, {1.0, 0.99}}, -1.0, 1.0);
    YArray<YEnvelopePoint*> list = List({0, 1, 2});
    const uint32_t seed = 12345;
    std::vector<double> expected;
    uint32_t state = seed;
    for (double y : {0.0, 0.5, 0.99}) {
        // One generator step for each listed point, in list order; the unsigned product wraps at
        // 32 bits by design. From 12345 the first state is 2644521496, its bits 16 to 30 give
        // 7584, and k is 7584 - 16383 = -8799, which moves the first y from 0.0 to about -0.107.
        state = state * 214013u + 2531011u;
        const int32_t k = static_cast<int32_t>((state >> 16) & 0x7FFF) - 16383;
        // The factor 0.2 is a tenth of the range -1..1. Only the upper bound needs clamping here:
        // 0.99 can pass 1.0, but 0.0 can fall no lower than about -0.2.
        expected.push_back(std::min(1.0, y + k * (1.0 / 16384.0) * 0.2));
    }
    // Seeded after the expected values are worked out, so that the menu starts from the same
    // state.
    YSharedRandom::SetState(seed);
    Run(list, 0,
        {[](YControl* foreground) { Click(Menu(foreground), "Randomize"); },
         [](YControl* foreground) { foreground->Close(1); }});
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(Point(i).y, expected[i]) << i;
    // Equal end states show that the command drew exactly one number for each of the three points.
    EXPECT_EQ(YSharedRandom::GetState(), state);
    // The extremes of k: -16383 and +16384 give -0.99994 and exactly +1 tenth of the range.
    EXPECT_EQ(16384 * (1.0 / 16384.0), 1.0);

    // MinY = MaxY, or a range that is not finite, leaves y unchanged.
    for (double maxY : {0.5, std::numeric_limits<double>::infinity()}) {
        SetPoints({{0.0, 0.5}, {1.0, 0.5}}, 0.5, maxY);
        // SetPoints has cleared the earlier points, so each pass needs a list built from the new
        // ones.
        YArray<YEnvelopePoint*> flat = List({0, 1});
        Run(flat, 0,
            {[](YControl* foreground) { Click(Menu(foreground), "Randomize"); },
             [](YControl* foreground) { foreground->Close(1); }});
        ASSERT_EQ(graph.envelope->GetCount(), 2);
        for (int32_t i = 0; i < 2; ++i)
            EXPECT_EQ(Point(i).y, 0.5) << maxY;
    }
}

TEST_F(YEnvelopeGraphMenuTest, SwitchesAndClearsApplyToEveryListedPointLockedOrFixed)
{
    const uint8_t ordinary = YEnvelopePoint::LockSides | YEnvelopePoint::Proportional;
    // Point 0 is a fixed end, point 1 gets locked below, and point 2 stays unlisted as the
    // control.
    SetPoints({{0.0, 0.1, YEnvelopePoint::FirstEnd | ordinary}, {0.5, 0.2}, {1.0, 0.3, YEnvelopePoint::LastEnd}});
    for (int32_t i = 0; i < 3; ++i) {
        Point(i).c = 0.5;
        Point(i).cx = 0.25;
        Point(i).SmoothX1 = 0.1;
        Point(i).SmoothX2 = 0.2;
    }
    Point(1).Flags |= YEnvelopePoint::Locked;
    YArray<YEnvelopePoint*> list = List({0, 1});
    Run(list, 0,
        {[](YControl* foreground) {
             YEnvelopeGraphMenu* menu = Menu(foreground);
             // A switch writes its new state to each listed point and does not invert the points
             // one by one, so point 1, locked before, stays locked while point 0 becomes locked.
             Toggle(menu, "Locked");           // mixed: starts off, goes on
             Toggle(menu, "LockSides");        // on: goes off
             Toggle(menu, "FasterSmoothness"); // goes on
             menu->typeSelector->SelectItem(YValueBinding<int32_t>(10), true);
             // Click and Toggle wake the loop themselves; a selection made directly on the
             // selector has to do it here.
             Wake();
             // The search starts in the group, since the same name looked up from the menu gives
             // the button that removes points.
             Click(Find(menu, "Curvature"), "Clear");
             Click(Find(menu, "Smoothing"), "Clear");
         },
         [](YControl* foreground) {
             Toggle(foreground, "DrawingMode");
             foreground->Close(1);
         }});
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_NE(Point(i).Flags & YEnvelopePoint::Locked, 0) << i;
        EXPECT_EQ(Point(i).Flags & YEnvelopePoint::LockSides, 0) << i;
        EXPECT_NE(Point(i).Flags & YEnvelopePoint::Proportional, 0) << i;
        EXPECT_EQ(Point(i).SmoothingType, 1u) << i;
        EXPECT_EQ(Point(i).Type, 10) << i;
        EXPECT_EQ(Point(i).c, 0.0) << i;
        EXPECT_EQ(Point(i).cx, 0.0) << i;
        EXPECT_EQ(Point(i).SmoothX1, 0.0) << i;
        EXPECT_EQ(Point(i).SmoothX2, 0.0) << i;
    }
    EXPECT_EQ(Point(0).Flags & YEnvelopePoint::FirstEnd, YEnvelopePoint::FirstEnd);
    // The unlisted point keeps everything.
    EXPECT_EQ(Point(2).Flags, YEnvelopePoint::LastEnd);
    EXPECT_EQ(Point(2).c, 0.5);
    EXPECT_EQ(Point(2).Type, 1);
    EXPECT_TRUE(graph.envelope->DrawingMode);
    // Six point changes, each posting both events; the drawing mode posts none.
    EXPECT_EQ(counter.changes, 6);
    EXPECT_EQ(counter.ownerChanges, 6);
}

TEST_F(YEnvelopeGraphMenuTest, ClearPointsRemovesTheListedPointsThatAreNotFixed)
{
    SetPoints({{0.0, 0.1, YEnvelopePoint::FirstEnd}, {0.3, 0.2}, {0.6, 0.3}, {1.0, 0.4, YEnvelopePoint::LastEnd}});
    // "Locked" does not keep a point from being removed; only the two end flags do.
    Point(2).Flags |= YEnvelopePoint::Locked;
    // With four points the button is enabled, as 4 is above the minimum. The minimum does not hold
    // back the removal itself, which takes both middle points and leaves 2.
    graph.minPoints = 3;
    YEnvelopePoint* kept[2] = {&Point(0), &Point(3)};
    YArray<YEnvelopePoint*> list = List({0, 1, 2, 3});
    // A drag that was running ends with the removal.
    graph.SetFlag(YEnvelopeGraph::FlagDragging, true);
    graph.draggedIndex = 1;
    // One step is enough, because the button's modal value ends the menu.
    Run(list, 0, {[](YControl* foreground) { Click(Menu(foreground), "Clear"); }});
    ASSERT_EQ(graph.envelope->GetCount(), 2);
    EXPECT_EQ(graph.envelope->Points[0], kept[0]);
    EXPECT_EQ(graph.envelope->Points[1], kept[1]);
    EXPECT_FALSE(graph.GetFlag(YEnvelopeGraph::FlagDragging));
    // -1 stands for no dragged point; an index kept from before the removal could refer to a point
    // that is gone.
    EXPECT_EQ(graph.draggedIndex, -1);
    EXPECT_EQ(counter.changes, 1);
    EXPECT_EQ(counter.ownerChanges, 1);
}

TEST_F(YEnvelopeGraphMenuTest, ClearPointsPostsBothEventsWhenTheListedPointsAreGone)
{
    SetPoints({{0.0, 0.1}, {0.5, 0.2}, {1.0, 0.3}});
    YArray<YEnvelopePoint*> list = List({1});
    Run(list, 0, {[this](YControl* foreground) {
            // Another load replaced the points while the menu was open, perhaps at the same
            // addresses.
            YEnvelope loaded;
            for (double x : {0.0, 0.4, 1.0})
                loaded.Points.Add(new YEnvelopePoint(x, 0.7, 0.0));
            {
                // The points are exchanged under the lock that the graph was given, so the
                // exchange cannot fall into the middle of a menu command.
                YLockGuard guard(lock, -1);
                *graph.envelope = loaded;
            }
            Click(Menu(foreground), "Clear");
        }});
    // None of the new points was listed, so all three stay, even one that got the address of the
    // listed point. The command still posts each event once.
    EXPECT_EQ(graph.envelope->GetCount(), 3);
    EXPECT_EQ(counter.changes, 1);
    EXPECT_EQ(counter.ownerChanges, 1);
}

TEST_F(YEnvelopeGraphMenuTest, InsertAddsAPointWhereTheMenuWasOpened)
{
    SetPoints({{0.0, 0.1}, {1.0, 0.3}});
    YArray<YEnvelopePoint*> list = List({0, 1});
    // The menu opens at pixel (25, 40). In the 100 pixel rectangle that is x = 0.25 and, since y
    // counts downwards, y = 1 - 0.4 = 0.6.
    Run(list, 1, {[](YControl* foreground) { Click(Menu(foreground), "Insert"); }}, 25, 40);
    ASSERT_EQ(graph.envelope->GetCount(), 3);
    // The tolerance is just over one pixel, which is 0.01 in value. The new point has index 1
    // because x stays ascending.
    EXPECT_NEAR(Point(1).x, 0.25, 0.011);
    EXPECT_NEAR(Point(1).y, 0.6, 0.011);
    // The OK button and a lost focus change nothing.
    Run(list, 1, {[](YControl* foreground) { Click(foreground, "okbutton"); }});
    // The event goes straight to the menu and must end it as well, since no other step follows.
    Run(list, 1, {[](YControl* foreground) {
            YSystemEvent lost;
            lost.type = YSystemEvent::Activation;
            lost.active = 0;
            foreground->OnEvent(&lost);
        }});
    EXPECT_EQ(graph.envelope->GetCount(), 3);
}

TEST_F(YEnvelopeGraphMenuTest, TheHandlersAreCatchBoundaries)
{
    SetPoints({{0.0, 0.1}, {0.5, 0.2}, {1.0, 0.3}});
    YArray<YEnvelopePoint*> list = List({0, 1, 2});
    YEnvelopeGraphMenu menu(editor, &graph, 10, 10, &list, 0);
    FailingLock failing;
    // Exchanged only after the menu is built, so that just the handlers meet the failing lock.
    graph.lock = &failing;
    reports.clear();
    YTesting::SetDebugReportHook(&RecordReport);
    // A lock that cannot be acquired: nothing changes, nothing is posted, nothing reported.
    menu.OnDistribute(nullptr);
    menu.OnRandomize(nullptr);
    EXPECT_EQ(Point(1).x, 0.5);
    EXPECT_EQ(Point(1).y, 0.2);
    EXPECT_TRUE(reports.empty());
    // A foreign exception is reported with the handler's context.
    failing.foreign = true;
    menu.OnClearCurvature(nullptr);
    menu.OnLockChange(nullptr);
    // The hook and the lock are put back before the first ASSERT, which may leave the test early
    // and would otherwise leave the graph with a pointer to a destroyed local.
    YTesting::SetDebugReportHook(nullptr);
    graph.lock = &lock;
    // Delivers anything the handlers may have posted; without it the counter would read 0 in
    // either case.
    Drain();
    EXPECT_EQ(counter.changes, 0);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0], "SYSTEM EXCEPTION! YEnvelopeGraphMenu::OnClearCurvature");
    EXPECT_EQ(reports[1], "SYSTEM EXCEPTION! YEnvelopeGraphMenu::OnLockChange");
}

TEST_F(YEnvelopeGraphMenuTest, ThePointTypeIconsAreDrawnInTheEditorsStateColour)
{
    SetPoints({{0.0, 0.1}, {1.0, 0.3}});
    YArray<YEnvelopePoint*> list = List({0});
    YEnvelopeGraphMenu menu(editor, &graph, 10, 10, &list, 0);
    YColor colour;
    editor->GetStateColor(colour, 1);
    for (int32_t k = 0; k < YEnvelopeGraphMenu::IconCount; ++k) {
        YBitmap& icon = menu.pointTypeIcons[k];
        ASSERT_EQ(icon.GetWidth(), 48) << k;
        // The margin of 3 stays transparent, except for a dot's rim.
        int32_t drawn = 0;
        for (int32_t y = 0; y < 48; ++y)
            for (int32_t x = 0; x < 48; ++x)
                drawn += icon.PixelAt(x, y).alpha != 0 ? 1 : 0;
        // Asks for more than a few stray pixels, so an icon that came out empty or as a single
        // small dot fails.
        EXPECT_GT(drawn, 40) << k;
        EXPECT_EQ(icon.PixelAt(0, 0).alpha, 0) << k;
        EXPECT_EQ(icon.PixelAt(47, 0).alpha, 0) << k;
    }
    // "Stairs" starts flat along the bottom from the pen at (3, 45) to (13.5, 45).
    EXPECT_NE(menu.pointTypeIcons[7].PixelAt(8, 45).alpha, 0);
    // This pixel is 15 rows above the flat run in the same column, so the first step must not have
    // risen yet.
    EXPECT_EQ(menu.pointTypeIcons[7].PixelAt(8, 30).alpha, 0);
}

TEST_F(YEnvelopeGraphMenuTest, AnAcceptedStepSequenceReplacesEveryPointByClampedStairs)
{
    SetPoints({{0.0, 0.1, YEnvelopePoint::FirstEnd}, {0.5, 0.2}, {1.0, 0.3, YEnvelopePoint::LastEnd}}, -1.0, 1.0);
    // Makes the x range 0.25..1, so that the steps must start at MinX and not at 0.
    graph.envelope->MinX = 0.25;
    graph.baseValue = 0.5;
    // Only one point is listed, yet the sequence replaces all three.
    YArray<YEnvelopePoint*> list = List({1});
    graph.SetFlag(YEnvelopeGraph::FlagDragging, true);
    int32_t firstCount = 0;
    float firstStep = 0.0f;
    double rangeLow = 0.0, rangeHigh = 0.0;
    Run(list, 0,
        {[](YControl* foreground) { Click(Menu(foreground), "StepSequencer"); },
         [&](YControl* foreground) {
             // First use: 8 steps of the base value; Cancel leaves the envelope and the menu.
             auto* steps = dynamic_cast<YStepSequencerEditor*>(foreground);
             ASSERT_NE(steps, nullptr);
             EXPECT_EQ(steps->GetName(), YString("EnvelopeStepSequencerEditor"));
             firstCount = *steps->count;
             firstStep = steps->values[7];
             rangeLow = steps->stepGraph.minimum;
             rangeHigh = steps->stepGraph.maximum;
             // Cancelling returns to the menu, which is why the next step can click
             // "StepSequencer" a second time.
             foreground->Close(2);
         },
         [](YControl* foreground) { Click(Menu(foreground), "StepSequencer"); },
         [](YControl* foreground) {
             auto* steps = dynamic_cast<YStepSequencerEditor*>(foreground);
             ASSERT_NE(steps, nullptr);
             *steps->count = 4;
             // -3 and 2 lie outside the range -1..1 and must come out as -1 and 1; the other two
             // pass unchanged.
             const float values[4] = {-3.0f, 0.25f, 2.0f, -0.5f};
             std::copy(values, values + 4, steps->values);
             // Accepting ends the menu too, so no step follows to close it.
             foreground->Close(1);
         }});
    EXPECT_EQ(firstCount, 8);
    EXPECT_EQ(firstStep, 0.5f);
    EXPECT_EQ(rangeLow, -1.0);
    EXPECT_EQ(rangeHigh, 1.0);
    ASSERT_EQ(graph.envelope->GetCount(), 4);
    // Each step is (1 - 0.25) / 4 = 0.1875 wide: 0.25, 0.4375, 0.625, 0.8125. The last stair
    // begins at 0.8125 and no point is placed at 1.
    const double want[4][2] = {{0.25, -1.0}, {0.4375, 0.25}, {0.625, 1.0}, {0.8125, -0.5}};
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Point(i).x, want[i][0]) << i;
        EXPECT_EQ(Point(i).y, want[i][1]) << i;
        EXPECT_EQ(Point(i).Type, 7) << i;
        // An exact comparison: the new first and last points do not take over the end flags of the
        // old ones.
        EXPECT_EQ(Point(i).Flags, YEnvelopePoint::LockSides | YEnvelopePoint::Proportional) << i;
        EXPECT_EQ(Point(i).SmoothingType, 0u) << i;
        EXPECT_EQ(Point(i).c, 0.0) << i;
    }
    EXPECT_FALSE(graph.GetFlag(YEnvelopeGraph::FlagDragging));
    // The cancelled round posts nothing, and the accepted one posts a single change for the whole
    // replacement.
    EXPECT_EQ(counter.changes, 1);
    EXPECT_EQ(counter.ownerChanges, 1);
}

TEST_F(YEnvelopeGraphMenuTest, ARightClickOpensOneMenuOnThePointOrOnAllPoints)
{
    SetPoints({{0.1, 0.2}, {0.5, 0.5}, {0.9, 0.2}});
    // Takes pixels relative to the editor and adds its place in the window, because the event
    // carries window coordinates.
    const auto rightUp = [&](int32_t px, int32_t py) {
        YSystemEvent event;
        event.type = YSystemEvent::RightUp;
        event.x = editor->windowX + px;
        event.y = editor->windowY + py;
        return graph.OnMouse(editor, &event);
    };
    std::vector<std::string> captions;
    std::vector<bool> inserts;
    const auto look = [&](YControl* foreground) {
        YEnvelopeGraphMenu* menu = Menu(foreground);
        ASSERT_NE(menu, nullptr);
        captions.push_back(menu->caption.ToStdString());
        inserts.push_back(Find(menu, "Insert") != nullptr);
        foreground->Close(2);
    };
    {
        YModalAnswer answer({look});
        // Pixel (50, 50) is exactly the point (0.5, 0.5). OnMouse returns only after the menu has
        // ended.
        EXPECT_EQ(rightUp(50, 50), 1);
        EXPECT_EQ(answer.StepsTaken(), 1u);
    }
    {
        YModalAnswer answer({look});
        // Pixel (50, 95) is the value (0.5, 0.05), 45 pixels below the nearest point, so the menu
        // is for the whole envelope and offers "Insert".
        EXPECT_EQ(rightUp(50, 95), 1);
        EXPECT_EQ(answer.StepsTaken(), 1u);
    }
    ASSERT_EQ(captions.size(), 2u);
    EXPECT_EQ(captions[0], "Point properties");
    EXPECT_FALSE(inserts[0]);
    EXPECT_EQ(captions[1], "Properties of all points");
    EXPECT_TRUE(inserts[1]);
    EXPECT_EQ(graph.envelope->GetCount(), 3);
}
