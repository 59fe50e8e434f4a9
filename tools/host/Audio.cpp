/*
 * Reads and writes audio as interleaved float frames and runs such a stream through a plug-in.
 * Render pulls chunks from a FrameReader, spreads each block over separate channel buffers with
 * Feed, calls the plug-in, and interleaves what it gives back for a FrameWriter. The plug-in's
 * latency is cut from the front of the output and made up with silence after the input, so as many
 * frames come out as went in. ArrangeChannels has to accept the channel count before Render, which
 * indexes the plug-in's outputs by the input's channels. Failures on files are thrown as HostError
 * with the path and a reason.
 */
#include "host/Audio.h"

#include "host/Loudness.h"

#include <sndfile.h>
#include <unistd.h>
#include <xmmintrin.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

namespace host {
namespace {

// Frames read and written at a time: large enough for the files' own buffering, small enough
// to stay in the cache.
constexpr int64_t kChunkFrames = 4096;
// The channels of the plug-in's surround processing.
constexpr int kSurroundChannels = 8;

std::string Extension(const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char can hold in a non-ASCII name.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// What went wrong in libsndfile, with the system's reason where it was one.
std::string Reason(SNDFILE* file, int systemError)
{
    // The saved errno counts only when libsndfile itself blames the system; otherwise it may be
    // left over from a call that did not matter.
    if (systemError != 0 && sf_error(file) == SF_ERR_SYSTEM)
        return std::strerror(systemError);
    return sf_strerror(file);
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
    // 0 stands for an unsupported extension; Open and RunProcess both turn it into an error.
    return 0;
}

int64_t AudioReader::Read(float* frames, int64_t count)
{
    const size_t channels = audio_.channels.size();
    // Once everything is read this is 0, which is how WriteAudio's loop knows to stop.
    const int64_t n = std::min(count, audio_.Frames() - at_);
    for (int64_t i = 0; i < n; ++i)
        for (size_t c = 0; c < channels; ++c)
            frames[static_cast<size_t>(i) * channels + c] = audio_.channels[c][static_cast<size_t>(at_ + i)];
    at_ += n;
    return n;
}

AudioWriter::AudioWriter(Audio& audio, int channels, double sampleRate) : audio_(audio)
{
    audio_.sampleRate = sampleRate;
    // Drops whatever the Audio held and leaves empty channels, which Write then extends.
    audio_.channels.assign(static_cast<size_t>(channels), {});
}

void AudioWriter::Write(const float* frames, int64_t count)
{
    const size_t channels = audio_.channels.size();
    for (size_t c = 0; c < channels; ++c)
        for (int64_t i = 0; i < count; ++i)
            audio_.channels[c].push_back(frames[static_cast<size_t>(i) * channels + c]);
}

SoundFileReader::SoundFileReader(const std::string& path) : path_(path)
{
    // The error_code overloads do not throw, so a path that cannot be examined falls through to
    // sf_open and gets its message there.
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        throw HostError("cannot read '" + path + "': no such file");
    if (std::filesystem::is_directory(path, error))
        throw HostError("cannot read '" + path + "': it is a folder");
    SF_INFO info = {};
    file_ = sf_open(path.c_str(), SFM_READ, &info);
    if (!file_) {
        // libsndfile's own message would not tell a permission problem from a damaged file, so
        // access is asked, and it sets errno for the reason.
        if (access(path.c_str(), R_OK) != 0)
            throw HostError("cannot read '" + path + "': " + std::strerror(errno));
        throw HostError("cannot read '" + path + "': unsupported or damaged audio file (" + sf_strerror(nullptr) + ")");
    }
    if (info.channels <= 0 || info.samplerate <= 0) {
        // Closed by hand: the destructor does not run for an object whose constructor throws.
        sf_close(file_);
        throw HostError("cannot read '" + path + "': damaged audio file");
    }
    channels_ = info.channels;
    sampleRate_ = info.samplerate;
    frames_ = info.frames;
    format_ = info.format;
}

SoundFileReader::~SoundFileReader()
{
    sf_close(file_);
}

int64_t SoundFileReader::Read(float* frames, int64_t count)
{
    // Cleared first, so that an errno seen afterwards comes from this read.
    errno = 0;
    const sf_count_t read = sf_readf_float(file_, frames, count);
    // Fewer frames than asked for is normal at the end of the file; it is a failure only when
    // libsndfile also reports an error.
    if (read < count && sf_error(file_) != SF_ERR_NO_ERROR)
        throw HostError("cannot read '" + path_ + "': " + Reason(file_, errno));
    return std::max<int64_t>(read, 0);
}

SoundFileWriter::SoundFileWriter(const std::string& name, int descriptor, int channels, double sampleRate, int like)
    : name_(name), channels_(channels)
{
    Open(descriptor, name, channels, sampleRate, like);
}

SoundFileWriter::SoundFileWriter(const std::string& path, int channels, double sampleRate, int like)
    : name_(path), channels_(channels)
{
    Open(-1, path, channels, sampleRate, like);
}

void SoundFileWriter::Open(int descriptor, const std::string& path, int channels, double sampleRate, int like)
{
    const int container = FormatOf(path);
    if (container == 0) {
        // The descriptor belongs to the writer from the call on, so it is closed on this path too.
        if (descriptor >= 0)
            close(descriptor);
        throw HostError("cannot write '" + path + "': unsupported format (use .wav, .aiff or .flac)");
    }
    SF_INFO info = {};
    info.samplerate = static_cast<int>(sampleRate);
    info.channels = channels;
    // Joins the container from the extension with the sample format of like. A 16-bit WAV written
    // as .flac stays 16-bit; a float WAV written as .flac fails the check, since FLAC holds no
    // float samples, and becomes 24-bit.
    info.format = container | (like & SF_FORMAT_SUBMASK);
    if ((like & SF_FORMAT_SUBMASK) == 0 || !sf_format_check(&info))
        info.format = container | (container == SF_FORMAT_FLAC ? SF_FORMAT_PCM_24 : SF_FORMAT_FLOAT);
    errno = 0;
    // SF_TRUE makes sf_close close the descriptor as well.
    file_ =
        descriptor >= 0 ? sf_open_fd(descriptor, SFM_WRITE, &info, SF_TRUE) : sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file_) {
        const int systemError = errno;
        if (descriptor >= 0)
            close(descriptor);
        throw HostError("cannot write '" + name_ +
                        "': " + (systemError != 0 ? std::strerror(systemError) : sf_strerror(nullptr)));
    }
}

SoundFileWriter::~SoundFileWriter()
{
    // Covers a writer abandoned by an exception. Errors are dropped here, so a caller that needs
    // to know the file is whole calls Close first.
    if (file_)
        sf_close(file_);
}

void SoundFileWriter::Fail(const std::string& reason)
{
    // Closes before throwing and clears file_, so the destructor does not close a second time. The
    // reason is built by the caller while the handle is still open.
    sf_close(file_);
    file_ = nullptr;
    throw HostError("cannot write '" + name_ + "': " + reason);
}

void SoundFileWriter::Write(const float* frames, int64_t count)
{
    errno = 0;
    if (sf_writef_float(file_, frames, count) != count)
        Fail(Reason(file_, errno));
}

void SoundFileWriter::Close()
{
    // A second call does nothing.
    if (!file_)
        return;
    // The header is completed on closing, which can fail as any write.
    errno = 0;
    // Syncing first brings out write errors while the handle can still be asked about them; after
    // sf_close there is no handle to ask.
    sf_write_sync(file_);
    const int systemError = errno;
    const int code = sf_error(file_);
    SNDFILE* file = file_;
    // Cleared before the possible throw, so that the destructor leaves the closed handle alone.
    file_ = nullptr;
    if (sf_close(file) != 0 || code != SF_ERR_NO_ERROR)
        throw HostError("cannot write '" + name_ +
                        "': " + (systemError != 0 ? std::strerror(systemError) : "the file could not be completed"));
}

void WriteAudio(const std::string& path, const Audio& audio)
{
    AudioReader reader(audio);
    SoundFileWriter writer(path, reader.Channels(), audio.sampleRate);
    std::vector<float> chunk(static_cast<size_t>(kChunkFrames) * audio.channels.size());
    for (;;) {
        const int64_t read = reader.Read(chunk.data(), kChunkFrames);
        if (read == 0)
            break;
        writer.Write(chunk.data(), read);
    }
    // Called explicitly because the destructor would swallow a failure to finish the file.
    writer.Close();
}

void ArrangeChannels(Plugin& plugin, int channels, const std::string& what)
{
    // The plug-in may settle on another layout than the one asked for, so the counts are read back
    // afterwards and judged.
    plugin.Arrange(channels);
    const int inputs = plugin.MainInputChannels();
    const int outputs = plugin.OutputChannels();
    // A mono file goes into two inputs when the plug-in keeps them; one output is written back.
    if (channels == 1 && inputs >= 1 && outputs >= 1)
        return;
    if (channels <= inputs && channels <= outputs)
        return;
    // For example, a 6-channel file with a plug-in left at 2 inputs and 2 outputs gets "at most 2"
    // and, as 6 is within 8, the hint about surround.
    std::string message = what + " has " + std::to_string(channels) + " channels; the plug-in takes at most " +
                          std::to_string(std::min(inputs, outputs));
    // Its surround processing takes up to 8: the configuration's setting and the channel mode.
    if (channels <= kSurroundChannels)
        message += " (up to " + std::to_string(kSurroundChannels) +
                   " with its surround setting, the configuration's \"Surround\", on and its \"Surround\" channel "
                   "mode; process --surround sets both)";
    throw HostError(message);
}

namespace {

void Deinterleave(const float* frames, float* left, float* right, size_t count)
{
    size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        // a holds L0 R0 L1 R1 and b holds L2 R2 L3 R3. The first shuffle takes elements 0 and 2 of
        // each, giving L0 to L3, the second elements 1 and 3, giving R0 to R3. Loads and stores
        // are the unaligned kind, as chunk offsets need not fall on 16 bytes.
        const __m128 a = _mm_loadu_ps(frames + 2 * i);
        const __m128 b = _mm_loadu_ps(frames + 2 * i + 4);
        _mm_storeu_ps(left + i, _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
        _mm_storeu_ps(right + i, _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
    }
    // The frames left over when count is no multiple of 4: of 10, the last 2.
    for (; i < count; ++i) {
        left[i] = frames[2 * i];
        right[i] = frames[2 * i + 1];
    }
}

void Interleave(const float* left, const float* right, float* frames, size_t count)
{
    size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128 l = _mm_loadu_ps(left + i);
        const __m128 r = _mm_loadu_ps(right + i);
        // The low halves give L0 R0 L1 R1, the high halves L2 R2 L3 R3.
        _mm_storeu_ps(frames + 2 * i, _mm_unpacklo_ps(l, r));
        _mm_storeu_ps(frames + 2 * i + 4, _mm_unpackhi_ps(l, r));
    }
    for (; i < count; ++i) {
        frames[2 * i] = left[i];
        frames[2 * i + 1] = right[i];
    }
}

// Where each of the plug-in's inputs of one kind reads from in an interleaved chunk: a file
// channel, the mean of all (a wider file into one input), or nothing (silence).
struct Feed
{
    int fileChannels = 0;
    int busChannels = 0;
    std::vector<float> buffer; // the bus's channels one after another, a block each
    // Point into buffer, so buffer must not be resized after construction, and a copied Feed would
    // still point into the original.
    std::vector<float*> pointers;

