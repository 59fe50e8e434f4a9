#pragma once
// Axis renderers: which labels of a list fit on one axis strip for a visible window, where they
// go and where minor ticks lie; the label sets of decibel, percent and integer scales; and the
// painting of placed labels with tick marks.
#include "core/YContentData.h"
#include "core/YList.h"
#include "graphics/YRectangle.h"

class YDrawer;

// The layout of one axis: the smallest gap between labels, then the tick marks (whether to
// draw them, on the other side, their length).
struct YAxisLayout
{
    int32_t gap = 10;
    uint8_t drawTicks = 1;
    uint8_t otherSide = 0;
    int32_t tickLength = 2;
};

struct YAxisRenderOutput;

class YAxisRenderer
{
public:
    static constexpr int32_t Horizontal = 1;
    static constexpr int32_t Vertical = 2;

    struct Label
    {
        YContentRef content;
        double pixel = 0.0;
        // 0 is the start of the whole axis, 1 its end.
        double value = 0.0;
        // Inside the visible window.
        double position = 0.0;
        int32_t extent = 0;
        YRectangle rectangle{0, 0, -1, -1};
        YArray<double> subTicks;
    };

    virtual ~YAxisRenderer() = default;

    // Fills the output with the labels that fit on the strip for the window vmin..vmax of the
    // axis, in ascending order; draws nothing.
    virtual void Render(YDrawer* drawer, const YRectangle& strip, int32_t orientation, YAxisRenderOutput& output,
                        const YAxisLayout& layout, double vmin, double vmax) = 0;
    virtual void ClearLabels() {}
};

struct YAxisRenderOutput
{
    struct MinorTick
    {
        double pixel;
        double value;
    };

    // The renderer's labels that fit (not owned).
    YArray<YAxisRenderer::Label*> labels;
    YArray<MinorTick> minorTicks;
    // The minor ticks are authoritative, even when empty.
    uint8_t supplied = 0;

    void Clear()
    {
        labels.Clear();
        minorTicks.Clear();
        supplied = 0;
    }
};

class YAxisRendererList : public YAxisRenderer
{
public:
    YAxisRendererList() = default;
    YAxisRendererList(const YAxisRendererList&) = delete;
    YAxisRendererList& operator=(const YAxisRendererList&) = delete;
    ~YAxisRendererList() override { ClearLabels(); }

    void Render(YDrawer* drawer, const YRectangle& strip, int32_t orientation, YAxisRenderOutput& output,
                const YAxisLayout& layout, double vmin, double vmax) override;
    void ClearLabels() override;
    void AddLabel(double value, const YContentRef& content);
    // Places the labels over the whole axis and draws their ticks and contents.
    void Paint(YDrawer* drawer, const YRectangle& rectangle, int32_t orientation, const YAxisLayout& layout);

    int32_t GetLabelCount() const { return labels.GetCount(); }
    const Label& GetLabel(int32_t index) const { return *labels[index]; }

    // Labels that do not fit become minor ticks.
    uint8_t minorFromDropped = 0;

protected:
    // "{0} dB" with a whole number, or the number alone.
    void AddNumberLabel(double value, int64_t number, const char* pattern);

private:
    YArray<Label*> labels;
};

// "silence" at 0, then every 6 dB from -120 up to the top at the square root of the amplitude
// relative to the top.
class YAxisRendererVolumedB : public YAxisRendererList
{
public:
    explicit YAxisRendererVolumedB(int32_t top);
};

// Whole decibels from about minimum to about maximum in steps, linear in dB; through 0 when
// the range holds it.
class YAxisRendererVolumedBValues : public YAxisRendererList
{
public:
    YAxisRendererVolumedBValues(double minimum, double maximum, int32_t step, uint8_t withUnit);
};

class YAxisRendererPercents : public YAxisRendererList
{
public:
    YAxisRendererPercents(int32_t from, int32_t to, int32_t step);
};

class YAxisRendererIntegers : public YAxisRendererList
{
public:
    YAxisRendererIntegers(int32_t from, int32_t to, int32_t step);
};
