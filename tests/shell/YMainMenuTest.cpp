// The shell's main menu and its commands, and the settings windows, on the product's editor
// headless; boxes and questions answered through the modal-input hook, the update check
// against a scripted loopback server.
#include "core/YXmlItem.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YCheckBox.h"
#include "gui/controls/YMessageBox.h"
#include "gui/controls/YStatics.h"
#include "gui/core/control/YDeferredDeletion.h"
#include "gui/core/window/YWindowSystemMSWindows.h"
#include "gui/lists/YItemFlags.h"
#include "gui/lists/YMenu.h"
#include "presets/YPresetManagerBase.h"
#include "product/YOmbrelAudioEffectPlugin.h"
#include "shell/YChannelModes.h"
#include "shell/YCorvalenAudioEffectPlugin.h"
#include "shell/YSettingsWindow.h"
#include "support/YGuiTestKit.h"
#include "support/YModalAnswer.h"
#include "support/YScratchFolder.h"
#include "support/YScriptedHTTPServer.h"
#include "support/YSyntheticFont.h"
#include "system/YLibrary.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

YString Y(const std::string& text)
{
    return YString::CopyFromAnsi(text.c_str());
}

// What a box showed: its caption and its text.
struct Shown
{
    std::string caption;
    std::string text;
    // Member-wise equality lets a test compare a whole box, caption and text, in one EXPECT_EQ.
    bool operator==(const Shown&) const = default;
};

// gtest prints a failed comparison through this operator. It has to stay in the namespace of Shown
// to be found by argument-dependent lookup; without it a failure would show raw bytes.
std::ostream& operator<<(std::ostream& out, const Shown& shown)
{
    return out << shown.caption << ": " << shown.text;
}

// Gives each test a fresh product instance over its own scratch data folder, so a setting stored
// by one test is not seen by the next. Tests drive the shell through its own entry points, and the
// steps made by Record collect in `shown` what the boxes displayed.
class YMainMenuTest : public ::testing::Test
{
protected:
    YMainMenuTest()
    {
        // The test clock replaces the real one before the shell exists, so everything the shell
        // does from its creation on sees the fixed time. The destructor has to switch back,
        // because the clock outlives this fixture and later tests in the process would inherit it.
        Win32Testing::SetTestClock(1000);
        gui.style->font = &font;
        YEnsureModule();
        shell.reset(
            dynamic_cast<YCorvalenAudioEffectPlugin*>(YCreateEffectShellInstance(&YOmbrelAudioEffectPluginInterface)));
    }
    ~YMainMenuTest() override
    {
        // Destroyed by hand rather than left to the member order, so that the shell still runs its
        // teardown under the test clock and with the GUI environment alive.
        shell.reset();
        Win32Testing::UseSteadyClock();
    }

    void SetServer(const std::string& address)
    {
        // Loads the stored configuration, changes one attribute and saves the whole item again.
        // Saving a new item without the load would drop the other attributes a test may already
        // have stored.
        YXmlItem configuration;
        shell->LoadPluginConfiguration(configuration);
        configuration.SetAttribute(YString("ServerAddress"), Y(address));
        shell->SavePluginConfiguration(configuration);
    }

    YControl* Editor()
    {
        // This creates the editor but does not mark it open; a test that depends on an open editor
        // also calls OnEditorCreated and SetEditorOpen.
        shell->CreateEditor();
        return shell->GetEditorWindow();
    }

    // The commands of the entries of the menu the "settings" button would show; a separator
    // (a disabled entry) as -1.
    std::vector<int32_t> MenuCommands()
    {
        shell->MainMenu(nullptr);
        std::vector<int32_t> commands;
        for (int32_t i = 0; i < shell->mainMenu->GetItemCount(); ++i) {
            YMenuItem* item = shell->mainMenu->GetItem(i);
            // The flag decides, not the value: a disabled entry is listed as -1 whatever its value
            // is, while an enabled one gives its command number, such as 20 for the settings.
            commands.push_back((item->GetFlags() & YItemFlags::Enabled) != 0 ? item->value : -1);
        }
        // Closed without setting chosenValue, so that reading the entries runs no command and
        // leaves no menu open for the next call.
        shell->mainMenu->Close(2);
        return commands;
    }

    // The menu closed on the entry of the command.
    void Choose(int32_t command)
    {
        // Builds the real menu, writes the choice straight into it and calls the handler, with no
        // mouse or key input. The command therefore takes the same route through OnMenuCommand as
        // a user's choice, which RunMenuCommand would bypass. A command of -1 stands for no
        // choice.
        shell->MainMenu(nullptr);
        shell->mainMenu->chosenValue = command;
        shell->OnMenuCommand(nullptr);
    }

