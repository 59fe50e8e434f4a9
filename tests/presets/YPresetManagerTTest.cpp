// The preset manager over its target: loading, stepping with wrap-around, random presets,
// the randomiser, naming, the menu's "Add" and the presets file's place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/YSharedRandom.h"
#include "gui/core/control/YControl.h"
#include "gui/core/events/YEvent.h"
#include "presets/YPresetNaming.h"
#include "presets/YPresetTestSupport.h"
#include "support/YFailureMessage.h"

namespace {

class YPresetManager : public PresetTest
{
protected:
    // Three presets A, B, C (B packed) in the flat order.
    void SaveThree()
    {
        YXmlItem root(RootName());
        AddPreset(root, "A");
        AddPreset(*AddFolder(root, "X"), "C");
        AddPreset(root, "B");
        PackPresets(root);
        Save(root);
    }
};

// Counts the manager's loaded events once they are delivered.
struct LoadedEvents : YEventTarget
{
    void OnLoaded(YOnNotifyParams* params)
    {
        ++count;
        sender = params->sender;
    }
    int count = 0;
    YObject* sender = nullptr;
};

TEST(YPresetSteps, StepsWrapAroundTheFlatOrder)
{
    struct Case
    {
        int32_t current, step, n, expected;
    };
    // The last two: a loaded state's index at the ends of its range.
    const Case cases[] = {
        {2, 1, 3, 0},  {0, -1, 3, 2}, {0, -250, 3, 2},      {0, -400, 3, 0},       {7, 1, 3, 2},
        {-1, 1, 3, 0}, {0, 0, 1, 0},  {INT32_MAX, 1, 3, 2}, {INT32_MIN, -1, 3, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(YPresets::StepPosition(c.current, c.step, c.n), c.expected)
            << c.current << " " << c.step << " " << c.n;
}

TEST(YPresetSteps, TheMixGrowsWithTheCubeRootOfTheCandidates)
{
    const int32_t single[][2] = {{2, 1}, {8, 1}, {9, 2}, {27, 2}, {28, 3}, {1000, 5}};
    for (const auto& c : single)
        EXPECT_EQ(YPresets::MixCount(c[0], false), c[1]) << c[0];
    const int32_t multi[][2] = {{2, 1}, {3, 1}, {10, 5}, {20, 8}};
    for (const auto& c : multi)
        EXPECT_EQ(YPresets::MixCount(c[0], true), c[1]) << c[0];
}

TEST_F(YPresetManager, StepsApplyThroughTheTargetAndPostTheLoadedEvent)
{
    EXPECT_FALSE(manager.LoadPresetRelative(nullptr, 1)); // no file yet
    SaveThree();
    LoadedEvents events;
    manager.OnPresetLoaded.Connect<&LoadedEvents::OnLoaded>(&events);
    YControl owner(nullptr, YString("owner"));
    YControl* const control = &owner; // only handed on to the target

    // Current 0, step -250 with 3 presets: -250 + 300 = 50, 50 modulo 3 = 2.
    EXPECT_TRUE(manager.LoadPresetRelative(control, -250));
    EXPECT_EQ(manager.CurrentPreset, 2);
    EXPECT_TRUE(manager.LoadPresetRelative(control, 1));
    EXPECT_EQ(manager.CurrentPreset, 0);
    EXPECT_TRUE(manager.LoadPresetRelative(control, -1));
    EXPECT_EQ(target.applied, (std::vector<std::string>{"C", "A", "C"}));
    EXPECT_EQ(target.controls, (std::vector<YControl*>{control, control, control}));
    EXPECT_EQ(events.count, 0); // posted, not fired
    YGlobalEventProcessor().ProcessEvents();
    EXPECT_EQ(events.count, 3);
    EXPECT_EQ(events.sender, &target);

    // The packed one loads unpacked; a failed apply posts nothing but still moves on.
    target.answer = false;
    EXPECT_TRUE(manager.LoadPresetRelative(nullptr, 2));
    EXPECT_EQ(manager.CurrentPreset, 1);
    EXPECT_EQ(target.applied.back(), "B");
    YGlobalEventProcessor().ProcessEvents();
    EXPECT_EQ(events.count, 3);
}

TEST_F(YPresetManager, TheBarsArrowsStepWithTheBarsOwner)
{
    SaveThree();
    YControl owner(nullptr, YString("editor"));
    YOnItemParams<YCaptionButton*> click{nullptr, &owner, nullptr};
    manager.OnPreviousPreset(&click);
    manager.OnNextPreset(&click);
    manager.OnNextPreset(&click);
    EXPECT_EQ(target.applied, (std::vector<std::string>{"C", "A", "B"}));
    EXPECT_EQ(target.controls, (std::vector<YControl*>{&owner, &owner, &owner}));
}

TEST_F(YPresetManager, AFileThatCannotBeReadLoadsNothing)
{
    WriteFile(PresetsPath(), "<Testpresets><preset name=");
    manager.CurrentPreset = 1;
    EXPECT_FALSE(manager.LoadPresetRelative(nullptr, 1));
    EXPECT_FALSE(manager.LoadRandomPreset(nullptr));
    EXPECT_EQ(manager.Randomize(), 0);
    EXPECT_EQ(manager.CurrentPreset, 1);
    EXPECT_TRUE(target.applied.empty());

    Save(YXmlItem(RootName())); // no preset anywhere
    EXPECT_FALSE(manager.LoadPresetRelative(nullptr, 1));
}

TEST_F(YPresetManager, ARandomPresetIsOneDrawOfTheSharedGenerator)
{
    SaveThree();
    YSharedRandom::SetState(12345);
    const uint32_t draw = (12345u * 214013u + 2531011u) >> 16;
    EXPECT_TRUE(manager.LoadRandomPreset(nullptr));
    EXPECT_EQ(manager.CurrentPreset, static_cast<int32_t>(draw % 3));
    const char* const order[] = {"A", "B", "C"};
    EXPECT_EQ(target.applied, (std::vector<std::string>{order[draw % 3]}));
}

TEST_F(YPresetManager, TheRandomizerMixesFromItsFolder)
{
    EXPECT_EQ(manager.Randomize(), 0);
    YXmlItem root(RootName());
    AddPreset(root, "outside");
    // A folder of that name nested deeper does not count.
    AddFolder(*AddFolder(root, "Other"), "Randomizer");
    Save(root);
    EXPECT_EQ(manager.Randomize(), 0); // one preset only
    AddPreset(root, "second");
    Save(root);
    EXPECT_EQ(manager.Randomize(), 2);
    ASSERT_EQ(target.applied.size(), 1u);

    // An empty "randomizer" folder (any case) takes over: nothing is mixed.
    AddFolder(root, "randomizer");
    Save(root);
    EXPECT_EQ(manager.Randomize(), 0);
    EXPECT_EQ(target.applied.size(), 1u);

    // A failed apply answers 0 and leaves the current preset.
    YXmlItem filled(RootName());
    YXmlItem* randomizer = AddFolder(filled, "Randomizer");
    AddPreset(*randomizer, "x");
    AddPreset(*randomizer, "y");
    AddPreset(*randomizer, "z");
    Save(filled);
    target.answer = false;
    manager.CurrentPreset = 1;
    EXPECT_EQ(manager.Randomize(), 0);
    EXPECT_EQ(manager.CurrentPreset, 1);
    target.answer = true;
    EXPECT_EQ(manager.Randomize(), 3);
}

TEST_F(YPresetManager, TheNamePromptOffersTheNextNumberAndInsistsOnAName)
{
    DialogScript dialogs;
    YXmlItem element;
    dialogs.answers = {"First"};
    EXPECT_TRUE(AskPresetName(element, 0, nullptr, false));
    dialogs.answers = {DialogScript::Cancel};
    EXPECT_FALSE(AskPresetName(element, 9, nullptr, false));
    EXPECT_EQ(dialogs.offered, (std::vector<std::string>{"Preset 1", "Preset 10"}));
    EXPECT_EQ(dialogs.prompts[0], "Enter name of the new preset");
    EXPECT_EQ(element.GetAttribute(YString("name")), YString("First"));

    // An empty answer is asked again, with the empty text; blanks are a name.
    dialogs.offered.clear();
    dialogs.answers = {"", "   "};
    EXPECT_TRUE(manager.AskPresetName(element, 2, nullptr, false));
    EXPECT_EQ(dialogs.offered, (std::vector<std::string>{"Preset 3", ""}));
    EXPECT_EQ(element.GetAttribute(YString("name")), YString("   "));

    // Replacing keeps the name and asks nothing.
    dialogs.offered.clear();
    EXPECT_TRUE(AskPresetName(element, 0, nullptr, true));
    EXPECT_TRUE(dialogs.offered.empty());
    EXPECT_EQ(element.GetAttribute(YString("name")), YString("   "));
}

TEST_F(YPresetManager, AddStoresANamedPackedPresetAtTheEndOfTheRoot)
{
    DialogScript dialogs;
    // No file yet: a cancelled prompt creates none.
    dialogs.answers = {DialogScript::Cancel};
    manager.AddPresetFromMenu();
    EXPECT_FALSE(folder.Exists(PresetsPath().substr(folder.Posix().size() + 1)));

    SaveThree();
    const std::string before = PresetsText();
    dialogs.answers = {DialogScript::Cancel};
    manager.AddPresetFromMenu();
    EXPECT_EQ(PresetsText(), before);

    dialogs.answers = {"Bright"};
    target.value = "bright settings";
    manager.AddPresetFromMenu();
    // Always offered as the first: "Add" passes index 0.
    EXPECT_EQ(dialogs.offered, (std::vector<std::string>{"Preset 1", "Preset 1", "Preset 1"}));
    YXmlItem root;
    ASSERT_TRUE(YPresets::ReadPresetsFile(manager.GetPresetsFilePath(), manager.NamePrefix, root));
    YXmlItem* added = root.GetSubItemAt(root.GetSubItemCount() - 1);
    EXPECT_EQ(added->GetAttribute(YString("name")), YString("Bright"));
    EXPECT_EQ(added->GetAttribute(YString("compressed")), YString("1"));
    // The flat order is A, B, Bright, C.
    manager.CurrentPreset = 1;
    EXPECT_TRUE(manager.LoadPresetRelative(nullptr, 1));
    EXPECT_EQ(target.applied.back(), "bright settings");
}

TEST_F(YPresetManager, AddRefusesToWriteOverAFileItCannotRead)
{
    DialogScript dialogs;
    const std::string damaged = "<?xml version=\"1.0\"?>\n<Testpresets><preset name=\"A\"></wrong></Testpresets>";
    WriteFile(PresetsPath(), damaged);
    dialogs.answers = {"Lost?"};
    EXPECT_THROW(manager.AddPresetFromMenu(), YException);
    EXPECT_EQ(PresetsText(), damaged);
    EXPECT_TRUE(dialogs.offered.empty()); // refused before anything was asked
}

TEST_F(YPresetManager, AnOldLocationFileMovesIntoPlaceOrMergesIntoTheNewOne)
{
    const YString path = manager.GetPresetsFilePath();
    const std::string oldPath = Posix(
        YPath::CombineRelative(YPath::GetDirectoryPart(YPath::GetDirectoryPart(path)), manager.GetPresetsFileName()));
    const std::string oldFile = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                "<Testpresets><preset name=\"Old\" value=\"old\"/>"
                                "<preset name=\"Both\" value=\"old both\"/></Testpresets>\n";
    WriteFile(oldPath, oldFile);
    // Only the old file: the first path request moves it, and its presets are listed.
    EXPECT_EQ(Posix(manager.GetPresetsFilePath()), Posix(path));
    EXPECT_EQ(ReadFile(Posix(path)), oldFile);
    EXPECT_FALSE(std::filesystem::exists(oldPath));
    EXPECT_TRUE(manager.LoadPresetRelative(nullptr, 0));
    EXPECT_EQ(target.applied, (std::vector<std::string>{"old"}));

    // Both files: the old presets whose names are new arrive with index 0; the old goes.
    YXmlItem root(RootName());
    AddPreset(root, "Both", "new both");
    Save(root);
    WriteFile(oldPath, oldFile);
    manager.GetPresetsFilePath();
    EXPECT_FALSE(std::filesystem::exists(oldPath));
    YXmlItem merged;
    ASSERT_TRUE(YPresets::ReadPresetsFile(path, manager.NamePrefix, merged));
    YArray<YXmlItem*> list;
    CollectPresets(merged, list);
    EXPECT_EQ(Values(list), (std::vector<std::string>{"new both", "old"}));
    EXPECT_EQ(list[1]->GetAttribute(YString("ExchangeIndex")), YString("0"));

    // An old file that cannot be read stays for the next try.
    WriteFile(oldPath, "<broken");
    manager.GetPresetsFilePath();
    EXPECT_TRUE(std::filesystem::exists(oldPath));
}

} // namespace
