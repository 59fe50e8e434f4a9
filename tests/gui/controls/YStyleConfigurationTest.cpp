// The style configuration windows on the shipped textured style: what Cancel and Ok report,
// the reload coalescing of a colour drag, the textured window's style list and sizes, the
// definition file errors, and the style presets' store and apply.
#include "gui/controls/YStyleConfiguration.h"

#include "core/YResourceArchive.h"
#include "core/YXmlItem.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YColorButton.h"
#include "YControlServicesStandIn.h"
#include "gui/controls/YControlServices.h"
#include "gui/controls/YMessageBox.h"
#include "gui/controls/YStatics.h"
#include "gui/core/window/YWindowSystemMSWindows.h"
#include "gui/core/window/YWindows.h"
#include "gui/lists/YFileDialog.h"
#include "gui/styles/YTexturedStyle.h"
#include "platform/win32/testing.h"
#include "support/YFreeTypeTestSuite.h"
#include "support/YGuiTestKit.h"
#include "support/YModalAnswer.h"
#include "support/YScratchFolder.h"
#include "system/YModule.h"
#include "system/YStdFileStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

YString Wide(const std::string& text)
{
    return YString::CopyFromAnsi(text.c_str());
}

// Colours are compared as text because the definition stores them that way, and a failed check
// then prints something readable.
std::string Hex(YColor colour)
{
    return colour.ToHexString().ToStdString();
}

// Changes and clicks made by a test are queued; their effects can be checked only after the queue
// has run.
void Deliver()
{
    YGlobalEventProcessor().ProcessEvents();
}

// The shipped style, counting its loads.
class CountingStyle : public YTexturedStyle
{
public:
    // Counts the call and then does the real load, so the tests see both the number of reloads and
    // their result.
    void Load(YWindows* instance) override
    {
        ++loads;
        YTexturedStyle::Load(instance);
    }
    // Keeps the controls in the order they were prepared, which shows which windows a refresh
    // reached.
    void PrepareControl(YControl* arranged) override
    {
        prepared.push_back(arranged);
        YTexturedStyle::PrepareControl(arranged);
    }
    int loads = 0;
    std::vector<YControl*> prepared;
};

// Records the preset manager calls of the window.
class FakePresetManager : public YPresetManagerAccess
{
public:
    // Static because the window asks for its manager itself and a test has no pointer to it. The
    // list outlives a test, so one that checks it clears it first.
    static inline std::vector<std::string> calls;
    // A new object for each request, handed to the caller.
    static YPresetManagerAccess* Make(const YString& prefix, YBaseStyleConfiguration*)
    {
        calls.push_back("make " + prefix.ToStdString());
        return new FakePresetManager;
    }
    void RefreshControl() override {}
    void AddPresetBar(bool compact) override { calls.push_back(compact ? "compact bar" : "bar"); }
    void AddRandomButton() override { calls.push_back("random"); }
    void ShowPresetWindow() override {}
    void ShowPresetMenu() override {}
    void Randomize() override {}
};

// The controls' services with the fake preset managers for the window.
class FakePresets final : public YControlServicesStandIn
{
public:
    // Tests only declare a FakePresets before the window is created; they make no separate install
    // call.
    YPresetManagerAccess* CreateStyleConfigurationPresets(const YString& prefix,
                                                          YBaseStyleConfiguration* window) override
    {
        return FakePresetManager::Make(prefix, window);
    }
};

// Searches the window and everything below it with a stack instead of recursion. The newest entry
// is taken first, so with equal names a match under a later child wins over one under an earlier
// child. Returns null when no name matches.
YControl* Child(YControl* window, const char* name)
{
    std::vector<YControl*> open{window};
    while (!open.empty()) {
        YControl* c = open.back();
        open.pop_back();
        if (c->GetName().ToStdString() == name)
            return c;
        for (YControl* child : c->children)
            open.push_back(child);
    }
    return nullptr;
}

// A missing child and a child that is no button both give null and fail here. When the click opens
// a dialog, that dialog runs to its end before Press returns.
void Press(YControl* window, const char* name)
{
    auto* button = dynamic_cast<YButton*>(Child(window, name));
    ASSERT_NE(button, nullptr) << name;
    button->Click(0, 0);
    Deliver();
}

