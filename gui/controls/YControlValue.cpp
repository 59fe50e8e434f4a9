/*
 * Shows one value, or a range made of two values, as text and turns keys, wheel steps, drags,
 * typed text and list picks into changes of it. A change alters the bound value under the
 * exclusive lock; the text is then refreshed and NotifyChange runs, both after that method's own
 * guard has ended. Actualise is the place where the text is rebuilt and where a range's limits are
 * put in order. Ownership of the two values lives in flag bits, so pointer and flag have to change
 * together. The prompt and the list menu are modeless and report back later, so their handlers
 * check the binding again before they write.
 */
#include "gui/controls/YControlValue.h"

#include "core/YValue.h"
#include "core/YXmlItem.h"
#include "graphics/YDrawer.h"
#include "gui/controls/YEditTextDialog.h"
#include "gui/controls/YValueList.h"
#include "gui/core/events/YSystemEvent.h"
#include "gui/core/xml/YXmlLoader.h"
#include "gui/lists/YMenu.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint8_t kEmptyTextFlags = 24;
constexpr uint8_t kPromptTextFlags = 24;
constexpr uint8_t kValueTextFlags = 25;

// floor (x + 0.5), with what is not a number taken as 0.
int64_t RoundHalfUp(double x)
{
    // Infinities become 0 here as well as NaN. The cast below would be undefined for either of
    // them.
    if (!std::isfinite(x))
        return 0;
    // The clamp keeps the cast inside the 64-bit range. Adding 0.5 before the floor sends halves
    // upwards: 2.5 gives 3, and -2.5 gives -2.
    return static_cast<int64_t>(std::floor(std::clamp(x, -1e15, 1e15) + 0.5));
}

const YString& MaxValueKey()
{
    static const YString key = YString::BorrowStatic("MaxValue");
    return key;
}

} // namespace

// With 5 entries a position of 0.6 gives 0.6 * 4 = 2.4 and so entry 2, while 0.625 gives 2.5 and
// so entry 3. The clamp keeps the result a valid index even for a position outside 0..1.
int32_t GetValueIndex(const YValue* value)
{
    const int count = value->GetCount();
    if (count <= 1)
        return 0;
    return static_cast<int32_t>(std::clamp<int64_t>(RoundHalfUp(value->Get01() * (count - 1)), 0, count - 1));
}

YControlValue::YControlValue(YControl* parentControl, const YString& controlName, YValue* value, bool ownsValue,
                             YValue* maximum, bool ownsMaximum)
    : YControlContent(parentControl, controlName, YContentRef::MakeNew()), value_(value), maximum_(maximum)
{
    // A null pointer never gets an ownership flag, so a set flag means there is an object to
    // delete.
    SetFlag(FlagOwnsValue, value != nullptr && ownsValue);
    SetFlag(FlagOwnsMaximum, maximum != nullptr && ownsMaximum);
    SetFlag(FlagListAllowed | FlagTypingAllowed, true);
    // Called from a constructor, the virtual Actualise runs this class's version and not a
    // subclass's override.
    if (value_ != nullptr)
        Actualise();
}

YControlValue::~YControlValue()
{
    // The popups go first: closing them while they go must find no value to change.
    if (ownsPromptDialog)
        delete promptDialog;
    if (ownsListMenu)
        delete listMenu;
    ReleaseOwnedValues();
}

// Deletes and clears only what is owned; a borrowed value stays bound. The flags are cleared at
// the end, so a second call does nothing.
void YControlValue::ReleaseOwnedValues()
{
    if (HasFlag(FlagOwnsValue)) {
        delete value_;
        value_ = nullptr;
    }
    if (HasFlag(FlagOwnsMaximum)) {
        delete maximum_;
        maximum_ = nullptr;
    }
    SetFlag(FlagOwnsValue | FlagOwnsMaximum, false);
}

void YControlValue::SetValue(YValue* value, bool owns)
{
    {
        auto guard = LockExclusive();
        // Binding the same pointer again must not delete it. SetValue(GetValue(), false), for
        // example, only gives up the ownership and keeps the value shown.
        if (value != value_ && HasFlag(FlagOwnsValue))
            delete value_;
        value_ = value;
        SetFlag(FlagOwnsValue, value != nullptr && owns);
    }
    // Runs after the block so that the repaint request is made without this guard. NotifyChange is
    // not called: binding another value only refreshes the display.
    Actualise();
}

