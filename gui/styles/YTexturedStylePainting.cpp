// How the textured style paints: the state image for a control state, the drawing of one
// state, and every control type by its element.
#include "graphics/YBitmap.h"
#include "graphics/YDrawer.h"
#include "gui/core/control/YControl.h"
#include "gui/styles/YStyledControls.h"
#include "gui/styles/YTexturedStyle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// These values index both states and alphas of an ImageSet, so their order must match the order in
// which those arrays are filled. Disabled has no highlighted twin, because ChooseState and
// ChooseAlpha test the enabled bit before the other bits.
enum StateIndex : int32_t
{
    Normal,
    Focused,
    Highlighted,
    FocusedHighlighted,
    Clicked,
    ClickedHighlighted,
    Disabled,
};

// Compared with owner->controlType in PaintControl, AdjustContentRect, PaintScrollBar and
// DrawListItem, so the numbers must stay equal to the ones the controls carry.
constexpr int32_t kTypeEmpty = 0;
constexpr int32_t kTypeNoBackground = 1;
constexpr int32_t kTypeWindow = 2;
constexpr int32_t kTypePanel = 3;
constexpr int32_t kTypeControl = 4;
constexpr int32_t kTypeStatic = 5;
constexpr int32_t kTypeButton = 6;
constexpr int32_t kTypeCaptionButton = 7;
constexpr int32_t kTypeCheckBox = 8;
constexpr int32_t kTypeTracker = 9;
constexpr int32_t kTypeRotator = 10;
constexpr int32_t kTypeKnob = 11;
constexpr int32_t kTypeHScrollBar = 12;
constexpr int32_t kTypeVScrollBar = 13;
constexpr int32_t kTypeEdit = 14;
constexpr int32_t kTypeSwitcher = 15;
constexpr int32_t kTypeProgressBar = 16;
constexpr int32_t kTypeListBox = 17;
constexpr int32_t kTypeTreeControl = 18;
constexpr int32_t kTypeTabSet = 19;
constexpr int32_t kTypeMenu = 20;
constexpr int32_t kTypeMenuBar = 21;

bool Has(uint8_t state, uint8_t bit)
{
    return (state & bit) != 0;
}

// Right and bottom edges are inclusive: a rectangle with left equal to right is one pixel wide and
// not empty, while {0, 0, -1, -1} is empty.
bool IsEmpty(const YRectangle& r)
{
    return r.right < r.left || r.bottom < r.top;
}

// A * (a + 1) / 256 of the style's alpha arithmetic.
int32_t ScaleAlpha(int32_t alpha, int32_t by)
{
    // The + 1 makes 255 neutral: 200 scaled by 255 is 200 * 256 >> 8 = 200, and by 127 it is 100.
    // Scaling by 0 gives 0 for an alpha up to 255.
    return alpha * (by + 1) >> 8;
}

YColor WithAlpha(YColor colour, int32_t alpha)
{
    colour.alpha = static_cast<uint8_t>(alpha);
    return colour;
}

// factor x alpha kept to 0..255 and truncated; NaN ends at 0.
uint8_t ClampAlpha(double value)
{
    // Both comparisons are false for NaN, which therefore takes the last 0.0. The limits come
    // before the cast because converting an out-of-range double to uint8_t is undefined.
    return static_cast<uint8_t>(value >= 255.0 ? 255.0 : value > 0.0 ? value : 0.0);
}

YRectangle WholeControl(YControl* control)
{
    // The minus one turns a size into inclusive edges in the control's own coordinates: a 100 x 20
    // control gives {0, 0, 99, 19}.
    return YRectangle{0, 0, control->GetEffectiveWidth() - 1, control->GetEffectiveHeight() - 1};
}

uint8_t StateOf(YControl* control)
{
    uint8_t state = 0;
    control->GetState(state);
    return state;
}

// Limits the drawer's clip for a scope and puts the saved one back.
class ClipScope
{
public:
    // The clip is read once at construction, so the drawer must outlive the scope and the
    // destructor restores the clip however the scope is left.
    explicit ClipScope(YDrawer* drawer) : drawer_(drawer), saved_(drawer->GetClipRectangle()) {}
    ~ClipScope() { drawer_->SetClipRectangle(saved_); }
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

    // False, with the clip unchanged, when the limit leaves nothing.
    bool Limit(const YRectangle& rectangle)
    {
        // Intersects with the saved clip, not the current one, so successive calls replace each
        // other instead of narrowing further. SliderElement::Paint relies on this to move from one
        // part of the track to the next.
        const YRectangle clip = YIntersect(saved_, rectangle);
        if (IsEmpty(clip))
            return false;
        drawer_->SetClipRectangle(clip);
        return true;
    }

private:
    YDrawer* drawer_;
    YRectangle saved_;
};

