#include "platform/win32/gdi.h"

#include "platform/win32/errors.h"
#include "platform/win32/gdiinternal.h"
#include "platform/win32/libraryobject.h"
#include "platform/win32/testing.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace GdiInternal {

Bitmap::~Bitmap()
{
    std::free(bits);
}

std::unique_ptr<Bitmap> CopyOf(const Bitmap& bitmap)
{
    auto copy = std::make_unique<Bitmap>();
    copy->width = bitmap.width;
    copy->height = bitmap.height;
    copy->topDown = bitmap.topDown;
    copy->bitsPerPixel = bitmap.bitsPerPixel;
    copy->stride = bitmap.stride;
    std::memcpy(copy->colours, bitmap.colours, sizeof bitmap.colours);
    if (bitmap.bits) {
        const size_t size = static_cast<size_t>(bitmap.stride) * static_cast<size_t>(bitmap.height);
        copy->bits = static_cast<BYTE*>(std::malloc(size));
        if (!copy->bits)
            return nullptr;
        std::memcpy(copy->bits, bitmap.bits, size);
    }
    return copy;
}

// Kept past every static destructor that frees GDI; an unloading library gives it back
// (ReleaseTable).
constinit Win32LibraryObject<Table> g_table;

Table& TheTable()
{
    return g_table.Get();
}

void ReleaseTable()
{
    delete g_table.Take();
}

void* AddEntry(Table& table, Entry entry)
{
    table.next += 0x10;
    table.entries.emplace(table.next, std::move(entry));
    return reinterpret_cast<void*>(table.next);
}

Entry* FindEntry(Table& table, const void* handle)
{
    auto found = table.entries.find(reinterpret_cast<uintptr_t>(handle));
    return found == table.entries.end() ? nullptr : &found->second;
}

Bitmap* FindBitmap(Table& table, const void* handle)
{
    return Find(table, handle, &Entry::bitmap);
}

DC* FindDC(Table& table, const void* handle)
{
    return Find(table, handle, &Entry::dc);
}

Bitmap& Screen(Table& table)
{
    if (!table.screen) {
        auto screen = std::make_unique<Bitmap>();
        screen->width = ScreenWidth;
        screen->height = ScreenHeight;
        screen->bitsPerPixel = 32;
        screen->stride = ScreenWidth * 4;
        screen->bits = static_cast<BYTE*>(std::calloc(size_t{ScreenWidth} * ScreenHeight, 4));
        if (!screen->bits)
            std::abort(); // 8 MB at the first screen DC; nothing sensible is left to do
        table.screen = std::move(screen);
    }
    return *table.screen;
}

} // namespace GdiInternal

using namespace GdiInternal;

