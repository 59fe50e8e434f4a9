// The signal generator editor: the main-shape text, the "type" attribute, the viewer's phase
// drag, the signal type menu, the advanced and harmonics generator windows and the guarded
// reload of a stored sample file.
#include "gui/graphs/YSignalGeneratorEditor.h"

#include "core/YXmlItem.h"
#include "dsp/YSignalGeneratorShapes.h"
#include "dsp/YValueSignalGeneratorShape.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YControlValue.h"
#include "gui/controls/YKnob.h"
#include "gui/controls/YMultiLineEdit.h"
#include "gui/controls/YStatics.h"
#include "gui/controls/YTracker.h"
#include "gui/controls/YValueButton.h"
#include "gui/core/layout/YGridLayout.h"
#include "gui/core/events/YSystemEvent.h"
#include "gui/core/xml/YXmlLoader.h"
#include "gui/graphs/YGraphEditor.h"
#include "gui/graphs/YGraphServices.h"
#include "support/YGraphServicesStandIn.h"
#include "gui/lists/YMenu.h"
#include "gui/lists/YMenuItem.h"
#include "YMonoWav.h"
#include "support/YGuiTestKit.h"
#include "support/YScratchFolder.h"
#include "system/YMemoryStream.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Drives the editor through its handlers, child controls and synthetic events, and checks the
// effect on a generator, usually the one the fixture owns. The editor reaches that generator
// through a reference, so tests set its fields directly and read results back from it. Changes are
// posted, so tests call Drain before they read Recorder's counts. Preset actions end in a fake
// manager that counts them in static members, and controls inside the editor and its windows are
// looked up by name.
class Recorder : public YEventTarget
{
public:
    void OnChange(YOnNotifyParams*) { ++changes; }
    void OnWindowChange(YOnNotifyParams*) { ++windowChanges; }
    void OnLevel(YOnItemParams<int>* params) { levels.push_back(params->item); }
    void OnPhase(YOnItemParams<int>* params) { phases.push_back(params->item); }
    int changes = 0;
    int windowChanges = 0;
    std::vector<int> levels;
    std::vector<int> phases;
};

// The counts are static because the tests never get hold of the instance that Make returns. They
// outlive a test, so the fixture sets them back to zero.
class FakePresetManager : public YPresetManagerAccess
{
public:
    // Keeps the prefix for a later check and ignores the editor. The new object is handed over as
    // a raw pointer and not remembered here.
    static YPresetManagerAccess* Make(const YString& prefix, YSignalGeneratorEditor*)
    {
        lastPrefix = prefix;
        return new FakePresetManager;
    }
    void RefreshControl() override {}
    void AddPresetBar(bool) override {}
    void AddRandomButton() override {}
    void ShowPresetWindow() override { ++windows; }
    void ShowPresetMenu() override {}
    void Randomize() override { ++randomized; }

    static inline YString lastPrefix;
    static inline int windows = 0;
    static inline int randomized = 0;
};

// Searches the global window list, not the children of one control, so a second window with the
// same name is counted whoever its parent is.
int CountWindowsNamed(const char* name)
{
    int n = 0;
    YWindows* windows = YWindows::Get();
    for (int32_t i = 0; i < windows->windows.GetCount(); ++i)
        if (windows->windows[i]->name == YString::BorrowStatic(name))
            ++n;
    return n;
}

// The graphs' services with the fake manager for the generator.
class FakeGraphPresets final : public YGraphServicesStandIn
{
public:
    YPresetManagerAccess* CreateSignalGeneratorPresets(const YString& prefix, YSignalGeneratorEditor* editor) override
    {
        return FakePresetManager::Make(prefix, editor);
    }
};

// Gives each test an editor on the generator outside. Members are built in declaration order
// before the constructor's body runs, so the window and the reference exist when the editor is
// made.
class YSignalGeneratorEditorTest : public ::testing::Test
{
protected:
    YSignalGeneratorEditorTest()
    {
        // These statics still hold what the previous test in the process left in them.
        FakePresetManager::windows = FakePresetManager::randomized = 0;
        window.InitializeWindow(nullptr, YString("w"), 0, {0, 0}, {400, 300}, 0);
        // Kind 0 and variant 0 give a tracker for the shape and the grid of three columns.
        editor = new YSignalGeneratorEditor(&window, YString("editor"), reference, 0, 0);
        editor->onChange.Connect<&Recorder::OnChange>(&recorder);
    }
    // Delivers what is still posted while the editor and the recorder both exist, then deletes the
    // editor by hand. This body runs before the members are destroyed, so the window and the
    // generator are still there for the editor's own destructor.
    ~YSignalGeneratorEditorTest() override
    {
        Drain();
        delete editor;
    }
    static void Drain() { YGlobalEventProcessor().ProcessEvents(); }

    FakeGraphPresets presets;
    YGuiEnvironment gui;
    YControl window{nullptr, YString("w")};
    YSignalGenerator outside;
    YSignalGeneratorReference reference{&outside};
    YSignalGeneratorEditor* editor = nullptr;
    Recorder recorder;
};

