#pragma once
// A plug-in as the host drives it, whatever its format: identity, buses, parameters, state and
// block processing. Errors are thrown as HostError with a one-line message.
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace host {

// A failure to report on one line (exit code 1).
class HostError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct BusDescription
{
    std::string name;
    int channels = 0;
    bool auxiliary = false; // a side-chain bus
};

struct ParameterDescription
{
    uint32_t id = 0;
    std::string name;
    double defaultValue = 0.0; // normalised
    std::string units;
    int steps = 0; // the number of steps of a stepped parameter (1 for a switch), 0 for continuous or unknown
};

// The transport the host plays: it starts at sample 0 and plays at 120 beats per minute in 4/4.
struct Transport
{
    static constexpr double kTempo = 120.0;
    static constexpr int kBeatsPerBar = 4;
    int64_t position = 0; // samples
    double sampleRate = 48000.0;

    double Quarters() const { return static_cast<double>(position) / sampleRate * kTempo / 60.0; }
    double BarStart() const
    {
        const double quarters = Quarters();
        // The same bits as quarters - fmod(quarters, beats) for the host's positions (from 0
        // on), without the library call: the division by 4 and the truncation are exact.
        return kBeatsPerBar * std::trunc(quarters / kBeatsPerBar) + 0.0;
    }
};

// The editor's size as the plug-in reported it.
struct EditorSize
{
    int width = 0;
    int height = 0;
};

// An editor embedded into a native window of the host's (an X window id), driven by the host's
// loop; it closes as a host closes it when it goes.
class EmbeddedEditor
{
public:
    virtual ~EmbeddedEditor() = default;
    // The size the plug-in reported, or the last one it asked for.
    virtual EditorSize Size() const = 0;
    // One turn of the host's loop, waiting at most waitMilliseconds for something to do: VST 3
    // calls the handlers of the plug-in's readable descriptors and its due timers, VST 2 gives
    // effEditIdle at 25 Hz.
    virtual void Run(int waitMilliseconds) = 0;
    // One turn with every timer due at once, as a test steps the loop.
    virtual void Tick() = 0;
    // The host resizes its window and gives the editor the new size (VST 3: onSize); false
    // where the format has no such call (VST 2), which changes nothing.
    virtual bool Resize(EditorSize size) = 0;
    // A key the host took passes on to the editor (VST 3: onKeyDown and onKeyUp, VST 2:
    // effEditKeyDown and effEditKeyUp) as its character; true when the editor used it.
    virtual bool Key(bool down, char16_t character) = 0;
};

// One edit call the plug-in made to the host: VST 3 beginEdit, performEdit and endEdit; VST 2
// audioMasterBeginEdit, audioMasterAutomate and audioMasterEndEdit.
struct EditCall
{
    enum class Kind
    {
        Begin,
        Perform,
        End
    };
    Kind kind = Kind::Perform;
    uint32_t id = 0;
    double value = 0.0; // Perform only
    std::thread::id thread;
};
using EditObserver = std::function<void(const EditCall&)>;

class RunLoop;

// One turn of an open editor's idle, as the host gives it between audio blocks.
using EditorIdle = std::function<void()>;
// What the host does while the editor is open, given the editor's idle.
using EditorSession = std::function<void(const EditorIdle&)>;

// What the host does when the plug-in asks for another size of its window.
using ResizeWindow = std::function<void(EditorSize)>;

class Plugin
{
public:
    virtual ~Plugin() = default;

    virtual std::string Format() const = 0; // "VST 2" or "VST 3"
    virtual std::string Name() const = 0;
    virtual std::string Vendor() const = 0;
    virtual std::string Version() const = 0;
    virtual std::vector<BusDescription> Inputs() const = 0;
    virtual std::vector<BusDescription> Outputs() const = 0;
    virtual const std::vector<ParameterDescription>& Parameters() const = 0;

    // Asks for this many channels on the main input and output (and the side chain, where the
    // format ties it to them), before Prepare; true when the plug-in took them. The buses then
    // show what it has.
    virtual bool Arrange(int channels) = 0;
    // Sets up processing at this rate and largest block; a side chain is fed only when asked.
    virtual void Prepare(double sampleRate, int maxBlock, bool sideChain) = 0;
    // The latency in samples once prepared (after the parameters and state are applied).
    virtual int Latency() = 0;

    // The display text of a normalised value.
    virtual std::string Display(uint32_t id, double normalised) = 0;
    // The normalised value of a display text; false when the plug-in cannot read the text.
    virtual bool ParseDisplay(uint32_t id, const std::string& text, double& normalised) = 0;
    // Applies before the next block.
    virtual void SetValue(uint32_t id, double normalised) = 0;

    virtual std::vector<uint8_t> SaveState() = 0;
    virtual void LoadState(const std::vector<uint8_t>& state) = 0;

    // One block: main input channels, side-chain channels (empty without a side chain), outputs,
    // each as many as the first bus of its kind has. The pointers stay the host's.
    virtual void Process(float* const* main, float* const* side, float* const* outputs, int frames,
                         const Transport& transport) = 0;

    // Opens the editor headless through the format's own calls, into a parent window of the
    // host's making, runs the session (when given) while it is open, lets it idle and closes it
    // again; answers the size it reported. HostError for a plug-in without an editor.
    virtual EditorSize ShowEditor(const EditorSession& whileOpen) = 0;
    EditorSize ShowEditor() { return ShowEditor(EditorSession()); }
    // Embeds the editor into the host's X window, which resize sizes to the editor first and
    // whenever the plug-in asks (VST 3: "X11EmbedWindowID" with a run loop offered by the frame;
    // VST 2: effEditOpen with the window id and audioMasterSizeWindow). HostError when the
    // plug-in has no editor or does not embed it. A VST 3 editor takes the host's run loop when
    // one is given (editors of one host share it), else one of its own; VST 2 has none.
    virtual std::unique_ptr<EmbeddedEditor> EmbedEditor(uintptr_t window, ResizeWindow resize, RunLoop* loop) = 0;
    std::unique_ptr<EmbeddedEditor> EmbedEditor(uintptr_t window, ResizeWindow resize)
    {
        return EmbedEditor(window, std::move(resize), nullptr);
    }
    // Every edit call of the plug-in goes to the observer from now on, on the thread that made it.
    virtual void ObserveEdits(EditObserver observer) = 0;

    // The channel counts of the main input, the side chain and the main output.
    int MainInputChannels() const { return ChannelsOf(Inputs(), false); }
    int SideChannels() const { return ChannelsOf(Inputs(), true); }
    int OutputChannels() const { return ChannelsOf(Outputs(), false); }

private:
    static int ChannelsOf(const std::vector<BusDescription>& buses, bool auxiliary)
    {
        for (const BusDescription& bus : buses)
            if (bus.auxiliary == auxiliary)
                return bus.channels;
        return 0;
    }
};

// Any value that is none of the plug-in's windows: the plug-in makes it a host window.
inline void* EditorParentWindow()
{
    static char parent;
    return &parent;
}

// Loads the plug-in at path: a .vst3 bundle (or a library with only the VST 3 factory) as VST 3,
// a library with the VST 2 entry as VST 2.
std::unique_ptr<Plugin> LoadPlugin(const std::string& path);
std::unique_ptr<Plugin> LoadVst2(const std::string& library);
std::unique_ptr<Plugin> LoadVst3(const std::string& library);

} // namespace host
