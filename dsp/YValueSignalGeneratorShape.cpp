#include "dsp/YValueSignalGeneratorShape.h"

#include "core/YFormatter.h"
#include "core/YValueUnits.h"
#include "dsp/YSignalGenerator.h"

#include <cmath>

YString YFormatMixPercents(double s)
{
    int32_t i = 0;
    double f = 0.0;
    YSignalGenerator::SplitShapePosition(s, i, f);
    const int64_t b = YRoundHalfUpToInteger(f * 100.0);
    if (b == 0)
        return YString::BorrowStatic(YSignalGenerator::ShapeNames[i]);
    if (b == 100)
        return YString::BorrowStatic(YSignalGenerator::ShapeNames[i + 1]);
    return YFormatter("{0}% {1}, {2}% {3}")
        .Arg(static_cast<int64_t>(100 - b))
        .Arg(YSignalGenerator::ShapeNames[i])
        .Arg(b)
        .Arg(YSignalGenerator::ShapeNames[i + 1])
        .ToString();
}

YValueSignalGeneratorShape::YValueSignalGeneratorShape(const YValueBinding<double>& binding, double minimum,
                                                       double maximum)
    : YValueNumber(binding, minimum, maximum)
{}

YString YValueSignalGeneratorShape::FormatDisplay() const
{
    return YFormatMixPercents(storage_.Get());
}

YContentRef YValueSignalGeneratorShape::GetContentFrom01(double x) const
{
    return YContentRef(YFormatMixPercents(15.0 * x), YValueContentFlags);
}
