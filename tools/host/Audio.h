#pragma once
// Audio files (through libsndfile) and the run of a stream of frames through a plug-in, block
// by block, so that memory does not grow with the length.
#include "host/Plugin.h"

#include <functional>

typedef struct sf_private_tag SNDFILE;

namespace host {

// Interleaved frames from a file or from memory.
class FrameReader
{
public:
    virtual ~FrameReader() = default;
    virtual int Channels() const = 0;
    virtual double SampleRate() const = 0;
    virtual int64_t Frames() const = 0; // as the source announces it
    // Up to count frames; fewer only at the end.
    virtual int64_t Read(float* frames, int64_t count) = 0;
};

class FrameWriter
{
public:
    virtual ~FrameWriter() = default;
    virtual void Write(const float* frames, int64_t count) = 0;
};

// Audio held whole, channel by channel: the demo's made signals.
struct Audio
{
    double sampleRate = 48000.0;
    std::vector<std::vector<float>> channels; // each the same length

    int64_t Frames() const { return channels.empty() ? 0 : static_cast<int64_t>(channels[0].size()); }
};

class AudioReader final : public FrameReader
{
public:
    explicit AudioReader(const Audio& audio) : audio_(audio) {}
    int Channels() const override { return static_cast<int>(audio_.channels.size()); }
    double SampleRate() const override { return audio_.sampleRate; }
    int64_t Frames() const override { return audio_.Frames(); }
    int64_t Read(float* frames, int64_t count) override;

private:
    const Audio& audio_;
    int64_t at_ = 0;
};

class AudioWriter final : public FrameWriter
{
public:
    AudioWriter(Audio& audio, int channels, double sampleRate);
    void Write(const float* frames, int64_t count) override;

private:
    Audio& audio_;
};

// A file opened for reading; HostError for a missing, unreadable or unsupported one.
class SoundFileReader final : public FrameReader
{
public:
    explicit SoundFileReader(const std::string& path);
    ~SoundFileReader() override;
    SoundFileReader(const SoundFileReader&) = delete;
    SoundFileReader& operator=(const SoundFileReader&) = delete;

    int Channels() const override { return channels_; }
    double SampleRate() const override { return sampleRate_; }
    int64_t Frames() const override { return frames_; }
    int64_t Read(float* frames, int64_t count) override;
    int Format() const { return format_; } // libsndfile's

private:
    std::string path_;
    SNDFILE* file_ = nullptr;
    int channels_ = 0;
    double sampleRate_ = 0.0;
    int64_t frames_ = 0;
    int format_ = 0;
};

// A file written through an open descriptor (which it takes over) or a path. The container
// follows the extension of `name` (.wav, .aif/.aiff, .flac); the sample format follows `like`
// where the container takes it, else 32-bit float (24-bit for FLAC). Close reports whether
// everything reached the file; a failure is a HostError naming `name` and the reason.
class SoundFileWriter final : public FrameWriter
{
public:
    SoundFileWriter(const std::string& name, int descriptor, int channels, double sampleRate, int like = 0);
    SoundFileWriter(const std::string& path, int channels, double sampleRate, int like = 0);
    ~SoundFileWriter() override;
    SoundFileWriter(const SoundFileWriter&) = delete;
    SoundFileWriter& operator=(const SoundFileWriter&) = delete;

    void Write(const float* frames, int64_t count) override;
    void Close();

private:
    void Open(int descriptor, const std::string& path, int channels, double sampleRate, int like);
    [[noreturn]] void Fail(const std::string& reason);

    std::string name_;
    SNDFILE* file_ = nullptr;
    int channels_ = 0;
};

// The format of an extension, or 0 when libsndfile writes no such file.
int FormatOf(const std::string& path);
void WriteAudio(const std::string& path, const Audio& audio);

// Asks the plug-in to take `channels` channels on its main input and output. HostError, before
// anything is processed, when it takes fewer; a mono file may go through two inputs.
void ArrangeChannels(Plugin& plugin, int channels, const std::string& what);

struct RenderResult
{
    int latency = 0;
    int64_t frames = 0;
    double seconds = 0.0;             // time spent in the plug-in's processing
    double inputLoudness = -HUGE_VAL; // LUFS, when measured
    double outputLoudness = -HUGE_VAL;
};

struct RenderOptions
{
    int block = 512;
    bool measure = false;                 // the loudness of input and output, on the way through
    std::function<void(double)> progress; // the fraction done
    std::function<void()> afterBlock;     // after each block the plug-in processed
};

// Runs the input (and the side chain, if any) through a prepared plug-in in blocks, with the
// transport running, and drops the reported latency from the front so that the output lines up
// with the input. The output has the input's channels: the plug-in's first ones, or its first
// output alone when a mono input feeds two inputs. The side chain feeds the plug-in's side
// inputs as far as it has channels (a mono one every input, a wider one mixed down for one).
RenderResult Render(Plugin& plugin, FrameReader& input, FrameReader* side, FrameWriter& output,
                    const RenderOptions& options);

} // namespace host
