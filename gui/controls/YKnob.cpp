#include "gui/controls/YKnob.h"

#include "gui/controls/YHelpTexts.h"
#include "gui/core/control/YHelp.h"
#include "gui/core/events/YSystemEvent.h"

#include <algorithm>

namespace {

constexpr uint8_t kLabelTextFlags = 25;
constexpr int32_t kNormalFont = 0;
constexpr int32_t kBoldFont = 1;

} // namespace

class YKnob::LabelFont
{
public:
    explicit LabelFont(YControl* control) : control_(control), previous_(control->font)
    {
        if (previous_ == kNormalFont)
            control_->font = kBoldFont;
    }
    ~LabelFont() { control_->font = previous_; }
    LabelFont(const LabelFont&) = delete;
    LabelFont& operator=(const LabelFont&) = delete;

private:
    YControl* control_;
    int32_t previous_;
};

YKnob::YKnob(YControl* parentControl, const YString& knobName, YValue* value, bool ownsValue)
    : YControlValue(parentControl, knobName, value, ownsValue, nullptr, false), label_(YContentRef::MakeNew())
{
    controlType = TypeKnob;
    SetFlag(FlagDragging, false);
    layoutRatioX = 100;
    layoutRatioY = 0;
    ApplyStyleSize();
}

YKnob::~YKnob() = default;

void YKnob::SetLabelContent(const YContentRef& content)
{
    {
        auto guard = LockExclusive();
        YLockGuard lock(contentLock_, -1);
        label_ = content;
        OnContentAssigned(label_);
        if (label_)
            label_.MakePrivate()->textFlags = kLabelTextFlags;
    }
    InvalidateControl();
}

YContentRef YKnob::GetLabelContent()
{
    auto guard = LockShared();
    YLockGuard lock(contentLock_, -1);
    return label_;
}

void YKnob::GetContentSize(int32_t& contentWidth, int32_t& contentHeight)
{
    Actualise();
    YControlValue::GetContentSize(contentWidth, contentHeight);
    const YContentRef label = GetLabelContent();
    if (!label)
        return;
    YMeasuringDrawer drawer(this);
    int32_t w = 0, h = 0;
    {
        LabelFont bold(this);
        label->MeasureSize(drawer.Get(), w, h);
    }
    contentWidth = std::max(contentWidth, w);
    contentHeight = std::max(contentHeight, h);
}

void YKnob::PaintContent(YDrawer* drawer)
{
    auto guard = LockShared();
    YLockGuard lock(contentLock_, -1);
    const YRectangle r = clientRect;
    const int32_t mid = (r.top + r.bottom) / 2;
    if (label_) {
        LabelFont bold(this);
        label_->Draw(drawer, YRectangle{r.left, r.top, r.right, mid});
    }
    if (content_)
        content_->Draw(drawer, YRectangle{r.left, mid, r.right, r.bottom});
}

bool YKnob::HitsValueText(int32_t px, int32_t py) const
{
    const YRectangle& outer = contentRect;
    return px > height && px >= outer.left && px <= outer.right && py >= outer.top && py <= outer.bottom;
}

bool YKnob::OnEvent(YSystemEvent* event)
{
    bool hit = false;
    if (event->IsMouse()) {
        const YVector2DT<int32_t> point = ToControl(event);
        hit = HitsValueText(point.x, point.y);
    }
    return HandleDialEvent(event, drag, hit);
}

int32_t YKnob::GetCursor(int32_t px, int32_t py, YCursor*&)
{
    if (HasFlag(FlagTypingAllowed) && (IsShiftHeldNow() || HitsValueText(px, py)))
        return CursorLink;
    return HasFlag(FlagDragging) ? CursorHollow : CursorArrowUpDown;
}

void YKnob::WriteHelp(YXmlItem* item)
{
    auto guard = LockShared();
    YControl::WriteHelp(item);
    YWriteHelpKind(item, YKnobHelpTitle, YKnobHelpDescription,
                   {YValueDragHelpLine, YValueDefaultHelpLine, YValueFineHelpLine, YValueHomeEndHelpLine,
                    YValueEscapeHelpLine, YValueTextHelpLine});
}
