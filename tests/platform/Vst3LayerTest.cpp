/*
 * Checks the VST3 interface layer from both sides: constants, interface IDs and record layouts are
 * compared with fixed numbers, and the plug-in base classes are driven as a host would drive them.
 * Many calls go through callSlot, which picks a function by its position in the virtual table, so
 * a reordered or inserted interface method shows up as a wrong result. Small host-side fakes
 * record which function was reached and with which values. Expected reference counts run through
 * most object tests, so the order of queries and releases within a test matters.
 */
#include "platform/vst3/ibstream.h"
#include "platform/vst3/iplugview.h"
#include "platform/vst3/ivstaudioprocessor.h"
#include "platform/vst3/ivstevents.h"
#include "platform/vst3/ivstmidicontrollers.h"
#include "platform/vst3/ivstparameterchanges.h"
#include "platform/vst3/ivstprocesscontext.h"
#include "platform/vst3/pluginfactory.h"
#include "platform/vst3/vstaudioeffect.h"
#include "platform/vst3/vsteditcontroller.h"

#include <gtest/gtest.h>

#include "support/YVST3HostObjects.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Reads exactly 16 bytes, the size of a TUID, so the pointer must reach at least that many. Going
// through unsigned char keeps a byte such as 0xE8 at 232 instead of a negative number, and int
// elements make a failed comparison print numbers rather than characters.
std::vector<int> bytesOf(const void* data)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    return std::vector<int>(bytes, bytes + 16);
}

// Calls virtual-table slot `slot` of an interface pointer the way a C host does: the table
// pointer at the start of the object, the object as the first argument.
template <typename R, typename... A>
R callSlot(void* object, int slot, A... args)
{
    // The static type of the pointer is lost in the void* parameter, so the caller must first
    // convert to the wanted interface. With several base interfaces, each base part has its own
    // table pointer, and passing the whole object would read the first one.
    void** table = *static_cast<void***>(object);
    // Argument types are deduced from the call and become the signature of the function pointer.
    // They must therefore match the interface method exactly, which is why callers write int32{3}
    // or ParamID{7}; a reference parameter is passed as an address.
    return reinterpret_cast<R (*)(void*, A...)>(table[slot])(object, args...);
}

// The class ID of the plug-in: the four codes "Corv", "inta", "YOmb", "YOmb" in the Windows
// byte order of the interfaces, given as sixteen bytes (not built with the Linux word order).
constexpr TUID kPluginClassId = {0x76, 0x72, 0x6F, 0x43, 0x6E, 0x69, 0x61, 0x74,
                                 0x59, 0x4F, 0x6D, 0x62, 0x59, 0x4F, 0x6D, 0x62};

} // namespace

// Pins the numeric values that cross the binary boundary. The host has its own compiled copy of
// them, so a changed enumerator here would still compile and then mean something else to the host.
TEST(Vst3Constants, ResultCodesAndValuesOfTheLinuxInterfaces)
{
    // Both sides are widened to long long so that signed and unsigned constants fit one table.
    // This keeps kInfiniteTail at 4294967295 and distinct from kNoInterface, which is -1.
    const std::vector<std::pair<long long, long long>> cases = {{kNoInterface, -1},
                                                                {kResultOk, 0},
                                                                {kResultTrue, 0},
                                                                {kResultFalse, 1},
                                                                {kInvalidArgument, 2},
                                                                {kNotImplemented, 3},
                                                                {kInternalError, 4},
                                                                {kNotInitialized, 5},
                                                                {kOutOfMemory, 6},
                                                                {kInfiniteTail, 0xFFFFFFFFll},
                                                                {kNoTail, 0},
                                                                {SpeakerArr::kMono, 0x80000},
                                                                {SpeakerArr::kStereo, 3},
                                                                {SpeakerArr::k51, 0x3F},
                                                                {SpeakerArr::k80Music, 0x737},
                                                                {kAudio, 0},
                                                                {kEvent, 1},
                                                                {kInput, 0},
                                                                {kOutput, 1},
                                                                {kMain, 0},
                                                                {kAux, 1},
                                                                {kSample32, 0},
                                                                {kSample64, 1},
                                                                {kRealtime, 0},
                                                                {kPrefetch, 1},
                                                                {kOffline, 2},
                                                                {kLatencyChanged, 8},
                                                                {ParameterInfo::kCanAutomate, 1},
                                                                {ParameterInfo::kIsBypass, 0x10000},
                                                                {BusInfo::kDefaultActive, 1},
                                                                {PFactoryInfo::kUnicode, 16},
                                                                {PClassInfo::kManyInstances, 0x7FFFFFFF},
                                                                {kPitchBend, 129},
                                                                {Event::kNoteOnEvent, 0},
                                                                {Event::kNoteOffEvent, 1},
                                                                {Event::kDataEvent, 2},
                                                                {ProcessContext::kPlaying, 2},
                                                                {ProcessContext::kCycleActive, 4},
                                                                {ProcessContext::kProjectTimeMusicValid, 0x200},
                                                                {ProcessContext::kTempoValid, 0x400},
                                                                {ProcessContext::kBarPositionValid, 0x800},
                                                                {ProcessContext::kTimeSigValid, 0x2000}};
    // A failure names the zero-based position in the table, since the two numbers alone don't tell
    // which constant is wrong. New entries are best added at the end to keep the positions stable.
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(cases[i].first, cases[i].second) << "case " << i;
    // The channel count is the number of set bits in the arrangement. 0x3F has six, 0x80000 has
    // one although its value is large, 0x737 has 3 + 2 + 3 = 8, and the empty arrangement has
    // none.
    EXPECT_EQ(SpeakerArr::getChannelCount(SpeakerArr::k51), 6);
    EXPECT_EQ(SpeakerArr::getChannelCount(SpeakerArr::kMono), 1);
    EXPECT_EQ(SpeakerArr::getChannelCount(SpeakerArr::k80Music), 8);
    EXPECT_EQ(SpeakerArr::getChannelCount(SpeakerArr::kEmpty), 0);
}