namespace {

HGDIOBJ StockBitmap(Table& table)
{
    if (!table.stockBitmap) {
        auto bitmap = std::make_unique<Bitmap>();
        bitmap->width = 1;
        bitmap->height = 1;
        bitmap->bitsPerPixel = 1;
        bitmap->stride = 2;
        bitmap->stock = true;
        table.stockBitmap = AddEntry(table, Entry{.bitmap = std::move(bitmap)});
    }
    return table.stockBitmap;
}

HGDIOBJ StockPen(Table& table)
{
    if (!table.blackPen)
        table.blackPen = AddEntry(table, Entry{.pen = std::make_unique<Pen>(Pen{RGB(0, 0, 0), 0, true})});
    return table.blackPen;
}

HGDIOBJ StockBrush(Table& table, bool hollow)
{
    HGDIOBJ& stock = hollow ? table.nullBrush : table.whiteBrush;
    if (!stock) {
        Brush brush{hollow ? RGB(0, 0, 0) : RGB(255, 255, 255), hollow, 0, true};
        stock = AddEntry(table, Entry{.brush = std::make_unique<Brush>(brush)});
    }
    return stock;
}

HDC NewDC(Table& table, DCKind kind, HWND window)
{
    auto dc = std::make_unique<DC>();
    dc->kind = kind;
    dc->window = window;
    if (kind == DCKind::Memory)
        dc->bitmap = StockBitmap(table);
    dc->pen = StockPen(table);
    dc->brush = StockBrush(table, false);
    return static_cast<HDC>(AddEntry(table, Entry{.dc = std::move(dc)}));
}

// Lets go of what a DC holds selected before it goes.
void FreeSelections(Table& table, const DC& dc)
{
    if (Bitmap* bitmap = FindBitmap(table, dc.bitmap); bitmap && !bitmap->stock)
        bitmap->selectedInto = nullptr;
    if (Pen* pen = Find(table, dc.pen, &Entry::pen))
        --pen->selections;
    if (Brush* brush = Find(table, dc.brush, &Entry::brush))
        --brush->selections;
}

void LogRelease(Table& table, const void* handle, int Win32Testing::GdiReleaseLog::*call)
{
    auto [entry, added] = table.releases.try_emplace(reinterpret_cast<uintptr_t>(handle));
    ++(entry->second.*call);
    if (!added)
        return;
    table.releaseOrder.push_back(entry->first);
    if (table.releaseOrder.size() > Table::releaseLogLimit) {
        table.releases.erase(table.releaseOrder.front());
        table.releaseOrder.pop_front();
    }
}

// Swaps one selected pen or brush for another and answers the one it replaced.
template <class T>
HGDIOBJ Reselect(Table& table, HGDIOBJ& slot, HGDIOBJ object, T* selected, std::unique_ptr<T> Entry::*member)
{
    HGDIOBJ previous = slot;
    if (T* old = Find(table, previous, member))
        --old->selections;
    ++selected->selections;
    slot = object;
    return previous;
}

} // namespace

HBITMAP WINAPI CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD)
{
    if (bits)
        *bits = nullptr;
    if (!info || usage != DIB_RGB_COLORS || section)
        return nullptr;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biPlanes != 1 || header.biCompression != BI_RGB ||
        (header.biBitCount != 8 && header.biBitCount != 32) || header.biWidth <= 0 || header.biHeight == 0 ||
        header.biHeight == INT32_MIN)
        return nullptr;
    auto bitmap = std::make_unique<Bitmap>();
    bitmap->width = header.biWidth;
    bitmap->height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    bitmap->topDown = header.biHeight < 0;
    bitmap->bitsPerPixel = header.biBitCount;
    int64_t stride = (int64_t{header.biWidth} * header.biBitCount + 31) / 32 * 4;
    int64_t total = stride * bitmap->height;
    if (total > INT32_MAX)
        return nullptr;
    bitmap->stride = static_cast<LONG>(stride);
    if (header.biBitCount == 8) {
        DWORD used = header.biClrUsed == 0 || header.biClrUsed > 256 ? 256 : header.biClrUsed;
        std::memcpy(bitmap->colours, info->bmiColors, used * sizeof(RGBQUAD));
    }
    bitmap->bits = static_cast<BYTE*>(std::calloc(static_cast<size_t>(total), 1));
    if (!bitmap->bits)
        return nullptr;
    void* memory = bitmap->bits;
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    HBITMAP handle = static_cast<HBITMAP>(AddEntry(table, Entry{.bitmap = std::move(bitmap)}));
    if (bits)
        *bits = memory;
    return handle;
}

int WINAPI GetObjectW(HGDIOBJ object, int size, LPVOID buffer)
{
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    const Bitmap* bitmap = FindBitmap(table, object);
    if (!bitmap)
        return 0;
    if (!buffer)
        return sizeof(BITMAP);
    if (size < static_cast<int>(sizeof(BITMAP)))
        return 0;
    BITMAP result{};
    result.bmType = 0;
    result.bmWidth = bitmap->width;
    result.bmHeight = bitmap->height;
    result.bmWidthBytes = bitmap->stride;
    result.bmPlanes = 1;
    result.bmBitsPixel = bitmap->bitsPerPixel;
    result.bmBits = bitmap->bits;
    std::memcpy(buffer, &result, sizeof result);
    return sizeof(BITMAP);
}

