#pragma once
// The GDI subset the drawing layer calls: device contexts (the screen's, windows' and memory
// ones), DIB sections over our own memory, reading a bitmap's size and rows, selection and
// release. Handles come from one table and are never reused, so a stale handle is refused
// rather than followed. GUI thread only, as on Windows; the table is still locked so that a
// stray caller cannot corrupt it.
#include "platform/win32/wintypes.h"

typedef void* HGDIOBJ;
struct HBITMAP__;
typedef HBITMAP__* HBITMAP;
struct HDC__;
typedef HDC__* HDC;

#define BI_RGB 0u
#define DIB_RGB_COLORS 0u
#define OBJ_BITMAP 7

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
HBITMAP WINAPI CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits,
                                HANDLE section, DWORD offset);

// For a bitmap: fills a BITMAP and answers its size; with a null buffer answers the size only;
// 0 for any other handle or a buffer too small.
int WINAPI GetObjectW(HGDIOBJ object, int size, LPVOID buffer);

// Copies rows of a DIB section into the caller's buffer in the format that info asks for:
// 32 bits from a 32-bit section, 32 bits from an 8-bit one through its colour table, or 8 bits
// from an 8-bit one (the colour table then goes to info). Either row order, any start and
// count inside the bitmap; the width must be the bitmap's. Answers the rows copied, 0 on failure.
int WINAPI GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits,
                     BITMAPINFO* info, UINT usage);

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
