// The built plug-in library as a VST 2 host loads it: dlopen, the entry point, the dispatcher.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "YOmbrelHosts.h"
#include "platform/vst2/aeffectx.h"
#include "plugin/YAudioPlugin.h"
#include "support/YScratchFolder.h"
#include "support/YThreadsAtOnce.h"
#include "system/YLibrary.h"

namespace {

using Vst2Entry = AEffect* (*)(audioMasterCallback);
using DllFunction = bool (*)();

// What HostCallback reports as the host's VST version. A test sets it before it opens an effect.
// It is atomic, like the counters, because instances are also made from several threads.
std::atomic<VstIntPtr> gHostVersion{2400};
std::atomic<int> gHostCalls{0};
// Requests other than the version; staying at 0 shows that the entry point gave up before it asked
// the host for more.
std::atomic<int> gOtherThanVersion{0};

VstIntPtr VSTCALLBACK HostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    gHostCalls++;
    if (opcode == audioMasterVersion)
        return gHostVersion.load();
    gOtherThanVersion++;
    return 0;
}

// Each test gets its own dlopen and entry point. effect_ stays null until Open, and a test that
// closes the effect itself must set it back to null, or TearDown closes it a second time.
class YOmbrelVst2 : public testing::Test
{
protected:
    void SetUp() override
    {
        // The tests change these globals, so each one starts again from a 2.4 host and empty
        // counters.
        gHostVersion = 2400;
        gHostCalls = 0;
        gOtherThanVersion = 0;
        handle_ = ::dlopen(YOMBREL_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << ::dlerror();
        entry_ = reinterpret_cast<Vst2Entry>(::dlsym(handle_, "VSTPluginMain"));
        ASSERT_NE(entry_, nullptr);
    }
    void TearDown() override
    {
        // The effect goes first: its dispatcher is code inside the library that dlclose may unmap.
        if (effect_ != nullptr)
            Dispatch(effClose);
        // GoogleTest runs TearDown even after a failed SetUp, so the handle can still be null
        // here.
        if (handle_ != nullptr) {
            EXPECT_EQ(::dlclose(handle_), 0);
        }
    }

    AEffect* Open()
    {
        // Replaces effect_ without closing the old one, so an earlier effect must be closed first.
        // A refused entry leaves it null, and effOpen is not sent.
        effect_ = entry_(&HostCallback);
        if (effect_ != nullptr)
            Dispatch(effOpen);
        return effect_;
    }
    VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f)
    {
        return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
    }
    VstIntPtr CanDo(const char* query)
    {
        // The dispatcher takes a writable void*, so the query is passed as a copy.
        std::string text(query);
        return Dispatch(effCanDo, 0, 0, text.data());
    }
    std::vector<uint8_t> Chunk()
    {
        void* data = nullptr;
        const VstIntPtr size = Dispatch(effGetChunk, 0, 0, &data);
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        // Copies the plug-in's bytes, so the result can be compared with a later chunk. No size or
        // no pointer gives an empty vector.
        return size > 0 && bytes != nullptr ? std::vector<uint8_t>(bytes, bytes + size) : std::vector<uint8_t>();
    }

    void* handle_ = nullptr;
    Vst2Entry entry_ = nullptr;
    AEffect* effect_ = nullptr;
};

} // namespace

TEST_F(YOmbrelVst2, EntryPointsAndAHostWithoutAVersion)
{
    // Both names lead to one function, so a host that looks up the older name gets the same entry.
    EXPECT_EQ(::dlsym(handle_, "main"), reinterpret_cast<void*>(entry_));
    auto init = reinterpret_cast<DllFunction>(::dlsym(handle_, "InitDll"));
    auto exit = reinterpret_cast<DllFunction>(::dlsym(handle_, "ExitDll"));
    ASSERT_NE(init, nullptr);
    EXPECT_EQ(reinterpret_cast<void*>(exit), reinterpret_cast<void*>(init));
    EXPECT_TRUE(init());
    EXPECT_TRUE(exit());

    // A host that reports version 0 is refused through either name with a null effect.
    gHostVersion = 0;
    EXPECT_EQ(entry_(&HostCallback), nullptr);
    EXPECT_EQ(reinterpret_cast<Vst2Entry>(::dlsym(handle_, "main"))(&HostCallback), nullptr);
    // One callback for each of the two entry calls.
    EXPECT_EQ(gHostCalls.load(), 2); // the version request only, nothing was made
    EXPECT_EQ(gOtherThanVersion.load(), 0);
    EXPECT_EQ(entry_(nullptr), nullptr);
}

