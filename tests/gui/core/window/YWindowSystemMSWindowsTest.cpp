#include "gui/core/window/YWindowSystemMSWindows.h"

#include "gui/core/control/YControl.h"
#include "platform/win32/testing.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace {

using Box = std::array<int32_t, 4>;

Box BoxOf(const YRectangle& r)
{
    return Box{r.left, r.top, r.right, r.bottom};
}

Box NativeBox(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    return Box{r.left, r.top, r.right, r.bottom};
}

// Records the native resizes and how many counted operations ran while each came.
class RecordingWindow : public YControl
{
public:
    explicit RecordingWindow(YWindowSystem& system) : YControl(nullptr, YString("window")), system_(system) {}

    void OnNativeResize(int32_t newWidth, int32_t newHeight) override
    {
        resizes.push_back({newWidth, newHeight});
        countsDuringResize.push_back(system_.loopCount);
    }

    std::vector<std::pair<int32_t, int32_t>> resizes;
    std::vector<int32_t> countsDuringResize;

private:
    YWindowSystem& system_;
};

class YWindowSystemMSWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Win32Testing::SetWorkArea(RECT{0, 0, 1920, 1040});
        ASSERT_NE(system_.RegisterWindowClass(nullptr), 0);
    }

    void TearDown() override
    {
        for (RecordingWindow* window : {&window_, &other_})
            system_.DestroyNativeWindow(window);
        Win32Testing::ResetWorkArea();
    }

    HWND Create(RecordingWindow& window, uint8_t taskbar = 0, YVector2DT<int32_t> position = {100, 50},
                YVector2DT<int32_t> size = {300, 200})
    {
        system_.CreateNativeWindow(&window, YString("Rider"), taskbar, position, size, nullptr);
        return system_.GetNativeHandle(&window);
    }

    YWindowSystemMSWindows system_;
    RecordingWindow window_{system_};
    RecordingWindow other_{system_};
};

TEST_F(YWindowSystemMSWindowsTest, EachWindowSystemRegistersAClassOfItsOwnUnderTheLibraryInstance)
{
    EXPECT_EQ(system_.inputFlags, YWindowSystemMSWindows::MouseInput | YWindowSystemMSWindows::KeyboardInput);
    EXPECT_EQ(system_.guiThreadId, GetCurrentThreadId());
    const std::string name = system_.className.ToStdString();
    ASSERT_EQ(name.size(), 7u + 2 * sizeof(void*));
    EXPECT_EQ(name.substr(0, 7), "YWindow");
    EXPECT_EQ(name.find_first_not_of("0123456789ABCDEF", 7), std::string::npos);
    EXPECT_EQ(std::stoull(name.substr(7), nullptr, 16), reinterpret_cast<uintptr_t>(&system_));

    YWindowSystemMSWindows second;
    ASSERT_NE(second.RegisterWindowClass(nullptr), 0);
    EXPECT_NE(second.className.ToStdString(), name);

    HWND handle = Create(window_);
    WCHAR className[64];
    ASSERT_GT(GetClassNameW(handle, className, 64), 0);
    EXPECT_EQ(YString(className).ToStdString(), name);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(handle, GWLP_WNDPROC)), &YWindowSystemMSWindows::WindowProc);

    // The class is gone with its window system.
    YWindowSystemMSWindows* third = new YWindowSystemMSWindows;
    ASSERT_NE(third->RegisterWindowClass(nullptr), 0);
    const std::u16string thirdName = third->className.ToStdU16();
    const HINSTANCE instance = third->instanceHandle;
    delete third;
    EXPECT_FALSE(UnregisterClassW(thirdName.c_str(), instance));
}

