#pragma once
// What the list and tree tests share: a fill-style GUI with fixed row metrics, rows whose
// content has a height of their own and records where it was drawn, injected input events
// and a log of posted events.
#include "core/YXmlItem.h"
#include "gui/controls/YStatics.h"
#include "gui/core/xml/YXmlLoader.h"
#include "gui/core/control/YContentDrawing.h"
#include "gui/core/control/YControl.h"
#include "gui/core/events/YSystemEvent.h"
#include "gui/lists/YItemFlags.h"
#include "support/YGuiTestKit.h"
#include "system/YMemoryStream.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace YListTest {

constexpr int32_t ListRowHeight = 10;
constexpr int32_t ListCheckSize = 6;
constexpr int32_t TreeRowHeight = 12;
constexpr int32_t TreeCheckSize = 8;

// Where each row content was drawn, by its text.
struct DrawnRow
{
    std::string text;
    YRectangle rectangle;
};
inline std::vector<DrawnRow>& Drawn()
{
    static std::vector<DrawnRow> drawn;
    return drawn;
}

// A content of a fixed height that records its draws.
class FixedHeight : public YContentDrawerObject
{
public:
    FixedHeight(int32_t rowHeight, std::string rowText) : height_(rowHeight), text_(std::move(rowText)) {}
    YContentObject* CloneContentObject() const override { return new FixedHeight(height_, text_); }
    void Draw(const YContentData&, YDrawer*, const YRectangle& rectangle) override
    {
        Drawn().push_back({text_, rectangle});
    }
    void NaturalSize(YDrawer*, int32_t& w, int32_t& h) override
    {
        w = 10;
        h = height_;
    }
    bool IsWrappable() override { return false; }
    int32_t WidthForHeight(YDrawer*, int32_t) override { return 10; }
    int32_t HeightForWidth(YDrawer*, int32_t, int32_t* widest) override
    {
        if (widest != nullptr)
            *widest = 10;
        return height_;
    }
    int32_t NaturalWidth(YDrawer*) override { return 10; }
    int32_t NaturalHeight(YDrawer*) override { return height_; }

private:
    int32_t height_;
    std::string text_;
};

inline YContentRef RowContent(const std::string& text, int32_t height)
{
    YContentRef content = YContentRef::MakeNew();
    content->text = YString::CopyFromAnsi(text.c_str());
    content->flags |= YContentFlags::HasText;
    content->SetBorders(0, 0);
    content->SetDrawerObject(new FixedHeight(height, text), true);
    return content;
}

// A list row of a given measured height.
struct Row : YItemFlagWord
{
    explicit Row(std::string rowText, int32_t rowHeight = ListRowHeight) : text(std::move(rowText)), height(rowHeight) {}
    YString GetText() const { return YString::CopyFromAnsi(text.c_str()); }
    YContentRef GetDisplayContent(YControl*, int32_t) const { return RowContent(text, height); }

    std::string text;
    int32_t height;
};

inline void Drain()
{
    YGlobalEventProcessor().ProcessEvents();
}

// A GUI with the fill style, its list and tree metrics fixed, and a parentless window.
class Gui
{
public:
    Gui()
    {
        gui.style->metrics[6] = ListRowHeight;
        gui.style->metrics[7] = ListCheckSize;
        gui.style->metrics[8] = TreeRowHeight;
        gui.style->metrics[9] = TreeCheckSize;
        window = std::make_unique<YControl>(nullptr, YString("w"));
        window->liveUpdate = 1;
        Drawn().clear();
    }
    ~Gui() { Drain(); }

    // Places the control at the window's origin at a size and arranges it, as the window's
    // first arrangement does.
    static void Place(YControl* control, int32_t w, int32_t h)
    {
        YPlaceInWindow(control, 0, 0, w, h);
        control->Arrange();
        control->arrangedOnce = 1;
    }

    YGuiEnvironment gui;
    std::unique_ptr<YControl> window;
};

inline YSystemEvent Mouse(int32_t type, int32_t x, int32_t y, uint8_t modifiers = 0)
{
    YSystemEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    e.modifiers = modifiers;
    return e;
}

inline YSystemEvent Key(int32_t type, int32_t code, uint8_t modifiers = 0)
{
    YSystemEvent e;
    e.type = type;
    e.keyCode = code;
    e.modifiers = modifiers;
    return e;
}

inline YSystemEvent Wheel(int32_t delta)
{
    YSystemEvent e;
    e.type = YSystemEvent::Wheel;
    e.wheelDelta = delta;
    return e;
}

// Counts the events it is connected to, by name, in the order delivered.
class EventLog : public YEventTarget
{
public:
    void Selection(YOnNotifyParams*) { names.push_back("selection"); }
    void FirstVisible(YOnNotifyParams*) { names.push_back("firstvisible"); }
    void Move(YOnNotifyParams*) { names.push_back("move"); }
    void Moved(YOnNotifyParams*) { names.push_back("moved"); }
    void Enter(YOnNotifyParams*) { names.push_back("enter"); }
    template <class T>
    void Check(YOnItemParams<T>* params)
    {
        names.push_back("check");
        items.push_back(params->item);
    }
    template <class T>
    void Open(YOnItemParams<T>* params)
    {
        names.push_back("open");
        items.push_back(params->item);
    }
    int Count(const std::string& name) const
    {
        int n = 0;
        for (const std::string& entry : names)
            n += entry == name ? 1 : 0;
        return n;
    }
    // The names delivered so far, then forgets them.
    std::vector<std::string> Take()
    {
        Drain();
        std::vector<std::string> taken;
        taken.swap(names);
        items.clear();
        return taken;
    }

    std::vector<std::string> names;
    std::vector<void*> items;
};

inline std::unique_ptr<YXmlItem> ParseXml(const std::string& text)
{
    auto root = std::make_unique<YXmlItem>();
    YMemoryStream stream;
    stream.Write(text.data(), static_cast<int32_t>(text.size()));
    stream.Seek(0, YStreamOrigin::Begin);
    if (!root->Load(stream))
        return nullptr;
    return root;
}

// Loads "<panel>element</panel>" into a new panel of the window (the panel is kept in panel)
// and answers its one child as a T, or null.
template <class T>
T* LoadSingleChild(YControl* window, const std::string& element, std::unique_ptr<YXmlItem>& document,
                   std::unique_ptr<YPanel>& panel, void (*registration)())
{
    static std::once_flag registered;
    std::call_once(registered, [registration] { YControl::YXmlLoader::AddLayerRegistration(registration); });
    document = ParseXml("<panel>" + element + "</panel>");
    if (document == nullptr)
        return nullptr;
    panel = std::make_unique<YPanel>(window, YString("panel"), false);
    panel->LoadFromXml(document.get());
    return panel->children.GetCount() == 1 ? dynamic_cast<T*>(panel->children[0]) : nullptr;
}

// The row entries of a list's saved state; the scroll bar child keeps its own entry beside them.
inline std::vector<YXmlItem*> RowStates(YXmlItem& state)
{
    std::vector<YXmlItem*> rows;
    for (int32_t k = 0; k < state.GetSubItemCount(); ++k) {
        if (state.GetSubItemAt(k)->GetName() == YString("item"))
            rows.push_back(state.GetSubItemAt(k));
    }
    return rows;
}

} // namespace YListTest
