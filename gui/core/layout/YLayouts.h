#pragma once
// The side layouts (a strip along one edge) and the client layouts (a stack or row over all
// that is left), with the stack and row arithmetic they share.
#include "gui/core/layout/YLayout.h"

class YLayoutSideBase : public YLayout
{
public:
    using YLayout::YLayout;

    // "space": the control's layout space.
    void LoadControlFromXml(YControl* child, YXmlItem* item) override;

    // t: the largest width (height) the computer gives a visible child; answers the number of
    // visible children.
    int32_t GetMaxChildWidth(int32_t& t, const SizeComputer& computer) const;
    int32_t GetMaxChildHeight(int32_t& t, const SizeComputer& computer) const;
    // R: ratio sum, F: fixed part with spacing, PR and P: plastic lengths with and without a
    // ratio. Plastic children get their length for the strip's thickness t here.
    int32_t SumVertical(int32_t& R, int32_t& F, int32_t& PR, int32_t& P, int32_t t, const SizeComputer& computer);
    int32_t SumHorizontal(int32_t& R, int32_t& F, int32_t& PR, int32_t& P, int32_t t, const SizeComputer& computer);
    void StackVertical(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t fixedPart, int32_t ratioSum);
    void StackHorizontal(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t fixedPart, int32_t ratioSum);
    // The length a stack (row) needs so that every ratio child gets at least its own size.
    int32_t NeededHeight(int32_t fixedPart, int32_t ratioSum, const SizeComputer& computer) const;
    int32_t NeededWidth(int32_t fixedPart, int32_t ratioSum, const SizeComputer& computer) const;
};

class YLayoutSide : public YLayoutSideBase
{
public:
    static constexpr int32_t Left = 0;
    static constexpr int32_t Top = 1;
    static constexpr int32_t Right = 2;
    static constexpr int32_t Bottom = 3;

    YLayoutSide(YControl* control, int32_t side) : YLayoutSideBase(control), direction(side) {}

    YRectangle Place(YControl* control, const YRectangle& rectangle) override;
    void Measure(YControl* control, Accumulators& accumulators, const SizeComputer& computer) override;
    void MeasureMinimal(YControl* control, Accumulators& accumulators) override;
    uint8_t GetStretchFlags() override;

    int32_t direction;

private:
    void CheckDirection() const;
    // The single visible plastic child, or null.
    YControl* SinglePlasticChild() const;
};

class YLayoutLeft : public YLayoutSide
{
public:
    explicit YLayoutLeft(YControl* control) : YLayoutSide(control, Left) {}
};

class YLayoutTop : public YLayoutSide
{
public:
    explicit YLayoutTop(YControl* control) : YLayoutSide(control, Top) {}
};

class YLayoutRight : public YLayoutSide
{
public:
    explicit YLayoutRight(YControl* control) : YLayoutSide(control, Right) {}
};

class YLayoutBottom : public YLayoutSide
{
public:
    explicit YLayoutBottom(YControl* control) : YLayoutSide(control, Bottom) {}
};

class YLayoutClient : public YLayoutSideBase
{
public:
    static constexpr int32_t Row = 0;
    static constexpr int32_t Column = 1;

    YLayoutClient(YControl* control, int32_t layoutOrientation)
        : YLayoutSideBase(control), orientation(layoutOrientation)
    {}

    // Fills the whole rectangle and leaves nothing.
    YRectangle Place(YControl* control, const YRectangle& rectangle) override;
    void Measure(YControl* control, Accumulators& accumulators, const SizeComputer& computer) override;
    uint8_t GetStretchFlags() override;

    int32_t orientation;
};

class YLayoutHorizontal : public YLayoutClient
{
public:
    explicit YLayoutHorizontal(YControl* control) : YLayoutClient(control, Row) {}
};

class YLayoutVertical : public YLayoutClient
{
public:
    explicit YLayoutVertical(YControl* control) : YLayoutClient(control, Column) {}
};
