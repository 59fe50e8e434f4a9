// The effect shell: creation of the product through its interface function, the eight
// settings snapshots, the shell's own settings keys, and the product's automation writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/YBoundary.h"
#include "core/YStoreContext.h"
#include "core/YXmlItem.h"
#include "gui/core/window/YWindows.h"
#include "plugin/YAudioPluginTestSupport.h"
#include "presets/YPresetManagerT.h"
#include "product/YOmbrelAudioEffectPlugin.h"
#include "shell/YCorvalenAudioEffectPlugin.h"
#include "support/YMessageBoxRecorder.h"
#include "support/YScopedServices.h"
#include "support/YScratchFolder.h"
#include "system/YLibrary.h"
#include "system/YMemoryStream.h"
#include "system/YModule.h"

namespace {

// Answers 0 to each call and touches no argument, so a shell initialized with it gets no effect.
intptr_t RefusingInterface(void*, int32_t, YPluginNotifyParams*)
{
    return 0;
}

// The item as compact XML text under a fixed name, to compare contents.
std::string XmlText(const YXmlItem& item)
{
    // The rename happens on a copy, so the const source keeps its name. Without it a "Preset3"
    // sub-item and a top-level item with equal contents would still differ in their text.
    YXmlItem copy;
    copy.Assign(item);
    copy.Name = YString("Item");
    YMemoryStream stream;
    copy.Write(stream, true);
    // The string is sized from the finished stream, and the stream has to go back to its beginning
    // before the read, because writing left the position at the end.
    std::string text(static_cast<size_t>(stream.GetSize()), '\0');
    stream.Seek(0, YStreamOrigin::Begin);
    stream.Read(text.data(), static_cast<int32_t>(text.size()));
    return text;
}

// Gives each shell the same names and editor size; a test of failing creation passes another
// interface function.
void Initialize(YCorvalenAudioEffectPlugin& shell,
                YPluginInterfaceFunction function = &YOmbrelAudioEffectPluginInterface)
{
    shell.Initialize(YString("YOmbrel"), YString("Corvalen"), function, YEditorSize{500, 300});
}

TEST(YCorvalenAudioEffectPlugin, InitializeCreatesTheProductAndFillsTheSnapshots)
{
    YCorvalenAudioEffectPlugin shell;
    Initialize(shell);
    ASSERT_TRUE(shell.HasEffect());
    EXPECT_NE(dynamic_cast<YOmbrelAudioEffectPlugin*>(shell.GetEffect()), nullptr);
    EXPECT_GT(shell.GetParameterCount(), 0);
    // The product has a side chain.
    EXPECT_EQ(shell.inputChannelNames.GetCount(), 4);
    EXPECT_EQ(shell.GetInputGroups(), 2);
    // The cast to the exact template instance also proves which target type the manager was built
    // for; it gives null for any other manager.
    auto* manager = dynamic_cast<YPresetManagerT<YAudioEffectPluginToAudioPluginAdapter>*>(shell.GetPresetManager());
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->Target, &shell);
    EXPECT_EQ(manager->GetPresetsFileName(), YString("YOmbrelpresets.xml"));
    // Snapshots hold the settings alone, no shell key and no other snapshot.
    for (int32_t i = 0; i < YCorvalenAudioEffectPlugin::SnapshotCount; ++i) {
        SCOPED_TRACE(i);
        // The cast is there for the lookups below; the snapshot is not changed through it.
        YXmlItem& snapshot = const_cast<YXmlItem&>(shell.GetSnapshot(i));
        for (const char* key : {"upsampling", "hqupsampling", "AuditionDifference", "PresetIndex", "ChannelMode"})
            EXPECT_FALSE(snapshot.HasAttribute(YString::CopyFromAnsi(key))) << key;
        EXPECT_EQ(snapshot.FindSubItem(YString("Preset1")), nullptr);
        // Each snapshot is compared with number 0, so equality carries over to all of them; for i
        // = 0 the comparison is trivially true.
        EXPECT_EQ(XmlText(snapshot), XmlText(shell.GetSnapshot(0)));
    }
    // New instances open with knobs.
    EXPECT_EQ(shell.defaultEditorMode, 1);
    // Sub-blocks keep their block's position.
    EXPECT_EQ(shell.subBlockPositionsAdvance, 0);
}

