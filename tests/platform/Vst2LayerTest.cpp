#include "platform/vst2/aeffeditor.h"
#include "platform/vst2/audioeffectx.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Every virtual operation that the tests reach logs its name and arguments here.
std::vector<std::string> gLog;

template <typename... Args>
void Log(const Args&... args)
{
    std::ostringstream line;
    const char* separator = "";
    ((line << separator << args, separator = " "), ...);
    gLog.push_back(line.str());
}

// One call of the plug-in into the host.
struct HostCall
{
    AEffect* effect;
    VstInt32 opcode;
    VstInt32 index;
    VstIntPtr value;
    void* ptr;
    float opt;
};

// A host that records what the plug-in asks and answers as a real one does.
struct FakeHost
{
    VstIntPtr version = 2400;
    VstIntPtr sizeWindowAnswer = 1;
    bool hasTime = true;
    VstTimeInfo time{};
    std::vector<HostCall> calls;
};
FakeHost* gHost = nullptr;

VstIntPtr VSTCALLBACK HostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                   float opt)
{
    gHost->calls.push_back({effect, opcode, index, value, ptr, opt});
    switch (opcode) {
    case audioMasterVersion:
        return gHost->version;
    case audioMasterGetTime:
        return gHost->hasTime ? reinterpret_cast<VstIntPtr>(&gHost->time) : 0;
    case audioMasterProcessEvents:
    case audioMasterIOChanged:
    case audioMasterBeginEdit:
    case audioMasterEndEdit:
    case audioMasterUpdateDisplay:
        return 1;
    case audioMasterSizeWindow:
        return gHost->sizeWindowAnswer;
    case audioMasterGetAutomationState:
        return kVstAutomationRead;
    case audioMasterCanDo:
        return std::strcmp(static_cast<const char*>(ptr), "sizeWindow") == 0 ? 1 : -1;
    default:
        return 0;
    }
}

class RecordingEditor : public AEffEditor
{
public:
    RecordingEditor(AudioEffect* owner, bool* deleted) : AEffEditor(owner), deleted_(deleted) {}
    ~RecordingEditor() override { *deleted_ = true; }

    bool getRect(ERect** rect) override
    {
        Log("getRect");
        *rect = &rect_;
        return true;
    }
    bool open(void* ptr) override
    {
        Log("open editor", ptr != nullptr);
        AEffEditor::open(ptr);
        return true;
    }
    void close() override { Log("close editor"); }
    void idle() override { Log("idle"); }
    bool onKeyDown(VstKeyCode& key) override
    {
        Log("onKeyDown", key.character, int(key.virt), int(key.modifier));
        return true;
    }
    bool onKeyUp(VstKeyCode& key) override
    {
        Log("onKeyUp", key.character, int(key.virt), int(key.modifier));
        return false;
    }
    bool setKnobMode(VstInt32 mode) override
    {
        Log("setKnobMode", mode);
        return true;
    }

    ERect rect_{0, 0, 100, 500};

private:
    bool* deleted_;
};

// An effect whose every override logs its call; text queries write the operation's name.
class RecordingEffect : public AudioEffectX
{
public:
    RecordingEffect(audioMasterCallback master, bool* deleted = nullptr) : AudioEffectX(master, 3, 4), deleted_(deleted)
    {}
    ~RecordingEffect() override
    {
        if (deleted_ != nullptr)
            *deleted_ = true;
    }

    void open() override { Log("open"); }
    void close() override { Log("close"); }
    void suspend() override { Log("suspend"); }
    void resume() override { Log("resume"); }
    void setSampleRate(float rate) override
    {
        Log("setSampleRate", rate);
        AudioEffectX::setSampleRate(rate);
    }
    void setBlockSize(VstInt32 frames) override { Log("setBlockSize", frames); }
    void processReplacing(float**, float** outputs, VstInt32 frames) override
    {
        Log("processReplacing", frames);
        outputs[0][0] = 1.0f;
    }
    void processDoubleReplacing(double**, double**, VstInt32 frames) override { Log("processDoubleReplacing", frames); }
    void process(float**, float** outputs, VstInt32 frames) override
    {
        Log("process", frames);
        outputs[0][0] += 1.0f;
    }
    void setParameter(VstInt32 index, float value) override
    {
        Log("setParameter", index, value);
        if (index >= 0 && index < 4)
            values_[index] = value;
    }
    float getParameter(VstInt32 index) override { return index >= 0 && index < 4 ? values_[index] : 0.0f; }
    void setProgram(VstInt32 program) override
    {
        Log("setProgram", program);
        AudioEffectX::setProgram(program);
    }
    void setProgramName(char* name) override { Log("setProgramName", name); }
    void getProgramName(char* name) override { Answer(name, "getProgramName"); }
    void getParameterLabel(VstInt32 index, char* text) override { Answer(text, "getParameterLabel", index); }
    void getParameterDisplay(VstInt32 index, char* text) override { Answer(text, "getParameterDisplay", index); }
    void getParameterName(VstInt32 index, char* text) override { Answer(text, "getParameterName", index); }
    VstInt32 getChunk(void** data, bool isPreset) override
    {
        Log("getChunk", isPreset);
        *data = chunk_;
        return 5;
    }
    VstInt32 setChunk(void* data, VstInt32 size, bool isPreset) override
    {
        Log("setChunk", std::string(static_cast<const char*>(data), size), isPreset);
        return 1;
    }
    VstInt32 processEvents(VstEvents* events) override
    {
        Log("processEvents", events->numEvents, events->events[0]->type);
        return 1;
    }
    bool canParameterBeAutomated(VstInt32 index) override
    {
        Log("canParameterBeAutomated", index);
        return index < 4;
    }
    bool string2parameter(VstInt32 index, char* text) override
    {
        Log("string2parameter", index, text != nullptr ? text : "null");
        return true;
    }
    bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) override
    {
        Answer(text, "getProgramNameIndexed", category, index);
        return true;
    }
    bool getInputProperties(VstInt32 index, VstPinProperties* pin) override
    {
        Log("getInputProperties", index);
        pin->flags = kVstPinIsActive;
        return true;
    }
    bool getOutputProperties(VstInt32 index, VstPinProperties* pin) override
    {
        Log("getOutputProperties", index);
        pin->flags = kVstPinIsActive | kVstPinIsStereo;
        return true;
    }
    VstPlugCategory getPlugCategory() override
    {
        Log("getPlugCategory");
        return kPlugCategEffect;
    }
    bool setSpeakerArrangement(VstSpeakerArrangement* input, VstSpeakerArrangement* output) override
    {
        Log("setSpeakerArrangement", input != nullptr ? input->numChannels : -1,
            output != nullptr ? output->numChannels : -1);
        return true;
    }
    bool getSpeakerArrangement(VstSpeakerArrangement** input, VstSpeakerArrangement** output) override
    {
        Log("getSpeakerArrangement");
        return AudioEffectX::getSpeakerArrangement(input, output);
    }
    bool setBypass(bool on) override
    {
        Log("setBypass", on);
        return false;
    }
    bool getEffectName(char* text) override { return Answer(text, "getEffectName"); }
    bool getVendorString(char* text) override { return Answer(text, "getVendorString"); }
    bool getProductString(char* text) override { return Answer(text, "getProductString"); }
    VstInt32 getVendorVersion() override { return 7; }
    VstInt32 getGetTailSize() override { return 1; }
    bool beginSetProgram() override
    {
        Log("beginSetProgram");
        return true;
    }
    bool endSetProgram() override
    {
        Log("endSetProgram");
        return true;
    }
    VstInt32 canDo(char* text) override
    {
        Log("canDo", text);
        if (std::strcmp(text, "receiveVstTimeInfo") == 0)
            return 1;
        if (std::strcmp(text, "bypass") == 0)
            return -1;
        return 0;
    }

