#pragma once
// The VST 2.x extensions: events, host time, pins, speaker arrangements, key codes and the
// later opcodes, with the numbers and record layouts of the VST 2.4 binary interface.
#include "platform/vst2/aeffect.h"

// String limits of the extensions, the terminating zero included.
enum Vst2StringConstants
{
    kVstMaxNameLen = 64,
    kVstMaxLabelLen = 64,
    kVstMaxShortLabelLen = 8,
    kVstMaxCategLabelLen = 24,
    kVstMaxFileNameLen = 100
};

#pragma pack(push, 8)

// One event of a VstEvents list; the kind-specific record begins the same way.
struct VstEvent
{
    VstInt32 type;        // VstEventTypes
    VstInt32 byteSize;    // size of the record after these two fields
    VstInt32 deltaFrames; // sample offset in the current block
    VstInt32 flags;
    char data[16];
};

enum VstEventTypes
{
    kVstMidiType = 1,
    kVstSysExType = 6
};

// A list of events: the host allocates room for numEvents pointers (two at least).
struct VstEvents
{
    VstInt32 numEvents;
    VstIntPtr reserved; // 0
    VstEvent* events[2];
};

// A short MIDI message.
struct VstMidiEvent
{
    VstInt32 type; // kVstMidiType
    VstInt32 byteSize;
    VstInt32 deltaFrames;
    VstInt32 flags;      // VstMidiEventFlags
    VstInt32 noteLength; // in samples, 0 when unknown
    VstInt32 noteOffset; // in samples from the note's start
    char midiData[4];    // one to three MIDI bytes, the fourth 0
    char detune;         // -64 to +63 cents
    char noteOffVelocity;
    char reserved1;
    char reserved2;
};

enum VstMidiEventFlags
{
    kVstMidiEventIsRealtime = 1 << 0
};

// The host's transport and time at the start of the block (audioMasterGetTime).
struct VstTimeInfo
{
    double samplePos;
    double sampleRate;
    double nanoSeconds;
    double ppqPos;      // in quarter notes
    double tempo;       // in beats per minute
    double barStartPos; // last bar start, in quarter notes
    double cycleStartPos;
    double cycleEndPos;
    VstInt32 timeSigNumerator;
    VstInt32 timeSigDenominator;
    VstInt32 smpteOffset;
    VstInt32 smpteFrameRate;
    VstInt32 samplesToNextClock;
    VstInt32 flags; // VstTimeInfoFlags
};

// Pin properties (effGetInputProperties, effGetOutputProperties).
struct VstPinProperties
{
    char label[kVstMaxLabelLen];
    VstInt32 flags;           // VstPinPropertiesFlags
    VstInt32 arrangementType; // VstSpeakerArrangementType
    char shortLabel[kVstMaxShortLabelLen];
    char future[48];
};

struct VstSpeakerProperties
{
    float azimuth; // radians
    float elevation;
    float radius;
    float reserved;
    char name[kVstMaxNameLen];
    VstInt32 type; // VstSpeakerType
    char future[28];
};

// A channel arrangement; the host allocates room for numChannels speakers (eight at least).
struct VstSpeakerArrangement
{
    VstInt32 type; // VstSpeakerArrangementType
    VstInt32 numChannels;
    VstSpeakerProperties speakers[8];
};

// A key that the host passes on to the editor (effEditKeyDown, effEditKeyUp).
struct VstKeyCode
{
    VstInt32 character;     // ASCII character, 0 for a virtual key
    unsigned char virt;     // VstVirtualKey
    unsigned char modifier; // VstModifierKey bits
};

#pragma pack(pop)

// VstTimeInfo::flags, and the filter bits of audioMasterGetTime.
enum VstTimeInfoFlags
{
    kVstTransportChanged = 1,
    kVstTransportPlaying = 1 << 1,
    kVstTransportCycleActive = 1 << 2,
    kVstTransportRecording = 1 << 3,
    kVstAutomationWriting = 1 << 6,
    kVstAutomationReading = 1 << 7,
    kVstNanosValid = 1 << 8,
    kVstPpqPosValid = 1 << 9,
    kVstTempoValid = 1 << 10,
    kVstBarsValid = 1 << 11,
    kVstCyclePosValid = 1 << 12,
    kVstTimeSigValid = 1 << 13,
    kVstSmpteValid = 1 << 14,
    kVstClockValid = 1 << 15
};

enum VstPinPropertiesFlags
{
    kVstPinIsActive = 1 << 0,
    kVstPinIsStereo = 1 << 1,
    kVstPinUseSpeaker = 1 << 2
};

