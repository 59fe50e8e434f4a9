// The built plug-in in an X host: the test loads it through its exports on the command-line
// host's loader, as a real host does, and embeds its editor into X windows of its own making.
#include "XHostTesting.h"
#include "XvfbServer.h"
#include "fixtures/bundle/EditorFixtureProbe.h"
#include "graphics/YBitmap.h"
#include "host/Plugin.h"
#include "host/RunLoop.h"

#include <dlfcn.h>

#include <gtest/gtest.h>
// Xlib's macros come after everything they would clash with.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using X11Testing::XvfbServer;

enum class Format
{
    Vst2,
    Vst3
};

std::unique_ptr<host::Plugin> Load(Format format, const char* path = YOMBREL_PLUGIN_PATH)
{
    return format == Format::Vst2 ? host::LoadVst2(path) : host::LoadVst3(path);
}

std::string FormatName(const testing::TestParamInfo<Format>& format)
{
    return format.param == Format::Vst2 ? "Vst2" : "Vst3";
}

// The host's side of the server: its windows and what the plug-in put under them.
class HostDisplay
{
public:
    HostDisplay() : display_(XOpenDisplay(nullptr)) {}
    ~HostDisplay()
    {
        if (display_ != nullptr)
            XCloseDisplay(display_);
    }
    HostDisplay(const HostDisplay&) = delete;
    HostDisplay& operator=(const HostDisplay&) = delete;

    bool Open() const { return display_ != nullptr; }
    Display* Get() const { return display_; }

    Window MakeWindow(unsigned width, unsigned height)
    {
        const Window w = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 50, 50, width, height, 0, 0, 0);
        XMapWindow(display_, w);
        XSync(display_, False);
        return w;
    }
    void Resize(Window w, host::EditorSize size)
    {
        if (size.width > 0 && size.height > 0)
            XResizeWindow(display_, w, static_cast<unsigned>(size.width), static_cast<unsigned>(size.height));
    }
    void Destroy(Window w)
    {
        XDestroyWindow(display_, w);
        XSync(display_, False);
    }

    std::vector<Window> Children(Window parent)
    {
        XSync(display_, False);
        Window root = 0;
        Window up = 0;
        Window* list = nullptr;
        unsigned count = 0;
        std::vector<Window> children;
        if (XQueryTree(display_, parent, &root, &up, &list, &count) != 0) {
            children.assign(list, list + count);
            XFree(list);
        }
        return children;
    }
    XWindowAttributes Attributes(Window w)
    {
        XWindowAttributes attributes{};
        XGetWindowAttributes(display_, w, &attributes);
        return attributes;
    }

    // The window's pixels as 0xRRGGBB, top row first.
    std::vector<uint32_t> Pixels(Window w, int width, int height)
    {
        std::vector<uint32_t> pixels;
        XImage* image = XGetImage(display_, w, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                                  AllPlanes, ZPixmap);
        if (image == nullptr)
            return pixels;
        pixels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu);
        XDestroyImage(image);
        return pixels;
    }

    uint32_t PixelAt(Window w, int x, int y)
    {
        XImage* image = XGetImage(display_, w, x, y, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr)
            return 0xFFFFFFFFu;
        const uint32_t rgb = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFFu;
        XDestroyImage(image);
        return rgb;
    }

    // The one child under the parent is viewable and of the editor's size.
    void ExpectEmbedded(Window parent, host::EditorSize size)
    {
        const std::vector<Window> children = Children(parent);
        ASSERT_EQ(children.size(), 1u);
        const XWindowAttributes attributes = Attributes(children[0]);
        EXPECT_EQ(attributes.map_state, IsViewable);
        EXPECT_EQ(attributes.x, 0);
        EXPECT_EQ(attributes.y, 0);
        EXPECT_EQ(attributes.width, size.width);
        EXPECT_EQ(attributes.height, size.height);
    }

private:
    Display* display_;
};

class EmbedHost : public testing::Test
{
protected:
    static void TearDownTestSuite() { Server().Stop(); }

    void SetUp() override
    {
        if (!XvfbServer::Installed()) {
            if (std::getenv("CI") != nullptr)
                FAIL() << X11Testing::MissingXvfb;
            GTEST_SKIP() << X11Testing::MissingXvfb;
        }
        if (!Server().Running()) {
            ASSERT_TRUE(Server().Start()) << Server().Error();
        }
        setenv("DISPLAY", Server().Display().c_str(), 1);
        display_ = std::make_unique<HostDisplay>();
        ASSERT_TRUE(display_->Open());
    }

