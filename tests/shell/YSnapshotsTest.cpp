// The shell's settings snapshots: switching, A/B, selection by MIDI program change on the GUI
// thread, and the "ABCD morphing" window, with the host's view of each change.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#define YOMBREL_DEFINE_ALLOCATION_HOOKS
#include "support/YAllocationCounter.h"

#include "core/YStoreContext.h"
#include "gui/controls/YSelector.h"
#include "gui/core/events/YSystemEvent.h"
#include "gui/core/window/YWindowSystemMSWindows.h"
#include "platform/vst2/aeffectx.h"
#include "plugin/YPluginWindowServices.h"
#include "plugin/vst2/YAudioPluginVSTAdapter.h"
#include "product/YOmbrelAudioEffectPlugin.h"
#include "shell/ABCDEditor.h"
#include "shell/YCorvalenAudioEffectPlugin.h"
#include "shell/YSpecialEventTarget.h"
#include "system/YClipboard.h"
#include "support/YGuiTestKit.h"
#include "support/YModalAnswer.h"

namespace {

// What the host hears, and on which thread.
class ThreadRecordingAdapter : public YAudioPluginAdapter
{
public:
    // Counts each message and, separately, those that arrive on a thread other than the one that
    // built the adapter. The counters are atomic because a test may have a second thread running.
    // The indices share the 64 slots of last, so parameter 70 lands in slot 6.
    void SendAutomation(int32_t index, double value) override
    {
        sent.fetch_add(1);
        if (std::this_thread::get_id() != gui)
            offThread.fetch_add(1);
        last[index % 64] = value;
    }
    void GenerateMIDIEvent(int32_t, const uint8_t[4]) override {}
    // Taken at construction, so the adapter has to be built on the thread that plays the GUI
    // thread; the fixture does so on the test's own thread.
    std::thread::id gui = std::this_thread::get_id();
    std::atomic<int> sent{0};
    std::atomic<int> offThread{0};
    double last[64] = {};
};

// Builds a shell around the effect's interface and hands its ownership to the caller. The
// factory's result is cast without a run-time check, so it must really be a
// YCorvalenAudioEffectPlugin.
std::unique_ptr<YCorvalenAudioEffectPlugin> MakeShell()
{
    return std::unique_ptr<YCorvalenAudioEffectPlugin>(
        static_cast<YCorvalenAudioEffectPlugin*>(YCreateEffectShellInstance(&YOmbrelAudioEffectPluginInterface)));
}

// Sends a MIDI program change as a host would: channel 4 and program 11 give the bytes C4 0B 00
// 00. Nothing is masked here, so the channel must be 0 to 15 and the program 0 to 127.
void ProgramChange(YAudioPlugin& plugin, int channel, int program)
{
    const uint8_t bytes[4] = {static_cast<uint8_t>(0xC0 | channel), static_cast<uint8_t>(program), 0, 0};
    plugin.ProcessMIDIEvent(0, bytes);
}

// Delivers what waits for the GUI thread, which is when a recorded program change becomes a
// switch. A failed assertion leaves just this helper; the calling test goes on.
void DrainGuiThread()
{
    ASSERT_NE(YThePluginWindowServices, nullptr);
    YThePluginWindowServices->ProcessEvents();
}

std::vector<double> Values(YAudioPlugin& plugin)
{
    std::vector<double> values(plugin.GetParameterCount());
    for (int32_t i = 0; i < plugin.GetParameterCount(); ++i)
        values[i] = plugin.GetParameter(i);
    return values;
}

// Equal up to the decimal text of a stored setting.
testing::AssertionResult Near(const std::vector<double>& got, const std::vector<double>& expected)
{
    // The sizes come first because the loop indexes expected with the positions of got.
    if (got.size() != expected.size())
        return testing::AssertionFailure() << got.size() << " values, not " << expected.size();
    for (size_t i = 0; i < got.size(); ++i)
        if (std::fabs(got[i] - expected[i]) > 1e-9)
            return testing::AssertionFailure() << "parameter " << i << ": " << got[i] << ", not " << expected[i];
    return testing::AssertionSuccess();
}

// Gives every parameter of the effect a value of its own for the snapshot k and answers what
// the parameters then report. The MIDI controller records stay off (a record that is off
// keeps no values in the settings) and the preset trigger is no setting of a snapshot.
std::vector<double> SetDistinctValues(YAudioPlugin& plugin, int k)
{
    // rfind at position 0 tests for a prefix. The step of 0.21 per snapshot keeps one parameter's
    // values apart for k from 0 to 3, and fmod keeps them below 1: k = 2 and i = 10 give 0.13 +
    // 0.42 + 0.70 = 1.25, hence 0.25.
    for (int32_t i = 0; i < plugin.GetParameterCount(); ++i)
        if (const std::string id = plugin.GetParameterID(i).ToStdString();
            id.rfind("MIDI", 0) != 0 && id.rfind("Preset trigger", 0) != 0)
            plugin.SetParameter(i, std::fmod(0.13 + 0.21 * k + 0.07 * i, 1.0), true);
    // Read back rather than computed, because a parameter may hold a value near the one it was
    // given instead of that value itself.
    return Values(plugin);
}

// The order of the members matters: the shell is declared last and so destroyed first, while the
// recording host and the GUI environment still exist.
class Snapshots : public testing::Test
{
protected:
    void SetUp() override
    {
        shell = MakeShell();
        ASSERT_NE(shell, nullptr);
        // Attached after creation, so the counters start at zero for the test whatever happened
        // while the shell was built.
        shell->adapter = &host;
    }
    void TearDown() override
    {
        // The pointer is null when a test has released the shell to another owner.
        if (shell != nullptr)
            shell->adapter = nullptr;
    }