// Coordinates are those of the window, not of the control. The wheel amount keeps its default, so
// wheel tests set wheelDelta themselves.
YSystemEvent Event(int32_t type, int32_t x, int32_t y)
{
    YSystemEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    return e;
}

} // namespace

// A fraction weighs the two neighbours by distance: 5.25 lies a quarter of the way from 5 to 6,
// hence 75% and 25%. At 14.999 the nearer shape has 99.9%, which is shown as that shape alone, and
// values below zero show a single name too.
TEST_F(YSignalGeneratorEditorTest, TheMainShapeShowsItsShapeOrTheMixOfTheNeighbours)
{
    const struct
    {
        double value;
        const char* text;
    } cases[] = {{5, "Sine"},           {5.25, "75% Sine, 25% Harmonics"},
                 {14.999, "Mess"},      {15, "Mess"},
                 {-0.5, "Exponencial"}, {-3, "Exponencial"}};
    for (const auto& c : cases) {
        editor->shapeValue.SetValue(c.value);
        EXPECT_EQ(editor->shapeValue.GetDisplayText(), YString::BorrowStatic(c.text)) << c.value;
        // The free function must give the same text as the value's own display.
        EXPECT_EQ(YFormatMixPercents(c.value), YString::BorrowStatic(c.text)) << c.value;
    }
}

// Names are matched with their case: "Mess" selects position 15, while "sine" throws although
// "Sine" exists.
TEST_F(YSignalGeneratorEditorTest, TheTypeAttributeNamesAShapeExactly)
{
    YXmlItem element(YString("signalgeneratoreditor"));
    element.SetAttribute(YString("type"), YString("Mess"));
    editor->LoadFromXml(&element);
    EXPECT_EQ(outside.shapePosition, 15.0);

    element.SetAttribute(YString("type"), YString("sine"));
    try {
        editor->LoadFromXml(&element);
        ADD_FAILURE() << "a wrongly cased name was taken";
    } catch (const YException& e) {
        // The message must quote the rejected name; FindNoCase returns -1 when the text is absent.
        EXPECT_NE(e.GetMessage().FindNoCase(YString("\"sine\"")), -1);
    }
    // The rejected load leaves the position of the earlier, successful one.
    EXPECT_EQ(outside.shapePosition, 15.0);
}

// Only a parent is passed in, so the editor has to bring a generator itself. It starts at position
// 5, the sine, and the viewer must draw that same object, not a second one.
TEST_F(YSignalGeneratorEditorTest, AnEditorFromXmlWorksOnItsOwnDefaultGenerator)
{
    YSignalGeneratorEditor* created = YSignalGeneratorEditor::CreateForXml(&window);
    EXPECT_NE(created->GetGenerator(), &outside);
    EXPECT_EQ(created->GetGenerator()->shapePosition, 5.0);
    EXPECT_EQ(created->GetGenerator(), created->viewer->GetGenerator());
    delete created;
}

TEST_F(YSignalGeneratorEditorTest, ThePhaseDragIsOneTurnPerWidthAndStopsAtOne)
{
    YSignalGeneratorViewer* viewer = editor->viewer;
    // Both edges count, so 0 to 99 is 100 pixels wide. The window offset of 10 and 20 is set to
    // differ from zero so that the conversion from window to control coordinates is exercised.
    viewer->contentRect = {0, 0, 99, 40};
    viewer->windowX = 10;
    viewer->windowY = 20;
    double& phase = outside.operations.phase;
    // The viewer holds a pointer to the generator's phase, so a drag writes straight into outside.
    ASSERT_EQ(viewer->phase, &phase);
    phase = 0.0;

    YSystemEvent press = Event(YSystemEvent::LeftDown, 10 + 20, 30);
    EXPECT_TRUE(viewer->OnEvent(&press));
    // right - left + 1 = 100 pixels to the right.
    YSystemEvent move = Event(YSystemEvent::MouseMove, 10 + viewer->lastX + 100, 30);
    EXPECT_TRUE(viewer->OnEvent(&move));
    EXPECT_DOUBLE_EQ(phase, 1.0);
    // Another 37 pixels would make 1.37; the phase is held at 1.0. The target is again built from
    // lastX, so the step is relative to the last position the viewer took.
    move = Event(YSystemEvent::MouseMove, 10 + viewer->lastX + 37, 30);
    viewer->OnEvent(&move);
    EXPECT_DOUBLE_EQ(phase, 1.0);
    YSystemEvent release = Event(YSystemEvent::LeftUp, 10, 30);
    viewer->OnEvent(&release);

    // A double click sets the phase back to zero, which also gives the wheel steps below a known
    // start.
    YSystemEvent twice = Event(YSystemEvent::LeftDoubleClick, 30, 30);
    viewer->OnEvent(&twice);
    EXPECT_EQ(phase, 0.0);

    YSystemEvent wheel = Event(YSystemEvent::Wheel, 30, 30);
    wheel.wheelDelta = 120;
    viewer->OnEvent(&wheel);
    EXPECT_NEAR(phase, 0.01, 1e-12);
    // A wheel delta of 120 is worth 0.01, so -240 takes 0.02 off 0.01 and leaves -0.01. The phase
    // may therefore go below zero.
    wheel.wheelDelta = -240;
    viewer->OnEvent(&wheel);
    EXPECT_NEAR(phase, -0.01, 1e-12);
    Drain();
    // Every phase step went through the editor's change.
    EXPECT_GT(recorder.changes, 0);
}

