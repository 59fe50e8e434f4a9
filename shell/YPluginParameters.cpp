/*
 * Turns a plug-in's parameter records into a panel of controls and keeps the two in step.
 * SetPlugin clears the old contents, gathers the host's records and has BuildControls make groups,
 * labels and controls, tagged with the index of their record; sorted maps find a control by that
 * index later. A user's change goes from the control to the host and out as an event. A change
 * announced by the host only sets atomic marks, which OnEditorTimer later turns into updates.
 * Records for the advanced window appear in a second panel on the same host, and an adapter's
 * editor is built around the main panel at the end.
 */
#include "shell/YPluginParameters.h"

#include <algorithm>

#include "core/YBoundary.h"
#include "core/YFormatter.h"
#include "core/YTranslate.h"
#include "core/YValueList.h"
#include "core/YValueNumber.h"
#include "core/YValueUnits.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YCheckBox.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YKnob.h"
#include "gui/controls/YScroller.h"
#include "gui/controls/YSelector.h"
#include "gui/controls/YSwitcher.h"
#include "gui/controls/YTracker.h"
#include "gui/controls/YValueButton.h"
#include "gui/core/layout/YGridLayout.h"
#include "gui/core/layout/YLayouts.h"
#include "gui/core/window/YWindows.h"
#include "plugin/YPlugin.h"
#include "presets/YPresetBar.h"
#include "presets/YPresetInstances.h"
#include "presets/YPresetManagerT.h"
#include "system/YModule.h"

namespace {

using Record = YPluginParameterRecord;
using NumberValue = YValueNumber<double, double, 0, 0>;
using IntegerValue = YValueNumber<int, int, 1, 0>;
using ListValue = YValueList<const char*, const char* const*, int>;

// Text layouts of contents: single line, vertically centred, left-aligned; and centred both ways.
constexpr uint8_t TextLeft = 24;
constexpr uint8_t TextCentred = 25;
constexpr int32_t FontBold = 1;
constexpr int32_t FontLarge3 = 6;
constexpr int32_t GroupMinimalClientWidth = 195;
constexpr int32_t IconEnable = 31;

// A mode outside 0 to 2 falls back to 0, so 3 and -1 both give 0. The mode is read through a
// pointer in the process state, and the per-mode settings of a record are looked up with the
// result.
int32_t ModeIndex(int32_t mode)
{
    return mode >= 0 && mode < 3 ? mode : 0;
}

bool IsBeside(const Record& record, int32_t mode)
{
    return record.GetModeFlag(ModeIndex(mode));
}

// A record is left out only when it is marked for the other panel alone. With the main flag only
// it is missing from the advanced panel, with the advanced flag only from the main one; with both
// flags or neither it is shown in both. Hidden wins over everything.
bool IsShownIn(const Record& record, bool asAdvanced)
{
    if ((record.flags[0] & Record::Flag0Hidden) != 0)
        return false;
    const bool main = (record.flags[2] & Record::Flag2InMainPanel) != 0;
    const bool advanced = (record.flags[2] & Record::Flag2InAdvancedWindow) != 0;
    return asAdvanced ? !(main && !advanced) : !(advanced && !main);
}

// The cast serves the atomic read and nothing is written. The read is relaxed, so it tells nothing
// about the order of writes to other fields of the record.
bool IsEnabledRecord(const Record& record)
{
    return (YLoadRelaxed(const_cast<Record&>(record).flags[1]) & Record::Flag1Enabled) != 0;
}

// The index itself is kept in the pointer field, so nothing is allocated or freed with the tag and
// the pointer must not be followed.
void StoreIndexTag(YControl* control, int32_t index)
{
    control->AttachTag(YPluginParameters::TagIndex, 1, reinterpret_cast<void*>(static_cast<intptr_t>(index)));
}

int32_t TaggedIndex(YControl* control)
{
    // Index 0 is stored as a null pointer, so the test must be on the slot and not on its pointer.
    // A missing control or tag gives -1, which the handlers and GetRecord treat as no record.
    const YTaggedSlot* slot = control != nullptr ? control->FindTag(YPluginParameters::TagIndex) : nullptr;
    return slot != nullptr ? static_cast<int32_t>(reinterpret_cast<intptr_t>(slot->pointer)) : -1;
}

void StoreIndexTag(YCaptionButton* button, int32_t index)
{
    // Caption buttons carry their own tag table. A failed insert throws here, because a button
    // without its index would have its clicks ignored.
    if (!button->tags.Insert(YPluginParameters::TagIndex, 1, reinterpret_cast<void*>(static_cast<intptr_t>(index))))
        throw YException(YString(), YString("Control tag table is full."), 0);
}

int32_t TaggedIndex(YCaptionButton* button)
{
    const YTaggedSlot* slot = button != nullptr ? button->tags.Find(YPluginParameters::TagIndex) : nullptr;
    return slot != nullptr ? static_cast<int32_t>(reinterpret_cast<intptr_t>(slot->pointer)) : -1;
}

YControl* SenderControl(YObject* sender)
{
    return dynamic_cast<YControl*>(sender);
}

// The steps of a number value: a small step of 1/2000 of the range and a large one ten times
// that, unless 1 % of the range is finer.
void SetNumberSteps(NumberValue& value, double minimum, double maximum)
{
    const double range = maximum - minimum;
    // For a range from 0 to 200 the small step is 0.1 and the large one 1.
    double small = 0.0005 * range;
    double large = std::max(0.005 * range, small);
    // True only for a negative range, that is with a minimum above the maximum: from 100 to 0 the
    // steps become -1 and -10.
    if (0.01 * range < small) {
        small = 0.01 * range;
        large = 10.0 * small;
    }
    value.SetSteps(small, large);
}

YString PlainText(double number)
{
    return YString::FromDouble(number, 6);
}

YString PlainText(int32_t number)
{
    return YString::FromInteger(static_cast<int64_t>(number), 10, 0, u'0');
}

// The display text of one limit: through the value-name function on a copy of the record
// (the live record is the audio thread's), else through the format, else plain.
template <class T>
YString LimitText(const Record& record, T number)
{
    // The limit is written into the copy as if it were the current value, so the record's own
    // function words it just as it words a live value. The function wins over the format, and the
    // plain number is the last resort.
    if (record.textFunction != nullptr) {
        Record copy;
        copy.Copy(record);
        copy.flags[0] = static_cast<uint8_t>(copy.flags[0] & ~Record::Flag0SecondValue);
        // The type picks the field: double for a float record, a 32-bit integer for an integer
        // record. The call must therefore match the kind of the record.
        if constexpr (std::is_same_v<T, double>)
            copy.floatValue.value = number;
        else
            copy.integerValue.value = number;
        YString out;
        return record.textFunction(out, copy, YString());
    }
    if (!record.format.IsEmpty()) {
        YFormatter formatter(record.format);
        if constexpr (std::is_same_v<T, double>)
            formatter.Arg(number);
        else
            formatter.Arg(static_cast<int64_t>(number));
        return formatter.ToString();
    }
    return PlainText(number);
}

YContentRef TextContent(const YString& text, uint8_t layout)
{
    return YContentRef(text, layout);
}

// A number's control for the mode: a knob that shows the name itself, a value button or a
// slider; it owns the value.
YControl* MakeNumberControl(YPluginParameterRecord& record, YControl* container, YValue* value, bool& needsLabel,
                            int32_t mode)
{
    // The caller sets needsLabel to true beforehand; only the knob clears it. The mode is expected
    // to have gone through ModeIndex already, and whatever is neither knobs nor buttons becomes a
    // slider.
    YControl* control = nullptr;
    if (mode == YPluginParameters::ModeKnobs) {
        auto* knob = new YKnob(container, record.identifier, value, true);
        knob->SetLabelContent(TextContent(record.name, TextLeft));
        needsLabel = false;
        control = knob;
    } else if (mode == YPluginParameters::ModeButtons) {
        control = new YValueButton(container, record.identifier, value, true);
    } else {
        control = new YTracker(container, record.identifier, value, true);
    }
    if (!record.help.IsEmpty())
        control->SetHelpText(YPluginParameters::MakeRangeHelp(record));
    return control;
}

} // namespace

