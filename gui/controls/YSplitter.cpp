/*
 * Lays child controls out in a grid and lets the user drag the bars between them. Cells are stored
 * row by row, while the sizes live in two lists of extents, one for rows and one for columns, and
 * both axes share the same helpers. Arrange refreshes the minima, fits the extents to the client
 * area and places the controls; painting and hit testing derive the bar positions from those
 * extents. A press stores the bars that were hit, moves shift size between the two neighbours and
 * request a new layout, and a release ends the drag. The grid has to be sized before cells are
 * filled or saved sizes are loaded.
 */
#include "gui/controls/YSplitter.h"

#include "core/YFormatter.h"
#include "core/YXmlItem.h"
#include "gui/core/control/YHelp.h"
#include "gui/core/control/YStyle.h"
#include "gui/core/events/YSystemEvent.h"
#include "gui/core/xml/YXmlAttributeReader.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kMetricRowBar = 23;    // "hsplittersize"
constexpr int32_t kMetricColumnBar = 24; // "vsplittersize"
constexpr int32_t kBetweenRows = 1;
constexpr int32_t kBetweenColumns = 2;
constexpr int32_t kCursorSize = 10;
constexpr int32_t kCursorUpDown = 11;
constexpr int32_t kCursorLeftRight = 12;

// Extents keep fractions, but placing and bar positions both cut them with this function. Using
// another rounding in one place would shift the bars against the gaps between the cells.
int32_t Whole(double size)
{
    return static_cast<int32_t>(size);
}

// Where the bar after entry index starts, counted from the client edge.
int32_t BarStart(const std::vector<YSplitter::Extent>& extents, int32_t index, int32_t barSize)
{
    // Each size is cut before adding, as Arrange does. Sizes 100.7 and 50.2 with bars of 4 put the
    // bar after index 1 at 100 + 50 + 4 = 154; the 4 is the one bar before it.
    int32_t start = 0;
    for (int32_t i = 0; i <= index; ++i)
        start += Whole(extents[i].size);
    return start + index * barSize;
}

// The bar whose span holds the offset from the client edge, or -1.
int32_t BarAt(const std::vector<YSplitter::Extent>& extents, int32_t offset, int32_t barSize, int32_t& grab)
{
    // The last entry has no bar after it, so n entries are searched for n - 1 bars. The span is
    // half open: a bar of 4 starting at 100 holds the offsets 100 to 103. With a bar size of 0
    // nothing is ever hit. The grab argument is written only on a hit.
    for (int32_t k = 0; k + 1 < static_cast<int32_t>(extents.size()); ++k) {
        const int32_t start = BarStart(extents, k, barSize);
        if (offset >= start && offset < start + barSize) {
            grab = offset - start;
            return k;
        }
    }
    return -1;
}

// These patterns are the names in the saved window state. If one changes, LoadState no longer
// finds sizes saved before and keeps the current ones.
const YString& RowKeyPattern()
{
    static const YString pattern = YString::BorrowStatic("row{0}");
    return pattern;
}

const YString& ColumnKeyPattern()
{
    static const YString pattern = YString::BorrowStatic("columns{0}");
    return pattern;
}

YString Key(const YString& pattern, int32_t index)
{
    return YFormatter(pattern).Arg(index).ToString();
}

} // namespace

YSplitter::YSplitter(YControl* parentControl, const YString& splitterName, bool framed)
    : YPanel(parentControl, splitterName, framed)
{
    if (!framed)
        controlType = TypeNoBackground;
    // The panel's constructor sets passive, but a splitter has to handle the mouse itself.
    ClearPassive();
}

// Without a style the bars have no thickness: the cells touch and no bar can be grabbed.
int32_t YSplitter::ColumnBarSize()
{
    YStyle* current = GetStyle();
    return current != nullptr ? current->GetMetric(kMetricColumnBar) : 0;
}

