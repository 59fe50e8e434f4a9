#include "core/YObject.h"
#include "core/YStringList.h"
#include "platform/win32/errors.h"
#include "platform/win32/fileext.h"
#include "platform/win32/testing.h"
#include "support/YByteTestSupport.h"
#include "support/YFailureMessage.h"
#include "support/YScratchFolder.h"
#include "system/YFile.h"
#include "system/YFileFilterList.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

YString Y(const std::string& s)
{
    return YString(std::u16string_view(std::u16string(s.begin(), s.end())));
}

std::vector<std::string> Names(const YArray<YString>& list)
{
    std::vector<std::string> out;
    for (const YString& s : list)
        out.push_back(s.ToStdString());
    return out;
}

struct LaunchRecorder
{
    std::vector<Win32Testing::LaunchRequest> requests;
    // Exit code per program name; a name without an entry is "no such program".
    std::vector<std::pair<std::string, int>> programs;
    LaunchRecorder()
    {
        Win32Testing::SetLaunchHook([this](const Win32Testing::LaunchRequest& r) {
            requests.push_back(r);
            for (auto& [name, code] : programs)
                if (name == r.program)
                    return code;
            return -1;
        });
    }
    ~LaunchRecorder() { Win32Testing::SetLaunchHook(nullptr); }
};

using S = std::vector<std::string>;

} // namespace

TEST(YFileSystemPath, KindsLieUnderTheTestRoot)
{
    const std::string root = "Z:" + YScratchFolder::Root();
    EXPECT_EQ(YFile::GetSystemPath(YFile::UserData), Y(root + "/.config/Corvalen"));
    EXPECT_EQ(YFile::GetSystemPath(YFile::Data), Y(root + "/.local/share/Corvalen"));
    EXPECT_EQ(YFile::GetSystemPath(YFile::UserDocuments), Y(root + "/Documents"));
    EXPECT_EQ(YFile::GetSystemPath(YFile::User), Y(root));
    EXPECT_EQ(YFile::GetSystemPath(YFile::Documents), Y(root + "/Documents")); // no shared documents here
    EXPECT_EQ(YFile::GetSystemPath(YFile::Temp), Y(root + "/tmp"));
    EXPECT_EQ(YFile::GetSystemPath(YFile::Fonts), Y(root + "/usr/share/fonts"));
    EXPECT_STREQ(YFile::SystemPathNames[YFile::UserData], "userdata");
    EXPECT_STREQ(YFile::SystemPathNames[YFile::Temp], "temp");
}

TEST(YFileErrors, LastErrorTextOrTheFallback)
{
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(YGetLastErrorText(), YString("No error description available."));
    SetLastError(ERROR_ACCESS_DENIED);
    EXPECT_EQ(YGetLastErrorText(), YString("Access was denied."));
}

TEST(YFileQueries, ExistenceFoldersDrivesAndVolumes)
{
    YScratchFolder dir;
    dir.Write("f.txt", "x");
    EXPECT_TRUE(YFile::Exists(YString()));
    EXPECT_TRUE(YFile::Exists(Y(dir.Windows("f.txt"))));
    EXPECT_FALSE(YFile::Exists(Y(dir.Windows("g.txt"))));
    EXPECT_TRUE(YFile::DirectoryExists(YString("C:")));
    EXPECT_TRUE(YFile::DirectoryExists(Y(dir.Windows())));
    EXPECT_FALSE(YFile::DirectoryExists(Y(dir.Windows("f.txt"))));
    EXPECT_TRUE(YFile::DirectoryOnReadyVolume(Y(dir.Windows())));
    EXPECT_FALSE(YFile::DirectoryOnReadyVolume(YString("C:/Windows")));
    YStringList drives;
    YFile::ListDrives(drives);
    EXPECT_EQ(Names(drives), S{"Z:"});
}

TEST(YFileCreate, CreatePathMakesEveryMissingLevel)
{
    YScratchFolder dir;
    std::filesystem::create_directory(dir.Posix("a"));
    YFile::CreatePath(Y(dir.Windows("a/b/c")));
    EXPECT_TRUE(std::filesystem::is_directory(dir.Posix("a/b/c")));
    YFile::CreatePath(Y(dir.Windows("a/b/c"))); // exists: nothing
    YFile::CreateFolder(Y(dir.Windows("a/d")));
    EXPECT_TRUE(std::filesystem::is_directory(dir.Posix("a/d")));

    dir.Write("file", "x");
    // The level that is a file stops the chain.
    EXPECT_EQ(YFailureMessage([&] { YFile::CreatePath(Y(dir.Windows("file/sub"))); }),
              "Could not create path \"" + dir.Posix("file") + "\". The file or folder already exists.");
}

