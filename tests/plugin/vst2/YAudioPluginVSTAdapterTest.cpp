#include "plugin/vst2/YAudioPluginVSTAdapter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "../YAudioPluginTestSupport.h"
#include "core/YStoreContext.h"
#include "core/YXmlItem.h"
#include "support/YAllocationCounter.h"
#include "support/YThreadsAtOnce.h"
#include "system/YLibrary.h"
#include "system/YModule.h"

namespace {

// A plug-in with three parameters and one stored value; a state with the attribute "Broken"
// fails half way through loading.
class Vst2Plugin : public TestPlugin
{
public:
    explicit Vst2Plugin(int32_t inputGroups = 1, bool surround = false) : TestPlugin(inputGroups, surround)
    {
        pluginName = YString("YOmbrel");
    }

    int32_t GetParameterCount() override { return 3; }
    void SetParameter(int32_t index, double value, bool) override
    {
        const int calls = setCalls++;
        if (calls < 8)
            setOrder[calls] = index;
        values[index] = value;
    }
    double GetParameter(int32_t index) override { return values[index]; }
    YString GetParameterID(int32_t index) override
    {
        return index == 0 ? YString("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123") : YString("Short");
    }
    YString GetParameterValueName(int32_t) override { return YString("-12.345 dB"); }
    YString GetParameterUnitsName(int32_t) override { return YString("dB"); }
    void Store(YStoreContext& context) override
    {
        YXmlItem& item = *context.GetItem();
        if (context.IsStoring()) {
            item.SetAttribute(YString("Gain"), gain);
            return;
        }
        gain = item.GetAttribute(YString("Gain"), YString("0")).ToDouble();
        if (item.HasAttribute(YString("Broken")))
            throw YException(YString("Vst2Plugin::Store"), YString("Broken state."));
    }
    bool ProcessMIDIEvent(int32_t sampleOffset, const uint8_t bytes[4]) override
    {
        midiIn.push_back(sampleOffset * 1000 + bytes[1]);
        return true;
    }
    void Process(float** inputs, float** outputs, int32_t count) override
    {
        ++blocks;
        for (int32_t c = 0; c < processedOutputChannels; ++c)
            for (int32_t i = 0; i < count; ++i)
                outputs[c][i] = 0.5f * inputs[c][i];
    }

    std::atomic<int> setCalls{0};
    int setOrder[8] = {};
    double values[3] = {};
    double gain = 0.0;
    std::vector<int> midiIn;
    int blocks = 0;
};

// The host side: one at a time, reached by the plain callback.
struct Host
{
    VstIntPtr version = 2400;
    VstTimeInfo time{};
    bool answerTime = true;
    std::vector<VstInt32> opcodes;
    // Echoes each automation back into the effect, as hosts do.
    bool echo = true;
    std::promise<void>* automateEntered = nullptr;
    std::shared_future<void> automateRelease;
    std::vector<VstMidiEvent> midiOut;
    AudioEffect* effect = nullptr;

    static inline Host* current = nullptr;

    static VstIntPtr VSTCALLBACK Callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                          float opt)
    {
        (void)value;
        Host& host = *current;
        host.opcodes.push_back(opcode);
        switch (opcode) {
        case audioMasterVersion:
            return host.version;
        case audioMasterGetTime:
            return host.answerTime ? reinterpret_cast<VstIntPtr>(&host.time) : 0;
        case audioMasterAutomate:
            if (host.automateEntered != nullptr) {
                host.automateEntered->set_value();
                host.automateRelease.wait();
            }
            if (host.echo && effect != nullptr)
                effect->setParameter(effect, index, opt);
            return 1;
        case audioMasterProcessEvents: {
            const VstEvents* events = static_cast<const VstEvents*>(ptr);
            for (VstInt32 i = 0; i < events->numEvents; ++i)
                host.midiOut.push_back(*reinterpret_cast<const VstMidiEvent*>(events->events[i]));
            return 1;
        }
        default:
            return 0;
        }
    }
};

class YAudioPluginVSTAdapterTest : public testing::Test
{
protected:
    void SetUp() override { Host::current = &host_; }
    void TearDown() override
    {
        adapter_.reset();
        Host::current = nullptr;
    }

