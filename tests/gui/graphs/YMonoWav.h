#pragma once
// A mono 16-bit PCM WAVE file at 44.1 kHz, as the signal generator's file actions read it.
#include <cstdint>
#include <string>
#include <vector>

inline std::string MonoWav(const std::vector<int16_t>& frames)
{
    std::string out;
    const auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<char>(v >> (8 * i)));
    };
    const auto data = static_cast<uint32_t>(frames.size() * 2);
    out += "RIFF";
    put(36 + data, 4);
    out += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(44100, 4);
    put(88200, 4);
    put(2, 2);
    put(16, 2);
    out += "data";
    put(data, 4);
    for (int16_t f : frames)
        put(static_cast<uint16_t>(f), 2);
    return out;
}
