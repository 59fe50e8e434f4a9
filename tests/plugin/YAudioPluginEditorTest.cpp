// The plug-in's editor lifecycle against a recording editor control: creation, the stored
// default size, rebuilding, destruction, the size and open steps both hosts share, and the
// host wrappers' answers when no GUI instance can be made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "YAudioPluginTestSupport.h"
#include "YWindowServicesTestSupport.h"
#include "core/YStoreContext.h"
#include "platform/vst2/aeffectx.h"
#include "platform/vst3/iplugview.h"
#include "plugin/vst2/YAudioPluginVSTAdapter.h"
#include "support/YScratchFolder.h"
#include "system/YLibrary.h"
#include "system/YModule.h"

namespace {

// Records the operations it gets; its minimal size is what UpdateMinimalSizes computes.
class RecordingEditor : public YAudioPlugin::YEditor
{
public:
    // Keeps a reference to the caller's list, so the list must outlive the editor; in return the
    // "deleted" entry can be read after the editor is gone.
    explicit RecordingEditor(std::vector<std::string>& sink) : log(sink) {}
    ~RecordingEditor() override { log.push_back("deleted"); }

    // Logs position and size as in "window 0,0 1x1" and takes the initial size as its current one.
    void InitializeWindow(const YString&, YEditorPoint position, YEditorSize initial) override
    {
        log.push_back("window " + std::to_string(position.x) + "," + std::to_string(position.y) + " " +
                      std::to_string(initial.width) + "x" + std::to_string(initial.height));
        size = initial;
    }
    // One call serves both directions: a host window embeds the editor, null detaches it.
    void SetHostWindow(HWND host, int32_t) override { log.push_back(host ? "embed" : "detach"); }
    void ShowWindow() override { log.push_back("show"); }
    void HideWindow() override { log.push_back("hide"); }
    // Takes on the fixed size in arranged, whose height of 3 is small enough for the size query to
    // report it as none.
    void ArrangeWindow() override
    {
        log.push_back("arrange");
        size = arranged;
    }
    YEditorSize GetSize() const override { return size; }
    YEditorSize GetMinimalSize() const override { return minimal; }
    // The minimal sizes are kept without a log entry; tests read them from the fields instead.
    void SetMinimalSize(YEditorSize value) override { minimal = value; }
    void SetMinimalClientSize(YEditorSize value) override { minimalClient = value; }
    void UpdateMinimalSizes() override { minimal = computedMinimal; }
    void SetClientSize(YEditorSize value) override
    {
        log.push_back("size " + std::to_string(value.width) + "x" + std::to_string(value.height));
        size = value;
    }
    // The digits stand in the order centre, save, escape, so "options 000" means all three are
    // off.
    void SetWindowOptions(bool centre, bool save, bool escape) override
    {
        log.push_back(std::string("options ") + (centre ? "1" : "0") + (save ? "1" : "0") + (escape ? "1" : "0"));
    }
    void SetInitialSizeSet() override { log.push_back("initial size"); }
    void SetCaptionOptions(uint8_t options) override { log.push_back("caption " + std::to_string(options)); }
    void BuildTraversalOrder() override { log.push_back("traversal"); }
    void UpdateLayout() override { log.push_back("layout"); }
    void ReleaseLayoutsRecursive(bool keep) override { log.push_back(keep ? "release keep" : "release"); }
    void ClearLinkedParameters() override { log.push_back("unlink"); }
    // Set by a test through frameOpen to act out a paint in progress, which makes a layout update
    // wait.
    bool IsPaintFrameOpen() const override { return frameOpen; }

    std::vector<std::string>& log;
    bool frameOpen = false;
    YEditorSize size;
    YEditorSize arranged{640, 3};
    YEditorSize minimal;
    YEditorSize computedMinimal{500, 100};
    YEditorSize minimalClient;
};

// Supplies the plug-in's editor hooks and logs them in the same list as the editor's own calls, so
// one comparison checks the order across both. The control pointer isn't reset when the editor is
// destroyed; it is valid again after the next successful creation.
class EditorPlugin : public TestPlugin
{
public:
    // Its thread must not run into a plug-in half taken down.
    ~EditorPlugin() override
    {
        StopAutomationUpdateThread();
        // Done here and not left to the base class: once this destructor has ended, the overrides
        // below no longer apply and the log that the editor writes to is gone.
        DestroyEditor();
    }
    YEditor* CreateEditorControl(YControl*, const YString&) override
    {
        log.push_back("control");
        if (failControl)
            return nullptr;
        control = new RecordingEditor(log);
        return control;
    }
    void CreateEditorContents() override
    {
        // Logged before the throw, so the list shows that the contents were attempted even when
        // they fail.
        log.push_back("contents");
        if (throwInContents)
            throw YException(YString(), YString("no contents"), 0);
    }
    void DestroyEditorContents() override { log.push_back("no contents"); }

