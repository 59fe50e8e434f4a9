#include "graphics/YPlotScale.h"

#include <cmath>

double PlotScaleLinear(const double& x)
{
    return x;
}

double PlotScaleMagnitude(const double& x)
{
    return std::fabs(x);
}

double PlotScaleSquare(const double& x)
{
    return x * x;
}

double PlotScaleDecibel90(const double& x)
{
    const double m = std::fabs(x);
    if (m < 3.16227766e-05)
        return 0.0;
    return 20.0 * std::log10(m) * 0.011111111111111112 + 1.0;
}

double PlotScaleDecibel120(const double& x)
{
    const double m = std::fabs(x);
    if (m < 1e-06)
        return 0.0;
    return 20.0 * std::log10(m) * 0.008333333333333333 + 1.0;
}

const YPlotScaleFunction PlotScales[PlotScaleCount] = {
    PlotScaleLinear, PlotScaleMagnitude, PlotScaleSquare, PlotScaleDecibel90, PlotScaleDecibel120,
};
