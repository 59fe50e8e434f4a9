/*
 * Shows a set of graphs in one zoomable frame, with axes, grid lines, a selection frame and a
 * value label at the pointer. The two zoomers decide which fraction of the full ranges is visible;
 * that window and the graph rectangle feed the graphs' transforms, so a change of either has to be
 * followed by UpdateTransform. Input is offered to the zoom gestures first, then to the graphs,
 * then to the wheel, arrow and digit keys and the base class. Painting records the positions of
 * the renderers' grid lines, and the snapping functions at the end work from that record, so they
 * follow the last paint. The list of graphs is guarded by the control's lock.
 */
#include "gui/graphs/YGraphEditor.h"

#include "core/FormatPercent.h"
#include "core/YTranslate.h"
#include "core/YXmlItem.h"
#include "graphics/YDrawer.h"
#include "gui/controls/YAxisRenderer.h"
#include "gui/controls/YScrollBar.h"
#include "gui/controls/YZoomer.h"
#include "gui/core/control/YContentDrawing.h"
#include "gui/core/xml/YElementCreators.h"
#include "gui/graphs/YSignalGeneratorEditor.h"
#include "gui/graphs/YVector2DEditor.h"
#include "gui/core/layout/YGridLayout.h"
#include "gui/core/events/YSystemEvent.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kAxisStrip = 41;
constexpr int32_t kBottomStrip = 17;
constexpr int32_t kPlainMargin = 5;
constexpr int32_t kSmallFont = 3;
constexpr double kZoomerMinimalPage = 1e-8;
// A renderer labels an axis only when more than this share of it is visible.
constexpr double kRendererMinimalWindow = 0.1;
// Serves both as the smallest side of a zoom selection and as the tolerance in SnapToGrid. It has
// an effect only next to 0: added to 0.5 it leaves 0.5 unchanged, so comparisons there are exact.
constexpr double kEmpty = 1e-50;
constexpr int32_t kCursorCross = 2;
constexpr int32_t kCursorMove = 9;
// The four arrow keys have consecutive codes: 37 left, 38 up, 39 right, 40 down. OnUnhandledInput
// relies on this for its range test and for kKeyLeft + 1 and + 2.
constexpr int32_t kKeyLeft = 37;
constexpr int32_t kKeyDown = 40;
// AlignedTextOut bits.
constexpr int32_t kTextCentre = 0x01;
constexpr int32_t kTextRight = 0x02;
constexpr int32_t kTextBottom = 0x04;
constexpr int32_t kTextMiddle = 0x08;
constexpr int32_t kTextSingleLine = 0x10;
// Content alignments "right,center" and "left,center".
constexpr uint8_t kContentRightMiddle = 6;
constexpr uint8_t kContentLeftMiddle = 5;

// Edges are inclusive, so a rectangle with left equal to right is one pixel wide and not empty.
bool IsEmpty(const YRectangle& r)
{
    return r.right < r.left || r.bottom < r.top;
}

// The alpha is cut to a byte, so callers must pass 0 to 255.
YColor WithAlpha(YColor colour, int32_t alpha)
{
    colour.alpha = static_cast<uint8_t>(alpha);
    return colour;
}

// Halves go up.
int32_t Round(double value)
{
    // floor keeps the rounding even across zero: -1.7 gives floor(-1.2) = -2, where a plain cast
    // of -1.2 would give -1.
    return static_cast<int32_t>(std::floor(value + 0.5));
}

// Draws one label of a renderer in the editor's axis colour and small font. A null alignment keeps
// the one the label already has, which the bottom axis uses; a label without content is skipped.
void DrawRendererLabel(YDrawer* drawer, YAxisRenderer::Label* label, YColor colour, const uint8_t* alignment)
{
    YContentData* content = label->content.MakePrivate();
    if (content == nullptr)
        return;
    // The index is set to -1 along with the explicit colour, so that no style colour is selected
    // beside it.
    content->colourIndex = -1;
    content->explicitColour = colour.GetValue();
    content->fontIndex = kSmallFont;
    if (alignment != nullptr)
        content->alignment = *alignment;
    content->Draw(drawer, label->rectangle);
}

void FillLine(YDrawer* drawer, const YRectangle& line, YColor colour)
{
    drawer->FillRectangle(line, colour, YColorOp::Alphablend);
}

// Major lines at the inner labels, minor lines at the supplied ticks or between the labels;
// every line's normalised value goes to the record.
template <class Line>
void DrawRendererGrid(const YAxisRenderOutput& output, int32_t divisions, YArray<double>& record, YColor major,
                      YColor minor, const Line& line)
{
    const int32_t n = output.labels.GetCount();
    // The first and last labels get no major line. Labels at 0, 0.25, 0.5, 0.75 and 1 give lines
    // at the three inner ones, and two labels or fewer give none.
    for (int32_t i = 1; i < n - 1; ++i) {
        line(static_cast<int32_t>(output.labels[i]->pixel), major);
        record.Add(output.labels[i]->value);
    }
    // Ticks supplied by the renderer replace the even subdivision below; the two are never mixed.
    if (output.supplied != 0) {
        for (const YAxisRenderOutput::MinorTick& tick : output.minorTicks) {
            line(static_cast<int32_t>(tick.pixel), minor);
            record.Add(tick.value);
        }
        return;
    }
    // Unlike the major lines, the subdivision includes the intervals next to the first and last
    // label. k runs from 1 to divisions - 1, so a label's own position is not drawn again, and
    // divisions of 1 or less add nothing.
    for (int32_t i = 1; i < n; ++i) {
        const int32_t p0 = static_cast<int32_t>(output.labels[i - 1]->pixel);
        const int32_t dp = static_cast<int32_t>(output.labels[i]->pixel) - p0;
        const double dv = output.labels[i]->value - output.labels[i - 1]->value;
        for (int32_t k = 1; k < divisions; ++k) {
            // Multiplying before dividing keeps the rounding error from adding up: 50 pixels in 4
            // parts give offsets 12, 25 and 37, not 12, 24 and 36. The recorded value is
            // interpolated separately in double and so is not bound to whole pixels.
            line(p0 + (k * dp) / divisions, minor);
            record.Add(output.labels[i - 1]->value + k * dv / divisions);
        }
    }
}

} // namespace

