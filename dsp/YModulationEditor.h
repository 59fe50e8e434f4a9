#pragma once
// The interfaces through which the modulation-source parameters reach the editors of their
// sources: the graph editors of the window system implement them, the parameters call them.
#include <cstdint>

class YEnvelope;

// What an editor calls when one of its events fires; index is the event's argument (a step
// or harmonic index, 0 for events without one).
class YModulationEditorListener
{
public:
    virtual ~YModulationEditorListener() = default;
    virtual void OnModulationEditorEvent(int32_t event, int32_t index) = 0;
};

// What the modulation-source parameters need of a source's editor control; the graph editors
// of the window system implement it. An editor place holds a pointer to one (null while the
// editor does not exist).
class YModulationEditor
{
public:
    enum Event : int32_t
    {
        ShapeEvent,              // the shape settings of a signal generator
        StepEvent,               // a step value (the step index)
        StepTypeEvent,           // a step type (the step index)
        TransformationEvent,     // the transformations
        PhaseEvent,              // the phase
        ShapeHarmonicLevelEvent, // a level of the shape's harmonics (the harmonic index)
        ShapeHarmonicPhaseEvent, // a phase of the shape's harmonics (the harmonic index)
        GeneratorEvent,          // the harmonics generator's settings
        HarmonicLevelEvent,      // a harmonics level (the harmonic index)
        HarmonicPhaseEvent,      // a harmonics phase (the harmonic index)
        ChangeEvent              // an ADSR, envelope or graph changed
    };
    // The inner controls of a signal-generator editor, each of which may be absent.
    enum InnerControl : int32_t
    {
        ShapeControl,
        StepSequencerControl,
        HarmonicsControl
    };

    virtual ~YModulationEditor() = default;
    virtual void AddListener(Event event, YModulationEditorListener* listener) = 0;
    // Nothing when the listener does not listen to the event.
    virtual void RemoveListener(Event event, YModulationEditorListener* listener) = 0;
    // Reloads the editor's controls from its model.
    virtual void Refresh() {}
    // Updates the layout of an inner control that the editor has.
    virtual void UpdateInnerLayout(InnerControl /*control*/) {}
    // Runs the change event's listeners.
    virtual void FireChange() {}
    // Marks the whole control for repainting.
    virtual void RepaintAll() {}
};

// The envelope graph control as a model: it shows and edits an envelope of its own.
class YModulationEnvelopeGraph : public YModulationEditor
{
public:
    virtual YEnvelope* GetEnvelope() = 0;
};
