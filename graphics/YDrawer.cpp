#include "graphics/YDrawer.h"

#include "graphics/YBitmap.h"

#include <algorithm>

namespace {

// Coordinate sums are held in 64 bits and saturated, so that no origin can overflow them.
int32_t Add(int32_t value, int32_t offset)
{
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{value} + offset, INT32_MIN, INT32_MAX));
}

int32_t Narrow(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

bool EmptySource(const YBitmap* source)
{
    return !source || source->GetWidth() <= 0 || source->GetHeight() <= 0;
}

} // namespace

YDrawer::YDrawer() = default;

YDrawer::YDrawer(YDrawer* target, int32_t originX, int32_t originY, int32_t fixedWidth, int32_t fixedHeight)
    : target_(target), originX_(originX), originY_(originY), fixedWidth_(fixedWidth), fixedHeight_(fixedHeight)
{}

YDrawer::~YDrawer() = default;

YRectangle YDrawer::Shift(YRectangle r) const
{
    return YRectangle{Add(r.left, originX_), Add(r.top, originY_), Add(r.right, originX_), Add(r.bottom, originY_)};
}

YVector2DT<int32_t> YDrawer::Shift(const YVector2DT<int32_t>& point) const
{
    return YVector2DT<int32_t>{Add(point.x, originX_), Add(point.y, originY_)};
}

int32_t YDrawer::GetWidth() const
{
    if (fixedWidth_ != 0)
        return fixedWidth_;
    return target_ ? Add(target_->GetWidth(), Narrow(-int64_t{originX_})) : 0;
}

int32_t YDrawer::GetHeight() const
{
    if (fixedHeight_ != 0)
        return fixedHeight_;
    return target_ ? Add(target_->GetHeight(), Narrow(-int64_t{originY_})) : 0;
}

YBitmap* YDrawer::GetStdBitmap(int32_t index)
{
    return target_ ? target_->GetStdBitmap(index) : nullptr;
}

YBitmap* YDrawer::GetStdIcon(int32_t index)
{
    return target_ ? target_->GetStdIcon(index) : nullptr;
}

YFont* YDrawer::GetStdFont(int32_t index)
{
    return target_ ? target_->GetStdFont(index) : nullptr;
}

YColor YDrawer::GetStateColor(int32_t index)
{
    return target_ ? target_->GetStateColor(index) : YColor();
}

int32_t YDrawer::GetMetric(int32_t index)
{
    return target_ ? target_->GetMetric(index) : 0;
}

int32_t YDrawer::GetStateAlpha()
{
    return target_ ? target_->GetStateAlpha() : 255;
}

int32_t YDrawer::ScaleX(int32_t size)
{
    return target_ ? target_->ScaleX(size) : size;
}

int32_t YDrawer::ScaleY(int32_t size)
{
    return target_ ? target_->ScaleY(size) : size;
}

uint8_t YDrawer::GetState() const
{
    return target_ ? target_->GetState() : 0;
}

void YDrawer::SetState(uint8_t state)
{
    if (target_)
        target_->SetState(state);
}

YRectangle YDrawer::GetClipRectangle() const
{
    if (!target_)
        return YRectangle{};
    const YRectangle clip = target_->GetClipRectangle();
    const int32_t x = Narrow(-int64_t{originX_});
    const int32_t y = Narrow(-int64_t{originY_});
    return YRectangle{Add(clip.left, x), Add(clip.top, y), Add(clip.right, x), Add(clip.bottom, y)};
}

void YDrawer::SetClipRectangle(const YRectangle& rectangle)
{
    if (target_)
        target_->SetClipRectangle(Shift(rectangle));
}

void YDrawer::PatBlt(YRectangle destination, YBitmap* source, YRectangle sourceRectangle, int32_t alpha, YColorOp op)
{
    if (target_) {
        target_->PatBlt(Shift(destination), source, sourceRectangle, alpha, op);
        return;
    }
    if (EmptySource(source))
        return;
    const int64_t tileWidth = int64_t{sourceRectangle.right} - sourceRectangle.left + 1;
    const int64_t tileHeight = int64_t{sourceRectangle.bottom} - sourceRectangle.top + 1;
    // An inverted source rectangle has no tile to lay (and would never advance).
    if (tileWidth <= 0 || tileHeight <= 0)
        return;
    // Only the tiles that meet the clip rectangle are laid.
    const YRectangle clip = GetClipRectangle();
    const int64_t lastY = std::min<int64_t>(destination.bottom, clip.bottom);
    const int64_t lastX = std::min<int64_t>(destination.right, clip.right);
    for (int64_t y = YFirstTileAt(destination.top, clip.top, tileHeight); y <= lastY; y += tileHeight) {
        for (int64_t x = YFirstTileAt(destination.left, clip.left, tileWidth); x <= lastX; x += tileWidth) {
            const YRectangle tile{static_cast<int32_t>(x), static_cast<int32_t>(y),
                                  Narrow(std::min<int64_t>(x + tileWidth - 1, destination.right)),
                                  Narrow(std::min<int64_t>(y + tileHeight - 1, destination.bottom))};
            BitBlt(tile, source, sourceRectangle.left, sourceRectangle.top, alpha, op);
        }
    }
}

