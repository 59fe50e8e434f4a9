// File icons: the nearest ".directoryicon" of a folder and its ancestors, pictures refused
// by size or kind, one decode per file through the cache, and the shell's icon asked for the
// path with its folder backslash.
#include "gui/lists/YFileIcons.h"

#include "platform/win32/gdi.h"
#include "platform/win32/shellapi.h"
#include "platform/win32/testing.h"
#include "support/YScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

YString W(const std::string& text)
{
    return YString::CopyFromAnsi(text.c_str());
}

class YFileIconsTest : public ::testing::Test
{
protected:
    ~YFileIconsTest() override
    {
        Win32Testing::SetFileIconHook(nullptr);
        Win32Testing::SetDriveNotReady(0);
    }
    void Picture(const std::string& relative, int32_t size, uint32_t colour)
    {
        YBitmap picture(size, size, false);
        picture.Fill(colour);
        picture.SavePNG(W(scratch.Windows(relative)));
    }
    // The icon's width (0 for none) after a lookup into a bitmap that starts empty.
    int32_t IconSize(const std::string& relative, YDirectoryIconCache* cache = nullptr)
    {
        YBitmap icon;
        LoadFileIcon(W(scratch.Windows(relative)), icon, 16, cache);
        return icon.GetWidth();
    }

    YScratchFolder scratch;
};

TEST_F(YFileIconsTest, TheNearestDirectoryIconWinsAndBadOnesAreSkipped)
{
    std::filesystem::create_directories(scratch.Posix("Samples/Drums/Kicks"));
    Picture("Samples/.directoryicon", 2, 0xFF0000FFu);
    EXPECT_EQ(IconSize("Samples/Drums/Kicks"), 2);
    EXPECT_EQ(IconSize("Samples"), 2);
    Picture("Samples/Drums/.directoryicon", 3, 0xFF00FF00u);
    EXPECT_EQ(IconSize("Samples/Drums/Kicks"), 3);

    // Not a PNG, and larger than an icon may be: the parent's picture instead.
    scratch.Write("Samples/Drums/.directoryicon", "not a picture");
    EXPECT_EQ(IconSize("Samples/Drums/Kicks"), 2);
    Picture("Samples/Drums/.directoryicon", 257, 0xFF00FF00u);
    EXPECT_EQ(IconSize("Samples/Drums/Kicks"), 2);
    Picture("Samples/Drums/.directoryicon", 256, 0xFF00FF00u);
    EXPECT_EQ(IconSize("Samples/Drums/Kicks"), 256);

    // A header that claims a huge picture is refused before anything is decoded.
    const std::string huge("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\x7f\0\0\0\x7f\0\0\0", 24);
    scratch.Write("Samples/Drums/.directoryicon", huge);
    int32_t width = 0, height = 0;
    ASSERT_TRUE(YReadPNGSize(W(scratch.Windows("Samples/Drums/.directoryicon")), width, height));
    EXPECT_EQ(width, 0x7F000000);
    EXPECT_EQ(IconSize("Samples/Drums/Kicks"), 2);

    // Files take no folder picture, and a drive that is not ready is not searched.
    scratch.Write("Samples/a.wav", "x");
    EXPECT_EQ(IconSize("Samples/a.wav"), 0);
    Win32Testing::SetDriveNotReady(u'z');
    EXPECT_EQ(IconSize("Samples/Drums/Kicks"), 0);
}

TEST_F(YFileIconsTest, TheCacheDecodesEachFileOnceForEveryFolderBelow)
{
    std::filesystem::create_directories(scratch.Posix("Samples/Drums"));
    std::filesystem::create_directories(scratch.Posix("Samples/Loops"));
    Picture("Samples/.directoryicon", 2, 0xFF0000FFu);
    YDirectoryIconCache cache;
    EXPECT_EQ(IconSize("Samples/Drums", &cache), 2);
    // Changed on disk: the cache keeps what it read for this tree or list.
    Picture("Samples/.directoryicon", 4, 0xFF0000FFu);
    EXPECT_EQ(IconSize("Samples/Loops", &cache), 2);
    const YBitmap* first = cache.Find(W(scratch.Windows("Samples/.directoryicon")));
    EXPECT_EQ(cache.Find(W(scratch.Windows("Samples/.directoryicon"))), first);
    cache.Clear();
    EXPECT_EQ(IconSize("Samples/Loops", &cache), 4);
}

TEST_F(YFileIconsTest, TheShellIsAskedWithBackslashesAndADriveRootAsAFolder)
{
    std::vector<std::u16string> paths;
    std::vector<UINT> flags;
    Win32Testing::SetFileIconHook([&](const std::u16string& path, UINT asked) -> HICON {
        paths.push_back(path);
        flags.push_back(asked);
        struct
        {
            BITMAPINFOHEADER header;
            RGBQUAD colours[256];
        } info8{{sizeof(BITMAPINFOHEADER), 5, -5, 1, 8, BI_RGB, 0, 0, 0, 0, 0}, {}};
        info8.colours[1] = RGBQUAD{255, 255, 255, 0};
        BITMAPINFOHEADER header32{sizeof(BITMAPINFOHEADER), 5, -5, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        HBITMAP colour =
            CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&header32), DIB_RGB_COLORS, &bits, nullptr, 0);
        HBITMAP mask =
            CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info8), DIB_RGB_COLORS, &bits, nullptr, 0);
        ICONINFO info{TRUE, 0, 0, mask, colour};
        HICON icon = CreateIconIndirect(&info);
        DeleteObject(mask);
        DeleteObject(colour);
        return icon;
    });
    YBitmap icon;
    LoadFileIcon(YString("Z:"), icon, 16);
    EXPECT_EQ(icon.GetWidth(), 5);
    scratch.Write("a.wav", "x");
    YBitmap file;
    LoadFileIcon(W(scratch.Windows("a.wav")), file, 32);
    EXPECT_EQ(file.GetWidth(), 5);
    std::u16string expected = scratch.Wide("a.wav");
    for (char16_t& c : expected)
        if (c == u'/')
            c = u'\\';
    EXPECT_EQ(paths, (std::vector<std::u16string>{u"Z:\\", expected}));
    EXPECT_EQ(flags, (std::vector<UINT>{SHGFI_ICON | SHGFI_SMALLICON, SHGFI_ICON}));

    // Without the hook the system has no shell icons: the bitmap stays as it was.
    Win32Testing::SetFileIconHook(nullptr);
    SHFILEINFOW info{};
    EXPECT_EQ(SHGetFileInfoW(u"Z:\\", 0, &info, sizeof(info), SHGFI_ICON), 0u);
    EXPECT_EQ(info.hIcon, nullptr);
    YBitmap unchanged(3, 3, false);
    LoadFileIcon(W(scratch.Windows("a.wav")), unchanged, 16);
    EXPECT_EQ(unchanged.GetWidth(), 3);
}

} // namespace
