#include "gui/core/layout/YGridLayout.h"

#include "gui/core/control/YControl.h"
#include "gui/core/control/YStyle.h"
#include "gui/core/window/YWindows.h"
#include "system/YStream.h"

#include <algorithm>

namespace {

const YRectangle EmptyRectangle{0, 0, -1, -1};

int32_t OwnWidth(const YControl* c)
{
    return c->GetEffectiveWidth();
}

int32_t OwnHeight(const YControl* c)
{
    return c->GetEffectiveHeight();
}

bool HasFlag(YControl* child, uint8_t bit)
{
    uint8_t flags = 0;
    child->GetStretchFlags(flags);
    return (flags & bit) != 0;
}

} // namespace

// Grid.

YLayoutGrid::YLayoutGrid(YControl* control, int32_t columnCount, int32_t rowCount)
    : YLayout(control), columns(std::clamp(columnCount, 1, MaxColumns))
{
    for (int32_t i = 0; i < rowCount; ++i)
        rows.Add(Row());
}

YLayoutGrid::~YLayoutGrid()
{
    rows.Free();
}

int32_t YLayoutGrid::GetColumnSpan(const YControl* child)
{
    return static_cast<int16_t>(child->layoutSpace & 0xFFFF);
}

int32_t YLayoutGrid::GetRowSpan(const YControl* child)
{
    return static_cast<int16_t>((static_cast<uint32_t>(child->layoutSpace) >> 16) & 0xFFFF);
}

void YLayoutGrid::SetSpans(YControl* child, int32_t columnSpan, int32_t rowSpan)
{
    child->layoutSpace = static_cast<int32_t>((static_cast<uint32_t>(rowSpan & 0xFFFF) << 16) |
                                              static_cast<uint32_t>(columnSpan & 0xFFFF));
}

int32_t YLayoutGrid::ClippedColumnSpan(const YControl* child, int32_t column) const
{
    return std::max(1, std::min(GetColumnSpan(child), columns - column));
}

void YLayoutGrid::DetachControl(YControl* child)
{
    YLayout::DetachControl(child);
    for (int32_t i = 0; i < rows.GetCount(); ++i) {
        Row& row = rows[i];
        for (int32_t j = 0; j < MaxColumns; ++j) {
            if (row.cells[j] != child)
                continue;
            row.cells[j] = nullptr;
            const bool empty = std::none_of(row.cells, row.cells + MaxColumns, [](YControl* c) { return c; });
            if (empty) {
                rows.RemoveAt(i);
                // The cursor keeps its cell: rows above it move up with it.
                if (cursorRow > i || cursorRow > rows.GetCount()) {
                    --cursorRow;
                    if (cursorRow < 0) {
                        cursorRow = 0;
                        cursorColumn = 0;
                    }
                }
            }
            return;
        }
    }
}

void YLayoutGrid::MoveCursorOn()
{
    if (cursorRow >= rows.GetCount())
        AppendRow();
    if (++cursorColumn >= columns) {
        cursorColumn = 0;
        ++cursorRow;
    }
}

void YLayoutGrid::AddControl(YControl* child)
{
    if (cursorRow >= rows.GetCount())
        AppendRow();
    SetCell(cursorColumn, cursorRow, child);
    MoveCursorOn();
}

void YLayoutGrid::SetCell(int32_t column, int32_t row, YControl* child)
{
    if (column < 0 || column >= columns || row < 0 || row >= rows.GetCount())
        YThrowIndexOutOfRange();
    YControl*& cell = rows[row].cells[column];
    if (cell != nullptr) {
        // The base detach: the row stays even when it empties.
        YLayout::DetachControl(cell);
        cell = nullptr;
    }
    cell = child;
    AttachControl(child);
    SetSpans(child, 1, 1);
}

int32_t YLayoutGrid::SkipCell()
{
    MoveCursorOn();
    return cursorColumn;
}

void YLayoutGrid::AddCells(int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        SkipCell();
}

