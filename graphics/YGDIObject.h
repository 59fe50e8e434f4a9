#pragma once
// Wrappers of GDI handles. Every wrapper that shares a handle points to one record with a plain
// reference count (wrappers live on the GUI thread only); the last one releases the handle,
// unless the record does not own it (stock objects).
#include "core/YObject.h"
#include "graphics/YAttachmentTable.h"
#include "graphics/YColor.h"
#include "graphics/YRectangle.h"
#include "platform/win32/gdi.h"

#include <cstdint>

struct YGDIHandleRecord
{
    void* handle = nullptr;              // HGDIOBJ or HDC; null once released
    HGDIOBJ previousSelection = nullptr; // what this object replaced when it was last selected
    int32_t owns = 0;
    int32_t kind = 0; // 1: a window's DC, 0: everything else
    HWND window = nullptr;
    int32_t referenceCount = 1;
};

class YGDIPreObject : public YObject
{
public:
    YGDIPreObject(void* handle, bool owns);
    // A copy shares the record.
    YGDIPreObject(const YGDIPreObject& other);
    YGDIPreObject& operator=(const YGDIPreObject& other);
    ~YGDIPreObject() override;

    virtual void ReleaseHandle() = 0;

    YGDIHandleRecord* GetRecord() const { return record_; }
    void* GetHandleValue() const { return record_ ? record_->handle : nullptr; }

protected:
    // The destructor's steps: drops this wrapper's share and releases the handle with the last.
    void DropRecord();
    void SetRecord(YGDIHandleRecord* record) { record_ = record; }

private:
    YGDIHandleRecord* record_;
};

class YGDIObject : public YGDIPreObject
{
public:
    using YGDIPreObject::YGDIPreObject;
    YGDIObject(const YGDIObject&) = default;
    YGDIObject& operator=(const YGDIObject&) = default;
    ~YGDIObject() override;

    // Releases early; the wrapper is left without a record, so its destructor does nothing.
    void Destroy();
    void ReleaseHandle() override;

    HGDIOBJ GetHandle() const { return GetHandleValue(); }
};

class YWin32Region;

class YWin32DC : public YGDIPreObject
{
public:
    YWin32DC(HDC handle = nullptr, bool owns = false);
    YWin32DC(const YWin32DC&) = default;
    YWin32DC& operator=(const YWin32DC&) = default;
    ~YWin32DC() override;

    void ReleaseHandle() override;

    // Each drops the current record first, then holds a new, owned DC.
    void CreateCompatibleWithDesktop();
    void CreateCompatible(const YWin32DC& other);
    void FromWindow(HWND window);

    HDC GetHandle() const { return static_cast<HDC>(GetHandleValue()); }

    // Selects the object, keeping the one it replaces in the object's record, and answers
    // that record; Deselect (object) selects the object's own previous selection back, so a
    // DC that holds a bitmap, a pen and a brush restores all three.
    YGDIHandleRecord* Select(const YGDIObject& object);
    void Deselect(const YGDIObject& object);
    void SelectClipRegion(const YWin32Region& region);

    // The shapes take inclusive rectangles (+ 1 at GDI) and draw with the selected pen and
    // brush; every drawing call throws "GDI operation error." when GDI fails.
    void Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void RoundRect(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t ellipseWidth,
                   int32_t ellipseHeight);
    void DrawFocusRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void Polygon(const POINT* points, int32_t count);
    // The open figure through the points.
    void Polyline(const POINT* points, int32_t count);

    // Sizes, not corners, as GDI takes them.
    void BitBlt(int32_t x, int32_t y, int32_t width, int32_t height, const YWin32DC& source, int32_t sourceX,
                int32_t sourceY, DWORD rop);
    // Blits between inclusive rectangles (extents + 1 at GDI).
    void StretchBlt(int32_t left, int32_t top, int32_t right, int32_t bottom, const YWin32DC& source,
                    int32_t sourceLeft, int32_t sourceTop, int32_t sourceRight, int32_t sourceBottom, DWORD rop);
    // Source-over with the low byte of alpha as constant alpha, per-pixel alpha when perPixel
    // (premultiplied source); nothing for an empty destination rectangle.
    void AlphaBlend(int32_t left, int32_t top, int32_t right, int32_t bottom, const YWin32DC& source,
                    int32_t sourceLeft, int32_t sourceTop, int32_t sourceRight, int32_t sourceBottom, int32_t alpha,
                    bool perPixel);

