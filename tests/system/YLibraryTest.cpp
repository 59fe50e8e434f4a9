/*
 * Exercises the life of the one module that a loaded library holds: creating it on demand,
 * counting plugin instances, taking over a host's memory table and lock, and the attach and detach
 * entry. These all work on process-wide state, namely the module pointer, the service table, the
 * global lock and two status flags, so the fixture saves or resets that state around each test.
 * Two tests use threads, one for creation at the same moment and one for replacing the services
 * while they are in use.
 */
#include "system/YLibrary.h"
#include "core/YMemoryServices.h"

#include "platform/win32/module.h"
#include "platform/win32/msgbox.h"
#include "platform/win32/testing.h"
#include "support/YThreadsAtOnce.h"
#include "system/YModule.h"
#include "system/YSync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Every test starts and ends without a module and with the library's own state.
class YLibraryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        YDestroyModuleInstance();
        savedTable_ = YMemoryServices;
        savedLock_ = YGlobalLock.load();
    }
    void TearDown() override
    {
        // Instances that a test left registered are counted down first, as the last one takes the
        // module with it. The destroy call below then covers a module that was made without any
        // instance.
        while (YGetPluginInstanceCount() > 0)
            YUnregisterPluginInstance();
        YDestroyModuleInstance();
        YMemoryServices = savedTable_;
        YGlobalLock.store(savedLock_);
        // A flag left set would reach into later tests: after a failed attach, YEnsureModule
        // creates nothing.
        YLibraryAttachFailed.store(false);
        YLibraryUnloading.store(false);
        YTesting::SetAttachHook(nullptr);
        Win32Testing::SetMessageBoxHook(nullptr);
    }

    YMemoryServiceTable savedTable_{};
    YSynchronizer* savedLock_ = nullptr;
};

// Its address differs from the regular allocator's, which lets the tests tell which table is
// installed. It still returns real memory, because the threaded test allocates through it.
void* OtherAllocate(size_t size)
{
    return std::malloc(size);
}

} // namespace

TEST_F(YLibraryTest, EnsureDestroyEnsureCreatesTheModuleTwice)
{
    YEnsureModule();
    ASSERT_NE(YTheModule, nullptr);
    EXPECT_EQ(YTheModule.load()->ResourceArchive.GetEntryCount(), 28); // the global block attached
    EXPECT_FALSE(YTheModule.load()->Name.IsEmpty());
    YTheModule.load()->Name = YString("first");
    YModule* const first = YTheModule;
    YEnsureModule();
    EXPECT_EQ(YTheModule, first);

    YDestroyModuleInstance();
    EXPECT_EQ(YTheModule, nullptr);
    YEnsureModule();
    ASSERT_NE(YTheModule, nullptr);
    // The name tells the two modules apart. Comparing pointers would not do, since the second may
    // be given the address of the first.
    EXPECT_NE(YTheModule.load()->Name.ToStdString(), "first");
}

TEST_F(YLibraryTest, TwoThreadsEnsuringAtOnceCreateOneModule)
{
    constexpr int count = 8;
    std::vector<YModule*> seen(count, nullptr);
    // Each thread writes only its own element of the vector, so the results need no lock.
    YRunOnThreadsAtOnce(count, [&](int i) {
        YEnsureModule();
        seen[i] = YTheModule;
    });
    ASSERT_NE(seen[0], nullptr);
    for (YModule* module : seen)
        EXPECT_EQ(module, seen[0]);
    EXPECT_EQ(YTheModule, seen[0]);
}

TEST_F(YLibraryTest, InstanceCountKeepsTheModuleWhileInstancesLive)
{
    YRegisterPluginInstance(); // makes sure the module exists
    ASSERT_NE(YTheModule, nullptr);
    YRegisterPluginInstance();
    EXPECT_EQ(YGetPluginInstanceCount(), 2);
    YUnregisterPluginInstance();
    EXPECT_NE(YTheModule, nullptr);
    YUnregisterPluginInstance();
    EXPECT_EQ(YTheModule, nullptr);
    EXPECT_EQ(YGetPluginInstanceCount(), 0);

    // Without counted instances nothing is subtracted and the module stays.
    YEnsureModule();
    YUnregisterPluginInstance();
    EXPECT_NE(YTheModule, nullptr);
    EXPECT_EQ(YGetPluginInstanceCount(), 0);

    YRegisterPluginInstance(); // a later instance finds (or creates) the module again
    EXPECT_NE(YTheModule, nullptr);
}

