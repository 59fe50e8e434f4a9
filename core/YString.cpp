#include "core/YString.h"

#include "core/YAccentTable.h"
#include "core/YCharClass.h"
#include "core/YObject.h"
#include "core/YTranslate.h"
#include "platform/win32/crtio.h"
#include "platform/win32/wtext.h"

#include <charconv>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <ostream>

namespace {

// Bytes become code units by sign extension: 0x80..0xFF map to 0xFF80..0xFFFF.
inline char16_t Widen(char c)
{
    return static_cast<char16_t>(static_cast<int16_t>(static_cast<signed char>(c)));
}
inline char16_t Unit(char c)
{
    return Widen(c);
}
inline char16_t Unit(char16_t c)
{
    return c;
}

inline char16_t LowerAZ(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
}
inline char16_t UpperAZ(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
}
inline bool IsBlank(char16_t c)
{
    return c <= 32;
}
inline bool IsBlankOrDigit(char16_t c)
{
    return c <= 32 || (c >= u'0' && c <= u'9');
}

[[noreturn]] void ThrowOutOfMemory()
{
    throw YException(YString(), YTranslate("Out of memory."), 0);
}

// Largest unit count whose block (2 * units + 8 bytes, raised to a power of two) still fits
// the signed 32-bit capacity field.
constexpr int kMaxUnits = (1 << 29) - 4;

int32_t CapacityFor(int units)
{
    if (units < 1)
        units = 1;
    if (units > kMaxUnits)
        ThrowOutOfMemory();
    uint32_t bytes = 2u * static_cast<uint32_t>(units) + 8u;
    uint32_t capacity = 16;
    while (capacity < bytes)
        capacity <<= 1;
    return static_cast<int32_t>(capacity);
}

// A locale object for the C locale, so that number text ignores the host's LC_NUMERIC.
_locale_t CLocale()
{
    static const _locale_t locale = _create_locale(LC_ALL, "C");
    return locale;
}

inline bool Within(const void* p, const void* begin, size_t bytes)
{
    auto u = reinterpret_cast<uintptr_t>(p);
    auto b = reinterpret_cast<uintptr_t>(begin);
    return u >= b && u < b + bytes;
}

} // namespace

// Calls f(pointer, length) with the string's storage in its own representation.
#define Y_VISIT(str, f) \
    ((str).IsLiteral() ? f((str).LiteralData(), (str).GetLength()) : f((str).WideData(), (str).GetLength()))

// --- Blocks ---------------------------------------------------------------------------

char16_t* YString::AllocateBlock(int units)
{
    const int32_t capacity = CapacityFor(units);
    auto* block = static_cast<Block*>(std::malloc(static_cast<size_t>(capacity)));
    if (!block)
        ThrowOutOfMemory();
    block->capacity = capacity;
    block->refCount.Reset(1);
    return reinterpret_cast<char16_t*>(block + 1);
}

void YString::FreeBlock(Block* block) noexcept
{
    if (IsArenaBlock(block))
        ArenaOf(block)->ReleaseStringBlocks(1);
    else
        std::free(block);
}

size_t YString::ArenaBlockBytes(int units)
{
    return sizeof(YStringArena*) + static_cast<size_t>(CapacityFor(units));
}

char16_t* YString::MakeInArena(YStringArena& arena, void* memory, int units)
{
    const int32_t capacity = CapacityFor(units);
    Release();
    *static_cast<YStringArena**>(memory) = &arena;
    auto* block = reinterpret_cast<Block*>(static_cast<char*>(memory) + sizeof(YStringArena*));
    block->capacity = -capacity;
    block->refCount.Reset(1);
    auto* target = reinterpret_cast<char16_t*>(block + 1);
    target[0] = 0;
    data_ = target;
    length_ = 0;
    flags_ = 0;
    return target;
}

char16_t* YString::ResetToOwned(int length)
{
    char16_t* units = AllocateBlock(length + 1);
    units[length] = 0;
    data_ = units;
    length_ = length;
    flags_ = 0;
    return units;
}

void YString::ReplaceWith(YString&& other) noexcept
{
    *this = std::move(other);
}

