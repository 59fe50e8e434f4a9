#pragma once
// The simplest controls: plain panels, spacers, static texts and images, and panels painted
// with a vertical gradient.
#include "graphics/YColor.h"
#include "gui/core/control/YControlContent.h"

class YPanel : public YControl
{
public:
    // Framed panels have the panel type; others are empty.
    YPanel(YControl* parentControl, const YString& controlName, bool framed);
    static YPanel* CreateForXml(YControl* parentControl) { return new YPanel(parentControl, YString(), true); }
};

// The panel of the "container" element: unframed, a control class of its own; made from XML
// it starts a help group.
class YContainer : public YPanel
{
public:
    YContainer(YControl* parentControl, const YString& controlName) : YPanel(parentControl, controlName, false) {}
    static YContainer* CreateForXml(YControl* parentControl);
};

// Takes room and nothing else.
class YSpacer : public YControl
{
public:
    YSpacer(YControl* parentControl, const YString& controlName, int32_t spaceWidth, int32_t spaceHeight);
};

class YStatic : public YControlContent
{
public:
    YStatic(YControl* parentControl, const YString& controlName, const YContentRef& content, bool keepRatio);
    // An empty single-line text.
    static YStatic* CreateForXml(YControl* parentControl);
};

// A static whose text always wraps.
class YStaticMultiLine : public YStatic
{
public:
    YStaticMultiLine(YControl* parentControl, const YString& controlName, const YString& text, uint8_t textFlags);
    static YStaticMultiLine* CreateForXml(YControl* parentControl);
};

class YPanelGradient : public YStatic
{
public:
    YPanelGradient(YControl* parentControl, const YString& controlName, const YContentRef& content);

    // A framed edge line for every edge index that is set, then the gradient inside, then the
    // content over it.
    void PaintContent(YDrawer* drawer) override;
    int32_t GetCursor(int32_t px, int32_t py, YCursor*& custom) override;
    // A left press is the panel's press; every event is then handled as by any control.
    bool OnEvent(YSystemEvent* event) override;
    // Posts the change event.
    virtual void OnPress();

    // Style colour indices of the top and bottom colours.
    int32_t colourIndex1 = 3;
    int32_t colourIndex2 = 4;
    // Used instead of the style colours when their alpha is not 0.
    YColor explicitColour1;
    YColor explicitColour2;
    // Style colour indices of the left, right, top and bottom edge lines; -1 draws none.
    int32_t edgeIndices[4] = {-1, -1, -1, -1};
    // Brightness of colour 1, colour 2 and the left, right, top and bottom edges.
    float factors[6] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
};

class YPanelGradientBlack : public YPanelGradient
{
public:
    YPanelGradientBlack(YControl* parentControl, const YString& controlName, const YContentRef& content,
                        bool withBorders);
};

class YPanelGradientRed : public YPanelGradient
{
public:
    YPanelGradientRed(YControl* parentControl, const YString& controlName, const YContentRef& content);
};

// The element creators of this layer.
void YRegisterControlCreators();
