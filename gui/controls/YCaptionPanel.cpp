/*
 * Keeps a captioned control's strip of buttons in step with the control's state and its linked
 * records. Each update positions the panel from the style's caption image, passes the standard
 * buttons and then the records through SetButton, and finally sorts the panel's layouts into that
 * order and arranges them. Buttons are made once and then reused or hidden, so their handlers are
 * connected a single time. A record and its button find each other through tags: the record's tag
 * holds the button and its gap, the button's tag points back to the record for the click handler.
 * Release cuts the records' side of that link before the panel is deleted.
 */
#include "gui/controls/YCaptionPanel.h"
#include "gui/controls/YControlServices.h"

#include "core/YFormatter.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/core/layout/YGridLayout.h"
#include "gui/core/layout/YLayouts.h"

namespace {

constexpr int32_t TypeCaptionButton = 7;
constexpr int32_t GapWidth = 8;
// The options are bits of the control's captionOptions, so they add up: 5 asks for close (1) and
// minimize (4).
constexpr uint8_t OptionClose = 1;
constexpr uint8_t OptionMaximize = 2;
constexpr uint8_t OptionMinimize = 4;
constexpr uint8_t OptionHelp = 8;
constexpr uint8_t AllModifiers = YModifierCtrl | YModifierAlt | YModifierShift;

// Standard icons.
constexpr int32_t IconClose = 16;
constexpr int32_t IconMaximize = 17;
constexpr int32_t IconMinimize = 19;
constexpr int32_t IconHelp = 20;
constexpr int32_t IconCollapse = 21;

YContentRef IconContent(int32_t icon)
{
    return YContentRef::WithStdIcon(YString(), icon, YContentImagePosition::Left);
}

// Both show the same standard icon alone, as the standard buttons always do: nothing to
// assign again.
bool SameIcon(const YContentRef& shown, const YContentRef& content)
{
    // The whole flag sets must equal HasImage, so a content that also has text never counts as the
    // same and is assigned again at each update. A null content on either side gives false too.
    return shown && content && shown->imageKind == YContentImageKind::StdIcon &&
           content->imageKind == YContentImageKind::StdIcon && shown->imageValue == content->imageValue &&
           shown->flags == YContentFlags::HasImage && content->flags == YContentFlags::HasImage &&
           shown->imageAlpha == content->imageAlpha && shown->imagePixelOperation == content->imagePixelOperation;
}

// Wraps a method chosen at compile time and its target into the handler value that SetButton
// connects to a new button's click events.
template <auto Method>
YHandlerNoAdditionals Handler(YEventMemberClass<Method>* target)
{
    return YEventDetail::MemberHandler<YOnClickParams, Method>(target);
}

YTexturedStyle::SpecialCaptionButtonTag* FindRecordTag(YCaptionButton* record)
{
    YTaggedSlot* slot = record->tags.Find(YTexturedStyle::SpecialCaptionButtonTagKey);
    if (slot == nullptr || slot->pointer == nullptr)
        return nullptr;
    // The cast goes through YObject, the type the pointer is stored as, and only then down to the
    // tag.
    return static_cast<YTexturedStyle::SpecialCaptionButtonTag*>(static_cast<YObject*>(slot->pointer));
}

// The way back from a clicked button to its record; null for a button that carries no record tag.
YCaptionButton* FindRecord(YControl* button)
{
    YTaggedSlot* slot = button->FindTag(YTexturedStyle::CaptionButtonRecordTag);
    if (slot == nullptr || slot->pointer == nullptr)
        return nullptr;
    // The record was stored as a YObject pointer, so it must come back by the same path: with
    // several base classes, a direct cast from an untyped pointer could give a wrong address.
    return static_cast<YCaptionButton*>(static_cast<YObject*>(slot->pointer));
}

} // namespace

YTexturedCaptionInstance::YTexturedCaptionInstance(YControl* control, YTexturedStyle&)
    : panel(new YPanel(control, YString("CaptionPanel"), false)), handlers_(control)
{
    panel->enableSaveState = 0;
    panel->overlay = 1;
    // The caption stays usable while the control disables its children: a group's enable
    // switch lives there.
    panel->captionArea = 1;
    panel->leftOutOfLayoutRelease = 1;
    panel->leftOutOfDocumentation = 1;
    panel->onLeftDoubleClick.Connect<&Handlers::OnPanelDoubleClick>(&handlers_);
}

YTexturedCaptionInstance::~YTexturedCaptionInstance() = default;

YTexturedStyle::ControlCaptionInstance* YTexturedCaptionInstance::Create(YControl* control, YTexturedStyle& style)
{
    return new YTexturedCaptionInstance(control, style);
}

