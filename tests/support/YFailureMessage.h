#pragma once
// The message of the YException that a body throws. The library's own failures carry an
// empty context, which both helpers check on the way.
#include "core/YObject.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

// For failures of code 0; answers "(no exception)" when nothing is thrown.
inline std::string YFailureMessage(const std::function<void()>& body)
{
    try {
        body();
    } catch (const YException& e) {
        EXPECT_TRUE(e.GetContext().IsEmpty()) << e.GetContext().ToStdString();
        EXPECT_EQ(e.GetCode(), 0);
        return e.GetMessage().ToStdString();
    }
    return "(no exception)";
}

// For failures that must carry the given code; nothing thrown is a test failure.
inline std::string YExpectFailure(int32_t code, const std::function<void()>& body)
{
    try {
        body();
    } catch (const YException& e) {
        EXPECT_EQ(e.GetCode(), code);
        EXPECT_TRUE(e.GetContext().IsEmpty()) << e.GetContext().ToStdString();
        return e.GetMessage().ToStdString();
    }
    ADD_FAILURE() << "no YException thrown";
    return std::string();
}
