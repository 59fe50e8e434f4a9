/*
 * Builds and runs the modal menu that edits an envelope and a list of its points. The constructor
 * reads the envelope once under the graph's lock and creates the controls from that snapshot;
 * ExecuteMenu then shows them. Switches, the type selector and most buttons act at once while the
 * menu is open, whereas inserting and clearing points wait until the modal loop has returned their
 * result. The listed point pointers may go stale while the menu is open, so handlers look them up
 * again under the lock through LivePoints before following them. Edits to points mark the graph's
 * computer as stale inside the lock and post the change events after releasing it.
 */
#include "gui/graphs/YEnvelopeGraphMenu.h"

#include "core/YBoundary.h"
#include "core/YFormatter.h"
#include "core/YSharedRandom.h"
#include "core/YTranslate.h"
#include "dsp/YEnvelope.h"
#include "dsp/YEnvelopeComputer.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YButtonWithInfo.h"
#include "gui/controls/YCheckBox.h"
#include "gui/controls/YSelector.h"
#include "gui/controls/YStatics.h"
#include "gui/core/layout/YGridLayout.h"
#include "gui/core/layout/YLayouts.h"
#include "gui/core/window/YWindowSystem.h"
#include "gui/graphs/YEnvelopeGraph.h"
#include "gui/graphs/YGraphEditor.h"
#include "gui/graphs/YStepSequencerEditor.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Points carrying either end flag are never removed by RemoveListedPoints.
constexpr uint8_t kFixed = YEnvelopePoint::FirstEnd | YEnvelopePoint::LastEnd;
constexpr int32_t kIconPencil = 32;
constexpr int32_t kIconProcess = 38;
constexpr int32_t kIconDelete = 5;
constexpr int32_t kCaptionFramed = 2;
// Index of "Stairs" in kTypeNames, which is also the Type value given to points made from the step
// sequencer.
constexpr int32_t kStairs = 7;
// Used only while the graph's stepCount is still negative, that is before its first use of the
// step sequencer.
constexpr int32_t kDefaultStepCount = 8;

// The type keywords, untranslated, as the selector shows them.
const char* const kTypeNames[YEnvelopeGraphMenu::IconCount] = {
    "Mode 1", "Mode 2", "Mode 3", "Free 1", "Double 1", "Smooth 1",
    "Smooth 2", "Stairs", "Pulses", "Saw", "Triangles", "Sines"};

YString Text(const char* text)
{
    return YTranslate(YString::FromAnsiOrEmpty(text));
}

// The control name is passed on untranslated, while title and info go through the translation. The
// switch gets its initial state at construction, before the caller connects a handler.
YCheckBoxWithInfo* MakeSwitch(YControl* parent, YLayout* layout, const char* controlName, const char* title,
                              const char* info, bool on)
{
    auto* box = new YCheckBoxWithInfo(parent, YString::FromAnsiOrEmpty(controlName), Text(title), Text(info),
                                      YValueBinding<int8_t>(static_cast<int8_t>(on ? 1 : 0)));
    layout->AddControl(box);
    return box;
}

// The caller decides what the button does: it either connects onClick for an immediate action or
// sets modalValue so that ExecuteMenu acts on the result.
YButtonWithInfo* MakeButton(YControl* parent, YLayout* layout, const char* controlName, const char* title,
                            const char* info, int32_t icon)
{
    auto* button = new YButtonWithInfo(parent, YString::FromAnsiOrEmpty(controlName), Text(title), Text(info), icon);
    layout->AddControl(button);
    return button;
}

// A switch that was not created counts as off.
bool IsOn(const YCheckBoxWithInfo* box)
{
    return box != nullptr && box->GetCheckState() != 0;
}

