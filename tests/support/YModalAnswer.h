#pragma once
// Answers the modal loops of a test: each time a loop waits for input with an empty queue, the
// next step runs (it looks at the shown dialog and feeds keys or clicks). A loop that waits
// after the last step fails the test and is closed, so that no test hangs.
#include "gui/core/control/YControl.h"
#include "gui/core/window/YWindowSystem.h"
#include "gui/core/window/YWindows.h"
#include "platform/win32/presenting.h"
#include "platform/win32/testing.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

class YModalAnswer
{
public:
    using Step = std::function<void(YControl* foreground)>;

    explicit YModalAnswer(std::vector<Step> steps) : steps_(std::move(steps))
    {
        Win32Testing::SetInputWaitHook([this] { Next(); });
    }
    ~YModalAnswer() { Win32Testing::SetInputWaitHook(nullptr); }
    YModalAnswer(const YModalAnswer&) = delete;
    YModalAnswer& operator=(const YModalAnswer&) = delete;

    // A key pressed and released (with Alt held when asked).
    static void Key(UINT key, bool alt = false)
    {
        if (alt)
            Win32Presenting::FeedKey(VK_MENU, true);
        Win32Presenting::FeedKey(key, true);
        Win32Presenting::FeedKey(key, false);
        if (alt)
            Win32Presenting::FeedKey(VK_MENU, false);
    }
    static void Text(const char16_t* text)
    {
        for (; *text != 0; ++text)
            Win32Presenting::FeedCharacter(*text);
    }

    size_t StepsTaken() const { return next_; }

private:
    void Next()
    {
        YWindows* windows = YWindows::Get();
        YControl* foreground = windows != nullptr && windows->windowSystem != nullptr
                                   ? windows->windowSystem->GetForegroundControl()
                                   : nullptr;
        if (next_ < steps_.size()) {
            steps_[next_++](foreground);
            return;
        }
        ADD_FAILURE() << "a modal loop waited after the last answer";
        if (foreground != nullptr)
            foreground->Close(2);
    }

    std::vector<Step> steps_;
    size_t next_ = 0;
};