void YLayoutGrid::AppendRow()
{
    rows.Add(Row());
    cursorRow = rows.GetCount() - 1;
    cursorColumn = 0;
}

void YLayoutGrid::SetRows(int32_t n)
{
    n = std::max(0, n);
    while (rows.GetCount() < n)
        rows.Add(Row());
    while (rows.GetCount() > n)
        rows.RemoveAt(rows.GetCount() - 1);
    if (cursorRow > rows.GetCount()) {
        cursorRow = rows.GetCount();
        cursorColumn = 0;
    }
}

void YLayoutGrid::SetColumns(int32_t n)
{
    n = std::clamp(n, 1, MaxColumns);
    if (n < columns)
        for (Row& row : rows)
            for (int32_t j = n; j < columns; ++j)
                if (row.cells[j] != nullptr) {
                    YLayout::DetachControl(row.cells[j]);
                    row.cells[j] = nullptr;
                }
    columns = n;
    if (cursorColumn >= columns) {
        cursorColumn = 0;
        ++cursorRow;
    }
}

bool YLayoutGrid::MeasureRows(bool placing, const SizeComputer* computer)
{
    bool anyAllPlastic = false;
    for (Row& row : rows) {
        row.allPlastic = 1;
        row.height = 0;
        row.ratio = 0;
        for (int32_t j = 0; j < columns; ++j) {
            YControl* c = row.cells[j];
            if (c == nullptr || !c->visible || GetRowSpan(c) > 1)
                continue;
            if (!c->plastic)
                row.allPlastic = 0;
            if (placing) {
                row.height = std::max(row.height, OwnHeight(c) + 2 * c->layoutBorderY);
                row.ratio = std::max(row.ratio, c->layoutRatioY);
            } else {
                row.height = std::max(row.height, computer->GetHeight(c));
            }
        }
        anyAllPlastic = anyAllPlastic || row.allPlastic != 0;
    }
    return anyAllPlastic;
}

void YLayoutGrid::GrowSpannedColumns(int32_t* W, const int32_t* Q, bool placing, const SizeComputer* computer)
{
    for (int32_t j = 0; j < columns; ++j)
        for (const Row& row : rows) {
            YControl* c = row.cells[j];
            if (c == nullptr || c->layoutRatioX != 0)
                continue;
            if (!placing && (row.allPlastic || !c->visible))
                continue;
            const int32_t n = ClippedColumnSpan(c, j);
            if (n <= 1)
                continue;
            int32_t need;
            if (!placing)
                need = computer->GetWidth(c);
            else if (c->plastic)
                need = c->AdjustSize(1, row.height);
            else
                need = OwnWidth(c) + 2 * c->layoutBorderX;
            int32_t sum = 0;
            bool proportional = false;
            for (int32_t k = j; k < j + n; ++k) {
                sum += W[k];
                if (Q[k] == 0)
                    continue;
                proportional = true;
                if (sum < need) {
                    int32_t rest = need, ratioSum = 0;
                    for (int32_t m = j; m < j + n; ++m) {
                        if (Q[m] == 0)
                            rest -= W[m];
                        ratioSum += Q[m];
                    }
                    if (ratioSum != 0)
                        for (int32_t m = j; m < j + n; ++m)
                            if (Q[m] != 0)
                                W[m] = std::max(W[m], Q[m] * rest / ratioSum);
                }
                break;
            }
            if (!proportional && sum < need) {
                const int32_t extra = need - sum, each = extra / n;
                for (int32_t k = j + 1; k < j + n; ++k)
                    W[k] += each;
                W[j] += extra - (n - 1) * each;
            }
        }
}

