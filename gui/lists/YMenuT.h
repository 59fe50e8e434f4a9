#pragma once
// The popup menu: a list box that is a caption-less top-level window of its own. It opens at
// the mouse (or below a menu bar entry), lets the selection follow the mouse, opens sub-menus
// to the right of their entries and ends when an entry is chosen, on Escape or when another
// window takes the focus. The chain of open menus runs through openSubMenu (down) and
// parentMenu (up); results always land on the root, the menu without a parent.
#include "core/YList.h"
#include "graphics/YBitmap.h"
#include "graphics/YDrawer.h"
#include "gui/core/stml/YSTML.h"
#include "gui/core/window/YWindowSystem.h"
#include "gui/lists/YListBoxT.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>

namespace YMenuDefs {
constexpr int32_t ControlType = 20;
constexpr int32_t StdIconRight = 1;
// "left,center": separators keep their line at the row's left.
constexpr uint8_t AlignLeftCenter = 1;
// The tag of the link to the control that holds a popup ('YbPH').
constexpr uint32_t HolderLinkTag = 0x59625048u;
} // namespace YMenuDefs

template <class List>
class YMenuT;

template <class Item, int Kind>
class YMenuT<YList<Item, Kind>> : public YListBoxT<YList<Item, Kind>>
{
    using Base = YListBoxT<YList<Item, Kind>>;

public:
    // The owner gives the style and owns the window; it may be null.
    YMenuT(YControl* windowOwner, const YString& controlName);
    ~YMenuT() override;

    void GetContentSize(int32_t& contentWidth, int32_t& contentHeight) override;
    void ComputeMinimalSize() override;
    bool OnEvent(YSystemEvent* event) override;
    int32_t GetCursor(int32_t cx, int32_t cy, YCursor*& custom) override;
    // 1 when an entry with a value other than -1 was chosen, else 2.
    int32_t ShowModal(YControl* newOwner) override;
    void ShowModeless(YControl* newOwner) override;
    void DrawItemContent(YDrawer* drawer, const YContentRef& content, YRectangle rectangle, uint8_t state,
                         int32_t index) override;
    void OnItemClicked(YSystemEvent* event, int32_t index) override;
    // Only the common control state: a menu keeps no selection or checks between showings.
    bool SaveState(YXmlItem* item) override;
    void LoadState(YXmlItem* item) override;

    void SetColumnCount(int32_t count);
    // A disabled entry showing a horizontal line.
    void AddSeparator();
    // Owner KeepOwner keeps the current owner and style.
    void PlaceAtMouse(YControl* newOwner);
    // Shows the menu as a plain window at the screen point; the menu bar's way.
    void OpenAt(int32_t px, int32_t py, YControl* styleOwner, YControl* receiver);
    void CloseChain();
    YMenuT* GetRootMenu();
    void OpenSubMenu(YMenuT* subMenu, int32_t index);
    void OpenSubMenuOfEntry(int32_t index);
    void ChooseSelected();
    void Cancel();
    void EndMenu(int32_t result);
    // gaining: the native handle of the window that takes the focus (0 when not ours).
    void OnFocusLost(uintptr_t gaining);
    void OnSelectionChanged(YOnNotifyParams* params);
    // The work area of the monitor under the menu's window.
    void GetWorkArea(YRectangle& area) { YControl::GetWorkArea(area, this->topWindow); }
    using YControl::GetWorkArea;

    // The sub-menu an entry opens; entry types without sub-menus have none.
    static YMenuT* SubMenuOf(const Item* item);

    Item* chosenItem = nullptr;
    int32_t chosenValue = -1;
    bool hasSubMenus = false;
    YMenuT* openSubMenu = nullptr;
    YMenuT* parentMenu = nullptr;
    YControl* keyReceiver = nullptr;
    int32_t arrowMargin = 12;

private:
    int32_t ArrowWidth(YDrawer* drawer) const;
    bool IsOwnWindow(const YMenuT* menu, uintptr_t handle) const;
    void ResetResult();
};

// ---------------------------------------------------------------------------------------------
// Construction.

