#pragma once
// The preset window: the folders of one presets file as a tree on the left, the presets of the
// selected folder as a list on the right, and the buttons that organise folders and load,
// store, replace and delete presets. Everything that does not reach the preset target lives
// here once for all managers; each manager's window adds the three target calls.
#include <cstdint>

#include "core/YContentData.h"
#include "core/YObject.h"
#include "core/YString.h"
#include "core/YXmlItem.h"
#include "gui/core/control/YControl.h"
#include "gui/lists/YListBox.h"
#include "gui/lists/YTreeControlT.h"

class YButton;
class YPresetManagerBase;
class YSplitter;

// One folder of the tree: the presets document's root, or one of its "Directory" elements.
class YPresetFolder : public YItemFlagWord
{
public:
    YPresetFolder() : YItemFlagWord(YItemFlags::NewTreeItem) {}
    YPresetFolder(const YPresetFolder&) = delete;
    YPresetFolder& operator=(const YPresetFolder&) = delete;

    YString GetText(const YControl*) const { return caption; }
    YContentRef GetContent(const YControl*, int32_t) const { return GetFolderCaption(this); }

    // The root shows the translated "Default" in the italic font, every other folder its name.
    static YContentRef GetFolderCaption(const YPresetFolder* item);
    // Binds the node to the element and appends a child per "Directory" sub-element, in
    // document order, each built the same way. A folder without "Name" throws.
    static void BuildFolders(YPresetFolder* node, YXmlItem* element);
    // The node bound to the element, searched depth first from node; null when none is.
    static YPresetFolder* FindByElement(YPresetFolder* node, const YXmlItem* element);

    YPresetFolder* parent = nullptr;
    YPresetFolder* next = nullptr;
    YPresetFolder* previous = nullptr;
    int32_t level = 0;
    YNamedItemList<YPresetFolder> children;
    YString caption;
    // Not owned: the presets document owns it.
    YXmlItem* element = nullptr;
};

extern template class YTreeControlT<YPresetFolder>;

// What the export and import ask of a file dialog: the library's own file dialog, modal over
// the window, unless a test puts another chooser in its place (null: the commands stop as if
// cancelled).
struct YPresetFileRequest
{
    YString dialogName;
    YString caption;
    YString description;
    // Split at ";" into the sorted list of extensions.
    YString extensions;
    bool save = false;
};
using YPresetFileChooser = bool (*)(const YPresetFileRequest& request, YControl* owner, YString& path);
YPresetFileChooser& YThePresetFileChooser();
// The file dialog named by the request, with one filter of its description and extensions;
// true, with the chosen path, when it closed with OK.
bool YChoosePresetFile(const YPresetFileRequest& request, YControl* owner, YString& path);

// A list row's data: the preset element it shows (not owned).
class YPresetRowData : public YObject
{
public:
    explicit YPresetRowData(YXmlItem* preset) : element(preset) {}
    YXmlItem* element;
};

// The preset list keeps its selected position when a refill leaves fewer rows, so that the row
// at that position shows selected again once a folder has as many.
class YPresetList : public YListBox
{
public:
    using YListBox::YListBox;
    void Actualise() override;
};

class YPresetWindowBase : public YWindow
{
public:
    using FolderTree = YTreeControlT<YPresetFolder>;

    ~YPresetWindowBase() override;

    // Refills the list from the selected folder (the root when none is) and sets the
    // buttons' enabled states; the row at the remembered position stays selected.
    void Actualise() override;
    void Arrange() override;
    // The stored state, then the manager's current preset over the stored selection.
    void LoadState(YXmlItem* item) override;

    // Shows the preset's folder and selects the row whose data is the element.
    void SelectPreset(YXmlItem* element);
    // The element's position in the flat preset order becomes the manager's current preset;
    // -1 when it is not in the document.
    void SetCurrentPreset(YXmlItem* element);
    // Packs the document and writes the presets file. A file that could not be read when the
    // window opened is never written over: its read error is thrown instead.
    void SavePresets();

    // The commands behind the buttons; each works on the current selection.
    void OnAddFolder(YOnClickParams* params = nullptr);
    void OnRenameFolder(YOnClickParams* params = nullptr);
    void OnDeleteFolder(YOnClickParams* params = nullptr);
    void OnExportFolder(YOnClickParams* params = nullptr);
    void OnImportFolder(YOnClickParams* params = nullptr);
    void OnLoadPreset(YOnClickParams* params = nullptr);
    void OnAddPreset(YOnClickParams* params = nullptr);
    void OnReplacePreset(YOnClickParams* params = nullptr);
    void OnDeletePreset(YOnClickParams* params = nullptr);

    // The import after its question: the sub-items of the imported document's root replace the
    // folder's content (folders without "Name" get an empty one), the tree is built again with
    // the root selected, and the file is saved.
    void ImportFolder(YPresetFolder* folder, const YXmlItem& imported);

    // Export and import: the selected folder and the file the user chose for it; false when
    // there is no folder, no chooser, or the choice was cancelled.
    bool ChooseFolderFile(const char* title, bool saving, YPresetFolder*& folder, YString& chosen);
    // The selected folder node and preset element; null when there is none.
    YPresetFolder* SelectedFolder() const;
    YXmlItem* SelectedPreset() const;
    // The manager forgets the window: what a command does after its prompt then stops.
    void DetachManager() { manager = nullptr; }

    YXmlItem document;
    YString path;
    // The reader's message when the presets file exists but could not be read.
    YString readError;
    YPresetFolder* rootFolder = nullptr;
    FolderTree* tree = nullptr;
    YButton* renameButton = nullptr;
    YButton* deleteFolderButton = nullptr;
    YButton* exportButton = nullptr;
    YButton* importButton = nullptr;
    YButton* loadButton = nullptr;
    YButton* replaceButton = nullptr;
    YButton* deletePresetButton = nullptr;
    YPresetManagerBase* manager;
    YXmlItem* pendingPreset = nullptr;
    YPresetList* list = nullptr;
    YSplitter* splitter = nullptr;

protected:
    // Builds the window up to its controls; the instance's constructor then calls Finish,
    // once the target calls exist.
    YPresetWindowBase(YPresetManagerBase* presetManager, YControl* ownerControl);
    // Selects the manager's current preset and adds the close button.
    void Finish();

    // The target's calls: the row content of a preset (false: no row), a store of its
    // current settings, a load through the manager.
    virtual bool DescribeRow(YXmlItem& element, YContentRef& content) = 0;
    virtual bool StoreRow(YXmlItem& element, int32_t index, bool replacing) = 0;
    virtual bool LoadRow(YXmlItem& element) = 0;

private:
    void OnTreeSelection(YOnNotifyParams* params);
    void OnListEnter(YOnNotifyParams* params);
    void ReadDocument();
    void RebuildFolders();
    void ShowError(const YException& error);
    // Throws the read error of a presets file that must not be written over.
    void CheckWritable() const;
};
