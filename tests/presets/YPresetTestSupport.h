#pragma once
// What the preset tests share: a data folder of their own, a preset target that records what
// is applied, a manager over it, the name prompt answered from a script, and small builders
// of presets trees.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "core/YContentData.h"
#include "core/YObject.h"
#include "core/YPath.h"
#include "core/YXmlItem.h"
#include "presets/YPresetDialogs.h"
#include "presets/YPresetManagerT.h"
#include "support/YScopedServices.h"
#include "support/YScratchFolder.h"
#include "system/YFile.h"
#include "system/YLibrary.h"
#include "system/YMemoryStream.h"

// Applies by recording the element's "value"; stores its current value after asking the name.
struct PresetTarget : YObject
{
    bool DescribePreset(YXmlItem& element, YContentRef& content, YControl*)
    {
        return GetPresetCaption(element, content);
    }
    bool StorePreset(YXmlItem& element, int32_t index, YControl* owner, bool replacing)
    {
        if (manager == nullptr || !manager->AskPresetName(element, index, owner, replacing))
            return false;
        element.SetAttribute(YString("value"), YString::CopyFromAnsi(value.c_str()));
        return true;
    }
    bool ApplyPreset(YXmlItem& element, YControl* control)
    {
        applied.push_back(element.GetAttribute(YString("value")).ToStdString());
        controls.push_back(control);
        return answer;
    }

    YPluginPresetManager* manager = nullptr;
    std::string value = "current";
    std::vector<std::string> applied;
    std::vector<YControl*> controls;
    bool answer = true;
};

// The preset dialogs of a test: what it does not override goes to the dialogs installed
// before (the start-up's), or does nothing without them.
class PresetDialogsStandIn : public YScopedServices<YPresetDialogs>
{
public:
    bool EditText(const YString& prompt, YString& text, YControl* owner) override
    {
        return previous != nullptr && previous->EditText(prompt, text, owner);
    }
    void ShowInformation(const YString& text, YControl* owner) override
    {
        if (previous != nullptr)
            previous->ShowInformation(text, owner);
    }
    void ShowError(const YString& text, YControl* owner) override
    {
        if (previous != nullptr)
            previous->ShowError(text, owner);
    }
    std::unique_ptr<YPresetProgress> OpenProgress(const YString& message, YControl* owner, int32_t steps) override
    {
        return previous != nullptr ? previous->OpenProgress(message, owner, steps) : nullptr;
    }

protected:
    PresetDialogsStandIn() = default;
    ~PresetDialogsStandIn() = default;
};

// The name prompt and message boxes answered from a script while it lives.
class DialogScript final : public PresetDialogsStandIn
{
public:
    bool EditText(const YString& prompt, YString& text, YControl*) override
    {
        prompts.push_back(prompt.ToStdString());
        offered.push_back(text.ToStdString());
        if (answers.empty())
            return false;
        const std::string answer = answers.front();
        answers.pop_front();
        if (answer == Cancel)
            return false;
        text = YString::CopyFromAnsi(answer.c_str());
        return true;
    }
    void ShowInformation(const YString& text, YControl*) override
    {
        messages.push_back("information: " + text.ToStdString());
    }
    void ShowError(const YString& text, YControl*) override { messages.push_back("error: " + text.ToStdString()); }

    static constexpr const char* Cancel = "<cancel>";
    std::deque<std::string> answers;
    std::vector<std::string> prompts;
    std::vector<std::string> offered;
    std::vector<std::string> messages;
};

// Each test works in a data folder of its own, a scratch folder.
class PresetTest : public testing::Test
{
protected:
    void SetUp() override
    {
        YEnsureModule();
        manager.NamePrefix = YString("Test");
        target.manager = &manager;
    }

    static std::string Posix(const YString& path)
    {
        const std::string text = path.ToStdString();
        return text.rfind("Z:", 0) == 0 ? text.substr(2) : text;
    }
    static std::string ReadFile(const std::string& path) { return YScratchFolder::ReadPath(path); }
    static void WriteFile(const std::string& path, const std::string& content)
    {
        YScratchFolder::WritePath(path, content);
    }
    std::string PresetsPath() { return Posix(manager.GetPresetsFilePath()); }
    std::string PresetsText() { return ReadFile(PresetsPath()); }
    void Save(const YXmlItem& root) { YPresets::WritePresetsFile(manager.GetPresetsFilePath(), root); }
    static YString RootName() { return YString("Testpresets"); }

    YScratchFolder folder;
    YScopedDataRoot dataRoot{folder.Posix()};
    PresetTarget target;
    YPresetManagerT<PresetTarget> manager{&target};
};

inline YXmlItem* AddPreset(YXmlItem& parent, const char* name, const char* value = nullptr)
{
    YXmlItem* preset = parent.AddSubItem(YString("preset"));
    if (name != nullptr)
        preset->SetAttribute(YString("name"), YString::CopyFromAnsi(name));
    preset->SetAttribute(YString("value"), YString::CopyFromAnsi(value != nullptr ? value : name));
    return preset;
}

inline YXmlItem* AddFolder(YXmlItem& parent, const char* name)
{
    YXmlItem* folder = parent.AddSubItem(YString("Directory"));
    if (name != nullptr)
        folder->SetAttribute(YString("Name"), YString::CopyFromAnsi(name));
    return folder;
}

// The compact text of a tree, to compare trees.
inline std::string Compact(const YXmlItem& item)
{
    YMemoryStream stream;
    item.Write(stream, true);
    YString text;
    stream.Seek(0, 0);
    stream.ReadAllText(text, true);
    return text.ToStdString();
}

// The "value" (else "name") of each element, in order.
inline std::vector<std::string> Values(const YArray<YXmlItem*>& list)
{
    std::vector<std::string> values;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        values.push_back(list[i]->GetAttribute(YString("value"), list[i]->GetAttribute(YString("name"))).ToStdString());
    return values;
}