// The faces the shipped definitions name are found in a fonts folder of the test's own data
// root, as on a user's machine.
class YStyleConfigurationTest : public YFreeTypeTestSuite
{
protected:
    static void SetUpTestSuite()
    {
        YFreeTypeTestSuite::SetUpTestSuite();
        const char* previous = std::getenv("YOMBREL_ROOT");
        // Copied into a string because the pointer from getenv may not survive the setenv below.
        previousRoot = previous != nullptr ? previous : "";
        dataRoot = new YScratchFolder();
        // Only the parent is created: the fonts entry itself must not exist yet, or the link could
        // not be made.
        std::filesystem::create_directories(dataRoot->Posix("usr/share"));
        std::filesystem::create_directory_symlink("/usr/share/fonts/truetype/dejavu",
                                                  dataRoot->Posix("usr/share/fonts"));
        setenv("YOMBREL_ROOT", dataRoot->Posix().c_str(), 1);
        // Drops the fonts found under the previous root, so that the next lookup reads the new
        // one.
        YFont::ReleaseSystemFonts();
    }
    static void TearDownTestSuite()
    {
        // The fonts go before the folder they were found in, and the base suite is torn down last,
        // the reverse of the set-up.
        YFont::ReleaseSystemFonts();
        delete dataRoot;
        dataRoot = nullptr;
        setenv("YOMBREL_ROOT", previousRoot.c_str(), 1);
        YFreeTypeTestSuite::TearDownTestSuite();
    }
    static inline YScratchFolder* dataRoot = nullptr;
    static inline std::string previousRoot;

    YStyleConfigurationTest()
    {
        // Starts each test from the same fixed time instead of the running clock.
        Win32Testing::SetTestClock(1000);
        style = new CountingStyle;
        // The shipped folder is a host path, and the drive prefix turns it into one the style's
        // file code accepts.
        style->folder = Wide(std::string("Z:") + YOMBREL_SHIPPED_STYLES_DIR);
        YXmlItem item;
        item.SetAttribute(YString("Style"), YString("Default"));
        // The style name is read before the instance is created from the style, so the start-up
        // works with "Default".
        style->ReadConfiguration(&item);
        windows = instance_.emplace(style, new YWindowSystemMSWindows).windows;
        YStyleServices::Install(&YControlsStyleServices::Get());
        // With no control services there is no preset manager, unless a test declares FakePresets.
        YControlServices::Install(nullptr);
        // Starting the instance may load the style; the tests count only what happens after this
        // point.
        style->loads = 0;
    }
    ~YStyleConfigurationTest() override
    {
        // Ended explicitly so that the instance shuts down while the test clock is still in force.
        // Members would be destroyed only after this body.
        instance_.reset();
        Win32Testing::UseSteadyClock();
    }

    // A function with a result cannot use ASSERT, so a wrong window is reported with EXPECT and
    // null is returned.
    static YBaseStyleConfiguration* Shown(YControl* foreground)
    {
        auto* window = dynamic_cast<YBaseStyleConfiguration*>(foreground);
        EXPECT_NE(window, nullptr);
        return window;
    }

    // Sets a main colour through its button as the colour editor does.
    static void ChangeColor(YBaseStyleConfiguration* window, int32_t index, YColor colour)
    {
        // The new value is bound first, as the notification makes the window read the button. The
        // reload itself waits for Deliver.
        window->colorButtons[index]->SetColorBinding(BindColorValue(colour));
        window->colorButtons[index]->NotifyChange();
    }

    // Reads the text in the style's loaded definition, not mainColors, so that a test can check
    // the two separately.
    std::string DefinitionColor(int32_t index)
    {
        return style->GetResources().GetIndex().GetAttribute(Wide("maincolor" + std::to_string(index))).ToStdString();
    }

    // The start-up's services come back for the other tests of the executable.
    YRestoredServices<YStyleServices> restoredStyles_;
    YRestoredServices<YControlServices> restoredControls_;
    // Declared after the two restorers, so it is destroyed before the earlier services return. It
    // is optional because it is filled in the constructor body, once the style has been
    // configured.
    std::optional<YGuiInstanceScope> instance_;
    CountingStyle* style;
    YWindows* windows;
};

} // namespace