TEST_F(YLibraryTest, DLLInitializeSharesMemoryAndLockAndInitialisesOnce)
{
    // A copy of the live table with one entry changed, so the other memory functions go on working
    // after it is installed.
    YMemoryServiceTable table = YMemoryServices;
    table.allocate = &OtherAllocate;
    YLock otherLock;
    YLibraryServices services{&table, &otherLock, YString("Z:/host/Other.so")};

    YModule* module = YLibraryDLLInitialize(&services);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module, YTheModule);
    EXPECT_EQ(YMemoryServices.allocate, &OtherAllocate);
    EXPECT_EQ(YGlobalLock.load(), &otherLock);
    // Initialize replaced the given name with the library's real file path.
    EXPECT_NE(module->FilePath.ToStdString(), "Z:/host/Other.so");

    // Initialize sets FilePath, so the marker survives only if it does not run again. The table
    // and lock are put back to make the second handover visible.
    module->FilePath = YString("marker");
    YMemoryServices = savedTable_;
    YGlobalLock.store(savedLock_);
    EXPECT_EQ(YLibraryDLLInitialize(&services), module);
    EXPECT_EQ(module->FilePath.ToStdString(), "marker"); // not initialised again
    EXPECT_EQ(YMemoryServices.allocate, &OtherAllocate); // but the table and lock again
    EXPECT_EQ(YGlobalLock.load(), &otherLock);
    // otherLock ends with this test body, and TearDown destroys the module before it restores the
    // lock. The global pointer must be back on the saved lock by then.
    YGlobalLock.store(savedLock_);
    EXPECT_EQ(YLibraryDLLInitialize(nullptr), nullptr);
}

TEST_F(YLibraryTest, AttachRecordsTheInstanceAndDetachDestroysTheModule)
{
    // The fixture does not save this handle, so the test restores it itself.
    HINSTANCE const saved = YLibraryInstanceHandle;
    HINSTANCE const own = GetModuleHandleW(nullptr);
    EXPECT_TRUE(DllMain(own, DLL_PROCESS_ATTACH, nullptr));
    EXPECT_EQ(YLibraryInstanceHandle, own);
    YEnsureModule();
    ASSERT_NE(YTheModule, nullptr);
    EXPECT_EQ(YTheModule.load()->InstanceHandle, own);
    // A thread attaching leaves the module as it is; only the process detach below destroys it.
    EXPECT_TRUE(DllMain(own, DLL_THREAD_ATTACH, nullptr));
    EXPECT_NE(YTheModule, nullptr);

    EXPECT_TRUE(DllMain(own, DLL_PROCESS_DETACH, nullptr));
    EXPECT_TRUE(YLibraryUnloading.load());
    EXPECT_EQ(YTheModule, nullptr);
    YLibraryInstanceHandle = saved;
}

TEST_F(YLibraryTest, FailedAttachWarnsAndLeavesEveryEntryNeutral)
{
    std::u16string text;
    UINT type = 0;
    // The hook takes the place of a real message box, which would wait for a click, and keeps the
    // text and type for the checks.
    Win32Testing::SetMessageBoxHook([&](const std::u16string& t, const std::u16string&, UINT ty) {
        text = t;
        type = ty;
        return IDOK;
    });
    // The exception is thrown during attach and must not leave DllMain, which turns it into the
    // warning, the flag and a false result.
    YTesting::SetAttachHook([] { throw YException(YString(), YString("broken."), 0); });
    EXPECT_FALSE(DllMain(nullptr, DLL_PROCESS_ATTACH, nullptr));
    EXPECT_EQ(text, u"Fatal exception occured. Please contact the developer.");
    EXPECT_EQ(type, MB_ICONWARNING);
    EXPECT_TRUE(YLibraryAttachFailed.load());

    YEnsureModule();
    EXPECT_EQ(YTheModule, nullptr);
    YLibraryServices services{&YMemoryServices, YGlobalLock.load(), YString("x")};
    EXPECT_EQ(YLibraryDLLInitialize(&services), nullptr);
    YRegisterPluginInstance();
    EXPECT_EQ(YTheModule, nullptr);
}

TEST_F(YLibraryTest, MemoryFunctionsAndLockReplacedWhileAnotherThreadUsesThem)
{
    // A sibling library may hand over its table and lock at any moment; threads that
    // allocate and take the library-wide lock meanwhile must see whole values (a plain copy
    // of the table is a data race that ThreadSanitizer reports).
    std::atomic<bool> stop{false};
    std::atomic<int> rounds{0};
    std::thread user([&] {
        while (!stop.load()) {
            void* p = YMemoryReallocate(nullptr, 16);
            YMemoryReallocate(p, 0);
            YGlobalLockEnter();
            YGlobalLockLeave();
            // Counts completed rounds, so the loop below keeps swapping until the other thread has
            // really used the services 200 times.
            rounds++;
        }
    });
    YLock otherLock;
    YMemoryServiceTable table = savedTable_;
    table.allocate = &OtherAllocate;
    while (rounds.load() < 200) {
        YSetMemoryServices(rounds.load() % 2 ? table : savedTable_);
        // The count is read anew here and may have moved on since the line above, so table and
        // lock can also come from different sides.
        YGlobalLock.store(rounds.load() % 2 ? static_cast<YSynchronizer*>(&otherLock) : savedLock_);
    }
    stop.store(true);
    // The thread must have ended before otherLock goes out of scope and before the table is read
    // directly below.
    user.join();
    YSetMemoryServices(savedTable_);
    YGlobalLock.store(savedLock_);
    EXPECT_EQ(YMemoryServices.allocate, savedTable_.allocate);
}
