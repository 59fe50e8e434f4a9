#pragma once
// The control renderer a style hands out: marks dirty rectangles on the way to the nearest
// control with a cached bitmap of its own, and paints a control into that bitmap and then
// into its window's back buffer. Controls of type 0 have no bitmap: they draw into their
// nearest ancestor's. GUI thread only; it takes no lock of its own.
#include "graphics/YDrawerToYBitmap.h"
#include "graphics/YDrawerUsingStyle.h"
#include "graphics/YRectangle.h"

#include <cstdint>

class YBitmap;
class YControl;
class YDrawer;
class YStyle;

// The drawer made for a control.
using YControlDrawer = YDrawerUsingStyle<YDrawerToYBitmap>;

class YRenderer
{
public:
    YRenderer() = default;
    YRenderer(const YRenderer&) = delete;
    YRenderer& operator=(const YRenderer&) = delete;
    virtual ~YRenderer() = default;

    // Virtual operations, in slot order.
    virtual void SetMode(int32_t mode) = 0;
    // Called by every arrangement of a control.
    virtual void Prepare(YControl* control) = 0;
    // Marks the rectangle (control coordinates) dirty; false when it lay inside the pending
    // rectangle already.
    virtual bool AddDirtyRect(YControl* control, const YRectangle& rectangle) = 0;
    // Paints the rectangle (control coordinates) of the control.
    virtual void Render(YControl* control, const YRectangle& rectangle) = 0;
    // A new drawer for the control with its window's style (or the default style); no target
    // bitmap, GDI not allowed.
    virtual YDrawer* CreateDrawer(YControl* control);
    // Deletes a drawer of CreateDrawer; null is ignored.
    virtual void ReleaseDrawer(YDrawer* drawer);
    virtual void UpdateBitmap(YBitmap* bitmap) = 0;
    virtual void CreateBitmap(YBitmap* bitmap, int32_t width, int32_t height) = 0;
    // Removes the control's cached bitmap. Both of the renderer's drop slots are this one
    // operation (also when a control leaves the tree).
    virtual void DropBitmap(YControl* control) = 0;
};

class YRenderer_YBitmap : public YRenderer
{
public:
    YRenderer_YBitmap(bool gdiAllowedFlag, bool clearTopLevelFlag)
        : gdiAllowed(gdiAllowedFlag), clearTopLevel(clearTopLevelFlag)
    {}

    void SetMode(int32_t value) override { mode = value; }
    void Prepare(YControl*) override {}
    bool AddDirtyRect(YControl* control, const YRectangle& rectangle) override;
    void Render(YControl* control, const YRectangle& rectangle) override;
    void UpdateBitmap(YBitmap* bitmap) override;
    void CreateBitmap(YBitmap* bitmap, int32_t width, int32_t height) override;
    void DropBitmap(YControl* control) override;

    // The control's cached bitmap, or null.
    static YBitmap* FindBitmap(YControl* control);

    int32_t mode = 0;
    // Copied into every drawer Render makes.
    bool gdiAllowed;
    // Render first clears the rectangle of a parentless control (not of type 2) to black.
    bool clearTopLevel;

private:
    // Marks the rectangle in the control alone; false when it lay inside the pending one.
    static bool MarkDirty(YControl* control, const YRectangle& rectangle);
};
