/*
 * Hosts an envelope graph in two forms: a control to embed in other windows and a modal window
 * with OK and Cancel. Both connect the graph to a YGraphEditor, percent axes and an optional
 * preset manager, and pass the graph's changes on through onChange. The window also keeps a copy
 * of the envelope from construction, which RevertEnvelope puts back when the dialog ends without
 * acceptance. The editor and preset manager refer to members of their host, so both destructors
 * take them down first.
 */
#include "gui/graphs/YEnvelopeEditor.h"
#include "gui/graphs/YGraphServices.h"

#include <cmath>

#include "gui/controls/YButton.h"
#include "gui/core/events/YEvent.h"
#include "gui/graphs/YGraphEditor.h"

namespace {

// The "yenvelope" manager over the graph, with its bar on the host.
void AttachPresets(std::unique_ptr<YPresetManagerAccess>& manager, YEnvelopeGraph& graph, YControl* host)
{
    // Presets are optional: without services, or when none are created, the manager stays null and
    // the editor works without a bar.
    YGraphServices* services = YGraphServices::Get();
    if (services == nullptr)
        return;
    manager.reset(services->CreateEnvelopePresets(YString("yenvelope"), &graph, host));
    if (manager)
        manager->AddPresetBar(false);
}

constexpr int32_t PercentStep = 20;
// A range from outside may be huge: the axis keeps to a readable number of labels.
constexpr int64_t MaxPercentLabels = 1000;

int64_t RoundPercent(double value)
{
    // Halves round upwards for both signs: 0.125 gives 13 and -0.125 gives -12. The limit keeps
    // results inside int32_t for the axis.
    const double p = std::floor(value * 100.0 + 0.5);
    constexpr double limit = 1e9;
    return static_cast<int64_t>(p < -limit ? -limit : (p > limit ? limit : p));
}

void ForwardChange(YEvent<YOnNotifyParams>& from, YEvent<YOnNotifyParams>& to)
{
    // The handler keeps the address of the target event, so the target must live as long as the
    // source can fire.
    from.Connect(YHandlerNoAdditionals{&to, 0, &YEvent<YOnNotifyParams>::Forward});
}

YButton* FindButton(YControl* window, const char* buttonName)
{
    const YString wanted = YString::CopyFromAnsi(buttonName);
    // The search ends at the first child of that name; if it is not a button, the result is null.
    for (YControl* child : window->children)
        if (child->GetName() == wanted)
            return dynamic_cast<YButton*>(child);
    return nullptr;
}

void SetUpGraphEditor(YGraphEditor* editor, YAxisRenderer* axisX, YAxisRenderer* axisY)
{
    editor->minimalClientWidth = 300;
    editor->minimalClientHeight = 200;
    // The editor keeps these pointers, so the axes must outlive it.
    editor->defaultAxisX = axisX;
    editor->defaultAxisY = axisY;
}

} // namespace

YAxisRendererPercents YMakeEnvelopePercentAxis(double lo, double hi)
{
    YEnvelope::RepairRange(lo, hi);
    const int64_t from = RoundPercent(lo);
    const int64_t to = RoundPercent(hi);
    int64_t step = PercentStep;
    // A range of 0..1 gives 0..100 in steps of 20. A range of 0..1000 gives 0..100000, which would
    // need 5000 steps, so the step grows to 20 * (5 + 1) = 120 and about 833 labels remain.
    if ((to - from) / step > MaxPercentLabels)
        step = PercentStep * ((to - from) / (PercentStep * MaxPercentLabels) + 1);
    return YAxisRendererPercents(static_cast<int32_t>(from), static_cast<int32_t>(to), static_cast<int32_t>(step));
}

