#pragma once
// Reading a GDI bitmap's rows and making 32-bit top-down DIB sections.
#include "platform/win32/gdi.h"

#include <cstdint>

// The bitmap's rows, top first, at bytesPerPixel (4 for colour, 1 for icon masks) with rows
// padded to 4 bytes; a block from YMemoryAllocate that the caller frees with YMemoryRelease,
// or null when GDI cannot read the bitmap.
uint8_t* ReadDIBits(HBITMAP bitmap, int32_t& width, int32_t& height, int32_t& stride, int32_t bytesPerPixel);

// A 32-bit top-down DIB section and its memory; null when GDI makes none.
HBITMAP CreateDIBSection32(int32_t width, int32_t height, void*& bits);

// CreateDIBSection32 with the source rows copied in (rows of width x bytesPerPixel bytes,
// padded to 4).
HBITMAP CreateDIBSectionFrom(int32_t width, int32_t height, const void* source, int32_t bytesPerPixel);