char16_t* YString::MakeWritable(int units)
{
    if (units < 1)
        units = 1;
    const int keep = length_ < units - 1 ? length_ : units - 1;
    if (IsLiteral()) {
        const char* source = static_cast<const char*>(data_);
        char16_t* target = AllocateBlock(units);
        for (int i = 0; i < keep; ++i)
            target[i] = Widen(source[i]);
        target[keep] = 0;
        data_ = target;
        length_ = keep;
        flags_ = 0;
        return target;
    }
    Block* block = GetBlock();
    if (block->refCount.Get() < 2) {
        const int32_t capacity = CapacityFor(units);
        if (IsArenaBlock(block) && BlockBytes(block) < capacity) {
            // An arena's block cannot grow in place: the text moves to the heap.
            char16_t* target = AllocateBlock(units);
            std::memcpy(target, data_, static_cast<size_t>(keep) * sizeof(char16_t));
            target[keep] = 0;
            FreeBlock(block);
            data_ = target;
            length_ = keep;
            flags_ = 0;
            return target;
        }
        if (!IsArenaBlock(block) && block->capacity < capacity) {
            auto* grown = static_cast<Block*>(std::realloc(block, static_cast<size_t>(capacity)));
            if (!grown)
                ThrowOutOfMemory();
            grown->capacity = capacity;
            block = grown;
            data_ = block + 1;
        }
        char16_t* target = reinterpret_cast<char16_t*>(block + 1);
        if (keep < length_) {
            length_ = keep;
            target[keep] = 0;
        }
        return target;
    }
    char16_t* target = AllocateBlock(units);
    std::memcpy(target, data_, static_cast<size_t>(keep) * sizeof(char16_t));
    target[keep] = 0;
    Release();
    data_ = target;
    length_ = keep;
    flags_ = 0;
    return target;
}

void YString::SetLength(int length) noexcept
{
    char16_t* units = static_cast<char16_t*>(const_cast<void*>(data_));
    units[length] = 0;
    length_ = length;
}

int YString::GetCapacityUnits() const noexcept
{
    return IsLiteral() ? 0 : (BlockBytes(GetBlock()) - static_cast<int>(sizeof(Block))) / 2;
}

int YString::GetCapacityBytes() const noexcept
{
    return IsLiteral() ? 0 : BlockBytes(GetBlock());
}

int YString::GetRefCount() const noexcept
{
    return IsLiteral() ? 0 : GetBlock()->refCount.Get();
}

// --- Construction, assignment and release ----------------------------------------------

YString YString::BorrowStatic(const char* text) noexcept
{
    YString result;
    if (text)
        result.Borrow(text);
    return result;
}

YString::YString(const char16_t* text) : YString()
{
    if (text)
        *this = CopyFromWide(text);
}

YString::YString(std::u16string_view text) : YString()
{
    if (!text.empty())
        *this = CopyFromWide(text.data(), static_cast<int>(text.size()));
}

void YString::Borrow(const char* text) noexcept
{
    const size_t length = std::strlen(text);
    data_ = text;
    length_ = length > static_cast<size_t>(kMaxUnits) ? kMaxUnits : static_cast<int32_t>(length);
    flags_ = 1;
}

void YString::AssignLiteral(const char* text) noexcept
{
    Release();
    Borrow(text);
}

YString YString::CopyFromAnsi(const char* text)
{
    const size_t length = std::strlen(text);
    if (length > static_cast<size_t>(kMaxUnits))
        ThrowOutOfMemory();
    return CopyFromAnsi(text, static_cast<int>(length));
}

YString YString::CopyFromAnsi(const char* text, int count)
{
    YString result;
    char16_t* units = result.ResetToOwned(count < 0 ? 0 : count);
    for (int i = 0; i < count; ++i)
        units[i] = Widen(text[i]);
    return result;
}

YString YString::FromAnsiOrEmpty(const char* text)
{
    return text ? CopyFromAnsi(text) : YString();
}

YString YString::CopyFromWide(const char16_t* text)
{
    const size_t length = std::char_traits<char16_t>::length(text);
    if (length > static_cast<size_t>(kMaxUnits))
        ThrowOutOfMemory();
    return CopyFromWide(text, static_cast<int>(length));
}

YString YString::CopyFromWide(const char16_t* text, int count)
{
    YString result;
    if (count < 0)
        count = 0;
    char16_t* units = result.ResetToOwned(count);
    if (count > 0)
        std::memcpy(units, text, static_cast<size_t>(count) * sizeof(char16_t));
    return result;
}

