#pragma once
// A direction in the plane: a unit vector (or zero) shown as a circle with a line from its
// centre, set by clicking or dragging with the left button.
#include "core/YValue.h"
#include "graphics/YVector2DT.h"
#include "gui/core/control/YControl.h"

using YVector2DBinding = YValueBinding<YVector2DT<double>>;

inline YVector2DBinding BindVector2DValue(YVector2DT<double> vector)
{
    YVector2DBinding binding(nullptr);
    binding.fallback = vector;
    binding.set = true;
    return binding;
}

// The vector divided by its length; a zero vector stays zero.
YVector2DT<double> NormalizeVector2D(YVector2DT<double> vector);
// Two numbers as "x,y", else as "x;y"; any text is accepted.
YVector2DT<double> ParseVector2D(const YString& text);

class YVector2DEditor : public YControl
{
public:
    // Option bit: positive y points up on screen.
    static constexpr uint32_t YAxisUp = 0x01;

    YVector2DEditor(YControl* parent, const YString& name, YVector2DBinding binding);
    static YVector2DEditor* CreateForXml(YControl* parentControl)
    {
        return new YVector2DEditor(parentControl, YString(), YVector2DBinding(nullptr));
    }

    void SetValueBinding(const YVector2DBinding& binding);
    // Window coordinates.
    void SetValueFromPoint(int32_t x, int32_t y);
    YVector2DT<double> GetValue() const { return *value.current; }
    bool IsYAxisUp() const { return (vectorOptions & YAxisUp) != 0; }
    void SetYAxisUp(bool on);

    void LoadFromXml(YXmlItem* item) override;
    void WriteHelp(YXmlItem* item) override;
    bool OnEvent(YSystemEvent* event) override;
    bool SaveState(YXmlItem* item) override;
    void LoadState(YXmlItem* item) override;
    void GetContentSize(int32_t& width, int32_t& height) override;
    void PaintContent(YDrawer* drawer) override;

    YValueStorage<YVector2DT<double>> value{YVector2DBinding(nullptr)};
    uint32_t vectorOptions = 0;
};
