#pragma once
// The drawing layer's image: 32-bit pixels (or a 256-colour palette with 8-bit indices), an
// inclusive clip rectangle, optionally the DIB section that shares or shows the pixels and a
// premultiplied GDI copy for AlphaBlend, and the pens of the line operations. Also the
// per-pixel steps of every pixel operation and the clip helpers the kernels share.
#include "core/YObject.h"
#include "graphics/YAttachmentTable.h"
#include "graphics/YColor.h"
#include "graphics/YColorOp.h"
#include "graphics/YGDIObject.h"
#include "graphics/YRectangle.h"
#include "graphics/YVector2DT.h"

#include <algorithm>
#include <cstdint>
#include <emmintrin.h>

template <class T>
class YArray;
class YAlphaMask;
class YEdgeArray;
class YFont;
class YResourceEntry;
class YStream;
class YString;
struct YTextLineIterator;

// What a 32-bit bitmap and an alpha mask share: size, clip rectangle, attachments.
class YBaseBitmap : public YObject
{
public:
    YBaseBitmap() = default;
    YBaseBitmap(const YBaseBitmap&) = delete;
    YBaseBitmap& operator=(const YBaseBitmap&) = delete;
    ~YBaseBitmap() override;

    int32_t GetWidth() const { return width_; }
    int32_t GetHeight() const { return height_; }
    const YRectangle& GetClipRectangle() const { return clip_; }
    YAttachment* GetAttachments() { return attachments_.entries; }

    // Frees every used entry, deleting the objects of kind 2.
    void ClearAttachments();

protected:
    int32_t width_ = 0;
    int32_t height_ = 0;
    YRectangle clip_;

private:
    YAttachmentTable attachments_;
};

// One 16 x 16 tile of an alpha mask: a uniform coverage or a block of 256 coverage bytes.
struct YAlphaMaskTile
{
    uint8_t value = 0;
    uint8_t* block = nullptr;

    YAlphaMaskTile() = default;
    YAlphaMaskTile(const YAlphaMaskTile&) = delete;
    YAlphaMaskTile& operator=(const YAlphaMaskTile&) = delete;
    ~YAlphaMaskTile() { delete[] block; }
};

class YBitmap : public YBaseBitmap
{
public:
    static constexpr int32_t PaletteBytes = 256 * 4;

    YBitmap();
    // A deep copy without GDI copies.
    YBitmap(const YBitmap& other);
    YBitmap& operator=(const YBitmap&) = delete;
    YBitmap(int32_t width, int32_t height, bool system);
    ~YBitmap() override;

    virtual void CopyFrom(const YBitmap& other);
    // Sizes the mask like the bitmap and stores every pixel's alpha as its coverage.
    virtual void ExtractAlphaMask(YAlphaMask& mask) const;
    virtual YSysBitmap* CreateSysBitmap();
    virtual YSysBitmap* CreatePremultipliedSysBitmap();
    virtual void FreePremultipliedSysBitmap();

    // (Re)allocates 32-bit pixels; with system they live in a DIB section. Contents unset.
    void Create(int32_t width, int32_t height, bool system);
    // Palette mode with 256 entries copied from palette; the indices live in an 8-bit DIB
    // section when its rows need no padding (width a multiple of 4), else in the block.
    void CreatePalette(int32_t width, int32_t height, const YColor* palette);

    // Scales the whole picture to the size (bilinear, Copy); the result lives in a DIB section.
    void Resize(int32_t width, int32_t height);
    // Creates this bitmap at the size with a DIB section and stretches the whole source over
    // it. A palette source is converted to 32-bit pixels first.
    void ResizeFrom(YBitmap& source, int32_t width, int32_t height);
    // A palette bitmap becomes the same picture in 32-bit pixels, in a DIB section when it had
    // one, keeping its clip rectangle; other bitmaps stay as they are. The blit and stretch
    // kernels read 4-byte pixels, so their palette sources come through here.
    void ConvertToPixels32();
    // The icon's colour bitmap with alpha 0 wherever its mask is set; false when GDI cannot
    // give the icon's bitmaps or read them.
    bool FromIcon(HICON icon);
    // FromIcon with an icon the caller owns, which is destroyed afterwards (null: false).
    bool FromOwnedIcon(HICON icon);

