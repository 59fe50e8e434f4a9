/*
 * Checks what a window saves of itself and its child controls, and how it takes that state back.
 * SaveState and LoadState work on XML items in memory; the file variants go through a state file
 * in a scratch folder, which is found by way of an environment variable and the global module
 * pointer. Both are process-wide, so the fixture puts them back. Mind the results: SaveState
 * returns true when it wrote something, but the file variants return true on failure. The geometry
 * tests compare the window's fields and, where it matters, the rectangle of the native window.
 */
#include "gui/core/control/YControl.h"

#include "core/YXmlItem.h"
#include "support/YGuiTestKit.h"
#include "support/YScratchFolder.h"
#include "system/YModule.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A window at (10, 20) of 200 x 100 on the test window system's 1920 x 1080 work area, with a
// module whose data folder lies in a scratch folder.
class YControlStateTest : public ::testing::Test
{
protected:
    YControlStateTest()
    {
        // Has to be read before setenv below replaces the value, and copied into a string, because
        // setenv may make the returned pointer invalid.
        const char* old = std::getenv("YOMBREL_ROOT");
        if (old != nullptr)
            oldRoot = old;
        // Tells a variable that was not set from one set to an empty text, so that the destructor
        // can restore either case.
        hadRoot = old != nullptr;
        setenv("YOMBREL_ROOT", folder.Posix().c_str(), 1);
        module.Name = YString("StateTest");
        // The exchange installs the test module and yields the previous one for the destructor in
        // a single step.
        previousModule = YTheModule.exchange(&module);
        window = new YControl(nullptr, YString("W"));
        window->InitializeWindow(nullptr, YString("W"), 1, {10, 20}, {200, 100}, 0);
        // Placement rules only: minimal sizes are the arrangement's business.
        window->arrangedOnce = 1;
    }
    ~YControlStateTest() override
    {
        // The window goes while the module, the folder variable and the gui are still in place. A
        // test that deletes the window itself has to put a new one into the member.
        delete window;
        YTheModule.store(previousModule);
        if (hadRoot)
            setenv("YOMBREL_ROOT", oldRoot.c_str(), 1);
        else
            unsetenv("YOMBREL_ROOT");
    }

    // The window's state file (POSIX path).
    std::string StateFile() const
    {
        const std::string path = window->GetStateFilePath().ToStdString();
        // Cuts the drive prefix so that the standard file functions find the file: "Z:/tmp/a"
        // becomes "/tmp/a". A path without the prefix passes unchanged.
        return path.rfind("Z:", 0) == 0 ? path.substr(2) : path;
    }
    void WriteStateFile(const std::string& content) const
    {
        // The data folder may not exist before the first save, and a file stream does not create
        // folders.
        std::filesystem::create_directories(std::filesystem::path(StateFile()).parent_path());
        // The temporary stream closes at the end of the statement, so the content is written
        // before a test loads it. Binary mode keeps the bytes as given.
        std::ofstream(StateFile(), std::ios::binary) << content;
    }
    static std::string Text(const YRectangle& r) { return YRecordingDrawer::Text(r); }
    // The native window's rectangle.
    std::string Native() const { return Text(gui.TestSystem()->natives.at(window).rectangle); }
    void ExpectGeometry(int32_t x, int32_t y, int32_t w, int32_t h) const
    {
        EXPECT_EQ(window->x, x);
        EXPECT_EQ(window->y, y);
        EXPECT_EQ(window->width, w);
        EXPECT_EQ(window->height, h);
    }

    // Declared before the gui and the module and therefore destroyed after them.
    YScratchFolder folder;
    std::string oldRoot;
    bool hadRoot = false;
    YModule module;
    YModule* previousModule = nullptr;
    YGuiEnvironment gui;
    YControl* window = nullptr;
};

