#include "core/YMemoryServices.h"
#include "graphics/YDIBSection.h"
#include "graphics/YGDIObject.h"
#include "platform/win32/testing.h"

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

} // namespace