// Null until an update has made the record's button, and null again after Release has removed the
// tag.
YControl* YTexturedCaptionInstance::GetRecordButton(YCaptionButton* record)
{
    if (record == nullptr)
        return nullptr;
    YTexturedStyle::SpecialCaptionButtonTag* tag = FindRecordTag(record);
    return tag != nullptr ? tag->button : nullptr;
}

void YTexturedCaptionInstance::Release(YControl* control)
{
    // The records are linked objects, not children of the panel, and can outlive it. Their tags go
    // first, so that no record is left pointing at a button of the deleted panel.
    for (int32_t i = control->linkedObjects.GetCount() - 1; i >= 0; --i)
        if (auto* record = dynamic_cast<YCaptionButton*>(control->linkedObjects[i]))
            record->tags.Remove(YTexturedStyle::SpecialCaptionButtonTagKey);
    delete panel;
    panel = nullptr;
    // The buttons were made on the panel, so these pointers mean nothing once it is gone. Update
    // uses the panel without a check and must not be called after this.
    closeButton = minimizeButton = maximizeButton = helpButton = collapseButton = nullptr;
}

void YTexturedCaptionInstance::Update(YTexturedStyle& style, YControl* control)
{
    const YTexturedStyle::CaptionImage* q = style.GetCaptionImage(control->controlType, control->captionType);
    // Without a caption image there is no strip to place the panel in. It is only hidden; its
    // buttons stay for a later update.
    if (q == nullptr) {
        panel->visible = 0;
        return;
    }
    // The panel fills the caption image inside its borders. With an effective width of 200 and
    // side borders of 4 and 6, it starts at x 4 and is 190 wide.
    panel->x = q->contentleftborder;
    panel->y = q->contenttopborder;
    panel->width = control->GetEffectiveWidth() - q->contentrightborder - q->contentleftborder;
    panel->height = q->captionimageheight - q->contentbottomborder - q->contenttopborder;

    // Both start afresh here because SetButton fills them in call order, and that order is what
    // OrderLayouts applies at the end.
    buttonCount = 0;
    placed_.SetCount(0);
    const uint8_t options = control->captionOptions;
    const bool topWindow = control->IsTopWindow();

    // Left and right click share one handler here, as they do for maximize, minimize and collapse;
    // only help tells them apart.
    const auto close = Handler<&YControl::OnCaptionClose>(control);
    SetButton(closeButton, (options & OptionClose) != 0 && topWindow, YString("Close"), IconContent(IconClose), close,
              close, nullptr, false, 0, 0);
    // The option bit alone is not enough: a collapsed window, one with a background bitmap or one
    // fixed in either direction gets no maximize button.
    const bool maximizable = (options & OptionMaximize) != 0 && topWindow && !control->collapsed &&
                             control->backgroundBitmap == nullptr && control->resizableX && control->resizableY;
    const auto maximize = Handler<&Handlers::OnMaximize>(&handlers_);
    SetButton(maximizeButton, maximizable, YString("Maximize"), IconContent(IconMaximize), maximize, maximize, nullptr,
              false, 0, 0);
    // The pointer is null until the window could first be maximized. The switch state is taken
    // from the window at every update, so it also follows changes made without this button.
    if (maximizeButton != nullptr) {
        // Its second look while maximized.
        maximizeButton->SetFlag(YButton::FlagSwitchable, true);
        maximizeButton->SetSwitched(control->IsWindowMaximized());
    }
    const bool minimizable = (options & OptionMinimize) != 0 && topWindow && control->CanMinimizeWindow();
    const auto minimize = Handler<&Handlers::OnMinimize>(&handlers_);
    SetButton(minimizeButton, minimizable, YString("Minimize"), IconContent(IconMinimize), minimize, minimize, nullptr,
              false, 0, 0);
    // Collapsing depends on the control alone, with no option bit and no top window needed.
    const auto collapse = Handler<&YControl::OnCaptionCollapse>(control);
    SetButton(collapseButton, control->collapsible, YString("Collapse"), IconContent(IconCollapse), collapse, collapse,
              nullptr, false, 0, 0);
    SetButton(helpButton, (options & OptionHelp) != 0 && !control->usesParentHelp, YString("Help"),
              IconContent(IconHelp), Handler<&Handlers::OnHelp>(&handlers_),
              Handler<&Handlers::OnHelpRightClick>(&handlers_), nullptr, false, 0, 0);

    // Walks the links from last to first, so of three linked records the one at index 2 is placed
    // first and the one at index 0 last. Links of other types are passed over.
    for (int32_t i = control->linkedObjects.GetCount() - 1; i >= 0; --i)
        if (auto* record = dynamic_cast<YCaptionButton*>(control->linkedObjects[i]))
            UpdateRecordButton(control, record, i);

    // The layouts must be in order before Arrange uses them.
    OrderLayouts();
    panel->visible = 1;
    panel->Arrange();
}

