// The step sequencer window: random values, stored step lists (clamped on load), the preset
// store, the count and base switches, Cancel, the modal result, and the window that the
// signal generator editor opens on its generator.
#include "gui/graphs/YStepSequencerEditor.h"

#include "core/YSharedRandom.h"
#include "core/YXmlItem.h"
#include "dsp/YSignalGenerator.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/core/events/YSystemEvent.h"
#include "gui/core/window/YWindowSystemMSWindows.h"
#include "gui/graphs/YGraphEditor.h"
#include "gui/graphs/YSignalGeneratorEditor.h"
#include "support/YGuiTestKit.h"
#include "support/YModalAnswer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Tests the step sequencer window on two kinds of data: a bare count and value array, or the
// arrays of a signal generator, which add step types and the base flag. The window works through
// pointers to that data, so tests write the variables directly, call a handler with a null event
// and read the result from the same variables. Notifications are queued, so a recorder has to be
// read after the queue is drained. Later fixtures run the window modally and open it from the
// signal generator editor, whose own events must then report the step changes.
class StepEventRecorder : public YEventTarget
{
public:
    void OnChange(YOnNotifyParams*) { ++changes; }
    void OnItem(YOnItemParams<int>* params) { items.push_back(params->item); }
    int changes = 0;
    std::vector<int> items;
};

// Runs the queued events. A recorder's counts mean nothing before this call, because a change is
// posted first and delivered here.
void Drain()
{
    YGlobalEventProcessor().ProcessEvents();
}

// "fill left top right bottom" of a recorded fill, without its colour.
std::string Geometry(const std::string& call)
{
    std::istringstream in(call);
    std::string word;
    std::string out;
    for (int i = 0; i < 5 && in >> word; ++i)
        out += (i == 0 ? "" : " ") + word;
    return out;
}

// Builds indexed names: Name("Item", 4) gives "Item4". The same scheme serves the stored
// attributes and the shape buttons.
YString Name(const char* prefix, int32_t i)
{
    return YString::BorrowStatic(prefix) + YString::FromInt(i);
}

// A shared random state whose next draw has all fifteen value bits clear, the draw that
// would give -1 without the offset of 0x3FFF.
uint32_t StateBeforeZeroDraw()
{
    // NextHigh advances the state, so each candidate is set anew. On return the shared state has
    // already moved past s, and the caller must set s again before drawing.
    for (uint32_t s = 0;; ++s) {
        YSharedRandom::SetState(s);
        if ((YSharedRandom::NextHigh() & 0x7FFF) == 0)
            return s;
    }
}

class YStepSequencerEditorTest : public ::testing::Test
{
protected:
    // Every value starts at 0.25, which lets tests recognise the values that an action left alone.
    YStepSequencerEditorTest() { std::fill(values, values + 32, 0.25f); }
    ~YStepSequencerEditorTest() override { Drain(); }

    // Binds the window to the fixture's count and values with no generator. The caller owns the
    // window and must delete it before the fixture goes.
    YStepSequencerEditor* Plain()
    {
        return new YStepSequencerEditor(YString("Steps"), YString("Step sequencer"), &count, values, nullptr,
                                        nullptr);
    }
    // Passes the generator's own arrays together with the generator, so edits in the window land
    // directly in its stepCount, stepValue and stepType.
    YStepSequencerEditor* WithGenerator()
    {
        return new YStepSequencerEditor(YString("Steps"), YString("Step sequencer"), &generator.stepCount,
                                        generator.stepValue, &generator, nullptr);
    }

    YGuiEnvironment gui;
    int32_t count = 8;
    float values[32];
    YSignalGenerator generator;
};

} // namespace

