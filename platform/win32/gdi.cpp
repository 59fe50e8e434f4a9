#include "platform/win32/gdi.h"

#include "platform/win32/errors.h"
#include "platform/win32/testing.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <emmintrin.h>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace {

struct GdiBitmap
{
    LONG width = 0;
    LONG height = 0; // rows, positive
    bool topDown = true;
    WORD bitsPerPixel = 0;
    LONG stride = 0;
    BYTE* bits = nullptr; // owned; null for the stock bitmap
    RGBQUAD colours[256] = {};
    HDC selectedInto = nullptr;
    bool stock = false;

    ~GdiBitmap() { std::free(bits); }
};

enum class DCKind
{
    Memory,
    Window
};

struct GdiDC
{
    DCKind kind = DCKind::Memory;
    HWND window = nullptr;
    HGDIOBJ selected = nullptr;
    // The clip area, right and bottom exclusive; none means the whole surface.
    bool clipped = false;
    LONG clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
};

struct GdiEntry
{
    std::unique_ptr<GdiBitmap> bitmap;
    std::unique_ptr<GdiDC> dc;
};

struct GdiTable
{
    std::mutex lock;
    uintptr_t next = 0x1000;
    std::unordered_map<uintptr_t, GdiEntry> entries;
    HGDIOBJ stockBitmap = nullptr;
    std::unordered_map<uintptr_t, Win32Testing::GdiReleaseLog> releases;
    Win32Testing::GdiBlitHook blitHook;
};

GdiTable& Table()
{
    static GdiTable* table = new GdiTable; // outlives every static destructor that frees GDI
    return *table;
}

void* AddEntry(GdiTable& table, GdiEntry entry)
{
    table.next += 0x10;
    table.entries.emplace(table.next, std::move(entry));
    return reinterpret_cast<void*>(table.next);
}

GdiEntry* FindEntry(GdiTable& table, const void* handle)
{
    auto found = table.entries.find(reinterpret_cast<uintptr_t>(handle));
    return found == table.entries.end() ? nullptr : &found->second;
}

GdiBitmap* FindBitmap(GdiTable& table, const void* handle)
{
    GdiEntry* entry = FindEntry(table, handle);
    return entry ? entry->bitmap.get() : nullptr;
}

GdiDC* FindDC(GdiTable& table, const void* handle)
{
    GdiEntry* entry = FindEntry(table, handle);
    return entry ? entry->dc.get() : nullptr;
}

HGDIOBJ StockBitmap(GdiTable& table)
{
    if (!table.stockBitmap) {
        auto bitmap = std::make_unique<GdiBitmap>();
        bitmap->width = 1;
        bitmap->height = 1;
        bitmap->bitsPerPixel = 1;
        bitmap->stride = 2;
        bitmap->stock = true;
        table.stockBitmap = AddEntry(table, GdiEntry{std::move(bitmap), nullptr});
    }
    return table.stockBitmap;
}

// The first byte of a row as the bitmap stores it, row 0 being the top one.
const BYTE* RowOf(const GdiBitmap& bitmap, LONG row)
{
    LONG stored = bitmap.topDown ? row : bitmap.height - 1 - row;
    return bitmap.bits + static_cast<size_t>(stored) * static_cast<size_t>(bitmap.stride);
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
    auto bitmap = std::make_unique<GdiBitmap>();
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
    GdiTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    HBITMAP handle = static_cast<HBITMAP>(AddEntry(table, GdiEntry{std::move(bitmap), nullptr}));
    if (bits)
        *bits = memory;
    return handle;
}

int WINAPI GetObjectW(HGDIOBJ object, int size, LPVOID buffer)
{
    GdiTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    const GdiBitmap* bitmap = FindBitmap(table, object);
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
    GdiTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    const GdiBitmap* bitmap = FindBitmap(table, handle);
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
    GdiTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    if (dc && !FindDC(table, dc))
        return nullptr;
    auto memory = std::make_unique<GdiDC>();
    memory->selected = StockBitmap(table);
    return static_cast<HDC>(AddEntry(table, GdiEntry{nullptr, std::move(memory)}));
}

static void LogRelease(GdiTable& table, const void* handle, int Win32Testing::GdiReleaseLog::*call)
{
    ++(table.releases[reinterpret_cast<uintptr_t>(handle)].*call);
}

BOOL WINAPI DeleteDC(HDC dc)
{
    GdiTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    LogRelease(table, dc, &Win32Testing::GdiReleaseLog::deleteDC);
    GdiDC* memory = FindDC(table, dc);
    if (!memory || memory->kind != DCKind::Memory)
        return FALSE;
    if (GdiBitmap* selected = FindBitmap(table, memory->selected); selected && !selected->stock)
        selected->selectedInto = nullptr;
    table.entries.erase(reinterpret_cast<uintptr_t>(dc));
    return TRUE;
}

