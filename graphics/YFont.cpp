/*
 * Loads fonts through FreeType, renders characters into cached alpha masks, and measures and wraps
 * text with them. Installed fonts are found by name in a shared list that the first lookup fills
 * from the system font folder. Loading zeroes the line metrics, so SetSize has to follow before
 * text is laid out. The measuring methods get their widths from glyphs rendered on first use, and
 * whatever changes the face, its transform or its size empties the glyph cache first.
 */
#include "graphics/YFont.h"

#include "core/YBoundary.h"
#include "core/YFormatter.h"
#include "core/YTranslate.h"
#include "graphics/YAlphaMask.h"
#include "graphics/YText.h"
#include "platform/win32/wpath.h"
#include "system/YFile.h"
#include "system/YModule.h"

#include <cmath>
#include <cstring>
#include <ft2build.h>
#include <string>
#include FT_FREETYPE_H

constinit YImmortal<YList<YFontDescriptor>> YFont::SystemFonts;
constinit bool YFont::SystemFontsScanned = false;

namespace {

// Uses the comparison that YFontDescriptor::Compare applies first, so fonts with the same name by
// this test lie side by side in the sorted list.
bool SameName(const YString& a, const YString& b)
{
    return YString::CompareRegion(a, 0, b, 0, YString::WholeString) == 0;
}

// FreeType wants a POSIX path in UTF-8; the library speaks Windows paths.
std::string FreeTypePath(const YString& path)
{
    std::string posix;
    // An empty result stands for a path with no POSIX form; both callers test for it before they
    // call FT_New_Face.
    if (!Win32Path::ToPosix(path.ToStdU16(), posix))
        posix.clear();
    return posix;
}

[[noreturn]] void ThrowLoadError(int error)
{
    const YString detail = YTranslate(error == FT_Err_Unknown_File_Format ? YString("Unknown font file format.")
                                                                          : YString("Invalid font file format."));
    YString message = YTranslate("Invalid file contents. ");
    message += detail;
    throw YException(YString(), message, 256);
}

[[noreturn]] void ThrowNotFound(const char* pattern, const YString& name)
{
    throw YException(YString(), YFormatter(YTranslate(YString::BorrowStatic(pattern))).Arg(name).ToString());
}

} // namespace

void YFontDescriptor::SetFromFace(FT_Face face)
{
    name_ = YString::CopyFromAnsi(face->family_name != nullptr ? face->family_name : "");
    if (face->style_name != nullptr && face->style_name[0] != 0) {
        // Any other style name becomes part of the font name: family "Foo" with style "Light" is
        // listed, and has to be looked up, as "Foo Light".
        const YString style = YString::CopyFromAnsi(face->style_name);
        if (!SameName(style, "regular") && !SameName(style, "italic") && !SameName(style, "bold")) {
            name_ += " ";
            name_ += style;
        }
    }
    // Cleared first because a font object can be loaded again; the other bits of style_ are kept.
    style_ &= static_cast<uint8_t>(~(Italic | Bold));
    if ((face->style_flags & FT_STYLE_FLAG_ITALIC) != 0)
        style_ |= Italic;
    if ((face->style_flags & FT_STYLE_FLAG_BOLD) != 0)
        style_ |= Bold;
}

int YFontDescriptor::Compare(const YFontDescriptor& other) const
{
    // The name has to decide first: SearchSystemFonts does a binary search by name alone.
    const int byName = YString::CompareRegion(name_, 0, other.name_, 0, YString::WholeString);
    if (byName != 0)
        return byName;
    // The two flag bits read as a number give regular, italic, bold, bold italic.
    return (style_ & (Italic | Bold)) - (other.style_ & (Italic | Bold));
}

YGlyph::~YGlyph()
{
    delete mask;
}

