/*
 * Edits a step sequence directly in the caller's count and value arrays and, when there is a
 * generator, in its step type array. The constructor clamps the count, takes a snapshot, then
 * builds the controls around that same data. Handlers for edits repaint what they affect and call
 * NotifyChange, while OnCancel copies the snapshot back. Painting enters at StepGraph::Paint and
 * goes to PaintSteps, which either returns to the plain bars or draws samples the generator
 * renders under its lock. LoadSteps and StorePreset move the same data from and to XML attributes.
 */
#include "gui/graphs/YStepSequencerEditor.h"
#include "gui/graphs/YGraphServices.h"

#include <algorithm>
#include <cmath>

#include "core/YSharedRandom.h"
#include "core/YTranslate.h"
#include "core/YXmlItem.h"
#include "dsp/YSignalGenerator.h"
#include "dsp/YSignalGeneratorShapes.h"
#include "system/YSync.h"
#include "graphics/YBitmap.h"
#include "graphics/YDrawer.h"
#include "graphics/YDrawerToYBitmap.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YStatics.h"
#include "gui/controls/YTracker.h"
#include "gui/core/control/YContentDrawing.h"
#include "gui/core/control/YControlContent.h"
#include "gui/core/layout/YGridLayout.h"
#include "gui/core/layout/YLayouts.h"
#include "gui/graphs/YGraphEditor.h"
#include "gui/graphs/YSignalGeneratorEditor.h"

namespace {

YContentRef Caption(const char* text)
{
    return YContentRef(YTranslate(YString::BorrowStatic(text)), YControl::CaptionTextFlags);
}

YColor WithAlpha(YColor colour, int32_t alpha)
{
    colour.alpha = static_cast<uint8_t>(alpha);
    return colour;
}

// Halves go towards positive infinity: 2.5 gives 3 and -2.5 gives -2. The test below is written
// negated so that NaN, which fails every comparison, also takes the early return.
int32_t RoundHalfUp(double value)
{
    // Rows of far or non-finite samples are kept well inside the integer range.
    if (!(value > -1.0e9))
        return -1000000000;
    return static_cast<int32_t>(std::floor(std::min(value, 1.0e9) + 0.5));
}

YString IndexedName(const char* prefix, int32_t index)
{
    return YString::BorrowStatic(prefix) + YString::FromInt(index);
}

} // namespace

// The window chooses the drawing. PaintBars calls the base class by name, so PaintSteps can come
// back for plain bars without entering this override again.
void YStepSequencerEditor::StepGraph::Paint(YGraphEditor* editor, YDrawer* drawer)
{
    window->PaintSteps(editor, drawer);
}

