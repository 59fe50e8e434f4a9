#pragma once
// Hooks through which tests replace the layer's outside effects (message boxes, the launcher,
// the clipboard owner) or watch its calls (GDI drawing). Never used by the system's own code paths.
#include "platform/win32/gdi.h"
#include "platform/win32/wintypes.h"

#include <functional>
#include <string>
#include <vector>

namespace Win32Testing {

// Receives (text, caption, type) and answers the button id; an empty hook restores the default.
using MessageBoxHook = std::function<int(const std::u16string&, const std::u16string&, UINT)>;
void SetMessageBoxHook(MessageBoxHook hook);

// The layer's clock (GetTickCount64, timeGetTime, timers) stops at now and moves only when the
// test advances it; each change wakes every waiting queue. UseSteadyClock goes back to the
// steady clock.
void SetTestClock(ULONGLONG now);
void AdvanceTestClock(ULONGLONG milliseconds);
void UseSteadyClock();

// The virtual monitor's work area (screen coordinates, right and bottom exclusive); the whole
// monitor until a test sets it. ResetWorkArea gives the whole monitor back.
void SetWorkArea(const RECT& area);
void ResetWorkArea();

// What the launcher was asked to start (POSIX form, UTF-8): the program as given or found,
// the whole argument vector (argv[0] included), the child's working folder ("" = inherited).
struct LaunchRequest
{
    std::string program;
    std::vector<std::string> arguments;
    std::string folder;
    bool wait = false;
};
// Replaces posix_spawn for _spawnvpe and ShellExecuteExW: answers the started program's exit
// code, or -1 for "no such program". An empty hook restores real launching.
using LaunchHook = std::function<int(const LaunchRequest&)>;
void SetLaunchHook(LaunchHook hook);

// Answers SHGetFileInfoW's icon requests with the path and flags asked for: an icon the
// caller will own (null for none). An empty hook restores "no icon".
using FileIconHook = std::function<HICON(const std::u16string& path, UINT flags)>;
void SetFileIconHook(FileIconHook hook);

// While set, the drive (its letter, either case) answers "not ready" to GetVolumeInformationW,
// as a drive without a medium does; 0 clears it.
void SetDriveNotReady(char16_t letter);

// While set, the clipboard is held open by "another program": OpenClipboard fails.
void SetClipboardHeldElsewhere(bool held);

// Called by GetMessageW and WaitMessage on the installing thread whenever its queue is empty,
// before they wait: a test answers a modal loop (message box, prompt, modal menu) from here
// with fed input (Win32Presenting::FeedKey and the others). The queue is read again after
// each call; a hook that feeds nothing lets the wait go on. The hook feeds input only: it
// must not read the queue itself. An empty hook removes it.
using InputWaitHook = std::function<void()>;
void SetInputWaitHook(InputWaitHook hook);

// Called by the tree deletion with a folder's path below the root (POSIX form) between looking
// at the folder and opening it (stage 0), and between emptying it and removing it (stage 1):
// a test swaps the folder for a link at exactly that moment. An empty hook removes it.
using TreeWalkHook = std::function<void(int stage, const std::string& relative)>;
void SetTreeWalkHook(TreeWalkHook hook);

// Called after a replacing move with MOVEFILE_WRITE_THROUGH has synced the target's folder,
// with the folder (POSIX form). An empty hook removes it.
using FolderSyncHook = std::function<void(const std::string& folder)>;
void SetFolderSyncHook(FolderSyncHook hook);

// Module life of a library built with the layer's DLL entry: when the loading process itself
// exports a C function of this name and type, the library's constructor and destructor call
// it after the attach and the detach step, so that a test can watch a real load and unload.
// Hosts define no such function; nothing changes for them.
using ModuleLifeObserver = void (*)(HINSTANCE instance, DWORD reason);
inline constexpr const char ModuleLifeObserverName[] = "Win32TestingModuleLife";

} // namespace Win32Testing

namespace Win32Testing {

// How often each release call of GDI was made for a handle (successful or not).
struct GdiReleaseLog
{
    int deleteObject = 0;
    int deleteDC = 0;
    int releaseDC = 0;
};
GdiReleaseLog GdiReleasesOf(const void* handle);
// How many handles the release log holds; it keeps only the most recent ones.
size_t GdiReleaseLogSize();
// Whether a GDI handle is still in the layer's table.
bool GdiHandleAlive(const void* handle);

} // namespace Win32Testing

namespace Win32Testing {

// One drawing call of GDI as it was made (also a refused one), with what the DCs held at that
// moment: the bitmaps (null when none or the stock bitmap), the pen and brush and the clip.
struct GdiDrawCall
{
    // "BitBlt", "StretchBlt", "AlphaBlend", "Rectangle", "Ellipse", "RoundRect", "Polygon",
    // "Polyline" or "DrawFocusRect"
    std::string function;
    HDC destination = nullptr;
    HBITMAP destinationBitmap = nullptr;
    // The blits' arguments.
    int x = 0, y = 0, width = 0, height = 0;
    HDC source = nullptr;
    HBITMAP sourceBitmap = nullptr;
    int sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;
    DWORD rop = 0;         // BitBlt, StretchBlt
    BLENDFUNCTION blend{}; // AlphaBlend
    // The shapes' box as passed (right and bottom exclusive), RoundRect's corner size, the
    // points of Polygon and Polyline.
    RECT box{};
    int ellipseWidth = 0, ellipseHeight = 0;
    std::vector<POINT> points;
    // The destination DC's pen and brush colours, whether its brush draws nothing, and its
    // clip region as bands (see GdiRegionRectangles); clipped is false when it has none.
    COLORREF penColour = 0;
    COLORREF brushColour = 0;
    bool hollowBrush = false;
    bool clipped = false;
    std::vector<RECT> clip;
};
// Sees every drawing call before GDI carries it out; an empty hook removes it.
using GdiDrawHook = std::function<void(const GdiDrawCall&)>;
void SetGdiDrawHook(GdiDrawHook hook);

// Records every drawing call while it lives.
class GdiCallLog
{
public:
    GdiCallLog()
    {
        SetGdiDrawHook([this](const GdiDrawCall& call) { calls_.push_back(call); });
    }
    GdiCallLog(const GdiCallLog&) = delete;
    GdiCallLog& operator=(const GdiCallLog&) = delete;
    ~GdiCallLog() { SetGdiDrawHook(nullptr); }

    const std::vector<GdiDrawCall>& Calls() const { return calls_; }
    void Clear() { calls_.clear(); }

private:
    std::vector<GdiDrawCall> calls_;
};

// The virtual screen that GetDC(null) draws on: top-down rows of width 32-bit pixels.
struct GdiScreenView
{
    uint32_t* pixels = nullptr;
    LONG width = 0;
    LONG height = 0;
};
GdiScreenView GdiScreen();

// A region's pixels as rectangles (right and bottom exclusive), top to bottom and left to
// right: each maximal band of rows with the same spans gives one rectangle per span. Empty
// for an empty region or an unknown handle.
std::vector<RECT> GdiRegionRectangles(HRGN region);

} // namespace Win32Testing
