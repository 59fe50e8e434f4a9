#pragma once
// The plug-in's editor opened at the size it reports to a host, as the host then gives it, and
// painted once.
#include "YBenchTexturedGui.h"
#include "platform/win32/winuser.h"
#include "plugin/YAudioPlugin.h"
#include "support/YHostOpenedEditor.h"

inline HWND YBenchOpenEditorAtDefaultSize(TexturedGui& gui, YAudioPlugin& plugin)
{
    HWND handle = YOpenEditorAsAHostDoes(plugin);
    if (handle == nullptr)
        return nullptr;
    UpdateWindow(handle);
    while (gui.windows->windowSystem->ProcessPendingMessages(0) > 0) {
    }
    return handle;
}