YStepSequencerEditor::YStepSequencerEditor(const YString& windowName, const YString& windowCaption, int32_t* stepCount,
                                           float* stepValues, YSignalGenerator* edited,
                                           YSignalGeneratorEditor* generatorEditor)
    : YWindow(nullptr, windowName, windowCaption, 1), count(stepCount), values(stepValues), generator(edited),
      owner(generatorEditor), countValue(YValueBinding<int>(stepCount), MinCount, MaxCount)
{
    // The arrays hold 32 steps: a count from elsewhere never reaches past them.
    *count = std::clamp(*count, MinCount, MaxCount);
    // First labels only; UpdateBase at the end of the constructor rebuilds them from the
    // generator's flag.
    RebuildValueAxis(false);

    saveSubControlState = 0;
    captionType = 2;
    SetCaptionOptions(8);

    if (owner != nullptr) {
        // The owner is given the step graph's item events in addition to the window's own
        // OnStepItem, connected further down.
        stepGraph.itemEvent.Connect(YHandlerNoAdditionals{&owner->onStepChange, 0,
                                                          &YEvent<YOnItemParams<int>>::Forward});
        stepGraph.typeOwner = &owner->onStepTypeChange;
    }
    stepGraph.values = values;
    stepGraph.count = count;
    stepGraph.stepTypes = generator != nullptr ? generator->stepType : nullptr;
    // The snapshot is taken after the clamp and before any control exists, so OnCancel restores a
    // count within 2 to 32. All 32 values and types are saved, including those past the current
    // count.
    savedCount = *count;
    std::copy(values, values + MaxCount, savedValues);
    if (generator != nullptr)
        std::copy(generator->stepType, generator->stepType + MaxCount, savedTypes);
    stepGraph.minimum = -1.0;
    stepGraph.base = 0.0;
    stepGraph.maximum = 1.0;
    stepGraph.itemEvent.Connect<&YStepSequencerEditor::OnStepItem>(this);

    countTracker = new YTracker(this, YString("Count"), &countValue, false);
    AddLabeledRow(Caption("Number of steps"), countTracker);
    countTracker->onChange.Connect<&YStepSequencerEditor::OnCountChange>(this);

    if (generator != nullptr) {
        // The button is bound to the generator's flag itself, so OnBaseChange needs no value
        // passed in: UpdateBase reads the flag back from the generator.
        auto* base =
            new YCaptionButton(YString("StepBaseLowest"), Caption("Base on 0%"), true,
                               YValueBinding<uint8_t>(reinterpret_cast<uint8_t*>(&generator->stepBaseLowest)));
        base->onClick.Connect<&YStepSequencerEditor::OnBaseChange>(this);
        AddLinkedParameter(base);
    }

    graphEditor = new YGraphEditor(this, YString("graph"));
    {
        auto guard = LockExclusive();
        SetClientControl(graphEditor);
    }
    graphEditor->AddGraph(&stepGraph, true);
    graphEditor->minimalClientWidth = 300;
    graphEditor->minimalClientHeight = 200;
    graphEditor->SetOption(YGraphEditor::ZoomX | YGraphEditor::ZoomY, false);

    AddOkCancelButtons(this, true);

    if (YGraphServices* services = YGraphServices::Get()) {
        presetManager.reset(services->CreateStepSequencerPresets(YString("YStepSequence"), this));
        if (presetManager) {
            presetManager->AddRandomButton();
            presetManager->AddPresetBar(false);
        }
    }

    if (generator != nullptr) {
        // -1 means no shape is chosen. It has to match the unswitched value of the palette
        // buttons, which share penType as their group value.
        stepGraph.penType = -1;
        BuildShapePalette();
        auto* top = new YLayoutTop(this);
        auto* randomValues = new YButton(this, YString("RandomValues"), Caption("Random values"));
        randomValues->onClick.Connect<&YStepSequencerEditor::OnRandomValues>(this);
        top->AddControl(randomValues);
        auto* randomShapes = new YButton(this, YString("RandomShapes"), Caption("Random shapes"));
        randomShapes->onClick.Connect<&YStepSequencerEditor::OnRandomShapes>(this);
        top->AddControl(randomShapes);
    }

    // Both calls come last because they hand the axes to graphEditor, which has to exist by then.
    UpdateStepLabels();
    UpdateBase();
}

YStepSequencerEditor::~YStepSequencerEditor()
{
    // The preset manager was created for this window, so it is released while the controls are
    // still there.
    presetManager.reset();
    // The children show the icons and the graph editor points at the axes: they go first.
    if (graphEditor != nullptr) {
        graphEditor->defaultAxisX = nullptr;
        graphEditor->defaultAxisY = nullptr;
    }
    DeleteChildren();
    // Bitmaps are freed only after the buttons that show them are gone. The owned flag decides
    // which ones are deleted, and the slot is cleared so no pointer to a freed bitmap remains.
    for (IconSlot& slot : icons) {
        if (slot.owned != 0)
            delete slot.bitmap;
        slot = IconSlot{};
    }
}

