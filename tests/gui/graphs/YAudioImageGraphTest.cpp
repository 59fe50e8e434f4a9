// The waveform image: channel colours, the per-column and polyline drawings and their scales,
// the frames and amplitudes a view renders, the image binding and the stretched paint.
#include "gui/graphs/YAudioImageGraph.h"

#include "core/YObject.h"
#include "dsp/YAudioSample.h"
#include "gui/graphs/YGraphEditor.h"
#include "support/YGuiTestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr YColor kClear(255, 255, 255, 0);
constexpr YColor kBlack(0, 0, 0, 240);

YAudioSample Sample(int32_t channels, const std::vector<std::vector<float>>& data)
{
    YAudioSample sample;
    sample.Setup(channels, 48000.0, static_cast<int32_t>(data[0].size()), true);
    for (int32_t c = 0; c < channels; ++c)
        for (size_t i = 0; i < data[static_cast<size_t>(c)].size(); ++i)
            sample.channelData[c][i] = data[static_cast<size_t>(c)][i];
    return sample;
}

YBitmap Transparent(int32_t width, int32_t height)
{
    YBitmap bitmap(width, height, false);
    bitmap.Fill(0x00FFFFFFu);
    return bitmap;
}

void Refill(YBitmap& bitmap, int32_t width, int32_t height)
{
    bitmap.Create(width, height, false);
    bitmap.Fill(0x00FFFFFFu);
}

// Rows top first, one character per pixel from the legend; '?' for anything else.
std::vector<std::string> Picture(const YBitmap& bitmap, const std::vector<std::pair<char, YColor>>& legend)
{
    std::vector<std::string> rows;
    for (int32_t y = 0; y < bitmap.GetHeight(); ++y) {
        std::string row;
        for (int32_t x = 0; x < bitmap.GetWidth(); ++x) {
            char c = '?';
            for (const auto& [letter, colour] : legend)
                if (bitmap.PixelAt(x, y) == colour)
                    c = letter;
            row += c;
        }
        rows.push_back(row);
    }
    return rows;
}

// A style whose state colour of an index is 0xFF0000nn, so that the image's colours show
// which indices it took.
class IndexStyle : public YFillStyle
{
public:
    void GetColor(YColor& colour, int32_t index, YControl*, uint8_t) override
    {
        colour = YColor(static_cast<uint8_t>(index), 0, 0, 128);
    }
};

class YAudioImageGraphTest : public ::testing::Test
{
protected:
    YAudioImageGraphTest()
    {
        editor = new YGraphEditor(&window, YString("graph"));
        window.SetStyle(&style);
    }
    ~YAudioImageGraphTest() override { window.SetStyle(nullptr); }
    void SetGraph(int32_t left, int32_t top, int32_t width, int32_t height)
    {
        editor->graphRect = {left, top, left + width - 1, top + height - 1};
    }

    YGuiEnvironment gui;
    // The window's style: the image's colours are its editor's state colours.
    IndexStyle style;
    YControl window{nullptr, YString("w")};
    YGraphEditor* editor = nullptr;
    YAudioImageGraph graph;
};

} // namespace

// Height 2: the smoothing leaves the pixels exactly as drawn.
TEST(YDrawWaveform, MonoInBlackAndStereoChannelsInColourBThenColourA)
{
    const YColor a(0, 0, 200, 255), b(200, 0, 0, 255);
    YAudioSample mono = Sample(1, {std::vector<float>(8, 1.0f)});
    YBitmap image = Transparent(4, 2);
    DrawWaveform(mono, image, false, 0, 7, -1.0f, 1.0f, a, b, 0);
    // The first column joins the line to 0.
    EXPECT_EQ(Picture(image, {{'K', kBlack}, {'.', kClear}}), (std::vector<std::string>{"KKKK", "K..."}));

    YAudioSample stereo = Sample(2, {std::vector<float>(8, 1.0f), std::vector<float>(8, -0.5f)});
    Refill(image, 4, 2);
    DrawWaveform(stereo, image, false, 0, 7, -1.0f, 1.0f, a, b, 0);
    const YColor a240(0, 0, 200, 240), b240(200, 0, 0, 240);
    EXPECT_EQ(Picture(image, {{'A', a240}, {'B', b240}}), (std::vector<std::string>{"BBBB", "AAAA"}));
}

