// The MIDI settings window's rows over a real adapter: a row's check box is its record's
// switch, and the window's saved state never touches the switches.
#include "shell/YControllerListBox.h"

#include "support/YListTestKit.h"

#include <gtest/gtest.h>

namespace {

using namespace YListTest;

// Reads the switch byte itself, so the tests compare the stored value and not the flag that a row
// derives from it.
uint8_t SwitchOf(YMIDIControllerRecord& record)
{
    return YLoadRelaxed(record.enabled.switchValue.value);
}

class YControllerListBoxTest : public ::testing::Test
{
protected:
    YControllerListBoxTest()
    {
        // Record 1 is switched on before the rows exist; record 0 is left as constructed, which
        // gives the first test one checked and one unchecked row.
        YStoreRelaxed(adapter.midiControllers.controllers[1].enabled.switchValue.value, uint8_t{1});
        adapter.midiControllers.controllers[1].targetName = YString("General - Gain");
        list = new YControllerListBox(env.window.get(), YString("controllers"));
        list->SetListFlag(YListBoxDefs::ItemChecks, true);
        list->AddRecordRows(&adapter, 4);
        Gui::Place(list, 120, 4 * ListRowHeight + 4);
        list->onItemCheck.Connect<&EventLog::Check<YControllerListBoxItem*>>(&log);
    }

    // The adapter is declared before the window environment and so is destroyed after it: the rows
    // refer to its records for as long as the window may hold the list.
    YAudioEffectPluginToAudioPluginAdapter adapter;
    Gui env;
    EventLog log;
    YControllerListBox* list = nullptr;
};

TEST_F(YControllerListBoxTest, ARowShowsItsRecordsSwitchAndTheBoxSwitchesTheRecord)
{
    EXPECT_EQ(list->GetItem(1)->GetFlags() & YItemFlags::CheckMask, 1);
    EXPECT_EQ(list->GetItem(0)->GetFlags() & YItemFlags::CheckMask, 0);
    EXPECT_EQ(list->GetItem(1)->GetDisplayContent(list, 0).GetText(), YString("General - Gain"));

    const YRectangle box = list->GetCheckBoxRect(1);
    YSystemEvent press = Mouse(YSystemEvent::LeftDown, box.left, box.top);
    // The record is checked straight after OnEvent and the log after Drain: the switch must change
    // within the event itself, while the notification may still be queued.
    list->OnEvent(&press);
    EXPECT_EQ(SwitchOf(adapter.midiControllers.controllers[1]), 0);
    Drain();
    ASSERT_EQ(log.items.size(), 1u);
    EXPECT_EQ(log.items[0], list->GetItem(1));
    // Clicking the box of row 1 must not move the selection, which stays at 0.
    EXPECT_EQ(list->selectedIndex, 0);

    // Enter on a row switches its record on; any state but 0 writes 1.
    list->SetSelectedIndex(2, false);
    YSystemEvent enter = Key(YSystemEvent::KeyDown, YListBoxDefs::KeyEnter);
    list->OnEvent(&enter);
    EXPECT_EQ(SwitchOf(adapter.midiControllers.controllers[2]), 1);
    list->SetItemCheck(3, 2, false);
    EXPECT_EQ(SwitchOf(adapter.midiControllers.controllers[3]), 1);
}

TEST_F(YControllerListBoxTest, TheSavedStateHoldsNoRowsAndLoadingKeepsEverySwitch)
{
    list->SetListFlag(YListBoxDefs::MultiSelect, true);
    // Row 2 selected and index 3 current give SaveState something it must leave out.
    list->SetItemSelected(2, true, false);
    list->SetSelectedIndex(3, false);
    YXmlItem state(YString("controllers"));
    list->SaveState(&state);
    EXPECT_FALSE(state.HasAttribute(YString("selected")));
    EXPECT_TRUE(RowStates(state).empty());

    // The attribute carries the text of row 1, so a load that matched rows by it would select that
    // row. The checks below expect no selected row and an unmoved index of 3.
    state.SetAttribute(YString("selected"), YString("General - Gain"));
    list->LoadState(&state);
    EXPECT_EQ(SwitchOf(adapter.midiControllers.controllers[1]), 1);
    for (int32_t i = 0; i < list->GetItemCount(); ++i)
        EXPECT_EQ(list->GetItem(i)->GetFlags() & YItemFlags::Selected, 0) << i;
    EXPECT_EQ(list->selectedIndex, 3);

    // The note controller rows work the same way over their own records.
    auto* notes = new YNoteControllerListBox(env.window.get(), YString("notes"));
    notes->SetListFlag(YListBoxDefs::ItemChecks, true);
    notes->AddRecordRows(&adapter, YMIDIControllers::NoteControllerCount);
    Gui::Place(notes, 120, 44);
    notes->ToggleCheck(0, false);
    EXPECT_EQ(YLoadRelaxed(adapter.midiControllers.noteControllers[0].enabled.switchValue.value), 1);
    // The state has no entry for this row; a load that took a missing entry as unchecked would put
    // the switch back to 0.
    notes->LoadState(&state);
    EXPECT_EQ(YLoadRelaxed(adapter.midiControllers.noteControllers[0].enabled.switchValue.value), 1);
}

} // namespace