void YControlValue::SetMaximumValue(YValue* value, bool owns)
{
    {
        auto guard = LockExclusive();
        if (value != maximum_ && HasFlag(FlagOwnsMaximum))
            delete maximum_;
        maximum_ = value;
        SetFlag(FlagOwnsMaximum, value != nullptr && owns);
    }
    Actualise();
}

void YControlValue::LoadFromXml(YXmlItem* item)
{
    YControlContent::LoadFromXml(item);
    auto guard = LockExclusive();
    ReleaseOwnedValues();
    if (YXmlItem* child = item->FindSubItem(YString::BorrowStatic("value"))) {
        value_ = YControl::YXmlLoader::CreateValue(*child);
        // CreateValue's result is tested before it is marked as owned. A borrowed value that was
        // bound before is replaced here without being deleted.
        SetFlag(FlagOwnsValue, value_ != nullptr);
    }
    if (YXmlItem* child = item->FindSubItem(YString::BorrowStatic("maxvalue"))) {
        maximum_ = YControl::YXmlLoader::CreateValue(*child);
        SetFlag(FlagOwnsMaximum, maximum_ != nullptr);
    }
    // Actualise takes the exclusive lock again while this method still holds it, so the lock has
    // to be re-entrant for one thread. CycleValue relies on the same when it calls IsDiscrete.
    Actualise();
}

void YControlValue::Arrange()
{
    YControlContent::Arrange();
    Actualise();
}

void YControlValue::Actualise()
{
    {
        auto guard = LockExclusive();
        // The content lock is taken inside the control's lock. Code that needs both has to keep
        // this order, or two threads could wait for each other.
        YLockGuard lock(contentLock_, -1);
        // Without a first value the text is empty, even when a maximum is bound.
        if (value_ == nullptr) {
            content_ = YContentRef(YString(), kEmptyTextFlags);
        } else {
            if (maximum_ != nullptr) {
                const double a = value_->Get01();
                const double b = maximum_->Get01();
                // The limits trade places rather than show an upside-down range.
                if (b < a) {
                    // This writes to the values themselves, not just to the text: a value at 0.7
                    // with a maximum at 0.3 ends as 0.3 and 0.7. A drag that pushes one limit past
                    // the other is therefore sorted out here, before the caller's NotifyChange.
                    value_->Set01(b);
                    maximum_->Set01(a);
                }
                YString text = value_->GetDisplayText();
                text += YString::BorrowStatic(" .. ");
                text += maximum_->GetDisplayText();
                content_.MakePrivate()->SetText(text);
            } else {
                content_ = value_->GetContent();
            }
            // MakePrivate comes before the write, so that the flags go into this control's own
            // content and not into one shared with the value.
            content_.MakePrivate()->textFlags = kValueTextFlags;
        }
        OnContentAssigned(content_);
    }
    InvalidateControl();
}

void YControlValue::PaintContent(YDrawer* drawer)
{
    {
        auto guard = LockShared();
        if (barAlpha != 0 && value_ != nullptr) {
            const YRectangle& r = contentRect;
            // With left 10, right 110 and a position of 0.25 the bar ends at 35. The clamp below
            // keeps it inside the rectangle for positions beyond 0..1.
            const int64_t end = r.left + RoundHalfUp(value_->Get01() * (r.right - r.left));
            YColor colour = drawer->GetStateColor(1);
            // Adding 1 before the scaling lets a full bar keep its colour's opacity: 255 with
            // barAlpha 255 gives 256 * 255 / 256 = 255. With barAlpha 128 the result is 128, and
            // no input exceeds one byte.
            colour.alpha = static_cast<uint8_t>((colour.alpha + 1) * barAlpha / 256);
            drawer->FillRectangle(YRectangle{r.left, r.top, static_cast<int32_t>(std::clamp<int64_t>(end, r.left, r.right)),
                                             r.bottom},
                                  colour, YColorOp::Alphablend);
        }
    }
    // Painted after the bar, so that the text lies on top of it.
    YControlContent::PaintContent(drawer);
}

