#include "core/YFormatter.h"

#include "core/YObject.h"
#include "core/YTranslate.h"
#include "platform/win32/interlocked.h"

#include <cmath>

namespace {

constexpr int kSlots = 32;

[[noreturn]] void ThrowUnterminated()
{
    throw YException(YString(), YTranslate("Formatting string ends in an argument specification."), 0);
}

// Handles share their block by its reference count: take one, drop one (the last frees it).
template <class Block>
Block* TakeReference(Block* block) noexcept
{
    if (block)
        block->refCount.Increment();
    return block;
}

template <class Block>
void DropReference(Block*& block) noexcept
{
    if (block && block->refCount.Decrement())
        delete block;
    block = nullptr;
}

// The placeholder number: like YString::ToInt64 in base 10 over at most three characters.
int64_t ReadNumber(const YString& pattern, int& at)
{
    const int end = at + 3 < pattern.GetLength() ? at + 3 : pattern.GetLength();
    bool negative = false;
    if (at < end && pattern[at] == u'-') {
        negative = true;
        ++at;
    }
    int64_t value = 0;
    while (at < end && pattern[at] >= u'0' && pattern[at] <= u'9')
        value = value * 10 + (pattern[at++] - u'0');
    return negative ? -value : value;
}

// A width or precision: up to two digits, none gives 0.
uint8_t ReadTwoDigits(const YString& pattern, int& at)
{
    int value = 0;
    for (int k = 0; k < 2 && at < pattern.GetLength() && pattern[at] >= u'0' && pattern[at] <= u'9'; ++k)
        value = value * 10 + (pattern[at++] - u'0');
    return static_cast<uint8_t>(value);
}

struct Options
{
    uint8_t flags = 0; // bit 0 'x', bit 1 '+'
    uint8_t width = 0;
    uint8_t fill = ' ';
    uint8_t precision = 4;
};

// Reads a placeholder after its '{': the number (into number) and the options up to and
// including '}'. Throws when the pattern ends first.
void ReadPlaceholder(const YString& pattern, int& at, int64_t& number, Options& options)
{
    number = ReadNumber(pattern, at);
    for (;;) {
        if (at >= pattern.GetLength())
            ThrowUnterminated();
        const char16_t c = pattern[at++];
        switch (c) {
        case u'}':
            return;
        case u' ':
        case u'0':
            options.fill = static_cast<uint8_t>(c);
            options.width = ReadTwoDigits(pattern, at);
            break;
        case u'.':
            options.precision = ReadTwoDigits(pattern, at);
            break;
        case u'+':
            options.flags |= 2;
            break;
        case u'x':
            options.flags |= 1;
            break;
        default:
            break; // ';', ':' and the like separate the options
        }
    }
}

} // namespace

// --- YStringAppender ---

YStringAppender::~YStringAppender()
{
    try {
        Flush();
    } catch (...) {
        // Out of memory while unwinding: the pending units are lost.
    }
}

void YStringAppender::Flush()
{
    if (count_ > 0) {
        const int count = count_;
        count_ = 0;
        target_.AppendChars(buffer_, count);
    }
}

// --- YFormatter ---

struct YFormatter::Block
{
    struct Record
    {
        int32_t position = -1;
        uint8_t flags = 0;
        uint8_t width = 0;
        uint8_t fill = ' ';
        uint8_t precision = 4;
        uint8_t order = 0;
    };

    YRefCount refCount;
    Record records[kSlots];
    YString text;
    int32_t count = 0;
    int32_t next = 0;
};

YFormatter::YFormatter(const YString& pattern) : block_(new Block)
{
    try {
        Parse(YString(pattern));
    } catch (...) {
        delete block_;
        block_ = nullptr;
        throw;
    }
}

YFormatter::YFormatter(const YFormatter& other) noexcept : block_(TakeReference(other.block_)) {}

YFormatter& YFormatter::operator=(const YFormatter& other) noexcept
{
    Block* block = TakeReference(other.block_);
    DropReference(block_);
    block_ = block;
    return *this;
}

void YFormatter::Release() noexcept
{
    DropReference(block_);
}