    YAudioPluginVSTAdapter& Make(Vst2Plugin* plugin)
    {
        plugin_ = plugin;
        adapter_ = std::make_unique<YAudioPluginVSTAdapter>(&Host::Callback, plugin);
        return *adapter_;
    }
    VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr)
    {
        AEffect* effect = adapter_->getAeffect();
        return effect->dispatcher(effect, opcode, index, value, ptr, 0.0f);
    }
    VstIntPtr CanDo(const char* query)
    {
        std::string text(query);
        return Dispatch(effCanDo, 0, 0, text.data());
    }

    Host host_;
    Vst2Plugin* plugin_ = nullptr;
    std::unique_ptr<YAudioPluginVSTAdapter> adapter_;
};

std::vector<uint8_t> ChunkOf(YAudioPluginVSTAdapter& adapter)
{
    void* data = nullptr;
    AEffect* effect = adapter.getAeffect();
    const VstIntPtr size = effect->dispatcher(effect, effGetChunk, 0, 0, &data, 0.0f);
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    return size > 0 && bytes != nullptr ? std::vector<uint8_t>(bytes, bytes + size) : std::vector<uint8_t>();
}

} // namespace

TEST_F(YAudioPluginVSTAdapterTest, IdentityAndCapabilities)
{
    YAudioPluginVSTAdapter& adapter = Make(new Vst2Plugin(2));
    const AEffect& effect = *adapter.getAeffect();
    EXPECT_EQ(effect.magic, kEffectMagic);
    EXPECT_EQ(effect.uniqueID, CCONST('Y', 'O', 'm', 'b'));
    EXPECT_EQ(static_cast<uint32_t>(effect.uniqueID) >> 24, static_cast<uint32_t>('Y'));
    EXPECT_EQ(effect.uniqueID & 0xFF, 'b');
    EXPECT_EQ(effect.numPrograms, 0);
    EXPECT_EQ(effect.numParams, 3);
    EXPECT_EQ(effect.numInputs, 4); // main input and side chain
    EXPECT_EQ(effect.numOutputs, 2);
    EXPECT_EQ(effect.flags & (effFlagsCanReplacing | effFlagsProgramChunks | effFlagsIsSynth),
              effFlagsCanReplacing | effFlagsProgramChunks);
    // The VST 3 class's "7.10".
    EXPECT_EQ(Dispatch(effGetVendorVersion), 7100);
    EXPECT_EQ(effect.version, 7100);
    EXPECT_EQ(Dispatch(effGetVstVersion), 2400);
    EXPECT_EQ(Dispatch(effSetBypass, 0, 1), 0);

    char text[256];
    EXPECT_EQ(Dispatch(effGetEffectName, 0, 0, text), 1);
    EXPECT_STREQ(text, "YOmbrel");
    EXPECT_EQ(Dispatch(effGetVendorString, 0, 0, text), 1);
    EXPECT_STREQ(text, "Corvalen");

    struct Case
    {
        const char* query;
        VstIntPtr withoutMIDI;
        VstIntPtr withMIDI;
    };
    const Case cases[] = {
        {"bypass", -1, -1},
        {"receiveVstEvents", -1, 1},
        {"receiveVstEvent", -1, 1},
        {"receiveVstMidiEvents", -1, 1},
        {"receiveVstMidiEvent", -1, 1},
        {"sendVstMidiEvent", -1, 1},
        {"receiveVstTimeInfo", 1, 1},
        {"plugAsChannelInsert", 1, 1},
        {"canMono", 1, 1},
        {"plugAsSend", 1, 1},
        {"receiveVstTimeInfo ", 0, 0},
        {"ReceiveVstTimeInfo", 0, 0},
        {"offline", 0, 0},
        {"", 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CanDo(c.query), c.withoutMIDI) << c.query;
    plugin_->midiInputWanted = 1;
    plugin_->midiOutputWanted = 1;
    for (const Case& c : cases)
        EXPECT_EQ(CanDo(c.query), c.withMIDI) << c.query;
    EXPECT_EQ(Dispatch(effCanDo), 0); // no text
}

TEST_F(YAudioPluginVSTAdapterTest, ResumeAsksForMIDIOnlyWhenWanted)
{
    Make(new Vst2Plugin());
    host_.opcodes.clear();
    Dispatch(effMainsChanged, 0, 1);
    EXPECT_EQ(std::count(host_.opcodes.begin(), host_.opcodes.end(), audioMasterWantMidi), 0);
    plugin_->midiInputWanted = 1;
    Dispatch(effMainsChanged, 0, 1);
    EXPECT_EQ(std::count(host_.opcodes.begin(), host_.opcodes.end(), audioMasterWantMidi), 1);
}

TEST_F(YAudioPluginVSTAdapterTest, OlderHostsSeeTwoChannelsPerGroup)
{
    struct Case
    {
        VstIntPtr version;
        bool surround;
        int32_t inputGroups;
        VstInt32 inputs, outputs;
        int32_t perGroup;
    };
    const Case cases[] = {
        {2200, true, 2, 4, 2, 2},  // surround with side chain: two groups of two
        {2400, true, 1, 8, 8, 8},  // a 2.4 host keeps surround
        {2200, false, 1, 2, 2, 2}, // stereo stays as it was
        {0, false, 1, 2, 2, 2},    // an answer of 0 counts as version 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        host_.version = c.version;
        YAudioPluginVSTAdapter& adapter = Make(new Vst2Plugin(c.inputGroups, c.surround));
        EXPECT_EQ(adapter.getAeffect()->numInputs, c.inputs);
        EXPECT_EQ(adapter.getAeffect()->numOutputs, c.outputs);
        EXPECT_EQ(plugin_->channelsPerGroup, c.perGroup);
        EXPECT_EQ(plugin_->inputChannelNames.GetCount(), c.inputs);
        EXPECT_EQ(plugin_->outputChannelNames.GetCount(), c.outputs);
        VstPinProperties pin{};
        ASSERT_EQ(Dispatch(effGetOutputProperties, 0, 0, &pin), 1);
        EXPECT_EQ(pin.arrangementType, c.perGroup == 2 ? kSpeakerArrStereo : kSpeakerArr80Music);
        EXPECT_EQ(pin.flags, c.perGroup == 2 ? kVstPinIsActive | kVstPinIsStereo : kVstPinIsActive | kVstPinUseSpeaker);
    }
}

TEST_F(YAudioPluginVSTAdapterTest, RegroupsChannelsIntoGroupsOfEight)
{
    float buffers[4][1] = {};
    float* in[4] = {buffers[0], buffers[1], buffers[2], buffers[3]};
    float* table[YAudioPlugin::SlotCount];

    YAudioPluginVSTAdapter::RegroupChannels(in, 4, 2, table);
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(table[k], in[k == 0 ? 0 : 1]) << k;
        EXPECT_EQ(table[8 + k], in[k == 0 ? 2 : 3]) << k;
    }
    for (int k = 16; k < YAudioPlugin::SlotCount; ++k)
        EXPECT_EQ(table[k], nullptr);
    YAudioPluginVSTAdapter::RegroupChannels(in, 2, 2, table); // the outputs
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(table[k], in[k == 0 ? 0 : 1]);

    // A side chain the host did not connect gives a group of nulls.
    float* unconnected[4] = {buffers[0], buffers[1], nullptr, nullptr};
    YAudioPluginVSTAdapter::RegroupChannels(unconnected, 4, 2, table);
    EXPECT_EQ(table[7], buffers[1]);
    for (int k = 8; k < 16; ++k)
        EXPECT_EQ(table[k], nullptr);
    YAudioPluginVSTAdapter::RegroupChannels(nullptr, 4, 2, table);
    EXPECT_EQ(table[0], nullptr);

    EXPECT_TRUE(YAudioPluginVSTAdapter::PassesHostChannels(8, 2, 1));
    EXPECT_TRUE(YAudioPluginVSTAdapter::PassesHostChannels(2, 1, 1));
    EXPECT_FALSE(YAudioPluginVSTAdapter::PassesHostChannels(2, 2, 1));
    EXPECT_FALSE(YAudioPluginVSTAdapter::PassesHostChannels(2, 0, 1));
}

