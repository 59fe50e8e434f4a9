/*
 * Keeps a scrolled, selectable view over a list of item pointers. Adding, removing and arranging
 * end in Actualise, which clamps the cursor row, derives the column count or width and calls
 * UpdateRows for the visible range and the scroll bar; GetItemRect, HitTest and PaintContent then
 * work from that range. Input runs from OnEvent through OnPress or OnKeyDown to OnItemClicked,
 * which changes the selection and posts its event. Methods call each other while holding the
 * window's lock, so guards nest on one thread. A row height of 0 switches the geometry from plain
 * arithmetic to measuring rows.
 */
#pragma once
// The list control over a list of item pointers: one or more columns of rows of fixed or
// measured height, a selected row, optional multi-selection flags and check boxes, scrolled by
// a docked vertical scroll bar and painted row by row through the window's style. The item
// type supplies its flags, text and row content by name (see YItemFlags.h); every instance is
// a full copy of this code. Operations hold the window's lock (shared to read, exclusive to
// change) and only post their events, so handlers run later, outside the lock.
#include "core/YList.h"
#include "core/YTranslate.h"
#include "core/YXmlItem.h"
#include "graphics/YDrawer.h"
#include "gui/controls/YScrollBar.h"
#include "gui/core/control/YControl.h"
#include "gui/core/control/YControlContent.h"
#include "gui/core/layout/YLayouts.h"
#include "gui/core/control/YStyle.h"
#include "gui/core/events/YSystemEvent.h"
#include "gui/core/xml/YXmlAttributeReader.h"
#include "gui/lists/YItemFlags.h"

#include <algorithm>
#include <concepts>
#include <cstdint>

namespace YListBoxDefs {
// listFlags.
constexpr uint8_t OwnsItems = 0x01;
// The selection lives in the items' Selected flags and selectedIndex is only the cursor row;
// without this bit selectedIndex is the selection itself.
constexpr uint8_t MultiSelect = 0x02;
// Rows are chosen as the pointer passes over them; the wheel and dragging then do nothing.
constexpr uint8_t SelectOnMove = 0x04;
// A check box needs this bit and the item's own HasCheckBox flag; either one alone shows none.
constexpr uint8_t ItemChecks = 0x08;
constexpr uint8_t ItemMovable = 0x10;
// Decides which column value is derived: with the bit, columnCount comes from columnWidth; without
// it, columnWidth comes from columnCount.
constexpr uint8_t ComputeColumnCount = 0x20;
// Presses on disabled rows are ignored, and Actualise moves the cursor row down past them.
constexpr uint8_t SkipDisabled = 0x40;
// itemHeight is already in pixels, so GetItemHeight returns it without ScaleY.
constexpr uint8_t PixelItemHeight = 0x80;

constexpr int32_t ControlType = 17;
constexpr int32_t MetricItemHeight = 6;
constexpr int32_t MetricCheckBoxSize = 7;
constexpr int32_t CursorLink = 4;
constexpr int32_t CursorNo = 5;

// Virtual-key codes the list answers.
constexpr int32_t KeyEnter = 13;
// The codes 33 to 40 have no gap, and OnKeyUp relies on that when it tests them as one range.
constexpr int32_t KeyPageUp = 33;
constexpr int32_t KeyPageDown = 34;
constexpr int32_t KeyEnd = 35;
constexpr int32_t KeyHome = 36;
constexpr int32_t KeyLeft = 37;
constexpr int32_t KeyUp = 38;
constexpr int32_t KeyRight = 39;
constexpr int32_t KeyDown = 40;
constexpr int32_t KeyA = 65;

// Right and bottom lie below left and top, which callers test to tell that a row is not shown.
// Edges are inclusive, so 0, 0, 0, 0 would still cover one pixel.
inline const YRectangle EmptyRect{0, 0, -1, -1};
} // namespace YListBoxDefs

// A handler for windows that hold lists and trees: connected to an event of a child with the
// window as target, it re-actualises the window when the event is delivered.
inline void InvalidateTargetHandler(YEventTarget* target, intptr_t, void*)
{
    // The cast is unchecked, so only a YControl may be connected as the target.
    static_cast<YControl*>(target)->Actualise();
}

// Item types whose lists sort: CompareForSort answers the sign of this minus the other.
template <class Item>
concept YSortableItem = requires(const Item& a) {
    { a.CompareForSort(a) } -> std::convertible_to<int>;
};

template <class List>
class YListBoxT;

// Beyond the flag operations, an item type has to offer GetText, which also serves as the row's
// key in saved state, and GetDisplayContent, called for measuring and painting. The pointer to the
// list stays null until EnsureItemList runs or a list is assigned, so a method has to check it or
// go through GetItemCount and IsValidIndex.
template <class Item, int Kind>
class YListBoxT<YList<Item, Kind>> : public YControl
{
public:
    using ItemList = YList<Item, Kind>;
    using ItemType = Item;

    YListBoxT(YControl* parentControl, const YString& controlName);
    ~YListBoxT() override;

    // Operations of its own, after the control's.
    // Paints a row's content into the rectangle, 2 pixels in from the left and right.
    virtual void DrawItemContent(YDrawer* drawer, const YContentRef& content, YRectangle rectangle, uint8_t state,
                                 int32_t index);
    virtual void DrawItem(YDrawer* drawer, const YRectangle& rectangle, int32_t index);
    // The selection logic for a row chosen by a press, the wheel or a key.
    virtual void OnItemClicked(YSystemEvent* event, int32_t index);

    void LoadFromXml(YXmlItem* item) override;
    void GetContentSize(int32_t& contentWidth, int32_t& contentHeight) override;
    void Arrange() override;
    void PaintContent(YDrawer* drawer) override;
    // The re-actualisation: selection clamped, columns, visible range and scroll bar.
    void Actualise() override;
    void WriteHelp(YXmlItem* item) override;
    bool ProvidesItemHelp() override { return true; }
    bool OnEvent(YSystemEvent* event) override;
    int32_t GetCursor(int32_t cx, int32_t cy, YCursor*& custom) override;
    bool SaveState(YXmlItem* item) override;
    void LoadState(YXmlItem* item) override;

    // Items.
    void EnsureItemList();
    // The list owns the item from now on.
    void AddItem(Item* item);
    void Clear();
    void RemoveItemAt(int32_t index);
    void RemoveItem(Item* item);
    // The queued check events of the items [first, last] go before the items are deleted: their
    // handlers would be handed freed items. For the list and for holders of rows it does not own.
    void DropEventsOf(int32_t first, int32_t last)
    {
        // The range is not checked against the list and must lie inside it. An empty list arrives
        // as 0 to -1 and returns here.
        if (items == nullptr || first > last)
            return;
        // Compares item pointers found through the list, so it has to run while the items are
        // still in it.
        onItemCheck.DropPendingIf([this, first, last](const YOnItemParams<Item*>& params) {
            for (int32_t i = first; i <= last; ++i)
                if (items->items[i] == params.item)
                    return true;
            return false;
        });
    }
    // Nothing is checked: the list must exist and the index must be valid.
    Item* GetItem(int32_t index) const { return items->items[index]; }
    int32_t GetItemCount() const { return items != nullptr ? items->count : 0; }
    bool IsValidIndex(int32_t index) const;
    // Exact and case-sensitive; -1 for an empty text.
    int32_t FindItem(const YString& text) const;
    // Sorts the items of [first, last] by the item type's CompareForSort (sign of a minus b):
    // a quicksort that finishes short ranges by selection.
    void QuickSort(int32_t first, int32_t last)
        requires YSortableItem<Item>;
    void SelectionSort(int32_t first, int32_t last)
        requires YSortableItem<Item>;

