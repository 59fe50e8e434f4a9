#include "graphics/YGDIObject.h"
#include "core/YMemoryServices.h"
#include "graphics/YDIBSection.h"
#include "platform/win32/testing.h"
#include "support/YFailureMessage.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

HBITMAP NewBitmap()
{
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection32(2, 2, bits);
    EXPECT_NE(bitmap, nullptr);
    return bitmap;
}

TEST(YGDIObjectTest, UnownedHandleIsNeverDeleted)
{
    HBITMAP handle = NewBitmap();
    {
        YSysBitmap first(handle, false);
        YSysBitmap second(first);
        first.Destroy();
        EXPECT_EQ(first.GetRecord(), nullptr);
    }
    EXPECT_EQ(Win32Testing::GdiReleasesOf(handle).deleteObject, 0);
    EXPECT_TRUE(Win32Testing::GdiHandleAlive(handle));
    DeleteObject(handle);
}

TEST(YGDIObjectTest, SharersReleaseTheHandleOnce)
{
    HBITMAP handle = NewBitmap();
    auto first = std::make_unique<YSysBitmap>(handle, true);
    auto second = std::make_unique<YSysBitmap>(*first);
    EXPECT_EQ(first->GetRecord(), second->GetRecord());
    EXPECT_EQ(first->GetRecord()->referenceCount, 2);
    EXPECT_EQ(second->GetWidth(), 2);
    first.reset();
    EXPECT_TRUE(Win32Testing::GdiHandleAlive(handle));
    EXPECT_EQ(Win32Testing::GdiReleasesOf(handle).deleteObject, 0);
    second.reset();
    EXPECT_FALSE(Win32Testing::GdiHandleAlive(handle));
    EXPECT_EQ(Win32Testing::GdiReleasesOf(handle).deleteObject, 1);
}

TEST(YGDIObjectTest, DestroyReleasesEarlyAndOnlyOnce)
{
    HBITMAP handle = NewBitmap();
    {
        YSysBitmap wrapper(handle, true);
        wrapper.Destroy();
        EXPECT_FALSE(Win32Testing::GdiHandleAlive(handle));
    }
    EXPECT_EQ(Win32Testing::GdiReleasesOf(handle).deleteObject, 1);
}

TEST(YGDIObjectTest, AssignmentMovesTheShare)
{
    HBITMAP a = NewBitmap();
    HBITMAP b = NewBitmap();
    YSysBitmap first(a, true);
    {
        YSysBitmap second(b, true);
        second = first;
        EXPECT_FALSE(Win32Testing::GdiHandleAlive(b));
        second = second;
        EXPECT_EQ(first.GetRecord()->referenceCount, 2);
    }
    EXPECT_TRUE(Win32Testing::GdiHandleAlive(a));
}

TEST(YGDIObjectTest, DeviceContextsGoBackTheWayTheyCame)
{
    auto window = reinterpret_cast<HWND>(static_cast<intptr_t>(0x4242));
    HDC windowDC;
    HDC memoryDC;
    HDC compatibleDC;
    {
        YWin32DC dc;
        dc.FromWindow(window);
        windowDC = dc.GetHandle();
        EXPECT_EQ(dc.GetRecord()->kind, 1);
        EXPECT_EQ(dc.GetRecord()->window, window);
        dc.CreateCompatibleWithDesktop();
        memoryDC = dc.GetHandle();
        EXPECT_EQ(dc.GetRecord()->kind, 0);
        EXPECT_EQ(Win32Testing::GdiReleasesOf(windowDC).releaseDC, 1);
        EXPECT_FALSE(Win32Testing::GdiHandleAlive(windowDC));
        YWin32DC other;
        other.CreateCompatible(dc);
        compatibleDC = other.GetHandle();
        EXPECT_NE(compatibleDC, nullptr);
    }
    EXPECT_EQ(Win32Testing::GdiReleasesOf(windowDC).deleteDC, 0);
    EXPECT_EQ(Win32Testing::GdiReleasesOf(memoryDC).deleteDC, 1);
    EXPECT_EQ(Win32Testing::GdiReleasesOf(compatibleDC).deleteDC, 1);
    EXPECT_FALSE(Win32Testing::GdiHandleAlive(memoryDC));
    EXPECT_FALSE(Win32Testing::GdiHandleAlive(compatibleDC));
}

