// Feeds arbitrary bytes to the VST 2 effect's setChunk, as a host restores a saved project.
// Whatever the effect accepts, it must save again and process with.
#include "plugin/vst2/YAudioPluginVSTAdapter.h"

#include "YFuzzPlugin.h"

#include <cmath>
#include <cstdlib>

namespace {

VstTimeInfo gTime{};

VstIntPtr VSTCALLBACK Host(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    if (opcode == audioMasterVersion)
        return 2400;
    if (opcode == audioMasterGetTime)
        return reinterpret_cast<VstIntPtr>(&gTime);
    return 0;
}

VstIntPtr Dispatch(AEffect* effect, VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                   float opt = 0.0f)
{
    return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    static AEffect* effect = [] {
        gTime.sampleRate = 48000.0;
        AEffect* made = YVSTPluginMain(&Host);
        if (made == nullptr)
            std::abort();
        Dispatch(made, effOpen);
        Dispatch(made, effSetSampleRate, 0, 0, nullptr, 48000.0f);
        Dispatch(made, effSetBlockSize, 0, YFuzzBuffers::kMaxBlock);
        Dispatch(made, effMainsChanged, 0, 1);
        return made;
    }();
    static YFuzzBuffers buffers;

    std::vector<uint8_t> chunk(data, data + size);
    // Hosts load a state while the effect is suspended.
    Dispatch(effect, effMainsChanged, 0, 0);
    const VstIntPtr accepted =
        Dispatch(effect, effSetChunk, 0, static_cast<VstIntPtr>(chunk.size()), chunk.empty() ? nullptr : chunk.data());
    Dispatch(effect, effMainsChanged, 0, 1);
    if (accepted != 0) {
        void* saved = nullptr;
        if (Dispatch(effect, effGetChunk, 0, 0, &saved) <= 0 || saved == nullptr)
            std::abort(); // an accepted state must save again
    }
    effect->processReplacing(effect, buffers.Inputs(), buffers.Outputs(), 256);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 256; ++i)
            if (!std::isfinite(buffers.Outputs()[c][i]))
                std::abort();
    return 0;
}
