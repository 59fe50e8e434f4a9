#pragma once
// The library's one byte-stream abstraction. Files, memory, compression, hexadecimal text,
// ciphers, digests, sockets and HTTP are all streams; readers and writers talk only to this.
#include <cstdint>

#include "core/YObject.h"
#include "core/YString.h"

// Origins of YStream::Seek; any other value is invalid.
namespace YStreamOrigin {
enum : int32_t
{
    Begin = 0,
    Current = 1,
    End = 2,
};
}

// Exception codes of the stream family and the network code.
namespace YStreamError {
enum : int32_t
{
    BadInput = 0,        // malformed input, or an object used before its set-up
    NotImplemented = 1,  // the stream lacks the operation
    InvalidArgument = 2, // e.g. a bad seek origin
    DataError = 256,     // data missing, unreadable or unwritable
    OpenError = 257,     // a stream failed to open or to initialise
    NotInitialized = 258,
    NetworkError = 512,
    HTTPReplyError = 513,
};
}

class YStream : public YObject
{
public:
    // Virtual operations, in slot order. The base forms either throw the not-implemented
    // exception (code 1) or are built on the other virtual operations.
    ~YStream() override;
    virtual YStream* GetSubstream();
    virtual void Write(const void* data, int32_t count);
    virtual void WriteZeros(int32_t count);
    virtual int32_t Read(void* buffer, int32_t count);
    // One line of 8-bit characters, zero-terminated. Status 0: line complete; 1: buffer full
    // (the rest follows at the next call); 2: end of stream and nothing read.
    // Classes that override it add `using YStream::ReadLine;` to keep the YString form.
    virtual int32_t ReadLine(char* buffer, int32_t size);
    virtual void WriteText(const YString& text);
    virtual void WriteTextLine(const YString& text);
    virtual void Seek(int64_t offset, int32_t origin);
    virtual int64_t GetPosition();
    virtual void Flush();
    virtual bool IsEnd();
    virtual void Truncate();
    virtual int64_t GetSize();
    virtual bool IsOpen();

    // Convenience operations, built only on the virtual ones.
    // A whole line of any length; false only at the end with nothing read.
    bool ReadLine(YString& target);
    // As ReadLine(YString&); at the end throws "Could not load a line from stream." (256).
    YString ReadLineOrThrow();
    // Throws "Could not read required data from stream." (256) after a short read.
    [[noreturn]] static void ThrowReadError();
    // Throws "Service "{0}" is not implemented." (code 1) with the operation's text.
    [[noreturn]] static void ThrowNotImplemented(const char* operation);
    // Copies the rest of this stream into the target.
    void CopyTo(YStream& target);
    // Writes the bytes that the digit pairs stand for (an odd last digit is ignored).
    void WriteHexText(const YString& text);
    // The rest of the stream (optionally from its start) as upper-case hexadecimal text.
    YString& ReadAllHex(YString& target, bool rewind);
    // The rest of the stream (optionally from its start) as text, one character per byte.
    YString& ReadAllText(YString& target, bool rewind);
};