// The expected bytes are written out by hand instead of being built from FUID words, so an error
// in the word-to-byte conversion can't cancel itself out. For FUnknown the third word 0xC0000000
// must begin with the byte 0xC0 at index 8, and the last word 0x46 must end with 0x46 at index 15.
TEST(Vst3Identifiers, InterfaceIdsHoldEachWordMostSignificantByteFirst)
{
    struct Case
    {
        const char* name;
        FUID iid;
        std::vector<int> bytes;
    };
    const std::vector<Case> cases = {
        {"FUnknown", FUnknown::iid, {0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46}},
        {"IComponent",
         IComponent::iid,
         {0xE8, 0x31, 0xFF, 0x31, 0xF2, 0xD5, 0x43, 0x01, 0x92, 0x8E, 0xBB, 0xEE, 0x25, 0x69, 0x78, 0x02}},
        {"IAudioProcessor",
         IAudioProcessor::iid,
         {0x42, 0x04, 0x3F, 0x99, 0xB7, 0xDA, 0x45, 0x3C, 0xA5, 0x69, 0xE7, 0x9D, 0x9A, 0xAE, 0xC3, 0x3D}},
        {"IEditController",
         IEditController::iid,
         {0xDC, 0xD7, 0xBB, 0xE3, 0x77, 0x42, 0x44, 0x8D, 0xA8, 0x74, 0xAA, 0xCC, 0x97, 0x9C, 0x75, 0x9E}},
        {"IPluginFactory",
         IPluginFactory::iid,
         {0x7A, 0x4D, 0x81, 0x1C, 0x52, 0x11, 0x4A, 0x1F, 0xAE, 0xD9, 0xD2, 0xEE, 0x0B, 0x43, 0xBF, 0x9F}},
        {"IMidiMapping",
         IMidiMapping::iid,
         {0xDF, 0x0F, 0xF9, 0xF7, 0x49, 0xB7, 0x46, 0x69, 0xB6, 0x3A, 0xB7, 0x32, 0x7A, 0xDB, 0xF5, 0xE5}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bytesOf(c.iid.toTUID()), c.bytes) << c.name;

    // The words are chosen for their edges: 0xA0B0C0D0 and 0xFFFFFFFF have the top bit set, so a
    // byte that is sign-extended while a word is put together again would spoil the result.
    const FUID words(0x01020304, 0xA0B0C0D0, 0, 0xFFFFFFFF);
    EXPECT_EQ(words.getLong1(), 0x01020304u);
    EXPECT_EQ(words.getLong2(), 0xA0B0C0D0u);
    EXPECT_EQ(words.getLong3(), 0u);
    EXPECT_EQ(words.getLong4(), 0xFFFFFFFFu);
    // A zero word among non-zero ones doesn't make an ID invalid, while a default-constructed one
    // counts as invalid.
    EXPECT_TRUE(words.isValid());
    EXPECT_FALSE(FUID().isValid());
    // The round trip through sixteen bytes must give back the same four words, so writing and
    // reading have to use the same byte order.
    EXPECT_EQ(FUID::fromTUID(words.toTUID()), words);
    EXPECT_NE(words, FUnknown::iid);
}

// Derives the class ID a second way, from the four codes, so the byte literal and the rule behind
// it confirm each other.
TEST(Vst3Identifiers, PluginClassIdIsTheWindowsOrderOfItsFourCodes)
{
    // Holds the literal against a separate copy of its bytes. A host stores this ID to find the
    // plug-in again, so a change to the constant should fail here even if the derivation below
    // were changed along with it.
    EXPECT_EQ(bytesOf(kPluginClassId), (std::vector<int>{0x76, 0x72, 0x6F, 0x43, 0x6E, 0x69, 0x61, 0x74, 0x59, 0x4F,
                                                         0x6D, 0x62, 0x59, 0x4F, 0x6D, 0x62}));
    // The first word from least to most significant byte, the second as two 16-bit halves each
    // least significant byte first, the last two most significant byte first.
    const uint32 corv = 'C' << 24 | 'o' << 16 | 'r' << 8 | 'v';
    const uint32 inta = 'i' << 24 | 'n' << 16 | 't' << 8 | 'a';
    // The FUID constructor takes whole words and lays them out most significant byte first, which
    // gives the starting order for the shuffle below.
    const FUID linuxOrder(corv, inta, 'Y' << 24 | 'O' << 16 | 'm' << 8 | 'b', 'Y' << 24 | 'O' << 16 | 'm' << 8 | 'b');
    const std::vector<int> linuxBytes = bytesOf(linuxOrder.toTUID());
    // Traced for the first two codes: 43 6F 72 76 is reversed to 76 72 6F 43, and 69 6E 74 61
    // swaps within its halves to 6E 69 61 74. The last eight bytes keep their places.
    const std::vector<int> windowsBytes = {linuxBytes[3],  linuxBytes[2],  linuxBytes[1],  linuxBytes[0],
                                           linuxBytes[5],  linuxBytes[4],  linuxBytes[7],  linuxBytes[6],
                                           linuxBytes[8],  linuxBytes[9],  linuxBytes[10], linuxBytes[11],
                                           linuxBytes[12], linuxBytes[13], linuxBytes[14], linuxBytes[15]};
    EXPECT_EQ(bytesOf(kPluginClassId), windowsBytes);
    // The same four codes in the two orders are two different IDs, so the class can't be looked up
    // under the Linux word order.
    EXPECT_NE(FUID::fromTUID(kPluginClassId), linuxOrder);
}

// The host and the plug-in read the same memory, so a field that is added, reordered or packed
// differently would shift whatever follows it. The offsets assume 8-byte pointers and doubles
// aligned to eight.
TEST(Vst3Layout, RecordsSharedWithTheHostHaveTheNaturalX64Layout)
{
    struct Case
    {
        const char* field;
        size_t offset;
        size_t expected;
    };
    // Many of the fields sit behind padding or a long string, where a mistake would show.
    // ParameterInfo.stepCount follows a 4-byte id and three strings of 128 two-byte characters, 4
    // + 3 * 256 = 772. Event.type ends at byte 20, yet the event data starts at 24 because the
    // union holds 8-byte members.
    const std::vector<Case> cases = {
        {"ProcessSetup.sampleRate", offsetof(ProcessSetup, sampleRate), 16},
        {"AudioBusBuffers.silenceFlags", offsetof(AudioBusBuffers, silenceFlags), 8},
        {"AudioBusBuffers.channelBuffers32", offsetof(AudioBusBuffers, channelBuffers32), 16},
        {"ProcessData.inputs", offsetof(ProcessData, inputs), 24},
        {"ProcessData.inputParameterChanges", offsetof(ProcessData, inputParameterChanges), 40},
        {"ProcessData.processContext", offsetof(ProcessData, processContext), 72},
        {"Event.ppqPosition", offsetof(Event, ppqPosition), 8},
        {"Event.type", offsetof(Event, type), 18},
        {"Event.noteOn", offsetof(Event, noteOn), 24},
        {"NoteOnEvent.velocity", offsetof(NoteOnEvent, velocity), 8},
        {"NoteOffEvent.noteId", offsetof(NoteOffEvent, noteId), 8},
        {"DataEvent.bytes", offsetof(DataEvent, bytes), 8},
        {"ProcessContext.sampleRate", offsetof(ProcessContext, sampleRate), 8},
        {"ProcessContext.tempo", offsetof(ProcessContext, tempo), 72},
        {"ProcessContext.timeSigDenominator", offsetof(ProcessContext, timeSigDenominator), 84},
        {"ProcessContext.frameRate", offsetof(ProcessContext, frameRate), 96},
        {"ProcessContext.samplesToNextClock", offsetof(ProcessContext, samplesToNextClock), 104},
        {"ParameterInfo.stepCount", offsetof(ParameterInfo, stepCount), 772},
        {"ParameterInfo.defaultNormalizedValue", offsetof(ParameterInfo, defaultNormalizedValue), 776},
        {"ParameterInfo.flags", offsetof(ParameterInfo, flags), 788},
        {"BusInfo.name", offsetof(BusInfo, name), 12},
        {"BusInfo.flags", offsetof(BusInfo, flags), 272},
        {"PFactoryInfo.flags", offsetof(PFactoryInfo, flags), 448},
        {"PClassInfo2.classFlags", offsetof(PClassInfo2, classFlags), 116},
        {"PClassInfo2.sdkVersion", offsetof(PClassInfo2, sdkVersion), 376},
        {"PClassInfoW.classFlags", offsetof(PClassInfoW, classFlags), 180},
        {"PClassInfoW.sdkVersion", offsetof(PClassInfoW, sdkVersion), 568},
        {"UnitInfo.programListId", offsetof(UnitInfo, programListId), 264},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.offset, c.expected) << c.field;
}

namespace {

// A host's component handler that records which function each call reached.
class RecordingHandler : public IComponentHandler
{
public:
    // Declared here and not in the interface, so its table entries come after the inherited ones
    // and the slot numbers used by the tests are not moved.
    virtual ~RecordingHandler() = default;
    tresult PLUGIN_API queryInterface(const TUID queryIid, void** obj) override
    {
        // On a match the macro stores the cast pointer, adds a reference and returns, so the lines
        // after it are reached only for other IDs. FUnknown is answered through the one interface
        // this class has.
        QUERY_INTERFACE(queryIid, obj, FUnknown::iid, IComponentHandler)
        QUERY_INTERFACE(queryIid, obj, IComponentHandler::iid, IComponentHandler)
        *obj = nullptr;
        return kNoInterface;
    }
    // Returns the new count, so the first call on a fresh handler gives 2. The release below
    // deletes nothing, which lets the tests keep handlers on the stack and read refs afterwards.
    uint32 PLUGIN_API addRef() override { return static_cast<uint32>(++refs); }
    uint32 PLUGIN_API release() override { return static_cast<uint32>(--refs); }
    tresult PLUGIN_API beginEdit(ParamID id) override { return record("beginEdit", id, 0.0); }
    tresult PLUGIN_API performEdit(ParamID id, ParamValue value) override { return record("performEdit", id, value); }
    tresult PLUGIN_API endEdit(ParamID id) override { return record("endEdit", id, 0.0); }
    // The flags are stored in lastId, since the record has no field of its own for them.
    tresult PLUGIN_API restartComponent(int32 flags) override
    {
        return record("restartComponent", static_cast<ParamID>(flags), 0.0);
    }

    // Starts at 1 for the test's own reference. A holder that keeps the handler raises it to 2 and
    // must bring it back to 1.
    int refs = 1;
    std::string last;
    ParamID lastId = 0;
    ParamValue lastValue = 0.0;

private:
    // Overwrites the previous call, so a test has to look at the fields before making the next
    // one. Calls without a value leave 0.0 in lastValue.
    tresult record(const char* name, ParamID id, ParamValue value)
    {
        last = name;
        lastId = id;
        lastValue = value;
        return kResultOk;
    }
};

// A host's stream over a byte vector; it records the function reached.
class RecordingStream : public IBStream
{
public:
    virtual ~RecordingStream() = default;
    tresult PLUGIN_API queryInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    // Fixed answers, with no count behind them: the stream belongs to the test's stack frame and
    // nothing may depend on its references.
    uint32 PLUGIN_API addRef() override { return 2; }
    uint32 PLUGIN_API release() override { return 1; }
    tresult PLUGIN_API read(void* buffer, int32 numBytes, int32* numBytesRead) override
    {
        last = "read";
        // A read near the end is shortened to what is left and still succeeds; the caller learns
        // the real length from numBytesRead. With three bytes held and position 1, a request for
        // two gives min(2, 3 - 1) = 2.
        const int32 count = std::min<int32>(numBytes, static_cast<int32>(bytes.size() - position));
        std::memcpy(buffer, bytes.data() + position, static_cast<size_t>(count));
        position += static_cast<size_t>(count);
        if (numBytesRead)
            *numBytesRead = count;
        return kResultOk;
    }
    // Appends at the end whatever the position is, and leaves the position where it was. After
    // writing three bytes a read would still start from the old place.
    tresult PLUGIN_API write(void* buffer, int32 numBytes, int32* numBytesWritten) override
    {
        last = "write";
        const auto* data = static_cast<const char*>(buffer);
        bytes.insert(bytes.end(), data, data + numBytes);
        if (numBytesWritten)
            *numBytesWritten = numBytes;
        return kResultOk;
    }
    // The mode is recorded in the name but doesn't affect the result: pos is taken as an absolute
    // offset. Mode 0 thus leaves "seek0" in last.
    tresult PLUGIN_API seek(int64 pos, int32 mode, int64* result) override
    {
        last = "seek" + std::to_string(mode);
        position = static_cast<size_t>(pos);
        if (result)
            *result = pos;
        return kResultOk;
    }
    tresult PLUGIN_API tell(int64* pos) override
    {
        last = "tell";
        *pos = static_cast<int64>(position);
        return kResultOk;
    }

    std::vector<char> bytes;
    // Index of the next byte to read. It must stay within the bytes, because read subtracts it
    // from their number.
    size_t position = 0;
    std::string last;
};

// A host's queue and change list with one queue of three points, and an event list.
class FakeQueue : public IParamValueQueue
{
public:
    virtual ~FakeQueue() = default;
    tresult PLUGIN_API queryInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 2; }
    uint32 PLUGIN_API release() override { return 1; }
    ParamID PLUGIN_API getParameterId() override { return 32767; }
    int32 PLUGIN_API getPointCount() override { return 3; }
    // Offset and value are computed from the index, so a caller can tell that its index arrived:
    // point 2 has offset 20 and value 0.5. The index is not checked against the three points.
    tresult PLUGIN_API getPoint(int32 index, int32& sampleOffset, ParamValue& value) override
    {
        sampleOffset = index * 10;
        value = 0.25 * index;
        return kResultOk;
    }
    // Stores nothing; it folds both inputs into the returned index, so one number proves that the
    // integer and the floating-point argument each came through.
    tresult PLUGIN_API addPoint(int32 sampleOffset, ParamValue value, int32& index) override
    {
        index = sampleOffset + static_cast<int32>(value * 100);
        return kResultOk;
    }
};

class FakeChanges : public IParameterChanges
{
public:
    virtual ~FakeChanges() = default;
    tresult PLUGIN_API queryInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 2; }
    uint32 PLUGIN_API release() override { return 1; }
    int32 PLUGIN_API getParameterCount() override { return 1; }
    // One queue exists, so index 0 gives it and other indexes give null. The queue is a member of
    // this object and must not be used after the object is gone.
    IParamValueQueue* PLUGIN_API getParameterData(int32 index) override { return index == 0 ? &queue : nullptr; }
    // Hands the ID back as the index, which shows that the ID was read through its reference.
    IParamValueQueue* PLUGIN_API addParameterData(const ParamID& id, int32& index) override
    {
        index = static_cast<int32>(id);
        return &queue;
    }
    FakeQueue queue;
};

} // namespace

