#pragma once
// An editor-like tree of 200 controls: side strips, a client panel with a corner layout and
// a grid, children of fixed size, with ratios and plastic ones.
#include "gui/core/control/YControl.h"
#include "gui/core/layout/YGridLayout.h"
#include "gui/core/layout/YLayouts.h"

#include <algorithm>

// Trades height for width like a wrapped text.
class PlasticLeaf : public YControl
{
public:
    using YControl::YControl;
    int32_t ComputePlasticSize(int32_t, int32_t value) override { return std::max(10, 4000 / std::max(1, value)); }
};

struct LayoutTree
{
    // The GUI instance must exist; it owns the window.
    YWindow* window = new YWindow(nullptr, YString("editor"), YString("Editor"), 0);
    int32_t count = 1;

    YControl* Leaf(YControl* parent, int32_t kind)
    {
        ++count;
        YControl* leaf = kind == 2 ? new PlasticLeaf(parent, YString()) : new YControl(parent, YString());
        leaf->width = 40;
        leaf->height = 20;
        leaf->layoutRatioX = kind == 1 ? 1 : 0;
        leaf->layoutRatioY = kind == 1 ? 1 : 0;
        leaf->plastic = kind == 2 ? 1 : 0;
        leaf->sizedAutomatically = 0;
        return leaf;
    }
    YControl* Panel(YControl* parent)
    {
        ++count;
        auto* panel = new YControl(parent, YString());
        panel->layoutRatioX = panel->layoutRatioY = 1;
        return panel;
    }

    LayoutTree()
    {
        window->width = 900;
        window->height = 500;
        window->sizedAutomatically = 0;
        auto* header = new YLayoutTop(window);
        for (int i = 0; i < 10; ++i)
            header->AddControl(Leaf(window, 0));
        auto* sideStrip = new YLayoutLeft(window);
        YControl* side = Panel(window);
        side->width = 150;
        side->layoutRatioX = 0;
        sideStrip->AddControl(side);
        auto* stack = new YLayoutVertical(side);
        for (int i = 0; i < 35; ++i)
            stack->AddControl(Leaf(side, i < 5 ? 2 : i % 2));
        auto* footer = new YLayoutBottom(window);
        for (int i = 0; i < 10; ++i)
            footer->AddControl(Leaf(window, i % 2));
        YControl* main = Panel(window);
        window->SetClientControl(main);
        auto* corner = new YLayoutCorner(main);
        for (int c = 0; c < 4; ++c) {
            YControl* cell = Leaf(main, 0);
            cell->minimalWidth = cell->minimalHeight = 30;
            corner->SetCorner(c, cell);
        }
        for (YLayout* band : {static_cast<YLayout*>(&corner->leftBand), static_cast<YLayout*>(&corner->rightBand),
                              static_cast<YLayout*>(&corner->topBand), static_cast<YLayout*>(&corner->bottomBand)})
            for (int i = 0; i < 5; ++i)
                band->AddControl(Leaf(main, i % 2));
        auto* grid = new YLayoutGrid(main, 6, 0);
        for (int i = 0; i < 120; ++i)
            grid->AddControl(Leaf(main, i % 6 == 5 ? 2 : (i % 3 == 1 ? 1 : 0)));
        window->ApplyStyleSizesRecursive();
    }
};