TEST_F(YStepSequencerEditorTest, RandomValuesNeverYieldMinusOne)
{
    // "Random values" never yields exactly -1: the smallest value is -16383/16384.
    std::unique_ptr<YStepSequencerEditor> window(WithGenerator());
    generator.stepCount = 32;
    // Set right before the action so that step 0 takes the zero draw. With the offset, 0 gives (0
    // - 16383) / 16384, and the largest draw, 0x7FFF, gives (32767 - 16383) / 16384 = 1. These are
    // the two bounds checked in the loop.
    YSharedRandom::SetState(StateBeforeZeroDraw());
    window->OnRandomValues(nullptr);
    EXPECT_EQ(generator.stepValue[0], -16383.0f / 16384.0f);
    for (int round = 0; round < 200; ++round) {
        window->OnRandomValues(nullptr);
        for (int32_t i = 0; i < 32; ++i) {
            ASSERT_GE(generator.stepValue[i], -16383.0f / 16384.0f);
            ASSERT_LE(generator.stepValue[i], 1.0f);
        }
    }
}

TEST_F(YStepSequencerEditorTest, RandomValuesStayInsideANarrowerRangeAndOnlyBelowTheCount)
{
    std::unique_ptr<YStepSequencerEditor> window(Plain());
    window->stepGraph.minimum = 0.0;
    window->stepGraph.maximum = 0.5;
    // The count is changed through the shared variable without calling the count handler, so the
    // action has to read it at the time of the call.
    count = 5;
    for (int round = 0; round < 50; ++round) {
        window->OnRandomValues(nullptr);
        for (int32_t i = 0; i < 5; ++i) {
            ASSERT_GE(values[i], 0.0f);
            ASSERT_LE(values[i], 0.5f);
        }
    }
    // Steps from the count upwards still hold the 0.25 of the fixture, so hidden steps are not
    // randomised.
    for (int32_t i = 5; i < 32; ++i)
        EXPECT_EQ(values[i], 0.25f) << i;
}

TEST_F(YStepSequencerEditorTest, AStoredCountOutside2To32AndStepTypesOutside0To36LoadClamped)
{
    std::unique_ptr<YStepSequencerEditor> window(WithGenerator());
    struct Case
    {
        const char* count;
        int32_t expected;
    };
    // 2147483648 is one more than an int32_t can hold. It must end at the upper limit 32; wrapped
    // to a negative number it would end at 2. The value 12 shows that a count in range passes
    // unchanged.
    for (const Case& c : {Case{"40", 32}, Case{"1", 2}, Case{"-7", 2}, Case{"2147483648", 32}, Case{"12", 12}}) {
        YXmlItem item(YString("preset"));
        item.SetAttribute(YString("Count"), YString::BorrowStatic(c.count));
        window->LoadSteps(item);
        EXPECT_EQ(generator.stepCount, c.expected) << c.count;
    }

    YXmlItem item(YString("preset"));
    // 99 is clamped to 32, so every step is in use and the types of all of them are read.
    item.SetAttribute(YString("Count"), YString("99"));
    // 36 is the last valid type and 37 the first one clamped. Text that is no number reads as type
    // 0.
    const char* types[] = {"99", "-3", "36", "37", "7", "junk"};
    const int8_t expected[] = {36, 0, 36, 36, 7, 0};
    for (int32_t i = 0; i < 6; ++i)
        item.SetAttribute(Name("Types", i), YString::BorrowStatic(types[i]));
    // A type beyond the stored count is not read.
    item.SetAttribute(Name("Types", 32), YString("5"));
    // 5 lies above the graph's range and loads as 1, while -0.5 is inside it and stays.
    item.SetAttribute(Name("Item", 0), YString("5"));
    item.SetAttribute(Name("Item", 1), YString("-0.5"));
    item.SetAttribute(Name("Item", 2), YString("nan"));
    window->LoadSteps(item);
    EXPECT_EQ(generator.stepCount, 32);
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(generator.stepType[i], expected[i]) << types[i];
    // Steps without a stored type end at 0, which matches the store leaving zero types out.
    for (int32_t i = 6; i < 32; ++i)
        EXPECT_EQ(generator.stepType[i], 0) << i;
    EXPECT_EQ(generator.stepValue[0], 1.0f);
    EXPECT_EQ(generator.stepValue[1], -0.5f);
    // A value that is no number becomes the base.
    EXPECT_EQ(generator.stepValue[2], static_cast<float>(window->stepGraph.base));
    // The step axis follows the loaded count at once.
    EXPECT_EQ(window->stepAxis.GetLabelCount(), 33);
}

