#pragma once
// Codecs: every conversion between UTF-16 text and bytes goes through one of them. The text
// reader and writer tie a codec to a stream with a buffer.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/YAssert.h"
#include "core/YObject.h"
#include "core/YString.h"
#include "system/YByteArray.h"

class YStream;

namespace YEncoding {

// The buffered input of a YTextReader, handed to Codec::ReadLine.
struct ByteSource
{
    YStream* stream = nullptr;
    uint8_t* buffer = nullptr;
    int32_t bufferSize = 0;
    uint8_t flags = 0;    // bit 0: buffer borrowed
    int32_t filled = 0;   // valid bytes in the buffer
    int32_t position = 0; // next byte to decode

    // The next byte; refills the buffer with one read when it is used up. An exhausted
    // stream throws "No more data in source stream." (code 256).
    uint8_t NextByte();
    // Makes two bytes available at buffer + position (moving the unread ones to the front).
    void NeedTwo();
};

// The buffered output of a YTextWriter, handed to Codec::WriteChars and Codec::WriteLine.
struct ByteSink
{
    YStream* stream = nullptr;
    uint8_t* buffer = nullptr;
    int32_t capacity = 0;
    uint8_t flags = 0; // bit 0: buffer borrowed
    int32_t count = 0; // pending bytes

    // Stores one byte, writing the buffer out first when it is full.
    void PutByte(uint8_t byte);
    // Writes the pending bytes with one Write when there are any.
    void Drain();
};

// Codecs are static objects that live as long as the library; nobody creates or deletes one.
class Codec
{
public:
    // Slot order as the library defines it.
    virtual YString GetName() const = 0;
    virtual YString Decode(const YByteArray& bytes) const = 0;
    // With zeroTerminate one zero unit of the encoding's width follows the text.
    virtual YByteArray Encode(const YString& text, bool zeroTerminate) const = 0;
    virtual void ReadHeader(YStream& stream) const = 0;
    virtual void WriteHeader(YStream& stream) const = 0;
    // Replaces line by the next line; false when the source had nothing left.
    virtual bool ReadLine(ByteSource& source, YString& line) const = 0;
    virtual void WriteChars(ByteSink& sink, const YString& text) const = 0;
    // WriteChars of the text, then a line feed.
    virtual void WriteLine(ByteSink& sink, const YString& text) const;

protected:
    constexpr Codec() = default;
    ~Codec() = default;
};

// 8-bit: bytes widened as signed values; encoding folds accents and keeps the low byte.
class ASCIICodec final : public Codec
{
public:
    constexpr ASCIICodec() = default;
    YString GetName() const override;
    YString Decode(const YByteArray& bytes) const override;
    YByteArray Encode(const YString& text, bool zeroTerminate) const override;
    void ReadHeader(YStream& stream) const override;
    void WriteHeader(YStream& stream) const override;
    bool ReadLine(ByteSource& source, YString& line) const override;
    void WriteChars(ByteSink& sink, const YString& text) const override;

    static const ASCIICodec Instance;
};

class UTF8Codec final : public Codec
{
public:
    constexpr UTF8Codec() = default;
    YString GetName() const override;
    YString Decode(const YByteArray& bytes) const override;
    YByteArray Encode(const YString& text, bool zeroTerminate) const override;
    void ReadHeader(YStream& stream) const override;
    void WriteHeader(YStream& stream) const override;
    bool ReadLine(ByteSource& source, YString& line) const override;
    void WriteChars(ByteSink& sink, const YString& text) const override;

    static const UTF8Codec Instance;
};

// Little-endian; streams carry the byte-order mark FF FE.
class UTF16Codec final : public Codec
{
public:
    constexpr UTF16Codec() = default;
    YString GetName() const override;
    YString Decode(const YByteArray& bytes) const override;
    YByteArray Encode(const YString& text, bool zeroTerminate) const override;
    void ReadHeader(YStream& stream) const override;
    void WriteHeader(YStream& stream) const override;
    bool ReadLine(ByteSource& source, YString& line) const override;
    void WriteChars(ByteSink& sink, const YString& text) const override;

