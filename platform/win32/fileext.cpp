#include "platform/win32/fileext.h"
#include "platform/win32/errors.h"
#include "platform/win32/testing.h"
#include "platform/win32/wpath.h"
#include "platform/win32/wtext.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::mutex g_hookLock;
Win32Testing::TreeWalkHook g_treeHook;

void RunHook(int stage, const std::string& relative)
{
    Win32Testing::TreeWalkHook hook;
    {
        std::lock_guard<std::mutex> guard(g_hookLock);
        hook = g_treeHook;
    }
    if (hook)
        hook(stage, relative);
}

bool Fail(Win32FileExt::TreeFailure& failure, const std::string& relative, bool folder)
{
    const int error = errno;
    failure.relative = Win32Text::FromUtf8(relative);
    failure.folder = folder;
    SetLastError(Win32Errors::FromErrno(error));
    return false;
}

std::string Child(const std::string& relative, const char* name)
{
    return relative.empty() ? std::string(name) : relative + "/" + name;
}

bool RemoveEntry(int folder, const char* name, const std::string& relative, bool keep,
                 Win32FileExt::TreeFailure& failure);

// Removes everything in the open folder (the descriptor is consumed).
bool EmptyFolder(int descriptor, const std::string& relative, Win32FileExt::TreeFailure& failure)
{
    DIR* dir = fdopendir(descriptor);
    if (!dir) {
        const int error = errno;
        close(descriptor);
        errno = error;
        return Fail(failure, relative, true);
    }
    std::vector<std::string> names;
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(dir);
        if (!entry)
            break;
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    }
    if (errno != 0) {
        const int error = errno;
        closedir(dir);
        errno = error;
        return Fail(failure, relative, true);
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        if (!RemoveEntry(dirfd(dir), name.c_str(), Child(relative, name.c_str()), false, failure)) {
            closedir(dir);
            return false;
        }
    }
    closedir(dir);
    return true;
}

bool RemoveEntry(int folder, const char* name, const std::string& relative, bool keep,
                 Win32FileExt::TreeFailure& failure)
{
    struct stat st;
    if (fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return Fail(failure, relative, false);
    if (S_ISDIR(st.st_mode)) {
        RunHook(0, relative);
        const int descriptor = openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (descriptor >= 0) {
            if (!EmptyFolder(descriptor, relative, failure))
                return false;
            if (keep)
                return true;
            RunHook(1, relative);
            if (unlinkat(folder, name, AT_REMOVEDIR) != 0)
                return Fail(failure, relative, true);
            return true;
        }
        // Replaced by a link or a file since it was looked at: it goes as itself, below.
        if (errno != ELOOP && errno != ENOTDIR)
            return Fail(failure, relative, true);
    } else if (keep && S_ISLNK(st.st_mode)) {
        struct stat target;
        if (fstatat(folder, name, &target, 0) == 0 && S_ISDIR(target.st_mode))
            return true; // a link to a folder has no contents of its own to empty
    }
    if (unlinkat(folder, name, 0) != 0)
        return Fail(failure, relative, false);
    return true;
}

} // namespace

void Win32Testing::SetTreeWalkHook(TreeWalkHook hook)
{
    std::lock_guard<std::mutex> guard(g_hookLock);
    g_treeHook = std::move(hook);
}

namespace Win32FileExt {

bool DeleteTree(LPCWSTR path, bool keepRoot, TreeFailure& failure)
{
    failure = TreeFailure();
    std::string p;
    if (!Win32Path::ToPosix(path, p))
        return false;
    // "x/", "x//" and "x/." all name x itself: the entry is looked up in its parent, so that a
    // link there is seen as a link.
    for (;;) {
        if (p.size() > 1 && p.back() == '/')
            p.pop_back();
        else if (p.size() > 2 && p.compare(p.size() - 2, 2, "/.") == 0)
            p.resize(p.size() - 2);
        else
            break;
    }
    const size_t slash = p.rfind('/');
    const std::string parent = slash == std::string::npos ? "." : (slash == 0 ? "/" : p.substr(0, slash));
    const std::string name = slash == std::string::npos ? p : p.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") {
        // The root of the file system or a folder named by dots: it has no name in a parent to
        // be removed by, so only its contents can go.
        const int descriptor = open(p.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (descriptor < 0)
            return Fail(failure, std::string(), true);
        if (!EmptyFolder(descriptor, std::string(), failure))
            return false;
        if (keepRoot)
            return true;
        errno = EBUSY;
        return Fail(failure, std::string(), true);
    }
    const int folder = open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return Fail(failure, std::string(), false);
    const bool removed = RemoveEntry(folder, name.c_str(), std::string(), keepRoot, failure);
    close(folder);
    return removed;
}

bool FinalPath(LPCWSTR path, std::u16string& target)
{
    std::string p;
    if (!Win32Path::ToPosix(path, p))
        return false;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st;
        if (lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            if (hop == 0)
                target = path; // as the caller spelt it
            else
                target = p[0] == '/' ? Win32Path::FromPosix(p) : Win32Text::FromUtf8(p);
            return true;
        }
        std::vector<char> buffer(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = readlink(p.c_str(), buffer.data(), buffer.size());
        if (n < 0 || static_cast<size_t>(n) >= buffer.size()) {
            if (n >= 0)
                errno = ENAMETOOLONG; // the link changed while it was read
            Win32Errors::SetFromErrno();
            return false;
        }
        const std::string link(buffer.data(), static_cast<size_t>(n));
        if (link.empty() || link[0] == '/') {
            p = link;
        } else {
            const size_t slash = p.rfind('/');
            p = slash == std::string::npos ? link : p.substr(0, slash + 1) + link;
        }
    }
    SetLastError(ERROR_CANT_RESOLVE_FILENAME);
    return false;
}

bool CopyPermissions(LPCWSTR from, int descriptor)
{
    std::string p;
    if (!Win32Path::ToPosix(from, p))
        return false;
    struct stat st;
    if (stat(p.c_str(), &st) != 0 || fchmod(descriptor, st.st_mode & 0777) != 0) {
        Win32Errors::SetFromErrno();
        return false;
    }
    return true;
}

int AcquireAdvisoryLock(LPCWSTR path)
{
    std::string posix;
    if (!Win32Path::ToPosix(path, posix))
        return -1;
    const int descriptor = ::open(posix.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        Win32Errors::SetFromErrno();
        return -1;
    }
    int result = 0;
    while ((result = ::flock(descriptor, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (result != 0) {
        Win32Errors::SetFromErrno();
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

void ReleaseAdvisoryLock(int descriptor)
{
    if (descriptor < 0)
        return;
    ::flock(descriptor, LOCK_UN);
    ::close(descriptor);
}

} // namespace Win32FileExt

bool Win32FileExt::RegularFileSize(LPCWSTR path, uint64_t& size)
{
    std::string p;
    struct stat st;
    if (!Win32Path::ToPosix(path, p) || stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    size = static_cast<uint64_t>(st.st_size);
    return true;
}
