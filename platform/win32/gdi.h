#pragma once
// The GDI subset the drawing layer calls: device contexts (the screen's, windows' and memory
// ones), DIB sections over our own memory, reading a bitmap's size and rows, pens, brushes,
// regions, icons, selection and release, clipping, the blits and a few shapes, all drawn in
// software. Handles come from one table and are never reused, so a stale handle is refused
// rather than followed. GUI thread only, as on Windows; the table is still locked so that a
// stray caller cannot corrupt it.
#include "platform/win32/windef.h"
#include "platform/win32/wintypes.h"

// 0x00BBGGRR.
typedef DWORD COLORREF;
#define RGB(r, g, b)                                                                               \
    (static_cast<COLORREF>(static_cast<BYTE>(r) | (static_cast<WORD>(static_cast<BYTE>(g)) << 8) | \
                           (static_cast<DWORD>(static_cast<BYTE>(b)) << 16)))

#define BI_RGB 0u
#define DIB_RGB_COLORS 0u
#define OBJ_BITMAP 7
#define SRCCOPY 0x00CC0020u
#define AC_SRC_OVER 0x00
#define AC_SRC_ALPHA 0x01
#define RGN_ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_XOR 3
#define PS_SOLID 0
#define WHITE_BRUSH 0
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define BLACK_PEN 7

struct BLENDFUNCTION
{
    BYTE BlendOp;
    BYTE BlendFlags;
    BYTE SourceConstantAlpha;
    BYTE AlphaFormat;
};

struct BITMAP
{
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};

struct BITMAPINFOHEADER
{
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};

struct RGBQUAD
{
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

struct ICONINFO
{
    BOOL fIcon;
    DWORD xHotspot;
    DWORD yHotspot;
    HBITMAP hbmMask;
    HBITMAP hbmColor;
};
typedef ICONINFO* PICONINFO;

// Callers that pass a colour table give room for as many entries as the depth needs.
struct BITMAPINFO
{
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};

// A DIB section of 8 or 32 bits per pixel, BI_RGB, over zeroed memory that the section owns.
// Rows are padded to 4 bytes; a negative height means top-down rows. The DC is not used.
// Answers null (and *bits null) for any other format.
HBITMAP WINAPI CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset);

// For a bitmap: fills a BITMAP and answers its size; with a null buffer answers the size only;
// 0 for any other handle or a buffer too small.
int WINAPI GetObjectW(HGDIOBJ object, int size, LPVOID buffer);

// Copies rows of a DIB section into the caller's buffer in the format that info asks for:
// 32 bits from a 32-bit section, 32 bits from an 8-bit one through its colour table, or 8 bits
// from an 8-bit one (the colour table then goes to info). Either row order, any start and
// count inside the bitmap; the width must be the bitmap's. Answers the rows copied, 0 on failure.
int WINAPI GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT usage);

// A memory DC with the stock 1 x 1 monochrome bitmap, the stock black pen and the stock
// white brush selected, and no clipping; dc may be null or any DC.
HDC WINAPI CreateCompatibleDC(HDC dc);
// Memory DCs only; whatever is selected into it becomes free again.
BOOL WINAPI DeleteDC(HDC dc);
// A DC for the window with the stock pen and brush selected; each call gives a new DC. The
// screen's DC (null window) draws on the virtual screen: a 32-bit top-down surface of the
// virtual desktop's size (ScreenWidth x ScreenHeight), black when the process starts. A
// window's DC draws on the window's client surface (presenting.h).
HDC WINAPI GetDC(HWND window);
// 1 when dc came from GetDC for this window, else 0.
int WINAPI ReleaseDC(HWND window, HDC dc);
inline constexpr LONG ScreenWidth = 1920;
inline constexpr LONG ScreenHeight = 1080;

// Pens: PS_SOLID of width 0 or 1, both one pixel wide; anything else answers null.
HPEN WINAPI CreatePen(int style, int width, COLORREF colour);
HBRUSH WINAPI CreateSolidBrush(COLORREF colour);
// WHITE_BRUSH, NULL_BRUSH (draws nothing) and BLACK_PEN; null for the others. Stock objects
// live as long as the process.
HGDIOBJ WINAPI GetStockObject(int which);

// Selects a bitmap, pen or brush and answers the one of that kind it replaces; null (last
// error ERROR_INVALID_HANDLE) for anything else. Bitmaps go into memory DCs only, and into
// one DC at a time; a pen or brush may be selected into several.
HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object);
// Frees a bitmap, pen, brush or region; FALSE for a bitmap, pen or brush that some DC holds
// selected. Stock objects stay and answer TRUE.
BOOL WINAPI DeleteObject(HGDIOBJ object);

// Regions are sets of pixels kept as one sorted list of spans per row, right and bottom
// exclusive. CreateRectRgn orders its corners; CreateEllipticRgn covers the pixels that
// Ellipse would draw for the same box. Combining a region with a small one touches only the
// small one's rows, plus a scan that stops at the first row unlike the first (for the
// answer: NULLREGION, SIMPLEREGION for one rectangle, COMPLEXREGION, RGN_ERROR).
HRGN WINAPI CreateRectRgn(int left, int top, int right, int bottom);
HRGN WINAPI CreateEllipticRgn(int left, int top, int right, int bottom);
// RGN_XOR only; destination may be either source. RGN_ERROR for any other mode or handle.
int WINAPI CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode);
// Clips the DC to a copy of the region (device coordinates); a null region removes the
// clipping. Answers the region's kind, RGN_ERROR for an unknown DC or region.
int WINAPI SelectClipRgn(HDC dc, HRGN region);

