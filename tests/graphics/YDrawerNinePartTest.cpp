// Bitmap parts by layout, nine-part textures and split gradients, recorded as the slot calls
// they make.
#include "graphics/YBitmap.h"
#include "graphics/YDrawer.h"
#include "graphics/YGraphicsKeywordTables.h"
#include "support/YFailureMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The right and bottom edges are inclusive throughout, so the whole 12 x 12 bitmap prints as
// "0,0,11,11".
std::string Text(const YRectangle& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// Overrides the slots that the composite operations end in, so DrawBitmapPart, DrawNinePart and
// FillRectangleSplitGradient run their own code while nothing is painted. PatBlt and the two
// banded stretches are overridden as well, so a patterned part leaves one entry here and not the
// row of smaller blits it would otherwise be split into.
class RecordingDrawer : public YDrawer
{
public:
    std::vector<std::string> calls;

    // Builds one line per call, such as "BitBlt 5,6,16,17 <- 0,0 a90 op7". The operation appears
    // as its enumerator number (1 Alphablend, 3 Copy, 7 Add), so renumbering YColorOp breaks the
    // expected strings without any change in drawing.
    void Record(const char* slot, const YRectangle& d, const std::string& from, int32_t alpha, YColorOp op)
    {
        calls.push_back(std::string(slot) + " " + Text(d) + " <- " + from + " a" + std::to_string(alpha) + " op" +
                        std::to_string(static_cast<int>(op)));
    }
    void PatBlt(YRectangle d, YBitmap*, YRectangle s, int32_t alpha, YColorOp op) override
    {
        Record("PatBlt", d, Text(s), alpha, op);
    }
    void BitBlt(YRectangle d, YBitmap*, int32_t x, int32_t y, int32_t alpha, YColorOp op) override
    {
        // A plain blit has no source rectangle, so two numbers follow the arrow instead of four;
        // the size is that of the destination.
        Record("BitBlt", d, std::to_string(x) + "," + std::to_string(y), alpha, op);
    }
    void StretchBlt(YRectangle d, YBitmap*, YRectangle s, int32_t alpha, YColorOp op) override
    {
        Record("StretchBlt", d, Text(s), alpha, op);
    }
    void StretchBltH(YRectangle d, YBitmap*, YRectangle s, int32_t alpha, YColorOp op) override
    {
        Record("StretchBltH", d, Text(s), alpha, op);
    }
    void StretchBltV(YRectangle d, YBitmap*, YRectangle s, int32_t alpha, YColorOp op) override
    {
        Record("StretchBltV", d, Text(s), alpha, op);
    }
    // Only the blue channel of both colours is written, so a gradient test must give its colours
    // different blue values. The operation is left out of the entry.
    void FillRectangleGradient(YRectangle r, YColor first, YColor second, int32_t direction, YColorOp) override
    {
        calls.push_back("Gradient " + Text(r) + " " + std::to_string(first.blue) + ">" + std::to_string(second.blue) +
                        " mode" + std::to_string(direction));
    }
};

class YDrawerNinePartTest : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so the call list starts empty; a test that
    // draws in several stages clears it between them. The pixels are never set, as the recorder
    // ignores the bitmap it is handed.
    YDrawerNinePartTest() : bitmap(12, 12, false) {}
    YBitmap bitmap;
    RecordingDrawer drawer;
};

