/*
 * Paints an envelope inside a graph editor and lets mouse and keyboard edit it in place.
 * UpdateTransform has to run first, because painting, hit tests and drags convert between pixels
 * and values through the range and transforms it stores. OnMouse finds what lies under a left
 * press and notes it in dragState, OnMove then changes the points, and the release reports a
 * change that was held back. Painting and curve hit tests use a repaired copy made by
 * RebuildComputer, so an edit has to set computerStale_ for them to follow it. Methods holding the
 * envelope's lock call others that take it again, so it must allow nested locking by one thread.
 */
#include "gui/graphs/YEnvelopeGraph.h"

#include "core/FormatPercent.h"
#include "core/YFormatter.h"
#include "core/YStoreContext.h"
#include "core/YTranslate.h"
#include "core/YXmlItem.h"
#include "graphics/YDrawer.h"
#include "gui/controls/YAxisRenderer.h"
#include "gui/core/control/YContentDrawing.h"
#include "gui/core/events/YSystemEvent.h"
#include "gui/graphs/YEnvelopeGraphMenu.h"
#include "gui/graphs/YGraphEditor.h"
#include "gui/lists/YMenu.h"

#include <algorithm>
#include <cmath>

namespace {

// In this code the FirstEnd bit means that a point's x may not be changed and the LastEnd bit that
// its y may not.
constexpr uint8_t kFixedX = YEnvelopePoint::FirstEnd;
constexpr uint8_t kFixedY = YEnvelopePoint::LastEnd;
constexpr uint8_t kFixed = kFixedX | kFixedY;
// Slack for rubber band comparisons. Added to a coordinate of ordinary size it is lost in
// rounding, so there the comparison is exact, with the edges included.
constexpr double kEqual = 1e-50;
// Share of the whole range that one pixel of mouse movement stands for in fine dragging: 100
// pixels move a point by 1 percent of the range.
constexpr double kFine = 0.0001;
constexpr int32_t kKeyDelete = 0x2E;
constexpr int32_t kKeyA = 0x41;
// Standard cursors.
constexpr int32_t kCursorArrow = 0;
constexpr int32_t kCursorLink = 4;
constexpr int32_t kCursorPen = 6;
constexpr int32_t kCursorMove = 9;
constexpr int32_t kCursorUpDown = 11;
constexpr int32_t kCursorLeftRight = 12;
// Pixel coordinates far outside any bitmap, yet safe to add small offsets to.
constexpr double kPixelLimit = 1e8;

// True when at least one of the given bits is set. A mask of several bits therefore asks for any
// of them, not for all.
bool Has(const YEnvelopePoint& p, uint8_t bits)
{
    return (p.Flags & bits) != 0;
}

bool IsLocked(const YEnvelopePoint& p)
{
    return Has(p, YEnvelopePoint::Locked);
}

bool IsSelected(const YEnvelopePoint& p)
{
    return Has(p, YEnvelopePoint::Selected);
}

// A point fixed on one axis still counts as movable, because it can slide along the other. Only
// both fixed bits together, or the lock, stop it.
bool IsMovable(const YEnvelopePoint& p)
{
    return (p.Flags & kFixed) != kFixed && !IsLocked(p);
}

// Stricter than IsMovable: a single fixed bit is enough to keep a point from being removed.
bool IsRemovable(const YEnvelopePoint& p)
{
    return !Has(p, kFixed | YEnvelopePoint::Locked);
}

double ClampPixel(double v)
{
    // Only a NaN differs from itself. std::clamp would hand it back, and casting it to an integer
    // is undefined.
    if (!(v == v))
        return 0.0;
    return std::clamp(v, -kPixelLimit, kPixelLimit);
}

// Cuts towards zero, so 2.9 gives 2 and -2.9 gives -2. The hit tests and the curvature circles
// share this rounding, while points are painted with RoundHalfUp.
int32_t Truncate(double v)
{
    return static_cast<int32_t>(ClampPixel(v));
}

// Halves go up.
int32_t RoundHalfUp(double v)
{
    return static_cast<int32_t>(std::floor(ClampPixel(v) + 0.5));
}

// For numbers shown as text. The clamp keeps the result within int32_t, and halves go up here as
// well: -2.5 gives -2.
int32_t RoundNumber(double v)
{
    return static_cast<int32_t>(std::floor(std::clamp(v, -1e9, 1e9) + 0.5));
}

// A NaN gives lo.
double Clamp(double v, double lo, double hi)
{
    if (v > hi)
        return hi;
    // A NaN fails this comparison as well as the one above, which is how it ends at lo. The drag
    // code relies on this when it divides zero by zero.
    return v >= lo ? v : lo;
}

// Looks the type up through TypeOf, so an unknown stored type is treated as type 1 instead of
// giving a null entry to dereference.
uint32_t TypeBits(const YEnvelopePoint& p)
{
    return YPointTypeInfo::Get(YEnvelopeGraph::TypeOf(p))->Bits;
}

// True when the segment starting at this point uses c, cx or both. Other segments get no curvature
// circle and cannot be hit by one.
bool HasCurvature(const YEnvelopePoint& p)
{
    return (TypeBits(p) & (YPointTypeInfo::UsesC | YPointTypeInfo::UsesCX)) != 0;
}

YColor WithAlpha(YColor c, int32_t alpha)
{
    c.alpha = static_cast<uint8_t>(alpha);
    return c;
}

// Finite both ways, so that pixels and values map onto each other.
bool IsUsable(const YGraphTransform& t)
{
    return std::isfinite(t.offset) && std::isfinite(t.scale) && std::isfinite(t.inverseScale) &&
           std::isfinite(t.origin) && t.scale != 0.0 && t.inverseScale != 0.0;
}

// A callback set on the graph takes precedence over the editor's own number format.
YString PointLabel(YEnvelopeGraph* graph, YGraphEditor* editor, const YEnvelopePoint& p)
{
    if (graph->pointTextCallback != nullptr)
        return graph->pointTextCallback(graph, p);
    const double point[2] = {p.x, p.y};
    return editor->FormatPoint(point);
}

} // namespace

void YEnvelopeGraph::ListenerRelay::OnOwnerChanged(YOnNotifyParams*)
{
    // A listener may remove itself while it runs.
    YArray<YModulationEditorListener*> now = graph->listeners_;
    // The loop runs over the copy, so a listener that another one removes meanwhile is still
    // called in this round.
    for (YModulationEditorListener* listener : now)
        listener->OnModulationEditorEvent(YModulationEditor::ChangeEvent, 0);
}

YEnvelopeGraph::YEnvelopeGraph()
{
    SetFlag(FlagDragging, false);
    // With FlagPostAtOnce set from the start, a new graph reports edits as they happen. Clearing
    // it holds the changes of a drag or stroke back until the button is released.
    for (int bit : {FlagFill, 6, 8, 9, FlagPostAtOnce})
        SetFlag(bit, true);
    gridAxisX = std::make_unique<YAxisRendererIntegers>(0, 10, 1);
    gridAxisY = std::make_unique<YAxisRendererIntegers>(0, 10, 1);
    CreateOwnEnvelope();
    // Needs the envelope created just above, because it copies from the envelope pointer without a
    // null check.
    RebuildComputer();
    // Connects the relay, so that the listeners in listeners_ are called whenever OnOwnerChange is
    // delivered.
    OnOwnerChange.Connect<&ListenerRelay::OnOwnerChanged>(&relay_);
}

YEnvelopeGraph::~YEnvelopeGraph()
{
    // An envelope handed in with owned set to false stays with the caller and is not deleted.
    if (GetFlag(FlagOwnsEnvelope))
        delete envelope;
    // Only kind 2 makes the attached object this graph's to delete. With other kinds it is left
    // alone.
    if (attachedKind == 2)
        delete attached;
}

void YEnvelopeGraph::CreateOwnEnvelope()
{
    SetEnvelope(new YEnvelope, true);
}

// Swaps the edited envelope and takes over or gives up ownership. With owned set to true, the
// graph deletes the envelope at the next swap or in its destructor.
void YEnvelopeGraph::SetEnvelope(YEnvelope* newEnvelope, bool owned)
{
    // Passing the current envelope again must not delete it. That way a call can change who owns
    // it without replacing it.
    if (GetFlag(FlagOwnsEnvelope) && newEnvelope != envelope)
        delete envelope;
    envelope = newEnvelope;
    SetFlag(FlagOwnsEnvelope, owned);
    // The drag keeps pointers to points of the old envelope, which may just have been deleted.
    CancelDrag();
    computerStale_ = true;
}

// Gives the stored type when it is known and 1 otherwise. The point itself is not changed, so an
// unknown type stays in the envelope.
int32_t YEnvelopeGraph::TypeOf(const YEnvelopePoint& point)
{
    return YPointTypeInfo::Get(point.Type) != nullptr ? point.Type : 1;
}

// Without an envelope both axes report 0 to 1, so callers get a range of nonzero width.
void YEnvelopeGraph::GetRanges(double& minX, double& maxX, double& minY, double& maxY)
{
    YLockGuard guard(lock, -1);
    double r[4] = {0.0, 1.0, 0.0, 1.0};
    if (envelope != nullptr)
        CurrentRange(r);
    minX = r[0];
    maxX = r[1];
    minY = r[2];
    maxY = r[3];
}