// The low bits of the character pick the bucket, which needs a BucketCount that is a power of two.
// The cache takes over the glyph, and GetGlyph inserts only after a failed Find, so it enters no
// character twice.
void YGlyphCache::Insert(uint16_t character, YGlyph* glyph)
{
    buckets_[character & (BucketCount - 1)].InsertSortedU16(Entry{character, glyph});
}

// Deletes the glyphs themselves, so pointers handed out by GetGlyph end here.
void YGlyphCache::Clear()
{
    for (YArray<Entry>& bucket : buckets_) {
        for (const Entry& entry : bucket)
            delete entry.glyph;
        bucket.Clear();
    }
}

int32_t YGlyphCache::GetCount() const
{
    int32_t count = 0;
    for (const YArray<Entry>& bucket : buckets_)
        count += bucket.count;
    return count;
}

YFont::~YFont()
{
    YFont::Close();
}

void YFont::ClearGlyphCache()
{
    glyphCache_.Clear();
}

void YFont::Close()
{
    ClearGlyphCache();
    if (face_ != nullptr) {
        FT_Done_Face(face_);
        face_ = nullptr;
    }
    // Freed only after FT_Done_Face: a face opened from memory reads this block for as long as it
    // lives.
    delete[] fontData_;
    fontData_ = nullptr;
}

// Takes over the face in every case: it is kept on success and released before the throw on
// failure.
void YFont::Opened(int error, FT_Face face)
{
    if (error != 0 || face == nullptr) {
        if (face != nullptr)
            FT_Done_Face(face);
        ThrowLoadError(error);
    }
    face_ = face;
    SetFromFace(face);
    ascent = descent = lineHeight = 0;
}

// The style step comes last because loading resets the style bits to those of the file. If only a
// regular face is installed and another style is allowed, asking for bold loads the regular one
// and then emboldens it.
void YFont::Open(const YString& name, bool bold, bool italic, bool allowOtherStyle)
{
    LoadFromFile(*FindSystemFont(name, bold, italic, allowOtherStyle));
    SetSyntheticStyle(bold, italic);
}

void YFont::LoadFromFile(const YFontDescriptor& descriptor)
{
    // The path is taken first: the descriptor may be this font itself.
    const YString path = descriptor.GetFilePath();
    Close();
    const std::string file = FreeTypePath(path);
    FT_Face face = nullptr;
    // Preset for an empty path, which skips FreeType and lets Opened throw like any other failed
    // load.
    int error = FT_Err_Cannot_Open_Resource;
    if (YFreeTypeLibrary == nullptr)
        error = FT_Err_Invalid_Library_Handle;
    else if (!file.empty())
        error = FT_New_Face(YFreeTypeLibrary, file.c_str(), 0, &face);
    Opened(error, face);
    filePath_ = path;
}

void YFont::LoadFromMemory(const void* data, int32_t size)
{
    Close();
    if (data == nullptr || size <= 0)
        ThrowLoadError(FT_Err_Unknown_File_Format);
    // A copy of our own: the caller may free its block once the call returns.
    fontData_ = new uint8_t[static_cast<size_t>(size)];
    std::memcpy(fontData_, data, static_cast<size_t>(size));
    FT_Face face = nullptr;
    const int error = YFreeTypeLibrary != nullptr ? FT_New_Memory_Face(YFreeTypeLibrary, fontData_, size, 0, &face)
                                                  : FT_Err_Invalid_Library_Handle;
    // Opened has released any face by the time it throws, so nothing reads the copy any more.
    try {
        Opened(error, face);
    } catch (...) {
        delete[] fontData_;
        fontData_ = nullptr;
        throw;
    }
}

