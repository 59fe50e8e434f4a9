// The product's editor through both host formats on the real window system: created by the
// size query, embedded into a host's window and taken off it again, sized by the host or by a
// walk over the host's frame windows, with a style that scales sizes by 2.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "graphics/YBitmap.h"
#include "gui/controls/YKnob.h"
#include "gui/controls/YTracker.h"
#include "gui/core/control/YStdTypes.h"
#include "gui/core/stml/YSTML.h"
#include "gui/core/window/YWindowSystemMSWindows.h"
#include "gui/core/window/YWindows.h"
#include "gui/lists/YMenu.h"
#include "platform/vst2/aeffectx.h"
#include "platform/vst3/iplugview.h"
#include "platform/win32/windows.h"
#include "plugin/vst2/YAudioPluginVSTAdapter.h"
#include "plugin/vst3/YAudioPluginVST3Adapter.h"
#include "plugin/vst3/YAudioPluginVST3Factory.h"
#include "product/YOmbrelAudioEffectPlugin.h"
#include "shell/YCorvalenAudioEffectPlugin.h"
#include "shell/YCustomEditor.h"
#include "support/YGuiTestKit.h"
#include "support/YScratchFolder.h"

using namespace Steinberg;

namespace {

YAudioPlugin* CreateProduct()
{
    return YCreateEffectShellInstance(&YOmbrelAudioEffectPluginInterface);
}

// The fill style at resize factor 2; each control filled in a colour of its class and name, so
// that a picture of the editor tells its controls apart.
class ScaledStyle : public YFillStyle
{
public:
    int32_t ScaleX(int32_t value) override { return 2 * value; }
    int32_t ScaleY(int32_t value) override { return 2 * value; }
    void PaintControl(YControl* control, YDrawer* drawer) override
    {
        const std::string key = std::string(typeid(*control).name()) + "/" + control->name.ToStdString();
        SetColour(control, 0xFF000000u | static_cast<uint32_t>(std::hash<std::string>()(key) & 0xFFFFFFu));
        YFillStyle::PaintControl(control, drawer);
    }
};

// What the VST 2 host answers to audioMasterSizeWindow, and what it was asked.
struct SizeWindowAnswer
{
    VstIntPtr answer = 0;
    std::vector<std::pair<VstInt32, VstIntPtr>> asked;
};
SizeWindowAnswer gSizeWindow;

VstIntPtr VSTCALLBACK HostCallback(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr value, void*, float)
{
    if (opcode == audioMasterVersion)
        return 2400;
    if (opcode == audioMasterSizeWindow) {
        gSizeWindow.asked.emplace_back(index, value);
        return gSizeWindow.answer;
    }
    return 0;
}

LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}

// A window of the layer of the class (registered once per name).
HWND MakeHostWindow(const char16_t* className, HWND parent, int x, int y, int width, int height)
{
    WNDCLASSEXW c{};
    c.cbSize = sizeof c;
    c.lpfnWndProc = &HostWindowProc;
    c.lpszClassName = reinterpret_cast<LPCWSTR>(className);
    RegisterClassExW(&c);
    return CreateWindowExW(0, reinterpret_cast<LPCWSTR>(className), u"", (parent ? WS_CHILD : WS_POPUP) | WS_VISIBLE,
                           x, y, width, height, parent, nullptr, nullptr, nullptr);
}

RECT WindowRect(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

// A VST 3 frame that gives the view the size at once, as some hosts do inside resizeView.
class ImmediateFrame final : public IPlugFrame
{
public:
    virtual ~ImmediateFrame() = default;
    tresult PLUGIN_API queryInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
    tresult PLUGIN_API resizeView(IPlugView* view, ViewRect* newSize) override
    {
        ++calls;
        last = *newSize;
        view->onSize(newSize);
        return kResultOk;
    }
    int calls = 0;
    ViewRect last;
};

// A frame that also offers the host's run loop, counting what is registered with it.
class RunLoopFrame final : public IPlugFrame, public Linux::IRunLoop
{
public:
    virtual ~RunLoopFrame() = default;
    tresult PLUGIN_API queryInterface(const TUID queried, void** obj) override
    {
        QUERY_INTERFACE(queried, obj, Linux::IRunLoop::iid, Linux::IRunLoop)
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return ++references; }
    uint32 PLUGIN_API release() override { return --references; }
    tresult PLUGIN_API resizeView(IPlugView* view, ViewRect* newSize) override { return view->onSize(newSize); }
    tresult PLUGIN_API registerEventHandler(Linux::IEventHandler*, Linux::FileDescriptor) override
    {
        ++handlers;
        return kResultOk;
    }
    tresult PLUGIN_API unregisterEventHandler(Linux::IEventHandler*) override
    {
        handlers = 0;
        return kResultOk;
    }
    tresult PLUGIN_API registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval) override
    {
        timer = handler;
        return kResultOk;
    }
    tresult PLUGIN_API unregisterTimer(Linux::ITimerHandler*) override
    {
        timer = nullptr;
        return kResultOk;
    }
    uint32 references = 1;
    int handlers = 0;
    Linux::ITimerHandler* timer = nullptr;
};