void YLayoutGrid::ApplyColumnGroups(int32_t* W, int32_t* Q) const
{
    const int32_t period = columnGroupPeriod;
    if (period <= 0 || period >= columns)
        return;
    for (int32_t k = 0; k < period; ++k) {
        int32_t largestQ = Q[k], smallestQ = Q[k], largestW = W[k];
        for (int32_t j = k + period; j < columns; j += period) {
            largestQ = std::max(largestQ, Q[j]);
            smallestQ = std::min(smallestQ, Q[j]);
            largestW = std::max(largestW, W[j]);
        }
        if (largestQ <= 0 || smallestQ > 0)
            continue;
        for (int32_t j = k; j < columns; j += period)
            if (Q[j] > 0) {
                Q[j] = 0;
                W[j] = largestW;
            }
    }
}

void YLayoutGrid::SizeAllPlasticRows(const int32_t* W)
{
    for (Row& row : rows) {
        if (!row.allPlastic)
            continue;
        row.height = 0;
        for (int32_t j = 0; j < columns; ++j) {
            YControl* c = row.cells[j];
            // The column's width gives the plastic control's height.
            if (c != nullptr && c->visible && c->plastic && GetRowSpan(c) <= 1)
                row.height = std::max(row.height, c->AdjustSize(0, W[j]));
        }
    }
}

YRectangle YLayoutGrid::Place(YControl*, const YRectangle& rectangle)
{
    const int32_t l = rectangle.left, t = rectangle.top, r = rectangle.right, b = rectangle.bottom;
    const int32_t s = GetSpacing();
    int32_t W[MaxColumns] = {}, Q[MaxColumns] = {};
    const bool anyAllPlastic = MeasureRows(true, nullptr);

    if (verticalFill) {
        int32_t free = b - t + 1, ratioSum = 0, n = 0;
        for (const Row& row : rows) {
            if (row.ratio != 0) {
                ratioSum += row.ratio;
                ++n;
            } else if (row.height > 0) {
                free -= row.height;
                ++n;
            }
        }
        free -= (n - 1) * s;
        for (Row& row : rows)
            if (row.ratio != 0) {
                row.height = ratioSum != 0 ? row.ratio * free / ratioSum : 0;
                free -= row.height;
                ratioSum -= row.ratio;
            }
    }

    for (int32_t j = 0; j < columns; ++j) {
        int32_t w = 0, q = 0;
        bool spanned = false;
        for (const Row& row : rows) {
            YControl* c = row.cells[j];
            if (row.allPlastic || c == nullptr)
                continue;
            if (ClippedColumnSpan(c, j) > 1)
                spanned = true;
            else if (c->plastic)
                w = std::max(w, c->AdjustSize(1, row.height));
            else if (c->layoutRatioX == 0)
                w = std::max(w, OwnWidth(c) + 2 * c->layoutBorderX);
            else
                q = std::max(q, c->layoutRatioX);
        }
        if (w != 0 || q != 0) {
            W[j] = w;
            Q[j] = q;
        } else if (spanned || (j > 0 && W[j - 1] > 0)) {
            // An empty column after a used one takes part of the free width.
            Q[j] = 100;
        }
    }

    GrowSpannedColumns(W, Q, true, nullptr);
    ApplyColumnGroups(W, Q);

    int32_t free = (r - l + 1) - (columns - 1) * s, ratioSum = 0;
    for (int32_t j = 0; j < columns; ++j) {
        if (Q[j] == 0)
            free -= W[j];
        ratioSum += Q[j];
    }
    for (int32_t j = 0; j < columns; ++j)
        if (Q[j] > 0) {
            const int32_t w = std::max(ratioSum != 0 ? Q[j] * free / ratioSum : 0, W[j]);
            free -= w;
            W[j] = w;
            ratioSum -= Q[j];
        }

    if (anyAllPlastic)
        SizeAllPlasticRows(W);

    int32_t y = t;
    const int32_t rowCount = rows.GetCount();
    for (int32_t i = 0; i < rowCount; ++i) {
        const Row& row = rows[i];
        if (row.height <= 0)
            continue;
        int32_t x = l;
        for (int32_t j = 0; j < columns; ++j) {
            if (YControl* c = row.cells[j]) {
                const int32_t nx = ClippedColumnSpan(c, j);
                const int32_t ny = std::max(1, std::min(GetRowSpan(c), rowCount - i));
                int32_t cellWidth = (nx - 1) * s, cellHeight = (ny - 1) * s;
                for (int32_t k = j; k < j + nx; ++k)
                    cellWidth += W[k];
                for (int32_t k = i; k < i + ny; ++k)
                    cellHeight += rows[k].height;
                c->PlaceInRect({x, y, x + cellWidth - 1, y + cellHeight - 1});
            }
            x += W[j] + s;
        }
        y += row.height + s;
    }
    return {l, y, r, b};
}

