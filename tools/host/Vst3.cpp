// The VST 3 side of the host: the module's entry and factory, the audio component and its edit
// controller (one object or two connected ones), buses, processing and state.
#include "host/Library.h"
#include "host/Plugin.h"
#include "host/RunLoop.h"
#include "host/Vst3Objects.h"

#include "platform/vst3/ivstaudioprocessor.h"
#include "platform/vst3/ivstcomponent.h"
#include "platform/vst3/ivsteditcontroller.h"
#include "platform/vst3/ivstmessage.h"
#include "platform/vst3/ivstprocesscontext.h"

#include <cstring>

namespace host {
namespace {

using FactoryEntry = IPluginFactory* (*)();
using ModuleEntryFunction = bool (*)(void*);
using ModuleExitFunction = bool (*)();

// The most points one parameter gets in a block, and the most events a block carries.
constexpr size_t kPointsPerBlock = 16;
constexpr size_t kEventsPerBlock = 512;

// Reads at most `size` units and stops early at a zero, so a fixed 128-unit name field works
// whether or not it is terminated. One unit becomes one to three bytes: U+00E9 becomes C3 A9, and
// U+20AC becomes E2 82 AC.
std::string Utf8(const char16* text, size_t size)
{
    std::string out;
    for (size_t i = 0; i < size && text[i] != 0; ++i) {
        const uint32_t c = text[i];
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            // Surrogate pairs are left as they are: parameter texts are within the first plane.
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// The way back for text typed by a user, used by ParseDisplay. The bytes C3 A9 give (0x03 << 6) |
// 0x29 = 0xE9, one unit.
std::u16string Utf16(const std::string& text)
{
    std::u16string out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        uint32_t code = c;
        size_t length = 1;
        // The bounds are part of the test, so a sequence cut off at the end of the text never
        // makes the loop read beyond it. Whatever branch is taken, `length` is at least 1 and the
        // loop moves on.
        if (c >= 0xE0 && i + 2 < text.size()) {
            code = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6) |
                   (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
            length = 3;
        } else if (c >= 0xC0 && i + 1 < text.size()) {
            code = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
            length = 2;
        }
        out.push_back(static_cast<char16_t>(code));
        i += length;
    }
    return out;
}

// Anything but kResultOk counts as failure, including answers such as "not implemented". It
// therefore guards just those calls the host cannot go on without; optional calls leave their
// result unread. `what` completes the sentence, as in "to activate".
void Check(tresult result, const char* what)
{
    if (result != kResultOk)
        throw HostError(std::string("the plug-in failed ") + what + " (result " + std::to_string(result) + ")");
}

// Releases an interface pointer when it goes.
template <typename Interface>
class Ref
{
public:
    Ref() = default;
    // A copy would hold the same pointer without a reference of its own, and the object would be
    // released twice.
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    ~Ref() { Reset(); }

    void Reset()
    {
        if (pointer_)
            pointer_->release();
        pointer_ = nullptr;
    }
    Interface* Get() const { return pointer_; }
    Interface* operator->() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }
    // For calls that hand over an interface through a void**. The callee's reference becomes this
    // object's own, so nothing is added here. The old pointer is released first, since the callee
    // overwrites it.
    void** Out()
    {
        Reset();
        return reinterpret_cast<void**>(&pointer_);
    }
    // Asks another object for this interface.
    bool QueryFrom(FUnknown* object)
    {
        // The Ref ends up empty for a null object too, so a failed query never leaves an earlier
        // interface behind. A kResultOk that comes with a null pointer also counts as failure.
        Reset();
        return object && object->queryInterface(Interface::iid, Out()) == kResultOk && pointer_;
    }

private:
    Interface* pointer_ = nullptr;
};

// A view embedded into the host's X window: the frame offers the host's run loop and sizes the
// window to whatever the view asks for.
class Vst3EmbeddedEditor final : public EmbeddedEditor
{
public:
    // Takes over the caller's reference to `view`. A destructor does not run for an object whose
    // constructor threw, so the failure paths below give the view back themselves. A loop passed
    // in is kept by reference and must outlive the editor; with null, the editor makes its own.
    Vst3EmbeddedEditor(IPlugView* view, uintptr_t window, ResizeWindow resize, const std::string& name,
                       RunLoop* hostLoop)
        : view_(view), ownLoop_(hostLoop != nullptr ? nullptr : std::make_unique<RunLoop>()),
          loop_(hostLoop != nullptr ? *hostLoop : *ownLoop_), frame_(*this), resize_(std::move(resize))
    {
        // No frame has been set at this point, so a plain release is enough; the later failures go
        // through Drop, which also takes the frame away.
        if (view_->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID) != kResultTrue) {
            view_->release();
            throw HostError("'" + name + "' has no editor for an X window");
        }
        // The frame comes before attached(), because a view on Linux gets the run loop by querying
        // its frame and may want it as soon as it is attached.
        view_->setFrame(&frame_);
        ViewRect rect;
        if (view_->getSize(&rect) != kResultOk) {
            Drop();
            throw HostError("'" + name + "' reported no editor size");
        }
        size_ = EditorSize{rect.getWidth(), rect.getHeight()};
        // The window gets its size before the view is attached to it, so the view opens in a
        // parent that already fits.
        if (resize_)
            resize_(size_);
        if (view_->attached(reinterpret_cast<void*>(window), kPlatformTypeX11EmbedWindowID) != kResultOk) {
            Drop();
            throw HostError("'" + name + "' could not embed its editor");
        }
    }
    ~Vst3EmbeddedEditor() override
    {
        // Mirrors the constructor: the view leaves the window first, then loses its frame, then
        // its reference. The frame and the loops are members and still exist while this runs.
        view_->removed();
        Drop();
    }

