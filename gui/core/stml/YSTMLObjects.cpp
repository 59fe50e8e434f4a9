// Lines, rectangles, indicators, images, table rows and cells.
#include "graphics/YBitmap.h"
#include "graphics/YDrawer.h"
#include "gui/core/stml/YSTML.h"
#include "gui/core/stml/YSTMLShared.h"
#include "gui/core/control/YStdTypes.h"

#include <algorithm>
#include <climits>
#include <cmath>

// --- Objects ----------------------------------------------------------------------------

YSTMLSize YSTMLObject::ParseSize(const YString& text)
{
    // An empty text gives the default size. Only a leading digit makes a number, so a text such as
    // "-5" goes to the keyword lookup instead. A number gets kind 1 when a percent sign stands
    // anywhere in it, else kind 0; a keyword gets kind 2 and keeps the lookup's answer in metric.
    if (text.IsEmpty())
        return {};
    const char16_t first = text.GetAt(0);
    if (first >= u'0' && first <= u'9')
        return {text.Find(u'%') >= 0 ? 1 : 0, YSTMLDecimal16(text), 0};
    return {2, 0, YStyleMetricKeywords.Find(text)};
}

// Resolves a size that does not depend on the surrounding extent. A keyword's metric is returned
// just as the drawer gives it, while a number is scaled along the chosen axis. Kind 1 is not told
// apart here, so callers have to handle a non-zero percentage first, or 50% would be scaled like a
// plain 50.
int32_t YSTMLObject::ResolveSize(YSTMLContext& context, const YSTMLSize& size, bool horizontal)
{
    if (size.kind == 2)
        return context.drawer->GetMetric(size.metric);
    return horizontal ? context.drawer->ScaleX(size.value) : context.drawer->ScaleY(size.value);
}

// The four shared names are taken here first, so ReadOwnAttribute sees only what is left over, and
// its answer is not used. If a shared name occurs twice, the later value replaces the earlier one.
void YSTMLObject::ReadAttributes(std::span<const YAttribute* const> attributes)
{
    for (const YAttribute* attribute : attributes) {
        const YString& n = attribute->Name;
        if (YSTMLNamed(n, "width"))
            width = ParseSize(attribute->Value);
        else if (YSTMLNamed(n, "height"))
            heightSize = ParseSize(attribute->Value);
        else if (YSTMLNamed(n, "align"))
            align = YKeywordTable<YHorizontalObjectLayout>::Find(attribute->Value);
        else if (YSTMLNamed(n, "valign"))
            valign = YKeywordTable<YVerticalObjectLayout>::Find(attribute->Value);
        else
            ReadOwnAttribute(*attribute);
    }
}

bool YSTMLObject::ReadOwnAttribute(const YAttribute&)
{
    return false;
}

// The fallback for types with no natural size is a single pixel, which Draw then grows to the
// width and height attributes.
void YSTMLObject::Measure(int32_t& w, int32_t& h, YSTMLContext&)
{
    w = 1;
    h = 1;
}

// Takes the height from Measure and lets a set height raise it but not lower it. A percentage is
// left out, because it refers to the cell's extent, which Draw knows.
int32_t YSTMLObject::Layout(YSTMLContext& context, int32_t, int32_t)
{
    int32_t w = 0;
    Measure(w, height, context);
    if (heightSize.IsSet() && !heightSize.IsPercent())
        height = std::max(height, ResolveSize(context, heightSize, false));
    return height;
}

int32_t YSTMLObject::MeasureForWidth(YSTMLContext& context, int32_t, int32_t& widest)
{
    int32_t h = 0;
    Measure(widest, h, context);
    return h;
}

int32_t YSTMLObject::GetMinimalWidth(YSTMLContext& context)
{
    int32_t w = 0, h = 0;
    Measure(w, h, context);
    return w;
}

int32_t YSTMLObject::GetLineHeight(YSTMLContext& context)
{
    int32_t w = 0, h = 0;
    Measure(w, h, context);
    return h;
}