TEST(YDrawWaveform, ColumnsAndPolylinesAlongEitherAxis)
{
    const YColor none(0, 0, 0, 255);
    // Mode 1: a column from -0.5 to 0.3 runs from the row of 0.5 down to the bottom edge.
    YAudioSample swing = Sample(1, {{-0.5f, 0.3f, -0.5f, 0.3f, -0.5f, 0.3f, -0.5f, 0.3f}});
    YBitmap image = Transparent(2, 2);
    DrawWaveform(swing, image, false, 0, 7, 0.0f, 1.0f, none, none, 1);
    // a(0.5) = trunc(0.5 x 2) = 1: both columns fill row 1 only.
    EXPECT_EQ(Picture(image, {{'K', kBlack}, {'.', kClear}}), (std::vector<std::string>{"..", "KK"}));

    // Vertical: time runs up the rows, amplitude along the width (ppu 4 / 2 = 2).
    YAudioSample ramp = Sample(1, {{1.0f, 1.0f, 0.0f, 0.0f, -1.0f, -1.0f}});
    Refill(image, 4, 2);
    DrawWaveform(ramp, image, true, 0, 5, -1.0f, 1.0f, none, none, 0);
    // Bottom row: frames 0..2 (0 to 1) -> columns a(1) = 0 to a(0) = 2; top row: frames 3..5,
    // 0 to -1 joined to the previous minimum 0 -> columns 2 to a(-1) = 4 (clipped).
    EXPECT_EQ(Picture(image, {{'K', kBlack}, {'.', kClear}}), (std::vector<std::string>{"..KK", "KKK."}));

    // Fewer frames than pixels: a polyline from the middle of the left edge.
    YAudioSample hundred = Sample(1, {std::vector<float>(100, 1.0f)});
    Refill(image, 400, 9);
    DrawWaveform(hundred, image, false, 0, 99, -1.0f, 1.0f, none, none, 0);
    EXPECT_GT(image.PixelAt(0, 4).alpha, 0);                // the pen's start, row 9 / 2
    EXPECT_EQ(image.PixelAt(399, 0), YColor(0, 0, 0, 240)); // the last frame's end, kept by the edge
    EXPECT_EQ(image.PixelAt(399, 8), kClear);

    // Beyond -1 .. 1: the columns clamp to the top row, the polyline leaves the image.
    YAudioSample loud = Sample(1, {std::vector<float>(4, 3.0f)});
    Refill(image, 2, 2);
    DrawWaveform(loud, image, false, 0, 3, -1.0f, 1.0f, none, none, 0);
    EXPECT_EQ(Picture(image, {{'K', kBlack}, {'.', kClear}}), (std::vector<std::string>{"KK", "K."}));
    Refill(image, 8, 2);
    DrawWaveform(loud, image, false, 0, 3, -1.0f, 1.0f, none, none, 0);
    // Only the pen's start at row 1 and the steep line's first steps up from it are inside.
    EXPECT_EQ(image.PixelAt(0, 1).alpha, 240);
    for (int32_t x = 1; x < 8; ++x)
        EXPECT_EQ(image.PixelAt(x, 1), kClear) << x;

    // One frame: one horizontal line across the whole image.
    YAudioSample single = Sample(1, {{0.0f}});
    Refill(image, 5, 2);
    DrawWaveform(single, image, false, 0, 0, -1.0f, 1.0f, none, none, 0);
    EXPECT_EQ(Picture(image, {{'K', kBlack}, {'.', kClear}}), (std::vector<std::string>{".....", "KKKKK"}));
}

TEST(YDrawWaveform, BadInputDrawsNothingAndNeverReadsOutside)
{
    const YColor none(0, 0, 0, 255);
    YAudioSample sample =
        Sample(1, {{0.5f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e30f}});
    YBitmap empty;
    try {
        DrawWaveform(sample, empty, false, 0, 3, -1.0f, 1.0f, none, none, 0);
        FAIL() << "no exception";
    } catch (const YException& e) {
        EXPECT_EQ(e.GetMessage().ToStdString(), "Bitmap is not initialized.");
    }
    // Non-finite samples in both drawings, a bad mode, a frame range beyond the sample.
    for (int32_t width : {2, 40}) {
        YBitmap image = Transparent(width, 6);
        DrawWaveform(sample, image, false, -5, 1000, -1.0f, 1.0f, none, none, 77);
    }
    // An empty or non-finite amplitude range draws no line.
    for (float top : {-1.0f, std::numeric_limits<float>::infinity()}) {
        YBitmap image = Transparent(2, 2);
        DrawWaveform(sample, image, false, 0, 3, -1.0f, top, none, none, 0);
        EXPECT_EQ(Picture(image, {{'.', kClear}}), (std::vector<std::string>{"..", ".."}));
    }
}