    EditorSize Size() const override { return size_; }
    void Run(int waitMilliseconds) override { loop_.Run(waitMilliseconds); }
    void Tick() override { loop_.Tick(); }
    // A size chosen by the host. The window changes first and the view is told afterwards, the
    // same order as in Frame::resizeView. The size is taken as given: the view is not asked
    // whether it agrees.
    bool Resize(EditorSize size) override
    {
        ViewRect rect(0, 0, size.width, size.height);
        size_ = size;
        if (resize_)
            resize_(size_);
        view_->onSize(&rect);
        return true;
    }
    bool Key(bool down, char16_t character) override
    {
        // Just the character is passed on, with key code and modifiers as 0. The result tells the
        // caller whether the view used the key, so that an unused one can go elsewhere.
        const tresult answer = down ? view_->onKeyDown(character, 0, 0) : view_->onKeyUp(character, 0, 0);
        return answer == kResultTrue;
    }

private:
    // The object the view calls back into. It is a member of the editor and works on the editor's
    // loop, size and resize function, so the view must let go of it before the editor goes; Drop
    // sees to that.
    class Frame final : public HostOwned<IPlugFrame>
    {
    public:
        explicit Frame(Vst3EmbeddedEditor& owner) : owner_(owner) {}
        tresult PLUGIN_API queryInterface(const TUID queryIid, void** obj) override
        {
            if (obj && iidEqual(queryIid, Linux::IRunLoop::iid)) {
                // A successful query hands out a reference that the view will release, hence the
                // addRef before the pointer is given.
                owner_.loop_.addRef();
                *obj = static_cast<Linux::IRunLoop*>(&owner_.loop_);
                return kResultOk;
            }
            return Answer(queryIid, obj);
        }
        // The view's own request for a new size. The view counts on onSize as the confirmation, so
        // it is called after the window has changed.
        tresult PLUGIN_API resizeView(IPlugView* view, ViewRect* newSize) override
        {
            if (!view || !newSize)
                return kInvalidArgument;
            owner_.size_ = EditorSize{newSize->getWidth(), newSize->getHeight()};
            if (owner_.resize_)
                owner_.resize_(owner_.size_);
            view->onSize(newSize);
            return kResultOk;
        }

    private:
        Vst3EmbeddedEditor& owner_;
    };

    // Takes the frame away before releasing, because the view can live on if someone else still
    // holds a reference, and it would then keep a pointer to a destroyed frame.
    void Drop()
    {
        view_->setFrame(nullptr);
        view_->release();
    }

