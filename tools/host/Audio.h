#pragma once
// Audio files (through libsndfile) and the run of a whole file through a plug-in.
#include "host/Plugin.h"

#include <functional>

namespace host {

struct Audio
{
    double sampleRate = 48000.0;
    std::vector<std::vector<float>> channels; // each the same length
    int format = 0;                           // the libsndfile format it was read with, 0 for made audio

    int64_t Frames() const { return channels.empty() ? 0 : static_cast<int64_t>(channels[0].size()); }
};

// Throws HostError for a missing, unreadable or unsupported file.
Audio ReadAudio(const std::string& path);
// The container follows the extension (.wav, .aif/.aiff, .flac); the sample format follows
// `like` where the container takes it, else 32-bit float (24-bit for FLAC).
void WriteAudio(const std::string& path, const Audio& audio, int like = 0);
// The format of an extension, or 0 when libsndfile writes no such file.
int FormatOf(const std::string& path);

struct RenderResult
{
    Audio output;
    int latency = 0;
    double seconds = 0.0; // time spent in the plug-in's processing
};

// Runs the input (and the side chain, if any) through a prepared plug-in in blocks, with the
// transport running, and drops the reported latency from the front so that the output lines up
// with the input. progress is called with the fraction done.
RenderResult Render(Plugin& plugin, const Audio& input, const Audio* side, int block,
                    const std::function<void(double)>& progress = {});

} // namespace host
