// Reading XML: the markup tokenizer, the event parser, the builder of item trees, the
// bounded loaders of plain and packed documents and the loading operations of YXmlItem.
#include <bit>
#include <cstring>
#include <deque>
#include <exception>
#include <new>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/YAccentTable.h"
#include "core/YEncoding.h"
#include "core/YMLParser.h"
#include "core/YTranslate.h"
#include "core/YXmlItem.h"
#include "core/YXmlReader.h"
#include "system/YMemoryStream.h"
#include "system/YStdFileStream.h"
#include "system/YStream.h"
#include "system/YZLibStream.h"

// --- Entities ---

namespace {

// The writer escapes the same set. The line reader drops raw carriage returns, so they are
// written as "&#13;" to survive a round trip.
const YXmlEntityTable::Entry EntityEntries[] = {
    {38, "amp"}, {60, "lt"}, {62, "gt"}, {39, "apos"}, {34, "quot"}, {10, "#10"}, {13, "#13"},
};

char16_t FoldName(char16_t c)
{
    if (c >= 192)
        c = YFoldAccent(c);
    if (c >= u'A' && c <= u'Z')
        c = static_cast<char16_t>(c + 32);
    return c;
}

// The first c among bytes[from, size), or size.
inline size_t FindIn(const char* bytes, size_t from, size_t size, char c)
{
    const void* found = from < size ? std::memchr(bytes + from, c, size - from) : nullptr;
    return found != nullptr ? static_cast<size_t>(static_cast<const char*>(found) - bytes) : size;
}

// Decodes the references of the table in place (no reference is shorter than its
// character); unknown ones stay. Answers the new length.
size_t DecodeEntities(const YXmlEntityTable& table, char16_t* text, size_t length)
{
    size_t at = YEncoding::Detail::FindUnit(text, 0, length, u'&');
    size_t out = at;
    while (at < length) {
        if (text[at] != u'&') {
            // The run up to the next reference in one piece.
            const size_t next = YEncoding::Detail::FindUnit(text, at, length, u'&');
            std::memmove(text + out, text + at, (next - at) * sizeof(char16_t));
            out += next - at;
            at = next;
            continue;
        }
        int matched = -1;
        size_t nameLength = 0;
        for (int32_t e = 0; e < table.Count && matched < 0; ++e) {
            const char* name = table.Entries[e].Name;
            const size_t n = std::strlen(name);
            // The name is compared over its whole length; text that ends sooner does not match.
            if (at + 1 + n > length)
                continue;
            size_t k = 0;
            while (k < n && FoldName(text[at + 1 + k]) == FoldName(static_cast<char16_t>(name[k])))
                ++k;
            if (k == n) {
                matched = e;
                nameLength = n;
            }
        }
        if (matched < 0) {
            text[out++] = u'&';
            ++at;
            continue;
        }
        text[out++] = static_cast<char16_t>(table.Entries[matched].Code);
        // "&", the name and one further character (the ";"), fewer at the end of the text.
        at += 1 + nameLength;
        if (at < length)
            ++at;
    }
    return out;
}

// A string from the tokenizer's byte form.
YString FromBytes(std::string_view bytes)
{
    if (bytes.empty())
        return YString();
    if (bytes.size() == 1 && bytes[0] == ' ')
        return YString(" ");
    YString text;
    char16_t* units = text.MakeWritable(static_cast<int>(bytes.size()) + 1);
    text.SetLength(static_cast<int>(YEncoding::Detail::UnitBytesToUnits(bytes, units)));
    return text;
}

// The same in the document's pool when there is one. Only short texts go there: a string
// kept from a document keeps the pool's strings with it, which must stay small.
YString FromBytes(std::string_view bytes, YLibraryInternals::YXmlNodePool* pool)
{
    constexpr size_t LongestPooled = 256;
    if (pool == nullptr || bytes.empty() || (bytes.size() == 1 && bytes[0] == ' ') || bytes.size() > LongestPooled)
        return FromBytes(bytes);
    const int units = static_cast<int>(bytes.size()) + 1;
    YString text;
    char16_t* target = text.MakeInArena(*pool, pool->AllocateString(YString::ArenaBlockBytes(units)), units);
    // Most are short and plain (names, numbers): widened in one loop, checked once at its end.
    size_t length = bytes.size();
    if (length < 16) {
        unsigned high = 0;
        for (size_t i = 0; i < length; ++i) {
            const auto byte = static_cast<uint8_t>(bytes[i]);
            target[i] = byte;
            high |= byte;
        }
        if ((high & 0x80) != 0)
            length = YEncoding::Detail::UnitBytesToUnits(bytes, target);
    } else {
        length = YEncoding::Detail::UnitBytesToUnits(bytes, target);
    }
    text.SetLength(static_cast<int>(length));
    return text;
}

// The text with its references decoded, in the string's own block.
YString Decoded(const YXmlEntityTable& table, YString text)
{
    if (text.Find(u'&') < 0)
        return text;
    char16_t* units = text.MakeWritable(text.GetLength() + 1);
    text.SetLength(static_cast<int>(DecodeEntities(table, units, static_cast<size_t>(text.GetLength()))));
    return text;
}

// Bytes read as text or a value, with their references decoded.
YString DecodedText(const YXmlEntityTable& table, std::string_view bytes, YLibraryInternals::YXmlNodePool* pool)
{
    YString text = FromBytes(bytes, pool);
    return FindIn(bytes.data(), 0, bytes.size(), '&') == bytes.size() ? text : Decoded(table, std::move(text));
}

} // namespace

YXmlEntityTable::YXmlEntityTable()
    : Count(static_cast<int32_t>(sizeof(EntityEntries) / sizeof(EntityEntries[0]))), Entries(EntityEntries)
{}

YXmlEntityTable::~YXmlEntityTable()
{
    delete Table;
}

YString YXmlDecodeEntities(const YXmlEntityTable& table, const YString& text)
{
    return Decoded(table, text);
}

void YThrowInvalidFileContents(const YString& reason)
{
    YString message = YTranslate(YString("Invalid file contents. "));
    message += YTranslate(reason);
    throw YException(YString(), message, 256);
}

namespace {

[[noreturn]] void ThrowNoDelimiter()
{
    YThrowInvalidFileContents("No ending delimiter found.");
}

[[noreturn]] void ThrowPlain(const YString& message)
{
    throw YException(YString(), YTranslate(message), 0);
}

char16_t LowerAZ(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
}

char LowerAZ(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

} // namespace

// --- Tokenizer ---

namespace {

// The first double quote or line feed from `from`, or size; `references` tells whether an
// ampersand lies before it.
inline size_t QuoteOrLineFeed(const char* bytes, size_t from, size_t size, bool& references)
{
    bool seen = false;
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i ampersand = _mm_set1_epi8('&');
    const __m128i lineFeed = _mm_set1_epi8('\n');
    for (; from + 16 <= size; from += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + from));
        const auto stops = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, lineFeed))));
        const auto ampersands = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, ampersand)));
        // The ampersands before the first stop (all sixteen when there is none).
        const unsigned before = ampersands & (stops - 1) & ~stops;
        seen = seen || before != 0;
        if (stops != 0) {
            references = seen;
            return from + static_cast<size_t>(std::countr_zero(stops));
        }
    }
#endif
    while (from < size && bytes[from] != '"' && bytes[from] != '\n') {
        seen = seen || bytes[from] == '&';
        ++from;
    }
    references = seen;
    return from;
}

