#include "system/YClipboard.h"

#include "core/YObject.h"
#include "core/YTranslate.h"
#include "platform/win32/clipboard.h"
#include "platform/win32/globalmem.h"
#include "system/YFile.h"
#include "system/YMemoryStream.h"

#include <cstring>
#include <string>

namespace {

// The operation's text (ending with a space) followed by the system's description.
[[noreturn]] void Fail(const YString& text, const YString& description)
{
    YString message = YTranslate(text);
    message += description;
    throw YException(YString(), message, 0);
}

} // namespace

uint32_t YClipboard::RegisterFormat(const YString& name)
{
    return RegisterClipboardFormatW(name.ToStdU16().c_str());
}

void YClipboard::SetData(uint32_t format, YByteArray bytes)
{
    const int32_t size = bytes.GetSize();
    if (size <= 0 || !bytes.GetData())
        return;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<SIZE_T>(size));
    if (!memory)
        Fail("System memory error occured. ", YGetLastErrorText());
    void* target = GlobalLock(memory);
    if (!target) {
        const YString description = YGetLastErrorText();
        GlobalFree(memory);
        Fail("System memory error occured. ", description);
    }
    std::memcpy(target, bytes.GetData(), static_cast<size_t>(size));
    GlobalUnlock(memory);
    if (!OpenClipboard(nullptr)) {
        const YString description = YGetLastErrorText();
        GlobalFree(memory);
        Fail("Error opening system clipboard. ", description);
    }
    EmptyClipboard();
    if (!SetClipboardData(format, memory)) {
        const YString description = YGetLastErrorText();
        GlobalFree(memory);
        CloseClipboard();
        Fail("Error accessing clipboard. ", description);
    }
    CloseClipboard();
}

void YClipboard::SetText(const YString& text)
{
    SetData(UnicodeText, text.ToWide(true));
}

void YClipboard::SetFromStream(uint32_t format, YMemoryStream& stream)
{
    stream.Compact();
    YByteArray block = stream.ShareBuffer();
    if (block.GetSize() > stream.GetSize())
        block.SetSize(static_cast<int32_t>(stream.GetSize()));
    SetData(format, block);
}

void YClipboard::GetData(uint32_t format, YByteArray& bytes)
{
    if (!OpenClipboard(nullptr))
        Fail("Error accessing clipboard. ", YGetLastErrorText());
    HANDLE memory = GetClipboardData(format);
    if (!memory) {
        const YString description = YGetLastErrorText();
        CloseClipboard();
        Fail("No data present in clipboard. ", description);
    }
    const void* source = GlobalLock(memory);
    if (!source) {
        const YString description = YGetLastErrorText();
        CloseClipboard();
        Fail("System memory error occured. ", description);
    }
    try {
        const SIZE_T size = GlobalSize(memory);
        bytes.SetSize(static_cast<int32_t>(size));
        if (size > 0)
            std::memcpy(bytes.GetData(), source, size);
    } catch (...) {
        GlobalUnlock(memory);
        CloseClipboard();
        throw;
    }
    GlobalUnlock(memory);
    CloseClipboard();
}

YString YClipboard::GetText()
{
    YByteArray bytes;
    try {
        GetData(UnicodeText, bytes);
        const int32_t units = bytes.GetSize() / 2;
        std::u16string text(static_cast<size_t>(units), u'\0');
        if (units > 0)
            std::memcpy(text.data(), bytes.GetData(), static_cast<size_t>(units) * 2);
        const size_t zero = text.find(u'\0');
        if (zero != std::u16string::npos)
            text.resize(zero);
        return YString::CopyFromWide(text.c_str(), static_cast<int>(text.size()));
    } catch (const YException&) {
    }
    GetData(AnsiText, bytes);
    const auto* data = reinterpret_cast<const char*>(bytes.GetData());
    int32_t n = 0;
    while (n < bytes.GetSize() && data[n] != 0)
        ++n;
    return n > 0 ? YString::CopyFromAnsi(data, n) : YString();
}

void YClipboard::GetIntoStream(uint32_t format, YMemoryStream& stream)
{
    YByteArray bytes;
    GetData(format, bytes);
    stream.SetBlock(bytes);
}
