#pragma once
// The library's small, lenient markup parser: a character-class tokenizer over decoded lines
// (or one text), and a parser that turns its tokens into element and text events. The XML
// reader (core/YXmlReader.h) and the rich-text markup share it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/YList.h"
#include "core/YObject.h"
#include "core/YString.h"
#include "core/YXmlItem.h"

class YTextReader;
namespace YEncoding {
class Codec;
}

// Bounds that no real document reaches and no hostile one may exceed.
struct YMarkupLimits
{
    // Units of one decoded line.
    size_t MaxLineUnits = size_t{64} << 20;
    // Units of one text, attribute value or comment.
    size_t MaxValueUnits = size_t{16} << 20;
    // Start tags and attributes in one document.
    int64_t MaxNodes = int64_t{4} << 20;
    // Bytes a packed document or packed data may inflate to.
    int64_t MaxInflatedBytes = int64_t{64} << 20;
};

// Reads over the lines in a byte form of their own (YEncoding::Detail::AppendUnitBytes):
// ASCII characters are single bytes there, so that the scans go a byte at a time, and
// plain UTF-8 lines are read where the reader buffered them, several at a time. Class sets
// are ASCII and stop characters printable ASCII; characters from 128 on are word characters.
class YMLTokenizer
{
public:
    enum CharClass : uint8_t
    {
        Word = 0,
        Whitespace = 1,
        Special = 2,
    };

    // Over the lines of a reader (not owned).
    explicit YMLTokenizer(YTextReader* reader);
    // Over one text.
    explicit YMLTokenizer(const YString& text);
    YMLTokenizer(const YMLTokenizer&) = delete;
    YMLTokenizer& operator=(const YMLTokenizer&) = delete;

    // Codes 0 to 32 become whitespace and all others word characters; then the characters of
    // the first set become whitespace and those of the second special.
    void SetCharClasses(const YString& whitespace, const YString& special);

    // True when unread characters remain or a further line was read; else sets the end flag.
    bool FetchLine();
    // Skips whitespace; a special character comes back alone, unconsumed; otherwise the run
    // of word characters (a whitespace that ends it is consumed). Empty at the end.
    YString ReadWord();
    // Skips whitespace; consumes and answers a special character, else answers 0.
    char16_t NextSpecial();
    // Skips codes up to 32; consumes and answers the next character; 0 at the end.
    char16_t NextVisible();
    // Up to and including the stop character, whitespace runs folded to one space.
    YString ReadTextUntil(char16_t stop);
    // Folded as ReadTextUntil, or exact except that line ends vanish. Throws "No ending
    // delimiter found." at the end of input.
    YString ReadUntilChar(char16_t stop, bool fold);
    // Words up to the first one that holds the terminator; reading goes on after it.
    YString ReadUntilString(const YString& terminator);

    bool IsEnd() const { return end_; }
    // Consumes c when it is the next character of the current line.
    bool TakeChar(char c)
    {
        if (position_ >= line_.size() || line_[position_] != c)
            return false;
        ++position_;
        return true;
    }
    // Past a bound the reads throw "Invalid file contents. " with the reason.
    YMarkupLimits Limits;
    YTextReader* GetReader() const { return reader_; }
    // The end of the current line: the views that the reads answer lie before it.
    const char* LineEnd() const { return line_.data() + line_.size(); }
    // Replaces the reader's codec (there must be a reader): the lines after the current one
    // are decoded with it.
    void SetReaderCodec(const YEncoding::Codec& codec);

    // The same reads into a caller's buffer in the byte form (the parser's allocation-free
    // path). The text reads answer whether the stop character was found.
    void ReadWord(std::string& out);
    // ReadWord without a copy: the view holds until the next read.
    std::string_view ReadWordView();
    // When the stop character lies further on in the current line: the text before it, exact,
    // as a view that holds until the next read, and reading goes on after it. Else false,
    // nothing read.
    bool ReadUntilCharInLine(char stop, std::string_view& out);
    bool ReadTextUntil(char stop, std::string& out);
    void ReadUntilChar(char stop, bool fold, std::string& out);
    void ReadUntilString(const YString& terminator, std::string& out);

