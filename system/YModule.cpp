#include "system/YModule.h"
#include "core/YAssert.h"
#include "core/YBoundary.h"
#include "core/YMemoryServices.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>

#include "core/YCodePages.h"
#include "core/YPath.h"
#include "platform/win32/com.h"
#include "platform/win32/module.h"
#include "system/YDynamicLibrary.h"
#include "system/YFile.h"
#include "system/YLibrary.h"
#include "system/YPluginNotifyParams.h"
#include "system/YSync.h"

std::atomic<YModule*> YTheModule{nullptr};
std::atomic<YObject*> YWindowsInstance{nullptr};
std::atomic<bool> YControlDefaultFlag{false};
FT_Library YFreeTypeLibrary = nullptr;
bool YFreeTypeInitialized = false;

// Registered by the library's start-up, before anything reads it.
const void* YGlobalResourceBlock = nullptr;
int32_t YGlobalResourceBlockSize = 0;

void YRegisterGlobalResources(const void* block, int32_t size)
{
    YGlobalResourceBlock = block;
    YGlobalResourceBlockSize = block != nullptr ? size : 0;
}

void YLoadGlobalResources()
{
    YBoundary("YLoadGlobalResources", [] {
        if (YTheModule == nullptr || YGlobalResourceBlock == nullptr || YGlobalResourceBlockSize <= 0)
            return;
        YMemoryStream stream;
        stream.Attach(const_cast<void*>(YGlobalResourceBlock), YGlobalResourceBlockSize);
        YTheModule.load()->ResourceArchive.Attach(stream);
    });
}

namespace {

// stricmp over ASCII letters only, whatever the process locale.
bool SameServiceName(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        char ca = *a, cb = *b;
        if (ca >= 'A' && ca <= 'Z')
            ca = static_cast<char>(ca - 'A' + 'a');
        if (cb >= 'A' && cb <= 'Z')
            cb = static_cast<char>(cb - 'A' + 'a');
        if (ca != cb)
            return false;
        if (ca == 0)
            return true;
    }
}

const char* TextOf(const YPluginNotifyParams* params)
{
    return params != nullptr ? static_cast<const char*>(params->GetPointer(0)) : nullptr;
}

} // namespace

YModule::YModule() : DocumentationFolder(YString("Doc"))
{
    YASSERT(YSystemServices::Get() != nullptr);
    CoInitialize(nullptr);
    // One FreeType library serves the process; a second module while one lives keeps it.
    if (!YFreeTypeInitialized && FT_Init_FreeType(&YFreeTypeLibrary) == 0)
        YFreeTypeInitialized = true;
}

YModule::~YModule()
{
    YBoundary("YModule::YModule", [] {
        if (YFreeTypeInitialized) {
            YFreeTypeInitialized = false;
            if (YSystemServices* services = YSystemServices::Get())
                services->ReleaseFreeTypeUsers();
            FT_Done_FreeType(YFreeTypeLibrary);
            YFreeTypeLibrary = nullptr;
        }
        YEncoding::CodecRegistry::Empty();
        // No translation table is ever installed, so there is none to delete.
        CoUninitialize();
    });
}

void YModule::DLLLoaded(YDynamicLibrary& library)
{
    YBoundary("YModule::DLLLoaded", [&library] {
        YLibraryServices services{&YMemoryServices, YGlobalLock.load(), library.GetPath()};
        typedef YModule* (*InitializeFunction)(YLibraryServices*);
        auto initialize = reinterpret_cast<InitializeFunction>(
            reinterpret_cast<void*>(library.GetFunction(YString("YLibraryDLLInitialize"))));
        if (initialize != nullptr)
            library.SetModule(initialize(&services));
    });
}

void YModule::Initialize()
{
    YBoundary("YModule::Initialize", [this] {
        WCHAR buffer[MAX_PATH];
        const DWORD length = GetModuleFileNameW(InstanceHandle, buffer, MAX_PATH);
        FilePath = YPath::Normalize(YString::CopyFromWide(buffer, static_cast<int>(length < MAX_PATH ? length : 0)));
        YLoadGlobalResources();
        if (Name.IsEmpty())
            Name = YPath::StripExtension(FilePath);
        YXmlItem& index = ResourceArchive.GetIndex();
        if (index.GetSubItemCount() == 0 && index.GetAttributeCount() == 0 && !FilePath.IsEmpty()) {
            const YString archive = YPath::ChangeExtension(FilePath, YString("yrf"));
            if (YFile::Exists(archive))
                ResourceArchive.LoadFromFile(archive);
        }
    });
}

YObject* YModule::QueryObject()
{
    return nullptr;
}

void YModule::RegisterAllPlugins(YString) {}

