#pragma once
// The graph that shows one envelope in a graph editor and edits its points with the mouse:
// painting from a copy taken under the envelope's lock, hit tests with pixel tolerances, the
// cursor, grid snapping, the drag label, and the drags, strokes, insertion and deletion of
// points. The envelope may be shared with other threads through `lock`; every read or write
// of it here holds that lock.
#include "core/YList.h"
#include "dsp/YEnvelope.h"
#include "dsp/YEnvelopeComputer.h"
#include "dsp/YModulationEditor.h"
#include "gui/core/events/YEvent.h"
#include "gui/graphs/YGraph.h"
#include "system/YSync.h"

#include <memory>
#include <vector>

class YAxisRendererIntegers;
class YControl;

// The envelope graph's own transform records, in place of the fixed 0..1 ranges.
class YEnvelopeGraphBase : public YGraph
{
public:
    YGraphTransform transformX;
    YGraphTransform transformY;
};

class YEnvelopeGraph : public YEnvelopeGraphBase, public YEnvelopePresetBase, public YModulationEnvelopeGraph
{
public:
    // Flag bits beyond the common ones.
    static constexpr int FlagDragging = 4;
    static constexpr int FlagFill = 5;
    static constexpr int FlagChangePending = 7;
    static constexpr int FlagPostAtOnce = 10;
    static constexpr int FlagOwnsEnvelope = 11;

    // What a drag does.
    enum DragState : int32_t
    {
        DragRubberBand,
        DragPoint,
        DragSelection,
        DragCurvature,
        DragSegment,
        DragSmoothLeft,
        DragSmoothRight
    };

    using PointText = YString (*)(YEnvelopeGraph* graph, const YEnvelopePoint& point);

    YEnvelopeGraph();
    ~YEnvelopeGraph() override;
    YEnvelopeGraph(const YEnvelopeGraph&) = delete;
    YEnvelopeGraph& operator=(const YEnvelopeGraph&) = delete;

    void CreateOwnEnvelope();
    void SetEnvelope(YEnvelope* newEnvelope, bool owned);

    // YGraph.
    void GetRanges(double& minX, double& maxX, double& minY, double& maxY) override;
    void Paint(YGraphEditor* editor, YDrawer* drawer) override;
    int32_t OnMouse(YGraphEditor* editor, YSystemEvent* event) override;
    int32_t GetCursor(YGraphEditor* editor, int32_t x, int32_t y, YCursor*& custom) override;
    void AddHelp(YXmlItem* item) override;
    void UpdateTransform(YGraphEditor* editor) override;
    bool Store(YXmlItem* item) override;
    void Load(YXmlItem* item) override;

    // YEnvelopePresetBase and YModulationEnvelopeGraph.
    YEnvelope* GetEnvelope() override { return envelope; }
    YSynchronizer* GetLock() override { return lock; }
    void OnEnvelopeLoaded() override { NotifyChanged(); }
    // Posts both change events with the graph as sender.
    void NotifyChanged();
    void AddListener(Event event, YModulationEditorListener* listener) override;
    void RemoveListener(Event event, YModulationEditorListener* listener) override;
    // The envelope changed from outside: the change events are posted (so that the listeners
    // run on the GUI thread) and the editor repaints; any thread may call it.
    void FireChange() override;
    void RepaintAll() override;

    // The editor's axes from "OverrideUnitsX" and "OverrideUnitsY".
    void UpdateGridAxes(YGraphEditor* editor);
    // The grid units popup of one axis ("Disable", 3 to 16, the current one checked), shown
    // modally with the owner; a choice sets the units (below 3: none), the grid axes and a
    // repaint. The envelope menu's grid buttons open it.
    void ChooseGridUnits(YGraphEditor* editor, YControl* owner, bool yAxis);

    // Pixels (control coordinates) to values, optionally snapped to the editor's grid.
    double PixelToX(YGraphEditor* editor, int32_t px, bool snap);
    double PixelToY(YGraphEditor* editor, int32_t py, bool snap);

    // Hit tests in control coordinates; each takes the lock.
    int32_t FindPointNear(YGraphEditor* editor, int32_t x, int32_t y);
    int32_t FindCurvatureHandle(YGraphEditor* editor, int32_t x, int32_t y);
    int32_t FindSegmentOnCurve(YGraphEditor* editor, int32_t x, int32_t y);
    int32_t FindSmoothingHandle(YGraphEditor* editor, int32_t x, int32_t y, bool& left);
    // The curvature handle of segment i in values; false when there is no such segment.
    bool GetCurvatureHandle(int32_t i, double& x, double& y);
    bool ComputeCurvatureHandle(const YEnvelope& source, int32_t i, double& x, double& y);

    // The selected points, or all when none is selected.
    void GetSelectedOrAllPoints(YArray<YEnvelopePoint*>& list);
    void MarkChanged(bool pending);
    static YString GetSegmentLabel(const YEnvelopePoint& point);

