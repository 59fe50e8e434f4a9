/*
 * Builds an HTML help page for a control and its children, with pictures cut from a single bitmap
 * of the window. GenerateDocumentation opens the page, prepares the images folder, captures the
 * window and calls YWriteDocumentationPage, which writes the frame and starts the recursive
 * WriteDocumentation. That recursion saves pictures as it meets the controls and puts their file
 * names into the tags, while sections about control kinds gather in a table written after the
 * controls. The caption's left click and the browser service pick a file name and then enter the
 * same path.
 */
#include "shell/YDocumentationGenerator.h"

#include "core/YObject.h"
#include "core/YPath.h"
#include "core/YTranslate.h"
#include "core/YXmlItem.h"
#include "graphics/YBitmap.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YCaptionPanel.h"
#include "gui/controls/YMessageBox.h"
#include "gui/core/control/YControl.h"
#include "gui/core/events/YEvent.h"
#include "gui/core/control/YStyle.h"
#include "gui/core/window/YWindowSystem.h"
#include "gui/core/window/YWindows.h"
#include "gui/core/control/YHelp.h"
#include "gui/core/control/YRenderer.h"
#include "gui/lists/YFileDialog.h"
#include "system/YDocumentationIncludes.h"
#include "system/YFile.h"
#include "system/YFileFilterList.h"
#include "system/YModule.h"
#include "system/YStdFileStream.h"

#include <algorithm>
#include <string>

// Only the presence of this file counts: PrepareImagesFolder creates it without content and never
// reads it.
const char* const YDocumentationImagesMarker = ".ydocumentation-images";