// Each call names a slot by number and then checks which function ran and what it received. Slots
// 0 to 2 belong to FUnknown, so an interface derived directly from it starts at slot 3. The slot
// numbers are the contract here and mustn't be adjusted to suit a changed header.
TEST(Vst3Vtables, HostInterfacesAreReachedInTheirSlotOrder)
{
    RecordingHandler handler;
    IComponentHandler* asHandler = &handler;
    EXPECT_EQ(callSlot<tresult>(asHandler, 3, ParamID{7}), kResultOk);
    EXPECT_EQ(handler.last, "beginEdit");
    EXPECT_EQ(handler.lastId, 7u);
    // An integer and a double are passed in different kinds of registers on x64, so checking both
    // shows that the signature matches and not merely the slot.
    callSlot<tresult>(asHandler, 4, ParamID{8}, 0.75);
    EXPECT_EQ(handler.last, "performEdit");
    EXPECT_EQ(handler.lastId, 8u);
    EXPECT_EQ(handler.lastValue, 0.75);
    callSlot<tresult>(asHandler, 5, ParamID{9});
    EXPECT_EQ(handler.last, "endEdit");
    // The previous call left 9 in lastId, so finding 8 afterwards proves that the flags of this
    // call were received.
    callSlot<tresult>(asHandler, 6, int32{kLatencyChanged});
    EXPECT_EQ(handler.last, "restartComponent");
    EXPECT_EQ(handler.lastId, 8u);
    EXPECT_EQ(callSlot<uint32>(asHandler, 1), 2u);
    EXPECT_EQ(callSlot<uint32>(asHandler, 2), 1u);
    void* found = nullptr;
    // The ID is turned into a byte pointer before the call, because the template would otherwise
    // pass the FUID object itself by value.
    EXPECT_EQ(callSlot<tresult>(asHandler, 0, static_cast<const int8*>(IComponentHandler::iid), &found), kResultOk);
    EXPECT_EQ(found, asHandler);
    // Gives back the reference that the query added.
    handler.release();

    RecordingStream stream;
    IBStream* asStream = &stream;
    char data[3] = {'a', 'b', 'c'};
    int32 count = 0;
    callSlot<tresult>(asStream, 4, static_cast<void*>(data), int32{3}, &count);
    EXPECT_EQ(stream.last, "write");
    // Starts at a value that neither the seek nor the tell below would give, so it can't pass for
    // a result.
    int64 position = -1;
    // The seek to 1 makes the read return "bc" instead of "ab", and the two bytes read then take
    // the position from 1 to 3, which tell reports.
    callSlot<tresult>(asStream, 5, int64{1}, int32{IBStream::kIBSeekSet}, &position);
    EXPECT_EQ(stream.last, "seek0");
    char back[2] = {};
    callSlot<tresult>(asStream, 3, static_cast<void*>(back), int32{2}, &count);
    EXPECT_EQ(stream.last, "read");
    EXPECT_EQ(std::string(back, 2), "bc");
    callSlot<tresult>(asStream, 6, &position);
    EXPECT_EQ(stream.last, "tell");
    EXPECT_EQ(position, 3);

    FakeChanges changes;
    IParameterChanges* asChanges = &changes;
    EXPECT_EQ(callSlot<int32>(asChanges, 3), 1);
    auto* queue = callSlot<IParamValueQueue*>(asChanges, 4, int32{0});
    // Stops the test on a mismatch, since the calls further down read the virtual table through
    // this pointer.
    ASSERT_EQ(queue, &changes.queue);
    const ParamID id = 12;
    int32 index = -1;
    // The method takes its ID and index by reference, which a caller through the table sees as two
    // addresses.
    EXPECT_EQ(callSlot<IParamValueQueue*>(asChanges, 5, &id, &index), &changes.queue);
    EXPECT_EQ(index, 12);
    EXPECT_EQ(callSlot<ParamID>(queue, 3), 32767u);
    EXPECT_EQ(callSlot<int32>(queue, 4), 3);
    int32 offset = 0;
    ParamValue value = 0.0;
    callSlot<tresult>(queue, 5, int32{2}, &offset, &value);
    EXPECT_EQ(offset, 20);
    EXPECT_EQ(value, 0.5);
    // The fake answers 5 + 0.25 * 100 = 30, so a lost or swapped argument would give another
    // number.
    callSlot<tresult>(queue, 6, int32{5}, 0.25, &index);
    EXPECT_EQ(index, 30);

    vst3test::Events events;
    IEventList* asEvents = &events;
    Event note{};
    note.type = Event::kNoteOnEvent;
    note.noteOn.pitch = 60;
    // The event is added through slot 5 before slots 3 and 4 are tried, so that there is something
    // to count and to read back. The copy starts zeroed, so its pitch of 60 can come only from the
    // list.
    callSlot<tresult>(asEvents, 5, &note);
    EXPECT_EQ(callSlot<int32>(asEvents, 3), 1);
    Event copy{};
    EXPECT_EQ(callSlot<tresult>(asEvents, 4, int32{0}, &copy), kResultOk);
    EXPECT_EQ(copy.noteOn.pitch, 60);
}