void YLayoutGrid::Measure(YControl*, Accumulators& a, const SizeComputer& computer)
{
    const int32_t s = GetSpacing();
    int32_t W[MaxColumns] = {}, Q[MaxColumns] = {};
    const bool anyAllPlastic = MeasureRows(false, &computer);

    int32_t counted = 0;
    for (int32_t j = 0; j < columns; ++j)
        for (const Row& row : rows) {
            YControl* c = row.cells[j];
            if (row.allPlastic || c == nullptr || !c->visible)
                continue;
            ++counted;
            if (ClippedColumnSpan(c, j) > 1)
                continue;
            if (c->plastic) {
                W[j] = std::max(W[j], c->AdjustSize(1, row.height));
            } else {
                W[j] = std::max(W[j], computer.GetWidth(c));
                Q[j] = std::max(Q[j], c->layoutRatioX);
            }
        }
    if (counted == 0)
        return;

    GrowSpannedColumns(W, Q, false, &computer);

    int32_t ratioSum = 0, unit = 0;
    for (int32_t j = 0; j < columns; ++j)
        ratioSum += Q[j];
    for (int32_t j = 0; j < columns; ++j)
        if (Q[j] > 0)
            unit = std::max(unit, W[j] * ratioSum / Q[j]);
    for (int32_t j = 0; j < columns; ++j)
        if (Q[j] > 0)
            W[j] = unit * Q[j] / ratioSum;

    if (anyAllPlastic)
        SizeAllPlasticRows(W);
    ApplyColumnGroups(W, Q);

    int32_t width = (columns - 1) * s, height = 0;
    for (int32_t j = 0; j < columns; ++j)
        width += W[j];
    for (const Row& row : rows)
        if (row.height > 0)
            height += row.height + s;
    height = std::max(0, height - s);

    a.consumedHeight += height + s;
    a.remainingHeight -= height + s;
    a.gapLeft = 0;
    a.gapRight = 0;
    a.gapTop = std::max(0, std::min(-a.remainingHeight, s));
    a.remainingHeight = std::max(0, a.remainingHeight);
    a.remainingWidth = std::max(a.remainingWidth, width);
}

uint8_t YLayoutGrid::GetStretchFlags()
{
    uint8_t flags = 0;
    for (const Row& row : rows)
        for (int32_t j = 0; j < columns; ++j) {
            YControl* c = row.cells[j];
            if (c == nullptr || !c->visible)
                continue;
            if (c->layoutRatioX > 0 && HasFlag(c, YControl::StretchX))
                flags |= YControl::StretchX;
            if (verticalFill && c->layoutRatioY > 0 && HasFlag(c, YControl::StretchY))
                flags |= YControl::StretchY;
        }
    return flags;
}

// Corner.

YLayoutCorner::YLayoutCorner(YControl* control) : YLayout(control) {}

YLayoutCorner::~YLayoutCorner() = default;

void YLayoutCorner::DetachControl(YControl* child)
{
    YLayout::DetachControl(child);
    // A deleted corner control must not stay in its cell.
    for (YControl*& corner : corners)
        if (corner == child)
            corner = nullptr;
}

void YLayoutCorner::SetCorner(int32_t corner, YControl* child)
{
    if (corner < TopLeft || corner > BottomRight)
        YThrowIndexOutOfRange();
    if (corners[corner] != nullptr)
        DetachControl(corners[corner]);
    AttachControl(child);
    child->layoutPlacement = 0;
    corners[corner] = child;
}