YString YString::FromChar(char16_t c)
{
    YString result;
    char16_t* units = result.ResetToOwned(c ? 1 : 0);
    if (c)
        units[0] = c;
    return result;
}

YString& YString::CopyTo(YString& target) const noexcept
{
    target = *this;
    return target;
}

void YString::Clear() noexcept
{
    Release();
    data_ = YEmptyLiteral;
    length_ = 0;
    flags_ = 1;
}

void YString::ReleaseAt8(YString* field) noexcept
{
    field->Clear();
}

// --- Access ----------------------------------------------------------------------------

char16_t YString::GetAt(int index) const noexcept
{
    if (index < 0 || index >= length_)
        return 0;
    return IsLiteral() ? Widen(static_cast<const char*>(data_)[index]) : static_cast<const char16_t*>(data_)[index];
}

const char16_t* YString::GetWideChars()
{
    if (IsLiteral())
        MakeWritable(length_ + 1);
    return static_cast<const char16_t*>(data_);
}

std::u16string_view YString::View()
{
    const char16_t* units = GetWideChars();
    return {units, static_cast<size_t>(length_)};
}

std::u16string YString::ToStdU16() const
{
    std::u16string result(static_cast<size_t>(length_), u'\0');
    auto copy = [&](const auto* p, int n) {
        for (int i = 0; i < n; ++i)
            result[static_cast<size_t>(i)] = Unit(p[i]);
    };
    Y_VISIT(*this, copy);
    return result;
}

std::string YString::ToStdString() const
{
    return Win32Text::ToUtf8(ToStdU16());
}

// --- Appending, inserting, deleting, replacing -------------------------------------------

namespace {

template <class T>
void CopyUnits(char16_t* target, const T* source, int count)
{
    if constexpr (sizeof(T) == 1) {
        for (int i = 0; i < count; ++i)
            target[i] = Widen(source[i]);
    } else {
        std::memmove(target, source, static_cast<size_t>(count) * sizeof(char16_t));
    }
}

int CheckedSum(int a, int b)
{
    if (b > kMaxUnits - a)
        ThrowOutOfMemory();
    return a + b;
}

} // namespace

YString& YString::Append(const char* text)
{
    if (text && *text) {
        const size_t count = std::strlen(text);
        if (count > static_cast<size_t>(kMaxUnits))
            ThrowOutOfMemory();
        const int n = static_cast<int>(count);
        const int length = CheckedSum(length_, n);
        char16_t* units = MakeWritable(length + 1);
        CopyUnits(units + length_, text, n);
        SetLength(length);
    }
    return *this;
}

YString& YString::operator+=(const YString& other)
{
    if (other.length_ == 0)
        return *this;
    // Holding a reference keeps the source alive (and forces a fresh block) when it is
    // this string's own block.
    const YString source(other);
    const int length = CheckedSum(length_, source.length_);
    char16_t* units = MakeWritable(length + 1);
    auto copy = [&](const auto* p, int n) { CopyUnits(units + length_, p, n); };
    Y_VISIT(source, copy);
    SetLength(length);
    return *this;
}

YString& YString::AppendNewLine()
{
    AppendRepeated(u'\n', 1);
    return *this;
}

void YString::AppendRepeated(char16_t c, int count)
{
    if (count <= 0)
        return;
    const int length = CheckedSum(length_, count);
    char16_t* units = MakeWritable(length + 1);
    for (int i = length_; i < length; ++i)
        units[i] = c;
    SetLength(length);
}

void YString::AppendChars(const char16_t* buffer, int count)
{
    if (count <= 0)
        return;
    YString keep;
    if (!IsLiteral() && Within(buffer, data_, static_cast<size_t>(BlockBytes(GetBlock()))))
        keep = *this; // the buffer lies in this string's block
    const int length = CheckedSum(length_, count);
    char16_t* units = MakeWritable(length + 1);
    std::memcpy(units + length_, buffer, static_cast<size_t>(count) * sizeof(char16_t));
    SetLength(length);
}

