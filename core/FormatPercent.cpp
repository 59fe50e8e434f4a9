#include "core/FormatPercent.h"

#include "core/YFormatter.h"

#include <cmath>

YString FormatPercent(double x)
{
    // Small fractions keep one more digit so that they do not read as 0.0%.
    const char* pattern = std::fabs(x) < 0.01 ? "{0.2}%" : "{0.1}%";
    return YFormatter(YString(pattern)).Arg(x * 100.0).ToString();
}
