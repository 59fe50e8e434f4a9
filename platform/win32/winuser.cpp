#include "platform/win32/winuser.h"
#include "platform/win32/testing.h"
#include "platform/win32/wtext.h"

#include <cstdio>
#include <mutex>

namespace {
std::mutex g_hookMutex;
Win32Testing::MessageBoxHook g_messageBoxHook;
} // namespace

void Win32Testing::SetMessageBoxHook(MessageBoxHook hook)
{
    std::lock_guard<std::mutex> guard(g_hookMutex);
    g_messageBoxHook = std::move(hook);
}

int WINAPI MessageBoxW(HWND, LPCWSTR text, LPCWSTR caption, UINT type)
{
    std::u16string body = text ? text : u"";
    std::u16string title = caption ? caption : u"Error";
    // The hook runs outside the lock, so that it may show a box or replace itself.
    Win32Testing::MessageBoxHook hook;
    {
        std::lock_guard<std::mutex> guard(g_hookMutex);
        hook = g_messageBoxHook;
    }
    if (hook)
        return hook(body, title, type);
    std::fprintf(stderr, "[%s] %s\n", Win32Text::ToUtf8(title).c_str(), Win32Text::ToUtf8(body).c_str());
    const UINT buttons = type & 0x0Fu;
    return buttons == MB_YESNO ? IDYES : IDOK;
}