void YFont::SetSyntheticStyle(bool bold, bool italic)
{
    ClearGlyphCache();
    // The matrix is 16.16 fixed point, 0x10000 being 1.0. Slanting adds 0x4000, a quarter of the
    // height, to x; bold stretches x by 0x14000, that is 1.25. Only a style the face lacks is
    // imitated, and with nothing to add the face keeps its transform.
    FT_Matrix matrix{0x10000, 0, 0, 0x10000};
    if (italic && (style_ & Italic) == 0) {
        style_ |= Italic;
        matrix.xy = 0x4000;
        if (bold && (style_ & Bold) == 0) {
            style_ |= Bold;
            matrix.xx = 0x14000;
        }
    } else if (bold && (style_ & Bold) == 0) {
        style_ |= Bold;
        matrix.xx = 0x14000;
    } else {
        return;
    }
    if (face_ != nullptr)
        FT_Set_Transform(face_, &matrix, nullptr);
}

void YFont::SetSize(double height, double width)
{
    ClearGlyphCache();
    // Checked before any conversion: no NaN reaches an integer and no style asks FreeType
    // for glyphs of enormous size.
    auto acceptable = [](double v) { return std::isfinite(v) && std::fabs(v) <= MaxSize; };
    // Points are positive, pixels negative; a pair of both signs would turn one of them into a huge pixel size.
    const bool mixedSigns = (height > 0 && width < 0) || (height < 0 && width > 0);
    int error = FT_Err_Invalid_Argument;
    if (face_ != nullptr && acceptable(height) && acceptable(width) && !mixedSigns) {
        // Points go in as 26.6 fixed point, 12 becoming 768; the zero resolutions mean 72 dpi,
        // where a point is one pixel. Negative values are whole pixels, so -16 asks for 16, and a
        // width of 0 follows the height.
        if (height >= 0 && width >= 0)
            error = FT_Set_Char_Size(face_, static_cast<FT_F26Dot6>(width * 64), static_cast<FT_F26Dot6>(height * 64),
                                     0, 0);
        else
            error = FT_Set_Pixel_Sizes(face_, static_cast<FT_UInt>(static_cast<int32_t>(-width)),
                                       static_cast<FT_UInt>(static_cast<int32_t>(-height)));
    }
    // The fields below change only once the size is accepted; after a throw they still hold the
    // previous values.
    if (error != 0 || face_ == nullptr || face_->size == nullptr || face_->size->metrics.height <= 0)
        throw YException(YString(), YTranslate("Unable to accept required font size."));
    const FT_Size_Metrics& metrics = face_->size->metrics;
    // FreeType gives these in 1/64 pixel with a negative descender: 768, -256 and 960 make ascent
    // 12, descent 4 and height 15, and the line height is then raised to 16 so that both parts
    // fit.
    ascent = static_cast<int32_t>(metrics.ascender / 64);
    descent = -static_cast<int32_t>(metrics.descender / 64);
    lineHeight = std::max(static_cast<int32_t>(metrics.height / 64), ascent + descent);
    height_ = height;
    width_ = width;
}

// A character that fails to load stays a valid glyph with no mask and no advance. GetGlyph caches
// it like any other, so it is not tried again until the cache is cleared.
void YFont::RenderGlyph(uint16_t character, YGlyph& glyph)
{
    glyph.advanceX = glyph.advanceY = glyph.left = glyph.top = 0;
    delete glyph.mask;
    glyph.mask = nullptr;
    glyph.valid = 1;
    // Render, and force the auto-hinter.
    if (face_ == nullptr || FT_Load_Char(face_, character, FT_LOAD_RENDER | FT_LOAD_FORCE_AUTOHINT) != 0)
        return;
    const FT_GlyphSlot slot = face_->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // Blank characters such as the space have no bitmap; they get no mask but still take their
    // advance below.
    if (bitmap.width > 0 && bitmap.rows > 0 && bitmap.buffer != nullptr && bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
        YAlphaMask* mask = new YAlphaMask();
        mask->SetSize(static_cast<int32_t>(bitmap.width), static_cast<int32_t>(bitmap.rows));
        for (int32_t y = 0; y < static_cast<int32_t>(bitmap.rows); ++y) {
            // Rows are pitch bytes apart, which can differ from the width.
            const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
            for (int32_t x = 0; x < static_cast<int32_t>(bitmap.width); ++x)
                mask->SetCoverage(x, y, row[x]);
        }
        mask->BuildSpans();
        glyph.mask = mask;
    }
    glyph.advanceX = static_cast<int32_t>(slot->advance.x / 64);
    glyph.advanceY = static_cast<int32_t>(slot->advance.y / 64);
    glyph.left = slot->bitmap_left;
    // Turns the distance above the baseline into one below the top of the line: ascent 12 and
    // bitmap_top 9 give 3.
    glyph.top = ascent - slot->bitmap_top;
}

