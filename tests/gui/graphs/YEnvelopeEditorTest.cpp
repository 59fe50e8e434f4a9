// The envelope editor control and window: percent axes from the envelope's ranges, the grid
// units in their place, OnChange forwarding, Cancel (button, Escape) restoring the envelope and
// posting the change events, and the signal generator's custom-shape and transformation edits.
#include "gui/graphs/YEnvelopeEditor.h"

#include "gui/controls/YButton.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/core/window/YWindowSystemMSWindows.h"
#include "gui/graphs/YGraphEditor.h"
#include "gui/graphs/YSignalGeneratorEditor.h"
#include "support/YGuiTestKit.h"
#include "support/YModalAnswer.h"
#include "support/YSyntheticFont.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records deliveries instead of reacting to them. A test connects OnChange or OnOwnerChange to an
// event and reads the totals after the queue has been processed.
class Counter : public YEventTarget
{
public:
    void OnChange(YOnNotifyParams* params)
    {
        ++changes;
        // Senders are kept in order of arrival and compared by address only, so a vector
        // comparison checks the number of events as well as their source.
        senders.push_back(params->sender);
    }
    void OnOwnerChange(YOnNotifyParams*) { ++ownerChanges; }
    int changes = 0;
    int ownerChanges = 0;
    std::vector<YObject*> senders;
};

// Texts come back in label order, so comparing with a whole vector also catches a missing, extra
// or misplaced label.
std::vector<std::string> Labels(const YAxisRendererList& axis)
{
    std::vector<std::string> texts;
    for (int32_t i = 0; i < axis.GetLabelCount(); ++i)
        texts.push_back(axis.GetLabel(i).content.GetText().ToStdString());
    return texts;
}

// The renderer the editor paints its bottom axis with.
YAxisRenderer* ShownAxisX(const YGraphEditor* editor)
{
    // An axis set on the editor takes precedence over the default one. The result is null when
    // neither is set.
    return editor->axisX != nullptr ? editor->axisX : editor->defaultAxisX;
}

// Appends without sorting. A caller that adds a point between existing ones has to call SortPoints
// before the envelope is used.
void AddPoint(YEnvelope& e, double x, double y, int32_t type, uint8_t flags, double c = 0.0)
{
    auto* point = new YEnvelopePoint(x, y, c);
    point->Type = type;
    point->Flags = flags;
    e.Points.Add(point);
}

// Points, their order and flags, and every setting.
void ExpectSameEnvelope(const YEnvelope& a, const YEnvelope& b)
{
    // Stops this helper when the counts differ, so that the loop cannot index past the end of b.
    // The calling test carries on.
    ASSERT_EQ(a.Points.GetCount(), b.Points.GetCount());
    for (int32_t i = 0; i < a.Points.GetCount(); ++i) {
        const YEnvelopePoint& p = *a.Points[i];
        const YEnvelopePoint& q = *b.Points[i];
        // Exact comparison is right for the doubles here: a restored envelope is a copy, with no
        // arithmetic that could round.
        EXPECT_EQ(p.x, q.x) << i;
        EXPECT_EQ(p.y, q.y) << i;
        EXPECT_EQ(p.c, q.c) << i;
        EXPECT_EQ(p.cx, q.cx) << i;
        EXPECT_EQ(p.Type, q.Type) << i;
        EXPECT_EQ(p.Flags, q.Flags) << i;
        EXPECT_EQ(p.SmoothX1, q.SmoothX1) << i;
        EXPECT_EQ(p.SmoothingType, q.SmoothingType) << i;
    }
    EXPECT_EQ(a.MinX, b.MinX);
    EXPECT_EQ(a.MaxX, b.MaxX);
    EXPECT_EQ(a.MinY, b.MinY);
    EXPECT_EQ(a.MaxY, b.MaxY);
    EXPECT_EQ(a.DrawingMode, b.DrawingMode);
    EXPECT_EQ(a.SnapToGridX, b.SnapToGridX);
    EXPECT_EQ(a.OverrideUnitsX, b.OverrideUnitsX);
    EXPECT_EQ(a.OverrideUnitsY, b.OverrideUnitsY);
}

