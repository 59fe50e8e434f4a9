#pragma once
// Static operations over the system clipboard. The clipboard is opened without an owner
// window and closed again within each operation. Failures throw YException (code 0) whose
// message is the operation's text followed by the system's description of the last error.
#include <cstdint>

#include "core/YString.h"
#include "system/YByteArray.h"

class YMemoryStream;

class YClipboard
{
public:
    static constexpr uint32_t UnicodeText = 13;
    static constexpr uint32_t AnsiText = 1;

    // The system's number for the name; 0 when it refuses (no exception).
    static uint32_t RegisterFormat(const YString& name);
    // Replaces the clipboard's content by the bytes; an empty block changes nothing.
    static void SetData(uint32_t format, YByteArray bytes);
    // As UTF-16 with a terminating zero unit.
    static void SetText(const YString& text);
    // The stream's used bytes, without a copy.
    static void SetFromStream(uint32_t format, YMemoryStream& stream);
    // All of the clipboard's data of the format.
    static void GetData(uint32_t format, YByteArray& bytes);
    // Unicode text, else 8-bit text.
    static YString GetText();
    // The data becomes the stream's content, position 0.
    static void GetIntoStream(uint32_t format, YMemoryStream& stream);
};