template <class Item, int Kind>
YMenuT<YList<Item, Kind>>::YMenuT(YControl* windowOwner, const YString& controlName) : Base(nullptr, controlName)
{
    using namespace YListBoxDefs;
    this->listFlags = OwnsItems | SelectOnMove | SkipDisabled;
    this->EnsureItemList();
    // A menu never scrolls: it grows columns instead.
    this->scrollBar->visible = 0;
    this->onSelectionChange.template Connect<&YMenuT::OnSelectionChanged>(this);
    this->InitializeWindow(windowOwner, YString(), 0, {0, 0}, {1, 1}, 0);
    this->resizableX = 0;
    this->resizableY = 0;
    this->resizeBorderWidth = 0;
    this->autoDetectMinimalSize = 0;
    // Placing sets the measured size, also when a refilled menu needs less room.
    this->shrinkToMinimal = 1;
    this->moveToScreenCenter = 0;
    this->autoSaveState = 0;
    this->closeWhenDeactivated = 1;
    this->alwaysDispatchMouse = 1;
    this->captionOptions = 1;
    this->captionType = 0;
    this->SetControlType(YMenuDefs::ControlType);
    this->ApplyStyleSize();
}

template <class Item, int Kind>
YMenuT<YList<Item, Kind>>::~YMenuT()
{
    // The chain never owns its menus: unlink, so that neither neighbour keeps this one, and
    // the sub-menus that the entries delete below do not reach back into this half-gone menu.
    if (parentMenu != nullptr && parentMenu->openSubMenu == this)
        parentMenu->openSubMenu = nullptr;
    if (openSubMenu != nullptr && openSubMenu->parentMenu == this)
        openSubMenu->parentMenu = nullptr;
    for (int32_t i = 0; i < this->GetItemCount(); ++i)
        if (YMenuT* sub = SubMenuOf(this->GetItem(i)); sub != nullptr && sub->parentMenu == this)
            sub->parentMenu = nullptr;
    // The window closes (and OnClose fires) only once this menu is half gone: its holder
    // forgets it now, so that a close handler finds no menu to read.
    this->DetachTag(YMenuDefs::HolderLinkTag);
}

template <class Item, int Kind>
YMenuT<YList<Item, Kind>>* YMenuT<YList<Item, Kind>>::SubMenuOf(const Item* item)
{
    if constexpr (requires { item->subMenu; }) {
        if constexpr (std::is_convertible_v<decltype(item->subMenu), YMenuT*>)
            return item->subMenu;
    }
    return nullptr;
}

template <class Item, int Kind>
void YMenuT<YList<Item, Kind>>::SetColumnCount(int32_t count)
{
    auto guard = this->LockExclusive();
    if (count == this->columnCount)
        return;
    this->columnCount = count;
    if (this->LiveUpdate())
        this->Actualise();
}

template <class Item, int Kind>
void YMenuT<YList<Item, Kind>>::AddSeparator()
{
    if constexpr (std::is_constructible_v<Item, const YContentRef&, int32_t>) {
        auto* document = new YSTML;
        YContentRef content = YContentRef::MakeNew();
        content->SetSTML(document);
        document->SetText(YString("<hline>"));
        content->alignment = YMenuDefs::AlignLeftCenter;
        auto* separator = new Item(content, 0);
        separator->SetFlag(YItemFlags::Enabled, false);
        this->AddItem(separator);
    }
}

// ---------------------------------------------------------------------------------------------
// Measuring and drawing.

template <class Item, int Kind>
int32_t YMenuT<YList<Item, Kind>>::ArrowWidth(YDrawer* drawer) const
{
    YBitmap* arrow = drawer->GetStdIcon(YMenuDefs::StdIconRight);
    return arrow != nullptr ? arrow->GetWidth() : 0;
}

