// Reading the textured part of a style definition: the element records, their image sets,
// states and layers, and what the loader derives from the images.
#include "core/YBoundary.h"
#include "core/YResourceArchive.h"
#include "core/YXmlItem.h"
#include "gui/core/control/YRenderer.h"
#include "gui/core/control/YStdTypes.h"
#include "gui/styles/YStyleReading.h"
#include "gui/styles/YTexturedStyle.h"

#include <algorithm>

namespace Names = YTexturedStyleNames;
using YStyleReading::ReadInt;
using YStyleReading::ReadReal;
using YStyleReading::Saturate;
using YStyleReading::Scale;
using YStyleReading::Truncate;

namespace {

// An absent or empty attribute keeps the inherited value.
YString ReadText(YXmlItem& item, const char* name)
{
    return item.GetAttribute(YString::BorrowStatic(name));
}

// An empty text means "not given", so an attribute that is written but left blank also takes the
// inherited fill and never reaches ParseBitmapFill.
YBitmapFill ReadFill(YXmlItem& item, const char* name, YBitmapFill inherited)
{
    const YString text = ReadText(item, name);
    return text.IsEmpty() ? inherited : ParseBitmapFill(text);
}

YColorOp ReadOp(YXmlItem& item, const char* name, YColorOp inherited)
{
    const YString text = ReadText(item, name);
    return text.IsEmpty() ? inherited : ParseColorOp(text);
}

YColor ReadColour(YXmlItem& item, const char* name, YColor inherited)
{
    const YString text = ReadText(item, name);
    if (text.IsEmpty())
        return inherited;
    // Parsing starts from a fresh colour, not from the inherited one, so a given attribute
    // replaces the whole colour and no component of the parent's value is mixed in.
    YColor colour;
    ParseColorAttribute(colour, text);
    return colour;
}

int32_t Int(YXmlItem& item, const char* name, int32_t fallback)
{
    return ReadInt(item, YString::BorrowStatic(name), fallback);
}

uint8_t Byte(YXmlItem& item, const char* name, uint8_t fallback)
{
    // The cast keeps the low eight bits: values from 0 to 255 come through unchanged, while 300
    // becomes 44.
    return static_cast<uint8_t>(ReadInt(item, YString::BorrowStatic(name), fallback));
}

double Real(YXmlItem& item, const char* name, double fallback)
{
    return ReadReal(item, YString::BorrowStatic(name), fallback);
}

YXmlItem& Required(YXmlItem& item, const char* name)
{
    return *item.GetRequiredSubItem(YString::BorrowStatic(name));
}

bool IsNamed(const YXmlItem& item, const char* name)
{
    return YString::CompareRegion(item.Name, 0, YString::BorrowStatic(name), 0, YString::WholeString) == 0;
}

// A main colour whose alpha carries the weight.
YColor WeightedMain(const YColor& main, uint8_t weight)
{
    YColor colour = main;
    // Adding one to the alpha lets a fully opaque main colour pass the weight through unchanged:
    // 255 * 256 / 256 is 255. With weight 128 and alpha 127 the result is 128 * 128 / 256 = 64.
    colour.alpha = static_cast<uint8_t>(weight * (main.alpha + 1) / 256);
    return colour;
}

// Moves a colour's red, green and blue toward the main colour's hue (and, with saturation,
// its saturation), keeping the colour's own alpha.
void Recolour(YColor& colour, const YColor& main, uint8_t weight, bool withSaturation)
{
    // The same strength formula as in WeightedMain, so a state's plain colours follow the main
    // colour as strongly as its images do.
    const int32_t a = weight * (main.alpha + 1) / 256;
    uint8_t mainHue, mainSaturation, mainValue;
    main.GetHSV(mainHue, mainSaturation, mainValue);
    uint8_t hue, saturation, value;
    colour.GetHSV(hue, saturation, value);
    YColor target;
    // With saturation, the target takes hue and saturation from the main colour and only its
    // brightness from the old one, as the largest of the three components. Without it, only the
    // hue changes.
    if (withSaturation)
        target.SetHSV(mainHue, mainSaturation, std::max({colour.red, colour.green, colour.blue}));
    else
        target.SetHSV(mainHue, saturation, value);
    // Weighted mean of target and old component. The two weights add up to 255 and the division is
    // by 256, so the result is at most 254 and fits a byte. With a = 128, target 200 and old 100
    // it gives (25600 + 12700) / 256 = 149.
    auto blend = [a](uint8_t t, uint8_t c) { return static_cast<uint8_t>((t * a + c * (255 - a)) / 256); };
    colour.red = blend(target.red, colour.red);
    colour.green = blend(target.green, colour.green);
    colour.blue = blend(target.blue, colour.blue);
}

// Index of the knob in the per-control-type tables; it must agree with the slot that holds
// knob.image in FillFrameTable.
constexpr int32_t kKnobType = 11;

} // namespace

