// The label sets of the axis renderers, the placing of labels on a strip, and the static
// axis's ticks.
#include "gui/controls/YAxisRenderer.h"
#include "gui/controls/YStaticAxis.h"

#include "support/YGuiTestKit.h"
#include "support/YSyntheticFont.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Measures with a font of 6 pixels per character and 10 per line.
class MeasuringDrawer : public YRecordingDrawer
{
public:
    YFont* GetStdFont(int32_t) override { return &font; }
    YSyntheticFont font;
};

struct Expected
{
    double value;
    const char* text;
};

void ExpectLabels(const YAxisRendererList& renderer, std::vector<Expected> expected)
{
    ASSERT_EQ(static_cast<int32_t>(expected.size()), renderer.GetLabelCount());
    for (int32_t i = 0; i < renderer.GetLabelCount(); ++i) {
        EXPECT_NEAR(expected[i].value, renderer.GetLabel(i).value, 1e-12) << i;
        EXPECT_EQ(YString::CopyFromAnsi(expected[i].text), renderer.GetLabel(i).content.GetText()) << i;
        EXPECT_EQ(24, renderer.GetLabel(i).content->textFlags);
    }
}

TEST(YAxisRendererTest, DecibelValuesRunBetweenTheNearestWholeNumbersThroughZero)
{
    YAxisRendererVolumedBValues wide(-50, 50, 12, 1);
    ExpectLabels(wide, {{0.02, "-48 dB"}, {0.14, "-36 dB"}, {0.26, "-24 dB"}, {0.38, "-12 dB"}, {0.5, "0 dB"},
                        {0.62, "12 dB"}, {0.74, "24 dB"}, {0.86, "36 dB"}, {0.98, "48 dB"}});
    YAxisRendererVolumedBValues positive(3, 50, 12, 1);
    ExpectLabels(positive, {{0.0, "3 dB"}, {12.0 / 47, "15 dB"}, {24.0 / 47, "27 dB"}, {36.0 / 47, "39 dB"}});
    YAxisRendererVolumedBValues meter(-48, 48, 12, 0);
    EXPECT_EQ(9, meter.GetLabelCount());
    EXPECT_EQ(YString("-48"), meter.GetLabel(0).content.GetText());
    EXPECT_EQ(1.0, meter.GetLabel(8).value);
    EXPECT_EQ(0u, meter.minorFromDropped);
    // Empty ranges and steps have no labels.
    EXPECT_EQ(0, YAxisRendererVolumedBValues(3, 3, 12, 1).GetLabelCount());
    EXPECT_EQ(0, YAxisRendererVolumedBValues(-48, 48, 0, 1).GetLabelCount());
    EXPECT_EQ(0, YAxisRendererIntegers(5, 5, 1).GetLabelCount());
    EXPECT_EQ(0, YAxisRendererPercents(0, 100, 0).GetLabelCount());
}

TEST(YAxisRendererTest, VolumeLabelsSitAtTheRootOfTheAmplitude)
{
    YAxisRendererVolumedB top0(0);
    EXPECT_EQ(1u, top0.minorFromDropped);
    ASSERT_EQ(22, top0.GetLabelCount());
    EXPECT_EQ(YString("silence"), top0.GetLabel(0).content.GetText());
    EXPECT_EQ(0.0, top0.GetLabel(0).value);
    EXPECT_EQ(YString("-120 dB"), top0.GetLabel(1).content.GetText());
    EXPECT_NEAR(0.001, top0.GetLabel(1).value, 1e-15);
    EXPECT_EQ(YString("-6 dB"), top0.GetLabel(20).content.GetText());
    EXPECT_NEAR(std::sqrt(std::pow(10.0, -0.3)), top0.GetLabel(20).value, 1e-15);
    EXPECT_EQ(YString("0 dB"), top0.GetLabel(21).content.GetText());
    EXPECT_DOUBLE_EQ(1.0, top0.GetLabel(21).value);
    EXPECT_EQ(1, YAxisRendererVolumedB(-121).GetLabelCount());
    top0.ClearLabels();
    EXPECT_EQ(0, top0.GetLabelCount());
}

