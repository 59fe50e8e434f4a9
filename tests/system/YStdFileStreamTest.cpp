#include "system/YStdFileStream.h"
#include "core/YObject.h"
#include "platform/win32/testing.h"
#include "support/YFailureMessage.h"
#include "support/YScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

YString Y(const std::string& s)
{
    return YString(std::u16string_view(std::u16string(s.begin(), s.end())));
}

std::string ReadAll(YStdFileStream& s)
{
    std::string out(static_cast<size_t>(s.GetSize()), '\0');
    s.Seek(0, 0);
    out.resize(static_cast<size_t>(s.Read(out.data(), static_cast<int32_t>(out.size()))));
    return out;
}

const int32_t kRead = YFileOpenFlags::Read, kWrite = YFileOpenFlags::Write, kCreate = YFileOpenFlags::Create;

} // namespace

TEST(YStdFileStream, OpeningAMissingFileForReadingThrows257)
{
    YScratchFolder dir;
    const std::string path = dir.Windows("missing.xml");
    YStdFileStream s;
    try {
        s.Open(Y(path), kRead);
        FAIL() << "no exception";
    } catch (const YException& e) {
        EXPECT_EQ(e.GetCode(), 257);
        // The message shows the path as users know it.
        EXPECT_EQ(e.GetMessage().ToStdString(),
                  "File \"" + dir.Posix("missing.xml") + "\" could not be open. Make sure it exists.");
        EXPECT_TRUE(e.GetContext().IsEmpty());
    }
    EXPECT_FALSE(s.IsOpen());
    EXPECT_EQ(s.GetFileName(), Y(path)); // the name stays for a reopen

    const std::string nowhere = dir.Windows("no/such/folder.xml");
    try {
        YStdFileStream created(Y(nowhere), kWrite | kCreate);
        FAIL() << "no exception";
    } catch (const YException& e) {
        EXPECT_EQ(e.GetCode(), 257);
        EXPECT_EQ(e.GetMessage().ToStdString(),
                  "File \"" + dir.Posix("no/such/folder.xml") +
                      "\" could not be created. Make sure there is no write-protected file already existing.");
    }
    EXPECT_THROW(YStdFileStream(YString(), kRead), YException); // no name at all
}

TEST(YStdFileStream, CreateTruncatesByReplacingTheFileAtClose)
{
    YScratchFolder dir;
    dir.Write("f.xml", "old content");
    const YString path = Y(dir.Windows("f.xml"));
    {
        YStdFileStream s(path, kWrite | kCreate);
        EXPECT_EQ(s.GetSize(), 0);
        s.Write("new", 3);
        EXPECT_EQ(dir.Read("f.xml"), "old content"); // nothing replaced before the save is complete
        s.Close();
    }
    EXPECT_EQ(dir.Read("f.xml"), "new");
    {
        YStdFileStream empty(path, kWrite | kCreate);
    }
    EXPECT_EQ(dir.Read("f.xml"), "");
    // No temporary file stays behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Posix()), std::filesystem::directory_iterator()),
              1);
}

TEST(YStdFileStream, LongNamesAreSavedToo)
{
    YScratchFolder dir;
    const std::string name(250, 'n');
    dir.Write(name, "old");
    {
        YStdFileStream s(Y(dir.Windows(name)), kWrite | kCreate);
        s.Write("new", 3);
    }
    EXPECT_EQ(dir.Read(name), "new");
}