// Sixteen places at a time, up to the first that ends a run of text that folds to itself:
// every place holds a character above 32 other than the stop, or a single space before
// one (unless a space is the stop). The last few places are left to the caller.
size_t FoldedRunEnd(const char* bytes, size_t from, size_t size, char stop)
{
#if defined(__SSE2__)
    const __m128i above = _mm_set1_epi8(33);
    const __m128i stops = _mm_set1_epi8(stop);
    const __m128i space = _mm_set1_epi8(' ');
    const __m128i spaceMatters = stop != ' ' ? _mm_set1_epi8(-1) : _mm_setzero_si128();
    const auto ordinary = [&](__m128i v) {
        return _mm_andnot_si128(_mm_cmpeq_epi8(v, stops), _mm_cmpeq_epi8(_mm_max_epu8(v, above), v));
    };
    for (; from + 17 <= size; from += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + from));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + from + 1));
        const __m128i spaced = _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(v, space), ordinary(next)), spaceMatters);
        const unsigned ends = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(ordinary(v), spaced))) & 0xFFFF;
        if (ends != 0)
            return from + static_cast<size_t>(std::countr_zero(ends));
    }
#else
    (void)bytes;
    (void)size;
    (void)stop;
#endif
    return from;
}

// Codes up to 32.
inline bool IsBlankByte(char c)
{
    return static_cast<uint8_t>(c) <= 32;
}

// The bounds count units; the byte form holds at least as many bytes as units.
bool UnitsExceed(std::string_view bytes, size_t limit)
{
    return bytes.size() > limit && YEncoding::Detail::CountUnitBytes(bytes) > limit;
}

std::string BytesOf(const YString& text)
{
    std::string bytes;
    const std::u16string units = text.ToStdU16();
    YEncoding::Detail::AppendUnitBytes(bytes, units.data(), units.size());
    return bytes;
}

} // namespace

YMLTokenizer::YMLTokenizer(YTextReader* reader) : reader_(reader)
{
    SetCharClasses(YString(), YString());
}

YMLTokenizer::YMLTokenizer(const YString& text) : reader_(nullptr), storage_(BytesOf(text))
{
    SetCharClasses(YString(), YString());
    line_ = storage_;
    lines_ = 1;
}

void YMLTokenizer::SetCharClasses(const YString& whitespace, const YString& special)
{
    for (int c = 0; c < 256; ++c)
        classes_[c] = c <= 32 ? Whitespace : Word;
    for (int i = 0; i < whitespace.GetLength(); ++i)
        if (whitespace[i] < 128)
            classes_[whitespace[i]] = Whitespace;
    for (int i = 0; i < special.GetLength(); ++i)
        if (special[i] < 128)
            classes_[special[i]] = Special;
    // Unused lanes hold NUL, which ends a word anyway.
    std::memset(wordStopLanes_, 0, sizeof wordStopLanes_);
    wordStopCount_ = 0;
    for (int c = 33; c < 128; ++c)
        if (classes_[c] != Word && wordStopCount_++ < MaxWordStops)
            std::memset(wordStopLanes_[wordStopCount_ - 1], c, sizeof wordStopLanes_[0]);
    markupClasses_ = true;
    for (int c = 0; c < 256; ++c) {
        const bool markupSpecial = c == '<' || c == '>' || c == '"' || c == '/' || c == '!' || c == '=';
        const uint8_t expected = c <= 32 ? Whitespace : markupSpecial ? Special : Word;
        markupClasses_ = markupClasses_ && classes_[c] == expected;
    }
}

namespace {

// The end of a run of word characters, sixteen places at a time while the ASCII characters
// above 32 that end a word are few enough to compare side by side (codes up to 32 always end
// one, bytes from 128 on never do). Made once for the several words of a tag.
class WordScanner
{
public:
    WordScanner(const uint8_t (&lanes)[8][16], bool wide) : wide_(wide)
    {
#if defined(__SSE2__)
        for (size_t i = 0; i < 8; ++i)
            stops_[i] = _mm_load_si128(reinterpret_cast<const __m128i*>(lanes[i]));
#else
        (void)lanes;
#endif
    }

    template <class IsWord>
    size_t End(const char* bytes, size_t from, size_t size, IsWord isWord) const
    {
#if defined(__SSE2__)
        if (wide_) {
            const __m128i blank = _mm_set1_epi8(32);
            for (; from + 16 <= size; from += 16) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + from));
                const __m128i a = _mm_or_si128(_mm_cmpeq_epi8(v, stops_[0]), _mm_cmpeq_epi8(v, stops_[1]));
                const __m128i b = _mm_or_si128(_mm_cmpeq_epi8(v, stops_[2]), _mm_cmpeq_epi8(v, stops_[3]));
                const __m128i c = _mm_or_si128(_mm_cmpeq_epi8(v, stops_[4]), _mm_cmpeq_epi8(v, stops_[5]));
                const __m128i d = _mm_or_si128(_mm_cmpeq_epi8(v, stops_[6]), _mm_cmpeq_epi8(v, stops_[7]));
                const __m128i ends = _mm_or_si128(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d)),
                                                  _mm_cmpeq_epi8(_mm_min_epu8(v, blank), v));
                const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(ends));
                if (mask != 0)
                    return from + static_cast<size_t>(std::countr_zero(mask));
            }
        }
#endif
        while (from < size && isWord(bytes[from]))
            ++from;
        return from;
    }

private:
    bool wide_;
#if defined(__SSE2__)
    __m128i stops_[8];
#endif
};

// The same for the markup parser's classes: a word ends at a code up to '"' (the blanks,
// '!' and '"'), at '/' or at '<' to '>'.
inline size_t MarkupWordEnd(const char* bytes, size_t from, size_t size)
{
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i slash = _mm_set1_epi8('/');
    const __m128i angle = _mm_set1_epi8('<');
    const __m128i two = _mm_set1_epi8(2);
    for (; from + 16 <= size; from += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + from));
        const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(v, quote), v);
        const __m128i fromAngle = _mm_sub_epi8(v, angle);
        const __m128i angles = _mm_cmpeq_epi8(_mm_min_epu8(fromAngle, two), fromAngle);
        const __m128i ends = _mm_or_si128(_mm_or_si128(low, angles), _mm_cmpeq_epi8(v, slash));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(ends));
        if (mask != 0)
            return from + static_cast<size_t>(std::countr_zero(mask));
    }
#endif
    const auto isWord = [](char c) {
        const auto u = static_cast<uint8_t>(c);
        return u > '"' && u != '/' && (u < '<' || u > '>');
    };
    while (from < size && isWord(bytes[from]))
        ++from;
    return from;
}

} // namespace

size_t YMLTokenizer::WordEnd(size_t from) const
{
    const char* bytes = line_.data();
    const size_t size = line_.size();
    // The last few bytes of a line, or classes with many ending characters, one at a time.
    if (from + 16 > size || wordStopCount_ > MaxWordStops) {
        while (from < size && ClassOf(bytes[from]) == Word)
            ++from;
        return from;
    }
    return WordScanner(wordStopLanes_, true).End(bytes, from, size, [this](char c) { return ClassOf(c) == Word; });
}

void YMLTokenizer::AppendWithoutLineEnds(std::string_view piece, std::string& out) const
{
    if (reader_ == nullptr) {
        out.append(piece);
        return;
    }
    size_t at = 0;
    for (;;) {
        const size_t end = FindIn(piece.data(), at, piece.size(), '\n');
        out.append(piece.substr(at, end - at));
        if (end == piece.size())
            return;
        at = end + 1;
    }
}

