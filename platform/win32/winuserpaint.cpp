/*
 * Keeps window pixels and what is shown of them in step. Invalidating grows a window's single
 * update rectangle and wakes its owner's queue; BeginPaint takes that rectangle and EndPaint
 * presents it. Presents and change notices go through WithPresenter to the presenter of the
 * top-level ancestor, or to the offscreen presenter, which composes the surfaces into the screen
 * bitmap. The desktop lock guards the window tree and the GDI table's lock guards the pixels;
 * where both are held, the desktop lock is taken first. WithPresenter calls a presenter only after
 * letting the desktop lock go.
 */
#include "platform/win32/errors.h"
#include "platform/win32/gdiinternal.h"
#include "platform/win32/libraryobject.h"
#include "platform/win32/module.h"
#include "platform/win32/winuserinternal.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

// Presenting and painting: composing windows onto a presenter, update regions and the paint
// cycle, window shapes, and the host windows a presenter shows.

using namespace WinUserInternal;

namespace {
// Set at every load of the library: kept apart from the desktop, which only use brings.
constinit std::atomic<Win32Presenting::SnapshotWriter*> g_snapshotWriter{nullptr};

} // namespace

// --- Presenting -------------------------------------------------------------------------------

namespace WinUserInternal {
// Inputs that do not meet give an inverted rectangle, not a zeroed one, so callers test the result
// with IsEmpty: {0,0,10,10} with {20,0,30,10} gives {20,0,10,10}.
RECT Intersect(const RECT& a, const RECT& b)
{
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

// Right and bottom are exclusive, so equal edges already mean no pixels; the inverted results of
// Intersect count as empty too.
bool IsEmpty(const RECT& r)
{
    return r.left >= r.right || r.top >= r.bottom;
}

// The bounding box, which may hold pixels that neither input has: {0,0,10,10} and {90,90,100,100}
// give {0,0,100,100}. An empty side is left out first, or a zeroed rectangle would stretch the box
// to the origin.
RECT Union(const RECT& a, const RECT& b)
{
    if (IsEmpty(a))
        return b;
    if (IsEmpty(b))
        return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

RECT Offset(RECT r, LONG dx, LONG dy)
{
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

} // namespace WinUserInternal

namespace {
// A window's x and y are relative to its parent, so the corner comes from ClientOrigin's walk up
// the tree; the desktop lock must be held for it.
RECT ScreenRectOf(Desktop& desktop, const Window& w)
{
    const POINT origin = ClientOrigin(desktop, w);
    return RECT{origin.x, origin.y, origin.x + w.width, origin.y + w.height};
}

// The clip pieces inside the window's rectangle and shape (screen coordinates).
std::vector<RECT> ClipTo(const std::vector<RECT>& clip, const Window& w, const RECT& screen)
{
    std::vector<RECT> result;
    for (const RECT& piece : clip) {
        const RECT inside = Intersect(piece, screen);
        if (IsEmpty(inside))
            continue;
        if (!w.shaped) {
            result.push_back(inside);
            continue;
        }
        // Shape rectangles are relative to the window's corner, so each is moved before the cut:
        // {0,0,5,5} in a window at 100,50 becomes {100,50,105,55}. A shaped window without
        // rectangles gets no pieces, and neither it nor its children are drawn.
        for (const RECT& part : w.shape) {
            const RECT r = Intersect(inside, Offset(part, screen.left, screen.top));
            if (!IsEmpty(r))
                result.push_back(r);
        }
    }
    return result;
}

// Looks at this window alone; a hidden ancestor is handled by ComposeTree, which does not descend
// into it. A window being destroyed is left out while still in the tree, so that the Destroyed
// notice can redraw what lay beneath it.
bool Shown(const Window& w)
{
    return (w.style & WS_VISIBLE) && !(w.style & WS_MINIMIZE) && !w.destroying;
}

// Copies the window's surface inside the clip onto the screen, then its children bottom to
// top inside it (both locks held).
void ComposeTree(Desktop& desktop, GdiInternal::Table& table, GdiInternal::Bitmap& screen, const Window& w,
                 const RECT& at, const std::vector<RECT>& clip)
{
    // The children are drawn with this clip too, which keeps them inside their parent's rectangle
    // and shape.
    const std::vector<RECT> mine = ClipTo(clip, w, at);
    if (mine.empty())
        return;
    if (const GdiInternal::Bitmap* surface = GdiInternal::SurfaceOfWindow(table, w.handle);
        surface != nullptr && surface->bits != nullptr) {
        // A window being sized may not have its new surface yet.
        const RECT drawn{at.left, at.top, at.left + surface->width, at.top + surface->height};
        for (const RECT& piece : mine) {
            // Stops at the surface's edges, since the copy below would otherwise read beyond its
            // rows.
            const RECT r = Intersect(piece, drawn);
            if (IsEmpty(r))
                continue;
            // Four bytes a pixel, with the source counted from the window's corner: a window at
            // 100 and a piece starting at 120 read from byte 80 of the surface's row. Pixels are
            // replaced, not blended.
            for (LONG y = r.top; y < r.bottom; ++y)
                std::memcpy(GdiInternal::RowOf(screen, y) + r.left * 4,
                            GdiInternal::RowOf(*surface, y - at.top) + (r.left - at.left) * 4,
                            static_cast<size_t>(r.right - r.left) * 4);
        }
    }
    // Child lists are topmost first (LinkOnTop inserts at the front), so the walk runs backwards
    // and the upper siblings cover the lower ones.
    for (auto it = w.children.rbegin(); it != w.children.rend(); ++it) {
        // Used without a null test: Destroy unlinks a window and erases it within one hold of the
        // lock, so the lists name living windows.
        const Window* child = Find(desktop, *it);
        if (Shown(*child))
            ComposeTree(desktop, table, screen, *child,
                        Offset(RECT{0, 0, child->width, child->height}, at.left + child->x, at.top + child->y), mine);
    }
}

// Composes the screen's area from the offscreen presenter's windows, bottom to top; with
// background, what no window covers turns black (desktop lock held).
void Compose(Desktop& desktop, RECT area, bool background)
{
    // The row arithmetic below does no checks of its own, so the area must lie inside the screen
    // bitmap from here on.
    area = Intersect(area, RECT{0, 0, ScreenWidth, ScreenHeight});
    if (IsEmpty(area))
        return;
    GdiInternal::Table& table = GdiInternal::TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    GdiInternal::Bitmap& screen = GdiInternal::Screen(table);
    if (background)
        for (LONG y = area.top; y < area.bottom; ++y)
            std::memset(GdiInternal::RowOf(screen, y) + area.left * 4, 0,
                        static_cast<size_t>(area.right - area.left) * 4);
    for (auto it = desktop.topLevel.rbegin(); it != desktop.topLevel.rend(); ++it) {
        const Window* w = Find(desktop, *it);
        // A window with its own presenter is shown there, so it takes no part in the virtual
        // screen.
        if (Shown(*w) && w->presenter == nullptr)
            ComposeTree(desktop, table, screen, *w, ScreenRectOf(desktop, *w), {area});
    }
}

// Shows the top-level windows that have no presenter of their own on the virtual screen.
class OffscreenPresenter final : public Win32Presenting::Presenter
{
public:
    // The rectangle comes in client coordinates and is cut to the window. The area is composed
    // from all windows, so one lying above stays on top. The background is left alone, as a
    // present uncovers nothing.
    void Present(HWND window, const RECT& rectangle) override
    {
        Desktop& desktop = TheDesktop();
        Guard guard(desktop.lock);
        const Window* w = Find(desktop, window);
        if (w == nullptr)
            return;
        const RECT screen = ScreenRectOf(desktop, *w);
        Compose(desktop, Intersect(Offset(rectangle, screen.left, screen.top), screen), false);
    }

    // Recomposes the union of the window's last known place and its present one. A move from
    // {0,0,10,10} to {50,0,60,10} redraws {0,0,60,10}, which also clears the place it left.
    void Changed(HWND window, Win32Presenting::Change what) override
    {
        using Win32Presenting::Change;
        // These alter neither pixels nor placement, so nothing has to be composed.
        if (what == Change::Focus || what == Change::Capture || what == Change::Cursor)
            return;
        Desktop& desktop = TheDesktop();
        Guard guard(desktop.lock);
        RECT area{};
        // The old entry is taken out before a new one is set, so a destroyed window leaves none
        // behind.
        if (auto it = shown_.find(window); it != shown_.end()) {
            area = it->second;
            shown_.erase(it);
        }
        if (const Window* w = Find(desktop, window); w != nullptr && what != Change::Destroyed) {
            const RECT now = ScreenRectOf(desktop, *w);
            shown_[window] = now;
            area = Union(area, now);
        }
        // For a window that is unknown and was never recorded the area is still empty, and Compose
        // returns at once.
        Compose(desktop, area, true);
    }

private:
    // Used only in Changed, under the desktop lock taken there.
    std::unordered_map<HWND, RECT> shown_; // where each window was last composed
};

// Kept past every static that holds a window; an unloading library gives it back
// (ReleaseDesktop).
constinit Win32LibraryObject<OffscreenPresenter> g_offscreen;

OffscreenPresenter& Offscreen()
{
    return g_offscreen.Get();
}

// Children have no say: the top-level ancestor's presenter serves the whole tree. The reference
// points at an object the root window owns, or at the offscreen presenter.
Win32Presenting::Presenter& PresenterOf(Desktop& desktop, Window* w)
{
    Window* root = Root(desktop, w);
    return root->presenter ? *root->presenter : static_cast<Win32Presenting::Presenter&>(Offscreen());
}

// Runs call on the presenter of the window's top-level ancestor, on the window's owner thread:
// at once from there, else left in the owner's queue (no lock held).
void WithPresenter(HWND window, std::function<void(Win32Presenting::Presenter&)> call)
{
    Win32Presenting::Presenter* presenter = nullptr;
    {
        Desktop& desktop = TheDesktop();
        Guard guard(desktop.lock);
        Window* w = Find(desktop, window);
        if (w == nullptr)
            return;
        // The queued call carries the handle, not the window pointer. It looks the window up again
        // on the owner thread and is dropped when the window is gone by then.
        if (w->thread != GetCurrentThreadId()) {
            Later(desktop, *w, [window, call = std::move(call)] { WithPresenter(window, call); });
            return;
        }
        presenter = &PresenterOf(desktop, w);
    }
    call(*presenter);
}

} // namespace

namespace WinUserInternal {
// Does nothing for a window no longer in the desktop's map, so a Destroyed notice has to be sent
// before the window is erased. From another thread it returns before the presenter has heard of
// the change.
void Notify(HWND window, Win32Presenting::Change what)
{
    WithPresenter(window, [window, what](Win32Presenting::Presenter& p) { p.Changed(window, what); });
}

} // namespace WinUserInternal

namespace {
// An empty rectangle goes no further, so a paint cycle that had nothing to update presents
// nothing.
void PresentWindow(HWND window, const RECT& rectangle)
{
    if (!IsEmpty(rectangle))
        WithPresenter(window, [window, rectangle](Win32Presenting::Presenter& p) { p.Present(window, rectangle); });
}

// Called by the GDI side once Resurface has registered it. What was drawn through the DC is not
// known here, so the whole client area is presented.
void WindowDCReleased(HWND window)
{
    RECT client{};
    if (GetClientRect(window, &client))
        PresentWindow(window, client);
}

} // namespace

namespace WinUserInternal {
// Marks the whole client area for repaint and wakes the owner (lock held).
void InvalidateAll(Desktop& desktop, Window& w)
{
    // Assigned rather than united, as the whole client area holds any earlier update.
    w.update = RECT{0, 0, w.width, w.height};
    w.erase = true;
    // A window without area has nothing to paint, so its owner is not woken.
    if (!IsEmpty(w.update))
        if (Queue* queue = FindQueue(desktop, w.thread))
            Wake(*queue);
}

// A new size gets a new surface, painted afresh (no lock held).
void Resurface(HWND window, LONG width, LONG height)
{
    // A function static runs its initializer once even when several threads arrive together, so
    // the listener is in place before the first surface is sized here.
    static const bool listening = [] {
        GdiInternal::SetWindowDCListener(&WindowDCReleased);
        return true;
    }();
    (void)listening;
    GdiInternal::SizeWindowSurface(window, width, height);
}

// Writes the window's surface where YOMBREL_SNAPSHOT says, when it does (no lock held).
void WriteSnapshot(HWND window)
{
    const char* path = std::getenv("YOMBREL_SNAPSHOT");
    if (path == nullptr || path[0] == 0)
        return;
    // Read once, so that the null test and the call below use the same writer even if another
    // thread replaces it.
    Win32Presenting::SnapshotWriter* const writer = g_snapshotWriter.load();
    if (writer == nullptr) {
        std::fprintf(stderr, "Snapshot: no PNG writer to write %s\n", path);
        return;
    }
    if (!writer->Write(path, Win32Presenting::SurfaceOf(window)))
        std::fprintf(stderr, "Snapshot: could not write %s\n", path);
}
} // namespace WinUserInternal

// --- Painting -----------------------------------------------------------------------------------

BOOL WINAPI InvalidateRect(HWND window, const RECT* rectangle, BOOL erase)
{
    return WithWindow(window, FALSE, [&](Desktop& desktop, Window& w) -> BOOL {
        const RECT client{0, 0, w.width, w.height};
        // A null rectangle means the whole client area; anything else is cut to it, which keeps
        // parts outside the window from growing the update.
        const RECT added = rectangle == nullptr ? client : Intersect(*rectangle, client);
        if (IsEmpty(added))
            return TRUE;
        w.update = Union(w.update, added);
        // The wish to erase adds up until BeginPaint takes it: a later call without it does not
        // undo an earlier one.
        w.erase = w.erase || erase;
        if (Queue* queue = FindQueue(desktop, w.thread))
            Wake(*queue);
        return TRUE;
    });
}

BOOL WINAPI ValidateRect(HWND window, const RECT* rectangle)
{
    return WithWindow(window, FALSE, [&](Desktop&, Window& w) -> BOOL {
        if (rectangle == nullptr) {
            w.update = RECT{};
            return TRUE;
        }
        // A bounding rectangle shrinks only where the validated one covers a whole side of it.
        const RECT r = *rectangle;
        RECT& u = w.update;
        // With an update of {0,0,100,100}, validating {0,0,100,30} leaves {0,30,100,100}.
        // Validating {0,0,50,30} changes nothing, as what remains would not be a rectangle.
        if (r.left <= u.left && r.right >= u.right) {
            if (r.top <= u.top && r.bottom > u.top)
                u.top = std::min(r.bottom, u.bottom);
            else if (r.bottom >= u.bottom && r.top < u.bottom)
                u.bottom = std::max(r.top, u.top);
        } else if (r.top <= u.top && r.bottom >= u.bottom) {
            if (r.left <= u.left && r.right > u.left)
                u.left = std::min(r.right, u.right);
            else if (r.right >= u.right && r.left < u.right)
                u.right = std::max(r.left, u.left);
        }
        // When all of it is validated, the min and max above make two edges meet, as top 100 and
        // bottom 100; that is turned into a zeroed rectangle, which GetUpdateRect then hands out.
        if (IsEmpty(u))
            u = RECT{};
        return TRUE;
    });
}

BOOL WINAPI GetUpdateRect(HWND window, RECT* rectangle, BOOL)
{
    // Reading leaves the update in place; BeginPaint or ValidateRect clears it.
    return WithWindow(window, FALSE, [&](Desktop&, Window& w) -> BOOL {
        if (rectangle != nullptr)
            *rectangle = w.update;
        return IsEmpty(w.update) ? FALSE : TRUE;
    });
}

BOOL WINAPI UpdateWindow(HWND window)
{
    // The answer tells whether the check ran on the owner thread, not whether a paint was needed.
    return OnOwner(window,
                   [window] {
                       bool paint = false;
                       {
                           Desktop& desktop = TheDesktop();
                           Guard guard(desktop.lock);
                           const Window* w = Find(desktop, window);
                           paint = w != nullptr && !IsEmpty(w->update) && VisibleChain(desktop, w);
                       }
                       // Sent after the lock is let go, because the window procedure runs in it
                       // and its BeginPaint needs the lock.
                       if (paint)
                           Send(window, WM_PAINT, 0, 0);
                   })
               ? TRUE
               : FALSE;
}

HDC WINAPI BeginPaint(HWND window, LPPAINTSTRUCT paint)
{
    if (paint == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    *paint = PAINTSTRUCT{};
    // The update is taken and cleared in one hold of the lock, so an invalidation that arrives
    // during the paint starts a new rectangle and is not lost.
    if (!WithWindow(window, false, [&](Desktop&, Window& w) {
            paint->rcPaint = Intersect(w.update, RECT{0, 0, w.width, w.height});
            if (IsEmpty(paint->rcPaint))
                paint->rcPaint = RECT{};
            paint->fErase = w.erase ? TRUE : FALSE;
            w.update = RECT{};
            w.erase = false;
            return true;
        }))
        return nullptr;
    paint->hdc = GdiInternal::NewPaintDC(window, paint->rcPaint);
    return paint->hdc;
}

BOOL WINAPI EndPaint(HWND window, const PAINTSTRUCT* paint)
{
    if (paint == nullptr)
        return FALSE;
    GdiInternal::ReleasePaintDC(paint->hdc);
    // Presents what BeginPaint stored in the structure, so the caller must hand back the same one
    // unchanged.
    PresentWindow(window, paint->rcPaint);
    return TRUE;
}

namespace {
// Gives the window the region's shape (on its owner thread); the region is consumed.
void Shape(HWND window, HRGN region, BOOL redraw)
{
    std::vector<RECT> shape;
    if (region != nullptr) {
        {
            // The bands are copied out and the table's lock let go before the desktop lock is
            // taken. Nesting them in this order could deadlock with Compose, which takes them the
            // other way round.
            GdiInternal::Table& table = GdiInternal::TheTable();
            std::lock_guard<std::mutex> guard(table.lock);
            if (const GdiInternal::Region* r = GdiInternal::Find(table, region, &GdiInternal::Entry::region))
                shape = GdiInternal::BandsOf(r->spans);
        }
        DeleteObject(region);
    }
    {
        Desktop& desktop = TheDesktop();
        Guard guard(desktop.lock);
        Window* w = Find(desktop, window);
        if (w == nullptr)
            return;
        // Follows the handle, not the rectangles: an empty region gives a shaped window that is
        // neither drawn nor hit, while a null region takes the shape away.
        w->shaped = region != nullptr;
        w->shape = std::move(shape);
        if (redraw)
            InvalidateAll(desktop, *w);
    }
    // The size is the same, but this notice makes the offscreen presenter clear and recompose the
    // rectangle, including parts the old shape covered.
    Notify(window, Win32Presenting::Change::Sized);
}
} // namespace

int WINAPI SetWindowRgn(HWND window, HRGN region, BOOL redraw)
{
    // Once Shape has run it has deleted the region, so the deletion below is only for the case
    // where it did not run.
    if (OnOwner(window, [&] { Shape(window, region, redraw); }))
        return 1;
    // The region is the window's from the call on, also when there is no window to take it.
    if (region != nullptr)
        DeleteObject(region);
    return 0;
}

// The result points into the window's own pixels and the lock ends on return, so it is meant for
// use before the surface is next sized or dropped.
Win32Presenting::Surface Win32Presenting::SurfaceOf(HWND window)
{
    GdiInternal::Table& table = GdiInternal::TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    const GdiInternal::Bitmap* surface = GdiInternal::SurfaceOfWindow(table, window);
    if (surface == nullptr || surface->bits == nullptr)
        return {};
    return Surface{reinterpret_cast<const uint32_t*>(surface->bits), surface->width, surface->height, surface->stride};
}

// Draws the window with its children into the caller's buffer, its corner at 0,0 wherever it lies
// on the screen. The buffer is laid out as the whole window with 32-bit pixels, though only those
// in area are touched.
void Win32Presenting::ComposeWindow(HWND topLevel, const RECT& area, uint32_t* pixels, LONG stride)
{
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    const Window* w = Lookup(desktop, topLevel);
    if (w == nullptr || pixels == nullptr)
        return;
    const RECT client = Intersect(area, RECT{0, 0, w->width, w->height});
    if (IsEmpty(client))
        return;
    GdiInternal::Bitmap target{};
    target.bitsPerPixel = 32;
    target.bits = reinterpret_cast<BYTE*>(pixels);
    target.width = w->width;
    target.height = w->height;
    target.stride = stride;
    // Pixels that no surface reaches, outside a shape or past a surface still smaller than its
    // window, stay zero.
    for (LONG y = client.top; y < client.bottom; ++y)
        std::memset(GdiInternal::RowOf(target, y) + client.left * 4, 0, static_cast<size_t>(client.right - client.left) * 4);
    GdiInternal::Table& table = GdiInternal::TheTable();
    {
        std::lock_guard<std::mutex> tableGuard(table.lock);
        ComposeTree(desktop, table, target, *w, RECT{0, 0, w->width, w->height}, {client});
    }
    target.bits = nullptr; // the caller's
}

std::unique_ptr<Win32Presenting::Presenter> Win32Presenting::TakePresenter(HWND hostWindow)
{
    std::unique_ptr<Presenter> presenter;
    {
        Desktop& desktop = TheDesktop();
        Guard guard(desktop.lock);
        Window* w = Lookup(desktop, hostWindow);
        if (w == nullptr || w->presenter == nullptr)
            return nullptr;
        presenter = std::move(w->presenter);
    }
    // Without a presenter the window belongs on the virtual screen, so the offscreen presenter is
    // told directly to draw it there.
    Offscreen().Changed(hostWindow, Change::Shown);
    return presenter;
}

// Changes what monitor queries and maximizing go by. The composed screen bitmap keeps its fixed
// size, and windows already placed are not moved.
void Win32Presenting::SetScreen(const RECT& monitor, const RECT& workArea)
{
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    desktop.monitor = monitor;
    desktop.workArea = workArea;
}

void Win32Presenting::ResetScreen()
{
    SetScreen(RECT{0, 0, ScreenWidth, ScreenHeight}, RECT{0, 0, ScreenWidth, ScreenHeight});
}

// Stored for the calling thread and used by GivePresenter when a top-level window of that thread
// is shown; windows already visible are passed over. An empty factory turns this off.
void Win32Presenting::SetTopLevelPresenterFactory(TopLevelPresenterFactory factory)
{
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    desktop.threads[GetCurrentThreadId()].topLevelPresenters = std::move(factory);
}

// Replaces an earlier factory of the same kind, and an empty one removes the entry. Windows
// adopted before keep the presenter they have.
void Win32Presenting::RegisterPresenterFactory(ForeignKind kind, PresenterFactory factory)
{
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    if (factory)
        desktop.factories[static_cast<int>(kind)] = std::move(factory);
    else
        desktop.factories.erase(static_cast<int>(kind));
}

namespace {
LRESULT CALLBACK HostWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}

constexpr WCHAR HostClassName[] = u"YWin32HostWindow";
} // namespace

HWND Win32Presenting::AdoptForeignWindow(ForeignKind kind, uintptr_t handle)
{
    if (kind != ForeignKind::X11Window) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Registered on the first adoption only. The atom then serves as the class name, which
    // FindClass matches without regard to the instance.
    static const ATOM registered = [] {
        WNDCLASSEXW c{};
        c.cbSize = sizeof c;
        c.lpfnWndProc = &HostWindowProcedure;
        c.lpszClassName = HostClassName;
        return RegisterClassExW(&c);
    }();
    const HWND host = CreateWindowExW(0, MAKEINTATOM(registered), u"", WS_POPUP | WS_VISIBLE, 0, 0, 0, 0, nullptr,
                                      nullptr, nullptr, nullptr);
    if (host == nullptr)
        return nullptr;
    // Copied under the lock and called outside it, since a factory is free to call window
    // functions that take the lock.
    PresenterFactory factory;
    {
        Desktop& desktop = TheDesktop();
        Guard guard(desktop.lock);
        Find(desktop, host)->foreignKind = static_cast<int>(kind);
        if (auto it = desktop.factories.find(static_cast<int>(kind)); it != desktop.factories.end())
            factory = it->second;
    }
    // With no factory for the kind the presenter stays null, and PresenterOf falls back to the
    // offscreen one.
    std::unique_ptr<Presenter> presenter = factory ? factory(host, handle) : nullptr;
    Desktop& desktop = TheDesktop();
    Guard guard(desktop.lock);
    Find(desktop, host)->presenter = std::move(presenter);
    return host;
}

BOOL Win32Presenting::ReleaseForeignWindow(HWND hostWindow)
{
    std::vector<HWND> children;
    if (!WithWindow(hostWindow, false, [&](Desktop&, Window& w) {
            if (w.foreignKind == 0) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return false;
            }
            children = w.children;
            return true;
        }))
        return FALSE;
    // Works on a copy, since each SetParent alters the host's own list. The children are moved out
    // first because destroying the host would take them along, and hidden because they would
    // otherwise appear as top-level windows.
    for (HWND child : children) {
        SetParent(child, nullptr);
        ShowWindow(child, SW_HIDE);
    }
    // Succeeds only on the thread that adopted the window, as DestroyWindow refuses other threads.
    return DestroyWindow(hostWindow);
}

void Win32Presenting::ReleaseDesktop()
{
    // A program's threads may still paint while it exits; only an unloading library lets go.
    if (Win32Module::InMainProgram(&g_offscreen))
        return;
    DestroyDesktop();
    delete g_offscreen.Take();
    // The screen, the window surfaces and every GDI object left, the class icon among them.
    GdiInternal::ReleaseTable();
}

// Only the pointer is kept, so the writer must outlive its use here; null switches snapshots off.
void Win32Presenting::SetSnapshotWriter(SnapshotWriter* writer)
{
    g_snapshotWriter.store(writer);
}