TEST_F(YAudioPluginVSTAdapterTest, ProcessesASideChainBlockWithoutAllocating)
{
    YAudioPluginVSTAdapter& adapter = Make(new Vst2Plugin(2));
    constexpr int n = 64;
    std::vector<float> input(4 * n, 1.0f), output(2 * n, 9.0f);
    float* in[4] = {&input[0], &input[n], nullptr, nullptr}; // side chain not connected
    float* out[2] = {&output[0], &output[n]};
    host_.time.flags = kVstTransportPlaying;
    host_.opcodes.reserve(64);
    adapter.getAeffect()->processReplacing(adapter.getAeffect(), in, out, n); // the first block may size buffers
    host_.opcodes.clear();
    const uint8_t note[4] = {0x90, 60, 100, 0};
    adapter.GenerateMIDIEvent(5, note);
    host_.midiOut.reserve(4);
    int64_t allocations = 0;
    {
        YAllocationCounter::Scope scope;
        adapter.getAeffect()->processReplacing(adapter.getAeffect(), in, out, n);
        allocations = scope.Count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(plugin_->blocks, 2);
    EXPECT_FLOAT_EQ(output[0], 0.5f);
    EXPECT_FLOAT_EQ(output[2 * n - 1], 0.5f);
    // The block's queued MIDI went to the host at its end, as one event of the given offset.
    ASSERT_EQ(host_.midiOut.size(), 1u);
    const VstMidiEvent& sent = host_.midiOut[0];
    EXPECT_EQ(sent.type, kVstMidiType);
    EXPECT_EQ(sent.byteSize, 32);
    EXPECT_EQ(sent.deltaFrames, 5);
    EXPECT_EQ(std::memcmp(sent.midiData, note, 4), 0);
    EXPECT_EQ(sent.flags | sent.noteLength | sent.noteOffset | sent.detune | sent.noteOffVelocity, 0);

    // Nothing happens without frames or outputs.
    adapter.getAeffect()->processReplacing(adapter.getAeffect(), in, nullptr, n);
    adapter.getAeffect()->processReplacing(adapter.getAeffect(), in, out, 0);
    EXPECT_EQ(plugin_->blocks, 2);
}

TEST_F(YAudioPluginVSTAdapterTest, TheChunkIsPackedAndLoadsBackAsPackedOrPlainText)
{
    YAudioPluginVSTAdapter& adapter = Make(new Vst2Plugin());
    plugin_->gain = 0.25;
    std::vector<uint8_t> chunk = ChunkOf(adapter);
    ASSERT_GE(chunk.size(), 2u);
    EXPECT_EQ(chunk[0], 0x78); // zlib, deflate at the highest level
    EXPECT_EQ(chunk[1], 0xDA);
    YMemoryStream packed;
    packed.Write(chunk.data(), static_cast<int32_t>(chunk.size()));
    packed.Seek(0, YStreamOrigin::Begin);
    YXmlItem item;
    ASSERT_TRUE(item.LoadPacked(packed));
    EXPECT_EQ(item.Name, YString("settings"));

    plugin_->gain = 0.0;
    EXPECT_EQ(Dispatch(effSetChunk, 0, static_cast<VstIntPtr>(chunk.size()), chunk.data()), 1);
    EXPECT_DOUBLE_EQ(plugin_->gain, 0.25);

    std::string plain = "<?xml version=\"1.0\" encoding=\"utf-8\"?><settings Gain=\"0.75\"/>";
    EXPECT_EQ(Dispatch(effSetChunk, 0, static_cast<VstIntPtr>(plain.size()), plain.data()), 1);
    EXPECT_DOUBLE_EQ(plugin_->gain, 0.75);
}

TEST_F(YAudioPluginVSTAdapterTest, AnUnreadableChunkIsRefusedAndKeepsTheSettings)
{
    YAudioPluginVSTAdapter& adapter = Make(new Vst2Plugin());
    plugin_->gain = 0.5;
    std::vector<uint8_t> chunk = ChunkOf(adapter);
    std::vector<uint8_t> cut(chunk.begin(), chunk.begin() + static_cast<long>(chunk.size() / 2));
    std::string garbage = "not a state";
    std::string halfWay = "<settings Gain=\"0.125\" Broken=\"1\"/>";
    for (std::string* text : {&garbage, &halfWay}) {
        EXPECT_EQ(Dispatch(effSetChunk, 0, static_cast<VstIntPtr>(text->size()), text->data()), 0) << *text;
        EXPECT_DOUBLE_EQ(plugin_->gain, 0.5) << *text;
    }
    EXPECT_EQ(Dispatch(effSetChunk, 0, static_cast<VstIntPtr>(cut.size()), cut.data()), 0);
    EXPECT_DOUBLE_EQ(plugin_->gain, 0.5);
    EXPECT_EQ(Dispatch(effSetChunk, 0, 0, chunk.data()), 0);
}

TEST_F(YAudioPluginVSTAdapterTest, ParameterTextsAndHostIndicesOutOfRange)
{
    YAudioPluginVSTAdapter& adapter = Make(new Vst2Plugin());
    char text[256];
    std::memset(text, 'x', sizeof text);
    Dispatch(effGetParamName, 0, 0, text);
    EXPECT_STREQ(text, "ABCDEFGHIJKLMNOPQRSTUVWX"); // 30 characters cut to 24
    Dispatch(effGetParamName, 1, 0, text);
    EXPECT_STREQ(text, "Short");
    Dispatch(effGetParamDisplay, 1, 0, text);
    EXPECT_STREQ(text, "-12.345 dB");
    Dispatch(effGetParamLabel, 1, 0, text);
    EXPECT_STREQ(text, "dB");

    AEffect* effect = adapter.getAeffect();
    effect->setParameter(effect, 2, 0.5f);
    EXPECT_FLOAT_EQ(effect->getParameter(effect, 2), 0.5f);
    for (VstInt32 index : {-1, 3, 1000000}) {
        SCOPED_TRACE(index);
        text[0] = 'x';
        Dispatch(effGetParamName, index, 0, text);
        EXPECT_STREQ(text, "");
        text[0] = 'x';
        Dispatch(effGetParamDisplay, index, 0, text);
        EXPECT_STREQ(text, "");
        EXPECT_EQ(effect->getParameter(effect, index), 0.0f);
        effect->setParameter(effect, index, 1.0f);
        VstPinProperties pin{};
        EXPECT_EQ(Dispatch(effGetInputProperties, index, 0, &pin), 0);
        EXPECT_EQ(Dispatch(effGetOutputProperties, index, 0, &pin), 0);
        adapter.SendAutomation(index, 1.0);
    }
    EXPECT_EQ(plugin_->setCalls.load(), 1);
    EXPECT_EQ(std::count(host_.opcodes.begin(), host_.opcodes.end(), audioMasterAutomate), 0);
    EXPECT_EQ(adapter.getAutomationState(), kVstAutomationReadWrite);
}

// A host's value is held to 0..1; one that is not a number changes nothing.
TEST_F(YAudioPluginVSTAdapterTest, ParameterValuesAreHeldToTheRange)
{
    YAudioPluginVSTAdapter& adapter = Make(new Vst2Plugin());
    AEffect* effect = adapter.getAeffect();
    struct Case
    {
        float given;
        double kept;
    };
    for (const Case& c : {Case{std::nanf(""), 0.5}, Case{INFINITY, 0.5}, Case{-INFINITY, 0.5}, Case{2.0f, 1.0},
                          Case{-1.0f, 0.0}, Case{0.25f, 0.25}}) {
        SCOPED_TRACE(c.given);
        plugin_->values[0] = 0.5;
        effect->setParameter(effect, 0, c.given);
        EXPECT_EQ(plugin_->values[0], c.kept);
        EXPECT_EQ(effect->getParameter(effect, 0), static_cast<float>(c.kept));
    }
    EXPECT_EQ(plugin_->setCalls.load(), 3);
}

// A change that meets a busy processing lock waits as the parameter's latest value, which the
// host reads back, and comes in, in the order first set, with the next block that gets the lock.
TEST_F(YAudioPluginVSTAdapterTest, AChangeWhileTheProcessingLockIsBusyComesInWithTheNextBlock)
{
    YAudioPluginVSTAdapter& adapter = Make(new Vst2Plugin());
    AEffect* effect = adapter.getAeffect();
    constexpr int n = 32;
    std::vector<float> input(2 * n, 1.0f), output(2 * n, 9.0f);
    float* in[2] = {&input[0], &input[n]};
    float* out[2] = {&output[0], &output[n]};
    effect->processReplacing(effect, in, out, n); // the first block may size buffers
    std::promise<void> held, done;
    std::thread holder([&] {
        plugin_->GetProcessingLock().Lock(-1);
        held.set_value();
        done.get_future().wait();
        plugin_->GetProcessingLock().Unlock();
    });
    held.get_future().wait();
    int64_t allocations = -1;
    {
        YAllocationCounter::ThreadScope scope;
        effect->setParameter(effect, 2, 0.3f);
        effect->setParameter(effect, 1, 0.6f);
        effect->setParameter(effect, 2, 0.4f);
        std::fill(output.begin(), output.end(), 9.0f);
        effect->processReplacing(effect, in, out, n);
        allocations = scope.Count();
    }
    EXPECT_EQ(plugin_->setCalls.load(), 0);
    EXPECT_FLOAT_EQ(effect->getParameter(effect, 2), 0.4f);
    EXPECT_FLOAT_EQ(effect->getParameter(effect, 1), 0.6f);
    // The block that met the lock carries the input instead of what the buffer held.
    EXPECT_EQ(output[0], 1.0f);
    EXPECT_EQ(output[2 * n - 1], 1.0f);
    done.set_value();
    holder.join();
    EXPECT_EQ(allocations, 0);

    effect->processReplacing(effect, in, out, n);
    EXPECT_EQ(plugin_->setCalls.load(), 2);
    EXPECT_EQ(plugin_->setOrder[0], 2);
    EXPECT_EQ(plugin_->setOrder[1], 1);
    EXPECT_DOUBLE_EQ(plugin_->values[2], 0.4f);
    EXPECT_DOUBLE_EQ(plugin_->values[1], 0.6f);
    EXPECT_EQ(output[0], 0.5f);
}

TEST_F(YAudioPluginVSTAdapterTest, TheEchoOfOwnAutomationIsNotApplied)
{
    YAudioPluginVSTAdapter& adapter = Make(new Vst2Plugin());
    adapter.SendAutomation(1, 0.625);
    EXPECT_EQ(std::count(host_.opcodes.begin(), host_.opcodes.end(), audioMasterAutomate), 1);
    EXPECT_EQ(plugin_->setCalls.load(), 0); // the host echoed it; the plug-in made the change itself
    AEffect* effect = adapter.getAeffect();
    effect->setParameter(effect, 1, 0.25f); // after the send, host changes count again
    EXPECT_EQ(plugin_->setCalls.load(), 1);
}

TEST_F(YAudioPluginVSTAdapterTest, AHostChangeOnAnotherThreadDuringOwnAutomationIsApplied)
{
    YAudioPluginVSTAdapter& adapter = Make(new Vst2Plugin());
    std::promise<void> entered;
    std::promise<void> release;
    host_.automateEntered = &entered;
    host_.automateRelease = release.get_future().share();
    std::thread sender([&] { adapter.SendAutomation(0, 0.5); });
    entered.get_future().wait();
    // The sender waits inside the host's automate call: the audio thread's change is the host's.
    AEffect* effect = adapter.getAeffect();
    effect->setParameter(effect, 2, 0.75f);
    EXPECT_EQ(plugin_->setCalls.load(), 1);
    EXPECT_DOUBLE_EQ(plugin_->values[2], 0.75);
    release.set_value();
    sender.join();
    EXPECT_EQ(plugin_->setCalls.load(), 1); // the echo of the send was not applied
    host_.automateEntered = nullptr;
}

TEST_F(YAudioPluginVSTAdapterTest, TransportFromTheHostTime)
{
    YAudioPluginVSTAdapter& adapter = Make(new Vst2Plugin());
    Vst2Plugin& p = *plugin_;
    VstTimeInfo& time = host_.time;
    time.tempo = 90.0;
    time.timeSigNumerator = 7;
    time.timeSigDenominator = 8;
    time.barStartPos = 3.3; // on the grid of eighths: 3.5
    time.cycleStartPos = 4.0;
    time.cycleEndPos = 8.0;

    struct Step
    {
        bool playing;
        double ppq;
        uint8_t playingAfter, relocated, changed;
    };
    const Step steps[] = {
        {false, 0.0, 0, 0, 0}, // stopped
        {true, 0.5, 1, 0, 1},  // starts playing
        {true, 1.0, 1, 0, 0},  // plays on
        {true, 9.0, 1, 1, 0},  // a jump while playing: relocated, still playing
        {true, 9.5, 1, 0, 0},  // plays on
        {false, 9.5, 0, 0, 1}, // stops
        {true, 20.0, 0, 1, 0}, // starts with a jump: playing waits for a steady block
        {true, 20.1, 1, 0, 1}, // which comes next
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.ppq);
        time.ppqPos = step.ppq;
        time.flags = step.playing ? kVstTransportPlaying : 0;
        adapter.PrepareProcessing();
        EXPECT_EQ(p.playing, step.playingAfter);
        EXPECT_EQ(p.relocated, step.relocated);
        EXPECT_EQ(p.transportChanged, step.changed);
        EXPECT_DOUBLE_EQ(p.songPosition, step.ppq);
    }
    EXPECT_EQ(p.hasTimeInfo, 1);
    EXPECT_EQ(p.hasTimeInfoPosition, 1);
    EXPECT_DOUBLE_EQ(p.tempo, 90.0);
    EXPECT_EQ(p.numerator, 7);
    EXPECT_EQ(p.denominator, 8);
    EXPECT_DOUBLE_EQ(p.barStart, 3.5);
    EXPECT_DOUBLE_EQ(p.cycleStart, 4.0);
    EXPECT_DOUBLE_EQ(p.cycleEnd, 8.0);
    time.cycleEndPos = 4.0; // no cycle
    adapter.PrepareProcessing();
    EXPECT_DOUBLE_EQ(p.cycleStart, -1.0);
    EXPECT_DOUBLE_EQ(p.cycleEnd, -1.0);

    // A host that gives no time leaves everything as it was.
    host_.answerTime = false;
    p.hasTimeInfo = 0;
    time.ppqPos = 50.0;
    adapter.PrepareProcessing();
    EXPECT_EQ(p.hasTimeInfo, 0);
    EXPECT_EQ(p.playing, 1);
    EXPECT_DOUBLE_EQ(p.songPosition, 20.1);

    // A plug-in that wants no host time only hears that time was given.
    p.transportWanted = 0;
    host_.opcodes.clear();
    adapter.PrepareProcessing();
    EXPECT_EQ(p.hasTimeInfo, 1);
    EXPECT_TRUE(host_.opcodes.empty());
}

