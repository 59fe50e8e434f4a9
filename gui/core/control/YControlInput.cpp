// Input routing of the control tree: dispatch, press and click events, focus, hover, capture
// and the pointer.
#include "core/YObject.h"
#include "gui/core/control/YControl.h"
#include "gui/core/control/YStyle.h"
#include "gui/core/events/YSystemEvent.h"
#include "gui/core/window/YWindowSystem.h"
#include "gui/core/window/YWindows.h"

#include <cstdlib>

namespace {

// Takes the three release types as one consecutive run. DispatchEvent and PostProcessEvent
// subtract LeftUp from the type to get the button index, so the order must stay left, right,
// middle.
bool IsButtonUp(int32_t type)
{
    return type >= YSystemEvent::LeftUp && type <= YSystemEvent::MiddleUp;
}

// 0 left, 1 right, 2 middle: the pressed flag of a button event.
template <class F>
void WithPressedFlag(YControl* c, int32_t button, F&& f)
{
    // The callback gets a reference to a local copy that is written back afterwards, which also
    // works for flags that are bit-fields, since a reference cannot bind to those. An index other
    // than 0 or 1 lands on the middle button.
    switch (button) {
    case 0: {
        uint8_t v = c->leftPressed;
        f(v);
        c->leftPressed = v;
        break;
    }
    case 1: {
        uint8_t v = c->rightPressed;
        f(v);
        c->rightPressed = v;
        break;
    }
    default: {
        uint8_t v = c->middlePressed;
        f(v);
        c->middlePressed = v;
        break;
    }
    }
}

bool IsPressed(YControl* c, int32_t button)
{
    bool pressed = false;
    WithPressedFlag(c, button, [&](uint8_t& v) { pressed = v != 0; });
    return pressed;
}

void SetPressed(YControl* c, int32_t button, bool value)
{
    WithPressedFlag(c, button, [&](uint8_t& v) { v = value ? 1 : 0; });
}

} // namespace

// Whole multiples of 120 count as steps and the rest is dropped, while a smaller movement still
// gives one step in its direction: 300 gives 2, -240 gives -2, 40 gives 1, 0 gives 0.
int32_t GetWheelSteps(const YSystemEvent* event)
{
    const int32_t delta = event->wheelDelta;
    if (std::abs(delta) >= 120)
        return delta / 120;
    return delta > 0 ? 1 : (delta < 0 ? -1 : 0);
}

void ClearForcedCursor()
{
    YWindows* windows = YWindows::Get();
    if (windows == nullptr)
        return;
    // -1 is what UpdateMouseCursor reads as no forced cursor. It has to be stored before the
    // refresh below, or the refresh would pick the forced cursor again.
    windows->forcedCursor = -1;
    if (windows->windowSystem != nullptr)
        if (YControl* foreground = windows->windowSystem->GetForegroundControl())
            foreground->UpdateCursorUnderMouse();
}

// Dispatch.