    static XvfbServer& Server()
    {
        static XvfbServer server;
        return server;
    }

    HostDisplay& Host() { return *display_; }
    host::ResizeWindow Resizer(Window w)
    {
        return [this, w](host::EditorSize size) { Host().Resize(w, size); };
    }

    std::unique_ptr<HostDisplay> display_;
};

class EmbedHostTest : public EmbedHost, public testing::WithParamInterface<Format>
{};

TEST_P(EmbedHostTest, OpenCloseOpenAgainEmbedsAViewableChildOfTheReportedSizeEachTime)
{
    std::unique_ptr<host::Plugin> plugin = Load(GetParam());
    const Window parent = Host().MakeWindow(300, 200);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        auto editor = plugin->EmbedEditor(parent, Resizer(parent));
        const host::EditorSize size = editor->Size();
        EXPECT_GT(size.width, 0);
        EXPECT_GT(size.height, 0);
        // Embedded once the open call returned, before any idle.
        Host().ExpectEmbedded(parent, size);
        EXPECT_EQ(Host().Attributes(parent).width, size.width);
        for (int tick = 0; tick < 3; ++tick)
            editor->Tick();
        Host().ExpectEmbedded(parent, size);
        editor.reset();
        EXPECT_TRUE(Host().Children(parent).empty());
    }
    Host().Destroy(parent);
}

TEST_P(EmbedHostTest, TwoInstancesEmbedAtOnceAndAParentDestroyedFirstClosesCleanly)
{
    std::unique_ptr<host::Plugin> first = Load(GetParam());
    std::unique_ptr<host::Plugin> second = Load(GetParam());
    const Window one = Host().MakeWindow(300, 200);
    const Window two = Host().MakeWindow(300, 200);
    auto a = first->EmbedEditor(one, Resizer(one));
    auto b = second->EmbedEditor(two, Resizer(two));
    a->Tick();
    b->Tick();
    Host().ExpectEmbedded(one, a->Size());
    Host().ExpectEmbedded(two, b->Size());
    // The host destroys its window under the open editor; the plug-in runs on.
    Host().Destroy(one);
    a->Tick();
    b->Tick();
    a.reset();
    Host().ExpectEmbedded(two, b->Size());
    b.reset();
    EXPECT_TRUE(Host().Children(two).empty());
    Host().Destroy(two);
}

INSTANTIATE_TEST_SUITE_P(Formats, EmbedHostTest, testing::Values(Format::Vst2, Format::Vst3), FormatName);

// The host gives the VST 3 view a new size: the X child takes it, and what it shows is what the
// layer rendered, pixel for pixel (its snapshot when the editor closes).
TEST_F(EmbedHost, AfterOnSizeTheChildShowsTheLayersPixelsAtTheNewSize)
{
    const std::string snapshot = testing::TempDir() + "x11c-onsize.png";
    std::remove(snapshot.c_str());
    setenv("YOMBREL_SNAPSHOT", snapshot.c_str(), 1);
    std::unique_ptr<host::Plugin> plugin = Load(Format::Vst3);
    const Window parent = Host().MakeWindow(300, 200);
    auto editor = plugin->EmbedEditor(parent, Resizer(parent));
    editor->Tick();
    const host::EditorSize after{editor->Size().width + 60, editor->Size().height + 40};
    ASSERT_TRUE(editor->Resize(after));
    Host().Children(parent); // the host's resize reached the server: the newly shown part is exposed
    for (int tick = 0; tick < 3; ++tick)
        editor->Tick();
    Host().ExpectEmbedded(parent, after);
    const std::vector<Window> children = Host().Children(parent);
    ASSERT_EQ(children.size(), 1u);
    const std::vector<uint32_t> shown = Host().Pixels(children[0], after.width, after.height);
    editor.reset();
    unsetenv("YOMBREL_SNAPSHOT");
    Host().Destroy(parent);

    YBitmap own;
    own.LoadPNG(YString(std::filesystem::path(snapshot).u16string().c_str()));
    own.ConvertToPixels32();
    ASSERT_EQ(own.GetWidth(), after.width);
    ASSERT_EQ(own.GetHeight(), after.height);
    ASSERT_EQ(shown.size(), static_cast<size_t>(after.width) * static_cast<size_t>(after.height));
    int mismatches = 0;
    for (int32_t y = 0; y < own.GetHeight(); ++y)
        for (int32_t x = 0; x < own.GetWidth(); ++x) {
            const YColor c = own.PixelAt(x, y);
            const uint32_t rgb = (uint32_t{c.red} << 16) | (uint32_t{c.green} << 8) | c.blue;
            mismatches += shown[static_cast<size_t>(y) * static_cast<size_t>(after.width) + x] != rgb;
        }
    EXPECT_EQ(mismatches, 0);
    std::remove(snapshot.c_str());
}

