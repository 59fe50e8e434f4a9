#include "system/YSync.h"
#include "support/YFailureMessage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace {

// Runs body on another thread, which then holds whatever it took until released.
class Holder
{
public:
    Holder(std::function<void()> take, std::function<void()> give)
    {
        thread_ = std::thread([this, take, give] {
            take();
            held_ = true;
            while (!release_)
                std::this_thread::yield();
            give();
        });
        while (!held_)
            std::this_thread::yield();
    }
    ~Holder() { Release(); }
    void Release()
    {
        release_ = true;
        if (thread_.joinable())
            thread_.join();
    }

private:
    std::atomic<bool> held_{false};
    std::atomic<bool> release_{false};
    std::thread thread_;
};

TEST(YLockTest, TryFailsWhileAnotherThreadHoldsAndWaitingSucceedsLater)
{
    YLock lock;
    Holder holder([&] { lock.Lock(-1); }, [&] { lock.Unlock(); });
    EXPECT_EQ(lock.Lock(0), 1);
    std::atomic<bool> acquired{false};
    std::thread waiter([&] {
        EXPECT_EQ(lock.Lock(250), 0); // any time-out but 0 waits without limit
        acquired = true;
        lock.Unlock();
    });
    holder.Release();
    waiter.join();
    EXPECT_TRUE(acquired);
    EXPECT_EQ(lock.Lock(0), 0);
    EXPECT_EQ(lock.Lock(0), 0); // re-entrant
    lock.Unlock();
    lock.Unlock();
}

TEST(YMutexTest, AbandonedMutexCountsAsAcquired)
{
    YMutex mutex;
    std::thread owner([&] { EXPECT_EQ(mutex.Lock(-1), 0); }); // ends without Unlock
    owner.join();
    EXPECT_EQ(mutex.Lock(-1), 0);
    EXPECT_EQ(mutex.Lock(0), 0); // re-entrant
    mutex.Unlock();
    mutex.Unlock();
}

TEST(YMutexTest, HeldMutexTimesOut)
{
    YMutex mutex;
    Holder holder([&] { mutex.Lock(-1); }, [&] { mutex.Unlock(); });
    EXPECT_EQ(mutex.Lock(0), 1);
    EXPECT_EQ(mutex.Lock(20), 1);
}

TEST(YSemaphoreTest, CountsAndTheAutoResetFlag)
{
    YSemaphore semaphore;
    EXPECT_EQ(semaphore.Lock(0), 1);
    semaphore.Unlock();
    semaphore.Unlock();
    EXPECT_EQ(semaphore.Lock(0), 0);
    EXPECT_TRUE(semaphore.Wait(0));
    EXPECT_FALSE(semaphore.Wait(10));

    YSemaphore sticky(0, 0x7fffffff, 0);
    sticky.Unlock();
    EXPECT_TRUE(sticky.Wait(0));
    EXPECT_TRUE(sticky.Wait(0)); // the signal stays set
}

TEST(YLockGuardTest, GuardsLockUnlockAndReportFailure)
{
    YMutex mutex;
    {
        YLockGuard guard(mutex, -1);
        YLockGuard again(&mutex, 0); // re-entrant
    }
    Holder holder([&] { mutex.Lock(-1); }, [&] { mutex.Unlock(); });
    EXPECT_EQ(YFailureMessage([&] { YLockGuard guard(mutex, 30); }), "Could not acquire mutex.");
    EXPECT_EQ(YFailureMessage([&] { YLockGuard guard(static_cast<YSynchronizer*>(nullptr), 0); }), "(no exception)");
    holder.Release();
    YLockGuard guard(mutex, 0);
    guard.Release();
    guard.Release(); // the second release does nothing
}

class YERWLockTest : public ::testing::Test
{
protected:
    static constexpr uint32_t Read = YERWLock::ReadMode;
    static constexpr uint32_t Write = YERWLock::WriteMode;

    int32_t TryFromOtherThread(uint32_t mode)
    {
        int32_t result = -1;
        std::thread([&] {
            result = lock.Acquire(mode, 0);
            if (result == 0)
                lock.Release(mode);
        }).join();
        return result;
    }

    void WaitForWaitingWriters(int n)
    {
        while (lock.GetWaitingWriters() != n)
            std::this_thread::yield();
    }

    YERWLock lock;
};

TEST_F(YERWLockTest, ExclusiveHoldMakesATimeOutZeroGuardThrow)
{
    Holder writer([&] { lock.Acquire(Write, -1); }, [&] { lock.Release(Write); });
    EXPECT_EQ(YFailureMessage([&] { YSyncGuard guard(&lock, Read, 0); }),
              "Could not acquire emulated synchronization object.");
    EXPECT_EQ(YFailureMessage([&] { YSyncGuard guard(&lock, Write, 5); }),
              "Could not acquire emulated synchronization object.");
    EXPECT_EQ(lock.GetWaitingWriters(), 0); // the given-up wait was undone
    writer.Release();
    EXPECT_EQ(YFailureMessage([&] { YSyncGuard guard(&lock, Write, 0); }), "(no exception)");
    EXPECT_EQ(YFailureMessage([&] { YSyncGuard guard(nullptr, Write, 0); }), "(no exception)");
}

