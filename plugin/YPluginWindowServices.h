#pragma once
// What the plug-in asks of the window system, which lives in a higher layer: it installs its
// implementation here when it starts; without one the plug-in has no GUI instance.
#include <cstdint>

#include "core/YList.h"
#include "core/YRect.h"
#include "core/YString.h"
#include "core/YStringList.h"

// A call that the window system makes later on the GUI thread.
struct YPluginPostedCall
{
    void (*function)(void* context) = nullptr;
    void* context = nullptr;
};

// What a modal tree selection window shows: items with a text, a value and a folder path,
// under a root folder, with one value selected to begin with.
struct YPluginTreeSelection
{
    struct Item
    {
        YString text;
        int32_t value = 0;
        YStringList path;
    };
    YString name;
    YString caption;
    YString rootText;
    YList<Item> items;
    int32_t currentValue = 0;
};

class YPluginWindowServices
{
public:
    virtual ~YPluginWindowServices() = default;

    // Whether the GUI instance exists.
    virtual bool HasGUIInstance() = 0;
    // Has the module create the GUI instance with the default style when there is none;
    // answers whether it exists afterwards.
    virtual bool CreateGUIInstance() = 0;
    // The primary screen's work area (right and bottom inclusive).
    virtual YRect GetWorkArea() = 0;
    // The window system's tablet mode.
    virtual void SetTabletMode(int32_t mode) = 0;
    // Queues the call in the global event processor and raises the GUI instance's force flag;
    // false (nothing queued) without a GUI instance.
    virtual bool PostCall(YPluginPostedCall /*call*/) { return false; }
    // Withdraws every queued call equal to this one.
    virtual void CancelPostedCalls(YPluginPostedCall /*call*/) {}
    // Runs the modal tree selection window: the chosen value, or -1 when it was closed
    // without a choice (or cannot be shown). Throws "Unknown item to set." when no item has
    // the current value.
    virtual int32_t RunTreeSelection(const YPluginTreeSelection& /*selection*/) { return -1; }
    // Has the GUI instance run its event processing soon (the editor shows MIDI activity).
    virtual void RequestEventProcessing() {}
    // GUI thread: delivers the events queued in the global event processor.
    virtual void ProcessEvents() {}
    // Runs the call at once, counted as one nested message loop of the calling thread (it may
    // dispatch window messages); without a GUI instance it runs uncounted.
    virtual void RunInMessageLoop(YPluginPostedCall call) { call.function(call.context); }
};

// Installed by the start-up (shell/YStartup.cpp: the window system's services); null until
// then (not owned).
extern YPluginWindowServices* YThePluginWindowServices;