void YFormatter::Parse(const YString& pattern)
{
    Block& block = *block_;
    YStringAppender out(block.text);
    const int n = pattern.GetLength();
    int i = 0;
    while (i < n) {
        const char16_t c = pattern[i];
        if (c == u'{' && i + 1 < n && pattern[i + 1] == u'{') {
            out.Add(u'{');
            i += 2;
        } else if (c == u'{') {
            ++i;
            const int position = block.text.GetLength() + out.GetPending();
            int64_t number = 0;
            Options options;
            ReadPlaceholder(pattern, i, number, options);
            if (number < 0 || number >= kSlots)
                continue; // no record for it: the placeholder only disappears
            const int slot = static_cast<int>(number);
            if (slot + 1 > block.count)
                block.count = slot + 1;
            Block::Record& record = block.records[slot];
            record.position = position;
            record.order = 0;
            for (int k = 0; k < block.count; ++k)
                if (k != slot && block.records[k].position == position)
                    ++record.order;
            record.flags = options.flags;
            record.width = options.width;
            record.fill = options.fill;
            record.precision = options.precision;
        } else if (c == u'}') {
            // Dropped; the next character is written as it is ("}}" writes one '}').
            if (i + 1 < n)
                out.Add(pattern[i + 1]);
            i += 2;
        } else {
            out.Add(c);
            ++i;
        }
    }
    out.Flush();
}

namespace {
const YFormatter::Block::Record* CurrentRecord(const YFormatter::Block* block)
{
    if (!block || block->next < 0 || block->next >= block->count || block->next >= kSlots)
        return nullptr;
    const auto& record = block->records[block->next];
    return record.position >= 0 ? &record : nullptr;
}
} // namespace

void YFormatter::Insert(const YString& text)
{
    Block& block = *block_;
    const Block::Record* record = CurrentRecord(block_);
    const int current = block.next++;
    if (!record)
        return; // more arguments than placeholders: nothing to fill
    const int position = record->position <= block.text.GetLength() ? record->position : block.text.GetLength();
    block.text.Insert(position, text);
    const int length = text.GetLength();
    for (int k = current + 1; k < block.count; ++k) {
        Block::Record& other = block.records[k];
        if (other.position > position || (other.position == position && other.order > record->order))
            other.position += length;
    }
}

YFormatter& YFormatter::Arg(const YString& text)
{
    if (block_)
        Insert(text);
    return *this;
}

YFormatter& YFormatter::Arg(const char* text)
{
    if (block_)
        Insert(YString::FromAnsiOrEmpty(text));
    return *this;
}

// Numbers take the options of the placeholder they fill; an argument without one only
// moves on.
template <class MakeText>
YFormatter& YFormatter::ArgNumber(MakeText makeText)
{
    if (!block_)
        return *this;
    const Block::Record* record = CurrentRecord(block_);
    Insert(record ? makeText(*record) : YString());
    return *this;
}

namespace {
inline uint8_t BaseOf(const YFormatter::Block::Record& record)
{
    return (record.flags & 1) ? 16 : 10;
}

// "+" in front when the '+' option is set and the value asks for it.
inline YString WithPlus(const YFormatter::Block::Record& record, bool positive, YString text)
{
    return (record.flags & 2) && positive ? "+" + text : text;
}
} // namespace

YFormatter& YFormatter::Arg(int64_t value)
{
    return ArgNumber([value](const Block::Record& record) {
        return WithPlus(record, value > 0, YString::FromInteger(value, BaseOf(record), record.width, record.fill));
    });
}

YFormatter& YFormatter::Arg(uint64_t value)
{
    return ArgNumber([value](const Block::Record& record) {
        return WithPlus(record, value != 0, YString::FromUInt64(value, BaseOf(record), record.width, record.fill));
    });
}

YFormatter& YFormatter::Arg(double value)
{
    return ArgNumber([value](const Block::Record& record) {
        return WithPlus(record, value > 1e-20, YString::FromDouble(value, record.precision));
    });
}

YString YFormatter::ToString() const
{
    return block_ ? block_->text : YString();
}

// --- YFormatParser ---

struct YFormatParser::Block
{
    struct Field
    {
        YString text;
        uint8_t flags = 0; // bit 0 'x', bit 1 '+'
    };

    YRefCount refCount;
    Field fields[kSlots];
    YString text;
    YString pattern;
    int32_t matched = 0; // placeholders met
    int32_t count = 0;   // highest placeholder number met plus one
    int32_t next = 0;
};

YFormatParser YFormatParser::Create(const YString& pattern, const YString& text)
{
    auto* block = new Block;
    block->pattern = pattern;
    block->text = text;
    YFormatParser parser(block);
    parser.Parse();
    return parser;
}

YFormatParser::YFormatParser(const YFormatParser& other) noexcept : block_(TakeReference(other.block_)) {}

