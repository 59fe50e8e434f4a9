// Feeds arbitrary bytes to the two readers of preset data: as a presets file (flat order,
// captions, unpacking every preset, packing, merging into a copy) and as the body of an
// online exchange reply (hexadecimal, inflating within the exchange's bound, parsing,
// merging into a presets tree). Besides memory errors it checks that packing is idempotent
// and keeps the flat order's length.
#include <cstdint>
#include <cstdlib>

#include "YFuzzCheck.h"
#include "core/YContentData.h"
#include "core/YList.h"
#include "core/YObject.h"
#include "core/YXmlItem.h"
#include "plugin/YPluginPresetManager.h"
#include "presets/YPresetManagerBase.h"
#include "presets/YPresetsFile.h"
#include "system/YMemoryStream.h"

namespace {

int32_t CountPresets(YXmlItem& root)
{
    YArray<YXmlItem*> list;
    CollectPresets(root, list);
    return list.GetCount();
}

void ReadAsPresetsFile(const uint8_t* data, size_t size)
{
    YMemoryStream input;
    input.Write(data, static_cast<int32_t>(size));
    input.Seek(0, YStreamOrigin::Begin);
    YXmlItem root;
    try {
        if (!root.Load(input))
            return;
    } catch (const YException&) {
        return;
    }
    YArray<YXmlItem*> list;
    CollectPresets(root, list);
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        YContentRef caption;
        GetPresetCaption(*list[i], caption);
        YXmlItem plain;
        try {
            YPresetManagerBase::UnpackPreset(*list[i], plain);
        } catch (const YException&) {
        }
    }

    YXmlItem packed;
    packed.Assign(root);
    try {
        PackPresets(packed);
        YFuzzCheck(PackPresets(packed) == 0, "a second packing pass packed more");
        YFuzzCheck(CountPresets(packed) == list.GetCount(), "packing changed the number of presets");
    } catch (const YException&) {
    }

    YXmlItem copy;
    copy.Assign(root);
    try {
        MergePresetTrees(copy, root, 1);
    } catch (const YException&) {
    }
}

void ReadAsExchangeReply(const uint8_t* data, size_t size)
{
    const YPresetExchangeLimits limits;
    YXmlItem received;
    try {
        YMemoryStream bytes;
        YPresets::DecodeHexadecimal(data, static_cast<int64_t>(size), bytes);
        YPresets::LoadPackedOrPlain(received, bytes, limits.MaxDocumentBytes);
    } catch (const YException&) {
        return;
    }
    YXmlItem local(YString("YOmbrelpresets"));
    YXmlItem* preset = local.AddSubItem(YString("preset"));
    preset->SetAttribute(YString("name"), YString("Local"));
    local.AddSubItem(YString("Directory"))->SetAttribute(YString("Name"), YString("Shared"));
    try {
        MergePresetTrees(local, received, 2);
        SetExchangeIndex(local, false, YString("0"));
    } catch (const YException&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > (1u << 20))
        return 0;
    ReadAsPresetsFile(data, size);
    ReadAsExchangeReply(data, size);
    return 0;
}