void YMLTokenizer::SetReaderCodec(const YEncoding::Codec& codec)
{
    // Lines read together past the current one go back to the reader, for the new codec.
    const size_t end = FindIn(line_.data(), position_, line_.size(), '\n');
    if (end < line_.size()) {
        reader_->Unread(line_.size() - end);
        line_ = line_.substr(0, end);
    }
    reader_->SetCodec(codec);
}

void YMLTokenizer::CheckValue(std::string_view out) const
{
    if (UnitsExceed(out, Limits.MaxValueUnits))
        YThrowInvalidFileContents("Text is too long.");
}

bool YMLTokenizer::FetchLine()
{
    while (position_ >= line_.size()) {
        if (reader_ == nullptr || end_) {
            end_ = true;
            return false;
        }
        position_ = 0;
        if (!reader_->ReadLineBytes(storage_, line_, Limits.MaxLineUnits)) {
            line_ = {};
            end_ = true;
            return false;
        }
        if (UnitsExceed(line_, Limits.MaxLineUnits))
            YThrowInvalidFileContents("Line is too long.");
        ++lines_;
    }
    return true;
}

// Skips the characters that match, across lines; false at the end of input.
template <class Skipped>
bool YMLTokenizer::SkipWhile(Skipped skipped)
{
    for (;;) {
        if (!FetchLine())
            return false;
        const size_t size = line_.size();
        while (position_ < size && skipped(line_[position_]))
            ++position_;
        if (position_ < size)
            return true;
    }
}

bool YMLTokenizer::SkipWhitespace()
{
    if (position_ < line_.size() && ClassOf(line_[position_]) != Whitespace)
        return true;
    return SkipWhile([this](char c) { return ClassOf(c) == Whitespace; });
}

bool YMLTokenizer::SkipControls()
{
    return SkipWhile(IsBlankByte);
}

void YMLTokenizer::ReadWord(std::string& out)
{
    out.assign(ReadWordView());
}

std::string_view YMLTokenizer::ReadWordView()
{
    if (!SkipWhitespace())
        return {};
    const char* bytes = line_.data();
    if (ClassOf(bytes[position_]) == Special)
        return {bytes + position_, 1};
    const size_t start = position_;
    const size_t size = line_.size();
    position_ = WordEnd(position_);
    const std::string_view word(bytes + start, position_ - start);
    // A line feed stands for the line end, which the next read still has to cross.
    if (position_ < size && ClassOf(bytes[position_]) == Whitespace && !IsLineEnd(position_))
        ++position_;
    return word;
}

bool YMLTokenizer::ReadUntilCharInLine(char stop, std::string_view& out)
{
    if (position_ >= line_.size())
        return false;
    const size_t found = FindIn(line_.data(), position_, line_.size(), stop);
    if (found == line_.size() || (reader_ != nullptr && FindIn(line_.data(), position_, found, '\n') != found))
        return false;
    out = line_.substr(position_, found - position_);
    CheckValue(out);
    position_ = found + 1;
    return true;
}

template <class WordEndAt>
bool YMLTokenizer::ScanStartTagWith(StartTag& tag, WordEndAt wordEnd)
{
    const char* bytes = line_.data();
    const size_t size = line_.size();
    size_t at = position_;
    const auto skipBlank = [this, bytes, size](size_t from) {
        while (from < size && ClassOf(bytes[from]) == Whitespace)
            ++from;
        return from;
    };
    if (at >= size || ClassOf(bytes[at]) != Word || bytes[at] == '?')
        return false;
    const bool signsAreNotBlank = ClassOf('=') != Whitespace && ClassOf('"') != Whitespace;
    size_t end = wordEnd(at);
    tag.Name = std::string_view(bytes + at, end - at);
    tag.PartCount = 0;
    tag.References = 0;
    at = end;
    for (;;) {
        at = skipBlank(at);
        if (at >= size)
            return false;
        const char c = bytes[at];
        if (c == '>') {
            tag.Closed = false;
            break;
        }
        if (c == '/') {
            at = skipBlank(at + 1);
            if (at >= size || bytes[at] != '>')
                return false;
            tag.Closed = true;
            break;
        }
        if (ClassOf(c) != Word)
            return false;
        end = wordEnd(at);
        if (end - at == 1 && c == '?')
            return false;
        const std::string_view attributeName(bytes + at, end - at);
        if (end + 1 < size && bytes[end] == '=' && bytes[end + 1] == '"' && signsAreNotBlank) {
            at = end + 2; // name="value", as written
        } else {
            at = skipBlank(end);
            if (at >= size || bytes[at] != '=')
                return false;
            at = skipBlank(at + 1);
            if (at >= size || bytes[at] != '"')
                return false;
            ++at;
        }
        bool references = false;
        const size_t close = QuoteOrLineFeed(bytes, at, size, references);
        if (close >= size || bytes[close] != '"' || close - at > Limits.MaxValueUnits)
            return false;
        if (tag.PartCount == 2 * StartTag::MaxAttributes)
            return false;
        if (references)
            tag.References |= uint32_t{1} << (tag.PartCount / 2);
        tag.Parts[tag.PartCount++] = attributeName;
        tag.Parts[tag.PartCount++] = std::string_view(bytes + at, close - at);
        at = close + 1;
    }
    position_ = at + 1;
    return true;
}

bool YMLTokenizer::ScanStartTag(StartTag& tag)
{
    const char* bytes = line_.data();
    const size_t size = line_.size();
    if (markupClasses_)
        return ScanStartTagWith(tag, [bytes, size](size_t from) { return MarkupWordEnd(bytes, from, size); });
    const WordScanner words(wordStopLanes_, wordStopCount_ <= MaxWordStops);
    const auto isWord = [this](char c) { return ClassOf(c) == Word; };
    return ScanStartTagWith(tag, [&](size_t from) { return words.End(bytes, from, size, isWord); });
}

YString YMLTokenizer::ReadWord()
{
    return FromBytes(ReadWordView());
}

char16_t YMLTokenizer::NextSpecial()
{
    if (!SkipWhitespace())
        return 0;
    const char c = line_[position_];
    if (ClassOf(c) != Special)
        return 0;
    ++position_;
    return static_cast<char16_t>(c);
}

char16_t YMLTokenizer::NextVisible()
{
    if (!SkipControls())
        return 0;
    const auto lead = static_cast<uint8_t>(line_[position_]);
    // A character from 128 on spans its two or three bytes.
    const size_t length = lead < 0x80 ? 1 : lead >= 0xE0 ? 3 : 2;
    const std::string_view character = line_.substr(position_, length);
    position_ += character.size();
    char16_t unit[3] = {};
    return YEncoding::Detail::UnitBytesToUnits(character, unit) > 0 ? unit[0] : 0;
}

bool YMLTokenizer::ReadTextUntil(char stop, std::string& out)
{
    out.clear();
    bool pending = false;
    for (;;) {
        if (position_ >= line_.size()) {
            const int64_t before = lines_;
            if (!FetchLine())
                return false;
            if (before > 0 && lines_ != before)
                pending = true;
        }
        const char* bytes = line_.data();
        const size_t size = line_.size();
        while (position_ < size) {
            const char c = bytes[position_];
            if (c == stop) {
                ++position_;
                if (pending)
                    out.push_back(' ');
                CheckValue(out);
                return true;
            }
            if (IsBlankByte(c)) {
                pending = true;
                ++position_;
                continue;
            }
            if (pending) {
                out.push_back(' ');
                pending = false;
            }
            // The run of ordinary characters in one piece, single spaces between words
            // included (unless a space is the stop): they fold to themselves.
            const size_t start = position_;
            const auto ordinary = [bytes, stop](size_t at) { return !IsBlankByte(bytes[at]) && bytes[at] != stop; };
            const bool spacesInRun = stop != ' ';
            position_ = FoldedRunEnd(bytes, position_, size, stop);
            while (position_ < size) {
                if (ordinary(position_))
                    ++position_;
                else if (spacesInRun && bytes[position_] == ' ' && position_ + 1 < size && ordinary(position_ + 1))
                    position_ += 2;
                else
                    break;
            }
            out.append(bytes + start, position_ - start);
        }
        CheckValue(out);
    }
}