private:
    template <typename... Args>
    bool Answer(char* text, const char* name, const Args&... args)
    {
        Log(name, args...);
        vst_strncpy(text, name, kVstMaxProgNameLen - 1);
        return true;
    }

    bool* deleted_;
    float values_[4] = {};
    char chunk_[5] = {'s', 't', 'a', 't', 'e'};
};

// An effect that overrides only what it must: the neutral answers of the base classes.
class PlainEffect : public AudioEffectX
{
public:
    explicit PlainEffect(audioMasterCallback master) : AudioEffectX(master, 0, 2) {}
    void processReplacing(float**, float**, VstInt32) override {}
};

class Vst2Layer : public ::testing::Test
{
protected:
    Vst2Layer()
    {
        gLog.clear();
        gHost = &host_;
    }
    ~Vst2Layer() override
    {
        delete effect_;
        gHost = nullptr;
    }

    // The host's way in: the record and its dispatcher.
    VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f)
    {
        AEffect* record = effect_->getAeffect();
        return record->dispatcher(record, opcode, index, value, ptr, opt);
    }
    std::string TakeLog()
    {
        std::string all;
        for (const std::string& line : gLog)
            all += (all.empty() ? "" : "; ") + line;
        gLog.clear();
        return all;
    }
    RecordingEditor* AttachEditor()
    {
        auto* editor = new RecordingEditor(effect_, &editorDeleted_);
        effect_->setEditor(editor);
        return editor;
    }

    FakeHost host_;
    RecordingEffect* effect_ = new RecordingEffect(HostCallback, &effectDeleted_);
    bool effectDeleted_ = false;
    bool editorDeleted_ = false;
};

struct Constant
{
    const char* name;
    long long value;
    long long expected;
};

