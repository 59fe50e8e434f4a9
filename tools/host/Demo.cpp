// The demo: a made test signal (speech-like bursts whose level jumps by 12 dB either way, with a
// quieter music bed on the side chain) run through the plug-in as VST 3 and as VST 2, the files
// written, and the loudness of each printed beside the latency and the speed.
#include "host/Audio.h"
#include "host/Commands.h"
#include "host/Loudness.h"
#include "host/Plugin.h"

#include <ebur128.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <system_error>

namespace host {
namespace {

// Everything the demo makes uses this rate, so durations turn into frame counts by multiplying
// with it.
constexpr double kSampleRate = 48000.0;
constexpr double kSeconds = 30.0;
constexpr int kDefaultBlock = 512;
// The loudest stretch is 12 dB up, a factor of about 3.98, so the voice peaks near 0.4 and stays
// clear of full scale.
constexpr double kVoicePeak = 0.1; // -20 dBFS before the level jumps
// Each 3-second stretch of speech sits this many decibels from the base level.
constexpr double kStretchLevels[] = {0, -12, 0, 12, 0, -12, 12, 0, -12, 0};
// Derived from the table, 30 s / 10 entries = 3 s, so adding a level shortens every stretch
// instead of lengthening the signal.
constexpr double kStretchSeconds = kSeconds / std::size(kStretchLevels);

// A small fixed-seed generator, so that every run makes the same signal.
class Random
{
public:
    // Xorshift step: each call advances the state, so the order and number of calls decide all
    // later values. Adding one draw anywhere in Speech changes the rest of the signal.
    double Uniform(double low, double high)
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        // The top 53 bits divided by 2^53 give a fraction from 0 up to, but not including, 1,
        // which a double holds exactly.
        return low + (high - low) * static_cast<double>(state_ >> 11) / 9007199254740992.0;
    }

private:
    // Must not be zero: shifts and XORs of zero give zero, and each draw would then return its low
    // bound.
    uint64_t state_ = 0x59'4F'6D'62'72'65'6Cull;
};

// Syllables of a voiced tone with a few harmonics and a little breath, in words and pauses.
std::vector<float> Speech(size_t frames)
{
    std::vector<float> voice(frames, 0.0f);
    Random random;
    size_t at = 0;
    // Kept across syllables and advanced step by step, so a change of pitch bends the wave without
    // a jump in its phase.
    double phase = 0.0;
    while (at < frames) {
        // The cast truncates, so a word has 2 to 5 syllables.
        const int syllables = static_cast<int>(random.Uniform(2.0, 6.0));
        for (int s = 0; s < syllables && at < frames; ++s) {
            // From 3840 to 12000 frames, so the division by length below never meets zero.
            const size_t length = static_cast<size_t>(random.Uniform(0.08, 0.25) * kSampleRate);
            const double pitch = random.Uniform(110.0, 210.0);
            const double glide = random.Uniform(-0.3, 0.3);
            const double loudness = random.Uniform(0.6, 1.0);
            for (size_t i = 0; i < length && at + i < frames; ++i) {
                const double t = static_cast<double>(i) / static_cast<double>(length);
                // A raised cosine: 0 at the start, 1 in the middle and back near 0 at the end, so
                // syllables join the silence without clicks.
                const double envelope = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * t);
                // The glide scales the pitch over the syllable: 200 Hz with a glide of 0.3 ends
                // near 260 Hz.
                phase += 2.0 * std::numbers::pi * pitch * (1.0 + glide * t) / kSampleRate;
                double tone = 0.0;
                for (int harmonic = 1; harmonic <= 6; ++harmonic)
                    tone += std::sin(phase * harmonic) / harmonic;
                tone += 0.05 * random.Uniform(-1.0, 1.0);
                const size_t frame = at + i;
                // Chosen by absolute time, not by syllable, so a jump can land in the middle of
                // one. A frame at 7.5 s gives 7.5 / 3 = 2.5, hence index 2 and 0 dB. The minimum
                // keeps rounding from reaching past the table.
                const double level = kStretchLevels[std::min(
                    std::size(kStretchLevels) - 1,
                    static_cast<size_t>(static_cast<double>(frame) / kSampleRate / kStretchSeconds))];
                // 2.45 is 1 + 1/2 + ... + 1/6, the most the six harmonics can add up to, so the
                // tone is scaled to about 1 before the levels apply.
                voice[frame] =
                    static_cast<float>(kVoicePeak * std::pow(10.0, level / 20.0) * loudness * envelope * tone / 2.45);
            }
            // May step past the end; both enclosing loops test the position before anything more
            // is written.
            at += length + static_cast<size_t>(random.Uniform(0.03, 0.08) * kSampleRate);
        }
        at += static_cast<size_t>(random.Uniform(0.2, 0.6) * kSampleRate);
    }
    return voice;
}

