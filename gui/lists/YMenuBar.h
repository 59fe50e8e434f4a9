/*
 * Keeps a list of entries, the index of the highlighted one and a menu mode flag, and turns input
 * into changes of these. OnEvent sets the mode first and then calls SetOpenIndex, which hides the
 * old menu, stores the index and lets OpenMenuAt show the new menu if the mode is on. An opened
 * menu has the bar as its key receiver, so its end and the Left and Right keys it does not use
 * come back to OnEvent. Painting, hit testing and menu placement all rest on the entry widths that
 * MeasureItems stored last.
 */
#pragma once
// A horizontal bar of entries, each a command or the title of a popup menu. A press on an
// entry with a menu enters menu mode and opens the menu below it; in menu mode moving over
// another entry, or Left and Right, switch menus. A choice in a menu or a press on a command
// posts the bar's OnMenu.
#include "core/YCallbackSlot.h"
#include "core/YList.h"
#include "graphics/YDrawer.h"
#include "graphics/YText.h"
#include "gui/core/control/YControl.h"
#include "gui/core/control/YControlContent.h"
#include "gui/core/control/YStyle.h"
#include "gui/core/events/YSystemEvent.h"
#include "gui/lists/YMenu.h"

#include <algorithm>
#include <cstdint>

namespace YMenuBarDefs {
constexpr int32_t ControlType = 21;
constexpr int32_t MetricLeft = 15;
constexpr int32_t MetricRight = 16;
constexpr int32_t MetricOverlap = 17;
// The tag of an entry's corrector in its menu's tag table: 'YbIC'.
constexpr uint32_t CorrectorTag = 0x59624943u;
// Item flags.
constexpr uint8_t OwnsMenu = 0x01;
constexpr uint8_t Enabled = 0x02;
} // namespace YMenuBarDefs

// Menu must be a control with the tag calls, CloseChain, OpenAt and a chosenItem that converts to
// YObject*, as YMenuT provides.
template <class Menu>
class YMenuBarT : public YControl
{
public:
    class Item;

    // Lives in the menu an entry shows: when that menu goes, the entry forgets it.
    class ItemCorrector : public YObject
    {
    public:
        explicit ItemCorrector(Item* shown) : entry(shown) {}
        ~ItemCorrector() override
        {
            // Null once the entry has taken the corrector back.
            if (entry != nullptr)
                entry->menu = nullptr;
        }

        Item* entry;
    };

    // One entry of the bar. A null menu makes it a command, and that includes an entry whose menu
    // was deleted elsewhere, because the corrector clears the pointer.
    class Item : public YObject
    {
    public:
        Item(const YContentRef& shown, Menu* opened, bool ownsMenu, bool isEnabled);
        ~Item() override;
        Item(const Item&) = delete;
        Item& operator=(const Item&) = delete;

        bool IsEnabled() const { return (flags & YMenuBarDefs::Enabled) != 0; }

        YContentRef content;
        Menu* menu;
        uint8_t flags;
        // Size of the content alone, without the side margins. Both values stay 0 until
        // MeasureItems runs.
        int32_t width = 0;
        int32_t height = 0;
        YCallbackSlot data;
        YEvent<YOnNotifyParams> onChoose;
    };

    YMenuBarT(YControl* parentControl, const YString& controlName);
    ~YMenuBarT() override;

    void GetContentSize(int32_t& contentWidth, int32_t& contentHeight) override;
    void Arrange() override;
    void PaintContent(YDrawer* drawer) override;
    bool OnEvent(YSystemEvent* event) override;
    int32_t GetCursor(int32_t cx, int32_t cy, YCursor*& custom) override;
    virtual void DrawItemContent(YDrawer* drawer, int32_t index, const YRectangle& rectangle, uint8_t state);

    // Appends an entry (owned by the bar).
    void AddItem(Item* entry);
    int32_t GetItemCount() const { return items.count; }
    Item* GetItem(int32_t index) const { return items.items[index]; }
    bool IsValidIndex(int32_t index) const { return index >= 0 && index < items.count; }
    // Control coordinates; -1 when no entry holds the point.
    int32_t HitTest(int32_t cx, int32_t cy);
    YRectangle GetItemRect(int32_t index);
    YRectangle GetEntryContentRect(const YRectangle& rectangle);
    void SetOpenIndex(int32_t index);
    void OpenMenuAt(int32_t index);
    void MeasureItems(int32_t availableHeight);