    Feed(int file, int bus, int block) : fileChannels(file), busChannels(bus)
    {
        buffer.assign(static_cast<size_t>(bus) * static_cast<size_t>(block), 0.0f);
        for (int c = 0; c < bus; ++c)
            pointers.push_back(buffer.data() + static_cast<size_t>(c) * static_cast<size_t>(block));
    }

    // The block's first `fed` frames from interleaved frames, silence after them up to count.
    void Fill(const float* frames, int fed, int count)
    {
        const size_t n = static_cast<size_t>(fed);
        const size_t stride = static_cast<size_t>(fileChannels);
        int c = 0;
        // Stereo into two or more inputs is split in one pass; any further inputs go through the
        // loop below and get silence.
        if (fileChannels == 2 && busChannels >= 2) {
            Deinterleave(frames, pointers[0], pointers[1], n);
            c = 2;
        }
        for (; c < busChannels; ++c) {
            float* to = pointers[static_cast<size_t>(c)];
            // A mono file feeds each input; otherwise input c takes file channel c.
            const int from = fileChannels == 1 ? 0 : c;
            if (from >= fileChannels) {
                std::fill(to, to + n, 0.0f);
            } else if (busChannels == 1 && fileChannels > 1) {
                // The mean rather than the sum, so the mix cannot exceed the loudest channel's
                // peak: 0.5 and 0.3 give 0.4.
                const float scale = 1.0f / static_cast<float>(fileChannels);
                for (size_t i = 0; i < n; ++i) {
                    float sum = 0.0f;
                    for (size_t k = 0; k < stride; ++k)
                        sum += frames[i * stride + k];
                    to[i] = sum * scale;
                }
            } else {
                const float* source = frames + from;
                for (size_t i = 0; i < n; ++i)
                    to[i] = source[i * stride];
            }
        }
        // The buffers are reused from block to block, so the rest of a short block has to be
        // cleared of old samples.
        for (float* to : pointers)
            std::fill(to + n, to + count, 0.0f);
    }
};

} // namespace

RenderResult Render(Plugin& plugin, FrameReader& input, FrameReader* side, FrameWriter& output,
                    const RenderOptions& options)
{
    RenderResult result;
    const int block = options.block;
    const int channels = input.Channels();
    const int sideChannels = side ? plugin.SideChannels() : 0;
    // A single side input takes a wider file as a mean, so only plug-ins with more than one side
    // input refuse surplus channels.
    if (side && side->Channels() > sideChannels && sideChannels > 1)
        throw HostError("the side chain has " + std::to_string(side->Channels()) +
                        " channels; the plug-in's side chain takes at most " + std::to_string(sideChannels));
    // Taken once before the first block; the skipping and flushing below both rely on this one
    // value.
    result.latency = std::max(0, plugin.Latency());

    Feed main(channels, plugin.MainInputChannels(), block);
    std::optional<Feed> sideFeed;
    if (side)
        sideFeed.emplace(side->Channels(), sideChannels, block);
    std::vector<float> outBuffer(static_cast<size_t>(plugin.OutputChannels()) * static_cast<size_t>(block));
    std::vector<float*> outPointers;
    for (int c = 0; c < plugin.OutputChannels(); ++c)
        outPointers.push_back(outBuffer.data() + static_cast<size_t>(c) * static_cast<size_t>(block));

    // Chunks hold whole blocks, so that every block but the last has the chosen size.
    const int64_t chunkFrames = std::max<int64_t>(block, kChunkFrames / block * block);
    const size_t width = static_cast<size_t>(channels);
    std::vector<float> inChunk(static_cast<size_t>(chunkFrames) * width);
    std::vector<float> sideChunk(side ? static_cast<size_t>(chunkFrames) * static_cast<size_t>(side->Channels()) : 0);
    std::vector<float> outChunk(static_cast<size_t>(chunkFrames) * width);
    std::optional<LoudnessMeter> inMeter, outMeter;
    if (options.measure) {
        inMeter.emplace(channels, input.SampleRate());
        outMeter.emplace(channels, input.SampleRate());
    }

    // At least 1, so the progress fraction does not divide by zero for an empty input without
    // latency.
    const int64_t announced = std::max<int64_t>(1, input.Frames());
    int64_t read = 0;      // input frames read
    int64_t flushed = 0;   // silent frames fed after the input, up to the latency
    int64_t processed = 0; // frames through the plug-in
    bool inputDone = false;
    bool sideDone = side == nullptr;
    Transport transport{0, input.SampleRate()};
    std::chrono::steady_clock::duration spent{};
    // With 10000 frames, a latency of 100 and blocks of 512, the reads give 4096, 4096 and 1808
    // frames. The last chunk gets 100 silent frames added, and the chunks write 3996, 4096 and
    // 1908 frames, again 10000.
    while (!inputDone || flushed < result.latency) {
        int64_t real = 0;
        if (!inputDone) {
            real = input.Read(inChunk.data(), chunkFrames);
            // A short read means the end, so a FrameReader may not return fewer frames earlier. An
            // input that fills its last chunk exactly takes one more pass that reads 0.
            inputDone = real < chunkFrames;
            read += real;
        }
        int64_t sideReal = 0;
        if (!sideDone) {
            // Asks for as many frames as the input gave, keeping the two in step. A shorter side
            // chain continues as silence; what a longer one has beyond the input is not used.
            sideReal = side->Read(sideChunk.data(), std::max<int64_t>(real, 0));
            sideDone = sideReal < real;
        }
        // After the input, silence until the latency's worth has come out.
        const int64_t silent = inputDone ? std::min(chunkFrames - real, result.latency - flushed) : 0;
        const int64_t total = real + silent;
        flushed += silent;
        int64_t written = 0;
        for (int64_t at = 0; at < total; at += block) {
            const int count = static_cast<int>(std::min<int64_t>(block, total - at));
            // How many of this block's frames are real: all, some in the block where the input
            // ends, or 0 in the flush.
            const int64_t fed = std::clamp<int64_t>(real - at, 0, count);
            main.Fill(inChunk.data() + static_cast<size_t>(at) * width, static_cast<int>(fed), count);
            if (sideFeed) {
                const int64_t sideFed = std::clamp<int64_t>(sideReal - at, 0, count);
                sideFeed->Fill(sideChunk.data() + static_cast<size_t>(at) * static_cast<size_t>(side->Channels()),
                               static_cast<int>(sideFed), count);
            }
            // Counts the frames given to the plug-in, silence included, so the transport runs on
            // through the flush.
            transport.position = processed;
            const auto before = std::chrono::steady_clock::now();
            plugin.Process(main.pointers.data(), sideFeed ? sideFeed->pointers.data() : nullptr, outPointers.data(),
                           count, transport);
            // Only the Process call is timed, not the filling, the file access or afterBlock.
            spent += std::chrono::steady_clock::now() - before;
            if (options.afterBlock)
                options.afterBlock();
            // The first latency's worth of output is the plug-in's delay, not the input's.
            const int64_t skip = std::clamp<int64_t>(result.latency - processed, 0, count);
            processed += count;
            // The second bound holds the output to the number of input frames read so far.
            const int64_t keep = std::min<int64_t>(count - skip, read - result.frames - written);
            float* to = outChunk.data() + static_cast<size_t>(written) * width;
            if (width == 2 && keep > 0) {
                Interleave(outPointers[0] + skip, outPointers[1] + skip, to, static_cast<size_t>(keep));
            } else {
                // Takes the plug-in's first outputs, as many as the input has channels; for a mono
                // input that is output 0 alone.
                for (size_t c = 0; c < width; ++c)
                    for (int64_t i = 0; i < keep; ++i)
                        to[static_cast<size_t>(i) * width + c] = outPointers[c][skip + i];
            }
            written += std::max<int64_t>(keep, 0);
        }
        if (written > 0) {
            output.Write(outChunk.data(), written);
            result.frames += written;
        }
        // While latency is being skipped or flushed the two counts can differ, and each meter is
        // then fed its own number of frames.
        if (inMeter && real == written) {
            LoudnessMeter::AddTogether(*inMeter, inChunk.data(), *outMeter, outChunk.data(), real);
        } else if (inMeter) {
            inMeter->Add(inChunk.data(), real);
            outMeter->Add(outChunk.data(), written);
        }
        // Called after the chunk is written. The callback may throw to end the run, as RunProcess
        // does.
        if (options.progress)
            options.progress(
                std::min(1.0, static_cast<double>(read + flushed) / static_cast<double>(announced + result.latency)));
    }
    result.seconds = std::chrono::duration<double>(spent).count();
    if (inMeter) {
        result.inputLoudness = inMeter->Integrated();
        result.outputLoudness = outMeter->Integrated();
    }
    return result;
}

} // namespace host