    // Answers every box with its default button and records it.
    YModalAnswer::Step Record(bool yes = false)
    {
        // Each call makes the step for one box, so a test lists as many steps as it expects boxes.
        // `yes` is captured by value because the step runs after Record has returned. The ASSERT
        // leaves just this lambda, not the test, which is why tests also check the size of
        // `shown`.
        return [this, yes](YControl* foreground) {
            auto* box = dynamic_cast<YMessageDialogWindow*>(foreground);
            ASSERT_NE(box, nullptr);
            shown.push_back({box->caption.ToStdString(), box->textStatic->GetContent().GetText().ToStdString()});
            // A box with two buttons is a question, closed with 3 for yes or 4 for no; another box
            // is closed with 1. Record(true) thus gives 3 on a question but still 1 on a plain
            // message.
            box->Close(box->buttons.GetCount() == 2 ? (yes ? 3 : 4) : 1);
        };
    }

    // The declaration order matters: the data root takes its path from the folder, and the GUI
    // style keeps a plain pointer to the font. Members are destroyed in reverse, so the font
    // outlives the environment that points to it.
    YScratchFolder folder;
    YScopedDataRoot dataRoot{folder.Posix()};
    YSyntheticFont font;
    YGuiEnvironment gui{new YWindowSystemMSWindows};
    std::unique_ptr<YCorvalenAudioEffectPlugin> shell;
    std::vector<Shown> shown;
};

} // namespace

TEST_F(YMainMenuTest, TheSizeEntryShowsOnlyForAResizableEditor)
{
    YControl* editor = Editor();
    ASSERT_NE(editor, nullptr);
    editor->resizableX = 0;
    editor->resizableY = 0;
    // Without a server address the entry with command 10 would be missing from both lists below.
    SetServer("http://example.org");
    EXPECT_EQ(MenuCommands(), (std::vector<int32_t>{20, 0, 1, -1, 23, 22, -1, 30, 31, 32, -1, 15, 10, 13, 11, 12}));
    // One resizable direction is enough: with X still 0, command 21 appears right after the first
    // separator and the rest of the list is unchanged.
    editor->resizableY = 1;
    EXPECT_EQ(MenuCommands(),
              (std::vector<int32_t>{20, 0, 1, -1, 21, 23, 22, -1, 30, 31, 32, -1, 15, 10, 13, 11, 12}));
}

TEST_F(YMainMenuTest, HomeShowsTheAddressItOpensOrIsLeftOutWithoutOne)
{
    Editor();
    // No size flags are touched here, so 21 is listed; the sole difference between the two lists
    // is command 10, between 15 and 13.
    EXPECT_EQ(MenuCommands(), (std::vector<int32_t>{20, 0, 1, -1, 21, 23, 22, -1, 30, 31, 32, -1, 15, 13, 11, 12}))
        << "no server configured: no Home";
    SetServer("http://example.org");
    EXPECT_EQ(MenuCommands(), (std::vector<int32_t>{20, 0, 1, -1, 21, 23, 22, -1, 30, 31, 32, -1, 15, 10, 13, 11, 12}));
}

TEST_F(YMainMenuTest, AChosenEditorModeIsStoredForAllInstances)
{
    Editor();
    // Editor modes take the commands from 30 upwards, so the mode index is the command less 30: 31
    // gives mode 1.
    Choose(30 + 1); // "Knobs"
    EXPECT_EQ(shell->GetEditorMode(), 1);
    YXmlItem global;
    shell->LoadGlobalConfiguration(global);
    // The global configuration holds the mode by its name, not its index, so renaming a mode
    // changes what a stored configuration matches.
    EXPECT_EQ(global.GetAttribute(YString("EditorMode")).ToStdString(), "Knobs");
    EXPECT_EQ(shell->editorMode, 1);
    Choose(-1); // a menu closed without a choice runs nothing
    EXPECT_EQ(shell->GetEditorMode(), 1);
}

