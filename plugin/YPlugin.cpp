#include "plugin/YPlugin.h"

#include <atomic>
#include <cmath>
#include <utility>

#include "core/YSharedRandom.h"
#include "core/YStoreContext.h"
#include "core/YXmlItem.h"
#include "dsp/YVectorOperations.h"
#include "plugin/YPluginValueTexts.h"

namespace {

constexpr double Tiny = 1e-50;

bool IsFull(double amount)
{
    return std::fabs(amount - 1.0) < Tiny;
}

// The next draw of the shared generator as 0..1.
double NextFraction()
{
    return static_cast<double>(YSharedRandom::Next()) / 32767.0;
}

double RoundHalfUp(double v)
{
    const double whole = std::floor(v);
    return v - whole >= 0.5 ? whole + 1.0 : whole;
}

// Whole-number results land in int32; a value beyond it saturates rather than overflowing.
int32_t ToInt32(double v)
{
    if (!(v > -2147483648.0))
        return INT32_MIN;
    if (v >= 2147483647.0)
        return INT32_MAX;
    return static_cast<int32_t>(v);
}

int32_t Clamp(int64_t v, int64_t minimum, int64_t maximum)
{
    return static_cast<int32_t>(YPluginClamp(v, minimum, maximum));
}

YString AttributeName(const YPluginParameterRecord& record, bool group)
{
    YString id = record.identifier;
    if (group) {
        // Numbered groups share their names, so that one group's settings load into another.
        id.TrimLeftNumber();
        id.TrimRightNumber();
    }
    return "parameter" + id;
}

// Saving runs beside the audio thread, whose host changes write the values: each is read as
// one relaxed atomic load.
void SaveRecord(YPluginParameterRecord& record, YXmlItem& item, bool group)
{
    const YString name = AttributeName(record, group);
    switch (record.kind) {
    case YPluginParameterRecord::KindFloat:
        item.SetAttribute(name, YLoadRelaxed(record.floatValue.value));
        break;
    case YPluginParameterRecord::KindInteger:
        item.SetAttribute(name, YLoadRelaxed(record.integerValue.value));
        break;
    case YPluginParameterRecord::KindEnum: {
        const int32_t index = YLoadRelaxed(record.enumValue.index);
        const bool named = record.enumValue.names != nullptr && index >= 0 && index < record.enumValue.count;
        item.SetAttribute(name + "Enum", named ? YString::FromAnsiOrEmpty(record.enumValue.names[index]) : YString());
        break;
    }
    case YPluginParameterRecord::KindSwitch:
        item.SetAttribute(name, static_cast<int32_t>(YLoadRelaxed(record.switchValue.value)));
        break;
    case YPluginParameterRecord::KindGroup:
        if (record.groupValue.switchPlace != nullptr)
            item.SetAttribute(name, static_cast<int32_t>(YLoadRelaxed(*record.groupValue.switchPlace)));
        break;
    case YPluginParameterRecord::KindText:
        item.SetAttribute(name, record.text);
        break;
    default:
        break;
    }
}

int64_t ReadInteger(const YXmlItem& item, const YString& name, int64_t defaultValue)
{
    return item.GetAttribute(name, YString::FromInteger(defaultValue)).ToInt64(10);
}

// What a load reads for one record, before anything changes.
YPluginStagedValue ReadRecord(const YPluginParameterRecord& record, YXmlItem& item, bool group)
{
    YPluginStagedValue staged;
    const YString name = AttributeName(record, group);
    switch (record.kind) {
    case YPluginParameterRecord::KindFloat: {
        const YPluginParameterRecord::FloatValue& f = record.floatValue;
        // A missing value is the default as saved with six digits, as the text would read.
        const double v = item.HasAttribute(name) ? item.GetCachedAttribute().ToDouble()
                                                 : YString::FromDouble(f.defaultValue, 6).ToDouble();
        // A text that reads as no number at all ("nan") must not reach the processing.
        staged.number = std::isnan(v) ? f.defaultValue : YPluginClamp(v, f.minimum, f.maximum);
        break;
    }
    case YPluginParameterRecord::KindInteger: {
        const YPluginParameterRecord::IntegerValue& n = record.integerValue;
        staged.integer = Clamp(ReadInteger(item, name, n.defaultValue), n.minimum, n.maximum);
        break;
    }
    case YPluginParameterRecord::KindEnum: {
        const YPluginParameterRecord::EnumValue& e = record.enumValue;
        const YString byName = name + "Enum";
        if (item.HasAttribute(byName)) {
            const YString text = item.GetCachedAttribute();
            staged.integer = e.defaultIndex;
            staged.byName = 1;
            for (int32_t i = 0; e.names != nullptr && i < e.count; ++i) {
                if (YString::FromAnsiOrEmpty(e.names[i]) == text) {
                    staged.integer = i;
                    break;
                }
            }
        } else {
            staged.integer = Clamp(ReadInteger(item, name, e.defaultIndex), 0, e.count > 0 ? e.count - 1 : 0);
        }
        break;
    }
    // A switch is on for any number but 0, never its low byte: -1 is on, 256 is not off.
    case YPluginParameterRecord::KindSwitch:
        staged.integer = ReadInteger(item, name, record.switchValue.defaultValue) != 0 ? 1 : 0;
        break;
    case YPluginParameterRecord::KindGroup:
        staged.integer = ReadInteger(item, name, record.groupValue.switchDefault) != 0 ? 1 : 0;
        break;
    case YPluginParameterRecord::KindText:
        staged.text = item.GetAttribute(name, YString());
        break;
    default:
        break;
    }
    return staged;
}

// Hosts read the values while a load writes them: each is one relaxed atomic store.
void StoreRecord(YPluginParameterRecord& record, YPluginStagedValue& staged)
{
    switch (record.kind) {
    case YPluginParameterRecord::KindFloat:
        YStoreRelaxed(record.floatValue.value, staged.number);
        break;
    case YPluginParameterRecord::KindInteger:
        YStoreRelaxed(record.integerValue.value, static_cast<int32_t>(staged.integer));
        break;
    case YPluginParameterRecord::KindEnum:
        record.enumValue.loadedByName = staged.byName;
        YStoreRelaxed(record.enumValue.index, static_cast<int32_t>(staged.integer));
        break;
    case YPluginParameterRecord::KindSwitch:
        YStoreRelaxed(record.switchValue.value, static_cast<uint8_t>(staged.integer));
        break;
    case YPluginParameterRecord::KindGroup:
        if (uint8_t* place = record.groupValue.switchPlace)
            YStoreRelaxed(*place, static_cast<uint8_t>(staged.integer));
        break;
    case YPluginParameterRecord::KindText:
        if (!(record.text == staged.text))
            std::swap(record.text, staged.text);
        break;
    default:
        break;
    }
}

void LoadRecord(YPluginParameterRecord& record, YXmlItem& item, bool group)
{
    YPluginStagedValue staged = ReadRecord(record, item, group);
    StoreRecord(record, staged);
}

// A new switch value: bit 16 of the generator's new state.
uint8_t NextSwitchBit()
{
    return static_cast<uint8_t>(YSharedRandom::NextHigh() & 1u);
}

} // namespace