namespace {

// A minimal effect on the audio effect base; counts its destruction.
class TestEffect : public AudioEffect
{
public:
    // The counter is optional, since a test that keeps the effect on the stack has no need of it.
    // When given, it must outlive the effect, because the destructor writes to it.
    explicit TestEffect(int* destroyed = nullptr) : destroyed_(destroyed) {}
    ~TestEffect() override
    {
        if (destroyed_)
            ++*destroyed_;
    }
    tresult PLUGIN_API process(ProcessData& data) override
    {
        // Keeps the sample count as proof that the host's ProcessData reached this override; the
        // audio buffers aren't touched.
        processed = data.numSamples;
        return kResultOk;
    }
    // Opens the base's stored setup to the tests, which need it to see whether a refused setup
    // left the old values in place.
    const ProcessSetup& setup() const { return processSetup; }
    int32 processed = 0;

private:
    int* destroyed_;
};

class TestController : public EditControllerEx1
{
public:
    // The container is a member of the base that tests can't reach from outside; through this they
    // add parameters the way a controller would.
    ParameterContainer& container() { return parameters; }
};

// The shape of a plug-in whose component and controller are one object: one reference count
// (the effect's), the controller interfaces answered in front of the effect's.
class TestCombined : public AudioEffect, public EditControllerEx1, public IMidiMapping
{
public:
    explicit TestCombined(int* destroyed) : destroyed_(destroyed) {}
    ~TestCombined() override { ++*destroyed_; }