int32_t YControl::DispatchEvent(YSystemEvent* e)
{
    YStyle* currentStyle = GetStyle();
    auto styleFilter = [&]() { return currentStyle != nullptr ? currentStyle->FilterEvent(this, e) : 0; };
    // The order matters: PreProcessEvent moves the focus, takes the capture and sets the pressed
    // flag before OnEvent runs, and PostProcessEvent clears the flag and posts the click after it.
    auto handleLocally = [&]() {
        PreProcessEvent(e);
        int32_t r = OnEvent(e) ? 1 : 0;
        return r | PostProcessEvent(e, r);
    };
    int32_t r = 0;
    if (e->IsMouse()) {
        YControl* h = ChildAt(e->x, e->y);
        const bool usable = h != nullptr && h->IsEnabledInTree() && h->acceptsInput;
        // The hover is brought up to date before the style filter or FilterEvent can end the
        // dispatch, so a swallowed event still moves it. Types ordered after Wheel skip this.
        if (e->type <= YSystemEvent::Wheel)
            UpdateHoverAt(e->x, e->y, h);
        if (const int32_t answer = styleFilter(); answer != 0)
            return answer;
        if (!FilterEvent(h, e)) {
            // During a capture the event follows the capturedChild links whatever lies under the
            // pointer, so a drag that leaves the control still reaches it. An answer of 0 from
            // there is not followed by local handling here.
            if (capturedChild != nullptr) {
                r = capturedChild->DispatchEvent(e);
            } else {
                bool offered = false;
                // The end of the capture chain keeps the event for itself and does not offer it to
                // a child under the pointer.
                if (usable && h->IsShownInTree() && !IsCaptureTarget()) {
                    if (const int32_t answer = h->DispatchEvent(e); answer != 0)
                        return answer;
                    offered = true;
                }
                // Reached when no child took the event. A release is handled only where the
                // matching press was recorded: RightUp minus LeftUp is 1, so rightPressed decides.
                // A button pressed elsewhere and released here therefore makes no click.
                if (!IsButtonUp(e->type) || IsPressed(this, e->type - YSystemEvent::LeftUp))
                    r = handleLocally();
                // A child that was offered the event has already chosen the pointer in its own
                // dispatch, and setting it here would overwrite that choice. The subtraction turns
                // window coordinates into control coordinates.
                if (!offered)
                    UpdateMouseCursor(e->x - windowX, e->y - windowY);
            }
        }
    } else if (e->IsKey()) {
        if (const int32_t answer = styleFilter(); answer != 0)
            return answer;
        if (FilterEvent(focusedChild, e))
            return 1;
        // Keys walk down the focusedChild links. SetFocus leaves the focus control's own link
        // null, so the walk ends there with local handling.
        if (topWindow->focusControl != nullptr && focusedChild != nullptr)
            r = focusedChild->DispatchEvent(e);
        else
            r = handleLocally();
    } else {
        if (const int32_t answer = styleFilter(); answer != 0)
            return answer;
        r = handleLocally();
    }
    // Shortcuts are tried on the way back up: the focus control looks in its own list first, and
    // an ancestor gets its turn only while the answer is still 0.
    if (r != 0)
        return r;
    if (e->type == YSystemEvent::KeyDown) {
        YOnKeyboardShortcutParams params;
        params.sender = this;
        params.keyCode = e->keyCode;
        params.modifiers = e->modifiers;
        params.x = e->x;
        params.y = e->y;
        r = keyboardShortcuts.PostShortcut(&YGlobalEventProcessor(), params) ? 1 : 0;
    } else if (e->type == YSystemEvent::KeyUp) {
        // A release is only matched, not posted, so the shortcut fires once on the key press while
        // its release still counts as handled.
        r = keyboardShortcuts.MatchShortcut(e->keyCode, e->modifiers) ? 1 : 0;
    }
    const bool atWindow = IsTopWindow();
    if (atWindow && r == 0) {
        // A receiver may leave the list while it handles the event.
        const YArray<YControl*> receivers = unhandledEventReceivers;
        for (YControl* receiver : receivers)
            if (receiver->OnUnhandledEvent(e)) {
                r = 1;
                break;
            }
    }
    if (atWindow && f1Help && e->type == YSystemEvent::KeyDown && e->keyCode == 0x70) {
        // Help goes to the deepest child at the event's position, not to the focus control, and
        // the result r is left as it was.
        YControl* under = DeepestChildAt(e->x, e->y);
        under->ShowHelp(0, under);
    }
    // A press that nobody took must not start a window move from outside the drag area.
    if (e->type >= YSystemEvent::LeftDown && e->type <= YSystemEvent::MiddleDown && !captionArea &&
        topWindow->movesOnlyFromDragArea)
        return 1;
    return r;
}