// The shape of a segment of the type from (0, 0) to (1, 1), for the icons.
double IconShape(int32_t type, double t)
{
    const YPointD p{0.0, 0.0};
    const YPointD o{1.0, 1.0};
    switch (type) {
    case 0:
        return t * t;
    case 1:
        return t * t * t * t;
    case 2:
        return YEnvelopeComputer::ItemExponencial(p, o, 0.9).GetValue(t);
    case 3:
        return YEnvelopeComputer::ItemBezier(p, o, 1.0, 0.2).GetValue(t);
    case 4:
        return YEnvelopeComputer::ItemDouble(p, o, 0.9).GetValue(t);
    case 5:
    case 6: {
        YCubicSegment cubic;
        cubic.Init(0.0, 0.0, 2.0, 1.0, 1.0, 3.0);
        return YEnvelopeComputer::ItemCubic(1.0, cubic).GetValue(t);
    }
    case 9:
        return YEnvelopeComputer::ItemSaw(p, o, 0.2).GetValue(t);
    case 10:
        return YEnvelopeComputer::ItemTriangles(p, o, 0.2).GetValue(t);
    case 11:
        return YEnvelopeComputer::ItemSines(p, o, 0.2).GetValue(t);
    // A straight diagonal. Types 7 and 8 have no formula here because DrawPointTypeIcons draws
    // them from fixed corner tables.
    default:
        return t;
    }
}

} // namespace

// The list is kept by pointer, not copied, so it must outlive the menu. px and py are kept as the
// place for a later insertion.
YEnvelopeGraphMenu::YEnvelopeGraphMenu(YGraphEditor* graphEditor, YEnvelopeGraph* envelopeGraph, int32_t px,
                                       int32_t py, YArray<YEnvelopePoint*>* list, int32_t flag)
    : YWindowMenu(YString("EnvelopeMenu")), editor(graphEditor), envelope(envelopeGraph->envelope),
      graph(envelopeGraph), points(list), mouseX(px), mouseY(py)
{
    YBoundary("YEnvelopeGraphMenu::YEnvelopeGraphMenu", [&] { Build(flag); });
}

YEnvelopeGraphMenu::~YEnvelopeGraphMenu()
{
    for (YBitmap& icon : pointTypeIcons)
        icon.Free();
}

