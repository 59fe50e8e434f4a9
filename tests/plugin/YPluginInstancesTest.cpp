#include "plugin/YPluginInstances.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/YObject.h"
#include "support/YThreadsAtOnce.h"
#include "system/YLibrary.h"
#include "system/YModule.h"

namespace {

class YPluginInstancesTest : public testing::Test
{
protected:
    void SetUp() override { YDestroyModuleInstance(); }
    void TearDown() override
    {
        YLibraryAttachFailed.store(false);
        while (YGetPluginInstanceCount() > 0)
            YUnregisterPluginInstance();
        YDestroyModuleInstance();
    }
};

} // namespace

TEST_F(YPluginInstancesTest, CountedInstancesKeepTheModuleUntilTheLastGoes)
{
    YPluginInstanceCount first;
    YEnsureModule(first);
    ASSERT_NE(YTheModule.load(), nullptr);
    YModule* const module = YTheModule;
    YEnsureModule(first); // counted once only
    EXPECT_EQ(YGetPluginInstanceCount(), 1);
    {
        YPluginInstanceCount second;
        YEnsureModule(second);
        EXPECT_EQ(YTheModule.load(), module);
        EXPECT_EQ(YGetPluginInstanceCount(), 2);
    }
    EXPECT_EQ(YTheModule.load(), module);
    YPluginInstanceCount moved(std::move(first));
    EXPECT_FALSE(first.IsCounted());
    first.Release(); // an uncounted one takes nothing away
    EXPECT_EQ(YGetPluginInstanceCount(), 1);
    moved.Release();
    EXPECT_EQ(YTheModule.load(), nullptr);
    EXPECT_EQ(YGetPluginInstanceCount(), 0);

    // The next instance creates the module again.
    YPluginInstanceCount later;
    YEnsureModule(later);
    EXPECT_NE(YTheModule.load(), nullptr);
}

TEST_F(YPluginInstancesTest, NoModuleCountsNothing)
{
    YLibraryAttachFailed.store(true);
    YPluginInstanceCount count;
    EXPECT_THROW(YEnsureModule(count), YException);
    EXPECT_FALSE(count.IsCounted());
    EXPECT_EQ(YGetPluginInstanceCount(), 0);
}

// Instances made and dropped on 8 threads at once: a counted instance always finds its module
// alive (a module destroyed under it is a use after free that the address sanitizer reports).
TEST_F(YPluginInstancesTest, EightThreadsCreatingAndDestroyingNeverLoseALiveModule)
{
    constexpr int rounds = 40;
    std::atomic<int> missing{0};
    YRunOnThreadsAtOnce(8, [&](int) {
        for (int i = 0; i < rounds; ++i) {
            YPluginInstanceCount count;
            YEnsureModule(count);
            YModule* module = YTheModule;
            if (module == nullptr) {
                missing++;
                continue;
            }
            for (int k = 0; k < 20; ++k) {
                if (YTheModule.load() != module)
                    missing++;
                (void)module->Name.GetLength();
                std::this_thread::yield();
            }
        }
    });
    EXPECT_EQ(missing.load(), 0);
    EXPECT_EQ(YGetPluginInstanceCount(), 0);
    EXPECT_EQ(YTheModule.load(), nullptr);
}