TEST_F(YStyleConfigurationTest, CancelAfterChangingAColourRestoresTheColourAndStillReportsAChange)
{
    const std::string before = Hex(style->mainColors[1]);
    const YColor red(255, 0, 0, 255);
    // The step runs inside ShowModal, which blocks, so the answer must exist before the window is
    // shown.
    YModalAnswer answer({[&](YControl* foreground) {
        YBaseStyleConfiguration* window = Shown(foreground);
        ChangeColor(window, 1, red);
        Deliver();
        // Applied at once: the definition and the style's colour follow the button.
        EXPECT_EQ(DefinitionColor(1), Hex(red));
        EXPECT_EQ(Hex(style->mainColors[1]), Hex(red));
        Press(window, "cancel");
    }});
    YBaseStyleConfiguration window(nullptr, style, false);
    EXPECT_EQ(window.ShowModal(YControl::KeepOwner), 2);
    EXPECT_EQ(answer.StepsTaken(), 1u);
    // The style was reloaded while the window was open, so the change is reported although the
    // colour is back and the result is 2 for Cancel.
    EXPECT_EQ(window.changeFlag, 1);
    EXPECT_EQ(Hex(style->mainColors[1]), before);
    EXPECT_EQ(DefinitionColor(1), before);
}

TEST_F(YStyleConfigurationTest, OkWithoutTouchingAnythingReportsNoChange)
{
    // Both kinds of window are opened: the plain one and the textured one with its list and sizes.
    for (bool textured : {false, true}) {
        YModalAnswer answer({[&](YControl* foreground) { Press(Shown(foreground), "ok"); }});
        EXPECT_FALSE(YBaseStyleConfiguration::Run(nullptr, *style, textured)) << textured;
        EXPECT_EQ(answer.StepsTaken(), 1u);
    }
    // Neither opening the windows nor pressing Ok reloads the style.
    EXPECT_EQ(style->loads, 0);
}

TEST_F(YStyleConfigurationTest, FiftyQueuedChangesOfOneColourDragRunLoadOnce)
{
    YBaseStyleConfiguration window(nullptr, style, false);
    YColor last;
    // Nothing is delivered inside the loop, so the 50 requests wait together. The last colour is
    // (49, 98, 200), and it is the one that must survive.
    for (int32_t i = 0; i < 50; ++i) {
        last = YColor(static_cast<uint8_t>(i), static_cast<uint8_t>(2 * i), 200, 255);
        ChangeColor(&window, 2, last);
    }
    Deliver();
    // One load serves the whole queue and uses the values current at that time, so no intermediate
    // colour is loaded.
    EXPECT_EQ(style->loads, 1);
    EXPECT_EQ(window.changeFlag, 1);
    EXPECT_EQ(DefinitionColor(2), Hex(last));
    EXPECT_EQ(Hex(style->mainColors[2]), Hex(last));
    // A change that comes alone still reloads.
    ChangeColor(&window, 0, YColor(1, 2, 3, 255));
    Deliver();
    // The coalescing ends with the delivery; a later change is not swallowed as part of the
    // earlier batch.
    EXPECT_EQ(style->loads, 2);
}

