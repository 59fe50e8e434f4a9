#include "system/YStream.h"

#include <cstring>

#include "core/YEncoding.h"
#include "core/YFormatter.h"
#include "core/YHexDigits.h"
#include "core/YTranslate.h"
#include "system/YByteArray.h"

namespace {

// Empties the target, optionally rewinds, then appends what convert makes of each read of up
// to Chunk bytes (at most two characters per byte).
template <int Chunk, class Convert>
YString& ReadAllInto(YStream& stream, YString& target, bool rewind, Convert convert)
{
    target.Clear();
    if (rewind)
        stream.Seek(0, YStreamOrigin::Begin);
    uint8_t bytes[Chunk];
    char16_t chars[2 * Chunk];
    for (;;) {
        const int32_t got = stream.Read(bytes, Chunk);
        if (got <= 0)
            return target;
        target.AppendChars(chars, convert(bytes, got, chars));
    }
}

} // namespace

YStream::~YStream() = default;

void YStream::ThrowNotImplemented(const char* operation)
{
    YString message = YFormatter(YTranslate("Service \"{0}\" is not implemented.")).Arg(operation).ToString();
    throw YException(YString(), message, YStreamError::NotImplemented);
}

void YStream::ThrowReadError()
{
    throw YException(YString(), YTranslate("Could not read required data from stream."), YStreamError::DataError);
}

YStream* YStream::GetSubstream()
{
    ThrowNotImplemented("return substream");
}

void YStream::Write(const void*, int32_t)
{
    ThrowNotImplemented("write to stream");
}

void YStream::WriteZeros(int32_t count)
{
    static const uint8_t zeros[1024] = {};
    while (count > 0) {
        int32_t piece = count < 1024 ? count : 1024;
        Write(zeros, piece);
        count -= piece;
    }
}

int32_t YStream::Read(void*, int32_t)
{
    ThrowNotImplemented("read from stream");
}

int32_t YStream::ReadLine(char* buffer, int32_t size)
{
    if (size <= 1) {
        if (size == 1)
            buffer[0] = 0;
        return 1;
    }
    int32_t status = 2;
    int32_t stored = 0;
    while (stored < size - 1) {
        uint8_t byte = 0;
        if (Read(&byte, 1) < 1) {
            buffer[stored] = 0;
            return status;
        }
        if (byte == 0 || byte == 10) {
            buffer[stored] = 0;
            return 0;
        }
        if (byte == 13)
            continue;
        buffer[stored++] = static_cast<char>(byte);
        status = 0;
    }
    buffer[stored] = 0;
    return 1;
}

void YStream::WriteText(const YString& text)
{
    YByteArray bytes = text.ToUTF8(false);
    if (bytes.GetSize() > 0)
        Write(bytes.GetData(), bytes.GetSize());
}

void YStream::WriteTextLine(const YString& text)
{
    WriteText(text);
    const uint8_t lineFeed = 10;
    Write(&lineFeed, 1);
}

void YStream::Seek(int64_t offset, int32_t origin)
{
    int64_t move;
    switch (origin) {
    case YStreamOrigin::Begin:
        move = offset - GetPosition();
        break;
    case YStreamOrigin::Current:
        move = offset;
        break;
    case YStreamOrigin::End:
        move = offset + GetSize() - GetPosition();
        break;
    default:
        throw YException(YString(), YTranslate("Invalid seek origin."), YStreamError::InvalidArgument);
    }
    if (move < 0)
        ThrowNotImplemented("backward seek in a stream");
    uint8_t scratch[1024];
    while (move > 0) {
        int32_t piece = move < 1024 ? static_cast<int32_t>(move) : 1024;
        if (Read(scratch, piece) < piece)
            return;
        move -= piece;
    }
}

int64_t YStream::GetPosition()
{
    ThrowNotImplemented("get stream position");
}

void YStream::Flush()
{
    ThrowNotImplemented("flush stream");
}

bool YStream::IsEnd()
{
    ThrowNotImplemented("end of stream test");
}

void YStream::Truncate()
{
    ThrowNotImplemented("truncate stream");
}

int64_t YStream::GetSize()
{
    ThrowNotImplemented("stream size detection");
}

bool YStream::IsOpen()
{
    return true;
}

bool YStream::ReadLine(YString& target)
{
    target.Clear();
    char buffer[256];
    int32_t status;
    do {
        status = ReadLine(buffer, sizeof buffer);
        if (buffer[0] != 0)
            target.Append(buffer);
    } while (status == 1);
    return !(status == 2 && target.IsEmpty());
}

YString YStream::ReadLineOrThrow()
{
    YString line;
    if (!ReadLine(line))
        throw YException(YString(), YTranslate("Could not load a line from stream."), YStreamError::DataError);
    return line;
}

void YStream::CopyTo(YStream& target)
{
    uint8_t buffer[4096];
    for (;;) {
        int32_t got = Read(buffer, sizeof buffer);
        if (got > 0)
            target.Write(buffer, got);
        if (got != static_cast<int32_t>(sizeof buffer))
            return;
    }
}

void YStream::WriteHexText(const YString& text)
{
    int length = text.GetLength();
    for (int i = 0; i + 1 < length; i += 2) {
        int high = YHexDigitValue(text.GetAt(i));
        int low = YHexDigitValue(text.GetAt(i + 1));
        uint8_t byte = static_cast<uint8_t>(high * 16 + low);
        Write(&byte, 1);
    }
}

YString& YStream::ReadAllHex(YString& target, bool rewind)
{
    return ReadAllInto<128>(*this, target, rewind, [](const uint8_t* bytes, int32_t got, char16_t* chars) {
        for (int32_t i = 0; i < got; ++i) {
            chars[2 * i] = static_cast<char16_t>(YHexDigitChar(bytes[i] >> 4));
            chars[2 * i + 1] = static_cast<char16_t>(YHexDigitChar(bytes[i]));
        }
        return 2 * got;
    });
}

YString& YStream::ReadAllText(YString& target, bool rewind)
{
    ReadAllInto<256>(*this, target, rewind, [](const uint8_t* bytes, int32_t got, char16_t* chars) {
        for (int32_t i = 0; i < got; ++i)
            chars[i] = bytes[i] == 0 ? u'\n' : YEncoding::Detail::WidenByte(bytes[i]);
        return got;
    });
    target.RemoveControlChars();
    return target;
}