TEST(YStdFileStream, ASaveAbandonedByAnExceptionKeepsTheOldFile)
{
    YScratchFolder dir;
    dir.Write("f.xml", "precious");
    try {
        YStdFileStream s(Y(dir.Windows("f.xml")), kWrite | kCreate);
        s.Write("half", 4);
        throw std::runtime_error("writer failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(dir.Read("f.xml"), "precious");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Posix()), std::filesystem::directory_iterator()),
              1);
}

TEST(YStdFileStream, WriteAloneKeepsTheContentAndWriteWinsOverRead)
{
    YScratchFolder dir;
    dir.Write("f.bin", "abcdef");
    {
        YStdFileStream s(Y(dir.Windows("f.bin")), kWrite);
        s.Write("XY", 2);
    }
    EXPECT_EQ(dir.Read("f.bin"), "XYcdef");
    YStdFileStream rw(Y(dir.Windows("f.bin")), kRead | kWrite);
    rw.Seek(0, 2);
    rw.Write("g", 1);
    EXPECT_EQ(ReadAll(rw), "XYcdefg");
    rw.Seek(1, 0);
    char c = 0;
    ASSERT_EQ(rw.Read(&c, 1), 1);
    rw.Write("Z", 1); // write right after a read
    rw.Close();
    EXPECT_EQ(dir.Read("f.bin"), "XYZdefg");
    // An empty path reopens the last file.
    rw.Open(YString(), kRead);
    EXPECT_EQ(ReadAll(rw), "XYZdefg");
}

TEST(YStdFileStream, SizePositionEndAndShortReads)
{
    YScratchFolder dir;
    YStdFileStream s(Y(dir.Windows("f.bin")), kWrite | kCreate);
    const std::vector<char> data(100, 'x');
    s.Write(data.data(), 100);
    EXPECT_EQ(s.GetSize(), 100);
    s.Seek(50, 0);
    EXPECT_FALSE(s.IsEnd()); // compared with the current size, not the one at open
    EXPECT_EQ(s.GetSize(), 100);
    EXPECT_EQ(s.GetPosition(), 50); // GetSize keeps the position
    s.Seek(0, 2);
    EXPECT_EQ(s.GetPosition(), 100);
    EXPECT_TRUE(s.IsEnd());
    s.Seek(-4, 2);
    char buffer[10];
    EXPECT_EQ(s.Read(buffer, 10), 4);
    s.Seek(10, 0);
    s.Truncate();
    EXPECT_EQ(s.GetSize(), 10);
    try {
        s.Seek(0, 3);
        FAIL() << "no exception";
    } catch (const YException& e) {
        EXPECT_EQ(e.GetCode(), 256);
        EXPECT_EQ(e.GetMessage(), YString("Could not perform file seek."));
    }
    EXPECT_THROW(s.Seek(-1, 0), YException);
}

TEST(YStdFileStream, EveryOperationOfAClosedStreamButIsOpenThrows258)
{
    YScratchFolder dir;
    dir.Write("f.bin", "abc");
    YStdFileStream never;
    YStdFileStream closed(Y(dir.Windows("f.bin")), kRead | kWrite);
    closed.Close();
    for (YStdFileStream* s : {&never, &closed}) {
        char byte = 0;
        const std::vector<std::function<void()>> operations = {
            [&] { s->Write("x", 1); }, [&] { s->Read(&byte, 1); }, [&] { s->Seek(0, 0); },
            [&] { s->GetPosition(); }, [&] { s->Flush(); },        [&] { s->IsEnd(); },
            [&] { s->Truncate(); },    [&] { s->GetSize(); },      [&] { s->CheckOpen(); },
        };
        for (size_t i = 0; i < operations.size(); ++i) {
            SCOPED_TRACE(i);
            try {
                operations[i]();
                ADD_FAILURE() << "no exception";
            } catch (const YException& e) {
                EXPECT_EQ(e.GetCode(), 258);
                EXPECT_EQ(e.GetMessage(), YString("File stream is not initialized."));
            }
        }
        EXPECT_FALSE(s->IsOpen());
    }
    EXPECT_EQ(dir.Read("f.bin"), "abc");
}

TEST(YConsoleStream, WritesToStandardOutputAndLeavesItOpen)
{
    testing::internal::CaptureStdout();
    {
        YConsoleStream console;
        EXPECT_TRUE(console.IsOpen());
        console.Write("ab", 2);
        console.WriteText(YString(u"\u00e9"));
        console.WriteTextLine(YString("!"));
        console.Flush();
    }
    std::fputs("still open", stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ab\xC3\xA9!\nstill open");
}

TEST(YConsoleStream, ReadLineDropsTheLineEnd)
{
    YScratchFolder dir;
    dir.Write("in.txt", "first\r\nsecond");
    FILE* saved = stdin;
    FILE* input = std::fopen(dir.Posix("in.txt").c_str(), "rb");
    ASSERT_NE(input, nullptr);
    stdin = input;
    {
        YConsoleStream console;
        char line[64];
        EXPECT_EQ(console.ReadLine(line, sizeof line), 0);
        EXPECT_STREQ(line, "first");
        EXPECT_EQ(console.ReadLine(line, sizeof line), 0);
        EXPECT_STREQ(line, "second");
        EXPECT_EQ(console.ReadLine(line, sizeof line), 2);
    }
    stdin = saved;
    std::fclose(input);
}

TEST(YStdFileStreamSave, TheReplacementKeepsThePermissionBits)
{
    namespace fs = std::filesystem;
    YScratchFolder dir;
    for (const fs::perms mode :
         {fs::perms::owner_read | fs::perms::owner_write,
          fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::owner_exec}) {
        dir.Write("settings.xml", "old");
        fs::permissions(dir.Posix("settings.xml"), mode);
        {
            YStdFileStream s(Y(dir.Windows("settings.xml")), kWrite | kCreate);
            // Already while it is written: the content never lies in a more open file.
            for (const auto& entry : fs::directory_iterator(dir.Posix()))
                EXPECT_EQ(fs::status(entry).permissions(), mode) << entry.path();
            s.Write("new", 3);
        }
        EXPECT_EQ(dir.Read("settings.xml"), "new");
        EXPECT_EQ(fs::status(dir.Posix("settings.xml")).permissions(), mode);
    }
}

TEST(YStdFileStreamSave, AReadOnlyFileIsRefusedAndLeftAsItIs)
{
    YScratchFolder dir;
    dir.Write("ro.xml", "keep");
    std::filesystem::permissions(dir.Posix("ro.xml"), std::filesystem::perms::owner_read);
    const std::string path = dir.Windows("ro.xml");
    EXPECT_EQ(YExpectFailure(257, [&] { YStdFileStream s(Y(path), kWrite | kCreate); }),
              "File \"" + dir.Posix("ro.xml") +
                  "\" could not be created. Make sure there is no write-protected file already existing.");
    EXPECT_EQ(dir.Read("ro.xml"), "keep");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Posix()), std::filesystem::directory_iterator()),
              1);
}

