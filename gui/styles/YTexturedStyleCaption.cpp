// The caption strip's panel and text: the instance lives with the control under its tag and is
// brought up to date before every arrangement.
#include "core/YHashMap.h"
#include "graphics/YDrawer.h"
#include "graphics/YFont.h"
#include "gui/core/control/YControl.h"
#include "gui/core/layout/YLayout.h"
#include "gui/styles/YTexturedStyle.h"

namespace {

// Single line, the caption text's flags.
constexpr int32_t kCaptionTextFlags = 24;

void Move(YRectangle& r, int32_t dx, int32_t dy)
{
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
}

// Left, vertically centred.
constexpr uint8_t kCaptionAlignment = 1;

// Deletes the layout if the control owns it.
void RemoveLayout(YControl* control, YLayout* layout)
{
    if (control == nullptr || layout == nullptr)
        return;
    for (int32_t i = 0; i < control->layouts.GetCount(); ++i)
        if (control->layouts[i] == layout) {
            control->layouts.RemoveAt(i);
            return;
        }
}

// The text box of width w within the free rectangle, else within the text rectangle; the
// text rectangle unchanged when the text fills the free one.
YRectangle CentreText(const YRectangle& text, const YRectangle& free, int32_t w)
{
    const int32_t freeWidth = free.right - free.left + 1;
    if (freeWidth <= w)
        return text;
    const int32_t left = free.left + (freeWidth - w) / 2;
    const YRectangle centred{left, free.top, left + w - 1, free.bottom};
    if (centred.left >= text.left && centred.right <= text.right && centred.top >= text.top &&
        centred.bottom <= text.bottom)
        return centred;
    // A text wider than the text rectangle starts at its left, never left of it.
    const int32_t margin = (text.right - text.left + 1 - w) / 2;
    if (margin <= 0)
        return text;
    YRectangle inset = text;
    inset.left += margin;
    inset.right -= margin;
    return inset;
}

} // namespace

YTexturedStyle::SpecialCaptionButtonTag::~SpecialCaptionButtonTag()
{
    if (button == nullptr)
        return;
    YControl* holder = button->parent;
    RemoveLayout(holder, gap);
    RemoveLayout(holder, button->placingLayout);
    delete button;
}

YTexturedStyle::ControlCaptionInstance* YTexturedStyle::FindCaptionInstance(YControl* owner)
{
    YTaggedSlot* slot = owner->FindTag(CaptionInstanceTag);
    if (slot == nullptr || slot->pointer == nullptr)
        return nullptr;
    return dynamic_cast<ControlCaptionInstance*>(static_cast<YObject*>(slot->pointer));
}

YControl* YTexturedStyle::GetCaptionInstance(YControl* owner, YCaptionButton* record)
{
    ControlCaptionInstance* instance = FindCaptionInstance(owner);
    return instance != nullptr ? instance->GetRecordButton(record) : nullptr;
}

void YTexturedStyle::PrepareControl(YControl* owner)
{
    YBaseStyle::PrepareControl(owner);
    ControlCaptionInstance* instance = FindCaptionInstance(owner);
    YStyleServices* services = YStyleServices::Get();
    if (instance == nullptr && GetCaptionImage(owner->controlType, owner->captionType) != nullptr &&
        services != nullptr) {
        instance = services->CreateCaptionInstance(owner, *this);
        owner->AttachTag(CaptionInstanceTag, YTaggedSlotTable<16>::KindOwned, instance);
    }
    if (instance != nullptr)
        instance->Update(*this, owner);
}

void YTexturedStyle::DetachControl(YControl* owner)
{
    if (ControlCaptionInstance* instance = FindCaptionInstance(owner)) {
        instance->Release(owner);
        owner->DetachTag(CaptionInstanceTag);
    }
    YBaseStyle::DetachControl(owner);
}

void YTexturedStyle::PaintCaptionText(YControl* owner, YDrawer* drawer)
{
    const CaptionImage* q = GetCaptionImage(owner->controlType, owner->captionType);
    ControlCaptionInstance* instance = FindCaptionInstance(owner);
    YControl* panelControl = instance != nullptr ? instance->GetPanel() : nullptr;
    if (q == nullptr || panelControl == nullptr)
        return;
    YRectangle text = panelControl->contentRect;
    YRectangle free = panelControl->layoutRect;
    Move(text, panelControl->x, panelControl->y + q->captiontextoffset);
    Move(free, panelControl->x, panelControl->y + q->captiontextoffset);

    uint8_t state = 0;
    owner->GetState(state);
    YColor colour = q->captiontextcolor;
    const double alpha = GetStateAlphaFactor(state) * colour.alpha;
    colour.alpha = static_cast<uint8_t>(alpha >= 255.0 ? 255.0 : alpha > 0.0 ? alpha : 0.0);

    if (owner->captionContent != nullptr) {
        // A rich caption: a private copy in the caption's font and colour.
        YContentRef content;
        owner->GetCaptionContent(content);
        YContentData* data = content.MakePrivate();
        data->fontIndex = q->captionfont;
        data->colourIndex = -1;
        data->explicitColour = colour.GetValue();
        data->alignment = kCaptionAlignment;
        if (q->centertext != 0) {
            int32_t w = 0, h = 0;
            data->MeasureSize(drawer, w, h);
            text = CentreText(text, free, w);
        }
        data->Draw(drawer, text);
        return;
    }
    YFont* font = GetStdFont(q->captionfont, nullptr, 0);
    if (q->centertext != 0 && font != nullptr)
        text = CentreText(text, free, font->GetTextWidth(owner->caption));
    drawer->AlignedTextOut(font, text, owner->caption, kCaptionTextFlags, colour, q->captiontextop);
}
