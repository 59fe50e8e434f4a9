/*
 * Tests the module object that stands for a loaded library: where its name, path and resources
 * come from, how it answers services called by name, and which folders and texts it finds for the
 * user. The file-based tests load a private copy of a fixture library and point a module at its
 * handle before initialising it. The others work on a module object alone, some of them with a
 * subclass that records its calls. The module pointer, the resource block and the GUI instance are
 * global, so what a test changes is put back afterwards.
 */
#include "system/YModule.h"

#include "core/YPath.h"
#include "platform/win32/dl.h"
#include "platform/win32/wpath.h"
#include "system/YDocumentationIncludes.h"
#include "system/YFile.h"
#include "system/YPluginNotifyParams.h"

#include <gtest/gtest.h>

#include "support/YScratchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string U8(const YString& s)
{
    return s.ToStdString();
}

// Copies the fixture library to "<scratch folder>/My Plug.so" and loads it there.
class ModuleFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        folder_ = scratch_.Posix();
        library_ = folder_ / "My Plug.so";
        // The copy gives the library a known name and folder, so the tests can place an archive
        // beside it and predict the module's name.
        fs::copy_file(fs::path(YOMBREL_FIXTURE_DIR) / "ModuleFixture.so", library_);
        handle_ = LoadLibraryW(Win32Path::FromPosix(library_.string()).c_str());
        ASSERT_NE(handle_, nullptr);
        savedModule_ = YTheModule;
        savedBlock_ = YGlobalResourceBlock;
        savedSize_ = YGlobalResourceBlockSize;
    }

    void TearDown() override
    {
        // The module a test passed to Initialize was a local object and no longer exists here, so
        // the global pointer must not keep its address.
        YTheModule = savedModule_;
        YRegisterGlobalResources(savedBlock_, savedSize_);
        // Null means that the test has already freed the library itself.
        if (handle_ != nullptr)
            FreeLibrary(handle_);
    }

    // A small archive beside the library, under the module's name.
    void WriteArchiveBeside()
    {
        const std::string index = "<solution><resources><resource id=\"beside\" offset=\"0\" size=\"3\"/>"
                                  "</resources></solution>";
        // The header is 12 bytes, with the index length at byte 4 and the data length at byte 8.
        // The index has 87 characters, so one byte holds its length and the bytes after it stay
        // zero. The index follows, then the three data bytes that its entry describes.
        std::string bytes(12, '\0');
        bytes[4] = static_cast<char>(index.size());
        bytes[8] = 3;
        std::ofstream(folder_ / "My Plug.yrf", std::ios::binary) << bytes << index << "abc";
    }

    // A plain module of the copied library, made the library's module and initialised.
    void Initialize(YModule& module)
    {
        // The handle must be set before Initialize, which finds the library's file through it and
        // takes the path and the default name from there.
        module.InstanceHandle = handle_;
        YTheModule = &module;
        module.Initialize();
    }

    // Tests run in parallel processes: each loads its own copy.
    YScratchFolder scratch_;
    fs::path folder_;
    fs::path library_;
    HMODULE handle_ = nullptr;
    YModule* savedModule_ = nullptr;
    const void* savedBlock_ = nullptr;
    int32_t savedSize_ = 0;
};

// Stores what each service hands to its virtual method. CreateStyle returns 5 so that a result
// passed through CallService can be told from the plain 0 of the others, and styleFlag starts at
// -1, which neither flag value produces.
class RecordingModule : public YWindowsModule
{
public:
    void RegisterAllPlugins(YString text) override
    {
        registered = text;
        ++registerCalls;
    }
    int32_t CreateStyle(YString name) override
    {
        styleName = name;
        return 5;
    }
    void RegisterStyle(bool flag) override { styleFlag = flag ? 1 : 0; }

    YString registered;
    int registerCalls = 0;
    YString styleName;
    int styleFlag = -1;
};

// Counts its own destruction in an int owned by the test, which can still be read when the object
// is gone.
class Tracker : public YObject
{
public:
    explicit Tracker(int* deleted) : deleted_(deleted) {}
    ~Tracker() override { ++*deleted_; }

private:
    int* deleted_;
};

} // namespace

