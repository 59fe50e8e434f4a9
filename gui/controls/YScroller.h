#pragma once
// A container with optional scroll bars around an inner panel that it moves with the bars; the
// viewer shows one read-only rich text in it, sized to a pleasant part of the screen.
#include "gui/core/control/YControl.h"
#include "gui/core/events/YEvent.h"

class YContainer;
class YScrollBar;
class YStaticMultiLine;

class YScroller : public YControl
{
public:
    // Bits of the bars argument.
    static constexpr uint8_t BarHorizontal = 1;
    static constexpr uint8_t BarVertical = 2;

    YScroller(YControl* parent, const YString& name, uint8_t bars, int32_t type);
    static YScroller* CreateForXml(YControl* parentControl)
    {
        return new YScroller(parentControl, YString(), BarHorizontal | BarVertical, TypeEmpty);
    }

    // "hscrollbar" and "vscrollbar" show or hide the bars.
    void LoadFromXml(YXmlItem* item) override;
    // A dimension with a visible bar asks for nothing: the scroller may be smaller there.
    void GetContentSize(int32_t& contentWidth, int32_t& contentHeight) override;
    void GetStretchFlags(uint8_t& flags) override { flags = StretchX | StretchY; }
    // The bars get the content's extent against the client; the container moves by them.
    void Arrange() override;
    void Actualise() override;
    // The wheel scrolls vertically.
    bool OnEvent(YSystemEvent* event) override;

    void OnBarChange(YOnNotifyParams* params);

    YScrollBar* verticalBar;
    YScrollBar* horizontalBar;
    YContainer* container;
};

class YViewer : public YScroller
{
public:
    // With autosize the text takes about the proportions of the work area.
    YViewer(YControl* parent, const YString& name, const YContentRef& content, bool autosize);

    YStaticMultiLine* text;

private:
    void SizeToWorkArea();
};