// Reads the group of attributes that reaches down to single layers. It runs at three levels, image
// set, state and layer, each time with the level above as defaults, so the innermost value given
// wins.
void YTexturedStyle::ImageParameters::ReadLayerAttributes(YXmlItem& item, YTexturedStyle&,
                                                          const ImageParameters& defaults)
{
    minw = Int(item, Names::MinW, defaults.minw);
    minh = Int(item, Names::MinH, defaults.minh);
    hcorner = Int(item, Names::HCorner, defaults.hcorner);
    vcorner = Int(item, Names::VCorner, defaults.vcorner);
    hfill = ReadFill(item, Names::HFill, defaults.hfill);
    vfill = ReadFill(item, Names::VFill, defaults.vfill);
    fill = ReadFill(item, Names::Fill, defaults.fill);
    for (int32_t i = 0; i < 4; ++i) {
        // The name is put together at run time, so ReadInt is called directly instead of through
        // Byte, which takes a constant name. The conversion to a byte is the same.
        const YString name = YString::BorrowStatic(Names::ChangeColorToMain) + YString::FromInt(i);
        changecolortomain[i] = static_cast<uint8_t>(ReadInt(item, name, defaults.changecolortomain[i]));
    }
    colorizewithsaturation = Byte(item, Names::ColorizeWithSaturation, defaults.colorizewithsaturation);
}

// Reads the group that stops at the state. Only the image set and state levels call it, so a
// layer's own parameters never receive these fields from the definition.
void YTexturedStyle::ImageParameters::ReadStateAttributes(YXmlItem& item, YTexturedStyle&,
                                                          const ImageParameters& defaults)
{
    width = Int(item, Names::Width, defaults.width);
    height = Int(item, Names::Height, defaults.height);
    minimalsizebycorners = Byte(item, Names::MinimalSizeByCorners, defaults.minimalsizebycorners);
    cornersize = Int(item, Names::CornerSize, defaults.cornersize);
    op = ReadOp(item, Names::Op, defaults.op);
    alpha = Byte(item, Names::Alpha, defaults.alpha);
    color = ReadColour(item, Names::Color, defaults.color);
    rectanglecolor = ReadColour(item, Names::RectangleColor, defaults.rectanglecolor);
    rectangleborderx = Int(item, Names::RectangleBorderX, defaults.rectangleborderx);
    rectanglebordery = Int(item, Names::RectangleBorderY, defaults.rectanglebordery);
    Gradient = Int(item, Names::Gradient, 16);
}

