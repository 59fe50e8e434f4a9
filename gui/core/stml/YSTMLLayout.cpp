// Paragraphs: runs read as one character sequence, broken into lines, placed and drawn.
#include "graphics/YAlphaMask.h"
#include "graphics/YDrawer.h"
#include "graphics/YFont.h"
#include "gui/core/stml/YSTML.h"
#include "gui/core/stml/YSTMLShared.h"

#include <algorithm>
#include <climits>

namespace {

// Walks the characters of a paragraph; an object run is one character, an empty run none.
class YSTMLRunCursor
{
public:
    // Loads no run, so Seek must come before the first SkipToCharacter; until then the font is
    // null and the colour unset. The cursor keeps a reference to the paragraph's runs, which must
    // not change while it walks them.
    YSTMLRunCursor(YSTMLContext& context, YSTMLParagraph& paragraph) : context_(context), runs_(paragraph.runs) {}

    // Font, colour and highlight of the current run (an object run takes only the highlight).
    void LoadRun()
    {
        const YSTMLRun& run = runs_[run_];
        highlighted = run.highlighted;
        // An object run leaves the colour and font of the run before it in place; callers test
        // Object() before they use either.
        if (run.object)
            return;
        colour = run.colourCode == -1 ? context_.colour : context_.drawer->GetStateColor(run.colourCode);
        // Scales the run's alpha by that of the colour. The +1 keeps full opacity exact: 255 * 256
        // >> 8 is 255, while 255 over a colour alpha of 127 gives 255 * 128 >> 8 = 127.
        colour.alpha = static_cast<uint8_t>((run.alpha * (colour.alpha + 1)) >> 8);
        font = context_.drawer->GetStdFont(run.fontIndex == -1 ? context_.fontIndex : run.fontIndex);
    }

    // False at the end of the paragraph.
    bool SkipToCharacter()
    {
        if (run_ < runs_.size() && position_ < Length(runs_[run_]))
            return true;
        while (++run_ < runs_.size()) {
            if (Length(runs_[run_]) > 0) {
                // Moves the start past the run just left. Empty runs skipped on the way have
                // length 0, so leaving them out keeps the count right.
                runStart_ += consumedInRun_;
                position_ = 0;
                consumedInRun_ = Length(runs_[run_]);
                LoadRun();
                return true;
            }
        }
        // run_ now lies past the last run, so further calls return false too, and the next Seek
        // starts again from run 0.
        position_ = INT_MAX;
        return false;
    }

    // To character n of the paragraph; forward seeks go on from the current run.
    void Seek(int32_t n)
    {
        if (run_ >= runs_.size() || n < runStart_) {
            run_ = 0;
            runStart_ = 0;
        }
        int32_t rest = n - runStart_;
        // Stops at the last run even if n lies beyond it; the position is then past that run's end
        // and SkipToCharacter reports the end. With runs of 5 and 3 characters, Seek(6) lands in
        // the second run at position 1, with runStart_ 5.
        while (run_ + 1 < runs_.size() && Length(runs_[run_]) <= rest) {
            rest -= Length(runs_[run_]);
            runStart_ += Length(runs_[run_]);
            ++run_;
        }
        position_ = rest;
        consumedInRun_ = run_ < runs_.size() ? Length(runs_[run_]) : 0;
        if (run_ < runs_.size())
            LoadRun();
    }

    // Steps within the run only, possibly past its end. SkipToCharacter must return true before
    // Object or Character is used again, as both index the run unchecked.
    void Next() { ++position_; }
    YSTMLObject* Object() const { return runs_[run_].object.get(); }
    char16_t Character() const { return runs_[run_].text.GetAt(position_); }

    YFont* font = nullptr;
    YColor colour;
    bool highlighted = false;

private:
    static int32_t Length(const YSTMLRun& run) { return run.object ? 1 : run.text.GetLength(); }