// The event is taken by value, so the shift does not reach the caller's copy. Mouse coordinates
// move by the difference of the two controls' screen origins: with this one at 100 + 10 and the
// target at 60 + 0, x grows by 50.
void YControl::DispatchMenuEvent(YControl* target, YSystemEvent event)
{
    if (event.IsMouse()) {
        event.x += windowX + topWindow->x - target->windowX - target->topWindow->x;
        event.y += windowY + topWindow->y - target->windowY - target->topWindow->y;
    }
    target->DispatchEvent(&event);
}

void YControl::RepaintState()
{
    if (showsHover && !noStateRepaint)
        InvalidateControl();
}

// The test runs in control coordinates with inclusive edges, but the click carries the event's own
// coordinates. With windowX 100 and content from 2 to 9, x 109 still counts and 110 does not. A
// captured button released outside the content thus posts nothing.
void YControl::PostClickInContent(YEvent<YOnClickParams>& click, const YSystemEvent* e)
{
    YRectangle content;
    GetContentRect(content);
    const int32_t px = e->x - windowX, py = e->y - windowY;
    if (px >= content.left && px <= content.right && py >= content.top && py <= content.bottom)
        click.PostClick(&YGlobalEventProcessor(), this, e->x, e->y);
}

// Cases that break end in RepaintState, which repaints only controls that show hover. Cases that
// return have done their own repainting or need none.
void YControl::PreProcessEvent(YSystemEvent* e)
{
    switch (e->type) {
    case YSystemEvent::LeftDown: {
        // SetFocus dispatches FocusLost and FocusGained synchronously, so both arrive before the
        // press is posted and before OnEvent sees it.
        SetFocus();
        auto guard = LockExclusive();
        if (firesPressEvent)
            PostClickInContent(onLeftPress, e);
        // Only the left button can go without capture. The pressed flag is set either way, so a
        // release that arrives over this control still counts as a click.
        if (!noAutomaticCapture)
            CaptureMouse();
        leftPressed = 1;
        break;
    }
    case YSystemEvent::RightDown:
    case YSystemEvent::MiddleDown: {
        SetFocus();
        auto guard = LockExclusive();
        CaptureMouse();
        SetPressed(this, e->type - YSystemEvent::LeftDown, true);
        break;
    }
    case YSystemEvent::LeftDoubleClick:
    case YSystemEvent::RightDoubleClick:
    case YSystemEvent::MiddleDoubleClick: {
        auto guard = LockExclusive();
        // A double click stands in for the second press, so it must set the flag as well: without
        // it DispatchEvent would skip the release that follows, and the capture taken here would
        // not be let go by it.
        CaptureMouse();
        SetPressed(this, e->type - YSystemEvent::LeftDoubleClick, true);
        break;
    }
    case YSystemEvent::MouseEnter:
        break;
    case YSystemEvent::FocusGained:
    case YSystemEvent::FocusLost:
        if (!noStateRepaint)
            InvalidateControl();
        return;
    case YSystemEvent::Activation:
        // The flag is stored before the pointer is refreshed, because UpdateMouseCursor shows
        // standard cursor 0 while the window is inactive.
        if (e->active != 0) {
            {
                auto guard = LockExclusive();
                topWindow->active = 1;
            }
            UpdateCursorUnderMouse();
        } else {
            auto guard = LockExclusive();
            topWindow->active = 0;
        }
        return;
    default:
        return;
    }
    RepaintState();
}