TEST_F(YAudioPluginVSTAdapterTest, EventsReachThePluginWithTheMusicalTime)
{
    YAudioPluginVSTAdapter& adapter = Make(new Vst2Plugin());
    host_.time.ppqPos = 12.0;
    host_.time.tempo = 100.0;
    host_.time.timeSigNumerator = 3;
    host_.time.timeSigDenominator = 4;
    plugin_->relocated = 1;
    VstMidiEvent note{};
    note.type = kVstMidiType;
    note.byteSize = 32;
    note.deltaFrames = 7;
    note.midiData[0] = static_cast<char>(0x90);
    note.midiData[1] = 64;
    note.midiData[2] = 100;
    VstMidiEvent sysEx{};
    sysEx.type = kVstSysExType;
    struct
    {
        VstInt32 numEvents;
        VstIntPtr reserved;
        VstEvent* events[3];
    } list{3, 0, {reinterpret_cast<VstEvent*>(&note), reinterpret_cast<VstEvent*>(&sysEx), nullptr}};
    EXPECT_EQ(adapter.processEvents(reinterpret_cast<VstEvents*>(&list)), 1);
    ASSERT_EQ(plugin_->midiIn.size(), 1u);
    EXPECT_EQ(plugin_->midiIn[0], 7 * 1000 + 64);
    EXPECT_DOUBLE_EQ(plugin_->songPosition, 12.0);
    EXPECT_DOUBLE_EQ(plugin_->tempo, 100.0);
    EXPECT_EQ(plugin_->numerator, 3);
    EXPECT_EQ(plugin_->relocated, 1);
    EXPECT_EQ(adapter.processEvents(nullptr), 1);
}