namespace {

// The extent an object takes of a cell extent: a percentage of it, a set size within it, or
// the measured extent, never below the measured one.
int64_t ObjectExtent(YSTMLContext& context, const YSTMLSize& size, int32_t measured, int64_t cell, bool horizontal)
{
    // Half of a 200 pixel cell gives 100, but an object measured at 120 keeps its 120.
    if (size.IsPercent() && size.value != 0)
        return std::max<int64_t>(measured, cell * size.value / 100);
    // A set size of 300 in a 200 pixel cell is cut to 200 before it is compared with the measured
    // extent.
    if (size.IsSet())
        return std::max<int64_t>(measured, std::min<int64_t>(cell, YSTMLObject::ResolveSize(context, size, horizontal)));
    return measured;
}

// Finds the first coordinate of an extent within low to high, both inclusive. With low 0, high 99
// and extent 20, alignment 2 gives 80 (80 to 99), and values other than 0 and 2 centre it at 39
// (39 to 58). An extent that fills or exceeds the range starts at low, so what is too much lies at
// the far end.
int64_t Place(int32_t alignment, int64_t low, int64_t high, int64_t extent)
{
    if (extent >= high - low + 1 || alignment == 0)
        return low;
    if (alignment == 2)
        return high - extent + 1;
    return (high + low - extent) / 2;
}

} // namespace

// Measures again, sizes and places the object on each axis by itself, then cuts the box to the
// cell before handing it to Paint. Both edges are inclusive, hence the +1 for the cell's extent
// and the -1 for the far edges. The sums are widened to 64 bits first, so extreme coordinates
// cannot overflow.
void YSTMLObject::Draw(YSTMLContext& context, int32_t left, int32_t top, int32_t right, int32_t bottom,
                       bool invertedFlag)
{
    int32_t mw = 0, mh = 0;
    Measure(mw, mh, context);
    const int64_t w = ObjectExtent(context, width, mw, int64_t{right} - left + 1, true);
    const int64_t h = ObjectExtent(context, heightSize, mh, int64_t{bottom} - top + 1, false);
    const int64_t x = Place(align, left, right, w);
    const int64_t y = Place(valign, top, bottom, h);
    Paint(context, YSTMLSaturate(std::max<int64_t>(left, x)), YSTMLSaturate(std::max<int64_t>(top, y)),
          YSTMLSaturate(std::min<int64_t>(x + w - 1, right)), YSTMLSaturate(std::min<int64_t>(y + h - 1, bottom)),
          invertedFlag);
}

// The 1 keeps at least one pixel of line between the side margins. The vertical margin counts only
// here: Paint centres the line in the box it gets and does not read it.
void YSTMLLine::Measure(int32_t& w, int32_t& h, YSTMLContext&)
{
    w = 2 * horizontalMargin + 1;
    h = thickness + 2 * verticalMargin;
}

void YSTMLLine::Paint(YSTMLContext& context, int32_t left, int32_t top, int32_t right, int32_t bottom,
                      bool invertedFlag)
{
    YColor colour = colourCode == -1 ? context.colour : context.drawer->GetStateColor(colourCode);
    // Scales one alpha by the other without a division; the +1 keeps full strength exact. With 255
    // and 255 the result is 256 * 255 >> 8 = 255, and with 127 and 128 it is 128 * 128 >> 8 = 64.
    colour.alpha = static_cast<uint8_t>(((colour.alpha + 1) * alpha) >> 8);
    if (colour.alpha == 0)
        return;
    if (invertedFlag)
        colour = YSTMLInvertRGB(colour);
    // Centres the line: from top 0 to bottom 10, a thickness of 3 gives y = 7 / 2 = 3 and fills
    // rows 3 to 5.
    const int64_t y = (int64_t{top} + bottom - thickness) / 2;
    context.drawer->FillRectangle(YRectangle{YSTMLSaturate(int64_t{left} + horizontalMargin), YSTMLSaturate(y),
                                             YSTMLSaturate(int64_t{right} - horizontalMargin),
                                             YSTMLSaturate(y + thickness - 1)},
                                  colour, YColorOp::Alphablend);
}