YPlugin::YPlugin() : lockPointer(&ownLock) {}

YPlugin::~YPlugin() = default;

intptr_t YPlugin::Dispatch(int32_t code, YPluginNotifyParams* params)
{
    YPluginNotifyParams empty;
    YPluginNotifyParams& p = params != nullptr ? *params : empty;
    switch (code) {
    case CodeConnect:
        return SetCallback(p.GetValue(0), reinterpret_cast<YPluginCallbackFunction>(p.GetPointer(1)));
    case CodeDestroy: {
        // Never delete the effect while another thread holds its lock.
        {
            YLockGuard guard(lockPointer, -1);
        }
        delete this;
        return 0;
    }
    case CodeInformation:
        return reinterpret_cast<intptr_t>(&info);
    case CodeConnected:
        OnConnected();
        return 0;
    case CodeParameterChanged: {
        const int32_t index = p.GetInt(0);
        OnParameterChanged(index);
        if (index < 0 || index >= info.recordCount || info.records[index].UpdatesOnChange())
            UpdateParameters();
        return 0;
    }
    case CodeOpenEditor:
        OpenEditor(p.GetPointer(0), p.GetPointer(1));
        return 0;
    case CodeEditorClosed:
        OnEditorClosed(p.GetValue(0));
        return 0;
    case CodeObject:
        return reinterpret_cast<intptr_t>(this);
    case CodeSaveSettings:
    case CodeLoadSettings: {
        YXmlItem* item = static_cast<YXmlItem*>(p.GetPointer(0));
        if (item == nullptr)
            return 0;
        return (code == CodeSaveSettings ? SaveSettings(*item) : LoadSettings(*item)) ? 1 : 0;
    }
    case CodeCommand:
        OnCommand13();
        return 0;
    case CodeQuery14:
        return Query14(p.GetValue(0));
    case CodeRandomize: {
        const double* amount = static_cast<const double*>(p.GetPointer(0));
        return amount != nullptr ? Randomize(*amount) : -1;
    }
    case CodeQuery20:
        return Query20(p.GetValue(0), p.GetValue(1));
    default:
        return -1;
    }
}

