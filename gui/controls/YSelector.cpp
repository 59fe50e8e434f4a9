/*
 * Lays choices out as a row of cells and keeps three things in step: the item list, the selected
 * index and, when one is bound, a discrete value. SetValue rebuilds the items from the value, and
 * every later change of the selection, by mouse, key, loaded state or Actualise, goes through
 * SelectItem, which clamps it and writes it back to the value. GetItemRect is the single source of
 * cell geometry for both painting and hit testing. State is changed under the exclusive lock,
 * which is released before the control is invalidated, laid out or its listeners notified.
 */
#include "gui/controls/YSelector.h"

#include "core/YXmlItem.h"
#include "graphics/YDrawer.h"
#include "gui/controls/YControlValue.h"
#include "gui/core/control/YControlContent.h"
#include "gui/core/events/YSystemEvent.h"
#include "gui/styles/YTexturedStyle.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr uint8_t kCentred = 0;
constexpr int32_t kSplitBetweenRows = 2;
constexpr int32_t kGradientStep = 40;

const YString& SelectedKey()
{
    static const YString key = YString::BorrowStatic("selected");
    return key;
}

YColor WithAlpha(YColor colour, int32_t alpha)
{
    // Clamping before the cast keeps an out-of-range result from wrapping: 260 becomes 255, not 4.
    colour.alpha = static_cast<uint8_t>(std::clamp(alpha, 0, 255));
    return colour;
}

} // namespace

YSelector::YSelector(YControl* parentControl, const YString& selectorName, YValue* value, bool ownsValue)
    : YControl(parentControl, selectorName)
{
    controlType = TypeNoBackground;
    // The members still have their defaults here, no value and no flags, so this first call finds
    // no predecessor to delete.
    SetValue(value, ownsValue);
}

YSelector::~YSelector()
{
    if (HasFlag(FlagOwnsValue))
        delete value_;
}

// Rebinding the value that is already held refreshes the items without deleting it; only the
// ownership flag follows the new argument. With a null value the items go, but the stored
// selection index stays as it was.
void YSelector::SetValue(YValue* value, bool owns)
{
    {
        auto guard = LockExclusive();
        items_.Clear();
        hoverIndex_ = -1;
        if (value != value_ && HasFlag(FlagOwnsValue))
            delete value_;
        value_ = value;
        // Ownership of a null value is never recorded, so the flag implies a value that the
        // destructor has to delete.
        selectorFlags = static_cast<uint8_t>(owns && value != nullptr ? selectorFlags | FlagOwnsValue
                                                                      : selectorFlags & ~FlagOwnsValue);
        if (value_ != nullptr) {
            const int count = value_->GetCount();
            for (int i = 0; i < count; ++i)
                AddItem(value_->GetContentByIndex(i));
            *selection_.current = GetValueIndex(value_);
            selection_.set = true;
        }
    }
    // Runs after the block above has released the lock, since a layout comes back into this
    // control through GetContentSize and Arrange.
    UpdateLayout();
}

void YSelector::AddItem(const YContentRef& content)
{
    // SetValue calls this with the lock already held, so the lock has to be re-entrant.
    auto guard = LockExclusive();
    // An empty reference is replaced by new content, so each item can be measured and drawn
    // without a null check. The alignment is set on a private copy, which leaves the caller's
    // content as it was.
    auto* item = new YContentRef(content ? content : YContentRef::MakeNew());
    item->MakePrivate()->alignment = kCentred;
    items_.Add(item);
}

// With 3 items a binding of 7 ends as 2 and one of -4 as 0; without items the index is 0. The
// bound value receives the clamped index, not the requested one. Pass notify as false when the
// change comes from the value or from saved state rather than from the user.
void YSelector::SelectItem(const YValueBinding<int32_t>& binding, bool notify)
{
    {
        auto guard = LockExclusive();
        selection_.Apply(binding);
        const int32_t count = items_.GetCount();
        *selection_.current = count > 0 ? std::clamp(*selection_.current, 0, count - 1) : 0;
        selection_.set = true;
        if (value_ != nullptr)
            value_->SetByIndex(*selection_.current);
    }
    InvalidateControl();
    if (notify)
        NotifyChange();
}

// Each cell takes an equal part of what is left, so rounding never leaves a gap at the right edge.
// A width of 100 with 3 items gives 100 / 3 = 33, then 67 / 2 = 33, then 34 / 1 = 34. Right and
// bottom are inclusive.
YRectangle YSelector::GetItemRect(int32_t index)
{
    auto guard = LockShared();
    const int32_t count = items_.GetCount();
    if (index < 0 || index >= count)
        return YRectangle{0, 0, -1, -1};
    const YRectangle& outer = contentRect;
    int32_t left = outer.left;
    int32_t remaining = outer.right - outer.left + 1;
    for (int32_t i = 0;; ++i) {
        const int32_t cell = remaining / (count - i);
        if (i == index)
            return YRectangle{left, outer.top, left + cell - 1, outer.bottom};
        left += cell;
        remaining -= cell;
    }
}

// When there are fewer pixels than items, the first cells get width 0; their right edge lies
// before their left one, so no point hits them.
int32_t YSelector::HitTest(int32_t px, int32_t py)
{
    auto guard = LockShared();
    for (int32_t i = 0; i < items_.GetCount(); ++i) {
        const YRectangle r = GetItemRect(i);
        if (px >= r.left && px <= r.right && py >= r.top && py <= r.bottom)
            return i;
    }
    return -1;
}