    IPlugView* view_;
    // Declared before `loop_`, which may refer to it: members are initialised in this order and
    // destroyed in the reverse one.
    std::unique_ptr<RunLoop> ownLoop_;
    RunLoop& loop_;
    Frame frame_;
    ResizeWindow resize_;
    EditorSize size_;
};

// The constructor loads, enters and opens the module, and Close undoes it. Between them the order
// is Arrange if wanted, then Prepare, then Process for each block. SetValue just queues for the
// processor; the queue is delivered by the next Run, which Process starts with audio and Latency
// starts with none.
class Vst3Plugin final : public Plugin
{
public:
    explicit Vst3Plugin(const std::string& path) : library_(path)
    {
        // Both module functions are optional here; the factory function is what makes a library a
        // VST 3 module. It is looked up before ModuleEntry runs, so a library without it is turned
        // down before it has been started.
        auto moduleEntry = library_.Find<ModuleEntryFunction>("ModuleEntry");
        moduleExit_ = library_.Find<ModuleExitFunction>("ModuleExit");
        auto factoryEntry = library_.Find<FactoryEntry>("GetPluginFactory");
        if (!factoryEntry)
            throw HostError("'" + path + "' has no VST 3 entry (GetPluginFactory)");
        if (moduleEntry && !moduleEntry(library_.Handle()))
            throw HostError("'" + path + "' refused to start (ModuleEntry)");
        // Stays false when there is no ModuleEntry, and Close then leaves out ModuleExit as well,
        // keeping the two calls paired.
        entered_ = moduleEntry != nullptr;
        try {
            Open(path, factoryEntry);
        } catch (...) {
            // The destructor does not run after a throwing constructor, so a half-finished Open is
            // undone here. Close copes with that because it tests a flag or pointer for each
            // stage.
            Close();
            throw;
        }
    }
    ~Vst3Plugin() override { Close(); }

    std::string Format() const override { return "VST 3"; }
    std::string Name() const override { return name_; }
    std::string Vendor() const override { return vendor_; }
    std::string Version() const override { return version_; }
    std::vector<BusDescription> Inputs() const override { return inputBuses_; }
    std::vector<BusDescription> Outputs() const override { return outputBuses_; }
    const std::vector<ParameterDescription>& Parameters() const override { return parameters_; }

    using Plugin::ShowEditor;
    // Opens the editor in a window of the host, runs `whileOpen` if there is one, closes the
    // editor again and returns its size. Every exit after setFrame has to clear the frame: `frame`
    // is a local declared after `release`, so it is destroyed before the view is released.
    EditorSize ShowEditor(const EditorSession& whileOpen) override
    {
        IPlugView* view = controller_->createView(ViewType::kEditor);
        if (!view)
            throw HostError("'" + name_ + "' has no editor");
        // Given back however the steps end.
        struct Release
        {
            IPlugView* view;
            ~Release() { view->release(); }
        } release{view};
        if (view->isPlatformTypeSupported(kPlatformTypeHWND) != kResultTrue)
            throw HostError("'" + name_ + "' has no editor for a window handle");
        PlugFrame frame;
        view->setFrame(&frame);
        ViewRect rect;
        if (view->getSize(&rect) != kResultOk) {
            view->setFrame(nullptr);
            throw HostError("'" + name_ + "' reported no editor size");
        }
        const EditorSize size{rect.getWidth(), rect.getHeight()};
        if (view->attached(EditorParentWindow(), kPlatformTypeHWND) != kResultOk) {
            view->setFrame(nullptr);
            throw HostError("'" + name_ + "' could not open its editor");
        }
        if (whileOpen) {
            // VST 3 has no idle call; without a run loop from the host nothing turns the
            // editor's timer here, so its displays show what they showed when it opened.
            try {
                whileOpen([] {});
            } catch (...) {
                // removed() belongs to a successful attached(), so this path needs it while the
                // failures above do not.
                view->removed();
                view->setFrame(nullptr);
                throw;
            }
        }
        view->removed();
        view->setFrame(nullptr);
        return size;
    }

    using Plugin::EmbedEditor;
    // The view passes to the returned editor, which releases it. That editor has to be destroyed
    // before this plug-in object, since the view's code belongs to the module that Close shuts
    // down.
    std::unique_ptr<EmbeddedEditor> EmbedEditor(uintptr_t window, ResizeWindow resize, RunLoop* loop) override
    {
        IPlugView* view = controller_->createView(ViewType::kEditor);
        if (!view)
            throw HostError("'" + name_ + "' has no editor");
        return std::make_unique<Vst3EmbeddedEditor>(view, window, std::move(resize), name_, loop);
    }
    void ObserveEdits(EditObserver observer) override { handler_.observer = std::move(observer); }

