/*
 * Answers what controls ask about sizes, borders, captions, colours and standard resources, from
 * tables held in the style object. Data arrives in two steps: LoadResources swaps in a definition
 * archive, and Load turns that archive into the tables the getters read. ReadConfiguration changes
 * the archive's root only, so the tables follow at the next Load. Measuring combines the tables
 * with GetBorderSize and GetCaptionHeight of the concrete style, mostly through GetControlBorders.
 * PrepareControl sets a control's inverted bit, which GetColor reads.
 */
#include "gui/styles/YBaseStyle.h"

#include "core/YAssert.h"
#include "core/YResourceArchive.h"
#include "core/YTranslate.h"
#include "core/YXmlItem.h"
#include "gui/core/control/YControl.h"
#include "gui/styles/YTexturedStyle.h"

#include <algorithm>
#include <cmath>
#include <memory>

YBaseStyle::~YBaseStyle()
{
    delete archive;
    archive = nullptr;
}

void YBaseStyle::LoadResources(YStream& stream)
{
    // Reading into a separate archive first means an exception from LoadFromStream leaves the
    // current one in place, and the unique_ptr frees the half-read one.
    auto loaded = std::make_unique<YResourceArchive>();
    loaded->LoadFromStream(stream);
    delete archive;
    archive = loaded.release();
}

void YBaseStyle::SaveResources(YStream& stream)
{
    GetResources().Save(stream);
}

YResourceArchive& YBaseStyle::GetResources()
{
    if (archive == nullptr)
        throw YException(YString(), YTranslate("Style resources have not been loaded."), 0);
    return *archive;
}

namespace {

const YString kResizeX("ResizeX");
const YString kResizeY("ResizeY");

// Load builds the same names, maincolor0 to maincolor3, so both places must change together.
YString MainColorName(int32_t i)
{
    return YString("maincolor") + YString::FromInt(i);
}

} // namespace

void YBaseStyle::ReadConfiguration(YXmlItem* item)
{
    YXmlItem& root = GetResources().GetIndex();
    for (int32_t i = 0; i < 4; ++i) {
        const YString name = MainColorName(i);
        // A colour absent from the item leaves the definition's own value, whereas an absent
        // resize factor below overwrites it with 1.0.
        if (item->HasAttribute(name))
            root.SetAttribute(name, item->GetAttribute(name));
    }
    for (const YString& name : {kResizeX, kResizeY})
        root.SetAttribute(name, item->GetAttribute(name, YString("1.0")).ToDouble());
}

void YBaseStyle::WriteConfiguration(YXmlItem* item)
{
    YXmlItem& root = GetResources().GetIndex();
    for (int32_t i = 0; i < 4; ++i) {
        const YString name = MainColorName(i);
        item->SetAttribute(name, root.GetRequiredAttribute(name));
    }
    // The factors come from the fields, not the root: the fields are the values in use, already
    // limited by ReadResizeFactor, while the root may hold a raw 5.0.
    item->SetAttribute(kResizeX, resizeX);
    item->SetAttribute(kResizeY, resizeY);
}

bool YBaseStyle::Configure(YControl* owner)
{
    YStyleServices* services = YStyleServices::Get();
    return services != nullptr && services->ConfigureStyle(owner, *this, false);
}

double YBaseStyle::ReadResizeFactor(const YXmlItem& root, const YString& name)
{
    const double factor = root.GetAttribute(name, YString("1.0")).ToDouble();
    // std::clamp would hand NaN straight back, since its comparisons are false, so NaN is caught
    // first. A 5.0 then becomes 2.0 and a 0.1 becomes 0.8.
    if (std::isnan(factor))
        return 1.0;
    return std::clamp(factor, MinimalResize, MaximalResize);
}

// The pointer refers to the style's own array: the style keeps ownership, and a later Load refills
// the same object. The other GetStd methods work alike.
YBitmap* YBaseStyle::GetStdIcon(int32_t index, YControl*, uint8_t)
{
    YASSERT(index >= 0 && index < IconCount);
    return &icons[index];
}

YBitmap* YBaseStyle::GetStdBitmap(int32_t index, YControl*, uint8_t)
{
    YASSERT(index >= 0 && index < BitmapCount);
    return &bitmaps[index];
}

YFont* YBaseStyle::GetStdFont(int32_t index, YControl*, uint8_t)
{
    YASSERT(index >= 0 && index < FontCount);
    return &fonts[index];
}

