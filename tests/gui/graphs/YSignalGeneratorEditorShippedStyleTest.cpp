// The signal generator editor painted by the shipped "Default" style: the signal type menu's
// thumbnails in the inverse of the style's "shape" colour, and the preview's curve over its
// centre line.
#include "gui/graphs/YSignalGeneratorEditor.h"

#include "dsp/YSignalGeneratorShapes.h"
#include "graphics/YDrawerToYBitmap.h"
#include "gui/styles/YTexturedStyle.h"
#include "support/YFreeTypeTestSuite.h"
#include "support/YGuiTestKit.h"
#include "support/YStyleTestKit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class YSignalGeneratorEditorShippedStyleTest : public YFreeTypeTestSuite
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(YLoadShippedStyle(style));
        window.SetStyle(&style);
        editor = new YSignalGeneratorEditor(&window, YString("editor"), reference, 0, 0);
    }
    void TearDown() override
    {
        delete editor;
        window.SetStyle(nullptr);
    }

    YGuiEnvironment gui;
    YTexturedStyle style;
    YControl window{nullptr, YString("w")};
    YSignalGeneratorReference reference;
    YSignalGeneratorEditor* editor = nullptr;
};

uint32_t Rgb(YColor c)
{
    return c.GetValue() & 0x00FFFFFFu;
}

} // namespace

TEST_F(YSignalGeneratorEditorShippedStyleTest, ThumbnailColumnsAndCurveTakeTheInverseShapeColour)
{
    YColor c;
    editor->GetStateColor(c, 1);
    const YColor line(static_cast<uint8_t>(255 - c.blue), static_cast<uint8_t>(255 - c.green),
                      static_cast<uint8_t>(255 - c.red), c.alpha);
    // "Rectangle": full height in its first half, so each column there runs from the top row
    // to the centre row.
    YBitmap* thumbnail = editor->GetThumbnail(11, editor);
    const float* period = YSignalGeneratorShapes::GetShape(11);
    for (int32_t column : {2, 10, 20}) {
        const int32_t h = static_cast<int32_t>(12.0f * period[(8192 * column) / 54]);
        ASSERT_GE(h, 11) << column;
        for (int32_t row = 12 - h + 1; row <= 12; ++row)
            EXPECT_EQ(Rgb(thumbnail->PixelAt(column, row)), Rgb(line)) << column << "," << row;
        EXPECT_EQ(thumbnail->PixelAt(column, 24).alpha, 0) << column;
    }
}

TEST_F(YSignalGeneratorEditorShippedStyleTest, ThePreviewFillsFromTheCentreLineToTheCurve)
{
    YSignalGeneratorViewer* viewer = editor->viewer;
    viewer->contentRect = {0, 0, 107, 41};
    YSignalGenerator* g = viewer->GetGenerator();
    g->GenerateTable();
    YBitmap bitmap(108, 42, false);
    bitmap.Fill(0xFF000000u);
    YDrawerToYBitmap drawer(&bitmap);
    drawer.SetClipRectangle({0, 0, 107, 41});
    viewer->PaintContent(&drawer);
    // L = 1, T = 1, R = 106, B = 40: centre 20, w = 98, h = 16, base 36.
    const int32_t mid = 20;
    // A quarter period in: the sine's top at base - 2h = 4.
    const int32_t top = 1 + 4 + 98 / 4;
    EXPECT_NE(bitmap.PixelAt(top, 10).GetValue(), 0xFF000000u);
    EXPECT_NE(bitmap.PixelAt(top, mid - 1).GetValue(), 0xFF000000u);
    EXPECT_EQ(bitmap.PixelAt(top, 1).GetValue(), 0xFF000000u);
    EXPECT_EQ(bitmap.PixelAt(top, mid + 8).GetValue(), 0xFF000000u);
    // Outside the columns nothing is drawn.
    EXPECT_EQ(bitmap.PixelAt(0, mid).GetValue(), 0xFF000000u);
}
