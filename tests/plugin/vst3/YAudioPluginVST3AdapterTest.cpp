// The VST 3 adapter around a recording plug-in: the factory and class, initialisation and the
// parameter list, bus arrangements, blocks with parameter changes and events, the MIDI and
// parameter output, and the state.
#include "plugin/vst3/YAudioPluginVST3Adapter.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/vst3/ivstmidicontrollers.h"
#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"
#include "plugin/vst3/YAudioPluginVST3Factory.h"
#include "plugin/vst3/YVST3TestPlugin.h"
#include "support/YAllocationCounter.h"
#include "support/YVST3HostObjects.h"
#include "system/YLibrary.h"

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace vst3test;

namespace {

YAudioPlugin* CreateTestPlugin()
{
    return new YVST3TestPlugin();
}

// Stands for a plug-in whose creation fails, so that the null path of YCreateVST3InstanceWith can
// be tested.
YAudioPlugin* CreateNothing()
{
    return nullptr;
}

FUnknown* CreateInstance(void*)
{
    return YCreateVST3InstanceWith(CreateTestPlugin);
}

// Narrows each unit to a char, which keeps ASCII text intact and nothing beyond it. It reads up to
// the terminating zero, so the text must have one.
std::string Text(const TChar* text)
{
    std::string result;
    for (; *text != 0; ++text)
        result.push_back(static_cast<char>(*text));
    return result;
}

// One adapter made as the factory makes it, and a stereo block of 32 samples.
class VST3Adapter : public testing::Test
{
protected:
    // The adapter is left uninitialised here because some tests look at the state before
    // initialize; the others call it as their first step.
    void SetUp() override { adapter = Make(); }
    void TearDown() override
    {
        // Gives back the one reference that Make handed out. A test that queries further
        // interfaces has to release those references itself, or the adapter outlives the fixture.
        if (adapter)
            adapter->release();
    }

    static YAudioPluginVST3Adapter* Make()
    {
        // The adapter has FUnknown as a base several times over, once through each interface, so a
        // direct downcast would be ambiguous. Going through IAudioProcessor picks the path, and it
        // holds only while the returned pointer is that interface's FUnknown.
        FUnknown* unknown = YCreateVST3InstanceWith(CreateTestPlugin);
        return static_cast<YAudioPluginVST3Adapter*>(static_cast<IAudioProcessor*>(unknown));
    }
    static YVST3TestPlugin& PluginOf(YAudioPluginVST3Adapter* a)
    {
        // The unchecked cast holds because the adapters passed in here were made with
        // CreateTestPlugin.
        return *static_cast<YVST3TestPlugin*>(a->GetPlugin());
    }
    YVST3TestPlugin& Plugin() { return PluginOf(adapter); }
    IComponent* Component() { return static_cast<IComponent*>(adapter); }
    IEditController* Controller() { return static_cast<IEditController*>(adapter); }

    // Runs one block the way a host does, with one stereo bus on each side. Lists left out reach
    // the adapter as null pointers, and a sample count of 0 makes the block a pure parameter
    // flush. The count must not exceed 32, the length of the buffers.
    tresult Process(Changes* in = nullptr, Events* events = nullptr, Changes* out = nullptr,
                    Events* outEvents = nullptr, int32 samples = 32)
    {
        AudioBusBuffers input;
        input.numChannels = 2;
        input.channelBuffers32 = inputPointers;
        AudioBusBuffers output;
        output.numChannels = 2;
        output.channelBuffers32 = outputPointers;
        ProcessData data;
        data.numSamples = samples;
        data.numInputs = 1;
        data.numOutputs = 1;
        data.inputs = &input;
        data.outputs = &output;
        data.inputParameterChanges = in;
        data.outputParameterChanges = out;
        data.inputEvents = events;
        data.outputEvents = outEvents;
        return adapter->process(data);
    }

    YAudioPluginVST3Adapter* adapter = nullptr;
    // Rows 0 and 1 are the input channels and rows 2 and 3 the output channels, so input and
    // output never share memory.
    float buffers[4][32] = {};
    float* inputPointers[2] = {buffers[0], buffers[1]};
    float* outputPointers[2] = {buffers[2], buffers[3]};
};

} // namespace

TEST(VST3Factory, OneFactoryWithTheClassAndOneMoreReferencePerCall)
{
    // The same sixteen bytes are checked in the exported ID and in the class info, and they are
    // what createInstance is asked for below, so the three must agree.
    const unsigned char expected[16] = {0x76, 0x72, 0x6F, 0x43, 0x6E, 0x69, 0x61, 0x74,
                                        0x59, 0x4F, 0x6D, 0x62, 0x59, 0x4F, 0x6D, 0x62};
    EXPECT_EQ(std::memcmp(YVST3ClassID, expected, 16), 0);

    // Both calls return the same object, and each adds a reference for its caller. The probing
    // addRef therefore reads 3 and is taken back at once.
    IPluginFactory* first = YGetVST3PluginFactory(CreateInstance);
    IPluginFactory* second = YGetVST3PluginFactory(CreateInstance);
    ASSERT_EQ(first, second);
    EXPECT_EQ(first->addRef(), 3u); // two callers and this probe
    first->release();
    ASSERT_EQ(first->countClasses(), 1);

    IPluginFactory2* factory2 = nullptr;
    // The queried interface brings a reference of its own; without the release after getClassInfo2
    // the factory would still be alive at the last check of this test.
    ASSERT_EQ(first->queryInterface(IPluginFactory2::iid, reinterpret_cast<void**>(&factory2)), kResultOk);
    PClassInfo2 info;
    ASSERT_EQ(factory2->getClassInfo2(0, &info), kResultOk);
    factory2->release();
    EXPECT_EQ(std::memcmp(info.cid, expected, 16), 0);
    EXPECT_EQ(info.cardinality, PClassInfo::kManyInstances);
    EXPECT_STREQ(info.category, "Audio Module Class");
    EXPECT_STREQ(info.name, "YOmbrel");
    EXPECT_STREQ(info.subCategories, "Fx|Dynamics");
    EXPECT_STREQ(info.version, "7.10");
    EXPECT_STREQ(info.sdkVersion, "VST 3.5.2");
    PFactoryInfo factoryInfo;
    first->getFactoryInfo(&factoryInfo);
    EXPECT_STREQ(factoryInfo.vendor, "Corvalen");
    EXPECT_EQ(factoryInfo.flags, PFactoryInfo::kUnicode);

    // An instance through the factory, as a host makes one.
    const int32_t before = YGetPluginInstanceCount();
    // Creation raises the instance count by one. The component pointer holds the only reference,
    // so its release destroys the instance and brings the count back.
    IComponent* component = nullptr;
    ASSERT_EQ(first->createInstance(reinterpret_cast<FIDString>(expected), IComponent::iid,
                                    reinterpret_cast<void**>(&component)),
              kResultOk);
    EXPECT_EQ(YGetPluginInstanceCount(), before + 1);
    component->release();
    EXPECT_EQ(YGetPluginInstanceCount(), before);

    first->release();
    second->release();
    // The last release clears the global pointer. A reference leaked anywhere above would leave it
    // set and fail here.
    EXPECT_EQ(gPluginFactory, nullptr);
}

