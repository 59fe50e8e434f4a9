/*
 * Translates between the host's positions, 0 to 1, and the typed values kept in a
 * YPluginParameterRecord, and tells the plug-in's editor and listeners about changes. SetParameter
 * converts the position, stores the value in the record and only then calls OnRecordSet, so
 * whoever is notified finds the new value there. The value classes are templates over two bases:
 * ParameterBase serves a parameter shown in an effect's panel, ParameterBaseCustom one with
 * registered handlers and callbacks. Init must have run first, because the value methods use the
 * record without testing it. Texts for positions not set, and parsing by a text function, work on
 * a copy of the record.
 */
#include "plugin/ParameterMainBase.h"

#include <cmath>

#include "core/YFormatter.h"
#include "core/YPath.h"
#include "plugin/YPlugin.h"
#include "plugin/YPluginWindowServices.h"

namespace {
typedef YPluginParameterRecord Record;

// Floor plus 1 when the remainder is at least 0.5.
double RoundHalfUp(double value)
{
    // Floor makes halves go upwards for negative values as well: 2.5 gives 3, and -2.5 has the
    // floor -3 and the remainder 0.5, so it gives -2, where std::round would give -3.
    const double whole = std::floor(value);
    return value - whole >= 0.5 ? whole + 1.0 : whole;
}

// (v - lo)/(hi - lo); a range with equal ends is 0 rather than a division by zero.
double Fraction(double value, double minimum, double maximum)
{
    // The range keeps its sign, so reversed limits work: 2 between 10 and 0 is -8 / -10 = 0.8.
    const double range = maximum - minimum;
    return std::fabs(range) < 1e-50 ? 0.0 : (value - minimum) / range;
}

// index/(n - 1); an enumeration of one entry (or none) is 0.
double EnumFraction(int32_t index, int32_t count)
{
    // Entry 2 of 5 is 2 / 4 = 0.5; the last entry is exactly 1.
    return count <= 1 ? 0.0 : static_cast<double>(index) / (count - 1);
}

// Undoes the shaping in FloatFromPosition, so the two must be changed together: a square curve is
// undone by a square root, a fourth power by two. A fraction of 0.0625 on the fourth-power curve
// returns to the position 0.5.
double CurveFromFraction(double fraction, int32_t curve)
{
    if (curve == Record::CurveSquare)
        return std::sqrt(fraction);
    if (curve == Record::CurveFourth)
        return std::sqrt(std::sqrt(fraction));
    return fraction;
}

// Shapes the position first and scales it to the limits afterwards. With limits 0 and 100,
// position 0.5 gives 50 on a linear record, 25 on the square curve and 6.25 on the fourth-power
// one, which leaves more of the travel to values near the minimum.
double FloatFromPosition(const Record& record, double x)
{
    double shaped = x;
    if (record.floatValue.curve == Record::CurveSquare)
        shaped = x * x;
    else if (record.floatValue.curve == Record::CurveFourth)
        shaped = x * x * x * x;
    return record.floatValue.minimum + shaped * (record.floatValue.maximum - record.floatValue.minimum);
}

// The way back from FloatFromPosition, with the steps in reverse order: 25 between 0 and 100 is
// the fraction 0.25, and on the square curve the position 0.5.
double FloatPosition(const Record& record, double value)
{
    return CurveFromFraction(Fraction(value, record.floatValue.minimum, record.floatValue.maximum),
                             record.floatValue.curve);
}

// Kept inside the limits so that a host value outside 0..1 never overflows the conversion.
int32_t IntegerFromPosition(const Record& record, double x)
{
    // The limits are held as doubles, so their difference cannot overflow an integer even for the
    // widest range.
    const double lo = record.integerValue.minimum;
    const double hi = record.integerValue.maximum;
    // The distance from the minimum is rounded, not the value itself: limits -3 and 5 at position
    // 0.3 give 0.3 * 8 = 2.4, rounded to 2, so the value is -1.
    double v = lo + RoundHalfUp(x * (hi - lo));
    // The limits may be reversed, so they are sorted before clamping. From 10 to 0, position 0.25
    // gives 10 + RoundHalfUp(-2.5) = 8, which lies between 0 and 10.
    const double low = lo < hi ? lo : hi;
    const double high = lo < hi ? hi : lo;
    v = v < low ? low : (v > high ? high : v);
    return static_cast<int32_t>(v);
}

int32_t EnumFromPosition(const Record& record, double x)
{
    const int32_t n = record.enumValue.count;
    // Divides 0..1 into n equal parts, since rounding x * n - 0.5 half up is the floor of x * n.
    // With 4 entries, 0.3 gives 0.7 and so entry 1. Position 1 gives 3.5, rounded to 4, and is
    // brought back to entry 3. With no entries the upper bound is -1, which the last line turns
    // into 0.
    double index = RoundHalfUp(x * n - 0.5);
    index = index > n - 1 ? n - 1 : index;
    return index < 0.0 ? 0 : static_cast<int32_t>(index);
}

// The record's text through its function, its format or the plain number.
YString FloatText(Record& record)
{
    YString out;
    // The text function serves both directions. Here its result is the text; ParseOnCopy hands it
    // the text to read and uses the value it leaves in the record.
    if (record.textFunction != nullptr)
        return record.textFunction(out, record, YString());
    const double value = YLoadRelaxed(record.floatValue.value);
    if (!record.format.IsEmpty())
        return YFormatter(record.format).Arg(value).ToString();
    return YString::FromDouble(value, 6);
}

// Chooses in the same order as FloatText: the text function wins over the format, and the format
// over the plain number.
YString IntegerText(Record& record)
{
    YString out;
    if (record.textFunction != nullptr)
        return record.textFunction(out, record, YString());
    const int32_t value = YLoadRelaxed(record.integerValue.value);
    if (!record.format.IsEmpty())
        return YFormatter(record.format).Arg(static_cast<int64_t>(value)).ToString();
    return YString::FromInteger(value);
}

// A format plays no part for enumerations; without a text function the record supplies the entry's
// name.
YString EnumText(Record& record)
{
    YString out;
    if (record.textFunction != nullptr)
        return record.textFunction(out, record, YString());
    return record.GetEnumName();
}

// Used for switches and groups, whose value texts consult neither the text function nor the format
// of the record.
YString SwitchText(bool on)
{
    return on ? YString("On") : YString("Off");
}

// A copy to show or parse a value on; it never writes the second value.
void CopyForText(Record& copy, const Record& record)
{
    // With the flag cleared, StoreHostValue on the copy would pick the first value, which is the
    // one the text and position helpers read.
    copy.Copy(record);
    copy.flags[0] = static_cast<uint8_t>(copy.flags[0] & ~Record::Flag0SecondValue);
}

// The record's text function parses the text into a copy of the record.
void ParseOnCopy(Record& copy, const Record& record, const YString& text)
{
    // The record must have a text function; callers test for it first. The returned text is
    // dropped, as only the value stored in the copy matters.
    CopyForText(copy, record);
    YString out;
    copy.textFunction(out, copy, text);
}

bool IsInterpolatedRecord(Record& record)
{
    return (YLoadRelaxed(record.flags[0]) & Record::Flag0Interpolated) != 0;
}

// While interpolation runs, the host's value is the second one, which the ramp moves to.
template <class T>
void StoreHostValue(Record& record, T& value, T& second, T v)
{
    // GetValue keeps reading the first value, so during a ramp the host reads back where the ramp
    // stands and not the target it has just set.
    if ((YLoadRelaxed(record.flags[0]) & Record::Flag0SecondValue) != 0)
        YStoreRelaxed(second, v);
    else
        YStoreRelaxed(value, v);
}

template <class T>
void SwitchInterpolation(Record& record, T& value, T& second, bool on)
{
    // The second value is made equal to the first before the flag changes, in both directions.
    // Switching on thus starts with a target equal to the present value instead of one left from
    // earlier; switching off drops a target not yet reached. The flag is changed by an atomic
    // read-modify-write because the byte holds other flags too.
    YStoreRelaxed(second, YLoadRelaxed(value));
    std::atomic_ref<uint8_t> flag(record.flags[0]);
    if (on)
        flag.fetch_or(Record::Flag0SecondValue, std::memory_order_relaxed);
    else
        flag.fetch_and(static_cast<uint8_t>(~Record::Flag0SecondValue), std::memory_order_relaxed);
}
} // namespace

