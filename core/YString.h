#pragma once
// The library's string value: either a borrowed 8-bit literal (never counted, never freed)
// or a shared, reference-counted UTF-16 block that is copied on the first write.
#include <cstddef>

#include "core/YRefCount.h"
#include <compare>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

class YByteArray;
class YStream;
template <class T>
class YArray;
namespace YCharFilter {
class Interface;
}

// The library's one empty literal: every empty string borrows it.
inline constexpr char YEmptyLiteral[1] = {0};

// Storage that carves string blocks out of larger regions (a read document's pool) instead
// of a heap block each. Such a block has its arena's address just before its header and a
// negative capacity; it goes back to the arena, from any thread, when its last holder lets go.
class YStringArena
{
public:
    // Gives back count blocks at once.
    virtual void ReleaseStringBlocks(int64_t count) noexcept = 0;

protected:
    ~YStringArena() = default;
};

class YString
{
public:
    // Header of an owned block; the UTF-16 units follow it directly.
    struct Block
    {
        int32_t capacity; // bytes of the whole block
        YRefCount refCount;
    };

    // Count that compares whole strings (CompareRegion, CompareRegionCase).
    static constexpr int WholeString = 2147483647;

    // --- Construction, assignment and release ---
    constexpr YString() noexcept : data_(YEmptyLiteral), length_(0), flags_(1) {}
    // Borrows a text constant of the program: only a constant expression binds (a string
    // literal, a constexpr table entry), so run-time text cannot be borrowed by accident; it
    // takes CopyFromAnsi. A null pointer borrows "".
    consteval YString(const char* text) noexcept
        : data_(text != nullptr ? text : YEmptyLiteral), length_(ConstantLength(text)), flags_(1)
    {}
    // Borrows a name-table entry picked at run time; the table must live as long as the
    // program.
    static YString BorrowStatic(const char* text) noexcept;
    // Owned copies of UTF-16 text; null gives "".
    YString(const char16_t* text);
    explicit YString(std::u16string_view text);
    // Copies, moves and releases are inline: trees and lists make and drop them by the
    // thousand.
    YString(const YString& other) noexcept : data_(other.data_), length_(other.length_), flags_(other.flags_ & 1)
    {
        AddRef();
    }
    YString(YString&& other) noexcept : data_(other.data_), length_(other.length_), flags_(other.flags_ & 1)
    {
        other.data_ = YEmptyLiteral;
        other.length_ = 0;
        other.flags_ = 1;
    }
    ~YString() { Release(); }
    YString& operator=(const YString& other) noexcept
    {
        other.AddRef();
        Release();
        data_ = other.data_;
        length_ = other.length_;
        flags_ = other.flags_ & 1;
        return *this;
    }
    YString& operator=(YString&& other) noexcept
    {
        if (this != &other) {
            Release();
            data_ = other.data_;
            length_ = other.length_;
            flags_ = other.flags_ & 1;
            other.data_ = YEmptyLiteral;
            other.length_ = 0;
            other.flags_ = 1;
        }
        return *this;
    }

    // Sets the literal without releasing the old contents (construction only).
    void Borrow(const char* text) noexcept;
    // Releases the current contents, then borrows the text.
    void AssignLiteral(const char* text) noexcept;
    // New owned strings holding the widened 8-bit text (count: the first count bytes).
    static YString CopyFromAnsi(const char* text);
    static YString CopyFromAnsi(const char* text, int count);
    static YString FromAnsiOrEmpty(const char* text);
    static YString CopyFromWide(const char16_t* text);
    static YString CopyFromWide(const char16_t* text, int count);
    // One-character owned string; unit 0 gives an empty owned string.
    static YString FromChar(char16_t c);
    // The target shares this string's contents.
    YString& CopyTo(YString& target) const noexcept;
    void Clear() noexcept;
    // Releases a string field of a record (the record's own destructor path).
    static void ReleaseAt8(YString* field) noexcept;

    // --- Access ---
    int GetLength() const noexcept { return length_; }
    bool IsEmpty() const noexcept { return length_ == 0; }
    // True while the string borrows an 8-bit literal.
    bool IsLiteral() const noexcept { return (flags_ & 1) != 0; }
    // Unit at index (a literal's byte widened); 0 outside the string.
    char16_t GetAt(int index) const noexcept;
    char16_t operator[](int index) const noexcept { return GetAt(index); }
    // The borrowed bytes (zero-terminated), or null for an owned string.
    const char* LiteralData() const noexcept { return IsLiteral() ? static_cast<const char*>(data_) : nullptr; }
    // The owned UTF-16 units (zero-terminated), or null for a literal.
    const char16_t* WideData() const noexcept { return IsLiteral() ? nullptr : static_cast<const char16_t*>(data_); }
    // Zero-terminated UTF-16 units; a literal is first widened into an owned block (the value
    // stays the same). Valid until the string changes.
    const char16_t* GetWideChars();
    std::u16string_view View();
    // Copies for C++ code (UTF-16, and UTF-8 for diagnostics and test output).
    std::u16string ToStdU16() const;
    std::string ToStdString() const;