YXmlItem* Attributes(YXmlItem& item, std::initializer_list<std::pair<const char*, const char*>> keys)
{
    // Values are stored as text, even numbers, so that tests can also store what no number can
    // hold.
    for (const auto& [key, value] : keys)
        item.SetAttribute(YString::CopyFromAnsi(key), YString::CopyFromAnsi(value));
    return &item;
}

std::string Attribute(YXmlItem& item, const char* key)
{
    const YString name = YString::CopyFromAnsi(key);
    // The marker keeps a missing key apart from one with an empty value.
    return item.HasAttribute(name) ? item.GetAttribute(name).ToStdString() : "(none)";
}

TEST_F(YControlStateTest, SaveWritesTheWindowKeysAndOnlyTheChildrenThatTakePart)
{
    uint8_t bypass = 1;
    // The setting works on the caller's variable through the pointer, so bypass has to live as
    // long as the setting is used.
    auto* setting = new YBoolSetting(YString("Bypass"), &bypass);
    setting->saved = true;
    window->AddLinkedParameter(setting);
    window->AddLinkedParameter(new YBoolSetting(YString("NotSaved"), &bypass));
    window->collapsible = 1;
    // The children cover the separate cases: panel matters just for its child, silent has nothing
    // to save, and excluded has a state but is kept out by its flag.
    auto* panel = new YControl(window, YString("panel"));
    auto* inner = new YControl(panel, YString("inner"));
    inner->collapsible = 1;
    inner->collapsed = 1;
    auto* silent = new YControl(panel, YString("silent"));
    auto* excluded = new YControl(window, YString("excluded"));
    excluded->collapsible = 1;
    excluded->enableSaveState = 0;
    (void)silent;

    YXmlItem root(YString("ControlState"));
    // A stale "maximized" goes when the window is not maximized.
    root.SetAttribute(YString("maximized"), 1);
    EXPECT_TRUE(window->SaveState(&root));

    EXPECT_EQ(Attribute(root, "collapsed"), "0");
    EXPECT_EQ(Attribute(root, "Bypass"), "1");
    EXPECT_EQ(Attribute(root, "NotSaved"), "(none)");
    EXPECT_EQ(Attribute(root, "windowposx"), "10");
    EXPECT_EQ(Attribute(root, "windowposy"), "20");
    EXPECT_EQ(Attribute(root, "windowsizex"), "200");
    EXPECT_EQ(Attribute(root, "windowsizey"), "100");
    EXPECT_EQ(Attribute(root, "maximized"), "(none)");
    // Of the window's two children only panel appears; excluded leaves no item, not even an empty
    // one.
    ASSERT_EQ(root.GetSubItemCount(), 1);
    YXmlItem* panelItem = root.FindSubItem(YString("panel"));
    ASSERT_NE(panelItem, nullptr);
    // The panel itself writes nothing but keeps its child's sub-item.
    EXPECT_EQ(panelItem->GetAttributeCount(), 0);
    // silent is missing here for a different reason than excluded: it takes part but has nothing
    // to write.
    ASSERT_EQ(panelItem->GetSubItemCount(), 1);
    EXPECT_EQ(Attribute(*panelItem->FindSubItem(YString("inner")), "collapsed"), "1");

    // Maximized: the flag and no size.
    window->MaximizeWindow();
    YXmlItem maximized(YString("ControlState"));
    window->SaveState(&maximized);
    EXPECT_EQ(Attribute(maximized, "maximized"), "1");
    EXPECT_EQ(Attribute(maximized, "windowsizex"), "(none)");

    // Nothing to say: nothing written.
    window->saveWindowPos = 0;
    // Each source of keys has to be turned off: position, size, the collapsed flag, the settings
    // and the inner child. The maximized flag goes unwritten too, although the window was
    // maximized above.
    window->saveWindowSize = 0;
    window->collapsible = 0;
    window->ClearLinkedParameters();
    inner->collapsible = 0;
    YXmlItem empty(YString("ControlState"));
    EXPECT_FALSE(window->SaveState(&empty));
    // With inner silent as well, the panel item does not stay behind empty.
    EXPECT_EQ(empty.GetSubItemCount(), 0);
    EXPECT_EQ(empty.GetAttributeCount(), 0);
}