    // A start tag that lies whole in the current line, as the general reads would take it:
    // name, then up to MaxAttributes name="value" pairs, then ">" or "/>". Anything else (a
    // line end, an unquoted value, an instruction, a syntax fault) answers
    // false with nothing read, so that the general reads take it. The views hold until the
    // next read.
    struct StartTag
    {
        static constexpr size_t MaxAttributes = 32;
        std::string_view Name;
        // Attribute names and values, in turn.
        std::string_view Parts[2 * MaxAttributes];
        size_t PartCount = 0;
        static_assert(MaxAttributes <= 32, "one bit of References each");
        // One bit for each attribute whose value holds a reference ("&"), to be decoded.
        uint32_t References = 0;
        bool Closed = false;
    };
    bool ScanStartTag(StartTag& tag);

private:
    // The scan with the end of a word found from a place.
    template <class WordEndAt>
    bool ScanStartTagWith(StartTag& tag, WordEndAt wordEnd);
    template <class Skipped>
    bool SkipWhile(Skipped skipped);
    bool SkipWhitespace();
    bool SkipControls();
    uint8_t ClassOf(char c) const { return classes_[static_cast<uint8_t>(c)]; }
    // The end of the run of word characters of the line from `from` on.
    size_t WordEnd(size_t from) const;
    // Throws when a text read grew past the value bound.
    void CheckValue(std::string_view out) const;
    // Lines from a reader come several at a time, joined by their line feeds: such a line
    // feed stands for a line end.
    bool IsLineEnd(size_t at) const { return reader_ != nullptr && line_[at] == '\n'; }
    void AppendWithoutLineEnds(std::string_view piece, std::string& out) const;

    YTextReader* reader_;
    uint8_t classes_[256];
    // The ASCII characters above 32 that end a word, each repeated over sixteen bytes, when
    // there are few (their count else).
    static constexpr size_t MaxWordStops = 8;
    alignas(16) uint8_t wordStopLanes_[MaxWordStops][16] = {};
    size_t wordStopCount_ = 0;
    // True for the markup parser's classes (codes up to 32 blank, "<>\"/!=" special), whose
    // word ends a scan finds in a few range tests.
    bool markupClasses_ = false;
    // The current line: in the reader's buffer or in storage_.
    std::string_view line_;
    std::string storage_;
    size_t position_ = 0;
    bool end_ = false;
    // Lines taken so far; crossing from one line to the next counts as whitespace.
    int64_t lines_ = 0;
};

// Element and text events from markup. Returning true from an event stops the parse.
class YMLParser : public YObject
{
public:
    using AttributeList = YList<YAttribute, 2>;

    ~YMLParser() override;

    // The attribute objects stay the parse's: an event may take their names and values.
    virtual bool OnElement(const YString& name, AttributeList& attributes, bool closing) = 0;
    // The base ignores the text.
    virtual bool OnText(const YString& text);

    // True when an event stopped the parse, else whether any markup construct was seen.
    bool Parse(YMLTokenizer& tokenizer);

protected:
    YXmlEntityTable Entities;
    // Where the parse makes its attributes (the heap when null).
    YLibraryInternals::YXmlNodePool* NodePool = nullptr;
    // With a pool, a tag read in one scan has its attributes made there, in document order,
    // in one array of exactly their number: the element event may keep the array whole and
    // set this to null. Null when the tag's attributes are the parse's own.
    YAttribute* PlacedAttributes = nullptr;
    // Set by a parser whose OnText drops text of whitespace alone: the parse then does not
    // make it (markup indented over many lines has one between every two tags).
    bool SkipsBlankText = false;
    // Set by a parser whose OnText trims its text: the parse hands it over without the
    // spaces that folding leaves at its ends.
    bool TrimsText = false;
    // Set by a parser that keeps the names of the elements it opens. The parse then hands the
    // name of an opening event over with a reference already taken for the event to keep
    // (YString::ShareHeld), when ElementNameHeld says so; the event clears the flag. A
    // document of many elements so costs few interlocked adds.
    bool TakesElementNames = false;
    bool ElementNameHeld = false;
};

// Throws "Invalid file contents. " followed by the reason (code 256), each part translated.
[[noreturn]] void YThrowInvalidFileContents(const YString& reason);
