#pragma once
// An envelope graph in a graph editor with percent axes and the envelope presets: as a control
// for any window, and as a modal window with OK and Cancel that puts the envelope back as it
// was when the window opened. Both edit the caller's envelope in place and report every change
// through their own OnChange.
#include <memory>

#include "dsp/YEnvelope.h"
#include "gui/controls/YAxisRenderer.h"
#include "gui/core/control/YControl.h"
#include "gui/core/control/YPresetManagerAccess.h"
#include "gui/graphs/YEnvelopeGraph.h"

class YButton;
class YGraphEditor;

// The percent labels of one envelope axis: round(lo x 100) to round(hi x 100) in steps of 20,
// on the range as a load would repair it.
YAxisRendererPercents YMakeEnvelopePercentAxis(double lo, double hi);

class YEnvelopeEditorControl : public YControl
{
public:
    // The envelope presets of both envelope hosts come through YGraphServices.

    // Without an envelope the control is disabled and edits an empty envelope of its own.
    YEnvelopeEditorControl(YControl* parent, const YString& name, YEnvelope* envelope);
    ~YEnvelopeEditorControl() override;

    YAxisRendererPercents axisX;
    YAxisRendererPercents axisY;
    YEnvelopeGraph graph;
    YGraphEditor* editor = nullptr;
    std::unique_ptr<YPresetManagerAccess> presetManager;
};

class YEnvelopeEditor : public YWindow
{
public:
    // The envelope is required; it must outlive the window.
    YEnvelopeEditor(const YString& name, const YString& caption, YEnvelope* envelope);
    ~YEnvelopeEditor() override;

    // The Cancel button: the envelope takes the copy made at construction back, and the
    // graph's two change events are posted.
    void RevertEnvelope(YOnClickParams* params);
    // Escape and the caption's close end the window as Cancel does; the change events of a
    // revert are delivered before it returns.
    int32_t ShowModal(YControl* owner) override;

    YButton* okButton = nullptr;
    YButton* cancelButton = nullptr;
    YEnvelope savedEnvelope;
    YAxisRendererPercents axisX;
    YAxisRendererPercents axisY;
    YEnvelopeGraph graph;
    YGraphEditor* editor = nullptr;
    std::unique_ptr<YPresetManagerAccess> presetManager;

private:
    bool reverted_ = false;
};