TEST_F(YAudioImageGraphTest, AViewFromAQuarterToAHalfRendersFrames12000To24000)
{
    // Zero but for +1 at frames 12000 and 24000 and -1 just outside them.
    std::vector<float> data(48000, 0.0f);
    data[12000] = data[24000] = 1.0f;
    data[11999] = data[24001] = -1.0f;
    YAudioSample sample = Sample(1, {data});
    graph.Build(&sample, YValueBinding<YBitmap>(nullptr));
    SetGraph(41, 5, 100, 11);
    editor->visibleRange[0] = 0.25;
    editor->visibleRange[1] = 0.5;
    graph.RenderImage(editor);
    const YBitmap& image = *graph.GetImage();
    ASSERT_EQ(image.GetWidth(), 100);
    ASSERT_EQ(image.GetHeight(), 11);
    // Rows of -1 .. 1 at 5.5 pixels per unit: +1 at row 0, 0 at row 5, -1 below the image.
    // The edge columns are not smoothed: each reaches from +1 to 0, never down to -1.
    for (int32_t column : {0, 99})
        for (int32_t row = 0; row < 11; ++row)
            EXPECT_EQ(image.PixelAt(column, row), row <= 5 ? kBlack : kClear) << column << ", " << row;
}

TEST_F(YAudioImageGraphTest, StereoTakesStateColoursSevenAndFiveOpaque)
{
    YAudioSample stereo = Sample(2, {std::vector<float>(8, 1.0f), std::vector<float>(8, -0.5f)});
    graph.Build(&stereo, YValueBinding<YBitmap>(nullptr));
    SetGraph(0, 0, 4, 2);
    graph.RenderImage(editor);
    // Channel 0 in index 7, channel 1 in index 5 over it; the style's alpha 128 made opaque,
    // then drawn at 240.
    EXPECT_EQ(Picture(*graph.GetImage(), {{'5', YColor(5, 0, 0, 240)}, {'7', YColor(7, 0, 0, 240)}}),
              (std::vector<std::string>{"7777", "5555"}));
    // Scale mode 1: the amplitude range is the view itself, 0 .. 0.5 (not -1 .. 0), so that
    // |-0.5| lands on row 0 and +1 above the image.
    graph.scaleMode = 1;
    editor->visibleRange[3] = 0.5;
    graph.RenderImage(editor);
    EXPECT_EQ(Picture(*graph.GetImage(), {{'5', YColor(5, 0, 0, 240)}, {'7', YColor(7, 0, 0, 240)}, {'.', kClear}}),
              (std::vector<std::string>{"5555", "5..."}));
}

TEST_F(YAudioImageGraphTest, PaintStretchesTheImageAndRendersOnlyWhenTheSizeChanged)
{
    YRecordingDrawer drawer;
    graph.Paint(editor, &drawer); // no sample: nothing
    EXPECT_TRUE(drawer.calls.empty());

    YAudioSample sample = Sample(1, {std::vector<float>(64, 0.25f)});
    YBitmap outside;
    graph.Build(&sample, YValueBinding<YBitmap>(&outside));
    EXPECT_EQ(graph.GetImage(), &outside);
    SetGraph(10, 20, 30, 8);
    graph.Paint(editor, &drawer);
    EXPECT_EQ(outside.GetWidth(), 30);
    EXPECT_EQ(outside.GetHeight(), 8);
    outside.PixelAt(0, 0) = YColor(1, 2, 3, 4); // a mark that a second render would wipe
    graph.Paint(editor, &drawer);
    EXPECT_EQ(outside.PixelAt(0, 0), YColor(1, 2, 3, 4));

    // The zoom renders again; no graph rectangle frees the image.
    graph.UpdateTransform(editor);
    EXPECT_NE(outside.PixelAt(0, 0), YColor(1, 2, 3, 4));
    editor->graphRect = {0, 0, -1, -1};
    graph.UpdateTransform(editor);
    EXPECT_EQ(outside.GetWidth(), 0);

    // The graph's own bitmap again, emptied for the next paint.
    graph.Build(&sample, YValueBinding<YBitmap>(nullptr));
    EXPECT_EQ(graph.GetImage(), &graph.image.own);
    EXPECT_EQ(graph.GetImage()->GetWidth(), 0);
}

TEST_F(YAudioImageGraphTest, PaintBlitsWithImageAlphaAndAlphablend)
{
    // StretchBlt recorded with its destination, alpha and operation.
    class BlitDrawer : public YRecordingDrawer
    {
    public:
        void StretchBlt(YRectangle destination, YBitmap*, YRectangle source, int32_t alpha, YColorOp op) override
        {
            calls.push_back("stretch " + Text(destination) + " from " + Text(source) + " alpha " +
                            std::to_string(alpha) + " op " + std::to_string(static_cast<int>(op)));
        }
    } drawer;
    YAudioSample sample = Sample(1, {std::vector<float>(64, 0.25f)});
    graph.Build(&sample, YValueBinding<YBitmap>(nullptr));
    SetGraph(10, 20, 30, 8);
    graph.Paint(editor, &drawer);
    EXPECT_EQ(drawer.calls, (std::vector<std::string>{"stretch 10 20 39 27 from 0 0 29 7 alpha 200 op 1"}));
}