// Resolves the layer's parameters, loads its bitmap and then alters the pixels in a fixed order:
// contrast and brightness, saturation, main colours. Each step works on the result of the one
// before, so changing the order changes the picture.
void YTexturedStyle::ImageLayer::Load(YXmlItem& item, YTexturedStyle& style, const ImageParameters& defaults)
{
    ImageParameters& p = parameters;
    p.ReadLayerAttributes(item, style, defaults);
    // A nine-part image needs at least one pixel between its corners.
    if (2 * int64_t{p.hcorner} >= p.minw)
        p.minw = Saturate(2 * int64_t{p.hcorner} + 1);
    // Corners of 8 with a minimum of 16 raise the minimum to 17, while a minimum of 20 stays. Zero
    // for both gives 1. The doubling is done in 64 bits so that a very large corner cannot
    // overflow.
    if (2 * int64_t{p.vcorner} >= p.minh)
        p.minh = Saturate(2 * int64_t{p.vcorner} + 1);

    style.LoadStyleImage(bitmap, item.GetRequiredAttribute(YString::BorrowStatic(Names::LayerImage)), false);

    // Records whether any step touched the pixels, so that an unaltered bitmap needs no renderer
    // update at the end.
    bool changed = false;
    const double contrast = Real(item, Names::ChangeContrast, 1.0);
    const double brightness = Real(item, Names::ChangeBrightness, 0.0);
    // Contrast 1 and brightness 0 are the neutral values and skip the work. Both factors are
    // scaled by 255 for the bitmap call, so contrast 2.0 is passed as 510, and a neutral contrast
    // beside a changed brightness as 255.
    if (std::abs(contrast - 1.0) >= 1e-20 || std::abs(brightness) >= 1e-20) {
        bitmap.AdjustContrast(Truncate(contrast * 255), Truncate(brightness * 255));
        changed = true;
    }
    const double saturation = Real(item, Names::ChangeSaturation, 0.0);
    const double multiply = Real(item, Names::MultiplySaturation, 1.0);
    if (std::abs(saturation) >= 1e-20 || std::abs(multiply - 1.0) >= 1e-20) {
        // Unlike contrast, the saturation amount is handed over without scaling by 255; the
        // multiplier stays a real number.
        bitmap.AdjustSaturation(Truncate(saturation), static_cast<float>(multiply));
        changed = true;
    }
    // Tint keeps each pixel's value and takes the main colour's hue and saturation;
    // Colorize takes the hue alone.
    for (int32_t i = 0; i < 4; ++i) {
        // Weight 0 switches a main colour off. Several non-zero weights add up in index order,
        // each colour acting on pixels already shifted by the earlier ones.
        if (p.changecolortomain[i] == 0)
            continue;
        const YColor main = WeightedMain(style.mainColors[i], p.changecolortomain[i]);
        if (p.colorizewithsaturation != 0)
            bitmap.Tint(main);
        else
            bitmap.Colorize(main);
        changed = true;
    }
    // One update after all the adjustments covers them together. The renderer may be absent, and
    // then there is nothing to refresh.
    if (changed && style.renderer != nullptr)
        style.renderer->UpdateBitmap(&bitmap);
}

// Splits the inherited values in two: the state group ends up in this state's parameters, the
// layer group in a separate set of defaults handed to its layers.
void YTexturedStyle::StateImage::Load(YXmlItem& item, YTexturedStyle& style, const ImageParameters& inherited)
{
    parameters.ReadStateAttributes(item, style, inherited);
    ImageParameters layerDefaults = inherited;
    layerDefaults.ReadLayerAttributes(item, style, inherited);

    // Dropping the old layers lets the same object be loaded again without the new layers piling
    // up behind them.
    layers.Clear();
    for (int32_t i = 0; i < item.GetSubItemCount(); ++i) {
        YXmlItem* sub = item.GetSubItemAt(i);
        if (!IsNamed(*sub, Names::Layer))
            continue;
        auto* layer = new ImageLayer;
        // The layer joins the list before it is loaded, so the list already holds it if Load does
        // not return normally.
        layers.Add(layer);
        layer->Load(*sub, style, layerDefaults);
    }
    // The first layer's bitmap overrides the width and height read above; those attributes count
    // only for a state without layers. ScrollBarElement::Load relies on this when it takes the
    // locator's height.
    if (layers.GetCount() > 0) {
        parameters.width = layers[0]->bitmap.GetWidth();
        parameters.height = layers[0]->bitmap.GetHeight();
    }
    // Set for a state without layers too, since such a state can still carry a size and colours.
    loaded = true;

    // The state's plain colours get the shift its layers inherit, using weights from the state
    // level and not from any single layer. The image set passes its colours down unshifted, so
    // each state applies the shift just once.
    for (int32_t i = 0; i < 4; ++i) {
        const uint8_t weight = layerDefaults.changecolortomain[i];
        if (weight == 0)
            continue;
        const bool withSaturation = layerDefaults.colorizewithsaturation != 0;
        Recolour(parameters.color, style.mainColors[i], weight, withSaturation);
        Recolour(parameters.rectanglecolor, style.mainColors[i], weight, withSaturation);
    }
}

