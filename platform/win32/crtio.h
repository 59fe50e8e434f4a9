#pragma once
// The C run time's wide-character and 64-bit file functions, on top of the POSIX stdio.
#include "platform/win32/wintypes.h"

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>

// Opens a Windows path; the mode is the narrow one in UTF-16 ("rb", "r+b", "w+b", "x" too).
// Sets errno and the last error on failure.
FILE* _wfopen(const WCHAR* path, const WCHAR* mode);
int _fseeki64(FILE* file, int64_t offset, int origin);
int64_t _ftelli64(FILE* file);
int _fileno(FILE* file);
// Writes the descriptor's file through to the disk (fsync); 0 on success, else -1 with errno
// and the last error set.
int _commit(int descriptor);
// Sets the size of the descriptor's file; 0 on success, else an errno value.
int _chsize_s(int descriptor, int64_t size);
// UTF-16 text to a byte stream (as UTF-8), without changing the stream's orientation.
int fputws(const WCHAR* text, FILE* file);

// Locale objects of the C run time, so that number text can ignore the process locale (a
// host may set any LC_NUMERIC). Only the C locale for LC_ALL is offered; null otherwise.
typedef struct Win32CrtLocale* _locale_t;
#ifndef _TRUNCATE
#define _TRUNCATE (static_cast<size_t>(-1))
#endif
_locale_t _create_locale(int category, const char* locale);
void _free_locale(_locale_t locale);
double _strtod_l(const char* text, char** end, _locale_t locale);
// With count _TRUNCATE: writes at most size - 1 bytes and the terminator; answers the length
// written, or -1 when the text was cut short (the buffer then holds its beginning).
int _vsnprintf_s_l(char* buffer, size_t size, size_t count, const char* format, _locale_t locale, va_list args);