    YList<Item> items;
    // The highlighted entry, -1 for none. It can be set without any menu showing, as when the
    // mouse moves over the bar outside menu mode.
    int32_t openIndex = -1;
    // Turned on or off by a press and turned on by Enter. While it is on, each SetOpenIndex also
    // opens the menu of the new entry.
    bool menuMode = false;
    // Carries the menu and the chosen object. For a command the menu is null and the object is the
    // bar's own Item; for a menu it is that menu's chosenItem.
    YEvent<YOnMenuParams> onMenu;

private:
    int32_t Metric(int32_t index) const
    {
        YStyle* current = GetStyle();
        return current != nullptr ? current->GetMetric(index) : 0;
    }
    bool HasOpenableMenu(int32_t index) const
    {
        return IsValidIndex(index) && items.items[index]->IsEnabled() && items.items[index]->menu != nullptr;
    }
    // The chosen object is a YObject* when it is cast to an integer, so a receiver must cast it
    // back to YObject* before converting it to the entry type.
    void PostMenu(YControl* menu, YObject* chosen)
    {
        onMenu.PostWithThreeValues(&YGlobalEventProcessor(), this, reinterpret_cast<intptr_t>(menu),
                                   reinterpret_cast<intptr_t>(chosen));
    }
    // Only the x of the event counts: the y tested is the middle of the bar, so a pointer above or
    // below it still hits the entry in that column. With windowX 40, an event at x 55 tests x 15.
    int32_t HitAtEvent(const YSystemEvent* event) { return HitTest(event->x - windowX, height / 2); }
};

// ---------------------------------------------------------------------------------------------
// Entries.

template <class Menu>
YMenuBarT<Menu>::Item::Item(const YContentRef& shown, Menu* opened, bool ownsMenu, bool isEnabled)
    : content(shown), menu(opened),
      flags(static_cast<uint8_t>((ownsMenu ? YMenuBarDefs::OwnsMenu : 0) | (isEnabled ? YMenuBarDefs::Enabled : 0)))
{
    if (menu != nullptr)
        menu->AttachTag(YMenuBarDefs::CorrectorTag, YSmallHashMap16::KindOwned, new ItemCorrector(this));
}

template <class Menu>
YMenuBarT<Menu>::Item::~Item()
{
    if (menu != nullptr) {
        if ((flags & YMenuBarDefs::OwnsMenu) != 0) {
            // The menu's tag table takes the corrector with it, which sets this entry's menu to
            // null; the members are still alive at this point.
            delete menu;
        } else if (YTaggedSlot* slot = menu->FindTag(YMenuBarDefs::CorrectorTag)) {
            // A menu this entry does not own outlives it: take the corrector back.
            if (auto* corrector = static_cast<ItemCorrector*>(slot->pointer); corrector->entry == this) {
                // Cleared before the tag is detached, so that the corrector's destructor does not
                // write to the entry that is going away.
                corrector->entry = nullptr;
                menu->DetachTag(YMenuBarDefs::CorrectorTag);
            }
        }
    }
    data.Reset();
}

// ---------------------------------------------------------------------------------------------
// Construction.

template <class Menu>
YMenuBarT<Menu>::YMenuBarT(YControl* parentControl, const YString& controlName) : YControl(parentControl, controlName)
{
    SetControlType(YMenuBarDefs::ControlType);
    layoutRatioY = 0;
    showsHover = 1;
    // Only while a menu is open does the mouse reach the bar of an inactive window.
    takesMouse = 0;
    ApplyStyleSize();
}

template <class Menu>
YMenuBarT<Menu>::~YMenuBarT()
{
    items.Clear();
}

template <class Menu>
void YMenuBarT<Menu>::AddItem(Item* entry)
{
    auto guard = LockExclusive();
    // Adding starts no layout: the entry has width 0 until the next Arrange or GetContentSize
    // measures it.
    items.Add(entry);
}

