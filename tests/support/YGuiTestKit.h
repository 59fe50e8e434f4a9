#pragma once
// Test kit of the GUI tests: a fill style that measures with fixed borders and paints every
// control in a colour of its own, a drawer that records its calls, a column layout, an
// in-memory window system, and an environment that installs a GUI instance with them.
#include "graphics/YBitmap.h"
#include "graphics/YDrawerToYBitmap.h"
#include "gui/core/control/YControl.h"
#include "gui/core/layout/YLayout.h"
#include "gui/core/control/YRenderer.h"
#include "gui/core/control/YStyle.h"
#include "gui/core/window/YWindowSystem.h"
#include "gui/core/window/YWindows.h"
#include "support/YGuiInstanceScope.h"
#include "support/YScopedServices.h"
#include "system/YModule.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Borders of Border pixels on every side, a caption of CaptionHeight above the client area
// of controls with a caption type, default size DefaultWidth x DefaultHeight; layout
// spacing (metric 0) Spacing, every other metric its index unless metrics holds it; every
// standard font is font and every standard icon icon (both null unless set, not owned).
// PaintControl fills the
// control's whole rectangle with its colour (Colour) and records the call; FilterEvent
// records and consumes nothing.
class YFillStyle : public YStyle
{
public:
    static constexpr int32_t Border = 2;
    static constexpr int32_t CaptionHeight = 10;
    static constexpr int32_t DefaultWidth = 40;
    static constexpr int32_t DefaultHeight = 20;
    static constexpr int32_t Spacing = 4;
    static constexpr uint32_t DefaultColour = 0xFF808080u;

    struct EventCall
    {
        YControl* control;
        YSystemEvent* event;
    };

    YFillStyle() { renderer = new YRenderer_YBitmap(false, true); }

    // The control's own colour (DefaultColour unless set).
    void SetColour(const YControl* control, uint32_t colour) { colours_[control] = colour; }
    uint32_t Colour(const YControl* control) const
    {
        auto found = colours_.find(control);
        return found != colours_.end() ? found->second : DefaultColour;
    }
    int32_t Caption(const YControl* control) const { return control->captionType != 0 ? CaptionHeight : 0; }

    std::vector<YControl*> painted;
    std::vector<EventCall> filtered;
    std::map<int32_t, int32_t> metrics;
    YFont* font = nullptr;
    YBitmap* icon = nullptr;
    std::vector<YControl*> detached;