TEST_F(YMainMenuTest, TheUpdateCheckReadsTheServersTwoLines)
{
    // One reply per check, used in order. The first line must be OK for the second to count as a
    // version: 7.10 is no update, 7.20 is one, and 9.99 is ignored after "Sorry" although it is
    // higher. An OK with no version after it is reported as a connection error.
    YScriptedHTTPServer server({{"OK\n7.10\n"}, {"OK\n7.20\n"}, {"Sorry\n9.99\n"}, {"OK\n"}});
    SetServer(server.Address());
    // Only the second check asks a question; it is answered with no, so the test does not go on to
    // the download page.
    YModalAnswer answer({Record(), Record(false), Record(), Record()});
    for (int i = 0; i < 4; ++i)
        shell->CheckForUpdates();
    EXPECT_EQ(server.RequestLine(0), "GET /updatecheck.php?cmd=check&product=YOmbrel HTTP/1.0");
    const Shown none{"Information", "No new updates have been found."};
    // Fatal on purpose, since the lines below index `shown` and would read past its end if a box
    // had not appeared.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0], none);
    EXPECT_EQ(shown[1], (Shown{"Question", "There is a newer version 7.20 available. Would you like to proceed to the "
                                           "download page?"}));
    EXPECT_EQ(shown[2], none);
    EXPECT_EQ(shown[3],
              (Shown{"Error", "Couldn't connect to Corvalen server. Please check your internet connection."}));
}

TEST_F(YMainMenuTest, AnUpdateReplyWithAStatusOtherThan2xxIsAFailedCheck)
{
    // The three bodies are the same and announce an update, so the status alone decides. 500 and
    // 404 give the error box, while 203 is accepted although it is not 200.
    YScriptedHTTPServer server({{"OK\n7.20\n", "500 Internal Server Error"},
                                {"OK\n7.20\n", "404 Not Found"},
                                {"OK\n7.20\n", "203 Non-Authoritative Information"}});
    SetServer(server.Address());
    YModalAnswer answer({Record(), Record(), Record(false)});
    for (int i = 0; i < 3; ++i)
        shell->CheckForUpdates();
    const Shown failed{"Error", "Couldn't connect to Corvalen server. Please check your internet connection."};
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], failed);
    EXPECT_EQ(shown[1], failed);
    EXPECT_EQ(shown[2].caption, "Question");
}

TEST_F(YMainMenuTest, TheUpdateCheckShowsTheServersVersionAsText)
{
    YScriptedHTTPServer server({{"OK\n<b>8</b>\n"}});
    SetServer(server.Address());
    YModalAnswer answer({Record(false)});
    shell->CheckForUpdates();
    ASSERT_EQ(shown.size(), 1u);
    // The version comes from the network and goes into a box whose text can hold markup, so its
    // angle brackets must arrive as entities. The search looks for a part of the text because the
    // version sits inside a longer sentence.
    EXPECT_NE(shown[0].text.find("&lt;b&gt;8&lt;/b&gt;"), std::string::npos) << shown[0].text;
}

TEST_F(YMainMenuTest, WithoutAServerTheUpdateCheckCannotConnect)
{
    // The scratch folder starts empty and SetServer is not called, so there is no address to ask.
    YModalAnswer answer({Record()});
    shell->CheckForUpdates();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Error");
}

TEST_F(YMainMenuTest, DefaultsAreConfirmedOnlyOnceWritten)
{
    Editor();
    // Six boxes in order: one each for commands 21 and 22, then the question of 23 answered with
    // yes and its confirmation, and last the two errors for the unreadable configuration.
    YModalAnswer answer({Record(), Record(), Record(true), Record(), Record(), Record()});
    shell->RunMenuCommand(21, nullptr);
    shell->RunMenuCommand(22, nullptr);
    shell->RunMenuCommand(23, nullptr); // no "Style.cfg": still done
    YXmlItem global;
    ASSERT_TRUE(shell->LoadGlobalConfiguration(global));
    // Command 21 stored the size and 23 removed it again, whereas the default settings written by
    // 22 survive the revert.
    EXPECT_FALSE(global.HasAttribute(shell->GetDefaultSizeKey()));
    EXPECT_NE(global.FindSubItem(YString("DefaultSettings")), nullptr);
    // A copy, because `shown` is cleared before the second half of the test.
    const std::vector<Shown> done = shown;
    ASSERT_EQ(done.size(), 4u);
    EXPECT_EQ(done[0], (Shown{"Information", "Default editor size has successfuly been set."}));
    EXPECT_EQ(done[1], (Shown{"Information", "Default settings have successfuly been set."}));
    EXPECT_EQ(done[2].caption, "Question");
    EXPECT_EQ(done[3].text, "Default editor size and style has successfuly been reverted to original settings. Please "
                            "restart your host for the changes to take effect.");

    // An existing configuration that cannot be read is left as it is, and the box says why.
    const std::string broken = "<Configuration><DefaultSettings></Configuration>";
    // The inner element is never closed, so the text does not parse as XML. Reading back below
    // must cut the same two leading characters off the path to reach the same file.
    YScratchFolder::WritePath(shell->GetGlobalConfigurationPath().ToStdString().substr(2), broken);
    shown.clear();
    Choose(21);
    Choose(22);
    EXPECT_EQ(YScratchFolder::ReadPath(shell->GetGlobalConfigurationPath().ToStdString().substr(2)), broken);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, "Error");
    EXPECT_EQ(shown[1].caption, "Error");
}