bool YSTMLLine::ReadOwnAttribute(const YAttribute& attribute)
{
    const YString& n = attribute.Name;
    if (YSTMLNamed(n, "size"))
        thickness = YSTMLDecimal16(attribute.Value);
    else if (YSTMLNamed(n, "color"))
        colourCode = YKeywordTable<YStdColor>::Find(attribute.Value);
    else if (YSTMLNamed(n, "alpha"))
        alpha = static_cast<uint8_t>(attribute.Value.ToInt64(10));
    else if (YSTMLNamed(n, "hspace"))
        horizontalMargin = YSTMLDecimal16(attribute.Value);
    else if (YSTMLNamed(n, "vspace"))
        verticalMargin = YSTMLDecimal16(attribute.Value);
    else
        return false;
    return true;
}

void YSTMLRectangle::Paint(YSTMLContext& context, int32_t left, int32_t top, int32_t right, int32_t bottom, bool)
{
    // The border goes first and the box then shrinks by one pixel on each side, so a translucent
    // fill does not blend over the border. Without a border the fill takes the whole box.
    if (borderColour.alpha != 0) {
        context.drawer->Rectangle(YRectangle{left, top, right, bottom}, borderColour, YColorOp::Alphablend);
        left = YSTMLSaturate(int64_t{left} + 1);
        top = YSTMLSaturate(int64_t{top} + 1);
        right = YSTMLSaturate(int64_t{right} - 1);
        bottom = YSTMLSaturate(int64_t{bottom} - 1);
    }
    if (colour.alpha != 0)
        context.drawer->FillRectangle(YRectangle{left, top, right, bottom}, colour, YColorOp::Alphablend);
}

bool YSTMLRectangle::ReadOwnAttribute(const YAttribute& attribute)
{
    if (YSTMLNamed(attribute.Name, "color"))
        ParseColorAttribute(colour, attribute.Value);
    else if (YSTMLNamed(attribute.Name, "bordercolor"))
        ParseColorAttribute(borderColour, attribute.Value);
    else
        return false;
    return true;
}

// Draws a bar between the middle and the value, then the frame and a mark at the middle. With left
// 10, right 210 and a scale of 0 to 100, a middle of 50 lies at 110 and a value of 25 at 60, so
// the bar runs from 60 to 110.
void YSTMLIndicator::Paint(YSTMLContext& context, int32_t left, int32_t top, int32_t right, int32_t bottom, bool)
{
    // Positions in double, saturated into a range where the mark's +-1 cannot overflow; an
    // empty range or a value that is no number puts every position at the left edge.
    const double span = static_cast<double>(right) - left;
    const auto position = [&](double v) -> int32_t {
        const double offset = std::trunc(span * (v - minimum) / (maximum - minimum));
        if (!std::isfinite(offset))
            return left;
        const double at = left + offset;
        return static_cast<int32_t>(std::clamp(at, static_cast<double>(INT_MIN + 1), static_cast<double>(INT_MAX - 1)));
    };
    const int32_t xm = position(middle);
    if (colour.alpha != 0) {
        // The value is held within the scale so that the bar ends inside the box. A value that is
        // no number passes both comparisons unchanged and is caught in position.
        double v = value;
        if (v < minimum)
            v = minimum;
        if (v > maximum)
            v = maximum;
        const int32_t xv = position(v);
        // The value may lie on either side of the middle, so the two ends are sorted before
        // filling.
        context.drawer->FillRectangleSplitGradient(std::min(xm, xv), YSTMLSaturate(int64_t{top} + 1),
                                                   std::max(xm, xv), YSTMLSaturate(int64_t{bottom} - 1), colour,
                                                   YSTMLShade(colour), 2, YColorOp::Alphablend);
    }
    // Drawn after the bar so that the three pixel wide mark at the middle stays visible on top of
    // it.
    if (borderColour.alpha != 0) {
        YDrawer* drawer = context.drawer;
        drawer->Rectangle(YRectangle{YSTMLSaturate(int64_t{left} + 1), YSTMLSaturate(int64_t{top} + 1),
                                     YSTMLSaturate(int64_t{right} - 1), YSTMLSaturate(int64_t{bottom} - 1)},
                          borderColour, YColorOp::Alphablend);
        drawer->FillRectangle(YRectangle{xm - 1, YSTMLSaturate(int64_t{top} + 2), xm + 1,
                                         YSTMLSaturate(int64_t{bottom} - 2)},
                              borderColour, YColorOp::Alphablend);
    }
}