YColor YGraph::GetColor(YGraphEditor*, YDrawer* drawer)
{
    const YColor base = color.alpha != 0 ? color : drawer->GetStateColor(colorIndex);
    // The clamp comes before the cast to integer, which is undefined for values out of range. An
    // alpha of 200 at opacity 0.5 gives 100, at opacity 2 it gives 255, and at opacity 0 the next
    // line raises it to 1.
    const double scaled = std::clamp(static_cast<double>(base.alpha) * opacity, 0.0, 255.0);
    return WithAlpha(base, std::max(1, static_cast<int32_t>(scaled)));
}

// The unit range for graphs that have no range of their own; AddGraph may take it over as the
// editor's full range.
void YGraph::GetRanges(double& minX, double& maxX, double& minY, double& maxY)
{
    minX = 0.0;
    maxX = 1.0;
    minY = 0.0;
    maxY = 1.0;
}

YGraph::YOverlayPainter::YOverlayPainter(YGraphEditor* host, YGraph* painted)
    : YControl(host, YString()), graph(painted), editor(host), invalidator(this)
{
    controlType = TypeNoBackground;
    SetPassiveOverlay();
    saveLayoutRatio = 0;
}

// The drawer is shifted back by the overlay's origin, so a graph paints in the editor's
// coordinates whether the editor or this painter calls it. With overlayRect.left at 40, the
// graph's x of 50 lands at 10 in this control.
void YGraph::YOverlayPainter::PaintContent(YDrawer* drawer)
{
    YDrawer view(drawer, -editor->overlayRect.left, -editor->overlayRect.top);
    graph->Paint(editor, &view);
}

// Converts to the editor's coordinates and asks the editor, not just this painter's graph, because
// the overlay covers the area of the other graphs too.
int32_t YGraph::YOverlayPainter::GetCursor(int32_t px, int32_t py, YCursor*& custom)
{
    return editor->GetCursor(px + editor->overlayRect.left, py + editor->overlayRect.top, custom);
}

YGraphEditor::YGraphEditor(YControl* parentControl, const YString& editorName)
    : YControl(parentControl, editorName), invalidator(this)
{
    SetControlType(TypeControl);
    auto* corner = new YLayoutCorner(this);
    constexpr uint8_t allButtons = YZoomer::ButtonZoomIn | YZoomer::ButtonZoomOut | YZoomer::ButtonZoomDefault;
    zoomerX = new YZoomer(this, YString::BorrowStatic("ZoomerX"), 1, 0.0, 1.0, allButtons, kZoomerMinimalPage);
    zoomerX->onChange.Connect<&YGraphEditor::OnZoomerChange>(this);
    // The horizontal zoomer is tied directly to the first half of visibleRange. ApplyZoom computes
    // just the second half, so without these pointers the X window would not follow the zoomer.
    zoomerX->visibleStart = &visibleRange[0];
    zoomerX->visibleEnd = &visibleRange[1];
    zoomerX->Update(false);
    corner->bottomBand.AddControl(zoomerX);
    // The vertical zoomer gets no such pointers: it counts from the top while visibleRange counts
    // from the bottom, and ApplyZoom does the conversion.
    zoomerY = new YZoomer(this, YString::BorrowStatic("ZoomerY"), 2, 0.0, 1.0, allButtons, kZoomerMinimalPage);
    zoomerY->onChange.Connect<&YGraphEditor::OnZoomerChange>(this);
    corner->rightBand.AddControl(zoomerY);
}

YGraphEditor::~YGraphEditor()
{
    // Keeps another thread from walking the list while it is emptied.
    auto guard = LockExclusive();
    graphs.Clear();
}

void YGraphEditor::AddGraph(YGraph* graph, bool takeRanges)
{
    {
        auto guard = LockExclusive();
        graphs.Add(graph);
        // Tested after the Add, so a count of 1 means this is the first graph. Later graphs leave
        // the full ranges alone even with takeRanges set.
        if (takeRanges && graphs.GetCount() == 1)
            graph->GetRanges(fullRangeX.min, fullRangeX.max, fullRangeY.min, fullRangeY.max);
        // The null test keeps a graph's existing painter. Arrange gives the painter its place and
        // size.
        if (graph->GetFlag(YGraph::FlagOwnOverlay) && graph->overlayPainter == nullptr)
            graph->overlayPainter = new YGraph::YOverlayPainter(this, graph);
        // Fits the new graph to the present rectangle and window at once, without waiting for the
        // next Arrange or zoom.
        graph->UpdateTransform(this);
    }
    InvalidateControl();
}

