// The configuration documents of YAudioPlugin: the product's global configuration and the
// per-user plug-in configuration, each read and written whole for every key.
#include <algorithm>

#include "core/YBoundary.h"
#include "core/YFormatter.h"
#include "core/YPath.h"
#include "core/YStoreContext.h"
#include "core/YTranslate.h"
#include "plugin/YAudioPlugin.h"
#include "plugin/YPluginKeywordTables.h"
#include "plugin/YPluginWindowServices.h"
#include "system/YFile.h"
#include "system/YModule.h"

namespace {

// Serialises the load, change and save cycles of this process, so that two threads changing
// different keys both keep their change.
constinit YLock gConfigurationLock{YLock::StaticInitTag{}};

const YString kConfiguration("Configuration");

// Without a module there is no data folder: nothing is read, and nothing written anywhere else.
YString InFolder(const YString& folder, const YString& file)
{
    return folder.IsEmpty() ? YString() : YPath::CombineRelative(folder, file);
}

bool LoadConfiguration(const YString& path, YXmlItem& item)
{
    if (path.IsEmpty()) {
        item.ClearSubItems();
        item.ClearAttributes();
        item.Name = kConfiguration;
        return false;
    }
    try {
        item.LoadFromFile(path);
        return true;
    } catch (const YException&) {
        item.Name = kConfiguration;
        // A missing file starts empty; an existing one that could not be read stays untouched.
        return !YFile::Exists(path);
    }
}

void SaveConfiguration(const YString& path, YXmlItem& item)
{
    if (path.IsEmpty())
        throw YException(YString(), YString("Could not retrieve system path."));
    item.Name = kConfiguration;
    item.SaveToFile(path, false, YString("utf-8")); // replaces the file in one step
}

// The attribute as a base-10 integer, or the default when absent.
int64_t ReadInteger(YXmlItem& item, const YString& key, int64_t defaultValue)
{
    if (!item.HasAttribute(key))
        return defaultValue;
    return item.GetAttribute(key).ToInt64(10);
}

} // namespace

YString YAudioPlugin::GetGlobalConfigurationPath() const
{
    YModule* module = YTheModule.load();
    return InFolder(module != nullptr ? module->GetModuleDataPath() : YString(), YString("GlobalConfiguration.xml"));
}

YString YAudioPlugin::GetPluginConfigurationPath() const
{
    YModule* module = YTheModule.load();
    return InFolder(module != nullptr ? module->GetDataPath(makerName) : YString(),
                    YString("YPluginConfiguration.xml"));
}

YString YAudioPlugin::GetDefaultSizeKey() const
{
    YString name = pluginName;
    name.RemoveBlanks();
    return "DefaultSize" + name;
}

bool YAudioPlugin::LoadGlobalConfiguration(YXmlItem& item)
{
    return LoadConfiguration(GetGlobalConfigurationPath(), item);
}

bool YAudioPlugin::LoadPluginConfiguration(YXmlItem& item)
{
    return LoadConfiguration(GetPluginConfigurationPath(), item);
}

void YAudioPlugin::SaveGlobalConfiguration(YXmlItem& item)
{
    YLockGuard guard(gConfigurationLock, -1);
    SaveConfiguration(GetGlobalConfigurationPath(), item);
}

void YAudioPlugin::SavePluginConfiguration(YXmlItem& item)
{
    YLockGuard guard(gConfigurationLock, -1);
    SaveConfiguration(GetPluginConfigurationPath(), item);
}

namespace {

// The folder that carries the lock of a configuration file shared by processes: saving
// replaces the file, so a lock on the file itself would stay with the replaced one. The
// folder is made first, so that even the first change of all is locked.
YString LockFolderOf(const YString& path)
{
    const YString folder = YPath::GetDirectoryPart(path);
    if (folder.IsEmpty())
        return folder;
    try {
        YFile::CreatePath(folder);
    } catch (const YException&) {
        // Unlocked, as before: the save reports what is wrong with the folder.
    }
    return folder;
}

} // namespace

