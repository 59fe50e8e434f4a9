#include "graphics/YFont.h"

#include "system/YByteArray.h"
#include "system/YModule.h"

#include <cstring>
#include <ft2build.h>
#include FT_FREETYPE_H

void YFontDescriptor::SetFromFace(FT_Face face)
{
    name_ = YString::CopyFromAnsi(face->family_name != nullptr ? face->family_name : "");
    if (face->style_name != nullptr) {
        const YString style = YString::CopyFromAnsi(face->style_name);
        const YString lower = style.ToLower();
        if (!style.IsEmpty() && !(lower == "regular") && !(lower == "italic") && !(lower == "bold"))
            name_ += " " + style;
    }
    style_ = 0;
    if ((face->style_flags & FT_STYLE_FLAG_ITALIC) != 0)
        style_ |= Italic;
    if ((face->style_flags & FT_STYLE_FLAG_BOLD) != 0)
        style_ |= Bold;
}

YFont::~YFont()
{
    Close();
}

void YFont::ClearGlyphCache()
{
    for (YFontGlyph*& bucket : glyphs_) {
        while (bucket != nullptr) {
            YFontGlyph* next = bucket->next;
            delete bucket;
            bucket = next;
        }
    }
}

void YFont::Close()
{
    ClearGlyphCache();
    if (face_ != nullptr) {
        FT_Done_Face(face_);
        face_ = nullptr;
    }
    delete[] fontData_;
    fontData_ = nullptr;
}

void YFont::Opened(int error, FT_Face face)
{
    if (error == FT_Err_Unknown_File_Format)
        throw YException(YString(), "Unknown font file format.");
    if (error != 0 || face == nullptr)
        throw YException(YString(), "Invalid font file format.");
    face_ = face;
    SetFromFace(face);
}

void YFont::LoadFromFile(const YString& fileName)
{
    Close();
    const YByteArray path = fileName.ToUTF8(true);
    FT_Face face = nullptr;
    const int error = YFreeTypeLibrary != nullptr
                          ? FT_New_Face(YFreeTypeLibrary, reinterpret_cast<const char*>(path.GetData()), 0, &face)
                          : FT_Err_Invalid_Library_Handle;
    Opened(error, face);
}

void YFont::LoadFromMemory(const void* data, int32_t size)
{
    Close();
    if (data == nullptr || size <= 0)
        throw YException(YString(), "Unknown font file format.");
    fontData_ = new uint8_t[static_cast<size_t>(size)];
    std::memcpy(fontData_, data, static_cast<size_t>(size));
    FT_Face face = nullptr;
    const int error = YFreeTypeLibrary != nullptr ? FT_New_Memory_Face(YFreeTypeLibrary, fontData_, size, 0, &face)
                                                  : FT_Err_Invalid_Library_Handle;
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