template <class Item, int Kind>
void YMenuT<YList<Item, Kind>>::GetContentSize(int32_t& contentWidth, int32_t& contentHeight)
{
    auto guard = this->LockExclusive();
    int32_t w = contentWidth, h = contentHeight;
    Base::GetContentSize(w, h);
    contentWidth = std::max(contentWidth, w);
    contentHeight = std::max(contentHeight, h);

    YRectangle area;
    GetWorkArea(area);
    const int32_t areaWidth = area.right - area.left + 1;
    const int32_t areaHeight = area.bottom - area.top + 1;
    YMeasuringDrawer measuring(this);
    YDrawer* drawer = measuring.Get();

    const int32_t count = this->GetItemCount();
    hasSubMenus = false;
    for (int32_t i = 0; i < count && !hasSubMenus; ++i)
        hasSubMenus = SubMenuOf(this->GetItem(i)) != nullptr;
    int32_t extra = 0;
    if (hasSubMenus)
        extra += ArrowWidth(drawer) + arrowMargin;
    if (this->HasFlag(YListBoxDefs::ItemChecks))
        extra += this->CheckBoxSize() + 2 * this->checkBoxMargin;

    const int32_t baseRow = this->GetItemHeight();
    const int32_t available = areaWidth - extra;
    int32_t rowWidth = extra + 1;
    int32_t tallest = 1;
    for (int32_t i = 0; i < count; ++i) {
        const Item* entry = this->GetItem(i);
        const YContentRef content = entry->GetDisplayContent(this, i == this->selectedIndex ? 1 : 0);
        if (!content)
            continue;
        int32_t used = 0, rowHeight = 0;
        if (available > 0)
            rowHeight = content->HeightForWidth(drawer, available, &used);
        else
            content->MeasureSize(drawer, used, rowHeight);
        rowWidth = std::max(rowWidth, used + extra);
        tallest = std::max(tallest, rowHeight);
    }
    rowWidth += 4;
    const int32_t row = std::max(baseRow, tallest + 2);
    this->itemHeight = row;
    this->SetListFlag(YListBoxDefs::PixelItemHeight, true);

    // One entry taller than the work area still makes a row per column.
    const int32_t rowsPerColumn = std::max(areaHeight / row, 1);
    int32_t columns = (count + rowsPerColumn - 1) / rowsPerColumn;
    columns = std::max(columns, this->columnCount);
    columns = std::min(columns, areaWidth / rowWidth);
    columns = std::max(columns, 1);
    SetColumnCount(columns);

    const int32_t rows = (count + columns - 1) / columns;
    contentWidth = std::max(contentWidth, columns * rowWidth);
    contentHeight = std::max(contentHeight, rows * row);
}

template <class Item, int Kind>
void YMenuT<YList<Item, Kind>>::ComputeMinimalSize()
{
    auto guard = this->LockExclusive();
    this->UpdateMinimalSizes();
}

template <class Item, int Kind>
void YMenuT<YList<Item, Kind>>::DrawItemContent(YDrawer* drawer, const YContentRef& content, YRectangle rectangle,
                                                uint8_t state, int32_t index)
{
    int32_t textRight = rectangle.right;
    if (hasSubMenus) {
        YBitmap* arrow = drawer->GetStdIcon(YMenuDefs::StdIconRight);
        const int32_t arrowWidth = arrow != nullptr ? arrow->GetWidth() : 0;
        const int32_t arrowLeft = rectangle.right - arrowWidth - arrowMargin + 1;
        bool hasSub;
        {
            auto guard = this->LockShared();
            hasSub = this->IsValidIndex(index) && SubMenuOf(this->GetItem(index)) != nullptr;
        }
        if (hasSub && arrow != nullptr && arrowWidth > 0 && arrow->GetHeight() > 0)
            drawer->DrawBitmapAligned({arrowLeft, rectangle.top, rectangle.right, rectangle.bottom}, arrow,
                                      {0, 0, arrowWidth - 1, arrow->GetHeight() - 1}, 0, 255, YColorOp::Alphablend);
        textRight = arrowLeft - 1;
    }
    const uint8_t saved = drawer->GetState();
    drawer->SetState(state);
    content->Draw(drawer, {rectangle.left + 2, rectangle.top, textRight - 2, rectangle.bottom});
    drawer->SetState(saved);
}

template <class Item, int Kind>
int32_t YMenuT<YList<Item, Kind>>::GetCursor(int32_t cx, int32_t cy, YCursor*&)
{
    return this->IsValidIndex(this->HitTest(cx, cy)) ? YListBoxDefs::CursorLink : YListBoxDefs::CursorNo;
}

// ---------------------------------------------------------------------------------------------
// Showing.

template <class Item, int Kind>
void YMenuT<YList<Item, Kind>>::ResetResult()
{
    chosenItem = nullptr;
    chosenValue = -1;
}

template <class Item, int Kind>
void YMenuT<YList<Item, Kind>>::PlaceAtMouse(YControl* newOwner)
{
    if (newOwner != YControl::KeepOwner && newOwner != nullptr && newOwner->GetStyle() != this->GetStyle())
        this->SetStyleRecursive(newOwner);
    ComputeMinimalSize();
    YVector2DT<int32_t> point;
    if (YWindowSystem* system = this->GetWindowSystem())
        system->GetCursorPos(point);
    this->MoveWindowTo(point);
    this->UpdateFromNativeRect(false);
    ResetResult();
    openSubMenu = nullptr;
    parentMenu = nullptr;
    keyReceiver = nullptr;
}

