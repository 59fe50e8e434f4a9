#pragma once
// A grid of resizable cells, one control per cell, separated by bars that the user drags to
// move the boundary between two neighbouring rows or columns. Row and column sizes are
// shares until the first arrangement and pixels afterwards; they are kept with the window
// state.
#include "gui/controls/YStatics.h"

#include <vector>

class YSplitter : public YPanel
{
public:
    struct Cell
    {
        int32_t minimalWidth = 1;
        int32_t minimalHeight = 1;
        YControl* control = nullptr;
    };
    struct Extent
    {
        double size = 100.0;
        int32_t minimalSize = 1;
    };

    YSplitter(YControl* parent, const YString& name, bool framed);
    static YSplitter* CreateForXml(YControl* parentControl) { return new YSplitter(parentControl, YString(), false); }

    // New cells are empty; new rows and columns get the share 100.
    void SetGridSize(int32_t columns, int32_t rows);
    // The cell takes the control's minimal size and gives its column and row the control's
    // layout ratios as shares; without a control the cell needs 1 x 1.
    void SetCellControl(int32_t column, int32_t row, YControl* control);
    // The column and row bar under the point (control coordinates), -1 for none; remember
    // keeps where inside the bars the point lies.
    void HitTestBars(int32_t x, int32_t y, bool remember, int32_t& columnBar, int32_t& rowBar);

    // Shares the total out in proportion to the sizes, then takes from those above their
    // minimum what those below it lack, when that is enough.
    static void Distribute(std::vector<Extent>& extents, int32_t total);

    int32_t GetColumnCount() const { return static_cast<int32_t>(columns_.size()); }
    int32_t GetRowCount() const { return static_cast<int32_t>(rows_.size()); }
    const Extent& GetColumn(int32_t index) const { return columns_[index]; }
    const Extent& GetRow(int32_t index) const { return rows_[index]; }
    const Cell& GetCell(int32_t column, int32_t row) const { return cells_[row * GetColumnCount() + column]; }

    // "background", "columns", "rows"; then the children made so far fill the cells row by row.
    void LoadFromXml(YXmlItem* item) override;
    void WriteHelp(YXmlItem* item) override;
    void GetContentSize(int32_t& contentWidth, int32_t& contentHeight) override;
    // Grows along an axis when a visible cell control wants to.
    void GetStretchFlags(uint8_t& flags) override;
    void Arrange() override;
    void PaintContent(YDrawer* drawer) override;
    bool ProvidesItemHelp() override { return true; }
    bool OnEvent(YSystemEvent* event) override;
    int32_t GetCursor(int32_t x, int32_t y, YCursor*& custom) override;
    // "row{0}" per row and "columns{0}" per column.
    bool SaveState(YXmlItem* item) override;
    void LoadState(YXmlItem* item) override;

    int32_t draggedColumnBar = -1;
    int32_t draggedRowBar = -1;
    int32_t grabOffsetX = 0;
    int32_t grabOffsetY = 0;

private:
    int32_t ColumnBarSize();
    int32_t RowBarSize();
    void ComputeExtentMinima();
    // Moves the bar after entry index so that it starts at position (client coordinates along
    // the axis); the two neighbours keep their common size.
    static void DragBar(std::vector<Extent>& extents, int32_t index, int32_t position, int32_t barSize);

    std::vector<Cell> cells_;
    std::vector<Extent> rows_;
    std::vector<Extent> columns_;
};
