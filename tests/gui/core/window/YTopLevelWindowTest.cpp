/*
 * Tests top-level windows in three settings: an in-memory window system whose native state can be
 * read back, the message-driven native one on a test clock, and no GUI instance at all. Window is
 * the control under test in nearly all of them; it counts closes and hidden events and can claim
 * dropped files. The in-memory tests call the control directly and compare its fields with the
 * entry for it in system.natives. The native tests post, send or feed messages, and what is posted
 * or fed takes effect only once Drain or a modal loop has pumped it. The fixtures own the GUI
 * instance, so a window must not be used after its fixture is gone.
 */
#include "gui/core/control/YControl.h"

#include "core/YBoundary.h"
#include "core/YStringList.h"
#include "graphics/YBitmap.h"
#include "graphics/YGDIObject.h"
#include "gui/core/events/YSystemEvent.h"
#include "gui/core/window/YWin32Cursor.h"
#include "gui/core/window/YWindowSystemMSWindows.h"
#include "platform/win32/presenting.h"
#include "platform/win32/shellapi.h"
#include "platform/win32/testing.h"
#include "support/YGuiTestKit.h"
#include "system/YPluginNotifyParams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Counts its closes and hidden events and keeps the files dropped on it.
class Window : public YControl
{
public:
    using YControl::YControl;
    // Counts Hidden and then leaves the event to the base class, whose answer is returned, so
    // counting does not change how the window reacts.
    bool OnEvent(YSystemEvent* event) override
    {
        hiddenEvents += event->type == YSystemEvent::Hidden ? 1 : 0;
        return YControl::OnEvent(event);
    }
    void OnClose() override
    {
        ++closes;
        YControl::OnClose();
    }
    // Returning true claims the files. The list is assigned, not appended to, so a second drop
    // replaces the first; with takesFiles off the base class decides.
    bool OnDropFiles(const YStringList& files) override
    {
        if (!takesFiles)
            return YControl::OnDropFiles(files);
        dropped = files;
        return true;
    }

    int32_t closes = 0;
    int32_t hiddenEvents = 0;
    bool takesFiles = false;
    YStringList dropped;
};

// Windows of the in-memory window system (work area 1920 x 1080); sizes stay as given.
class YTopLevelWindowTest : public ::testing::Test
{
protected:
    // The window has no parent, only an owner, which may be null. Automatic minimal sizing is
    // switched off because the first showing would otherwise shrink the window: an empty one ends
    // at 4 x 14 instead of the size asked for here.
    Window* Make(const char* name, YControl* owner, int32_t width = 200, int32_t height = 100)
    {
        auto* window = new Window(nullptr, YString::FromAnsiOrEmpty(name));
        window->InitializeWindow(owner, YString::FromAnsiOrEmpty(name), 1, {10, 20}, {width, height}, 0);
        window->autoDetectMinimalSize = 0;
        return window;
    }

    YGuiEnvironment gui;
    // Bound to an object reached through gui, so it has to stay declared after it: members are
    // initialised in the order of their declaration.
    YTestWindowSystem& system = *gui.TestSystem();
};

} // namespace

TEST_F(YTopLevelWindowTest, TheFirstShowingArrangesAndCentresOnceThenShowsNatively)
{
    Window* window = Make("w", nullptr);
    window->ShowWindow();
    EXPECT_TRUE(window->open && window->visible && window->liveUpdate);
    EXPECT_TRUE(system.natives.at(window).visible);
    // (1920 - 1) / 2 - 100, (1080 - 1) / 2 - 50.
    EXPECT_EQ(system.natives.at(window).rectangle.left, 859);
    // Integer division cuts 1919 / 2 to 959 and 1079 / 2 to 539, which gives 859 and 489 for a
    // window of 200 x 100.
    EXPECT_EQ(system.natives.at(window).rectangle.top, 489);
    EXPECT_FALSE(window->moveToScreenCenter);

    window->HideWindow();
    EXPECT_EQ(window->hiddenEvents, 1);
    // Hiding a window that is already hidden must not send a second Hidden event.
    window->HideWindow();
    EXPECT_EQ(window->hiddenEvents, 1);
    // Moves the native window away from the centre. The next showing must leave it there, as the
    // centring flag was used up by the first, and the control's own x must follow the native
    // position.
    system.Move(window, 5, 5);
    window->ShowWindow();
    EXPECT_EQ(system.natives.at(window).rectangle.left, 5);
    EXPECT_EQ(window->x, 5);
}