    YGuiEnvironment gui{new YWindowSystemMSWindows};
    ThreadRecordingAdapter host;
    std::unique_ptr<YCorvalenAudioEffectPlugin> shell;
};

TEST_F(Snapshots, SwitchingFromAToCThenABTwiceReturnsToAThenToC)
{
    const std::vector<double> a = SetDistinctValues(*shell, 0);
    // A second, fresh shell supplies the settings of creation; it lives until the end of this
    // statement, and Values returns a copy.
    const std::vector<double> creation = Values(*MakeShell());
    shell->SelectSnapshot(2);
    EXPECT_EQ(shell->GetCurrentSnapshot(), 2);
    EXPECT_EQ(shell->GetPreviousSnapshot(), 0);
    // A snapshot never visited holds the settings of creation.
    EXPECT_TRUE(Near(Values(*shell), creation));
    // The host is attached since SetUp, yet the total equals one message per parameter: setting
    // the distinct values, with true as the last argument, added none, and the switch sent them
    // all.
    EXPECT_EQ(host.sent.load(), shell->GetParameterCount());

    // A/B swaps the current and the previous index: (2, 0) becomes (0, 2), and the next call turns
    // it back to (2, 0).
    shell->ShowPreviousSnapshot();
    EXPECT_EQ(shell->GetCurrentSnapshot(), 0);
    EXPECT_TRUE(Near(Values(*shell), a));
    shell->ShowPreviousSnapshot();
    EXPECT_EQ(shell->GetCurrentSnapshot(), 2);
    EXPECT_EQ(shell->GetPreviousSnapshot(), 0);
    EXPECT_TRUE(Near(Values(*shell), creation));

    // The current one again: no store, no load, no host update.
    const int sent = host.sent.load();
    shell->SelectSnapshot(2);
    EXPECT_EQ(host.sent.load(), sent);
}

TEST_F(Snapshots, BeforeAnySwitchABSelectsB)
{
    // -1 stands for "no snapshot left yet"; A/B then falls back to index 1.
    EXPECT_EQ(shell->GetPreviousSnapshot(), -1);
    shell->ShowPreviousSnapshot();
    EXPECT_EQ(shell->GetCurrentSnapshot(), 1);
    EXPECT_EQ(shell->GetPreviousSnapshot(), 0);
}

TEST_F(Snapshots, ASwitchThroughThePresetsSelectorWaitsForItsChangeEvent)
{
    ASSERT_TRUE(shell->CreateEditor());
    auto* editor = dynamic_cast<YControl*>(shell->GetEditor());
    ASSERT_NE(editor, nullptr);
    // The selector as the control bar builds it: entries A to H, bound to the index.
    auto* selector = new YSelector(editor, YString("presets"));
    for (const char* letter : {"A", "B", "C", "D", "E", "F", "G", "H"})
        selector->AddItem(YContentRef(YString::CopyFromAnsi(letter), YContentData::DefaultTextFlags));
    selector->SelectItem(YValueBinding<int32_t>(&shell->selectedSnapshot), false);
    // This connection makes the switch: the selector's change event reaches OnChangePreset, and
    // until that event is delivered only the bound index has moved.
    selector->onChange.Connect<&YCorvalenAudioEffectPlugin::YSpecialEventTarget::OnChangePreset>(
        &shell->GetEventTarget());
    shell->presetsSelector = selector;

    // With a selector present, A/B goes through it. The bound index changes at once, while the
    // current snapshot follows when the queue is drained.
    shell->ShowPreviousSnapshot();
    EXPECT_EQ(shell->selectedSnapshot, 1);
    EXPECT_EQ(shell->GetCurrentSnapshot(), 0);
    DrainGuiThread();
    EXPECT_EQ(shell->GetCurrentSnapshot(), 1);
    EXPECT_EQ(selector->GetSelection(), 1);

    // A program change sets the selection without its event and switches at once.
    ProgramChange(*shell, 4, 11);
    DrainGuiThread();
    EXPECT_EQ(shell->GetCurrentSnapshot(), 3);
    EXPECT_EQ(selector->GetSelection(), 3);
    shell->DestroyEditor();
    // The selector was built as a child of the editor, so the shell must drop its pointer when the
    // editor goes.
    EXPECT_EQ(shell->presetsSelector, nullptr);
}

TEST_F(Snapshots, ProgramNineOnAnyChannelSelectsBOnceTheEditorHasBeenCreated)
{
    // Before the first editor nothing is recorded.
    ProgramChange(*shell, 0, 9);
    DrainGuiThread();
    EXPECT_EQ(shell->GetCurrentSnapshot(), 0);

    ASSERT_TRUE(shell->CreateEditor());
    // Clears whatever creating the editor may have queued, so that the later drains deliver the
    // program changes alone.
    DrainGuiThread();
    // The editor's window closes; the editor stays.
    shell->CloseEditor();
    ASSERT_NE(shell->GetEditor(), nullptr);
    // The lowest, a middle and the highest channel, to show that the channel has no part in the
    // choice.
    for (int channel : {0, 5, 15}) {
        SCOPED_TRACE(channel);
        // Back to A before the counters are cleared: from the second round on B is current, and
        // this switch itself sends to the host.
        shell->SelectSnapshot(0);
        host.sent = 0;
        host.offThread = 0;
        // From an audio-like thread: the switch and the host's update wait for the GUI thread.
        std::thread audio([&] { ProgramChange(*shell, channel, 9); });
        // Joined before the checks, so the program change has been fully processed and the
        // unchanged snapshot shows waiting rather than a late thread.
        audio.join();
        EXPECT_EQ(shell->GetCurrentSnapshot(), 0);
        EXPECT_EQ(host.sent.load(), 0);
        DrainGuiThread();
        // 9 % 8 = 1, so B.
        EXPECT_EQ(shell->GetCurrentSnapshot(), 1);
        EXPECT_EQ(host.sent.load(), shell->GetParameterCount());
        EXPECT_EQ(host.offThread.load(), 0);
    }
    // Programs 0, 8, 16 ... select A; the latest of several waiting ones wins.
    ProgramChange(*shell, 2, 16);
    // 16 % 8 = 0 would give A and 127 % 8 = 7 gives H. Both arrive before the drain, and the later
    // one decides.
    ProgramChange(*shell, 2, 127);
    DrainGuiThread();
    EXPECT_EQ(shell->GetCurrentSnapshot(), 7);
}

// The least a VST 2 host must answer: 2400 as its version, that is VST 2.4, and 0 to every other
// request.
VstIntPtr VSTCALLBACK QuietHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}

