#pragma once
// The dialogs that the preset code shows: the one-line text prompt, the information and
// error boxes and the progress window of the online exchange. Without them the prompt
// answers Cancel, messages are not shown and no progress appears.
#include <cstdint>
#include <memory>

#include "core/YServiceSlot.h"
#include "core/YString.h"

class YControl;

// An open progress window: one bar that each Advance moves on by 1.
class YPresetProgress
{
public:
    virtual ~YPresetProgress() = default;
    // Throws "Processing has been cancelled." once the user has cancelled.
    virtual void Advance() = 0;
    virtual void SetText(const YString& text) = 0;
};

// Installed by the start-up (shell/YStartup.cpp) with Install, over the controls' dialogs;
// tests answer them directly.
class YPresetDialogs : public YServiceSlot<YPresetDialogs>
{
public:
    // A modal single-line prompt with the text offered; true, with the answer in text, when
    // confirmed.
    virtual bool EditText(const YString& prompt, YString& text, YControl* owner) = 0;
    virtual void ShowInformation(const YString& text, YControl* owner) = 0;
    virtual void ShowError(const YString& text, YControl* owner) = 0;
    // Shows a progress window with the message and a bar of that many steps.
    virtual std::unique_ptr<YPresetProgress> OpenProgress(const YString& message, YControl* owner, int32_t steps) = 0;

    // The installed services (YServiceSlot): not owned (GUI thread only); null: no dialogs.

protected:
    ~YPresetDialogs() = default;
};

namespace YPresetDialog {
bool EditText(const YString& prompt, YString& text, YControl* owner);
void ShowInformation(const YString& text, YControl* owner);
void ShowError(const YString& text, YControl* owner);
// Null when no progress window is connected.
std::unique_ptr<YPresetProgress> OpenProgress(const YString& message, YControl* owner, int32_t steps);
} // namespace YPresetDialog
