// The drawing half of the GDI layer: the surfaces a DC draws on, its clipping, the blits and
// the shapes, and the report of every call to the test hook.
#include "platform/win32/errors.h"
#include "platform/win32/gdi.h"
#include "platform/win32/gdiinternal.h"
#include "platform/win32/testing.h"
#include "platform/win32/threadobject.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <emmintrin.h>
#include <vector>

using namespace GdiInternal;

namespace {

// What a DC draws on or blits from: the DIB section selected into a memory DC, the screen for
// the screen DC, a window's surface for its DCs; null for anything else.
struct Surface
{
    // Both pointers lead into the table's own objects, so a Surface may be used only while the
    // table lock is held. They are set together or both null, and callers test bitmap alone.
    DC* dc = nullptr;
    Bitmap* bitmap = nullptr;
};

// Must be called with the table lock held. The stock bitmap and bitmaps without pixels also give
// an empty Surface, so code that has checked to.bitmap can go on to its rows without testing bits.
Surface SurfaceOf(Table& table, HDC handle)
{
    DC* dc = FindDC(table, handle);
    if (!dc)
        return {};
    Bitmap* bitmap = nullptr;
    if (dc->kind == DCKind::Memory)
        bitmap = FindBitmap(table, dc->bitmap);
    else if (!dc->window)
        bitmap = &Screen(table);
    else
        bitmap = SurfaceOfWindow(table, dc->window);
    if (!bitmap || bitmap->stock || !bitmap->bits)
        return {};
    return {dc, bitmap};
}

// Gives the handle rather than the object, because the hook receives it after the lock is gone.
// Window and screen DCs answer null here even though SurfaceOf finds pixels for them.
HBITMAP SelectedBitmap(Table& table, HDC handle)
{
    const DC* dc = FindDC(table, handle);
    const Bitmap* bitmap = dc && dc->kind == DCKind::Memory ? FindBitmap(table, dc->bitmap) : nullptr;
    return bitmap && !bitmap->stock ? static_cast<HBITMAP>(dc->bitmap) : nullptr;
}

// Shows the call to the test hook, outside the table lock (the hook may ask the layer).
void Report(Table& table, Win32Testing::GdiDrawCall call)
{
    // A relaxed read is enough as a quick hint; whether a hook is really set is decided again
    // below, under the lock.
    if (!table.hooked.load(std::memory_order_relaxed))
        return;
    Win32Testing::GdiDrawHook hook;
    {
        std::lock_guard<std::mutex> guard(table.lock);
        if (!table.drawHook)
            return;
        // Copied so that it can run after the guard's scope ends. std::mutex is not recursive, so
        // a hook that called back into the layer with the lock held would deadlock.
        hook = table.drawHook;
        call.destinationBitmap = SelectedBitmap(table, call.destination);
        call.sourceBitmap = SelectedBitmap(table, call.source);
        // The DC's state is read here, before the drawing call has validated anything, so an
        // unknown DC or a missing pen or brush just leaves the defaults in the report.
        if (const DC* dc = FindDC(table, call.destination)) {
            if (const Pen* pen = Find(table, dc->pen, &Entry::pen))
                call.penColour = pen->colour;
            if (const Brush* brush = Find(table, dc->brush, &Entry::brush)) {
                call.brushColour = brush->colour;
                call.hollowBrush = brush->hollow;
            }
            call.clipped = dc->clip.has_value();
            if (dc->clip)
                call.clip = BandsOf(*dc->clip);
        }
    }
    hook(call);
}

void ReportShape(Table& table, const char* function, HDC dc, int left, int top, int right, int bottom,
                 int ellipseWidth = 0, int ellipseHeight = 0)
{
    // Report tests the flag too; testing it here saves building the call when no hook is set.
    if (!table.hooked.load(std::memory_order_relaxed))
        return;
    Win32Testing::GdiDrawCall call;
    call.function = function;
    call.destination = dc;
    call.box = RECT{left, top, right, bottom};
    call.ellipseWidth = ellipseWidth;
    call.ellipseHeight = ellipseHeight;
    Report(table, std::move(call));
}

void ReportBlit(Table& table, const char* function, HDC destination, int x, int y, int width, int height, HDC source,
                int sourceX, int sourceY, int sourceWidth, int sourceHeight, DWORD rop, BLENDFUNCTION blend)
{
    if (!table.hooked.load(std::memory_order_relaxed))
        return;
    Win32Testing::GdiDrawCall call;
    call.function = function;
    call.destination = destination;
    call.x = x;
    call.y = y;
    call.width = width;
    call.height = height;
    call.source = source;
    call.sourceX = sourceX;
    call.sourceY = sourceY;
    call.sourceWidth = sourceWidth;
    call.sourceHeight = sourceHeight;
    call.rop = rop;
    call.blend = blend;
    Report(table, std::move(call));
}

// Calls piece(left, right) for each part of the row's run [left, right) that lies inside the
// surface and its clip region.
template <class Piece>
void ForEachVisible(const Surface& to, int64_t y, int64_t left, int64_t right, Piece&& piece)
{
    if (y < 0 || y >= to.bitmap->height)
        return;
    // Cutting to the surface comes before the clip region, because the region's spans are not
    // themselves limited to the bitmap.
    left = std::max<int64_t>(left, 0);
    right = std::min<int64_t>(right, to.bitmap->width);
    if (left >= right)
        return;
    if (!to.dc->clip) {
        piece(left, right);
        return;
    }
    // A run [5, 20) against spans [0, 8) and [12, 30) gives the pieces [5, 8) and [12, 20).
    for (const Span& span : to.dc->clip->RowAt(y)) {
        const int64_t a = std::max(left, span.left), b = std::min(right, span.right);
        if (a < b)
            piece(a, b);
        // The spans are sorted, so once one reaches the end of the run the later ones cannot touch
        // it.
        if (span.right >= right)
            break;
    }
}

// The rows worth visiting: inside the surface and its clip region.
void VisibleRows(const Surface& to, int64_t& top, int64_t& bottom)
{
    // Narrows the caller's range in place. The result may have top >= bottom, for instance with an
    // empty clip region, and the callers' row loops then do not run.
    top = std::max<int64_t>(top, 0);
    bottom = std::min<int64_t>(bottom, to.bitmap->height);
    if (to.dc->clip) {
        top = std::max(top, to.dc->clip->Top());
        bottom = std::min(bottom, to.dc->clip->Bottom());
    }
}

// For 32-bit bitmaps, with no bounds check: the caller must already have cut x and y to the
// surface.
uint32_t* PixelAt(const Bitmap& bitmap, int64_t x, int64_t y)
{
    return reinterpret_cast<uint32_t*>(RowOf(bitmap, y)) + x;
}

// Sets blue, green and red of the visible pixels of a run; alpha stays.
void FillRun(const Surface& to, int64_t y, int64_t left, int64_t right, COLORREF colour)
{
    // A COLORREF holds red in its low byte while the pixel holds blue there, so the two swap:
    // 0x00332211 becomes 0x112233.
    const uint32_t bgr = ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
    ForEachVisible(to, y, left, right, [&](int64_t a, int64_t b) {
        uint32_t* p = PixelAt(*to.bitmap, a, y);
        for (int64_t x = a; x < b; ++x, ++p)
            *p = (*p & 0xFF000000u) | bgr;
    });
}

// Runs run(destination, source, count) over the runs of destination pixels of (x, y, width,
// height) that lie inside the destination bitmap and its DC's clip region and whose nearest
// source pixel lies inside the source bitmap; source holds count 32-bit pixels.
template <class Run>
void ForEachRun(const Surface& to, int64_t x, int64_t y, int64_t width, int64_t height, const Bitmap& from,
                int64_t sourceX, int64_t sourceY, int64_t sourceWidth, int64_t sourceHeight, Run&& run)
{
    // The parameters are 64-bit so that sums such as x + width cannot overflow when the callers
    // pass ints near their limits.
    int64_t left = x, right = x + width;
    const bool oneToOne = sourceWidth == width;
    if (oneToOne) {
        // The source columns inside the source bound the run.
        left = std::max(left, x - sourceX);
        // Column dx reads source column sourceX + dx - x. With x = 10 and sourceX = -3 the run
        // starts at 13, as columns 10 to 12 would read source columns -3 to -1.
        right = std::min(right, x - sourceX + from.width);
    }
    left = std::max<int64_t>(left, 0);
    right = std::min<int64_t>(right, to.bitmap->width);
    int64_t top = y, bottom = y + height;
    VisibleRows(to, top, bottom);
    if (left >= right)
        return;
    // A direct run hands the source row to the callback in place, with neither a column table nor
    // the chunk buffer.
    const bool direct = oneToOne && from.bitsPerPixel == 32;
    // Stretched or through a colour table: the source column of each destination column,
    // the same on every row, so worked out once (-1 outside the source). The table is kept
    // between calls so that a blit allocates nothing once it has grown (per thread, without a
    // thread_local destructor, which would pin the library after dlclose).
    static Win32ThreadObject<std::vector<int64_t>> perThread;
    // Stands in when no per-thread vector is to be had, at the price of an allocation for that
    // call. In a direct blit it stays empty.
    std::vector<int64_t> unkept;
    std::vector<int64_t>* kept = direct ? nullptr : perThread.Get();
    std::vector<int64_t>& columns = kept != nullptr ? *kept : unkept;
    bool allInside = true;
    if (!direct) {
        // Entry 0 belongs to destination column left, after clipping, not to x. The vector may
        // hold an earlier blit's values, but the loop below overwrites the whole new length.
        columns.resize(static_cast<size_t>(right - left));
        // The column steps by sourceWidth / width: quotient and remainder.
        const int64_t denominator = width * 2;
        // Samples at pixel centres: column i reads floor((2i + 1) * sourceWidth / (2 * width)).
        // Two source columns over three destination ones start at 2/6 and step by 4/6, giving
        // columns 0, 1, 1. Callers must have ruled out a zero width, which would divide by zero
        // here.
        const int64_t stepQuotient = sourceWidth * 2 / denominator;
        const int64_t stepRemainder = sourceWidth * 2 % denominator;
        // left - x is between 0 and width - 1, so the division rounds down as needed and the
        // product stays below 2^63 for int sizes.
        const int64_t first = ((left - x) * 2 + 1) * sourceWidth;
        int64_t column = first / denominator;
        int64_t remainder = first % denominator;
        for (int64_t& entry : columns) {
            const int64_t sx = sourceX + column;
            entry = sx >= 0 && sx < from.width ? sx : -1;
            allInside = allInside && entry >= 0;
            column += stepQuotient;
            remainder += stepRemainder;
            // Both remainders are below the denominator before the addition, so one carry is
            // enough to bring the sum back under it.
            if (remainder >= denominator) {
                ++column;
                remainder -= denominator;
            }
        }
    }
    constexpr int64_t ChunkSize = 64;
    // Holds the gathered pixels of one stretch of a row, so that run sees consecutive 32-bit
    // pixels whatever the source format or scaling.
    uint32_t chunk[ChunkSize];
    auto gather = [&](const BYTE* row, const int64_t* column, int64_t count) {
        // Any depth other than 32 is read as one byte per pixel that indexes the colour table. The
        // column entries must be non-negative here; the loops below see to that.
        if (from.bitsPerPixel == 32) {
            for (int64_t i = 0; i < count; ++i)
                std::memcpy(&chunk[i], row + column[i] * 4, 4);
        } else {
            for (int64_t i = 0; i < count; ++i)
                std::memcpy(&chunk[i], &from.colours[row[column[i]]], 4);
        }
    };
    for (int64_t dy = top; dy < bottom; ++dy) {
        // Rows use the same centre sampling as columns. Two source rows over four destination rows
        // give rows 0, 0, 1, 1; equal heights reduce to a plain offset.
        const int64_t sy =
            sourceY + (sourceHeight == height ? dy - y : ((dy - y) * 2 + 1) * sourceHeight / (height * 2));
        // Destination rows whose source row falls outside the source keep their pixels.
        if (sy < 0 || sy >= from.height)
            continue;
        const BYTE* row = RowOf(from, sy);
        // The clip row's spans, walked here rather than through a callback so that the
        // gathering loops below keep their state in registers.
        const Row* clipRow = to.dc->clip ? &to.dc->clip->RowAt(dy) : nullptr;
        // Without a clip region the whole run counts as a single piece.
        const size_t pieces = clipRow ? clipRow->size() : 1;
        for (size_t piece = 0; piece < pieces; ++piece) {
            int64_t pieceLeft = left, pieceRight = right;
            if (clipRow) {
                pieceLeft = std::max(pieceLeft, (*clipRow)[piece].left);
                pieceRight = std::min(pieceRight, (*clipRow)[piece].right);
            }
            if (pieceLeft >= pieceRight)
                continue;
            BYTE* d = reinterpret_cast<BYTE*>(PixelAt(*to.bitmap, pieceLeft, dy));
            if (direct) {
                // sourceX + pieceLeft - x cannot leave the source row, because left and right were
                // bounded by the source's columns above.
                run(d, row + (sourceX + pieceLeft - x) * 4, pieceRight - pieceLeft);
                continue;
            }
            // The table starts at left, so a piece that the clip region starts further right has
            // to skip the entries before it.
            const int64_t* column = columns.data() + (pieceLeft - left);
            const int64_t length = pieceRight - pieceLeft;
            // The usual case needs no test per pixel: the piece is cut into chunks of 64, so 150
            // pixels go as 64, 64 and 22.
            if (allInside) {
                for (int64_t done = 0; done < length; done += ChunkSize) {
                    const int64_t count = std::min(ChunkSize, length - done);
                    gather(row, column + done, count);
                    run(d + done * 4, reinterpret_cast<const BYTE*>(chunk), count);
                }
                continue;
            }
            // Runs of columns inside the source, broken where one falls outside.
            for (int64_t i = 0; i < length;) {
                if (column[i] < 0) {
                    ++i;
                    continue;
                }
                int64_t count = 1;
                // A run ends at the chunk's capacity, at the end of the piece or at the first
                // column outside the source, whichever comes first; destination pixels for outside
                // columns are left as they are.
                while (count < ChunkSize && i + count < length && column[i + count] >= 0)
                    ++count;
                gather(row, column + i, count);
                run(d + i * 4, reinterpret_cast<const BYTE*>(chunk), count);
                i += count;
            }
        }
    }
}

// x / 255 rounded down, exact for x below 65535 (every sum of the blends).
unsigned Div255(unsigned x)
{
    // For 254 this is 255 * 257 >> 16 = 0 and for 255 it is 256 * 257 >> 16 = 1. The blends pass
    // at most 255 * 255 + 127 = 65152.
    return ((x + 1) * 257) >> 16;
}

// value * weight / 255 rounded to nearest, for bytes.
unsigned Scale(unsigned value, unsigned weight)
{
    // Adding 127, just under half of 255, turns rounding down into rounding to nearest; 255 is
    // odd, so there are no ties. Scale(v, 255) gives v back.
    return Div255(value * weight + 127);
}

BYTE Cap(unsigned value)
{
    // Only a source colour larger than its own alpha can push the sum past 255; for truly
    // premultiplied pixels the two scaled parts fit. _mm_packus_epi16 does the same capping in the
    // vector path.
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
        // The added 128 is Scale's 127 plus the 1 inside Div255. Taking the high half of the
        // 16-bit product is the shift by 16, which keeps both paths equal to the bit.
        return _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(v, w), k128), k257);
    };
    auto two = [&](__m128i source, __m128i target) {
        // Works on two pixels widened to 16 bits per channel. The shuffles copy each pixel's
        // scaled alpha, its fourth word, over all four of its channels, so that one multiplication
        // weights the target by 255 - alpha.
        const __m128i scaled = scale(source, constant);
        const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(scaled, 0xFF), 0xFF);
        return _mm_add_epi16(scaled, scale(target, _mm_sub_epi16(k255, alpha)));
    };
    // Most pixels of a style's textures are opaque or fully clear: those need no arithmetic (the
    // blend would give the source and the target unchanged, to the bit).
    const __m128i ones = _mm_set1_epi8(-1);
    // _mm_movemask_epi8 gives one bit per byte, and the alpha bytes of four pixels are bytes 3, 7,
    // 11 and 15.
    constexpr int AlphaBytes = 0x8888;
    int64_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i * 4));
        // All four channels must be zero, not just alpha: a pixel with colour but no alpha still
        // adds its colour to the target.
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(source, zero)) == 0xFFFF)
            continue;
        // Opaque pixels can be copied only at full constant alpha; at any lower one the target
        // shows through.
        if (c == 255 && (_mm_movemask_epi8(_mm_cmpeq_epi8(source, ones)) & AlphaBytes) == AlphaBytes) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i * 4), source);
            continue;
        }
        const __m128i target = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i * 4));
        const __m128i low = two(_mm_unpacklo_epi8(source, zero), _mm_unpacklo_epi8(target, zero));
        const __m128i high = two(_mm_unpackhi_epi8(source, zero), _mm_unpackhi_epi8(target, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i * 4), _mm_packus_epi16(low, high));
    }
    // Takes the up to three pixels left over. A channel of 100 with alpha 128 over a target of
    // 200, at c = 255, gives 100 + Scale(200, 127) = 100 + 100 = 200. Alpha goes through the same
    // formula as the colours.
    for (; i < count; ++i) {
        BYTE* p = d + i * 4;
        const BYTE* q = s + i * 4;
        const unsigned a = Scale(q[3], c);
        for (int k = 0; k < 4; ++k)
            p[k] = Cap(Scale(q[k], c) + Scale(p[k], 255 - a));
    }
}
// Sets the last error and returns FALSE in one step, so that a failed check can simply return it.
BOOL Refuse()
{
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

// At 2^27 a box or line spans at most 2^28 pixels, so the doubled products in DrawLine stay near
// 2^57, within 64 bits.
constexpr int64_t CoordinateLimit = int64_t{1} << 27;

bool InRange(int64_t value)
{
    return value >= -CoordinateLimit && value <= CoordinateLimit;
}

// floor(sqrt(value)).
int64_t SquareRoot(int64_t value)
{
    // The floating-point root may be off by rounding, so the two loops move it to the exact
    // integer. The value must not be negative.
    auto root = static_cast<int64_t>(std::sqrt(static_cast<long double>(value)));
    while (root > 0 && root * root > value)
        --root;
    while ((root + 1) * (root + 1) <= value)
        ++root;
    return root;
}

int64_t FloorDivide(int64_t numerator, int64_t denominator)
{
    // C++ division rounds toward zero, so an inexact negative quotient is one too high: -7 / 2
    // gives -3 and is corrected to -4.
    const int64_t quotient = numerator / denominator;
    return (numerator % denominator != 0 && ((numerator < 0) != (denominator < 0))) ? quotient - 1 : quotient;
}

// The pen and brush colours of a DC; no brush colour for the hollow brush.
struct Tools
{
    COLORREF pen = 0;
    // Stays false for a hollow brush and for a brush handle that is not found; the interior is
    // then left as it was.
    bool fills = false;
    COLORREF brush = 0;
};

Tools ToolsOf(Table& table, const DC& dc)
{
    Tools tools;
    if (const Pen* pen = Find(table, dc.pen, &Entry::pen))
        tools.pen = pen->colour;
    if (const Brush* brush = Find(table, dc.brush, &Entry::brush); brush && !brush->hollow) {
        tools.fills = true;
        tools.brush = brush->colour;
    }
    return tools;
}

// Draws a shape of one run per row: the border with the pen, the rest with the brush.
void DrawRoundShape(const Surface& to, const RoundShape& shape, const Tools& tools)
{
    int64_t top = shape.top, bottom = shape.bottom;
    VisibleRows(to, top, bottom);
    for (int64_t y = top; y < bottom; ++y) {
        const Span row = shape.RowAt(y);
        if (row.left >= row.right)
            continue;
        // A pixel is inside when its four neighbours belong to the shape as well.
        const Span above = shape.RowAt(y - 1), below = shape.RowAt(y + 1);
        // Outside the shape RowAt gives an empty span at the shape's left edge, so the first and
        // last rows get no interior and are drawn wholly with the pen. A middle row [0, 5) between
        // two equal rows has the interior [1, 4).
        const int64_t innerLeft = std::max({row.left + 1, above.left, below.left});
        const int64_t innerRight = std::min({row.right - 1, above.right, below.right});
        if (innerLeft >= innerRight) {
            FillRun(to, y, row.left, row.right, tools.pen);
            continue;
        }
        FillRun(to, y, row.left, innerLeft, tools.pen);
        if (tools.fills)
            FillRun(to, y, innerLeft, innerRight, tools.brush);
        FillRun(to, y, innerRight, row.right, tools.pen);
    }
}

void PlotPixel(const Surface& to, int64_t x, int64_t y, COLORREF colour)
{
    // Goes through FillRun so that a single pixel is cut to the surface and the clip region and
    // keeps its alpha like any other run.
    FillRun(to, y, x, x + 1, colour);
}

// A one-pixel line from (x0, y0) up to, not including, (x1, y1).
void DrawLine(const Surface& to, int64_t x0, int64_t y0, int64_t x1, int64_t y1, COLORREF colour)
{
    const int64_t dx = x1 - x0, dy = y1 - y0;
    // Counts the steps along the longer axis. When both ends coincide it is 0, the loop below does
    // not run, and the division by 2 * n is not reached.
    const int64_t n = std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
    const bool alongX = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    const int64_t majorStep = alongX ? (dx < 0 ? -1 : 1) : (dy < 0 ? -1 : 1);
    const int64_t minor = alongX ? dy : dx;
    // Only the steps whose coordinate along the longer axis lies on the surface.
    const int64_t start = alongX ? x0 : y0;
    const int64_t size = alongX ? to.bitmap->width : to.bitmap->height;
    // Skips steps off the surface without walking them. Going down from 12 on a surface of 10,
    // first is 12 - 10 + 1 = 3, which lands on coordinate 9.
    const int64_t first = std::max<int64_t>(0, majorStep > 0 ? -start : start - size + 1);
    const int64_t last = std::min<int64_t>(n, majorStep > 0 ? size - start : start + 1);
    for (int64_t i = first; i < last; ++i) {
        const int64_t along = i * majorStep;
        // Rounds i * minor / n to nearest, halves upward. From (0, 0) to (4, 2) the rows are 0, 1,
        // 1, 2. Rounding down also for negative slopes needs FloorDivide.
        const int64_t across = FloorDivide(2 * i * minor + n, 2 * n);
        if (alongX)
            PlotPixel(to, x0 + along, y0 + across, colour);
        else
            PlotPixel(to, x0 + across, y0 + along, colour);
    }
}

bool PointsInRange(const POINT* points, int count)
{
    for (int i = 0; i < count; ++i)
        if (!InRange(points[i].x) || !InRange(points[i].y))
            return false;
    return true;
}

// Fills the pixels inside the polygon by the even-odd rule (a pixel is its point x, y).
void FillPolygon(const Surface& to, const POINT* points, int count, COLORREF colour)
{
    // Reads the first point unconditionally, so there must be at least one; PolyCall refuses fewer
    // than two.
    int64_t top = points[0].y, bottom = points[0].y;
    for (int i = 1; i < count; ++i) {
        top = std::min<int64_t>(top, points[i].y);
        bottom = std::max<int64_t>(bottom, points[i].y);
    }
    VisibleRows(to, top, bottom);
    std::vector<double> crossings;
    for (int64_t y = top; y < bottom; ++y) {
        const auto row = static_cast<double>(y);
        crossings.clear();
        for (int i = 0; i < count; ++i) {
            const POINT& a = points[i];
            const POINT& b = points[(i + 1) % count];
            if (a.y == b.y)
                continue;
            // An edge owns its upper end but not its lower one, so a vertex where two edges
            // continue downward is counted once and the crossings of a row come in pairs.
            // Horizontal edges add nothing and are skipped above.
            const double low = std::min(a.y, b.y), high = std::max(a.y, b.y);
            if (row < low || row >= high)
                continue;
            // The range check on the points keeps b.x - a.x within 2^28, so the subtraction cannot
            // overflow a LONG.
            crossings.push_back(a.x + (row - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        // Edges are visited in the order of the points, while the pairing below needs the
        // crossings from left to right.
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // Pixel x is inside when crossings[i] <= x < crossings[i + 1].
            const auto left = static_cast<int64_t>(std::ceil(crossings[i]));
            // Rounding both ends up gives the half-open run: crossings at 1.5 and 4.0 fill pixels
            // 2 and 3. Polygons sharing an edge therefore do not both fill its pixels.
            const auto right = static_cast<int64_t>(std::ceil(crossings[i + 1]));
            FillRun(to, y, left, right, colour);
        }
    }
}

// Validates a shape call and runs draw(surface, tools) under the table lock.
template <class Draw>
BOOL DrawShape(Table& table, HDC dc, Draw&& draw)
{
    // Held until draw returns, since the surface points into the table. Callers must report before
    // coming here, as Report takes the same lock.
    std::lock_guard<std::mutex> guard(table.lock);
    const Surface to = SurfaceOf(table, dc);
    if (!to.bitmap || to.bitmap->bitsPerPixel != 32)
        return Refuse();
    // A draw that returns false must not have painted yet, because the call is then reported as
    // refused.
    return draw(to, ToolsOf(table, *to.dc)) ? TRUE : Refuse();
}

BOOL RoundShapeCall(const char* function, HDC dc, int left, int top, int right, int bottom, int64_t cornerWidth,
                    int64_t cornerHeight, int reportedWidth, int reportedHeight)
{
    Table& table = TheTable();
    // Reported before validation, so the hook also sees calls that are refused. The corner size
    // reported is separate because Ellipse passes a huge one internally.
    ReportShape(table, function, dc, left, top, right, bottom, reportedWidth, reportedHeight);
    return DrawShape(table, dc, [&](const Surface& to, const Tools& tools) {
        RoundShape shape;
        if (!MakeRoundShape(left, top, right, bottom, cornerWidth, cornerHeight, shape))
            return false;
        DrawRoundShape(to, shape, tools);
        return true;
    });
}

} // namespace

namespace GdiInternal {

bool MakeRoundShape(int64_t left, int64_t top, int64_t right, int64_t bottom, int64_t cornerWidth, int64_t cornerHeight,
                    RoundShape& shape)
{
    if (!InRange(left) || !InRange(top) || !InRange(right) || !InRange(bottom))
        return false;
    // Corners may come in either order; from here on left <= right and top <= bottom.
    shape.left = std::min(left, right);
    shape.right = std::max(left, right);
    shape.top = std::min(top, bottom);
    shape.bottom = std::max(top, bottom);
    // A negative corner becomes 0, which makes a rectangle, and INT64_MAX shrinks to the box,
    // which makes an ellipse. RowAt relies on the corner not being larger than the box.
    shape.cornerWidth = std::clamp<int64_t>(cornerWidth, 0, shape.right - shape.left);
    shape.cornerHeight = std::clamp<int64_t>(cornerHeight, 0, shape.bottom - shape.top);
    return true;
}

Span RoundShape::RowAt(int64_t y) const
{
    if (y < top || y >= bottom)
        return Span{left, left};
    const int64_t w = cornerWidth, h = cornerHeight;
    const int64_t k = std::min(y - top, bottom - 1 - y); // rows from the nearer edge
    // From the ellipse's middle row on, the sides are straight and the row is as wide as the box.
    // This also keeps a zero corner height away from the division below.
    if (w == 0 || h == 0 || 2 * k + 1 >= h)
        return Span{left, right};
    // The corner ellipse's row k: X = 2x + 1 - w, Y = 2k + 1 - h, X^2 h^2 + Y^2 w^2 <= w^2 h^2.
    const int64_t rowY = 2 * k + 1 - h;
    // With sides up to 2^28 the product w2 * h2 can reach 2^112, far beyond 64 bits.
    const __int128 w2 = static_cast<__int128>(w) * w, h2 = static_cast<__int128>(h) * h;
    const auto limit = static_cast<int64_t>(w2 * (h2 - static_cast<__int128>(rowY) * rowY) / h2);
    // For a 4 x 4 circle's first row, rowY is -3 and the limit 16 * (16 - 9) / 16 = 7, so m starts
    // at 2 and drops to 1 for parity. The inset is (4 - 1 - 1) / 2 = 1, and the row covers columns
    // 1 and 2.
    int64_t m = SquareRoot(limit);
    if (((m ^ (w + 1)) & 1) != 0) // X has the parity of w + 1
        --m;
    // m is X at the row's last pixel and, by symmetry, -m at its first; solving 2x + 1 - w = -m
    // for x gives the inset. A negative m means that no pixel centre lies within the ellipse on
    // this row.
    const int64_t inset = m < 0 ? (w + 1) / 2 : (w - 1 - m) / 2;
    // The maximum keeps the span from turning inside out when the insets meet, so an empty row has
    // left == right.
    return Span{left + inset, std::max(left + inset, right - inset)};
}

bool EllipseSpans(int left, int top, int right, int bottom, Spans& spans)
{
    RoundShape shape;
    if (!MakeRoundShape(left, top, right, bottom, INT64_MAX, INT64_MAX, shape))
        return false;
    // Cleared only after the range check, so a refused call leaves the caller's set as it was.
    spans = Spans();
    for (int64_t y = shape.top; y < shape.bottom; ++y) {
        const Span row = shape.RowAt(y);
        // An empty row is passed as a Row without spans, not as a span of zero width, which would
        // count as a span in the set.
        spans.SetRow(y, row.left < row.right ? Row{row} : Row{});
    }
    return true;
}

} // namespace GdiInternal

BOOL WINAPI Rectangle(HDC dc, int left, int top, int right, int bottom)
{
    return RoundShapeCall("Rectangle", dc, left, top, right, bottom, 0, 0, 0, 0);
}

BOOL WINAPI Ellipse(HDC dc, int left, int top, int right, int bottom)
{
    return RoundShapeCall("Ellipse", dc, left, top, right, bottom, INT64_MAX, INT64_MAX, 0, 0);
}

BOOL WINAPI RoundRect(HDC dc, int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight)
{
    return RoundShapeCall("RoundRect", dc, left, top, right, bottom, ellipseWidth, ellipseHeight, ellipseWidth,
                          ellipseHeight);
}

namespace {

BOOL PolyCall(const char* function, HDC dc, const POINT* points, int count, bool closed)
{
    Table& table = TheTable();
    Win32Testing::GdiDrawCall call;
    call.function = function;
    call.destination = dc;
    // Runs before the arguments are checked, so it must guard against a null pointer or a negative
    // count itself; the points are copied only when a hook is set.
    if (points && count > 0 && table.hooked.load(std::memory_order_relaxed))
        call.points.assign(points, points + count);
    Report(table, std::move(call));
    return DrawShape(table, dc, [&](const Surface& to, const Tools& tools) {
        if (!points || count < 2 || !PointsInRange(points, count))
            return false;
        // The fill goes first so that the outline, drawn afterwards, lies on top of it.
        if (closed && tools.fills)
            FillPolygon(to, points, count, tools.brush);
        // A closed shape gets one more line, from the last point back to the first; that is the
        // line for which the modulo below wraps.
        const int lines = closed ? count : count - 1;
        for (int i = 0; i < lines; ++i) {
            const POINT& a = points[i];
            const POINT& b = points[(i + 1) % count];
            // Lines leave out their end point. In a polygon the next line starts there and draws
            // it, while an open polyline ends one pixel short of its last point.
            DrawLine(to, a.x, a.y, b.x, b.y, tools.pen);
        }
        return true;
    });
}

} // namespace

BOOL WINAPI Polygon(HDC dc, const POINT* points, int count)
{
    return PolyCall("Polygon", dc, points, count, true);
}

BOOL WINAPI Polyline(HDC dc, const POINT* points, int count)
{
    return PolyCall("Polyline", dc, points, count, false);
}

BOOL WINAPI DrawFocusRect(HDC dc, const RECT* rectangle)
{
    Table& table = TheTable();
    // A null rectangle is reported as an empty box here and refused inside the draw callback.
    const RECT box = rectangle ? *rectangle : RECT{};
    ReportShape(table, "DrawFocusRect", dc, box.left, box.top, box.right, box.bottom);
    return DrawShape(table, dc, [&](const Surface& to, const Tools&) {
        RoundShape frame;
        if (!rectangle || !MakeRoundShape(box.left, box.top, box.right, box.bottom, 0, 0, frame))
            return false;
        // Inverts alternate pixels, chosen by surface position, so drawing the same frame a second
        // time restores the picture. Alpha is left out of the exclusive or.
        auto invert = [&](int64_t y, int64_t left, int64_t right) {
            ForEachVisible(to, y, left, right, [&](int64_t a, int64_t b) {
                uint32_t* p = PixelAt(*to.bitmap, a, y);
                for (int64_t x = a; x < b; ++x, ++p)
                    if (((x + y) & 1) == 0)
                        *p ^= 0x00FFFFFFu;
            });
        };
        // An empty box succeeds without drawing. Without this return, a box of zero width would
        // still get its left column inverted in the middle rows.
        if (frame.left == frame.right || frame.top == frame.bottom)
            return true;
        int64_t top = frame.top, bottom = frame.bottom;
        VisibleRows(to, top, bottom);
        for (int64_t y = top; y < bottom; ++y) {
            // Compares with the frame's own edges rather than the clipped range, so a frame cut by
            // the surface does not get a false edge at the cut.
            if (y == frame.top || y == frame.bottom - 1) {
                invert(y, frame.left, frame.right);
            } else {
                invert(y, frame.left, frame.left + 1);
                // In a frame one pixel wide both sides are the same column, and inverting it twice
                // would undo it.
                if (frame.right - 1 > frame.left)
                    invert(y, frame.right - 1, frame.right);
            }
        }
        return true;
    });
}

namespace {

BOOL CopyBlit(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
              int sourceWidth, int sourceHeight, DWORD rop)
{
    Table& table = TheTable();
    // One lock covers both lookups and the copy, so neither bitmap can leave the table in between.
    // The callers report first, since this lock is not recursive.
    std::lock_guard<std::mutex> guard(table.lock);
    const Surface to = SurfaceOf(table, destination);
    const Surface from = SurfaceOf(table, source);
    if (!to.bitmap || !from.bitmap || to.bitmap->bitsPerPixel != 32 || rop != SRCCOPY || width < 0 || height < 0 ||
        sourceWidth < 0 || sourceHeight < 0)
        return Refuse();
    // Empty sizes succeed without drawing, and must not reach ForEachRun, which divides by the
    // width and height.
    if (width == 0 || height == 0 || sourceWidth == 0 || sourceHeight == 0)
        return TRUE;
    ForEachRun(to, x, y, width, height, *from.bitmap, sourceX, sourceY, sourceWidth, sourceHeight,
               // memmove: a blit within one bitmap may overlap its own source row.
               [](BYTE* d, const BYTE* s, int64_t count) { std::memmove(d, s, static_cast<size_t>(count) * 4); });
    return TRUE;
}

} // namespace

BOOL WINAPI BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                   DWORD rop)
{
    // The source size repeats the destination size, so ForEachRun takes its one-to-one path.
    ReportBlit(TheTable(), "BitBlt", destination, x, y, width, height, source, sourceX, sourceY, width, height, rop,
               {});
    return CopyBlit(destination, x, y, width, height, source, sourceX, sourceY, width, height, rop);
}

BOOL WINAPI StretchBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                       int sourceWidth, int sourceHeight, DWORD rop)
{
    ReportBlit(TheTable(), "StretchBlt", destination, x, y, width, height, source, sourceX, sourceY, sourceWidth,
               sourceHeight, rop, {});
    return CopyBlit(destination, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight, rop);
}

