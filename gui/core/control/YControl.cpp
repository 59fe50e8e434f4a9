#include "gui/core/control/YControl.h"

#include "core/YBoundary.h"
#include "core/YStringList.h"
#include "core/YXmlItem.h"
#include "graphics/YDrawer.h"
#include "gui/core/layout/YLayout.h"
#include "gui/core/control/YRenderer.h"
#include "gui/core/control/YStyle.h"
#include "gui/core/events/YSystemEvent.h"
#include "gui/core/window/YGuiThreadCheck.h"
#include "gui/core/window/YWindowSystem.h"
#include "gui/core/window/YWindows.h"
#include "system/YModule.h"
#include "system/YStream.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

// Names of unnamed controls, for the life of the process.
std::atomic<int32_t> unnamedControls{0};

void RemoveAll(YArray<YControl*>& list, const YControl* control)
{
    for (int32_t i = list.GetCount() - 1; i >= 0; --i)
        if (list[i] == control)
            list.RemoveAt(i);
}

// The renderer drops the control's cached bitmap, then the style forgets the control.
void DetachFromStyle(YControl* control)
{
    YStyle* current = control->GetStyle();
    if (current == nullptr)
        return;
    if (YRenderer* renderer = current->GetRenderer(control))
        renderer->DropBitmap(control);
    current->DetachControl(control);
}

} // namespace

void YBoolSetting::Load(const YXmlItem& item)
{
    if (!loadable)
        return;
    const YString text = item.GetAttribute(name, YString::FromInt(*value));
    const auto read = static_cast<uint8_t>(text.ToInt64());
    loaded = true;
    if (*value != read)
        *value = read;
}

YControl::YControl(YControl* parentControl, const YString& controlName)
{
    InitializeFields();
    if (!controlName.IsEmpty())
        name = controlName;
    else
        name = YString::FromInt(unnamedControls.fetch_add(1, std::memory_order_relaxed));
    parent = parentControl;
    topWindow = parent != nullptr ? parent->topWindow : this;
    if (parent != nullptr) {
        auto guard = parent->LockExclusive();
        parent->children.Add(this);
    }
}

void YControl::InitializeFields()
{
    // The member initialisers hold every other default.
    name = YString("IDNotDefined");
    closeWhenDeactivated = YControlDefaultFlag.load(std::memory_order_relaxed) ? 1 : 0;
}

YControl::~YControl()
{
    StopTimer();
    YERWLock* ownLock = IsTopWindow() ? windowLock : nullptr;
    {
        auto guard = LockExclusive();
        // Owned windows outlive their owner only as ownerless, closed windows.
        const YArray<YControl*> owned = ownedWindows;
        for (YControl* window : owned)
            window->owner = nullptr;
        ownedWindows.Clear();
        for (YControl* window : owned)
            YBoundary("YControl::~YControl", [window] { window->OnCloseRequest(); });
        delete captionContent;
        captionContent = nullptr;
        if (IsTopWindow() && nativeWindowRegistered)
            if (YWindowSystem* system = GetWindowSystem(); system != nullptr && system->IsVisible(this))
                YBoundary("YControl::~YControl", [this] { CloseWindow(); });
        if (placingLayout != nullptr)
            placingLayout->DetachControl(this);
        layouts.Clear();
        arranged = 0;
        DetachFromStyle(this);
        linkedObjects.Clear();
        while (children.GetCount() > 0)
            delete children[0];
        Unlink();
        if (IsTopWindow()) {
            YWindows* windows = YWindows::Get();
            if (nativeWindowRegistered && windows != nullptr) {
                RemoveAll(windows->windows, this);
                windows->UpdateFirstWindow();
            }
            if (owner != nullptr)
                RemoveAll(owner->ownedWindows, this);
            owner = nullptr;
            if (nativeWindowRegistered && windows != nullptr && windows->windowSystem != nullptr)
                windows->windowSystem->DestroyNativeWindow(this);
            nativeWindowRegistered = 0;
        }
        keyedTable.Reset();
    }
    if (ownLock != nullptr) {
        windowLock = nullptr;
        delete ownLock;
    }
}

void YControl::DeleteChildren()
{
    DetachFromStyle(this);
    while (children.GetCount() > 0)
        delete children[children.GetCount() - 1];
}

void YControl::Unlink()
{
    if (parent != nullptr) {
        for (int32_t i = 0; i < parent->children.GetCount(); ++i)
            if (parent->children[i] == this) {
                parent->children.Detach(i);
                break;
            }
        if (parent->clientControl == this)
            parent->clientControl = nullptr;
        if (parent->hoveredChild == this)
            parent->hoveredChild = nullptr;
        if (parent->capturedChild == this)
            parent->capturedChild = nullptr;
        if (parent->focusedChild == this)
            parent->focusedChild = nullptr;
    }
    if (topWindow != nullptr && topWindow != this) {
        if (topWindow->focusControl == this)
            topWindow->focusControl = nullptr;
        RemoveAll(topWindow->unhandledEventReceivers, this);
    }
    if (previous != nullptr && previous != this && previous->next == this)
        previous->next = next != this ? next : previous;
    if (next != nullptr && next != this && next->previous == this)
        next->previous = previous != this ? previous : next;
    previous = nullptr;
    next = nullptr;
}

YSyncGuard YControl::LockShared() const
{
    YCheckGuiThread(this);
    return YSyncGuard(topWindow != nullptr ? topWindow->windowLock : nullptr, YERWLock::ReadMode, -1);
}

YSyncGuard YControl::LockExclusive() const
{
    YCheckGuiThread(this);
    return YSyncGuard(topWindow != nullptr ? topWindow->windowLock : nullptr, YERWLock::WriteMode, -1);
}

YLock YControl::drawLock{YLock::StaticInitTag{}};

// Virtual operations.

