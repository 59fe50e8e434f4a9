#include "gui/controls/YButton.h"

#include "core/YTranslate.h"
#include "graphics/YDrawer.h"
#include "gui/core/YLayouts.h"
#include "gui/core/YSystemEvent.h"
#include "gui/core/YStdTypes.h"
#include "gui/core/YXmlAttributeReader.h"

namespace {

struct StandardButton
{
    const char* caption;
    int32_t modalValue;
};

constexpr StandardButton StandardButtons[] = {
    {"Ok", 1}, {"Cancel", 2}, {"Close", 2}, {"Yes", 3}, {"No", 4}, {"Process", 0},
};

constexpr int32_t kTypeButton = 6;

YControl* FindRoot(YControl* control)
{
    while (control->parent != nullptr)
        control = control->parent;
    return control;
}

// A button of the tree other than self that shares the integer.
YButton* FindGroupMember(YControl* control, const int32_t* value, const YButton* self)
{
    if (auto* button = dynamic_cast<YButton*>(control);
        button != nullptr && button != self && button->groupValue == value)
        return button;
    for (YControl* child : control->children)
        if (YButton* found = FindGroupMember(child, value, self))
            return found;
    return nullptr;
}

} // namespace

YButton::YButton(YControl* parentControl, const YString& buttonName, int32_t kind)
    : YControl(parentControl, buttonName), standardKind(kind)
{
    controlType = kTypeButton;
    showsHover = 1;
    if (kind < 0 || kind >= static_cast<int32_t>(std::size(StandardButtons)))
        return;
    caption = YTranslate(YString::FromAnsiOrEmpty(StandardButtons[kind].caption));
    modalValue = StandardButtons[kind].modalValue;
}

YButton::~YButton()
{
    LeaveGroup();
}

bool YButton::IsSwitched()
{
    auto guard = LockShared();
    if (groupValue != nullptr)
        return *groupValue == switchedValue;
    return *switchedFlag.current != 0;
}

void YButton::SetSwitched(bool on)
{
    auto guard = LockShared();
    if (groupValue != nullptr) {
        if (*groupValue != switchedValue) {
            for (YButton* member = nextGroupMember; member != nullptr && member != this;
                 member = member->nextGroupMember)
                if (member->switchedValue == *groupValue)
                    member->InvalidateControl();
            *groupValue = switchedValue;
            InvalidateControl();
        } else if (HasFlag(FlagUnswitchable)) {
            *groupValue = unswitchedValue;
            InvalidateControl();
        }
        return;
    }
    const uint8_t value = on ? 1 : 0;
    if (*switchedFlag.current != value) {
        *switchedFlag.current = value;
        InvalidateControl();
    }
}

void YButton::SetStateBinding(const YValueBinding<uint8_t>& binding)
{
    auto guard = LockExclusive();
    uint8_t* before = switchedFlag.current;
    const uint8_t old = *before;
    // An outside byte replaces the one in use, a value goes into the one in use, and an empty
    // binding returns to the own byte.
    if (!binding.IsOwn())
        switchedFlag.current = binding.target;
    else if (binding.set)
        *switchedFlag.current = binding.fallback;
    else
        switchedFlag.current = &switchedFlag.own;
    switchedFlag.set = binding.set;
    if (switchedFlag.current != before || *switchedFlag.current != old)
        InvalidateControl();
}

void YButton::LeaveGroup()
{
    if (nextGroupMember == nullptr)
        return;
    YButton* before = nextGroupMember;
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
        LeaveGroup();
        if (value != nullptr) {
            if (YButton* member = FindGroupMember(FindRoot(this), value, this)) {
                // Into the member's ring; a lone member starts one.
                nextGroupMember = member->nextGroupMember != nullptr ? member->nextGroupMember : member;
                member->nextGroupMember = this;
            }
        }
        groupValue = value;
    }
    InvalidateControl();
}

void YButton::SetSwitchedValue(int32_t value)
{
    auto guard = LockExclusive();
    switchedValue = value;
    InvalidateControl();
}

void YButton::SetUnswitchedValue(int32_t value)
{
    auto guard = LockExclusive();
    unswitchedValue = value;
    InvalidateControl();
}