// ---------------------------------------------------------------------------------------------
// Geometry.

template <class Menu>
YRectangle YMenuBarT<Menu>::GetItemRect(int32_t index)
{
    auto guard = LockShared();
    const YRectangle whole{0, 0, width - 1, height - 1};
    if (items.count == 0)
        return whole;
    const int32_t left = Metric(YMenuBarDefs::MetricLeft), right = Metric(YMenuBarDefs::MetricRight);
    const int32_t overlap = Metric(YMenuBarDefs::MetricOverlap);
    int32_t x0 = whole.left;
    // Neighbours share the overlap. With margins 6 and 6, overlap 2 and widths 30 and 40, entry 0
    // spans 0 to 41 and entry 1 starts at 12 + 30 - 2 = 40 and ends at 91.
    for (int32_t i = 0; i < index && i < items.count; ++i)
        x0 += left + right + items.items[i]->width - overlap;
    // An index outside the list gives a rectangle of the two margins only: at the left edge for
    // -1, after the last entry for one past the end.
    const int32_t w = IsValidIndex(index) ? items.items[index]->width : 0;
    return {x0, whole.top, x0 + w + left + right - 1, whole.bottom};
}

template <class Menu>
YRectangle YMenuBarT<Menu>::GetEntryContentRect(const YRectangle& r)
{
    return {r.left + Metric(YMenuBarDefs::MetricLeft), r.top, r.right - Metric(YMenuBarDefs::MetricRight), r.bottom};
}

template <class Menu>
int32_t YMenuBarT<Menu>::HitTest(int32_t cx, int32_t cy)
{
    auto guard = LockShared();
    // The first match wins, so the shared overlap belongs to the left entry. In the example of
    // GetItemRect, x 40 and 41 hit entry 0.
    for (int32_t i = 0; i < items.count; ++i) {
        const YRectangle r = GetItemRect(i);
        if (cx >= r.left && cx <= r.right && cy >= r.top && cy <= r.bottom)
            return i;
    }
    return -1;
}

template <class Menu>
void YMenuBarT<Menu>::MeasureItems(int32_t availableHeight)
{
    auto guard = LockExclusive();
    YMeasuringDrawer measuring(this);
    YDrawer* drawer = measuring.Get();
    for (int32_t i = 0; i < items.count; ++i) {
        Item* entry = items.items[i];
        // The content may be shared with other holders, so the alignment is changed on a private
        // one.
        YContentData* content = entry->content.MakePrivate();
        content->alignment = 0;
        content->MeasureSize(drawer, entry->width, entry->height);
        // STML and multi-line text take the full height of the bar, while plain single-line text
        // keeps its own height.
        const bool fillsHeight = content->HasStml() || (content->textFlags & YTextFlags::SingleLine) == 0;
        if (entry->height < availableHeight && fillsHeight) {
            // The width may grow here but not fall below the measured one. Content of 50 by 14 in
            // a bar 24 high, with a width of 38 for that height, becomes 50 by 24.
            entry->width = std::max(entry->width, content->WidthForHeight(drawer, availableHeight));
            entry->height = availableHeight;
        }
    }
}

template <class Menu>
void YMenuBarT<Menu>::GetContentSize(int32_t& contentWidth, int32_t& contentHeight)
{
    auto guard = LockExclusive();
    // Without this return the overlap term below would be multiplied by -1 and give an empty bar a
    // width.
    if (items.count == 0) {
        contentWidth = contentHeight = 0;
        return;
    }
    // The height comes in as the room available and goes out as the tallest entry.
    MeasureItems(contentHeight);
    const int32_t sides = Metric(YMenuBarDefs::MetricLeft) + Metric(YMenuBarDefs::MetricRight);
    int32_t sum = 0, tallest = 0;
    for (int32_t i = 0; i < items.count; ++i) {
        sum += sides + items.items[i]->width;
        tallest = std::max(tallest, items.items[i]->height);
    }
    // One overlap is taken off per joint, not per entry. Widths 30 and 40 with sides of 12 and
    // overlap 2 give 94 - 2 = 92, which matches the last right edge of 91 in GetItemRect.
    contentWidth = sum - Metric(YMenuBarDefs::MetricOverlap) * (items.count - 1);
    contentHeight = tallest;
}