TEST(Vst2Values, OpcodesFlagsAndLimitsCarryTheInterfaceNumbers)
{
    const Constant table[] = {
        {"kEffectMagic", kEffectMagic, 0x56737450},
        {"kVstVersion", kVstVersion, 2400},
        {"effOpen", effOpen, 0},
        {"effClose", effClose, 1},
        {"effSetProgram", effSetProgram, 2},
        {"effGetProgram", effGetProgram, 3},
        {"effSetProgramName", effSetProgramName, 4},
        {"effGetProgramName", effGetProgramName, 5},
        {"effGetParamLabel", effGetParamLabel, 6},
        {"effGetParamDisplay", effGetParamDisplay, 7},
        {"effGetParamName", effGetParamName, 8},
        {"effSetSampleRate", effSetSampleRate, 10},
        {"effSetBlockSize", effSetBlockSize, 11},
        {"effMainsChanged", effMainsChanged, 12},
        {"effEditGetRect", effEditGetRect, 13},
        {"effEditOpen", effEditOpen, 14},
        {"effEditClose", effEditClose, 15},
        {"effEditIdle", effEditIdle, 19},
        {"effIdentify", effIdentify, 22},
        {"effGetChunk", effGetChunk, 23},
        {"effSetChunk", effSetChunk, 24},
        {"effProcessEvents", effProcessEvents, 25},
        {"effCanBeAutomated", effCanBeAutomated, 26},
        {"effString2Parameter", effString2Parameter, 27},
        {"effGetProgramNameIndexed", effGetProgramNameIndexed, 29},
        {"effGetInputProperties", effGetInputProperties, 33},
        {"effGetOutputProperties", effGetOutputProperties, 34},
        {"effGetPlugCategory", effGetPlugCategory, 35},
        {"effSetSpeakerArrangement", effSetSpeakerArrangement, 42},
        {"effSetBypass", effSetBypass, 44},
        {"effGetEffectName", effGetEffectName, 45},
        {"effGetVendorString", effGetVendorString, 47},
        {"effGetProductString", effGetProductString, 48},
        {"effGetVendorVersion", effGetVendorVersion, 49},
        {"effVendorSpecific", effVendorSpecific, 50},
        {"effCanDo", effCanDo, 51},
        {"effGetTailSize", effGetTailSize, 52},
        {"effGetParameterProperties", effGetParameterProperties, 56},
        {"effGetVstVersion", effGetVstVersion, 58},
        {"effEditKeyDown", effEditKeyDown, 59},
        {"effEditKeyUp", effEditKeyUp, 60},
        {"effSetEditKnobMode", effSetEditKnobMode, 61},
        {"effBeginSetProgram", effBeginSetProgram, 67},
        {"effEndSetProgram", effEndSetProgram, 68},
        {"effGetSpeakerArrangement", effGetSpeakerArrangement, 69},
        {"effStartProcess", effStartProcess, 71},
        {"effStopProcess", effStopProcess, 72},
        {"effSetProcessPrecision", effSetProcessPrecision, 77},
        {"effGetNumMidiOutputChannels", effGetNumMidiOutputChannels, 79},
        {"audioMasterAutomate", audioMasterAutomate, 0},
        {"audioMasterVersion", audioMasterVersion, 1},
        {"audioMasterCurrentId", audioMasterCurrentId, 2},
        {"audioMasterIdle", audioMasterIdle, 3},
        {"audioMasterWantMidi", audioMasterWantMidi, 6},
        {"audioMasterGetTime", audioMasterGetTime, 7},
        {"audioMasterProcessEvents", audioMasterProcessEvents, 8},
        {"audioMasterIOChanged", audioMasterIOChanged, 13},
        {"audioMasterSizeWindow", audioMasterSizeWindow, 15},
        {"audioMasterGetSampleRate", audioMasterGetSampleRate, 16},
        {"audioMasterGetBlockSize", audioMasterGetBlockSize, 17},
        {"audioMasterGetInputLatency", audioMasterGetInputLatency, 18},
        {"audioMasterGetCurrentProcessLevel", audioMasterGetCurrentProcessLevel, 23},
        {"audioMasterGetAutomationState", audioMasterGetAutomationState, 24},
        {"audioMasterGetVendorString", audioMasterGetVendorString, 32},
        {"audioMasterGetProductString", audioMasterGetProductString, 33},
        {"audioMasterGetVendorVersion", audioMasterGetVendorVersion, 34},
        {"audioMasterCanDo", audioMasterCanDo, 37},
        {"audioMasterGetLanguage", audioMasterGetLanguage, 38},
        {"audioMasterGetDirectory", audioMasterGetDirectory, 41},
        {"audioMasterUpdateDisplay", audioMasterUpdateDisplay, 42},
        {"audioMasterBeginEdit", audioMasterBeginEdit, 43},
        {"audioMasterEndEdit", audioMasterEndEdit, 44},
        {"audioMasterCloseFileSelector", audioMasterCloseFileSelector, 46},
        {"effFlagsHasEditor", effFlagsHasEditor, 1},
        {"effFlagsCanReplacing", effFlagsCanReplacing, 16},
        {"effFlagsProgramChunks", effFlagsProgramChunks, 32},
        {"effFlagsIsSynth", effFlagsIsSynth, 256},
        {"effFlagsNoSoundInStop", effFlagsNoSoundInStop, 512},
        {"effFlagsCanDoubleReplacing", effFlagsCanDoubleReplacing, 4096},
        {"kVstMaxProgNameLen", kVstMaxProgNameLen, 24},
        {"kVstMaxParamStrLen", kVstMaxParamStrLen, 8},
        {"kVstMaxVendorStrLen", kVstMaxVendorStrLen, 64},
        {"kVstMaxProductStrLen", kVstMaxProductStrLen, 64},
        {"kVstMaxEffectNameLen", kVstMaxEffectNameLen, 32},
        {"kVstMaxNameLen", kVstMaxNameLen, 64},
        {"kVstMaxLabelLen", kVstMaxLabelLen, 64},
        {"kVstMaxShortLabelLen", kVstMaxShortLabelLen, 8},
        {"kVstMidiType", kVstMidiType, 1},
        {"kVstSysExType", kVstSysExType, 6},
        {"kVstPinIsActive", kVstPinIsActive, 1},
        {"kVstPinIsStereo", kVstPinIsStereo, 2},
        {"kVstPinUseSpeaker", kVstPinUseSpeaker, 4},
        {"kSpeakerArrEmpty", kSpeakerArrEmpty, -1},
        {"kSpeakerArrMono", kSpeakerArrMono, 0},
        {"kSpeakerArrStereo", kSpeakerArrStereo, 1},
        {"kSpeakerArr51", kSpeakerArr51, 15},
        {"kSpeakerArr71Music", kSpeakerArr71Music, 23},
        {"kSpeakerArr80Music", kSpeakerArr80Music, 25},
        {"kSpeakerArr102", kSpeakerArr102, 28},
        {"kSpeakerL", kSpeakerL, 1},
        {"kSpeakerLfe2", kSpeakerLfe2, 19},
        {"kPlugCategEffect", kPlugCategEffect, 1},
        {"kPlugCategSynth", kPlugCategSynth, 2},
        {"kPlugCategShell", kPlugCategShell, 10},
        {"kVstAutomationReadWrite", kVstAutomationReadWrite, 4},
        {"VKEY_BACK", VKEY_BACK, 1},
        {"VKEY_SPACE", VKEY_SPACE, 7},
        {"VKEY_LEFT", VKEY_LEFT, 11},
        {"VKEY_HELP", VKEY_HELP, 23},
        {"VKEY_NUMPAD0", VKEY_NUMPAD0, 24},
        {"VKEY_F1", VKEY_F1, 40},
        {"VKEY_EQUALS", VKEY_EQUALS, 57},
        {"MODIFIER_CONTROL", MODIFIER_CONTROL, 8},
        {"kVstTransportChanged", kVstTransportChanged, 1},
        {"kVstTransportPlaying", kVstTransportPlaying, 2},
        {"kVstTransportCycleActive", kVstTransportCycleActive, 4},
        {"kVstTransportRecording", kVstTransportRecording, 8},
        {"kVstAutomationWriting", kVstAutomationWriting, 64},
        {"kVstAutomationReading", kVstAutomationReading, 128},
        {"kVstNanosValid", kVstNanosValid, 256},
        {"kVstPpqPosValid", kVstPpqPosValid, 512},
        {"kVstTempoValid", kVstTempoValid, 1024},
        {"kVstBarsValid", kVstBarsValid, 2048},
        {"kVstCyclePosValid", kVstCyclePosValid, 4096},
        {"kVstTimeSigValid", kVstTimeSigValid, 8192},
        {"kVstSmpteValid", kVstSmpteValid, 16384},
        {"kVstClockValid", kVstClockValid, 32768},
    };
    for (const Constant& constant : table)
        EXPECT_EQ(constant.value, constant.expected) << constant.name;
}