YVector2DT<double> DialDirection(double baseAngle, double value)
{
    // baseAngle is half of the gap left open at the bottom of the dial. With y growing downwards
    // and baseAngle pi/4, value 0 points to the lower left (-0.71, 0.71), 0.5 straight up (0, -1)
    // and 1 to the lower right (0.71, 0.71), so the pointer turns clockwise.
    const double angle = baseAngle + (2.0 * std::numbers::pi - 2.0 * baseAngle) * value - std::numbers::pi / 2.0;
    return YVector2DT<double>{-std::cos(angle), -std::sin(angle)};
}

// The one value a dial shows; 0 without a value.
double DialValue(YControl* control)
{
    // A control that does not implement YStyledValue is shown like one without a value. When there
    // are two values, the second is dropped.
    const auto* value = dynamic_cast<const YStyledValue*>(control);
    double first = 0.0, second = 0.0;
    if (value == nullptr || value->GetNormalisedValues(first, second) < 1)
        return 0.0;
    return first;
}

} // namespace

YBaseStyle::YSize FitSizeKeepingAspect(YBaseStyle::YSize size, int32_t boxWidth, int32_t boxHeight)
{
    // Without a usable box or size there is no ratio to compute, and this return also keeps the
    // divisions below away from zero.
    if (boxWidth <= 0 || boxHeight <= 0 || size.width == 0 || size.height == 0)
        return size;
    // The tighter side decides the factor, and small images are enlarged too: in a 100 x 100 box,
    // 200 x 100 gets factor 0.5 and 50 x 25 gets factor 2, and both end as 100 x 50. The results
    // are truncated to whole pixels.
    const double factor =
        1.0 / std::max(static_cast<double>(size.height) / boxHeight, static_cast<double>(size.width) / boxWidth);
    return YBaseStyle::YSize{static_cast<int32_t>(size.width * factor), static_cast<int32_t>(size.height * factor)};
}

const YTexturedStyle::StateImage& YTexturedStyle::ImageSet::ChooseState(uint8_t state) const
{
    // Falls back from the most specific image to the plainest: disabled first, then clicked,
    // focused, highlighted and normal. A control that is clicked, focused and highlighted, in a
    // set with just Normal and Highlighted loaded, passes both inner blocks and gets Highlighted.
    // Normal is returned without a look at its loaded flag, as the last resort.
    const bool highlighted = Has(state, YControl::StateHighlighted);
    if (!Has(state, YControl::StateEnabled))
        return states[Disabled].loaded ? states[Disabled] : states[Normal];
    if (Has(state, YControl::StateClicked)) {
        if (highlighted && states[ClickedHighlighted].loaded)
            return states[ClickedHighlighted];
        if (states[Clicked].loaded)
            return states[Clicked];
    }
    if (Has(state, YControl::StateFocused)) {
        if (highlighted && states[FocusedHighlighted].loaded)
            return states[FocusedHighlighted];
        if (states[Focused].loaded)
            return states[Focused];
    }
    if (highlighted && states[Highlighted].loaded)
        return states[Highlighted];
    return states[Normal];
}

uint8_t YTexturedStyle::ImageSet::ChooseAlpha(uint8_t state) const
{
    // Follows the state bits alone and ignores which images are loaded. A disabled control without
    // a Disabled image is therefore drawn with the Normal image but with the Disabled alpha, so it
    // can still look different.
    const bool highlighted = Has(state, YControl::StateHighlighted);
    if (!Has(state, YControl::StateEnabled))
        return alphas[Disabled];
    if (Has(state, YControl::StateClicked))
        return alphas[highlighted ? ClickedHighlighted : Clicked];
    if (Has(state, YControl::StateFocused))
        return alphas[highlighted ? FocusedHighlighted : Focused];
    return alphas[highlighted ? Highlighted : Normal];
}

void YTexturedStyle::ImageSet::Draw(YDrawer* drawer, const YRectangle& rectangle, uint8_t state) const
{
    ChooseState(state).Draw(drawer, rectangle, ChooseAlpha(state));
}

void YTexturedStyle::ImageSet::DrawAligned(YDrawer* drawer, const YRectangle& rectangle, int32_t flags,
                                           uint8_t state) const
{
    ChooseState(state).DrawAligned(drawer, rectangle, flags, ChooseAlpha(state));
}

YColor YTexturedStyle::GetGradientColor(YColor colour, int32_t gradient)
{
    // Shifts the brightest channel towards the middle and scales the others by the same ratio,
    // which keeps the hue. Red 200, green 100, blue 50 with gradient 40 gives t = 160 and so 160,
    // 80, 40; a colour whose maximum is below 128 becomes lighter instead.
    const int32_t m = std::max({colour.red, colour.green, colour.blue});
    const uint8_t t = static_cast<uint8_t>(m >= 128 ? m - gradient : m + gradient);
    // Black has no channel ratio to keep and would divide by zero below, so it becomes a grey of
    // t.
    if (m == 0)
        return YColor(t, t, t, colour.alpha);
    const auto scale = [&](uint8_t channel) { return static_cast<uint8_t>(channel * t / m); };
    // The constructor takes blue first, then green, red and alpha.
    return YColor(scale(colour.blue), scale(colour.green), scale(colour.red), colour.alpha);
}