bool YSTMLIndicator::ReadOwnAttribute(const YAttribute& attribute)
{
    const YString& n = attribute.Name;
    if (YSTMLNamed(n, "color"))
        ParseColorAttribute(colour, attribute.Value);
    else if (YSTMLNamed(n, "bordercolor"))
        ParseColorAttribute(borderColour, attribute.Value);
    else if (YSTMLNamed(n, "value"))
        value = attribute.Value.ToDouble();
    else if (YSTMLNamed(n, "min"))
        minimum = attribute.Value.ToDouble();
    else if (YSTMLNamed(n, "max"))
        maximum = attribute.Value.ToDouble();
    else if (YSTMLNamed(n, "middle"))
        middle = attribute.Value.ToDouble();
    else
        return false;
    return true;
}

// Looks the bitmap up anew on each call instead of keeping a pointer. Null is an ordinary answer,
// for example when there is no document for kind 0: Measure then reports 0 by 0 and Paint draws
// nothing.
YBitmap* YSTMLImage::ResolveImage(YSTMLContext& context)
{
    switch (kind) {
    case 0:
        return context.document ? context.document->FindImage(value, context.drawer) : nullptr;
    case 1:
        return context.drawer->GetStdIcon(value);
    case 2:
        return context.drawer->GetStdBitmap(value);
    default:
        return nullptr;
    }
}

void YSTMLImage::Measure(int32_t& w, int32_t& h, YSTMLContext& context)
{
    const YBitmap* bitmap = ResolveImage(context);
    w = bitmap ? bitmap->GetWidth() : 0;
    h = bitmap ? bitmap->GetHeight() : 0;
}

void YSTMLImage::Paint(YSTMLContext& context, int32_t left, int32_t top, int32_t right, int32_t bottom, bool)
{
    YBitmap* bitmap = ResolveImage(context);
    if (!bitmap)
        return;
    // The whole bitmap is stretched into the box, the source edges being inclusive like the
    // target's. As Draw has already cut the box to the cell, an image 200 wide in a cell 100 wide
    // is squeezed to half its width, not cropped.
    context.drawer->StretchBlt(YRectangle{left, top, right, bottom}, bitmap,
                               YRectangle{0, 0, bitmap->GetWidth() - 1, bitmap->GetHeight() - 1},
                               context.drawer->GetStateAlpha(), YColorOp::Alphablend);
}

// The four names share kind and value, so the last one read decides the image. An id and a number
// lead to the same document lookup and differ only in how the text becomes an integer.
bool YSTMLImage::ReadOwnAttribute(const YAttribute& attribute)
{
    const YString& n = attribute.Name;
    if (YSTMLNamed(n, "id")) {
        kind = 0;
        value = static_cast<int32_t>(attribute.Value.ToFourCC());
    } else if (YSTMLNamed(n, "number")) {
        kind = 0;
        value = static_cast<int32_t>(attribute.Value.ToInt64(10));
    } else if (YSTMLNamed(n, "icon")) {
        kind = 1;
        value = YKeywordTable<YStdIcon>::Find(attribute.Value);
    } else if (YSTMLNamed(n, "bitmap")) {
        kind = 2;
        value = YKeywordTable<YStdBitmap>::Find(attribute.Value);
    } else {
        return false;
    }
    return true;
}

// --- Cells ------------------------------------------------------------------------------

YSTMLItem* YSTMLTableCell::Clone() const
{
    // The copy is returned as a bare pointer for the caller to own; the row's Clone puts it
    // straight into its cells. A new cell attribute has to be added to this list, or copies lose
    // it.
    auto* copy = new YSTMLTableCell();
    CloneChildrenInto(*copy);
    copy->widthPixels = widthPixels;
    copy->width = width;
    copy->padding = padding;
    copy->borderAlpha = borderAlpha;
    copy->border = border;
    copy->valign = valign;
    copy->autoSize = autoSize;
    return copy;
}