YCursor* YBaseStyle::GetStdCursor(int32_t index, YControl*, uint8_t)
{
    YASSERT(index >= 0 && index < CursorCount);
    return &cursors[index];
}

void YBaseStyle::GetColor(YColor& colour, int32_t index, YControl* control, uint8_t state)
{
    YASSERT(index >= 0 && index < ColorCount);
    colour = colors[index];
    if (control == nullptr)
        return;

    // State factors multiply, and the scaled alpha is truncated: 255 with disabled and focused
    // factors of 0.5 each gives 63.75, stored as 63.
    float factor = 1.0f;
    if ((state & YControl::StateEnabled) == 0)
        factor = disabledAlpha;
    if ((state & YControl::StateFocused) != 0)
        factor *= focusedAlpha;
    if ((state & YControl::StateHighlighted) != 0)
        factor *= highlightedAlpha;
    if ((state & YControl::StateClicked) != 0)
        factor *= clickedAlpha;
    // NaN compares false and so ends at 0.
    const double alpha = static_cast<double>(colour.alpha) * static_cast<double>(factor);
    colour.alpha = static_cast<uint8_t>(alpha >= 255.0 ? 255.0 : alpha > 0.0 ? alpha : 0.0);

    // Two equal flags cancel out, so a paint-time inversion undoes the control's own.
    const bool inverted = control->inverted != control->paintTimeInversion;
    uint8_t hue, saturation, value;
    // Indexes 0 to 4 keep their colour unless inverted, when the brightness is mirrored: a value
    // of 40 becomes 215. Later indexes go on to the blend.
    if (index <= 4) {
        if (!inverted)
            return;
        colour.GetHSV(hue, saturation, value);
        colour.SetHSV(hue, saturation, static_cast<uint8_t>(255 - value));
        return;
    }
    const YColor& text = colors[0];
    int32_t m = std::max({text.red, text.green, text.blue});
    if (inverted)
        m = 255 - m;
    colour.GetHSV(hue, saturation, value);
    // Two thirds of the own brightness plus one third of the text's strongest channel: 240 with
    // text 30 gives 160 + 10 = 170, or 160 + 75 = 235 when inverted. The largest sum, 170 + 85,
    // still fits a byte.
    colour.SetHSV(hue, saturation, static_cast<uint8_t>((2 * value) / 3 + m / 3));
}

int32_t YBaseStyle::GetMetric(int32_t metric)
{
    YASSERT(metric >= 0 && metric < MetricCount);
    return metrics[metric];
}

uint8_t YBaseStyle::GetTextShadowAlpha(YControl* control)
{
    const int32_t type = control->controlType;
    return type >= 0 && type < ControlTypeCount ? contentRendering[type].textShadowAlpha : 100;
}

void YBaseStyle::GetControlBorders(YControl* control, int32_t borderMode, int32_t& horizontal, int32_t& vertical)
{
    // A window frame has the same border for both modes; borderMode matters only to GetBorderSize.
    if (control->windowFrame) {
        horizontal = metrics[MetricWindowBorderSizeX];
        vertical = metrics[MetricWindowBorderSizeY];
        return;
    }
    GetBorderSize(control->controlType, borderMode, horizontal, vertical);
}

void YBaseStyle::ApplyCaptionToRect(YControl* control, YRectangle& rectangle)
{
    // The caption height replaces the top edge instead of adding to it, so the border stored there
    // is dropped.
    if (control->captionType != 0)
        rectangle.top = GetCaptionHeight(control->controlType, control->captionType, control->windowFrame);
}

// Counts the outer border on both sides: 100 with a border of 2 gives 104, and RemoveBorders
// undoes it. Caption height is not included; GetOuterSize handles that.
int32_t YBaseStyle::AddBorders(YControl* control, bool vertical, int32_t size)
{
    int32_t bx, by;
    GetControlBorders(control, 0, bx, by);
    return size + 2 * (vertical ? by : bx);
}

int32_t YBaseStyle::RemoveBorders(YControl* control, bool vertical, int32_t size)
{
    int32_t bx, by;
    GetControlBorders(control, 0, bx, by);
    return size - 2 * (vertical ? by : bx);
}