void YControl::GetContentSize(int32_t& contentWidth, int32_t& contentHeight)
{
    contentWidth = 0;
    contentHeight = 0;
}

void YControl::GetPreferredSize(int32_t& preferredWidth, int32_t& preferredHeight)
{
    preferredWidth = 0;
    preferredHeight = 0;
    GetContentSize(preferredWidth, preferredHeight);
}

void YControl::GetStretchFlags(uint8_t& flags)
{
    flags = 0;
    if (clientControl != nullptr && clientControl->visible) {
        clientControl->GetStretchFlags(flags);
        if (flags == (StretchX | StretchY))
            return;
    }
    for (YLayout* layout : layouts)
        flags |= layout->GetStretchFlags();
}

void YControl::ComputeMinimalSize()
{
    int32_t mw, mh;
    ComputeRequirement(false, mw, mh);
    SetClientSize(widthIsMinimalWidth ? mw : std::max(width, mw), std::max(height, mh));
    minimalWidth = mw;
    minimalHeight = mh;
}

int32_t YControl::ComputePlasticSize(int32_t, int32_t)
{
    YStream::ThrowNotImplemented("compute plastic control size");
}

void YControl::AdjustClientRect(YRectangle&, YRectangle&) {}

void YControl::Arrange()
{
    if (captionType != 0 && (captionOptions & 8) != 0 && !usesParentHelp)
        UpdateShowHelpFlag();
    if (YStyle* current = GetStyle()) {
        current->PrepareControl(this);
        if (YRenderer* renderer = current->GetRenderer(this))
            renderer->Prepare(this);
    }
    arranged = 1;
    LayoutChildren();
    if (parent == nullptr) {
        visibleRect = {0, 0, GetEffectiveWidth() - 1, GetEffectiveHeight() - 1};
        return;
    }
    YRectangle rectangle;
    GetRectInParent(rectangle);
    if (overlay)
        rectangle = YIntersect(rectangle, parent->visibleRect);
    else if (layoutPlaced)
        rectangle = YIntersect(YIntersect(rectangle, parent->layoutRect), parent->visibleRect);
    else
        rectangle = YIntersect(YIntersect(rectangle, parent->clientRect), parent->visibleRect);
    const int32_t px = GetParentX(), py = GetParentY();
    visibleRect = {rectangle.left - px, rectangle.top - py, rectangle.right - px, rectangle.bottom - py};
}

void YControl::OnNativeSizeChanged(const YVector2DT<int32_t>&, const YVector2DT<int32_t>&) {}

void YControl::GetStateColor(YColor& colour, int32_t index)
{
    uint8_t state;
    GetState(state);
    if (YStyle* current = GetStyle())
        current->GetColor(colour, index, this, state);
}

void YControl::GetState(uint8_t& state)
{
    bool isEnabled = enabled;
    for (const YControl* c = this; isEnabled && c->enabledChainOpen && c->parent != nullptr; c = c->parent)
        isEnabled = c->parent->enabled;
    state = isEnabled ? StateEnabled : 0;
    if (topWindow != nullptr && topWindow->focusControl == this)
        state |= StateFocused;
    if (mouseOver && showsHover)
        state |= StateHighlighted;
    if (leftPressed && showsPressedState)
        state |= StateClicked;
}

void YControl::PaintBackground(YDrawer* drawer)
{
    if (IsTopWindow() && backgroundBitmap != nullptr) {
        drawer->BitBlt({0, 0, width - 1, height - 1}, backgroundBitmap, 0, 0, 255, YColorOp::Copy);
        return;
    }
    if (YStyle* current = GetStyle())
        current->PaintControl(this, drawer);
}

void YControl::PaintContent(YDrawer*) {}

void YControl::Actualise()
{
    InvalidateControl();
}

bool YControl::ProvidesItemHelp()
{
    return false;
}

bool YControl::NotifyChange()
{
    return onChange.Post(&YGlobalEventProcessor(), YOnNotifyParams{nullptr, this});
}

void YControl::NotifyChangeNow()
{
    onChange.FireNow(YOnNotifyParams{nullptr, this});
}

void YControl::OnCollapseChanged() {}

void YControl::OnClose()
{
    onClose.Call(YOnNotifyParams{nullptr, this});
}

void YControl::HitTestResizeBorder(uint8_t& flags, int32_t px, int32_t py)
{
    auto guard = LockShared();
    flags = 0;
    if (collapsed || backgroundBitmap != nullptr || (!resizableX && !resizableY) || IsWindowMaximized())
        return;
    const int32_t dx = std::min(px, width - px);
    const int32_t dy = std::min(py, height - py);
    const int32_t b = resizeBorderWidth;
    const int32_t border = dx <= 4 * b && dy <= 4 * b ? 4 * b : b;
    const bool embedded = topWindow->embeddedInHost;
    if (resizableX) {
        if (px > width - border)
            flags |= BorderRight;
        else if (px < border && !embedded)
            flags |= BorderLeft;
    }
    if (resizableY) {
        if (py > height - border)
            flags |= BorderBottom;
        else if (py < border && !embedded)
            flags |= BorderTop;
    }
    if (flags != 0 && VisibleChildAt(px, py) != nullptr)
        flags = 0;
}

bool YControl::OnDropFiles(const YStringList& files)
{
    return parent != nullptr ? parent->OnDropFiles(files) : false;
}

void YControl::OnTimer()
{
    RepaintNow();
}

// Names and tags.

YString YControl::GetLinkedDescription(const YControlLink* link) const
{
    return link != nullptr ? link->GetDescription() : YString();
}

void YControl::AttachTag(uint32_t key, int32_t kind, void* value)
{
    if (!tags.Insert(key, kind, value))
        throw YException(YString(), YString("Control tag table is full."), 0);
}

// Style and window.

