#pragma once
// Umbrella header of our Win32 layer on POSIX.
#include "platform/win32/wintypes.h"
#include "platform/win32/interlocked.h"
#include "platform/win32/winuser.h"