TEST(Vst2Values, TimeInfoFlagsComposeTheHostFilters)
{
    // The per-block request and the request with events, as hosts receive them.
    EXPECT_EQ(kVstTransportChanged | kVstTransportPlaying | kVstTransportCycleActive | kVstAutomationWriting |
                  kVstAutomationReading | kVstPpqPosValid | kVstTempoValid | kVstBarsValid | kVstCyclePosValid |
                  kVstTimeSigValid,
              0x3EC7);
    EXPECT_EQ(kVstPpqPosValid | kVstTempoValid | kVstBarsValid | kVstTimeSigValid, 0x2E00);
}

TEST(Vst2Values, FourCharacterCodesPutTheFirstCharacterHighest)
{
    EXPECT_EQ(CCONST('Y', 'O', 'm', 'b'), 0x594F6D62);
    EXPECT_EQ(CCONST('\xff', 0, 0, 1), static_cast<VstInt32>(0xFF000001u));
}

// The record as a host declares it: fields in interface order, each at its natural alignment.
// Reading through these offsets is what a host compiled against the interface does.
enum class Kind
{
    Int32,
    Float,
    Pointer,
    IntPtr
};
struct HostField
{
    const char* name;
    Kind kind;
};
constexpr HostField kHostRecord[] = {
    {"magic", Kind::Int32},
    {"dispatcher", Kind::Pointer},
    {"process", Kind::Pointer},
    {"setParameter", Kind::Pointer},
    {"getParameter", Kind::Pointer},
    {"numPrograms", Kind::Int32},
    {"numParams", Kind::Int32},
    {"numInputs", Kind::Int32},
    {"numOutputs", Kind::Int32},
    {"flags", Kind::Int32},
    {"resvd1", Kind::IntPtr},
    {"resvd2", Kind::IntPtr},
    {"initialDelay", Kind::Int32},
    {"realQualities", Kind::Int32},
    {"offQualities", Kind::Int32},
    {"ioRatio", Kind::Float},
    {"object", Kind::Pointer},
    {"user", Kind::Pointer},
    {"uniqueID", Kind::Int32},
    {"version", Kind::Int32},
    {"processReplacing", Kind::Pointer},
    {"processDoubleReplacing", Kind::Pointer},
};

size_t HostOffset(const char* name)
{
    size_t offset = 0;
    for (const HostField& field : kHostRecord) {
        size_t width = field.kind == Kind::Int32    ? sizeof(int32_t)
                       : field.kind == Kind::Float  ? sizeof(float)
                       : field.kind == Kind::IntPtr ? sizeof(intptr_t)
                                                    : sizeof(void*);
        offset = (offset + width - 1) / width * width;
        if (std::strcmp(field.name, name) == 0)
            return offset;
        offset += width;
    }
    ADD_FAILURE() << "no field " << name;
    return 0;
}

template <typename T>
T HostRead(const AEffect* record, const char* name)
{
    T value;
    std::memcpy(&value, reinterpret_cast<const unsigned char*>(record) + HostOffset(name), sizeof(T));
    return value;
}