TEST_F(YStepSequencerEditorTest, AStoredListWithoutGeneratorLoadsValuesAndCountOnly)
{
    std::unique_ptr<YStepSequencerEditor> window(Plain());
    StepEventRecorder recorder;
    window->onChange.Connect<&StepEventRecorder::OnChange>(&recorder);
    YXmlItem item(YString("preset"));
    item.SetAttribute(YString("Count"), YString("5"));
    item.SetAttribute(Name("Item", 4), YString("-0.75"));
    // A type in the list must do no harm when the window has no generator to put it in.
    item.SetAttribute(Name("Types", 0), YString("9"));
    window->LoadSteps(item);
    Drain();
    EXPECT_EQ(count, 5);
    EXPECT_EQ(values[4], -0.75f);
    // Item3 is absent from the list, so its value stays as it was instead of falling back to the
    // base.
    EXPECT_EQ(values[3], 0.25f);
    // The axis has one label more than there are steps: 5 steps give 6 labels.
    EXPECT_EQ(window->stepAxis.GetLabelCount(), 6);
    // One load posts one change, however many attributes it read.
    EXPECT_EQ(recorder.changes, 1);
}

TEST_F(YStepSequencerEditorTest, TheStoreWritesTheCountAll32ItemsAndTheNonZeroTypesOfTheUsedSteps)
{
    std::unique_ptr<YStepSequencerEditor> window(WithGenerator());
    generator.stepCount = 4;
    // Step 31 is hidden by the count of 4, yet its value must be stored. Types differ: the one set
    // on step 5 below is dropped because it is beyond the count.
    generator.stepValue[31] = -0.5f;
    generator.stepType[1] = 12;
    generator.stepType[5] = 3; // beyond the count
    YXmlItem element(YString("preset"));
    element.SetAttribute(YString("Types0"), YString("4")); // a stale type 0 goes
    std::vector<int32_t> asked;
    // Takes the place of the name prompt. Writing the index as the name shows that the asker gets
    // the same element and the index passed to StorePreset, here 6.
    const YStepSequencerEditor::NameAsker answerYes = [](YXmlItem& e, int32_t index, YControl*, bool) {
        e.SetAttribute(YString("name"), YString::FromInt(index));
        return true;
    };
    ASSERT_TRUE(window->StorePreset(element, 6, nullptr, false, answerYes));
    EXPECT_EQ(element.GetAttribute(YString("name")), YString("6"));
    EXPECT_EQ(element.GetAttribute(YString("Count")), YString("4"));
    for (int32_t i = 0; i < 32; ++i)
        EXPECT_TRUE(element.HasAttribute(Name("Item", i))) << i;
    EXPECT_EQ(element.GetAttribute(Name("Item", 31)).ToDouble(), -0.5);
    // A zero type is stored as a missing attribute. The old one has to be removed, or step 0 would
    // load back as type 4.
    EXPECT_FALSE(element.HasAttribute(YString("Types0")));
    EXPECT_EQ(element.GetAttribute(YString("Types1")), YString("12"));
    EXPECT_FALSE(element.HasAttribute(YString("Types5")));

    // What was stored loads back.
    generator.stepType[1] = 0;
    // The stored fields are overwritten with other values first, so the checks after the load can
    // pass only through what the element holds.
    generator.stepValue[31] = 0.0f;
    generator.stepCount = 9;
    window->LoadSteps(element);
    EXPECT_EQ(generator.stepCount, 4);
    EXPECT_EQ(generator.stepType[1], 12);
    EXPECT_EQ(generator.stepValue[31], -0.5f);

    YXmlItem refused(YString("preset"));
    const YStepSequencerEditor::NameAsker answerNo = [](YXmlItem&, int32_t, YControl*, bool) { return false; };
    EXPECT_FALSE(window->StorePreset(refused, 0, nullptr, false, answerNo));
    // A refused name leaves the element empty, so nothing may be written to it before the asker
    // has agreed.
    EXPECT_EQ(refused.GetAttributeCount(), 0);
}

