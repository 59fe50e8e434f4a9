/*
 * Runs Windows-style file, link, volume, launch, shell, clipboard and time calls on a POSIX system
 * and checks their effects. Many tests prepare files in a scratch folder, pass wide drive Z paths
 * to the calls, then look at the result through POSIX paths or file contents. The last error is
 * read straight after the call that failed, because a later call may replace it. Launch, folder
 * sync and clipboard tests change state shared by the whole process through Win32Testing, so each
 * undoes its change before it ends.
 */
#include "platform/win32/fileext.h"
#include "platform/win32/testing.h"
#include "platform/win32/windows.h"
#include "platform/win32/wpath.h"
#include "support/YScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Widens each char to one UTF-16 unit without decoding, so it gives correct text for ASCII input
// only. The expected paths built with it must therefore be ASCII.
std::u16string U(const std::string& s)
{
    return std::u16string(s.begin(), s.end());
}

std::u16string ErrorText(DWORD code)
{
    WCHAR* buffer = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the call allocates the text and stores its address in
    // buffer, which is why the address of the pointer is passed, cast to a string pointer. The
    // caller then owns the block and releases it with LocalFree.
    const DWORD n =
        FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER,
                       nullptr, code, LANG_USER_DEFAULT, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    // A result of 0 means no text was found; the empty string tells the callers so, and buffer is
    // not read.
    std::u16string text = n ? std::u16string(buffer, n) : std::u16string();
    LocalFree(buffer);
    return text;
}

// Returns the matching names in the order the search yields them, so callers can check sorting
// too. A search that cannot start gives an empty list, with the last error left for the caller.
std::vector<std::u16string> List(const std::u16string& pattern)
{
    std::vector<std::u16string> names;
    WIN32_FIND_DATAW data;
    HANDLE h = FindFirstFileW(pattern.c_str(), &data);
    if (h == INVALID_HANDLE_VALUE)
        return names;
    // FindFirstFileW has already filled data with the first match, so the name is stored before
    // asking for the next one.
    do
        names.emplace_back(data.cFileName);
    while (FindNextFileW(h, &data));
    // Checked before FindClose, which might change the last error. This code separates a normal
    // end of the list from a search that broke off.
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    EXPECT_TRUE(FindClose(h));
    return names;
}

// Records every launch instead of starting anything.
struct LaunchRecorder
{
    std::vector<Win32Testing::LaunchRequest> requests;
    int answer = 0;
    LaunchRecorder()
    {
        // The hook keeps the address of this recorder, so the object must stay where it was built
        // until its destructor removes the hook. The answer is read at each launch, which lets a
        // test change it between calls.
        Win32Testing::SetLaunchHook([this](const Win32Testing::LaunchRequest& r) {
            requests.push_back(r);
            return answer;
        });
    }
    ~LaunchRecorder() { Win32Testing::SetLaunchHook(nullptr); }
};

} // namespace

