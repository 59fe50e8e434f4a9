#pragma once
// The library's own modal window for choosing a file to open or a name to save to: a path
// field, a file selector, in save mode a file name field, a filter button when there are
// filters, an empty "custom" container for the caller and OK and Cancel. It remembers path,
// name, filter and geometry under its name (not after Cancel).
//
// Use: build a YFileFilterList, construct the dialog, ShowModal; on 1 read GetFileName;
// destroy the dialog, then Clear the filter list.
#include "gui/core/control/YControl.h"
#include "system/YFileFilterList.h"

#include <cstdint>

class YButton;
class YContainer;
class YEdit;
class YFileSelector;
class YMenu;

class YFileDialog : public YControl
{
public:
    // Subclass flag bits.
    static constexpr uint8_t SaveMode = 0x01;
    static constexpr uint8_t ConfirmOverwrite = 0x02;

    // The filters are the caller's and must outlive the dialog; the initial path is the
    // selector's root (empty: the drives).
    YFileDialog(const YString& dialogName, bool save, const YString& windowCaption, YFileFilterList* filterList,
                const YString& initialPath, uint16_t selectorFlags);
    ~YFileDialog() override;

    bool SaveState(YXmlItem* item) override;
    void LoadState(YXmlItem* item) override;

    bool IsSaveDialog() const { return (dialogFlags & SaveMode) != 0; }
    // The current folder joined with GetFileNameText.
    YString GetFileName() const;
    // Open mode: the selected file's name. Save mode: the typed name, with the current
    // filter's single extension appended when the name does not end with it already.
    YString GetFileNameText() const;
    // "description (ext;ext)", the description alone without extensions; empty without a
    // filter list or for an index outside it.
    YString GetFilterText(int32_t index) const;
    // Hands a copy of the current filter to the selector and shows it on the filter button.
    void ApplyFilter();
    // Goes to the folder (relative to the selector's root) or says it is not accessible.
    // Fixed: a state loaded afterwards does not replace the folder (the name alike).
    void SetPath(const YString& text, bool fixed);
    void SetFileName(const YString& fileName, bool fixed);
    // Ends the run with the result, asking first before a save replaces an existing file.
    void Finish(int32_t result);
    // Save mode: the selected file's name into the name field, less the single extension.
    void TakeSelectedFileName();

    void OnPathEntered(YOnNotifyParams* params);
    void OnDirectoryChanged(YOnNotifyParams* params);
    void OnFileClicked(YOnNotifyParams* params);
    void OnFileActivated(YOnNotifyParams* params);
    void OnOk(YOnClickParams* params);
    void ShowFilterMenu(YOnClickParams* params);
    void OnFilterChosen(YOnNotifyParams* params);

    YEdit* pathEdit = nullptr;
    YFileSelector* selector = nullptr;
    YEdit* fileNameEdit = nullptr;
    YButton* filterButton = nullptr;
    YContainer* customContainer = nullptr;
    YMenu* filterMenu = nullptr;
    uint8_t ownsFilterMenu = 1;
    YFileFilterList* filters = nullptr;
    int32_t filterIndex = 0;
    // One copy of the current filter: what the selector filters with.
    YFileFilterList currentFilters;
    uint8_t dialogFlags = 0;

private:
    int32_t FilterCount() const { return filters != nullptr ? filters->GetCount() : 0; }
    // The current filter's only extension; empty unless it has exactly one.
    YString SingleExtension() const;
    // The name less the single extension when it ends with it.
    YString WithoutSingleExtension(const YString& fileName) const;
};
