#pragma once
// The native Win32 cursor made from a cursor's image: pixels at or above the cursor's
// minimal alpha show their colour (without blending), the others are transparent.
#include "core/YObject.h"
#include "platform/win32/winuser.h"

class YCursor;

class YWin32Cursor : public YObject
{
public:
    // Throws "Could not create system cursor." when no cursor can be made.
    explicit YWin32Cursor(const YCursor& cursor);
    ~YWin32Cursor() override;
    YWin32Cursor(const YWin32Cursor&) = delete;
    YWin32Cursor& operator=(const YWin32Cursor&) = delete;

    HCURSOR GetHandle() const { return handle_; }

private:
    HCURSOR handle_ = nullptr;
};