// A VST 2 host that runs its editor on another thread than the main one: open, idle and close
// there, and a host that opens on one thread and idles and closes on another.
TEST_F(EmbedHost, Vst2EditorsOpenIdleAndCloseOffTheMainThread)
{
    std::unique_ptr<host::Plugin> plugin = Load(Format::Vst2);
    std::thread([&] {
        HostDisplay host;
        ASSERT_TRUE(host.Open());
        const Window parent = host.MakeWindow(300, 200);
        auto editor = plugin->EmbedEditor(parent, [&](host::EditorSize size) { host.Resize(parent, size); });
        for (int tick = 0; tick < 3; ++tick)
            editor->Tick();
        host.ExpectEmbedded(parent, editor->Size());
        editor.reset();
        EXPECT_TRUE(host.Children(parent).empty());
        host.Destroy(parent);
    }).join();

    const Window parent = Host().MakeWindow(300, 200);
    auto editor = plugin->EmbedEditor(parent, Resizer(parent));
    editor->Tick();
    const host::EditorSize size = editor->Size();
    std::thread([&] {
        for (int tick = 0; tick < 3; ++tick)
            editor->Tick();
        HostDisplay host;
        ASSERT_TRUE(host.Open());
        host.ExpectEmbedded(parent, size);
        editor.reset();
        EXPECT_TRUE(host.Children(parent).empty());
    }).join();
    Host().Destroy(parent);
}

// The editor fixture: the real adapters and exports around a test plug-in whose editor is one
// control bound to parameter 0 (it paints a fixed pattern with the value as a bar across the
// top and records what it takes; it consumes the key A and the character 'a' only).
constexpr uint32_t kBar = 0xF0D020;
// The pattern's colour at a point: 8 x 8 cells.
constexpr uint32_t Pattern(int x, int y)
{
    return 0x400000u | (static_cast<uint32_t>(y / 8 * 5 & 0xFF) << 8) | static_cast<uint32_t>(x / 8 * 3 & 0xFF);
}

class FixtureHost : public EmbedHost
{
protected:
    void SetUp() override
    {
        EmbedHost::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        probe_ = reinterpret_cast<YEditorFixtureProbeFunction>(dlsym(Library(), YEditorFixtureProbeName));
        ASSERT_NE(probe_, nullptr);
        Probe(true);
    }

    // Loaded once for the process, as the bundle's instances share it.
    static void* Library()
    {
        static void* const handle = dlopen(YOMBREL_EDITOR_FIXTURE_PATH, RTLD_NOW | RTLD_LOCAL);
        return handle;
    }

    std::unique_ptr<host::Plugin> LoadFixture(Format format) { return Load(format, YOMBREL_EDITOR_FIXTURE_PATH); }