    // Asks for the same channel count on every bus and tells whether the plug-in ended up with it.
    // The result of the proposal itself is not consulted; the buses are read back instead. Call it
    // before Prepare, as arrangements are negotiated while the component is inactive.
    bool Arrange(int channels) override
    {
        // The channels in the usual order (L, R, C, LFE, Ls, Rs, ...); one is the mono speaker.
        const SpeakerArrangement wanted =
            channels == 1 ? SpeakerArr::kMono : static_cast<SpeakerArrangement>((uint64_t{1} << channels) - 1);
        Offer(std::vector<SpeakerArrangement>(inputBuses_.size(), wanted),
              std::vector<SpeakerArrangement>(outputBuses_.size(), wanted));
        return MainInputChannels() == channels && OutputChannels() == channels;
    }

    void Prepare(double sampleRate, int maxBlock, bool sideChain) override
    {
        sampleRate_ = sampleRate;
        // Every audio bus keeps the plug-in's own arrangement, offered back as hosts do; the side
        // chain is on when fed.
        std::vector<SpeakerArrangement> ins(inputBuses_.size()), outs(outputBuses_.size());
        for (size_t index = 0; index < ins.size(); ++index)
            processor_->getBusArrangement(kInput, static_cast<int32>(index), ins[index]);
        for (size_t index = 0; index < outs.size(); ++index)
            processor_->getBusArrangement(kOutput, static_cast<int32>(index), outs[index]);
        // This also refreshes the bus lists, so the channel counts used for the buffers below are
        // those in force after the proposal.
        Offer(std::move(ins), std::move(outs));
        // A main input is on in any case, an auxiliary one just with `sideChain`. With a main and
        // an auxiliary input and no side chain, the first is activated and the second switched
        // off. Of the outputs, just the first is on.
        for (int32 index = 0; index < static_cast<int32>(inputBuses_.size()); ++index)
            component_->activateBus(kAudio, kInput, index,
                                    !inputBuses_[static_cast<size_t>(index)].auxiliary || sideChain);
        for (int32 index = 0; index < static_cast<int32>(outputBuses_.size()); ++index)
            component_->activateBus(kAudio, kOutput, index, index == 0);
        if (processor_->canProcessSampleSize(kSample32) != kResultOk)
            throw HostError("the plug-in cannot process 32-bit samples");
        // The setup must come before setActive(true), since VST 3 accepts it on an inactive
        // component. `maxBlock` is a promise to the plug-in: no later block may have more frames,
        // and the silence and scratch buffers are sized by it too.
        ProcessSetup setup{kRealtime, kSample32, maxBlock, sampleRate};
        Check(processor_->setupProcessing(setup), "to set up processing");
        Check(component_->setActive(true), "to activate");
        // Set directly after the step it stands for, so that Close deactivates exactly when
        // activation succeeded, even if something below throws.
        active_ = true;
        processor_->setProcessing(true); // hosts go on when this is not implemented
        processing_ = true;

        // Buffers for every bus: the unfed ones read silence and write into scratch.
        const size_t frames = static_cast<size_t>(maxBlock);
        // One block of zeros shared by all the unfed input channels.
        silence_.assign(frames, 0.0f);
        inputBuffers_.assign(inputBuses_.size(), AudioBusBuffers{});
        outputBuffers_.assign(outputBuses_.size(), AudioBusBuffers{});
        inputPointers_.assign(inputBuses_.size(), {});
        outputPointers_.assign(outputBuses_.size(), {});
        scratch_.clear();
        feeds_.clear();
        // The outer vectors have their final size already and each inner one is filled once, so
        // the addresses stored in the bus buffers and in `feeds_` hold until the next Prepare.
        for (size_t bus = 0; bus < inputBuses_.size(); ++bus) {
            inputPointers_[bus].assign(static_cast<size_t>(inputBuses_[bus].channels), silence_.data());
            inputBuffers_[bus].numChannels = inputBuses_[bus].channels;
            inputBuffers_[bus].channelBuffers32 = inputPointers_[bus].data();
            // A stereo main bus with a mono side chain gives three feeds: main 0, main 1 and side
            // 0. Further inputs that are not auxiliary get no feed and stay on silence. Several
            // auxiliary buses would all read the same side channels.
            if (bus == 0 || inputBuses_[bus].auxiliary)
                for (size_t channel = 0; channel < inputPointers_[bus].size(); ++channel)
                    feeds_.push_back(Feed{&inputPointers_[bus][channel], bus != 0, channel});
        }
        for (size_t bus = 0; bus < outputBuses_.size(); ++bus) {
            for (int channel = 0; channel < outputBuses_[bus].channels; ++channel) {
                // Growing `scratch_` moves the inner vectors but not their samples, so pointers
                // taken earlier stay valid.
                scratch_.emplace_back(frames);
                outputPointers_[bus].push_back(scratch_.back().data());
            }
            outputBuffers_[bus].numChannels = outputBuses_[bus].channels;
            outputBuffers_[bus].channelBuffers32 = outputPointers_[bus].data();
        }
        // Room is made here so that Run can refill the same containers for each block. SetValue
        // keeps one entry per id, so `pending_` needs no more places than there are parameters.
        inputChanges_.Reserve(parameters_.size(), kPointsPerBlock);
        outputChanges_.Reserve(parameters_.size(), kPointsPerBlock);
        inputEvents_.Reserve(kEventsPerBlock);
        outputEvents_.Reserve(kEventsPerBlock);
        pending_.reserve(parameters_.size());
    }

