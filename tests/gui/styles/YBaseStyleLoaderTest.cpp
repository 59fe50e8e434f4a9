/*
 * Loads small style definitions, built as text and packed with test images and a font into an
 * in-memory archive, and checks the data the style derives from them. The archive must be in place
 * before Load, which turns the definition into colours, sizes, metrics, fonts, cursors and icons.
 * Optional items get defaults and required ones throw with their name. Changed settings go through
 * ReadConfiguration into the definition and take effect with another Load on the same archive.
 */
#include "gui/styles/YBaseStyle.h"

#include "core/YResourceArchive.h"
#include "core/YXmlItem.h"
#include "graphics/YFont.h"
#include "system/YModule.h"

#include <gtest/gtest.h>

#include "support/YFailureMessage.h"
#include "support/YFreeTypeTestSuite.h"
#include "support/YStyleTestKit.h"

namespace {

// Every required item, fonts from the "font" resource (their faces name nothing installed).
std::string Definition(const std::string& rootAttributes, const std::string& sizes, const std::string& fonts,
                       const std::string& extra = "")
{
    std::string text = "<style iconcolor=\"FF8000\" maincolor0=\"10203040\" " + rootAttributes + ">" + sizes;
    text += "<fonts>" + fonts + "</fonts>";
    text += "<colors text=\"FFFFFF\" shape=\"808080\" highlight=\"C0C0C0\" light=\"E0E0E0\" dark=\"202020\" "
            "red=\"FF0000\" green=\"00FF00\" blue=\"0000FF\" disabledalpha=\"0.5\"/>";
    return text + extra + "</style>";
}

const std::string kSizes = "<defaultcontrolsizes x=\"20\" y=\"20\"/><minimalcontrolsizes/>";

// The five middle fonts ask for a face that is not installed, so they end up with the file named
// by their id. Without large4 the loader has to derive it from large3.
std::string Fonts(bool withLarge4, const std::string& normal = "<normal id=\"font\" height=\"10\"/>")
{
    std::string text = normal;
    for (const char* name : {"bold", "italic", "small", "large1", "large2"})
        text += std::string("<") + name + " id=\"font\"><face name=\"No Such Font\"/></" + name + ">";
    text += "<large3 id=\"font\" height=\"8\"/>";
    if (withLarge4)
        text += "<large4 id=\"font\" height=\"30\"/>";
    return text;
}

std::vector<YTestResource> Resources()
{
    // The font takes index 0, so the cursors start at index 1 in the order the style numbers them.
    // The attribute changes below depend on that order.
    std::vector<YTestResource> resources{{"font", YTestFontFile(), true, {}}};
    for (YTestResource& cursor : YTestCursors())
        resources.push_back(cursor);
    resources[1].attributes = {{"hotx", "1"}, {"hoty", "2"}, {"minalpha", "128"}}; // arrow
    resources[2].compressed = true;                                                // wait
    resources.push_back({"iconleft", YTestTGA(4, 5, YColor(10, 20, 30, 255)), true, {}});
    return resources;
}

void Load(YTestBaseStyle& style, const std::string& definition)
{
    // Packing and reading the archive comes first because Load takes its definition and resources
    // from it.
    YLoadStyleArchive(style, YBuildStyleArchive(definition, Resources()));
    style.Load(nullptr);
}

// Fonts need FreeType, which the module's start-up makes in the plug-in.
class YBaseStyleLoaderTest : public YFreeTypeTestSuite
{};

} // namespace