namespace {

// Compared with controlType in WriteDocumentation, where panels count as containers beside windows
// and plain controls.
constexpr int32_t kTypePanel = 3;
constexpr int32_t kWaitCursor = 1;
constexpr uint8_t kAllModifiers = YModifierCtrl | YModifierAlt | YModifierShift;
// Folder and picture name together stay within this many characters before ".png".
constexpr int32_t kPicturePathLimit = 250;
constexpr int32_t kPathPartLimit = 56;

// The sources are relative to the page, which works because GenerateDocumentation puts the folder
// "images" beside the page file. Page and folder can therefore be moved together.
const char* const kPictureStart = "<img src=\"images/";
const char* const kKindPictureStart = "<img src=\"images/controls/";
const char* const kSmallPictureEnd = "\" />";
const char* const kLargePictureEnd = "\" align=\"center\" />";

// Callers pass literals and constants of static lifetime; keep it so, as nothing here copies the
// text or takes charge of it.
YString Literal(const char* text)
{
    return YString::BorrowStatic(text);
}

// Adds one slash and looks at neither side, so the folder should come without a slash at its end.
YString Join(const YString& folder, const YString& name)
{
    YString path = folder;
    path.Append("/");
    path += name;
    return path;
}

YString PictureTag(const char* start, const YString& file, const char* end)
{
    YString tag = Literal(start);
    tag += file;
    tag.Append(end);
    return tag;
}

// May be null. Callers load it once into a local, so that the null test and the use see the same
// pointer.
YModule* Module()
{
    return YTheModule.load();
}

YString ModuleName()
{
    YModule* module = Module();
    return module != nullptr ? module->Name : YString();
}

// Without a module the text is empty, and the page simply gets an empty line in its place.
YString Documentation(const char* name)
{
    YModule* module = Module();
    return module != nullptr ? module->LoadDocumentation(Literal(name)) : YString();
}

// The text between the first "<name>" and the first "</name>"; empty without them.
YString NameOf(const YString& help)
{
    const YString open = Literal("<name>");
    const int start = help.FindNoCase(open);
    if (start < 0)
        return YString();
    const int from = start + open.GetLength();
    const int end = help.FindNoCase(Literal("</name>"));
    // The closing tag is searched from the start of the text, so one standing before the opening
    // tag gives an end below from and an empty name. With the name Gain at the very start, from is
    // 6 and end is 10, and Mid takes 4 characters.
    return end >= from ? help.Mid(from, end - from) : YString();
}

// Replaces every "<img icon...>" of the text by what the maker gives; true when there was one.
template <class Maker>
bool ReplaceIconTags(YString& text, Maker&& make)
{
    const YString icon = Literal("<img icon");
    bool replaced = false;
    int position = 0;
    while ((position = text.FindNoCase(icon, position)) >= 0) {
        const int close = text.Find(u'>', position);
        // A tag that is never closed takes the rest of the text with it.
        text.Delete(position, close >= 0 ? close - position + 1 : text.GetLength() - position);
        // The maker runs once for each tag found. When it saves a picture, a title with two icon
        // tags leaves two files.
        const YString inserted = make();
        text.Insert(position, inserted);
        // Goes on behind the inserted text, so that text is never searched itself and the loop
        // ends whatever the maker returns.
        position += inserted.GetLength();
        replaced = true;
    }
    return replaced;
}

// The control's path name as a file name: parts cut to 56 characters, no separators.
YString PictureBaseName(const YControl* control)
{
    YString name;
    YControl::GetPath(control, name, kPathPartLimit);
    // Without its separators the path Main/Gain becomes MainGain, one file in the folder instead
    // of a file in a subfolder. Different controls can end up with the same name; SavePicture
    // tells them apart by number.
    name.ReplaceChar(u'/', YString());
    // The file layer takes a backslash for a separator too.
    name.ReplaceChar(u'\\', YString());
    return name;
}

// Name.png, else Name0.png to Name999.png, the first free one (the last when all are taken).
YString SavePicture(YBitmap& picture, const YString& folder, const YString& name)
{
    YString file = name;
    file.Append(".png");
    if (YFile::Exists(Join(folder, file)))
        for (int32_t i = 0; i <= 999; ++i) {
            file = name;
            file += YString::FromInt(i);
            file.Append(".png");
            if (!YFile::Exists(Join(folder, file)))
                break;
        }
    picture.SavePNG(Join(folder, file));
    // The name comes back without its folder, because the tags add their own relative one. Callers
    // must use this name and not the one they passed, since a number may have been added.
    return file;
}

// Lets a page be written when no window could be captured: both screenshot methods then return an
// empty name and save nothing.
bool IsEmptyImage(const YBitmap* image)
{
    return image == nullptr || image->GetWidth() <= 0 || image->GetHeight() <= 0;
}

// Deletes an "images" folder of the generator's own and makes it again, marked; a folder of
// anyone else's stays as it is. Failures are ignored: the pictures report their own.
void PrepareImagesFolder(const YString& folder)
{
    const YString marker = Join(folder, Literal(YDocumentationImagesMarker));
    try {
        if (YFile::DirectoryExists(folder)) {
            // Must be asked before anything is deleted. An unmarked folder is left alone, and new
            // pictures go in beside its files, under free names found by SavePicture.
            if (!YFile::Exists(marker))
                return;
            YFile::DeleteTree(folder, false);
        }
    } catch (const YException&) {
    }
    // A separate attempt, so that a failed deletion still leads to a folder and a marker.
    try {
        YFile::CreatePath(folder);
        // Marks the folder at once, even if the page fails later, so the next run can recognise
        // and clear it.
        YStdFileStream stream(marker, YFileOpenFlags::Write | YFileOpenFlags::Create);
        stream.Close();
    } catch (const YException&) {
    }
}

// The error box over the control, through the window layer's services when they are installed.
void ReportFailure(const YException& failure, YControl* owner)
{
    if (YGuiServices* services = YGuiServices::Get())
        services->ReportError(failure.GetMessage(), owner);
    else
        ShowErrorMessage(YContentRef(failure.GetMessage(), YContentData::DefaultTextFlags), owner);
}

void WriteIncludes(YStream& page)
{
    // Registered files come first, in the order of the list, then the numbered ones.
    for (int32_t i = 0; i < YDocumentationIncludeFiles->GetCount(); ++i)
        IncludeDocumentationFile((*YDocumentationIncludeFiles)[i], page);
    for (int32_t i = 1; i <= 9; ++i) {
        // The path is a fixed form and no real place: YResolveDocumentationPath turns
        // C:/GENDOC_3.txt into GENDOC_3.txt in the documentation folder. Missing files are passed
        // over, so the numbers may have gaps.
        YString path = Literal("C:/GENDOC_");
        path += YString::FromInt(i);
        path.Append(".txt");
        IncludeDocumentationFile(path, page);
    }
}

void WriteKinds(YStream& page, const YDocumentationKinds& kinds)
{
    for (int32_t i = 0; i < 4; ++i)
        page.WriteTextLine(YString());
    page.WriteTextLine(Literal("<br /><h1>Control specification</h1><br />"));
    page.WriteTextLine(YString());
    page.WriteTextLine(YTranslate(Literal(
        "<p>Here we will discuss the general properties of all application controls. As a most important rule you "
        "should note, that you can always use any question mark button or F1 key with mouse cursor at a specified "
        "control to get detailed information about what it does and how to use it. If the F1 key does not work, it "
        "is possible that some other application is using it, so please try holding Ctrl, Alt, Shift or any "
        "combination.</p>")));
    // The order is by bucket and then by title, so the kinds do not appear alphabetically over the
    // whole list.
    for (int32_t bucket = 0; bucket < YDocumentationKinds::BucketCount; ++bucket)
        for (const YDocumentationKinds::Entry& entry : kinds.GetBucket(bucket)) {
            // The second half of an entry is the finished HTML section; the title in the first
            // half serves for lookup and order.
            page.WriteTextLine(entry.second);
            page.WriteTextLine(YString());
            page.WriteTextLine(YString());
        }
}

// Leaves the path untouched and returns false unless the dialog is accepted.
bool ChooseDocumentationFile(YControl* owner, const YString& startFolder, YString& path)
{
    YFileFilterList filters;
    filters.Add(YTranslate(Literal("HTM files")), Literal("htm"));
    bool chosen = false;
    {
        // The dialog gets a pointer to the filters, so it lives in a block of its own and is gone
        // before they are cleared.
        YFileDialog dialog(Literal("generatedocumentation"), true, YTranslate(Literal("Generate documentation")),
                           &filters, YString(), 0);
        if (!startFolder.IsEmpty() && YFile::DirectoryExists(startFolder))
            dialog.SetPath(startFolder, false);
        if (dialog.ShowModal(owner) == 1) {
            path = dialog.GetFileName();
            chosen = true;
        }
    }
    filters.Clear();
    return chosen;
}

bool AllModifiersHeld(YControl* control)
{
    // The mask drops other bits, and the comparison asks for the whole mask: one or two of the
    // three keys are not enough.
    uint8_t modifiers = 0;
    control->GetMouseState(modifiers);
    return (modifiers & kAllModifiers) == kAllModifiers;
}

YString WithoutMakerName(const YString& name)
{
    YString text = name;
    // Every occurrence goes, whatever its case, but only together with the space behind it. A name
    // made of the maker alone therefore stays whole.
    text.ReplaceAllNoCase(Literal("Corvalen "), YString());
    return text;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The kind table.

int32_t YDocumentationKinds::BucketOf(const YString& title)
{
    // The mask works because BucketCount is a power of two, and it keeps the index within 0 to 31:
    // a hash of 77 gives 77 - 64 = 13. A count such as 40 would need a different calculation.
    return title.HashNoCase() & (BucketCount - 1);
}

bool YDocumentationKinds::Contains(const YString& title) const
{
    // One bucket is enough to search, since Insert files a title by the same hash.
    for (const Entry& entry : buckets_[BucketOf(title)])
        if (YString::CompareRegion(entry.first, 0, title, 0, YString::WholeString) == 0)
            return true;
    return false;
}

void YDocumentationKinds::Insert(const YString& title, const YString& section)
{
    // The first section given for a title stays; later ones are dropped.
    if (Contains(title))
        return;
    std::vector<Entry>& bucket = buckets_[BucketOf(title)];
    // Finds the first entry with a greater title, or the end. Inserting in front of it keeps the
    // bucket sorted: with Button and Tracker there, Switcher goes between them.
    const auto at = std::find_if(bucket.begin(), bucket.end(), [&](const Entry& entry) {
        return YString::CompareRegion(entry.first, 0, title, 0, YString::WholeString) > 0;
    });
    bucket.insert(at, Entry(title, section));
}

// ---------------------------------------------------------------------------------------------
// Folders and include files.

YString YDocumentationFolder()
{
    YModule* module = Module();
    YString data = module != nullptr ? module->GetModuleDataPath() : YString();
    // The parent of the data folder is used, so modules whose data folders share a parent also
    // share one documentation folder. Without a data path the user data folder takes its place.
    // Nothing is created here; code that writes into the folder creates it first.
    YString parent = data.IsEmpty() ? YFile::GetSystemPath(YFile::UserData) : YPath::GetDirectoryPart(data);
    return Join(parent, Literal("Documentations"));
}

YString YResolveDocumentationPath(const YString& path)
{
    // The length test stands first so that the three characters exist before they are read. It
    // also leaves a bare "C:/" unchanged, as no file name follows it.
    const bool fixedFolder = path.GetLength() > 3 && (path.GetAt(0) == u'C' || path.GetAt(0) == u'c') &&
                             path.GetAt(1) == u':' && (path.GetAt(2) == u'/' || path.GetAt(2) == u'\\');
    if (!fixedFolder)
        return path;
    // Subfolders are dropped: C:/texts/intro.txt also becomes intro.txt in the documentation
    // folder.
    return Join(YDocumentationFolder(), YPath::GetFileName(path.Mid(3, path.GetLength() - 3)));
}

void IncludeDocumentationFile(const YString& path, YStream& page)
{
    const YString file = YResolveDocumentationPath(path);
    if (file.IsEmpty() || !YFile::Exists(file) || YFile::DirectoryExists(file))
        return;
    YStdFileStream stream(file, YFileOpenFlags::Read);
    // The bytes do not pass through WriteText, so characters past ASCII are not turned into
    // references. The file itself has to suit the encoding the page declares.
    stream.CopyTo(page);
}

// ---------------------------------------------------------------------------------------------
// The page.

void YWriteDocumentationPage(YControl* control, YStream& page, YBitmap* windowImage, const YString& imagesFolder)
{
    page.WriteTextLine(Literal("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">"));
    page.WriteTextLine(Literal("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>"
                               "<html xmlns=\"http://www.w3.org/1999/xhtml\">"));
    page.WriteTextLine(Literal("<head>"));
    YString title = Literal("<title>");
    title += ModuleName();
    title.Append("</title>");
    page.WriteTextLine(title);
    page.WriteTextLine(Documentation("DTAGS"));
    page.WriteTextLine(Literal("<link rel=\"stylesheet\" href=\"styles.css\" type=\"text/css\" />"));
    page.WriteTextLine(Literal("</head>"));
    page.WriteTextLine(Literal("<body>"));
    IncludeDocumentationFile(Literal("C:/GENDOC_INTRO.txt"), page);
    page.WriteTextLine(Documentation("DBEGIN"));
    if (control->mainEditor)
        page.WriteTextLine(Documentation("DBEGINMAIN"));
    // One table for one page: it is handed down the whole recursion, which is how a kind met in
    // several places is described once.
    YDocumentationKinds kinds;
    control->WriteDocumentation(page, windowImage, imagesFolder, kinds);
    // The included files come after the sections of the controls and before the list of kinds.
    WriteIncludes(page);
    // The same condition guards the filling of the table in WriteDocumentation. Change both
    // together, or the heading appears over an empty list or the gathered sections are lost.
    if (control->topWindow == nullptr || control->topWindow->owner == nullptr)
        WriteKinds(page, kinds);
    page.WriteTextLine(Documentation("DEND"));
    IncludeDocumentationFile(Literal("C:/GENDOC_OUTRO.txt"), page);
    page.WriteTextLine(Literal("</body>"));
}

namespace {

// The page declares ISO-8859-1, while text streams write UTF-8: every character past ASCII
// goes out as a numeric character reference, which reads the same under any declaration.
class YDocumentationPageStream : public YStdFileStream
{
public:
    using YStdFileStream::YStdFileStream;

    void WriteText(const YString& text) override
    {
        // Markup characters are ASCII and go through as they are, so callers must hand over
        // finished HTML.
        std::string bytes;
        const int32_t length = text.GetLength();
        for (int32_t i = 0; i < length; ++i) {
            uint32_t c = text.GetAt(i);
            if (c >= 0xD800 && c < 0xDC00 && i + 1 < length && text.GetAt(i + 1) >= 0xDC00 &&
                text.GetAt(i + 1) < 0xE000) {
                // Joins a surrogate pair into one code point: D83C and DFB5 give 0x10000 + 0xF000
                // + 0x3B5 = 0x1F3B5, written as the decimal reference 127925. The extra step of i
                // keeps the second half from being written again.
                c = 0x10000 + ((c - 0xD800) << 10) + (text.GetAt(i + 1) - 0xDC00u);
                ++i;
            }
            if (c < 0x80)
                bytes += static_cast<char>(c);
            else
                bytes += "&#" + std::to_string(c) + ";";
        }
        if (!bytes.empty())
            Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    }
};

} // namespace

void YControl::GenerateDocumentation(const YString& filePath)
{
    try {
        // Opened before the images folder is touched: if the page cannot be created, the old
        // pictures stay.
        YDocumentationPageStream page(filePath, YFileOpenFlags::Write | YFileOpenFlags::Create);
        const YString imagesFolder = Join(YPath::GetDirectoryPart(filePath), Literal("images"));
        PrepareImagesFolder(imagesFolder);
        YBitmap image;
        // One capture serves all the pictures cut from the window. Without a window system or a
        // top window the image keeps its initial state, and the page is still written.
        if (YWindowSystem* system = GetWindowSystem(); system != nullptr && topWindow != nullptr)
            system->CopyWindowToBitmap(topWindow, &image);
        try {
            YWriteDocumentationPage(this, page, &image, imagesFolder);
        } catch (const YException&) {
            // What was written so far stays in the file.
            try {
                page.Close();
            } catch (const YException&) {
            }
            // Throws the failure of the page again, even if closing failed as well, because the
            // inner handler has ended by now. The outer handler then reports it.
            throw;
        }
        // Closed inside the outer try, so that a failure at this last step is reported too.
        page.Close();
    } catch (const YException& failure) {
        ReportFailure(failure, this);
    }
}

void YControl::WriteDocumentation(YStream& page, YBitmap* windowImage, const YString& imagesFolder,
                                  YDocumentationKinds& kinds)
{
    YXmlItem help{YString()};
    // Everything below reads from this item: "info" for the control's own section, "controlname",
    // "control" and the "controlitem" sub-items for its kind.
    WriteHelp(&help);
    const YString infoName = Literal("info");
    YString info = help.HasAttribute(infoName) ? help.GetAttribute(infoName) : YString();
    const bool container = controlType == TypeWindow || controlType == kTypePanel || controlType == TypeControl;
    // Each call saves another picture file, so it must run only where its tag is really used.
    const auto smallPicture = [&] {
        return PictureTag(kPictureStart, SaveScreenshot(windowImage, imagesFolder), kSmallPictureEnd);
    };

    if (!info.IsEmpty() || container) {
        // The name is taken before ConvertHelpToHtml works on the text, while the name tags are
        // still there to be found. A main editor goes by the module's name instead.
        YString title = mainEditor ? ModuleName() : NameOf(info);
        if (title.IsEmpty() && controlType == TypeWindow)
            title = name;
        // A container with neither text nor title gets no section, yet its caption buttons and
        // children are still visited below.
        if (!info.IsEmpty() || !title.IsEmpty()) {
            ConvertHelpToHtml(info);
            const bool titlePicture = ReplaceIconTags(title, smallPicture);
            // In running text the icon tag stands for a word: "click" + icon + "button" becomes
            // "click the button", without a picture.
            ReplaceIconTags(info, [] { return Literal("the"); });
            YString heading = Literal("\n\n");
            const int32_t size = std::max(GetEffectiveWidth(), GetEffectiveHeight());
            // The larger side decides: 300 by 4 still gets a large heading with its picture below,
            // while 6 by 6 falls through to the small forms.
            if ((container || helpGroup) && size >= 8) {
                const bool window = controlType == TypeWindow;
                heading.Append(window ? "<h1>" : "<h2>");
                heading += title;
                heading.Append(window ? "</h1>\n" : "</h2>\n");
                heading += PictureTag(kPictureStart, SaveScreenshot(windowImage, imagesFolder), kLargePictureEnd);
                heading.Append("\n");
            } else if (titlePicture) {
                heading.Append("<h3>");
                heading += title;
                heading.Append("</h3>");
            } else {
                // The title brought no picture of its own, so one is put in front of it.
                heading.Append("<h3>");
                heading += smallPicture();
                heading.Append("\n");
                heading += title;
                heading.Append("</h3>");
            }
            if (!info.IsEmpty()) {
                heading.Append("\n<p>\n");
                heading += info;
                heading.Append("\n</p>");
            }
            page.WriteText(heading);
        }
    }

    if (captionType != 0)
        for (const YControlLink* link : linkedObjects) {
            if (!link->IsCaptionButton())
                continue;
            auto* button = const_cast<YCaptionButton*>(dynamic_cast<const YCaptionButton*>(link));
            if (button == nullptr || !button->GetFlag(YCaptionButton::FlagVisible))
                continue;
            YString text = GetLinkedDescription(link);
            YString title = NameOf(text);
            // Stricter than for controls: a caption button needs both a text and a name to be
            // described.
            if (text.IsEmpty() || title.IsEmpty())
                continue;
            ConvertHelpToHtml(text);
            const auto buttonPicture = [&] {
                return PictureTag(kPictureStart, SaveCaptionButtonScreenshot(button, windowImage, imagesFolder),
                                  kSmallPictureEnd);
            };
            const bool titlePicture = ReplaceIconTags(title, buttonPicture);
            ReplaceIconTags(text, [] { return Literal("the"); });
            YString heading;
            if (titlePicture) {
                heading = Literal("\n<h3>");
                heading += title;
                heading.Append("</h3>\n");
            } else {
                heading = Literal("\n\n<h3>");
                heading += buttonPicture();
                heading.Append("\n");
                heading += title;
                heading.Append("</h3>");
            }
            heading.Append("\n<p>\n");
            heading += text;
            heading.Append("\n</p>");
            page.WriteText(heading);
        }

    if (topWindow == nullptr || topWindow->owner == nullptr) {
        const YString kindName = Literal("controlname");
        const YString kind = help.HasAttribute(kindName) ? help.GetAttribute(kindName) : YString();
        // Asked before the picture is taken, so that further controls of a known kind leave no
        // extra files.
        if (!kind.IsEmpty() && !kinds.Contains(kind)) {
            const YString kindsFolder = Join(imagesFolder, Literal("controls"));
            // The folder must exist before SaveScreenshot writes into it; clearing the images
            // folder has removed any earlier one there.
            YFile::CreatePath(kindsFolder);
            YString section = Literal("<h2>");
            section += kind;
            section.Append("</h2>\n\n");
            section += PictureTag(kKindPictureStart, SaveScreenshot(windowImage, kindsFolder), kLargePictureEnd);
            section.Append("\n\n<div class=\"controltypeinfo\">");
            const YString descriptionName = Literal("control");
            if (help.HasAttribute(descriptionName))
                section += help.GetAttribute(descriptionName);
            section.Append("</div>\n\n<ul>");
            const YString usageName = Literal("controlitem");
            for (int32_t i = 0; i < help.GetSubItemCount(); ++i) {
                const YXmlItem* item = help.GetSubItemAt(i);
                if (item->Name != usageName)
                    continue;
                section.Append("<li>");
                section += item->Text;
                section.Append("</li>\n");
            }
            section.Append("</ul>");
            // Converted as a whole, after the description and the list items were joined in.
            ConvertHelpToHtml(section);
            kinds.Insert(kind, section);
        }
    }

    // Depth first, in the order of the children. A hidden or left out child takes its whole
    // subtree with it.
    for (YControl* child : children)
        if (child->visible && !child->leftOutOfDocumentation)
            child->WriteDocumentation(page, windowImage, imagesFolder, kinds);
}

YString YControl::SaveScreenshot(YBitmap* windowImage, const YString& folder)
{
    if (IsEmptyImage(windowImage))
        return YString();
    const int32_t pictureWidth = GetEffectiveWidth();
    const int32_t pictureHeight = GetEffectiveHeight();
    // A control without area has no picture to show.
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return YString();
    YBitmap picture;
    picture.Create(pictureWidth, pictureHeight, false);
    // The rectangle's corners are inclusive: a width of 100 runs from 0 to 99.
    const YRectangle whole{0, 0, pictureWidth - 1, pictureHeight - 1};
    // Filled first, so that any part the window image does not cover still has a defined content.
    picture.SetRectangle(whole, 0);
    picture.CopyBlockWithOpacity(*windowImage, windowX, windowY, whole, 255);
    YString baseName = PictureBaseName(this);
    // A folder path of 210 characters leaves 40 for the name. From 250 on the base name is empty,
    // and SavePicture's numbers alone tell the pictures apart.
    const int32_t room = kPicturePathLimit - folder.GetLength();
    baseName = room > 0 ? baseName.Mid(0, room) : YString();
    return SavePicture(picture, folder, baseName);
}

YString YControl::SaveCaptionButtonScreenshot(YCaptionButton* button, YBitmap* windowImage, const YString& folder)
{
    if (IsEmptyImage(windowImage) || button == nullptr)
        return YString();
    // If the style has a control that shows this button, its picture is cut from the window like
    // any other. Otherwise the button's content is drawn into a bitmap of its own below.
    if (YStyle* shownStyle = GetStyle())
        if (YControl* shown = shownStyle->GetCaptionInstance(this, button))
            return shown->SaveScreenshot(windowImage, folder);
    if (button->content.Get() == nullptr)
        return YString();
    // The style answers fonts and colours for this control, as when the caption is painted.
    YControlDrawer drawer(this, GetStyle());
    int32_t contentWidth = 0;
    int32_t contentHeight = 0;
    button->content->MeasureSize(&drawer, contentWidth, contentHeight);
    if (contentWidth <= 0 || contentHeight <= 0)
        return YString();
    YBitmap picture;
    picture.Create(contentWidth, contentHeight, false);
    const YRectangle whole{0, 0, contentWidth - 1, contentHeight - 1};
    picture.SetRectangle(whole, 0);
    drawer.SetBitmap(&picture);
    drawer.SetClipRectangle(whole);
    button->content->Draw(&drawer, whole);
    // The picture is declared after the drawer and so destroyed before it; letting go here keeps
    // the drawer from pointing at a dead bitmap.
    drawer.SetBitmap(nullptr);
    YString baseName = PictureBaseName(this);
    baseName.Append("_");
    baseName += button->identifier;
    return SavePicture(picture, folder, baseName);
}

void YControl::SaveWindowScreenshot()
{
    RestoreForcedCursor(kWaitCursor);
    try {
        YBitmap image;
        if (YWindowSystem* system = GetWindowSystem(); system != nullptr && topWindow != nullptr)
            system->CopyWindowToBitmap(topWindow, &image);
        const YString folder = YDocumentationFolder();
        YFile::CreatePath(folder);
        const YString baseName = WithoutMakerName(ModuleName());
        YString file;
        // Takes the first free number from 0 to 99. When all are taken the loop ends with 99, and
        // that picture is replaced.
        for (int32_t i = 0; i <= 99; ++i) {
            file = Join(folder, baseName);
            file += YString::FromInt(i, 10, 2);
            file.Append(".png");
            if (!YFile::Exists(file))
                break;
        }
        image.SavePNG(file);
    } catch (const YException& failure) {
        // Before the error box, so that the box does not appear under the wait cursor.
        RestoreForcedCursor(-1);
        ReportFailure(failure, this);
        return;
    }
    RestoreForcedCursor(-1);
}

// ---------------------------------------------------------------------------------------------
// Commands and services.

YDocumentationFileChooser& YTheDocumentationFileChooser()
{
    // One pointer for the whole program, returned by reference: assigning to the result changes
    // the dialog for later calls.
    static YDocumentationFileChooser chooser = &ChooseDocumentationFile;
    return chooser;
}

void OnCaptionHelpClick(YControl* control)
{
    if (control == nullptr)
        return;
    if (!AllModifiersHeld(control)) {
        control->ShowHelp(1, control);
        return;
    }
    // Stays empty if the folder cannot be determined. The standard chooser also tests that the
    // folder exists, so a failed CreatePath does no harm there.
    YString start;
    try {
        start = YDocumentationFolder();
        YFile::CreatePath(start);
    } catch (const YException&) {
        // The dialog then starts where it would anyway.
    }
    YString path;
    if (YTheDocumentationFileChooser()(control, start, path))
        control->GenerateDocumentation(path);
}

void OnCaptionHelpRightClick(YControl* control)
{
    if (control != nullptr && AllModifiersHeld(control))
        control->SaveWindowScreenshot();
}

void YShowDocumentationInBrowser(YControl* helped)
{
    if (helped == nullptr)
        return;
    const YString name = WithoutMakerName(helped->name);
    // Each name has a folder of its own, and with it its own "images" folder, so making one page
    // does not clear the pictures of another. It must exist before GenerateDocumentation opens the
    // file.
    const YString folder = Join(YDocumentationFolder(), name);
    YFile::CreatePath(folder);
    YString file = Join(folder, name);
    file.Append("_documentation.htm");
    helped->GenerateDocumentation(file);
    YFile::ExecuteWWW(file);
}

void YShellGuiServices::ShowDocumentation(YControl* helped)
{
    YShowDocumentationInBrowser(helped);
}

YShellGuiServices& YShellGuiServices::Get()
{
    // Initialised at compile time, so it can be used from other static initialisers without any
    // question of order.
    static constinit YShellGuiServices services;
    return services;
}
