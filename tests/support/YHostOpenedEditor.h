#pragma once
// The plug-in's editor opened as a host opens it: made by the size query, given the size it
// reports, marked open and shown. Null when the plug-in has no editor or reports no size.
#include "plugin/YAudioPlugin.h"
#include "platform/win32/winuser.h"

inline HWND YOpenEditorAsAHostDoes(YAudioPlugin& plugin)
{
    if (!plugin.CreateEditor())
        return nullptr;
    plugin.OnEditorCreated();
    YEditorSize size;
    if (!plugin.GetEditorRect(size))
        return nullptr;
    plugin.editor->SetClientSize(size);
    plugin.SetEditorOpen(true);
    HWND window = plugin.editor->GetNativeWindow();
    ShowWindow(window, SW_SHOWNORMAL);
    return window;
}