TEST(VST3Factory, APlugInThatCannotBeCreatedLeavesNoInstance)
{
    // A failed creation must return null and also undo any counting done on the way, or the module
    // would seem to have an instance that nobody can release.
    const int32_t before = YGetPluginInstanceCount();
    EXPECT_EQ(YCreateVST3InstanceWith(CreateNothing), nullptr);
    EXPECT_EQ(YGetPluginInstanceCount(), before);
}

TEST_F(VST3Adapter, CountedAtCreationAndInitializedOnceForComponentAndController)
{
    const int32_t count = YGetPluginInstanceCount();
    EXPECT_GE(count, 1);
    // Component and controller are one object, so a host that initialises both reaches the same
    // adapter twice. The second call has to succeed as well, and neither may count another
    // instance.
    EXPECT_EQ(Component()->initialize(nullptr), kResultOk);
    EXPECT_EQ(Controller()->initialize(nullptr), kResultOk);
    EXPECT_EQ(YGetPluginInstanceCount(), count);
    EXPECT_EQ(Plugin().adapter, static_cast<YAudioPluginAdapter*>(adapter));

    // An instance released without initialize gives its count back.
    YAudioPluginVST3Adapter* other = Make();
    EXPECT_EQ(YGetPluginInstanceCount(), count + 1);
    other->release();
    EXPECT_EQ(YGetPluginInstanceCount(), count);
}

TEST_F(VST3Adapter, InterfacesOfTheOneObject)
{
    // Walks from component to controller to MIDI mapping to processor, which shows that each
    // interface leads on to the next. Each query adds a reference to the one shared object.
    IEditController* controller = nullptr;
    ASSERT_EQ(Component()->queryInterface(IEditController::iid, reinterpret_cast<void**>(&controller)), kResultOk);
    EXPECT_EQ(controller, Controller());
    IMidiMapping* mapping = nullptr;
    ASSERT_EQ(controller->queryInterface(IMidiMapping::iid, reinterpret_cast<void**>(&mapping)), kResultOk);
    IAudioProcessor* processor = nullptr;
    ASSERT_EQ(mapping->queryInterface(IAudioProcessor::iid, reinterpret_cast<void**>(&processor)), kResultOk);
    EXPECT_EQ(processor, static_cast<IAudioProcessor*>(adapter));
    // Four references exist at this point, the fixture's and the three queried ones, so the first
    // release leaves 3. Two more leave the fixture's own, which keeps the mapping pointer usable
    // below and is given back in TearDown.
    EXPECT_EQ(adapter->release(), 3u);
    adapter->release();
    adapter->release();

    TUID classId;
    // The refusal tells the host that there is no separate controller class, so it asks the
    // component itself for IEditController.
    EXPECT_EQ(Component()->getControllerClassId(classId), kResultFalse);
    ParamID id = 0;
    // The ID is 10000 plus the controller number: 7 gives 10007 and pitch bend, number 129, gives
    // 10129. Channel 3 leaves no trace in the ID. The first number past the range,
    // kCountCtrlNumber, is refused.
    EXPECT_EQ(mapping->getMidiControllerAssignment(0, 3, 7, id), kResultOk);
    EXPECT_EQ(id, 10007u);
    EXPECT_EQ(mapping->getMidiControllerAssignment(0, 0, kPitchBend, id), kResultOk);
    EXPECT_EQ(id, 10129u);
    EXPECT_EQ(mapping->getMidiControllerAssignment(0, 0, kCountCtrlNumber, id), kResultFalse);
}

TEST_F(VST3Adapter, ParametersAreThePlugInsThenBypassThenTheControllers)
{
    ASSERT_EQ(Component()->initialize(nullptr), kResultOk);
    // The plug-in's own parameters come first, then one for bypass, then 130 for the MIDI
    // controllers. Index and ID part ways from the bypass on, so a host index must not be used as
    // an ID there.
    ASSERT_EQ(Controller()->getParameterCount(), YVST3TestPlugin::Count + 1 + 130);
    ParameterInfo info;
    Controller()->getParameterInfo(0, info);
    EXPECT_EQ(info.id, 0u);
    EXPECT_EQ(Text(info.title), "Gain");
    Controller()->getParameterInfo(2, info);
    EXPECT_EQ(Text(info.title), "Active");
    EXPECT_EQ(info.stepCount, 1);
    Controller()->getParameterInfo(YVST3TestPlugin::Count, info);
    EXPECT_EQ(info.id, 32767u);
    EXPECT_EQ(Text(info.title), "Bypass");
    EXPECT_NE(info.flags & ParameterInfo::kIsBypass, 0);
    // IDs count from 10000 but titles count from 1: for n = 0 the ID is 10000 and the title
    // "Controller 1", for n = 129 it is 10129 and "Controller 130".
    for (int32 n = 0; n < 130; ++n) {
        Controller()->getParameterInfo(YVST3TestPlugin::Count + 1 + n, info);
        ASSERT_EQ(info.id, static_cast<ParamID>(10000 + n));
        ASSERT_EQ(Text(info.title), "Controller " + std::to_string(n + 1));
    }

    // The controller's view is what the host set, apart from the processor's.
    const double processors = Plugin().values[1];
    EXPECT_EQ(Controller()->getParamNormalized(1), processors);
    EXPECT_EQ(Controller()->setParamNormalized(1, 0.75), kResultOk);
    EXPECT_EQ(Controller()->getParamNormalized(1), 0.75);
    EXPECT_EQ(Plugin().values[1], processors);
    EXPECT_EQ(Controller()->getParamNormalized(10003), 0.0);
    EXPECT_EQ(Controller()->setParamNormalized(32767, 1.0), kResultOk);
    EXPECT_EQ(Controller()->getParamNormalized(32767), 1.0);
    EXPECT_EQ(Plugin().bypass, 0);
    // The plug-in's own change is what it shows from then on.
    Plugin().SendAutomationToHost(1, 0.125);
    EXPECT_EQ(Controller()->getParamNormalized(1), 0.125);
    // The text written here is read back by getParamValueByString below, so the two conversions
    // are checked as a pair: 0.25 becomes "0.25" and returns as 0.25.
    String128 text;
    EXPECT_EQ(Controller()->getParamStringByValue(0, 0.25, text), kResultOk);
    EXPECT_EQ(Text(text), "0.25");
    ParamValue value = 0.0;
    EXPECT_EQ(Controller()->getParamValueByString(0, text, value), kResultOk);
    EXPECT_EQ(value, 0.25);
}

