#include <gtest/gtest.h>

#include <string>

#include "core/YObject.h"
#include "support/YFailureMessage.h"
#include "system/YDynamicLibrary.h"
#include "system/YModule.h"

namespace {

YString FixturePath(const char* name)
{
    const std::string path = std::string("Z:") + YOMBREL_FIXTURE_DIR + "/" + name + ".so";
    return YString::CopyFromAnsi(path.c_str());
}

template <class F>
F Function(const YDynamicLibrary& library, const char* name)
{
    return reinterpret_cast<F>(reinterpret_cast<void*>(library.GetFunction(YString::BorrowStatic(name))));
}

} // namespace

TEST(YDynamicLibraryTest, EmptyRecordHasNothingToCall)
{
    YDynamicLibrary library;
    EXPECT_EQ(YExpectFailure(0, [&] { library.GetFunction(YString("YFixtureAnswer")); }),
              "Dynamic link library has not been loaded.");
    EXPECT_EQ(YExpectFailure(0, [&] { library.CallService("YWindowsConfiguration", nullptr); }),
              "Dynamic link library has not been loaded.");
    EXPECT_FALSE(library.Load(FixturePath("NoSuchFixture")));
    EXPECT_EQ(library.GetHandle(), nullptr);
}

TEST(YDynamicLibraryTest, ExportsAreFoundByName)
{
    YDynamicLibrary library;
    ASSERT_TRUE(library.Load(FixturePath("YDynLibPlainFixture")));
    auto answer = Function<int (*)()>(library, "YFixtureAnswer");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(library.GetFunction(YString("YLibraryDLLInitialize")), nullptr);
    library.Free();
    EXPECT_EQ(library.GetHandle(), nullptr);
}

TEST(YDynamicLibraryTest, LibraryWithoutServiceExport)
{
    YDynamicLibrary library;
    ASSERT_TRUE(library.Load(FixturePath("YDynLibPlainFixture")));
    YModule loader;
    loader.DLLLoaded(library);
    EXPECT_EQ(library.GetModule(), nullptr);
    EXPECT_EQ(YExpectFailure(0, [&] { library.CallService("YWindowsConfiguration", nullptr); }),
              "The library does not support Corvalen service access.");
}

TEST(YDynamicLibraryTest, HandOverThatAnswersNoModule)
{
    YDynamicLibrary library;
    ASSERT_TRUE(library.Load(FixturePath("YDynLibInitFixture")));
    YModule loader;
    loader.DLLLoaded(library);
    EXPECT_EQ(Function<int (*)()>(library, "YFixtureInitializeCalls")(), 1);
    EXPECT_NE(Function<const void* (*)()>(library, "YFixtureLastServices")(), nullptr);
    EXPECT_EQ(library.GetModule(), nullptr);
    EXPECT_EQ(YExpectFailure(0, [&] { library.CallService("YRegisterAllPlugins", nullptr); }),
              "The library does not support Corvalen service access.");
}

TEST(YDynamicLibraryTest, ServicesGoToTheOtherModule)
{
    YDynamicLibrary library;
    ASSERT_TRUE(library.Load(FixturePath("YDynLibPlainFixture")));
    YModule other;
    library.SetModule(&other);
    EXPECT_EQ(library.CallService("NoSuchService", nullptr), -1);
    EXPECT_EQ(library.CallService("yregisterallplugins", nullptr), 0);
    library.Free();
    EXPECT_EQ(library.GetModule(), nullptr);
}