// A side with an axis gets a strip for its labels, the others a narrow border; the top has no
// axis. With the left and bottom axes on, the result is 41, 5, 5, 17 in the order left, top,
// right, bottom.
YGraphEditor::Margins YGraphEditor::GetMargins() const
{
    auto guard = LockShared();
    return {HasOption(LeftAxis) ? kAxisStrip : kPlainMargin, kPlainMargin,
            HasOption(RightAxis) ? kAxisStrip : kPlainMargin, HasOption(BottomAxis) ? kBottomStrip : kPlainMargin};
}

// The minimum leaves room for one horizontal label spacing and 30 pixels of height. With a spacing
// of 60 and the left and bottom axes on, that is 60 + 41 + 5 = 106 by 30 + 5 + 17 = 52, and
// GetPreferredSize makes it 202 by 148.
void YGraphEditor::GetContentSize(int32_t& contentWidth, int32_t& contentHeight)
{
    const Margins m = GetMargins();
    contentWidth = labelSpacingX + m.left + m.right;
    contentHeight = 30 + m.top + m.bottom;
}

void YGraphEditor::GetPreferredSize(int32_t& preferredWidth, int32_t& preferredHeight)
{
    GetContentSize(preferredWidth, preferredHeight);
    preferredWidth += 96;
    preferredHeight += 96;
}

void YGraphEditor::Arrange()
{
    // GetMargins takes the shared lock while this exclusive one is held, so the control's lock
    // must allow that nesting.
    auto guard = LockExclusive();
    YControl::Arrange();
    const YRectangle& c = contentRect;
    const Margins m = GetMargins();
    // All later geometry derives from this rectangle. A content rectangle from 0 to 299 across,
    // with a left axis and no right one, gives a graph from 41 to 294. When the control is smaller
    // than its margins the result is empty, which PaintContent and OnEvent check for.
    graphRect = {c.left + m.left, c.top + m.top, c.right - m.right, c.bottom - m.bottom};
    frameRect = {graphRect.left - 1, graphRect.top - 1, graphRect.right + 1, graphRect.bottom + 1};
    // Reaches beyond the graph to the top and right edges of the content, so overlay graphs can
    // draw over the top border and the right axis strip.
    overlayRect = {graphRect.left - 2, c.top, c.right, graphRect.bottom + 2};
    zoomerX->SetVisible(HasOption(ZoomX));
    zoomerY->SetVisible(HasOption(ZoomY));
    for (YGraph* graph : graphs) {
        // Has to come after graphRect is set, since the transforms are fitted to it.
        graph->UpdateTransform(this);
        if (graph->GetFlag(YGraph::FlagOwnOverlay) && graph->overlayPainter != nullptr) {
            YGraph::YOverlayPainter* painter = graph->overlayPainter;
            painter->x = overlayRect.left;
            painter->y = overlayRect.top;
            // The + 1 follows from the inclusive edges; the maximum stops an empty rectangle from
            // giving a negative size.
            painter->SetClientSize(std::max(0, overlayRect.right - overlayRect.left + 1),
                                   std::max(0, overlayRect.bottom - overlayRect.top + 1));
        }
    }
}

// Carries the zoomers' state over to the visible window and the graphs. Code that moves a zoomer
// with false as the last argument calls this afterwards, so a change of both axes is applied in
// one go.
void YGraphEditor::ApplyZoom()
{
    {
        auto guard = LockExclusive();
        // Mirrors the vertical axis: position 0.2 with page size 0.3, counted from the top,
        // becomes the window 0.5 to 0.8 counted from the bottom.
        visibleRange[2] = 1.0 - (zoomerY->position + zoomerY->pageSize);
        visibleRange[3] = 1.0 - zoomerY->position;
    }
    // Called with the lock released; it is taken again for the walk over the graphs.
    Actualise();
    auto guard = LockExclusive();
    for (YGraph* graph : graphs)
        graph->UpdateTransform(this);
}

// Zooms around the value under the given point, on the axes whose option is set. The vertical
// anchor is mirrored for the zoomer: a value 0.8 up from the bottom is 0.2 from its top.
void YGraphEditor::ZoomInAt(int32_t px, int32_t py)
{
    if (HasOption(ZoomX))
        zoomerX->ZoomInAt(PixelToValueX(px), false);
    if (HasOption(ZoomY))
        zoomerY->ZoomInAt(1.0 - PixelToValueY(py), false);
    ApplyZoom();
}

void YGraphEditor::ZoomOutAt(int32_t px, int32_t py)
{
    if (HasOption(ZoomX))
        zoomerX->ZoomOutAt(PixelToValueX(px), false);
    if (HasOption(ZoomY))
        zoomerY->ZoomOutAt(1.0 - PixelToValueY(py), false);
    ApplyZoom();
}

// The result is a fraction of the full range, not a value in axis units; callers scale it by
// fullRangeX where they need those. The left edge gives the window's start and the right edge its
// end: with graphRect from 100 to 300 and a window of 0.2 to 0.6, pixel 200 gives 0.4. The
// rectangle must be more than one pixel wide.
double YGraphEditor::PixelToValueX(int32_t px) const
{
    const double* v = visibleRange;
    return v[0] + (v[1] - v[0]) * (px - graphRect.left) / (graphRect.right - graphRect.left);
}

// Measured from the bottom edge upwards, because pixel rows grow downwards and values grow
// upwards.
double YGraphEditor::PixelToValueY(int32_t py) const
{
    const double* v = visibleRange;
    return v[2] + (v[3] - v[2]) * (graphRect.bottom - py) / (graphRect.bottom - graphRect.top);
}

YString YGraphEditor::DefaultFormatValue(YGraphEditor*, double value)
{
    return FormatPercent(value);
}