class PluginEditorTest : public ::testing::Test
{
protected:
    PluginEditorTest()
    {
        gSizeWindow = SizeWindowAnswer();
        windows = new YWindows(nullptr, new ScaledStyle, new YWindowSystemMSWindows);
        YWindowsInstance = windows;
    }
    ~PluginEditorTest() override
    {
        vst2.reset();
        if (vst3 != nullptr) {
            static_cast<Vst::IComponent*>(vst3)->terminate();
            vst3->release();
        }
        YWindowsInstance = nullptr;
        delete windows;
    }

    YAudioPluginVSTAdapter& Vst2()
    {
        if (!vst2)
            vst2 = std::make_unique<YAudioPluginVSTAdapter>(&HostCallback, CreateProduct());
        return *vst2;
    }
    VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr)
    {
        AEffect* effect = Vst2().getAeffect();
        return effect->dispatcher(effect, opcode, index, value, ptr, 0.0f);
    }
    YAudioPluginVST3Adapter& Vst3()
    {
        if (vst3 == nullptr) {
            vst3 = static_cast<YAudioPluginVST3Adapter*>(
                static_cast<Vst::IAudioProcessor*>(YCreateVST3InstanceWith(&CreateProduct)));
            static_cast<Vst::IComponent*>(vst3)->initialize(nullptr);
        }
        return *vst3;
    }
    static YCorvalenAudioEffectPlugin::YCustomEditor& Control(YAudioPlugin& plugin)
    {
        return *dynamic_cast<YCorvalenAudioEffectPlugin::YCustomEditor*>(plugin.editor);
    }

    YWindows* windows = nullptr;
    std::unique_ptr<YAudioPluginVSTAdapter> vst2;
    YAudioPluginVST3Adapter* vst3 = nullptr;
};

} // namespace

