/*
 * Loads small textured style definitions and checks the records, sizes, colours and error messages
 * that come out. Each test starts from YTexturedTestDefinition, which is complete by itself, and
 * replaces single elements by name, so a result can be traced to the replaced text. The archive is
 * first handed to the style and Load then parses it; the tests read fields or call the size and
 * caption queries only after that. Control types appear as plain numbers that index the size
 * tables and choose the frame record, while caption types 1 to 3 map to captions[0] to
 * captions[2].
 */
#include "gui/styles/YTexturedStyle.h"

#include "core/YXmlItem.h"
#include "gui/core/control/YControl.h"
#include "gui/core/control/YRenderer.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/YFailureMessage.h"
#include "support/YFreeTypeTestSuite.h"
#include "support/YStyleTestKit.h"

namespace {

using Style = YTexturedStyle;

// Images of the given sizes, named "w x h" ("40x20").
std::vector<YTestResource> Images(std::initializer_list<std::pair<int32_t, int32_t>> sizes)
{
    std::vector<YTestResource> images;
    // The name is derived from the size, so a definition's id="40x20" also tells the reader which
    // dimensions to expect.
    for (const auto& [w, h] : sizes)
        images.push_back(
            {std::to_string(w) + "x" + std::to_string(h), YTestTGA(w, h, YColor(10, 20, 30, 255)), false, {}});
    return images;
}

void Load(YTexturedStyle& style, const YTexturedTestDefinition& definition)
{
    // Two steps: the first gives the style its archive, the second builds the records from it. The
    // test for missing items calls them separately to catch a failure of the second alone.
    YLoadStyleArchive(style, definition.Archive());
    style.Load(nullptr);
}

// Fonts need FreeType, which the module's start-up makes in the plug-in.
class YTexturedStyleTest : public YFreeTypeTestSuite
{};

} // namespace

TEST_F(YTexturedStyleTest, TheSmallestCompleteDefinitionLoads)
{
    YTexturedStyle style;
    Load(style, YTexturedTestDefinition());

    EXPECT_NE(dynamic_cast<YRenderer_YBitmap*>(style.renderer), nullptr);
    // State 0 is the normal state. A state without an element in the definition stays in its array
    // with loaded false, so its index is still valid.
    EXPECT_TRUE(style.window.image.states[0].loaded);
    EXPECT_FALSE(style.window.image.states[6].loaded); // no "disabled"
    EXPECT_EQ(style.window.captions[1].captionheight, 10);
    EXPECT_EQ(style.window.captions[1].captionimageheight, 10);
    EXPECT_EQ(style.window.captions[1].captiontextcolor, YColor(255, 255, 255, 255));
    EXPECT_EQ(style.window.captions[1].centertext, 1);
    EXPECT_EQ(style.hscrollbar.arrowsize, 12);
    EXPECT_DOUBLE_EQ(style.knob.baseangle, 0.785398);
    EXPECT_DOUBLE_EQ(style.knob.selectorratio, 0.5);
    EXPECT_EQ(style.treeLineColor, YColor(0, 0, 0, 0xA0));
    EXPECT_EQ(style.treeFillColor, YColor(0xC0, 0xC0, 0xC0, 0xC0));
    EXPECT_EQ(style.treeParentCrossOffset, 3);
    EXPECT_EQ(style.checkIconOn.GetWidth(), 1); // no such image: 1 x 1 transparent
    // Without a radio button of its own the check box's sets are copied, independently.
    EXPECT_TRUE(style.radiobutton[3].states[0].loaded);
    // Changes the check box after the load. If the radio button shared its layer list, the count
    // below would be 1 instead of 0.
    style.checkbox[0].states[0].layers.Add(new YTexturedStyle::ImageLayer);
    EXPECT_EQ(style.radiobutton[0].states[0].layers.GetCount(), 0);

    YStyleDescription description;
    style.GetDescription(description);
    EXPECT_EQ(description.second, 1);
    EXPECT_EQ(description.name.ToStdString(), "YTexturedStyle");
    EXPECT_EQ(description.description.ToStdString(), "Universal textured style using XML definition");
}