enum VstSpeakerArrangementType
{
    kSpeakerArrUserDefined = -2,
    kSpeakerArrEmpty = -1,
    kSpeakerArrMono = 0,
    kSpeakerArrStereo,
    kSpeakerArrStereoSurround,
    kSpeakerArrStereoCenter,
    kSpeakerArrStereoSide,
    kSpeakerArrStereoCLfe,
    kSpeakerArr30Cine,
    kSpeakerArr30Music,
    kSpeakerArr31Cine,
    kSpeakerArr31Music,
    kSpeakerArr40Cine,
    kSpeakerArr40Music,
    kSpeakerArr41Cine,
    kSpeakerArr41Music,
    kSpeakerArr50,
    kSpeakerArr51,
    kSpeakerArr60Cine,
    kSpeakerArr60Music,
    kSpeakerArr61Cine,
    kSpeakerArr61Music,
    kSpeakerArr70Cine,
    kSpeakerArr70Music,
    kSpeakerArr71Cine,
    kSpeakerArr71Music,
    kSpeakerArr80Cine,
    kSpeakerArr80Music,
    kSpeakerArr81Cine,
    kSpeakerArr81Music,
    kSpeakerArr102,
    kNumSpeakerArr
};

enum VstSpeakerType
{
    kSpeakerUndefined = 0x7fffffff,
    kSpeakerM = 0,
    kSpeakerL,
    kSpeakerR,
    kSpeakerC,
    kSpeakerLfe,
    kSpeakerLs,
    kSpeakerRs,
    kSpeakerLc,
    kSpeakerRc,
    kSpeakerS,
    kSpeakerCs = kSpeakerS,
    kSpeakerSl,
    kSpeakerSr,
    kSpeakerTm,
    kSpeakerTfl,
    kSpeakerTfc,
    kSpeakerTfr,
    kSpeakerTrl,
    kSpeakerTrc,
    kSpeakerTrr,
    kSpeakerLfe2
};

enum VstPlugCategory
{
    kPlugCategUnknown = 0,
    kPlugCategEffect,
    kPlugCategSynth,
    kPlugCategAnalysis,
    kPlugCategMastering,
    kPlugCategSpacializer,
    kPlugCategRoomFx,
    kPlugSurroundFx,
    kPlugCategRestoration,
    kPlugCategOfflineProcess,
    kPlugCategShell,
    kPlugCategGenerator,
    kPlugCategMaxCount
};

// Answers of audioMasterGetAutomationState.
enum VstAutomationStates
{
    kVstAutomationUnsupported = 0,
    kVstAutomationOff,
    kVstAutomationRead,
    kVstAutomationWrite,
    kVstAutomationReadWrite
};

enum VstProcessPrecision
{
    kVstProcessPrecision32 = 0,
    kVstProcessPrecision64
};

// VstKeyCode::virt.
enum VstVirtualKey
{
    VKEY_BACK = 1,
    VKEY_TAB,
    VKEY_CLEAR,
    VKEY_RETURN,
    VKEY_PAUSE,
    VKEY_ESCAPE,
    VKEY_SPACE,
    VKEY_NEXT,
    VKEY_END,
    VKEY_HOME,
    VKEY_LEFT,
    VKEY_UP,
    VKEY_RIGHT,
    VKEY_DOWN,
    VKEY_PAGEUP,
    VKEY_PAGEDOWN,
    VKEY_SELECT,
    VKEY_PRINT,
    VKEY_ENTER,
    VKEY_SNAPSHOT,
    VKEY_INSERT,
    VKEY_DELETE,
    VKEY_HELP,
    VKEY_NUMPAD0,
    VKEY_NUMPAD1,
    VKEY_NUMPAD2,
    VKEY_NUMPAD3,
    VKEY_NUMPAD4,
    VKEY_NUMPAD5,
    VKEY_NUMPAD6,
    VKEY_NUMPAD7,
    VKEY_NUMPAD8,
    VKEY_NUMPAD9,
    VKEY_MULTIPLY,
    VKEY_ADD,
    VKEY_SEPARATOR,
    VKEY_SUBTRACT,
    VKEY_DECIMAL,
    VKEY_DIVIDE,
    VKEY_F1,
    VKEY_F2,
    VKEY_F3,
    VKEY_F4,
    VKEY_F5,
    VKEY_F6,
    VKEY_F7,
    VKEY_F8,
    VKEY_F9,
    VKEY_F10,
    VKEY_F11,
    VKEY_F12,
    VKEY_NUMLOCK,
    VKEY_SCROLL,
    VKEY_SHIFT,
    VKEY_CONTROL,
    VKEY_ALT,
    VKEY_EQUALS
};

// VstKeyCode::modifier bits.
enum VstModifierKey
{
    MODIFIER_SHIFT = 1 << 0,
    MODIFIER_ALTERNATE = 1 << 1,
    MODIFIER_COMMAND = 1 << 2,
    MODIFIER_CONTROL = 1 << 3
};