TEST_F(YStyleConfigurationTest, ConfigureRunsTheTexturedWindowAndAnswersItsFlag)
{
    // Without the styles' services nothing is shown.
    YStyleServices::Install(nullptr);
    EXPECT_FALSE(style->Configure(nullptr));
    YStyleServices::Install(&YControlsStyleServices::Get());
    // Declared before the window opens, because the window asks for its preset manager while it is
    // being built.
    FakePresets presets;

    YModalAnswer answer({[&](YControl* foreground) {
        auto* window = dynamic_cast<YTexturedStyleConfiguration*>(foreground);
        // A failed ASSERT leaves only this step, not the test.
        ASSERT_NE(window, nullptr);
        // The shipped styles, sorted, the current one selected; no definition buttons.
        std::vector<std::string> names;
        for (int32_t i = 0; i < window->stylesList->GetItemCount(); ++i)
            names.push_back(window->stylesList->GetItem(i)->GetText().ToStdString());
        EXPECT_EQ(names, (std::vector<std::string>{"Default", "Default (light)", "ystyle"}));
        EXPECT_EQ(window->stylesList->selectedIndex, 0);
        EXPECT_EQ(Child(window, "loaddef"), nullptr);
        // The colour rows and the preset bar are in the "colors" panel.
        EXPECT_EQ(window->presetBarOwner, Child(window, "colors"));
        EXPECT_EQ(window->colorButtons[3]->parent, Child(window, "colors"));
        // 80 % to 200 % in steps of 10 %.
        window->sizeX->Set01(0.0);
        EXPECT_DOUBLE_EQ(window->sizeX->GetValue(), 0.8);
        window->sizeX->Set01(1.0);
        EXPECT_DOUBLE_EQ(window->sizeX->GetValue(), 2.0);
        // The range of 1.2 has 12 steps of 0.1, so 4/12 of the way is 0.8 + 4 x 0.1 = 1.2. The
        // comparison allows for rounding.
        window->sizeX->Set01(4.0 / 12.0);
        EXPECT_NEAR(window->sizeX->GetValue(), 1.2, 1e-9);
        // Choosing another style applies it with the sizes.
        window->stylesList->SetSelectedIndex(1, true);
        Deliver();
        EXPECT_EQ(style->styleName.ToStdString(), "Default (light)");
        EXPECT_NEAR(style->resizeX, 1.2, 1e-9);
        Press(window, "ok");
    }});
    EXPECT_TRUE(style->Configure(nullptr));
    EXPECT_EQ(answer.StepsTaken(), 1u);
    // The new style and the new sizes were applied by one load, and Ok added no other.
    EXPECT_EQ(style->loads, 1);
}

TEST_F(YStyleConfigurationTest, ApplyingWithoutStyleFilesUsesTheBaseReader)
{
    YScratchFolder empty;
    // Set before the window is built, because its constructor fills the list from this folder.
    style->folder = Wide(empty.Windows());
    YTexturedStyleConfiguration window(nullptr, style);
    EXPECT_EQ(window.stylesList->GetItemCount(), 0);
    window.sizeY->SetValue(1.5);
    // Called directly, without Deliver: with no style in the list there is no file to load, yet
    // the size must still take effect.
    window.ApplySettings(nullptr);
    // The archive stays the one loaded: the base reader only writes the factors.
    EXPECT_EQ(style->styleName.ToStdString(), "Default");
    EXPECT_NEAR(style->resizeY, 1.5, 1e-9);
    EXPECT_EQ(window.changeFlag, 1);
}

TEST_F(YStyleConfigurationTest, DefinitionFileErrorsShowTheOneMessageAndChangeNothing)
{
    YScratchFolder folder;
    folder.Write("broken.yrf", "not an archive");
    // The folder exists while the dialog is given its path and disappears before the file is
    // written, which makes the save fail.
    std::filesystem::create_directory(folder.Posix("gone"));
    struct Case
    {
        const char* button;
        bool save;
        const char* folder;
        const char* file;
    } cases[] = {{"savedef", true, "gone", "x"}, {"loaddef", false, "", "broken.yrf"}};
    // The steps are nested. The first presses the button, whose handler opens the dialog of the
    // second step; accepting it fails and opens the box of the third. Once that is closed, the
    // first step goes on and presses Ok.
    for (const Case& c : cases) {
        std::vector<std::string> shown;
        // The dialog and then the error box run inside the button's handler; Ok follows.
        YModalAnswer answer({[&](YControl* foreground) {
                                 Press(Shown(foreground), c.button);
                                 Press(Shown(foreground), "ok");
                             },
                             [&](YControl* foreground) {
                                 auto* dialog = dynamic_cast<YFileDialog*>(foreground);
                                 ASSERT_NE(dialog, nullptr);
                                 EXPECT_EQ(dialog->GetName().ToStdString(), "BaseStyleLoadDialog");
                                 EXPECT_EQ(dialog->IsSaveDialog(), c.save);
                                 EXPECT_EQ(dialog->GetFilterText(0).ToStdString(), "Style definition files (yrf)");
                                 dialog->SetPath(Wide(folder.Windows(c.folder)), true);
                                 dialog->SetFileName(Wide(c.file), true);
                                 // The chosen folder is gone by the time the file is written.
                                 std::filesystem::remove_all(folder.Posix("gone"));
                                 dialog->Finish(1);
                             },
                             [&](YControl* box) {
                                 auto* dialog = dynamic_cast<YMessageDialogWindow*>(box);
                                 ASSERT_NE(dialog, nullptr);
                                 shown.push_back(dialog->textStatic->GetContent().GetText().ToStdString());
                                 YModalAnswer::Key(VK_ESCAPE);
                             }});
        // A failed save or load leaves the change flag clear, so Run answers false even though Ok
        // was pressed.
        EXPECT_FALSE(YBaseStyleConfiguration::Run(nullptr, *style, false)) << c.button;
        EXPECT_EQ(answer.StepsTaken(), 3u) << c.button;
        // Saving and loading share one text, so the message says "loading" in both cases.
        EXPECT_EQ(shown, (std::vector<std::string>{"Error loading specified style definition."})) << c.button;
        EXPECT_EQ(style->loads, 0);
    }
}

