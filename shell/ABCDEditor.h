#pragma once
// The "ABCD morphing" window: a square pad whose corners are the snapshots A, B, C and D; the
// handle's place sets every parameter of the shell to the bilinear mix of its four values.
#include <cstdint>

#include "core/YList.h"
#include "core/YXmlItem.h"
#include "gui/core/control/YControl.h"
#include "shell/YCorvalenAudioEffectPlugin.h"

class YCorvalenAudioEffectPlugin::ABCDEditor : public YWindow
{
public:
    // A parameter's normalised value in A, B, C and D.
    struct Corners
    {
        double value[4] = {};
    };

    // Reads A to D through a scratch shell of the same product, so that the live settings
    // never change while the window opens; the window starts on the current snapshot's
    // corner when it is one of A to D, else in the centre.
    ABCDEditor(YControl* ownerControl, YCorvalenAudioEffectPlugin* morphed);
    ~ABCDEditor() override;

    // Sets the shell's parameters to the mix at the current position.
    void ApplyMorph();
    // Moves the handle (each coordinate held to 0..1), repaints and applies the morph.
    void MoveTo(double newX, double newY);

    void PaintContent(YDrawer* drawer) override;
    bool OnEvent(YSystemEvent* event) override;
    int32_t GetCursor(int32_t px, int32_t py, YCursor*& custom) override;

    // The handle's rectangle in control coordinates (inclusive).
    YRectangle GetHandleRect() const;
    // The pad inside the outer rectangle.
    YRectangle GetPadRect() const;

    YCorvalenAudioEffectPlugin* shell;
    YArray<Corners> values;
    YXmlItem savedSettings;
    double x = 0.5;
    double y = 0.5;
    bool dragging = false;
    int32_t grabX = 0;
    int32_t grabY = 0;
};
