// The MIDI settings window over the product's controller records: the window's values, learn
// from MIDI processed on another thread, typed values, the Enable switches and the window's
// life beside the editor.
#include "core/YStoreContext.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YCaptionPanel.h"
#include "gui/controls/YControlServices.h"
#include "gui/controls/YStatics.h"
#include "gui/core/window/YWindowSystemMSWindows.h"
#include "gui/core/window/YWindows.h"
#include "plugin/YMIDIControllers.h"
#include "product/YOmbrelAudioEffectPlugin.h"
#include "shell/YCorvalenAudioEffectPlugin.h"
#include "shell/YMIDISettingsWindow.h"
#include "shell/YWindowsPluginServices.h"
#include "support/YGuiTestKit.h"
#include "support/YScratchFolder.h"
#include "platform/win32/testing.h"
#include "support/YSyntheticFont.h"
#include "system/YLibrary.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

// Panels default taller than the rows they hold, as the shipped style's do.
class YTallPanelStyle : public YFillStyle
{
public:
    // The base size is set first, so controls other than panels keep it. The cast also matches
    // classes derived from YPanel, and those get 160 by 120 whatever the base chose.
    void GetDefaultSize(YControl* control, int32_t& width, int32_t& height) override
    {
        YFillStyle::GetDefaultSize(control, width, height);
        if (dynamic_cast<YPanel*>(control) != nullptr) {
            width = 160;
            height = 120;
        }
    }
};

// Each test gets its own plug-in shell and GUI environment, but the clock and
// YThePluginWindowServices are global to the process. The constructor replaces both and the
// destructor puts them back, so a change to one needs its counterpart in the other.
class YMIDISettingsWindowTest : public ::testing::Test
{
protected:
    YMIDISettingsWindowTest()
    {
        Win32Testing::SetTestClock(1000);
        gui.style->font = &font;
        YEnsureModule();
        // Saved before the next line overwrites it. The shell is created after the switch, so it
        // finds these services from its first call on.
        previousServices = YThePluginWindowServices;
        YThePluginWindowServices = &YWindowsPluginServices::Get();
        // The cast gives null if the factory returns another type. The tests use the shell without
        // checking it, so a failure here shows up as a crash in the first use.
        shell.reset(
            dynamic_cast<YCorvalenAudioEffectPlugin*>(YCreateEffectShellInstance(&YOmbrelAudioEffectPluginInterface)));
    }
    ~YMIDISettingsWindowTest() override
    {
        // The shell goes while the GUI, the style and the window services still stand. Events
        // still queued at that point are run before the services are put back; by the time the
        // members are destroyed, the shell pointer is already empty.
        shell.reset();
        YGlobalEventProcessor().ProcessEvents();
        YThePluginWindowServices = previousServices;
        Win32Testing::UseSteadyClock();
    }

    // Null when the shell has no window or one of another type, so callers check the result before
    // using it.
    YMIDISettingsWindow* Open()
    {
        shell->ShowMIDISettings();
        return dynamic_cast<YMIDISettingsWindow*>(shell->controllerEditorWindow);
    }

    static void Drain() { YGlobalEventProcessor().ProcessEvents(); }

    // A pitch-bend wheel on the channel (1..16), from a thread of its own as a host's MIDI.
    void PitchBendFromAnotherThread(int32_t channel)
    {
        // The shell counts channels from 0 and the records show them from 1: channel 3 is sent as
        // 2 and read back as 3. The join comes before the drain, so whatever the MIDI thread
        // queued for the GUI is there to be processed, and the captured references outlive the
        // thread.
        std::thread midi([&] { shell->ProcessPitchBend(0, 0.0, channel - 1, 0.5); });
        midi.join();
        Drain();
    }

    // A reference to the shell's live record, not a copy: checks made through it see what the
    // window or a MIDI thread has written since.
    YMIDIControllerRecord& Controller(int32_t index) { return shell->midiControllers.controllers[index]; }

