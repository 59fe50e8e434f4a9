/*
 * Keeps three views of one choice in step: the selector's folder and selected file, the path field
 * and, in save mode, the name field. Selector events flow into the fields, and an entered path
 * goes back to the selector through SetPath. OK and the activation of a file both end in Finish,
 * which closes with 1 unless the user declines an overwrite. The selector filters with
 * currentFilters, which holds one entry copied from the caller's list; after filterIndex changes,
 * ApplyFilter has to run before the file list follows.
 */
#include "gui/lists/YFileDialog.h"

#include "core/YFormatter.h"
#include "core/YPath.h"
#include "core/YStringList.h"
#include "core/YTranslate.h"
#include "core/YXmlItem.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YEdit.h"
#include "gui/controls/YMessageBox.h"
#include "gui/controls/YStatics.h"
#include "gui/core/layout/YLayouts.h"
#include "gui/lists/YFileActions.h"
#include "gui/lists/YFileListBox.h"
#include "gui/lists/YFileSelector.h"
#include "gui/lists/YMenu.h"
#include "system/YFile.h"

namespace {

constexpr uint8_t HelpButtonBit = 8;
constexpr uint8_t SingleLine = 24;
constexpr uint8_t Paragraph = 8;
constexpr int32_t IconCancel = 28;
constexpr int32_t IconOk = 29;
constexpr int32_t DialogRows = 16;
constexpr int32_t FieldBorder = 4;

YString Translated(const char* text)
{
    return YTranslate(YString::CopyFromAnsi(text));
}

YButton* IconButton(YControl* parent, const char* name, int32_t icon)
{
    return new YButton(parent, YString::CopyFromAnsi(name),
                       YContentRef::WithStdIcon(YString(), icon, YContentImagePosition::Left));
}

bool SameExtension(const YString& a, const YString& b)
{
    return YString::CompareRegion(a, 0, b, 0, YString::WholeString) == 0;
}

} // namespace

YFileDialog::YFileDialog(const YString& dialogName, bool save, const YString& windowCaption,
                         YFileFilterList* filterList, const YString& initialPath, uint16_t selectorFlags)
    : YControl(nullptr, dialogName), filters(filterList)
{
    YRectangle area;
    GetWorkArea(area, nullptr);
    // The right and bottom edges count as part of the area, hence the + 1: a left of 0 and a right
    // of 1919 give a width of 1920, and a third of that is 640.
    InitializeWindow(nullptr, windowCaption, 1, {0, 0},
                     {(area.right - area.left + 1) / 3, (area.bottom - area.top + 1) / 3}, 0);
    // The dialog writes its children's state itself, and only for OK (or no result).
    saveSubControlState = 0;
    saveStateOnlyOnConfirmation = 1;
    // ConfirmOverwrite is set in open mode too, where it has no effect because Finish also asks
    // IsSaveDialog.
    dialogFlags = static_cast<uint8_t>(ConfirmOverwrite | (save ? SaveMode : 0));
    captionOptions = static_cast<uint8_t>(captionOptions & ~HelpButtonBit);
    SetHelpText(YTranslate(YString("<p><name>File selection window</name> serves to select a file to save data to or "
                                   "load from. You can see a file selector in the middle of the window. ") +
                           YString::CopyFromAnsi(YFileSelectorDescription) + YString("</p>")));

    pathEdit = new YEdit(this, YString("path"), YString(), true);
    AddLabeledRow(YContentRef(Translated("Path"), SingleLine), pathEdit);
    pathEdit->layoutBorderY = FieldBorder;
    pathEdit->onEnter.Connect<&YFileDialog::OnPathEntered>(this);
    pathEdit->SetHelpText(Translated("<name>Path</name> contains current path. Write a different one and press enter "
                                     "to get into it."));
    // The field is hidden rather than left out, because SetPath, OnDirectoryChanged and LoadState
    // use pathEdit without a null check.
    if ((selectorFlags & YFileSelector::FilesOnly) != 0)
        pathEdit->SetVisible(false);

    // The selector's constructor does not fill its file list; the first listing comes from
    // ApplyFilter or Refresh further down.
    selector = new YFileSelector(this, YString("fileselector"), initialPath, filterList, selectorFlags);
    selector->SetMinVisibleRows(DialogRows);
    SetClientControl(selector);
    selector->OnDirectoryChange.Connect<&YFileDialog::OnDirectoryChanged>(this);
    selector->OnFileClick.Connect<&YFileDialog::OnFileClicked>(this);
    selector->OnFileActivate.Connect<&YFileDialog::OnFileActivated>(this);

    YStatic* fileNameLabel = nullptr;
    // In open mode fileNameEdit stays null, so code that touches it must ask IsSaveDialog first.
    if (save) {
        fileNameLabel =
            new YStatic(this, YString("filenamelabel"), YContentRef(Translated("Filename"), SingleLine), false);
        fileNameLabel->layoutRatioX = 0;
        fileNameEdit = new YEdit(this, YString("filename"), YString(), true);
        fileNameEdit->layoutBorderX = FieldBorder;
        fileNameEdit->layoutBorderY = FieldBorder;
        fileNameEdit->SetFocus();
        fileNameEdit->SetHelpText(Translated("<name>Filename</name> contains current filename to save data to. It is "
                                             "modified automatically when you select an existing file or you can "
                                             "modify it manually."));
    }

    if (FilterCount() > 0) {
        filterButton = new YButton(this, YString("filter"), YContentRef(Translated("Filter"), SingleLine));
        // A single filter is shown on the button but leaves nothing to choose; ShowFilterMenu
        // applies the same limit of two.
        filterButton->SetEnabled(FilterCount() >= 2);
        filterButton->onClick.Connect<&YFileDialog::ShowFilterMenu>(this);
        filterButton->SetHelpText(Translated("<name>Filter button</name> changes current filter, which modifies files "
                                             "shown in the file list. It may also define resulting file extension."));
        // Needs both the selector and filterButton to exist, since it writes to them unchecked
        // when there are filters. It also does the first listing, through SetFilters.
        ApplyFilter();
    } else {
        selector->Refresh(YString());
    }

    customContainer = new YContainer(this, YString("custom"));
    customContainer->helpGroup = 1;

    YButton* okButton = IconButton(this, "ok", IconOk);
    okButton->MakeDefaultControl();
    // OK gets no modal value here: its handler checks the choice and closes through Finish. Cancel
    // relies on its modal value 2 and passes none of those checks.
    okButton->onClick.Connect<&YFileDialog::OnOk>(this);
    YButton* cancelButton = IconButton(this, "cancel", IconCancel);
    cancelButton->modalValue = 2;

    auto* buttonRow = new YLayoutBottom(this);
    buttonRow->AddControl(okButton);
    buttonRow->AddControl(cancelButton);
    (new YLayoutBottom(this))->AddControl(customContainer);
    if (filterButton != nullptr)
        (new YLayoutBottom(this))->AddControl(filterButton);
    if (save) {
        auto* nameRow = new YLayoutBottom(this);
        nameRow->AddControl(fileNameLabel);
        nameRow->AddControl(fileNameEdit);
    } else {
        selector->SetFocus();
    }
}