// Hands the result back unchanged, and runs whatever OnEvent answered, so a handled release still
// ends the capture and posts its click.
int32_t YControl::PostProcessEvent(YSystemEvent* e, int32_t result)
{
    switch (e->type) {
    case YSystemEvent::LeftUp:
    case YSystemEvent::RightUp:
    case YSystemEvent::MiddleUp: {
        const int32_t button = e->type - YSystemEvent::LeftUp;
        {
            // The flag is cleared before the repaint is asked for, so the control is drawn as
            // released.
            auto guard = LockExclusive();
            SetPressed(this, button, false);
        }
        ReleaseMouse();
        RepaintState();
        // The release after a double click passes here too, so that sequence posts a click, a
        // double click and another click.
        PostClickInContent(button == 0 ? onLeftClick : (button == 1 ? onRightClick : onMiddleClick), e);
        break;
    }
    case YSystemEvent::LeftDoubleClick:
        PostClickInContent(onLeftDoubleClick, e);
        break;
    case YSystemEvent::RightDoubleClick:
        PostClickInContent(onRightDoubleClick, e);
        break;
    case YSystemEvent::MiddleDoubleClick:
        PostClickInContent(onMiddleDoubleClick, e);
        break;
    case YSystemEvent::MouseLeave: {
        {
            // Forgetting the presses means that a release arriving after the pointer left is not
            // handled here and makes no click.
            auto guard = LockExclusive();
            leftPressed = 0;
            rightPressed = 0;
            middlePressed = 0;
        }
        RepaintState();
        break;
    }
    default:
        break;
    }
    return result;
}

// Focus.

void YControl::SetFocus()
{
    // FocusNext and SetEnabled come here with the exclusive lock already held, and the events
    // below are dispatched under it, so the lock must allow nested entry by one thread.
    auto guard = LockExclusive();
    YControl* window = topWindow;
    // The top window is activated even when the focus then stays where it is.
    if (this == window)
        ActivateWindow();
    if (window->focusControl == this || !CanTakeFocus())
        return;
    YControl* old = window->focusControl;
    // The new focus and its path are complete before any event goes out, so handlers of FocusLost
    // already see the new state. For a button in a panel, the loop points the panel at the button
    // and the top window at the panel.
    window->focusControl = this;
    focusedChild = nullptr;
    for (YControl* c = this; c->parent != nullptr; c = c->parent)
        c->parent->focusedChild = c;
    if (old != nullptr) {
        YSystemEvent lost;
        lost.type = YSystemEvent::FocusLost;
        old->DispatchEvent(&lost);
    }
    YSystemEvent gained;
    gained.type = YSystemEvent::FocusGained;
    DispatchEvent(&gained);
}

// Being hidden does not matter while the window itself is not visible, so the focus can be chosen
// before the window is shown.
bool YControl::CanTakeFocus()
{
    auto guard = LockShared();
    return tabStop && IsEnabledInTree() && acceptsInput && (IsShownInTree() || !IsWindowVisible());
}

YControl* YControl::FindNextFocusable()
{
    auto guard = LockShared();
    if (next == nullptr)
        return nullptr;
    // Works for a ring of siblings and for an open list: the walk ends at this control or at null.
    // In a ring A, B, C with B disabled, A finds C. With no candidate the answer is this control,
    // even if it cannot take the focus itself.
    for (YControl* c = next; c != nullptr && c != this; c = c->next)
        if (c->CanTakeFocus())
            return c;
    return this;
}

YControl* YControl::FindPreviousFocusable()
{
    auto guard = LockShared();
    if (previous == nullptr)
        return nullptr;
    for (YControl* c = previous; c != nullptr && c != this; c = c->previous)
        if (c->CanTakeFocus())
            return c;
    return this;
}

void YControl::FocusNext()
{
    auto guard = LockExclusive();
    if (YControl* target = FindNextFocusable())
        target->SetFocus();
}

void YControl::FocusPrevious()
{
    auto guard = LockExclusive();
    if (YControl* target = FindPreviousFocusable())
        target->SetFocus();
}

bool YControl::IsFocusControl()
{
    auto guard = LockShared();
    return topWindow->focusControl == this;
}

bool YControl::IsOnFocusPath()
{
    auto guard = LockShared();
    // Without a focus control nothing is on the path, whatever focusedChild links remain.
    // Otherwise the walk starts at the top window, so ancestors of the focus control count as
    // well.
    if (topWindow->focusControl == nullptr)
        return false;
    for (YControl* c = topWindow; c != nullptr; c = c->focusedChild)
        if (c == this)
            return true;
    return false;
}