int32_t YSplitter::RowBarSize()
{
    YStyle* current = GetStyle();
    return current != nullptr ? current->GetMetric(kMetricRowBar) : 0;
}

// Cells that exist in both grids keep their controls, and the surviving rows and columns keep
// their sizes. Controls in dropped cells are only forgotten here, not deleted. Negative counts
// become 0.
void YSplitter::SetGridSize(int32_t columnCount, int32_t rowCount)
{
    {
        auto guard = LockExclusive();
        columnCount = std::max(0, columnCount);
        rowCount = std::max(0, rowCount);
        // The cells need a new vector because their index depends on the column count: going from
        // 2 to 3 columns moves cell (0, 1) from index 2 to index 3. The cast makes the product a
        // size_t, which an int could not always hold.
        std::vector<Cell> resized(static_cast<size_t>(columnCount) * rowCount);
        const int32_t oldColumns = GetColumnCount();
        for (int32_t r = 0; r < std::min(rowCount, GetRowCount()); ++r)
            for (int32_t c = 0; c < std::min(columnCount, oldColumns); ++c)
                resized[r * columnCount + c] = cells_[r * oldColumns + c];
        cells_ = std::move(resized);
        rows_.resize(rowCount);
        columns_.resize(columnCount);
    }
    if (topWindow != nullptr && topWindow->liveUpdate)
        UpdateLayout();
}

// Positions outside the grid are ignored, so SetGridSize comes first. The minimal size is copied
// into the cell at this moment. Column and row take their share from the control set last, so
// later cells of a column override earlier ones. Clearing a cell leaves the shares alone.
void YSplitter::SetCellControl(int32_t column, int32_t row, YControl* control)
{
    auto guard = LockExclusive();
    if (column < 0 || row < 0 || column >= GetColumnCount() || row >= GetRowCount())
        return;
    Cell& cell = cells_[row * GetColumnCount() + column];
    cell.control = control;
    if (control == nullptr) {
        cell.minimalWidth = 1;
        cell.minimalHeight = 1;
        return;
    }
    control->UpdateMinimalSizes();
    cell.minimalWidth = control->minimalWidth;
    cell.minimalHeight = control->minimalHeight;
    columns_[column].size = control->layoutRatioX;
    rows_[row].size = control->layoutRatioY;
}

// Writes into the extents, so callers hold the exclusive lock. Starting again from 0 lets a
// minimum shrink when a cell changed. Each result is one more than the largest cell needs: widths
// of 40 and 60 in a column give 61.
void YSplitter::ComputeExtentMinima()
{
    for (Extent& column : columns_)
        column.minimalSize = 0;
    for (Extent& row : rows_)
        row.minimalSize = 0;
    for (int32_t r = 0; r < GetRowCount(); ++r)
        for (int32_t c = 0; c < GetColumnCount(); ++c) {
            const Cell& cell = GetCell(c, r);
            columns_[c].minimalSize = std::max(columns_[c].minimalSize, cell.minimalWidth);
            rows_[r].minimalSize = std::max(rows_[r].minimalSize, cell.minimalHeight);
        }
    for (Extent& column : columns_)
        ++column.minimalSize;
    for (Extent& row : rows_)
        ++row.minimalSize;
}

