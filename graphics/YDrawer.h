#pragma once
// The one drawing interface of controls, styles and graphs. As a concrete class it is a view
// on another drawer: every operation goes on to the target with the destination coordinates
// shifted by the origin, and the view may report a fixed size. It also holds the generic
// tiling, banded stretching and aligned placement, written only in terms of BitBlt and
// StretchBlt. GUI thread only; a view never owns its target.
#include "core/YList.h"
#include "core/YObject.h"
#include "graphics/YColor.h"
#include "graphics/YColorOp.h"
#include "graphics/YRectangle.h"
#include "graphics/YVector2DT.h"

#include <cstdint>

class YAlphaMask;
class YBitmap;
class YFont;
enum class YBitmapFill : uint8_t;

class YDrawer : public YObject
{
public:
    // Placement flags of DrawBitmapAligned.
    static constexpr int32_t AlignLeft = 1;
    static constexpr int32_t AlignRight = 2;
    static constexpr int32_t StretchHorizontally = 4;
    static constexpr int32_t AlignTop = 8;
    static constexpr int32_t AlignBottom = 16;
    static constexpr int32_t StretchVertically = 32;

    // A view on target; a fixed width or height of 0 takes the target's size minus the origin.
    YDrawer(YDrawer* target, int32_t originX, int32_t originY, int32_t fixedWidth = 0, int32_t fixedHeight = 0);
    YDrawer(const YDrawer&) = delete;
    YDrawer& operator=(const YDrawer&) = delete;
    ~YDrawer() override;

    virtual int32_t GetWidth() const;
    virtual int32_t GetHeight() const;
    virtual YBitmap* GetStdBitmap(int32_t index);
    virtual YBitmap* GetStdIcon(int32_t index);
    // -1 asks for the control's own font.
    virtual YFont* GetStdFont(int32_t index);
    virtual YColor GetStateColor(int32_t index);
    // A style metric by index; 0 without a style.
    virtual int32_t GetMetric(int32_t index);
    // The text alpha of the drawn control's state; 255 without a style.
    virtual int32_t GetStateAlpha();
    virtual int32_t ScaleX(int32_t size);
    virtual int32_t ScaleY(int32_t size);
    virtual uint8_t GetState() const;
    virtual void SetState(uint8_t state);
    virtual YRectangle GetClipRectangle() const;
    virtual void SetClipRectangle(const YRectangle& rectangle);

    // Blits take the alpha 0 to 255 (its low byte counts) as the source's global opacity.
    virtual void PatBlt(YRectangle destination, YBitmap* source, YRectangle sourceRectangle, int32_t alpha,
                        YColorOp op);
    virtual void BitBlt(YRectangle destination, YBitmap* source, int32_t sourceX, int32_t sourceY, int32_t alpha,
                        YColorOp op);
    virtual void DrawAlphaMask(YRectangle destination, YAlphaMask* mask, int32_t maskX, int32_t maskY, YColor colour,
                               YColorOp op);
    virtual void StretchBlt(YRectangle destination, YBitmap* source, YRectangle sourceRectangle, int32_t alpha,
                            YColorOp op);
    virtual void StretchBltH(YRectangle destination, YBitmap* source, YRectangle sourceRectangle, int32_t alpha,
                             YColorOp op);
    virtual void StretchBltV(YRectangle destination, YBitmap* source, YRectangle sourceRectangle, int32_t alpha,
                             YColorOp op);
    virtual void DrawBitmapAligned(const YRectangle& destination, YBitmap* source, const YRectangle& sourceRectangle,
                                   int32_t flags, int32_t alpha, YColorOp op);
    virtual void AlignedTextOut(YFont* font, YRectangle rectangle, const YString& text, int32_t alignment,
                                YColor colour, YColorOp op);
    virtual void MoveTo(const YVector2DT<int32_t>& point);
    virtual void LineTo(const YVector2DT<int32_t>& point, YColor colour, YColorOp op);
    virtual void MoveToAntialiased(const YVector2DT<double>& point);
    virtual void LineToAntialiased(const YVector2DT<double>& point, YColor colour, YColorOp op);
    virtual void Rectangle(YRectangle rectangle, YColor colour, YColorOp op);
    virtual void FillRectangle(YRectangle rectangle, YColor colour, YColorOp op);
    // direction 1: the colour changes along x; otherwise along y.
    virtual void FillRectangleGradient(YRectangle rectangle, YColor first, YColor second, int32_t direction,
                                       YColorOp op);
    virtual void RoundRectangle(YRectangle rectangle, int32_t radius, YColor colour, YColorOp op);
    virtual void FillRoundRectangle(YRectangle rectangle, int32_t radius, YColor colour, YColorOp op);
    virtual void Circle(int32_t centreX, int32_t centreY, int32_t radius, YColor colour, YColorOp op);
    virtual void FillCircle(int32_t centreX, int32_t centreY, int32_t radius, YColor colour, YColorOp op);
    virtual void PolyLine(const YArray<YVector2DT<int32_t>>& points, YColor colour, YColorOp op);
    virtual void FillPolygon(const YArray<YVector2DT<int32_t>>& points, YColor colour, YColorOp op);
    virtual YColor GetPixel(const YVector2DT<int32_t>& point);
    virtual void SetPixel(const YVector2DT<int32_t>& point, YColor colour);

