#pragma once
// The modulation-source parameters: automation adapters that expose an effect's signal
// generators, ADSRs, envelopes and envelope graphs to the host, mapping the host's 0..1 into
// fields of the source's model and sending edits made in the source's editor back as
// automation. Every model write holds the effect's lock.
#include <cstdint>
#include <initializer_list>

#include "core/YString.h"
#include "dsp/YADSR.h"
#include "dsp/YEnvelope.h"
#include "dsp/YModulationEditor.h"
#include "dsp/YSignalGenerator.h"
#include "plugin/YAudioPlugin.h"

class YPlugin;
struct YPluginModulationEntry;

class ParameterSpecialMainBase : public YAudioPlugin::AutomationAdapter, public YModulationEditorListener
{
public:
    // Stops listening to the editor.
    ~ParameterSpecialMainBase() override;

    YString GetParameterPath(int32_t index) override;
    bool IsInterpolated(int32_t /*index*/) override { return true; }
    void OnModulationEditorEvent(int32_t /*event*/, int32_t /*index*/) override {}

    // The editor, or null while it does not exist.
    YModulationEditor* GetEditorControl() const { return editorPlace != nullptr ? *editorPlace : nullptr; }

    YString sourceName;
    YPlugin* effect = nullptr;                 // not owned
    void* source = nullptr;                    // the model; not owned
    YModulationEditor** editorPlace = nullptr; // not owned

protected:
    // Runs write under the effect's lock, then tells the effect and, with an editor, has the
    // plug-in refresh this adapter's controls.
    template <class Write>
    void Change(Write write);
    void NotifyChanged();
    // Listens again to the events of an editor (nothing without one).
    void Listen(YModulationEditor* editor, std::initializer_list<YModulationEditor::Event> events);
    // Reloads the editor's controls and the layout of one inner control (nothing without one).
    void RefreshEditor(YModulationEditor::InnerControl control);
    // A fixed part after the source name in the parameter path; empty for none.
    virtual YString GetPathPart() { return YString(); }

private:
    YModulationEditor* listenedEditor_ = nullptr;
};

// Fixes the model type of an adapter.
template <class Model, class Editor>
class ParameterSpecialBase : public ParameterSpecialMainBase
{
public:
    Model* GetModel() const { return static_cast<Model*>(source); }
    Editor* GetEditor() const { return GetEditorControl(); }
};

typedef ParameterSpecialBase<YSignalGenerator, YModulationEditor> ParameterSignalGeneratorBase;

// Shape position, custom morph, step sequencer and smoothness depths.
class ParameterSignalGeneratorT : public ParameterSignalGeneratorBase
{
public:
    ParameterSignalGeneratorT() { parameterCount = 4; }
    void SetParameter(int32_t index, double value, bool silent) override;
    double GetValue(int32_t index) override;
    YString GetParameterName(int32_t index) override;
    YString GetParameterValueName(int32_t index) override;
    YString GetParameterValueNameFrom01(int32_t index, double value) override;
    double ParseParameterValueName(int32_t index, const YString& text) override;
    void ConnectEditor() override;
    void UpdateControl() override;
    void Randomize(double amount) override;
    void OnModulationEditorEvent(int32_t event, int32_t index) override;
};

// The 32 step values.
class ParameterSignalGeneratorStepSequencerT : public ParameterSignalGeneratorBase
{
public:
    ParameterSignalGeneratorStepSequencerT() { parameterCount = YSignalGenerator::MaxSteps; }
    void SetParameter(int32_t index, double value, bool silent) override;
    double GetValue(int32_t index) override;
    YString GetParameterName(int32_t index) override;
    YString GetParameterValueName(int32_t index) override;
    YString GetParameterValueNameFrom01(int32_t index, double value) override;
    double ParseParameterValueName(int32_t index, const YString& text) override;
    void ConnectEditor() override;
    void UpdateControl() override;
    void Randomize(double amount) override;
    void OnModulationEditorEvent(int32_t event, int32_t index) override;

protected:
    YString GetPathPart() override { return YString("Step sequencer"); }
};

