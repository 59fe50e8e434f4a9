// The shell's file icons and the drive readiness the file controls ask for: no icon without
// the test hook, the hook's icon and what it was asked, a drive made "not ready".
#include "platform/win32/errors.h"
#include "platform/win32/fileapi.h"
#include "platform/win32/shellapi.h"
#include "platform/win32/testing.h"

#include <gtest/gtest.h>

#include <string>

TEST(Win32ShellIcon, NoIconUnlessTheHookGivesOne)
{
    SHFILEINFOW info{};
    info.hIcon = reinterpret_cast<HICON>(static_cast<intptr_t>(1));
    EXPECT_EQ(SHGetFileInfoW(u"Z:\\", 0, &info, sizeof(info), SHGFI_ICON | SHGFI_SMALLICON), 0u);
    EXPECT_EQ(info.hIcon, nullptr);
    EXPECT_EQ(SHGetFileInfoW(u"Z:\\", 0, &info, 4, SHGFI_ICON), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

    std::u16string asked;
    UINT flags = 0;
    Win32Testing::SetFileIconHook([&](const std::u16string& path, UINT f) -> HICON {
        asked = path;
        flags = f;
        return nullptr;
    });
    EXPECT_EQ(SHGetFileInfoW(u"Z:\\tmp\\a.wav", 0, &info, sizeof(info), SHGFI_ICON), 0u);
    EXPECT_EQ(asked, u"Z:\\tmp\\a.wav");
    EXPECT_EQ(flags, SHGFI_ICON);
    Win32Testing::SetFileIconHook(nullptr);
}

TEST(Win32ShellIcon, ADriveMadeNotReadyFailsTheVolumeQuery)
{
    EXPECT_TRUE(GetVolumeInformationW(u"Z:\\", nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0));
    Win32Testing::SetDriveNotReady(u'Z');
    EXPECT_FALSE(GetVolumeInformationW(u"z:\\", nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(GetLastError(), ERROR_NOT_READY);
    Win32Testing::SetDriveNotReady(0);
    EXPECT_TRUE(GetVolumeInformationW(u"Z:/", nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0));
}