    YSTMLContext& context_;
    std::vector<YSTMLRun>& runs_;
    size_t run_ = 0;
    int32_t runStart_ = 0;
    int32_t consumedInRun_ = 0;
    int32_t position_ = 0;
};

// Horizontal step of one character. A character without a glyph still takes the font's spacing;
// without a font it takes nothing.
int32_t Advance(YFont* font, char16_t c)
{
    if (!font)
        return 0;
    const YGlyph* glyph = font->GetGlyph(c);
    return font->spaceBetweenChars + (glyph ? glyph->advanceX : 0);
}

// Extent of the characters read so far on a line. The width has 64 bits because a single-line
// paragraph is summed without a wrapping limit. A textHeight of 0 means that no text with a font
// was met.
struct LineMetrics
{
    int64_t width = 0;
    int32_t height = 0;
    int32_t ascent = 0;
    int32_t textHeight = 0;
};

// Result of measuring one line. The next line starts `consumed` characters on, while only the
// first `drawn` are painted; the difference is the blank or newline that ended the line. `spaces`
// counts the blanks and tabs that can take up justification, and `finished` is set when the
// paragraph's end was reached.
struct Line
{
    LineMetrics metrics;
    int32_t drawn = 0;
    int32_t consumed = 0;
    int32_t spaces = 0;
    bool newline = false;
    bool finished = false;
};

// One line from character `start`: wrapped at W unless single-line.
Line MeasureLine(YSTMLContext& context, YSTMLRunCursor& cursor, int32_t start, int64_t w, bool singleLine)
{
    cursor.Seek(start);
    Line line;
    LineMetrics& m = line.metrics;
    LineMetrics atBreak;
    int32_t n = 0;
    int32_t b = 0;
    bool full = false;
    // Whether the last character read is a blank or control character (not an object).
    bool lastBlank = false;
    for (;; cursor.Next()) {
        if (!cursor.SkipToCharacter()) {
            line.finished = true;
            break;
        }
        if (YSTMLObject* object = cursor.Object()) {
            int32_t ow = 0, oh = 0;
            object->Measure(ow, oh, context);
            // An object wraps like a letter: it offers no break of its own, so the line goes back
            // to the last blank if there was one, else it ends before the object.
            if (!singleLine && m.width + ow > w) {
                full = true;
                break;
            }
            m.width += ow;
            m.height = std::max(m.height, oh);
            lastBlank = false;
            ++n;
            continue;
        }
        const char16_t c = cursor.Character();
        if (YFont* font = cursor.font) {
            m.height = std::max(m.height, font->lineHeight);
            m.textHeight = std::max(m.textHeight, font->lineHeight);
            m.ascent = std::max(m.ascent, font->ascent);
        }
        if (c <= 32) {
            // Remembers the break just after this blank, with metrics taken before its width is
            // added, so a trailing blank does not count in the width of a wrapped line. Its font
            // height is already included.
            b = n + 1;
            atBreak = m;
            if (c == 10) {
                line.newline = true;
                break;
            }
            // Other control characters allow a break but have no width and do not count as spaces.
            if (c != 32 && c != 9) {
                lastBlank = c != 0;
                ++n;
                continue;
            }
            ++line.spaces;
        }
        const int32_t advance = Advance(cursor.font, c);
        if (!singleLine && m.width + advance > w) {
            full = true;
            break;
        }
        m.width += advance;
        lastBlank = c <= 32 && c != 0;
        ++n;
    }
    if (singleLine) {
        line.consumed = line.drawn = n;
        if (lastBlank)
            line.drawn = n - 1;
    } else if ((full || line.newline) && b > 0) {
        line.consumed = b;
        line.drawn = b - 1;
        line.spaces = std::max(0, line.spaces - 1);
        m = atBreak;
    } else {
        // Reached at the paragraph's end, or when a word longer than the line has no blank before
        // it; the word is then split before the character that did not fit.
        line.consumed = line.drawn = n;
    }
    // Without text the line's ascent is its last pixel row.
    if (m.textHeight == 0)
        m.ascent = m.height - 1;
    return line;
}

// The lines of a paragraph over a rectangle: all of them measured once for the totals, then
// measured again one at a time as they are placed.
class YSTMLLineLayout
{
public:
    YSTMLLineLayout(YSTMLContext& context, YSTMLRunCursor& cursor, uint8_t flags)
        : context_(context), cursor_(cursor), flags_(flags)
    {
    }

