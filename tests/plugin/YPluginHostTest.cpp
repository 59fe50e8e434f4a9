#include <gtest/gtest.h>

#include "YPluginTestSupport.h"
#include "plugin/YPluginHost.h"

namespace {

using Entries = std::vector<std::string>;

class SpyHost : public YAudioEffectPluginHost
{
public:
    void OnConnected() override
    {
        if (SpyEffect::log != nullptr)
            SpyEffect::log->Add("host OnConnected");
    }
};

class SpySystem : public YPluginSystem
{
protected:
    YAudioEffectPluginHost* NewAudioEffectPluginHost() override { return new SpyHost(); }
};

TEST(YPluginSystemTest, CreatingAHostConnectsInOrder)
{
    ScopedSpyLog spy;
    SpySystem system;
    YAudioEffectPluginHost* host = nullptr;
    ASSERT_EQ(system.CreateAudioEffectPluginHost(&SpyInterface, YString("YOmbrel"), host), 0);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(spy.log.entries, (Entries{"code 0", "code 2", "host OnConnected", "code 3", "OnConnected"}));
    YPlugin* effect = host->GetPluginObject();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(host->userData, effect);
    EXPECT_EQ(host->GetInfo(), &effect->GetInfo());
    EXPECT_EQ(host->GetName(), YString("YOmbrel"));
    EXPECT_EQ(host->GetSystem(), &system);
    // The effect's callback reaches the host.
    EXPECT_EQ(effect->GetCallback().userData, reinterpret_cast<intptr_t>(static_cast<YPluginHost*>(host)));
    delete host;
    EXPECT_EQ(spy.log.deaths, 1); // a host made by a plug-in system destroys its effect
}

intptr_t NoInterfaceAnswer(void*, int32_t, YPluginNotifyParams*)
{
    return 0;
}

class NoInformationEffect : public SpyEffect
{
public:
    intptr_t Dispatch(int32_t code, YPluginNotifyParams* params) override
    {
        return code == YPlugin::CodeInformation ? 0 : SpyEffect::Dispatch(code, params);
    }
};

intptr_t NoInformationInterface(void* object, int32_t code, YPluginNotifyParams* params)
{
    return YPluginInterface<NoInformationEffect>(object, code, params);
}

TEST(YPluginSystemTest, FailuresAnswerTheirStatus)
{
    ScopedSpyLog spy;
    YPluginSystem system;
    YAudioEffectPluginHost* host = reinterpret_cast<YAudioEffectPluginHost*>(1);
    EXPECT_EQ(system.CreateAudioEffectPluginHost(nullptr, YString("x"), host), 4);
    EXPECT_EQ(host, nullptr);
    EXPECT_EQ(system.CreateAudioEffectPluginHost(&NoInterfaceAnswer, YString("x"), host), 5);
    EXPECT_EQ(host, nullptr);
    EXPECT_EQ(system.CreateAudioEffectPluginHost(&NoInformationInterface, YString("x"), host), 6);
    EXPECT_EQ(host, nullptr);
    // The effect that gave no information is not left behind.
    EXPECT_EQ(spy.log.deaths, 1);
}

struct HandlerProbe
{
    static inline std::vector<std::string> calls;
    static void Handler(YPluginHost*, intptr_t value) { calls.push_back("handler " + std::to_string(value)); }
};

TEST(YPluginHostTest, PlugInToHostCodes)
{
    SpyHost host;
    HandlerProbe::calls.clear();
    YPluginNotifyParams params(9);
    EXPECT_EQ(host.Dispatch(0, &params), -1); // the default query
    for (int32_t code : {1, 2, 3, 4, 5, 6, 7})
        EXPECT_EQ(host.Dispatch(code, &params), 0) << code; // no handler set: nothing, 0
    for (int32_t code : {8, 9, 99, -1})
        EXPECT_EQ(host.Dispatch(code, &params), -1) << code;
    host.SetHandler(3, &HandlerProbe::Handler);
    host.SetHandler(2, &HandlerProbe::Handler);
    EXPECT_EQ(YPluginHost::Trampoline(reinterpret_cast<intptr_t>(static_cast<YPluginHost*>(&host)), 3, &params), 0);
    EXPECT_EQ(host.Dispatch(2, &params), 0);
    EXPECT_EQ(HandlerProbe::calls, (Entries{"handler 9", "handler 0"}));
}

TEST(YPluginHostTest, HostOperationsReachTheEffect)
{
    ScopedSpyLog spy;
    YPluginSystem system;
    YAudioEffectPluginHost* host = nullptr;
    ASSERT_EQ(system.CreateAudioEffectPluginHost(&SpyInterface, YString("x"), host), 0);
    SpyEffect* effect = static_cast<SpyEffect*>(host->GetPluginObject());
    spy.log.entries.clear();
    int parent = 0;
    host->OpenEditor(&parent);
    EXPECT_TRUE(host->IsEditorOpen());
    EXPECT_EQ(effect->editorParent, &parent);
    host->EditorClosed(0);
    EXPECT_FALSE(host->IsEditorOpen());
    host->ParameterChanged(-1);
    EXPECT_EQ(host->Query105(), 0);
    host->ProcessUpdate();
    EXPECT_EQ(spy.log.entries, (Entries{"code 5", "code 6", "code 4", "OnParameterChanged -1", "UpdateParameters",
                                        "code 105", "code 106", "ProcessUpdate"}));
    // The effect's own change of a parameter reaches the host's handler of code 3.
    HandlerProbe::calls.clear();
    host->SetHandler(3, &HandlerProbe::Handler);
    effect->NotifyParameterChanged(4);
    EXPECT_EQ(HandlerProbe::calls, (Entries{"handler 4"}));
    delete host;
}

TEST(YPluginHostTest, AHostWithoutAnEffectAnswersMinusOne)
{
    YAudioEffectPluginHost host;
    EXPECT_EQ(host.Query105(), -1);
    EXPECT_EQ(host.GetPluginObject(), nullptr);
    EXPECT_EQ(host.Connect(), 1);
}

class SpyTarget : public YPluginRequestTarget
{
public:
    bool constructed = false;
    bool dynamic = false;
    Entries calls;

protected:
    bool IsConstructed() const override { return constructed; }
    bool HasDynamicParameters() const override { return dynamic; }
    void DestroyTemporaryParameters() override { calls.push_back("temporary"); }
    void RebuildParameters() override { calls.push_back("rebuild"); }
    void ConnectEditors() override { calls.push_back("connect"); }
    void ApplyMaxBlockSize() override { calls.push_back("block size"); }
};

TEST(YPluginRequestRoutes, RequestsFiveAndSixWaitForConstructionAndDynamicParameters)
{
    YPluginSystem system;
    YAudioEffectPluginHost* host = nullptr;
    ASSERT_EQ(system.CreateAudioEffectPluginHost(&SpyInterface, YString("x"), host), 0);
    SpyTarget target;
    target.RouteHostRequests(*host);
    EXPECT_EQ(YPluginRequestTarget::Find(host), &target);
    const YPluginCallback& callback = host->GetPluginObject()->GetCallback();
    auto send = [&](int32_t code) {
        YPluginNotifyParams params;
        EXPECT_EQ(callback.Call(code, &params), 0);
    };
    struct Case
    {
        bool constructed;
        bool dynamic;
        Entries five;
        Entries six;
    } cases[] = {
        {false, true, {}, {}},
        {true, false, {}, {}},
        {true, true, {"temporary", "rebuild", "connect"}, {"connect"}},
    };
    for (const Case& c : cases) {
        target.constructed = c.constructed;
        target.dynamic = c.dynamic;
        target.calls.clear();
        send(5);
        EXPECT_EQ(target.calls, c.five);
        target.calls.clear();
        send(6);
        EXPECT_EQ(target.calls, c.six);
    }
    target.constructed = false;
    target.calls.clear();
    send(4);
    send(7);
    EXPECT_EQ(target.calls, (Entries{"temporary", "block size"}));
    delete host;
}

} // namespace
