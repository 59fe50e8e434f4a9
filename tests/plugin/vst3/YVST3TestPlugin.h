/*
 * Keeps three parameter values in an array and appends incoming notes, pitch bends, controllers
 * and conditional parameter changes to public vectors that can be read back afterwards. The event
 * handlers record first and then pass the event on to YAudioPlugin, so the base class's own
 * handling still runs. Saving and loading share one method and the same attribute keys, which also
 * serve as the parameter IDs. The class itself doesn't empty the vectors, so entries add up over
 * the object's life.
 */
#pragma once
// A stereo plug-in of three parameters that records what the VST 3 adapter hands it: the
// stand-in for the product in the adapter's tests and in the bundle the validator checks.
#include <string>
#include <utility>
#include <vector>

#include "core/YObject.h"
#include "core/YStoreContext.h"
#include "core/YXmlItem.h"
#include "plugin/YAudioPlugin.h"
#include "plugin/YPluginChannelNames.h"

class YVST3TestPlugin : public YAudioPlugin
{
public:
    static constexpr int32_t Count = 3;

    explicit YVST3TestPlugin(int32_t inputGroups = 1)
    {
        channelsPerGroup = YBuildPluginChannelNames(inputGroups, false, inputChannelNames, outputChannelNames);
        midiInputWanted = 1;
        midiOutputWanted = 1;
        transportWanted = 1;
    }

    int32_t GetParameterCount() override { return Count; }
    void SetParameter(int32_t index, double value, bool /*flag*/) override
    {
        // An index outside 0..2 is ignored. The value is stored unclamped, so 1.5 would be kept as
        // it is.
        if (index >= 0 && index < Count)
            values[index] = value;
    }
    void SetParameterIfChanged(int32_t index, double value, bool flag) override
    {
        // Recorded before the range and equality tests, so calls without effect show up too: (0,
        // 0.5) on a fresh object adds an entry and leaves values unchanged.
        changeCalls.emplace_back(index, value);
        if (index >= 0 && index < Count && values[index] != value)
            SetParameter(index, value, flag);
    }
    double GetParameter(int32_t index) override { return index >= 0 && index < Count ? values[index] : 0.0; }
    YString GetParameterID(int32_t index) override { return index >= 0 && index < Count ? Key(index) : YString(); }
    YString GetParameterValueNameFrom01(int32_t /*index*/, double value) override
    {
        return YString::FromDouble(value, 2);
    }
    double ParseParameterValueName(int32_t /*index*/, const YString& text) override { return text.ToDouble(); }
    int32_t GetParameterType(int32_t index) override { return index == 2 ? 4 : 1; }
    // The same default for each index, while values starts at 0.5, 0.25 and 1.0; a fresh object is
    // therefore off its defaults at indices 1 and 2.
    double GetParameterDefaultValue(int32_t /*index*/) override { return 0.5; }

    // "Fail" in a loaded state makes the load throw after the first value was taken. The bypass
    // switch is kept as the product keeps it: "Bypass", omitted when off.
    void Store(YStoreContext& context) override
    {
        YXmlItem* item = context.GetItem();
        if (context.IsStoring() && bypass != 0)
            item->SetAttribute(YString("Bypass"), int32_t{1});
        // Assigned on every load, because an absent attribute stands for off and has to clear a
        // bypass that was on.
        if (!context.IsStoring())
            bypass = item->GetAttribute(YString("Bypass")).ToDouble() != 0.0 ? 1 : 0;
        for (int32_t i = 0; i < Count; ++i) {
            if (context.IsStoring()) {
                item->SetAttribute(Key(i), values[i]);
            } else {
                const YString text = item->GetAttribute(Key(i));
                // A missing or empty attribute leaves the parameter at its present value.
                if (!text.IsEmpty())
                    values[i] = text.ToDouble();
                // By now bypass and values[0] are already overwritten, while values[1] and
                // values[2] still hold what they had before the load.
                if (i == 0 && !item->GetAttribute(YString("Fail")).IsEmpty())
                    throw YException(YString("Store"), YString("Unreadable settings."));
            }
        }
    }

    static YString Key(int32_t index)
    {
        switch (index) {
        case 0:
            return YString("Gain");
        case 1:
            return YString("Speed");
        // Index 2 and anything out of range end up here, so callers check the range first, as
        // GetParameterID does.
        default:
            return YString("Active");
        }
    }

    int32_t GetTail() override { return tail; }

    // Passes the main inputs through.
    void Process(float** inputs, float** outputs, int32_t count) override
    {
        for (int32_t c = 0; c < 2; ++c)
            if (inputs[c] && outputs[c] && inputs[c] != outputs[c])
                for (int32_t i = 0; i < count; ++i)
                    outputs[c][i] = inputs[c][i];
    }

    void ProcessNote(const YMIDINoteEvent& event) override
    {
        notes.push_back(event);
        YAudioPlugin::ProcessNote(event);
    }
    void ProcessPitchBend(int32_t sampleOffset, double position, int32_t channel, double value) override
    {
        pitchBends.push_back(value);
        YAudioPlugin::ProcessPitchBend(sampleOffset, position, channel, value);
    }
    bool ProcessMIDIController(int32_t sampleOffset, double position, int32_t channel, int32_t controller,
                               double value) override
    {
        controllers.emplace_back(controller, value);
        return YAudioPlugin::ProcessMIDIController(sampleOffset, position, channel, controller, value);
    }

    // Indexed in the order of Key: Gain, Speed, Active.
    double values[Count] = {0.5, 0.25, 1.0};
    int32_t tail = 0;
    std::vector<std::pair<int32_t, double>> changeCalls;
    std::vector<YMIDINoteEvent> notes;
    std::vector<double> pitchBends;
    std::vector<std::pair<int32_t, double>> controllers;
};