TEST_F(YSignalGeneratorEditorTest, TheSignalTypeMenuRegeneratesForTheSameShapeAndReachesThePresets)
{
    EXPECT_EQ(FakePresetManager::lastPrefix, YString("YSignalGenerator"));
    editor->ShowShapeMenu(nullptr);
    YMenu* menu = editor->shapeMenu;
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->name, YString("SignalTypeMenu"));
    ASSERT_EQ(menu->GetItemCount(), 20);
    // For the shapes the item's value equals both its row and the shape's number, which lets the
    // test choose row 5 to get shape 5.
    for (int32_t s = 0; s < 16; ++s)
        EXPECT_EQ(menu->GetItem(s)->value, s);
    EXPECT_EQ(menu->GetItem(18)->value, YSignalGeneratorEditor::MenuPresets);
    EXPECT_EQ(menu->GetItem(19)->value, YSignalGeneratorEditor::MenuRandomize);

    // The shape already set: the table is rebuilt and a change posted all the same.
    outside.shapePosition = 5.0;
    // A mark that stays in the table unless the choice rebuilds it; the position alone could not
    // show this, as it is 5.0 before and after.
    outside.table[100] = 7.0f;
    menu->selectedIndex = 5;
    menu->ChooseSelected();
    Drain();
    EXPECT_EQ(outside.shapePosition, 5.0);
    EXPECT_NE(outside.table[100], 7.0f);
    EXPECT_EQ(recorder.changes, 1);

    // The menu is opened again for each choice and shapeMenu read afresh, rather than reusing the
    // earlier pointer.
    editor->ShowShapeMenu(nullptr);
    editor->shapeMenu->selectedIndex = 18;
    editor->shapeMenu->ChooseSelected();
    // Read without Drain: the call to the presets happens inside ChooseSelected and is not posted.
    EXPECT_EQ(FakePresetManager::windows, 1);
    editor->ShowShapeMenu(nullptr);
    editor->shapeMenu->selectedIndex = 19;
    editor->shapeMenu->ChooseSelected();
    EXPECT_EQ(FakePresetManager::randomized, 1);
}

TEST_F(YSignalGeneratorEditorTest, ThumbnailsColumnAndPolylineInTheLineColour)
{
    YBitmap* thumbnail = editor->GetThumbnail(11, editor);
    ASSERT_NE(thumbnail, nullptr);
    EXPECT_EQ(thumbnail->GetWidth(), 54);
    EXPECT_EQ(thumbnail->GetHeight(), 25);
    // The second request returns the same bitmap, so the thumbnail is kept and not drawn again.
    EXPECT_EQ(editor->GetThumbnail(11, editor), thumbnail);
    YColor c;
    editor->GetStateColor(c, 1);
    // The rectangle: +1 for its first half, so the column runs from row 0 to the centre.
    const YColor line(static_cast<uint8_t>(255 - c.blue), static_cast<uint8_t>(255 - c.green),
                      static_cast<uint8_t>(255 - c.red), c.alpha);
    const float* period = YSignalGeneratorShapes::GetShape(11);
    // The 8192 samples of a period are spread over 54 columns: column 10 reads sample 81920 / 54 =
    // 1517, well inside the first half. A value of 1 gives a height of 12; the cast cuts off
    // fractions, so slightly less than 1 gives 11.
    const int32_t h = static_cast<int32_t>(12.0f * period[(8192 * 10) / 54]);
    const int32_t row = 12 - h;
    // For a height above 2 the pixel one row below the column's end is checked, so a height of 12
    // means row 1. The mask drops alpha and compares the colour channels alone.
    EXPECT_EQ(thumbnail->PixelAt(10, std::min(row, 12) + (std::abs(h) > 2 ? 1 : 0)).GetValue() & 0x00FFFFFFu,
              line.GetValue() & 0x00FFFFFFu);
    // Far from the curve the bitmap keeps the transparent background.
    EXPECT_EQ(thumbnail->PixelAt(10, h > 0 ? 24 : 0).alpha, 0);
}