    // Colour filters over every pixel, or every palette entry. Colorize: the colour's hue with
    // each pixel's saturation and value; Tint: its hue and saturation with each pixel's value;
    // both blended by the colour's alpha. AdjustSaturation: saturation S becomes
    // offset + S x factor. Alpha is never changed.
    void Colorize(YColor colour);
    void Tint(YColor colour);
    void AdjustSaturation(int32_t offset, float factor);
    // (contrast x (d - 127)) / 255 + brightness + 127 per channel inside the clip rectangle;
    // contrast 255 and brightness 0 change nothing. 32-bit bitmaps only.
    void AdjustContrast(int32_t contrast, int32_t brightness);

    // Marks the bitmap empty without freeing (its buffers were handed on).
    void Reset();
    void Free();
    // Takes the other's buffers; the caller resets the other at once.
    void TakeOver(YBitmap& other);
    // Reads a GDI bitmap's pixels into a buffer of this bitmap's own; false when GDI fails.
    bool FromSysBitmap(YSysBitmap* bitmap);

    void SetClipRectangle(const YRectangle& rectangle);
    void ResetClipRectangle();

    // Whole-bitmap operations; in palette mode they work on the 256 entries.
    void Fill(uint32_t colour);
    // Sets every pixel of the rectangle within the clip rectangle to the colour (no blending);
    // 32-bit bitmaps only.
    void SetRectangle(YRectangle rectangle, uint32_t colour);
    // Writes the colour (no blending) into the rectangle's outline within the clip rectangle:
    // the top and bottom rows, then the left and right columns between them.
    void FrameRectangle(const YRectangle& rectangle, uint32_t colour);
    // Copies the source's block at (sourceX, sourceY) into the target rectangle within the clip
    // rectangle, the source alpha scaled by the opacity (255 copies it unchanged); what lies
    // outside the source is left. 32-bit bitmaps only.
    void CopyBlockWithOpacity(const YBitmap& source, int32_t sourceX, int32_t sourceY, YRectangle target,
                              uint8_t opacity);
    void SetAlpha(uint8_t alpha);
    void InvertColors();
    void FlipVertical();
    static void CopyPalette(YColor* destination, const YColor* source);

    // Blit of the source from (sx, sy) into the destination rectangle; only the Copy
    // instance lives here.
    template <YColorOp Op>
    void BitBlt(YRectangle rectangle, YBitmap* source, int32_t sx, int32_t sy);

    // One-to-one blit through the source step of Op with the global alpha colour.alpha; one
    // instance per pixel operation 1 to 16. 32-bit bitmaps only.
    template <YColorOp Op>
    void BitBltOp(int32_t left, int32_t top, int32_t right, int32_t bottom, YBitmap* source, int32_t sx, int32_t sy,
                  YColor colour);
    // Scaled blits sampling the source bilinearly (source right and bottom inclusive):
    // along both axes, along x with the source rows repeated, along y with the columns
    // repeated. One instance per pixel operation 1 to 16. 32-bit bitmaps only.
    template <YColorOp Op>
    void StretchBlt(int32_t dl, int32_t dt, int32_t dr, int32_t db, YBitmap* source, float sl, float st, float sr,
                    float sb, YColor colour);
    template <YColorOp Op>
    void StretchBltH(int32_t dl, int32_t dt, int32_t dr, int32_t db, YBitmap* source, float sl, int32_t st, float sr,
                     int32_t sb, YColor colour);
    template <YColorOp Op>
    void StretchBltV(int32_t dl, int32_t dt, int32_t dr, int32_t db, YBitmap* source, int32_t sl, float st, int32_t sr,
                     float sb, YColor colour);