void YBaseStyle::ComputeRects(YControl* control, YRectangle& outer, YRectangle& client)
{
    const int32_t w = control->GetEffectiveWidth();
    const int32_t h = control->GetEffectiveHeight();
    int32_t bx, by;
    GetControlBorders(control, 0, bx, by);
    // Right and bottom are the last pixels inside, hence the - 1: a 100 x 50 control with borders
    // of 2 gives 2, 2, 97, 47.
    outer = YRectangle{bx, by, w - 1 - bx, h - 1 - by};
    ApplyCaptionToRect(control, outer);
    // A window frame keeps the borders from above, so its client rectangle equals the outer one.
    if (!control->windowFrame)
        GetBorderSize(control->controlType, 1, bx, by);
    client = YRectangle{bx, by, w - 1 - bx, h - 1 - by};
    ApplyCaptionToRect(control, client);
}

uint8_t YBaseStyle::HitTest(YControl* control, int32_t x, int32_t y)
{
    const YRectangle& r = control->visibleRect;
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom ? 1 : 0;
}

bool YBaseStyle::IsInCaptionArea(YControl* control, int32_t, int32_t y)
{
    if (control->captionType != 0)
        return y < GetCaptionHeight(control->controlType, control->captionType, false);
    // Without a caption the top client border serves as the caption area.
    int32_t bx, by;
    GetBorderSize(control->controlType, 1, bx, by);
    return y < by;
}

void YBaseStyle::GetMinimalClientSize(YControl* control, int32_t& width, int32_t& height)
{
    const int32_t type = control->controlType;
    if (type < 0 || type >= ControlTypeCount) {
        width = height = 0;
        return;
    }
    int32_t bx, by;
    GetControlBorders(control, 0, bx, by);
    // The table holds minimal sizes with borders, so both sides are taken off to get the client
    // part.
    width = minimalSizes[type].width - 2 * bx;
    height = minimalSizes[type].height - 2 * by;
}

void YBaseStyle::GetDefaultSize(YControl* control, int32_t& width, int32_t& height)
{
    const int32_t type = control->controlType;
    if (type < 0 || type >= ControlTypeCount) {
        width = height = 0;
        return;
    }
    // Load scales the defaults but not the minimums, so a factor of 0.8 can push a default under
    // its minimum; the larger wins.
    width = std::max(defaultSizes[type].width, minimalSizes[type].width);
    height = std::max(defaultSizes[type].height, minimalSizes[type].height);
}

void YBaseStyle::GetCollapsedSize(YControl* control, int32_t& width, int32_t& height)
{
    width = 0;
    if (control->captionType != 0) {
        height = GetCaptionHeight(control->controlType, control->captionType, control->windowFrame);
        return;
    }
    int32_t bx, by;
    GetBorderSize(control->controlType, 1, bx, by);
    // Without a caption just the top and bottom client borders remain.
    height = 2 * by;
}

YControl* YBaseStyle::GetCaptionInstance(YControl*, YCaptionButton*)
{
    return nullptr;
}

int32_t YBaseStyle::ScaleX(int32_t value)
{
    // The cast drops the fraction: 7 at 1.5 gives 10.
    return static_cast<int32_t>(value * resizeX);
}

int32_t YBaseStyle::ScaleY(int32_t value)
{
    return static_cast<int32_t>(value * resizeY);
}

void YBaseStyle::GetOuterSize(YControl* control, int32_t clientWidth, int32_t clientHeight, int32_t& outerWidth,
                              int32_t& outerHeight, int32_t borderMode)
{
    int32_t bx, by;
    GetControlBorders(control, borderMode, bx, by);
    outerWidth = clientWidth + 2 * bx;
    // A caption takes the place of the top border.
    if (control->captionType != 0)
        outerHeight =
            clientHeight + by + GetCaptionHeight(control->controlType, control->captionType, control->windowFrame);
    else
        outerHeight = clientHeight + 2 * by;
}

void YBaseStyle::PrepareControl(YControl* control)
{
    // The walk starts at the control itself, and the nearest type set to 0 or 1 decides. Types
    // outside the table count as undecided, and with no decision up to the root the control is not
    // inverted.
    for (const YControl* c = control; c != nullptr; c = c->parent) {
        const int32_t type = c->controlType;
        const int8_t invert = type >= 0 && type < ControlTypeCount ? contentRendering[type].invert : -1;
        if (invert == 0 || invert == 1) {
            control->inverted = invert;
            return;
        }
    }
    control->inverted = 0;
}

int32_t YBaseStyle::FilterEvent(YControl*, YSystemEvent*)
{
    return 0;
}

void YBaseStyle::DetachControl(YControl*) {}