TEST(YCorvalenAudioEffectPlugin, ANewInstanceStoresIndexZeroAndSevenSnapshotsOfItsCreationSettings)
{
    YCorvalenAudioEffectPlugin shell;
    Initialize(shell);
    ASSERT_TRUE(shell.HasEffect());
    YXmlItem creation;
    {
        // A first argument of true makes the context write into the item; the load tests pass
        // false. StoreSettings gives the settings without the shell's own keys, which is the
        // reference for the snapshots below.
        YStoreContext context(true, &creation);
        shell.StoreSettings(context);
    }
    YXmlItem state;
    YStoreContext context(true, &state);
    shell.Store(context);
    EXPECT_EQ(state.GetAttribute(YString("PresetIndex")), YString("0"));
    EXPECT_EQ(state.FindSubItem(YString("Preset0")), nullptr);
    // Counting starts at 1 because the current snapshot, number 0, is stored as the item's own
    // attributes and gets no sub-item.
    for (int32_t i = 1; i < YCorvalenAudioEffectPlugin::SnapshotCount; ++i) {
        SCOPED_TRACE(i);
        YXmlItem* sub = state.FindSubItem(YString("Preset") + YString::FromInt(i));
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(XmlText(*sub), XmlText(creation));
        EXPECT_FALSE(sub->HasAttribute(YString("PresetIndex")));
        EXPECT_FALSE(sub->HasAttribute(YString("upsampling")));
    }
}

TEST(YCorvalenAudioEffectPlugin, TheAutomationCompatibilityModeFollowsTheGlobalConfiguration)
{
    YEnsureModule(); // as a registered plug-in instance has it
    YScratchFolder folder;
    YScopedDataRoot dataRoot{folder.Posix()};
    std::string path;
    {
        // The probe is built while the scratch folder is still empty: it shows the value without a
        // file and also tells where the file belongs. The mode is checked without Initialize, so
        // the constructor must have settled it.
        YCorvalenAudioEffectPlugin probe;
        EXPECT_EQ(probe.automationCompatibilityMode, 1); // absent: on
        path = probe.GetGlobalConfigurationPath().ToStdString();
    }
    // The path may come in Windows form, which std::filesystem does not understand here:
    // "Z:/tmp/a.xml" becomes "/tmp/a.xml". Searching backwards from position 0 matches a prefix
    // and nothing further in.
    if (path.rfind("Z:", 0) == 0)
        path = path.substr(2);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    YScratchFolder::WritePath(path, "<Configuration AutomationCompatibilityMode=\"0\"/>");
    // A new shell is needed, since the mode is taken during construction and the probe was built
    // before the file existed.
    YCorvalenAudioEffectPlugin shell;
    EXPECT_EQ(shell.automationCompatibilityMode, 0);
}

TEST(YCorvalenAudioEffectPlugin, AFailedCreationLeavesTheShellWithoutAnEffect)
{
    YCorvalenAudioEffectPlugin shell;
    // A refused creation is a normal outcome for the caller: no exception, no effect, no preset
    // manager, and snapshots left without attributes.
    EXPECT_NO_THROW(Initialize(shell, &RefusingInterface));
    EXPECT_FALSE(shell.HasEffect());
    EXPECT_EQ(shell.GetPresetManager(), nullptr);
    EXPECT_EQ(shell.GetSnapshot(0).GetAttributeCount(), 0);
    // Instance creation then answers null.
    EXPECT_EQ(YCreateEffectShellInstance(&RefusingInterface), nullptr);
    std::unique_ptr<YAudioPlugin> instance(YCreateEffectShellInstance(&YOmbrelAudioEffectPluginInterface));
    EXPECT_NE(instance, nullptr);
}