    // The entries from the first one that starts with the text.
    std::vector<std::string> From(const std::string& first) const
    {
        // Matches by prefix and returns everything from the first hit to the end, so "caption"
        // finds "caption 8" and skips what came before it. Without a hit the result is empty.
        for (size_t i = 0; i < log.size(); ++i)
            if (log[i].rfind(first, 0) == 0)
                return std::vector<std::string>(log.begin() + static_cast<std::ptrdiff_t>(i), log.end());
        return {};
    }

    std::vector<std::string> log;
    RecordingEditor* control = nullptr;
    bool failControl = false;
    bool throwInContents = false;
};

// A GUI instance on a 1920 x 1080 screen.
class ScreenServices : public QueuingWindowServices
{
public:
    YRect GetWorkArea() override { return YRect{0, 0, 1919, 1079}; }
};

// Its own configuration folder and window services with a GUI instance.
class PluginEditorLifecycle : public testing::Test
{
protected:
    PluginEditorLifecycle()
    {
        // Copied into a string at once, because the pointer from getenv may no longer hold after
        // setenv.
        if (const char* root = std::getenv("YOMBREL_ROOT"))
            previousRoot = root;
        // The 1 replaces a value already set.
        setenv("YOMBREL_ROOT", folder.Posix().c_str(), 1);
        YEnsureModule();
        plugin.pluginName = YString("Editor Test");
        plugin.minimalEditorSize = {500, 100};
    }
    // The tests after these in the same process find the root they had.
    ~PluginEditorLifecycle() override
    {
        // Takes the editor down while the window services are still installed. The members then go
        // in reverse order: plug-in, installed services, services, folder.
        plugin.DestroyEditor();
        // A variable that was set but empty is treated like one that was unset.
        if (previousRoot.empty())
            unsetenv("YOMBREL_ROOT");
        else
            setenv("YOMBREL_ROOT", previousRoot.c_str(), 1);
    }

    std::string previousRoot;
    YScratchFolder folder;
    // Declared before installed, which holds its address, and before the plug-in, so it outlives
    // both.
    ScreenServices services;
    ScopedWindowServices installed{&services};
    EditorPlugin plugin;
};

} // namespace

TEST_F(PluginEditorLifecycle, CreateEditorMakesOneTopLevelEditorAndASecondCallChangesNothing)
{
    ASSERT_TRUE(plugin.CreateEditor());
    // The window starts at 1 x 1; a real size comes later, from the layout, a stored size or an
    // arrange step.
    EXPECT_EQ(plugin.log, (std::vector<std::string>{"control", "window 0,0 1x1", "contents"}));
    EXPECT_EQ(plugin.editor, plugin.control);
    EXPECT_EQ(plugin.editorCreated, 0); // finished only by OnEditorCreated
    EXPECT_EQ(plugin.GetAutomationUpdateThread()->started, 1);
    plugin.log.clear();
    EXPECT_FALSE(plugin.CreateEditor());
    EXPECT_TRUE(plugin.log.empty());
    EXPECT_EQ(plugin.editor, plugin.control);
}

TEST_F(PluginEditorLifecycle, WithoutAStoredSizeTheLayoutsSizeStays)
{
    ASSERT_TRUE(plugin.CreateEditor());
    // Plays the part of a layout that has chosen its own size, which OnEditorCreated must then
    // keep.
    plugin.control->size = {720, 300};
    plugin.log.clear();
    plugin.OnEditorCreated();
    EXPECT_EQ(plugin.editorCreated, 1);
    // Neither "initial size" nor a "size" entry appears, because no size was stored.
    EXPECT_EQ(plugin.log, (std::vector<std::string>{"options 000", "caption 8", "traversal", "layout"}));
    EXPECT_EQ(plugin.control->minimalClient.width, 500);
    EXPECT_EQ(plugin.control->minimalClient.height, 100);
    EXPECT_EQ(plugin.control->size.width, 720);
    EXPECT_EQ(plugin.control->size.height, 300);
}

TEST_F(PluginEditorLifecycle, AStoredSizeIsHeldToTheMinimalSize)
{
    struct Case
    {
        YEditorSize stored;
        YEditorSize expected;
    };
    // Each side is raised to the minimum of 500 x 100 on its own: 800 x 60 keeps its width and
    // becomes 800 x 100.
    const Case cases[] = {{{300, 50}, {500, 100}}, {{800, 60}, {800, 100}}, {{900, 700}, {900, 700}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored.width) + "x" + std::to_string(c.stored.height));
        plugin.SetDefaultSize(c.stored);
        // Removes the previous round's editor, since CreateEditor refuses while one exists. In the
        // first round there is none to remove.
        plugin.DestroyEditor();
        ASSERT_TRUE(plugin.CreateEditor());
        plugin.log.clear();
        plugin.OnEditorCreated();
        // Starting at "caption" leaves out the options entry, which isn't the subject here.
        EXPECT_EQ(plugin.From("caption"),
                  (std::vector<std::string>{"caption 8", "initial size",
                                            "size " + std::to_string(c.expected.width) + "x" +
                                                std::to_string(c.expected.height),
                                            "traversal", "layout"}));
    }
}

