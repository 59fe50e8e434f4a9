// Reading XML: the markup tokenizer, the event parser, the builder of item trees and the
// loading operations of YXmlItem.
#include <cstring>
#include <utility>

#include "core/YAccentTable.h"
#include "core/YEncoding.h"
#include "core/YMLParser.h"
#include "core/YTranslate.h"
#include "core/YXmlItem.h"
#include "system/YMemoryStream.h"
#include "system/YStdFileStream.h"
#include "system/YStream.h"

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

// Decodes the references of the table in place; unknown ones stay.
void DecodeEntities(const YXmlEntityTable& table, std::u16string& text)
{
    size_t at = text.find(u'&');
    if (at == std::u16string::npos)
        return;
    std::u16string out;
    out.reserve(text.size());
    out.append(text, 0, at);
    const size_t length = text.size();
    while (at < length) {
        const char16_t c = text[at];
        if (c != u'&') {
            out.push_back(c);
            ++at;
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
            out.push_back(u'&');
            ++at;
            continue;
        }
        out.push_back(static_cast<char16_t>(table.Entries[matched].Code));
        // "&", the name and one further character (the ";"), fewer at the end of the text.
        at += 1 + nameLength;
        if (at < length)
            ++at;
    }
    text.swap(out);
}

YString FromUnits(const std::u16string& units)
{
    if (units.empty())
        return YString();
    if (units.size() == 1 && units[0] == u' ')
        return YString(" ");
    return YString(std::u16string_view(units));
}

} // namespace

YXmlEntityTable::YXmlEntityTable()
    : Count(static_cast<int32_t>(sizeof(EntityEntries) / sizeof(EntityEntries[0]))), Entries(EntityEntries)
{
}

YXmlEntityTable::~YXmlEntityTable()
{
    delete Table;
}

YString YXmlDecodeEntities(const YXmlEntityTable& table, const YString& text)
{
    if (text.Find(u'&') < 0)
        return text;
    std::u16string units = text.ToStdU16();
    DecodeEntities(table, units);
    return FromUnits(units);
}

void YThrowInvalidFileContents(const char* reason)
{
    YString message = YTranslate(YString("Invalid file contents. "));
    message += YTranslate(YString(reason));
    throw YException(YString(), message, 256);
}

namespace {

[[noreturn]] void ThrowNoDelimiter()
{
    YThrowInvalidFileContents("No ending delimiter found.");
}

[[noreturn]] void ThrowPlain(const char* message)
{
    throw YException(YString(), YTranslate(YString(message)), 0);
}

void AssignUnits(std::u16string& target, const YString& text)
{
    target.clear();
    YLibraryInternals::AppendUnits(target, text);
}

char16_t LowerAZ(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
}

} // namespace

// --- Tokenizer ---

YMLTokenizer::YMLTokenizer(YTextReader* reader) : reader_(reader)
{
    SetCharClasses(YString(), YString());
}

YMLTokenizer::YMLTokenizer(const YString& text) : reader_(nullptr)
{
    SetCharClasses(YString(), YString());
    AssignUnits(line_, text);
    lines_ = 1;
}

void YMLTokenizer::SetCharClasses(const YString& whitespace, const YString& special)
{
    for (int c = 0; c < 256; ++c)
        classes_[c] = c <= 32 ? Whitespace : Word;
    for (int i = 0; i < whitespace.GetLength(); ++i)
        if (whitespace[i] < 256)
            classes_[whitespace[i]] = Whitespace;
    for (int i = 0; i < special.GetLength(); ++i)
        if (special[i] < 256)
            classes_[special[i]] = Special;
}

void YMLTokenizer::TakeLine(const YString& line)
{
    AssignUnits(line_, line);
    position_ = 0;
    ++lines_;
}

bool YMLTokenizer::FetchLine()
{
    while (position_ >= line_.size()) {
        if (reader_ == nullptr || end_) {
            end_ = true;
            return false;
        }
        YString line;
        if (!reader_->ReadLine(line)) {
            end_ = true;
            return false;
        }
        TakeLine(line);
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
    return SkipWhile([this](char16_t c) { return ClassOf(c) == Whitespace; });
}

bool YMLTokenizer::SkipControls()
{
    return SkipWhile([](char16_t c) { return c <= 32; });
}

void YMLTokenizer::ReadWord(std::u16string& out)
{
    out.clear();
    if (!SkipWhitespace())
        return;
    const char16_t first = line_[position_];
    if (ClassOf(first) == Special) {
        out.push_back(first);
        return;
    }
    const size_t start = position_;
    const size_t size = line_.size();
    while (position_ < size && ClassOf(line_[position_]) == Word)
        ++position_;
    out.assign(line_, start, position_ - start);
    if (position_ < size && ClassOf(line_[position_]) == Whitespace)
        ++position_;
}

YString YMLTokenizer::ReadWord()
{
    std::u16string out;
    ReadWord(out);
    return FromUnits(out);
}

char16_t YMLTokenizer::NextSpecial()
{
    if (!SkipWhitespace())
        return 0;
    const char16_t c = line_[position_];
    if (ClassOf(c) != Special)
        return 0;
    ++position_;
    return c;
}

char16_t YMLTokenizer::NextVisible()
{
    if (!SkipControls())
        return 0;
    return line_[position_++];
}

bool YMLTokenizer::ReadTextUntil(char16_t stop, std::u16string& out)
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
        const char16_t* units = line_.data();
        const size_t size = line_.size();
        while (position_ < size) {
            const char16_t c = units[position_];
            if (c == stop) {
                ++position_;
                if (pending)
                    out.push_back(u' ');
                return true;
            }
            if (c <= 32) {
                pending = true;
                ++position_;
                continue;
            }
            if (pending) {
                out.push_back(u' ');
                pending = false;
            }
            // The run of ordinary characters in one piece.
            const size_t start = position_;
            while (position_ < size && units[position_] > 32 && units[position_] != stop)
                ++position_;
            out.append(units + start, position_ - start);
        }
    }
}

