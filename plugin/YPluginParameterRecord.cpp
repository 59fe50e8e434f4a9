#include "plugin/YPluginParameterRecord.h"

#include <cmath>

#include "core/YPath.h"

YPluginParameterRecord::~YPluginParameterRecord()
{
    Attach(nullptr, false);
}

void YPluginParameterRecord::InitFloat(const YString& displayName, const YString& id, const YString& helpText,
                                       double minimum, double maximum, double defaultValue, const YString& formatText,
                                       YPluginValueTextFunction function)
{
    kind = KindFloat;
    name = displayName;
    identifier = id;
    help = helpText;
    floatValue.minimum = minimum;
    floatValue.maximum = maximum;
    floatValue.defaultValue = defaultValue;
    floatValue.value = defaultValue;
    floatValue.rampStart = defaultValue;
    format = formatText;
    textFunction = function;
}

void YPluginParameterRecord::InitGroup(const YString& displayName, const YString& helpText, uint8_t modeFlag,
                                       const YString& id, uint8_t* switchPlace)
{
    kind = KindGroup;
    name = displayName;
    help = helpText;
    identifier = id;
    const bool on = (modeFlag & 1) != 0;
    flags[0] = static_cast<uint8_t>((flags[0] & ~Flag0Mode0) | (on ? Flag0Mode0 : 0));
    flags[1] = static_cast<uint8_t>((flags[1] & ~Flag1Mode1) | (on ? Flag1Mode1 : 0));
    flags[2] = static_cast<uint8_t>((flags[2] & ~Flag2Mode2) | (on ? Flag2Mode2 : 0));
    groupValue.switchPlace = switchPlace;
    groupValue.switchDefault = switchPlace != nullptr ? *switchPlace : 0;
    groupValue.value = 0;
    columns[0] = 1;
    columns[1] = 2;
    columns[2] = 2;
    Attach(nullptr, false);
}

void YPluginParameterRecord::Attach(YPluginPresetRandomizer* presets, bool owned)
{
    YPluginPresetRandomizer* old = attached;
    const bool ownedOld = ownsAttached != 0 && old != presets;
    attached = presets;
    ownsAttached = owned ? 1 : 0;
    if (ownedOld)
        delete old;
}

bool YPluginParameterRecord::GetModeFlag(int32_t mode) const
{
    switch (mode) {
    case 0:
        return (flags[0] & Flag0Mode0) != 0;
    case 1:
        return (flags[1] & Flag1Mode1) != 0;
    case 2:
        return (flags[2] & Flag2Mode2) != 0;
    default:
        return false;
    }
}

YString YPluginParameterRecord::GetEnumName() const
{
    if (enumValue.names == nullptr || enumValue.index < 0 || enumValue.index >= enumValue.count)
        return YString();
    return YString::FromAnsiOrEmpty(enumValue.names[enumValue.index]);
}

void YPluginParameterRecord::ClampValue()
{
    switch (kind) {
    case KindFloat:
        floatValue.value = YPluginClamp(floatValue.value, floatValue.minimum, floatValue.maximum);
        break;
    case KindInteger:
        integerValue.value = YPluginClamp(integerValue.value, integerValue.minimum, integerValue.maximum);
        break;
    case KindEnum:
        enumValue.index = YPluginClamp(enumValue.index, 0, enumValue.count - 1);
        break;
    default:
        break;
    }
}

bool YPluginParameterRecord::GetRamp(int32_t n, float& start, float& increment)
{
    FloatValue& f = floatValue;
    const double value = YLoadRelaxed(f.value);
    if (std::fabs(value - f.rampStart) < 1e-50) {
        start = static_cast<float>(value);
        increment = 0.0f;
        return false;
    }
    start = static_cast<float>(f.rampStart);
    increment = static_cast<float>((value - f.rampStart) / n);
    f.rampStart = value;
    return true;
}

void YPluginParameterRecord::Copy(const YPluginParameterRecord& other)
{
    if (this == &other)
        return;
    Attach(other.attached, false);
    for (int i = 0; i < 4; ++i)
        flags[i] = other.flags[i];
    kind = other.kind;
    name = other.name;
    identifier = other.identifier;
    help = other.help;
    extraFirst = other.extraFirst;
    extraSecond = other.extraSecond;
    extraEntries = other.extraEntries;
    extraValue = other.extraValue;
    textFunction = other.textFunction;
    format = other.format;
    orderKey = other.orderKey;
    floatValue = other.floatValue;
    integerValue = other.integerValue;
    enumValue = other.enumValue;
    switchValue = other.switchValue;
    groupValue = other.groupValue;
    actionValue = other.actionValue;
    moved = other.moved;
    for (int i = 0; i < 3; ++i) {
        columns[i] = other.columns[i];
        display[i] = other.display[i];
        pointers[i] = other.pointers[i];
    }
    text = other.text;
}

YString YPluginParameterRecord::GetPath() const
{
    return YPath::Combine(extraSecond, extraFirst);
}

YString YPluginModulationEntry::GetPath() const
{
    return YPath::Combine(firstPath, secondPath);
}
