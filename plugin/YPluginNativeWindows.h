#pragma once
// What the plug-in's editor code does to native windows: the host's window it embeds into and
// the frames around it. The window system lives in a higher layer and installs itself here when
// it starts; until then there is no window to change: every handle is foreign and nothing moves.
#include <cstdint>

#include "core/YString.h"
#include "platform/win32/wintypes.h"

class YPluginNativeWindows
{
public:
    virtual ~YPluginNativeWindows() = default;

    // Whether the handle is a window of the window system (else a host's own native window).
    virtual bool IsWindow(HWND /*window*/) { return false; }
    // Sizes the window in place, without raising or activating it.
    virtual void SetWindowSize(HWND /*window*/, int32_t /*width*/, int32_t /*height*/) {}
    // Paints what is pending at once.
    virtual void UpdateWindow(HWND /*window*/) {}
    // A child's parent, a popup's owner; null for none.
    virtual HWND GetParent(HWND /*window*/) { return nullptr; }
    // The window's class name (at most 31 characters); empty for an unknown window.
    virtual YString GetClassName(HWND /*window*/) { return YString(); }
    // The window's outer size; false for an unknown window.
    virtual bool GetWindowSize(HWND /*window*/, int32_t& /*width*/, int32_t& /*height*/) { return false; }
    // The height of a dialog frame's edge (0 where frames have none).
    virtual int32_t GetDialogFrameHeight() { return 0; }
    // A window of the window system standing for a host's X11 window (its id), shown through
    // the X11 presenter once that is installed; null when it cannot be made.
    virtual HWND AdoptX11Window(uintptr_t /*window*/) { return nullptr; }
    // Takes the editor off an adopted host window and destroys it.
    virtual void ReleaseHostWindow(HWND /*hostWindow*/) {}
    // Moves an adopted host window and everything in it to the calling thread, for a host
    // that calls the editor from another thread; false when nothing moved.
    virtual bool MoveHostWindowToCallingThread(HWND /*hostWindow*/) { return false; }
};

// Never null: the answers above until the window system installs itself (not owned).
extern YPluginNativeWindows* YThePluginNativeWindows;
