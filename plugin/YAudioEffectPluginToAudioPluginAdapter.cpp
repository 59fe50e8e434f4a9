#include "plugin/YAudioEffectPluginToAudioPluginAdapter.h"

#include <memory>

#include "plugin/ParameterSpecialMainBase.h"
#include "plugin/YPlugin.h"
#include "plugin/YPluginHost.h"

void YParameterBucketTable::Clear()
{
    for (YArray<Pair>& bucket : buckets)
        bucket.Clear();
    count = 0;
}

ParameterBase* YParameterBucketTable::Find(int32_t recordIndex) const
{
    const YArray<Pair>& bucket = buckets[recordIndex & (BucketCount - 1)];
    for (int32_t i = 0; i < bucket.GetCount(); ++i)
        if (bucket[i].recordIndex == recordIndex)
            return bucket[i].parameter;
    return nullptr;
}

namespace {
[[noreturn]] void ThrowInvalidType()
{
    throw YException(YString(), YString("Invalid plugin parameter type."));
}
} // namespace

void YAudioEffectPluginToAudioPluginAdapter::CreateParameters(YAudioEffectPluginHost* host, YPlugin* effect,
                                                              YParameterBucketTable& table,
                                                              YPluginParameterPanel** panelPlace,
                                                              const YString& groupName)
{
    YPluginInfo& info = *host->GetInfo();
    const uint8_t timeInfo = (info.flags & YPluginInfo::FlagTimeInfo) != 0 ? 1 : 0;
    transportWanted = timeInfo;
    timeInformationWanted = timeInfo;
    effect->SetLockPointer(&processingDataLock);
    info.state = &processState;
    table.Clear();
    const bool dynamic = (info.flags & YPluginInfo::FlagDynamicParameters) != 0;
    if (dynamic)
        dynamicParameters = 1;

    int32_t recordIndex = 0;
    YString section;
    for (int32_t pass = 0; pass < (dynamic ? 2 : 1); ++pass) {
        const int32_t count = pass == 0 ? info.recordCount : info.furtherRecords.GetCount();
        for (int32_t i = 0; i < count; ++i, ++recordIndex) {
            YPluginParameterRecord* record = pass == 0 ? &info.records[i] : info.furtherRecords[i];
            if ((record->flags[1] & YPluginParameterRecord::Flag1SectionBreak) != 0)
                section = YString();
            if ((record->flags[0] & YPluginParameterRecord::Flag0Active) == 0)
                continue;
            std::unique_ptr<ParameterBase> parameter;
            switch (record->kind) {
            case YPluginParameterRecord::KindNone:
            case YPluginParameterRecord::KindText:
                continue;
            case YPluginParameterRecord::KindFloat:
                parameter = std::make_unique<ParameterFloatT<ParameterBase>>();
                break;
            case YPluginParameterRecord::KindInteger:
                parameter = std::make_unique<ParameterIntT<ParameterBase>>();
                break;
            case YPluginParameterRecord::KindEnum:
                parameter = std::make_unique<ParameterEnumT<ParameterBase>>();
                break;
            case YPluginParameterRecord::KindSwitch:
                parameter = std::make_unique<ParameterBoolT<ParameterBase>>();
                break;
            case YPluginParameterRecord::KindGroup:
                section = record->name;
                if (record->groupValue.switchPlace == nullptr)
                    continue;
                parameter = std::make_unique<ParameterGroupT<ParameterBase>>();
                break;
            default:
                ThrowInvalidType();
            }
            parameter->Init(this, effect, panelPlace, record, recordIndex, section);
            parameter->groupName = groupName;
            parameter->temporary = static_cast<uint8_t>(pass);
            YParameterBucketTable::Pair pair;
            pair.recordIndex = recordIndex;
            pair.parameter = parameter.get();
            table.buckets[recordIndex & (YParameterBucketTable::BucketCount - 1)].Add(pair);
            ++table.count;
            AddAutomationAdapter(parameter.release());
        }
    }

    // Modulation sources.
    for (int32_t pass = 0; pass < (dynamic ? 2 : 1); ++pass) {
        const int32_t count = pass == 0 ? info.modulationCount : info.furtherModulations.GetCount();
        for (int32_t i = 0; i < count; ++i)
            YCreateModulationParameters(*this, effect, pass == 0 ? info.modulations[i] : *info.furtherModulations[i],
                                        dynamic, groupName);
    }
}

ParameterBaseCustom* YAudioEffectPluginToAudioPluginAdapter::CreateCustomParameter(YPluginParameterRecord* record,
                                                                                   const YString& groupName,
                                                                                   int32_t order)
{
    std::unique_ptr<ParameterBaseCustom> parameter;
    switch (record->kind) {
    case YPluginParameterRecord::KindFloat:
        parameter = std::make_unique<ParameterFloatT<ParameterBaseCustom>>();
        break;
    case YPluginParameterRecord::KindInteger:
        parameter = std::make_unique<ParameterIntT<ParameterBaseCustom>>();
        break;
    case YPluginParameterRecord::KindEnum:
        parameter = std::make_unique<ParameterEnumT<ParameterBaseCustom>>();
        break;
    case YPluginParameterRecord::KindSwitch:
        parameter = std::make_unique<ParameterBoolT<ParameterBaseCustom>>();
        break;
    default:
        ThrowInvalidType();
    }
    parameter->Init(this, record);
    parameter->groupName = groupName;
    parameter->orderKey = order;
    ParameterBaseCustom* made = parameter.get();
    AddAutomationAdapter(parameter.release());
    record->pointers[2] = made;
    return made;
}
