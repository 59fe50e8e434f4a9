// The preset manager: the flat order of the presets file, stepping with wrap-around, the
// randomiser's folders and mix size, and packed presets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/YPath.h"
#include "core/YXmlItem.h"
#include "presets/YPresetManagerT.h"
#include "system/YFile.h"

namespace {

struct Owner
{
    bool LoadPreset(YXmlItem& item)
    {
        loaded.push_back(item.GetAttribute(YString("value")).ToStdString());
        return answer;
    }
    std::vector<std::string> loaded;
    bool answer = true;
};

YXmlItem* AddPreset(YXmlItem& parent, const char* value)
{
    YXmlItem* preset = parent.AddSubItem(YString("preset"));
    preset->SetAttribute(YString("value"), YString::CopyFromAnsi(value));
    return preset;
}

YXmlItem* AddFolder(YXmlItem& parent, const char* name)
{
    YXmlItem* folder = parent.AddSubItem(YString("Directory"));
    folder->SetAttribute(YString("Name"), YString::CopyFromAnsi(name));
    return folder;
}

// Writes the presets file of the manager.
void Save(YPresetManagerT<Owner>& manager, const YXmlItem& root)
{
    YFile::CreatePath(YFile::GetSystemPath(YFile::UserData));
    root.SaveToFile(manager.GetPresetsFilePath());
}

// Starts without a presets file (a run before may have left one).
void Forget(YPresetManagerT<Owner>& manager)
{
    if (YFile::Exists(manager.GetPresetsFilePath()))
        YFile::Delete(manager.GetPresetsFilePath());
}

TEST(YPresetManagerT, StepsWrapAroundTheFlatOrder)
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

TEST(YPresetManagerT, TheMixGrowsWithTheCubeRootOfTheCandidates)
{
    const int32_t single[][2] = {{2, 1}, {8, 1}, {9, 2}, {27, 2}, {28, 3}, {1000, 5}};
    for (const auto& c : single)
        EXPECT_EQ(YPresets::MixCount(c[0], false), c[1]) << c[0];
    const int32_t multi[][2] = {{2, 1}, {3, 1}, {10, 5}, {20, 8}};
    for (const auto& c : multi)
        EXPECT_EQ(YPresets::MixCount(c[0], true), c[1]) << c[0];
}

TEST(YPresetManagerT, LoadPresetRelativeFollowsFoldersAndUnpacks)
{
    Owner owner;
    YPresetManagerT<Owner> manager(&owner);
    manager.namePrefix = YString("StepTest");
    Forget(manager);
    EXPECT_FALSE(manager.LoadPresetRelative(nullptr, 1)); // no file yet

    YXmlItem root;
    root.Name = YString("StepTestpresets");
    AddPreset(root, "A");
    YXmlItem* folder = AddFolder(root, "Folder");
    AddPreset(*folder, "B");
    // A packed preset: its own XML, compressed, as hexadecimal text.
    YXmlItem inner;
    inner.Name = YString("preset");
    inner.SetAttribute(YString("value"), YString("C"));
    YXmlItem* packed = root.AddSubItem(YString("preset"));
    packed->SetAttribute(YString("name"), YString("Packed"));
    packed->SetAttribute(YString("compressed"), YString("1"));
    packed->SetDataFromItem(inner, true);
    Save(manager, root);

    EXPECT_TRUE(manager.LoadPresetRelative(nullptr, 1));
    EXPECT_EQ(manager.currentPresetIndex, 1);
    EXPECT_TRUE(manager.LoadPresetRelative(nullptr, 1));
    EXPECT_TRUE(manager.LoadPresetRelative(nullptr, 1));
    EXPECT_TRUE(manager.LoadPresetRelative(nullptr, -1));
    const std::vector<std::string> expected = {"B", "C", "A", "C"};
    EXPECT_EQ(owner.loaded, expected);
    EXPECT_EQ(manager.currentPresetIndex, 2);
}

TEST(YPresetManagerT, TheRandomizerMixesFromItsFolder)
{
    Owner owner;
    YPresetManagerT<Owner> manager(&owner);
    manager.namePrefix = YString("RandomTest");
    Forget(manager);
    EXPECT_EQ(manager.Randomize(), 0);
    YXmlItem root;
    root.Name = YString("RandomTestpresets");
    AddPreset(root, "outside");
    // A folder of that name nested deeper does not count.
    AddFolder(*AddFolder(root, "Other"), "Randomizer");
    Save(manager, root);
    EXPECT_EQ(manager.Randomize(), 0); // one preset only
    AddPreset(root, "second");
    Save(manager, root);
    EXPECT_EQ(manager.Randomize(), 2);
    ASSERT_EQ(owner.loaded.size(), 1u);

    // An empty "randomizer" folder (any case) takes over: nothing is mixed.
    AddFolder(root, "randomizer");
    Save(manager, root);
    EXPECT_EQ(manager.Randomize(), 0);
    EXPECT_EQ(owner.loaded.size(), 1u);

    // A failed apply answers 0 and leaves the current preset.
    YXmlItem filled;
    filled.Name = YString("RandomTestpresets");
    YXmlItem* randomizer = AddFolder(filled, "Randomizer");
    AddPreset(*randomizer, "x");
    AddPreset(*randomizer, "y");
    AddPreset(*randomizer, "z");
    Save(manager, filled);
    owner.answer = false;
    manager.currentPresetIndex = 1;
    EXPECT_EQ(manager.Randomize(), 0);
    EXPECT_EQ(manager.currentPresetIndex, 1);
    owner.answer = true;
    EXPECT_EQ(manager.Randomize(), 3);
}

} // namespace