TEST_F(Vst2Layer, HostReadsTheRecordFieldsInInterfaceOrderAndCallsThroughItsPointers)
{
    AEffect* record = effect_->getAeffect();
    int marker = 0;
    record->user = &marker;
    effect_->setNumInputs(5);
    effect_->setNumOutputs(6);
    effect_->setUniqueID(CCONST('Y', 'O', 'm', 'b'));
    effect_->setInitialDelay(77);
    effect_->canProcessReplacing();
    effect_->programsAreChunks();

    EXPECT_EQ(HostRead<VstInt32>(record, "magic"), kEffectMagic);
    EXPECT_EQ(HostRead<VstInt32>(record, "numPrograms"), 3);
    EXPECT_EQ(HostRead<VstInt32>(record, "numParams"), 4);
    EXPECT_EQ(HostRead<VstInt32>(record, "numInputs"), 5);
    EXPECT_EQ(HostRead<VstInt32>(record, "numOutputs"), 6);
    EXPECT_EQ(HostRead<VstInt32>(record, "flags"), effFlagsCanReplacing | effFlagsProgramChunks);
    EXPECT_EQ(HostRead<VstIntPtr>(record, "resvd1"), 0);
    EXPECT_EQ(HostRead<VstIntPtr>(record, "resvd2"), 0);
    EXPECT_EQ(HostRead<VstInt32>(record, "initialDelay"), 77);
    EXPECT_EQ(HostRead<VstInt32>(record, "realQualities"), 0);
    EXPECT_EQ(HostRead<VstInt32>(record, "offQualities"), 0);
    EXPECT_EQ(HostRead<float>(record, "ioRatio"), 1.0f);
    EXPECT_EQ(HostRead<void*>(record, "object"), static_cast<AudioEffect*>(effect_));
    EXPECT_EQ(HostRead<void*>(record, "user"), &marker);
    EXPECT_EQ(HostRead<VstInt32>(record, "uniqueID"), 0x594F6D62);
    EXPECT_EQ(HostRead<VstInt32>(record, "version"), 1);

    // Each pointer the host reads leads to its own operation.
    auto dispatcher = HostRead<AEffectDispatcherProc>(record, "dispatcher");
    EXPECT_EQ(dispatcher(record, effGetVstVersion, 0, 0, nullptr, 0.0f), 2400);
    EXPECT_EQ(dispatcher(record, effGetVendorVersion, 0, 0, nullptr, 0.0f), 7);
    HostRead<AEffectSetParameterProc>(record, "setParameter")(record, 2, 0.75f);
    EXPECT_EQ(HostRead<AEffectGetParameterProc>(record, "getParameter")(record, 2), 0.75f);
    EXPECT_EQ(HostRead<AEffectGetParameterProc>(record, "getParameter")(record, 1), 0.0f);

    float input[4] = {};
    float output[4] = {0.5f};
    float* inputs[1] = {input};
    float* outputs[1] = {output};
    HostRead<AEffectProcessProc>(record, "processReplacing")(record, inputs, outputs, 4);
    EXPECT_EQ(output[0], 1.0f);
    HostRead<AEffectProcessProc>(record, "process")(record, inputs, outputs, 3);
    EXPECT_EQ(output[0], 2.0f);
    double dinput[2] = {};
    double* dinputs[1] = {dinput};
    HostRead<AEffectProcessDoubleProc>(record, "processDoubleReplacing")(record, dinputs, dinputs, 2);
    EXPECT_EQ(TakeLog(), "setParameter 2 0.75; processReplacing 4; process 3; processDoubleReplacing 2");
}

struct Route
{
    VstInt32 opcode;
    VstInt32 index;
    VstIntPtr value;
    void* ptr;
    float opt;
    VstIntPtr answer;
    const char* log;
};

