#include "core/YEncoding.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/YAccentTable.h"
#include "core/YCodePages.h"
#include "core/YObject.h"
#include "core/YTranslate.h"
#include "system/YStream.h"

using namespace YEncoding;
using YEncoding::Detail::ReadLineWith;
using YEncoding::Detail::TextUnits;
using YEncoding::Detail::WidenByte;

namespace {

// The UTF-8 decoding state machine shared by Decode and ReadLine.
struct UTF8Decoder
{
    int pending = 0; // continuation bytes still expected
    uint32_t value = 0;

    static constexpr int kEndOfText = -1;

    // Feeds one byte. Returns kEndOfText for a zero byte outside a sequence, else the number
    // of units (0 to 2) stored in out.
    int Feed(uint8_t byte, char16_t out[2])
    {
        if (pending == 0) {
            if (byte == 0)
                return kEndOfText;
            if (byte < 0x80) {
                out[0] = byte;
                return 1;
            }
            if (byte >= 0xC0 && byte <= 0xDF) {
                value = byte & 0x1F;
                pending = 1;
            } else if (byte >= 0xE0 && byte <= 0xEF) {
                value = byte & 0x0F;
                pending = 2;
            } else if (byte >= 0xF0 && byte <= 0xF7) {
                value = byte & 0x07;
                pending = 3;
            }
            // Stray continuation bytes and 0xF8-0xFF are ignored.
            return 0;
        }
        if (byte < 0x80 || byte > 0xBF) {
            // A broken sequence gives U+0001 and swallows the byte that broke it.
            pending = 0;
            out[0] = 1;
            return 1;
        }
        value = (value << 6) | (byte & 0x3F);
        if (--pending > 0)
            return 0;
        if (value > 0xFFFF) {
            out[0] = static_cast<char16_t>(0xD800 + ((value - 0x10000) >> 10));
            out[1] = static_cast<char16_t>(0xDC00 + (value & 0x3FF));
            return 2;
        }
        if (value == 0xFEFF)
            return 0; // byte-order marks vanish wherever they stand
        out[0] = static_cast<char16_t>(value);
        return 1;
    }
};

// Turns UTF-16 units into code points as the encoder wants them: unpaired surrogates are
// dropped, a pair gives one code point.
struct UTF8Encoder
{
    uint32_t pendingHigh = 0;

    // Returns the number of bytes stored in out (0 to 4).
    int Feed(char16_t unit, uint8_t out[4])
    {
        uint32_t v;
        if (pendingHigh == 0) {
            if (unit >= 0xDC00 && unit <= 0xDFFF)
                return 0;
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                pendingHigh = unit;
                return 0;
            }
            v = unit;
        } else {
            uint32_t high = pendingHigh;
            pendingHigh = 0;
            if (unit < 0xDC00 || unit > 0xDFFF)
                return 0; // the unit goes with the dropped high surrogate
            v = (high - 0xD800) * 0x400 + (unit - 0xDC00) + 0x10000;
        }
        if (v < 0x80) {
            out[0] = static_cast<uint8_t>(v);
            return 1;
        }
        if (v < 0x800) {
            out[0] = static_cast<uint8_t>(0xC0 | (v >> 6));
            out[1] = static_cast<uint8_t>(0x80 | (v & 0x3F));
            return 2;
        }
        if (v < 0x10000) {
            out[0] = static_cast<uint8_t>(0xE0 | (v >> 12));
            out[1] = static_cast<uint8_t>(0x80 | ((v >> 6) & 0x3F));
            out[2] = static_cast<uint8_t>(0x80 | (v & 0x3F));
            return 3;
        }
        if (v >= 0x10FE01 && v <= 0x10FEFF) {
            out[0] = static_cast<uint8_t>(v & 0xFF);
            return 1;
        }
        out[0] = static_cast<uint8_t>(0xF0 | (v >> 18));
        out[1] = static_cast<uint8_t>(0x80 | ((v >> 12) & 0x3F));
        out[2] = static_cast<uint8_t>(0x80 | ((v >> 6) & 0x3F));
        out[3] = static_cast<uint8_t>(0x80 | (v & 0x3F));
        return 4;
    }
};

