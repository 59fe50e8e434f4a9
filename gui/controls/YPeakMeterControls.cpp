/*
 * Builds the meter rows and scale rows and carries the group's repaint requests to the container
 * that shows them. Requests made on the thread that attached the container touch the controls
 * directly, while those from other threads go through the invalidator. A row owns the handling of
 * clicks and of the channel menu, but the effect of each, such as a reset or a new first channel,
 * is left to virtual methods of the derived rows.
 */
#include "gui/controls/YPeakMeterControls.h"

#include "gui/core/layout/YLayouts.h"
#include "gui/lists/YMenu.h"
#include "gui/lists/YMenuItem.h"

namespace {

constexpr uint8_t kNameTextFlags = 25;
constexpr int32_t kBoldFont = 1;
constexpr int32_t kNormalFont = 0;
constexpr int32_t kSmallFont = 3;
constexpr int32_t kBarTextHeight = 16;

// The column is a child of the row but belongs to no layout yet; the callers add it to a left or
// right one.
YStatic* AddColumn(YControl* row, const char* name, const YString& text, uint8_t flags, int32_t width)
{
    auto* column = new YStatic(row, YString::BorrowStatic(name), YContentRef(text, flags), false);
    column->usesParentHelp = 1;
    column->minimalClientWidth = width;
    return column;
}

} // namespace

void YPeakMeterControlPanel::Attach(YControl* container)
{
    // Closing stops the feed first; opening lets it start only once the container is set.
    if (container == nullptr)
        attached_.store(false, std::memory_order_release);
    // On opening, the release store at the end publishes this id and the container to a thread
    // that reads the flag with acquire. An id of 0 means that no thread owns a container.
    owner_.store(container != nullptr ? GetCurrentThreadId() : 0, std::memory_order_relaxed);
    container_ = container;
    invalidator_.Attach(container);
    if (container != nullptr)
        attached_.store(true, std::memory_order_release);
}

bool YPeakMeterControlPanel::OnOwnerThread() const
{
    const DWORD owner = owner_.load(std::memory_order_relaxed);
    // The order of the tests matters: container_ is a plain pointer, so it is looked at here only
    // once the calling thread is known to be the one that attached it.
    return owner != 0 && owner == GetCurrentThreadId() && container_ != nullptr;
}

void YPeakMeterControlPanel::InvalidateAll()
{
    if (OnOwnerThread())
        container_->InvalidateControl();
    else
        invalidator_.InvalidateAll();
}

namespace {

// Searches the whole tree below the control, because rows may sit inside nested containers. A row
// ends the descent: either its bars are invalidated or it is left alone.
void InvalidateChangedBars(YControl* control)
{
    for (YControl* child : control->children) {
        auto* row = dynamic_cast<YPeakMeterRow*>(child);
        if (row == nullptr) {
            InvalidateChangedBars(child);
        } else if (row->ShownChanged()) {
            for (YBarMeter* bar : row->bars)
                bar->InvalidateControl();
        }
    }
}

} // namespace

void YPeakMeterControlPanel::InvalidateShown()
{
    if (OnOwnerThread())
        InvalidateChangedBars(container_);
    else
        invalidator_.InvalidateAll();
}

void YPeakMeterControlPanel::UpdateLayout()
{
    if (container_ == nullptr)
        return;
    container_->UpdateMinimalSizes();
    container_->UpdateLayout();
}

YPeakMeterRow::YPeakMeterRow(YControl* parentControl, const YString& rowName) : YContainer(parentControl, rowName)
{
    usesParentHelp = 1;
    layoutRatioY = 0;
}

void YPeakMeterRow::AddNameLabel(const YString& label, int32_t columnWidth)
{
    // Without a label no column is made, so columnWidth is not reserved either.
    if (label.IsEmpty())
        return;
    YStatic* nameLabel = AddColumn(this, "name", label, kNameTextFlags, columnWidth);
    nameLabel->SetStdFont(kBoldFont);
    (new YLayoutLeft(this))->AddControl(nameLabel);
}

void YPeakMeterRow::BuildBars(const YString& label, int32_t count, int32_t nameWidth, int32_t valueWidth)
{
    AddNameLabel(label, nameWidth);
    auto* stack = new YLayoutVertical(this);
    stack->extraSpacing = 1;
    bars.Reserve(count);
    // All bars are made here, whatever number is shown at first. ShowBars later only toggles their
    // visibility, so a channel number stays a valid index into bars.
    for (int32_t i = 0; i < count; ++i) {
        auto* bar = new YBarMeter(this, YString("Channel") + YString::FromInt(i), true, true, kNormalFont, valueWidth,
                                  kBarTextHeight);
        bar->usesParentHelp = 1;
        bar->onNotify.Connect<&YPeakMeterRow::OnValueClicked>(this);
        bar->onRightClick.Connect<&YPeakMeterRow::OnBarRightClicked>(this);
        stack->AddControl(bar);
        bars.Add(bar);
    }
}

