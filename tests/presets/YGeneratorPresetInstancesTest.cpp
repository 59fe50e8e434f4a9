// The preset managers of the signal generator editor ("YSignalGenerator") and of the step
// sequencer window ("YStepSequence") made by the presets layer: the caption buttons they add,
// the signal type menu's "Presets" and "Randomize" on the real manager, and step lists stored
// and loaded through the manager.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dsp/YSignalGenerator.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/graphs/YSignalGeneratorEditor.h"
#include "gui/graphs/YStepSequencerEditor.h"
#include "presets/YPresetInstances.h"
#include "presets/YPresetTestSupport.h"
#include "support/YGuiTestKit.h"

namespace {

// Returns the identifiers in the order the buttons were linked, so comparing the lists checks the
// order as well as the set.
std::vector<std::string> CaptionButtons(YControl* control)
{
    std::vector<std::string> ids;
    for (int32_t i = 0; i < control->linkedObjects.GetCount(); ++i)
        if (auto* button = dynamic_cast<YCaptionButton*>(control->linkedObjects[i]))
            ids.push_back(button->identifier.ToStdString());
    return ids;
}

class YGeneratorPresetInstancesTest : public PresetTest
{
protected:
    void SetUp() override
    {
        PresetTest::SetUp();
        // The hooks are static and thus shared by all editors. They must be set before an editor
        // is constructed, and TearDown resets them so that they don't carry over into other tests.
        YSignalGeneratorEditor::SetPresetManagerHook(&YCreateSignalGeneratorPresetManager);
        YStepSequencerEditor::SetPresetManagerHook(&YCreateStepSequencerPresetManager);
        window.InitializeWindow(nullptr, YString("w"), 0, {0, 0}, {400, 300}, 0);
    }
    void TearDown() override
    {
        // Pending events run first, while the editor they may concern still exists. The editor
        // then goes before the hooks are reset and before its parent window, a fixture member, is
        // destroyed. In a test that made no editor the delete acts on a null pointer and does
        // nothing.
        YGlobalEventProcessor().ProcessEvents();
        delete editor;
        editor = nullptr;
        YSignalGeneratorEditor::SetPresetManagerHook(nullptr);
        YStepSequencerEditor::SetPresetManagerHook(nullptr);
    }
    // Meant for one call per test: TearDown deletes only the editor stored last.
    YSignalGeneratorEditor* MakeEditor()
    {
        editor = new YSignalGeneratorEditor(&window, YString("editor"), reference, 0, 0);
        return editor;
    }
    // Needs MakeEditor first, since it dereferences editor. The cast is unchecked and fits only
    // managers made by the hook set in SetUp; a null manager stays null, which the first test
    // asserts against.
    YPresetManagerAccessT<YSignalGeneratorPresetTarget>* Access()
    {
        return static_cast<YPresetManagerAccessT<YSignalGeneratorPresetTarget>*>(editor->presetManager.get());
    }
    // A preset of the generator with the given main shape.
    static void AddGeneratorPreset(YXmlItem& parent, const char* name, double shape)
    {
        // A default generator with just the shape changed, so presets made here differ only in
        // name and shapePosition.
        YSignalGenerator g;
        g.shapePosition = shape;
        YXmlItem* preset = parent.AddSubItem(YString("preset"));
        preset->SetAttribute(YString("name"), YString::CopyFromAnsi(name));
        g.Save(*preset);
    }

    YGuiEnvironment gui;
    YControl window{nullptr, YString("w")};
    YSignalGenerator generator;
    // Refers to the generator above, so what a preset loads through the editor can be read
    // directly from generator.
    YSignalGeneratorReference reference{&generator};
    YSignalGeneratorEditor* editor = nullptr;
};

} // namespace

TEST_F(YGeneratorPresetInstancesTest, TheGeneratorEditorShowsItsRandomButtonAndPresetBar)
{
    // Set before the editor exists, because the manager picks up its starting preset from the
    // generator when it is made.
    generator.presets.CurrentPreset = 4;
    MakeEditor();
    ASSERT_NE(Access(), nullptr);
    EXPECT_EQ(Access()->manager.NamePrefix, YString("YSignalGenerator"));
    EXPECT_EQ(Access()->target.generator, &generator);
    EXPECT_EQ(Access()->manager.CurrentPreset, 4);
    // The Random button first, then "Presets" and the two arrows.
    EXPECT_EQ(CaptionButtons(editor),
              (std::vector<std::string>{"Random", "presetbutton", "presetprevious", "presetnext"}));
}

