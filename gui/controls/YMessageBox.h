#pragma once
// The program's own message boxes: an image, a text and one or two buttons in a small
// top-level window, run modally. The functions block in a nested loop until the box closes.
#include "core/YContentData.h"
#include "gui/core/control/YControl.h"

class YButton;
class YLayoutBottom;
class YStatic;

class YMessageDialogWindow : public YControl
{
public:
    // The buttons are made empty with modal value 1; the caller fills them.
    YMessageDialogWindow(YControl* owner, const YString& windowCaption, const YContentRef& text,
                         const YContentRef& image, int32_t buttonCount, int32_t defaultButton);

    YStatic* textStatic = nullptr;
    YStatic* imageStatic = nullptr;
    YArray<YButton*> buttons;
    // Left empty for callers that add controls below the text.
    YLayoutBottom* extraLayout = nullptr;
};

void ShowInformationMessage(const YContentRef& text, YControl* owner, const YString& caption = YString());
void ShowErrorMessage(const YContentRef& text, YControl* owner, const YString& caption = YString());
// True when the box was closed with "Yes"; Escape is off, every other way of closing is "No".
bool ShowQuestionMessage(const YContentRef& text, YControl* owner, bool yesIsDefault,
                         const YString& caption = YString());