void YStepSequencerEditor::BuildShapePalette()
{
    auto* types = new YContainer(this, YString("Types"));
    (new YLayoutLeft(this))->AddControl(types);
    auto* first = new YLayoutTop(types);
    auto* grid = new YLayoutGrid(types, 4, 0);
    YColor c;
    GetStateColor(c, 1);
    // The pen is the complement of the state colour, which keeps the shape distinct from the
    // colour used for the icon's background.
    const YColor pen(static_cast<uint8_t>(255 - c.blue), static_cast<uint8_t>(255 - c.green),
                     static_cast<uint8_t>(255 - c.red), c.alpha);
    for (int32_t i = 0; i < StepTypeCount; ++i) {
        auto* bitmap = new YBitmap(IconSize, IconSize, true);
        icons[i] = IconSlot{bitmap, 1};
        // The background keeps the state colour's channels but has zero alpha, so only the drawn
        // shape is visible when the icon is blended.
        bitmap->Fill(YColor(c.blue, c.green, c.red, 0).GetValue());
        YDrawerToYBitmap drawer(bitmap);
        const float* shape = YSignalGeneratorShapes::GetStepType(i);
        YArray<YVector2DT<double>> points;
        for (int32_t k = 0; k < IconSize; ++k) {
            // Every 32nd sample supplies one pixel column, so k = 31 reads index 992 and each
            // shape table must reach at least that far.
            const double v = shape[k * IconSize];
            // Row 31 is the bottom of the icon: a value of 0.5 gives 31 - 16 = 15 and 0 gives 31.
            // The minimum stops a negative value from moving the bar's top below the icon; the
            // outline point added next is not limited.
            const int32_t row = std::min(31, 31 - static_cast<int32_t>(32.0 * v));
            drawer.FillRectangle({k, row, k, 31}, pen, YColorOp::Overlay);
            points.Add({double(k), 31.0 - 32.0 * v});
        }
        drawer.DrawPolyline(points, pen, YColorOp::Overlay);

        auto* button = new YButton(types, IndexedName("Type", i),
                                   YContentHolder::FromBitmap(bitmap, static_cast<int32_t>(YColorOp::Alphablend)));
        button->SetFlag(YButton::FlagSwitchable, true);
        button->SetSwitchedValue(i);
        button->SetUnswitchedValue(-1);
        button->SetGroupValue(&stepGraph.penType);
        button->onClick.Connect<&YStepSequencerEditor::OnShapeClick>(this);
        // Type 0 gets a place of its own above the grid that holds the other 36 shapes.
        if (i == 0)
            first->AddControl(button);
        else
            grid->AddControl(button);
        shapeButtons[i] = button;
    }
}

// Label positions run from 0 to 1 in both modes, only the text differs. From zero, 20% sits at
// 0.2; otherwise the scale covers -100% to 100%, so 20% sits at (20 + 100) / 200 = 0.6 and 0% in
// the middle.
void YStepSequencerEditor::RebuildValueAxis(bool fromZero)
{
    valueAxis.ClearLabels();
    for (int32_t p = fromZero ? 0 : -100; p <= 100; p += 20) {
        const double at = fromZero ? p / 100.0 : (p + 100) / 200.0;
        valueAxis.AddLabel(at, YContentRef(YString::FromInt(p) + YString("%"), 0));
    }
}

void YStepSequencerEditor::UpdateStepLabels()
{
    const int32_t n = std::clamp(*count, MinCount, MaxCount);
    stepAxis.ClearLabels();
    // Labels mark step boundaries, hence one more than there are steps: 4 steps give 0 to 4 at 0,
    // 0.25, 0.5, 0.75 and 1. The clamp above also keeps the divisor from being zero.
    for (int32_t i = 0; i <= n; ++i)
        stepAxis.AddLabel(double(i) / n, YContentRef(YString::FromInt(i), 0));
    if (graphEditor != nullptr)
        graphEditor->defaultAxisX = &stepAxis;
}

void YStepSequencerEditor::UpdateBase()
{
    const bool fromZero = generator != nullptr && generator->stepBaseLowest;
    // Only the level the bars grow from changes, from the middle to the lowest value. The stored
    // step values are left as they are.
    stepGraph.base = fromZero ? -1.0 : 0.0;
    RebuildValueAxis(fromZero);
    if (graphEditor != nullptr) {
        graphEditor->fullRangeY.min = fromZero ? 0.0 : -1.0;
        graphEditor->defaultAxisY = &valueAxis;
        graphEditor->InvalidateControl();
    }
}

void YStepSequencerEditor::OnStepItem(YOnItemParams<int>*)
{
    NotifyChange();
}

// The tracker edits the count through countValue, which is bound to the caller's integer, so only
// the labels and the drawing have to catch up here. Values of steps past a lowered count stay in
// the array and return when it is raised.
void YStepSequencerEditor::OnCountChange(YOnNotifyParams*)
{
    UpdateStepLabels();
    graphEditor->InvalidateControl();
    NotifyChange();
}

