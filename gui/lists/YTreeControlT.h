/*
 * Turns a linked tree of items into scrollable rows by walking parent, child and sibling links
 * whenever a row, index or position is asked for. Input reaches OnEvent, which changes the
 * selection, check state or open state. Structural changes end in Actualise, where UpdateRows
 * recounts the display order, pulls the top row up if the view has empty space and sets the scroll
 * bar. The bar reports back through OnScrollBarChange with an index in the same order.
 * Notifications are posted to a global queue, so they are handled after the change that caused
 * them.
 */
#pragma once
// The outline control over a tree of items: one row per item of the display order (a
// pre-order walk that enters open items only), indentation by level with connecting lines,
// open/close marks, optional check boxes, one selected item and a docked vertical scroll bar.
// Rows are not stored: queries walk the tree, and only the item in the top row is cached.
// The item type supplies parent, next, previous, level, children and its flags, text and row
// content by name. Items leave a tree through RemoveItem and DropChildren only, which move the
// selection and the cached top row off the removed nodes first and take their queued events.
#include "core/YList.h"
#include "core/YTranslate.h"
#include "core/YXmlItem.h"
#include "graphics/YDrawer.h"
#include "gui/controls/YScrollBar.h"
#include "gui/core/control/YControl.h"
#include "gui/core/layout/YLayouts.h"
#include "gui/core/control/YStyle.h"
#include "gui/core/events/YSystemEvent.h"
#include "gui/core/xml/YXmlAttributeReader.h"
#include "gui/lists/YItemFlags.h"

#include <algorithm>
#include <cstdint>

// The owning child array of a tree item; clearing deletes the children (and theirs) unless
// told to keep them.
template <class Item>
using YNamedItemList = YList<Item, 2>;

namespace YTreeDefs {
constexpr int32_t ControlType = 18;
constexpr int32_t MetricItemHeight = 8;
constexpr int32_t MetricCheckBoxSize = 9;
constexpr int32_t CursorLink = 4;
// Compared with the event's keyCode. OnEvent swallows the release of the same keys that
// HandleKeyDown acts on, so a key added to one belongs in the other too.
constexpr int32_t KeyEnter = 13;
constexpr int32_t KeySpace = 32;
constexpr int32_t KeyPageUp = 33;
constexpr int32_t KeyPageDown = 34;
constexpr int32_t KeyEnd = 35;
constexpr int32_t KeyHome = 36;
constexpr int32_t KeyUp = 38;
constexpr int32_t KeyDown = 40;
} // namespace YTreeDefs

// Two optional members of the item type are detected at compile time: HasNoSubdirectories answers
// whether there is anything to expand, and DeleteChildren marks a type whose children are read on
// demand. For other types the child count decides, and DropChildren does nothing.
template <class Item>
class YTreeControlT : public YControl
{
public:
    using ItemType = Item;

    YTreeControlT(YControl* parentControl, const YString& controlName);
    ~YTreeControlT() override;

    // Operations of its own, after the control's.
    virtual void DrawItem(YDrawer* drawer, const YRectangle& row, const YRectangle& area, Item* item);
    virtual bool SaveItemState(Item* item, YXmlItem* element);
    virtual void LoadItemState(Item* item, YXmlItem* element);

    void GetContentSize(int32_t& contentWidth, int32_t& contentHeight) override;
    void Arrange() override;
    void Actualise() override;
    void PaintContent(YDrawer* drawer) override;
    bool OnEvent(YSystemEvent* event) override;
    int32_t GetCursor(int32_t cx, int32_t cy, YCursor*& custom) override;
    bool ProvidesItemHelp() override { return true; }
    void LoadFromXml(YXmlItem* item) override;
    bool SaveState(YXmlItem* item) override;
    void LoadState(YXmlItem* item) override;
    void WriteHelp(YXmlItem* item) override;

    // Building trees: links the child in as the parent's last child.
    static Item* AppendChild(Item* parent, Item* child);
    static bool IsAtOrBelow(const Item* item, const Item* node);

    // Display order.
    Item* GetFirstItem() const;
    Item* GetNextVisibleItem(Item* item) const;
    // For a first-level item under a hidden root this is the root: callers stop before it.
    Item* GetPreviousVisibleItem(Item* item) const;
    Item* GetLastItem();
    Item* GetItemAtIndex(int32_t index) const;
    int32_t GetItemIndex(const Item* item) const;
    Item* GetFirstVisibleItem();
    int32_t GetVisibleRowCount();
    // y in control coordinates.
    Item* GetItemAtY(int32_t cy);
    int32_t GetVisibleRow(const Item* item);
    int32_t GetItemRect(const Item* item, YRectangle& rectangle);
    YRectangle GetCheckBoxRect(const Item* item, int32_t rowTop);
    Item* HitTestCheckBox(int32_t cx, int32_t cy);
    Item* HitTestExpander(int32_t cx, int32_t cy);
    int32_t FindChildByText(const Item* item, const YString& text) const;
    int32_t GetRowHeight() { return std::max(ScaleY(itemHeight), 1); }

    // Changes.
    void SetRootItem(Item* item);
    void DeleteRoot();
    void SetSelectedItem(Item* item, bool notify);
    void SetFirstVisibleItem(Item* item);
    void EnsureVisible(Item* item);
    void SetExpandedRecursive(Item* item, bool expand);
    void ToggleOpen(Item* item);
    void ToggleCheck(Item* item);
    void RepaintItem(const Item* item);
    void UpdateRows();
    void PageUp();
    void PageDown();
    void ClearItemStates(Item* item);
    void SetItemHeight(int32_t value);
    // Deletes the node and its subtree; a selection on or below it moves to the neighbour.
    void RemoveItem(Item* node, bool notify);
    // The row shown just above the node, else its parent; never a hidden root.
    Item* GetNeighbourForRemoval(Item* node) const;
    // Item types that read their children on demand forget them (the next look reads them
    // again); the selection and the top row inside move onto the item first.
    void DropChildren(Item* item);
    void OnScrollBarChange(YOnNotifyParams* params);

    // Saved state.
    bool SaveItemPath(const Item* item, YXmlItem* element, const YString& key);
    Item* FindItemByPath(YXmlItem* element, const YString& key);
    bool WriteCheckState(const Item* item, YXmlItem* element);

