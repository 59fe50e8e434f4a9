#pragma once
// The VST 2.x extensions of an effect: the later host opcodes routed to their virtual
// operations, and the host queries and notifications of the extensions.
#include "platform/vst2/aeffeditor.h"
#include "platform/vst2/audioeffect.h"

class AudioEffectX : public AudioEffect
{
public:
    AudioEffectX(audioMasterCallback master, VstInt32 programCount, VstInt32 parameterCount);

    // Routes the extension opcodes; the others go to AudioEffect::dispatcher.
    VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) override;

    // Parameters and programs.
    virtual bool canParameterBeAutomated(VstInt32) { return true; }
    virtual bool string2parameter(VstInt32, char*) { return false; }
    virtual bool getProgramNameIndexed(VstInt32, VstInt32, char*) { return false; }
    virtual bool beginSetProgram() { return false; }
    virtual bool endSetProgram() { return false; }

    // Channels.
    virtual bool getInputProperties(VstInt32, VstPinProperties*) { return false; }
    virtual bool getOutputProperties(VstInt32, VstPinProperties*) { return false; }
    // Either arrangement may be null.
    virtual bool setSpeakerArrangement(VstSpeakerArrangement*, VstSpeakerArrangement*) { return false; }
    virtual bool getSpeakerArrangement(VstSpeakerArrangement** pluginInput, VstSpeakerArrangement** pluginOutput);

    // Processing.
    virtual bool setBypass(bool) { return false; }
    virtual VstInt32 processEvents(VstEvents*) { return 0; }
    // 0: the host decides; 1: no tail; else the tail in samples.
    virtual VstInt32 getGetTailSize() { return 0; }

    // Identity.
    // The synth category when the is-synth flag is set, else unknown.
    virtual VstPlugCategory getPlugCategory();
    virtual bool getEffectName(char*) { return false; }
    virtual bool getVendorString(char*) { return false; }
    virtual bool getProductString(char*) { return false; }
    virtual VstInt32 getVendorVersion() { return 0; }
    // 1 yes, -1 no, 0 not known.
    virtual VstInt32 canDo(char*) { return 0; }
    virtual VstInt32 getVstVersion() { return kVstVersion; }

    // The record's set-up.
    virtual void isSynth(bool state = true);

    // Host communication; without a host callback each answers 0, false or null.
    // The host's time record, valid during the current call, or null.
    virtual VstTimeInfo* getTimeInfo(VstInt32 filter);
    virtual bool sendVstEventsToHost(VstEvents* events);
    // Tells the host that MIDI is wanted (audioMasterWantMidi).
    virtual void wantEvents(VstInt32 filter = 1);
    // The record's inputs, outputs or initial delay changed; true when the host took it.
    virtual bool ioChanged();
    virtual bool sizeWindow(VstInt32 width, VstInt32 height);
    // VstAutomationStates.
    virtual VstInt32 getAutomationState();
    // The host's own answer: 1 yes, -1 no, 0 not known.
    virtual VstInt32 canHostDo(char* text);
    virtual bool beginEdit(VstInt32 index);
    virtual bool endEdit(VstInt32 index);
    virtual bool updateDisplay();
};