    // Clips a blit against this bitmap's clip rectangle and the source's size; true when
    // nothing is left to draw.
    bool ClipBlit(YRectangle& rectangle, const YBaseBitmap* source, int32_t& sx, int32_t& sy) const;
    // The line clipped to the clip rectangle; false when nothing of it is visible.
    bool ClipLine(YVector2DT<double>& p1, YVector2DT<double>& p2) const;
    // The colour at a fractional position (32-bit bitmaps).
    YColor SampleBilinear(float x, float y) const;
    // A sample position along one axis of size pixels: the left (upper) neighbour and the
    // 8-bit weight of the other. The stretch kernels compute a row's columns once per call.
    struct SamplePoint
    {
        int32_t index = 0;
        int32_t weight = 0;
    };
    static SamplePoint SamplePosition(float position, int32_t size);
    // The sample of SampleBilinear at two positions of this bitmap (32-bit pixels present).
    YColor SampleAt(SamplePoint x, SamplePoint y) const;
    // The mix of two neighbours at upper and two at lower with the weights fx and fy, for a
    // bitmap at least two pixels wide and high.
    static YColor MixFour(const YColor* upper, const YColor* lower, int32_t fx, int32_t fy);

    // Clipped one-pixel spans with the solid step of Op at full coverage.
    template <YColorOp Op>
    void HorizontalLine(int32_t x1, int32_t y, int32_t x2, YColor colour);
    template <YColorOp Op>
    void VerticalLine(int32_t x, int32_t y1, int32_t y2, YColor colour);