    // Writable buffer with room for units code units, terminator included (see the class
    // comment): unshares, widens a literal, grows the block. Keeps at most units - 1 units.
    char16_t* MakeWritable(int units);
    // After writing through MakeWritable: sets the length (at most units - 1) and the terminator.
    void SetLength(int length) noexcept;
    // Bytes an arena gives for a block of room for units code units, terminator included
    // (MakeInArena); the block's capacity follows the capacity rule as any other.
    static size_t ArenaBlockBytes(int units);
    // Makes the string an empty owned one in that memory (ArenaBlockBytes(units) bytes from
    // the arena, eight-byte aligned) and answers its units, as MakeWritable would.
    char16_t* MakeInArena(YStringArena& arena, void* memory, int units);
    // Units of room, terminator included, that the current block gives (0 for a literal).
    int GetCapacityUnits() const noexcept;
    // Bytes of the current owned block (0 for a literal); follows the capacity rule.
    int GetCapacityBytes() const noexcept;
    // Reference count of the owned block (0 for a literal).
    int GetRefCount() const noexcept;
    // Holders taken in bulk, for a cache that hands one string out many times: AddHolders
    // takes count references at once, ShareHeld copies without counting (spending one of
    // them) and DropHolders gives back the unspent ones. A literal needs none.
    void AddHolders(int32_t count) const noexcept
    {
        if (!IsLiteral())
            GetBlock()->refCount.Add(count);
    }
    YString ShareHeld() const noexcept { return YString(*this, HeldCopy{}); }
    // AddHolders for a block just made that no one else has seen yet (its count is 1): no
    // interlocked add.
    void AddHoldersToFresh(int32_t count) const noexcept
    {
        if (!IsLiteral())
            GetBlock()->refCount.Reset(1 + count);
    }
    void DropHolders(int32_t count) const noexcept
    {
        if (!IsLiteral() && count > 0 && GetBlock()->refCount.Subtract(count))
            FreeBlock(GetBlock());
    }
    // True when both strings use the same storage (shared block or the same literal).
    bool SharesWith(const YString& other) const noexcept { return data_ == other.data_; }

    // --- Appending, inserting, deleting, replacing ---
    YString& Append(const char* text);
    YString& operator+=(const YString& other);
    YString& AppendNewLine();
    void AppendRepeated(char16_t c, int count);
    void AppendChars(const char16_t* buffer, int count);
    // An index beyond the length appends.
    void InsertChar(int index, char16_t c);
    void Insert(int position, const YString& other);
    // Removes min(count, length - index) units at index; out-of-range arguments change nothing.
    void Delete(int index, int count);
    // Replaces every unit c by the replacement; returns the number of replacements.
    int ReplaceChar(char16_t c, const YString& replacement);
    int ReplaceAllNoCase(const YString& needle, const YString& replacement);
    // Units 0 to 32 become spaces.
    void ControlsToSpaces();

    // --- Searching and testing ---
    int Find(char16_t c, int start = 0) const noexcept;
    int ReverseFind(char16_t c, int start = WholeString) const noexcept;
    // A-Z folded on both sides; -1 for an empty needle.
    int FindNoCase(const YString& needle, int start = 0) const noexcept;
    bool IsAllDigits() const noexcept;
    int HashNoCase() const noexcept;
    // Accents and A-Z folded; 0 when equal, else the difference of the first differing units.
    static int CompareRegion(const YString& a, int offsetA, const YString& b, int offsetB, int count) noexcept;
    // Accents folded, case kept.
    static int CompareRegionCase(const YString& a, int offsetA, const YString& b, int offsetB, int count) noexcept;

    // --- Sub-strings, case and trimming ---
    YString Mid(int index, int count) const;
    YString ToUpper() const;
    YString ToLower() const;
    void TrimLeft();
    void TrimRight();
    void Trim();
    YString Trimmed() const;
    void TrimLeftNumber();
    void TrimRightNumber();
    // Removes units 1 to 8 and 11 to 31 (tab and line feed stay).
    void RemoveControlChars();
    // Removes units 0 to 32.
    void RemoveBlanks();
    void KeepAllowed(const YCharFilter::Interface& filter);