TEST_F(PluginEditorTest, TheVst2AdapterOffersAnEditorWhoseSizeQueryCreatesIt)
{
    EXPECT_NE(Vst2().getAeffect()->flags & effFlagsHasEditor, 0);
    YAudioPlugin& plugin = *Vst2().GetPlugin();
    ASSERT_EQ(plugin.editor, nullptr);
    ERect* rect = nullptr;
    ASSERT_EQ(Dispatch(effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    ASSERT_NE(plugin.editor, nullptr);
    EXPECT_EQ(plugin.editorCreated, 1);
    EXPECT_EQ(plugin.editorOpen.load(), 0);
    YControl& control = Control(plugin);
    EXPECT_GT(control.width, 4);
    EXPECT_EQ(rect->left, 0);
    EXPECT_EQ(rect->top, 0);
    EXPECT_EQ(rect->right, control.width);
    EXPECT_EQ(rect->bottom, control.height);
    EXPECT_TRUE(control.mainEditor);
    // A null rectangle pointer is refused.
    EXPECT_EQ(Dispatch(effEditGetRect, 0, 0, nullptr), 0);
}

TEST_F(PluginEditorTest, OpenCloseAndOpenAgainEmbedTheSameEditorIntoTheHostsWindow)
{
    const HWND host = MakeHostWindow(u"HostWindow", nullptr, 0, 0, 800, 600);
    YAudioPlugin& plugin = *Vst2().GetPlugin();
    // Bad calls before an editor exists change nothing.
    Dispatch(effEditClose);
    Dispatch(effEditIdle);
    EXPECT_EQ(Dispatch(effEditKeyDown, 'a', 0), 0);
    EXPECT_EQ(Dispatch(effEditOpen, 0, 0, nullptr), 0);
    EXPECT_EQ(plugin.editor, nullptr);

    ASSERT_EQ(Dispatch(effEditOpen, 0, 0, host), 1);
    YAudioPlugin::YEditor* first = plugin.editor;
    const HWND native = first->GetNativeWindow();
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(GetParent(native), host);
    EXPECT_TRUE(IsWindowVisible(native));
    EXPECT_EQ(plugin.editorOpen.load(), 1);
    EXPECT_TRUE(Control(plugin).embeddedInHost);
    // A second open while open changes nothing.
    const HWND other = MakeHostWindow(u"HostWindow", nullptr, 0, 0, 800, 600);
    EXPECT_EQ(Dispatch(effEditOpen, 0, 0, other), 0);
    EXPECT_EQ(GetParent(native), host);
    Dispatch(effEditIdle);

    Dispatch(effEditClose);
    EXPECT_EQ(plugin.editorOpen.load(), 0);
    EXPECT_EQ(GetParent(native), nullptr);
    EXPECT_FALSE(IsWindowVisible(native));
    EXPECT_FALSE(Control(plugin).embeddedInHost);
    Dispatch(effEditClose);

    ASSERT_EQ(Dispatch(effEditOpen, 0, 0, other), 1);
    EXPECT_EQ(plugin.editor, first);
    EXPECT_EQ(first->GetNativeWindow(), native);
    EXPECT_EQ(GetParent(native), other);
    Dispatch(effEditClose);
    DestroyWindow(host);
    DestroyWindow(other);
}

TEST_F(PluginEditorTest, AHostThatSizesItsWindowLeavesTheFramesAlone)
{
    const HWND mdi = MakeHostWindow(u"MDIClient", nullptr, 0, 0, 1000, 800);
    const HWND frame = MakeHostWindow(u"HostFrame", mdi, 10, 10, 330, 250);
    ASSERT_EQ(Dispatch(effEditOpen, 0, 0, frame), 1);
    gSizeWindow.answer = 1;
    gSizeWindow.asked.clear();
    const RECT before = WindowRect(frame);
    EXPECT_TRUE(Vst2().ChangeEditorSize({600, 400}));
    ASSERT_EQ(gSizeWindow.asked.size(), 1u);
    EXPECT_EQ(gSizeWindow.asked[0], (std::pair<VstInt32, VstIntPtr>(600, 400)));
    EXPECT_EQ(WindowRect(frame).right, before.right);
    EXPECT_EQ(WindowRect(frame).bottom, before.bottom);
    Dispatch(effEditClose);
    // Closed, nothing is asked.
    EXPECT_FALSE(Vst2().ChangeEditorSize({600, 400}));
    EXPECT_EQ(gSizeWindow.asked.size(), 1u);
    DestroyWindow(mdi);
}

// Three frames inside an "MDIClient" window; the host refuses to size its window. The walk
// gives each frame the editor's size plus what the frames outside it add, stops below the
// "MDIClient", once the added width is 2 x SM_CYDLGFRAME = 6, or (answering at once) when it
// passes 80.
TEST_F(PluginEditorTest, ARefusedSizeWindowResizesTheFramesUpToTheChildOfTheMDIClient)
{
    using Size = std::pair<LONG, LONG>;
    struct Case
    {
        const char* name;
        Size middle;
        Size innerAfter, middleAfter, outerAfter;
    };
    const Case cases[] = {
        // Differences 10, 20 and then 20, 30: every frame up to the child of the MDIClient.
        {"all frames", {310, 220}, {601, 401}, {611, 421}, {631, 451}},
        // The first difference is 6 wide: the walk ends at the middle frame.
        {"dx reaches 6", {306, 220}, {601, 401}, {607, 421}, {330, 250}},
        // The first difference passes 80: only the innermost frame.
        {"dx above 80", {390, 220}, {601, 401}, {390, 220}, {330, 250}},
    };
    const auto size = [](HWND window) {
        const RECT r = WindowRect(window);
        return Size(r.right - r.left, r.bottom - r.top);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HWND mdi = MakeHostWindow(u"MDIClient", nullptr, 0, 0, 1000, 800);
        const HWND outer = MakeHostWindow(u"HostFrame", mdi, 10, 10, 330, 250);
        const HWND middle = MakeHostWindow(u"HostFrame", outer, 10, 10, c.middle.first, c.middle.second);
        const HWND inner = MakeHostWindow(u"HostFrame", middle, 0, 10, 300, 200);
        // The editor's first size is taken by the host.
        gSizeWindow.answer = 1;
        ASSERT_EQ(Dispatch(effEditOpen, 0, 0, inner), 1);
        gSizeWindow.answer = 0;
        gSizeWindow.asked.clear();
        EXPECT_TRUE(Vst2().ChangeEditorSize({600, 400}));
        EXPECT_EQ(gSizeWindow.asked.size(), 1u);
        EXPECT_EQ(size(inner), c.innerAfter);
        EXPECT_EQ(size(middle), c.middleAfter);
        EXPECT_EQ(size(outer), c.outerAfter);
        EXPECT_EQ(size(mdi), Size(1000, 800));
        EXPECT_EQ(WindowRect(outer).left, 10); // sized, not moved
        Dispatch(effEditClose);
        DestroyWindow(mdi);
    }
}

TEST_F(PluginEditorTest, TheVst3ViewIsSizedBeforeItIsAttachedAndHeldToTheScaledMinimum)
{
    YAudioPlugin& plugin = *Vst3().GetPlugin();
    IPlugView* view = static_cast<Vst::IEditController*>(&Vst3())->createView("editor");
    ASSERT_NE(view, nullptr);
    ViewRect rect;
    ASSERT_EQ(view->getSize(&rect), kResultOk);
    ASSERT_NE(plugin.editor, nullptr);
    YControl& control = Control(plugin);
    EXPECT_EQ(rect.right, control.width);
    EXPECT_EQ(rect.bottom, control.height);
    EXPECT_EQ(view->getSize(nullptr), kInvalidArgument);
    // The minimal client size is the product's 500 x 100, which the style doubles.
    ASSERT_GE(control.minimalWidth, 1000);
    ASSERT_GE(control.minimalHeight, 200);
    ViewRect small(10, 20, 30, 40);
    EXPECT_EQ(view->checkSizeConstraint(&small), kResultOk);
    EXPECT_EQ(small.right, 10 + control.minimalWidth);
    EXPECT_EQ(small.bottom, 20 + control.minimalHeight);
    ViewRect large(0, 0, 3000, 2000);
    EXPECT_EQ(view->checkSizeConstraint(&large), kResultOk);
    EXPECT_EQ(large.right, 3000);
    EXPECT_EQ(view->release(), 0u);
}

TEST_F(PluginEditorTest, TheVst3ViewEmbedsIntoAForeignParentAndFollowsTheHostsSizes)
{
    YAudioPlugin& plugin = *Vst3().GetPlugin();
    IPlugView* view = static_cast<Vst::IEditController*>(&Vst3())->createView("editor");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->removed(), kResultFalse); // nothing to take off
    EXPECT_EQ(view->onKeyDown('a', 0, 0), kResultFalse);
    EXPECT_EQ(view->onSize(nullptr), kResultFalse);
    ImmediateFrame frame;
    view->setFrame(&frame);
    // Any value that is none of this process's windows becomes a host window of its own.
    static char foreign;
    ASSERT_EQ(view->attached(&foreign, kPlatformTypeHWND), kResultOk);
    const HWND native = plugin.editor->GetNativeWindow();
    const HWND adopted = GetParent(native);
    ASSERT_NE(adopted, nullptr);
    EXPECT_NE(static_cast<void*>(adopted), static_cast<void*>(&foreign));
    EXPECT_EQ(view->attached(&foreign, kPlatformTypeHWND), kResultFalse); // already attached

    // The host's size: taken, and not asked back.
    const int before = frame.calls;
    YControl& control = Control(plugin);
    ViewRect bigger(0, 0, control.width + 40, control.height + 30);
    EXPECT_EQ(view->onSize(&bigger), kResultFalse);
    EXPECT_EQ(control.width, bigger.right);
    EXPECT_EQ(control.height, bigger.bottom);
    EXPECT_EQ(frame.calls, before);
    // The editor's own size goes to the frame, whose immediate onSize does not loop.
    plugin.editor->SetClientSize({control.width + 10, control.height});
    EXPECT_EQ(frame.calls, before + 1);
    EXPECT_EQ(frame.last.right, control.width);

    EXPECT_EQ(view->removed(), kResultFalse);
    EXPECT_EQ(GetParent(native), nullptr);
    EXPECT_FALSE(IsWindow(adopted));
    ASSERT_EQ(view->attached(&foreign, kPlatformTypeHWND), kResultOk); // the same editor again
    EXPECT_EQ(plugin.editor->GetNativeWindow(), native);
    view->removed();
    view->setFrame(nullptr);
    view->release();
}

// A VST 2 editor in an X window asks the host for its new size and, once the host took it,
// sizes its own host window (whose presenter resizes the X window).
TEST_F(PluginEditorTest, AVst2EditorInAnXWindowSizesItsHostWindowOnceTheHostTookTheSize)
{
    // No X server: the X window's editor stays on the offscreen presenter.
    const char* display = std::getenv("DISPLAY");
    const std::string savedDisplay = display != nullptr ? display : "";
    ::unsetenv("DISPLAY");
    YAudioPlugin& plugin = *Vst2().GetPlugin();
    void* const xWindow = reinterpret_cast<void*>(uintptr_t{0x400001});
    ASSERT_EQ(Dispatch(effEditOpen, 0, 0, xWindow), 1);
    ASSERT_NE(plugin.adoptedHostWindow, nullptr);
    gSizeWindow.answer = 1;
    gSizeWindow.asked.clear();
    EXPECT_TRUE(Vst2().ChangeEditorSize({610, 410}));
    ASSERT_EQ(gSizeWindow.asked.size(), 1u);
    EXPECT_EQ(gSizeWindow.asked[0], (std::pair<VstInt32, VstIntPtr>(610, 410)));
    RECT client{};
    GetClientRect(plugin.adoptedHostWindow, &client);
    EXPECT_EQ(client.right, 610);
    EXPECT_EQ(client.bottom, 410);
    Dispatch(effEditClose);
    EXPECT_EQ(plugin.adoptedHostWindow, nullptr);
    if (display != nullptr)
        ::setenv("DISPLAY", savedDisplay.c_str(), 1);
}

TEST_F(PluginEditorTest, TheVst3ViewEmbedsIntoAnXWindowOnlyThroughTheHostsRunLoop)
{
    // No X server: the X window's editor stays on the offscreen presenter.
    const char* display = std::getenv("DISPLAY");
    const std::string savedDisplay = display != nullptr ? display : "";
    ::unsetenv("DISPLAY");
    YAudioPlugin& plugin = *Vst3().GetPlugin();
    IPlugView* view = static_cast<Vst::IEditController*>(&Vst3())->createView("editor");
    ASSERT_NE(view, nullptr);
    void* const xWindow = reinterpret_cast<void*>(uintptr_t{0x400001});

    // A frame without a run loop (and no host context): nothing is embedded.
    ImmediateFrame plain;
    view->setFrame(&plain);
    EXPECT_EQ(view->attached(xWindow, kPlatformTypeX11EmbedWindowID), kResultFalse);
    EXPECT_EQ(plugin.editorOpen.load(), 0);
    EXPECT_EQ(plugin.adoptedHostWindow, nullptr);
    EXPECT_EQ(view->attached(xWindow, "NSView"), kResultFalse);
    EXPECT_EQ(view->attached(xWindow, nullptr), kResultFalse);
    EXPECT_EQ(plugin.editorOpen.load(), 0);

    // With the frame's run loop: embedded, driven by its timer, and let go at removed.
    RunLoopFrame frame;
    view->setFrame(&frame);
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(view->attached(xWindow, kPlatformTypeX11EmbedWindowID), kResultOk);
        EXPECT_EQ(plugin.editorOpen.load(), 1);
        ASSERT_NE(plugin.adoptedHostWindow, nullptr);
        EXPECT_EQ(GetParent(plugin.editor->GetNativeWindow()), plugin.adoptedHostWindow);
        EXPECT_EQ(view->attached(xWindow, kPlatformTypeX11EmbedWindowID), kResultFalse); // already attached
        ASSERT_NE(frame.timer, nullptr);
        frame.timer->onTimer();
        // The host's size reaches the host window, so that a presenter resizes its X window.
        YControl& control = Control(plugin);
        ViewRect bigger(0, 0, control.width + 20, control.height + 10);
        EXPECT_EQ(view->onSize(&bigger), kResultFalse);
        RECT client{};
        GetClientRect(plugin.adoptedHostWindow, &client);
        EXPECT_EQ(client.right, bigger.right);
        EXPECT_EQ(client.bottom, bigger.bottom);
        EXPECT_EQ(view->removed(), kResultFalse);
        EXPECT_EQ(frame.timer, nullptr);
        EXPECT_EQ(frame.handlers, 0);
        EXPECT_EQ(frame.references, 1u);
        EXPECT_EQ(plugin.adoptedHostWindow, nullptr);
    }
    view->setFrame(nullptr);
    view->release();
    if (display != nullptr)
        ::setenv("DISPLAY", savedDisplay.c_str(), 1);
}