    // Not a plain getter: it may run an empty block and restart the component. A parameter can
    // change the latency, and the plug-in may report that only once its processor has seen the
    // value, so the flush comes before the flags are read.
    int Latency() override
    {
        // Changes waiting for the next block reach the processor first, with no audio.
        if (active_ && !pending_.empty())
            Flush();
        // The exchange takes and clears the flags in one step, so a request is acted on once. It
        // stands before the test of `active_`: on an inactive component the flags are cleared too,
        // and the coming activation brings the new latency anyway.
        if ((handler_.restartFlags.exchange(0) & kLatencyChanged) != 0 && active_) {
            // A new latency takes effect on activation, as in a real host.
            processor_->setProcessing(false);
            component_->setActive(false);
            component_->setActive(true);
            processor_->setProcessing(true);
        }
        return static_cast<int>(processor_->getLatencySamples());
    }

    std::string Display(uint32_t id, double normalised) override
    {
        // Called for its exception: an unknown id ends here and does not reach the controller.
        Find(id);
        // Zeroed and read with a limit of 128, the size of the array, so the conversion stays
        // within it whatever the controller writes.
        String128 text = {};
        if (controller_->getParamStringByValue(id, normalised, text) != kResultOk)
            return {};
        return Utf8(text, 128);
    }
    bool ParseDisplay(uint32_t id, const std::string& text, double& normalised) override
    {
        Find(id);
        // A copy with its own storage, because the interface wants a pointer to changeable,
        // zero-terminated characters.
        std::u16string wide = Utf16(text);
        return controller_->getParamValueByString(id, wide.data(), normalised) == kResultOk;
    }
    // The controller learns the value at once, so Display and an editor agree with it, while the
    // processor gets it with the next Run. The last value for an id wins: 0.2 followed by 0.7
    // before a block sends one point, 0.7.
    void SetValue(uint32_t id, double normalised) override
    {
        Find(id);
        controller_->setParamNormalized(id, normalised);
        for (auto& change : pending_)
            if (change.first == id) {
                change.second = normalised;
                return;
            }
        pending_.emplace_back(id, normalised);
    }

    std::vector<uint8_t> SaveState() override
    {
        MemoryStream stream;
        Check(component_->getState(&stream), "to save its state");
        return stream.Bytes();
    }
    void LoadState(const std::vector<uint8_t>& state) override
    {
        MemoryStream stream(state);
        Check(component_->setState(&stream), "to load the state");
        // The controller follows the component's state, as hosts pass it on.
        MemoryStream again(state);
        controller_->setComponentState(&again);
    }

