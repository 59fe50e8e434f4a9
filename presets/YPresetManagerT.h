#pragma once
// The preset manager of one kind of owner: the presets file (the name prefix followed by
// "presets.xml" in the user data folder), stepping through its presets and the randomiser
// that mixes some of them. The owner receives a preset's settings item through LoadPreset.
#include <cmath>
#include <cstdint>

#include "core/YList.h"
#include "core/YPath.h"
#include "core/YSharedRandom.h"
#include "core/YString.h"
#include "core/YXmlItem.h"
#include "plugin/YPluginPresetManager.h"
#include "system/YFile.h"

namespace YPresets {

// Every "preset" element under the item, in document order through nested folders.
void CollectPresets(YXmlItem& item, YArray<YXmlItem*>& list);
// The direct "Directory" child whose "Name" is the name (both compared without case).
YXmlItem* FindFolder(YXmlItem& root, const YString& name);
// A preset's settings: a packed one ("compressed"="1") is unpacked, a plain one copied.
void UnpackPreset(const YXmlItem& preset, YXmlItem& result);
// Reads the file into a root named prefix + "presets"; false when it cannot be read.
bool ReadPresetsFile(const YString& path, const YString& prefix, YXmlItem& root);
// The position step places after current in n presets, wrapped into 0..n-1 (n > 0).
int32_t StepPosition(int32_t current, int32_t step, int32_t n);
// The number of further presets mixed into the first: m of the randomiser.
int32_t MixCount(int32_t n, bool multi);

} // namespace YPresets

template <class Owner>
class YPresetManagerT : public YPluginPresetManager
{
public:
    explicit YPresetManagerT(Owner* presetOwner) : owner(presetOwner) {}

    YString GetPresetsFileName() const { return namePrefix + YString("presets.xml"); }

    YString GetPresetsFilePath() override
    {
        return YPath::CombineRelative(YFile::GetSystemPath(YFile::UserData), GetPresetsFileName());
    }

    bool LoadPresetRelative(YControl* /*control*/, int32_t step) override
    {
        YXmlItem root;
        if (!YPresets::ReadPresetsFile(GetPresetsFilePath(), namePrefix, root))
            return false;
        YArray<YXmlItem*> list;
        YPresets::CollectPresets(root, list);
        if (list.GetCount() == 0)
            return false;
        const int32_t i = YPresets::StepPosition(currentPresetIndex, step, list.GetCount());
        YXmlItem settings;
        YPresets::UnpackPreset(*list[i], settings);
        owner->LoadPreset(settings);
        currentPresetIndex = i;
        return true;
    }

    int32_t Randomize() override
    {
        YXmlItem root;
        if (!YPresets::ReadPresetsFile(GetPresetsFilePath(), namePrefix, root))
            return 0;
        YXmlItem* folder = YPresets::FindFolder(root, YString("Randomizer"));
        bool multi = false;
        if (folder == nullptr || (YSharedRandom::NextHigh() & 1u) != 0)
            if (YXmlItem* multiFolder = YPresets::FindFolder(root, YString("Randomizer Multi"))) {
                folder = multiFolder;
                multi = true;
            }
        YArray<YXmlItem*> list;
        YPresets::CollectPresets(folder != nullptr ? *folder : root, list);
        const int32_t n = list.GetCount();
        if (n <= 1)
            return 0;
        const int32_t m = YPresets::MixCount(n, multi);
        YXmlItem result;
        int32_t t = static_cast<int32_t>(YSharedRandom::NextHigh() % static_cast<uint32_t>(list.GetCount()));
        YPresets::UnpackPreset(*list[t], result);
        list.RemoveAt(t);
        for (int32_t k = 0; k < m; ++k) {
            t = static_cast<int32_t>(YSharedRandom::NextHigh() % static_cast<uint32_t>(list.GetCount()));
            YXmlItem other;
            YPresets::UnpackPreset(*list[t], other);
            list.RemoveAt(t);
            result.RandomMix(other, true);
        }
        result.GetSubItem(YString("ActivePreset"))->SetAttribute(YString("Edit"), YString("1"));
        if (!owner->LoadPreset(result))
            return 0;
        return multi ? n * n : n;
    }

    bool AskPresetName(YXmlItem& /*element*/, int32_t /*count*/, YControl* /*parent*/,
                       const YString& /*proposed*/) override
    {
        // No naming dialog without the window system's dialogs: nothing is stored.
        return false;
    }

    Owner* owner; // not owned
};
