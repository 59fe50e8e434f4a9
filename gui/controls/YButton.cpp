/*
 * Turns mouse and Enter events into clicks and keeps the switch state that a click may toggle.
 * Press and release set and clear the pressed flags, and the release leads to Click, which
 * switches first, then posts the events and closes the top window last. The state lives either in
 * a byte, which may be an outside one, or in an integer shared by a group, and the group wins when
 * both exist. Members of a group are linked in a ring, so that a new selection can repaint the
 * button that loses it. GetState merges switched and pressed into one clicked state for painting.
 */
#include "gui/controls/YButton.h"

#include "core/YTranslate.h"
#include "core/YXmlItem.h"
#include "graphics/YDrawer.h"
#include "gui/core/layout/YLayouts.h"
#include "gui/core/control/YStdTypes.h"
#include "gui/core/events/YSystemEvent.h"
#include "gui/core/xml/YXmlAttributeReader.h"

#include <atomic>

namespace {

// The position of a row in the table is the kind passed to the constructor. AddOkCancelButtons
// relies on 0 and 1 and AddCloseButton on 2, so rows must keep their places.
struct StandardButton
{
    // Untranslated; StandardContent translates it when the button is made, so a later change of
    // language does not reach an existing button.
    const char* caption;
    int32_t icon;
    int32_t modalValue;
};

// Icons "ok" 29, "cancel" 28 and "process" 38.
constexpr StandardButton StandardButtons[] = {
    {"Ok", 29, 1}, {"Cancel", 28, 2}, {"Close", 28, 2}, {"Yes", 29, 3}, {"No", 28, 4}, {"Process", 38, 0},
};

constexpr int32_t kTypeButton = 6;
constexpr int32_t kLinkCursor = 4;

// SaveState and LoadState share this key, so that one finds what the other wrote.
const YString& SwitchedKey()
{
    static const YString key("switched");
    return key;
}

bool IsStandardKind(int32_t kind)
{
    return kind >= 0 && kind < static_cast<int32_t>(std::size(StandardButtons));
}

YContentRef StandardContent(int32_t kind)
{
    if (!IsStandardKind(kind))
        return YContentRef::MakeNew();
    const StandardButton& standard = StandardButtons[kind];
    return YContentRef::WithStdIcon(YTranslate(YString::FromAnsiOrEmpty(standard.caption)), standard.icon,
                                    YContentImagePosition::Left);
}

YControl* FindRoot(YControl* control)
{
    while (control->parent != nullptr)
        control = control->parent;
    return control;
}

// A button of the tree other than self that shares the integer.
YButton* FindGroupMember(YControl* control, const int32_t* value, const YButton* self)
{
    // Membership goes by the address of the integer, not its value: two buttons with different
    // integers that both hold 3 are no group.
    if (auto* button = dynamic_cast<YButton*>(control);
        button != nullptr && button != self && button->groupValue == value)
        return button;
    for (YControl* child : control->children)
        if (YButton* found = FindGroupMember(child, value, self))
            return found;
    return nullptr;
}

} // namespace

YButton::YButton(YControl* parentControl, const YString& buttonName, const YContentRef& buttonContent,
                 const YHandlerNoAdditionals& clickHandler)
    : YControlContent(parentControl, buttonName, buttonContent), standardKind(-1)
{
    Initialise();
    if (clickHandler.function != nullptr)
        onClick.Connect(clickHandler);
}

YButton::YButton(YControl* parentControl, const YString& buttonName, int32_t kind)
    : YControlContent(parentControl, buttonName, StandardContent(kind)), standardKind(kind)
{
    Initialise();
    if (IsStandardKind(kind))
        modalValue = StandardButtons[kind].modalValue;
}

void YButton::Initialise()
{
    controlType = kTypeButton;
    showsHover = 1;
    switchedContent = YContentRef::MakeNew();
    // Virtual calls made while the base constructor runs do not reach this class, so the content
    // it took is centred here.
    OnContentAssigned(content_);
}

void YButton::OnContentAssigned(YContentRef& assigned)
{
    if (!assigned)
        return;
    // The private copy comes before the write, so that other holders of a shared content keep
    // their alignment.
    assigned.MakePrivate()->alignment = 0;
}

YContentRef YButton::GetContent()
{
    auto guard = LockShared();
    // The control's lock is taken before the content lock, here and in SetSecondContent; the same
    // order in both keeps two threads from blocking each other.
    YLockGuard lock(contentLock_, -1);
    if (HasFlag(FlagShowSwitchedContent) && switchedFlag.Get() != 0)
        return switchedContent;
    return content_;
}

void YButton::SetSecondContent(const YContentRef& second)
{
    {
        auto guard = LockExclusive();
        YLockGuard lock(contentLock_, -1);
        switchedContent = second;
        SetFlag(FlagShowSwitchedContent, true);
    }
    // Both guards end with the inner block, before the repaint is asked for.
    InvalidateControl();
}