TEST_F(YControlStateTest, AChildWritingNothingKeepsTheKeysOfAnotherChildOfItsName)
{
    auto* first = new YControl(window, YString("twin"));
    first->collapsible = 1;
    // The second twin has no state and comes after the first. If an empty result removed the item
    // by name, the keys of the first twin would be lost.
    new YControl(window, YString("twin"));
    YXmlItem root(YString("ControlState"));
    window->SaveState(&root);
    YXmlItem* twin = root.FindSubItem(YString("twin"));
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(Attribute(*twin, "collapsed"), "0");
}

TEST_F(YControlStateTest, LoadRestoresSettingsAndChildrenThatTakePartOnly)
{
    uint8_t bypass = 0;
    auto* setting = new YBoolSetting(YString("Bypass"), &bypass);
    setting->saved = true;
    window->AddLinkedParameter(setting);
    auto* panel = new YControl(window, YString("panel"));
    auto* inner = new YControl(panel, YString("inner"));
    inner->collapsible = 1;
    auto* excluded = new YControl(window, YString("excluded"));
    excluded->collapsible = 1;
    excluded->enableSaveState = 0;

    YXmlItem root(YString("ControlState"));
    Attributes(root, {{"Bypass", "1"}});
    Attributes(*root.AddSubItem(YString("panel"))->AddSubItem(YString("inner")), {{"collapsed", "1"}});
    // The key is there in the data, so what keeps excluded at 0 is its own flag and not a missing
    // entry.
    Attributes(*root.AddSubItem(YString("excluded")), {{"collapsed", "1"}});
    window->LoadState(&root);
    EXPECT_EQ(bypass, 1);
    EXPECT_TRUE(setting->loaded);
    EXPECT_EQ(inner->collapsed, 1);
    EXPECT_EQ(excluded->collapsed, 0);
    // No position key: the geometry stays.
    ExpectGeometry(10, 20, 200, 100);
    EXPECT_EQ(window->positionRestored, 0);

    // Without sub-control state neither settings nor children load.
    bypass = 0;
    inner->collapsed = 0;
    // The same item is loaded again after a reset, so the difference comes from this flag alone.
    window->saveSubControlState = 0;
    window->LoadState(&root);
    EXPECT_EQ(bypass, 0);
    EXPECT_EQ(inner->collapsed, 0);
}

TEST_F(YControlStateTest, MaximizedIgnoresThePositionAndSizeKeys)
{
    YXmlItem root(YString("ControlState"));
    // The keys would be usable by themselves; a width still at 200 instead of 50 shows that the
    // flag overrules them.
    Attributes(root, {{"maximized", "1"}, {"windowposx", "300"}, {"windowposy", "300"}, {"windowsizex", "50"}});
    window->LoadState(&root);
    EXPECT_TRUE(gui.TestSystem()->natives.at(window).maximized);
    // Counts as restored although no coordinates were taken over.
    EXPECT_EQ(window->positionRestored, 1);
    EXPECT_EQ(window->width, 200);
}

// Stored keys on the 1920 x 1080 work area: where the window ends up, or unchanged (10, 20,
// 200 x 100) when the geometry is rejected.
struct GeometryCase
{
    const char* what;
    std::initializer_list<std::pair<const char*, const char*>> keys;
    bool restored;
    int32_t x, y, width, height;
};