const YTexturedStyle::ImageLayer* YTexturedStyle::StateImage::FindLayer(const YRectangle& rectangle) const
{
    // Widened to 64 bits before the subtraction, so that extreme coordinates cannot overflow. The
    // + 1 accounts for inclusive edges.
    const int64_t width = int64_t{rectangle.right} - rectangle.left + 1;
    const int64_t height = int64_t{rectangle.bottom} - rectangle.top + 1;
    // The first layer whose minimum fits wins, so the order matters: a layer with small minimums
    // placed ahead of a larger one hides it. Null means that no layer fits and the caller draws
    // the shape alone.
    for (const ImageLayer* layer : layers) {
        if (layer->parameters.minw <= width && layer->parameters.minh <= height)
            return layer;
    }
    return nullptr;
}

void YTexturedStyle::StateImage::DrawShape(YDrawer* drawer, const YRectangle& r, int32_t alpha, bool gradient) const
{
    // The caller's alpha is multiplied into the fill and outline colours, while the tests below
    // look at the configured alpha, where 0 switches that part off. The fill comes before the
    // outline, which would otherwise be covered.
    const ImageParameters& p = parameters;
    const YColor fill = WithAlpha(p.color, ScaleAlpha(alpha, p.color.alpha));
    const YColor outline = WithAlpha(p.rectanglecolor, ScaleAlpha(alpha, p.rectanglecolor.alpha));
    // Rounded corners have no gradient variant here: with a corner size of 1 or more, p.Gradient
    // is ignored.
    if (p.cornersize >= 1) {
        if (p.color.alpha != 0)
            drawer->FillRoundRectangle(r, p.cornersize, fill, p.op);
        if (p.rectanglecolor.alpha != 0)
            drawer->RoundRectangle(r, p.cornersize, outline, p.op);
        return;
    }
    if (p.color.alpha != 0) {
        if (gradient && p.Gradient != 0)
            drawer->FillRectangleSplitGradient(r.left, r.top, r.right, r.bottom, fill,
                                               GetGradientColor(fill, p.Gradient), 2, p.op);
        else
            drawer->FillRectangle(r, fill, p.op);
    }
    if (p.rectanglecolor.alpha != 0)
        drawer->Rectangle(r, outline, p.op);
}

void YTexturedStyle::StateImage::Draw(YDrawer* drawer, const YRectangle& rectangle, int32_t alpha) const
{
    const ImageParameters& p = parameters;
    // The bitmap does not replace the shape. DrawShape runs afterwards in either case and lands on
    // top of the bitmap, so an image that should show by itself needs colours with alpha 0.
    if (const ImageLayer* layer = FindLayer(rectangle)) {
        YBitmap* bitmap = const_cast<YBitmap*>(&layer->bitmap);
        const YRectangle source{0, 0, bitmap->GetWidth() - 1, bitmap->GetHeight() - 1};
        drawer->DrawNinePart(rectangle, bitmap, source, layer->parameters.hcorner, layer->parameters.vcorner,
                             layer->parameters.fill, layer->parameters.hfill, layer->parameters.vfill,
                             ScaleAlpha(alpha, p.alpha), p.op);
    }
    // The borders are taken off on both sides: {0, 0, 99, 19} with borders 2 and 3 becomes {2, 3,
    // 97, 16}. The bitmap above still uses the full rectangle.
    const YRectangle inset{rectangle.left + p.rectangleborderx, rectangle.top + p.rectanglebordery,
                           rectangle.right - p.rectangleborderx, rectangle.bottom - p.rectanglebordery};
    DrawShape(drawer, inset, alpha, true);
}

void YTexturedStyle::StateImage::DrawStrip(YDrawer* drawer, const YRectangle& rectangle, int32_t alpha) const
{
    // Draws the image at its own height from the top and lets the clip cut it, so a low strip
    // shows the upper part instead of a squashed image. With height 30 and a strip of 20 rows,
    // rows 0 to 29 are drawn and 0 to 19 appear. A strip of no height draws nothing.
    ClipScope clip(drawer);
    if (!clip.Limit(rectangle))
        return;
    Draw(drawer, YRectangle{rectangle.left, rectangle.top, rectangle.right, rectangle.top + parameters.height - 1},
         alpha);
}

