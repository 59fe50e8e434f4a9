#include "graphics/YGDIObject.h"

YGDIPreObject::YGDIPreObject(void* handle, bool owns) : mRecord(new YGDIHandleRecord)
{
    mRecord->handle = handle;
    mRecord->owns = owns ? 1 : 0;
}

YGDIPreObject::YGDIPreObject(const YGDIPreObject& other) : YObject(other), mRecord(other.mRecord)
{
    if (mRecord)
        ++mRecord->referenceCount;
}

YGDIPreObject& YGDIPreObject::operator=(const YGDIPreObject& other)
{
    if (other.mRecord != mRecord) {
        if (other.mRecord)
            ++other.mRecord->referenceCount;
        DropRecord();
        mRecord = other.mRecord;
    }
    return *this;
}

// The derived destructors have already dropped the record through their own release.
YGDIPreObject::~YGDIPreObject() = default;

void YGDIPreObject::DropRecord()
{
    YGDIHandleRecord* record = mRecord;
    if (!record)
        return;
    mRecord = nullptr;
    if (--record->referenceCount < 1) {
        if (record->handle && record->owns) {
            // ReleaseHandle reads the record through the wrapper.
            mRecord = record;
            ReleaseHandle();
            mRecord = nullptr;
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
    const YGDIHandleRecord* record = GetRecord();
    if (record->kind == 1)
        ReleaseDC(record->window, static_cast<HDC>(record->handle));
    else
        DeleteDC(static_cast<HDC>(record->handle));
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
        mWidth = info.bmWidth;
        mHeight = info.bmHeight;
    }
    mClip = YRectangle{0, 0, mWidth - 1, mHeight - 1};
}