void YButton::PaintContent(YDrawer* drawer)
{
    // Holding its own reference keeps the content alive while it is drawn, although GetContent has
    // released its locks and another thread may replace it.
    const YContentRef shown = GetContent();
    if (!shown)
        return;
    YRectangle rectangle;
    GetContentRect(rectangle);
    shown->Draw(drawer, rectangle);
}

int32_t YButton::GetCursor(int32_t, int32_t, YCursor*&)
{
    return kLinkCursor;
}

YButton::~YButton()
{
    // Without this the ring would keep a pointer to the destroyed button, and the next selection
    // would follow it.
    LeaveGroup();
}

bool YButton::IsSwitched()
{
    auto guard = LockShared();
    if (groupValue != nullptr)
        return *groupValue == switchedValue;
    return switchedFlag.Get() != 0;
}

void YButton::SetSwitched(bool on)
{
    auto guard = LockShared();
    if (groupValue != nullptr) {
        if (*groupValue != switchedValue) {
            // Repaints the members that show the old selection, which has to happen before the
            // integer is overwritten. If it holds 2 and this button stands for 5, the members with
            // 2 are invalidated and then 5 is stored. A lone member has a null link and skips the
            // loop.
            for (YButton* member = nextGroupMember; member != nullptr && member != this;
                 member = member->nextGroupMember)
                if (member->switchedValue == *groupValue)
                    member->InvalidateControl();
            *groupValue = switchedValue;
            // A selected button without the unswitchable flag stays selected, as radio buttons do.
            InvalidateControl();
        } else if (HasFlag(FlagUnswitchable)) {
            *groupValue = unswitchedValue;
            InvalidateControl();
        }
        return;
    }
    const uint8_t value = on ? 1 : 0;
    // Setting the state it already has neither writes the byte nor repaints.
    if (switchedFlag.Get() != value) {
        switchedFlag.Put(value);
        InvalidateControl();
    }
}

void YButton::SetStateBinding(const YValueBinding<uint8_t>& binding)
{
    auto guard = LockExclusive();
    // The address and the old value are both kept, because the final test repaints when either has
    // changed.
    uint8_t* before = switchedFlag.current;
    const uint8_t old = std::atomic_ref<uint8_t>(*before).load(std::memory_order_relaxed);
    // An outside byte replaces the one in use, a value goes into the one in use, and an empty
    // binding returns to the own byte.
    if (!binding.IsOwn())
        switchedFlag.current = binding.target;
    else if (binding.set)
        switchedFlag.Put(binding.fallback);
    else
        switchedFlag.current = &switchedFlag.own;
    switchedFlag.set = binding.set;
    if (switchedFlag.current != before || switchedFlag.Get() != old)
        InvalidateControl();
}

void YButton::LeaveGroup()
{
    // A null link means no group or a lone member, so there is nothing to unlink.
    if (nextGroupMember == nullptr)
        return;
    YButton* before = nextGroupMember;
    // The ring has links in one direction only, so the predecessor is found by going all the way
    // round. In A, B, C the leaving A is skipped by linking C to B; with just A and B, the link of
    // B becomes null.
    while (before->nextGroupMember != this)
        before = before->nextGroupMember;
    // The last one left is no ring.
    before->nextGroupMember = nextGroupMember == before ? nullptr : nextGroupMember;
    nextGroupMember = nullptr;
}

void YButton::SetGroupValue(int32_t* value)
{
    auto guard = LockExclusive();
    if (value != groupValue) {
        // The old ring is left first, because the link field is about to be reused for the new
        // one.
        LeaveGroup();
        if (value != nullptr) {
            // The search covers the control tree this button stands in at the time of the call;
            // buttons of other trees are not linked, even with the same integer.
            if (YButton* member = FindGroupMember(FindRoot(this), value, this)) {
                // Into the member's ring; a lone member starts one.
                nextGroupMember = member->nextGroupMember != nullptr ? member->nextGroupMember : member;
                // The button goes in right behind the member found. A lone A joined by B gives A,
                // B; when C then finds A, the order is A, C, B and back to A.
                member->nextGroupMember = this;
            }
        }
        // A first member has the integer but no ring; the next button to join finds it by this
        // field.
        groupValue = value;
    }
    InvalidateControl();
}

void YButton::SetSwitchedValue(int32_t value)
{
    auto guard = LockExclusive();
    // The shared integer is not touched, so this can change whether the button counts as switched.
    switchedValue = value;
    InvalidateControl();
}

void YButton::SetUnswitchedValue(int32_t value)
{
    auto guard = LockExclusive();
    // Just stored here; it reaches the integer when SetSwitched next clears the selection.
    unswitchedValue = value;
    InvalidateControl();
}

