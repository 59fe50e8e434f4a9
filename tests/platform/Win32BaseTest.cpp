#include "platform/win32/testing.h"
#include "platform/win32/windows.h"
#include "platform/win32/wtext.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

TEST(Win32Interlocked, ConcurrentIncrementsAndDecrementsBalance)
{
    LONG volatile count = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i) {
                InterlockedIncrement(&count);
                InterlockedDecrement(&count);
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(count, 0);
    EXPECT_EQ(InterlockedIncrement(&count), 1);
    EXPECT_EQ(InterlockedDecrement(&count), 0);
}

TEST(Win32MessageBox, HookReceivesTextAndAnswers)
{
    std::u16string seenText, seenCaption;
    UINT seenType = 0;
    Win32Testing::SetMessageBoxHook([&](const std::u16string& text, const std::u16string& caption, UINT type) {
        seenText = text;
        seenCaption = caption;
        seenType = type;
        return IDNO;
    });
    EXPECT_EQ(MessageBoxW(nullptr, u"Fatal \u00e9", u"Error", MB_YESNO | MB_ICONERROR), IDNO);
    Win32Testing::SetMessageBoxHook(nullptr);
    EXPECT_EQ(seenText, u"Fatal \u00e9");
    EXPECT_EQ(seenCaption, u"Error");
    EXPECT_EQ(seenType, MB_YESNO | MB_ICONERROR);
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
    EXPECT_EQ(Win32Text::FromUtf8("\xFF"), u"\uFFFD");
}