    // The selection frame between two corners in any order: a faint fill of the state colour of
    // the index and its opaque outline, both blended.
    void DrawSelectionRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t index);
    // The fractional polyline through the points: the pen to the first, a fractional line to
    // each further one. Fewer than two points draw nothing and leave the pen.
    void DrawPolyline(const YArray<YVector2DT<double>>& points, YColor colour, YColorOp op);

    // The source rectangle into the destination: stretched (Stretch), repeated along x and
    // stretched along y (HPattern), the other way round (VPattern) or repeated (Pattern). A
    // layout outside these throws YException; an empty bitmap draws nothing.
    void DrawBitmapPart(const YRectangle& destination, YBitmap* bitmap, const YRectangle& sourceRectangle,
                        YBitmapFill layout, int32_t alpha, YColorOp op);
    // A nine-part texture: corners of borderWidth x borderHeight copied as they are, the edges
    // and the centre drawn by their layouts.
    void DrawNinePart(const YRectangle& destination, YBitmap* bitmap, const YRectangle& sourceRectangle,
                      int32_t borderWidth, int32_t borderHeight, YBitmapFill centreLayout,
                      YBitmapFill topBottomLayout, YBitmapFill leftRightLayout, int32_t alpha, YColorOp op);
    // Two mirrored gradients that reach the second colour in the middle: split between rows
    // for mode 2, else between columns, both halves in that mode.
    void FillRectangleSplitGradient(int32_t left, int32_t top, int32_t right, int32_t bottom, YColor first,
                                    YColor second, int32_t mode, YColorOp op);

    YDrawer* GetTarget() const { return target_; }
    int32_t GetOriginX() const { return originX_; }
    int32_t GetOriginY() const { return originY_; }
    uint8_t GetTextShadowLevel() const { return textShadowLevel_; }

protected:
    // The drawers that draw themselves: no target, origin 0, no fixed size.
    YDrawer();

    YRectangle Shift(YRectangle rectangle) const;
    void SetTextShadowLevel(uint8_t level) { textShadowLevel_ = level; }

private:
    using PointsOperation = void (YDrawer::*)(const YArray<YVector2DT<int32_t>>&, YColor, YColorOp);

    YVector2DT<int32_t> Shift(const YVector2DT<int32_t>& point) const;
    // Forwards a point list, shifted through a copy when the origin is not 0.
    void ForwardPoints(PointsOperation operation, const YArray<YVector2DT<int32_t>>& points, YColor colour,
                       YColorOp op);

    YDrawer* target_ = nullptr;
    int32_t originX_ = 0;
    int32_t originY_ = 0;
    int32_t fixedWidth_ = 0;
    int32_t fixedHeight_ = 0;
    uint8_t textShadowLevel_ = 0;
};