TEST_F(ModuleFileTest, NameAndArchiveComeFromTheLibraryFile)
{
    WriteArchiveBeside();
    // With the built-in block withdrawn, the archive beside the library is the only source left.
    // TearDown registers the block again.
    YRegisterGlobalResources(nullptr, 0);
    YModule module;
    Initialize(module);
    EXPECT_EQ(U8(module.Name), "My Plug");
    EXPECT_EQ(U8(module.FilePath), U8(YPath::Normalize(YString(Win32Path::FromPosix(library_.string())))));
    EXPECT_EQ(U8(YPath::GetFileName(module.FilePath)), "My Plug.so");
    // No global block: the archive beside the library was loaded.
    ASSERT_TRUE(module.ResourceArchive.HasResource(YString("beside")));
    EXPECT_EQ(module.ResourceArchive.GetEntryCount(), 1);
}

TEST_F(ModuleFileTest, GlobalResourcesTakePrecedenceOverTheArchiveBeside)
{
    WriteArchiveBeside();
    YModule module;
    module.Name = YString("Preset Name");
    Initialize(module);
    EXPECT_EQ(U8(module.Name), "Preset Name"); // a name set before stays
    // All 28 entries come from the global block. The archive beside is not merged in, or there
    // would be one more.
    EXPECT_EQ(module.ResourceArchive.GetEntryCount(), 28);
    EXPECT_EQ(U8(module.ResourceArchive.GetEntryAt(0)->Name), "logo");
    EXPECT_FALSE(module.ResourceArchive.HasResource(YString("beside")));
}

TEST_F(ModuleFileTest, ADamagedArchiveBesideLeavesTheModuleUsable)
{
    // Four bytes are less than the 12-byte header. Initialize must get past this without throwing
    // and still set the name.
    std::ofstream(folder_ / "My Plug.yrf", std::ios::binary) << "junk";
    YRegisterGlobalResources(nullptr, 0);
    YModule module;
    Initialize(module);
    EXPECT_EQ(U8(module.Name), "My Plug");
    EXPECT_EQ(module.ResourceArchive.GetEntryCount(), 0);
}

TEST_F(ModuleFileTest, TheLayerRunsAttachAndDetachAroundTheLoad)
{
    typedef int (*CountFunction)();
    typedef HINSTANCE (*InstanceFunction)();
    typedef void (*SetCallbackFunction)(void (*)(HINSTANCE));
    auto count =
        reinterpret_cast<CountFunction>(reinterpret_cast<void*>(GetProcAddress(handle_, "FixtureAttachCount")));
    auto instance =
        reinterpret_cast<InstanceFunction>(reinterpret_cast<void*>(GetProcAddress(handle_, "FixtureInstance")));
    auto setCallback = reinterpret_cast<SetCallbackFunction>(
        reinterpret_cast<void*>(GetProcAddress(handle_, "FixtureSetDetachCallback")));
    ASSERT_TRUE(count && instance && setCallback);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(instance(), handle_);

    // Static, so that the lambda can reach it without a capture; a lambda with a capture would not
    // convert to the plain function pointer that the fixture takes.
    static HINSTANCE detached = nullptr;
    setCallback([](HINSTANCE h) { detached = h; });
    EXPECT_TRUE(FreeLibrary(handle_));
    EXPECT_EQ(detached, handle_);
    // Keeps TearDown from freeing the library a second time.
    handle_ = nullptr;
}

TEST(YModule, CallServiceFindsNamesWithoutRegardToCase)
{
    RecordingModule module;
    YObject* const savedGui = YWindowsInstance;
    module.Initialize();
    EXPECT_EQ(module.GetServiceCount(), 3);

    int deleted = 0;
    Tracker gui(&deleted);
    YPluginNotifyParams configuration(1, &gui, 1, nullptr, 1, nullptr, 1, nullptr);
    EXPECT_EQ(module.CallService("ywindowsCONFIGURATION", &configuration), 0);
    EXPECT_EQ(YWindowsInstance, &gui);
    // gui is a local object, so the global pointer goes back to its former value before the test
    // ends.
    YWindowsInstance = savedGui;

    YPluginNotifyParams style(1, "Dark", 1, nullptr, 1, nullptr, 1, nullptr);
    EXPECT_EQ(module.CallService("YWindowsCreateStyle", &style), 5);
    EXPECT_EQ(U8(module.styleName), "Dark");
    // Without parameters the method is still called, with an empty text that replaces the "Dark"
    // from before.
    EXPECT_EQ(module.CallService("YWindowsCreateStyle", nullptr), 5);
    EXPECT_TRUE(module.styleName.IsEmpty());
    // The first value is still the gui pointer, which reaches RegisterStyle as true.
    EXPECT_EQ(module.CallService("YWindowsRegisterStyle", &configuration), 0);
    EXPECT_EQ(module.styleFlag, 1);

    YPluginNotifyParams plugins(1, "list", 1, nullptr, 1, nullptr, 1, nullptr);
    EXPECT_EQ(module.CallService("yregisterallplugins", &plugins), 0);
    EXPECT_EQ(U8(module.registered), "list");
    EXPECT_EQ(module.CallService("YRegisterAllPlugins", nullptr), 0);
    EXPECT_TRUE(module.registered.IsEmpty());
    EXPECT_EQ(module.registerCalls, 2);

    EXPECT_EQ(module.CallService("YUnknownService", &plugins), -1);
    // A known name with one more letter is not found, so the whole name has to match and not just
    // its beginning.
    EXPECT_EQ(module.CallService("YWindowsConfigurationX", &plugins), -1);
    EXPECT_EQ(module.CallService(nullptr, nullptr), -1);
    EXPECT_EQ(deleted, 0); // mode 1 pairs only borrow
}