void YTexturedStyle::StateImage::DrawAligned(YDrawer* drawer, const YRectangle& rectangle, int32_t flags,
                                             int32_t alpha) const
{
    if (const ImageLayer* layer = FindLayer(rectangle)) {
        YBitmap* bitmap = const_cast<YBitmap*>(&layer->bitmap);
        const YRectangle source{0, 0, bitmap->GetWidth() - 1, bitmap->GetHeight() - 1};
        drawer->DrawBitmapAligned(rectangle, bitmap, source, flags, ScaleAlpha(alpha, parameters.alpha), parameters.op);
    }
    // Unlike Draw, this uses the rectangle without the inset and passes false for the gradient, so
    // the fill is plain.
    DrawShape(drawer, rectangle, alpha, false);
}

void YTexturedStyle::FramedElement::Paint(YTexturedStyle& style, YControl* owner, YDrawer* drawer, const YRectangle& r,
                                          uint8_t state) const
{
    // Caption types 1 to 3 select captions[0] to captions[2]. Any other value means no caption:
    // the body image fills r and no caption text is painted.
    const int32_t captionType = owner->captionType;
    if (captionType < 1 || captionType > 3) {
        image.Draw(drawer, r, state);
        return;
    }
    const CaptionImage& caption = captions[captionType - 1];
    // The lower edge is counted from 0, not from r.top, so this expects a rectangle that starts at
    // the control's top, as the one from PaintControl does.
    const YRectangle strip{r.left, r.top, r.right, caption.captionimageheight - 1};
    // When nonzero, the body starts right below the strip and the two do not overlap. When zero,
    // the body covers the whole of r and must be drawn first, because the strip goes over it.
    if (caption.backgroundundercaption != 0) {
        caption.image.ChooseState(state).DrawStrip(drawer, strip, caption.image.ChooseAlpha(state));
        image.Draw(drawer, YRectangle{r.left, caption.captionimageheight, r.right, r.bottom}, state);
    } else {
        image.Draw(drawer, r, state);
        caption.image.ChooseState(state).DrawStrip(drawer, strip, caption.image.ChooseAlpha(state));
    }
    // Comes last, so that neither the body nor the strip covers the text.
    style.PaintCaptionText(owner, drawer);
}

bool YTexturedStyle::SliderElement::HasValueBox(YControl* owner, int32_t width) const
{
    if (enablevaluebutton == 0)
        return false;
    const auto* value = dynamic_cast<const YStyledValue*>(owner);
    if (value == nullptr || !value->ShowsValueBox())
        return false;
    // A narrow control gives up the box to keep some track: with a minimal box width of 40 the
    // control must be at least 52 wide.
    return width >= 1.3 * valuebutton.states[Normal].GetMinimalSize().width;
}

void YTexturedStyle::SliderElement::Paint(YDrawer* drawer, YControl* owner, double from, double to,
                                          const YRectangle& rectangle, uint8_t state) const
{
    ClipScope clip(drawer);
    YRectangle r = rectangle;
    if (HasValueBox(owner, r.right - r.left + 1)) {
        // The box is cut off the right end and the track keeps the rest. With r from 0 to 199 and
        // vw = 40 the track ends at 158, which matches the width of 159 that GetTrackerPosition
        // computes.
        const int32_t vw = valuebutton.states[Normal].GetMinimalSize().width;
        valuebutton.Draw(drawer, YRectangle{r.right - vw, r.top, r.right, r.bottom}, state);
        r.right = r.right - vw - 1;
    }
    // Turns the two fractions into columns inside the borders. For a track from 0 to 158 with
    // border 4, length is 150, and 0.0 to 0.5 gives a = 4 and b = 79. r.left is not added to a and
    // b, so the track has to start at 0.
    const int32_t length = r.right - 2 * bordersize - r.left;
    const int32_t a = static_cast<int32_t>(length * from) + bordersize;
    const int32_t b = static_cast<int32_t>(length * to) + bordersize;
    // With an overlay the track image also lies beneath the selector. Without it the image is
    // drawn just left and right of a..b, so a translucent selector does not mix with it.
    if (selectoroverlay != 0) {
        image.Draw(drawer, r, state);
    } else {
        if (clip.Limit(YRectangle{r.left, r.top, a - 1, r.bottom}))
            image.Draw(drawer, r, state);
        if (clip.Limit(YRectangle{b + 1, r.top, r.right, r.bottom}))
            image.Draw(drawer, r, state);
    }
    // The selector is drawn at the size of the full track and cut to a..b, so its picture does not
    // stretch as the value changes. When from equals to, one column still shows.
    if (clip.Limit(YRectangle{a, r.top, b, r.bottom}))
        selector.Draw(drawer, r, state);
}

double YTexturedStyle::GetStateAlphaFactor(uint8_t state) const
{
    // The factors multiply: with focusedAlpha 0.5 and highlightedAlpha 0.8, an enabled control
    // with both bits gets 0.4. The check mark and the tree drawing use this, while an ImageSet
    // takes its alpha from its own table.
    double factor = 1.0;
    if (!Has(state, YControl::StateEnabled))
        factor = disabledAlpha;
    if (Has(state, YControl::StateFocused))
        factor *= focusedAlpha;
    if (Has(state, YControl::StateHighlighted))
        factor *= highlightedAlpha;
    if (Has(state, YControl::StateClicked))
        factor *= clickedAlpha;
    return factor;
}

