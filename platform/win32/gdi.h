#pragma once
// The GDI subset the drawing layer calls: device contexts (the screen's, windows' and memory
// ones), DIB sections over our own memory, reading a bitmap's size and rows, selection and
// release, a clip rectangle, and the two blits StretchBlt and AlphaBlend in software. Handles come from one table and
// are never reused, so a stale handle is refused rather than followed. GUI thread only, as on Windows; the table is
// still locked so that a stray caller cannot corrupt it.
#include "platform/win32/wintypes.h"

typedef void* HGDIOBJ;
struct HBITMAP__;
typedef HBITMAP__* HBITMAP;
struct HDC__;
typedef HDC__* HDC;

#define BI_RGB 0u
#define DIB_RGB_COLORS 0u
#define OBJ_BITMAP 7
#define SRCCOPY 0x00CC0020u
#define AC_SRC_OVER 0x00
#define AC_SRC_ALPHA 0x01
#define NULLREGION 1
#define SIMPLEREGION 2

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

// A memory DC with the stock 1 x 1 monochrome bitmap selected; dc may be null or any DC.
HDC WINAPI CreateCompatibleDC(HDC dc);
// Memory DCs only; the bitmap selected into it becomes free again.
BOOL WINAPI DeleteDC(HDC dc);
// The screen's DC for a null window, else the window's; each call gives a new DC.
HDC WINAPI GetDC(HWND window);
// 1 when dc came from GetDC for this window, else 0.
int WINAPI ReleaseDC(HWND window, HDC dc);

// Selects a bitmap into a memory DC and answers the one it replaces; null (last error
// ERROR_INVALID_HANDLE) for anything else, or for a bitmap selected into another DC.
HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object);
// Frees a bitmap that no DC holds selected; stock objects stay and answer TRUE.
BOOL WINAPI DeleteObject(HGDIOBJ object);

// Cuts the DC's clip area to the rectangle (right and bottom exclusive), in device
// coordinates; it stays across selections. Answers NULLREGION when nothing is left,
// SIMPLEREGION otherwise, 0 for an unknown DC.
int WINAPI IntersectClipRect(HDC dc, int left, int top, int right, int bottom);

// The blits work on the bitmaps selected into two memory DCs; the destination must be a
// 32-bit DIB section. Each destination pixel takes the source pixel under its centre
// (nearest pixel: column x + (2i + 1) * sourceWidth / (2 * width), rounded down), so a
// one-to-one call copies pixel for pixel; no other stretch mode is modelled. Destination
// pixels outside the bitmap or the DC's clip area are left as they are.

// SRCCOPY only: whole 4-byte pixels from a 32-bit source, or colour table entries from an
// 8-bit one; destination pixels whose source pixel lies outside the source are left as they
// are. A zero extent draws nothing and succeeds; a negative one (mirroring) is refused.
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