// Three cases: without layers the declared width and height, normally the last layer's bitmap
// size, and with minimalsizebycorners the largest minimum over all layers. Width and height are
// compared separately: layers of 11 by 15 and 20 by 9 give 20 by 15.
YBaseStyle::YSize YTexturedStyle::StateImage::GetMinimalSize() const
{
    const int32_t count = layers.GetCount();
    if (count == 0)
        return {parameters.width, parameters.height};
    if (parameters.minimalsizebycorners == 0)
        return {layers[count - 1]->bitmap.GetWidth(), layers[count - 1]->bitmap.GetHeight()};
    YSize size{layers[0]->parameters.minw, layers[0]->parameters.minh};
    for (const ImageLayer* layer : layers) {
        size.width = std::max(size.width, layer->parameters.minw);
        size.height = std::max(size.height, layer->parameters.minh);
    }
    return size;
}

// Measures the first layer, whereas GetMinimalSize takes the last one when corners are not used.
// The two can differ when layers have bitmaps of different sizes.
YBaseStyle::YSize YTexturedStyle::StateImage::GetImageSize() const
{
    if (layers.GetCount() == 0)
        return {};
    return {layers[0]->bitmap.GetWidth(), layers[0]->bitmap.GetHeight()};
}

// The set's own attributes are read over the built-in values, and the result becomes the common
// starting point for every state. States do not inherit from one another, so "focused" takes
// nothing from "normal".
void YTexturedStyle::ImageSet::Load(YXmlItem& item, YTexturedStyle& style)
{
    ImageParameters p;
    const ImageParameters builtIn;
    p.ReadLayerAttributes(item, style, builtIn);
    p.ReadStateAttributes(item, style, builtIn);

    states[0].Load(Required(item, Names::States[0]), style, p);
    alphas[0] = Byte(item, Names::StateAlphas[0], 255);
    for (int32_t s = 1; s < StateCount; ++s) {
        if (YXmlItem* state = item.FindSubItem(YString::BorrowStatic(Names::States[s])))
            states[s].Load(*state, style, p);
        else
            states[s] = StateImage();
        // The alpha is an attribute of the set, not of the state's sub-item, so it is read even
        // when that state is absent.
        alphas[s] = Byte(item, Names::StateAlphas[s], 255);
    }
    borderx = Int(item, Names::SetFrame[0], 0);
    bordery = Int(item, Names::SetFrame[1], 0);
    contentoffsetx = Int(item, Names::SetFrame[2], 0);
    contentoffsety = Int(item, Names::SetFrame[3], 0);
}

// The caption item doubles as the image set: its states and its caption attributes sit on the same
// item, which is why it is passed on directly.
void YTexturedStyle::CaptionImage::Load(YXmlItem& item, YTexturedStyle& style)
{
    image.Load(item, style);
    captiontextcolor = ReadColour(item, Names::CaptionTextColor, YColor(255, 255, 255, 255));
    captiontextop = ParseColorOp(ReadText(item, Names::CaptionTextOp));
    captionfont = YStdFontKeywords.Find(ReadText(item, Names::CaptionFont));
    // Kept unscaled because it is also the fallback for the image height below. Passing
    // captionheight there instead would apply resizeY twice.
    const int32_t height = Saturate(item.GetRequiredAttribute(YString::BorrowStatic(Names::CaptionHeight)).ToInt64(10));
    captionheight = Scale(height, style.resizeY);
    topborder = Int(item, Names::TopBorder, 0);
    // Without its own height the image is as high as the caption, scaled once.
    captionimageheight = Scale(Int(item, Names::CaptionImageHeight, height), style.resizeY);
    // These borders and offsets are stored as given; only the two heights above follow resizeY.
    contenttopborder = Int(item, Names::ContentTopBorder, 0);
    contentbottomborder = Int(item, Names::ContentBottomBorder, 0);
    contentleftborder = Int(item, Names::ContentLeftBorder, 0);
    contentrightborder = Int(item, Names::ContentRightBorder, 0);
    captiontextoffset = Int(item, Names::CaptionTextOffset, 0);
    backgroundundercaption = Int(item, Names::BackgroundUnderCaption, 0);
    centertext = Int(item, Names::CenterText, 1);
}

