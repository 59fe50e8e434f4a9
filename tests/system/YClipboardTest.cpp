#include "core/YObject.h"
#include "platform/win32/clipboard.h"
#include "platform/win32/globalmem.h"
#include "platform/win32/testing.h"
#include "support/YByteTestSupport.h"
#include "support/YFailureMessage.h"
#include "system/YClipboard.h"
#include "system/YMemoryStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Puts 8-bit text on the clipboard the way another program would.
void PutAnsi(const char* text)
{
    const size_t n = std::strlen(text) + 1;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, n);
    std::memcpy(GlobalLock(h), text, n);
    GlobalUnlock(h);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_TEXT, h);
    CloseClipboard();
}

struct HeldElsewhere
{
    HeldElsewhere() { Win32Testing::SetClipboardHeldElsewhere(true); }
    ~HeldElsewhere() { Win32Testing::SetClipboardHeldElsewhere(false); }
};

} // namespace

TEST(YClipboard, TextRoundTrip)
{
    const YString text(u"Gain \u00e9\u20ac\U0001F600");
    YClipboard::SetText(text);
    EXPECT_EQ(YClipboard::GetText(), text);

    YClipboard::SetText(YString());
    YByteArray bytes;
    YClipboard::GetData(YClipboard::UnicodeText, bytes);
    EXPECT_EQ(bytes.GetSize(), 2); // one zero unit
    EXPECT_EQ(YClipboard::GetText(), YString());
}

TEST(YClipboard, EightBitTextIsReadThroughTheSecondAttempt)
{
    PutAnsi("plain \xE9");
    const YString text = YClipboard::GetText();
    ASSERT_EQ(text.GetLength(), 7);
    EXPECT_EQ(text.GetAt(0), u'p');
    EXPECT_EQ(text.GetAt(6), static_cast<char16_t>(0xFFE9)); // widened as a signed byte
}

TEST(YClipboard, AnEmptyBlockLeavesTheClipboardAlone)
{
    YClipboard::SetText(YString("kept"));
    YClipboard::SetData(YClipboard::UnicodeText, YByteArray());
    EXPECT_EQ(YClipboard::GetText(), YString("kept"));
}

TEST(YClipboard, AnAbsentRegisteredFormatThrowsAndLeavesTheClipboardClosed)
{
    const uint32_t format = YClipboard::RegisterFormat(YString("YAudioPluginSettings"));
    EXPECT_GE(format, 0xC000u);
    EXPECT_EQ(YClipboard::RegisterFormat(YString("yaudiopluginsettings")), format);
    YClipboard::SetText(YString("not settings"));
    YByteArray bytes;
    EXPECT_EQ(YFailureMessage([&] { YClipboard::GetData(format, bytes); }),
              "No data present in clipboard. The element was not found.");
    ASSERT_TRUE(OpenClipboard(nullptr));
    CloseClipboard();
}

TEST(YClipboard, HeldByAnotherProgram)
{
    YClipboard::SetText(YString("before"));
    {
        HeldElsewhere held;
        EXPECT_EQ(YFailureMessage([] { YClipboard::SetText(YString("x")); }),
                  "Error opening system clipboard. Access was denied.");
        EXPECT_EQ(YFailureMessage([] { YClipboard::GetText(); }), "Error accessing clipboard. Access was denied.");
    }
    EXPECT_EQ(YClipboard::GetText(), YString("before"));
}

TEST(YClipboard, StreamsCarryOnlyTheirUsedBytes)
{
    const uint32_t format = YClipboard::RegisterFormat(YString("CorvalenColor"));
    YMemoryStream out;
    for (int i = 0; i < 11; ++i)
        out.Write("<", 1); // capacity grows beyond the used size
    YClipboard::SetFromStream(format, out);

    YMemoryStream in;
    in.Write("zz", 2);
    YClipboard::GetIntoStream(format, in);
    EXPECT_EQ(in.GetSize(), 11);
    EXPECT_EQ(in.GetPosition(), 0);

    YByteArray shared = YByteArray::CopyOf("abc", 3);
    YByteArray target = shared;
    YClipboard::GetData(format, target);
    EXPECT_EQ(target.GetSize(), 11);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(shared.GetData()), 3), "abc"); // the other holder is untouched
}
