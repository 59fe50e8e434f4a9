#pragma once
// What the audio readers share: whole reads, bounded skips, little- and big-endian fields.
#include <cstdint>
#include <cstring>

#include "system/YStream.h"

namespace YAudioStream {

// True when all count bytes arrived.
inline bool ReadExact(YStream& stream, void* buffer, int32_t count)
{
    auto* bytes = static_cast<uint8_t*>(buffer);
    int32_t done = 0;
    while (done < count) {
        const int32_t got = stream.Read(bytes + done, count - done);
        if (got <= 0)
            return false;
        done += got;
    }
    return true;
}

inline int64_t Remaining(YStream& stream)
{
    const int64_t rest = stream.GetSize() - stream.GetPosition();
    return rest > 0 ? rest : 0;
}

// Moves forward by count bytes; a count beyond the data stops at its end, so that the next
// read reports the short file.
inline void Skip(YStream& stream, int64_t count)
{
    if (count <= 0)
        return;
    const int64_t rest = Remaining(stream);
    if (count >= rest)
        stream.Seek(0, YStreamOrigin::End);
    else
        stream.Seek(count, YStreamOrigin::Current);
}

inline int32_t LE16(const uint8_t* p)
{
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

inline int32_t LE32(const uint8_t* p)
{
    uint32_t u;
    std::memcpy(&u, p, 4);
    return static_cast<int32_t>(u);
}

inline uint32_t BE16(const uint8_t* p)
{
    return (static_cast<uint32_t>(p[0]) << 8) | p[1];
}

inline uint32_t BE32(const uint8_t* p)
{
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

} // namespace YAudioStream