    // How AlphaBlendTiled repeats the source rectangle over the destination, from its top-left
    // corner, cutting the last copies at the right and bottom edges (and the source with them):
    // whole tiles; bands of the source's height stretched across the destination's width;
    // or bands of the source's width stretched over the destination's height.
    enum class Tiling
    {
        Tiles,
        VerticalBands,
        HorizontalBands
    };
    // One AlphaBlend per tile or band.
    void AlphaBlendTiled(int32_t left, int32_t top, int32_t right, int32_t bottom, const YWin32DC& source,
                         int32_t sourceLeft, int32_t sourceTop, int32_t sourceRight, int32_t sourceBottom,
                         int32_t alpha, bool perPixel, Tiling tiling = Tiling::Tiles);

private:
    void Retarget(HDC handle, int32_t kind, HWND window);
};

// A solid pen; widths 0 and 1 are one pixel.
class YWin32Pen : public YGDIObject
{
public:
    YWin32Pen(int32_t width, YColor colour, int32_t style);
};

// A solid brush, or (no arguments) the stock hollow brush, which is borrowed and never deleted.
class YWin32Brush : public YGDIObject
{
public:
    YWin32Brush();
    explicit YWin32Brush(YColor colour);
};

// A rectangular or elliptic region over an inclusive rectangle.
class YWin32Region : public YGDIObject
{
public:
    YWin32Region(int32_t left, int32_t top, int32_t right, int32_t bottom, bool rectangular);

    HRGN GetRegion() const { return static_cast<HRGN>(GetHandle()); }
};

// A GDI bitmap with its size and an inclusive clip rectangle (which a YBitmap that shows
// through it keeps up to date).
class YSysBitmap : public YGDIObject
{
public:
    YSysBitmap(HBITMAP handle, bool owns);

    HBITMAP GetBitmap() const { return static_cast<HBITMAP>(GetHandle()); }
    int32_t GetWidth() const { return width_; }
    int32_t GetHeight() const { return height_; }
    const YRectangle& GetClipRectangle() const { return clip_; }
    void SetClipRectangle(const YRectangle& clip) { clip_ = clip; }
    // A memory DC with this bitmap selected, clipped to the clip rectangle when that is not
    // the whole bitmap. The caller deselects the bitmap before the DC goes.
    YWin32DC CreateDC() const;
    // The same selection and clipping into a DC the caller keeps; nothing stays selected when
    // it throws.
    void SelectInto(YWin32DC& dc) const;

private:
    int32_t width_ = 0;
    int32_t height_ = 0;
    YRectangle clip_;
};

class YBitmap;

// A mouse cursor: the image it is made from with its hot spot and the alpha below which a
// pixel is transparent, the system cursor object it owns (null until made) and its
// attachments, where a window system keeps what it builds for it.
class YCursor : public YObject
{
public:
    YCursor() = default;
    YCursor(const YCursor&) = delete;
    YCursor& operator=(const YCursor&) = delete;
    ~YCursor() override;

    // Frees the attachments and the system cursor object; the image stays.
    void Clear();

    YObject* GetSystemCursor() const { return systemCursor_; }
    // Takes ownership; the previous object is deleted.
    void SetSystemCursor(YObject* cursor);
    YAttachment* GetAttachments() { return attachments_.entries; }

    // Null until an image is given.
    YBitmap* GetBitmap() const { return bitmap_; }
    // Takes ownership; the previous image is deleted.
    void SetBitmap(YBitmap* bitmap);
    int16_t GetHotX() const { return hotX_; }
    int16_t GetHotY() const { return hotY_; }
    void SetHotSpot(int16_t x, int16_t y)
    {
        hotX_ = x;
        hotY_ = y;
    }
    uint8_t GetMinimalAlpha() const { return minimalAlpha_; }
    void SetMinimalAlpha(uint8_t alpha) { minimalAlpha_ = alpha; }

private:
    YBitmap* bitmap_ = nullptr;
    int16_t hotX_ = 0;
    int16_t hotY_ = 0;
    uint8_t minimalAlpha_ = 0;
    YObject* systemCursor_ = nullptr;
    YAttachmentTable attachments_;
};
