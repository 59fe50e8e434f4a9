#include "graphics/YGDIObject.h"
#include "core/YMemoryServices.h"
#include "graphics/YDIBSection.h"
#include "platform/win32/testing.h"
#include "support/YFailureMessage.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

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

// A 32-bit DIB section with its wrapper and a DC on it.
struct Target
{
    void* bits = nullptr;
    YSysBitmap bitmap;
    YWin32DC dc;

    Target(int32_t width, int32_t height) : bitmap(CreateDIBSection32(width, height, bits), true), dc(bitmap.CreateDC())
    {}
    ~Target() { dc.Deselect(bitmap); }
    uint32_t* Pixels() const { return static_cast<uint32_t*>(bits); }
};

TEST(YGDIObjectTest, RectangleAsksGDIForExclusiveCornersAndOutlinesTenByTen)
{
    Target target(12, 12);
    Win32Testing::GdiCallLog log;
    // Red at alpha 128 becomes the reference with red in its lowest byte, alpha dropped.
    YWin32Pen pen(1, YColor(0, 0, 255, 128), PS_SOLID);
    YWin32Brush hollow;
    target.dc.Select(pen);
    target.dc.Select(hollow);
    target.dc.Rectangle(0, 0, 9, 9);
    target.dc.Deselect(hollow);
    target.dc.Deselect(pen);
    ASSERT_EQ(log.Calls().size(), 1u);
    const Win32Testing::GdiDrawCall& call = log.Calls()[0];
    EXPECT_EQ(call.function, "Rectangle");
    EXPECT_EQ(call.box.left, 0);
    EXPECT_EQ(call.box.top, 0);
    EXPECT_EQ(call.box.right, 10);
    EXPECT_EQ(call.box.bottom, 10);
    EXPECT_EQ(call.penColour, 0x000000FFu);
    EXPECT_TRUE(call.hollowBrush);
    int outlined = 0;
    for (int32_t y = 0; y < 12; ++y)
        for (int32_t x = 0; x < 12; ++x) {
            const bool onFrame = x <= 9 && y <= 9 && (x == 0 || y == 0 || x == 9 || y == 9);
            EXPECT_EQ(target.Pixels()[y * 12 + x], onFrame ? 0x00FF0000u : 0u) << x << ", " << y;
            outlined += onFrame;
        }
    EXPECT_EQ(outlined, 36);
}

TEST(YGDIObjectTest, TheHollowBrushIsBorrowedFromTheStock)
{
    HGDIOBJ stock = GetStockObject(NULL_BRUSH);
    const int deletesBefore = Win32Testing::GdiReleasesOf(stock).deleteObject;
    {
        YWin32Brush hollow;
        EXPECT_EQ(hollow.GetHandle(), stock);
        EXPECT_EQ(hollow.GetRecord()->owns, 0);
        YWin32Brush copy(hollow);
        hollow.Destroy();
    }
    EXPECT_EQ(Win32Testing::GdiReleasesOf(stock).deleteObject, deletesBefore);
    // A solid brush is owned and deleted with its last wrapper.
    HGDIOBJ solid = nullptr;
    {
        YWin32Brush brush(YColor(1, 2, 3, 4));
        solid = brush.GetHandle();
        EXPECT_EQ(brush.GetRecord()->owns, 1);
    }
    EXPECT_FALSE(Win32Testing::GdiHandleAlive(solid));
}

TEST(YGDIObjectTest, CreationFailuresRaiseTheirMessages)
{
    EXPECT_EQ(YFailureMessage([] { YWin32Pen pen(2, YColor(), PS_SOLID); }), "Could not create system pen.");
    EXPECT_EQ(YFailureMessage([] { YWin32Region region(0, 0, 1 << 28, 3, false); }),
              "Could not create rectangular region.");
    YWin32DC dc;
    dc.CreateCompatibleWithDesktop();
    YSysBitmap none(nullptr, false);
    EXPECT_EQ(YFailureMessage([&] { dc.Select(none); }), "Not initialized GDI object specified to select.");
    YWin32Region region(0, 0, 1, 1, true);
    region.Destroy();
    EXPECT_EQ(YFailureMessage([&] { dc.Deselect(region); }), "Not initialized GDI object specified to select.");
    EXPECT_EQ(YFailureMessage([&] { dc.SelectClipRegion(region); }),
              "Not initialized clipping region specified to select.");
    // Selecting a region is not something GDI does.
    YWin32Region other(0, 0, 1, 1, true);
    EXPECT_EQ(YExpectFailure(768, [&] { dc.Select(other); }), "GDI operation error.");
}

