/*
 * Helpers that flatten the presets tree, read the file and do the index arithmetic for stepping
 * and mixing.
 */
#include "presets/YPresetManagerT.h"

#include <algorithm>

namespace {
bool SameNoCase(const YString& a, const YString& b)
{
    return a.ToLower() == b.ToLower();
}
} // namespace

namespace YPresets {

// Depth first in document order: A, a folder with B and C, then D gives D index 3. The pointers
// lead into the tree and last only as long as it does.
void CollectPresets(YXmlItem& item, YArray<YXmlItem*>& list)
{
    for (int32_t i = 0; i < item.GetSubItemCount(); ++i) {
        YXmlItem* sub = item.GetSubItemAt(i);
        if (sub->Name == YString("preset"))
            list.Add(sub);
        else if (sub->Name == YString("Directory"))
            CollectPresets(*sub, list);
    }
}

YXmlItem* FindFolder(YXmlItem& root, const YString& name)
{
    // Searches direct children only; the first match wins.
    for (int32_t i = 0; i < root.GetSubItemCount(); ++i) {
        YXmlItem* sub = root.GetSubItemAt(i);
        if (SameNoCase(sub->Name, YString("Directory")) && SameNoCase(sub->GetAttribute(YString("Name")), name))
            return sub;
    }
    return nullptr;
}

void UnpackPreset(const YXmlItem& preset, YXmlItem& result)
{
    if (preset.GetAttribute(YString("compressed")) == YString("1"))
        preset.LoadFromData(result, true);
    else
        result.Assign(preset);
}

bool ReadPresetsFile(const YString& path, const YString& prefix, YXmlItem& root)
{
    root.Name = prefix + YString("presets");
    try {
        if (path.IsEmpty() || !YFile::Exists(path))
            return false;
        return root.LoadFromFile(path);
    } catch (const YException&) {
        return false;
    }
}

int32_t StepPosition(int32_t current, int32_t step, int32_t n)
{
    int64_t i = static_cast<int64_t>(current) + step;
    // Wraps backwards: from 0 by -1 with n = 5, -1 + 500 = 499, and 499 % 5 = 4, the last preset.
    // n must not be 0.
    if (i < 0)
        i += static_cast<int64_t>(n) * 100;
    if (i < 0)
        i = 0;
    return static_cast<int32_t>(i % n);
}

int32_t MixCount(int32_t n, bool multi)
{
    if (multi)
        return std::clamp(n / 2, 1, 8);
    // Roughly the cube root, cut to a whole number: 30 presets give 3.
    return std::clamp(static_cast<int32_t>(std::pow(static_cast<double>(n), 0.3333)), 1, 5);
}

} // namespace YPresets
