/*
 * Draws into the pixels of one YBitmap, by GDI on the bitmap's DIB section where the operation
 * allows it and otherwise by the bitmap's own kernels. Drawing calls first ask Target for a bitmap
 * with writable 4-byte pixels, and YDispatchColorOp turns the runtime colour operation into the
 * kernels' template argument. Blending blits go through PrepareBitmap, which gives the source a
 * premultiplied copy that stays with it, so UpdateBitmap has to drop that copy after the source's
 * pixels change. The clip rectangle and the pens live in the bitmap, so drawers on the same bitmap
 * share them.
 */
#include "graphics/YDrawerToYBitmap.h"

#include "core/YBoundary.h"
#include "core/YList.h"
#include "graphics/YAlphaMask.h"
#include "graphics/YBitmap.h"
#include "graphics/YPixelRows.h"
#include "platform/win32/threadobject.h"

#include <algorithm>
#include <vector>

namespace {

// Only a bitmap whose pixels are its DIB section's memory sees what GDI draws (a snapshot
// copy would take the drawing and lose it).
bool IsDIB(const YBitmap* bitmap)
{
    return bitmap && bitmap->PixelsInSysBitmap();
}

// Saturates instead of wrapping: a centre of 2147483000 plus a radius of 1000 becomes 2147483647,
// not a negative edge.
int32_t Narrow(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// The kernels take the global opacity in the alpha of a colour record. The mask keeps the low
// byte, so 256 counts as 0 and -1 as 255.
YColor GlobalAlpha(int32_t alpha)
{
    return YColor(0, 0, 0, static_cast<uint8_t>(alpha & 255));
}

// Edges are inclusive, so right equal to left is still one pixel wide and not inverted.
bool Inverted(const YRectangle& r)
{
    return r.right < r.left || r.bottom < r.top;
}

// GDI refuses a source block reaching outside its bitmap, so those blits take the kernel.
bool InsideSource(const YRectangle& r, const YBitmap& source)
{
    return !Inverted(r) && r.left >= 0 && r.top >= 0 && r.right < source.GetWidth() && r.bottom < source.GetHeight();
}

// Kernels read 4-byte pixels: a palette source is converted in place once.
void ToPixels32(YBitmap* source)
{
    if (source && source->IsPaletteMode())
        source->ConvertToPixels32();
}

// Selects back what an object replaced in a DC when the scope ends, however it ends.
class Deselection
{
public:
    // Both references are kept, so the DC and the object must outlive this; declare it after them.
    Deselection(YWin32DC& dc, const YGDIObject& object) : dc_(dc), object_(object) {}
    Deselection(const Deselection&) = delete;
    Deselection& operator=(const Deselection&) = delete;
    ~Deselection()
    {
        // A destructor must not let an exception out, as that would end the program, so a failed
        // deselection is dropped.
        try {
            dc_.Deselect(object_);
        } catch (const YException&) {
        }
    }

private:
    YWin32DC& dc_;
    const YGDIObject& object_;
};

// The memory DCs the blits select their bitmaps into, made once per thread and kept: making
// and deleting two DCs for every blit cost more than many of the blits themselves.
struct KeptDC
{
    YWin32DC dc;
    // Set while a BlitDC has a bitmap selected here. A nested blit reads it to know that it must
    // not replace that bitmap.
    bool busy = false;
};

struct KeptDCs
{
    // Index 0 serves the target and 1 the source, because one blit needs both at the same time.
    KeptDC dcs[2];
};

enum class Side
{
    Target,
    Source
};

// A bitmap selected (and clipped) into its side's kept DC for one blit, or into a DC of its
// own when that one is taken (a blit inside another's, as a draw hook might start).
class BlitDC
{
public:
    // The bitmap is held by reference and deselected in the destructor, so it has to outlive the
    // blit.
    BlitDC(const YSysBitmap& bitmap, Side side) : bitmap_(bitmap)
    {
        // Per thread without a thread_local destructor, which would pin the library after dlclose.
        static Win32ThreadObject<KeptDCs> perThread;
        KeptDCs* kept = perThread.Get();
        // Without the thread's object, or with the side's DC in use, the blit works on a DC of its
        // own; kept_ then stays null and the destructor leaves the busy flags alone.
        if (kept == nullptr || kept->dcs[side == Side::Target ? 0 : 1].busy) {
            own_ = bitmap.CreateDC();
            dc_ = &own_;
            return;
        }
        KeptDC& mine = kept->dcs[side == Side::Target ? 0 : 1];
        // Made at the side's first blit on this thread and reused afterwards.
        if (!mine.dc.GetHandle())
            mine.dc.CreateCompatibleWithDesktop();
        bitmap.SelectInto(mine.dc);
        // Marked only after the selection. Were SelectInto to throw, no destructor would run for
        // this object, and a flag set earlier would keep the DC out of use for the rest of the
        // thread.
        mine.busy = true;
        kept_ = &mine;
        dc_ = &mine.dc;
    }
    BlitDC(const BlitDC&) = delete;
    BlitDC& operator=(const BlitDC&) = delete;
    ~BlitDC()
    {
        // The bitmap leaves the DC before the busy flag is cleared, so the next blit finds the DC
        // free of it.
        try {
            dc_->Deselect(bitmap_);
        } catch (const YException&) {
        }
        if (kept_) {
            // A kept DC keeps its clip region too. Without this reset the next bitmap selected
            // into it could be cut by the previous one's clip rectangle.
            SelectClipRgn(dc_->GetHandle(), nullptr);
            kept_->busy = false;
        }
    }

    YWin32DC& Get() { return *dc_; }

private:
    const YSysBitmap& bitmap_;
    YWin32DC own_;
    // Points at own_ or at the kept DC. A copied object would point into the one it was copied
    // from, which is why copying is deleted.
    YWin32DC* dc_ = nullptr;
    KeptDC* kept_ = nullptr;
};

// The destination cut to the clip rectangle at whole tiles along the axes that repeat, so
// that GDI lays only the visible tiles or bands and each keeps its phase.
YRectangle VisibleTiles(const YRectangle& d, const YRectangle& clip, const YRectangle& tile, YWin32DC::Tiling tiling)
{
    YRectangle cut = d;
    // Vertical bands are stretched along x, so x stays whole: cutting it would change the scale.
    // The same holds for y with horizontal bands.
    if (tiling != YWin32DC::Tiling::VerticalBands) {
        // The left edge may move only by whole tiles. With tiles 10 wide from 0 and a clip from
        // 25, the cut has to begin at 20; beginning at 25 would shift the pattern by half a tile.
        // The right edge carries no phase and is cut right at the clip.
        cut.left = Narrow(YFirstTileAt(d.left, clip.left, int64_t{tile.right} - tile.left + 1));
        cut.right = std::min(d.right, clip.right);
    }
    if (tiling != YWin32DC::Tiling::HorizontalBands) {
        cut.top = Narrow(YFirstTileAt(d.top, clip.top, int64_t{tile.bottom} - tile.top + 1));
        cut.bottom = std::min(d.bottom, clip.bottom);
    }
    // A destination wholly outside the clip comes back inverted, which the caller has to test.
    return cut;
}

// GDI's blend from the source's premultiplied copy, constant and per-pixel alpha.
void AlphaBlendFrom(YBitmap& target, const YRectangle& destination, YBitmap& source, const YRectangle& from,
                    int32_t alpha, YWin32DC::Tiling tiling, bool tiled)
{
    // Both pointers are dereferenced unchecked: callers must have seen IsDIB for the target and a
    // true PrepareBitmap for the source.
    const YSysBitmap& surface = *target.GetSysBitmap();
    const YSysBitmap& premultiplied = *source.GetPremultipliedSysBitmap();
    BlitDC toDC(surface, Side::Target);
    YWin32DC& to = toDC.Get();
    BlitDC fromBlitDC(premultiplied, Side::Source);
    YWin32DC& fromDC = fromBlitDC.Get();
    if (tiled) {
        // The phase is counted from the uncut destination, so redrawing a small clipped part lays
        // the same tiles as drawing the whole.
        const YRectangle cut = VisibleTiles(destination, target.GetClipRectangle(), from, tiling);
        if (!Inverted(cut))
            to.AlphaBlendTiled(cut.left, cut.top, cut.right, cut.bottom, fromDC, from.left, from.top, from.right,
                               from.bottom, alpha, true, tiling);
    } else {
        // Untiled, the source block is scaled to the destination when their sizes differ, and
        // copied one to one when they agree.
        to.AlphaBlend(destination.left, destination.top, destination.right, destination.bottom, fromDC, from.left,
                      from.top, from.right, from.bottom, alpha, true);
    }
}

// A shape drawn by GDI into the target's DIB section with a one-pixel pen of the colour and a
// solid brush of it (filled) or the hollow brush.
template <class Draw>
void DrawWithGDI(YBitmap& target, YColor colour, bool filled, Draw&& draw)
{
    // Callers have to check IsDIB first: the system bitmap is dereferenced here, and the drawing
    // must land in the pixels themselves.
    const YSysBitmap& surface = *target.GetSysBitmap();
    BlitDC surfaceDC(surface, Side::Target);
    YWin32DC& dc = surfaceDC.Get();
    YWin32Pen pen(1, colour, PS_SOLID);
    YWin32Brush brush = filled ? YWin32Brush(colour) : YWin32Brush();
    dc.Select(pen);
    // Declared after the pen, as brushBack is after the brush. Destruction runs backwards, so each
    // object leaves the DC before it is deleted, and the DC is given back last.
    Deselection penBack(dc, pen);
    dc.Select(brush);
    Deselection brushBack(dc, brush);
    draw(dc);
}

// GDI's copy of a point list.
std::vector<POINT> GDIPoints(const YArray<YVector2DT<int32_t>>& points)
{
    std::vector<POINT> corners;
    corners.reserve(static_cast<size_t>(points.GetCount()));
    for (const YVector2DT<int32_t>& point : points)
        corners.push_back(POINT{point.x, point.y});
    return corners;
}

// The corner radius the kernels draw with: at most half the smaller side, never negative.
int64_t ClampedRadius(const YRectangle& r, int32_t radius)
{
    // The differences are 64-bit because opposite extreme edges would overflow 32 bits. For x from
    // 0 to 20, y from 0 to 10 and a radius of 8, the halves are 10 and 5 and the result is 5; a
    // negative radius gives 0.
    const int64_t half = std::min((int64_t{r.right} - r.left) / 2, (int64_t{r.bottom} - r.top) / 2);
    return std::max<int64_t>(0, std::min<int64_t>(radius, half));
}

} // namespace

YDrawerToYBitmap::YDrawerToYBitmap() = default;

// gdiAllowed is read by ShapeThroughGDI for the rounded, round and point-list shapes. Blits choose
// GDI without asking it.
YDrawerToYBitmap::YDrawerToYBitmap(YBitmap* bitmap, bool gdiAllowed) : bitmap_(bitmap), gdiAllowed_(gdiAllowed) {}

YDrawerToYBitmap::~YDrawerToYBitmap() = default;

// Null for no bitmap, no pixel memory or palette pixels, since the kernels write 4-byte colours.
// Callers treat null as nothing to draw; the size and clip getters use bitmap_ directly and still
// answer then.
YBitmap* YDrawerToYBitmap::Target() const
{
    return bitmap_ && bitmap_->GetPixels() && !bitmap_->IsPaletteMode() ? bitmap_ : nullptr;
}

// GDI's pen and brush paint solid colour, so blending goes there only when nearly opaque: an alpha
// of 240 is drawn solid, 239 is blended by the kernel.
bool YDrawerToYBitmap::ShapeThroughGDI(YColor colour, YColorOp op) const
{
    return gdiAllowed_ && IsDIB(bitmap_) &&
           (op == YColorOp::Copy || (op == YColorOp::Alphablend && colour.alpha >= 240));
}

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

void YDrawerToYBitmap::PatBlt(YRectangle destination, YBitmap* source, YRectangle sourceRectangle, int32_t alpha,
                              YColorOp op)
{
    YBoundary("YDrawerToYBitmap::PatBlt", [&] {
        YBitmap* target = Target();
        if (!target || !PrepareBitmap(source))
            return;
        // The pattern is the part of the source rectangle that lies in the source.
        const YRectangle tile{std::max(sourceRectangle.left, 0), std::max(sourceRectangle.top, 0),
                              std::min(sourceRectangle.right, source->GetWidth() - 1),
                              std::min(sourceRectangle.bottom, source->GetHeight() - 1)};
        // A source rectangle wholly beside the bitmap ends here: left 70 in a source 64 wide gives
        // a tile from 70 to 63.
        if (Inverted(tile) || Inverted(destination))
            return;
        if (op == YColorOp::Alphablend && IsDIB(target)) {
            AlphaBlendFrom(*target, destination, *source, tile, alpha, YWin32DC::Tiling::Tiles, true);
            return;
        }
        const YColor record = GlobalAlpha(alpha);
        YDispatchColorOp(op, [&]<YColorOp Op>() {
            // The last two arguments are the destination's corner, the same point from which
            // VisibleTiles counts on the GDI road.
            target->PatBlt<Op>(destination, source, tile, record, destination.left, destination.top);
        });
    });
}

void YDrawerToYBitmap::BitBlt(YRectangle destination, YBitmap* source, int32_t sourceX, int32_t sourceY, int32_t alpha,
                              YColorOp op)
{
    YBoundary("YDrawerToYBitmap::BitBlt", [&] {
        YBitmap* target = Target();
        if (!target)
            return;
        // Copy is handled before PrepareBitmap, so it makes no premultiplied copy, and the alpha
        // plays no part in it.
        if (op == YColorOp::Copy) {
            ToPixels32(source);
            target->BitBlt<YColorOp::Copy>(destination, source, sourceX, sourceY);
            return;
        }
        if (!PrepareBitmap(source))
            return;
        if (op == YColorOp::Alphablend && IsDIB(target)) {
            // GDI takes only a source block inside the source: the block is clipped first.
            if (target->ClipBlit(destination, source, sourceX, sourceY))
                return;
            // Built after the clipping, so the block has the destination's size and is not scaled.
            // A 32 pixel wide picture at x -5, clipped at 0, leaves the destination 0 to 26,
            // sourceX 5 and a block from 5 to 31.
            const YRectangle from{sourceX, sourceY, sourceX + (destination.right - destination.left),
                                  sourceY + (destination.bottom - destination.top)};
            AlphaBlendFrom(*target, destination, *source, from, alpha, YWin32DC::Tiling::Tiles, false);
            return;
        }
        const YColor record = GlobalAlpha(alpha);
        YDispatchColorOp(op, [&]<YColorOp Op>() {
            target->BitBltOp<Op>(destination.left, destination.top, destination.right, destination.bottom, source,
                                 sourceX, sourceY, record);
        });
    });
}

void YDrawerToYBitmap::DrawAlphaMask(YRectangle destination, YAlphaMask* mask, int32_t maskX, int32_t maskY,
                                     YColor colour, YColorOp op)
{
    // Masks have one road, the kernel, whatever the operation or the kind of bitmap.
    YBitmap* target = Target();
    if (!target)
        return;
    YDispatchColorOp(op, [&]<YColorOp Op>() { target->DrawAlphaMask<Op>(destination, mask, maskX, maskY, colour); });
}

void YDrawerToYBitmap::StretchBlt(YRectangle destination, YBitmap* source, YRectangle sourceRectangle, int32_t alpha,
                                  YColorOp op)
{
    YBoundary("YDrawerToYBitmap::StretchBlt", [&] {
        YBitmap* target = Target();
        if (!target || !source)
            return;
        // Comes before the tests below, because the conversion changes the pixels they ask about.
        ToPixels32(source);
        // This road reads the source's own system bitmap, not the premultiplied copy, so that
        // bitmap must hold the current pixels: hence IsDIB for the source as well. The alpha is
        // not used.
        if (op == YColorOp::Copy && IsDIB(target) && IsDIB(source) && InsideSource(sourceRectangle, *source)) {
            const YSysBitmap& surface = *target->GetSysBitmap();
            const YSysBitmap& picture = *source->GetSysBitmap();
            BlitDC toDC(surface, Side::Target);
            YWin32DC& to = toDC.Get();
            BlitDC fromDC(picture, Side::Source);
            YWin32DC& from = fromDC.Get();
            to.StretchBlt(destination.left, destination.top, destination.right, destination.bottom, from,
                          sourceRectangle.left, sourceRectangle.top, sourceRectangle.right, sourceRectangle.bottom,
                          SRCCOPY);
            return;
        }
        // Reached by every other case, including a Copy that GDI could not take, so the kernels
        // below also find a prepared source.
        if (!PrepareBitmap(source))
            return;
        // Unlike in BitBlt, the block is not clipped to the source: cutting one side of a
        // stretched block would change its scale, so the kernel gets it whole.
        if (op == YColorOp::Alphablend && IsDIB(target) && InsideSource(sourceRectangle, *source)) {
            AlphaBlendFrom(*target, destination, *source, sourceRectangle, alpha, YWin32DC::Tiling::Tiles, false);
            return;
        }
        const YColor record = GlobalAlpha(alpha);
        YDispatchColorOp(op, [&]<YColorOp Op>() {
            target->StretchBlt<Op>(destination.left, destination.top, destination.right, destination.bottom, source,
                                   static_cast<float>(sourceRectangle.left), static_cast<float>(sourceRectangle.top),
                                   static_cast<float>(sourceRectangle.right),
                                   static_cast<float>(sourceRectangle.bottom), record);
        });
    });
}

void YDrawerToYBitmap::StretchBltH(YRectangle destination, YBitmap* source, YRectangle sourceRectangle, int32_t alpha,
                                   YColorOp op)
{
    YBoundary("YDrawerToYBitmap::StretchBltH", [&] {
        YBitmap* target = Target();
        if (!target || !PrepareBitmap(source))
            return;
        if (op == YColorOp::Alphablend && IsDIB(target) && InsideSource(sourceRectangle, *source)) {
            // Each band has the height of the source block and is stretched to the full
            // destination width; the bands repeat downwards.
            AlphaBlendFrom(*target, destination, *source, sourceRectangle, alpha, YWin32DC::Tiling::VerticalBands,
                           true);
            return;
        }
        const YColor record = GlobalAlpha(alpha);
        YDispatchColorOp(op, [&]<YColorOp Op>() {
            // Only the x edges are passed as float: x is scaled, while y repeats in whole source
            // rows.
            target->StretchBltH<Op>(destination.left, destination.top, destination.right, destination.bottom, source,
                                    static_cast<float>(sourceRectangle.left), sourceRectangle.top,
                                    static_cast<float>(sourceRectangle.right), sourceRectangle.bottom, record);
        });
    });
}

void YDrawerToYBitmap::StretchBltV(YRectangle destination, YBitmap* source, YRectangle sourceRectangle, int32_t alpha,
                                   YColorOp op)
{
    YBoundary("YDrawerToYBitmap::StretchBltV", [&] {
        YBitmap* target = Target();
        if (!target || !PrepareBitmap(source))
            return;
        if (op == YColorOp::Alphablend && IsDIB(target) && InsideSource(sourceRectangle, *source)) {
            // The mirror of StretchBltH: bands as wide as the source block, stretched to the full
            // height and repeated along x.
            AlphaBlendFrom(*target, destination, *source, sourceRectangle, alpha, YWin32DC::Tiling::HorizontalBands,
                           true);
            return;
        }
        const YColor record = GlobalAlpha(alpha);
        YDispatchColorOp(op, [&]<YColorOp Op>() {
            // Here the y edges are the float ones, as y is the scaled axis.
            target->StretchBltV<Op>(destination.left, destination.top, destination.right, destination.bottom, source,
                                    sourceRectangle.left, static_cast<float>(sourceRectangle.top),
                                    sourceRectangle.right, static_cast<float>(sourceRectangle.bottom), record);
        });
    });
}

void YDrawerToYBitmap::Rectangle(YRectangle rectangle, YColor colour, YColorOp op)
{
    YBoundary("YDrawerToYBitmap::Rectangle", [&] {
        YBitmap* target = Target();
        if (!target)
            return;
        const bool opaque = op == YColorOp::Copy || (op == YColorOp::Alphablend && colour.alpha >= 240);
        // The kernel gets inverted rectangles, translucent colours and bitmaps whose pixels GDI
        // cannot reach.
        if (opaque && IsDIB(target) && !Inverted(rectangle)) {
            DrawWithGDI(*target, colour, false, [&](YWin32DC& dc) {
                dc.Rectangle(rectangle.left, rectangle.top, rectangle.right, rectangle.bottom);
            });
            return;
        }
        YDispatchColorOp(op, [&]<YColorOp Op>() { target->DrawRectangle<Op>(rectangle, colour); });
    });
}

void YDrawerToYBitmap::FillRectangle(YRectangle rectangle, YColor colour, YColorOp op)
{
    YBitmap* target = Target();
    if (!target)
        return;
    // A fill must be fully opaque to be written directly, stricter than the 240 of the GDI shapes:
    // an alpha of 254 still blends. Copy writes the colour with whatever alpha it has.
    if (op == YColorOp::Copy || (op == YColorOp::Alphablend && colour.alpha == 255)) {
        target->SetRectangle(rectangle, colour.GetValue());
        return;
    }
    YDispatchColorOp(op, [&]<YColorOp Op>() { target->FillRectangle<Op>(rectangle, colour); });
}

void YDrawerToYBitmap::FillRectangleGradient(YRectangle rectangle, YColor first, YColor second, int32_t direction,
                                             YColorOp op)
{
    YBoundary("YDrawerToYBitmap::FillRectangleGradient", [&] {
        if (Inverted(rectangle))
            return;
        const bool horizontal = direction == 1;
        const int64_t start = horizontal ? rectangle.left : rectangle.top;
        const int64_t end = horizontal ? rectangle.right : rectangle.bottom;
        // At least 1, so that a gradient one line thick does not divide by zero; its single line
        // gets weight 0, the first colour.
        const int64_t span = std::max<int64_t>(end - start, 1);
        // Lines outside the clip rectangle would draw nothing: only the visible ones are made.
        const YRectangle clip = GetClipRectangle();
        // Only the range of lines is clipped. Weights are still counted from start, so a partial
        // redraw gives each line the colour it has in a full one.
        const int64_t from = std::max<int64_t>(start, horizontal ? clip.left : clip.top);
        const int64_t to = std::min<int64_t>(end, horizontal ? clip.right : clip.bottom);
        // Weight 0 takes the first colour alone and 255 the second. The shift divides by 256 and
        // rounds down, so a channel of 200 at weight 0 comes out as 199.
        auto mix = [](uint8_t a, uint8_t b, int32_t w) { return static_cast<uint8_t>((a * (255 - w) + b * w) >> 8); };
        YBitmap* target = Target();
        if (!horizontal && target != nullptr && target->GetPixels() != nullptr && !target->IsPaletteMode()) {
            // Rows of one colour each, clipped once and blended in place: what FillRectangle
            // does for every row, without its per-call work (narrow gradients are many rows).
            const YRectangle& c = target->GetClipRectangle();
            // Rows are written through a raw pointer, so they have to stay inside both rectangles:
            // the drawer's, which comes from a virtual getter, and the bitmap's own.
            const int32_t left = std::max({rectangle.left, clip.left, c.left});
            const int32_t right = std::min({rectangle.right, clip.right, c.right});
            const int64_t top = std::max<int64_t>(from, c.top);
            const int64_t bottom = std::min<int64_t>(to, c.bottom);
            if (left > right)
                return;
            const int64_t n = int64_t{right} - left + 1;
            YDispatchColorOp(op, [&]<YColorOp Op>() {
                // The weight 255 (p - start) / span, stepped without a division per row.
                const int64_t step = 255 / span;
                // The remainder carries the fraction that the whole step drops. For a span of 100
                // the step is 2 with 55 left over, and the weights run 0, 2, 5, just as 255 * p /
                // 100 does.
                const int64_t stepRemainder = 255 % span;
                // The first visible row may lie inside the gradient, so its weight needs one real
                // division: 50 rows in with a span of 100 gives 12750 / 100, that is 127 with 50
                // left over. An empty range starts at 0 and the loop does not run.
                int64_t w = top > bottom ? 0 : 255 * (top - start) / span;
                int64_t remainder = top > bottom ? 0 : 255 * (top - start) % span;
                for (int64_t p = top; p <= bottom; ++p) {
                    const int32_t k = static_cast<int32_t>(w);
                    const YColor line(mix(first.blue, second.blue, k), mix(first.green, second.green, k),
                                      mix(first.red, second.red, k), mix(first.alpha, second.alpha, k));
                    YColor* row = &target->PixelAt(left, static_cast<int32_t>(p));
                    // These rows hide what lies beneath them, so the colour is stored without
                    // reading the old pixels.
                    if (Op == YColorOp::Copy || (Op == YColorOp::Alphablend && line.alpha == 255))
                        std::fill(row, row + n, line);
                    else if (n < 4) // SolidRow's own path for short rows, without its set-up
                        for (int64_t i = 0; i < n; ++i)
                            YBitmap::SolidPixel<Op>(row[i], line, 255);
                    else
                        YPixelRows::SolidRow<Op>(row, n, line);
                    w += step;
                    remainder += stepRemainder;
                    // One subtraction is enough: both parts of the sum are below span, so it stays
                    // below twice the span.
                    if (remainder >= span) {
                        remainder -= span;
                        ++w;
                    }
                }
            });
            return;
        }
        // Gradients along x come here, one column at a time. Each goes through the virtual
        // FillRectangle, which does the target test and the clipping.
        for (int64_t p = from; p <= to; ++p) {
            const int32_t w = static_cast<int32_t>(255 * (p - start) / span);
            const YColor line(mix(first.blue, second.blue, w), mix(first.green, second.green, w),
                              mix(first.red, second.red, w), mix(first.alpha, second.alpha, w));
            const int32_t at = static_cast<int32_t>(p);
            FillRectangle(horizontal ? YRectangle{at, rectangle.top, at, rectangle.bottom}
                                     : YRectangle{rectangle.left, at, rectangle.right, at},
                          line, op);
        }
    });
}

void YDrawerToYBitmap::RoundRectangle(YRectangle rectangle, int32_t radius, YColor colour, YColorOp op)
{
    YBoundary("YDrawerToYBitmap::RoundRectangle", [&] {
        YBitmap* target = Target();
        if (!target)
            return;
        if (ShapeThroughGDI(colour, op) && !Inverted(rectangle)) {
            // GDI takes the corner ellipse's size: twice the radius the kernel draws.
            const int32_t corner = Narrow(2 * ClampedRadius(rectangle, radius));
            // For a rectangle from 0 to 20 by 0 to 10 and a radius of 8, the clamped radius is 5
            // and the corner 10.
            DrawWithGDI(*target, colour, false, [&](YWin32DC& dc) {
                dc.RoundRect(rectangle.left, rectangle.top, rectangle.right, rectangle.bottom, corner, corner);
            });
            return;
        }
        YDispatchColorOp(op, [&]<YColorOp Op>() {
            // The radius goes on as given; ClampedRadius serves the GDI road, to match the limit
            // the kernels draw with.
            target->RoundRectangle<Op>(rectangle.left, rectangle.top, rectangle.right, rectangle.bottom, radius,
                                       colour);
        });
    });
}

void YDrawerToYBitmap::FillRoundRectangle(YRectangle rectangle, int32_t radius, YColor colour, YColorOp op)
{
    YBoundary("YDrawerToYBitmap::FillRoundRectangle", [&] {
        YBitmap* target = Target();
        // An inverted rectangle has no area, so it ends here for both roads, while RoundRectangle
        // leaves it to the kernel.
        if (!target || Inverted(rectangle))
            return;
        if (ShapeThroughGDI(colour, op)) {
            const int32_t corner = Narrow(2 * ClampedRadius(rectangle, radius));
            // Pen and brush have the same colour, so the outline is simply the rim of the filled
            // shape.
            DrawWithGDI(*target, colour, true, [&](YWin32DC& dc) {
                dc.RoundRect(rectangle.left, rectangle.top, rectangle.right, rectangle.bottom, corner, corner);
            });
            return;
        }
        YDispatchColorOp(op, [&]<YColorOp Op>() {
            target->FillRoundRectangle<Op>(rectangle.left, rectangle.top, rectangle.right, rectangle.bottom, radius,
                                           colour);
        });
    });
}

void YDrawerToYBitmap::Circle(int32_t centreX, int32_t centreY, int32_t radius, YColor colour, YColorOp op)
{
    YBoundary("YDrawerToYBitmap::Circle", [&] {
        YBitmap* target = Target();
        if (!target)
            return;
        // Radius 0 and below are the kernel's (GDI has no circle for them).
        if (ShapeThroughGDI(colour, op) && radius > 0) {
            DrawWithGDI(*target, colour, false, [&](YWin32DC& dc) {
                // The box reaches one radius to each side of the centre: centre 10 and radius 3
                // give 7 to 13. Sums are made in 64 bits and narrowed, so a circle near the
                // coordinate limits does not wrap round.
                dc.Ellipse(Narrow(int64_t{centreX} - radius), Narrow(int64_t{centreY} - radius),
                           Narrow(int64_t{centreX} + radius), Narrow(int64_t{centreY} + radius));
            });
            return;
        }
        YDispatchColorOp(op, [&]<YColorOp Op>() {
            target->DrawCircle<Op>(YVector2DT<int32_t>{centreX, centreY}, radius, colour);
        });
    });
}

void YDrawerToYBitmap::FillCircle(int32_t centreX, int32_t centreY, int32_t radius, YColor colour, YColorOp op)
{
    YBoundary("YDrawerToYBitmap::FillCircle", [&] {
        YBitmap* target = Target();
        // No disc for radius 0 or below, on either road.
        if (!target || radius <= 0)
            return;
        if (ShapeThroughGDI(colour, op)) {
            DrawWithGDI(*target, colour, true, [&](YWin32DC& dc) {
                // The same box as in Circle, so a disc and an outline of equal radius cover each
                // other.
                dc.Ellipse(Narrow(int64_t{centreX} - radius), Narrow(int64_t{centreY} - radius),
                           Narrow(int64_t{centreX} + radius), Narrow(int64_t{centreY} + radius));
            });
            return;
        }
        YDispatchColorOp(op, [&]<YColorOp Op>() {
            target->FillCircle<Op>(YVector2DT<int32_t>{centreX, centreY}, radius, colour);
        });
    });
}

void YDrawerToYBitmap::MoveTo(const YVector2DT<int32_t>& point)
{
    // Uses bitmap_ rather than Target: the pen can be set even while the bitmap has no pixels to
    // draw into.
    if (bitmap_)
        bitmap_->Pen() = point;
}

void YDrawerToYBitmap::LineTo(const YVector2DT<int32_t>& point, YColor colour, YColorOp op)
{
    // The line starts at the bitmap's pen, so a MoveTo through another drawer on the same bitmap
    // changes where it begins.
    if (YBitmap* target = Target())
        YDispatchColorOp(op, [&]<YColorOp Op>() { target->LineTo<Op>(point, colour); });
}

void YDrawerToYBitmap::MoveToAntialiased(const YVector2DT<double>& point)
{
    // The fractional pen is separate from the one MoveTo sets, so a run of antialiased lines needs
    // its own starting point.
    if (bitmap_)
        bitmap_->PenAntialiased() = point;
}

void YDrawerToYBitmap::LineToAntialiased(const YVector2DT<double>& point, YColor colour, YColorOp op)
{
    // Antialiased lines always take the kernel, since they mix partly covered pixels where the GDI
    // road paints solid ones.
    if (YBitmap* target = Target())
        YDispatchColorOp(op, [&]<YColorOp Op>() { target->LineToAntialiased<Op>(point, colour); });
}

void YDrawerToYBitmap::PolyLine(const YArray<YVector2DT<int32_t>>& points, YColor colour, YColorOp op)
{
    YBoundary("YDrawerToYBitmap::PolyLine", [&] {
        YBitmap* target = Target();
        if (!target)
            return;
        if (ShapeThroughGDI(colour, op)) {
            // Open, as the kernel draws it; GDI refuses fewer than two points.
            const std::vector<POINT> corners = GDIPoints(points);
            // The copied points live until the lambda has run, which happens inside DrawWithGDI.
            DrawWithGDI(*target, colour, false, [&](YWin32DC& dc) { dc.Polyline(corners.data(), points.GetCount()); });
            return;
        }
        YDispatchColorOp(op, [&]<YColorOp Op>() { target->PolyLine<Op>(points, colour); });
    });
}

void YDrawerToYBitmap::FillPolygon(const YArray<YVector2DT<int32_t>>& points, YColor colour, YColorOp op)
{
    YBoundary("YDrawerToYBitmap::FillPolygon", [&] {
        YBitmap* target = Target();
        if (!target)
            return;
        if (ShapeThroughGDI(colour, op)) {
            const std::vector<POINT> corners = GDIPoints(points);
            // Drawn with pen and brush of one colour, so the border pixels belong to the filled
            // area.
            DrawWithGDI(*target, colour, true, [&](YWin32DC& dc) { dc.Polygon(corners.data(), points.GetCount()); });
            return;
        }
        YDispatchColorOp(op, [&]<YColorOp Op>() { target->FillPolygon<Op>(points, colour); });
    });
}

YColor YDrawerToYBitmap::GetPixel(const YVector2DT<int32_t>& point)
{
    const YBitmap* target = Target();
    if (!target)
        return YColor(0, 0, 0, 255);
    const YRectangle& clip = target->GetClipRectangle();
    // The clip rectangle limits reading as well as writing. A pixel outside it reads as opaque
    // black, the same answer as without a target, so the two cases cannot be told apart.
    if (point.x < clip.left || point.x > clip.right || point.y < clip.top || point.y > clip.bottom)
        return YColor(0, 0, 0, 255);
    return target->PixelAt(point.x, point.y);
}

void YDrawerToYBitmap::SetPixel(const YVector2DT<int32_t>& point, YColor colour)
{
    YBitmap* target = Target();
    if (!target)
        return;
    const YRectangle& clip = target->GetClipRectangle();
    // The colour is stored as it is, alpha included, with no blending; a point outside the clip
    // rectangle is ignored.
    if (point.x >= clip.left && point.x <= clip.right && point.y >= clip.top && point.y <= clip.bottom)
        target->PixelAt(point.x, point.y) = colour;
}

bool YDrawerToYBitmap::PrepareBitmap(YBitmap* bitmap)
{
    return YBoundary("YDrawerToYBitmap::PrepareBitmap", false, [&] {
        if (!bitmap || bitmap->GetWidth() <= 0 || bitmap->GetHeight() <= 0)
            return false;
        // Has to come before the premultiplied copy is made, so that the copy is built from the
        // 4-byte pixels.
        ToPixels32(bitmap);
        // An existing copy is kept without comparing it with the pixels, which saves the work on
        // repeated blits but makes UpdateBitmap necessary after a change.
        if (!bitmap->GetPremultipliedSysBitmap())
            bitmap->CreatePremultipliedSysBitmap();
        // Tested again because making the copy may have left none. True promises the callers a
        // pointer they can dereference.
        return bitmap->GetPremultipliedSysBitmap() != nullptr;
    });
}

void YDrawerToYBitmap::UpdateBitmap(YBitmap* bitmap)
{
    YBoundary("YDrawerToYBitmap::UpdateBitmap", [&] {
        // Only drops the copy; the next PrepareBitmap makes a new one, so several changes in a row
        // cost one rebuild.
        if (bitmap && bitmap->GetWidth() > 0 && bitmap->GetHeight() > 0)
            bitmap->FreePremultipliedSysBitmap();
    });
}

void YDrawerToYBitmap::CreateBitmap(YBitmap* bitmap, int32_t width, int32_t height)
{
    YBoundary("YDrawerToYBitmap::CreateBitmap", [&] {
        // A null bitmap is ignored, while the width and height go on unchecked.
        if (bitmap)
            bitmap->Create(width, height, true);
    });
}
