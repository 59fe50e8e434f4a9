#pragma once
// The one module object of a library built on YLibrary: its file path, name, instance
// handle, resource archive, data folders, documentation texts and named services.
#include <atomic>
#include <cstdint>

#include "core/YObject.h"
#include "core/YResourceArchive.h"
#include "core/YServiceSlot.h"
#include "core/YString.h"
#include "platform/win32/wintypes.h"
#include "system/YStdFileStream.h"

class YDynamicLibrary;
class YModule;
struct YPluginNotifyParams;

// A named service's handler, called on the module with the parameter record.
typedef int32_t (YModule::*YModuleServiceHandler)(YPluginNotifyParams* params);

class YModule : public YObject
{
public:
    static constexpr int32_t MaxServices = 64;

    YModule();
    ~YModule() override;
    YModule(const YModule&) = delete;
    YModule& operator=(const YModule&) = delete;

    // Virtual operations, in slot order after the destructor.
    virtual void DLLLoaded(YDynamicLibrary& library);
    virtual void Initialize();
    // Null in every class of this library.
    virtual YObject* QueryObject();
    // Receives the text of the built-in service "YRegisterAllPlugins".
    virtual void RegisterAllPlugins(YString text);

    // -1 for a name that nobody serves.
    int32_t CallService(const char* name, YPluginNotifyParams* params);
    // Appends a service; false when the table is full.
    bool AddService(const char* name, YModuleServiceHandler handler);
    int32_t GetServiceCount() const { return serviceCount_; }

    YString GetDataPath(YString folderName);
    YString GetModuleDataPath();
    YString GetGlobalDataPath();
    YString LoadDocumentation(YString name);

    YString FilePath;
    YString Name;
    YResourceArchive ResourceArchive;
    YConsoleStream ConsoleStream;
    YString DocumentationFolder;
    HINSTANCE InstanceHandle = nullptr;

private:
    struct ServiceEntry
    {
        char Name[64];
        YModuleServiceHandler Handler;
    };
    ServiceEntry services_[MaxServices];
    int32_t serviceCount_ = 0;
};

// A module of a library with a GUI.
class YWindowsModule : public YModule
{
public:
    YWindowsModule();
    ~YWindowsModule() override;

    void DLLLoaded(YDynamicLibrary& library) override;
    void Initialize() override;
    virtual int32_t CreateStyle(YString styleName);
    virtual void RegisterStyle(bool flag);

    // Creates the GUI instance with this module, the style and the window system (either may
    // be null) when none exists, and marks this module as its creator; else does nothing.
    // Throws what the instance's construction throws; without a creator hook it throws too.
    void CreateWindows(YObject* style, YObject* windowSystem);

    // 1 when this module created the GUI instance.
    int32_t OwnsGUI = 0;

private:
    int32_t OnWindowsConfiguration(YPluginNotifyParams* params);
    int32_t OnWindowsCreateStyle(YPluginNotifyParams* params);
    int32_t OnWindowsRegisterStyle(YPluginNotifyParams* params);
};

// The module of the product built on the library: declared here, defined by the product, so
// that the library creates it without knowing its class.
YModule* YCreateModule();

// Library-wide state of the module.
extern std::atomic<YModule*> YTheModule;
// The GUI instance (the window system's YWindows); the module deletes it when it created it.
extern std::atomic<YObject*> YWindowsInstance;
// Copied by every control into its flags; set by Module::Initialize.
extern std::atomic<bool> YControlDefaultFlag;
// FreeType, initialised by the module's constructor.
typedef struct FT_LibraryRec_* FT_Library;
extern FT_Library YFreeTypeLibrary;
extern bool YFreeTypeInitialized;

// What the library's life needs from the layers above this one. Installed by the start-up
// (shell/YStartup.cpp) with Install before any other static object is built.
class YSystemServices : public YServiceSlot<YSystemServices>
{
public:
    // The subsystems' own work in the DLL's attach step (the processor-feature detection).
    virtual void AttachStep() = 0;
    // Run before the module releases FreeType, so that the objects holding its faces (the
    // system font list) go first.
    virtual void ReleaseFreeTypeUsers() = 0;
    // Makes the GUI instance for YWindowsModule::CreateWindows (the window system is a layer
    // above this one).
    virtual YObject* CreateGUIInstance(YWindowsModule* module, YObject* style, YObject* windowSystem) = 0;

    // The installed services (YServiceSlot): not owned; null until installed.

protected:
    ~YSystemServices() = default;
};

// The global resource block registered at start-up (null and 0 when none).
extern const void* YGlobalResourceBlock;
extern int32_t YGlobalResourceBlockSize;
void YRegisterGlobalResources(const void* block, int32_t size);
// Attaches the module's archive to the registered block.
void YLoadGlobalResources();