TEST_F(YAudioPluginVSTAdapterTest, SpeakerArrangementsSetTheChannelCounts)
{
    Make(new Vst2Plugin());
    VstSpeakerArrangement mono{};
    mono.numChannels = 1;
    VstSpeakerArrangement five{};
    five.numChannels = 5;
    EXPECT_EQ(Dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&mono), &mono), 1);
    EXPECT_EQ(plugin_->connectedInputChannels, 1);
    EXPECT_EQ(plugin_->connectedOutputChannels, 1);
    EXPECT_EQ(Dispatch(effSetSpeakerArrangement, 0, 0, nullptr), 1);
    EXPECT_EQ(plugin_->connectedInputChannels, -1);
    EXPECT_EQ(plugin_->connectedOutputChannels, 1);
    EXPECT_EQ(Dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&five), &mono), 0);
    EXPECT_EQ(Dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&mono), &five), 0);
    EXPECT_EQ(plugin_->connectedInputChannels, -1);
}

TEST_F(YAudioPluginVSTAdapterTest, LatencyGoesToTheRecordAndTheHost)
{
    YAudioPluginVSTAdapter& adapter = Make(new Vst2Plugin());
    plugin_->latency = 64;
    host_.opcodes.clear();
    adapter.ReportLatency();
    EXPECT_EQ(adapter.getAeffect()->initialDelay, 64);
    EXPECT_EQ(host_.opcodes, std::vector<VstInt32>{audioMasterIOChanged});
    YEditorSize size{600, 200};
    EXPECT_FALSE(adapter.ChangeEditorSize(size)); // no editor open
}

