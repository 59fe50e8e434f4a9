#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "YPluginTestSupport.h"

namespace {

using Entries = std::vector<std::string>;

SpyEffect* Create()
{
    return reinterpret_cast<SpyEffect*>(SpyInterface(nullptr, YPlugin::CodeObject, nullptr));
}

void Destroy(SpyEffect* effect)
{
    YPluginNotifyParams params;
    EXPECT_EQ(SpyInterface(effect, YPlugin::CodeDestroy, &params), 0);
}

TEST(YPluginInterface, CodeSevenCreatesWithoutAnObjectAndAnswersTheObjectWithOne)
{
    ScopedSpyLog spy;
    SpyEffect* effect = Create();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(SpyInterface(effect, YPlugin::CodeObject, nullptr), reinterpret_cast<intptr_t>(effect));
    // Code 7 never reaches the effect's own dispatcher.
    EXPECT_TRUE(spy.log.entries.empty());
    Destroy(effect);
    EXPECT_EQ(spy.log.deaths, 1);
}

TEST(YPluginInterface, UnknownCodesAnswerMinusOne)
{
    SpyEffect effect;
    std::vector<int32_t> codes = {8, 9, 10, 108, 1000, -1};
    for (int32_t c = 16; c <= 19; ++c)
        codes.push_back(c);
    for (int32_t c = 21; c <= 99; ++c)
        codes.push_back(c);
    for (int32_t code : codes) {
        YPluginNotifyParams params(1, 2, 3, 4);
        EXPECT_EQ(SpyInterface(&effect, code, &params), -1) << "code " << code;
    }
}

TEST(YPluginInterface, AnUnsetCallbackAnswersMinusOne)
{
    YPluginCallback unset;
    YPluginNotifyParams params;
    EXPECT_EQ(unset.Call(3, &params), -1);
    SpyEffect effect(1);
    EXPECT_EQ(effect.NotifyParameterChanged(0), -1);
    EXPECT_EQ(effect.NotifyGroupLoaded(), -1);
}

struct CallbackProbe
{
    static inline intptr_t userData = 0;
    static inline int32_t code = -1;
    static inline intptr_t p0 = 0;
    static intptr_t Function(intptr_t data, int32_t c, YPluginNotifyParams* params)
    {
        userData = data;
        code = c;
        p0 = params->GetValue(0);
        return 42;
    }
};

TEST(YPluginInterface, ConnectStoresPointerSizedUserDataAndAnswersTheObject)
{
    SpyEffect effect(1);
    // A user data value that does not fit 32 bits must come back whole.
    const intptr_t data = (static_cast<intptr_t>(1) << 40) | 5;
    YPluginNotifyParams params(data, reinterpret_cast<intptr_t>(&CallbackProbe::Function));
    EXPECT_EQ(SpyInterface(&effect, YPlugin::CodeConnect, &params), reinterpret_cast<intptr_t>(&effect));
    EXPECT_EQ(effect.NotifyParameterChanged(12), 42);
    EXPECT_EQ(CallbackProbe::userData, data);
    EXPECT_EQ(CallbackProbe::code, 3);
    EXPECT_EQ(CallbackProbe::p0, 12);
    effect.NotifyGroupLoaded();
    EXPECT_EQ(CallbackProbe::code, 2);
}

TEST(YPluginInterface, InformationAndConnectedCodes)
{
    ScopedSpyLog spy;
    SpyEffect effect;
    YPluginNotifyParams params;
    EXPECT_EQ(SpyInterface(&effect, YPlugin::CodeInformation, &params), reinterpret_cast<intptr_t>(&effect.GetInfo()));
    EXPECT_EQ(SpyInterface(&effect, YPlugin::CodeConnected, &params), 0);
    EXPECT_EQ(spy.log.entries, (Entries{"code 2", "code 3", "OnConnected"}));
}

TEST(YPluginInterface, ParameterChangedUpdatesForOutOfRangeIndicesAndUpdatingRecords)
{
    ScopedSpyLog spy;
    SpyEffect effect(2);
    effect.Record(0).flags[0] &= static_cast<uint8_t>(~YPluginParameterRecord::Flag0UpdateOnChange);
    struct Case
    {
        int32_t index;
        Entries expected;
    } cases[] = {
        {-1, {"OnParameterChanged -1", "UpdateParameters"}},
        {2, {"OnParameterChanged 2", "UpdateParameters"}},
        {0, {"OnParameterChanged 0"}},
        {1, {"OnParameterChanged 1", "UpdateParameters"}},
    };
    for (const Case& c : cases) {
        spy.log.entries.clear();
        YPluginNotifyParams params(c.index);
        EXPECT_EQ(effect.YPlugin::Dispatch(YPlugin::CodeParameterChanged, &params), 0);
        EXPECT_EQ(spy.log.entries, c.expected) << "index " << c.index;
    }
}

TEST(YPluginInterface, AudioCodesReachTheirOperations)
{
    ScopedSpyLog spy;
    SpyEffect effect;
    double rate = 48000.0;
    YPluginNotifyParams init(2, YPluginNotifyParams::Value(&rate));
    EXPECT_EQ(effect.Dispatch(YAudioEffectPlugin::CodeInitProcessing, &init), 7);
    YPluginNotifyParams noRate(2);
    EXPECT_EQ(effect.Dispatch(YAudioEffectPlugin::CodeInitProcessing, &noRate), -1);
    YPluginProcessContext context;
    YPluginNotifyParams process(YPluginNotifyParams::Value(&context), 0, 0, 64);
    EXPECT_EQ(effect.Dispatch(YAudioEffectPlugin::CodeProcess, &process), 0);
    YPluginNotifyParams empty;
    EXPECT_EQ(effect.Dispatch(YAudioEffectPlugin::CodeProcessUpdate, &empty), 0);
    EXPECT_EQ(effect.Dispatch(YAudioEffectPlugin::CodeLatency, &empty), 0);
    EXPECT_EQ(effect.Dispatch(YAudioEffectPlugin::CodeQuery105, &empty), 0);
    EXPECT_EQ(spy.log.entries,
              (Entries{"code 100", "InitProcessing 2 48000", "UpdateParameters", "ResetValueRamps", "code 100",
                       "code 101", "Process 64", "code 106", "ProcessUpdate", "code 103", "code 105"}));
}

TEST(YPluginInterface, RandomCodeNeedsItsAmount)
{
    SpyEffect effect;
    double amount = 0.0;
    YPluginNotifyParams with(YPluginNotifyParams::Value(&amount));
    EXPECT_EQ(effect.Dispatch(YPlugin::CodeRandomize, &with), 0);
    YPluginNotifyParams without;
    EXPECT_EQ(effect.Dispatch(YPlugin::CodeRandomize, &without), -1);
    EXPECT_EQ(effect.Dispatch(YPlugin::CodeSaveSettings, &without), 0);
}

TEST(YPluginInterface, UpdateRequestRunsOnceAndClears)
{
    ScopedSpyLog spy;
    SpyEffect effect;
    effect.ApplyUpdateRequest();
    EXPECT_TRUE(spy.log.entries.empty());
    effect.GetInfo().flags |= YPluginInfo::FlagUpdateRequest;
    effect.ApplyUpdateRequest();
    effect.ApplyUpdateRequest();
    EXPECT_EQ(spy.log.entries, (Entries{"UpdateParameters"}));
    EXPECT_EQ(effect.GetInfo().flags & YPluginInfo::FlagUpdateRequest, 0);
}

TEST(YPluginInterface, DestroyWaitsForTheLockBehindTheLockPointer)
{
    ScopedSpyLog spy;
    SpyEffect* effect = Create();
    YLock hostLock;
    effect->SetLockPointer(&hostLock);
    EXPECT_EQ(effect->GetLockPointer(), &hostLock);
    std::atomic<bool> started{false};
    hostLock.Lock(-1);
    std::thread destroyer([&] {
        started = true;
        Destroy(effect);
    });
    while (!started)
        std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(spy.log.deaths, 0);
    hostLock.Unlock();
    destroyer.join();
    EXPECT_EQ(spy.log.deaths, 1);
}

TEST(YPluginInfoTest, ConstructionDefaults)
{
    YPluginInfo info;
    EXPECT_EQ(info.flags, (1 << 1) | (1 << 5));
    EXPECT_EQ(info.inputGroups, 1);
    EXPECT_EQ(info.maxBlockSize, 2147483647);
    EXPECT_EQ(info.state, &info.processState);
    EXPECT_EQ(info.processState.editorOpen.load(), 1);
    EXPECT_EQ(info.processState.lastFlag, 1);
    EXPECT_EQ(info.processState.factors[7], 1.0);
    EXPECT_EQ(info.factors[0], 1.0);
}

TEST(YPluginInfoTest, BlockResetClearsSlotsBelowTheirLimitAndAdvances)
{
    YPluginProcessState state;
    state.slots[0] = {1, 2, 4, 0.0, 0.5, 0.0};
    state.slots[1] = {1, 4, 4, 0.0, 0.25, 0.0};
    state.ResetBlock();
    EXPECT_EQ(state.slots[0].flag, 0);
    EXPECT_EQ(state.slots[1].flag, 1);
    EXPECT_EQ(state.slots[0].current, 0.5);
    EXPECT_EQ(state.slots[1].current, 0.25);
    EXPECT_EQ(state.slots[1].count, 0);
}

} // namespace