void YLayoutCorner::ComputeCornerExtents(YControl* control)
{
    Accumulators left, right, top, bottom;
    leftBand.MeasureMinimal(control, left);
    rightBand.MeasureMinimal(control, right);
    topBand.MeasureMinimal(control, top);
    bottomBand.MeasureMinimal(control, bottom);
    extentLeft = left.consumedWidth;
    extentRight = right.consumedWidth;
    extentTop = top.consumedHeight;
    extentBottom = bottom.consumedHeight;
    innerWidth = std::max(top.remainingWidth, bottom.remainingWidth);
    innerHeight = std::max(left.remainingHeight, right.remainingHeight);
    auto raise = [](const YControl* c, int32_t& horizontal, int32_t& vertical) {
        if (c == nullptr)
            return;
        horizontal = std::max(horizontal, c->minimalWidth);
        vertical = std::max(vertical, c->minimalHeight);
    };
    raise(corners[TopLeft], extentLeft, extentTop);
    raise(corners[TopRight], extentRight, extentTop);
    raise(corners[BottomLeft], extentLeft, extentBottom);
    raise(corners[BottomRight], extentRight, extentBottom);
}

YRectangle YLayoutCorner::Place(YControl* control, const YRectangle& rectangle)
{
    const int32_t l = rectangle.left, t = rectangle.top, r = rectangle.right, b = rectangle.bottom;
    // The default style's spacing: the children's window is not asked here.
    YWindows* windows = YWindows::Get();
    YStyle* style = windows != nullptr ? windows->defaultStyle : nullptr;
    const int32_t s = (style != nullptr ? style->GetMetric(0) : 0) + extraSpacing;
    ComputeCornerExtents(control);
    const int32_t L = extentLeft, T = extentTop, R = extentRight, B = extentBottom;
    const YRectangle cells[4] = {{l, t, l + L - 1, t + T - 1},
                                 {r - R + 1, t, r, t + T - 1},
                                 {l, b - B + 1, l + L - 1, b},
                                 {r - R + 1, b - B + 1, r, b}};
    for (int32_t i = 0; i < 4; ++i)
        if (corners[i] != nullptr)
            corners[i]->PlaceInRect(cells[i]);
    auto gap = [&](int32_t corner) { return corners[corner] != nullptr ? s : 0; };
    leftBand.Place(control, {l, t + T + gap(TopLeft), l + L - 1, b - B - gap(BottomLeft)});
    topBand.Place(control, {l + L + gap(TopLeft), t, r - R - gap(TopRight), t + T - 1});
    rightBand.Place(control, {r - R + 1, t + T + gap(TopRight), r, b - B - gap(BottomRight)});
    bottomBand.Place(control, {l + L + gap(BottomLeft), b - B + 1, r - R - gap(BottomRight), b});
    auto inset = [s](int32_t extent) { return extent > 0 ? extent + s : extent; };
    return {l + inset(L), t + inset(T), r - inset(R), b - inset(B)};
}

void YLayoutCorner::Measure(YControl* control, Accumulators& a, const SizeComputer&)
{
    ComputeCornerExtents(control);
    const int32_t s = GetSpacing();
    auto occupied = [this](int32_t first, int32_t second) {
        return (corners[first] != nullptr ? 1 : 0) + (corners[second] != nullptr ? 1 : 0);
    };
    const int32_t width =
        extentLeft + extentRight + s * std::max(occupied(TopRight, BottomRight), occupied(TopLeft, BottomLeft));
    const int32_t height =
        extentTop + extentBottom + s * std::max(occupied(BottomLeft, BottomRight), occupied(TopLeft, TopRight));
    a.consumedWidth += width;
    a.consumedHeight += height;
    a.remainingWidth = std::max(std::max(0, a.remainingWidth - width), innerWidth);
    a.remainingHeight = std::max(std::max(0, a.remainingHeight - height), innerHeight);
    a.gapLeft = a.gapTop = a.gapRight = a.gapBottom = 0;
}