HDC WINAPI GetDC(HWND window)
{
    GdiTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    auto windowDC = std::make_unique<GdiDC>();
    windowDC->kind = DCKind::Window;
    windowDC->window = window;
    return static_cast<HDC>(AddEntry(table, GdiEntry{nullptr, std::move(windowDC)}));
}

int WINAPI ReleaseDC(HWND window, HDC dc)
{
    GdiTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    LogRelease(table, dc, &Win32Testing::GdiReleaseLog::releaseDC);
    GdiDC* windowDC = FindDC(table, dc);
    if (!windowDC || windowDC->kind != DCKind::Window || windowDC->window != window)
        return 0;
    table.entries.erase(reinterpret_cast<uintptr_t>(dc));
    return 1;
}

HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object)
{
    GdiTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    GdiDC* memory = FindDC(table, dc);
    GdiBitmap* bitmap = FindBitmap(table, object);
    if (!memory || memory->kind != DCKind::Memory || !bitmap ||
        (!bitmap->stock && bitmap->selectedInto && bitmap->selectedInto != dc)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    HGDIOBJ previous = memory->selected;
    if (GdiBitmap* old = FindBitmap(table, previous); old && !old->stock)
        old->selectedInto = nullptr;
    if (!bitmap->stock)
        bitmap->selectedInto = dc;
    memory->selected = object;
    return previous;
}

BOOL WINAPI DeleteObject(HGDIOBJ object)
{
    GdiTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    LogRelease(table, object, &Win32Testing::GdiReleaseLog::deleteObject);
    GdiBitmap* bitmap = FindBitmap(table, object);
    if (!bitmap || bitmap->selectedInto)
        return FALSE;
    if (!bitmap->stock)
        table.entries.erase(reinterpret_cast<uintptr_t>(object));
    return TRUE;
}

namespace {

// The bitmap a memory DC draws on, with the DC; null for anything else or the stock bitmap.
struct Surface
{
    GdiDC* dc = nullptr;
    GdiBitmap* bitmap = nullptr;
};

Surface SurfaceOf(GdiTable& table, HDC handle)
{
    GdiDC* dc = FindDC(table, handle);
    if (!dc || dc->kind != DCKind::Memory)
        return {};
    GdiBitmap* bitmap = FindBitmap(table, dc->selected);
    if (!bitmap || bitmap->stock || !bitmap->bits)
        return {};
    return {dc, bitmap};
}

HBITMAP SelectedBitmap(GdiTable& table, HDC handle)
{
    Surface surface = SurfaceOf(table, handle);
    return surface.bitmap ? static_cast<HBITMAP>(FindDC(table, handle)->selected) : nullptr;
}

// Shows the call to the test hook, outside the table lock (the hook may ask the layer).
void ReportBlit(GdiTable& table, Win32Testing::GdiBlitCall call)
{
    Win32Testing::GdiBlitHook hook;
    {
        std::lock_guard<std::mutex> guard(table.lock);
        if (!table.blitHook)
            return;
        hook = table.blitHook;
        call.destinationBitmap = SelectedBitmap(table, call.destination);
        call.sourceBitmap = SelectedBitmap(table, call.source);
    }
    hook(call);
}

BYTE* PixelOf(const GdiBitmap& bitmap, int64_t x, int64_t y)
{
    return const_cast<BYTE*>(RowOf(bitmap, static_cast<LONG>(y))) + x * (bitmap.bitsPerPixel / 8);
}

// Runs run(destination, source, count) over the runs of destination pixels of (x, y, width,
// height) that lie inside the destination bitmap and its DC's clip area and whose nearest
// source pixel lies inside the source bitmap; source holds count 32-bit pixels.
template <class Run>
void ForEachRun(const Surface& to, int64_t x, int64_t y, int64_t width, int64_t height, const GdiBitmap& from,
                int64_t sourceX, int64_t sourceY, int64_t sourceWidth, int64_t sourceHeight, Run&& run)
{
    int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
    int64_t right = std::min<int64_t>(x + width, to.bitmap->width);
    int64_t bottom = std::min<int64_t>(y + height, to.bitmap->height);
    if (to.dc->clipped) {
        left = std::max<int64_t>(left, to.dc->clipLeft);
        top = std::max<int64_t>(top, to.dc->clipTop);
        right = std::min<int64_t>(right, to.dc->clipRight);
        bottom = std::min<int64_t>(bottom, to.dc->clipBottom);
    }
    const bool oneToOne = sourceWidth == width;
    if (oneToOne) {
        // The source columns inside the source bound the run.
        left = std::max(left, x - sourceX);
        right = std::min(right, x - sourceX + from.width);
    }
    if (left >= right)
        return;
    const bool direct = oneToOne && from.bitsPerPixel == 32;
    // The column of each pixel steps by sourceWidth / width: quotient and remainder.
    const int64_t denominator = width * 2;
    const int64_t first = ((left - x) * 2 + 1) * sourceWidth;
    const int64_t stepQuotient = sourceWidth * 2 / denominator;
    const int64_t stepRemainder = sourceWidth * 2 % denominator;
    constexpr int64_t ChunkSize = 64;
    uint32_t chunk[ChunkSize];
    for (int64_t dy = top; dy < bottom; ++dy) {
        const int64_t sy = sourceY + ((dy - y) * 2 + 1) * sourceHeight / (height * 2);
        if (sy < 0 || sy >= from.height)
            continue;
        BYTE* d = PixelOf(*to.bitmap, left, dy);
        const BYTE* row = RowOf(from, static_cast<LONG>(sy));
        if (direct) {
            run(d, row + (sourceX + left - x) * 4, right - left);
            continue;
        }
        // Gather the source pixels of a run into whole 32-bit pixels.
        int64_t count = 0;
        BYTE* start = d;
        auto flush = [&](BYTE* next) {
            if (count > 0)
                run(start, reinterpret_cast<const BYTE*>(chunk), count);
            count = 0;
            start = next;
        };
        int64_t column = first / denominator;
        int64_t remainder = first % denominator;
        for (int64_t dx = left; dx < right; ++dx, d += 4) {
            const int64_t sx = sourceX + column;
            if (sx >= 0 && sx < from.width) {
                if (from.bitsPerPixel == 32)
                    std::memcpy(&chunk[count], row + sx * 4, 4);
                else
                    std::memcpy(&chunk[count], &from.colours[row[sx]], 4);
                if (++count == ChunkSize)
                    flush(d + 4);
            } else {
                flush(d + 4);
            }
            column += stepQuotient;
            remainder += stepRemainder;
            if (remainder >= denominator) {
                ++column;
                remainder -= denominator;
            }
        }
        flush(d);
    }
}

// x / 255 rounded down, exact for x below 65535 (every sum of the blends).
unsigned Div255(unsigned x)
{
    return ((x + 1) * 257) >> 16;
}

// value * weight / 255 rounded to nearest, for bytes.
unsigned Scale(unsigned value, unsigned weight)
{
    return Div255(value * weight + 127);
}

BYTE Cap(unsigned value)
{
    return static_cast<BYTE>(std::min(255u, value));
}

// Source-over of count premultiplied pixels at constant alpha c; SSE2 four pixels at a time,
// with the same rounding as the single pixels of the tail.
void BlendPremultiplied(BYTE* d, const BYTE* s, int64_t count, unsigned c)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i constant = _mm_set1_epi16(static_cast<short>(c));
    const __m128i k128 = _mm_set1_epi16(128);
    const __m128i k255 = _mm_set1_epi16(255);
    const __m128i k257 = _mm_set1_epi16(257);
    // (v * w + 128) * 257 >> 16 is Scale(v, w); every product fits 16 unsigned bits.
    auto scale = [&](__m128i v, __m128i w) {
        return _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(v, w), k128), k257);
    };
    auto two = [&](__m128i source, __m128i target) {
        const __m128i scaled = scale(source, constant);
        const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(scaled, 0xFF), 0xFF);
        return _mm_add_epi16(scaled, scale(target, _mm_sub_epi16(k255, alpha)));
    };
    int64_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i * 4));
        const __m128i target = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i * 4));
        const __m128i low = two(_mm_unpacklo_epi8(source, zero), _mm_unpacklo_epi8(target, zero));
        const __m128i high = two(_mm_unpackhi_epi8(source, zero), _mm_unpackhi_epi8(target, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i * 4), _mm_packus_epi16(low, high));
    }
    for (; i < count; ++i) {
        BYTE* p = d + i * 4;
        const BYTE* q = s + i * 4;
        const unsigned a = Scale(q[3], c);
        for (int k = 0; k < 4; ++k)
            p[k] = Cap(Scale(q[k], c) + Scale(p[k], 255 - a));
    }
}

