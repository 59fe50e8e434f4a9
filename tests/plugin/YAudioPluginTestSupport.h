#pragma once
// A plug-in with a settable latency and tail that counts its processing set-ups, a host
// adapter that records what the plug-in sends it, and a window system that only queues the
// calls posted to it.
#include <string>
#include <vector>

#include "plugin/YAudioPlugin.h"
#include "plugin/YPluginChannelNames.h"
#include "plugin/YPluginWindowServices.h"

class TestPlugin : public YAudioPlugin
{
public:
    // Named like a stereo effect, with a side chain for two input groups.
    explicit TestPlugin(int32_t inputGroups = 1, bool surround = false)
    {
        channelsPerGroup = YBuildPluginChannelNames(inputGroups, surround, inputChannelNames, outputChannelNames);
    }

    void InitProcessing() override
    {
        ++initCount;
        YAudioPlugin::InitProcessing();
    }
    int32_t GetLatency() override { return latency; }
    int32_t GetTail() override { return tail; }

    int32_t latency = 0;
    int32_t tail = -1;
    int initCount = 0;
};

class RecordingAdapter : public YAudioPluginAdapter
{
public:
    void SendAutomation(int32_t index, double value) override
    {
        entries.push_back("automation " + std::to_string(index) + " " + std::to_string(value));
    }
    void GenerateMIDIEvent(int32_t sampleOffset, const uint8_t bytes[4]) override
    {
        entries.push_back("midi " + std::to_string(sampleOffset) + " " + std::to_string(bytes[0]));
    }
    void ReportLatency() override { entries.push_back("latency"); }
    bool ChangeEditorSize(YEditorSize size) override
    {
        entries.push_back("size " + std::to_string(size.width) + "x" + std::to_string(size.height));
        return acceptSize;
    }

    bool acceptSize = true;
    std::vector<std::string> entries;
};

class FakeEditor : public YAudioPlugin::YEditor
{
public:
    YEditorSize GetSize() const override { return size; }
    bool IsMaximized() const override { return maximized; }
    YEditorSize GetNormalSize() const override { return normal; }
    void SetClientSize(YEditorSize newSize) override { size = newSize; }

    YEditorSize size{640, 480};
    YEditorSize normal{};
    bool maximized = false;
};

class PostingServices : public YPluginWindowServices
{
public:
    bool HasGUIInstance() override { return true; }
    bool CreateGUIInstance() override { return true; }
    YRect GetWorkArea() override { return YRect(); }
    void SetTabletMode(int32_t) override {}
    bool PostCall(YPluginPostedCall call) override
    {
        posted.push_back(call);
        return true;
    }
    void CancelPostedCalls(YPluginPostedCall call) override
    {
        std::erase_if(posted, [&](const YPluginPostedCall& c) {
            return c.function == call.function && c.context == call.context;
        });
    }
    std::vector<YPluginPostedCall> posted;
};