    // Editing (control coordinates).
    void InsertPoint(YGraphEditor* editor, int32_t x, int32_t y, int32_t direction);
    bool DeletePointAt(YGraphEditor* editor, int32_t x, int32_t y);
    void DrawStroke(YGraphEditor* editor, int32_t x, int32_t y, int32_t previousX);
    void EraseStroke(YGraphEditor* editor, int32_t x, int32_t y, int32_t previousX);
    // Ends a running drag; every removal of points calls it.
    void CancelDrag();

    // The envelope menu on the listed points (flag 0: opened on a point), run once and
    // destroyed when it ends.
    virtual void ShowContextMenu(YGraphEditor* editor, int32_t x, int32_t y, YArray<YEnvelopePoint*>& points,
                                 int32_t flag);

    // The type the graph draws and edits with: out of the table, type 1.
    static int32_t TypeOf(const YEnvelopePoint& point);

    YEnvelope* envelope = nullptr;
    double inverseRangeWidth = 1.0;
    double inverseRangeHeight = 1.0;
    // MinX, MaxX, MinY, MaxY as of the last transform, repaired as Validate would.
    double range[4] = {0.0, 1.0, 0.0, 1.0};
    int32_t dragState = DragRubberBand;
    int32_t draggedIndex = -1;
    // Held across events only to be found again by identity under the lock, never followed.
    YEnvelopePoint* segmentA = nullptr;
    YEnvelopePoint* segmentB = nullptr;
    YEnvelopePoint* draggedPoint = nullptr;
    // The envelope's generation when the drag began: a load since then ends it.
    uint32_t dragGeneration = 0;
    int32_t lastMouseX = 0;
    int32_t lastMouseY = 0;
    double rubberBand[4] = {0.0, 0.0, 0.0, 0.0};
    int32_t minPoints = 0;
    int32_t maxPoints = 2147483647;
    PointText pointTextCallback = nullptr;
    // Not owned; none: no locking.
    YSynchronizer* lock = nullptr;
    YEnvelopeComputer computer;
    double baseValue = 0.0;
    int32_t stepCount = -1;
    float steps[32] = {};
    YLock ownLock;
    std::unique_ptr<YAxisRendererIntegers> gridAxisX;
    std::unique_ptr<YAxisRendererIntegers> gridAxisY;
    YEvent<YOnNotifyParams> OnChange;
    YEvent<YOnNotifyParams> OnOwnerChange;
    // Kind 2: deleted with the graph.
    int32_t attachedKind = 0;
    YObject* attached = nullptr;

private:
    friend class YEnvelopeGraphMenu;

    // Runs the change listeners when the second change event arrives.
    class ListenerRelay : public YEventTarget
    {
    public:
        explicit ListenerRelay(YEnvelopeGraph* owner) : graph(owner) {}
        void OnOwnerChanged(YOnNotifyParams*);
        YEnvelopeGraph* graph;
    };

    // The envelope's range, repaired on a copy; the lock is held.
    void CurrentRange(double out[4]) const;
    // The computer from a sanitised copy of the envelope, kept in paintCopy_.
    void RebuildComputer();
    // Rebuilds the computer when the graph changed the envelope since; the lock is held.
    void EnsureComputer();
    double ValueAt(double x);
    // The index of the point by identity, or -1; the lock is held.
    int32_t IndexOf(const YEnvelopePoint* point) const;
    // The dragged point found again, or null (and the drag ended); the lock is held.
    YEnvelopePoint* ResolveDragged();
    void BeginDrag(int32_t state, int32_t index);
    void RemoveAt(int32_t index);
    void Repaint(YGraphEditor* editor);
    void OnMove(YGraphEditor* editor, YSystemEvent* event, int32_t x, int32_t y);
    void MovePoints(YGraphEditor* editor, YEnvelopePoint* p, int32_t x, int32_t y, bool fine);
    void OnRightUp(YGraphEditor* editor, YSystemEvent* event, int32_t x, int32_t y);
    int32_t OnDoubleClick(YGraphEditor* editor, int32_t x, int32_t y);
    int32_t OnWheel(YGraphEditor* editor, YSystemEvent* event, int32_t x, int32_t y);
    int32_t OnKeyUp(YGraphEditor* editor, YSystemEvent* event);
    void PaintLabel(YGraphEditor* editor, YDrawer* drawer);
    double PixelX(double x) const { return transformX.ToPixel(x); }
    double PixelY(double y) const { return transformY.ToPixel(y); }

    YEnvelope paintCopy_;
    // One rendered value per column of the last paint.
    std::vector<double> values_;
    bool computerStale_ = true;
    // The units the grid axes were made for.
    int32_t gridUnits_[2] = {0, 0};
    YGraphEditor* editor_ = nullptr;
    YArray<YModulationEditorListener*> listeners_;
    ListenerRelay relay_{this};
};