TEST_F(YERWLockTest, ReadersKeepReadingWhileAWriterWaitsButNewReadersWait)
{
    std::atomic<bool> releaseReads{false};
    std::atomic<int32_t> extraRead{-1};
    std::thread reader([&] {
        lock.Acquire(Read, -1);
        while (lock.GetWaitingWriters() != 1)
            std::this_thread::yield();
        extraRead = lock.Acquire(Read, 0); // already reads: granted despite the waiting writer
        while (!releaseReads)
            std::this_thread::yield();
        lock.Release(Read);
        lock.Release(Read);
    });
    while (lock.GetReaders() != 1)
        std::this_thread::yield();

    std::atomic<bool> written{false};
    std::thread writer([&] {
        EXPECT_EQ(lock.Acquire(Write, -1), 0);
        written = true;
        lock.Release(Write);
    });
    WaitForWaitingWriters(1);
    while (extraRead == -1)
        std::this_thread::yield();
    EXPECT_EQ(extraRead.load(), 0);
    EXPECT_EQ(lock.GetReaders(), 2);
    EXPECT_EQ(TryFromOtherThread(Read), 1); // a new reader waits behind the writer
    EXPECT_FALSE(written);

    releaseReads = true;
    reader.join();
    writer.join();
    EXPECT_TRUE(written);
    EXPECT_EQ(lock.GetReaders(), 0);
    EXPECT_EQ(lock.GetWriters(), 0);
    EXPECT_EQ(lock.GetWaitingWriters(), 0);
}

TEST_F(YERWLockTest, SoleReaderUpgradesToWriter)
{
    ASSERT_EQ(lock.Acquire(Read, -1), 0);
    ASSERT_EQ(lock.Acquire(Write, 0), 0);
    EXPECT_EQ(lock.GetMyReads(), 1);
    EXPECT_EQ(lock.GetMyWrites(), 1);
    EXPECT_EQ(TryFromOtherThread(Read), 1);
    lock.Release(Write);
    EXPECT_EQ(TryFromOtherThread(Write), 1); // still one read hold
    EXPECT_EQ(TryFromOtherThread(Read), 0);
    lock.Release(Read);
    EXPECT_EQ(TryFromOtherThread(Write), 0);
}

TEST_F(YERWLockTest, WriterTakesFurtherHoldsAndFreesAfterTheLast)
{
    ASSERT_EQ(lock.Acquire(Write, -1), 0);
    EXPECT_EQ(lock.Acquire(Read, 0), 0);
    EXPECT_EQ(lock.Acquire(Write | YSynchronizationObject::NoYieldFlag, 0), 0);
    EXPECT_EQ(lock.GetWriters(), 2);
    lock.Release(Write | YSynchronizationObject::NoYieldFlag);
    lock.Release(Write);
    EXPECT_EQ(TryFromOtherThread(Write), 1); // the read hold remains
    lock.Release(Read);
    EXPECT_EQ(TryFromOtherThread(Write), 0);
    lock.Release(Read); // not held: ignored, the totals stay sound
    EXPECT_EQ(lock.GetReaders(), 0);
}

TEST_F(YERWLockTest, GuardsNest)
{
    {
        YSyncGuard write(&lock, Write, -1);
        YSyncGuard read(&lock, Read, -1);
        EXPECT_EQ(lock.GetWriters(), 1);
        EXPECT_EQ(lock.GetReaders(), 1);
    }
    EXPECT_EQ(lock.GetWriters(), 0);
    EXPECT_EQ(lock.GetReaders(), 0);
}

TEST(YGlobalLockTest, EnterAnswersItsArgumentAndLocksTheGlobalLock)
{
    EXPECT_EQ(YGlobalLock.load(), YOwnGlobalLock());
    int value = 0;
    EXPECT_EQ(YGlobalLockEnter(&value), &value);
    int32_t fromOther = -1;
    std::thread([&] { fromOther = YGlobalLock.load()->Lock(0); }).join();
    EXPECT_EQ(fromOther, 1);
    YGlobalLockLeave();
    std::thread([&] {
        fromOther = YGlobalLock.load()->Lock(0);
        if (fromOther == 0)
            YGlobalLock.load()->Unlock();
    }).join();
    EXPECT_EQ(fromOther, 0);
}

// Counts what is done to it; a lock in its own right.
class CountingLock final : public YSynchronizer
{
public:
    int32_t Lock(int32_t timeout) override
    {
        locks++;
        return inner.Lock(timeout);
    }
    void Unlock() override
    {
        unlocks++;
        inner.Unlock();
    }
    std::atomic<int> locks{0};
    std::atomic<int> unlocks{0};
    YLock inner;
};

TEST(YGlobalLockTest, ALeaveUnlocksTheLockItsEnterTookWhenTheGlobalLockWasReplacedBetween)
{
    YSynchronizer* const own = YGlobalLock.load();
    CountingLock other;
    YGlobalLockEnter();
    YGlobalLockEnter();        // nested: the same lock again
    YGlobalLock.store(&other); // as YLibraryDLLInitialize does, from any thread
    YGlobalLockEnter();        // still inside the outer hold: keeps to the entered lock
    YGlobalLockLeave();
    YGlobalLockLeave();
    YGlobalLockLeave();
    EXPECT_EQ(other.locks.load(), 0);
    EXPECT_EQ(other.unlocks.load(), 0); // never left a lock it did not enter
    int32_t fromOther = -1;
    std::thread([&] {
        fromOther = own->Lock(0);
        if (fromOther == 0)
            own->Unlock();
    }).join();
    EXPECT_EQ(fromOther, 0); // the own lock is free again

    // A fresh enter takes the new lock; its leave gives it back.
    YGlobalLockEnter();
    YGlobalLockLeave();
    EXPECT_EQ(other.locks.load(), 1);
    EXPECT_EQ(other.unlocks.load(), 1);
    YGlobalLockLeave(); // a leave without an enter does nothing
    EXPECT_EQ(other.unlocks.load(), 1);
    YGlobalLock.store(own);
}

} // namespace
