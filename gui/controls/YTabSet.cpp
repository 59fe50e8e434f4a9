/*
 * Lays out, paints and drives a row of overlapping tabs, showing the page of the selected one and
 * hiding the rest. GetItemRect turns the scroll offset or the fit-all share into tab rectangles,
 * and painting, hit testing and scrolling are built on it. SelectTab stores the clamped selection
 * and runs Actualise, which switches pages, scrolls the tab into view and refreshes the scroll
 * buttons. Those buttons in turn narrow the row that the rectangles start from. Many of these
 * methods take the control's lock again while a caller already holds it.
 */
#include "gui/controls/YTabSet.h"

#include "core/YBoundary.h"
#include "core/YXmlItem.h"
#include "graphics/YBitmap.h"
#include "graphics/YDrawer.h"
#include "gui/controls/YRepeaterButton.h"
#include "gui/core/control/YContentDrawing.h"
#include "gui/core/control/YControlContent.h"
#include "gui/core/control/YHelp.h"
#include "gui/core/layout/YLayouts.h"
#include "gui/core/control/YStyle.h"
#include "gui/core/events/YSystemEvent.h"
#include "gui/core/xml/YXmlAttributeReader.h"
#include "gui/lists/YMenu.h"
#include "gui/lists/YMenuItem.h"

#include <algorithm>

namespace {

constexpr int32_t kMetricLeft = 12;    // "tabsetleftsize"
constexpr int32_t kMetricRight = 13;   // "tabsetrightsize"
constexpr int32_t kMetricOverlap = 14; // "tabsetoverlapsize"
constexpr int32_t kIconLeft = 15;
constexpr int32_t kIconRight = 16;
constexpr int32_t kIconEnable = 31;
constexpr int32_t kCursorLink = 4;
constexpr int32_t kKeyLeft = 37;
constexpr int32_t kKeyRight = 39;
constexpr int32_t kIndicatorOffAlpha = 60;

const YString& SelectedKey()
{
    static const YString key = YString::BorrowStatic("selected");
    return key;
}

// All four edges count as inside, so a rectangle one pixel wide has left equal to right. The
// initial indicator rectangle {0, 0, -1, -1} therefore holds no point.
bool Contains(const YRectangle& r, int32_t px, int32_t py)
{
    return px >= r.left && px <= r.right && py >= r.top && py <= r.bottom;
}

YColor WithAlpha(YColor colour, int32_t alpha)
{
    colour.alpha = static_cast<uint8_t>(std::clamp(alpha, 0, 255));
    return colour;
}

YRepeaterButton* MakeScrollButton(YTabSet* tabSet, const char* name, int32_t icon)
{
    auto* button = new YRepeaterButton(tabSet, YString::BorrowStatic(name));
    button->SetCaptionContent(YContentRef::WithStdIcon(YString(), icon, 0));
    button->usesParentHelp = 1;
    button->tabStop = 0;
    button->UpdateMinimalSizes();
    return button;
}

} // namespace

YTabSet::YTabSet(YControl* parentControl, const YString& tabSetName, bool fitAll) : YControl(parentControl, tabSetName)
{
    controlType = TypeTabSet;
    showsHover = 1;
    if (YStyle* current = GetStyle())
        current->GetDefaultSize(this, width, height);
    minimalWidth = 0;
    minimalHeight = 0;
    layoutRatioY = 0;
    // Runs while both button pointers are still null. Should it reach Actualise, ActualiseHeld
    // returns before touching them because there are no tabs yet.
    SetFitAll(fitAll);
    backButton = MakeScrollButton(this, "Down", kIconLeft);
    (new YLayoutLeft(this))->AddControl(backButton);
    forwardButton = MakeScrollButton(this, "Up", kIconRight);
    (new YLayoutRight(this))->AddControl(forwardButton);
    backButton->onClick.Connect<&YTabSet::ScrollBackward>(this);
    forwardButton->onClick.Connect<&YTabSet::ScrollForward>(this);
}

YTabSet::~YTabSet()
{
    delete contextMenu;
}

// Without a style every metric is 0, so tabs shrink to their caption widths and do not overlap.
int32_t YTabSet::Metric(int32_t index)
{
    YStyle* current = GetStyle();
    return current != nullptr ? current->GetMetric(index) : 0;
}