TEST_F(YBaseStyleLoaderTest, ADefinitionFillsTheStylesData)
{
    YTestBaseStyle style;
    Load(style, Definition("checkboxiconsize=\"31\" hsplittersize=\"7\" alphaenabled=\"200\"", kSizes, Fonts(false)));

    EXPECT_EQ(style.mainColors[0], YColor(0x30, 0x20, 0x10, 0x40)); // RRGGBBAA
    EXPECT_EQ(style.mainColors[2], YColor(255, 255, 255, 255));     // missing: white opaque
    // The constructor takes blue, green, red, alpha, so the text FF8000 becomes 00, 80, FF. Six
    // digits leave the alpha at 255.
    EXPECT_EQ(style.iconColor, YColor(0x00, 0x80, 0xFF, 255));
    EXPECT_EQ(style.colors[5], YColor(0, 0, 255, 255));
    EXPECT_EQ(style.disabledAlpha, 0.5f);
    EXPECT_EQ(style.focusedAlpha, 1.0f);
    EXPECT_EQ(style.GetMetric(10), 200);
    EXPECT_EQ(style.GetMetric(23), 7);

    // Types below 3 get no size, although the definition gives a general default of 20 x 20.
    for (int32_t t = 0; t < 3; ++t)
        EXPECT_EQ(style.defaultSizes[t].width + style.minimalSizes[t].height, 0) << t;
    for (int32_t t = 3; t < YBaseStyle::ControlTypeCount; ++t) {
        const int32_t width = t == 8 ? 31 : 20; // the check box is at least its icon wide
        EXPECT_EQ(style.minimalSizes[t].width, width) << t;
        EXPECT_EQ(style.minimalSizes[t].height, 20) << t;
        EXPECT_EQ(style.defaultSizes[t].width, width) << t;
        EXPECT_EQ(style.defaultSizes[t].height, 20) << t;
    }

    // large4 falls back to large3, three times as high.
    EXPECT_DOUBLE_EQ(style.fonts[6].GetHeight(), 8.0);
    EXPECT_DOUBLE_EQ(style.fonts[7].GetHeight(), 24.0);
    // Font data is held when the font comes from the archive's file instead of an installed face.
    EXPECT_TRUE(style.fonts[0].HasFontData());

    YCursor& arrow = style.cursors[0];
    // Has to be an ASSERT, since the lines below dereference the bitmap.
    ASSERT_NE(arrow.GetBitmap(), nullptr);
    EXPECT_EQ(arrow.GetBitmap()->GetWidth(), 2);
    EXPECT_EQ(arrow.GetHotX(), 1);
    EXPECT_EQ(arrow.GetHotY(), 2);
    EXPECT_EQ(arrow.GetMinimalAlpha(), 128);
    // The wait cursor has no attributes, so its hot spot and minimal alpha are the defaults.
    EXPECT_EQ(style.cursors[1].GetHotX(), 0);
    EXPECT_EQ(style.cursors[1].GetMinimalAlpha(), 50);
    EXPECT_EQ(style.cursors[1].GetBitmap()->GetHeight(), 3); // read through zlib
    EXPECT_EQ(style.cursors[13].GetAttachments()[0].key, YBaseStyle::CursorIndexTag);
    // The attachment's pointer carries the cursor index itself and not an address, so it may be
    // cast back to an integer but not dereferenced.
    EXPECT_EQ(reinterpret_cast<intptr_t>(style.cursors[13].GetAttachments()[0].object), 13);

    EXPECT_EQ(style.icons[0].GetWidth(), 4);
    EXPECT_EQ(style.icons[1].GetWidth(), 1); // missing: 1 x 1 transparent
    EXPECT_EQ(style.icons[1].PixelAt(0, 0), YColor(0, 0, 0, 0));

    // contentrendering absent: defaults, and the elements join the definition.
    for (const YBaseStyle::YContentRendering& r : style.contentRendering) {
        EXPECT_EQ(r.invert, -1);
        EXPECT_EQ(r.textShadowAlpha, 100);
    }
    // Load writes to the archive's index here: it adds the absent element with one sub-item per
    // control type.
    YXmlItem* rendering = style.GetResources().GetIndex().FindSubItem(YString("contentrendering"));
    ASSERT_NE(rendering, nullptr);
    EXPECT_EQ(rendering->GetSubItemCount(), YBaseStyle::ControlTypeCount);
}

