// The VST 2.4 side of the host: the effect record from VSTPluginMain (or main), driven through
// its dispatcher, with a host callback that answers the version, the time and automation.
#include "host/Library.h"
#include "host/Plugin.h"

#include "platform/vst2/aeffectx.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <poll.h>

namespace host {
namespace {

using Vst2Entry = AEffect* (*)(audioMasterCallback);

// The plug-in may ask for this while its entry still runs, so the answer depends on no Vst2Plugin.
constexpr VstInt32 kHostVersion = 2400;
// Room for the texts the plug-in writes; many write more than the interface's limits.
constexpr size_t kTextRoom = 256;
// The idle calls a host gives an open editor before closing it again.
constexpr int kEditorIdles = 3;
// Idle calls after an editor session, 40 ms apart: 5 * 40 gives pending repaints 200 ms.
constexpr int kSettleIdles = 5;

class Vst2Plugin;
// The plug-in being created: its entry calls the host before the record exists.
thread_local Vst2Plugin* tCreating = nullptr;

// Owns one effect record from its creation to effClose. Nearly all calls go through Dispatch, and
// the plug-in's own calls come back through HostCallback, which finds this object by the record's
// user field. Prepare must run before Process, because it sizes the pin lists and buffers that
// Process uses. on_ remembers whether the plug-in is running, so that Resume and Suspend can be
// called at any time without sending their messages twice.
class Vst2Plugin final : public Plugin
{
public:
    explicit Vst2Plugin(const std::string& path) : library_(path)
    {
        auto entry = library_.Find<Vst2Entry>("VSTPluginMain");
        if (!entry)
            entry = library_.Find<Vst2Entry>("main");
        if (!entry)
            throw HostError("'" + path + "' has no VST 2 entry (VSTPluginMain)");
        // During the entry the callback gets no record that leads to this object, so it falls back
        // to this pointer. Being per thread, it keeps plug-ins created on different threads apart.
        tCreating = this;
        effect_ = entry(&HostCallback);
        tCreating = nullptr;
        if (!effect_)
            throw HostError("'" + path + "' created no VST 2 effect");
        // Checked before any other field is used: with a wrong magic the function pointers mean
        // nothing, so not even effClose is sent.
        if (effect_->magic != kEffectMagic) {
            effect_ = nullptr;
            throw HostError("'" + path + "' gave no valid VST 2 effect record");
        }
        // Set before effOpen, since the plug-in may call the host from inside it and tCreating is
        // already null again.
        effect_->user = this;
        Dispatch(effOpen);
        if ((effect_->flags & effFlagsCanReplacing) == 0) {
            // A constructor that throws runs no destructor, so the opened effect is closed by
            // hand.
            Close();
            throw HostError("'" + path + "' cannot process replacing (VST 2.4)");
        }
        // The index serves as the parameter's id. The default is simply the value found right
        // after opening, before the host has set anything.
        for (VstInt32 index = 0; index < effect_->numParams; ++index) {
            ParameterDescription parameter;
            parameter.id = static_cast<uint32_t>(index);
            parameter.name = Text(effGetParamName, index);
            parameter.units = Text(effGetParamLabel, index);
            parameter.defaultValue = effect_->getParameter(effect_, index);
            parameters_.push_back(parameter);
        }
    }
    ~Vst2Plugin() override { Close(); }