// --- ParameterMainBase ---

YString ParameterMainBase::GetParameterPath(int32_t /*index*/)
{
    return YPath::Combine(YPath::Combine(name, recordPath), sectionName);
}

// Name, path and order key are copied at this moment, so later changes to them in the record do
// not show here. The record itself is kept by pointer and has to outlive its use by this
// parameter.
void ParameterMainBase::TakeRecord(YAudioPlugin* owner, YPluginParameterRecord* wrapped)
{
    plugin = owner;
    record = wrapped;
    parameterName = wrapped->name;
    recordPath = wrapped->GetPath();
    orderKey = wrapped->orderKey;
}

// --- ParameterBase ---

void ParameterBase::Init(YAudioPlugin* owner, YPlugin* owningEffect, YPluginParameterPanel** panel,
                         YPluginParameterRecord* wrapped, int32_t index, const YString& section)
{
    TakeRecord(owner, wrapped);
    effect = owningEffect;
    // This is the address of the panel pointer, not the panel: a panel set there or cleared later
    // is seen without another Init, which is why UpdateControl tests both levels.
    panelPlace = panel;
    recordIndex = index;
    sectionName = section;
}

void ParameterBase::Randomize(double amount)
{
    if (record != nullptr)
        YPlugin::RandomizeParameterRecord(*record, false, amount);
}