TEST_F(PluginEditorLifecycle, RebuildReplacesTheContentsOfTheSameEditor)
{
    EXPECT_TRUE(plugin.RebuildEditor()); // none yet: created
    ASSERT_NE(plugin.control, nullptr);
    plugin.OnEditorCreated();
    // Kept for comparison: a rebuild must reuse this same object.
    RecordingEditor* first = plugin.control;
    plugin.log.clear();
    EXPECT_TRUE(plugin.RebuildEditor());
    EXPECT_EQ(plugin.control, first);
    // The old contents go before the new ones are made, and the finishing steps run again after
    // them. No "control", "window" or "deleted" entry appears, so the control itself survived.
    EXPECT_EQ(plugin.log, (std::vector<std::string>{"no contents", "release", "unlink", "traversal", "contents",
                                                    "size 0x0", "options 000", "caption 8", "traversal", "layout"}));
    EXPECT_EQ(first->minimal.width, 500); // recomputed after being set to 0
}

TEST_F(PluginEditorLifecycle, DestroyEditorTakesTheContentsDownAndAFailedBuildLeavesNoEditor)
{
    ASSERT_TRUE(plugin.CreateEditor());
    plugin.OnEditorCreated();
    plugin.log.clear();
    plugin.DestroyEditor();
    // Contents first, then the editor, as the contents live inside it.
    EXPECT_EQ(plugin.log, (std::vector<std::string>{"no contents", "deleted"}));
    EXPECT_EQ(plugin.editor, nullptr);
    EXPECT_EQ(plugin.editorCreated, 0);

    plugin.throwInContents = true;
    // The exception from the contents doesn't reach the caller: CreateEditor answers false and
    // leaves no half-built editor behind.
    EXPECT_FALSE(plugin.CreateEditor());
    EXPECT_EQ(plugin.editor, nullptr);
    plugin.throwInContents = false;
    EXPECT_TRUE(plugin.CreateEditor()); // a later open can still make one
}

TEST_F(PluginEditorLifecycle, LoadingSettingsUpdatesAnExistingEditorsLayoutOnTheGuiThreadOncePerPass)
{
    YXmlItem item;
    // The first argument chooses the direction: false loads, true stores.
    YStoreContext loading(false, &item);
    YStoreContext saving(true, &item);
    plugin.Store(loading);
    // With no editor there is nothing to lay out, so the load posts no call.
    EXPECT_TRUE(services.calls.empty());
    ASSERT_TRUE(plugin.CreateEditor());
    services.calls.clear();
    plugin.log.clear();
    // Loads on any thread only ask; the GUI thread's pass lays out once for all of them.
    plugin.Store(loading);
    plugin.Store(loading);
    plugin.Store(saving);
    EXPECT_TRUE(plugin.log.empty());
    // Two loads share one queued call, and the save adds none.
    EXPECT_EQ(services.calls.size(), 1u);
    services.RunAll();
    EXPECT_EQ(plugin.log, (std::vector<std::string>{"layout"}));
    plugin.log.clear();
    // After the pass has run, a new load must be able to post again.
    plugin.Store(loading);
    services.RunAll();
    EXPECT_EQ(plugin.log, (std::vector<std::string>{"layout"}));

    // While a frame is half painted the update waits, still asked for, so that later loads
    // post nothing; the end of the frame posts it.
    plugin.log.clear();
    plugin.control->frameOpen = true;
    plugin.Store(loading);
    // The queued call runs but finds a frame open, so it lays out nothing and the request stays
    // pending; that is why the next load posts no second call.
    services.RunAll();
    plugin.Store(loading);
    EXPECT_TRUE(services.calls.empty());
    EXPECT_TRUE(plugin.log.empty());
    plugin.control->frameOpen = false;
    plugin.ResumeDeferredEditorUpdate();
    services.RunAll();
    EXPECT_EQ(plugin.log, (std::vector<std::string>{"layout"}));
    // The pending request has been met by now, so resuming again posts nothing.
    plugin.ResumeDeferredEditorUpdate();
    EXPECT_TRUE(services.calls.empty());

    // A request still queued when the editor goes is withdrawn with it.
    plugin.Store(loading);
    EXPECT_EQ(services.calls.size(), 1u);
    // A call left in the queue would otherwise run for an editor that no longer exists.
    plugin.DestroyEditor();
    EXPECT_TRUE(services.calls.empty());

    // Without a GUI instance to post to, the load lays the editor out itself.
    ASSERT_TRUE(plugin.CreateEditor());
    services.gui = false;
    plugin.log.clear();
    plugin.Store(loading);
    EXPECT_EQ(plugin.log, (std::vector<std::string>{"layout"}));
}