    // Shape outlines and the disc; one instance per pixel operation 1 to 16, each pixel
    // clipped on its own.
    template <YColorOp Op>
    void DrawRectangle(const YRectangle& rectangle, YColor colour);
    template <YColorOp Op>
    void RoundRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t radius, YColor colour);
    template <YColorOp Op>
    void DrawCircle(const YVector2DT<int32_t>& centre, int32_t radius, YColor colour);
    template <YColorOp Op>
    void FillCircle(const YVector2DT<int32_t>& centre, int32_t radius, YColor colour);

    // The clipped rectangle through the solid step of Op at full coverage.
    template <YColorOp Op>
    void FillRectangle(const YRectangle& rectangle, YColor colour);
    // The source rectangle repeated over the destination, its phase counted from the origin
    // (so clipping never moves the pattern), through the source step of Op with the global
    // alpha colour.alpha. The source rectangle must lie inside the source.
    template <YColorOp Op>
    void PatBlt(const YRectangle& destination, YBitmap* source, const YRectangle& sourceRectangle, YColor colour,
                int32_t originX, int32_t originY);
    // The colour through the mask's coverage; mask pixel (maskX, maskY) lands on the
    // rectangle's top-left corner. A mask with spans is visited along its runs only.
    template <YColorOp Op>
    void DrawAlphaMask(const YRectangle& rectangle, const YAlphaMask* mask, int32_t maskX, int32_t maskY,
                       YColor colour);
    // The filled round rectangle with anti-aliased corners; radius 0 fills each pixel once.
    template <YColorOp Op>
    void FillRoundRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t radius, YColor colour);

    // Text laid out in the rectangle (text flags) and drawn glyph by glyph through the mask
    // kernel of Op; glyphs are clipped only by the clip rectangle. One instance per operation.
    template <YColorOp Op>
    void DrawText(const YRectangle& rectangle, const YString& text, YFont* font, uint8_t flags, YColor colour);
    // Draws the lines of a started layout from its current line on.
    template <YColorOp Op>
    void DrawTextLines(YTextLineIterator lines, YColor colour);

    // Plot spans: the Modulate step at full coverage, then the alpha byte set to alpha.
    void HorizontalLineModulate(int32_t x1, int32_t y, int32_t x2, YColor colour, uint8_t alpha);
    void VerticalLineModulate(int32_t x, int32_t y1, int32_t y2, YColor colour, uint8_t alpha);
    // Clipped spans that write the colour with the alpha into each pixel, blending nothing
    // (the waveform image draws its columns and rows with them).
    void DrawVerticalLine(int32_t x, int32_t y0, int32_t y1, YColor colour, uint8_t alpha);
    void DrawHorizontalLine(int32_t x0, int32_t x1, int32_t y, YColor colour, uint8_t alpha);
    // Blends every interior pixel with the mean of its four neighbours (amount 0 to 1).
    void Soften(float amount);

    // Tag of the line walk with the two-colour checker pixel.
    struct Checker
    {};

    // The clipped line with both end pixels: a walk along the major axis that splits 255 of
    // coverage between the walked pixel and its neighbour across the ideal line. A line and
    // its reverse draw the same. One instance per pixel operation 1 to 16.
    template <YColorOp Op>
    void DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, YColor colour);
    // The same walk with the checker pixel (first colour where x + y is even); coverage only
    // decides which pixels are plotted.
    void DrawLine(Checker, int32_t x0, int32_t y0, int32_t x1, int32_t y1, YColor first, YColor second);
    // The same walk writing the colour with the alpha ((alpha + 1) x coverage) >> 8.
    void DrawLineAntialiased(int32_t x0, int32_t y0, int32_t x1, int32_t y1, YColor colour, uint8_t alpha);
    // From the pen to the point, then the pen moves there; nothing at all when the point is the
    // pen.
    template <YColorOp Op>
    void LineTo(const YVector2DT<int32_t>& point, YColor colour);
    void LineToWithAlpha(const YVector2DT<int32_t>& point, YColor colour, uint8_t alpha);
    // The pen goes to the first point, then a line to each point that differs from the pen;
    // the figure stays open and each joint is plotted twice. An empty list does nothing.
    template <YColorOp Op>
    void PolyLine(const YArray<YVector2DT<int32_t>>& points, YColor colour);

    // Fractional lines: 2 x 2 splats one pixel length apart along the clipped segment. A point
    // that is not finite draws nothing, and neither does a clip rectangle one pixel wide or high.
    template <YColorOp Op>
    void DrawLineFractional(double x0, double y0, double x1, double y1, YColor colour);
    // From the fractional pen to the point, then the pen moves there; nothing when the point
    // lies within 1e-50 of the pen.
    template <YColorOp Op>
    void LineToAntialiased(const YVector2DT<double>& point, YColor colour);

    // Scan-line fill of the closed outline through the points: every pixel inside and on the
    // non-horizontal edges gets the solid step of Op at full coverage.
    template <YColorOp Op>
    void FillPolygon(const YArray<YVector2DT<int32_t>>& points, YColor colour);
    // The fill of an edge table (which it sorts).
    template <YColorOp Op>
    void FillEdges(YEdgeArray& edges, YColor colour);

    // PNG through libpng; failures throw YException (code 0).
    void ReadPNG(YStream& stream);
    void WritePNG(YStream& stream);
    void LoadPNG(const YString& fileName);
    void SavePNG(const YString& fileName);
    // TGA: true colour of 8, 16, 24 or 32 bits (in a DIB section when system is set) or
    // colour-mapped with up to 256 entries of 24 or 32 bits (palette mode), raw or run-length
    // encoded, always top first afterwards. Failures throw YException (code 256) and leave the
    // bitmap as far as the read came.
    void ReadTGA(YStream& stream, bool system);
    // From the entry's bytes, inflating a compressed entry on the way.
    void ReadTGAResource(YResourceEntry& entry, bool system);

    // Per-pixel steps. Source form: a source pixel with the global alpha g (0..255). Solid
    // form: one colour with the coverage k (0..255).
    template <YColorOp Op>
    static void SourcePixel(YColor& d, const YColor& s, int32_t g)
    {
        Step<Op>(d, s, ((s.alpha + 1) * g) >> 8);
    }
    template <YColorOp Op>
    static void SolidPixel(YColor& d, const YColor& c, int32_t k)
    {
        Step<Op>(d, c, ((c.alpha + 1) * k) >> 8);
    }
    // Two colours alternating with the parity of x + y, each blended with its own alpha.
    static void CheckerboardPixel(YColor& d, int32_t x, int32_t y, const YColor& first, const YColor& second);

    bool IsPaletteMode() const { return paletteMode_; }
    // 32-bit mode: the pixels, rows of width, top first.
    YColor* GetPixels() const { return reinterpret_cast<YColor*>(pixels_); }
    YColor& PixelAt(int32_t x, int32_t y) const { return GetPixels()[x + static_cast<intptr_t>(y) * width_]; }
    // Palette mode: the 256 entries and the index rows.
    YColor* GetPalette() const { return reinterpret_cast<YColor*>(pixels_); }
    uint8_t* GetIndices() const;
    YSysBitmap* GetSysBitmap() const { return sysBitmap_; }
    // Whether the pixels (palette mode: the indices) are the DIB section's memory, not our own:
    // only then does drawing through GDI reach the pixels.
    bool PixelsInSysBitmap() const;
    YSysBitmap* GetPremultipliedSysBitmap() const { return premultiplied_; }
    YVector2DT<int32_t>& Pen() { return pen_; }
    YVector2DT<double>& PenAntialiased() { return penAntialiased_; }

