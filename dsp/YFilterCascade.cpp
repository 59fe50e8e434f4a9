#include "dsp/YFilterCascade.h"

#include "core/YObject.h"
#include "platform/ipp/ippsVector.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {

// Row s - 1: the quality factors of the s sections of a Butterworth filter of order 2s,
// Q_k = 1 / (2 cos((2 (s - 1 - k) + 1) pi / 4s)).
using YButterworthTable = std::array<std::array<double, YFilterCascade::MaxSections>, YFilterCascade::MaxSections>;

const YButterworthTable& ButterworthQ()
{
    static const YButterworthTable table = [] {
        YButterworthTable t{};
        for (int s = 1; s <= YFilterCascade::MaxSections; ++s)
            for (int k = 0; k < s; ++k)
                t[s - 1][k] = 1.0 / (2.0 * std::cos((2.0 * (s - 1 - k) + 1.0) * std::numbers::pi / (4.0 * s)));
        return t;
    }();
    return table;
}

} // namespace

void YProcessBiquadStages(YBiquadFilter* stages, const YBiquadDesign* designs, int32_t capacity, const int32_t& count,
                          const float* input, float* output, int32_t n)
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

void YFilterCascade::Design(int32_t type, double frequency, double sampleRate, int32_t count)
{
    if (count < 1 || count > MaxSections)
        throw YException(YString(), YString("Invalid section count."), 2);
    const auto& q = ButterworthQ()[count - 1];
    for (int32_t k = 0; k < count; ++k)
        sections[k].Design(type, 0.0, frequency, sampleRate, q[k]);
    sectionCount = count;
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