YString YMLTokenizer::ReadTextUntil(char16_t stop)
{
    std::string out;
    ReadTextUntil(static_cast<char>(stop), out);
    return FromBytes(out);
}

void YMLTokenizer::ReadUntilChar(char stop, bool fold, std::string& out)
{
    if (fold) {
        if (!ReadTextUntil(stop, out))
            ThrowNoDelimiter();
        return;
    }
    out.clear();
    for (;;) {
        if (!FetchLine())
            ThrowNoDelimiter();
        const size_t found = FindIn(line_.data(), position_, line_.size(), stop);
        AppendWithoutLineEnds(line_.substr(position_, found - position_), out);
        CheckValue(out);
        if (found != line_.size()) {
            position_ = found + 1;
            return;
        }
        position_ = line_.size();
    }
}

YString YMLTokenizer::ReadUntilChar(char16_t stop, bool fold)
{
    std::string out;
    ReadUntilChar(static_cast<char>(stop), fold, out);
    return FromBytes(out);
}

void YMLTokenizer::ReadUntilString(const YString& terminator, std::string& out)
{
    out.clear();
    std::string needle = BytesOf(terminator);
    for (char& c : needle)
        c = LowerAZ(c);
    bool any = false;
    for (;;) {
        if (!SkipControls())
            ThrowNoDelimiter();
        const size_t start = position_;
        const size_t size = line_.size();
        size_t end = start;
        while (end < size && !IsBlankByte(line_[end]))
            ++end;
        size_t hit = std::string::npos;
        if (!needle.empty() && end - start >= needle.size()) {
            for (size_t i = start; i + needle.size() <= end && hit == std::string::npos; ++i) {
                size_t k = 0;
                while (k < needle.size() && LowerAZ(line_[i + k]) == needle[k])
                    ++k;
                if (k == needle.size())
                    hit = i;
            }
        }
        const size_t keepEnd = hit != std::string::npos ? hit : end;
        if (keepEnd > start) {
            if (any)
                out.push_back(' ');
            out.append(line_.substr(start, keepEnd - start));
            any = true;
            CheckValue(out);
        }
        if (hit != std::string::npos) {
            position_ = hit + needle.size();
            return;
        }
        position_ = end;
    }
}

YString YMLTokenizer::ReadUntilString(const YString& terminator)
{
    std::string out;
    ReadUntilString(terminator, out);
    return FromBytes(out);
}

// --- Parser ---

YMLParser::~YMLParser() = default;

bool YMLParser::OnText(const YString&)
{
    return false;
}

namespace {

bool IsNamed(std::string_view bytes, const char* name)
{
    const YString text = FromBytes(bytes);
    const int n = static_cast<int>(std::strlen(name));
    if (text.GetLength() != n)
        return false;
    for (int i = 0; i < n; ++i)
        if (FoldName(text[i]) != FoldName(static_cast<char16_t>(name[i])))
            return false;
    return true;
}

// Name order as YCompareNames gives it (accents and A-Z folded), walked inline for the
// parser's owned names while their units stay below the accented range; any other pair
// takes the general comparison.
inline int CompareParsedNames(const YString& a, const YString& b)
{
    const char16_t* x = a.WideData();
    const char16_t* y = b.WideData();
    if (x == nullptr || y == nullptr)
        return YCompareNames(a, b);
    const int n = a.GetLength() < b.GetLength() ? a.GetLength() : b.GetLength();
    for (int i = 0; i < n; ++i) {
        const char16_t u = x[i];
        const char16_t v = y[i];
        if (u >= 192 || v >= 192)
            return YCompareNames(a, b);
        if (u != v) {
            const char16_t fu = LowerAZ(u);
            const char16_t fv = LowerAZ(v);
            if (fu != fv)
                return static_cast<int>(fu) - static_cast<int>(fv);
        }
        if (u == 0)
            return 0;
    }
    // The shorter string ends with a zero unit.
    const char16_t restA = n < a.GetLength() ? x[n] : 0;
    const char16_t restB = n < b.GetLength() ? y[n] : 0;
    if (restA >= 192 || restB >= 192)
        return YCompareNames(a, b);
    return static_cast<int>(LowerAZ(restA)) - static_cast<int>(LowerAZ(restB));
}

// Before the first name that compares greater or equal; namesakes are all kept. Written
// documents hold their attributes in order, so the last place is tried first. Answers
// whether the attribute went last.
bool InsertSorted(YMLParser::AttributeList& list, YAttribute* attribute)
{
    const int32_t count = list.GetCount();
    if (count == 0 || CompareParsedNames(list[count - 1]->Name, attribute->Name) < 0) {
        list.Add(attribute);
        return true;
    }
    int32_t index = 0;
    while (index < count && CompareParsedNames(list[index]->Name, attribute->Name) < 0)
        ++index;
    list.Insert(index, attribute);
    return index == count;
}

// The slot of the parse's guess tables for a key (a cached text's serial: the tag's kind, the
// name before) and a place: what answered there last time is tried first, and checked. A
// state's few dozen kinds of element with their twenty places each would keep taking each
// other's slots in fewer.
constexpr uint32_t GuessSlots = 512;

inline uint32_t GuessSlot(uint32_t kind, size_t place)
{
    return ((kind * 0x9E3779B1u >> 8) + static_cast<uint32_t>(place)) & (GuessSlots - 1);
}

// An attribute name is guessed from the one before it (the first from the element's kind):
// records of different kinds share their vocabulary, and leave out the same attributes.
inline uint32_t NameSlot(uint32_t kind, size_t place, uint32_t previousName)
{
    return place == 0 ? GuessSlot(kind, 0) : GuessSlot(previousName, 1);
}

// Failing that, from its attribute's name.
inline uint32_t NamedValueSlot(uint32_t name)
{
    return GuessSlot(name, 3);
}

// A value is guessed from the element's kind and its place in the tag, which are known before
// the name is read: the two guesses do not wait for each other.
inline uint32_t ValueSlot(uint32_t kind, size_t place)
{
    return GuessSlot(kind, place);
}

// Elements of one kind give their attributes in the same order: two neighbours found in
// order once are appended without comparing them again. Names are known by the serial the
// cache gave them (a cached text keeps its serial while it is kept, and a serial is never
// given twice), so nothing here holds on to a string.
class AttributeSorter
{
public:
    // serial: the name's, 0 when it is not cached; slot: where the name was guessed (NameSlot).
    void Insert(YMLParser::AttributeList& list, YAttribute* attribute, uint32_t serial, uint32_t slot)
    {
        if (list.GetCount() == 0) {
            list.Add(attribute);
            ordered_ = true;
            last_ = serial;
            return;
        }
        Pair& pair = pairs_[slot];
        const bool known = ordered_ && serial != 0 && last_ != 0;
        if (known && pair.name == serial && pair.before == last_) {
            list.Add(attribute);
            last_ = serial;
            return;
        }
        const bool wentLast = InsertSorted(list, attribute);
        if (known && wentLast)
            pair = {last_, serial};
        // Once an attribute went elsewhere the last one is no longer the one read last.
        ordered_ = ordered_ && wentLast;
        last_ = serial;
    }

private:
    struct Pair
    {
        uint32_t before = 0;
        uint32_t name = 0;
    };
    Pair pairs_[GuessSlots];
    // Whether every attribute of the tag so far went last, and the serial of the last one.
    bool ordered_ = true;
    uint32_t last_ = 0;
};

// Element and attribute names repeat throughout a document: each distinct name gets one
// shared string, so the tree holds counted copies instead of a block per occurrence.
template <uint32_t Size, size_t MaxKey>
class NameCache
{
public:
    // Texts longer than this many bytes are not kept; the strings are made in the pool when
    // there is one.
    NameCache(size_t longest, YLibraryInternals::YXmlNodePool* pool)
        : longest_(longest < MaxKey ? longest : MaxKey), pool_(pool)
    {}