bool YControlValue::SaveState(YXmlItem* item)
{
    auto guard = LockShared();
    bool wrote = YControlContent::SaveState(item);
    if (value_ != nullptr)
        wrote = value_->Store(*item);
    if (maximum_ != nullptr) {
        // The maximum gets a sub-element of its own, because the value already writes its keys
        // into the item itself. An existing sub-element is reused, so saving twice into one item
        // does not add a second.
        YXmlItem* sub = item->FindSubItem(MaxValueKey());
        if (sub == nullptr)
            sub = item->AddSubItem(MaxValueKey());
        // Store stands on the left of the || so that it runs even when something was already
        // written.
        wrote = maximum_->Store(*sub) || wrote;
    }
    return wrote;
}

void YControlValue::LoadState(YXmlItem* item)
{
    {
        auto guard = LockExclusive();
        YControlContent::LoadState(item);
        if (value_ != nullptr)
            value_->Load(*item);
        if (maximum_ != nullptr) {
            // Without the sub-element the maximum loads from nothing, as a missing key would.
            YXmlItem empty(MaxValueKey());
            YXmlItem* sub = item->FindSubItem(MaxValueKey());
            maximum_->Load(sub != nullptr ? *sub : empty);
        }
    }
    Actualise();
    // A load is reported through onClose and not through NotifyChange, after the lock is released
    // and the text shows the loaded values.
    onClose.Call(YOnNotifyParams{nullptr, this});
}

// Returns how many positions were filled in: 0, 1 or 2. Unused outputs are 0.0.
int32_t YControlValue::GetNormalisedValues(double& first, double& second) const
{
    auto guard = LockShared();
    first = second = 0.0;
    if (value_ == nullptr)
        return 0;
    first = value_->Get01();
    if (maximum_ == nullptr)
        return 1;
    second = maximum_->Get01();
    return 2;
}

void YControlValue::StepValue(int32_t steps, bool onMaximum)
{
    bool changed;
    {
        auto guard = LockExclusive();
        if (value_ == nullptr || steps == 0)
            return;
        // Target falls back to the value when no maximum is bound, so onMaximum is harmless for a
        // single value. A step that reports no change causes neither a refresh nor a notification.
        changed = Target(onMaximum)->StepBy(steps);
    }
    if (changed) {
        Actualise();
        NotifyChange();
    }
}

void YControlValue::ResetToDefault()
{
    bool changed;
    {
        auto guard = LockExclusive();
        if (value_ == nullptr)
            return;
        changed = value_->SetToDefault();
        // SetToDefault is called before the ||, so the maximum is reset even when the value has
        // already changed.
        if (maximum_ != nullptr)
            changed = maximum_->SetToDefault() || changed;
    }
    if (changed) {
        Actualise();
        NotifyChange();
    }
}

void YControlValue::SetNormalizedValue(double position, bool onMaximum)
{
    bool changed;
    {
        auto guard = LockExclusive();
        if (value_ == nullptr)
            return;
        // A position that is not a number leaves the value as it is.
        if (std::isnan(position))
            return;
        changed = Target(onMaximum)->Set01(std::clamp(position, 0.0, 1.0));
    }
    if (changed) {
        Actualise();
        NotifyChange();
    }
}

bool YControlValue::IsDiscrete() const
{
    auto guard = LockShared();
    return value_ != nullptr && maximum_ == nullptr && value_->GetCount() > 0;
}

void YControlValue::CycleValue(int32_t delta)
{
    {
        auto guard = LockExclusive();
        if (!IsDiscrete())
            return;
        const int64_t count = value_->GetCount();
        const int64_t index = GetValueIndex(value_);
        // The added count * 100 and the second modulo keep the index from going negative. With 4
        // entries, index 0 and delta -1 this is 399 % 4 = 3, the last entry. The sum is 64-bit, so
        // a large delta cannot overflow it.
        const int64_t chosen = ((index + count * 100 + delta) % count + count) % count;
        value_->SetByIndex(static_cast<int>(chosen));
    }
    NotifyChange();
    UpdateLayout();
}

void YControlValue::ApplyValueText(YOnStringParams* params)
{
    {
        auto guard = LockExclusive();
        if (value_ == nullptr)
            return;
        value_->ParseDisplayText(params->text);
    }
    Actualise();
    NotifyChange();
}