// Host to plug-in opcodes of the 2.x extensions, numbered on from effSetChunk.
enum AEffectXOpcodes
{
    effProcessEvents = effSetChunk + 1, // ptr: VstEvents
    effCanBeAutomated,                  // index
    effString2Parameter,                // index, ptr: text
    effGetNumProgramCategories,         // unused
    effGetProgramNameIndexed,           // index: program, value: category, ptr: text out
    effCopyProgram,                     // unused
    effConnectInput,                    // unused
    effConnectOutput,                   // unused
    effGetInputProperties,              // index, ptr: VstPinProperties out
    effGetOutputProperties,             // index, ptr: VstPinProperties out
    effGetPlugCategory,
    effGetCurrentPosition,   // unused
    effGetDestinationBuffer, // unused
    effOfflineNotify,
    effOfflinePrepare,
    effOfflineRun,
    effProcessVarIo,
    effSetSpeakerArrangement,     // value: input VstSpeakerArrangement*, ptr: output one
    effSetBlockSizeAndSampleRate, // unused
    effSetBypass,                 // value: 1 bypassed
    effGetEffectName,             // ptr: text out, kVstMaxEffectNameLen
    effGetErrorText,              // unused
    effGetVendorString,           // ptr: text out, kVstMaxVendorStrLen
    effGetProductString,          // ptr: text out, kVstMaxProductStrLen
    effGetVendorVersion,
    effVendorSpecific,
    effCanDo, // ptr: query text; answers 1 yes, -1 no, 0 unknown
    effGetTailSize,
    effIdle,            // unused
    effGetIcon,         // unused
    effSetViewPosition, // unused
    effGetParameterProperties,
    effKeysRequired, // unused
    effGetVstVersion,
    effEditKeyDown,     // index: character, value: VstVirtualKey, opt: VstModifierKey bits
    effEditKeyUp,       // as effEditKeyDown
    effSetEditKnobMode, // value: mode
    effGetMidiProgramName,
    effGetCurrentMidiProgram,
    effGetMidiProgramCategory,
    effHasMidiProgramsChanged,
    effGetMidiKeyName,
    effBeginSetProgram,
    effEndSetProgram,
    effGetSpeakerArrangement, // value: input VstSpeakerArrangement** out, ptr: output one
    effShellGetNextPlugin,
    effStartProcess,
    effStopProcess,
    effSetTotalSampleToProcess,
    effSetPanLaw,
    effBeginLoadBank,
    effBeginLoadProgram,
    effSetProcessPrecision, // value: VstProcessPrecision
    effGetNumMidiInputChannels,
    effGetNumMidiOutputChannels
};

// Plug-in to host opcodes of the 2.x extensions; 5 is not used.
enum AudioMasterOpcodesX
{
    audioMasterWantMidi = audioMasterPinConnected + 2, // value: 1
    audioMasterGetTime,                                // value: VstTimeInfoFlags filter; answers a VstTimeInfo* or 0
    audioMasterProcessEvents,                          // ptr: VstEvents
    audioMasterSetTime,                                // unused
    audioMasterTempoAt,                                // unused
    audioMasterGetNumAutomatableParameters,            // unused
    audioMasterGetParameterQuantization,               // unused
    audioMasterIOChanged,                              // the record's inputs, outputs or initial delay changed
    audioMasterNeedIdle,                               // unused
    audioMasterSizeWindow,                             // index: width, value: height
    audioMasterGetSampleRate,
    audioMasterGetBlockSize,
    audioMasterGetInputLatency,
    audioMasterGetOutputLatency,
    audioMasterGetPreviousPlug,         // unused
    audioMasterGetNextPlug,             // unused
    audioMasterWillReplaceOrAccumulate, // unused
    audioMasterGetCurrentProcessLevel,
    audioMasterGetAutomationState,
    audioMasterOfflineStart,
    audioMasterOfflineRead,
    audioMasterOfflineWrite,
    audioMasterOfflineGetCurrentPass,
    audioMasterOfflineGetCurrentMetaPass,
    audioMasterSetOutputSampleRate,         // unused
    audioMasterGetOutputSpeakerArrangement, // unused
    audioMasterGetVendorString,             // ptr: text out, kVstMaxVendorStrLen
    audioMasterGetProductString,            // ptr: text out, kVstMaxProductStrLen
    audioMasterGetVendorVersion,
    audioMasterVendorSpecific,
    audioMasterSetIcon, // unused
    audioMasterCanDo,   // ptr: query text
    audioMasterGetLanguage,
    audioMasterOpenWindow,  // unused
    audioMasterCloseWindow, // unused
    audioMasterGetDirectory,
    audioMasterUpdateDisplay,
    audioMasterBeginEdit, // index: parameter
    audioMasterEndEdit,   // index: parameter
    audioMasterOpenFileSelector,
    audioMasterCloseFileSelector,
    audioMasterEditFile,                  // unused
    audioMasterGetChunkFile,              // unused
    audioMasterGetInputSpeakerArrangement // unused
};