    std::string Format() const override { return "VST 2"; }
    std::string Name() const override
    {
        std::string name = Text(effGetEffectName);
        return name.empty() ? Text(effGetProductString) : name;
    }
    std::string Vendor() const override { return Text(effGetVendorString); }
    std::string Version() const override
    {
        const VstIntPtr version = effect_->dispatcher(effect_, effGetVendorVersion, 0, 0, nullptr, 0.0f);
        // A vendor version of 0 counts as no answer, and the record's own version field is used.
        return std::to_string(version != 0 ? version : effect_->version);
    }
    // A speaker arrangement the plug-in took narrows the main input and output to its channels.
    std::vector<BusDescription> Inputs() const override
    {
        // With 4 inputs and 2 outputs the main input has 2 channels and the side chain the other
        // 2. Arranging the plug-in to mono narrows the main input to 1 and leaves the side chain
        // at 2.
        const int pins = MainPins();
        std::vector<BusDescription> buses{{"Input", arranged_ > 0 ? arranged_ : pins, false}};
        if (effect_->numInputs > pins)
            buses.push_back({"Side chain", effect_->numInputs - pins, true});
        return buses;
    }
    std::vector<BusDescription> Outputs() const override
    {
        return {{"Output", arranged_ > 0 ? arranged_ : effect_->numOutputs, false}};
    }

    bool Arrange(int channels) override
    {
        if (channels > MainPins())
            return false;
        VstSpeakerArrangement input{}, output{};
        for (VstSpeakerArrangement* arrangement : {&input, &output}) {
            arrangement->numChannels = channels;
            // Counts other than 1, 2 and 6 have no named layout here: 4 channels go out as user
            // defined.
            arrangement->type = channels == 1   ? kSpeakerArrMono
                                : channels == 2 ? kSpeakerArrStereo
                                : channels == 6 ? kSpeakerArr51
                                                : kSpeakerArrUserDefined;
        }
        // The interface passes the input arrangement as an integer in value and the output one in
        // ptr. A plug-in that refuses or ignores the call still works with the channels it has:
        // one with 2 inputs and 2 outputs then gives true for 2 channels and false for 1.
        if (Dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&input), &output) == 0)
            return channels == MainPins() && channels == effect_->numOutputs;
        arranged_ = channels;
        return true;
    }
    const std::vector<ParameterDescription>& Parameters() const override { return parameters_; }