void YDrawer::BitBlt(YRectangle destination, YBitmap* source, int32_t sourceX, int32_t sourceY, int32_t alpha,
                     YColorOp op)
{
    if (target_)
        target_->BitBlt(Shift(destination), source, sourceX, sourceY, alpha, op);
}

void YDrawer::DrawAlphaMask(YRectangle destination, YAlphaMask* mask, int32_t maskX, int32_t maskY, YColor colour,
                            YColorOp op)
{
    if (target_)
        target_->DrawAlphaMask(Shift(destination), mask, maskX, maskY, colour, op);
}

void YDrawer::StretchBlt(YRectangle destination, YBitmap* source, YRectangle sourceRectangle, int32_t alpha,
                         YColorOp op)
{
    if (target_)
        target_->StretchBlt(Shift(destination), source, sourceRectangle, alpha, op);
}

void YDrawer::StretchBltH(YRectangle destination, YBitmap* source, YRectangle sourceRectangle, int32_t alpha,
                          YColorOp op)
{
    if (target_) {
        target_->StretchBltH(Shift(destination), source, sourceRectangle, alpha, op);
        return;
    }
    if (EmptySource(source))
        return;
    const int64_t bandHeight = int64_t{sourceRectangle.bottom} - sourceRectangle.top + 1;
    if (bandHeight <= 0)
        return;
    const int64_t lastY = std::min<int64_t>(destination.bottom, GetClipRectangle().bottom);
    for (int64_t y = YFirstTileAt(destination.top, GetClipRectangle().top, bandHeight); y <= lastY; y += bandHeight) {
        const int64_t bandBottom = std::min<int64_t>(y + bandHeight - 1, destination.bottom);
        StretchBlt(YRectangle{destination.left, static_cast<int32_t>(y), destination.right, Narrow(bandBottom)}, source,
                   YRectangle{sourceRectangle.left, sourceRectangle.top, sourceRectangle.right,
                              Narrow(sourceRectangle.top + bandBottom - y)},
                   alpha, op);
    }
}

void YDrawer::StretchBltV(YRectangle destination, YBitmap* source, YRectangle sourceRectangle, int32_t alpha,
                          YColorOp op)
{
    if (target_) {
        target_->StretchBltV(Shift(destination), source, sourceRectangle, alpha, op);
        return;
    }
    if (EmptySource(source))
        return;
    const int64_t bandWidth = int64_t{sourceRectangle.right} - sourceRectangle.left + 1;
    if (bandWidth <= 0)
        return;
    const int64_t lastX = std::min<int64_t>(destination.right, GetClipRectangle().right);
    for (int64_t x = YFirstTileAt(destination.left, GetClipRectangle().left, bandWidth); x <= lastX; x += bandWidth) {
        const int64_t bandRight = std::min<int64_t>(x + bandWidth - 1, destination.right);
        StretchBlt(YRectangle{static_cast<int32_t>(x), destination.top, Narrow(bandRight), destination.bottom}, source,
                   YRectangle{sourceRectangle.left, sourceRectangle.top, Narrow(sourceRectangle.left + bandRight - x),
                              sourceRectangle.bottom},
                   alpha, op);
    }
}

void YDrawer::DrawBitmapAligned(const YRectangle& destination, YBitmap* source, const YRectangle& sourceRectangle,
                                int32_t flags, int32_t alpha, YColorOp op)
{
    // Extents are differences, not pixel counts.
    const int64_t sw = int64_t{sourceRectangle.right} - sourceRectangle.left;
    const int64_t sh = int64_t{sourceRectangle.bottom} - sourceRectangle.top;
    const int64_t dw = int64_t{destination.right} - destination.left;
    const int64_t dh = int64_t{destination.bottom} - destination.top;
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0)
        return;
    int64_t w = sw, h = sh;
    if (sw > dw || sh > dh) {
        if (dh * sw < dw * sh) {
            w = dh * sw / sh;
            h = dh;
        } else {
            w = dw;
            h = dw * sh / sw;
        }
    }
    int64_t x, y;
    if (flags & StretchHorizontally) {
        x = destination.left;
        w = dw;
    } else if (flags & AlignLeft) {
        x = destination.left;
    } else if (flags & AlignRight) {
        x = destination.right - w;
    } else {
        x = destination.left + (dw - w) / 2;
    }
    if (flags & StretchVertically) {
        y = destination.top;
        h = dh;
    } else if (flags & AlignTop) {
        y = destination.top;
    } else if (flags & AlignBottom) {
        y = destination.bottom - h;
    } else {
        y = destination.top + (dh - h) / 2;
    }
    const YRectangle placed{Narrow(x), Narrow(y), Narrow(x + w), Narrow(y + h)};
    if (w == sw && h == sh)
        BitBlt(placed, source, sourceRectangle.left, sourceRectangle.top, alpha, op);
    else
        StretchBlt(placed, source, sourceRectangle, alpha, op);
}