YVector2DT<double> YTexturedStyle::GetRotatorDirection(YControl*, double value) const
{
    return DialDirection(rotator.baseangle, value);
}

YVector2DT<double> YTexturedStyle::GetKnobDirection(YControl*, double value) const
{
    return DialDirection(knob.baseangle, value);
}

YVector2DT<int32_t> YTexturedStyle::GetRotatorCentre(YControl* owner) const
{
    // The value button's height is kept free at the bottom, so the centre moves up by half of it:
    // height 100 with vh = 20 gives y = 40.
    const int32_t vh = rotator.valuebutton.states[Normal].GetMinimalSize().height;
    return YVector2DT<int32_t>{owner->GetEffectiveWidth() / 2, (owner->GetEffectiveHeight() - vh) / 2};
}

YVector2DT<int32_t> YTexturedStyle::GetKnobCentre(YControl* owner) const
{
    // The knob's face sits at the left edge, kw wide, so the centre depends on the image and not
    // on the control's width. PaintDial draws the face at the same place.
    const int32_t kw = knob.image.states[Normal].GetImageSize().width;
    return YVector2DT<int32_t>{kw / 2, owner->GetEffectiveHeight() / 2};
}

void YTexturedStyle::PaintControl(YControl* owner, YDrawer* drawer)
{
    const uint8_t state = StateOf(owner);
    drawer->SetClipRectangle(drawer->GetClipRectangle());
    const YRectangle whole = WholeControl(owner);
    switch (owner->controlType) {
    case kTypeEmpty:
    case kTypeNoBackground:
    case kTypeStatic:
        break;
    case kTypeWindow: {
        window.Paint(*this, owner, drawer, whole, state);
        if (owner->resizableX || owner->resizableY) {
            // A small right triangle in the lower right corner, drawn over the window image. For
            // 200 x 100 the points are (193, 97), (197, 97) and (197, 93).
            const int32_t w = whole.right + 1, h = whole.bottom + 1;
            YArray<YVector2DT<int32_t>> grip;
            grip.Add(YVector2DT<int32_t>{w - 7, h - 3});
            grip.Add(YVector2DT<int32_t>{w - 3, h - 3});
            grip.Add(YVector2DT<int32_t>{w - 3, h - 7});
            YColor shape = drawer->GetStateColor(1);
            // Reduces the colour to about 70 percent of its opacity: 255 becomes 256 * 180 / 256 =
            // 180.
            shape.alpha = static_cast<uint8_t>((shape.alpha + 1) * 180 / 256);
            drawer->FillPolygon(grip, shape, YColorOp::Alphablend);
        }
        break;
    }
    case kTypePanel:
        panel.Paint(*this, owner, drawer, whole, state);
        break;
    // Just the frame and background are painted here. List items, tree expanders and tree lines
    // have drawing methods of their own below.
    case kTypeControl:
    case kTypeListBox:
    case kTypeTreeControl:
        control.Paint(*this, owner, drawer, whole, state);
        break;
    case kTypeEdit:
    case kTypeSwitcher:
        edit.Paint(*this, owner, drawer, whole, state);
        break;
    case kTypeMenu:
        menu.Paint(*this, owner, drawer, whole, state);
        break;
    case kTypeButton:
        button.image.Draw(drawer, whole, state);
        break;
    case kTypeCaptionButton:
        captionbutton.image.Draw(drawer, whole, state);
        break;
    case kTypeCheckBox:
        PaintCheckBox(owner, drawer, whole, state);
        break;
    case kTypeTracker: {
        const auto* value = dynamic_cast<const YStyledValue*>(owner);
        double first = 0.0, second = 0.0;
        const int32_t count = value != nullptr ? value->GetNormalisedValues(first, second) : 0;
        // Two values mark a range from the first to the second, a single one fills from 0, and
        // none leaves both ends at 0.
        const double from = count >= 2 ? first : 0.0;
        const double to = count >= 2 ? second : count == 1 ? first : 0.0;
        tracker.Paint(drawer, owner, from, to, whole, state);
        break;
    }
    case kTypeRotator:
        PaintDial(rotator, owner, drawer, whole, state, false);
        break;
    case kTypeKnob:
        PaintDial(knob, owner, drawer, whole, state, true);
        break;
    case kTypeHScrollBar:
    case kTypeVScrollBar:
        PaintScrollBar(owner, drawer, whole, state);
        break;
    case kTypeProgressBar: {
        const auto* bar = dynamic_cast<const YStyledProgressBar*>(owner);
        progressbar.Paint(drawer, owner, 0.0, bar != nullptr ? bar->GetFraction() : 0.0, whole, state);
        break;
    }
    case kTypeTabSet:
        tabset.image.Draw(drawer, whole, state);
        break;
    case kTypeMenuBar:
        menubar.image.Draw(drawer, whole, state);
        break;
    default:
        break;
    }
}