// The children get what is left inside the inset, and the inset is added back to their height.
// With an inset of 3 and a width of 100 they are laid out in 94, and 20 pixels of content give a
// height of 26. Draw relies on the height stored here.
int32_t YSTMLTableCell::Layout(YSTMLContext& context, int32_t w, int32_t limit)
{
    const int32_t d2 = 2 * Inset();
    const int32_t inner = YSTMLContainer::Layout(context, YSTMLSaturate(int64_t{w} - d2),
                                                 YSTMLSaturate(int64_t{limit} - d2));
    height = YSTMLSaturate(int64_t{inner} + d2);
    return height;
}

int32_t YSTMLTableCell::MeasureForWidth(YSTMLContext& context, int32_t w, int32_t& widest)
{
    const int32_t d2 = 2 * Inset();
    const int32_t inner = YSTMLContainer::MeasureForWidth(context, YSTMLSaturate(int64_t{w} - d2), widest);
    widest = YSTMLSaturate(int64_t{widest} + d2);
    return YSTMLSaturate(int64_t{inner} + d2);
}

// A set width describes the content alone, so the frame is added after the comparison: a resolved
// width of 50 with padding 2 and border 1 needs 56 if the content fits. A percentage is skipped
// because only the row can resolve it.
int32_t YSTMLTableCell::GetMinimalWidth(YSTMLContext& context)
{
    int32_t minimal = YSTMLContainer::GetMinimalWidth(context);
    if (width.IsSet() && !width.IsPercent())
        minimal = std::max(minimal, YSTMLObject::ResolveSize(context, width, true));
    return YSTMLSaturate(int64_t{minimal} + 2 * padding + 2 * border);
}

int32_t YSTMLTableCell::GetLineHeight(YSTMLContext& context)
{
    return YSTMLSaturate(int64_t{YSTMLContainer::GetLineHeight(context)} + 2 * Inset());
}

void YSTMLTableCell::Draw(YSTMLContext& context, int32_t left, int32_t top, int32_t right, int32_t bottom,
                          bool invertedFlag)
{
    const bool g = DrawBackground(context, left, top, right, bottom, invertedFlag, border, borderAlpha);
    const int32_t d = Inset();
    int64_t contentTop = int64_t{top} + d;
    // The distance from the first to the last content row, hence the -1. With top 0, bottom 99,
    // inset 2 and height 24 it is 19: centred content starts at 49 - 9 = 40, bottom aligned
    // content at 99 - 2 - 19 = 78. In both cases content too tall for the cell starts at the top
    // inset and not above it.
    const int64_t ch = int64_t{height} - 2 * d - 1;
    if (valign == 1) {
        const int64_t y = (int64_t{top} + bottom) / 2 - ch / 2;
        if (y > contentTop)
            contentTop = y;
    } else if (valign == 2) {
        contentTop = std::max(contentTop, int64_t{bottom} - d - ch);
    }
    DrawChildren(context, YSTMLSaturate(int64_t{left} + d), YSTMLSaturate(contentTop),
                 YSTMLSaturate(int64_t{right} - d), g);
}

// --- Rows -------------------------------------------------------------------------------

YSTMLItem* YSTMLTableRow::Clone() const
{
    auto* copy = new YSTMLTableRow();
    copy->CopyItemFields(*this);
    copy->cells.reserve(cells.size());
    // Cells are cloned one by one, so the copy shares none with this row and can change its widths
    // and percentages independently.
    for (const auto& cell : cells)
        copy->cells.emplace_back(static_cast<YSTMLTableCell*>(cell->Clone()));
    copy->heightSize = heightSize;
    copy->padding = padding;
    copy->borderAlpha = borderAlpha;
    copy->border = border;
    copy->cellSpacing = cellSpacing;
    return copy;
}

