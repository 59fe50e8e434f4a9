#pragma once
// One curve, bar set, marker or image that a graph editor shows. A graph is a plain object:
// its owner keeps it for the editor's lifetime; the editor asks it for its colour and range,
// to paint itself, to take input, to name a cursor, to describe itself and to store its state.
#include "core/YFlagManager.h"
#include "core/YObject.h"
#include "graphics/YColor.h"

#include <cstdint>

class YCursor;
class YDrawer;
class YGraphEditor;
class YXmlItem;
struct YSystemEvent;

// Maps values of one axis onto pixels: (v + offset) x scale + origin.
struct YGraphTransform
{
    double offset = 0.0;
    double scale = 1.0;
    double inverseScale = 1.0;
    double origin = 0.0;

    double ToPixel(double value) const { return (value + offset) * scale + origin; }
    double ToValue(double pixel) const { return (pixel - origin) * inverseScale - offset; }
};

class YGraph : public YObject, public YFlagManager<32>
{
public:
    // Common flag bits; bits from 4 up belong to the graph kinds.
    static constexpr int FlagEnabled = 0;
    static constexpr int FlagVisible = 1;
    static constexpr int FlagOwnOverlay = 2;
    static constexpr int FlagOnTop = 3;

    class YOverlayPainter;

    YGraph() : YFlagManager<32>(0x03) {}
    YGraph(const YGraph&) = delete;
    YGraph& operator=(const YGraph&) = delete;
    ~YGraph() override = default;

    // The explicit colour, or the style colour of colorIndex when it has alpha 0, with its
    // alpha scaled by the opacity and never below 1.
    virtual YColor GetColor(YGraphEditor* editor, YDrawer* drawer);
    virtual void GetRanges(double& minX, double& maxX, double& minY, double& maxY);
    virtual void Paint(YGraphEditor*, YDrawer*) {}
    // Every input event the editor did not take for zooming (window positions); not 0: handled.
    virtual int32_t OnMouse(YGraphEditor*, YSystemEvent*) { return 0; }
    // A standard cursor for the point (control coordinates), or -1.
    virtual int32_t GetCursor(YGraphEditor*, int32_t, int32_t, YCursor*&) { return -1; }
    virtual void AddHelp(YXmlItem*) {}
    // After every change of the editor's graph rectangle or visible window.
    virtual void UpdateTransform(YGraphEditor*) {}
    virtual bool Store(YXmlItem*) { return false; }
    virtual void Load(YXmlItem*) {}

    // Enabled and visible: the graph takes input and cursor queries.
    bool TakesInput() const { return GetFlag(FlagEnabled) && GetFlag(FlagVisible); }

    // Made by the editor for a graph with its own overlay; a child control of the editor.
    YOverlayPainter* overlayPainter = nullptr;
    int32_t colorIndex = 1;
    // Alpha 0: no explicit colour.
    YColor color{0, 0, 0, 0};
    float opacity = 1.0f;
};

// A graph with a value range and a pixel transform per axis, fitted to the editor's graph
// rectangle and visible window.
template <int MinX, int MaxX, int MinY, int MaxY>
class YGraphWithRangesBase : public YGraph
{
public:
    void UpdateTransform(YGraphEditor* editor) override { ComputeTransform(editor); }
    // Defined with the editor.
    void ComputeTransform(YGraphEditor* editor);

    YGraphTransform transformX;
    YGraphTransform transformY;
    double minX = MinX;
    double maxX = MaxX;
    double minY = MinY;
    double maxY = MaxY;
};

using YGraphWithRanges = YGraphWithRangesBase<0, 1, 0, 1>;
