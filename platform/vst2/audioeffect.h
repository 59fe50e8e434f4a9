#pragma once
// The plug-in side of a VST 2.4 effect record: one object per effect instance, holding the
// AEffect that the host sees. The record's function pointers lead to the virtual operations
// below; the dispatcher routes each opcode to its own virtual operation. Derived effects
// override what they offer; every other operation keeps its neutral answer.
#include "platform/vst2/aeffectx.h"

#include <atomic>

class AEffEditor;

class AudioEffect
{
public:
    // Sets up the record: magic, function pointers, counts, one input and two outputs,
    // unique ID 'NoEf' and version 1, until the effect sets its own.
    AudioEffect(audioMasterCallback master, VstInt32 programCount, VstInt32 parameterCount);
    // Deletes the editor.
    virtual ~AudioEffect();
    AudioEffect(const AudioEffect&) = delete;
    AudioEffect& operator=(const AudioEffect&) = delete;

    // The host's opcodes of the first interface version; an unknown opcode answers 0, and so
    // does an opcode that needs a buffer when ptr is null. effClose closes and deletes the effect.
    virtual VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);

    // State transitions (effOpen, effClose, effMainsChanged 0 and 1).
    virtual void open() {}
    virtual void close() {}
    virtual void suspend() {}
    virtual void resume() {}

    // Processing.
    virtual void setSampleRate(float rate) { sampleRate = rate; }
    virtual void setBlockSize(VstInt32 frames) { blockSize = frames; }
    virtual void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) = 0;
    virtual void processDoubleReplacing(double**, double**, VstInt32) {}

    // Parameters, normalised to 0..1.
    virtual void setParameter(VstInt32, float) {}
    virtual float getParameter(VstInt32) { return 0.0f; }
    // Sets the parameter, then tells the host (audioMasterAutomate).
    virtual void setParameterAutomated(VstInt32 index, float value);

    // Programs and state. The text operations write into the host's buffer.
    virtual VstInt32 getProgram() { return curProgram; }
    virtual void setProgram(VstInt32 program) { curProgram = program; }
    virtual void setProgramName(char*) {}
    virtual void getProgramName(char* name) { *name = 0; }
    virtual void getParameterLabel(VstInt32, char* label) { *label = 0; }
    virtual void getParameterDisplay(VstInt32, char* text) { *text = 0; }
    virtual void getParameterName(VstInt32, char* text) { *text = 0; }
    // Points *data at the state, valid until the next call, and answers its byte count.
    virtual VstInt32 getChunk(void**, bool = false) { return 0; }
    virtual VstInt32 setChunk(void*, VstInt32, bool = false) { return 0; }

    // The record's set-up.
    virtual void setUniqueID(VstInt32 id) { cEffect.uniqueID = id; }
    virtual void setNumInputs(VstInt32 inputs) { cEffect.numInputs = inputs; }
    virtual void setNumOutputs(VstInt32 outputs) { cEffect.numOutputs = outputs; }
    virtual void canProcessReplacing(bool state = true);
    virtual void canDoubleReplacing(bool state = true);
    virtual void programsAreChunks(bool state = true);
    // The latency in samples; tell the host with ioChanged when it changes later.
    // Latency changes are reported from more than one thread while the host may read the field.
    virtual void setInitialDelay(VstInt32 delay)
    {
        std::atomic_ref<VstInt32>(cEffect.initialDelay).store(delay, std::memory_order_relaxed);
    }

    // The editor is owned by the effect from here on; the has-editor flag follows it.
    virtual void setEditor(AEffEditor* newEditor);
    virtual AEffEditor* getEditor() { return editor; }

    virtual AEffect* getAeffect() { return &cEffect; }
    virtual float getSampleRate() { return sampleRate; }
    virtual VstInt32 getBlockSize() { return blockSize; }

    // Host communication. Without a host callback nothing is sent; the version is then 1,
    // as it is for a host that answers 0.
    virtual VstInt32 getMasterVersion();

    // Accumulating processing, which older hosts still call: adds to the outputs.
    virtual void process(float**, float**, VstInt32) {}

protected:
    // True for the opcodes, of both interface versions, that write or read through ptr.
    static bool opcodeNeedsBuffer(VstInt32 opcode);
    VstIntPtr callHost(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f);
    void setFlag(VstInt32 flag, bool state);

    audioMasterCallback audioMaster;
    AEffEditor* editor;
    float sampleRate;
    VstInt32 blockSize;
    VstInt32 numPrograms;
    VstInt32 numParams;
    VstInt32 curProgram;
    AEffect cEffect;
};