    ~NameCache()
    {
        for (Entry& entry : entries_)
            entry.name.DropHolders(entry.credits);
    }
    NameCache(const NameCache&) = delete;
    NameCache& operator=(const NameCache&) = delete;

    // The shared string itself, without a counted copy: valid until the next call. The entry
    // that answered last time at this slot is tried first (the parse keys it by the tag before:
    // a document repeats its sequences of tags).
    // `readable`: how many bytes may be read from the text's start on (when more than its
    // length, a short text compares in one step).
    const YString& Refer(std::string_view bytes, uint32_t slot, size_t readable = 0)
    {
        Entry*& guess = guesses_[slot];
        if (guess == nullptr || !Holds(*guess, bytes, readable)) {
            Entry* entry = Find(bytes, &guess, readable);
            if (entry == nullptr) {
                serial_ = 0;
                referred_ = nullptr;
                return uncached_;
            }
        }
        serial_ = guess->serial;
        referred_ = guess;
        return guess->name;
    }
    // Spends one of the references held for what Refer answered last (see
    // YString::ShareHeld), for a holder that keeps the name; false when it is not cached.
    bool SpendReferred()
    {
        if (referred_ == nullptr)
            return false;
        Spend(*referred_);
        return true;
    }

    // Elements of one kind repeat their attributes in the same order, often with the same
    // values: the entry that answered at this place of a tag of this kind (GuessSlot) last
    // time is tried first, before any hashing.
    YString GetAt(std::string_view bytes, uint32_t slot, size_t readable = 0)
    {
        Entry* guess = guesses_[slot];
        if (guess != nullptr && Holds(*guess, bytes, readable))
            return Share(guess);
        return Share(Find(bytes, &guesses_[slot], readable));
    }
    // The same with a second slot tried before any hashing.
    YString GetAt(std::string_view bytes, uint32_t slot, uint32_t second, size_t readable)
    {
        Entry* guess = guesses_[slot];
        if (guess != nullptr && Holds(*guess, bytes, readable))
            return Share(guess);
        Entry* other = guesses_[second];
        if (other != nullptr && Holds(*other, bytes, readable)) {
            guesses_[slot] = other;
            return Share(other);
        }
        Entry* entry = Find(bytes, &guesses_[slot], readable);
        guesses_[second] = entry;
        return Share(entry);
    }

    // The serial of the last answer: the same for the same text while it is kept, never
    // given to another; 0 for a text that is not kept.
    uint32_t Serial() const { return serial_; }

private:
    static constexpr uint32_t Ways = 4;
    static_assert(std::has_single_bit(Size) && Size >= Ways && MaxKey >= 32,
                  "slots come in sets; keys compare in words");
    // References are taken this many at a time: a copy handed out costs no interlocked add.
    static constexpr int32_t Batch = 64;
    // One cache line each: a probe touches a single line.
    struct alignas(64) Entry
    {
        YString name;
        // References taken and not yet handed out.
        int32_t credits = 0;
        uint32_t serial = 0;
        // One bit for each of the key's first 32 bytes.
        uint32_t mask = 0;
        uint8_t length = 0;
        // The bytes it was read from.
        char key[MaxKey];
    };

    YString Share(Entry* entry)
    {
        if (entry == nullptr) {
            serial_ = 0;
            return uncached_;
        }
        serial_ = entry->serial;
        Spend(*entry);
        return entry->name.ShareHeld();
    }
    static void Spend(Entry& entry)
    {
        if (entry.credits == 0) {
            entry.name.AddHolders(Batch);
            entry.credits = Batch;
        }
        --entry.credits;
    }

    // The entry that holds the bytes, made when missing; null when they are not kept, with
    // the string in uncached_.
    [[gnu::noinline]] Entry* Find(std::string_view bytes, Entry** answered, size_t readable)
    {
        const size_t n = bytes.size();
        if (n == 0 || n > longest_)
            return Uncached(bytes);
        // Every byte goes into the hash (numbers differ in a few inner digits). Each hash
        // has a set of slots, so that frequent names that clash do not keep replacing each
        // other; a miss takes an empty slot of the set, else the one in turn.
        // A set's marks (low hash bits, never 0 for a used slot) lie side by side, so that
        // a probe reads one line before it reads the one entry that may hold the text.
        const uint64_t hash = Hash(bytes);
        const uint32_t set = static_cast<uint32_t>(hash >> (64 - std::countr_zero(Size))) & ~(Ways - 1);
        const uint32_t mark = static_cast<uint32_t>(hash) | 1u;
        Entry* entry = nullptr;
        for (unsigned ways = MatchingWays(set, mark); ways != 0 && entry == nullptr; ways &= ways - 1) {
            Entry* candidate = &entries_[set + static_cast<uint32_t>(std::countr_zero(ways))];
            if (Holds(*candidate, bytes, readable))
                entry = candidate;
        }
        if (entry == nullptr)
            entry = Insert(bytes, set, mark);
        if (answered != nullptr)
            *answered = entry;
        return entry;
    }
    // The rarer cases apart, so that a lookup saves few registers.
    [[gnu::noinline]] Entry* Uncached(std::string_view bytes)
    {
        uncached_ = FromBytes(bytes, pool_);
        return nullptr;
    }
    [[gnu::noinline]] Entry* Insert(std::string_view bytes, uint32_t set, uint32_t mark)
    {
        const size_t n = bytes.size();
        uint32_t way = 0;
        while (way < Ways && marks_[set + way] != 0)
            ++way;
        if (way == Ways)
            way = turn_++ % Ways;
        Entry* entry = &entries_[set + way];
        YString name = FromBytes(bytes, pool_);
        name.AddHoldersToFresh(Batch);
        entry->name.DropHolders(entry->credits);
        entry->credits = Batch;
        entry->name = std::move(name);
        entry->serial = ++serials_;
        entry->length = static_cast<uint8_t>(n);
        entry->mask = n >= 32 ? ~uint32_t{0} : (uint32_t{1} << n) - 1;
        std::memcpy(entry->key, bytes.data(), n);
        // Zero past the text, where the one-step comparison reads.
        std::memset(entry->key + n, 0, MaxKey - n);
        marks_[set + way] = mark;
        return entry;
    }

    static_assert(sizeof(Entry) == 64, "an entry fills one line");