    // Selection, checks and scrolling.
    void SetSelectedIndex(int32_t index, bool post);
    void SetItemSelected(int32_t index, bool selected, bool post);
    void SetAllFlag(bool selected, bool post);
    int32_t GetFirstSelectedIndex() const;
    void SetItemCheck(int32_t index, int32_t state, bool post);
    void SetCheckOfSelected(int32_t state, bool post);
    void ToggleCheck(int32_t index, bool post);
    // Check states and selected flags, without events.
    void ClearItemStates();
    void SetFirstVisibleIndex(int32_t index);
    void EnsureVisible(int32_t index);
    void OnScrollBarChange(YOnNotifyParams* params);

    // Geometry; points and rectangles in control coordinates.
    int32_t GetItemHeight();
    int32_t ComputeItemHeight(int32_t index);
    YRectangle GetItemRect(int32_t index);
    YRectangle GetCheckBoxRect(int32_t index);
    // -1 only without items; otherwise clamped to the items.
    int32_t HitTest(int32_t cx, int32_t cy);
    void UpdateRows();
    void RepaintItem(int32_t index);
    void SetItemHeight(int32_t height);
    void SetColumnWidth(int32_t value);
    void SetComputeColumnCount(bool on);

    bool HasFlag(uint8_t flag) const { return (listFlags & flag) != 0; }
    void SetListFlag(uint8_t flag, bool on)
    {
        listFlags = on ? static_cast<uint8_t>(listFlags | flag) : static_cast<uint8_t>(listFlags & ~flag);
    }
    bool HasFixedRows() const { return itemHeight != 0; }

    ItemList* items = nullptr;
    int32_t checkBoxMargin = 4;
    // 0 means that each row is measured from its content, which is also the start value when there
    // is no style. Other values are unscaled unless PixelItemHeight is set.
    int32_t itemHeight = 0;
    int32_t columnCount = 1;
    int32_t columnWidth = 10;
    int32_t minVisibleRows = 2;
    // Stays 0 for an empty list, so test it with IsValidIndex before use.
    int32_t selectedIndex = 0;
    // The fixed end of a Shift range. SetSelectedIndex moves it along with the cursor row; a Shift
    // click leaves it.
    int32_t anchorIndex = 0;
    int32_t firstVisible = 0;
    // Includes rows cut off at the bottom and, with fixed rows, empty grid cells, so firstVisible
    // + visibleCount may run past the last item.
    int32_t visibleCount = 1;
    // The page size of scrolling. With items present it is 0 only when fixed rows are taller than
    // the area.
    int32_t fullyVisibleCount = 1;
    // Kept up to date for fixed rows only; 0 makes GetItemRect answer the empty rectangle.
    int32_t fullRows = 1;
    bool pressed = false;
    // Set by a DragStep that moved rows, so that the release posts onItemsMoved once after the
    // onItemsMove events of the single steps.
    bool moved = false;
    YScrollBar* scrollBar = nullptr;
    YEvent<YOnNotifyParams> onSelectionChange;
    // Carries the item pointer, which is why pending events must go before an owned item is
    // deleted.
    YEvent<YOnItemParams<Item*>> onItemCheck;
    YEvent<YOnNotifyParams> onFirstVisibleChange;
    YEvent<YOnNotifyParams> onItemsMove;
    YEvent<YOnNotifyParams> onItemsMoved;
    YEvent<YOnNotifyParams> onEnter;
    uint8_t listFlags = YListBoxDefs::OwnsItems;

protected:
    YRectangle ItemArea()
    {
        YRectangle area;
        GetContentRect(area);
        return area;
    }
    int32_t CheckBoxSize() const
    {
        YStyle* current = GetStyle();
        return current != nullptr ? current->GetMetric(YListBoxDefs::MetricCheckBoxSize) : 0;
    }
    bool ShowsCheckBox(const Item* item) const
    {
        return HasFlag(YListBoxDefs::ItemChecks) && (item->GetFlags() & YItemFlags::HasCheckBox) != 0;
    }
    // False without a top window; the setters that ask then leave the layout to the next
    // Actualise.
    bool LiveUpdate() const { return topWindow != nullptr && topWindow->liveUpdate; }
    void PostNotify(YEvent<YOnNotifyParams>& event) { event.Post(&YGlobalEventProcessor(), YOnNotifyParams{nullptr, this}); }
    // Neither may be below 1 where the layout divides by them.
    int32_t Columns() const { return std::max(columnCount, 1); }
    int32_t ColumnWidth() const { return std::max(columnWidth, 1); }
    // A fixed row height that never divides by zero.
    int32_t RowHeight() { return std::max(GetItemHeight(), 1); }

    // The measured height of a row with a drawer lent for the walk (null: one of its own).
    int32_t MeasureRow(int32_t index, YDrawer* drawer);

    // The column-by-column layout of measured rows from a first index, as the view shows
    // it; visit (index, column, top, height) -> false stops the walk.
    struct MeasuredPass
    {
        int32_t visible = 0;
        int32_t fully = 0;
        // The first item not reached by the walk; a value of at least the item count means that
        // the list's end was reached.
        int32_t next = 0;
        // The last column ended with a row that passes the bottom edge.
        bool cutOff = false;
    };
    template <class Visit>
    MeasuredPass WalkMeasured(int32_t first, YDrawer* drawer, Visit visit);
    MeasuredPass WalkMeasured(int32_t first, YDrawer* drawer)
    {
        return WalkMeasured(first, drawer, [](int32_t, int32_t, int32_t, int32_t) { return true; });
    }

    // The sorts' element operations by index.
    // The bodies test the constraint again: clang instantiates constrained members of an
    // explicitly instantiated list whose items do not sort.
    auto CompareItemsAt()
        requires YSortableItem<Item>
    {
        if constexpr (YSortableItem<Item>)
            return [this](int32_t i, int32_t j) { return items->items[i]->CompareForSort(*items->items[j]); };
        else
            return [](int32_t, int32_t) { return 0; };
    }
    auto SwapItemsAt()
    {
        return [this](int32_t i, int32_t j) { std::swap(items->items[i], items->items[j]); };
    }

    // Press handling, shared by presses and select-on-move.
    bool OnPress(YSystemEvent* event, bool isPress);
    bool OnKeyDown(YSystemEvent* event);
    bool OnKeyUp(YSystemEvent* event);
    void DragStep(int32_t cx, int32_t cy);
    bool HandledEnterKey() const;
};

// ---------------------------------------------------------------------------------------------
// Construction.

template <class Item, int Kind>
YListBoxT<YList<Item, Kind>>::YListBoxT(YControl* parentControl, const YString& controlName)
    : YControl(parentControl, controlName)
{
    YStyle* current = GetStyle();
    itemHeight = current != nullptr ? current->GetMetric(YListBoxDefs::MetricItemHeight) : 0;
    SetControlType(YListBoxDefs::ControlType);
    showsPressedState = 0;
    // Actualise and UpdateRows use the bar without a null check, so it has to exist before the
    // list is laid out.
    scrollBar = new YScrollBar(this, YString("VScrollBar"), 0, 0, 100, 0, 10, 1);
    scrollBar->onChange.template Connect<&YListBoxT::OnScrollBarChange>(this);
    auto* side = new YLayoutRight(this);
    side->AddControl(scrollBar);
    ApplyStyleSize();
}

template <class Item, int Kind>
YListBoxT<YList<Item, Kind>>::~YListBoxT()
{
    // Takes items that belong to someone else out of the list first, so that deleting the list
    // does not delete them too.
    if (items != nullptr && !HasFlag(YListBoxDefs::OwnsItems))
        items->Clear(true);
    delete items;
}

// ---------------------------------------------------------------------------------------------
// Items.

template <class Item, int Kind>
void YListBoxT<YList<Item, Kind>>::EnsureItemList()
{
    auto guard = LockShared();
    if (items == nullptr)
        items = new ItemList;
}

template <class Item, int Kind>
void YListBoxT<YList<Item, Kind>>::AddItem(Item* item)
{
    auto guard = LockExclusive();
    EnsureItemList();
    items->Add(item);
    Actualise();
}

