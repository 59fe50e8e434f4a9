// Another thread loads the graph's envelope under its lock while a drag is held: the drag
// ends, and moving on leaves the loaded points alone, even when the load brings points equal
// to the ones that were dragged.
#include "YEnvelopeGraphFixture.h"

#include <thread>

namespace {

class YEnvelopeGraphThreadsTest : public YEnvelopeGraphFixture
{};

} // namespace

TEST_F(YEnvelopeGraphThreadsTest, ALoadByAnotherThreadEndsTheDrag)
{
    // A point drag (on 0.5, 0.5) and a segment drag (on the curve between the two points).
    const struct
    {
        int32_t x, y;
        int32_t state;
    } drags[] = {{50, 50, YEnvelopeGraph::DragPoint}, {30, 70, YEnvelopeGraph::DragSegment}};
    for (const auto& drag : drags) {
        SetPoints({{0.1, 0.1, 5}, {0.5, 0.5, 5}, {0.9, 0.1, 5}});
        YXmlItem saved(YString("envelope"));
        ASSERT_TRUE(graph.SavePreset(saved));
        int32_t row = drag.y;
        for (int32_t y = drag.y - 10; y <= drag.y + 10 && drag.state == YEnvelopeGraph::DragSegment; ++y)
            if (graph.FindSegmentOnCurve(editor, drag.x, y) == 0) {
                row = y;
                break;
            }
        ASSERT_EQ(Send(YSystemEvent::LeftDown, drag.x, row), 1);
        ASSERT_EQ(graph.dragState, drag.state);
        ASSERT_TRUE(Dragging());

        std::thread loader([&] { graph.LoadPreset(saved); });
        loader.join();
        Send(YSystemEvent::MouseMove, drag.x + 10, row - 30);
        EXPECT_FALSE(Dragging()) << drag.state;
        ASSERT_EQ(graph.envelope->GetCount(), 3);
        const double want[3][2] = {{0.1, 0.1}, {0.5, 0.5}, {0.9, 0.1}};
        for (int32_t i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(Point(i).x, want[i][0]) << drag.state << " " << i;
            EXPECT_DOUBLE_EQ(Point(i).y, want[i][1]) << drag.state << " " << i;
        }
        Send(YSystemEvent::LeftUp, drag.x + 10, row - 30);
        Drain();
    }
}