    void GetDescription(YStyleDescription& description) override { description.name = YString("YFillStyle"); }
    void LoadResources(YStream&) override {}
    void SaveResources(YStream&) override {}
    YBitmap* GetStdIcon(int32_t, YControl*, uint8_t) override { return icon; }
    YBitmap* GetStdBitmap(int32_t, YControl*, uint8_t) override { return nullptr; }
    YFont* GetStdFont(int32_t, YControl*, uint8_t) override { return font; }
    YCursor* GetStdCursor(int32_t, YControl*, uint8_t) override { return nullptr; }
    void GetColor(YColor& colour, int32_t, YControl* control, uint8_t) override
    {
        colour = YColor::FromValue(Colour(control));
    }
    int32_t GetMetric(int32_t metric) override
    {
        if (auto found = metrics.find(metric); found != metrics.end())
            return found->second;
        return metric == 0 ? Spacing : metric;
    }
    void ApplyCaptionToRect(YControl* control, YRectangle& rectangle) override
    {
        if (control->captionType != 0)
            rectangle.top = CaptionHeight;
    }
    int32_t AddBorders(YControl*, bool, int32_t size) override { return size + 2 * Border; }
    int32_t RemoveBorders(YControl*, bool, int32_t size) override { return size - 2 * Border; }
    void ComputeRects(YControl* control, YRectangle& outer, YRectangle& client) override
    {
        outer = {Border, Border + Caption(control), control->GetEffectiveWidth() - 1 - Border,
                 control->GetEffectiveHeight() - 1 - Border};
        client = outer;
    }
    uint8_t HitTest(YControl* control, int32_t x, int32_t y) override
    {
        const YRectangle& v = control->visibleRect;
        return x >= v.left && x <= v.right && y >= v.top && y <= v.bottom ? 1 : 0;
    }
    bool IsInCaptionArea(YControl* control, int32_t, int32_t y) override
    {
        return y < Border + Caption(control);
    }
    void GetMinimalClientSize(YControl*, int32_t& width, int32_t& height) override
    {
        width = 0;
        height = 0;
    }
    void GetDefaultSize(YControl*, int32_t& width, int32_t& height) override
    {
        width = DefaultWidth;
        height = DefaultHeight;
    }
    void GetCollapsedSize(YControl* control, int32_t& width, int32_t& height) override
    {
        width = 0;
        height = control->captionType != 0 ? CaptionHeight : 2 * Border;
    }
    YControl* GetCaptionInstance(YControl*, YCaptionButton*) override { return nullptr; }
    void GetOuterSize(YControl* control, int32_t clientWidth, int32_t clientHeight, int32_t& outerWidth,
                      int32_t& outerHeight, int32_t) override
    {
        outerWidth = clientWidth + 2 * Border;
        outerHeight = clientHeight + 2 * Border + Caption(control);
    }
    void PrepareControl(YControl*) override {}
    int32_t FilterEvent(YControl* control, YSystemEvent* event) override
    {
        filtered.push_back({control, event});
        return 0;
    }
    // Writes the pixels itself, so that pixel tests do not depend on the drawer's kernels.
    void PaintControl(YControl* control, YDrawer* drawer) override
    {
        painted.push_back(control);
        if (auto* bitmapDrawer = dynamic_cast<YDrawerToYBitmap*>(drawer); bitmapDrawer && bitmapDrawer->GetBitmap())
            bitmapDrawer->GetBitmap()->SetRectangle(
                {0, 0, control->GetEffectiveWidth() - 1, control->GetEffectiveHeight() - 1}, Colour(control));
        else
            drawer->FillRectangle({0, 0, control->GetEffectiveWidth() - 1, control->GetEffectiveHeight() - 1},
                                  YColor::FromValue(Colour(control)), YColorOp::Copy);
    }
    void DetachControl(YControl* control) override
    {
        detached.push_back(control);
        colours_.erase(control);
    }
    void AdjustContentRect(YControl*, YRectangle&) override {}
    double GetTrackerPosition(YControl*, int32_t) override { return 0; }
    void GetTrackerButtonRect(YRectangle& rectangle, YControl*) override { rectangle = YRectangle(); }
    void OnScrollBarMouse(YControl*, YSystemEvent*) override {}
    int32_t GetScrollBarCursor(YControl*, int32_t, int32_t, int32_t) override { return 0; }
    void DrawCheckMark(YControl*, YDrawer*, int32_t, const YRectangle&) override {}
    void DrawListItem(YControl*, YDrawer*, const YRectangle&, int32_t, bool) override {}
    void DrawTreeExpander(YControl*, YDrawer*, const YRectangle&, int32_t, int32_t, bool) override {}
    void DrawTreeLine(YControl*, YDrawer*, int32_t, int32_t, int32_t, int32_t) override {}
    void DrawTab(YControl*, YDrawer*, int32_t, int32_t, int32_t, int32_t, bool) override {}
    void DrawMenuBarItem(YControl*, YDrawer*, int32_t, int32_t, int32_t, int32_t, bool, bool) override {}
    void DrawSplitter(YControl*, YDrawer*, int32_t, int32_t, int32_t, int32_t, int32_t, bool) override {}

private:
    std::map<const YControl*, uint32_t> colours_;
};

// Records the drawing calls it gets as text lines ("fill 0 0 9 9 ff808080", "blit ...").
class YRecordingDrawer : public YDrawer
{
public:
    YRecordingDrawer() = default;

    std::vector<std::string> calls;