template <class Item, int Kind>
void YListBoxT<YList<Item, Kind>>::Clear()
{
    auto guard = LockExclusive();
    if (items == nullptr)
        return;
    // Items the list does not own live on after this, so their queued events are left to be
    // delivered.
    if (HasFlag(YListBoxDefs::OwnsItems))
        DropEventsOf(0, items->count - 1);
    items->Clear(!HasFlag(YListBoxDefs::OwnsItems));
    Actualise();
}

template <class Item, int Kind>
void YListBoxT<YList<Item, Kind>>::RemoveItemAt(int32_t index)
{
    auto guard = LockExclusive();
    if (!IsValidIndex(index))
        return;
    if (HasFlag(YListBoxDefs::OwnsItems))
        DropEventsOf(index, index);
    items->RemoveAt(index, !HasFlag(YListBoxDefs::OwnsItems));
    // Brings selectedIndex back into range: removing the last of 5 rows while row 4 is selected
    // gives 3. After the removal of an earlier row the number stays, and so names the item that
    // moved up.
    Actualise();
}

template <class Item, int Kind>
void YListBoxT<YList<Item, Kind>>::RemoveItem(Item* item)
{
    auto guard = LockExclusive();
    for (int32_t i = 0; i < GetItemCount(); ++i)
        if (items->items[i] == item) {
            // Ends after the first match, as the removal has shifted the rows and changed the
            // count.
            RemoveItemAt(i);
            return;
        }
}

template <class Item, int Kind>
bool YListBoxT<YList<Item, Kind>>::IsValidIndex(int32_t index) const
{
    auto guard = LockShared();
    return items != nullptr && index >= 0 && index < items->count;
}

template <class Item, int Kind>
int32_t YListBoxT<YList<Item, Kind>>::FindItem(const YString& text) const
{
    auto guard = LockShared();
    if (text.IsEmpty() || items == nullptr)
        return -1;
    // The first match wins, so rows that share a text cannot be told apart by it. SaveState and
    // LoadState depend on this lookup.
    for (int32_t i = 0; i < items->count; ++i)
        if (items->items[i]->GetText() == text)
            return i;
    return -1;
}

template <class Item, int Kind>
void YListBoxT<YList<Item, Kind>>::QuickSort(int32_t first, int32_t last)
    requires YSortableItem<Item>
{
    if constexpr (YSortableItem<Item>) {
        auto guard = LockExclusive();
        // Only the item pointers move. The cursor row keeps its number and nothing is repainted or
        // posted, so the caller has to refresh the view and choose the row anew if the selection
        // is to follow its item. The range is passed on unchecked.
        if (items != nullptr)
            YContainerStorage::QuickSort(first, last, CompareItemsAt(), SwapItemsAt());
    }
}

template <class Item, int Kind>
void YListBoxT<YList<Item, Kind>>::SelectionSort(int32_t first, int32_t last)
    requires YSortableItem<Item>
{
    if constexpr (YSortableItem<Item>) {
        auto guard = LockExclusive();
        if (items != nullptr)
            YContainerStorage::SelectionSort(first, last, CompareItemsAt(), SwapItemsAt());
    }
}

// ---------------------------------------------------------------------------------------------
// Selection and checks.

template <class Item, int Kind>
void YListBoxT<YList<Item, Kind>>::SetSelectedIndex(int32_t index, bool post)
{
    auto guard = LockExclusive();
    // An index outside the list is ignored and not clamped. Choosing the current row again posts
    // nothing, so handlers hear of changes only.
    if (!IsValidIndex(index) || index == selectedIndex)
        return;
    if (HasFixedRows()) {
        RepaintItem(selectedIndex);
        selectedIndex = anchorIndex = index;
        RepaintItem(index);
    } else {
        // A measured row's content may depend on being selected, since MeasureRow passes that on.
        // Heights and the positions of later rows can therefore change, and repainting two rows
        // would not be enough.
        InvalidateControl();
        selectedIndex = anchorIndex = index;
    }
    EnsureVisible(index);
    if (post)
        PostNotify(onSelectionChange);
}

template <class Item, int Kind>
void YListBoxT<YList<Item, Kind>>::SetItemSelected(int32_t index, bool selected, bool post)
{
    auto guard = LockExclusive();
    if (!HasFlag(YListBoxDefs::MultiSelect) || !IsValidIndex(index))
        return;
    Item* item = items->items[index];
    if (((item->GetFlags() & YItemFlags::Selected) != 0) == selected)
        return;
    // Changes the flag alone; the cursor row and the anchor stay where they are.
    item->SetFlag(YItemFlags::Selected, selected);
    RepaintItem(index);
    if (post)
        PostNotify(onSelectionChange);
}

template <class Item, int Kind>
void YListBoxT<YList<Item, Kind>>::SetAllFlag(bool selected, bool post)
{
    auto guard = LockExclusive();
    if (!HasFlag(YListBoxDefs::MultiSelect))
        return;
    for (int32_t i = 0; i < GetItemCount(); ++i)
        items->items[i]->SetFlag(YItemFlags::Selected, selected);
    // One event for the whole list, posted even when no flag changed.
    if (post)
        PostNotify(onSelectionChange);
    InvalidateControl();
}

template <class Item, int Kind>
int32_t YListBoxT<YList<Item, Kind>>::GetFirstSelectedIndex() const
{
    auto guard = LockShared();
    // Looks at the item flags only and does not consult selectedIndex, which holds the choice of a
    // single-selection list.
    for (int32_t i = 0; i < GetItemCount(); ++i)
        if ((items->items[i]->GetFlags() & YItemFlags::Selected) != 0)
            return i;
    return -1;
}

template <class Item, int Kind>
void YListBoxT<YList<Item, Kind>>::SetItemCheck(int32_t index, int32_t state, bool post)
{
    auto guard = LockExclusive();
    if (!IsValidIndex(index))
        return;
    Item* item = items->items[index];
    // Masking both sides leaves only the check bits: state 5 counts as 1 and changes nothing on a
    // row already at 1.
    if ((item->GetFlags() & YItemFlags::CheckMask) == (state & YItemFlags::CheckMask))
        return;
    item->SetCheckState(state & YItemFlags::CheckMask);
    RepaintItem(index);
    if (post)
        onItemCheck.PostWithValues(&YGlobalEventProcessor(), this, item);
}

template <class Item, int Kind>
void YListBoxT<YList<Item, Kind>>::SetCheckOfSelected(int32_t state, bool post)
{
    auto guard = LockExclusive();
    if (!HasFlag(YListBoxDefs::MultiSelect))
        return;
    // Both bits must be set, so rows that are selected but disabled keep their state. Each row
    // that does change posts its own event.
    constexpr uint8_t wanted = YItemFlags::Selected | YItemFlags::Enabled;
    for (int32_t i = 0; i < GetItemCount(); ++i)
        if ((items->items[i]->GetFlags() & wanted) == wanted)
            SetItemCheck(i, state, post);
    InvalidateControl();
}

template <class Item, int Kind>
void YListBoxT<YList<Item, Kind>>::ToggleCheck(int32_t index, bool post)
{
    auto guard = LockExclusive();
    if (!IsValidIndex(index))
        return;
    const uint8_t flags = items->items[index]->GetFlags();
    // Any non-zero state goes to 0, so 2 and 3 are cleared like 1, and a toggle only ever sets 0
    // or 1.
    const int32_t toggled = (flags & YItemFlags::CheckMask) == 0 ? 1 : 0;
    // The toggled row decides for the whole selection: if it is unchecked, the selected enabled
    // rows all become 1, instead of each being flipped by itself.
    if (HasFlag(YListBoxDefs::MultiSelect) && (flags & YItemFlags::Selected) != 0)
        SetCheckOfSelected(toggled, post);
    else if ((flags & YItemFlags::Enabled) != 0)
        SetItemCheck(index, toggled, post);
}

template <class Item, int Kind>
void YListBoxT<YList<Item, Kind>>::ClearItemStates()
{
    auto guard = LockExclusive();
    for (int32_t i = 0; i < GetItemCount(); ++i) {
        items->items[i]->SetCheckState(0);
        items->items[i]->SetFlag(YItemFlags::Selected, false);
    }
}

