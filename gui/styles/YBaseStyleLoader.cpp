// Reading a base style definition: the root element of the definition archive's index.
#include "core/YBoundary.h"
#include "core/YFormatter.h"
#include "core/YPath.h"
#include "core/YResourceArchive.h"
#include "core/YTranslate.h"
#include "core/YXmlItem.h"
#include "graphics/YBitmap.h"
#include "graphics/YFont.h"
#include "gui/core/control/YStdTypes.h"
#include "gui/core/window/YWindows.h"
#include "gui/styles/YBaseStyle.h"
#include "gui/styles/YStyleReading.h"
#include "system/YFile.h"
#include "system/YMemoryStream.h"
#include "system/YModule.h"
#include "system/YStdFileStream.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using YStyleReading::ReadInt;
using YStyleReading::ReadReal;
using YStyleReading::Scale;

namespace {

// Control types below this have no size entries; Load gives them 0 x 0 for both default and
// minimum.
constexpr int32_t kFirstSizedType = 3;

YColor ReadColor(const YXmlItem& item, const YString& name)
{
    YColor colour;
    ParseColorAttribute(colour, item.GetRequiredAttribute(name));
    return colour;
}

// The system font list is scanned once per process, and only when a named face is tried.
void ScanSystemFontsOnce()
{
    if (!YFont::SystemFontsScanned)
        YFont::ReScanSystemFonts();
}

// Gathers the stream in 16384-byte pieces until Read returns 0 or less, so the total length need
// not be known beforehand. An empty stream gives an empty vector.
std::vector<uint8_t> ReadAll(YStream& stream)
{
    std::vector<uint8_t> bytes;
    uint8_t buffer[16384];
    for (int32_t n; (n = stream.Read(buffer, sizeof(buffer))) > 0;)
        bytes.insert(bytes.end(), buffer, buffer + n);
    return bytes;
}

} // namespace

void YBaseStyle::LoadDefaultDefinition()
{
    // YStyle::Load has to come first, as it stores the GUI instance; with no instance or module,
    // only the current folder and the built-in copy are left to try.
    YModule* module = windows != nullptr ? windows->module : nullptr;
    if (module != nullptr) {
        try {
            // LoadResources replaces the archive only after a full read, so a failure here leaves
            // it as it was for the next source.
            LoadResources(module->ResourceArchive.GetResource(YString("ystyle"))->GetReadStream());
            return;
        } catch (const YException&) {
            // No usable built-in definition: the file beside the module or in the current folder.
        }
    }
    const YString file("ystyle.yrf");
    // The first slot stays empty without a module and is skipped in the loop.
    YString candidates[2];
    if (module != nullptr)
        candidates[0] = YPath::CombineRelative(YPath::GetDirectoryPart(module->FilePath), file);
    candidates[1] = YPath::CombineRelative(YFile::GetCurrentDirectory(), file);
    for (const YString& path : candidates) {
        if (path.IsEmpty() || !YFile::Exists(path))
            continue;
        try {
            YStdFileStream stream(path, YFileOpenFlags::Read);
            LoadResources(stream);
            return;
        } catch (const YException& e) {
            // An existing file that fails to load ends the file search: without a built-in copy
            // the exception goes to the caller, and with one the loop is left without trying the
            // next candidate.
            if (builtInDefinition.data == nullptr)
                throw;
            // A damaged copy must not leave the user without an editor: the built-in one follows.
            YDebugReport(YFormatter(YString("Could not read the style definition {0}: {1}"))
                             .Arg(path)
                             .Arg(e.GetMessage())
                             .ToString());
            break;
        }
    }
    // Data without a positive size counts as no copy and leads to the exception below.
    if (builtInDefinition.data != nullptr && builtInDefinition.size > 0) {
        YMemoryStream stream;
        stream.Attach(const_cast<void*>(builtInDefinition.data), builtInDefinition.size);
        LoadResources(stream);
        return;
    }
    throw YException(YString(), YTranslate("No style definition has been found."), 0);
}

