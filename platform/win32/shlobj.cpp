#include "platform/win32/shlobj.h"
#include "platform/win32/errors.h"
#include "platform/win32/fileapi.h"
#include "platform/win32/wpath.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Absolute(const char* value)
{
    std::string s = value ? value : "";
    return !s.empty() && s[0] == '/' ? s : std::string();
}

std::string TestRoot()
{
    std::string root = Absolute(std::getenv("YOMBREL_ROOT"));
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    return root;
}

std::string Home()
{
    std::string home = Absolute(std::getenv("HOME"));
    if (home.empty())
        if (const passwd* pw = getpwuid(getuid()))
            home = Absolute(pw->pw_dir);
    return home;
}

// An XDG variable when it holds an absolute path and no test root is set, else home + fallback.
std::string Xdg(const std::string& root, const char* variable, const char* fallback)
{
    if (root.empty()) {
        const std::string value = Absolute(std::getenv(variable));
        if (!value.empty())
            return value;
        const std::string home = Home();
        return home.empty() ? std::string() : home + fallback;
    }
    return root + fallback;
}

std::string FolderOf(int csidl)
{
    const std::string root = TestRoot();
    switch (csidl) {
    case CSIDL_APPDATA:
        return Xdg(root, "XDG_CONFIG_HOME", "/.config");
    case CSIDL_COMMON_APPDATA:
        return Xdg(root, "XDG_DATA_HOME", "/.local/share");
    case CSIDL_PERSONAL:
        return Xdg(root, "XDG_DOCUMENTS_DIR", "/Documents");
    case CSIDL_DESKTOPDIRECTORY:
    case CSIDL_COMMON_DESKTOPDIRECTORY:
        return Xdg(root, "XDG_DESKTOP_DIR", "/Desktop");
    case CSIDL_STARTMENU:
    case CSIDL_COMMON_STARTMENU:
    case CSIDL_PROGRAMS:
    case CSIDL_COMMON_PROGRAMS:
        return Xdg(root, "", "/.local/share/applications");
    case CSIDL_PROGRAM_FILES:
    case CSIDL_PROGRAM_FILES_COMMON:
        return Xdg(root, "", "/.local/lib");
    case CSIDL_WINDOWS:
        return root.empty() ? std::string("/usr") : root + "/usr";
    case CSIDL_FONTS:
        return root + "/usr/share/fonts";
    default:
        return std::string();
    }
}

} // namespace

HRESULT WINAPI SHGetFolderPathW(HWND, int csidl, HANDLE, DWORD, LPWSTR path)
{
    if (!path)
        return E_INVALIDARG;
    path[0] = 0;
    const std::string folder = FolderOf(csidl & 0xff);
    if (folder.empty())
        return E_FAIL;
    const std::u16string wide = Win32Path::FromPosix(folder);
    if (wide.size() >= MAX_PATH)
        return E_FAIL;
    std::copy(wide.begin(), wide.end(), path);
    path[wide.size()] = 0;
    return S_OK;
}

DWORD WINAPI GetTempPathW(DWORD size, LPWSTR buffer)
{
    std::string folder = TestRoot();
    if (folder.empty()) {
        folder = Absolute(std::getenv("TMPDIR"));
        if (folder.empty())
            folder = "/tmp";
    } else {
        folder += "/tmp";
        if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
            Win32Errors::SetFromErrno();
            return 0;
        }
    }
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    std::u16string wide = Win32Path::FromPosix(folder);
    wide += u'/';
    if (!buffer || size < wide.size() + 1)
        return static_cast<DWORD>(wide.size() + 1);
    std::copy(wide.begin(), wide.end(), buffer);
    buffer[wide.size()] = 0;
    return static_cast<DWORD>(wide.size());
}