TEST_F(YOmbrelVst2, TheEffectAnswersTheHost)
{
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(effect_->magic, kEffectMagic);
    // CCONST puts the first character in the highest byte, so this is 0x594F6D62.
    EXPECT_EQ(effect_->uniqueID, CCONST('Y', 'O', 'm', 'b'));
    EXPECT_NE(effect_->flags & effFlagsCanReplacing, 0);
    EXPECT_NE(effect_->flags & effFlagsProgramChunks, 0);
    EXPECT_GT(effect_->numParams, 0);

    char text[256] = {};
    EXPECT_EQ(Dispatch(effGetEffectName, 0, 0, text), 1);
    EXPECT_STREQ(text, "YOmbrel");
    EXPECT_EQ(Dispatch(effGetVendorString, 0, 0, text), 1);
    EXPECT_STREQ(text, "Corvalen");
    // The version the VST 3 entry gives, as VST 2 hosts read it.
    const YOmbrelHosts::Library vst3(YOMBREL_VST3_PLUGIN_PATH);
    ASSERT_NE(vst3.handle, nullptr) << ::dlerror();
    auto factoryEntry = vst3.Find<Steinberg::IPluginFactory* (*)()>("GetPluginFactory");
    ASSERT_NE(factoryEntry, nullptr);
    Steinberg::IPluginFactory* factory = factoryEntry();
    Steinberg::IPluginFactory2* factory2 = nullptr;
    // queryInterface hands out a reference of its own, so factory and factory2 are both released
    // below, before vst3 goes out of scope.
    ASSERT_EQ(factory->queryInterface(Steinberg::IPluginFactory2::iid, reinterpret_cast<void**>(&factory2)),
              Steinberg::kResultOk);
    Steinberg::PClassInfo2 info;
    ASSERT_EQ(factory2->getClassInfo2(0, &info), Steinberg::kResultOk);
    factory2->release();
    factory->release();
    // VST 2 carries the version as an integer: "1.25" becomes 1250. Rounding matters because the
    // product can land just under a whole number, which a plain cast would cut down by one.
    const int vst3Version = static_cast<int>(std::lround(std::stod(info.version) * 1000.0));
    EXPECT_EQ(Dispatch(effGetVendorVersion), vst3Version);
    EXPECT_EQ(effect_->version, vst3Version);

    // The answers are 1 for yes, -1 for no and 0 for a query the plug-in does not know.
    EXPECT_EQ(CanDo("bypass"), -1);
    EXPECT_EQ(CanDo("receiveVstTimeInfo"), 1);
    // The trailing space makes it an unknown query: names are matched exactly.
    EXPECT_EQ(CanDo("receiveVstTimeInfo "), 0);
    EXPECT_EQ(CanDo("plugAsChannelInsert"), 1);
    // The product takes MIDI (its controllers) and sends none.
    for (const char* query : {"receiveVstEvents", "receiveVstEvent", "receiveVstMidiEvents", "receiveVstMidiEvent"})
        EXPECT_EQ(CanDo(query), 1) << query;
    for (const char* query : {"sendVstEvents", "sendVstEvent", "sendVstMidiEvents", "sendVstMidiEvent"})
        EXPECT_EQ(CanDo(query), -1) << query;
    EXPECT_EQ(effect_->flags & effFlagsIsSynth, 0);

    for (VstInt32 index = 0; index < effect_->numParams; ++index) {
        // Filled beforehand so that a name the plug-in never wrote shows up as 255 characters and
        // fails the limit of 24; the final zero keeps strlen inside the array.
        std::memset(text, 'x', sizeof text);
        text[sizeof text - 1] = 0;
        Dispatch(effGetParamName, index, 0, text);
        EXPECT_LE(std::strlen(text), 24u) << index;
        EXPECT_GT(std::strlen(text), 0u) << index;
    }
    // numParams is the first index out of range. The 'x' shows that the plug-in really writes an
    // empty string and does not just leave the buffer alone.
    text[0] = 'x';
    Dispatch(effGetParamName, effect_->numParams, 0, text);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(effect_->getParameter(effect_, -1), 0.0f);

    // Rate and block size are set while the effect is still off; effMainsChanged with 1 then
    // switches it on for processing.
    Dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f);
    Dispatch(effSetBlockSize, 0, 256);
    Dispatch(effMainsChanged, 0, 1);
    // One block of memory for all channels, inputs first, 256 samples each: with 4 inputs and 2
    // outputs, the first output starts at sample 1024.
    std::vector<float> buffers(static_cast<size_t>(effect_->numInputs + effect_->numOutputs) * 256, 0.25f);
    std::vector<float*> inputs, outputs;
    for (VstInt32 i = 0; i < effect_->numInputs; ++i)
        inputs.push_back(&buffers[static_cast<size_t>(i) * 256]);
    for (VstInt32 i = 0; i < effect_->numOutputs; ++i)
        outputs.push_back(&buffers[static_cast<size_t>(effect_->numInputs + i) * 256]);
    for (int block = 0; block < 4; ++block)
        effect_->processReplacing(effect_, inputs.data(), outputs.data(), 256);
    for (float* output : outputs)
        for (int i = 0; i < 256; ++i)
            ASSERT_TRUE(std::isfinite(output[i]));
}