private:
    static int32_t Blend(int32_t x, int32_t d, int32_t w) { return (x * w + d * (255 - w)) >> 8; }
    static uint8_t Clamp(int32_t value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }
    template <class Channel>
    static void EachChannel(YColor& d, const YColor& x, Channel&& channel)
    {
        d.blue = static_cast<uint8_t>(channel(x.blue, d.blue));
        d.green = static_cast<uint8_t>(channel(x.green, d.green));
        d.red = static_cast<uint8_t>(channel(x.red, d.red));
    }
    static void ColorStep(YColor& d, const YColor& x, int32_t w);
    template <YColorOp Op>
    static void Step(YColor& d, const YColor& x, int32_t w);

    void SetIndexPointer(uint8_t* indices);
    // The blit and stretch kernels read and write 4-byte pixels: both must be 32-bit bitmaps
    // with pixels (palette rows would be read past the palette).
    bool CanBlitFrom(const YBitmap* source) const
    {
        return source && pixels_ && source->pixels_ && !paletteMode_ && !source->paletteMode_;
    }
    // The pixel kernels write 4-byte pixels: a palette bitmap's block holds none.
    bool HasPixels32() const { return pixels_ && !paletteMode_; }
    // Every colour of the bitmap: the pixels, or the palette entries.
    YColor* Colours(int32_t& count) const;

    bool paletteMode_ = false;
    uint8_t* pixels_ = nullptr;
    YSysBitmap* sysBitmap_ = nullptr;
    YSysBitmap* premultiplied_ = nullptr;
    YVector2DT<int32_t> pen_;
    YVector2DT<double> penAntialiased_;
};

template <>
void YBitmap::BitBlt<YColorOp::Copy>(YRectangle rectangle, YBitmap* source, int32_t sx, int32_t sy);

// Cohen-Sutherland clip of p1-p2 against the rectangle (right and bottom being the last
// pixel's index); false when nothing is visible or the rectangle is degenerate.
bool ClipLineToRectangle(double left, double top, double right, double bottom, YVector2DT<double>& p1,
                         YVector2DT<double>& p2);
// The same on pixel indices, computed wide so that no end point can overflow; afterwards
// p1.x <= p2.x.
bool ClipLineToRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom, YVector2DT<int32_t>& p1,
                         YVector2DT<int32_t>& p2);

// a x b / c truncated toward zero, the product taken in 128 bits when 64 do not hold it (the
// products of two 32-bit coordinate differences); the quotient must fit in 64 bits.
inline int64_t YMulDiv(int64_t a, int64_t b, int64_t c)
{
    int64_t product;
    if (!__builtin_mul_overflow(a, b, &product))
        return product / c;
    return static_cast<int64_t>(static_cast<__int128>(a) * b / c);
}

