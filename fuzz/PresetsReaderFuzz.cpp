// Feeds arbitrary bytes to the two readers of preset data: as a presets file (flat order,
// captions, unpacking every preset, packing, merging into a copy) and as the body of an
// online exchange reply (hexadecimal, inflating within the exchange's bound, parsing,
// merging into a presets tree), and as a file imported into a folder of a preset window, whose
// tree is then built again and whose list is refilled for every folder. Besides memory errors
// it checks that packing is idempotent and keeps the flat order's length, and that the tree
// shows exactly the document's folders.
#include <cstdint>
#include <cstdlib>

#include "YFuzzCheck.h"
#include "core/YContentData.h"
#include "gui/core/window/YWindows.h"
#include "core/YList.h"
#include "core/YObject.h"
#include "core/YXmlItem.h"
#include "plugin/YPluginPresetManager.h"
#include "presets/YPresetManagerBase.h"
#include "presets/YPresetManagerT.h"
#include "presets/YPresetWindow.h"
#include "presets/YPresetsFile.h"
#include "support/YGuiTestKit.h"
#include "support/YSyntheticFont.h"
#include "system/YMemoryStream.h"

#include <filesystem>
#include <string>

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

// A preset target whose rows are the presets' captions.
struct FuzzTarget : YObject
{
    bool DescribePreset(YXmlItem& element, YContentRef& content, YControl*) { return GetPresetCaption(element, content); }
    bool StorePreset(YXmlItem& element, int32_t, YControl*, bool)
    {
        element.SetAttribute(YString("name"), YString("stored"));
        return true;
    }
    bool ApplyPreset(YXmlItem&, YControl*) { return true; }
};

// A headless GUI, a data folder of its own and a preset window over a small presets file.
struct WindowSetup
{
    using Manager = YPresetManagerT<FuzzTarget>;

    WindowSetup()
    {
        char pattern[] = "/tmp/ypresetsfuzz-XXXXXX";
        if (const char* made = ::mkdtemp(pattern))
            root = made;
        ::setenv("YOMBREL_ROOT", root.c_str(), 1);
        gui = new YGuiEnvironment;
        gui->style->font = &font;
        manager.NamePrefix = YString("Fuzz");
        window = new Manager::PresetWindow(&manager, nullptr);
    }
    ~WindowSetup()
    {
        delete window;
        delete gui;
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    std::string root;
    YSyntheticFont font;
    YGuiEnvironment* gui = nullptr;
    FuzzTarget target;
    Manager manager{&target};
    YPresetWindowBase* window = nullptr;
};

int32_t CountFolders(YXmlItem& folder)
{
    int32_t count = 0;
    for (int32_t i = 0; i < folder.GetSubItemCount(); ++i)
        if (YPresets::IsNamed(*folder.GetSubItemAt(i), YPresets::FolderElement))
            count += 1 + CountFolders(*folder.GetSubItemAt(i));
    return count;
}

void CollectNodes(YPresetFolder* node, std::vector<YPresetFolder*>& nodes)
{
    nodes.push_back(node);
    for (int32_t i = 0; i < node->children.GetCount(); ++i)
        CollectNodes(node->children[i], nodes);
}

void ImportIntoWindow(const uint8_t* data, size_t size)
{
    static WindowSetup* setup = [] {
        auto* made = new WindowSetup();
        std::atexit([] { delete setup; });
        return made;
    }();
    YXmlItem imported;
    try {
        YMemoryStream input;
        input.Write(data, static_cast<int32_t>(size));
        input.Seek(0, YStreamOrigin::Begin);
        if (!imported.Load(input))
            return;
    } catch (const YException&) {
        return;
    }
    YPresetWindowBase& window = *setup->window;
    try {
        // Into the root (the whole file), then once more into its first sub-folder.
        window.ImportFolder(window.rootFolder, imported);
        if (window.rootFolder->children.GetCount() > 0)
            window.ImportFolder(window.rootFolder->children[0], imported);
    } catch (const YException&) {
    }
    std::vector<YPresetFolder*> nodes;
    CollectNodes(window.rootFolder, nodes);
    YFuzzCheck(static_cast<int32_t>(nodes.size()) == CountFolders(window.document) + 1,
               "the tree does not show the document's folders");
    for (size_t i = 0; i < nodes.size() && i < 64; ++i) {
        window.tree->SetSelectedItem(nodes[i], false);
        window.Actualise();
        YFuzzCheck(window.list->GetItemCount() <= nodes[i]->element->GetSubItemCount(), "more rows than presets");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > (1u << 20))
        return 0;
    ReadAsPresetsFile(data, size);
    ReadAsExchangeReply(data, size);
    if (size <= (1u << 16))
        ImportIntoWindow(data, size);
    return 0;
}
