#include "platform/win32/shellapi.h"
#include "platform/win32/errors.h"
#include "platform/win32/handle.h"
#include "platform/win32/process.h"
#include "platform/win32/wpath.h"
#include "platform/win32/testing.h"
#include "platform/win32/wtext.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>
#include <sys/stat.h>

namespace {

// The scheme of a link ("http" of "http://x"); empty for a path (a drive letter is no scheme).
std::u16string SchemeOf(const std::u16string& target)
{
    const size_t colon = target.find(u':');
    if (colon == std::u16string::npos || colon < 2)
        return std::u16string();
    std::u16string scheme = target.substr(0, colon);
    for (char16_t& c : scheme) {
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c + 32);
        const bool ok = (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
        if (!ok)
            return std::u16string();
    }
    return scheme;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A link "file:///X:/..." of an existing regular file, as the desktop's opener takes it:
// "file://" and the percent-encoded POSIX path. Links without a drive are refused, as the
// layer's paths always have one.
bool LocalFileLink(const std::u16string& link, std::string& out)
{
    const std::string text = Win32Text::ToUtf8(link);
    const std::string prefix = "file:///";
    // The scheme was checked already, in any case.
    if (text.size() < prefix.size() + 3 || text.compare(5, 3, "///") != 0)
        return false;
    std::string path;
    for (size_t i = prefix.size(); i < text.size(); ++i) {
        if (text[i] != '%') {
            path += text[i];
            continue;
        }
        const int high = i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
        const int low = high >= 0 ? HexValue(text[i + 2]) : -1;
        if (low < 0 || (high == 0 && low == 0))
            return false;
        path += static_cast<char>(high * 16 + low);
        i += 2;
    }
    const bool drive = path.size() >= 3 && path[1] == ':' && (path[2] == '/' || path[2] == '\\');
    std::string posix;
    if (!drive || !Win32Path::ToPosix(Win32Text::FromUtf8(path), posix))
        return false;
    struct stat st;
    if (stat(posix.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    out = "file://";
    static const char digits[] = "0123456789ABCDEF";
    for (unsigned char b : posix) {
        const bool plain = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' ||
                           b == '.' || b == '_' || b == '~' || b == '/';
        if (plain) {
            out += static_cast<char>(b);
        } else {
            out += '%';
            out += digits[b >> 4];
            out += digits[b & 15];
        }
    }
    return true;
}

BOOL Refuse(LPSHELLEXECUTEINFOW info, DWORD error, int code)
{
    info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(code));
    SetLastError(error);
    return FALSE;
}

} // namespace

BOOL WINAPI ShellExecuteExW(LPSHELLEXECUTEINFOW info)
{
    if (!info || !info->lpFile || !info->lpFile[0]) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    info->hProcess = nullptr;
    const std::u16string verb = info->lpVerb ? info->lpVerb : u"";
    if (!verb.empty() && verb != u"open")
        return Refuse(info, ERROR_NO_ASSOCIATION, SE_ERR_NOASSOC);

    std::string folder;
    if (info->lpDirectory && info->lpDirectory[0] && !Win32Path::ToPosix(info->lpDirectory, folder))
        return Refuse(info, ERROR_PATH_NOT_FOUND, SE_ERR_FNF);

    const std::u16string file = info->lpFile;
    const std::u16string scheme = SchemeOf(file);
    std::string target;
    if (scheme == u"file") {
        if (!LocalFileLink(file, target))
            return Refuse(info, ERROR_FILE_NOT_FOUND, SE_ERR_FNF);
    } else if (!scheme.empty()) {
        if (scheme != u"http" && scheme != u"https" && scheme != u"mailto")
            return Refuse(info, ERROR_NO_ASSOCIATION, SE_ERR_NOASSOC);
        target = Win32Text::ToUtf8(file);
    } else {
        if (!Win32Path::ToPosix(file, target))
            return Refuse(info, ERROR_FILE_NOT_FOUND, SE_ERR_FNF);
        if (!target.empty() && target[0] != '/' && !folder.empty())
            target = folder + "/" + target;
        struct stat st;
        if (stat(target.c_str(), &st) != 0)
            return Refuse(info, ERROR_FILE_NOT_FOUND, SE_ERR_FNF);
    }

    // An opener could take a leading '-' for an option.
    if (!target.empty() && target[0] == '-')
        target = "./" + target;
    const char* argv[] = {"xdg-open", target.c_str(), nullptr};
    bool ended = false;
    int exitCode = 0;
    const int pid = Win32Process::StartNoWait(argv, folder.empty() ? nullptr : folder.c_str(), ended, exitCode);
    if (pid < 0)
        return Refuse(info, Win32Errors::FromErrno(errno), SE_ERR_FNF);
    HANDLE process = Win32Process::Open(pid, ended, exitCode);
    if (info->fMask & SEE_MASK_NOCLOSEPROCESS)
        info->hProcess = process;
    else
        CloseHandle(process);
    info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(33));
    return TRUE;
}

namespace {

std::mutex g_iconHookMutex;
Win32Testing::FileIconHook g_iconHook;

} // namespace

void Win32Testing::SetFileIconHook(FileIconHook hook)
{
    std::lock_guard<std::mutex> guard(g_iconHookMutex);
    g_iconHook = std::move(hook);
}

DWORD_PTR WINAPI SHGetFileInfoW(LPCWSTR path, DWORD, SHFILEINFOW* info, UINT infoSize, UINT flags)
{
    if (info == nullptr || infoSize < sizeof(SHFILEINFOW) || path == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::memset(info, 0, sizeof(SHFILEINFOW));
    Win32Testing::FileIconHook hook;
    {
        std::lock_guard<std::mutex> guard(g_iconHookMutex);
        hook = g_iconHook;
    }
    if (!hook || (flags & SHGFI_ICON) == 0)
        return 0;
    info->hIcon = hook(path, flags);
    return info->hIcon != nullptr ? 1 : 0;
}
