/*
 * Tests how a plug-in reads and saves its settings in two XML files, the global configuration and
 * the plug-in configuration. The fixture points the data root at a scratch folder; the tests then
 * compare what the setters wrote, loaded back through YXmlItem or as raw text, with what the
 * getters answer. Some tests write a file by hand first, to see how unusual or broken content is
 * read. Towards the end, two threads or two forked processes save at once and the result is
 * searched for lost keys, and a last test takes away write permission.
 */
#include "plugin/YAudioPlugin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "YAudioPluginTestSupport.h"
#include "core/YStoreContext.h"
#include "plugin/YPluginWindowServices.h"
#include "support/YScratchFolder.h"
#include "system/YLibrary.h"
#include "system/YModule.h"

namespace {

// Each test gets its own data folder: YOMBREL_ROOT points into a scratch folder meanwhile.
class YAudioPluginConfiguration : public testing::Test
{
protected:
    void SetUp() override
    {
        YEnsureModule(); // as a registered plug-in instance has it
        // A fatal failure in SetUp keeps the test body from running, so the tests can count on a
        // module being there.
        ASSERT_NE(YTheModule.load(), nullptr);
    }

    // Turns a plug-in path into one the C++ file functions can open by cutting a leading drive:
    // "Z:/tmp/a" becomes "/tmp/a". Text without the prefix comes back unchanged, and so does an
    // empty path.
    static std::string Posix(const YString& path)
    {
        std::string text = path.ToStdString();
        return text.rfind("Z:", 0) == 0 ? text.substr(2) : text;
    }
    static std::string Read(const std::string& path) { return YScratchFolder::ReadPath(path); }
    static void Write(const std::string& path, const std::string& content) { YScratchFolder::WritePath(path, content); }
    // Asked from the plug-in on each call, so the answer follows the module and the data root in
    // force at that moment.
    std::string Global() { return Posix(plugin.GetGlobalConfigurationPath()); }
    std::string User() { return Posix(plugin.GetPluginConfigurationPath()); }

    // The order of these three members matters: dataRoot is built from folder, and destruction
    // runs backwards, so the plug-in goes first, then the data root, and the folder last.
    YScratchFolder folder;
    YScopedDataRoot dataRoot{folder.Posix()};
    TestPlugin plugin;
};

class FakeWindowServices : public YPluginWindowServices
{
public:
    bool HasGUIInstance() override { return gui; }
    // Assigns and returns true in one step; from then on HasGUIInstance answers true as well.
    bool CreateGUIInstance() override { return gui = true; }
    // The edges are inclusive: 0 to 1023 is a screen 1024 pixels wide.
    YRect GetWorkArea() override { return YRect{0, 0, 1023, 767}; }
    void SetTabletMode(int32_t mode) override { tabletMode = mode; }

