/*
 * Edits a style in place while a modal window is open: the colour buttons are bound straight to
 * the style's mainColors, and the handlers write the result into the style's definition or
 * configuration. Changes then meet in ReloadStyle, which loads the style again, sets changeFlag
 * and refreshes the windows that use it. The constructor takes a snapshot of the configuration
 * before a control can change anything, and OnCancel reads that snapshot back. Run chooses between
 * the plain and the textured window and answers with changeFlag once the modal loop has ended.
 * Presets work on the same four colours through StorePreset and ApplyPreset.
 */
#include "gui/controls/YStyleConfiguration.h"
#include "gui/controls/YControlServices.h"

#include "core/YContentData.h"
#include "core/YObject.h"
#include "core/YFormatter.h"
#include "core/YPath.h"
#include "core/YResourceArchive.h"
#include "core/YStringList.h"
#include "core/YTranslate.h"
#include "gui/controls/YButton.h"
#include "gui/controls/YColorButton.h"
#include "gui/controls/YMessageBox.h"
#include "gui/controls/YStatics.h"
#include "gui/controls/YTracker.h"
#include "gui/core/layout/YGridLayout.h"
#include "gui/core/layout/YLayouts.h"
#include "gui/core/window/YWindows.h"
#include "gui/lists/YFileDialog.h"
#include "gui/lists/YFileSelector.h"
#include "gui/styles/YBaseStyle.h"
#include "gui/styles/YTexturedStyle.h"
#include "system/YFile.h"
#include "system/YFileFilterList.h"
#include "system/YStdFileStream.h"

namespace {

// Attribute name in the index of the style's resources: 2 gives "maincolor2". Presets use the
// names of PresetValueName instead, so the two sets are not interchangeable.
YString MainColorName(int32_t i)
{
    return YString("maincolor") + YString::FromInt(i);
}

YString PresetValueName(int32_t i)
{
    return YString("value") + YString::FromInt(i);
}

YContentRef Text(const char* text)
{
    return YContentRef(YTranslate(YString::BorrowStatic(text)), YContentData::DefaultTextFlags);
}

// Returns the new button so that the caller can connect its handler in the same statement. The
// char pointers go to BorrowStatic, so pass string literals, as the callers here do.
YButton* AddTextButton(YControl* window, YLayout* layout, const char* name, const char* text, const char* help)
{
    auto* button = new YButton(window, YString::BorrowStatic(name), Text(text));
    button->SetHelpText(YTranslate(YString::BorrowStatic(help)));
    layout->AddControl(button);
    return button;
}

YButton* AddIconButton(YControl* window, YLayout* layout, const char* name, int32_t icon, const char* help)
{
    auto* button = new YButton(window, YString::BorrowStatic(name), YContentRef::WithStdIcon(YString(), icon, YContentImagePosition::Left));
    button->layoutRatioY = 0;
    button->SetHelpText(YTranslate(YString::BorrowStatic(help)));
    layout->AddControl(button);
    return button;
}

void ShowDefinitionError(YControl* owner)
{
    ShowErrorMessage(Text("Error loading specified style definition."), owner);
}

} // namespace

// The snapshot is taken for both windows, before the early return that leaves the textured window
// to build its own controls. Taking it later would risk saving colours that the user has already
// changed, and Cancel would bring those back.
YBaseStyleConfiguration::YBaseStyleConfiguration(YControl* ownerWindow, YBaseStyle* configured, bool textured)
    : YControl(nullptr, YString("YBaseStyleConfiguration")), style(configured),
      savedConfiguration(std::make_unique<YXmlItem>())
{
    InitializeWindow(ownerWindow, YTranslate(YString("Style configuration")), 1, {0, 0}, {1, 1}, 0);
    controlType = TypeWindow;
    captionType = 2;
    style->WriteConfiguration(savedConfiguration.get());
    if (textured)
        return;

    AddColorControls(this);
    auto* row = new YLayoutHorizontal(this);
    AddTextButton(this, row, "loaddef", "Load definition",
                  "<name>Load definition button</name> loads style resource from a file.")
        ->onClick.Connect<&YBaseStyleConfiguration::OnLoadDefinition>(this);
    AddTextButton(this, row, "savedef", "Save definition",
                  "<name>Save definition button</name> saves current style resource into a file.")
        ->onClick.Connect<&YBaseStyleConfiguration::OnSaveDefinition>(this);
    // No click handler is needed: the changes are already in the style, so the button only ends
    // the window with modal value 1.
    AddIconButton(this, row, "ok", kIconOk, "<name><img icon=ok> button</name> accepts the settings and closes the window.")
        ->modalValue = 1;
    AddIconButton(this, row, "cancel", kIconCancel, "<name><img icon=cancel> button</name> cancels any changes.")
        ->onClick.Connect<&YBaseStyleConfiguration::OnCancel>(this);
}

