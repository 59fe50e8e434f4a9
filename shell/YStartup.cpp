#include "shell/YStartup.h"
#include "product/editor/YOmbrelEditor.h"
#include "shell/YDocumentationGenerator.h"
#include "shell/YPluginParameters.h"
#include "shell/YWindowsPluginServices.h"

#include <cmath>

#include "core/YCodePages.h"
#include "core/YObject.h"
#include "dsp/YCPUFeatures.h"
#include "graphics/YBitmap.h"
#include "graphics/YFont.h"
#include "gui/controls/YCaptionPanel.h"
#include "gui/controls/YColorEditor.h"
#include "gui/controls/YControlServices.h"
#include "gui/controls/YEditTextDialog.h"
#include "gui/controls/YHelpWindow.h"
#include "gui/controls/YMessageBox.h"
#include "gui/controls/YProgressWindow.h"
#include "gui/controls/YStatics.h"
#include "gui/controls/YStyleConfiguration.h"
#include "gui/core/xml/YCreatorRegistry.h"
#include "gui/core/window/YWindows.h"
#include "gui/core/xml/YXmlLoader.h"
#include "gui/graphs/YEnvelopeEditor.h"
#include "gui/graphs/YGraphEditor.h"
#include "gui/graphs/YGraphServices.h"
#include "gui/graphs/YSignalGeneratorEditor.h"
#include "gui/graphs/YStepSequencerEditor.h"
#include "gui/styles/YTexturedStyle.h"
#include "platform/win32/presenting.h"
#include "platform/win32/synch.h"
#include "platform/win32/wpath.h"
#include "presets/YPresetDialogs.h"
#include "presets/YPresetInstances.h"
#include "presets/YStyleConfigurationPresets.h"
#include "system/YDateTime.h"
#include "system/YDocumentationIncludes.h"
#include "system/YLibrary.h"
#include "system/YModule.h"
#include "system/YSocket.h"
#include "system/YSync.h"

// The embedded global resource block (generated data).
extern const unsigned char YEmbeddedGlobalResources[];
extern const int32_t YEmbeddedGlobalResourcesSize;

double YNote60Frequency = 0.0;

namespace {

constexpr int32_t MaxSteps = 32;

struct StepLog
{
    const char* steps[MaxSteps] = {};
    int32_t count = 0;
    void Add(const char* step)
    {
        if (count < MaxSteps)
            steps[count++] = step;
    }
};

// The window layer's snapshots (YOMBREL_SNAPSHOT) as opaque PNG files.
bool WriteSnapshot(const std::string& path, const Win32Presenting::Surface& surface)
{
    if (surface.pixels == nullptr || surface.width < 1 || surface.height < 1)
        return false;
    try {
        YBitmap image(surface.width, surface.height, false);
        for (int32_t y = 0; y < surface.height; ++y) {
            const uint32_t* row = surface.pixels + static_cast<intptr_t>(y) * (surface.stride / 4);
            for (int32_t x = 0; x < surface.width; ++x) {
                const uint32_t p = row[x];
                image.PixelAt(x, y) = YColor(static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 8),
                                             static_cast<uint8_t>(p >> 16), 255);
            }
        }
        image.SavePNG(YString(std::u16string_view(Win32Path::FromPosix(path))));
        return true;
    } catch (const YException&) {
        return false;
    }
}

// The platform layer's snapshots.
class ShellSnapshotWriter final : public Win32Presenting::SnapshotWriter
{
public:
    bool Write(const std::string& path, const Win32Presenting::Surface& surface) override
    {
        return WriteSnapshot(path, surface);
    }
};

class ShellSystemServices final : public YSystemServices
{
public:
    void AttachStep() override { YDetectCPUFeatures(); }
    void ReleaseFreeTypeUsers() override { YFont::ReleaseSystemFonts(); }
    YObject* CreateGUIInstance(YWindowsModule* module, YObject* style, YObject* windowSystem) override
    {
        return YWindowsPluginServices::CreateInstance(module, style, windowSystem);
    }
};

