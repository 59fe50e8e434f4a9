#pragma once
// The value of a signal generator's shape position, shown as the mix of its two neighbours.
#include "core/YValueNumber.h"

// A shape position as the mix of its two neighbouring shapes.
YString YFormatMixPercents(double shape);

// A shape position 0..15 of the signal generator.
class YValueSignalGeneratorShape : public YValueNumber<double, double, 0, 0>
{
public:
    YValueSignalGeneratorShape(const YValueBinding<double>& binding, double minimum, double maximum);
    YString FormatDisplay() const override;
    YContentRef GetContentFrom01(double x) const override;
};