void YTexturedStyle::PaintCheckBox(YControl* owner, YDrawer* drawer, const YRectangle& whole, uint8_t state)
{
    auto* box = dynamic_cast<YStyledCheckBox*>(owner);
    // Both arrays have the same layout, so the rest works for either. The background is drawn even
    // for a control that is no YStyledCheckBox; the mark needs the interface.
    const ImageSet* sets = box != nullptr && box->IsRadioButton() ? radiobutton : checkbox;
    sets[0].Draw(drawer, whole, state);
    if (box == nullptr)
        return;
    const int32_t s = box->GetCheckState();
    // The mark's area starts at the left edge and spans the full height, which leaves the
    // remaining width free.
    const YRectangle mark{0, 0, GetMetric(MetricCheckBoxIconSize), whole.bottom};
    int32_t alpha = 255;
    // A bitmap supplied by the control takes precedence over the style's mark, and the early
    // return keeps the two from being drawn over each other.
    if (YBitmap* own = box->GetStateImage(s, alpha)) {
        drawer->DrawBitmapAligned(mark, own, YRectangle{0, 0, own->GetWidth() - 1, own->GetHeight() - 1}, 0, alpha,
                                  YColorOp::Alphablend);
        return;
    }
    // Sets in definition order: image, on, off, grayed.
    const ImageSet& set = s == 0 ? sets[2] : s == 2 ? sets[3] : sets[1];
    // State 0 uses the off set and 2 the grayed one; any other value counts as on.
    set.DrawAligned(drawer, mark, 0, state);
}

void YTexturedStyle::PaintDial(const DialElement& dial, YControl* owner, YDrawer* drawer, const YRectangle& whole,
                               uint8_t state, bool isKnob)
{
    const int32_t w = whole.right + 1, h = whole.bottom + 1;
    const double value = DialValue(owner);
    YVector2DT<int32_t> centre;
    YVector2DT<double> direction;
    int32_t rx, ry;
    // Both branches set the centre, the direction and the radii rx and ry that place the pointer
    // below. The knob takes its radii from the image width and the control height, the rotator
    // from the face fitted into the control.
    if (isKnob) {
        const int32_t kw = dial.image.states[Normal].GetImageSize().width;
        dial.image.Draw(drawer, YRectangle{0, 0, kw - 1, h - 1}, state);
        dial.valuebutton.Draw(drawer, whole, state);
        centre = GetKnobCentre(owner);
        direction = GetKnobDirection(owner, value);
        rx = kw / 2;
        ry = h / 2;
    } else {
        centre = GetRotatorCentre(owner);
        direction = GetRotatorDirection(owner, value);
        const YSize fitted = FitSizeKeepingAspect(dial.image.states[Normal].GetImageSize(), w, h);
        const YRectangle face{centre.x - fitted.width / 2, centre.y - fitted.height / 2, centre.x + fitted.width / 2,
                              centre.y + fitted.height / 2};
        dial.image.Draw(drawer, face, state);
        rx = (face.right - face.left + 1) / 2;
        ry = (face.bottom - face.top + 1) / 2;
    }
    // The radii are separate, so a face that is not square moves the pointer along an ellipse.
    // With both radii 32, value 0.5 and selectorratio 0.5, py is -32 and oy is -16; a pointer 8
    // high on centre y = 32 then starts at row 12.
    const int32_t px = static_cast<int32_t>(rx * direction.x);
    const int32_t py = static_cast<int32_t>(ry * direction.y);
    const int32_t ox = static_cast<int32_t>(px * dial.selectorratio);
    const int32_t oy = static_cast<int32_t>(py * dial.selectorratio);
    // The size comes from the Normal image whatever the state, so the pointer neither jumps nor
    // resizes when the state changes.
    const YSize pointer = dial.selector.states[Normal].GetImageSize();
    const int32_t left = centre.x + ox - pointer.width / 2;
    const int32_t top = centre.y + oy - pointer.height / 2;
    dial.selector.Draw(drawer, YRectangle{left, top, left + pointer.width - 1, top + pointer.height - 1}, state);
}

