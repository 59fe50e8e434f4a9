/*
 * Connects the host's editor calls to the plug-in held by the adapter, passing window and idle
 * work through YBoundary. A successful open records the parent window and the calling thread; idle
 * relies on both to keep the window on the thread that idles it, and close clears the window
 * again. Idle and the key calls do nothing until the plug-in reports a created editor.
 */
#include "plugin/vst2/YAudioPluginVSTEditor.h"

#include <algorithm>

#include "core/YBoundary.h"
#include "platform/hostloop/hostloop.h"
#include "platform/win32/hosttick.h"
#include "plugin/YPluginNativeWindows.h"
#include "plugin/YPluginWindowServices.h"
#include "plugin/vst2/YVSTKeys.h"

YAudioPluginVSTAdapter::YEditor::YEditor(YAudioPluginVSTAdapter& owner) : AEffEditor(&owner), adapter_(owner) {}

YAudioPluginVSTAdapter::YEditor::~YEditor() = default;

bool YAudioPluginVSTAdapter::YEditor::getRect(ERect** rect)
{
    if (rect == nullptr)
        return false;
    *rect = nullptr;
    // The host's pointer is already null here, so a plug-in without an editor size leaves null
    // behind, not an old rectangle.
    return YBoundary("YAudioPluginVSTAdapter::YEditor::getRect", false, [&] {
        YEditorSize size;
        if (adapter_.plugin_ == nullptr || !adapter_.plugin_->GetEditorRect(size))
            return false;
        // ERect holds 16-bit values: uncapped, a height of 40000 would wrap to -25536; here it
        // becomes 32767.
        const auto extent = [](int32_t value) { return static_cast<VstInt16>(std::min(value, 32767)); };
        // The order is top, left, bottom, right, so height comes before width.
        rect_ = ERect{0, 0, extent(size.height), extent(size.width)};
        *rect = &rect_;
        return true;
    });
}

bool YAudioPluginVSTAdapter::YEditor::open(void* parent)
{
    return YBoundary("YAudioPluginVSTAdapter::YEditor::open", false, [&] {
        if (parent == nullptr || adapter_.plugin_ == nullptr)
            return false;
        if (!adapter_.plugin_->OpenEditor(static_cast<HWND>(parent)))
            return false;
        // Set only after the plug-in has opened, so a failed open leaves the window and thread as
        // they were.
        systemWindow = parent;
        editorThread_ = std::this_thread::get_id();
        return true;
    });
}

void YAudioPluginVSTAdapter::YEditor::close()
{
    YBoundary("YAudioPluginVSTAdapter::YEditor::close", [&] {
        if (adapter_.plugin_ != nullptr)
            adapter_.plugin_->CloseEditor();
        systemWindow = nullptr;
    });
}

void YAudioPluginVSTAdapter::YEditor::idle()
{
    YBoundary("YAudioPluginVSTAdapter::YEditor::idle", [&] {
        YAudioPlugin* plugin = adapter_.plugin_;
        if (plugin == nullptr || plugin->editorCreated == 0)
            return;
        if (const HWND host = plugin->adoptedHostWindow; host != nullptr && systemWindow != nullptr) {
            // The editor thread is the one that idles it: follow a host that changed threads.
            if (editorThread_ != std::this_thread::get_id() &&
                YThePluginNativeWindows->MoveHostWindowToCallingThread(host)) {
                // Runs only once the window itself has moved. If that move fails, editorThread_
                // keeps the old thread and the next idle tries again.
                X11HostLoop::MoveToCallingThread(host);
                editorThread_ = std::this_thread::get_id();
            }
            Win32Presenting::HostTick(host);
        }
        plugin->ProcessUpdate();
        if (YThePluginWindowServices != nullptr)
            YThePluginWindowServices->ProcessEvents();
        OnIdle();
    });
}

bool YAudioPluginVSTAdapter::YEditor::onKeyDown(VstKeyCode& key)
{
    YAudioPlugin* plugin = adapter_.plugin_;
    if (plugin == nullptr || plugin->editorCreated == 0)
        return false;
    return ProcessVSTKeyDown(true, key.virt, key.character, plugin->editor);
}

bool YAudioPluginVSTAdapter::YEditor::onKeyUp(VstKeyCode& key)
{
    YAudioPlugin* plugin = adapter_.plugin_;
    if (plugin == nullptr || plugin->editorCreated == 0)
        return false;
    return ProcessVSTKeyDown(false, key.virt, key.character, plugin->editor);
}