namespace {

// The product's editor open in a host's window through either format, in a data folder of its
// own (the editor mode is a setting of all instances), with the main menu's commands at hand.
class EditorModeTest : public PluginEditorTest
{
protected:
    // One instance with its editor embedded into a host window of its own.
    struct Opened
    {
        std::unique_ptr<YAudioPluginVSTAdapter> vst2;
        YAudioPluginVST3Adapter* vst3 = nullptr;
        IPlugView* view = nullptr;
        ImmediateFrame frame;
        HWND host = nullptr;

        YAudioPlugin& Plugin() const { return vst2 ? *vst2->GetPlugin() : *vst3->GetPlugin(); }
        YCorvalenAudioEffectPlugin& Shell() const { return *dynamic_cast<YCorvalenAudioEffectPlugin*>(&Plugin()); }
        YControl& Editor() const { return *dynamic_cast<YControl*>(Plugin().editor); }
    };

    ~EditorModeTest() override { opened.clear(); }

    Opened& Open(bool throughVst3)
    {
        Opened& o = *opened.emplace_back(new Opened);
        o.host = MakeHostWindow(u"HostWindow", nullptr, 0, 0, 2000, 1400);
        if (throughVst3) {
            o.vst3 = static_cast<YAudioPluginVST3Adapter*>(
                static_cast<Vst::IAudioProcessor*>(YCreateVST3InstanceWith(&CreateProduct)));
            static_cast<Vst::IComponent*>(o.vst3)->initialize(nullptr);
            o.view = static_cast<Vst::IEditController*>(o.vst3)->createView("editor");
            o.view->setFrame(&o.frame);
            EXPECT_EQ(o.view->attached(o.host, kPlatformTypeHWND), kResultOk);
        } else {
            o.vst2 = std::make_unique<YAudioPluginVSTAdapter>(&HostCallback, CreateProduct());
            AEffect* effect = o.vst2->getAeffect();
            EXPECT_EQ(effect->dispatcher(effect, effEditOpen, 0, 0, o.host, 0.0f), 1);
        }
        EXPECT_EQ(o.Plugin().editorOpen.load(), 1);
        return o;
    }