// Takes the point in axis units and goes through the editor's FormatX and FormatY, so the label at
// the pointer reads like the axis labels.
YString YGraphEditor::DefaultFormatPoint(YGraphEditor* editor, const double point[2])
{
    YString text = editor->FormatX(point[0]);
    text += YString::BorrowStatic("\n");
    text += editor->FormatY(point[1]);
    return text;
}

bool YGraphEditor::OnZoomGesture(YSystemEvent* event, int32_t px, int32_t py, bool& consumed)
{
    // Stays true on the paths that return from inside the switch. Cases that leave by break reach
    // the end, which resets it and lets OnEvent pass the event on.
    consumed = true;
    const bool alt = (event->modifiers & YSystemEvent::Alt) != 0;
    const bool inside = px >= graphRect.left && px <= graphRect.right && py >= graphRect.top && py <= graphRect.bottom;
    switch (event->type) {
    case YSystemEvent::LeftDown:
        if (!alt || !inside)
            break;
        // Both corners start at the pressed point. They are kept as fractions of the full range,
        // not pixels, so they keep their meaning when the window changes. Elements 0 and 1 are the
        // start, 2 and 3 the moving corner.
        selection[0] = selection[2] = PixelToValueX(px);
        selection[1] = selection[3] = PixelToValueY(py);
        // The modifiers are read at the press alone; from then on the option decides what the drag
        // does, even if the keys are released.
        SetOption((event->modifiers & YSystemEvent::Control) != 0 ? Panning : Selecting, true);
        InvalidateControl();
        return true;
    case YSystemEvent::LeftUp: {
        // Ends a pan, after which the release still goes on to the graphs; the release that ends a
        // selection is taken here.
        SetOption(Panning, false);
        if (!HasOption(Selecting))
            break;
        SetOption(Selecting, false);
        const double x0 = std::min(selection[0], selection[2]);
        const double x1 = std::max(selection[0], selection[2]);
        const double y0 = std::min(selection[1], selection[3]);
        const double y1 = std::max(selection[1], selection[3]);
        // A press without a real drag, or a drag along one axis only, spans no area. It just
        // removes the frame and leaves the zoom as it was.
        if (x1 - x0 < kEmpty || y1 - y0 < kEmpty) {
            InvalidateControl();
            return true;
        }
        zoomerX->SetValues(zoomerX->minimum, zoomerX->maximum, x0, x1 - x0, false);
        // The zoomer's start is the upper edge counted from the top: a selection from 0.5 to 0.8
        // becomes position 0.2 and page size 0.3.
        zoomerY->SetValues(zoomerY->minimum, zoomerY->maximum, 1.0 - y1, y1 - y0, false);
        ApplyZoom();
        return true;
    }
    // Both double clicks zoom but leave by break, so the event also travels on to the graphs.
    case YSystemEvent::LeftDoubleClick:
        if (alt && inside)
            ZoomOutAt(px, py);
        break;
    case YSystemEvent::RightDoubleClick:
        if (alt && inside)
            ZoomInAt(px, py);
        break;
    case YSystemEvent::MouseMove:
        // The label follows the pointer, so any move needs a repaint, even one that is not part of
        // a drag.
        if (HasOption(CursorValue))
            InvalidateControl();
        if (HasOption(Panning)) {
            // Moves the window against the pointer so the grabbed value stays under it: grabbed at
            // 0.40, pointer now over 0.45 and position 0.30 give 0.25. The vertical line has the
            // opposite signs because its zoomer counts from the top.
            zoomerX->SetPosition(zoomerX->position + selection[0] - PixelToValueX(px), false);
            zoomerY->SetPosition(PixelToValueY(py) + zoomerY->position - selection[1], false);
            ApplyZoom();
            // Read again after ApplyZoom, since the same pixel now stands for another value. If a
            // zoomer did not move the whole way, the anchor restarts at the pointer, and dragging
            // back takes effect at once.
            selection[0] = PixelToValueX(px);
            selection[1] = PixelToValueY(py);
            return true;
        }
        if (HasOption(Selecting)) {
            selection[2] = PixelToValueX(px);
            selection[3] = PixelToValueY(py);
            InvalidateControl();
            return true;
        }
        break;
    default:
        break;
    }
    consumed = false;
    return false;
}

int32_t YGraphEditor::OnUnhandledInput(YSystemEvent* event, int32_t px, int32_t py)
{
    switch (event->type) {
    case YSystemEvent::Wheel:
        // A negative step zooms out, anything else zooms in. The event counts as handled even if
        // neither zoom option is set.
        if (GetWheelSteps(event) < 0)
            ZoomOutAt(px, py);
        else
            ZoomInAt(px, py);
        return 1;
    case YSystemEvent::KeyDown:
        if (event->keyCode < kKeyLeft || event->keyCode > kKeyDown)
            break;
        switch (event->keyCode) {
        case kKeyLeft:
            zoomerX->scrollBar->StepBackward(true);
            break;
        case kKeyLeft + 2:
            zoomerX->scrollBar->StepForward(true);
            break;
        // Up steps backward because the vertical scroll bar counts from the top.
        case kKeyLeft + 1:
            zoomerY->scrollBar->StepBackward(true);
            break;
        default:
            zoomerY->scrollBar->StepForward(true);
            break;
        }
        return 1;
    // The release of an arrow key is taken like its press, so the base class does not see one
    // without the other.
    case YSystemEvent::KeyUp:
        if (event->keyCode < kKeyLeft || event->keyCode > kKeyDown)
            break;
        return 1;
    case YSystemEvent::Character: {
        const char16_t c = event->character;
        if (c < u'0' || c > u'9' || !(HasOption(ZoomX) || HasOption(ZoomY)))
            return 0;
        // Key 1 gives n = 0 and shows the full range, and each further key shows three quarters of
        // the one before: 2 gives 0.75 and 5 about 0.32. Key 0 comes after 9 with n = 9, about
        // 0.075.
        const int32_t n = c == u'0' ? 9 : c - u'1';
        const double share = std::pow(0.75, n);
        if (HasOption(ZoomX))
            zoomerX->SetZoom(share, true);
        if (HasOption(ZoomY))
            zoomerY->SetZoom(share, true);
        return 1;
    }
    default:
        break;
    }
    return YControl::OnEvent(event) ? 1 : 0;
}