template <class Menu>
void YMenuBarT<Menu>::Arrange()
{
    auto guard = LockExclusive();
    YControl::Arrange();
    // GetContentSize may have measured for another height, so the entries are measured again for
    // the current one.
    MeasureItems(height);
}

// ---------------------------------------------------------------------------------------------
// Painting.

template <class Menu>
void YMenuBarT<Menu>::PaintContent(YDrawer* drawer)
{
    auto guard = LockShared();
    if (items.count == 0)
        return;
    const YRectangle saved = drawer->GetClipRectangle();
    uint8_t state = 0;
    GetState(state);
    const YRectangle whole{0, 0, width - 1, height - 1};
    YStyle* current = GetStyle();
    const auto paint = [&](int32_t i) {
        const YRectangle r = GetItemRect(i);
        // Clipping to the incoming clip as well keeps a partial repaint inside its area and skips
        // entries that lie wholly outside it.
        const YRectangle clip = YIntersect(YIntersect(r, whole), saved);
        if (clip.right < clip.left || clip.bottom < clip.top)
            return;
        drawer->SetClipRectangle(clip);
        if (current != nullptr)
            current->DrawMenuBarItem(this, drawer, r.left, 0, r.right, height - 1, i == openIndex,
                                     items.items[i]->IsEnabled());
        DrawItemContent(drawer, i, GetEntryContentRect(r), state);
    };
    // The open entry last, over the overlap of its neighbours.
    for (int32_t i = 0; i < items.count; ++i)
        if (i != openIndex)
            paint(i);
    if (IsValidIndex(openIndex))
        paint(openIndex);
    drawer->SetClipRectangle(saved);
}

template <class Menu>
void YMenuBarT<Menu>::DrawItemContent(YDrawer* drawer, int32_t index, const YRectangle& rectangle, uint8_t state)
{
    YContentRef content;
    {
        auto guard = LockShared();
        if (!IsValidIndex(index))
            return;
        // The reference taken under the lock keeps the content alive while it is drawn after the
        // lock is released.
        content = items.items[index]->content;
    }
    if (!content)
        return;
    const uint8_t saved = drawer->GetState();
    drawer->SetState(state);
    content->Draw(drawer, rectangle);
    drawer->SetState(saved);
}

template <class Menu>
int32_t YMenuBarT<Menu>::GetCursor(int32_t cx, int32_t cy, YCursor*& custom)
{
    {
        auto guard = LockShared();
        const int32_t index = HitTest(cx, cy);
        if (IsValidIndex(index) && items.items[index]->IsEnabled())
            return YListBoxDefs::CursorLink;
    }
    return YControl::GetCursor(cx, cy, custom);
}

// ---------------------------------------------------------------------------------------------
// Menus and input.

template <class Menu>
void YMenuBarT<Menu>::SetOpenIndex(int32_t index)
{
    auto guard = LockExclusive();
    // Must run while openIndex still names the old entry. With entry 1 open in menu mode, index 2
    // hides menu 1 before menu 2 opens; index 1 with the mode just turned off hides menu 1 and
    // leaves the entry highlighted.
    if ((index != openIndex || !menuMode) && HasOpenableMenu(openIndex)) {
        items.items[openIndex]->menu->CloseChain();
        takesMouse = 0;
    }
    if (index != openIndex) {
        openIndex = index;
        InvalidateControl();
        NotifyChange();
    }
    // Called for an unchanged index too: a press on an entry that the mouse has already
    // highlighted opens its menu only through this call.
    OpenMenuAt(index);
}

template <class Menu>
void YMenuBarT<Menu>::OpenMenuAt(int32_t index)
{
    auto guard = LockShared();
    if (!menuMode || !HasOpenableMenu(index))
        return;
    const YRectangle r = GetItemRect(index);
    // The menu opens at the entry's left edge, just below the bar, in screen coordinates. A window
    // at 100, 50 with the bar at 10, 20, height 24 and an entry at 40 gives 150, 94. The last
    // argument makes the bar the key receiver, so the menu reports its end here instead of closing
    // itself.
    items.items[index]->menu->OpenAt(topWindow->x + windowX + r.left, topWindow->y + windowY + height, this, this);
    takesMouse = 1;
}