// Everything needed from the envelope is copied into locals under the lock, and the controls are
// then created without it. A flag other than 0 adds the insert button.
void YEnvelopeGraphMenu::Build(int32_t flag)
{
    const int32_t n = points != nullptr ? points->GetCount() : 0;
    int32_t total = 0;
    bool drawingMode = false, snapX = false, snapY = false;
    int32_t firstType = 0;
    uint8_t firstFlags = 0;
    bool firstFaster = false;
    {
        YLockGuard guard(graph->lock, -1);
        // The envelope and its generation identify the state the listed points belong to. Both
        // must be stored before LivePoints is called below, since it returns an empty list when
        // they don't match the current envelope.
        builtFor_ = envelope;
        if (envelope != nullptr) {
            generation_ = envelope->Generation.value;
            total = envelope->GetCount();
            drawingMode = envelope->DrawingMode;
            snapX = envelope->SnapToGridX;
            snapY = envelope->SnapToGridY;
        }
        const std::vector<YEnvelopePoint*> live = LivePoints();
        for (const YEnvelopePoint* p : live)
            if ((p->Flags & YEnvelopePoint::Locked) != 0)
                ++lockedCount;
        if (!live.empty()) {
            // With several points the selector and the smoothing switches show the settings of the
            // first live one, not a mixture. A type outside the table is shown as type 1.
            firstType = YEnvelopeGraph::TypeOf(*live.front());
            firstFlags = live.front()->Flags;
            firstFaster = live.front()->SmoothingType != 0;
        }
    }

    // The all-points test comes first: one listed point that is the only one is all of them.
    YString title;
    // For example, 3 listed points of 8 give "Properties of 3 points", 8 of 8 give the "all
    // points" title, and 1 of 1 also gives "all points".
    if (n == total)
        title = Text("Properties of all points");
    else if (n == 1)
        title = Text("Point properties");
    else
        title = YFormatter(Text("Properties of {0} points")).Arg(n).ToString();
    SetCaption(title, kCaptionFramed);
    SetControlType(TypeWindow);

    YWindow::AddOkCancelButtons(this, false);
    // The buttons just added are found as the last layout and the last child, so nothing else may
    // be added to the window between that call and these two lines.
    okLayout = layouts.GetCount() > 0 ? layouts[layouts.GetCount() - 1] : nullptr;
    okButton = children.GetCount() > 0 ? static_cast<YButton*>(children[children.GetCount() - 1]) : nullptr;
    movesOnlyFromDragArea = 0;

    auto* group1 = new YLayoutTop(this);
    drawingModeSwitch = MakeSwitch(this, group1, "DrawingMode", "Drawing mode",
                                   "Drawing mode hides smoothing and curvatures and lets you draw the shape.",
                                   drawingMode);
    drawingModeSwitch->onChange.Connect<&YEnvelopeGraphMenu::OnGlobalChange>(this);
    // On only if every listed point is locked: with 2 of 3 locked it starts off, and switching it
    // on then locks all three.
    lockedSwitch = MakeSwitch(this, group1, "Locked", "Locked", "Locked points cannot be moved or changed.",
                              lockedCount == n);
    lockedSwitch->onChange.Connect<&YEnvelopeGraphMenu::OnLockChange>(this);

    auto* group2 = new YLayoutTop(this);
    // Adds a snap switch with a small units button beside it. The axis number, 0 for X and 1 for
    // Y, travels in slot 0 of the button's tags, which lets both buttons share the ChooseGridUnits
    // handler.
    const auto addSnap = [&](const char* boxName, const char* titleText, bool on, intptr_t axis) {
        YCheckBoxWithInfo* box = MakeSwitch(this, group2, boxName, titleText,
                                            "In snap to grid mode most operations are moved to the nearest grid.", on);
        box->onChange.Connect<&YEnvelopeGraphMenu::OnGlobalChange>(this);
        auto* units = new YButton(box, YString("Menu"), YContentRef::WithStdIcon(YString(), kIconProcess, YContentImagePosition::Left));
        units->AttachTag(0, YTaggedSlotTable<16>::KindReferenced, reinterpret_cast<void*>(axis));
        units->onClick.Connect<&YEnvelopeGraphMenu::ChooseGridUnits>(this);
        (new YLayoutRight(box))->AddControl(units);
        return box;
    };
    // Without grid values for an axis there is no switch for it, and OnGlobalChange then leaves
    // the envelope's snap setting of that axis as it is.
    if (editor->gridValuesX.GetCount() > 0)
        snapXSwitch = addSnap("SnaptogridX", "Snap to grid X", snapX, 0);
    if (editor->gridValuesY.GetCount() > 0)
        snapYSwitch = addSnap("SnaptogridY", "Snap to grid Y", snapY, 1);

    auto* group3 = new YLayoutTop(this);
    if (flag != 0) {
        YButton* insert = MakeButton(this, group3, "Insert", "Insert point", "Creates a point at mouse position.",
                                     kIconPencil);
        // The button only supplies a modal result; ExecuteMenu creates the point after the menu
        // has ended.
        insert->modalValue = ResultInsert;
        // With maxPoints at 8, the button works for 7 existing points and is disabled at 8.
        insert->SetEnabled(total < graph->maxPoints);
    }
    MakeButton(this, group3, "StepSequencer", "Step sequencer", "Generates the envelope from step sequencer.",
               kIconProcess)
        ->onClick.Connect<&YEnvelopeGraphMenu::OnStepSequencer>(this);

    // The groups below act on listed points, so without any the menu ends here and their selector
    // and switches are not created.
    if (n == 0) {
        new YLayoutOccupyBorder(this, 0, 2, 0, 0);
        return;
    }

    // Must come before the type selector is filled, because its items are made from these bitmaps.
    DrawPointTypeIcons();

    auto* group4 = new YLayoutTop(this);
    // Distribution moves only the points between the first and the last, so it needs at least
    // three.
    if (n > 2)
        MakeButton(this, group4, "Distribute", "Distribute points", "Makes all points equally spaced.", kIconProcess)
            ->onClick.Connect<&YEnvelopeGraphMenu::OnDistribute>(this);
    MakeButton(this, group4, "Randomize", "Randomize", "Modifies Y coordinates slightly.", kIconProcess)
        ->onClick.Connect<&YEnvelopeGraphMenu::OnRandomize>(this);
    YButton* clear = MakeButton(this, group4, "Clear", "Clear points", "Deletes all points.", kIconDelete);
    // As with the insert button, the removal happens in ExecuteMenu once the modal loop is over.
    clear->modalValue = ResultClear;
    clear->SetEnabled(total > graph->minPoints);

    auto* group5 = new YLayoutTop(this);
    auto* curvature = new YPanel(this, YString("Curvature"), true);
    curvature->SetCaption(Text("Curvature"), kCaptionFramed);
    group5->AddControl(curvature);
    typeSelector = new YSelector(curvature, YString("Value"));
    typeSelector->selectorFlags = 0;
    // Items are added in the order of the type numbers, so an item's index is the type itself.
    // OnCurvatureChange stores the selected index directly and relies on this order.
    for (int32_t k = 0; k < IconCount; ++k) {
        const YString keyword = YString::FromAnsiOrEmpty(kTypeNames[k]);
        typeSelector->AddItem(
            YContentHolder::FromTextAndBitmap(&keyword, &pointTypeIcons[k], YContentImagePosition::Above));
    }
    // Selected before the handler is connected, so showing the first point's type cannot write
    // that type to all the listed points.
    typeSelector->SelectItem(YValueBinding<int32_t>(firstType), false);
    typeSelector->onChange.Connect<&YEnvelopeGraphMenu::OnCurvatureChange>(this);
    (new YLayoutTop(curvature))->AddControl(typeSelector);
    MakeButton(curvature, new YLayoutTop(curvature), "Clear", "Clear curvature",
               "Makes the curvature default value, thus straight line.", kIconDelete)
        ->onClick.Connect<&YEnvelopeGraphMenu::OnClearCurvature>(this);

    auto* group6 = new YLayoutTop(this);
    auto* smoothing = new YPanel(this, YString("Smoothing"), true);
    smoothing->SetCaption(Text("Smoothing"), kCaptionFramed);
    group6->AddControl(smoothing);
    auto* sides = new YLayoutTop(smoothing);
    lockSidesSwitch = MakeSwitch(smoothing, sides, "LockSides", "Lock sides",
                                 "If enabled smoothing factor will be equal on both sides.",
                                 (firstFlags & YEnvelopePoint::LockSides) != 0);
    lockSidesSwitch->onChange.Connect<&YEnvelopeGraphMenu::OnLockSidesChange>(this);
    proportionalSwitch = MakeSwitch(smoothing, sides, "Proportional", "Proportional",
                                    "If enabled the smoothing area size will be defined by the smaller side.",
                                    (firstFlags & YEnvelopePoint::Proportional) != 0);
    proportionalSwitch->onChange.Connect<&YEnvelopeGraphMenu::OnProportionalChange>(this);
    fasterSmoothingSwitch =
        MakeSwitch(smoothing, new YLayoutTop(smoothing), "FasterSmoothness", "Faster smoothing",
                   "Enables slightly faster algorithm, which can however often cause unnecessary curving.",
                   firstFaster);
    fasterSmoothingSwitch->onChange.Connect<&YEnvelopeGraphMenu::OnSmoothnessCheckChange>(this);
    MakeButton(smoothing, new YLayoutTop(smoothing), "Clear", "Clear smoothing",
               "Makes the smoothing length zero, thus disabled.", kIconDelete)
        ->onClick.Connect<&YEnvelopeGraphMenu::OnClearSmoothing>(this);
}