TEST(YFileCreate, ThreadsCreatingOnePathAtOnceAllSucceed)
{
    // Two plug-in instances may make the same data folder at the same moment.
    YScratchFolder dir;
    for (int round = 0; round < 20; ++round) {
        const YString path = Y(dir.Windows("r" + std::to_string(round) + "/a/b/c/d"));
        std::atomic<int> failures{0};
        std::atomic<bool> go{false};
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t)
            threads.emplace_back([&] {
                while (!go.load())
                    std::this_thread::yield();
                try {
                    YFile::CreatePath(path);
                } catch (const YException&) {
                    failures.fetch_add(1);
                }
            });
        go.store(true);
        for (std::thread& thread : threads)
            thread.join();
        EXPECT_EQ(failures.load(), 0) << "round " << round;
        EXPECT_TRUE(YFile::DirectoryExists(path));
    }
}

TEST(YFileRename, EqualTextsDoNothingAndFailuresNameBothPaths)
{
    YScratchFolder dir;
    YFile::Rename(Y(dir.Windows("none")), Y(dir.Windows("none"))); // not even looked at
    dir.Write("a.txt", "1");
    YFile::Rename(Y(dir.Windows("a.txt")), Y(dir.Windows("A.txt"))); // a change of case reaches the system
    EXPECT_EQ(dir.Read("A.txt"), "1");
    // Messages show the paths as users know them.
    const std::string from = dir.Windows("missing"), to = dir.Windows("x");
    EXPECT_EQ(YFailureMessage([&] { YFile::Rename(Y(from), Y(to)); }),
              "Could not rename file \"" + dir.Posix("missing") + "\" to \"" + dir.Posix("x") +
                  "\". The file could not be found.");
}

TEST(YFileDelete, ReadOnlyFilesGoAndFailuresCarryTheSystemText)
{
    YScratchFolder dir;
    dir.Write("ro.txt", "x");
    std::filesystem::permissions(dir.Posix("ro.txt"), std::filesystem::perms::owner_read);
    YFile::Delete(Y(dir.Windows("ro.txt")));
    EXPECT_FALSE(dir.Exists("ro.txt"));
    const std::string missing = dir.Windows("ro.txt");
    EXPECT_EQ(YFailureMessage([&] { YFile::Delete(Y(missing)); }),
              "Could not delete file \"" + dir.Posix("ro.txt") + "\". The file could not be found.");
    dir.Write("full/x", "");
    const std::string full = dir.Windows("full");
    EXPECT_EQ(YFailureMessage([&] { YFile::RemoveDirectory(Y(full)); }),
              "Could not remove directory \"" + dir.Posix("full") + "\". The folder is not empty.");
}

TEST(YFileList, FlatListingIsSortedWithoutCase)
{
    YScratchFolder dir;
    dir.Write("b.txt", "");
    dir.Write("A.txt", "");
    dir.Write("sub/z.txt", "");
    YStringList result;
    YFile::ListFiles(true, true, Y(dir.Windows()), Y(dir.Windows()), false, result, nullptr, nullptr);
    EXPECT_EQ(Names(result), (S{"A.txt", "b.txt", "sub"}));

    YStringList files;
    YFile::ListFiles(false, true, YString(), Y(dir.Windows()), false, files, nullptr, nullptr);
    EXPECT_EQ(Names(files), (S{dir.Windows("A.txt"), dir.Windows("b.txt")}));

    YStringList single;
    YFile::ListFiles(false, true, Y(dir.Windows()), Y(dir.Windows("b.txt")), false, single, nullptr, nullptr);
    EXPECT_EQ(Names(single), S{"b.txt"});
}

TEST(YFileList, RecursiveListingPutsFoldersBeforeTheirContents)
{
    YScratchFolder dir;
    dir.Write("a/x.txt", "");
    dir.Write("a/b/y.txt", "");
    dir.Write("c.txt", "");
    YStringList result;
    YFile::ListFiles(true, true, Y(dir.Windows()), Y(dir.Windows()), true, result, nullptr, nullptr);
    EXPECT_EQ(Names(result), (S{"a", "a/b", "a/b/y.txt", "a/x.txt", "c.txt"}));

    struct SkipB : YFileListCallback
    {
        bool EnterFolder(const YString& path) override { return !path.ToStdString().ends_with("/b"); }
    } skip;
    YStringList skipped;
    YFile::ListFiles(false, true, Y(dir.Windows()), Y(dir.Windows()), true, skipped, nullptr, &skip);
    EXPECT_EQ(Names(skipped), (S{"a/x.txt", "c.txt"}));
}