YStyle* YControl::GetStyle() const
{
    const YControl* window = topWindow != nullptr ? topWindow : this;
    if (window->style != nullptr)
        return window->style;
    YWindows* windows = YWindows::Get();
    return windows != nullptr ? windows->defaultStyle : nullptr;
}

YWindowSystem* YControl::GetWindowSystem() const
{
    YWindows* windows = YWindows::Get();
    return windows != nullptr ? windows->windowSystem : nullptr;
}

void YControl::InitializeWindow(YControl* windowOwner, const YString& windowCaption, uint8_t taskbar,
                                const YVector2DT<int32_t>& position, const YVector2DT<int32_t>& windowSize, int32_t)
{
    windowLock = new YERWLock;
    if (windowOwner != nullptr && windowOwner->topWindow->style != nullptr)
        SetStyle(windowOwner->topWindow->style);
    topWindow = this;
    resizableX = 1;
    resizableY = 1;
    if (controlType == TypeEmpty || controlType == TypeNoBackground || controlType == TypeControl)
        controlType = TypeWindow;
    if (captionType == 0)
        captionType = CaptionLarge;
    x = position.x;
    y = position.y;
    width = std::max(1, ScaleX(windowSize.x));
    height = std::max(1, ScaleY(windowSize.y));
    YWindows* windows = YWindows::Get();
    // Without a GUI instance the window stays a tree without a native window.
    const bool native = windows != nullptr && windows->windowSystem != nullptr;
    {
        auto guard = LockExclusive();
        tabStop = 0;
        modal = 0;
        caption = windowCaption;
        if (native)
            windows->windowSystem->CreateNativeWindow(this, caption, taskbar, position, {width, height}, windowOwner);
        owner = nullptr;
        SetOwner(windowOwner);
        nativeWindowRegistered = native ? 1 : 0;
    }
    if (native) {
        windows->windows.Add(this);
        windows->UpdateFirstWindow();
    }
    unhandledEventReceivers.Add(this);
}

void YControl::SetStyle(YStyle* newStyle)
{
    auto guard = LockExclusive();
    if (newStyle == GetStyle())
        return;
    DetachStyleRecursive();
    style = newStyle;
    if (GetStyle() != nullptr)
        RefreshLayout();
}

void YControl::SetStyleRecursive(YControl* other)
{
    if (other == nullptr)
        return;
    YStyle* otherStyle = other->GetStyle();
    if (otherStyle != GetStyle())
        SetStyle(otherStyle);
}

void YControl::SetOwner(YControl* control)
{
    auto guard = LockExclusive();
    YControl* newOwner = control != nullptr ? control->topWindow : nullptr;
    if (newOwner == owner)
        return;
    if (owner != nullptr)
        RemoveAll(owner->ownedWindows, this);
    owner = newOwner;
    if (newOwner != nullptr) {
        newOwner->ownedWindows.Add(this);
        SetStyleRecursive(newOwner);
    }
    if (nativeOwnerLink)
        if (YWindowSystem* system = GetWindowSystem())
            system->SetOwnerWindow(this, newOwner, 1);
}

void YControl::RefreshLayout()
{
    minimalSizesKnown = 0;
    UpdateLayout();
}

// Tree.

bool YControl::IsShownInTree() const
{
    for (const YControl* c = this; c != nullptr; c = c->parent)
        if (!c->visible)
            return false;
    return GetEffectiveWidth() > 0 && GetEffectiveHeight() > 0;
}

void YControl::GetPath(const YControl* control, YString& path, int32_t truncation)
{
    path = YString();
    YArray<const YControl*> chain;
    for (; control != nullptr; control = control->parent)
        chain.Add(control);
    for (int32_t i = chain.GetCount() - 1; i >= 0; --i) {
        YString part = chain[i]->name;
        if (truncation >= 0 && part.GetLength() > truncation)
            part = part.Mid(0, truncation);
        if (part.IsEmpty())
            continue;
        if (!path.IsEmpty())
            path += YString("_");
        path += part;
    }
}

YControl* YControl::LinkTraversal(YControl* node, YControl* predecessor)
{
    node->previous = predecessor;
    predecessor->next = node;
    YControl* current = node;
    for (YControl* child : node->children) {
        current->next = child;
        child->previous = current;
        current = LinkTraversal(child, current);
    }
    return current;
}

void YControl::BuildTraversalOrder()
{
    auto guard = LockExclusive();
    YControl* last = LinkTraversal(this, this);
    previous = last;
    last->next = this;
}

bool YControl::DeleteChildren(int32_t first)
{
    auto guard = LockExclusive();
    if (clientControl != nullptr) {
        clientControl->layoutPlaced = 1;
        clientControl = nullptr;
    }
    ClearLayouts();
    previous = nullptr;
    next = nullptr;
    YControl* window = topWindow;
    bool focusDeleted = false;
    auto deleteChild = [&](int32_t index) {
        YControl* child = children[index];
        if (child->DeleteChildren(0))
            focusDeleted = true;
        if (window->focusControl == child)
            focusDeleted = true;
        if (capturedChild == child && child->capturedChild == nullptr && window->nativeWindowRegistered)
            if (YWindowSystem* system = GetWindowSystem())
                system->SetCapture(window, false);
        // Its destructor takes it out of the list, the window's receivers and the chains.
        delete child;
    };
    if (first == 0) {
        arranged = 0;
        DetachFromStyle(this);
        while (children.GetCount() > 0)
            deleteChild(0);
    } else {
        int32_t i = first;
        while (i < children.GetCount()) {
            if (children[i]->keep)
                ++i;
            else
                deleteChild(i);
        }
    }
    if (focusDeleted)
        window->focusControl = nullptr;
    scrollX = 0;
    scrollY = 0;
    hoveredChild = nullptr;
    capturedChild = nullptr;
    focusControl = nullptr;
    focusedChild = nullptr;
    return focusDeleted;
}

