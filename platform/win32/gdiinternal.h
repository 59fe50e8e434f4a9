#pragma once
// The GDI layer's handle table and the pixel sets behind regions and clipping, shared by its
// object and drawing halves. Not part of the layer's interface.
#include "platform/win32/gdi.h"
#include "platform/win32/testing.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

namespace GdiInternal {

struct Bitmap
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

    Bitmap() = default;
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    ~Bitmap();
};

// A copy of the pixels and colour table, selected nowhere; null when memory runs out.
std::unique_ptr<Bitmap> CopyOf(const Bitmap& bitmap);

// One run of pixels of a row, right exclusive.
struct Span
{
    int64_t left;
    int64_t right;

    bool operator==(const Span&) const = default;
};
using Row = std::vector<Span>;

// A set of pixels as sorted, disjoint, non-touching spans per row.
class Spans
{
public:
    static Spans Rectangle(int64_t left, int64_t top, int64_t right, int64_t bottom);

    int64_t Top() const { return top_; }
    int64_t Bottom() const { return top_ + static_cast<int64_t>(rows_.size()); }
    // The row's spans; empty outside.
    const Row& RowAt(int64_t y) const;
    // Replaces a row, growing or trimming the rows held.
    void SetRow(int64_t y, const Row& row);
    // Leaves the pixels in exactly one of the two sets; touches only other's rows.
    void XorWith(const Spans& other);
    int Kind() const; // NULLREGION, SIMPLEREGION or COMPLEXREGION

private:
    int64_t top_ = 0;
    std::vector<Row> rows_; // the first and last are never empty
    int64_t rowsWithSpans_ = 0;
    int64_t rowsWithOneSpan_ = 0;
};

// The symmetric difference of two rows.
void XorRows(const Row& a, const Row& b, Row& result);

// A shape of one run per row: the box's rows, each shortened at both ends by the inset of a
// corner ellipse (of no size: a rectangle; of the box's size: an ellipse), as gdi.h tells.
struct RoundShape
{
    int64_t left = 0, top = 0, right = 0, bottom = 0;
    int64_t cornerWidth = 0, cornerHeight = 0;

    // Empty (left == right) outside the shape.
    Span RowAt(int64_t y) const;
};
// Orders the box and cuts the corner to it; false for coordinates beyond GDI's range.
bool MakeRoundShape(int64_t left, int64_t top, int64_t right, int64_t bottom, int64_t cornerWidth, int64_t cornerHeight,
                    RoundShape& shape);
bool EllipseSpans(int left, int top, int right, int bottom, Spans& spans);

struct Pen
{
    COLORREF colour = 0;
    int selections = 0;
    bool stock = false;
};

struct Brush
{
    COLORREF colour = 0;
    bool hollow = false;
    int selections = 0;
    bool stock = false;
};

struct Region
{
    Spans spans;
};

struct Icon
{
    ICONINFO info{}; // the bitmap handles are not used; the copies below are
    std::unique_ptr<Bitmap> mask;
    std::unique_ptr<Bitmap> colour;
};

enum class DCKind
{
    Memory,
    Window
};

struct DC
{
    DCKind kind = DCKind::Memory;
    HWND window = nullptr;
    HGDIOBJ bitmap = nullptr; // memory DCs
    HGDIOBJ pen = nullptr;
    HGDIOBJ brush = nullptr;
    std::optional<Spans> clip; // none: the whole surface
};

struct Entry
{
    std::unique_ptr<Bitmap> bitmap{};
    std::unique_ptr<DC> dc{};
    std::unique_ptr<Pen> pen{};
    std::unique_ptr<Brush> brush{};
    std::unique_ptr<Region> region{};
    std::unique_ptr<Icon> icon{};
};

struct Table
{
    std::mutex lock;
    uintptr_t next = 0x1000;
    std::unordered_map<uintptr_t, Entry> entries;
    HGDIOBJ stockBitmap = nullptr;
    HGDIOBJ blackPen = nullptr;
    HGDIOBJ whiteBrush = nullptr;
    HGDIOBJ nullBrush = nullptr;
    std::unique_ptr<Bitmap> screen;
    // The windows' client surfaces, by window handle.
    std::unordered_map<uintptr_t, std::unique_ptr<Bitmap>> surfaces;
    std::atomic<void (*)(HWND)> windowDCReleased{nullptr};
    // Release counts of the most recently released handles only: handles are never reused, so an
    // unbounded log would grow with every DC and bitmap the process ever frees.
    static constexpr size_t releaseLogLimit = 4096;
    std::unordered_map<uintptr_t, Win32Testing::GdiReleaseLog> releases;
    std::deque<uintptr_t> releaseOrder;
    Win32Testing::GdiDrawHook drawHook;
    std::atomic<bool> hooked{false}; // lets the drawing calls skip the lock when nobody watches
};

Table& TheTable();
// Frees the table with every object, surface and the screen in it: only for the library's
// last step as it unloads, when no handle can be used any more.
void ReleaseTable();
void* AddEntry(Table& table, Entry entry);
Entry* FindEntry(Table& table, const void* handle);
template <class T>
T* Find(Table& table, const void* handle, std::unique_ptr<T> Entry::*member)
{
    Entry* entry = FindEntry(table, handle);
    return entry ? (entry->*member).get() : nullptr;
}
Bitmap* FindBitmap(Table& table, const void* handle);
DC* FindDC(Table& table, const void* handle);
Bitmap& Screen(Table& table);
// The window's surface; null when it has none.
Bitmap* SurfaceOfWindow(Table& table, HWND window);

// user32's side of window DCs (each takes the table lock).
// Gives the window a black surface of the size unless it has one of that size already; false
// when memory runs out (the window then has none).
bool SizeWindowSurface(HWND window, LONG width, LONG height);
void DropWindowSurface(HWND window);
// A window DC clipped to the rectangle, as BeginPaint answers it; ReleasePaintDC frees it
// without telling the listener.
HDC NewPaintDC(HWND window, const RECT& clip);
void ReleasePaintDC(HDC dc);
// Called after ReleaseDC freed a DC of a window (outside the table lock).
void SetWindowDCListener(void (*listener)(HWND window));

// The first byte of a row as the bitmap stores it, row 0 being the top one.
inline BYTE* RowOf(const Bitmap& bitmap, int64_t row)
{
    int64_t stored = bitmap.topDown ? row : bitmap.height - 1 - row;
    return bitmap.bits + stored * bitmap.stride;
}

// The spans as rectangles: rows with equal spans one above the other share one band.
std::vector<RECT> BandsOf(const Spans& spans);

} // namespace GdiInternal