    // Drains after selecting, so that events the selection queued have run before a test writes
    // the window's fields. Otherwise a late refresh could overwrite them.
    void SelectController(YMIDISettingsWindow& window, int32_t index)
    {
        window.controllerList->SetSelectedIndex(index, true);
        Drain();
    }

    // The declaration order matters, as members are destroyed in reverse. The data root is built
    // from the folder's path, and the GUI's style points at the font, so the folder and the font
    // come before their users and outlive them.
    YScratchFolder folder;
    YScopedDataRoot dataRoot{folder.Posix()};
    YSyntheticFont font;
    YGuiEnvironment gui{new YWindowSystemMSWindows, new YTallPanelStyle};
    YPluginWindowServices* previousServices = nullptr;
    std::unique_ptr<YCorvalenAudioEffectPlugin> shell;
};

} // namespace

TEST_F(YMIDISettingsWindowTest, ANewWindowShowsTheFirstRecordsWithLearnOff)
{
    YMIDISettingsWindow* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->name.ToStdString(), "MIDISettings");
    EXPECT_EQ(window->controllerList->selectedIndex, 0);
    EXPECT_EQ(window->noteList->selectedIndex, 0);
    EXPECT_EQ(window->controllerLearn, 0);
    EXPECT_EQ(window->noteLearn, 0);
    const std::string first = shell->GetParameterID(0).ToStdString();
    EXPECT_EQ(window->controllerParameter->GetContent().GetText().ToStdString(), first);
    EXPECT_EQ(window->noteParameter->GetContent().GetText().ToStdString(), first);
    // Indexes run from 0 to 131. A controller with a known name shows number and name, as 7 does,
    // one without shows the bare number, as 3 does, and the pitch-bend wheel sits at 129 as a
    // source of its own.
    EXPECT_EQ(window->controllerNames.GetCount(), 132);
    EXPECT_EQ(window->controllerNames[7].ToStdString(), "7 - Main volume");
    EXPECT_EQ(window->controllerNames[3].ToStdString(), "3");
    EXPECT_EQ(window->controllerNames[129].ToStdString(), "Pitch-bend");
}

TEST_F(YMIDISettingsWindowTest, EveryLearnButtonExplainsItselfInItsPanelsHelp)
{
    YMIDISettingsWindow* window = Open();
    ASSERT_NE(window, nullptr);
    const YString help("<name>Learn</name> enables or disables MIDI learn.");
    // The caption holding a button, searched from the window down.
    const auto owner = [](YControl* from, YCaptionButton* button) {
        // A depth-first walk with its own stack. The button is not looked for among the children
        // but among each control's linked objects, since a caption refers to it by a link.
        std::vector<YControl*> pending{from};
        while (!pending.empty()) {
            YControl* control = pending.back();
            pending.pop_back();
            for (YControlLink* link : control->linkedObjects)
                if (link == button)
                    return control;
            for (YControl* child : control->children)
                pending.push_back(child);
        }
        // The cast is needed because a lambda with a deduced return type must return the same type
        // everywhere, and a bare nullptr has another type than YControl*.
        return static_cast<YControl*>(nullptr);
    };
    for (YCaptionButton* learn : {window->controllerLearnButton, window->noteLearnButton, window->triggerLearnButton}) {
        ASSERT_NE(learn, nullptr);
        EXPECT_EQ(learn->helpText, help);
        YControl* panel = owner(window, learn);
        ASSERT_NE(panel, nullptr);
        EXPECT_NE(gui.windows->CollectHelpText(panel).FindNoCase(help), -1) << panel->GetName().ToStdString();
    }
}