// The preset manager was created with this window as its target, so it is released here, while the
// YControl part of the window still exists.
YBaseStyleConfiguration::~YBaseStyleConfiguration()
{
    savedConfiguration.reset();
    presetManager.reset();
}

bool YBaseStyleConfiguration::Run(YControl* ownerWindow, YBaseStyle& configured, bool textured)
{
    // A style asked for as textured that is not a YTexturedStyle gives a null pointer here and
    // falls through to the plain window, which then builds its full set of controls.
    if (auto* texturedStyle = textured ? dynamic_cast<YTexturedStyle*>(&configured) : nullptr) {
        YTexturedStyleConfiguration window(ownerWindow, texturedStyle);
        window.ShowModal(ownerWindow);
        return window.changeFlag != 0;
    }
    YBaseStyleConfiguration window(ownerWindow, &configured, false);
    window.ShowModal(KeepOwner);
    return window.changeFlag != 0;
}

// Called once per window, with the window itself or with the "colors" panel. It needs style to be
// set, since the buttons bind to its colours.
void YBaseStyleConfiguration::AddColorControls(YControl* container)
{
    // Set before AddPresetBar runs, because this field says where the bar belongs.
    presetBarOwner = container;
    if (YControlServices* services = YControlServices::Get()) {
        // Both the services and the manager they create may be null; the colour rows below are
        // built either way.
        presetManager.reset(services->CreateStyleConfigurationPresets(YString("ybasestyleconfiguration"), this));
        if (presetManager) {
            presetManager->AddPresetBar(false);
            // A loaded preset is passed on as this window's own change event.
            presetManager->onPresetLoaded.Connect(
                YHandlerNoAdditionals{&onChange, 0, &YEvent<YOnNotifyParams>::Forward});
        }
    }
    new YLayoutGrid(container, 4, 0);
    static const char* const labels[4] = {"General control background", "Control title background",
                                          "Background of editors", "Highlight of selectors"};
    for (int32_t i = 0; i < 4; ++i) {
        // The binding points at the style's own colour, so the button edits it directly and the
        // change handler does not have to fetch a value from the button.
        auto* button = new YColorSelectButton(container, YString("maincoloreditor") + YString::FromInt(i),
                                              YColorBinding(&style->mainColors[i]));
        button->SetCaption(YFormatter(YTranslate(YString("Main color {0}"))).Arg(int64_t{i}).ToString(), 2);
        button->SetHelpText(
            YTranslate(YString("<name>Color button</name> shows a color editor to configure particular color.")));
        button->minimalClientHeight = 32;
        button->onChange.Connect<&YBaseStyleConfiguration::OnMainColorChanged>(this);
        container->AddLabeledRow(Text(labels[i]), button);
        colorButtons[i] = button;
    }
}

// Load gets the style's own windows object, or the global one when the style has none. The flag is
// set after Load, so a Load that throws leaves it as it was and skips the refresh. With no windows
// object at all, only the refresh is left out.
void YBaseStyleConfiguration::ReloadStyle()
{
    style->Load(style->windows != nullptr ? style->windows : YWindows::Get());
    changeFlag = 1;
    if (YWindows* windows = style->windows != nullptr ? style->windows : YWindows::Get())
        windows->RefreshWindowsUsingStyle(style);
}

void YBaseStyleConfiguration::ApplyMainColors()
{
    // The colours go into the definition first, so that the reload below works on a definition
    // that already holds them.
    YXmlItem& root = style->GetResources().GetIndex();
    for (int32_t i = 0; i < 4; ++i)
        root.SetAttribute(MainColorName(i), style->mainColors[i].ToHexString());
    ReloadStyle();
    InvalidateControl();
}

// If two later copies are queued, the calls that see counts of 2 and 1 return and the one that
// sees 0 applies the colours. Without params, or with a sender that is not a control, there is no
// count to ask for and the colours are applied at once.
void YBaseStyleConfiguration::OnMainColorChanged(YOnNotifyParams* params)
{
    // A later copy of this change is still queued: that one applies the newest colour.
    if (auto* sender = params != nullptr ? dynamic_cast<YControl*>(params->sender) : nullptr)
        if (sender->onChange.GetPendingCount() > 0)
            return;
    ApplyMainColors();
}