    int32_t GetWidth() const override { return 0; }
    int32_t GetHeight() const override { return 0; }
    YRectangle GetClipRectangle() const override { return clip_; }
    void SetClipRectangle(const YRectangle& rectangle) override
    {
        clip_ = rectangle;
        calls.push_back("clip " + Text(rectangle));
    }
    void BitBlt(YRectangle destination, YBitmap*, int32_t sourceX, int32_t sourceY, int32_t alpha,
                YColorOp op) override
    {
        calls.push_back("blit " + Text(destination) + " from " + std::to_string(sourceX) + " " +
                        std::to_string(sourceY) + " alpha " + std::to_string(alpha) + " op " +
                        std::to_string(static_cast<int>(op)));
    }
    void FillRectangle(YRectangle rectangle, YColor colour, YColorOp op) override
    {
        calls.push_back("fill " + Text(rectangle) + " " + Hex(colour.GetValue()) + " op " +
                        std::to_string(static_cast<int>(op)));
    }
    void Rectangle(YRectangle rectangle, YColor colour, YColorOp op) override
    {
        calls.push_back("frame " + Text(rectangle) + " " + Hex(colour.GetValue()) + " op " +
                        std::to_string(static_cast<int>(op)));
    }

    static std::string Text(const YRectangle& r)
    {
        return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
               std::to_string(r.bottom);
    }

private:
    static std::string Hex(uint32_t value)
    {
        static const char digits[] = "0123456789abcdef";
        std::string text(8, '0');
        for (int i = 7; i >= 0; --i, value >>= 4)
            text[i] = digits[value & 15];
        return text;
    }

    YRectangle clip_;
};

// Stacks its visible children top to bottom at their current heights, Spacing apart, over
// the whole width; the strip it used is taken off the top of the rectangle.
class YColumnLayout : public YLayout
{
public:
    explicit YColumnLayout(YControl* control) : YLayout(control) {}

    YRectangle Place(YControl*, const YRectangle& rectangle) override
    {
        const int32_t spacing = GetSpacing();
        int32_t y = rectangle.top;
        bool any = false;
        for (YControl* child : children) {
            if (!child->visible)
                continue;
            const int32_t h = child->GetEffectiveHeight();
            child->PlaceInRect({rectangle.left, y, rectangle.right, y + h - 1});
            y += h + spacing;
            any = true;
        }
        if (!any)
            return rectangle;
        return {rectangle.left, y, rectangle.right, rectangle.bottom};
    }
    void Measure(YControl*, Accumulators& a, const SizeComputer& computer) override
    {
        const int32_t spacing = GetSpacing();
        int32_t widest = 0, total = 0;
        for (YControl* child : children) {
            if (!child->visible)
                continue;
            widest = std::max(widest, computer.GetWidth(child));
            total += computer.GetHeight(child) + spacing;
        }
        if (total == 0)
            return;
        a.consumedHeight += total;
        a.remainingHeight = std::max(0, a.remainingHeight - total);
        a.gapBottom = spacing;
        a.remainingWidth = std::max(a.remainingWidth, widest);
    }
};

// Native windows kept in memory: each window's screen rectangle (inclusive), state and a back
// buffer that GetWindowDrawer draws into. The work area is WorkArea.
class YTestWindowSystem : public YWindowSystem
{
public:
    struct Native
    {
        YRectangle rectangle;
        YString title;
        HWND host = nullptr;
        bool visible = false;
        bool maximized = false;
        bool minimized = false;
        YRectangle restored;
        std::unique_ptr<YBitmap> backBuffer;
        std::unique_ptr<YDrawerToYBitmap> drawer;
    };

    YRectangle workArea{0, 0, 1919, 1079};
    YWindows* owner = nullptr;
    std::map<YControl*, Native> natives;
    std::vector<std::string> calls;

    // The window's back buffer at its current size (made on first use).
    YBitmap& BackBuffer(YControl* window)
    {
        Native& native = natives.at(window);
        const YRectangle& r = native.rectangle;
        if (!native.backBuffer) {
            native.backBuffer = std::make_unique<YBitmap>();
            native.drawer = std::make_unique<YDrawerToYBitmap>(native.backBuffer.get());
        }
        native.backBuffer->Create(r.right - r.left + 1, r.bottom - r.top + 1, false);
        return *native.backBuffer;
    }

