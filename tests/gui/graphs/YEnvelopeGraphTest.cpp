// The envelope graph: hit tests and their tolerances, segment labels, grid snapping, point
// drags (fine, absolute, stopping at the range), curvature drags with equal ends, removal of
// points during a drag, painting and the change listeners.
#include "YEnvelopeGraphFixture.h"

#include "graphics/YBitmap.h"
#include "graphics/YDrawerToYBitmap.h"

#include <cmath>
#include <string>

namespace {

class YEnvelopeGraphTest : public YEnvelopeGraphFixture
{};

class CountingListener : public YModulationEditorListener
{
public:
    void OnModulationEditorEvent(int32_t event, int32_t) override
    {
        if (event == YModulationEditor::ChangeEvent)
            ++changes;
    }
    int32_t changes = 0;
};

constexpr uint8_t kShift = YSystemEvent::Shift;
constexpr uint8_t kCtrl = YSystemEvent::Control;

} // namespace

TEST_F(YEnvelopeGraphTest, PointHitsReachFivePixelsAndTheEarlierPointWins)
{
    SetPoints({{0.5, 0.5}, {0.9, 0.9}});
    const struct
    {
        int32_t x, y, want;
    } cases[] = {
        {55, 55, 0},  {45, 45, 0},  {55, 45, 0},                // exactly 5 pixels in both directions
        {56, 50, -1}, {50, 56, -1}, {44, 50, -1}, {50, 44, -1}, // 6 pixels
        {90, 10, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(graph.FindPointNear(editor, c.x, c.y), c.want) << c.x << "," << c.y;

    // Both within reach: the first in the list.
    SetPoints({{0.50, 0.5}, {0.53, 0.5}});
    EXPECT_EQ(graph.FindPointNear(editor, 53, 50), 0);
    EXPECT_EQ(graph.FindPointNear(editor, 56, 50), 1);

    // Nothing to hit in an empty envelope.
    SetPoints({});
    EXPECT_EQ(graph.FindPointNear(editor, 50, 50), -1);
    EXPECT_EQ(graph.FindSegmentOnCurve(editor, 50, 50), -1);
    bool left = false;
    EXPECT_EQ(graph.FindSmoothingHandle(editor, 50, 50, left), -1);
}

TEST_F(YEnvelopeGraphTest, SegmentLabelsByType)
{
    const struct
    {
        int32_t type;
        double cx, c;
        const char* want;
    } cases[] = {
        {1, 0, 0.35, "35%"},     {3, -0.5, 0.25, "-50% x 25%"}, {7, 0, 0.1, "1 stair"}, // 0.64 rounds to 1
        {9, 0, 0.5, "16 teeth"}, {11, 0, 1, "64 waves"},        {8, 0, 0.25, "4 pulses"}, {10, 0, -0.1, "1 triangle"},
        {5, 0, 0.5, ""},         {99, 0, 0.35, "35%"}, // outside the table: type 1
    };
    for (const auto& c : cases) {
        YEnvelopePoint p(0, 0, c.c);
        p.cx = c.cx;
        p.Type = c.type;
        EXPECT_EQ(YEnvelopeGraph::GetSegmentLabel(p).ToStdString(), c.want) << c.type;
    }
}

TEST_F(YEnvelopeGraphTest, SnappingGoesToTheNearestGridPositionAndTiesGoUp)
{
    // Without a grid the value stays.
    EXPECT_DOUBLE_EQ(editor->SnapToGridX(0.374), 0.374);
    for (double v : {0.25, 0.5, 0.75})
        editor->gridValuesX.Add(v);
    const struct
    {
        double f, want;
    } cases[] = {{0.375, 0.5}, {0.374, 0.25}, {0.1, 0.0}, {0.9, 1.0}, {-3.0, 0.0}, {7.0, 1.0}, {0.5, 0.5}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(editor->SnapToGridX(c.f), c.want) << c.f;
    // The ends are added once per paint.
    EXPECT_EQ(editor->gridValuesX.GetCount(), 5);

    // Through the graph: pixel 37 of a range 0..2 is 0.74, fraction 0.37, snapped to 0.25.
    SetPoints({{0.5, 0.5}}, 2.0);
    EXPECT_DOUBLE_EQ(graph.PixelToX(editor, 37, true), 0.5);
    EXPECT_DOUBLE_EQ(graph.PixelToX(editor, 37, false), 0.74);
}

TEST_F(YEnvelopeGraphTest, ShiftDragMovesATenThousandthOfTheRangePerPixelAndStopsAtTheEnds)
{
    // Range 0..2 by 0..4: 100 pixels with Shift move 0.02 in x and 0.04 in y.
    SetPoints({{0.2, 0.4}, {1.0, 2.0}}, 2.0, 4.0);
    ASSERT_EQ(Send(YSystemEvent::LeftDown, 50, 50), 1);
    ASSERT_TRUE(Dragging());
    EXPECT_EQ(graph.dragState, YEnvelopeGraph::DragPoint);
    Send(YSystemEvent::MouseMove, 150, 50, kShift);
    EXPECT_NEAR(Point(1).x, 1.02, 1e-12);
    EXPECT_DOUBLE_EQ(Point(1).y, 2.0);
    Send(YSystemEvent::MouseMove, 150, -50, kShift);
    EXPECT_NEAR(Point(1).y, 2.04, 1e-12);

    // Far beyond the end: exactly MaxX, and exactly MaxY.
    Send(YSystemEvent::MouseMove, 1000150, -1000050, kShift);
    EXPECT_EQ(Point(1).x, 2.0);
    EXPECT_EQ(Point(1).y, 4.0);
    // The drag label is the point's text.
    YRecordingDrawer recorder;
    graph.Paint(editor, &recorder);
    const double end[2] = {2.0, 4.0};
    EXPECT_EQ(editor->statusText.ToStdString(), editor->FormatPoint(end).ToStdString());
    Send(YSystemEvent::LeftUp, 0, 0);
    EXPECT_FALSE(Dragging());

    // An absolute drag far to the left and down stops exactly at MinX and MinY.
    ASSERT_EQ(Send(YSystemEvent::LeftDown, 10, 90), 1);
    ASSERT_EQ(graph.draggedIndex, 0);
    Send(YSystemEvent::MouseMove, -500, 300);
    EXPECT_EQ(Point(0).x, 0.0);
    EXPECT_EQ(Point(0).y, 0.0);
    EXPECT_EQ(Point(1).x, 2.0);
}

TEST_F(YEnvelopeGraphTest, FixedAndLockedPointsStartNoPointDrag)
{
    constexpr uint8_t both = YEnvelopePoint::FirstEnd | YEnvelopePoint::LastEnd;
    for (uint8_t flags : {both, YEnvelopePoint::Locked}) {
        SetPoints({{0.5, 0.5, 1, flags}, {0.9, 0.1}});
        ASSERT_EQ(Send(YSystemEvent::LeftDown, 50, 50), 1);
        EXPECT_NE(graph.dragState, YEnvelopeGraph::DragPoint) << int(flags);
        EXPECT_NE(graph.dragState, YEnvelopeGraph::DragSelection) << int(flags);
        Send(YSystemEvent::LeftUp, 50, 50);
    }
}

TEST_F(YEnvelopeGraphTest, CurvatureDragBetweenEqualEndsKeepsTheCurvatureFinite)
{
    // Type 3 handle at ((1 - cx) P.x + (1 + cx) Q.x) / 2, ((1 + c) Q.y + (1 - c) P.y) / 2.
    SetPoints({{0.2, 0.5, 3}, {0.8, 0.5, 3}});
    ASSERT_EQ(graph.FindCurvatureHandle(editor, 50, 50), 0);
    ASSERT_EQ(Send(YSystemEvent::LeftDown, 50, 50), 1);
    ASSERT_EQ(graph.dragState, YEnvelopeGraph::DragCurvature);
    // At the ends' own row: 0/0 leaves c as it was.
    Send(YSystemEvent::MouseMove, 65, 50);
    EXPECT_TRUE(std::isfinite(Point(0).c));
    EXPECT_DOUBLE_EQ(Point(0).c, 0.0);
    EXPECT_NEAR(Point(0).cx, 0.5, 1e-12);
    // Above or below: the clamp to -1..1.
    Send(YSystemEvent::MouseMove, 65, 30);
    EXPECT_DOUBLE_EQ(Point(0).c, 1.0);
    Send(YSystemEvent::MouseMove, 65, 70);
    EXPECT_DOUBLE_EQ(Point(0).c, -1.0);
    Send(YSystemEvent::LeftUp, 65, 70);
}

TEST_F(YEnvelopeGraphTest, DeleteDuringASegmentDragEndsItAndMovingOnChangesNothing)
{
    // A type 5 segment has no curvature handle; press on its curve away from both points.
    SetPoints({{0.1, 0.1, 5}, {0.9, 0.9, 5}});
    int32_t row = -1;
    for (int32_t y = 30; y <= 70 && row < 0; ++y)
        if (graph.FindSegmentOnCurve(editor, 50, y) == 0)
            row = y;
    ASSERT_GE(row, 0);
    ASSERT_EQ(Send(YSystemEvent::LeftDown, 50, row), 1);
    ASSERT_EQ(graph.dragState, YEnvelopeGraph::DragSegment);
    Send(YSystemEvent::MouseMove, 50, row - 5);
    const double ay = Point(0).y;
    EXPECT_GT(ay, 0.1);

    // Delete point B while the segment is held.
    Point(1).Flags |= YEnvelopePoint::Selected;
    EXPECT_EQ(Send(YSystemEvent::KeyUp, 0, 0, 0, 0x2E), 1);
    ASSERT_EQ(graph.envelope->GetCount(), 1);
    EXPECT_FALSE(Dragging());
    Send(YSystemEvent::MouseMove, 50, row - 20);
    Send(YSystemEvent::MouseMove, 50, row + 20, kCtrl);
    EXPECT_DOUBLE_EQ(Point(0).y, ay);
    Send(YSystemEvent::LeftUp, 50, row + 20);

    // The other removals end a drag too: a double-click delete and an erase stroke.
    SetPoints({{0.2, 0.2}, {0.5, 0.5}, {0.8, 0.8}});
    ASSERT_EQ(Send(YSystemEvent::LeftDown, 50, 50), 1);
    ASSERT_EQ(Send(YSystemEvent::LeftDoubleClick, 80, 20), 1);
    EXPECT_EQ(graph.envelope->GetCount(), 2);
    Send(YSystemEvent::MouseMove, 10, 90);
    EXPECT_DOUBLE_EQ(Point(1).x, 0.5);
    Send(YSystemEvent::LeftUp, 10, 90);
    ASSERT_EQ(Send(YSystemEvent::LeftDown, 50, 50), 1);
    ASSERT_TRUE(Dragging());
    ASSERT_EQ(Send(YSystemEvent::RightDown, 20, 80, kCtrl), 1);
    EXPECT_EQ(graph.envelope->GetCount(), 1);
    EXPECT_FALSE(Dragging());
}

TEST_F(YEnvelopeGraphTest, DoubleClickInsertsAPointOfItsLeftNeighboursTypeAndDragsIt)
{
    SetPoints({{0.2, 0.2, 7}, {0.8, 0.8, 3}});
    ASSERT_EQ(Send(YSystemEvent::LeftDoubleClick, 50, 10), 1);
    ASSERT_EQ(graph.envelope->GetCount(), 3);
    EXPECT_DOUBLE_EQ(Point(1).x, 0.5);
    EXPECT_DOUBLE_EQ(Point(1).y, 0.9);
    EXPECT_EQ(Point(1).Type, 7);
    EXPECT_TRUE(Dragging());
    Send(YSystemEvent::MouseMove, 60, 30);
    EXPECT_DOUBLE_EQ(Point(1).x, 0.6);
    EXPECT_DOUBLE_EQ(Point(1).y, 0.7);
    Send(YSystemEvent::LeftUp, 60, 30);
    EXPECT_FALSE(Dragging());
}

TEST_F(YEnvelopeGraphTest, TheOwnerChangeRunsTheChangeListenersOnTheGuiThread)
{
    CountingListener listener;
    graph.AddListener(YModulationEditor::ChangeEvent, &listener);
    graph.AddListener(YModulationEditor::StepEvent, &listener);
    SetPoints({{0.2, 0.2}, {0.8, 0.8}});
    Send(YSystemEvent::LeftDoubleClick, 50, 95);
    EXPECT_EQ(listener.changes, 0); // posted, not fired
    Drain();
    EXPECT_EQ(listener.changes, 1);
    // Ctrl+A changes no data: no event.
    Send(YSystemEvent::KeyUp, 0, 0, kCtrl, 0x41);
    Drain();
    EXPECT_EQ(listener.changes, 1);
    EXPECT_EQ(graph.envelope->CountSelected(), 3);
    graph.RemoveListener(YModulationEditor::ChangeEvent, &listener);
    graph.NotifyChanged();
    Drain();
    EXPECT_EQ(listener.changes, 1);
}

TEST_F(YEnvelopeGraphTest, PaintDrawsSelectedLockedAndPlainPointsInTheirColours)
{
    SetPoints({{0.1, 0.5}, {0.5, 0.5, 1, YEnvelopePoint::Locked}, {0.9, 0.5, 1, YEnvelopePoint::Selected}});
    graph.SetFlag(YEnvelopeGraph::FlagFill, false);
    graph.color = YColor::FromValue(0xFF0000FFu);
    YBitmap bitmap(150, 150, false);
    bitmap.SetRectangle({0, 0, 149, 149}, 0xFF000000u);
    YDrawerToYBitmap drawer(&bitmap);
    graph.Paint(editor, &drawer);
    // Opaque blends land within one step of the colour.
    const YColor lockedPixel = bitmap.PixelAt(50, 50);
    EXPECT_GE(lockedPixel.red, 254); // locked: red
    EXPECT_EQ(lockedPixel.green | lockedPixel.blue, 0);
    const YColor selectedPixel = bitmap.PixelAt(90, 50);
    EXPECT_GE(selectedPixel.green, 254); // selected: green
    EXPECT_EQ(selectedPixel.red | selectedPixel.blue, 0);
    // A plain point in the curve colour blended over black: never black, never green or red.
    const uint32_t plain = bitmap.PixelAt(10, 50).GetValue();
    EXPECT_NE(plain, 0xFF000000u);
    EXPECT_EQ(plain & 0x00FFFF00u, 0u);
    // Nothing above the curve.
    EXPECT_EQ(bitmap.PixelAt(30, 20).GetValue(), 0xFF000000u);
}

TEST_F(YEnvelopeGraphTest, ABadRangeOrTypeNeverMakesNonFinitePixels)
{
    SetPoints({{0.2, 0.2, 42}, {0.8, 0.8, -3}});
    YEnvelope& e = *graph.envelope;
    const double bad[][4] = {{1, 1, 0, 1},        {0, 1, 2, 2}, {NAN, 1, 0, 1},
                             {0, INFINITY, 0, 1}, {1, 0, 1, 0}, {0, 1e-320, 0.5, 1e308}};
    for (const auto& r : bad) {
        e.MinX = r[0];
        e.MaxX = r[1];
        e.MinY = r[2];
        e.MaxY = r[3];
        graph.UpdateTransform(editor);
        EXPECT_TRUE(std::isfinite(graph.inverseRangeWidth));
        EXPECT_TRUE(std::isfinite(graph.inverseRangeHeight));
        EXPECT_TRUE(std::isfinite(graph.transformX.scale));
        EXPECT_TRUE(std::isfinite(graph.transformY.scale));
        YBitmap bitmap(150, 150, false);
        YDrawerToYBitmap drawer(&bitmap);
        graph.Paint(editor, &drawer);
        Send(YSystemEvent::LeftDown, 50, 50);
        Send(YSystemEvent::MouseMove, 60, 40);
        Send(YSystemEvent::LeftUp, 60, 40);
        bool left = false;
        graph.FindSmoothingHandle(editor, 50, 50, left);
        graph.FindSegmentOnCurve(editor, 50, 50);
        YCursor* cursor = nullptr;
        graph.GetCursor(editor, 50, 50, cursor);
    }
}
