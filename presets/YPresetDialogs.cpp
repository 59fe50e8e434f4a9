#include "presets/YPresetDialogs.h"

namespace YPresetDialog {

bool EditText(const YString& prompt, YString& text, YControl* owner)
{
    return YPresetDialogs::Get() != nullptr && YPresetDialogs::Get()->EditText(prompt, text, owner);
}

void ShowInformation(const YString& text, YControl* owner)
{
    if (YPresetDialogs::Get() != nullptr)
        YPresetDialogs::Get()->ShowInformation(text, owner);
}

void ShowError(const YString& text, YControl* owner)
{
    if (YPresetDialogs::Get() != nullptr)
        YPresetDialogs::Get()->ShowError(text, owner);
}

std::unique_ptr<YPresetProgress> OpenProgress(const YString& message, YControl* owner, int32_t steps)
{
    return YPresetDialogs::Get() != nullptr ? YPresetDialogs::Get()->OpenProgress(message, owner, steps) : nullptr;
}

} // namespace YPresetDialog