// Writes min x, max x, min y and max y, in that order. The repair works on these copies, so the
// limits stored in the envelope stay as they were. The envelope must not be null, and callers hold
// the lock.
void YEnvelopeGraph::CurrentRange(double out[4]) const
{
    out[0] = envelope->MinX;
    out[1] = envelope->MaxX;
    out[2] = envelope->MinY;
    out[3] = envelope->MaxY;
    YEnvelope::RepairRange(out[0], out[1]);
    YEnvelope::RepairRange(out[2], out[3]);
}

// Stores the envelope's range and maps its visible part onto the editor's graph rectangle.
// visibleRange holds fractions of the range: with x from 0 to 10 and fractions 0.25 and 0.75, x0
// is 2.5 and vw is 5, so a graph 200 pixels wide gets a scale of 40 pixels per unit.
void YEnvelopeGraph::UpdateTransform(YGraphEditor* editor)
{
    // Remembered for RepaintAll, which is called without an editor.
    editor_ = editor;
    computerStale_ = true;
    {
        YLockGuard guard(lock, -1);
        if (envelope != nullptr)
            CurrentRange(range);
    }
    const YRectangle& g = editor->graphRect;
    const double* v = editor->visibleRange;
    const double w = range[1] - range[0];
    const double h = range[3] - range[2];
    // A range too narrow for its inverse (a denormal width) snaps nothing rather than overflow.
    inverseRangeWidth = std::isfinite(1.0 / w) ? 1.0 / w : 0.0;
    inverseRangeHeight = std::isfinite(1.0 / h) ? 1.0 / h : 0.0;
    // Nothing to map onto, or a view too narrow for finite pixel scales: the transform stays
    // as it was.
    const double x0 = range[0] + w * v[0];
    // Taken as the difference of the two mapped ends. When these fall onto the same double the
    // result is 0 and the test below rejects the view.
    const double vw = range[0] + w * v[1] - x0;
    const double y0 = range[2] + h * v[2];
    const double vh = range[2] + h * v[3] - y0;
    if (g.right > g.left && g.bottom > g.top && vw > 0.0 && vh > 0.0) {
        const YGraphTransform tx{-x0, (g.right - g.left) / vw, vw / (g.right - g.left), double(g.left)};
        // The scale is negative because pixel rows grow downwards: the lowest visible value sits
        // on the bottom row. With top 10, bottom 110 and vh 1, the scale is -100 and its inverse
        // -0.01.
        const YGraphTransform ty{-y0, (g.top - g.bottom) / vh, -(vh / (g.bottom - g.top)), double(g.bottom)};
        // Both transforms are replaced or neither, so x and y keep belonging to the same view.
        if (IsUsable(tx) && IsUsable(ty)) {
            transformX = tx;
            transformY = ty;
        }
    }
    UpdateGridAxes(editor);
}

// Gives the editor grid axes numbered 1 to the envelope's unit counts, or none for an axis whose
// count lies outside 3 to 100.
void YEnvelopeGraph::UpdateGridAxes(YGraphEditor* editor)
{
    int32_t units[2] = {0, 0};
    {
        YLockGuard guard(lock, -1);
        if (envelope != nullptr) {
            units[0] = envelope->OverrideUnitsX;
            units[1] = envelope->OverrideUnitsY;
        }
    }
    // An editor without a lock takes this graph's own, so that the exchange of axes below has one
    // to hold.
    if (editor->graphLock == nullptr)
        editor->graphLock = &ownLock;
    YLockGuard guard(editor->graphLock, -1);
    // The editor gets plain pointers while this graph keeps ownership. That is why the editor's
    // pointer is cleared before the old renderer is replaced and destroyed.
    std::unique_ptr<YAxisRendererIntegers>* axes[2] = {&gridAxisX, &gridAxisY};
    YAxisRenderer** targets[2] = {&editor->axisX, &editor->axisY};
    for (int k = 0; k < 2; ++k) {
        if (units[k] >= 3 && units[k] <= 100) {
            // Every repaint arranges the editor again: the labels are made only when they change.
            if (gridUnits_[k] != units[k]) {
                *targets[k] = nullptr;
                *axes[k] = std::make_unique<YAxisRendererIntegers>(1, units[k], 1);
                gridUnits_[k] = units[k];
            }
            *targets[k] = axes[k]->get();
        } else {
            *targets[k] = nullptr;
        }
    }
}

// Lets the user pick the unit count of one axis from a modal menu. The lock is held only to read
// the current value and to write the new one, not while the menu is open. The menu ends at 16, so
// a stored count such as 32 shows no check mark.
void YEnvelopeGraph::ChooseGridUnits(YGraphEditor* editor, YControl* owner, bool yAxis)
{
    constexpr int32_t iconChecked = 48;
    constexpr int32_t iconUnchecked = 47;
    int32_t current = 0;
    {
        YLockGuard guard(lock, -1);
        current = yAxis ? envelope->OverrideUnitsY : envelope->OverrideUnitsX;
    }
    std::unique_ptr<YMenu> menu = std::make_unique<YMenu>(nullptr, YString::BorrowStatic("GridUnits"));
    menu->AddItem(
        new YMenuItem(YTranslate(YString::BorrowStatic("Disable")), current == 0 ? iconChecked : iconUnchecked, 0));
    for (int32_t units = 3; units <= 16; ++units)
        menu->AddItem(new YMenuItem(YString::FromInt(units), current == units ? iconChecked : iconUnchecked, units));
    // Leaves the envelope untouched unless the menu closed with result 1 and a chosen value.
    if (menu->ShowModal(owner) != 1 || menu->chosenValue < 0)
        return;
    // The item for switching off carries 0. Other values below 3 would draw no grid either and are
    // stored as 0 too.
    const int32_t chosen = menu->chosenValue < 3 ? 0 : menu->chosenValue;
    {
        YLockGuard guard(lock, -1);
        (yAxis ? envelope->OverrideUnitsY : envelope->OverrideUnitsX) = chosen;
    }
    UpdateGridAxes(editor);
    editor->InvalidateControl();
}

// Turns a window column into a value. Snapping works on the fraction of the whole range, not of
// the visible part: in a range from 0 to 4 the value 1.1 is the fraction 0.275, and if the editor
// snaps that to 0.25 the result is 1.
double YEnvelopeGraph::PixelToX(YGraphEditor* editor, int32_t px, bool snap)
{
    const double v = transformX.ToValue(px);
    if (!snap)
        return v;
    const double f = (v - range[0]) * inverseRangeWidth;
    return range[0] + editor->SnapToGridX(f) * (range[1] - range[0]);
}

// The same for rows. The negative scale of transformY makes higher rows on screen give larger
// values.
double YEnvelopeGraph::PixelToY(YGraphEditor* editor, int32_t py, bool snap)
{
    const double v = transformY.ToValue(py);
    if (!snap)
        return v;
    const double f = (v - range[2]) * inverseRangeHeight;
    return range[2] + editor->SnapToGridY(f) * (range[3] - range[2]);
}

// Copies the envelope, repairs the copy and feeds it to the computer. Unknown types are replaced
// in the copy alone, so the caller's envelope keeps what it stored. The envelope must not be null.
void YEnvelopeGraph::RebuildComputer()
{
    paintCopy_ = *envelope;
    for (YEnvelopePoint* p : paintCopy_.Points) {
        p->Type = TypeOf(*p);
        if (YSmoothingTypeInfo::Get(p->SmoothingType) == nullptr)
            p->SmoothingType = 0;
    }
    paintCopy_.Validate();
    computer.Compute(paintCopy_);
    computerStale_ = false;
}

// Rebuilds only after something set computerStale_. An edit that forgets to set it leaves hit
// tests working on the old curve.
void YEnvelopeGraph::EnsureComputer()
{
    if (computerStale_)
        RebuildComputer();
}

// Forces a rebuild on every call, so the value belongs to the envelope as it is now. During a
// segment drag each step depends on what the step before did. The whole envelope is copied each
// time.
double YEnvelopeGraph::ValueAt(double x)
{
    computerStale_ = true;
    EnsureComputer();
    return computer.GetValue(x);
}

// Returns the first point whose pixel lies within 5 columns and 5 rows, or -1. A point at column
// 100.7 is cut to 100 and can be hit from 95 to 105. Of overlapping points the lowest index wins.
int32_t YEnvelopeGraph::FindPointNear(YGraphEditor*, int32_t x, int32_t y)
{
    YLockGuard guard(lock, -1);
    if (envelope == nullptr)
        return -1;
    const int32_t n = envelope->GetCount();
    for (int32_t i = 0; i < n; ++i) {
        const YEnvelopePoint& p = (*envelope)[i];
        if (std::abs(Truncate(PixelX(p.x)) - x) <= 5 && std::abs(Truncate(PixelY(p.y)) - y) <= 5)
            return i;
    }
    return -1;
}