// The glyph belongs to the cache and is entered only once rendering has succeeded. Callers must
// not keep the pointer across SetSize, SetSyntheticStyle or a new load.
YGlyph* YFont::GetGlyph(uint16_t character)
{
    if (YGlyph* glyph = glyphCache_.Find(character))
        return glyph;
    YGlyph* glyph = new YGlyph();
    try {
        RenderGlyph(character, *glyph);
    } catch (...) {
        delete glyph;
        throw;
    }
    glyphCache_.Insert(character, glyph);
    return glyph;
}

int32_t YFont::GetTextWidth(const YString& text)
{
    // Straight from the text's units: this runs for every label on every repaint.
    const YTextSource source(text, this);
    const int32_t length = text.GetLength();
    int32_t width = 0;
    // The spacing follows the last character too: three advances of 7 with a spacing of 1 give 24.
    for (int32_t i = 0; i < length; ++i)
        width += GetGlyph(source.At(i))->advanceX + spaceBetweenChars;
    return width;
}

// Finds the first character from start whose right edge lies beyond x. With widths of 7 and x = 16
// it returns index 2 and width 14. A line feed ends the search, and an edge exactly at x still
// counts as passed.
int32_t YFont::GetCharIndexAtX(const YString& text, int32_t x, int32_t& width, int32_t start)
{
    const YTextSource source(text, this);
    const int32_t length = text.GetLength();
    int32_t sum = 0;
    int32_t i = std::max(0, start);
    for (; i < length; ++i) {
        const char16_t c = source.At(i);
        if (c == 10)
            break;
        const int32_t w = GetCharWidth(c);
        if (sum + w > x)
            break;
        sum += w;
    }
    width = sum;
    return i;
}

// Returns how many characters the line takes, counted from start, not an index. For "ab cd" with
// widths of 10 and a limit of 45, the d overflows, so the line ends after the space: 3 characters,
// usedWidth 30.
int32_t YFont::FindLineBreak(const YString& text, int32_t width, int32_t& usedWidth, int32_t start)
{
    const YTextSource source(text, this);
    const int32_t length = text.GetLength();
    start = std::max(0, start);
    int32_t sum = 0, breakAt = 0, breakWidth = 0;
    for (int32_t i = start; i < length; ++i) {
        const char16_t c = source.At(i);
        if (c == 10) {
            usedWidth = sum;
            // The line feed is consumed with its line but adds nothing to the width.
            return i + 1 - start;
        }
        const int32_t w = GetCharWidth(c);
        if (sum + w > width) {
            // Zero can mean "no break yet" because a recorded break is at least 1.
            if (breakAt > 0) {
                usedWidth = breakWidth;
                return breakAt;
            }
            // A word longer than the line is cut where it stops fitting.
            if (i == start) {
                usedWidth = w;
                return 1;
            }
            usedWidth = sum;
            return i - start;
        }
        sum += w;
        if (c <= 32) {
            breakAt = i + 1 - start;
            breakWidth = sum;
        }
    }
    usedWidth = sum;
    return std::max(0, length - start);
}

// Measures the widest unbroken run: any character up to code 32, line feeds included, starts again
// from zero.
int32_t YFont::GetMaxLineWidth(const YString& text)
{
    const YTextSource source(text, this);
    const int32_t length = text.GetLength();
    int32_t widest = 0, run = 0;
    for (int32_t i = 0; i < length; ++i) {
        const char16_t c = source.At(i);
        if (c <= 32) {
            run = 0;
            continue;
        }
        run += GetGlyph(c)->advanceX + spaceBetweenChars;
        widest = std::max(widest, run);
    }
    return widest;
}