YEnvelopeEditorControl::YEnvelopeEditorControl(YControl* parentControl, const YString& controlName, YEnvelope* edited)
    : YControl(parentControl, controlName),
      axisX(edited != nullptr ? YMakeEnvelopePercentAxis(edited->MinX, edited->MaxX)
                              : YAxisRendererPercents(0, 100, PercentStep)),
      axisY(edited != nullptr ? YMakeEnvelopePercentAxis(edited->MinY, edited->MaxY)
                              : YAxisRendererPercents(0, 100, PercentStep))
{
    editor = new YGraphEditor(this, YString("Graph"));
    editor->SetControlType(1);
    // Without an envelope the editor gets no axes and the control is disabled below; the 0..100
    // axes only fill the members.
    SetUpGraphEditor(editor, edited != nullptr ? &axisX : nullptr, edited != nullptr ? &axisY : nullptr);
    SetClientControl(editor);
    if (edited != nullptr)
        graph.SetEnvelope(edited, false);
    SetEnabled(edited != nullptr);
    ForwardChange(graph.OnChange, onChange);
    editor->AddGraph(&graph, true);
    AttachPresets(presetManager, graph, this);
}

YEnvelopeEditorControl::~YEnvelopeEditorControl()
{
    // The manager was given the graph and this control, so it goes while both are intact.
    presetManager.reset();
    // The child editor points at the graph and the axes, which die before the base.
    delete editor;
}

YEnvelopeEditor::YEnvelopeEditor(const YString& windowName, const YString& windowCaption, YEnvelope* edited)
    : YWindow(nullptr, windowName, windowCaption, 1),
      axisX(YMakeEnvelopePercentAxis(edited != nullptr ? edited->MinX : 0.0, edited != nullptr ? edited->MaxX : 1.0)),
      axisY(YMakeEnvelopePercentAxis(edited != nullptr ? edited->MinY : 0.0, edited != nullptr ? edited->MaxY : 1.0))
{
    if (edited == nullptr)
        throw YException(YString("YEnvelopeEditor"), YString("The envelope editor needs an envelope."), 0);
    // Copied before the graph gets the envelope, so no edit can reach the copy.
    savedEnvelope = *edited;
    saveSubControlState = 0;
    SetCaptionType(2);
    SetCaptionOptions(8);
    graph.SetEnvelope(edited, false);
    graph.SetFlag(YEnvelopeGraph::FlagDragging, false);
    ForwardChange(graph.OnChange, onChange);

    editor = new YGraphEditor(this, YString("graph"));
    editor->AddGraph(&graph, true);
    SetUpGraphEditor(editor, &axisX, &axisY);
    SetClientControl(editor);

    AddOkCancelButtons(this, true);
    // The buttons are looked up by name, so this has to follow the call that adds them.
    okButton = FindButton(this, "okbutton");
    cancelButton = FindButton(this, "cancelbutton");
    if (okButton != nullptr)
        okButton->MakeDefaultControl();
    if (cancelButton != nullptr)
        cancelButton->onClick.Connect<&YEnvelopeEditor::RevertEnvelope>(this);

    AttachPresets(presetManager, graph, this);
}

YEnvelopeEditor::~YEnvelopeEditor()
{
    // Same order as in the embedded control: manager, then editor, then the members they refer to.
    presetManager.reset();
    delete editor;
}

void YEnvelopeEditor::RevertEnvelope(YOnClickParams*)
{
    {
        // The lock covers the copy alone and is released before the graph calls below.
        YLockGuard guard(graph.lock, -1);
        *graph.envelope = savedEnvelope;
    }
    reverted_ = true;
    // A drag still under way belongs to the shape that has just been replaced.
    graph.CancelDrag();
    // The ranges and grid units are the saved ones again.
    graph.UpdateTransform(editor);
    graph.RepaintAll();
    // The owner's table and the host's automation must leave the cancelled shape too.
    graph.NotifyChanged();
}

int32_t YEnvelopeEditor::ShowModal(YControl* newOwner)
{
    // Cleared for each showing, so that an earlier cancel does not suppress the revert below.
    reverted_ = false;
    const int32_t result = YWindow::ShowModal(newOwner);
    // The window's events die with it: what the loop left (a Cancel click that ended it, the
    // last change) is delivered while it lives.
    YGlobalEventProcessor().ProcessEvents();
    // A result of 1 keeps the edits. Any other result reverts them unless the Cancel handler has
    // just done so, which covers a window closed without a click on Cancel.
    if (result != 1 && !reverted_) {
        RevertEnvelope(nullptr);
        // Delivers the change notice that the revert has just raised, for the same reason as
        // above.
        YGlobalEventProcessor().ProcessEvents();
    }
    return result;
}