TEST_F(Snapshots, TheAudioThreadsBlockWithAProgramChangeAllocatesNothing)
{
    // The recording host is detached because the VST adapter takes its place. After release() the
    // fixture no longer deletes the plug-in, and TearDown finds a null pointer.
    shell->adapter = nullptr;
    YCorvalenAudioEffectPlugin* plugin = shell.release();
    YAudioPluginVSTAdapter vst(&QuietHost, plugin);
    AEffect* effect = vst.getAeffect();
    constexpr int kBlock = 256;
    // Rate and block size are given before the effect is switched on with effMainsChanged, the
    // usual order of a VST 2 host.
    effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, 48000.0f);
    effect->dispatcher(effect, effSetBlockSize, 0, kBlock, nullptr, 0.0f);
    effect->dispatcher(effect, effMainsChanged, 0, 1, nullptr, 0.0f);
    // Needed for the test to mean anything: without an editor created first, program changes are
    // not recorded.
    ASSERT_TRUE(plugin->CreateEditor());
    DrainGuiThread();

    std::vector<float> channels[6];
    float* inputs[4];
    float* outputs[2];
    for (int c = 0; c < 6; ++c) {
        // Six buffers of 256 samples: 0 to 3 become the inputs, 4 and 5 the outputs 0 and 1.
        channels[c].assign(kBlock, 0.25f);
        (c < 4 ? inputs[c] : outputs[c - 4]) = channels[c].data();
    }
    VstMidiEvent change{};
    change.type = kVstMidiType;
    change.byteSize = sizeof change;
    // 0xC3 is a program change on channel 3, counted from 0. The program byte is filled in for
    // each round.
    change.midiData[0] = static_cast<char>(0xC3);
    VstEvents events{};
    events.numEvents = 1;
    events.events[0] = reinterpret_cast<VstEvent*>(&change);
    // One block first, so that buffers sized on first use are there.
    effect->processReplacing(effect, inputs, outputs, kBlock);
    // These select 1, 2 and 5. Each differs from the snapshot current at that moment, so every
    // round asks for a real switch.
    for (int program : {9, 2, 13}) {
        SCOPED_TRACE(program);
        change.midiData[1] = static_cast<char>(program);
        // Starts at -1 so that a thread that never reached the count cannot pass for one without
        // allocations.
        int64_t allocations = -1;
        std::thread audio([&] {
            // Opened inside the thread body, which leaves the cost of creating the thread itself
            // out of the count. Events go in before the block they belong to, as a host delivers
            // them.
            YAllocationCounter::ThreadScope scope;
            effect->dispatcher(effect, effProcessEvents, 0, 0, &events, 0.0f);
            effect->processReplacing(effect, inputs, outputs, kBlock);
            allocations = scope.Count();
        });
        audio.join();
        EXPECT_EQ(allocations, 0);
        DrainGuiThread();
        EXPECT_EQ(plugin->GetCurrentSnapshot(), program % 8);
    }
}