    // Edges are inclusive, hence the +1 in width and height. The totals are added to, not reset,
    // so a layout object serves one Begin. Afterwards the first line, if there is one, is already
    // placed; PlaceNext is for those that follow.
    void Begin(int64_t left, int64_t top, int64_t right, int64_t bottom)
    {
        left_ = left;
        w_ = right - left + 1;
        const int64_t h = bottom - top + 1;
        const bool singleLine = (flags_ & YSTMLParagraph::SingleLine) != 0;
        int32_t position = 0;
        for (;;) {
            const Line measured = MeasureLine(context_, cursor_, position, w_, singleLine);
            // Nothing consumed means the end of the text or a first item wider than the line;
            // going on would repeat the same position forever. A single-line paragraph counts as
            // one line even when it is empty.
            if (measured.consumed == 0 && !singleLine)
                break;
            ++lineCount;
            totalHeight += measured.metrics.height;
            widest = std::max(widest, measured.metrics.width);
            position += measured.consumed;
            if (singleLine)
                break;
        }
        int64_t offset = 0;
        if ((flags_ & YSTMLParagraph::VerticalCentre) != 0)
            offset = (h - totalHeight) / 2;
        else if ((flags_ & YSTMLParagraph::Bottom) != 0)
            offset = h - totalHeight;
        // Text taller than the rectangle starts at the top edge instead of above it.
        nextTop_ = top + std::max<int64_t>(offset, 0);
        consumedSoFar_ = 0;
        if (lineCount > 0)
            PlaceNext();
    }

    // Measures and places the line after the last placed one; the cursor stands at its start.
    void PlaceNext()
    {
        const bool singleLine = (flags_ & YSTMLParagraph::SingleLine) != 0;
        line = MeasureLine(context_, cursor_, consumedSoFar_, w_, singleLine);
        // Measuring has moved the cursor to the line's end or beyond. Seeking back lets the caller
        // walk the same characters to draw them, and also passes over the undrawn blank of the
        // line before.
        cursor_.Seek(consumedSoFar_);
        consumedSoFar_ += line.consumed;
        const int32_t n = line.consumed;
        const int64_t free = w_ - line.metrics.width;
        extra = remainder = 0;
        switch (flags_ & YSTMLParagraph::AlignmentMask) {
        case 3:
            x = left_;
            // The last line and lines ended by a newline stay left-aligned. For others, 25 free
            // pixels with 11 characters consumed give extra = 2 after each character and a
            // remainder of 5, which Draw spreads over the spaces.
            if (!line.finished && !line.newline) {
                extra = n > 1 ? free / (n - 1) : 0;
                remainder = free - extra * (n - 1);
            }
            break;
        case 1:
            // free is negative when a single line is wider than the rectangle, so centred text
            // then overhangs both sides and right-aligned text the left.
            x = left_ + ((free + 1) >> 1);
            break;
        case 2:
            x = left_ + free;
            break;
        default:
            x = left_;
            break;
        }
        y = nextTop_;
        nextTop_ += line.metrics.height;
    }

    int32_t lineCount = 0;
    int64_t totalHeight = 0;
    int64_t widest = 0;
    Line line;
    int64_t x = 0;
    int64_t y = 0;
    int64_t extra = 0;
    int64_t remainder = 0;
    int64_t NextTop() const { return nextTop_; }

private:
    YSTMLContext& context_;
    YSTMLRunCursor& cursor_;
    uint8_t flags_;
    int64_t left_ = 0;
    int64_t w_ = 0;
    int64_t nextTop_ = 0;
    int32_t consumedSoFar_ = 0;
};

// Mirrors the brightness and keeps hue and saturation, so a coloured run stays recognisable on an
// inverted background: a value of 255 becomes 0, and 200 becomes 55.
YColor InvertedBrightness(YColor colour)
{
    uint8_t h = 0, s = 0, v = 0;
    colour.GetHSV(h, s, v);
    colour.SetHSV(h, s, static_cast<uint8_t>(255 - v));
    return colour;
}

} // namespace

