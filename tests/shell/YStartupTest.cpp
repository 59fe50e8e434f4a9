/*
 * Checks the order in which the program's global state is built and torn down, and what survives
 * when the module is destroyed and created again. The start-up has already run when the first test
 * begins, so the tests change state shared by the whole process and put back what later ones rely
 * on. Step names are read from the start-up and shutdown logs and compared as lists. Further tests
 * check which service objects are installed, and that releasing an adopted host window writes its
 * child's picture to a PNG file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/YCodePages.h"
#include "core/YEncoding.h"
#include "dsp/YCPUFeatures.h"
#include "graphics/YBitmap.h"
#include "graphics/YFont.h"
#include "gui/controls/YControlServices.h"
#include "gui/graphs/YGraphServices.h"
#include "platform/win32/gdi.h"
#include "platform/win32/presenting.h"
#include "platform/win32/winuser.h"
#include "presets/YPresetDialogs.h"
#include "shell/YDocumentationGenerator.h"
#include "shell/YStartup.h"
#include "shell/YWindowsPluginServices.h"
#include "support/YFailureMessage.h"
#include "support/YScratchFolder.h"
#include "system/YDocumentationIncludes.h"
#include "system/YLibrary.h"
#include "system/YModule.h"
#include "system/YSync.h"

namespace {

// Copies the names into strings, so the result stays valid when a later start-up or shutdown
// writes its log anew.
std::vector<std::string> Log(const char* const* steps, int32_t count)
{
    return std::vector<std::string>(steps, steps + count);
}

std::vector<std::string> StartupLog()
{
    int32_t count = 0;
    const char* const* steps = YStartup::GetStartupLog(count);
    return Log(steps, count);
}

} // namespace

TEST(YStartupTest, StaticsAreBuiltInOrderBeforeAnyTestRuns)
{
    EXPECT_TRUE(YStartup::IsStarted());
    const std::vector<std::string> expected = {"global resources",     "YGlobalLock",  "codecs",
                                               "YNote60Frequency",     "WinSock",      "YSharedRandom",
                                               "YGeneratorSeedSource", "system fonts", "creator registry",
                                               "documentation names"};
    EXPECT_EQ(StartupLog(), expected);
    EXPECT_EQ(YGlobalLock.load(), YOwnGlobalLock());
    EXPECT_NE(YGlobalResourceBlock, nullptr);
    EXPECT_GT(YGlobalResourceBlockSize, 12);
    EXPECT_DOUBLE_EQ(YNote60Frequency, 523.2511306011972);
}

TEST(YStartupTest, ShutdownRunsTheStepsInReverse)
{
    // The lists and the codec registry are filled first; otherwise finding them empty after the
    // shutdown would prove nothing.
    YDocumentationIncludeFiles->Add(YString("C:/GENDOC_MIDI.txt"));
    YFont::SystemFonts->Add(new YFontDescriptor());
    EXPECT_EQ(YEncoding::GetCodec(YString("latin2")).GetName(), YString("ISO-8859-2"));
    YStartup::RunShutdown();
    // Shut-down itself empties the lists and the codec registry.
    EXPECT_EQ(YDocumentationIncludeFiles->GetCount(), 0);
    EXPECT_EQ(YFont::SystemFonts->GetCount(), 0);
    EXPECT_FALSE(YEncoding::CodecRegistry::IsFilled());
    EXPECT_FALSE(YStartup::IsStarted());
    int32_t count = 0;
    const char* const* steps = YStartup::GetShutdownLog(count);
    const std::vector<std::string> shutdown = Log(steps, count);
    // Started again before the logs are compared, so that a failed assertion below cannot leave
    // the process shut down for the tests that follow.
    YStartup::RunStartup();
    EXPECT_TRUE(YStartup::IsStarted());

    // Six of the ten start-up steps have a counterpart here; the global resources, the note
    // frequency and the two random steps leave no entry.
    EXPECT_EQ(shutdown,
              (std::vector<std::string>{"documentation names", "creator registry", "system fonts", "WinSock", "codecs",
                                        "YGlobalLock"}));
    // Each torn-down step comes in the reverse of its place at start-up.
    const std::vector<std::string> startup = StartupLog();
    // Starts one past the last index, so the first step passes whatever its place. The places
    // found are 9, 8, 7, 4, 2 and 1, each below the one before.
    size_t previous = startup.size();
    for (const std::string& step : shutdown) {
        const size_t at = static_cast<size_t>(std::find(startup.begin(), startup.end(), step) - startup.begin());
        // find gives the end for an unknown name, that is at == size, and the comparison of places
        // would then be meaningless.
        ASSERT_LT(at, startup.size()) << step;
        EXPECT_LT(at, previous) << step;
        previous = at;
    }
    // The addresses are compared: after the restart an alias and the full name must still lead to
    // one codec object.
    EXPECT_EQ(&YEncoding::GetCodec(YString("latin2")), &YEncoding::GetCodec(YString("ISO-8859-2")));
}

TEST(YStartupTest, ModuleRecreationKeepsCodecsAndRandomState)
{
    // Later tests may depend on the shared random state, so it is saved here and put back at the
    // end.
    const uint32_t saved = YSharedRandom::GetState();
    YDestroyModuleInstance();
    YCreateModuleInstance();
    ASSERT_NE(YTheModule, nullptr);
    const YEncoding::Codec& latin2 = YEncoding::GetCodec(YString("latin2"));
    EXPECT_EQ(latin2.GetName(), YString("ISO-8859-2"));
    // A known state before the destruction, to show that neither taking the module down nor
    // building it resets or advances the generator.
    YSharedRandom::SetState(0);
    YDestroyModuleInstance();
    EXPECT_EQ(YTheModule, nullptr);
    // The module's destruction emptied the registry; the next look-up fills it again.
    EXPECT_FALSE(YEncoding::CodecRegistry::IsFilled());
    EXPECT_EQ(YSharedRandom::GetState(), 0u);
    YCreateModuleInstance();
    // The same address as before the registry was emptied: the codec objects outlive it, and the
    // look-up ignores case.
    EXPECT_EQ(&YEncoding::GetCodec(YString("LATIN2")), &latin2);
    // The first number drawn from state 0, so nothing has drawn from the generator in between.
    EXPECT_EQ(YSharedRandom::Next(), 38u);
    YDestroyModuleInstance();
    YSharedRandom::SetState(saved);
}

TEST(YStartupTest, LowerLayersReachTheSubsystemsAboveThroughItsServices)
{
    // The gui layers' services: the shell's documentation over the controls' windows.
    EXPECT_EQ(YGuiServices::Get(), &YShellGuiServices::Get());
    EXPECT_EQ(YStyleServices::Get(), &YControlsStyleServices::Get());
    EXPECT_NE(YControlServices::Get(), nullptr);
    EXPECT_NE(YGraphServices::Get(), nullptr);
    EXPECT_NE(YPresetDialogs::Get(), nullptr);
    EXPECT_EQ(YThePluginWindowServices, &YWindowsPluginServices::Get());
    EXPECT_EQ(YThePluginNativeWindows, static_cast<YPluginNativeWindows*>(&YWindowsPluginServices::Get()));
    // The attach step detects the processor's features.
    YSystemServices* system = YSystemServices::Get();
    ASSERT_NE(system, nullptr);
    const bool sse2 = YProcessorFeatures::SSE2;
    // Cleared first, so that true can only come from the attach step. This expects a processor
    // with SSE2, which every x86-64 one has.
    YProcessorFeatures::SSE2 = false;
    system->AttachStep();
    EXPECT_TRUE(YProcessorFeatures::SSE2);
    YProcessorFeatures::SSE2 = sse2;
    // The GUI instance is the window system's: it refuses a style that is none.
    EXPECT_EQ(YFailureMessage([&] { system->CreateGUIInstance(nullptr, new YObject, nullptr); }),
              "Invalid window system.");
    // A module that releases FreeType takes the system font descriptors with it.
    YDestroyModuleInstance();
    // The module below must be the one that initialises FreeType, because its destruction is then
    // the one that releases it.
    ASSERT_FALSE(YFreeTypeInitialized);
    {
        YModule module;
        ASSERT_TRUE(YFreeTypeInitialized);
        YFont::SystemFonts->Add(new YFontDescriptor());
    }
    EXPECT_EQ(YFont::SystemFonts->GetCount(), 0);
}

namespace {

// Paints a small rectangle in one colour and leaves the rest of the window alone. The old pen and
// brush are selected back before the new ones are deleted, since GDI objects must not be deleted
// while selected. EndPaint closes the paint cycle that BeginPaint opened.
LRESULT CALLBACK SnapshotProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window, &paint);
        HPEN pen = CreatePen(PS_SOLID, 0, RGB(10, 20, 30));
        HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
        HGDIOBJ oldPen = SelectObject(dc, pen);
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        // The right and bottom edges are excluded, so this covers x 0 to 1 and y 0 to 2.
        Rectangle(dc, 0, 0, 2, 3);
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(pen);
        DeleteObject(brush);
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

TEST(YStartupSnapshot, AWindowTakenOffAHostWindowIsWrittenAsAnOpaquePngOfItsSurface)
{
    YScratchFolder folder;
    const std::string path = folder.Posix("editor.png");
    ::setenv("YOMBREL_SNAPSHOT", path.c_str(), 1);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = SnapshotProc;
    wc.lpszClassName = u"SnapshotWindow";
    ASSERT_NE(RegisterClassExW(&wc), 0);
    // Stands in for a host's X11 window; the number is just an identifier under which it is
    // adopted.
    HWND host = Win32Presenting::AdoptForeignWindow(Win32Presenting::ForeignKind::X11Window, 0x42);
    HWND editor =
        CreateWindowExW(0, u"SnapshotWindow", u"", WS_CHILD | WS_VISIBLE, 0, 0, 5, 4, host, nullptr, nullptr, nullptr);
    ASSERT_NE(editor, nullptr);
    // Lets the window receive WM_PAINT, so that its surface has content before the release.
    Win32Presenting::PumpThreadMessages(100);
    // The release writes the picture, so the environment variable has to stay set until after this
    // call.
    EXPECT_TRUE(Win32Presenting::ReleaseForeignWindow(host));
    ::unsetenv("YOMBREL_SNAPSHOT");

    YBitmap image;
    image.LoadPNG(YString(std::u16string_view(folder.Wide("editor.png"))));
    // Asserted, because the loop below reads pixels by these dimensions.
    ASSERT_EQ(image.GetWidth(), 5);
    ASSERT_EQ(image.GetHeight(), 4);
    const Win32Presenting::Surface surface = Win32Presenting::SurfaceOf(editor);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 5; ++x) {
            // Rows follow each other without padding, with blue in the lowest byte, then green and
            // red. The top byte is not compared with the surface: the file must hold 255 there.
            const uint32_t p = surface.pixels[y * 5 + x];
            const YColor c = image.PixelAt(x, y);
            EXPECT_EQ((std::array<int, 4>{c.blue, c.green, c.red, c.alpha}),
                      (std::array<int, 4>{static_cast<int>(p & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                                          static_cast<int>((p >> 16) & 0xFF), 255}))
                << x << ", " << y;
        }
    // The last pixel the rectangle covers; without it a blank surface and a blank picture would
    // agree too.
    EXPECT_EQ(image.PixelAt(1, 2).red, 10);
    // The window goes first, as a class cannot be unregistered while a window of it exists.
    DestroyWindow(editor);
    UnregisterClassW(u"SnapshotWindow", nullptr);
}