TEST_F(Vst2Layer, DispatcherRoutesEachOpcodeToItsOperation)
{
    char text[kVstMaxNameLen] = {};
    char programName[] = "Warm";
    char query[] = "receiveVstTimeInfo";
    char number[] = "0.5";
    void* data = nullptr;
    char chunk[] = "stored";
    VstPinProperties pin{};
    VstMidiEvent midi{kVstMidiType, sizeof(VstMidiEvent), 0, 0, 0, 0, {char(0x90), 60, 100, 0}, 0, 0, 0, 0};
    VstEvents events{1, 0, {reinterpret_cast<VstEvent*>(&midi), nullptr}};
    VstSpeakerArrangement input{kSpeakerArrStereo, 2, {}};
    VstSpeakerArrangement output{kSpeakerArr51, 6, {}};
    VstSpeakerArrangement* inputOut = &input;
    VstSpeakerArrangement* outputOut = &output;

    const Route routes[] = {
        {effOpen, 0, 0, nullptr, 0, 0, "open"},
        {effMainsChanged, 0, 1, nullptr, 0, 0, "resume"},
        {effMainsChanged, 0, 0, nullptr, 0, 0, "suspend"},
        {effSetSampleRate, 0, 0, nullptr, 48000.0f, 0, "setSampleRate 48000"},
        {effSetBlockSize, 0, 256, nullptr, 0, 0, "setBlockSize 256"},
        {effSetProgram, 0, 2, nullptr, 0, 0, "setProgram 2"},
        {effSetProgram, 0, 3, nullptr, 0, 0, ""}, // beyond the program count
        {effGetProgram, 0, 0, nullptr, 0, 2, ""},
        {effSetProgramName, 0, 0, programName, 0, 0, "setProgramName Warm"},
        {effGetProgramName, 0, 0, text, 0, 0, "getProgramName"},
        {effGetParamLabel, 1, 0, text, 0, 0, "getParameterLabel 1"},
        {effGetParamDisplay, 2, 0, text, 0, 0, "getParameterDisplay 2"},
        {effGetParamName, 3, 0, text, 0, 0, "getParameterName 3"},
        {effGetChunk, 1, 0, &data, 0, 5, "getChunk 1"},
        {effGetChunk, 0, 0, &data, 0, 5, "getChunk 0"},
        {effSetChunk, 0, 6, chunk, 0, 1, "setChunk stored 0"},
        {effSetChunk, 1, 3, chunk, 0, 1, "setChunk sto 1"},
        {effProcessEvents, 0, 0, &events, 0, 1, "processEvents 1 1"},
        {effCanBeAutomated, 3, 0, nullptr, 0, 1, "canParameterBeAutomated 3"},
        {effCanBeAutomated, 9, 0, nullptr, 0, 0, "canParameterBeAutomated 9"},
        {effString2Parameter, 1, 0, number, 0, 1, "string2parameter 1 0.5"},
        {effGetProgramNameIndexed, 2, 5, text, 0, 1, "getProgramNameIndexed 5 2"},
        {effGetInputProperties, 0, 0, &pin, 0, 1, "getInputProperties 0"},
        {effGetOutputProperties, 1, 0, &pin, 0, 1, "getOutputProperties 1"},
        {effGetPlugCategory, 0, 0, nullptr, 0, kPlugCategEffect, "getPlugCategory"},
        {effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&input), &output, 0, 1, "setSpeakerArrangement 2 6"},
        {effSetSpeakerArrangement, 0, 0, &output, 0, 1, "setSpeakerArrangement -1 6"},
        {effGetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&inputOut), &outputOut, 0, 0,
         "getSpeakerArrangement"},
        {effSetBypass, 0, 1, nullptr, 0, 0, "setBypass 1"},
        {effGetEffectName, 0, 0, text, 0, 1, "getEffectName"},
        {effGetVendorString, 0, 0, text, 0, 1, "getVendorString"},
        {effGetProductString, 0, 0, text, 0, 1, "getProductString"},
        {effGetVendorVersion, 0, 0, nullptr, 0, 7, ""},
        {effCanDo, 0, 0, query, 0, 1, "canDo receiveVstTimeInfo"},
        {effGetTailSize, 0, 0, nullptr, 0, 1, ""},
        {effGetVstVersion, 0, 0, nullptr, 0, 2400, ""},
        {effBeginSetProgram, 0, 0, nullptr, 0, 1, "beginSetProgram"},
        {effEndSetProgram, 0, 0, nullptr, 0, 1, "endSetProgram"},
        {effIdentify, 0, 0, nullptr, 0, CCONST('N', 'v', 'E', 'f'), ""},
        {effGetVu, 0, 0, nullptr, 0, 0, ""},
        {effGetParameterProperties, 0, 0, text, 0, 0, ""},
        {effStartProcess, 0, 0, nullptr, 0, 0, ""},
        {9999, 0, 0, nullptr, 0, 0, ""},
    };
    for (const Route& route : routes) {
        text[0] = 'x';
        EXPECT_EQ(Dispatch(route.opcode, route.index, route.value, route.ptr, route.opt), route.answer)
            << "opcode " << route.opcode;
        EXPECT_EQ(TakeLog(), route.log) << "opcode " << route.opcode;
    }
    // The writing operations wrote into the host's buffers.
    Dispatch(effGetChunk, 0, 0, &data);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(data), 5), "state");
    Dispatch(effGetParamName, 0, 0, text);
    EXPECT_STREQ(text, "getParameterName");
    EXPECT_EQ(inputOut, nullptr);
    EXPECT_EQ(outputOut, nullptr);
    EXPECT_EQ(pin.flags, kVstPinIsActive | kVstPinIsStereo);
    EXPECT_EQ(effect_->getSampleRate(), 48000.0f);
}

TEST_F(Vst2Layer, OpcodesWithANullBufferAnswerZeroWithoutCallingTheEffect)
{
    const VstInt32 opcodes[] = {effSetProgramName,
                                effGetProgramName,
                                effGetParamLabel,
                                effGetParamDisplay,
                                effGetParamName,
                                effGetChunk,
                                effSetChunk,
                                effProcessEvents,
                                effGetProgramNameIndexed,
                                effGetInputProperties,
                                effGetOutputProperties,
                                effGetEffectName,
                                effGetVendorString,
                                effGetProductString,
                                effCanDo,
                                effGetSpeakerArrangement,
                                effEditGetRect};
    AttachEditor();
    for (VstInt32 opcode : opcodes) {
        EXPECT_EQ(Dispatch(opcode, 0, 4, nullptr), 0) << "opcode " << opcode;
        EXPECT_EQ(TakeLog(), "") << "opcode " << opcode;
    }
    // A chunk size that is negative or beyond 32 bits is not read either.
    char chunk[4] = {};
    EXPECT_EQ(Dispatch(effSetChunk, 0, -1, chunk), 0);
    EXPECT_EQ(Dispatch(effSetChunk, 0, VstIntPtr(1) << 40, chunk), 0);
    EXPECT_EQ(TakeLog(), "");
}

TEST_F(Vst2Layer, EditorOpcodesReachTheEditorAndSetTheFlag)
{
    // Without an editor every editor opcode answers 0.
    ERect* rect = nullptr;
    EXPECT_EQ(Dispatch(effEditGetRect, 0, 0, &rect), 0);
    EXPECT_EQ(Dispatch(effEditOpen, 0, 0, &rect), 0);
    EXPECT_EQ(Dispatch(effEditKeyDown, 'a', VKEY_LEFT, nullptr, 1.0f), 0);
    EXPECT_EQ(effect_->getAeffect()->flags & effFlagsHasEditor, 0);

    RecordingEditor* editor = AttachEditor();
    EXPECT_EQ(effect_->getAeffect()->flags & effFlagsHasEditor, effFlagsHasEditor);
    EXPECT_EQ(effect_->getEditor(), editor);
    EXPECT_EQ(editor->getEffect(), effect_);
    int parent = 0;
    EXPECT_EQ(Dispatch(effEditGetRect, 0, 0, &rect), 1);
    EXPECT_EQ(rect, &editor->rect_);
    EXPECT_EQ(Dispatch(effEditOpen, 0, 0, &parent), 1);
    EXPECT_TRUE(editor->isOpen());
    EXPECT_EQ(Dispatch(effEditIdle), 0);
    EXPECT_EQ(Dispatch(effEditKeyDown, 'a', 0, nullptr, float(MODIFIER_SHIFT)), 1);
    EXPECT_EQ(Dispatch(effEditKeyUp, 0, VKEY_LEFT, nullptr, float(MODIFIER_CONTROL)), 0);
    EXPECT_EQ(Dispatch(effEditKeyDown, 0, VKEY_SPACE, nullptr, -3.0f), 1);
    EXPECT_EQ(Dispatch(effSetEditKnobMode, 0, 2), 1);
    EXPECT_EQ(Dispatch(effEditClose), 0);
    EXPECT_EQ(TakeLog(), "getRect; open editor 1; idle; onKeyDown 97 0 1; onKeyUp 0 11 8; onKeyDown 0 7 0; "
                         "setKnobMode 2; close editor");

    effect_->setEditor(nullptr);
    EXPECT_EQ(effect_->getAeffect()->flags & effFlagsHasEditor, 0);
    delete editor;
}