bool EqualsNoCase(const YString& a, const YString& other)
{
    return a.GetLength() == other.GetLength() && YString::CompareRegion(a, 0, other, 0, a.GetLength()) == 0;
}

} // namespace

// --- Byte source and sink ---

uint8_t ByteSource::NextByte()
{
    if (position >= filled) {
        filled = stream->Read(buffer, bufferSize);
        position = 0;
        if (filled < 1) {
            filled = 0;
            throw YException(YString(), YTranslate("No more data in source stream."), 256);
        }
    }
    return buffer[position++];
}

void ByteSource::NeedTwo()
{
    while (filled - position < 2) {
        int32_t rest = filled - position;
        if (rest > 0)
            std::memmove(buffer, buffer + position, static_cast<size_t>(rest));
        position = 0;
        filled = rest;
        int32_t got = stream->Read(buffer + rest, bufferSize - rest);
        if (got < 1)
            throw YException(YString(), YTranslate("No more data in source stream."), 256);
        filled = rest + got;
    }
}

void ByteSink::PutByte(uint8_t byte)
{
    if (count >= capacity && capacity > 0) {
        stream->Write(buffer, count);
        count = 0;
    }
    buffer[count++] = byte;
}

void ByteSink::Drain()
{
    if (count > 0 && stream) {
        stream->Write(buffer, count);
        count = 0;
    }
}

// --- Shared pieces ---

void Codec::WriteLine(ByteSink& sink, const YString& text) const
{
    WriteChars(sink, text);
    WriteChars(sink, YString("\n"));
}

// --- ASCII ---

const ASCIICodec ASCIICodec::Instance;

YString ASCIICodec::GetName() const
{
    return YString("ascii");
}

YString ASCIICodec::Decode(const YByteArray& bytes) const
{
    const uint8_t* data = bytes.GetData();
    return Detail::DecodeUnits(bytes.GetSize(), [data](int32_t i) { return WidenByte(data[i]); });
}

YByteArray ASCIICodec::Encode(const YString& text, bool zeroTerminate) const
{
    TextUnits units(text);
    int32_t n = units.GetLength();
    YByteArray result = YByteArray::Allocate(n + (zeroTerminate ? 1 : 0));
    uint8_t* out = result.GetData();
    for (int32_t i = 0; i < n; ++i)
        out[i] = static_cast<uint8_t>(YFoldAccent(units[i]) & 0xFF);
    if (zeroTerminate)
        out[n] = 0;
    return result;
}

void ASCIICodec::ReadHeader(YStream&) const {}

void ASCIICodec::WriteHeader(YStream&) const {}

bool ASCIICodec::ReadLine(ByteSource& source, YString& line) const
{
    return ReadLineWith(source, line, [](ByteSource& s, char16_t* units) {
        units[0] = WidenByte(s.NextByte());
        return 1;
    });
}

void ASCIICodec::WriteChars(ByteSink& sink, const YString& text) const
{
    TextUnits units(text);
    for (int32_t i = 0; i < units.GetLength(); ++i)
        sink.PutByte(static_cast<uint8_t>(units[i] & 0xFF));
}

// --- UTF-8 ---

const UTF8Codec UTF8Codec::Instance;

YString UTF8Codec::GetName() const
{
    return YString("utf8");
}

YString UTF8Codec::Decode(const YByteArray& bytes) const
{
    const uint8_t* data = bytes.GetData();
    int32_t size = bytes.GetSize();
    if (size <= 0)
        return YString();
    // Every byte gives at most one unit, a four-byte sequence two.
    YString result;
    char16_t* out = result.MakeWritable(size + 1);
    int32_t n = 0;
    UTF8Decoder decoder;
    for (int32_t i = 0; i < size; ++i) {
        char16_t units[2];
        int got = decoder.Feed(data[i], units);
        if (got == UTF8Decoder::kEndOfText)
            break;
        for (int k = 0; k < got; ++k)
            out[n++] = units[k];
    }
    if (n == 0)
        return YString();
    result.SetLength(n);
    return result;
}

YByteArray UTF8Codec::Encode(const YString& text, bool zeroTerminate) const
{
    TextUnits units(text);
    int32_t length = units.GetLength();
    YByteArray result = YByteArray::Allocate(3 * length + 1);
    uint8_t* out = result.GetData();
    int32_t n = 0;
    UTF8Encoder encoder;
    for (int32_t i = 0; i < length; ++i)
        n += encoder.Feed(units[i], out + n);
    if (zeroTerminate)
        out[n++] = 0;
    result.SetSize(n);
    return result;
}