TEST_F(YAudioPluginVSTAdapterTest, ClosingTheEffectDeletesThePluginAndUncountsIt)
{
    YDestroyModuleInstance();
    Make(new Vst2Plugin());
    EXPECT_EQ(YGetPluginInstanceCount(), 1);
    EXPECT_NE(YTheModule.load(), nullptr);
    YAudioPluginVSTAdapter* adapter = adapter_.release();
    AEffect* effect = adapter->getAeffect();
    EXPECT_EQ(effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f), 1);
    EXPECT_EQ(YGetPluginInstanceCount(), 0);
    EXPECT_EQ(YTheModule.load(), nullptr);
}

// A VST 3 instance stands in as a counted instance of its own until its adapter exists.
TEST_F(YAudioPluginVSTAdapterTest, AVST2AndAVST3InstanceShareTheModule)
{
    YDestroyModuleInstance();
    {
        Make(new Vst2Plugin());
        YPluginInstanceCount vst3;
        YEnsureModule(vst3);
        YModule* const module = YTheModule;
        adapter_.reset();
        EXPECT_EQ(YTheModule.load(), module); // the VST 3 instance keeps it
        Make(new Vst2Plugin());
        vst3.Release();
        EXPECT_EQ(YTheModule.load(), module); // and the VST 2 one
        adapter_.reset();
        EXPECT_EQ(YTheModule.load(), nullptr);
    }
    // One of each in sequence makes and destroys the module twice.
    std::vector<YModule*> seen;
    Make(new Vst2Plugin());
    seen.push_back(YTheModule);
    adapter_.reset();
    EXPECT_EQ(YTheModule.load(), nullptr);
    {
        YPluginInstanceCount vst3;
        YEnsureModule(vst3);
        seen.push_back(YTheModule);
    }
    EXPECT_EQ(YTheModule.load(), nullptr);
    EXPECT_NE(seen[0], nullptr);
    EXPECT_NE(seen[1], nullptr);
}