TEST(YFileList, FiltersMatchExtensionsWithoutCase)
{
    YScratchFolder dir;
    dir.Write("x.WAV", "");
    dir.Write("x.aif", "");
    dir.Write("noext", "");
    YFileFilterList wav;
    wav.Add(YString("Wave"), YString("wav"));
    YStringList result;
    YFile::ListFiles(false, true, Y(dir.Windows()), Y(dir.Windows()), false, result, &wav, nullptr);
    EXPECT_EQ(Names(result), S{"x.WAV"});

    YFileFilterList all;
    all.Add(YString("All"), YString());
    YStringList everything;
    YFile::ListFiles(false, true, Y(dir.Windows()), Y(dir.Windows()), false, everything, &all, nullptr);
    EXPECT_EQ(Names(everything), (S{"noext", "x.aif", "x.WAV"}));

    YFileFilter sorted;
    sorted.AddExtension(YString("*.wav"));
    sorted.AddExtension(YString("AIF"));
    sorted.AddExtension(YString("flac"));
    EXPECT_EQ(sorted.GetExtensionCount(), 3);
    EXPECT_EQ(sorted.GetExtension(0), YString("AIF"));
    EXPECT_TRUE(sorted.HoldsExtension(YString("Wav")));
    EXPECT_FALSE(sorted.HoldsExtension(YString("mp3")));
}

TEST(YFileList, ShortDottedNamesAreNeverListed)
{
    YScratchFolder dir;
    dir.Write(".a", "");
    dir.Write("..b", "");
    dir.Write(".hidden", "");
    YStringList result;
    YFile::ListFiles(true, true, Y(dir.Windows()), Y(dir.Windows()), false, result, nullptr, nullptr);
    EXPECT_EQ(Names(result), S{".hidden"});
}

TEST(YFileList, TheEmptyPathListsDrivesButListFilesNever)
{
    YFileList drives(YString(), true, true, nullptr);
    YFileListEntry entry;
    ASSERT_TRUE(drives.Next(entry));
    EXPECT_EQ(entry.Name, YString("Z:"));
    EXPECT_EQ(entry.IsFolder, 1);
    EXPECT_FALSE(drives.Next(entry));

    YScratchFolder dir;
    dir.Write("only.txt", "");
    char before[4096];
    ASSERT_NE(getcwd(before, sizeof before), nullptr);
    ASSERT_EQ(chdir(dir.Posix().c_str()), 0);
    YStringList result;
    YFile::ListFiles(true, true, YString(), YString(), false, result, nullptr, nullptr);
    ASSERT_EQ(chdir(before), 0);
    EXPECT_EQ(Names(result), S{dir.Windows("only.txt")});

    EXPECT_EQ(YFailureMessage([] { YFileList list(YString("C:/nowhere"), true, true, nullptr); }),
              "Could not access path \"C:/nowhere\" to get file list. The path could not be found.");
}

TEST(YFileDeleteTree, KeepRootEmptiesTheFolderAndLinksAreNeverFollowed)
{
    YScratchFolder dir;
    dir.Write("tree/a/b/c.txt", "");
    dir.Write("tree/.x", ""); // never listed, but the tree walk must see it
    dir.Write("tree/ro.txt", "");
    std::filesystem::permissions(dir.Posix("tree/ro.txt"), std::filesystem::perms::owner_read);
    dir.Write("outside/keep.txt", "k");
    ASSERT_EQ(symlink(dir.Posix("outside").c_str(), dir.Posix("tree/a/link").c_str()), 0);
    ASSERT_EQ(symlink(dir.Posix("outside/keep.txt").c_str(), dir.Posix("tree/filelink").c_str()), 0);

    YStringList listed;
    YFile::ListFiles(true, true, Y(dir.Windows("tree")), Y(dir.Windows("tree")), true, listed, nullptr, nullptr);
    EXPECT_EQ(Names(listed), (S{"a", "a/b", "a/b/c.txt", "a/link", "filelink", "ro.txt"}));

    YFile::DeleteTree(Y(dir.Windows("tree")), true);
    EXPECT_TRUE(std::filesystem::is_directory(dir.Posix("tree")));
    EXPECT_TRUE(std::filesystem::is_empty(dir.Posix("tree")));
    EXPECT_EQ(dir.Read("outside/keep.txt"), "k");

    YFile::DeleteTree(Y(dir.Windows("tree")), false);
    EXPECT_FALSE(dir.Exists("tree"));
    YFile::DeleteTree(Y(dir.Windows("outside/keep.txt")), false);
    EXPECT_FALSE(dir.Exists("outside/keep.txt"));

    // An empty path is refused, never taken as the current folder.
    EXPECT_EQ(YFailureMessage([] { YFile::DeleteTree(YString(), true); }).rfind("Could not remove directory \"\".", 0), 0u);
}