void UTF8Codec::ReadHeader(YStream&) const {}

void UTF8Codec::WriteHeader(YStream&) const {}

bool UTF8Codec::ReadLine(ByteSource& source, YString& line) const
{
    UTF8Decoder decoder;
    return ReadLineWith(source, line, [&decoder](ByteSource& s, char16_t* units) {
        const int got = decoder.Feed(s.NextByte(), units);
        if (got != UTF8Decoder::kEndOfText)
            return got;
        units[0] = 0; // a zero byte ends the line
        return 1;
    });
}

void UTF8Codec::WriteChars(ByteSink& sink, const YString& text) const
{
    TextUnits units(text);
    UTF8Encoder encoder;
    for (int32_t i = 0; i < units.GetLength(); ++i) {
        uint8_t bytes[4];
        int n = encoder.Feed(units[i], bytes);
        for (int k = 0; k < n; ++k)
            sink.PutByte(bytes[k]);
    }
}

// --- UTF-16 ---

const UTF16Codec UTF16Codec::Instance;

YString UTF16Codec::GetName() const
{
    return YString("utf16");
}

YString UTF16Codec::Decode(const YByteArray& bytes) const
{
    // Little-endian units; an odd last byte is ignored.
    const uint8_t* data = bytes.GetData();
    return Detail::DecodeUnits(
        bytes.GetSize() / 2, [data](int32_t i) { return static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8)); });
}

YByteArray UTF16Codec::Encode(const YString& text, bool zeroTerminate) const
{
    const int32_t n = text.GetLength();
    YByteArray result = YByteArray::Allocate(2 * (n + (zeroTerminate ? 1 : 0)));
    uint8_t* out = result.GetData();
    Detail::StoreUnitsLE(text, out);
    if (zeroTerminate) {
        out[2 * n] = 0;
        out[2 * n + 1] = 0;
    }
    return result;
}

void UTF16Codec::ReadHeader(YStream& stream) const
{
    uint8_t first = 0;
    uint8_t second = 0;
    if (stream.Read(&first, 1) < 1)
        YStream::ThrowReadError();
    if (stream.Read(&second, 1) < 1)
        YStream::ThrowReadError();
    if (first != 0xFF || second != 0xFE)
        throw YException(YString(), YTranslate("Invalid UTF8 header."), 0);
}

void UTF16Codec::WriteHeader(YStream& stream) const
{
    const uint8_t first = 0xFF;
    const uint8_t second = 0xFE;
    stream.Write(&first, 1);
    stream.Write(&second, 1);
}

bool UTF16Codec::ReadLine(ByteSource& source, YString& line) const
{
    return ReadLineWith(source, line, [](ByteSource& s, char16_t* units) {
        s.NeedTwo();
        const uint8_t* p = s.buffer + s.position;
        units[0] = static_cast<char16_t>(p[0] | (p[1] << 8));
        s.position += 2;
        return 1;
    });
}

void UTF16Codec::WriteChars(ByteSink& sink, const YString& text) const
{
    TextUnits units(text);
    for (int32_t i = 0; i < units.GetLength(); ++i) {
        // Both bytes of a unit always land in the same buffer.
        if (sink.count >= sink.capacity - 1 && sink.capacity - 1 > 0) {
            sink.stream->Write(sink.buffer, sink.count);
            sink.count = 0;
        }
        sink.buffer[sink.count++] = static_cast<uint8_t>(units[i] & 0xFF);
        sink.buffer[sink.count++] = static_cast<uint8_t>(units[i] >> 8);
    }
}

// --- Lookup ---

const Codec& YEncoding::GetCodec(const YString& name)
{
    if (name.IsEmpty())
        return ASCIICodec::Instance;
    if (EqualsNoCase(name, "utf8") || EqualsNoCase(name, "utf-8"))
        return UTF8Codec::Instance;
    if (EqualsNoCase(name, "utf16") || EqualsNoCase(name, "utf-16"))
        return UTF16Codec::Instance;
    return CodecRegistry::Lookup(name);
}

// --- Reader and writer ---