// Finds where the curvature circle of the segment from point i to i + 1 sits, and returns false
// when there is no such segment. For types with HandleOnCurve the computer must be up to date,
// because y is read from it.
bool YEnvelopeGraph::ComputeCurvatureHandle(const YEnvelope& source, int32_t i, double& x, double& y)
{
    if (i < 0 || i + 1 >= source.GetCount())
        return false;
    const YEnvelopePoint& p = source[i];
    const YEnvelopePoint& q = source[i + 1];
    if ((TypeBits(p) & YPointTypeInfo::HandleOnCurve) != 0) {
        // On an almost vertical segment one x stands for the whole jump, so the circle goes
        // halfway between the two y values instead of onto the curve.
        if (std::fabs(p.x - q.x) < 0.00001) {
            x = p.x;
            y = (p.y + q.y) / 2.0;
            return true;
        }
        x = (p.x + q.x) / 2.0;
        y = computer.GetValue(x);
        return true;
    }
    // Curvature 0 puts the circle in the middle, 1 at the next point and -1 at this one. With y
    // running from 0 to 10 and c at 0.5, y becomes (1.5 x 10 + 0.5 x 0) / 2 = 7.5. OnMove solves
    // the same equation for c and cx, so the two must change together.
    x = ((1.0 - p.cx) * p.x + (1.0 + p.cx) * q.x) / 2.0;
    y = ((1.0 + p.c) * q.y + (1.0 - p.c) * p.y) / 2.0;
    return true;
}

// Takes the lock and refreshes the computer before it asks for the position. Returns false without
// an envelope, for the last point and for an index out of range.
bool YEnvelopeGraph::GetCurvatureHandle(int32_t i, double& x, double& y)
{
    YLockGuard guard(lock, -1);
    if (envelope == nullptr)
        return false;
    EnsureComputer();
    return ComputeCurvatureHandle(*envelope, i, x, y);
}

// Returns the index of the point that starts the segment, or -1. Segments without curvature are
// passed over, because no circle is painted for them.
int32_t YEnvelopeGraph::FindCurvatureHandle(YGraphEditor*, int32_t x, int32_t y)
{
    YLockGuard guard(lock, -1);
    if (envelope == nullptr)
        return -1;
    EnsureComputer();
    const int32_t n = envelope->GetCount();
    for (int32_t i = 0; i + 1 < n; ++i) {
        double hx = 0.0;
        double hy = 0.0;
        if (!HasCurvature((*envelope)[i]) || !ComputeCurvatureHandle(*envelope, i, hx, hy))
            continue;
        if (std::abs(Truncate(PixelX(hx)) - x) <= 4 && std::abs(Truncate(PixelY(hy)) - y) <= 4)
            return i;
    }
    return -1;
}

int32_t YEnvelopeGraph::FindSegmentOnCurve(YGraphEditor*, int32_t x, int32_t y)
{
    YLockGuard guard(lock, -1);
    if (envelope == nullptr || envelope->GetCount() < 2)
        return -1;
    EnsureComputer();
    const double v = transformX.ToValue(x);
    // Only the vertical distance at the mouse's own column counts. On a steep stretch, where
    // neighbouring columns lie many rows apart, the curve is hit only within 2 rows of that
    // column's value.
    if (std::abs(Truncate(PixelY(computer.GetValue(v))) - y) > 2)
        return -1;
    const int32_t i = envelope->FindPoint(v);
    // A segment needs a point after its start: with 4 points only 0, 1 and 2 name one.
    return i >= 0 && i <= envelope->GetCount() - 2 ? i : -1;
}

// Returns the point whose smoothing bar is under the mouse, or -1. The output left is written only
// on a hit, and a mouse exactly on the point's column counts as the right side.
int32_t YEnvelopeGraph::FindSmoothingHandle(YGraphEditor*, int32_t x, int32_t y, bool& left)
{
    YLockGuard guard(lock, -1);
    if (envelope == nullptr || envelope->GetCount() < 2)
        return -1;
    const int32_t n = envelope->GetCount();
    for (int32_t i = 0; i < n; ++i) {
        const YEnvelopePoint& p = (*envelope)[i];
        if (std::abs(Truncate(PixelY(p.y)) - y) > 5)
            continue;
        const int32_t d = Truncate(PixelX(p.x));
        double l = 0.0;
        double r = 0.0;
        envelope->GetSmoothingRange(i, l, r);
        const int32_t pl = Truncate(PixelX(l));
        const int32_t pr = Truncate(PixelX(r));
        // The bar reaches at least 8 pixels to each side, as Paint draws it, so that smoothing of
        // size zero can still be grabbed.
        if (std::abs(d - x) <= 8 || (x >= pl && x <= pr)) {
            left = x < d;
            return i;
        }
    }
    return -1;
}

// While a drag runs the cursor follows its state. Otherwise the targets are tested in the order in
// which a left press without Ctrl looks for them, so the cursor shows what a press would start.
// Change both orders together.
int32_t YEnvelopeGraph::GetCursor(YGraphEditor* editor, int32_t x, int32_t y, YCursor*&)
{
    if (GetFlag(FlagDragging)) {
        // Indexed by dragState, so the entries must stay in the order of the drag constants.
        static constexpr int32_t byState[] = {kCursorArrow,  kCursorMove,      kCursorMove,     kCursorLink,
                                              kCursorUpDown, kCursorLeftRight, kCursorLeftRight};
        return dragState >= 0 && dragState <= DragSmoothRight ? byState[dragState] : kCursorArrow;
    }
    uint8_t mouse = 0;
    editor->GetMouseState(mouse);
    if ((mouse & YSystemEvent::Alt) != 0)
        return -1;
    YLockGuard guard(lock, -1);
    if (envelope == nullptr)
        return -1;
    if (envelope->DrawingMode)
        return kCursorPen;
    const int32_t point = FindPointNear(editor, x, y);
    if (point >= 0 && IsMovable((*envelope)[point]))
        return kCursorMove;
    const int32_t handle = FindCurvatureHandle(editor, x, y);
    if (handle >= 0 && !IsLocked((*envelope)[handle]))
        return kCursorLink;
    bool left = false;
    const int32_t smoothing = FindSmoothingHandle(editor, x, y, left);
    if (smoothing >= 0 && !IsLocked((*envelope)[smoothing]))
        return kCursorLeftRight;
    const int32_t segment = FindSegmentOnCurve(editor, x, y);
    if (segment >= 0 && !IsLocked((*envelope)[segment]) && !IsLocked((*envelope)[segment + 1]))
        return kCursorUpDown;
    // Ctrl over an empty place shows the pen, because a press there draws a stroke instead of
    // opening a rubber band.
    return (mouse & YSystemEvent::Control) != 0 ? kCursorPen : kCursorArrow;
}

// Adds the selected points, or all points when none is selected. The list is not cleared first,
// and its entries point into the envelope, so they are good only while those points exist.
void YEnvelopeGraph::GetSelectedOrAllPoints(YArray<YEnvelopePoint*>& list)
{
    YLockGuard guard(lock, -1);
    if (envelope == nullptr)
        return;
    const bool any = envelope->CountSelected() > 0;
    for (YEnvelopePoint* p : envelope->Points)
        if (!any || IsSelected(*p))
            list.Add(p);
}

// Posts both events to the global event processor. Some callers, such as DeletePointAt through
// MarkChanged, still hold the lock here.
void YEnvelopeGraph::NotifyChanged()
{
    OnChange.Post(&YGlobalEventProcessor(), YOnNotifyParams{nullptr, this});
    OnOwnerChange.Post(&YGlobalEventProcessor(), YOnNotifyParams{nullptr, this});
}

// Reports a change at once when FlagPostAtOnce is set. Otherwise it only notes the change, and the
// release of the mouse button in OnMouse reports it, so a long drag gives one report.
void YEnvelopeGraph::MarkChanged(bool pending)
{
    if (GetFlag(FlagPostAtOnce))
        NotifyChanged();
    else
        SetFlag(FlagChangePending, pending);
}

// Events other than ChangeEvent and null listeners are ignored. Duplicates are not filtered: a
// listener added twice is called twice and must be removed twice.
void YEnvelopeGraph::AddListener(Event event, YModulationEditorListener* listener)
{
    if (event == ChangeEvent && listener != nullptr)
        listeners_.Add(listener);
}

void YEnvelopeGraph::RemoveListener(Event event, YModulationEditorListener* listener)
{
    if (event != ChangeEvent)
        return;
    for (int32_t i = 0; i < listeners_.GetCount(); ++i)
        if (listeners_[i] == listener) {
            listeners_.RemoveAt(i);
            // Stops after the first match, because the removal has shifted the entries behind it
            // and one call undoes one AddListener.
            return;
        }
}

// Reports without regard to FlagPostAtOnce, then repaints through the remembered editor.
void YEnvelopeGraph::FireChange()
{
    NotifyChanged();
    RepaintAll();
}

// Uses the editor of the last UpdateTransform. When there is none, only the curve is marked for a
// rebuild.
void YEnvelopeGraph::RepaintAll()
{
    computerStale_ = true;
    if (editor_ != nullptr)
        editor_->invalidator.InvalidateAll();
}