namespace {

// An automatic size wins over a percentage, in line with the order of the branches in
// SumFixedWidths; the two have to agree, or a cell would be counted twice or not at all.
bool SharesPercent(const YSTMLTableCell& cell)
{
    return cell.width.IsPercent() && !cell.autoSize;
}

// The smallest whole extent of which the percentage still covers the width. For 50 pixels at 30%,
// 5000 / 30 is 166 with a remainder, so 167; at 166 the cell would get only 49. The percentage
// must not be zero, so callers test it first.
int64_t CeilPercent(int64_t width, int32_t percent)
{
    const int64_t product = width * 100;
    return product / percent + (product % percent > 0 ? 1 : 0);
}

} // namespace

// Returns the summed width of the cells that take no percentage and stores each one's widthPixels
// on the way. It also fills in the percentages left at 0, so it has to run before anything reads
// them.
int32_t YSTMLTableRow::SumFixedWidths(YSTMLContext& context)
{
    int64_t sum = 0;
    int64_t percents = 0;
    int32_t unset = 0;
    for (const auto& cell : cells) {
        const int32_t frame = 2 * cell->padding + 2 * cell->border;
        if (cell->autoSize) {
            int32_t widest = 0;
            // The width is practically unlimited here, so the cell is sized by the widest its
            // content asks for.
            cell->MeasureForWidth(context, INT_MAX, widest);
            cell->widthPixels = YSTMLSaturate(int64_t{widest} + frame);
        } else if (cell->width.IsPercent()) {
            percents += cell->width.value;
            if (cell->width.value == 0)
                ++unset;
            continue;
        } else {
            cell->widthPixels = YSTMLSaturate(int64_t{YSTMLObject::ResolveSize(context, cell->width, true)} + frame);
        }
        sum += cell->widthPixels;
    }
    // The shares are written into the cells, so later calls find them set and do not divide again.
    // A share that comes out as 0 is simply counted as unset the next time.
    if (unset > 0)
        DistributePercents(unset, YSTMLSaturate(100 - percents));
    return YSTMLSaturate(sum);
}

// Divides what is left by the cells still waiting, so rounding ends up in the later cells and
// nothing is lost: 100 among three gives 33, then 67 / 2 = 33, then 34. The check on count also
// keeps the division from meeting a zero.
void YSTMLTableRow::DistributePercents(int32_t count, int32_t rest)
{
    for (const auto& cell : cells) {
        if (count <= 0)
            break;
        if (!SharesPercent(*cell) || cell->width.value != 0)
            continue;
        const int32_t share = rest / count;
        cell->width.value = share;
        --count;
        rest -= share;
    }
}

void YSTMLTableRow::ComputeCellWidths(YSTMLContext& context, int32_t available)
{
    // Percentages apply to what the other cells leave over, not to the whole row: with 300
    // available and 100 fixed, a 50% cell gets 100 pixels. Fractions are dropped, so a pixel or so
    // may stay unused at the end.
    const int64_t free = int64_t{available} - SumFixedWidths(context);
    for (const auto& cell : cells)
        if (SharesPercent(*cell))
            cell->widthPixels = YSTMLSaturate(free * cell->width.value / 100);
}

// Spacing lies only between cells. A width of 300 with three cells, spacing 4 and inset 5 leaves
// 300 - 8 - 10 = 282; the test on n keeps an empty row from gaining a spacing.
int32_t YSTMLTableRow::CellArea(int32_t w) const
{
    const int64_t n = static_cast<int64_t>(cells.size());
    return YSTMLSaturate(int64_t{w} - int64_t{cellSpacing} * (n > 0 ? n - 1 : 0) - 2 * Inset());
}

int32_t YSTMLTableRow::Layout(YSTMLContext& context, int32_t w, int32_t limit)
{
    // The widths must be known before the cells are laid out, as each one breaks its content to
    // its own widthPixels.
    ComputeCellWidths(context, CellArea(w));
    const int32_t d2 = 2 * Inset();
    int32_t tallest = 0;
    for (const auto& cell : cells)
        tallest = std::max(tallest, cell->Layout(context, cell->widthPixels, YSTMLSaturate(int64_t{limit} - d2)));
    int64_t h = int64_t{tallest} + 2 * padding + 2 * border;
    // A percentage refers to the limit, so 50% of 400 asks for 200, while a set height is capped
    // at the limit. Neither makes the row lower than its tallest cell.
    if (heightSize.IsPercent() && heightSize.value != 0)
        h = std::max(h, int64_t{limit} * heightSize.value / 100);
    else if (heightSize.IsSet())
        h = std::max(h, std::min<int64_t>(limit, YSTMLObject::ResolveSize(context, heightSize, false)));
    height = YSTMLSaturate(h);
    return height;
}