int WINAPI GetDIBits(HDC dc, HBITMAP handle, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT usage)
{
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    const Bitmap* bitmap = FindBitmap(table, handle);
    if (!FindDC(table, dc) || !bitmap || !bitmap->bits || !bits || !info || usage != DIB_RGB_COLORS)
        return 0;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    WORD depth = header.biBitCount;
    bool supported = (depth == 32) || (depth == 8 && bitmap->bitsPerPixel == 8);
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biPlanes != 1 || header.biCompression != BI_RGB ||
        !supported || header.biWidth != bitmap->width || start >= static_cast<UINT>(bitmap->height) || lines == 0 ||
        lines > static_cast<UINT>(bitmap->height) - start)
        return 0;
    bool topDown = header.biHeight < 0;
    size_t stride = (static_cast<size_t>(bitmap->width) * depth + 31) / 32 * 4;
    BYTE* target = static_cast<BYTE*>(bits);
    // start and lines count scan lines in the caller's row order.
    for (UINT line = 0; line < lines; ++line) {
        LONG callerRow = static_cast<LONG>(start + line);
        LONG topRow = topDown ? callerRow : bitmap->height - 1 - callerRow;
        const BYTE* source = RowOf(*bitmap, topRow);
        BYTE* row = target + static_cast<size_t>(line) * stride;
        if (depth == bitmap->bitsPerPixel) {
            std::memcpy(row, source, stride);
        } else {
            for (LONG x = 0; x < bitmap->width; ++x)
                std::memcpy(row + x * 4, &bitmap->colours[source[x]], 4);
        }
    }
    if (depth == 8)
        std::memcpy(info->bmiColors, bitmap->colours, sizeof bitmap->colours);
    return static_cast<int>(lines);
}

HDC WINAPI CreateCompatibleDC(HDC dc)
{
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    if (dc && !FindDC(table, dc))
        return nullptr;
    return NewDC(table, DCKind::Memory, nullptr);
}

BOOL WINAPI DeleteDC(HDC dc)
{
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    LogRelease(table, dc, &Win32Testing::GdiReleaseLog::deleteDC);
    DC* memory = FindDC(table, dc);
    if (!memory || memory->kind != DCKind::Memory)
        return FALSE;
    FreeSelections(table, *memory);
    table.entries.erase(reinterpret_cast<uintptr_t>(dc));
    return TRUE;
}

HDC WINAPI GetDC(HWND window)
{
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    return NewDC(table, DCKind::Window, window);
}

int WINAPI ReleaseDC(HWND window, HDC dc)
{
    Table& table = TheTable();
    {
        std::lock_guard<std::mutex> guard(table.lock);
        LogRelease(table, dc, &Win32Testing::GdiReleaseLog::releaseDC);
        DC* windowDC = FindDC(table, dc);
        if (!windowDC || windowDC->kind != DCKind::Window || windowDC->window != window)
            return 0;
        FreeSelections(table, *windowDC);
        table.entries.erase(reinterpret_cast<uintptr_t>(dc));
    }
    if (void (*listener)(HWND) = table.windowDCReleased.load(); listener && window)
        listener(window);
    return 1;
}

Bitmap* GdiInternal::SurfaceOfWindow(Table& table, HWND window)
{
    auto it = table.surfaces.find(reinterpret_cast<uintptr_t>(window));
    return it == table.surfaces.end() ? nullptr : it->second.get();
}

bool GdiInternal::SizeWindowSurface(HWND window, LONG width, LONG height)
{
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    std::unique_ptr<Bitmap>& surface = table.surfaces[reinterpret_cast<uintptr_t>(window)];
    if (surface && surface->width == width && surface->height == height)
        return true;
    auto made = std::make_unique<Bitmap>();
    made->width = width;
    made->height = height;
    made->bitsPerPixel = 32;
    made->stride = width * 4;
    if (width > 0 && height > 0) {
        made->bits = static_cast<BYTE*>(std::calloc(static_cast<size_t>(width) * static_cast<size_t>(height), 4));
        if (!made->bits) {
            table.surfaces.erase(reinterpret_cast<uintptr_t>(window));
            return false;
        }
    }
    surface = std::move(made);
    return true;
}