void YTexturedStyle::FramedElement::Load(YXmlItem& item, YTexturedStyle& style)
{
    image.Load(Required(item, Names::FramedImage), style);
    for (int32_t c = 0; c < 3; ++c)
        captions[c].Load(Required(item, Names::Captions[c]), style);
}

void YTexturedStyle::ButtonElement::Load(YXmlItem& item, YTexturedStyle& style)
{
    image.Load(Required(item, Names::FramedImage), style);
    contentmovex = Int(item, Names::ContentMoveX, 0);
    contentmovey = Int(item, Names::ContentMoveY, 0);
}

void YTexturedStyle::SliderElement::Load(YXmlItem& item, YTexturedStyle& style)
{
    image.Load(Required(item, Names::SliderSets[0]), style);
    selector.Load(Required(item, Names::SliderSets[1]), style);
    selectoroverlay = Int(item, Names::SelectorOverlay, 0);
    bordersize = Int(item, Names::BorderSize, 0);
    enablevaluebutton = Int(item, Names::EnableValueButton, 0);
    // With the value button switched off, its set is cleared and its sub-item is not required.
    // With it switched on, a missing sub-item is treated like any other required one.
    if (enablevaluebutton == 0) {
        valuebutton = ImageSet();
        return;
    }
    valuebutton.Load(Required(item, Names::SliderSets[2]), style);
    // Only the first layer of the normal state has its minimum width scaled. This must follow the
    // load, which rebuilds the layers, and the count is tested because a state may have none.
    YList<ImageLayer>& layers = valuebutton.states[0].layers;
    if (layers.GetCount() > 0)
        layers[0]->parameters.minw = Scale(layers[0]->parameters.minw, style.resizeX);
}

void YTexturedStyle::DialElement::Load(YXmlItem& item, YTexturedStyle& style)
{
    // Same order as Names::DialSets, since one index walks both. A set missing from the definition
    // is cleared, not left as it was.
    ImageSet* sets[3] = {&image, &selector, &valuebutton};
    for (int32_t i = 0; i < 3; ++i) {
        if (YXmlItem* set = item.FindSubItem(YString::BorrowStatic(Names::DialSets[i])))
            sets[i]->Load(*set, style);
        else
            *sets[i] = ImageSet();
    }
    baseangle = Real(item, Names::BaseAngle, 0.785398);
    selectorratio = Real(item, Names::SelectorRatio, 0.5);
}

void YTexturedStyle::ScrollBarElement::Load(YXmlItem& item, YTexturedStyle& style)
{
    image.Load(Required(item, Names::ScrollBarSets[0]), style);
    locator.Load(Required(item, Names::ScrollBarSets[1]), style);
    arrowsize = Saturate(item.GetRequiredAttribute(YString::BorrowStatic(Names::ArrowSize)).ToInt64(10));
    // Must come after the locator is loaded: by then the normal state's height is that of its
    // first bitmap, or the height attribute if it has no layers.
    locatorMinimumLength = locator.states[0].parameters.height;
}

// The parameter is called element here because item is already a member of this type.
void YTexturedStyle::ItemStripElement::Load(YXmlItem& element, YTexturedStyle& style)
{
    image.Load(Required(element, Names::ItemStripSets[0]), style);
    item.Load(Required(element, Names::ItemStripSets[1]), style);
    selecteditem.Load(Required(element, Names::ItemStripSets[2]), style);
}

// Uses the normal state only and never lowers a size. Width and height grow independently: 20 by
// 10 raised by an image of 16 by 22 becomes 20 by 22. The control type indexes both arrays
// directly, so callers must keep -1 out.
void YTexturedStyle::RaiseControlSizes(const ImageSet& set, int32_t controlType)
{
    const YSize size = set.states[0].GetMinimalSize();
    for (YSize* target : {&defaultSizes[controlType], &minimalSizes[controlType]}) {
        target->width = std::max(target->width, size.width);
        target->height = std::max(target->height, size.height);
    }
}