BOOL Refuse()
{
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

} // namespace

int WINAPI IntersectClipRect(HDC dc, int left, int top, int right, int bottom)
{
    GdiTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    GdiDC* context = FindDC(table, dc);
    if (!context)
        return 0;
    if (!context->clipped) {
        context->clipped = true;
        context->clipLeft = left;
        context->clipTop = top;
        context->clipRight = right;
        context->clipBottom = bottom;
    } else {
        context->clipLeft = std::max<LONG>(context->clipLeft, left);
        context->clipTop = std::max<LONG>(context->clipTop, top);
        context->clipRight = std::min<LONG>(context->clipRight, right);
        context->clipBottom = std::min<LONG>(context->clipBottom, bottom);
    }
    const bool empty = context->clipRight <= context->clipLeft || context->clipBottom <= context->clipTop;
    return empty ? NULLREGION : SIMPLEREGION;
}

BOOL WINAPI StretchBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                       int sourceWidth, int sourceHeight, DWORD rop)
{
    GdiTable& table = Table();
    ReportBlit(table, Win32Testing::GdiBlitCall{"StretchBlt",
                                                destination,
                                                nullptr,
                                                x,
                                                y,
                                                width,
                                                height,
                                                source,
                                                nullptr,
                                                sourceX,
                                                sourceY,
                                                sourceWidth,
                                                sourceHeight,
                                                rop,
                                                {}});
    std::lock_guard<std::mutex> guard(table.lock);
    const Surface to = SurfaceOf(table, destination);
    const Surface from = SurfaceOf(table, source);
    if (!to.bitmap || !from.bitmap || to.bitmap->bitsPerPixel != 32 || rop != SRCCOPY || width < 0 || height < 0 ||
        sourceWidth < 0 || sourceHeight < 0)
        return Refuse();
    if (width == 0 || height == 0 || sourceWidth == 0 || sourceHeight == 0)
        return TRUE;
    ForEachRun(to, x, y, width, height, *from.bitmap, sourceX, sourceY, sourceWidth, sourceHeight,
               // memmove: a blit within one bitmap may overlap its own source row.
               [](BYTE* d, const BYTE* s, int64_t count) { std::memmove(d, s, static_cast<size_t>(count) * 4); });
    return TRUE;
}

