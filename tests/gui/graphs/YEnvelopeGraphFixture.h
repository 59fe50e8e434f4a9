/*
 * Gives envelope graph tests a graph that is driven without a message loop. SetPoints replaces the
 * envelope's points and refreshes the mapping to pixels, Send hands one mouse or key event
 * straight to the graph and returns its result, and Drain runs what was posted. A test that checks
 * notifications therefore drains after sending.
 */
#pragma once
// An envelope graph in a graph editor whose graph rectangle is 0..100 in both directions, so
// that with the range 0..1 a value v lies at pixel 100 v (x) and 100 - 100 v (y).
#include "core/YXmlItem.h"
#include "gui/core/events/YSystemEvent.h"
#include "gui/graphs/YEnvelopeGraph.h"
#include "gui/graphs/YGraphEditor.h"
#include "support/YGuiTestKit.h"

#include <gtest/gtest.h>

#include <initializer_list>

class YEnvelopeGraphFixture : public ::testing::Test
{
protected:
    YEnvelopeGraphFixture()
    {
        editor = new YGraphEditor(&window, YString("graph"));
        editor->contentRect = {0, 0, 150, 150};
        editor->graphRect = {0, 0, 100, 100};
        editor->frameRect = {-1, -1, 101, 101};
        editor->overlayRect = {-2, 0, 150, 102};
        // Set before AddGraph, since an editor without a lock of its own borrows the graph's.
        graph.lock = &lock;
        editor->AddGraph(&graph, true);
    }

    struct P
    {
        double x, y;
        int32_t type = 1;
        uint8_t flags = YEnvelopePoint::LockSides | YEnvelopePoint::Proportional;
    };
    void SetPoints(std::initializer_list<P> points, double maxX = 1.0, double maxY = 1.0)
    {
        YEnvelope& e = *graph.envelope;
        e.Points.Clear();
        e.MaxX = maxX;
        e.MaxY = maxY;
        for (const P& p : points) {
            auto* point = new YEnvelopePoint(p.x, p.y, 0.0);
            point->Type = p.type;
            point->Flags = p.flags;
            e.Points.Add(point);
        }
        // Needed after a change of range: with maxX 2 the value 1 lies at pixel 50, no longer at
        // 100.
        graph.UpdateTransform(editor);
    }
    int32_t Send(int32_t type, int32_t x, int32_t y, uint8_t modifiers = 0, int32_t key = 0)
    {
        YSystemEvent event;
        event.type = type;
        event.x = x;
        event.y = y;
        event.modifiers = modifiers;
        event.keyCode = key;
        return graph.OnMouse(editor, &event);
    }
    void Drain() { YGlobalEventProcessor().ProcessEvents(); }
    YEnvelopePoint& Point(int32_t i) { return (*graph.envelope)[i]; }
    bool Dragging() const { return graph.GetFlag(YEnvelopeGraph::FlagDragging); }

    // Declared first, so it exists before the window and the graph and is destroyed after them.
    YGuiEnvironment gui;
    YControl window{nullptr, YString("w")};
    YGraphEditor* editor = nullptr;
    YLock lock;
    YEnvelopeGraph graph;
};
