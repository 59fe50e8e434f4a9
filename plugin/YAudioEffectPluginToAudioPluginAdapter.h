#pragma once
// The plug-in that wraps an effect of the callback protocol. So far the parameter factories:
// one standard parameter per parameter record of the effect, and custom parameters over
// records of the adapter's own.
#include <cstdint>

#include "core/YList.h"
#include "core/YString.h"
#include "plugin/ParameterMainBase.h"
#include "plugin/YAudioPlugin.h"
#include "plugin/YPluginInfo.h"

class YAudioEffectPluginHost;
class YPlugin;

// Record index to parameter, eight buckets by index & 7.
struct YParameterBucketTable
{
    static constexpr int32_t BucketCount = 8;
    struct Pair
    {
        int32_t recordIndex = 0;
        ParameterBase* parameter = nullptr; // owned by the plug-in's adapter list
    };

    YArray<Pair> buckets[BucketCount];
    int32_t count = 0;

    void Clear();
    // The parameter of a record index; null when it has none.
    ParameterBase* Find(int32_t recordIndex) const;
};

class YAudioEffectPluginToAudioPluginAdapter : public YAudioPlugin
{
public:
    // Turns the effect's records into parameters of this plug-in (the index is not rebuilt).
    // Throws "Invalid plugin parameter type." for a record of an unknown kind; the
    // parameters made before stay registered.
    void CreateParameters(YAudioEffectPluginHost* host, YPlugin* effect, YParameterBucketTable& table,
                          YPluginParameterPanel** panelPlace, const YString& groupName);
    // A parameter over a record of kind 1 to 4 that the adapter owns; stored in the record's
    // last pointer field.
    ParameterBaseCustom* CreateCustomParameter(YPluginParameterRecord* record, const YString& groupName, int32_t order);

    uint8_t timeInformationWanted = 0;
    uint8_t dynamicParameters = 0;
    YPluginProcessState processState;
};