uint8_t YLayoutCorner::GetStretchFlags()
{
    return leftBand.GetStretchFlags() | rightBand.GetStretchFlags() | topBand.GetStretchFlags() |
           bottomBand.GetStretchFlags();
}

// Switch.

void YLayoutSwitch::ShowControl(YControl* control, bool relayout)
{
    if (children.GetCount() == 0)
        return;
    YControl* first = control != nullptr ? control : children[0];
    YControl* parent = first->parent;
    {
        YControl::RestoreLiveUpdateFlag restore(first, first->topWindow->liveUpdate != 0);
        first->topWindow->liveUpdate = 0;
        for (YControl* child : children)
            child->SetVisible(child == control);
    }
    if (relayout && parent != nullptr)
        parent->UpdateLayout();
}

YRectangle YLayoutSwitch::Place(YControl*, const YRectangle& rectangle)
{
    YControl* child = nullptr;
    for (YControl* c : children)
        if (c->visible) {
            child = c;
            break;
        }
    if (child == nullptr)
        return rectangle;
    const int32_t s = GetSpacing();
    YRectangle cell = rectangle, rest = rectangle;
    if (child->layoutRatioX == 0) {
        cell.right = std::min(cell.right, rectangle.left + OwnWidth(child) - 1);
        rest.left = std::min(rectangle.right, rectangle.left + OwnWidth(child) - 1 + s);
    }
    if (child->layoutRatioY == 0) {
        cell.bottom = std::min(cell.bottom, rectangle.top + OwnHeight(child) - 1);
        rest.top = std::min(rectangle.bottom, rectangle.top + OwnHeight(child) - 1 + s);
    }
    child->PlaceInRect(cell);
    if (child->layoutRatioX > 0 && child->layoutRatioY > 0)
        return EmptyRectangle;
    return rest;
}

void YLayoutSwitch::Measure(YControl*, Accumulators& a, const SizeComputer& computer)
{
    int32_t H = 0, W = 0;
    for (YControl* c : children)
        H = std::max(H, computer.GetHeight(c));
    for (YControl* c : children)
        W = std::max(W, c->plastic ? c->AdjustSize(1, H) : computer.GetWidth(c));
    a.remainingWidth = std::max(a.remainingWidth, W);
    a.remainingHeight = std::max(a.remainingHeight, H);
    a.gapLeft = a.gapTop = a.gapRight = a.gapBottom = 0;
}

uint8_t YLayoutSwitch::GetStretchFlags()
{
    uint8_t flags = 0;
    for (YControl* c : children) {
        uint8_t own = 0;
        c->GetStretchFlags(own);
        flags |= own;
    }
    return flags;
}

// Occupy border.

void YLayoutOccupyBorder::AddControl(YControl*)
{
    YStream::ThrowNotImplemented("add control to occupy-space layout");
}

YRectangle YLayoutOccupyBorder::Place(YControl*, const YRectangle& r)
{
    const int32_t left = r.left + marginLeft, top = r.top + marginTop;
    return {left, top, std::max(left, r.right - marginRight), std::max(top, r.bottom - marginBottom)};
}

void YLayoutOccupyBorder::Measure(YControl*, Accumulators& a, const SizeComputer&)
{
    const int32_t s = GetSpacing();
    const int32_t vertical = marginTop + s + marginBottom;
    const int32_t horizontal = marginLeft + s + marginRight;
    a.consumedHeight += vertical;
    a.remainingHeight = std::max(0, a.remainingHeight - vertical);
    a.consumedWidth += horizontal;
    a.remainingWidth = std::max(0, a.remainingWidth - horizontal);
    a.remainingHeight = std::max(a.remainingHeight, marginTop + marginBottom);
    a.gapLeft = a.gapTop = a.gapRight = a.gapBottom = 0;
}