void YControlValue::ApplyMaxValueText(YOnStringParams* params)
{
    {
        auto guard = LockExclusive();
        if (maximum_ == nullptr)
            return;
        maximum_->ParseDisplayText(params->text);
    }
    Actualise();
    NotifyChange();
}

void YControlValue::PromptValue(bool onMaximum)
{
    YString text;
    const YCharFilter::Interface* filter = nullptr;
    {
        auto guard = LockShared();
        YValue* chosen = onMaximum ? maximum_ : value_;
        if (chosen == nullptr)
            return;
        // Text and filter are fetched under the lock, which is released before the dialog is made.
        text = chosen->GetDisplayText();
        filter = chosen->GetCharFilter();
    }
    if (filter == nullptr)
        filter = &YCharFilter::AllFilter::Instance;
    // Opening a new prompt removes the previous one, so a control has at most one prompt at a
    // time.
    if (ownsPromptDialog)
        delete promptDialog;
    promptDialog = nullptr;
    const YContentRef prompt(
        YString::BorrowStatic(onMaximum ? "Enter new maximum value" : "Enter new value"), kPromptTextFlags);
    // The handler is fixed when the prompt opens. The value may be unbound before the user
    // confirms, which is why both handlers test for null again.
    const YHandlerNoAdditionals handler =
        onMaximum ? YEventDetail::MemberHandler<YOnStringParams, &YControlValue::ApplyMaxValueText>(this)
                  : YEventDetail::MemberHandler<YOnStringParams, &YControlValue::ApplyValueText>(this);
    promptDialog = RunEditTextDialogModeless(prompt, text, handler, true, this, YString(), filter, false);
    ownsPromptDialog = true;
    // The GUI going down may delete the dialog before this control.
    YPopupHolderLink<YEditTextDialog>::Attach(promptDialog, &promptDialog);
}

void YControlValue::ShowValueList()
{
    if (!IsDiscrete() || !HasFlag(FlagListAllowed))
        return;
    // Entries are program texts read without the lock: a value's names do not change while
    // it is bound.
    const std::vector<YString> keys = GetValueListGroupKeys(*value_);
    if (UsesGroupedValueList(keys)) {
        // The modal run returns the chosen index directly, with a negative number for no choice;
        // the menu below reports through onClose instead.
        const int32_t chosen = RunGroupedValueList(this, *value_, keys);
        if (chosen >= 0)
            ApplyListIndex(chosen);
        return;
    }
    if (ownsListMenu)
        delete listMenu;
    listMenu = CreateValueListMenu(*value_);
    ownsListMenu = true;
    YPopupHolderLink<YMenu>::Attach(listMenu, &listMenu);
    // Connected before the menu is shown, so that no close can be missed.
    listMenu->onClose.Connect<&YControlValue::ApplyListChoice>(this);
    listMenu->ShowModeless(this);
}

void YControlValue::ApplyListChoice(YOnNotifyParams*)
{
    if (listMenu != nullptr && listMenu->chosenValue >= 0)
        ApplyListIndex(listMenu->chosenValue);
}

// Both callers pass an index of 0 or more, so only the upper bound is checked here.
void YControlValue::ApplyListIndex(int32_t index)
{
    {
        auto guard = LockExclusive();
        // The modal run and the modeless menu let the binding change while they wait.
        if (value_ == nullptr || maximum_ != nullptr || index >= value_->GetCount())
            return;
        value_->SetByIndex(index);
    }
    NotifyChange();
    UpdateLayout();
}

YVector2DT<int32_t> YControlValue::ToControl(const YSystemEvent* event) const
{
    return {event->x - windowX, event->y - windowY};
}

void YControlValue::BeginDrag(DragReference& drag, const YVector2DT<int32_t>& point)
{
    SetFlag(FlagDragging, true);
    drag.x = point.x;
    drag.y = point.y;
}

void YControlValue::DragVertically(DragReference& drag, const YVector2DT<int32_t>& point, int32_t stepsPerPixel,
                                   bool onMaximum)
{
    // Screen y grows downwards, so moving up steps forward: from y 100 to 97 at 4 steps a pixel
    // gives 12 steps.
    const int64_t steps = static_cast<int64_t>(drag.y - point.y) * stepsPerPixel;
    StepValue(static_cast<int32_t>(std::clamp<int64_t>(steps, -2147483647, 2147483647)), onMaximum);
    // Putting the cursor back can produce a move event of its own at the reference point. It
    // counts as 0 steps, which StepValue ignores, and ends here.
    if (point.x == drag.x && point.y == drag.y)
        return;
    if (!SetMousePosition(drag.x, drag.y)) {
        drag.x = point.x;
        drag.y = point.y;
    }
}

