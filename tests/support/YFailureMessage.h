#pragma once
// The message of the YException that a body throws, or "(no exception)". The library's own
// failures carry an empty context and code 0, which this checks on the way.
#include "core/YObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

inline std::string YFailureMessage(const std::function<void()>& body)
{
    try {
        body();
    } catch (const YException& e) {
        EXPECT_TRUE(e.GetContext().IsEmpty());
        EXPECT_EQ(e.GetCode(), 0);
        return e.GetMessage().ToStdString();
    }
    return "(no exception)";
}