TEST_F(Snapshots, CopyThenPasteIntoAnotherInstanceGivesItsCurrentSnapshotTheSettings)
{
    const std::vector<double> copied = SetDistinctValues(*shell, 2);
    shell->CopySettingsToClipboard();

    auto other = MakeShell();
    ThreadRecordingAdapter otherHost;
    other->adapter = &otherHost;
    const std::vector<double> untouched = Values(*other);
    other->SelectSnapshot(3);
    // Upsampling and channel mode are given values here so that the checks below can show that a
    // paste leaves both alone.
    other->upsamplingValue.SetValue(4);
    other->UpdateUpsamplingFactor();
    other->channelModeRequested = 1;
    // Cleared because the switch to snapshot 3 has already sent to this host.
    otherHost.sent = 0;
    other->PasteSettingsFromClipboard();
    EXPECT_TRUE(Near(Values(*other), copied));
    EXPECT_EQ(otherHost.sent.load(), other->GetParameterCount());
    EXPECT_EQ(other->GetCurrentSnapshot(), 3);
    EXPECT_EQ(other->GetUpsamplingFactor(), 4);
    EXPECT_EQ(other->channelModeRequested, 1);
    // Its other snapshots keep their settings.
    other->SelectSnapshot(0);
    EXPECT_TRUE(Near(Values(*other), untouched));
    // otherHost was declared after other and is destroyed before it, so the shell must let go of
    // the pointer first.
    other->adapter = nullptr;

    // Text alone on the clipboard: nothing changes, the host hears nothing.
    YClipboard::SetText(YString("<YAudioPluginSettings/>"));
    const std::vector<double> before = Values(*shell);
    const int sent = host.sent.load();
    shell->PasteSettingsFromClipboard();
    EXPECT_TRUE(Near(Values(*shell), before));
    EXPECT_EQ(host.sent.load(), sent);
}