    // Expects a finished Prepare and at most `maxBlock` frames. `main`, `side` and `outputs` hold
    // one pointer per channel of the buses they serve. `main` or `side` may be null, and the
    // plug-in then hears silence there; `outputs` may not be null.
    void Process(float* const* main, float* const* side, float* const* outputs, int frames,
                 const Transport& transport) override
    {
        // Only the fed channels change per block; the others read silence from set-up on.
        for (const Feed& feed : feeds_) {
            float* const* source = feed.side ? side : main;
            *feed.slot = source ? source[feed.channel] : silence_.data();
        }
        // The first output bus writes straight into the caller's buffers, without a copy; the
        // other buses keep their scratch. These pointers stay in the slots after the call. Flush
        // may run with them, but it asks for no samples.
        if (!outputPointers_.empty()) {
            float** slots = outputPointers_[0].data();
            const size_t count = outputPointers_[0].size();
            for (size_t channel = 0; channel < count; ++channel)
                slots[channel] = outputs[channel];
        }
        Run(frames, transport);
    }

private:
    void Open(const std::string& path, FactoryEntry factoryEntry)
    {
        factory_ = factoryEntry();
        if (!factory_)
            throw HostError("'" + path + "' gave no VST 3 factory");
        PFactoryInfo factoryInfo;
        if (factory_->getFactoryInfo(&factoryInfo) == kResultOk)
            vendor_ = factoryInfo.vendor;
        // The first audio effect class is taken and any others in the module are ignored. Leaving
        // the loop at the match also keeps `info` filled with that class, whose name and id are
        // used below.
        int32 found = -1;
        PClassInfo info;
        for (int32 index = 0; index < factory_->countClasses(); ++index) {
            if (factory_->getClassInfo(index, &info) == kResultOk &&
                std::strcmp(info.category, kVstAudioEffectClass) == 0) {
                found = index;
                break;
            }
        }
        if (found < 0)
            throw HostError("'" + path + "' holds no audio effect class");
        name_ = info.name;
        Ref<IPluginFactory2> factory2;
        PClassInfo2 info2;
        if (factory2.QueryFrom(factory_) && factory2->getClassInfo2(found, &info2) == kResultOk) {
            // The vendor of the class is more exact than that of the factory, but replaces it just
            // when it is not empty. The version comes from this newer interface alone and stays
            // empty without it.
            if (info2.vendor[0] != 0)
                vendor_ = info2.vendor;
            version_ = info2.version;
        }

        if (factory_->createInstance(info.cid, IComponent::iid, component_.Out()) != kResultOk || !component_)
            throw HostError("'" + path + "' could not create its component");
        Check(component_->initialize(&context_), "to initialise");
        // Set after initialize() succeeded, so that Close calls terminate() exactly then.
        // `separateController_` works the same way for the controller.
        componentReady_ = true;
        if (!processor_.QueryFrom(component_.Get()))
            throw HostError("'" + path + "' has no audio processor");

        // One object that is also the controller, or a separate one connected to it.
        if (!controller_.QueryFrom(component_.Get())) {
            TUID controllerId = {};
            if (component_->getControllerClassId(controllerId) != kResultOk ||
                factory_->createInstance(controllerId, IEditController::iid, controller_.Out()) != kResultOk ||
                !controller_)
                throw HostError("'" + path + "' could not create its edit controller");
            Check(controller_->initialize(&context_), "to initialise its controller");
            separateController_ = true;
            // The link is optional, and both sides must offer it. Each half is told about the
            // other, as messages go in both directions.
            if (componentPoint_.QueryFrom(component_.Get()) && controllerPoint_.QueryFrom(controller_.Get())) {
                componentPoint_->connect(controllerPoint_.Get());
                controllerPoint_->connect(componentPoint_.Get());
            }
            // The controller starts from the component's state.
            MemoryStream state;
            if (component_->getState(&state) == kResultOk) {
                MemoryStream copy(state.Bytes());
                controller_->setComponentState(&copy);
            }
        }
        controller_->setComponentHandler(&handler_);

        // Needs `component_`, and the parameter loop needs `controller_`, so both lists are filled
        // last. The number of buses is fixed here; Offer later rereads their contents and not
        // their count.
        for (int32 index = 0; index < component_->getBusCount(kAudio, kInput); ++index)
            inputBuses_.push_back(Bus(kInput, index));
        for (int32 index = 0; index < component_->getBusCount(kAudio, kOutput); ++index)
            outputBuses_.push_back(Bus(kOutput, index));
        if (inputBuses_.empty() || outputBuses_.empty())
            throw HostError("'" + path + "' has no audio input or output");
        for (int32 index = 0; index < controller_->getParameterCount(); ++index) {
            ParameterInfo parameterInfo = {};
            // A parameter without information is left out, so places in `parameters_` can differ
            // from the controller's indices. Everything else therefore addresses parameters by id.
            if (controller_->getParameterInfo(index, parameterInfo) != kResultOk)
                continue;
            ParameterDescription parameter;
            parameter.id = parameterInfo.id;
            parameter.name = Utf8(parameterInfo.title, 128);
            parameter.units = Utf8(parameterInfo.units, 128);
            parameter.defaultValue = parameterInfo.defaultNormalizedValue;
            parameter.steps = parameterInfo.stepCount;
            parameters_.push_back(parameter);
        }
    }

