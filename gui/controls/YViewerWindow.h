#pragma once
// A longer rich text (plain or STML, such as a help page or a report) in a scrolling viewer
// with one "Ok" button.
#include "core/YContentData.h"
#include "gui/core/control/YControl.h"

class YButton;
class YLayoutBottom;
class YViewer;

class YViewerWindow : public YWindow
{
public:
    // The viewer shares the text; an empty caption reads "Information".
    YViewerWindow(YControl* owner, const YString& name, const YContentRef& text, const YString& caption,
                  uint8_t taskbar);

    YViewer* viewer = nullptr;
};
