#pragma once
// The drawer made for one control: a bitmap drawer that answers the style queries from the
// control's window style, for the control and its state. The control and style types come
// from the window system above this layer; it needs of them:
//   Control: GetState(out state bits), TakesTextShadow() -> bool, GetStdFontIndex() -> int;
//   Style: GetStdBitmap, GetStdIcon, GetStdFont (index, control, state),
//          GetColor (out colour, index, control, state), GetMetric (index),
//          GetTextShadowAlpha (control), ScaleX, ScaleY (size).
// Neither is owned.
#include "graphics/YDrawer.h"

class YControl;
class YStyle;

template <class Base, class Control = YControl, class Style = YStyle>
class YDrawerUsingStyle : public Base
{
public:
    // Metrics of the text alpha of an enabled and of a disabled control.
    static constexpr int32_t AlphaEnabledMetric = 10;
    static constexpr int32_t AlphaDisabledMetric = 11;

    // Drawer fields all zero (no target, no bitmap, GDI not allowed); the state comes from
    // the control, the text shadow level from the style when the control asks for a shadow.
    YDrawerUsingStyle(Control* control, Style* style) : control_(control), style_(style)
    {
        if (!control_)
            return;
        control_->GetState(state_);
        if (style_ && control_->TakesTextShadow())
            this->SetTextShadowLevel(style_->GetTextShadowAlpha(control_));
    }

    YBitmap* GetStdBitmap(int32_t index) override
    {
        return style_ ? style_->GetStdBitmap(index, control_, state_) : nullptr;
    }
    YBitmap* GetStdIcon(int32_t index) override
    {
        return style_ ? style_->GetStdIcon(index, control_, state_) : nullptr;
    }
    YFont* GetStdFont(int32_t index) override
    {
        if (index == -1)
            index = control_ ? control_->GetStdFontIndex() : 0;
        return style_ ? style_->GetStdFont(index, control_, state_) : nullptr;
    }
    YColor GetStateColor(int32_t index) override
    {
        YColor colour;
        if (style_)
            style_->GetColor(colour, index, control_, state_);
        return colour;
    }
    int32_t GetMetric(int32_t index) override { return style_ ? style_->GetMetric(index) : 0; }
    int32_t GetStateAlpha() override
    {
        // Without a style the state is drawn fully opaque.
        return style_ ? GetMetric((state_ & 1) != 0 ? AlphaEnabledMetric : AlphaDisabledMetric) : 255;
    }
    int32_t ScaleX(int32_t size) override { return style_ ? style_->ScaleX(size) : size; }
    int32_t ScaleY(int32_t size) override { return style_ ? style_->ScaleY(size) : size; }
    uint8_t GetState() const override { return state_; }
    void SetState(uint8_t state) override { state_ = state; }

    Control* GetControl() const { return control_; }
    Style* GetStyle() const { return style_; }

private:
    Control* control_;
    uint8_t state_ = 0;
    Style* style_;
};