TEST_F(Vst2Layer, CloseOpcodeClosesAndDeletesTheEffectWithItsEditor)
{
    AttachEditor();
    EXPECT_EQ(Dispatch(effClose), 1);
    effect_ = nullptr;
    EXPECT_EQ(TakeLog(), "close");
    EXPECT_TRUE(effectDeleted_);
    EXPECT_TRUE(editorDeleted_);
}

TEST_F(Vst2Layer, CanDoAnswersKeepTheirSignAndTheQueryIsMatchedExactly)
{
    struct Query
    {
        const char* text;
        VstIntPtr answer;
    };
    const Query queries[] = {{"receiveVstTimeInfo", 1}, {"bypass", -1}, {"receiveVstTimeInfo ", 0}, {"", 0}};
    for (const Query& query : queries) {
        std::string text = query.text;
        EXPECT_EQ(Dispatch(effCanDo, 0, 0, text.data()), query.answer) << '"' << query.text << '"';
        EXPECT_EQ(TakeLog(), std::string("canDo ") + query.text);
    }
    // The host's own answers come back as they are, the query text in ptr.
    char sizeWindow[] = "sizeWindow";
    char offline[] = "offline";
    EXPECT_EQ(effect_->canHostDo(sizeWindow), 1);
    EXPECT_EQ(effect_->canHostDo(offline), -1);
    ASSERT_EQ(host_.calls.size(), 2u);
    EXPECT_EQ(host_.calls[0].opcode, audioMasterCanDo);
    EXPECT_EQ(host_.calls[0].ptr, sizeWindow);
}

struct HostRequest
{
    const char* what;
    VstIntPtr answer;
    VstInt32 opcode;
    VstInt32 index;
    VstIntPtr value;
    float opt;
};

TEST_F(Vst2Layer, HostRequestsCarryTheirOpcodeArgumentsAndTheEffectsOwnRecord)
{
    VstMidiEvent midi{kVstMidiType, sizeof(VstMidiEvent), 12, 0, 0, 0, {char(0x80), 60, 0, 0}, 0, 0, 0, 0};
    VstEvents events{1, 0, {reinterpret_cast<VstEvent*>(&midi), nullptr}};
    host_.version = 2300;
    const HostRequest requests[] = {
        {"getMasterVersion", effect_->getMasterVersion(), audioMasterVersion, 0, 0, 0.0f},
        {"getTimeInfo", effect_->getTimeInfo(0x3EC7) == &host_.time, audioMasterGetTime, 0, 0x3EC7, 0.0f},
        {"sendVstEventsToHost", effect_->sendVstEventsToHost(&events), audioMasterProcessEvents, 0, 0, 0.0f},
        {"wantEvents", (effect_->wantEvents(), 0), audioMasterWantMidi, 0, 1, 0.0f},
        {"ioChanged", effect_->ioChanged(), audioMasterIOChanged, 0, 0, 0.0f},
        {"sizeWindow", effect_->sizeWindow(640, 480), audioMasterSizeWindow, 640, 480, 0.0f},
        {"getAutomationState", effect_->getAutomationState(), audioMasterGetAutomationState, 0, 0, 0.0f},
        {"beginEdit", effect_->beginEdit(3), audioMasterBeginEdit, 3, 0, 0.0f},
        {"endEdit", effect_->endEdit(3), audioMasterEndEdit, 3, 0, 0.0f},
        {"updateDisplay", effect_->updateDisplay(), audioMasterUpdateDisplay, 0, 0, 0.0f},
        {"setParameterAutomated", (effect_->setParameterAutomated(1, 0.25f), 0), audioMasterAutomate, 1, 0, 0.25f},
    };
    const VstIntPtr answers[] = {2300, 1, 1, 0, 1, 1, kVstAutomationRead, 1, 1, 1, 0};
    ASSERT_EQ(host_.calls.size(), std::size(requests));
    for (size_t i = 0; i < std::size(requests); ++i) {
        const HostRequest& request = requests[i];
        const HostCall& call = host_.calls[i];
        EXPECT_EQ(request.answer, answers[i]) << request.what;
        EXPECT_EQ(call.effect, effect_->getAeffect()) << request.what;
        EXPECT_EQ(call.opcode, request.opcode) << request.what;
        EXPECT_EQ(call.index, request.index) << request.what;
        EXPECT_EQ(call.value, request.value) << request.what;
        EXPECT_EQ(call.opt, request.opt) << request.what;
    }
    EXPECT_EQ(host_.calls[2].ptr, &events);
    // The automated value is set in the effect first, then reported.
    EXPECT_EQ(TakeLog(), "setParameter 1 0.25");
    EXPECT_EQ(effect_->getParameter(1), 0.25f);
}