// A slow minor chord with a gentle swell, each side a little detuned.
Audio MusicBed(size_t frames)
{
    Audio bed;
    bed.sampleRate = kSampleRate;
    constexpr double kNotes[] = {110.0, 220.0, 261.63, 329.63};
    // Per note: four notes in step reach at most 0.048, about half the voice's base peak.
    constexpr double kNotePeak = 0.012;
    for (int side = 0; side < 2; ++side) {
        std::vector<float> channel(frames);
        // The 220 Hz note becomes 219.78 Hz on one side and 220.22 Hz on the other.
        const double detune = side == 0 ? 0.999 : 1.001;
        for (size_t i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            // Moves between 0.5 and 1.0 once every 10 seconds.
            const double swell = 0.75 + 0.25 * std::sin(2.0 * std::numbers::pi * 0.1 * t);
            double sum = 0.0;
            for (double note : kNotes)
                sum += std::sin(2.0 * std::numbers::pi * note * detune * t);
            channel[i] = static_cast<float>(kNotePeak * swell * sum);
        }
        bed.channels.push_back(std::move(channel));
    }
    return bed;
}

struct Loudness
{
    // Minus infinity stands for no measurable loudness, as with silence.
    double integrated = -HUGE_VAL; // LUFS
    double range = 0.0;            // LU
};

Loudness Measure(const Audio& audio)
{
    Loudness loudness;
    const unsigned channels = static_cast<unsigned>(audio.channels.size());
    ebur128_state* state =
        ebur128_init(channels, static_cast<unsigned long>(audio.sampleRate), EBUR128_MODE_I | EBUR128_MODE_LRA);
    if (!state)
        throw HostError("cannot measure loudness");
    const size_t frames = static_cast<size_t>(audio.Frames());
    // The library takes frames with their channels side by side, while Audio keeps one vector per
    // channel.
    std::vector<float> interleaved(frames * channels);
    for (size_t frame = 0; frame < frames; ++frame)
        for (size_t channel = 0; channel < channels; ++channel)
            interleaved[frame * channels + channel] = audio.channels[channel][frame];
    ebur128_add_frames_float(state, interleaved.data(), frames);
    ebur128_loudness_global(state, &loudness.integrated);
    ebur128_loudness_range(state, &loudness.range);
    ebur128_destroy(&state);
    return loudness;
}

// The plug-in beside the host, else in the usual build folder under the current one.
std::string DefaultPlugin(const std::string& program, const std::string& name)
{
    std::error_code error;
    // The link names the running executable even when the program was started by a bare name found
    // on the search path; the given path serves only if the link can't be read.
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        self = program;
    const std::filesystem::path beside = self.parent_path() / name;
    if (std::filesystem::exists(beside, error))
        return beside.string();
    // Returned without a check; LoadFor reports it if nothing is there.
    return (std::filesystem::path("build") / "release" / name).string();
}

struct Run
{
    std::string format;
    RenderResult result;
    Audio output;
};

// Takes ownership of the plug-in, which is gone on return; only the format name, the figures and
// the rendered audio remain.
Run RunOne(std::unique_ptr<Plugin> plugin, const Audio& input, const Audio& side, int block)
{
    const bool sideChain = plugin->SideChannels() > 0;
    ArrangeChannels(*plugin, static_cast<int>(input.channels.size()), "the demo's input");
    plugin->Prepare(input.sampleRate, block, sideChain);
    Run run{plugin->Format(), {}, {}};
    AudioReader in(input), sideIn(side);
    AudioWriter out(run.output, static_cast<int>(input.channels.size()), input.sampleRate);
    RenderOptions options;
    options.block = block;
    // A plug-in with no side-chain input gets a null reader, matching what Prepare was told.
    run.result = Render(*plugin, in, sideChain ? &sideIn : nullptr, out, options);
    return run;
}

std::unique_ptr<Plugin> LoadFor(const std::string& path, bool vst3)
{
    try {
        std::error_code error;
        // A VST 3 may be a bundle folder or a single library file, and each goes to its own
        // loader.
        if (vst3 && std::filesystem::is_directory(path, error))
            return LoadPlugin(path);
        // Thrown inside the try, so a missing file ends up in the same full message as a failed
        // load.
        if (!std::filesystem::exists(path, error))
            throw HostError("no such file");
        return vst3 ? LoadVst3(path) : LoadVst2(path);
    } catch (const HostError& failure) {
        throw HostError(std::string("the demo needs the built plug-in; the ") + (vst3 ? "VST 3" : "VST 2") +
                        " one at '" + path + "' does not load (" + failure.what() + ")");
    }
}

} // namespace

