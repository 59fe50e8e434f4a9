#pragma once
// The drawer that draws into a YBitmap: with the software kernels of each pixel operation,
// and through GDI into the bitmap's DIB section for the cases that GDI does as well. Its
// drawing operations are boundaries: a YException is dropped, anything else reported.
#include "graphics/YDrawer.h"

class YDrawerToYBitmap : public YDrawer
{
public:
    // No bitmap yet and GDI not allowed.
    YDrawerToYBitmap();
    explicit YDrawerToYBitmap(YBitmap* bitmap, bool gdiAllowed = false);
    ~YDrawerToYBitmap() override;

    int32_t GetWidth() const override;
    int32_t GetHeight() const override;
    YRectangle GetClipRectangle() const override;
    void SetClipRectangle(const YRectangle& rectangle) override;

    // Every drawing slot runs one kernel instance of its operation, after the fast paths:
    // exact fills and copies, and GDI where the target's pixels are its DIB section (for the
    // round shapes only when GDI is allowed). Sources in palette mode are converted to 32-bit
    // pixels first; a palette target draws nothing. The composite slots are boundaries: a
    // YException ends the call, anything else is reported.
    void PatBlt(YRectangle destination, YBitmap* source, YRectangle sourceRectangle, int32_t alpha,
                YColorOp op) override;
    void BitBlt(YRectangle destination, YBitmap* source, int32_t sourceX, int32_t sourceY, int32_t alpha,
                YColorOp op) override;
    void DrawAlphaMask(YRectangle destination, YAlphaMask* mask, int32_t maskX, int32_t maskY, YColor colour,
                       YColorOp op) override;
    void StretchBlt(YRectangle destination, YBitmap* source, YRectangle sourceRectangle, int32_t alpha,
                    YColorOp op) override;
    void StretchBltH(YRectangle destination, YBitmap* source, YRectangle sourceRectangle, int32_t alpha,
                     YColorOp op) override;
    void StretchBltV(YRectangle destination, YBitmap* source, YRectangle sourceRectangle, int32_t alpha,
                     YColorOp op) override;
    // The text through DrawText of the operation; fonts of more than 10 pixels' line height
    // first get a shadow of the inverted colour one pixel right and down, at the drawer's
    // text shadow level.
    void AlignedTextOut(YFont* font, YRectangle rectangle, const YString& text, int32_t alignment, YColor colour,
                        YColorOp op) override;
    void Rectangle(YRectangle rectangle, YColor colour, YColorOp op) override;
    void FillRectangle(YRectangle rectangle, YColor colour, YColorOp op) override;
    void FillRectangleGradient(YRectangle rectangle, YColor first, YColor second, int32_t direction,
                               YColorOp op) override;
    void RoundRectangle(YRectangle rectangle, int32_t radius, YColor colour, YColorOp op) override;
    void FillRoundRectangle(YRectangle rectangle, int32_t radius, YColor colour, YColorOp op) override;
    void Circle(int32_t centreX, int32_t centreY, int32_t radius, YColor colour, YColorOp op) override;
    void FillCircle(int32_t centreX, int32_t centreY, int32_t radius, YColor colour, YColorOp op) override;
    // The integer and fractional pens live in the bitmap. PolyLine through GDI draws the open
    // figure with a one-pixel pen and leaves the pen; FillPolygon through GDI fills with a
    // solid brush and outlines with the pen.
    void MoveTo(const YVector2DT<int32_t>& point) override;
    void LineTo(const YVector2DT<int32_t>& point, YColor colour, YColorOp op) override;
    void MoveToAntialiased(const YVector2DT<double>& point) override;
    void LineToAntialiased(const YVector2DT<double>& point, YColor colour, YColorOp op) override;
    void PolyLine(const YArray<YVector2DT<int32_t>>& points, YColor colour, YColorOp op) override;
    void FillPolygon(const YArray<YVector2DT<int32_t>>& points, YColor colour, YColorOp op) override;
    YColor GetPixel(const YVector2DT<int32_t>& point) override;
    void SetPixel(const YVector2DT<int32_t>& point, YColor colour) override;

    // The bitmap is not owned and may be replaced between paints.
    void SetBitmap(YBitmap* bitmap) { bitmap_ = bitmap; }
    YBitmap* GetBitmap() const { return bitmap_; }
    void SetGDIAllowed(bool allowed) { gdiAllowed_ = allowed; }
    bool IsGDIAllowed() const { return gdiAllowed_; }

    // Makes sure the bitmap has 32-bit pixels and its premultiplied GDI copy; false for an
    // empty bitmap or when the copy cannot be made.
    static bool PrepareBitmap(YBitmap* bitmap);
    // Drops the premultiplied copy after the bitmap's pixels changed.
    static void UpdateBitmap(YBitmap* bitmap);
    // (Re)creates the bitmap at the size with its pixels in a DIB section.
    static void CreateBitmap(YBitmap* bitmap, int32_t width, int32_t height);

private:
    // The target when kernels can draw into it: 32-bit pixels present.
    YBitmap* Target() const;
    // Whether the round shapes may take GDI: allowed, a DIB target, an opaque enough colour.
    bool ShapeThroughGDI(YColor colour, YColorOp op) const;

    YBitmap* bitmap_ = nullptr;
    bool gdiAllowed_ = false;
};