template <YColorOp Op>
void YBitmap::Step(YColor& d, const YColor& x, int32_t w)
{
    if constexpr (Op == YColorOp::Alphablend) {
        EachChannel(d, x, [w](int32_t xc, int32_t dc) { return Blend(xc, dc, w); });
    } else if constexpr (Op == YColorOp::Modulate) {
        EachChannel(d, x, [w](int32_t xc, int32_t dc) { return Blend(((dc + 1) * xc) >> 8, dc, w); });
    } else if constexpr (Op == YColorOp::Copy) {
        d = YColor(x.blue, x.green, x.red, static_cast<uint8_t>(w));
    } else if constexpr (Op == YColorOp::Overlay) {
        if (d.alpha == 0) {
            d = YColor(x.blue, x.green, x.red, static_cast<uint8_t>(w));
        } else {
            EachChannel(d, x, [w](int32_t xc, int32_t dc) { return Blend(xc, dc, w); });
            d.alpha = static_cast<uint8_t>(std::min(255, d.alpha + w));
        }
    } else if constexpr (Op == YColorOp::Color) {
        ColorStep(d, x, w);
    } else if constexpr (Op == YColorOp::Invert) {
        EachChannel(d, x, [w](int32_t, int32_t dc) { return Blend(255 - dc, dc, w); });
    } else if constexpr (Op == YColorOp::Add) {
        EachChannel(d, x, [w](int32_t xc, int32_t dc) { return std::min(255, dc + (((xc + 1) * w) >> 8)); });
    } else if constexpr (Op == YColorOp::Subtract) {
        EachChannel(d, x, [w](int32_t xc, int32_t dc) { return std::max(0, dc - (((xc + 1) * w) >> 8)); });
    } else if constexpr (Op == YColorOp::Lighten || Op == YColorOp::Darken) {
        const int32_t s = std::max({x.blue, x.green, x.red});
        const int32_t m = std::max({d.blue, d.green, d.red});
        int32_t n;
        if constexpr (Op == YColorOp::Lighten)
            n = std::min(255, m + (((s + 1) * w) >> 8));
        else
            n = std::max(0, m - (((256 - s) * w) >> 8));
        if (m == 0)
            d.blue = d.green = d.red = static_cast<uint8_t>(n);
        else
            EachChannel(d, x, [n, m](int32_t, int32_t dc) { return dc * n / m; });
    } else if constexpr (Op == YColorOp::Difference) {
        EachChannel(d, x, [w](int32_t xc, int32_t dc) {
            const int32_t e = std::max(0, xc - (((dc + 1) * 255) >> 8));
            return Blend(e, dc, w);
        });
    } else if constexpr (Op == YColorOp::IncContrast) {
        EachChannel(d, x, [w](int32_t xc, int32_t dc) {
            return Blend(Clamp((4335 - 16 * xc) * (dc - 127) / 255 + 127), dc, w);
        });
    } else if constexpr (Op == YColorOp::DecContrast) {
        EachChannel(d, x, [w](int32_t xc, int32_t dc) { return Blend(Clamp((dc - 127) * xc / 255 + 127), dc, w); });
    } else if constexpr (Op == YColorOp::LightenByContrast) {
        EachChannel(d, x, [w](int32_t xc, int32_t dc) {
            const int32_t q = 255 - (((xc + 1) * w) >> 8);
            return q == 0 ? 255 : std::min(255, dc * 255 / q);
        });
    } else if constexpr (Op == YColorOp::DarkenByContrast) {
        EachChannel(d, x, [w](int32_t xc, int32_t dc) {
            const int32_t t = ((256 - xc) * w) >> 8;
            return t == 255 ? 0 : Clamp((dc - t) * 255 / (255 - t));
        });
    } else if constexpr (Op == YColorOp::AddAndOverflow) {
        EachChannel(d, x, [](int32_t xc, int32_t dc) { return (dc + xc) & 255; });
    } else {
        static_assert(Op != Op, "no step for this pixel operation");
    }
}

