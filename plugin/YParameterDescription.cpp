#include "plugin/YParameterDescription.h"

#include "core/FormatPercent.h"
#include "core/YValueUnits.h"

#include <cmath>

void YParameterDescription::SetNumber(const YString& newName, const YString& newText2, const YString& newText3,
                                      double minimum, double maximum, double defaultValue, const YString& newFormat,
                                      int32_t newInteger, YParameterTextFunction function)
{
    kind = KindNumber;
    name = newName;
    text2 = newText2;
    text3 = newText3;
    numbers.number.minimum = minimum;
    numbers.number.maximum = maximum;
    numbers.number.value[0] = defaultValue;
    numbers.number.value[1] = defaultValue;
    numbers.number.value[2] = defaultValue;
    format = newFormat;
    integer = newInteger;
    textFunction = function;
}

void YParameterDescription::SetSwitch(const YString& newName, const YString& newText2, const YString& newText3,
                                      uint8_t state, uint8_t second)
{
    kind = KindSwitch;
    name = newName;
    text2 = newText2;
    text3 = newText3;
    numbers.bytes[0] = state;
    numbers.bytes[1] = state;
    numbers.bytes[2] = second;
    numbers.bytes[3] = 0;
}

namespace {

// Typed texts follow the value rules: no number, no change; "silence" is zero gain.
bool ReadTypedDecibels(const YString& typed, double& gain)
{
    if (YString::CompareRegion(typed.Trimmed(), 0, YString("silence"), 0, YString::WholeString) == 0) {
        gain = 0.0;
        return true;
    }
    if (!YTextHasLeadingNumber(typed))
        return false;
    gain = std::pow(10.0, typed.ToDouble() * 0.05);
    return true;
}

} // namespace

YString& YParameterTextPercent(YString& out, YParameterDescription& description, const YString& typed)
{
    if (typed.IsEmpty()) {
        out = FormatPercent(description.GetCurrent());
        return out;
    }
    if (YTextHasLeadingNumber(typed))
        description.SetCurrent(typed.ToDouble() * 0.01);
    out.Clear();
    return out;
}

YString& YParameterTextVolume(YString& out, YParameterDescription& description, const YString& typed)
{
    if (typed.IsEmpty()) {
        out = YFormatVolume(description.GetCurrent());
        return out;
    }
    double gain = 0.0;
    if (ReadTypedDecibels(typed, gain))
        description.SetCurrent(gain);
    out.Clear();
    return out;
}

YString& YParameterTextVolumeSqr(YString& out, YParameterDescription& description, const YString& typed)
{
    if (typed.IsEmpty()) {
        const double v = description.GetCurrent();
        out = YFormatVolume(v * v);
        return out;
    }
    double gain = 0.0;
    if (ReadTypedDecibels(typed, gain))
        description.SetCurrent(std::sqrt(gain));
    out.Clear();
    return out;
}