void YControlValue::RestoreSavedValue(const DragReference& drag, bool onMaximum)
{
    {
        auto guard = LockExclusive();
        if (value_ == nullptr)
            return;
        Target(onMaximum)->Set01(drag.savedValue);
    }
    Actualise();
    NotifyChange();
}

// Asks for the current mouse state, for callers that cannot rely on an event's modifiers.
bool YControlValue::IsShiftHeldNow()
{
    uint8_t state = 0;
    GetMouseState(state);
    return (state & YSystemEvent::Shift) != 0;
}

bool YControlValue::HandleStepKeys(const YSystemEvent* event, bool onMaximum)
{
    if (event->type != YSystemEvent::KeyDown && event->type != YSystemEvent::KeyUp)
        return false;
    const int32_t key = event->keyCode;
    // The arrow codes run from 37 to 40 without a gap, so one range test covers all four.
    if (key != KeyEnd && key != KeyHome && (key < KeyLeft || key > KeyDown))
        return false;
    if (event->type == YSystemEvent::KeyUp)
        return true;
    if (key == KeyEnd || key == KeyHome)
        SetNormalizedValue(key == KeyEnd ? 1.0 : 0.0, onMaximum);
    else
        StepValue(key == KeyLeft || key == KeyDown ? -1 : 1, onMaximum);
    return true;
}

bool YControlValue::HandleDialEvent(YSystemEvent* event, DragReference& drag, bool promptHit)
{
    const YVector2DT<int32_t> point = ToControl(event);
    const bool typing = HasFlag(FlagTypingAllowed);
    // Worked out afresh for each event: the press uses it to decide against a drag, the release to
    // decide for the prompt.
    const bool asksPrompt = typing && ((event->modifiers & YSystemEvent::Shift) != 0 || promptHit);
    switch (event->type) {
    case YSystemEvent::LeftDown:
    case YSystemEvent::LeftDoubleClick:
        if (!asksPrompt) {
            BeginDrag(drag, point);
            auto guard = LockShared();
            drag.savedValue = value_ != nullptr ? value_->Get01() : 0.0;
        }
        return true;
    case YSystemEvent::RightDown:
        ResetToDefault();
        return true;
    case YSystemEvent::LeftUp:
        if (!leftPressed)
            break;
        // The dragging flag is tested so that Shift pressed in the middle of a drag does not open
        // the prompt on release.
        if (!HasFlag(FlagDragging) && asksPrompt)
            PromptValue(false);
        SetFlag(FlagDragging, false);
        return true;
    case YSystemEvent::MouseMove:
    case YSystemEvent::Wheel:
        if (HandleDragAndWheel(event, drag))
            return true;
        break;
    case YSystemEvent::KeyDown:
    case YSystemEvent::KeyUp:
        if (event->keyCode == KeyBackspace || event->keyCode == KeyEscape) {
            // Backspace and Escape mean "undo this drag" only while one runs; otherwise they go to
            // the base class. The drag itself goes on after the saved value is restored.
            if (!HasFlag(FlagDragging))
                break;
            if (event->type == YSystemEvent::KeyDown)
                RestoreSavedValue(drag, false);
            return true;
        }
        if (HandleStepKeys(event, false))
            return true;
        break;
    default:
        break;
    }
    return YControlContent::OnEvent(event);
}

bool YControlValue::HandleDragAndWheel(const YSystemEvent* event, DragReference& drag)
{
    if (event->type == YSystemEvent::Wheel) {
        // The wheel works whether or not a drag is running.
        StepValue(GetWheelSteps(event), false);
        return true;
    }
    if (event->type != YSystemEvent::MouseMove || !HasFlag(FlagDragging))
        return false;
    // Fine steps with Ctrl or with the middle button held as well.
    const bool fine = (event->modifiers & YSystemEvent::Control) != 0 || middlePressed;
    DragVertically(drag, ToControl(event), fine ? 1 : 4, false);
    return true;
}
