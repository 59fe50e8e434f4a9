// The waveform image in an editor painted by the shipped "Default" style: a stereo sample's
// channels take the style's two state colours, opaque, and the image is blended over the
// editor's background.
#include "gui/graphs/YAudioImageGraph.h"

#include "dsp/YAudioSample.h"
#include "graphics/YDrawerToYBitmap.h"
#include "gui/graphs/YGraphEditor.h"
#include "gui/styles/YTexturedStyle.h"
#include "support/YFreeTypeTestSuite.h"
#include "support/YGuiTestKit.h"
#include "support/YStyleTestKit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class YAudioImageGraphShippedStyleTest : public YFreeTypeTestSuite
{};

} // namespace

TEST_F(YAudioImageGraphShippedStyleTest, StereoChannelsInTheStylesStateColoursSevenThenFive)
{
    YGuiEnvironment gui;
    YTexturedStyle style;
    ASSERT_TRUE(YLoadShippedStyle(style));
    YControl window(nullptr, YString("w"));
    window.SetStyle(&style);
    auto* editor = new YGraphEditor(&window, YString("graph"));
    editor->graphRect = {0, 0, 3, 1};

    YAudioSample stereo;
    stereo.Setup(2, 48000.0, 8, true);
    for (int32_t i = 0; i < 8; ++i) {
        stereo.channelData[0][i] = 1.0f;
        stereo.channelData[1][i] = -0.5f;
    }
    YAudioImageGraph graph;
    graph.Build(&stereo, YValueBinding<YBitmap>(nullptr));
    graph.RenderImage(editor);
    YColor five, seven;
    editor->GetStateColor(five, 5);
    editor->GetStateColor(seven, 7);
    five.alpha = seven.alpha = 240;
    ASSERT_NE(five, seven);
    const YBitmap& image = *graph.GetImage();
    for (int32_t x = 0; x < 4; ++x) {
        EXPECT_EQ(image.PixelAt(x, 0), seven) << x; // channel 0 in colour B
        EXPECT_EQ(image.PixelAt(x, 1), five) << x;  // channel 1 in colour A over it
    }
    window.SetStyle(nullptr);
}
