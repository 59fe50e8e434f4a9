#pragma once
// The control tree of an editor-sized window: a 900 x 500 window holding 8 panels of 4
// groups of 5 leaves (200 controls in three levels), measured and painted by the fill style.
#include "gui/core/control/YControl.h"
#include "gui/core/layout/YLayout.h"
#include "support/YGuiTestKit.h"

struct EditorTree
{
    YGuiEnvironment gui;
    YWindow* window;
    YControl* deepest = nullptr;

    // The fill style; the in-memory window system unless another is given.
    explicit EditorTree(YWindowSystem* system = nullptr)
        : gui(system), window(new YWindow(nullptr, YString("editor"), YString("Editor"), 0))
    {
        window->width = 900;
        window->height = 500;
        window->sizedAutomatically = 0;
        auto* panels = new YColumnLayout(window);
        for (int p = 0; p < 8; ++p) {
            auto* panel = new YControl(window, YString());
            panels->AddControl(panel);
            auto* groups = new YColumnLayout(panel);
            for (int g = 0; g < 4; ++g) {
                auto* group = new YControl(panel, YString());
                groups->AddControl(group);
                auto* leaves = new YColumnLayout(group);
                for (int l = 0; l < 5; ++l) {
                    auto* leaf = new YControl(group, YString());
                    leaves->AddControl(leaf);
                    deepest = leaf;
                }
            }
        }
        window->ApplyStyleSizesRecursive();
        window->liveUpdate = 1;
    }
};