// Describes the segment starting at this point, in the form its type calls for. Types 5 and 6 give
// an empty text, on which PaintLabel leaves the status line alone. For type 1 with c at 0.256 the
// result is 26%.
YString YEnvelopeGraph::GetSegmentLabel(const YEnvelopePoint& point)
{
    const int32_t type = TypeOf(point);
    switch (type) {
    case 0:
    case 1:
    case 2:
    case 4: {
        YString text = YString::FromInt(RoundNumber(point.c * 100.0));
        text += YString::BorrowStatic("%");
        return text;
    }
    // This type bends on both axes, so the label gives cx first and c second.
    case 3:
        return YFormatter(YString::BorrowStatic("{0}% x {1}%"))
            .Arg(static_cast<int64_t>(RoundNumber(point.cx * 100.0)))
            .Arg(static_cast<int64_t>(RoundNumber(point.c * 100.0)))
            .ToString();
    case 5:
    case 6:
        return YString();
    default:
        break;
    }
    static const char* const one[] = {"1 stair", "1 pulse", "1 tooth", "1 triangle", "1 wave"};
    static const char* const many[] = {" stairs", " pulses", " teeth", " triangles", " waves"};
    // From type 7 on, c is read as a number of repetitions instead of a percentage. The two tables
    // start at type 7, so index 0 belongs to it, and a known type above 11 would need an entry in
    // both.
    const int32_t n = YEnvelopeComputer::StepCountFromCurvature(point.c);
    if (n < 2)
        return YString::BorrowStatic(one[type - 7]);
    YString text = YString::FromInt(n);
    text += YString::BorrowStatic(many[type - 7]);
    return text;
}

void YEnvelopeGraph::AddHelp(YXmlItem* item)
{
    // The whole English line is what gets passed to YTranslate, so rewording a line also changes
    // the text that is looked up.
    const auto line = [item](const char* text) {
        item->AddSubItem(YString("controlitem"))->Text = YTranslate(YString::CopyFromAnsi(text));
    };
    line("<control>Left mouse button</control> can be used to select points. Dragging a <i>point</i> moves it, or "
         "the whole selection when the point is selected. Dragging a <i>curvature circle</i> sets the tension of its "
         "segment. Dragging a <i>line</i> between two points moves both of its end points. Dragging a <i>smoothing "
         "controller</i> sets its size. Hold <control>Shift</control> while dragging to move more accurately. Hold "
         "<control>Ctrl</control> to create a new point and remove any points above or below it.");
    line("<control>Left mouse button double click</control> can be used to create a new point. If there is a "
         "<i>point</i>, it will be removed instead. If there is a <i>curvature circle</i>, zero tension will be set. "
         "If there is a <i>smoothing controller</i>, zero size will be set.");
    line("<control>Right mouse button</control> shows a context menu relevant to object under the cursor or the "
         "entire selection. Hold <control>Ctrl</control> to create or remove any points above or below.");
    line("<control>Middle mouse button</control> drag creates a new point and removes any points above or below. It "
         "is equal to holding Ctrl and dragging using left mouse button.");
    line("<control>Mouse wheel</control> over a point modifies its smoothing controller. If the point is selected, "
         "the entire selection is modified.");
    line("<control>Ctrl+A</control> selects all points. <control>Delete</control> deletes all selected points.");
}

// Returns false when there is no envelope to store. The same YEnvelope::Store serves both
// directions, and the first argument of the context decides: true here, false in Load.
bool YEnvelopeGraph::Store(YXmlItem* item)
{
    YLockGuard guard(lock, -1);
    if (envelope == nullptr)
        return false;
    YStoreContext context(true, item);
    envelope->Store(context);
    return true;
}

void YEnvelopeGraph::Load(YXmlItem* item)
{
    YLockGuard guard(lock, -1);
    if (envelope == nullptr)
        return;
    YStoreContext context(false, item);
    envelope->Store(context);
    // Loading can replace the points, so pointers kept by a running drag must not be used any
    // more.
    CancelDrag();
    computerStale_ = true;
}

// Paint calls this only during a drag. It draws the rubber band and puts the values of the dragged
// object into the editor's status text. An empty text leaves the status as it was.
void YEnvelopeGraph::PaintLabel(YGraphEditor* editor, YDrawer* drawer)
{
    YString text;
    switch (dragState) {
    case DragRubberBand: {
        drawer->DrawSelectionRectangle(Truncate(PixelX(rubberBand[0])), Truncate(PixelY(rubberBand[1])),
                                       Truncate(PixelX(rubberBand[2])), Truncate(PixelY(rubberBand[3])), 6);
        text = YFormatter(YString::BorrowStatic("{0}, {1}\n{2}, {3}"))
                   .Arg(editor->FormatX(rubberBand[0]))
                   .Arg(editor->FormatY(rubberBand[1]))
                   .Arg(editor->FormatX(rubberBand[2]))
                   .Arg(editor->FormatY(rubberBand[3]))
                   .ToString();
        break;
    }
    case DragPoint:
    case DragSelection:
    case DragCurvature:
    case DragSmoothLeft:
    case DragSmoothRight: {
        YLockGuard guard(lock, -1);
        // The point may have gone since the last mouse move. IndexOf compares addresses without
        // reading through the pointer, so a point that no longer exists just ends the label here.
        const int32_t i = IndexOf(draggedPoint);
        if (i < 0)
            break;
        const YEnvelopePoint& p = (*envelope)[i];
        if (dragState == DragCurvature)
            text = GetSegmentLabel(p);
        else if (dragState == DragSmoothLeft)
            text = FormatPercent(p.SmoothX1);
        else if (dragState == DragSmoothRight)
            text = FormatPercent(p.SmoothX2);
        else
            text = PointLabel(this, editor, p);
        break;
    }
    case DragSegment: {
        YLockGuard guard(lock, -1);
        // Both ends must be found in the envelope before the lines below read through the
        // pointers.
        if (IndexOf(segmentA) < 0 || IndexOf(segmentB) < 0)
            break;
        text = YFormatter(YString::BorrowStatic("A = {0}\nB = {1}"))
                   .Arg(PointLabel(this, editor, *segmentA))
                   .Arg(PointLabel(this, editor, *segmentB))
                   .ToString();
        break;
    }
    default:
        break;
    }
    if (!text.IsEmpty()) {
        editor->statusText = text;
        editor->statusColor = YColor(0, 0, 0, 0);
    }
}