    YEditorFixtureProbe Probe(bool clear = false)
    {
        YEditorFixtureProbe probe;
        probe_(&probe, clear);
        return probe;
    }
    // The control's events since the last clear, one a line.
    std::vector<std::string> Events()
    {
        std::vector<std::string> lines;
        std::string all = Probe().events;
        for (size_t start = 0, end = 0; (end = all.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(all.substr(start, end - start));
        return lines;
    }
    size_t Count(const std::string& line)
    {
        const std::vector<std::string> events = Events();
        return static_cast<size_t>(std::count(events.begin(), events.end(), line));
    }

    // Turns the host's loop until the condition holds: what the server sent the plug-in's
    // connection meanwhile arrives while the loop waits on its descriptors. A bound, no timing.
    static bool RunUntil(host::EmbeddedEditor& editor, const std::function<bool()>& condition)
    {
        for (int turn = 0; turn < 200; ++turn) {
            if (condition())
                return true;
            editor.Run(10);
        }
        return condition();
    }

    Window ChildOf(Window parent)
    {
        const std::vector<Window> children = Host().Children(parent);
        return children.size() == 1 ? children[0] : 0;
    }
    struct Embedded
    {
        Window parent = 0;
        Window child = 0; // 0 when nothing was embedded
        std::unique_ptr<host::EmbeddedEditor> editor;
    };
    // Embeds the editor into a new host window (sharing the host's run loop when given) and
    // waits for the control's first paint.
    Embedded Embed(host::Plugin& plugin, host::RunLoop* loop = nullptr)
    {
        Embedded e;
        e.parent = Host().MakeWindow(300, 200);
        e.editor = plugin.EmbedEditor(e.parent, Resizer(e.parent), loop);
        e.child = ChildOf(e.parent);
        if (e.child == 0)
            ADD_FAILURE() << "nothing embedded under the host's window";
        else
            Painted(*e.editor);
        return e;
    }

    // Waits for the control's first paint: from then on points are in its content.
    void Painted(host::EmbeddedEditor& editor)
    {
        ASSERT_TRUE(RunUntil(editor, [&] { return Probe().paints > 0; }));
        content_ = Probe();
        ASSERT_GT(content_.width, 200);
        ASSERT_GT(content_.height, 100);
    }
    X11Testing::RootPoint At(Window child, int x, int y)
    {
        const X11Testing::RootPoint origin = X11Testing::RootOf(Host().Get(), child);
        return X11Testing::RootPoint{origin.x + content_.left + x, origin.y + content_.top + y};
    }
    uint32_t Shown(Window child, int x, int y) { return Host().PixelAt(child, content_.left + x, content_.top + y); }
    // The value of a drag to x.
    double ValueAt(int x) const { return x / static_cast<double>(content_.width - 1); }

    // A press at x = 200 on row 50, two moves to 40 and 30 with a turn of the loop after each,
    // and the release; the bar then ends at 30.
    void Drag(host::EmbeddedEditor& editor, Window child)
    {
        Display* d = Host().Get();
        X11Testing::MovePointer(d, At(child, 200, 50));
        X11Testing::Button(d, 1, true);
        ASSERT_TRUE(RunUntil(editor, [&] { return Count("down 200 50") == 1; }));
        for (const int x : {40, 30}) {
            X11Testing::MovePointer(d, At(child, x, 50));
            const double value = ValueAt(x);
            ASSERT_TRUE(RunUntil(editor, [&] { return Count("drag " + std::to_string(value)) == 1; })) << x;
        }
        X11Testing::Button(d, 1, false);
        ASSERT_TRUE(RunUntil(editor, [&] { return Count("up") == 1; }));
    }

    // The bar's end as the child shows it: the bar at x = 25, the pattern at x = 60.
    void ExpectBarEndsAtThirty(host::EmbeddedEditor& editor, Window child)
    {
        EXPECT_TRUE(RunUntil(editor, [&] { return Shown(child, 60, 5) == Pattern(60, 5); }));
        EXPECT_EQ(Shown(child, 25, 5), kBar);
        EXPECT_EQ(Shown(child, 100, 50), Pattern(100, 50));
    }

    YEditorFixtureProbeFunction probe_ = nullptr;
    YEditorFixtureProbe content_;
};

class EditorFixture : public FixtureHost, public testing::WithParamInterface<Format>
{};

TEST_P(EditorFixture, ADragSendsEachChangeToTheHostOnTheEditorThreadAndTheNextCaptureShowsIt)
{
    std::unique_ptr<host::Plugin> plugin = LoadFixture(GetParam());
    std::vector<host::EditCall> edits;
    plugin->ObserveEdits([&](const host::EditCall& call) { edits.push_back(call); });
    auto [parent, child, editor] = Embed(*plugin);
    ASSERT_FALSE(HasFatalFailure());
    // Parameter 0 starts at one half.
    ASSERT_TRUE(RunUntil(*editor, [&] { return Shown(child, 100, 5) == kBar; }));
    EXPECT_EQ(Shown(child, 200, 50), Pattern(200, 50));

    Drag(*editor, child);
    ASSERT_FALSE(HasFatalFailure());
    ExpectBarEndsAtThirty(*editor, child);

    // VST 3: beginEdit, performEdit and endEdit around each change; VST 2: the automate call.
    std::vector<double> performed;
    const std::thread::id editorThread = std::this_thread::get_id();
    for (size_t i = 0; i < edits.size(); ++i) {
        const host::EditCall& call = edits[i];
        EXPECT_EQ(call.id, 0u);
        EXPECT_EQ(call.thread, editorThread);
        if (call.kind != host::EditCall::Kind::Perform)
            continue;
        performed.push_back(call.value);
        if (GetParam() == Format::Vst3) {
            ASSERT_TRUE(i >= 1 && i + 1 < edits.size());
            EXPECT_EQ(edits[i - 1].kind, host::EditCall::Kind::Begin);
            EXPECT_EQ(edits[i + 1].kind, host::EditCall::Kind::End);
        }
    }
    EXPECT_EQ(edits.size(), GetParam() == Format::Vst3 ? 6u : 2u);
    ASSERT_EQ(performed.size(), 2u);
    EXPECT_NEAR(performed[0], ValueAt(40), 1e-6);
    EXPECT_NEAR(performed[1], ValueAt(30), 1e-6);
    editor.reset();
    Host().Destroy(parent);
}

TEST_P(EditorFixture, WheelNotchesClicksAndTypedKeysReachTheControlAndHostKeysAnswerWhatItConsumed)
{
    std::unique_ptr<host::Plugin> plugin = LoadFixture(GetParam());
    auto [parent, child, editor] = Embed(*plugin);
    ASSERT_FALSE(HasFatalFailure());
    Display* d = Host().Get();
    X11Testing::Click(d, At(child, 50, 60), 4);
    X11Testing::Click(d, At(child, 50, 60), 5);
    ASSERT_TRUE(RunUntil(*editor, [&] { return Count("wheel -120") == 1; }));
    EXPECT_EQ(Events(), (std::vector<std::string>{"wheel 120", "wheel -120"}));

    // The click gives the editor the keyboard; "a" typed then is one key down and one character.
    X11Testing::Click(d, At(child, 50, 60), 1);
    ASSERT_TRUE(RunUntil(*editor, [&] { return Count("up") == 1; }));
    Probe(true);
    X11Testing::TypeKey(d, XK_a);
    ASSERT_TRUE(RunUntil(*editor, [&] { return Count("keyup 65") == 1; }));
    EXPECT_EQ(Events(), (std::vector<std::string>{"keydown 65", "char a", "keyup 65"}));

    // The host's key calls take the same path and answer handled only for what the control used.
    Probe(true);
    EXPECT_TRUE(editor->Key(true, u'a'));
    EXPECT_TRUE(editor->Key(false, u'a'));
    EXPECT_FALSE(editor->Key(true, u'b'));
    EXPECT_FALSE(editor->Key(false, u'b'));
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"char a", "keydown 65", "keyup 65", "char b", "keydown 66", "keyup 66"}));
    editor.reset();
    Host().Destroy(parent);
}