// Appends a tab and returns a pointer that stays valid as the list grows, because the vector holds
// owning pointers and not the items themselves.
YTabSet::Item* YTabSet::AddItem(const YContentRef& tabCaption, YControl* page, int32_t captionWidth)
{
    Item* item;
    bool first;
    {
        auto guard = LockExclusive();
        auto made = std::make_unique<Item>();
        // Painting and measuring call through the caption unchecked, so an empty reference is
        // replaced by fresh content.
        made->caption = tabCaption ? tabCaption : YContentRef::MakeNew();
        made->page = page;
        if (captionWidth == 0) {
            YMeasuringDrawer drawer(this);
            int32_t measuredHeight = 0;
            made->caption->MeasureSize(drawer.Get(), captionWidth, measuredHeight);
        }
        made->width = captionWidth;
        item = made.get();
        items_.push_back(std::move(made));
        first = items_.size() == 1;
    }
    // The first tab is the selected one at once, so its page must be shown even without live
    // update. Later tabs added without it keep their page's visibility until the next Actualise.
    if (first || (topWindow != nullptr && topWindow->liveUpdate))
        Actualise();
    return item;
}

void YTabSet::SetFitAll(bool on)
{
    const uint8_t flags = on ? tabSetFlags | FlagFitAll : tabSetFlags & ~FlagFitAll;
    if (flags == tabSetFlags)
        return;
    tabSetFlags = flags;
    if (topWindow != nullptr && topWindow->liveUpdate) {
        Actualise();
        InvalidateControl();
    }
}

void YTabSet::SelectTab(const YValueBinding<int32_t>& binding, bool notify)
{
    {
        auto guard = LockExclusive();
        selection_.Apply(binding);
        // The clamp follows the binding and writes through the pointer GetSelection reads, so with
        // 3 tabs a request for 7 is stored as 2.
        const int32_t count = GetItemCount();
        *selection_.current = count > 0 ? std::clamp(*selection_.current, 0, count - 1) : 0;
        selection_.set = true;
        if (topWindow != nullptr) {
            // Live update is off while pages are shown and hidden, and the guard object puts the
            // old flag back at the end of this block, before UpdateLayout and InvalidateControl
            // run.
            const RestoreLiveUpdateFlag restore(this, topWindow->liveUpdate != 0);
            topWindow->liveUpdate = 0;
            Actualise();
        } else {
            Actualise();
        }
    }
    UpdateLayout();
    InvalidateControl();
    if (notify)
        NotifyChange();
}

YRectangle YTabSet::GetOuterRect()
{
    auto guard = LockShared();
    YRectangle outer = contentRect;
    if (backButton->visible)
        outer.left = std::max(outer.left, backButton->x + backButton->width);
    // A forward button with no width yet is skipped: at x 0 it would pull the right edge to -1 and
    // leave no row.
    if (forwardButton->visible && forwardButton->width > 0)
        outer.right = std::min(outer.right, forwardButton->x - 1);
    return outer;
}

YRectangle YTabSet::GetItemRect(int32_t index)
{
    auto guard = LockShared();
    const YRectangle outer = GetOuterRect();
    const int32_t n = GetItemCount();
    // An index out of range gets the whole row too, and the test for no tabs keeps the divisions
    // by n below valid.
    if (n == 0 || index < 0 || index >= n)
        return outer;
    const int32_t l = Metric(kMetricLeft), r = Metric(kMetricRight);
    const int32_t d = l + r - Metric(kMetricOverlap);
    YRectangle tab = outer;
    if (IsFitAll()) {
        // What remains of the row after the fixed parts, split by running fractions so that
        // rounding leaves no gap and the last tab ends exactly at outer.right. With a row of 0 to
        // 299, sides of 10 and 10, overlap 5 and three tabs, share is 249 and the tabs are 0 to
        // 103, 98 to 201 and 196 to 299. A row too narrow makes share negative and the tabs
        // narrower than their two sides.
        const int32_t share = outer.right - (d * (n - 1) + outer.left + r + l);
        tab.left = outer.left + index * d + index * share / n;
        tab.right = outer.left + index * d + (index + 1) * share / n + l + r;
    } else {
        tab.left = outer.left - scrollOffset_;
        for (int32_t i = 0; i < index; ++i)
            tab.left += d + items_[i]->width;
        // The -1 makes the right edge inclusive. With sides of 10 and 10, overlap 5 and captions
        // 40 wide, an unscrolled row starting at 0 has tabs at 0 to 59 and 55 to 114.
        tab.right = tab.left + l + items_[index]->width + r - 1;
    }
    return tab;
}