TEST(YGDIObjectTest, ReadDIBitsPadsRows)
{
    struct
    {
        BITMAPINFOHEADER header;
        RGBQUAD colours[256];
    } request{};
    request.header = BITMAPINFOHEADER{40, 3, -2, 1, 8, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP handle =
        CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&request), DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(handle, nullptr);
    static_cast<uint8_t*>(bits)[4] = 9; // row 1, x 0
    YSysBitmap bitmap(handle, true);
    int32_t width = 0, height = 0, stride = 0;
    uint8_t* rows = ReadDIBits(handle, width, height, stride, 1);
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(stride, 4);
    EXPECT_EQ(rows[4], 9);
    YMemoryRelease(rows);
    EXPECT_EQ(ReadDIBits(nullptr, width, height, stride, 4), nullptr);
}

TEST(YGDIObjectTest, DIBSectionFromCopiesPixels)
{
    const uint32_t pixels[4] = {1, 2, 3, 4};
    HBITMAP handle = CreateDIBSectionFrom(2, 2, pixels, 4);
    ASSERT_NE(handle, nullptr);
    YSysBitmap bitmap(handle, true);
    int32_t width = 0, height = 0, stride = 0;
    uint8_t* rows = ReadDIBits(handle, width, height, stride, 4);
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(stride, 8);
    EXPECT_EQ(reinterpret_cast<uint32_t*>(rows)[3], 4u);
    YMemoryRelease(rows);
    void* bits = nullptr;
    EXPECT_EQ(CreateDIBSection32(0, 5, bits), nullptr);
}

TEST(YGDIObjectTest, BitmapDCsSelectTheirBitmapUntilReleased)
{
    void* bits = nullptr;
    YSysBitmap bitmap(CreateDIBSection32(4, 4, bits), true);
    HDC handle = nullptr;
    {
        YWin32DC dc = bitmap.CreateDC();
        handle = dc.GetHandle();
        ASSERT_NE(bitmap.GetRecord()->previousSelection, nullptr);
        // The bitmap is held by this DC: no other DC can take it meanwhile.
        YWin32DC other;
        other.CreateCompatibleWithDesktop();
        EXPECT_THROW(other.Select(bitmap), YException);
    }
    EXPECT_EQ(Win32Testing::GdiReleasesOf(handle).deleteDC, 1);
    // Released, the bitmap can be selected again.
    YWin32DC again = bitmap.CreateDC();
    again.Deselect(bitmap);
    EXPECT_EQ(bitmap.GetRecord()->previousSelection, nullptr);
}

TEST(YGDIObjectTest, BlitsTakeInclusiveRectanglesAndReportGDIFailures)
{
    void* targetBits = nullptr;
    void* sourceBits = nullptr;
    YSysBitmap target(CreateDIBSection32(4, 4, targetBits), true);
    YSysBitmap source(CreateDIBSection32(2, 2, sourceBits), true);
    static_cast<uint32_t*>(sourceBits)[0] = 0xFF0000FFu;
    // A clip rectangle that is not the whole bitmap clips the DC.
    target.SetClipRectangle(YRectangle{0, 0, 1, 3});
    YWin32DC to = target.CreateDC();
    YWin32DC from = source.CreateDC();
    to.StretchBlt(0, 0, 3, 3, from, 0, 0, 0, 0, SRCCOPY);
    const uint32_t* pixels = static_cast<uint32_t*>(targetBits);
    EXPECT_EQ(pixels[1 * 4 + 1], 0xFF0000FFu);
    EXPECT_EQ(pixels[1 * 4 + 2], 0u);
    EXPECT_EQ(YExpectFailure(768, [&] { to.StretchBlt(0, 0, 3, 3, from, 0, 0, 0, 0, 0); }), "GDI operation error.");
    EXPECT_EQ(YExpectFailure(768, [&] { to.AlphaBlend(0, 0, 3, 3, from, 0, 0, 5, 5, 255, true); }),
              "GDI operation error.");
    // An empty destination does not reach GDI.
    to.AlphaBlend(3, 0, 2, 3, from, 0, 0, 5, 5, 255, true);
}

} // namespace
