#pragma once
// File operations that Windows performs through open handles and security descriptors, done
// here on descriptors: deleting a folder tree without ever following a link, the file a chain
// of links leads to, and carrying a file's permission bits over to its replacement.
#include "platform/win32/wintypes.h"

#include <string>

namespace Win32FileExt {

// Where a tree deletion stopped: the entry's path below the root ('/'-separated, empty for the
// root itself) and whether it was being removed as a folder.
struct TreeFailure
{
    std::u16string relative;
    bool folder = false;
};

// Deletes what the path names: a file or a link as itself, a folder with everything in it
// (emptied but kept with keepRoot; a link to a folder is then left alone). Every entry is
// looked at and removed relative to its open folder, so no link is followed, the root
// included, however it is spelt ("x/", "x/."). False, with the last error set, at the first
// entry that cannot go; what went before stays deleted.
bool DeleteTree(LPCWSTR path, bool keepRoot, TreeFailure& failure);

// The file a chain of symbolic links starting at path leads to (the path itself when it is no
// link; the end of the chain need not exist). False with the last error set for a chain that
// loops or cannot be read.
bool FinalPath(LPCWSTR path, std::u16string& target);

// Gives the open file the read, write and execute bits of the file at from (links followed).
bool CopyPermissions(LPCWSTR from, int descriptor);

// An advisory lock that processes share on a file or a folder (Windows locks byte ranges of an
// open file): waits until no other holder has it. Answers the held descriptor, or -1 with the
// last error set when the path cannot be opened. Release gives it back and closes it.
int AcquireAdvisoryLock(LPCWSTR path);
void ReleaseAdvisoryLock(int descriptor);

// Whether the path (links followed) names a regular file, asked without opening it, so that a
// FIFO or a device never blocks the caller; its size in bytes when it does.
bool RegularFileSize(LPCWSTR path, uint64_t& size);

} // namespace Win32FileExt
