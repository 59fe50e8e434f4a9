#include "graphics/YDrawerToYBitmap.h"

#include "core/YBoundary.h"
#include "graphics/YBitmap.h"

#include <algorithm>

namespace {

// Only a bitmap whose pixels are its DIB section's memory sees what GDI draws (a snapshot
// copy would take the drawing and lose it).
bool IsDIB(const YBitmap* bitmap)
{
    return bitmap && bitmap->PixelsInSysBitmap();
}

// GDI's blend from the source's premultiplied copy, constant and per-pixel alpha.
void AlphaBlendFrom(YBitmap& target, const YRectangle& destination, YBitmap& source, const YRectangle& from,
                    int32_t alpha)
{
    YWin32DC to = target.GetSysBitmap()->CreateDC();
    YWin32DC premultiplied = source.GetPremultipliedSysBitmap()->CreateDC();
    to.AlphaBlend(destination.left, destination.top, destination.right, destination.bottom, premultiplied, from.left,
                  from.top, from.right, from.bottom, alpha, true);
}

int32_t Narrow(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

YColor GlobalAlpha(int32_t alpha)
{
    return YColor(0, 0, 0, static_cast<uint8_t>(alpha & 255));
}

} // namespace

YDrawerToYBitmap::YDrawerToYBitmap() = default;

YDrawerToYBitmap::YDrawerToYBitmap(YBitmap* bitmap, bool gdiAllowed) : bitmap_(bitmap), gdiAllowed_(gdiAllowed) {}

YDrawerToYBitmap::~YDrawerToYBitmap() = default;

int32_t YDrawerToYBitmap::GetWidth() const
{
    return bitmap_ ? bitmap_->GetWidth() : 0;
}

int32_t YDrawerToYBitmap::GetHeight() const
{
    return bitmap_ ? bitmap_->GetHeight() : 0;
}

YRectangle YDrawerToYBitmap::GetClipRectangle() const
{
    return bitmap_ ? bitmap_->GetClipRectangle() : YRectangle{};
}

void YDrawerToYBitmap::SetClipRectangle(const YRectangle& rectangle)
{
    if (bitmap_)
        bitmap_->SetClipRectangle(rectangle);
}

void YDrawerToYBitmap::BitBlt(YRectangle destination, YBitmap* source, int32_t sourceX, int32_t sourceY, int32_t alpha,
                              YColorOp op)
{
    YBoundary("YDrawerToYBitmap::BitBlt", [&] {
        if (!bitmap_)
            return;
        if (op == YColorOp::Copy) {
            bitmap_->BitBlt<YColorOp::Copy>(destination, source, sourceX, sourceY);
            return;
        }
        if (!PrepareBitmap(source))
            return;
        if (op == YColorOp::Alphablend && IsDIB(bitmap_)) {
            const YRectangle from{sourceX, sourceY, Narrow(int64_t{sourceX} + destination.right - destination.left),
                                  Narrow(int64_t{sourceY} + destination.bottom - destination.top)};
            AlphaBlendFrom(*bitmap_, destination, *source, from, alpha);
            return;
        }
        const YColor record = GlobalAlpha(alpha);
        YDispatchColorOp(op, [&]<YColorOp Op>() {
            bitmap_->BitBltOp<Op>(destination.left, destination.top, destination.right, destination.bottom, source,
                                  sourceX, sourceY, record);
        });
    });
}

void YDrawerToYBitmap::StretchBlt(YRectangle destination, YBitmap* source, YRectangle sourceRectangle, int32_t alpha,
                                  YColorOp op)
{
    YBoundary("YDrawerToYBitmap::StretchBlt", [&] {
        if (!bitmap_)
            return;
        if (op == YColorOp::Copy && IsDIB(bitmap_) && IsDIB(source)) {
            YWin32DC to = bitmap_->GetSysBitmap()->CreateDC();
            YWin32DC from = source->GetSysBitmap()->CreateDC();
            to.StretchBlt(destination.left, destination.top, destination.right, destination.bottom, from,
                          sourceRectangle.left, sourceRectangle.top, sourceRectangle.right, sourceRectangle.bottom,
                          SRCCOPY);
            return;
        }
        if (!PrepareBitmap(source))
            return;
        if (op == YColorOp::Alphablend && IsDIB(bitmap_)) {
            AlphaBlendFrom(*bitmap_, destination, *source, sourceRectangle, alpha);
            return;
        }
        const YColor record = GlobalAlpha(alpha);
        YDispatchColorOp(op, [&]<YColorOp Op>() {
            bitmap_->StretchBlt<Op>(destination.left, destination.top, destination.right, destination.bottom, source,
                                    static_cast<float>(sourceRectangle.left), static_cast<float>(sourceRectangle.top),
                                    static_cast<float>(sourceRectangle.right),
                                    static_cast<float>(sourceRectangle.bottom), record);
        });
    });
}

bool YDrawerToYBitmap::PrepareBitmap(YBitmap* bitmap)
{
    if (!bitmap || bitmap->GetWidth() <= 0 || bitmap->GetHeight() <= 0)
        return false;
    if (!bitmap->GetPremultipliedSysBitmap())
        bitmap->CreatePremultipliedSysBitmap();
    return bitmap->GetPremultipliedSysBitmap() != nullptr;
}

void YDrawerToYBitmap::UpdateBitmap(YBitmap* bitmap)
{
    if (bitmap)
        bitmap->FreePremultipliedSysBitmap();
}