void ParameterBase::UpdateControl()
{
    if (panelPlace != nullptr && *panelPlace != nullptr)
        (*panelPlace)->UpdateControl(recordIndex);
}

// Silent suppresses only the notice to the effect. The update request and the editor refresh still
// happen, so a silent change does not leave the editor showing an old value.
void ParameterBase::OnRecordSet(bool silent)
{
    if (effect != nullptr) {
        if (!silent)
            effect->OnParameterChanged(recordIndex);
        if (record->UpdatesOnChange())
            std::atomic_ref<uint16_t>(effect->GetInfo().flags)
                .fetch_or(YPluginInfo::FlagUpdateRequest, std::memory_order_relaxed);
    }
    // Only the place is tested here, not whether a panel is in it; UpdateControl makes that test.
    if (panelPlace != nullptr && plugin != nullptr)
        plugin->NeedUpdateEditor(this);
}

// --- ParameterBaseCustom ---

ParameterBaseCustom::~ParameterBaseCustom()
{
    // A queued change must not reach a parameter that is gone.
    if (YThePluginWindowServices != nullptr)
        YThePluginWindowServices->CancelPostedCalls(GetChangeCall());
}

void ParameterBaseCustom::Init(YAudioPlugin* owner, YPluginParameterRecord* wrapped)
{
    TakeRecord(owner, wrapped);
}

// Handlers run from FireChange, which UpdateControl reaches through a posted call. The function is
// called without a null test, so it must not be null.
void ParameterBaseCustom::AddChangeHandler(ChangeFunction function, void* context)
{
    ChangeHandler handler;
    handler.function = function;
    handler.context = context;
    changeHandlers.Add(handler);
}

// Callbacks, unlike handlers, run inside OnRecordSet, on whichever thread set the value, and so
// before SetParameter returns.
void ParameterBaseCustom::AddChangeCallback(ChangeFunction function, void* context)
{
    ChangeHandler handler;
    handler.function = function;
    handler.context = context;
    changeCallbacks.Add(handler);
}

