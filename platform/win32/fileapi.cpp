#include "platform/win32/fileapi.h"

#include <atomic>
#include "platform/win32/errors.h"
#include "platform/win32/handle.h"
#include "platform/win32/testing.h"
#include "platform/win32/wpath.h"
#include "platform/win32/wtext.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

FILETIME ToFileTime(const struct timespec& t)
{
    // 100 ns ticks since 1601-01-01.
    const uint64_t ticks =
        (static_cast<uint64_t>(t.tv_sec) + 11644473600ull) * 10000000ull + static_cast<uint64_t>(t.tv_nsec) / 100u;
    return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

DWORD Attributes(const std::string& path, const struct stat& link, const char* name)
{
    DWORD a = 0;
    if (S_ISLNK(link.st_mode)) {
        a |= FILE_ATTRIBUTE_REPARSE_POINT;
        struct stat target;
        if (stat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode))
            a |= FILE_ATTRIBUTE_DIRECTORY;
    } else if (S_ISDIR(link.st_mode)) {
        a |= FILE_ATTRIBUTE_DIRECTORY;
    } else if (!(link.st_mode & S_IWUSR)) {
        a |= FILE_ATTRIBUTE_READONLY;
    }
    if (name && name[0] == '.' && std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0)
        a |= FILE_ATTRIBUTE_HIDDEN;
    return a ? a : FILE_ATTRIBUTE_NORMAL;
}

const char* BaseName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return path.c_str() + (slash == std::string::npos ? 0 : slash + 1);
}

BOOL Fail()
{
    Win32Errors::SetFromErrno();
    return FALSE;
}

// The POSIX form of a Windows path and what lstat says of it (links are not looked through);
// false with the last error set.
bool LookUp(LPCWSTR path, std::string& posix, struct stat& st)
{
    if (!Win32Path::ToPosix(path, posix))
        return false;
    if (lstat(posix.c_str(), &st) != 0) {
        Win32Errors::SetFromErrno();
        return false;
    }
    return true;
}

bool CopyOut(const std::u16string& text, DWORD size, LPWSTR buffer, DWORD& result)
{
    if (!buffer || size < text.size() + 1) {
        result = static_cast<DWORD>(text.size() + 1);
        return false;
    }
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = 0;
    result = static_cast<DWORD>(text.size());
    return true;
}

// Case-insensitive (ASCII) wildcard match of '*' and '?'.
bool Match(const char* pattern, const char* name)
{
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name) {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' || (*pattern && lower(*pattern) == lower(*name))) {
            ++pattern;
            ++name;
        } else if (star) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*')
        ++pattern;
    return *pattern == 0;
}

int CompareNoCase(const std::string& a, const std::string& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z')
            x -= 32;
        if (y >= 'a' && y <= 'z')
            y -= 32;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// An open search: the entries listed when it began, and the next one to answer. It lives in
// the layer's handle table, so a closed or foreign find handle is refused, never used.
struct FindState final : Win32Handle::Object
{
    std::vector<WIN32_FIND_DATAW> entries;
    size_t next = 0;
};

bool FillEntry(const std::string& folder, const std::string& name, WIN32_FIND_DATAW& data)
{
    const std::u16string wide = Win32Text::FromUtf8(name);
    if (wide.size() >= MAX_PATH)
        return false; // cannot be represented in the record
    const std::string full = folder == "/" ? "/" + name : folder + "/" + name;
    struct stat st;
    if (lstat(full.c_str(), &st) != 0)
        return false;
    std::memset(&data, 0, sizeof(data));
    data.dwFileAttributes = Attributes(full, st, name.c_str());
    data.ftCreationTime = ToFileTime(st.st_ctim);
    data.ftLastAccessTime = ToFileTime(st.st_atim);
    data.ftLastWriteTime = ToFileTime(st.st_mtim);
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        const uint64_t size = static_cast<uint64_t>(st.st_size);
        data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
        data.nFileSizeLow = static_cast<DWORD>(size);
    }
    std::copy(wide.begin(), wide.end(), data.cFileName);
    return true;
}

std::mutex g_syncHookLock;
Win32Testing::FolderSyncHook g_syncHook;