    int32_t GetCapabilities() override { return 2; }
    void GetDescription(YWindowSystemDescription& description) override { description.name = YString("test"); }
    ATOM RegisterWindowClass(YWindows* windows) override
    {
        owner = windows;
        return 1;
    }
    void GetWorkArea(YRectangle& area, const YVector2DT<int32_t>*) override { area = workArea; }
    void SetInputFlags(uint8_t, uint8_t) override {}
    LONG_PTR CreateNativeWindow(YControl* window, const YString& title, uint8_t, const YVector2DT<int32_t>& position,
                                const YVector2DT<int32_t>& size, YControl*) override
    {
        Native& native = natives[window];
        native.rectangle = {position.x, position.y, position.x + size.x - 1, position.y + size.y - 1};
        native.title = title;
        calls.push_back("create");
        return 1;
    }
    void DestroyNativeWindow(YControl* window) override
    {
        natives.erase(window);
        calls.push_back("destroy");
    }
    void ReservedSlot8() override {}
    void SetOwnerWindow(YControl*, YControl* windowOwner, uint8_t) override
    {
        calls.push_back(windowOwner != nullptr ? "owner" : "owner none");
    }
    void SetHostParent(YControl* window, HWND host) override { natives.at(window).host = host; }
    HWND GetNativeHandle(YControl*) override { return nullptr; }
    int32_t ReservedSlot12() override { return 0; }
    bool IsVisible(YControl* window) override { return natives.at(window).visible; }
    void UpdateCaption(YControl* window) override { natives.at(window).title = window->caption; }
    void Move(YControl* window, int32_t x, int32_t y) override
    {
        YRectangle& r = natives.at(window).rectangle;
        r = {x, y, x + r.right - r.left, y + r.bottom - r.top};
        calls.push_back("move " + std::to_string(x) + " " + std::to_string(y));
    }
    void Resize(YControl* window, int32_t width, int32_t height) override
    {
        YRectangle& r = natives.at(window).rectangle;
        r.right = r.left + std::max(0, width) - 1;
        r.bottom = r.top + std::max(0, height) - 1;
        calls.push_back("resize " + std::to_string(width) + " " + std::to_string(height));
    }
    void SetWindowRect(YControl* window, const YRectangle& rectangle) override
    {
        natives.at(window).rectangle = rectangle;
    }
    void SetWindowShape(YControl*, const YAlphaMask&) override { calls.push_back("shape"); }
    void GetWindowRect(YControl* window, YRectangle& rectangle) override { rectangle = natives.at(window).rectangle; }
    void Maximize(YControl* window) override
    {
        Native& native = natives.at(window);
        if (!native.maximized)
            native.restored = native.rectangle;
        native.maximized = true;
        native.rectangle = workArea;
    }
    void Restore(YControl* window) override
    {
        Native& native = natives.at(window);
        if (native.maximized)
            native.rectangle = native.restored;
        native.maximized = false;
        native.minimized = false;
    }
    void Minimize(YControl* window) override { natives.at(window).minimized = true; }
    bool IsMaximized(YControl* window) override { return natives.at(window).maximized; }
    bool IsMinimized(YControl* window) override { return natives.at(window).minimized; }
    void Show(YControl* window) override { natives.at(window).visible = true; }
    void Hide(YControl* window) override { natives.at(window).visible = false; }
    void Activate(YControl*) override { calls.push_back("activate"); }
    YControl* GetForegroundControl() override { return nullptr; }
    int32_t ProcessPendingMessages(int32_t) override { return 0; }
    void RunModalLoop(YControl*) override {}
    void EndModal(YControl* window, int32_t result) override
    {
        if (window->modalResult == 0)
            window->modalResult = result;
    }
    void RunMessageLoop() override {}
    void Quit() override {}
    // From the force-execute thread.
    void WakeGuiThread() override { ++wakes; }
    void DrawDragFrame(YControl*, int32_t x, int32_t y, int32_t width, int32_t height, uint8_t word) override
    {
        calls.push_back("frame " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) + " " +
                        std::to_string(height) + " " + std::to_string(word));
    }
    void InvalidateNative(YControl*, const RECT& r, uint8_t now) override
    {
        calls.push_back((now != 0 ? "invalidate " : "post invalidate ") + std::to_string(r.left) + " " +
                        std::to_string(r.top) + " " + std::to_string(r.right) + " " + std::to_string(r.bottom));
    }
    void UpdateNow(YControl*) override { calls.push_back("update"); }
    YDrawer* GetWindowDrawer(YControl* window) override
    {
        BackBuffer(window);
        return natives.at(window).drawer.get();
    }
    bool CopyWindowToBitmap(YControl* window, YBitmap* target) override
    {
        target->CopyFrom(BackBuffer(window));
        target->SetAlpha(255);
        return true;
    }
    void SetCapture(YControl*, bool flag) override { calls.push_back(flag ? "capture" : "release capture"); }
    void SetCursor(YControl*, YCursor* shown) override { cursors.push_back(shown); }
    void GetCursorPos(YVector2DT<int32_t>& point) override { point = cursor; }
    void GetCursorPosInWindow(YControl* window, YVector2DT<int32_t>& point) override
    {
        const YRectangle& r = natives.at(window).rectangle;
        point = {cursor.x - r.left, cursor.y - r.top};
    }
    bool SetCursorPosInWindow(YControl* window, const YVector2DT<int32_t>& point) override
    {
        const YRectangle& r = natives.at(window).rectangle;
        cursor = {point.x + r.left, point.y + r.top};
        return true;
    }
    void TrackMouseLeave(YControl*, uint8_t flag) override { calls.push_back(flag ? "track" : "untrack"); }
    void GetInputState(uint8_t& state) override { state = inputState; }
    void SetTimer(YControl* control, int32_t period) override
    {
        calls.push_back("timer " + control->GetName().ToStdString() + " " + std::to_string(period));
    }

    std::atomic<int32_t> wakes{0};
    // The cursors shown, in order.
    std::vector<YCursor*> cursors;
    YVector2DT<int32_t> cursor{0, 0};
    uint8_t inputState = 0;
};

