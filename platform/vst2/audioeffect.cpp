#include "platform/vst2/audioeffect.h"

#include "platform/vst2/aeffeditor.h"

namespace {

// The record's function pointers: the host calls them with the record, whose object field
// leads back to the effect. A record without an effect answers neutrally.
AudioEffect* EffectOf(AEffect* effect)
{
    return effect != nullptr ? static_cast<AudioEffect*>(effect->object) : nullptr;
}

VstIntPtr VSTCALLBACK DispatchToEffect(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                       float opt)
{
    AudioEffect* object = EffectOf(effect);
    return object != nullptr ? object->dispatcher(opcode, index, value, ptr, opt) : 0;
}

void VSTCALLBACK ProcessAccumulating(AEffect* effect, float** inputs, float** outputs, VstInt32 sampleFrames)
{
    if (AudioEffect* object = EffectOf(effect))
        object->process(inputs, outputs, sampleFrames);
}

void VSTCALLBACK ProcessReplacing(AEffect* effect, float** inputs, float** outputs, VstInt32 sampleFrames)
{
    if (AudioEffect* object = EffectOf(effect))
        object->processReplacing(inputs, outputs, sampleFrames);
}

void VSTCALLBACK ProcessDoubleReplacing(AEffect* effect, double** inputs, double** outputs, VstInt32 sampleFrames)
{
    if (AudioEffect* object = EffectOf(effect))
        object->processDoubleReplacing(inputs, outputs, sampleFrames);
}

void VSTCALLBACK SetEffectParameter(AEffect* effect, VstInt32 index, float parameter)
{
    if (AudioEffect* object = EffectOf(effect))
        object->setParameter(index, parameter);
}

float VSTCALLBACK GetEffectParameter(AEffect* effect, VstInt32 index)
{
    AudioEffect* object = EffectOf(effect);
    return object != nullptr ? object->getParameter(index) : 0.0f;
}

} // namespace

AudioEffect::AudioEffect(audioMasterCallback master, VstInt32 programCount, VstInt32 parameterCount)
    : audioMaster(master), editor(nullptr), sampleRate(44100.0f), blockSize(1024), numPrograms(programCount),
      numParams(parameterCount), curProgram(0), cEffect()
{
    cEffect.magic = kEffectMagic;
    cEffect.dispatcher = DispatchToEffect;
    cEffect.process = ProcessAccumulating;
    cEffect.setParameter = SetEffectParameter;
    cEffect.getParameter = GetEffectParameter;
    cEffect.numPrograms = programCount;
    cEffect.numParams = parameterCount;
    cEffect.numInputs = 1;
    cEffect.numOutputs = 2;
    cEffect.ioRatio = 1.0f;
    cEffect.object = this;
    cEffect.uniqueID = CCONST('N', 'o', 'E', 'f');
    cEffect.version = 1;
    cEffect.processReplacing = ProcessReplacing;
    cEffect.processDoubleReplacing = ProcessDoubleReplacing;
}

AudioEffect::~AudioEffect()
{
    delete editor;
}

VstIntPtr AudioEffect::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    if (ptr == nullptr && opcodeNeedsBuffer(opcode))
        return 0;
    char* text = static_cast<char*>(ptr);
    switch (opcode) {
    case effOpen:
        open();
        return 0;
    case effClose:
        close();
        delete this;
        return 1;
    case effSetProgram:
        if (value >= 0 && value < numPrograms)
            setProgram(static_cast<VstInt32>(value));
        return 0;
    case effGetProgram:
        return getProgram();
    case effSetProgramName:
        setProgramName(text);
        return 0;
    case effGetProgramName:
        getProgramName(text);
        return 0;
    case effGetParamLabel:
        getParameterLabel(index, text);
        return 0;
    case effGetParamDisplay:
        getParameterDisplay(index, text);
        return 0;
    case effGetParamName:
        getParameterName(index, text);
        return 0;
    case effSetSampleRate:
        setSampleRate(opt);
        return 0;
    case effSetBlockSize:
        setBlockSize(static_cast<VstInt32>(value));
        return 0;
    case effMainsChanged:
        if (value == 0)
            suspend();
        else
            resume();
        return 0;
    case effEditGetRect:
        return editor != nullptr && editor->getRect(static_cast<ERect**>(ptr)) ? 1 : 0;
    case effEditOpen:
        return editor != nullptr && editor->open(ptr) ? 1 : 0;
    case effEditClose:
        if (editor != nullptr)
            editor->close();
        return 0;
    case effEditIdle:
        if (editor != nullptr)
            editor->idle();
        return 0;
    case effIdentify:
        return CCONST('N', 'v', 'E', 'f');
    case effGetChunk:
        return getChunk(static_cast<void**>(ptr), index != 0);
    case effSetChunk:
        if (value < 0 || value > INT32_MAX)
            return 0;
        return setChunk(ptr, static_cast<VstInt32>(value), index != 0);
    default:
        return 0;
    }
}

bool AudioEffect::opcodeNeedsBuffer(VstInt32 opcode)
{
    // The opcodes whose ptr is written or read; a host that gives none gets 0.
    static constexpr VstInt32 kBufferOpcodes[] = {effSetProgramName,
                                                  effGetProgramName,
                                                  effGetParamLabel,
                                                  effGetParamDisplay,
                                                  effGetParamName,
                                                  effEditGetRect,
                                                  effGetChunk,
                                                  effSetChunk,
                                                  effProcessEvents,
                                                  effGetProgramNameIndexed,
                                                  effGetInputProperties,
                                                  effGetOutputProperties,
                                                  effGetSpeakerArrangement,
                                                  effGetEffectName,
                                                  effGetVendorString,
                                                  effGetProductString,
                                                  effCanDo};
    for (VstInt32 candidate : kBufferOpcodes)
        if (candidate == opcode)
            return true;
    return false;
}

void AudioEffect::setParameterAutomated(VstInt32 index, float value)
{
    setParameter(index, value);
    callHost(audioMasterAutomate, index, 0, nullptr, value);
}

void AudioEffect::canProcessReplacing(bool state)
{
    setFlag(effFlagsCanReplacing, state);
}

void AudioEffect::canDoubleReplacing(bool state)
{
    setFlag(effFlagsCanDoubleReplacing, state);
}

void AudioEffect::programsAreChunks(bool state)
{
    setFlag(effFlagsProgramChunks, state);
}

void AudioEffect::setEditor(AEffEditor* newEditor)
{
    editor = newEditor;
    setFlag(effFlagsHasEditor, newEditor != nullptr);
}

VstInt32 AudioEffect::getMasterVersion()
{
    VstInt32 version = static_cast<VstInt32>(callHost(audioMasterVersion));
    return version != 0 ? version : 1;
}

VstIntPtr AudioEffect::callHost(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    return audioMaster != nullptr ? audioMaster(&cEffect, opcode, index, value, ptr, opt) : 0;
}

void AudioEffect::setFlag(VstInt32 flag, bool state)
{
    if (state)
        cEffect.flags |= flag;
    else
        cEffect.flags &= ~flag;
}