BOOL WINAPI AlphaBlend(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                       int sourceWidth, int sourceHeight, BLENDFUNCTION blend)
{
    Table& table = TheTable();
    ReportBlit(table, "AlphaBlend", destination, x, y, width, height, source, sourceX, sourceY, sourceWidth,
               sourceHeight, 0, blend);
    std::lock_guard<std::mutex> guard(table.lock);
    const Surface to = SurfaceOf(table, destination);
    const Surface from = SurfaceOf(table, source);
    // Unlike the copying blits, which skip pixels outside the source, this requires the source
    // rectangle to lie wholly inside its bitmap. The sums are 64-bit so that a large offset plus
    // size cannot wrap around.
    if (!to.bitmap || !from.bitmap || to.bitmap->bitsPerPixel != 32 || from.bitmap->bitsPerPixel != 32 ||
        blend.BlendOp != AC_SRC_OVER || blend.BlendFlags != 0 || (blend.AlphaFormat & ~AC_SRC_ALPHA) != 0 ||
        width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0 || sourceX < 0 || sourceY < 0 ||
        int64_t{sourceX} + sourceWidth > from.bitmap->width || int64_t{sourceY} + sourceHeight > from.bitmap->height)
        return Refuse();
    // Refuses a blend within one bitmap whose rectangles intersect, as it would read pixels it had
    // already blended. Rectangles that merely touch pass: source columns [0, 10) and a destination
    // at x = 10 do not overlap.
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
                       // Without source alpha the constant weights the four bytes alike, the alpha
                       // byte included. With s = 200, d = 100 and c = 51 the result is (10200 +
                       // 20400 + 127) / 255, rounded down to 120.
                       for (int64_t i = 0; i < count * 4; ++i)
                           d[i] = static_cast<BYTE>(Div255(s[i] * c + d[i] * (255 - c) + 127));
                   });
    }
    return TRUE;
}

COLORREF WINAPI SetPixel(HDC dc, int x, int y, COLORREF colour)
{
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    const Surface to = SurfaceOf(table, dc);
    if (!to.bitmap || to.bitmap->bitsPerPixel != 32 || x < 0 || y < 0 || x >= to.bitmap->width ||
        y >= to.bitmap->height)
        return CLR_INVALID;
    PlotPixel(to, x, y, colour);
    // Drops the top byte, which FillRun ignores as well, so the value returned is the colour
    // GetPixel would read back from a pixel that was written.
    return colour & 0xFFFFFFu;
}

COLORREF WINAPI GetPixel(HDC dc, int x, int y)
{
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    const Surface from = SurfaceOf(table, dc);
    if (!from.bitmap || from.bitmap->bitsPerPixel != 32 || x < 0 || y < 0 || x >= from.bitmap->width ||
        y >= from.bitmap->height)
        return CLR_INVALID;
    const uint32_t p = *PixelAt(*from.bitmap, x, y);
    // Undoes FillRun's swap of red and blue and drops alpha: the pixel 0xFF112233 is returned as
    // 0x00332211.
    return ((p >> 16) & 0xFFu) | (p & 0xFF00u) | ((p & 0xFFu) << 16);
}
