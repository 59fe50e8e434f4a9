#pragma once
// The rows of the MIDI settings window: one per MIDI controller or note controller record of
// the adapter. A row's check box is the record's switch itself, so checking a row switches
// its controller on or off at once; the rest of the row's flags are its own.
#include "gui/lists/YListBoxT.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"

// Bits 0-1 come from the record's switch; writing any state but 0 switches it on.
template <class Record, Record (YMIDIControllers::*Records)[32]>
class YMIDIRecordListBoxItem : public YItemFlagWord
{
public:
    YMIDIRecordListBoxItem(YAudioEffectPluginToAudioPluginAdapter* owner, int32_t recordIndex)
        : adapter(owner), index(recordIndex)
    {}

    Record& GetRecord() const { return (adapter->midiControllers.*Records)[index]; }
    uint8_t GetFlags() const
    {
        const uint8_t on = YLoadRelaxed(GetRecord().enabled.switchValue.value);
        return static_cast<uint8_t>((flags & ~uint32_t{YItemFlags::CheckMask}) | (on & YItemFlags::CheckMask));
    }
    void SetCheckState(int32_t state)
    {
        YStoreRelaxed(GetRecord().enabled.switchValue.value, static_cast<uint8_t>(state != 0 ? 1 : 0));
    }
    YString GetText() const { return GetRecord().targetName; }
    YContentRef GetDisplayContent(YControl*, int32_t) const { return YContentRef(GetRecord().targetName, 24); }

    YAudioEffectPluginToAudioPluginAdapter* adapter;
    int32_t index;
};

using YControllerListBoxItem = YMIDIRecordListBoxItem<YMIDIControllerRecord, &YMIDIControllers::controllers>;
using YNoteControllerListBoxItem =
    YMIDIRecordListBoxItem<YMIDINoteControllerRecord, &YMIDIControllers::noteControllers>;

// The window's state holds nothing of these lists: the records are the adapter's settings.
// Loading clears only the rows' selected flags and never touches the switches.
template <class Item>
class YMIDIRecordListBox : public YListBoxT<YList<Item, 2>>
{
public:
    using Base = YListBoxT<YList<Item, 2>>;
    using Base::Base;

    // One row per record of the adapter.
    void AddRecordRows(YAudioEffectPluginToAudioPluginAdapter* adapter, int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
            this->AddItem(new Item(adapter, i));
    }
    bool SaveState(YXmlItem* item) override { return YControl::SaveState(item); }
    void LoadState(YXmlItem* item) override
    {
        YControl::LoadState(item);
        for (int32_t i = 0; i < this->GetItemCount(); ++i)
            this->GetItem(i)->SetFlag(YItemFlags::Selected, false);
    }
};

extern template class YListBoxT<YList<YControllerListBoxItem, 2>>;
extern template class YListBoxT<YList<YNoteControllerListBoxItem, 2>>;

using YControllerListBox = YMIDIRecordListBox<YControllerListBoxItem>;
using YNoteControllerListBox = YMIDIRecordListBox<YNoteControllerListBoxItem>;
