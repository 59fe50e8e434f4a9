/*
 * Collects dirty rectangles in the controls and paints a control through a cached bitmap attached
 * to it. AddDirtyRect widens the control's pending rectangle and, for a control of TypeEmpty, also
 * that of the nearest ancestor of another type. Render paints into the control's bitmap, over a
 * copy of that ancestor's pixels, and then copies the result to the window's drawer. An ancestor
 * therefore has to be rendered before its descendants, or they start from its old pixels.
 */
#include "gui/core/control/YRenderer.h"

#include "graphics/YBitmap.h"
#include "gui/core/control/YControl.h"
#include "gui/core/control/YStyle.h"
#include "gui/core/window/YWindowSystem.h"

#include <algorithm>

namespace {

constexpr uint32_t OpaqueBlack = 0xFF000000u;

// The nearest ancestor with a bitmap of its own, and the control's offset in it.
YControl* BitmapAncestor(YControl* control, int32_t& offsetX, int32_t& offsetY)
{
    offsetX = control->GetParentX();
    offsetY = control->GetParentY();
    for (YControl* ancestor = control->parent; ancestor != nullptr; ancestor = ancestor->parent) {
        if (ancestor->controlType != YControl::TypeEmpty)
            return ancestor;
        // A skipped ancestor adds its own position: a control at (5, 6) in an empty parent at (10,
        // 20) ends with the offset (15, 26).
        offsetX += ancestor->GetParentX();
        offsetY += ancestor->GetParentY();
    }
    return nullptr;
}

} // namespace

YDrawer* YRenderer::CreateDrawer(YControl* control)
{
    return new YControlDrawer(control, control->GetStyle());
}

void YRenderer::ReleaseDrawer(YDrawer* drawer)
{
    delete drawer;
}

bool YRenderer_YBitmap::MarkDirty(YControl* control, const YRectangle& r)
{
    YRectangle& pending = control->pendingDirtyRect;
    if (r.left >= pending.left && r.top >= pending.top && r.right <= pending.right && r.bottom <= pending.bottom)
        return false;
    if (pending.right < pending.left || pending.bottom < pending.top) {
        // An empty pending rectangle is replaced, not merged, since its edges would stretch the
        // union. Otherwise {0, 0, 9, 9} and {5, 5, 20, 12} become {0, 0, 20, 12}.
        pending = r;
    } else if (r.left <= r.right && r.top <= r.bottom) {
        pending = {std::min(pending.left, r.left), std::min(pending.top, r.top), std::max(pending.right, r.right),
                   std::max(pending.bottom, r.bottom)};
    }
    control->hasPendingDirtyRect = 1;
    return true;
}

bool YRenderer_YBitmap::AddDirtyRect(YControl* control, const YRectangle& rectangle)
{
    if (!MarkDirty(control, rectangle))
        return false;
    if (control->controlType != YControl::TypeEmpty)
        return true;
    int32_t dx, dy;
    YControl* ancestor = BitmapAncestor(control, dx, dy);
    if (ancestor == nullptr)
        return true;
    const YRectangle moved{rectangle.left + dx, rectangle.top + dy, rectangle.right + dx, rectangle.bottom + dy};
    // Only the part within the ancestor's visible area is marked. The result is dropped because
    // the answer concerns the control itself.
    MarkDirty(ancestor, YIntersect(moved, ancestor->visibleRect));
    return true;
}

YBitmap* YRenderer_YBitmap::FindBitmap(YControl* control)
{
    YTaggedSlot* entry = control->FindTag(YControl::CachedBitmapTag);
    return entry != nullptr ? static_cast<YBitmap*>(static_cast<YObject*>(entry->pointer)) : nullptr;
}

void YRenderer_YBitmap::Render(YControl* control, const YRectangle& r)
{
    if (control->controlType == YControl::TypeEmpty)
        return;
    const int32_t width = control->GetEffectiveWidth();
    const int32_t height = control->GetEffectiveHeight();
    YBitmap* bitmap = FindBitmap(control);
    if (bitmap == nullptr) {
        auto* made = new YBitmap;
        control->AttachTag(YControl::CachedBitmapTag, YTaggedSlotTable<16>::KindOwned, made);
        made->Create(width, height, true);
        // Painting is clipped to r, so the rest of a new bitmap needs defined pixels from the
        // start.
        made->Fill(OpaqueBlack);
        bitmap = made;
    } else {
        bitmap->Create(width, height, true);
    }
    bitmap->SetClipRectangle(r);
    if (control->parent != nullptr) {
        int32_t dx, dy;
        // The ancestor's pixels lie at r shifted by the offset: with (30, 40), r starting at (0,
        // 0) reads from (30, 40).
        if (YControl* ancestor = BitmapAncestor(control, dx, dy))
            if (YBitmap* background = FindBitmap(ancestor))
                bitmap->BitBlt<YColorOp::Copy>(r, background, r.left + dx, r.top + dy);
    } else if (control->controlType != YControl::TypeWindow && clearTopLevel) {
        bitmap->SetRectangle(r, OpaqueBlack);
    }
    {
        // The drawer's scope ends before the bitmap is copied to the window below.
        YControlDrawer drawer(control, control->GetStyle());
        drawer.SetBitmap(bitmap);
        drawer.SetGDIAllowed(gdiAllowed);
        drawer.SetClipRectangle(r);
        control->PaintBackground(&drawer);
        if (!control->collapsed)
            control->PaintContent(&drawer);
        bitmap->ResetClipRectangle();
    }
    // Without a registered native window the result stays in the cached bitmap.
    YWindowSystem* system = control->GetWindowSystem();
    YControl* window = control->topWindow;
    if (system == nullptr || window == nullptr || !window->nativeWindowRegistered)
        return;
    if (YDrawer* target = system->GetWindowDrawer(window))
        target->BitBlt({r.left + control->windowX, r.top + control->windowY, r.right + control->windowX,
                        r.bottom + control->windowY},
                       bitmap, r.left, r.top, 255, YColorOp::Copy);
}

void YRenderer_YBitmap::UpdateBitmap(YBitmap* bitmap)
{
    YDrawerToYBitmap::UpdateBitmap(bitmap);
}

void YRenderer_YBitmap::CreateBitmap(YBitmap* bitmap, int32_t width, int32_t height)
{
    if (bitmap != nullptr)
        bitmap->Create(width, height, true);
}

void YRenderer_YBitmap::DropBitmap(YControl* control)
{
    // FindBitmap then answers null, so the next Render makes and fills a new bitmap.
    control->DetachTag(YControl::CachedBitmapTag);
}