    // One bit for each way of the set whose mark is the given one.
    unsigned MatchingWays(uint32_t set, uint32_t mark) const
    {
#if defined(__SSE2__)
        static_assert(Ways == 4, "the marks of a set are one vector");
        const __m128i marks = _mm_load_si128(reinterpret_cast<const __m128i*>(marks_ + set));
        const __m128i same = _mm_cmpeq_epi32(marks, _mm_set1_epi32(static_cast<int>(mark)));
        return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(same)));
#else
        unsigned ways = 0;
        for (uint32_t way = 0; way < Ways; ++way)
            ways |= marks_[set + way] == mark ? 1u << way : 0u;
        return ways;
#endif
    }

    // Eight bytes at a time; the last eight (overlapping) close a longer text. The words are
    // folded until every bit reaches the slot bits: names of one family differ in a single
    // byte at their end ("Preset1", "Controller12").
    static uint64_t Hash(std::string_view bytes)
    {
        constexpr uint64_t Mix = 0xFF51AFD7ED558CCDull;
        const size_t n = bytes.size();
        uint64_t hash = n * 0x9E3779B97F4A7C15ull;
        const char* at = bytes.data();
        if (n < 8) {
            // Two overlapping words from four bytes on, else the first, middle and last byte:
            // with the length mixed in, every byte counts either way.
            uint64_t word;
            if (n >= 4)
                word = Load<uint32_t>(at) | static_cast<uint64_t>(Load<uint32_t>(at + n - 4)) << 32;
            else
                word = static_cast<uint8_t>(at[0]) | static_cast<uint32_t>(static_cast<uint8_t>(at[n / 2])) << 8 |
                       static_cast<uint32_t>(static_cast<uint8_t>(at[n - 1])) << 16;
            hash = (hash ^ word) * Mix;
        } else {
            for (size_t i = 0; i + 8 <= n; i += 8) {
                uint64_t word;
                std::memcpy(&word, at + i, 8);
                hash = (hash ^ word) * Mix;
                hash ^= hash >> 32;
            }
            if (n % 8 != 0) {
                uint64_t word;
                std::memcpy(&word, at + n - 8, 8);
                hash = (hash ^ word) * Mix;
            }
        }
        hash ^= hash >> 33;
        hash *= 0xC4CEB9FE1A85EC53ull;
        return hash ^ (hash >> 33);
    }
    // Compared in a few word loads, the last one overlapping, without a call or a loop
    // over single bytes: the texts are short.
    static bool Holds(const Entry& entry, std::string_view bytes, size_t readable)
    {
#if defined(__SSE2__)
        // Thirty-two bytes side by side, the ones past the text masked off: no branch on its
        // length, which changes from one attribute to the next.
        const size_t n = bytes.size();
        if (n - 1 < 32 && readable >= 32) {
            const auto* a = reinterpret_cast<const __m128i*>(entry.key);
            const auto* b = reinterpret_cast<const __m128i*>(bytes.data());
            const auto low =
                static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(a), _mm_loadu_si128(b))));
            const auto high = static_cast<uint32_t>(
                _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(a + 1), _mm_loadu_si128(b + 1))));
            const uint32_t differ = ~(low | high << 16) & entry.mask;
            return static_cast<bool>(static_cast<int>(differ == 0) & static_cast<int>(entry.length == n));
        }
#else
        (void)readable;
#endif
        return Holds(entry, bytes);
    }
    static bool Holds(const Entry& entry, std::string_view bytes)
    {
        const size_t n = bytes.size();
        if (entry.length != n || n == 0)
            return false;
        const char* a = entry.key;
        const char* b = bytes.data();
        if (n >= 8) {
            for (size_t i = 0; i + 8 < n; i += 8)
                if (Load<uint64_t>(a + i) != Load<uint64_t>(b + i))
                    return false;
            return Load<uint64_t>(a + n - 8) == Load<uint64_t>(b + n - 8);
        }
        if (n >= 4)
            return Load<uint32_t>(a) == Load<uint32_t>(b) && Load<uint32_t>(a + n - 4) == Load<uint32_t>(b + n - 4);
        return a[0] == b[0] && a[n / 2] == b[n / 2] && a[n - 1] == b[n - 1];
    }
    template <class Word>
    static Word Load(const char* at)
    {
        Word word;
        std::memcpy(&word, at, sizeof word);
        return word;
    }
    size_t longest_;
    YLibraryInternals::YXmlNodePool* pool_;
    uint32_t turn_ = 0;
    Entry entries_[Size];
    alignas(16) uint32_t marks_[Size] = {};
    Entry* guesses_[GuessSlots] = {};
    uint32_t serials_ = 0;
    uint32_t serial_ = 0;
    Entry* referred_ = nullptr;
    // The last text too long to keep.
    YString uncached_;
};

} // namespace