TEST_F(YGeneratorPresetInstancesTest, TheSignalTypeMenusPresetsAndRandomizeReachTheRealManager)
{
    MakeEditor();
    auto& generatorManager = Access()->manager;
    // No presets window exists until the menu entry asks for one.
    EXPECT_EQ(generatorManager.Window, nullptr);
    editor->ApplyShapeMenuValue(YSignalGeneratorEditor::MenuPresets);
    ASSERT_NE(generatorManager.Window, nullptr);
    // The window's name is the manager's NamePrefix followed by "presets".
    EXPECT_EQ(static_cast<YControl*>(generatorManager.Window)->name, YString("YSignalGeneratorpresets"));

    YXmlItem root(YString("YSignalGeneratorpresets"));
    AddGeneratorPreset(root, "A", 3.0);
    AddGeneratorPreset(root, "B", 7.0);
    YPresets::WritePresetsFile(generatorManager.GetPresetsFilePath(), root);
    // Both starting values are chosen to reveal a Randomize that did nothing: 0.0 lies outside the
    // presets' range of 3 to 7, and the 9.0 put into the table must be gone once the table has
    // been rebuilt.
    generator.shapePosition = 0.0;
    generator.table[100] = 9.0f;
    editor->ApplyShapeMenuValue(YSignalGeneratorEditor::MenuRandomize);
    // The result is random, so only its bounds can be checked: it has to lie between the shapes of
    // presets A and B, ends included.
    EXPECT_GE(generator.shapePosition, 3.0);
    EXPECT_LE(generator.shapePosition, 7.0);
    EXPECT_NE(generator.table[100], 9.0f);
}

TEST_F(YGeneratorPresetInstancesTest, AGeneratorPresetLoadsAndTheGeneratorKeepsTheCurrentPreset)
{
    MakeEditor();
    auto& generatorManager = Access()->manager;
    YXmlItem root(YString("YSignalGeneratorpresets"));
    AddGeneratorPreset(root, "A", 3.0);
    AddGeneratorPreset(root, "B", 7.0);
    YPresets::WritePresetsFile(generatorManager.GetPresetsFilePath(), root);
    // One step on from the first preset, A at index 0, leads to B at index 1, hence the shape of
    // 7.0 and the CurrentPreset of 1 below.
    ASSERT_TRUE(generatorManager.LoadPresetRelative(editor, 1));
    YGlobalEventProcessor().ProcessEvents();
    EXPECT_EQ(generator.shapePosition, 7.0);
    EXPECT_EQ(generator.presets.CurrentPreset, 1);

    // A malformed preset does not apply and does not throw.
    YXmlItem bad(YString("preset"));
    bad.SetAttribute(YString("Mode"), YString("NoSuchMode"));
    EXPECT_NO_THROW(generatorManager.LoadPreset(bad, editor));
}

TEST_F(YGeneratorPresetInstancesTest, TheStepSequencerStoresAndLoadsNamedStepListsThroughItsManager)
{
    DialogScript script;
    // Answers the name dialog that StorePreset opens, so it has to be queued before that call.
    script.answers.push_back("Rising");
    // The window gets pointers to count and values and works on these variables directly. With six
    // steps, index 5 is the last one in use.
    int32_t count = 6;
    float values[32] = {};
    values[5] = 0.75f;
    YStepSequencerEditor window2(YString("Steps"), YString("Step sequencer"), &count, values, nullptr, nullptr);
    auto* access = static_cast<YPresetManagerAccessT<YStepSequencerPresets>*>(window2.presetManager.get());
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->manager.NamePrefix, YString("YStepSequence"));
    EXPECT_EQ(CaptionButtons(&window2),
              (std::vector<std::string>{"Random", "presetbutton", "presetprevious", "presetnext"}));

    YXmlItem element(YString("preset"));
    ASSERT_TRUE(access->target.StorePreset(element, 0, nullptr, false));
    EXPECT_EQ(element.GetAttribute(YString("name")), YString("Rising"));
    EXPECT_EQ(element.GetAttribute(YString("Count")), YString("6"));
    // Cancelling the dialog makes StorePreset return false and leaves the element without step
    // data.
    script.answers.push_back(DialogScript::Cancel);
    YXmlItem cancelled(YString("preset"));
    EXPECT_FALSE(access->target.StorePreset(cancelled, 0, nullptr, false));
    EXPECT_FALSE(cancelled.HasAttribute(YString("Count")));

    // Both differ from the stored list now, so the checks below pass only if the load restores
    // them. With a count of 3, index 5 lies beyond the steps in use, and the load has to bring
    // back the length as well as the value.
    values[5] = 0.0f;
    count = 3;
    ASSERT_TRUE(access->manager.LoadPreset(element, &window2));
    EXPECT_EQ(count, 6);
    EXPECT_EQ(values[5], 0.75f);
}