// The element cases of the definition, each a replaced element and what its records show.
TEST_F(YTexturedStyleTest, ElementsInheritAttributesAndDeriveSizesFromTheirImages)
{
    // An element replaces the one of the same name in the test definition. An empty element stands
    // for removing the rotator. The check runs on the loaded style while it is still alive.
    struct Case
    {
        const char* what;
        std::string element;
        std::string rootAttributes;
        std::function<void(YTexturedStyle&)> check;
    };
    const Case cases[] = {
        {"a layer with hcorner 5 and minw 4 gets minw 11",
         "<button><image><normal><image id=\"40x20\" hcorner=\"5\" minw=\"4\" vcorner=\"2\" minh=\"9\"/></normal>"
         "</image></button>",
         "",
         [](Style& s) {
             // A layer must have room for both corners and one pixel between them: 2 x 5 + 1 = 11
             // replaces the smaller 4. Vertically 2 x 2 + 1 = 5 is below the given 9, so 9
             // remains.
             const Style::ImageParameters& p = s.button.image.states[0].layers[0]->parameters;
             EXPECT_EQ(p.minw, 11);
             EXPECT_EQ(p.minh, 9); // 2 x 2 < 9 stays
         }},
        {"two layers, minimal size by the last layer",
         "<button><image><normal><image id=\"40x20\" minw=\"30\" minh=\"5\"/><image id=\"10x10\" minw=\"8\" "
         "minh=\"12\"/></normal></image></button>",
         "",
         [](Style& s) {
             // The state takes its size from the first layer, 40 x 20. The minimal size is the
             // last layer's image size, 10 x 10, and not that layer's minw 8 and minh 12.
             const Style::StateImage& state = s.button.image.states[0];
             EXPECT_EQ(state.parameters.width, 40);
             EXPECT_EQ(state.parameters.height, 20);
             EXPECT_EQ(state.GetImageSize().width, 40);
             EXPECT_EQ(state.GetMinimalSize().width, 10);
             EXPECT_EQ(state.GetMinimalSize().height, 10);
         }},
        {"two layers, minimal size by corners",
         "<button><image minimalsizebycorners=\"1\"><normal><image id=\"40x20\" minw=\"30\" minh=\"5\"/>"
         "<image id=\"10x10\" minw=\"8\" minh=\"12\"/></normal></image></button>",
         "",
         [](Style& s) {
             // With minimalsizebycorners each direction takes the largest minimum of the layers:
             // 30 from 30 and 8, and 12 from 5 and 12. Width and height may thus come from
             // different layers.
             const Style::StateImage& state = s.button.image.states[0];
             EXPECT_EQ(state.GetMinimalSize().width, 30);
             EXPECT_EQ(state.GetMinimalSize().height, 12);
         }},
        {"op and colour of the image set reach every state, its Gradient does not",
         "<button><image op=\"Copy\" color=\"11223344\" Gradient=\"0\" hfill=\"Pattern\" HLalpha=\"300\">"
         "<normal/><hl width=\"5\" height=\"6\"><image id=\"10x10\"/></hl></image></button>",
         "",
         [](Style& s) {
             // States 0 and 2 are the two given in the element, normal and hl. Gradient stays 16
             // in both although the image set says 0, so that attribute is not passed down like op
             // and color.
             for (int32_t i : {0, 2}) {
                 const Style::StateImage& state = s.button.image.states[i];
                 EXPECT_EQ(state.parameters.op, YColorOp::Copy) << i;
                 EXPECT_EQ(state.parameters.color, YColor(0x33, 0x22, 0x11, 0x44)) << i;
                 EXPECT_EQ(state.parameters.Gradient, 16) << i;
             }
             // The layer has no hfill of its own and takes Pattern from the image set, two levels
             // up. Alphas are kept in a byte, so 300 wraps to 44, and a state without an alpha
             // attribute gets 255.
             const Style::StateImage& hl = s.button.image.states[2];
             EXPECT_EQ(hl.parameters.width, 10); // the first layer's size wins over the attribute
             EXPECT_EQ(hl.layers[0]->parameters.hfill, YBitmapFill::Pattern);
             EXPECT_EQ(s.button.image.alphas[2], 300 & 0xFF);
             EXPECT_EQ(s.button.image.alphas[1], 255);
             EXPECT_FALSE(s.button.image.states[1].loaded);
         }},
        {"a panel raises its type's sizes to its normal state",
         "<panel><image><normal width=\"50\" height=\"5\"/></image><smallcaption captionheight=\"1\"><normal/>"
         "</smallcaption><normalcaption captionheight=\"1\"><normal/></normalcaption><largecaption "
         "captionheight=\"1\"><normal/></largecaption></panel>",
         "",
         [](Style& s) {
             // Sizes are raised, not assigned: width 50 goes into both tables, while height 5 is
             // too small to replace the 12 that stands there.
             for (const YBaseStyle::YSize& size : {s.defaultSizes[3], s.minimalSizes[3]}) {
                 EXPECT_EQ(size.width, 50);
                 EXPECT_EQ(size.height, 12);
             }
         }},
        {"a tab set raises from its strip and its item",
         "<tabset><image><normal width=\"30\"/></image><item><normal height=\"40\"/></item><selecteditem><normal/>"
         "</selecteditem></tabset>",
         "",
         [](Style& s) {
             // The two directions are raised separately: the strip gives only a width of 30 and
             // the item only a height of 40, and the entry ends up with both.
             EXPECT_EQ(s.minimalSizes[19].width, 30);
             EXPECT_EQ(s.minimalSizes[19].height, 40);
         }},
        {"a tracker's value button scales its first layer's minw",
         "<tracker enablevaluebutton=\"1\" bordersize=\"3\"><image><normal/></image><selector><normal/></selector>"
         "<valuebutton><normal><image id=\"10x10\" minw=\"10\"/></normal></valuebutton></tracker>",
         "ResizeX=\"1.5\"",
         [](Style& s) {
             // 10 x 1.5 = 15. The border size stays 3 under the same factor.
             EXPECT_EQ(s.tracker.valuebutton.states[0].layers[0]->parameters.minw, 15);
             EXPECT_EQ(s.tracker.bordersize, 3);
         }},
        {"a scroll bar's locator minimum is its normal height",
         "<vscrollbar arrowsize=\"9\"><image><normal/></image><locator><normal height=\"7\"/></locator></vscrollbar>",
         "",
         [](Style& s) {
             // The locator has no attribute for its minimum length; the 7 is taken from the height
             // of its normal state.
             EXPECT_EQ(s.vscrollbar.arrowsize, 9);
             EXPECT_EQ(s.vscrollbar.locatorMinimumLength, 7);
         }},
        {"the knob's sizes are its value button's, the height scaled",
         "<knob baseangle=\"1.5\"><image><normal/></image><valuebutton><normal><image id=\"20x30\"/></normal>"
         "</valuebutton></knob>",
         "ResizeY=\"2\"",
         [](Style& s) {
             // The image is 20 x 30 and only ResizeY is given, so the width stays 20 and the
             // height becomes 30 x 2 = 60. Type 11 gets this in both tables.
             for (const YBaseStyle::YSize& size : {s.defaultSizes[11], s.minimalSizes[11]}) {
                 EXPECT_EQ(size.width, 20);
                 EXPECT_EQ(size.height, 60);
             }
             EXPECT_DOUBLE_EQ(s.knob.baseangle, 1.5);
             EXPECT_FALSE(s.knob.selector.states[0].loaded);
         }},
        {"without a rotator the load completes", "", "",
         [](Style& s) {
             EXPECT_FALSE(s.rotator.image.states[0].loaded);
             EXPECT_TRUE(s.splitterHorizontal.states[0].loaded); // read after the rotator
         }},
        {"a broken knob is confined to the knob", "<knob><image/></knob>", "",
         [](Style& s) {
             // An image without a normal state ends the load when it is the button's. For the knob
             // the failure is swallowed: its records stay unloaded, its minimal size keeps the
             // initial 12, and the other elements still load.
             EXPECT_FALSE(s.knob.image.states[0].loaded);
             EXPECT_EQ(s.minimalSizes[11].width, 12); // not set
             EXPECT_TRUE(s.hscrollbar.image.states[0].loaded);
         }},
        {"a radio button of its own",
         "<radiobutton><image><normal width=\"3\"/></image><on><normal/></on><off>"
         "<normal/></off><grayed><normal/></grayed></radiobutton>",
         "",
         [](Style& s) {
             // The width 3 appears in the radio button alone. Had the check box been copied over
             // it, as happens when the element is absent, both would read 0.
             EXPECT_EQ(s.radiobutton[0].states[0].parameters.width, 3);
             EXPECT_EQ(s.checkbox[0].states[0].parameters.width, 0);
         }},
        {"the tree's colours and offset",
         "<treecontrol linecolor=\"102030\" fillcolor=\"40506070\" parentcrossoffset=\"5\"/>", "",
         [](Style& s) {
             // Text colours are red, green, blue and an optional alpha, while the YColor
             // constructor takes blue, green, red, alpha. So 102030 becomes (0x30, 0x20, 0x10)
             // with alpha 255, and the last pair of 40506070 is the alpha.
             EXPECT_EQ(s.treeLineColor, YColor(0x30, 0x20, 0x10, 255));
             EXPECT_EQ(s.treeFillColor, YColor(0x60, 0x50, 0x40, 0x70));
             EXPECT_EQ(s.treeParentCrossOffset, 5);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        YTexturedTestDefinition definition;
        definition.rootAttributes = c.rootAttributes;
        definition.images = Images({{40, 20}, {10, 10}, {20, 30}});
        // Takes the tag name between "<" and the first space or ">". For "<button><image>" the ">"
        // is at index 7, so six characters from index 1 give "button".
        const std::string name = c.element.empty() ? "rotator" : c.element.substr(1, c.element.find_first_of(" >") - 1);
        definition.elements[name] = c.element;
        YTexturedStyle style;
        Load(style, definition);
        c.check(style);
    }
}

TEST_F(YTexturedStyleTest, CaptionHeightsAreScaledOnce)
{
    struct Case
    {
        const char* attributes;
        const char* resizeY;
        int32_t height;
        int32_t imageHeight;
    };
    // A missing captionimageheight follows captionheight. In the first row both are 20 x 2 = 40;
    // scaling an already scaled height again would give 80. In the second row the image height is
    // scaled by itself, 15 x 2 = 30.
    const Case cases[] = {
        {"captionheight=\"20\"", "2", 40, 40},
        {"captionheight=\"20\" captionimageheight=\"15\"", "2", 40, 30},
        {"captionheight=\"20\"", "50", 40, 40}, // the factor is kept to 2.0
        {"captionheight=\"20\"", "1", 20, 20},
    };
    for (const Case& c : cases) {
        YTexturedTestDefinition definition;
        definition.rootAttributes = std::string("ResizeY=\"") + c.resizeY + "\"";
        // Only the normal caption is varied. The small and large ones are there because a framed
        // element needs all three, each with its captionheight.
        definition.elements["edit"] =
            std::string("<edit><image><normal/></image><smallcaption captionheight=\"1\"><normal/></smallcaption>"
                        "<normalcaption topborder=\"3\" captionfont=\"large2\" captiontextop=\"Copy\" ") +
            c.attributes +
            "><normal/></normalcaption><largecaption captionheight=\"1\"><normal/></largecaption></edit>";
        YTexturedStyle style;
        Load(style, definition);
        const YTexturedStyle::CaptionImage& caption = style.edit.captions[1];
        EXPECT_EQ(caption.captionheight, c.height) << c.attributes << " " << c.resizeY;
        EXPECT_EQ(caption.captionimageheight, c.imageHeight) << c.attributes << " " << c.resizeY;
        EXPECT_EQ(caption.captionfont, 5);
        EXPECT_EQ(caption.captiontextop, YColorOp::Copy);
        // The last argument leaves out the top border. The border of 3 is added unscaled, so with
        // a factor of 2 the results are 40 and 43.
        EXPECT_EQ(style.GetCaptionHeight(14, 2, true), c.height);
        EXPECT_EQ(style.GetCaptionHeight(14, 2, false), c.height + 3);
        EXPECT_EQ(style.GetCaptionHeight(15, 2, false), 0); // a switcher has none
        // Type 15 shares the edit's caption record although its caption height is reported as 0,
        // so a non-null record does not mean that a caption takes up space.
        EXPECT_EQ(style.GetCaptionImage(15, 2), &caption);
    }
}

TEST_F(YTexturedStyleTest, MainColourRecolouringWithAndWithoutSaturationDiffers)
{
    YColor pixels[2];
    YColor stateColours[2];
    // The run number doubles as the value of colorizewithsaturation and as the index into both
    // result arrays, so [0] is hue alone and [1] is hue with saturation.
    for (int32_t withSaturation = 0; withSaturation < 2; ++withSaturation) {
        YTexturedTestDefinition definition;
        definition.rootAttributes = "maincolor0=\"0000FFFF\"";
        definition.images = {{"pixel", YTestTGA(1, 1, YColor(100, 100, 200, 255)), false, {}}};
        // The state colour C86464 is red 200, green 100, blue 100, the same colour as the pixel.
        // Image data and colour attributes are both recoloured, and here they must arrive at the
        // same result.
        definition.elements["button"] = "<button><image changecolortomain0=\"255\" colorizewithsaturation=\"" +
                                        std::to_string(withSaturation) +
                                        "\"><normal color=\"C86464FF\"><image id=\"pixel\"/></normal></image></button>";
        YTexturedStyle style;
        Load(style, definition);
        // Copied out because the style and its bitmaps are destroyed at the end of each iteration,
        // while the comparisons come after the loop.
        pixels[withSaturation] = style.button.image.states[0].layers[0]->bitmap.PixelAt(0, 0);
        stateColours[withSaturation] = style.button.image.states[0].parameters.color;
    }
    // Hue and saturation of the blue main colour: the pixel turns (all but) pure blue at its
    // own value; the byte hue rounds the green.
    EXPECT_EQ(pixels[1], YColor(199, 1, 0, 255));
    EXPECT_EQ(stateColours[1], YColor(199, 1, 0, 255));
    // Hue alone: the pixel keeps its saturation, so red and green stay.
    EXPECT_NE(pixels[0], pixels[1]);
    // Before recolouring, red is 200 and green 100. Moving only the hue to blue leaves both near
    // the lower value of 100, whereas with saturation they drop to 0 and 1.
    EXPECT_GT(pixels[0].red, 90);
    EXPECT_GT(pixels[0].green, 90);
    EXPECT_NE(stateColours[0], stateColours[1]);
}

TEST_F(YTexturedStyleTest, LayerAdjustmentsApplyOnlyWhenTheyChangeSomething)
{
    struct Case
    {
        const char* attributes;
        YColor pixel;
    };
    // Brightness is a fraction of 255: 0.2 adds 51, so 100 becomes 151 and 200 becomes 251. With
    // saturation multiplied by 0 the pixel turns grey at its largest channel, hence 200 in all
    // three colours.
    const Case cases[] = {
        {"changecontrast=\"1\" changebrightness=\"0\"", YColor(100, 100, 200, 255)},
        {"changebrightness=\"0.2\"", YColor(151, 151, 251, 255)},
        {"changesaturation=\"0.5\"", YColor(100, 100, 200, 255)}, // applied with 0: unchanged
        {"multiplysaturation=\"0\"", YColor(200, 200, 200, 255)},
    };
    for (const Case& c : cases) {
        YTexturedTestDefinition definition;
        definition.images = {{"pixel", YTestTGA(1, 1, YColor(100, 100, 200, 255)), false, {}}};
        definition.elements["button"] =
            std::string("<button><image><normal><image id=\"pixel\" ") + c.attributes + "/></normal></image></button>";
        YTexturedStyle style;
        Load(style, definition);
        EXPECT_EQ(style.button.image.states[0].layers[0]->bitmap.PixelAt(0, 0), c.pixel) << c.attributes;
    }
}

TEST_F(YTexturedStyleTest, MissingRequiredItemsEndTheLoadWithTheirNames)
{
    struct Case
    {
        const char* element;
        std::string text;
        std::string message;
    };
    // An empty text removes the element. Some rows lack several items, and the message names the
    // first one reached: the panel has no normal or large caption either, but the small caption's
    // missing captionheight is reported.
    const Case cases[] = {
        {"window", "", "Could not find required subitem (window)."},
        {"splitter", "<splitter><vimage><normal/></vimage></splitter>", "Could not find required subitem (himage)."},
        {"checkbox", "<checkbox><image><normal/></image><on><normal/></on><off><normal/></off></checkbox>",
         "Could not find required subitem (grayed)."},
        {"button", "<button><image/></button>", "Could not find required subitem (normal)."},
        {"button", "<button><image><normal><image/></normal></image></button>",
         "Could not find required attribute (id)."},
        {"panel", "<panel><image><normal/></image><smallcaption><normal/></smallcaption></panel>",
         "Could not find required attribute (captionheight)."},
        {"hscrollbar", "<hscrollbar><image><normal/></image><locator><normal/></locator></hscrollbar>",
         "Could not find required attribute (arrowsize)."},
        {"tracker", "<tracker enablevaluebutton=\"1\"><image><normal/></image><selector><normal/></selector></tracker>",
         "Could not find required subitem (valuebutton)."},
        {"controlcheckbox", "<controlcheckbox iconon=\"a\" iconoff=\"b\"/>",
         "Could not find required attribute (icongrayed)."},
        {"menu",
         "<menu><image><normal/></image><smallcaption captionheight=\"1\"><normal/></smallcaption>"
         "<normalcaption captionheight=\"1\"><normal/></normalcaption><largecaption captionheight=\"1\">"
         "<normal/></largecaption></menu>",
         "Could not find required subitem (selector)."},
        {"button", "<button><image fill=\"Wobble\"><normal/></image></button>",
         "Invalid YBitmapFill identifier to parse (Wobble)."},
    };
    for (const Case& c : cases) {
        YTexturedTestDefinition definition;
        definition.elements[c.element] = c.text;
        YTexturedStyle style;
        // Kept outside the checked call: the archive itself is readable in every row, and the
        // error is expected from Load.
        YLoadStyleArchive(style, definition.Archive());
        EXPECT_EQ(YFailureMessage([&] { style.Load(nullptr); }), c.message) << c.text;
    }
}

TEST_F(YTexturedStyleTest, TheFrameTableGivesBordersRectanglesAndCollapsedSizes)
{
    YTexturedTestDefinition definition;
    definition.elements["panel"] =
        "<panel><image borderx=\"3\" bordery=\"4\" contentoffsetx=\"1\" contentoffsety=\"2\"><normal/></image>"
        "<smallcaption captionheight=\"8\" topborder=\"2\"><normal/></smallcaption><normalcaption "
        "captionheight=\"10\"><normal/></normalcaption><largecaption captionheight=\"12\"><normal/></largecaption>"
        "</panel>";
    definition.elements["control"] =
        "<control><image borderx=\"5\" bordery=\"6\"><normal/></image><smallcaption captionheight=\"1\"><normal/>"
        "</smallcaption><normalcaption captionheight=\"1\"><normal/></normalcaption><largecaption "
        "captionheight=\"1\"><normal/></largecaption></control>";
    definition.elements["button"] = "<button><image borderx=\"7\"><normal/></image></button>";
    YTexturedStyle style;
    Load(style, definition);

    struct Border
    {
        int32_t type;
        int32_t x;
        int32_t y;
    };
    // Types 4, 17 and 18 all use the control element's border. The button gives only borderx, so
    // its vertical border is 0. Types 5, 2 and 22 report no border here.
    for (const Border& b : {Border{3, 3, 4}, Border{4, 5, 6}, Border{17, 5, 6}, Border{18, 5, 6}, Border{6, 7, 0},
                            Border{5, 0, 0}, Border{2, 0, 0}, Border{22, 0, 0}}) {
        // Starting at -1 exposes a type for which the outputs are left unwritten, since the
        // expected value may be 0.
        int32_t x = -1, y = -1;
        style.GetBorderSize(b.type, 1, x, y);
        EXPECT_EQ(x, b.x) << b.type;
        EXPECT_EQ(y, b.y) << b.type;
    }

    YControl panel(nullptr, YString("p"));
    panel.controlType = 3;
    panel.width = 40;
    panel.height = 30;
    YRectangle outer, client;
    style.ComputeRects(&panel, outer, client);
    // The base rectangles (borders 3 x 4) moved by the content offset (1, 2).
    EXPECT_EQ(outer.left, 4);
    EXPECT_EQ(outer.top, 6);
    // Right and bottom are inclusive, hence the -1. The content offset shifts the rectangle
    // without shrinking it: right is 40 - 1 - 3 + 1 = 37 and bottom is 30 - 1 - 4 + 2 = 27.
    EXPECT_EQ(outer.right, 40 - 1 - 3 + 1);
    EXPECT_EQ(outer.bottom, 30 - 1 - 4 + 2);
    EXPECT_EQ(client.left, outer.left);
    EXPECT_EQ(client.bottom, outer.bottom);

    int32_t width = -1, height = -1;
    style.GetCollapsedSize(&panel, width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 8); // no caption: twice the vertical border
    // Selects the small caption with height 8 and top border 2. Collapsed, that is 8 + 4 = 12
    // without the top border, while GetCaptionHeight with false includes it and gives 8 + 2 = 10.
    panel.captionType = 1;
    style.GetCollapsedSize(&panel, width, height);
    EXPECT_EQ(height, 8 + 4); // caption height plus the border, without the caption's top border
    EXPECT_EQ(style.GetCaptionHeight(3, 1, false), 10);
    // The caption type is still 1, but type 6 has no caption record to take a height from, and its
    // bordery is 0, so nothing remains.
    panel.controlType = 6;
    style.GetCollapsedSize(&panel, width, height);
    EXPECT_EQ(height, 0); // a button has no caption record and no vertical border

    // These types have no caption record, so callers of GetCaptionImage must be ready for null
    // even when the caption type is valid.
    for (int32_t type : {0, 1, 5, 6, 16, 19, 21})
        EXPECT_EQ(style.GetCaptionImage(type, 2), nullptr) << type;
    // Caption types outside 1 to 3 give null as well, so 0 for no caption does not turn into index
    // -1.
    EXPECT_EQ(style.GetCaptionImage(3, 0), nullptr);
    EXPECT_EQ(style.GetCaptionImage(3, 4), nullptr);
    // The record is found at caption type minus one: 3 gives the window's captions[2] and 1 the
    // menu's captions[0]. Comparing addresses shows that the style's own record is returned and
    // not a copy.
    EXPECT_EQ(style.GetCaptionImage(2, 3), &style.window.captions[2]);
    EXPECT_EQ(style.GetCaptionImage(20, 1), &style.menu.captions[0]);
}
