#pragma once
// The text prompt: a prompt above an edit field, an on-screen keyboard below it, "Ok" and
// optionally "Cancel". Modal (RunEditTextDialog) or modeless (the confirmed text goes to a
// handler).
#include "core/YCharClass.h"
#include "core/YContentData.h"
#include "gui/core/control/YControl.h"

class YButton;
class YEdit;
class YKeyboardControl;
class YStatic;

class YEditTextDialog : public YControl
{
public:
    YEditTextDialog(YControl* owner, const YContentRef& prompt, const YString& text, bool withCancel,
                    const YString& windowCaption, const YCharFilter::Interface* filter, bool password, bool multiLine);

    // The close handlers, then, when confirmed, the text event with the edit's text.
    void OnClose() override;

    YStatic* promptStatic = nullptr;
    YButton* okButton = nullptr;
    YButton* cancelButton = nullptr;
    YEdit* edit = nullptr;
    YKeyboardControl* keyboard = nullptr;
    YEvent<YOnStringParams> onText;
};

// True, with the edited text in text, when the prompt was confirmed ("Ok" or Enter).
bool RunEditTextDialog(const YContentRef& prompt, YString& text, bool withCancel, YControl* owner,
                       const YString& caption, const YCharFilter::Interface* filter = &YCharFilter::AllFilter::Instance,
                       bool password = false);
// The same prompt without waiting; the caller owns the dialog. The handler gets each confirmed
// text.
YEditTextDialog* RunEditTextDialogModeless(const YContentRef& prompt, const YString& text,
                                           const YHandlerNoAdditionals& handler, bool withCancel, YControl* owner,
                                           const YString& caption,
                                           const YCharFilter::Interface* filter = &YCharFilter::AllFilter::Instance,
                                           bool password = false);
