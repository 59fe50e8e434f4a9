#include "presets/YPresetDialogs.h"

namespace {
constinit YPresetDialogs* presetDialogs = nullptr;
}

void YPresetDialogs::Install(YPresetDialogs* dialogs)
{
    presetDialogs = dialogs;
}

YPresetDialogs* YPresetDialogs::Get()
{
    return presetDialogs;
}

namespace YPresetDialog {

bool EditText(const YString& prompt, YString& text, YControl* owner)
{
    return presetDialogs != nullptr && presetDialogs->EditText(prompt, text, owner);
}

void ShowInformation(const YString& text, YControl* owner)
{
    if (presetDialogs != nullptr)
        presetDialogs->ShowInformation(text, owner);
}

void ShowError(const YString& text, YControl* owner)
{
    if (presetDialogs != nullptr)
        presetDialogs->ShowError(text, owner);
}

std::unique_ptr<YPresetProgress> OpenProgress(const YString& message, YControl* owner, int32_t steps)
{
    return presetDialogs != nullptr ? presetDialogs->OpenProgress(message, owner, steps) : nullptr;
}

} // namespace YPresetDialog