TEST_F(YMIDISettingsWindowTest, LearningRecordsTakeThePitchBendWheelUntilLearnIsOff)
{
    YMIDISettingsWindow* window = Open();
    ASSERT_NE(window, nullptr);
    // Learn belongs to the record, not to the window: selecting 5 after 2 leaves 2 learning, so
    // one wheel movement sets both. Setting the flag and calling the handler stands in for a
    // click.
    for (int32_t record : {2, 5}) {
        SelectController(*window, record);
        window->controllerLearn = 1;
        window->OnLearnClicked(nullptr);
    }
    PitchBendFromAnotherThread(3);
    for (int32_t record : {2, 5}) {
        EXPECT_EQ(Controller(record).channel, 3) << record;
        EXPECT_EQ(Controller(record).controller, YMIDIControllerNumbers::PitchBend) << record;
    }
    EXPECT_EQ(Controller(0).channel, 0) << "a record that does not learn keeps its source";
    // Record 5 was selected last, so its controls are the ones on show. The list index equals the
    // record's channel number, 3 here.
    EXPECT_EQ(window->controllerChannel.GetIndex(), 3) << "the selected record's controls follow";
    EXPECT_EQ(window->controllerNames[window->controllerSource.GetIndex()].ToStdString(), "Pitch-bend");

    // Each record has to be selected again to switch its learn off, as the handler works on the
    // selected one. After that the wheel on channel 7 leaves both at 3.
    SelectController(*window, 2);
    window->controllerLearn = 0;
    window->OnLearnClicked(nullptr);
    SelectController(*window, 5);
    window->controllerLearn = 0;
    window->OnLearnClicked(nullptr);
    PitchBendFromAnotherThread(7);
    EXPECT_EQ(Controller(2).channel, 3);
    EXPECT_EQ(Controller(5).channel, 3);
}

TEST_F(YMIDISettingsWindowTest, ChangesGoIntoTheSelectedRecord)
{
    YMIDISettingsWindow* window = Open();
    ASSERT_NE(window, nullptr);
    SelectController(*window, 4);
    window->controllerChannel.SetByIndex(9);
    window->controllerRangeMode.SetByIndex(1);
    window->controllerDepth.SetValue(0.25);
    // One call carries the fields set above into record 4. Record 3 is checked afterwards to show
    // that its neighbour is untouched.
    window->OnControllerFieldChanged(nullptr);
    EXPECT_EQ(Controller(4).channel, 9);
    EXPECT_EQ(Controller(4).rangeMode, 1);
    EXPECT_DOUBLE_EQ(Controller(4).range.floatValue.value, 0.25);
    EXPECT_EQ(Controller(3).channel, 0);

    // Typed text is read by the target parameter and kept within 0..1.
    window->controllerValue.ParseDisplayText(YString("1e9"));
    window->OnControllerFieldChanged(nullptr);
    EXPECT_DOUBLE_EQ(Controller(4).value.floatValue.value, 1.0);
}

TEST_F(YMIDISettingsWindowTest, TheNotesEnableSwitchesTheNotesPanel)
{
    YMIDISettingsWindow* window = Open();
    ASSERT_NE(window, nullptr);
    // The handler reads the flag from the window and passes it on to the shell's records and to
    // the controls, so the flag must be set before the call.
    window->enables[YMIDISettingsWindow::NoteControllersPanel] = 1;
    window->OnEnableClicked(nullptr);
    EXPECT_EQ(shell->midiControllers.noteControllersEnabled, 1);
    EXPECT_TRUE(window->noteList->IsEnabledInTree());
    window->enables[YMIDISettingsWindow::NoteControllersPanel] = 0;
    window->OnEnableClicked(nullptr);
    EXPECT_EQ(shell->midiControllers.noteControllersEnabled, 0);
    // Its contents go off; the panel and its caption stay usable.
    EXPECT_FALSE(window->noteList->IsEnabledInTree());
    EXPECT_NE(window->panels[YMIDISettingsWindow::NoteControllersPanel]->enabled, 0);
}