YSTMLItem* YSTMLParagraph::Clone() const
{
    auto* copy = new YSTMLParagraph();
    copy->CopyItemFields(*this);
    copy->flags = flags;
    copy->runs.reserve(runs.size());
    for (const YSTMLRun& run : runs) {
        YSTMLRun& to = copy->runs.emplace_back();
        // Runs own their objects, so each one is cloned. The cast relies on a YSTMLObject's Clone
        // returning a YSTMLObject.
        if (run.object)
            to.object.reset(static_cast<YSTMLObject*>(run.object->Clone()));
        to.text = run.text;
        to.fontIndex = run.fontIndex;
        to.colourCode = run.colourCode;
        to.alpha = run.alpha;
        to.highlighted = run.highlighted;
    }
    return copy;
}

// Height given to a paragraph without any line, so that an empty one still takes up a row of text.
int32_t YSTMLParagraph::FirstRunLineHeight(YSTMLContext& context)
{
    const int32_t index = runs.empty() || runs[0].fontIndex == -1 ? context.fontIndex : runs[0].fontIndex;
    const YFont* font = context.drawer->GetStdFont(index);
    return font ? font->lineHeight : 0;
}

int32_t YSTMLParagraph::Layout(YSTMLContext& context, int32_t w, int32_t limit)
{
    YSTMLRunCursor cursor(context, *this);
    YSTMLLineLayout layout(context, cursor, flags);
    // The limit affects only the vertical offset of the lines, not the height returned.
    layout.Begin(0, 0, int64_t{w} - 1, int64_t{limit} - 1);
    height = layout.lineCount > 0 ? YSTMLSaturate(layout.totalHeight) : FirstRunLineHeight(context);
    return height;
}

// Same line breaking as Layout, but the stored height stays untouched, so trial widths can be
// measured freely.
int32_t YSTMLParagraph::MeasureForWidth(YSTMLContext& context, int32_t w, int32_t& widest)
{
    YSTMLRunCursor cursor(context, *this);
    YSTMLLineLayout layout(context, cursor, flags);
    layout.Begin(0, 0, int64_t{w} - 1, INT_MAX - 1);
    widest = YSTMLSaturate(layout.widest);
    return layout.lineCount > 0 ? YSTMLSaturate(layout.totalHeight) : FirstRunLineHeight(context);
}

int32_t YSTMLParagraph::GetMinimalWidth(YSTMLContext& context)
{
    if ((flags & SingleLine) == 0)
        return GetWidestWord(context);
    // A single-line paragraph cannot wrap, so its minimum is the width of the whole line.
    YSTMLRunCursor cursor(context, *this);
    YSTMLLineLayout layout(context, cursor, flags);
    layout.Begin(0, 0, INT_MAX - 2, INT_MAX - 2);
    return YSTMLSaturate(layout.widest);
}

int32_t YSTMLParagraph::GetLineHeight(YSTMLContext& context)
{
    int32_t largest = 0;
    for (const YSTMLRun& run : runs) {
        const YFont* font = context.drawer->GetStdFont(run.fontIndex == -1 ? context.fontIndex : run.fontIndex);
        if (font)
            largest = std::max(largest, font->lineHeight);
    }
    return largest != 0 ? largest : FirstRunLineHeight(context);
}

// Objects and letters with no blank between them add up to one word, matching where MeasureLine
// can break: a 30-pixel object followed directly by 20 pixels of text needs 50.
int32_t YSTMLParagraph::GetWidestWord(YSTMLContext& context)
{
    YSTMLRunCursor cursor(context, *this);
    cursor.Seek(0);
    int64_t word = 0;
    int64_t widest = 0;
    for (; cursor.SkipToCharacter(); cursor.Next()) {
        if (YSTMLObject* object = cursor.Object()) {
            int32_t ow = 0, oh = 0;
            object->Measure(ow, oh, context);
            word += ow;
        } else if (const char16_t c = cursor.Character(); c > 32) {
            word += Advance(cursor.font, c);
        } else {
            word = 0;
        }
        widest = std::max(widest, word);
    }
    return YSTMLSaturate(widest);
}

