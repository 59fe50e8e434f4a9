#include "graphics/YGDIObject.h"

#include "graphics/YBitmap.h"
#include "platform/win32/errors.h"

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
    if (record->kind == 1)
        ReleaseDC(record->window, static_cast<HDC>(record->handle));
    else
        DeleteDC(static_cast<HDC>(record->handle));
}

namespace {

[[noreturn]] void ThrowGDIError()
{
    throw YException(YString(), "GDI operation error.", 768);
}

void Check(BOOL result)
{
    if (!result)
        ThrowGDIError();
}

// The pixel count of an inclusive range, held in 64 bits so that no extreme pair overflows.
int Extent(int32_t first, int32_t last)
{
    return static_cast<int>(std::clamp<int64_t>(int64_t{last} - first + 1, INT32_MIN, INT32_MAX));
}

// An inclusive right or bottom edge as GDI's exclusive one.
int Exclusive(int32_t last)
{
    return last == INT32_MAX ? INT32_MAX : last + 1;
}

COLORREF ColourReference(YColor colour)
{
    return RGB(colour.red, colour.green, colour.blue);
}

YGDIHandleRecord* RecordToSelect(const YGDIObject& object)
{
    YGDIHandleRecord* record = object.GetRecord();
    if (!record || !record->handle)
        throw YException(YString(), "Not initialized GDI object specified to select.");
    return record;
}

} // namespace

YGDIHandleRecord* YWin32DC::Select(const YGDIObject& object)
{
    YGDIHandleRecord* record = RecordToSelect(object);
    SetLastError(0);
    HGDIOBJ previous = SelectObject(GetHandle(), record->handle);
    if (GetLastError() != 0)
        ThrowGDIError();
    record->previousSelection = previous;
    return record;
}

void YWin32DC::Deselect(const YGDIObject& object)
{
    YGDIHandleRecord* record = object.GetRecord();
    if (!record)
        throw YException(YString(), "Not initialized GDI object specified to select.");
    HGDIOBJ previous = record->previousSelection;
    if (!previous)
        return;
    record->previousSelection = nullptr;
    if (!SelectObject(GetHandle(), previous))
        ThrowGDIError();
}

void YWin32DC::SelectClipRegion(const YWin32Region& region)
{
    if (!region.GetRecord() || !region.GetHandle())
        throw YException(YString(), "Not initialized clipping region specified to select.");
    if (SelectClipRgn(GetHandle(), region.GetRegion()) == RGN_ERROR)
        ThrowGDIError();
}

void YWin32DC::Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    Check(::Rectangle(GetHandle(), left, top, Exclusive(right), Exclusive(bottom)));
}

void YWin32DC::Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    Check(::Ellipse(GetHandle(), left, top, Exclusive(right), Exclusive(bottom)));
}

void YWin32DC::RoundRect(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t ellipseWidth,
                         int32_t ellipseHeight)
{
    Check(::RoundRect(GetHandle(), left, top, Exclusive(right), Exclusive(bottom), ellipseWidth, ellipseHeight));
}

void YWin32DC::DrawFocusRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    const RECT rectangle{left, top, Exclusive(right), Exclusive(bottom)};
    Check(::DrawFocusRect(GetHandle(), &rectangle));
}

void YWin32DC::Polygon(const POINT* points, int32_t count)
{
    Check(::Polygon(GetHandle(), points, count));
}

void YWin32DC::Polyline(const POINT* points, int32_t count)
{
    Check(::Polyline(GetHandle(), points, count));
}

void YWin32DC::BitBlt(int32_t x, int32_t y, int32_t width, int32_t height, const YWin32DC& source, int32_t sourceX,
                      int32_t sourceY, DWORD rop)
{
    Check(::BitBlt(GetHandle(), x, y, width, height, source.GetHandle(), sourceX, sourceY, rop));
}

void YWin32DC::StretchBlt(int32_t left, int32_t top, int32_t right, int32_t bottom, const YWin32DC& source,
                          int32_t sourceLeft, int32_t sourceTop, int32_t sourceRight, int32_t sourceBottom, DWORD rop)
{
    Check(::StretchBlt(GetHandle(), left, top, Extent(left, right), Extent(top, bottom), source.GetHandle(), sourceLeft,
                       sourceTop, Extent(sourceLeft, sourceRight), Extent(sourceTop, sourceBottom), rop));
}

void YWin32DC::AlphaBlend(int32_t left, int32_t top, int32_t right, int32_t bottom, const YWin32DC& source,
                          int32_t sourceLeft, int32_t sourceTop, int32_t sourceRight, int32_t sourceBottom,
                          int32_t alpha, bool perPixel)
{
    if (right < left || bottom < top)
        return;
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(alpha & 255),
                              static_cast<BYTE>(perPixel ? AC_SRC_ALPHA : 0)};
    Check(::AlphaBlend(GetHandle(), left, top, Extent(left, right), Extent(top, bottom), source.GetHandle(), sourceLeft,
                       sourceTop, Extent(sourceLeft, sourceRight), Extent(sourceTop, sourceBottom), blend));
}