    // The two interfaces answered here are found first; the rest, FUnknown included, is left to
    // the effect. The controller base's own query isn't consulted, so another interface of that
    // base must get a line here to be found.
    tresult PLUGIN_API queryInterface(const TUID queryIid, void** obj) override
    {
        QUERY_INTERFACE(queryIid, obj, IEditController::iid, IEditController)
        QUERY_INTERFACE(queryIid, obj, IMidiMapping::iid, IMidiMapping)
        return AudioEffect::queryInterface(queryIid, obj);
    }
    // Both bases bring their own counting. This one override replaces it in each of them, so a
    // reference taken through a controller pointer and one taken through a component pointer end
    // up in the effect's count.
    uint32 PLUGIN_API addRef() override { return AudioEffect::addRef(); }
    uint32 PLUGIN_API release() override { return AudioEffect::release(); }
    // A host initialises the component and the controller separately, and both calls land here on
    // one object. The second gets kResultFalse from the effect, which is turned into success so
    // that the host doesn't take the controller for failed. Other results are passed on unchanged.
    tresult PLUGIN_API initialize(FUnknown* context) override
    {
        ++initializeCalls;
        const tresult result = AudioEffect::initialize(context);
        if (result == kResultOk)
            ++initializations;
        return result == kResultFalse ? kResultOk : result;
    }
    tresult PLUGIN_API terminate() override { return AudioEffect::terminate(); }
    // The component and the controller interface declare this method with the same signature, so
    // one override answers for both.
    tresult PLUGIN_API setState(IBStream*) override { return kResultOk; }
    tresult PLUGIN_API getState(IBStream*) override { return kResultOk; }
    tresult PLUGIN_API process(ProcessData&) override { return kResultOk; }
    tresult PLUGIN_API getMidiControllerAssignment(int32, int16, CtrlNumber controller, ParamID& id) override
    {
        // Bus and channel are ignored; the ID is the controller number moved up by 10000, so
        // controller 7 becomes 10007.
        id = 10000 + static_cast<ParamID>(controller);
        return kResultOk;
    }

    int initializeCalls = 0;
    int initializations = 0;

private:
    // Unlike in TestEffect, the pointer must not be null, since the destructor writes through it
    // unchecked.
    int* destroyed_;
};

template <typename Interface, typename Object>
Interface* query(Object& object, const FUID& iid)
{
    // The void pointer can be cast back only because queryInterface stores a pointer of the very
    // type that was asked for, so Interface and iid must name the same interface. A successful
    // result carries a reference that the caller has to release.
    void* found = nullptr;
    if (object.queryInterface(iid, &found) != kResultOk)
        return nullptr;
    return static_cast<Interface*>(found);
}

} // namespace

// The effect starts with one reference and each successful query adds one, so five queries make
// six. The releases at the end then account for every one of them, down to zero.
TEST(Vst3AudioEffect, QueryAnswersItsInterfacesWithOneMoreReferenceAndReleaseDeletes)
{
    int destroyed = 0;
    auto* effect = new TestEffect(&destroyed);
    EXPECT_EQ(query<IAudioProcessor>(*effect, IAudioProcessor::iid), static_cast<IAudioProcessor*>(effect));
    EXPECT_EQ(query<IComponent>(*effect, IComponent::iid), static_cast<IComponent*>(effect));
    // The pointer is not kept, yet its reference still counts. It's given back further down
    // through another interface of the same object.
    EXPECT_NE(query<IPluginBase>(*effect, IPluginBase::iid), nullptr);
    EXPECT_NE(query<IConnectionPoint>(*effect, IConnectionPoint::iid), nullptr);
    FUnknown* unknown = query<FUnknown>(*effect, FUnknown::iid);
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(effect->getRefCount(), 6);

    // Starts as a non-null value, so the check below proves that a failed query clears the output
    // instead of leaving it alone.
    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(effect->queryInterface(IEditController::iid, &none), kNoInterface);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(effect->queryInterface(IEditController::iid, nullptr), kInvalidArgument);
    // Neither failed query may leave a reference behind; otherwise the object would outlive its
    // last release.
    EXPECT_EQ(effect->getRefCount(), 6);

    // Every interface pointer reaches the one count.
    IAudioProcessor* processor = effect;
    // The table calls below and the ordinary ones take turns through different base parts, and the
    // count still falls in one sequence from 6 to 1.
    IComponent* component = effect;
    EXPECT_EQ(callSlot<uint32>(processor, 2), 5u);
    EXPECT_EQ(callSlot<uint32>(component, 2), 4u);
    EXPECT_EQ(unknown->release(), 3u);
    EXPECT_EQ(processor->release(), 2u);
    EXPECT_EQ(component->release(), 1u);
    EXPECT_EQ(destroyed, 0);
    // The last release deletes the effect, so the pointers into it are dead from here on. The
    // counter lives outside the object and can still be read.
    EXPECT_EQ(effect->release(), 0u);
    EXPECT_EQ(destroyed, 1);
}

