// The modulation-source parameters: mapping of host values into the source models, texts,
// notifications, the editor connections and the factory's modulation entries.
#include "plugin/ParameterSpecialMainBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "core/YSharedRandom.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "plugin/YAudioPluginTestSupport.h"
#include "plugin/YPluginHost.h"
#include "plugin/YPluginTestSupport.h"

namespace {

typedef YModulationEditor Editor;

// An editor that records what the adapters ask of it and fires its events on request.
class FakeModulationEditor : public YModulationEnvelopeGraph
{
public:
    void AddListener(Event event, YModulationEditorListener* listener) override
    {
        // Repeated listeners are not filtered out here, so an adapter that registered twice would
        // show up as two entries.
        listeners[event].push_back(listener);
    }
    void RemoveListener(Event event, YModulationEditorListener* listener) override
    {
        std::vector<YModulationEditorListener*>& list = listeners[event];
        // Removes each entry of this listener; one that is not in the list is simply ignored.
        list.erase(std::remove(list.begin(), list.end(), listener), list.end());
    }
    void Refresh() override { ++refreshes; }
    void UpdateInnerLayout(InnerControl control) override { layouts.push_back(control); }
    void FireChange() override { ++changes; }
    void RepaintAll() override { ++repaints; }
    YEnvelope* GetEnvelope() override { return &envelope; }

    void Fire(Event event, int32_t index = 0)
    {
        // Works on a copy of the list, because a listener may add or remove listeners while it
        // handles the event, which would invalidate an iteration over the original.
        const std::vector<YModulationEditorListener*> list = listeners[event];
        for (YModulationEditorListener* listener : list)
            listener->OnModulationEditorEvent(event, index);
    }
    size_t ListenerCount() const
    {
        // Adds up the listeners of all events, so one object listening to three events counts
        // three times.
        size_t n = 0;
        for (const auto& entry : listeners)
            n += entry.second.size();
        return n;
    }

    // Keyed by event; operator[] makes an empty list for an event that nobody has asked for yet.
    std::map<int32_t, std::vector<YModulationEditorListener*>> listeners;
    std::vector<InnerControl> layouts;
    int refreshes = 0;
    int changes = 0;
    int repaints = 0;
    YEnvelope envelope;
};

// Points (0, 0), (0.5, 1), (1, 0) over 0..1; the ends carry their end flags.
void ThreePoints(YEnvelope& e)
{
    // Starts from an empty list, so the indexes 0, 1 and 2 used by the tests hold whatever the
    // envelope contained before.
    e.Points.Clear();
    e.AddEndPoints(0.0, 0.0);
    e.Points.Insert(1, new YEnvelopePoint(0.5, 1.0, 0.0));
    // The insertion at index 1 moved the right end to index 2, so the end flag has to be set after
    // it.
    e[2].Flags |= YEnvelopePoint::LastEnd;
}

// The models and the editor outlive the plug-in that holds the adapters.
struct Fixture
{
    FakeModulationEditor editorObject;
    // The adapters get the address of this pointer, so a test can take the editor away by setting
    // it to null.
    YModulationEditor* editor = &editorObject; // the editor place
    std::unique_ptr<YSignalGenerator> generator = std::make_unique<YSignalGenerator>();
    ScopedSpyLog spy;
    SpyEffect effect;
    RecordingAdapter host;
    // Must stay the last member: members are destroyed in reverse order, so the plug-in drops its
    // adapters while the host, effect, generator and editor they point to still exist.
    TestPlugin plugin;

    Fixture()
    {
        plugin.adapter = &host;
        // The effect uses the plug-in's own processing lock, so holding the lock through the
        // effect also holds back the adapters' writes.
        effect.SetLockPointer(&plugin.GetProcessingDataLock());
    }