// Without a GUI instance nothing is posted, and the handlers do not hear of the change.
void ParameterBaseCustom::UpdateControl()
{
    if (YThePluginWindowServices != nullptr && YThePluginWindowServices->HasGUIInstance())
        YThePluginWindowServices->PostCall(GetChangeCall());
}

void ParameterBaseCustom::FireChange()
{
    for (int32_t i = 0; i < changeHandlers.GetCount(); ++i)
        changeHandlers[i].function(changeHandlers[i].context, this);
}

// Here silent, or an editorUpdate of 0, holds back the editor refresh, but the callbacks run in
// either case.
void ParameterBaseCustom::OnRecordSet(bool silent)
{
    if (!silent && editorUpdate != 0 && plugin != nullptr)
        plugin->NeedUpdateEditor(this);
    for (int32_t i = 0; i < changeCallbacks.GetCount(); ++i)
        changeCallbacks[i].function(changeCallbacks[i].context, this);
}

// Posting and cancelling both build the call here, so the destructor cancels the same function and
// context that UpdateControl posted.
YPluginPostedCall ParameterBaseCustom::GetChangeCall()
{
    YPluginPostedCall call;
    call.function = &RunChange;
    call.context = this;
    return call;
}

void ParameterBaseCustom::RunChange(void* context)
{
    static_cast<ParameterBaseCustom*>(context)->FireChange();
}

// --- Float ---

template <class Flavour>
void ParameterFloatT<Flavour>::SetParameter(int32_t /*index*/, double value, bool silent)
{
    // The base class depends on Flavour, so its members are found only through this->.
    Record& r = *this->record;
    StoreHostValue(r, r.floatValue.value, r.floatValue.second, FloatFromPosition(r, value));
    this->OnRecordSet(silent);
}

template <class Flavour>
double ParameterFloatT<Flavour>::GetValue(int32_t /*index*/)
{
    return FloatPosition(*this->record, YLoadRelaxed(this->record->floatValue.value));
}

template <class Flavour>
YString ParameterFloatT<Flavour>::GetParameterValueName(int32_t /*index*/)
{
    return FloatText(*this->record);
}

template <class Flavour>
YString ParameterFloatT<Flavour>::GetParameterValueNameFrom01(int32_t /*index*/, double value)
{
    Record copy;
    CopyForText(copy, *this->record);
    // The copy is local, so a plain store is enough, and the live record and its listeners notice
    // nothing.
    copy.floatValue.value = FloatFromPosition(copy, value);
    return FloatText(copy);
}

template <class Flavour>
double ParameterFloatT<Flavour>::ParseParameterValueName(int32_t /*index*/, const YString& text)
{
    const Record& r = *this->record;
    if (r.textFunction == nullptr)
        return FloatPosition(r, text.ToDouble());
    Record copy;
    ParseOnCopy(copy, r, text);
    return FloatPosition(copy, copy.floatValue.value);
}

template <class Flavour>
bool ParameterFloatT<Flavour>::IsInterpolated(int32_t /*index*/)
{
    return IsInterpolatedRecord(*this->record);
}

template <class Flavour>
void ParameterFloatT<Flavour>::SetInterpolation(int32_t /*index*/, bool on)
{
    Record& r = *this->record;
    SwitchInterpolation(r, r.floatValue.value, r.floatValue.second, on);
}

template <class Flavour>
double ParameterFloatT<Flavour>::GetParameterDefaultValue(int32_t /*index*/)
{
    const Record& r = *this->record;
    return Fraction(r.floatValue.defaultValue, r.floatValue.minimum, r.floatValue.maximum);
}

// --- Integer ---

template <class Flavour>
void ParameterIntT<Flavour>::SetParameter(int32_t /*index*/, double value, bool silent)
{
    Record& r = *this->record;
    StoreHostValue(r, r.integerValue.value, r.integerValue.second, IntegerFromPosition(r, value));
    this->OnRecordSet(silent);
}