// Neighbouring tabs overlap, and the scan from the left gives the shared pixels to the left one.
// Tabs scrolled out beyond the row still match, so a caller that must exclude them tests
// GetOuterRect as well.
int32_t YTabSet::HitTest(int32_t px, int32_t py)
{
    auto guard = LockShared();
    for (int32_t i = 0; i < GetItemCount(); ++i)
        if (Contains(GetItemRect(i), px, py))
            return i;
    return -1;
}

YRectangle YTabSet::GetContentRect(const YRectangle& tab)
{
    YRectangle inner = tab;
    inner.left += Metric(kMetricLeft);
    inner.right -= Metric(kMetricRight);
    return inner;
}

// Moves the offset in three steps: close a gap at the right end, bring the tab in, then close the
// gap again, as aligning a tab near the end to the left edge can open a new one. An index out of
// range gets the gap closing alone.
void YTabSet::EnsureVisible(int32_t index)
{
    bool changed;
    {
        auto guard = LockExclusive();
        if (IsFitAll())
            return;
        const int32_t before = scrollOffset_;
        const int32_t n = GetItemCount();
        if (n <= 1) {
            scrollOffset_ = 0;
        } else {
            const YRectangle outer = GetOuterRect();
            // The row never ends left of the right edge while it is scrolled.
            const auto closeGap = [&] {
                // With the row's edge at 299, a last tab ending at 260 and an offset of 100, the
                // offset drops by 39 to 61. An offset of 20 stops at 0 instead.
                if (const int32_t lastRight = GetItemRect(n - 1).right; lastRight < outer.right)
                    scrollOffset_ = std::max(0, scrollOffset_ - (outer.right - lastRight));
            };
            closeGap();
            if (index >= 0 && index < n) {
                const YRectangle tab = GetItemRect(index);
                if (tab.left < outer.left || tab.right > outer.right) {
                    // A tab that fits and starts inside the row is cut off on the right, so it
                    // moves until its right edge meets the row's: in a row of 20 to 220, a tab at
                    // 200 to 260 adds 40 to the offset. One that is too wide, or starts outside,
                    // is aligned by its left edge.
                    const bool narrower = tab.right - tab.left < outer.right - outer.left;
                    if (narrower && tab.left >= outer.left && tab.left <= outer.right)
                        scrollOffset_ += tab.right - outer.right;
                    else
                        scrollOffset_ += tab.left - outer.left;
                }
            }
            scrollOffset_ = std::max(0, scrollOffset_);
            closeGap();
        }
        changed = scrollOffset_ != before;
    }
    if (changed) {
        InvalidateControl();
        UpdateScrollButtons();
    }
}

void YTabSet::UpdateScrollButtons()
{
    auto guard = LockExclusive();
    const int32_t n = GetItemCount();
    const bool shown = !IsFitAll() && n > 0;
    if ((backButton->visible != 0) != shown)
        backButton->SetVisible(shown);
    if ((forwardButton->visible != 0) != shown)
        forwardButton->SetVisible(shown);
    if (!shown)
        return;
    // Read after the buttons are switched, because their visibility decides where the row starts
    // and ends.
    const YRectangle outer = GetOuterRect();
    // The probe sits inside the edge by one side part because the overlap belongs to the tab on
    // the left. With sides of 10, overlap 5 and tab 1 flush at 20, tab 0 still covers up to 24,
    // but the probe at 30 finds tab 1 and enables the button.
    backButton->SetEnabled(HitTest(outer.left + Metric(kMetricRight), outer.top) > 0);
    const int32_t atEnd = HitTest(outer.right - Metric(kMetricLeft), outer.bottom);
    forwardButton->SetEnabled(atEnd >= 0 && atEnd != n - 1);
}

void YTabSet::ScrollBackward(YOnClickParams*)
{
    if (scrollOffset_ <= 0)
        return;
    const YRectangle outer = GetOuterRect();
    // Takes the tab under the left edge, less one: 3 gives 2. Tab 0 or a miss would go negative
    // and is held at 0.
    EnsureVisible(std::max(0, HitTest(outer.left, outer.top) - 1));
}