    // Deleted by the tree only while ownsItems is set.
    Item* root = nullptr;
    Item* selectedItem = nullptr;
    // The item in the top row; null: the first item.
    Item* firstVisibleItem = nullptr;
    // Whole rows that fit the content area, as of the last UpdateRows; a partly visible row at the
    // bottom is not counted.
    int32_t visibleRowCount = 1;
    // Items in the display order, so those inside closed folders are left out.
    int32_t itemCount = 1;
    // The top row's index in the display order, which is also the scroll bar's position. It is
    // refreshed by CountItems, not when firstVisibleItem is assigned.
    int32_t firstVisibleIndex = 0;
    // Rows from the top row to the end of the display order, capped at visibleRowCount; a smaller
    // number means empty space at the bottom.
    int32_t filledRows = 0;
    YScrollBar* scrollBar = nullptr;
    bool showLines = true;
    // Kept unscaled; GetRowHeight scales it and never returns less than 1, so it can be divided
    // by.
    int32_t itemHeight = 0;
    int32_t leftMargin = 2;
    int32_t indentation = 14;
    int32_t lineOffset = 5;
    int32_t lineGap = 4;
    int32_t markSize = 9;
    int32_t checkBoxSize = 0;
    int32_t checkGap = 4;
    int32_t minVisibleRows = 2;
    YEvent<YOnNotifyParams> onSelectionChange;
    YEvent<YOnItemParams<Item*>> onItemCheck;
    YEvent<YOnItemParams<Item*>> onItemOpen;
    YEvent<YOnNotifyParams> onFirstVisibleChange;
    // Check boxes need both this switch and the item's own HasCheckBox flag.
    bool itemChecks = false;
    bool showRoot = true;
    bool ownsItems = true;

protected:
    YRectangle ContentArea()
    {
        YRectangle area;
        GetContentRect(area);
        return area;
    }
    bool HasNoHeight()
    {
        const YRectangle area = ContentArea();
        // Rectangles include their last pixel, so equal top and bottom still mean a height of one.
        return area.bottom < area.top;
    }
    bool LiveUpdate() const { return topWindow != nullptr && topWindow->liveUpdate; }
    bool IsHiddenRoot(const Item* item) const { return item == root && !showRoot; }
    // Item types that read their children lazily answer the expander question themselves and
    // forget their children when closed.
    static bool HasNoChildren(Item* item)
    {
        if constexpr (requires { item->HasNoSubdirectories(); })
            return item->HasNoSubdirectories();
        else
            return item->children.GetCount() == 0;
    }
    static constexpr bool ReadsChildrenLazily = requires { static_cast<Item*>(nullptr)->DeleteChildren(); };
    // The selection and the top row leave the item's descendants for the item (a hidden root
    // gives them up).
    void MoveAnchorsOntoItem(Item* item, bool notify)
    {
        Item* holder = IsHiddenRoot(item) ? nullptr : item;
        // The selection moves before the top row, because repainting the old selection looks up
        // the top row on the way.
        if (selectedItem != item && IsAtOrBelow(selectedItem, item))
            SetSelectedItem(holder, notify);
        if (firstVisibleItem != item && IsAtOrBelow(firstVisibleItem, item))
            firstVisibleItem = holder;
    }
    // The queued open and check events of the nodes about to be deleted go with them: their
    // handlers would be handed freed nodes. The node itself stays unless told otherwise.
    void DropEventsBelow(const Item* node, bool withNode)
    {
        if (node == nullptr)
            return;
        // The test climbs parent links, so it has to run while the nodes still exist and still
        // know their parents.
        const auto gone = [node, withNode](const YOnItemParams<Item*>& params) {
            return (withNode || params.item != node) && IsAtOrBelow(params.item, node);
        };
        onItemOpen.DropPendingIf(gone);
        onItemCheck.DropPendingIf(gone);
    }
    bool HasCheckBox(const Item* item) const
    {
        return itemChecks && (item->GetFlags() & YItemFlags::HasCheckBox) != 0;
    }
    static bool IsOpen(const Item* item) { return (item->GetFlags() & YItemFlags::Open) != 0; }
    int32_t Shown() const { return showRoot ? 1 : 0; }
    // The text column of an item of the level.
    int32_t TextColumn(int32_t left, const Item* item) const
    {
        // With left 0 and the default margin 2 and indentation 14, a level 2 item starts at 2 + 14
        // * 3 = 44 under a shown root and at 2 + 14 * 2 = 30 under a hidden one.
        return left + leftMargin + indentation * (item->level + Shown());
    }
    void PostNotify(YEvent<YOnNotifyParams>& event)
    {
        event.Post(&YGlobalEventProcessor(), YOnNotifyParams{nullptr, this});
    }
    // Steps the selection by count rows; never onto none or a hidden root.
    void StepSelection(int32_t count, bool forward);
    int32_t CountItems();
    bool FillView();
    bool HandleKeyDown(YSystemEvent* event);
};

// ---------------------------------------------------------------------------------------------
// Construction.

template <class Item>
YTreeControlT<Item>::YTreeControlT(YControl* parentControl, const YString& controlName)
    : YControl(parentControl, controlName)
{
    // Without a style the item height and check box size stay 0, and rows fall back to the minimum
    // height.
    if (YStyle* current = GetStyle()) {
        itemHeight = current->GetMetric(YTreeDefs::MetricItemHeight);
        checkBoxSize = current->GetMetric(YTreeDefs::MetricCheckBoxSize);
    }
    SetControlType(YTreeDefs::ControlType);
    scrollBar = new YScrollBar(this, YString("VScrollBar"), 0, 0, 100, 0, 10, 1);
    scrollBar->onChange.template Connect<&YTreeControlT::OnScrollBarChange>(this);
    auto* side = new YLayoutSide(this, YLayoutSide::Right);
    side->AddControl(scrollBar);
    ApplyStyleSize();
}

template <class Item>
YTreeControlT<Item>::~YTreeControlT()
{
    if (ownsItems)
        delete root;
}

// Sets the links and level of this child only, so a subtree is built from the top down:
// grandchildren attached earlier would keep their old levels. The rows are not updated; a tree
// already on screen needs Actualise afterwards.
template <class Item>
Item* YTreeControlT<Item>::AppendChild(Item* parentItem, Item* child)
{
    child->parent = parentItem;
    child->level = parentItem->level + 1;
    child->next = nullptr;
    child->previous = parentItem->children.GetCount() > 0 ? parentItem->children[parentItem->children.GetCount() - 1]
                                                          : nullptr;
    if (child->previous != nullptr)
        child->previous->next = child;
    parentItem->children.Add(child);
    return child;
}

