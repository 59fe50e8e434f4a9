#include "platform/hostloop/hostloop.h"
#include "platform/win32/hosttick.h"
#include "platform/win32/presenting.h"
#include "platform/win32/winuser.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT Ping = WM_USER + 70;
int g_received = 0;

LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == Ping)
        ++g_received;
    return DefWindowProcW(window, message, wParam, lParam);
}

HINSTANCE const Instance = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x5300));

// A host window adopted for an X window, with an editor that counts the pings it is sent.
class HostLoopSeamTest : public ::testing::Test
{
protected:
    HostLoopSeamTest()
    {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = CountingProc;
        wc.hInstance = Instance;
        wc.lpszClassName = u"HostLoopSeamEditor";
        RegisterClassExW(&wc);
        host_ = Win32Presenting::AdoptForeignWindow(Win32Presenting::ForeignKind::X11Window, 0x3c00001);
        editor_ = CreateWindowExW(0, u"HostLoopSeamEditor", u"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, host_, nullptr,
                                  Instance, nullptr);
        g_received = 0;
    }
    ~HostLoopSeamTest() override
    {
        X11HostLoop::SetImplementation(nullptr);
        DestroyWindow(editor_);
        Win32Presenting::ReleaseForeignWindow(host_);
        UnregisterClassW(u"HostLoopSeamEditor", Instance);
    }

    // Posts one ping to the editor and answers how many a host tick delivered.
    int ServicedPosts()
    {
        g_received = 0;
        PostMessageW(editor_, Ping, 0, 0);
        Win32Presenting::HostTick(host_);
        return g_received;
    }

    HWND host_ = nullptr;
    HWND editor_ = nullptr;
};

// A program that links no X11 target: nothing is presented in X, and the host's loop still runs
// the editor's messages.
TEST_F(HostLoopSeamTest, WithoutTheX11TargetTheHostWindowStaysOffscreenAndTheTickRunsItsMessages)
{
    ASSERT_NE(host_, nullptr);
    ASSERT_NE(editor_, nullptr);
    EXPECT_FALSE(X11HostLoop::Install());
    const X11HostLoop::Descriptors watch = X11HostLoop::DescriptorsOf(host_);
    EXPECT_EQ(watch.connection, -1);
    EXPECT_EQ(watch.wake, -1);
    X11HostLoop::MoveToCallingThread(host_);
    EXPECT_EQ(ServicedPosts(), 1);
}

// An X11 target's side of the seam that counts what it is asked.
struct Fake
{
    static bool Install() { return ++installs > 0; }
    static X11HostLoop::Descriptors DescriptorsOf(HWND) { return {7, 8}; }
    static void Move(HWND) { ++moves; }
    static inline int installs = 0, moves = 0;
};
constexpr X11HostLoop::Implementation FakeImplementation{&Fake::Install, &Fake::DescriptorsOf, &Fake::Move};

// What an X11 target registers answers for it; a host window it does not present in its tick is
// served as an offscreen one.
TEST_F(HostLoopSeamTest, ARegisteredImplementationAnswersAndAWindowItDoesNotPresentIsServedOffscreen)
{
    Fake::installs = Fake::moves = 0;
    X11HostLoop::SetImplementation(&FakeImplementation);
    EXPECT_TRUE(X11HostLoop::Install());
    EXPECT_EQ(Fake::installs, 1);
    EXPECT_EQ(X11HostLoop::DescriptorsOf(host_).connection, 7);
    EXPECT_EQ(X11HostLoop::DescriptorsOf(host_).wake, 8);
    X11HostLoop::MoveToCallingThread(host_);
    EXPECT_EQ(Fake::moves, 1);
    EXPECT_EQ(ServicedPosts(), 1);
    X11HostLoop::SetImplementation(nullptr);
    EXPECT_FALSE(X11HostLoop::Install());
    EXPECT_EQ(ServicedPosts(), 1);
}

} // namespace