bool YControl::IsEnabledInTree()
{
    auto guard = LockShared();
    if (!enabled)
        return false;
    // An enabled control still counts as disabled if an ancestor is disabled, or if a parent on
    // the way has passesEnabledToChildren off. The second rule spares a child with captionArea
    // set, but that parent must still be enabled.
    for (const YControl* c = this; c->parent != nullptr; c = c->parent) {
        const YControl* p = c->parent;
        if ((!p->passesEnabledToChildren && !c->captionArea) || !p->enabled)
            return false;
    }
    return true;
}

void YControl::SetEnabled(bool value)
{
    auto guard = LockExclusive();
    // This return also ends the recursion when two controls are linked to each other, since the
    // flag is stored before the linked control is called.
    if ((enabled != 0) == value)
        return;
    enabled = value ? 1 : 0;
    InvalidateControl();
    if (linkedControl != nullptr)
        linkedControl->SetEnabled(value);
    // The control is already disabled at this point, so CanTakeFocus refuses it and its
    // descendants while a sibling is looked for.
    if (!value && IsOnFocusPath())
        FocusNext();
}

// Hover.

void YControl::SetHoverChild(YControl* child)
{
    auto guard = LockExclusive();
    if (child == hoveredChild)
        return;
    // The old child leaves before the new one is stored. The new child gets no MouseEnter from
    // here; its own UpdateHoverAt sends that once an event is dispatched to it.
    if (hoveredChild != nullptr)
        hoveredChild->OnMouseLeave();
    hoveredChild = child;
}

void YControl::UpdateHoverAt(int32_t px, int32_t py, YControl* child)
{
    {
        auto guard = LockShared();
        // Hover stands still during a capture or a window drag. The shared guard has its own block
        // so that it is released before the exclusive lock is taken.
        if (capturedChild != nullptr || topWindow->dragging || IsCaptureTarget())
            return;
    }
    auto guard = LockExclusive();
    SetHoverChild(child != nullptr ? child : ChildAt(px, py));
    YWindowSystem* system = GetWindowSystem();
    const int32_t capabilities = system != nullptr ? system->GetCapabilities() : 0;
    // With this bit set, a position outside the control does not lead to OnMouseLeave here.
    // Without a window system the capabilities are 0 and HitTest decides both ways.
    if ((capabilities & 1) != 0) {
        // The window system reports leaving by itself.
        if (!mouseOver)
            OnMouseEnter();
    } else if (HitTest(px, py)) {
        if (!mouseOver)
            OnMouseEnter();
    } else if (mouseOver) {
        OnMouseLeave();
    }
}

// Reads the pointer afresh and sends the event through DispatchEvent, so the style and the filters
// see entering and leaving like other events.
void YControl::SendPointerEvent(int32_t type)
{
    YSystemEvent event;
    event.type = type;
    YVector2DT<int32_t> point;
    GetCursorPositionInWindow(point);
    event.x = point.x;
    event.y = point.y;
    GetMouseState(event.modifiers);
    DispatchEvent(&event);
}

void YControl::OnMouseEnter()
{
    auto guard = LockExclusive();
    // Stored before the event goes out, so a hover update made while it is handled does not send a
    // second MouseEnter.
    mouseOver = 1;
    if (parent != nullptr)
        parent->hoveredChild = this;
    SendPointerEvent(YSystemEvent::MouseEnter);
    if (IsTopWindow())
        if (YWindowSystem* system = GetWindowSystem(); system != nullptr && nativeWindowRegistered)
            system->TrackMouseLeave(this, 1);
}