// A renamed entry is durable only once its folder is.
BOOL SyncFolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return Fail();
    const bool synced = fsync(descriptor) == 0;
    const int error = errno;
    close(descriptor);
    if (!synced) {
        errno = error;
        return Fail();
    }
    Win32Testing::FolderSyncHook hook;
    {
        std::lock_guard<std::mutex> guard(g_syncHookLock);
        hook = g_syncHook;
    }
    if (hook)
        hook(folder);
    return TRUE;
}

} // namespace

void Win32Testing::SetFolderSyncHook(FolderSyncHook hook)
{
    std::lock_guard<std::mutex> guard(g_syncHookLock);
    g_syncHook = std::move(hook);
}

DWORD WINAPI GetFileAttributesW(LPCWSTR path)
{
    std::string p;
    struct stat st;
    if (!LookUp(path, p, st))
        return INVALID_FILE_ATTRIBUTES;
    return Attributes(p, st, BaseName(p));
}

BOOL WINAPI SetFileAttributesW(LPCWSTR path, DWORD attributes)
{
    std::string p;
    struct stat st;
    if (!LookUp(path, p, st))
        return FALSE;
    if (S_ISLNK(st.st_mode))
        return TRUE; // permissions of a link's target are not the link's to change
    mode_t mode = st.st_mode & 07777;
    if (attributes & FILE_ATTRIBUTE_READONLY)
        mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    else
        mode |= S_IWUSR;
    if (mode != (st.st_mode & 07777) && chmod(p.c_str(), mode) != 0)
        return Fail();
    return TRUE;
}

BOOL WINAPI CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES)
{
    std::string p;
    if (!Win32Path::ToPosix(path, p))
        return FALSE;
    if (mkdir(p.c_str(), 0777) != 0) {
        SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : Win32Errors::FromErrno(errno));
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI RemoveDirectoryW(LPCWSTR path)
{
    std::string p;
    struct stat st;
    if (!LookUp(path, p, st))
        return FALSE;
    if (S_ISLNK(st.st_mode)) {
        struct stat target;
        if (stat(p.c_str(), &target) != 0 || !S_ISDIR(target.st_mode)) {
            SetLastError(ERROR_DIRECTORY);
            return FALSE;
        }
        return unlink(p.c_str()) == 0 ? TRUE : Fail();
    }
    if (!S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_DIRECTORY);
        return FALSE;
    }
    if (rmdir(p.c_str()) != 0) {
        SetLastError(errno == EEXIST ? ERROR_DIR_NOT_EMPTY : Win32Errors::FromErrno(errno));
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI DeleteFileW(LPCWSTR path)
{
    std::string p;
    struct stat st;
    if (!LookUp(path, p, st))
        return FALSE;
    const bool isFolder =
        S_ISDIR(st.st_mode) || (S_ISLNK(st.st_mode) && (Attributes(p, st, nullptr) & FILE_ATTRIBUTE_DIRECTORY));
    if (isFolder || (!S_ISLNK(st.st_mode) && !(st.st_mode & S_IWUSR))) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return unlink(p.c_str()) == 0 ? TRUE : Fail();
}

BOOL WINAPI MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags)
{
    std::string a, b;
    if (!Win32Path::ToPosix(from, a) || !Win32Path::ToPosix(to, b))
        return FALSE;
    if (flags & MOVEFILE_REPLACE_EXISTING) {
        if (std::rename(a.c_str(), b.c_str()) != 0)
            return Fail();
        return (flags & MOVEFILE_WRITE_THROUGH) ? SyncFolderOf(b) : TRUE;
    }
    if (renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_NOREPLACE) == 0)
        return TRUE;
    if (errno != EINVAL && errno != ENOSYS)
        return Fail();
    // The file system cannot refuse to replace by itself: check first.
    struct stat st;
    if (lstat(b.c_str(), &st) == 0) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return FALSE;
    }
    if (std::rename(a.c_str(), b.c_str()) != 0)
        return Fail();
    return (flags & MOVEFILE_WRITE_THROUGH) ? SyncFolderOf(b) : TRUE;
}

BOOL WINAPI MoveFileW(LPCWSTR from, LPCWSTR to)
{
    return MoveFileExW(from, to, 0);
}