// --- Construction ---

YPluginParameters::YPluginParameters(YControl* parentControl, const YString& controlName, bool framed,
                                     bool scrollingPanel)
    : YPanel(parentControl, controlName, framed), scrolling(scrollingPanel ? 1 : 0)
{
    usesParentHelp = 1;
    helpGroup = 1;
    if (scrollingPanel) {
        scroller =
            new YScroller(this, YString("container"), YScroller::BarHorizontal | YScroller::BarVertical, TypeEmpty);
        scroller->usesParentHelp = 1;
        scroller->helpGroup = 1;
    }
    // The fill container exists even in a scrolling panel, since a host can ask for no scroller
    // and GetTarget then chooses this container. The switch layout holds both, and SetPlugin shows
    // the one that was filled.
    fillContainer = new YContainer(this, YString("fillcontainer"));
    fillContainer->usesParentHelp = 1;
    fillContainer->helpGroup = 1;
    switchLayout = new YLayoutSwitch(this);
    if (scroller != nullptr)
        switchLayout->AddControl(scroller);
    switchLayout->AddControl(fillContainer);
}

YPluginParameters::~YPluginParameters()
{
    // Clear comes first: in a main panel with a host it takes the hooks off under the effect's
    // lock, so no hook can reach this object while its arrays are freed.
    Clear();
    switchList.Free();
    for (YArray<ControlPair>& bucket : controlMap)
        bucket.Free();
    for (YArray<CaptionButtonPair>& bucket : captionButtonMap)
        bucket.Free();
    if (ownsAdvancedPanel != 0)
        delete advancedPanel;
    advancedPanel = nullptr;
}

void YPluginParameters::OnParameterChanged(int32_t /*index*/) {}

// The answer depends on the current host's flags, so it can change when the host does. Code that
// wants the container holding the present controls must ask while that host is still set, as Clear
// does before it drops the host.
YControl* YPluginParameters::GetTarget() const
{
    const bool noScroller =
        host != nullptr && host->GetInfo() != nullptr && (YLoadRelaxed(host->GetInfo()->flags) & NoScroller) != 0;
    if (scroller == nullptr || noScroller)
        return fillContainer;
    return scroller->container;
}

// An index counts through the fixed records first and then through the further ones: with 10 fixed
// records, index 12 is furtherRecords[2]. SetPlugin gathers the records in the same order, and the
// two must agree, or tags would name the wrong records. Without a host or info, and for an index
// below 0 or past the end, the result is null.
YPluginParameterRecord* YPluginParameters::GetRecord(int32_t index) const
{
    YPluginInfo* info = host != nullptr ? host->GetInfo() : nullptr;
    if (info == nullptr || index < 0)
        return nullptr;
    if (index < info->recordCount)
        return &info->records[index];
    const int32_t further = index - info->recordCount;
    if ((YLoadRelaxed(info->flags) & YPluginInfo::FlagDynamicParameters) != 0 &&
        further < info->furtherRecords.GetCount())
        return info->furtherRecords[further];
    return nullptr;
}

// --- Attaching and clearing ---

void YPluginParameters::SetPlugin(YPluginHost* newHost, bool asAdvanced)
{
    auto guard = LockExclusive();
    // A null host is not cut short here, so SetPlugin(nullptr, false) still clears the panel,
    // which is how Destroy detaches it. For the host already attached nothing is rebuilt, whatever
    // asAdvanced says.
    if (newHost == host && newHost != nullptr)
        return;
    // Must run before the new host is stored, since Clear tells the old one that its editor is
    // closed and removes the hooks from it.
    const bool hadFocus = Clear();
    const bool liveUpdateBefore = topWindow != nullptr && topWindow->liveUpdate != 0;
    // Switched off while controls are deleted and made, and put back at the end to the value it
    // had before. A return added in between would leave the window with it off.
    if (topWindow != nullptr)
        topWindow->liveUpdate = 0;
    host = newHost;
    advanced = asAdvanced ? 1 : 0;
    if (host != nullptr && host->GetInfo() != nullptr) {
        YPluginInfo& info = *host->GetInfo();
        // The position in this array becomes the record's index in tags and maps, so the fixed
        // records must come before the further ones.
        YArray<YPluginParameterRecord*> records;
        for (int32_t i = 0; i < info.recordCount; ++i)
            records.Add(&info.records[i]);
        if ((YLoadRelaxed(info.flags) & YPluginInfo::FlagDynamicParameters) != 0)
            for (int32_t i = 0; i < info.furtherRecords.GetCount(); ++i)
                records.Add(info.furtherRecords[i]);
        // The record in use: the adapter points it at its own, which holds the current mode.
        const YPluginProcessState* state = info.state != nullptr ? info.state : &info.processState;
        const int32_t* mode = state->editorMode;
        BuildControls(records, mode != nullptr ? *mode : 0, asAdvanced);
        // The advanced panel shares the host, so only the main panel hooks in and opens the
        // editor. BuildControls has set the two editor areas by now. The hooks go in before
        // OpenEditor, so that a change announced while the editor opens is already marked.
        if (!asAdvanced) {
            InstallHooks(true);
            host->OpenEditor(editorArea[0], editorArea[1]);
        }
    }
    if (topWindow != nullptr)
        topWindow->BuildTraversalOrder();
    // The control that had the focus was deleted by Clear, so the focus goes to the nearest stop
    // before the container. This needs the traversal order rebuilt just above.
    if (hadFocus)
        if (YControl* previousStop = GetTarget()->FindPreviousFocusable())
            previousStop->SetFocus();
    // GetTarget returns the fill container whenever there is no scroller, so the scroller is used
    // below only when it exists.
    const bool showsFill = GetTarget() == fillContainer;
    switchLayout->ShowControl(showsFill ? static_cast<YControl*>(fillContainer) : scroller, false);
    if (showsFill)
        UpdateMinimalSizes();
    else
        scroller->Actualise();
    if (topWindow != nullptr)
        topWindow->liveUpdate = liveUpdateBefore ? 1 : 0;
    YControl::UpdateLayout();
}

