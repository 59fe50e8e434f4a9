#include "product/YLoudnessFilter.h"

#include "dsp/YFilterCascade.h"

#include <cmath>

YLoudnessFilter::YLoudnessFilter()
{
    designs[0].changeCounter = 0;
    designs[1].changeCounter = 0;
}

void YLoudnessFilter::Design(double sampleRate)
{
    designs[0].Design(YBiquadDesign::HighShelf, 4.0, 1501.5, sampleRate, 0.7072);
    YBiquadDesign& highPass = designs[1];
    highPass.Design(YBiquadDesign::HighPass, 0.0, 38.05, sampleRate, 0.5);
    const double scale = std::pow(10.0, 0.00216);
    highPass.b0 *= scale;
    highPass.b1 *= scale;
    highPass.b2 *= scale;
}

void YLoudnessFilter::Process(YIIRFilterPair& pair, const float* input, float* output, int32_t n)
{
    YProcessBiquadStages(pair.stages, designs, 2, stageCount, input, output, n);
}