TEST(YModule, ServiceTableHoldsSixtyFourEntries)
{
    YModule module;
    // Neither a repeated name nor a null function is refused, so the loop can fill the table with
    // the same entry. The call after it fails and leaves the count at 64.
    for (int i = 0; i < YModule::MaxServices; ++i)
        EXPECT_TRUE(module.AddService("S", nullptr));
    EXPECT_FALSE(module.AddService("S", nullptr));
    EXPECT_EQ(module.GetServiceCount(), 64);
}

TEST(YModule, DestroyingTheModuleDeletesTheGuiItCreated)
{
    YObject* const savedGui = YWindowsInstance;
    int deleted = 0;
    {
        YWindowsModule module;
        YWindowsInstance = new Tracker(&deleted);
        // The flag makes the module's destructor delete the instance and clear the global pointer.
        // The Tracker therefore belongs to the module, and the test does not delete it.
        module.OwnsGUI = 1;
    }
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(YWindowsInstance, nullptr);

    // This one lives on the stack and must not be deleted by the module. The count staying at 1
    // shows that it was not.
    Tracker foreign(&deleted);
    YWindowsInstance = &foreign;
    {
        YWindowsModule module;
    } // not its own: left alone
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(YWindowsInstance, &foreign);
    YWindowsInstance = savedGui;
}

TEST(YModule, DataPathsAreCreatedUnderUserData)
{
    if (std::getenv("YOMBREL_ROOT") == nullptr)
        GTEST_SKIP() << "needs YOMBREL_ROOT";
    YModule module;
    module.Name = YString("My Plug");
    const YString path = module.GetModuleDataPath();
    // Under the test's own root, never the real home.
    const std::string root = U8(YPath::Normalize(YString(Win32Path::FromPosix(std::getenv("YOMBREL_ROOT")))));
    // rfind limited to position 0 tests for a prefix. The added slash keeps a neighbouring folder
    // whose name merely begins like the root from passing.
    EXPECT_EQ(U8(path).rfind(root + "/", 0), 0u) << U8(path);
    EXPECT_EQ(U8(YPath::GetFileName(path)), "My Plug");
    EXPECT_EQ(U8(YPath::GetFileName(YPath::GetDirectoryPart(path))), "Corvalen");
    EXPECT_TRUE(YFile::DirectoryExists(path));
    const YString global = module.GetGlobalDataPath();
    EXPECT_EQ(U8(YPath::GetFileName(global)), "Data");
    EXPECT_TRUE(YFile::DirectoryExists(global));
}

TEST(YModule, LoadDocumentationReadsEightBitText)
{
    if (std::getenv("YOMBREL_ROOT") == nullptr)
        GTEST_SKIP() << "needs YOMBREL_ROOT";
    YModule module;
    EXPECT_TRUE(module.LoadDocumentation(YString("NoSuchText")).IsEmpty());
    const YString folder = YPath::CombineRelative(module.GetGlobalDataPath(), YString("Doc"));
    // The folder may not exist yet, and an output file stream does not create one.
    YFile::CreatePath(folder);
    std::string posix;
    ASSERT_TRUE(Win32Path::ToPosix(YPath::CombineRelative(folder, YString("Help.txt")).ToStdU16(), posix));
    // The length is given because the literal contains a zero and would otherwise end there. Five
    // bytes go in and four characters come back, with neither the carriage return nor the zero
    // among them.
    std::ofstream(posix, std::ios::binary) << std::string("a\r\n\0b", 5);
    EXPECT_EQ(U8(module.LoadDocumentation(YString("Help"))), "a\n\nb");
}
