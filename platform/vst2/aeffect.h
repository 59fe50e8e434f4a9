#pragma once
// The VST 2.4 effect record and its basic opcodes, as a host loads them: record layout, opcode
// numbers, flag bits and calling convention of the VST 2.4 binary interface on Linux x86-64.
#include <cstddef>
#include <cstdint>
#include <cstring>

// One calling convention on x86-64 Linux: host and plug-in call each other as plain C.
#ifndef VSTCALLBACK
#define VSTCALLBACK
#endif

typedef int16_t VstInt16;
typedef int32_t VstInt32;
typedef int64_t VstInt64;
// Pointer-sized integer: the dispatcher's value argument and its answer carry pointers.
typedef intptr_t VstIntPtr;

// Four characters as one 32-bit value, the first in the most significant byte.
constexpr VstInt32 CCONST(char a, char b, char c, char d)
{
    return static_cast<VstInt32>((static_cast<uint32_t>(static_cast<unsigned char>(a)) << 24) |
                                 (static_cast<uint32_t>(static_cast<unsigned char>(b)) << 16) |
                                 (static_cast<uint32_t>(static_cast<unsigned char>(c)) << 8) |
                                 static_cast<uint32_t>(static_cast<unsigned char>(d)));
}

// The record's magic number: 'VstP'.
constexpr VstInt32 kEffectMagic = CCONST('V', 's', 't', 'P');
// The interface version a 2.4 plug-in answers to effGetVstVersion.
constexpr VstInt32 kVstVersion = 2400;

struct AEffect;

typedef VstIntPtr(VSTCALLBACK* audioMasterCallback)(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                                    void* ptr, float opt);
typedef VstIntPtr(VSTCALLBACK* AEffectDispatcherProc)(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                                      void* ptr, float opt);
typedef void(VSTCALLBACK* AEffectProcessProc)(AEffect* effect, float** inputs, float** outputs, VstInt32 sampleFrames);
typedef void(VSTCALLBACK* AEffectProcessDoubleProc)(AEffect* effect, double** inputs, double** outputs,
                                                    VstInt32 sampleFrames);
typedef void(VSTCALLBACK* AEffectSetParameterProc)(AEffect* effect, VstInt32 index, float parameter);
typedef float(VSTCALLBACK* AEffectGetParameterProc)(AEffect* effect, VstInt32 index);

// Hosts on Linux declare the records with 8-byte packing, which on x86-64 is the natural layout.
#pragma pack(push, 8)

// The effect record that the entry point hands to the host; the host reaches the plug-in only
// through it. Field order is the binary interface.
struct AEffect
{
    VstInt32 magic; // kEffectMagic
    AEffectDispatcherProc dispatcher;
    AEffectProcessProc process; // accumulating processing, still called by some hosts
    AEffectSetParameterProc setParameter;
    AEffectGetParameterProc getParameter;
    VstInt32 numPrograms;
    VstInt32 numParams;
    VstInt32 numInputs;
    VstInt32 numOutputs;
    VstInt32 flags;         // VstAEffectFlags
    VstIntPtr resvd1;       // 0
    VstIntPtr resvd2;       // 0
    VstInt32 initialDelay;  // latency in samples
    VstInt32 realQualities; // unused, 0
    VstInt32 offQualities;  // unused, 0
    float ioRatio;          // unused, 1
    void* object;           // the plug-in's own object behind the record
    void* user;             // free for the host
    VstInt32 uniqueID;
    VstInt32 version;
    AEffectProcessProc processReplacing;
    AEffectProcessDoubleProc processDoubleReplacing;
    char future[56]; // 0
};

// The editor's size in pixels, as the host receives it from effEditGetRect.
struct ERect
{
    VstInt16 top;
    VstInt16 left;
    VstInt16 bottom;
    VstInt16 right;
};

#pragma pack(pop)

// AEffect::flags.
enum VstAEffectFlags
{
    effFlagsHasEditor = 1 << 0,
    effFlagsCanReplacing = 1 << 4,
    effFlagsProgramChunks = 1 << 5,
    effFlagsIsSynth = 1 << 8,
    effFlagsNoSoundInStop = 1 << 9,
    effFlagsCanDoubleReplacing = 1 << 12
};

// Host to plug-in opcodes of the first interface version (the dispatcher's opcode argument).
enum AEffectOpcodes
{
    effOpen = 0,
    effClose,      // the plug-in deletes itself
    effSetProgram, // value: program
    effGetProgram,
    effSetProgramName,  // ptr: text
    effGetProgramName,  // ptr: text out, kVstMaxProgNameLen
    effGetParamLabel,   // index, ptr: text out, kVstMaxParamStrLen
    effGetParamDisplay, // index, ptr: text out, kVstMaxParamStrLen
    effGetParamName,    // index, ptr: text out, kVstMaxParamStrLen
    effGetVu,           // unused
    effSetSampleRate,   // opt: rate
    effSetBlockSize,    // value: frames
    effMainsChanged,    // value: 0 suspend, 1 resume
    effEditGetRect,     // ptr: ERect** out
    effEditOpen,        // ptr: parent window
    effEditClose,
    effEditDraw,  // unused
    effEditMouse, // unused
    effEditKey,   // unused
    effEditIdle,
    effEditTop,   // unused
    effEditSleep, // unused
    effIdentify,  // answers 'NvEf'
    effGetChunk,  // index: 1 for one program, ptr: void** out; answers the byte count
    effSetChunk,  // index: 1 for one program, value: byte count, ptr: data
    effNumOpcodes
};

// Plug-in to host opcodes of the first interface version (the host callback's opcode argument).
enum AudioMasterOpcodes
{
    audioMasterAutomate = 0, // index: parameter, opt: value
    audioMasterVersion,      // answers the host's version, e.g. 2400
    audioMasterCurrentId,
    audioMasterIdle,
    audioMasterPinConnected // unused
};

// String limits of the first interface version, the terminating zero included.
enum VstStringConstants
{
    kVstMaxProgNameLen = 24,
    kVstMaxParamStrLen = 8,
    kVstMaxVendorStrLen = 64,
    kVstMaxProductStrLen = 64,
    kVstMaxEffectNameLen = 32
};

// Copies at most maxLength characters and always ends the text: the destination holds
// maxLength + 1 bytes.
inline char* vst_strncpy(char* destination, const char* source, size_t maxLength)
{
    size_t length = 0;
    while (length < maxLength && source[length] != 0)
        ++length;
    std::memcpy(destination, source, length);
    destination[length] = 0;
    return destination;
}