TEST_F(YWindowSystemMSWindowsTest, NativeWindowsAreTopMostPopupsThatFindTheirControl)
{
    HWND tool = Create(window_);
    ASSERT_NE(tool, nullptr);
    const YTaggedSlot* entry = window_.FindTag(YMSWindowsWindowDescriptor::Tag);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry - window_.tags.entries, 7);
    EXPECT_EQ(entry->kind, YSmallHashMap16::KindOwned);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(tool, GWL_STYLE)), 0x840B0000u);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(tool, GWL_EXSTYLE)), 0x88u);
    EXPECT_EQ(GetWindowLongPtrW(tool, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(&window_));
    EXPECT_EQ(NativeBox(tool), (Box{100, 50, 400, 250}));
    WCHAR title[16];
    GetWindowTextW(tool, title, 16);
    EXPECT_EQ(YString(title).ToStdString(), "Rider");

    HWND taskbar = Create(other_, 1);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(taskbar, GWL_EXSTYLE)), 0x8u);

    // The window procedure hands the messages to the default handling.
    window_.caption = YString("Level");
    system_.UpdateCaption(&window_);
    GetWindowTextW(tool, title, 16);
    EXPECT_EQ(YString(title).ToStdString(), "Level");

    system_.DestroyNativeWindow(&window_);
    EXPECT_FALSE(IsWindow(tool));
    EXPECT_EQ(window_.FindTag(YMSWindowsWindowDescriptor::Tag), nullptr);
    EXPECT_EQ(system_.GetNativeHandle(&window_), nullptr);
    EXPECT_EQ(system_.loopCount, 0);
}

TEST_F(YWindowSystemMSWindowsTest, EmbeddingSwitchesBetweenTheChildAndThePopupStyle)
{
    HWND host = Create(other_, 1, {0, 0}, {800, 600});
    HWND editor = Create(window_);
    system_.SetHostParent(&window_, host);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(editor, GWL_STYLE)), 0x440B0000u);
    EXPECT_EQ(GetParent(editor), host);
    EXPECT_EQ(YWindowSystemMSWindows::GetDescriptor(&window_)->hostParent, host);

    // An embedded window brings its host to the front and takes the focus itself.
    system_.Activate(&window_);
    EXPECT_EQ(GetForegroundWindow(), host);
    EXPECT_EQ(GetFocus(), editor);
    EXPECT_EQ(system_.GetForegroundControl(), &other_);

    system_.SetHostParent(&window_, nullptr);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(editor, GWL_STYLE)), 0x840B0000u);
    EXPECT_EQ(GetParent(editor), nullptr);
    EXPECT_EQ(YWindowSystemMSWindows::GetDescriptor(&window_)->hostParent, nullptr);
    system_.Activate(&window_);
    EXPECT_EQ(GetForegroundWindow(), editor);
    EXPECT_EQ(system_.GetForegroundControl(), &window_);
    EXPECT_EQ(system_.loopCount, 0);
}

TEST_F(YWindowSystemMSWindowsTest, MaximizeTwiceThenRestoreGivesBackTheRectangleOfBefore)
{
    HWND handle = Create(window_, 0, {120, 80}, {300, 200});
    system_.Restore(&window_); // nothing to restore
    EXPECT_EQ(NativeBox(handle), (Box{120, 80, 420, 280}));

    system_.Maximize(&window_);
    EXPECT_TRUE(system_.IsMaximized(&window_));
    EXPECT_FALSE(IsZoomed(handle)); // emulated, never the native state
    EXPECT_EQ(NativeBox(handle), (Box{0, 0, 1920, 1040}));
    system_.Maximize(&window_);
    EXPECT_EQ(BoxOf(YWindowSystemMSWindows::GetDescriptor(&window_)->savedRectangle), (Box{120, 80, 419, 279}));
    system_.Restore(&window_);
    EXPECT_FALSE(system_.IsMaximized(&window_));
    EXPECT_EQ(NativeBox(handle), (Box{120, 80, 420, 280}));

    // Restoring a minimized window ends the maximized state too.
    system_.Maximize(&window_);
    system_.Minimize(&window_);
    EXPECT_TRUE(system_.IsMinimized(&window_));
    system_.Restore(&window_);
    EXPECT_FALSE(system_.IsMinimized(&window_));
    EXPECT_FALSE(system_.IsMaximized(&window_));
    EXPECT_EQ(system_.loopCount, 0);
}