TEST_P(EditorFixture, HundredOpenCloseCyclesAndFourInstancesGiveBackEveryDescriptorAndSegment)
{
    std::unique_ptr<host::Plugin> plugin = LoadFixture(GetParam());
    const Window parent = Host().MakeWindow(300, 200);
    // One cycle first: the libraries' own first-use state stays for the process.
    plugin->EmbedEditor(parent, Resizer(parent))->Tick();
    const int descriptors = X11Testing::OpenDescriptors();
    const int segments = X11Testing::SharedMemorySegments();
    for (int cycle = 0; cycle < 100; ++cycle) {
        auto editor = plugin->EmbedEditor(parent, Resizer(parent));
        editor->Tick();
        ASSERT_NE(ChildOf(parent), 0u) << cycle;
    }
    std::vector<std::unique_ptr<host::Plugin>> four;
    std::vector<Window> parents;
    std::vector<std::unique_ptr<host::EmbeddedEditor>> editors;
    for (int i = 0; i < 4; ++i) {
        four.push_back(LoadFixture(GetParam()));
        parents.push_back(Host().MakeWindow(300, 200));
        editors.push_back(four.back()->EmbedEditor(parents.back(), Resizer(parents.back())));
    }
    for (auto& editor : editors)
        editor->Tick();
    for (size_t i = 0; i < parents.size(); ++i)
        Host().ExpectEmbedded(parents[i], editors[i]->Size());
    editors.clear();
    for (const Window w : parents) {
        EXPECT_TRUE(Host().Children(w).empty());
        Host().Destroy(w);
    }
    four.clear();
    EXPECT_TRUE(Host().Children(parent).empty());
    EXPECT_EQ(X11Testing::OpenDescriptors(), descriptors);
    EXPECT_EQ(X11Testing::SharedMemorySegments(), segments);
    Host().Destroy(parent);
}