void YTabSet::ScrollForward(YOnClickParams*)
{
    const int32_t n = GetItemCount();
    if (n == 0)
        return;
    const YRectangle outer = GetOuterRect();
    EnsureVisible(std::clamp(HitTest(outer.right, outer.bottom) + 1, 0, n - 1));
}

void YTabSet::ShowContextMenu()
{
    YReplaceHeldMenu(contextMenu, nullptr, YString("YTabSetContextMenu"));
    // The entry value is the tab index, which comes back as chosenValue when the menu closes.
    for (int32_t i = 0; i < GetItemCount(); ++i)
        contextMenu->AddItem(new YMenuItem(items_[static_cast<size_t>(i)]->caption, i));
    contextMenu->onClose.Connect<&YTabSet::OnContextMenuClose>(this);
    contextMenu->ShowModeless(this);
}

void YTabSet::OnContextMenuClose(YOnNotifyParams*)
{
    if (contextMenu != nullptr)
        OnContextMenuChosen(contextMenu->chosenValue);
}

void YTabSet::OnContextMenuChosen(int32_t index)
{
    if (index < 0)
        return;
    SelectTab(YValueBinding<int32_t>(index), false);
    NotifyChange();
}

void YTabSet::Actualise()
{
    auto guard = LockExclusive();
    // Showing pages or buttons may lead back here through Arrange; such a nested call returns at
    // once instead of switching pages again midway.
    if (actualiseDepth_ > 0)
        return;
    ++actualiseDepth_;
    // The counter is restored by a plain decrement, so nothing may throw past this call: a depth
    // left at 1 would make later calls return without doing anything.
    YBoundary("YTabSet::Actualise", [this] { ActualiseHeld(); });
    --actualiseDepth_;
}

void YTabSet::ActualiseHeld()
{
    const int32_t n = GetItemCount();
    if (n == 0)
        return;
    const int32_t selected = GetSelection();
    // The other pages are hidden before the selected one is shown, so a page shared by two tabs
    // still ends up visible.
    for (int32_t i = 0; i < n; ++i)
        if (YControl* page = items_[i]->page; page != nullptr && i != selected && page->visible)
            page->SetVisible(false);
    if (selected >= 0 && selected < n)
        if (YControl* page = items_[selected]->page; page != nullptr && !page->visible)
            page->SetVisible(true);
    EnsureVisible(selected);
    UpdateScrollButtons();
}

void YTabSet::Arrange()
{
    YControl::Arrange();
    Actualise();
    // Actualise leaves early without tabs, so this call is what hides the buttons of an empty row.
    UpdateScrollButtons();
}

void YTabSet::GetContentSize(int32_t& contentWidth, int32_t& contentHeight)
{
    auto guard = LockShared();
    contentWidth = 0;
    contentHeight = 0;
    const int32_t n = GetItemCount();
    if (n == 0)
        return;
    YMeasuringDrawer drawer(this);
    int32_t widest = 0;
    for (const auto& item : items_) {
        int32_t w = 0, h = 0;
        item->caption->MeasureSize(drawer.Get(), w, h);
        widest = std::max(widest, w);
        contentHeight = std::max(contentHeight, h);
    }
    const int32_t sides = Metric(kMetricLeft) + Metric(kMetricRight);
    // Fit-all needs room for all tabs at the widest caption: 3 tabs, widest 50, sides of 20
    // together and overlap 5 ask for 3 * 70 - 5 * 2 = 200. A scrolling row asks for one tab, 70.
    contentWidth = IsFitAll() ? n * (widest + sides) - Metric(kMetricOverlap) * (n - 1) : widest + sides;
}