TEST_F(VST3Adapter, BusArrangements)
{
    ASSERT_EQ(Component()->initialize(nullptr), kResultOk);
    BusInfo bus;
    ASSERT_EQ(Component()->getBusCount(kAudio, kInput), 1);
    Component()->getBusInfo(kAudio, kOutput, 0, bus);
    EXPECT_EQ(Text(bus.name), "Stereo Out");
    EXPECT_EQ(bus.channelCount, 2);
    EXPECT_EQ(Component()->getBusCount(kEvent, kInput), 1);
    Component()->getBusInfo(kEvent, kInput, 0, bus);
    EXPECT_EQ(Text(bus.name), "Midi In");
    EXPECT_EQ(bus.channelCount, 16);

    // An accepted proposal has three effects, each checked: the call succeeds, the plug-in learns
    // its connected channel counts, and the bus info reports the new count to the host.
    SpeakerArrangement mono = SpeakerArr::kMono;
    SpeakerArrangement mono2 = SpeakerArr::kMono;
    EXPECT_EQ(adapter->setBusArrangements(&mono, 1, &mono2, 1), kResultOk);
    EXPECT_EQ(Plugin().connectedInputChannels, 1);
    EXPECT_EQ(Plugin().connectedOutputChannels, 1);
    Component()->getBusInfo(kAudio, kInput, 0, bus);
    EXPECT_EQ(bus.channelCount, 1);

    // The current input with a new output changes the output only.
    SpeakerArrangement stereo = SpeakerArr::kStereo;
    EXPECT_EQ(adapter->setBusArrangements(&mono, 1, &stereo, 1), kResultOk);
    EXPECT_EQ(adapter->GetInputArrangement(), SpeakerArr::kMono);
    EXPECT_EQ(adapter->GetOutputArrangement(), SpeakerArr::kStereo);

    // More channels than a group holds: stereo is stored and the proposal refused, also when
    // the buses are stereo already.
    SpeakerArrangement surround = SpeakerArr::k51;
    SpeakerArrangement surround2 = SpeakerArr::k51;
    // The first round starts from mono in and stereo out, the second from stereo on both sides.
    // The refusal must come both times, so it has to depend on what was proposed and not on
    // whether the stored arrangement changed.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(adapter->setBusArrangements(&surround, 1, &surround2, 1), kResultFalse) << round;
        EXPECT_EQ(adapter->GetInputArrangement(), SpeakerArr::kStereo);
        EXPECT_EQ(adapter->GetOutputArrangement(), SpeakerArr::kStereo);
        SpeakerArrangement read = 0;
        adapter->getBusArrangement(kInput, 0, read);
        EXPECT_EQ(read, SpeakerArr::kStereo);
    }
    // After the refused proposals the stored stereo can still be proposed and is accepted, which
    // lets a host settle on what it has read back.
    EXPECT_EQ(adapter->setBusArrangements(&stereo, 1, &stereo, 1), kResultOk);
}

// Main and side chain share one arrangement: a side chain of another is refused, not
// reported as taken.
TEST(VST3AdapterSideChain, BusesShareTheInputArrangement)
{
    // The argument 2 makes a plug-in with two input buses, main and side chain. The lambda
    // captures nothing, so it converts to the plain function pointer that the creator takes.
    YAudioPluginVST3Adapter* adapter = static_cast<YAudioPluginVST3Adapter*>(static_cast<IAudioProcessor*>(
        YCreateVST3InstanceWith([]() -> YAudioPlugin* { return new YVST3TestPlugin(2); })));
    IComponent* component = adapter;
    component->initialize(nullptr);
    ASSERT_EQ(component->getBusCount(kAudio, kInput), 2);
    BusInfo bus;
    component->getBusInfo(kAudio, kInput, 1, bus);
    EXPECT_EQ(Text(bus.name), "Sidechain");
    EXPECT_EQ(bus.busType, kAux);
    // No flag is set, so the side chain is not marked as active by default and a host has to
    // switch it on.
    EXPECT_EQ(bus.flags, 0u);

    // Stereo with a mono side chain cannot be held by the one shared arrangement. The call is
    // refused and bus 1 still reads as stereo; once both inputs are stereo the same call succeeds.
    SpeakerArrangement inputs[2] = {SpeakerArr::kStereo, SpeakerArr::kMono};
    SpeakerArrangement output = SpeakerArr::kStereo;
    EXPECT_EQ(adapter->setBusArrangements(inputs, 2, &output, 1), kResultFalse);
    SpeakerArrangement read = 0;
    adapter->getBusArrangement(kInput, 1, read);
    EXPECT_EQ(read, SpeakerArr::kStereo);
    inputs[1] = SpeakerArr::kStereo;
    EXPECT_EQ(adapter->setBusArrangements(inputs, 2, &output, 1), kResultOk);
    adapter->release();
}

TEST_F(VST3Adapter, ParameterChangesTakeTheLastPointOfEachQueue)
{
    ASSERT_EQ(Component()->initialize(nullptr), kResultOk);
    // Queue 1 holds three points, of which 0.3 alone arrives. ID 10007 reaches the plug-in as
    // controller 7 with its value unchanged. Pitch bend is spread from 0..1 to -1..1, so 0.75
    // becomes 2 * 0.75 - 1 = 0.5.
    Changes changes;
    changes.Add(1, {0.1, 0.2, 0.3});
    changes.Add(10007, {0.4});
    changes.Add(10129, {0.75});
    changes.Add(32767, {0.9, 0.51});
    EXPECT_EQ(Process(&changes), kResultOk);
    EXPECT_EQ(Plugin().changeCalls, (std::vector<std::pair<int32_t, double>>{{1, 0.3}}));
    ASSERT_EQ(Plugin().controllers.size(), 1u);
    EXPECT_EQ(Plugin().controllers[0].first, 7);
    EXPECT_EQ(Plugin().controllers[0].second, 0.4);
    EXPECT_EQ(Plugin().pitchBends, std::vector<double>{0.5});
    // The bypass goes by its last point too: 0.51 switches it on, although 0.9 came before it.
    // Exactly 0.5, in the next block, counts as off, so the switch lies just above one half.
    EXPECT_EQ(Plugin().bypass, 1);

    Changes off;
    off.Add(32767, {0.5});
    Process(&off);
    EXPECT_EQ(Plugin().bypass, 0);

    // A host's parameter flush: a block without samples still carries the changes.
    Changes flush;
    flush.Add(0, {0.125});
    EXPECT_EQ(Process(&flush, nullptr, nullptr, nullptr, 0), kResultOk);
    EXPECT_EQ(Plugin().values[0], 0.125);
}

