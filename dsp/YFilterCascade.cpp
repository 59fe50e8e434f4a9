#include "dsp/YFilterCascade.h"

#include <cstring>

namespace {

// Plain loop until the vector layer's constant addition is available here.
void AddDenormalGuard(float* data, int32_t n)
{
    const float guard = 1e-15f;
    for (int32_t i = 0; i < n; ++i)
        data[i] += guard;
}

} // namespace

void YProcessBiquadStages(YBiquadFilter* stages, const YBiquadDesign* designs, int32_t capacity,
                          const int32_t& count, const float* input, float* output, int32_t n)
{
    if (n <= 0)
        return;
    if (count <= 0) {
        // Without a section the block passes unchanged, also to a separate output.
        if (input != output)
            std::memmove(output, input, static_cast<size_t>(n) * sizeof(float));
        return;
    }
    const float* source = input;
    for (int32_t i = 0; i < count && i < capacity; ++i) {
        stages[i].Update(designs[i]);
        stages[i].Filter(source, output, n);
        AddDenormalGuard(output, n);
        source = output;
    }
}

void YFilterCascade::Process(YBiquadFilter* stages, const float* input, float* output, int32_t n)
{
    YProcessBiquadStages(stages, sections, MaxSections, sectionCount, input, output, n);
}

void YIIRFilterSet::Free()
{
    for (YBiquadFilter& stage : stages)
        stage.Free();
}