// Icons and cursors hold copies of the mask (required) and colour (may be null) bitmaps, so
// the caller keeps and deletes its own. GetIconInfo hands out new copies, which the caller
// deletes with DeleteObject.
HICON WINAPI CreateIconIndirect(PICONINFO info);
BOOL WINAPI GetIconInfo(HICON icon, PICONINFO info);
BOOL WINAPI DestroyIcon(HICON icon);
// Cursors are icons made with fIcon FALSE.
BOOL WINAPI DestroyCursor(HICON cursor); // HCURSOR is HICON

// A zeroed, top-down bitmap of the virtual screen's depth (32 bits) for any DC; null for a
// size below 1.
HBITMAP WINAPI CreateCompatibleBitmap(HDC dc, int width, int height);
// One pixel of the bitmap a memory DC holds, or of the screen: SetPixel writes blue, green
// and red (alpha stays) inside the clip region and answers the colour set; GetPixel answers
// the colour there. Both answer CLR_INVALID outside the surface or for another DC.
COLORREF WINAPI SetPixel(HDC dc, int x, int y, COLORREF colour);
COLORREF WINAPI GetPixel(HDC dc, int x, int y);
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;

// Drawing happens on 32-bit DIB sections selected into memory DCs and on the virtual screen,
// inside the bitmap and the DC's clip region; what falls outside is left as it was. Writing
// a colour reference sets a pixel's blue, green and red and leaves its alpha byte. Nothing is
// anti-aliased.
//
// Shapes take GDI's boxes: left and top inclusive, right and bottom exclusive; corners given
// the wrong way round are swapped; an empty box draws nothing and succeeds; coordinates
// beyond +-2^27 are refused (as GDI limits them). A shape is a set of rows, each one run of
// pixels: Rectangle's rows are the box's; Ellipse's hold the pixels whose centres lie inside
// or on the ellipse that touches the box's four sides, that is, with A and B the box's width
// and height, X = 2x + 1 - (left + right) and Y = 2y + 1 - (top + bottom),
// X^2 * B^2 + Y^2 * A^2 <= A^2 * B^2. RoundRect's rows are the box's, each shortened at both
// ends: with w and h the corner size (cut to the box), the row k rows from the nearer of the
// top and bottom edges loses as many pixels at each end as the ellipse of the box
// (0, 0, w, h) leaves free left of its own row k, or half of w rounded up where that row is
// empty; rows with 2k + 1 >= h keep all their pixels. (Ellipse is RoundRect with corners the
// size of the box.) The pen (one pixel) draws the shape's border, the pixels of the shape
// that have a pixel above, below, left or right of them outside it; the brush fills the rest.
//
// Lines go from the first point up to, but not including, the second: with n the larger of
// the two distances, pixel i (0 <= i < n) steps i along the longer axis (x when both are equal) and
// floor((2 * i * d + n) / (2 * n)) along the other, d being the distance along it (signed).
// Polyline draws its lines with the pen. Polygon fills with the brush the pixels inside it by
// the even-odd rule, a pixel being the point x, y (one on a left or top edge is inside, on a
// right or bottom one outside), then draws its closed outline with the pen. Both need at
// least two points.
//
// DrawFocusRect inverts blue, green and red of every other pixel of the box's one-pixel
// frame (those whose x + y is even), each pixel once, so drawing it twice restores them.
BOOL WINAPI Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL WINAPI Ellipse(HDC dc, int left, int top, int right, int bottom);
BOOL WINAPI RoundRect(HDC dc, int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
BOOL WINAPI Polygon(HDC dc, const POINT* points, int count);
BOOL WINAPI Polyline(HDC dc, const POINT* points, int count);
BOOL WINAPI DrawFocusRect(HDC dc, const RECT* rectangle);

// The blits read a DC's bitmap (or the screen) and draw on another's. Each destination pixel
// takes the source pixel under its centre (nearest pixel: column
// x + (2i + 1) * sourceWidth / (2 * width), rounded down), so a one-to-one call copies pixel
// for pixel; no other stretch mode is modelled.

// SRCCOPY only: whole 4-byte pixels from a 32-bit source, or colour table entries from an
// 8-bit one; destination pixels whose source pixel lies outside the source are left as they
// are. A zero extent draws nothing and succeeds; a negative one (mirroring) is refused.
BOOL WINAPI BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                   DWORD rop);
BOOL WINAPI StretchBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                       int sourceWidth, int sourceHeight, DWORD rop);

// Source-over blending from a 32-bit source that lies wholly inside its bitmap; extents must
// be positive, and a source rectangle that overlaps the destination on the same bitmap is
// refused. With the constant alpha C and per-pixel alpha (AC_SRC_ALPHA, premultiplied
// source), each channel of the scaled source is s = (S * C + 127) / 255 and the source alpha
// a = (Sa * C + 127) / 255, and the destination becomes min(255, s + (D * (255 - a) + 127) / 255),
// its alpha min(255, a + (Da * (255 - a) + 127) / 255). Without per-pixel alpha every byte,
// alpha included, becomes (S * C + D * (255 - C) + 127) / 255. Divisions round down.
BOOL WINAPI AlphaBlend(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                       int sourceWidth, int sourceHeight, BLENDFUNCTION blend);
