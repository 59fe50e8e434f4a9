#include "plugin/YPluginValueTexts.h"

#include "core/FormatPercent.h"
#include "core/YFormatter.h"

#include <cmath>

YString FormatVolumedB(double value)
{
    if (std::fabs(value) < 1e-50)
        return YString("silence");
    const double d = 20.0 * std::log10(value);
    if (std::fabs(d) < 10.0)
        return YFormatter(YString("{0;.2} dB")).Arg(d).ToString();
    return YFormatter(YString("{0;.1} dB")).Arg(d).ToString();
}

YString& PercentValueText(YString& out, YPluginParameterRecord& record, const YString& text)
{
    if (!text.IsEmpty()) {
        YStoreRelaxed(record.floatValue.value, text.ToDouble() * 0.01);
        out = YString();
    } else {
        out = FormatPercent(YLoadRelaxed(record.floatValue.value));
    }
    return out;
}

YString& PowerdBValueText(YString& out, YPluginParameterRecord& record, const YString& text)
{
    if (!text.IsEmpty()) {
        YStoreRelaxed(record.floatValue.value, std::sqrt(std::pow(10.0, 0.05 * text.ToDouble())));
        out = YString();
    } else {
        const double root = YLoadRelaxed(record.floatValue.value);
        out = FormatVolumedB(root * root);
    }
    return out;
}

YString& VolumedBValueText(YString& out, YPluginParameterRecord& record, const YString& text)
{
    if (!text.IsEmpty()) {
        YStoreRelaxed(record.floatValue.value, std::pow(10.0, 0.05 * text.ToDouble()));
        out = YString();
    } else {
        out = FormatVolumedB(YLoadRelaxed(record.floatValue.value));
    }
    return out;
}
