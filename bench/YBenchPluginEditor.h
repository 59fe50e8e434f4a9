#pragma once
// The plug-in's editor opened at the size it reports to a host, as the host then gives it, and
// painted once.
#include "YBenchTexturedGui.h"
#include "plugin/YAudioPlugin.h"
#include "platform/win32/wintypes.h"

inline HWND YBenchOpenEditorAtDefaultSize(TexturedGui& gui, YAudioPlugin& plugin)
{
    if (!plugin.CreateEditor())
        return nullptr;
    plugin.OnEditorCreated();
    YEditorSize size;
    if (!plugin.GetEditorRect(size))
        return nullptr;
    plugin.editor->SetClientSize(size);
    plugin.SetEditorOpen(true);
    HWND handle = plugin.editor->GetNativeWindow();
    ShowWindow(handle, SW_SHOWNORMAL);
    UpdateWindow(handle);
    while (gui.windows->windowSystem->ProcessPendingMessages(0) > 0) {
    }
    return handle;
}
