#pragma once
// The system's cryptographically strong random source (RtlGenRandom of advapi32), on the
// kernel's getrandom.
#include "platform/win32/wintypes.h"

// Fills the buffer with random bytes; answers non-zero on success.
unsigned char WINAPI RtlGenRandom(void* randomBuffer, ULONG randomBufferLength);