// Changes that meet a busy processing lock wait as each parameter's latest value and come
// in, in the order they first came, at the start of the next block that gets the lock.
TEST_F(VST3Adapter, AChangeWhileAnotherThreadHoldsTheProcessingLockComesInWithTheNextBlock)
{
    ASSERT_EQ(Component()->initialize(nullptr), kResultOk);
    Process(); // grows the work buffers
    std::atomic<bool> held{false};
    std::atomic<bool> done{false};
    // The lock is held by a second thread so that the blocks on this thread find it taken. The
    // held flag makes this thread wait until that is really so, and done keeps the lock taken
    // until both blocks have run.
    std::thread holder([&] {
        Plugin().GetProcessingLock().Lock(-1);
        held = true;
        while (!done)
            std::this_thread::yield();
        Plugin().GetProcessingLock().Unlock();
    });
    while (!held)
        std::this_thread::yield();
    // Parameter 0 appears in both blocks, so its waiting value has to be replaced and not queued
    // twice. Bypass and controller 7 come in with the second block and have to wait in the same
    // way.
    Changes first;
    first.Add(0, {0.9});
    first.Add(1, {0.2});
    Changes second;
    second.Add(0, {0.95});
    second.Add(32767, {0.9});
    second.Add(10007, {0.4});
    // Starts at a value that cannot pass the check below, so the test fails if the count is never
    // taken.
    int64_t allocations = -1;
    {
        // Storing a waiting change must not allocate, since this path runs on the audio thread.
        // The inner block ends the count before the thread is joined and the expectations run.
        YAllocationCounter::ThreadScope scope;
        Process(&first);
        Process(&second);
        allocations = scope.Count();
    }
    done = true;
    holder.join();
    EXPECT_EQ(allocations, 0);
    EXPECT_TRUE(Plugin().changeCalls.empty());
    EXPECT_EQ(Plugin().bypass, 0);

    Changes third;
    third.Add(1, {0.6});
    Process(&third);
    // Parameter 0 first waited at 0.9 and was overwritten by 0.95 but kept its first place, ahead
    // of parameter 1 at 0.2. The waiting values come in before the block's own change, so 0.6 is
    // the last and wins for parameter 1.
    EXPECT_EQ(Plugin().changeCalls, (std::vector<std::pair<int32_t, double>>{{0, 0.95}, {1, 0.2}, {1, 0.6}}));
    EXPECT_EQ(Plugin().bypass, 1);
    ASSERT_EQ(Plugin().controllers.size(), 1u);
    EXPECT_EQ(Plugin().controllers[0].first, 7);
    // Nothing waits any more.
    Process();
    // Still the three calls from before: waiting values are delivered once and then forgotten.
    EXPECT_EQ(Plugin().changeCalls.size(), 3u);
}

// A host's normalised values are held to 0..1; one that is not a number changes nothing.
TEST_F(VST3Adapter, ValuesFromTheHostAreHeldToTheRange)
{
    ASSERT_EQ(Component()->initialize(nullptr), kResultOk);
    const double nan = std::nan("");
    const double inf = INFINITY;
    struct Case
    {
        double given;
        double kept;
    };
    // The start value 0.5 is what a rejected value must leave behind. It is set again after each
    // case, because 2.0 and -1.0 do change the parameter, to 1.0 and 0.0.
    Plugin().values[0] = 0.5;
    for (const Case& c : {Case{nan, 0.5}, Case{inf, 0.5}, Case{-inf, 0.5}, Case{2.0, 1.0}, Case{-1.0, 0.0}}) {
        SCOPED_TRACE(c.given);
        Changes changes;
        changes.Add(0, {c.given});
        Process(&changes);
        EXPECT_EQ(Plugin().values[0], c.kept);
        Plugin().values[0] = 0.5;

        // The controller's view is checked apart from the processor's and also starts each case at
        // 0.5. Its answer tells the two kinds of bad input apart: a finite value out of range is
        // held and accepted, NaN and the infinities are refused.
        ASSERT_EQ(Controller()->setParamNormalized(0, 0.5), kResultOk);
        EXPECT_EQ(Controller()->setParamNormalized(0, c.given) == kResultOk, std::isfinite(c.given));
        EXPECT_EQ(Controller()->getParamNormalized(0), c.kept);
    }

    // A text is read as the parameter reads it and held to the range; one it cannot read is refused.
    struct Typed
    {
        std::u16string text;
        tresult result;
        double value;
    };
    // "2.5" and "-3" are readable numbers and are held to 1.0 and 0.0. "nan" is not a number in
    // the range, and "1e999" is too large for a finite double, so both are refused like plain
    // words and the empty text.
    for (const Typed& t : {Typed{u"0.25", kResultOk, 0.25}, Typed{u"2.5", kResultOk, 1.0}, Typed{u"-3", kResultOk, 0.0},
                           Typed{u"abc", kResultFalse, 0.7}, Typed{u"", kResultFalse, 0.7},
                           Typed{u"nan", kResultFalse, 0.7}, Typed{u"1e999", kResultFalse, 0.7}}) {
        // The text is copied unit by unit because TChar need not be the same type as char16_t, and
        // a zero is added since the adapter gets no length.
        std::vector<TChar> text(t.text.begin(), t.text.end());
        text.push_back(0);
        // A marker that none of the readable texts produces. When a text is refused the caller's
        // variable must still hold it.
        ParamValue value = 0.7;
        EXPECT_EQ(Controller()->getParamValueByString(0, text.data(), value), t.result) << Text(text.data());
        EXPECT_EQ(value, t.value) << Text(text.data());
    }
}

