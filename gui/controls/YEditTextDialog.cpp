#include "gui/controls/YEditTextDialog.h"

#include "gui/controls/YButton.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YKeyboardControl.h"
#include "gui/controls/YStatics.h"
#include "gui/core/layout/YLayouts.h"
#include "gui/core/window/YWindows.h"

namespace {

constexpr char16_t BlackCircle = u'\u25CF';

bool HasSomething(const YContentRef& prompt)
{
    return prompt && !prompt->IsEmpty();
}

int32_t SaveAndClearForcedCursor()
{
    YWindows* windows = YWindows::Get();
    const int32_t saved = windows != nullptr ? windows->forcedCursor : -1;
    ClearForcedCursor();
    return saved;
}

} // namespace

YEditTextDialog::YEditTextDialog(YControl* windowOwner, const YContentRef& prompt, const YString& text, bool withCancel,
                                 const YString& windowCaption, const YCharFilter::Interface* filter, bool password,
                                 bool multiLine)
    : YControl(nullptr, YString("EditDialog"))
{
    YRectangle area;
    GetWorkArea(area, nullptr);
    InitializeWindow(windowOwner, windowCaption, 1, {0, 0}, {(area.right - area.left + 1) / 4, 1}, 0);
    saveSubControlState = 0;
    SetSizedWhenFirstArranged();
    if (windowCaption.IsEmpty())
        captionType = 0;
    auto* buttonRow = new YLayoutBottom(this);
    if (HasSomething(prompt)) {
        promptStatic = new YStatic(this, YString("Info"), prompt, false);
        promptStatic->layoutBorderX = 5;
        promptStatic->layoutBorderY = 10;
        SetClientControl(promptStatic);
    }
    edit = new YEdit(this, YString("Editor"), text, false);
    edit->SetCharFilter(filter);
    edit->layoutBorderX = 5;
    edit->layoutBorderY = 5;
    if (multiLine)
        edit->SetOption(YEdit::MultiLine, true);
    edit->SetSelection(0, 2147483647);
    if (password)
        edit->SetShowChar(BlackCircle);
    auto* keyboardRow = new YLayoutBottom(this);
    keyboard = edit->CreateKeyboard(this);
    keyboardRow->AddControl(keyboard);
    (new YLayoutBottom(this))->AddControl(edit);
    okButton =
        new YButton(this, YString("Ok"), YContentRef::WithStdIcon(YString(), kIconOk, YContentImagePosition::Left));
    okButton->modalValue = 1;
    okButton->MakeDefaultControl();
    buttonRow->AddControl(okButton);
    if (withCancel) {
        cancelButton = new YButton(this, YString("Cancel"),
                                   YContentRef::WithStdIcon(YString(), kIconCancel, YContentImagePosition::Left));
        cancelButton->modalValue = 2;
        buttonRow->AddControl(cancelButton);
    }
    edit->SetFocus();
}

void YEditTextDialog::OnClose()
{
    YControl::OnClose();
    if (modalResult == 1)
        onText.FireNow(YOnStringParams{nullptr, this, edit->GetText()});
}

bool RunEditTextDialog(const YContentRef& prompt, YString& text, bool withCancel, YControl* owner,
                       const YString& caption, const YCharFilter::Interface* filter, bool password)
{
    const int32_t saved = SaveAndClearForcedCursor();
    bool confirmed = false;
    try {
        YEditTextDialog dialog(owner, prompt, text, withCancel, caption, filter, password, false);
        if (dialog.ShowModal(owner) == 1) {
            text = dialog.edit->GetText();
            confirmed = true;
        }
    } catch (...) {
        RestoreForcedCursor(saved);
        throw;
    }
    RestoreForcedCursor(saved);
    return confirmed;
}

YEditTextDialog* RunEditTextDialogModeless(const YContentRef& prompt, const YString& text,
                                           const YHandlerNoAdditionals& handler, bool withCancel, YControl* owner,
                                           const YString& caption, const YCharFilter::Interface* filter, bool password)
{
    const int32_t saved = SaveAndClearForcedCursor();
    YEditTextDialog* dialog = nullptr;
    try {
        dialog = new YEditTextDialog(owner, prompt, text, withCancel, caption, filter, password, false);
        dialog->onText.Connect(handler);
        dialog->ShowModeless(owner);
    } catch (...) {
        delete dialog;
        RestoreForcedCursor(saved);
        throw;
    }
    RestoreForcedCursor(saved);
    return dialog;
}
