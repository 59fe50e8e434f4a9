// Another thread loads the graph's envelope while its menu is open: the menu's commands then
// work only on what is still there, which after a load is nothing of what was listed.
#include "YEnvelopeGraphMenuFixture.h"

#include "core/YXmlItem.h"

#include <atomic>
#include <thread>

namespace {

class YEnvelopeGraphMenuThreadsTest : public YEnvelopeGraphMenuFixture
{};

} // namespace

TEST_F(YEnvelopeGraphMenuThreadsTest, AfterAnotherThreadsLoadTheCommandsLeaveTheLoadedPointsAlone)
{
    SetPoints({{0.0, 0.1}, {0.2, 0.2}, {0.9, 0.3}, {1.0, 0.4}});
    YXmlItem saved(YString("envelope"));
    ASSERT_TRUE(graph.SavePreset(saved));
    // Taken before the load, so the list holds the addresses of points that the load replaces.
    YArray<YEnvelopePoint*> list = List({0, 1, 2, 3});
    Run(list, 0,
        {[&](YControl* foreground) {
             std::thread loader([&] { graph.LoadPreset(saved); });
             // Joined within the step, so the load is complete before the first command is
             // delivered.
             loader.join();
             YEnvelopeGraphMenu* menu = Menu(foreground);
             Click(menu, "Distribute");
             Click(menu, "Randomize");
             Toggle(menu, "Locked");
             Click(Find(menu, "Curvature"), "Clear");
         },
         [](YControl* foreground) { Click(foreground, "Clear"); }});
    ASSERT_EQ(graph.envelope->GetCount(), 4);
    // These are the saved values. They are unevenly spaced, so a "Distribute" that touched the
    // loaded points would show in x, and a "Randomize" in y.
    const double want[4][2] = {{0.0, 0.1}, {0.2, 0.2}, {0.9, 0.3}, {1.0, 0.4}};
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(Point(i).x, want[i][0]) << i;
        EXPECT_DOUBLE_EQ(Point(i).y, want[i][1]) << i;
        EXPECT_EQ(Point(i).Flags & YEnvelopePoint::Locked, 0) << i;
    }
    // The load and each of the five commands report a change.
    EXPECT_EQ(counter.changes, 6);
    EXPECT_EQ(counter.ownerChanges, 6);
}

TEST_F(YEnvelopeGraphMenuThreadsTest, LoadsRunningAlongTheCommandsNeverBreakTheEnvelope)
{
    SetPoints({{0.0, 0.1}, {0.2, 0.2}, {0.5, 0.6}, {0.9, 0.3}, {1.0, 0.4}});
    YXmlItem saved(YString("envelope"));
    ASSERT_TRUE(graph.SavePreset(saved));
    YArray<YEnvelopePoint*> list = List({0, 1, 2, 3, 4});
    // Atomic, because the loader thread and the test thread both use it without the graph's lock.
    std::atomic<bool> stop{false};
    std::atomic<int> loads{0};
    std::thread loader([&] {
        while (!stop.load()) {
            graph.LoadPreset(saved);
            loads.fetch_add(1);
            std::this_thread::yield();
        }
    });
    std::vector<YModalAnswer::Step> steps;
    const char* const commands[] = {"Distribute", "Randomize", "Locked", "FasterSmoothness", "Proportional"};
    // Runs each of the five commands eight times. The step copies round, since it is called only
    // after this loop has ended.
    for (int round = 0; round < 40; ++round)
        steps.push_back([&, round](YControl* foreground) {
            YEnvelopeGraphMenu* menu = Menu(foreground);
            const char* command = commands[round % 5];
            // The first two commands are buttons, the other three are check boxes.
            if (round % 5 < 2)
                Click(menu, command);
            else
                Toggle(menu, command);
        });
    // The one step that ends the menu.
    steps.push_back([](YControl* foreground) { Click(foreground, "Clear"); });
    Run(list, 0, std::move(steps));
    // Must come before the join, as the loader runs until it sees the flag.
    stop.store(true);
    loader.join();
    EXPECT_GT(loads.load(), 0);
    YLockGuard guard(lock, -1);
    const YEnvelope& e = *graph.envelope;
    // The number of points is left open: "Clear" may have emptied the envelope or a later load
    // refilled it. What must hold is that x never descends, and with fewer than two points the
    // loop checks nothing.
    for (int32_t i = 1; i < e.GetCount(); ++i)
        EXPECT_LE(e[i - 1].x, e[i].x) << i;
}