void YWin32DC::AlphaBlendTiled(int32_t left, int32_t top, int32_t right, int32_t bottom, const YWin32DC& source,
                               int32_t sourceLeft, int32_t sourceTop, int32_t sourceRight, int32_t sourceBottom,
                               int32_t alpha, bool perPixel, Tiling tiling)
{
    if (right < left || bottom < top || sourceRight < sourceLeft || sourceBottom < sourceTop)
        return;
    // 64 bits: the last copy may reach past the 32-bit range before it is cut.
    const int64_t tileWidth = int64_t{sourceRight} - sourceLeft + 1;
    const int64_t tileHeight = int64_t{sourceBottom} - sourceTop + 1;
    const bool acrossRows = tiling != Tiling::HorizontalBands;  // copies step down
    const bool acrossColumns = tiling != Tiling::VerticalBands; // copies step right
    for (int64_t y = top; y <= bottom; y += acrossRows ? tileHeight : int64_t{bottom} - top + 1) {
        const auto rowBottom =
            static_cast<int32_t>(acrossRows ? std::min<int64_t>(bottom, y + tileHeight - 1) : bottom);
        const int32_t fromBottom = acrossRows ? static_cast<int32_t>(sourceTop + (rowBottom - y)) : sourceBottom;
        for (int64_t x = left; x <= right; x += acrossColumns ? tileWidth : int64_t{right} - left + 1) {
            const auto tileRight =
                static_cast<int32_t>(acrossColumns ? std::min<int64_t>(right, x + tileWidth - 1) : right);
            const int32_t fromRight = acrossColumns ? static_cast<int32_t>(sourceLeft + (tileRight - x)) : sourceRight;
            AlphaBlend(static_cast<int32_t>(x), static_cast<int32_t>(y), tileRight, rowBottom, source, sourceLeft,
                       sourceTop, fromRight, fromBottom, alpha, perPixel);
        }
    }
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
    SelectInto(dc);
    return dc;
}

void YSysBitmap::SelectInto(YWin32DC& dc) const
{
    dc.Select(*this);
    if (clip_.left != 0 || clip_.top != 0 || clip_.right + 1 != width_ || clip_.bottom + 1 != height_) {
        try {
            // GDI would turn an empty rectangle given backwards into a non-empty one.
            const bool empty = clip_.right < clip_.left || clip_.bottom < clip_.top;
            YWin32Region region = empty ? YWin32Region(0, 0, -1, -1, true)
                                        : YWin32Region(clip_.left, clip_.top, clip_.right, clip_.bottom, true);
            dc.SelectClipRegion(region);
            region.Destroy();
        } catch (const YException&) {
            dc.Deselect(*this);
            throw;
        }
    }
}

YWin32Pen::YWin32Pen(int32_t width, YColor colour, int32_t style)
    : YGDIObject(CreatePen(style, width, ColourReference(colour)), true)
{
    if (!GetHandle())
        throw YException(YString(), "Could not create system pen.");
}

YWin32Brush::YWin32Brush() : YGDIObject(GetStockObject(NULL_BRUSH), false)
{
    if (!GetHandle())
        throw YException(YString(), "Could not create hollow brush.");
}

YWin32Brush::YWin32Brush(YColor colour) : YGDIObject(CreateSolidBrush(ColourReference(colour)), true)
{
    if (!GetHandle())
        throw YException(YString(), "Could not create solid brush.");
}

YWin32Region::YWin32Region(int32_t left, int32_t top, int32_t right, int32_t bottom, bool rectangular)
    : YGDIObject(rectangular ? CreateRectRgn(left, top, Exclusive(right), Exclusive(bottom))
                             : CreateEllipticRgn(left, top, Exclusive(right), Exclusive(bottom)),
                 true)
{
    if (!GetHandle())
        throw YException(YString(), "Could not create rectangular region.");
}

YCursor::~YCursor()
{
    Clear();
    attachments_.Empty();
    delete bitmap_;
}

void YCursor::SetBitmap(YBitmap* bitmap)
{
    if (bitmap != bitmap_)
        delete bitmap_;
    bitmap_ = bitmap;
}

void YCursor::Clear()
{
    attachments_.Empty();
    delete systemCursor_;
    systemCursor_ = nullptr;
}

void YCursor::SetSystemCursor(YObject* cursor)
{
    if (cursor != systemCursor_)
        delete systemCursor_;
    systemCursor_ = cursor;
}