YString YMLTokenizer::ReadTextUntil(char16_t stop)
{
    std::u16string out;
    ReadTextUntil(stop, out);
    return FromUnits(out);
}

void YMLTokenizer::ReadUntilChar(char16_t stop, bool fold, std::u16string& out)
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
        const size_t found = line_.find(stop, position_);
        if (found != std::u16string::npos) {
            out.append(line_, position_, found - position_);
            position_ = found + 1;
            return;
        }
        out.append(line_, position_, std::u16string::npos);
        position_ = line_.size();
    }
}

YString YMLTokenizer::ReadUntilChar(char16_t stop, bool fold)
{
    std::u16string out;
    ReadUntilChar(stop, fold, out);
    return FromUnits(out);
}

void YMLTokenizer::ReadUntilString(const YString& terminator, std::u16string& out)
{
    out.clear();
    std::u16string needle;
    AssignUnits(needle, terminator);
    for (char16_t& c : needle)
        c = LowerAZ(c);
    bool any = false;
    for (;;) {
        if (!SkipControls())
            ThrowNoDelimiter();
        const size_t start = position_;
        const size_t size = line_.size();
        size_t end = start;
        while (end < size && line_[end] > 32)
            ++end;
        size_t hit = std::u16string::npos;
        if (!needle.empty() && end - start >= needle.size()) {
            for (size_t i = start; i + needle.size() <= end && hit == std::u16string::npos; ++i) {
                size_t k = 0;
                while (k < needle.size() && LowerAZ(line_[i + k]) == needle[k])
                    ++k;
                if (k == needle.size())
                    hit = i;
            }
        }
        const size_t keepEnd = hit != std::u16string::npos ? hit : end;
        if (keepEnd > start) {
            if (any)
                out.push_back(u' ');
            out.append(line_, start, keepEnd - start);
            any = true;
        }
        if (hit != std::u16string::npos) {
            position_ = hit + needle.size();
            return;
        }
        position_ = end;
    }
}

YString YMLTokenizer::ReadUntilString(const YString& terminator)
{
    std::u16string out;
    ReadUntilString(terminator, out);
    return FromUnits(out);
}

// --- Parser ---

YMLParser::~YMLParser() = default;

bool YMLParser::OnText(const YString&)
{
    return false;
}

