#pragma once
// What an effect tells its host: the information record (with its parameter records and
// modulation entries) and the processing state that the adapter and the effect share.
#include <atomic>
#include <cstdint>

#include "core/YList.h"
#include "core/YObject.h"
#include "plugin/YPluginParameterRecord.h"

class YMIDIProcessor;

// The processing context handed to the effect with every block.
struct YPluginProcessContext
{
    double tempo = -1.0;
    double position = -1.0; // song position in quarter notes
    double barStart = -1.0; // position of the last bar start in quarter notes
    int32_t numerator = -1;
    int32_t denominator = -1;
};

struct YPluginProcessState
{
    struct ValueSlot
    {
        uint8_t flag = 0;
        int32_t count = 0;
        int32_t limit = 0;
        double current = 0.0;
        double next = 0.0;
        double third = 0.0;
    };

    uint8_t flag = 0;
    ValueSlot slots[4];
    double value = 0.0;
    int32_t integer = 0;
    YObject* owned = nullptr; // deleted with the information record
    double factors[8];
    int32_t settingsVersion = 0;
    uint8_t midSide = 0; // set by the adapter while a mid/side channel mode is active
    // Written by the adapter's SetEditorOpen on the GUI thread, read while processing.
    std::atomic<uint8_t> editorOpen{1};
    int32_t* editorMode = nullptr;
    uint8_t lastFlag = 1;

    YPluginProcessState();
    // For each slot: a slot that did not reach its limit clears its flag; the next value
    // becomes the current one; the count restarts.
    void ResetBlock();
};

namespace YAdapterState {
// Every counter, pointer, value and flag 0, the editor-open and last flags 1, the eight
// factors 1.0 (the owned object is forgotten, not deleted).
void Init(YPluginProcessState& state);
// Deletes the owned object, when there is one, and clears the pointer.
void ReleaseOwned(YPluginProcessState& state);
} // namespace YAdapterState

struct YPluginInfo
{
    static constexpr uint16_t FlagTimeInfo = 1u << 6;          // the effect uses the host's time information
    static constexpr uint16_t FlagDynamicParameters = 1u << 7; // the parameter set can be rebuilt
    static constexpr uint16_t FlagUpdateRequest = 1u << 10;

    uint16_t flags = (1u << 1) | (1u << 5);
    YPluginParameterRecord* records = nullptr; // owned by the effect
    int32_t recordCount = 0;
    YPluginModulationEntry* modulations = nullptr;
    int32_t modulationCount = 0;
    // Read only with the dynamic-parameters flag; the lists are owned, what they point at is not.
    YArray<YPluginParameterRecord*> furtherRecords;
    YArray<YPluginModulationEntry*> furtherModulations;
    int32_t inputGroups = 1; // 2: a main input and a side chain
    int32_t outputGroups = 1;
    int32_t thirdGroups = 1;
    YMIDIProcessor* midiProcessor = nullptr;
    YPluginProcessState processState;
    YPluginProcessState* state = &processState; // the record in use; the adapter points it at its own
    int32_t reserved1 = -1;
    int32_t reserved2 = 0;
    int32_t maxBlockSize = 2147483647;
    double factors[8];

    YPluginInfo();
    ~YPluginInfo();
    YPluginInfo(const YPluginInfo&) = delete;
    YPluginInfo& operator=(const YPluginInfo&) = delete;
};
