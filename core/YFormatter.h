#pragma once
// The "{0}" text formatter behind every message and value display, its reverse (reading
// values back out of a display text), and the time display of time values.
#include "core/YString.h"

#include <cstdint>

// Collects code units and appends them to the target in runs, so that building a text
// unit by unit does not grow the target once per unit.
class YStringAppender
{
public:
    explicit YStringAppender(YString& target) : target_(target) {}
    YStringAppender(const YStringAppender&) = delete;
    YStringAppender& operator=(const YStringAppender&) = delete;
    ~YStringAppender();

    void Add(char16_t c)
    {
        buffer_[count_++] = c;
        if (count_ == 255)
            Flush();
    }
    void Flush();
    // Units held but not yet appended.
    int GetPending() const noexcept { return count_; }

private:
    YString& target_;
    char16_t buffer_[256];
    int count_ = 0;
};

// Handle to a shared formatting block. Arguments fill the placeholders in the order of
// their numbers: the first argument goes to "{0}", wherever it stands.
class YFormatter
{
public:
    // Throws "Formatting string ends in an argument specification." for a pattern that ends
    // inside a placeholder.
    explicit YFormatter(const YString& pattern);
    YFormatter(const YFormatter& other) noexcept;
    YFormatter& operator=(const YFormatter& other) noexcept;
    ~YFormatter() { Release(); }

    YFormatter& Arg(const YString& text);
    // Null inserts nothing but still moves on to the next placeholder.
    YFormatter& Arg(const char* text);
    YFormatter& Arg(const char16_t* text) { return Arg(YString(text)); }
    YFormatter& Arg(int64_t value);
    YFormatter& Arg(uint64_t value);
    YFormatter& Arg(double value);
    // The other arithmetic types take the nearest of the forms above.
    YFormatter& Arg(int value) { return Arg(static_cast<int64_t>(value)); }
    YFormatter& Arg(unsigned value) { return Arg(static_cast<uint64_t>(value)); }
    YFormatter& Arg(long long value) { return Arg(static_cast<int64_t>(value)); }
    YFormatter& Arg(unsigned long long value) { return Arg(static_cast<uint64_t>(value)); }
    YFormatter& Arg(float value) { return Arg(static_cast<double>(value)); }

    // The text so far (shares the block's text); placeholders without an argument add nothing.
    YString ToString() const;
    // Drops this handle's reference; the handle is empty afterwards.
    void Release() noexcept;

    struct Block;

private:
    void Parse(const YString& pattern);
    void Insert(const YString& text);
    template <class MakeText>
    YFormatter& ArgNumber(MakeText makeText);

    Block* block_;
};

// Handle to a shared block that reads the fields of a display text by a pattern such as
// "{0;.2} dB"; fields are read once, in the order of their numbers.
class YFormatParser
{
public:
    // Throws like YFormatter for a pattern that ends inside a placeholder.
    static YFormatParser Create(const YString& pattern, const YString& text);
    YFormatParser(const YFormatParser& other) noexcept;
    YFormatParser& operator=(const YFormatParser& other) noexcept;
    ~YFormatParser();

    // Each Get reads the next field; when every field has been read the target is unchanged.
    YFormatParser& Get(int64_t& value);
    // A field of which no character could be read stores 0 and ends reading.
    YFormatParser& Get(int& value);
    YFormatParser& Get(short& value);
    YFormatParser& Get(char& value);
    YFormatParser& Get(double& value);

    // Field text by placeholder number ("" when not read).
    YString GetField(int number) const;
    // Placeholders met while reading the text.
    int GetMatchedCount() const noexcept;

    struct Block;

private:
    explicit YFormatParser(Block* block) noexcept : block_(block) {}
    void Parse();
    // Next field with its number's 'x' flag, or null when reading has ended.
    const YString* NextField(bool& hex);
    template <class T>
    YFormatParser& GetNarrow(T& value);

    Block* block_;
};

// Seconds as milliseconds: "0 ms", "0.050 ms", "2.5 ms", "250 ms".
YString YFormatTimeMS(double seconds);