// The style is restored and reloaded before the window closes with 2, a result distinct from the 1
// of the ok button.
void YBaseStyleConfiguration::OnCancel(YOnClickParams*)
{
    style->ReadConfiguration(savedConfiguration.get());
    ReloadStyle();
    Close(2);
}

void YBaseStyleConfiguration::OnLoadDefinition(YOnClickParams*)
{
    YString path;
    if (!ChooseDefinitionFile(false, YTranslate(YString("Load style definition")), path))
        return;
    // Opening the file, reading it and reloading the style share one handler, so a YException from
    // any of these steps ends in the same message and the window stays open.
    try {
        YStdFileStream stream(path, YFileOpenFlags::Read);
        style->LoadResources(stream);
        ReloadStyle();
    } catch (const YException&) {
        ShowDefinitionError(this);
    }
}

void YBaseStyleConfiguration::OnSaveDefinition(YOnClickParams*)
{
    YString path;
    if (!ChooseDefinitionFile(true, YTranslate(YString("Save style definition")), path))
        return;
    try {
        YStdFileStream stream(path, YFileOpenFlags::Write | YFileOpenFlags::Create);
        style->SaveResources(stream);
        // Closed inside the try, so that a YException raised while closing also reaches the
        // message.
        stream.Close();
    } catch (const YException&) {
        ShowDefinitionError(this);
    }
}

// On any dialog result other than 1, path is left untouched and the callers return without doing
// anything.
bool YBaseStyleConfiguration::ChooseDefinitionFile(bool save, const YString& dialogCaption, YString& path)
{
    YFileFilterList filters;
    filters.Add(YTranslate(YString("Style definition files")), YString("yrf"));
    YFileDialog dialog(YString("BaseStyleLoadDialog"), save, dialogCaption, &filters, YString(),
                       YFileSelector::StandardFlags);
    if (dialog.ShowModal(this) != 1)
        return false;
    path = dialog.GetFileName();
    return true;
}

bool YBaseStyleConfiguration::StorePreset(YXmlItem& element, int32_t, YControl*, bool)
{
    for (int32_t i = 0; i < 4; ++i)
        element.SetAttribute(PresetValueName(i), style->mainColors[i].ToHexString());
    return true;
}

// The current colour serves as the default text. If an element holds only "value2", colours 0, 1
// and 3 are parsed back from their own hex strings and only colour 2 changes. All four are set
// before ApplyMainColors, so a preset costs one reload instead of four.
bool YBaseStyleConfiguration::ApplyPreset(YXmlItem& element, YControl*)
{
    for (int32_t i = 0; i < 4; ++i) {
        const YString text = element.GetAttribute(PresetValueName(i), style->mainColors[i].ToHexString());
        ParseColorAttribute(style->mainColors[i], text);
    }
    ApplyMainColors();
    return true;
}