void YBaseStyle::Load(YWindows* instance)
{
    YStyle::Load(instance);
    // An archive supplied earlier through LoadResources, perhaps changed by ReadConfiguration, is
    // used as it is; the default is sought only when there is none.
    if (archive == nullptr)
        LoadDefaultDefinition();
    YResourceArchive& resources = GetResources();
    YXmlItem& root = resources.GetIndex();

    for (int32_t i = 0; i < 4; ++i) {
        const YString name = YString("maincolor") + YString::FromInt(i);
        ParseColorAttribute(mainColors[i], root.GetAttribute(name, YString("FFFFFFFF")));
    }
    iconColor = ReadColor(root, YString("iconcolor"));

    // Must precede the sizes, metrics, images and fonts below, which are scaled by these fields.
    resizeX = ReadResizeFactor(root, YString("ResizeX"));
    resizeY = ReadResizeFactor(root, YString("ResizeY"));

    YXmlItem* defaults = root.GetRequiredSubItem(YString("defaultcontrolsizes"));
    YXmlItem* minimals = root.GetRequiredSubItem(YString("minimalcontrolsizes"));
    const int32_t gdx = ReadInt(*defaults, YString("x"), 12);
    const int32_t gdy = ReadInt(*defaults, YString("y"), 12);
    const int32_t gmx = ReadInt(*minimals, YString("x"), 12);
    const int32_t gmy = ReadInt(*minimals, YString("y"), 12);
    for (int32_t t = 0; t < kFirstSizedType; ++t)
        defaultSizes[t] = minimalSizes[t] = YSize{};
    for (int32_t t = kFirstSizedType; t < ControlTypeCount; ++t) {
        const YString type = YControlTypeKeywords.NameAt(t);
        const YString nx = type + YString("x");
        const YString ny = type + YString("y");
        // The minimum is read first because it feeds the fallback of the default size. It stays
        // unscaled, while the default is multiplied by the resize factor.
        YSize& minimal = minimalSizes[t];
        minimal.width = ReadInt(*minimals, nx, gdx);
        minimal.height = ReadInt(*minimals, ny, gdy);
        defaultSizes[t].width = Scale(ReadInt(*defaults, nx, std::max(gmx, minimal.width)), resizeX);
        defaultSizes[t].height = Scale(ReadInt(*defaults, ny, std::max(gmy, minimal.height)), resizeY);
    }

    // Each Load rereads the metrics before scaling them, so loading twice does not scale twice.
    // Ids absent from the two scaling lists below, such as the check box icon size, stay as read.
    for (int32_t m = 0; m < MetricCount; ++m)
        metrics[m] = ReadInt(root, YStyleMetricKeywords.NameAt(m), 0);

    constexpr int32_t checkBox = 8;
    const int32_t iconSize = metrics[MetricCheckBoxIconSize];
    for (YSize* size : {&defaultSizes[checkBox], &minimalSizes[checkBox]}) {
        // A check box must be at least as wide as its icon: width 12 with icon size 20 becomes 20.
        // The height is only kept from being negative.
        size->width = std::max(size->width, iconSize);
        size->height = std::max(size->height, 0);
    }

    // Horizontal: xspaceinycontent, xborderinycontent, maxstdiconsizex, maxstdbitmapsizex,
    // vsplittersize, windowbordersizex; vertical: the item heights, maxstdiconsizey,
    // maxstdbitmapsizey, hsplittersize.
    for (int32_t m : {2, 4, 19, 21, 24, 25})
        metrics[m] = Scale(metrics[m], resizeX);
    for (int32_t m : {6, 8, 20, 22, 23})
        metrics[m] = Scale(metrics[m], resizeY);

    const bool invertIcons = ReadInt(root, YString("inverticons"), 0) != 0;
    for (int32_t i = 0; i < IconCount; ++i) {
        LoadStyleImage(icons[i], YString("icon") + YStdIconKeywords.NameAt(i), true);
        if (invertIcons)
            icons[i].InvertColors();
    }
    const bool invertBitmaps = ReadInt(root, YString("invertbitmaps"), 0) != 0;
    for (int32_t i = 0; i < BitmapCount; ++i) {
        LoadStyleImage(bitmaps[i], YString("bitmap") + YStdBitmapKeywords.NameAt(i), true);
        if (invertBitmaps)
            bitmaps[i].InvertColors();
    }

    YXmlItem* fontList = root.GetRequiredSubItem(YString("fonts"));
    for (int32_t i = 0; i < FontCount; ++i) {
        const YString name = YStdFontKeywords.NameAt(i);
        YXmlItem* element = fontList->FindSubItem(name);
        double factor = 1.0;
        // The last font may be absent: it then borrows the entry before it at three times the
        // size, so a height of 12 becomes 36 before resizing. Another missing font goes to
        // GetRequiredSubItem under its own name.
        if (element == nullptr && i == FontCount - 1) {
            element = fontList->GetRequiredSubItem(YStdFontKeywords.NameAt(i - 1));
            factor = 3.0;
        } else if (element == nullptr) {
            element = fontList->GetRequiredSubItem(name);
        }
        LoadFont(fonts[i], *element, factor);
    }

    for (int32_t i = 0; i < CursorCount; ++i)
        LoadCursor(cursors[i], i);

    YXmlItem* colours = root.GetSubItem(YString("colors"));
    for (int32_t i = 0; i < ColorCount; ++i)
        colors[i] = ReadColor(*colours, YStdColorKeywords.NameAt(i));
    // A missing alpha reads as 1.0, which makes that state leave the alpha in GetColor unchanged.
    disabledAlpha = static_cast<float>(ReadReal(*colours, YString("disabledalpha"), 1.0));
    focusedAlpha = static_cast<float>(ReadReal(*colours, YString("focusedalpha"), 1.0));
    highlightedAlpha = static_cast<float>(ReadReal(*colours, YString("highlightedalpha"), 1.0));
    clickedAlpha = static_cast<float>(ReadReal(*colours, YString("clickedalpha"), 1.0));

    YXmlItem* rendering = root.GetSubItem(YString("contentrendering"));
    for (int32_t t = 0; t < ControlTypeCount; ++t)
        ReadContentRendering(contentRendering[t], *rendering->GetSubItem(YControlTypeKeywords.NameAt(t)));
}