void YString::InsertChar(int index, char16_t c)
{
    if (index < 0)
        index = 0;
    if (index >= length_) {
        AppendRepeated(c, 1);
        return;
    }
    const int length = CheckedSum(length_, 1);
    char16_t* units = MakeWritable(length + 1);
    std::memmove(units + index + 1, units + index, static_cast<size_t>(length_ - index) * sizeof(char16_t));
    units[index] = c;
    SetLength(length);
}

void YString::Insert(int position, const YString& other)
{
    if (other.length_ == 0)
        return;
    if (position < 0)
        position = 0;
    if (position >= length_) {
        *this += other;
        return;
    }
    const YString source(other);
    const int length = CheckedSum(length_, source.length_);
    char16_t* units = MakeWritable(length + 1);
    std::memmove(units + position + source.length_, units + position,
                 static_cast<size_t>(length_ - position) * sizeof(char16_t));
    auto copy = [&](const auto* p, int n) { CopyUnits(units + position, p, n); };
    Y_VISIT(source, copy);
    SetLength(length);
}

void YString::Delete(int index, int count)
{
    if (index < 0 || index >= length_ || count <= 0)
        return;
    if (count > length_ - index)
        count = length_ - index;
    char16_t* units = MakeWritable(length_ + 1);
    std::memmove(units + index, units + index + count, static_cast<size_t>(length_ - index - count) * sizeof(char16_t));
    SetLength(length_ - count);
}

int YString::ReplaceChar(char16_t c, const YString& replacement)
{
    auto occurrences = [c](const auto* p, int n) {
        int count = 0;
        for (int i = 0; i < n; ++i)
            count += Unit(p[i]) == c;
        return count;
    };
    const int found = Y_VISIT(*this, occurrences);
    if (found == 0)
        return found;
    const int64_t grown = static_cast<int64_t>(length_) + static_cast<int64_t>(found) * (replacement.length_ - 1);
    if (grown > kMaxUnits)
        ThrowOutOfMemory();
    YString result;
    char16_t* units = result.ResetToOwned(static_cast<int>(grown));
    int out = 0;
    for (int i = 0; i < length_; ++i) {
        const char16_t u = GetAt(i);
        if (u != c) {
            units[out++] = u;
            continue;
        }
        auto copy = [&](const auto* p, int n) { CopyUnits(units + out, p, n); };
        Y_VISIT(replacement, copy);
        out += replacement.length_;
    }
    ReplaceWith(std::move(result));
    return found;
}

int YString::ReplaceAllNoCase(const YString& needle, const YString& replacement)
{
    if (needle.length_ == 0)
        return 0;
    int found = 0;
    int start = 0;
    YString result;
    for (int at = FindNoCase(needle, 0); at >= 0; at = FindNoCase(needle, start)) {
        if (found == 0)
            result.MakeWritable(length_ + 1);
        result += Mid(start, at - start);
        result += replacement;
        start = at + needle.length_;
        ++found;
    }
    if (found == 0)
        return 0;
    result += Mid(start, length_ - start);
    ReplaceWith(std::move(result));
    return found;
}

void YString::ControlsToSpaces()
{
    int first = 0;
    while (first < length_ && GetAt(first) >= 32)
        ++first;
    if (first == length_)
        return;
    char16_t* units = MakeWritable(length_ + 1);
    for (int i = first; i < length_; ++i)
        if (units[i] < 32)
            units[i] = 32;
}

// --- Searching and testing ---------------------------------------------------------------

int YString::Find(char16_t c, int start) const noexcept
{
    if (start < 0)
        start = 0;
    auto scan = [&](const auto* p, int n) {
        for (int i = start; i < n; ++i)
            if (Unit(p[i]) == c)
                return i;
        return -1;
    };
    return Y_VISIT(*this, scan);
}

int YString::ReverseFind(char16_t c, int start) const noexcept
{
    if (start > length_ - 1)
        start = length_ - 1;
    auto scan = [&](const auto* p, int) {
        for (int i = start; i >= 0; --i)
            if (Unit(p[i]) == c)
                return i;
        return -1;
    };
    return Y_VISIT(*this, scan);
}

