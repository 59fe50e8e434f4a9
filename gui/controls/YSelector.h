#pragma once
// A row of equally wide cells, one per choice, picked with the mouse or the arrow keys; bound
// to a discrete value, its entries are the choices.
#include "core/YList.h"
#include "core/YValue.h"
#include "gui/core/control/YControl.h"

class YSelector : public YControl
{
public:
    // Flag bits.
    static constexpr uint8_t FlagOwnsValue = 0x01;
    // The chosen cell is drawn inverted over a two-part gradient.
    static constexpr uint8_t FlagGradient = 0x04;
    static constexpr int32_t KeyLeft = 37;
    static constexpr int32_t KeyRight = 39;

    YSelector(YControl* parent, const YString& name, YValue* value = nullptr, bool ownsValue = false);
    ~YSelector() override;

    // Takes the value's entries as the items and its index as the selection; a null value leaves
    // no items. An owned predecessor is deleted; the new value is owned when owns is set.
    void SetValue(YValue* value, bool owns = false);
    YValue* GetValue() const { return value_; }
    // Appends a private copy of the content, centred.
    void AddItem(const YContentRef& content);
    int32_t GetItemCount() const { return items_.GetCount(); }
    // Applies the binding, clamps into the items and, with a value, selects its entry.
    void SelectItem(const YValueBinding<int32_t>& binding, bool notify);
    int32_t GetSelection() const { return *selection_.current; }
    int32_t GetHoverIndex() const { return hoverIndex_; }
    // The cell's part of the outer rectangle; (0, 0, -1, -1) outside the items.
    YRectangle GetItemRect(int32_t index);
    // The cell under the point (control coordinates), or -1.
    int32_t HitTest(int32_t x, int32_t y);

    bool HasFlag(uint8_t flag) const { return (selectorFlags & flag) != 0; }

    void GetContentSize(int32_t& contentWidth, int32_t& contentHeight) override;
    void Arrange() override;
    void PaintContent(YDrawer* drawer) override;
    void Actualise() override;
    bool OnEvent(YSystemEvent* event) override;
    int32_t GetCursor(int32_t x, int32_t y, YCursor*& custom) override;
    bool SaveState(YXmlItem* item) override;
    void LoadState(YXmlItem* item) override;

    uint8_t selectorFlags = 0;

private:
    void SetHoverIndex(int32_t index);

    YList<YContentRef> items_;
    YValueStorage<int32_t> selection_{YValueBinding<int32_t>(0)};
    int32_t hoverIndex_ = -1;
    YValue* value_ = nullptr;
};