// Installs a GUI instance with a fill style and (unless given another) an in-memory window
// system for its lifetime; deletes windows the test left behind, then the instance, and puts
// the previous instance back.
class YGuiEnvironment
{
public:
    // A style of the fill kind may be given (owned) in place of the plain fill style.
    explicit YGuiEnvironment(YWindowSystem* system = nullptr, YFillStyle* fill = nullptr)
        : style(fill != nullptr ? fill : new YFillStyle),
          windowSystem(system != nullptr ? system : new YTestWindowSystem), instance_(style, windowSystem)
    {
    }

    // The test window system, or null when another one was given.
    YTestWindowSystem* TestSystem() const { return dynamic_cast<YTestWindowSystem*>(windowSystem); }

    YFillStyle* const style;
    YWindowSystem* windowSystem;

private:
    YGuiInstanceScope instance_;

public:
    YWindows* const windows = instance_.windows;
};

// The first control named so in the tree below root (root included), depth first.
inline YControl* YFindControlNamed(YControl* root, const char* name)
{
    if (root->name == YString::BorrowStatic(name))
        return root;
    for (int32_t i = 0; i < root->children.GetCount(); ++i)
        if (YControl* found = YFindControlNamed(root->children[i], name))
            return found;
    return nullptr;
}

// Gives a child of a window its place, size and offset in the window by hand, visible and
// hit over its whole rectangle, as an arrangement would.
inline void YPlaceInWindow(YControl* control, int32_t x, int32_t y, int32_t w, int32_t h)
{
    control->x = x;
    control->y = y;
    control->width = w;
    control->height = h;
    control->windowX = control->parent->windowX + x;
    control->windowY = control->parent->windowY + y;
    control->visibleRect = {0, 0, w - 1, h - 1};
    control->contentRect = control->visibleRect;
}

// The window layer's services of a test: what it does not override goes to the services
// installed before (the start-up's), or does nothing without them.
class YGuiServicesStandIn : public YScopedServices<YGuiServices>
{
public:
    YStyle* CreateDefaultStyle() override { return previous != nullptr ? previous->CreateDefaultStyle() : nullptr; }
    bool AskQuestion(const YString& text, YControl* owner) override
    {
        return previous != nullptr && previous->AskQuestion(text, owner);
    }
    bool RunHelpWindow(const YContentRef& content, YControl* owner, bool withGenerate) override
    {
        return previous != nullptr && previous->RunHelpWindow(content, owner, withGenerate);
    }
    void ShowDocumentation(YControl* helped) override
    {
        if (previous != nullptr)
            previous->ShowDocumentation(helped);
    }
    void ReportError(const YString& message, YControl* owner) override
    {
        if (previous != nullptr)
            previous->ReportError(message, owner);
    }

protected:
    YGuiServicesStandIn() = default;
    ~YGuiServicesStandIn() = default;
};