    static const UTF16Codec Instance;
};

// The codec for an encoding name: empty gives ASCII, "utf8"/"utf-8" UTF-8, "utf16"/"utf-16"
// UTF-16 (any case); other names go to the code-page registry, which throws
// "No codec found for encoding {0}." (code 0) for an unknown name.
const Codec& GetCodec(const YString& name);

// Pieces the codecs share.
namespace Detail {

// The library's one widening rule: a byte taken as a signed value.
inline char16_t WidenByte(uint8_t byte)
{
    return static_cast<char16_t>(static_cast<int16_t>(static_cast<int8_t>(byte)));
}

// Widens count bytes into units by WidenByte (a byte taken as a signed value).
void WidenBytes(const char* bytes, size_t count, char16_t* out);
// The index of the first unit c among units[from, count), or count.
size_t FindUnit(const char16_t* units, size_t from, size_t count, char16_t c);

// The markup tokenizer's byte form of UTF-16 text: a unit below 0x80 is its own byte, any
// other unit (a lone surrogate too) its two- or three-byte UTF-8 form. Every ASCII byte so
// stands for its own character, and the units come back exactly, one by one.
void AppendUnitBytes(std::string& out, const char16_t* units, size_t count);
// Restores the units into out (room for bytes.size() units); answers their number.
size_t UnitBytesToUnits(std::string_view bytes, char16_t* out);
// The number of units the bytes of that form hold.
size_t CountUnitBytes(std::string_view bytes);

// The code units of a string, widening a borrowed literal on the fly.
class TextUnits
{
public:
    explicit TextUnits(const YString& text)
        : wide_(text.WideData()), narrow_(text.LiteralData()), length_(text.GetLength())
    {}
    int32_t GetLength() const { return length_; }
    char16_t operator[](int32_t i) const
    {
        YASSERT(i >= 0 && i < length_);
        return wide_ ? wide_[i] : WidenByte(static_cast<uint8_t>(narrow_[i]));
    }

private:
    const char16_t* wide_;
    const char* narrow_;
    int32_t length_;
};

// The decoders' walk: the units unitAt(0), unitAt(1), ... of the available ones, up to the
// first zero unit (not part of the text).
template <class UnitAt>
YString DecodeUnits(int32_t available, UnitAt unitAt)
{
    int32_t n = 0;
    while (n < available && unitAt(n) != 0)
        ++n;
    if (n == 0)
        return YString();
    YString result;
    char16_t* out = result.MakeWritable(n + 1);
    for (int32_t i = 0; i < n; ++i)
        out[i] = unitAt(i);
    result.SetLength(n);
    return result;
}

// Stores the text's units little-endian, two bytes each, from out on.
inline void StoreUnitsLE(const YString& text, uint8_t* out)
{
    TextUnits units(text);
    for (int32_t i = 0; i < units.GetLength(); ++i) {
        out[2 * i] = static_cast<uint8_t>(units[i] & 0xFF);
        out[2 * i + 1] = static_cast<uint8_t>(units[i] >> 8);
    }
}

// Gathers the units of a line in chunks of 64, so that a line costs one string growth per
// 64 characters.
class LineBuilder
{
public:
    explicit LineBuilder(YString& line) : line_(line) { line_.Clear(); }
    void Put(char16_t c)
    {
        if (count_ == 64)
            Flush();
        chunk_[count_++] = c;
    }
    // A line end: the line is complete, also when empty.
    bool EndLine()
    {
        Flush();
        return true;
    }
    // The source ran dry: a line only when something was gathered.
    bool EndOfSource()
    {
        Flush();
        return !line_.IsEmpty();
    }

private:
    void Flush()
    {
        if (count_ > 0)
            line_.AppendChars(chunk_, count_);
        count_ = 0;
    }

    YString& line_;
    char16_t chunk_[64];
    int count_ = 0;
};

// The line rules every codec shares: next(source, units) decodes the next 0 to 2 units;
// 0x000D is skipped, 0x0000 and 0x000A end the line, and a source that runs dry (or whose
// stream throws) ends it too, as a line only when something was gathered.
template <class Next>
bool ReadLineWith(ByteSource& source, YString& line, Next next)
{
    LineBuilder builder(line);
    try {
        for (;;) {
            char16_t units[2];
            const int count = next(source, units);
            for (int k = 0; k < count; ++k) {
                const char16_t c = units[k];
                if (c == 0x000D)
                    continue;
                if (c == 0x0000 || c == 0x000A)
                    return builder.EndLine();
                builder.Put(c);
            }
        }
    } catch (const YException&) {
        return builder.EndOfSource();
    }
}

} // namespace Detail

} // namespace YEncoding

// Decodes a stream line by line. Never closes its stream.
class YTextReader
{
public:
    YTextReader(YStream& stream, const YString& encoding, int32_t bufferSize);
    ~YTextReader();
    YTextReader(const YTextReader&) = delete;
    YTextReader& operator=(const YTextReader&) = delete;

    // The codec's ReadLine on this reader's source.
    bool ReadLine(YString& line) { return codec_->ReadLine(source_, line); }
    // The next lines in the unit-byte form (Detail::AppendUnitBytes), UTF-8 taken in bulk from
    // the buffered bytes: several whole lines that lie plain in the buffer, each but the last
    // ended by its line feed, as a view of the buffer itself; else the next line alone, in
    // storage. Valid until the next read. A line alone stops early once it holds more than
    // maxUnits units, leaving the rest unread.
    bool ReadLineBytes(std::string& storage, std::string_view& line, size_t maxUnits);
    // Puts back the last count bytes of a joined read (still in the buffer), for a new codec.
    void Unread(size_t count) { source_.position -= static_cast<int32_t>(count); }

    const YEncoding::Codec& GetCodec() const { return *codec_; }
    // The bytes already buffered stay and are decoded by the new codec.
    void SetCodec(const YEncoding::Codec& codec) { codec_ = &codec; }
    YEncoding::ByteSource& GetSource() { return source_; }
    YStream* GetStream() const { return stream_; }

private:
    YStream* stream_;
    YEncoding::ByteSource source_;
    const YEncoding::Codec* codec_;
};

// Encodes text into a stream through a 1024-byte buffer. Never closes or flushes its stream.
class YTextWriter
{
public:
    YTextWriter(YStream& stream, const YString& encoding);
    // Finishes first when still attached.
    ~YTextWriter();
    YTextWriter(const YTextWriter&) = delete;
    YTextWriter& operator=(const YTextWriter&) = delete;

    // Nothing happens once the writer is finished.
    void WriteChars(const YString& text)
    {
        if (codec_)
            codec_->WriteChars(sink_, text);
    }
    void WriteLine(const YString& text)
    {
        if (codec_)
            codec_->WriteLine(sink_, text);
    }
    // WriteChars of the units, UTF-8 encoded in bulk into the buffer.
    void WriteUnits(const char16_t* units, size_t count);
    // Writes the pending bytes and detaches from stream and codec.
    void Finish();

    const YEncoding::Codec* GetCodec() const { return codec_; }
    YEncoding::ByteSink& GetSink() { return sink_; }
    YStream* GetStream() const { return stream_; }

private:
    YStream* stream_;
    YEncoding::ByteSink sink_;
    const YEncoding::Codec* codec_;
};