TEST_F(YStepSequencerEditorTest, ACountChangeRebuildsTheStepAxisAndKeepsTheHiddenValues)
{
    std::unique_ptr<YStepSequencerEditor> window(Plain());
    EXPECT_EQ(window->stepAxis.GetLabelCount(), 9);
    EXPECT_EQ(window->graphEditor->defaultAxisX, &window->stepAxis);
    // Step 6 falls outside the count of 5 set next. Reducing the count hides its value and raising
    // it again must bring the same value back.
    values[6] = -0.5f;
    window->countValue.SetValue(5);
    window->OnCountChange(nullptr);
    EXPECT_EQ(window->stepAxis.GetLabelCount(), 6);
    EXPECT_EQ(values[6], -0.5f);
    window->countValue.SetValue(8);
    window->OnCountChange(nullptr);
    EXPECT_EQ(window->stepAxis.GetLabelCount(), 9);
    EXPECT_EQ(values[6], -0.5f);
}

TEST_F(YStepSequencerEditorTest, BaseOnZeroSwitchesTheAxisTheBaseAndTheRange)
{
    // The flag is set before the window is built, because the constructor already chooses axis,
    // base and range from it.
    generator.stepBaseLowest = true;
    std::unique_ptr<YStepSequencerEditor> window(WithGenerator());
    // The base is -1 although the visible range starts at 0. Stored values keep their -1 to 1
    // scale and only the display changes: a stored 0.5 is drawn three quarters of the way up.
    EXPECT_EQ(window->stepGraph.base, -1.0);
    EXPECT_EQ(window->valueAxis.GetLabelCount(), 6); // 0..100 %
    EXPECT_EQ(window->graphEditor->fullRangeY.min, 0.0);
    EXPECT_EQ(window->graphEditor->defaultAxisY, &window->valueAxis);
    generator.stepBaseLowest = false;
    // Writing the flag alone does not update the window; this handler rebuilds the axis and moves
    // the base and the range.
    window->OnBaseChange(nullptr);
    EXPECT_EQ(window->stepGraph.base, 0.0);
    EXPECT_EQ(window->valueAxis.GetLabelCount(), 11); // -100..100 %
    EXPECT_EQ(window->graphEditor->fullRangeY.min, -1.0);

    // The caption button switches the generator's flag itself.
    YCaptionButton* base = nullptr;
    // The button is looked up by its identifier among the linked objects, which may be of other
    // types, so the cast filters them.
    for (int32_t i = 0; i < window->linkedObjects.GetCount(); ++i)
        if (auto* b = dynamic_cast<YCaptionButton*>(window->linkedObjects[i]);
            b != nullptr && b->identifier == YString("StepBaseLowest"))
            base = b;
    ASSERT_NE(base, nullptr);
    // Put writes through to the generator's flag, with no handler called by the test.
    base->switchState.Put(1);
    EXPECT_TRUE(generator.stepBaseLowest);
}

TEST_F(YStepSequencerEditorTest, CancelRestoresValuesCountAndTypesButNotTheBaseFlag)
{
    generator.stepBaseLowest = false;
    generator.stepType[2] = 5;
    std::unique_ptr<YStepSequencerEditor> window(WithGenerator());
    // Taken after the window is built and before any edit, as the state that Cancel has to bring
    // back.
    const std::vector<float> before(generator.stepValue, generator.stepValue + 32);
    window->OnRandomValues(nullptr);
    window->OnRandomShapes(nullptr);
    generator.stepCount = 3;
    // Changed along with the rest, but Cancel must leave it alone: the flag is not part of what
    // the window restores.
    generator.stepBaseLowest = true;
    window->OnCancel(nullptr);
    EXPECT_EQ(std::vector<float>(generator.stepValue, generator.stepValue + 32), before);
    EXPECT_EQ(generator.stepCount, 8);
    EXPECT_EQ(generator.stepType[2], 5);
    EXPECT_EQ(generator.stepType[0], 0);
    EXPECT_TRUE(generator.stepBaseLowest);
}