template <class Flavour>
double ParameterIntT<Flavour>::GetValue(int32_t /*index*/)
{
    // Integers have no curve: 3 between 0 and 12 is 0.25.
    const Record& r = *this->record;
    return Fraction(YLoadRelaxed(this->record->integerValue.value), r.integerValue.minimum, r.integerValue.maximum);
}

template <class Flavour>
YString ParameterIntT<Flavour>::GetParameterValueName(int32_t /*index*/)
{
    return IntegerText(*this->record);
}

template <class Flavour>
YString ParameterIntT<Flavour>::GetParameterValueNameFrom01(int32_t /*index*/, double value)
{
    Record copy;
    CopyForText(copy, *this->record);
    copy.integerValue.value = IntegerFromPosition(copy, value);
    return IntegerText(copy);
}

template <class Flavour>
double ParameterIntT<Flavour>::ParseParameterValueName(int32_t /*index*/, const YString& text)
{
    const Record& r = *this->record;
    double v = 0.0;
    if (r.textFunction == nullptr) {
        // The number is read as 64 bits and goes straight to double, so it is not narrowed to the
        // record's integer type on the way.
        v = static_cast<double>(text.ToInt64(10));
    } else {
        Record copy;
        ParseOnCopy(copy, r, text);
        v = copy.integerValue.value;
    }
    return Fraction(v, r.integerValue.minimum, r.integerValue.maximum);
}

template <class Flavour>
bool ParameterIntT<Flavour>::IsInterpolated(int32_t /*index*/)
{
    return IsInterpolatedRecord(*this->record);
}

template <class Flavour>
void ParameterIntT<Flavour>::SetInterpolation(int32_t /*index*/, bool on)
{
    Record& r = *this->record;
    SwitchInterpolation(r, r.integerValue.value, r.integerValue.second, on);
}

template <class Flavour>
double ParameterIntT<Flavour>::GetParameterDefaultValue(int32_t /*index*/)
{
    const Record& r = *this->record;
    return Fraction(r.integerValue.defaultValue, r.integerValue.minimum, r.integerValue.maximum);
}

// --- Enumeration ---

template <class Flavour>
void ParameterEnumT<Flavour>::SetParameter(int32_t /*index*/, double value, bool silent)
{
    Record& r = *this->record;
    // An enumeration has no second value to ramp to, so the index is stored directly.
    YStoreRelaxed(r.enumValue.index, EnumFromPosition(r, value));
    this->OnRecordSet(silent);
}

template <class Flavour>
double ParameterEnumT<Flavour>::GetValue(int32_t /*index*/)
{
    return EnumFraction(YLoadRelaxed(this->record->enumValue.index), this->record->enumValue.count);
}

template <class Flavour>
YString ParameterEnumT<Flavour>::GetParameterValueName(int32_t /*index*/)
{
    return EnumText(*this->record);
}

template <class Flavour>
YString ParameterEnumT<Flavour>::GetParameterValueNameFrom01(int32_t /*index*/, double value)
{
    Record copy;
    CopyForText(copy, *this->record);
    copy.enumValue.index = EnumFromPosition(copy, value);
    return EnumText(copy);
}

template <class Flavour>
double ParameterEnumT<Flavour>::ParseParameterValueName(int32_t /*index*/, const YString& text)
{
    const Record& r = *this->record;
    if (r.textFunction != nullptr) {
        Record copy;
        ParseOnCopy(copy, r, text);
        return EnumFraction(copy.enumValue.index, copy.enumValue.count);
    }
    // The first matching name wins. Without names, or without a match, the answer is 0.0, the same
    // as for the first entry.
    for (int32_t i = 0; r.enumValue.names != nullptr && i < r.enumValue.count; ++i)
        if (YString::FromAnsiOrEmpty(r.enumValue.names[i]) == text)
            return EnumFraction(i, r.enumValue.count);
    return 0.0;
}

