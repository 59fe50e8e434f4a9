#pragma once
// The style interface: every control is measured and painted by the style of its top window
// (or the GUI instance's default style). Slot order is fixed for every style; the concrete
// styles live in gui/styles.
#include "core/YString.h"
#include "gui/core/events/YEvent.h"
#include "graphics/YColor.h"
#include "graphics/YRectangle.h"

#include <cstdint>

class YAlphaMask;
class YBitmap;
class YCaptionButton;
class YControl;
class YCursor;
class YDrawer;
class YFont;
class YRenderer;
class YStream;
class YWindows;
class YXmlItem;
struct YSystemEvent;

// What YStyle::GetDescription tells about a style.
struct YStyleDescription
{
    int32_t first = 0;
    int32_t second = 0;
    YString name;
    YString description;
    YString author;
};

class YStyle : public YEventTarget
{
public:
    YStyle() = default;
    // Deletes the renderer.
    ~YStyle() override;

    virtual void GetDescription(YStyleDescription& description) = 0;
    virtual void LoadResources(YStream& stream) = 0;
    virtual void SaveResources(YStream& stream) = 0;
    // The folder text when set, else the module's data folder joined with "YStyles".
    virtual void GetStylesFolder(YString& folder);
    virtual void ReadConfiguration(YXmlItem* item);
    virtual void WriteConfiguration(YXmlItem* item);
    // Stores the GUI instance.
    virtual void Load(YWindows* windows);
    // Shows nothing; false.
    virtual bool Configure(YControl* owner);
    virtual YBitmap* GetStdIcon(int32_t index, YControl* control, uint8_t state) = 0;
    virtual YBitmap* GetStdBitmap(int32_t index, YControl* control, uint8_t state) = 0;
    virtual YFont* GetStdFont(int32_t index, YControl* control, uint8_t state) = 0;
    virtual YCursor* GetStdCursor(int32_t index, YControl* control, uint8_t state) = 0;
    // control may be null.
    virtual void GetColor(YColor& colour, int32_t index, YControl* control, uint8_t state) = 0;
    virtual int32_t GetMetric(int32_t metric) = 0;
    // 255.
    virtual uint8_t GetTextShadowAlpha(YControl* control);
    virtual void ApplyCaptionToRect(YControl* control, YRectangle& rectangle) = 0;
    // Add or remove the frame on one axis (vertical set: the height).
    virtual int32_t AddBorders(YControl* control, bool vertical, int32_t size) = 0;
    virtual int32_t RemoveBorders(YControl* control, bool vertical, int32_t size) = 0;
    // From the control's size: the outer (content) and the client rectangle.
    virtual void ComputeRects(YControl* control, YRectangle& outer, YRectangle& client) = 0;
    // Control coordinates; a non-zero part code hits the control.
    virtual uint8_t HitTest(YControl* control, int32_t x, int32_t y) = 0;
    // The area a window is moved from.
    virtual bool IsInCaptionArea(YControl* control, int32_t x, int32_t y) = 0;
    virtual void GetMinimalClientSize(YControl* control, int32_t& width, int32_t& height) = 0;
    virtual void GetDefaultSize(YControl* control, int32_t& width, int32_t& height) = 0;
    virtual void GetCollapsedSize(YControl* control, int32_t& width, int32_t& height) = 0;
    virtual YControl* GetCaptionInstance(YControl* control, YCaptionButton* button) = 0;
    // The value unchanged.
    virtual int32_t ScaleX(int32_t value);
    virtual int32_t ScaleY(int32_t value);
    virtual void GetOuterSize(YControl* control, int32_t clientWidth, int32_t clientHeight, int32_t& outerWidth,
                              int32_t& outerHeight, int32_t borderMode) = 0;
    // Called at the start of every arrangement of the control.
    virtual void PrepareControl(YControl* control) = 0;
    // Non-zero when the event was consumed.
    virtual int32_t FilterEvent(YControl* control, YSystemEvent* event) = 0;
    // The same renderer for every control.
    virtual YRenderer* GetRenderer(YControl* control);
    virtual void PaintControl(YControl* control, YDrawer* drawer) = 0;
    // Forgets what the style keeps for the control.
    virtual void DetachControl(YControl* control) = 0;
    // Leaves the mask empty: windows stay rectangular.
    virtual void GetWindowShape(YControl* window, YAlphaMask& mask);
    virtual void AdjustContentRect(YControl* control, YRectangle& rectangle) = 0;
    virtual double GetTrackerPosition(YControl* control, int32_t coordinate) = 0;
    virtual void GetTrackerButtonRect(YRectangle& rectangle, YControl* control) = 0;
    virtual void OnScrollBarMouse(YControl* control, YSystemEvent* event) = 0;
    virtual int32_t GetScrollBarCursor(YControl* control, int32_t x, int32_t y, int32_t extra) = 0;
    // Check state 0 off, 1 on, 2 grayed.
    virtual void DrawCheckMark(YControl* control, YDrawer* drawer, int32_t checkState, const YRectangle& rectangle) = 0;
    // Item flags: 4 enabled, 8 selected; current marks the list's current item.
    virtual void DrawListItem(YControl* control, YDrawer* drawer, const YRectangle& rectangle, int32_t itemFlags,
                              bool current) = 0;
    // The expander in the rectangle; lineX and lineY place its cross.
    virtual void DrawTreeExpander(YControl* control, YDrawer* drawer, const YRectangle& rectangle, int32_t lineX,
                                  int32_t lineY, bool expanded) = 0;
    virtual void DrawTreeLine(YControl* control, YDrawer* drawer, int32_t x1, int32_t y1, int32_t x2, int32_t y2) = 0;
    virtual void DrawTab(YControl* control, YDrawer* drawer, int32_t left, int32_t top, int32_t right, int32_t bottom,
                         bool selected) = 0;
    virtual void DrawMenuBarItem(YControl* control, YDrawer* drawer, int32_t left, int32_t top, int32_t right,
                                 int32_t bottom, bool selected, bool enabled) = 0;
    // Orientation 2: a vertical bar.
    virtual void DrawSplitter(YControl* control, YDrawer* drawer, int32_t left, int32_t top, int32_t right,
                              int32_t bottom, int32_t orientation, bool pressed) = 0;

    // Owned; null until a concrete style makes one.
    YRenderer* renderer = nullptr;
    // Set by Load; not owned.
    YWindows* windows = nullptr;
    YString folder;
};