TEST_F(YControlStateTest, AStoredGeometryIsRejectedOffTheMonitorAndPulledBackWhenPartlyOff)
{
    // Partly off is moved by its size: 1920 - 400 = 1520 and 1080 - 300 = 780. Too large is cut to
    // the area first and then starts at 0. A left edge of -1920 is still accepted, but 3700 + 200
    // = 3900 lies beyond 2 * 1920 = 3840. A size needs a position key beside it, a missing
    // coordinate keeps its old value, and text that is no number reads as 0.
    const GeometryCase cases[] = {
        {"far off", {{"windowposx", "-5000"}, {"windowposy", "-5000"}}, false, 10, 20, 200, 100},
        {"partly off",
         {{"windowposx", "1900"}, {"windowposy", "1000"}, {"windowsizex", "400"}, {"windowsizey", "300"}},
         true,
         1520,
         780,
         400,
         300},
        {"larger than the area",
         {{"windowposx", "100"}, {"windowposy", "50"}, {"windowsizex", "3000"}, {"windowsizey", "2000"}},
         true,
         0,
         0,
         1920,
         1080},
        {"left of the origin", {{"windowposx", "-1920"}, {"windowposy", "-5"}}, true, 0, 0, 200, 100},
        {"right edge beyond twice the width", {{"windowposx", "3700"}, {"windowposy", "0"}}, false, 10, 20, 200, 100},
        {"size only", {{"windowsizex", "400"}, {"windowsizey", "300"}}, false, 10, 20, 200, 100},
        {"position only", {{"windowposx", "500"}}, true, 500, 20, 200, 100},
        {"zero width", {{"windowposx", "5"}, {"windowposy", "5"}, {"windowsizex", "0"}}, false, 10, 20, 200, 100},
        {"negative height", {{"windowposx", "5"}, {"windowposy", "5"}, {"windowsizey", "-40"}}, false, 10, 20, 200,
         100},
        {"beyond 32 bits", {{"windowposx", "99999999999999999999"}, {"windowposy", "0"}}, false, 10, 20, 200, 100},
        {"huge size", {{"windowposx", "0"}, {"windowposy", "0"}, {"windowsizex", "2147483647"}}, false, 10, 20, 200,
         100},
        {"most negative", {{"windowposx", "-2147483648"}, {"windowsizex", "2147483647"}}, false, 10, 20, 200, 100},
        {"not a number", {{"windowposx", "left"}, {"windowposy", "top"}}, true, 0, 0, 200, 100},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one window. Without the reset an accepted case would become the start of
        // the next, and a rejection could not be told by its unchanged values.
        window->x = 10;
        window->y = 20;
        window->width = 200;
        window->height = 100;
        window->positionRestored = 0;
        YXmlItem root(YString("ControlState"));
        window->LoadState(Attributes(root, c.keys));
        ExpectGeometry(c.x, c.y, c.width, c.height);
        EXPECT_EQ(window->positionRestored, c.restored ? 1 : 0);
        // After a rejection the native window may still stand where an earlier case put it, since
        // the reset above changes just the fields.
        if (c.restored) {
            // The rectangle includes its last pixel: x 500 with width 200 ends at 699.
            EXPECT_EQ(Native(), Text({c.x, c.y, c.x + c.width - 1, c.y + c.height - 1}));
        }
    }
}

TEST_F(YControlStateTest, AWorkAreaAwayFromTheOriginPullsTowardsItsEdges)
{
    // The edges are inclusive, so this area is 1000 x 800.
    gui.TestSystem()->workArea = {100, 50, 1099, 849};
    YXmlItem root(YString("ControlState"));
    window->LoadState(Attributes(root, {{"windowposx", "20"}, {"windowposy", "840"}}));
    // The left edge moves from 20 up to 100. The bottom would end past 849, so y becomes 850 - 100
    // = 750.
    ExpectGeometry(100, 750, 200, 100);
}

TEST_F(YControlStateTest, ACollapsedWindowTakesItsCollapsedSizeFromTheStyle)
{
    window->collapsed = 1;
    YXmlItem root(YString("ControlState"));
    window->LoadState(Attributes(root, {{"windowposx", "30"}, {"windowposy", "40"}}));
    // The fill style keeps the width and collapses to the caption's height.
    ExpectGeometry(30, 40, 200, 100);
    // The fields keep the full height of 100 for expanding later, while the native window gets the
    // collapsed one. The right edge is 30 + 200 - 1 = 229.
    EXPECT_EQ(Native(), Text({30, 40, 229, 40 + YFillStyle::CaptionHeight - 1}));
}

