#pragma once
// Font faces: the descriptor that names a face and remembers its file, the FreeType face at
// one size with its synthetic style, the cache of the glyphs it has rendered, and the
// process-wide list of the faces in the system's fonts folder. GUI thread only.
#include "core/YImmortal.h"
#include "core/YList.h"
#include "core/YObject.h"
#include "core/YString.h"

#include <cstdint>

typedef struct FT_FaceRec_* FT_Face;

class YAlphaMask;
class YTextSource;

class YFontDescriptor : public YObject
{
public:
    // Style flags.
    static constexpr uint8_t Italic = 1;
    static constexpr uint8_t Bold = 2;

    // The name is the family name, followed by the style name unless that is "regular",
    // "italic" or "bold"; the style flags are the face's.
    virtual void SetFromFace(FT_Face face);

    // By name (A-Z folded), then regular, italic, bold, bold italic.
    int Compare(const YFontDescriptor& other) const;

    YString GetName() const { return name_; }
    const YString& GetFilePath() const { return filePath_; }
    void SetFilePath(const YString& path) { filePath_ = path; }
    uint8_t GetStyle() const { return style_; }
    bool IsBold() const { return (style_ & Bold) != 0; }
    bool IsItalic() const { return (style_ & Italic) != 0; }

protected:
    YString filePath_;
    YString name_;
    uint8_t style_ = 0;
};

// One rendered character: the pen's advance, the mask's offsets from the pen (left) and from
// the line's top (top), and its coverage; no mask for a blank or a character that failed.
struct YGlyph
{
    uint8_t valid = 0;
    int32_t advanceX = 0;
    int32_t advanceY = 0;
    int32_t left = 0;
    int32_t top = 0;
    YAlphaMask* mask = nullptr;

    YGlyph() = default;
    YGlyph(const YGlyph&) = delete;
    YGlyph& operator=(const YGlyph&) = delete;
    ~YGlyph();
};

// The glyphs of one font and size in 64 buckets by the character's low six bits, each bucket
// sorted by character code. Owns its glyphs.
class YGlyphCache
{
public:
    static constexpr int32_t BucketCount = 64;

    struct Entry
    {
        uint16_t key;
        YGlyph* glyph;
    };

    YGlyphCache() = default;
    YGlyphCache(const YGlyphCache&) = delete;
    YGlyphCache& operator=(const YGlyphCache&) = delete;
    ~YGlyphCache() { Clear(); }

    YGlyph* Find(uint16_t character) const
    {
        const YArray<Entry>& bucket = buckets_[character & (BucketCount - 1)];
        const int32_t at = YArray<Entry>::FindSortedU16(0, bucket.count - 1, bucket.items, character);
        return at >= 0 ? bucket.items[at].glyph : nullptr;
    }
    // Takes the glyph, placed before the first entry whose code is not smaller.
    void Insert(uint16_t character, YGlyph* glyph);
    // Deletes every glyph and its mask.
    void Clear();
    int32_t GetCount() const;
    const YArray<Entry>& GetBucket(int32_t index) const { return buckets_[index]; }

private:
    YArray<Entry> buckets_[BucketCount];
};

class YFont : public YFontDescriptor
{
public:
    // Sizes above this many points or pixels are refused.
    static constexpr double MaxSize = 2048.0;

    YFont() = default;
    YFont(const YFont&) = delete;
    YFont& operator=(const YFont&) = delete;
    ~YFont() override;

    virtual void ClearGlyphCache();
    // Empties the cache and releases the face and its font data; the style stays.
    virtual void Close();
    // Opens the system font of that name; with allowOtherStyle a face of another style of the
    // name is taken when none matches. Then makes up what the face lacks of the style.
    virtual void Open(const YString& name, bool bold, bool italic, bool allowOtherStyle);
    // Opens the descriptor's file; failures throw YException (code 256) and leave the font closed.
    virtual void LoadFromFile(const YFontDescriptor& descriptor);
    // Opens a face over a copy of the bytes, which the font keeps until it is closed.
    virtual void LoadFromMemory(const void* data, int32_t size);
    // Adds italic (a shear) and bold (a widening) through the face's transform where the face
    // lacks them; each call replaces the whole transform.
    virtual void SetSyntheticStyle(bool bold, bool italic);
    // Points at 72 dpi when both are 0 or more, pixels (-height, -width) when both are 0 or less;
    // a width of 0 follows the height, and a pair of both signs is refused. Sets ascent, descent
    // and lineHeight.
    virtual void SetSize(double height, double width);
    // Fills the glyph of one character; a failure gives an empty glyph. Always marks it valid.
    virtual void RenderGlyph(uint16_t character, YGlyph& glyph);
    // The cached glyph, rendered on the first request; valid until the cache is cleared.
    virtual YGlyph* GetGlyph(uint16_t character);

    // Sum of advance x + spaceBetweenChars over every character of the text.
    int32_t GetTextWidth(const YString& text);
    // The width of one character as the edit fields measure it: control characters below 32
    // other than tab take no room.
    int32_t GetCharWidth(char16_t c) { return c < 32 && c != 9 ? 0 : GetGlyph(c)->advanceX + spaceBetweenChars; }
    // From start, up to a line feed or the end: the index of the first character whose right
    // edge passes x (the line feed's index or the length when none does), with the width of
    // the characters before it in width.
    int32_t GetCharIndexAtX(const YString& text, int32_t x, int32_t& width, int32_t start = 0);
    // How many characters from start go on a line of the width: up to the last break (after a
    // space or control character, at once after a line feed) among those that fit, all of
    // them when the rest fits, else those that fit but at least one; width gets their width.
    int32_t FindLineBreak(const YString& text, int32_t width, int32_t& usedWidth, int32_t start = 0);
    // The widest run of characters above code 32.
    int32_t GetMaxLineWidth(const YString& text);
    // From position 0 of the source: the widest run of characters above code 32, in the
    // source's font.
    static int32_t GetWidestWord(YTextSource& source);

    // The system font list: scanned on first need, in Compare order.
    static void ReScanSystemFonts();
    static YFontDescriptor* FindSystemFont(const YString& name, bool bold, bool italic, bool allowOtherStyle);
    static int32_t SearchSystemFonts(int32_t first, int32_t last, const YString& name);
    // Deletes every descriptor and clears the scanned flag (before FreeType is released).
    static void ReleaseSystemFonts();

    FT_Face GetFace() const { return face_; }
    bool HasFontData() const { return fontData_ != nullptr; }
    double GetHeight() const { return height_; }
    double GetWidth() const { return width_; }
    const YGlyphCache& GetGlyphCache() const { return glyphCache_; }

    static YImmortal<YList<YFontDescriptor>> SystemFonts;
    static bool SystemFontsScanned;

    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t lineHeight = 0;
    int32_t spaceBetweenChars = 0;

protected:
    FT_Face face_ = nullptr;
    uint8_t* fontData_ = nullptr;
    double height_ = 0.0;
    double width_ = 0.0;
    YGlyphCache glyphCache_;

private:
    // Takes a face that FreeType opened with the given error code.
    void Opened(int error, FT_Face face);
};