TEST_F(VST3Adapter, NoteEventsOutsideTheMIDIRangesAreDropped)
{
    ASSERT_EQ(Component()->initialize(nullptr), kResultOk);
    // MIDI has channels 0 to 15 and notes 0 to 127. The first four events each break one of these
    // bounds by channel 16, channel -1, note 128 or note -3; the last two sit exactly on the upper
    // bounds and must get through.
    Events events;
    events.AddNote(true, 16, 60, 0.5f);
    events.AddNote(true, -1, 60, 0.5f);
    events.AddNote(true, 0, 128, 0.5f);
    events.AddNote(false, 0, -3, 0.5f);
    events.AddNote(true, 15, 127, 0.5f);
    events.AddNote(false, 15, 127, 0.25f);
    EXPECT_EQ(Process(nullptr, &events), kResultOk);
    ASSERT_EQ(Plugin().notes.size(), 2u);
    EXPECT_EQ(Plugin().notes[0].channel, 15);
    EXPECT_EQ(Plugin().notes[0].note, 127);
    EXPECT_EQ(Plugin().notes[0].noteOn, 1);
    // 0.5 and 0.25 are exact in binary, so comparing the float that went in with the double that
    // arrives needs no tolerance.
    EXPECT_EQ(Plugin().notes[0].velocity, 0.5);
    EXPECT_EQ(Plugin().notes[1].noteOn, 0);
    EXPECT_EQ(Plugin().notes[1].velocity, 0.25);
}

TEST_F(VST3Adapter, MIDIOutputGoesToTheBlocksEventList)
{
    ASSERT_EQ(Component()->initialize(nullptr), kResultOk);
    // The high four bits of the first byte are the kind of message and the low four the channel:
    // 0x91 is a note-on for channel 1 and 0x82 a note-off for channel 2. The control change, 0xB0,
    // yields no event, which is why two of three come out.
    const uint8_t noteOn[4] = {0x91, 60, 100, 0};
    const uint8_t noteOff[4] = {0x82, 61, 0, 0};
    const uint8_t controller[4] = {0xB0, 7, 100, 0};
    // Messages handed over outside a block wait in the adapter for the next block with an output
    // list. The first argument becomes the event's sample offset, and the order of the calls is
    // kept.
    adapter->GenerateMIDIEvent(5, noteOn);
    adapter->GenerateMIDIEvent(6, controller);
    adapter->GenerateMIDIEvent(7, noteOff);
    Events out;
    Process(nullptr, nullptr, nullptr, &out);
    ASSERT_EQ(out.events.size(), 2u);
    const Event& on = out.events[0];
    EXPECT_EQ(on.type, Event::kNoteOnEvent);
    EXPECT_EQ(on.sampleOffset, 5);
    EXPECT_EQ(on.noteOn.channel, 1);
    EXPECT_EQ(on.noteOn.pitch, 60);
    // A MIDI velocity of 0 to 127 becomes 0 to 1 for the host, so 100 turns into 100 / 127, about
    // 0.787.
    EXPECT_FLOAT_EQ(on.noteOn.velocity, 100.0f / 127.0f);
    EXPECT_EQ(on.noteOn.noteId, -1);
    EXPECT_EQ(out.events[1].type, Event::kNoteOffEvent);
    EXPECT_EQ(out.events[1].noteOff.channel, 2);
    // A second block gets an empty list, as the first one took the waiting events with it.
    Events again;
    Process(nullptr, nullptr, nullptr, &again);
    EXPECT_TRUE(again.events.empty());
}

TEST_F(VST3Adapter, TailLatencyAndSampleRate)
{
    ASSERT_EQ(Component()->initialize(nullptr), kResultOk);
    // A negative tail from the plug-in means that it never ends, and has to be turned into the
    // host's own constant; cast straight to unsigned, it would be just some large number.
    Plugin().tail = -1;
    EXPECT_EQ(adapter->getTailSamples(), kInfiniteTail);
    Plugin().tail = 300;
    EXPECT_EQ(adapter->getTailSamples(), 300u);
    // The host's rate has a fraction, and the plug-in gets the whole number 48000.
    ProcessSetup setup{kRealtime, kSample32, 512, 48000.4};
    EXPECT_EQ(adapter->setupProcessing(setup), kResultOk);
    EXPECT_EQ(Plugin().baseSampleRate, 48000.0);
}

// Audio-thread automation reaches the host through the output changes of the block; the GUI
// thread's goes through beginEdit, performEdit and endEdit.
TEST_F(VST3Adapter, AutomationOfTheAudioThreadGoesOutWithTheBlock)
{
    ASSERT_EQ(Component()->initialize(nullptr), kResultOk);
    Handler handler;
    Controller()->setComponentHandler(&handler);
    // This thread plays the GUI thread, so the change goes straight to the handler as one complete
    // gesture: begin, perform and end, under the parameter's ID. Bypass does the same under 32767,
    // with 1.0 for on.
    adapter->SendAutomation(1, 0.625);
    adapter->SendBypassAutomation(true);
    EXPECT_EQ(handler.calls, (std::vector<std::string>{"begin 1", "perform 1 0.625000", "end 1", "begin 32767",
                                                       "perform 32767 1.000000", "end 32767"}));
    handler.calls.clear();

    Changes out;
    // Another thread, which also runs the block, plays the audio thread. Its changes must not call
    // the handler but wait for the block's output list. The index Count is one past the last
    // parameter and is dropped, so two queues come out and not three.
    std::thread audio([&] {
        adapter->SendAutomation(2, 0.375);
        adapter->SendAutomation(YVST3TestPlugin::Count, 0.5); // not a parameter
        adapter->SendBypassAutomation(false);
        Process(nullptr, nullptr, &out);
    });
    audio.join();
    EXPECT_TRUE(handler.calls.empty());
    EXPECT_EQ(out.queues.size(), 2u);
    EXPECT_EQ(out.Last(2), 0.375);
    EXPECT_EQ(out.Last(32767), 0.0);
    // The next block's list stays empty, because a change is sent once.
    Changes next;
    Process(nullptr, nullptr, &next);
    EXPECT_TRUE(next.queues.empty());
    // The handler is a local object, while the adapter lives on until TearDown. It has to be
    // detached before the test ends, and the count of 1 shows that the adapter gave its reference
    // back.
    Controller()->setComponentHandler(nullptr);
    EXPECT_EQ(handler.references, 1);
}

