#include "core/FormatPercent.h"

#include "core/YFormatter.h"

#include <cmath>

YString FormatPercent(double x)
{
    // Small fractions keep one more digit so that they do not read as 0.0%.
    const YString pattern = std::fabs(x) < 0.01 ? YString("{0.2}%") : YString("{0.1}%");
    return YFormatter(pattern).Arg(x * 100.0).ToString();
}