TEST_F(YAudioPluginVSTAdapterTest, AHostWithoutAVersionGetsNoInstanceAndNoModule)
{
    YDestroyModuleInstance();
    host_.version = 0;
    EXPECT_EQ(YVSTPluginMain(&Host::Callback), nullptr);
    EXPECT_EQ(host_.opcodes, std::vector<VstInt32>{audioMasterVersion});
    EXPECT_EQ(YTheModule.load(), nullptr);
    EXPECT_EQ(YGetPluginInstanceCount(), 0);

    // A host with a version gets the product's instance, counted until it is closed.
    host_.version = 2400;
    AEffect* effect = YVSTPluginMain(&Host::Callback);
    ASSERT_NE(effect, nullptr);
    EXPECT_NE(YTheModule.load(), nullptr);
    EXPECT_EQ(YGetPluginInstanceCount(), 1);
    effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
    EXPECT_EQ(YTheModule.load(), nullptr);
    EXPECT_EQ(YGetPluginInstanceCount(), 0);
}

// Hosts create and close instances from several threads at once: each finds the module, and
// the last one closed takes it with it.
TEST(YAudioPluginVSTAdapterThreads, EightThreadsCreateAndCloseInstancesAtOnce)
{
    YDestroyModuleInstance();
    std::atomic<int> failures{0};
    auto callback = [](AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) -> VstIntPtr {
        return opcode == audioMasterVersion ? 2400 : 0;
    };
    YRunOnThreadsAtOnce(8, [&](int) {
        for (int round = 0; round < 4; ++round) {
            AEffect* effect = YVSTPluginMain(callback);
            if (effect == nullptr || YTheModule.load() == nullptr) {
                failures++;
                continue;
            }
            effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
        }
    });
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(YGetPluginInstanceCount(), 0);
    EXPECT_EQ(YTheModule.load(), nullptr);
}