// The controls' preset managers and the caption's hidden documentation commands.
class ShellControlServices final : public YControlServices
{
public:
    YPresetManagerAccess* CreateStyleConfigurationPresets(const YString& prefix,
                                                          YBaseStyleConfiguration* window) override
    {
        return YCreateStyleConfigurationPresetManager(prefix, window);
    }
    YPresetManagerAccess* CreateColorPresets(const YString& prefix, YColorEditor* editor) override
    {
        return YCreateColorPresetManager(prefix, editor);
    }
    void OnCaptionHelpClick(YControl* control) override { ::OnCaptionHelpClick(control); }
    void OnCaptionHelpRightClick(YControl* control) override { ::OnCaptionHelpRightClick(control); }
};

class ShellGraphServices final : public YGraphServices
{
public:
    YPresetManagerAccess* CreateEnvelopePresets(const YString& prefix, YEnvelopePresetBase* owner,
                                                YControl* host) override
    {
        return YCreateEnvelopePresetManager(prefix, owner, host);
    }
    YPresetManagerAccess* CreateStepSequencerPresets(const YString& prefix, YStepSequencerEditor* editor) override
    {
        return YCreateStepSequencerPresetManager(prefix, editor);
    }
    YPresetManagerAccess* CreateSignalGeneratorPresets(const YString& prefix, YSignalGeneratorEditor* editor) override
    {
        return YCreateSignalGeneratorPresetManager(prefix, editor);
    }
};

// The exchange's progress: one bar of that many steps, shown at once; an advance after a
// confirmed cancel throws.
class PresetProgressWindow : public YPresetProgress
{
public:
    PresetProgressWindow(const YString& message, YControl* owner, int32_t steps)
        : window_(YContentRef(message, YContentData::DefaultTextFlags), owner, 0, steps, 0, true, 1, YString())
    {
        window_.Show();
    }

    void Advance() override { window_.AdvanceProgress(1, 0); }
    void SetText(const YString& text) override
    {
        window_.SetStatusText(YContentRef(text, YContentData::DefaultTextFlags), 0);
    }

private:
    YProgressWindow window_;
};

// The preset code's dialogs: its prompt is the text prompt's caption, with no info text.
class ShellPresetDialogs final : public YPresetDialogs
{
public:
    bool EditText(const YString& prompt, YString& text, YControl* owner) override
    {
        return RunEditTextDialog(YContentRef(), text, true, owner, prompt);
    }
    void ShowInformation(const YString& text, YControl* owner) override
    {
        ShowInformationMessage(YContentRef(text, YContentData::DefaultTextFlags), owner);
    }
    void ShowError(const YString& text, YControl* owner) override
    {
        ShowErrorMessage(YContentRef(text, YContentData::DefaultTextFlags), owner);
    }
    std::unique_ptr<YPresetProgress> OpenProgress(const YString& message, YControl* owner, int32_t steps) override
    {
        return std::make_unique<PresetProgressWindow>(message, owner, steps);
    }
};

// Constant-initialised, so they are there before any static constructor runs, and never
// destroyed: a plug-in thread may still reach them while the process exits.
constinit ShellSnapshotWriter gSnapshotWriter;
constinit ShellSystemServices gSystemServices;
constinit ShellControlServices gControlServices;
constinit ShellGraphServices gGraphServices;
constinit ShellPresetDialogs gPresetDialogs;

constinit StepLog gStartupLog;
constinit StepLog gShutdownLog;
constinit bool gStarted = false;
constinit bool gWinSockStarted = false;