// ---------------------------------------------------------------------------------------------
// Scrolling.

template <class Item, int Kind>
void YListBoxT<YList<Item, Kind>>::SetFirstVisibleIndex(int32_t a)
{
    auto guard = LockExclusive();
    const int32_t n = GetItemCount();
    if (n == 0)
        return;
    const int32_t columns = Columns();
    if (HasFixedRows() && columns > 1) {
        // A grid starts at whole lines. With 3 columns, 10 items and 6 full cells, a start of 9
        // meets 10 + 3 < 6 + 9 and becomes 3 * ((3 + 10 - 6) / 3) = 6, so the view shows items 6
        // to 9 and not item 9 alone.
        a = columns * (a / columns);
        if (n + columns < fullyVisibleCount + a)
            a = columns * ((columns + n - fullyVisibleCount) / columns);
    } else if (n < a + fullyVisibleCount) {
        // Keeps the end of the list at the bottom: 10 items with 4 fully visible turn 8 into 6.
        // When everything fits the result is negative, and the clamp below raises it to 0.
        a = n - fullyVisibleCount;
    }
    a = std::clamp(a, 0, n - 1);
    // Ends the round trip with the scroll bar: UpdateRows takes firstVisible from the bar, so a
    // notification for that same position finds nothing to do.
    if (a == firstVisible)
        return;
    firstVisible = a;
    InvalidateControl();
    UpdateRows();
    PostNotify(onFirstVisibleChange);
}

template <class Item, int Kind>
void YListBoxT<YList<Item, Kind>>::EnsureVisible(int32_t index)
{
    auto guard = LockShared();
    const int32_t n = GetItemCount();
    if (n == 0)
        return;
    const int32_t i = std::clamp(index, 0, n - 1);
    // Fixed rows taller than the area: the row goes to the top, because the formula below would
    // give i + 1 and scroll past it.
    if (fullyVisibleCount == 0) {
        SetFirstVisibleIndex(i);
        return;
    }
    if (i < firstVisible) {
        SetFirstVisibleIndex(i);
        InvalidateControl();
        return;
    }
    auto exclusive = LockExclusive();
    if (i >= firstVisible + fullyVisibleCount) {
        int32_t before = firstVisible;
        SetFirstVisibleIndex(i - fullyVisibleCount + 1);
        // Measured rows change the fully visible count with the start: step on until it fits.
        const int32_t step = HasFixedRows() ? Columns() : 1;
        // Grids need this too, as their start is rounded down: with 3 columns and 6 full cells,
        // row 10 asks for start 5, gets 3 and so ends at 8; one more step gives 6 to 11. The test
        // against before ends the loop once the start no longer advances, as at the end of the
        // list.
        while (i >= firstVisible + fullyVisibleCount && fullyVisibleCount > 0 && firstVisible > before) {
            before = firstVisible;
            SetFirstVisibleIndex(firstVisible + step);
        }
    }
    InvalidateControl();
}

template <class Item, int Kind>
void YListBoxT<YList<Item, Kind>>::OnScrollBarChange(YOnNotifyParams*)
{
    auto guard = LockExclusive();
    SetFirstVisibleIndex(scrollBar->position);
}

// ---------------------------------------------------------------------------------------------
// Geometry.

template <class Item, int Kind>
int32_t YListBoxT<YList<Item, Kind>>::GetItemHeight()
{
    return HasFlag(YListBoxDefs::PixelItemHeight) ? itemHeight : ScaleY(itemHeight);
}

template <class Item, int Kind>
int32_t YListBoxT<YList<Item, Kind>>::MeasureRow(int32_t index, YDrawer* drawer)
{
    auto guard = LockShared();
    if (items == nullptr || index < 0 || index >= items->count)
        return 0;
    const Item* item = items->items[index];
    const YRectangle area = ItemArea();
    int32_t w = area.right - area.left + 1;
    if (ShowsCheckBox(item))
        w -= CheckBoxSize() + 2 * checkBoxMargin;
    const YContentRef content = item->GetDisplayContent(this, index == selectedIndex ? 1 : 0);
    if (!content)
        return 0;
    if (drawer == nullptr) {
        YMeasuringDrawer own(this);
        // When the check box leaves no width, the natural height is taken instead.
        return w > 0 ? content->HeightForWidth(own.Get(), w, nullptr) : content->NaturalHeight(own.Get());
    }
    return w > 0 ? content->HeightForWidth(drawer, w, nullptr) : content->NaturalHeight(drawer);
}

template <class Item, int Kind>
int32_t YListBoxT<YList<Item, Kind>>::ComputeItemHeight(int32_t index)
{
    return MeasureRow(index, nullptr);
}

template <class Item, int Kind>
template <class Visit>
typename YListBoxT<YList<Item, Kind>>::MeasuredPass
YListBoxT<YList<Item, Kind>>::WalkMeasured(int32_t first, YDrawer* drawer, Visit visit)
{
    // Example from row 0 with an area 100 high and rows of 30: one column visits 4 rows, 3 of them
    // full, and ends with next 4 and cutOff set. With two columns the fourth row opens the second
    // column, which gives 7 visited, 6 full and next 7.
    MeasuredPass pass;
    const YRectangle area = ItemArea();
    const int32_t count = GetItemCount();
    const int32_t columns = Columns();
    int32_t i = first;
    for (int32_t c = 0; c < columns && i < count; ++c) {
        int32_t top = area.top;
        while (i < count) {
            const int32_t h = MeasureRow(i, drawer);
            // An item that does not fit starts the next column; the last column shows it cut.
            if (c < columns - 1 && top + h - 1 > area.bottom)
                break;
            ++pass.visible;
            // A stopped walk counts its last row as visible but not as full, and next points
            // behind it.
            if (!visit(i, c, top, h)) {
                pass.next = i + 1;
                return pass;
            }
            top += h;
            // Advances even for a row of height 0, so the loop ends at the item count at the
            // latest.
            ++i;
            // top is now the first line below the row, so a row that ends exactly on area.bottom
            // counts as full.
            if (top - 1 > area.bottom) {
                if (c == columns - 1)
                    pass.cutOff = true;
                break;
            }
            ++pass.fully;
        }
    }
    pass.next = i;
    return pass;
}

template <class Item, int Kind>
void YListBoxT<YList<Item, Kind>>::UpdateRows()
{
    auto guard = LockExclusive();
    const int32_t count = GetItemCount();
    if (count == 0) {
        visibleCount = fullyVisibleCount = 0;
        scrollBar->SetValues(0, 0, 0, 1, false);
        scrollBar->SetEnabled(false);
        return;
    }
    const YRectangle area = ItemArea();
    const int32_t columns = Columns();
    int32_t maximum;
    if (HasFixedRows()) {
        const int32_t h = RowHeight();
        const int32_t areaHeight = area.bottom - area.top + 1;
        // Example: 105 pixels, rows of 20 and 2 columns give 5 full rows, 10 full cells and 12
        // visible ones, as the last 5 pixels show a cut row in both columns.
        fullRows = std::max(0, areaHeight / h);
        fullyVisibleCount = columns * fullRows;
        visibleCount = fullyVisibleCount + (areaHeight > 0 && areaHeight % h != 0 ? columns : 0);
        // A grid rounds the count up to whole lines: 11 items in 2 columns give 2 * (12 / 2) = 12.
        maximum = columns < 2 ? count - 1 : columns * ((columns + count - 1) / columns);
    } else {
        YMeasuringDrawer drawer(this);
        MeasuredPass pass = WalkMeasured(firstVisible, drawer.Get());
        // The list's end is reached although rows above are hidden, as after removals or with a
        // taller area. Earlier rows are taken in as far as they fit, so that no needless gap stays
        // at the bottom.
        if (pass.next >= count && firstVisible > 0) {
            if (columns == 1) {
                // Everything from the first visible row fits: take in whole rows from above.
                int32_t top = area.top;
                for (int32_t i = firstVisible; i < count; ++i)
                    top += MeasureRow(i, drawer.Get());
                // Example: area of 100, rows of 30, 5 items, start 3. Rows 3 and 4 use 60, row 2
                // brings that to 90 and row 1 would need 120, so the start becomes 2. The min
                // covers a start that lies beyond the items after a removal.
                for (int32_t j = std::min(firstVisible - 1, count - 1); j >= 0; --j) {
                    const int32_t h = MeasureRow(j, drawer.Get());
                    if (top + h - 1 > area.bottom)
                        break;
                    top += h;
                    ++pass.visible;
                    ++pass.fully;
                    firstVisible = j;
                }
            } else {
                // An earlier start can shift the column breaks, so heights cannot simply be added
                // up. The walk is repeated for each start, and the last one that still reaches the
                // end uncut is kept.
                for (int32_t s = firstVisible - 1; s >= 0; --s) {
                    const MeasuredPass earlier = WalkMeasured(s, drawer.Get());
                    if (earlier.cutOff || earlier.next < count)
                        break;
                    firstVisible = s;
                    pass = earlier;
                }
            }
        }
        // At least 1 even when the only row shown is cut, so that EnsureVisible can go on
        // calculating with it.
        fullyVisibleCount = std::max(pass.fully, 1);
        visibleCount = std::max(pass.visible, fullyVisibleCount);
        maximum = count - 1;
    }
    scrollBar->SetValues(0, maximum, firstVisible, fullyVisibleCount, false);
    // The bar's position is read back as the final one, so the rows and the bar agree.
    firstVisible = scrollBar->position;
}