void YTexturedStyle::PaintScrollBar(YControl* owner, YDrawer* drawer, const YRectangle& whole, uint8_t state)
{
    const bool horizontal = owner->controlType == kTypeHScrollBar;
    const ScrollBarElement& element = horizontal ? hscrollbar : vscrollbar;
    element.image.Draw(drawer, whole, state);
    auto* bar = dynamic_cast<YStyledScrollBar*>(owner);
    if (bar == nullptr)
        return;
    // Starts as an empty span. The arrow size handed to ComputeThumb also goes to HandleMouse and
    // GetCursorAt, which keeps painting and mouse handling on the same geometry.
    int32_t first = 0, last = -1;
    bar->ComputeThumb(element.arrowsize, element.locatorMinimumLength, first, last);
    const YRectangle locator =
        horizontal ? YRectangle{first, 0, last, whole.bottom} : YRectangle{0, first, whole.right, last};
    element.locator.Draw(drawer, locator, state);
}

void YTexturedStyle::AdjustContentRect(YControl* owner, YRectangle& rectangle)
{
    const int32_t type = owner->controlType;
    if (type != kTypeButton && type != kTypeCaptionButton)
        return;
    // The content shifts just while the button is clicked. Opposite edges move by the same amount,
    // so the rectangle keeps its size.
    if (!Has(StateOf(owner), YControl::StateClicked))
        return;
    const ButtonElement& element = type == kTypeButton ? button : captionbutton;
    rectangle.left += element.contentmovex;
    rectangle.right += element.contentmovex;
    rectangle.top += element.contentmovey;
    rectangle.bottom += element.contentmovey;
}

double YTexturedStyle::GetTrackerPosition(YControl* owner, int32_t coordinate)
{
    int32_t wt = owner->GetEffectiveWidth();
    // The same condition as SliderElement::HasValueBox, and the same shortening as in its Paint. A
    // change to one has to be made in the other, or the mouse position drifts away from the
    // painted track.
    if (tracker.enablevaluebutton != 0) {
        const auto* value = dynamic_cast<const YStyledValue*>(owner);
        const int32_t vw = tracker.valuebutton.states[Normal].GetMinimalSize().width;
        if (value != nullptr && value->ShowsValueBox() && wt >= 1.3 * vw)
            wt = wt - vw - 1;
    }
    // A track without length has no position on it.
    const int32_t length = wt - 2 * tracker.bordersize;
    if (length <= 0)
        return 0.0;
    // Not limited to 0..1: a coordinate inside the left border gives a negative result. With width
    // 200, vw = 40 and border 4, length is 151, so coordinate 4 gives 0 and 155 gives 1.
    return static_cast<double>(coordinate - tracker.bordersize) / length;
}

void YTexturedStyle::GetTrackerButtonRect(YRectangle& rectangle, YControl* owner)
{
    const int32_t w = owner->GetEffectiveWidth();
    if (!tracker.HasValueBox(owner, w)) {
        // An empty rectangle tells the caller that there is no value box.
        rectangle = YRectangle{0, 0, -1, -1};
        return;
    }
    const int32_t vw = tracker.valuebutton.states[Normal].GetMinimalSize().width;
    rectangle = YRectangle{std::max(0, w - vw), 0, w - 1, owner->GetEffectiveHeight() - 1};
}

void YTexturedStyle::OnScrollBarMouse(YControl* owner, YSystemEvent* event)
{
    if (auto* bar = dynamic_cast<YStyledScrollBar*>(owner))
        bar->HandleMouse(event, (owner->controlType == kTypeHScrollBar ? hscrollbar : vscrollbar).arrowsize);
}

int32_t YTexturedStyle::GetScrollBarCursor(YControl* owner, int32_t x, int32_t y, int32_t extra)
{
    auto* bar = dynamic_cast<YStyledScrollBar*>(owner);
    if (bar == nullptr)
        return 0;
    return bar->GetCursorAt(x, y, extra, (owner->controlType == kTypeHScrollBar ? hscrollbar : vscrollbar).arrowsize);
}

void YTexturedStyle::DrawCheckMark(YControl*, YDrawer* drawer, int32_t checkState, const YRectangle& rectangle)
{
    // Keeps the two low bits, so 1 and 3 both show the on icon, as in PaintCheckBox, and 4 counts
    // as off.
    const int32_t s = checkState & 3;
    YBitmap& icon = s == 0 ? checkIconOff : s == 2 ? checkIconGrayed : checkIconOn;
    // checkIconAlpha is on the 0..255 scale: 255 with a factor of 0.5 is drawn with 127.
    const double alpha = GetStateAlphaFactor(drawer->GetState()) * checkIconAlpha;
    drawer->StretchBlt(rectangle, &icon, YRectangle{0, 0, icon.GetWidth() - 1, icon.GetHeight() - 1},
                       alpha >= 255.0 ? 255 : static_cast<int32_t>(std::max(alpha, 0.0)), YColorOp::Alphablend);
}