// Paints from back to front: fill, curve, smoothing bars with points, curvature circles, and last
// the label of a running drag. All of it is limited to the clip rectangle found on entry.
void YEnvelopeGraph::Paint(YGraphEditor* editor, YDrawer* drawer)
{
    if (envelope == nullptr)
        return;
    const YRectangle savedClip = drawer->GetClipRectangle();
    YDrawerClipGuard whole(drawer, editor->frameRect);
    const YRectangle clip = drawer->GetClipRectangle();
    const YRectangle& g = editor->graphRect;
    // The visible columns and rows are those of the graph that also lie in the clip, so a small
    // repaint computes few values.
    const int32_t colL = std::max(g.left, clip.left);
    const int32_t colR = std::min(g.right, clip.right);
    const int32_t rowT = std::max(g.top, clip.top);
    const int32_t rowB = std::min(g.bottom, clip.bottom);
    {
        // The lock covers only the making of the copy. From here on painting reads paintCopy_, so
        // other threads need not wait for the drawing.
        YLockGuard guard(lock, -1);
        if (envelope->GetCount() == 0)
            return;
        RebuildComputer();
    }
    const YEnvelope& e = paintCopy_;
    const int32_t n = e.GetCount();
    if (n == 0)
        return;
    const YColor c = GetColor(editor, drawer);
    // The added 1 makes the shift by 8 exact at full alpha: 256 x 200 >> 8 is 200, and 256 x 100
    // >> 8 is 100. Alpha 0 stays 0.
    const int32_t a = c.alpha + 1;
    const YColor curve = WithAlpha(c, (a * 200) >> 8);
    const YColor fill = WithAlpha(c, (a * 100) >> 8);
    YColor dark = fill;
    // The far colour of the fill gradient lowers the brightest channel by 128 and scales the
    // others by the same factor, which keeps the hue. Red 200, green 100 and blue 50 become 72, 36
    // and 18. Black is handled apart, as it would divide by zero.
    const int32_t m = std::max({fill.red, fill.green, fill.blue});
    const int32_t nm = m < 128 ? 0 : m - 128;
    if (m == 0) {
        dark.red = dark.green = dark.blue = 0;
    } else {
        dark.red = static_cast<uint8_t>(fill.red * nm / m);
        dark.green = static_cast<uint8_t>(fill.green * nm / m);
        dark.blue = static_cast<uint8_t>(fill.blue * nm / m);
    }
    const YColor selected(0, 255, 0, 255);
    const YColor locked(0, 0, 255, 255);
    YColor handleFill = curve;
    {
        uint8_t h = 0;
        uint8_t s = 0;
        uint8_t v = 0;
        curve.GetHSV(h, s, v);
        // Turns the brightness round, so that the inside of a curvature circle stands out from its
        // ring in the curve's colour.
        handleFill.SetHSV(h, s, static_cast<uint8_t>(255 - v));
        handleFill.alpha = curve.alpha;
    }
    constexpr YColorOp op = YColorOp::Alphablend;

    // One value per column.
    const int32_t columns = std::max(0, colR - colL + 1);
    const double xL = transformX.ToValue(colL);
    const double xR = transformX.ToValue(colR);
    values_.resize(static_cast<size_t>(columns));
    if (columns > 0)
        computer.RenderDouble(values_.data(), xL, (xR - xL) / columns, columns);
    // Looks up the value of a column, with columns outside the visible ones taking the nearest
    // edge. It needs at least one column, which both loops below check before they call it.
    const auto at = [&](int32_t column) {
        return values_[static_cast<size_t>(std::clamp(column - colL, 0, columns - 1))];
    };

    if (GetFlag(FlagFill) && rowB >= rowT && columns > 0) {
        YDrawerClipGuard area(drawer, {colL, rowT, colR, rowB});
        const int32_t base = RoundHalfUp(PixelY(baseValue));
        for (int32_t col = colL; col <= colR; ++col) {
            const int32_t row = RoundHalfUp(PixelY(Clamp(at(col), e.MinY, e.MaxY)));
            // The column is filled between the curve and the base row, whichever is higher, so
            // parts of the curve below baseValue are filled as well.
            drawer->FillRectangleGradient({col, std::min(row, base), col, std::max(row, base)}, fill, dark, 2, op);
        }
    }

    const bool enabled = GetFlag(FlagEnabled);
    for (int32_t i = 0; i + 1 < n && columns > 0; ++i) {
        const int32_t startRaw = RoundHalfUp(PixelX(e[i].x));
        const int32_t endRaw = RoundHalfUp(PixelX(e[i + 1].x));
        if (endRaw < colL || startRaw > colR)
            continue;
        const int32_t start = std::clamp(startRaw, colL, colR);
        const int32_t end = std::clamp(endRaw, colL, colR);
        // A segment whose start is not cut off begins exactly at its point rather than at the
        // sampled value, so that the line meets the point even where the curve jumps. The end is
        // treated likewise below.
        const double startRow = enabled && start == startRaw ? PixelY(e[i].y) : PixelY(at(start));
        drawer->MoveToAntialiased({double(start), ClampPixel(startRow)});
        for (int32_t col = start + 1; col <= end; ++col)
            drawer->LineToAntialiased({double(col), ClampPixel(PixelY(at(col)))}, curve, op);
        if (enabled && end == endRaw)
            drawer->LineToAntialiased({ClampPixel(PixelX(e[i + 1].x)), ClampPixel(PixelY(e[i + 1].y))}, curve, op);
    }
    // A disabled graph and one in drawing mode show the curve alone, without points, circles or
    // drag label.
    if (!enabled || e.DrawingMode)
        return;

    // As set here the band is empty, its upper ends lying below its lower ones, so no point falls
    // inside. During a rubber band drag it holds the sorted corners, and the points in it show as
    // selected before the release really selects them.
    double band[4] = {0.0, 0.0, -1.0, -1.0};
    if (GetFlag(FlagDragging) && dragState == DragRubberBand) {
        band[0] = std::min(rubberBand[0], rubberBand[2]);
        band[1] = std::min(rubberBand[1], rubberBand[3]);
        band[2] = std::max(rubberBand[0], rubberBand[2]);
        band[3] = std::max(rubberBand[1], rubberBand[3]);
    }
    {
        // Goes back to the caller's clip before the next guard, so that points and bars are
        // limited by overlayRect and not by frameRect.
        drawer->SetClipRectangle(savedClip);
        YDrawerClipGuard points(drawer, editor->overlayRect);
        for (int32_t i = 0; i < n; ++i) {
            const YEnvelopePoint& p = e[i];
            const int32_t px = RoundHalfUp(PixelX(p.x));
            const int32_t py = RoundHalfUp(PixelY(p.y));
            // A lone point has no neighbour to smooth towards and gets no bar. FindSmoothingHandle
            // makes the same exception.
            if (n > 1) {
                double l = 0.0;
                double r = 0.0;
                e.GetSmoothingRange(i, l, r);
                const int32_t left = std::min(RoundHalfUp(PixelX(l)), px - 8);
                const int32_t right = std::max(RoundHalfUp(PixelX(r)), px + 8);
                drawer->FillRectangle({left, py - 1, right, py + 1}, curve, op);
                drawer->FillRectangle({left - 1, py - 5, left + 1, py + 5}, curve, op);
                drawer->FillRectangle({right - 1, py - 5, right + 1, py + 5}, curve, op);
            }
            const bool inBand = p.x >= band[0] - kEqual && p.x <= band[2] + kEqual && p.y >= band[1] - kEqual &&
                                p.y <= band[3] + kEqual;
            // Selection wins over the lock, so a locked point that is selected is painted green.
            const YColor colour = IsSelected(p) || inBand ? selected : IsLocked(p) ? locked : curve;
            drawer->FillCircle(px, py, 2, colour, op);
        }
    }
    {
        drawer->SetClipRectangle(savedClip);
        YDrawerClipGuard handles(drawer, editor->frameRect);
        for (int32_t i = 0; i + 1 < n; ++i) {
            double hx = 0.0;
            double hy = 0.0;
            if (!HasCurvature(e[i]) || !ComputeCurvatureHandle(e, i, hx, hy))
                continue;
            // Cut like the position in FindCurvatureHandle, so the painted circle and the area
            // that reacts to the mouse share their centre.
            const int32_t x = Truncate(PixelX(hx));
            const int32_t y = Truncate(PixelY(hy));
            drawer->FillCircle(x, y, 3, handleFill, op);
            drawer->Circle(x, y, 3, curve, op);
        }
    }
    drawer->SetClipRectangle(clip);
    if (GetFlag(FlagDragging))
        PaintLabel(editor, drawer);
}

// --- Editing ---

int32_t YEnvelopeGraph::IndexOf(const YEnvelopePoint* point) const
{
    if (point == nullptr || envelope == nullptr)
        return -1;
    // Tries the index of the running drag first, which saves the search in the usual case. Only
    // addresses are compared, so a pointer to a deleted point may be passed in.
    if (draggedIndex >= 0 && draggedIndex < envelope->GetCount() && envelope->Points[draggedIndex] == point)
        return draggedIndex;
    const int32_t n = envelope->GetCount();
    for (int32_t i = 0; i < n; ++i)
        if (envelope->Points[i] == point)
            return i;
    return -1;
}

// Forgets the drag and its point pointers. It must follow whatever may delete points. Changes
// already made stay in the envelope, and a pending report stays pending.
void YEnvelopeGraph::CancelDrag()
{
    SetFlag(FlagDragging, false);
    dragState = DragRubberBand;
    draggedIndex = -1;
    draggedPoint = nullptr;
    segmentA = nullptr;
    segmentB = nullptr;
}

// Notes what is being dragged. An index of -1 is for drags without a single point, such as the
// rubber band. FlagDragging is left to the caller, and the envelope must not be null.
void YEnvelopeGraph::BeginDrag(int32_t state, int32_t index)
{
    dragState = state;
    draggedIndex = index;
    draggedPoint = index >= 0 && index < envelope->GetCount() ? envelope->Points[index] : nullptr;
    dragGeneration = envelope->Generation.value;
}

YEnvelopePoint* YEnvelopeGraph::ResolveDragged()
{
    // The address alone is not enough: once points have been freed, a new one may get the same
    // address. A changed Generation therefore ends the drag even when the pointer is found.
    const int32_t i = envelope->Generation.value == dragGeneration ? IndexOf(draggedPoint) : -1;
    if (i < 0) {
        CancelDrag();
        return nullptr;
    }
    // Other points may have been added or removed meanwhile, so the index is renewed for the
    // callers that look at the neighbour.
    draggedIndex = i;
    return draggedPoint;
}

// Removes without looking at the flags, so callers test first. A drag ends even if another point
// was removed, because the indexes behind it have shifted.
void YEnvelopeGraph::RemoveAt(int32_t index)
{
    envelope->Points.RemoveAt(index);
    CancelDrag();
    computerStale_ = true;
}

void YEnvelopeGraph::Repaint(YGraphEditor* editor)
{
    computerStale_ = true;
    editor->InvalidateControl();
}

void YEnvelopeGraph::ShowContextMenu(YGraphEditor* editor, int32_t x, int32_t y, YArray<YEnvelopePoint*>& points,
                                     int32_t flag)
{
    // The menu receives the address of the caller's list, which has to live until ExecuteMenu
    // returns.
    YEnvelopeGraphMenu menu(editor, this, x, y, &points, flag);
    menu.ExecuteMenu();
}

