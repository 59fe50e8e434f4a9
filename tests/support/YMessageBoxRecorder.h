#pragma once
// Records the message boxes shown while it lives and answers each with a fixed button; the
// headless default (standard error) comes back when it goes.
#include "platform/win32/testing.h"
#include "platform/win32/winuser.h"

#include <string>
#include <vector>

class YMessageBoxRecorder
{
public:
    struct Box
    {
        std::u16string text;
        std::u16string caption;
        UINT type;
    };

    explicit YMessageBoxRecorder(int answer = IDOK)
    {
        Win32Testing::SetMessageBoxHook(
            [this, answer](const std::u16string& text, const std::u16string& caption, UINT type) {
                boxes.push_back({text, caption, type});
                return answer;
            });
    }
    ~YMessageBoxRecorder() { Win32Testing::SetMessageBoxHook(nullptr); }
    YMessageBoxRecorder(const YMessageBoxRecorder&) = delete;
    YMessageBoxRecorder& operator=(const YMessageBoxRecorder&) = delete;

    std::vector<Box> boxes;
};