    void Prepare(double sampleRate, int maxBlock, bool) override
    {
        sampleRate_ = sampleRate;
        blockSize_ = maxBlock;
        // Rate and block size go out before Resume, so that the plug-in knows them when it first
        // starts.
        Dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(sampleRate));
        Dispatch(effSetBlockSize, 0, maxBlock);
        Dispatch(effSetProcessPrecision, 0, kVstProcessPrecision32);
        Resume();
        // Sized once here, so Process allocates nothing. Silence and scratch hold maxBlock
        // samples, which is therefore the most frames Process may be given.
        inputs_.assign(static_cast<size_t>(effect_->numInputs), nullptr);
        outputs_.assign(static_cast<size_t>(effect_->numOutputs), nullptr);
        silence_.assign(static_cast<size_t>(maxBlock), 0.0f);
        scratch_.assign(outputs_.size(), std::vector<float>(static_cast<size_t>(maxBlock)));
        // Gives a plug-in that asks for the time before the first block a position of 0 at the
        // right rate.
        UpdateTime(Transport{0, sampleRate});
    }
    // Read from the record at each call, so a delay that the plug-in changes later is seen.
    int Latency() override { return effect_->initialDelay; }

    using Plugin::ShowEditor;
    EditorSize ShowEditor(const EditorSession& whileOpen) override
    {
        if ((effect_->flags & effFlagsHasEditor) == 0)
            throw HostError("'" + Name() + "' has no editor");
        ERect* rect = nullptr;
        if (Dispatch(effEditGetRect, 0, 0, &rect) == 0 || rect == nullptr)
            throw HostError("'" + Name() + "' reported no editor size");
        // Copied at once, because the rectangle belongs to the plug-in. Left 0, top 0, right 600,
        // bottom 400 gives 600 by 400.
        const EditorSize size{rect->right - rect->left, rect->bottom - rect->top};
        if (Dispatch(effEditOpen, 0, 0, EditorParentWindow()) == 0)
            throw HostError("'" + Name() + "' could not open its editor");
        if (whileOpen) {
            try {
                // The session gets a function that idles the editor, to call as often as it needs
                // while the editor is open.
                whileOpen([this] { Dispatch(effEditIdle); });
            } catch (...) {
                // Closed before the exception goes on, so a failed session leaves no open editor
                // behind.
                Dispatch(effEditClose);
                throw;
            }
            // Played faster than real time: the editor's repaints that it schedules for later
            // come in as a host idles it at 25 Hz.
            for (int i = 0; i < kSettleIdles; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(40));
                Dispatch(effEditIdle);
            }
        }
        for (int i = 0; i < kEditorIdles; ++i)
            Dispatch(effEditIdle);
        Dispatch(effEditClose);
        return size;
    }

    using Plugin::EmbedEditor;
    std::unique_ptr<EmbeddedEditor> EmbedEditor(uintptr_t window, ResizeWindow resize, RunLoop* loop) override;
    void ObserveEdits(EditObserver observer) override { observer_ = std::move(observer); }

    std::string Display(uint32_t id, double normalised) override
    {
        // VST 2 shows only the current value: show the asked one, then put the old one back.
        const VstInt32 index = Index(id);
        const float old = effect_->getParameter(effect_, index);
        effect_->setParameter(effect_, index, static_cast<float>(normalised));
        std::string text = Text(effGetParamDisplay, index);
        effect_->setParameter(effect_, index, old);
        return text;
    }
    bool ParseDisplay(uint32_t id, const std::string& text, double& normalised) override
    {
        const VstInt32 index = Index(id);
        const float old = effect_->getParameter(effect_, index);
        // A copy that can be written to and ends in a zero, as the dispatcher takes a plain void
        // pointer.
        std::vector<char> buffer(text.begin(), text.end());
        buffer.push_back(0);
        if (Dispatch(effString2Parameter, index, 0, buffer.data()) == 0)
            return false;
        // The plug-in answers by changing the parameter itself, so the parsed value is read back
        // from it before the old one returns.
        normalised = effect_->getParameter(effect_, index);
        effect_->setParameter(effect_, index, old);
        return true;
    }
    void SetValue(uint32_t id, double normalised) override
    {
        effect_->setParameter(effect_, Index(id), static_cast<float>(normalised));
        changed_ = true;
    }

    std::vector<uint8_t> SaveState() override
    {
        RequireChunks();
        void* data = nullptr;
        const VstIntPtr size = Dispatch(effGetChunk, 0, 0, &data);
        if (size <= 0 || !data)
            throw HostError("the plug-in gave no state");
        // The chunk's memory stays the plug-in's, so its bytes are copied before another call can
        // change them.
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        return std::vector<uint8_t>(bytes, bytes + size);
    }
    void LoadState(const std::vector<uint8_t>& state) override
    {
        RequireChunks();
        // The chunk is loaded while suspended, as hosts do.
        const bool wasOn = on_;
        Suspend();
        // effSetChunk takes a pointer that is not const, so the plug-in gets bytes of its own and
        // the caller's state stays as it is.
        std::vector<uint8_t> copy(state);
        const VstIntPtr accepted = Dispatch(effSetChunk, 0, static_cast<VstIntPtr>(copy.size()), copy.data());
        // Comes before the test of the answer, so a refused state still leaves the plug-in running
        // if it was running before.
        if (wasOn)
            Resume();
        if (accepted == 0)
            throw HostError("the plug-in refused the state");
    }

    void Process(float* const* main, float* const* side, float* const* outputs, int frames,
                 const Transport& transport) override
    {
        // Pins beyond the arranged channels read silence and write into scratch.
        // The counts Inputs() and Outputs() describe, without building their lists per block.
        const int pins = MainPins();
        const int mainChannels = arranged_ > 0 ? arranged_ : pins;
        // With 4 inputs, 2 outputs and mono arranged, pin 0 reads main[0], pin 1 silence, and pins
        // 2 and 3 read side[0] and side[1], or silence when side is null.
        for (size_t pin = 0; pin < inputs_.size(); ++pin) {
            const int channel = static_cast<int>(pin);
            if (channel < mainChannels)
                inputs_[pin] = main[channel];
            else if (channel < pins)
                inputs_[pin] = silence_.data();
            else
                inputs_[pin] = side ? side[channel - pins] : silence_.data();
        }
        const int outputChannels = arranged_ > 0 ? arranged_ : effect_->numOutputs;
        // In the same case pin 0 writes to outputs[0] and pin 1 to its scratch buffer, so the
        // caller need only supply the arranged channels.
        for (size_t pin = 0; pin < outputs_.size(); ++pin)
            outputs_[pin] = static_cast<int>(pin) < outputChannels ? outputs[pin] : scratch_[pin].data();
        // Must come before the processing call, during which the plug-in may ask for the time and
        // gets a pointer to time_.
        UpdateTime(transport);
        effect_->processReplacing(effect_, inputs_.data(), outputs_.data(), frames);
    }

