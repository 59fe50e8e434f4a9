/*
 * Runs the program's modal message boxes. Each Show function hands RunBox a small table of button
 * texts, icons and modal values; RunBox builds the dialog on the stack, fills in the buttons that
 * the constructor left empty, and returns what ShowModal reports. Only the question box looks at
 * that result. An empty caption is replaced by a translated default, while a caption from the
 * caller is shown as given.
 */
#include "gui/controls/YMessageBox.h"

#include "core/YTranslate.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YStatics.h"
#include "gui/core/layout/YLayouts.h"
#include "gui/core/window/YWindows.h"

namespace {

constexpr int32_t BitmapNotice = 2;
constexpr int32_t BitmapQuestion = 3;
constexpr int32_t BitmapExclamation = 4;
constexpr int32_t IconClose = 16;
constexpr int32_t IconOk = 29;
constexpr uint8_t SingleLineFlag = 16;

struct ButtonSpec
{
    const char* text; // null: the icon alone
    int32_t icon;
    int32_t modalValue;
};

// Builds, runs and destroys one box; the forced cursor is off while it runs, also when
// building or running fails.
int32_t RunBox(const YContentRef& text, YControl* owner, const YString& caption, const char* defaultCaption,
               int32_t bitmap, const ButtonSpec* specs, int32_t count, int32_t defaultButton, bool closeOnEscape)
{
    YWindows* windows = YWindows::Get();
    // Read before the clear, so that both the normal and the failing exit put the same cursor
    // back; -1 is used when there is no YWindows object.
    const int32_t saved = windows != nullptr ? windows->forcedCursor : -1;
    ClearForcedCursor();
    int32_t result = 0;
    try {
        const YString shownCaption = caption.IsEmpty() ? YTranslate(YString::BorrowStatic(defaultCaption)) : caption;
        YMessageDialogWindow box(owner, shownCaption, text, YContentRef::WithStdBitmap(YString(), bitmap, 0), count,
                                 defaultButton);
        // Entry i of the table describes button i, so specs must hold at least count entries.
        for (int32_t i = 0; i < count; ++i) {
            YButton* button = box.buttons[i];
            const YString label =
                specs[i].text != nullptr ? YTranslate(YString::BorrowStatic(specs[i].text)) : YString();
            button->caption = label;
            button->SetContent(YContentRef::WithStdIcon(label, specs[i].icon, YContentImagePosition::Left));
            button->modalValue = specs[i].modalValue;
        }
        box.closeOnEscape = closeOnEscape ? 1 : 0;
        result = box.ShowModal(YControl::KeepOwner);
    } catch (...) {
        RestoreForcedCursor(saved);
        throw;
    }
    RestoreForcedCursor(saved);
    return result;
}

} // namespace

YMessageDialogWindow::YMessageDialogWindow(YControl* windowOwner, const YString& windowCaption, const YContentRef& text,
                                           const YContentRef& image, int32_t buttonCount, int32_t defaultButton)
    : YControl(nullptr, YString())
{
    YRectangle area;
    GetWorkArea(area, nullptr);
    // A quarter of the work area's width. The right edge is inclusive, hence the + 1: an area from
    // 0 to 1919 gives 1920 / 4 = 480.
    InitializeWindow(windowOwner, windowCaption, 1, {0, 0}, {(area.right - area.left + 1) / 4, 1}, 0);
    SetFixedSize();
    SetSizedWhenFirstArranged();
    autoSaveState = 0;
    closeWhenDeactivated = 0;
    imageStatic = new YStatic(this, YString("Image"), image, false);
    YContentRef shown = text;
    // The flags are changed below, so the content gets data of its own first; otherwise the change
    // could reach the caller's text.
    YContentData* own = shown.MakePrivate();
    // A message may run over several lines.
    if (own->textFlags == (YContentData::DefaultTextFlags | SingleLineFlag))
        own->textFlags = YContentData::DefaultTextFlags;
    textStatic = new YStatic(this, YString("Info"), shown, false);
    textStatic->plasticAdaptSize = 1;
    textStatic->layoutRatioX = 100;
    textStatic->layoutRatioY = 100;
    textStatic->layoutBorderX = 10;
    textStatic->layoutBorderY = 10;
    SetClientControl(textStatic);
    auto* row = new YLayoutBottom(this);
    for (int32_t i = 0; i < buttonCount; ++i) {
        auto* button = new YButton(this, YString(), -1);
        button->modalValue = 1;
        buttons.Add(button);
        row->AddControl(button);
    }
    // An index outside the row, such as -1, is allowed: the box then gets no default button and no
    // focus is set here.
    if (defaultButton >= 0 && defaultButton < buttonCount) {
        buttons[defaultButton]->MakeDefaultControl();
        buttons[defaultButton]->SetFocus();
    }
    extraLayout = new YLayoutBottom(this);
    (new YLayoutLeft(this))->AddControl(imageStatic);
}

void ShowInformationMessage(const YContentRef& text, YControl* owner, const YString& caption)
{
    const ButtonSpec ok[] = {{nullptr, IconOk, 1}};
    RunBox(text, owner, caption, "Information", BitmapNotice, ok, 1, 0, true);
}

void ShowErrorMessage(const YContentRef& text, YControl* owner, const YString& caption)
{
    const ButtonSpec close[] = {{"Close", IconClose, 1}};
    RunBox(text, owner, caption, "Error", BitmapExclamation, close, 1, 0, true);
}

bool ShowQuestionMessage(const YContentRef& text, YControl* owner, bool yesIsDefault, const YString& caption)
{
    // The value 3 is what marks "Yes" in the comparison below, so the two must change together.
    // yesIsDefault selects a table index, not a modal value: 0 is "Yes", 1 is "No".
    const ButtonSpec answers[] = {{"Yes", IconOk, 3}, {"No", IconClose, 4}};
    return RunBox(text, owner, caption, "Question", BitmapQuestion, answers, 2, yesIsDefault ? 0 : 1, false) == 3;
}