TEST_F(YStepSequencerEditorTest, RandomShapesNeedAGeneratorAndPostAChange)
{
    std::unique_ptr<YStepSequencerEditor> plain(Plain());
    EXPECT_EQ(YFindControlNamed(plain.get(), "RandomShapes"), nullptr);
    EXPECT_EQ(YFindControlNamed(plain.get(), "Types"), nullptr);
    StepEventRecorder recorder;
    plain->onChange.Connect<&StepEventRecorder::OnChange>(&recorder);
    // The button for this does not exist here, but the handler can still be called and must then
    // do nothing and post nothing.
    plain->OnRandomShapes(nullptr);
    Drain();
    EXPECT_EQ(recorder.changes, 0);

    std::unique_ptr<YStepSequencerEditor> window(WithGenerator());
    window->onChange.Connect<&StepEventRecorder::OnChange>(&recorder);
    // One button per shape, Type0 to Type36, the same range that stored types are clamped to.
    for (int32_t i = 0; i < 37; ++i)
        ASSERT_NE(YFindControlNamed(window.get(), Name("Type", i).ToStdString().c_str()), nullptr) << i;
    generator.stepCount = 4;
    // -1 is outside the 0 to 36 that a random shape can give, so a step still holding it was not
    // touched.
    std::fill(generator.stepType, generator.stepType + 32, int8_t(-1));
    window->OnRandomShapes(nullptr);
    Drain();
    EXPECT_EQ(recorder.changes, 1);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_GE(generator.stepType[i], 0);
        EXPECT_LE(generator.stepType[i], 36);
    }
    EXPECT_EQ(generator.stepType[4], -1);
}

TEST_F(YStepSequencerEditorTest, AShapeButtonSetsThePenTypeWhilePressed)
{
    std::unique_ptr<YStepSequencerEditor> window(WithGenerator());
    // -1 means that no shape is chosen, and editing a step then leaves its type unchanged.
    EXPECT_EQ(window->stepGraph.penType, -1);
    auto* shape = static_cast<YButton*>(YFindControlNamed(window.get(), "Type7"));
    ASSERT_NE(shape, nullptr);
    shape->Click(0, 0);
    EXPECT_EQ(window->stepGraph.penType, 7);
    // With a pen type set, one call writes both the value and the type of the step.
    window->stepGraph.SetStep(1, 0.5);
    EXPECT_EQ(generator.stepType[1], 7);
    static_cast<YButton*>(YFindControlNamed(window.get(), "Type0"))->Click(0, 0);
    EXPECT_EQ(window->stepGraph.penType, 0);
    // Choosing another shape releases the first button, so one pen type is active at a time.
    EXPECT_FALSE(shape->IsSwitched());
}

TEST_F(YStepSequencerEditorTest, AStoredCountOutsideTheRangeIsClampedWhenTheWindowOpens)
{
    count = 77;
    std::unique_ptr<YStepSequencerEditor> window(Plain());
    // The constructor writes the clamped count back through the pointer, so the owner's variable
    // changes as soon as the window exists: 77 becomes 32, and -1 becomes 2 below.
    EXPECT_EQ(count, 32);
    count = -1;
    std::unique_ptr<YStepSequencerEditor> other(Plain());
    EXPECT_EQ(count, 2);
}

