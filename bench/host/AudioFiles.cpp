// The files the host's speed script runs on, and the plain copy it measures the host against:
//   yhost-bench-audio make OUT SECONDS [CHANNELS]   level steps (noise bursts 12 dB up and down)
//   yhost-bench-audio copy IN OUT                   decode and encode again in blocks, same format
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 4096;

SNDFILE* Open(const char* path, int mode, SF_INFO& info)
{
    SNDFILE* file = sf_open(path, mode, &info);
    if (!file) {
        std::fprintf(stderr, "%s: %s\n", path, sf_strerror(nullptr));
        std::exit(1);
    }
    return file;
}

void Write(SNDFILE* file, const float* frames, sf_count_t count)
{
    if (sf_writef_float(file, frames, count) != count) {
        std::fprintf(stderr, "write failed: %s\n", sf_strerror(file));
        std::exit(1);
    }
}

int Make(const char* path, double seconds, int channels)
{
    SF_INFO info = {};
    info.samplerate = kRate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = Open(path, SFM_WRITE, info);
    const int64_t total = static_cast<int64_t>(seconds * kRate);
    std::vector<float> block(static_cast<size_t>(kBlock * channels));
    uint64_t state = 0x2545F4914F6CDD1Dull;
    constexpr double kSteps[] = {0.0, -12.0, 0.0, 12.0, -6.0, 6.0};
    for (int64_t at = 0; at < total; at += kBlock) {
        const int64_t count = std::min<int64_t>(kBlock, total - at);
        for (int64_t i = 0; i < count; ++i) {
            // Four seconds per step, a 220 Hz tone with a little noise.
            const int64_t frame = at + i;
            const double db = kSteps[(frame / (4 * kRate)) % std::size(kSteps)];
            const double gain = 0.05 * std::pow(10.0, db / 20.0);
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            const double noise = static_cast<double>(state >> 11) / 9007199254740992.0 - 0.5;
            const double tone = std::sin(2.0 * M_PI * 220.0 * static_cast<double>(frame) / kRate);
            for (int c = 0; c < channels; ++c)
                block[static_cast<size_t>(i * channels + c)] = static_cast<float>(gain * (tone + 0.2 * noise));
        }
        Write(file, block.data(), count);
    }
    return sf_close(file) == 0 ? 0 : 1;
}

int Copy(const char* in, const char* out)
{
    SF_INFO info = {};
    SNDFILE* source = Open(in, SFM_READ, info);
    SF_INFO outInfo = info;
    SNDFILE* target = Open(out, SFM_WRITE, outInfo);
    std::vector<float> block(static_cast<size_t>(kBlock * info.channels));
    for (;;) {
        const sf_count_t read = sf_readf_float(source, block.data(), kBlock);
        if (read <= 0)
            break;
        Write(target, block.data(), read);
    }
    sf_close(source);
    return sf_close(target) == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "make" && (argc == 4 || argc == 5))
        return Make(argv[2], std::atof(argv[3]), argc == 5 ? std::atoi(argv[4]) : 2);
    if (command == "copy" && argc == 4)
        return Copy(argv[2], argv[3]);
    std::fputs("usage: yhost-bench-audio make OUT SECONDS [CHANNELS] | copy IN OUT\n", stderr);
    return 2;
}
