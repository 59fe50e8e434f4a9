#pragma once
// The base of the placement rules a control owns for some of its children. Placement hands
// the client rectangle from layout to layout, each returning what it leaves; measuring lets
// every layout add its needs to eight accumulators. The concrete layouts build on this.
#include "core/YList.h"
#include "core/YObject.h"
#include "graphics/YRectangle.h"

#include <cstdint>

class YControl;
class YXmlItem;

class YLayout : public YObject
{
public:
    // The eight accumulators of Measure, in argument order; all start at 0.
    struct Accumulators
    {
        int32_t consumedWidth = 0;
        int32_t consumedHeight = 0;
        int32_t remainingWidth = 0;
        int32_t remainingHeight = 0;
        int32_t gapLeft = 0;
        int32_t gapTop = 0;
        int32_t gapRight = 0;
        int32_t gapBottom = 0;
    };

    // The size a child counts with, borders included.
    class SizeComputer
    {
    public:
        virtual int32_t GetWidth(const YControl* child) const = 0;
        virtual int32_t GetHeight(const YControl* child) const = 0;

    protected:
        ~SizeComputer() = default;
    };
    class CurrentSizeComputer final : public SizeComputer
    {
    public:
        int32_t GetWidth(const YControl* child) const override;
        int32_t GetHeight(const YControl* child) const override;
    };
    class MinimalSizeComputer final : public SizeComputer
    {
    public:
        int32_t GetWidth(const YControl* child) const override;
        int32_t GetHeight(const YControl* child) const override;
    };

    // Appends itself to the control's layouts (the control owns it).
    explicit YLayout(YControl* control);
    // Detaches every child; the control core removes the layout from its control.
    ~YLayout() override;
    YLayout(const YLayout&) = delete;
    YLayout& operator=(const YLayout&) = delete;

    // Virtual operations, in slot order after the destructor.
    // Reads "layoutspace", "deflayoutborderx" and "deflayoutbordery" where present.
    virtual void LoadFromXml(YXmlItem* item);
    // Reads what a layout keeps of a child's element; the base keeps nothing.
    virtual void LoadControlFromXml(YControl* child, YXmlItem* item);
    // Marks the child laid out by this layout, copies the default borders that are set and
    // appends it.
    virtual void AttachControl(YControl* child);
    // Removes the child without deleting it; a child that is not here throws "Index out of
    // range." and keeps its flags.
    virtual void DetachControl(YControl* child);
    // Attaches, then clears the child's space.
    virtual void AddControl(YControl* child);
    virtual void RemoveControl(YControl* child);
    // Places the children in part of the rectangle and returns what is left.
    virtual YRectangle Place(YControl* control, const YRectangle& rectangle);
    virtual void Measure(YControl* control, Accumulators& accumulators, const SizeComputer& computer);
    virtual void MeasureMinimal(YControl* control, Accumulators& accumulators);
    virtual void MeasureCurrent(YControl* control, Accumulators& accumulators);
    // Bit 1: the content can use more width; bit 2: more height.
    virtual uint8_t GetStretchFlags();

    // The style's layout spacing (metric 0) plus the extra spacing; 0 without children.
    int32_t GetSpacing() const;

    // Not owned, in insertion order.
    YArray<YControl*> children;
    int32_t extraSpacing = 0;
    // Not negative: copied into a child's layout borders when it is attached.
    int32_t defaultBorderX = -1;
    int32_t defaultBorderY = -1;
};
