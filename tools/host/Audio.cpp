#include "host/Audio.h"

#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

namespace host {
namespace {

std::string Extension(const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// The file's channels for a plug-in that takes `wanted`: a mono file feeds every channel, a
// missing channel is silent.
std::vector<const float*> Spread(const Audio& audio, int wanted, const std::vector<float>& silence)
{
    std::vector<const float*> sources;
    for (int channel = 0; channel < wanted; ++channel) {
        const size_t count = audio.channels.size();
        if (static_cast<size_t>(channel) < count)
            sources.push_back(audio.channels[static_cast<size_t>(channel)].data());
        else if (count == 1)
            sources.push_back(audio.channels[0].data());
        else
            sources.push_back(silence.data());
    }
    return sources;
}

} // namespace

int FormatOf(const std::string& path)
{
    const std::string extension = Extension(path);
    if (extension == ".wav")
        return SF_FORMAT_WAV;
    if (extension == ".aif" || extension == ".aiff")
        return SF_FORMAT_AIFF;
    if (extension == ".flac")
        return SF_FORMAT_FLAC;
    return 0;
}

Audio ReadAudio(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        throw HostError("cannot read '" + path + "': no such file");
    if (std::filesystem::is_directory(path, error))
        throw HostError("cannot read '" + path + "': it is a folder");
    SF_INFO info = {};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        throw HostError("cannot read '" + path + "': unsupported or damaged audio file (" + sf_strerror(nullptr) + ")");
    Audio audio;
    audio.sampleRate = info.samplerate;
    audio.format = info.format;
    const size_t channels = static_cast<size_t>(info.channels);
    std::vector<float> interleaved(static_cast<size_t>(info.frames) * channels);
    const sf_count_t read = sf_readf_float(file, interleaved.data(), info.frames);
    sf_close(file);
    if (read < 0 || channels == 0)
        throw HostError("cannot read '" + path + "': damaged audio file");
    audio.channels.assign(channels, std::vector<float>(static_cast<size_t>(read)));
    for (sf_count_t frame = 0; frame < read; ++frame)
        for (size_t channel = 0; channel < channels; ++channel)
            audio.channels[channel][static_cast<size_t>(frame)] =
                interleaved[static_cast<size_t>(frame) * channels + channel];
    return audio;
}

void WriteAudio(const std::string& path, const Audio& audio, int like)
{
    const int container = FormatOf(path);
    if (container == 0)
        throw HostError("cannot write '" + path + "': unsupported format (use .wav, .aiff or .flac)");
    SF_INFO info = {};
    info.samplerate = static_cast<int>(audio.sampleRate);
    info.channels = static_cast<int>(audio.channels.size());
    info.format = container | (like & SF_FORMAT_SUBMASK);
    if ((like & SF_FORMAT_SUBMASK) == 0 || !sf_format_check(&info))
        info.format = container | (container == SF_FORMAT_FLAC ? SF_FORMAT_PCM_24 : SF_FORMAT_FLOAT);
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        throw HostError("cannot write '" + path + "': " + sf_strerror(nullptr));
    const size_t channels = audio.channels.size();
    const size_t frames = static_cast<size_t>(audio.Frames());
    std::vector<float> interleaved(frames * channels);
    for (size_t frame = 0; frame < frames; ++frame)
        for (size_t channel = 0; channel < channels; ++channel)
            interleaved[frame * channels + channel] = audio.channels[channel][frame];
    const sf_count_t written = sf_writef_float(file, interleaved.data(), static_cast<sf_count_t>(frames));
    const int closed = sf_close(file);
    if (written != static_cast<sf_count_t>(frames) || closed != 0)
        throw HostError("cannot write '" + path + "': the file could not be written whole");
}

RenderResult Render(Plugin& plugin, const Audio& input, const Audio* side, int block,
                    const std::function<void(double)>& progress)
{
    RenderResult result;
    result.latency = std::max(0, plugin.Latency());
    const int64_t frames = input.Frames();
    const int64_t total = frames + result.latency;
    const size_t blockSize = static_cast<size_t>(block);

    // Padded copies: the latency's worth of silence after the input flushes the plug-in.
    std::vector<float> silence(static_cast<size_t>(total) + blockSize, 0.0f);
    const std::vector<const float*> mainSources = Spread(input, plugin.MainInputChannels(), silence);
    const int sideChannels = side ? plugin.SideChannels() : 0;
    const std::vector<const float*> sideSources =
        side ? Spread(*side, sideChannels, silence) : std::vector<const float*>{};

    std::vector<std::vector<float>> mainBlock(mainSources.size(), std::vector<float>(blockSize));
    std::vector<std::vector<float>> sideBlock(sideSources.size(), std::vector<float>(blockSize));
    std::vector<std::vector<float>> outBlock(static_cast<size_t>(plugin.OutputChannels()),
                                             std::vector<float>(blockSize));
    std::vector<float*> mainPointers, sidePointers, outPointers;
    for (auto& channel : mainBlock)
        mainPointers.push_back(channel.data());
    for (auto& channel : sideBlock)
        sidePointers.push_back(channel.data());
    for (auto& channel : outBlock)
        outPointers.push_back(channel.data());

    result.output.sampleRate = input.sampleRate;
    result.output.channels.assign(outBlock.size(), std::vector<float>(static_cast<size_t>(frames)));
    const int64_t sideFrames = side ? side->Frames() : 0;

    Transport transport{0, input.sampleRate};
    std::chrono::steady_clock::duration spent{};
    for (int64_t start = 0; start < total; start += block) {
        const int count = static_cast<int>(std::min<int64_t>(block, total - start));
        const size_t n = static_cast<size_t>(count);
        for (size_t channel = 0; channel < mainSources.size(); ++channel)
            for (size_t i = 0; i < n; ++i) {
                const int64_t at = start + static_cast<int64_t>(i);
                mainBlock[channel][i] = at < frames ? mainSources[channel][at] : 0.0f;
            }
        for (size_t channel = 0; channel < sideSources.size(); ++channel)
            for (size_t i = 0; i < n; ++i) {
                const int64_t at = start + static_cast<int64_t>(i);
                sideBlock[channel][i] = at < std::min(frames, sideFrames) ? sideSources[channel][at] : 0.0f;
            }
        transport.position = start;
        const auto before = std::chrono::steady_clock::now();
        plugin.Process(mainPointers.data(), side ? sidePointers.data() : nullptr, outPointers.data(), count, transport);
        spent += std::chrono::steady_clock::now() - before;
        for (size_t channel = 0; channel < outBlock.size(); ++channel)
            for (size_t i = 0; i < n; ++i) {
                const int64_t at = start + static_cast<int64_t>(i) - result.latency;
                if (at >= 0 && at < frames)
                    result.output.channels[channel][static_cast<size_t>(at)] = outBlock[channel][i];
            }
        if (progress)
            progress(static_cast<double>(start + count) / static_cast<double>(std::max<int64_t>(1, total)));
    }
    result.seconds = std::chrono::duration<double>(spent).count();
    return result;
}

} // namespace host