// The effect lives on the stack and must not be released to zero. The steps build on each other:
// initialise, add buses, query and change them, set up, process, terminate.
TEST(Vst3AudioEffect, ComponentAndProcessorSlotsReachTheBusesAndSetup)
{
    TestEffect effect;
    IComponent* component = &effect;
    IAudioProcessor* processor = &effect;
    EXPECT_EQ(callSlot<tresult>(component, 3, static_cast<FUnknown*>(nullptr)), kResultOk);
    effect.addAudioInput(u"Stereo In", SpeakerArr::kStereo);
    // The flag value 0 leaves out kDefaultActive, so this bus is still inactive when the test
    // switches it on later.
    effect.addAudioInput(u"Sidechain", SpeakerArr::kStereo, kAux, 0);
    effect.addAudioOutput(u"Stereo Out", SpeakerArr::kStereo);
    effect.addEventInput(u"Midi In");

    EXPECT_EQ(callSlot<int32>(component, 7, int32{kAudio}, int32{kInput}), 2);
    EXPECT_EQ(callSlot<int32>(component, 7, int32{kEvent}, int32{kInput}), 1);
    EXPECT_EQ(callSlot<int32>(component, 7, int32{kEvent}, int32{kOutput}), 0);
    // An unknown media type has no buses, so the count is 0 rather than an error.
    EXPECT_EQ(callSlot<int32>(component, 7, int32{5}, int32{kInput}), 0);
    BusInfo info{};
    EXPECT_EQ(callSlot<tresult>(component, 8, int32{kAudio}, int32{kInput}, int32{1}, &info), kResultTrue);
    EXPECT_EQ(std::u16string(info.name), u"Sidechain");
    EXPECT_EQ(info.mediaType, kAudio);
    EXPECT_EQ(info.direction, kInput);
    EXPECT_EQ(info.channelCount, 2);
    EXPECT_EQ(info.busType, kAux);
    EXPECT_EQ(info.flags, 0u);
    EXPECT_EQ(effect.getBusInfo(kEvent, kInput, 0, info), kResultTrue);
    EXPECT_EQ(std::u16string(info.name), u"Midi In");
    // No channel count was given when the event bus was added, so this shows the default of
    // sixteen, and the line after it the default flag.
    EXPECT_EQ(info.channelCount, 16);
    EXPECT_EQ(info.flags, uint32{BusInfo::kDefaultActive});
    // Probes just outside both ends of the valid range, which is 0 to 1 for two inputs.
    for (int32 index : {-1, 2})
        EXPECT_EQ(effect.getBusInfo(kAudio, kInput, index, info), kInvalidArgument) << index;
    EXPECT_EQ(callSlot<tresult>(component, 10, int32{kAudio}, int32{kInput}, int32{1}, TBool{1}), kResultTrue);
    EXPECT_TRUE(effect.getAudioInput(1)->isActive());
    EXPECT_EQ(effect.activateBus(kAudio, kOutput, 3, 1), kInvalidArgument);
    EXPECT_EQ(callSlot<tresult>(component, 11, TBool{1}), kResultOk);

    // One arrangement is given for two input buses. The first takes it, and the second, beyond the
    // end of the list, must keep its stereo arrangement.
    SpeakerArrangement ins[] = {SpeakerArr::kMono};
    SpeakerArrangement outs[] = {SpeakerArr::kMono};
    EXPECT_EQ(callSlot<tresult>(processor, 3, ins, int32{1}, outs, int32{1}), kResultTrue);
    SpeakerArrangement arrangement = 0;
    EXPECT_EQ(callSlot<tresult>(processor, 4, int32{kOutput}, int32{0}, &arrangement), kResultTrue);
    EXPECT_EQ(arrangement, SpeakerArr::kMono);
    EXPECT_EQ(effect.getBusArrangement(kInput, 1, arrangement), kResultTrue);
    EXPECT_EQ(arrangement, SpeakerArr::kStereo);
    EXPECT_EQ(effect.getBusArrangement(kOutput, 1, arrangement), kInvalidArgument);
    // Two outputs are requested but the effect has one output bus, so the request is turned down.
    EXPECT_EQ(effect.setBusArrangements(ins, 1, outs, 2), kResultFalse);
    EXPECT_EQ(callSlot<tresult>(processor, 5, int32{kSample32}), kResultTrue);
    EXPECT_EQ(callSlot<tresult>(processor, 5, int32{kSample64}), kResultFalse);
    EXPECT_EQ(callSlot<uint32>(processor, 6), 0u);
    ProcessSetup setup{kOffline, kSample32, 512, 96000.0};
    EXPECT_EQ(callSlot<tresult>(processor, 7, &setup), kResultOk);
    EXPECT_EQ(effect.setup().sampleRate, 96000.0);
    EXPECT_EQ(effect.setup().maxSamplesPerBlock, 512);
    // A refused setup must change nothing: the rate stays at 96000 and does not become 48000.
    ProcessSetup doubles{kRealtime, kSample64, 64, 48000.0};
    EXPECT_EQ(effect.setupProcessing(doubles), kResultFalse);
    EXPECT_EQ(effect.setup().sampleRate, 96000.0);
    // Slot 9 has to lead to the override in TestEffect, which the count of 77 confirms.
    ProcessData data;
    data.numSamples = 77;
    EXPECT_EQ(callSlot<tresult>(processor, 9, &data), kResultOk);
    EXPECT_EQ(effect.processed, 77);
    EXPECT_EQ(callSlot<uint32>(processor, 10), kNoTail);

    // terminate removes the buses and allows a new initialize.
    EXPECT_EQ(callSlot<tresult>(component, 4), kResultOk);
    EXPECT_EQ(effect.getBusCount(kAudio, kInput), 0);
    // Without the terminate before it, this call would be answered with kResultFalse.
    EXPECT_EQ(effect.initialize(nullptr), kResultOk);
}

// The base takes a reference to the host context once and must give it back in terminate. A second
// initialize is refused before it touches the context, so the handler's count stays at 2 instead
// of rising to 3.
TEST(Vst3ComponentBase, SecondInitializeAnswersFalseAndHoldsTheContextOnce)
{
    RecordingHandler context;
    TestEffect effect;
    EXPECT_EQ(effect.initialize(&context), kResultOk);
    EXPECT_EQ(context.refs, 2);
    EXPECT_EQ(effect.initialize(&context), kResultFalse);
    EXPECT_EQ(effect.initialize(nullptr), kResultFalse);
    EXPECT_EQ(context.refs, 2);
    EXPECT_EQ(effect.getHostContext(), &context);
    EXPECT_EQ(effect.terminate(), kResultOk);
    EXPECT_EQ(context.refs, 1);
    EXPECT_EQ(effect.getHostContext(), nullptr);

    // A null context is an initialisation too.
    TestEffect second;
    // The state of being initialised must therefore be kept apart from the context pointer, which
    // is null in this case.
    EXPECT_EQ(second.initialize(nullptr), kResultOk);
    EXPECT_EQ(second.initialize(nullptr), kResultFalse);

    TestEffect peer;
    EXPECT_EQ(second.connect(&peer), kResultOk);
    // The connection holds a reference to its peer, and disconnect returns it. As the peer is on
    // the stack, its count must be back at 1 before it goes out of scope.
    EXPECT_EQ(peer.getRefCount(), 2);
    EXPECT_EQ(second.connect(&peer), kResultFalse);
    EXPECT_EQ(second.connect(nullptr), kInvalidArgument);
    // The effect is a valid object but not the connected one, so the connection to the peer must
    // survive this call.
    EXPECT_EQ(second.disconnect(&effect), kResultFalse);
    EXPECT_EQ(second.disconnect(&peer), kResultOk);
    EXPECT_EQ(peer.getRefCount(), 1);
}