TEST(YGDIObjectTest, EachSelectedObjectRemembersWhatItReplaced)
{
    void* bits = nullptr;
    YSysBitmap bitmap(CreateDIBSection32(2, 2, bits), true);
    YWin32Pen pen(0, YColor(), PS_SOLID);
    YWin32Brush brush(YColor(9, 9, 9, 9));
    YWin32DC dc;
    dc.CreateCompatibleWithDesktop();
    EXPECT_EQ(dc.Select(bitmap), bitmap.GetRecord());
    dc.Select(pen);
    dc.Select(brush);
    EXPECT_EQ(pen.GetRecord()->previousSelection, GetStockObject(BLACK_PEN));
    EXPECT_EQ(brush.GetRecord()->previousSelection, GetStockObject(WHITE_BRUSH));
    // Out of order: each puts back its own kind's previous object.
    dc.Deselect(pen);
    dc.Deselect(bitmap);
    dc.Deselect(brush);
    EXPECT_EQ(pen.GetRecord()->previousSelection, nullptr);
    dc.Deselect(pen); // nothing left to put back
    // Nothing is held any more, so all three can go.
    EXPECT_TRUE(DeleteObject(pen.GetHandle()) && DeleteObject(brush.GetHandle()) && DeleteObject(bitmap.GetHandle()));
    pen.GetRecord()->owns = brush.GetRecord()->owns = bitmap.GetRecord()->owns = 0;
}

TEST(YGDIObjectTest, CreateDCClipsOnlyToAPartialClipRectangle)
{
    struct Case
    {
        YRectangle clip;
        bool clipped;
        std::vector<RECT> region;
    };
    const Case cases[] = {
        {YRectangle{0, 0, 3, 2}, false, {}},
        {YRectangle{1, 0, 3, 2}, true, {{1, 0, 4, 3}}},
        {YRectangle{0, 0, 3, 1}, true, {{0, 0, 4, 2}}},
        {YRectangle{0, 0, -1, -1}, true, {}},
    };
    for (const Case& c : cases) {
        void* bits = nullptr;
        YSysBitmap bitmap(CreateDIBSection32(4, 3, bits), true);
        bitmap.SetClipRectangle(c.clip);
        Win32Testing::GdiCallLog log;
        {
            YWin32DC dc = bitmap.CreateDC();
            dc.Rectangle(0, 0, 0, 0);
            dc.Deselect(bitmap);
        }
        ASSERT_EQ(log.Calls().size(), 1u);
        EXPECT_EQ(log.Calls()[0].clipped, c.clipped) << c.clip.left << ", " << c.clip.bottom;
        const std::vector<RECT>& region = log.Calls()[0].clip;
        ASSERT_EQ(region.size(), c.region.size());
        for (size_t i = 0; i < region.size(); ++i)
            EXPECT_TRUE(region[i].left == c.region[i].left && region[i].top == c.region[i].top &&
                        region[i].right == c.region[i].right && region[i].bottom == c.region[i].bottom);
    }
}

TEST(YGDIObjectTest, ShapesAndBlitsPassTheirArguments)
{
    Target target(8, 8);
    Target source(4, 4);
    Win32Testing::GdiCallLog log;
    const POINT points[] = {{0, 0}, {3, 0}, {0, 3}};
    target.dc.Ellipse(1, 2, 3, 4);
    target.dc.RoundRect(0, 0, 5, 6, 3, 2);
    target.dc.DrawFocusRect(2, 2, 4, 5);
    target.dc.Polygon(points, 3);
    target.dc.BitBlt(1, 1, 2, 3, source.dc, 1, 0, SRCCOPY);
    target.dc.Polyline(points, 2);
    const auto& calls = log.Calls();
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].function, "Ellipse");
    EXPECT_EQ(calls[0].box.right, 4);
    EXPECT_EQ(calls[0].box.bottom, 5);
    EXPECT_EQ(calls[1].box.right, 6);
    EXPECT_EQ(calls[1].ellipseWidth, 3);
    EXPECT_EQ(calls[1].ellipseHeight, 2);
    EXPECT_EQ(calls[2].function, "DrawFocusRect");
    EXPECT_EQ(calls[2].box.right, 5);
    EXPECT_EQ(calls[2].box.bottom, 6);
    EXPECT_EQ(calls[3].points.size(), 3u);
    EXPECT_EQ(calls[4].function, "BitBlt");
    EXPECT_EQ(calls[4].height, 3);
    EXPECT_EQ(calls[4].sourceX, 1);
    EXPECT_EQ(calls[4].sourceBitmap, source.bitmap.GetBitmap());
    EXPECT_EQ(calls[5].function, "Polyline");
    EXPECT_EQ(calls[5].points.size(), 2u);
    EXPECT_EQ(YExpectFailure(768, [&] { target.dc.Polygon(points, 1); }), "GDI operation error.");
    EXPECT_EQ(YExpectFailure(768, [&] { target.dc.Polyline(points, 1); }), "GDI operation error.");
    EXPECT_EQ(YExpectFailure(768, [&] { target.dc.BitBlt(0, 0, -1, 1, source.dc, 0, 0, SRCCOPY); }),
              "GDI operation error.");
}