TEST_F(YTopLevelWindowTest, AWindowEmbeddedInAHostWindowIsNotCentred)
{
    Window* window = Make("w", nullptr);
    // The window keeps the left edge of 10 given to Make; centring would have put it at 859. The
    // centring flag is cleared all the same.
    window->embeddedInHost = 1;
    window->ShowWindow();
    EXPECT_EQ(system.natives.at(window).rectangle.left, 10);
    EXPECT_FALSE(window->moveToScreenCenter);
}

TEST_F(YTopLevelWindowTest, AWindowAdaptsToItsMinimalSizeAndResizableBitsAtItsFirstArrangement)
{
    Window* window = Make("w", nullptr);
    // Turns back on what Make switched off, before the showing that does the first arrangement.
    window->autoDetectMinimalSize = 1;
    window->ShowWindow();
    // Nothing in it stretches: the fill style's frame and caption are all it needs.
    EXPECT_TRUE(window->minimalSizesKnown);
    EXPECT_FALSE(window->resizableX || window->resizableY);
    EXPECT_EQ(window->width, 4);
    EXPECT_EQ(window->height, 14);
}

TEST_F(YTopLevelWindowTest, OwnedWindowsHideAndReturnWithTheirOwnerAndCloseForGoodWithIt)
{
    Window* owner = Make("owner", nullptr);
    Window* owned = Make("owned", owner);
    // Owned but not shown at any time: it proves that hiding, showing and closing the owner pass
    // over windows that were not open.
    Window* never = Make("never", owner);
    owner->ShowWindow();
    owned->ShowWindow();

    owner->HideWindow();
    EXPECT_FALSE(owned->visible);
    EXPECT_FALSE(system.natives.at(owned).visible);
    // Hidden along with its owner, the window still counts as open. That is what tells it apart
    // from a closed one and lets the owner's next showing bring it back.
    EXPECT_TRUE(owned->open);
    EXPECT_EQ(owned->hiddenEvents, 1);
    EXPECT_EQ(never->hiddenEvents, 0);

    owner->ShowWindow();
    EXPECT_TRUE(owned->visible);
    EXPECT_TRUE(system.natives.at(owned).visible);
    EXPECT_FALSE(system.natives.at(never).visible);

    system.calls.clear();
    owner->CloseWindow();
    EXPECT_EQ(owned->closes, 1);
    EXPECT_EQ(owner->closes, 1);
    EXPECT_EQ(never->closes, 0);
    EXPECT_FALSE(owned->open);
    // Closing cleared the open flag of the owned window, so this showing has nothing to bring
    // back.
    owner->ShowWindow();
    EXPECT_FALSE(owned->visible);

    // Closing what is not shown fires nothing.
    owned->CloseWindow();
    EXPECT_EQ(owned->closes, 1);
}

TEST_F(YTopLevelWindowTest, DestroyingAShownOwnerClosesItAndLeavesItsWindowsClosedAndOwnerless)
{
    Window* owner = Make("owner", nullptr);
    Window* owned = Make("owned", owner);
    owner->ShowWindow();
    owned->ShowWindow();
    int32_t ownerCloses = 0;
    // The owner's own counter is gone once it is deleted, so a listener that outlives it counts
    // the close. A local struct cannot use the test's local variables, hence the pointer to the
    // count.
    struct Listener : YEventTarget
    {
        int32_t* count = nullptr;
        void OnClosed(YOnNotifyParams*) { ++*count; }
    } listener;
    listener.count = &ownerCloses;
    owner->onClose.Connect<&Listener::OnClosed>(&listener);
    delete owner;
    EXPECT_EQ(ownerCloses, 1);
    EXPECT_EQ(owned->closes, 1);
    // Deleting the owner does not delete what it owns. The owned window lives on, so its pointer
    // to the owner has to be cleared or it would dangle.
    EXPECT_EQ(owned->owner, nullptr);
    EXPECT_FALSE(system.natives.at(owned).visible);
}

