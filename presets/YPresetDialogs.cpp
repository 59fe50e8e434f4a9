/*
 * Forwards each dialog request to the installed YPresetDialogs service, fetched anew on every
 * call, and falls back to a quiet default when there is none.
 */
#include "presets/YPresetDialogs.h"

namespace YPresetDialog {

bool EditText(const YString& prompt, YString& text, YControl* owner)
{
    YPresetDialogs* dialogs = YPresetDialogs::Get();
    // Without a service the text keeps the caller's value.
    return dialogs != nullptr && dialogs->EditText(prompt, text, owner);
}

void ShowInformation(const YString& text, YControl* owner)
{
    if (YPresetDialogs* dialogs = YPresetDialogs::Get())
        dialogs->ShowInformation(text, owner);
}

void ShowError(const YString& text, YControl* owner)
{
    if (YPresetDialogs* dialogs = YPresetDialogs::Get())
        dialogs->ShowError(text, owner);
}

std::unique_ptr<YPresetProgress> OpenProgress(const YString& message, YControl* owner, int32_t steps)
{
    YPresetDialogs* dialogs = YPresetDialogs::Get();
    // Callers must test the result before calling Advance or SetText.
    return dialogs != nullptr ? dialogs->OpenProgress(message, owner, steps) : nullptr;
}

} // namespace YPresetDialog