YFileDialog::~YFileDialog()
{
    currentFilters.Clear();
    // filterMenu is still null when the menu was never opened, and deleting null does nothing.
    // Code that hands the menu to another owner must clear ownsFilterMenu, or the menu would be
    // deleted twice.
    if (ownsFilterMenu)
        delete filterMenu;
}

YString YFileDialog::SingleExtension() const
{
    // This test also covers a null filter list, for which FilterCount is 0, so filters is not
    // dereferenced below.
    if (filterIndex < 0 || filterIndex >= FilterCount())
        return YString();
    const YFileFilter* filter = filters->Get(filterIndex);
    // A filter with only "txt" gives "txt"; one with "png" and "jpg" gives an empty string, which
    // callers take as "leave the name alone".
    return filter->GetExtensionCount() == 1 ? filter->GetExtension(0) : YString();
}

YString YFileDialog::WithoutSingleExtension(const YString& fileName) const
{
    const YString extension = SingleExtension();
    // With the single extension "txt", "notes.txt" becomes "notes", and GetFileNameText later puts
    // the extension back. "notes.bak" is returned unchanged.
    if (!extension.IsEmpty() && SameExtension(YPath::GetExtension(fileName), extension))
        return YPath::RemoveExtension(fileName);
    return fileName;
}

YString YFileDialog::GetFileName() const
{
    // GetPathText and GetFileNameText take the shared lock again inside this one, so the lock has
    // to nest. Holding it here keeps folder and name from the same moment.
    auto guard = LockShared();
    return YPath::CombineRelative(selector->GetPathText(), GetFileNameText());
}

YString YFileDialog::GetFileNameText() const
{
    auto guard = LockShared();
    if (!IsSaveDialog())
        return selector->GetSelectedFileName();
    const YString text = fileNameEdit->GetText();
    const YString extension = SingleExtension();
    // An empty name stays empty, so that OK refuses it instead of saving a bare extension.
    if (text.IsEmpty() || extension.IsEmpty() || SameExtension(YPath::GetExtension(text), extension))
        return text;
    // With the single extension "txt", "report" becomes "report.txt". "report.v2" becomes
    // "report.v2.txt", because its own last extension does not match.
    return text + YString(".") + extension;
}

