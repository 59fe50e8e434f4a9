#pragma once
// Helpers shared by the tests of memory-backed streams, codecs, files and the clipboard.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/YObject.h"
#include "system/YByteArray.h"
#include "system/YMemoryStream.h"

namespace YByteTestSupport {

// The YException that body throws; a test failure (and code -1) when it throws none.
template <class Body>
YException CatchYException(Body body)
{
    try {
        body();
    } catch (const YException& e) {
        return e;
    }
    ADD_FAILURE() << "no YException thrown";
    return YException(YString(), YString(), -1);
}

inline YByteArray BytesOf(const std::vector<uint8_t>& bytes)
{
    return YByteArray::CopyOf(bytes.data(), static_cast<int32_t>(bytes.size()));
}

inline std::vector<uint8_t> ToVector(const YByteArray& bytes)
{
    return std::vector<uint8_t>(bytes.GetData(), bytes.GetData() + bytes.GetSize());
}

// The valid bytes of a memory stream (its block may be larger).
inline std::vector<uint8_t> ContentBytes(YMemoryStream& s)
{
    const YByteArray block = s.ShareBuffer();
    return std::vector<uint8_t>(block.GetData(), block.GetData() + s.GetSize());
}

inline std::string Contents(YMemoryStream& s)
{
    const YByteArray block = s.ShareBuffer();
    return std::string(reinterpret_cast<const char*>(block.GetData()), static_cast<size_t>(s.GetSize()));
}

// A memory stream holding the bytes, positioned at their start.
inline std::unique_ptr<YMemoryStream> MemoryStreamOf(const std::string& bytes)
{
    auto s = std::make_unique<YMemoryStream>();
    s->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    s->Seek(0, 0);
    return s;
}

// A memory stream that records the size of every write it gets.
class RecordingMemoryStream : public YMemoryStream
{
public:
    void Write(const void* data, int32_t count) override
    {
        writes.push_back(count);
        YMemoryStream::Write(data, count);
    }
    std::vector<int32_t> writes;
};

} // namespace YByteTestSupport