    // Builds an adapter, wires it up by hand and gives it to the plug-in. The source travels as
    // void*, so its type is not checked: the caller must pass exactly the pointer type the adapter
    // expects. The returned reference is valid as long as the plug-in keeps the adapter.
    template <class Adapter>
    Adapter& Make(void* source)
    {
        auto made = std::make_unique<Adapter>();
        made->effect = &effect;
        made->source = source;
        made->editorPlace = &editor;
        made->plugin = &plugin;
        made->sourceName = YString("LFO");
        made->name = YString("Modulation");
        Adapter& adapter = *made;
        // The reference is taken before release() gives up the pointer, and the index is rebuilt
        // after the adapter is in the list, so that it gets its global indexes.
        plugin.AddAutomationAdapter(made.release());
        plugin.RebuildParameterIndex();
        return adapter;
    }
    size_t Notifications() const
    {
        // These adapters report a change with -1 rather than with an index of their own, so
        // counting that one log line counts the notifications.
        return std::count(spy.log.entries.begin(), spy.log.entries.end(), "OnParameterChanged -1");
    }
};

TEST(ParameterSpecial, NamesAndPathsOfEveryAdapter)
{
    Fixture f;
    YADSR adsr;
    YEnvelope envelope;
    // The position in this array is the first number of each case below.
    YAudioPlugin::AutomationAdapter* adapters[] = {
        &f.Make<ParameterSignalGeneratorT>(f.generator.get()),
        &f.Make<ParameterSignalGeneratorStepSequencerT>(f.generator.get()),
        &f.Make<ParameterSignalGeneratorStepSequencerTypesT>(f.generator.get()),
        &f.Make<ParameterSignalGeneratorTransformationsT>(f.generator.get()),
        &f.Make<ParameterSignalGeneratorShapeHarmonicsT>(f.generator.get()),
        &f.Make<ParameterSignalGeneratorHarmonicsT>(f.generator.get()),
        &f.Make<ParameterADSRT>(&adsr),
        &f.Make<ParameterEnvelope>(&envelope),
    };
    struct Case
    {
        int adapter;
        int32_t count;
        int32_t index;
        const char* name;
        const char* path;
    };
    // Several adapters interleave their values. Shape harmonics alternate level and phase, so 13 =
    // 2 * 6 + 1 is phase 7. The harmonics have ten general values first, so 137 = 10 + 2 * 63 + 1
    // is phase 64. An envelope has four values per point, so 9 = 4 * 2 + 1 is the Y of point 3.
    const Case cases[] = {
        {0, 4, 1, "Custom morph", "Modulation - LFO"},
        {1, 32, 31, "Value 32", "Modulation - LFO - Step sequencer"},
        {2, 32, 0, "Shape 1", "Modulation - LFO - Step sequencer"},
        {3, 4, 2, "Full skew", "Modulation - LFO - Transformations"},
        {4, 14, 0, "Level 1", "Modulation - LFO - Shape harmonics"},
        {4, 14, 13, "Phase 7", "Modulation - LFO - Shape harmonics"},
        {5, 138, 0, "Generator - Harmonicity", "Modulation - LFO"},
        {5, 138, 4, "Generator - Sample ratio", "Modulation - LFO"},
        {5, 138, 9, "Post-processor - Harmonize", "Modulation - LFO"},
        {5, 138, 10, "Harmonics - Level 1", "Modulation - LFO"},
        {5, 138, 137, "Harmonics - Phase 64", "Modulation - LFO"},
        {6, 11, 10, "Reserved", "Modulation - LFO"},
        {7, 20, 9, "Point 3 Y", "Modulation - LFO"},
        {7, 20, 19, "Point 5 smoothness", "Modulation - LFO"},
    };
    for (const Case& c : cases) {
        YAudioPlugin::AutomationAdapter& a = *adapters[c.adapter];
        EXPECT_EQ(a.parameterCount, c.count) << c.name;
        EXPECT_EQ(a.GetParameterName(c.index), YString::CopyFromAnsi(c.name));
        EXPECT_EQ(a.GetParameterPath(c.index), YString::CopyFromAnsi(c.path)) << c.name;
        // The count itself is one past the last index: it must give an empty name and 0.0 instead
        // of reading beyond the values.
        EXPECT_EQ(a.GetParameterName(c.count), YString()) << c.name;
        EXPECT_EQ(a.GetValue(c.count), 0.0) << c.name;
    }
}

TEST(ParameterSpecial, SignalGeneratorMapsShapeAndDepths)
{
    Fixture f;
    auto& a = f.Make<ParameterSignalGeneratorT>(f.generator.get());

    // The shape position runs over 0..15, so 1.0 gives 15 and the text "7.5" parses as 7.5 / 15 =
    // 0.5.
    a.SetParameter(0, 1.0, false);
    EXPECT_EQ(f.generator->shapePosition, 15.0);
    EXPECT_EQ(a.GetParameterValueName(0), YString("Mess"));
    EXPECT_EQ(a.GetValue(0), 1.0);
    EXPECT_DOUBLE_EQ(a.ParseParameterValueName(0, YString("7.5")), 0.5);

    a.SetParameter(2, 0.25, false);
    EXPECT_EQ(f.generator->stepDepth, 0.25);
    EXPECT_EQ(a.GetParameterValueName(2), YString("25.0%"));
    // A small percentage gets a second decimal: 0.005 shows as 0.50%, while 0.25 above shows as
    // 25.0%.
    EXPECT_EQ(a.GetParameterValueNameFrom01(3, 0.005), YString("0.50%"));
    EXPECT_DOUBLE_EQ(a.ParseParameterValueName(3, YString("40")), 0.4);

    // Two writes make two notifications but just one pending editor update, since a refresh that
    // is already queued covers both.
    EXPECT_EQ(f.Notifications(), 2u);
    EXPECT_EQ(f.plugin.GetPendingEditorUpdateCount(), 1);
    EXPECT_TRUE(a.IsInterpolated(0));
    EXPECT_EQ(a.GetParameterType(0), 1);
    EXPECT_EQ(a.GetParameterDefaultValue(0), 0.5);
}

TEST(ParameterSpecial, WithoutAnEditorNoRefreshIsQueued)
{
    Fixture f;
    // The effect must still hear of the change, but with a null editor there is nothing to refresh
    // or to listen to, and ConnectEditor and UpdateControl must cope with that.
    f.editor = nullptr;
    auto& a = f.Make<ParameterSignalGeneratorT>(f.generator.get());
    a.SetParameter(1, 0.5, false);
    EXPECT_EQ(f.Notifications(), 1u);
    EXPECT_EQ(f.plugin.GetPendingEditorUpdateCount(), 0);
    a.ConnectEditor();
    a.UpdateControl();
    EXPECT_EQ(f.editorObject.ListenerCount(), 0u);
    EXPECT_EQ(f.editorObject.refreshes, 0);
}

TEST(ParameterSpecial, WritesWaitForTheEffectsLock)
{
    Fixture f;
    auto& a = f.Make<ParameterSignalGeneratorT>(f.generator.get());
    // Atomic because the writer thread sets it while this thread reads it.
    std::atomic<bool> done{false};
    // This thread takes the lock before the writer starts, so the write cannot get in first; that
    // is why the write needs a thread of its own.
    f.effect.GetLockPointer()->Lock(-1);
    std::thread writer([&] {
        a.SetParameter(3, 0.75, false);
        done = true;
    });
    // Gives the writer time to arrive at the lock. The model is then read while the lock is still
    // held, and again after join(), when the write is certainly complete.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(done.load());
    EXPECT_EQ(f.generator->smoothness, 0.0);
    f.effect.GetLockPointer()->Unlock();
    writer.join();
    EXPECT_EQ(f.generator->smoothness, 0.75);
}

TEST(ParameterSpecial, StepValuesAndTypes)
{
    Fixture f;
    auto& values = f.Make<ParameterSignalGeneratorStepSequencerT>(f.generator.get());
    auto& types = f.Make<ParameterSignalGeneratorStepSequencerTypesT>(f.generator.get());

    // Step values are bipolar: 0.75 * 2 - 1 = 0.5, and back again the text "-50" gives (-0.5 + 1)
    // / 2 = 0.25.
    values.SetParameter(2, 0.75, false);
    EXPECT_EQ(f.generator->stepValue[2], 0.5f);
    EXPECT_EQ(values.GetParameterValueName(2), YString("50.0%"));
    EXPECT_DOUBLE_EQ(values.ParseParameterValueName(2, YString("-50")), 0.25);
    EXPECT_EQ(values.GetParameterValueNameFrom01(0, 0.0), YString("-100.0%"));

    struct Case
    {
        double position;
        int8_t type;
        const char* name;
    };
    // Types run from 0 to 36 but are normalised over 37. Half of 37 is 18.5 and lands on 19, and
    // 1.0 is held at 36. Position 2.0 is out of range and checks just the write, so it has no
    // name.
    const Case cases[] = {{1.0, 36, "Wobble 4 mirror"}, {0.5, 19, "Sine saw"}, {0.0, 0, "Default"}, {2.0, 36, nullptr}};
    for (const Case& c : cases) {
        types.SetParameter(5, c.position, false);
        EXPECT_EQ(f.generator->stepType[5], c.type) << c.position;
        if (c.name != nullptr) {
            EXPECT_EQ(types.GetParameterValueName(5), YString::CopyFromAnsi(c.name));
            EXPECT_EQ(types.GetParameterValueNameFrom01(5, c.position), YString::CopyFromAnsi(c.name));
        }
    }
    // The highest type reads back as 36/37 and not as the 1.0 that set it.
    EXPECT_DOUBLE_EQ(types.GetValue(5), 36.0 / 37.0);
    EXPECT_DOUBLE_EQ(types.ParseParameterValueName(0, YString("36")), 36.0 / 37.0);
    // Numbers outside the types are held to the ends of 0..1.
    EXPECT_EQ(types.ParseParameterValueName(0, YString("99")), 1.0);
    EXPECT_EQ(types.ParseParameterValueName(0, YString("-4")), 0.0);
}

TEST(ParameterSpecial, TransformationsAndShapeHarmonicsAreBipolar)
{
    Fixture f;
    auto& t = f.Make<ParameterSignalGeneratorTransformationsT>(f.generator.get());
    auto& s = f.Make<ParameterSignalGeneratorShapeHarmonicsT>(f.generator.get());

    // 0.25 * 2 - 1 = -0.5. These numbers are exact in binary, so they can be compared without a
    // tolerance.
    t.SetParameter(2, 0.25, false);
    EXPECT_EQ(f.generator->operations.fullSkew, -0.5);
    EXPECT_EQ(t.GetValue(2), 0.25);
    EXPECT_EQ(t.GetParameterValueName(2), YString("-50.0%"));
    EXPECT_DOUBLE_EQ(t.ParseParameterValueName(0, YString("100")), 1.0);

    // Index 2 is the second level, bipolar: 0.6 * 2 - 1 = 0.2. The value passes through a float
    // before it is stored as a double, hence the double cast in the expected value.
    s.SetParameter(2, 0.6, false);
    EXPECT_EQ(f.generator->operations.harmonic[1], static_cast<double>(static_cast<float>(0.2)));
    // Index 3 is the phase beside that level. Phases stay in 0..1, so 0.3 is stored as it is and
    // "30" parses as 0.3, whereas "20" for the level parses as (0.2 + 1) / 2 = 0.6.
    s.SetParameter(3, 0.3, false);
    EXPECT_EQ(f.generator->operations.harmonicPhase[1], static_cast<double>(0.3f));
    EXPECT_DOUBLE_EQ(s.ParseParameterValueName(3, YString("30")), 0.3);
    EXPECT_DOUBLE_EQ(s.ParseParameterValueName(2, YString("20")), 0.6);
}

TEST(ParameterSpecial, HarmonicsParametersReachTheSettingsAndTheSpectrum)
{
    Fixture f;
    auto& h = f.Make<ParameterSignalGeneratorHarmonicsT>(f.generator.get());

    // The ten general values differ in range: slope, index 1, is bipolar, so 0.0 means -1, while
    // clean, index 7, takes the position unchanged.
    h.SetParameter(1, 0.0, false);
    EXPECT_EQ(f.generator->harmonics.slope, -1.0);
    EXPECT_EQ(h.GetParameterValueName(1), YString("-100.0%"));
    h.SetParameter(7, 0.5, false);
    EXPECT_EQ(f.generator->harmonics.clean, 0.5);
    // Behind the ten general values, level and phase alternate: 12 = 10 + 2 * 1 is the second
    // magnitude and 137 = 10 + 2 * 63 + 1 the last phase.
    h.SetParameter(12, 0.25, false);
    EXPECT_EQ(f.generator->harmonics.magnitudes[1], 0.25f);
    h.SetParameter(137, 0.5, false);
    EXPECT_EQ(f.generator->harmonics.phases[63], 0.5f);
    // An empty percentage is the middle of a bipolar value, so "0" gives 0.5 here; index 8 is
    // unipolar and "12.5" gives 0.125.
    EXPECT_DOUBLE_EQ(h.ParseParameterValueName(0, YString("0")), 0.5);
    EXPECT_DOUBLE_EQ(h.ParseParameterValueName(8, YString("12.5")), 0.125);

    // Randomising draws a new spectrum through the generator.
    const int64_t seed = f.generator->harmonics.seed;
    h.Randomize(1.0);
    EXPECT_NE(f.generator->harmonics.seed, seed);
    // The message shows that the generator itself ran and found no sample to analyse; changing the
    // settings alone would not have produced it.
    EXPECT_EQ(f.generator->harmonics.analysisMessage, YString("Sample not loaded or too short."));
}

TEST(ParameterSpecial, AdsrTimesAreQuarticInMilliseconds)
{
    Fixture f;
    YADSR adsr;
    adsr.Settings[YADSR::Sustain] = 1.0;
    auto& a = f.Make<ParameterADSRT>(&adsr);
    EXPECT_FALSE(a.IsInterpolated(1));

    // A time is the fourth power of the position times 10 seconds: 0.5^4 = 0.0625 gives 0.625 s,
    // shown as 625 ms. Parsing takes the fourth root, so "625" leads back to 0.5, and 1.0 gives
    // the full 10000 ms.
    a.SetParameter(1, 0.5, false);
    EXPECT_DOUBLE_EQ(adsr.Settings[YADSR::Attack], 0.625);
    EXPECT_DOUBLE_EQ(adsr.AttackEnd, 0.625); // the model was rebuilt
    EXPECT_EQ(a.GetParameterValueName(1), YString("625 ms"));
    EXPECT_DOUBLE_EQ(a.GetValue(1), 0.5);
    EXPECT_DOUBLE_EQ(a.ParseParameterValueName(1, YString("625")), 0.5);
    EXPECT_EQ(a.GetParameterValueNameFrom01(4, 1.0), YString("10000 ms"));

    // Shapes are bipolar, so 0.0 means -1. Sustain, index 5, is a plain level and takes 0.4
    // unchanged.
    a.SetParameter(9, 0.0, false);
    EXPECT_EQ(adsr.Settings[YADSR::ReleaseShape], -1.0);
    EXPECT_EQ(a.GetParameterValueName(9), YString("-100.0%"));
    a.SetParameter(5, 0.4, false);
    EXPECT_EQ(adsr.Settings[YADSR::Sustain], 0.4);
    // One notification for each of the three writes, to indexes 1, 9 and 5.
    EXPECT_EQ(f.Notifications(), 3u);

    // The reserved value is the adapter's own: the model and the effect never hear of it.
    a.SetParameter(10, 0.3, false);
    EXPECT_EQ(a.reserved, 0.3);
    EXPECT_EQ(a.GetValue(10), 0.3);
    EXPECT_EQ(a.GetParameterValueName(10), YString("0.3"));
    // The text stops at six decimals, and 0.3 above shows no trailing zeros.
    EXPECT_EQ(a.GetParameterValueNameFrom01(10, 1.0 / 3.0), YString("0.333333"));
    EXPECT_EQ(f.Notifications(), 3u);
    EXPECT_EQ(adsr.Settings[YADSR::TimeScale], 1.0);
}

TEST(ParameterSpecial, AdsrRandomizeKeepsTheDelayAndRebuilds)
{
    Fixture f;
    YADSR adsr;
    adsr.Settings[YADSR::Delay] = 0.2;
    auto& a = f.Make<ParameterADSRT>(&adsr);
    // A fixed state makes the draws repeatable, so a failing run fails again with the same
    // numbers.
    YSharedRandom::SetState(12345);
    for (int run = 0; run < 20; ++run) {
        a.Randomize(0.3);
        EXPECT_EQ(adsr.Settings[YADSR::Delay], 0.2);
        // The limits are checked over twenty draws, because a single draw could stay inside them
        // by chance.
        EXPECT_LE(adsr.Settings[YADSR::Attack], 0.1);
        EXPECT_LE(adsr.Settings[YADSR::Hold], 0.01);
        EXPECT_LE(adsr.Settings[YADSR::Release], 10.0);
        for (int i = YADSR::AttackShape; i <= YADSR::ReleaseShape; ++i)
            EXPECT_LE(std::fabs(adsr.Settings[i]), 1.0);
        // The end times are derived from the settings, so this holds just if the model was rebuilt
        // after the draw.
        EXPECT_DOUBLE_EQ(adsr.ReleaseEnd, adsr.SustainEnd + adsr.Settings[YADSR::Release]);
    }
}

TEST(ParameterSpecial, EnvelopePointsMoveInsideTheirNeighbours)
{
    Fixture f;
    YEnvelope envelope;
    ThreePoints(envelope);
    FakeModulationEditor graph;
    // With a second editor in place the two get different work: the changes made by the writes
    // below go to the first, and UpdateControl repaints the second.
    YModulationEditor* graphPlace = &graph;
    auto& a = f.Make<ParameterEnvelope>(&envelope);
    a.secondEditorPlace = &graphPlace;

    // X of the middle point past its right neighbour stops 1e-10 left of it.
    a.SetParameter(4, 1.0, false);
    EXPECT_EQ(envelope[1].x, 1.0 - 1e-10);
    a.SetParameter(4, 0.0, false);
    EXPECT_EQ(envelope[1].x, 1e-10);
    a.SetParameter(4, 0.25, false);
    EXPECT_EQ(envelope[1].x, 0.25);
    EXPECT_EQ(a.GetParameterValueName(4), YString("25.0%"));
    EXPECT_EQ(f.editorObject.changes, 3);

    // End points keep their x and the last point its y; points beyond the count do not exist.
    const size_t before = f.Notifications();
    // None of these may write or notify: 0 is the X of the first point, 9 = 4 * 2 + 1 the Y of the
    // last, 12 the X of a fourth point that does not exist, and 20 and -1 lie outside the twenty
    // values.
    for (int32_t index : {0, 9, 12, 20, -1})
        a.SetParameter(index, 0.5, false);
    EXPECT_EQ(envelope[0].x, 0.0);
    EXPECT_EQ(envelope[2].y, 0.0);
    EXPECT_EQ(f.Notifications(), before);
    EXPECT_EQ(a.GetParameterValueName(12), YString());
    EXPECT_EQ(a.GetParameterName(12), YString("Point 4 X")); // named whether or not the point exists

    // A locked point refuses the write and keeps its y of 1. The flags are cleared again so that
    // the writes below go through.
    envelope[1].Flags |= YEnvelopePoint::Locked;
    a.SetParameter(5, 0.0, false);
    EXPECT_EQ(envelope[1].y, 1.0);
    envelope[1].Flags = 0;

    // Index 6 is the third value of point 2 and bipolar: 0.75 * 2 - 1 = 0.5, shown as 50.0%.
    a.SetParameter(6, 0.75, false);
    EXPECT_EQ(envelope[1].c, 0.5);
    EXPECT_EQ(a.GetParameterValueName(6), YString("50.0%"));
    EXPECT_DOUBLE_EQ(a.ParseParameterValueName(6, YString("50")), 0.75);
    // One smoothness parameter sets both coordinates, SmoothX1 and SmoothX2, to the same value.
    a.SetParameter(7, 0.2, false);
    EXPECT_EQ(envelope[1].SmoothX1, 0.2);
    EXPECT_EQ(envelope[1].SmoothX2, 0.2);

    a.UpdateControl();
    EXPECT_EQ(graph.repaints, 1);
    EXPECT_EQ(f.editorObject.repaints, 0);
}

TEST(ParameterSpecial, EnvelopeGraphWorksOnTheGraphsEnvelope)
{
    FakeModulationEditor model; // outlives the adapter that listens to it
    Fixture f;
    ThreePoints(model.envelope);
    // The cast has to come before the conversion to void*: the adapter takes the source as a
    // YModulationEnvelopeGraph*, and a pointer to the derived class need not have the same
    // address.
    auto& a = f.Make<ParameterEnvelopeGraph>(static_cast<YModulationEnvelopeGraph*>(&model));
    a.SetParameter(5, 0.5, false);
    EXPECT_EQ(model.envelope[1].y, 0.5);
    // The write changes the envelope of the source graph, but the change is fired on the editor in
    // editorPlace. With no second editor set, the repaint goes there too.
    EXPECT_EQ(f.editorObject.changes, 1);
    a.UpdateControl();
    EXPECT_EQ(f.editorObject.repaints, 1);

    // The graph's own change event sends the points.
    a.ConnectEditor();
    model.Fire(Editor::ChangeEvent);
    // All 5 * 4 = 20 values are sent, although the envelope has three points and so just twelve of
    // them belong to a point.
    EXPECT_EQ(f.host.entries.size(), 20u);
}

TEST(ParameterSpecial, RandomizeLeavesStepsAndShapeHarmonicsAlone)
{
    Fixture f;
    YSignalGenerator& g = *f.generator;
    // Values other than zero are planted first, so that a reset would be noticed as well as a
    // random draw.
    g.stepValue[3] = 0.25f;
    g.stepType[4] = 7;
    g.operations.harmonic[2] = 0.5;
    auto& values = f.Make<ParameterSignalGeneratorStepSequencerT>(&g);
    auto& types = f.Make<ParameterSignalGeneratorStepSequencerTypesT>(&g);
    auto& shape = f.Make<ParameterSignalGeneratorShapeHarmonicsT>(&g);
    // Both a partial and the full amount must leave the model untouched and the effect without a
    // notification.
    for (double amount : {0.3, 1.0}) {
        values.Randomize(amount);
        types.Randomize(amount);
        shape.Randomize(amount);
    }
    EXPECT_EQ(g.stepValue[3], 0.25f);
    EXPECT_EQ(g.stepType[4], 7);
    EXPECT_EQ(g.operations.harmonic[2], 0.5);
    EXPECT_EQ(f.Notifications(), 0u);
}

// Moving the step depth by random amounts keeps it a depth, and every value a host reads stays
// inside 0..1 whatever the model holds.
TEST(ParameterSpecial, HostValuesStayInsideTheUnitRange)
{
    Fixture f;
    YSignalGenerator& g = *f.generator;
    auto& a = f.Make<ParameterSignalGeneratorT>(&g);
    // Starts at the upper limit, where a random step upwards would leave the range at once if it
    // were not held back.
    g.stepDepth = 1.0;
    YSharedRandom::SetState(4242);
    for (int run = 0; run < 200; ++run) {
        a.Randomize(0.9);
        ASSERT_GE(g.stepDepth, 0.0);
        ASSERT_LE(g.stepDepth, 1.0);
        ASSERT_GE(g.shapePosition, 0.0);
        ASSERT_LE(g.shapePosition, 15.0);
    }

    // These values are put into the model directly, past the limits of SetParameter. Reading has
    // to limit them: 20 / 15 becomes 1.0 and -0.5 becomes 0.0.
    g.shapePosition = 20.0;
    g.smoothness = -0.5;
    EXPECT_EQ(a.GetValue(0), 1.0);
    EXPECT_EQ(a.GetValue(3), 0.0);
    auto& h = f.Make<ParameterSignalGeneratorHarmonicsT>(&g);
    g.harmonics.magnitudes[0] = 1.5f;
    // A slope of -3 would read as (-3 + 1) / 2 = -1 and is held at 0.0.
    g.harmonics.slope = -3.0;
    EXPECT_EQ(h.GetValue(10), 1.0);
    EXPECT_EQ(h.GetValue(1), 0.0);
    EXPECT_EQ(h.ParseParameterValueName(2, YString("250")), 1.0);
    YADSR adsr;
    adsr.Settings[YADSR::Attack] = 20.0;
    // A negative time has to be limited before the fourth root, which has no real result for it;
    // 20 seconds is beyond the 10 second maximum and reads as 1.0.
    adsr.Settings[YADSR::Hold] = -1.0;
    auto& e = f.Make<ParameterADSRT>(&adsr);
    EXPECT_EQ(e.GetValue(1), 1.0);
    EXPECT_EQ(e.GetValue(2), 0.0);
    EXPECT_EQ(e.ParseParameterValueName(2, YString("-5")), 0.0);
    // The reserved value takes no part in the model, but reading it is limited to 0..1 as well.
    e.SetParameter(10, 7.0, false);
    EXPECT_EQ(e.GetValue(10), 1.0);
}

TEST(ParameterSpecial, EditorEventsSendAutomation)
{
    Fixture f;
    YSignalGenerator& g = *f.generator;
    auto& shape = f.Make<ParameterSignalGeneratorT>(&g);
    auto& steps = f.Make<ParameterSignalGeneratorStepSequencerT>(&g);
    auto& types = f.Make<ParameterSignalGeneratorStepSequencerTypesT>(&g);
    auto& harmonics = f.Make<ParameterSignalGeneratorHarmonicsT>(&g);
    // Connecting again must not register the adapter a second time, or each edit would be sent
    // twice; the size check after the loop relies on the fake editor keeping duplicates.
    for (int twice = 0; twice < 2; ++twice) {
        shape.ConnectEditor();
        steps.ConnectEditor();
        types.ConnectEditor();
        harmonics.ConnectEditor();
    }
    FakeModulationEditor& e = f.editorObject;
    EXPECT_EQ(e.listeners[Editor::ShapeEvent].size(), 1u);

    struct Case
    {
        Editor::Event event;
        int32_t index;
        std::vector<int32_t> globals;
    };
    // The host sees global indexes, so each expectation is the adapter's first index plus its own.
    // They are valid here because Make rebuilt the index after the last adapter was added.
    const int32_t shapeFirst = shape.firstGlobalIndex;
    const int32_t stepsFirst = steps.firstGlobalIndex;
    const int32_t typesFirst = types.firstGlobalIndex;
    const int32_t harmonicsFirst = harmonics.firstGlobalIndex;
    std::vector<int32_t> generator;
    // A generator event covers the ten general values that come before the harmonics.
    for (int32_t i = 0; i < 10; ++i)
        generator.push_back(harmonicsFirst + i);
    // A harmonic number becomes an index behind those ten values: level 2 gives 10 + 2 * 2 = 14
    // and phase 63 gives 10 + 2 * 63 + 1 = 137.
    const Case cases[] = {
        {Editor::ShapeEvent, 0, {shapeFirst, shapeFirst + 1, shapeFirst + 2, shapeFirst + 3}},
        {Editor::StepEvent, 3, {stepsFirst + 3}},
        {Editor::StepTypeEvent, 4, {typesFirst + 4, typesFirst + 4}},
        {Editor::GeneratorEvent, 0, generator},
        {Editor::HarmonicLevelEvent, 2, {harmonicsFirst + 14}},
        {Editor::HarmonicPhaseEvent, 63, {harmonicsFirst + 137}},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that the count below covers the messages of this event alone.
        f.host.entries.clear();
        e.Fire(c.event, c.index);
        ASSERT_EQ(f.host.entries.size(), c.globals.size()) << c.event;
        for (size_t i = 0; i < c.globals.size(); ++i)
            EXPECT_EQ(f.host.entries[i].rfind("automation " + std::to_string(c.globals[i]) + " ", 0), 0u)
                << c.event << ": " << f.host.entries[i];
    }

    shape.UpdateControl();
    harmonics.UpdateControl();
    // Each of the two adapters lays out its own inner control and refreshes the editor once.
    ASSERT_EQ(e.layouts.size(), 2u);
    EXPECT_EQ(e.layouts[0], Editor::ShapeControl);
    EXPECT_EQ(e.layouts[1], Editor::HarmonicsControl);
    EXPECT_EQ(e.refreshes, 2);

    // A removed adapter stops listening.
    f.plugin.DestroyTemporaryAutomationAdapters();
    // Counted after a first sweep, so the difference below belongs to the step adapter alone,
    // which listens to one event. The sweep that follows destroys it, and the reference steps must
    // not be used after that.
    const size_t listening = e.ListenerCount();
    steps.temporary = 1;
    f.plugin.DestroyTemporaryAutomationAdapters();
    EXPECT_EQ(e.ListenerCount(), listening - 1);
}

// Runs the real factory against a spy effect. A test fills in the effect's info first and then
// calls Create, which reads the modulation entries from it.
struct FactoryFixture
{
    ScopedSpyLog spy;
    SpyEffect effect;
    YAudioEffectPluginHost host;
    YAudioEffectPluginToAudioPluginAdapter adapter;
    YParameterBucketTable table;
    std::unique_ptr<YSignalGenerator> generator = std::make_unique<YSignalGenerator>();

