#pragma once
// Included once by each test executable that runs windows: at the end of the run, no call on a
// window's controls or window-system slots may have come from another thread than the window's
// (checked builds count them).
#include <gtest/gtest.h>

#include "gui/core/window/YGuiThreadCheck.h"

class YGuiThreadEnvironment : public testing::Environment
{
public:
    void TearDown() override
    {
        EXPECT_EQ(YForeignGuiThreadCalls(), 0u) << "GUI calls were made off their window's thread";
    }
};

inline testing::Environment* const gGuiThreadEnvironment = testing::AddGlobalTestEnvironment(new YGuiThreadEnvironment);