void YSelector::GetContentSize(int32_t& contentWidth, int32_t& contentHeight)
{
    auto guard = LockShared();
    YMeasuringDrawer drawer(this);
    int32_t widest = 0, tallest = 0;
    for (const YContentRef* item : items_) {
        int32_t w = 0, h = 0;
        (*item)->MeasureSize(drawer.Get(), w, h);
        widest = std::max(widest, w);
        tallest = std::max(tallest, h);
    }
    // Every cell is as wide as the widest item plus 2, because the cells share the width equally:
    // 3 items, the widest 40, ask for 42 * 3 = 126.
    contentWidth = (widest + 2) * items_.GetCount();
    contentHeight = tallest + 2;
}

void YSelector::Arrange()
{
    // The selection is fetched from the value before the base class arranges, so a value changed
    // elsewhere shows up after any layout.
    Actualise();
    YControl::Arrange();
}

// Pulls the index from the bound value without notifying. The pointer is read under the shared
// lock, which is dropped before SelectItem asks for the exclusive one.
void YSelector::Actualise()
{
    InvalidateControl();
    YValue* value;
    {
        auto guard = LockShared();
        value = value_;
    }
    if (value != nullptr)
        SelectItem(YValueBinding<int32_t>(GetValueIndex(value)), false);
}

void YSelector::PaintContent(YDrawer* drawer)
{
    auto guard = LockShared();
    YColor colour;
    GetStateColor(colour, 1);
    const int32_t a = colour.alpha;
    // The overlays scale with the alpha of the state colour. At alpha 255 the focus fill gets 15,
    // the chosen cell 90 * 256 / 256 = 90 and the hovered cell 30; at alpha 127 the chosen cell
    // gets 45.
    if (IsFocusControl())
        drawer->FillRectangle(contentRect, WithAlpha(colour, (a * 15 + 15) >> 8), YColorOp::Alphablend);
    const int32_t chosen = *selection_.current;
    for (int32_t i = 0; i < items_.GetCount(); ++i) {
        const YRectangle r = GetItemRect(i);
        // In gradient mode only the chosen cell gets a background, and hovering leaves no mark.
        const bool inverts = HasFlag(FlagGradient) && i == chosen;
        if (inverts) {
            drawer->FillRectangleSplitGradient(r.left, r.top, r.right, r.bottom, colour,
                                               YTexturedStyle::GetGradientColor(colour, kGradientStep),
                                               kSplitBetweenRows, YColorOp::Alphablend);
        } else if (!HasFlag(FlagGradient) && i == chosen) {
            drawer->FillRectangle(r, WithAlpha(colour, (90 * (a + 1)) >> 8), YColorOp::Alphablend);
        } else if (!HasFlag(FlagGradient) && i == hoverIndex_) {
            drawer->FillRectangle(r, WithAlpha(colour, (30 * (a + 1)) >> 8), YColorOp::Alphablend);
        }
        // The flag belongs to the whole control, so it is set for this one Draw and restored
        // before the next cell.
        const uint8_t wasInverted = inverted;
        if (inverts)
            inverted = 1;
        (*items_[i])->Draw(drawer, r);
        inverted = wasInverted;
    }
}

void YSelector::SetHoverIndex(int32_t index)
{
    {
        auto guard = LockExclusive();
        // Mouse moves inside one cell end here and cause no repaint.
        if (hoverIndex_ == index)
            return;
        hoverIndex_ = index;
    }
    InvalidateControl();
}

bool YSelector::OnEvent(YSystemEvent* event)
{
    // Event positions are turned into control coordinates, which HitTest and contentRect use.
    const int32_t px = event->x - windowX, py = event->y - windowY;
    switch (event->type) {
    case YSystemEvent::LeftDown: {
        const YRectangle& outer = contentRect;
        const bool inside = px >= outer.left && px <= outer.right && py >= outer.top && py <= outer.bottom;
        if (const int32_t cell = HitTest(px, py); inside && cell >= 0)
            SelectItem(YValueBinding<int32_t>(cell), true);
        SetHoverIndex(HitTest(px, py));
        return true;
    }
    case YSystemEvent::MouseMove:
        SetHoverIndex(HitTest(px, py));
        return true;
    case YSystemEvent::MouseLeave:
        SetHoverIndex(-1);
        return true;
    case YSystemEvent::KeyDown:
        // At the first or last cell the key is still consumed, but nothing is selected or
        // notified; the selection does not wrap round.
        if (event->keyCode == KeyLeft) {
            if (GetSelection() > 0)
                SelectItem(YValueBinding<int32_t>(GetSelection() - 1), true);
            return true;
        }
        if (event->keyCode == KeyRight) {
            if (GetSelection() < GetItemCount() - 1)
                SelectItem(YValueBinding<int32_t>(GetSelection() + 1), true);
            return true;
        }
        break;
    case YSystemEvent::KeyUp:
        // The releases of the two arrow keys are consumed like their presses, so the base class
        // sees neither half.
        if (event->keyCode == KeyLeft || event->keyCode == KeyRight)
            return true;
        break;
    default:
        break;
    }
    return YControl::OnEvent(event);
}

int32_t YSelector::GetCursor(int32_t, int32_t, YCursor*&)
{
    return YControlValue::CursorLink;
}

bool YSelector::SaveState(YXmlItem* item)
{
    auto guard = LockShared();
    item->SetAttribute(SelectedKey(), *selection_.current);
    return true;
}

void YSelector::LoadState(YXmlItem* item)
{
    // The number is narrowed in 64 bits before the cast: 5000000000 becomes INT32_MAX, and
    // SelectItem then brings it down to the last item. Without the attribute the current selection
    // is applied again. A bound value is moved too, but no change is notified.
    int64_t selected = GetSelection();
    if (item->HasAttribute(SelectedKey()))
        selected = std::clamp<int64_t>(item->GetAttribute(SelectedKey()).ToInt64(10), INT32_MIN, INT32_MAX);
    SelectItem(YValueBinding<int32_t>(static_cast<int32_t>(selected)), false);
}