// While the adapter sends a change, only the host's echo of that same change is ignored.
TEST_F(VST3Adapter, OnlyTheEchoOfTheOwnChangeIsIgnored)
{
    ASSERT_EQ(Component()->initialize(nullptr), kResultOk);
    Handler handler;
    // The host answers from inside performEdit by running a block, so this runs while
    // SendAutomation(0, 0.8) is still under way. Parameter 0 at 0.8 is the echo; parameter 1 at
    // 0.6 is a change of the host's own and must reach the plug-in.
    handler.onPerform = [&](ParamID, ParamValue) {
        Changes echo;
        echo.Add(0, {0.8});
        echo.Add(1, {0.6});
        Process(&echo);
    };
    Controller()->setComponentHandler(&handler);
    Plugin().values[0] = 0.1;
    adapter->SendAutomation(0, 0.8);
    EXPECT_EQ(Plugin().changeCalls, (std::vector<std::pair<int32_t, double>>{{1, 0.6}}));
    EXPECT_EQ(Plugin().values[0], 0.1); // the plug-in's own value stays its own business
    Controller()->setComponentHandler(nullptr);
}

TEST_F(VST3Adapter, ReportedLatencyRestartsTheComponentExceptWhileActivating)
{
    ASSERT_EQ(Component()->initialize(nullptr), kResultOk);
    Handler handler;
    Controller()->setComponentHandler(&handler);
    adapter->ReportLatency();
    EXPECT_EQ(handler.calls, std::vector<std::string>{"restart 8"});
    // Activation succeeds without a second restart request, so the one recorded call from
    // ReportLatency is still the only one.
    EXPECT_EQ(Component()->setActive(true), kResultOk);
    EXPECT_EQ(handler.calls.size(), 1u);
    Controller()->setComponentHandler(nullptr);
}

TEST_F(VST3Adapter, StateRoundTripsAndLoadsPlainXML)
{
    ASSERT_EQ(Component()->initialize(nullptr), kResultOk);
    // State in plain XML is accepted as well as the compressed form that getState writes, so both
    // ways of reading have to stay.
    Stream plain(R"(<?xml version="1.0" encoding="utf-8"?><settings Gain="0.125" Speed="0.875" Active="0"/>)");
    EXPECT_EQ(Component()->setState(&plain), kResultOk);
    EXPECT_EQ(Plugin().values[0], 0.125);
    EXPECT_EQ(Plugin().values[1], 0.875);
    EXPECT_EQ(Plugin().values[2], 0.0);

    Stream saved;
    // With at most 7 bytes taken per call, getState has to go on from where the last write stopped
    // until everything is out. A single write would store a cut state, and the reload below would
    // fail.
    saved.maxWrite = 7; // a host stream that takes a few bytes per write
    ASSERT_EQ(Component()->getState(&saved), kResultOk);
    EXPECT_GT(saved.writeCalls, 1);
    ASSERT_GT(saved.bytes.size(), 2u);
    EXPECT_EQ(saved.bytes[0], 0x78); // zlib
    // A second instance proves that the values come from the stream and not from what the first
    // one still holds. Loading and saving go through the controller here and through the component
    // above, so both interfaces must use the same state format.
    YAudioPluginVST3Adapter* other = Make();
    static_cast<IComponent*>(other)->initialize(nullptr);
    EXPECT_EQ(static_cast<IEditController*>(other)->setState(&saved), kResultOk);
    EXPECT_EQ(PluginOf(other).values[1], 0.875);
    Stream again;
    ASSERT_EQ(static_cast<IEditController*>(other)->getState(&again), kResultOk);
    EXPECT_EQ(again.bytes, saved.bytes);
    other->release();
}

TEST_F(VST3Adapter, StateThatCannotBeReadOrWrittenIsReported)
{
    ASSERT_EQ(Component()->initialize(nullptr), kResultOk);
    Plugin().values[0] = 0.3;
    Plugin().values[1] = 0.4;
    // The last text is well-formed and carries a value for both parameters, yet its loading fails.
    // The plug-in must then still hold 0.3 and 0.4: a failed load may not leave some of the new
    // values behind.
    for (const char* text : {"", "not a state", "<settings Gain=\"0.9\" Speed=\"0.9\" Fail=\"1\"/>"}) {
        Stream bad(text);
        EXPECT_EQ(Component()->setState(&bad), kResultFalse) << text;
        EXPECT_EQ(Plugin().values[0], 0.3) << text;
        EXPECT_EQ(Plugin().values[1], 0.4) << text;
    }

    // The stream takes two writes of at most 10 bytes each, so the state cannot go out whole.
    // getState has to report that, or the host would keep a cut state as a good one.
    Stream failing;
    failing.maxWrite = 10;
    failing.writesLeft = 2;
    EXPECT_EQ(Component()->getState(&failing), kResultFalse);
}

TEST_F(VST3Adapter, ABlockAllocatesNothing)
{
    ASSERT_EQ(Component()->initialize(nullptr), kResultOk);
    ProcessSetup setup{kRealtime, kSample32, 32, 44100.0};
    adapter->setupProcessing(setup);
    Component()->setActive(true);
    Changes in;
    in.Add(0, {0.2});
    in.Add(10007, {0.3});
    Events events;
    events.AddNote(true, 0, 60, 0.5f);
    Changes out;
    // The host's side would allocate too, so its room is made beforehand: an empty queue for
    // parameter 1, space for the points and events, and space in the plug-in's own records. What
    // is counted later is then the adapter's and the pipeline's doing.
    out.Add(1, {});
    out.queues[0]->points.reserve(8);
    Events outEvents;
    outEvents.events.reserve(2048);
    Plugin().notes.reserve(8);
    Plugin().controllers.reserve(8);
    Plugin().changeCalls.reserve(8);
    const uint8_t noteOn[4] = {0x90, 60, 100, 0};
    Process(&in, &events, &out, &outEvents); // first block sizes the pipeline
    int64_t allocations = 0;
    // The count starts inside the new thread, so creating the thread is not part of it. Running on
    // another thread also sends parameter 1 through the block's output list, as there is no
    // handler call for the audio thread.
    std::thread audio([&] {
        YAllocationCounter::Scope scope;
        // A burst beyond the output queue's room is cut, not grown.
        for (int i = 0; i < 2000; ++i)
            adapter->GenerateMIDIEvent(0, noteOn);
        adapter->SendAutomation(1, 0.7);
        Process(&in, &events, &out, &outEvents);
        allocations = scope.Count();
    });
    audio.join();
    EXPECT_EQ(allocations, 0);
    // Of the 2000 notes the first 512 found room and the other 1488 were dropped. The output list
    // was reserved for 2048, so the limit is the adapter's and not the list's.
    EXPECT_EQ(outEvents.events.size(), 512u);
    EXPECT_EQ(out.Last(1), 0.7);
}

