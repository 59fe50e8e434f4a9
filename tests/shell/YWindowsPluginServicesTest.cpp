// The window system's answers to the plug-in layer, as the start-up installs them.
#include <gtest/gtest.h>

#include "gui/core/window/YWindowSystem.h"
#include "gui/core/window/YWindows.h"
#include "shell/YWindowsPluginServices.h"
#include "support/YGuiTestKit.h"
#include "system/YLibrary.h"
#include "system/YModule.h"

namespace {

// A posted call is a plain function pointer with a context, so the functions are static and get
// the counter through that pointer. loopsSeen stays -1 when there is no GUI instance to ask.
struct Counter
{
    int runs = 0;
    int loopsSeen = -1;
    static void Run(void* context) { ++static_cast<Counter*>(context)->runs; }
    static void SeeLoops(void* context)
    {
        if (YWindows* windows = YWindows::Get())
            static_cast<Counter*>(context)->loopsSeen = windows->windowSystem->loopCount;
    }
};

} // namespace

TEST(YWindowsPluginServices, TheModuleCreatesTheGUIInstanceOnceAndOwnsIt)
{
    YEnsureModule();
    auto* module = dynamic_cast<YWindowsModule*>(YTheModule.load());
    ASSERT_NE(module, nullptr);
    YPluginWindowServices& services = YWindowsPluginServices::Get();
    ASSERT_EQ(YThePluginWindowServices, &services);
    // Asserted, since an instance left by an earlier test would make the creation below do
    // nothing.
    ASSERT_FALSE(services.HasGUIInstance());
    module->CreateWindows(new YFillStyle, new YTestWindowSystem);
    ASSERT_TRUE(services.HasGUIInstance());
    YObject* first = YWindowsInstance.load();
    EXPECT_EQ(module->OwnsGUI, 1);
    EXPECT_NE(dynamic_cast<YFillStyle*>(YWindows::Get()->defaultStyle), nullptr);
    EXPECT_TRUE(services.CreateGUIInstance());
    // Null arguments do no harm here, because an existing instance is kept and they go unused.
    module->CreateWindows(nullptr, nullptr);
    EXPECT_EQ(YWindowsInstance.load(), first);
    // The module takes it down with itself.
    YDestroyModuleInstance();
    EXPECT_EQ(YWindowsInstance.load(), nullptr);
}

TEST(YWindowsPluginServices, PostedCallsRunWhenTheGUIThreadDeliversEventsUnlessCancelled)
{
    YPluginWindowServices& services = YWindowsPluginServices::Get();
    Counter counter;
    const YPluginPostedCall call{&Counter::Run, &counter};
    EXPECT_FALSE(services.PostCall(call)); // no GUI instance
    YGuiEnvironment gui;
    EXPECT_TRUE(services.PostCall(call));
    // The same call posted twice is queued twice, hence two runs after one delivery.
    EXPECT_TRUE(services.PostCall(call));
    EXPECT_EQ(counter.runs, 0);
    services.ProcessEvents();
    EXPECT_EQ(counter.runs, 2);
    EXPECT_TRUE(services.PostCall(call));
    // The call is identified by its function and context; cancelling it takes it out before
    // delivery.
    services.CancelPostedCalls(call);
    services.ProcessEvents();
    EXPECT_EQ(counter.runs, 2);
    EXPECT_TRUE(services.PostCall(call)); // posts again after a cancel
    services.ProcessEvents();
    EXPECT_EQ(counter.runs, 3);
    // The context points to a local variable, so nothing may remain queued when the test returns.
    services.CancelPostedCalls(call);
}

TEST(YWindowsPluginServices, ACallRunInAMessageLoopIsCountedAsOne)
{
    YPluginWindowServices& services = YWindowsPluginServices::Get();
    Counter counter;
    services.RunInMessageLoop({&Counter::SeeLoops, &counter}); // runs without a GUI instance too
    EXPECT_EQ(counter.loopsSeen, -1);
    YGuiEnvironment gui;
    services.RunInMessageLoop({&Counter::SeeLoops, &counter});
    // The loop is counted while the call runs and taken off again when it returns.
    EXPECT_EQ(counter.loopsSeen, 1);
    EXPECT_EQ(gui.windowSystem->loopCount, 0);
    services.SetTabletMode(1);
    EXPECT_EQ(YTabletMode.load(), 1);
    // The mode is global, so it is set back to 0 for later tests.
    services.SetTabletMode(0);
    EXPECT_EQ(YTabletMode.load(), 0);
}
