#include "gui/styles/YTexturedStyle.h"

#include "core/YPath.h"
#include "core/YXmlItem.h"
#include "gui/core/control/YControl.h"
#include "gui/styles/YStyleFiles.h"
#include "gui/styles/YStyledControls.h"
#include "system/YFile.h"
#include "system/YStdFileStream.h"

namespace {

constexpr int32_t kTypeWindow = 2;
constexpr int32_t kTypePanel = 3;
constexpr int32_t kTypeControl = 4;
constexpr int32_t kTypeTracker = 9;
constexpr int32_t kTypeRotator = 10;
constexpr int32_t kTypeEdit = 14;
constexpr int32_t kTypeSwitcher = 15;
constexpr int32_t kTypeListBox = 17;
constexpr int32_t kTypeTreeControl = 18;
constexpr int32_t kTypeMenu = 20;

const YString kStyleAttribute("Style");
const YString kStylesFolder("YTexturedStyles");

void Move(YRectangle& rectangle, int32_t dx, int32_t dy)
{
    rectangle.left += dx;
    rectangle.right += dx;
    rectangle.top += dy;
    rectangle.bottom += dy;
}

} // namespace

YTexturedStyle::~YTexturedStyle() = default;

void YTexturedStyle::GetDescription(YStyleDescription& description)
{
    description.second = 1;
    description.name = YString("YTexturedStyle");
    description.description = YString("Universal textured style using XML definition");
    description.author = YString("YOmbrel");
}

void YTexturedStyle::GetStylesFolder(YString& result)
{
    if (!folder.IsEmpty()) {
        result = folder;
        return;
    }
    result = YPath::CombineRelative(YFile::GetSystemPath(YFile::UserData), kStylesFolder);
    if (YFile::Exists(result))
        return;
    result = YPath::CombineRelative(YFile::GetSystemPath(YFile::Data), kStylesFolder);
}

void YTexturedStyle::ReadConfiguration(YXmlItem* item)
{
    YString stylesFolder;
    GetStylesFolder(stylesFolder);
    YString chosen;
    const YString path = YChooseStyleFile(stylesFolder, item->GetAttribute(kStyleAttribute), chosen);
    {
        YStdFileStream stream(path, YFileOpenFlags::Read);
        LoadResources(stream);
    }
    styleName = chosen;
    YBaseStyle::ReadConfiguration(item);
}

void YTexturedStyle::WriteConfiguration(YXmlItem* item)
{
    YBaseStyle::WriteConfiguration(item);
    item->SetAttribute(kStyleAttribute, styleName);
}

bool YTexturedStyle::Configure(YControl* owner)
{
    YStyleServices* services = YStyleServices::Get();
    return services != nullptr && services->ConfigureStyle(owner, *this, true);
}

void YTexturedStyle::ComputeRects(YControl* owner, YRectangle& outer, YRectangle& client)
{
    const int32_t type = owner->controlType;
    bool done = false;
    if (type == kTypeRotator) {
        outer = client = YRectangle{0, 0, owner->GetEffectiveWidth() - 1, owner->GetEffectiveHeight() - 1};
        done = true;
    } else if (type == kTypeTracker && tracker.enablevaluebutton != 0) {
        const auto* value = dynamic_cast<const YStyledValue*>(owner);
        if (value != nullptr && value->ShowsValueBox()) {
            GetTrackerButtonRect(outer, owner);
            client = outer;
            done = outer.right >= outer.left && outer.bottom >= outer.top;
        }
    }
    if (!done)
        YBaseStyle::ComputeRects(owner, outer, client);
    if (type < 0 || type >= ControlTypeCount)
        return;
    const FrameEntry& frame = frames[type];
    Move(outer, frame.contentoffsetx, frame.contentoffsety);
    Move(client, frame.contentoffsetx, frame.contentoffsety);
}

void YTexturedStyle::GetCollapsedSize(YControl* owner, int32_t& width, int32_t& height)
{
    width = 0;
    int32_t bx, by;
    GetBorderSize(owner->controlType, 0, bx, by);
    const CaptionImage* caption = GetCaptionImage(owner->controlType, owner->captionType);
    height = caption != nullptr ? caption->captionheight + by : 2 * by;
}

YTexturedStyle::CaptionImage* YTexturedStyle::GetCaptionImage(int32_t controlType, int32_t captionType)
{
    if (captionType < 1 || captionType > 3)
        return nullptr;
    FramedElement* element = nullptr;
    switch (controlType) {
    case kTypeWindow:
        element = &window;
        break;
    case kTypePanel:
        element = &panel;
        break;
    case kTypeControl:
    case kTypeListBox:
    case kTypeTreeControl:
        element = &control;
        break;
    case kTypeEdit:
    case kTypeSwitcher:
        element = &edit;
        break;
    case kTypeMenu:
        element = &menu;
        break;
    default:
        return nullptr;
    }
    return &element->captions[captionType - 1];
}

int32_t YTexturedStyle::GetCaptionHeight(int32_t controlType, int32_t captionType, bool windowFrame)
{
    // A switcher has an edit's caption record but no caption height.
    if (controlType == kTypeSwitcher)
        return 0;
    const CaptionImage* caption = GetCaptionImage(controlType, captionType);
    if (caption == nullptr)
        return 0;
    return windowFrame ? caption->captionheight : caption->topborder + caption->captionheight;
}

void YTexturedStyle::GetBorderSize(int32_t controlType, int32_t, int32_t& horizontal, int32_t& vertical)
{
    if (controlType < 0 || controlType >= ControlTypeCount) {
        horizontal = vertical = 0;
        return;
    }
    horizontal = frames[controlType].borderx;
    vertical = frames[controlType].bordery;
}