TEST_F(YTopLevelWindowTest, AModalRunResolvesItsOwnerAndLeavesTheOwnersResultAtZero)
{
    Window* first = Make("first", nullptr);
    Window* second = Make("second", nullptr);
    Window* dialog = Make("dialog", first);
    // A value other than 0 is needed here to show that the modal run resets the owner's result.
    first->modalResult = 4;
    // KeepOwner runs the dialog under the owner it already has. Any other argument replaces the
    // owner, and a null one leaves the dialog without any, as the calls below show.
    EXPECT_EQ(dialog->ShowModal(YControl::KeepOwner), 0);
    EXPECT_EQ(dialog->owner, first);
    EXPECT_EQ(first->modalResult, 0);
    EXPECT_FALSE(dialog->modal || dialog->open || dialog->visible);

    dialog->ShowModal(second);
    EXPECT_EQ(dialog->owner, second);
    // The change of owner must also take the dialog off the former owner's list.
    EXPECT_EQ(first->ownedWindows.GetCount(), 0);
    dialog->ShowModal(nullptr);
    EXPECT_EQ(dialog->owner, nullptr);
}

TEST_F(YTopLevelWindowTest, ModelessRunsStoreTheResultWhenTheyClose)
{
    Window* owner = Make("owner", nullptr);
    Window* dialog = Make("dialog", nullptr);
    owner->ShowWindow();
    // Returns while the dialog is still open, so there is no result to hand back; it can be read
    // from modalResult after the close.
    dialog->ShowModeless(owner);
    EXPECT_TRUE(dialog->modal && dialog->modelessRun && dialog->visible);
    dialog->Close(3);
    EXPECT_EQ(dialog->modalResult, 3);
    EXPECT_FALSE(dialog->visible || dialog->modal);
    EXPECT_EQ(dialog->closes, 1);

    // A modal close request ends with 2; an owner closing closes its owned windows first.
    dialog->ShowModeless(owner);
    owner->OnCloseRequest();
    EXPECT_EQ(dialog->modalResult, 2);
    EXPECT_EQ(dialog->closes, 2);
    EXPECT_EQ(owner->closes, 1);
}

TEST_F(YTopLevelWindowTest, AWindowThatMustConfirmCannotCloseWithoutTheQuestionBox)
{
    Window* window = Make("w", nullptr);
    EXPECT_TRUE(window->CanClose());
    // With this flag set the user has to be asked first. Where no box can ask, the answer is no
    // and the window stays open.
    window->confirmClose = 1;
    EXPECT_FALSE(window->CanClose());
}

