#include "dsp/YSignalGenerator.h"

const char* YSignalGenerator::ShapeNames[YSignalGenerator::ShapeCount] = {
    "Exponencial", "Triangle", "Sine power 8", "Sine power 4", "Sine square", "Sine",
    "Harmonics", "More harmonics", "Disharmonics", "Sine square root", "Sine 4-root",
    "Rectangle", "Saw", "Full saw", "Noise", "Mess"};

constinit YKeywordTableData YSignalGeneratorShapeKeywords(YSignalGenerator::ShapeNames, YSignalGenerator::ShapeCount);

double YSignalGenerator::SplitShape(double s, int& index)
{
    if (s >= 15.0)
    {
        index = 14;
        return 1.0;
    }
    if (!(s >= 0.0))
    {
        // Also takes a NaN position to the first shape.
        index = 0;
        return 0.0;
    }
    index = static_cast<int>(s);
    return s - index;
}

namespace {

const char* const kSignalGeneratorModeNames[] = {
    "Normal", "Harmonics"
};

} // namespace

constinit YKeywordTableData YSignalGeneratorModeKeywords(kSignalGeneratorModeNames, 2);