template <YColorOp Op>
void YBitmap::HorizontalLine(int32_t x1, int32_t y, int32_t x2, YColor colour)
{
    if (!HasPixels32() || y < clip_.top || y > clip_.bottom)
        return;
    const int32_t start = std::max(std::min(x1, x2), clip_.left);
    const int32_t end = std::min(std::max(x1, x2), clip_.right);
    YColor* row = GetPixels() + static_cast<intptr_t>(y) * width_;
    for (int32_t x = start; x <= end; ++x)
        SolidPixel<Op>(row[x], colour, 255);
}

template <YColorOp Op>
void YBitmap::VerticalLine(int32_t x, int32_t y1, int32_t y2, YColor colour)
{
    if (!HasPixels32() || x < clip_.left || x > clip_.right)
        return;
    const int32_t start = std::max(std::min(y1, y2), clip_.top);
    const int32_t end = std::min(std::max(y1, y2), clip_.bottom);
    for (int32_t y = start; y <= end; ++y)
        SolidPixel<Op>(PixelAt(x, y), colour, 255);
}

inline YBitmap::SamplePoint YBitmap::SamplePosition(float position, int32_t size)
{
    // Truncation toward zero, then the clamps that keep index + 1 inside.
    int32_t i = static_cast<int32_t>(position);
    if (i < 0)
        i = 0;
    else if (size > 1 && i >= size - 1)
        i = size - 2;
    else if (size == 1)
        i = 0;
    return SamplePoint{i, static_cast<int32_t>((position - static_cast<float>(i)) * 255.0f) & 255};
}

inline YColor YBitmap::MixFour(const YColor* upper, const YColor* lower, int32_t fx, int32_t fy)
{
    // Both rows' two neighbours at once in 16-bit lanes: the same sums, shifted by 8.
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(upper)), zero);
    const __m128i bottom = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(lower)), zero);
    auto weights = [](int32_t f) {
        return _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(255 - f)), _mm_set1_epi16(static_cast<short>(f)));
    };
    auto pairMix = [](__m128i pair, __m128i w) {
        const __m128i product = _mm_mullo_epi16(pair, w);
        return _mm_srli_epi16(_mm_add_epi16(product, _mm_srli_si128(product, 8)), 8);
    };
    const __m128i wx = weights(fx);
    const __m128i rows = _mm_unpacklo_epi64(pairMix(top, wx), pairMix(bottom, wx));
    const __m128i mixed = pairMix(rows, weights(fy));
    return YColor::FromValue(static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(mixed, zero))));
}

inline YColor YBitmap::SampleBilinear(float x, float y) const
{
    if (!pixels_ || paletteMode_)
        return YColor();
    return SampleAt(SamplePosition(x, width_), SamplePosition(y, height_));
}

// Inline: the stretch kernels take one sample per pixel.
inline YColor YBitmap::SampleAt(SamplePoint x, SamplePoint y) const
{
    const int32_t ix = x.index, iy = y.index, fx = x.weight, fy = y.weight;
    auto mix = [](const YColor& a, const YColor& b, int32_t f) {
        auto channel = [f](int32_t ca, int32_t cb) { return static_cast<uint8_t>((cb * f + ca * (255 - f)) >> 8); };
        return YColor(channel(a.blue, b.blue), channel(a.green, b.green), channel(a.red, b.red),
                      channel(a.alpha, b.alpha));
    };
    if (width_ >= 2 && height_ >= 2) {
        const YColor* p = &PixelAt(ix, iy);
        return MixFour(p, p + width_, fx, fy);
    }
    // A one-column bitmap has no right neighbour: its rows are taken as they are.
    auto row = [&](int32_t ry) { return width_ < 2 ? PixelAt(ix, ry) : mix(PixelAt(ix, ry), PixelAt(ix + 1, ry), fx); };
    const YColor top = row(iy);
    const YColor bottom = height_ < 2 ? PixelAt(ix, iy) : row(iy + 1);
    return mix(top, bottom, fy);
}