void GdiInternal::DropWindowSurface(HWND window)
{
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    table.surfaces.erase(reinterpret_cast<uintptr_t>(window));
}

HDC GdiInternal::NewPaintDC(HWND window, const RECT& clip)
{
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    HDC made = NewDC(table, DCKind::Window, window);
    FindDC(table, made)->clip = Spans::Rectangle(clip.left, clip.top, clip.right, clip.bottom);
    return made;
}

void GdiInternal::ReleasePaintDC(HDC dc)
{
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    if (DC* windowDC = FindDC(table, dc); windowDC && windowDC->kind == DCKind::Window) {
        FreeSelections(table, *windowDC);
        table.entries.erase(reinterpret_cast<uintptr_t>(dc));
    }
}

void GdiInternal::SetWindowDCListener(void (*listener)(HWND window))
{
    TheTable().windowDCReleased.store(listener);
}

HPEN WINAPI CreatePen(int style, int width, COLORREF colour)
{
    if (style != PS_SOLID || width < 0 || width > 1)
        return nullptr;
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    return static_cast<HPEN>(AddEntry(table, Entry{.pen = std::make_unique<Pen>(Pen{colour & 0xFFFFFFu})}));
}

HBRUSH WINAPI CreateSolidBrush(COLORREF colour)
{
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    return static_cast<HBRUSH>(AddEntry(table, Entry{.brush = std::make_unique<Brush>(Brush{colour & 0xFFFFFFu})}));
}

HGDIOBJ WINAPI GetStockObject(int which)
{
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    switch (which) {
    case WHITE_BRUSH:
        return StockBrush(table, false);
    case NULL_BRUSH:
        return StockBrush(table, true);
    case BLACK_PEN:
        return StockPen(table);
    default:
        return nullptr;
    }
}

HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object)
{
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    DC* context = FindDC(table, dc);
    Entry* entry = FindEntry(table, object);
    if (context && entry) {
        if (entry->pen)
            return Reselect(table, context->pen, object, entry->pen.get(), &Entry::pen);
        if (entry->brush)
            return Reselect(table, context->brush, object, entry->brush.get(), &Entry::brush);
        Bitmap* bitmap = entry->bitmap.get();
        if (bitmap && context->kind == DCKind::Memory &&
            (bitmap->stock || !bitmap->selectedInto || bitmap->selectedInto == dc)) {
            HGDIOBJ previous = context->bitmap;
            if (Bitmap* old = FindBitmap(table, previous); old && !old->stock)
                old->selectedInto = nullptr;
            if (!bitmap->stock)
                bitmap->selectedInto = dc;
            context->bitmap = object;
            return previous;
        }
    }
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

BOOL WINAPI DeleteObject(HGDIOBJ object)
{
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    LogRelease(table, object, &Win32Testing::GdiReleaseLog::deleteObject);
    Entry* entry = FindEntry(table, object);
    if (!entry || entry->dc || entry->icon)
        return FALSE;
    bool stock = false;
    if (entry->bitmap) {
        if (entry->bitmap->selectedInto)
            return FALSE;
        stock = entry->bitmap->stock;
    } else if (entry->pen) {
        if (entry->pen->selections > 0)
            return FALSE;
        stock = entry->pen->stock;
    } else if (entry->brush) {
        if (entry->brush->selections > 0)
            return FALSE;
        stock = entry->brush->stock;
    }
    if (!stock)
        table.entries.erase(reinterpret_cast<uintptr_t>(object));
    return TRUE;
}

// Regions

namespace GdiInternal {

namespace {

const Row NoRow;

} // namespace

Spans Spans::Rectangle(int64_t left, int64_t top, int64_t right, int64_t bottom)
{
    Spans spans;
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    if (left == right || top == bottom)
        return spans;
    spans.top_ = top;
    spans.rows_.assign(static_cast<size_t>(bottom - top), Row{Span{left, right}});
    spans.rowsWithSpans_ = spans.rowsWithOneSpan_ = bottom - top;
    return spans;
}

const Row& Spans::RowAt(int64_t y) const
{
    return y >= top_ && y < Bottom() ? rows_[static_cast<size_t>(y - top_)] : NoRow;
}

void Spans::SetRow(int64_t y, const Row& row)
{
    const Row& old = RowAt(y);
    rowsWithSpans_ += (row.empty() ? 0 : 1) - (old.empty() ? 0 : 1);
    rowsWithOneSpan_ += (row.size() == 1 ? 1 : 0) - (old.size() == 1 ? 1 : 0);
    if (row.empty() && old.empty())
        return;
    if (rows_.empty()) {
        top_ = y;
        rows_.resize(1);
    } else if (y < top_) {
        rows_.insert(rows_.begin(), static_cast<size_t>(top_ - y), Row{});
        top_ = y;
    } else if (y >= Bottom()) {
        rows_.resize(static_cast<size_t>(y - top_ + 1));
    }
    rows_[static_cast<size_t>(y - top_)].assign(row.begin(), row.end());
    while (!rows_.empty() && rows_.back().empty())
        rows_.pop_back();
    size_t leading = 0;
    while (leading < rows_.size() && rows_[leading].empty())
        ++leading;
    if (leading > 0) {
        rows_.erase(rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(leading));
        top_ += static_cast<int64_t>(leading);
    }
}

void XorRows(const Row& a, const Row& b, Row& result)
{
    // Walks the edges of both rows in order; a pixel is in the result when it lies inside
    // exactly one of them. Edges that meet cancel, so touching pieces join.
    result.clear();
    size_t i = 0, j = 0;
    bool inA = false, inB = false;
    int64_t start = 0;
    auto edge = [](const Row& row, size_t index, bool inside) { return inside ? row[index].right : row[index].left; };
    while (i < a.size() || j < b.size()) {
        const bool takeA = j == b.size() || (i < a.size() && edge(a, i, inA) <= edge(b, j, inB));
        const bool takeB = i == a.size() || (j < b.size() && edge(b, j, inB) <= edge(a, i, inA));
        const int64_t x = takeA ? edge(a, i, inA) : edge(b, j, inB);
        const bool wasIn = inA != inB;
        if (takeA) {
            if (inA)
                ++i;
            inA = !inA;
        }
        if (takeB) {
            if (inB)
                ++j;
            inB = !inB;
        }
        const bool isIn = inA != inB;
        if (!wasIn && isIn) {
            start = x;
        } else if (wasIn && !isIn && x > start) {
            if (!result.empty() && result.back().right == start)
                result.back().right = x;
            else
                result.push_back(Span{start, x});
        }
    }
}

void Spans::XorWith(const Spans& other)
{
    if (&other == this) {
        *this = Spans();
        return;
    }
    Row merged;
    for (int64_t y = other.Top(); y < other.Bottom(); ++y) {
        XorRows(RowAt(y), other.RowAt(y), merged);
        SetRow(y, merged);
    }
}

int Spans::Kind() const
{
    if (rowsWithSpans_ == 0)
        return NULLREGION;
    if (rowsWithOneSpan_ != static_cast<int64_t>(rows_.size()))
        return COMPLEXREGION;
    const Span first = rows_.front().front();
    for (const Row& row : rows_)
        if (row.front() != first)
            return COMPLEXREGION;
    return SIMPLEREGION;
}

std::vector<RECT> BandsOf(const Spans& spans)
{
    std::vector<RECT> bands;
    for (int64_t y = spans.Top(); y < spans.Bottom();) {
        const Row& row = spans.RowAt(y);
        int64_t end = y + 1;
        while (end < spans.Bottom() && spans.RowAt(end) == row)
            ++end;
        for (const Span& span : row)
            bands.push_back(RECT{static_cast<LONG>(span.left), static_cast<LONG>(y), static_cast<LONG>(span.right),
                                 static_cast<LONG>(end)});
        y = end;
    }
    return bands;
}

} // namespace GdiInternal

namespace {

HRGN AddRegion(Spans spans)
{
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    auto region = std::make_unique<Region>();
    region->spans = std::move(spans);
    return static_cast<HRGN>(AddEntry(table, Entry{.region = std::move(region)}));
}

} // namespace

HRGN WINAPI CreateRectRgn(int left, int top, int right, int bottom)
{
    return AddRegion(Spans::Rectangle(left, top, right, bottom));
}

HRGN WINAPI CreateEllipticRgn(int left, int top, int right, int bottom)
{
    Spans spans;
    if (!EllipseSpans(left, top, right, bottom, spans))
        return nullptr;
    return AddRegion(std::move(spans));
}

int WINAPI CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode)
{
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    Region* to = Find(table, destination, &Entry::region);
    const Region* first = Find(table, source1, &Entry::region);
    const Region* second = Find(table, source2, &Entry::region);
    if (!to || !first || !second || mode != RGN_XOR)
        return RGN_ERROR;
    if (to == first) {
        to->spans.XorWith(second->spans);
    } else if (to == second) {
        to->spans.XorWith(first->spans);
    } else {
        to->spans = first->spans;
        to->spans.XorWith(second->spans);
    }
    return to->spans.Kind();
}

