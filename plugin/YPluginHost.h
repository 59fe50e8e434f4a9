#pragma once
// The driving end of the plug-in callback protocol: YPluginHost and YAudioEffectPluginHost,
// the plug-in system that creates them, and the routes of the effect's requests 4 to 7 to
// the plug-in side.
#include <atomic>
#include <cstdint>

#include "core/YHashMap.h"
#include "core/YList.h"
#include "core/YObject.h"
#include "core/YString.h"
#include "core/YStringList.h"
#include "core/YXmlItem.h"
#include "platform/win32/wintypes.h"
#include "plugin/YPlugin.h"

class YPluginHost;
class YPluginSystem;

// The handler of a plug-in-to-host code; value is p0 for code 3 (the parameter index), else 0.
typedef void (*YPluginHostHandler)(YPluginHost* host, intptr_t value);

class YPluginHost : public YObject
{
public:
    // Plug-in-to-host codes.
    enum Code : int32_t
    {
        CodeQuery = 0,
        CodeGroupLoaded = 2,
        CodeParameterChanged = 3,
        CodeTemporaryParameters = 4,
        CodeParameterSetChanged = 5,
        CodeConnectEditor = 6,
        CodeMaxBlockSize = 7,
    };
    static constexpr int HandlerCount = 8; // codes 1 to 7; entry 0 unused

    YPluginHost();
    ~YPluginHost() override;
    YPluginHost(const YPluginHost&) = delete;
    YPluginHost& operator=(const YPluginHost&) = delete;

    virtual int32_t Connect() = 0;
    virtual void OnConnected() {}
    virtual intptr_t Dispatch(int32_t code, YPluginNotifyParams* params);
    virtual intptr_t Query(intptr_t /*value*/) { return -1; }

    // The host's callback: (host, code, call record) runs the host's Dispatch.
    static intptr_t Trampoline(intptr_t host, int32_t code, YPluginNotifyParams* params);

    // Calls the interface function with the stored object; -1 without an interface function.
    intptr_t Send(int32_t code, YPluginNotifyParams* params);
    // Code 1: the effect deletes itself.
    void Disconnect();
    void ParameterChanged(int32_t index);
    // Codes 5 and 6 with the editor area: the user container and the right container.
    void OpenEditor(void* userContainer, void* rightContainer = nullptr);
    void EditorClosed(intptr_t userContainer, intptr_t rightContainer = 0);
    // Code 7 through the interface function.
    YPlugin* GetPluginObject();

    void SetHandler(int32_t code, YPluginHostHandler handler);
    // The editor's hook of code 2 or 3 (null removes it), called after that code's handler.
    // A hook only marks what the editor's timer refreshes: it never blocks or allocates.
    void SetEditorHook(int32_t code, YPluginHostHandler hook);
    YPluginInfo* GetInfo() const { return info; }
    const YString& GetName() const { return name; }
    bool IsEditorOpen() const { return editorOpen != 0; }
    YPluginSystem* GetSystem() const { return system; }

    YPluginInterfaceFunction interfaceFunction = nullptr;
    void* userData = nullptr; // the effect object once connected
    YString text;
    HMODULE moduleHandle = nullptr; // a loaded library, freed on destruction
    uint8_t editorOpen = 0;
    YPluginHostHandler handlers[HandlerCount] = {};
    // Of codes 2 and 3; the audio thread reads them while the GUI thread sets them.
    std::atomic<YPluginHostHandler> editorHooks[2] = {};
    YPluginInfo* info = nullptr;
    YString name;
    YPluginSystem* system = nullptr; // set when created through a plug-in system
    uint8_t flag = 1;
    // Key 0: the plug-in object that created the host.
    YSmallHashMap8 tags;

private:
    intptr_t SendValues(int32_t code, intptr_t p0);
};

class YAudioEffectPluginHost : public YPluginHost
{
public:
    // Code 0 with (host, trampoline); the answer becomes the stored object. 0 on success,
    // 1 when the effect answered 0.
    int32_t Connect() override;
    // Codes 105 and 106 with an empty record.
    virtual intptr_t Query105();
    virtual void ProcessUpdate();
};

class YPluginSystem : public YObject
{
public:
    enum Status : int32_t
    {
        StatusDone = 0,
        StatusNoInterface = 4,
        StatusNotCreated = 5,
        StatusNoInformation = 6,
    };

    YPluginSystem() = default;
    ~YPluginSystem() override;
    YPluginSystem(const YPluginSystem&) = delete;
    YPluginSystem& operator=(const YPluginSystem&) = delete;

    // Creates the effect behind the interface function and its host; see Status. The host
    // is handed out only on success (the caller owns it).
    int32_t CreateAudioEffectPluginHost(YPluginInterfaceFunction function, const YString& effectName,
                                        YAudioEffectPluginHost*& host);

    YString names[2];
    YXmlItem descriptor;
    YList<YObject> list;
    YStringHashMap<YKeyedValue<intptr_t>> entries; // 32 buckets and the callback cell

protected:
    virtual YAudioEffectPluginHost* NewAudioEffectPluginHost() { return new YAudioEffectPluginHost(); }
};

// The plug-in side of the effect's requests 4 to 7; the effect-to-plug-in adapter implements it.
class YPluginRequestTarget
{
public:
    virtual ~YPluginRequestTarget() = default;

    // Installs the handlers of codes 4 to 7 in the host and this target under key 0 (not owned).
    void RouteHostRequests(YPluginHost& host);
    // The target under key 0, or null.
    static YPluginRequestTarget* Find(YPluginHost* host);

protected:
    // Requests 5 and 6 wait for this: true once the target's construction has finished.
    virtual bool IsConstructed() const = 0;
    // The effect may rebuild its parameter set while it runs.
    virtual bool HasDynamicParameters() const = 0;
    // Code 4, and the first step of code 5.
    virtual void DestroyTemporaryParameters() = 0;
    // Code 5: the parameters built again, the parameter index rebuilt, the controller targets
    // looked up again by name.
    virtual void RebuildParameters() = 0;
    // Codes 5 and 6: every automation adapter is told that the editor exists.
    virtual void ConnectEditors() = 0;
    // Code 7.
    virtual void ApplyMaxBlockSize() = 0;

private:
    static void OnTemporaryParameters(YPluginHost* host, intptr_t value);
    static void OnParameterSetChanged(YPluginHost* host, intptr_t value);
    static void OnConnectEditor(YPluginHost* host, intptr_t value);
    static void OnMaxBlockSize(YPluginHost* host, intptr_t value);
};
