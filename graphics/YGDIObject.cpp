#include "graphics/YGDIObject.h"

#include <algorithm>

YGDIPreObject::YGDIPreObject(void* handle, bool owns) : record_(new YGDIHandleRecord)
{
    record_->handle = handle;
    record_->owns = owns ? 1 : 0;
}

YGDIPreObject::YGDIPreObject(const YGDIPreObject& other) : YObject(other), record_(other.record_)
{
    if (record_)
        ++record_->referenceCount;
}

YGDIPreObject& YGDIPreObject::operator=(const YGDIPreObject& other)
{
    if (other.record_ != record_) {
        if (other.record_)
            ++other.record_->referenceCount;
        DropRecord();
        record_ = other.record_;
    }
    return *this;
}

// The derived destructors have already dropped the record through their own release.
YGDIPreObject::~YGDIPreObject() = default;

void YGDIPreObject::DropRecord()
{
    YGDIHandleRecord* record = record_;
    if (!record)
        return;
    record_ = nullptr;
    if (--record->referenceCount < 1) {
        if (record->handle && record->owns) {
            // ReleaseHandle reads the record through the wrapper.
            record_ = record;
            ReleaseHandle();
            record_ = nullptr;
        }
        record->handle = nullptr;
        delete record;
    }
}

YGDIObject::~YGDIObject()
{
    DropRecord();
}

void YGDIObject::Destroy()
{
    DropRecord();
}

void YGDIObject::ReleaseHandle()
{
    DeleteObject(GetHandleValue());
}

YWin32DC::YWin32DC(HDC handle, bool owns) : YGDIPreObject(handle, owns) {}

YWin32DC::~YWin32DC()
{
    DropRecord();
}

void YWin32DC::ReleaseHandle()
{
    YGDIHandleRecord* record = GetRecord();
    if (record->kind == 1) {
        ReleaseDC(record->window, static_cast<HDC>(record->handle));
    } else {
        if (record->previousSelection)
            SelectObject(static_cast<HDC>(record->handle), record->previousSelection);
        record->previousSelection = nullptr;
        DeleteDC(static_cast<HDC>(record->handle));
    }
}

namespace {

[[noreturn]] void ThrowGDIError()
{
    throw YException(YString(), "GDI operation error.");
}

// The pixel count of an inclusive range, held in 64 bits so that no extreme pair overflows.
int Extent(int32_t first, int32_t last)
{
    return static_cast<int>(std::clamp<int64_t>(int64_t{last} - first + 1, INT32_MIN, INT32_MAX));
}

} // namespace

void YWin32DC::Select(const YGDIObject& object)
{
    HGDIOBJ previous = SelectObject(GetHandle(), object.GetHandle());
    if (!previous)
        ThrowGDIError();
    YGDIHandleRecord* record = GetRecord();
    if (!record->previousSelection)
        record->previousSelection = previous;
}

void YWin32DC::Deselect()
{
    YGDIHandleRecord* record = GetRecord();
    if (!record || !record->previousSelection)
        return;
    HGDIOBJ previous = record->previousSelection;
    record->previousSelection = nullptr;
    if (!SelectObject(GetHandle(), previous))
        ThrowGDIError();
}

void YWin32DC::StretchBlt(int32_t left, int32_t top, int32_t right, int32_t bottom, const YWin32DC& source,
                          int32_t sourceLeft, int32_t sourceTop, int32_t sourceRight, int32_t sourceBottom, DWORD rop)
{
    if (!::StretchBlt(GetHandle(), left, top, Extent(left, right), Extent(top, bottom), source.GetHandle(), sourceLeft,
                      sourceTop, Extent(sourceLeft, sourceRight), Extent(sourceTop, sourceBottom), rop))
        ThrowGDIError();
}

void YWin32DC::AlphaBlend(int32_t left, int32_t top, int32_t right, int32_t bottom, const YWin32DC& source,
                          int32_t sourceLeft, int32_t sourceTop, int32_t sourceRight, int32_t sourceBottom,
                          int32_t alpha, bool perPixel)
{
    if (right < left || bottom < top)
        return;
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(alpha & 255),
                              static_cast<BYTE>(perPixel ? AC_SRC_ALPHA : 0)};
    if (!::AlphaBlend(GetHandle(), left, top, Extent(left, right), Extent(top, bottom), source.GetHandle(), sourceLeft,
                      sourceTop, Extent(sourceLeft, sourceRight), Extent(sourceTop, sourceBottom), blend))
        ThrowGDIError();
}

void YWin32DC::Retarget(HDC handle, int32_t kind, HWND window)
{
    DropRecord();
    auto* record = new YGDIHandleRecord;
    record->handle = handle;
    record->owns = 1;
    record->kind = kind;
    record->window = window;
    SetRecord(record);
}

void YWin32DC::CreateCompatibleWithDesktop()
{
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc)
        throw YException(YString(), "Could not create device context compatible with desktop.");
    Retarget(dc, 0, nullptr);
}

void YWin32DC::CreateCompatible(const YWin32DC& other)
{
    HDC dc = CreateCompatibleDC(other.GetHandle());
    if (!dc)
        throw YException(YString(), "Could not close a device context.");
    Retarget(dc, 0, nullptr);
}

void YWin32DC::FromWindow(HWND window)
{
    HDC dc = GetDC(window);
    if (!dc)
        throw YException(YString(), "Could create device context for a window.");
    Retarget(dc, 1, window);
}

YSysBitmap::YSysBitmap(HBITMAP handle, bool owns) : YGDIObject(handle, owns)
{
    BITMAP info{};
    if (handle && GetObjectW(handle, sizeof info, &info)) {
        width_ = info.bmWidth;
        height_ = info.bmHeight;
    }
    clip_ = YRectangle{0, 0, width_ - 1, height_ - 1};
}

YWin32DC YSysBitmap::CreateDC() const
{
    YWin32DC dc;
    dc.CreateCompatibleWithDesktop();
    dc.Select(*this);
    if (clip_.left != 0 || clip_.top != 0 || clip_.right != width_ - 1 || clip_.bottom != height_ - 1)
        IntersectClipRect(dc.GetHandle(), clip_.left, clip_.top, clip_.right + 1, clip_.bottom + 1);
    return dc;
}