TEST_F(YDrawerNinePartTest, EachLayoutTakesItsSlot)
{
    const YRectangle d{10, 10, 29, 19}, s{0, 0, 3, 3};
    drawer.DrawBitmapPart(d, &bitmap, s, YBitmapFill::Stretch, 200, YColorOp::Copy);
    drawer.DrawBitmapPart(d, &bitmap, s, YBitmapFill::HPattern, 200, YColorOp::Copy);
    drawer.DrawBitmapPart(d, &bitmap, s, YBitmapFill::VPattern, 200, YColorOp::Copy);
    drawer.DrawBitmapPart(d, &bitmap, s, YBitmapFill::Pattern, 200, YColorOp::Copy);
    // The pattern names and slot names cross over: HPattern repeats the part across the width and
    // stretches it vertically, hence StretchBltV, and VPattern is the reverse. Alpha and operation
    // must arrive unchanged in all four.
    EXPECT_EQ(drawer.calls, (std::vector<std::string>{
                                "StretchBlt 10,10,29,19 <- 0,0,3,3 a200 op3",
                                "StretchBltV 10,10,29,19 <- 0,0,3,3 a200 op3",
                                "StretchBltH 10,10,29,19 <- 0,0,3,3 a200 op3",
                                "PatBlt 10,10,29,19 <- 0,0,3,3 a200 op3",
                            }));
    // Values that match none of the four layouts have to fail with this exact text instead of
    // falling back to one of them.
    for (const uint8_t layout : {4, 5, 255})
        EXPECT_EQ(YFailureMessage([&] {
                      drawer.DrawBitmapPart(d, &bitmap, s, static_cast<YBitmapFill>(layout), 255, YColorOp::Copy);
                  }),
                  "Invalid bitmap layout flags specified for processing.");
    YBitmap empty;
    // The list still holds the four entries from above, so it is cleared before checking that an
    // empty bitmap and a null one reach no slot.
    drawer.calls.clear();
    drawer.DrawBitmapPart(d, &empty, s, YBitmapFill::Stretch, 255, YColorOp::Copy);
    drawer.DrawBitmapPart(d, nullptr, s, YBitmapFill::Stretch, 255, YColorOp::Copy);
    EXPECT_TRUE(drawer.calls.empty());
}

TEST_F(YDrawerNinePartTest, NinePartsKeepTheCornersAndLayTheEdgesAndTheCentre)
{
    // The three layouts are given in the order centre, top and bottom strips, side edges. Three
    // different ones are used so that a mix-up shows as a wrong slot name.
    drawer.DrawNinePart(YRectangle{0, 0, 19, 29}, &bitmap, YRectangle{0, 0, 11, 11}, 3, 2, YBitmapFill::Pattern,
                        YBitmapFill::HPattern, YBitmapFill::VPattern, 128, YColorOp::Alphablend);
    // The order of entries is part of the check: strips, corners, sides, centre. With a border of
    // 3 by 2, the 20 x 30 destination has its middle at columns 3 to 16 and rows 2 to 27, and the
    // 12 x 12 source at columns 3 to 8 and rows 2 to 9. Corners are copied at their own size, 3 x
    // 2.
    EXPECT_EQ(drawer.calls, (std::vector<std::string>{
                                "StretchBltV 3,0,16,1 <- 3,0,8,1 a128 op1",
                                "StretchBltV 3,28,16,29 <- 3,10,8,11 a128 op1",
                                "BitBlt 0,0,2,1 <- 0,0 a128 op1",
                                "BitBlt 17,0,19,1 <- 9,0 a128 op1",
                                "BitBlt 0,28,2,29 <- 0,10 a128 op1",
                                "BitBlt 17,28,19,29 <- 9,10 a128 op1",
                                "StretchBltH 0,2,2,27 <- 0,2,2,9 a128 op1",
                                "StretchBltH 17,2,19,27 <- 9,2,11,9 a128 op1",
                                "PatBlt 3,2,16,27 <- 3,2,8,9 a128 op1",
                            }));
}