void YButton::HideSwitchedContent()
{
    auto guard = LockShared();
    // The second content itself is kept; SetSecondContent is what sets the flag again.
    SetFlag(FlagShowSwitchedContent, false);
    InvalidateControl();
}

void YButton::GetState(uint8_t& state)
{
    YControl::GetState(state);
    // The bit is cleared as well as set, so these three sources alone decide it, whatever the base
    // method left there.
    if (IsSwitched() || HasFlag(FlagPressedByMouse) || HasFlag(FlagPressedByKey))
        state |= StateClicked;
    else
        state &= static_cast<uint8_t>(~StateClicked);
}

void YButton::PaintBackground(YDrawer* drawer)
{
    if (controlType != TypeNoBackground) {
        YControl::PaintBackground(drawer);
        return;
    }
    uint8_t state = 0;
    GetState(state);
    const bool clicked = (state & StateClicked) != 0;
    // Stored before the idle return below, so that a button that is let go also loses its
    // inversion.
    inverted = clicked ? 1 : 0;
    YColor colour = drawer->GetStateColor(highlightColor);
    int32_t alpha;
    if (clicked) {
        colour = YColor(static_cast<uint8_t>(255 - colour.blue), static_cast<uint8_t>(255 - colour.green),
                        static_cast<uint8_t>(255 - colour.red), colour.alpha);
        // About nine tenths of the colour's alpha: 255 gives 256 * 230 / 256 = 230. The hover
        // branch gives 30 in the same way.
        alpha = ((colour.alpha + 1) * 230) >> 8;
    } else if ((state & StateHighlighted) != 0) {
        alpha = ((colour.alpha + 1) * 30) >> 8;
    } else {
        return;
    }
    // Scales by the alpha of the drawer's state; adding 1 makes up for the shift by 8. An alpha of
    // 230 with state alpha 128 gives 231 * 128 / 256 = 115.
    colour.alpha = static_cast<uint8_t>(((alpha + 1) * drawer->GetStateAlpha()) >> 8);
    drawer->FillRectangle(YRectangle{0, 0, GetEffectiveWidth() - 1, GetEffectiveHeight() - 1}, colour,
                          YColorOp::Alphablend);
}

void YButton::Click(int32_t px, int32_t py)
{
    // Belonging to a group is not enough for a click to select the button; it needs the switchable
    // flag too.
    if (HasFlag(FlagSwitchable)) {
        // Comes before the events are posted, so that handlers find the new state. In a group the
        // selection may stay as it was, and onChange is posted all the same.
        SetSwitched(!IsSwitched());
        onChange.Post(&YGlobalEventProcessor(), YOnNotifyParams{nullptr, this});
    }
    onClick.PostClick(&YGlobalEventProcessor(), this, px, py);
    // Closing comes last, when the click has already been posted.
    if (modalValue != 0 && topWindow != nullptr)
        topWindow->Close(modalValue);
}

// Nothing happens on the press itself: the click waits for the release, and derived classes can
// hook in here.
void YButton::OnPress(int32_t, int32_t) {}

void YButton::OnRelease(int32_t px, int32_t py)
{
    // Letting go away from the button drops the click; the pressed flag is already cleared by
    // then.
    if (HitTest(px, py))
        Click(px, py);
}

void YButton::OnKeyPress(int32_t, int32_t) {}

void YButton::OnKeyRelease(int32_t px, int32_t py)
{
    // No hit test here, as the pointer may be anywhere when a key is used.
    Click(px, py);
}

bool YButton::HandleEnter(YSystemEvent* e)
{
    // Anything but Enter going down or up is refused, so that the callers pass it on to YControl.
    if (e->keyCode != KeyEnter || (e->type != YSystemEvent::KeyDown && e->type != YSystemEvent::KeyUp))
        return false;
    // Key down only shows the button pressed. However many of these events arrive while the key is
    // held, the click comes with the key up.
    if (e->type == YSystemEvent::KeyDown) {
        SetFlag(FlagPressedByKey, true);
        InvalidateControl();
        OnKeyPress(e->x, e->y);
        return true;
    }
    if (HasFlag(FlagPressedByKey)) {
        SetFlag(FlagPressedByKey, false);
        InvalidateControl();
    }
    OnKeyRelease(e->x, e->y);
    return true;
}