// Sizes 100, 100 and 200 with a total of 200 first become 50, 50 and 100. With minima 70, 20 and
// 20 the first lacks 20, which the second gives up: 70, 30 and 100. Givers are asked in order,
// each down to its minimum, until the lack is covered. If the surplus is too small, the
// proportional sizes stay, even below the minima.
void YSplitter::Distribute(std::vector<Extent>& extents, int32_t total)
{
    const double target = std::max(0, total);
    double sum = 0;
    // Each entry counts for at least 1, so the sum is 0 only for an empty list and the division
    // below is always defined.
    for (const Extent& extent : extents)
        sum += std::max(1.0, extent.size);
    // Sizes that already add up to the target are left alone, so a repeated layout does not move
    // the bars. The upper bound is at least 1 because std::clamp needs ordered bounds, also for a
    // target of 0.
    if (target != sum && sum > 0)
        for (Extent& extent : extents)
            extent.size = std::clamp(extent.size * target / sum, 1.0, std::max(1.0, target));

    int64_t deficit = 0, surplus = 0;
    for (const Extent& extent : extents) {
        const int64_t d = static_cast<int64_t>(extent.size - extent.minimalSize);
        (d < 0 ? deficit : surplus) += d < 0 ? -d : d;
    }
    if (deficit <= 0 || surplus < deficit)
        return;
    for (Extent& extent : extents) {
        const int64_t d = static_cast<int64_t>(extent.size - extent.minimalSize);
        if (d < 0) {
            extent.size = extent.minimalSize;
        } else {
            const int64_t given = std::min(d, deficit);
            extent.size -= static_cast<double>(given);
            deficit -= given;
        }
    }
}

void YSplitter::GetContentSize(int32_t& contentWidth, int32_t& contentHeight)
{
    // The exclusive lock is needed although this only reports a size, because the minima are
    // recomputed in place.
    auto guard = LockExclusive();
    ComputeExtentMinima();
    // Three columns have two bars: minima of 61 each and bars of 5 ask for 183 + 10 = 193. The
    // std::max keeps an empty grid from counting minus one bar.
    contentWidth = ColumnBarSize() * std::max(0, GetColumnCount() - 1);
    for (const Extent& column : columns_)
        contentWidth += column.minimalSize;
    contentHeight = RowBarSize() * std::max(0, GetRowCount() - 1);
    for (const Extent& row : rows_)
        contentHeight += row.minimalSize;
}

void YSplitter::GetStretchFlags(uint8_t& flags)
{
    auto guard = LockShared();
    flags = 0;
    for (const Cell& cell : cells_)
        if (cell.control != nullptr && cell.control->visible) {
            if (cell.control->layoutRatioX > 0)
                flags |= StretchX;
            if (cell.control->layoutRatioY > 0)
                flags |= StretchY;
        }
}

void YSplitter::Arrange()
{
    YPanel::Arrange();
    auto guard = LockExclusive();
    ComputeExtentMinima();
    const int32_t v = ColumnBarSize(), h = RowBarSize();
    const int32_t clientWidth = clientRect.right - clientRect.left + 1;
    const int32_t clientHeight = clientRect.bottom - clientRect.top + 1;
    // Only the room left between the bars is shared out. From here on the sizes are pixels, and
    // the next layout uses them as shares again, so a resized window keeps the proportions.
    Distribute(columns_, clientWidth - v * std::max(0, GetColumnCount() - 1));
    Distribute(rows_, clientHeight - h * std::max(0, GetRowCount() - 1));
    int32_t left = clientRect.left;
    for (int32_t c = 0; c < GetColumnCount(); ++c) {
        // Rectangles are inclusive: a column of 100 at left 0 covers 0 to 99, its bar starts at
        // 100, and the next column follows after the bar.
        const int32_t w = Whole(columns_[c].size);
        int32_t top = clientRect.top;
        for (int32_t r = 0; r < GetRowCount(); ++r) {
            const int32_t rowHeight = Whole(rows_[r].size);
            if (YControl* control = GetCell(c, r).control)
                control->PlaceInRect({left, top, left + w - 1, top + rowHeight - 1});
            top += rowHeight + h;
        }
        left += w + v;
    }
}