void YControl::DetachStyleRecursive()
{
    auto guard = LockExclusive();
    if (arranged) {
        arranged = 0;
        DetachFromStyle(this);
    }
    for (YControl* child : children)
        child->DetachStyleRecursive();
}

void YControl::AdaptSizesRecursive()
{
    for (YControl* child : children)
        child->AdaptSizesRecursive();
    if (adaptSize)
        ComputeMinimalSize();
}

void YControl::ApplyStyleSizesRecursive()
{
    auto guard = LockExclusive();
    if (layoutPlaced && sizedAutomatically)
        if (YStyle* current = GetStyle())
            current->GetDefaultSize(this, width, height);
    for (YControl* child : children)
        child->ApplyStyleSizesRecursive();
}

void YControl::ArrangeTree()
{
    auto guard = LockExclusive();
    if (topWindow->liveUpdate)
        ArrangeSubtree();
}

void YControl::ArrangeSubtree()
{
    Arrange();
    for (YControl* child : children)
        if (child->visible)
            child->ArrangeSubtree();
    arrangedOnce = 1;
}

void YControl::SetClientControl(YControl* control)
{
    auto guard = LockExclusive();
    if (control == clientControl)
        return;
    if (clientControl != nullptr)
        clientControl->layoutPlaced = 1;
    if (control != nullptr)
        control->layoutPlaced = 1;
    clientControl = control;
}

void YControl::ClearLayouts()
{
    auto guard = LockExclusive();
    layouts.Clear();
}

void YControl::ClearLinkedParameters()
{
    auto guard = LockExclusive();
    linkedObjects.Clear();
}

void YControl::AddLinkedParameter(YControlLink* link)
{
    auto guard = LockExclusive();
    linkedObjects.Add(link);
}

void YControl::AddUnhandledEventReceiver()
{
    auto guard = LockExclusive();
    topWindow->unhandledEventReceivers.Add(this);
}

void YControl::ClearPassive()
{
    auto guard = LockExclusive();
    passive = 0;
}

void YControl::MakeDefaultControl()
{
    auto guard = LockExclusive();
    defaultControl = 1;
    SetStdFont(1);
    AddUnhandledEventReceiver();
}

void YControl::SetHelpText(const YString& text)
{
    auto guard = LockExclusive();
    helpText = text;
}

void YControl::GetCaption(YString& text)
{
    auto guard = LockShared();
    text = caption;
}

void YControl::SetStdFont(int32_t index)
{
    auto guard = LockExclusive();
    font = index;
}

void YControl::SetControlType(int32_t type)
{
    auto guard = LockExclusive();
    controlType = type;
}

void YControl::UpdateShowHelpFlag()
{
    bool shows = !helpText.IsEmpty() || ProvidesItemHelp();
    if (!shows && !helpFromElsewhere)
        for (const YControlLink* link : linkedObjects)
            if (link->IsEnabled() && !link->GetDescription().IsEmpty()) {
                shows = true;
                break;
            }
    if (!shows)
        for (const YControl* child : children)
            if (child->visible && (!child->helpText.IsEmpty() || child->helpFromElsewhere)) {
                shows = true;
                break;
            }
    if (shows)
        captionOptions |= 8;
    else
        captionOptions &= static_cast<uint8_t>(~8);
}

// Geometry.

int32_t YControl::GetParentX() const
{
    if (overlay)
        return x;
    const int32_t scroll = parent != nullptr ? parent->scrollX : 0;
    if (layoutPlaced)
        return noScrollOffset ? x : x + scroll;
    return (parent != nullptr ? parent->clientRect.left : 0) + x + scroll;
}

int32_t YControl::GetParentY() const
{
    if (overlay)
        return y;
    const int32_t scroll = parent != nullptr ? parent->scrollY : 0;
    if (layoutPlaced)
        return noScrollOffset ? y : y + scroll;
    return (parent != nullptr ? parent->clientRect.top : 0) + y + scroll;
}

void YControl::GetRectInParent(YRectangle& rectangle) const
{
    const int32_t px = GetParentX(), py = GetParentY();
    rectangle = {px, py, px + GetEffectiveWidth() - 1, py + GetEffectiveHeight() - 1};
}

void YControl::UpdateWindowOffset()
{
    auto guard = LockExclusive();
    UpdateWindowOffsetHeld();
}

void YControl::UpdateWindowOffsetHeld()
{
    if (parent == nullptr) {
        windowX = 0;
        windowY = 0;
        return;
    }
    windowX = parent->windowX + GetParentX();
    windowY = parent->windowY + GetParentY();
}

void YControl::GetContentRect(YRectangle& rectangle)
{
    rectangle = contentRect;
    if (YStyle* current = GetStyle())
        current->AdjustContentRect(this, rectangle);
}

bool YControl::HitTest(int32_t px, int32_t py)
{
    auto guard = LockShared();
    YStyle* current = GetStyle();
    return current != nullptr && current->HitTest(this, px - windowX, py - windowY) != 0;
}

bool YControl::IsInDragArea(int32_t px, int32_t py)
{
    auto guard = LockShared();
    YStyle* current = GetStyle();
    return current != nullptr && current->IsInCaptionArea(this, px, py);
}

void YControl::ComputeRects()
{
    auto guard = LockExclusive();
    ComputeRectsHeld();
}

void YControl::ComputeRectsHeld()
{
    if (YStyle* current = GetStyle()) {
        current->ComputeRects(this, contentRect, clientRect);
    } else {
        contentRect = {0, 0, width - 1, height - 1};
        clientRect = contentRect;
    }
    AdjustClientRect(contentRect, clientRect);
    layoutRect = clientRect;
}

