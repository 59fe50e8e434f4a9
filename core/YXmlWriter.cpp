// Writing XML (indented and compact layouts), the packed document form and the data kept as
// hexadecimal text inside items; also the loaders of packed and embedded documents.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "core/YEncoding.h"
#include "core/YHexDigits.h"
#include "core/YTranslate.h"
#include "core/YXmlItem.h"
#include "core/YXmlReader.h"
#include "core/YXmlWriter.h"
#include "system/YClipboard.h"
#include "system/YHexaStream.h"
#include "system/YMemoryStream.h"
#include "system/YStdFileStream.h"
#include "system/YZLibStream.h"

namespace {

[[noreturn]] void ThrowMessage(const YString& message)
{
    throw YException(YString(), YTranslate(message), 0);
}

// A borrowed literal's bytes widen as YString widens them (signed).
inline char16_t Widen(char c)
{
    // The sign is extended: byte 0x41 gives 0x0041, but 0xE9 gives 0xFFE9. Literal bytes from 0x80
    // up therefore land above 255 and never match an entry of the 256-slot flag table.
    return static_cast<char16_t>(static_cast<int16_t>(static_cast<signed char>(c)));
}
inline char16_t Widen(char16_t c)
{
    return c;
}

// Appends a borrowed literal's bytes, widened, in one growth.
void AppendWidened(std::u16string& out, const char* bytes, size_t count)
{
    const size_t old = out.size();
    out.resize(old + count);
    YEncoding::Detail::WidenBytes(bytes, count, out.data() + old);
}

inline bool IsFlagged(const YXmlEntityTable::Lookup& lookup, char16_t c)
{
    // The range test must come first, because Flags has 256 slots and a UTF-16 unit can index far
    // past them.
    return c < 256 && lookup.Flags[c] != 0;
}

// Copies runs of unflagged units whole and swaps each flagged unit for its reference. With only
// '<' flagged, "a<b" appends "a", then the reference, then "b".
template <class Unit>
void EscapeUnits(const YXmlEntityTable::Lookup& lookup, const Unit* units, int length, std::u16string& out)
{
    int i = 0;
    while (i < length) {
        // The run up to the next flagged character in one piece.
        const int start = i;
        while (i < length && !IsFlagged(lookup, Widen(units[i])))
            ++i;
        if constexpr (sizeof(Unit) == sizeof(char16_t))
            out.append(units + start, static_cast<size_t>(i - start));
        else
            AppendWidened(out, units + start, static_cast<size_t>(i - start));
        // The run may have stopped at the end of the text rather than at a flagged unit, so the
        // index is tested again. The increment here consumes the flagged unit; without it the loop
        // would never advance.
        if (i < length)
            YLibraryInternals::AppendUnits(out, lookup.Texts[Widen(units[i++])]);
    }
}

// One pass over the text with the lookup built.
void EscapeInto(const YXmlEntityTable::Lookup& lookup, const YString& text, std::u16string& out)
{
    // A string holds either wide units or a borrowed narrow literal. A null WideData selects the
    // literal, and the other writers of text below branch the same way.
    if (const char16_t* wide = text.WideData())
        EscapeUnits(lookup, wide, text.GetLength(), out);
    else
        EscapeUnits(lookup, text.LiteralData(), text.GetLength(), out);
}

YString BytesAsText(YMemoryStream& stream)
{
    YByteArray bytes = stream.ShareBuffer();
    const int32_t size = static_cast<int32_t>(stream.GetSize());
    // An empty stream returns before the byte pointer is touched.
    if (size <= 0)
        return YString();
    return YString::CopyFromAnsi(reinterpret_cast<const char*>(bytes.GetData()), size);
}

// The text's characters as bytes (hexadecimal digits are ASCII).
void TextAsBytes(const YString& text, YMemoryStream& stream)
{
    YByteArray bytes = text.ToAnsi(false);
    if (bytes.GetSize() > 0)
        stream.Write(bytes.GetData(), bytes.GetSize());
    // Writing leaves the position after the last digit; the hexadecimal reader put on top has to
    // start at the first.
    stream.Seek(0, YStreamOrigin::Begin);
}

} // namespace

// --- The writer ---