TEST_F(YOmbrelVst2, TheChunkIsPackedAndLoadsBack)
{
    ASSERT_NE(Open(), nullptr);
    const std::vector<uint8_t> chunk = Chunk();
    ASSERT_GE(chunk.size(), 2u);
    EXPECT_EQ(chunk[0], 0x78);
    EXPECT_EQ(chunk[1], 0xDA);
    // effSetChunk takes a writable pointer, so a copy is loaded and the original stays for the
    // comparison.
    std::vector<uint8_t> copy(chunk);
    EXPECT_EQ(Dispatch(effSetChunk, 0, static_cast<VstIntPtr>(copy.size()), copy.data()), 1);
    // Saving after loading must give the same bytes again, not just equal settings.
    EXPECT_EQ(Chunk(), chunk);

    // Plain XML is accepted as well as the packed form, even with no settings in it.
    std::string plain = "<?xml version=\"1.0\" encoding=\"utf-8\"?><settings/>";
    EXPECT_EQ(Dispatch(effSetChunk, 0, static_cast<VstIntPtr>(plain.size()), plain.data()), 1);
    // It starts with the same two bytes as a packed chunk, so a right beginning alone must not be
    // enough to load.
    std::string garbage = "\x78\xDA garbage";
    EXPECT_EQ(Dispatch(effSetChunk, 0, static_cast<VstIntPtr>(garbage.size()), garbage.data()), 0);
}

// Hosts open and close instances from several threads at once; each instance finds the library
// ready and leaves it intact (the address sanitizer reports any use of a destroyed module).
TEST_F(YOmbrelVst2, EightThreadsOpenAndCloseInstancesAtOnce)
{
    // Stays loaded, as in a host: unloaded, the handle table that the platform layer keeps for
    // the process would count as a leak.
    ASSERT_NE(::dlopen(YOMBREL_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL), nullptr);
    constexpr int rounds = 6;
    std::atomic<int> failures{0};
    // The threads call entry_ directly and keep the effect in a local, since the fixture's effect_
    // is a single member they would overwrite for each other. It stays null, so TearDown has
    // nothing to close.
    YRunOnThreadsAtOnce(8, [&](int) {
        for (int round = 0; round < rounds; ++round) {
            AEffect* effect = entry_(&HostCallback);
            if (effect == nullptr) {
                failures++;
                // Nothing was made, so there is nothing to name or close in this round.
                continue;
            }
            char name[64] = {};
            effect->dispatcher(effect, effGetEffectName, 0, 0, name, 0.0f);
            if (std::strcmp(name, "YOmbrel") != 0)
                failures++;
            effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
        }
    });
    EXPECT_EQ(failures.load(), 0);
}

// The side chain of the stereo product is the second group of two; a host that connects none
// gives null pointers, which the plug-in reads as silence.
TEST_F(YOmbrelVst2, AnUnconnectedSideChainIsSilence)
{
    ASSERT_NE(Open(), nullptr);
    ASSERT_EQ(effect_->numInputs, 4);
    ASSERT_EQ(effect_->numOutputs, 2);
    Dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f);
    Dispatch(effMainsChanged, 0, 1);
    constexpr int n = 128;
    auto run = [&](bool sideChain) {
        // Channels 2 and 3 of the input stay zero: the connected run gets a side chain of real
        // silence to compare with the null pointers.
        std::vector<float> in(4 * n, 0.0f), out(2 * n, 0.0f);
        // Fills only the main pair with a repeating ramp from 0 to 0.6; the right channel starts
        // at 0.2, since 128 % 7 is 2.
        for (int i = 0; i < 2 * n; ++i)
            in[static_cast<size_t>(i)] = 0.1f * static_cast<float>(i % 7);
        float* inputs[4] = {&in[0], &in[n], sideChain ? &in[2 * n] : nullptr, sideChain ? &in[3 * n] : nullptr};
        float* outputs[2] = {&out[0], &out[n]};
        Dispatch(effMainsChanged, 0, 1); // the same start for both runs
        for (int block = 0; block < 3; ++block)
            effect_->processReplacing(effect_, inputs, outputs, n);
        return out;
    };
    const std::vector<float> connected = run(true);
    // Compared sample by sample with no tolerance.
    EXPECT_EQ(run(false), connected);
}

