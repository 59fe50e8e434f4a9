#include "platform/win32/clipboard.h"
#include "platform/win32/errors.h"
#include "platform/win32/testing.h"

#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace {

struct Clipboard
{
    std::mutex mutex;
    bool open = false;
    std::thread::id opener;
    bool heldElsewhere = false;
    std::map<UINT, HANDLE> data;
    std::map<std::u16string, UINT> formats;
    UINT nextFormat = 0xC000;
};

Clipboard& Board()
{
    static auto* board = new Clipboard(); // never destroyed: blocks may outlive static destruction
    return *board;
}

bool HeldByCaller(Clipboard& c)
{
    if (c.open && c.opener == std::this_thread::get_id())
        return true;
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return false;
}

} // namespace

void Win32Testing::SetClipboardHeldElsewhere(bool held)
{
    Clipboard& c = Board();
    std::lock_guard<std::mutex> guard(c.mutex);
    c.heldElsewhere = held;
}

BOOL WINAPI OpenClipboard(HWND)
{
    Clipboard& c = Board();
    std::lock_guard<std::mutex> guard(c.mutex);
    if (c.heldElsewhere || (c.open && c.opener != std::this_thread::get_id())) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    c.open = true;
    c.opener = std::this_thread::get_id();
    return TRUE;
}

BOOL WINAPI CloseClipboard()
{
    Clipboard& c = Board();
    std::lock_guard<std::mutex> guard(c.mutex);
    if (!HeldByCaller(c))
        return FALSE;
    c.open = false;
    c.opener = std::thread::id();
    return TRUE;
}

BOOL WINAPI EmptyClipboard()
{
    Clipboard& c = Board();
    std::lock_guard<std::mutex> guard(c.mutex);
    if (!HeldByCaller(c))
        return FALSE;
    for (auto& entry : c.data)
        GlobalFree(entry.second);
    c.data.clear();
    return TRUE;
}

HANDLE WINAPI SetClipboardData(UINT format, HANDLE memory)
{
    Clipboard& c = Board();
    std::lock_guard<std::mutex> guard(c.mutex);
    if (!HeldByCaller(c))
        return nullptr;
    if (format == 0 || !memory || GlobalSize(memory) == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto it = c.data.find(format);
    if (it != c.data.end()) {
        if (it->second != memory)
            GlobalFree(it->second);
        it->second = memory;
    } else {
        c.data.emplace(format, memory);
    }
    return memory;
}

HANDLE WINAPI GetClipboardData(UINT format)
{
    Clipboard& c = Board();
    std::lock_guard<std::mutex> guard(c.mutex);
    if (!HeldByCaller(c))
        return nullptr;
    auto it = c.data.find(format);
    if (it == c.data.end()) {
        SetLastError(ERROR_NOT_FOUND);
        return nullptr;
    }
    return it->second;
}

UINT WINAPI RegisterClipboardFormatW(LPCWSTR name)
{
    if (!name || !name[0]) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::u16string key(name);
    for (char16_t& ch : key)
        if (ch >= u'A' && ch <= u'Z')
            ch = static_cast<char16_t>(ch + 32);
    Clipboard& c = Board();
    std::lock_guard<std::mutex> guard(c.mutex);
    auto it = c.formats.find(key);
    if (it != c.formats.end())
        return it->second;
    if (c.nextFormat > 0xFFFF) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    const UINT id = c.nextFormat++;
    c.formats.emplace(key, id);
    return id;
}