// Values from another thread while the editor is open (VST 2: setParameter there; VST 3: the
// changes of blocks processed there): the control shows the last one and the editor thread
// alone talks to the X server.
TEST_P(EditorFixture, AParameterStormFromAnotherThreadMakesNoXCallThere)
{
    std::unique_ptr<host::Plugin> plugin = LoadFixture(GetParam());
    plugin->Prepare(48000.0, 64, false);
    auto [parent, child, editor] = Embed(*plugin);
    ASSERT_FALSE(HasFatalFailure());
    editor->Tick();
    const uint64_t foreign = Probe().foreignXCalls;
    std::atomic<bool> done{false};
    std::thread storm([&] {
        std::vector<float> left(64), right(64), outLeft(64), outRight(64);
        float* in[2] = {left.data(), right.data()};
        float* out[2] = {outLeft.data(), outRight.data()};
        host::Transport transport;
        for (int i = 0; i <= 2000; ++i) {
            plugin->SetValue(0, (i % 100) / 100.0);
            if (i % 10 == 0) {
                plugin->Process(in, nullptr, out, 64, transport);
                transport.position += 64;
            }
        }
        plugin->SetValue(0, 0.125);
        plugin->Process(in, nullptr, out, 64, transport);
        done = true;
    });
    while (!done)
        editor->Run(5);
    storm.join();
    // The bar ends near 30.
    EXPECT_TRUE(RunUntil(*editor, [&] { return Probe().value == 0.125 && Shown(child, 60, 5) == Pattern(60, 5); }));
    EXPECT_EQ(Shown(child, 25, 5), kBar);
    EXPECT_EQ(Probe().foreignXCalls, foreign);
    editor.reset();
    Host().Destroy(parent);
}

INSTANTIATE_TEST_SUITE_P(Formats, EditorFixture, testing::Values(Format::Vst2, Format::Vst3), FormatName);

// The embedders and run loops hosts have, through the exports.
class EditorFixtureHosts : public FixtureHost
{};

TEST_F(EditorFixtureHosts, AStrictEmbedderMapsTheChildOnceEmbeddedNotifySetsMapped)
{
    for (const Format format : {Format::Vst2, Format::Vst3}) {
        SCOPED_TRACE(format == Format::Vst2 ? "VST 2" : "VST 3");
        std::unique_ptr<host::Plugin> plugin = LoadFixture(format);
        auto [parent, child, editor] = Embed(*plugin);
        ASSERT_FALSE(HasFatalFailure());
        Display* d = Host().Get();
        EXPECT_EQ(X11Testing::Property(d, child, "_XEMBED_INFO"), (std::vector<long>{0, 0}));
        X11Testing::SendEmbeddedNotify(d, child, parent);
        EXPECT_TRUE(RunUntil(*editor, [&] {
            return X11Testing::Property(d, child, "_XEMBED_INFO") == std::vector<long>{0, 1};
        }));
        // The embedder maps what is MAPPED: the child is viewable and shows the editor.
        Host().ExpectEmbedded(parent, editor->Size());
        EXPECT_TRUE(RunUntil(*editor, [&] { return Shown(child, 200, 50) == Pattern(200, 50); }));
        editor.reset();
        Host().Destroy(parent);
    }
}

TEST_F(EditorFixtureHosts, AnEmbedderLookingAtCreateNotifyFindsTheInfoWithMappedClear)
{
    for (const Format format : {Format::Vst2, Format::Vst3}) {
        SCOPED_TRACE(format == Format::Vst2 ? "VST 2" : "VST 3");
        std::unique_ptr<host::Plugin> plugin = LoadFixture(format);
        Display* d = Host().Get();
        const Window parent = Host().MakeWindow(300, 200);
        XSelectInput(d, parent, SubstructureNotifyMask);
        XSync(d, False);
        auto editor = plugin->EmbedEditor(parent, Resizer(parent));
        XSync(d, False);
        XEvent event{};
        Window created = 0;
        while (created == 0 && XPending(d) > 0) {
            XNextEvent(d, &event);
            if (event.type == CreateNotify && event.xcreatewindow.parent == parent)
                created = event.xcreatewindow.window;
        }
        ASSERT_NE(created, 0u);
        EXPECT_EQ(X11Testing::Property(d, created, "_XEMBED_INFO"), (std::vector<long>{0, 0}));
        editor.reset();
        Host().Destroy(parent);
    }
}