bool YMLParser::Parse(YMLTokenizer& tokenizer)
{
    tokenizer.SetCharClasses(YString(), YString("<>\"/!="));
    bool seen = false;
    std::string text;
    std::string word;
    YMLTokenizer::StartTag tag;
    // The attribute objects are the parse's, made once and filled anew for every tag; the
    // list only borrows them.
    AttributeList attributes;
    // Never moved once made (the list points at them): as many as a scanned tag holds in
    // place, further ones for longer tags side by side.
    YAttribute shells[YMLTokenizer::StartTag::MaxAttributes];
    std::deque<YAttribute> moreShells;
    size_t shellsUsed = 0;
    struct Borrowed
    {
        AttributeList& list;
        ~Borrowed() { list.DetachAll(); }
    } borrowed{attributes};
    // The tag's attributes made in the pool (PlacedAttributes), while no event kept them.
    struct Placed
    {
        YAttribute*& block;
        size_t made = 0;
        void Drop() noexcept
        {
            if (block != nullptr) {
                for (size_t i = 0; i < made; ++i)
                    block[i].~YAttribute();
                YLibraryInternals::YXmlNodeAllocation::operator delete(block);
                block = nullptr;
            }
            made = 0;
        }
        ~Placed() { Drop(); }
    } placed{PlacedAttributes};
    const auto makeAttribute = [&shells, &moreShells, &shellsUsed](YString&& name, YString&& value) {
        constexpr size_t inPlace = YMLTokenizer::StartTag::MaxAttributes;
        if (shellsUsed >= inPlace && shellsUsed - inPlace == moreShells.size())
            moreShells.emplace_back();
        YAttribute* attribute = shellsUsed < inPlace ? &shells[shellsUsed] : &moreShells[shellsUsed - inPlace];
        ++shellsUsed;
        attribute->Name = std::move(name);
        attribute->Value = std::move(value);
        return attribute;
    };
    // Element names apart from attribute names: a start tag's name is used by reference
    // while its attributes are looked up.
    NameCache<128, 32> elements(32, NodePool);
    NameCache<128, 32> names(32, NodePool);
    // Short values (units, ranges, flags, numbers as the writer gives them, the parameter
    // names of controller records) repeat as much as names do; longer ones rarely.
    NameCache<256, 35> values(35, NodePool);
    AttributeSorter sorter;
    // The serial of the last tag's name, opening or closing.
    uint32_t previousTag = 0;
    int64_t nodes = 0;
    const int64_t maxNodes = tokenizer.Limits.MaxNodes;
    const auto countNode = [&nodes, maxNodes]() {
        if (++nodes > maxNodes)
            YThrowInvalidFileContents("Too many elements or attributes.");
    };

    for (;;) {
        // Tags that follow each other directly have no text between them.
        if (!tokenizer.TakeChar('<')) {
            tokenizer.ReadTextUntil('<', text);
            // Folded whitespace alone is one space.
            if (!text.empty() && !(SkipsBlankText && text.size() == 1 && text[0] == ' ')) {
                std::string_view piece = text;
                if (TrimsText) {
                    piece.remove_prefix(piece.front() == ' ' ? 1 : 0);
                    piece.remove_suffix(!piece.empty() && piece.back() == ' ' ? 1 : 0);
                }
                if (!piece.empty() && OnText(DecodedText(Entities, piece, NodePool)))
                    return true;
            }
            if (tokenizer.IsEnd())
                break;
        }
        seen = true;

        const char16_t c = tokenizer.NextSpecial();
        if (c == u'/') {
            // The name is looked up while its view holds: the next read may move to another line.
            const std::string_view closingName = tokenizer.ReadWordView();
            const size_t readable =
                closingName.empty() ? 0 : static_cast<size_t>(tokenizer.LineEnd() - closingName.data());
            const YString& closing = elements.Refer(closingName, GuessSlot(previousTag, 1), readable);
            previousTag = elements.Serial();
            if (tokenizer.NextSpecial() != u'>')
                YThrowInvalidFileContents("Invalid closing element syntax.");
            AttributeList none;
            if (OnElement(closing, none, true))
                return true;
            continue;
        }
        if (c == u'!') {
            const char16_t d = tokenizer.NextVisible();
            if (d == u'-') {
                tokenizer.ReadUntilString(YString("-->"), text);
            } else if (d == u'[') {
                tokenizer.ReadTextUntil('[', word);
                tokenizer.ReadUntilString(YString("]]>"), text);
                if (IsNamed(word, "CDATA")) {
                    YString content = FromBytes(text);
                    content.Trim();
                    if (!content.IsEmpty() && OnText(content))
                        return true;
                }
            } else {
                tokenizer.ReadUntilChar('>', true, text);
            }
            continue;
        }
        if (c != 0)
            continue; // any other special character after "<" is ignored

        // Start tag: one that lies whole in the line in one scan, any other by the general reads.
        bool closed = false;
        const YString* name = nullptr;
        if (tokenizer.ScanStartTag(tag)) {
            const size_t count = tag.PartCount / 2;
            // The element and its attributes at once: a tag past the bound is refused whole.
            nodes += static_cast<int64_t>(count);
            countNode();
            // Every view of the tag lies in the current line, which may be read to its end.
            const char* const lineEnd = tokenizer.LineEnd();
            const auto readable = [lineEnd](std::string_view bytes) {
                return static_cast<size_t>(lineEnd - bytes.data());
            };
            name = &elements.Refer(tag.Name, GuessSlot(previousTag, 0), readable(tag.Name));
            const uint32_t kind = elements.Serial();
            previousTag = kind;
            uint32_t previousName = 0;
            // With a pool the attributes are made where the tree keeps them, and the event
            // takes the array as it is.
            YAttribute* const into = NodePool != nullptr && count > 0
                                         ? static_cast<YAttribute*>(YLibraryInternals::YXmlNodeAllocation::operator new(
                                               count * sizeof(YAttribute), *NodePool))
                                         : shells;
            if (into != shells) {
                placed.block = into;
                for (size_t i = 0; i < count; ++i)
                    ::new (static_cast<void*>(into + i)) YAttribute();
                placed.made = count;
            } else {
                shellsUsed = count;
            }
            for (size_t i = 0; i < count; ++i) {
                YAttribute* attribute = into + i;
                const uint32_t slot = NameSlot(kind, i, previousName);
                const std::string_view attributeName = tag.Parts[2 * i];
                const std::string_view attributeValue = tag.Parts[2 * i + 1];
                attribute->Name = names.GetAt(attributeName, slot, readable(attributeName));
                const uint32_t serial = names.Serial();
                // A value with references is decoded as the general reads decode it, uncached.
                attribute->Value = (tag.References >> i & 1) != 0
                                       ? DecodedText(Entities, attributeValue, NodePool)
                                       : values.GetAt(attributeValue, ValueSlot(kind, i), NamedValueSlot(serial),
                                                      readable(attributeValue));
                sorter.Insert(attributes, attribute, serial, slot);
                previousName = serial;
            }
            if (tag.Closed) {
                ElementNameHeld = TakesElementNames && elements.SpendReferred();
                if (OnElement(*name, attributes, false))
                    return true;
                closed = true;
            }
        } else {
            const std::string_view tagName = tokenizer.ReadWordView();
            if (tagName.empty())
                YThrowInvalidFileContents("No element name found.");
            countNode();
            name = &elements.Refer(tagName, GuessSlot(previousTag, 0),
                                   static_cast<size_t>(tokenizer.LineEnd() - tagName.data()));
            const uint32_t kind = elements.Serial();
            previousTag = kind;
            uint32_t previousName = 0;
            for (;;) {
                const char16_t s = tokenizer.NextSpecial();
                if (s == u'/') {
                    if (tokenizer.NextSpecial() != u'>')
                        YThrowInvalidFileContents("Invalid element finishing sequence.");
                    // "<?name/>" is an instruction too: it must not open an element that no
                    // closing event would ever end.
                    if ((*name)[0] != u'?') {
                        ElementNameHeld = TakesElementNames && elements.SpendReferred();
                        if (OnElement(*name, attributes, false))
                            return true;
                    }
                    closed = true;
                    break;
                }
                if (s == u'>')
                    break;
                if (s != 0)
                    YThrowInvalidFileContents("Special character found where attribute expected.");
                // The word lies in the current line: it is taken before the next read moves on.
                const std::string_view attributeWord = tokenizer.ReadWordView();
                if (attributeWord.size() == 1 && attributeWord[0] == '?') {
                    if (tokenizer.NextSpecial() != u'>')
                        YThrowInvalidFileContents("Invalid special element sequence.");
                    closed = true;
                    break;
                }
                const size_t place = static_cast<size_t>(attributes.GetCount());
                const uint32_t slot = NameSlot(kind, place, previousName);
                const uint32_t valueSlot = ValueSlot(kind, place);
                YString attributeName =
                    names.GetAt(attributeWord, slot, static_cast<size_t>(tokenizer.LineEnd() - attributeWord.data()));
                const uint32_t serial = names.Serial();
                previousName = serial;
                if (tokenizer.NextSpecial() != u'=')
                    YThrowInvalidFileContents("Invalid character found where attribute expected.");
                countNode();
                // A quoted value within one line without references is taken where it lies.
                std::string_view direct;
                bool found = false;
                if (tokenizer.NextSpecial() == u'"') {
                    found = tokenizer.ReadUntilCharInLine('"', direct);
                    if (!found)
                        tokenizer.ReadUntilChar('"', false, text);
                } else {
                    tokenizer.ReadWord(text);
                }
                YString value;
                if (found && FindIn(direct.data(), 0, direct.size(), '&') == direct.size()) {
                    value = values.GetAt(direct, valueSlot, static_cast<size_t>(tokenizer.LineEnd() - direct.data()));
                } else {
                    if (found)
                        text.assign(direct);
                    value = FindIn(text.data(), 0, text.size(), '&') == text.size()
                                ? values.GetAt(text, valueSlot)
                                : DecodedText(Entities, text, NodePool);
                }
                sorter.Insert(attributes, makeAttribute(std::move(attributeName), std::move(value)), serial, slot);
            }
        }

        if ((*name)[0] != u'?') {
            ElementNameHeld = TakesElementNames && !closed && elements.SpendReferred();
            if (OnElement(*name, attributes, closed))
                return true;
        } else if (tokenizer.GetReader() != nullptr) {
            // A declaration that names an encoding switches the reader's codec for what follows.
            for (const YAttribute* attribute : attributes) {
                if (attribute->Name.GetLength() == 8 && YCompareNames(attribute->Name, YString("encoding")) == 0) {
                    tokenizer.SetReaderCodec(YEncoding::GetCodec(attribute->Value));
                    break;
                }
            }
        }
        attributes.DetachAll();
        shellsUsed = 0;
        placed.Drop();
    }
    return seen;
}