bool YButton::OnEvent(YSystemEvent* e)
{
    // The guard also covers the hooks. Click takes the shared lock again through IsSwitched, so
    // the lock has to allow nesting within one thread.
    auto guard = LockExclusive();
    switch (e->type) {
    case YSystemEvent::LeftDown:
        SetFlag(FlagPressedByMouse, true);
        InvalidateControl();
        OnPress(e->x, e->y);
        return true;
    case YSystemEvent::LeftUp:
        // Cleared before OnRelease, so the pressed look ends even when the release lies outside.
        SetFlag(FlagPressedByMouse, false);
        InvalidateControl();
        OnRelease(e->x, e->y);
        return true;
    default:
        if (HandleEnter(e))
            return true;
        return YControl::OnEvent(e);
    }
}

bool YButton::OnUnhandledEvent(YSystemEvent* e)
{
    auto guard = LockExclusive();
    if (HandleEnter(e))
        return true;
    return YControl::OnUnhandledEvent(e);
}

void YWindow::AddOkCancelButtons(YControl* window, bool withCancel)
{
    auto* row = new YLayoutBottom(window);
    // The kinds bring their modal values with them, 1 for this button and 2 for the cancel button,
    // so the result tells which one ended the window.
    auto* ok = new YButton(window, YString("okbutton"), 0);
    ok->minimalClientHeight = 20;
    ok->MakeDefaultControl();
    row->AddControl(ok);
    if (withCancel)
        row->AddControl(new YButton(window, YString("cancelbutton"), 1));
}

void YWindow::AddCloseButton(YControl* window)
{
    auto* row = new YLayoutBottom(window);
    // Kind 2 has the modal value 2, the same as "Cancel", so the result does not tell the two
    // apart.
    auto* close = new YButton(window, YString("closebutton"), 2);
    close->MakeDefaultControl();
    row->AddControl(close);
}

void YButton::LoadFromXml(YXmlItem* item)
{
    YControlContent::LoadFromXml(item);
    auto guard = LockExclusive();
    const YXmlAttributeReader read(item);
    YString text;
    int32_t number;
    read.Flag("switchable", [this](bool on) { SetFlag(FlagSwitchable, on); });
    read.Flag("unswitchable", [this](bool on) { SetFlag(FlagUnswitchable, on); });
    // Without a group this sets the byte whether or not the button is switchable.
    read.Flag("switched", [this](bool on) { SetSwitched(on); });
    read.Int("switchedvalue", switchedValue);
    read.Int("unswitchedvalue", unswitchedValue);
    if (read.Has("modalvalue", text))
        modalValue = YKeywordTable<YModalValue>::Find(text);
    // 0 selects the flat painting in PaintBackground; without the attribute the type stays as it
    // is.
    if (read.Int("showbackground", number))
        controlType = number != 0 ? kTypeButton : TypeNoBackground;
}

void YControl::AddOkCancelIconButtons(bool noDefault)
{
    auto guard = LockExclusive();
    auto* row = new YLayoutBottom(this);
    // Moves the last layout, the row just made, ahead of those added earlier.
    layouts.MoveItem(layouts.GetCount() - 1, 0);
    const struct
    {
        const char* name;
        int32_t icon;
        int32_t modalValue;
    } buttons[] = {{"buttonok", kIconOk, 1}, {"buttoncancel", kIconCancel, 2}};
    for (const auto& made : buttons) {
        auto* button = new YButton(this, YString::BorrowStatic(made.name),
                                   YContentRef::WithStdIcon(YString(), made.icon, YContentImagePosition::Left));
        // The constructor that takes a content leaves the modal value at 0, so it has to be set
        // here for the button to close the window.
        button->modalValue = made.modalValue;
        if (!noDefault)
            button->MakeDefaultControl();
        row->AddControl(button);
    }
}

bool YButton::SaveState(YXmlItem* item)
{
    auto guard = LockShared();
    bool wrote = YControl::SaveState(item);
    // A plain button has no state to keep and passes on whether the base wrote something.
    if (groupValue == nullptr && !HasFlag(FlagSwitchable))
        return wrote;
    // A group's integer is not saved itself; each member notes whether it is the selected one.
    item->SetAttribute(SwitchedKey(), IsSwitched() ? 1 : 0);
    return true;
}

void YButton::LoadState(YXmlItem* item)
{
    auto guard = LockExclusive();
    YControl::LoadState(item);
    if (groupValue != nullptr) {
        // Only a stored 1 acts, so members saved as 0 leave the selection alone. The second test
        // matters for an unswitchable button: calling SetSwitched while it is already selected
        // would clear the selection.
        if (item->GetAttribute(SwitchedKey(), YString("0")).ToInt64(10) != 0 && *groupValue != switchedValue)
            SetSwitched(true);
    } else if (HasFlag(FlagSwitchable)) {
        // The present state is the default, so a missing attribute changes nothing.
        const int64_t stored = item->GetAttribute(SwitchedKey(), YString::FromInt(IsSwitched() ? 1 : 0)).ToInt64(10);
        // Restoring posts no onChange, since Click is what posts it.
        SetSwitched(stored != 0);
    }
}