// Entry point for mouse and key events. Returns 1 when the event was used and 0 when it was not.
// Positions are made relative to the editor's window first, the system in which the transforms
// work.
int32_t YEnvelopeGraph::OnMouse(YGraphEditor* editor, YSystemEvent* event)
{
    if (envelope == nullptr)
        return 0;
    const int32_t x = event->x - editor->windowX;
    const int32_t y = event->y - editor->windowY;
    const YRectangle& c = editor->contentRect;
    const bool inside = x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
    const bool ctrl = (event->modifiers & YSystemEvent::Control) != 0;
    const bool shift = (event->modifiers & YSystemEvent::Shift) != 0;
    switch (event->type) {
    case YSystemEvent::LeftDown: {
        // Clears a pending change without reporting one.
        SetFlag(FlagChangePending, false);
        SetFlag(FlagDragging, false);
        if (!inside)
            return 0;
        bool drawing = false;
        {
            YLockGuard guard(lock, -1);
            drawing = envelope->DrawingMode;
        }
        if (ctrl || drawing) {
            // Passing x as the previous column tells DrawStroke that the stroke starts here.
            // FlagDragging stays off, and OnMove continues the stroke for as long as the button is
            // down.
            DrawStroke(editor, x, y, x);
            lastMouseX = x;
            lastMouseY = y;
            return 1;
        }
        YLockGuard guard(lock, -1);
        SetFlag(FlagDragging, true);
        lastMouseX = x;
        lastMouseY = y;
        bool left = false;
        const int32_t point = FindPointNear(editor, x, y);
        // Points come first because bars and curve run through them and would otherwise take the
        // press. A point that cannot be moved lets the press through to the next kind of target.
        if (point >= 0 && IsMovable((*envelope)[point])) {
            // The selection moves along only when the pressed point belongs to it and is not alone
            // in it. An unselected point moves by itself and leaves the selection as it is.
            const bool group = IsSelected((*envelope)[point]) && envelope->CountSelected() > 1;
            BeginDrag(group ? DragSelection : DragPoint, point);
            return 1;
        }
        const int32_t handle = FindCurvatureHandle(editor, x, y);
        if (handle >= 0 && !IsLocked((*envelope)[handle])) {
            BeginDrag(DragCurvature, handle);
            return 1;
        }
        const int32_t smoothing = FindSmoothingHandle(editor, x, y, left);
        if (smoothing >= 0 && !IsLocked((*envelope)[smoothing])) {
            BeginDrag(left ? DragSmoothLeft : DragSmoothRight, smoothing);
            return 1;
        }
        const int32_t segment = FindSegmentOnCurve(editor, x, y);
        if (segment >= 0) {
            YEnvelopePoint* a = envelope->Points[segment];
            YEnvelopePoint* b = envelope->Points[segment + 1];
            if (!IsLocked(*a) && !IsLocked(*b)) {
                // Two points move in this drag, so they are kept in segmentA and segmentB and
                // there is no dragged index.
                BeginDrag(DragSegment, -1);
                segmentA = a;
                segmentB = b;
                return 1;
            }
        }
        BeginDrag(DragRubberBand, -1);
        // The band's corners are kept as values rather than pixels, so the band stays on the same
        // part of the envelope if the view changes.
        rubberBand[0] = rubberBand[2] = PixelToX(editor, x, false);
        rubberBand[1] = rubberBand[3] = PixelToY(editor, y, false);
        if (!shift)
            envelope->DeselectAll();
        editor->InvalidateControl();
        return 1;
    }
    case YSystemEvent::MouseMove:
        OnMove(editor, event, x, y);
        // Updated after OnMove, which needs the previous position to work out how far the mouse
        // went.
        lastMouseX = x;
        lastMouseY = y;
        return 1;
    case YSystemEvent::LeftUp: {
        const bool ended = GetFlag(FlagDragging);
        if (ended) {
            SetFlag(FlagDragging, false);
            if (dragState == DragRubberBand) {
                YLockGuard guard(lock, -1);
                if (!shift)
                    envelope->DeselectAll();
                // The band can be pulled in any direction, so its corners are sorted before points
                // are compared with them.
                const double x1 = std::min(rubberBand[0], rubberBand[2]);
                const double x2 = std::max(rubberBand[0], rubberBand[2]);
                const double y1 = std::min(rubberBand[1], rubberBand[3]);
                const double y2 = std::max(rubberBand[1], rubberBand[3]);
                for (YEnvelopePoint* p : envelope->Points)
                    if (p->x >= x1 - kEqual && p->x <= x2 + kEqual && p->y >= y1 - kEqual && p->y <= y2 + kEqual)
                        p->Flags |= YEnvelopePoint::Selected;
            }
            editor->InvalidateControl();
        }
        // Reports the held changes of a drag or stroke in one go. If nothing was changed since the
        // press, nothing is posted.
        if (GetFlag(FlagChangePending)) {
            NotifyChanged();
            return 1;
        }
        return ended ? 1 : 0;
    }
    case YSystemEvent::MiddleUp:
        if (!GetFlag(FlagChangePending))
            return 0;
        NotifyChanged();
        return 1;
    case YSystemEvent::RightDown:
        // A plain right press is left unused, as the context menu opens on the release. With Ctrl
        // the press starts to erase.
        if (!ctrl)
            return 0;
        EraseStroke(editor, x, y, x);
        lastMouseX = x;
        lastMouseY = y;
        return 1;
    case YSystemEvent::MiddleDown:
        DrawStroke(editor, x, y, x);
        lastMouseX = x;
        lastMouseY = y;
        return 1;
    case YSystemEvent::RightUp:
        // With Shift or Ctrl the release ends an erase stroke and must not open the menu.
        if (shift || ctrl) {
            if (!GetFlag(FlagChangePending))
                return 0;
            NotifyChanged();
            return 1;
        }
        OnRightUp(editor, event, x, y);
        return 1;
    case YSystemEvent::LeftDoubleClick:
        return inside ? OnDoubleClick(editor, x, y) : 0;
    case YSystemEvent::Wheel:
        return OnWheel(editor, event, x, y);
    case YSystemEvent::KeyUp:
        return OnKeyUp(editor, event);
    default:
        return 0;
    }
}

// Continues whatever the press began: a stroke when no drag is on, else the drag named by
// dragState. The drag is checked against the envelope first, since points may have gone between
// two moves.
void YEnvelopeGraph::OnMove(YGraphEditor* editor, YSystemEvent* event, int32_t x, int32_t y)
{
    const bool ctrl = (event->modifiers & YSystemEvent::Control) != 0;
    const bool shift = (event->modifiers & YSystemEvent::Shift) != 0;
    if (!GetFlag(FlagDragging)) {
        bool drawing = false;
        {
            YLockGuard guard(lock, -1);
            drawing = envelope->DrawingMode;
        }
        // lastMouseX is the previous column, so the stroke also covers the columns the mouse
        // skipped between two events.
        if (editor->middlePressed || (editor->leftPressed && (drawing || ctrl)))
            DrawStroke(editor, x, y, lastMouseX);
        else if (ctrl && editor->rightPressed)
            EraseStroke(editor, x, y, lastMouseX);
        return;
    }
    if (dragState == DragRubberBand) {
        rubberBand[2] = PixelToX(editor, x, false);
        rubberBand[3] = PixelToY(editor, y, false);
        editor->InvalidateControl();
        return;
    }
    {
        YLockGuard guard(lock, -1);
        double r[4];
        CurrentRange(r);
        switch (dragState) {
        case DragPoint:
        case DragSelection: {
            YEnvelopePoint* p = ResolveDragged();
            if (p == nullptr)
                return;
            MovePoints(editor, p, x, y, shift);
            break;
        }
        case DragCurvature: {
            YEnvelopePoint* p = ResolveDragged();
            // The curvature belongs to the segment up to the next point, so the last point has
            // none to change.
            if (p == nullptr || draggedIndex + 1 >= envelope->GetCount()) {
                CancelDrag();
                return;
            }
            const YEnvelopePoint& q = (*envelope)[draggedIndex + 1];
            const uint32_t bits = TypeBits(*p);
            if ((bits & YPointTypeInfo::HandleOnCurve) != 0) {
                if ((bits & YPointTypeInfo::UsesC) != 0) {
                    // A circle on the curve gives no equation to solve, so the mouse movement
                    // itself changes c by 0.005 a pixel: 40 pixels up add 0.2, or take 0.2 away on
                    // a rising segment.
                    double d = lastMouseY - y;
                    if (q.y > p->y)
                        d = -d;
                    p->c += d * 0.005;
                }
            } else {
                // Equal ends give 0/0 at the ends' own row: the curvature stays as it is.
                if ((bits & YPointTypeInfo::UsesCX) != 0) {
                    // Solves the formula of ComputeCurvatureHandle for cx. With the ends at 0 and
                    // 10 and the mouse at 7.5, this is 2 x 7.5 / 10 - 1 = 0.5. An infinite result
                    // from equal ends is brought to -1 or 1 by the clamps below.
                    const double cx = 2.0 * (PixelToX(editor, x, false) - p->x) / (q.x - p->x) - 1.0;
                    if (!std::isnan(cx))
                        p->cx = cx;
                }
                if ((bits & YPointTypeInfo::UsesC) != 0) {
                    const double cv = 2.0 * (PixelToY(editor, y, false) - p->y) / (q.y - p->y) - 1.0;
                    if (!std::isnan(cv))
                        p->c = cv;
                }
            }
            p->cx = Clamp(p->cx, -1.0, 1.0);
            p->c = Clamp(p->c, -1.0, 1.0);
            break;
        }
        case DragSegment: {
            const int32_t ia = envelope->Generation.value == dragGeneration ? IndexOf(segmentA) : -1;
            // The second end is looked up only if the first was found, so testing ib alone covers
            // both.
            const int32_t ib = ia >= 0 ? IndexOf(segmentB) : -1;
            if (ib < 0) {
                CancelDrag();
                return;
            }
            double d = 0.0;
            if (ctrl)
                d = (r[3] - r[2]) * ((lastMouseY - y) * kFine);
            else
                d = PixelToY(editor, y, envelope->SnapToGridY) - ValueAt(PixelToX(editor, x, envelope->SnapToGridX));
            // An infinite or NaN step would stay in the points for good, so it counts as no
            // movement.
            if (!std::isfinite(d))
                d = 0.0;
            // Each end takes the full step unless its y is fixed or it is locked. With one such
            // end the segment tilts instead of shifting.
            for (YEnvelopePoint* p : {segmentA, segmentB})
                if (!Has(*p, kFixedY | YEnvelopePoint::Locked)) {
                    p->y += d;
                    MarkChanged(true);
                }
            envelope->Validate();
            break;
        }
        case DragSmoothLeft:
        case DragSmoothRight: {
            YEnvelopePoint* p = ResolveDragged();
            if (p == nullptr || envelope->GetCount() < 2) {
                CancelDrag();
                return;
            }
            const double v = PixelToX(editor, x, false);
            double lo = 0.0;
            double hi = 0.0;
            envelope->GetPointRange(draggedIndex, lo, hi);
            const bool lockSides = Has(*p, YEnvelopePoint::LockSides);
            if (dragState == DragSmoothLeft) {
                // The size is the share of the way from the point to the limit lo. With the point
                // at 0.5, lo at 0.3 and the mouse at 0.4 it is 0.5. When lo equals the point, the
                // mouse on the point gives NaN, which Clamp turns into 0.
                const double a = Clamp((v - p->x) / (lo - p->x), 0.0, 1.0);
                p->SmoothX1 = a;
                if (lockSides)
                    p->SmoothX2 = a;
            } else {
                const double a = Clamp((v - p->x) / (hi - p->x), 0.0, 1.0);
                p->SmoothX2 = a;
                if (lockSides)
                    p->SmoothX1 = a;
            }
            break;
        }
        default:
            return;
        }
        computerStale_ = true;
    }
    // Reached only when the drag changed something or tried to. The early returns above skip both
    // the report and the repaint.
    MarkChanged(true);
    Repaint(editor);
}

