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

    // Copy copies whole pixels (alpha ignored); Alphablend into a DIB target blends through
    // GDI; every other operation runs its kernel.
    void BitBlt(YRectangle destination, YBitmap* source, int32_t sourceX, int32_t sourceY, int32_t alpha,
                YColorOp op) override;
    // Copy between two DIB bitmaps goes through GDI StretchBlt, Alphablend into a DIB target
    // through GDI AlphaBlend; otherwise the stretch kernel of the operation.
    void StretchBlt(YRectangle destination, YBitmap* source, YRectangle sourceRectangle, int32_t alpha,
                    YColorOp op) override;

    // The bitmap is not owned and may be replaced between paints.
    void SetBitmap(YBitmap* bitmap) { bitmap_ = bitmap; }
    YBitmap* GetBitmap() const { return bitmap_; }
    void SetGDIAllowed(bool allowed) { gdiAllowed_ = allowed; }
    bool IsGDIAllowed() const { return gdiAllowed_; }

    // Makes sure the bitmap has its premultiplied GDI copy; false for an empty bitmap.
    static bool PrepareBitmap(YBitmap* bitmap);
    // Drops the premultiplied copy after the bitmap's pixels changed.
    static void UpdateBitmap(YBitmap* bitmap);

private:
    YBitmap* bitmap_ = nullptr;
    bool gdiAllowed_ = false;
};
