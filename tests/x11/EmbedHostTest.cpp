// The built plug-in in an X host: the test loads it through its exports on the command-line
// host's loader, as a real host does, and embeds its editor into X windows of its own making.
#include "XvfbServer.h"
#include "graphics/YBitmap.h"
#include "host/Plugin.h"

#include <gtest/gtest.h>
// Xlib's macros come after everything they would clash with.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

std::unique_ptr<host::Plugin> Load(Format format)
{
    return format == Format::Vst2 ? host::LoadVst2(YOMBREL_PLUGIN_PATH) : host::LoadVst3(YOMBREL_PLUGIN_PATH);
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

INSTANTIATE_TEST_SUITE_P(Formats, EmbedHostTest, testing::Values(Format::Vst2, Format::Vst3),
                         [](const testing::TestParamInfo<Format>& format) {
                             return std::string(format.param == Format::Vst2 ? "Vst2" : "Vst3");
                         });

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

} // namespace