TEST_F(PluginEditorLifecycle, TheSizeQueryCreatesTheEditorAndReportsFourPixelsOrLessAsNone)
{
    YEditorSize size;
    ASSERT_TRUE(plugin.GetEditorRect(size));
    // Unlike CreateEditor alone, the size query also finishes the editor.
    EXPECT_EQ(plugin.editorCreated, 1);
    // 1 x 1 from the creation: arranged once per side, to 640 x 3.
    EXPECT_EQ(plugin.From("arrange"), (std::vector<std::string>{"arrange", "arrange"}));
    EXPECT_EQ(size.width, 640);
    // A height of 3 is reported as 0 while the width of 640 stands.
    EXPECT_EQ(size.height, 0);
    // Sits on both sides of the limit: 5 is reported as it is, 4 becomes 0.
    plugin.control->size = {5, 4};
    ASSERT_TRUE(plugin.GetEditorRect(size));
    EXPECT_EQ(size.width, 5);
    EXPECT_EQ(size.height, 0);
}

TEST_F(PluginEditorLifecycle, OpenAndCloseEmbedShowHideAndDetachOnlyWhenTheyMayChangeSomething)
{
    // Only its address is used, as a non-null handle that belongs to none of the layer's own
    // windows.
    static char hostWindow;
    const HWND host = reinterpret_cast<HWND>(&hostWindow);
    plugin.CloseEditor(); // nothing to close
    // A null host window is turned down before any editor is made, as the empty log shows.
    EXPECT_FALSE(plugin.OpenEditor(nullptr));
    EXPECT_TRUE(plugin.log.empty());
    ASSERT_TRUE(plugin.OpenEditor(host));
    EXPECT_EQ(plugin.From("embed"), (std::vector<std::string>{"embed", "show"}));
    EXPECT_EQ(plugin.editorOpen.load(), 1);
    EXPECT_NE(plugin.adoptedHostWindow, nullptr); // not a window of the layer
    plugin.log.clear();
    // An editor that is already open refuses a second open and is neither embedded nor shown
    // again.
    EXPECT_FALSE(plugin.OpenEditor(host));
    EXPECT_TRUE(plugin.log.empty());
    plugin.CloseEditor();
    // Hidden before it is detached, and not deleted: closing keeps the editor for the next open.
    EXPECT_EQ(plugin.log, (std::vector<std::string>{"hide", "detach"}));
    EXPECT_EQ(plugin.editorOpen.load(), 0);
    EXPECT_EQ(plugin.adoptedHostWindow, nullptr);
    plugin.log.clear();
    plugin.CloseEditor();
    EXPECT_TRUE(plugin.log.empty());
}

namespace {

// A host callback that answers the version query with 2400, meaning VST 2.4, and everything else
// with 0.
VstIntPtr VSTCALLBACK SilentHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}

} // namespace

TEST_F(PluginEditorLifecycle, WithoutAGUIInstanceTheHostsOpenFails)
{
    services.gui = false;
    // Handed to the adapter and not deleted by the test; this pointer serves to look inside while
    // the adapter is alive.
    auto* owned = new EditorPlugin;
    YAudioPluginVSTAdapter adapter(&SilentHost, owned);
    AEffect* effect = adapter.getAeffect();
    static char hostWindow;
    // Goes through the dispatcher, as a host's calls do; 0 tells the host that the open failed.
    EXPECT_EQ(effect->dispatcher(effect, effEditOpen, 0, 0, &hostWindow, 0.0f), 0);
    ERect* rect = nullptr;
    EXPECT_EQ(effect->dispatcher(effect, effEditGetRect, 0, 0, &rect, 0.0f), 0);
    EXPECT_EQ(owned->editor, nullptr);
    // Not even a "control" entry: creation stops before the editor control is asked for.
    EXPECT_EQ(owned->From("control"), std::vector<std::string>{});
    // Hosts may send close, idle and key calls even after a failed open, so each must cope without
    // an editor; the key is reported as not handled.
    effect->dispatcher(effect, effEditClose, 0, 0, nullptr, 0.0f);
    effect->dispatcher(effect, effEditIdle, 0, 0, nullptr, 0.0f);
    EXPECT_EQ(effect->dispatcher(effect, effEditKeyDown, 'a', 0, nullptr, 0.0f), 0);
}
