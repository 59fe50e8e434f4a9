// Loads arbitrary bytes as the ".winstate" file of a window with two levels of children on the
// layer's virtual desktop. A file that cannot be read leaves the window as it was; one that is
// read may only place the window on the monitor's work area (or leave it alone); the state
// saved afterwards must read back. Nothing may crash or hang.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

#include "YFuzzCheck.h"
#include "YFuzzInputs.h"
#include "core/YPath.h"
#include "gui/core/control/YControl.h"
#include "gui/core/window/YWindowSystemMSWindows.h"
#include "gui/graphs/YSignalGeneratorEditor.h"
#include "support/YGuiTestKit.h"
#include "system/YModule.h"

namespace {

struct Setup
{
    Setup()
    {
        // The seed replay gives a data root; a fuzzing run gets a folder of its own.
        if (std::getenv("YOMBREL_ROOT") == nullptr) {
            char folder[] = "/tmp/yombrel-winstate-XXXXXX";
            if (mkdtemp(folder) == nullptr) {
                std::perror("mkdtemp");
                std::abort();
            }
            setenv("YOMBREL_ROOT", folder, 1);
        }
        module.Name = YString("WindowStateFuzz");
        YTheModule.store(&module);
        gui = new YGuiEnvironment(new YWindowSystemMSWindows);
        window = new YControl(nullptr, YString("fuzzed"));
        window->InitializeWindow(nullptr, YString("Fuzzed"), 1, {10, 20}, {200, 100}, 0);
        window->collapsible = 1;
        auto* panel = new YControl(window, YString("panel"));
        panel->collapsible = 1;
        auto* setting = new YBoolSetting(YString("Bypass"), &bypass);
        setting->saved = true;
        panel->AddLinkedParameter(setting);
        leaf = new YControl(panel, YString("leaf"));
        leaf->collapsible = 1;
        auto* other = new YControl(window, YString("other"));
        other->collapsible = 1;
        other->enableSaveState = 0;
        // A control whose state carries a model: the generator under "value".
        YSignalGeneratorReference own;
        new YSignalGeneratorEditor(window, YString("generator"), own, 0, 0);
        std::string path = window->GetStateFilePath().ToStdString();
        statePath = path.rfind("Z:", 0) == 0 ? path.substr(2) : path;
    }
    // The GUI instance's threads end before the statics they use.
    ~Setup()
    {
        delete gui;
        YTheModule.store(nullptr);
    }

    // The state before each input.
    void Reset()
    {
        if (window->IsWindowMaximized())
            window->RestoreWindow();
        window->SetWindowBounds({10, 20, 209, 119});
        window->x = 10;
        window->y = 20;
        window->width = 200;
        window->height = 100;
        window->positionRestored = 0;
        window->stateLoaded = 0;
        for (YControl* c : {window, leaf, leaf->parent})
            c->collapsed = 0;
        bypass = 0;
    }

    YModule module;
    YGuiEnvironment* gui = nullptr;
    YControl* window = nullptr;
    YControl* leaf = nullptr;
    uint8_t bypass = 0;
    std::string statePath;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Setup* setup = &YFuzzSetupOnce<Setup>();
    if (size > (1u << 16))
        return 0;
    setup->Reset();
    YControl* window = setup->window;
    {
        std::ofstream file(setup->statePath, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const bool failed = window->LoadStateFromFile();
    if (failed) {
        YFuzzCheck(window->x == 10 && window->y == 20 && window->width == 200 && window->height == 100,
                   "an unread file moved the window");
        YFuzzCheck(window->positionRestored == 0 && setup->bypass == 0 && setup->leaf->collapsed == 0,
                   "an unread file changed the state");
    }
    if (window->positionRestored && !window->IsWindowMaximized()) {
        YRectangle area;
        window->GetWindowSystem()->GetWorkArea(area, nullptr);
        YFuzzCheck(window->width >= 1 && window->height >= 1, "a restored window has no size");
        YFuzzCheck(window->x >= 0 && window->y >= 0, "a restored window left the screen's origin");
        YFuzzCheck(window->width <= area.right - area.left + 1 && window->height <= area.bottom - area.top + 1,
                   "a restored window is larger than the work area");
        YFuzzCheck(window->x + window->width - 1 <= area.right && window->y + window->height - 1 <= area.bottom,
                   "a restored window reaches past the work area");
    }
    // What the window saves now reads back as it was saved.
    const int32_t x = window->x, y = window->y;
    const uint8_t bypass = setup->bypass, leafCollapsed = setup->leaf->collapsed;
    YFuzzCheck(!window->SaveStateToFile(), "the state could not be saved");
    setup->bypass = static_cast<uint8_t>(bypass ^ 1);
    setup->leaf->collapsed = static_cast<uint8_t>(leafCollapsed ^ 1);
    YFuzzCheck(!window->LoadStateFromFile(), "the saved state could not be read");
    YFuzzCheck(setup->bypass == bypass && setup->leaf->collapsed == leafCollapsed, "the saved state changed");
    YFuzzCheck(window->IsWindowMaximized() || (window->x == x && window->y == y), "the saved position moved");
    return 0;
}