namespace {

bool IsNamed(const std::u16string& text, const char* name)
{
    const size_t n = std::strlen(name);
    if (text.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (FoldName(text[i]) != FoldName(static_cast<char16_t>(name[i])))
            return false;
    return true;
}

// Before the first name that compares greater or equal; namesakes are all kept.
void InsertSorted(YMLParser::AttributeList& list, YAttribute* attribute)
{
    int32_t index = 0;
    const int32_t count = list.GetCount();
    while (index < count && YCompareNames(list[index]->Name, attribute->Name) < 0)
        ++index;
    try {
        list.Insert(index, attribute);
    } catch (...) {
        delete attribute;
        throw;
    }
}

// Element and attribute names repeat throughout a document: each distinct name gets one
// shared string, so the tree holds counted copies instead of a block per occurrence.
class NameCache
{
public:
    YString Get(const std::u16string& units)
    {
        if (units.empty() || units.size() > 32)
            return FromUnits(units);
        uint32_t hash = 2166136261u;
        for (char16_t c : units)
            hash = (hash ^ c) * 16777619u;
        Entry& entry = entries_[hash % Size];
        if (entry.units != units) {
            entry.units = units;
            entry.name = FromUnits(units);
        }
        return entry.name;
    }

private:
    static constexpr uint32_t Size = 64;
    struct Entry
    {
        std::u16string units;
        YString name;
    };
    Entry entries_[Size];
};

} // namespace

bool YMLParser::Parse(YMLTokenizer& tokenizer)
{
    tokenizer.SetCharClasses(YString(), YString("<>\"/!="));
    bool seen = false;
    std::u16string text;
    std::u16string word;
    AttributeList attributes;
    NameCache names;

    for (;;) {
        tokenizer.ReadTextUntil(u'<', text);
        DecodeEntities(Entities, text);
        if (!text.empty() && OnText(FromUnits(text)))
            return true;
        if (tokenizer.IsEnd())
            break;
        seen = true;

        const char16_t c = tokenizer.NextSpecial();
        if (c == u'/') {
            tokenizer.ReadWord(word);
            if (tokenizer.NextSpecial() != u'>')
                YThrowInvalidFileContents("Invalid closing element syntax.");
            AttributeList none;
            if (OnElement(names.Get(word), none, true))
                return true;
            continue;
        }
        if (c == u'!') {
            const char16_t d = tokenizer.NextVisible();
            if (d == u'-') {
                tokenizer.ReadUntilString(YString("-->"), text);
            } else if (d == u'[') {
                tokenizer.ReadTextUntil(u'[', word);
                tokenizer.ReadUntilString(YString("]]>"), text);
                if (IsNamed(word, "CDATA")) {
                    YString content = FromUnits(text);
                    content.Trim();
                    if (!content.IsEmpty() && OnText(content))
                        return true;
                }
            } else {
                tokenizer.ReadUntilChar(u'>', true, text);
            }
            continue;
        }
        if (c != 0)
            continue; // any other special character after "<" is ignored

        // Start tag.
        tokenizer.ReadWord(word);
        if (word.empty())
            YThrowInvalidFileContents("No element name found.");
        const YString name = names.Get(word);
        bool closed = false;
        for (;;) {
            const char16_t s = tokenizer.NextSpecial();
            if (s == u'/') {
                if (tokenizer.NextSpecial() != u'>')
                    YThrowInvalidFileContents("Invalid element finishing sequence.");
                // "<?name/>" is an instruction too: it must not open an element that no
                // closing event would ever end.
                if (name[0] != u'?' && OnElement(name, attributes, false))
                    return true;
                closed = true;
                break;
            }
            if (s == u'>')
                break;
            if (s != 0)
                YThrowInvalidFileContents("Special character found where attribute expected.");
            tokenizer.ReadWord(word);
            if (word.size() == 1 && word[0] == u'?') {
                if (tokenizer.NextSpecial() != u'>')
                    YThrowInvalidFileContents("Invalid special element sequence.");
                closed = true;
                break;
            }
            if (tokenizer.NextSpecial() != u'=')
                YThrowInvalidFileContents("Invalid character found where attribute expected.");
            YString attributeName = names.Get(word);
            if (tokenizer.NextSpecial() == u'"')
                tokenizer.ReadUntilChar(u'"', false, text);
            else
                tokenizer.ReadWord(text);
            DecodeEntities(Entities, text);
            InsertSorted(attributes, new YAttribute(std::move(attributeName), FromUnits(text)));
        }

        if (name[0] != u'?') {
            if (OnElement(name, attributes, closed))
                return true;
        } else if (tokenizer.GetReader() != nullptr) {
            // A declaration that names an encoding switches the reader's codec for what follows.
            for (const YAttribute* attribute : attributes) {
                if (attribute->Name.GetLength() == 8 &&
                    YCompareNames(attribute->Name, YString("encoding")) == 0) {
                    tokenizer.GetReader()->SetCodec(YEncoding::GetCodec(attribute->Value));
                    break;
                }
            }
        }
        attributes.Clear();
    }
    return seen;
}

// --- Building item trees ---

namespace YLibraryInternals {

bool YXMLParser::OnElement(const YString& name, AttributeList& attributes, bool closing)
{
    if (closing) {
        if (Current == nullptr || Current->Name.GetLength() != name.GetLength() ||
            YCompareNames(Current->Name, name) != 0)
            YThrowInvalidFileContents("Invalid closing element name.");
        --Depth;
        Current = Current == Root ? nullptr : Current->parent_;
        return Current == nullptr;
    }
    if (Current != nullptr) {
        // Refused before it can exhaust the stack of the recursive writers and destructors.
        if (Depth >= MaxDepth)
            YThrowInvalidFileContents("Elements are nested too deeply.");
        Current = Current->AppendNew(name);
    } else {
        Current = Root;
        Root->Name = name;
        Started = true;
    }
    ++Depth;
    Current->attributeCache_ = nullptr;
    Current->attributes_.Clear();
    attributes.MoveAllTo(Current->attributes_);
    return false;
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
    if (!Current->Text.IsEmpty())
        Current->Text += YString(" ");
    if (first == 0 && last == length)
        Current->Text += text;
    else
        Current->Text += text.Mid(first, last - first);
    return false;
}

} // namespace YLibraryInternals

// --- Loading ---

bool YXmlItem::Load(YStream& stream)
{
    Reset();
    YTextReader reader(stream, YString("utf-8"), 1024);
    YMLTokenizer tokenizer(&reader);
    YLibraryInternals::YXMLParser parser(this);
    if (!parser.Parse(tokenizer))
        return false;
    if (!parser.Started)
        ThrowPlain("The XML does not contain any elements.");
    return true;
}

bool YXmlItem::LoadFromFile(const YString& path)
{
    YStdFileStream file(path, YFileOpenFlags::Read);
    return Load(file);
}
