// Changes of a control's place in the look of its window (visibility, collapsing, captions),
// the rule that decides what each change re-arranges and repaints, and the default event
// handling of every control.
#include "gui/core/control/YControl.h"

#include "core/YXmlItem.h"
#include "gui/core/control/YStyle.h"
#include "gui/core/events/YSystemEvent.h"
#include "gui/core/window/YWindowSystem.h"
#include "gui/core/window/YWindows.h"

#include <algorithm>
#include <vector>

namespace {

// Whether the control is the window's focus control or one of its ancestors.
bool HoldsFocus(const YControl* control)
{
    // Climbs from the focus control up to the root, so a panel counts as holding the focus when
    // the focused control sits deep inside it. Without a focus control the loop does not run and
    // the answer is false.
    for (const YControl* c = control->topWindow->focusControl; c != nullptr; c = c->parent)
        if (c == control)
            return true;
    return false;
}

} // namespace

// A top window is arranged as a whole, any other control only with its own tree. A hidden control
// does nothing here, which is why SetVisible arranges the parent instead.
void YControl::UpdateLayout()
{
    auto guard = LockExclusive();
    // Before the window's first arrangement changes wait for it.
    if (!topWindow->liveUpdate)
        return;
    if (IsTopWindow()) {
        ArrangeWindow();
        return;
    }
    if (visible) {
        InvalidateControl();
        ArrangeTree();
    }
}

void YControl::SetVisible(bool value)
{
    auto guard = LockExclusive();
    if ((visible != 0) == value)
        return;
    // Read before the flag changes, because the state before the call decides whether the
    // rendering has to be reset.
    const bool wasShown = IsShownInTree();
    visible = value ? 1 : 0;
    if (wasShown && !value)
        ResetRenderingRecursive();
    // The flag is already set at this point, so two controls linked to each other stop at the
    // equality test above instead of calling each other for ever. It runs before the liveUpdate
    // test, so linked controls agree even before the first arrangement.
    if (linkedControl != nullptr)
        linkedControl->SetVisible(value);
    if (!topWindow->liveUpdate)
        return;
    // The focus must not stay in a part that has just disappeared.
    if (!value && HoldsFocus(this))
        FocusNext();
    if (parent == nullptr) {
        InvalidateControl();
        return;
    }
    // Below a hidden ancestor nothing on the screen changes, so the new flag is enough.
    if (!parent->IsShownInTree())
        return;
    // A control placed by a layout takes or frees room shared with its siblings, so the parent
    // arranges again. One outside the layout moves no other control, and only its own rectangle in
    // the parent is repainted.
    if (layoutPlaced) {
        parent->UpdateLayout();
    } else {
        YRectangle rectangle;
        GetRectInParent(rectangle);
        parent->InvalidateRect(rectangle);
    }
}

// Flips the state, carries it round the ring, and then has the parent arrange or, without a
// parent, resizes the native window. The other controls of the ring get only the flag: no
// OnCollapseChanged, event or arrangement of their own is started here.
void YControl::SetCollapsed(bool value)
{
    auto guard = LockExclusive();
    if ((collapsed != 0) == value)
        return;
    // Measured while the old state still holds, since OnNativeSizeChanged needs both sizes at the
    // end.
    const YVector2DT<int32_t> oldSize{GetEffectiveWidth(), GetEffectiveHeight()};
    collapsed = value ? 1 : 0;
    OnCollapseChanged();
    // A ring that does not lead back here ends at the first control met twice.
    std::vector<const YControl*> met{this};
    // With this leading to B, B to C and C back to B, met grows to this, B, C; then B is found
    // again and the loop ends. A test against this alone would circle between B and C for ever.
    for (YControl* c = collapseRing; c != nullptr && std::find(met.begin(), met.end(), c) == met.end();
         c = c->collapseRing) {
        met.push_back(c);
        c->collapsed = collapsed;
    }
    if (!topWindow->liveUpdate)
        return;
    YSystemEvent changed;
    changed.type = YSystemEvent::CollapseChanged;
    DispatchEvent(&changed);
    if (parent != nullptr) {
        parent->ArrangeTree();
        parent->InvalidateControl();
        return;
    }
    UpdateLayout();
    YWindowSystem* system = GetWindowSystem();
    if (!nativeWindowRegistered || system == nullptr)
        return;
    // Measured only after UpdateLayout, so that it shows the size of the new state.
    const YVector2DT<int32_t> newSize{GetEffectiveWidth(), GetEffectiveHeight()};
    system->Resize(this, newSize.x, newSize.y);
    OnNativeSizeChanged(oldSize, newSize);
}

void YControl::SetCaption(const YString& text, int32_t type)
{
    auto guard = LockExclusive();
    delete captionContent;
    captionContent = nullptr;
    if (type == captionType && text == caption)
        return;
    caption = text;
    captionType = type;
    if (IsTopWindow() && nativeWindowRegistered)
        if (YWindowSystem* system = GetWindowSystem())
            system->UpdateCaption(this);
    UpdateLayout();
}

void YControl::SetCaptionType(int32_t type)
{
    auto guard = LockExclusive();
    // Only a real change of type drops the stored content; the layout is updated either way.
    if (type != captionType) {
        delete captionContent;
        captionContent = nullptr;
    }
    captionType = type;
    UpdateLayout();
}

void YControl::SetCaptionContent(const YContentRef& content)
{
    auto guard = LockExclusive();
    // Built before the old content is deleted: the argument may refer to the content held there,
    // and if the allocation throws, the old one is still in place. An empty content clears the
    // field, after which GetCaptionContent builds its answer from the caption text.
    auto* replacement = content ? new YCaptionContent(content) : nullptr;
    delete captionContent;
    captionContent = replacement;
}