namespace {

// A textured style whose windows and panels have caption bars, so that caption buttons exist
// and take clicks.
class YCaptionBarStyle : public YTexturedStyle
{
public:
    // Both caption types get a bar 18 high, for windows and for type 3 alike, which makes four
    // images in all. The font is borrowed: its owner must outlive the style.
    explicit YCaptionBarStyle(YFont* textFont) : font(textFont), icon(12, 10, false)
    {
        // Windows and framed panels.
        for (const int32_t type : {YControl::TypeWindow, 3})
            for (const int32_t captionType : {1, 2}) {
                CaptionImage* q = GetCaptionImage(type, captionType);
                q->captionheight = 18;
                q->captionimageheight = 18;
            }
    }
    YFont* GetStdFont(int32_t, YControl*, uint8_t) override { return font; }
    YBitmap* GetStdIcon(int32_t, YControl*, uint8_t) override { return &icon; }
    YCursor* GetStdCursor(int32_t, YControl*, uint8_t) override { return nullptr; }

    YFont* font;
    YBitmap icon;
};

// A press and a release in the middle of the control, given to its window.
void ClickOn(YControl* control)
{
    // The point is in window coordinates: a control 40 by 14 at (100, 50) is hit at (120, 57). The
    // control must already be arranged and have a size, and the final event run lets the handlers
    // finish before the caller checks their effect.
    for (const int32_t type : {YSystemEvent::LeftDown, YSystemEvent::LeftUp}) {
        YSystemEvent click;
        click.type = type;
        click.x = control->windowX + control->width / 2;
        click.y = control->windowY + control->height / 2;
        control->topWindow->DispatchEvent(&click);
    }
    YGlobalEventProcessor().ProcessEvents();
}

} // namespace

// A panel switched off by its Enable button keeps that button clickable, so that it can be
// switched on again; the rest of the panel takes no input meanwhile.
TEST_F(YMIDISettingsWindowTest, EachEnableButtonSwitchesItsPanelOffAndOnAgain)
{
    // The window goes before the style it uses.
    struct Closing
    {
        // A reference to the fixture's own pointer, so the reset here empties it and the one in
        // the fixture's destructor finds nothing left to do.
        std::unique_ptr<YCorvalenAudioEffectPlugin>& plugin;
        // Read when the object is created, so it must be created before the new services are
        // installed. Otherwise the destructor would put back the replacement.
        YStyleServices* services = YStyleServices::Get();
        ~Closing()
        {
            plugin.reset();
            YStyleServices::Install(services);
        }
    };
    YCaptionBarStyle captions(&font);
    // Declared after the style, so it is destroyed before it, also when a failed ASSERT leaves the
    // test early.
    Closing closing{shell};
    YStyleServices::Install(&YControlsStyleServices::Get());
    YMIDISettingsWindow* window = Open();
    ASSERT_NE(window, nullptr);
    // Buttons of a known size: the style measures no text.
    for (YCaptionButton* record : window->enableButtons) {
        record->panelData[0] = 40;
        record->panelData[1] = 14;
    }
    window->SetStyle(&captions);
    window->SetClientSize(700, 900);
    window->Arrange();
    Drain();
    // These two arrays share their index with the window's panels and enable buttons, so their
    // order has to follow the panel constants. The trigger panel's control is found by its name.
    const uint8_t* flags[] = {&shell->midiControllers.controllersEnabled,
                              &shell->midiControllers.noteControllersEnabled, &shell->midiControllers.triggerEnabled};
    YControl* inside[] = {window->controllerList, window->noteList,
                          YFindControlNamed(window->panels[YMIDISettingsWindow::TriggerPanel], "Channel")};
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The enable button is linked to its caption; what takes the click is the control the
        // style holds for that button on this panel.
        YControl* button = captions.GetCaptionInstance(window->panels[i], window->enableButtons[i]);
        ASSERT_NE(button, nullptr);
        ASSERT_GT(button->width, 0);
        ASSERT_NE(inside[i], nullptr);
        // The panel starts switched off, so four clicks give on, off, on, off. The third click is
        // the one that proves the button still works inside a disabled panel.
        for (const uint8_t expected : {1, 0, 1, 0}) {
            ClickOn(button);
            EXPECT_EQ(*flags[i], expected);
            EXPECT_TRUE(button->IsEnabledInTree());
            EXPECT_EQ(inside[i]->IsEnabledInTree(), expected != 0);
        }
    }
}