template <class Item, int Kind>
YRectangle YListBoxT<YList<Item, Kind>>::GetItemRect(int32_t index)
{
    auto guard = LockShared();
    if (GetItemCount() == 0 || index < firstVisible || index >= firstVisible + visibleCount)
        return YListBoxDefs::EmptyRect;
    const YRectangle area = ItemArea();
    const int32_t columns = Columns();
    const int32_t cellWidth = ColumnWidth();
    if (HasFixedRows()) {
        if (fullRows == 0)
            return YListBoxDefs::EmptyRect;
        const int32_t h = RowHeight();
        const int32_t k = index - firstVisible;
        const int32_t left = area.left + (k % columns) * cellWidth;
        const int32_t top = area.top + (k / columns) * h;
        return {left, top, left + cellWidth - 1, top + h - 1};
    }
    YRectangle found = YListBoxDefs::EmptyRect;
    YMeasuringDrawer drawer(this);
    WalkMeasured(firstVisible, drawer.Get(), [&](int32_t i, int32_t c, int32_t top, int32_t h) {
        if (i != index)
            return true;
        const int32_t left = area.left + c * cellWidth;
        found = {left, top, left + cellWidth - 1, top + h - 1};
        return false;
    });
    return found;
}

template <class Item, int Kind>
YRectangle YListBoxT<YList<Item, Kind>>::GetCheckBoxRect(int32_t index)
{
    auto guard = LockShared();
    const YRectangle r = GetItemRect(index);
    // Hands on the empty rectangle of a hidden row, so point tests against it fail.
    if (r.right < r.left || r.bottom < r.top)
        return r;
    const int32_t s = CheckBoxSize();
    const int32_t h = HasFixedRows() ? GetItemHeight() : ComputeItemHeight(index);
    YRectangle box;
    box.left = r.left + checkBoxMargin;
    box.right = box.left + s - 1;
    // Centred with both halves rounded down: height 20 and size 13 give 10 - 6 = 4 pixels above
    // the box and 3 below.
    box.top = r.top + h / 2 - s / 2;
    box.bottom = box.top + s - 1;
    return box;
}

template <class Item, int Kind>
int32_t YListBoxT<YList<Item, Kind>>::HitTest(int32_t cx, int32_t cy)
{
    auto guard = LockShared();
    const int32_t count = GetItemCount();
    if (count == 0)
        return -1;
    const YRectangle area = ItemArea();
    const int32_t columns = Columns();
    // Points left of the first or right of the last column count for that column, so a drag that
    // leaves the list sideways still finds a row.
    const int32_t c = std::clamp((cx - area.left) / ColumnWidth(), 0, columns - 1);
    const int32_t dy = cy - area.top;
    int32_t index;
    if (HasFixedRows()) {
        // Example: start 4, 2 columns and rows of 20; a point 45 pixels down in column 1 gives 4 +
        // 1 + 2 * 2 = 9.
        index = firstVisible + c + (dy / RowHeight()) * columns;
    } else {
        YMeasuringDrawer drawer(this);
        const int32_t span = area.bottom - area.top;
        if (dy < 0) {
            // Outside the area the first visible row's height serves as the unit: 45 pixels above
            // with a height of 20 gives start - 2, so a drag scrolls further the farther out the
            // pointer is.
            index = firstVisible + dy / std::max(MeasureRow(firstVisible, drawer.Get()), 1);
        } else if (dy > span) {
            index = firstVisible + visibleCount + (dy - span) / std::max(MeasureRow(firstVisible, drawer.Get()), 1);
        } else {
            int32_t i = firstVisible;
            index = -1;
            for (int32_t column = 0; column <= c && index < 0; ++column) {
                int32_t sum = 0;
                while (i < count) {
                    const int32_t h = MeasureRow(i, drawer.Get());
                    if (h + sum - 1 > span)
                        break;
                    sum += h;
                    if (column == c && sum > dy) {
                        index = i;
                        break;
                    }
                    ++i;
                    if (sum >= span)
                        break;
                }
            }
            // Below the last row of the column: the first item of the next column, or past
            // the last column the item after it.
            if (index < 0)
                index = c == columns - 1 ? i + 1 : i;
        }
    }
    // With items present the result is always a valid index, even for a point beside or below the
    // rows. A caller that must know whether a point is really on a row or box has to compare
    // rectangles itself.
    return std::clamp(index, 0, count - 1);
}

template <class Item, int Kind>
void YListBoxT<YList<Item, Kind>>::RepaintItem(int32_t index)
{
    auto guard = LockShared();
    if (!IsValidIndex(index))
        return;
    const YRectangle r = GetItemRect(index);
    if (r.right >= r.left && r.bottom >= r.top)
        InvalidateRect(r);
}

template <class Item, int Kind>
void YListBoxT<YList<Item, Kind>>::SetItemHeight(int32_t value)
{
    auto guard = LockExclusive();
    if (value == itemHeight)
        return;
    itemHeight = value;
    if (LiveUpdate())
        Actualise();
}

template <class Item, int Kind>
void YListBoxT<YList<Item, Kind>>::SetColumnWidth(int32_t value)
{
    auto guard = LockExclusive();
    // Does not lay out the list. Without ComputeColumnCount the next Actualise replaces the value
    // with the area's width divided by the columns.
    columnWidth = std::max(value, 1);
}

template <class Item, int Kind>
void YListBoxT<YList<Item, Kind>>::SetComputeColumnCount(bool on)
{
    auto guard = LockExclusive();
    if (HasFlag(YListBoxDefs::ComputeColumnCount) == on)
        return;
    SetListFlag(YListBoxDefs::ComputeColumnCount, on);
    if (LiveUpdate())
        Actualise();
}

// ---------------------------------------------------------------------------------------------
// Control operations.

template <class Item, int Kind>
void YListBoxT<YList<Item, Kind>>::GetContentSize(int32_t& contentWidth, int32_t& contentHeight)
{
    auto guard = LockShared();
    // Asks for the width of the check boxes and their margins only; texts do not count. Measured
    // rows have an itemHeight of 0 and so ask for no height either.
    contentWidth = (CheckBoxSize() + 2 * checkBoxMargin) * Columns();
    contentHeight = GetItemHeight() * minVisibleRows;
}

template <class Item, int Kind>
void YListBoxT<YList<Item, Kind>>::Arrange()
{
    auto guard = LockExclusive();
    YControl::Arrange();
    // Follows the control's own arranging, as the rows are laid out from the content rectangle.
    Actualise();
}