void YStepSequencerEditor::OnBaseChange(YOnItemParams<YCaptionButton*>*)
{
    UpdateBase();
    graphEditor->InvalidateControl();
    NotifyChange();
}

void YStepSequencerEditor::OnRandomValues(YOnClickParams*)
{
    const int32_t n = std::clamp(*count, MinCount, MaxCount);
    for (int32_t i = 0; i < n; ++i) {
        const auto r = static_cast<int32_t>(YSharedRandom::NextHigh() & 0x7FFF);
        // r runs from 0 to 32767, so v runs from -16383/16384, just above -1, to exactly 1, with r
        // = 16383 giving 0. Steps past the count are not touched.
        const float v = static_cast<float>(r - 0x3FFF) / 16384.0f;
        // The window may edit a narrower range than -1..1 (an envelope's).
        values[i] = static_cast<float>(std::clamp(double(v), stepGraph.minimum, stepGraph.maximum));
    }
    graphEditor->InvalidateControl();
    NotifyChange();
}

void YStepSequencerEditor::OnRandomShapes(YOnClickParams*)
{
    // When no type was randomized there is nothing to repaint or announce.
    if (!stepGraph.RandomizeStepTypes())
        return;
    graphEditor->InvalidateControl();
    NotifyChange();
}

void YStepSequencerEditor::OnCancel(YOnClickParams*)
{
    // All 32 entries are copied back, not just those in use, because edits may have been made
    // while the count was higher. The parameter is unused, which lets ShowModal and OnClose pass
    // null.
    std::copy(savedValues, savedValues + MaxCount, values);
    *count = savedCount;
    if (generator != nullptr)
        std::copy(savedTypes, savedTypes + MaxCount, generator->stepType);
    UpdateStepLabels();
    graphEditor->InvalidateControl();
    NotifyChange();
}

int32_t YStepSequencerEditor::ShowModal(YControl* newOwner)
{
    const int32_t result = YWindow::ShowModal(newOwner);
    // Cancel, Escape and every other ending but OK leave the data as the window found it.
    if (result != 1)
        OnCancel(nullptr);
    return result;
}

void YStepSequencerEditor::OnClose()
{
    // Covers the modeless run only, since ShowModal does its own restore once the modal run has
    // returned. The data is put back before the base class closes the window.
    if (modelessRun && modalResult != 1)
        OnCancel(nullptr);
    YWindow::OnClose();
}

// Choosing a shape sets only penType, through the button group. The sequence itself is unchanged,
// so the window is repainted but no change is announced.
void YStepSequencerEditor::OnShapeClick(YOnClickParams*)
{
    InvalidateControl();
}

void YStepSequencerEditor::LoadSteps(YXmlItem& item)
{
    const YString countName("Count");
    if (item.HasAttribute(countName)) {
        int used = 0;
        const int64_t stored = item.GetAttribute(countName).ToInt64(10, &used);
        // Text that yields no digits leaves the present count alone, while a number is clamped: 50
        // becomes 32 and 1 becomes 2. The count is settled first because it limits how many types
        // are read below.
        if (used > 0)
            *count = static_cast<int32_t>(std::clamp<int64_t>(stored, MinCount, MaxCount));
    }
    for (int32_t i = 0; i < MaxCount; ++i) {
        const YString attribute = IndexedName("Item", i);
        // A missing item keeps the step's present value, unlike a missing type below, which
        // becomes 0.
        if (!item.HasAttribute(attribute))
            continue;
        const double v = item.GetAttribute(attribute).ToDouble();
        values[i] = std::isfinite(v) ? static_cast<float>(std::clamp(v, stepGraph.minimum, stepGraph.maximum))
                                     : static_cast<float>(stepGraph.base);
    }
    if (generator != nullptr) {
        const int32_t n = std::clamp(*count, MinCount, MaxCount);
        for (int32_t i = 0; i < n; ++i) {
            const YString attribute = IndexedName("Types", i);
            // StorePreset leaves out types that are 0, so an absent attribute has to load as 0 and
            // not keep the old type. Larger numbers are limited: 40 becomes 36.
            int64_t type = 0;
            if (item.HasAttribute(attribute)) {
                int used = 0;
                type = item.GetAttribute(attribute).ToInt64(10, &used);
            }
            generator->stepType[i] = static_cast<int8_t>(std::clamp<int64_t>(type, 0, StepTypeCount - 1));
        }
    }
    NotifyChange();
    if (countTracker != nullptr)
        countTracker->InvalidateControl();
    UpdateStepLabels();
    if (graphEditor != nullptr)
        graphEditor->InvalidateControl();
}