// Draws one icon per type with a shared mapping: the unit square covers the pixels 3 to 45 in both
// directions, so the value (0.5, 0.25) lands at (24, 34.5).
void YEnvelopeGraphMenu::DrawPointTypeIcons()
{
    YColor colour;
    editor->GetStateColor(colour, 1);
    // Unit point (u, v) at pixel (3 + 42u, 45 - 42v), v upwards.
    const auto unit = [](double u, double v) { return YVector2DT<double>{3.0 + 42.0 * u, 45.0 - 42.0 * v}; };
    const auto dot = [&](YBitmap& bitmap, YVector2DT<double> centre) {
        bitmap.FillCircle<YColorOp::Overlay>(
            YVector2DT<int32_t>{static_cast<int32_t>(centre.x), static_cast<int32_t>(centre.y)}, 2, colour);
    };
    for (int32_t k = 0; k < IconCount; ++k) {
        YBitmap& bitmap = pointTypeIcons[k];
        bitmap.Create(IconSize, IconSize, true);
        bitmap.Fill(0);
        // Every outline starts from the lower left corner, pixel (3, 45), and is continued by the
        // line calls below.
        bitmap.PenAntialiased() = unit(0.0, 0.0);
        const auto line = [&](YVector2DT<double> to) { bitmap.LineToAntialiased<YColorOp::Overlay>(to, colour); };
        // Stairs and pulses have vertical edges, which one value per column cannot express, so
        // they are drawn through listed corners. The stairs corner (0.5, 0.33) becomes pixel (24,
        // 31.14).
        if (k == 7 || k == 8) {
            static const double stairs[][2] = {{0.25, 0}, {0.25, 0.33}, {0.5, 0.33}, {0.5, 0.66},
                                               {0.75, 0.66}, {0.75, 1}, {1, 1}};
            static const double pulses[][2] = {{0, 1}, {0.25, 1}, {0.25, 0}, {0.5, 0}, {0.5, 1},
                                               {0.75, 1}, {0.75, 0}, {1, 0}, {1, 1}};
            if (k == 7)
                for (const auto& p : stairs)
                    line(unit(p[0], p[1]));
            else
                for (const auto& p : pulses)
                    line(unit(p[0], p[1]));
            continue;
        }
        YVector2DT<double> middle{};
        // One line per pixel column, from x = 4 to x = 44; t ends at 41/42, so the shape is never
        // evaluated at 1. Column 21 is t = 0.5, where type 0 gives 0.25 and thus y = 34.5; that
        // position is kept for the dot.
        for (int32_t i = 1; i <= 41; ++i) {
            const double t = i / 42.0;
            const YVector2DT<double> to{3.0 + i, 45.0 - 42.0 * IconShape(k, t)};
            line(to);
            if (i == 21)
                middle = to;
        }
        if (k == 0 || k == 1 || k == 2 || k == 4)
            dot(bitmap, middle);
        // The loop stops one column short of the end, so this type gets a closing line to the
        // upper right corner, which is the unit point (1, 1).
        if (k == 2)
            line(YVector2DT<double>{45.0, 3.0});
        // The dot sits off the curve's middle, near the unit point (1, 0.2), whose pixel is (45,
        // 36.6). These are the same two numbers that IconShape passes to ItemBezier.
        if (k == 3)
            dot(bitmap, YVector2DT<double>{45.0, 37.0});
    }
}

