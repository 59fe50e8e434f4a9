// The meters as the product's editor shows them while audio plays: a display step asks for the
// repaint of the bars that changed, not of the window under them, and the window then shows what
// a full repaint of the same state shows.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "YProductHosts.h"
#include "YShippedEditorKit.h"
#include "gui/core/control/YControl.h"
#include "support/YHostOpenedEditor.h"

namespace {

TEST(YEditorMetersPaint, ADisplayStepRepaintsTheChangedBarsToWhatAFullRepaintShows)
{
    // Outlives the GUI: the module, and FreeType with it, ends only with the last instance.
    yproducthosts::Vst2Host keeper;
    ShippedGui gui;
    ASSERT_TRUE(gui.loaded) << "the shipped styles have not been built";
    std::unique_ptr<yproducthosts::Host> host = yproducthosts::MakeHost(false);
    ASSERT_TRUE(host->Ready());
    constexpr int kBlock = 480;
    host->Prepare(48000.0, kBlock);
    HWND window = YOpenEditorAsAHostDoes(host->Plugin());
    ASSERT_NE(window, nullptr);
    Drain();
    auto* editor = dynamic_cast<YControl*>(host->Plugin().editor);
    ASSERT_NE(editor, nullptr);

    yproducthosts::Blocks blocks(kBlock);
    for (const double amplitude : {0.5, 0.05, 0.9}) {
        for (int b = 0; b < 20; ++b) {
            for (int i = 0; i < kBlock; ++i)
                blocks.channels[0][i] = blocks.channels[1][i] = static_cast<float>(amplitude * std::sin(0.07 * i));
            host->Process(blocks.inputs, blocks.outputs, kBlock);
        }
        host->Plugin().ProcessUpdate();
        EXPECT_EQ(editor->hasPendingDirtyRect, 0) << amplitude << ": the window under the meters is asked for";
        Drain();
        const std::vector<uint32_t> stepped = Pixels(window);
        editor->InvalidateWindow();
        InvalidateRect(window, nullptr, FALSE);
        UpdateWindow(window);
        EXPECT_EQ(Pixels(window), stepped) << amplitude;
    }
    host->Plugin().CloseEditor();
}

} // namespace