// Keeps position and ID apart: the list is indexed by the order of adding, while values and texts
// are reached by the parameter's ID.
TEST(Vst3EditController, ParametersAreListedInOrderAndFoundById)
{
    TestController controller;
    IEditController* edit = &controller;
    ParameterContainer& parameters = controller.container();
    ASSERT_NE(parameters.addParameter(u"Gain", nullptr, 0, 0.5f, ParameterInfo::kCanAutomate, 0), nullptr);
    ASSERT_NE(parameters.addParameter(u"Bypass", nullptr, 1, 0.0,
                                      ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass, 32767),
              nullptr);
    ASSERT_NE(parameters.addParameter(u"Controller 1", nullptr, 0, 0.0, 0, 10000), nullptr);
    // A repeated ID is refused with null and, like the null title after it, leaves the list as it
    // was, so the count below is 3.
    EXPECT_EQ(parameters.addParameter(u"Again", nullptr, 0, 0.0, 0, 32767), nullptr);
    EXPECT_EQ(parameters.addParameter(static_cast<const TChar*>(nullptr)), nullptr);

    EXPECT_EQ(callSlot<int32>(edit, 8), 3);
    ParameterInfo info{};
    EXPECT_EQ(callSlot<tresult>(edit, 9, int32{1}, &info), kResultTrue);
    EXPECT_EQ(info.id, 32767u);
    EXPECT_EQ(std::u16string(info.title), u"Bypass");
    EXPECT_EQ(info.stepCount, 1);
    EXPECT_EQ(info.flags, ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass);
    EXPECT_EQ(info.unitId, kRootUnitId);
    // Valid indexes run from 0 to 2; one step beyond either end is answered with kResultFalse.
    EXPECT_EQ(controller.getParameterInfo(3, info), kResultFalse);
    EXPECT_EQ(controller.getParameterInfo(-1, info), kResultFalse);

    EXPECT_EQ(callSlot<ParamValue>(edit, 14, ParamID{0}), 0.5);
    // Values are limited to the range 0 to 1, so 1.5 is accepted but stored as 1.0.
    EXPECT_EQ(callSlot<tresult>(edit, 15, ParamID{10000}, 1.5), kResultTrue);
    EXPECT_EQ(controller.getParamNormalized(10000), 1.0);
    // An unknown ID can't be set, and reading it gives 0.0. That is also a legal value, so the
    // read alone doesn't tell whether the parameter exists.
    EXPECT_EQ(controller.setParamNormalized(10001, 0.5), kResultFalse);
    EXPECT_EQ(controller.getParamNormalized(10001), 0.0);

    String128 text{};
    // With a step count of 1 the parameter is a switch, and 0.75 falls on its upper side. The
    // continuous parameter below is printed with four decimals instead.
    EXPECT_EQ(callSlot<tresult>(edit, 10, ParamID{32767}, 0.75, static_cast<TChar*>(text)), kResultTrue);
    EXPECT_EQ(std::u16string(text), u"On");
    EXPECT_EQ(controller.getParamStringByValue(0, 0.25, text), kResultTrue);
    EXPECT_EQ(std::u16string(text), u"0.2500");
    ParamValue parsed = 0.0;
    // The leading blank must be skipped; text that holds no number is refused further down.
    TChar input[] = u" 0.125";
    EXPECT_EQ(callSlot<tresult>(edit, 11, ParamID{0}, static_cast<TChar*>(input), &parsed), kResultTrue);
    EXPECT_EQ(parsed, 0.125);
    TChar bad[] = u"x";
    EXPECT_EQ(controller.getParamValueByString(0, bad, parsed), kResultFalse);
    // These parameters have no plain range of their own, so both conversions return the value
    // unchanged.
    EXPECT_EQ(callSlot<ParamValue>(edit, 12, ParamID{0}, 0.3), 0.3);
    EXPECT_EQ(callSlot<ParamValue>(edit, 13, ParamID{0}, 0.3), 0.3);
    EXPECT_EQ(callSlot<tresult>(edit, 5, static_cast<IBStream*>(nullptr)), kNotImplemented);
    EXPECT_EQ(callSlot<IPlugView*>(edit, 17, "editor"), nullptr);
}

// The controller keeps a reference to the handler for as long as it lives, and without a handler
// an edit is answered with kResultFalse.
TEST(Vst3EditController, ComponentHandlerIsHeldAndEditsReachIt)
{
    RecordingHandler handler;
    {
        TestController controller;
        EXPECT_EQ(controller.performEdit(1, 0.5), kResultFalse);
        EXPECT_EQ(callSlot<tresult>(static_cast<IEditController*>(&controller), 16,
                                    static_cast<IComponentHandler*>(&handler)),
                  kResultTrue);
        EXPECT_EQ(handler.refs, 2);
        // Setting the same handler again must not add a second reference, because the destructor
        // would return just one.
        EXPECT_EQ(controller.setComponentHandler(&handler), kResultTrue);
        EXPECT_EQ(handler.refs, 2);
        EXPECT_EQ(controller.beginEdit(4), kResultOk);
        EXPECT_EQ(handler.last, "beginEdit");
        EXPECT_EQ(controller.performEdit(4, 0.25), kResultOk);
        EXPECT_EQ(handler.last, "performEdit");
        EXPECT_EQ(handler.lastValue, 0.25);
        EXPECT_EQ(controller.endEdit(4), kResultOk);
        EXPECT_EQ(handler.last, "endEdit");
    }
    // Read after the inner scope has closed, so the controller is gone and must have given its
    // reference back.
    EXPECT_EQ(handler.refs, 1);
}

// Three successful queries bring the count to four. The refused IAudioProcessor query adds none,
// as a separate controller has no processing side.
TEST(Vst3EditController, ControllerInterfacesAndTheRootUnit)
{
    auto* controller = new TestController;
    EXPECT_EQ(query<IEditController>(*controller, IEditController::iid), static_cast<IEditController*>(controller));
    IEditController2* second = query<IEditController2>(*controller, IEditController2::iid);
    ASSERT_NE(second, nullptr);
    IUnitInfo* units = query<IUnitInfo>(*controller, IUnitInfo::iid);
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(query<IAudioProcessor>(*controller, IAudioProcessor::iid), nullptr);
    EXPECT_EQ(controller->getRefCount(), 4);

    EXPECT_EQ(callSlot<tresult>(second, 3, int32{kLinearMode}), kResultTrue);
    EXPECT_EQ(callSlot<tresult>(second, 4, TBool{1}), kResultFalse);
    // With no units added there is still the root unit, which has no parent and no program list
    // and is also the selected one.
    EXPECT_EQ(callSlot<int32>(units, 3), 1);
    UnitInfo unit{};
    EXPECT_EQ(callSlot<tresult>(units, 4, int32{0}, &unit), kResultTrue);
    EXPECT_EQ(unit.id, kRootUnitId);
    EXPECT_EQ(unit.parentUnitId, kNoParentUnitId);
    EXPECT_EQ(unit.programListId, kNoProgramListId);
    EXPECT_EQ(callSlot<int32>(units, 5), 0);
    EXPECT_EQ(callSlot<UnitID>(units, 11), kRootUnitId);
    units->release();
    second->release();
    controller->release();
    // The fourth release brings the count to zero, so the controller must not be touched
    // afterwards.
    EXPECT_EQ(controller->release(), 0u);
}