// Opens the menu at the mouse cursor, or at (0, 0) without a window system, and blocks until it is
// closed. Results other than insert and clear need no work here, because the handlers have already
// applied their changes.
void YEnvelopeGraphMenu::ExecuteMenu()
{
    YBoundary("YEnvelopeGraphMenu::ExecuteMenu", [&] {
        UpdateMinimalSizes();
        YVector2DT<int32_t> point{};
        if (YWindowSystem* system = GetWindowSystem())
            system->GetCursorPos(point);
        MoveWindowTo(point);
        const int32_t result = ShowModal(editor);
        // The point goes where the menu was requested, not where the cursor is when the button is
        // clicked.
        if (result == ResultInsert)
            graph->InsertPoint(editor, mouseX, mouseY, 0);
        else if (result == ResultClear)
            RemoveListedPoints();
    });
}

// Called after the envelope's lock has been released. Posts both change events with the graph as
// sender and repaints the editor; the return value is always true.
bool YEnvelopeGraphMenu::NotifyChange()
{
    graph->OnChange.Post(&YGlobalEventProcessor(), YOnNotifyParams{nullptr, graph});
    graph->OnOwnerChange.Post(&YGlobalEventProcessor(), YOnNotifyParams{nullptr, graph});
    editor->InvalidateControl();
    return true;
}

// The caller must hold the graph's lock. Returns the listed points that still exist, in list order
// and without duplicates: a list of a, b, a and a removed point gives a, b. Stored pointers are
// only compared here, never followed, until they are found in the envelope.
std::vector<YEnvelopePoint*> YEnvelopeGraphMenu::LivePoints() const
{
    std::vector<YEnvelopePoint*> live;
    YEnvelope* current = graph->envelope;
    // The generation is compared as well as the address of the envelope, since after a load a new
    // point could occupy the address of an old one and pass the identity search.
    if (points == nullptr || current == nullptr || current != builtFor_ || current->Generation.value != generation_)
        return live;
    for (YEnvelopePoint* p : *points) {
        if (std::find(live.begin(), live.end(), p) != live.end())
            continue;
        for (YEnvelopePoint* q : current->Points)
            if (q == p) {
                live.push_back(p);
                break;
            }
    }
    return live;
}