int YString::FindNoCase(const YString& needle, int start) const noexcept
{
    if (start < 0)
        start = 0;
    const int n = needle.length_;
    if (n == 0 || start > length_ || n > length_ - start)
        return -1;
    auto outer = [&](const auto* hay, int length) {
        auto inner = [&](const auto* pin, int) {
            const char16_t first = LowerAZ(Unit(pin[0]));
            for (int i = start; i <= length - n; ++i) {
                if (LowerAZ(Unit(hay[i])) != first)
                    continue;
                int k = 1;
                while (k < n && LowerAZ(Unit(hay[i + k])) == LowerAZ(Unit(pin[k])))
                    ++k;
                if (k == n)
                    return i;
            }
            return -1;
        };
        return Y_VISIT(needle, inner);
    };
    return Y_VISIT(*this, outer);
}

bool YString::IsAllDigits() const noexcept
{
    auto scan = [](const auto* p, int n) {
        for (int i = 0; i < n; ++i) {
            const char16_t u = Unit(p[i]);
            if (u < u'0' || u > u'9')
                return false;
        }
        return true;
    };
    return Y_VISIT(*this, scan);
}

int YString::HashNoCase() const noexcept
{
    uint32_t hash = 0;
    auto take = [&](int index, int shift) {
        const auto low = static_cast<signed char>(static_cast<uint8_t>(LowerAZ(GetAt(index)) & 0xFF));
        hash ^= static_cast<uint32_t>(static_cast<int32_t>(low)) << shift;
    };
    if (length_ < 16) {
        for (int i = 0; i < length_; ++i)
            take(i, i);
    } else {
        // Long texts: the first and the last eight characters.
        for (int i = 0; i < 8; ++i)
            take(i, i);
        for (int i = 0; i < 8; ++i)
            take(length_ - 8 + i, 8 + i);
    }
    return static_cast<int32_t>(hash);
}

namespace {

template <bool FoldCase>
inline char16_t FoldForCompare(char16_t u, bool fromLiteral)
{
    // Sign-extended bytes (0xFF80 and up) are never in the accent table.
    if (!fromLiteral && u >= 192)
        u = YFoldAccent(u);
    if constexpr (FoldCase)
        u = LowerAZ(u);
    return u;
}

template <bool FoldCase, class A, class B>
int CompareUnits(const A* a, int lengthA, int offsetA, const B* b, int lengthB, int offsetB, int count)
{
    for (int64_t k = 0; k < count; ++k) {
        const int64_t ia = offsetA + k;
        const int64_t ib = offsetB + k;
        const char16_t ua = (ia >= 0 && ia < lengthA) ? FoldForCompare<FoldCase>(Unit(a[ia]), sizeof(A) == 1) : 0;
        const char16_t ub = (ib >= 0 && ib < lengthB) ? FoldForCompare<FoldCase>(Unit(b[ib]), sizeof(B) == 1) : 0;
        if (ua != ub)
            return static_cast<int>(ua) - static_cast<int>(ub);
        if (ua == 0)
            return 0;
    }
    return 0;
}

template <bool FoldCase>
int CompareStrings(const YString& a, int offsetA, const YString& b, int offsetB, int count)
{
    auto outer = [&](const auto* pa, int na) {
        auto inner = [&](const auto* pb, int nb) {
            return CompareUnits<FoldCase>(pa, na, offsetA, pb, nb, offsetB, count);
        };
        return Y_VISIT(b, inner);
    };
    return Y_VISIT(a, outer);
}

} // namespace

int YString::CompareRegion(const YString& a, int offsetA, const YString& b, int offsetB, int count) noexcept
{
    return CompareStrings<true>(a, offsetA, b, offsetB, count);
}

int YString::CompareRegionCase(const YString& a, int offsetA, const YString& b, int offsetB, int count) noexcept
{
    return CompareStrings<false>(a, offsetA, b, offsetB, count);
}

// --- Sub-strings, case and trimming ----------------------------------------------------

YString YString::Mid(int index, int count) const
{
    if (index < 0 || index > length_ || count < 0)
        return YString();
    if (count > length_ - index)
        count = length_ - index;
    if (count == 0)
        return YString();
    if (index == 0 && count == length_)
        return *this;
    YString result;
    char16_t* units = result.ResetToOwned(count);
    auto copy = [&](const auto* p, int) { CopyUnits(units, p + index, count); };
    Y_VISIT(*this, copy);
    return result;
}