TEST_F(YControlStateTest, TheStateFileRoundTripsAndBadFilesLeaveTheWindowAsItIs)
{
    auto* child = new YControl(window, YString("child"));
    child->collapsible = 1;
    child->collapsed = 1;
    // False is success here: the call reports whether it failed.
    EXPECT_FALSE(window->SaveStateToFile());
    std::ifstream written(StateFile(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.rfind("<?xml", 0), 0u) << text;
    EXPECT_NE(text.find("<ControlState"), std::string::npos) << text;

    // Moves the live state away from the saved one, so that the values below can only come from
    // the file.
    window->x = 300;
    child->collapsed = 0;
    EXPECT_FALSE(window->LoadStateFromFile());
    EXPECT_EQ(window->x, 10);
    EXPECT_EQ(child->collapsed, 1);

    // Two of the broken texts carry a position of 700 before the point where they break. The
    // window staying at 10 shows that nothing is applied from a file that does not parse to its
    // end.
    const char* bad[] = {
        "",
        "not xml at all",
        "<ControlState windowposx=\"700\"",
        "<ControlState windowposx=\"700\"><child collapsed=\"0\"></ControlState>",
        "\xEF\xBB\xBF<\x01\x02>",
    };
    for (const char* content : bad) {
        SCOPED_TRACE(content);
        WriteStateFile(content);
        EXPECT_TRUE(window->LoadStateFromFile());
        EXPECT_EQ(window->x, 10);
        EXPECT_EQ(child->collapsed, 1);
    }
    // A missing file is reported like a broken one.
    std::filesystem::remove(StateFile());
    EXPECT_TRUE(window->LoadStateFromFile());
    // A folder where the file should be: neither readable nor writable.
    std::filesystem::create_directories(StateFile());
    EXPECT_TRUE(window->LoadStateFromFile());
    EXPECT_TRUE(window->SaveStateToFile());
}

// Children of any name read back from the file: names that are element names keep their
// element, others are stored in a form the reader takes back.
TEST_F(YControlStateTest, ChildrenOfAnyNameRoundTripThroughTheStateFile)
{
    const char16_t* names[] = {u"plain", u"two words", u"a<b", u"x/y", u"k=1",
                               u"",      u"1st",       u"q\"", u"!x",  u"\u00E9t\u00E9"};
    std::vector<YControl*> children;
    for (const char16_t* name : names) {
        auto* child = new YControl(window, YString::CopyFromWide(name));
        child->collapsible = 1;
        child->collapsed = 1;
        children.push_back(child);
    }
    // Nested below an odd name, and beside a namesake of the stored form.
    auto* inner = new YControl(children[1], YString("in ner"));
    inner->collapsible = 1;
    inner->collapsed = 1;
    // An ordinary child whose name could be mistaken for the stored form. Its flag is saved as 0
    // against 1 for the others, so a mix-up would show in either direction.
    auto* namesake = new YControl(window, YString("childstate"));
    namesake->collapsible = 1;
    window->collapsible = 1;
    window->collapsed = 0;

    EXPECT_FALSE(window->SaveStateToFile());
    std::ifstream written(StateFile(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    // A name that is fit for an element is used directly as the element.
    EXPECT_NE(text.find("<plain collapsed=\"1\""), std::string::npos) << text;

    window->x = 300;
    // Every flag is turned to the opposite of its saved value, so a child the load misses keeps
    // the wrong one.
    for (YControl* child : children)
        child->collapsed = 0;
    inner->collapsed = 0;
    namesake->collapsed = 1;
    EXPECT_FALSE(window->LoadStateFromFile());
    EXPECT_EQ(window->x, 10);
    for (YControl* child : children)
        EXPECT_EQ(child->collapsed, 1) << child->GetName().ToStdString();
    EXPECT_EQ(inner->collapsed, 1);
    EXPECT_EQ(namesake->collapsed, 0);
}

TEST_F(YControlStateTest, AStateThatWouldNotReadBackIsNotWrittenAndTheSaveSaysSo)
{
    // The first save is a good one and leaves a file with 30 for the failed save to spare.
    window->x = 30;
    EXPECT_FALSE(window->SaveStateToFile());
    uint8_t bypass = 1;
    // The space makes the name unfit for an XML attribute, and the setting sits in a child, so one
    // bad key deep in the tree fails the whole save.
    auto* setting = new YBoolSetting(YString("by pass"), &bypass);
    setting->saved = true;
    (new YControl(window, YString("panel")))->AddLinkedParameter(setting);
    window->x = 70;
    EXPECT_TRUE(window->SaveStateToFile());
    // Differs from both 30 and 70: reading 30 afterwards proves that the earlier file is still
    // whole and that the refused state did not reach it.
    window->x = 0;
    EXPECT_FALSE(window->LoadStateFromFile());
    EXPECT_EQ(window->x, 30);
}

TEST_F(YControlStateTest, HidingSavesAndTheFirstArrangementRestoresInsteadOfCentring)
{
    window->x = 300;
    window->y = 200;
    // Hiding is what writes the file here; no save is called directly.
    window->HideWindow();
    ASSERT_TRUE(std::filesystem::exists(StateFile()));
    delete window;

    // The same name leads to the same state file. This window does not get arrangedOnce set, so
    // showing it runs the first arrangement, and the fixture deletes it in place of the old one.
    window = new YControl(nullptr, YString("W"));
    window->InitializeWindow(nullptr, YString("W"), 1, {10, 20}, {200, 100}, 0);
    // Makes sure that centring is really due, as otherwise the restored position would prove
    // nothing.
    ASSERT_EQ(window->moveToScreenCenter, 1);
    window->ShowWindow();
    EXPECT_EQ(window->stateLoaded, 1);
    EXPECT_EQ(window->positionRestored, 1);
    EXPECT_EQ(window->x, 300);
    EXPECT_EQ(window->y, 200);
    const YRectangle placed = gui.TestSystem()->natives.at(window).rectangle;
    EXPECT_EQ(placed.left, 300);
    EXPECT_EQ(placed.top, 200);
    // Read once: a later arrangement keeps where the window is now.
    window->x = 40;
    // Loading again would bring back 300 from the file, which still exists.
    window->ArrangeWindow();
    EXPECT_EQ(window->x, 40);
}

TEST_F(YControlStateTest, AWindowSavingOnlyOnConfirmationSavesAfterResultsZeroAndOne)
{
    window->saveStateOnlyOnConfirmation = 1;
    for (const int32_t result : {2, 3, 1, 0}) {
        SCOPED_TRACE(result);
        // Removed in each round, so that a file found below comes from this round. A file that is
        // not there is no error for remove.
        std::filesystem::remove(StateFile());
        window->modalResult = result;
        // The window is not shown again between rounds, so the save also has to happen when it is
        // hidden already.
        window->HideWindow();
        EXPECT_EQ(std::filesystem::exists(StateFile()), result == 0 || result == 1);
    }
}

TEST_F(YControlStateTest, TheStateFileIsNamedAfterTheWindowInTheModuleDataFolder)
{
    const std::string path = window->GetStateFilePath().ToStdString();
    const std::string tail = "StateTest/W.winstate";
    ASSERT_GE(path.size(), tail.size());
    // Only the end is compared, since the front depends on the scratch folder.
    EXPECT_EQ(path.substr(path.size() - tail.size()), tail);
    // Without a module there is no data folder to name a file in, and both directions report
    // failure.
    YTheModule.store(nullptr);
    EXPECT_TRUE(window->SaveStateToFile());
    EXPECT_TRUE(window->LoadStateFromFile());
    // Set again so that the teardown deletes the window with the same module it was created under.
    YTheModule.store(&module);
}

} // namespace