void YTexturedStyle::DrawListItem(YControl* owner, YDrawer* drawer, const YRectangle& rectangle, int32_t itemFlags,
                                  bool current)
{
    // Works on a copy, so the drawer's state stays as it is for the next item. Bit 4 of the flags
    // marks an enabled item and bit 8 a selected one.
    uint8_t state = drawer->GetState();
    if ((itemFlags & 4) == 0)
        state &= static_cast<uint8_t>(~YControl::StateEnabled);
    const bool isMenu = owner->controlType == kTypeMenu;
    if ((itemFlags & 8) != 0)
        (isMenu ? menuSelectedItem : listSelectedItem).Draw(drawer, rectangle, state);
    // Drawn after the selection, so an item that is both selected and current shows the selector
    // on top.
    if (current)
        (isMenu ? menuSelector : listSelector).Draw(drawer, rectangle, state);
}

void YTexturedStyle::DrawTreeExpander(YControl* owner, YDrawer* drawer, const YRectangle& r, int32_t lineX,
                                      int32_t lineY, bool expanded)
{
    // Paints into the bitmap cached on the control, not through the drawer, which supplies just
    // the state. Without such a bitmap nothing is drawn.
    YTaggedSlot* slot = owner->FindTag(YControl::CachedBitmapTag);
    if (slot == nullptr || slot->pointer == nullptr)
        return;
    // The cast is not checked, so whatever is stored under CachedBitmapTag must be a YBitmap.
    auto* bitmap = static_cast<YBitmap*>(static_cast<YObject*>(slot->pointer));
    const double factor = GetStateAlphaFactor(drawer->GetState());
    const YColor line = WithAlpha(treeLineColor, ClampAlpha(factor * treeLineColor.alpha));
    const YColor fill = WithAlpha(treeFillColor, ClampAlpha(factor * treeFillColor.alpha));
    const YVector2DT<int32_t> centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    // Taken from the width alone, with two pixels of margin: r from 0 to 16 gives 17 / 2 - 2 = 6
    // around column 8.
    const int32_t radius = (r.right - r.left + 1) / 2 - 2;
    bitmap->FillCircle<YColorOp::Alphablend>(centre, radius, fill);
    bitmap->DrawCircle<YColorOp::Alphablend>(centre, radius, line);
    const int32_t cross = treeParentCrossOffset;
    bitmap->DrawLine<YColorOp::Alphablend>(r.left + cross, lineY, r.right - cross - 1, lineY, line);
    // The horizontal bar is always there; the vertical one turns the minus of an expanded node
    // into the plus of a collapsed one.
    if (!expanded)
        bitmap->DrawLine<YColorOp::Alphablend>(lineX, r.top + cross, lineX, r.bottom - cross - 1, line);
}

void YTexturedStyle::DrawTreeLine(YControl* owner, YDrawer* drawer, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    YTaggedSlot* slot = owner->FindTag(YControl::CachedBitmapTag);
    if (slot == nullptr || slot->pointer == nullptr)
        return;
    auto* bitmap = static_cast<YBitmap*>(static_cast<YObject*>(slot->pointer));
    // Computed once because the call below also needs half of it, rounded up: 255 goes with 128.
    const uint8_t a = ClampAlpha(GetStateAlphaFactor(drawer->GetState()) * treeLineColor.alpha);
    bitmap->DrawLineAntialiased(x1, y1, x2, y2, WithAlpha(treeLineColor, a), static_cast<uint8_t>((a + 1) / 2));
}

// The state is the drawer's and not the tab's own, so tabs differ by the choice between
// selecteditem and item.
void YTexturedStyle::DrawTab(YControl*, YDrawer* drawer, int32_t left, int32_t top, int32_t right, int32_t bottom,
                             bool selected)
{
    (selected ? tabset.selecteditem : tabset.item)
        .Draw(drawer, YRectangle{left, top, right, bottom}, drawer->GetState());
}

void YTexturedStyle::DrawMenuBarItem(YControl*, YDrawer* drawer, int32_t left, int32_t top, int32_t right,
                                     int32_t bottom, bool selected, bool enabled)
{
    uint8_t state = drawer->GetState();
    // Clearing the bit in the copy greys out this item while the rest of the bar keeps the
    // drawer's state.
    if (!enabled)
        state &= static_cast<uint8_t>(~YControl::StateEnabled);
    (selected ? menubar.selecteditem : menubar.item).Draw(drawer, YRectangle{left, top, right, bottom}, state);
}

void YTexturedStyle::DrawSplitter(YControl*, YDrawer* drawer, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                  int32_t orientation, bool pressed)
{
    // pressed alone decides the clicked bit: it is set or cleared whatever the drawer's state
    // says. Orientation 2 takes the vertical image, any other value the horizontal one.
    uint8_t state = drawer->GetState();
    state = pressed ? static_cast<uint8_t>(state | YControl::StateClicked)
                    : static_cast<uint8_t>(state & ~YControl::StateClicked);
    (orientation == 2 ? splitterVertical : splitterHorizontal)
        .Draw(drawer, YRectangle{left, top, right, bottom}, state);
}