YXmlWriter::YXmlWriter(YTextWriter& writer, YXmlEntityTable& entities) : writer_(writer), entities_(entities)
{
    // Escape and PutEscaped dereference Table without a test, so it has to exist before any text
    // is written. A table already built by the caller is kept.
    if (entities_.Table == nullptr)
        entities_.BuildLookup();
    Grow(FlushSize + 256);
}

// Makes room for count more units after the used_ ones by doubling the capacity, starting from no
// less than FlushSize + 256. The units move to a new block, so a pointer obtained from Room is
// good only until the next call that may grow the buffer.
void YXmlWriter::Grow(size_t count)
{
    size_t capacity = capacity_ < FlushSize + 256 ? FlushSize + 256 : capacity_;
    while (capacity - used_ < count)
        capacity *= 2;
    auto units = std::make_unique_for_overwrite<char16_t[]>(capacity);
    if (used_ > 0)
        std::memcpy(units.get(), units_.get(), used_ * sizeof(char16_t));
    units_ = std::move(units);
    capacity_ = capacity;
}

// Hands the pending units to the text writer and starts the buffer afresh. If WriteUnits throws,
// used_ keeps its value and the units still count as pending.
void YXmlWriter::Flush()
{
    if (used_ == 0)
        return;
    writer_.WriteUnits(units_.get(), used_);
    used_ = 0;
}

void YXmlWriter::Escape(const YString& text, std::u16string& out) const
{
    EscapeInto(*entities_.Table, text, out);
}

void YXmlWriter::Put(const YString& text)
{
    const auto count = static_cast<size_t>(text.GetLength());
    // Room only provides the space; used_ moves forward after the units are in place. The other
    // Put forms and Tabs follow the same order.
    char16_t* out = Room(count);
    if (const char16_t* wide = text.WideData())
        std::memcpy(out, wide, count * sizeof(char16_t));
    else
        YEncoding::Detail::WidenBytes(text.LiteralData(), count, out);
    used_ += count;
}

void YXmlWriter::Put(const std::u16string& text, size_t from, size_t count)
{
    std::memcpy(Room(count), text.data() + from, count * sizeof(char16_t));
    used_ += count;
}