intptr_t YPlugin::SetCallback(intptr_t userData, YPluginCallbackFunction function)
{
    callback.userData = userData;
    callback.function = function;
    return reinterpret_cast<intptr_t>(this);
}

void YPlugin::ResetValueRamps()
{
    for (int32_t i = 0; i < info.recordCount; ++i) {
        YPluginParameterRecord& record = info.records[i];
        if (record.kind == YPluginParameterRecord::KindFloat)
            record.floatValue.rampStart = record.floatValue.value;
    }
}

bool YPlugin::SaveSettings(YXmlItem& item)
{
    for (int32_t i = 0; i < info.recordCount; ++i)
        SaveRecord(info.records[i], item, false);
    YStoreContext context(true, &item);
    Store(context);
    return false;
}

bool YPlugin::LoadSettings(YXmlItem& item)
{
    PrepareSettings(item);
    StorePreparedOwnSettings(item);
    ApplyPreparedValues();
    return false;
}

void YPlugin::PrepareSettings(YXmlItem& item)
{
    staged.Clear();
    staged.Reserve(info.recordCount);
    for (int32_t i = 0; i < info.recordCount; ++i)
        staged.Add(ReadRecord(info.records[i], item, false));
}

void YPlugin::StorePreparedOwnSettings(YXmlItem& item)
{
    YLockGuard guard(lockPointer, -1);
    YStoreContext context(false, &item);
    Store(context);
}

// Takes the texts over by swapping, so that the old ones are freed by the next prepare and
// not here: this may run on the audio thread.
void YPlugin::ApplyPreparedValues()
{
    for (int32_t i = 0; i < info.recordCount && i < staged.GetCount(); ++i)
        StoreRecord(info.records[i], staged[i]);
    OnSettingsLoaded();
    UpdateParameters();
    ResetValueRamps();
}

int32_t YPlugin::GroupEnd(int32_t first) const
{
    int32_t end = first + 1;
    while (end < info.recordCount && info.records[end].kind != YPluginParameterRecord::KindGroup)
        ++end;
    return end < info.recordCount ? end : info.recordCount;
}

void YPlugin::SaveGroup(int32_t first, YXmlItem& item)
{
    if (first < 0)
        return;
    for (int32_t i = first, end = GroupEnd(first); i < end; ++i)
        SaveRecord(info.records[i], item, true);
}

void YPlugin::LoadGroup(int32_t first, YXmlItem& item)
{
    if (first < 0)
        return;
    for (int32_t i = first, end = GroupEnd(first); i < end; ++i)
        LoadRecord(info.records[i], item, true);
    OnSettingsLoaded();
    UpdateParameters();
    ResetValueRamps();
    NotifyGroupLoaded();
}

