#include "plugin/YPluginHost.h"

#include <memory>

#include "platform/win32/dl.h"

YPluginHost::YPluginHost() = default;

YPluginHost::~YPluginHost()
{
    if (system != nullptr)
        Disconnect();
    tags.Clear();
    name = YString();
    if (moduleHandle != nullptr)
        FreeLibrary(moduleHandle);
    moduleHandle = nullptr;
    text = YString();
}

intptr_t YPluginHost::Dispatch(int32_t code, YPluginNotifyParams* params)
{
    if (code == CodeQuery)
        return Query(params != nullptr ? params->GetValue(0) : 0);
    if (code < 1 || code >= HandlerCount)
        return -1;
    const intptr_t value = code == CodeParameterChanged && params != nullptr ? params->GetValue(0) : 0;
    if (YPluginHostHandler handler = handlers[code])
        handler(this, value);
    if (code == CodeGroupLoaded || code == CodeParameterChanged)
        if (YPluginHostHandler hook = editorHooks[code - CodeGroupLoaded].load(std::memory_order_acquire))
            hook(this, value);
    return 0;
}

intptr_t YPluginHost::Trampoline(intptr_t host, int32_t code, YPluginNotifyParams* params)
{
    YPluginHost* self = reinterpret_cast<YPluginHost*>(host);
    return self != nullptr ? self->Dispatch(code, params) : -1;
}

intptr_t YPluginHost::Send(int32_t code, YPluginNotifyParams* params)
{
    if (interfaceFunction == nullptr)
        return -1;
    return interfaceFunction(userData, code, params);
}

intptr_t YPluginHost::SendValues(int32_t code, intptr_t p0)
{
    YPluginNotifyParams params(p0);
    return Send(code, &params);
}

void YPluginHost::Disconnect()
{
    // Without an object the interface function would create an effect only to delete it.
    if (userData == nullptr)
        return;
    YPluginNotifyParams params;
    Send(YPlugin::CodeDestroy, &params);
    userData = nullptr;
    info = nullptr;
}

void YPluginHost::ParameterChanged(int32_t index)
{
    SendValues(YPlugin::CodeParameterChanged, index);
}

void YPluginHost::OpenEditor(void* userContainer, void* rightContainer)
{
    editorOpen = 1;
    YPluginNotifyParams params(YPluginNotifyParams::Value(userContainer), YPluginNotifyParams::Value(rightContainer));
    Send(YPlugin::CodeOpenEditor, &params);
}

void YPluginHost::EditorClosed(intptr_t userContainer, intptr_t rightContainer)
{
    editorOpen = 0;
    YPluginNotifyParams params(userContainer, rightContainer);
    Send(YPlugin::CodeEditorClosed, &params);
}

YPlugin* YPluginHost::GetPluginObject()
{
    YPluginNotifyParams params;
    const intptr_t result = Send(YPlugin::CodeObject, &params);
    return result == -1 ? nullptr : reinterpret_cast<YPlugin*>(result);
}

void YPluginHost::SetHandler(int32_t code, YPluginHostHandler handler)
{
    if (code >= 1 && code < HandlerCount)
        handlers[code] = handler;
}

void YPluginHost::SetEditorHook(int32_t code, YPluginHostHandler hook)
{
    if (code == CodeGroupLoaded || code == CodeParameterChanged)
        editorHooks[code - CodeGroupLoaded].store(hook, std::memory_order_release);
}

int32_t YAudioEffectPluginHost::Connect()
{
    YPluginNotifyParams params(YPluginNotifyParams::Value(this), reinterpret_cast<intptr_t>(&Trampoline));
    const intptr_t result = Send(YPlugin::CodeConnect, &params);
    if (result == 0 || result == -1)
        return 1;
    userData = reinterpret_cast<void*>(result);
    return 0;
}

intptr_t YAudioEffectPluginHost::Query105()
{
    YPluginNotifyParams params;
    return Send(YAudioEffectPlugin::CodeQuery105, &params);
}

void YAudioEffectPluginHost::ProcessUpdate()
{
    YPluginNotifyParams params;
    Send(YAudioEffectPlugin::CodeProcessUpdate, &params);
}

YPluginSystem::~YPluginSystem() = default;

int32_t YPluginSystem::CreateAudioEffectPluginHost(YPluginInterfaceFunction function, const YString& effectName,
                                                   YAudioEffectPluginHost*& host)
{
    host = nullptr;
    if (function == nullptr)
        return StatusNoInterface;
    // Owned until handed out: an effect that throws while it is created leaves nothing behind.
    std::unique_ptr<YAudioEffectPluginHost> created(NewAudioEffectPluginHost());
    created->interfaceFunction = function;
    if (created->Connect() != 0)
        return StatusNotCreated;
    YPluginNotifyParams params;
    const intptr_t info = created->Send(YPlugin::CodeInformation, &params);
    if (info == 0 || info == -1) {
        // The effect exists but is of no use: let it delete itself with the host.
        created->Disconnect();
        return StatusNoInformation;
    }
    created->info = reinterpret_cast<YPluginInfo*>(info);
    created->OnConnected();
    params.Reset();
    created->Send(YPlugin::CodeConnected, &params);
    created->system = this;
    created->name = effectName;
    host = created.release();
    return StatusDone;
}

void YPluginRequestTarget::RouteHostRequests(YPluginHost& host)
{
    host.SetHandler(YPluginHost::CodeTemporaryParameters, &OnTemporaryParameters);
    host.SetHandler(YPluginHost::CodeParameterSetChanged, &OnParameterSetChanged);
    host.SetHandler(YPluginHost::CodeConnectEditor, &OnConnectEditor);
    host.SetHandler(YPluginHost::CodeMaxBlockSize, &OnMaxBlockSize);
    host.tags.Remove(0);
    host.tags.Insert(0, YSmallHashMap8::KindReferenced, static_cast<void*>(this));
}

YPluginRequestTarget* YPluginRequestTarget::Find(YPluginHost* host)
{
    const YTaggedSlot* slot = host != nullptr ? host->tags.Find(0) : nullptr;
    return slot != nullptr ? static_cast<YPluginRequestTarget*>(slot->pointer) : nullptr;
}

void YPluginRequestTarget::OnTemporaryParameters(YPluginHost* host, intptr_t)
{
    if (YPluginRequestTarget* target = Find(host))
        target->DestroyTemporaryParameters();
}

void YPluginRequestTarget::OnParameterSetChanged(YPluginHost* host, intptr_t)
{
    YPluginRequestTarget* target = Find(host);
    if (target == nullptr || !target->IsConstructed() || !target->HasDynamicParameters())
        return;
    target->DestroyTemporaryParameters();
    target->RebuildParameters();
    target->ConnectEditors();
}

void YPluginRequestTarget::OnConnectEditor(YPluginHost* host, intptr_t)
{
    YPluginRequestTarget* target = Find(host);
    if (target != nullptr && target->IsConstructed() && target->HasDynamicParameters())
        target->ConnectEditors();
}

void YPluginRequestTarget::OnMaxBlockSize(YPluginHost* host, intptr_t)
{
    if (YPluginRequestTarget* target = Find(host))
        target->ApplyMaxBlockSize();
}