namespace {

// A host frame that takes note of a resize request and accepts it, without resizing the view in
// return as a real host would.
class Frame final : public HostObject<IPlugFrame>
{
public:
    tresult PLUGIN_API resizeView(IPlugView* view, ViewRect* newSize) override
    {
        resized = view;
        size = *newSize;
        return kResultOk;
    }
    IPlugView* resized = nullptr;
    ViewRect size;
};

class EditorPlugin : public YVST3TestPlugin
{
public:
    bool CreateEditor() override
    {
        // The editor is a member of the plug-in and not a heap object, so the plug-in owns its
        // storage and nothing may delete it.
        editor = &fake;
        editorCreated = 1;
        return true;
    }
    // Clears the pointer while the member it points to still exists. The base destructors run
    // after this one, and they must not find an editor that is already gone or try to free it.
    ~EditorPlugin() override { editor = nullptr; }

    class Fake : public YAudioPlugin::YEditor
    {
    public:
        YEditorSize GetSize() const override { return size; }
        bool IsMaximized() const override { return false; }
        YEditorSize GetNormalSize() const override { return {}; }
        void SetClientSize(YEditorSize newSize) override { size = newSize; }
        // As the style scaled it.
        YEditorSize GetMinimalSize() const override { return {500, 100}; }
        // The height of 3 is chosen to fall under the limit that getSize is tested for below,
        // while the width is an ordinary one.
        YEditorSize size{640, 3};
    } fake;
};

YAudioPlugin* CreateEditorPlugin()
{
    return new EditorPlugin();
}

} // namespace

TEST(VST3EditorView, SizesFollowThePlugInsEditor)
{
    auto* adapter = static_cast<YAudioPluginVST3Adapter*>(
        static_cast<IAudioProcessor*>(YCreateVST3InstanceWith(CreateEditorPlugin)));
    ASSERT_NE(adapter, nullptr);
    IEditController* controller = adapter;
    controller->initialize(nullptr);
    auto& plugin = *static_cast<EditorPlugin*>(adapter->GetPlugin());
    plugin.minimalEditorSize = {500, 100};
    // The view name is compared exactly: "Editor" with a capital and a null name both give no
    // view, and just "editor" does.
    EXPECT_EQ(controller->createView("Editor"), nullptr);
    EXPECT_EQ(controller->createView(nullptr), nullptr);
    IPlugView* view = controller->createView("editor");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(adapter->GetView(), view);
    // An X window of the host's, or a window of the layer's own; nothing else.
    const std::pair<const char*, tresult> platformTypes[] = {{"HWND", kResultTrue},
                                                             {"X11EmbedWindowID", kResultTrue},
                                                             {"NSView", kResultFalse},
                                                             {"UIView", kResultFalse},
                                                             {"HIView", kResultFalse},
                                                             {"hwnd", kResultFalse},
                                                             {"X11EmbedWindow", kResultFalse},
                                                             {"", kResultFalse},
                                                             {nullptr, kResultFalse}};
    for (const auto& [type, answer] : platformTypes)
        EXPECT_EQ(view->isPlatformTypeSupported(type), answer) << (type ? type : "(null)");
    EXPECT_EQ(view->canResize(), kResultTrue);

    ViewRect rect;
    ASSERT_EQ(view->getSize(&rect), kResultOk); // creates the editor
    EXPECT_EQ(rect.right, 640);
    EXPECT_EQ(rect.bottom, 0); // 4 or less reads as 0
    // The rectangle is 20 by 20, below the minimum of 500 by 100. It grows from its top left
    // corner, which stays in place: right becomes 10 + 500 = 510 and bottom 20 + 100 = 120.
    ViewRect small(10, 20, 30, 40);
    EXPECT_EQ(view->checkSizeConstraint(&small), kResultOk);
    EXPECT_EQ(small.right, 510);
    EXPECT_EQ(small.bottom, 120);
    ViewRect bigger(0, 0, 800, 600);
    // The answer is kResultFalse although the editor did take the new width, so the result of
    // onSize alone does not show whether the size was applied.
    EXPECT_EQ(view->onSize(&bigger), kResultFalse);
    EXPECT_EQ(plugin.fake.size.width, 800);

    // The plug-in's own resize goes to the host's frame with the remembered view.
    EXPECT_FALSE(adapter->ChangeEditorSize({700, 500}));
    // Without a frame there is nobody to ask, and ChangeEditorSize has just answered false. With
    // one set, the same call succeeds and passes on the view and the wanted size.
    Frame frame;
    view->setFrame(&frame);
    EXPECT_TRUE(adapter->ChangeEditorSize({700, 500}));
    EXPECT_EQ(frame.resized, view);
    EXPECT_EQ(frame.size.right, 700);
    EXPECT_EQ(frame.size.bottom, 500);
    view->setFrame(nullptr);

    // The view outlives a controller released first.
    adapter->release();
    // The adapter has been released by now, so the view has to answer without its plug-in. The
    // view's own reference is dropped last, and neither plugin nor adapter may be used from here
    // on.
    EXPECT_EQ(view->removed(), kResultFalse);
    view->release();
}