HANDLE WINAPI FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data)
{
    std::string p;
    if (!data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    if (!Win32Path::ToPosix(pattern, p))
        return INVALID_HANDLE_VALUE;
    const size_t slash = p.rfind('/');
    std::string folder = slash == std::string::npos ? "." : p.substr(0, slash);
    if (folder.empty())
        folder = "/";
    const std::string mask = slash == std::string::npos ? p : p.substr(slash + 1);
    if (mask.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : Win32Errors::FromErrno(errno));
        return INVALID_HANDLE_VALUE;
    }
    std::vector<std::string> names;
    while (const dirent* e = readdir(dir))
        if (Match(mask.c_str(), e->d_name))
            names.emplace_back(e->d_name);
    closedir(dir);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const bool dotA = a == "." || a == "..", dotB = b == "." || b == "..";
        if (dotA != dotB)
            return dotA;
        return CompareNoCase(a, b) < 0;
    });
    auto state = std::make_shared<FindState>();
    for (const std::string& name : names) {
        WIN32_FIND_DATAW entry;
        if (FillEntry(folder, name, entry))
            state->entries.push_back(entry);
    }
    if (state->entries.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    *data = state->entries[0];
    state->next = 1;
    HANDLE handle = Win32Handle::Insert(std::move(state));
    if (handle == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return INVALID_HANDLE_VALUE;
    }
    return handle;
}

BOOL WINAPI FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW data)
{
    const auto state = Win32Handle::Get<FindState>(find);
    if (!state || !data) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (state->next >= state->entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *data = state->entries[state->next++];
    return TRUE;
}

BOOL WINAPI FindClose(HANDLE find)
{
    // Only a find handle closes here; any other kind stays open.
    if (!Win32Handle::Get<FindState>(find) || !Win32Handle::Remove(find)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

namespace {
std::atomic<char16_t> g_notReadyDrive{0};
} // namespace

void Win32Testing::SetDriveNotReady(char16_t letter)
{
    g_notReadyDrive = letter;
}

BOOL WINAPI GetVolumeInformationW(LPCWSTR root, LPWSTR volumeName, DWORD volumeNameSize, LPDWORD serial,
                                  LPDWORD maxComponentLength, LPDWORD fileSystemFlags, LPWSTR fileSystemName,
                                  DWORD fileSystemNameSize)
{
    const std::u16string r = root ? root : u"";
    const bool isZ = r.size() == 3 && (r[0] == u'Z' || r[0] == u'z') && r[1] == u':' && (r[2] == u'\\' || r[2] == u'/');
    const char16_t notReady = g_notReadyDrive.load();
    if (notReady != 0 && !r.empty() && (r[0] | 0x20) == (notReady | 0x20)) {
        SetLastError(ERROR_NOT_READY);
        return FALSE;
    }
    if (!isZ) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    DWORD unused;
    if (volumeName && !CopyOut(u"", volumeNameSize, volumeName, unused)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    if (fileSystemName && !CopyOut(u"posix", fileSystemNameSize, fileSystemName, unused)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    if (serial)
        *serial = 0x5A5A0001u;
    if (maxComponentLength)
        *maxComponentLength = 255;
    if (fileSystemFlags)
        *fileSystemFlags = 0x3u; // case-sensitive search, case-preserved names
    return TRUE;
}

DWORD WINAPI GetLogicalDriveStringsW(DWORD size, LPWSTR buffer)
{
    static const WCHAR kDrives[] = {u'Z', u':', u'\\', 0, 0};
    const DWORD length = 4; // without the final zero
    if (!buffer || size < length + 1)
        return length + 1;
    std::copy(kDrives, kDrives + 5, buffer);
    return length;
}

DWORD WINAPI GetCurrentDirectoryW(DWORD size, LPWSTR buffer)
{
    std::vector<char> path(4096);
    while (!getcwd(path.data(), path.size())) {
        if (errno != ERANGE) {
            Win32Errors::SetFromErrno();
            return 0;
        }
        path.resize(path.size() * 2);
    }
    DWORD result = 0;
    CopyOut(Win32Path::FromPosix(path.data()), size, buffer, result);
    return result;
}