void YControl::OnMouseLeave()
{
    auto guard = LockExclusive();
    if (IsTopWindow())
        if (YWindowSystem* system = GetWindowSystem(); system != nullptr && nativeWindowRegistered)
            system->TrackMouseLeave(this, 0);
    // The path below leaves first.
    SetHoverChild(nullptr);
    mouseOver = 0;
    capturedChild = nullptr;
    // The parent may already point at another child, and that link must survive.
    if (parent != nullptr && parent->hoveredChild == this)
        parent->hoveredChild = nullptr;
    SendPointerEvent(YSystemEvent::MouseLeave);
}

void YControl::OnCaptureLost()
{
    auto guard = LockExclusive();
    // The chain is undone from its far end, so the captured control gets its MouseLeave before its
    // ancestors.
    if (capturedChild != nullptr)
        capturedChild->OnCaptureLost();
    mouseOver = 0;
    capturedChild = nullptr;
    // The hovered path is cleared without OnMouseLeave for the controls on it; the event below
    // goes to this control, where it resets the pressed flags.
    for (YControl* c = this; c != nullptr;) {
        YControl* below = c->hoveredChild;
        c->hoveredChild = nullptr;
        c->mouseOver = 0;
        c = below;
    }
    SendPointerEvent(YSystemEvent::MouseLeave);
    YVector2DT<int32_t> point;
    GetCursorPositionInWindow(point);
    // Hover is rebuilt from the real pointer position. In a nested call the parent still points
    // here, so IsCaptureTarget holds and UpdateHoverAt returns at once; the outermost call does
    // the work.
    UpdateHoverAt(point.x, point.y, nullptr);
}

// Capture.

void YControl::CaptureMouse()
{
    auto guard = LockExclusive();
    // A null link marks this control as the end of the chain. The ancestors then link down to it,
    // and the top window takes the system capture on behalf of the whole path.
    capturedChild = nullptr;
    if (parent != nullptr)
        parent->LinkCaptureChain(this);
    else if (YWindowSystem* system = GetWindowSystem())
        system->SetCapture(this, true);
}

void YControl::LinkCaptureChain(YControl* child)
{
    capturedChild = child;
    // Hover updates are suspended during a capture, so the hover is put on the captured path now.
    if (hoveredChild != child)
        SetHoverChild(child);
    if (parent != nullptr)
        parent->LinkCaptureChain(this);
    else if (YWindowSystem* system = GetWindowSystem())
        system->SetCapture(this, true);
}

void YControl::ReleaseMouse()
{
    auto guard = LockExclusive();
    // Clears the links of all ancestors, not just the parent's, and the top window gives the
    // system capture back. The caller's exclusive lock covers the whole climb.
    if (parent != nullptr)
        parent->UnlinkCaptureChain();
    else if (YWindowSystem* system = GetWindowSystem())
        system->SetCapture(this, false);
}

void YControl::UnlinkCaptureChain()
{
    capturedChild = nullptr;
    if (parent != nullptr)
        parent->UnlinkCaptureChain();
    else if (YWindowSystem* system = GetWindowSystem())
        system->SetCapture(this, false);
}

bool YControl::IsCaptureTarget()
{
    auto guard = LockShared();
    // True for the last link only: with top window, panel and button in the chain, the button
    // qualifies and the panel does not. A control without a parent never does.
    return parent != nullptr && parent->capturedChild == this && capturedChild == nullptr;
}

// Pointer.

int32_t YControl::GetCursor(int32_t px, int32_t py, YCursor*& custom)
{
    if (IsTopWindow()) {
        uint8_t edges = 0;
        HitTestResizeBorder(edges, px, py);
        // Edges from both directions mean a corner: left with top gives 10, left alone 12, top
        // alone 11, and no edge 0.
        const bool horizontal = (edges & (BorderLeft | BorderRight)) != 0;
        const bool vertical = (edges & (BorderTop | BorderBottom)) != 0;
        if (horizontal && vertical)
            return 10;
        if (horizontal)
            return 12;
        return vertical ? 11 : 0;
    }
    if (firesPressEvent)
        return 4;
    // The position is moved into the parent's coordinates: 5 in a control placed at 20 becomes 25.
    if (passesCursorToParent && parent != nullptr)
        return parent->GetCursor(px + GetParentX(), py + GetParentY(), custom);
    return 0;
}