bool YModule::AddService(const char* name, YModuleServiceHandler handler)
{
    if (name == nullptr || serviceCount_ >= MaxServices)
        return false;
    ServiceEntry& entry = services_[serviceCount_];
    std::strncpy(entry.Name, name, sizeof(entry.Name) - 1);
    entry.Name[sizeof(entry.Name) - 1] = 0;
    entry.Handler = handler;
    ++serviceCount_;
    return true;
}

int32_t YModule::CallService(const char* name, YPluginNotifyParams* params)
{
    if (name == nullptr)
        return -1;
    if (SameServiceName(name, "YRegisterAllPlugins")) {
        RegisterAllPlugins(YString::FromAnsiOrEmpty(TextOf(params)));
        return 0;
    }
    for (int32_t i = 0; i < serviceCount_; ++i)
        if (SameServiceName(name, services_[i].Name))
            return (this->*services_[i].Handler)(params);
    return -1;
}

YString YModule::GetDataPath(YString folderName)
{
    YString path;
    YBoundary("YModule::GetDataPath", [&] {
        path = YPath::Normalize(YPath::CombineRelative(YFile::GetSystemPath(YFile::UserData), folderName));
        YFile::CreatePath(path);
    });
    return path;
}

YString YModule::GetModuleDataPath()
{
    return GetDataPath(Name);
}

YString YModule::GetGlobalDataPath()
{
    YString path;
    YBoundary("YModule::GetGlobalDataPath", [&] {
        path = YPath::Normalize(YPath::CombineRelative(YFile::GetSystemPath(YFile::UserData), YString("Data")));
        YFile::CreatePath(path);
    });
    return path;
}

YString YModule::LoadDocumentation(YString name)
{
    YString text;
    YBoundary("YModule::LoadDocumentation", [&] {
        const YString folder = YPath::CombineRelative(GetGlobalDataPath(), DocumentationFolder);
        YString file = name;
        file.Append(".txt");
        const YString path = YPath::CombineRelative(folder, file);
        if (path.IsEmpty() || !YFile::Exists(path))
            return;
        YStdFileStream stream(path, YFileOpenFlags::Read);
        stream.ReadAllText(text, false);
    });
    return text;
}

YWindowsModule::YWindowsModule() = default;

YWindowsModule::~YWindowsModule()
{
    if (OwnsGUI != 0 && YWindowsInstance != nullptr) {
        OwnsGUI = 0;
        YObject* instance = YWindowsInstance.exchange(nullptr);
        YBoundary("YWindowsModule::~YWindowsModule", [instance] { delete instance; });
    }
}

void YWindowsModule::DLLLoaded(YDynamicLibrary& library)
{
    YModule::DLLLoaded(library);
    YBoundary("YWindowsModule::DLLLoaded", [&library] {
        if (YWindowsInstance == nullptr)
            return;
        YPluginNotifyParams params(1, YWindowsInstance, 1, nullptr, 1, nullptr, 1, nullptr);
        library.CallService("YWindowsConfiguration", &params);
    });
}

void YWindowsModule::Initialize()
{
    YModule::Initialize();
    AddService("YWindowsConfiguration", static_cast<YModuleServiceHandler>(&YWindowsModule::OnWindowsConfiguration));
    AddService("YWindowsCreateStyle", static_cast<YModuleServiceHandler>(&YWindowsModule::OnWindowsCreateStyle));
    AddService("YWindowsRegisterStyle", static_cast<YModuleServiceHandler>(&YWindowsModule::OnWindowsRegisterStyle));
}

void YWindowsModule::CreateWindows(YObject* style, YObject* windowSystem)
{
    if (YWindowsInstance.load() != nullptr)
        return;
    YSystemServices* services = YSystemServices::Get();
    if (services == nullptr) {
        delete style;
        delete windowSystem;
        throw YException(YString(), YString("No window system."), 0);
    }
    YWindowsInstance.store(services->CreateGUIInstance(this, style, windowSystem));
    OwnsGUI = 1;
}

int32_t YWindowsModule::CreateStyle(YString)
{
    return 0;
}

void YWindowsModule::RegisterStyle(bool) {}

int32_t YWindowsModule::OnWindowsConfiguration(YPluginNotifyParams* params)
{
    YWindowsInstance = params != nullptr ? static_cast<YObject*>(params->GetPointer(0)) : nullptr;
    return 0;
}

int32_t YWindowsModule::OnWindowsCreateStyle(YPluginNotifyParams* params)
{
    return CreateStyle(YString::FromAnsiOrEmpty(TextOf(params)));
}

int32_t YWindowsModule::OnWindowsRegisterStyle(YPluginNotifyParams* params)
{
    RegisterStyle(params != nullptr && params->GetPointer(0) != nullptr);
    return 0;
}