    // Proposes arrangements for every bus and reads back what the plug-in has then: a refusal
    // may still have changed the buses.
    void Offer(std::vector<SpeakerArrangement> ins, std::vector<SpeakerArrangement> outs)
    {
        processor_->setBusArrangements(ins.data(), static_cast<int32>(ins.size()), outs.data(),
                                       static_cast<int32>(outs.size()));
        for (size_t index = 0; index < inputBuses_.size(); ++index)
            inputBuses_[index] = Bus(kInput, static_cast<int32>(index));
        for (size_t index = 0; index < outputBuses_.size(); ++index)
            outputBuses_[index] = Bus(kOutput, static_cast<int32>(index));
    }

    BusDescription Bus(BusDirection direction, int32 index)
    {
        BusInfo info = {};
        BusDescription bus;
        if (component_->getBusInfo(kAudio, direction, index, info) == kResultOk) {
            bus.name = Utf8(info.name, 128);
            bus.channels = info.channelCount;
            bus.auxiliary = info.busType == kAux;
        }
        return bus;
    }

    // Undoes Open and Prepare in reverse: stop, deactivate, disconnect, end the controller, end
    // the component, release the factory, leave the module. Each object must be released before
    // ModuleExit, as its code lives in the module. The flags and pointers are cleared on the way,
    // so a second call finds nothing to do.
    void Close()
    {
        if (processing_)
            processor_->setProcessing(false);
        if (active_)
            component_->setActive(false);
        processing_ = active_ = false;
        if (componentPoint_ && controllerPoint_) {
            componentPoint_->disconnect(controllerPoint_.Get());
            controllerPoint_->disconnect(componentPoint_.Get());
        }
        componentPoint_.Reset();
        controllerPoint_.Reset();
        if (controller_) {
            // The controller holds a plain pointer to `handler_` and may outlive our reference to
            // it, so the pointer is taken back first.
            controller_->setComponentHandler(nullptr);
            if (separateController_)
                controller_->terminate();
        }
        controller_.Reset();
        processor_.Reset();
        if (componentReady_)
            component_->terminate();
        componentReady_ = false;
        component_.Reset();
        if (factory_)
            factory_->release();
        factory_ = nullptr;
        if (entered_ && moduleExit_)
            moduleExit_();
        entered_ = false;
    }

    const ParameterDescription& Find(uint32_t id) const
    {
        for (const ParameterDescription& parameter : parameters_)
            if (parameter.id == id)
                return parameter;
        throw HostError("no parameter with id " + std::to_string(id));
    }

    void Flush()
    {
        // Uses the position reached by the last block. With zero frames Run leaves `position_`
        // where it was, so the next block continues without a gap.
        Transport transport{position_, sampleRate_};
        Run(0, transport);
    }