void YControl::LayoutChildren()
{
    auto guard = LockExclusive();
    ComputeRectsHeld();
    UpdateWindowOffsetHeld();
    YStyle* current = GetStyle();
    if (current != nullptr)
        for (YControl* child : children)
            if (child->collapsed)
                current->GetCollapsedSize(child, child->collapsedWidth, child->collapsedHeight);
    YRectangle rectangle = clientRect;
    for (YLayout* layout : layouts)
        rectangle = layout->Place(this, rectangle);
    clientRect = rectangle;
    contentRect = YIntersect(contentRect, rectangle);
    if (clientControl != nullptr)
        clientControl->PlaceInRect(clientRect);
}

void YControl::PlaceInRect(const YRectangle& rectangle)
{
    int32_t size = GetEffectiveWidth();
    x = PlaceAxis(layoutRatioX, layoutBorderX, rectangle.left, rectangle.right, (layoutPlacement & PlaceLeft) != 0,
                  (layoutPlacement & PlaceRight) != 0, size);
    width = size;
    size = GetEffectiveHeight();
    y = PlaceAxis(layoutRatioY, layoutBorderY, rectangle.top, rectangle.bottom, (layoutPlacement & PlaceTop) != 0,
                  (layoutPlacement & PlaceBottom) != 0, size);
    if (!collapsed)
        height = size;
    // Layouts place children inside the arrangement, which holds the window lock.
    UpdateWindowOffsetHeld();
}

int32_t YControl::PlaceAxis(int32_t ratio, int32_t border, int32_t low, int32_t high, bool alignStart, bool alignEnd,
                            int32_t& size) const
{
    if (ratio != 0 || plastic) {
        size = high - low + 1 - 2 * border;
        return low + border;
    }
    if (alignStart)
        return low + border;
    if (alignEnd)
        return high - size - border;
    return low + (high - size - low + 1) / 2;
}

void YControl::SetClientSize(int32_t newWidth, int32_t newHeight)
{
    auto guard = LockExclusive();
    if (newWidth == width && newHeight == height)
        return;
    const YVector2DT<int32_t> oldSize{width, height};
    width = newWidth;
    height = newHeight;
    if (IsTopWindow()) {
        if (liveUpdate)
            UpdateLayout();
        if (nativeWindowRegistered) {
            if (YWindowSystem* system = GetWindowSystem())
                system->Resize(this, width, height);
            OnNativeSizeChanged(oldSize, {width, height});
        }
        return;
    }
    if (topWindow->liveUpdate && layoutPlaced && parent != nullptr)
        parent->ArrangeTree();
}

void YControl::ApplyStyleSize()
{
    if (YStyle* current = GetStyle())
        current->GetDefaultSize(this, width, height);
    minimalWidth = 0;
    minimalHeight = 0;
}

int32_t YControl::ScaleX(int32_t value)
{
    YStyle* current = GetStyle();
    return current != nullptr ? current->ScaleX(value) : value;
}

int32_t YControl::ScaleY(int32_t value)
{
    YStyle* current = GetStyle();
    return current != nullptr ? current->ScaleY(value) : value;
}

int32_t YControl::AdjustSize(uint8_t axis, int32_t value)
{
    YStyle* current = GetStyle();
    const int32_t content = current != nullptr ? current->RemoveBorders(this, axis != 0, value) : value;
    const int32_t result = ComputePlasticSize(axis, content);
    return current != nullptr ? current->AddBorders(this, axis == 0, result) : result;
}

void YControl::ComputeRequirement(bool updating, int32_t& outerWidth, int32_t& outerHeight)
{
    YLayout::Accumulators a;
    bool nothingFills = true;
    for (YLayout* layout : layouts) {
        if (!updating)
            layout->MeasureCurrent(this, a);
        else if (layoutsGiveMinimalSize)
            layout->MeasureMinimal(this, a);
    }
    if (minimalClientWidth != 0)
        a.remainingWidth = std::max(a.remainingWidth, ScaleX(minimalClientWidth));
    if (minimalClientHeight != 0)
        a.remainingHeight = std::max(a.remainingHeight, ScaleY(minimalClientHeight));
    if (YControl* c = clientControl; c != nullptr && c->visible) {
        if (c->plastic) {
            const int32_t hA = std::max(a.remainingHeight, c->minimalHeight);
            const int32_t wA = std::max(a.remainingWidth, c->AdjustSize(1, hA));
            const int32_t wB = std::max(a.remainingWidth, c->minimalWidth);
            const int32_t hB = std::max(a.remainingHeight, c->AdjustSize(0, wB));
            auto growth = [&](int32_t w, int32_t h) {
                return std::max(0, w - a.remainingWidth) + std::max(0, h - a.remainingHeight);
            };
            if (growth(wA, hA) < growth(wB, hB)) {
                a.remainingWidth = wA;
                a.remainingHeight = hA;
            } else {
                a.remainingWidth = wB;
                a.remainingHeight = hB;
            }
        } else {
            a.remainingWidth = std::max(a.remainingWidth, c->GetEffectiveWidth());
            a.remainingHeight = std::max(a.remainingHeight, c->GetEffectiveHeight());
        }
        a.remainingWidth += 2 * c->layoutBorderX;
        a.remainingHeight += 2 * c->layoutBorderY;
        nothingFills = false;
    }
    if (freeChildrenCount)
        for (const YControl* child : children)
            if (child->visible && !child->layoutPlaced && !child->overlay) {
                a.remainingWidth = std::max(a.remainingWidth, child->x + child->GetEffectiveWidth());
                a.remainingHeight = std::max(a.remainingHeight, child->y + child->GetEffectiveHeight());
                nothingFills = false;
            }
    if (plasticAdaptSize) {
        int32_t w = a.remainingWidth, h = a.remainingHeight;
        AdaptPlasticSize(w, h);
        a.remainingWidth = std::max(a.remainingWidth, w);
        a.remainingHeight = std::max(a.remainingHeight, h);
    }
    if (nothingFills) {
        a.consumedWidth -= a.gapLeft + a.gapRight;
        a.consumedHeight -= a.gapTop + a.gapBottom;
    }
    if (!plasticAdaptSize) {
        int32_t w = 0, h = 0;
        if (updating)
            GetContentSize(w, h);
        else
            GetPreferredSize(w, h);
        a.remainingWidth = std::max(a.remainingWidth, w);
        a.remainingHeight = std::max(a.remainingHeight, h);
    }
    int32_t totalWidth = a.consumedWidth + a.remainingWidth;
    int32_t totalHeight = a.consumedHeight + a.remainingHeight;
    YStyle* current = GetStyle();
    if (current == nullptr) {
        outerWidth = totalWidth;
        outerHeight = totalHeight;
        return;
    }
    int32_t w = 0, h = 0;
    current->GetMinimalClientSize(this, w, h);
    totalWidth = std::max(totalWidth, w);
    totalHeight = std::max(totalHeight, h);
    current->GetOuterSize(this, totalWidth, totalHeight, outerWidth, outerHeight, 0);
}

