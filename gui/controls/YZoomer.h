#pragma once
// A window onto a continuous range: a scroll bar for the position of the visible span and up
// to three flat buttons that zoom in, zoom out and show the whole range. The doubles map onto
// the bar's fixed integer scale.
#include "gui/core/control/YControl.h"

class YButton;
class YScrollBar;

class YZoomer : public YControl
{
public:
    // The bar's scale: 0 to 2^30 - 1.
    static constexpr int32_t BarScale = 1073741823;
    // Bits of the buttons argument.
    static constexpr uint8_t ButtonZoomIn = 1;
    static constexpr uint8_t ButtonZoomOut = 2;
    static constexpr uint8_t ButtonZoomDefault = 4;

    // Orientation 1 is horizontal, any other value vertical.
    YZoomer(YControl* parent, const YString& name, int32_t orientation, double minimum, double maximum, uint8_t buttons,
            double minimalPageSize);
    // The XML form: the children come with LoadFromXml.
    YZoomer(YControl* parent, const YString& name);
    static YZoomer* CreateForXml(YControl* parentControl) { return new YZoomer(parentControl, YString()); }

    // Limits the view to the range and shows it on the bar and the buttons; with notify posts
    // the change and repaints the linked control.
    void Update(bool notify);
    void SetPosition(double value, bool notify);
    void SetPageSize(double value, bool notify);
    void SetValues(double newMinimum, double newMaximum, double newPosition, double newPageSize, bool notify);
    // Keeps the centre of the view.
    void ZoomIn(bool notify);
    void ZoomOut(bool notify);
    // Keeps the anchor value at its place in the view.
    void ZoomInAt(double anchor, bool notify);
    void ZoomOutAt(double anchor, bool notify);
    void ZoomDefault(bool notify);
    // The page becomes the share of the range, centred where the view was.
    void SetZoom(double share, bool notify);

    void OnScrollBarChanged(YOnNotifyParams* params);

    // Common attributes, "vertical", "mmin", "mmax", "minpagesize", "pagesize", "position".
    void LoadFromXml(YXmlItem* item) override;
    void WriteHelp(YXmlItem* item) override;
    bool ProvidesItemHelp() override { return true; }
    bool SaveState(YXmlItem* item) override;
    void LoadState(YXmlItem* item) override;

    YScrollBar* scrollBar = nullptr;
    YButton* zoomInButton = nullptr;
    YButton* zoomOutButton = nullptr;
    YButton* defaultButton = nullptr;
    double minimum = 0;
    double maximum = 1;
    double minimalPageSize = 0.1;
    double position = 0;
    double pageSize = 1;
    // Not owned; when set they receive the start and the end of the view after every update.
    double* visibleStart = nullptr;
    double* visibleEnd = nullptr;
    // Not owned; repainted after every notifying update.
    YControl* repaintedControl = nullptr;
    double zoomFactor = 0.8;
    // The share of the page one arrow of the bar moves.
    double scrollStepShare = 0.15;

private:
    void CreateChildren(int32_t orientation, uint8_t buttons);
    void OnZoomIn(YOnClickParams*) { ZoomIn(true); }
    void OnZoomOut(YOnClickParams*) { ZoomOut(true); }
    void OnZoomDefault(YOnClickParams*) { ZoomDefault(true); }
};