// Common path of the point edits: it takes the lock, finds the live points, runs the change on
// them, and posts the notification only after the inner block has released the lock. Without an
// envelope the return leaves the whole lambda, so nothing is posted. The change must cope with an
// empty list.
template <class Change>
void YEnvelopeGraphMenu::ChangePoints(const char* context, Change&& change)
{
    YBoundary(context, [&] {
        {
            YLockGuard guard(graph->lock, -1);
            if (graph->envelope == nullptr)
                return;
            std::vector<YEnvelopePoint*> live = LivePoints();
            // Counted before the change because a drag refers to a point and its index, which are
            // no longer reliable once the number of points differs.
            const int32_t before = graph->envelope->GetCount();
            // Makes the graph rebuild its computer from the edited envelope before using it again.
            graph->computerStale_ = true;
            change(*graph->envelope, live);
            // Validate may drop points that end up on top of others.
            if (graph->envelope->GetCount() != before)
                graph->CancelDrag();
        }
        NotifyChange();
    });
}

// Gives all the live points the state of the switch instead of toggling each one, so mixed points
// become equal. For bit 4 and Flags 5, off gives 1 and on leaves 5; the other bits are kept.
void YEnvelopeGraphMenu::SetFlagOfPoints(const char* context, YCheckBoxWithInfo* box, uint8_t bit)
{
    const bool on = IsOn(box);
    ChangePoints(context, [&](YEnvelope&, std::vector<YEnvelopePoint*>& live) {
        for (YEnvelopePoint* p : live)
            p->Flags = static_cast<uint8_t>(on ? (p->Flags | bit) : (p->Flags & ~bit));
    });
}

// Shared by the drawing mode switch and both snap switches, so each call writes all the modes that
// have a switch. Points are not touched, and the editor is only repainted.
void YEnvelopeGraphMenu::OnGlobalChange(YOnNotifyParams*)
{
    YBoundary("YEnvelopeGraphMenu::OnGlobalChange", [&] {
        {
            // Other threads load the envelope under the lock: the mode bytes are written under it too.
            YLockGuard guard(graph->lock, -1);
            if (graph->envelope == nullptr)
                return;
            graph->envelope->DrawingMode = IsOn(drawingModeSwitch);
            if (snapXSwitch != nullptr)
                graph->envelope->SnapToGridX = IsOn(snapXSwitch);
            if (snapYSwitch != nullptr)
                graph->envelope->SnapToGridY = IsOn(snapYSwitch);
        }
        editor->InvalidateControl();
    });
}

void YEnvelopeGraphMenu::OnLockChange(YOnNotifyParams*)
{
    SetFlagOfPoints("YEnvelopeGraphMenu::OnLockChange", lockedSwitch, YEnvelopePoint::Locked);
}

void YEnvelopeGraphMenu::OnLockSidesChange(YOnNotifyParams*)
{
    SetFlagOfPoints("YEnvelopeGraphMenu::OnLockSidesChange", lockSidesSwitch, YEnvelopePoint::LockSides);
}

void YEnvelopeGraphMenu::OnProportionalChange(YOnNotifyParams*)
{
    SetFlagOfPoints("YEnvelopeGraphMenu::OnProportionalChange", proportionalSwitch, YEnvelopePoint::Proportional);
}

// The switch is stored as 1 or 0, while Build shows any value other than 0 as on.
void YEnvelopeGraphMenu::OnSmoothnessCheckChange(YOnNotifyParams*)
{
    const uint32_t type = IsOn(fasterSmoothingSwitch) ? 1 : 0;
    ChangePoints("YEnvelopeGraphMenu::OnSmoothnessCheckChange", [&](YEnvelope&, std::vector<YEnvelopePoint*>& live) {
        for (YEnvelopePoint* p : live)
            p->SmoothingType = type;
    });
}