TEST(YCorvalenAudioEffectPlugin, TheShellsKeysGoBothWays)
{
    YCorvalenAudioEffectPlugin source;
    Initialize(source);
    source.upsamplingValue.SetValue(2);
    // Setting the parameter value is followed by this call, which carries it over to the factor.
    // The two are separate readings, so the load checks below look at both.
    source.UpdateUpsamplingFactor();
    source.auditionDifference = 1;
    source.highQualityOversampling = 0;
    YXmlItem settings;
    {
        YStoreContext context(true, &settings);
        source.Store(context);
    }
    EXPECT_EQ(settings.GetAttribute(YString("upsampling")), YString("2"));
    EXPECT_EQ(settings.GetAttribute(YString("hqupsampling")), YString("0"));
    EXPECT_EQ(settings.GetAttribute(YString("AuditionDifference")), YString("1"));
    // Every snapshot but the current one is a sub-item.
    EXPECT_EQ(settings.FindSubItem(YString("Preset0")), nullptr);
    for (int32_t i = 1; i < YCorvalenAudioEffectPlugin::SnapshotCount; ++i)
        EXPECT_NE(settings.FindSubItem(YString("Preset") + YString::FromInt(i)), nullptr) << i;

    // The marker makes snapshot 3 differ from the others, so a load that shifted the numbers by
    // one would be noticed.
    settings.FindSubItem(YString("Preset3"))->SetAttribute(YString("marker"), YString("three"));
    settings.RemoveAttribute(YString("hqupsampling"));
    YCorvalenAudioEffectPlugin target;
    Initialize(target);
    // Set to 0 first, so that the 1 expected after loading must come from the missing key and not
    // from the value the shell started with.
    target.highQualityOversampling = 0;
    YStoreContext context(false, &settings);
    target.Store(context);
    EXPECT_EQ(target.GetUpsamplingFactor(), 2);
    EXPECT_EQ(target.auditionDifference, 1);
    EXPECT_EQ(target.highQualityOversampling, 1); // absent: on
    EXPECT_EQ(target.GetSnapshot(3).GetAttribute(YString("marker")), YString("three"));

    // A damaged factor is held to 1..16; a snapshot index outside 0..7 is not taken.
    YXmlItem damaged;
    damaged.SetAttribute(YString("upsampling"), YString("0"));
    damaged.SetAttribute(YString("PresetIndex"), YString("12"));
    YStoreContext damagedContext(false, &damaged);
    target.Store(damagedContext);
    EXPECT_EQ(target.GetUpsamplingFactor(), 1);
    EXPECT_EQ(target.upsamplingValue.GetValue(), 1);
    EXPECT_EQ(target.GetCurrentSnapshot(), 0);
    // A factor above the editor's largest is held to it, also one beyond 32 bits that would
    // wrap into the range; a snapshot number that would wrap to 2 is not taken either.
    for (const char* text : {"4096", "65536", "999999", "4294967298"}) {
        damaged.SetAttribute(YString("upsampling"), YString::CopyFromAnsi(text));
        damaged.SetAttribute(YString("PresetIndex"), YString("4294967298"));
        // The context refers to the item, so the same one can be used again after the attributes
        // were changed.
        target.Store(damagedContext);
        EXPECT_EQ(target.GetUpsamplingFactor(), 16) << text;
        EXPECT_EQ(target.upsamplingValue.GetValue(), 16) << text;
        EXPECT_EQ(target.GetCurrentSnapshot(), 0) << text;
    }
}

TEST(YCorvalenAudioEffectPlugin, TheProductsAutomatedGainReachesTheHostOncePerBlockWithoutAnEditor)
{
    YCorvalenAudioEffectPlugin shell;
    Initialize(shell);
    ASSERT_TRUE(shell.HasEffect());
    auto& product = *static_cast<YOmbrelAudioEffectPlugin*>(shell.GetEffect());
    RecordingAdapter host;
    // The shell keeps a bare pointer to this local object.
    shell.adapter = &host;
    shell.SetSampleRate(44100.0);
    shell.SetChannelCounts(2, 2);
    product.AutomationWrite() = 1;

    int32_t automated = -1;
    // The index is looked up by name, so the test does not depend on the parameter's position. It
    // stays at -1 if the name is missing, which the assertion below turns into a clear failure.
    for (int32_t i = 0; i < shell.GetParameterCount(); ++i)
        if (shell.GetParameterName(i) == YString("Automated gain"))
            automated = i;
    ASSERT_GE(automated, 0);

    constexpr int32_t N = 128;
    std::vector<float> buffers[4];
    // Two input and two output channels are used; the remaining slots stay null.
    float* inputs[YAudioPlugin::SlotCount] = {};
    float* outputs[YAudioPlugin::SlotCount] = {};
    const int blocks = 3;
    for (int b = 0; b < blocks; ++b) {
        // The buffers are refilled for each block, so every block starts from the same input. The
        // pointers are taken after assign, because the first assign allocates the memory.
        for (auto& buffer : buffers)
            buffer.assign(N, 0.25f);
        inputs[0] = buffers[0].data();
        inputs[1] = buffers[1].data();
        outputs[0] = buffers[2].data();
        outputs[1] = buffers[3].data();
        shell.ProcessBlock(inputs, outputs, N, true);
    }
    // The trailing space ends the number: without it "automation 1" would also match an entry for
    // parameter 12.
    const std::string prefix = "automation " + std::to_string(automated) + " ";
    int sent = 0;
    for (const std::string& entry : host.entries)
        sent += entry.rfind(prefix, 0) == 0 ? 1 : 0;
    EXPECT_EQ(sent, blocks);
    // The total equals the gain's own count of 3, so no other entry may have reached the host.
    EXPECT_EQ(host.entries.size(), static_cast<size_t>(blocks));
    // The host is declared after the shell and destroyed before it, so the pointer is cleared
    // while both still exist.
    shell.adapter = nullptr;
}

} // namespace