void YControl::UpdateMinimalSizes()
{
    for (YControl* child : children)
        child->UpdateMinimalSizes();
    int32_t mw, mh;
    ComputeRequirement(true, mw, mh);
    if (autoDetectMinimalSize) {
        if (minimalSizeFixed) {
            mw = minimalWidth;
            mh = minimalHeight;
        } else {
            minimalWidth = mw;
            minimalHeight = mh;
        }
    }
    if (copyMinimalSizeIntoRatios) {
        layoutRatioX = minimalWidth;
        layoutRatioY = minimalHeight;
    }
    if (!sizedAutomatically || overlay)
        return;
    int32_t newWidth = shrinkToMinimal || widthIsMinimalWidth ? mw : std::max(width, mw);
    int32_t newHeight = shrinkToMinimal ? mh : std::max(height, mh);
    if (IsTopWindow() && !noStretchCheck) {
        uint8_t flags;
        GetStretchFlags(flags);
        if ((flags & StretchX) == 0)
            newWidth = mw;
        if ((flags & StretchY) == 0)
            newHeight = mh;
    }
    SetClientSize(newWidth, newHeight);
}

void YControl::AdaptPlasticSize(int32_t& minimalW, int32_t& minimalH)
{
    auto guard = LockExclusive();
    const uint8_t wasPlastic = plastic;
    plastic = 1;
    int32_t wL = minimalW, hL = 0;
    GetContentSize(wL, hL);
    hL = ComputePlasticSize(0, wL);
    YRectangle area;
    GetWorkArea(area, topWindow);
    const int32_t areaWidth = area.right - area.left + 1;
    const int32_t areaHeight = std::max(1, area.bottom - area.top + 1);
    const double ratio = static_cast<double>(areaWidth) / areaHeight * aspectFactor;
    YStyle* current = GetStyle();
    int32_t hH = ComputePlasticSize(0, current != nullptr ? current->RemoveBorders(this, false, areaWidth) : areaWidth);
    int32_t wH = ComputePlasticSize(1, hH);
    // The side whose proportion lies further from the screen's moves to the middle.
    auto distance = [ratio](int32_t h, int32_t w) {
        const double d = ratio * h / std::max(1, w);
        return d < 1 ? (d > 0 ? 1 / d : HUGE_VAL) : d;
    };
    for (int pass = 0; pass < 4; ++pass) {
        const double t = std::floor(ratio * (hH + hL) + 0.5);
        int32_t w = static_cast<int32_t>(t) / 2;
        int32_t h = ComputePlasticSize(0, w);
        w = ComputePlasticSize(1, h);
        if (w == wL || w == wH) {
            h = ComputePlasticSize(0, (wL + wH) / 2);
            w = ComputePlasticSize(1, h);
        }
        if (distance(hL, wL) > distance(hH, wH)) {
            wL = w;
            hL = h;
        } else {
            wH = w;
            hH = h;
        }
    }
    plastic = wasPlastic;
    minimalW = std::max(minimalW, wH);
    minimalH = std::max(minimalH, hH);
}

void YControl::GetWorkArea(YRectangle& area, const YControl* control)
{
    area = YRectangle();
    YWindowSystem* system = GetWindowSystem();
    if (system == nullptr)
        return;
    if (control == nullptr) {
        system->GetWorkArea(area, nullptr);
        return;
    }
    YRectangle rectangle;
    control->GetRectInParent(rectangle);
    const YVector2DT<int32_t> centre{(rectangle.left + rectangle.right) / 2, (rectangle.top + rectangle.bottom) / 2};
    system->GetWorkArea(area, &centre);
}

void YControl::CenterWindow()
{
    auto guard = LockShared();
    YRectangle area;
    GetWorkArea(area, topWindow->owner);
    SetWindowPosition({(area.left + area.right) / 2 - GetEffectiveWidth() / 2,
                       (area.top + area.bottom) / 2 - GetEffectiveHeight() / 2});
}

void YControl::MoveWindowTo(const YVector2DT<int32_t>& point)
{
    auto guard = LockExclusive();
    YRectangle area;
    if (YWindowSystem* system = GetWindowSystem())
        system->GetWorkArea(area, &point);
    YVector2DT<int32_t> position = point;
    if (position.x + width - 1 > area.right)
        position.x = area.right - width + 1;
    if (position.x < area.left)
        position.x = area.left;
    if (position.y + height - 1 > area.bottom)
        position.y = area.bottom - height + 1;
    if (position.y < area.top)
        position.y = area.top;
    SetWindowPosition(position);
}

void YControl::SetWindowPosition(const YVector2DT<int32_t>& point)
{
    YWindowSystem* system = GetWindowSystem();
    if (system != nullptr && topWindow->nativeWindowRegistered)
        system->Move(topWindow, point.x, point.y);
}

bool YControl::IsWindowMaximized()
{
    YWindowSystem* system = GetWindowSystem();
    return system != nullptr && topWindow->nativeWindowRegistered && system->IsMaximized(topWindow);
}

