#include "gui/core/MessageLoopCounter.h"

#include "core/YObject.h"
#include "gui/core/YWindowSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

// The counter needs only the base's bookkeeping.
class CountingWindowSystem : public YWindowSystem
{
public:
    int32_t GetCapabilities() override { return 0; }
    void GetDescription(YWindowSystemDescription&) override {}
    ATOM RegisterWindowClass(YWindows*) override { return 0; }
    void GetWorkArea(YRectangle&, const YVector2DT<int32_t>*) override {}
    void SetInputFlags(uint8_t, uint8_t) override {}
    LONG_PTR CreateNativeWindow(YControl*, const YString&, uint8_t, const YVector2DT<int32_t>&,
                                const YVector2DT<int32_t>&, YControl*) override
    {
        return 0;
    }
    void DestroyNativeWindow(YControl*) override {}
    void ReservedSlot8() override {}
    void SetOwnerWindow(YControl*, YControl*, uint8_t) override {}
    void SetHostParent(YControl*, HWND) override {}
    HWND GetNativeHandle(YControl*) override { return nullptr; }
    int32_t ReservedSlot12() override { return 0; }
    bool IsVisible(YControl*) override { return false; }
    void UpdateCaption(YControl*) override {}
    void Move(YControl*, int32_t, int32_t) override {}
    void Resize(YControl*, int32_t, int32_t) override {}
    void SetWindowRect(YControl*, const YRectangle&) override {}
    void GetWindowRect(YControl*, YRectangle&) override {}
    void Maximize(YControl*) override {}
    void Restore(YControl*) override {}
    void Minimize(YControl*) override {}
    bool IsMaximized(YControl*) override { return false; }
    bool IsMinimized(YControl*) override { return false; }
    void Activate(YControl*) override {}
    YControl* GetForegroundControl() override { return nullptr; }
    YDrawer* GetWindowDrawer(YControl*) override { return nullptr; }
    void SetCapture(YControl*, bool) override {}
};

// Runs a check-only counter on another thread; answers the message it threw, or "".
std::string CheckOnOtherThread(YWindowSystem& system)
{
    std::string message;
    std::thread other([&] {
        try {
            MessageLoopCounter check(&system, true);
        } catch (const YException& e) {
            message = e.GetMessage().ToStdString();
        }
    });
    other.join();
    return message;
}

} // namespace

TEST(MessageLoopCounterTest, CheckOnlyRefusesWhileAnotherThreadRunsALoop)
{
    CountingWindowSystem system;
    EXPECT_EQ(CheckOnOtherThread(system), "");
    {
        MessageLoopCounter loop(&system, false);
        EXPECT_EQ(system.loopCount, 1);
        // The loop's own thread may go on.
        EXPECT_NO_THROW(MessageLoopCounter(&system, true));
        EXPECT_EQ(CheckOnOtherThread(system), "MessageLoopCounter not available.");
        {
            MessageLoopCounter nested(&system, false);
            EXPECT_EQ(system.loopCount, 2);
        }
        EXPECT_EQ(system.loopCount, 1);
    }
    EXPECT_EQ(system.loopCount, 0);
    EXPECT_EQ(CheckOnOtherThread(system), "");
}