void YPlugin::RandomizeParameterRecord(YPluginParameterRecord& record, bool force, double amount)
{
    if (!force && !record.IsRandomizable())
        return;
    const double a = amount;
    const bool full = IsFull(a);
    switch (record.kind) {
    case YPluginParameterRecord::KindFloat: {
        YPluginParameterRecord::FloatValue& f = record.floatValue;
        const double r = NextFraction();
        const double span = f.maximum - f.minimum;
        double c = r;
        if (!full) {
            // A record without a range stays at its minimum instead of becoming NaN.
            c = span != 0.0 ? (f.value - f.minimum) / span : 0.0;
            if (c < 0.0)
                c = 0.0;
            if (f.curve == YPluginParameterRecord::CurveSquare)
                c = std::sqrt(c);
            else if (f.curve == YPluginParameterRecord::CurveFourth)
                c = std::sqrt(std::sqrt(c));
            c += r * 2.0 * a - a;
            if (c < 0.0)
                c = 0.0;
            if (c > 1.0)
                c = 1.0;
        }
        if (f.curve == YPluginParameterRecord::CurveSquare)
            c = c * c;
        else if (f.curve == YPluginParameterRecord::CurveFourth)
            c = c * c * c * c;
        f.value = f.minimum + c * span;
        if (record.HasWholeNumbers())
            f.value = RoundHalfUp(f.value);
        break;
    }
    case YPluginParameterRecord::KindInteger: {
        YPluginParameterRecord::IntegerValue& n = record.integerValue;
        const double r = NextFraction();
        const double span = static_cast<double>(n.maximum) - static_cast<double>(n.minimum);
        if (full) {
            n.value = ToInt32(RoundHalfUp(n.minimum + r * span));
        } else {
            const double d = a * span;
            n.value = ToInt32(static_cast<double>(n.value) + RoundHalfUp(r * 2.0 * d - d));
        }
        break;
    }
    case YPluginParameterRecord::KindEnum: {
        YPluginParameterRecord::EnumValue& e = record.enumValue;
        const double r = NextFraction();
        if (full) {
            e.index = ToInt32(std::trunc(r * e.count));
        } else {
            const double d = a * e.count;
            e.index = ToInt32(static_cast<double>(e.index) + RoundHalfUp(r * 2.0 * d - d));
        }
        break;
    }
    case YPluginParameterRecord::KindSwitch:
        if (a + Tiny >= 0.5)
            record.switchValue.value = NextSwitchBit();
        break;
    case YPluginParameterRecord::KindGroup:
        if (record.groupValue.switchPlace != nullptr && a + Tiny >= 0.5)
            *record.groupValue.switchPlace = NextSwitchBit();
        break;
    default:
        break;
    }
    record.ClampValue();
    if (record.kind == YPluginParameterRecord::KindFloat)
        record.floatValue.rampStart = record.floatValue.value;
}

int32_t YPlugin::Randomize(double amount)
{
    for (int32_t i = 0; i < info.recordCount; ++i)
        RandomizeParameterRecord(info.records[i], false, amount);
    if (IsFull(amount))
        RandomizeModulators();
    UpdateParameters();
    return 0;
}

void YPlugin::RandomizeModulators()
{
    for (int32_t i = 0; i < info.modulationCount; ++i) {
        YPluginModulationEntry& entry = info.modulations[i];
        const int64_t high = YSharedRandom::NextHigh() & 0xFFFFu;
        // A divisor of 0 leaves the value as it is instead of dividing by zero.
        const int64_t remainder = entry.randomDivisor != 0 ? high % entry.randomDivisor : high;
        if ((remainder & 0xFFFF) == 0 && (entry.kind == 0 || entry.kind == 1) && entry.presets != nullptr)
            entry.presets->Randomize();
    }
}

void YPlugin::RandomizeAttachedPresets()
{
    for (int32_t i = 0; i < info.recordCount; ++i)
        if (YPluginPresetRandomizer* presets = info.records[i].attached)
            presets->Randomize();
}

void YPlugin::ApplyUpdateRequest()
{
    // Other threads set the request as they change values: it is taken in one atomic step
    // before the update, so that a change made during the update asks again.
    const uint16_t flags = std::atomic_ref<uint16_t>(info.flags)
                               .fetch_and(static_cast<uint16_t>(~YPluginInfo::FlagUpdateRequest),
                                          std::memory_order_relaxed);
    if ((flags & YPluginInfo::FlagUpdateRequest) != 0)
        UpdateParameters();
}

intptr_t YPlugin::NotifyParameterChanged(int32_t index)
{
    YPluginNotifyParams params(index);
    return callback.Call(3, &params);
}

intptr_t YPlugin::NotifyGroupLoaded()
{
    YPluginNotifyParams params;
    return callback.Call(2, &params);
}

intptr_t YAudioEffectPlugin::Dispatch(int32_t code, YPluginNotifyParams* params)
{
    YPluginNotifyParams empty;
    YPluginNotifyParams& p = params != nullptr ? *params : empty;
    switch (code) {
    case CodeInitProcessing: {
        const double* rate = static_cast<const double*>(p.GetPointer(1));
        if (rate == nullptr)
            return -1;
        const int32_t result = InitProcessing(p.GetInt(0), *rate);
        UpdateParameters();
        ResetValueRamps();
        return result;
    }
    case CodeProcess:
        Process(static_cast<YPluginProcessContext*>(p.GetPointer(0)), static_cast<float**>(p.GetPointer(1)),
                static_cast<float**>(p.GetPointer(2)), p.GetInt(3));
        return 0;
    case CodeQuery102:
        return Query102();
    case CodeLatency:
        return GetLatency();
    case CodeNotify:
        Notify(p.GetValue(0));
        return 0;
    case CodeQuery105:
        return Query105();
    case CodeProcessUpdate:
        ProcessUpdate();
        return 0;
    case CodeInitProcessingGUI:
        InitProcessingGUI();
        return 0;
    default:
        return YPlugin::Dispatch(code, params);
    }
}