// Gives each test a fresh four-point envelope. The inner points differ in type, flags and curve
// value, so a copy that drops one of these fields is noticed by ExpectSameEnvelope.
class YEnvelopeEditorTest : public ::testing::Test
{
protected:
    YEnvelopeEditorTest()
    {
        // The clock stands at a fixed value for the whole test; the destructor switches back to
        // the running one so that later tests are unaffected.
        Win32Testing::SetTestClock(1000);
        gui.style->font = &font;
        // A minimum other than zero makes the offset visible: an axis that ignored MinX would
        // start at 0% instead of 25%.
        envelope.MinX = 0.25;
        envelope.MaxX = 1.0;
        envelope.MinY = -1.0;
        envelope.MaxY = 1.0;
        AddPoint(envelope, 0.25, -1.0, 1, YEnvelopePoint::FirstEnd | YEnvelopePoint::LockSides);
        AddPoint(envelope, 0.5, 0.5, 3, YEnvelopePoint::Selected, 0.25);
        AddPoint(envelope, 0.75, 0.0, 7, YEnvelopePoint::Locked);
        AddPoint(envelope, 1.0, 1.0, 1, YEnvelopePoint::LastEnd);
    }
    ~YEnvelopeEditorTest() override
    {
        // Runs while the gui, the font and the envelope are still alive, because members are
        // destroyed only after the destructor body. Events left in the queue are not carried into
        // the next test.
        Drain();
        Win32Testing::UseSteadyClock();
    }
    // NotifyChanged posts its event, and handlers run when the queue is processed. Tests that
    // raise a change outside a modal loop call this before they look at a counter.
    static void Drain() { YGlobalEventProcessor().ProcessEvents(); }

    // Declared before gui, so it is destroyed after it: the style holds a plain pointer to this
    // font.
    YSyntheticFont font;
    YGuiEnvironment gui{new YWindowSystemMSWindows};
    YEnvelope envelope;
};

} // namespace

TEST_F(YEnvelopeEditorTest, TheAxesArePercentsOfTheEnvelopesRanges)
{
    // Labels step by 20% from the minimum, not from zero: 25, 45, 65, 85, and the next, 105, lies
    // beyond 100%.
    const std::vector<std::string> x{"25%", "45%", "65%", "85%"};
    const std::vector<std::string> y{"-100%", "-80%", "-60%", "-40%", "-20%", "0%", "20%", "40%", "60%", "80%", "100%"};
    YControl window(nullptr, YString("w"));
    auto* control = new YEnvelopeEditorControl(&window, YString("control"), &envelope);
    EXPECT_EQ(Labels(control->axisX), x);
    EXPECT_EQ(Labels(control->axisY), y);
    // 25 % lies at the start of the axis, 100 % (no label) at its end.
    EXPECT_EQ(control->axisX.GetLabel(0).value, 0.0);
    // Label values are fractions of the range: 45% is 20 points above the minimum of 25% in a
    // range 75 points wide, about 0.267.
    EXPECT_DOUBLE_EQ(control->axisX.GetLabel(1).value, 20.0 / 75.0);
    EXPECT_EQ(control->editor->defaultAxisX, &control->axisX);
    EXPECT_EQ(control->editor->defaultAxisY, &control->axisY);
    EXPECT_EQ(control->editor->GetName(), YString("Graph"));
    EXPECT_EQ(control->graph.envelope, &envelope);
    // The envelope is a member of the fixture, so the graph must only borrow it.
    EXPECT_FALSE(control->graph.GetFlag(YEnvelopeGraph::FlagOwnsEnvelope));
    EXPECT_TRUE(control->enabled);

    // The window builds its axes separately from the control, so the same expectations are
    // repeated for it.
    YEnvelopeEditor editor(YString("e"), YString("E"), &envelope);
    EXPECT_EQ(Labels(editor.axisX), x);
    EXPECT_EQ(Labels(editor.axisY), y);
    EXPECT_EQ(editor.editor->defaultAxisX, &editor.axisX);
    EXPECT_EQ(editor.editor->defaultAxisY, &editor.axisY);

    // Rounded half up; an inverted range is used as a load would repair it; a huge one keeps
    // to a readable number of labels.
    EXPECT_EQ(Labels(YMakeEnvelopePercentAxis(0.125, 0.5)), (std::vector<std::string>{"13%", "33%"}));
    // The lower bound comes first on the axis even when it is passed second.
    EXPECT_EQ(Labels(YMakeEnvelopePercentAxis(1.0, 0.0)).front(), "0%");
    // At steps of 20% this range would need about 5e12 labels, so the step has to grow with the
    // range.
    EXPECT_LE(YMakeEnvelopePercentAxis(0.0, 1e12).GetLabelCount(), 1001);

    // Without an envelope: disabled, on an empty envelope of its own, 0 to 100 % not installed.
    auto* empty = new YEnvelopeEditorControl(&window, YString("empty"), nullptr);
    EXPECT_FALSE(empty->enabled);
    EXPECT_TRUE(empty->graph.GetFlag(YEnvelopeGraph::FlagOwnsEnvelope));
    EXPECT_EQ(empty->graph.envelope->Points.GetCount(), 0);
    // Six labels are 0% to 100% in steps of 20%. The axis is built even though the editor is not
    // given it as a default.
    EXPECT_EQ(Labels(empty->axisX).size(), 6u);
    EXPECT_EQ(empty->editor->defaultAxisX, nullptr);
}