TEST_F(YStepSequencerEditorTest, TheRenderedStepsGrowFromTheMiddleOrFromTheBottomEdge)
{
    generator.stepCount = 2;
    generator.stepValue[0] = 0.5f;
    generator.stepValue[1] = -0.5f;
    generator.stepBaseLowest = false;
    std::unique_ptr<YStepSequencerEditor> window(WithGenerator());
    YGraphEditor* graph = window->graphEditor;
    // The corners are inclusive: 8 columns and 101 rows, so each of the 2 steps gets 4 columns. A
    // value v lies at row (1 - v) / 2 x 100, which puts 0.5 at row 25, 0 at row 50 and -0.5 at row
    // 75.
    graph->graphRect = {0, 0, 7, 100};
    const auto columns = [&] {
        YRecordingDrawer drawer;
        drawer.SetClipRectangle({0, 0, 1000, 1000});
        window->PaintSteps(graph, &drawer);
        std::vector<std::string> out;
        for (const std::string& call : drawer.calls)
            if (call.rfind("fill", 0) == 0)
                out.push_back(Geometry(call));
        return out;
    };
    // Off: the base is the middle row, 0.5 is a quarter down and -0.5 three quarters down.
    EXPECT_EQ(columns(), (std::vector<std::string>{"fill 0 25 0 50", "fill 1 25 1 50", "fill 2 25 2 50",
                                                   "fill 3 25 3 50", "fill 4 50 4 75", "fill 5 50 5 75",
                                                   "fill 6 50 6 75", "fill 7 50 7 75"}));
    generator.stepBaseLowest = true;
    window->OnBaseChange(nullptr);
    const std::vector<std::string> on = columns();
    // Stops the test before the indexing below if a column is missing. With the base at the bottom
    // each fill runs down to row 100, while the tops stay at rows 25 and 75.
    ASSERT_EQ(on.size(), 8u);
    EXPECT_EQ(on[0], "fill 0 25 0 100");
    EXPECT_EQ(on[7], "fill 7 75 7 100");

    // Without a generator the plain bars are drawn.
    std::unique_ptr<YStepSequencerEditor> plain(Plain());
    // 80 columns for 8 steps. Plain bars take one fill per step, unlike the generator's shapes,
    // which take one per column.
    plain->graphEditor->graphRect = {0, 0, 79, 99};
    YRecordingDrawer drawer;
    drawer.SetClipRectangle({0, 0, 1000, 1000});
    plain->PaintSteps(plain->graphEditor, &drawer);
    int fills = 0;
    for (const std::string& call : drawer.calls)
        fills += call.rfind("fill", 0) == 0 ? 1 : 0;
    EXPECT_EQ(fills, 8);
}

namespace {

class YStepSequencerModalTest : public ::testing::Test
{
protected:
    YStepSequencerModalTest() { Win32Testing::SetTestClock(1000); }
    ~YStepSequencerModalTest() override
    {
        // Queued events are run before the clock is switched back and before the members they may
        // refer to are destroyed.
        Drain();
        Win32Testing::UseSteadyClock();
    }

    YGuiEnvironment gui{new YWindowSystemMSWindows};
    int32_t count = 8;
    float values[32] = {};
};

} // namespace

TEST_F(YStepSequencerModalTest, OkAnswersOneAndCancelAnswersOtherwiseWithTheDataRestored)
{
    YStepSequencerEditor window(YString("EnvelopeStepSequencerEditor"), YString("Step sequencer"), &count, values,
                                nullptr, nullptr);
    int32_t result = 0;
    {
        // ShowModal does not return until the window closes, so the edit and the key press have to
        // come from this callback.
        YModalAnswer answer({[&](YControl*) {
            values[0] = 0.5f;
            YModalAnswer::Key(VK_RETURN);
        }});
        result = window.ShowModal(nullptr);
    }
    EXPECT_EQ(result, 1);
    EXPECT_EQ(values[0], 0.5f);

    // Built after the first window was accepted, so the 0.5 left by that edit is the state its
    // Cancel returns to.
    YStepSequencerEditor again(YString("EnvelopeStepSequencerEditor"), YString("Step sequencer"), &count, values,
                               nullptr, nullptr);
    auto* cancel = static_cast<YButton*>(YFindControlNamed(&again, "cancelbutton"));
    ASSERT_NE(cancel, nullptr);
    {
        YModalAnswer answer({[&](YControl*) {
            values[0] = -0.5f;
            count = 3;
            cancel->Click(0, 0);
        }});
        result = again.ShowModal(nullptr);
    }
    // Cancel answers 2, which is not zero either. A caller has to compare the result with 1 to
    // know that the edit was accepted.
    EXPECT_EQ(result, 2);
    EXPECT_EQ(values[0], 0.5f);
    EXPECT_EQ(count, 8);

    // Escape cancels as well.
    {
        YModalAnswer answer({[&](YControl*) {
            values[0] = -0.25f;
            YModalAnswer::Key(VK_ESCAPE);
        }});
        // The same window object is shown a second time, so closing it does not destroy it, and
        // Cancel has to work again on the next run.
        result = again.ShowModal(nullptr);
    }
    EXPECT_NE(result, 1);
    EXPECT_EQ(values[0], 0.5f);
}