    bool gui = false;
    // Starts at a number the tests don't write, so a 2 found here must have come through
    // SetTabletMode.
    int32_t tabletMode = -7;
};

// A plug-in whose settings are one attribute.
class StoringPlugin : public TestPlugin
{
public:
    // Writes gain into the context's item when storing; a loading pass leaves both the item and
    // gain alone.
    void Store(YStoreContext& context) override
    {
        if (context.IsStoring())
            context.GetItem()->SetAttribute(YString("gain"), gain);
    }
    int32_t gain = 3;
};

TEST_F(YAudioPluginConfiguration, FilesLieInTheDataFolders)
{
    EXPECT_EQ(std::filesystem::path(Global()).filename(), "GlobalConfiguration.xml");
    EXPECT_EQ(std::filesystem::path(User()).filename(), "YPluginConfiguration.xml");
    EXPECT_EQ(std::filesystem::path(User()).parent_path().filename(), "Corvalen");
    // rfind with position 0 is a prefix test: it yields 0 when the path starts with the scratch
    // folder. The path is printed on failure.
    EXPECT_EQ(Global().rfind(folder.Posix(), 0), 0u) << Global();
    EXPECT_EQ(User().rfind(folder.Posix(), 0), 0u) << User();
}

TEST_F(YAudioPluginConfiguration, WithoutAModuleNothingIsWritten)
{
    // Kept so that it can be put back: the module pointer is shared by the whole process.
    YModule* module = YTheModule.load();
    YTheModule.store(nullptr);
    EXPECT_TRUE(plugin.GetGlobalConfigurationPath().IsEmpty());
    // Without a path the getters fall back to their defaults, and SetEditorMode returns quietly,
    // while SaveGlobalConfiguration throws.
    EXPECT_EQ(plugin.GetEditorMode(), 0);
    EXPECT_TRUE(plugin.ReadConfirmationSetting());
    // Never beside the program instead of the data folder.
    EXPECT_NO_THROW(plugin.SetEditorMode(1));
    YXmlItem item;
    EXPECT_THROW(plugin.SaveGlobalConfiguration(item), YException);
    // Must come before the Global() check below, which would otherwise test an empty path and pass
    // without meaning. The checks above are non-fatal, so a failed one still gets here.
    YTheModule.store(module);
    // A relative name, so this looks in the working directory of the test program.
    EXPECT_FALSE(std::filesystem::exists("GlobalConfiguration.xml"));
    EXPECT_FALSE(std::filesystem::exists(Global()));
}

TEST_F(YAudioPluginConfiguration, DefaultsWithoutFiles)
{
    // With no file to read, the plug-in's own default mode is the answer.
    plugin.defaultEditorMode = 2;
    EXPECT_EQ(plugin.GetEditorMode(), 2);
    const YEditorSize size = plugin.GetDefaultSize();
    EXPECT_EQ(size.width, 0);
    EXPECT_EQ(size.height, 0);
    EXPECT_TRUE(plugin.ReadConfirmationSetting());
    EXPECT_FALSE(plugin.ReadSurroundSetting());
    // Reading alone must not create the file.
    EXPECT_FALSE(std::filesystem::exists(Global()));

    YXmlItem item;
    // A missing file counts as loaded and gives an empty tree with the root name set. An
    // unparsable one returns false instead.
    EXPECT_TRUE(plugin.LoadGlobalConfiguration(item));
    EXPECT_EQ(item.Name, YString("Configuration"));
}

TEST_F(YAudioPluginConfiguration, EditorModeCreatesTheDocument)
{
    plugin.SetEditorMode(1);
    YXmlItem item;
    ASSERT_TRUE(item.LoadFromFile(plugin.GetGlobalConfigurationPath()));
    EXPECT_EQ(item.Name, YString("Configuration"));
    // One attribute in all: saving the mode doesn't write defaults for other settings.
    EXPECT_EQ(item.GetAttributeCount(), 1);
    // The mode is stored by name, not by number: 1 is "Knobs" here, and 2 is "Buttons" in a later
    // test.
    EXPECT_EQ(item.GetAttribute(YString("EditorMode")), YString("Knobs"));
    EXPECT_NE(Read(Global()).find("utf-8"), std::string::npos);
    EXPECT_EQ(plugin.GetEditorMode(), 1);

    plugin.SetEditorMode(2);
    EXPECT_EQ(plugin.GetEditorMode(), 2);
    // A mode without a name is written empty and reads as the first mode.
    plugin.SetEditorMode(9);
    ASSERT_TRUE(item.LoadFromFile(plugin.GetGlobalConfigurationPath()));
    // The fallback "x" tells the two cases apart: a missing attribute would give "x", one written
    // empty gives the empty string.
    EXPECT_EQ(item.GetAttribute(YString("EditorMode"), YString("x")), YString());
    EXPECT_EQ(plugin.GetEditorMode(), 0);
}

TEST_F(YAudioPluginConfiguration, DefaultSizeKeyAndPairs)
{
    plugin.pluginName = YString("My  Plug In");
    // Both runs of spaces drop out of the name, so "My  Plug In" gives the suffix "MyPlugIn". The
    // prefix keeps one size per plug-in name in the shared file.
    EXPECT_EQ(plugin.GetDefaultSizeKey(), YString("DefaultSizeMyPlugIn"));
    plugin.SetDefaultSize(YEditorSize{640, 480});
    YXmlItem item;
    ASSERT_TRUE(item.LoadFromFile(plugin.GetGlobalConfigurationPath()));
    EXPECT_EQ(item.GetAttribute(YString("DefaultSizeMyPlugIn")), YString("640,480"));
    EXPECT_EQ(plugin.GetDefaultSize().width, 640);
    EXPECT_EQ(plugin.GetDefaultSize().height, 480);

    // The setter writes a comma, but a file with a semicolon must be read too.
    Write(Global(), "<Configuration DefaultSizeMyPlugIn=\"300;200\"/>");
    EXPECT_EQ(plugin.GetDefaultSize().width, 300);
    EXPECT_EQ(plugin.GetDefaultSize().height, 200);

    struct Case
    {
        const char* text;
        int32_t width, height;
    } cases[] = {{"300,200", 300, 200}, {"300;200", 300, 200}, {"300", 300, 0}, {"", 0, 0}, {"12;x", 12, 0}};
    // A second number that is absent or not a number reads as 0: "300" gives 300 and 0, "12;x"
    // gives 12 and 0.
    for (const Case& c : cases) {
        const YEditorSize size = YAudioPlugin::ParseIntegerPair(YString::CopyFromAnsi(c.text));
        EXPECT_EQ(size.width, c.width) << c.text;
        EXPECT_EQ(size.height, c.height) << c.text;
    }
}

TEST_F(YAudioPluginConfiguration, DefaultWidthFitsTheScreen)
{
    FakeWindowServices services;
    // The global pointer refers to a local object, so it has to be cleared before the test
    // returns. No fatal check stands between here and that line.
    YThePluginWindowServices = &services;
    plugin.SetDefaultSize(YEditorSize{5000, 900});
    EXPECT_EQ(plugin.GetDefaultSize().width, 5000); // no GUI instance yet
    EXPECT_TRUE(plugin.InitializeYWindows());
    // Works out to 992. The limit applies on reading and to the width alone: the height of 900
    // stays although the work area ends at 767.
    EXPECT_EQ(plugin.GetDefaultSize().width, 1023 - 0 - 31); // inclusive right edge, as the window system reports it
    EXPECT_EQ(plugin.GetDefaultSize().height, 900);

    Write(User(), "<Configuration TabletMode=\"2\"/>");
    // Reads the number from the plug-in configuration and hands it on to the window services.
    plugin.ReadTabletMode();
    EXPECT_EQ(services.tabletMode, 2);
    YThePluginWindowServices = nullptr;
    EXPECT_FALSE(plugin.InitializeYWindows());
}

TEST_F(YAudioPluginConfiguration, EditorSizeAsDefaultAndReset)
{
    plugin.SaveEditorSizeAsDefault(); // no editor: nothing
    EXPECT_FALSE(std::filesystem::exists(Global()));
    auto* editor = new FakeEditor();
    plugin.editor = editor;
    // For a maximized editor the normal size is what gets saved, so 700 is expected and not 1900.
    editor->maximized = true;
    editor->size = YEditorSize{1900, 1000};
    editor->normal = YEditorSize{700, 500};
    plugin.SaveEditorSizeAsDefault();
    EXPECT_EQ(plugin.GetDefaultSize().width, 700);
    // With no normal size known, the current size of 1900 is used after all.
    editor->normal = YEditorSize{};
    plugin.SaveEditorSizeAsDefault();
    EXPECT_EQ(plugin.GetDefaultSize().width, 1900);

    // Adds a second key, so that the reset can be seen to remove the size and nothing else.
    plugin.SetEditorMode(0);
    plugin.ResetDefaultSize();
    EXPECT_EQ(plugin.GetDefaultSize().width, 0);
    YXmlItem item;
    ASSERT_TRUE(item.LoadFromFile(plugin.GetGlobalConfigurationPath()));
    EXPECT_EQ(item.GetAttributeCount(), 1); // the editor mode stays
    const std::string before = Read(Global());
    // With no size left to remove, another reset must leave the file's text as it was.
    plugin.ResetDefaultSize();
    EXPECT_EQ(Read(Global()), before);
}

TEST_F(YAudioPluginConfiguration, UserSettings)
{
    plugin.WriteSurroundSetting(true);
    plugin.WriteConfirmationSetting(false);
    plugin.SetTabletMode(3);
    EXPECT_TRUE(plugin.ReadSurroundSetting());
    EXPECT_FALSE(plugin.ReadConfirmationSetting());
    YXmlItem item;
    // All three settings land in the plug-in configuration, booleans as "1" or "0".
    ASSERT_TRUE(item.LoadFromFile(plugin.GetPluginConfigurationPath()));
    EXPECT_EQ(item.GetAttribute(YString("Surround")), YString("1"));
    EXPECT_EQ(item.GetAttribute(YString("ConfirmationEnabled")), YString("0"));
    EXPECT_EQ(item.GetAttribute(YString("TabletMode")), YString("3"));

    // The low byte of the number answers.
    Write(User(), "<Configuration Surround=\"256\" ConfirmationEnabled=\"257\"/>");
    // 256 is 0x100, whose low byte is 0, so it reads as false; 257 is 0x101, whose low byte is 1,
    // so it reads as true.
    EXPECT_FALSE(plugin.ReadSurroundSetting());
    EXPECT_TRUE(plugin.ReadConfirmationSetting());
}

TEST_F(YAudioPluginConfiguration, DefaultSettingsHoldTheStoredTree)
{
    // A plug-in of its own beside the fixture's; it uses the same data root, so the scratch folder
    // receives its file.
    StoringPlugin storing;
    storing.SetEditorMode(2);
    storing.SetDefaultSettingsToCurrent();
    storing.gain = 5;
    storing.SetDefaultSettingsToCurrent(); // replaced, not added
    YXmlItem item;
    ASSERT_TRUE(item.LoadFromFile(storing.GetGlobalConfigurationPath()));
    EXPECT_EQ(item.GetAttribute(YString("EditorMode")), YString("Buttons"));
    // Still one sub-item after two saves, and its gain is the later 5, not 3.
    ASSERT_EQ(item.GetSubItemCount(), 1);
    YXmlItem* defaults = item.FindSubItem(YString("DefaultSettings"));
    ASSERT_NE(defaults, nullptr);
    EXPECT_EQ(defaults->GetAttribute(YString("gain")), YString("5"));
}

TEST_F(YAudioPluginConfiguration, AnUnparsableFileIsNeverWrittenOver)
{
    // DefaultSettings is opened but not closed, which makes the whole text malformed although
    // EditorMode could be picked out by eye.
    const std::string broken = "<Configuration EditorMode=\"Knobs\"><DefaultSettings></Configuration>";
    Write(Global(), broken);
    Write(User(), broken);
    YXmlItem item;
    EXPECT_FALSE(plugin.LoadGlobalConfiguration(item));
    // The load reports failure yet still leaves a usable root name in the item.
    EXPECT_EQ(item.Name, YString("Configuration"));

    // Each change tells its caller why it wrote nothing.
    EXPECT_THROW(plugin.SetEditorMode(2), YException);
    EXPECT_THROW(plugin.SetDefaultSize(YEditorSize{1, 2}), YException);
    EXPECT_THROW(plugin.ResetDefaultSize(), YException);
    EXPECT_THROW(plugin.SetDefaultSettingsToCurrent(), YException);
    EXPECT_THROW(plugin.WriteSurroundSetting(true), YException);
    EXPECT_THROW(plugin.SetTabletMode(1), YException);
    EXPECT_EQ(Read(Global()), broken);
    EXPECT_EQ(Read(User()), broken);
    // Reading is milder than writing: a broken file gives the default and no exception.
    EXPECT_FALSE(plugin.ReadSurroundSetting());
}

TEST_F(YAudioPluginConfiguration, ConcurrentSavesKeepEveryKey)
{
    // Two plug-ins of one process change different keys at once; the saves are serialised,
    // so neither loses the other's change and the file always parses.
    TestPlugin other;
    plugin.pluginName = YString("A");
    other.pluginName = YString("B");
    std::thread first([&] {
        for (int i = 1; i <= 40; ++i)
            plugin.SetDefaultSize(YEditorSize{i, i});
    });
    std::thread second([&] {
        for (int i = 1; i <= 40; ++i)
            other.SetDefaultSize(YEditorSize{i, 2 * i});
    });
    // Both threads must be done before the plug-ins are read and before the lambdas' captured
    // objects go out of scope.
    first.join();
    second.join();
    // The last round has i = 40, so A ends at 40,40 and B at 40,80.
    EXPECT_EQ(plugin.GetDefaultSize().width, 40);
    EXPECT_EQ(other.GetDefaultSize().height, 80);
    YXmlItem item;
    ASSERT_TRUE(item.LoadFromFile(plugin.GetGlobalConfigurationPath()));
    EXPECT_EQ(item.GetAttributeCount(), 2);
    // Nothing is left beside the file.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(Global()).parent_path()))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1);
}

TEST_F(YAudioPluginConfiguration, TwoProcessesSavingAtOnceNeverBreakTheFile)
{
    plugin.pluginName = YString("Parent");
    // Puts the file in place before the fork, so the loop below doesn't meet a missing one.
    plugin.SetDefaultSize(YEditorSize{1, 1});
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TestPlugin other;
        other.pluginName = YString("Child");
        for (int i = 1; i <= 60; ++i)
            other.SetDefaultSize(YEditorSize{i, i});
        // Leaves without running destructors or exit handlers, so the copied fixture isn't torn
        // down and the child doesn't go on with the parent's tests.
        _exit(0);
    }
    int unreadable = 0;
    for (int i = 1; i <= 60; ++i) {
        plugin.SetDefaultSize(YEditorSize{i, i});
        YXmlItem item;
        try {
            item.LoadFromFile(plugin.GetGlobalConfigurationPath());
        } catch (const YException&) {
            ++unreadable;
        }
    }
    int status = 0;
    // Waits until the child has finished, so that the saves below run without a rival.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(unreadable, 0);
    YXmlItem item;
    ASSERT_TRUE(item.LoadFromFile(plugin.GetGlobalConfigurationPath()));
    // Each process's last change may be lost to the other's, but the file always parses;
    // a save from either side after the race keeps both keys.
    plugin.SetDefaultSize(YEditorSize{61, 61});
    TestPlugin other;
    other.pluginName = YString("Child");
    other.SetDefaultSize(YEditorSize{61, 61});
    ASSERT_TRUE(item.LoadFromFile(plugin.GetGlobalConfigurationPath()));
    EXPECT_EQ(item.GetAttribute(YString("DefaultSizeParent")), YString("61,61"));
    EXPECT_EQ(item.GetAttribute(YString("DefaultSizeChild")), YString("61,61"));
}