TEST_F(YMIDISettingsWindowTest, AMIDIPresetSwitchesOffWhatItDoesNotHold)
{
    YMIDISettingsWindow* window = Open();
    ASSERT_NE(window, nullptr);
    // Record 1 is enabled and on channel 4 when the preset is written. The switch is stored with a
    // relaxed atomic write, the channel inside Edit.
    YStoreRelaxed(Controller(1).enabled.switchValue.value, uint8_t{1});
    shell->midiControllers.Edit([&] { Controller(1).channel = 4; });
    YXmlItem preset(YString("preset"));
    YStoreContext store(true, &preset);
    shell->StoreControllers(store);

    // Record 6 is enabled after the preset was written, so loading must switch it off. Record 1
    // moves to 11 and is then selected, so the controls show 11 first and a later 4 can come only
    // from the load.
    YStoreRelaxed(Controller(6).enabled.switchValue.value, uint8_t{1});
    shell->midiControllers.Edit([&] { Controller(1).channel = 11; });
    SelectController(*window, 1);
    EXPECT_EQ(window->controllerChannel.GetIndex(), 11);
    ASSERT_TRUE(window->ApplyPreset(preset, window));
    EXPECT_EQ(Controller(1).channel, 4);
    EXPECT_EQ(YLoadRelaxed(Controller(6).enabled.switchValue.value), 0);
    EXPECT_EQ(window->controllerChannel.GetIndex(), 4) << "the controls show the loaded records";
}

TEST_F(YMIDISettingsWindowTest, OpeningTwiceLeavesOneWindowAndClosingTheEditorHidesIt)
{
    Open();
    YMIDISettingsWindow* second = Open();
    ASSERT_NE(second, nullptr);
    int count = 0;
    for (int32_t i = 0; i < gui.windows->windows.GetCount(); ++i)
        count += dynamic_cast<YMIDISettingsWindow*>(gui.windows->windows[i]) != nullptr ? 1 : 0;
    EXPECT_EQ(count, 1);
    EXPECT_EQ(shell->controllerEditor, second);
    EXPECT_NE(second->visible, 0);
    // The window was opened without an editor, so the editor is marked open first to give the
    // second call a change from open to closed. The window is hidden, not deleted, which is why it
    // can still be read below.
    shell->SetEditorOpen(true);
    shell->SetEditorOpen(false);
    EXPECT_EQ(second->visible, 0);
    EXPECT_EQ(shell->controllerEditor, nullptr) << "a closed window no longer takes the adapter's changes";
}

TEST_F(YMIDISettingsWindowTest, ThePanelsStackWithoutOverlapAndOkClosesTheWindow)
{
    YMIDISettingsWindow* window = Open();
    ASSERT_NE(window, nullptr);
    Drain();
    YControl* ok = nullptr;
    // The lower edge of the last panel seen. A panel from 20 with height 120 moves it to 140, and
    // the next must start at 140 or below. This relies on the children being listed from top to
    // bottom.
    int32_t below = 0;
    for (YControl* child : window->children) {
        if (dynamic_cast<YPanel*>(child) != nullptr) {
            EXPECT_GE(child->windowY, below) << child->GetName().ToStdString() << " lies over the panel above";
            below = child->windowY + child->height;
        }
        if (child->GetName() == YString("okbutton"))
            ok = child;
    }
    ASSERT_NE(ok, nullptr);
    EXPECT_GE(ok->windowY, below);
    EXPECT_LE(ok->windowY + ok->height, window->height);
    for (const int32_t type : {YSystemEvent::LeftDown, YSystemEvent::LeftUp}) {
        YSystemEvent click;
        click.type = type;
        click.x = ok->windowX + ok->width / 2;
        click.y = ok->windowY + ok->height / 2;
        window->DispatchEvent(&click);
    }
    Drain();
    EXPECT_EQ(window->visible, 0);
}