namespace {

template <class Map>
YString MapUnits(const YString& source, Map map)
{
    const int length = source.GetLength();
    int first = 0;
    while (first < length && map(source.GetAt(first)) == source.GetAt(first))
        ++first;
    if (first == length)
        return source; // nothing changes: share
    YString result(source);
    char16_t* units = result.MakeWritable(length + 1);
    for (int i = first; i < length; ++i)
        units[i] = map(units[i]);
    return result;
}

} // namespace

YString YString::ToUpper() const
{
    return MapUnits(*this, UpperAZ);
}

YString YString::ToLower() const
{
    return MapUnits(*this, LowerAZ);
}

namespace {

template <class Drop>
void TrimLeftWhile(YString& text, Drop drop)
{
    int count = 0;
    while (count < text.GetLength() && drop(text.GetAt(count)))
        ++count;
    text.Delete(0, count);
}

template <class Drop>
void TrimRightWhile(YString& text, Drop drop)
{
    const int length = text.GetLength();
    int kept = length;
    while (kept > 0 && drop(text.GetAt(kept - 1)))
        --kept;
    if (kept == length)
        return;
    text.MakeWritable(length + 1);
    text.SetLength(kept);
}

} // namespace

void YString::TrimLeft()
{
    TrimLeftWhile(*this, IsBlank);
}

void YString::TrimRight()
{
    TrimRightWhile(*this, IsBlank);
}

void YString::Trim()
{
    TrimLeft();
    TrimRight();
}

YString YString::Trimmed() const
{
    YString result(*this);
    result.Trim();
    return result;
}

void YString::TrimLeftNumber()
{
    TrimLeftWhile(*this, IsBlankOrDigit);
}

void YString::TrimRightNumber()
{
    TrimRightWhile(*this, IsBlankOrDigit);
}

namespace {

template <class Remove>
void RemoveUnits(YString& text, Remove remove)
{
    const int length = text.GetLength();
    int first = 0;
    while (first < length && !remove(text.GetAt(first)))
        ++first;
    if (first == length)
        return;
    char16_t* units = text.MakeWritable(length + 1);
    int out = first;
    for (int i = first + 1; i < length; ++i)
        if (!remove(units[i]))
            units[out++] = units[i];
    text.SetLength(out);
}

} // namespace

void YString::RemoveControlChars()
{
    RemoveUnits(*this, [](char16_t u) { return (u >= 1 && u <= 8) || (u >= 11 && u <= 31); });
}

void YString::RemoveBlanks()
{
    RemoveUnits(*this, [](char16_t u) { return u <= 32; });
}

void YString::KeepAllowed(const YCharFilter::Interface& filter)
{
    RemoveUnits(*this, [&](char16_t u) { return !filter.IsAllowed(u); });
}

// --- Numbers ---------------------------------------------------------------------------

int64_t YString::ToInt64(int base, int* used) const noexcept
{
    auto parse = [&](const auto* p, int n) {
        int i = 0;
        bool negative = false;
        if (n > 0 && Unit(p[0]) == u'-') {
            negative = true;
            i = 1;
        }
        uint64_t value = 0;
        for (; i < n; ++i) {
            const char16_t u = Unit(p[i]);
            int digit;
            if (u >= u'0' && u <= u'9')
                digit = u - u'0';
            else if (u >= u'A' && u <= u'F')
                digit = u - u'A' + 10;
            else if (u >= u'a' && u <= u'f')
                digit = u - u'a' + 10;
            else
                break;
            if (digit >= base)
                break;
            value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit); // wraps
        }
        if (used)
            *used = i;
        return static_cast<int64_t>(negative ? 0 - value : value);
    };
    return Y_VISIT(*this, parse);
}

double YString::ToDouble() const noexcept
{
    const _locale_t c = CLocale();
    auto read = [c](const char* text) { return _strtod_l(text, nullptr, c); };
    if (IsLiteral())
        return read(static_cast<const char*>(data_));
    // The 8-bit form; units that are not ASCII cannot belong to a number.
    char small[128];
    std::string large;
    char* buffer = small;
    if (length_ >= static_cast<int>(sizeof(small))) {
        large.resize(static_cast<size_t>(length_) + 1);
        buffer = large.data();
    }
    const char16_t* units = static_cast<const char16_t*>(data_);
    int i = 0;
    for (; i < length_ && units[i] != 0; ++i)
        buffer[i] = units[i] < 0x80 ? static_cast<char>(units[i]) : '\x7F';
    buffer[i] = 0;
    return read(buffer);
}