template <class Menu>
bool YMenuBarT<Menu>::OnEvent(YSystemEvent* event)
{
    using namespace YListBoxDefs;
    switch (event->type) {
    case YSystemEvent::LeftDown: {
        auto guard = LockExclusive();
        const int32_t index = HitAtEvent(event);
        if (IsValidIndex(index) && items.items[index]->menu == nullptr) {
            Item* entry = items.items[index];
            // A disabled command does nothing at all.
            if (!entry->IsEnabled())
                return true;
            entry->onChoose.Post(&YGlobalEventProcessor(), YOnNotifyParams{nullptr, entry});
            PostMenu(nullptr, entry);
            menuMode = false;
            SetOpenIndex(-1);
            return true;
        }
        // A second press on the open entry turns the mode off, and SetOpenIndex then hides the
        // menu.
        menuMode = !menuMode;
        SetOpenIndex(index);
        return true;
    }
    case YSystemEvent::MouseMove:
        // In menu mode a move past the last entry gives -1, which hides the menu but leaves the
        // mode on, so the next entry reached opens at once.
        SetOpenIndex(HitAtEvent(event));
        return true;
    case YSystemEvent::MouseLeave:
        // The highlight stays while the bar has the focus or menu mode is on, since the mouse may
        // just have moved into the open menu.
        if (!IsFocusControl() && !menuMode)
            SetOpenIndex(-1);
        return YControl::OnEvent(event);
    case YSystemEvent::KeyDown:
        switch (event->keyCode) {
        case KeyEnter:
            menuMode = true;
            OpenMenuAt(openIndex);
            return true;
        case KeyLeft:
        case KeyRight: {
            const int32_t step = event->keyCode == KeyLeft ? -1 : 1;
            // The ends do not wrap: with three entries Right from 2 stays at 2, and Left from 0
            // stays at 0.
            const int32_t wanted = std::min(items.count - 1, openIndex + step);
            SetOpenIndex(wanted < 0 ? 0 : wanted);
            return true;
        }
        default:
            if (openIndex < 0)
                SetOpenIndex(0);
            return YControl::OnEvent(event);
        }
    case YSystemEvent::KeyUp:
        // The presses of these keys were handled above, so the base does not get their releases
        // alone.
        if (event->keyCode == KeyEnter || event->keyCode == KeyLeft || event->keyCode == KeyRight)
            return true;
        if (openIndex < 0)
            SetOpenIndex(0);
        return YControl::OnEvent(event);
    case YSystemEvent::FocusGained:
        if (openIndex < 0)
            SetOpenIndex(0);
        return YControl::OnEvent(event);
    case YSystemEvent::FocusLost:
        SetOpenIndex(-1);
        return YControl::OnEvent(event);
    case YSystemEvent::MenuEnded: {
        // Must come before SetOpenIndex. A menu with a key receiver hides only its sub-menus when
        // it ends, and with the mode off SetOpenIndex hides the menu itself instead of opening it
        // again.
        menuMode = false;
        if (event->menuResult == 2) {
            // A cancelled menu is hidden and its entry stays highlighted, so the keys go on from
            // there.
            SetOpenIndex(openIndex);
        } else {
            auto* ended = dynamic_cast<Menu*>(event->menu);
            // Read before the menu can open again, because OpenAt resets chosenItem.
            PostMenu(event->menu, ended != nullptr ? ended->chosenItem : nullptr);
            SetOpenIndex(-1);
        }
        // Opening the menu made its window the active one, so the bar's window is activated again.
        ActivateWindow();
        return true;
    }
    default:
        return YControl::OnEvent(event);
    }
}

// ---------------------------------------------------------------------------------------------

extern template class YMenuBarT<YMenu>;

class YMenuBar : public YMenuBarT<YMenu>
{
public:
    using YMenuBarT::YMenuBarT;

    // The common attributes, then one entry per sub-element "item": its content from the
    // element, and a menu read from it when it has "item" children. Appends to the entries.
    void LoadFromXml(YXmlItem* item) override;
};