    // --- Numbers (never depend on the process locale) ---
    // Optional '-', then digits of the base; used receives the characters consumed.
    int64_t ToInt64(int base = 10, int* used = nullptr) const noexcept;
    // Leading decimal number as the C library's atof reads it in the C locale; 0 when none.
    double ToDouble() const noexcept;
    static YString FromInteger(int64_t value, uint8_t base = 10, uint8_t width = 0, char16_t fill = u'0');
    static YString FromInt(int32_t value, uint8_t base = 10, uint8_t width = 0, char16_t fill = u'0');
    static YString FromUInt64(uint64_t value, uint8_t base = 10, uint8_t width = 0, char16_t fill = u'0');
    // Eight upper-case hexadecimal digits.
    static YString ToHex8(uint32_t value);
    // digits 0 to 9: that many decimals (printf "f"); 10 to 99: significant digits ("g").
    static YString FromDouble(double value, uint8_t digits);
    // printf formatting in the C locale; at most 8191 bytes of output.
    static YString FormatPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // --- Byte arrays and streams (defined with the codecs, core/YStringConvert.cpp) ---
    YByteArray ToAnsi(bool zeroTerminate) const;
    YByteArray ToUTF8(bool zeroTerminate) const;
    YByteArray ToUTF8OrLiteral(bool zeroTerminate) const;
    YByteArray ToWide(bool zeroTerminate = true) const;
    YByteArray& ToUTF16Bytes(YByteArray& target, bool zeroTerminate) const;
    void AssignAnsiBytes(const YByteArray& bytes);
    void AssignUTF16Bytes(const YByteArray& bytes);
    static YString FromUTF16Bytes(const YByteArray& bytes);
    void WriteShortUTF8(YStream& stream) const;
    // Low bytes of the first four characters, the first in the lowest byte.
    uint32_t ToFourCC() const noexcept;

    // --- Splitting and word matching (core/YWords.cpp) ---
    // Appends the parts between separators; see YPath.h for which empty parts are kept.
    void Split(char16_t separator, YArray<YString>& target) const;
    // The same with a separator text found without regard to A-Z case.
    void SplitByString(const YString& separator, YArray<YString>& target) const;
    // How well the words of this string match those of the other (larger is closer).
    int MatchWordsScore(const YString& other) const;

    // Exact comparison of the code units (a literal compares by its widened bytes).
    friend class YStringReleases;
    friend bool operator==(const YString& a, const YString& b) noexcept;
    friend std::strong_ordering operator<=>(const YString& a, const YString& b) noexcept;

private:
    struct HeldCopy
    {};
    YString(const YString& other, HeldCopy) noexcept
        : data_(other.data_), length_(other.length_), flags_(other.flags_ & 1)
    {}
    static consteval int32_t ConstantLength(const char* text) noexcept
    {
        int32_t length = 0;
        while (text != nullptr && text[length] != 0)
            ++length;
        return length;
    }
    void Release() noexcept
    {
        if (!IsLiteral() && GetBlock()->refCount.Decrement())
            FreeBlock(GetBlock());
    }
    void AddRef() const noexcept
    {
        if (!IsLiteral())
            GetBlock()->refCount.Increment();
    }
    Block* GetBlock() const noexcept
    {
        return reinterpret_cast<Block*>(const_cast<char*>(static_cast<const char*>(data_)) - sizeof(Block));
    }
    static void FreeBlock(Block* block) noexcept;
    // An arena's block (see YStringArena), and the arena it came from.
    static bool IsArenaBlock(const Block* block) noexcept { return block->capacity < 0; }
    static YStringArena* ArenaOf(const Block* block) noexcept
    {
        return *reinterpret_cast<YStringArena* const*>(reinterpret_cast<const char*>(block) - sizeof(YStringArena*));
    }
    // Bytes of the block, wherever it came from.
    static int32_t BlockBytes(const Block* block) noexcept
    {
        return block->capacity < 0 ? -block->capacity : block->capacity;
    }
    static char16_t* AllocateBlock(int units);
    // Builds the string in an owned block of exactly room for length units, uninitialised.
    char16_t* ResetToOwned(int length);
    void ReplaceWith(YString&& other) noexcept;

    const void* data_; // const char* while borrowed, else the units of an owned block
    int32_t length_;
    uint8_t flags_; // bit 0: borrowed 8-bit literal
};

YString operator+(const YString& a, const YString& b);

// Readable output in test failures.
void PrintTo(const YString& text, std::ostream* os);

template <>
struct std::hash<YString>
{
    size_t operator()(const YString& text) const noexcept;
};
