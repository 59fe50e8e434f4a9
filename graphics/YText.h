#pragma once
// Plain text laid out in a rectangle: lines broken at line feeds and, unless the text stays on
// one line, after the last blank or control character before the right edge (a word wider
// than the rectangle is cut between characters); each line aligned left, centred, right or
// justified, the block top, centred or bottom. The iterator is a plain record: measuring
// callers read its totals after Start, the drawing kernels take it by value.
#include "core/YString.h"

#include <cstdint>

class YFont;

// Text flags: bits 0-1 the horizontal alignment, then the block's place and single-line mode.
namespace YTextFlags {
constexpr uint8_t Left = 0;
constexpr uint8_t Centred = 1;
constexpr uint8_t Right = 2;
constexpr uint8_t Justified = 3;
constexpr uint8_t HorizontalMask = 3;
constexpr uint8_t Bottom = 4;
constexpr uint8_t VerticallyCentred = 8;
constexpr uint8_t SingleLine = 16;
} // namespace YTextFlags

// The text being laid out, its font and the read position.
class YTextSource
{
public:
    YTextSource(const YString& content, YFont* contentFont)
        : text(content), font(contentFont), wide_(text.WideData()), narrow_(text.LiteralData())
    {}
    YTextSource(const YTextSource&) = delete;
    YTextSource& operator=(const YTextSource&) = delete;

    int32_t GetLength() const { return text.GetLength(); }
    bool AtEnd() const { return position >= text.GetLength(); }
    // The character at the position, which moves on by one.
    char16_t Read() { return At(position++); }
    char16_t At(int32_t index) const
    {
        // A literal's bytes widen by sign extension, as YString::GetAt reads them.
        return wide_ ? wide_[index]
                     : static_cast<char16_t>(static_cast<int16_t>(static_cast<signed char>(narrow_[index])));
    }

    YString text;
    YFont* font;
    int32_t position = 0;

private:
    // The text's units, or the bytes of a literal: the layout reads each character several
    // times.
    const char16_t* wide_;
    const char* narrow_;
};

struct YTextLineIterator
{
    int32_t lineX = 0;
    int32_t lineY = 0;
    int32_t lineAscent = 0;
    int32_t lineWidth = 0;
    int32_t lineHeight = 0;
    int32_t drawCount = 0;
    int32_t lineCount = 0;
    uint8_t lineEnded = 0;
    uint8_t textEnded = 0;
    YTextSource* source = nullptr;
    int32_t gapCount = 0;
    int32_t remainder = 0;
    int32_t extraPerChar = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = -1;
    int32_t bottom = -1;
    int32_t nextTop = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t consumed = 0;
    int32_t totalHeight = 0;
    int32_t widestLine = 0;
    int32_t lines = 0;
    int32_t lineIndex = 0;
    uint8_t flags = 0;

    // Measures the whole text (totalHeight, widestLine, lines) and places the first line.
    void Start(int32_t leftEdge, int32_t topEdge, int32_t rightEdge, int32_t bottomEdge, YTextSource* textSource,
               uint8_t textFlags);
    // Moves to the line after the current one; false when it would start below the rectangle
    // (the caller stops drawing there).
    bool NextLine();

private:
    // Measures one line of wrap mode from the source's position.
    void MeasureLine();
    // Measures the one line of single-line mode from position 0.
    void MeasureSingleLine();
    // Sets the current line's place and spacing and rewinds to its first character.
    void PlaceLine();
};