// Records the pad's shapes; state colour 7 is half-transparent red, 1 is green.
class ShapeDrawer : public YRecordingDrawer
{
public:
    // The alphas are 0x80 = 128 for state 7 and 0xC0 = 192 for state 1; these are the numbers the
    // expected strings are worked out from. Other states are opaque black.
    YColor GetStateColor(int32_t index) override
    {
        return YColor::FromValue(index == 7 ? 0x80FF0000u : index == 1 ? 0xC000FF00u : 0xFF000000u);
    }
    void MoveTo(const YVector2DT<int32_t>& point) override { pen = point; }
    void LineTo(const YVector2DT<int32_t>& point, YColor colour, YColorOp) override
    {
        // A line runs from where the pen stands, and its end becomes the start of the next, so
        // MoveTo leaves no entry of its own.
        calls.push_back("line " + Point(pen) + " " + Point(point) + " " + Alpha(colour));
        pen = point;
    }
    void FillCircle(int32_t x, int32_t y, int32_t radius, YColor colour, YColorOp) override
    {
        calls.push_back("disc " + Point({x, y}) + " r" + std::to_string(radius) + " " + Alpha(colour));
    }
    void Circle(int32_t x, int32_t y, int32_t radius, YColor colour, YColorOp) override
    {
        calls.push_back("ring " + Point({x, y}) + " r" + std::to_string(radius) + " " + Alpha(colour));
    }
    static std::string Point(const YVector2DT<int32_t>& p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
    // Lines, discs and rings are recorded with their alpha only, so a wrong hue in them would not
    // show.
    static std::string Alpha(YColor c) { return "a" + std::to_string(c.alpha); }
    YVector2DT<int32_t> pen{0, 0};
};

TEST_F(Snapshots, ThePadPaintsItsGuidesCornersAndHandle)
{
    YCorvalenAudioEffectPlugin::ABCDEditor window(nullptr, shell.get());
    window.contentRect = {0, 0, 315, 315};
    window.x = 0.25;
    window.y = 0.5;
    ShapeDrawer drawer;
    // The handle's centre is 8 + 300 times the position: 8 + 0.25 x 300 = 83 and 8 + 0.5 x 300 =
    // 158. The line alpha is 129 x 80 >> 8 = 40, the fill's 193 x 60 >> 8 = 45.
    window.PaintContent(&drawer);
    // Lines at alpha ((128 + 1) x 80) >> 8, the handle's fill at ((192 + 1) x 60) >> 8.
    const std::vector<std::string> expected = {
        "line 0,0 315,315 a40",
        "line 0,315 315,0 a40",
        "line 157,0 157,315 a40",
        "line 0,157 315,157 a40",
        "disc 157,157 r3 a128",
        "fill 0 0 16 16 80ff0000 op " + std::to_string(static_cast<int>(YColorOp::Alphablend)),
        "fill 299 0 315 16 80ff0000 op " + std::to_string(static_cast<int>(YColorOp::Alphablend)),
        "fill 0 299 16 315 80ff0000 op " + std::to_string(static_cast<int>(YColorOp::Alphablend)),
        "fill 299 299 315 315 80ff0000 op " + std::to_string(static_cast<int>(YColorOp::Alphablend)),
        "disc 83,158 r8 a45",
        "ring 83,158 r8 a192",
        "disc 83,158 r2 a192",
    };
    // The order counts as well as the content: guides first, then the corners, and the handle last
    // so that it lies on top.
    EXPECT_EQ(drawer.calls, expected);
}

TEST_F(Snapshots, ThePadJumpsToAClickDragsWithItsGrabAndShowsItsCursors)
{
    YCorvalenAudioEffectPlugin::ABCDEditor window(nullptr, shell.get());
    window.contentRect = {0, 0, 315, 315};
    // Hands events straight to the window, with no message loop, and returns whether it took them.
    const auto send = [&](int32_t type, int32_t px, int32_t py) {
        YSystemEvent event;
        event.type = type;
        event.x = px;
        event.y = py;
        return window.OnEvent(&event);
    };
    YCursor* custom = nullptr;
    // Off the handle: the handle jumps under the pointer.
    EXPECT_TRUE(send(YSystemEvent::LeftDown, 158, 83));
    EXPECT_DOUBLE_EQ(window.x, 0.5);
    EXPECT_DOUBLE_EQ(window.y, 0.25);
    // The point (20, 250) lies far from the handle, so the drag alone decides the cursor.
    EXPECT_EQ(window.GetCursor(20, 250, custom), 13); // "hollow" while dragging
    // (188 - 8) / 300 = 0.6 and (113 - 8) / 300 = 0.35.
    EXPECT_TRUE(send(YSystemEvent::MouseMove, 188, 113));
    EXPECT_DOUBLE_EQ(window.x, 0.6);
    EXPECT_DOUBLE_EQ(window.y, 0.35);
    EXPECT_TRUE(send(YSystemEvent::LeftUp, 188, 113));
    EXPECT_FALSE(window.dragging);
    // With the button up a move is not taken and the position stays.
    EXPECT_FALSE(send(YSystemEvent::MouseMove, 250, 250));
    EXPECT_DOUBLE_EQ(window.x, 0.6);
    // On the handle (180..196, 105..121): no jump, the grab offset stays.
    EXPECT_EQ(window.GetCursor(190, 115, custom), 9); // "move"
    EXPECT_TRUE(send(YSystemEvent::LeftDown, 190, 115));
    EXPECT_DOUBLE_EQ(window.x, 0.6);
    EXPECT_TRUE(send(YSystemEvent::MouseMove, 200, 120));
    EXPECT_DOUBLE_EQ(window.x, 194.0 / 300);
    EXPECT_DOUBLE_EQ(window.y, 114.0 / 300);
    // Beyond the pad the position is held to it.
    EXPECT_TRUE(send(YSystemEvent::MouseMove, 900, -50));
    EXPECT_EQ(window.x, 1.0);
    EXPECT_EQ(window.y, 0.0);
    EXPECT_TRUE(send(YSystemEvent::LeftUp, 900, -50));
}

class Morph : public Snapshots
{
protected:
    void SetUp() override
    {
        // The base creates the shell, so it has to run before anything below touches it.
        Snapshots::SetUp();
        // Distinct settings in A to D, then F current.
        for (int k = 0; k < 4; ++k) {
            // Leaving a snapshot stores its live values, so each pass fills one corner and the
            // next selection saves it; D is saved by the switch to F.
            shell->SelectSnapshot(k);
            corners.push_back(SetDistinctValues(*shell, k));
        }
        shell->SelectSnapshot(5);
        shell->RefreshCurrentSnapshot();
        // Cleared last, so the tests count only what they cause themselves.
        host.sent = 0;
    }

