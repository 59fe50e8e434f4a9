#pragma once
// A segmented (LED style) bar that shows coloured spans of a value scale, with an optional
// clickable value text beside or below it. The spans are ranges that their owners keep and
// register; each range reads its ends from bound doubles when the bar paints.
#include "core/YList.h"
#include "graphics/YColor.h"
#include "gui/core/control/YControl.h"
#include "gui/core/events/YEvent.h"

#include "gui/controls/YButton.h"

class YBarMeter : public YControl
{
public:
    class RangeBase
    {
    public:
        virtual ~RangeBase() = default;
        virtual void Paint(YBarMeter* bar, YDrawer* drawer) = 0;
        // Takes the ends from the bindings.
        virtual void Update()
        {
            from = *fromBinding;
            to = *toBinding;
        }

        // Points a binding at an outside double (null: the range's own).
        void BindFrom(double* value) { fromBinding = value != nullptr ? value : &ownFrom; }
        void BindTo(double* value) { toBinding = value != nullptr ? value : &ownTo; }
        // Writes the bound ends only when they differ; the changed flags are set either way.
        void SetBound(double newFrom, double newTo)
        {
            if (*fromBinding != newFrom)
                *fromBinding = newFrom;
            if (*toBinding != newTo)
                *toBinding = newTo;
            fromChanged = 1;
            toChanged = 1;
        }

        uint8_t visible = 1;
        double from = 0.0;
        double to = 0.0;
        double ownFrom = 0.0;
        double ownTo = 0.0;
        double* fromBinding = &ownFrom;
        double* toBinding = &ownTo;
        uint8_t fromChanged = 1;
        uint8_t toChanged = 1;
        // Style colours "shape" and "red".
        int32_t colourIndex1 = 1;
        int32_t colourIndex2 = 5;
        // Used instead of the style colours when their alpha is not 0.
        YColor explicitColour1;
        YColor explicitColour2;
        // The scale value where the first colour ends.
        double split = 0.5;
    };

    // The span in the first colour up to the split, above it in the second.
    class Range2Colors : public RangeBase
    {
    public:
        void Paint(YBarMeter* bar, YDrawer* drawer) override;
    };

    YBarMeter(YControl* parentControl, const YString& barName, bool withText, bool horizontal, int32_t textFont,
              int32_t textWidth, int32_t textHeight);
    ~YBarMeter() override;

    void GetContentSize(int32_t& contentWidth, int32_t& contentHeight) override;
    void GetStretchFlags(uint8_t& flags) override;
    void PaintContent(YDrawer* drawer) override;

    // The value text's new content; the caller asks for the repaint.
    void SetText(const YContentRef& content);
    // The longest text the value shows: its column keeps the room for it whatever it shows now.
    void SetWidestText(const YString& text);
    // Appended ranges are painted in order; the bar never deletes them.
    void AddRange(RangeBase* range) { ranges.Add(range); }
    void DrawSpan(YDrawer* drawer, double a, double b, YColor colour);

    // The edge colour of the segments of a colour.
    static YColor EdgeColour(YColor colour);

    double minimum = 0.0;
    double maximum = 1.0;
    YButton* valueText = nullptr;
    int32_t segmentPitch = 2;
    YArray<RangeBase*> ranges;
    // The value text was clicked.
    YEvent<YOnNotifyParams> onNotify;

private:
    void OnTextClicked(YOnClickParams* params);
};
