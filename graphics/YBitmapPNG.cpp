// PNG reading and writing through libpng. libpng reports errors by a long jump; every jump
// lands in one of the small functions below, which set their jump point and hold no C++
// object that needs destroying. The stream callbacks catch the stream's exceptions and turn
// them into libpng errors only after the handler has ended, so no jump crosses a live C++
// frame or exception either.
#include "graphics/YBitmap.h"

#include "system/YStdFileStream.h"
#include "system/YStream.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace {

// What ReadHeader learns about the image, in fixed arrays, so it stays plain data that a long jump
// may pass over. The two counts are filled in for palette images only; the zeroed session leaves
// them at 0 for the other types.
struct PngHeader
{
    png_uint_32 width;
    png_uint_32 height;
    int bitDepth;
    int colourType;
    int passes;
    // Measured after libpng's conversions, not as stored in the file. It stays 0 when ReadHeader
    // leaves early over an unusable palette.
    png_size_t rowBytes;
    int paletteCount;
    png_color palette[PNG_MAX_PALETTE_LENGTH];
    int transparentCount;
    png_byte transparency[PNG_MAX_PALETTE_LENGTH];
};

// Plain data shared by the C++ side and the jump-guarded steps.
struct PngSession
{
    png_structp png;
    png_infop info;
    // Borrowed from the caller. libpng keeps a bare pointer to the session and the callbacks reach
    // the stream through it, so both must stay in place while libpng works.
    YStream* stream;
    PngHeader header;
};

// libpng requires that an error handler never returns. The jump makes the active setjmp yield 1,
// so the guarded function returns false; the message is dropped, and the C++ side throws its own
// text.
void QuietError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void QuietWarning(png_structp, png_const_charp) {}

// Succeeds only when the stream delivers exactly the requested length: 5 bytes for a request of 8
// count as an error, as does a length that does not fit the stream's 32-bit count.
void ReadCallback(png_structp png, png_bytep data, png_size_t length)
{
    auto* session = static_cast<PngSession*>(png_get_io_ptr(png));
    bool complete = false;
    try {
        complete = length <= static_cast<png_size_t>(INT32_MAX) &&
                   session->stream->Read(data, static_cast<int32_t>(length)) == static_cast<int32_t>(length);
    } catch (...) {
        complete = false;
    }
    if (!complete)
        png_error(png, "read error");
}

// Write's result is not examined, so a stream signals failure here by throwing; a length above
// INT32_MAX is refused without calling it.
void WriteCallback(png_structp png, png_bytep data, png_size_t length)
{
    auto* session = static_cast<PngSession*>(png_get_io_ptr(png));
    bool written = false;
    try {
        if (length <= static_cast<png_size_t>(INT32_MAX)) {
            session->stream->Write(data, static_cast<int32_t>(length));
            written = true;
        }
    } catch (...) {
        written = false;
    }
    if (!written)
        png_error(png, "write error");
}

void FlushCallback(png_structp png)
{
    auto* session = static_cast<PngSession*>(png_get_io_ptr(png));
    bool flushed = false;
    try {
        session->stream->Flush();
        flushed = true;
    } catch (...) {
        flushed = false;
    }
    if (!flushed)
        png_error(png, "flush error");
}