void YTexturedStyle::Load(YWindows* instance)
{
    YBaseStyle::Load(instance);
    // The renderer has to exist before the elements are read, because each adjusted layer hands
    // its bitmap to it. One that is already there is kept.
    if (renderer == nullptr)
        renderer = new YRenderer_YBitmap(false, true);
    LoadElements(GetResources().GetIndex());
    // Copies numbers out of the loaded image sets, so it has to run after LoadElements.
    FillFrameTable();
}

void YTexturedStyle::LoadGuarded(YXmlItem& root, const char* name, DialElement& dial, const char* context)
{
    // A broken dial only leaves that dial without images.
    YBoundary(context, [&] {
        dial.Load(Required(root, name), *this);
        // Only the knob takes its control size from its images. If loading breaks off earlier,
        // this part is not reached and the knob's former sizes stay.
        if (&dial != &knob)
            return;
        YSize size;
        YList<ImageLayer>& layers = knob.valuebutton.states[0].layers;
        if (layers.GetCount() > 0)
            size = {layers[0]->bitmap.GetWidth(), Scale(layers[0]->bitmap.GetHeight(), resizeY)};
        // The sizes are replaced here, not raised, and come from the value button's first bitmap,
        // with only the height scaled. Without such a layer they become a default YSize. The
        // knob's row in Names::Elements has -1, so the general raising step leaves them alone.
        defaultSizes[kKnobType] = minimalSizes[kKnobType] = size;
    });
}