YString YFileDialog::GetFilterText(int32_t index) const
{
    if (index < 0 || index >= FilterCount())
        return YString();
    const YFileFilter* filter = filters->Get(index);
    if (filter->GetExtensionCount() == 0)
        return YFormatter(YString("{0}")).Arg(filter->Name).ToString();
    YStringList extensions;
    for (int32_t i = 0; i < filter->GetExtensionCount(); ++i)
        extensions.Add(filter->GetExtension(i));
    // A filter named Images with the extensions png and jpg gives "Images (png;jpg)".
    return YFormatter(YString("{0} ({1})")).Arg(filter->Name).Arg(extensions.Join(YString(";"))).ToString();
}

void YFileDialog::ApplyFilter()
{
    auto guard = LockExclusive();
    if (FilterCount() > 0) {
        // An index that no longer fits the caller's list falls back to the first filter.
        if (filterIndex < 0 || filterIndex >= FilterCount())
            filterIndex = 0;
        // Clearing first keeps the list at exactly one entry. The selector may already point at
        // this same object, so its contents change under the exclusive lock.
        currentFilters.Clear();
        currentFilters.AddCopy(*filters->Get(filterIndex));
        // Needed even though the pointer is often the same as before: SetFilters is what refills
        // the file list, and it tries to keep the selected file.
        selector->SetFilters(&currentFilters);
        filterButton->SetVisible(true);
        filterButton->SetContent(YContentRef(GetFilterText(filterIndex), SingleLine));
        return;
    }
    selector->SetFilters(nullptr);
    if (filterButton != nullptr)
        filterButton->SetVisible(false);
}

void YFileDialog::ShowFilterMenu(YOnClickParams*)
{
    auto guard = LockExclusive();
    if (FilterCount() < 2)
        return;
    // The menu is built anew for each click. It is held in filterMenu because it is shown modeless
    // and has to outlive this method.
    YMenu* menu = YReplaceHeldMenu(filterMenu, this, YString("FilterMenu"));
    for (int32_t i = 0; i < FilterCount(); ++i) {
        // The entry's value is the filter's index, which OnFilterChosen reads back.
        auto* entry = new YMenuItem(YContentRef(GetFilterText(i), SingleLine), i);
        entry->onChoose.Connect<&YFileDialog::OnFilterChosen>(this);
        menu->AddItem(entry);
    }
    menu->ShowModeless(this);
}

void YFileDialog::OnFilterChosen(YOnNotifyParams* params)
{
    const auto* entry = params != nullptr ? dynamic_cast<const YMenuItem*>(params->sender) : nullptr;
    // The choice arrives as a separate event, so the index is checked against the filter list as
    // it is then, not as it was when the menu was built.
    if (entry == nullptr || entry->value < 0 || entry->value >= FilterCount())
        return;
    filterIndex = entry->value;
    ApplyFilter();
}

void YFileDialog::SetPath(const YString& text, bool fixed)
{
    const YString full = YPath::CombineRelative(selector->GetRootPath(), text);
    // The test needs the full path, while the selector below is given the text relative to its
    // root. On failure the folder stays as it was and the field keeps what was typed. The message
    // comes before the exclusive lock, so that lock is not held by this method while the box
    // waits.
    if (!YFile::DirectoryOnReadyVolume(full)) {
        ShowErrorMessage(YContentRef(Translated("Sorry, this directory is not accessible."), Paragraph), this);
        return;
    }
    auto guard = LockExclusive();
    selector->SetDirectory(text, YString());
    // Reads the folder back from the selector, so the field shows the tree's own form of the path
    // rather than the text passed in.
    pathEdit->SetText(selector->GetRelativeDirectory());
    // Doubles as the mark for a fixed path: LoadState ignores the stored path while this is 0.
    pathEdit->enableSaveState = fixed ? 0 : 1;
}

void YFileDialog::SetFileName(const YString& fileName, bool fixed)
{
    auto guard = LockExclusive();
    // A name that is not in the list leaves the selection unchanged, but the name field below
    // still takes it.
    selector->SelectFile(fileName);
    // While this is 0, LoadState skips both the selector's stored state and the stored file name.
    selector->enableSaveState = fixed ? 0 : 1;
    if (!IsSaveDialog())
        return;
    fileNameEdit->SetText(WithoutSingleExtension(fileName));
    // The end is the largest int32_t, so the whole name is selected whatever its length and typing
    // replaces it.
    fileNameEdit->SetSelection(0, 2147483647);
}