// Climbs from item to the root, so the cost is the item's depth. An item counts as below itself,
// and a null item is below nothing.
template <class Item>
bool YTreeControlT<Item>::IsAtOrBelow(const Item* item, const Item* node)
{
    for (; item != nullptr; item = item->parent)
        if (item == node)
            return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Display order.

template <class Item>
Item* YTreeControlT<Item>::GetFirstItem() const
{
    if (root == nullptr)
        return nullptr;
    if (showRoot)
        return root;
    // Under a hidden root the rows begin with its first child; without children there is no row at
    // all.
    return root->children.GetCount() > 0 ? root->children[0] : nullptr;
}

// Goes down into an open item, otherwise climbs until some ancestor has a next sibling. With A
// open over A1 and A2 and followed by B, the order is A, A1, A2, B: from A2 the climb reaches A,
// whose next sibling is B.
template <class Item>
Item* YTreeControlT<Item>::GetNextVisibleItem(Item* item) const
{
    if (item == nullptr)
        return nullptr;
    // A hidden root cannot be opened by the user, so it counts as open whatever its flag says.
    if ((IsOpen(item) || IsHiddenRoot(item)) && item->children.GetCount() > 0)
        return item->children[0];
    for (; item != nullptr; item = item->parent)
        if (item->next != nullptr)
            return item->next;
    return nullptr;
}

// The reverse of GetNextVisibleItem: the parent for a first child, otherwise the deepest last open
// descendant of the previous sibling. With A open over A1 and A2, the row above its next sibling B
// is A2, not A.
template <class Item>
Item* YTreeControlT<Item>::GetPreviousVisibleItem(Item* item) const
{
    if (item == nullptr)
        return nullptr;
    if (item->previous == nullptr)
        return item->parent;
    Item* reached = item->previous;
    while (IsOpen(reached) && reached->children.GetCount() > 0)
        reached = reached->children[reached->children.GetCount() - 1];
    return reached;
}

template <class Item>
Item* YTreeControlT<Item>::GetLastItem()
{
    auto guard = LockShared();
    Item* item = GetFirstVisibleItem();
    if (item == nullptr)
        return nullptr;
    // Starting at the top row instead of the root shortens the walk and ends at the same last
    // item.
    for (Item* after = GetNextVisibleItem(item); after != nullptr; after = GetNextVisibleItem(after))
        item = after;
    return item;
}

// Walks from the first item, so the cost grows with the index. A negative index or one past the
// end gives null.
template <class Item>
Item* YTreeControlT<Item>::GetItemAtIndex(int32_t index) const
{
    auto guard = LockShared();
    Item* item = GetFirstItem();
    for (int32_t i = 0; i < index && item != nullptr; ++i)
        item = GetNextVisibleItem(item);
    return index < 0 ? nullptr : item;
}

// Gives -1 for an item that has no row, for example one inside a closed folder; EnsureVisible
// relies on that answer.
template <class Item>
int32_t YTreeControlT<Item>::GetItemIndex(const Item* item) const
{
    auto guard = LockShared();
    int32_t index = 0;
    for (Item* walk = GetFirstItem(); walk != nullptr; walk = GetNextVisibleItem(walk), ++index)
        if (walk == item)
            return index;
    return -1;
}

template <class Item>
Item* YTreeControlT<Item>::GetFirstVisibleItem()
{
    auto guard = LockShared();
    // A null top row is resolved to the first item here and remembered, so later calls return it
    // directly.
    if (firstVisibleItem == nullptr && root != nullptr)
        firstVisibleItem = GetFirstItem();
    return firstVisibleItem;
}

template <class Item>
int32_t YTreeControlT<Item>::GetVisibleRowCount()
{
    const YRectangle area = ContentArea();
    // The division drops a partial row: an area from 0 to 99 with rows of 16 holds 100 / 16 = 6.
    return std::max(area.bottom - area.top + 1, 0) / GetRowHeight();
}

template <class Item>
Item* YTreeControlT<Item>::GetItemAtY(int32_t cy)
{
    auto guard = LockShared();
    const int32_t steps = (cy - ContentArea().top) / GetRowHeight();
    if (steps < 0)
        return nullptr;
    // Rows are counted down from the top row, so the scroll position is already included. A
    // position below the last item gives null.
    Item* item = GetFirstVisibleItem();
    for (int32_t i = 0; i < steps && item != nullptr; ++i)
        item = GetNextVisibleItem(item);
    return item;
}

template <class Item>
int32_t YTreeControlT<Item>::GetVisibleRow(const Item* item)
{
    auto guard = LockShared();
    Item* walk = GetFirstVisibleItem();
    // Looks one row past the whole ones, since a partly visible row at the bottom must be
    // repainted too.
    for (int32_t row = 0; row <= visibleRowCount && walk != nullptr; ++row, walk = GetNextVisibleItem(walk))
        if (walk == item)
            return row;
    return -1;
}

// Gives the row's number and its rectangle over the full content width. For an item out of view it
// answers -1 and leaves the rectangle untouched.
template <class Item>
int32_t YTreeControlT<Item>::GetItemRect(const Item* item, YRectangle& rectangle)
{
    auto guard = LockShared();
    const int32_t row = GetVisibleRow(item);
    if (row < 0)
        return -1;
    const YRectangle area = ContentArea();
    const int32_t h = GetRowHeight();
    rectangle = {area.left, area.top + row * h, area.right, area.top + row * h + h - 1};
    return row;
}

template <class Item>
YRectangle YTreeControlT<Item>::GetCheckBoxRect(const Item* item, int32_t rowTop)
{
    YRectangle box;
    box.left = TextColumn(ContentArea().left, item);
    box.right = box.left + checkBoxSize - 1;
    // Centred on the row: with a row height of 20 and a box of 13 the top lies 10 - 6 = 4 below
    // the row's top.
    box.top = rowTop + GetRowHeight() / 2 - checkBoxSize / 2;
    box.bottom = box.top + checkBoxSize - 1;
    return box;
}

template <class Item>
Item* YTreeControlT<Item>::HitTestCheckBox(int32_t cx, int32_t cy)
{
    auto guard = LockShared();
    if (root == nullptr || !itemChecks)
        return nullptr;
    Item* item = GetItemAtY(cy);
    if (item == nullptr || !HasCheckBox(item))
        return nullptr;
    const int32_t left = TextColumn(ContentArea().left, item);
    // Only x is compared with the box, so a click above or below it within the same row still
    // counts.
    return cx >= left && cx <= left + checkBoxSize ? item : nullptr;
}

template <class Item>
Item* YTreeControlT<Item>::HitTestExpander(int32_t cx, int32_t cy)
{
    auto guard = LockShared();
    if (root == nullptr)
        return nullptr;
    Item* item = GetItemAtY(cy);
    if (item == nullptr || HasNoChildren(item))
        return nullptr;
    // The expander column is the one indentation left of the text: with left 0 and the defaults, a
    // level 1 item under a shown root has its text at 30 and its expander from 16 to 30.
    const int32_t column = TextColumn(ContentArea().left, item) - indentation;
    return cx >= column && cx <= column + indentation ? item : nullptr;
}

// Looks at direct children only and gives the first match. An empty text never matches, which is
// why the saved state leaves out items without text.
template <class Item>
int32_t YTreeControlT<Item>::FindChildByText(const Item* item, const YString& text) const
{
    if (item == nullptr || text.IsEmpty())
        return -1;
    for (int32_t i = 0; i < item->children.GetCount(); ++i)
        if (YString::CompareRegion(item->children[i]->GetText(this), 0, text, 0, YString::WholeString) == 0)
            return i;
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Changes.

template <class Item>
void YTreeControlT<Item>::SetRootItem(Item* item)
{
    auto guard = LockExclusive();
    // Setting the current root again must stop here, or the code below would delete the tree it is
    // about to keep.
    if (item == root)
        return;
    if (ownsItems) {
        DropEventsBelow(root, true);
        delete root;
    }
    root = item;
    selectedItem = nullptr;
    firstVisibleItem = nullptr;
    // Without live update nothing is recounted or repainted here; that is left to the next
    // Actualise or Arrange.
    if (LiveUpdate()) {
        Actualise();
        InvalidateControl();
    }
}

template <class Item>
void YTreeControlT<Item>::DeleteRoot()
{
    auto guard = LockExclusive();
    // A tree that does not own its items only forgets them, and their owner deletes them.
    if (ownsItems) {
        DropEventsBelow(root, true);
        delete root;
    }
    root = nullptr;
    selectedItem = nullptr;
    firstVisibleItem = nullptr;
    InvalidateControl();
}

// Changes the selection without scrolling; callers that want the row in view call EnsureVisible as
// well. Selecting the current item again does nothing and posts no notification, even with notify
// set.
template <class Item>
void YTreeControlT<Item>::SetSelectedItem(Item* item, bool notify)
{
    auto guard = LockExclusive();
    if (item == selectedItem)
        return;
    // Both the old and the new row are repainted; an item out of view has no rectangle and costs
    // nothing more.
    if (selectedItem != nullptr)
        RepaintItem(selectedItem);
    selectedItem = item;
    if (item != nullptr)
        RepaintItem(item);
    if (notify)
        PostNotify(onSelectionChange);
}

template <class Item>
void YTreeControlT<Item>::SetFirstVisibleItem(Item* item)
{
    if (HasNoHeight())
        return;
    auto guard = LockExclusive();
    if (item == nullptr || item == GetFirstVisibleItem() || IsHiddenRoot(item))
        return;
    firstVisibleItem = item;
    // All ancestors are opened, because a top row inside a closed folder would not be found by
    // CountItems. The Actualise that follows may still move the top row up to fill the view.
    SetExpandedRecursive(item, true);
    Actualise();
    PostNotify(onFirstVisibleChange);
}

template <class Item>
void YTreeControlT<Item>::EnsureVisible(Item* item)
{
    if (item == nullptr)
        return;
    auto guard = LockExclusive();
    // Called for its effect: it resolves a null top row before the distances are taken.
    GetFirstVisibleItem();
    const int32_t index = GetItemIndex(item);
    const int32_t d = index - firstVisibleIndex;
    // Outside the display order an ancestor is closed: the item goes to the top.
    if (index < 0 || d < 0) {
        SetFirstVisibleItem(item);
        return;
    }
    if (d < visibleRowCount)
        return;
    Item* reached = GetFirstVisibleItem();
    // Moves the top row just far enough for the item to become the last whole row. With the top at
    // 0, 5 rows and the item at index 7, it takes 7 - 5 + 1 = 3 steps, and rows 3 to 7 are shown.
    for (int32_t i = 0; i < d - visibleRowCount + 1; ++i) {
        Item* after = GetNextVisibleItem(reached);
        if (after == nullptr)
            break;
        reached = after;
    }
    SetFirstVisibleItem(reached);
}

// Opens or closes the ancestors of the item, not the item itself. When closing with children read
// on demand, the item lies among the dropped ones, so callers cannot count on it afterwards.
template <class Item>
void YTreeControlT<Item>::SetExpandedRecursive(Item* item, bool expand)
{
    auto guard = LockExclusive();
    if (item == nullptr)
        return;
    Item* top = nullptr;
    for (Item* ancestor = item->parent; ancestor != nullptr; ancestor = ancestor->parent) {
        ancestor->SetFlag(YItemFlags::Open, expand);
        top = ancestor;
    }
    // The outermost closed ancestor holds all the others: dropping its children drops theirs.
    if (!expand && top != nullptr)
        DropChildren(top);
    InvalidateControl();
}

template <class Item>
void YTreeControlT<Item>::ToggleOpen(Item* item)
{
    auto guard = LockExclusive();
    if (item == nullptr || HasNoChildren(item))
        return;
    if (IsOpen(item)) {
        // A selection inside the closed folder would be hidden while commands act on it.
        if (selectedItem != item && IsAtOrBelow(selectedItem, item))
            SetSelectedItem(item, true);
        item->SetFlag(YItemFlags::Open, false);
        // Has an effect only for children read on demand. Other types keep theirs, which is why
        // the selection was moved by hand above.
        DropChildren(item);
    } else {
        item->SetFlag(YItemFlags::Open, true);
        // The display order has to be recounted with the new rows before EnsureVisible can measure
        // distances in it.
        Actualise();
        // A folder read just now may turn out empty.
        if (item->children.GetCount() > 0)
            EnsureVisible(item->children[item->children.GetCount() - 1]);
        // Asked for last so that the folder wins over its children. With 5 rows, a folder at index
        // 2 and 10 children, the last child first brings the top to 8, then the folder becomes the
        // top row and as many children as fit follow it.
        EnsureVisible(item);
    }
    Actualise();
    onItemOpen.PostWithValues(&YGlobalEventProcessor(), this, item);
}

template <class Item>
void YTreeControlT<Item>::ToggleCheck(Item* item)
{
    auto guard = LockExclusive();
    if (item == nullptr || (item->GetFlags() & YItemFlags::Enabled) == 0)
        return;
    // Any non-zero check state turns to 0, and 0 turns to 1. Disabled items were turned away
    // above.
    item->SetCheckState((item->GetFlags() & YItemFlags::CheckMask) == 0 ? 1 : 0);
    RepaintItem(item);
    onItemCheck.PostWithValues(&YGlobalEventProcessor(), this, item);
}

template <class Item>
void YTreeControlT<Item>::RepaintItem(const Item* item)
{
    auto guard = LockExclusive();
    YRectangle r;
    // An item out of view gives -1, and nothing is invalidated.
    if (GetItemRect(item, r) >= 0)
        InvalidateRect(r);
}

// Counts the display order in one walk and locates the top row in it, setting firstVisibleIndex
// and filledRows on the way. FillView depends on these fresh numbers.
template <class Item>
int32_t YTreeControlT<Item>::CountItems()
{
    if (root == nullptr)
        return 0;
    int32_t count = 0;
    int32_t found = -1;
    for (Item* walk = GetFirstItem(); walk != nullptr; walk = GetNextVisibleItem(walk), ++count)
        if (walk == firstVisibleItem)
            found = count;
    firstVisibleIndex = std::max(found, 0);
    // A top row inside a closed folder counts as an empty view, so that it is filled from the
    // first item on.
    filledRows = found < 0 ? 0 : std::min(count - found, visibleRowCount);
    return count;
}

// Moves the top row up by the number of empty rows at the bottom and says whether it moved. With
// 20 items, 5 rows and the top at 18, filledRows is 2, so it goes up 3 to index 15; the recount
// then finds 5 rows filled.
template <class Item>
bool YTreeControlT<Item>::FillView()
{
    if (HasNoHeight() || root == nullptr || firstVisibleItem == nullptr)
        return false;
    bool movedTop = false;
    for (int32_t i = filledRows; i < visibleRowCount; ++i) {
        Item* above = GetPreviousVisibleItem(firstVisibleItem);
        if (above == nullptr || IsHiddenRoot(above))
            break;
        firstVisibleItem = above;
        movedTop = true;
    }
    return movedTop;
}

// Brings the row counts, the top row and the scroll bar in line with the tree; to be called after
// any change to the items or the area. With an area lower than one row it stops early and leaves
// the scroll bar as it is.
template <class Item>
void YTreeControlT<Item>::UpdateRows()
{
    if (HasNoHeight())
        return;
    auto guard = LockExclusive();
    bool defaulted = false;
    // A missing selection becomes the first item silently, with no notification. Code that wants
    // another item selected therefore sets it before this runs, or replaces it afterwards.
    if (selectedItem == nullptr) {
        selectedItem = GetFirstItem();
        defaulted = selectedItem != nullptr;
    }
    GetFirstVisibleItem();
    // Moving the top row makes the counts stale, so they are taken again. Each repeat has moved
    // the top row upwards, so the loop ends at the first row at the latest.
    for (;;) {
        visibleRowCount = GetVisibleRowCount();
        if (visibleRowCount == 0)
            return;
        itemCount = CountItems();
        if (!FillView())
            break;
    }
    if (defaulted || !arrangedOnce)
        EnsureVisible(selectedItem);
    // The range runs over display indices from 0 to itemCount - 1, which lets OnScrollBarChange
    // use the position as an index. EnsureVisible may have moved the top row just before, and its
    // nested update has already refreshed firstVisibleIndex.
    scrollBar->SetValues(0, itemCount - 1, firstVisibleIndex, visibleRowCount, false);
}

template <class Item>
void YTreeControlT<Item>::StepSelection(int32_t count, bool forward)
{
    Item* item = selectedItem;
    for (int32_t i = 0; i < count; ++i) {
        Item* step = forward ? GetNextVisibleItem(item) : GetPreviousVisibleItem(item);
        // Near either end the step count is cut short, so a page move stops at the last reachable
        // row.
        if (step == nullptr || IsHiddenRoot(step))
            break;
        item = step;
    }
    // Assigned directly, without repainting or notifying; PageUp and PageDown do both around this
    // call.
    selectedItem = item;
}

// Moves by the number of whole rows in view. The row is repainted before and after the step, since
// both the old and the new one change. The notification is posted even if the selection was
// already at the top.
template <class Item>
void YTreeControlT<Item>::PageUp()
{
    auto guard = LockExclusive();
    if (root == nullptr || selectedItem == nullptr)
        return;
    RepaintItem(selectedItem);
    StepSelection(visibleRowCount, false);
    RepaintItem(selectedItem);
    EnsureVisible(selectedItem);
    PostNotify(onSelectionChange);
}

template <class Item>
void YTreeControlT<Item>::PageDown()
{
    auto guard = LockExclusive();
    if (root == nullptr || selectedItem == nullptr)
        return;
    RepaintItem(selectedItem);
    StepSelection(visibleRowCount, true);
    RepaintItem(selectedItem);
    EnsureVisible(selectedItem);
    PostNotify(onSelectionChange);
}

template <class Item>
void YTreeControlT<Item>::ClearItemStates(Item* item)
{
    if (item == nullptr)
        return;
    // The flags are reset without regard to the selection or the top row, so LoadState clears both
    // before it comes here.
    item->SetCheckState(0);
    item->SetFlag(YItemFlags::Open, false);
    // Children read on demand are read afresh, closed and unchecked; going down into them
    // would read the whole disk (and loop through linked folders).
    if constexpr (ReadsChildrenLazily) {
        DropChildren(item);
        (void)item->children.GetCount();
        return;
    }
    for (int32_t i = 0; i < item->children.GetCount(); ++i)
        ClearItemStates(item->children[i]);
}

template <class Item>
void YTreeControlT<Item>::SetItemHeight(int32_t value)
{
    auto guard = LockExclusive();
    if (value == itemHeight)
        return;
    itemHeight = value;
    if (LiveUpdate()) {
        // With live update the selection and the top row start over at the first item; otherwise
        // both are kept, and the new height takes effect with the next update.
        selectedItem = nullptr;
        firstVisibleItem = nullptr;
        Actualise();
    }
}

// Under a hidden root with A and B, removing B gives A and removing A gives B. If the node was the
// only one, the result is null.
template <class Item>
Item* YTreeControlT<Item>::GetNeighbourForRemoval(Item* node) const
{
    Item* above = GetPreviousVisibleItem(node);
    if (above != nullptr && !IsHiddenRoot(above))
        return above;
    // Under a hidden root the row that takes the node's place.
    return node->next;
}

template <class Item>
void YTreeControlT<Item>::RemoveItem(Item* node, bool notify)
{
    auto guard = LockExclusive();
    if (node == nullptr)
        return;
    if (node == root) {
        firstVisibleItem = nullptr;
        SetSelectedItem(nullptr, notify);
        if (ownsItems) {
            DropEventsBelow(root, true);
            delete root;
        }
        root = nullptr;
        Actualise();
        return;
    }
    // The neighbour is found through the node's links, so the selection moves before the node is
    // taken out.
    if (IsAtOrBelow(selectedItem, node))
        SetSelectedItem(GetNeighbourForRemoval(node), notify);
    // Cleared after the selection has moved: the repaint in SetSelectedItem looks up the top row
    // and could set it to the node again. A null top row means the view starts from the first
    // item.
    if (IsAtOrBelow(firstVisibleItem, node))
        firstVisibleItem = nullptr;
    if (node->previous != nullptr)
        node->previous->next = node->next;
    if (node->next != nullptr)
        node->next->previous = node->previous;
    // Queued events are matched by climbing parent links, so they are dropped while the node still
    // exists.
    if (ownsItems)
        DropEventsBelow(node, true);
    Item* holder = node->parent;
    for (int32_t i = 0; i < holder->children.GetCount(); ++i)
        if (holder->children[i] == node) {
            // The second argument keeps the node alive when the tree does not own its items;
            // otherwise removal deletes it together with its subtree.
            holder->children.RemoveAt(i, !ownsItems);
            break;
        }
    Actualise();
}

template <class Item>
void YTreeControlT<Item>::DropChildren(Item* item)
{
    if constexpr (ReadsChildrenLazily) {
        auto guard = LockExclusive();
        if (item == nullptr)
            return;
        // The selection and the top row must leave the children before these are deleted, or both
        // would point at freed items. Handlers are told if the selection moved.
        MoveAnchorsOntoItem(item, true);
        DropEventsBelow(item, false);
        item->DeleteChildren();
    }
}

template <class Item>
void YTreeControlT<Item>::OnScrollBarChange(YOnNotifyParams*)
{
    auto guard = LockExclusive();
    // A position that already names the top row ends in the early return of SetFirstVisibleItem,
    // so nothing is repainted or posted.
    if (Item* item = GetItemAtIndex(scrollBar->position))
        SetFirstVisibleItem(item);
}

// ---------------------------------------------------------------------------------------------
// Control operations.

template <class Item>
void YTreeControlT<Item>::GetContentSize(int32_t& contentWidth, int32_t& contentHeight)
{
    // Asks for no width of its own and for the height of minVisibleRows rows, however many items
    // there are.
    contentWidth = 0;
    contentHeight = GetRowHeight() * minVisibleRows;
}

template <class Item>
void YTreeControlT<Item>::Arrange()
{
    auto guard = LockExclusive();
    // The base class goes first, because the rows are counted from the content area that it lays
    // out.
    YControl::Arrange();
    UpdateRows();
}

template <class Item>
void YTreeControlT<Item>::Actualise()
{
    auto guard = LockExclusive();
    UpdateRows();
    InvalidateControl();
}

template <class Item>
void YTreeControlT<Item>::PaintContent(YDrawer* drawer)
{
    auto guard = LockShared();
    if (root == nullptr)
        return;
    const YRectangle area = ContentArea();
    const YRectangle saved = drawer->GetClipRectangle();
    const YRectangle clip = YIntersect(saved, area);
    const int32_t h = GetRowHeight();
    // Rows that the clip rectangle touches: with rows of 16 from y 0, a clip from 40 to 70 covers
    // rows 2 to 4.
    const int32_t firstRow = (clip.top - area.top) / h, lastRow = (clip.bottom - area.top) / h;
    Item* item = GetFirstVisibleItem();
    for (int32_t i = 0; i <= lastRow && item != nullptr; ++i, item = GetNextVisibleItem(item)) {
        // Rows above the clip are still walked, since an item can only be reached from the one
        // before it.
        if (i < firstRow)
            continue;
        const YRectangle row{area.left, area.top + i * h, area.right, area.top + i * h + h - 1};
        const YRectangle c = YIntersect(row, clip);
        if (c.right < c.left || c.bottom < c.top)
            continue;
        drawer->SetClipRectangle(c);
        DrawItem(drawer, {row.left + 2, row.top, row.right - 2, row.bottom}, area, item);
    }
    // Each row narrowed the clip, so the caller's rectangle is put back at the end.
    drawer->SetClipRectangle(saved);
}

template <class Item>
void YTreeControlT<Item>::DrawItem(YDrawer* drawer, const YRectangle& row, const YRectangle& area, Item* item)
{
    YStyle* current = GetStyle();
    if (current == nullptr)
        return;
    // A copy: the Selected bit added below is meant for this drawing only, and the selection
    // itself is kept in selectedItem.
    uint8_t flags = item->GetFlags();
    uint8_t state = 0;
    GetState(state);
    const bool itemEnabled = (flags & YItemFlags::Enabled) != 0;
    if (!itemEnabled)
        state &= static_cast<uint8_t>(~StateEnabled);
    const uint8_t saved = drawer->GetState();
    drawer->SetState(state);
    // A disabled item is not drawn as selected, even while it is the selected one.
    const bool selected = itemEnabled && item == selectedItem;
    if (selected)
        flags |= YItemFlags::Selected;
    current->DrawListItem(this, drawer, row, flags, selected);
    const int32_t column = TextColumn(area.left, item);
    const bool box = HasCheckBox(item);
    const YRectangle checkBox = GetCheckBoxRect(item, row.top);
    // The text moves right to make room for a box: at column 44 with a box of 13, the box ends at
    // 56 and the text starts at 60.
    const int32_t textX = box ? checkBox.right + checkGap : column;
    if (showLines) {
        int32_t lineX = column - indentation + lineOffset;
        const int32_t middle = (row.top + row.bottom) / 2;
        // The last sibling's line stops at the middle of the row, forming a corner; with a sibling
        // below it runs on to the next row.
        current->DrawTreeLine(this, drawer, lineX, row.top, lineX, item->next != nullptr ? row.bottom : middle);
        current->DrawTreeLine(this, drawer, lineX, middle, column - lineGap, middle);
        if (!HasNoChildren(item)) {
            const int32_t half = markSize / 2;
            const YRectangle mark{lineX - half, middle - half, lineX - half + markSize, middle - half + markSize};
            current->DrawTreeExpander(this, drawer, mark, lineX, middle, IsOpen(item));
        }
        // One step left per ancestor, drawing a through line where the ancestor still has a
        // sibling further down. With left 0 and the defaults under a shown root, a level 2 item
        // draws its own line at 44 - 14 + 5 = 35 and its parent's at 21.
        for (const Item* ancestor = item->parent; ancestor != nullptr && !IsHiddenRoot(ancestor);
             ancestor = ancestor->parent) {
            lineX -= indentation;
            if (ancestor->next != nullptr)
                current->DrawTreeLine(this, drawer, lineX, row.top, lineX, row.bottom);
        }
    }
    const YContentRef content = item->GetContent(this, flags);
    if (content) {
        drawer->SetState(state);
        content->Draw(drawer, {textX, row.top, row.right, row.bottom});
    }
    if (box)
        current->DrawCheckMark(this, drawer, flags & YItemFlags::CheckMask, checkBox);
    drawer->SetState(saved);
}

template <class Item>
int32_t YTreeControlT<Item>::GetCursor(int32_t cx, int32_t cy, YCursor*& custom)
{
    // The same hit tests decide what a click does, so the cursor changes exactly where a click
    // would toggle something.
    if (HitTestCheckBox(cx, cy) != nullptr || HitTestExpander(cx, cy) != nullptr)
        return YTreeDefs::CursorLink;
    return YControl::GetCursor(cx, cy, custom);
}

// ---------------------------------------------------------------------------------------------
// Input.

template <class Item>
bool YTreeControlT<Item>::OnEvent(YSystemEvent* event)
{
    auto guard = LockShared();
    if (root == nullptr)
        return YControl::OnEvent(event);
    switch (event->type) {
    case YSystemEvent::LeftDown:
    case YSystemEvent::LeftDoubleClick: {
        // The hit tests expect control coordinates, so the window offset is taken off first.
        const int32_t cx = event->x - windowX, cy = event->y - windowY;
        const YRectangle area = ContentArea();
        if (cx < area.left || cx > area.right || cy < area.top || cy > area.bottom)
            return YControl::OnEvent(event);
        auto exclusive = LockExclusive();
        // The order matters: a click on the box or the expander toggles without selecting, and
        // only the rest of the row selects. A double click there also opens or closes the item.
        if (Item* checked = HitTestCheckBox(cx, cy)) {
            ToggleCheck(checked);
        } else if (Item* folder = HitTestExpander(cx, cy)) {
            ToggleOpen(folder);
        } else if (Item* item = GetItemAtY(cy)) {
            SetSelectedItem(item, true);
            if (event->type == YSystemEvent::LeftDoubleClick)
                ToggleOpen(item);
        }
        return true;
    }
    case YSystemEvent::Wheel: {
        // A scroll bar in use takes the wheel and scrolls the view; only without one does the
        // wheel move the selection.
        if (scrollBar->IsShownInTree()) {
            scrollBar->OnEvent(event);
            return true;
        }
        const int32_t steps = GetWheelSteps(event);
        if (selectedItem != nullptr && steps != 0) {
            auto exclusive = LockExclusive();
            // Only the direction counts: a turn of -3 steps still moves the selection down by one
            // row.
            Item* item = steps < 0 ? GetNextVisibleItem(selectedItem) : GetPreviousVisibleItem(selectedItem);
            if (item != nullptr && !IsHiddenRoot(item)) {
                SetSelectedItem(item, true);
                EnsureVisible(item);
            }
        }
        return true;
    }
    case YSystemEvent::KeyDown:
        return HandleKeyDown(event);
    case YSystemEvent::KeyUp:
        // The presses of these keys are handled by HandleKeyDown, so their releases are consumed
        // here and do not reach the base class.
        switch (event->keyCode) {
        case YTreeDefs::KeyEnter:
        case YTreeDefs::KeySpace:
        case YTreeDefs::KeyPageUp:
        case YTreeDefs::KeyPageDown:
        case YTreeDefs::KeyEnd:
        case YTreeDefs::KeyHome:
        case YTreeDefs::KeyUp:
        case YTreeDefs::KeyDown:
            return true;
        default:
            return YControl::OnEvent(event);
        }
    default:
        return YControl::OnEvent(event);
    }
}

template <class Item>
bool YTreeControlT<Item>::HandleKeyDown(YSystemEvent* event)
{
    using namespace YTreeDefs;
    auto exclusive = LockExclusive();
    switch (event->keyCode) {
    case KeySpace:
        // Without a check box on the selected item, Space falls through and opens or closes it as
        // Enter does.
        if (selectedItem != nullptr && HasCheckBox(selectedItem)) {
            ToggleCheck(selectedItem);
            return true;
        }
        [[fallthrough]];
    case KeyEnter:
        if (selectedItem != nullptr)
            ToggleOpen(selectedItem);
        return true;
    case KeyPageUp:
        PageUp();
        return true;
    case KeyPageDown:
        PageDown();
        return true;
    case KeyEnd:
    case KeyHome: {
        Item* item = event->keyCode == KeyEnd ? GetLastItem() : GetFirstItem();
        if (item != nullptr) {
            SetSelectedItem(item, true);
            // For End the last item becomes the top row for a moment, and the update then fills
            // the view upwards. With 20 items and 5 rows the top goes to 19 and back to 15,
            // leaving the last item at the bottom.
            SetFirstVisibleItem(item);
        }
        return true;
    }
    case KeyUp:
    case KeyDown:
        if (selectedItem != nullptr) {
            Item* item = event->keyCode == KeyUp ? GetPreviousVisibleItem(selectedItem) : GetNextVisibleItem(selectedItem);
            // At the first or last row the selection stays where it is; it does not wrap around.
            if (item != nullptr && !IsHiddenRoot(item)) {
                SetSelectedItem(item, true);
                EnsureVisible(item);
            }
        }
        return true;
    default:
        return YControl::OnEvent(event);
    }
}

// ---------------------------------------------------------------------------------------------
// XML, saved state and help.

template <class Item>
void YTreeControlT<Item>::LoadFromXml(YXmlItem* item)
{
    YControl::LoadFromXml(item);
    auto guard = LockExclusive();
    const YXmlAttributeReader read(item);
    read.Flag("showroot", [this](bool on) { showRoot = on; });
    read.Flag("itemchecks", [this](bool on) { itemChecks = on; });
    read.Int("itemheight", itemHeight);
    read.Int("minvisiblerows", minVisibleRows);
}

template <class Item>
bool YTreeControlT<Item>::SaveItemPath(const Item* item, YXmlItem* element, const YString& key)
{
    if (item == nullptr)
        return false;
    YArray<YString> texts;
    // Collected from the item upwards and written in reverse, so the element lists the folders
    // from the outermost inward. The root is left out, because FindItemByPath starts there anyway.
    for (const Item* walk = item; walk != nullptr && walk != root; walk = walk->parent) {
        const YString text = walk->GetText(this);
        if (!text.IsEmpty())
            texts.Add(text);
    }
    YXmlItem* path = element->AddSubItem(key);
    for (int32_t i = texts.GetCount() - 1; i >= 0; --i)
        path->AddSubItem(YString("item"))->SetAttribute(YString("id"), texts[i]);
    // False for the root itself, whose path is written as an empty element.
    return texts.GetCount() > 0;
}

template <class Item>
bool YTreeControlT<Item>::WriteCheckState(const Item* item, YXmlItem* element)
{
    if (!itemChecks || (item->GetFlags() & YItemFlags::CheckMask) == 0)
        return false;
    // Any non-zero check state is saved as 1.
    element->SetAttribute(YString("check"), 1);
    return true;
}

// Writes the item and, below it, just those children that differ from closed and unchecked. The
// result says whether anything was written, so that the caller can drop an empty element.
template <class Item>
bool YTreeControlT<Item>::SaveItemState(Item* item, YXmlItem* element)
{
    bool result = WriteCheckState(item, element);
    if (IsOpen(item)) {
        element->SetAttribute(YString("open"), 1);
        result = true;
    } else if (!itemChecks) {
        // Without check boxes nothing below a closed item is worth saving. With them the walk goes
        // on, because a checked child may sit inside a closed folder.
        return result;
    }
    for (int32_t i = 0; i < item->children.GetCount(); ++i) {
        Item* child = item->children[i];
        const YString text = child->GetText(this);
        if (text.IsEmpty())
            continue;
        YXmlItem* sub = element->AddSubItem(YString("item"));
        if (SaveItemState(child, sub)) {
            sub->SetAttribute(YString("id"), text);
            result = true;
        } else {
            // The element had to exist before the child could write into it, so an unneeded one is
            // removed afterwards.
            sub->Delete();
        }
    }
    return result;
}

template <class Item>
bool YTreeControlT<Item>::SaveState(YXmlItem* item)
{
    auto guard = LockShared();
    item->ClearAttributes();
    item->Text = YString();
    item->ClearSubItems();
    bool result = YControl::SaveState(item);
    // The call stands before the or, so it runs even when result is already true.
    result = SaveItemPath(selectedItem, item, YString("selected")) || result;
    result = SaveItemPath(GetFirstVisibleItem(), item, YString("firstvisible")) || result;
    if (root != nullptr) {
        // A hidden root always counts as open.
        if (!showRoot)
            root->SetFlag(YItemFlags::Open, true);
        result = SaveItemState(root, item) || result;
    }
    return result;
}

template <class Item>
void YTreeControlT<Item>::LoadItemState(Item* item, YXmlItem* element)
{
    if (itemChecks)
        item->SetCheckState(static_cast<int32_t>(element->GetAttribute(YString("check"), YString("0")).ToInt64()));
    // A missing attribute reads as 0, which matches SaveItemState leaving out closed and unchecked
    // states.
    const bool opened = element->GetAttribute(YString("open"), YString("0")).ToInt64() != 0;
    item->SetFlag(YItemFlags::Open, opened);
    // A closed folder read on demand forgets its children; looking for saved ones among them
    // would read it again.
    if (!opened && ReadsChildrenLazily) {
        DropChildren(item);
        return;
    }
    for (int32_t k = 0; k < element->GetSubItemCount(); ++k) {
        YXmlItem* sub = element->GetSubItemAt(k);
        if (sub->GetName() != YString("item"))
            continue;
        // Children are matched by text, not by position, so a tree whose order has changed still
        // gets its state back. Saved items that no longer exist are skipped.
        const int32_t index = FindChildByText(item, sub->GetAttribute(YString("id")));
        if (index >= 0)
            LoadItemState(item->children[index], sub);
    }
}

template <class Item>
Item* YTreeControlT<Item>::FindItemByPath(YXmlItem* element, const YString& key)
{
    auto guard = LockExclusive();
    if (root == nullptr)
        return nullptr;
    Item* item = root;
    YXmlItem* path = element->FindSubItem(key);
    if (path == nullptr)
        return item;
    for (int32_t k = 0; k < path->GetSubItemCount(); ++k) {
        YXmlItem* step = path->GetSubItemAt(k);
        if (step->GetName() != YString("item"))
            continue;
        const int32_t index = FindChildByText(item, step->GetAttribute(YString("id")));
        // Stops at the deepest item that still exists: for a saved path A, B, C where B is gone,
        // the result is A. If A is missing as well, it is the root.
        if (index < 0)
            break;
        item = item->children[index];
    }
    return item;
}

template <class Item>
void YTreeControlT<Item>::LoadState(YXmlItem* item)
{
    YControl::LoadState(item);
    auto guard = LockExclusive();
    if (root != nullptr) {
        // Both are cleared before the states are, because dropping children read on demand may
        // delete the items they point to.
        selectedItem = nullptr;
        firstVisibleItem = nullptr;
        ClearItemStates(root);
        LoadItemState(root, item);
    }
    // A path that leads nowhere gives the root, which a hidden root must not take.
    Item* selected = FindItemByPath(item, YString("selected"));
    // The selection is restored before the top row, since the update behind SetFirstVisibleItem
    // would otherwise select the first item by default.
    if (selected != nullptr && !IsHiddenRoot(selected))
        SetSelectedItem(selected, true);
    Item* top = FindItemByPath(item, YString("firstvisible"));
    if (top != nullptr && !IsHiddenRoot(top))
        SetFirstVisibleItem(top);
    // Needed even without a saved top row, because the open flags above were set without
    // recounting the rows.
    Actualise();
}

template <class Item>
void YTreeControlT<Item>::WriteHelp(YXmlItem* item)
{
    YControl::WriteHelp(item);
    item->SetAttribute(YString("controlname"), YTranslate(YString("Tree-control")));
    // Adds one translated help line per call, in the order of the calls.
    const auto line = [item](const YString& text) { item->AddSubItem(YString("controlitem"))->Text = YTranslate(text); };
    line("<control>Left mouse button</control> selects an item. If you click on a check-box, the item will be "
         "checked/unchecked.");
    line("<control>Mouse-wheel</control>, <control>up</control> and <control>down</control> arrow keys, "
         "<control>page-up</control> and <control>page-down</control> move the selection.");
    line("<control>Enter</control> opens/closes selected item.");
    line("<control>Space</control> checks or unchecks selected item.");
    line("<control>Home</control> key selects the topmost item, <control>End</control> selects the last one.");
}
