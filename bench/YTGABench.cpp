// Reading a 512 x 512 32-bit TGA image from a memory stream, raw and run-length encoded, the
// way style archives hand their images to the reader.
#include <benchmark/benchmark.h>

#include "graphics/YBitmap.h"
#include "system/YMemoryStream.h"

#include <string>
#include <vector>

namespace {

constexpr int32_t Size = 512;

// A style-like picture: flat bands, a gradient and a noisy patch, so that run-length encoding
// meets both long runs and raw stretches.
std::vector<uint32_t> Picture()
{
    std::vector<uint32_t> pixels(static_cast<size_t>(Size) * Size);
    uint32_t seed = 7;
    for (int32_t y = 0; y < Size; ++y) {
        for (int32_t x = 0; x < Size; ++x) {
            uint32_t value;
            if (y < Size / 3) {
                value = 0xFF000000u | static_cast<uint32_t>(x / 32) * 0x101010u;
            } else if (y < 2 * Size / 3) {
                value = 0xFF000000u | static_cast<uint32_t>(x / 2) << 8 | static_cast<uint32_t>(y / 2);
            } else {
                seed = seed * 1664525u + 1013904223u;
                value = (x / 64) % 2 ? 0x80FFFFFFu : seed;
            }
            pixels[static_cast<size_t>(y) * Size + static_cast<size_t>(x)] = value;
        }
    }
    return pixels;
}

void AppendPixel(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>(v >> (8 * i)));
}

std::string Encode(bool runLength)
{
    const std::vector<uint32_t> pixels = Picture();
    std::string out(18, '\0');
    out[2] = static_cast<char>(runLength ? 10 : 2);
    out[12] = static_cast<char>(Size & 255);
    out[13] = static_cast<char>(Size >> 8);
    out[14] = static_cast<char>(Size & 255);
    out[15] = static_cast<char>(Size >> 8);
    out[16] = 32;
    out[17] = 0x28; // top first, 8 alpha bits
    if (!runLength) {
        for (uint32_t v : pixels)
            AppendPixel(out, v);
        return out;
    }
    // Runs of two or more become run packets; the rest gather into raw packets.
    size_t i = 0;
    while (i < pixels.size()) {
        size_t run = 1;
        while (i + run < pixels.size() && run < 128 && pixels[i + run] == pixels[i])
            ++run;
        if (run >= 2) {
            out.push_back(static_cast<char>(0x80 | (run - 1)));
            AppendPixel(out, pixels[i]);
            i += run;
            continue;
        }
        size_t raw = 1;
        while (i + raw < pixels.size() && raw < 128 &&
               (i + raw + 1 >= pixels.size() || pixels[i + raw] != pixels[i + raw + 1]))
            ++raw;
        out.push_back(static_cast<char>(raw - 1));
        for (size_t k = 0; k < raw; ++k)
            AppendPixel(out, pixels[i + k]);
        i += raw;
    }
    return out;
}

// range(0): 1 for run-length encoding.
void BM_ReadTGA(benchmark::State& state)
{
    const std::string file = Encode(state.range(0) != 0);
    YMemoryStream stream;
    stream.Write(file.data(), static_cast<int32_t>(file.size()));
    YBitmap bitmap;
    for (auto _ : state) {
        stream.Seek(0, YStreamOrigin::Begin);
        bitmap.ReadTGA(stream, false);
        benchmark::DoNotOptimize(bitmap.GetPixels());
    }
    state.counters["bytes"] = static_cast<double>(file.size());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * Size * Size);
}

BENCHMARK(BM_ReadTGA)->Arg(0)->Arg(1)->ArgName("rle")->Unit(benchmark::kMillisecond);

} // namespace
