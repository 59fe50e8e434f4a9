#pragma once
// A row of tabs with one selected tab. A tab has a caption, optionally a page control shown
// only while the tab is selected, and optionally an indicator: a byte of the program shown as
// an icon at the tab's right end that a click toggles. Tabs that do not fit scroll with two
// repeater buttons; in fit-all mode the tabs share the width instead.
#include "core/YContentData.h"
#include "core/YValue.h"
#include "gui/core/control/YControl.h"

#include <memory>
#include <vector>

class YRepeaterButton;

class YMenu;

class YTabSet : public YControl
{
public:
    struct Item
    {
        // Not owned: pages belong to the control tree.
        YControl* page = nullptr;
        YContentRef caption;
        // The caption's width in pixels.
        int32_t width = 0;
        // Not owned; null for none.
        uint8_t* indicator = nullptr;
        // Where the indicator icon was painted last.
        YRectangle indicatorRect{0, 0, -1, -1};
    };

    static constexpr int32_t TypeTabSet = 19;
    // Flag bits.
    static constexpr uint8_t FlagFitAll = 0x01;
    static constexpr uint8_t FlagEqualWidths = 0x02;

    YTabSet(YControl* parent, const YString& name, bool fitAll);
    ~YTabSet() override;
    void WriteHelp(YXmlItem* item) override;
    static YTabSet* CreateForXml(YControl* parentControl) { return new YTabSet(parentControl, YString(), false); }

    // A width of 0 takes the caption's measured width.
    Item* AddItem(const YContentRef& caption, YControl* page, int32_t width);
    int32_t GetItemCount() const { return static_cast<int32_t>(items_.size()); }
    Item* GetItem(int32_t index) const { return items_[index].get(); }
    void SetFitAll(bool on);
    bool IsFitAll() const { return (tabSetFlags & FlagFitAll) != 0; }
    // Applies the binding and clamps the selection into the tabs (0 without tabs).
    void SelectTab(const YValueBinding<int32_t>& binding, bool notify);
    int32_t GetSelection() const { return *selection_.current; }
    int32_t GetHoverIndex() const { return hoverIndex_; }
    int32_t GetScrollOffset() const { return scrollOffset_; }

    // Control coordinates. The row's rectangle: the content rectangle between the scroll
    // buttons while they show.
    YRectangle GetOuterRect();
    // Tab i's rectangle; the row's rectangle without tabs.
    YRectangle GetItemRect(int32_t index);
    // The first tab holding the point, or -1.
    int32_t HitTest(int32_t x, int32_t y);
    // A tab's rectangle without its left and right parts.
    YRectangle GetContentRect(const YRectangle& tab);
    using YControl::GetContentRect;

    // Scrolls the row so that the tab is fully visible (scrolling mode only).
    void EnsureVisible(int32_t index);
    void UpdateScrollButtons();
    void ScrollBackward(YOnClickParams* params);
    void ScrollForward(YOnClickParams* params);
    // Selects the index the tab menu chose (when 0 or more) and posts the change.
    void OnContextMenuChosen(int32_t index);

    // "fitallbuttons", then the "items" element's "item" elements (content attributes, "size").
    void LoadFromXml(YXmlItem* item) override;
    void GetContentSize(int32_t& contentWidth, int32_t& contentHeight) override;
    void GetStretchFlags(uint8_t& flags) override { flags = IsFitAll() ? 0 : StretchX | StretchY; }
    void Arrange() override;
    void PaintContent(YDrawer* drawer) override;
    // Shows the selected page and hides the others; never throws.
    void Actualise() override;
    bool ProvidesItemHelp() override { return true; }
    // The selected page's keyboard shortcuts work wherever the focus is in the tab set.
    bool FilterEvent(YControl* control, YSystemEvent* event) override;
    bool OnEvent(YSystemEvent* event) override;
    int32_t GetCursor(int32_t x, int32_t y, YCursor*& custom) override;
    // "selected", as the selector stores it.
    bool SaveState(YXmlItem* item) override;
    void LoadState(YXmlItem* item) override;

    virtual void DrawTabCaption(YDrawer* drawer, int32_t index, const YRectangle& rectangle, uint8_t state);
    // The menu of all tabs, in scrolling mode on a right click.
    virtual void ShowContextMenu();

    YRepeaterButton* backButton = nullptr;
    // The tab menu last shown; owned, and cleared when the GUI deletes it first.
    YMenu* contextMenu = nullptr;
    YRepeaterButton* forwardButton = nullptr;
    // Posted with the tab index when a tab's indicator was toggled.
    YEvent<YOnItemParams<int>> onItem;
    uint8_t tabSetFlags = FlagEqualWidths;

private:
    int32_t Metric(int32_t index);
    void SetHoverIndex(int32_t index);
    void ActualiseHeld();
    void OnContextMenuClose(YOnNotifyParams* params);

    std::vector<std::unique_ptr<Item>> items_;
    YValueStorage<int32_t> selection_{YValueBinding<int32_t>(0)};
    int32_t hoverIndex_ = -1;
    int32_t scrollOffset_ = 0;
    int32_t actualiseDepth_ = 0;
};
