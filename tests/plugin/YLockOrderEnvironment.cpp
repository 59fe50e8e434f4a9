// Every plug-in test runs with the lock-order checker on: a breach fails the test that made it.
#include <gtest/gtest.h>

#include "plugin/YOrderedLock.h"

namespace {

void FailOnBreach(const YOrderedLock& waited, const YOrderedLock& held)
{
    ADD_FAILURE() << "lock order: waiting for the " << waited.GetName() << " lock while holding the " << held.GetName()
                  << " lock";
}

class LockOrderEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        YLockOrder::SetChecking(true);
        YLockOrder::SetBreachHandler(&FailOnBreach);
    }
};

[[maybe_unused]] testing::Environment* const gLockOrderEnvironment =
    testing::AddGlobalTestEnvironment(new LockOrderEnvironment);

} // namespace

namespace YLockOrderTesting {
YLockOrder::BreachHandler FailingHandler()
{
    return &FailOnBreach;
}
} // namespace YLockOrderTesting
