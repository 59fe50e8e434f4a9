#include "platform/vst3/vstparameters.h"

#include "platform/vst3/ipluginbase.h"

#include <charconv>
#include <cmath>
#include <string>

namespace Steinberg {
namespace Vst {

namespace {

void copyText(String128 destination, const TChar* source)
{
    strncpyTerminated(destination, source, 128);
}

void copyAscii(String128 destination, const char* source)
{
    int32 i = 0;
    for (; i < 127 && source[i] != 0; ++i)
        destination[i] = static_cast<TChar>(static_cast<unsigned char>(source[i]));
    destination[i] = 0;
}

} // namespace

Parameter::Parameter(const ParameterInfo& info) : info_(info), valueNormalized_(info.defaultNormalizedValue) {}

Parameter::Parameter(const TChar* title, ParamID tag, const TChar* units, ParamValue defaultValueNormalized,
                     int32 stepCount, int32 flags, UnitID unitID, const TChar* shortTitle)
    : info_{}, valueNormalized_(defaultValueNormalized)
{
    info_.id = tag;
    copyText(info_.title, title);
    copyText(info_.shortTitle, shortTitle);
    copyText(info_.units, units);
    info_.stepCount = stepCount;
    info_.defaultNormalizedValue = defaultValueNormalized;
    info_.unitId = unitID;
    info_.flags = flags;
}

bool Parameter::setNormalized(ParamValue value)
{
    if (std::isnan(value))
        return false;
    value = value < 0.0 ? 0.0 : value > 1.0 ? 1.0 : value;
    if (value == valueNormalized_)
        return false;
    valueNormalized_ = value;
    return true;
}

void Parameter::toString(ParamValue valueNormalized, String128 string) const
{
    if (info_.stepCount == 1) {
        copyAscii(string, valueNormalized > 0.5 ? "On" : "Off");
        return;
    }
    char text[64];
    const auto result =
        std::to_chars(text, text + sizeof(text) - 1, toPlain(valueNormalized), std::chars_format::fixed, precision_);
    *(result.ec == std::errc() ? result.ptr : text) = 0;
    copyAscii(string, text);
}

bool Parameter::fromString(const TChar* string, ParamValue& valueNormalized) const
{
    if (!string)
        return false;
    std::string text;
    for (; *string != 0 && text.size() < 127; ++string) {
        if (*string > 0x7F)
            return false;
        text.push_back(static_cast<char>(*string));
    }
    const size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos)
        return false;
    double plain = 0.0;
    const auto result = std::from_chars(text.data() + start, text.data() + text.size(), plain);
    if (result.ec != std::errc())
        return false;
    valueNormalized = toNormalized(plain);
    return true;
}

Parameter* ParameterContainer::addParameter(Parameter* parameter)
{
    std::unique_ptr<Parameter> owned(parameter);
    if (!owned || byId_.count(owned->getInfo().id) != 0)
        return nullptr;
    parameters_.push_back(std::move(owned));
    Parameter* added = parameters_.back().get();
    byId_[added->getInfo().id] = added;
    return added;
}

Parameter* ParameterContainer::addParameter(const ParameterInfo& info)
{
    return addParameter(new Parameter(info));
}

Parameter* ParameterContainer::addParameter(const TChar* title, const TChar* units, int32 stepCount,
                                            ParamValue defaultValueNormalized, int32 flags, int32 tag, UnitID unitID,
                                            const TChar* shortTitle)
{
    if (!title)
        return nullptr;
    const ParamID id = tag == -1 ? static_cast<ParamID>(getParameterCount()) : static_cast<ParamID>(tag);
    return addParameter(new Parameter(title, id, units, defaultValueNormalized, stepCount, flags, unitID, shortTitle));
}

Parameter* ParameterContainer::getParameterByIndex(int32 index) const
{
    if (index < 0 || index >= getParameterCount())
        return nullptr;
    return parameters_[static_cast<size_t>(index)].get();
}

Parameter* ParameterContainer::getParameter(ParamID tag) const
{
    const auto found = byId_.find(tag);
    return found == byId_.end() ? nullptr : found->second;
}

void ParameterContainer::removeAll()
{
    byId_.clear();
    parameters_.clear();
}

} // namespace Vst
} // namespace Steinberg
