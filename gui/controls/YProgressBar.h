#pragma once
// How far a value has got between a minimum and a maximum: the style paints the bar from the
// fraction, the control writes the rounded percentage over it. The owner writes the value and
// repaints.
#include "gui/core/control/YControl.h"
#include "gui/styles/YStyledControls.h"

class YProgressBar : public YControl, public YStyledProgressBar
{
public:
    static constexpr int32_t TypeProgressBar = 16;

    YProgressBar(YControl* parent, const YString& name, double minimum, double maximum);
    static YProgressBar* CreateForXml(YControl* parentControl) { return new YProgressBar(parentControl, YString(), 0, 100); }

    // Not clamped; 1 for an empty range.
    double Normalise(double point) const;
    double GetFraction() const override { return Normalise(value); }
    void WriteHelp(YXmlItem* item) override;
    // The fraction as a percentage rounded half up, with "%".
    YString GetPercentText() const;
    // Stores a new position; while the shown percentage stays, only the strip between the old
    // and the new fill end is repainted.
    void SetPosition(double position);

    // Grows horizontally only.
    void GetStretchFlags(uint8_t& flags) override { flags = StretchX; }
    void LoadFromXml(YXmlItem* item) override;
    void PaintContent(YDrawer* drawer) override;
    bool ProvidesItemHelp() override { return true; }

    double minimum;
    double maximum;
    double value;
};