namespace {

// The ramp of a gain parameter in every case; GetGainRamp answers a steady one before it.
[[gnu::noinline]] bool FullGainRamp(YPluginParameterRecord& record, int32_t n, float& start, float& increment,
                                    float scale)
{
    if (record.textFunction == VolumedBValueText) {
        const bool changed = record.GetRamp(n, start, increment);
        start *= scale;
        increment *= scale;
        return changed;
    }
    float first = 0.0f, delta = 0.0f;
    const bool changed = record.GetRamp(1, first, delta);
    const float last = first + delta;
    float a, b;
    if (record.textFunction == PowerdBValueText) {
        a = first * first;
        b = last * last;
    } else {
        YPluginParameterRecord::GainFactor& cached = record.gainFactor;
        const auto factor = [&cached](float decibels) {
            if (decibels != cached.decibels)
                cached = {decibels, static_cast<float>(std::pow(10.0, 0.05 * decibels))};
            return cached.factor;
        };
        a = factor(first);
        b = factor(last);
    }
    a *= scale;
    b *= scale;
    if (changed) {
        start = a;
        increment = (b - a) / static_cast<float>(n);
        return true;
    }
    start = a;
    increment = 0.0f;
    return false;
}

} // namespace

bool YAudioEffectPlugin::GetGainRamp(YPluginParameterRecord& record, int32_t n, float& start, float& increment,
                                     float scale)
{
    // A steady decibel value whose factor is known: what the full path gives, without its
    // frame, so that a gain left alone costs next to nothing.
    if (record.textFunction != VolumedBValueText && record.textFunction != PowerdBValueText) {
        const double value = YLoadRelaxed(record.floatValue.value);
        const YPluginParameterRecord::GainFactor& cached = record.gainFactor;
        if (value == record.floatValue.rampStart && static_cast<float>(value) == cached.decibels) {
            start = cached.factor * scale;
            increment = 0.0f;
            return false;
        }
    }
    return FullGainRamp(record, n, start, increment, scale);
}

void YAudioEffectPlugin::ApplyGainParameter(YPluginParameterRecord& record, float* const* channels,
                                            int32_t channelCount, int32_t n, float scale)
{
    float gain = 0.0f, increment = 0.0f;
    if (GetGainRamp(record, n, gain, increment, scale)) {
        for (int32_t c = 0; c < channelCount; ++c)
            YVectorMulRamp(channels[c], channels[c], n, gain, increment);
    } else if (std::fabs(static_cast<double>(gain) - 1.0) >= 1e-50) {
        for (int32_t c = 0; c < channelCount; ++c)
            YVectorMulC(channels[c], n, gain);
    }
}

void YAudioEffectPlugin::ApplyGainParameterTo(YPluginParameterRecord& record, float* const* inputs,
                                              float* const* outputs, int32_t channelCount, int32_t n, float scale,
                                              bool add)
{
    float gain = 0.0f, increment = 0.0f;
    if (GetGainRamp(record, n, gain, increment, scale)) {
        for (int32_t c = 0; c < channelCount; ++c) {
            if (add)
                YVectorAddProductRamp(outputs[c], inputs[c], n, gain, increment);
            else
                YVectorMulRamp(outputs[c], inputs[c], n, gain, increment);
        }
        return;
    }
    if (add) {
        if (std::fabs(static_cast<double>(gain)) < 1e-50)
            return;
        for (int32_t c = 0; c < channelCount; ++c)
            YVectorAddProductC(outputs[c], inputs[c], n, gain);
    } else if (std::fabs(static_cast<double>(gain) - 1.0) < 1e-50) {
        YChannelPointers channels;
        channels.ChannelCount = channelCount;
        channels.Source = inputs;
        channels.Destination = outputs;
        CopyChannels(channels, n);
    } else {
        for (int32_t c = 0; c < channelCount; ++c)
            YVectorMulCTo(outputs[c], inputs[c], n, gain);
    }
}
