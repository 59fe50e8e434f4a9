#pragma once
// Window services for tests: a GUI instance that can be switched off, posted calls kept until
// the test runs them, and a tree selection that records what it was shown and answers a set
// value. Installed for one scope.
#include <vector>

#include "plugin/YPluginWindowServices.h"

class QueuingWindowServices : public YPluginWindowServices
{
public:
    bool HasGUIInstance() override { return gui; }
    bool CreateGUIInstance() override { return gui; }
    YRect GetWorkArea() override { return YRect(); }
    void SetTabletMode(int32_t) override {}
    bool PostCall(YPluginPostedCall call) override
    {
        if (!gui)
            return false;
        calls.push_back(call);
        return true;
    }
    void CancelPostedCalls(YPluginPostedCall call) override
    {
        std::erase_if(calls, [&](const YPluginPostedCall& c) {
            return c.function == call.function && c.context == call.context;
        });
    }
    int32_t RunTreeSelection(const YPluginTreeSelection& selection) override
    {
        shown = selection.items.GetCount();
        caption = selection.caption;
        current = selection.currentValue;
        if (selection.items.GetCount() > 2) {
            thirdText = selection.items[2]->text;
            thirdPath = selection.items[2]->path.Join(YString("|"));
        }
        return answer;
    }
    // Runs the calls queued so far, oldest first.
    void RunAll()
    {
        std::vector<YPluginPostedCall> taken;
        taken.swap(calls);
        for (const YPluginPostedCall& c : taken)
            c.function(c.context);
    }

    bool gui = true;
    std::vector<YPluginPostedCall> calls;
    int32_t answer = -1;
    int32_t shown = 0;
    int32_t current = -2;
    YString caption, thirdText, thirdPath;
};

struct ScopedWindowServices
{
    explicit ScopedWindowServices(YPluginWindowServices* services) { YThePluginWindowServices = services; }
    ~ScopedWindowServices() { YThePluginWindowServices = nullptr; }
    ScopedWindowServices(const ScopedWindowServices&) = delete;
    ScopedWindowServices& operator=(const ScopedWindowServices&) = delete;
};