// Reads the header and sets libpng up to deliver 8-bit rows: one index or grey byte a pixel
// for grey and palette images, B, G, R, A for every other type.
bool ReadHeader(PngSession* session)
{
    // A libpng error in any later call comes back to this line with 1. The jump point is valid
    // only while this function runs, so each guarded step sets its own before its first libpng
    // call.
    if (setjmp(png_jmpbuf(session->png)))
        return false;
    png_structp png = session->png;
    png_infop info = session->info;
    PngHeader* header = &session->header;
    png_set_read_fn(png, session, ReadCallback);
    png_read_info(png, info);
    png_get_IHDR(png, info, &header->width, &header->height, &header->bitDepth, &header->colourType, nullptr, nullptr,
                 nullptr);
    if (header->bitDepth == 16)
        png_set_strip_16(png);
    // Expanding scales grey values to the full range, so a 1-bit sample 1 becomes 255 and indexes
    // the 256-step grey ramp that ReadPNG builds.
    if (header->colourType == PNG_COLOR_TYPE_GRAY) {
        if (header->bitDepth < 8)
            png_set_expand_gray_1_2_4_to_8(png);
    } else if (header->colourType == PNG_COLOR_TYPE_PALETTE) {
        png_colorp palette = nullptr;
        // png_get_PLTE leaves the count alone when there is no palette. The early return then
        // keeps rowBytes at 0, which the size check in ReadPNG rejects.
        header->paletteCount = 0;
        png_get_PLTE(png, info, &palette, &header->paletteCount);
        // More entries than fit is reported by the caller.
        if (!palette || header->paletteCount > PNG_MAX_PALETTE_LENGTH || header->paletteCount < 0)
            return true;
        std::memcpy(header->palette, palette, sizeof(png_color) * static_cast<size_t>(header->paletteCount));
        png_bytep alphas = nullptr;
        header->transparentCount = 0;
        if (png_get_valid(png, info, PNG_INFO_tRNS)) {
            png_get_tRNS(png, info, &alphas, &header->transparentCount, nullptr);
            if (!alphas || header->transparentCount < 0 || header->transparentCount > PNG_MAX_PALETTE_LENGTH)
                header->transparentCount = 0;
            std::memcpy(header->transparency, alphas, static_cast<size_t>(header->transparentCount));
        }
        // Packing only spreads the samples to one byte each and leaves their values alone, since
        // they are palette indices: a 4-bit 7 stays 7.
        if (header->bitDepth < 8)
            png_set_packing(png);
    } else {
        // Grey with alpha becomes three equal colour bytes plus its own alpha, which gives it the
        // same four-byte layout as the colour types.
        if (header->colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb(png);
        png_set_bgr(png);
        // Adds an opaque alpha byte after B, G, R where the image has no alpha channel; images
        // that have one keep theirs.
        png_set_filler(png, 255, PNG_FILLER_AFTER);
    }
    // 7 for an interlaced image, 1 otherwise. It must be requested before png_read_update_info,
    // which fixes the conversions and makes the row size below reflect them.
    header->passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    header->rowBytes = png_get_rowbytes(png, info);
    return true;
}

// Each pass of an interlaced image fills in only its own pixels and leaves the rest of the row, so
// all passes must go over the same buffer. It must hold height rows of stride bytes.
bool ReadRows(PngSession* session, png_bytep first, png_size_t stride)
{
    if (setjmp(png_jmpbuf(session->png)))
        return false;
    for (int pass = 0; pass < session->header.passes; ++pass) {
        for (png_uint_32 y = 0; y < session->header.height; ++y) {
            png_bytep row = first + y * stride;
            png_read_rows(session->png, &row, nullptr, 1);
        }
    }
    return true;
}

// Destroys libpng's structures on every way out of the C++ side.
class PngGuard
{
public:
    // Holds a reference, so the session must be declared before the guard and thus outlive it. The
    // guard is built before the info structure exists, which is why the destructor accepts a null
    // info.
    PngGuard(PngSession& session, bool writing) : session_(session), writing_(writing) {}
    PngGuard(const PngGuard&) = delete;
    PngGuard& operator=(const PngGuard&) = delete;
    ~PngGuard()
    {
        png_infopp info = session_.info ? &session_.info : nullptr;
        if (writing_)
            png_destroy_write_struct(&session_.png, info);
        else
            png_destroy_read_struct(&session_.png, info, nullptr);
    }

private:
    PngSession& session_;
    bool writing_;
};

[[noreturn]] void ThrowLoadError()
{
    throw YException(YString(), "Error loading a PNG file.");
}

struct PngImage
{
    png_uint_32 width;
    png_uint_32 height;
    bool palette;
    png_color colours[256];
    png_byte alphas[256];
    bool transparent;
    // Points straight into the bitmap's own memory, which must not change or go away until
    // WriteImage returns.
    const uint8_t* pixels; // palette: index rows of width bytes; else B, G, R, A rows
};

// Runs from setting the callbacks to the end chunk under one jump point, so any failure in
// between, the stream's included, yields false.
bool WriteImage(PngSession* session, const PngImage* image)
{
    if (setjmp(png_jmpbuf(session->png)))
        return false;
    png_structp png = session->png;
    png_infop info = session->info;
    png_set_write_fn(png, session, WriteCallback, FlushCallback);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, image->width, image->height, 8,
                 image->palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (image->palette) {
        // All 256 entries are written, as the bitmap does not record how many are in use. The
        // alphas follow only if one of them differs from 255.
        png_set_PLTE(png, info, image->colours, 256);
        if (image->transparent)
            png_set_tRNS(png, info, image->alphas, 256, nullptr);
    } else {
        png_set_bgr(png);
    }
    png_write_info(png, info);
    const png_size_t rowBytes = image->width * (image->palette ? 1u : 4u);
    for (png_uint_32 y = 0; y < image->height; ++y)
        png_write_row(png, image->pixels + y * rowBytes);
    png_write_end(png, info);
    return true;
}

} // namespace