bool YGraphEditor::OnEvent(YSystemEvent* event)
{
    const int32_t px = event->x - windowX;
    const int32_t py = event->y - windowY;
    // The gestures set both zoomers at once, so they need both options.
    if (HasOption(ZoomX) && HasOption(ZoomY)) {
        bool consumed = false;
        if (OnZoomGesture(event, px, py, consumed) || consumed)
            return true;
    }
    int32_t handled = 0;
    {
        // The shared lock is held while the graphs handle the event, so the list cannot change
        // during the walk. The walk ends at the first graph that handles it. It starts at index 0,
        // the graph PaintGraphs paints last within a pass and so the upper one.
        auto guard = LockShared();
        if (!IsEmpty(graphRect))
            for (int32_t i = 0; i < graphs.GetCount() && handled == 0; ++i)
                if (graphs[i]->TakesInput())
                    handled = graphs[i]->OnMouse(this, event);
    }
    if (handled != 0) {
        // The base class still sees mouse events that a graph handled; handled keys stop here, so
        // one key press does not act twice.
        if (!event->IsKey())
            YControl::OnEvent(event);
        return true;
    }
    return OnUnhandledInput(event, px, py) != 0;
}

int32_t YGraphEditor::GetCursor(int32_t px, int32_t py, YCursor*& custom)
{
    auto guard = LockShared();
    // A drag in progress decides the cursor before any graph is asked, so it does not flicker as
    // the pointer crosses them.
    if (HasOption(Panning))
        return kCursorMove;
    if (HasOption(Selecting))
        return kCursorCross;
    // The first graph with an answer wins, in the same order as for input; -1 passes the question
    // on.
    for (YGraph* graph : graphs)
        if (graph->TakesInput())
            if (const int32_t cursor = graph->GetCursor(this, px, py, custom); cursor != -1)
                return cursor;
    uint8_t mouse = 0;
    GetMouseState(mouse);
    if ((mouse & YSystemEvent::Alt) != 0 && (HasOption(ZoomX) || HasOption(ZoomY)))
        return (mouse & YSystemEvent::Control) != 0 ? kCursorMove : kCursorCross;
    return YControl::GetCursor(px, py, custom);
}

// Paints the labels below the graph and the vertical grid lines. A renderer does both while more
// than a tenth of the range is visible; otherwise labels and lines fall back to fixed pixel
// spacings. Just the renderer's lines are recorded for snapping.
void YGraphEditor::PaintBottomAxis(YDrawer* drawer, const YRectangle& c, YColor axis, YColor major, YColor minor)
{
    const YRectangle& g = graphRect;
    const double vmin = visibleRange[0];
    const double vmax = visibleRange[1];
    YAxisRenderer* renderer = axisX != nullptr ? axisX : defaultAxisX;
    const YRectangle strip{g.left, g.bottom + 1, g.right, c.bottom};
    const auto vertical = [&](int32_t column, YColor colour) {
        FillLine(drawer, {column, g.top, column, g.bottom}, colour);
    };
    if (renderer != nullptr && vmax - vmin > kRendererMinimalWindow) {
        YAxisRenderOutput output;
        renderer->Render(drawer, strip, YAxisRenderer::Horizontal, output, YAxisLayout{}, vmin, vmax);
        // Covers the graph and the label strip together, because the labels and the grid lines are
        // both drawn under this clip.
        YDrawerClipGuard clip(drawer, {g.left, g.top, g.right, c.bottom});
        // The option governs the labels alone; the grid is drawn without it too.
        if (HasOption(BottomAxis))
            for (YAxisRenderer::Label* label : output.labels)
                DrawRendererLabel(drawer, label, axis, nullptr);
        DrawRendererGrid(output, gridDivisionsX, gridValuesX, major, minor, vertical);
        return;
    }
    const int32_t w = g.right - g.left + 1;
    if (HasOption(BottomAxis)) {
        YFont* small = drawer->GetStdFont(kSmallFont);
        const auto text = [&](double v) { return FormatX(fullRangeX.min + (fullRangeX.max - fullRangeX.min) * v); };
        drawer->AlignedTextOut(small, strip, text(vmin), kTextSingleLine | kTextMiddle, axis, YColorOp::Alphablend);
        drawer->AlignedTextOut(small, strip, text(vmax), kTextSingleLine | kTextMiddle | kTextRight, axis,
                               YColorOp::Alphablend);
        // The number of intervals, with the two ends already labelled above. A width of 400 and a
        // spacing of 80 give 5, so inner labels stand at 80, 160, 240 and 320; a narrow graph
        // gives 0 and no inner labels.
        const int32_t n = labelSpacingX > 0 ? w / labelSpacingX : 0;
        for (int32_t i = 1; i < n; ++i) {
            const int32_t at = g.left + (i * w) / n;
            drawer->AlignedTextOut(small, {at - labelSpacingX, g.bottom + 1, at + labelSpacingX, c.bottom},
                                   text(vmin + i * (vmax - vmin) / n), kTextSingleLine | kTextMiddle | kTextCentre,
                                   axis, YColorOp::Alphablend);
        }
    }
    if (labelSpacingX <= 0 || gridDivisionsX <= 0)
        return;
    // Makes the grid cells roughly square when the label spacings differ. With spacings of 80
    // across and 20 down, 4 divisions and a graph of 400 by 200, m is 4 and total is 5 * 4 * 4 =
    // 80, a line each 5 pixels. PaintLeftAxis gets m = 1 and total 10 * 4 = 40, also 5 pixels.
    const int32_t m = std::max(1, labelSpacingY > 0 ? labelSpacingX / labelSpacingY : 1);
    const int32_t total = (w / labelSpacingX) * gridDivisionsX * m;
    for (int32_t j = 1; j < total; ++j)
        vertical(g.left + (j * w) / total, j % gridDivisionsX == 0 ? major : minor);
}

