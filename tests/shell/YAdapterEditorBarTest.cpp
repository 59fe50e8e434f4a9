// The adapter's bar on the product's editor: the caption, the preset bar, "Bypass" bound to the
// bypass byte and telling the host, and "!".
#include "gui/controls/YCaptionButton.h"
#include "gui/core/window/YWindowSystemMSWindows.h"
#include "platform/win32/testing.h"
#include "product/YOmbrelAudioEffectPlugin.h"
#include "shell/YCorvalenAudioEffectPlugin.h"
#include "support/YGuiTestKit.h"
#include "support/YScratchFolder.h"
#include "support/YSyntheticFont.h"
#include "system/YLibrary.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Stands in for the host: keeps each bypass message in order and drops other automation and MIDI.
class BypassRecorder : public YAudioPluginAdapter
{
public:
    void SendAutomation(int32_t, double) override {}
    void SendBypassAutomation(bool on) override { sent.push_back(on); }
    void GenerateMIDIEvent(int32_t, const uint8_t[4]) override {}
    std::vector<bool> sent;
};

// Builds the shell with its editor on a fixed clock, a synthetic font and a scratch data folder.
// The shell is declared last because it points to host and its editor uses the members above,
// which must outlive it.
class YAdapterEditorBarTest : public ::testing::Test
{
protected:
    YAdapterEditorBarTest()
    {
        Win32Testing::SetTestClock(1000);
        // The font and the adapter are in place before CreateEditor, so the editor is built with
        // both.
        gui.style->font = &font;
        YEnsureModule();
        shell.reset(
            dynamic_cast<YCorvalenAudioEffectPlugin*>(YCreateEffectShellInstance(&YOmbrelAudioEffectPluginInterface)));
        shell->adapter = &host;
        shell->CreateEditor();
    }
    ~YAdapterEditorBarTest() override
    {
        // Destroys the shell and its editor while the test clock still runs; left to the member's
        // own destructor, that would come after the switch to the steady clock.
        shell.reset();
        Win32Testing::UseSteadyClock();
    }

    // Finds a bar button by its identifier among the objects linked to the editor; null if there
    // is no editor or no such button.
    YCaptionButton* Button(const char* identifier)
    {
        auto* editor = dynamic_cast<YControl*>(shell->GetEditor());
        for (int32_t i = 0; editor != nullptr && i < editor->linkedObjects.GetCount(); ++i)
            if (auto* button = dynamic_cast<YCaptionButton*>(editor->linkedObjects[i]))
                if (button->identifier == YString::CopyFromAnsi(identifier))
                    return button;
        return nullptr;
    }

    YScratchFolder folder;
    YScopedDataRoot dataRoot{folder.Posix()};
    YSyntheticFont font;
    YGuiEnvironment gui{new YWindowSystemMSWindows};
    BypassRecorder host;
    std::unique_ptr<YCorvalenAudioEffectPlugin> shell;
};

} // namespace

TEST_F(YAdapterEditorBarTest, TheBarShowsTheProductAndBypassFollowsTheByte)
{
    auto* editor = dynamic_cast<YControl*>(shell->GetEditor());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->caption.ToStdString(), "YOmbrel");
    YCaptionButton* bypass = Button("Bypass");
    ASSERT_NE(bypass, nullptr);
    EXPECT_NE(Button("Panic"), nullptr);
    EXPECT_EQ(shell->bypassButton, bypass);
    EXPECT_EQ(*bypass->switchState.current, 0);
    shell->bypass = 1; // automation of bypass shows in the caption
    // The button reads the shell's byte through a pointer, so the plain write above shows without
    // any notification.
    EXPECT_EQ(*bypass->switchState.current, 1);
    // Fires the click event directly, without mouse input; the host must get exactly one message,
    // saying on.
    bypass->onClick.FireNow(YOnItemParams<YCaptionButton*>{nullptr, nullptr, bypass});
    EXPECT_EQ(host.sent, (std::vector<bool>{true}));
}

TEST_F(YAdapterEditorBarTest, ABypassSetByTheHostRepaintsTheButtonAtTheNextTick)
{
    auto* editor = dynamic_cast<YControl*>(shell->GetEditor());
    ASSERT_NE(editor, nullptr);
    shell->OnEditorCreated();
    shell->SetEditorOpen(true);
    editor->ShowWindow();
    HWND handle = gui.windows->windowSystem->GetNativeHandle(editor);
    ASSERT_NE(handle, nullptr);
    // The byte starts at 0, so 1 and then 0 are both real changes.
    for (const uint8_t state : {1, 0}) {
        SCOPED_TRACE(state);
        // Paints what is pending, lets a tick take in the current state and clears the update
        // region, so that anything found invalid at the end comes from the change of the byte.
        UpdateWindow(handle);
        YGlobalEventProcessor().ProcessEvents();
        editor->OnTimer();
        ValidateRect(handle, nullptr);
        // A bare write tells the editor nothing; the OnTimer call after it has to notice the
        // difference.
        shell->bypass = state; // the host's parameter 32767, on its audio thread
        editor->OnTimer();
        YGlobalEventProcessor().ProcessEvents();
        EXPECT_TRUE(GetUpdateRect(handle, nullptr, FALSE)) << "the button paints its new state";
    }
}
