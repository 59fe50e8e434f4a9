// The signal generator's file actions run in the layer's window system: the audio file dialog
// of both actions, the error box of a file without samples, and the custom sample that enables
// the depth tracker.
#include "gui/graphs/YSignalGeneratorEditor.h"

#include "gui/controls/YMessageBox.h"
#include "gui/controls/YStatics.h"
#include "gui/core/window/YWindowSystemMSWindows.h"
#include "gui/lists/YFileDialog.h"
#include "YMonoWav.h"
#include "support/YGuiTestKit.h"
#include "support/YModalAnswer.h"
#include "support/YScratchFolder.h"
#include "support/YSyntheticFont.h"
#include "system/YModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Runs the load actions of the signal generator editor against a fixed clock and a temporary
// folder. The fixture binds one generator through a reference to an editor in a plain window, and
// each test calls the action methods directly with a null event. Where an action opens a modal
// window, a scripted answer looks at the foreground control, notes what it found and presses a
// key. The text helper returns an empty string for a control that is no message box, so non-empty
// text proves that a box came up.
std::string BoxText(YControl* foreground)
{
    auto* box = dynamic_cast<YMessageDialogWindow*>(foreground);
    return box != nullptr ? box->textStatic->GetContent().GetText().ToStdString() : std::string();
}

class YSignalGeneratorFileActionsTest : public ::testing::Test
{
protected:
    YSignalGeneratorFileActionsTest() : dataRoot(scratch.Posix("root"))
    {
        Win32Testing::SetTestClock(1000);
        gui.style->font = &font;
        module.Name = YString("SignalGeneratorFileActionsTest");
        // Keeps the old module pointer for the destructor. Without the restore, later tests would
        // see a pointer to a destroyed member.
        previousModule = YTheModule.exchange(&module);
        window.InitializeWindow(nullptr, YString("w"), 0, {0, 0}, {400, 300}, 0);
        editor = new YSignalGeneratorEditor(&window, YString("editor"), reference, 0, 0);
    }
    ~YSignalGeneratorFileActionsTest() override
    {
        // Queued events run while the editor still exists. The editor then goes before its parent
        // window, which is a member and is destroyed after this body.
        YGlobalEventProcessor().ProcessEvents();
        delete editor;
        YTheModule.store(previousModule);
        Win32Testing::UseSteadyClock();
    }
    YString Path(const char* name) const { return YString(scratch.Wide(name).c_str()); }

    // Member order matters here: scratch must exist before dataRoot takes its path, and font must
    // outlive gui, whose style points at it.
    YScratchFolder scratch;
    YScopedDataRoot dataRoot;
    YModule module;
    YModule* previousModule = nullptr;
    YSyntheticFont font;
    YGuiEnvironment gui{new YWindowSystemMSWindows};
    YControl window{nullptr, YString("w")};
    YSignalGenerator generator;
    YSignalGeneratorReference reference{&generator};
    YSignalGeneratorEditor* editor = nullptr;
};

} // namespace

TEST_F(YSignalGeneratorFileActionsTest, AFileWithoutSamplesShowsTheErrorAndKeepsTheDepthDisabled)
{
    scratch.Write("empty.wav", MonoWav({}));
    scratch.Write("tone.wav", MonoWav(std::vector<int16_t>(1000, 8000)));
    editor->ShowAdvancedSettings(nullptr);
    YSignalGeneratorEditorAdvanced* advanced = editor->advancedWindow;
    ASSERT_NE(advanced, nullptr);
    YControl* depth = YFindControlNamed(advanced->customSamplePanel, "Depth");
    ASSERT_NE(depth, nullptr);
    EXPECT_FALSE(depth->IsEnabledInTree());

    std::string shown;
    {
        // The callback runs while LoadSampleFrom waits for the box, and the inner scope ends the
        // scripted answer before the next load, which expects no box.
        YModalAnswer answer({[&](YControl* foreground) {
            shown = BoxText(foreground);
            YModalAnswer::Key(VK_RETURN);
        }});
        advanced->LoadSampleFrom(Path("empty.wav"));
    }
    EXPECT_FALSE(shown.empty());
    EXPECT_FALSE(generator.hasCustomSample);
    EXPECT_FALSE(depth->IsEnabledInTree());

    // The same open window is used, so the load itself has to enable the depth control.
    advanced->LoadSampleFrom(Path("tone.wav"));
    EXPECT_TRUE(generator.hasCustomSample);
    EXPECT_TRUE(depth->IsEnabledInTree());
}

TEST_F(YSignalGeneratorFileActionsTest, BothActionsAskInTheAudioFileDialogAndACancelChangesNothing)
{
    editor->ShowHarmonicsGenerator(nullptr);
    editor->ShowAdvancedSettings(nullptr);
    std::vector<std::string> captions;
    std::vector<std::string> filters;
    // ASSERT_NE needs a void function and leaves just this lambda, so after a failed cast no
    // Escape is sent.
    const auto cancel = [&](YControl* foreground) {
        auto* dialog = dynamic_cast<YFileDialog*>(foreground);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->name, YString("AudioFileAnalysis"));
        EXPECT_FALSE(dialog->IsSaveDialog());
        captions.push_back(dialog->caption.ToStdString());
        filters.push_back(dialog->GetFilterText(0).ToStdString());
        YModalAnswer::Key(VK_ESCAPE);
    };
    {
        // One callback per dialog, used in order, which is why the captions can be compared as an
        // ordered list.
        YModalAnswer answer({cancel, cancel});
        editor->harmonicsWindow->OnLoadFile(nullptr);
        editor->advancedWindow->OnLoadSample(nullptr);
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"Analyse audio file", "Load custom sample"}));
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0], filters[1]);
    EXPECT_NE(filters[0].find("Audio files"), std::string::npos);
    for (const char* ext : {"wav", "mp3", "flac"})
        EXPECT_NE(filters[0].find(ext), std::string::npos) << ext;
    EXPECT_EQ(generator.harmonics.sampleFilePath.GetLength(), 0);
    EXPECT_FALSE(generator.hasCustomSample);
}
