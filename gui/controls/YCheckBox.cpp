/*
 * Keeps a box's state in one byte, its own or the program's, and changes it by mouse, Enter key,
 * markup or saved state. Clicks and keys go through Toggle to SetStateBinding, which repaints on a
 * change and lets the radio group uncheck the other boxes. The group writes its members' bytes
 * directly, and so does LoadState, which therefore neither notifies listeners nor updates a group.
 */
#include "gui/controls/YCheckBox.h"

#include "core/YFormatter.h"
#include "core/YTranslate.h"
#include "core/YXmlItem.h"
#include "gui/core/control/YStyle.h"
#include "gui/core/events/YSystemEvent.h"
#include "gui/core/xml/YXmlAttributeReader.h"
#include "gui/styles/YBaseStyle.h"

#include <algorithm>
#include <atomic>

namespace {

constexpr int32_t LinkCursor = 4;

const YString& CheckKey()
{
    static const YString key("check");
    return key;
}

} // namespace

void YRadioGroup::Add(YCheckBox* box)
{
    members.Add(box);
    box->radioGroup = this;
    // The first checked box to join wins; a later one is unchecked even if it was checked before.
    if (selection != nullptr)
        box->state.Put(0);
    else if (box->state.Get() != 0)
        selection = box;
}

// Writes the bytes directly: going through SetStateBinding would call back into this method.
// Passing null unchecks all members and clears the selection.
void YRadioGroup::Select(YCheckBox* box)
{
    for (int32_t i = 0; i < members.GetCount(); ++i) {
        YCheckBox* member = members[i];
        const int8_t wanted = member == box ? 1 : 0;
        if (member->state.Get() != wanted) {
            member->state.Put(wanted);
            member->InvalidateControl();
        }
    }
    selection = box;
}

YCheckBox::YCheckBox(YControl* parentControl, const YString& boxName, const YValueBinding<int8_t>& binding)
    : YCheckBox(parentControl, boxName, YContentRef::MakeNew(), binding)
{}

YCheckBox::YCheckBox(YControl* parentControl, const YString& boxName, const YContentRef& boxContent,
                     const YValueBinding<int8_t>& binding)
    : YControlContent(parentControl, boxName, boxContent)
{
    controlType = TypeCheckBox;
    showsHover = 1;
    SetStateBinding(binding);
    // Written through the storage, so an outside byte is corrected too: 5 becomes 2 and -1 becomes
    // 0. The default is taken after this and is in range as well.
    state.Put(static_cast<int8_t>(std::clamp<int32_t>(state.Get(), 0, 2)));
    defaultState = state.Get();
    ApplyStyleSize();
}

void YCheckBox::SetStateBinding(const YValueBinding<int8_t>& binding)
{
    auto guard = LockExclusive();
    // The old target and its value are both kept, because the binding may change either. The read
    // is atomic since the byte can belong to the program and be shared with another thread.
    int8_t* before = state.current;
    const int8_t old = std::atomic_ref<int8_t>(*before).load(std::memory_order_relaxed);
    // An outside byte replaces the one in use, a value goes into the one in use, and an empty
    // binding returns to the own byte.
    if (!binding.IsOwn())
        state.current = binding.target;
    else if (binding.set)
        state.Put(binding.fallback);
    else
        state.current = &state.own;
    state.set = binding.set;
    // Pointing to another byte counts as a change even when both hold the same value.
    if (state.current == before && state.Get() == old)
        return;
    InvalidateControl();
    // Selects this box after any change, also one to 0. Clicking a checked radio box puts 0 into
    // its byte and Select sets it back to 1, so a click cannot leave the group without a choice.
    if (radioGroup != nullptr)
        radioGroup->Select(this);
}

void YCheckBox::Toggle(int32_t, int32_t)
{
    auto guard = LockExclusive();
    const int32_t now = state.Get();
    // A three-state box at 2 gives (2 + 1) % 3 = 0. A two-state box takes anything but 0 as
    // checked, so it also leaves 2 for 0.
    const int32_t toggled = IsThreeState() ? (now + 1) % 3 : (now == 0 ? 1 : 0);
    SetStateBinding(YValueBinding<int8_t>(static_cast<int8_t>(toggled)));
    onChange.Post(&YGlobalEventProcessor(), YOnNotifyParams{nullptr, this});
}