// An invert other than 0 or 1 makes PrepareControl look at the parent; 100 for the shadow matches
// what GetTextShadowAlpha returns for types outside the table.
void YBaseStyle::ReadContentRendering(YContentRendering& rendering, YXmlItem& element)
{
    rendering.invert = static_cast<int8_t>(ReadInt(element, YString("invert"), -1));
    rendering.textShadowAlpha = static_cast<uint8_t>(ReadInt(element, YString("textshadowalpha"), 100));
}

void YBaseStyle::LoadStyleImage(YBitmap& bitmap, const YString& name, bool scale)
{
    YResourceArchive& resources = GetResources();
    if (resources.HasResource(name)) {
        bitmap.ReadTGAResource(*resources.GetResource(name), false);
    } else {
        // An image missing from the definition becomes one transparent pixel, so GetStdIcon and
        // GetStdBitmap still have a bitmap to return.
        bitmap.Create(1, 1, false);
        bitmap.PixelAt(0, 0) = YColor(0, 0, 0, 0);
    }
    // Factors from 1.0 up to but not including 1.5 leave the image alone: a 16-pixel icon keeps 16
    // at 1.2 and grows to 24 at 1.5. One axis outside that range resizes both, each by its own
    // factor. The lower bound of 1 keeps tiny images from shrinking to nothing.
    if (scale && (std::min(resizeX, resizeY) < 1.0 || std::max(resizeX, resizeY) + 1e-50 >= 1.5))
        bitmap.Resize(std::max(1, Scale(bitmap.GetWidth(), resizeX)), std::max(1, Scale(bitmap.GetHeight(), resizeY)));
}

