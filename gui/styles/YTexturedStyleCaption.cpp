// The caption strip's panel and text: the instance lives with the control under its tag and is
// brought up to date before every arrangement.
#include "core/YHashMap.h"
#include "graphics/YDrawer.h"
#include "graphics/YFont.h"
#include "gui/core/YControl.h"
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

} // namespace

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
    if (instance == nullptr && GetCaptionImage(owner->controlType, owner->captionType) != nullptr &&
        captionInstanceFactory != nullptr) {
        instance = captionInstanceFactory(owner, *this);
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

    YFont* font = GetStdFont(q->captionfont, nullptr, 0);
    if (q->centertext != 0 && font != nullptr) {
        const int32_t w = font->GetTextWidth(owner->caption);
        const int32_t freeWidth = free.right - free.left + 1;
        if (freeWidth > w) {
            const int32_t left = free.left + (freeWidth - w) / 2;
            const YRectangle centred{left, free.top, left + w - 1, free.bottom};
            if (centred.left >= text.left && centred.right <= text.right && centred.top >= text.top &&
                centred.bottom <= text.bottom) {
                text = centred;
            } else {
                const int32_t inset = (text.right - text.left + 1 - w) / 2;
                text.left += inset;
                text.right -= inset;
            }
        }
    }
    drawer->AlignedTextOut(font, text, owner->caption, kCaptionTextFlags, colour, q->captiontextop);
}