// (d) A host that calls the descriptors' handlers 50 times per idle with nothing to read: no
// X request but the poll, no repaint.
TEST_F(EditorFixtureHosts, FiftyHandlerCallsWithNothingToReadMakeNoRequestAndNoRepaint)
{
    std::unique_ptr<host::Plugin> plugin = LoadFixture(Format::Vst3);
    host::RunLoop loop;
    auto [parent, child, editor] = Embed(*plugin, &loop);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(loop.HandlerCount(), 2u); // the connection and the wake handle
    ASSERT_TRUE(RunUntil(*editor, [&] { return Shown(child, 200, 50) == Pattern(200, 50); }));
    for (int tick = 0; tick < 3; ++tick)
        editor->Tick();
    const YEditorFixtureProbe before = Probe();
    loop.CallHandlers(50);
    const YEditorFixtureProbe after = Probe();
    EXPECT_EQ(after.xCalls, before.xCalls);
    EXPECT_EQ(after.paints, before.paints);
    editor.reset();
    EXPECT_TRUE(loop.Empty());
    Host().Destroy(parent);
}

// (e) A host that never calls the descriptors' handlers: the timer alone carries input and repaints.
TEST_F(EditorFixtureHosts, TheTimerAloneKeepsInputAndRepaintsGoing)
{
    std::unique_ptr<host::Plugin> plugin = LoadFixture(Format::Vst3);
    host::RunLoop loop(host::RunLoop::Personality{false, false});
    auto [parent, child, editor] = Embed(*plugin, &loop);
    ASSERT_FALSE(HasFatalFailure());
    Drag(*editor, child);
    ASSERT_FALSE(HasFatalFailure());
    ExpectBarEndsAtThirty(*editor, child);
    editor.reset();
    Host().Destroy(parent);
}

// (f) A host that refuses a second registration of one descriptor: two editors of one editor
// thread share its wake handle, and both work.
TEST_F(EditorFixtureHosts, TwoEditorsWorkUnderAHostThatRefusesADescriptorTwice)
{
    std::unique_ptr<host::Plugin> first = LoadFixture(Format::Vst3);
    std::unique_ptr<host::Plugin> second = LoadFixture(Format::Vst3);
    host::RunLoop loop(host::RunLoop::Personality{true, true});
    auto [one, childOne, a] = Embed(*first, &loop);
    auto [two, childTwo, b] = Embed(*second, &loop);
    ASSERT_FALSE(HasFatalFailure());
    XMoveWindow(Host().Get(), two, 400, 300); // beside the first: XGetImage needs it unobscured
    EXPECT_EQ(loop.Refusals(), 1);
    EXPECT_EQ(loop.HandlerCount(), 3u);
    Display* d = Host().Get();
    X11Testing::Click(d, At(childOne, 10, 60), 1);
    X11Testing::Click(d, At(childTwo, 20, 70), 1);
    EXPECT_TRUE(RunUntil(*a, [&] { return Count("down 10 60") == 1 && Count("down 20 70") == 1; }));
    EXPECT_TRUE(RunUntil(*a, [&] {
        return Shown(childOne, 200, 50) == Pattern(200, 50) && Shown(childTwo, 200, 50) == Pattern(200, 50);
    }));
    a.reset();
    b.reset();
    EXPECT_TRUE(loop.Empty());
    Host().Destroy(one);
    Host().Destroy(two);
}

} // namespace

namespace {

// The product's editor in a host window, with what a user does on the screen: click, wait
// for the window that opens, close it through the window manager's protocol.
class ProductEditor : public EmbedHost, public testing::WithParamInterface<Format>
{
protected:
    // Runs the editor's loop for about the time given.
    static void Pump(host::EmbeddedEditor& editor, int milliseconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < end)
            editor.Run(5);
    }

    // A viewable child of the root (override-redirect or managed, as asked) that the test
    // did not make, waited for while the editor runs.
    Window WaitForRootChild(host::EmbeddedEditor& editor, bool overrideRedirect, const std::vector<Window>& known)
    {
        for (int round = 0; round < 400; ++round) {
            for (const Window w : Host().Children(DefaultRootWindow(Host().Get()))) {
                if (std::find(known.begin(), known.end(), w) != known.end())
                    continue;
                const XWindowAttributes a = Host().Attributes(w);
                if (a.map_state == IsViewable && (a.override_redirect != 0) == overrideRedirect)
                    return w;
            }
            editor.Run(5);
        }
        return 0;
    }

    std::string Name(Window w)
    {
        XTextProperty text{};
        std::string name;
        if (XGetWMName(Host().Get(), w, &text) != 0 && text.value != nullptr)
            name.assign(reinterpret_cast<const char*>(text.value), text.nitems);
        if (text.value != nullptr)
            XFree(text.value);
        return name;
    }