// Returns whether a direct child of the container lay on the focus path, so that SetPlugin can
// give the focus a new place. A second call finds no host and has no controls left to remove.
bool YPluginParameters::Clear()
{
    auto guard = LockExclusive();
    if (ownsAdvancedPanel != 0)
        delete advancedPanel;
    advancedPanel = nullptr;
    // The maps and the switch list hold plain pointers to controls that are deleted below, so they
    // are emptied first.
    ClearMaps();
    bool hadFocus = false;
    if (host != nullptr) {
        // The host hears of the closing while the areas still exist; the children, and with them
        // the user and right containers, are deleted only afterwards. The advanced panel did not
        // open the editor and so does not close it.
        if (advanced == 0)
            host->EditorClosed(reinterpret_cast<intptr_t>(editorArea[0]), reinterpret_cast<intptr_t>(editorArea[1]));
        YControl* target = GetTarget();
        for (YControl* child : target->children)
            if (child->IsOnFocusPath())
                hadFocus = true;
        target->ClearLayouts();
        target->DeleteChildren(0);
        // Deleting children takes the container out of the focus ring without telling its
        // neighbours: the ring is linked again before anything else walks or unlinks it.
        if (topWindow != nullptr)
            topWindow->BuildTraversalOrder();
        // InstallHooks uses the host, so this has to stand before the host is set to null. A hook
        // that runs until then only sets a mark and does not touch the deleted controls.
        if (advanced == 0)
            InstallHooks(false);
        host = nullptr;
    }
    editorArea[0] = nullptr;
    editorArea[1] = nullptr;
    groupsParent = nullptr;
    return hadFocus;
}

void YPluginParameters::InstallHooks(bool install)
{
    // Under the effect's lock: the effect notifies from its processing, which holds it, so a
    // hook never runs into a panel that is going.
    YPlugin* effect = host->GetPluginObject();
    YLockGuard lock(effect != nullptr ? effect->GetLockPointer() : nullptr, -1);
    if (install) {
        // The hooks receive only the host and find the panel through this tag. An existing tag is
        // taken over, so the panel attached last gets the notices. The pointer is stored as a
        // YObject pointer because the hooks cast it back to exactly that type; storing the panel
        // pointer directly could give a wrong address. The tag is in place before the hooks are
        // set.
        if (YTaggedSlot* slot = host->tags.Find(TagPanel)) {
            slot->kind = YSmallHashMap8::KindReferenced;
            slot->pointer = static_cast<YObject*>(this);
        } else {
            host->tags.Insert(TagPanel, YSmallHashMap8::KindReferenced, static_cast<YObject*>(this));
        }
        host->SetEditorHook(YPluginHost::CodeGroupLoaded, &HostEnabledStatesChanged);
        host->SetEditorHook(YPluginHost::CodeParameterChanged, &HostValueChanged);
    } else {
        host->SetEditorHook(YPluginHost::CodeGroupLoaded, nullptr);
        host->SetEditorHook(YPluginHost::CodeParameterChanged, nullptr);
        // The tag is removed only while it still names this panel, so that a panel going away does
        // not detach one that took the tag over.
        if (YTaggedSlot* slot = host->tags.Find(TagPanel);
            slot != nullptr && slot->pointer == static_cast<YObject*>(this))
            host->tags.Remove(TagPanel);
    }
}

// --- Building ---

struct YPluginParameters::Records
{
    // Moves each record once by its move for the mode, clamped into the list.
    static void Reorder(YArray<YPluginParameterRecord*>& list, int32_t mode)
    {
        // The moves are done in place. In A, B, C, D with a move of 1 for B, B is taken out at 1
        // and put back at 2, giving A, C, B, D. With a move of -2 for D instead, D goes from 3 to
        // 1, giving A, D, B, C.
        const int32_t m = ModeIndex(mode);
        for (int32_t i = 0; i < list.GetCount(); ++i)
            list[i]->moved = 0;
        int32_t j = 0;
        while (j < list.GetCount()) {
            YPluginParameterRecord* record = list[j];
            const int32_t move = record->display[m];
            // A record moved down the list is met again later; the mark keeps it from moving a
            // second time.
            if (record->moved != 0 || move == 0) {
                ++j;
                continue;
            }
            record->moved = 1;
            const int32_t last = list.GetCount() - 1;
            // The sum is made in 64 bits, so a very large move cannot overflow before it is
            // clamped to the first or last place.
            const int32_t to = static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(j) + move, 0, last));
            list.RemoveAt(j);
            list.Insert(to, record);
            // After a move up, place j holds a record that was already visited, so the scan goes
            // on. After a move down, the next unvisited record has slid into place j and must be
            // looked at first.
            if (move < 0)
                ++j;
        }
    }
};

// Only forgets the pointers; the controls belong to their parents and are deleted elsewhere.
void YPluginParameters::ClearMaps()
{
    for (YArray<ControlPair>& bucket : controlMap)
        bucket.Clear();
    controlCount = 0;
    for (YArray<CaptionButtonPair>& bucket : captionButtonMap)
        bucket.Clear();
    captionButtonCount = 0;
    switchList.Clear();
}

// The low bits of the index choose the bucket, which works only while the bucket count is a power
// of two: with 8 buckets, say, 3, 11 and 19 share bucket 3. Each bucket is kept sorted by index,
// because FindCaptionButton searches it by halves. Adding an index again replaces its button and
// leaves the count alone.
void YPluginParameters::AddToCaptionButtonMap(int32_t index, YCaptionButton* button)
{
    YArray<CaptionButtonPair>& bucket = captionButtonMap[index & (CaptionButtonBucketCount - 1)];
    int32_t at = 0;
    while (at < bucket.GetCount() && bucket[at].index < index)
        ++at;
    if (at < bucket.GetCount() && bucket[at].index == index) {
        bucket[at].button = button;
        return;
    }
    bucket.Insert(at, CaptionButtonPair{index, button});
    ++captionButtonCount;
}