TEST(YAxisRendererTest, PercentsAndIntegers)
{
    ExpectLabels(YAxisRendererPercents(0, 100, 25),
                 {{0.0, "0%"}, {0.25, "25%"}, {0.5, "50%"}, {0.75, "75%"}, {1.0, "100%"}});
    ExpectLabels(YAxisRendererIntegers(-2, 2, 2), {{0.0, "-2"}, {0.5, "0"}, {1.0, "2"}});
}

class Labels : public YAxisRendererList
{
public:
    Labels(std::vector<Expected> texts, uint8_t minor)
    {
        minorFromDropped = minor;
        for (const Expected& l : texts)
            AddLabel(l.value, YContentRef(YString::CopyFromAnsi(l.text), 24));
    }
};

std::vector<std::string> Placed(const YAxisRenderOutput& output)
{
    std::vector<std::string> placed;
    for (const YAxisRenderer::Label* label : output.labels)
        placed.push_back(label->content.GetText().ToStdString() + " " + YRecordingDrawer::Text(label->rectangle));
    return placed;
}

TEST(YAxisRendererTest, EndLabelsArePinnedAndInnerOnesDroppedFromTheEnd)
{
    MeasuringDrawer drawer;
    YAxisRenderOutput output;
    const YAxisLayout layout;
    // 200 pixels: "aaaa" pinned at 0..23, "eeee" at 176..199; "d" (116..121) fits, "cc"
    // (103..114) would come within 10 pixels of it and becomes a minor tick, "b" fits.
    Labels labels({{0.0, "aaaa"}, {0.25, "b"}, {0.55, "cc"}, {0.6, "d"}, {1.0, "eeee"}}, 1);
    labels.Render(&drawer, {0, 0, 199, 9}, YAxisRenderer::Horizontal, output, layout, 0.0, 1.0);
    EXPECT_EQ((std::vector<std::string>{"aaaa 0 0 23 9", "b 46 0 51 9", "d 116 0 121 9", "eeee 176 0 199 9"}),
              Placed(output));
    EXPECT_EQ(1u, output.supplied);
    ASSERT_EQ(1, output.minorTicks.GetCount());
    EXPECT_DOUBLE_EQ(199 * 0.55, output.minorTicks[0].pixel);
    EXPECT_EQ(0.55, output.minorTicks[0].value);

    // Pinned whatever their width; nothing fits between them. Without the flag no ticks.
    Labels wide({{0.0, "wwwwwwwwwwwwwwwwwwwwwwwww"}, {0.5, "x"}, {1.0, "zzzzzzzzzzzzzzzzzzzzzzzzz"}}, 0);
    wide.Render(&drawer, {0, 0, 99, 9}, YAxisRenderer::Horizontal, output, layout, 0.0, 1.0);
    ASSERT_EQ(2, output.labels.GetCount());
    EXPECT_EQ(0, output.labels[0]->rectangle.left);
    EXPECT_EQ(99, output.labels[1]->rectangle.right);
    EXPECT_EQ(0u, output.supplied);
    EXPECT_EQ(0, output.minorTicks.GetCount());

    // A single label at 0 is centred on its pixel.
    Labels single({{0.0, "ab"}}, 0);
    single.Render(&drawer, {10, 0, 109, 9}, YAxisRenderer::Horizontal, output, layout, 0.0, 1.0);
    EXPECT_EQ(std::vector<std::string>{"ab 4 0 15 9"}, Placed(output));
    // No labels, no output.
    Labels none({}, 1);
    none.Render(&drawer, {0, 0, 99, 9}, YAxisRenderer::Horizontal, output, layout, 0.0, 1.0);
    EXPECT_EQ(0, output.labels.GetCount());
    output.Clear();
}

