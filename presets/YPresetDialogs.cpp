#include "presets/YPresetDialogs.h"

YPresetDialogs& YThePresetDialogs()
{
    static YPresetDialogs dialogs;
    return dialogs;
}

namespace YPresetDialog {

bool EditText(const YString& prompt, YString& text, YControl* owner)
{
    const auto edit = YThePresetDialogs().EditText;
    return edit != nullptr && edit(prompt, text, owner);
}

void ShowInformation(const YString& text, YControl* owner)
{
    if (const auto show = YThePresetDialogs().ShowInformation)
        show(text, owner);
}

void ShowError(const YString& text, YControl* owner)
{
    if (const auto show = YThePresetDialogs().ShowError)
        show(text, owner);
}

std::unique_ptr<YPresetProgress> OpenProgress(const YString& message, YControl* owner, int32_t steps)
{
    const auto open = YThePresetDialogs().OpenProgress;
    return open != nullptr ? open(message, owner, steps) : nullptr;
}

} // namespace YPresetDialog