TEST_F(YTopLevelWindowTest, MovesAndResizesStartFromTheNativeRectangleAndCaptureTheMouse)
{
    Window* window = Make("w", nullptr, 300, 100);
    window->ShowWindow();
    window->minimalWidth = 200;
    // The edges are inclusive, so this is 300 x 100 at (400, 300). It differs from the centred
    // place the window was shown at, so an x of 400 below can only come from the native rectangle.
    system.natives.at(window).rectangle = {400, 300, 699, 399};
    system.calls.clear();

    window->BeginResize(150, 50, YControl::BorderLeft);
    EXPECT_EQ(window->x, 400);
    // Dragging the left border keeps the right side in place at 400 + 300 = 700. At the minimal
    // width of 200 the left edge is therefore at 700 - 200 = 500.
    EXPECT_EQ(window->dragX, 500);
    EXPECT_EQ(window->dragWidth, 200);
    EXPECT_TRUE(window->dragging);
    EXPECT_FALSE(window->moving);
    // The window follows the mouse live: no frame on the screen.
    EXPECT_EQ(system.calls, std::vector<std::string>{"capture"});

    // The resize is ended by hand, so that the move starts from a window that is not being
    // dragged.
    window->dragging = 0;
    window->resizeEdges = 0;
    window->BeginMove(30, 5);
    // For a move these two hold the mouse position inside the window, not a place on the screen as
    // in the resize above.
    EXPECT_EQ(window->dragX, 30);
    EXPECT_EQ(window->dragY, 5);
    EXPECT_TRUE(window->moving && window->dragging);

    // A maximized window does neither.
    window->moving = 0;
    window->dragging = 0;
    system.Maximize(window);
    window->BeginMove(1, 1);
    window->BeginResize(1, 1, YControl::BorderRight);
    EXPECT_FALSE(window->moving || window->dragging);
}

TEST_F(YTopLevelWindowTest, ANativeResizeStoresAtLeastTheMinimalSizeAndReArranges)
{
    Window* window = Make("w", nullptr);
    window->ShowWindow();
    window->minimalWidth = 150;
    // The width of 120 is below the minimum and is raised to 150, while the height of 80 is stored
    // as given.
    window->OnNativeResize(120, 80);
    EXPECT_EQ(window->width, 150);
    EXPECT_EQ(window->height, 80);
    EXPECT_TRUE(window->liveUpdate);

    // A collapsed window keeps its normal size.
    window->collapsed = 1;
    // Without the collapsed flag the width would become 300.
    window->OnNativeResize(300, 10);
    EXPECT_EQ(window->width, 150);
}

TEST_F(YTopLevelWindowTest, TheForcedCursorStartsAtNoneAndIsRestored)
{
    EXPECT_EQ(gui.windows->forcedCursor, -1);
    gui.windows->forcedCursor = 1;
    RestoreForcedCursor(-1);
    EXPECT_EQ(gui.windows->forcedCursor, -1);
    // The function stores the value it is handed and keeps none of its own: 3 is set although it
    // was not in force before.
    RestoreForcedCursor(3);
    EXPECT_EQ(gui.windows->forcedCursor, 3);
}

namespace {

// A shown 100 x 80 window of the native window system at (100, 100) with a panel at
// (10, 10, 40 x 30) holding a leaf at (5, 5, 10 x 10), on the test clock.
class YTopLevelWindowProcTest : public ::testing::Test
{
protected:
    // The clock is replaced before the window exists. Centring is off because the drop test counts
    // its screen points from (100, 100). Nothing is shown yet: a test that needs the window on the
    // screen calls ShowWindow and Drain, or runs it modally.
    YTopLevelWindowProcTest()
    {
        Win32Testing::SetTestClock(1000);
        window = new Window(nullptr, YString("w"));
        window->InitializeWindow(nullptr, YString("W"), 1, {100, 100}, {100, 80}, 0);
        window->autoDetectMinimalSize = 0;
        window->moveToScreenCenter = 0;
        panel = new Window(window, YString("panel"));
        Place(panel, 10, 10, 40, 30);
        leaf = new Window(panel, YString("leaf"));
        Place(leaf, 5, 5, 10, 10);
        handle = system->GetNativeHandle(window);
    }
    // The clock is shared by the whole process, so it is put back for the tests that follow. This
    // body runs before the members are destroyed, so the GUI instance already shuts down on the
    // steady clock.
    ~YTopLevelWindowProcTest() override { Win32Testing::UseSteadyClock(); }

    // Writes the rectangle straight into the fields and asks for no arrangement; x and y count
    // from the parent.
    static void Place(YControl* control, int32_t x, int32_t y, int32_t w, int32_t h)
    {
        control->x = x;
        control->y = y;
        control->width = w;
        control->height = h;
    }

