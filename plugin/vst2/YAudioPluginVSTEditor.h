#pragma once
// The editor object that the VST 2 host sees: it owns no window; it has the plug-in make its
// editor, embeds that into the host's window, reports its size, forwards keys and gives the
// window system its idle time.
#include <thread>

#include "platform/vst2/aeffeditor.h"
#include "plugin/vst2/YAudioPluginVSTAdapter.h"

class YAudioPluginVSTAdapter::YEditor : public AEffEditor
{
public:
    explicit YEditor(YAudioPluginVSTAdapter& owner);
    ~YEditor() override;

    bool getRect(ERect** rect) override;
    bool open(void* parent) override;
    void close() override;
    void idle() override;
    bool onKeyDown(VstKeyCode& key) override;
    bool onKeyUp(VstKeyCode& key) override;
    // Called at the end of idle.
    virtual void OnIdle() {}
    virtual void Reserved() {}

private:
    YAudioPluginVSTAdapter& adapter_;
    // The host keeps a pointer to it.
    ERect rect_{};
    // The thread that opened the editor or last idled it.
    std::thread::id editorThread_;
};