void YTabSet::PaintContent(YDrawer* drawer)
{
    auto guard = LockShared();
    const int32_t n = GetItemCount();
    if (n == 0)
        return;
    uint8_t state;
    GetState(state);
    state &= static_cast<uint8_t>(~StateFocused);
    YColor colour;
    GetStateColor(colour, 1);
    const YRectangle outer = GetOuterRect();
    const YRectangle bounds = YIntersect(YIntersect(outer, drawer->GetClipRectangle()),
                                         YRectangle{contentRect.left, 0, contentRect.right, height - 1});
    const bool styled = controlType == TypeTabSet;
    if (!styled)
        drawer->FillRectangle(drawer->GetClipRectangle(), WithAlpha(colour, colour.alpha * 30 / 256),
                              YColorOp::Alphablend);
    YStyle* current = GetStyle();
    const int32_t selected = GetSelection();
    const auto paint = [&](int32_t i) {
        const YRectangle tab = GetItemRect(i);
        // Clipping to the row keeps half-scrolled tabs from painting over the scroll buttons.
        const YDrawerClipGuard clip(drawer, YIntersect(tab, bounds), false);
        const bool isSelected = i == selected;
        if (styled && current != nullptr)
            current->DrawTab(this, drawer, tab.left, tab.top, tab.right, tab.bottom, isSelected);
        else if (!styled && isSelected)
            drawer->FillRectangle(tab, colour, YColorOp::Alphablend);
        const uint8_t wasInverted = inverted;
        if (!styled && isSelected)
            inverted = 1;
        DrawTabCaption(drawer, i, GetContentRect(tab),
                       static_cast<uint8_t>(i == hoverIndex_ ? state | StateHighlighted : state));
        inverted = wasInverted;
    };
    for (int32_t i = 0; i < n; ++i)
        if (i != selected)
            paint(i);
    // Painted last so that it lies over the overlapping edges of its neighbours.
    if (selected >= 0 && selected < n)
        paint(selected);
}

// Draws the caption, then the indicator icon over its right end. The rectangle stored here is what
// a click is tested against, so an indicator that was not yet painted cannot be toggled, and an
// override has to store it as well.
void YTabSet::DrawTabCaption(YDrawer* drawer, int32_t index, const YRectangle& rectangle, uint8_t state)
{
    Item& item = *items_[index];
    const uint8_t drawnBefore = drawer->GetState();
    drawer->SetState(state);
    item.caption->Draw(drawer, rectangle);
    drawer->SetState(drawnBefore);
    if (item.indicator == nullptr)
        return;
    YStyle* current = GetStyle();
    YBitmap* icon = current != nullptr ? current->GetStdIcon(kIconEnable, this, state) : nullptr;
    const int32_t iconWidth = icon != nullptr ? icon->GetWidth() : 0;
    item.indicatorRect = rectangle;
    // The icon gets at most the right half. In 100 to 200 an icon 16 wide starts at 184, but in
    // 100 to 120 it starts at the middle, 110, not at 104.
    item.indicatorRect.left = std::max(rectangle.right - iconWidth, (rectangle.left + rectangle.right) / 2);
    if (icon == nullptr)
        return;
    const YRectangle placed = AlignRectangle(0, item.indicatorRect, iconWidth, icon->GetHeight());
    drawer->BitBlt(placed, icon, 0, 0, *item.indicator != 0 ? 255 : kIndicatorOffAlpha, YColorOp::Alphablend);
}

void YTabSet::SetHoverIndex(int32_t index)
{
    {
        auto guard = LockExclusive();
        if (hoverIndex_ == index)
            return;
        hoverIndex_ = index;
    }
    InvalidateControl();
}

bool YTabSet::FilterEvent(YControl*, YSystemEvent* event)
{
    if (event->type != YSystemEvent::KeyDown && event->type != YSystemEvent::KeyUp)
        return false;
    YControl* page;
    {
        auto guard = LockShared();
        const int32_t selected = GetSelection();
        if (selected < 0 || selected >= GetItemCount() || (page = items_[selected]->page) == nullptr)
            return false;
    }
    if (event->type == YSystemEvent::KeyUp)
        return page->keyboardShortcuts.MatchShortcut(event->keyCode, event->modifiers);
    return PostInputEvent(page->keyboardShortcuts, &YGlobalEventProcessor(), page, false, *event);
}