// The references taken through three interfaces, plus the one from creation, are all counted by
// the effect, and giving them back through different pointers must delete the object exactly once.
TEST(Vst3Combined, OneObjectAnswersBothSidesWithOneCount)
{
    int destroyed = 0;
    auto* plugin = new TestCombined(&destroyed);
    auto* controller = query<IEditController>(*plugin, IEditController::iid);
    auto* component = query<IComponent>(*plugin, IComponent::iid);
    auto* mapping = query<IMidiMapping>(*plugin, IMidiMapping::iid);
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(component, nullptr);
    ASSERT_NE(mapping, nullptr);
    // The base has to be named, because both bases have a getRefCount and the controller's own
    // count isn't the one in use.
    EXPECT_EQ(plugin->AudioEffect::getRefCount(), 4);

    // Component and controller are initialised separately; the object counts one initialisation.
    EXPECT_EQ(callSlot<tresult>(component, 3, static_cast<FUnknown*>(nullptr)), kResultOk);
    EXPECT_EQ(callSlot<tresult>(controller, 3, static_cast<FUnknown*>(nullptr)), kResultOk);
    EXPECT_EQ(plugin->initializeCalls, 2);
    EXPECT_EQ(plugin->initializations, 1);
    ParamID id = 0;
    // Reaches the mapping through its own table pointer, so the generated call has to adjust the
    // object address before the override runs.
    EXPECT_EQ(callSlot<tresult>(mapping, 3, int32{0}, int16{0}, CtrlNumber{7}, &id), kResultOk);
    EXPECT_EQ(id, 10007u);

    // The controller's interface leads back to the component through the same object.
    void* back = nullptr;
    EXPECT_EQ(controller->queryInterface(IAudioProcessor::iid, &back), kResultOk);
    EXPECT_EQ(back, static_cast<IAudioProcessor*>(plugin));
    // Returns the reference of the query just made, so the releases that follow start from 4.
    static_cast<IAudioProcessor*>(back)->release();
    EXPECT_EQ(controller->release(), 3u);
    EXPECT_EQ(mapping->release(), 2u);
    EXPECT_EQ(component->release(), 1u);
    // FUnknown is a base of the object along several paths, so a direct cast would be ambiguous;
    // naming IAudioProcessor first selects one of them.
    EXPECT_EQ(static_cast<FUnknown*>(static_cast<IAudioProcessor*>(plugin))->release(), 0u);
    EXPECT_EQ(destroyed, 1);
}

namespace {

// Counts calls of the creation function and is not reset, so the factory test's expected total
// relies on no earlier calls in the same process.
int createdInstances = 0;

// Has the signature the factory needs for creating a class. A non-null context makes it give no
// object, though the call is still counted. The returned object has one reference, which passes to
// the caller.
FUnknown* createTestEffect(void* context)
{
    ++createdInstances;
    if (context)
        return nullptr;
    return static_cast<IAudioProcessor*>(new TestEffect);
}

} // namespace

TEST(Vst3Factory, ClassRecordsAndInstanceCreation)
{
    auto* factory = new CPluginFactory(
        PFactoryInfo("Corvalen", "https://example.invalid", "mail@example.invalid", PFactoryInfo::kUnicode));
    // Set by hand here because the test builds the factory itself. The factory clears this pointer
    // when it is deleted, which the last line of the test checks.
    gPluginFactory = factory;
    // The vendor is passed as null and must come out as an empty string when the record is read
    // back.
    PClassInfo2 record(kPluginClassId, PClassInfo::kManyInstances, kVstAudioEffectClass, "YOmbrel", 0,
                       PlugType::kFxDynamics, nullptr, "7.10", "VST 3.5.2");
    // A class without a creation function can't be registered, and the refusal leaves no record
    // behind, since the class count below is 1.
    EXPECT_FALSE(factory->registerClass(&record, nullptr));
    EXPECT_TRUE(factory->registerClass(&record, createTestEffect));
    EXPECT_TRUE(factory->isClassRegistered(FUID::fromTUID(kPluginClassId)));
    EXPECT_FALSE(factory->isClassRegistered(IComponent::iid));

    IPluginFactory* base = factory;
    PFactoryInfo factoryInfo;
    EXPECT_EQ(callSlot<tresult>(base, 3, &factoryInfo), kResultOk);
    EXPECT_EQ(std::string(factoryInfo.vendor), "Corvalen");
    EXPECT_EQ(factoryInfo.flags, PFactoryInfo::kUnicode);
    EXPECT_EQ(callSlot<int32>(base, 4), 1);
    PClassInfo info;
    EXPECT_EQ(callSlot<tresult>(base, 5, int32{0}, &info), kResultOk);
    EXPECT_EQ(bytesOf(info.cid), bytesOf(kPluginClassId));
    EXPECT_EQ(std::string(info.category), "Audio Module Class");
    EXPECT_EQ(info.cardinality, 0x7FFFFFFF);
    EXPECT_EQ(factory->getClassInfo(1, &info), kInvalidArgument);

    // The same factory object answers the newer interface, and the reference this adds is returned
    // before instances are created.
    auto* third = query<IPluginFactory3>(*factory, IPluginFactory3::iid);
    ASSERT_EQ(third, static_cast<IPluginFactory3*>(factory));
    PClassInfo2 info2;
    EXPECT_EQ(callSlot<tresult>(third, 7, int32{0}, &info2), kResultOk);
    EXPECT_EQ(std::string(info2.subCategories), "Fx|Dynamics");
    EXPECT_EQ(std::string(info2.vendor), "");
    EXPECT_EQ(std::string(info2.sdkVersion), "VST 3.5.2");
    // The record was registered with narrow strings; name and version are widened to 16-bit
    // characters for this form, while the category stays narrow.
    PClassInfoW infoW;
    EXPECT_EQ(callSlot<tresult>(third, 8, int32{0}, &infoW), kResultOk);
    EXPECT_EQ(std::u16string(infoW.name), u"YOmbrel");
    EXPECT_EQ(std::u16string(infoW.version), u"7.10");
    EXPECT_EQ(std::string(infoW.category), "Audio Module Class");
    EXPECT_EQ(callSlot<tresult>(third, 9, static_cast<FUnknown*>(nullptr)), kNotImplemented);
    EXPECT_EQ(factory->release(), 1u);

    // The creation reference goes to the interface asked for.
    void* object = nullptr;
    EXPECT_EQ(callSlot<tresult>(base, 6, static_cast<FIDString>(kPluginClassId),
                                static_cast<FIDString>(IComponent::iid), &object),
              kResultOk);
    ASSERT_NE(object, nullptr);
    auto* component = static_cast<IComponent*>(object);
    // Zero here means that the object came with a single reference: the factory must release its
    // own after the query, or the effect would never be deleted.
    EXPECT_EQ(component->release(), 0u);
    object = reinterpret_cast<void*>(1);
    // The class is known, so an object is created before the query for a controller interface
    // fails. The output must then be cleared from its non-null starting value.
    EXPECT_EQ(factory->createInstance(kPluginClassId, IEditController::iid, &object), kNoInterface);
    EXPECT_EQ(object, nullptr);
    // This ID isn't registered as a class, so the creation function isn't called and the total
    // remains 2: one call for the first instance and one for the refused interface.
    EXPECT_EQ(factory->createInstance(IComponent::iid, IComponent::iid, &object), kNoInterface);
    EXPECT_EQ(createdInstances, 2);

    EXPECT_EQ(factory->addRef(), 2u);
    EXPECT_EQ(factory->release(), 1u);
    // A release that leaves a reference must not clear the global pointer; that happens with the
    // final one below.
    EXPECT_EQ(gPluginFactory, factory);
    EXPECT_EQ(factory->release(), 0u);
    EXPECT_EQ(gPluginFactory, nullptr);
}
