#pragma once
// The C run time's wide-character and 64-bit file functions, on top of the POSIX stdio.
#include "platform/win32/wintypes.h"

#include <cstdint>
#include <cstdio>

// Opens a Windows path; the mode is the narrow one in UTF-16 ("rb", "r+b", "w+b", "x" too).
// Sets errno and the last error on failure.
FILE* _wfopen(const WCHAR* path, const WCHAR* mode);
int _fseeki64(FILE* file, int64_t offset, int origin);
int64_t _ftelli64(FILE* file);
int _fileno(FILE* file);
// Sets the size of the descriptor's file; 0 on success, else an errno value.
int _chsize_s(int descriptor, int64_t size);
// UTF-16 text to a byte stream (as UTF-8), without changing the stream's orientation.
int fputws(const WCHAR* text, FILE* file);