void YTexturedCaptionInstance::UpdateRecordButton(YControl* control, YCaptionButton* record, int32_t index)
{
    // The tag lives as long as the record stays linked to a live panel, so later updates find the
    // same button and gap again.
    YTexturedStyle::SpecialCaptionButtonTag* tag = FindRecordTag(record);
    if (tag == nullptr) {
        tag = new YTexturedStyle::SpecialCaptionButtonTag;
        // When the insert fails, the table has not taken the tag over, so it is freed here and the
        // record goes without a button in this update.
        if (!record->tags.Insert(YTexturedStyle::SpecialCaptionButtonTagKey, YTaggedSlotTable<8>::KindOwned, tag)) {
            delete tag;
            return;
        }
    }
    // Read before SetButton raises the count: a record that is the first button of the panel gets
    // no gap even if it asks for one.
    const bool gap = buttonCount > 0 && record->GetFlag(YCaptionButton::FlagGapBefore);
    auto* button = static_cast<YButton*>(tag->button);
    const auto click = Handler<&Handlers::OnRecordClick>(&handlers_);
    // Shown is always true here, so SetButton always leaves a button in the local pointer and the
    // lines below need no null check. A hidden record therefore still takes a place in the order;
    // its visibility is set afterwards.
    SetButton(button, true, YFormatter(YString("Button{0}")).Arg(index).ToString(), record->content, click, click,
              record->GetFlag(YCaptionButton::FlagGapBefore) ? &tag->gap : nullptr, gap, record->panelData[0],
              record->panelData[1]);
    tag->button = button;

    // An existing button only has its back pointer refreshed. The tag refers to the record without
    // owning it, so deleting the button leaves the record alone.
    if (YTaggedSlot* slot = button->FindTag(YTexturedStyle::CaptionButtonRecordTag))
        slot->pointer = static_cast<YObject*>(record);
    else
        button->AttachTag(YTexturedStyle::CaptionButtonRecordTag, YTaggedSlotTable<16>::KindReferenced,
                          static_cast<YObject*>(record));
    button->SetHelpText(control->GetLinkedDescription(record));
    button->visible = record->GetFlag(YCaptionButton::FlagVisible) ? 1 : 0;
    button->enabled = record->GetFlag(YCaptionButton::FlagEnabled) ? 1 : 0;
    const bool switchable = record->GetFlag(YCaptionButton::FlagSwitchable);
    button->SetFlag(YButton::FlagSwitchable, switchable);
    // For a record that cannot be switched, the second content and the binding are left as they
    // are.
    if (!switchable)
        return;
    button->SetFlag(YButton::FlagUnswitchable, record->GetFlag(YCaptionButton::FlagUnswitchable));
    if (record->GetFlag(YCaptionButton::FlagShowSwitchedContent))
        button->SetSecondContent(record->switchedContent);
    else
        button->HideSwitchedContent();
    // Only a byte of the program is shared with the button. A record that uses its own byte passes
    // null, and OnRecordClick copies the button's state into it instead.
    uint8_t* bound = record->switchState.current != &record->switchState.own ? record->switchState.current : nullptr;
    button->SetStateBinding(YValueBinding<uint8_t>(bound));
}