BOOL WINAPI AlphaBlend(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                       int sourceWidth, int sourceHeight, BLENDFUNCTION blend)
{
    GdiTable& table = Table();
    ReportBlit(table, Win32Testing::GdiBlitCall{"AlphaBlend", destination, nullptr, x, y, width, height, source,
                                                nullptr, sourceX, sourceY, sourceWidth, sourceHeight, 0, blend});
    std::lock_guard<std::mutex> guard(table.lock);
    const Surface to = SurfaceOf(table, destination);
    const Surface from = SurfaceOf(table, source);
    if (!to.bitmap || !from.bitmap || to.bitmap->bitsPerPixel != 32 || from.bitmap->bitsPerPixel != 32 ||
        blend.BlendOp != AC_SRC_OVER || blend.BlendFlags != 0 || (blend.AlphaFormat & ~AC_SRC_ALPHA) != 0 ||
        width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0 || sourceX < 0 || sourceY < 0 ||
        int64_t{sourceX} + sourceWidth > from.bitmap->width || int64_t{sourceY} + sourceHeight > from.bitmap->height)
        return Refuse();
    if (to.bitmap == from.bitmap && int64_t{x} < int64_t{sourceX} + sourceWidth && sourceX < int64_t{x} + width &&
        int64_t{y} < int64_t{sourceY} + sourceHeight && sourceY < int64_t{y} + height)
        return Refuse();
    const unsigned c = blend.SourceConstantAlpha;
    if (blend.AlphaFormat == AC_SRC_ALPHA) {
        ForEachRun(to, x, y, width, height, *from.bitmap, sourceX, sourceY, sourceWidth, sourceHeight,
                   [c](BYTE* d, const BYTE* s, int64_t count) { BlendPremultiplied(d, s, count, c); });
    } else {
        ForEachRun(to, x, y, width, height, *from.bitmap, sourceX, sourceY, sourceWidth, sourceHeight,
                   [c](BYTE* d, const BYTE* s, int64_t count) {
                       for (int64_t i = 0; i < count * 4; ++i)
                           d[i] = static_cast<BYTE>(Div255(s[i] * c + d[i] * (255 - c) + 127));
                   });
    }
    return TRUE;
}

namespace Win32Testing {

void SetGdiBlitHook(GdiBlitHook hook)
{
    GdiTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    table.blitHook = std::move(hook);
}

GdiReleaseLog GdiReleasesOf(const void* handle)
{
    GdiTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    auto found = table.releases.find(reinterpret_cast<uintptr_t>(handle));
    return found == table.releases.end() ? GdiReleaseLog{} : found->second;
}

bool GdiHandleAlive(const void* handle)
{
    GdiTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    return FindEntry(table, handle) != nullptr;
}

} // namespace Win32Testing