private:
    // The embedded editor uses Dispatch, the record's flags and sizeWindow_.
    friend class Vst2EmbeddedEditor;

    static VstIntPtr VSTCALLBACK HostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                              void* ptr, float opt)
    {
        // Can still be null, for a record without a user outside creation, so the cases that need
        // the object test it first.
        Vst2Plugin* self = effect && effect->user ? static_cast<Vst2Plugin*>(effect->user) : tCreating;
        switch (opcode) {
        case audioMasterVersion:
            return kHostVersion;
        case audioMasterSizeWindow:
            // The index carries the width and the value the height. Without an embedded editor
            // sizeWindow_ is empty and the request is declined.
            if (!self || !self->sizeWindow_ || index <= 0 || value <= 0)
                return 0;
            self->sizeWindow_(EditorSize{index, static_cast<int>(value)});
            return 1;
        case audioMasterGetTime:
            // The plug-in gets the address of a member, not a copy: the next UpdateTime overwrites
            // what it points to.
            return self ? reinterpret_cast<VstIntPtr>(&self->time_) : 0;
        case audioMasterAutomate:
            return self ? self->Tell(EditCall::Kind::Perform, index, opt) : 0;
        case audioMasterGetSampleRate:
            return self ? static_cast<VstIntPtr>(self->sampleRate_) : 0;
        case audioMasterGetBlockSize:
            return self ? self->blockSize_ : 0;
        case audioMasterBeginEdit:
            return self ? self->Tell(EditCall::Kind::Begin, index, 0.0) : 0;
        case audioMasterEndEdit:
            return self ? self->Tell(EditCall::Kind::End, index, 0.0) : 0;
        case audioMasterIOChanged:
        case audioMasterUpdateDisplay:
        case audioMasterWantMidi:
        case audioMasterIdle:
            return 1;
        case audioMasterProcessEvents:
            return 1; // the host has no MIDI output; it takes and drops the events
        case audioMasterGetAutomationState:
            return kVstAutomationOff;
        case audioMasterGetLanguage:
            return 1; // English
        case audioMasterGetVendorString:
            // The comma expression copies the text and then yields 1, which tells the plug-in that
            // the buffer was filled.
            return ptr ? (vst_strncpy(static_cast<char*>(ptr), "YOmbrel", kVstMaxVendorStrLen - 1), 1) : 0;
        case audioMasterGetProductString:
            return ptr ? (vst_strncpy(static_cast<char*>(ptr), "yombrel-host", kVstMaxProductStrLen - 1), 1) : 0;
        case audioMasterGetVendorVersion:
            return 1;
        case audioMasterCanDo: {
            const char* query = static_cast<const char*>(ptr);
            if (!query)
                return 0;
            for (const char* known : {"sendVstTimeInfo", "sendVstEvents", "sendVstMidiEvent", "receiveVstEvents",
                                      "receiveVstMidiEvent", "supplyIdle"})
                if (std::strcmp(query, known) == 0)
                    return 1;
            // A firm no, where 0 would mean that the host does not know.
            return -1;
        }
        default:
            return 0;
        }
    }

    VstIntPtr Tell(EditCall::Kind kind, VstInt32 index, double value) const
    {
        // The plug-in may edit from any thread, so the call carries the id of the one it came on.
        // The answer is 1 with or without an observer.
        if (observer_)
            observer_(EditCall{kind, static_cast<uint32_t>(index), value, std::this_thread::get_id()});
        return 1;
    }

    VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                       float opt = 0.0f) const
    {
        // Needs a live record: effect_ must not be null, so nothing may be sent after Close.
        return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
    }
    std::string Text(VstInt32 opcode, VstInt32 index = 0) const
    {
        // Zeroed, so a plug-in that writes nothing gives an empty text. The last byte is set again
        // after the call to end a text that filled the whole array.
        char text[kTextRoom] = {};
        Dispatch(opcode, index, 0, text);
        text[kTextRoom - 1] = 0;
        return text;
    }
    // VST 2 has no buses: the first pins, as many as the outputs, are the main input and the
    // rest the side chain.
    int MainPins() const { return std::min(effect_->numInputs, effect_->numOutputs); }
    VstInt32 Index(uint32_t id) const
    {
        // Compared unsigned and before the cast, so an id too large for VstInt32 is refused
        // instead of turning into a negative index.
        if (id >= static_cast<uint32_t>(effect_->numParams))
            throw HostError("no parameter with id " + std::to_string(id));
        return static_cast<VstInt32>(id);
    }
    void RequireChunks() const
    {
        if ((effect_->flags & effFlagsProgramChunks) == 0)
            throw HostError("the plug-in keeps no state chunk");
    }
    void Resume()
    {
        if (on_)
            return;
        // Power comes on before processing starts; Suspend undoes the two in reverse order.
        Dispatch(effMainsChanged, 0, 1);
        Dispatch(effStartProcess);
        on_ = true;
    }
    void Suspend()
    {
        if (!on_)
            return;
        Dispatch(effStopProcess);
        Dispatch(effMainsChanged, 0, 0);
        on_ = false;
    }
    void Close()
    {
        if (!effect_)
            return;
        // effClose expects a stopped plug-in and frees the record, so the pointer is cleared after
        // it and a second Close does nothing.
        Suspend();
        Dispatch(effClose);
        effect_ = nullptr;
    }
    void UpdateTime(const Transport& transport)
    {
        time_.samplePos = static_cast<double>(transport.position);
        time_.sampleRate = transport.sampleRate;
        // The rate must not be 0. Position 22050 at 44100 Hz is 0.5 s, or 5e8 ns.
        time_.nanoSeconds = static_cast<double>(transport.position) / transport.sampleRate * 1e9;
        time_.ppqPos = transport.Quarters();
        time_.tempo = Transport::kTempo;
        time_.barStartPos = transport.BarStart();
        time_.timeSigNumerator = Transport::kBeatsPerBar;
        time_.timeSigDenominator = 4;
        // The transport counts as changed only at position 0, where playing starts; later blocks
        // carry on from there.
        time_.flags = kVstTransportPlaying | kVstNanosValid | kVstPpqPosValid | kVstTempoValid | kVstBarsValid |
                      kVstTimeSigValid | (transport.position == 0 ? kVstTransportChanged : 0);
    }

    // Declared first and so destroyed last: the plug-in's code must still be loaded when the
    // destructor sends effClose.
    Library library_;
    AEffect* effect_ = nullptr;
    std::vector<ParameterDescription> parameters_;
    VstTimeInfo time_{};
    double sampleRate_ = 44100.0;
    int blockSize_ = 512;
    bool on_ = false;
    bool changed_ = false; // a value was set since the last resume
    std::vector<float*> inputs_;
    std::vector<float*> outputs_;
    std::vector<float> silence_;
    std::vector<std::vector<float>> scratch_;
    int arranged_ = 0; // the channels of a speaker arrangement the plug-in took, else 0
    ResizeWindow sizeWindow_; // while an editor is embedded
    EditObserver observer_;
};