TEST_F(YMainMenuTest, OpeningTheSettingsTwiceLeavesOneWindow)
{
    Editor();
    shell->RunMenuCommand(20, nullptr);
    auto* first = shell->settingsWindow;
    ASSERT_NE(first, nullptr);
    shell->RunMenuCommand(20, nullptr);
    EXPECT_NE(shell->settingsWindow, nullptr);
    int count = 0;
    // The shell's pointer names just one window, so a forgotten older one would not show there.
    // Counting by type over the window system's own list finds it.
    for (int32_t i = 0; i < gui.windows->windows.GetCount(); ++i)
        count += dynamic_cast<YCorvalenAudioEffectPlugin::SettingsWindow*>(gui.windows->windows[i]) != nullptr ? 1 : 0;
    EXPECT_EQ(count, 1);
}

TEST_F(YMainMenuTest, ClosingTheEditorClosesTheSettingsWindowOverIt)
{
    Editor();
    // These two calls put the shell in the state of an editor open in a host; CreateEditor alone
    // does not, and CloseEditor is to be tested from that state.
    shell->OnEditorCreated();
    shell->SetEditorOpen(true);
    shell->RunMenuCommand(20, nullptr);
    ASSERT_NE(shell->settingsWindow, nullptr);
    ASSERT_NE(shell->settingsWindow->visible, 0);
    shell->CloseEditor();
    // Closing may leave work in the event queue, so the queue is run before looking. Either
    // outcome is accepted afterwards, and the null test comes first to keep the second one from
    // dereferencing a null pointer.
    YGlobalEventProcessor().ProcessEvents();
    EXPECT_TRUE(shell->settingsWindow == nullptr || shell->settingsWindow->visible == 0)
        << "no window of the editor's stays over the host";
}

TEST_F(YMainMenuTest, ANewSettingsWindowShowsTheDefaults)
{
    YCorvalenAudioEffectPlugin::SettingsWindow window(shell.get());
    EXPECT_EQ(window.showConfirmations->GetCheckState(), 1);
    EXPECT_EQ(window.surroundActivated->GetCheckState(), 0);
    EXPECT_EQ(window.onlineExchange->GetCheckState(), 0);
    // Must hold before members[7] is read. The eight rows have the indices 0 to 7, and the last is
    // the 7.1 mode, which stays disabled while surround is off.
    ASSERT_EQ(window.channelModes->members.GetCount(), 8);
    EXPECT_EQ(window.channelModes->members[7]->enabled, 0) << "surround is off";
    EXPECT_EQ(YFindControlNamed(&window, "SurroundSettings"), nullptr);
    EXPECT_EQ(window.channelModes->members[0]->GetCheckState(), 1);
}

TEST_F(YMainMenuTest, SettingsActAtOnce)
{
    // Has to precede the toggle, because the exchange address is the server address with the page
    // name appended.
    SetServer("http://example.org");
    YCorvalenAudioEffectPlugin::SettingsWindow window(shell.get());
    auto* manager = dynamic_cast<YPresetManagerBase*>(shell->GetPresetManager());
    ASSERT_NE(manager, nullptr);

    window.onlineExchange->Toggle(0, 0);
    EXPECT_EQ(window.onlineExchange->GetCheckState(), 1);
    // The toggle takes effect on the preset manager through the event queue, so the queue is run
    // after each toggle and before each check.
    YGlobalEventProcessor().ProcessEvents();
    EXPECT_EQ(manager->ExchangeAddress.ToStdString(), "http://example.org/yonlinepresetexchange.php");
    EXPECT_TRUE(shell->ReadOnlinePresetExchange());
    window.onlineExchange->Toggle(0, 0);
    YGlobalEventProcessor().ProcessEvents();
    EXPECT_TRUE(manager->ExchangeAddress.IsEmpty());
    YXmlItem configuration;
    shell->LoadPluginConfiguration(configuration);
    EXPECT_EQ(configuration.GetAttribute(YString("OnlinePresetExchange")).ToStdString(), "0");

    // Select only moves the choice here; the handler is then called directly to apply it. The
    // fifth row sets a block size of 1, and for the channel modes below the row index is itself
    // the mode number.
    window.protections->Select(window.protections->members[4]);
    window.OnAutomationProtectionChanged(nullptr);
    EXPECT_EQ(shell->interpolationBlockSize, 1) << "Extreme protection";

    window.channelModes->Select(window.channelModes->members[3]);
    window.OnChannelModeChanged(nullptr);
    EXPECT_EQ(shell->channelModeRequested, 3);
}