TEST_F(YStyleConfigurationTest, ASavedDefinitionLoadsBackAsTheStyle)
{
    YScratchFolder folder;
    auto choose = [&](const char* file) {
        // The file name is captured by value because the parameter of choose no longer exists when
        // the step runs. The folder is a local of the test and outlives the steps, so a reference
        // will do.
        return [&folder, file](YControl* foreground) {
            auto* dialog = dynamic_cast<YFileDialog*>(foreground);
            ASSERT_NE(dialog, nullptr);
            dialog->SetPath(Wide(folder.Windows()), true);
            dialog->SetFileName(Wide(file), true);
            dialog->Finish(1);
        };
    };
    YModalAnswer answer({[&](YControl* foreground) {
                             Press(Shown(foreground), "savedef");
                             // Writing the definition to a file does not change the style, so the
                             // flag is still clear here.
                             EXPECT_EQ(Shown(foreground)->changeFlag, 0);
                             Press(Shown(foreground), "loaddef");
                             Press(Shown(foreground), "ok");
                         },
                         choose("saved"), choose("saved.yrf")});
    EXPECT_TRUE(YBaseStyleConfiguration::Run(nullptr, *style, false));
    EXPECT_EQ(answer.StepsTaken(), 3u);
    EXPECT_TRUE(std::filesystem::exists(folder.Posix("saved.yrf")));
    // Saving costs no load; the one counted here comes from loading the definition back.
    EXPECT_EQ(style->loads, 1);
}

TEST_F(YStyleConfigurationTest, StylePresetsStoreFourColoursAndApplyOnlyThoseGiven)
{
    // Calls recorded by earlier tests of the same process would otherwise still be in the list.
    FakePresetManager::calls.clear();
    FakePresets presets;
    YBaseStyleConfiguration window(nullptr, style, false);
    // The window asks for the plain bar, not the compact one, and for no random button.
    EXPECT_EQ(FakePresetManager::calls, (std::vector<std::string>{"make ybasestyleconfiguration", "bar"}));

    YXmlItem stored;
    EXPECT_TRUE(window.StorePreset(stored, 3, nullptr, false));
    EXPECT_EQ(stored.GetAttributeCount(), 4);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(stored.GetAttribute(Wide("value" + std::to_string(i))).ToStdString(), Hex(style->mainColors[i]));

    // Index 0 stands for the colours the preset leaves out: a missing attribute must keep the
    // present colour and not clear it.
    const std::string kept0 = Hex(style->mainColors[0]);
    YXmlItem preset;
    preset.SetAttribute(YString("value2"), YString("10203040"));
    EXPECT_TRUE(window.ApplyPreset(preset, nullptr));
    EXPECT_EQ(Hex(style->mainColors[2]), "10203040");
    EXPECT_EQ(Hex(style->mainColors[0]), kept0);
    EXPECT_EQ(DefinitionColor(2), "10203040");
    // There is no Deliver before this check: applying a preset reloads before it returns, unlike a
    // change made through a colour button.
    EXPECT_EQ(style->loads, 1);
    EXPECT_EQ(window.changeFlag, 1);
}