    // The menu closed on the entry of the command.
    static void Choose(Opened& o, int32_t command)
    {
        YCorvalenAudioEffectPlugin& shell = o.Shell();
        shell.MainMenu(nullptr);
        shell.mainMenu->chosenValue = command;
        shell.OnMenuCommand(nullptr);
    }

    // The standard icons an entry's text shows.
    static void IconsOf(const YSTMLItem* item, std::vector<int32_t>& icons)
    {
        if (const auto* image = dynamic_cast<const YSTMLImage*>(item); image != nullptr && image->kind == 1)
            icons.push_back(image->value);
        if (const auto* container = dynamic_cast<const YSTMLContainer*>(item))
            for (const auto& child : container->items)
                IconsOf(child.get(), icons);
        if (const auto* row = dynamic_cast<const YSTMLTableRow*>(item))
            for (const auto& cell : row->cells)
                IconsOf(cell.get(), icons);
        if (const auto* paragraph = dynamic_cast<const YSTMLParagraph*>(item))
            for (const YSTMLRun& run : paragraph->runs)
                IconsOf(run.object.get(), icons);
    }

    // The editor modes the main menu shows checked.
    static std::vector<int32_t> CheckedModes(Opened& o)
    {
        YCorvalenAudioEffectPlugin& shell = o.Shell();
        shell.MainMenu(nullptr);
        const int32_t checked = YKeywordTable<YStdIcon>::Find(YString("checkboxon"));
        std::vector<int32_t> modes;
        for (int32_t i = 0; i < shell.mainMenu->GetItemCount(); ++i) {
            const YMenuItem* item = shell.mainMenu->GetItem(i);
            if (item->value < 30 || item->value > 32)
                continue;
            std::vector<int32_t> icons;
            IconsOf(dynamic_cast<const YSTML*>(item->GetDisplayContent(nullptr, 0)->stml), icons);
            if (icons == std::vector<int32_t>{checked})
                modes.push_back(item->value - 30);
        }
        shell.mainMenu->Close(2);
        return modes;
    }