YControl* YControl::VisibleChildAt(int32_t px, int32_t py) const
{
    for (YControl* child : children) {
        if (!child->visible)
            continue;
        YRectangle rectangle;
        child->GetRectInParent(rectangle);
        if (px >= rectangle.left && px <= rectangle.right && py >= rectangle.top && py <= rectangle.bottom)
            return child;
    }
    return nullptr;
}

YWindow::YWindow(YControl* windowOwner, const YString& windowName, const YString& windowCaption, uint8_t taskbar)
    : YControl(nullptr, windowName)
{
    // A throw leaves through the constructor, which destroys the control part again.
    InitializeWindow(windowOwner, windowCaption, taskbar, {0, 0}, {1, 1}, 0);
}

// Repaint.

namespace {

bool IsEmptyRect(const YRectangle& r)
{
    return r.right < r.left || r.bottom < r.top;
}

} // namespace

bool YControl::AddDirtyRect(const YRectangle& rectangle)
{
    if (IsEmptyRect(rectangle) || topWindow->fullRepaint)
        return false;
    YStyle* current = GetStyle();
    YRenderer* renderer = current != nullptr ? current->GetRenderer(this) : nullptr;
    if (renderer == nullptr)
        return false;
    YLockGuard guard(drawLock, -1);
    return renderer->AddDirtyRect(this, rectangle);
}

void YControl::InvalidateControl()
{
    auto guard = LockShared();
    InvalidateRect(visibleRect);
}

void YControl::InvalidateRect(YRectangle r)
{
    r = YIntersect(r, visibleRect);
    if (!topWindow->liveUpdate || topWindow->fullRepaint || IsEmptyRect(r) || !IsShownInTree())
        return;
    if (!AddDirtyRect(r))
        return;
    if (YWindowSystem* system = GetWindowSystem())
        system->InvalidateNative(
            this, RECT{windowX + r.left, windowY + r.top, windowX + r.right + 1, windowY + r.bottom + 1}, 1);
}

void YControl::InvalidateWindow()
{
    auto guard = LockShared();
    AddDirtyRect({0, 0, GetEffectiveWidth() - 1, GetEffectiveHeight() - 1});
}

void YControl::InvalidateAll(const YArray<YControl*>& controls)
{
    for (YControl* control : controls)
        control->Actualise();
}

void YControl::PropagateDirtyRects(const YRectangle* r)
{
    auto guard = LockShared();
    if (topWindow->fullRepaint)
        return;
    YLockGuard drawGuard(drawLock, -1);
    effectiveDirtyRect = pendingDirtyRect;
    hasEffectiveDirtyRect = hasPendingDirtyRect;
    if (r != nullptr) {
        hasEffectiveDirtyRect = 1;
        YRectangle& e = effectiveDirtyRect;
        if (IsEmptyRect(e))
            e = *r;
        else if (!IsEmptyRect(*r))
            e = {std::min(e.left, r->left), std::min(e.top, r->top), std::max(e.right, r->right),
                 std::max(e.bottom, r->bottom)};
    }
    for (YControl* child : children) {
        if (!child->IsShownInTree()) {
            child->pendingDirtyRect = YRectangle();
            child->hasPendingDirtyRect = 0;
            child->hasEffectiveDirtyRect = 0;
            continue;
        }
        YRectangle inParent;
        child->GetRectInParent(inParent);
        YRectangle i = YIntersect(effectiveDirtyRect, inParent);
        if (IsEmptyRect(i)) {
            child->PropagateDirtyRects(nullptr);
            continue;
        }
        const int32_t dx = child->GetParentX();
        const int32_t dy = child->GetParentY();
        i = {i.left - dx, i.top - dy, i.right - dx, i.bottom - dy};
        child->PropagateDirtyRects(&i);
    }
    pendingDirtyRect = YRectangle();
    hasPendingDirtyRect = 0;
}

void YControl::RenderDirty()
{
    RenderSlice whole;
    whole.frame = topWindow->BeginPaintFrame();
    RenderDirty(whole);
}

uint32_t YControl::BeginPaintFrame()
{
    // 0 is no frame's: a control that was never rendered has it.
    if (++paintFrame == 0)
        paintFrame = 1;
    return paintFrame;
}

bool YControl::RenderDirty(RenderSlice& slice)
{
    auto guard = LockShared();
    if (!IsShownInTree() || renderedFrame == slice.frame)
        return true;
    YRectangle area;
    if (topWindow->fullRepaint)
        area = visibleRect;
    else if (hasEffectiveDirtyRect)
        area = YIntersect(effectiveDirtyRect, visibleRect);
    if (!IsEmptyRect(area)) {
        if (slice.hasDeadline && slice.rendered && std::chrono::steady_clock::now() >= slice.deadline)
            return false;
        YStyle* current = GetStyle();
        if (YRenderer* renderer = current != nullptr ? current->GetRenderer(this) : nullptr) {
            // One control that fails loses only its own area, not the controls after it.
            YBoundary("YControl::RenderDirty", [&] { renderer->Render(this, area); });
        }
        slice.rendered = true;
        // Rendered: a slice that goes on after a stop does not render it again.
        hasEffectiveDirtyRect = 0;
    }
    for (YControl* child : children)
        if (!child->RenderDirty(slice))
            return false;
    onPaint.FireNow(YOnNotifyParams{nullptr, this});
    renderedFrame = slice.frame;
    return true;
}

void YControl::UpdateWindowNow()
{
    auto guard = LockShared();
    if (!topWindow->liveUpdate)
        return;
    if (YWindowSystem* system = GetWindowSystem())
        system->UpdateNow(this);
}

void YControl::RepaintNow()
{
    auto guard = LockShared();
    if (!topWindow->liveUpdate)
        return;
    InvalidateControl();
    UpdateWindowNow();
}

// Pointer, capture, timer and dispatch.