// --- Building item trees ---

namespace YLibraryInternals {

bool YXMLParser::OnElement(const YString& name, AttributeList& attributes, bool closing)
{
    // The parse may have taken the reference for the name already.
    const bool counted = std::exchange(ElementNameHeld, false);
    if (closing) {
        // Names from the parser's cache share their units, so most compare by address.
        if (Current == nullptr || Current->Name.GetLength() != name.GetLength() ||
            (Current->Name.WideData() != name.WideData() && YCompareNames(Current->Name, name) != 0))
            YThrowInvalidFileContents("Invalid closing element name.");
        --Depth;
        if (!CloseChildren())
            throw std::bad_alloc();
        Current = Current == Root ? nullptr : Current->parent_;
        return Current == nullptr;
    }
    YString held = counted ? name.ShareHeld() : name;
    if (Current != nullptr) {
        // Refused before it can exhaust the stack of the recursive writers and destructors.
        if (Depth >= MaxDepth)
            YThrowInvalidFileContents("Elements are nested too deeply.");
        YXmlItem* item = new (*NodePool) YXmlItem(std::move(held));
        item->parent_ = Current;
        item->level_ = Current->level_ + 1;
        OpenChildren& siblings = Open.back();
        if (siblings.Last != nullptr) {
            siblings.Last->next_ = item;
            item->previous_ = siblings.Last;
        } else {
            siblings.First = item;
        }
        siblings.Last = item;
        ++siblings.Count;
        Current = item;
    } else {
        Current = Root;
        Root->Name = std::move(held);
        Started = true;
    }
    Open.emplace_back();
    ++Depth;
    Current->attributeCache_ = -1;
    if (Current->attributes_.GetCount() > 0)
        Current->attributes_.Clear();
    // Storage of the exact size for the item, from the document's pool; the names and values
    // move there.
    if (attributes.GetCount() > 0 &&
        Current->attributes_.Adopt(attributes.begin(), attributes.GetCount(), NodePool, PlacedAttributes))
        PlacedAttributes = nullptr;
    return false;
}

bool YXMLParser::CloseChildren() noexcept
{
    const OpenChildren children = Open.back();
    Open.pop_back();
    if (children.Count == 0)
        return true;
    // The item the children belong to: their parent.
    return children.First->parent_->TakeChildren(children.First, children.Count, *NodePool);
}

bool YXMLParser::OnText(const YString& text)
{
    const int length = text.GetLength();
    int first = 0;
    while (first < length && text[first] <= 32)
        ++first;
    int last = length;
    while (last > first && text[last - 1] <= 32)
        --last;
    if (first == last)
        return false;
    if (Current == nullptr)
        ThrowPlain("Text outside of any element.");
    const size_t joined = Current->Text.IsEmpty() ? 0 : static_cast<size_t>(Current->Text.GetLength()) + 1;
    if (joined + static_cast<size_t>(last - first) > MaxTextUnits)
        YThrowInvalidFileContents("Text is too long.");
    // The first piece of owned text is shared rather than copied; later ones are appended.
    if (Current->Text.IsEmpty() && !text.IsLiteral()) {
        Current->Text = first == 0 && last == length ? text : text.Mid(first, last - first);
        return false;
    }
    Current->Text += YString(" ");
    if (first == 0 && last == length)
        Current->Text += text;
    else
        Current->Text += text.Mid(first, last - first);
    return false;
}

} // namespace YLibraryInternals

// --- Loading ---

namespace {

// Hands a stream's bytes to the text reader, which takes any failure for the end of the
// text: the failure is kept here instead and reported after the parse. Counts the bytes
// against a bound (none when negative).
class GuardedSource final : public YStream
{
public:
    GuardedSource(YStream& source, int64_t maxBytes) : source_(source), maxBytes_(maxBytes) {}

    int32_t Read(void* buffer, int32_t count) override
    {
        if (failure_)
            return 0;
        int32_t got = 0;
        try {
            got = source_.Read(buffer, count);
        } catch (const YException&) {
            failure_ = std::current_exception();
            return 0;
        }
        total_ += got > 0 ? got : 0;
        if (maxBytes_ >= 0 && total_ > maxBytes_) {
            try {
                YThrowInvalidFileContents("Packed data is too large.");
            } catch (const YException&) {
                failure_ = std::current_exception();
            }
            return 0;
        }
        return got;
    }

    // Throws the kept failure, if any.
    void Check() const
    {
        if (failure_)
            std::rethrow_exception(failure_);
    }

private:
    YStream& source_;
    int64_t maxBytes_;
    int64_t total_ = 0;
    std::exception_ptr failure_;
};

} // namespace

bool YLibraryInternals::IsZLibHeader(uint8_t first, uint8_t second)
{
    return (first & 0x0F) == 8 && (first >> 4) <= 7 && ((first << 8) | second) % 31 == 0;
}

namespace {

bool LoadFrom(const YXmlReader& loader, YXmlItem& item, GuardedSource& source)
{
    try {
        YTextReader reader(source, YString("utf-8"), 1024);
        YMLTokenizer tokenizer(&reader);
        tokenizer.Limits = loader.Limits;
        YLibraryInternals::YXMLParser parser(&item, loader.Limits.MaxValueUnits);
        const bool seen = parser.Parse(tokenizer);
        source.Check();
        if (!seen)
            return false;
        if (!parser.Started)
            ThrowPlain("The XML does not contain any elements.");
        return true;
    } catch (const std::bad_alloc&) {
        YThrowOutOfMemory();
    } catch (const YException&) {
        // A parse error that a broken stream caused reports the stream's failure.
        source.Check();
        throw;
    }
}

} // namespace

bool YXmlReader::Load(YXmlItem& item, YStream& stream) const
{
    item.Reset();
    GuardedSource source(stream, -1);
    return LoadFrom(*this, item, source);
}

bool YXmlReader::LoadPacked(YXmlItem& item, YStream& stream) const
{
    const int64_t position = stream.GetPosition();
    uint8_t head[2] = {0, 0};
    const int32_t got = stream.Read(head, 2);
    stream.Seek(position, YStreamOrigin::Begin);
    if (got < 2 || !YLibraryInternals::IsZLibHeader(head[0], head[1]))
        return Load(item, stream);
    item.Reset();
    try {
        YZLibStream unpacker(&stream, false, 100);
        GuardedSource source(unpacker, Limits.MaxInflatedBytes);
        return LoadFrom(*this, item, source);
    } catch (const std::bad_alloc&) {
        YThrowOutOfMemory();
    }
}

void YXmlReader::Inflate(YStream& source, YStream& target) const
{
    try {
        YZLibStream unpacker(&source, false, 100);
        uint8_t buffer[16384];
        int64_t total = 0;
        for (;;) {
            const int32_t got = unpacker.Read(buffer, static_cast<int32_t>(sizeof buffer));
            if (got <= 0)
                break;
            total += got;
            if (total > Limits.MaxInflatedBytes)
                YThrowInvalidFileContents("Packed data is too large.");
            target.Write(buffer, got);
            if (got < static_cast<int32_t>(sizeof buffer))
                break; // the end of the data, as CopyTo reads it
        }
    } catch (const std::bad_alloc&) {
        YThrowOutOfMemory();
    }
}

bool YXmlItem::Load(YStream& stream)
{
    return YXmlReader().Load(*this, stream);
}

bool YXmlItem::LoadFromFile(const YString& path)
{
    YStdFileStream file(path, YFileOpenFlags::Read);
    return Load(file);
}