    template <class Control>
    static int Count(const YControl& control)
    {
        int count = dynamic_cast<const Control*>(&control) != nullptr ? 1 : 0;
        for (const YControl* child : control.children)
            count += Count<Control>(*child);
        return count;
    }

    // The editor's window as the window system shows it: its size and every pixel.
    std::vector<uint32_t> Picture(Opened& o)
    {
        YBitmap bitmap;
        windows->windowSystem->CopyWindowToBitmap(&o.Editor(), &bitmap);
        std::vector<uint32_t> picture{static_cast<uint32_t>(bitmap.GetWidth()),
                                      static_cast<uint32_t>(bitmap.GetHeight())};
        for (int32_t y = 0; y < bitmap.GetHeight(); ++y)
            for (int32_t x = 0; x < bitmap.GetWidth(); ++x) {
                const YColor c = bitmap.PixelAt(x, y);
                picture.push_back(uint32_t{c.blue} | uint32_t{c.green} << 8 | uint32_t{c.red} << 16);
            }
        return picture;
    }

    YScratchFolder folder;
    YScopedDataRoot dataRoot{folder.Posix()};

private:
    struct Closer
    {
        void operator()(Opened* o) const
        {
            if (o->vst3 != nullptr) {
                o->view->removed();
                o->view->setFrame(nullptr);
                o->view->release();
                static_cast<Vst::IComponent*>(o->vst3)->terminate();
                o->vst3->release();
            } else {
                AEffect* effect = o->vst2->getAeffect();
                effect->dispatcher(effect, effEditClose, 0, 0, nullptr, 0.0f);
                o->vst2.reset();
            }
            DestroyWindow(o->host);
            delete o;
        }
    };

protected:
    std::vector<std::unique_ptr<Opened, Closer>> opened;
};

} // namespace