TEST(YFileDeleteTree, ARootLinkIsRemovedAsALinkHoweverItIsSpelt)
{
    for (const char* spelling : {"", "/", "/.", "//./"}) {
        for (const bool keepRoot : {false, true}) {
            YScratchFolder dir;
            dir.Write("outside/keep.txt", "k");
            ASSERT_EQ(symlink(dir.Posix("outside").c_str(), dir.Posix("rootlink").c_str()), 0);
            std::vector<std::string> walked;
            YFile::ForEachFile(
                Y(dir.Windows("rootlink") + spelling),
                [](const YString& path, void* user, bool) {
                    static_cast<std::vector<std::string>*>(user)->push_back(path.ToStdString());
                },
                &walked, false);
            EXPECT_EQ(walked, S{dir.Windows("rootlink") + spelling}); // reported, not entered
            YFile::DeleteTree(Y(dir.Windows("rootlink") + spelling), keepRoot);
            EXPECT_EQ(dir.Read("outside/keep.txt"), "k") << spelling << keepRoot;
            EXPECT_EQ(dir.Exists("rootlink"), keepRoot) << spelling;
        }
    }
    // A real folder spelt the same ways goes as itself.
    for (const char* spelling : {"/", "/."}) {
        YScratchFolder dir;
        dir.Write("tree/a/b.txt", "");
        YFile::DeleteTree(Y(dir.Windows("tree") + spelling), false);
        EXPECT_FALSE(dir.Exists("tree")) << spelling;
    }
}

TEST(YFileDeleteTree, AFolderSwappedForALinkDuringTheWalkRedirectsNothing)
{
    // Stage 0 swaps the folder between being looked at and being opened, stage 1 between being
    // emptied and being removed; the failure names the entry the walk stopped at.
    struct Case
    {
        int stage;
        bool fails;
    };
    for (const Case c : {Case{0, false}, Case{1, true}}) {
        YScratchFolder dir;
        dir.Write("tree/a.txt", "");
        dir.Write("tree/sub/s.txt", "");
        dir.Write("outside/keep.txt", "k");
        int swaps = 0;
        Win32Testing::SetTreeWalkHook([&](int stage, const std::string& relative) {
            if (stage != c.stage || relative != "sub")
                return;
            ++swaps;
            std::filesystem::rename(dir.Posix("tree/sub"), dir.Posix("moved"));
            std::filesystem::create_directory_symlink(dir.Posix("outside"), dir.Posix("tree/sub"));
        });
        const std::string sub = dir.Posix("tree/sub");
        const std::string message = YFailureMessage([&] { YFile::DeleteTree(Y(dir.Windows("tree")), false); });
        Win32Testing::SetTreeWalkHook(nullptr);
        EXPECT_EQ(swaps, 1);
        EXPECT_EQ(dir.Read("outside/keep.txt"), "k") << c.stage;
        if (c.fails) {
            EXPECT_EQ(message.rfind("Could not remove directory \"" + sub + "\".", 0), 0u) << message;
            EXPECT_TRUE(std::filesystem::is_symlink(dir.Posix("tree/sub")));
        } else {
            EXPECT_EQ(message, "(no exception)");
            EXPECT_FALSE(dir.Exists("tree"));
            EXPECT_TRUE(dir.Exists("moved/s.txt")); // moved out of the tree before it was entered
        }
    }
}