void YXmlWriter::Tabs(int32_t n)
{
    // The count must not be negative, since the cast to size_t would turn it into a huge request.
    char16_t* out = Room(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        out[i] = u'\t';
    used_ += static_cast<size_t>(n);
}

void YXmlWriter::PutEscaped(const YString& text)
{
    const YXmlEntityTable::Lookup& lookup = *entities_.Table;
    const auto count = static_cast<size_t>(text.GetLength());
    // Short texts go straight into the output, with room for every unit to be a reference.
    if (count > 1024) {
        // A long text goes through the scratch string, so only its real escaped length is needed
        // in the output buffer instead of the worst case.
        escaped_.clear();
        Escape(text, escaped_);
        Put(escaped_, 0, escaped_.size());
        return;
    }
    // The worst case is every unit becoming the longest reference: 1000 units with Longest at 6
    // ask for 6000. The bound covers plain units only while Longest is at least 1. Nothing below
    // checks for space again.
    char16_t* const start = Room(count * static_cast<size_t>(lookup.Longest));
    char16_t* out = start;
    const auto put = [&lookup, &out](char16_t c) {
        if (!IsFlagged(lookup, c)) {
            *out++ = c;
            return;
        }
        const YString& reference = lookup.Texts[c];
        // Only the wide form is read here, so the references in the lookup must be stored as wide
        // units.
        std::memcpy(out, reference.WideData(), static_cast<size_t>(reference.GetLength()) * sizeof(char16_t));
        out += reference.GetLength();
    };
    if (const char16_t* wide = text.WideData()) {
        for (size_t i = 0; i < count; ++i)
            put(wide[i]);
    } else {
        const char* narrow = text.LiteralData();
        for (size_t i = 0; i < count; ++i)
            put(Widen(narrow[i]));
    }
    // Only what was really written counts; the rest of the reserved room stays free for the next
    // call.
    used_ += static_cast<size_t>(out - start);
}

// Leaves the tag open after the last attribute, so that the caller can end it as an empty element
// or go on to the contents. The name is checked before the first character is put, so a nameless
// item adds nothing.
void YXmlWriter::StartTag(const YXmlItem& item)
{
    if (item.Name.IsEmpty())
        ThrowMessage("XML entity cannot have empty name.");
    Put(u'<');
    Put(item.Name);
    for (int32_t i = 0; i < item.GetAttributeCount(); ++i) {
        const YAttribute& attribute = item.GetAttributeAt(i);
        Put(u' ');
        Put(attribute.Name);
        Put("=\"");
        PutEscaped(attribute.Value);
        Put(u'"');
    }
}

void YXmlWriter::EndTag(const YXmlItem& item)
{
    Put("</");
    Put(item.Name);
    Put(u'>');
}

void YXmlWriter::Indented(const YXmlItem& item, int32_t level)
{
    // StartTag makes the same test, but by then the tabs would already be in the buffer, and
    // WriteThrough flushes the buffer even on failure.
    if (item.Name.IsEmpty())
        ThrowMessage("XML entity cannot have empty name.");
    Tabs(level);
    StartTag(item);
    if (item.GetSubItemCount() == 0 && item.Text.IsEmpty()) {
        Put("/>\n");
        Check();
        return;
    }
    Put(">\n");
    if (!item.Text.IsEmpty()) {
        // The scratch string is shared by the whole recursion. That works because this item's text
        // is fully put before any child is written.
        escaped_.clear();
        Escape(item.Text, escaped_);
        // Pieces end before the first space at least 60 characters into them; that space
        // is dropped, so a word is never broken.
        size_t start = 0;
        for (;;) {
            // Positions count escaped units. Take 130 units with spaces at 59, 65 and 128: the
            // first search starts at 60 and cuts at 65, the next starts at 66 + 60 = 126 and cuts
            // at 128, and the last piece starts at 129. With fewer than 60 units left, the
            // remainder is one piece.
            const size_t space = start + 60 <= escaped_.size() ? escaped_.find(u' ', start + 60) : std::u16string::npos;
            Tabs(level + 1);
            if (space == std::u16string::npos) {
                Put(escaped_, start, escaped_.size() - start);
                Put(u'\n');
                break;
            }
            Put(escaped_, start, space - start);
            Put(u'\n');
            start = space + 1;
        }
    }
    Check();
    // Only the indentation is capped, not the nesting: children of an item at level 32 are also
    // written with 32 tabs, while its text lines get 33.
    const int32_t inner = std::min(level + 1, 32);
    for (int32_t i = 0; i < item.GetSubItemCount(); ++i)
        Indented(*item.GetSubItemAt(i), inner);
    Tabs(level);
    EndTag(item);
    Put(u'\n');
    Check();
}

// Adds no white space around text. Line breaks follow only the root and its direct children: for a
// holding b holding c, c is followed directly by the end of b, then comes a break, the end of a
// and another break.
void YXmlWriter::Compact(const YXmlItem& item, int32_t level)
{
    StartTag(item);
    if (item.GetSubItemCount() == 0 && item.Text.IsEmpty()) {
        Put("/>");
    } else {
        Put(u'>');
        if (!item.Text.IsEmpty())
            PutEscaped(item.Text);
        for (int32_t i = 0; i < item.GetSubItemCount(); ++i)
            Compact(*item.GetSubItemAt(i), level + 1);
        EndTag(item);
    }
    if (level == 0 || level == 1)
        Put(u'\n');
    Check();
}

void YLibraryInternals::AppendUnits(std::u16string& out, const YString& text)
{
    if (const char16_t* wide = text.WideData()) {
        out.append(wide, static_cast<size_t>(text.GetLength()));
        return;
    }
    AppendWidened(out, text.LiteralData(), static_cast<size_t>(text.GetLength()));
}

// --- Entities ---

void YXmlEntityTable::BuildLookup()
{
    delete Table;
    // Cleared at once, so that an exception while building leaves a null pointer and not one to
    // the deleted lookup.
    Table = nullptr;
    Lookup* lookup = new Lookup();
    for (int c = 0; c < 256; ++c)
        lookup->Flags[c] = 0;
    for (int32_t e = 0; e < Count; ++e) {
        const int32_t code = Entries[e].Code;
        // The lookup has slots for codes 0 to 255 only; an entity outside that range takes no part
        // in it.
        if (code < 0 || code > 255)
            continue;
        lookup->Flags[code] = 1;
        std::string reference = "&";
        reference += Entries[e].Name;
        reference += ';';
        lookup->Texts[code] = YString::CopyFromAnsi(reference.c_str());
        // A three-letter name gives a reference of 5 units with the ampersand and semicolon. When
        // two entries share a code the later text wins, and Longest may stay at the earlier,
        // greater length, which is still a valid upper bound for PutEscaped.
        if (lookup->Texts[code].GetLength() > lookup->Longest)
            lookup->Longest = lookup->Texts[code].GetLength();
    }
    // Published only once every slot is filled, so a non-null Table is always a complete one.
    Table = lookup;
}

// Needs a built Table. A first scan stops at the first flagged character; a text without one is
// returned as it came, and no output string is built.
YString YXmlEntityTable::Replace(const YString& text) const
{
    bool any = false;
    for (int i = 0; i < text.GetLength() && !any; ++i)
        any = text[i] < 256 && Table->Flags[text[i]] != 0;
    if (!any)
        return text;
    std::u16string out;
    out.reserve(static_cast<size_t>(text.GetLength()) + 16);
    EscapeInto(*Table, text, out);
    return YString(std::u16string_view(out));
}

YString YXmlEscapeEntities(const YXmlEntityTable& table, const YString& text)
{
    if (table.Table != nullptr)
        return table.Replace(text);
    // Entity by entity, the ampersand first, so no reference is escaped twice.
    YString result = text;
    for (int32_t e = 0; e < table.Count; ++e) {
        std::string reference = "&";
        reference += table.Entries[e].Name;
        reference += ';';
        // Each pass runs over the result of the earlier ones, so the order of the entries matters.
        // Codes above 255 are replaced here too, unlike on the lookup path.
        result.ReplaceChar(static_cast<char16_t>(table.Entries[e].Code), YString::CopyFromAnsi(reference.c_str()));
    }
    return result;
}

// --- Writing ---

namespace {

// Whatever was written before a failure still reaches the writer.
template <class Body>
void WriteThrough(YTextWriter& writer, YXmlEntityTable& entities, Body body)
{
    YXmlWriter output(writer, entities);
    try {
        body(output);
    } catch (...) {
        // The original exception goes on afterwards, unless this Flush throws as well; then the
        // new one leaves instead.
        output.Flush();
        throw;
    }
    output.Flush();
}

} // namespace

void YXmlItem::WriteIndented(YTextWriter& writer, YXmlEntityTable& entities, int32_t level) const
{
    // One YXmlWriter serves the whole subtree, so the recursion shares its buffer and scratch
    // string.
    WriteThrough(writer, entities, [&](YXmlWriter& output) { output.Indented(*this, level); });
}

void YXmlItem::WriteCompact(YTextWriter& writer, YXmlEntityTable& entities, int32_t level) const
{
    WriteThrough(writer, entities, [&](YXmlWriter& output) { output.Compact(*this, level); });
}

void YXmlItem::Write(YStream& stream, bool compact, const YString& encoding) const
{
    YTextWriter writer(stream, encoding);
    YString declaration("<?xml version=\"1.0\" encoding=\"");
    declaration += encoding;
    declaration += YString("\"?>");
    // The declaration goes directly to the text writer, before any YXmlWriter exists, so no
    // buffered units can get ahead of it.
    writer.WriteLine(declaration);
    YXmlEntityTable entities;
    entities.BuildLookup();
    if (compact)
        WriteCompact(writer, entities, 0);
    else
        WriteIndented(writer, entities, 0);
    // WriteThrough has flushed its buffer by now, so every unit has reached the text writer before
    // it is finished.
    writer.Finish();
}

void YXmlItem::SaveToFile(const YString& path, bool compact, const YString& encoding) const
{
    // The file stream writes beside the file and replaces it only when Close succeeds, so a
    // failed save leaves the old document in place.
    YStdFileStream file(path, YFileOpenFlags::Write | YFileOpenFlags::Create);
    Write(file, compact, encoding);
    file.Close();
}

void YXmlItem::SavePacked(YStream& stream, const YString& encoding) const
{
    YZLibStream packer(&stream, true, 100);
    Write(packer, true, encoding);
    // Write has finished its own text writer by this point, so the whole document is in the packer
    // before the compressed data is ended.
    packer.Finish();
    packer.Close();
}

void YXmlItem::CopyToClipboard(uint32_t format) const
{
    YMemoryStream stream;
    Write(stream, false, YString("utf-8"));
    YClipboard::SetFromStream(format, stream);
}

// --- Data in the text ---

void YXmlItem::WriteData(YStream& stream, bool packed)
{
    if (!packed) {
        YString text;
        stream.ReadAllHex(text, true);
        Text = text;
        return;
    }
    // Callers such as SetData have just written the stream and left its position at the end;
    // copying from there would pack nothing.
    stream.Seek(0, YStreamOrigin::Begin);
    YMemoryStream memory;
    YHexaStream hex(&memory);
    YZLibStream packer(&hex, true, 100);
    stream.CopyTo(packer);
    // Bytes pass from the packer through the hexadecimal stream into memory. The compressor holds
    // data back until it is finished, so memory may be read only after this.
    packer.Finish();
    packer.Close();
    Text = BytesAsText(memory);
}

void YXmlItem::ReadData(YStream& stream, bool packed) const
{
    // The decoded bytes are written from the current position, which is restored at the end so
    // that the caller can read them straight away. LoadFromData relies on this.
    const int64_t position = stream.GetPosition();
    if (!packed) {
        stream.WriteHexText(Text);
    } else {
        YMemoryStream source;
        TextAsBytes(Text, source);
        YHexaStream hex(&source);
        // A default reader is used, so the default limit on inflated bytes applies, whatever
        // limits the caller's own reader has.
        YXmlReader().Inflate(hex, stream);
    }
    stream.Seek(position, YStreamOrigin::Begin);
}

void YXmlItem::SetData(const void* bytes, int32_t length, bool packed)
{
    YMemoryStream stream;
    // With a length of zero or less the pointer is never read, and the item receives the data of
    // an empty stream.
    if (length > 0)
        stream.Write(bytes, length);
    WriteData(stream, packed);
}

void YXmlItem::GetData(void* buffer, int32_t length, bool packed) const
{
    if (length <= 0)
        return;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    if (packed) {
        YMemoryStream source;
        TextAsBytes(Text, source);
        YHexaStream hex(&source);
        YZLibStream unpacker(&hex, false, 100);
        // The packed form must supply all the bytes asked for, and a shorter result throws. Data
        // beyond length is left unread without complaint.
        if (unpacker.Read(out, length) < length)
            ThrowMessage("Value doesn't have correct format.");
        return;
    }
    // The plain form copies what there is: "0A1F" with length 4 stores 10 and 31 and leaves the
    // other two bytes of the buffer as they were. A last unpaired digit is ignored.
    const int32_t count = std::min(length, Text.GetLength() / 2);
    for (int32_t i = 0; i < count; ++i)
        out[i] = static_cast<uint8_t>(YHexDigitValue(Text[2 * i]) * 16 + YHexDigitValue(Text[2 * i + 1]));
}

void YXmlItem::SetDataFromItem(const YXmlItem& document, bool packed)
{
    YMemoryStream stream;
    // The document is fully written out before Text changes, so an item may even embed itself.
    document.Write(stream, false, YString("utf-8"));
    WriteData(stream, packed);
}

// --- Loading packed and embedded documents ---

bool YXmlItem::LoadPacked(YStream& stream)
{
    return YXmlReader().LoadPacked(*this, stream);
}

bool YXmlItem::PasteFromClipboard(uint32_t format)
{
    YMemoryStream stream;
    YClipboard::GetIntoStream(format, stream);
    return Load(stream);
}

bool YXmlItem::LoadFromData(YXmlItem& target, bool packed) const
{
    YMemoryStream stream;
    try {
        // Decoding is complete before target is touched. Only this step needs the translation of
        // bad_alloc, as Load reports running out of memory itself.
        ReadData(stream, packed);
    } catch (const std::bad_alloc&) {
        YThrowOutOfMemory();
    }
    return target.Load(stream);
}