    // The host points to the effect's own info, so entries that a test adds later through
    // GetInfo() are seen by both.
    FactoryFixture() { host.info = &effect.GetInfo(); }
    void Create() { adapter.CreateParameters(&host, &effect, table, nullptr, YString("Synth")); }
};

TEST(ParameterSpecial, FactoryMakesTheAdaptersOfEachEntry)
{
    // The entry's own adapter outlives the plug-in that lists it.
    ParameterADSRT own;
    FactoryFixture f;
    YADSR adsr;
    YEnvelope envelope;
    FakeModulationEditor graph;
    YModulationEditor* editor = nullptr;
    YModulationEditor* second = &graph;
    YPluginModulationEntry entries[6];
    // Kind 1 makes six adapters from one signal generator; kinds 2 and 3 make one each for an ADSR
    // and an envelope, and kind 5 lists an adapter that already exists. That gives 6 + 1 + 1 + 1 =
    // 9.
    entries[0].kind = 1;
    entries[0].source = f.generator.get();
    entries[0].orderKey = 10;
    entries[0].name = YString("LFO 1");
    entries[0].firstPath = YString("Modulators");
    entries[0].secondPath = YString("LFO");
    entries[0].editorPlace = &editor;
    entries[1].kind = 2;
    entries[1].source = &adsr;
    entries[1].orderKey = 5;
    entries[2].kind = 3;
    entries[2].source = &envelope;
    entries[2].secondEditorPlace = &second;
    entries[3].kind = 5;
    // The source is untyped, so the cast fixes which base pointer the factory gets back.
    entries[3].source = static_cast<YAudioPlugin::AutomationAdapter*>(&own);
    entries[4].kind = 6; // unknown kinds make nothing
    entries[4].source = &adsr;
    entries[5].kind = 2; // nor does an entry without a model
    f.effect.GetInfo().modulations = entries;
    f.effect.GetInfo().modulationCount = 6;
    f.Create();

    const int32_t counts[] = {4, 32, 32, 4, 14, 138, 11, 20, 11};
    // The entry's order key 10 goes to the first of the six generator adapters, and the other five
    // share 78. Entries without a key of their own keep 0.
    const int32_t keys[] = {10, 78, 78, 78, 78, 78, 5, 0, 0};
    ASSERT_EQ(f.adapter.GetAutomationAdapterCount(), 9);
    int32_t total = 0;
    for (int32_t i = 0; i < 9; ++i) {
        YAudioPlugin::AutomationAdapter* a = f.adapter.GetAutomationAdapter(i);
        EXPECT_EQ(a->parameterCount, counts[i]) << i;
        EXPECT_EQ(a->orderKey, keys[i]) << i;
        EXPECT_EQ(a->groupName, YString("Synth"));
        EXPECT_EQ(a->plugin, &f.adapter);
        EXPECT_EQ(a->temporary, 0);
        // Adds up just the six adapters of the signal generator: 4 + 32 + 32 + 4 + 14 + 138 = 224.
        total += i < 6 ? a->parameterCount : 0;
    }
    EXPECT_EQ(total, 224);
    auto* first = dynamic_cast<ParameterSignalGeneratorT*>(f.adapter.GetAutomationAdapter(0));
    ASSERT_NE(first, nullptr);
    // The two path parts of the entry are joined to form the name, while the entry's own name
    // becomes the source name.
    EXPECT_EQ(first->name, YString("Modulators - LFO"));
    EXPECT_EQ(first->sourceName, YString("LFO 1"));
    EXPECT_EQ(first->effect, &f.effect);
    EXPECT_EQ(first->editorPlace, &editor);
    EXPECT_NE(dynamic_cast<ParameterSignalGeneratorHarmonicsT*>(f.adapter.GetAutomationAdapter(5)), nullptr);
    auto* env = dynamic_cast<ParameterEnvelope*>(f.adapter.GetAutomationAdapter(7));
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(env->secondEditorPlace, &second);
    EXPECT_EQ(f.adapter.GetAutomationAdapter(8), &own);
    // The listed adapter is a local object here, so the plug-in must not delete it; owned at 0
    // says so.
    EXPECT_EQ(own.owned, 0);

    // The parameter count is checked after the index has been rebuilt from the adapters: 224 + 11
    // + 20 + 11 = 266.
    f.adapter.RebuildParameterIndex();
    EXPECT_EQ(f.adapter.GetParameterCount(), 224 + 11 + 20 + 11);
}

TEST(ParameterSpecial, FactoryKindZeroMakesFiveAndDynamicEntriesAreTemporary)
{
    FactoryFixture f;
    YPluginModulationEntry entry;
    // Kind 0 gives five adapters rather than six, and all five carry the entry's own order key.
    entry.kind = 0;
    entry.source = f.generator.get();
    entry.orderKey = 100;
    YPluginModulationEntry further;
    further.kind = 2;
    YADSR adsr;
    further.source = &adsr;
    f.effect.GetInfo().modulations = &entry;
    f.effect.GetInfo().modulationCount = 1;
    // Further entries come after those of the array, so the ADSR ends up as the sixth adapter,
    // with order key 0 because none was set.
    f.effect.GetInfo().furtherModulations.Add(&further);
    // Has to be set before Create: with this flag the factory marks the adapters as temporary, so
    // that DestroyTemporaryAutomationAdapters can remove them later.
    f.effect.GetInfo().flags |= YPluginInfo::FlagDynamicParameters;
    f.Create();
    ASSERT_EQ(f.adapter.GetAutomationAdapterCount(), 6);
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(f.adapter.GetAutomationAdapter(i)->temporary, 1) << i;
        EXPECT_EQ(f.adapter.GetAutomationAdapter(i)->orderKey, i < 5 ? 100 : 0) << i;
    }
    EXPECT_NE(dynamic_cast<ParameterADSRT*>(f.adapter.GetAutomationAdapter(5)), nullptr);
}

} // namespace