TEST(YAxisRendererTest, OnAVerticalAxisLargerValuesLieHigher)
{
    MeasuringDrawer drawer;
    YAxisRenderOutput output;
    Labels labels({{0.0, "lo"}, {0.5, "mid"}, {1.0, "hi"}}, 0);
    labels.Render(&drawer, {0, 0, 29, 99}, YAxisRenderer::Vertical, output, YAxisLayout(), 0.0, 1.0);
    // Lines of 10 pixels: "hi" ends at the top, "lo" starts at the bottom, "mid" centred.
    EXPECT_EQ((std::vector<std::string>{"lo 0 90 29 99", "mid 0 46 29 55", "hi 0 0 29 9"}), Placed(output));
    EXPECT_EQ(99, output.labels[0]->pixel);
    EXPECT_EQ(0, output.labels[2]->pixel);
    // Zoomed into the upper half: the first pin falls where 0 lies, off the strip.
    labels.Render(&drawer, {0, 0, 29, 99}, YAxisRenderer::Vertical, output, YAxisLayout(), 0.5, 1.0);
    EXPECT_EQ((std::vector<std::string>{"lo 0 189 29 198", "mid 0 95 29 104", "hi 0 0 29 9"}), Placed(output));
}

TEST(YAxisRendererTest, AStaticAxisDrawsTicksOnTheChosenEdge)
{
    YGuiEnvironment environment;
    YControl parent(nullptr, YString("p"));
    YAxisRendererIntegers renderer(0, 2, 1);
    YStaticAxis axis(&parent, YString("axis"), &renderer);
    EXPECT_EQ(5, axis.controlType);
    EXPECT_EQ(3, axis.GetStdFontIndex());
    axis.contentRect = {0, 0, 99, 19};
    const struct
    {
        uint8_t otherSide, drawTicks;
        YRectangle contentRect;
        std::vector<std::string> ticks;
    } cases[] = {
        // Wider than high: a horizontal axis, ticks 2 pixels long at the bottom by default.
        {0, 1, {0, 0, 99, 19}, {"fill 0 18 0 19", "fill 49 18 49 19", "fill 99 18 99 19"}},
        {1, 1, {0, 0, 99, 19}, {"fill 0 0 0 1", "fill 49 0 49 1", "fill 99 0 99 1"}},
        {0, 0, {0, 0, 99, 19}, {}},
        // A square is vertical: ticks on the right, at rows from the bottom.
        {0, 1, {0, 0, 99, 99}, {"fill 98 99 99 99", "fill 98 50 99 50", "fill 98 0 99 0"}},
        {1, 1, {0, 0, 99, 99}, {"fill 0 99 1 99", "fill 0 50 1 50", "fill 0 0 1 0"}},
    };
    for (const auto& c : cases) {
        axis.layout.otherSide = c.otherSide;
        axis.layout.drawTicks = c.drawTicks;
        axis.contentRect = c.contentRect;
        MeasuringDrawer drawer;
        axis.PaintContent(&drawer);
        std::vector<std::string> ticks;
        for (const std::string& call : drawer.calls)
            if (call.rfind("fill", 0) == 0)
                ticks.push_back(call.substr(0, call.find(" 0000") != std::string::npos ? call.find(" 0000") : call.size()));
        EXPECT_EQ(c.ticks, ticks) << int(c.otherSide) << int(c.drawTicks);
    }
    // Ticks on the right set the labels' alignment to the right; on the left they keep theirs.
    EXPECT_EQ(2, renderer.GetLabel(1).content->alignment);
    YAxisRendererIntegers left(0, 2, 1);
    axis.renderer = &left;
    axis.layout.otherSide = 1;
    {
        MeasuringDrawer drawer;
        axis.PaintContent(&drawer);
    }
    EXPECT_EQ(YContentData::DefaultAlignment, left.GetLabel(1).content->alignment);
    axis.renderer = nullptr;
    MeasuringDrawer drawer;
    axis.PaintContent(&drawer);
    EXPECT_TRUE(drawer.calls.empty());
}

} // namespace