template <class Item, int Kind>
void YListBoxT<YList<Item, Kind>>::Actualise()
{
    auto guard = LockExclusive();
    if (items != nullptr) {
        const int32_t n = items->count;
        if (selectedIndex < 0)
            selectedIndex = 0;
        // Stops at the last row even if that one is disabled too, so the index stays inside the
        // list.
        if (selectedIndex < n && HasFlag(YListBoxDefs::SkipDisabled))
            while (selectedIndex < n - 1 && (items->items[selectedIndex]->GetFlags() & YItemFlags::Enabled) == 0)
                ++selectedIndex;
        // With no items this is max(min(x, -1), 0) = 0, which IsValidIndex rejects further down.
        selectedIndex = std::max(std::min(selectedIndex, n - 1), 0);
        const YRectangle area = ItemArea();
        // Example: 205 pixels and a columnWidth of 50 give 4 columns; without ComputeColumnCount,
        // 2 columns give a width of 102.
        const int32_t w = area.right - area.left + 1;
        // A narrow area still shows one column: neither value may fall below 1.
        if (HasFlag(YListBoxDefs::ComputeColumnCount))
            columnCount = std::max(w / ColumnWidth(), 1);
        else
            columnWidth = std::max(w / Columns(), 1);
        // Needs the column values set above, and has to come before RepaintItem, which asks for
        // the row's rectangle.
        UpdateRows();
        // After a layout, a multi-selection list with items has at least one flagged row. The
        // cursor row is taken if there is none, without an event.
        if (HasFlag(YListBoxDefs::MultiSelect) && GetFirstSelectedIndex() < 0 && IsValidIndex(selectedIndex)) {
            items->items[selectedIndex]->SetFlag(YItemFlags::Selected, true);
            RepaintItem(selectedIndex);
        }
    } else {
        scrollBar->SetValues(0, 0, 0, 1, false);
        scrollBar->SetEnabled(false);
    }
    InvalidateControl();
}

template <class Item, int Kind>
void YListBoxT<YList<Item, Kind>>::PaintContent(YDrawer* drawer)
{
    auto guard = LockShared();
    if (items == nullptr)
        return;
    const YRectangle area = ItemArea();
    const YRectangle saved = drawer->GetClipRectangle();
    const YRectangle clip = YIntersect(saved, area);
    const int32_t count = items->count;
    // Each row draws under the clip of its own rectangle, so a long text or a cut row cannot paint
    // over its neighbours. Rows outside the part to repaint are skipped.
    const auto paintRow = [&](int32_t i, const YRectangle& r) {
        const YRectangle c = YIntersect(r, clip);
        if (c.right < c.left || c.bottom < c.top)
            return;
        drawer->SetClipRectangle(c);
        DrawItem(drawer, r, i);
    };
    if (HasFixedRows()) {
        for (int32_t k = 0; k < visibleCount; ++k) {
            const int32_t i = firstVisible + k;
            if (i < 0 || i >= count)
                break;
            const YRectangle r = GetItemRect(i);
            if (r.top > area.bottom)
                break;
            paintRow(i, r);
        }
    } else {
        // One walk of the layout gives every row's rectangle.
        const int32_t cellWidth = ColumnWidth();
        const int32_t last = firstVisible + visibleCount;
        YMeasuringDrawer measuring(this);
        WalkMeasured(firstVisible, measuring.Get(), [&](int32_t i, int32_t c, int32_t top, int32_t h) {
            // When the rows fill the area exactly, the walk still visits the row that starts one
            // pixel below it; painting ends there.
            if (i >= last || top > area.bottom)
                return false;
            const int32_t left = area.left + c * cellWidth;
            paintRow(i, {left, top, left + cellWidth - 1, top + h - 1});
            return true;
        });
    }
    drawer->SetClipRectangle(saved);
}

template <class Item, int Kind>
void YListBoxT<YList<Item, Kind>>::DrawItem(YDrawer* drawer, const YRectangle& r, int32_t index)
{
    YContentRef content;
    uint8_t flags;
    bool cursor;
    bool checkBox;
    {
        auto guard = LockShared();
        if (!IsValidIndex(index))
            return;
        const Item* item = items->items[index];
        flags = item->GetFlags();
        cursor = index == selectedIndex;
        // The flag is set in this copy only, so a single-selection list is drawn with its row
        // selected while the item's own flags stay untouched.
        if (cursor && !HasFlag(YListBoxDefs::MultiSelect))
            flags |= YItemFlags::Selected;
        checkBox = ShowsCheckBox(item);
        content = item->GetDisplayContent(this, flags);
    }
    uint8_t state = 0;
    GetState(state);
    // The bit is only ever taken away: a disabled row looks disabled in an enabled control, but an
    // enabled row does not look enabled in a disabled one.
    if ((flags & YItemFlags::Enabled) == 0)
        state &= static_cast<uint8_t>(~StateEnabled);
    const uint8_t saved = drawer->GetState();
    drawer->SetState(state);
    int32_t contentLeft = r.left;
    if (YStyle* current = GetStyle()) {
        current->DrawListItem(this, drawer, r, flags, cursor);
        if (checkBox) {
            const YRectangle box = GetCheckBoxRect(index);
            current->DrawCheckMark(this, drawer, flags & YItemFlags::CheckMask, box);
            contentLeft = box.right + checkBoxMargin;
        }
    }
    if (content)
        DrawItemContent(drawer, content, {contentLeft, r.top, r.right, r.bottom}, state, index);
    drawer->SetState(saved);
}

template <class Item, int Kind>
void YListBoxT<YList<Item, Kind>>::DrawItemContent(YDrawer* drawer, const YContentRef& content, YRectangle rectangle,
                                                   uint8_t state, int32_t)
{
    rectangle.left += 2;
    rectangle.right -= 2;
    const uint8_t saved = drawer->GetState();
    drawer->SetState(state);
    content->Draw(drawer, rectangle);
    drawer->SetState(saved);
}

template <class Item, int Kind>
int32_t YListBoxT<YList<Item, Kind>>::GetCursor(int32_t cx, int32_t cy, YCursor*& custom)
{
    {
        auto guard = LockShared();
        const int32_t index = HitTest(cx, cy);
        if (IsValidIndex(index) && ShowsCheckBox(items->items[index])) {
            const YRectangle box = GetCheckBoxRect(index);
            if (cx >= box.left && cx <= box.right && cy >= box.top && cy <= box.bottom)
                return (items->items[index]->GetFlags() & YItemFlags::Enabled) != 0 ? YListBoxDefs::CursorLink
                                                                                   : YListBoxDefs::CursorNo;
        }
    }
    return YControl::GetCursor(cx, cy, custom);
}

// ---------------------------------------------------------------------------------------------
// Input.

template <class Item, int Kind>
bool YListBoxT<YList<Item, Kind>>::OnEvent(YSystemEvent* event)
{
    // An empty list leaves its input to the control, as the branches below work with rows.
    if (GetItemCount() == 0)
        return YControl::OnEvent(event);
    switch (event->type) {
    case YSystemEvent::LeftDown:
        return OnPress(event, true);
    case YSystemEvent::MouseMove:
        if (HasFlag(YListBoxDefs::SelectOnMove))
            return OnPress(event, false);
        if (pressed && HasFlag(YListBoxDefs::ItemMovable))
            DragStep(event->x - windowX, event->y - windowY);
        return true;
    case YSystemEvent::LeftUp: {
        pressed = false;
        // Comes before the area test, so a drag that is let go outside the list is still reported.
        if (moved) {
            PostNotify(onItemsMoved);
            moved = false;
        }
        const int32_t cx = event->x - windowX, cy = event->y - windowY;
        const YRectangle area = ItemArea();
        if (cx < area.left || cx > area.right || cy < area.top || cy > area.bottom)
            return YControl::OnEvent(event);
        auto guard = LockExclusive();
        const int32_t index = HitTest(cx, cy);
        // OnItemClicked as written here returns at once for a release; the call lets overrides act
        // on a click completed on the current row.
        if (IsValidIndex(index) && index == selectedIndex)
            OnItemClicked(event, index);
        return true;
    }
    case YSystemEvent::Wheel: {
        auto guard = LockShared();
        if (HasFlag(YListBoxDefs::SelectOnMove))
            return true;
        // With the bar shown, the wheel scrolls and leaves the selection alone. Otherwise it moves
        // the selection, by whole grid lines for fixed rows, and positive steps go up.
        if (scrollBar != nullptr && scrollBar->IsShownInTree()) {
            scrollBar->OnEvent(event);
            return true;
        }
        const int32_t steps = GetWheelSteps(event) * (HasFixedRows() ? Columns() : 1);
        OnItemClicked(event, selectedIndex - steps);
        return true;
    }
    case YSystemEvent::KeyDown:
        return OnKeyDown(event);
    case YSystemEvent::KeyUp:
        return OnKeyUp(event);
    default:
        return YControl::OnEvent(event);
    }
}