// The base constructor has already made the window and the snapshot; everything visible is added
// here.
YTexturedStyleConfiguration::YTexturedStyleConfiguration(YControl* ownerWindow, YTexturedStyle* configured)
    : YBaseStyleConfiguration(ownerWindow, configured, true)
{
    // The values are created before the trackers that point to them. Each one is bound to a member
    // of this window, not to the style; ApplySettings carries them over.
    sizeX = std::make_unique<YValueStepPercents>(YValueBinding<double>(&resizeX), 0.1, 0.8, 2.0);
    sizeY = std::make_unique<YValueStepPercents>(YValueBinding<double>(&resizeY), 0.1, 0.8, 2.0);
    auto* bottom = new YLayoutBottom(this);
    auto* column = new YLayoutVertical(this);
    column->extraSpacing = 1;

    YString folder;
    style->GetStylesFolder(folder);
    YStringList names;
    // Without the folder the names stay empty and the window still opens, with an empty list.
    if (YFile::DirectoryExists(folder)) {
        YStringList files;
        YFile::ListFiles(false, true, YString(), folder, false, files, nullptr, nullptr);
        for (const YString& file : files) {
            const YString fileName = YPath::GetFileName(file);
            // Only definition files are offered, by bare name: "Dark.yrf" becomes "Dark" and
            // "notes.txt" is dropped.
            if (YString::CompareRegion(YPath::GetExtension(fileName), 0, YString("yrf"), 0, YString::WholeString) == 0)
                names.Add(YPath::StripExtension(fileName));
        }
        // The upper bound is the index of the last name, so an empty list would give -1; lists of
        // 0 or 1 names need no sorting.
        if (names.GetCount() > 1)
            names.QuickSort(0, names.GetCount() - 1);
    }

    YContentRef warningText = YContentRef::MakeNew();
    warningText->SetSTML(YTranslate(YString(
        "When you select different style, size of most control will change. However some of the properties cannot "
        "be adjusted correctly, so the style will be fully updated after you restart the application.")));
    auto* warning = new YStaticMultiLine(this, YString("warning"), YString(), YContentData::DefaultTextFlags);
    warning->ReplaceContent(warningText);
    warning->layoutRatioY = 0;
    column->AddControl(warning);

    stylesList = new YStringListBox(this, YString("styles"));
    stylesList->SetCaption(YTranslate(YString("Available styles")), 2);
    stylesList->minimalClientWidth = 300;
    for (const YString& styleName : names)
        stylesList->AddItem(new YStringListBoxItem(styleName));
    // Only the current style's own entry is selected, none when it has no file here.
    stylesList->selectedIndex = stylesList->anchorIndex = stylesList->FindItem(configured->styleName);
    column->AddControl(stylesList);
    // Connected after the list is filled and its selection set. ApplySettings also writes the size
    // values, which are still at their default of 1.0 until they are taken from the style below.
    stylesList->onSelectionChange.Connect<&YTexturedStyleConfiguration::ApplySettings>(this);

    auto* size = new YPanel(this, YString("size"), true);
    size->SetCaption(YTranslate(YString("Size")), 2);
    size->layoutRatioY = 0;
    // Fixed panels as tall as their rows; the list takes what the style's default size would.
    size->shrinkToMinimal = 1;
    column->AddControl(size);
    sizeX->SetValue(configured->resizeX);
    sizeY->SetValue(configured->resizeY);
    const struct
    {
        const char* label;
        const char* name;
        YValueStepPercents* value;
    } sliders[] = {{"X", "resizex", sizeX.get()}, {"Y", "resizey", sizeY.get()}};
    // The trackers get plain pointers; sizeX and sizeY keep ownership.
    for (const auto& made : sliders) {
        auto* tracker = new YTracker(size, YString::BorrowStatic(made.name), made.value, false);
        tracker->onChange.Connect<&YTexturedStyleConfiguration::ApplySettings>(this);
        size->AddLabeledRow(Text(made.label), tracker);
    }

    auto* colors = new YPanel(this, YString("colors"), true);
    colors->SetCaption(YTranslate(YString("Color settings")), 2);
    colors->layoutRatioY = 0;
    colors->shrinkToMinimal = 1;
    column->AddControl(colors);
    AddColorControls(colors);

    AddIconButton(this, bottom, "ok", kIconOk, "<name><img icon=ok> button</name> accepts the settings and closes the window.")
        ->modalValue = 1;
    AddIconButton(this, bottom, "cancel", kIconCancel, "<name><img icon=cancel> button</name> cancels any changes.")
        ->onClick.Connect<&YBaseStyleConfiguration::OnCancel>(this);
}

// Members of this class are destroyed before the base class part, so without the explicit call the
// trackers would still exist when sizeX and sizeY are gone.
YTexturedStyleConfiguration::~YTexturedStyleConfiguration()
{
    // The trackers refer to the size values: they go with the window's children first.
    DeleteChildren(0);
}

// Starts from the style's full current configuration and replaces only the name and sizes, so the
// other settings pass through unchanged.
void YTexturedStyleConfiguration::ApplySettings(YOnNotifyParams*)
{
    YXmlItem item;
    style->WriteConfiguration(&item);
    const int32_t selected = stylesList != nullptr ? stylesList->selectedIndex : -1;
    // With no valid selection, for instance index -1, the item keeps the style name that
    // WriteConfiguration gave it, if any. The qualified call below then runs the base class
    // version of ReadConfiguration, bypassing any override.
    const bool chosen = stylesList != nullptr && stylesList->IsValidIndex(selected);
    if (chosen)
        item.SetAttribute(YString("Style"), stylesList->GetItem(selected)->GetText());
    item.SetAttribute(YString("ResizeX"), sizeX->GetValue());
    item.SetAttribute(YString("ResizeY"), sizeY->GetValue());
    // A style file that cannot be read keeps the style as it was and says why.
    try {
        if (chosen)
            style->ReadConfiguration(&item);
        else
            style->YBaseStyle::ReadConfiguration(&item);
        ReloadStyle();
    } catch (const YException& e) {
        ShowErrorMessage(YContentRef(e.GetMessage(), YContentData::DefaultTextFlags), this);
    }
}