// Bars are drawn between entries only, over the full client height or width, and the one being
// dragged is passed to the style as active.
void YSplitter::PaintContent(YDrawer* drawer)
{
    auto guard = LockShared();
    YStyle* current = GetStyle();
    if (current == nullptr)
        return;
    const int32_t v = ColumnBarSize(), h = RowBarSize();
    for (int32_t k = 0; k + 1 < GetColumnCount(); ++k) {
        const int32_t left = clientRect.left + BarStart(columns_, k, v);
        current->DrawSplitter(this, drawer, left, clientRect.top, left + v - 1, clientRect.bottom, kBetweenColumns,
                              k == draggedColumnBar);
    }
    for (int32_t k = 0; k + 1 < GetRowCount(); ++k) {
        const int32_t top = clientRect.top + BarStart(rows_, k, h);
        current->DrawSplitter(this, drawer, clientRect.left, top, clientRect.right, top + h - 1, kBetweenRows,
                              k == draggedRowBar);
    }
}

// Both results can be set at once, which is the crossing of two bars. A point outside the client
// area gives -1 twice and leaves the remembered offsets untouched. GetCursor asks without
// remember, so hovering does not disturb them.
void YSplitter::HitTestBars(int32_t px, int32_t py, bool remember, int32_t& columnBar, int32_t& rowBar)
{
    auto guard = LockShared();
    columnBar = -1;
    rowBar = -1;
    if (px < clientRect.left || px > clientRect.right || py < clientRect.top || py > clientRect.bottom)
        return;
    int32_t grabX = 0, grabY = 0;
    columnBar = BarAt(columns_, px - clientRect.left, ColumnBarSize(), grabX);
    rowBar = BarAt(rows_, py - clientRect.top, RowBarSize(), grabY);
    if (remember) {
        grabOffsetX = grabX;
        grabOffsetY = grabY;
    }
}

// With sizes 100, 100, 100, bars of 4, index 1 and position 150, the entry before the bar gets 150
// - 104 = 46 and the one after it 154. Both minima limit the move; if the pair is too small for
// both, the first keeps its minimum and the second takes the rest. An index of -1 does nothing, so
// callers need not check which axis is dragged.
void YSplitter::DragBar(std::vector<Extent>& extents, int32_t index, int32_t position, int32_t barSize)
{
    if (index < 0 || index + 1 >= static_cast<int32_t>(extents.size()))
        return;
    double wanted = position;
    for (int32_t i = 0; i < index; ++i)
        wanted -= extents[i].size + barSize;
    Extent& before = extents[index];
    Extent& after = extents[index + 1];
    const double both = std::trunc(before.size + after.size);
    before.size = std::max<double>(before.minimalSize, std::min(wanted, both - after.minimalSize));
    after.size = both - before.size;
}

bool YSplitter::OnEvent(YSystemEvent* event)
{
    const int32_t px = event->x - windowX, py = event->y - windowY;
    switch (event->type) {
    case YSystemEvent::LeftDown: {
        int32_t columnBar, rowBar;
        // Remembers where inside the bar the press was, so that the first move does not make the
        // bar jump.
        HitTestBars(px, py, true, columnBar, rowBar);
        if (columnBar >= 0 || rowBar >= 0) {
            {
                auto guard = LockExclusive();
                draggedColumnBar = columnBar;
                draggedRowBar = rowBar;
            }
            InvalidateControl();
        }
        return true;
    }
    // The braces end the lock's scope before the repaint is requested; the case then continues
    // below them.
    case YSystemEvent::LeftUp: {
        auto guard = LockExclusive();
        draggedColumnBar = -1;
        draggedRowBar = -1;
    }
        InvalidateControl();
        return true;
    case YSystemEvent::MouseMove:
        if ((event->modifiers & YSystemEvent::LeftButton) != 0) {
            {
                auto guard = LockExclusive();
                // A press 3 pixels into a bar and a pointer now at 153 put the bar's start at 150,
                // counted from the client edge. At a crossing both calls move something.
                DragBar(columns_, draggedColumnBar, px - grabOffsetX - clientRect.left, ColumnBarSize());
                DragBar(rows_, draggedRowBar, py - grabOffsetY - clientRect.top, RowBarSize());
            }
            // The layout is requested only after the lock is released, and only when a bar is
            // held. Other moves with the button down are just consumed.
            if (draggedColumnBar >= 0 || draggedRowBar >= 0)
                UpdateLayout();
            return true;
        }
        break;
    default:
        break;
    }
    return YControl::OnEvent(event);
}

