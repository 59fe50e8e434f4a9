#pragma once
// COM start-up. Nothing of the library uses COM objects on this platform, so initialising
// and uninitialising it are no-ops that report success.
#include "platform/win32/wintypes.h"

inline HRESULT WINAPI CoInitialize(LPVOID reserved)
{
    (void)reserved;
    return S_OK;
}

inline void WINAPI CoUninitialize() {}