    // One call of the plug-in's process(), shared by Process and Flush: queued values go in, audio
    // is handled, and the plug-in's own changes come out to the controller.
    void Run(int frames, const Transport& transport)
    {
        inputChanges_.Clear();
        outputChanges_.Clear();
        inputEvents_.Clear();
        outputEvents_.Clear();
        for (const auto& change : pending_) {
            int32 index = 0;
            // Offset 0 makes the value hold from the first sample of the block. `index` first
            // receives the place of the queue and then that of the point; neither is used further.
            if (IParamValueQueue* queue = inputChanges_.addParameterData(change.first, index))
                queue->addPoint(0, change.second, index);
        }
        // Cleared before process() runs, so a block that fails does not send its changes again
        // with the next one.
        pending_.clear();

        // The transport is reported as playing at all times, even for an empty flush, and the
        // flags name the fields filled in below. Project and continuous time are equal because the
        // host never loops.
        processContext_.state = ProcessContext::kPlaying | ProcessContext::kTempoValid | ProcessContext::kTimeSigValid |
                                ProcessContext::kProjectTimeMusicValid | ProcessContext::kBarPositionValid |
                                ProcessContext::kContTimeValid;
        processContext_.sampleRate = transport.sampleRate;
        processContext_.projectTimeSamples = transport.position;
        processContext_.continousTimeSamples = transport.position;
        processContext_.projectTimeMusic = transport.Quarters();
        processContext_.barPositionMusic = transport.BarStart();
        processContext_.tempo = Transport::kTempo;
        processContext_.timeSigNumerator = Transport::kBeatsPerBar;
        processContext_.timeSigDenominator = 4;

        ProcessData data;
        data.processMode = kRealtime;
        data.symbolicSampleSize = kSample32;
        data.numSamples = frames;
        data.numInputs = static_cast<int32>(inputBuffers_.size());
        data.numOutputs = static_cast<int32>(outputBuffers_.size());
        data.inputs = inputBuffers_.data();
        data.outputs = outputBuffers_.data();
        data.inputParameterChanges = &inputChanges_;
        data.outputParameterChanges = &outputChanges_;
        data.inputEvents = &inputEvents_;
        data.outputEvents = &outputEvents_;
        data.processContext = &processContext_;
        // The plug-in sets these bits for channels it left silent. Without the reset, a bit from
        // one block could mark audible output of the next as silence.
        for (AudioBusBuffers& buffers : outputBuffers_)
            buffers.silenceFlags = 0;
        const tresult result = processor_->process(data);
        // Moves on before the result is tested, so the position also advances past a failed block.
        position_ = transport.position + frames;
        if (result != kResultOk)
            throw HostError("the plug-in failed to process a block (result " + std::to_string(result) + ")");
        // What the processor changed itself (automation it writes) reaches the controller.
        for (int32 index = 0; index < outputChanges_.getParameterCount(); ++index) {
            IParamValueQueue* queue = outputChanges_.getParameterData(index);
            int32 offset = 0;
            ParamValue value = 0.0;
            // Just the last point counts, since the controller holds one value and not a curve:
            // points 0.1, 0.5 and 0.9 in one block leave it at 0.9.
            if (queue && queue->getPointCount() > 0 &&
                queue->getPoint(queue->getPointCount() - 1, offset, value) == kResultOk)
                controller_->setParamNormalized(queue->getParameterId(), value);
        }
    }

    // First among the members and so destroyed last, after all that came from the module.
    // `context_` and `handler_` likewise stand before the references to the objects that use them.
    Library library_;
    ModuleExitFunction moduleExit_ = nullptr;
    bool entered_ = false;
    IPluginFactory* factory_ = nullptr;
    HostContext context_;
    ComponentHandler handler_;
    Ref<IComponent> component_;
    Ref<IAudioProcessor> processor_;
    Ref<IEditController> controller_;
    Ref<IConnectionPoint> componentPoint_;
    Ref<IConnectionPoint> controllerPoint_;
    bool componentReady_ = false;
    bool separateController_ = false;
    bool active_ = false;
    bool processing_ = false;
    std::string name_;
    std::string vendor_;
    std::string version_;
    std::vector<BusDescription> inputBuses_;
    std::vector<BusDescription> outputBuses_;
    std::vector<ParameterDescription> parameters_;

    double sampleRate_ = 48000.0;
    int64_t position_ = 0;
    // Values the controller already has and the processor does not, one entry per id.
    std::vector<std::pair<ParamID, ParamValue>> pending_;
    std::vector<float> silence_;
    std::vector<std::vector<float>> scratch_;
    std::vector<AudioBusBuffers> inputBuffers_;
    std::vector<AudioBusBuffers> outputBuffers_;
    std::vector<std::vector<float*>> inputPointers_;
    // An input channel that the caller's main or side-chain channels feed.
    struct Feed
    {
        // Points into `inputPointers_`. Process swaps the address stored there, and the bus
        // buffers see the change without being rebuilt.
        float** slot;
        bool side;
        size_t channel;
    };
    std::vector<Feed> feeds_;
    std::vector<std::vector<float*>> outputPointers_;
    ParameterChanges inputChanges_;
    ParameterChanges outputChanges_;
    EventList inputEvents_;
    EventList outputEvents_;
    ProcessContext processContext_{};
};

} // namespace

// The returned plug-in is opened but not yet active; Prepare has to come before audio. A library
// that cannot be opened as VST 3 gives a HostError and not a null pointer.
std::unique_ptr<Plugin> LoadVst3(const std::string& library)
{
    return std::make_unique<Vst3Plugin>(library);
}

} // namespace host