// The vertical counterpart of PaintBottomAxis, with values growing upwards from the bottom edge.
// The strip ends 4 pixels before the graph to keep the labels off its frame.
void YGraphEditor::PaintLeftAxis(YDrawer* drawer, const YRectangle& c, YColor axis, YColor major, YColor minor)
{
    const YRectangle& g = graphRect;
    const double vmin = visibleRange[2];
    const double vmax = visibleRange[3];
    YAxisRenderer* renderer = axisY != nullptr ? axisY : defaultAxisY;
    const YRectangle strip{c.left, g.top, g.left - 4, g.bottom};
    const auto horizontal = [&](int32_t row, YColor colour) { FillLine(drawer, {g.left, row, g.right, row}, colour); };
    if (renderer != nullptr && vmax - vmin > kRendererMinimalWindow) {
        YAxisRenderOutput output;
        renderer->Render(drawer, strip, YAxisRenderer::Vertical, output, YAxisLayout{}, vmin, vmax);
        YDrawerClipGuard clip(drawer, {c.left, g.top, g.right, g.bottom});
        for (YAxisRenderer::Label* label : output.labels)
            DrawRendererLabel(drawer, label, axis, &kContentRightMiddle);
        DrawRendererGrid(output, gridDivisionsY, gridValuesY, major, minor, horizontal);
        return;
    }
    const int32_t h = g.bottom - g.top + 1;
    if (HasOption(LeftAxis)) {
        YFont* small = drawer->GetStdFont(kSmallFont);
        const auto text = [&](double v) { return FormatY(fullRangeY.min + (fullRangeY.max - fullRangeY.min) * v); };
        drawer->AlignedTextOut(small, strip, text(vmin), kTextSingleLine | kTextBottom | kTextRight, axis,
                               YColorOp::Alphablend);
        // Without the bottom or middle bit the text sits at the top of the strip, where the
        // highest visible value belongs.
        drawer->AlignedTextOut(small, strip, text(vmax), kTextSingleLine | kTextRight, axis, YColorOp::Alphablend);
        const int32_t n = labelSpacingY > 0 ? h / labelSpacingY : 0;
        for (int32_t i = 1; i < n; ++i) {
            const int32_t at = g.bottom - (i * h) / n;
            // The box reaches 10 pixels to either side of the position, so the middle alignment
            // centres the text on it.
            drawer->AlignedTextOut(small, {c.left, at - 10, g.left - 4, at + 10}, text(vmin + i * (vmax - vmin) / n),
                                   kTextSingleLine | kTextMiddle | kTextRight, axis, YColorOp::Alphablend);
        }
    }
    if (labelSpacingY <= 0 || gridDivisionsY <= 0)
        return;
    const int32_t m = std::max(1, labelSpacingX > 0 ? labelSpacingY / labelSpacingX : 1);
    const int32_t total = (h / labelSpacingY) * m * gridDivisionsY;
    for (int32_t j = 1; j < total; ++j)
        horizontal(g.bottom - (j * h) / total, j % gridDivisionsY == 0 ? major : minor);
}

// Labels a second scale, rightRange, over the same visible window as the left axis. It adds no
// grid lines, so neither the grid nor snapping depends on it.
void YGraphEditor::PaintRightAxis(YDrawer* drawer, const YRectangle& c, YColor axis)
{
    const YRectangle& g = graphRect;
    const double vmin = visibleRange[2];
    const double vmax = visibleRange[3];
    YAxisRenderer* renderer = axisRight != nullptr ? axisRight : defaultAxisRight;
    const YRectangle strip{g.right + 4, g.top, c.right, g.bottom};
    if (renderer != nullptr && vmax - vmin > kRendererMinimalWindow) {
        YAxisRenderOutput output;
        renderer->Render(drawer, strip, YAxisRenderer::Vertical, output, YAxisLayout{}, vmin, vmax);
        YDrawerClipGuard clip(drawer, {g.right, g.top, c.right, g.bottom});
        for (YAxisRenderer::Label* label : output.labels)
            DrawRendererLabel(drawer, label, axis, &kContentLeftMiddle);
        return;
    }
    if (!HasOption(RightAxis))
        return;
    YFont* small = drawer->GetStdFont(kSmallFont);
    const auto text = [&](double v) { return FormatRight(rightRange.min + (rightRange.max - rightRange.min) * v); };
    drawer->AlignedTextOut(small, strip, text(vmin), kTextSingleLine | kTextBottom, axis, YColorOp::Alphablend);
    drawer->AlignedTextOut(small, strip, text(vmax), kTextSingleLine, axis, YColorOp::Alphablend);
    const int32_t h = g.bottom - g.top + 1;
    const int32_t n = labelSpacingY > 0 ? h / labelSpacingY : 0;
    for (int32_t i = 1; i < n; ++i) {
        const int32_t at = g.bottom - (i * h) / n;
        drawer->AlignedTextOut(small, {g.right + 4, at - 10, c.right, at + 10}, text(vmin + i * (vmax - vmin) / n),
                               kTextSingleLine | kTextMiddle, axis, YColorOp::Alphablend);
    }
}

