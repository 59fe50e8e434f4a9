#pragma once
// The control that shows and edits graphs: a graph rectangle inside margins that hold up to
// three axis strips, a grid behind the graphs, a normalised view window moved and sized by two
// zoomers, the mouse wheel, Alt gestures, arrow and digit keys, and the dispatch of input,
// cursor queries, painting and state to the graphs in the order they were added.
#include "core/YList.h"
#include "gui/core/control/YControl.h"
#include "gui/core/window/YControlInvalidator.h"
#include "gui/graphs/YGraph.h"

class YAxisRenderer;
class YSynchronizer;
class YZoomer;

class YGraphEditor : public YControl
{
public:
    // Option bits.
    static constexpr uint32_t ZoomX = 1u << 0;
    static constexpr uint32_t ZoomY = 1u << 1;
    static constexpr uint32_t BottomAxis = 1u << 2;
    static constexpr uint32_t LeftAxis = 1u << 3;
    static constexpr uint32_t AxisLines = 1u << 4;
    static constexpr uint32_t CursorValue = 1u << 5;
    static constexpr uint32_t Selecting = 1u << 6;
    static constexpr uint32_t Panning = 1u << 7;
    static constexpr uint32_t RightAxis = 1u << 8;

    struct Range
    {
        double min;
        double max;
    };
    struct Margins
    {
        int32_t left, top, right, bottom;
    };
    using FormatValue = YString (*)(YGraphEditor* editor, double value);
    using FormatPointText = YString (*)(YGraphEditor* editor, const double point[2]);

    YGraphEditor(YControl* parent, const YString& name);
    ~YGraphEditor() override;
    static YGraphEditor* CreateForXml(YControl* parentControl) { return new YGraphEditor(parentControl, YString()); }

    // Not owned. The first graph added with takeRanges supplies the full ranges.
    void AddGraph(YGraph* graph, bool takeRanges);
    int32_t GetGraphCount() const { return graphs.GetCount(); }
    YGraph* GetGraph(int32_t index) const { return graphs[index]; }
    // Brings the visible window, the layout and the graphs' transforms up to date with the zoomers.
    void ApplyZoom();
    // One zoom step around the value under a pixel (control coordinates) on each enabled axis.
    void ZoomInAt(int32_t px, int32_t py);
    void ZoomOutAt(int32_t px, int32_t py);
    // Normalised positions of a pixel column or row; not clamped.
    double PixelToValueX(int32_t px) const;
    double PixelToValueY(int32_t py) const;
    YString FormatX(double value) { return formatX(this, value); }
    YString FormatY(double value) { return formatY(this, value); }
    YString FormatRight(double value) { return formatRight(this, value); }
    YString FormatPoint(const double point[2]) { return formatPoint(this, point); }
    Margins GetMargins() const;
    // The label rectangle for the mouse at x, y inside the graph rectangle.
    void GetValueLabelRect(YRectangle& rectangle, int32_t px, int32_t py, int32_t labelWidth, int32_t labelHeight) const
    {
        YControl::GetValueLabelRect(rectangle, graphRect, px, py, labelWidth, labelHeight);
    }
    // The hint text or value read-out beside the mouse, inside the graph rectangle.
    void DrawCursorLabel(YDrawer* drawer, const YString& text, YColor colour)
    {
        DrawTextAtCursor(drawer, text, colour, &graphRect);
    }

    // The nearest grid position of the last paint's renderer grid (normalised); unchanged
    // without one.
    double SnapToGridX(double fraction);
    double SnapToGridY(double fraction);

    static YString DefaultFormatValue(YGraphEditor* editor, double value);
    static YString DefaultFormatPoint(YGraphEditor* editor, const double point[2]);

    void GetContentSize(int32_t& contentWidth, int32_t& contentHeight) override;
    void GetPreferredSize(int32_t& preferredWidth, int32_t& preferredHeight) override;
    // Stretches both ways.
    void GetStretchFlags(uint8_t& flags) override { flags = StretchX | StretchY; }
    void Arrange() override;
    void PaintContent(YDrawer* drawer) override;
    // Every repaint request of the editor also arranges it again.
    void Actualise() override { UpdateLayout(); }
    void WriteHelp(YXmlItem* item) override;
    bool ProvidesItemHelp() override { return true; }
    bool OnEvent(YSystemEvent* event) override;
    int32_t GetCursor(int32_t px, int32_t py, YCursor*& custom) override;
    bool SaveState(YXmlItem* item) override;
    void LoadState(YXmlItem* item) override;

    bool HasOption(uint32_t bit) const { return (options & bit) != 0; }
    void SetOption(uint32_t bit, bool value) { options = value ? options | bit : options & ~bit; }