YControl* YControl::ChildAt(int32_t px, int32_t py)
{
    auto guard = LockShared();
    for (YControl* child : children)
        if (child->visible && child->HitTest(px, py))
            return child;
    return nullptr;
}

YControl* YControl::DeepestChildAt(int32_t px, int32_t py)
{
    auto guard = LockShared();
    YControl* deepest = this;
    while (YControl* child = deepest->ChildAt(px, py))
        deepest = child;
    return deepest;
}

void YControl::GetMouseState(uint8_t& state)
{
    state = 0;
    if (YWindowSystem* system = GetWindowSystem())
        system->GetInputState(state);
}

void YControl::StartTimer(int32_t period)
{
    timerRunning = 1;
    auto guard = LockExclusive();
    if (YWindowSystem* system = GetWindowSystem())
        system->SetTimer(this, period);
}

void YControl::StopTimer()
{
    if (!timerRunning)
        return;
    timerRunning = 0;
    auto guard = LockExclusive();
    if (YWindowSystem* system = GetWindowSystem())
        system->SetTimer(this, 0);
}

void YControl::ResetRenderingRecursive()
{
    auto guard = LockExclusive();
    if (YStyle* current = GetStyle())
        if (YRenderer* renderer = current->GetRenderer(this))
            renderer->DropBitmap(this);
    YSystemEvent hidden;
    hidden.type = YSystemEvent::Hidden;
    DispatchEvent(&hidden);
    for (YControl* child : children)
        if (child->visible)
            child->ResetRenderingRecursive();
}

void YControl::KillFocus()
{
    auto guard = LockExclusive();
    YControl* window = topWindow;
    YControl* focused = window->focusControl;
    if (focused != nullptr) {
        YSystemEvent lost;
        lost.type = YSystemEvent::FocusLost;
        focused->DispatchEvent(&lost);
    }
    window->focusControl = nullptr;
    for (YControl* c = focused; c != nullptr && c != window; c = c->parent)
        if (c->parent != nullptr)
            c->parent->focusedChild = nullptr;
    window->focusedChild = nullptr;
}

void YControl::GetMaximalTrackSize(int32_t& trackWidth, int32_t& trackHeight) const
{
    trackWidth = resizableX ? maximalWidth : minimalWidth;
    trackHeight = resizableY ? maximalHeight : minimalHeight;
}

// Window operations.

void YControl::SetWindowBounds(const YRectangle& rectangle)
{
    auto guard = LockShared();
    if (YWindowSystem* system = GetWindowSystem())
        system->SetWindowRect(topWindow, rectangle);
}

void YControl::MaximizeWindow()
{
    ChangeWindowState(&YWindowSystem::Maximize);
}

void YControl::RestoreWindow()
{
    ChangeWindowState(&YWindowSystem::Restore);
}

void YControl::ChangeWindowState(void (YWindowSystem::*change)(YControl*))
{
    auto guard = LockExclusive();
    YControl* window = topWindow;
    if (!window->resizableX && !window->resizableY)
        return;
    if (YWindowSystem* system = GetWindowSystem()) {
        system->SetCapture(window, false);
        (system->*change)(window);
    }
    // A running drag ends with the change.
    window->resizeEdges = 0;
    window->moving = 0;
}

void YControl::PumpMessages()
{
    if (YWindowSystem* system = GetWindowSystem())
        system->ProcessPendingMessages(0);
}

void YControl::ComputeDragFrame(int32_t px, int32_t py)
{
    YControl* w = topWindow;
    // One axis: position, extent, mouse, minimal and maximal extent, the two edge bits.
    auto axis = [](int32_t position, int32_t extent, int32_t mouse, int32_t minimal, int32_t maximal, bool resizable,
                   bool lowEdge, bool highEdge, int32_t& framePosition, int32_t& frameExtent) {
        framePosition = position;
        if (lowEdge) {
            framePosition = position + mouse;
            frameExtent = extent - mouse;
            if (frameExtent < minimal) {
                framePosition = position + extent - minimal;
                frameExtent = minimal;
            }
        } else if (highEdge) {
            frameExtent = mouse;
        } else {
            frameExtent = extent;
        }
        frameExtent = std::max(minimal, std::min(resizable ? maximal : minimal, frameExtent));
    };
    axis(w->x, w->width, px, w->minimalWidth, w->maximalWidth, w->resizableX, (w->resizeEdges & BorderLeft) != 0,
         (w->resizeEdges & BorderRight) != 0, w->dragX, w->dragWidth);
    axis(w->y, w->height, py, w->minimalHeight, w->maximalHeight, w->resizableY, (w->resizeEdges & BorderTop) != 0,
         (w->resizeEdges & BorderBottom) != 0, w->dragY, w->dragHeight);
}

YControl* YControl::FindShownModalWindow(YControl* window)
{
    auto guard = window->LockShared();
    for (YControl* owned : window->ownedWindows)
        if (owned->modal && owned->IsShownInTree())
            return owned;
    for (YControl* owned : window->ownedWindows)
        if (YControl* found = FindShownModalWindow(owned))
            return found;
    return nullptr;
}

YControl* YControl::FindInnermostModalWindow(YControl* window)
{
    YControl* innermost = nullptr;
    for (YControl* found = FindShownModalWindow(window); found != nullptr; found = FindShownModalWindow(found))
        innermost = found;
    return innermost;
}

YControl* YControl::FindBlockingModalWindow()
{
    auto guard = LockShared();
    YControl* window = topWindow;
    while (!window->modal && window->owner != nullptr)
        window = window->owner;
    return FindInnermostModalWindow(window);
}

void YControl::ActivateWindow()
{
    auto guard = LockShared();
    YControl* blocking = FindBlockingModalWindow();
    if (YWindowSystem* system = GetWindowSystem())
        system->Activate(blocking != nullptr ? blocking : topWindow);
}