int32_t YCheckBox::GetCheckState() const
{
    auto guard = LockShared();
    return state.Get();
}

YBitmap* YCheckBox::GetStateImage(int32_t which, int32_t& alpha)
{
    auto guard = LockShared();
    // Stored for states 1, 0 and 2.
    static constexpr int32_t slots[3] = {1, 0, 2};
    if (which < 0 || which > 2)
        throw YException(YString(), YTranslate("Invalid checkbox state to get image to."), 0);
    alpha = imageAlphas[slots[which]];
    return stateImages[slots[which]];
}

bool YCheckBox::OnEvent(YSystemEvent* e)
{
    switch (e->type) {
    case YSystemEvent::LeftDown: {
        auto guard = LockExclusive();
        if (HitTest(e->x, e->y))
            Toggle(e->x, e->y);
        // The press is consumed even when it misses the hit area, so the base class does not see
        // it.
        return true;
    }
    case YSystemEvent::KeyDown:
        if (e->keyCode != KeyEnter)
            break;
        Toggle(e->x, e->y);
        return true;
    case YSystemEvent::KeyUp:
        if (e->keyCode != KeyEnter)
            break;
        // Toggling was done on the key press; the release is swallowed so that the base class does
        // not get half of the key stroke.
        return true;
    default:
        break;
    }
    return YControlContent::OnEvent(e);
}

int32_t YCheckBox::GetCursor(int32_t, int32_t, YCursor*&)
{
    return LinkCursor;
}

int32_t YCheckBox::GetMarkWidth() const
{
    YStyle* current = GetStyle();
    // Without a style the mark takes no width and the content starts at the left edge.
    return current != nullptr ? current->GetMetric(YBaseStyle::MetricCheckBoxIconSize) : 0;
}

void YCheckBox::GetContentSize(int32_t& contentWidth, int32_t& contentHeight)
{
    YControlContent::GetContentSize(contentWidth, contentHeight);
    // Has to match the shift in AdjustClientRect: a content 60 wide with a mark of 16 asks for 76
    // and is then laid out from 16 on.
    contentWidth += GetMarkWidth();
}

void YCheckBox::AdjustClientRect(YRectangle& contentRectangle, YRectangle& clientRectangle)
{
    const int32_t mark = GetMarkWidth();
    contentRectangle.left += mark;
    clientRectangle.left += mark;
}

bool YCheckBox::SaveState(YXmlItem* item)
{
    auto guard = LockShared();
    YControl::SaveState(item);
    item->SetAttribute(CheckKey(), static_cast<int32_t>(state.Get()));
    return true;
}

void YCheckBox::LoadState(YXmlItem* item)
{
    auto guard = LockExclusive();
    YControl::LoadState(item);
    // A missing attribute falls back to the default state, not to the current one.
    const int64_t stored = item->GetAttribute(CheckKey(), YString::FromInt(defaultState)).ToInt64(10);
    state.Put(static_cast<int8_t>(stored));
}

YCheckBoxWithInfo::YCheckBoxWithInfo(YControl* parentControl, const YString& boxName, const YString& title,
                                     const YString& info, const YValueBinding<int8_t>& binding)
    : YCheckBox(parentControl, boxName, binding)
{
    YContentRef rich = YContentRef::MakeNew();
    rich->SetSTML(YFormatter(YString("<b>{0}</b><p>{1}")).Arg(title).Arg(info).ToString());
    rich->alignment = 1;
    ReplaceContent(rich);
}

void YCheckBox::LoadFromXml(YXmlItem* item)
{
    YControlContent::LoadFromXml(item);
    auto guard = LockExclusive();
    const YXmlAttributeReader read(item);
    int32_t number;
    if (read.Int("threestate", number)) {
        checkFlags = number != 0 ? static_cast<uint8_t>(checkFlags | FlagThreeState)
                                 : static_cast<uint8_t>(checkFlags & ~FlagThreeState);
        // Needed only here, as the flag is written directly and nothing else would refresh the
        // layout.
        UpdateLayout();
    }
    read.Int("default", defaultState);
    // Not clamped: an out-of-range state is dropped when painted.
    if (read.Int("check", number))
        SetStateBinding(YValueBinding<int8_t>(static_cast<int8_t>(number)));
}
