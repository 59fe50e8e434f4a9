#pragma once
// The clipboard. It is process-local: one opener (a thread) at a time, the data blocks are
// global memory handles that belong to the clipboard once it accepted them. Tests can make
// "another program" hold it open (testing.h).
#include "platform/win32/globalmem.h"
#include "platform/win32/wintypes.h"

#define CF_TEXT 1u
#define CF_UNICODETEXT 13u

// Fails with ERROR_ACCESS_DENIED while another thread, or another program, holds it open.
BOOL WINAPI OpenClipboard(HWND owner);
BOOL WINAPI CloseClipboard();
// Frees every block on the clipboard; the caller must hold it open.
BOOL WINAPI EmptyClipboard();
// Takes the block over (replacing an older one of the format); the caller must hold it open.
HANDLE WINAPI SetClipboardData(UINT format, HANDLE memory);
// The clipboard's own block (do not free it); null with ERROR_NOT_FOUND when absent.
HANDLE WINAPI GetClipboardData(UINT format);
// Numbers from 0xC000 up, one per name (case ignored); 0 for an empty name.
UINT WINAPI RegisterClipboardFormatW(LPCWSTR name);
