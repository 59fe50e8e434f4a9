#pragma once
// Helpers shared by the stream tests: the valid bytes of a memory stream, and the message of a
// failure whose code is checked on the way.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/YObject.h"
#include "system/YByteArray.h"
#include "system/YMemoryStream.h"

// The used bytes of a memory stream (its block may be larger).
inline std::vector<uint8_t> YStreamBytes(YMemoryStream& stream)
{
    const YByteArray block = stream.ShareBuffer();
    const uint8_t* data = block.GetData();
    return std::vector<uint8_t>(data, data + stream.GetSize());
}

// The message of the YException that body throws, which must carry the code.
inline std::string YExpectFailure(int32_t code, const std::function<void()>& body)
{
    try {
        body();
    } catch (const YException& e) {
        EXPECT_EQ(e.GetCode(), code);
        return e.GetMessage().ToStdString();
    }
    ADD_FAILURE() << "no YException thrown";
    return std::string();
}