void YDrawer::AlignedTextOut(YFont* font, YRectangle rectangle, const YString& text, int32_t alignment, YColor colour,
                             YColorOp)
{
    // Text through a view is always blended into what lies below it.
    if (target_)
        target_->AlignedTextOut(font, Shift(rectangle), text, alignment, colour, YColorOp::Alphablend);
}

void YDrawer::MoveTo(const YVector2DT<int32_t>& point)
{
    if (target_)
        target_->MoveTo(Shift(point));
}

void YDrawer::LineTo(const YVector2DT<int32_t>& point, YColor colour, YColorOp op)
{
    if (target_)
        target_->LineTo(Shift(point), colour, op);
}

void YDrawer::MoveToAntialiased(const YVector2DT<double>& point)
{
    if (target_)
        target_->MoveToAntialiased(YVector2DT<double>{point.x + originX_, point.y + originY_});
}

void YDrawer::LineToAntialiased(const YVector2DT<double>& point, YColor colour, YColorOp op)
{
    if (target_)
        target_->LineToAntialiased(YVector2DT<double>{point.x + originX_, point.y + originY_}, colour, op);
}

void YDrawer::Rectangle(YRectangle rectangle, YColor colour, YColorOp op)
{
    if (target_)
        target_->Rectangle(Shift(rectangle), colour, op);
}

void YDrawer::FillRectangle(YRectangle rectangle, YColor colour, YColorOp op)
{
    if (target_)
        target_->FillRectangle(Shift(rectangle), colour, op);
}

void YDrawer::FillRectangleGradient(YRectangle rectangle, YColor first, YColor second, int32_t direction, YColorOp op)
{
    if (target_)
        target_->FillRectangleGradient(Shift(rectangle), first, second, direction, op);
}

void YDrawer::RoundRectangle(YRectangle rectangle, int32_t radius, YColor colour, YColorOp op)
{
    if (target_)
        target_->RoundRectangle(Shift(rectangle), radius, colour, op);
}

void YDrawer::FillRoundRectangle(YRectangle rectangle, int32_t radius, YColor colour, YColorOp op)
{
    if (target_)
        target_->FillRoundRectangle(Shift(rectangle), radius, colour, op);
}

void YDrawer::Circle(int32_t centreX, int32_t centreY, int32_t radius, YColor colour, YColorOp op)
{
    if (target_)
        target_->Circle(Add(centreX, originX_), Add(centreY, originY_), radius, colour, op);
}

void YDrawer::FillCircle(int32_t centreX, int32_t centreY, int32_t radius, YColor colour, YColorOp op)
{
    if (target_)
        target_->FillCircle(Add(centreX, originX_), Add(centreY, originY_), radius, colour, op);
}

void YDrawer::ForwardPoints(PointsOperation operation, const YArray<YVector2DT<int32_t>>& points, YColor colour,
                            YColorOp op)
{
    if (!target_)
        return;
    if (originX_ == 0 && originY_ == 0) {
        (target_->*operation)(points, colour, op);
        return;
    }
    // The shifted copy is freed on every way out, a throwing target included.
    YArray<YVector2DT<int32_t>> shifted(points);
    for (YVector2DT<int32_t>& point : shifted)
        point = Shift(point);
    (target_->*operation)(shifted, colour, op);
}

void YDrawer::PolyLine(const YArray<YVector2DT<int32_t>>& points, YColor colour, YColorOp op)
{
    ForwardPoints(&YDrawer::PolyLine, points, colour, op);
}

void YDrawer::FillPolygon(const YArray<YVector2DT<int32_t>>& points, YColor colour, YColorOp op)
{
    ForwardPoints(&YDrawer::FillPolygon, points, colour, op);
}

void YDrawer::DrawSelectionRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t index)
{
    const YRectangle frame{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    const YColor colour = GetStateColor(index);
    const uint8_t faint = static_cast<uint8_t>(((colour.alpha + 1) * 50) >> 8);
    FillRectangle(frame, YColor(colour.blue, colour.green, colour.red, faint), YColorOp::Alphablend);
    Rectangle(frame, YColor(colour.blue, colour.green, colour.red, 255), YColorOp::Alphablend);
}

void YDrawer::DrawPolyline(const YArray<YVector2DT<double>>& points, YColor colour, YColorOp op)
{
    if (points.GetCount() < 2)
        return;
    MoveToAntialiased(points[0]);
    for (int32_t i = 1; i < points.GetCount(); ++i)
        LineToAntialiased(points[i], colour, op);
}

YColor YDrawer::GetPixel(const YVector2DT<int32_t>& point)
{
    return target_ ? target_->GetPixel(Shift(point)) : YColor(0, 0, 0, 255);
}

void YDrawer::SetPixel(const YVector2DT<int32_t>& point, YColor colour)
{
    if (target_)
        target_->SetPixel(Shift(point), colour);
}
