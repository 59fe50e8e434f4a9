#include "platform/win32/gdi.h"

#include "platform/win32/errors.h"
#include "platform/win32/testing.h"

#include <cstdlib>
#include <cstring>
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

enum class DCKind { Memory, Window };

struct GdiDC
{
    DCKind kind = DCKind::Memory;
    HWND window = nullptr;
    HGDIOBJ selected = nullptr;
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

HBITMAP WINAPI CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                                DWORD)
{
    if (bits)
        *bits = nullptr;
    if (!info || usage != DIB_RGB_COLORS || section)
        return nullptr;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biPlanes != 1 ||
        header.biCompression != BI_RGB || (header.biBitCount != 8 && header.biBitCount != 32) ||
        header.biWidth <= 0 || header.biHeight == 0 || header.biHeight == INT32_MIN)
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

int WINAPI GetDIBits(HDC dc, HBITMAP handle, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info,
                     UINT usage)
{
    GdiTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    const GdiBitmap* bitmap = FindBitmap(table, handle);
    if (!FindDC(table, dc) || !bitmap || !bitmap->bits || !bits || !info || usage != DIB_RGB_COLORS)
        return 0;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    WORD depth = header.biBitCount;
    bool supported = (depth == 32) || (depth == 8 && bitmap->bitsPerPixel == 8);
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biPlanes != 1 ||
        header.biCompression != BI_RGB || !supported || header.biWidth != bitmap->width ||
        start >= static_cast<UINT>(bitmap->height) || lines == 0 ||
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

namespace Win32Testing {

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