TEST_F(YBaseStyleLoaderTest, ResizeFactorsScaleSizesMetricsAndFontsWithinTheirRange)
{
    YTestBaseStyle style;
    const std::string rendering = "<contentrendering><button invert=\"1\" textshadowalpha=\"7\"/></contentrendering>";
    Load(style, Definition("ResizeX=\"1.25\" ResizeY=\"1.25\" hsplittersize=\"7\" vsplittersize=\"9\" "
                           "yspaceinycontent=\"5\"",
                           kSizes, Fonts(true), rendering));
    // The default width is 20 x 1.25 = 25, while the minimum stays at 20. Splitter metrics are cut
    // to whole numbers: 7 x 1.25 = 8.75 gives 8 and 9 x 1.25 = 11.25 gives 11. Metric 3 is not
    // scaled, or its 5 would have become 6. Fonts keep the fraction, as in 10 x 1.25 = 12.5.
    EXPECT_EQ(style.defaultSizes[6].width, 25);
    EXPECT_EQ(style.minimalSizes[6].width, 20);
    EXPECT_EQ(style.GetMetric(23), 8);
    EXPECT_EQ(style.GetMetric(24), 11);
    EXPECT_EQ(style.GetMetric(3), 5);
    EXPECT_DOUBLE_EQ(style.fonts[0].GetHeight(), 12.5);
    EXPECT_DOUBLE_EQ(style.fonts[7].GetHeight(), 37.5);
    EXPECT_EQ(style.icons[0].GetWidth(), 4); // below 1.5 images keep their size
    EXPECT_EQ(style.contentRendering[6].invert, 1);
    EXPECT_EQ(style.contentRendering[6].textShadowAlpha, 7);

    // Both factors lie outside the range and end at its limits after the second load. The 4 x 5
    // icon then measures 4 x 0.8 = 3.2, cut to 3, by 5 x 2.0 = 10. It is scaled from the archive's
    // image again.
    YXmlItem item(YString("StyleConfiguration"));
    item.SetAttribute(YString("ResizeX"), YString("0"));
    item.SetAttribute(YString("ResizeY"), YString("50"));
    style.ReadConfiguration(&item);
    style.Load(nullptr);
    EXPECT_EQ(style.resizeX, 0.8);
    EXPECT_EQ(style.resizeY, 2.0);
    EXPECT_EQ(style.icons[0].GetWidth(), 3);
    EXPECT_EQ(style.icons[0].GetHeight(), 10);
}

TEST_F(YBaseStyleLoaderTest, MissingRequiredItemsFailWithTheirNames)
{
    struct Case
    {
        std::string definition;
        std::string message;
    };
    // In the first case neither face can be used, one being absent and one unnamed, so the loader
    // turns to the id and misses it. The third stops at bold, the next font after normal. The last
    // also lacks fonts and colors, yet iconcolor is the item reported.
    const Case cases[] = {
        {Definition("", kSizes, Fonts(false, "<normal><face name=\"No Such Font\"/><face name=\"\"/></normal>")),
         "Could not find required attribute (id)."},
        {Definition("", "<defaultcontrolsizes/>", Fonts(false)),
         "Could not find required subitem (minimalcontrolsizes)."},
        {Definition("", kSizes, "<normal id=\"font\"/>"), "Could not find required subitem (bold)."},
        {Definition("", kSizes, Fonts(false, "<normal id=\"nofont\"/>")), "Cannot find requested resource (nofont)."},
        {"<style><defaultcontrolsizes/><minimalcontrolsizes/></style>",
         "Could not find required attribute (iconcolor)."},
    };
    for (const Case& c : cases) {
        YTestBaseStyle style;
        // Stays outside the checked call because the archive itself is valid; the failure has to
        // come from Load.
        YLoadStyleArchive(style, YBuildStyleArchive(c.definition, Resources()));
        EXPECT_EQ(YFailureMessage([&] { style.Load(nullptr); }), c.message);
    }
}

TEST_F(YBaseStyleLoaderTest, AFontSizeNoFaceAcceptsLeavesTheFaceAtItsOwnSize)
{
    // 1e999 is beyond the range of a double, while 1e300 is finite but far too large for a font.
    // The bold font, which gives no height, must still get its default of 12.
    for (const char* height : {"1e999", "1e300"}) {
        YTestBaseStyle style;
        Load(style, Definition("", kSizes, Fonts(false, std::string("<normal id=\"font\" height=\"") + height + "\"/>")));
        EXPECT_TRUE(style.fonts[0].HasFontData()) << height;
        EXPECT_DOUBLE_EQ(style.fonts[1].GetHeight(), 12.0) << height;
    }
}

TEST_F(YBaseStyleLoaderTest, AFontSizeOfMixedSignsIsRefusedLikeAnOversizedOne)
{
    // Both orders of the signs are tried. The font data stays loaded, but the height reads 0 and
    // the line height must remain a small number.
    for (const char* size : {"height=\"12\" width=\"-5\"", "height=\"-12\" width=\"5\""}) {
        YTestBaseStyle style;
        Load(style, Definition("", kSizes, Fonts(false, std::string("<normal id=\"font\" ") + size + "/>")));
        EXPECT_TRUE(style.fonts[0].HasFontData()) << size;
        EXPECT_EQ(style.fonts[0].GetHeight(), 0.0) << size;
        EXPECT_LT(style.fonts[0].lineHeight, 100) << size;
    }
}