// A step on a harmonic's level or phase must raise the matching item event and neither the
// window's change nor the editor's. Other settings in the same window, such as Skew, raise both.
TEST_F(YSignalGeneratorEditorTest, HarmonicTrackersRaiseOnlyTheirItemEvents)
{
    editor->onHarmonicLevelChange.Connect<&Recorder::OnLevel>(&recorder);
    editor->onHarmonicPhaseChange.Connect<&Recorder::OnPhase>(&recorder);
    editor->ShowAdvancedSettings(nullptr);
    YSignalGeneratorEditorAdvanced* advanced = editor->advancedWindow;
    ASSERT_NE(advanced, nullptr);
    advanced->onChange.Connect<&Recorder::OnWindowChange>(&recorder);
    Drain();
    // Starts the count after the window has been opened and its posted events delivered, so that
    // these cannot be mistaken for the trackers' doing.
    recorder.changes = 0;
    // The trackers are named by harmonic, "2" to "8" and "2phase" to "8phase", while the events
    // carry an index from zero: harmonic n is reported as n - 2.
    for (int32_t n = 2; n <= 8; ++n) {
        auto* level = static_cast<YControlValue*>(YFindControlNamed(advanced, std::to_string(n).c_str()));
        auto* phase = static_cast<YControlValue*>(YFindControlNamed(advanced, (std::to_string(n) + "phase").c_str()));
        ASSERT_NE(level, nullptr);
        ASSERT_NE(phase, nullptr);
        level->StepValue(1, false);
        phase->StepValue(1, false);
    }
    Drain();
    EXPECT_EQ(recorder.levels, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(recorder.phases, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(recorder.windowChanges, 0);
    EXPECT_EQ(recorder.changes, 0);
    // Index 6 belongs to tracker "8". The value has reached the generator although no change was
    // raised.
    EXPECT_GT(outside.operations.harmonic[6], 0.0);

    // An operation raises the window's change and so the editor's.
    static_cast<YControlValue*>(YFindControlNamed(advanced, "Skew"))->StepValue(1, false);
    Drain();
    EXPECT_EQ(recorder.windowChanges, 1);
    EXPECT_EQ(recorder.changes, 1);
}

TEST_F(YSignalGeneratorEditorTest, TheSettingsWindowsFrameTheirPanelsNormallyAndTheirGraphsSmall)
{
    editor->ShowAdvancedSettings(nullptr);
    // Both windows stay open side by side; opening the second does not close the first.
    editor->ShowHarmonicsGenerator(nullptr);
    YControl* advanced = editor->advancedWindow;
    YSignalGeneratorEditorHarmonicsGenerator* harmonics = editor->harmonicsWindow;
    ASSERT_NE(advanced, nullptr);
    ASSERT_NE(harmonics, nullptr);
    // Local names for the two captionType values that the table expects.
    constexpr int32_t Small = 1, Normal = 2;
    const struct
    {
        YControl* window;
        const char* name;
        int32_t type;
    } cases[] = {{advanced, "CustomSample", Normal},
                 {advanced, "Shape", Normal},
                 {advanced, "Harmonics", Normal},
                 {advanced, "Transform", Small},
                 {advanced, "AmplitudeTransform", Small},
                 {harmonics, "YSignalGeneratorHarmonicsGenerator", Normal},
                 {harmonics, "Generator", Normal},
                 {harmonics, "PostProcessor", Normal},
                 {harmonics, "SampleAnalyzer", Normal},
                 {harmonics, "Sample", Small},
                 {harmonics, "SamplePeriod", Small}};
    for (const auto& c : cases) {
        YControl* control = YFindControlNamed(c.window, c.name);
        ASSERT_NE(control, nullptr) << c.name;
        EXPECT_EQ(control->captionType, c.type) << c.name;
    }
    // The log is a panel two text lines high; the position marker draws in standard red.
    EXPECT_EQ(harmonics->logEdit->controlType, 3);
    EXPECT_EQ(harmonics->logEdit->preferredRows, 2);
    EXPECT_EQ(harmonics->positionMarker.colorIndex, 5);
    EXPECT_EQ(harmonics->positionMarker.color.alpha, 0);
}

// The second call of each pair must not add a window. The count says nothing about whether the
// first window is kept or replaced, so either would pass.
TEST_F(YSignalGeneratorEditorTest, PressingAdvancedTwiceLeavesOneWindow)
{
    editor->ShowAdvancedSettings(nullptr);
    editor->ShowAdvancedSettings(nullptr);
    EXPECT_EQ(CountWindowsNamed("AdvancedShapeEditor"), 1);
    editor->ShowHarmonicsGenerator(nullptr);
    editor->ShowHarmonicsGenerator(nullptr);
    EXPECT_EQ(CountWindowsNamed("YSignalGeneratorHarmonicsGenerator"), 1);
}

// Each control is bound to a field of the generator's harmonics settings, and resetting it must
// write the default into that field. The field is first set to 0.3, which is none of the defaults,
// so a reset that did nothing would be noticed.
TEST_F(YSignalGeneratorEditorTest, ResettingAHarmonicsGeneratorControlRestoresItsDefault)
{
    editor->ShowHarmonicsGenerator(nullptr);
    YSignalGeneratorEditorHarmonicsGenerator* harmonics = editor->harmonicsWindow;
    ASSERT_NE(harmonics, nullptr);
    YSignalGenerator::HarmonicsSettings& h = outside.harmonics;
    const struct
    {
        const char* name;
        double* bound;
        double expected;
    } cases[] = {{"Harmonicity", &h.harmonicity, 0.5},
                 {"Fullness", &h.fullness, 0.5},
                 {"Slope", &h.slope, -0.5},
                 {"FundamentalMinimum", &h.fundamentalMinimum, 0.75},
                 {"SampleRatio", &h.sampleRatio, 1.0},
                 {"Sharpen", &h.sharpen, 0.0},
                 {"Noise", &h.noise, 0.0},
                 {"Clean", &h.clean, 0.0},
                 {"Compress", &h.compress, 0.0},
                 {"Harmonize", &h.harmonize, 0.0}};
    for (const auto& c : cases) {
        auto* control = static_cast<YControlValue*>(YFindControlNamed(harmonics, c.name));
        ASSERT_NE(control, nullptr) << c.name;
        *c.bound = 0.3;
        // The field is read right after this call without Drain, so the value is written at once.
        control->ResetToDefault();
        EXPECT_DOUBLE_EQ(*c.bound, c.expected) << c.name;
    }
}

TEST_F(YSignalGeneratorEditorTest, AShortFileIsReportedAsTooShort)
{
    YScratchFolder folder;
    // At 44.1 kHz this is about 91 ms of sound. The sine takes about 126 frames a cycle, and its
    // peak of 10000 fits a 16-bit sample.
    std::vector<int16_t> frames(4000);
    for (size_t i = 0; i < frames.size(); ++i)
        frames[i] = static_cast<int16_t>(10000 * std::sin(i * 0.05));
    folder.Write("short.wav", MonoWav(frames));
    editor->ShowHarmonicsGenerator(nullptr);
    YSignalGeneratorEditorHarmonicsGenerator* harmonics = editor->harmonicsWindow;
    harmonics->AnalyseFile(YString(folder.Wide("short.wav").c_str()));
    // The file is read and its 4000 frames and path are kept; it is the analysis that refuses
    // them. The log must show the same message that is stored in the settings.
    EXPECT_EQ(outside.harmonics.sample.length, 4000);
    EXPECT_EQ(outside.harmonics.sampleFilePath, YString(folder.Wide("short.wav").c_str()));
    EXPECT_EQ(outside.harmonics.analysisMessage, YString("Sample not loaded or too short."));
    EXPECT_EQ(harmonics->logEdit->GetText(), YString("Sample not loaded or too short."));
}

// Opening the harmonics window reads the file named by sampleFilePath. Each case but the last
// breaks one condition and must leave the sample empty; the last shows that a proper file is still
// taken after all the refusals.
TEST_F(YSignalGeneratorEditorTest, AStoredSamplePathIsReadOnlyForAPlainBoundedAudioFile)
{
    YScratchFolder folder;
    std::vector<int16_t> frames(100, 1000);
    folder.Write("plain.wav", MonoWav(frames));
    // Opening a pipe for reading normally waits until somebody writes to it, so a loader that just
    // opened this path could hang the test instead of failing it.
    ASSERT_EQ(mkfifo(folder.Posix("pipe.wav").c_str(), 0600), 0);
    std::filesystem::create_directories(folder.Posix("folder.wav"));
    {
        // Sparse: over the cap without using the disk.
        std::ofstream big(folder.Posix("big.wav"), std::ios::binary);
        // Seeking to the limit and writing one byte makes the file exactly one byte larger than
        // allowed. The enclosing block closes the stream, so the size is final before the cases
        // run.
        big.seekp(static_cast<std::streamoff>(YSignalGeneratorEditorHarmonicsGenerator::MaxStoredSampleBytes));
        big.put('x');
    }
    // Same bytes as plain.wav, so the extension is the one thing that can get it refused.
    folder.Write("plain.txt", MonoWav(frames));

    const struct
    {
        const char* file;
        int32_t loaded;
    } cases[] = {{"pipe.wav", 0},  {"folder.wav", 0},  {"big.wav", 0},
                 {"plain.txt", 0}, {"missing.wav", 0}, {"plain.wav", 100}};
    for (const auto& c : cases) {
        // Without this, frames from an earlier case could pass for frames loaded in this one.
        outside.harmonics.sample.Clear();
        outside.harmonics.sampleFilePath = YString(folder.Wide(c.file).c_str());
        editor->ShowHarmonicsGenerator(nullptr);
        EXPECT_EQ(outside.harmonics.sample.length, c.loaded) << c.file;
    }
}

TEST_F(YSignalGeneratorEditorTest, TheSavedStateCarriesTheGeneratorUnderValue)
{
    outside.shapePosition = 12.5;
    outside.smoothness = 0.25;
    YXmlItem saved(YString("state"));
    EXPECT_TRUE(editor->SaveState(&saved));
    ASSERT_NE(saved.FindSubItem(YString("value")), nullptr);

    // Other values go in first, so the checks below can pass only if LoadState restores the saved
    // ones. Both saved numbers have an exact binary form, which makes plain equality fair.
    outside.shapePosition = 1.0;
    outside.smoothness = 0.0;
    editor->LoadState(&saved);
    EXPECT_EQ(outside.shapePosition, 12.5);
    EXPECT_EQ(outside.smoothness, 0.25);
    // LoadState is checked on the generator; Actualise then brings the editor's own values into
    // line with it.
    editor->Actualise();
    EXPECT_EQ(editor->shapeValue.GetValue(), 12.5);
    EXPECT_EQ(editor->smoothnessValue.GetValue(), 0.25);
}

TEST_F(YSignalGeneratorEditorTest, TheModeButtonsSwitchPanelsAndTheCurrentOneStaysOn)
{
    // The handler tells the modes apart by the sender, so the button is passed in the parameters
    // and no click is simulated.
    YOnNotifyParams harmonics{nullptr, editor->modeButtons[1]};
    editor->OnModeButton(&harmonics);
    EXPECT_EQ(outside.mode, 1);
    EXPECT_TRUE(editor->modeButtons[1]->IsSwitched());
    EXPECT_FALSE(editor->modeButtons[0]->IsSwitched());
    EXPECT_TRUE(editor->modePanels[1]->visible);
    EXPECT_FALSE(editor->modePanels[0]->visible);
    // Converting is offered in mode 0 and switched off in mode 1.
    EXPECT_FALSE(editor->convertButton->enabled);
    // The button of the current mode again: the mode stays and its button stays on.
    editor->OnModeButton(&harmonics);
    EXPECT_EQ(outside.mode, 1);
    EXPECT_TRUE(editor->modeButtons[1]->IsSwitched());

    YOnNotifyParams shape{nullptr, editor->modeButtons[0]};
    editor->OnModeButton(&shape);
    EXPECT_EQ(outside.mode, 0);
    EXPECT_TRUE(editor->convertButton->enabled);
}

// Among these cases kind 2 makes the shape a button and kinds 0 and 1 a tracker. A negative
// variant gives three columns and a positive one five; at variant 0 the kind decides, three for
// the tracker and five for the button.
TEST_F(YSignalGeneratorEditorTest, KindAndVariantChooseTheControlsAndTheGrid)
{
    const struct
    {
        int32_t kind;
        int32_t variant;
        int32_t columns;
        const char* shapeClass;
    } cases[] = {
        {0, 0, 3, "tracker"}, {2, 0, 5, "button"}, {2, -1, 3, "button"}, {1, -4, 3, "tracker"}, {0, 3, 5, "tracker"}};
    for (const auto& c : cases) {
        YSignalGeneratorReference own;
        auto* made = new YSignalGeneratorEditor(&window, YString("made"), own, c.kind, c.variant);
        YControl* trackers = YFindControlNamed(made, "Trackers");
        ASSERT_NE(trackers, nullptr);
        // The grid is taken from the last layout attached to the panel; the cast yields null if
        // that is another kind of layout.
        auto* grid = dynamic_cast<YLayoutGrid*>(trackers->layouts[trackers->layouts.GetCount() - 1]);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->columns, c.columns) << c.kind << "," << c.variant;
        YControl* shape = YFindControlNamed(made, "Shape");
        // The compact grid: Shape and Smoothness span the value and button columns.
        EXPECT_EQ(YLayoutGrid::GetColumnSpan(shape), c.columns == 3 ? 2 : 1) << c.kind << "," << c.variant;
        EXPECT_EQ(YLayoutGrid::GetColumnSpan(YFindControlNamed(made, "Smoothness")), c.columns == 3 ? 2 : 1);
        EXPECT_EQ(dynamic_cast<YTracker*>(shape) != nullptr, std::string(c.shapeClass) == "tracker") << c.kind;
        EXPECT_EQ(dynamic_cast<YValueButton*>(shape) != nullptr, std::string(c.shapeClass) == "button") << c.kind;
        // The editor must go before own does, which happens at the end of this pass, since it was
        // built on that reference.
        delete made;
    }
}

TEST_F(YSignalGeneratorEditorTest, TheHarmonicAxisHasALabelPerHarmonicAndTheEnds)
{
    // A large count comes first, then the smallest, then one in between, so labels left over from
    // a longer axis would show. A count of 1 leaves just the two ends, 0.0 and 1.0.
    for (int32_t count : {256, 1, 7}) {
        outside.harmonics.count = count;
        // The count is changed behind the editor's back, so the axis has to be rebuilt explicitly.
        editor->RebuildHarmonicAxis();
        ASSERT_EQ(editor->harmonicAxis.GetLabelCount(), count + 1);
        EXPECT_EQ(editor->harmonicAxis.GetLabel(count).value, 1.0);
        EXPECT_EQ(editor->harmonicAxis.GetLabel(0).value, 0.0);
        // The harmonic editor points at this very axis, so a rebuild reaches it without being
        // assigned again.
        EXPECT_EQ(editor->harmonicEditors[0]->defaultAxisX, &editor->harmonicAxis);
    }
}

namespace {

// Stores the calls in order, so comparing the whole list checks the kind, the index and that there
// was no further call.
class RecordingListener : public YModulationEditorListener
{
public:
    void OnModulationEditorEvent(int32_t event, int32_t index) override { calls.push_back({event, index}); }
    std::vector<std::pair<int32_t, int32_t>> calls;
};

} // namespace

// Three listeners are each registered for one kind, then one control of each kind is moved. Each
// list must hold its own event alone, which also shows that the other two kinds did not leak into
// it.
TEST_F(YSignalGeneratorEditorTest, ModulationListenersHearTheEventsOfTheirKind)
{
    RecordingListener shape, harmonic, phase;
    YModulationEditor* modulation = editor;
    modulation->AddListener(YModulationEditor::ShapeEvent, &shape);
    modulation->AddListener(YModulationEditor::ShapeHarmonicPhaseEvent, &harmonic);
    modulation->AddListener(YModulationEditor::PhaseEvent, &phase);

    editor->ShowAdvancedSettings(nullptr);
    // The fifth harmonic has index 3, as the indices begin at harmonic 2.
    static_cast<YControlValue*>(YFindControlNamed(editor->advancedWindow, "5phase"))->StepValue(1, false);
    static_cast<YControlValue*>(YFindControlNamed(editor, "Smoothness"))->StepValue(1, false);
    YSystemEvent wheel = Event(YSystemEvent::Wheel, 0, 0);
    wheel.wheelDelta = 120;
    editor->viewer->OnEvent(&wheel);
    Drain();
    EXPECT_EQ(harmonic.calls,
              (std::vector<std::pair<int32_t, int32_t>>{{YModulationEditor::ShapeHarmonicPhaseEvent, 3}}));
    EXPECT_EQ(shape.calls, (std::vector<std::pair<int32_t, int32_t>>{{YModulationEditor::ShapeEvent, 0}}));
    EXPECT_EQ(phase.calls, (std::vector<std::pair<int32_t, int32_t>>{{YModulationEditor::PhaseEvent, 0}}));

    modulation->RemoveListener(YModulationEditor::ShapeEvent, &shape);
    static_cast<YControlValue*>(YFindControlNamed(editor, "Smoothness"))->StepValue(1, false);
    Drain();
    // Still the one call from before: the second step came after the removal.
    EXPECT_EQ(shape.calls.size(), 1u);

    // Refresh takes the settings back from the generator.
    outside.smoothness = 0.75;
    // Changing the generator's field directly does not tell the editor; Refresh copies it into the
    // editor's value.
    modulation->Refresh();
    EXPECT_EQ(editor->smoothnessValue.GetValue(), 0.75);
}

TEST_F(YSignalGeneratorEditorTest, TheHelpNamesTheEditorAndDescribesIt)
{
    editor->SetHelpText(YString("own"));
    YXmlItem help(YString("help"));
    editor->WriteHelp(&help);
    EXPECT_EQ(help.GetAttribute(YString("info")), YString("own"));
    EXPECT_EQ(help.GetAttribute(YString("controlname")), YString("Signal-generator editor"));
    const YString text = help.GetAttribute(YString("control"));
    // A result of 0 means the text begins with this sentence. The next check wants more than 0, so
    // its phrase must occur further on, as -1 stands for not found.
    EXPECT_EQ(text.FindNoCase(YString("Signal-generator is an incredible way to select a custom shape.")), 0);
    EXPECT_GT(text.FindNoCase(YString("add harmonics and much more.")), 0);
}

TEST(YSignalGeneratorEditorXml, TheElementMakesAnEditorOnItsOwnGeneratorWithTheNamedShape)
{
    // The registrations belong to the loader and not to a test object, so they are added once per
    // process even if the test is repeated.
    static std::once_flag registered;
    std::call_once(registered, [] {
        YControl::YXmlLoader::AddLayerRegistration(&YRegisterControlCreators);
        YControl::YXmlLoader::AddLayerRegistration(&YRegisterGraphCreators);
    });
    YGuiEnvironment gui;
    YPanel root(nullptr, YString("root"), false);
    const std::string xml = R"(<panel><signalgeneratoreditor id="a"/><signalgeneratoreditor type="Saw"/></panel>)";
    YMemoryStream stream;
    stream.Write(xml.data(), static_cast<int32_t>(xml.size()));
    // Writing left the position at the end, so loading would find nothing without going back.
    stream.Seek(0, YStreamOrigin::Begin);
    YXmlItem item;
    ASSERT_TRUE(item.Load(stream));
    root.LoadFromXml(&item);
    ASSERT_EQ(root.children.GetCount(), 2);
    auto* plain = dynamic_cast<YSignalGeneratorEditor*>(root.children[0]);
    auto* saw = dynamic_cast<YSignalGeneratorEditor*>(root.children[1]);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(saw, nullptr);
    // Without a type the element keeps the default position 5; "Saw" selects 12. The children
    // stand in the order of their elements.
    EXPECT_EQ(plain->GetGenerator()->shapePosition, 5.0);
    EXPECT_EQ(saw->GetGenerator()->shapePosition, 12.0);
    EXPECT_NE(plain->GetGenerator(), saw->GetGenerator());
}

TEST_F(YSignalGeneratorEditorTest, ANarrowPreviewDrawsOneColumnAtPhaseZeroAndASmallerOneOnlyTheCentreLine)
{
    YSignalGeneratorViewer* viewer = editor->viewer;
    // The edges take one pixel each and the curve seven more across: a right edge of 10 leaves 9 -
    // 1 - 7 = 1 column, 9 leaves none and 40 leaves 31. Half the height left must be at least 1: a
    // bottom of 10 gives (9 - 1 - 7) / 2 = 0, while 11 gives 1.
    const struct
    {
        YRectangle rect;
        int32_t fills;
    } cases[] = {{{0, 0, 10, 40}, 1}, {{0, 0, 9, 40}, 0}, {{0, 0, 40, 10}, 0}, {{0, 0, 40, 11}, 31}};
    for (const auto& c : cases) {
        viewer->contentRect = c.rect;
        YRecordingDrawer drawer;
        viewer->PaintContent(&drawer);
        std::vector<std::string> fills;
        // Only fills are counted, as the columns are fills and the centre line is drawn by another
        // call.
        for (const std::string& call : drawer.calls)
            if (call.rfind("fill ", 0) == 0)
                fills.push_back(call);
        EXPECT_EQ(static_cast<int32_t>(fills.size()), c.fills) << c.rect.right << "x" << c.rect.bottom;
        if (c.fills == 1 && fills.size() == 1) {
            // The only column is x = left + 5, sampled at phase 0.
            const double base = c.rect.bottom - 1 - 4;
            const int32_t h = (c.rect.bottom - 1 - 1 - 7) / 2;
            // For a bottom of 40 the base is 35 and h is 15. A first sample of 0 gives floor(35 -
            // 15 + 0.5) = 20, which is also the centre row, so the column is one pixel high.
            const auto yi = static_cast<int32_t>(std::floor(base - h * (1.0 + outside.table[0]) + 0.5));
            const int32_t mid = (1 + c.rect.bottom - 1) / 2;
            // The blank at the end of the prefix keeps row 2 from matching row 20. What follows
            // the rectangle in the call is not checked.
            EXPECT_EQ(fills[0].rfind("fill 5 " + std::to_string(std::min(yi, mid)) + " 5 " +
                                         std::to_string(std::max(yi, mid)) + " ",
                                     0),
                      0u)
                << fills[0];
        }
    }
}

TEST_F(YSignalGeneratorEditorTest, TheCursorShowsThePhaseDrag)
{
    YSignalGeneratorViewer* viewer = editor->viewer;
    YCursor* custom = nullptr;
    EXPECT_EQ(viewer->GetCursor(0, 0, custom), 12); // "arrowlr"
    YSystemEvent press = Event(YSystemEvent::LeftDown, 0, 0);
    viewer->OnEvent(&press);
    EXPECT_EQ(viewer->GetCursor(0, 0, custom), 13); // "hollow"
    YSystemEvent release = Event(YSystemEvent::LeftUp, 0, 0);
    viewer->OnEvent(&release);
    // Without a phase to change there is nothing to drag, so the drag cursor must not be offered.
    viewer->phase = nullptr;
    EXPECT_NE(viewer->GetCursor(0, 0, custom), 12);
}

// The kind carries over to the controls of the harmonics window: 0 gives trackers, 1 knobs and 2
// value buttons. Kind 1 differs from the main panel, where the shape is still a tracker.
TEST_F(YSignalGeneratorEditorTest, TheHarmonicsWindowBuildsTheEditorsKindOfValueControl)
{
    for (int32_t kind : {0, 1, 2}) {
        YSignalGeneratorReference own;
        auto* made = new YSignalGeneratorEditor(&window, YString("made"), own, kind, 0);
        made->ShowHarmonicsGenerator(nullptr);
        YControl* slope = YFindControlNamed(made->harmonicsWindow, "Slope");
        ASSERT_NE(slope, nullptr);
        EXPECT_EQ(dynamic_cast<YTracker*>(slope) != nullptr, kind == 0) << kind;
        EXPECT_EQ(dynamic_cast<YKnob*>(slope) != nullptr, kind == 1) << kind;
        EXPECT_EQ(dynamic_cast<YValueButton*>(slope) != nullptr, kind == 2) << kind;
        // A knob fills its row and labels itself; the others have a label beside them.
        EXPECT_EQ(YLayoutGrid::GetColumnSpan(slope), kind == 1 ? 2 : 1) << kind;
        EXPECT_EQ(YFindControlNamed(made->harmonicsWindow, "SlopeLabel") != nullptr, kind != 1) << kind;
        // Deleted within the pass because own, which the editor was built on, ends with it.
        delete made;
    }
}