// Paints from the last graph to the first, so index 0 ends up above the others of its pass; graphs
// flagged as on top follow in a second pass. Graphs with their own overlay are left out of both,
// because their painters draw them.
void YGraphEditor::PaintGraphs(YDrawer* drawer)
{
    bool onTop = false;
    for (int32_t i = graphs.GetCount() - 1; i >= 0; --i) {
        YGraph* graph = graphs[i];
        if (graph->GetFlag(YGraph::FlagOnTop))
            onTop = true;
        else if (graph->GetFlag(YGraph::FlagVisible) && !graph->GetFlag(YGraph::FlagOwnOverlay))
            graph->Paint(this, drawer);
    }
    if (!onTop)
        return;
    for (int32_t i = graphs.GetCount() - 1; i >= 0; --i) {
        YGraph* graph = graphs[i];
        if (graph->GetFlag(YGraph::FlagOnTop) && graph->GetFlag(YGraph::FlagVisible) &&
            !graph->GetFlag(YGraph::FlagOwnOverlay))
            graph->Paint(this, drawer);
    }
}

void YGraphEditor::PaintContent(YDrawer* drawer)
{
    if (IsEmpty(graphRect))
        return;
    const YRectangle& g = graphRect;
    const YRectangle c = contentRect;
    YColor base;
    GetStateColor(base, 1);
    // Adding 1 makes the shift by 8 exact at full opacity: 256 * 150 >> 8 is 150, while 255 would
    // give 149.
    const int32_t a = base.alpha + 1;
    const YColor axis = WithAlpha(base, (a * 150) >> 8);
    // The grid uses the inverted text colour so it stands apart from the axis. The alpha of 0 is a
    // placeholder that the next two lines replace.
    const YColor inverse(static_cast<uint8_t>(255 - base.blue), static_cast<uint8_t>(255 - base.green),
                         static_cast<uint8_t>(255 - base.red), 0);
    const YColor major = WithAlpha(inverse, (a * 120) >> 8);
    const YColor minor = WithAlpha(inverse, (a * 50) >> 8);
    if (HasOption(AxisLines)) {
        if (HasOption(BottomAxis)) {
            drawer->MoveTo({g.left, g.bottom});
            drawer->LineTo({g.right, g.bottom}, axis, YColorOp::Alphablend);
        }
        if (HasOption(LeftAxis) || HasOption(RightAxis)) {
            drawer->MoveTo({g.left, g.top});
            drawer->LineTo({g.left, g.bottom}, axis, YColorOp::Alphablend);
        }
    }
    // The records and their ready marks must be reset together: a mark left at 1 would make
    // SnapToGrid search a new, unsorted record.
    gridValuesX.Free();
    gridValuesY.Free();
    gridValuesXReady = 0;
    gridValuesYReady = 0;
    {
        // Held for the axes alone and released before the graphs paint.
        YLockGuard guard(graphLock, -1);
        PaintBottomAxis(drawer, c, axis, major, minor);
        PaintLeftAxis(drawer, c, axis, major, minor);
        PaintRightAxis(drawer, c, axis);
    }
    // Emptied before the graphs paint, so a text from the previous paint is not shown again. A
    // text found afterwards takes precedence over the pointer's value.
    statusText = YString();
    PaintGraphs(drawer);
    if (!statusText.IsEmpty()) {
        DrawCursorLabel(drawer, statusText, statusColor);
    } else if (HasOption(CursorValue)) {
        YVector2DT<int32_t> mouse;
        GetCursorPositionInControl(mouse);
        if (mouse.x >= g.left && mouse.x <= g.right && mouse.y >= g.top && mouse.y <= g.bottom) {
            // PixelToValueX and PixelToValueY give fractions; here they are scaled to axis units
            // for FormatPoint.
            const double point[2] = {fullRangeX.min + (fullRangeX.max - fullRangeX.min) * PixelToValueX(mouse.x),
                                     fullRangeY.min + (fullRangeY.max - fullRangeY.min) * PixelToValueY(mouse.y)};
            DrawCursorLabel(drawer, FormatPoint(point), drawer->GetStateColor(1));
        }
    }
    if (HasOption(Selecting)) {
        const double* v = visibleRange;
        // Turns the stored fractions back into pixels, the reverse of PixelToValueX: with
        // graphRect from 100 to 300 and a window of 0.2 to 0.6, 0.4 gives 200.
        const auto column = [&](double value) {
            return Round(g.left + (value - v[0]) * (g.right - g.left) / (v[1] - v[0]));
        };
        const auto row = [&](double value) {
            return Round(g.bottom - (value - v[2]) * (g.bottom - g.top) / (v[3] - v[2]));
        };
        const int32_t x0 = column(selection[0]);
        const int32_t x1 = column(selection[2]);
        const int32_t y0 = row(selection[1]);
        const int32_t y1 = row(selection[3]);
        // The drag may run in any direction, so the corners are put in order first.
        drawer->DrawSelectionRectangle(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1), 7);
    }
}