    void SendDelete(Window w)
    {
        Display* d = Host().Get();
        XEvent close{};
        close.xclient.type = ClientMessage;
        close.xclient.window = w;
        close.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
        close.xclient.format = 32;
        close.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
        close.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, w, False, NoEventMask, &close);
        XSync(d, False);
    }
};

} // namespace

// Main menu, "Settings", closed with the window manager's close button, three times: each time
// a managed dialog over the host's window, and another client may take the pointer meanwhile.
TEST_P(ProductEditor, SettingsOpensAsADialogOfTheHostWindowAndReopensAfterItsClose)
{
    std::unique_ptr<host::Plugin> plugin = Load(GetParam());
    const Window parent = Host().MakeWindow(300, 200);
    auto editor = plugin->EmbedEditor(parent, Resizer(parent));
    const host::EditorSize size = editor->Size();
    Pump(*editor, 100);
    const std::vector<Window> children = Host().Children(parent);
    ASSERT_EQ(children.size(), 1u);
    const X11Testing::RootPoint origin = X11Testing::RootOf(Host().Get(), children[0]);
    const std::vector<Window> before = Host().Children(DefaultRootWindow(Host().Get()));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // The caption's "Settings" button, at the right of the editor's caption bar.
        X11Testing::Click(Host().Get(), {origin.x + size.width - 67, origin.y + 9}, 1);
        const Window menu = WaitForRootChild(*editor, true, before);
        ASSERT_NE(menu, 0u) << "the main menu";
        const XWindowAttributes at = Host().Attributes(menu);
        X11Testing::Click(Host().Get(), {at.x + 40, at.y + 12}, 1); // its first entry
        const Window dialog = WaitForRootChild(*editor, false, before);
        ASSERT_NE(dialog, 0u) << "the settings window";
        EXPECT_EQ(Name(dialog), "Settings");
        EXPECT_EQ(X11Testing::Property(Host().Get(), dialog, "WM_TRANSIENT_FOR"),
                  (std::vector<long>{static_cast<long>(parent)}));

        Display* other = XOpenDisplay(nullptr);
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(XGrabPointer(other, DefaultRootWindow(other), False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                               None, None, CurrentTime),
                  GrabSuccess)
            << "the dialog leaves the pointer to the other clients";
        XUngrabPointer(other, CurrentTime);
        XCloseDisplay(other);

        SendDelete(dialog);
        for (int wait = 0; wait < 400 && Host().Attributes(dialog).map_state == IsViewable; ++wait)
            editor->Run(5);
        EXPECT_NE(Host().Attributes(dialog).map_state, IsViewable) << "closed";
        // A click right after a window hid is taken for the one that closed it.
        Pump(*editor, 300);
    }
    editor.reset();
    Host().Destroy(parent);
}

INSTANTIATE_TEST_SUITE_P(Formats, ProductEditor, testing::Values(Format::Vst2, Format::Vst3), FormatName);

// The host's bypass (VST 3 parameter 32767, set and processed as a host's LED does) lights the
// caption's "Bypass" button with the pointer away from the editor.
TEST_F(EmbedHost, AHostSetBypassLightsTheButtonWithoutThePointer)
{
    std::unique_ptr<host::Plugin> plugin = Load(Format::Vst3);
    plugin->Prepare(48000.0, 64, false);
    const Window parent = Host().MakeWindow(300, 200);
    auto editor = plugin->EmbedEditor(parent, Resizer(parent));
    const host::EditorSize size = editor->Size();
    X11Testing::MovePointer(Host().Get(), {1, 1});
    for (int i = 0; i < 40; ++i)
        editor->Run(5);
    const std::vector<Window> children = Host().Children(parent);
    ASSERT_EQ(children.size(), 1u);
    const std::vector<uint32_t> unlit = Host().Pixels(children[0], size.width, 20);

    std::vector<float> left(64), right(64), outLeft(64), outRight(64);
    float* in[2] = {left.data(), right.data()};
    float* out[2] = {outLeft.data(), outRight.data()};
    plugin->SetValue(32767, 1.0);
    plugin->Process(in, nullptr, out, 64, host::Transport{});
    for (int i = 0; i < 40; ++i)
        editor->Run(5);
    EXPECT_NE(Host().Pixels(children[0], size.width, 20), unlit) << "the caption shows the bypass";
    editor.reset();
    Host().Destroy(parent);
}