// The selected index is read before the lock is taken and is stored unchanged as the type of every
// live point.
void YEnvelopeGraphMenu::OnCurvatureChange(YOnNotifyParams*)
{
    const int32_t type = typeSelector != nullptr ? typeSelector->GetSelection() : 0;
    ChangePoints("YEnvelopeGraphMenu::OnCurvatureChange", [&](YEnvelope&, std::vector<YEnvelopePoint*>& live) {
        for (YEnvelopePoint* p : live)
            p->Type = type;
    });
}

// Resets both curvature values but keeps each point's Type, so the selector still shows the right
// one.
void YEnvelopeGraphMenu::OnClearCurvature(YOnClickParams*)
{
    ChangePoints("YEnvelopeGraphMenu::OnClearCurvature", [](YEnvelope&, std::vector<YEnvelopePoint*>& live) {
        for (YEnvelopePoint* p : live) {
            p->cx = 0.0;
            p->c = 0.0;
        }
    });
}

// Sets both smoothing lengths to zero. The side flags and SmoothingType stay, so they apply again
// when a length is set later.
void YEnvelopeGraphMenu::OnClearSmoothing(YOnClickParams*)
{
    ChangePoints("YEnvelopeGraphMenu::OnClearSmoothing", [](YEnvelope&, std::vector<YEnvelopePoint*>& live) {
        for (YEnvelopePoint* p : live) {
            p->SmoothX1 = 0.0;
            p->SmoothX2 = 0.0;
        }
    });
}

// Keeps the first and last live points and spaces those between them evenly in x, in list order; y
// is unchanged. Five points from 0 to 1 give d = 0.25 and the positions 0, 0.25, 0.5, 0.75 and 1.
void YEnvelopeGraphMenu::OnDistribute(YOnClickParams*)
{
    ChangePoints("YEnvelopeGraphMenu::OnDistribute", [](YEnvelope& e, std::vector<YEnvelopePoint*>& live) {
        const size_t n = live.size();
        // The button was offered by the number of points listed at opening, but fewer may be live
        // now. The test also keeps the divisor n - 1 from being zero.
        if (n < 3)
            return;
        const double x0 = live.front()->x;
        const double x1 = live.back()->x;
        const double d = (x1 - x0) / static_cast<double>(n - 1);
        for (size_t i = 1; i + 1 < n; ++i)
            live[i]->x = static_cast<double>(i) * d + x0;
        // A listed point may have passed an unlisted one.
        e.Validate();
    });
}

// Shifts each live point's y by its own random amount, scaled to a tenth of the envelope's height.
// With a range of 0 to 1, r is 0.1, and k = 8192 moves the point up by 0.05.
void YEnvelopeGraphMenu::OnRandomize(YOnClickParams*)
{
    ChangePoints("YEnvelopeGraphMenu::OnRandomize", [](YEnvelope& e, std::vector<YEnvelopePoint*>& live) {
        // An empty range moves nothing; a range that is not finite moves nothing either.
        const double span = e.MaxY - e.MinY;
        const double r = std::isfinite(span) ? span * 0.1 : 0.0;
        for (YEnvelopePoint* p : live) {
            const int32_t k = static_cast<int32_t>(YSharedRandom::Next()) - 16383;
            p->y = p->y + k * (1.0 / 16384.0) * r;
        }
        e.Validate();
    });
}