void YGraphEditor::WriteHelp(YXmlItem* item)
{
    auto guard = LockShared();
    YControl::WriteHelp(item);
    item->SetAttribute(YString("controlname"), YTranslate(YString("Graph editor")));
    item->SetAttribute(YString("control"), YTranslate(YString("Graph editor will show and edit one or more graphs.")));
    const auto line = [item](const char* text) {
        item->AddSubItem(YString("controlitem"))->Text = YTranslate(YString::CopyFromAnsi(text));
    };
    line("<control>Zoomers</control> below and on the right control zoom and position of the view.");
    line("<control>Mouse wheel</control> zooms in or out. Alternatively you can zoom in using <control>Alt + right "
         "button double click</control> and out using <control>Alt + left button double click</control>. You can "
         "also use keyboard <control>numbers 0 to 9</control> to quickly set zoom level.");
    line("<control>Drag a rectangle using the left mouse button while holding Alt</control> zooms into the selected "
         "rectangle if possible.");
    line("<control>Drag using the left mouse button while holding Alt and Ctrl</control> to scroll the view. This is "
         "not possible when zoomed all the way out.");
    // The graphs add their own help after the editor's general lines.
    for (YGraph* graph : graphs)
        graph->AddHelp(item);
}

// Stores each graph under its list index, as graph0, graph1 and so on, so a saved state fits only
// if the graphs are added in the same order when it is loaded. The result is true if the base
// class or at least one graph wrote something.
bool YGraphEditor::SaveState(YXmlItem* item)
{
    auto guard = LockExclusive();
    bool wrote = YControl::SaveState(item);
    for (int32_t i = 0; i < graphs.GetCount(); ++i) {
        YString key = YString::BorrowStatic("graph");
        key += YString::FromInt(i);
        if (graphs[i]->Store(item->GetSubItem(key)))
            wrote = true;
    }
    return wrote;
}

void YGraphEditor::LoadState(YXmlItem* item)
{
    {
        auto guard = LockExclusive();
        YControl::LoadState(item);
        for (int32_t i = 0; i < graphs.GetCount(); ++i) {
            YString key = YString::BorrowStatic("graph");
            key += YString::FromInt(i);
            // A graph without a stored entry keeps its present state.
            if (YXmlItem* sub = item->FindSubItem(key))
                graphs[i]->Load(sub);
        }
    }
    // Brings the vertical window and the graphs' transforms in line with the zoomers after
    // loading, once the lock above is released.
    ApplyZoom();
}

// Ties three XML element names to their control classes, so that a loader can create these
// controls by name. The names must match those used in the layouts.
void YRegisterGraphCreators()
{
    YControl::YXmlLoader::AddCreator(
        new YControl::YXmlLoader::Control<YGraphEditor>(YString::BorrowStatic("grapheditor")));
    YControl::YXmlLoader::AddCreator(
        new YControl::YXmlLoader::Control<YVector2DEditor>(YString::BorrowStatic("vector2deditor")));
    YControl::YXmlLoader::AddCreator(
        new YControl::YXmlLoader::Control<YSignalGeneratorEditor>(YString::BorrowStatic("signalgeneratoreditor")));
}

namespace {

// The grid gets both ends once per paint; a tie goes to the upper position.
double SnapToGrid(YArray<double>& grid, uint8_t& ready, double f)
{
    // Without recorded lines, as before the first paint or after an axis with fixed spacing, the
    // value comes back unchanged.
    if (grid.GetCount() == 0)
        return f;
    // The ends are added and the record sorted at the first snap after a paint, because painting
    // records all major lines before the minor ones and the search below needs ascending order.
    if (ready == 0) {
        grid.Add(0.0);
        grid.Add(1.0);
        std::sort(grid.begin(), grid.end());
        ready = 1;
    }
    const int32_t n = grid.GetCount();
    if (n < 2)
        return grid[0];
    // The search narrows to two neighbours around f. A value outside the grid is given the first
    // or last pair at once, and the final comparison then picks the outer end: -0.1 snaps to 0 and
    // 1.1 to 1.
    int32_t lo = 0;
    int32_t hi = n - 1;
    if (f < grid[0] - kEmpty)
        hi = 1;
    else if (f > grid[n - 1] + kEmpty)
        lo = n - 2;
    while (hi - lo > 1) {
        const int32_t mid = lo + (hi - lo) / 2;
        if (grid[mid] <= f + kEmpty)
            lo = mid;
        else
            hi = mid;
    }
    // On a grid of 0, 0.25, 0.5, 0.75 and 1, the value 0.3 goes to 0.25, and 0.375, halfway
    // between two lines, goes to 0.5.
    return f - grid[lo] < grid[hi] - f ? grid[lo] : grid[hi];
}

} // namespace

// Takes and returns a fraction of the full range, the unit of PixelToValueX. The first call after
// a paint completes and sorts gridValuesX, so this is not a pure read.
double YGraphEditor::SnapToGridX(double fraction)
{
    return SnapToGrid(gridValuesX, gridValuesXReady, fraction);
}

// Works like SnapToGridX on the horizontal lines, with the fraction counted from the bottom.
double YGraphEditor::SnapToGridY(double fraction)
{
    return SnapToGrid(gridValuesY, gridValuesYReady, fraction);
}