YCaptionButton* YPluginParameters::FindCaptionButton(int32_t index) const
{
    if (index < 0)
        return nullptr;
    const YArray<CaptionButtonPair>& bucket = captionButtonMap[index & (CaptionButtonBucketCount - 1)];
    int32_t low = 0;
    int32_t high = bucket.GetCount() - 1;
    while (low <= high) {
        const int32_t middle = (low + high) / 2;
        if (bucket[middle].index == index)
            return bucket[middle].button;
        if (bucket[middle].index < index)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return nullptr;
}

// The same scheme as for the caption buttons, with the same need for a power of two and sorted
// buckets. Groups are entered here too, under the index of their group record.
void YPluginParameters::AddToControlMap(int32_t index, YControl* control)
{
    YArray<ControlPair>& bucket = controlMap[index & (ControlBucketCount - 1)];
    int32_t at = 0;
    while (at < bucket.GetCount() && bucket[at].index < index)
        ++at;
    if (at < bucket.GetCount() && bucket[at].index == index) {
        bucket[at].control = control;
        return;
    }
    bucket.Insert(at, ControlPair{index, control});
    ++controlCount;
}

// The result is null for an index below 0 and for a record without a mapped control in this panel:
// one not shown here, an action, or a switch that sits in a caption bar.
YControl* YPluginParameters::FindControl(int32_t index) const
{
    if (index < 0)
        return nullptr;
    const YArray<ControlPair>& bucket = controlMap[index & (ControlBucketCount - 1)];
    int32_t low = 0;
    int32_t high = bucket.GetCount() - 1;
    while (low <= high) {
        const int32_t middle = (low + high) / 2;
        if (bucket[middle].index == index)
            return bucket[middle].control;
        if (bucket[middle].index < index)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return nullptr;
}

// Expects the records in index order and an empty container. It leaves editorArea, groupsParent,
// the maps and the switch list set for the handlers.
void YPluginParameters::BuildControls(const YArray<YPluginParameterRecord*>& records, int32_t mode, bool asAdvanced)
{
    auto guard = LockExclusive();
    YControl* target = GetTarget();
    const uint16_t descriptor =
        host != nullptr && host->GetInfo() != nullptr ? YLoadRelaxed(host->GetInfo()->flags) : 0;
    const int32_t m = ModeIndex(mode);

    // Step 1, containers.
    if ((descriptor & GroupedWithUserArea) == 0) {
        // Without a user area one container serves both purposes: the groups go into it and the
        // host receives it as its first area, with no second one.
        editorArea[0] = target;
        editorArea[1] = nullptr;
        groupsParent = target;
    } else {
        YContainer* standard = nullptr;
        YContainer* user = nullptr;
        YContainer* right = nullptr;
        // With the split, the left side stacks the groups above the user area and the right
        // container stands beside both. Without it, all three are direct children of the target.
        if ((descriptor & SplitLeftRight) != 0) {
            auto* row = new YLayoutHorizontal(target);
            auto* left = new YContainer(target, YString("left"));
            right = new YContainer(target, YString("right"));
            if ((descriptor & FixedRightColumn) != 0) {
                right->layoutRatioX = 0;
            } else {
                left->copyMinimalSizeIntoRatios = 1;
                right->copyMinimalSizeIntoRatios = 1;
            }
            row->AddControl(left);
            row->AddControl(right);
            left->helpGroup = 1;
            standard = new YContainer(left, YString("standard"));
            user = new YContainer(left, YString("user"));
            auto* column = new YLayoutVertical(left);
            column->AddControl(standard);
            column->AddControl(user);
        } else {
            standard = new YContainer(target, YString("standard"));
            user = new YContainer(target, YString("user"));
            right = new YContainer(target, YString("right"));
            // The right container is either docked at the right edge, with the other two stacked
            // in a column, or it is the client control while those two are docked at the left.
            if ((descriptor & FixedRightColumn) != 0) {
                (new YLayoutRight(target))->AddControl(right);
                auto* column = new YLayoutVertical(target);
                column->AddControl(standard);
                column->AddControl(user);
            } else {
                auto* side = new YLayoutLeft(target);
                side->AddControl(standard);
                side->AddControl(user);
                target->SetClientControl(right);
            }
        }
        standard->layoutRatioY = 0;
        // Plain columns: their groups' help is listed in their place.
        standard->helpGroup = user->helpGroup = right->helpGroup = 1;
        // The groups go into the standard container, while the host gets the user container as its
        // first area and the right one as its second.
        groupsParent = standard;
        editorArea[0] = user;
        editorArea[1] = right;
    }

    // Step 2, order.
    YArray<YPluginParameterRecord*> list;
    // A copy is reordered, because the place in the original array is the index that indexOf looks
    // up. Sorting the original would tag the controls with wrong indices.
    for (int32_t i = 0; i < records.GetCount(); ++i)
        list.Add(records[i]);
    Records::Reorder(list, mode);

    // The index of a record is its place in the description array.
    const auto indexOf = [&](const YPluginParameterRecord* record) {
        for (int32_t i = 0; i < records.GetCount(); ++i)
            if (records[i] == record)
                return i;
        return -1;
    };

    // Step 3, the first group.
    YControl* current = groupsParent;
    YLayoutSide* currentRow = nullptr;
    // Looks only as far as the first group shown in this panel. If that group wants to stand
    // beside what comes before it, the parameters ahead of it need a container of their own to
    // share the row with; otherwise they go straight into the parent.
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        const YPluginParameterRecord& record = *list[i];
        if (!IsShownIn(record, asAdvanced) || record.kind != Record::KindGroup)
            continue;
        if (IsBeside(record, m)) {
            auto* mainContainer = new YContainer(groupsParent, YString("MainContainer"));
            currentRow = new YLayoutTop(groupsParent);
            currentRow->AddControl(mainContainer);
            current = mainContainer;
        }
        break;
    }

    // Step 4, the first grid.
    const int32_t firstColumns = list.GetCount() > 0 ? std::max(list[0]->columns[m], 1) : 1;
    YLayoutGrid* grid = new YLayoutGrid(current, 2 * firstColumns, 0);
    int32_t gridColumns = firstColumns;
    ClearMaps();
    // The last framed group made: its caption bar takes the switches shown there.
    YControl* captionHolder = nullptr;

    // Step 5, one pass.
    bool advancedNeeded = false;
    for (int32_t j = 0; j < list.GetCount(); ++j) {
        YPluginParameterRecord& record = *list[j];
        // Noted before the visibility test, so that records the main panel leaves out still call
        // for the advanced window.
        if ((record.flags[2] & Record::Flag2InAdvancedWindow) != 0)
            advancedNeeded = true;
        if (!IsShownIn(record, asAdvanced))
            continue;
        const int32_t index = indexOf(&record);
        // A column count on an ordinary record starts a new grid in the same group. The first
        // record is left out because its count already shaped the first grid, and groups make
        // their own grid below.
        if (j > 0 && record.kind != Record::KindGroup && record.columns[m] > 0) {
            grid = new YLayoutGrid(current, 2 * record.columns[m], 0);
            gridColumns = record.columns[m];
        }

        YControl* made = nullptr;
        YValue* value = nullptr;
        bool needsLabel = false;
        switch (record.kind) {
        case Record::KindSwitch:
            // A switch goes into a caption bar only once a framed group has been made; before that
            // it becomes an ordinary control in the grid.
            if (record.switchValue.inCaptionBar != 0 && captionHolder != nullptr) {
                auto* button = new YCaptionButton(record.identifier, TextContent(record.name, TextLeft), true,
                                                  YValueBinding<uint8_t>(&record.switchValue.value));
                captionHolder->AddLinkedParameter(button);
                button->helpText = record.help;
                StoreIndexTag(button, index);
                button->onClick.Connect<&YPluginParameters::OnSwitchButtonClick>(this);
                AddToCaptionButtonMap(index, button);
                // A caption button takes no grid cell and no label and is not a YControl, so the
                // common steps after the switch do not apply to it.
                continue;
            }
            made = CreateParameterControl(record, current, value, needsLabel, mode);
            break;
        case Record::KindFloat:
        case Record::KindInteger:
        case Record::KindEnum:
        case Record::KindText:
            made = CreateParameterControl(record, current, value, needsLabel, mode);
            break;
        case Record::KindAction: {
            auto* button =
                new YButton(current, YString("Button") + YString::FromInt(j), TextContent(record.name, TextLeft));
            button->onClick.Connect<&YPluginParameters::OnActionButtonClick>(this);
            if (!record.help.IsEmpty())
                button->SetHelpText(record.help);
            made = button;
            break;
        }
        case Record::KindGroup: {
            // All parameters of the previous group have been added by now, so its minimal size can
            // be computed before the next group is placed.
            YControl* before = current;
            if (before != groupsParent)
                before->ComputeMinimalSize();
            const bool beside = IsBeside(record, m);
            // A group starts a new row unless it is to stand beside the previous one and there is
            // a row to join.
            if (!beside || currentRow == nullptr) {
                if (before != groupsParent)
                    before->collapsible = 0;
                currentRow = new YLayoutTop(groupsParent);
            }
            const bool framed = (record.flags[1] & Record::Flag1FramedGroup) != 0;
            auto* group = new YPanel(groupsParent, YString("Group") + YString::FromInt(j), framed);
            if (beside && before != groupsParent) {
                before->collapsible = 0;
                group->collapseRing = before;
            }
            group->minimalClientWidth = GroupMinimalClientWidth;
            // A group is as tall as its rows: the style's default panel size would leave a
            // gap below them and push the next groups past the editor's height.
            group->shrinkToMinimal = 1;
            group->SetCaption(record.name, 1);
            group->collapsible = (record.flags[1] & Record::Flag1CollapsibleGroup) != 0 ? 1 : 0;
            currentRow->AddControl(group);
            // An unframed group does not take over this role: caption switches that follow it
            // still go to the last framed group.
            if (framed)
                captionHolder = group;
            if (!framed && beside && before != groupsParent)
                new YLayoutOccupyBorder(group, 8, 0, 0, 0);
            if (record.groupValue.stdIcon != 0) {
                auto* icon = new YStatic(
                    group, YString("icon"),
                    YContentRef::WithStdIcon(YString(), record.groupValue.stdIcon, YContentImagePosition::Left), false);
                (new YLayoutRight(group))->AddControl(icon);
            }
            // A group without a column count takes that of the latest grid. After a grid for 3
            // parameter columns, a group with 0 also gets 3, that is 6 cells.
            const int32_t columns = record.columns[m] > 0 ? record.columns[m] : gridColumns;
            grid = new YLayoutGrid(group, 2 * columns, 0);
            gridColumns = columns;
            // The attached object may be absent or of another kind; the cast then gives null and
            // the group gets no preset controls.
            if (auto* presets = dynamic_cast<YPresetManagerT<YPresetManagerPluginGroupBase>*>(record.attached)) {
                presets->AddRandomButton(group);
                presets->AddPresetBar(group, false, false);
            }
            // The button and the group share one byte, owned by the record's side. The button is
            // bound to it and carries the index and the group for OnEnableButtonClick, and the
            // switch list lets ApplyGroupSwitches read the byte again when it changes elsewhere.
            if (record.groupValue.switchPlace != nullptr) {
                auto* enable = new YCaptionButton(
                    YString("enable"), YContentRef::WithStdIcon(YString(), IconEnable, YContentImagePosition::Left),
                    true, YValueBinding<uint8_t>(record.groupValue.switchPlace));
                group->AddLinkedParameter(enable);
                StoreIndexTag(enable, index);
                enable->tags.Insert(TagGroup, 1, static_cast<void*>(group));
                enable->onClick.Connect<&YPluginParameters::OnEnableButtonClick>(this);
                group->passesEnabledToChildren = YLoadRelaxed(*record.groupValue.switchPlace) != 0 ? 1 : 0;
                switchList.Add(SwitchPair{group, record.groupValue.switchPlace});
            }
            if (!record.help.IsEmpty()) {
                group->SetHelpText(record.help);
            } else {
                // Its controls' help is listed in its place.
                group->usesParentHelp = 1;
                group->helpGroup = 1;
                group->SetCaptionOptions(7);
            }
            StoreIndexTag(group, index);
            // Two states are kept apart: the record's flag enables the group itself, while the
            // switch byte only decides whether its children count as enabled.
            group->SetEnabled(IsEnabledRecord(record));
            AddToControlMap(index, group);
            // Slot 0 belongs to the main panel and slot 1 to the advanced one; OnControlChange
            // uses them to reach the control in the other panel.
            record.pointers[asAdvanced ? 1 : 0] = group;
            current = group;
            continue;
        }
        default:
            break;
        }
        if (made == nullptr)
            continue;
        // An action has no value to show, so it is left out of the map and refreshes by index pass
        // it by.
        if (record.kind != Record::KindAction)
            AddToControlMap(index, made);

        if (needsLabel) {
            auto* label = new YStatic(current, record.identifier + YString("Label"),
                                      TextContent(record.name, m == ModeSliders ? TextLeft : TextCentred), false);
            label->layoutBorderX = 2;
            if ((record.flags[0] & Record::Flag0BoldLabel) != 0)
                label->SetStdFont(FontBold);
            made->linkedControl = label;
            if (m == ModeKnobs) {
                label->layoutPlacement = 0;
                label->layoutRatioX = 0;
            }
            grid->AddControl(label);
            grid->AddControl(made);
        } else {
            grid->AddControl(made);
            // A control without a label covers both cells of its parameter, and the extra cell is
            // counted by hand. Without that count the controls after it would shift by one cell.
            YLayoutGrid::SetSpans(made, 2, 1);
            grid->AddCells(1);
        }
        if (value != nullptr && record.textFunction != nullptr) {
            YValue* inner = value;
            if (auto* scaled = dynamic_cast<YValueScaleSqr*>(value))
                inner = scaled->GetInner();
            // The record is handed over by address, as are the value bindings, so it must stay
            // where it is as long as the control exists. The display function is set after the
            // control was made, so the control is refreshed to show the new text.
            inner->SetDisplayTextFunction(&ForwardValueText, &record);
            if (auto* shown = dynamic_cast<YControlValue*>(made))
                shown->Actualise();
        }
        // The tag comes before the signal and the enabled state, since OnControlChange ignores a
        // control that has no index.
        StoreIndexTag(made, index);
        made->onChange.Connect<&YPluginParameters::OnControlChange>(this);
        made->SetEnabled(IsEnabledRecord(record));
        record.pointers[asAdvanced ? 1 : 0] = made;
    }

    // Step 6, the advanced window.
    if (advancedNeeded && !asAdvanced && host != nullptr) {
        auto* panel = new YPluginParameters(nullptr, host->GetName() + YString("Advanced"), true, true);
        if (ownsAdvancedPanel != 0)
            delete advancedPanel;
        advancedPanel = panel;
        panel->SetControlType(TypeWindow);
        panel->InitializeWindow(topWindow, YTranslate(YString("Advanced settings")), 0, {0, 0}, {0, 0}, 0);
        // This runs BuildControls again for the second panel over the same records and fills their
        // slot 1. It goes no deeper, because a panel built as advanced does not make another one,
        // and it installs no hooks.
        panel->SetPlugin(host, true);
        auto* button = new YButton(groupsParent, YString("AdvancedButton"),
                                   TextContent(YTranslate(YString("Advanced settings")), TextLeft));
        button->SetStdFont(FontLarge3);
        button->onClick.Connect<&YPluginParameters::OnAdvancedButtonClick>(this);
        (new YLayoutTop(groupsParent))->AddControl(button);
    }
}

// Makes a value bound directly to the record's field and a control working on that value, so a
// change in the control lands in the record without further copying. The value comes back through
// the parameter so that the caller can attach a display function; it stays null for switches and
// texts. An action, a group or an unknown kind gives null, and the caller then adds nothing.
YControl* YPluginParameters::CreateParameterControl(YPluginParameterRecord& record, YControl* container, YValue*& value,
                                                    bool& needsLabel, int32_t mode)
{
    needsLabel = true;
    value = nullptr;
    const int32_t m = ModeIndex(mode);
    const YString& id = record.identifier;
    switch (record.kind) {
    case Record::KindFloat: {
        Record::FloatValue& f = record.floatValue;
        auto* number = new NumberValue(YValueBinding<double>(&f.value), f.minimum, f.maximum);
        SetNumberSteps(*number, f.minimum, f.maximum);
        number->SetDefault(f.defaultValue);
        if (!record.format.IsEmpty())
            number->SetDisplayFormat(record.format);
        value = number;
        // With a curve, the control works on the outer scaled value while the record keeps the
        // number itself, so the minimum, maximum and default stay in the record's own units.
        if (f.curve == Record::CurveSquare)
            value = new YValueScaleSqr(number, true);
        else if (f.curve == Record::CurveFourth)
            value = new YValueScalePower<4>(number, true);
        return MakeNumberControl(record, container, value, needsLabel, m);
    }
    case Record::KindInteger: {
        Record::IntegerValue& n = record.integerValue;
        auto* number = new IntegerValue(YValueBinding<int>(&n.value), n.minimum, n.maximum);
        number->SetDefault(n.defaultValue);
        if (!record.format.IsEmpty())
            number->SetDisplayFormat(record.format);
        value = number;
        // Shown as a switcher, an integer looks the same in all three modes and keeps its separate
        // label, even among knobs.
        if (n.asSwitcher == 0)
            return MakeNumberControl(record, container, value, needsLabel, m);
        YControl* control = new YSwitcher(container, id, value, true);
        if (!record.help.IsEmpty())
            control->SetHelpText(MakeRangeHelp(record));
        return control;
    }
    case Record::KindEnum: {
        Record::EnumValue& e = record.enumValue;
        auto* list = new ListValue(YValueBinding<int>(&e.index), e.names, e.count);
        list->SetDefaultIndex(e.defaultIndex);
        value = list;
        YControl* control = nullptr;
        if (e.asSelector != 0) {
            auto* selector = new YSelector(container, id, value, true);
            selector->selectorFlags |= YSelector::FlagGradient;
            selector->minimalClientHeight = 24;
            control = selector;
        } else {
            control = new YSwitcher(container, id, value, true);
        }
        if (!record.help.IsEmpty())
            control->SetHelpText(record.help);
        return control;
    }
    case Record::KindSwitch: {
        // Both forms of the switch show the name themselves, so a label would repeat it.
        needsLabel = false;
        YControl* control = nullptr;
        if (record.switchValue.asToggleButton != 0) {
            auto* button = new YButton(container, id, TextContent(record.name, TextLeft));
            button->SetFlag(YButton::FlagSwitchable, true);
            button->SetStateBinding(&record.switchValue.value);
            control = button;
        } else {
            auto* box = new YCheckBox(container, id, TextContent(record.name, TextLeft));
            box->SetStateBinding(reinterpret_cast<int8_t*>(&record.switchValue.value));
            control = box;
        }
        if (!record.help.IsEmpty())
            control->SetHelpText(record.help);
        return control;
    }
    case Record::KindText: {
        // A text has no bound value: OnControlChange copies the edited text back into the record.
        auto* edit = new YEdit(container, id, record.text, false);
        if (!record.help.IsEmpty())
            edit->SetHelpText(record.help);
        return edit;
    }
    default:
        return nullptr;
    }
}

// Meant for float and integer records only, as any kind but float is read as an integer. For an
// integer from 0 to 10 with default 5 and neither function nor format, "Range: 0 to 10, default 5"
// follows the help. A record without help gets no range either.
YString YPluginParameters::MakeRangeHelp(const YPluginParameterRecord& record)
{
    if (record.help.IsEmpty())
        return YString();
    YFormatter formatter(YString("<p><range>Range: {0} to {1}, default {2}</range>"));
    if (record.kind == Record::KindFloat) {
        const Record::FloatValue& f = record.floatValue;
        formatter.Arg(LimitText(record, f.minimum))
            .Arg(LimitText(record, f.maximum))
            .Arg(LimitText(record, f.defaultValue));
    } else {
        const Record::IntegerValue& n = record.integerValue;
        formatter.Arg(LimitText(record, n.minimum))
            .Arg(LimitText(record, n.maximum))
            .Arg(LimitText(record, n.defaultValue));
    }
    return record.help + formatter.ToString();
}

// An empty text asks for the display of the current value, and LimitText calls the record's
// function in the same way. The record is the context set in BuildControls. Without it, an empty
// text gives the value's own format and any other text gives an empty string. The result is placed
// in the caller's string, which is also what is returned.
YString& YPluginParameters::ForwardValueText(YString& out, YValue& value, const YString& text)
{
    auto* record = static_cast<YPluginParameterRecord*>(value.GetDisplayTextContext());
    if (record == nullptr || record->textFunction == nullptr) {
        out = text.IsEmpty() ? value.FormatDisplay() : YString();
        return out;
    }
    return record->textFunction(out, *record, text);
}

// --- Handlers ---

void YPluginParameters::PostChange(YObject* changed, int32_t index)
{
    // The event is posted to the global queue and not delivered in place, so the windows are asked
    // to process events afterwards. Listeners receive the changed object as a plain number.
    onParameterChange.Post(&YGlobalEventProcessor(),
                           YOnPluginParameterChangeParams{nullptr, this, reinterpret_cast<intptr_t>(changed), index});
    if (YWindows* windows = YWindows::Get())
        windows->RequestEventProcessing();
}

void YPluginParameters::OnControlChange(YOnNotifyParams* params)
{
    YControl* control = SenderControl(params->sender);
    const int32_t index = TaggedIndex(control);
    if (index < 0)
        return;
    YPluginParameterRecord* record = GetRecord(index);
    if (host != nullptr) {
        // The new text must be in the record before the host is told below, since the host has
        // only the index to go by. Other controls have already written through their binding.
        if (auto* edit = dynamic_cast<YEdit*>(control); edit != nullptr && record != nullptr)
            record->text = edit->GetText();
        host->ParameterChanged(index);
    }
    PostChange(control, index);
    if (host != nullptr && record != nullptr) {
        const uint8_t both = Record::Flag2InMainPanel | Record::Flag2InAdvancedWindow;
        // A record marked for both places has a control in each panel, and the one not touched
        // still shows the old value. A null slot means that the other panel has made no control
        // for it.
        if ((record->flags[2] & both) == both)
            if (auto* other = static_cast<YControl*>(record->pointers[advanced != 0 ? 0 : 1]))
                other->Actualise();
    }
    OnParameterChanged(index);
}

void YPluginParameters::OnEnableButtonClick(YOnItemParams<YCaptionButton*>* params)
{
    YCaptionButton* button = params != nullptr ? params->item : nullptr;
    {
        // The lock covers just this check and is released before the host and the listeners are
        // called.
        auto guard = LockShared();
        if (host == nullptr || button == nullptr)
            return;
    }
    const int32_t index = TaggedIndex(button);
    const YTaggedSlot* slot = button->tags.Find(TagGroup);
    auto* group = slot != nullptr ? static_cast<YControl*>(slot->pointer) : nullptr;
    YPluginParameterRecord* record = GetRecord(index);
    if (group == nullptr || record == nullptr || record->groupValue.switchPlace == nullptr)
        return;
    // The switch byte is the source of truth; the group only holds a copy, which has to follow
    // each click before the group is painted and laid out again.
    group->passesEnabledToChildren = YLoadRelaxed(*record->groupValue.switchPlace) != 0 ? 1 : 0;
    group->InvalidateControl();
    group->UpdateLayout();
    host->ParameterChanged(index);
    OnParameterChanged(index);
    PostChange(button, index);
}

void YPluginParameters::OnSwitchButtonClick(YOnItemParams<YCaptionButton*>* params)
{
    YCaptionButton* button = params != nullptr ? params->item : nullptr;
    const int32_t index = TaggedIndex(button);
    if (index < 0)
        return;
    if (host != nullptr)
        host->ParameterChanged(index);
    OnParameterChanged(index);
    PostChange(button, index);
}

void YPluginParameters::OnActionButtonClick(YOnClickParams* params)
{
    // The lock stays held while the action runs, so SetPlugin and Clear, which need it
    // exclusively, cannot exchange the host in the meantime. The action receives its own context
    // and the index; the host gets no parameter change from here.
    auto guard = LockShared();
    if (host == nullptr)
        return;
    const int32_t index = TaggedIndex(SenderControl(params->sender));
    YPluginParameterRecord* record = GetRecord(index);
    if (record != nullptr && record->kind == Record::KindAction && record->actionValue.press != nullptr)
        record->actionValue.press(record->actionValue.context, index);
}

void YPluginParameters::OnAdvancedButtonClick(YOnClickParams* /*params*/)
{
    if (advancedPanel != nullptr)
        advancedPanel->ShowWindow();
}

template <class Body>
void YPluginParameters::ForBothPanels(Body body)
{
    // The timer and the hooks serve the main panel, so it passes each refresh on to the advanced
    // panel if there is one.
    body(*this);
    if (advancedPanel != nullptr)
        body(*advancedPanel);
}

// A negative index stands for no single parameter: the groups are laid out again in both panels.
// Any other index refreshes one control in each panel that has it.
void YPluginParameters::OnRefreshValues(int32_t index)
{
    ForBothPanels([index](YPluginParameters& panel) {
        if (index < 0) {
            auto guard = panel.LockExclusive();
            if (panel.groupsParent != nullptr)
                panel.groupsParent->UpdateLayout();
        } else {
            panel.UpdateControl(index);
        }
    });
}

// Copies each switch byte into its group and neither paints nor lays out; callers that need that
// do it themselves.
void YPluginParameters::ApplyGroupSwitches()
{
    for (int32_t i = 0; i < switchList.GetCount(); ++i)
        switchList[i].group->passesEnabledToChildren = YLoadRelaxed(*switchList[i].value) != 0 ? 1 : 0;
}

void YPluginParameters::SetEnabledFromRecords()
{
    // The record is looked up again for each entry, because the further records may have become
    // fewer since the build; an entry without a record keeps its state.
    for (const YArray<ControlPair>& bucket : controlMap)
        for (int32_t i = 0; i < bucket.GetCount(); ++i)
            if (YPluginParameterRecord* record = GetRecord(bucket[i].index))
                bucket[i].control->SetEnabled(IsEnabledRecord(*record));
    for (const YArray<CaptionButtonPair>& bucket : captionButtonMap)
        for (int32_t i = 0; i < bucket.GetCount(); ++i)
            if (YPluginParameterRecord* record = GetRecord(bucket[i].index))
                bucket[i].button->SetFlag(YCaptionButton::FlagEnabled, IsEnabledRecord(*record));
}

void YPluginParameters::OnRefreshEnabledStates()
{
    ForBothPanels([](YPluginParameters& panel) {
        auto guard = panel.LockExclusive();
        // Leaves only this call of the lambda, so the other panel is still refreshed.
        if (panel.host == nullptr)
            return;
        if (panel.GetTarget() != panel.fillContainer)
            panel.scroller->Actualise();
        panel.ApplyGroupSwitches();
        panel.SetEnabledFromRecords();
        panel.InvalidateControl();
    });
}

// A group has no value of its own, so its switch state is applied and the group repainted; other
// controls read their value again. An index found in neither map does nothing, which is normal for
// a record shown only in the other panel.
void YPluginParameters::UpdateControl(int32_t index)
{
    auto guard = LockExclusive();
    if (YControl* control = FindControl(index)) {
        if (YPluginParameterRecord* record = GetRecord(index); record != nullptr && record->kind == Record::KindGroup) {
            ApplyGroupSwitches();
            control->InvalidateControl();
        } else {
            control->Actualise();
        }
    } else if (FindCaptionButton(index) != nullptr) {
        // The caption bar shows the button's state when the panel repaints.
        InvalidateControl();
    }
}

void YPluginParameters::Arrange()
{
    YControl::Arrange();
    ApplyGroupSwitches();
}

// --- Host hooks and the editor's timer ---

void YPluginParameters::HostEnabledStatesChanged(YPluginHost* host, intptr_t /*value*/)
{
    // The hook gets no panel, so it looks for the tag that InstallHooks left on the host. It may
    // run during processing, so it only sets a mark and leaves the controls to OnEditorTimer. The
    // release here pairs with the acquire there, so the timer sees what was written before the
    // mark.
    const YTaggedSlot* slot = host != nullptr ? host->tags.Find(TagPanel) : nullptr;
    if (slot == nullptr || slot->pointer == nullptr)
        return;
    auto* panel = dynamic_cast<YPluginParameters*>(static_cast<YObject*>(slot->pointer));
    if (panel != nullptr)
        panel->enabledMark_.store(1, std::memory_order_release);
}

// Marks one index as a bit: 130, if within the marked range, is bit 2 of word 2. Several changes
// between two timer calls merge into one refresh. A negative index, or one beyond the range, marks
// all values, so no change is lost for want of a bit.
void YPluginParameters::HostValueChanged(YPluginHost* host, intptr_t index)
{
    const YTaggedSlot* slot = host != nullptr ? host->tags.Find(TagPanel) : nullptr;
    if (slot == nullptr || slot->pointer == nullptr)
        return;
    auto* panel = dynamic_cast<YPluginParameters*>(static_cast<YObject*>(slot->pointer));
    if (panel == nullptr)
        return;
    if (index >= 0 && index < MarkedIndexCount)
        panel->valueMarks_[index / 64].fetch_or(uint64_t(1) << (index % 64), std::memory_order_release);
    else
        panel->allValuesMark_.store(1, std::memory_order_release);
}

void YPluginParameters::OnEditorTimer()
{
    // Each exchange reads and clears a mark in one step. A notice that arrives during the refresh
    // sets the mark again and is handled on the next call.
    if (enabledMark_.exchange(0, std::memory_order_acquire) != 0)
        OnRefreshEnabledStates();
    if (allValuesMark_.exchange(0, std::memory_order_acquire) != 0) {
        for (const YArray<ControlPair>& bucket : controlMap)
            for (int32_t i = 0; i < bucket.GetCount(); ++i)
                OnRefreshValues(bucket[i].index);
        for (const YArray<CaptionButtonPair>& bucket : captionButtonMap)
            for (int32_t i = 0; i < bucket.GetCount(); ++i)
                OnRefreshValues(bucket[i].index);
        // Single marks are not cleared on this path; they stay set and are refreshed once more on
        // the next call.
        return;
    }
    for (int32_t word = 0; word < MarkedIndexCount / 64; ++word) {
        uint64_t bits = valueMarks_[word].exchange(0, std::memory_order_acquire);
        while (bits != 0) {
            // Takes the lowest set bit and then clears it: the bits 2 and 4 in word 1 give the
            // indices 66 and 68. The loop condition matters, because the count of trailing zeros
            // is undefined for 0.
            const int32_t bit = __builtin_ctzll(bits);
            bits &= bits - 1;
            OnRefreshValues(word * 64 + bit);
        }
    }
}

// --- The adapter's panel ---

YAudioEffectPluginToAudioPluginAdapter::PluginParametersExt::PluginParametersExt(
    YControl* parentControl, const YString& controlName, YAudioEffectPluginToAudioPluginAdapter* owningAdapter)
    : YPluginParameters(parentControl, controlName, false, false), adapter(owningAdapter),
      table(&owningAdapter->parameterTable), shownBypass_(YLoadRelaxed(owningAdapter->bypass))
{}

void YAudioEffectPluginToAudioPluginAdapter::PluginParametersExt::OnEditorTimer()
{
    YPluginParameters::OnEditorTimer();
    if (adapter == nullptr)
        return;
    // The bypass byte can change without any hook or click, so it is compared with the last shown
    // value on each call and painted only when it differs.
    const uint8_t now = YLoadRelaxed(adapter->bypass);
    if (now == shownBypass_)
        return;
    shownBypass_ = now;
    // The button reads the byte when it paints: a change nobody clicked needs the paint.
    auto* editor = dynamic_cast<YControl*>(adapter->GetEditor());
    if (editor == nullptr)
        return;
    YStyle* editorStyle = editor->GetStyle();
    auto* record = dynamic_cast<YCaptionButton*>(adapter->bypassButton);
    // The style is asked for the control that stands for the caption button in this editor. If
    // there is none, the whole editor is repainted.
    YControl* button =
        editorStyle != nullptr && record != nullptr ? editorStyle->GetCaptionInstance(editor, record) : nullptr;
    if (button != nullptr)
        button->InvalidateControl();
    else
        editor->InvalidateControl();
}

// Reached after a user's change, once the host has been told. An index without an entry in the
// adapter's table sends nothing.
void YAudioEffectPluginToAudioPluginAdapter::PluginParametersExt::OnParameterChanged(int32_t index)
{
    if (ParameterBase* parameter = table->Find(index))
        parameter->SendAllAutomation();
}

void YAudioEffectPluginToAudioPluginAdapter::PluginParametersExt::OnBypassClicked(YOnItemParams<YCaptionButton*>*)
{
    if (adapter != nullptr)
        adapter->OnBypassClicked();
}

void YAudioEffectPluginToAudioPluginAdapter::PluginParametersExt::OnResetClicked(YOnItemParams<YCaptionButton*>*)
{
    if (adapter != nullptr)
        adapter->OnResetClicked();
}

// --- The adapter's editor contents ---

namespace {

// The bar of the adapter's part of the editor: the product name as the caption, the preset
// bar, "Bypass" bound to the bypass byte and the "!" reset button.
void CreateEditorBar(YAudioEffectPluginToAudioPluginAdapter& adapter, YControl& editor, YCaptionButton*& bypass,
                     YCaptionButton*& reset)
{
    editor.SetCaption(adapter.pluginName, 2);
    // A preset manager of another type, or none, gives an editor without a preset bar; the rest of
    // the bar is built all the same.
    if (auto* manager =
            dynamic_cast<YPresetManagerT<YAudioEffectPluginToAudioPluginAdapter>*>(adapter.GetPresetManager())) {
        manager->NamePrefix = adapter.pluginName;
        manager->RefreshControl = &editor;
        YCaptionButton* presets = manager->AddPresetBar(&editor, true, false);
        YModule* module = YTheModule.load();
        if (presets != nullptr && module != nullptr)
            presets->helpText = module->LoadDocumentation(YString("FPresets"));
    }
    bypass = new YCaptionButton(YString("Bypass"), TextContent(YTranslate(YString("Bypass")), TextLeft), true,
                                YValueBinding<uint8_t>(&adapter.bypass));
    editor.AddLinkedParameter(bypass);
    // The adapter keeps the pointer because the panel's timer looks it up to repaint the button;
    // Destroy resets it.
    adapter.bypassButton = bypass;
    reset = new YCaptionButton(YString("Panic"), TextContent(YString("!"), TextLeft), false);
    editor.AddLinkedParameter(reset);
    adapter.panicButton = reset;
}

class ShellEditorContents : public YAdapterEditorContents
{
public:
    void Create(YAudioEffectPluginToAudioPluginAdapter& adapter) override
    {
        // What was built before a failure stays in the window.
        YBoundary("YAudioEffectPluginToAudioPluginAdapter::CreateEditor", [&] {
            auto* editor = dynamic_cast<YControl*>(adapter.GetEditor());
            if (editor == nullptr)
                return;
            YCaptionButton* bypass = nullptr;
            YCaptionButton* reset = nullptr;
            CreateEditorBar(adapter, *editor, bypass, reset);
            auto* user = new YContainer(editor, YString("UserControls"));
            adapter.userControls = user;
            user->helpGroup = 1;
            (new YLayoutTop(editor))->AddControl(user);
            auto* container = new YContainer(editor, YString("PluginParametersContainer"));
            container->helpGroup = 1;
            editor->SetClientControl(container);
            auto* panel = new YAudioEffectPluginToAudioPluginAdapter::PluginParametersExt(
                container, YString("MainPluginParameters"), &adapter);
            container->SetClientControl(panel);
            // Stored before SetPlugin runs, so that Destroy finds the panel and can take it down
            // even if building its controls fails half way.
            adapter.parameterPanel = panel;
            bypass->onClick.Connect<&YAudioEffectPluginToAudioPluginAdapter::PluginParametersExt::OnBypassClicked>(panel);
            reset->onClick.Connect<&YAudioEffectPluginToAudioPluginAdapter::PluginParametersExt::OnResetClicked>(panel);
            panel->SetPlugin(adapter.GetHost(), false);
            panel->effect = adapter.GetEffect();
            // Comes last, when the controls and their records are linked and the panel knows its
            // effect.
            for (int32_t i = 0; i < adapter.GetAutomationAdapterCount(); ++i)
                adapter.GetAutomationAdapter(i)->ConnectEditor();
        });
    }

    void Destroy(YAudioEffectPluginToAudioPluginAdapter& adapter) override
    {
        auto* panel = dynamic_cast<YPluginParameters*>(adapter.parameterPanel);
        // Detaches while the panel is still whole: the host hears that the editor closes and loses
        // its hooks before anything is deleted.
        if (panel != nullptr)
            panel->SetPlugin(nullptr, false);
        // The contents go with their pointers, so that a rebuild replaces them instead of
        // building beside them.
        auto* editor = dynamic_cast<YControl*>(adapter.GetEditor());
        // Create puts the panel into a container of its own, and deleting that takes the panel
        // with it. If the parent is the editor itself, only the panel may go; with no panel at all
        // the delete does nothing.
        YControl* container = panel != nullptr ? panel->parent : nullptr;
        if (container != nullptr && container != editor)
            delete container;
        else
            delete panel;
        delete dynamic_cast<YControl*>(adapter.userControls);
        // The adapter must not keep addresses of deleted controls, as Create and a second Destroy
        // look at these fields again.
        adapter.parameterPanel = nullptr;
        adapter.bypassButton = nullptr;
        adapter.panicButton = nullptr;
        adapter.userControls = nullptr;
    }
};

} // namespace

// One object serves all adapters. It has no data of its own, since everything a built editor needs
// is kept in the adapter passed in, and it is made on the first call.
YAdapterEditorContents& YTheShellEditorContents()
{
    static ShellEditorContents contents;
    return contents;
}
