#pragma once
// Wrappers of GDI handles. Every wrapper that shares a handle points to one record with a plain
// reference count (wrappers live on the GUI thread only); the last one releases the handle,
// unless the record does not own it (stock objects).
#include "core/YObject.h"
#include "graphics/YRectangle.h"
#include "platform/win32/gdi.h"

#include <cstdint>

struct YGDIHandleRecord
{
    void* handle = nullptr; // HGDIOBJ or HDC; null once released
    HGDIOBJ previousSelection = nullptr;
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

    // Selects the object, remembering the one it replaces in the record; Deselect selects
    // that one back. Release does so too before the DC is deleted.
    void Select(const YGDIObject& object);
    void Deselect();

    // Blits between inclusive rectangles (extents + 1 at GDI); a failing call throws
    // "GDI operation error.".
    void StretchBlt(int32_t left, int32_t top, int32_t right, int32_t bottom, const YWin32DC& source,
                    int32_t sourceLeft, int32_t sourceTop, int32_t sourceRight, int32_t sourceBottom, DWORD rop);
    // Source-over with the low byte of alpha as constant alpha, per-pixel alpha when perPixel
    // (premultiplied source); nothing for an empty destination rectangle.
    void AlphaBlend(int32_t left, int32_t top, int32_t right, int32_t bottom, const YWin32DC& source,
                    int32_t sourceLeft, int32_t sourceTop, int32_t sourceRight, int32_t sourceBottom, int32_t alpha,
                    bool perPixel);

private:
    void Retarget(HDC handle, int32_t kind, HWND window);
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
    // the whole bitmap.
    YWin32DC CreateDC() const;

private:
    int32_t width_ = 0;
    int32_t height_ = 0;
    YRectangle clip_;
};