TEST_F(YDrawerNinePartTest, WithoutABorderWidthOnlyTheStripsAndTheCentreAreDrawn)
{
    // A border width of 0 leaves no columns for corners and sides, so these are skipped, and the
    // strips and the centre span the full width 0 to 19.
    drawer.DrawNinePart(YRectangle{0, 0, 19, 29}, &bitmap, YRectangle{0, 0, 11, 11}, 0, 2, YBitmapFill::Stretch,
                        YBitmapFill::Stretch, YBitmapFill::Stretch, 255, YColorOp::Copy);
    EXPECT_EQ(drawer.calls, (std::vector<std::string>{
                                "StretchBlt 0,0,19,1 <- 0,0,11,1 a255 op3",
                                "StretchBlt 0,28,19,29 <- 0,10,11,11 a255 op3",
                                "StretchBlt 0,2,19,27 <- 0,2,11,9 a255 op3",
                            }));
    // Without a border height: the side edges and the centre.
    drawer.calls.clear();
    // Now the strips vanish and the sides take the full height. With a width of 2 the right side
    // is columns 18 and 19, taken from source columns 10 and 11.
    drawer.DrawNinePart(YRectangle{0, 0, 19, 29}, &bitmap, YRectangle{0, 0, 11, 11}, 2, 0, YBitmapFill::Stretch,
                        YBitmapFill::Stretch, YBitmapFill::Stretch, 255, YColorOp::Copy);
    EXPECT_EQ(drawer.calls, (std::vector<std::string>{
                                "StretchBlt 0,0,1,29 <- 0,0,1,11 a255 op3",
                                "StretchBlt 18,0,19,29 <- 10,0,11,11 a255 op3",
                                "StretchBlt 2,0,17,29 <- 2,0,9,11 a255 op3",
                            }));
}

TEST_F(YDrawerNinePartTest, ADestinationOfTheSourceSizeIsOneCopyAndAnEmptyBitmapNothing)
{
    // Columns 5 to 16 and rows 6 to 17 are 12 x 12, the same as the source, so borders and layouts
    // no longer matter and one blit carries the alpha and operation.
    drawer.DrawNinePart(YRectangle{5, 6, 16, 17}, &bitmap, YRectangle{0, 0, 11, 11}, 3, 3, YBitmapFill::Stretch,
                        YBitmapFill::Stretch, YBitmapFill::Stretch, 90, YColorOp::Add);
    EXPECT_EQ(drawer.calls, (std::vector<std::string>{"BitBlt 5,6,16,17 <- 0,0 a90 op7"}));
    drawer.calls.clear();
    YBitmap empty;
    drawer.DrawNinePart(YRectangle{0, 0, 40, 40}, &empty, YRectangle{0, 0, 11, 11}, 3, 3, YBitmapFill::Stretch,
                        YBitmapFill::Stretch, YBitmapFill::Stretch, 90, YColorOp::Add);
    EXPECT_TRUE(drawer.calls.empty());
}

TEST_F(YDrawerNinePartTest, SplitGradientsMirrorAroundTheMiddle)
{
    const YColor one(10, 0, 0, 255), two(20, 0, 0, 255);
    // The middle row belongs to the first half: (0 + 4) / 2 = 2 gives rows 0 to 2, then 3 to 4.
    // The second half gets the colours swapped, which makes the mirror. Mode 2 splits by rows,
    // modes 1 and 0 by columns.
    drawer.FillRectangleSplitGradient(0, 0, 9, 4, one, two, 2, YColorOp::Copy);  // odd height: 3 rows over 2
    drawer.FillRectangleSplitGradient(0, 0, 9, 4, one, two, 1, YColorOp::Copy);  // columns 0-4 and 5-9
    // The division truncates toward zero; rounding down would give -2 and move the split one
    // column to the left.
    drawer.FillRectangleSplitGradient(-3, 0, 0, 1, one, two, 0, YColorOp::Copy); // (-3 + 0) / 2 = -1
    EXPECT_EQ(drawer.calls, (std::vector<std::string>{
                                "Gradient 0,0,9,2 10>20 mode2",
                                "Gradient 0,3,9,4 20>10 mode2",
                                "Gradient 0,0,4,4 10>20 mode1",
                                "Gradient 5,0,9,4 20>10 mode1",
                                "Gradient -3,0,-1,1 10>20 mode0",
                                "Gradient 0,0,0,1 20>10 mode0",
                            }));
}

} // namespace