const char* const kDemoUsage =
    "usage: yombrel-host demo [--vst3 BUNDLE] [--vst2 LIBRARY] [--out FOLDER] [--block N]\n"
    "Runs a made 30-second recording (speech whose level jumps by 12 dB, music on the side chain)\n"
    "through the plug-in as VST 3 and as VST 2, writes the files into FOLDER (output) and shows the\n"
    "loudness, latency and speed of each. The plug-ins default to the built ones beside the host.\n";

int RunDemo(const std::vector<std::string>& arguments, const std::string& program)
{
    std::string vst3Path = DefaultPlugin(program, "YOmbrel.vst3");
    std::string vst2Path = DefaultPlugin(program, "YOmbrel.so");
    std::string folder = "output";
    int block = kDefaultBlock;
    // Comes before the options are parsed, so a request for help wins over a wrong option.
    if (AsksForHelp(arguments)) {
        std::fputs(kDemoUsage, stdout);
        return 0;
    }
    for (size_t at = 0; at < arguments.size(); ++at) {
        const std::string& option = arguments[at];
        // Checked before the value, so an unknown last option is called unknown rather than
        // lacking a value.
        if (option != "--vst3" && option != "--vst2" && option != "--out" && option != "--block")
            throw UsageError("unknown option '" + option + "'");
        if (at + 1 >= arguments.size())
            throw UsageError("option " + option + " needs a value");
        // The increment consumes the value, so the loop goes on at the next option. When an option
        // is repeated, the last one counts.
        const std::string& value = arguments[++at];
        if (option == "--vst3")
            vst3Path = value;
        else if (option == "--vst2")
            vst2Path = value;
        else if (option == "--out")
            folder = value;
        else
            block = ParseCount("--block", value, 1, 65536);
    }

    // Both load before anything is made, so that a missing plug-in is reported at once.
    std::unique_ptr<Plugin> vst3 = LoadFor(vst3Path, true);
    std::unique_ptr<Plugin> vst2 = LoadFor(vst2Path, false);

    const size_t frames = static_cast<size_t>(kSeconds * kSampleRate);
    Audio input;
    input.sampleRate = kSampleRate;
    const std::vector<float> voice = Speech(frames);
    // The same voice on both channels.
    input.channels = {voice, voice};
    const Audio side = MusicBed(frames);

    // Braced initializers run left to right, so the renders don't overlap and distort each other's
    // timing. Index 0 is VST 3 and 1 is VST 2, which the file names below rely on.
    const Run runs[] = {RunOne(std::move(vst3), input, side, block), RunOne(std::move(vst2), input, side, block)};

    std::error_code error;
    // A folder that already exists is no error.
    std::filesystem::create_directories(folder, error);
    if (error)
        throw HostError("cannot make folder '" + folder + "': " + error.message());
    const std::filesystem::path out(folder);
    WriteAudio((out / "input.wav").string(), input);
    WriteAudio((out / "sidechain.wav").string(), side);
    WriteAudio((out / "vst3.wav").string(), runs[0].output);
    WriteAudio((out / "vst2.wav").string(), runs[1].output);

    std::printf("%-14s  %11s  %14s  %16s  %10s\n", "", "integrated", "loudness range", "latency", "real time");
    const Loudness in = Measure(input);
    std::printf("%-14s  %s  %11.1f LU\n", "input", FormatLufs(in.integrated, 6).c_str(), in.range);
    for (const Run& run : runs) {
        const Loudness loudness = Measure(run.output);
        // Seconds of audio per second of rendering: 30 s done in 0.5 s shows 60x. A time too short
        // to measure shows as infinity.
        const double speed = run.result.seconds > 0.0 ? kSeconds / run.result.seconds : HUGE_VAL;
        std::printf("%-14s  %s  %11.1f LU  %8d samples  %9.0fx\n", (run.format + " output").c_str(),
                    FormatLufs(loudness.integrated, 6).c_str(), loudness.range, run.result.latency, speed);
    }
    const std::vector<std::vector<float>>& a = runs[0].output.channels;
    const std::vector<std::vector<float>>& b = runs[1].output.channels;
    // Differing channel counts start at infinity, so the outputs can't be reported as identical
    // even if the shared channels match.
    double largest = a.size() == b.size() ? 0.0 : HUGE_VAL;
    for (size_t channel = 0; channel < std::min(a.size(), b.size()); ++channel)
        for (size_t i = 0; i < a[channel].size(); ++i)
            largest = std::max(largest, static_cast<double>(std::fabs(a[channel][i] - b[channel][i])));
    // An exact comparison: one sample off by the smallest step already gives "no". The answer is
    // only printed and leaves the exit code at 0.
    if (largest == 0.0)
        std::printf("VST 2 and VST 3 outputs identical: yes\n");
    else
        std::printf("VST 2 and VST 3 outputs identical: no (largest difference %.3g)\n", largest);
    std::printf("files: %s (input.wav, sidechain.wav, vst3.wav, vst2.wav)\n", folder.c_str());
    return 0;
}

} // namespace host