// Moves the dragged point, and with it the other selected points in a group drag. The caller holds
// the lock and has made sure that p still belongs to the envelope.
void YEnvelopeGraph::MovePoints(YGraphEditor* editor, YEnvelopePoint* p, int32_t x, int32_t y, bool fine)
{
    double r[4];
    CurrentRange(r);
    const bool group = dragState == DragSelection;
    const auto moveSet = [&](double delta, uint8_t fixedBit, double YEnvelopePoint::*coordinate) {
        for (YEnvelopePoint* q : envelope->Points)
            if (q != p && (group && IsSelected(*q)) && !Has(*q, fixedBit | YEnvelopePoint::Locked))
                q->*coordinate += delta;
    };
    // Moves P to target within lo..hi, exactly onto an end, and the rest of the set by as much.
    const auto move = [&](double target, double lo, double hi, uint8_t fixedBit, double YEnvelopePoint::*coordinate) {
        if (!std::isfinite(target))
            return;
        target = Clamp(target, lo, hi);
        // Taken after the clamp, so the group stops with the dragged point. With the point at 0.9,
        // a target of 1.3 and an upper end of 1, the others move by 0.1 and not by 0.4.
        const double delta = target - p->*coordinate;
        if (!Has(*p, YEnvelopePoint::Locked))
            p->*coordinate = target;
        moveSet(delta, fixedBit, coordinate);
    };
    if (IsMovable(*p)) {
        // Fine mode adds the mouse movement scaled by kFine and does not snap: 10 pixels shift a
        // point by 0.001 in a range from 0 to 1. Otherwise the point jumps to the mouse, snapped
        // if the envelope asks for it.
        if (fine) {
            if (!Has(*p, kFixedX)) {
                move(p->x + (x - lastMouseX) * kFine * (r[1] - r[0]), r[0], r[1], kFixedX, &YEnvelopePoint::x);
                MarkChanged(true);
            }
            if (!Has(*p, kFixedY)) {
                move(p->y + (lastMouseY - y) * kFine * (r[3] - r[2]), r[2], r[3], kFixedY, &YEnvelopePoint::y);
                MarkChanged(true);
            }
        } else {
            if (!Has(*p, kFixedX))
                move(PixelToX(editor, x, envelope->SnapToGridX), r[0], r[1], kFixedX, &YEnvelopePoint::x);
            if (!Has(*p, kFixedY))
                move(PixelToY(editor, y, envelope->SnapToGridY), r[2], r[3], kFixedY, &YEnvelopePoint::y);
        }
    }
    envelope->Validate();
    // Looked up again, since the index from before the move and Validate cannot be relied on. The
    // next move needs the present one.
    draggedIndex = IndexOf(p);
    if (draggedIndex < 0)
        CancelDrag();
}

// Collects the points the menu will act on, then opens it after the lock is released. The flag is
// 0 only when a point was hit directly.
void YEnvelopeGraph::OnRightUp(YGraphEditor* editor, YSystemEvent*, int32_t x, int32_t y)
{
    YArray<YEnvelopePoint*> list;
    int32_t flag = 1;
    {
        YLockGuard guard(lock, -1);
        bool left = false;
        int32_t i = -1;
        if (envelope->DrawingMode) {
            GetSelectedOrAllPoints(list);
        } else if ((i = FindPointNear(editor, x, y)) >= 0) {
            YEnvelopePoint* p = envelope->Points[i];
            // A click on a point of a larger selection means the whole selection. On another point
            // it means that point alone, even if others are selected.
            if (IsSelected(*p) && envelope->CountSelected() > 1)
                GetSelectedOrAllPoints(list);
            else
                list.Add(p);
            flag = 0;
        } else if ((i = FindCurvatureHandle(editor, x, y)) >= 0) {
            list.Add(envelope->Points[i]);
        } else if ((i = FindSmoothingHandle(editor, x, y, left)) >= 0) {
            list.Add(envelope->Points[i]);
        } else if ((i = FindSegmentOnCurve(editor, x, y)) >= 0) {
            // A hit on the curve concerns both ends of the segment.
            list.Add(envelope->Points[i]);
            list.Add(envelope->Points[i + 1]);
        } else {
            GetSelectedOrAllPoints(list);
        }
    }
    ShowContextMenu(editor, x, y, list, flag);
}

// Removes the point under the mouse, or else resets a curvature circle, or else a smoothing bar,
// and adds a new point when none of these was there to act on.
int32_t YEnvelopeGraph::OnDoubleClick(YGraphEditor* editor, int32_t x, int32_t y)
{
    if (DeletePointAt(editor, x, y))
        return 1;
    {
        YLockGuard guard(lock, -1);
        const int32_t handle = FindCurvatureHandle(editor, x, y);
        if (handle >= 0 && !IsLocked((*envelope)[handle])) {
            (*envelope)[handle].cx = 0.0;
            (*envelope)[handle].c = 0.0;
            // Lets go of the lock before the repaint and the report, which do not need it.
            guard.Release();
            Repaint(editor);
            NotifyChanged();
            return 1;
        }
        bool left = false;
        const int32_t smoothing = FindSmoothingHandle(editor, x, y, left);
        if (smoothing >= 0 && !IsLocked((*envelope)[smoothing])) {
            (*envelope)[smoothing].SmoothX1 = 0.0;
            (*envelope)[smoothing].SmoothX2 = 0.0;
            guard.Release();
            Repaint(editor);
            NotifyChanged();
            return 1;
        }
        envelope->DeselectAll();
    }
    // Must be set before InsertPoint, which hands dragState on to BeginDrag and keeps a drag that
    // is already on. That way the new point follows the mouse until the button is released.
    dragState = DragPoint;
    SetFlag(FlagDragging, true);
    InsertPoint(editor, x, y, 0);
    return 1;
}

int32_t YEnvelopeGraph::OnWheel(YGraphEditor* editor, YSystemEvent* event, int32_t x, int32_t y)
{
    bool left = false;
    {
        YLockGuard guard(lock, -1);
        if (envelope->DrawingMode)
            return 0;
        const int32_t i = FindSmoothingHandle(editor, x, y, left);
        // Returns 0 when no bar is under the mouse, so the event counts as unused.
        if (i < 0)
            return 0;
        const int32_t wheelSteps = GetWheelSteps(event);
        YEnvelopePoint* hit = envelope->Points[i];
        const bool group = IsSelected(*hit);
        for (YEnvelopePoint* p : envelope->Points) {
            if (group ? !IsSelected(*p) : p != hit)
                continue;
            // Each wheel step changes the size by 0.05: three steps take 0.5 to 0.65. With
            // LockSides the right side copies the left, which also evens out sides that differed
            // before.
            p->SmoothX1 = Clamp(p->SmoothX1 + wheelSteps * 0.05, 0.0, 1.0);
            if (Has(*p, YEnvelopePoint::LockSides))
                p->SmoothX2 = p->SmoothX1;
            else
                p->SmoothX2 = Clamp(p->SmoothX2 + wheelSteps * 0.05, 0.0, 1.0);
        }
    }
    NotifyChanged();
    Repaint(editor);
    return 1;
}