void YControl::UpdateMouseCursor(int32_t px, int32_t py)
{
    auto guard = LockShared();
    YWindows* windows = YWindows::Get();
    YWindowSystem* system = GetWindowSystem();
    YStyle* currentStyle = GetStyle();
    if (windows == nullptr || system == nullptr || !topWindow->nativeWindowRegistered)
        return;
    uint8_t state = 0;
    GetState(state);
    YCursor* shown = nullptr;
    // A forced cursor wins even in an inactive window; an inactive window comes next; only then is
    // the control asked, and a custom cursor it supplies beats the index it returns.
    if (windows->forcedCursor != -1) {
        shown = currentStyle != nullptr ? currentStyle->GetStdCursor(windows->forcedCursor, this, state) : nullptr;
    } else if (!topWindow->active) {
        shown = currentStyle != nullptr ? currentStyle->GetStdCursor(0, this, state) : nullptr;
    } else {
        YCursor* custom = nullptr;
        const int32_t index = GetCursor(px, py, custom);
        shown = custom != nullptr
                    ? custom
                    : (currentStyle != nullptr ? currentStyle->GetStdCursor(index, this, state) : nullptr);
    }
    system->SetCursor(topWindow, shown);
}

void YControl::UpdateCursorUnderMouse()
{
    auto guard = LockShared();
    YVector2DT<int32_t> point;
    GetCursorPositionInWindow(point);
    if (!HitTest(point.x, point.y))
        return;
    YControl* under = DeepestChildAt(point.x, point.y);
    under->UpdateMouseCursor(point.x - under->windowX, point.y - under->windowY);
}

void YControl::GetCursorScreenPosition(YVector2DT<int32_t>& point)
{
    point = {0, 0};
    if (YWindowSystem* system = GetWindowSystem())
        system->GetCursorPos(point);
}

void YControl::GetCursorPositionInWindow(YVector2DT<int32_t>& point)
{
    auto guard = LockShared();
    point = {0, 0};
    YWindowSystem* system = GetWindowSystem();
    if (system != nullptr && topWindow->nativeWindowRegistered)
        system->GetCursorPosInWindow(topWindow, point);
}

void YControl::GetCursorPositionInControl(YVector2DT<int32_t>& point)
{
    auto guard = LockShared();
    GetCursorPositionInWindow(point);
    point.x -= windowX;
    point.y -= windowY;
}

void YControl::GetScreenPosition(YVector2DT<int32_t>& point)
{
    auto guard = LockShared();
    YVector2DT<int32_t> screen, inWindow;
    GetCursorScreenPosition(screen);
    GetCursorPositionInWindow(inWindow);
    // The two readings of the pointer give the window's place on the screen: 500 on screen and 120
    // in the window put the window at 380, and a windowX of 30 makes the control's x 410.
    point = {screen.x + windowX - inWindow.x, screen.y + windowY - inWindow.y};
}

bool YControl::SetMousePosition(int32_t px, int32_t py)
{
    auto guard = LockShared();
    if (YTabletMode.load(std::memory_order_relaxed) != 0)
        return false;
    YWindowSystem* system = GetWindowSystem();
    if (system == nullptr || !topWindow->nativeWindowRegistered)
        return false;
    return system->SetCursorPosInWindow(topWindow, {px + windowX, py + windowY});
}

YFont* YControl::GetFont()
{
    uint8_t state = 0;
    GetState(state);
    YStyle* currentStyle = GetStyle();
    return currentStyle != nullptr ? currentStyle->GetStdFont(font, this, state) : nullptr;
}