int32_t YSplitter::GetCursor(int32_t px, int32_t py, YCursor*& custom)
{
    // During a drag the held bars decide the cursor, so it stays the same when a minimum stops the
    // bar and the pointer runs on.
    int32_t columnBar = draggedColumnBar, rowBar = draggedRowBar;
    if (columnBar < 0 && rowBar < 0)
        HitTestBars(px, py, false, columnBar, rowBar);
    if (columnBar >= 0 && rowBar >= 0)
        return kCursorSize;
    if (rowBar >= 0)
        return kCursorUpDown;
    if (columnBar >= 0)
        return kCursorLeftRight;
    return YControl::GetCursor(px, py, custom);
}

void YSplitter::LoadFromXml(YXmlItem* item)
{
    YControl::LoadFromXml(item);
    const YXmlAttributeReader read(item);
    int32_t background = 0, columnCount = 1, rowCount = 1;
    if (read.Int("background", background))
        controlType = background != 0 ? TypeControl : TypeNoBackground;
    read.Int("columns", columnCount);
    read.Int("rows", rowCount);
    // A grid larger than any window could show is a broken description.
    constexpr int32_t kMaximalCells = 65536;
    columnCount = std::clamp(columnCount, 0, kMaximalCells);
    // The row limit depends on the columns, so the product never passes the maximum: 300 columns
    // allow 65536 / 300 = 218 rows.
    rowCount = std::clamp(rowCount, 0, columnCount > 0 ? kMaximalCells / columnCount : kMaximalCells);
    SetGridSize(columnCount, rowCount);
    // With 2 columns, three children land in (0, 0), (1, 0) and (0, 1). Cells left over stay
    // empty, and children left over get no cell. The children must exist by now, or the grid stays
    // empty.
    std::vector<YControl*> made(children.begin(), children.end());
    size_t taken = 0;
    for (int32_t r = 0; r < rowCount && taken < made.size(); ++r)
        for (int32_t c = 0; c < columnCount && taken < made.size(); ++c)
            SetCellControl(c, r, made[taken++]);
}

bool YSplitter::SaveState(YXmlItem* item)
{
    YControl::SaveState(item);
    auto guard = LockShared();
    for (int32_t r = 0; r < GetRowCount(); ++r)
        item->SetAttribute(Key(RowKeyPattern(), r), rows_[r].size);
    for (int32_t c = 0; c < GetColumnCount(); ++c)
        item->SetAttribute(Key(ColumnKeyPattern(), c), columns_[c].size);
    return true;
}

// Only rows and columns that exist now are looked up; a missing key keeps the current size. The
// loaded numbers act as shares, so a state saved at another window size is scaled by the next
// Arrange.
void YSplitter::LoadState(YXmlItem* item)
{
    YControl::LoadState(item);
    auto guard = LockExclusive();
    const auto load = [item](std::vector<Extent>& extents, const YString& pattern) {
        for (int32_t i = 0; i < static_cast<int32_t>(extents.size()); ++i) {
            const YString key = Key(pattern, i);
            if (!item->HasAttribute(key))
                continue;
            // A size that is no positive number would spoil every share.
            if (const double size = item->GetAttribute(key).ToDouble(); std::isfinite(size) && size > 0)
                extents[i].size = size;
        }
    };
    load(rows_, RowKeyPattern());
    load(columns_, ColumnKeyPattern());
}

void YSplitter::WriteHelp(YXmlItem* item)
{
    auto guard = LockShared();
    YPanel::WriteHelp(item);
    YWriteHelpKind(item, "Splitter", "Splitter is typically used to subdivide an area between multiple editors. ",
                   {"<control>Drag a separator</control> to resize a row or column.",
                    "<control>Drag a crossing of two separators</control> to resize all affected rows and columns."});
}