// The bundle's exports, loaded as a host loads them.
TEST(VST3Exports, TheBundleHandsOutOneFactoryAndKeepsEntryCounts)
{
    const std::string path = std::string(YOMBREL_VST3_TEST_BUNDLE) + "/Contents/x86_64-linux/YOmbrelTestDouble.so";
    // RTLD_NOW resolves all functions at once, so a missing symbol fails here with a message and
    // not in the middle of the test. RTLD_LOCAL keeps the module's symbols from serving libraries
    // loaded later.
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    using Factory = IPluginFactory* (*)();
    using Entry = bool (*)(void*);
    using Exit = bool (*)();
    auto getFactory = reinterpret_cast<Factory>(::dlsym(library, "GetPluginFactory"));
    auto moduleEntry = reinterpret_cast<Entry>(::dlsym(library, "ModuleEntry"));
    auto moduleExit = reinterpret_cast<Exit>(::dlsym(library, "ModuleExit"));
    ASSERT_TRUE(getFactory && moduleEntry && moduleExit);

    // Entries are counted: two here allow exactly two successful exits at the end, and a third
    // answers false.
    EXPECT_TRUE(moduleEntry(library));
    EXPECT_TRUE(moduleEntry(library));
    IPluginFactory* first = getFactory();
    IPluginFactory* second = getFactory();
    ASSERT_EQ(first, second);
    EXPECT_EQ(first->addRef(), 3u);
    first->release();
    PClassInfo info;
    ASSERT_EQ(first->getClassInfo(0, &info), kResultOk);
    // The ID read from the loaded module must equal the one linked into this test program, since
    // hosts find the class by it.
    EXPECT_EQ(std::memcmp(info.cid, YVST3ClassID, 16), 0);
    IAudioProcessor* processor = nullptr;
    ASSERT_EQ(first->createInstance(info.cid, IAudioProcessor::iid, reinterpret_cast<void**>(&processor)), kResultOk);
    IComponent* component = nullptr;
    // The instance now has two references, one for the processor and one for the component. Both
    // are released before the factory's, and everything is gone before dlclose unmaps the code
    // that the objects need for their release.
    ASSERT_EQ(processor->queryInterface(IComponent::iid, reinterpret_cast<void**>(&component)), kResultOk);
    EXPECT_EQ(component->initialize(nullptr), kResultOk);
    EXPECT_EQ(component->terminate(), kResultOk);
    component->release();
    processor->release();
    first->release();
    second->release();
    EXPECT_TRUE(moduleExit());
    EXPECT_TRUE(moduleExit());
    EXPECT_FALSE(moduleExit()); // no entry left to match
    ::dlclose(library);
}

// The product itself behind the adapter: its state goes out and comes back byte for byte.
TEST(VST3Product, StateReloadsUnchangedIntoANewInstance)
{
    auto make = [] {
        auto* made = static_cast<YAudioPluginVST3Adapter*>(
            static_cast<IAudioProcessor*>(YCreateVST3InstanceWith(YCreatePluginInstance)));
        // A failed creation gives null, which the casts keep as null; it is returned for the
        // caller to check.
        if (made)
            static_cast<IComponent*>(made)->initialize(nullptr);
        return made;
    };
    YAudioPluginVST3Adapter* first = make();
    ASSERT_NE(first, nullptr);
    IEditController* controller = first;
    // 131 is the bypass plus the 130 MIDI controllers, so more than that means the product has at
    // least one parameter of its own, which the change to parameter 0 below relies on.
    ASSERT_GT(controller->getParameterCount(), 131);
    EXPECT_EQ(first->GetPlugin()->GetParameterCount() + 131, controller->getParameterCount());
    // A changed parameter, so that the state is not the default one.
    Changes changes;
    changes.Add(0, {0.25});
    ProcessData data;
    // With no samples the block is a parameter flush, so no audio buffers have to be set up.
    data.numSamples = 0;
    data.inputParameterChanges = &changes;
    first->process(data);
    EXPECT_NEAR(first->GetPlugin()->GetParameter(0), 0.25, 1e-9);

    Stream saved;
    ASSERT_EQ(static_cast<IComponent*>(first)->getState(&saved), kResultOk);
    YAudioPluginVST3Adapter* second = make();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(static_cast<IComponent*>(second)->setState(&saved), kResultOk);
    // The controller's view takes what the state brought.
    EXPECT_EQ(static_cast<IEditController*>(second)->getParamNormalized(0), first->GetPlugin()->GetParameter(0));
    Stream again;
    ASSERT_EQ(static_cast<IComponent*>(second)->getState(&again), kResultOk);
    // Comparing the bytes covers the whole state, not just parameter 0: a setting lost or altered
    // by the reload would show up as a difference, provided that saving wrote it.
    EXPECT_EQ(again.bytes, saved.bytes);
    second->release();
    first->release();
}

// A note controller moves a parameter of the product while the audio thread runs a block: the
// controller's view reads the new value and the block's output changes carry it to the host.
TEST(VST3Product, AParameterMovedByANoteControllerReachesTheHost)
{
    auto* adapter = static_cast<YAudioPluginVST3Adapter*>(
        static_cast<IAudioProcessor*>(YCreateVST3InstanceWith(YCreatePluginInstance)));
    ASSERT_NE(adapter, nullptr);
    ASSERT_EQ(static_cast<IComponent*>(adapter)->initialize(nullptr), kResultOk);
    // The cast is checked because the plug-in comes from the product's own creator, and
    // midiControllers can be reached only through this type.
    auto* effect = dynamic_cast<YAudioEffectPluginToAudioPluginAdapter*>(adapter->GetPlugin());
    ASSERT_NE(effect, nullptr);
    constexpr int32_t target = 0;
    YMIDIControllers& controllers = effect->midiControllers;
    // The enabled flag is written as a relaxed store of its own, while the other two settings are
    // changed together inside Edit.
    YStoreRelaxed(controllers.noteControllers[0].enabled.switchValue.value, uint8_t{1});
    controllers.Edit([&] {
        controllers.noteControllersEnabled = 1;
        controllers.noteControllers[0].targetIndex = target;
    });
    IEditController* controller = adapter;
    // Read before the block runs, as the value that the note has to move the parameter away from.
    const double before = controller->getParamNormalized(target);

    float buffers[4][32] = {};
    float* inputs[2] = {buffers[0], buffers[1]};
    float* outputs[2] = {buffers[2], buffers[3]};
    Events notes;
    notes.AddNote(true, 0, 60, 0.8f);
    Changes out;
    // The block runs on a thread of its own so that the adapter treats it as the audio thread and
    // reports the moved parameter through the output changes.
    std::thread audio([&] {
        AudioBusBuffers input;
        input.numChannels = 2;
        input.channelBuffers32 = inputs;
        AudioBusBuffers output;
        output.numChannels = 2;
        output.channelBuffers32 = outputs;
        ProcessData data;
        data.numSamples = 32;
        data.numInputs = 1;
        data.numOutputs = 1;
        data.inputs = &input;
        data.outputs = &output;
        data.inputEvents = &notes;
        data.outputParameterChanges = &out;
        adapter->process(data);
    });
    audio.join();
    const double moved = adapter->GetPlugin()->GetParameter(target);
    // Makes sure that the note really moved the parameter, by more than 0.001. Without this the
    // comparison of the controller's view could pass with nothing changed at all.
    ASSERT_GT(std::fabs(moved - before), 1e-3);
    EXPECT_EQ(controller->getParamNormalized(target), moved);
    // Exactly one queue is expected: the moved parameter is reported and no other one goes along
    // with it.
    ASSERT_EQ(out.queues.size(), 1u);
    EXPECT_EQ(out.Last(target), moved);
    adapter->release();
}