YTextReader::YTextReader(YStream& stream, const YString& encoding, int32_t bufferSize)
    : stream_(&stream), codec_(&YEncoding::GetCodec(encoding))
{
    codec_->ReadHeader(stream);
    // Two bytes at least, so that a UTF-16 unit always fits.
    if (bufferSize < 2)
        bufferSize = 2;
    source_.stream = &stream;
    source_.buffer = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(bufferSize)));
    if (!source_.buffer)
        throw YException(YString(), YTranslate("Out of memory."), 0);
    source_.bufferSize = bufferSize;
    source_.flags = 0;
    source_.filled = 0;
    source_.position = 0;
}

namespace {

// Refills an exhausted source with one read; false when the stream is used up or throws,
// which ends the text as the codecs' line rule says.
bool Refill(ByteSource& source)
{
    try {
        source.filled = source.stream->Read(source.buffer, source.bufferSize);
    } catch (const YException&) {
        source.filled = 0;
        source.position = 0;
        return false;
    }
    source.position = 0;
    if (source.filled < 1) {
        source.filled = 0;
        return false;
    }
    return true;
}

// True for the bytes that always stand for themselves inside a line.
inline bool IsPlainByte(uint8_t byte)
{
    return byte < 0x80 && byte != 0x00 && byte != 0x0A && byte != 0x0D;
}

// Eight bytes at a time: a word holds only plain bytes when none is 0, 0x0A, 0x0D or
// at least 0x80.
inline bool IsPlainWord(uint64_t word)
{
    constexpr uint64_t ones = 0x0101010101010101ull;
    constexpr uint64_t highs = 0x8080808080808080ull;
    const auto hasZero = [](uint64_t x) { return (x - ones) & ~x & highs; };
    return ((word & highs) | hasZero(word) | hasZero(word ^ (ones * 0x0A)) | hasZero(word ^ (ones * 0x0D))) == 0;
}

// The end of the run of plain bytes from at on.
int32_t PlainRunEnd(const uint8_t* bytes, int32_t at, int32_t filled)
{
#if defined(__SSE2__)
    // Sixteen at a time: the high bit, or a byte equal to 0, 0x0A or 0x0D, ends the run.
    const __m128i zero = _mm_setzero_si128();
    const __m128i lineFeed = _mm_set1_epi8(0x0A);
    const __m128i carriageReturn = _mm_set1_epi8(0x0D);
    while (filled - at >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
        const __m128i stops = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, zero), _mm_cmpeq_epi8(v, lineFeed)),
                                           _mm_or_si128(_mm_cmpeq_epi8(v, carriageReturn), v));
        const int mask = _mm_movemask_epi8(stops);
        if (mask != 0)
            return at + std::countr_zero(static_cast<unsigned>(mask));
        at += 16;
    }
#endif
    while (filled - at >= 8) {
        uint64_t word;
        std::memcpy(&word, bytes + at, sizeof word);
        if (!IsPlainWord(word))
            break;
        at += 8;
    }
    while (at < filled && IsPlainByte(bytes[at]))
        ++at;
    return at;
}

// The end of the run of bytes below 0x80 other than 0 and 0x0D (line feeds included).
int32_t JoinedRunEnd(const uint8_t* bytes, int32_t at, int32_t filled)
{
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i carriageReturn = _mm_set1_epi8(0x0D);
    while (filled - at >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
        const __m128i stops = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, zero), _mm_cmpeq_epi8(v, carriageReturn)), v);
        const int mask = _mm_movemask_epi8(stops);
        if (mask != 0)
            return at + std::countr_zero(static_cast<unsigned>(mask));
        at += 16;
    }
#endif
    while (at < filled && bytes[at] < 0x80 && bytes[at] != 0x00 && bytes[at] != 0x0D)
        ++at;
    return at;
}

// Stores the units below 0x80 from units[i] on as bytes, eight at a time while all of
// them are; answers the index of the first unit not stored.
size_t NarrowRun(const char16_t* units, size_t i, size_t end, uint8_t* out)
{
    const size_t start = i;
#if defined(__SSE2__)
    const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    for (; i + 8 <= end; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, high), zero)) != 0xFFFF)
            break;
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + (i - start)), _mm_packus_epi16(v, v));
    }