// Tries the named system faces in order and takes the first that opens, else falls back to the
// font data stored under the element's id. Sizes are multiplied by factor and the resize factor:
// height 12, factor 3.0 and resizeY 1.5 give 54.
void YBaseStyle::LoadFont(YFont& font, YXmlItem& element, double factor)
{
    double h = ReadReal(element, YString("height"), 12.0) * factor * resizeY;
    double w = ReadReal(element, YString("width"), 0.0) * factor * resizeX;
    bool opened = false;
    for (int32_t i = 0; i < element.GetSubItemCount() && !opened; ++i) {
        YXmlItem* face = element.GetSubItemAt(i);
        if (YString::CompareRegion(face->Name, 0, YString("face"), 0, YString::WholeString) != 0)
            continue;
        const YString name = face->GetAttribute(YString("name"));
        if (name.IsEmpty())
            continue;
        ScanSystemFontsOnce();
        try {
            font.Open(name, ReadInt(*face, YString("bold"), 0) != 0, ReadInt(*face, YString("italic"), 0) != 0, true);
        } catch (const YException&) {
            // A face that fails to open passes the turn to the next one; size overrides are read
            // only after success.
            continue;
        }
        opened = true;
        // The face's own size replaces the element's, so each candidate can carry its own; an
        // attribute it lacks keeps the element's value.
        if (face->HasAttribute(YString("height")))
            h = ReadReal(*face, YString("height"), 0.0) * factor * resizeY;
        if (face->HasAttribute(YString("width")))
            w = ReadReal(*face, YString("width"), 0.0) * factor * resizeX;
    }
    if (!opened) {
        const YString id = element.GetRequiredAttribute(YString("id"));
        YResourceEntry* entry = GetResources().GetResource(id);
        const std::vector<uint8_t> bytes = ReadAll(entry->GetReadStream());
        font.LoadFromMemory(bytes.data(), static_cast<int32_t>(bytes.size()));
        // Open takes bold and italic as arguments; embedded data gets them here, read from the
        // element instead of a face.
        font.SetSyntheticStyle(ReadInt(element, YString("bold"), 0) != 0, ReadInt(element, YString("italic"), 0) != 0);
    }
    // With both sizes below 1 SetSize is skipped and the font keeps the size it has.
    if (h >= 1.0 || w >= 1.0) {
        // A face that refuses a size is tried a little smaller.
        for (;;) {
            try {
                font.SetSize(h, w);
                break;
            } catch (const YException&) {
                // Only the height shrinks: 12, 10.8, 9.72 and so on. The loop gives up once it
                // drops below 1, so a refused size does not fail the whole Load.
                h *= 0.9;
                // An infinite height never shrinks: the face keeps its own size.
                if (h < 1.0 || !std::isfinite(h))
                    break;
            }
        }
    }
    // Unlike the height and width, this is not multiplied by factor or a resize factor.
    font.spaceBetweenChars = ReadInt(element, YString("spacebetweenchars"), 0);
}

void YBaseStyle::LoadCursor(YCursor& cursor, int32_t index)
{
    // Unlike icons and bitmaps, cursors have no placeholder: the resource is fetched without a
    // HasResource check.
    YResourceEntry* entry = GetResources().GetResource(YString("cursor") + YStdCursorKeywords.NameAt(index));
    auto image = std::make_unique<YBitmap>();
    // The cursor is not touched until the image has been read, so an exception here frees the
    // bitmap and leaves the cursor as it was.
    image->ReadTGAResource(*entry, false);
    cursor.Clear();
    cursor.SetBitmap(image.release());
    YXmlItem& item = *entry->Item;
    cursor.SetHotSpot(static_cast<int16_t>(ReadInt(item, YString("hotx"), 0)),
                      static_cast<int16_t>(ReadInt(item, YString("hoty"), 0)));
    cursor.SetMinimalAlpha(static_cast<uint8_t>(ReadInt(item, YString("minalpha"), 50)));
    YAttachment& tag = cursor.GetAttachments()[0];
    tag.key = CursorIndexTag;
    tag.kind = 0;
    // The pointer field carries the index as a plain number: cursor 3 stores the value 3. It must
    // not be dereferenced; CursorIndexTag in the key marks such a slot.
    tag.object = reinterpret_cast<YObject*>(static_cast<intptr_t>(index));
}
