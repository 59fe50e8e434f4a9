#pragma once
// Font faces: the descriptor that names a face, and the FreeType face with its style and
// its cache of rendered glyphs.
#include "core/YObject.h"
#include "core/YString.h"

#include <cstdint>

typedef struct FT_FaceRec_* FT_Face;

class YFontDescriptor : public YObject
{
public:
    // Style flags.
    static constexpr uint8_t Italic = 1;
    static constexpr uint8_t Bold = 2;

    // The name is the family name, followed by the style name unless that is "regular",
    // "italic" or "bold"; the style flags are the face's.
    virtual void SetFromFace(FT_Face face);

    YString GetName() const { return name_; }
    uint8_t GetStyle() const { return style_; }

protected:
    YString name_;
    uint8_t style_ = 0;
};

// One rendered glyph in a bucket of the cache.
struct YFontGlyph
{
    uint32_t character = 0;
    YFontGlyph* next = nullptr;
    virtual ~YFontGlyph() = default;
};

class YFont : public YFontDescriptor
{
public:
    static constexpr int32_t GlyphBuckets = 64;

    YFont() = default;
    YFont(const YFont&) = delete;
    YFont& operator=(const YFont&) = delete;
    ~YFont() override;

    // Empties every bucket.
    virtual void ClearGlyphCache();
    // Empties the cache and releases the face and its font data; the style stays.
    virtual void Close();
    // Opens the face of a font file; throws YException.
    virtual void LoadFromFile(const YString& fileName);
    // Opens a face over a copy of the bytes, which the font keeps until it is closed.
    virtual void LoadFromMemory(const void* data, int32_t size);
    // Adds italic (a shear) and bold (a widening) through the face's transform where the face
    // lacks them; each call replaces the whole transform.
    virtual void SetSyntheticStyle(bool bold, bool italic);

    FT_Face GetFace() const { return face_; }
    bool HasFontData() const { return fontData_ != nullptr; }

protected:
    FT_Face face_ = nullptr;
    uint8_t* fontData_ = nullptr;
    YFontGlyph* glyphs_[GlyphBuckets] = {};

private:
    // Takes a face that FreeType opened with the given error code.
    void Opened(int error, FT_Face face);
};