#endif
    for (; i < end && units[i] < 0x80; ++i)
        out[i - start] = static_cast<uint8_t>(units[i]);
    return i;
}

} // namespace

void YEncoding::Detail::WidenBytes(const char* bytes, size_t count, char16_t* out)
{
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= count; i += 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        const __m128i sign = _mm_cmpgt_epi8(zero, b);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(b, sign));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(b, sign));
    }
#endif
    for (; i < count; ++i)
        out[i] = WidenByte(static_cast<uint8_t>(bytes[i]));
}

size_t YEncoding::Detail::FindUnit(const char16_t* units, size_t from, size_t count, char16_t c)
{
    size_t i = from;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi16(static_cast<short>(c));
    for (; i + 8 <= count; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(v, wanted));
        if (mask != 0)
            return i + static_cast<size_t>(std::countr_zero(static_cast<unsigned>(mask))) / 2;
    }
#endif
    for (; i < count; ++i)
        if (units[i] == c)
            return i;
    return count;
}

namespace {

// One unit in the unit-byte form.
inline void AppendUnitByte(std::string& out, char16_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        const char bytes[2] = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
        out.append(bytes, 2);
    } else {
        const char bytes[3] = {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                               static_cast<char>(0x80 | (c & 0x3F))};
        out.append(bytes, 3);
    }
}

} // namespace

void YEncoding::Detail::AppendUnitBytes(std::string& out, const char16_t* units, size_t count)
{
    size_t i = 0;
    while (i < count) {
        // The run below 0x80 in one piece.
        size_t end = i;
        while (end < count && units[end] < 0x80)
            ++end;
        if (end > i) {
            const size_t old = out.size();
            out.resize(old + (end - i));
            NarrowRun(units, i, end, reinterpret_cast<uint8_t*>(out.data() + old));
            i = end;
            continue;
        }
        AppendUnitByte(out, units[i++]);
    }
}

size_t YEncoding::Detail::UnitBytesToUnits(std::string_view bytes, char16_t* out)
{
    const auto* in = reinterpret_cast<const uint8_t*>(bytes.data());
    const size_t size = bytes.size();
    size_t n = 0;
    size_t i = 0;
    while (i < size) {
#if defined(__SSE2__)
        // Sixteen bytes below 0x80 at a time, widened as they are checked.
        const __m128i zero = _mm_setzero_si128();
        for (; i + 16 <= size; i += 16, n += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
            if (_mm_movemask_epi8(v) != 0)
                break;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n), _mm_unpacklo_epi8(v, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n + 8), _mm_unpackhi_epi8(v, zero));
        }
#endif
        if (i < size && in[i] < 0x80) {
            out[n++] = in[i++];
            continue;
        }
        if (i == size)
            break;
        // A lead byte from 0xE0 on opens three bytes, any other two; the form is always whole.
        const uint8_t lead = in[i];
        if (lead >= 0xE0 && i + 2 < size) {
            out[n++] = static_cast<char16_t>(((lead & 0x0F) << 12) | ((in[i + 1] & 0x3F) << 6) | (in[i + 2] & 0x3F));
            i += 3;
        } else if (i + 1 < size) {
            out[n++] = static_cast<char16_t>(((lead & 0x1F) << 6) | (in[i + 1] & 0x3F));
            i += 2;
        } else {
            ++i; // a cut form (never made by the encoder) gives nothing
        }
    }
    return n;
}

size_t YEncoding::Detail::CountUnitBytes(std::string_view bytes)
{
    size_t n = 0;
    for (const char c : bytes)
        n += (static_cast<uint8_t>(c) & 0xC0) != 0x80;
    return n;
}

