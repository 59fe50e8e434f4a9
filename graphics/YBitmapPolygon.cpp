// The scan-line polygon fill: an edge table sorted by top, an active-edge list kept sorted by
// x from row to row, and spans found from the directions of the edges that bound them. One
// instance per pixel operation, so the row loop holds no choice of operation.
#include "graphics/YBitmap.h"
#include "graphics/YEdgeArray.h"
#include "graphics/YPixelRows.h"

#include <algorithm>

namespace {

// Rows above the clip rectangle are walked edge by edge only this far; an outline that
// reaches further up is brought to that row in one step, so that a point at -2^31 costs no
// more than one at -4096.
constexpr int64_t WalkedRowsAbove = 4096;

// The edge's x on its current row, recomputed from its ends so that no error builds up.
inline void PlaceOnRow(YPolygonEdge& edge)
{
    edge.x = static_cast<int32_t>(edge.xTop + YMulDiv(int64_t{edge.xBottom} - edge.xTop, int64_t{edge.y} - edge.yTop,
                                                      int64_t{edge.yBottom} - edge.yTop));
}

} // namespace

template <YColorOp Op>
void YBitmap::FillPolygon(const YArray<YVector2DT<int32_t>>& points, YColor colour)
{
    const int32_t n = points.GetCount();
    YEdgeArray edges;
    for (int32_t k = 0; k < n; ++k) {
        const YVector2DT<int32_t>& p = points[k == 0 ? n - 1 : k - 1];
        const YVector2DT<int32_t>& c = points[k];
        if (p.y == c.y)
            continue;
        const bool upward = p.y > c.y;
        const YVector2DT<int32_t>& upper = upward ? c : p;
        const YVector2DT<int32_t>& lower = upward ? p : c;
        edges.Append(YPolygonEdge{upper.x, upper.y, upper.x, upper.y, lower.x, lower.y, upward ? -1 : 1});
    }
    FillEdges<Op>(edges, colour);
}

template <YColorOp Op>
void YBitmap::FillEdges(YEdgeArray& table, YColor colour)
{
    const int32_t m = table.GetCount();
    if (m == 0 || !HasPixels32())
        return;
    const YRectangle clip = clip_;
    if (clip.right < clip.left || clip.bottom < clip.top)
        return;
    table.SortByY(0, m - 1);

    YEdgeArray active;
    int32_t y = table[0].yTop;
    int32_t next = 0;
    while (next < m && table[next].yTop == y)
        active.Append(table[next++]);

    if (y < clip.top - WalkedRowsAbove) {
        const int32_t row = static_cast<int32_t>(clip.top - WalkedRowsAbove);
        while (next < m && table[next].yTop <= row)
            active.Append(table[next++]);
        for (int32_t j = 0; j < active.GetCount();) {
            if (active[j].yBottom < row) {
                active.RemoveAt(j);
                continue;
            }
            active[j].y = row;
            PlaceOnRow(active[j]);
            ++j;
        }
        active.SortByX();
        y = row;
    }

    while (active.GetCount() > 0) {
        if (y > clip.bottom)
            return;
        const int32_t n = active.GetCount();
        if (y >= clip.top) {
            const YPolygonEdge* a = active.items;
            YColor* row = &PixelAt(0, y);
            int32_t xs = clip.left;
            for (int32_t i = 0; i < n;) {
                // The span opens at its first edge and runs over edges of its own direction and
                // over pairs of opposite edges that meet at one x.
                const int32_t d = a[i].direction;
                if (a[i].x >= xs)
                    xs = a[i].x;
                ++i;
                while (i < n - 1) {
                    if (i < n - 2 && a[i].x == a[i + 1].x && a[i].direction != a[i + 1].direction)
                        i += 3;
                    else if (a[i].direction != d)
                        break;
                    else
                        ++i;
                }
                // A closing edge that leaves x goes on over the edges of the other direction,
                // never to the last edge of the row.
                if (i < n && a[i].x != a[i - 1].x) {
                    while (i < n - 2 && a[i + 1].direction != d)
                        ++i;
                }
                const int32_t xe = a[std::min(i, n - 1)].x;
                ++i;
                if (xs <= clip.right && xe >= clip.left) {
                    const int32_t last = std::max(std::min(xe, clip.right), xs);
                    YPixelRows::SolidRow<Op>(row + xs, last - xs + 1, colour);
                    xs = last + 1;
                }
            }
        }
        for (int32_t j = 0; j < active.GetCount();) {
            YPolygonEdge& edge = active[j];
            if (++edge.y > edge.yBottom) {
                active.RemoveAt(j);
                continue;
            }
            PlaceOnRow(edge);
            ++j;
        }
        ++y;
        while (next < m && table[next].yTop == y)
            active.Append(table[next++]);
        active.SortByX();
    }
}

#define Y_POLYGON_KERNELS(op)                                                                     \
    template void YBitmap::FillPolygon<YColorOp::op>(const YArray<YVector2DT<int32_t>>&, YColor); \
    template void YBitmap::FillEdges<YColorOp::op>(YEdgeArray&, YColor);
Y_FOR_EACH_COLOR_OP(Y_POLYGON_KERNELS)
#undef Y_POLYGON_KERNELS
