#pragma once
// Runs an action that must fail with a YException of a given code and an empty context, and
// answers the exception's message (empty, with a failure recorded, when nothing was thrown).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "core/YObject.h"

inline std::string YExpectCodedFailure(int32_t code, const std::function<void()>& action)
{
    try {
        action();
    } catch (const YException& e) {
        EXPECT_EQ(e.GetCode(), code);
        EXPECT_TRUE(e.GetContext().IsEmpty()) << e.GetContext().ToStdString();
        return e.GetMessage().ToStdString();
    }
    ADD_FAILURE() << "no exception";
    return {};
}
