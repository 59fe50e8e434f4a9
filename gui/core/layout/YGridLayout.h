#pragma once
// The grid (a table of rows and at most 32 columns with spans and proportional columns), the
// corner layout (four corner cells around four edge bands), the switch (only the first visible
// child is placed) and the occupy border (fixed margins, nothing placed).
#include "gui/core/layout/YLayouts.h"

class YLayoutGrid : public YLayout
{
public:
    static constexpr int32_t MaxColumns = 32;

    struct Row
    {
        YControl* cells[MaxColumns] = {};
        // Working values of the last placement or measuring run.
        int32_t height = 0;
        int32_t ratio = 0;
        uint8_t allPlastic = 0;
    };

    // Columns are kept within 1..32.
    YLayoutGrid(YControl* control, int32_t columnCount, int32_t rowCount);
    ~YLayoutGrid() override;
    // A description's grid starts with one column and no cells.
    static YLayoutGrid* CreateForXml(YControl* control) { return new YLayoutGrid(control, 1, 0); }

    // A child's spans share the storage of its per-child space: column span in the low, row
    // span in the high 16 bits.
    static int32_t GetColumnSpan(const YControl* child);
    static int32_t GetRowSpan(const YControl* child);
    static void SetSpans(YControl* child, int32_t columnSpan, int32_t rowSpan);

    // The base detach, then the first cell holding the child is emptied; a row left empty goes.
    void DetachControl(YControl* child) override;
    // "columns", "rows", "verticalfill", "columnspancount" after the base attributes.
    void LoadFromXml(YXmlItem* item) override;
    // "hspan" (the cursor moves past the cells it spans), then "vspan".
    void LoadControlFromXml(YControl* child, YXmlItem* item) override;
    // Fills the cursor cell and moves the cursor on.
    void AddControl(YControl* child) override;
    YRectangle Place(YControl* control, const YRectangle& rectangle) override;
    void Measure(YControl* control, Accumulators& accumulators, const SizeComputer& computer) override;
    uint8_t GetStretchFlags() override;

    // An occupant is detached first; the row stays.
    void SetCell(int32_t column, int32_t row, YControl* child);
    // Advances the cursor one cell as AddControl does; answers the new cursor column.
    int32_t SkipCell();
    void AddCells(int32_t n);
    void AppendRow();
    // Rows beyond n go; their controls stay attached but are not placed any more.
    void SetRows(int32_t n);
    // Controls in columns at or past n are detached.
    void SetColumns(int32_t n);

    int32_t columns = 1;
    int32_t cursorRow = 0;
    int32_t cursorColumn = 0;
    // 0: off.
    int32_t columnGroupPeriod = 0;
    bool verticalFill = false;
    YArray<Row> rows;

private:
    // The column span clipped to the columns from column on (at least 1).
    int32_t ClippedColumnSpan(const YControl* child, int32_t column) const;
    // Step of placing and measuring: the row flags and heights; true when a row is all plastic.
    bool MeasureRows(bool placing, const SizeComputer* computer);
    void GrowSpannedColumns(int32_t* W, const int32_t* Q, bool placing, const SizeComputer* computer);
    void ApplyColumnGroups(int32_t* W, int32_t* Q) const;
    void SizeAllPlasticRows(const int32_t* W);
    void MoveCursorOn();
};

class YLayoutCorner : public YLayout
{
public:
    static constexpr int32_t TopLeft = 0;
    static constexpr int32_t TopRight = 1;
    static constexpr int32_t BottomLeft = 2;
    static constexpr int32_t BottomRight = 3;

    explicit YLayoutCorner(YControl* control);
    ~YLayoutCorner() override;

    // Corner controls enter through SetCorner; band controls through the bands.
    void AddControl(YControl*) override {}
    // The required "target": a corner slot or a band.
    void LoadControlFromXml(YControl* child, YXmlItem* item) override;
    // Also empties the corner cell of the child.
    void DetachControl(YControl* child) override;
    YRectangle Place(YControl* control, const YRectangle& rectangle) override;
    void Measure(YControl* control, Accumulators& accumulators, const SizeComputer& computer) override;
    uint8_t GetStretchFlags() override;

    // The previous occupant is detached; the control is attached and centred in the cell.
    void SetCorner(int32_t corner, YControl* child);
    // Each band measured alone, then raised to the minimal sizes of the corner controls.
    void ComputeCornerExtents(YControl* control);

    YLayoutVertical leftBand{nullptr};
    YLayoutVertical rightBand{nullptr};
    YLayoutHorizontal topBand{nullptr};
    YLayoutHorizontal bottomBand{nullptr};
    YControl* corners[4] = {};
    // From ComputeCornerExtents: the thickness of each side and the inner minimum.
    int32_t extentLeft = 0;
    int32_t extentTop = 0;
    int32_t extentRight = 0;
    int32_t extentBottom = 0;
    int32_t innerWidth = 0;
    int32_t innerHeight = 0;
};

class YLayoutSwitch : public YLayout
{
public:
    using YLayout::YLayout;

    // Shows the control and hides the layout's others (all of them for null), with the
    // window's live update off meanwhile so that nothing re-arranges one by one; relayout
    // then re-arranges the parent once. Other children of the parent keep their visibility.
    void ShowControl(YControl* control, bool relayout);

    YRectangle Place(YControl* control, const YRectangle& rectangle) override;
    void Measure(YControl* control, Accumulators& accumulators, const SizeComputer& computer) override;
    uint8_t GetStretchFlags() override;
};

class YLayoutOccupyBorder : public YLayout
{
public:
    YLayoutOccupyBorder(YControl* control, int32_t left, int32_t top, int32_t right, int32_t bottom)
        : YLayout(control), marginLeft(left), marginTop(top), marginRight(right), marginBottom(bottom)
    {}
    static YLayoutOccupyBorder* CreateForXml(YControl* control) { return new YLayoutOccupyBorder(control, 0, 0, 0, 0); }

    // "x1", "y1", "x2" and "y2" (else "y1" again) as left, top, right and bottom.
    void LoadFromXml(YXmlItem* item) override;
    // Holds no children: throws the not-implemented report.
    void AddControl(YControl* child) override;
    YRectangle Place(YControl* control, const YRectangle& rectangle) override;
    void Measure(YControl* control, Accumulators& accumulators, const SizeComputer& computer) override;

    int32_t marginLeft;
    int32_t marginTop;
    int32_t marginRight;
    int32_t marginBottom;
};
