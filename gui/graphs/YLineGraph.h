#pragma once
// A vertical marker line at one outside value, dragged horizontally with the mouse.
#include "gui/core/events/YEvent.h"
#include "gui/graphs/YGraph.h"

class YLineGraphBase : public YGraphWithRanges
{
public:
    // The shown and edited value (not owned); nothing is drawn or handled while it is null.
    double* value = nullptr;
    // Posted after every drag step; the sender is the graph.
    YEvent<YOnNotifyParams> changeEvent;
};

class YLineGraphVertical : public YLineGraphBase
{
public:
    static constexpr int FlagDragging = 4;
    static constexpr int FlagWide = 5;

    void Paint(YGraphEditor* editor, YDrawer* drawer) override;
    int32_t OnMouse(YGraphEditor* editor, YSystemEvent* event) override;
    int32_t GetCursor(YGraphEditor* editor, int32_t px, int32_t py, YCursor*& custom) override;

    // The bound value as a graph x, and back.
    virtual double ValueToX(double bound) { return bound; }
    virtual double XToValue(double x) { return x; }

    // A pixel column (control coordinates) as a graph x, clamped to the graph's range.
    double PixelToX(int32_t column) const;
    // Whether the column lies less than 4 pixels from the marker.
    bool HitTest(int32_t column);
};