namespace {

YString IntegerText(uint64_t magnitude, bool negative, uint8_t base, uint8_t width, char16_t fill)
{
    static const char kDigits[] = "0123456789ABCDEF";
    if (base < 2 || base > 16)
        base = 10;
    if (width > 62)
        width = 62;
    // Room for 64 binary digits of the most negative value and its sign.
    constexpr int kSize = 66;
    char16_t buffer[kSize];
    int at = kSize;
    do {
        buffer[--at] = static_cast<char16_t>(kDigits[magnitude % base]);
        magnitude /= base;
    } while (magnitude != 0);
    while (kSize - at < width)
        buffer[--at] = fill;
    if (negative)
        buffer[--at] = u'-';
    return YString::CopyFromWide(buffer + at, kSize - at);
}

} // namespace

YString YString::FromInteger(int64_t value, uint8_t base, uint8_t width, char16_t fill)
{
    const bool negative = value < 0;
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    return IntegerText(magnitude, negative, base, width, fill);
}

YString YString::FromInt(int32_t value, uint8_t base, uint8_t width, char16_t fill)
{
    return FromInteger(value, base, width, fill);
}

YString YString::FromUInt64(uint64_t value, uint8_t base, uint8_t width, char16_t fill)
{
    return IntegerText(value, false, base, width, fill);
}

YString YString::ToHex8(uint32_t value)
{
    return FromInteger(value, 16, 8, u'0');
}

YString YString::FromDouble(double value, uint8_t digits)
{
    if (digits > 99)
        digits = 99;
    char buffer[512];
    const std::chars_format format = digits < 10 ? std::chars_format::fixed : std::chars_format::general;
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, format, digits);
    const int length = result.ec == std::errc() ? static_cast<int>(result.ptr - buffer) : 0;
    return CopyFromAnsi(buffer, length);
}

YString YString::FormatPrintf(const char* format, ...)
{
    char buffer[8192];
    va_list args;
    va_start(args, format);
    int written = _vsnprintf_s_l(buffer, sizeof(buffer), _TRUNCATE, format, CLocale(), args);
    va_end(args);
    if (written < 0)
        written = static_cast<int>(std::strlen(buffer)); // cut short at 8191 bytes
    return CopyFromAnsi(buffer, written);
}

uint32_t YString::ToFourCC() const noexcept
{
    uint32_t code = 0;
    for (int i = 0; i < 4 && i < length_; ++i)
        code |= static_cast<uint32_t>(GetAt(i) & 0xFF) << (8 * i);
    return code;
}

// --- Comparison, hashing, output -------------------------------------------------------

bool operator==(const YString& a, const YString& b) noexcept
{
    if (a.length_ != b.length_)
        return false;
    if (a.data_ == b.data_)
        return true;
    if (a.IsLiteral() == b.IsLiteral()) {
        const size_t unit = a.IsLiteral() ? 1 : 2;
        return std::memcmp(a.data_, b.data_, static_cast<size_t>(a.length_) * unit) == 0;
    }
    for (int i = 0; i < a.length_; ++i)
        if (a.GetAt(i) != b.GetAt(i))
            return false;
    return true;
}

std::strong_ordering operator<=>(const YString& a, const YString& b) noexcept
{
    const int common = a.length_ < b.length_ ? a.length_ : b.length_;
    for (int i = 0; i < common; ++i) {
        const char16_t ua = a.GetAt(i);
        const char16_t ub = b.GetAt(i);
        if (ua != ub)
            return ua <=> ub;
    }
    return a.length_ <=> b.length_;
}

YString operator+(const YString& a, const YString& b)
{
    YString result(a);
    result += b;
    return result;
}

void PrintTo(const YString& text, std::ostream* os)
{
    *os << '"' << text.ToStdString() << '"';
}

size_t std::hash<YString>::operator()(const YString& text) const noexcept
{
    uint64_t h = 14695981039346656037ull;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char16_t u = text.GetAt(i);
        h = (h ^ (u & 0xFF)) * 1099511628211ull;
        h = (h ^ (u >> 8)) * 1099511628211ull;
    }
    return static_cast<size_t>(h);
}