// Walks Names::Elements and sends each row to the next unused member of its kind. The table gives
// the order and the arrays below give the targets.
void YTexturedStyle::LoadElements(YXmlItem& root)
{
    using Kind = Names::ElementKind;
    // Each array must list its members in the order in which rows of that kind appear in
    // Names::Elements, with one entry per row. The counters are not checked against the array
    // lengths, so a new row needs a matching entry here.
    FramedElement* framed[] = {&window, &panel, &control, &edit, &menu};
    ButtonElement* buttons[] = {&button, &captionbutton};
    SliderElement* sliders[] = {&tracker, &progressbar};
    ScrollBarElement* scrollBars[] = {&hscrollbar, &vscrollbar};
    ItemStripElement* strips[] = {&tabset, &menubar};
    ImageSet* selections[][2] = {{&listSelector, &listSelectedItem}, {&menuSelector, &menuSelectedItem}};
    ImageSet* checkSets[] = {checkbox, radiobutton};
    DialElement* dials[] = {&rotator, &knob};
    const char* dialContexts[] = {"Load rotator", "Load knob"};
    int32_t framedAt = 0, buttonAt = 0, checkAt = 0, sliderAt = 0, dialAt = 0, scrollBarAt = 0, stripAt = 0,
            selectionAt = 0;

    for (const Names::Element& element : Names::Elements) {
        // Set by the cases whose image may raise a control size; the others leave it null and skip
        // the step after the switch.
        const ImageSet* raised = nullptr;
        switch (element.kind) {
        case Kind::Framed: {
            FramedElement& e = *framed[framedAt++];
            e.Load(Required(root, element.name), *this);
            raised = &e.image;
            break;
        }
        case Kind::Button: {
            ButtonElement& e = *buttons[buttonAt++];
            e.Load(Required(root, element.name), *this);
            raised = &e.image;
            break;
        }
        case Kind::CheckBox: {
            ImageSet* sets = checkSets[checkAt++];
            YXmlItem* item = element.required ? &Required(root, element.name)
                                              : root.FindSubItem(YString::BorrowStatic(element.name));
            // Reached only for an optional row. The copy works because the check box row comes
            // earlier in the table, so its four sets are already loaded.
            if (item == nullptr) {
                // Radio buttons without images of their own look like check boxes.
                for (int32_t i = 0; i < 4; ++i)
                    radiobutton[i] = checkbox[i];
                break;
            }
            for (int32_t i = 0; i < 4; ++i)
                sets[i].Load(Required(*item, Names::CheckBoxSets[i]), *this);
            break;
        }
        case Kind::Slider: {
            SliderElement& e = *sliders[sliderAt++];
            e.Load(Required(root, element.name), *this);
            raised = &e.image;
            break;
        }
        case Kind::Dial: {
            // The position is needed twice, for the dial and for its context text, so the counter
            // is advanced once beforehand.
            const int32_t at = dialAt++;
            LoadGuarded(root, element.name, *dials[at], dialContexts[at]);
            break;
        }
        case Kind::ScrollBar: {
            ScrollBarElement& e = *scrollBars[scrollBarAt++];
            e.Load(Required(root, element.name), *this);
            raised = &e.image;
            break;
        }
        case Kind::ItemStrip: {
            ItemStripElement& e = *strips[stripAt++];
            e.Load(Required(root, element.name), *this);
            // A strip raises its control type twice: here by its background and after the switch
            // by a single item. The control ends up at least as large as either.
            RaiseControlSizes(e.image, element.raisedType);
            raised = &e.item;
            break;
        }
        case Kind::ControlCheckBox: {
            YXmlItem& e = Required(root, element.name);
            YBitmap* checkIcons[3] = {&checkIconOn, &checkIconOff, &checkIconGrayed};
            for (int32_t i = 0; i < 3; ++i)
                LoadStyleImage(*checkIcons[i], e.GetRequiredAttribute(YString::BorrowStatic(Names::CheckIcons[i])),
                               false);
            checkIconAlpha = Int(e, Names::CheckIconAlpha, 255);
            break;
        }
        case Kind::Selection: {
            YXmlItem& e = Required(root, element.name);
            // The first row of this kind fills the list sets, the second the menu sets. The latter
            // are separate from the menu's frame, which an earlier row has loaded.
            ImageSet** sets = selections[selectionAt++];
            for (int32_t i = 0; i < 2; ++i)
                sets[i]->Load(Required(e, Names::SelectionSets[i]), *this);
            break;
        }
        case Kind::Tree: {
            YXmlItem& e = Required(root, element.name);
            YColor line, fill;
            // The fallback is given as text, so a missing attribute goes through the same parser
            // as a written one.
            ParseColorAttribute(line, e.GetAttribute(YString::BorrowStatic(Names::TreeLineColor), YString("000000A0")));
            ParseColorAttribute(fill, e.GetAttribute(YString::BorrowStatic(Names::TreeFillColor), YString("C0C0C0C0")));
            treeLineColor = line;
            treeFillColor = fill;
            treeParentCrossOffset = Int(e, Names::TreeParentCrossOffset, 3);
            break;
        }
        case Kind::Splitter: {
            YXmlItem& e = Required(root, element.name);
            splitterVertical.Load(Required(e, Names::SplitterSets[0]), *this);
            splitterHorizontal.Load(Required(e, Names::SplitterSets[1]), *this);
            break;
        }
        }
        // An image alone is not enough: the window row sets one but has type -1, which must not be
        // used as an index.
        if (raised != nullptr && element.raisedType >= 0)
            RaiseControlSizes(*raised, element.raisedType);
    }
}

void YTexturedStyle::FillFrameTable()
{
    // The position is the control type, in the same numbering as raisedType in Names::Elements:
    // slot 6 is the button, slot 14 the edit. Some types share a set, as 4, 17 and 18 do with the
    // control image. Inserting a line shifts every type after it.
    const ImageSet* sets[ControlTypeCount] = {
        nullptr,
        nullptr,
        &window.image,
        &panel.image,
        &control.image,
        nullptr,
        &button.image,
        &captionbutton.image,
        &checkbox[0],
        &tracker.image,
        &rotator.image,
        &knob.image,
        &hscrollbar.image,
        &vscrollbar.image,
        &edit.image,
        &edit.image,
        &progressbar.image,
        &control.image,
        &control.image,
        &tabset.image,
        &menu.image,
        &menubar.image,
    };
    for (int32_t t = 0; t < ControlTypeCount; ++t) {
        const ImageSet* set = sets[t];
        // The entry holds copies, so a later change to an image set's borders or offsets does not
        // show until the table is filled again. Types without an image set get a default entry.
        frames[t] = set != nullptr ? FrameEntry{set->borderx, set->bordery, set->contentoffsetx, set->contentoffsety}
                                   : FrameEntry{};
    }
}