TEST(Win32Paths, DriveZIsThePosixRootAndBothSeparatorsWork)
{
    YScratchFolder dir;
    dir.Write("a/b.txt", "x");
    // Compared whole, not masked: a plain folder must carry no other attribute bit.
    EXPECT_EQ(GetFileAttributesW(dir.Wide("a").c_str()), FILE_ATTRIBUTE_DIRECTORY);
    std::u16string back = dir.Wide("a\\b.txt");
    EXPECT_EQ(GetFileAttributesW(back.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_NE(GetFileAttributesW(u"z:\\"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesW(u"C:/Windows"), INVALID_FILE_ATTRIBUTES);
    // A drive other than Z fails as a missing path, while a missing name in an existing folder
    // fails as a missing file. Callers can tell the two apart by the code.
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(GetFileAttributesW(dir.Wide("missing").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(Win32Files, CreateRemoveDeleteAndMoveReportWindowsErrors)
{
    YScratchFolder dir;
    const std::u16string sub = dir.Wide("sub");
    ASSERT_TRUE(CreateDirectoryW(sub.c_str(), nullptr));
    EXPECT_FALSE(CreateDirectoryW(sub.c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // Only the last part of a path is created; a missing parent is an error.
    EXPECT_FALSE(CreateDirectoryW(dir.Wide("no/such").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

    // The file makes the folder non-empty, which the refused removal below relies on.
    dir.Write("sub/f.txt", "1");
    EXPECT_FALSE(RemoveDirectoryW(sub.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
    EXPECT_FALSE(DeleteFileW(sub.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

    // Read-only files refuse deletion until the attribute is cleared, as on Windows.
    const std::u16string f = dir.Wide("sub/f.txt");
    ASSERT_TRUE(SetFileAttributesW(f.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(GetFileAttributesW(f.c_str()) & FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(DeleteFileW(f.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // Clearing the attribute matters later as well: this same file is moved over g.txt and then
    // deleted under that name.
    ASSERT_TRUE(SetFileAttributesW(f.c_str(), 0));

    dir.Write("sub/g.txt", "2");
    const std::u16string g = dir.Wide("sub/g.txt");
    EXPECT_FALSE(MoveFileW(f.c_str(), g.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_TRUE(MoveFileExW(f.c_str(), g.c_str(), MOVEFILE_REPLACE_EXISTING));
    // The content "1" came from f.txt, so the target was really replaced.
    EXPECT_EQ(dir.Read("sub/g.txt"), "1");
    EXPECT_TRUE(DeleteFileW(g.c_str()));
    EXPECT_FALSE(DeleteFileW(g.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // Succeeds now because the move took f.txt away and g.txt has been deleted.
    EXPECT_TRUE(RemoveDirectoryW(sub.c_str()));
}

TEST(Win32Find, ListsSortedWithoutCaseDotsFirstAndMatchesWildcards)
{
    YScratchFolder dir;
    dir.Write("b.txt", "");
    dir.Write("A.txt", "");
    dir.Write("c.dat", "");
    std::filesystem::create_directory(dir.Posix("Folder"));
    // A plain byte order would put "Folder" before "b.txt", since capitals sort first; ignoring
    // case puts it last.
    EXPECT_EQ(List(dir.Wide("*")), (std::vector<std::u16string>{u".", u"..", u"A.txt", u"b.txt", u"c.dat", u"Folder"}));
    // The pattern ignores case too, and the two dot entries drop out because they do not match it.
    EXPECT_EQ(List(dir.Wide("*.TXT")), (std::vector<std::u16string>{u"A.txt", u"b.txt"}));
    EXPECT_EQ(List(dir.Wide("?.dat")), (std::vector<std::u16string>{u"c.dat"}));

    WIN32_FIND_DATAW data;
    // No match in an existing folder reports a missing file; a search in a folder that does not
    // exist reports a missing path.
    EXPECT_EQ(FindFirstFileW(dir.Wide("*.none").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(FindFirstFileW(dir.Wide("gone/*").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    // Without a wildcard the search finds the folder itself, not its contents.
    HANDLE h = FindFirstFileW(dir.Wide("Folder").c_str(), &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
    FindClose(h);
}

TEST(Win32Find, ClosedAndForeignFindHandlesAreRefused)
{
    YScratchFolder dir;
    dir.Write("a.txt", "");
    WIN32_FIND_DATAW data;
    HANDLE closed = FindFirstFileW(dir.Wide("*").c_str(), &data);
    ASSERT_NE(closed, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(FindClose(closed));
    HANDLE semaphore = CreateSemaphoreW(nullptr, 1, 1, nullptr);
    ASSERT_NE(semaphore, nullptr);
    int local = 0;
    // Covers a handle already closed, a live handle of another kind, an address that was never a
    // handle, the invalid value and null. Each must be refused with the same error.
    for (HANDLE h : {closed, semaphore, static_cast<HANDLE>(&local), INVALID_HANDLE_VALUE, HANDLE{}}) {
        // Reset before both calls, so a code left by the previous one cannot make the check pass.
        SetLastError(0);
        EXPECT_FALSE(FindNextFileW(h, &data)) << h;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE) << h;
        SetLastError(0);
        EXPECT_FALSE(FindClose(h)) << h;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE) << h;
    }
    // FindClose left the semaphore open.
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(CloseHandle(semaphore));
}

TEST(Win32Links, LinksAreReparsePointsAndRemovingOneLeavesTheTarget)
{
    YScratchFolder dir;
    dir.Write("target/keep.txt", "k");
    ASSERT_EQ(symlink(dir.Posix("target").c_str(), dir.Posix("link").c_str()), 0);
    const std::u16string link = dir.Wide("link");
    // The link shows the folder bit of its target as well as the reparse bit, so code walking a
    // tree can recognise it and not descend.
    EXPECT_EQ(GetFileAttributesW(link.c_str()), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT);
    EXPECT_FALSE(DeleteFileW(link.c_str())); // a folder link goes with RemoveDirectoryW
    EXPECT_TRUE(SetFileAttributesW(link.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(RemoveDirectoryW(link.c_str()));
    EXPECT_FALSE(dir.Exists("link"));
    EXPECT_EQ(dir.Read("target/keep.txt"), "k");
    struct stat st;
    // Asks the target directly. Had the read-only change followed the link, the owner's write bit
    // would be gone here.
    ASSERT_EQ(stat(dir.Posix("target").c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IWUSR); // the attribute change did not pass through the link
}

TEST(Win32Links, FinalPathFollowsAChainAndStopsAtALoop)
{
    YScratchFolder dir;
    dir.Write("real/f", "");
    // A relative link target counts from the folder holding the link, so the chain runs abs, rel,
    // real/f and mixes both kinds.
    ASSERT_EQ(symlink("real/f", dir.Posix("rel").c_str()), 0);
    ASSERT_EQ(symlink(dir.Posix("rel").c_str(), dir.Posix("abs").c_str()), 0);
    ASSERT_EQ(symlink("gone", dir.Posix("dangling").c_str()), 0);
    ASSERT_EQ(symlink("loop", dir.Posix("loop").c_str()), 0);
    std::u16string target;
    ASSERT_TRUE(Win32FileExt::FinalPath(dir.Wide("abs").c_str(), target));
    EXPECT_EQ(target, dir.Wide("real/f"));
    // The final name need not exist: a dangling link still resolves to the place it points at.
    ASSERT_TRUE(Win32FileExt::FinalPath(dir.Wide("dangling").c_str(), target));
    EXPECT_EQ(target, dir.Wide("gone"));
    ASSERT_TRUE(Win32FileExt::FinalPath(u"plain/name", target));
    EXPECT_EQ(target, u"plain/name"); // no link: as spelt, relative included
    // This link names itself, so following it never ends at a file; the call has to give up with
    // an error.
    EXPECT_FALSE(Win32FileExt::FinalPath(dir.Wide("loop").c_str(), target));
    EXPECT_EQ(GetLastError(), ERROR_CANT_RESOLVE_FILENAME);
}

TEST(Win32Files, RegularFileSizeAnswersOnlyForPlainFilesWithoutOpeningThem)
{
    YScratchFolder dir;
    dir.Write("f", "12345");
    ASSERT_EQ(symlink("f", dir.Posix("link").c_str()), 0);
    ASSERT_EQ(mkfifo(dir.Posix("pipe").c_str(), 0600), 0);
    std::filesystem::create_directories(dir.Posix("folder"));
    uint64_t size = 0;
    ASSERT_TRUE(Win32FileExt::RegularFileSize(dir.Wide("f").c_str(), size));
    EXPECT_EQ(size, 5u);
    // Reset so that the 5 below must come from the link's own query and not from the previous one.
    size = 0;
    ASSERT_TRUE(Win32FileExt::RegularFileSize(dir.Wide("link").c_str(), size));
    EXPECT_EQ(size, 5u);
    // A FIFO with no writer would block an open: it is refused from its type alone.
    for (const char* name : {"pipe", "folder", "missing"})
        EXPECT_FALSE(Win32FileExt::RegularFileSize(dir.Wide(name).c_str(), size)) << name;
    // A device opens without trouble but is not a regular file, so it gets no size.
    EXPECT_FALSE(Win32FileExt::RegularFileSize(u"Z:/dev/null", size));
}

TEST(Win32Files, WriteThroughSyncsTheFolderAfterTheMoveAndProcessesAreKnownById)
{
    YScratchFolder dir;
    dir.Write("a", "new");
    dir.Write("b", "old");
    std::vector<std::string> synced;
    // Stores the folder together with what b holds at the moment of the sync, which turns the
    // order of move and sync into something that can be compared.
    Win32Testing::SetFolderSyncHook([&](const std::string& folder) { synced.push_back(folder + ":" + dir.Read("b")); });
    EXPECT_TRUE(MoveFileExW(dir.Wide("a").c_str(), dir.Wide("b").c_str(), MOVEFILE_REPLACE_EXISTING));
    dir.Write("a", "newer");
    EXPECT_TRUE(
        MoveFileExW(dir.Wide("a").c_str(), dir.Wide("b").c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
    Win32Testing::SetFolderSyncHook(nullptr);
    // One entry shows that the first move, without the write-through flag, synced nothing. Its
    // text "newer" shows that the second move came before its sync; the other order would have
    // read "new".
    EXPECT_EQ(synced, std::vector<std::string>{dir.Posix() + ":newer"});

    EXPECT_TRUE(Win32Process::Exists(static_cast<DWORD>(getpid())));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, so it neither runs the test program's exit handlers nor
    // flushes output buffers copied by fork.
    if (child == 0)
        _exit(0);
    // Collecting the child is needed before the next check, because an ended but uncollected
    // process still holds its id.
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    EXPECT_FALSE(Win32Process::Exists(static_cast<DWORD>(child)));
    EXPECT_FALSE(Win32Process::Exists(0));
}

TEST(Win32Volumes, OnlyDriveZExists)
{
    WCHAR buffer[16];
    // The list is "Z:\" with its null, 4 units, followed by one more null that ends the list and
    // is not counted on success.
    ASSERT_EQ(GetLogicalDriveStringsW(16, buffer), 4u);
    EXPECT_EQ(std::u16string(buffer, 5), std::u16string(u"Z:\\\0", 5));
    // A buffer that is too small yields the size needed, here including the final null: 5.
    EXPECT_EQ(GetLogicalDriveStringsW(2, buffer), 5u);
    WCHAR name[16];
    EXPECT_TRUE(GetVolumeInformationW(u"Z:\\", nullptr, 0, nullptr, nullptr, nullptr, name, 16));
    EXPECT_FALSE(GetVolumeInformationW(u"C:\\", nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0));

    WCHAR cwd[4096];
    const DWORD n = GetCurrentDirectoryW(4096, cwd);
    ASSERT_GT(n, 2u);
    char posix[4096];
    ASSERT_NE(getcwd(posix, sizeof posix), nullptr);
    EXPECT_EQ(std::u16string(cwd, n), U(std::string("Z:") + posix));
    // On success the length leaves out the terminator; for a short buffer the result is the size
    // required, which includes it.
    EXPECT_EQ(GetCurrentDirectoryW(1, cwd), n + 1);
}

TEST(Win32Errors, TextsForKnownCodesAndNoneForOthers)
{
    EXPECT_FALSE(ErrorText(ERROR_FILE_NOT_FOUND).empty());
    EXPECT_FALSE(ErrorText(ERROR_ACCESS_DENIED).empty());
    EXPECT_TRUE(ErrorText(ERROR_SUCCESS).empty());
    EXPECT_TRUE(ErrorText(0xDEAD).empty());
    WCHAR small[4];
    // Without the allocate flag the caller's buffer must hold the entire text. Four units are too
    // few, and the call returns 0 instead of cutting the message.
    EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_ACCESS_DENIED, 0, small, 4, nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    // The last error belongs to the calling thread.
    SetLastError(ERROR_DISK_FULL);
    // A new thread starts with no error, whatever the thread that created it has set.
    std::thread([] { EXPECT_EQ(GetLastError(), ERROR_SUCCESS); }).join();
    EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
}

TEST(Win32Folders, KindsMapUnderTheTestRoot)
{
    const std::string root = YScratchFolder::Root();
    WCHAR path[MAX_PATH];
    ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
    EXPECT_EQ(std::u16string(path), U("Z:" + root + "/.config"));
    ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
    EXPECT_EQ(std::u16string(path), U("Z:" + root + "/.local/share"));
    ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
    EXPECT_EQ(std::u16string(path), U("Z:" + root + "/Documents"));
    ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_FONTS, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
    EXPECT_EQ(std::u16string(path), U("Z:" + root + "/usr/share/fonts"));
    // A folder kind with no mapping and an unknown number both fail, so callers must check the
    // result before using path.
    EXPECT_TRUE(FAILED(SHGetFolderPathW(nullptr, CSIDL_COMMON_DOCUMENTS, nullptr, SHGFP_TYPE_CURRENT, path)));
    EXPECT_TRUE(FAILED(SHGetFolderPathW(nullptr, 0x7f, nullptr, SHGFP_TYPE_CURRENT, path)));

    const DWORD n = GetTempPathW(MAX_PATH, path);
    ASSERT_GT(n, 0u);
    // The temporary path ends with a separator, unlike the folders above, so a file name can be
    // appended directly. The folder also has to exist after the call.
    EXPECT_EQ(std::u16string(path, n), U("Z:" + root + "/tmp/"));
    EXPECT_TRUE(std::filesystem::is_directory(root + "/tmp"));
}

TEST(Win32Launch, HookRecordsTheArgumentVectorAndFolder)
{
    LaunchRecorder recorder;
    recorder.answer = 7;
    // The null pointer ends the vector and is not recorded as an argument. The space and the shell
    // syntax must arrive unchanged inside their own elements.
    const char* argv[] = {"tool", "a b", "$(rm -rf x)", nullptr};
    // When waiting, the result is the program's exit code, so the recorder's answer 7 comes back.
    EXPECT_EQ(_spawnvpe(_P_WAIT, "tool", argv, nullptr, "Z:/tmp"), 7);
    ASSERT_EQ(recorder.requests.size(), 1u);
    EXPECT_EQ(recorder.requests[0].program, "tool");
    EXPECT_EQ(recorder.requests[0].arguments, (std::vector<std::string>{"tool", "a b", "$(rm -rf x)"}));
    EXPECT_EQ(recorder.requests[0].folder, "/tmp");
    EXPECT_TRUE(recorder.requests[0].wait);
    const char* path[] = {"p", nullptr};
    _spawnvpe(_P_NOWAIT, "Z:\\opt\\p", path, nullptr);
    // Drive letter and backslashes are turned into a POSIX path, whereas the bare name "tool"
    // above stays as it is, for a search.
    EXPECT_EQ(recorder.requests[1].program, "/opt/p");
    EXPECT_FALSE(recorder.requests[1].wait);
    // An answer of -1 stands for a launch that failed and reaches the caller as the same value.
    recorder.answer = -1;
    EXPECT_EQ(_spawnvpe(_P_WAIT, "missing", path, nullptr), -1);
}

TEST(Win32Launch, RealProgramsRunWithoutAShellInTheirOwnFolder)
{
    YScratchFolder dir;
    const char* yes[] = {"true", nullptr};
    const char* no[] = {"false", nullptr};
    EXPECT_EQ(_spawnvpe(_P_WAIT, "true", yes, nullptr), 0);
    EXPECT_EQ(_spawnvpe(_P_WAIT, "false", no, nullptr), 1);
    // A program that cannot be found gives -1, distinct from the exit code 1 of one that ran and
    // failed.
    const char* missing[] = {"no-such-program-yombrel", nullptr};
    EXPECT_EQ(_spawnvpe(_P_WAIT, missing[0], missing, nullptr), -1);

    // A shell would expand the argument; the program must receive it as it is.
    char before[4096];
    ASSERT_NE(getcwd(before, sizeof before), nullptr);
    const char* touch[] = {"touch", "$(echo x)", nullptr};
    const std::string folder = dir.Windows();
    EXPECT_EQ(_spawnvpe(_P_WAIT, "touch", touch, nullptr, folder.c_str()), 0);
    // The file bears the literal argument as its name, which shows that nothing expanded it and
    // that the program ran in the given folder.
    EXPECT_TRUE(dir.Exists("$(echo x)"));
    char after[4096];
    ASSERT_NE(getcwd(after, sizeof after), nullptr);
    // The folder applies to the child only; the calling process stays in its own.
    EXPECT_STREQ(before, after);
}

TEST(Win32Shell, OnlyWebAndMailLinksAndExistingDocumentsReachTheOpener)
{
    YScratchFolder dir;
    dir.Write("doc.pdf", "%PDF");
    LaunchRecorder recorder;
    recorder.answer = 3;
    // Returns the success flag with the process handle. The structure starts zeroed, so the handle
    // stays null unless the call fills it in, and file outlives the call that uses its pointer.
    auto open = [](const std::u16string& file, ULONG mask = 0) {
        SHELLEXECUTEINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = mask;
        info.lpVerb = u"open";
        info.lpFile = file.c_str();
        info.nShow = SW_SHOWNORMAL;
        const BOOL ok = ShellExecuteExW(&info);
        return std::make_pair(ok, info.hProcess);
    };
    EXPECT_TRUE(open(u"https://example.org/a?b=c").first);
    EXPECT_TRUE(open(u"MAILTO:me@example.org").first);
    // The mask asks for a process handle, which the caller then owns and must close.
    auto [ok, process] = open(dir.Wide("doc.pdf"), SEE_MASK_NOCLOSEPROCESS);
    EXPECT_TRUE(ok);
    ASSERT_NE(process, nullptr);
    EXPECT_EQ(WaitForSingleObject(process, INFINITE), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(process, &code));
    // The recorder's answer becomes the exit code of the process behind the handle.
    EXPECT_EQ(code, 3u);
    EXPECT_TRUE(CloseHandle(process));

    EXPECT_FALSE(open(u"javascript:alert(1)").first);
    EXPECT_EQ(GetLastError(), ERROR_NO_ASSOCIATION);
    EXPECT_FALSE(open(u"file:///etc/passwd").first);
    EXPECT_FALSE(open(dir.Wide("missing.pdf")).first);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // A file link in the layer's own path form, of an existing file only.
    dir.Write("a page.htm", "<p/>");
    // The escape is decoded to find "a page.htm" on disk, yet the opener is handed the link still
    // encoded, as the recorded arguments below show.
    EXPECT_TRUE(open(u"file:///" + dir.Wide("a%20page.htm")).first);
    EXPECT_FALSE(open(u"file:///" + dir.Wide("missing.htm")).first);
    // This link names the scratch folder itself; existing is not enough, it must be a file.
    EXPECT_FALSE(open(u"file:///" + dir.Wide("")).first);
    EXPECT_FALSE(open(u"file:///" + dir.Wide("a%00page.htm")).first);

    // Four requests match the four accepted opens: web, mail, document and file link. Each refused
    // one was stopped before the launch hook.
    ASSERT_EQ(recorder.requests.size(), 4u);
    EXPECT_EQ(recorder.requests[3].arguments,
              (std::vector<std::string>{"xdg-open", "file://" + dir.Posix("a%20page.htm")}));
    EXPECT_EQ(recorder.requests[0].arguments, (std::vector<std::string>{"xdg-open", "https://example.org/a?b=c"}));
    // The scheme is matched without regard to case but passed on as written.
    EXPECT_EQ(recorder.requests[1].arguments[1], "MAILTO:me@example.org");
    EXPECT_EQ(recorder.requests[2].arguments, (std::vector<std::string>{"xdg-open", dir.Posix("doc.pdf")}));
}

TEST(Win32GlobalMemory, BlocksKeepTheirSizeAndRefuseForeignHandles)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 5);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalSize(h), 5u);
    auto* p = static_cast<unsigned char*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[4], 0);
    // A false result here is not a failure: it means the last lock is gone. The last error of
    // ERROR_SUCCESS tells this apart from a real error.
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_EQ(GlobalFree(h), nullptr);
    int local = 0;
    // Success returns null and failure returns the handle passed in, so a foreign address comes
    // back unchanged.
    EXPECT_EQ(GlobalFree(&local), static_cast<HGLOBAL>(&local));
    EXPECT_EQ(GlobalLock(&local), nullptr);
}

TEST(Win32Clipboard, OneOpenerAtATimeAndBlocksBelongToTheClipboard)
{
    const UINT format = RegisterClipboardFormatW(u"Win32TestFormat");
    EXPECT_GE(format, 0xC000u);
    // Names differing only in case share one format number; an empty name gets 0, meaning failure.
    EXPECT_EQ(RegisterClipboardFormatW(u"WIN32TESTFORMAT"), format);
    EXPECT_EQ(RegisterClipboardFormatW(u""), 0u);

    EXPECT_EQ(SetClipboardData(format, nullptr), nullptr); // not open
    ASSERT_TRUE(OpenClipboard(nullptr));
    // The clipboard is held by the opening thread, so another thread of the same process is
    // refused as well.
    std::thread([] {
        EXPECT_FALSE(OpenClipboard(nullptr));
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    }).join();
    ASSERT_TRUE(EmptyClipboard());
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 3);
    // From here the block belongs to the clipboard, so the test must not free it; emptying the
    // clipboard does that below.
    EXPECT_EQ(SetClipboardData(format, h), h);
    EXPECT_EQ(GetClipboardData(format), h);
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_FOUND);
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_EQ(GlobalSize(h), 0u); // freed by the clipboard
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(CloseClipboard());

    // Simulates another program holding the clipboard. It has to be switched off again, or later
    // opens would keep failing.
    Win32Testing::SetClipboardHeldElsewhere(true);
    EXPECT_FALSE(OpenClipboard(nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    Win32Testing::SetClipboardHeldElsewhere(false);
    EXPECT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(CloseClipboard());
}

TEST(Win32Time, SystemAndLocalTimeFollowTheClock)
{
    SYSTEMTIME utc, local;
    const time_t now = time(nullptr);
    GetSystemTime(&utc);
    GetLocalTime(&local);
    tm parts{};
    gmtime_r(&now, &parts);
    // tm_year counts from 1900, while wYear holds the full year.
    EXPECT_EQ(utc.wYear, parts.tm_year + 1900);
    EXPECT_GE(utc.wMonth, 1);
    EXPECT_LE(utc.wMonth, 12);
    EXPECT_LE(utc.wMilliseconds, 999);
    EXPECT_LE(local.wHour, 23);
    EXPECT_EQ(utc.wDayOfWeek, parts.tm_wday);
}

TEST(Win32Crt, WideOpenSizeChangeAndWideOutput)
{
    YScratchFolder dir;
    EXPECT_EQ(_wfopen(dir.Wide().c_str(), u"rb"), nullptr); // a folder is no file
    FILE* f = _wfopen(dir.Wide("f.bin").c_str(), u"w+b");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(fputws(u"\u00e9t\u00e9", f), 0);
    // The stream is flushed before its size is changed through the descriptor, which knows nothing
    // of text still in the stream's buffer.
    fflush(f);
    EXPECT_EQ(_fseeki64(f, 0, SEEK_END), 0);
    // Written as UTF-8, each accented letter takes two bytes and the "t" one: 2 + 1 + 2 = 5.
    // Cutting to 2 bytes leaves exactly the first letter.
    EXPECT_EQ(_ftelli64(f), 5);
    EXPECT_EQ(_chsize_s(_fileno(f), 2), 0);
    fclose(f);
    EXPECT_EQ(dir.Read("f.bin"), "\xC3\xA9");
    EXPECT_EQ(_wfopen(dir.Wide("f.bin").c_str(), u"w+bx"), nullptr); // exclusive create
}

// A relative POSIX path names a file of the current folder, not one under the root.
TEST(Win32Paths, RelativePosixPathsResolveAgainstTheCurrentFolder)
{
    YScratchFolder dir;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.Posix(""));
    const std::u16string relative = Win32Path::FromPosix("picture.png");
    const std::u16string nested = Win32Path::FromPosix("sub/x.txt");
    // The relative names were resolved when FromPosix ran, so going back to the old folder does
    // not alter them. Restoring it first also keeps a failed check from affecting later tests.
    std::filesystem::current_path(previous);
    // The system reports the current folder with links resolved, so the expected path is resolved
    // the same way in case the scratch folder lies behind one.
    const std::string folder = std::filesystem::canonical(dir.Posix("")).string();
    EXPECT_EQ(relative, U("Z:" + folder + "/picture.png"));
    EXPECT_EQ(nested, U("Z:" + folder + "/sub/x.txt"));
    EXPECT_EQ(Win32Path::FromPosix("/tmp/a"), u"Z:/tmp/a");
}