bool YTabSet::OnEvent(YSystemEvent* event)
{
    const int32_t px = event->x - windowX, py = event->y - windowY;
    switch (event->type) {
    case YSystemEvent::LeftDown: {
        // The shared lock covers just the decision. SelectTab takes the lock exclusively, so the
        // outcome is noted in these two variables and acted on after the scope ends.
        int32_t toggled = -1, chosen = -1;
        {
            auto guard = LockShared();
            const int32_t tab = HitTest(px, py);
            // HitTest alone would accept a tab hidden behind a scroll button.
            if (Contains(GetOuterRect(), px, py) && tab >= 0) {
                Item& item = *items_[tab];
                if (item.indicator != nullptr && Contains(item.indicatorRect, px, py)) {
                    *item.indicator = *item.indicator == 0 ? 1 : 0;
                    toggled = tab;
                } else {
                    chosen = tab;
                }
            }
        }
        if (toggled >= 0) {
            InvalidateControl();
            onItem.PostWithValues(&YGlobalEventProcessor(), this, toggled);
        }
        if (chosen >= 0)
            SelectTab(YValueBinding<int32_t>(chosen), true);
        // Tested again because selecting a tab may have scrolled the row under the pointer.
        SetHoverIndex(HitTest(px, py));
        return true;
    }
    case YSystemEvent::MouseMove:
        SetHoverIndex(HitTest(px, py));
        return true;
    case YSystemEvent::RightDown:
        return true;
    case YSystemEvent::RightUp:
        if (!IsFitAll())
            ShowContextMenu();
        return true;
    case YSystemEvent::KeyDown:
        // Arrow keys are consumed even at the ends of the row, where the selection stays put, so
        // they do not reach the base class.
        if (event->keyCode == kKeyLeft) {
            if (GetSelection() > 0)
                SelectTab(YValueBinding<int32_t>(GetSelection() - 1), true);
            return true;
        }
        if (event->keyCode == kKeyRight) {
            if (GetSelection() < GetItemCount() - 1)
                SelectTab(YValueBinding<int32_t>(GetSelection() + 1), true);
            return true;
        }
        break;
    case YSystemEvent::KeyUp:
        if (event->keyCode == kKeyLeft || event->keyCode == kKeyRight)
            return true;
        break;
    default:
        break;
    }
    return YControl::OnEvent(event);
}

int32_t YTabSet::GetCursor(int32_t px, int32_t py, YCursor*& custom)
{
    if (HitTest(px, py) >= 0)
        return kCursorLink;
    return YControl::GetCursor(px, py, custom);
}

void YTabSet::LoadFromXml(YXmlItem* item)
{
    YControl::LoadFromXml(item);
    const YXmlAttributeReader read(item);
    read.Flag("fitallbuttons", [this](bool on) { SetFitAll(on); });
    YXmlItem* list = item->FindSubItem(YString::BorrowStatic("items"));
    if (list == nullptr)
        return;
    const YString entryName = YString::BorrowStatic("item");
    for (int32_t k = 0; k < list->GetSubItemCount(); ++k) {
        YXmlItem* entry = list->GetSubItemAt(k);
        if (entry->GetName() != entryName)
            continue;
        YContentRef tabCaption = YContentRef::MakeNew();
        tabCaption->LoadFromXml(entry);
        int32_t size = 0;
        // A missing or negative size ends up as 0, which makes AddItem measure the caption.
        YXmlAttributeReader(entry).Int("size", size);
        AddItem(tabCaption, nullptr, std::max(0, size));
    }
}

bool YTabSet::SaveState(YXmlItem* item)
{
    auto guard = LockShared();
    item->SetAttribute(SelectedKey(), GetSelection());
    return true;
}

// The tabs have to be added first, or the saved index is clamped down to 0.
void YTabSet::LoadState(YXmlItem* item)
{
    int64_t selected = GetSelection();
    if (item->HasAttribute(SelectedKey()))
        selected = item->GetAttribute(SelectedKey()).ToInt64(10);
    const int32_t last = std::max(0, GetItemCount() - 1);
    // Clamped as 64 bits before narrowing, so with 4 tabs a stored 5000000000 selects tab 3
    // instead of wrapping.
    SelectTab(YValueBinding<int32_t>(static_cast<int32_t>(std::clamp<int64_t>(selected, 0, last))), false);
}

void YTabSet::WriteHelp(YXmlItem* item)
{
    auto guard = LockShared();
    YControl::WriteHelp(item);
    YWriteHelpKind(item, "Tab-set",
                   "Tab-set is typically used whereever there is too much to edit, but not enough space to fit. It can "
                   "be also used to switch between possible alternatives.",
                   {"<control>Left mouse button</control> selects a tab.",
                    "<control>Right mouse button</control> shows a menu containing all of the tabs. This can be useful "
                    "when there are too many of them and cannot fit in the control.",
                    "<control>Left and right arrows</control> select neighboring tab.",
                    "Click on one of the buttons on the border to scroll in the control and show currently invisible "
                    "tabs."});
}