void YPeakMeterRow::ShowBars(int32_t count)
{
    for (int32_t i = 0; i < bars.GetCount(); ++i)
        bars[i]->SetVisible(i < count);
}

// The channel must be a valid index, as it is not checked here. A bar without a value text answers
// false, like an unchanged text.
bool YPeakMeterRow::SetValueText(int32_t channel, const YString& text)
{
    YBarMeter* bar = bars[channel];
    if (bar->valueText == nullptr)
        return false;
    if (bar->valueText->GetContent().GetText() == text)
        return false;
    bar->SetText(YContentRef(text, ValueTextFlags));
    return true;
}

uint64_t YPeakMeterRow::ShownSegments() const
{
    uint64_t key = 0;
    // The multiplication runs before the xor, so the order of the bars counts: segments 5 then 7
    // give 0x50000000878, 7 then 5 give 0x70000000BE0. Hidden bars take part too, and overflow
    // simply wraps.
    for (const YBarMeter* bar : bars)
        key = key * 0x100000001B3ull ^ bar->ShownSegments();
    return key;
}

void YPeakMeterRow::OnValueClicked(YOnNotifyParams*)
{
    uint8_t state = 0;
    GetMouseState(state);
    // ResetGroupValues does the reset as a side effect of being asked, so the Ctrl test has to
    // come first: with Ctrl held the group is never touched.
    if ((state & CtrlHeld) != 0 || !ResetGroupValues())
        ResetOwnValue();
}

YPeakMeterRow::~YPeakMeterRow()
{
    delete channelMenu;
}

void YPeakMeterRow::OnBarRightClicked(YOnClickParams* params)
{
    // A null sender is fine, since ShowChannelMenu then uses the row itself as the menu's owner.
    OpenMenu(params != nullptr ? dynamic_cast<YControl*>(params->sender) : nullptr);
}

void YPeakMeterRow::ShowChannelMenu(YControl* menuOwner, int32_t totalChannels, int32_t perMeter, int32_t first)
{
    YReplaceHeldMenu(channelMenu, nullptr, YString());
    constexpr int32_t IconChecked = 48;
    constexpr int32_t IconUnchecked = 47;
    for (int32_t i = 0; perMeter < totalChannels && i < totalChannels - perMeter; ++i) {
        // The text counts channels from 1 but the item's value counts from 0: with i = 2 and two
        // channels per meter the entry reads "Show channels 3 & 4" and carries 2.
        YString text("Show channels ");
        for (int32_t c = 0; c < perMeter; ++c) {
            if (c > 0)
                text += YString(" & ");
            text += YString::FromInt(i + c + 1);
        }
        channelMenu->AddItem(new YMenuItem(text, i == first ? IconChecked : IconUnchecked, i));
    }
    if (channelMenu->GetItemCount() == 0)
        return;
    // ShowModeless does not wait for a choice, so the result can only arrive through this handler,
    // which is connected before the menu opens.
    channelMenu->onClose.Connect<&YPeakMeterRow::OnChannelMenuClose>(this);
    channelMenu->ShowModeless(menuOwner != nullptr ? menuOwner : this);
}

void YPeakMeterRow::OnChannelMenuClose(YOnNotifyParams*)
{
    // The entries carry values from 0 upwards, so a negative value means that none was chosen.
    if (channelMenu != nullptr && channelMenu->chosenValue >= 0)
        ChooseFirstChannel(channelMenu->chosenValue);
}

// The two blank columns take the same widths as the name and value columns of the meter rows,
// which keeps the axis between them in line with the bars.
YPeakMeterAxisRow::YPeakMeterAxisRow(YControl* parentControl, int32_t nameWidth, int32_t valueWidth)
    : YContainer(parentControl, YString())
{
    usesParentHelp = 1;
    layoutRatioY = 0;
    YStatic* blank = AddColumn(this, "name", YString(), YPeakMeterRow::ValueTextFlags, nameWidth);
    (new YLayoutLeft(this))->AddControl(blank);
    YStatic* content = AddColumn(this, "Content", YString::BorrowStatic(" "), YPeakMeterRow::ValueTextFlags, valueWidth);
    content->SetStdFont(kSmallFont);
    content->layoutRatioX = 0;
    content->layoutRatioY = 0;
    (new YLayoutRight(this))->AddControl(content);
}

YStaticAxis* YPeakMeterAxisRow::AddAxis(YAxisRendererList* renderer, uint8_t side, uint8_t ticks)
{
    auto* axis = new YStaticAxis(this, YString::BorrowStatic("dB"), renderer);
    axis->layout.drawTicks = ticks;
    axis->layout.otherSide = side;
    axis->usesParentHelp = 1;
    SetClientControl(axis);
    return axis;
}