    std::vector<std::vector<double>> corners;
};

TEST_F(Morph, TheHandleOnCornerAGivesAAndTheCentreTheMeanOfTheFour)
{
    YCorvalenAudioEffectPlugin::ABCDEditor window(nullptr, shell.get());
    // F is current: the window opens in the centre.
    EXPECT_EQ(window.x, 0.5);
    EXPECT_EQ(window.y, 0.5);
    window.x = 0;
    window.y = 0;
    window.ApplyMorph();
    EXPECT_TRUE(Near(Values(*shell), corners[0]));
    // No exact number, since a parameter that already stands at its target is not sent.
    EXPECT_GT(host.sent.load(), 0);

    window.x = 0.5;
    window.y = 0.5;
    window.ApplyMorph();
    // The mean as each parameter can hold it.
    auto reference = MakeShell();
    for (int32_t i = 0; i < shell->GetParameterCount(); ++i)
        reference->SetParameter(i, (corners[0][i] + corners[1][i] + corners[2][i] + corners[3][i]) / 4, true);
    const std::vector<double> expected = Values(*reference);
    const std::vector<double> morphed = Values(*shell);
    for (int32_t i = 0; i < shell->GetParameterCount(); ++i)
        EXPECT_NEAR(morphed[i], expected[i], 1e-6) << shell->GetParameterID(i).ToStdString();

    // Again at the same place: only what stands more than 0.00001 off its target (a value a
    // parameter cannot hold) is set and sent again.
    int offTarget = 0;
    for (int32_t i = 0; i < shell->GetParameterCount(); ++i) {
        const double target = (corners[0][i] + corners[1][i] + corners[2][i] + corners[3][i]) / 4;
        offTarget += std::fabs(target - morphed[i]) > 0.00001 ? 1 : 0;
    }
    const int sent = host.sent.load();
    window.ApplyMorph();
    EXPECT_EQ(host.sent.load(), sent + offTarget);
}

TEST_F(Morph, OpeningTheWindowChangesNoLiveParameterWhileAudioRuns)
{
    // Rate and channel counts are set before the audio thread starts, as ProcessBlock depends on
    // them.
    shell->SetSampleRate(48000.0);
    shell->SetChannelCounts(2, 2);
    const std::vector<double> live = Values(*shell);
    constexpr int N = 128;
    std::vector<float> buffers[4];
    for (auto& buffer : buffers)
        buffer.assign(N, 0.25f);
    // Only the first two slots have buffers; the remaining pointers are null.
    float* inputs[YAudioPlugin::SlotCount] = {buffers[0].data(), buffers[1].data()};
    float* outputs[YAudioPlugin::SlotCount] = {buffers[2].data(), buffers[3].data()};
    std::atomic<bool> done{false};
    std::atomic<int> blocks{0};
    std::atomic<int> changed{0};
    std::thread audio([&] {
        while (!done.load()) {
            shell->ProcessBlock(inputs, outputs, N, true);
            // Compared exactly: a value that moved for a single block while the window read the
            // corners would be noticed here.
            if (Values(*shell) != live)
                changed.fetch_add(1);
            blocks.fetch_add(1);
        }
    });
    // Waits until audio is really running, so that the windows open between blocks and not before
    // the first.
    while (blocks.load() < 4)
        std::this_thread::yield();
    for (int pass = 0; pass < 3; ++pass) {
        YCorvalenAudioEffectPlugin::ABCDEditor window(nullptr, shell.get());
        EXPECT_EQ(window.values.GetCount(), shell->GetParameterCount());
        // The window keeps its own copy of the corners, by parameter and then by corner: value[1]
        // of entry 0 is what B holds for parameter 0.
        EXPECT_NEAR(window.values[0].value[1], corners[1][0], 1e-9);
    }
    const int seen = blocks.load();
    // Four more blocks after the last window has closed, to catch a change that shows late.
    while (blocks.load() < seen + 4)
        std::this_thread::yield();
    done = true;
    audio.join();
    EXPECT_EQ(changed.load(), 0);
    EXPECT_EQ(host.sent.load(), 0);
    EXPECT_EQ(Values(*shell), live);
}

// Runs the window modally: a click into the pad, then the closing key.
void RunMorphWindow(YCorvalenAudioEffectPlugin& shell, UINT closingKey, std::vector<YModalAnswer::Step> after = {})
{
    // The steps are taken one after the other while OnPresetMorph holds the modal loop. Capturing
    // by reference works because the steps run before this function returns.
    std::vector<YModalAnswer::Step> steps = {
        [&](YControl* window) {
            auto* morph = dynamic_cast<YCorvalenAudioEffectPlugin::ABCDEditor*>(window);
            ASSERT_NE(morph, nullptr);
            // Onto corner D.
            YSystemEvent down;
            down.type = YSystemEvent::LeftDown;
            // The corner lies beyond the handle's travel and is held to 1: on a pad of 315, (315 -
            // 8) / 300 = 1.02 becomes 1.0.
            down.x = morph->windowX + morph->contentRect.right;
            down.y = morph->windowY + morph->contentRect.bottom;
            EXPECT_TRUE(morph->OnEvent(&down));
            EXPECT_EQ(morph->x, 1.0);
            EXPECT_EQ(morph->y, 1.0);
            EXPECT_TRUE(morph->dragging);
            YSystemEvent up = down;
            up.type = YSystemEvent::LeftUp;
            EXPECT_TRUE(morph->OnEvent(&up));
            EXPECT_FALSE(morph->dragging);
            (void)shell;
        },
        [closingKey](YControl*) { YModalAnswer::Key(closingKey); },
    };
    // The further steps answer the question that may follow OK.
    steps.insert(steps.end(), after.begin(), after.end());
    // Must exist before the call below, which does not return until the window has been closed.
    YModalAnswer answers(steps);
    shell.OnPresetMorph();
    // Fails when a step was left over, for example because an expected question did not appear.
    EXPECT_EQ(answers.StepsTaken(), steps.size());
}

TEST_F(Morph, CancellingRestoresTheSettingsOfTheOpeningAndOkKeepsTheMix)
{
    ASSERT_TRUE(shell->CreateEditor());
    const std::vector<double> opening = Values(*shell);
    RunMorphWindow(*shell, VK_ESCAPE);
    EXPECT_TRUE(Near(Values(*shell), opening));
    EXPECT_EQ(shell->GetCurrentSnapshot(), 5);

    // OK while F is current asks nothing; the live settings are D's.
    RunMorphWindow(*shell, VK_RETURN);
    EXPECT_TRUE(Near(Values(*shell), corners[3]));
    EXPECT_EQ(shell->GetCurrentSnapshot(), 5);
}

TEST_F(Morph, OkWhileBIsCurrentAsksWhetherToMoveToE)
{
    ASSERT_TRUE(shell->CreateEditor());
    // B is one of the four corners, and that is what makes OK ask.
    shell->SelectSnapshot(1);
    // "No": B stays current with the morphed settings.
    RunMorphWindow(*shell, VK_RETURN, {[](YControl*) { YModalAnswer::Key(VK_F4, true); }});
    EXPECT_EQ(shell->GetCurrentSnapshot(), 1);
    EXPECT_TRUE(Near(Values(*shell), corners[3]));
    // "Yes": E becomes current, B keeps its item.
    shell->SelectSnapshot(1);
    RunMorphWindow(*shell, VK_RETURN, {[](YControl*) { YModalAnswer::Key(VK_RETURN); }});
    EXPECT_EQ(shell->GetCurrentSnapshot(), 4);
    // The index bound to the selector has to move along with the current snapshot.
    EXPECT_EQ(shell->selectedSnapshot, 4);
    EXPECT_TRUE(Near(Values(*shell), corners[3]));
}

} // namespace