TEST(YFileDeleteTree, FailuresNameTheEntry)
{
    YScratchFolder dir;
    const std::string missing = dir.Windows("missing/");
    EXPECT_EQ(YFailureMessage([&] { YFile::DeleteTree(Y(missing), false); }),
              "Could not delete file \"" + dir.Posix("missing/") + "\". The file could not be found.");
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    dir.Write("tree/locked/x.txt", "");
    std::filesystem::permissions(dir.Posix("tree/locked"),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const std::string message = YFailureMessage([&] { YFile::DeleteTree(Y(dir.Windows("tree")), false); });
    EXPECT_EQ(message.rfind("Could not delete file \"" + dir.Posix("tree/locked/x.txt") + "\".", 0), 0u) << message;
    std::filesystem::permissions(dir.Posix("tree/locked"), std::filesystem::perms::owner_all);
}

TEST(YFileExecute, ProgramsGetTheirFolderAndDocumentsGoToTheShell)
{
    YScratchFolder dir;
    dir.Write("doc.pdf", "%PDF");
    LaunchRecorder recorder;
    recorder.programs = {{"tool", 4}, {"xdg-open", 9}};
    char before[4096];
    ASSERT_NE(getcwd(before, sizeof before), nullptr);

    YStringList args;
    args.Add(YString("a b"));
    args.Add(YString("; rm -rf /"));
    EXPECT_EQ(YFile::Execute(YString("tool"), &args, Y(dir.Windows()), true), 4);
    ASSERT_EQ(recorder.requests.size(), 1u);
    EXPECT_EQ(recorder.requests[0].arguments, (S{"tool", "a b", "; rm -rf /"}));
    EXPECT_EQ(recorder.requests[0].folder, dir.Posix());
    char after[4096];
    ASSERT_NE(getcwd(after, sizeof after), nullptr);
    EXPECT_STREQ(before, after); // the host's current folder stays

    EXPECT_EQ(YFile::Execute(Y(dir.Windows("doc.pdf")), nullptr, YString(), true), 9);
    ASSERT_EQ(recorder.requests.size(), 3u);
    EXPECT_EQ(recorder.requests[2].arguments, (S{"xdg-open", dir.Posix("doc.pdf")}));
    EXPECT_EQ(YFile::Execute(Y(dir.Windows("doc.pdf")), nullptr, YString(), false), 0);

    // A link is never started as a program, even through Execute.
    EXPECT_EQ(YFile::Execute(YString("https://example.org/x"), nullptr, YString(), true), 9);
    EXPECT_EQ(recorder.requests.back().arguments, (S{"xdg-open", "https://example.org/x"}));
    EXPECT_EQ(recorder.requests.size(), 6u); // no attempt to run it

    const std::string missing = dir.Windows("missing.doc");
    EXPECT_EQ(YFailureMessage([&] { YFile::Execute(Y(missing), nullptr, YString(), false); }),
              "Could not execute file \"" + dir.Posix("missing.doc") + "\". The file could not be found.");
}

TEST(YFileExecute, AnExistingLocalFileOpensAsItsFileLink)
{
    YScratchFolder dir;
    dir.Write("doc 1.htm", "<p/>");
    LaunchRecorder recorder;
    recorder.programs = {{"xdg-open", 0}};
    YFile::ExecuteWWW(Y(dir.Windows("doc 1.htm")));
    YFile::ExecuteWWW(Y(dir.Windows("missing.htm")));
    YFile::ExecuteWWW(Y(dir.Windows()));
    ASSERT_EQ(recorder.requests.size(), 1u);
    EXPECT_EQ(recorder.requests[0].arguments, (S{"xdg-open", "file://" + dir.Posix("doc%201.htm")}));
}

TEST(YFileExecute, WebAndMailLinksOnlyReachTheUrlHandler)
{
    LaunchRecorder recorder;
    recorder.programs = {{"xdg-open", 0}, {"example.org", 0}};
    YFile::ExecuteWWW(YString("example.org"));
    YFile::ExecuteWWW(YString("mailto:me@example.org"));
    YFile::ExecuteWWW(YString("HTTPS://example.org/x"));
    YFile::ExecuteWWW(YString("javascript:alert(1)"));
    YFile::ExecuteWWW(YString("file:///etc/passwd"));
    YFile::ExecuteWWW(YString("/bin/sh:x"));
    YFile::ExecuteWWW(YString());
    YFile::ExecuteMail(YString("me@example.org"), YString("Hi there & more"));
    YFile::ExecuteMail(YString("me@example.org"), YString());
    std::vector<std::string> opened;
    for (const auto& r : recorder.requests) {
        EXPECT_EQ(r.program, "xdg-open");
        ASSERT_EQ(r.arguments.size(), 2u);
        opened.push_back(r.arguments[1]);
    }
    EXPECT_EQ(opened, (S{"http://example.org", "mailto:me@example.org", "HTTPS://example.org/x",
                         "mailto:me@example.org?subject=Hi%20there%20%26%20more", "mailto:me@example.org"}));
}
