#pragma once
// The drawer made for one control: a bitmap drawer that answers the style queries from the
// control's window style, for the control and its state. The control and style types come
// from the window system above this layer; it needs of them:
//   Control: GetState() -> state bits, TakesTextShadow() -> bool, GetStdFontIndex() -> int;
//   Style: GetStdBitmap, GetStdIcon, GetStdFont, GetStateColor (index, control, state),
//          GetStdColor (index), GetControlTypeValue (control), ScaleX, ScaleY (size).
// Neither is owned.
#include "graphics/YDrawer.h"

class YControl;
class YStyle;

template <class Base, class Control = YControl, class Style = YStyle>
class YDrawerUsingStyle : public Base
{
public:
    // Drawer fields all zero (no target, no bitmap, GDI not allowed); the state comes from
    // the control, the text shadow level from the style when the control asks for a shadow.
    YDrawerUsingStyle(Control* control, Style* style) : mControl(control), mStyle(style)
    {
        if (!mControl)
            return;
        mState = mControl->GetState();
        if (mStyle && mControl->TakesTextShadow())
            this->SetTextShadowLevel(mStyle->GetControlTypeValue(mControl));
    }

    YBitmap* GetStdBitmap(int32_t index) override
    {
        return mStyle ? mStyle->GetStdBitmap(index, mControl, mState) : nullptr;
    }
    YBitmap* GetStdIcon(int32_t index) override
    {
        return mStyle ? mStyle->GetStdIcon(index, mControl, mState) : nullptr;
    }
    YFont* GetStdFont(int32_t index) override
    {
        if (index == -1)
            index = mControl ? mControl->GetStdFontIndex() : 0;
        return mStyle ? mStyle->GetStdFont(index, mControl, mState) : nullptr;
    }
    YColor GetStateColor(int32_t index) override
    {
        return mStyle ? mStyle->GetStateColor(index, mControl, mState) : YColor();
    }
    uint32_t GetStdColor(int32_t index) override { return mStyle ? mStyle->GetStdColor(index) : 0; }
    // Entry 10 for an enabled control, 11 otherwise.
    uint32_t GetTextColor() override { return GetStdColor((mState & 1) != 0 ? 10 : 11); }
    int32_t ScaleX(int32_t size) override { return mStyle ? mStyle->ScaleX(size) : size; }
    int32_t ScaleY(int32_t size) override { return mStyle ? mStyle->ScaleY(size) : size; }
    uint8_t GetState() const override { return mState; }
    void SetState(uint8_t state) override { mState = state; }

    Control* GetControl() const { return mControl; }
    Style* GetStyle() const { return mStyle; }

private:
    Control* mControl;
    uint8_t mState = 0;
    Style* mStyle;
};
