#pragma once
// What the textured style reads from the controls it paints. The controls live in a higher
// layer, so each implements the interface that fits it and the style finds it on the YControl
// it is given.
#include <cstdint>

class YBitmap;
struct YSystemEvent;

class YStyledCheckBox
{
public:
    // 0 off, 1 on, 2 grayed; not clamped.
    virtual int32_t GetCheckState() const = 0;
    virtual bool IsRadioButton() const = 0;
    // The box's own mark for the state, or null for the style's; throws for a state outside 0..2.
    virtual YBitmap* GetStateImage(int32_t state, int32_t& alpha) = 0;

protected:
    ~YStyledCheckBox() = default;
};

class YStyledProgressBar
{
public:
    // 0 to 1.
    virtual double GetFraction() const = 0;

protected:
    ~YStyledProgressBar() = default;
};

class YStyledScrollBar
{
public:
    // The locator's first and last pixel along the bar.
    virtual void ComputeThumb(int32_t arrowSize, int32_t minimalLength, int32_t& first, int32_t& last) = 0;
    virtual void HandleMouse(YSystemEvent* event, int32_t arrowSize) = 0;
    virtual int32_t GetCursorAt(int32_t x, int32_t y, int32_t extra, int32_t arrowSize) = 0;

protected:
    ~YStyledScrollBar() = default;
};

class YStyledValue
{
public:
    // How many values the control shows (0, 1 or 2), each normalised to 0..1.
    virtual int32_t GetNormalisedValues(double& first, double& second) const = 0;
    virtual bool ShowsValueBox() const = 0;

protected:
    ~YStyledValue() = default;
};