template <class Flavour>
double ParameterEnumT<Flavour>::GetParameterDefaultValue(int32_t /*index*/)
{
    return EnumFraction(this->record->enumValue.defaultIndex, this->record->enumValue.count);
}

// --- Switch ---

template <class Flavour>
void ParameterBoolT<Flavour>::SetParameter(int32_t /*index*/, double value, bool silent)
{
    // Exactly 0.5 counts as on, as it does in GetParameterValueNameFrom01.
    YStoreRelaxed(this->record->switchValue.value, static_cast<uint8_t>(value >= 0.5 ? 1 : 0));
    this->OnRecordSet(silent);
}

template <class Flavour>
double ParameterBoolT<Flavour>::GetValue(int32_t /*index*/)
{
    return YLoadRelaxed(this->record->switchValue.value) != 0 ? 1.0 : 0.0;
}

template <class Flavour>
double ParameterBoolT<Flavour>::GetParameterDefaultValue(int32_t /*index*/)
{
    return this->record->switchValue.defaultValue != 0 ? 1.0 : 0.0;
}

template <class Flavour>
YString ParameterBoolT<Flavour>::GetParameterValueName(int32_t /*index*/)
{
    return SwitchText(YLoadRelaxed(this->record->switchValue.value) != 0);
}

template <class Flavour>
YString ParameterBoolT<Flavour>::GetParameterValueNameFrom01(int32_t /*index*/, double value)
{
    return SwitchText(value >= 0.5);
}

// --- Group switch ---

template <class Flavour>
void ParameterGroupT<Flavour>::SetParameter(int32_t /*index*/, double value, bool silent)
{
    // The switch lives outside the record, which holds only its address. A group without one
    // stores nothing and reads as 0, yet OnRecordSet still runs.
    uint8_t* place = this->record->groupValue.switchPlace;
    if (place != nullptr)
        YStoreRelaxed(*place, static_cast<uint8_t>(value >= 0.5 ? 1 : 0));
    this->OnRecordSet(silent);
}

template <class Flavour>
double ParameterGroupT<Flavour>::GetValue(int32_t /*index*/)
{
    uint8_t* place = this->record->groupValue.switchPlace;
    return place != nullptr && YLoadRelaxed(*place) != 0 ? 1.0 : 0.0;
}

template <class Flavour>
double ParameterGroupT<Flavour>::GetParameterDefaultValue(int32_t /*index*/)
{
    return this->record->groupValue.switchDefault != 0 ? 1.0 : 0.0;
}

template <class Flavour>
YString ParameterGroupT<Flavour>::GetParameterValueName(int32_t index)
{
    // Going through GetValue covers the group without a switch, which shows as Off.
    return SwitchText(GetValue(index) != 0.0);
}

template <class Flavour>
YString ParameterGroupT<Flavour>::GetParameterValueNameFrom01(int32_t /*index*/, double value)
{
    return SwitchText(value >= 0.5);
}

// Replaces the refresh of a single control in ParameterBase: a group's switch makes the panel
// renew its layout.
template <class Flavour>
void ParameterGroupT<Flavour>::UpdateControl()
{
    if (this->panelPlace != nullptr && *this->panelPlace != nullptr)
        (*this->panelPlace)->UpdateLayout();
}

// The template bodies are in this .cpp, so other sources can link only against the pairings listed
// here; a new one needs its own line. The group comes with ParameterBase alone, whose Init fills
// the panelPlace that its UpdateControl uses.
template class ParameterFloatT<ParameterBase>;
template class ParameterFloatT<ParameterBaseCustom>;
template class ParameterIntT<ParameterBase>;
template class ParameterIntT<ParameterBaseCustom>;
template class ParameterEnumT<ParameterBase>;
template class ParameterEnumT<ParameterBaseCustom>;
template class ParameterBoolT<ParameterBase>;
template class ParameterBoolT<ParameterBaseCustom>;
template class ParameterGroupT<ParameterBase>;