int WINAPI SelectClipRgn(HDC dc, HRGN region)
{
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    DC* context = FindDC(table, dc);
    const Region* source = Find(table, region, &Entry::region);
    if (!context || (region && !source))
        return RGN_ERROR;
    if (!source) {
        context->clip.reset();
        return SIMPLEREGION;
    }
    context->clip = source->spans;
    return source->spans.Kind();
}

// Icons

HICON WINAPI CreateIconIndirect(PICONINFO info)
{
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    const Bitmap* mask = info ? FindBitmap(table, info->hbmMask) : nullptr;
    const Bitmap* colour = info ? FindBitmap(table, info->hbmColor) : nullptr;
    if (!mask || !mask->bits || (info->hbmColor && (!colour || !colour->bits))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto icon = std::make_unique<Icon>();
    icon->info = *info;
    icon->mask = CopyOf(*mask);
    if (colour)
        icon->colour = CopyOf(*colour);
    if (!icon->mask || (colour && !icon->colour)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return static_cast<HICON>(AddEntry(table, Entry{.icon = std::move(icon)}));
}

BOOL WINAPI GetIconInfo(HICON handle, PICONINFO info)
{
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    const Icon* icon = Find(table, handle, &Entry::icon);
    if (!icon || !info) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::unique_ptr<Bitmap> mask = CopyOf(*icon->mask);
    std::unique_ptr<Bitmap> colour = icon->colour ? CopyOf(*icon->colour) : nullptr;
    if (!mask || (icon->colour && !colour)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    *info = icon->info;
    info->hbmMask = static_cast<HBITMAP>(AddEntry(table, Entry{.bitmap = std::move(mask)}));
    info->hbmColor = colour ? static_cast<HBITMAP>(AddEntry(table, Entry{.bitmap = std::move(colour)})) : nullptr;
    return TRUE;
}

BOOL WINAPI DestroyIcon(HICON icon)
{
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    if (!Find(table, icon, &Entry::icon))
        return FALSE;
    table.entries.erase(reinterpret_cast<uintptr_t>(icon));
    return TRUE;
}

namespace Win32Testing {

void SetGdiDrawHook(GdiDrawHook hook)
{
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    table.hooked.store(static_cast<bool>(hook), std::memory_order_relaxed);
    table.drawHook = std::move(hook);
}

GdiReleaseLog GdiReleasesOf(const void* handle)
{
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    auto found = table.releases.find(reinterpret_cast<uintptr_t>(handle));
    return found == table.releases.end() ? GdiReleaseLog{} : found->second;
}

size_t GdiReleaseLogSize()
{
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    return table.releases.size();
}

bool GdiHandleAlive(const void* handle)
{
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    return FindEntry(table, handle) != nullptr;
}

GdiScreenView GdiScreen()
{
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    Bitmap& screen = Screen(table);
    return GdiScreenView{reinterpret_cast<uint32_t*>(screen.bits), screen.width, screen.height};
}

std::vector<RECT> GdiRegionRectangles(HRGN region)
{
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    const Region* found = Find(table, region, &Entry::region);
    return found ? BandsOf(found->spans) : std::vector<RECT>{};
}

} // namespace Win32Testing
