#pragma once
// Movable global memory blocks, as the clipboard takes them.
#include "platform/win32/wintypes.h"

typedef HANDLE HGLOBAL;

#define GMEM_FIXED 0x0000u
#define GMEM_MOVEABLE 0x0002u
#define GMEM_ZEROINIT 0x0040u
#define GMEM_DDESHARE 0x2000u
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)

// A block of exactly size bytes; GMEM_ZEROINIT clears it. Null with ERROR_NOT_ENOUGH_MEMORY.
HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T size);
// The block's bytes; every lock needs its unlock. Null for an invalid handle.
LPVOID WINAPI GlobalLock(HGLOBAL memory);
// FALSE once the last lock is released (last error ERROR_SUCCESS), as on Windows.
BOOL WINAPI GlobalUnlock(HGLOBAL memory);
SIZE_T WINAPI GlobalSize(HGLOBAL memory);
// Null on success; the handle itself when it is not a valid block.
HGLOBAL WINAPI GlobalFree(HGLOBAL memory);