TEST(YStdFileStreamSave, ALinkIsKeptAndItsTargetSavedAndSynced)
{
    YScratchFolder dir;
    dir.Write("real/f.xml", "old");
    std::filesystem::create_symlink("real/f.xml", dir.Posix("link.xml")); // relative, as users make them
    std::filesystem::create_symlink(dir.Posix("link.xml"), dir.Posix("chain.xml"));
    std::vector<std::string> synced;
    Win32Testing::SetFolderSyncHook([&](const std::string& folder) {
        synced.push_back(folder + " " + dir.Read("real/f.xml")); // the folder is synced after the rename
    });
    for (const char* name : {"link.xml", "chain.xml"}) {
        YStdFileStream s(Y(dir.Windows(name)), kWrite | kCreate);
        s.Write(name, 4);
    }
    Win32Testing::SetFolderSyncHook(nullptr);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Posix("link.xml")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Posix("chain.xml")));
    EXPECT_EQ(dir.Read("real/f.xml"), "chai");
    EXPECT_EQ(synced, (std::vector<std::string>{dir.Posix("real") + " link", dir.Posix("real") + " chai"}));
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(dir.Posix("real")), std::filesystem::directory_iterator()),
        1);
}

TEST(YStdFileStreamSave, TheNextSaveRemovesTemporariesOfKilledSaves)
{
    YScratchFolder dir;
    dir.Write("f.xml", "old");
    const YString path = Y(dir.Windows("f.xml"));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        YStdFileStream s(path, kWrite | kCreate);
        s.Write("half", 4);
        raise(SIGKILL); // killed in the middle of the save
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    std::string left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Posix()))
        if (entry.path().filename().string().rfind(".f.xml.~" + std::to_string(child) + "-", 0) == 0)
            left = entry.path().filename().string();
    ASSERT_FALSE(left.empty());
    // A save in progress in a live process, another file's stale temporary and a look-alike stay.
    const std::vector<std::string> kept = {
        ".f.xml.~" + std::to_string(getpid()) + "-99.tmp", ".g.xml.~" + std::to_string(child) + "-0.tmp",
        ".f.xml.~" + std::to_string(child) + "-0.tmp.bak", ".f.xml.~" + std::to_string(child) + ".tmp"};
    for (const std::string& name : kept)
        dir.Write(name, "x");
    {
        YStdFileStream s(path, kWrite | kCreate);
        s.Write("new", 3);
    }
    EXPECT_EQ(dir.Read("f.xml"), "new");
    EXPECT_FALSE(dir.Exists(left));
    for (const std::string& name : kept)
        EXPECT_TRUE(dir.Exists(name)) << name;
}