TEST_F(YStyleConfigurationTest, RefreshingAStyleReLaysOutOnlyTheWindowsUsingIt)
{
    // Declared before the windows so that it outlives the one using it.
    CountingStyle other;
    YControl own(nullptr, YString("own"));
    YControl foreign(nullptr, YString("foreign"));
    for (YControl* window : {&own, &foreign}) {
        // The controls become real windows here; the refresh goes through the windows and not
        // through loose controls.
        window->InitializeWindow(nullptr, YString("w"), 1, {0, 0}, {50, 50}, 0);
        window->liveUpdate = 1;
    }
    foreign.SetStyle(&other);
    // Setting the style may already have prepared the window, so the list is emptied before the
    // refreshes are measured.
    other.prepared.clear();
    // The default style is asked for by itself or as null.
    for (YStyle* asked : {static_cast<YStyle*>(style), static_cast<YStyle*>(nullptr)}) {
        style->prepared.clear();
        windows->RefreshWindowsUsingStyle(asked);
        EXPECT_NE(std::find(style->prepared.begin(), style->prepared.end(), &own), style->prepared.end());
        EXPECT_TRUE(other.prepared.empty());
    }
    style->prepared.clear();
    windows->RefreshWindowsUsingStyle(&other);
    EXPECT_NE(std::find(other.prepared.begin(), other.prepared.end(), &foreign), other.prepared.end());
    EXPECT_TRUE(style->prepared.empty());
    // Takes the window off the local style before either of them is destroyed.
    foreign.SetStyle(nullptr);
}

TEST_F(YStyleConfigurationTest, AStyleFileThatCannotBeReadKeepsTheStyleAndSaysWhy)
{
    YScratchFolder folder;
    // A readable style lies beside the broken one, so the list has two entries, sorted with
    // "Broken" at 0 and "Default" at 1.
    std::filesystem::copy_file(std::string(YOMBREL_SHIPPED_STYLES_DIR) + "/Default.yrf", folder.Posix("Default.yrf"));
    folder.Write("Broken.yrf", "not an archive");
    style->folder = Wide(folder.Windows());
    YTexturedStyleConfiguration window(nullptr, style);
    ASSERT_EQ(window.stylesList->GetItemCount(), 2);
    ASSERT_EQ(window.stylesList->GetItem(0)->GetText().ToStdString(), "Broken");
    int boxes = 0;
    // The message box blocks inside ApplySettings, so its answer has to be in place before the
    // call.
    YModalAnswer answer({[&](YControl* box) {
        EXPECT_NE(dynamic_cast<YMessageDialogWindow*>(box), nullptr);
        ++boxes;
        YModalAnswer::Key(VK_ESCAPE);
    }});
    // The index is set without a notification, which leaves the call below as the only attempt to
    // apply the style.
    window.stylesList->selectedIndex = 0;
    window.ApplySettings(nullptr);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(style->styleName.ToStdString(), "Default");
    // The broken file is rejected before the style is reloaded: name, load count and change flag
    // are as they were.
    EXPECT_EQ(style->loads, 0);
    EXPECT_EQ(window.changeFlag, 0);
}

TEST_F(YStyleConfigurationTest, TheFixedPanelsAreAsTallAsTheirRowsAndTheListTakesTheRest)
{
    YModalAnswer answer({[&](YControl* foreground) {
        auto* window = dynamic_cast<YTexturedStyleConfiguration*>(foreground);
        ASSERT_NE(window, nullptr);
        YControl* size = Child(window, "size");
        YControl* colors = Child(window, "colors");
        ASSERT_NE(size, nullptr);
        ASSERT_NE(colors, nullptr);
        // The style's default panel height (120) is more than either needs.
        EXPECT_EQ(size->height, size->minimalHeight);
        EXPECT_LT(size->height, 120);
        EXPECT_EQ(colors->height, colors->minimalHeight);
        // From top to bottom come the list, the sizes and the colours, and none may overlap the
        // next.
        EXPECT_LE(window->stylesList->windowY + window->stylesList->height, size->windowY);
        EXPECT_LE(size->windowY + size->height, colors->windowY);
        Press(window, "cancel");
    }});
    // The answer is not checked, since the layout is tested in the step above; the count below
    // proves that the step ran.
    style->Configure(nullptr);
    EXPECT_EQ(answer.StepsTaken(), 1u);
}