template <class Item, int Kind>
bool YListBoxT<YList<Item, Kind>>::OnPress(YSystemEvent* event, bool isPress)
{
    moved = false;
    const int32_t cx = event->x - windowX, cy = event->y - windowY;
    const YRectangle area = ItemArea();
    if (cx < area.left || cx > area.right || cy < area.top || cy > area.bottom)
        return true;
    auto guard = LockExclusive();
    pressed = true;
    const int32_t index = HitTest(cx, cy);
    if (!IsValidIndex(index))
        return true;
    const uint8_t flags = items->items[index]->GetFlags();
    if (isPress && ShowsCheckBox(items->items[index])) {
        const YRectangle box = GetCheckBoxRect(index);
        if (cx >= box.left && cx <= box.right && cy >= box.top && cy <= box.bottom) {
            // A press on the box does not reach the selection logic, so the cursor row and the
            // Selected flags stay as they are.
            ToggleCheck(index, true);
            return true;
        }
    }
    if (HasFlag(YListBoxDefs::SkipDisabled) && (flags & YItemFlags::Enabled) == 0)
        return true;
    OnItemClicked(event, index);
    return true;
}

template <class Item, int Kind>
bool YListBoxT<YList<Item, Kind>>::HandledEnterKey() const
{
    // Repeats the conditions under which OnKeyDown uses Enter itself, so the two have to be
    // changed together.
    return HasFlag(YListBoxDefs::MultiSelect) || (IsValidIndex(selectedIndex) && ShowsCheckBox(items->items[selectedIndex]));
}

template <class Item, int Kind>
bool YListBoxT<YList<Item, Kind>>::OnKeyDown(YSystemEvent* event)
{
    using namespace YListBoxDefs;
    const int32_t count = GetItemCount();
    // Fixed rows run from left to right, so the row below is a whole line of columns away.
    // Measured rows run down the column, so there it is the next item.
    const int32_t step = HasFixedRows() ? Columns() : 1;
    switch (event->keyCode) {
    case KeyEnter: {
        auto guard = LockShared();
        if (HasFlag(MultiSelect)) {
            if (IsValidIndex(selectedIndex))
                SetItemSelected(selectedIndex,
                                (items->items[selectedIndex]->GetFlags() & YItemFlags::Selected) == 0, true);
            return true;
        }
        if (IsValidIndex(selectedIndex) && ShowsCheckBox(items->items[selectedIndex])) {
            ToggleCheck(selectedIndex, true);
            return true;
        }
        // Without a handler Enter goes on, so a dialog's default button still works.
        if (onEnter.Post(&YGlobalEventProcessor(), YOnNotifyParams{nullptr, this}))
            return true;
        return YControl::OnEvent(event);
    }
    case KeyPageUp:
    case KeyPageDown:
    case KeyEnd:
    case KeyHome: {
        auto guard = LockExclusive();
        const int32_t target = event->keyCode == KeyPageUp     ? selectedIndex - visibleCount
                               : event->keyCode == KeyPageDown ? selectedIndex + visibleCount
                               : event->keyCode == KeyEnd      ? count - 1
                                                               : 0;
        OnItemClicked(event, target);
        return true;
    }
    case KeyUp:
    case KeyDown: {
        auto guard = LockShared();
        // At either end of the list the target falls outside it, and OnItemClicked then leaves the
        // selection as it is.
        OnItemClicked(event, selectedIndex + (event->keyCode == KeyUp ? -step : step));
        return true;
    }
    case KeyLeft:
    case KeyRight: {
        auto guard = LockShared();
        if (Columns() <= 1)
            return true;
        const bool left = event->keyCode == KeyLeft;
        int32_t target;
        if (HasFixedRows()) {
            target = selectedIndex + (left ? -1 : 1);
        } else {
            const YRectangle area = ItemArea();
            const YRectangle r = GetItemRect(selectedIndex);
            const int32_t cellWidth = ColumnWidth();
            // Measured rows have no fixed partner in the next column, so the row at the same
            // height is looked up one column width away from the middle of the current one. From
            // an outer column, Left goes to the first visible row and Right to the last.
            const int32_t middle = (r.left + r.right) / 2;
            if (left)
                target = r.left < area.left + cellWidth ? firstVisible : HitTest(middle - cellWidth, r.top);
            else
                target = r.right > area.right - cellWidth ? firstVisible + visibleCount - 1
                                                      : HitTest(middle + cellWidth, r.top);
        }
        OnItemClicked(event, target);
        return true;
    }
    case KeyA:
        if (HasFlag(MultiSelect) && (event->modifiers & YSystemEvent::Control) != 0) {
            SetAllFlag(true, true);
            return true;
        }
        break;
    default:
        break;
    }
    return YControl::OnEvent(event);
}

template <class Item, int Kind>
bool YListBoxT<YList<Item, Kind>>::OnKeyUp(YSystemEvent* event)
{
    using namespace YListBoxDefs;
    if (event->keyCode == KeyEnter) {
        auto guard = LockShared();
        // The release goes the way of the press: when the press was used here, its release must
        // not reach the control either.
        if (HandledEnterKey() || onEnter.GetHandlerCount() > 0)
            return true;
        return YControl::OnEvent(event);
    }
    if (event->keyCode >= KeyPageUp && event->keyCode <= KeyDown)
        return true;
    return YControl::OnEvent(event);
}

template <class Item, int Kind>
void YListBoxT<YList<Item, Kind>>::DragStep(int32_t cx, int32_t cy)
{
    auto guard = LockExclusive();
    const int32_t index = HitTest(cx, cy);
    // The row under the pointer becomes the cursor row below, so further moves over it do nothing
    // until the pointer reaches another row.
    if (!IsValidIndex(index) || index == selectedIndex)
        return;
    const int32_t n = items->count;
    if (!HasFlag(YListBoxDefs::MultiSelect)) {
        items->MoveItem(selectedIndex, index);
    } else {
        // The selected rows move as a block that keeps its order; at either end they pile up.
        const int32_t delta = index - selectedIndex;
        if (delta < 0) {
            // The lowest place still open. Example: selected rows 2 and 4 moved by -3 go to 0 and
            // 1; row 2 would land at -1 and is held at 0, which leaves 1 as the first place for
            // row 4.
            int32_t free = 0;
            // Walks from the top, because a move upwards shifts only rows already passed, so j
            // stays right for the rows still to come.
            for (int32_t j = 0; j < n; ++j)
                if ((items->items[j]->GetFlags() & YItemFlags::Selected) != 0) {
                    const int32_t target = std::clamp(std::max(free, j + delta), 0, n - 1);
                    items->MoveItem(j, target);
                    free = target + 1;
                }
        } else {
            // The mirror image, walked from the bottom: rows 1 and 4 of 6 moved by 3 go to 4 and
            // 5.
            int32_t limit = n - 1;
            for (int32_t i = n - 1; i >= 0; --i)
                if ((items->items[i]->GetFlags() & YItemFlags::Selected) != 0) {
                    const int32_t target = std::clamp(std::min(limit, i + delta), 0, n - 1);
                    items->MoveItem(i, target);
                    limit = target - 1;
                }
        }
    }
    selectedIndex = anchorIndex = index;
    EnsureVisible(index);
    InvalidateControl();
    PostNotify(onItemsMove);
    moved = true;
}