// The same measure over a text source, with that source's font; it rewinds the source and leaves
// its position at the end of the text.
int32_t YFont::GetWidestWord(YTextSource& source)
{
    source.position = 0;
    YFont* font = source.font;
    int32_t widest = 0, word = 0;
    const int32_t length = source.text.GetLength();
    while (source.position < length) {
        const char16_t c = source.text.GetAt(source.position++);
        if (c <= 32) {
            word = 0;
            continue;
        }
        word += font->GetGlyph(c)->advanceX + font->spaceBetweenChars;
        widest = std::max(widest, word);
    }
    return widest;
}

void YFont::ReScanSystemFonts()
{
    YBoundary("YFont::ReScanSystemFonts", [] {
        YStringList files;
        YFile::ListFiles(false, true, YString(), YFile::GetSystemPath(YFile::Fonts), true, files, nullptr, nullptr);
        for (int32_t i = 0; i < files.GetCount(); ++i) {
            const std::string file = FreeTypePath(files[i]);
            FT_Face face = nullptr;
            if (YFreeTypeLibrary == nullptr || file.empty() ||
                FT_New_Face(YFreeTypeLibrary, file.c_str(), 0, &face) != 0 || face == nullptr)
                continue;
            YFontDescriptor* descriptor = new YFontDescriptor();
            descriptor->SetFilePath(files[i]);
            // Has to run before FT_Done_Face, as the names are read from the face.
            descriptor->SetFromFace(face);
            FT_Done_Face(face);
            SystemFonts->Add(descriptor);
        }
    });
    // Outside the boundary, so that fonts gathered before an exception cut the scan short are
    // still sorted for the search.
    SystemFonts->Sort(0, SystemFonts->GetCount() - 1,
                      [](const YFontDescriptor& a, const YFontDescriptor& b) { return a.Compare(b); });
}

// Both bounds are inclusive, and among several styles of one name it may land on any of them.
int32_t YFont::SearchSystemFonts(int32_t first, int32_t last, const YString& name)
{
    const YList<YFontDescriptor>& fonts = *SystemFonts;
    return YContainerStorage::BinarySearch(first, last, [&](int32_t i) {
        return YString::CompareRegion(fonts[i]->GetName(), 0, name, 0, YString::WholeString);
    });
}

YFontDescriptor* YFont::FindSystemFont(const YString& name, bool bold, bool italic, bool allowOtherStyle)
{
    if (!SystemFontsScanned) {
        // Set before the scan, so a scan that fails is not repeated at each lookup.
        SystemFontsScanned = true;
        ReScanSystemFonts();
    }
    const YList<YFontDescriptor>& fonts = *SystemFonts;
    int32_t at = SearchSystemFonts(0, fonts.GetCount() - 1, name);
    if (at < 0)
        ThrowNotFound("Font {0} was not found in the system.", name);
    // Steps back to the first style of the name: with styles at 4, 5 and 6 and a hit at 5, the
    // search for the exact style starts at 4.
    while (at > 0 && SameName(fonts[at - 1]->GetName(), name))
        --at;
    for (int32_t i = at; i < fonts.GetCount() && SameName(fonts[i]->GetName(), name); ++i)
        if (fonts[i]->IsBold() == bold && fonts[i]->IsItalic() == italic)
            return fonts[i];
    if (!allowOtherStyle)
        ThrowNotFound("Font {0} was not found in the system with correct styles.", name);
    // The first entry has the lowest style bits, so this is the regular face if there is one.
    return fonts[at];
}

void YFont::ReleaseSystemFonts()
{
    SystemFonts->Clear(false);
    // Makes the next FindSystemFont scan again instead of searching the emptied list.
    SystemFontsScanned = false;
}