// The editor in the host's X window, idled at 25 Hz as hosts do.
class Vst2EmbeddedEditor final : public EmbeddedEditor
{
public:
    // Keeps a reference to the plug-in, which must outlive the editor.
    Vst2EmbeddedEditor(Vst2Plugin& plugin, uintptr_t window, ResizeWindow resize) : plugin_(plugin)
    {
        if ((plugin_.effect_->flags & effFlagsHasEditor) == 0)
            throw HostError("'" + plugin_.Name() + "' has no editor");
        ERect* rect = nullptr;
        if (plugin_.Dispatch(effEditGetRect, 0, 0, &rect) == 0 || rect == nullptr)
            throw HostError("'" + plugin_.Name() + "' reported no editor size");
        size_ = EditorSize{rect->right - rect->left, rect->bottom - rect->top};
        // The host's window gets its size before the editor opens in it.
        if (resize)
            resize(size_);
        // Set before effEditOpen, because the plug-in may ask for another size while it opens. The
        // function holds this object's address, so it must be gone before the object is.
        plugin_.sizeWindow_ = [this, resize = std::move(resize)](EditorSize size) {
            size_ = size;
            if (resize)
                resize(size);
        };
        if (plugin_.Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(window)) == 0) {
            // The destructor does not run after this throw, so the function is removed here;
            // otherwise it would keep pointing to a dead object.
            plugin_.sizeWindow_ = nullptr;
            throw HostError("'" + plugin_.Name() + "' could not open its editor");
        }
        // Due at once, so the first Run idles the editor without waiting.
        next_ = Clock::now();
    }
    ~Vst2EmbeddedEditor() override
    {
        // Closed first: a size request made during the close still finds a living object.
        plugin_.Dispatch(effEditClose);
        plugin_.sizeWindow_ = nullptr;
    }

    EditorSize Size() const override { return size_; }
    void Run(int waitMilliseconds) override
    {
        const Clock::time_point now = Clock::now();
        if (next_ > now) {
            // Waits for the shorter of the two times. With the next idle 25 ms away, a limit of 10
            // waits 10 ms and returns without idling, while a limit of 50 waits 25 ms and idles.
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next_ - now);
            ::poll(nullptr, 0, static_cast<int>(std::min<int64_t>(wait.count(), std::max(waitMilliseconds, 0))));
            if (Clock::now() < next_)
                return;
        }
        Tick();
    }
    void Tick() override
    {
        // Counted from now and not from the missed time, so a late call is not followed by a burst
        // of idles.
        next_ = Clock::now() + kIdleInterval;
        plugin_.Dispatch(effEditIdle);
    }
    // The host cannot set the size here; changes come from the plug-in through
    // audioMasterSizeWindow.
    bool Resize(EditorSize) override { return false; }
    bool Key(bool down, char16_t character) override
    {
        // The character travels as the index; value 0 names no virtual key.
        return plugin_.Dispatch(down ? effEditKeyDown : effEditKeyUp, character, 0) != 0;
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration kIdleInterval = std::chrono::milliseconds(40);

    Vst2Plugin& plugin_;
    EditorSize size_;
    Clock::time_point next_;
};

// Defined down here because it needs the complete editor class. The run loop goes unused, as the
// editor keeps its own idle time.
std::unique_ptr<EmbeddedEditor> Vst2Plugin::EmbedEditor(uintptr_t window, ResizeWindow resize, RunLoop*)
{
    return std::make_unique<Vst2EmbeddedEditor>(*this, window, std::move(resize));
}

} // namespace

std::unique_ptr<Plugin> LoadVst2(const std::string& library)
{
    return std::make_unique<Vst2Plugin>(library);
}

} // namespace host