// One current editor mode: a new instance opens with knobs and the menu checks "Knobs"; the
// chosen "Sliders" rebuilds the open editor with trackers, and the menu follows.
TEST_F(EditorModeTest, TheMenuChecksTheModeThePanelIsBuiltIn)
{
    Opened& o = Open(false);
    EXPECT_EQ(CheckedModes(o), std::vector<int32_t>{1});
    EXPECT_GT(Count<YKnob>(o.Editor()), 0);
    EXPECT_EQ(Count<YTracker>(o.Editor()), 0);
    Choose(o, 30); // "Sliders"
    EXPECT_EQ(o.Plugin().GetEditorMode(), 0);
    EXPECT_EQ(CheckedModes(o), std::vector<int32_t>{0});
    EXPECT_EQ(Count<YKnob>(o.Editor()), 0);
    EXPECT_GT(Count<YTracker>(o.Editor()), 0);
    // Another instance reads the stored mode at its creation.
    Opened& other = Open(true);
    EXPECT_EQ(CheckedModes(other), std::vector<int32_t>{0});
    EXPECT_GT(Count<YTracker>(other.Editor()), 0);
}

// A rebuild while the editor is open replaces its contents: after each of three switches the
// open editor, in either format, looks as a freshly opened one in that mode.
TEST_F(EditorModeTest, ARebuildOfTheOpenEditorReplacesItsContents)
{
    for (const bool throughVst3 : {false, true}) {
        SCOPED_TRACE(throughVst3 ? "VST 3" : "VST 2");
        Opened& o = Open(throughVst3);
        const YControl* editor = &o.Editor();
        const size_t children = editor->children.GetCount();
        for (const int32_t mode : {2, 0, 1}) {
            SCOPED_TRACE(mode);
            Choose(o, 30 + mode);
            ASSERT_EQ(&o.Editor(), editor); // rebuilt in place
            EXPECT_EQ(o.Plugin().editorOpen.load(), 1);
            EXPECT_EQ(editor->children.GetCount(), children);
            Opened& fresh = Open(throughVst3);
            EXPECT_EQ(Picture(o), Picture(fresh));
        }
    }
}