bool YStepSequencerEditor::StorePreset(YXmlItem& element, int32_t index, YControl* nameOwner, bool replacing,
                                       NameAsker askName)
{
    // The name is asked before anything is written here, so a refusal leaves the step attributes
    // of the element as they were.
    if (askName != nullptr && !askName(element, index, nameOwner, replacing))
        return false;
    const int32_t n = std::clamp(*count, MinCount, MaxCount);
    element.SetAttribute(YString("Count"), n);
    for (int32_t i = 0; i < MaxCount; ++i)
        element.SetAttribute(IndexedName("Item", i), values[i]);
    if (generator != nullptr)
        for (int32_t i = 0; i < n; ++i) {
            const YString attribute = IndexedName("Types", i);
            if (generator->stepType[i] != 0)
                element.SetAttribute(attribute, static_cast<int32_t>(generator->stepType[i]));
            else
                element.RemoveAttribute(attribute);
        }
    return true;
}

void YStepSequencerEditor::PaintSteps(YGraphEditor* editor, YDrawer* drawer)
{
    if (generator == nullptr) {
        stepGraph.PaintBars(editor, drawer);
        return;
    }
    const YRectangle g = editor->graphRect;
    // The rectangle includes its right and bottom edges, so equal edges still mean one pixel and
    // only a reversed pair is empty.
    if (g.right < g.left || g.bottom < g.top)
        return;
    const double vmin = editor->visibleRange[2];
    const double span = editor->visibleRange[3] - vmin;
    // The span is a divisor in the row mapping below, so an empty, reversed or non-finite visible
    // range draws nothing.
    if (!std::isfinite(span) || span <= 0.0)
        return;
    {
        // The generator's lock is held only while it renders into the window's own buffer; the
        // drawing below works from that copy without it.
        YLockGuard guard(*generator->lock, -1);
        generator->RenderSteps(renderBuffer, 1.0);
    }
    YDrawerClipGuard clip(drawer, g, true);
    const YColor c = stepGraph.GetColor(editor, drawer);
    // The bars are fainter than the outline: an alpha of 255 becomes 256 * 100 / 256 = 100.
    const YColor bar = WithAlpha(c, ((c.alpha + 1) * 100) / 256);
    const double h = g.bottom - g.top;
    // The base is a step value (-1..1) like the samples, so it goes through the same mapping.
    const int32_t baseRow = RoundHalfUp(g.bottom - h * ((stepGraph.base + 1.0) / 2.0 - vmin) / span);
    const YRectangle area = drawer->GetClipRectangle();
    const int32_t from = std::max(g.left, area.left);
    const int32_t to = std::min(g.right, area.right);
    const int64_t columns = int64_t(g.right) - g.left + 1;
    for (int32_t column = from; column <= to; ++column) {
        // The offset is taken from the graph's left edge, not the clip's, so a partial repaint
        // picks the same samples as a full one. At 300 columns the last one reads 299 * 8192 / 300
        // = 8164. The product is 64-bit because 32 bits would overflow from an offset of 262144.
        const auto index = static_cast<int32_t>((int64_t(column) - g.left) * RenderLength / columns);
        const double v = std::clamp(double(renderBuffer[std::clamp(index, 0, RenderLength - 1)]), -1.0, 1.0);
        const double rowAt = g.bottom - h * ((v + 1.0) / 2.0 - vmin) / span;
        const int32_t row = RoundHalfUp(rowAt);
        drawer->FillRectangle({column, std::min(baseRow, row), column, std::max(baseRow, row)}, bar,
                              YColorOp::Alphablend);
        // The outline starts at the first column inside the clip, so each later column has a
        // previous point to join.
        if (column == from)
            drawer->MoveToAntialiased({double(column), double(row)});
        else
            drawer->LineToAntialiased({double(column), double(row)}, c, YColorOp::Alphablend);
    }
}