    // One pass may stop before the queue is empty, and a handler may post more, so passes are
    // repeated until one handles nothing.
    void Drain()
    {
        while (system->ProcessPendingMessages(0) > 0) {
        }
    }

    YGuiEnvironment gui{new YWindowSystemMSWindows};
    // The cast holds because gui is built with this very type on the line above; the order of the
    // two matters.
    YWindowSystemMSWindows* system = static_cast<YWindowSystemMSWindows*>(gui.windowSystem);
    Window* window = nullptr;
    Window* panel = nullptr;
    Window* leaf = nullptr;
    HWND handle = nullptr;
};

// The report hook is a plain function that can carry no state, so it finds the list through this
// pointer. Null means reports are dropped.
std::vector<YString>* reports = nullptr;

void Record(const YString& text)
{
    if (reports != nullptr)
        reports->push_back(text);
}

} // namespace

TEST_F(YTopLevelWindowProcTest, EscapeInAModalDialogThatClosesOnEscapeReturnsTwo)
{
    // The key has to be queued first: ShowModal does not return until something ends its loop, and
    // this message is what does.
    PostMessageW(handle, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(window->ShowModal(nullptr), 2);
    EXPECT_FALSE(IsWindowVisible(handle));
}

TEST_F(YTopLevelWindowProcTest, WMCloseEndsAModalLoopWithItsResultAndClosesAnyOtherWindow)
{
    PostMessageW(handle, WM_CLOSE, 0, 0);
    EXPECT_EQ(window->ShowModal(nullptr), 0);
    // Ending the loop is not a close: OnClose runs only in the second half, where no modal loop is
    // active.
    EXPECT_EQ(window->closes, 0);

    window->ShowWindow();
    Drain();
    ASSERT_TRUE(IsWindowVisible(handle));
    SendMessageW(handle, WM_CLOSE, 0, 0);
    EXPECT_EQ(window->closes, 1);
    EXPECT_FALSE(IsWindowVisible(handle));
}

TEST_F(YTopLevelWindowProcTest, EndModalReportsASecondCallAndKeepsTheFirstResult)
{
    std::vector<YString> texts;
    reports = &texts;
    YTesting::SetDebugReportHook(&Record);
    system->EndModal(window, 3);
    system->EndModal(window, 5);
    // The hook is removed and the pointer cleared before the test ends, because texts is a local
    // that the pointer must not outlive.
    YTesting::SetDebugReportHook(nullptr);
    reports = nullptr;
    EXPECT_EQ(window->modalResult, 3);
    EXPECT_EQ(texts, std::vector<YString>{YString("YWindowSystemMSWindows::EndModal called more than once")});
}

TEST_F(YTopLevelWindowProcTest, DroppedFilesGoUpToTheFirstControlThatAcceptsThemElseToTheDefault)
{
    window->ShowWindow();
    Drain();
    DragAcceptFiles(handle, TRUE);
    panel->acceptsDroppedFiles = 1;
    // Two things make the panel the taker: the flag above lets it be asked, and this makes its
    // OnDropFiles return true. The leaf under the mouse has neither set.
    panel->takesFiles = true;
    // The leaf's centre on the screen: window 100 + borders 2 + panel 10 + leaf 5, plus 5.
    const POINT overLeaf{122, 132};
    // Downwards the sum has 10 more for the caption: 100 + 2 + 10 + 10 + 5 + 5 = 132.
    Win32Presenting::FeedPointerMove(overLeaf);
    Win32Presenting::FeedDroppedFiles(overLeaf, {u"Z:\\tmp\\a.wav", u"/tmp/b.wav"});
    Drain();
    ASSERT_EQ(panel->dropped.GetCount(), 2);
    EXPECT_EQ(panel->dropped[0], YString("Z:/tmp/a.wav"));

    // Reading stops at a name longer than 1024 characters: a cut name would name another file.
    const std::u16string longName = u"Z:/" + std::u16string(1100, u'x');
    Win32Presenting::FeedDroppedFiles(overLeaf, {u"Z:/tmp/c.wav", longName, u"Z:/tmp/d.wav"});
    Drain();
    // The first name is kept. The second, of 1103 characters, stops the reading, so the third is
    // not taken although it is short enough.
    ASSERT_EQ(panel->dropped.GetCount(), 1);
    EXPECT_EQ(panel->dropped[0], YString("Z:/tmp/c.wav"));

    // Nobody accepts: the default handling gets the message, and nothing is lost on the way.
    panel->acceptsDroppedFiles = 0;
    // Emptied first, or the file of the drop before would still be counted below.
    panel->dropped.Clear();
    Win32Presenting::FeedDroppedFiles(overLeaf, {u"Z:/tmp/c.wav"});
    Drain();
    EXPECT_EQ(panel->dropped.GetCount(), 0);
}

TEST_F(YTopLevelWindowProcTest, ACursorGetsItsNativeCursorOnceUnderItsAttachmentTag)
{
    YCursor cursor;
    auto* image = new YBitmap(2, 2, false);
    image->PixelAt(0, 0) = YColor(0x10, 0x20, 0x30, 255);
    cursor.SetBitmap(image);
    system->SetCursor(window, &cursor);
    const YAttachment& entry = cursor.GetAttachments()[3];
    ASSERT_EQ(entry.key, YWindowSystemMSWindows::CursorTag);
    EXPECT_EQ(entry.kind, 2);
    const auto* native = static_cast<const YWin32Cursor*>(entry.object);
    EXPECT_EQ(GetCursor(), native->GetHandle());

    // Takes the cursor off the screen, so that the check below proves the second call sets it
    // again even though it builds nothing new.
    SetCursor(nullptr);
    system->SetCursor(window, &cursor);
    EXPECT_EQ(cursor.GetAttachments()[3].object, native);
    // A key of -1 marks a free slot: the second call has reused the entry and added none.
    EXPECT_EQ(cursor.GetAttachments()[4].key, -1);
    EXPECT_EQ(GetCursor(), native->GetHandle());

    system->SetCursor(window, nullptr);
    EXPECT_EQ(GetCursor(), nullptr);

    // A cursor without an image cannot be built and attaches nothing.
    YCursor empty;
    EXPECT_THROW(system->SetCursor(window, &empty), YException);
    EXPECT_EQ(empty.GetAttachments()[3].key, -1);
}

TEST(YTopLevelWindowWithoutGui, AWindowWithoutAGuiInstanceIsATreeWithoutANativeWindow)
{
    // The test means something only without a GUI instance, which is why it uses no fixture.
    ASSERT_EQ(YWindows::Get(), nullptr);
    YControl window(nullptr, YString("alone"));
    window.InitializeWindow(nullptr, YString("Alone"), 1, {0, 0}, {30, 20}, 0);
    EXPECT_TRUE(window.IsTopWindow());
    EXPECT_FALSE(window.nativeWindowRegistered);
    window.ShowWindow();
    EXPECT_TRUE(window.visible && window.open);
    window.CloseWindow();
    EXPECT_FALSE(window.open);
}

TEST_F(YTopLevelWindowTest, WindowsOfACopyThatAdoptedAGuiInstanceRegisterWithItAndUseItsStyle)
{
    YWindowsModule module;
    module.Initialize();
    // With the global pointer cleared, the instance can reach the module only through the
    // parameters of the service call.
    YWindowsInstance = nullptr;
    YPluginNotifyParams configuration(1, gui.windows, 1, nullptr, 1, nullptr, 1, nullptr);
    EXPECT_EQ(module.CallService("YWindowsConfiguration", &configuration), 0);
    Window* window = Make("adopted", nullptr);
    EXPECT_TRUE(gui.windows->IsRegisteredWindow(window));
    EXPECT_EQ(window->GetStyle(), gui.style);
    // The adopted instance still belongs to the fixture; the module only uses it.
    EXPECT_EQ(module.OwnsGUI, 0);
}