template <class Item, int Kind>
void YListBoxT<YList<Item, Kind>>::OnItemClicked(YSystemEvent* event, int32_t index)
{
    if (event->type == YSystemEvent::LeftUp)
        return;
    auto guard = LockExclusive();
    if (!IsValidIndex(index))
        return;
    if (!HasFlag(YListBoxDefs::MultiSelect)) {
        SetSelectedIndex(index, true);
        return;
    }
    const bool control = (event->modifiers & YSystemEvent::Control) != 0;
    const bool shift = (event->modifiers & YSystemEvent::Shift) != 0;
    // Choosing another row without Ctrl starts from an empty selection. On the cursor row nothing
    // is cleared, so pressing it keeps several selected rows together for a drag.
    if (index != selectedIndex && !control)
        SetAllFlag(false, false);
    if (shift) {
        // With the anchor at 3, Shift on 6 selects 3 to 6, and Shift on 1 then gives 1 to 3. The
        // anchor may be left over from a longer list, so the loop also stops at the item count.
        const int32_t low = std::min(index, anchorIndex), high = std::max(index, anchorIndex);
        for (int32_t i = std::max(low, 0); i <= high && i < items->count; ++i)
            if ((items->items[i]->GetFlags() & YItemFlags::Selected) == 0) {
                items->items[i]->SetFlag(YItemFlags::Selected, true);
                RepaintItem(i);
            }
        RepaintItem(index);
        RepaintItem(selectedIndex);
        // Set directly, since SetSelectedIndex would move the anchor too and the next Shift range
        // would start from this row.
        selectedIndex = index;
    } else {
        Item* item = items->items[index];
        if (control) {
            // Posts nothing, as the one event at the end covers the whole click.
            SetItemSelected(index, (item->GetFlags() & YItemFlags::Selected) == 0, false);
        } else if (index != selectedIndex) {
            item->SetFlag(YItemFlags::Selected, true);
            RepaintItem(index);
        }
        RepaintItem(index);
        SetSelectedIndex(index, false);
    }
    PostNotify(onSelectionChange);
}

// ---------------------------------------------------------------------------------------------
// XML, saved state and help.

template <class Item, int Kind>
void YListBoxT<YList<Item, Kind>>::LoadFromXml(YXmlItem* item)
{
    YControl::LoadFromXml(item);
    auto guard = LockExclusive();
    const YXmlAttributeReader read(item);
    using namespace YListBoxDefs;
    read.Flag("multiselect", [this](bool on) { SetListFlag(MultiSelect, on); });
    read.Flag("selectonmove", [this](bool on) { SetListFlag(SelectOnMove, on); });
    read.Flag("itemchecks", [this](bool on) { SetListFlag(ItemChecks, on); });
    read.Flag("itemmovable", [this](bool on) { SetListFlag(ItemMovable, on); });
    read.Int("itemheight", itemHeight);
    if (read.Int("columncount", columnCount))
        columnCount = std::max(columnCount, 1);
    if (read.Int("columnwidth", columnWidth))
        columnWidth = std::max(columnWidth, 1);
    read.Flag("computecolumncount", [this](bool on) { SetComputeColumnCount(on); });
    read.Int("minvisiblerows", minVisibleRows);
    int32_t selected;
    // Takes effect only if the list already has items; otherwise SetSelectedIndex ignores the
    // index.
    if (read.Int("selected", selected))
        SetSelectedIndex(selected, false);
}

template <class Item, int Kind>
bool YListBoxT<YList<Item, Kind>>::SaveState(YXmlItem* item)
{
    auto guard = LockShared();
    bool result = YControl::SaveState(item);
    if (IsValidIndex(selectedIndex)) {
        const YString text = items->items[selectedIndex]->GetText();
        if (!text.IsEmpty()) {
            item->SetAttribute(YString("selected"), text);
            result = true;
        }
    }
    const bool checks = HasFlag(YListBoxDefs::ItemChecks), multi = HasFlag(YListBoxDefs::MultiSelect);
    if (!checks && !multi)
        return result;
    for (int32_t i = 0; i < GetItemCount(); ++i) {
        const Item* entry = items->items[i];
        const YString text = entry->GetText();
        // Without a text the row has no key by which LoadState could find it again.
        if (text.IsEmpty())
            continue;
        const int32_t check = checks ? entry->GetFlags() & YItemFlags::CheckMask : 0;
        const bool selected = multi && (entry->GetFlags() & YItemFlags::Selected) != 0;
        // Rows in their plain state are not written. LoadState clears all rows first, so a missing
        // entry means unchecked and unselected.
        if (check == 0 && !selected)
            continue;
        result = true;
        YXmlItem* sub = item->AddSubItem(YString("item"));
        sub->SetAttribute(YString("id"), text);
        if (check != 0)
            sub->SetAttribute(YString("check"), check);
        if (selected)
            sub->SetAttribute(YString("selected"), 1);
    }
    return result;
}

template <class Item, int Kind>
void YListBoxT<YList<Item, Kind>>::LoadState(YXmlItem* item)
{
    YControl::LoadState(item);
    auto guard = LockExclusive();
    ClearItemStates();
    if (items == nullptr)
        return;
    if (item->HasAttribute(YString("selected"))) {
        // The call takes no name and so depends on the HasAttribute call directly before it.
        const int32_t index = FindItem(item->GetCachedAttribute());
        if (index != -1)
            SetSelectedIndex(index, true);
    }
    const bool checks = HasFlag(YListBoxDefs::ItemChecks);
    if (!checks && !HasFlag(YListBoxDefs::MultiSelect))
        return;
    for (int32_t k = 0; k < item->GetSubItemCount(); ++k) {
        YXmlItem* sub = item->GetSubItemAt(k);
        if (sub->GetName() != YString("item"))
            continue;
        const int32_t index = FindItem(sub->GetAttribute(YString("id")));
        if (index == -1)
            continue;
        if (checks && (items->items[index]->GetFlags() & YItemFlags::HasCheckBox) != 0)
            SetItemCheck(index, static_cast<int32_t>(sub->GetAttribute(YString("check")).ToInt64()), true);
        // Has no effect in lists without MultiSelect. Like the check above it posts, so handlers
        // learn of the restored state as they would of a click.
        SetItemSelected(index, sub->GetAttribute(YString("selected")).ToInt64() != 0, true);
    }
}

template <class Item, int Kind>
void YListBoxT<YList<Item, Kind>>::WriteHelp(YXmlItem* item)
{
    auto guard = LockShared();
    YControl::WriteHelp(item);
    const bool multi = HasFlag(YListBoxDefs::MultiSelect);
    item->SetAttribute(YString("controlname"), YTranslate(multi ? YString("Multi-selection listbox") : YString("Listbox")));
    // Each call adds one line, and its text passes through YTranslate whole, so a sentence has to
    // stay one string.
    const auto line = [item](const YString& text) { item->AddSubItem(YString("controlitem"))->Text = YTranslate(text); };
    line("<control>Left mouse button</control> selects an item. If you click on a check-box, the item will be "
         "checked/unchecked.");
    if (HasFlag(YListBoxDefs::ItemMovable))
        line("<control>Left mouse button drag</control> changes the order of items by moving selected item(s).");
    line("<control>Mouse-wheel</control> scrolls the view.");
    line("<control>Arrow keys</control>, <control>page-up</control> and <control>page-down</control> move the "
         "selection.");
    line("<control>Space</control> checks or unchecks selected item(s).");
    line("<control>Home</control> key selects the first item, <control>End</control> selects the last one.");
    if (multi) {
        line("<control>Click with Ctrl</control> switches items selection state.");
        line("<control>Click with Shift</control> selects all items from the clicked one to the selected one.");
    }
}