template <class Change>
void YAudioPlugin::ChangeConfiguration(bool global, Change change)
{
    YLockGuard guard(gConfigurationLock, -1);
    // Hosts in other processes change other keys of the same file.
    const YFileLock processes(LockFolderOf(global ? GetGlobalConfigurationPath() : GetPluginConfigurationPath()));
    const YString path = global ? GetGlobalConfigurationPath() : GetPluginConfigurationPath();
    YXmlItem item;
    if (!LoadConfiguration(path, item)) {
        if (path.IsEmpty())
            return;
        // An existing file that could not be read is never replaced: the caller hears why.
        YXmlItem probe;
        probe.LoadFromFile(path);
        throw YException(YString(), YTranslate(YString("Could not load the configuration file.")));
    }
    change(item);
    if (global)
        SaveGlobalConfiguration(item);
    else
        SavePluginConfiguration(item);
}

void YAudioPlugin::SetDefaultSettingsToCurrent()
{
    try {
        ChangeConfiguration(true, [this](YXmlItem& item) {
            YStoreContext context(YString("Settings"));
            Store(context);
            YXmlItem* defaults = item.GetSubItem(YString("DefaultSettings"));
            defaults->Assign(*context.GetRoot());
            defaults->Name = YString("DefaultSettings");
        });
    } catch (const YException&) {
        throw;
    } catch (...) {
        YReportSystemException("YAudioPlugin::SetDefaultSettingsToCurrent");
    }
}

bool YAudioPlugin::LoadDefaultSettings()
{
    try {
        YXmlItem item;
        {
            YLockGuard guard(gConfigurationLock, -1);
            LoadGlobalConfiguration(item);
        }
        const YXmlItem* defaults = item.FindSubItem(YString("DefaultSettings"));
        if (defaults == nullptr)
            return false;
        YXmlItem copy;
        copy.Assign(*defaults);
        YStoreContext context(false, &copy);
        Store(context);
        return true;
    } catch (const YException&) {
        return false;
    }
}

YEditorSize YAudioPlugin::ParseIntegerPair(const YString& text)
{
    int first = 0;
    int second = 0;
    YFormatParser comma = YFormatParser::Create(YString("{0},{1}"), text);
    comma.Get(first).Get(second);
    if (comma.GetMatchedCount() != 2) {
        first = 0;
        second = 0;
        YFormatParser::Create(YString("{0};{1}"), text).Get(first).Get(second);
    }
    return YEditorSize{first, second};
}

YEditorSize YAudioPlugin::GetDefaultSize()
{
    YXmlItem item;
    {
        YLockGuard guard(gConfigurationLock, -1);
        LoadGlobalConfiguration(item);
    }
    const YString key = GetDefaultSizeKey();
    if (!item.HasAttribute(key))
        return YEditorSize{};
    YEditorSize size = ParseIntegerPair(item.GetAttribute(key));
    if (YThePluginWindowServices != nullptr && YThePluginWindowServices->HasGUIInstance()) {
        const YRect screen = YThePluginWindowServices->GetWorkArea();
        size.width = std::min(size.width, screen.right - screen.left - 31);
    }
    return size;
}

void YAudioPlugin::SetDefaultSize(YEditorSize size)
{
    const YString text = YFormatter("{0.6},{1.6}").Arg(size.width).Arg(size.height).ToString();
    ChangeConfiguration(true, [&](YXmlItem& item) { item.SetAttribute(GetDefaultSizeKey(), text); });
}

void YAudioPlugin::SaveEditorSizeAsDefault()
{
    if (editor == nullptr)
        return;
    YEditorSize size = editor->GetSize();
    if (editor->IsMaximized()) {
        const YEditorSize normal = editor->GetNormalSize();
        if (normal.width != 0 && normal.height != 0)
            size = normal;
    }
    SetDefaultSize(size);
}

void YAudioPlugin::ResetDefaultSize()
{
    ChangeConfiguration(true, [&](YXmlItem& item) {
        const YString key = GetDefaultSizeKey();
        if (item.HasAttribute(key))
            item.RemoveAttribute(key);
    });
}

int32_t YAudioPlugin::GetEditorMode()
{
    try {
        YXmlItem item;
        {
            YLockGuard guard(gConfigurationLock, -1);
            LoadGlobalConfiguration(item);
        }
        if (!item.HasAttribute(YString("EditorMode")))
            return defaultEditorMode;
        return YEditorModeKeywords.Find(item.GetAttribute(YString("EditorMode")));
    } catch (const YException&) {
        throw;
    } catch (...) {
        YReportSystemException("YAudioPlugin::GetEditorMode");
    }
    return defaultEditorMode;
}