void YSTMLParagraph::Draw(YSTMLContext& context, int32_t left, int32_t top, int32_t right, int32_t bottom,
                          bool invertedFlag)
{
    YDrawer* drawer = context.drawer;
    YSTMLRunCursor cursor(context, *this);
    cursor.Seek(0);
    YSTMLLineLayout layout(context, cursor, flags);
    layout.Begin(left, top, right, bottom);
    YColor base = drawer->GetStateColor(0);
    if (invertedFlag)
        base = YSTMLInvertRGB(base);
    const bool g = DrawBackground(context, left, top, right, bottom, invertedFlag, 0, 255);
    for (int32_t lineIndex = 0; lineIndex < layout.lineCount; ++lineIndex) {
        if (lineIndex > 0) {
            // Lines that start below the rectangle are skipped, but one that starts inside it is
            // drawn whole. The first line is drawn in any case.
            if (layout.NextTop() > bottom)
                break;
            layout.PlaceNext();
        }
        const Line& line = layout.line;
        int64_t x = layout.x;
        int64_t y = layout.y;
        // Local copies, as they are used up while the line is drawn.
        int64_t remainder = layout.remainder;
        int32_t spaces = line.spaces;
        const int32_t lineHeight = line.metrics.height;
        for (int32_t i = 0; i < line.drawn && cursor.SkipToCharacter(); ++i, cursor.Next()) {
            YSTMLObject* object = cursor.Object();
            const YGlyph* glyph = nullptr;
            int64_t advance = 0;
            if (object) {
                int32_t ow = 0, oh = 0;
                object->Measure(ow, oh, context);
                advance = ow;
            } else {
                const char16_t c = cursor.Character();
                // The loop still counts the character and moves the cursor on, which keeps i in
                // step with line.drawn.
                if (c < 32 && c != 9)
                    continue;
                YFont* font = cursor.font;
                glyph = font ? font->GetGlyph(c) : nullptr;
                advance = font ? font->spaceBetweenChars + (glyph ? glyph->advanceX : 0) : 0;
                // Dividing what is left by the spaces left uses up the remainder exactly: 5 pixels
                // over 2 spaces give 2, then 3.
                if (c <= 32 && spaces > 0) {
                    const int64_t share = remainder / spaces;
                    remainder -= share;
                    --spaces;
                    advance += share;
                }
            }
            const YRectangle cell{YSTMLSaturate(x), YSTMLSaturate(y), YSTMLSaturate(x + advance - 1),
                                  YSTMLSaturate(y + lineHeight - 1)};
            if (cursor.highlighted)
                drawer->FillRectangle(cell, base, YColorOp::Alphablend);
            if (object) {
                object->Draw(context, cell.left, cell.top, cell.right, cell.bottom, g);
            } else if (glyph && glyph->mask) {
                // Highlighting and inversion cancel each other out: the brightness is flipped when
                // just one of them applies.
                const YColor colour = g != cursor.highlighted ? InvertedBrightness(cursor.colour) : cursor.colour;
                const int64_t gx = x + glyph->left;
                // Puts all fonts of the line on one baseline: a font with ascent 10 on a line with
                // ascent 16 is drawn 6 pixels lower.
                const int64_t gy = y + glyph->top - cursor.font->ascent + line.metrics.ascent;
                drawer->DrawAlphaMask(YRectangle{YSTMLSaturate(gx), YSTMLSaturate(gy),
                                                 YSTMLSaturate(gx + glyph->mask->GetWidth() - 1),
                                                 YSTMLSaturate(gy + glyph->mask->GetHeight() - 1)},
                                      glyph->mask, 0, 0, colour, YColorOp::Alphablend);
            }
            x += advance + layout.extra;
            if (glyph)
                y += glyph->advanceY;
        }
    }
}
