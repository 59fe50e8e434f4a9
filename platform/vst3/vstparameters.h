#pragma once
// The parameter objects of an edit controller and their container, looked up by index and by id.
#include "platform/vst3/ivsteditcontroller.h"
#include "platform/vst3/ivstunits.h"

#include <map>
#include <memory>
#include <vector>

namespace Steinberg {
namespace Vst {

class Parameter
{
public:
    explicit Parameter(const ParameterInfo& info);
    Parameter(const TChar* title, ParamID tag, const TChar* units = nullptr, ParamValue defaultValueNormalized = 0.0,
              int32 stepCount = 0, int32 flags = ParameterInfo::kCanAutomate, UnitID unitID = kRootUnitId,
              const TChar* shortTitle = nullptr);
    virtual ~Parameter() = default;

    const ParameterInfo& getInfo() const { return info_; }
    ParameterInfo& getInfo() { return info_; }

    // Sets the value clamped to 0..1; true when it changed.
    virtual bool setNormalized(ParamValue value);
    virtual ParamValue getNormalized() const { return valueNormalized_; }

    // A switch (one step) shows "On" or "Off"; other values show their plain value, written
    // without the process locale.
    virtual void toString(ParamValue valueNormalized, String128 string) const;
    virtual bool fromString(const TChar* string, ParamValue& valueNormalized) const;
    virtual ParamValue toPlain(ParamValue valueNormalized) const { return valueNormalized; }
    virtual ParamValue toNormalized(ParamValue plainValue) const { return plainValue; }

    int32 getPrecision() const { return precision_; }
    void setPrecision(int32 precision) { precision_ = precision; }

private:
    ParameterInfo info_;
    ParamValue valueNormalized_;
    int32 precision_ = 4;
};

class ParameterContainer
{
public:
    // Takes the parameter; refuses (and deletes) one whose id is already in the container.
    Parameter* addParameter(Parameter* parameter);
    Parameter* addParameter(const ParameterInfo& info);
    // A tag of -1 takes the parameter's index as its id.
    Parameter* addParameter(const TChar* title, const TChar* units = nullptr, int32 stepCount = 0,
                            ParamValue defaultValueNormalized = 0.0, int32 flags = ParameterInfo::kCanAutomate,
                            int32 tag = -1, UnitID unitID = kRootUnitId, const TChar* shortTitle = nullptr);

    int32 getParameterCount() const { return static_cast<int32>(parameters_.size()); }
    // Null for an index or id that no parameter has.
    Parameter* getParameterByIndex(int32 index) const;
    Parameter* getParameter(ParamID tag) const;
    void removeAll();

private:
    std::vector<std::unique_ptr<Parameter>> parameters_;
    std::map<ParamID, Parameter*> byId_;
};

} // namespace Vst
} // namespace Steinberg