struct TileCase
{
    const char* name;
    YWin32DC::Tiling tiling;
    // Each AlphaBlend: destination x, y, width, height; source x, y, width, height.
    std::vector<std::array<int, 8>> blends;
};

TEST(YGDIObjectTest, AlphaBlendTiledCoversTheDestinationFromItsTopLeftCorner)
{
    // A 5 x 3 destination at (1, 2) from the source rectangle (1, 1)-(2, 2).
    const TileCase cases[] = {
        {"tiles",
         YWin32DC::Tiling::Tiles,
         {{1, 2, 2, 2, 1, 1, 2, 2},
          {3, 2, 2, 2, 1, 1, 2, 2},
          {5, 2, 1, 2, 1, 1, 1, 2},
          {1, 4, 2, 1, 1, 1, 2, 1},
          {3, 4, 2, 1, 1, 1, 2, 1},
          {5, 4, 1, 1, 1, 1, 1, 1}}},
        {"vertical bands", YWin32DC::Tiling::VerticalBands, {{1, 2, 5, 2, 1, 1, 2, 2}, {1, 4, 5, 1, 1, 1, 2, 1}}},
        {"horizontal bands",
         YWin32DC::Tiling::HorizontalBands,
         {{1, 2, 2, 3, 1, 1, 2, 2}, {3, 2, 2, 3, 1, 1, 2, 2}, {5, 2, 1, 3, 1, 1, 1, 2}}},
    };
    for (const TileCase& c : cases) {
        Target target(8, 8);
        Target source(4, 4);
        Win32Testing::GdiCallLog log;
        target.dc.AlphaBlendTiled(1, 2, 5, 4, source.dc, 1, 1, 2, 2, 0x1C0, true, c.tiling);
        const auto& calls = log.Calls();
        ASSERT_EQ(calls.size(), c.blends.size()) << c.name;
        for (size_t i = 0; i < calls.size(); ++i) {
            const auto& blend = calls[i];
            EXPECT_EQ((std::array<int, 8>{blend.x, blend.y, blend.width, blend.height, blend.sourceX, blend.sourceY,
                                          blend.sourceWidth, blend.sourceHeight}),
                      c.blends[i])
                << c.name << " " << i;
            EXPECT_EQ(blend.blend.SourceConstantAlpha, 0xC0);
            EXPECT_EQ(blend.blend.AlphaFormat, AC_SRC_ALPHA);
        }
        // An empty destination or source draws nothing.
        log.Clear();
        target.dc.AlphaBlendTiled(1, 2, 0, 4, source.dc, 1, 1, 2, 2, 255, true, c.tiling);
        target.dc.AlphaBlendTiled(1, 2, 5, 4, source.dc, 1, 1, 0, 2, 255, true, c.tiling);
        EXPECT_TRUE(log.Calls().empty());
    }
}

// Counts deletions of the objects a cursor owns.
struct Counted : YObject
{
    int* deaths;
    explicit Counted(int* counter) : deaths(counter) {}
    ~Counted() override { ++*deaths; }
};

TEST(YGDIObjectTest, CursorsFreeTheirAttachmentsAndSystemCursor)
{
    int deaths = 0;
    Counted borrowed(&deaths);
    {
        YCursor cursor;
        cursor.SetSystemCursor(new Counted(&deaths));
        cursor.GetAttachments()[3] = YAttachment{0x57334344, 2, new Counted(&deaths)};
        cursor.GetAttachments()[4] = YAttachment{7, 1, &borrowed};
        cursor.Clear();
        EXPECT_EQ(deaths, 2);
        EXPECT_EQ(cursor.GetSystemCursor(), nullptr);
        EXPECT_EQ(cursor.GetAttachments()[3].key, -1);
        EXPECT_EQ(cursor.GetAttachments()[4].object, nullptr);
        cursor.SetSystemCursor(new Counted(&deaths));
        cursor.GetAttachments()[0] = YAttachment{1, 2, new Counted(&deaths)};
    }
    EXPECT_EQ(deaths, 4);
}

} // namespace