TEST_F(YWindowSystemMSWindowsTest, PlacementStoresThePositionAndResizesTheControlFirst)
{
    HWND handle = Create(window_);
    system_.Move(&window_, 30, 40);
    EXPECT_EQ(NativeBox(handle), (Box{30, 40, 330, 240}));
    EXPECT_EQ(window_.x, 30);
    EXPECT_EQ(window_.y, 40);

    system_.Resize(&window_, 500, 400);
    EXPECT_EQ(NativeBox(handle), (Box{30, 40, 530, 440}));
    system_.SetWindowRect(&window_, YRectangle{10, 20, 109, 69});
    EXPECT_EQ(NativeBox(handle), (Box{10, 20, 110, 70}));
    EXPECT_EQ(window_.x, 10);
    EXPECT_EQ(window_.y, 20);
    EXPECT_EQ(window_.resizes, (std::vector<std::pair<int32_t, int32_t>>{{500, 400}, {100, 50}}));
    // Both ran inside a counted operation, which was left afterwards.
    EXPECT_EQ(window_.countsDuringResize, (std::vector<int32_t>{1, 1}));
    EXPECT_EQ(system_.loopCount, 0);

    YRectangle r;
    system_.GetWindowRect(&window_, r);
    EXPECT_EQ(BoxOf(r), (Box{10, 20, 109, 69}));
    // A control without a native window answers the empty rectangle.
    system_.GetWindowRect(&other_, r);
    EXPECT_EQ(BoxOf(r), (Box{0, 0, -1, -1}));
    EXPECT_FALSE(system_.IsVisible(&other_));
}

TEST_F(YWindowSystemMSWindowsTest, WorkAreaCaptureVisibilityAndDrawer)
{
    YRectangle area;
    system_.GetWorkArea(area, nullptr);
    EXPECT_EQ(BoxOf(area), (Box{0, 0, 1919, 1039}));
    const YVector2DT<int32_t> far{5000, -300};
    system_.GetWorkArea(area, &far);
    EXPECT_EQ(BoxOf(area), (Box{0, 0, 1919, 1039}));

    HWND handle = Create(window_);
    system_.SetCapture(&window_, true);
    EXPECT_EQ(GetCapture(), handle);
    system_.SetCapture(&window_, false);
    EXPECT_EQ(GetCapture(), nullptr);

    EXPECT_FALSE(system_.IsVisible(&window_));
    ShowWindow(handle, SW_SHOW);
    EXPECT_TRUE(system_.IsVisible(&window_));

    YMSWindowsWindowDescriptor* descriptor = YWindowSystemMSWindows::GetDescriptor(&window_);
    EXPECT_TRUE(descriptor->IsGDIAllowed());
    descriptor->backBuffer.Create(300, 200, true);
    descriptor->SetBitmap(&descriptor->backBuffer);
    descriptor->SetClipRectangle(YRectangle{5, 5, 10, 10});
    EXPECT_EQ(system_.GetWindowDrawer(&window_), descriptor);
    EXPECT_EQ(BoxOf(descriptor->GetClipRectangle()), (Box{0, 0, 299, 199}));

    EXPECT_EQ(system_.GetCapabilities(), 3);
    YWindowSystemDescription description;
    system_.GetDescription(description);
    EXPECT_EQ(description.name.ToStdString(), "Win32 native window-system");
    system_.SetInputFlags(0, 1);
    EXPECT_EQ(system_.inputFlags, YWindowSystemMSWindows::KeyboardInput);
    EXPECT_EQ(system_.loopCount, 0);
}

} // namespace

TEST_F(YWindowSystemMSWindowsTest, AShownWindowWithACaptionBarIsADialogAndOneWithoutAPopup)
{
    // A menu or drop-down is a tool window without a caption bar; a dialog has a caption bar
    // (the window's default) or is a window of its own (a value prompt, a message box).
    const struct
    {
        int32_t captionType;
        uint8_t taskbar;
        bool dialog;
    } kinds[] = {{0, 0, false}, {1, 0, true}, {0, 1, true}, {1, 1, true}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.captionType * 10 + kind.taskbar);
        HWND handle = Create(window_, kind.taskbar);
        window_.captionType = kind.captionType;
        system_.Show(&window_);
        const DWORD style = static_cast<DWORD>(GetWindowLongW(handle, GWL_STYLE));
        EXPECT_EQ(style & WS_CAPTION, kind.dialog ? WS_CAPTION : 0u);
        EXPECT_NE(style & WS_VISIBLE, 0u);
        system_.Show(&window_);
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(handle, GWL_STYLE)), style) << "shown again, kept as it was";
        system_.DestroyNativeWindow(&window_);
    }
}