void YButton::HideSwitchedContent()
{
    auto guard = LockShared();
    SetFlag(FlagShowSwitchedContent, false);
    InvalidateControl();
}

void YButton::GetState(uint8_t& state)
{
    YControl::GetState(state);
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
    inverted = clicked ? 1 : 0;
    YColor colour = drawer->GetStateColor(highlightColor);
    int32_t alpha;
    if (clicked) {
        colour = YColor(static_cast<uint8_t>(255 - colour.blue), static_cast<uint8_t>(255 - colour.green),
                        static_cast<uint8_t>(255 - colour.red), colour.alpha);
        alpha = ((colour.alpha + 1) * 230) >> 8;
    } else if ((state & StateHighlighted) != 0) {
        alpha = ((colour.alpha + 1) * 30) >> 8;
    } else {
        return;
    }
    colour.alpha = static_cast<uint8_t>(((alpha + 1) * drawer->GetStateAlpha()) >> 8);
    drawer->FillRectangle(YRectangle{0, 0, GetEffectiveWidth() - 1, GetEffectiveHeight() - 1}, colour,
                          YColorOp::Alphablend);
}

void YButton::Click(int32_t px, int32_t py)
{
    if (HasFlag(FlagSwitchable)) {
        SetSwitched(!IsSwitched());
        onChange.Post(&YGlobalEventProcessor(), YOnNotifyParams{nullptr, this});
    }
    onClick.PostClick(&YGlobalEventProcessor(), this, px, py);
    if (modalValue != 0 && topWindow != nullptr)
        topWindow->Close(modalValue);
}

void YButton::OnPress(int32_t, int32_t) {}

void YButton::OnRelease(int32_t px, int32_t py)
{
    if (HitTest(px, py))
        Click(px, py);
}

void YButton::OnKeyPress(int32_t, int32_t) {}

void YButton::OnKeyRelease(int32_t px, int32_t py)
{
    Click(px, py);
}

bool YButton::HandleEnter(YSystemEvent* e)
{
    if (e->keyCode != KeyEnter || (e->type != YSystemEvent::KeyDown && e->type != YSystemEvent::KeyUp))
        return false;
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
    auto guard = LockExclusive();
    switch (e->type) {
    case YSystemEvent::LeftDown:
        SetFlag(FlagPressedByMouse, true);
        InvalidateControl();
        OnPress(e->x, e->y);
        return true;
    case YSystemEvent::LeftUp:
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
    auto* close = new YButton(window, YString("closebutton"), 2);
    close->MakeDefaultControl();
    row->AddControl(close);
}

void YButton::LoadFromXml(YXmlItem* item)
{
    YControl::LoadFromXml(item);
    auto guard = LockExclusive();
    const YXmlAttributeReader read(item);
    YString text;
    int32_t number;
    read.Flag("switchable", [this](bool on) { SetFlag(FlagSwitchable, on); });
    read.Flag("unswitchable", [this](bool on) { SetFlag(FlagUnswitchable, on); });
    read.Flag("switched", [this](bool on) { SetSwitched(on); });
    read.Int("switchedvalue", switchedValue);
    read.Int("unswitchedvalue", unswitchedValue);
    if (read.Has("modalvalue", text))
        modalValue = YKeywordTable<YModalValue>::Find(text);
    if (read.Int("showbackground", number))
        controlType = number != 0 ? kTypeButton : TypeNoBackground;
}

void YControl::AddOkCancelIconButtons(bool noDefault)
{
    auto guard = LockExclusive();
    auto* row = new YLayoutBottom(this);
    layouts.MoveItem(layouts.GetCount() - 1, 0);
    const struct
    {
        const char* name;
        int32_t modalValue;
    } buttons[] = {{"buttonok", 1}, {"buttoncancel", 2}};
    for (const auto& made : buttons) {
        auto* button = new YButton(this, YString::BorrowStatic(made.name), -1);
        button->modalValue = made.modalValue;
        if (!noDefault)
            button->MakeDefaultControl();
        row->AddControl(button);
    }
}