void YBitmap::ReadPNG(YStream& stream)
{
    Free();
    // Zeroing matters: info must be null if the guard runs before it is created, and the counts
    // must be 0 for images without a palette.
    PngSession session{};
    session.stream = &stream;
    session.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &session, QuietError, QuietWarning);
    if (!session.png)
        throw YException(YString(), "Could not initialize libpng.");
    PngGuard guard(session, false);
    session.info = png_create_info_struct(session.png);
    if (!session.info)
        throw YException(YString(), "Could not initialize libpng info structure.");
    if (!ReadHeader(&session))
        ThrowLoadError();
    const PngHeader& header = session.header;
    // Comes before the size check because ReadHeader also returns true for an oversized palette,
    // with rowBytes still 0; the general load error would otherwise hide this one.
    if (header.colourType == PNG_COLOR_TYPE_PALETTE &&
        (header.paletteCount > PNG_MAX_PALETTE_LENGTH || header.paletteCount < 0))
        throw YException(YString(), "Error loading PNG palette.");
    const bool indexed = header.colourType == PNG_COLOR_TYPE_GRAY || header.colourType == PNG_COLOR_TYPE_PALETTE;
    // The rows libpng will deliver must be exactly the rows the bitmap holds.
    const int64_t pixels = int64_t{header.width} * header.height;
    // Four bytes a pixel must fit in 32 bits even for indexed images: 23170 x 23170 passes, 23171
    // x 23171 does not. The row size ties libpng's output to the buffer: a row of 100 pixels must
    // be 100 bytes when indexed, else 400.
    if (header.width == 0 || header.height == 0 || header.width > INT32_MAX || header.height > INT32_MAX ||
        pixels * 4 > INT32_MAX || header.rowBytes != header.width * (indexed ? 1u : 4u))
        ThrowLoadError();
    const auto width = static_cast<int32_t>(header.width);
    const auto height = static_cast<int32_t>(header.height);
    if (indexed) {
        YColor palette[256];
        for (int i = 0; i < 256; ++i)
            palette[i] = YColor(0, 0, 0, 0);
        if (header.colourType == PNG_COLOR_TYPE_GRAY) {
            for (int i = 0; i < 256; ++i)
                palette[i] = YColor(static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i), 255);
        } else {
            for (int i = 0; i < header.paletteCount; ++i)
                palette[i] = YColor(header.palette[i].blue, header.palette[i].green, header.palette[i].red, 255);
            // With 16 colours and 3 alphas, entries 0 to 2 take the file's alpha, 3 to 15 stay at
            // 255, and 16 to 255 stay transparent black.
            for (int i = 0; i < header.transparentCount; ++i)
                palette[i].alpha = header.transparency[i];
        }
        CreatePalette(width, height, palette);
        if (!ReadRows(&session, GetIndices(), static_cast<png_size_t>(width)))
            ThrowLoadError();
    } else {
        Create(width, height, true);
        if (!ReadRows(&session, pixels_, static_cast<png_size_t>(width) * 4))
            ThrowLoadError();
    }
    ResetClipRectangle();
}

void YBitmap::WritePNG(YStream& stream)
{
    if (width_ < 1 || height_ < 1 || !pixels_)
        throw YException(YString(), "Empty image cannot be saved to PNG.");
    PngImage image{};
    image.width = static_cast<png_uint_32>(width_);
    image.height = static_cast<png_uint_32>(height_);
    image.palette = paletteMode_;
    if (paletteMode_) {
        const YColor* palette = GetPalette();
        for (int i = 0; i < 256; ++i) {
            // png_color is ordered red, green, blue, whereas YColor's constructor takes blue
            // first.
            image.colours[i] = png_color{palette[i].red, palette[i].green, palette[i].blue};
            image.alphas[i] = palette[i].alpha;
            image.transparent = image.transparent || palette[i].alpha != 255;
        }
        image.pixels = GetIndices();
    } else {
        image.pixels = pixels_;
    }
    PngSession session{};
    session.stream = &stream;
    session.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &session, QuietError, QuietWarning);
    if (!session.png)
        throw YException(YString(), "Could not initialize libpng.");
    PngGuard guard(session, true);
    session.info = png_create_info_struct(session.png);
    if (!session.info)
        throw YException(YString(), "Could not initialize libpng info structure.");
    if (!WriteImage(&session, &image))
        throw YException(YString(), "Error saving a PNG file.");
}

void YBitmap::LoadPNG(const YString& fileName)
{
    YStdFileStream file(fileName, YFileOpenFlags::Read);
    ReadPNG(file);
}

void YBitmap::SavePNG(const YString& fileName)
{
    // A failed write discards the new file and leaves any old one in place.
    YStdFileStream file(fileName, YFileOpenFlags::Write | YFileOpenFlags::Create);
    WritePNG(file);
    // Reached only when WritePNG succeeded; an exception leaves with the file not explicitly
    // closed.
    file.Close();
}