template <class Item, int Kind>
void YMenuT<YList<Item, Kind>>::OpenAt(int32_t px, int32_t py, YControl* styleOwner, YControl* receiver)
{
    if (styleOwner != nullptr && styleOwner->GetStyle() != this->GetStyle())
        this->SetStyleRecursive(styleOwner);
    ComputeMinimalSize();
    this->MoveWindowTo({px, py});
    this->UpdateFromNativeRect(false);
    ResetResult();
    parentMenu = nullptr;
    keyReceiver = receiver;
    this->ShowWindow();
    this->ActivateWindow();
    this->UpdateWindowNow();
}

template <class Item, int Kind>
int32_t YMenuT<YList<Item, Kind>>::ShowModal(YControl* newOwner)
{
    PlaceAtMouse(newOwner);
    YControl::ShowModal(newOwner);
    return chosenValue != -1 ? 1 : 2;
}

template <class Item, int Kind>
void YMenuT<YList<Item, Kind>>::ShowModeless(YControl* newOwner)
{
    PlaceAtMouse(newOwner);
    YControl::ShowModeless(newOwner);
}

template <class Item, int Kind>
bool YMenuT<YList<Item, Kind>>::SaveState(YXmlItem* item)
{
    return YControl::SaveState(item);
}

template <class Item, int Kind>
void YMenuT<YList<Item, Kind>>::LoadState(YXmlItem* item)
{
    YControl::LoadState(item);
    this->ClearItemStates();
}

// ---------------------------------------------------------------------------------------------
// The chain.

template <class Item, int Kind>
void YMenuT<YList<Item, Kind>>::CloseChain()
{
    for (YMenuT* menu = this; menu != nullptr;) {
        YMenuT* below = menu->openSubMenu;
        menu->openSubMenu = nullptr;
        menu->HideWindow();
        menu = below;
    }
}

template <class Item, int Kind>
YMenuT<YList<Item, Kind>>* YMenuT<YList<Item, Kind>>::GetRootMenu()
{
    YMenuT* menu = this;
    while (menu->parentMenu != nullptr)
        menu = menu->parentMenu;
    return menu;
}

template <class Item, int Kind>
void YMenuT<YList<Item, Kind>>::OpenSubMenu(YMenuT* subMenu, int32_t index)
{
    auto guard = this->LockShared();
    if (subMenu == openSubMenu)
        return;
    if (openSubMenu != nullptr)
        openSubMenu->CloseChain();
    openSubMenu = subMenu;
    if (subMenu == nullptr)
        return;
    subMenu->SetStyleRecursive(this);
    subMenu->ComputeMinimalSize();
    const YRectangle row = this->GetItemRect(index);
    const int32_t rowTop = row.bottom >= row.top ? row.top : 0;
    subMenu->MoveWindowTo({this->x + this->width, this->y + rowTop});
    subMenu->UpdateFromNativeRect(false);
    subMenu->chosenItem = nullptr;
    subMenu->openSubMenu = nullptr;
    subMenu->parentMenu = this;
    subMenu->ShowWindow();
    // The keyboard stays with this menu until Right moves it into the sub-menu.
    this->ActivateWindow();
}

template <class Item, int Kind>
void YMenuT<YList<Item, Kind>>::OpenSubMenuOfEntry(int32_t index)
{
    auto guard = this->LockShared();
    if (!this->IsValidIndex(index))
        return;
    const Item* entry = this->GetItem(index);
    OpenSubMenu((entry->GetFlags() & YItemFlags::Enabled) != 0 ? SubMenuOf(entry) : nullptr, index);
}

template <class Item, int Kind>
void YMenuT<YList<Item, Kind>>::OnSelectionChanged(YOnNotifyParams*)
{
    OpenSubMenuOfEntry(this->selectedIndex);
}

// ---------------------------------------------------------------------------------------------
// Ending.

template <class Item, int Kind>
void YMenuT<YList<Item, Kind>>::ChooseSelected()
{
    auto guard = this->LockShared();
    if (!this->IsValidIndex(this->selectedIndex))
        return;
    Item* entry = this->GetItem(this->selectedIndex);
    if (entry == nullptr)
        return;
    if (SubMenuOf(entry) != nullptr) {
        OpenSubMenuOfEntry(this->selectedIndex);
        return;
    }
    if ((entry->GetFlags() & YItemFlags::Enabled) == 0)
        return;
    YMenuT* root = GetRootMenu();
    root->chosenItem = entry;
    entry->onChoose.Post(&YGlobalEventProcessor(), YOnNotifyParams{nullptr, entry});
    root->chosenValue = entry->value;
    root->EndMenu(1);
}

template <class Item, int Kind>
void YMenuT<YList<Item, Kind>>::Cancel()
{
    chosenValue = -1;
    GetRootMenu()->EndMenu(2);
}

