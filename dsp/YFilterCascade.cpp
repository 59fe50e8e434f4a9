#include "dsp/YFilterCascade.h"

#include "platform/ipp/ippsVector.h"

void YProcessBiquadStages(YBiquadFilter* stages, const YBiquadDesign* designs, int32_t capacity,
                          const int32_t& count, const float* input, float* output, int32_t n)
{
    if (n <= 0)
        return;
    if (count <= 0) {
        // Without a section the block passes unchanged, also to a separate output.
        if (input != output)
            ippsMove_32f(input, output, n);
        return;
    }
    const float* source = input;
    for (int32_t i = 0; i < count && i < capacity; ++i) {
        stages[i].Update(designs[i]);
        stages[i].Filter(source, output, n);
        ippsAddC_32f_I(1e-15f, output, n);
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