TEST_F(YEnvelopeEditorTest, OverrideUnitsShowTheIntegerAxisInPlaceOfThePercents)
{
    YControl window(nullptr, YString("w"));
    auto* control = new YEnvelopeEditorControl(&window, YString("control"), &envelope);
    YEnvelopeEditor editor(YString("e"), YString("E"), &envelope);
    for (YGraphEditor* graphEditor : {control->editor, editor.editor}) {
        // Graph 0 is the host's envelope graph in both cases; the unchecked cast depends on that.
        auto* graph = static_cast<YEnvelopeGraph*>(graphEditor->GetGraph(0));
        envelope.OverrideUnitsX = 8;
        // OverrideUnitsX is a plain field, so assigning it notifies nobody. This call makes the
        // graph read it and exchange the axis.
        graph->UpdateTransform(graphEditor);
        auto* shown = dynamic_cast<YAxisRendererList*>(ShownAxisX(graphEditor));
        // Also ends the test when the shown axis is not a label list, before it is dereferenced
        // below.
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(Labels(*shown), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8"}));
        envelope.OverrideUnitsX = 0;
        graph->UpdateTransform(graphEditor);
        EXPECT_EQ(ShownAxisX(graphEditor), graphEditor->defaultAxisX);
        EXPECT_EQ(Labels(*static_cast<YAxisRendererList*>(ShownAxisX(graphEditor))).front(), "25%");
    }
}

TEST_F(YEnvelopeEditorTest, TheGraphsChangeIsRaisedAsTheHostsOnChangeWithTheSameSender)
{
    YControl window(nullptr, YString("w"));
    auto* control = new YEnvelopeEditorControl(&window, YString("control"), &envelope);
    YEnvelopeEditor editor(YString("e"), YString("E"), &envelope);
    Counter controlChanges;
    Counter windowChanges;
    control->onChange.Connect<&Counter::OnChange>(&controlChanges);
    editor.onChange.Connect<&Counter::OnChange>(&windowChanges);
    // Both hosts edit the same envelope, yet each must report only its own graph: one sender per
    // counter rules out cross-talk and duplicates.
    control->graph.NotifyChanged();
    editor.graph.NotifyChanged();
    Drain();
    EXPECT_EQ(controlChanges.senders, (std::vector<YObject*>{&control->graph}));
    EXPECT_EQ(windowChanges.senders, (std::vector<YObject*>{&editor.graph}));
}

TEST_F(YEnvelopeEditorTest, CancelRestoresTheCopyTakenAtOpenAndPostsBothChangeEvents)
{
    // A separate copy made before the editor exists, so the final comparison does not rely on the
    // backup that Cancel itself uses.
    YEnvelope copy;
    copy = envelope;
    YEnvelopeEditor editor(YString("e"), YString("E"), &envelope);
    // Edits go straight into the caller's envelope, which is why Cancel has something to undo.
    EXPECT_EQ(editor.graph.envelope, &envelope);
    ASSERT_NE(editor.cancelButton, nullptr);
    ASSERT_NE(editor.okButton, nullptr);
    Counter changes;
    editor.onChange.Connect<&Counter::OnChange>(&changes);
    editor.graph.OnOwnerChange.Connect<&Counter::OnOwnerChange>(&changes);

    int changesBeforeCancel = -1;
    int ownerChangesBeforeCancel = -1;
    // The step runs inside the modal loop of ShowModal further down, so it has to be set up before
    // that call.
    YModalAnswer answer({[&](YControl* foreground) {
        EXPECT_EQ(foreground, &editor);
        // A point inserted with the mouse's editing, in the middle of the graph.
        const YRectangle& g = editor.editor->graphRect;
        ASSERT_GT(g.right, g.left);
        editor.graph.InsertPoint(editor.editor, (g.left + g.right) / 2, (g.top + g.bottom) / 2, 0);
        // The fixture's four points plus the inserted one.
        ASSERT_EQ(envelope.Points.GetCount(), 5);
        // Edits of every kind: points removed, reordered and flagged, and settings.
        envelope.Points.RemoveAt(2);
        envelope.Points[1]->Flags = 0;
        // Moving the point from 0.5 to 0.9 can take it past its neighbour, hence the sort that
        // follows.
        envelope.Points[1]->x = 0.9;
        envelope.SortPoints();
        envelope.DrawingMode = true;
        envelope.OverrideUnitsX = 5;
        envelope.MinX = 0.0;
        editor.graph.NotifyChanged();
        // What the loop does once this input is handled.
        Drain();
        // Read after the queue is empty, so events from the edits are not counted as events from
        // Cancel.
        changesBeforeCancel = changes.changes;
        ownerChangesBeforeCancel = changes.ownerChanges;
        editor.cancelButton->Click(0, 0);
    }});
    // The modal result is 2 for Cancel and Escape, and 1 for OK.
    EXPECT_EQ(editor.ShowModal(nullptr), 2);
    EXPECT_EQ(answer.StepsTaken(), 1u);
    ExpectSameEnvelope(envelope, copy);
    // No queue processing is needed here: the events posted by Cancel have been delivered by the
    // time ShowModal returns.
    EXPECT_EQ(changes.changes - changesBeforeCancel, 1);
    EXPECT_EQ(changes.ownerChanges - ownerChangesBeforeCancel, 1);
    // The edit had set OverrideUnitsX to 5. With the setting back at 0 no override axis may
    // remain, and the percents show again.
    EXPECT_EQ(editor.editor->axisX, nullptr);
}

TEST_F(YEnvelopeEditorTest, EscapeCancelsLikeTheButtonAndOkKeepsTheEdits)
{
    YEnvelope copy;
    copy = envelope;
    {
        YEnvelopeEditor editor(YString("e"), YString("E"), &envelope);
        Counter changes;
        // Connected to the graph's own event this time, not to the one the window forwards.
        editor.graph.OnChange.Connect<&Counter::OnChange>(&changes);
        editor.graph.OnOwnerChange.Connect<&Counter::OnOwnerChange>(&changes);
        YModalAnswer answer({[&](YControl*) {
            // Changes the point without NotifyChanged, so the single change counted below can only
            // come from the cancel.
            envelope.Points[1]->y = 0.0;
            YModalAnswer::Key(VK_ESCAPE);
        }});
        EXPECT_EQ(editor.ShowModal(nullptr), 2);
        ExpectSameEnvelope(envelope, copy);
        // Delivered before the window could die.
        EXPECT_EQ(changes.changes, 1);
        EXPECT_EQ(changes.ownerChanges, 1);
    }
    YEnvelopeEditor editor(YString("e"), YString("E"), &envelope);
    YModalAnswer answer({[&](YControl*) {
        envelope.Points[1]->y = 0.0;
        editor.okButton->Click(0, 0);
    }});
    EXPECT_EQ(editor.ShowModal(nullptr), 1);
    // A restore would have brought back 0.5.
    EXPECT_EQ(envelope.Points[1]->y, 0.0);
}

TEST_F(YEnvelopeEditorTest, TheCustomShapeEditRegeneratesTheTableAndReportsTheEnvelopeChange)
{
    YControl window(nullptr, YString("w"));
    window.InitializeWindow(nullptr, YString("w"), 0, {0, 0}, {400, 300}, 0);
    YSignalGenerator generator;
    generator.envelopeDepth = 1.0;
    // A flat shape at zero is the starting point. The table is computed from these settings, so
    // GenerateTable comes after them.
    generator.envelope.Points.Clear();
    generator.envelope.AddEndPoints(0.0, 0.0);
    generator.GenerateTable();
    YSignalGeneratorReference reference(&generator);
    auto* editor = new YSignalGeneratorEditor(&window, YString("editor"), reference, 0, 0);
    Counter editorChanges;
    Counter envelopeChanges;
    editor->onChange.Connect<&Counter::OnChange>(&editorChanges);
    editor->onEnvelopeChange.Connect<&Counter::OnChange>(&envelopeChanges);
    const float before = generator.table[2048];

    // Shared by both edits below. Each run adds one more point at 0.25 and delivers the live
    // change while the window is still open.
    const auto bend = [&](YControl* foreground) {
        auto* shapeEditor = dynamic_cast<YEnvelopeEditor*>(foreground);
        ASSERT_NE(shapeEditor, nullptr);
        EXPECT_EQ(shapeEditor->GetName(), YString("signalenvelopeeditor"));
        YString caption;
        shapeEditor->GetCaption(caption);
        EXPECT_EQ(caption, YString("Edit signal shape"));
        EXPECT_EQ(shapeEditor->graph.envelope, &generator.envelope);
        EXPECT_EQ(shapeEditor->graph.lock, generator.lock);
        // Lands behind the end point, so it must be sorted into place before the change is
        // announced.
        AddPoint(generator.envelope, 0.25, 1.0, 1, 0);
        generator.envelope.SortPoints();
        shapeEditor->graph.NotifyChanged();
        // What the loop does once this input is handled.
        Drain();
    };
    // Kept outside the block because the cancelled edit is compared with it too.
    float edited = 0.0f;
    {
        YModalAnswer answer({[&](YControl* foreground) {
            bend(foreground);
            // The live change has regenerated the table already.
            edited = generator.table[2048];
            static_cast<YEnvelopeEditor*>(foreground)->okButton->Click(0, 0);
        }});
        editor->EditCustomShape(nullptr);
    }
    EXPECT_NE(edited, before);
    EXPECT_EQ(generator.table[2048], edited);
    EXPECT_EQ(generator.envelope.Points.GetCount(), 3);
    // Only the live change counts: closing with OK reports nothing further.
    EXPECT_EQ(envelopeChanges.changes, 1);
    EXPECT_EQ(editorChanges.changes, 1);

    // Cancelled: the envelope and the table are the ones from before the edit, and the editor
    // reports the change back.
    {
        YModalAnswer answer({[&](YControl* foreground) {
            bend(foreground);
            static_cast<YEnvelopeEditor*>(foreground)->cancelButton->Click(0, 0);
        }});
        editor->EditCustomShape(nullptr);
    }
    // Delivers whatever the cancelled edit still has in the queue before the totals are read.
    Drain();
    EXPECT_EQ(generator.envelope.Points.GetCount(), 3);
    // The table must match the envelope after the first edit, so restoring the points alone is not
    // enough; the table has to be generated again.
    EXPECT_EQ(generator.table[2048], edited);
    // One from the first edit, one from the second live change and one from its cancellation.
    EXPECT_EQ(envelopeChanges.changes, 3);
    EXPECT_EQ(editorChanges.changes, 3);
    // The generator, the reference and the counters are declared after the window and die before
    // it. Deleting the editor here ends its use of them in time.
    delete editor;
}

TEST_F(YEnvelopeEditorTest, ATransformationEnvelopeEditRegeneratesTheTable)
{
    YControl window(nullptr, YString("w"));
    window.InitializeWindow(nullptr, YString("w"), 0, {0, 0}, {400, 300}, 0);
    YSignalGenerator generator;
    generator.operations.transformEnable = false;
    generator.GenerateTable();
    YSignalGeneratorReference reference(&generator);
    auto* editor = new YSignalGeneratorEditor(&window, YString("editor"), reference, 0, 0);
    Counter editorChanges;
    editor->onChange.Connect<&Counter::OnChange>(&editorChanges);
    editor->ShowAdvancedSettings(nullptr);
    YSignalGeneratorEditorAdvanced* advanced = editor->advancedWindow;
    ASSERT_NE(advanced, nullptr);
    YEnvelopeEditorControl* shapeTransform = advanced->transformEditor;
    YEnvelopeEditorControl* amplitudeTransform = advanced->amplitudeTransformEditor;
    ASSERT_NE(shapeTransform, nullptr);
    ASSERT_NE(amplitudeTransform, nullptr);
    EXPECT_EQ(shapeTransform->GetName(), YString("Transform"));
    EXPECT_EQ(amplitudeTransform->GetName(), YString("AmplitudeTransform"));
    // Each control edits the generator's own envelope in place, not a copy.
    EXPECT_EQ(shapeTransform->graph.envelope, &generator.operations.transform);
    EXPECT_EQ(amplitudeTransform->graph.envelope, &generator.operations.amplitudeTransform);
    EXPECT_EQ(shapeTransform->graph.lock, generator.lock);
    // The amplitude map runs from -100 to 100 %, the time map from 0 to 100 %.
    EXPECT_EQ(Labels(amplitudeTransform->axisX).front(), "-100%");
    EXPECT_EQ(Labels(shapeTransform->axisX).front(), "0%");
    // Switched off: the contents are disabled, the switch stays with the control.
    EXPECT_EQ(shapeTransform->passesEnabledToChildren, 0u);
    const int32_t links = shapeTransform->linkedObjects.GetCount();
    // Guards the index links - 1 below. The switch is expected to be the last linked object.
    ASSERT_GE(links, 1);
    EXPECT_EQ(static_cast<YCaptionButton*>(shapeTransform->linkedObjects[links - 1])->identifier, YString("Enabled"));

    // The handler is called by hand with the setting already changed, in place of a click on the
    // switch.
    generator.operations.transformEnable = true;
    advanced->OnTransformSwitch(nullptr);
    EXPECT_EQ(shapeTransform->passesEnabledToChildren, 1u);
    // Read after the transformation is switched on, so a later difference comes from the new shape
    // and not from the switch.
    const float before = generator.table[1000];
    YEnvelope& transform = generator.operations.transform;
    transform.Points.Clear();
    transform.AddEndPoints(0.0, 1.0);
    // A straight line from 0 to 1 would pass through 0.5 here; 0.9 bends it clearly enough to
    // alter the table.
    AddPoint(transform, 0.5, 0.9, 1, 0);
    transform.SortPoints();
    shapeTransform->graph.NotifyChanged();
    Drain();
    EXPECT_NE(generator.table[1000], before);
    // Counted since before the settings were opened, so neither opening them nor the switch
    // handler may have added an event.
    EXPECT_EQ(editorChanges.changes, 1);
    // As in the custom-shape test, the editor has to go before the generator it refers to.
    delete editor;
}