TEST_F(Vst2Layer, HostAnswersOfNothingGiveTheNeutralResults)
{
    host_.version = 0;
    host_.hasTime = false;
    host_.sizeWindowAnswer = 0;
    // A host that answers 0 to the version query counts as version 1.
    EXPECT_EQ(effect_->getMasterVersion(), 1);
    EXPECT_EQ(effect_->getTimeInfo(kVstPpqPosValid), nullptr);
    EXPECT_FALSE(effect_->sizeWindow(10, 10));

    // Without a host callback nothing is sent and nothing breaks.
    PlainEffect alone(nullptr);
    EXPECT_EQ(alone.getMasterVersion(), 1);
    EXPECT_EQ(alone.getTimeInfo(kVstPpqPosValid), nullptr);
    EXPECT_FALSE(alone.ioChanged());
    EXPECT_FALSE(alone.sizeWindow(10, 10));
    EXPECT_FALSE(alone.sendVstEventsToHost(nullptr));
    EXPECT_EQ(alone.getAutomationState(), 0);
    alone.setParameterAutomated(0, 0.5f);
    alone.wantEvents();
    EXPECT_EQ(host_.calls.size(), 3u);
}

TEST_F(Vst2Layer, SetUpOperationsWriteTheRecordAndEachFlagAlone)
{
    PlainEffect plain(HostCallback);
    AEffect* record = plain.getAeffect();
    // The record before the effect sets it up.
    EXPECT_EQ(record->magic, kEffectMagic);
    EXPECT_EQ(record->numPrograms, 0);
    EXPECT_EQ(record->numParams, 2);
    EXPECT_EQ(record->numInputs, 1);
    EXPECT_EQ(record->numOutputs, 2);
    EXPECT_EQ(record->flags, 0);
    EXPECT_EQ(record->uniqueID, CCONST('N', 'o', 'E', 'f'));
    EXPECT_EQ(record->version, 1);
    EXPECT_EQ(record->object, static_cast<AudioEffect*>(&plain));
    EXPECT_EQ(plain.getPlugCategory(), kPlugCategUnknown);

    struct Flag
    {
        void (AudioEffectX::*set)(bool);
        VstInt32 bit;
    };
    const Flag flags[] = {{&AudioEffectX::canProcessReplacing, effFlagsCanReplacing},
                          {&AudioEffectX::canDoubleReplacing, effFlagsCanDoubleReplacing},
                          {&AudioEffectX::programsAreChunks, effFlagsProgramChunks},
                          {&AudioEffectX::isSynth, effFlagsIsSynth}};
    for (const Flag& flag : flags) {
        (plain.*flag.set)(true);
        EXPECT_EQ(record->flags, flag.bit);
        (plain.*flag.set)(false);
        EXPECT_EQ(record->flags, 0);
    }
    plain.isSynth();
    EXPECT_EQ(plain.getPlugCategory(), kPlugCategSynth);
    plain.setNumInputs(4);
    plain.setNumOutputs(2);
    plain.setInitialDelay(512);
    EXPECT_EQ(record->numInputs, 4);
    EXPECT_EQ(record->numOutputs, 2);
    EXPECT_EQ(record->initialDelay, 512);
    EXPECT_EQ(record->flags, effFlagsIsSynth);
}

TEST_F(Vst2Layer, DefaultOperationsGiveNeutralAnswers)
{
    PlainEffect plain(HostCallback);
    AEffect* record = plain.getAeffect();
    auto dispatch = [&](VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr) {
        return record->dispatcher(record, opcode, index, value, ptr, 0.0f);
    };
    char text[kVstMaxNameLen] = "x";
    const VstInt32 textOpcodes[] = {effGetProgramName, effGetParamLabel, effGetParamDisplay, effGetParamName};
    for (VstInt32 opcode : textOpcodes) {
        text[0] = 'x';
        EXPECT_EQ(dispatch(opcode, 0, 0, text), 0);
        EXPECT_EQ(text[0], 0) << "opcode " << opcode;
    }
    void* data = text;
    EXPECT_EQ(dispatch(effGetChunk, 0, 0, &data), 0);
    EXPECT_EQ(dispatch(effCanDo, 0, 0, text), 0);
    EXPECT_EQ(dispatch(effCanBeAutomated, 1), 1);
    EXPECT_EQ(dispatch(effGetVstVersion), 2400);
    EXPECT_EQ(dispatch(effGetTailSize), 0);
    EXPECT_EQ(dispatch(effSetBypass, 0, 1), 0);
    EXPECT_EQ(dispatch(effGetEffectName, 0, 0, text), 0);
    EXPECT_EQ(dispatch(effProcessEvents, 0, 0, text), 0);
    VstSpeakerArrangement arrangement{};
    VstSpeakerArrangement* input = &arrangement;
    VstSpeakerArrangement* output = &arrangement;
    EXPECT_EQ(dispatch(effGetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&input), &output), 0);
    EXPECT_EQ(input, nullptr);
    EXPECT_EQ(output, nullptr);
    // Programs beyond the count are not set.
    EXPECT_EQ(dispatch(effSetProgram, 0, 1), 0);
    EXPECT_EQ(dispatch(effGetProgram), 0);
    EXPECT_EQ(record->getParameter(record, 0), 0.0f);
}

TEST(Vst2Text, CopyEndsTheTextWithinLimitPlusOne)
{
    char buffer[8];
    std::memset(buffer, '#', sizeof(buffer));
    vst_strncpy(buffer, "Threshold", 5);
    EXPECT_STREQ(buffer, "Thres");
    EXPECT_EQ(buffer[6], '#');
    vst_strncpy(buffer, "dB", 5);
    EXPECT_STREQ(buffer, "dB");
}

} // namespace