// The curves of the 32 steps.
class ParameterSignalGeneratorStepSequencerTypesT : public ParameterSignalGeneratorBase
{
public:
    ParameterSignalGeneratorStepSequencerTypesT() { parameterCount = YSignalGenerator::MaxSteps; }
    void SetParameter(int32_t index, double value, bool silent) override;
    double GetValue(int32_t index) override;
    YString GetParameterName(int32_t index) override;
    YString GetParameterValueName(int32_t index) override;
    YString GetParameterValueNameFrom01(int32_t index, double value) override;
    double ParseParameterValueName(int32_t index, const YString& text) override;
    void ConnectEditor() override;
    void UpdateControl() override;
    void Randomize(double /*amount*/) override {}
    void OnModulationEditorEvent(int32_t event, int32_t index) override;

protected:
    YString GetPathPart() override { return YString("Step sequencer"); }
};

// Phase, skew, full skew and halve of the period.
class ParameterSignalGeneratorTransformationsT : public ParameterSignalGeneratorBase
{
public:
    ParameterSignalGeneratorTransformationsT() { parameterCount = 4; }
    void SetParameter(int32_t index, double value, bool silent) override;
    double GetValue(int32_t index) override;
    YString GetParameterName(int32_t index) override;
    YString GetParameterValueName(int32_t index) override;
    YString GetParameterValueNameFrom01(int32_t index, double value) override;
    double ParseParameterValueName(int32_t index, const YString& text) override;
    void ConnectEditor() override;
    void UpdateControl() override;
    void Randomize(double amount) override;
    void OnModulationEditorEvent(int32_t event, int32_t index) override;

protected:
    YString GetPathPart() override { return YString("Transformations"); }
};

// Level and phase of the shape's harmonics 2 to 8.
class ParameterSignalGeneratorShapeHarmonicsT : public ParameterSignalGeneratorBase
{
public:
    ParameterSignalGeneratorShapeHarmonicsT() { parameterCount = 2 * YSignalGenerator::ShapeHarmonicCount; }
    void SetParameter(int32_t index, double value, bool silent) override;
    double GetValue(int32_t index) override;
    YString GetParameterName(int32_t index) override;
    YString GetParameterValueName(int32_t index) override;
    YString GetParameterValueNameFrom01(int32_t index, double value) override;
    double ParseParameterValueName(int32_t index, const YString& text) override;
    void ConnectEditor() override;
    void UpdateControl() override;
    void Randomize(double amount) override;
    void OnModulationEditorEvent(int32_t event, int32_t index) override;

protected:
    YString GetPathPart() override { return YString("Shape harmonics"); }
};

// The harmonics generator's ten settings, then level and phase of 64 harmonics.
class ParameterSignalGeneratorHarmonicsT : public ParameterSignalGeneratorBase
{
public:
    static constexpr int32_t SettingCount = 10;
    static constexpr int32_t HarmonicCount = 64;

    ParameterSignalGeneratorHarmonicsT() { parameterCount = SettingCount + 2 * HarmonicCount; }
    void SetParameter(int32_t index, double value, bool silent) override;
    double GetValue(int32_t index) override;
    YString GetParameterName(int32_t index) override;
    YString GetParameterValueName(int32_t index) override;
    YString GetParameterValueNameFrom01(int32_t index, double value) override;
    double ParseParameterValueName(int32_t index, const YString& text) override;
    void ConnectEditor() override;
    void UpdateControl() override;
    void Randomize(double amount) override;
    void OnModulationEditorEvent(int32_t event, int32_t index) override;
};