void YControl::GetCaptionContent(YContentRef& content)
{
    auto guard = LockShared();
    if (captionContent != nullptr && captionContent->content)
        content = captionContent->content;
    else
        content = YContentRef(caption, CaptionTextFlags);
}

void YControl::SetCaptionOptions(uint8_t bits)
{
    auto guard = LockExclusive();
    if (bits == captionOptions)
        return;
    captionOptions = bits;
    UpdateLayout();
}

void YControl::UpdateFromNativeRect(bool resize)
{
    auto guard = LockExclusive();
    YWindowSystem* system = GetWindowSystem();
    if (system == nullptr || !topWindow->nativeWindowRegistered)
        return;
    YRectangle native;
    system->GetWindowRect(topWindow, native);
    x = native.left;
    y = native.top;
    // A mere move ends here: the position is taken over, but nothing needs arranging.
    if (!resize)
        return;
    // Native rectangles are far inside 32 bits; the sums stay exact all the same.
    const auto nativeWidth = static_cast<int32_t>(int64_t{native.right} - native.left + 1);
    // Right and bottom are inclusive edges: top 50 and bottom 349 give a height of 300.
    const auto nativeHeight = static_cast<int32_t>(int64_t{native.bottom} - native.top + 1);
    // The collapsed state has its own pair of sizes, so the client size of the opened window is
    // left alone. If that pair is unchanged, no layout follows.
    if (collapsed) {
        if (nativeWidth == collapsedWidth && nativeHeight == collapsedHeight)
            return;
        collapsedWidth = nativeWidth;
        collapsedHeight = nativeHeight;
    } else {
        SetClientSize(std::max(nativeWidth, minimalWidth), std::max(nativeHeight, minimalHeight));
    }
    UpdateLayout();
}

void YControl::OnCaptionClose(YOnClickParams*)
{
    if (CanClose())
        OnCloseRequest();
}

void YControl::OnCaptionCollapse(YOnClickParams*)
{
    SetCollapsed(!collapsed);
}

bool YControl::PostInputEvent(YOnKeyboardShortcut& shortcuts, YEventProcessor* processor, YControl* sender, bool global,
                              const YSystemEvent& event)
{
    YOnKeyboardShortcutParams params;
    params.processor = processor;
    params.sender = sender;
    params.keyCode = event.keyCode;
    params.modifiers = event.modifiers;
    params.x = event.x;
    params.y = event.y;
    params.global = global ? 1 : 0;
    return shortcuts.PostShortcut(processor, params);
}

// Default event handling.

bool YControl::FilterEvent(YControl*, YSystemEvent* e)
{
    switch (e->type) {
    case YSystemEvent::LeftUp:
        // EndDrag answers false when no drag is running, so an ordinary release of the button is
        // not taken here. After a drag OnEvent still sees the event, but its answer is ignored.
        if (!IsTopWindow() || !EndDrag(e->x, e->y))
            return false;
        OnEvent(e);
        return true;
    case YSystemEvent::MouseMove:
        if (!IsTopWindow() || !DragMoveOrResize(e->x, e->y))
            return false;
        OnEvent(e);
        return true;
    case YSystemEvent::KeyDown:
        UpdateCursorUnderMouse();
        return PostInputEvent(keyboardShortcuts, &YGlobalEventProcessor(), this, false, *e);
    case YSystemEvent::KeyUp:
        UpdateCursorUnderMouse();
        // A release is only matched against the shortcuts; posting them is left to the press.
        return keyboardShortcuts.MatchShortcut(e->keyCode, e->modifiers);
    default:
        return false;
    }
}

bool YControl::OnEvent(YSystemEvent* e)
{
    const bool keyDown = e->type == YSystemEvent::KeyDown;
    if (keyDown || e->type == YSystemEvent::KeyUp) {
        auto guard = LockShared();
        switch (e->keyCode) {
        case VK_TAB:
            // Only the press moves the focus, but the release answers true as well, so both halves
            // of the keystroke are treated alike. The arrow keys below follow the same rule.
            if (keyDown) {
                if ((e->modifiers & YSystemEvent::Shift) != 0)
                    FocusPrevious();
                else
                    FocusNext();
            }
            return true;
        case VK_LEFT:
        case VK_UP:
            if (keyDown)
                FocusPrevious();
            return true;
        case VK_RIGHT:
        case VK_DOWN:
            if (keyDown)
                FocusNext();
            return true;
        case VK_ESCAPE: {
            YControl* window = topWindow;
            if (!window->closeOnEscape)
                return false;
            // Taken even when the window refuses to close.
            if (keyDown && window->CanClose())
                window->OnCloseRequest();
            return true;
        }
        default:
            return false;
        }
    }
    // The window stays open while FindShownModalWindow finds one. Otherwise a prompt opened from
    // this window, by taking the activation, would close the window beneath it.
    if (e->type == YSystemEvent::Activation && e->active == 0 && IsTopWindow() && closeWhenDeactivated && modal &&
        FindShownModalWindow(this) == nullptr)
        Close(2);
    return false;
}

void YControl::WriteHelp(YXmlItem* item)
{
    auto guard = LockShared();
    // An empty text leaves the attribute out, and the code that collects help takes a missing
    // "info" to mean that there is nothing to show.
    if (!helpText.IsEmpty() && item != nullptr)
        item->SetAttribute(YString("info"), helpText);
}

void YControl::ShowHelp(int32_t kind, YControl* control)
{
    // Only the receiver changes on the way to the top window; control remains the one that help
    // was asked for.
    if (!IsTopWindow()) {
        topWindow->ShowHelp(kind, control);
        return;
    }
    if (YWindows* windows = YWindows::Get())
        windows->ShowHelp(kind, control);
}
