/*
 * Checks the basic calls of a Windows-style layer: atomic counters, message boxes, text
 * conversion, process ids and C runtime functions. Each test calls the layer directly and compares
 * results, and where a failure is expected it may also read the thread's last error. The message
 * box tests share one replaceable hook, so a test that sets it has to remove it before the next
 * one runs. FormatC exists because the formatting function under test takes a va_list, which a
 * test body cannot build itself.
 */
#include "platform/win32/crtio.h"
#include "platform/win32/errors.h"
#include "platform/win32/interlocked.h"
#include "platform/win32/msgbox.h"
#include "platform/win32/process.h"
#include "platform/win32/testing.h"
#include "platform/win32/wtext.h"
#include "support/YMessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <thread>
#include <vector>

TEST(Win32Interlocked, ConcurrentIncrementsAndDecrementsBalance)
{
    LONG volatile count = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i) {
                // Four threads make 40000 increments and as many decrements; a single lost update
                // would leave the count off zero.
                InterlockedIncrement(&count);
                InterlockedDecrement(&count);
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(count, 0);
    // Both calls return the new value, not the previous one: 0 becomes 1, then 0 again.
    EXPECT_EQ(InterlockedIncrement(&count), 1);
    EXPECT_EQ(InterlockedDecrement(&count), 0);
}

TEST(Win32MessageBox, HookReceivesTextAndAnswers)
{
    {
        YMessageBoxRecorder recorder(IDNO);
        EXPECT_EQ(MessageBoxW(nullptr, u"Fatal \u00e9", u"Error", MB_YESNO | MB_ICONERROR), IDNO);
        ASSERT_EQ(recorder.boxes.size(), 1u);
        EXPECT_EQ(recorder.boxes[0].text, u"Fatal \u00e9");
        EXPECT_EQ(recorder.boxes[0].caption, u"Error");
        EXPECT_EQ(recorder.boxes[0].type, MB_YESNO | MB_ICONERROR);
    }
    // A hook may show a box of its own and replace itself while it runs.
    int inner = 0;
    Win32Testing::SetMessageBoxHook([&](const std::u16string&, const std::u16string&, UINT) {
        Win32Testing::SetMessageBoxHook([&](const std::u16string&, const std::u16string&, UINT) {
            ++inner;
            return IDCANCEL;
        });
        // The replacement hook answers this nested call, and its IDCANCEL travels back through the
        // outer hook to the first caller.
        return MessageBoxW(nullptr, u"nested", nullptr, MB_OKCANCEL);
    });
    EXPECT_EQ(MessageBoxW(nullptr, u"outer", nullptr, MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(inner, 1);
    // The hook refers to a local of this test, and the headless test below needs none installed.
    Win32Testing::SetMessageBoxHook(nullptr);
}

TEST(Win32MessageBox, HeadlessDefaultAnswersFirstButton)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxW(nullptr, u"careful", nullptr, MB_OK | MB_ICONWARNING), IDOK);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("careful"), std::string::npos);
}

TEST(Win32Text, Utf8RoundTripIncludingSurrogatePairs)
{
    const std::u16string text = u"a\u00e9\u20ac\U0001F600";
    const std::string utf8 = Win32Text::ToUtf8(text);
    EXPECT_EQ(utf8, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(Win32Text::FromUtf8(utf8), text);
    // A byte that cannot start a UTF-8 sequence becomes one replacement character.
    EXPECT_EQ(Win32Text::FromUtf8("\xFF"), u"\uFFFD");
}

TEST(Win32Crt, CommitWritesAFileThroughAndRefusesABadDescriptor)
{
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::fputs("x", file);
    std::fflush(file);
    EXPECT_EQ(_commit(_fileno(file)), 0);
    std::fclose(file);
    // Cleared first, so the code read below can only come from the failing call.
    SetLastError(0);
    EXPECT_EQ(_commit(-1), -1);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(Win32Process, CurrentProcessIdIsStableAndNonZero)
{
    const DWORD id = GetCurrentProcessId();
    EXPECT_NE(id, 0u);
    DWORD fromOther = 0;
    std::thread([&] { fromOther = GetCurrentProcessId(); }).join();
    EXPECT_EQ(fromOther, id);
}

namespace {
int FormatC(char* buffer, size_t size, _locale_t c, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // With _TRUNCATE, text that does not fit is cut and reported as -1 instead of a length.
    const int n = _vsnprintf_s_l(buffer, size, _TRUNCATE, format, c, args);
    va_end(args);
    return n;
}
} // namespace

TEST(Win32Crt, CLocaleNumbersAndTruncatedFormatting)
{
    _locale_t c = _create_locale(LC_ALL, "C");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(_create_locale(LC_ALL, "xx_NOWHERE"), nullptr);
    char* end = nullptr;
    const char text[] = "2.5e1 rest";
    EXPECT_EQ(_strtod_l(text, &end, c), 25.0);
    // Parsing stops at the space, after the five characters of "2.5e1".
    EXPECT_EQ(end, text + 5);
    char buffer[4];
    EXPECT_EQ(FormatC(buffer, sizeof(buffer), c, "%d", 12), 2);
    EXPECT_STREQ(buffer, "12");
    EXPECT_EQ(FormatC(buffer, sizeof(buffer), c, "%s", "abcdef"), -1);
    EXPECT_STREQ(buffer, "abc"); // cut short, still terminated
    _free_locale(c);
}