namespace {

// Kept at namespace level because the hook is a plain function without any state of its own.
std::vector<std::string> gReports;

void RecordReport(const YString& text)
{
    gReports.push_back(text.ToStdString());
}

} // namespace

// A presets file that cannot be read costs the presets alone: every parameter is registered,
// and the failure is told once with the file and the reason.
TEST(YCorvalenAudioEffectPlugin, AnUnreadablePresetsFileCostsOnlyThePresets)
{
    YCorvalenAudioEffectPlugin reference;
    {
        // This root has no presets file. The reference shell outlives it, since its parameter
        // count alone is compared later.
        YScratchFolder clean;
        YScopedDataRoot root(clean.Posix());
        Initialize(reference);
    }
    ASSERT_GT(reference.GetParameterCount(), 0);
    const struct
    {
        const char* what;
        std::string content; // empty: a folder in the file's place
    } cases[] = {
        {"truncated", "<?xml version=\"1.0\"?>\n<presets><folder name=\"x\"><preset name=\"a\" par"},
        {"garbage", "Text outside of any element"},
        {"a folder", ""},
        {"too deep",
         [] {
             // 100000 opening tags without a closing one, 300000 characters in all, drive the
             // nesting depth far past that of a real presets file.
             std::string deep;
             for (int i = 0; i < 100000; ++i)
                 deep += "<a>";
             return deep;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        YScratchFolder home;
        YScopedDataRoot root(home.Posix());
        // A folder under the file's name makes the path exist and yet be unreadable as a file,
        // unlike a missing file.
        if (c.content.empty())
            std::filesystem::create_directories(home.Posix(".config/Corvalen/YOmbrelpresets.xml"));
        else
            home.Write(".config/Corvalen/YOmbrelpresets.xml", c.content);
        // Cleared for each case, so the count of 1 below covers the reports of this shell alone.
        gReports.clear();
        YTesting::SetDebugReportHook(&RecordReport);
        YCorvalenAudioEffectPlugin shell;
        Initialize(shell);
        // The hook is removed before the first assertion: ASSERT_TRUE leaves the test on failure
        // and would otherwise leave the hook installed for later tests.
        YTesting::SetDebugReportHook(nullptr);
        ASSERT_TRUE(shell.HasEffect());
        EXPECT_EQ(shell.GetParameterCount(), reference.GetParameterCount());
        int32_t told = 0;
        // Other reports may come too; those that begin with this text are counted.
        for (const std::string& report : gReports)
            if (report.rfind("Could not read the presets file ", 0) == 0) {
                ++told;
                EXPECT_NE(report.find("YOmbrelpresets.xml: "), std::string::npos) << report;
                // ".xml: " has 6 characters, so a text longer than its position plus 6 has at
                // least one character of reason.
                EXPECT_GT(report.size(), report.find(".xml: ") + 6) << "no reason: " << report;
            }
        EXPECT_EQ(told, 1);
    }
}

// Without a way to make the GUI instance the user is told to reinstall, and no editor follows.
TEST(YCorvalenAudioEffectPlugin, AGUIInstanceThatCannotBeMadeShowsTheWarningBox)
{
    // The GUI instance belongs to the whole process. If an earlier test made one, the failure
    // cannot be brought about here.
    if (YWindows::Get() != nullptr)
        GTEST_SKIP() << "a GUI instance already exists in this process";
    YEnsureModule();
    YCorvalenAudioEffectPlugin shell;
    Initialize(shell);
    YMessageBoxRecorder boxes;
    // Starts as true, so the false expected below has to come from the call.
    bool made = true;
    {
        YRestoredServices<YSystemServices> restored;
        // With no services installed the GUI instance cannot be made. The block ends right after
        // the call, so the guard covers that one step and not the checks.
        YSystemServices::Install(nullptr);
        made = shell.InitializeYWindows();
    }
    EXPECT_FALSE(made);
    EXPECT_EQ(YWindows::Get(), nullptr);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text,
              u"Could not load required resources. The software hasn't been installed correctly. Please reinstall the "
              u"software and contact our support if it won't help.");
    // The type combines several flags, so the icon is tested as a bit and not by equality.
    EXPECT_NE(boxes.boxes[0].type & MB_ICONWARNING, 0u);
}