namespace {

class YStepSequencerFromGeneratorTest : public ::testing::Test
{
protected:
    YStepSequencerFromGeneratorTest()
    {
        generator.stepDepth = 1.0;
        window.InitializeWindow(nullptr, YString("w"), 0, {0, 0}, {400, 300}, 0);
        editor = new YSignalGeneratorEditor(&window, YString("editor"), reference, 0, 0);
        // The recorders listen to the signal generator editor and not to the sequencer window, so
        // they see a step change only if the editor passes it on.
        editor->onChange.Connect<&StepEventRecorder::OnChange>(&changes);
        editor->onStepChange.Connect<&StepEventRecorder::OnItem>(&steps);
        editor->onStepTypeChange.Connect<&StepEventRecorder::OnItem>(&types);
    }
    ~YStepSequencerFromGeneratorTest() override
    {
        Drain();
        // The editor is deleted after the queue has run and before its parent window, a member, is
        // destroyed.
        delete editor;
    }

    YGuiEnvironment gui;
    YControl window{nullptr, YString("w")};
    YSignalGenerator generator;
    YSignalGeneratorReference reference{&generator};
    YSignalGeneratorEditor* editor = nullptr;
    StepEventRecorder changes;
    StepEventRecorder steps;
    StepEventRecorder types;
};

} // namespace

TEST_F(YStepSequencerFromGeneratorTest, TheStepSequencerChangesTheGeneratorsSteps)
{
    // The step sequencer from the generator editor changes the generator's steps.
    editor->OpenStepSequencer(nullptr);
    auto* sequencer = dynamic_cast<YStepSequencerEditor*>(editor->stepSequencerWindow);
    ASSERT_NE(sequencer, nullptr);
    EXPECT_EQ(sequencer->name, YString("StepSequencerEditor"));
    EXPECT_EQ(sequencer->GetGenerator(), &generator);
    // Clears whatever opening the window has posted, so the counts below belong to the click.
    Drain();
    changes.changes = 0;

    // A click with the left button on step 2 of 8, at the top edge, with pen type 4.
    sequencer->stepGraph.penType = 4;
    YGraphEditor* graph = sequencer->graphEditor;
    // 80 columns for 8 steps give 10 per step, so x 25 falls in step 2. Row 0 is the top edge and
    // gives the value 1.
    graph->graphRect = {0, 0, 79, 99};
    YSystemEvent event;
    event.type = YSystemEvent::LeftDown;
    // Mouse events carry window coordinates, so the graph's own position is added to the point
    // inside it.
    event.x = graph->windowX + 25;
    event.y = graph->windowY + 0;
    EXPECT_EQ(sequencer->stepGraph.OnMouse(graph, &event), 1);
    EXPECT_EQ(generator.stepValue[2], 1.0f);
    EXPECT_EQ(generator.stepType[2], 4);
    Drain();
    EXPECT_EQ(steps.items, std::vector<int>{2});
    EXPECT_EQ(types.items, std::vector<int>{2});
    EXPECT_GE(changes.changes, 1);

    // The editor regenerates from the new steps when the window reports its change.
    const float before = generator.table[2 * 1024 + 512];
    sequencer->OnRandomValues(nullptr);
    // The table is rebuilt when the change event is delivered, not inside OnRandomValues, so it
    // has to be read after this.
    Drain();
    EXPECT_NE(generator.table[2 * 1024 + 512], before);

    // A second open replaces the first window.
    editor->OpenStepSequencer(nullptr);
    // From here on sequencer must not be used, since the window it points to has been replaced.
    EXPECT_NE(editor->stepSequencerWindow, nullptr);
    int open = 0;
    YWindows* windows = YWindows::Get();
    // Counts the registered windows by name. A first window left open would make this 2.
    for (int32_t i = 0; i < windows->windows.GetCount(); ++i)
        if (windows->windows[i]->name == YString("StepSequencerEditor"))
            ++open;
    EXPECT_EQ(open, 1);
}