int32_t YEnvelopeGraph::OnKeyUp(YGraphEditor* editor, YSystemEvent* event)
{
    if (event->keyCode == kKeyDelete) {
        {
            YLockGuard guard(lock, -1);
            if (envelope->CountSelected() == 0)
                return 0;
            // Runs from the end, so that a removal does not shift points still to be visited.
            // Points with a fixed axis stay even when selected.
            for (int32_t i = envelope->GetCount() - 1; i >= 0; --i) {
                const YEnvelopePoint& p = (*envelope)[i];
                if (IsSelected(p) && !Has(p, kFixed))
                    RemoveAt(i);
            }
            CancelDrag();
        }
        NotifyChanged();
        Repaint(editor);
        return 1;
    }
    if (event->keyCode == kKeyA && (event->modifiers & YSystemEvent::Control) != 0) {
        {
            YLockGuard guard(lock, -1);
            envelope->SelectAll();
        }
        Repaint(editor);
        return 1;
    }
    return 0;
}

// Adds a point at the mouse and makes it the dragged one. direction is the previous column minus
// the current one: negative for a stroke to the right, positive to the left, and 0 for a single
// point, which thins nothing out.
void YEnvelopeGraph::InsertPoint(YGraphEditor* editor, int32_t x, int32_t y, int32_t direction)
{
    YLockGuard guard(lock, -1);
    if (envelope->GetCount() >= maxPoints) {
        // No point was added, so a drag the caller switched on has nothing to move.
        SetFlag(FlagDragging, false);
        return;
    }
    const double v = PixelToX(editor, x, envelope->SnapToGridX);
    const double w = PixelToY(editor, y, envelope->SnapToGridY);
    const int32_t n = envelope->GetCount();
    int32_t at = n;
    for (int32_t i = 0; i < n; ++i)
        if ((*envelope)[i].x > v) {
            at = i;
            break;
        }
    auto* point = new YEnvelopePoint(v, w, 0.0);
    point->Type = 1;
    point->SmoothingType = 0;
    point->Flags = YEnvelopePoint::LockSides | YEnvelopePoint::Proportional;
    if (n > 0) {
        // Type, smoothing type and the two side flags come from the point to the left, or from the
        // first point when the new one goes in front. The selection, lock and fixed bits are not
        // inherited.
        const YEnvelopePoint& model = (*envelope)[at > 0 ? at - 1 : 0];
        point->Type = TypeOf(model);
        point->SmoothingType = YSmoothingTypeInfo::Get(model.SmoothingType) != nullptr ? model.SmoothingType : 0;
        point->Flags = model.Flags & (YEnvelopePoint::LockSides | YEnvelopePoint::Proportional);
    }
    envelope->Points.Insert(at, point);
    envelope->Validate();
    const bool dragging = GetFlag(FlagDragging);
    // Validate has run since the insertion, so the point is looked up. If it is not found, the
    // drag is cancelled below.
    BeginDrag(dragState, IndexOf(point));
    if (draggedIndex < 0) {
        CancelDrag();
    } else if (direction != 0) {
        // Strokes leave out points that lie on the line between their neighbours.
        const int32_t k = draggedIndex;
        const int32_t count = envelope->GetCount();
        int32_t middle = -1;
        if (direction < 0 && k >= 2) {
            const YEnvelopePoint& r = (*envelope)[k - 2];
            const YEnvelopePoint& m = (*envelope)[k - 1];
            // Measures in pixels how far the middle point lies from the line between its
            // neighbours. With r at column 0, row 100, the new point at column 10, row 120, and m
            // at column 5, row 110.3, the result is -0.3, so m can go. Equal columns give a value
            // that fails the test, and m stays.
            const double e =
                PixelY(r.y) + (PixelX(m.x) - PixelX(r.x)) / (x - PixelX(r.x)) * (y - PixelY(r.y)) - PixelY(m.y);
            if (std::fabs(e) < 0.5)
                middle = k - 1;
        } else if (direction > 0 && k + 2 < count) {
            const YEnvelopePoint& m = (*envelope)[k + 1];
            const YEnvelopePoint& r = (*envelope)[k + 2];
            const double e = y + (PixelX(m.x) - x) / (PixelX(r.x) - x) * (PixelY(r.y) - y) - PixelY(m.y);
            if (std::fabs(e) < 0.5)
                middle = k + 1;
        }
        if (middle >= 0 && IsRemovable((*envelope)[middle])) {
            envelope->Points.RemoveAt(middle);
            // Removing a point in front of the new one has shifted its index.
            draggedIndex = IndexOf(point);
        }
    }
    // Keeps a drag that was on before, but does not start one: points added by a stroke are not
    // dragged.
    SetFlag(FlagDragging, dragging && draggedIndex >= 0);
    Repaint(editor);
    if (GetFlag(FlagPostAtOnce))
        NotifyChanged();
    else
        SetFlag(FlagChangePending, true);
}

// Removes the point under the mouse and returns true, or returns false without a change when there
// is none, when it is fixed or locked, or when only minPoints are left. OnDoubleClick goes on to
// its other targets on false.
bool YEnvelopeGraph::DeletePointAt(YGraphEditor* editor, int32_t x, int32_t y)
{
    YLockGuard guard(lock, -1);
    if (envelope->GetCount() <= minPoints)
        return false;
    const int32_t i = FindPointNear(editor, x, y);
    if (i < 0 || !IsRemovable((*envelope)[i]))
        return false;
    RemoveAt(i);
    MarkChanged(true);
    envelope->Validate();
    Repaint(editor);
    return true;
}

// Clears the columns the stroke has passed, or sets the points there to the new height, and adds a
// point at the mouse when no point was left in them. previousX equal to x means the start of a
// stroke.
void YEnvelopeGraph::DrawStroke(YGraphEditor* editor, int32_t x, int32_t y, int32_t previousX)
{
    YLockGuard guard(lock, -1);
    int32_t from = x - 3;
    int32_t to = x + 3;
    // Starts one column after the previous position, so the point just drawn there is not removed
    // again, and reaches 3 columns ahead: from 100 to 110 it covers 101 to 113. A stroke to the
    // left mirrors this.
    if (previousX < x) {
        from = previousX + 1;
        to = x + 3;
    } else if (previousX > x) {
        from = x - 3;
        to = previousX - 1;
    }
    if (envelope->SnapToGridX) {
        // With a snapped x the columns follow the grid as well. The extra column on each side
        // catches a point on the grid line despite the cut to whole pixels.
        from = Truncate(PixelX(PixelToX(editor, from, true))) - 1;
        to = Truncate(PixelX(PixelToX(editor, to, true))) + 1;
    }
    double r[4];
    CurrentRange(r);
    const int32_t lo = RoundHalfUp(PixelX(r[0]));
    const int32_t hi = RoundHalfUp(PixelX(r[1]));
    // Limits the columns to those of the envelope's own range. std::clamp needs its bounds in
    // order, hence the min and max.
    from = std::clamp(from, std::min(lo, hi), std::max(lo, hi));
    to = std::clamp(to, std::min(lo, hi), std::max(lo, hi));
    bool served = false;
    bool removed = false;
    const double newY = PixelToY(editor, y, envelope->SnapToGridY);
    for (int32_t i = 0; i < envelope->GetCount();) {
        YEnvelopePoint& p = (*envelope)[i];
        const int32_t column = Truncate(PixelX(p.x));
        if (column < from || column > to) {
            ++i;
            continue;
        }
        // Points that cannot be removed, and all points while x snaps to the grid, are kept and
        // take the new height instead. They set served, so no second point is put beside them.
        if (IsRemovable(p) && !envelope->SnapToGridX) {
            envelope->Points.RemoveAt(i);
            removed = true;
            // Goes on without raising i, because the next point has moved into this place.
            continue;
        }
        if (!Has(p, kFixedY))
            p.y = newY;
        served = true;
        ++i;
    }
    // The dragged point may be among those removed.
    if (removed)
        CancelDrag();
    envelope->Validate();
    envelope->RemoveDuplicatePoints();
    MarkChanged(true);
    Repaint(editor);
    if (!served && envelope->GetCount() < maxPoints)
        InsertPoint(editor, x, y, previousX - x);
}

void YEnvelopeGraph::EraseStroke(YGraphEditor* editor, int32_t x, int32_t y, int32_t previousX)
{
    (void)y;
    YLockGuard guard(lock, -1);
    int32_t from = x;
    int32_t to = x + 3;
    if (previousX < x) {
        from = previousX + 1;
    } else if (previousX > x) {
        from = x - 3;
        to = previousX - 1;
    }
    // Goes backwards because RemoveAt shifts the points behind it. Points with a fixed bit or the
    // lock stay.
    for (int32_t i = envelope->GetCount() - 1; i >= 0; --i) {
        const YEnvelopePoint& p = (*envelope)[i];
        const int32_t column = Truncate(PixelX(p.x));
        if (column >= from && column <= to && IsRemovable(p)) {
            RemoveAt(i);
            // Marks a change only for a real removal, so a stroke over an empty stretch reports
            // nothing.
            MarkChanged(true);
        }
    }
    envelope->Validate();
    Repaint(editor);
}