// The configuration's surround setting makes eight channels per group, which a host older than
// 2.3 never sees.
TEST_F(YOmbrelVst2, AnOlderHostWithSurroundSeesTwoChannelsPerGroup)
{
    YScratchFolder folder;
    const char* const savedRoot = std::getenv("YOMBREL_ROOT");
    // The text is copied because setenv may invalidate what getenv returned; after that savedRoot
    // only tells whether the variable was set.
    const std::string saved = savedRoot != nullptr ? savedRoot : "";
    ::setenv("YOMBREL_ROOT", folder.Posix().c_str(), 1);
    {
        // The test program's own copy of the classes writes the setting into the scratch folder.
        // The block ends the object before the plug-in is opened on the same folder.
        YEnsureModule();
        YAudioPlugin configuration;
        configuration.WriteSurroundSetting(true);
    }
    struct Case
    {
        VstIntPtr version;
        VstInt32 inputs, outputs, arrangement;
    };
    // Inputs are two groups and outputs one: 2 x 8 and 8 for the 2.4 host, 2 x 2 and 2 for the 2.2
    // host.
    for (const Case& c : {Case{2400, 16, 8, kSpeakerArr80Music}, Case{2200, 4, 2, kSpeakerArrStereo}}) {
        SCOPED_TRACE(c.version);
        gHostVersion = c.version;
        ASSERT_NE(Open(), nullptr);
        EXPECT_EQ(effect_->numInputs, c.inputs);
        EXPECT_EQ(effect_->numOutputs, c.outputs);
        VstPinProperties pin{};
        EXPECT_EQ(Dispatch(effGetOutputProperties, 0, 0, &pin), 1);
        EXPECT_EQ(pin.arrangementType, c.arrangement);
        Dispatch(effClose);
        // Lets the next case open a new effect and keeps TearDown from closing this one again.
        effect_ = nullptr;
    }
    // A variable that was not set is removed again, not left behind as an empty one.
    if (savedRoot != nullptr)
        ::setenv("YOMBREL_ROOT", saved.c_str(), 1);
    else
        ::unsetenv("YOMBREL_ROOT");
}

// The host's block size changes nothing the listener hears: loud, soft and below-the-floor
// steps of a tone come out with one gain curve whether the host sends 1 or 4096 samples a block.
TEST_F(YOmbrelVst2, TheOutputDoesNotDependOnTheHostsBlockSize)
{
    // Half a second at 48000 Hz. A 1000 Hz tone has 48 samples a period, so each step holds 500
    // whole periods and the level changes at a zero crossing, without a click.
    constexpr int stepLength = 24000;
    // In decibels of full scale about -20, -8, -66, -20, -32, -94 and -14.
    const float amplitudes[] = {0.1f, 0.4f, 0.0005f, 0.1f, 0.025f, 0.00002f, 0.2f};
    const int total = stepLength * static_cast<int>(std::size(amplitudes));
    std::vector<float> x(static_cast<size_t>(total));
    for (int i = 0; i < total; ++i)
        x[static_cast<size_t>(i)] =
            amplitudes[i / stepLength] * static_cast<float>(std::sin(2.0 * M_PI * 1000.0 * i / 48000.0));
    // Opens a new effect for each block size, so no gain state carries over from the run before.
    // The check on Open is an EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    auto ride = [&](int block) {
        EXPECT_NE(Open(), nullptr);
        Dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f);
        // Announces 4096 in every run, so only the number of samples sent per call differs.
        Dispatch(effSetBlockSize, 0, 4096);
        Dispatch(effMainsChanged, 0, 1);
        std::vector<float> y(static_cast<size_t>(total)), right(4096), silence(4096, 0.0f);
        for (int start = 0; start < total; start += block) {
            // The last block may be short: 168000 samples are 41 blocks of 4096 and one of 64.
            const int n = std::min(block, total - start);
            float* inputs[4] = {&x[static_cast<size_t>(start)], &x[static_cast<size_t>(start)], silence.data(),
                                silence.data()};
            float* outputs[2] = {&y[static_cast<size_t>(start)], right.data()};
            effect_->processReplacing(effect_, inputs, outputs, n);
        }
        Dispatch(effMainsChanged, 0, 0);
        Dispatch(effClose);
        effect_ = nullptr;
        return y;
    };
    const std::vector<float> reference = ride(4096);
    for (int block : {512, 32, 1}) {
        const std::vector<float> y = ride(block);
        double worst = 0.0;
        // Samples where the reference is under 0.001 are skipped, since near a zero crossing a
        // tiny difference makes a huge ratio. The limit of 0.1 dB allows about 1.2 percent; a zero
        // output gives an infinite value and fails.
        for (size_t i = 0; i < y.size(); ++i)
            if (std::fabs(reference[i]) >= 1e-3f)
                worst =
                    std::max(worst, std::fabs(20.0 * std::log10(std::fabs(static_cast<double>(y[i]) / reference[i]))));
        EXPECT_LT(worst, 0.1) << block;
    }
}