void YTexturedCaptionInstance::SetButton(YButton*& slot, bool shown, const YString& name, const YContentRef& content,
                                         const YHandlerNoAdditionals& click, const YHandlerNoAdditionals& rightClick,
                                         YLayout** gap, bool withGap, int32_t minimalWidth, int32_t minimalHeight)
{
    // A button that is not wanted is hidden but kept, with its handlers. It is not added to
    // placed_, so its layout ends up behind the placed ones; if it was never made, nothing
    // happens.
    if (!shown) {
        if (slot != nullptr)
            slot->visible = 0;
        return;
    }
    // One border per record that asks for gaps, open only while it has a button before it.
    if (gap != nullptr) {
        // The border is made once and stays with the panel. When the gap closes, its margin
        // becomes 0 and it is left out of the order instead of being deleted.
        if (*gap == nullptr)
            *gap = new YLayoutOccupyBorder(panel, 0, 0, 0, 0);
        static_cast<YLayoutOccupyBorder*>(*gap)->marginRight = withGap ? GapWidth : 0;
        if (withGap)
            placed_.Add(*gap);
    }
    if (slot != nullptr) {
        // Skips the assignment for an unchanged icon, which is the usual case for the standard
        // buttons at every update.
        if (!SameIcon(slot->GetContent(), content))
            slot->SetContent(content);
        slot->visible = 1;
    } else {
        // Everything in this branch happens once per button. Connecting the handlers on each
        // update would make one click run them several times.
        slot = new YButton(panel, name, content);
        slot->controlType = TypeCaptionButton;
        slot->minimalClientWidth = minimalWidth;
        slot->minimalClientHeight = minimalHeight;
        // Comes after the two minimal client sizes, which it has to take into account.
        slot->ComputeMinimalSize();
        slot->tabStop = 0;
        slot->collectsHelp = 0;
        if (click.function != nullptr)
            slot->onClick.Connect(click);
        if (rightClick.function != nullptr)
            slot->onRightClick.Connect(rightClick);
        (new YLayoutRight(panel))->AddControl(slot);
    }
    // New and reused buttons both register their layout here, after the gap's border if there is
    // one, so the gap is arranged before its button.
    placed_.Add(slot->placingLayout);
    ++buttonCount;
}

// Works from the front: before step k, the first k layouts already match placed_, so the search
// can start at k + 1. With layouts A, H, B and placed A, B, step 0 finds A in place and step 1
// moves B from 2 to 1, giving A, B, H. Each placed layout has to be in the panel's list, and only
// once.
void YTexturedCaptionInstance::OrderLayouts()
{
    YList<YLayout>& layouts = panel->layouts;
    for (int32_t k = 0; k < placed_.GetCount(); ++k) {
        if (layouts[k] == placed_[k])
            continue;
        for (int32_t j = k + 1; j < layouts.GetCount(); ++j)
            if (layouts[j] == placed_[k]) {
                layouts.MoveItem(j, k);
                break;
            }
    }
}

bool YTexturedCaptionInstance::Handlers::AllModifiersHeld()
{
    uint8_t modifiers = 0;
    control->GetMouseState(modifiers);
    // Compares after masking, so all three keys are needed and other bits in the state do not
    // matter.
    return (modifiers & AllModifiers) == AllModifiers;
}

// Switches between maximized and restored by asking the window itself. The parameter is unused,
// which lets OnPanelDoubleClick pass null.
void YTexturedCaptionInstance::Handlers::OnMaximize(YOnClickParams*)
{
    if (control->IsWindowMaximized())
        control->RestoreWindow();
    else
        control->MaximizeWindow();
}

void YTexturedCaptionInstance::Handlers::OnMinimize(YOnClickParams*)
{
    control->MinimizeWindow();
}

void YTexturedCaptionInstance::Handlers::OnHelp(YOnClickParams*)
{
    if (!AllModifiersHeld())
        control->ShowHelp(1, control);
    else if (YControlServices* services = YControlServices::Get())
        services->OnCaptionHelpClick(control);
}

void YTexturedCaptionInstance::Handlers::OnHelpRightClick(YOnClickParams*)
{
    YControlServices* services = YControlServices::Get();
    // A plain right click on the help button does nothing.
    if (AllModifiersHeld() && services != nullptr)
        services->OnCaptionHelpRightClick(control);
}

void YTexturedCaptionInstance::Handlers::OnRecordClick(YOnClickParams* params)
{
    auto* button = dynamic_cast<YButton*>(params->sender);
    // The sender is checked twice, as a button and as one with a record tag; otherwise the click
    // is ignored.
    YCaptionButton* record = button != nullptr ? FindRecord(button) : nullptr;
    if (record == nullptr)
        return;
    record->switchState.set = true;
    const uint8_t switched = button->IsSwitched() ? 1 : 0;
    // The bound byte may be a switch the audio thread reads.
    if (record->switchState.Get() != switched)
        record->switchState.Put(switched);
    // Fired last, so a listener that reads the record's switch state sees the one after the click.
    record->onClick.FireNow(YOnItemParams<YCaptionButton*>{nullptr, control, record});
}

void YTexturedCaptionInstance::Handlers::OnPanelDoubleClick(YOnClickParams*)
{
    // Collapsing comes first: a collapsible window with the maximize option collapses on a double
    // click and is not maximized.
    if (control->collapsible)
        control->SetCollapsed(!control->collapsed);
    else if (control->IsTopWindow() && (control->captionOptions & OptionMaximize) != 0)
        OnMaximize(nullptr);
}