void YAudioPlugin::SetEditorMode(int32_t mode)
{
    const YString name =
        mode >= 0 && mode < YEditorModeKeywords.GetCount() ? YEditorModeKeywords.NameAt(mode) : YString();
    ChangeConfiguration(true, [&](YXmlItem& item) { item.SetAttribute(YString("EditorMode"), name); });
}

void YAudioPlugin::ReadTabletMode()
{
    try {
        YXmlItem item;
        {
            YLockGuard guard(gConfigurationLock, -1);
            LoadPluginConfiguration(item);
        }
        if (item.HasAttribute(YString("TabletMode")) && YThePluginWindowServices != nullptr)
            YThePluginWindowServices->SetTabletMode(
                static_cast<int32_t>(item.GetAttribute(YString("TabletMode")).ToInt64(10)));
    } catch (const YException&) {
        throw;
    } catch (...) {
        YReportSystemException("YAudioPlugin::GetEditorMode");
    }
}

void YAudioPlugin::SetTabletMode(int32_t value)
{
    ChangeConfiguration(false, [&](YXmlItem& item) { item.SetAttribute(YString("TabletMode"), value); });
}

void YAudioPlugin::WriteSurroundSetting(bool on)
{
    ChangeConfiguration(false, [&](YXmlItem& item) { item.SetAttribute(YString("Surround"), on ? 1 : 0); });
}

void YAudioPlugin::WriteConfirmationSetting(bool on)
{
    ChangeConfiguration(false, [&](YXmlItem& item) { item.SetAttribute(YString("ConfirmationEnabled"), on ? 1 : 0); });
}

bool YAudioPlugin::ReadSurroundSetting()
{
    YXmlItem item;
    YLockGuard guard(gConfigurationLock, -1);
    LoadPluginConfiguration(item);
    return static_cast<uint8_t>(ReadInteger(item, YString("Surround"), 0)) != 0;
}

bool YAudioPlugin::ReadConfirmationSetting()
{
    YXmlItem item;
    YLockGuard guard(gConfigurationLock, -1);
    LoadPluginConfiguration(item);
    return static_cast<uint8_t>(ReadInteger(item, YString("ConfirmationEnabled"), 1)) != 0;
}

YString YAudioPlugin::ReadServerAddress()
{
    YXmlItem item;
    YLockGuard guard(gConfigurationLock, -1);
    LoadPluginConfiguration(item);
    return item.GetAttribute(YString("ServerAddress")).Trimmed();
}

bool YAudioPlugin::ReadOnlinePresetExchange()
{
    YXmlItem item;
    YLockGuard guard(gConfigurationLock, -1);
    LoadPluginConfiguration(item);
    return ReadInteger(item, YString("OnlinePresetExchange"), 0) != 0;
}

void YAudioPlugin::WriteOnlinePresetExchange(bool on)
{
    ChangeConfiguration(false, [&](YXmlItem& item) { item.SetAttribute(YString("OnlinePresetExchange"), on ? 1 : 0); });
}

bool YAudioPlugin::ReadAutomationCompatibilityMode()
{
    YXmlItem item;
    YLockGuard guard(gConfigurationLock, -1);
    LoadGlobalConfiguration(item);
    return ReadInteger(item, YString("AutomationCompatibilityMode"), 0) != 0;
}

void YAudioPlugin::WriteAutomationCompatibilityMode(bool on)
{
    ChangeConfiguration(true, [&](YXmlItem& item) {
        item.SetAttribute(YString("AutomationCompatibilityMode"), on ? 1 : 0);
    });
}

YString YAudioPlugin::ReadSupportMailAddress()
{
    YXmlItem item;
    YLockGuard guard(gConfigurationLock, -1);
    LoadPluginConfiguration(item);
    return item.GetAttribute(YString("SupportMailAddress")).Trimmed();
}

void YAudioPlugin::LoadFactoryPresets(const YString& path)
{
    if (path.IsEmpty() || !YFile::Exists(path))
        return;
    // Read aside first: a file that fails half-way leaves the list and its document intact.
    YXmlItem document;
    document.LoadFromFile(path);
    presetsDocument.Assign(document);
    CollectFactoryPresets();
}