    YArray<YGraph*> graphs;
    YRectangle graphRect{0, 0, -1, -1};
    YRectangle frameRect{0, 0, -1, -1};
    YRectangle overlayRect{0, 0, -1, -1};
    int32_t labelSpacingX = 60;
    int32_t labelSpacingY = 30;
    int32_t gridDivisionsX = 4;
    int32_t gridDivisionsY = 4;
    Range fullRangeX{0.0, 1.0};
    Range fullRangeY{0.0, 1.0};
    // The values of the right axis with built-in labels; its owner sets them.
    Range rightRange{0.0, 1.0};
    // vminX, vmaxX, vminY, vmaxY in normalised units.
    double visibleRange[4] = {0.0, 1.0, 0.0, 1.0};
    FormatValue formatX = &DefaultFormatValue;
    FormatValue formatY = &DefaultFormatValue;
    FormatValue formatRight = &DefaultFormatValue;
    FormatPointText formatPoint = &DefaultFormatPoint;
    YZoomer* zoomerX = nullptr;
    YZoomer* zoomerY = nullptr;
    // Not owned: installed by the owner; axisX, axisY and axisRight (set by a graph) come first.
    YAxisRenderer* defaultAxisX = nullptr;
    YAxisRenderer* defaultAxisY = nullptr;
    YAxisRenderer* defaultAxisRight = nullptr;
    YAxisRenderer* axisX = nullptr;
    YAxisRenderer* axisY = nullptr;
    YAxisRenderer* axisRight = nullptr;
    // Normalised positions of the renderer grid lines of the last paint.
    YArray<double> gridValuesX;
    YArray<double> gridValuesY;
    uint8_t gridValuesXReady = 0;
    uint8_t gridValuesYReady = 0;
    // Normalised corners of the zoom rectangle, or the pan anchor (x0, y0).
    double selection[4] = {0.0, 0.0, 0.0, 0.0};
    YControlInvalidator invalidator;
    // Not owned; held while the axes and the grid are computed from data other threads change.
    YSynchronizer* graphLock = nullptr;
    // Set by a graph while it paints; shown beside the mouse.
    YString statusText;
    YColor statusColor{0, 0, 0, 0};
    uint32_t options = ZoomX | ZoomY | BottomAxis | LeftAxis | AxisLines;

private:
    void OnZoomerChange(YOnNotifyParams*) { ApplyZoom(); }
    bool OnZoomGesture(YSystemEvent* event, int32_t px, int32_t py, bool& consumed);
    int32_t OnUnhandledInput(YSystemEvent* event, int32_t px, int32_t py);
    void PaintBottomAxis(YDrawer* drawer, const YRectangle& control, YColor axis, YColor major, YColor minor);
    void PaintLeftAxis(YDrawer* drawer, const YRectangle& control, YColor axis, YColor major, YColor minor);
    void PaintRightAxis(YDrawer* drawer, const YRectangle& control, YColor axis);
    void PaintGraphs(YDrawer* drawer);
};

// Paints its graph at the editor's coordinates, so that a graph that changes often repaints
// without the axes and the grid; any thread may ask for that repaint through its invalidator.
class YGraph::YOverlayPainter : public YControl
{
public:
    YOverlayPainter(YGraphEditor* editor, YGraph* graph);
    void PaintContent(YDrawer* drawer) override;
    int32_t GetCursor(int32_t px, int32_t py, YCursor*& custom) override;

    YGraph* graph;
    YGraphEditor* editor;
    YControlInvalidator invalidator;
};

template <int MinX, int MaxX, int MinY, int MaxY>
void YGraphWithRangesBase<MinX, MaxX, MinY, MaxY>::ComputeTransform(YGraphEditor* editor)
{
    minX = MinX;
    maxX = MaxX;
    minY = MinY;
    maxY = MaxY;
    const YRectangle& r = editor->graphRect;
    // Nothing to map onto: the transform stays as it was.
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    const double* v = editor->visibleRange;
    const double loX = minX + v[0] * (maxX - minX);
    const double hiX = minX + v[1] * (maxX - minX);
    transformX = {-loX, (r.right - r.left) / (hiX - loX), (hiX - loX) / (r.right - r.left), double(r.left)};
    const double loY = minY + v[2] * (maxY - minY);
    const double hiY = minY + v[3] * (maxY - minY);
    transformY = {-loY, (r.top - r.bottom) / (hiY - loY), -(hiY - loY) / (r.bottom - r.top), double(r.bottom)};
}

// Registers "grapheditor" with the XML loader.
void YRegisterGraphCreators();