// Replaces all points of the envelope, not just the listed ones, with one point per step. The lock
// is taken twice, for reading the range and for writing the points, and is not held while the
// dialog is open, since other threads would otherwise wait for the user.
void YEnvelopeGraphMenu::OnStepSequencer(YOnClickParams*)
{
    YBoundary("YEnvelopeGraphMenu::OnStepSequencer", [&] {
        // A negative count means that no steps exist yet, so eight are prepared at the base value.
        // Later openings continue with the steps kept in the graph.
        if (graph->stepCount < 0) {
            graph->stepCount = kDefaultStepCount;
            for (float& step : graph->steps)
                step = static_cast<float>(graph->baseValue);
        }
        double minY = 0.0, maxY = 1.0;
        {
            YLockGuard guard(graph->lock, -1);
            if (graph->envelope != nullptr) {
                minY = graph->envelope->MinY;
                maxY = graph->envelope->MaxY;
            }
        }
        YEnvelope::RepairRange(minY, maxY);
        int32_t result = 0;
        {
            // The graph's step count and steps are edited in place.
            YStepSequencerEditor stepEditor(YString("EnvelopeStepSequencerEditor"), Text("Step sequencer"),
                                            &graph->stepCount, graph->steps, nullptr, nullptr);
            stepEditor.stepGraph.minimum = minY;
            stepEditor.stepGraph.maximum = maxY;
            stepEditor.stepGraph.base = graph->baseValue;
            result = stepEditor.ShowModal(this);
        }
        // Anything but OK leaves the envelope untouched; edits made to the graph's steps
        // themselves remain.
        if (result != ResultOk)
            return;
        {
            YLockGuard guard(graph->lock, -1);
            // The envelope and its range are read again, because both may have changed while the
            // dialog was open.
            YEnvelope* e = graph->envelope;
            if (e == nullptr)
                return;
            double minX = e->MinX, maxX = e->MaxX;
            minY = e->MinY;
            maxY = e->MaxY;
            YEnvelope::RepairRange(minX, maxX);
            // Repaired before the range is used by std::clamp below, whose behaviour is undefined
            // if the minimum exceeds the maximum.
            YEnvelope::RepairRange(minY, maxY);
            // Limits the count to the size of the steps array. With 0 the loop does not run, so
            // the division by n inside it is never by zero.
            const int32_t n = std::clamp(graph->stepCount, 0, static_cast<int32_t>(std::size(graph->steps)));
            e->Points.Clear();
            // Needed because a running drag would refer to a point that has just been removed.
            graph->CancelDrag();
            graph->computerStale_ = true;
            for (int32_t i = 0; i < n; ++i) {
                const double value = graph->steps[i];
                // The steps may hold values outside the envelope's range (or none at all).
                const double level = std::isfinite(value) ? std::clamp(value, minY, maxY) : minY;
                // Each point marks the start of its step, so the last one lies one step before
                // maxX: 8 steps over 0 to 1 give 0, 0.125 and so on up to 0.875.
                auto* point = new YEnvelopePoint(minX + (static_cast<double>(i) / n) * (maxX - minX), level, 0.0);
                point->Flags = YEnvelopePoint::LockSides | YEnvelopePoint::Proportional;
                point->cx = 0.0;
                point->SmoothX1 = 0.0;
                point->SmoothX2 = 0.0;
                point->Type = kStairs;
                point->SmoothingType = 0;
                e->Points.Add(point);
            }
        }
        NotifyChange();
        // The menu's listed points are no longer in the envelope, so it closes too. ExecuteMenu
        // does nothing further for this result.
        Close(ResultOk);
    });
}

// Finds the axis through the clicked button's tag in slot 0. A missing sender or tag selects the X
// axis.
void YEnvelopeGraphMenu::ChooseGridUnits(YOnClickParams* params)
{
    YBoundary("YEnvelopeGraphMenu::ChooseGridUnits", [&] {
        auto* button = params != nullptr ? dynamic_cast<YControl*>(params->sender) : nullptr;
        YTaggedSlot* tag = button != nullptr ? button->FindTag(0) : nullptr;
        const bool yAxis = tag != nullptr && reinterpret_cast<intptr_t>(tag->pointer) == 1;
        graph->ChooseGridUnits(editor, this, yAxis);
    });
}

// Removes the live listed points except those with an end flag: if 5 are listed and two of them
// are ends, 3 go.
void YEnvelopeGraphMenu::RemoveListedPoints()
{
    {
        YLockGuard guard(graph->lock, -1);
        YEnvelope* e = graph->envelope;
        if (e != nullptr) {
            // LivePoints returns a separate vector, so removing points from the envelope does not
            // disturb this loop.
            for (YEnvelopePoint* p : LivePoints()) {
                if ((p->Flags & kFixed) != 0)
                    continue;
                // The index is searched anew for each point, since every removal shifts those
                // behind it. The flags are read before the removal, and the pointer is not
                // followed afterwards.
                for (int32_t i = 0; i < e->GetCount(); ++i)
                    if (e->Points[i] == p) {
                        e->Points.RemoveAt(i);
                        break;
                    }
            }
            graph->CancelDrag();
            graph->computerStale_ = true;
        }
    }
    // Outside the block above, so that the lock is already released when the events are posted.
    NotifyChange();
}