bool YTextReader::ReadLineBytes(std::string& storage, std::string_view& line, size_t maxUnits)
{
    line = {};
    if (codec_ != &UTF8Codec::Instance) {
        YString text;
        if (!codec_->ReadLine(source_, text))
            return false;
        storage.clear();
        TextUnits units(text);
        for (int32_t i = 0; i < units.GetLength(); ++i)
            AppendUnitByte(storage, units[i]);
        line = storage;
        return true;
    }
    // Most lines lie whole and plain in the buffer: they are used where they lie.
    {
        const int32_t at = source_.position;
        const int32_t end = JoinedRunEnd(source_.buffer, at, source_.filled);
        if (end > at && std::memchr(source_.buffer + at, 0x0A, static_cast<size_t>(end - at)) != nullptr) {
            // Up to the last line feed of the run.
            const auto* bytes = reinterpret_cast<const char*>(source_.buffer);
            size_t length = static_cast<size_t>(end - at);
            while (bytes[at + static_cast<int32_t>(length) - 1] != 0x0A)
                --length;
            if (length - 1 <= maxUnits) {
                line = std::string_view(bytes + at, length - 1);
                source_.position = at + static_cast<int32_t>(length);
                return true;
            }
        }
    }
    // The same walk as UTF8Codec::ReadLine, with runs of plain bytes copied in one piece.
    storage.clear();
    size_t units = 0;
    UTF8Decoder decoder;
    for (;;) {
        if (source_.position >= source_.filled && !Refill(source_)) {
            line = storage;
            return !storage.empty();
        }
        if (units > maxUnits)
            break;
        const uint8_t* bytes = source_.buffer;
        int32_t at = source_.position;
        const int32_t filled = source_.filled;
        if (decoder.pending == 0) {
            const int32_t start = at;
            at = PlainRunEnd(bytes, at, filled);
            if (at > start) {
                storage.append(reinterpret_cast<const char*>(bytes + start), static_cast<size_t>(at - start));
                units += static_cast<size_t>(at - start);
                source_.position = at;
                continue;
            }
        }
        // One byte through the state machine.
        source_.position = at + 1;
        char16_t decoded[2];
        const int got = decoder.Feed(bytes[at], decoded);
        if (got == UTF8Decoder::kEndOfText)
            break;
        for (int k = 0; k < got; ++k) {
            const char16_t c = decoded[k];
            if (c == 0x0000 || c == 0x000A) {
                line = storage;
                return true;
            }
            if (c != 0x000D) {
                AppendUnitByte(storage, c);
                ++units;
            }
        }
    }
    line = storage;
    return true;
}

YTextReader::~YTextReader()
{
    if (!(source_.flags & 1))
        std::free(source_.buffer);
}

YTextWriter::YTextWriter(YStream& stream, const YString& encoding)
    : stream_(&stream), codec_(&YEncoding::GetCodec(encoding))
{
    codec_->WriteHeader(stream);
    sink_.stream = &stream;
    sink_.buffer = static_cast<uint8_t*>(std::malloc(1024));
    if (!sink_.buffer)
        throw YException(YString(), YTranslate("Out of memory."), 0);
    sink_.capacity = 1024;
    sink_.flags = 0;
    sink_.count = 0;
}

YTextWriter::~YTextWriter()
{
    if (stream_) {
        try {
            Finish();
        } catch (const YException&) {
            // A destructor cannot report the failed write; Finish reports it to callers.
        }
    }
    if (!(sink_.flags & 1))
        std::free(sink_.buffer);
}

void YTextWriter::WriteUnits(const char16_t* units, size_t count)
{
    if (!codec_ || count == 0)
        return;
    if (codec_ != &UTF8Codec::Instance) {
        codec_->WriteChars(sink_, YString(std::u16string_view(units, count)));
        return;
    }
    // As UTF8Codec::WriteChars: one encoder for the call, runs below 0x80 copied directly.
    UTF8Encoder encoder;
    size_t i = 0;
    while (i < count) {
        if (sink_.count >= sink_.capacity && sink_.capacity > 0) {
            sink_.stream->Write(sink_.buffer, sink_.count);
            sink_.count = 0;
        }
        if (encoder.pendingHigh == 0) {
            const size_t room = static_cast<size_t>(sink_.capacity - sink_.count);
            const size_t end = count - i < room ? count : i + room;
            const size_t start = i;
            i = NarrowRun(units, i, end, sink_.buffer + sink_.count);
            sink_.count += static_cast<int32_t>(i - start);
            if (i > start)
                continue;
        }
        uint8_t bytes[4];
        const int n = encoder.Feed(units[i++], bytes);
        for (int k = 0; k < n; ++k)
            sink_.PutByte(bytes[k]);
    }
}

void YTextWriter::Finish()
{
    if (!stream_)
        return;
    sink_.Drain();
    stream_ = nullptr;
    codec_ = nullptr;
    sink_.stream = nullptr;
}
