// The adapter around one effect: creation through the interface function, processing set-up
// under the three locks, the block steps, the preset trigger, the main parameter and the
// destruction order.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/YBoundary.h"
#include "plugin/YAudioPluginTestSupport.h"
#include "plugin/YEffectAdapterTestSupport.h"
#include "plugin/YPluginHost.h"
#include "plugin/YPluginWindowServices.h"

namespace {

std::vector<std::string> gReports;
void RecordReport(const YString& text)
{
    gReports.push_back(text.ToStdString());
}
struct ReportRecorder
{
    ReportRecorder()
    {
        gReports.clear();
        YTesting::SetDebugReportHook(&RecordReport);
    }
    ~ReportRecorder() { YTesting::SetDebugReportHook(nullptr); }
};

intptr_t RefusingInterface(void*, int32_t, YPluginNotifyParams*)
{
    return 0;
}
intptr_t ThrowingInterface(void* object, int32_t code, YPluginNotifyParams* params)
{
    if (object == nullptr)
        throw std::runtime_error("no memory for the effect");
    return AdapterTestInterface(object, code, params);
}
intptr_t FailingInterface(void* object, int32_t code, YPluginNotifyParams* params)
{
    if (object == nullptr)
        throw YException(YString(), YString("The effect refuses."));
    return AdapterTestInterface(object, code, params);
}

TEST(YAudioEffectPluginToAudioPluginAdapter, InitializeCreatesTheEffectAndMakesThePluginUsable)
{
    ScopedAdapterHooks scoped;
    scoped.hooks.maxBlockSize = 512;
    CountingAdapter adapter;
    Initialize(adapter);
    ASSERT_TRUE(adapter.HasEffect());
    ASSERT_NE(adapter.GetHost(), nullptr);
    EXPECT_EQ(adapter.GetPluginName(), YString("Tester"));
    EXPECT_EQ(adapter.makerName, YString("Maker"));
    EXPECT_EQ(adapter.minimalEditorSize.width, 420);
    EXPECT_EQ(adapter.minimalEditorSize.height, 310);
    EXPECT_EQ(adapter.inputChannelNames.GetCount(), 2);
    EXPECT_EQ(adapter.channelsPerGroup, 2);
    // The effect's two, then the MIDI controllers' own.
    EXPECT_EQ(adapter.GetParameterCount(), 2 + 258);
    EXPECT_EQ(adapter.maxBlockSize, 512);
    EXPECT_EQ(adapter.midiInputWanted, 1);
    ASSERT_NE(adapter.manager, nullptr);
    EXPECT_EQ(adapter.manager->NamePrefix, YString("Tester"));
    EXPECT_EQ(adapter.GetPresetManager(), adapter.manager);
    EXPECT_EQ(adapter.GetAutomationUpdateThread()->started, 1);
    // The effect works on the adapter's state record and under its processing-data lock.
    EXPECT_EQ(adapter.Effect().GetInfo().state, &adapter.processState);
    EXPECT_EQ(adapter.processState.settingsVersion, 0x070A00);
    EXPECT_EQ(adapter.processState.editorMode, &adapter.editorMode);
}

TEST(YAudioEffectPluginToAudioPluginAdapter, AFailedCreationLeavesNoEffectAndThrowsNothing)
{
    struct Case
    {
        const char* name;
        YPluginInterfaceFunction function;
        bool reported;
    };
    const Case cases[] = {
        {"no interface function", nullptr, false},
        {"the effect answers 0", &RefusingInterface, false},
        {"the effect throws YException", &FailingInterface, false},
        {"the effect throws something else", &ThrowingInterface, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportRecorder reports;
        CountingAdapter adapter;
        EXPECT_NO_THROW(Initialize(adapter, c.function));
        EXPECT_FALSE(adapter.HasEffect());
        EXPECT_EQ(adapter.GetHost(), nullptr);
        // The steps after the creation did not run.
        EXPECT_EQ(adapter.manager, nullptr);
        EXPECT_EQ(adapter.GetAutomationAdapterCount(), 0);
        if (c.reported) {
            ASSERT_EQ(gReports.size(), 1u);
            EXPECT_EQ(gReports[0], "SYSTEM EXCEPTION! YAudioEffectPluginToAudioPluginAdapter::Initialize");
        } else {
            EXPECT_TRUE(gReports.empty());
        }
    }
}

TEST(YAudioEffectPluginToAudioPluginAdapter, TheMaximumBlockSizeIsAtLeastOneAndPreProcessHandsItOn)
{
    const int32_t cases[][2] = {{0, 1}, {-7, 1}, {1, 1}, {300, 300}, {2147483647, 2147483647}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        ScopedAdapterHooks scoped;
        scoped.hooks.maxBlockSize = c[0];
        CountingAdapter adapter;
        Initialize(adapter);
        EXPECT_EQ(adapter.UpdateMaxBlockSize(), c[1]);
        adapter.maxBlockLength = 5;
        adapter.interpolationBlockLength = 5;
        adapter.PreProcess(nullptr, nullptr, 64, true);
        EXPECT_EQ(adapter.maxBlockLength, c[1]);
        EXPECT_EQ(adapter.interpolationBlockLength, 32);
        // The effect lowers its maximum later and says so with code 7.
        adapter.GetHost()->GetInfo()->maxBlockSize = 16;
        adapter.GetHost()->Dispatch(YPluginHost::CodeMaxBlockSize, nullptr);
        EXPECT_EQ(adapter.maxBlockSize, 16);
    }
}

TEST(YAudioEffectPluginToAudioPluginAdapter, InitProcessingTakesTheLocksInOrderAndSetsTheModeState)
{
    ScopedAdapterHooks scoped;
    CountingAdapter adapter;
    Initialize(adapter);
    bool allHeld = false;
    scoped.hooks.onInitProcessing = [&] {
        allHeld = HeldElsewhere(adapter.GetProcessingLock()) && HeldElsewhere(adapter.GetEditorLock()) &&
                  HeldElsewhere(adapter.GetProcessingDataLock());
    };
    adapter.SetSampleRate(48000.0);
    for (int32_t mode = 0; mode < YAudioPlugin::ChannelModeCount; ++mode) {
        SCOPED_TRACE(mode);
        adapter.heldNoteCount = 3;
        adapter.channelModeRequested = mode;
        allHeld = false;
        adapter.InitProcessing();
        EXPECT_TRUE(allHeld);
        EXPECT_EQ(adapter.heldNoteCount, 0);
        EXPECT_EQ(adapter.processState.midSide, mode >= 3 && mode <= 5 ? 1 : 0);
        EXPECT_EQ(scoped.hooks.lastChannels, adapter.processedOutputChannels);
        EXPECT_EQ(scoped.hooks.lastRate, 48000.0);
    }
    // Without an effect the adapter's own part still runs.
    YAudioEffectPluginToAudioPluginAdapter bare;
    bare.heldNoteCount = 2;
    bare.channelModeRequested = 4;
    bare.InitProcessing();
    EXPECT_EQ(bare.heldNoteCount, 0);
    EXPECT_EQ(bare.processState.midSide, 1);
}

TEST(YAudioEffectPluginToAudioPluginAdapter, ChannelQueriesAnswerAtLeastOne)
{
    // Without channel names the plug-in itself answers 0 inputs.
    YAudioEffectPluginToAudioPluginAdapter bare;
    EXPECT_EQ(bare.GetInputChannels(), 1);
    EXPECT_EQ(bare.GetProcessedInputChannels(), 1);
    bare.channelsPerGroup = 0;
    EXPECT_EQ(bare.GetOutputChannels(), 1);
    EXPECT_EQ(bare.GetProcessedOutputChannels(), 1);
    EXPECT_EQ(bare.GetLatency(), 0);
    EXPECT_EQ(bare.GetTail(), -1);
}

TEST(YAudioEffectPluginToAudioPluginAdapter, ATriggerSwitchesOnceEachTimeItRisesPastTwoThirds)
{
    CountingAdapter adapter;
    struct Step
    {
        double value;
        YAudioEffectPluginToAudioPluginAdapter::PendingKind expected;
    };
    const auto none = YAudioEffectPluginToAudioPluginAdapter::PendingNone;
    const auto preset = YAudioEffectPluginToAudioPluginAdapter::PendingPresetSwitch;
    const Step steps[] = {{0.5, none}, {0.8, preset}, {0.8, none}, {0.9, none}, {0.6, none}, {2.0 / 3.0, preset}};
    for (YPluginParameterRecord* record : {&adapter.presetTriggerNext, &adapter.presetTriggerPrevious}) {
        for (const Step& step : steps) {
            SCOPED_TRACE(step.value);
            record->floatValue.value = step.value;
            adapter.PrepareForProcessingOnce(nullptr, nullptr, 64);
            EXPECT_EQ(adapter.GetPendingKind(), step.expected);
            // Taken by the runner: there is no preset manager here.
            adapter.RunPendingRequest();
        }
        record->floatValue.value = 0.0;
        adapter.PrepareForProcessingOnce(nullptr, nullptr, 64);
    }
    // The two records are not randomisable and carry their names.
    EXPECT_FALSE(adapter.presetTriggerNext.IsRandomizable());
    EXPECT_FALSE(adapter.presetTriggerPrevious.IsRandomizable());
    EXPECT_EQ(adapter.presetTriggerPrevious.name, YString("Preset trigger - previous"));
    EXPECT_EQ(adapter.presetTriggerNext.name, YString("Preset trigger - next"));
}

TEST(YAudioEffectPluginToAudioPluginAdapter, TheTriggerStepsInItsDirection)
{
    CountingAdapter adapter;
    adapter.manager = new CountingPresetManager();
    adapter.presetManager = adapter.manager;
    adapter.presetTriggerPrevious.floatValue.value = 1.0;
    adapter.PrepareForProcessingOnce(nullptr, nullptr, 64);
    EXPECT_EQ(adapter.manager->loads.load(), 0); // never on the thread that processes
    EXPECT_TRUE(adapter.RunPendingRequest());
    EXPECT_EQ(adapter.manager->steps.load(), -1000);
    adapter.presetTriggerNext.floatValue.value = 1.0;
    adapter.PrepareForProcessingOnce(nullptr, nullptr, 64);
    EXPECT_TRUE(adapter.RunPendingRequest());
    EXPECT_EQ(adapter.manager->steps.load(), -999);
    EXPECT_FALSE(adapter.RunPendingRequest());
}

TEST(YAudioEffectPluginToAudioPluginAdapter, AdjustMainParameterMovesTheFlaggedRecordInDecibels)
{
    struct Case
    {
        double start;
        double factor;
        bool flagged;
        bool answer;
        double expected;
    };
    const Case cases[] = {
        {0.0, 2.0, true, true, 6.0206},  {-3.0, 0.5, true, true, -9.0206}, {20.0, 2.0, true, true, 24.0},
        {-20.0, 0.1, true, true, -24.0}, {1.0, 2.0, false, false, 1.0},    {1.0, 0.0, true, false, 1.0},
        {1.0, -2.0, true, false, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        SCOPED_TRACE(c.factor);
        CountingAdapter adapter;
        Initialize(adapter);
        YPluginParameterRecord& gain = adapter.Effect().GetRecord(AdapterTestEffect::RecordGain);
        if (!c.flagged)
            gain.flags[2] = static_cast<uint8_t>(gain.flags[2] & ~YPluginParameterRecord::Flag2MainGain);
        gain.floatValue.value = c.start;
        FakeEditor* editor = new FakeEditor();
        adapter.editor = editor;
        double factor = c.factor;
        EXPECT_EQ(adapter.AdjustMainParameter(&factor, 0.0), c.answer);
        EXPECT_NEAR(gain.floatValue.value, c.expected, 1e-4);
    }
    YAudioEffectPluginToAudioPluginAdapter bare;
    double factor = 2.0;
    EXPECT_FALSE(bare.AdjustMainParameter(&factor, 0.0));
}

TEST(YAudioEffectPluginToAudioPluginAdapter, ClampParameterRecordByKind)
{
    YPluginParameterRecord f;
    f.InitFloat(YString("F"), YString("f"), YString(), -1.0, 1.0, 0.0, YString());
    f.floatValue.value = 3.0;
    YAudioEffectPluginToAudioPluginAdapter::ClampParameterRecord(f);
    EXPECT_EQ(f.floatValue.value, 1.0);
    YPluginParameterRecord i;
    i.kind = YPluginParameterRecord::KindInteger;
    i.integerValue = {2, 5, 2, -4, 0};
    YAudioEffectPluginToAudioPluginAdapter::ClampParameterRecord(i);
    EXPECT_EQ(i.integerValue.value, 2);
    YPluginParameterRecord e;
    e.kind = YPluginParameterRecord::KindEnum;
    e.enumValue.count = 3;
    e.enumValue.index = 7;
    YAudioEffectPluginToAudioPluginAdapter::ClampParameterRecord(e);
    EXPECT_EQ(e.enumValue.index, 2);
    YPluginParameterRecord s;
    s.kind = YPluginParameterRecord::KindSwitch;
    s.switchValue.value = 9;
    YAudioEffectPluginToAudioPluginAdapter::ClampParameterRecord(s);
    EXPECT_EQ(s.switchValue.value, 9);
}

TEST(YAudioEffectPluginToAudioPluginAdapter, DestructionStopsTheAutomationThreadBeforeTheEffectGoes)
{
    ScopedAdapterHooks scoped;
    bool threadEnded = false;
    bool adaptersGone = false;
    int destroyed = 0;
    {
        auto* adapter = new YAudioEffectPluginToAudioPluginAdapter();
        Initialize(*adapter);
        ASSERT_EQ(adapter->GetAutomationUpdateThread()->started, 1);
        scoped.hooks.onDestroy = [&] {
            ++destroyed;
            // Ended and freed through StopAndDelete before anything of the plug-in goes.
            threadEnded = adapter->GetAutomationUpdateThread() == nullptr;
            adaptersGone = adapter->GetAutomationAdapterCount() == 0;
        };
        delete adapter;
    }
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(threadEnded);
    EXPECT_TRUE(adaptersGone);
}

class CountedAdapter : public YAudioPlugin::AutomationAdapter
{
public:
    explicit CountedAdapter(int& deaths) : deaths_(deaths) {}
    ~CountedAdapter() override { ++deaths_; }

private:
    int& deaths_;
};

TEST(YAudioEffectPluginToAudioPluginAdapter, WithoutAHostDestructionOnlyClearsTheAdapters)
{
    int deaths = 0;
    CountedAdapter kept(deaths);
    kept.owned = 0;
    {
        YAudioEffectPluginToAudioPluginAdapter adapter;
        adapter.AddAutomationAdapter(new CountedAdapter(deaths));
        adapter.AddAutomationAdapter(&kept);
        adapter.AddAutomationAdapter(new CountedAdapter(deaths));
        adapter.RebuildParameterIndex();
        adapter.NeedUpdateEditor(&kept);
    }
    EXPECT_EQ(deaths, 2);
}

struct ScopedWindowServices
{
    PostingServices services;
    ScopedWindowServices() { YThePluginWindowServices = &services; }
    ~ScopedWindowServices() { YThePluginWindowServices = nullptr; }
};

class GUIEffect : public AdapterTestEffect
{
public:
    void InitProcessingGUI() override { ++guiCount; }
    void ProcessUpdate() override { ++updateCount; }
    int guiCount = 0;
    int updateCount = 0;
};

intptr_t GUIEffectInterface(void* object, int32_t code, YPluginNotifyParams* params)
{
    return YPluginInterface<GUIEffect>(object, code, params);
}

TEST(YAudioEffectPluginToAudioPluginAdapter, TheEffectsGUIStepsRunOnlyOnceAnEditorExists)
{
    ScopedWindowServices window;
    {
        YAudioEffectPluginToAudioPluginAdapter adapter;
        Initialize(adapter, &GUIEffectInterface);
        auto& effect = *static_cast<GUIEffect*>(adapter.GetEffect());
        adapter.InitProcessing();
        adapter.ProcessUpdate();
        EXPECT_TRUE(window.services.posted.empty());
        EXPECT_EQ(effect.updateCount, 0);

        adapter.editor = new FakeEditor();
        adapter.editorCreated = 1;
        adapter.InitProcessing();
        ASSERT_EQ(window.services.posted.size(), 1u);
        EXPECT_EQ(effect.guiCount, 0); // later, on the GUI thread
        window.services.posted[0].function(window.services.posted[0].context);
        EXPECT_EQ(effect.guiCount, 1);
        adapter.ProcessUpdate();
        EXPECT_EQ(effect.updateCount, 1);
        adapter.InitProcessing();
    }
    // A call still queued is withdrawn with the adapter.
    EXPECT_TRUE(window.services.posted.empty());
}

TEST(YAudioEffectPluginToAudioPluginAdapter, TheProcessingContextFollowsTheTransport)
{
    YAudioEffectPluginToAudioPluginAdapter adapter;
    adapter.tempo = 120.0;
    adapter.songPosition = 8.5;
    adapter.barStart = 8.0;
    adapter.numerator = 3;
    adapter.denominator = 4;
    adapter.PrepareForProcessing(nullptr, 64);
    EXPECT_EQ(adapter.processContext.tempo, -1.0); // not wanted: untouched

    adapter.timeInformationWanted = 1;
    adapter.playing = 1;
    adapter.PrepareForProcessing(nullptr, 64);
    EXPECT_EQ(adapter.processContext.tempo, 120.0);
    EXPECT_EQ(adapter.processContext.position, 8.5);
    EXPECT_EQ(adapter.processContext.barStart, 8.0);
    EXPECT_EQ(adapter.processContext.numerator, 3);
    EXPECT_EQ(adapter.processContext.denominator, 4);
    adapter.playing = 0;
    adapter.PrepareForProcessing(nullptr, 64);
    EXPECT_EQ(adapter.processContext.tempo, 120.0);
    EXPECT_EQ(adapter.processContext.position, -1.0);
    EXPECT_EQ(adapter.processContext.barStart, -1.0);
    EXPECT_EQ(adapter.processContext.numerator, -1);
    EXPECT_EQ(adapter.processContext.denominator, -1);
}

class ThrowingEffect : public AdapterTestEffect
{
public:
    void Process(YPluginProcessContext*, float**, float**, int32_t) override { throw std::logic_error("broken"); }
};

intptr_t ThrowingEffectInterface(void* object, int32_t code, YPluginNotifyParams* params)
{
    return YPluginInterface<ThrowingEffect>(object, code, params);
}

TEST(YAudioEffectPluginToAudioPluginAdapter, AFailingEffectIsReportedAndTheBlockGoesOn)
{
    YAudioEffectPluginToAudioPluginAdapter adapter;
    Initialize(adapter, &ThrowingEffectInterface);
    ReportRecorder reports;
    float a[4] = {}, b[4] = {};
    float* inputs[2] = {a, b};
    float* outputs[2] = {a, b};
    EXPECT_NO_THROW(adapter.Process(inputs, outputs, 4));
    ASSERT_EQ(gReports.size(), 1u);
    EXPECT_EQ(gReports[0], "SYSTEM EXCEPTION! YAudioEffectPluginToAudioPluginAdapter::Process");
}

} // namespace
