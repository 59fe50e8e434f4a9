#pragma once
// The integer scroll bar: a range, a visible page and the first visible unit, moved by arrow
// and page zones, a draggable thumb, the wheel and the keyboard. The style paints it and hands
// it mouse input with the size of its arrow zones.
#include "gui/core/control/YControl.h"
#include "gui/styles/YStyledControls.h"

class YScrollBar : public YControl, public YStyledScrollBar
{
public:
    static constexpr int32_t TypeHorizontal = 12;
    static constexpr int32_t TypeVertical = 13;

    // Orientation 1 is horizontal, any other value vertical.
    YScrollBar(YControl* parent, const YString& name, int32_t orientation, int32_t minimum, int32_t maximum,
               int32_t position, int32_t pageSize, int32_t increase);
    static YScrollBar* CreateForXml(YControl* parentControl)
    {
        return new YScrollBar(parentControl, YString(), 0, 0, 100, 0, 10, 1);
    }

    void SetOrientation(int32_t orientation);
    // Below the minimum gives the minimum, else at most maximum - page size + 1.
    void SetPosition(int32_t value, bool notify);
    void StepBackward(bool notify) { SetPosition(position - increase, notify); }
    void StepForward(bool notify) { SetPosition(position + increase, notify); }
    void PageBackward(bool notify) { SetPosition(position - pageSize, notify); }
    void PageForward(bool notify) { SetPosition(position + pageSize, notify); }
    void MoveToStart(bool notify) { SetPosition(minimum, notify); }
    void MoveToEnd(bool notify) { SetPosition(maximum, notify); }
    // Limits the page to the range and the position to the page; enabled when there is
    // something to scroll.
    void SetValues(int32_t newMinimum, int32_t newMaximum, int32_t newPosition, int32_t newPageSize, bool notify);
    // One full page of 0..100, disabled: a bar with nothing to scroll.
    void Reset(bool notify);

    void ComputeThumb(int32_t arrowSize, int32_t minimalLength, int32_t& first, int32_t& last) override;
    void HandleMouse(YSystemEvent* event, int32_t arrowSize) override;
    int32_t GetCursorAt(int32_t x, int32_t y, int32_t extra, int32_t arrowSize) override;

    void LoadFromXml(YXmlItem* item) override;
    bool OnEvent(YSystemEvent* event) override;
    // The style's cursor for the point, which knows the arrow zones; the arrow without a style.
    int32_t GetCursor(int32_t x, int32_t y, YCursor*& custom) override;
    // "mmin", "mmax", "pos" and "pagesize"; loading applies them without notifying.
    bool SaveState(YXmlItem* item) override;
    void LoadState(YXmlItem* item) override;

    // The bar's length along its orientation.
    int32_t GetLength() const;
    bool IsHorizontal() const { return controlType == TypeHorizontal; }

    int32_t position = 0;
    int32_t pageSize = 0;
    int32_t minimum = 0;
    int32_t maximum = 0;
    int32_t increase = 0;
    int32_t thumbStart = 0;
    int32_t thumbEnd = 0;
    int32_t dragOffset = -1;
    bool isDragging = false;

private:
    void Notify(bool notify);
    bool pressedOnBar_ = false;
};