int32_t YSTMLTableRow::MeasureForWidth(YSTMLContext& context, int32_t w, int32_t& widest)
{
    // A set height settles the answer without measuring the cells at this width.
    if (heightSize.IsSet() && !heightSize.IsPercent()) {
        widest = GetMinimalWidth(context);
        return YSTMLObject::ResolveSize(context, heightSize, false);
    }
    const int32_t area = CellArea(w);
    // Starts with the part of the width that belongs to no cell, the spacing and the insets; fixed
    // cells are added in the loop.
    int64_t out = int64_t{w} - area;
    ComputeCellWidths(context, area);
    int32_t tallest = 0;
    int64_t percentNeed = 0;
    for (const auto& cell : cells) {
        int32_t cellWidest = 0;
        tallest = std::max(tallest, cell->MeasureForWidth(context, cell->widthPixels, cellWidest));
        if (!SharesPercent(*cell))
            out += cell->widthPixels;
        else if (cell->width.value > 0)
            percentNeed = std::max(percentNeed, CeilPercent(cellWidest, cell->width.value));
    }
    widest = YSTMLSaturate(out + percentNeed);
    return YSTMLSaturate(int64_t{tallest} + 2 * Inset());
}

int32_t YSTMLTableRow::GetMinimalWidth(YSTMLContext& context)
{
    // Has to come before the loop, which reads the percentages it fills in. With 80 fixed and two
    // 50% cells needing 20 and 30 pixels, the cells need 80 + 60 = 140, plus spacing and insets.
    const int64_t fixed = SumFixedWidths(context);
    int64_t need = 0;
    for (const auto& cell : cells)
        if (SharesPercent(*cell) && cell->width.value > 0)
            need = std::max(need, CeilPercent(cell->GetMinimalWidth(context), cell->width.value));
    const int64_t n = static_cast<int64_t>(cells.size());
    return YSTMLSaturate(fixed + need + int64_t{cellSpacing} * (n > 0 ? n - 1 : 0) + 2 * Inset());
}

int32_t YSTMLTableRow::GetLineHeight(YSTMLContext& context)
{
    if (heightSize.IsSet() && !heightSize.IsPercent())
        return YSTMLObject::ResolveSize(context, heightSize, false);
    int32_t largest = 0;
    for (const auto& cell : cells)
        largest = std::max(largest, cell->GetLineHeight(context));
    return YSTMLSaturate(int64_t{largest} + 2 * Inset());
}

void YSTMLTableRow::Draw(YSTMLContext& context, int32_t left, int32_t top, int32_t right, int32_t bottom,
                         bool invertedFlag)
{
    const bool g = DrawBackground(context, left, top, right, bottom, invertedFlag, border, borderAlpha);
    // The row may be drawn at another width than it was last laid out or measured for, and
    // widthPixels holds whatever the last call left, so the widths are computed again.
    ComputeCellWidths(context, CellArea(YSTMLSaturate(int64_t{right} - left + 1)));
    const int32_t d = Inset();
    int64_t x = int64_t{left} + d;
    for (const auto& cell : cells) {
        // Cells this far right are dropped, which keeps x small enough for the cast to 32 bits
        // below.
        if (x > INT_MAX / 2)
            break;
        cell->Draw(context, static_cast<int32_t>(x), YSTMLSaturate(int64_t{top} + d),
                   YSTMLSaturate(x + cell->widthPixels - 1), YSTMLSaturate(int64_t{bottom} - d), g);
        // With left 0, inset 2, width 50 and spacing 4, the first cell covers 2 to 51 and the next
        // starts at 56.
        x += int64_t{cell->widthPixels} + cellSpacing;
    }
}

bool YSTMLTableRow::IsMultiLine() const
{
    return std::any_of(cells.begin(), cells.end(), [](const auto& cell) { return cell->IsMultiLine(); });
}