template <class Item, int Kind>
void YMenuT<YList<Item, Kind>>::EndMenu(int32_t result)
{
    OpenSubMenu(nullptr, 0);
    if (keyReceiver != nullptr) {
        YSystemEvent ended;
        ended.type = YSystemEvent::MenuEnded;
        ended.modifiers = 0;
        ended.menu = this;
        ended.menuResult = result;
        keyReceiver->DispatchEventTo(&ended);
        return;
    }
    this->Close(result);
}

template <class Item, int Kind>
bool YMenuT<YList<Item, Kind>>::IsOwnWindow(const YMenuT* menu, uintptr_t handle) const
{
    YWindowSystem* system = this->GetWindowSystem();
    return system != nullptr &&
           reinterpret_cast<uintptr_t>(system->GetNativeHandle(const_cast<YMenuT*>(menu))) == handle;
}

template <class Item, int Kind>
void YMenuT<YList<Item, Kind>>::OnFocusLost(uintptr_t gaining)
{
    auto guard = this->LockShared();
    // The menu bar closes its menus itself; and a chain that ended already loses the focus
    // as its windows hide.
    const YMenuT* root = GetRootMenu();
    if (root->keyReceiver != nullptr || root->modalResult != 0)
        return;
    if (gaining != 0) {
        for (const YMenuT* menu = openSubMenu; menu != nullptr; menu = menu->openSubMenu)
            if (IsOwnWindow(menu, gaining))
                return;
        for (const YMenuT* menu = parentMenu; menu != nullptr; menu = menu->parentMenu)
            if (IsOwnWindow(menu, gaining))
                return;
    }
    Cancel();
}

// ---------------------------------------------------------------------------------------------
// Input.

template <class Item, int Kind>
void YMenuT<YList<Item, Kind>>::OnItemClicked(YSystemEvent* event, int32_t index)
{
    // Keys and the wheel step over separators and other disabled entries.
    if (!event->IsMouse() || event->type == YSystemEvent::Wheel) {
        auto guard = this->LockShared();
        const int32_t step = index < this->selectedIndex ? -1 : 1;
        while (this->IsValidIndex(index) && (this->GetItem(index)->GetFlags() & YItemFlags::Enabled) == 0)
            index += step;
        if (!this->IsValidIndex(index))
            return;
    }
    Base::OnItemClicked(event, index);
    if (event->type == YSystemEvent::LeftUp)
        ChooseSelected();
}

template <class Item, int Kind>
bool YMenuT<YList<Item, Kind>>::OnEvent(YSystemEvent* event)
{
    using namespace YListBoxDefs;
    switch (event->type) {
    case YSystemEvent::KeyDown:
        switch (event->keyCode) {
        case KeyEnter:
        case VK_SPACE:
            ChooseSelected();
            return true;
        case VK_ESCAPE:
            Cancel();
            return true;
        case KeyLeft:
            if (parentMenu != nullptr) {
                YMenuT* above = parentMenu;
                above->ActivateWindow();
                above->openSubMenu = nullptr;
                parentMenu = nullptr;
                CloseChain();
            } else if (keyReceiver != nullptr) {
                this->DispatchMenuEvent(keyReceiver, *event);
            }
            return true;
        case KeyRight:
            if (this->IsValidIndex(this->selectedIndex) && SubMenuOf(this->GetItem(this->selectedIndex)) != nullptr) {
                OpenSubMenuOfEntry(this->selectedIndex);
                if (openSubMenu != nullptr)
                    openSubMenu->ActivateWindow();
            } else if (keyReceiver != nullptr) {
                this->DispatchMenuEvent(keyReceiver, *event);
            }
            return true;
        default:
            return Base::OnEvent(event);
        }
    case YSystemEvent::KeyUp:
        switch (event->keyCode) {
        case KeyEnter:
        case VK_ESCAPE:
        case VK_SPACE:
        case KeyLeft:
        case KeyRight:
            return true;
        default:
            return Base::OnEvent(event);
        }
    case YSystemEvent::Activation:
        if (event->active == 0 && this->topWindow->modalResult == 0 && this->closeWhenDeactivated) {
            OnFocusLost(event->otherWindow);
            return true;
        }
        return Base::OnEvent(event);
    case YSystemEvent::MouseMove:
        // Moving over a menu of the chain makes it the active one, so its keys work.
        if (!this->active)
            this->ActivateWindow();
        return Base::OnEvent(event);
    default:
        return Base::OnEvent(event);
    }
}
