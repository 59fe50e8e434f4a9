// Feeds arbitrary bytes to the VST 3 component's setState, as a host restores a saved project.
// Whatever the component accepts, it must save again and process with.
#include "YFuzzVst3.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    static YFuzzVst3 plugin;
    // Hosts load a state while the component is inactive.
    plugin.processor->setProcessing(false);
    plugin.component->setActive(false);
    host::MemoryStream state(std::vector<uint8_t>(data, data + size));
    const Steinberg::tresult accepted = plugin.component->setState(&state);
    plugin.component->setActive(true);
    plugin.processor->setProcessing(true);
    if (accepted == Steinberg::kResultOk) {
        host::MemoryStream saved;
        if (plugin.component->getState(&saved) != Steinberg::kResultOk || saved.Bytes().empty())
            std::abort(); // an accepted state must save again
    }
    if (plugin.Process(256) != Steinberg::kResultOk)
        std::abort();
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 256; ++i)
            if (!std::isfinite(plugin.buffers.Outputs()[c][i]))
                std::abort();
    return 0;
}