// The ten settings of an ADSR and a reserved value of the adapter's own.
class ParameterADSRT : public ParameterSpecialBase<YADSR, YModulationEditor>
{
public:
    ParameterADSRT() { parameterCount = 11; }
    void SetParameter(int32_t index, double value, bool silent) override;
    double GetValue(int32_t index) override;
    YString GetParameterName(int32_t index) override;
    YString GetParameterValueName(int32_t index) override;
    YString GetParameterValueNameFrom01(int32_t index, double value) override;
    double ParseParameterValueName(int32_t index, const YString& text) override;
    bool IsInterpolated(int32_t /*index*/) override { return false; }
    void ConnectEditor() override;
    void UpdateControl() override;
    void Randomize(double amount) override;
    void OnModulationEditorEvent(int32_t event, int32_t index) override;

    // The "Reserved" parameter: never reaches the model.
    double reserved = 0.5;
};

// Five points of four parameters each.
struct ParameterEnvelopeGraphBaseDefines
{
    static constexpr int32_t PointCount = 5;
    static constexpr int32_t PropertiesPerPoint = 4;
};

// The envelope itself is the model; its graph editor is the editor, and a second place holds
// the graph control that shows the envelope.
template <class Base>
class ParameterEnvelopeBase_EnvelopeT : public Base
{
public:
    YEnvelope* GetEnvelope() const { return this->GetModel(); }
    // The editor whose change event the adapter listens to.
    YModulationEditor* GetChangeSource() const { return this->GetEditor(); }
    YModulationEditor* GetGraphControl() const { return secondEditorPlace != nullptr ? *secondEditorPlace : nullptr; }

    YModulationEditor** secondEditorPlace = nullptr; // not owned
};

// The envelope graph is the model; the graph editor is the editor.
template <class Base>
class ParameterEnvelopeBase_GraphT : public Base
{
public:
    YEnvelope* GetEnvelope() const { return this->GetModel() != nullptr ? this->GetModel()->GetEnvelope() : nullptr; }
    YModulationEditor* GetChangeSource() const { return this->GetModel(); }
    YModulationEditor* GetGraphControl() const { return this->GetEditor(); }
};

template <class Layer>
class ParameterEnvelopeT : public Layer, public ParameterEnvelopeGraphBaseDefines
{
public:
    ParameterEnvelopeT() { this->parameterCount = PointCount * PropertiesPerPoint; }
    void SetParameter(int32_t index, double value, bool silent) override;
    double GetValue(int32_t index) override;
    YString GetParameterName(int32_t index) override;
    YString GetParameterValueName(int32_t index) override;
    YString GetParameterValueNameFrom01(int32_t index, double value) override;
    double ParseParameterValueName(int32_t index, const YString& text) override;
    void ConnectEditor() override;
    void UpdateControl() override;
    void Randomize(double /*amount*/) override {}
    void OnModulationEditorEvent(int32_t event, int32_t index) override;

private:
    // The point of a parameter, or null beyond the envelope's points.
    YEnvelopePoint* PointOf(int32_t index) const;
};

typedef ParameterEnvelopeT<ParameterEnvelopeBase_EnvelopeT<ParameterSpecialBase<YEnvelope, YModulationEditor>>>
    ParameterEnvelope;
typedef ParameterEnvelopeT<
    ParameterEnvelopeBase_GraphT<ParameterSpecialBase<YModulationEnvelopeGraph, YModulationEditor>>>
    ParameterEnvelopeGraph;

extern template class ParameterEnvelopeT<
    ParameterEnvelopeBase_EnvelopeT<ParameterSpecialBase<YEnvelope, YModulationEditor>>>;
extern template class ParameterEnvelopeT<
    ParameterEnvelopeBase_GraphT<ParameterSpecialBase<YModulationEnvelopeGraph, YModulationEditor>>>;

// The adapters of one modulation entry, added to the plug-in's adapter list: five for a
// signal generator (six for kind 1), one for an ADSR (2), an envelope (3) or a graph (4), and
// the entry's own adapter for kind 5, which the plug-in does not delete. Entries of other
// kinds, and entries without a source, make none. The entry's source and editor places must
// hold the model and YModulationEditor pointers of its kind.
void YCreateModulationParameters(YAudioPlugin& plugin, YPlugin* effect, const YPluginModulationEntry& entry,
                                 bool temporary, const YString& groupName);