YFormatParser& YFormatParser::operator=(const YFormatParser& other) noexcept
{
    Block* block = TakeReference(other.block_);
    DropReference(block_);
    block_ = block;
    return *this;
}

YFormatParser::~YFormatParser()
{
    DropReference(block_);
}

void YFormatParser::Parse()
{
    Block& block = *block_;
    const YString& p = block.pattern;
    const YString& t = block.text;
    const int m = p.GetLength();
    const int n = t.GetLength();
    int i = 0;
    int j = 0;
    while (i < n && j < m) {
        const char16_t c = p[j];
        if (c == u'{' && !(j + 1 < m && p[j + 1] == u'{')) {
            ++j;
            int64_t number = 0;
            Options options;
            ReadPlaceholder(p, j, number, options);
            ++block.matched;
            const char16_t after = j < m ? p[j] : 0;
            int end = i;
            if (after > 32) {
                while (end < n && t[end] != after)
                    ++end;
            } else {
                while (end < n && t[end] > 32)
                    ++end;
            }
            if (number >= 0 && number < kSlots) {
                const int slot = static_cast<int>(number);
                block.fields[slot].text = t.Mid(i, end - i);
                block.fields[slot].flags = options.flags;
                if (slot + 1 > block.count)
                    block.count = slot + 1;
            }
            i = end;
            continue;
        }
        char16_t expected;
        if (c == u'{') {
            expected = u'{';
            j += 2;
        } else if (c == u'}') {
            if (j + 1 >= m)
                break;
            expected = p[j + 1];
            j += 2;
        } else {
            expected = c;
            ++j;
        }
        if (expected <= 32) {
            if (t[i] > 32)
                break;
            while (i < n && t[i] <= 32)
                ++i;
            while (j < m && p[j] <= 32)
                ++j;
        } else {
            if (t[i] != expected)
                break;
            ++i;
        }
    }
}

const YString* YFormatParser::NextField(bool& hex)
{
    if (!block_ || block_->next >= block_->count || block_->next >= kSlots)
        return nullptr;
    const Block::Field& field = block_->fields[block_->next++];
    hex = (field.flags & 1) != 0;
    return &field.text;
}

YFormatParser& YFormatParser::Get(int64_t& value)
{
    bool hex = false;
    if (const YString* field = NextField(hex))
        value = field->ToInt64(hex ? 16 : 10);
    return *this;
}

template <class T>
YFormatParser& YFormatParser::GetNarrow(T& value)
{
    bool hex = false;
    const YString* field = NextField(hex);
    if (!field)
        return *this;
    int used = 0;
    const int64_t number = field->ToInt64(hex ? 16 : 10, &used);
    if (used == 0) {
        value = 0;
        block_->next = kSlots; // nothing readable: later reads leave their targets alone
    } else {
        value = static_cast<T>(number);
    }
    return *this;
}

YFormatParser& YFormatParser::Get(int& value)
{
    return GetNarrow(value);
}

YFormatParser& YFormatParser::Get(short& value)
{
    return GetNarrow(value);
}

YFormatParser& YFormatParser::Get(char& value)
{
    return GetNarrow(value);
}

YFormatParser& YFormatParser::Get(double& value)
{
    bool hex = false;
    if (const YString* field = NextField(hex))
        value = field->ToDouble();
    return *this;
}

YString YFormatParser::GetField(int number) const
{
    if (!block_ || number < 0 || number >= kSlots)
        return YString();
    return block_->fields[number].text;
}

int YFormatParser::GetMatchedCount() const noexcept
{
    return block_ ? block_->matched : 0;
}

// --- Time text ---

YString YFormatTimeMS(double seconds)
{
    const double x = std::fabs(seconds);
    if (x < 1e-50)
        return YString("0 ms");
    const double ms = seconds * 1000.0;
    YString text;
    if (x < 0.0001) {
        text = YString::FromDouble(ms, 3);
    } else if (x < 0.001) {
        text = YString::FromDouble(ms, 2);
    } else if (x < 0.01) {
        text = YString::FromDouble(ms, 1);
    } else if (std::fabs(ms) < 9.0e18) {
        const double whole = std::floor(ms);
        text = YString::FromInteger(static_cast<int64_t>(whole) + (ms - whole >= 0.5 ? 1 : 0));
    } else {
        text = YString::FromDouble(ms, 0); // beyond 64 bits, or not a number
    }
    text.Append(" ms");
    return text;
}