TEST_F(YAudioPluginConfiguration, TwoProcessesChangingAtOnceLoseNoChange)
{
    // Every change adds a key of its own: a change lost to the other process's write would
    // leave its key missing.
    constexpr int kChanges = 300;
    // The key is derived from pluginName, so renaming before each save adds a new attribute: round
    // 0 stores "1,1" under DefaultSizeParent0. Two processes make 600 keys in all.
    auto changes = [](TestPlugin& target, const char* prefix) {
        for (int i = 0; i < kChanges; ++i) {
            target.pluginName = YString::CopyFromAnsi((prefix + std::to_string(i)).c_str());
            target.SetDefaultSize(YEditorSize{i + 1, i + 1});
        }
    };
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TestPlugin other;
        changes(other, "Child");
        _exit(0);
    }
    changes(plugin, "Parent");
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    YXmlItem item;
    ASSERT_TRUE(item.LoadFromFile(plugin.GetGlobalConfigurationPath()));
    // Counted over all keys, so a failure shows how many changes went missing.
    int lost = 0;
    for (const char* prefix : {"Parent", "Child"})
        for (int i = 0; i < kChanges; ++i)
            if (!item.HasAttribute(
                    YString::CopyFromAnsi(("DefaultSize" + std::string(prefix) + std::to_string(i)).c_str())))
                ++lost;
    EXPECT_EQ(lost, 0);
}

TEST_F(YAudioPluginConfiguration, AnUnwritableFolderThrows)
{
    const std::filesystem::path dir = std::filesystem::path(User()).parent_path();
    // The folder has to exist before its rights can be taken away.
    std::filesystem::create_directories(dir);
    std::filesystem::permissions(dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // A user such as root can write in spite of the mode bits; the probe finds that out, and the
    // test is skipped after the rights are restored.
    if (std::ofstream(dir / "probe").good()) {
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    }
    EXPECT_THROW(plugin.WriteSurroundSetting(true), YException);
    // Given back before the fixture ends, as files can't be removed from a folder without write
    // permission.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
    EXPECT_FALSE(plugin.ReadSurroundSetting());
}

} // namespace