void YFileDialog::TakeSelectedFileName()
{
    if (!IsSaveDialog())
        return;
    auto guard = LockExclusive();
    fileNameEdit->SetText(WithoutSingleExtension(selector->GetSelectedFileName()));
    fileNameEdit->SetSelection(0, 2147483647);
}

void YFileDialog::Finish(int32_t result)
{
    // Other results, and open mode, close without a question. When the user declines, the method
    // returns before Close and the dialog stays open for another name.
    if (result == 1 && IsSaveDialog() && (dialogFlags & ConfirmOverwrite) != 0) {
        const YString path = GetFileName();
        if (YFile::Exists(path) &&
            !ShowQuestionMessage(
                YContentRef(YFileActions::FillEscaped("Are you sure you want to rewrite file \"{0}\"?", path),
                            Paragraph),
                this, true))
            return;
    }
    Close(result);
}

void YFileDialog::OnPathEntered(YOnNotifyParams*)
{
    // Not fixed, so a path entered by hand also lifts the mark left by an earlier fixed SetPath.
    SetPath(pathEdit->GetText(), false);
}

void YFileDialog::OnDirectoryChanged(YOnNotifyParams*)
{
    pathEdit->SetText(selector->GetRelativeDirectory());
}

void YFileDialog::OnFileClicked(YOnNotifyParams*)
{
    // Without this test, a click that selects no file would wipe the name already typed in save
    // mode.
    if (!selector->GetSelectedFileName().IsEmpty())
        TakeSelectedFileName();
}

void YFileDialog::OnFileActivated(YOnNotifyParams*)
{
    YFileListBox* list = selector->GetList();
    // The selector posts this event, so the list may have been refilled since the double click;
    // the index is therefore checked again.
    if (!list->IsValidIndex(list->selectedIndex))
        return;
    const YFileListBoxItem* item = list->GetItem(list->selectedIndex);
    if (item->IsFolder()) {
        SetPath(YPath::CombineRelative(selector->GetRelativeDirectory(), item->name), false);
        return;
    }
    // Has to come before Finish, which in save mode builds the path from the name field and not
    // from the list.
    TakeSelectedFileName();
    Finish(1);
}

void YFileDialog::OnOk(YOnClickParams*)
{
    const YString path = GetFileName();
    // An empty name leaves the path naming the folder itself, which DirectoryExists refuses in
    // both modes. A missing file is refused only in open mode; in save mode it is simply a new
    // file.
    if ((!IsSaveDialog() && !YFile::Exists(path)) || YFile::DirectoryExists(path)) {
        ShowInformationMessage(YContentRef(Translated("You have to select a file."), Paragraph), this);
        return;
    }
    Finish(1);
}

bool YFileDialog::SaveState(YXmlItem* item)
{
    auto guard = LockShared();
    YControl::SaveState(item);
    selector->SaveState(item->GetSubItem(YString("Selector")));
    customContainer->SaveState(item->GetSubItem(YString("Custom")));
    if (FilterCount() >= 2)
        item->SetAttribute(YString("filterindex"), filterIndex);
    item->SetAttribute(YString("Path"), selector->GetRelativeDirectory());
    // Stored with the single extension added: a typed "report" is saved as "report.txt", and
    // SetFileName strips it again on loading.
    item->SetAttribute(YString("FileName"), GetFileNameText());
    return true;
}

void YFileDialog::LoadState(YXmlItem* item)
{
    // The order below matters. The filter comes before the name, because SetFileName strips the
    // extension of the current filter. The path comes before the name, because SetPath refills the
    // list and would drop a selection made earlier.
    auto guard = LockExclusive();
    YControl::LoadState(item);
    if (selector->enableSaveState)
        selector->LoadState(item->GetSubItem(YString("Selector")));
    customContainer->LoadState(item->GetSubItem(YString("Custom")));
    if (FilterCount() >= 2 && item->HasAttribute(YString("filterindex"))) {
        int used = 0;
        // Kept in 64 bits until the range is checked: 4294967296 cut to 32 bits would become 0 and
        // pass as the first filter. A count of 0 used characters means the text held no number.
        const int64_t stored = item->GetAttribute(YString("filterindex")).ToInt64(10, &used);
        // A name reused with a shorter filter list keeps the current filter.
        if (used > 0 && stored >= 0 && stored < FilterCount()) {
            filterIndex = static_cast<int32_t>(stored);
            ApplyFilter();
        }
    }
    if (IsSaveDialog())
        selector->SelectFile(GetFileNameText());
    if (pathEdit->enableSaveState && item->HasAttribute(YString("Path")))
        SetPath(item->GetAttribute(YString("Path")), false);
    if (selector->enableSaveState && item->HasAttribute(YString("FileName")))
        SetFileName(item->GetAttribute(YString("FileName")), true);
}