// Builds the process-wide objects in their fixed order. Objects that live as constant data
// (the code pages, the table codecs, the own global lock) need no construction; touching
// them here keeps their place in the order visible and independent of link order.
void Startup()
{
    if (gStarted)
        return;
    gStarted = true;
    gStartupLog = StepLog();

    // The lower layers' services from the layers above them, one interface per layer.
    Win32Presenting::SetSnapshotWriter(&gSnapshotWriter);
    YSystemServices::Install(&gSystemServices);
    YThePluginWindowServices = &YWindowsPluginServices::Get();
    YThePluginNativeWindows = &YWindowsPluginServices::Get();
    YTheAdapterEditorContents = &YTheShellEditorContents();
    YTheOmbrelEditorBuilder = &YTheOmbrelEditor();
    YGuiServices::Install(&YShellGuiServices::Get());
    YControl::YXmlLoader::AddLayerRegistration(&YRegisterControlCreators);
    YControl::YXmlLoader::AddLayerRegistration(&YRegisterGraphCreators);
    YStyleServices::Install(&YControlsStyleServices::Get());
    YControlServices::Install(&gControlServices);
    YGraphServices::Install(&gGraphServices);
    YPresetDialogs::Install(&gPresetDialogs);

    YRegisterGlobalResources(YEmbeddedGlobalResources, YEmbeddedGlobalResourcesSize);
    gStartupLog.Add("global resources");

    YGlobalLock.store(YOwnGlobalLock());
    gStartupLog.Add("YGlobalLock");

    // The 28 table codecs and the reverse maps are constant data, unbound and empty; the
    // registry's storage is created empty here, before anything can look a name up.
    YEncoding::CodecRegistry::GetCount();
    gStartupLog.Add("codecs");

    YNote60Frequency = 440.0 * std::pow(2.0, 0.25);
    gStartupLog.Add("YNote60Frequency");

    try {
        YNetEntity::Startup();
        gWinSockStarted = true;
    } catch (const YException&) {
        // A start-up failure must not take the host down: the network calls fail by themselves.
    }
    gStartupLog.Add("WinSock");

    YSharedRandom::SetState(timeGetTime());
    gStartupLog.Add("YSharedRandom");

    const uint64_t t = static_cast<uint64_t>(YDateTime::GetLocalTime().ToMicroseconds());
    YGeneratorSeedSource::SetState(t * (t + 1) * 2882400018ull);
    gStartupLog.Add("YGeneratorSeedSource");

    // The global lists are constant data, empty at load and without static destructors of
    // their own: Shutdown empties them. The XML loader's creator registry comes between them.
    gStartupLog.Add("system fonts");
    YCreatorRegistry::CreateInstance();
    gStartupLog.Add("creator registry");
    gStartupLog.Add("documentation names");

    // The invalidation thread object is built at its first use, not here: it holds kernel
    // handles, which must go before the handle table does when the library unloads.
}

// Destroys them in the reverse order, after the DLL's detach step.
void Shutdown()
{
    if (!gStarted)
        return;
    gStarted = false;
    gShutdownLog = StepLog();
    Win32Presenting::SetSnapshotWriter(nullptr);
    // The services stay installed: they are never destroyed, and a plug-in thread that still
    // runs while the process exits may read the pointer. Without a GUI instance they post nothing.
    YWindowsPluginServices::Get().DropPostedCalls();
    YGlobalEventProcessor().ReleaseEmptyQueue();

    YDocumentationIncludeFiles->Clear();
    gShutdownLog.Add("documentation names");

    YCreatorRegistry::DestroyInstance();
    gShutdownLog.Add("creator registry");

    YFont::ReleaseSystemFonts();
    gShutdownLog.Add("system fonts");

    if (gWinSockStarted) {
        YNetEntity::Cleanup();
        gWinSockStarted = false;
    }
    gShutdownLog.Add("WinSock");

    YEncoding::CodecRegistry::Empty();
    gShutdownLog.Add("codecs");

    // The own lock stays usable: static destructors of other units may still take it, and
    // it is never handed to another module once the library unloads.
    gShutdownLog.Add("YGlobalLock");

    Win32Presenting::ReleaseDesktop();
}

// Constructed before every other static object of the library (priority 101) and therefore
// destroyed after all of them.
struct LibraryStatics
{
    LibraryStatics() { Startup(); }
    ~LibraryStatics() { Shutdown(); }
};

__attribute__((init_priority(101))) LibraryStatics gLibraryStatics;

} // namespace

namespace YStartup {

const char* const* GetStartupLog(int32_t& count)
{
    count = gStartupLog.count;
    return gStartupLog.steps;
}

const char* const* GetShutdownLog(int32_t& count)
{
    count = gShutdownLog.count;
    return gShutdownLog.steps;
}

void RunShutdown()
{
    Shutdown();
}

void RunStartup()
{
    Startup();
}

bool IsStarted()
{
    return gStarted;
}

} // namespace YStartup