TEST_F(YMainMenuTest, AValueOfNoRowChecksNoProtection)
{
    // Set before the window is built, since its constructor picks the checked row from this value.
    // No row stands for 100, and the window must then leave all rows unchecked rather than fall
    // back to one.
    shell->interpolationBlockSize = 100;
    YCorvalenAudioEffectPlugin::SettingsWindow window(shell.get());
    for (int32_t i = 0; i < window.protections->members.GetCount(); ++i)
        EXPECT_EQ(window.protections->members[i]->GetCheckState(), 0) << i;
}

TEST_F(YMainMenuTest, TheSurroundWindowNamesTheChannelsOfEachLayout)
{
    YCorvalenAudioEffectPlugin::SettingsWindow::SurroundSettingsWindow window(shell.get());
    // A missing control yields "(none)", which keeps it apart from a cell that exists but is
    // empty; otherwise the checks for an empty text would pass without any cell.
    auto cell = [&](const char* name) {
        auto* text = dynamic_cast<YStatic*>(YFindControlNamed(&window, name));
        return text != nullptr ? text->GetContent().GetText().ToStdString() : std::string("(none)");
    };
    // A cell's name is the layout followed by the channel: "617" is channel 7 of 6.1. 5.1 has no
    // name for channels 7 and 8, 6.1 has one for 7, and 7.1 has both.
    EXPECT_EQ(cell("517"), "");
    EXPECT_EQ(cell("617"), "C surround");
    EXPECT_EQ(cell("717"), "L center");
    EXPECT_EQ(cell("518"), "");
    EXPECT_EQ(cell("618"), "");
    EXPECT_EQ(cell("718"), "R center");
    EXPECT_NE(YFindControlNamed(&window, "check8"), nullptr);
}

TEST(YChannelModes, TheHelpTextIsTheNameOverTheDescription)
{
    EXPECT_EQ(ChannelModeHelp(5).ToStdString(), "<p><b>Mid + Side</b><p>Processes mono & stereo contents separately.");
    EXPECT_EQ(ChannelModeButtonText(0).ToStdString(), "L+R");
    EXPECT_EQ(ChannelModeButtonText(7).ToStdString(), "7.1");
    // The modes end at 7, so 8 is the first index past them and must give an empty text.
    EXPECT_TRUE(ChannelModeButtonText(8).IsEmpty());
}

TEST_F(YMainMenuTest, AMenuWhoseCommandWaitsInABoxOutlivesTheNextMenu)
{
    Editor();
    YMenu* first = nullptr;
    bool pendingWhileBusy = false;
    // Runs nested inside the OnMenuCommand call below, while the first menu's command is still
    // waiting. `first` is captured by reference because it is assigned only after this step has
    // been written.
    YModalAnswer answer({[&](YControl* foreground) {
        // The user opens the menu again while the update check's box is up.
        shell->MainMenu(nullptr);
        // Opening the second menu replaces the first, which must be queued for deletion and not
        // deleted at once: its command is still on the call stack and would return into a
        // destroyed object.
        pendingWhileBusy = YIsDeletionPending(first);
        shell->mainMenu->Close(2);
        foreground->Close(1);
    }});
    shell->MainMenu(nullptr);
    first = shell->mainMenu;
    first->chosenValue = 15; // no server: the connection error box
    shell->OnMenuCommand(nullptr);
    EXPECT_EQ(answer.StepsTaken(), 1u);
    EXPECT_TRUE(pendingWhileBusy) << "the first menu waited for its command";
    EXPECT_NE(shell->mainMenu, first);
    // The command has returned, so the queued deletion may now run. From here on `first` may
    // dangle; it is only compared as an address and must not be dereferenced.
    YGlobalEventProcessor().ProcessEvents();
    for (int32_t i = 0; i < gui.windows->windows.GetCount(); ++i)
        EXPECT_NE(gui.windows->windows[i], first) << "deleted once its command returned";
}
