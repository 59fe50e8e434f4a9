/*
 * Finds, takes over and reads the presets file. Each request for the path first looks for a file
 * in the parent folder, so even a plain read can move or merge files on disk.
 */
#include "presets/YPresetManagerBase.h"

#include <string>

#include "core/YBoundary.h"
#include "core/YPath.h"
#include "core/YXmlItem.h"
#include "core/YXmlReader.h"
#include "presets/YPresetNaming.h"
#include "system/YFile.h"
#include "system/YMemoryStream.h"

YPresetManagerBase::~YPresetManagerBase() = default;

YString YPresetManagerBase::GetPresetsFileName() const
{
    return NamePrefix + YString("presets.xml");
}

YString YPresetManagerBase::GetPresetsFilePath()
{
    const YString folder = YFile::GetSystemPath(YFile::UserData);
    const YString name = GetPresetsFileName();
    const YString path = YPath::CombineRelative(folder, name);
    const YString old = YPath::CombineRelative(YPath::GetDirectoryPart(folder), name);
    // Were both paths equal, the file would be merged into itself and then deleted.
    if (old != path && YFile::Exists(old))
        TakeOverOldFile(path, old);
    return path;
}

void YPresetManagerBase::TakeOverOldFile(const YString& path, const YString& old)
{
    try {
        if (YFile::Exists(path)) {
            MergePresetFiles(path, old, 0);
            // Reached only once the merge has returned; if it throws, the old file stays for the
            // next call.
            YFile::Delete(old);
        } else {
            // Nothing to merge into: the old file itself becomes the presets file, so that its
            // presets show at once.
            YFile::CreatePath(YPath::GetDirectoryPart(path));
            YFile::Rename(old, path);
        }
    } catch (const YException&) {
    } catch (...) {
        YReportSystemException(("Merge " + old.ToStdString()).c_str());
    }
}

bool YPresetManagerBase::AskPresetName(YXmlItem& element, int32_t index, YControl* owner, bool replacing)
{
    // The leading :: selects the free function; without it this method would call itself
    // endlessly.
    return ::AskPresetName(element, index, owner, replacing);
}

void YPresetManagerBase::UnpackPreset(YXmlItem& preset, YXmlItem& result)
{
    // The attribute's presence decides here, whatever its value.
    if (!preset.HasAttribute(YString("compressed"))) {
        result.Assign(preset);
        return;
    }
    YMemoryStream bytes;
    YPresets::DecodeHexadecimal(preset.Text, bytes);
    YPresets::LoadPackedOrPlain(result, bytes, YMarkupLimits().MaxInflatedBytes);
}

bool YPresetManagerBase::ReadPresets(YXmlItem& root)
{
    YString path;
    try {
        path = GetPresetsFilePath();
    } catch (const YException&) {
    }
    // If finding the path failed, it is still empty here, which ReadPresetsFile answers with false
    // after naming the root.
    return YPresets::ReadPresetsFile(path, NamePrefix, root);
}
