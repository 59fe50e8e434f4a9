// The command-line host against two small gain plug-ins, one VST 2 and one VST 3 (one block of
// latency, separate controller), run as a user runs it: a process with arguments, files and an
// exit code.
#include "support/YScratchFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace {

const std::string kFixtures = YOMBREL_FIXTURE_DIR;
const std::string kVst2 = kFixtures + "/HostGainVst2.so";

struct Result
{
    int code = -1;
    std::string out;
    std::string err;
};

// Runs the host with these arguments, its output and errors into files of the folder.
Result Host(const YScratchFolder& folder, const std::vector<std::string>& arguments)
{
    std::vector<std::string> all{YOMBREL_HOST_PATH};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : all)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, folder.Posix("stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, folder.Posix("stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    Result result;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = folder.Read("stdout");
    result.err = folder.Read("stderr");
    return result;
}

// 32-bit float WAV, written and read here so that the test does not share the host's code.
void WriteWav(const std::string& path, const std::vector<std::vector<float>>& channels, uint32_t rate)
{
    const uint32_t count = static_cast<uint32_t>(channels.size());
    const uint32_t frames = static_cast<uint32_t>(channels[0].size());
    std::string bytes;
    auto put = [&bytes](uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    const uint32_t dataSize = frames * count * 4;
    bytes += "RIFF";
    put(36 + dataSize, 4);
    bytes += "WAVEfmt ";
    put(16, 4);
    put(3, 2); // IEEE float
    put(count, 2);
    put(rate, 4);
    put(rate * count * 4, 4);
    put(count * 4, 2);
    put(32, 2);
    bytes += "data";
    put(dataSize, 4);
    for (uint32_t frame = 0; frame < frames; ++frame)
        for (uint32_t channel = 0; channel < count; ++channel) {
            uint32_t bits = 0;
            std::memcpy(&bits, &channels[channel][frame], 4);
            put(bits, 4);
        }
    std::ofstream(path, std::ios::binary) << bytes;
}

struct Wav
{
    uint32_t rate = 0;
    std::vector<std::vector<float>> channels;
};

Wav ReadWav(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto get = [&bytes](size_t at, int size) {
        uint32_t value = 0;
        for (int i = 0; i < size; ++i)
            value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)])) << (8 * i);
        return value;
    };
    Wav wav;
    uint32_t count = 0, format = 0, bits = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const uint32_t size = get(at + 4, 4);
        if (id == "fmt ") {
            format = get(at + 8, 2);
            count = get(at + 10, 2);
            wav.rate = get(at + 12, 4);
            bits = get(at + 22, 2);
        } else if (id == "data" && count > 0) {
            EXPECT_TRUE((format == 3 || format == 0xFFFE) && bits == 32) << path << " is not 32-bit float";
            const size_t frames = size / (count * 4);
            wav.channels.assign(count, std::vector<float>(frames));
            for (size_t frame = 0; frame < frames; ++frame)
                for (size_t channel = 0; channel < count; ++channel) {
                    const uint32_t word = get(at + 8 + (frame * count + channel) * 4, 4);
                    std::memcpy(&wav.channels[channel][frame], &word, 4);
                }
        }
        at += 8 + size + (size & 1);
    }
    return wav;
}

// The factor the test plug-ins apply for a normalised value (0 dB at 0.8, 30 dB per unit).
float Factor(double normalised)
{
    return static_cast<float>(
        std::pow(10.0, (-24.0 + 30.0 * static_cast<double>(static_cast<float>(normalised))) / 20.0));
}

class YombrelHostTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The VST 3 plug-ins as hosts find them: bundles with the library inside.
        vst3 = Bundle("HostGainVst3");
        combined = Bundle("HostGainVst3Combined");
        // Noise, so that a shift by any number of samples shows; a length that no block divides.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
        input.assign(2, std::vector<float>(1234));
        for (auto& channel : input)
            for (float& sample : channel)
                sample = noise(random);
        WriteWav(folder.Posix("in.wav"), input, 44100);
    }

    // Every sample of out.wav is the input's, scaled by the factor.
    void ExpectScaled(float factor, const std::string& name = "out.wav")
    {
        const Wav out = ReadWav(folder.Posix(name));
        EXPECT_EQ(out.rate, 44100u);
        ASSERT_EQ(out.channels.size(), 2u);
        for (size_t channel = 0; channel < 2; ++channel) {
            ASSERT_EQ(out.channels[channel].size(), input[channel].size());
            for (size_t i = 0; i < input[channel].size(); ++i)
                ASSERT_NEAR(out.channels[channel][i], input[channel][i] * factor, 1e-6f)
                    << name << " channel " << channel << " sample " << i;
        }
    }

    std::string Bundle(const std::string& name)
    {
        const std::string bundle = folder.Posix(name + ".vst3");
        std::filesystem::create_directories(bundle + "/Contents/x86_64-linux");
        std::filesystem::copy_file(kFixtures + "/" + name + ".so", bundle + "/Contents/x86_64-linux/" + name + ".so");
        return bundle;
    }

    YScratchFolder folder;
    std::string vst3;     // processor and controller apart
    std::string combined; // one object
    std::vector<std::vector<float>> input;
};

TEST_F(YombrelHostTest, InfoShowsIdentityBusesLatencyAndParameters)
{
    const std::vector<std::string> vst2Lines{"format:     VST 2\n",
                                             "name:       Host Gain\n",
                                             "vendor:     YOmbrel tests\n",
                                             "version:    1203\n",
                                             "inputs:     Input (2 channels), Side chain (2 channels, side chain)\n",
                                             "outputs:    Output (2 channels)\n",
                                             "latency:    0 samples",
                                             "parameters: 1\n",
                                             "         0  Gain  0.8000    0.00 dB\n"};
    const std::vector<std::string> vst3Lines{
        "format:     VST 3\n",
        "name:       Host Gain\n",
        "vendor:     YOmbrel tests\n",
        "version:    1.2.3\n",
        "inputs:     Stereo In (2 channels), Side chain (2 channels, side chain)\n",
        "outputs:    Stereo Out (2 channels)\n",
        "latency:    512 samples",
        "parameters: 1\n",
        "         0  Gain  0.8000    0.00 dB\n"};
    const std::pair<std::string, const std::vector<std::string>*> cases[] = {
        {kVst2, &vst2Lines}, {vst3, &vst3Lines}, {combined, &vst3Lines}};
    for (const auto& [plugin, lines] : cases) {
        const Result result = Host(folder, {"info", plugin});
        EXPECT_EQ(result.code, 0) << plugin << ": " << result.err;
        EXPECT_EQ(result.err, "");
        for (const std::string& line : *lines)
            EXPECT_NE(result.out.find(line), std::string::npos) << plugin << " lacks '" << line << "' in\n"
                                                                << result.out;
    }
}

TEST_F(YombrelHostTest, ProcessSetsParametersByNameOrIdAsDisplayOrNormalisedValue)
{
    struct Case
    {
        std::string set;
        float factor;
    };
    const Case cases[] = {
        {"Gain=-6", Factor(0.6)},         {"0=-6 dB", Factor(0.6)},  {"Gain=norm:0.6", Factor(0.6)},
        {"gain=norm:0.25", Factor(0.25)}, {"0=norm:1", Factor(1.0)}, {"Gain=-30", Factor(0.0)},
    };
    for (const std::string& plugin : {kVst2, vst3, combined}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(plugin + " --set " + c.set);
            // Blocks of 100: the VST 3 plug-in's latency is 100, and 1234 frames end mid-block.
            const Result result = Host(folder, {"process", plugin, folder.Posix("in.wav"), folder.Posix("out.wav"),
                                                "--set", c.set, "--block", "100"});
            ASSERT_EQ(result.code, 0) << result.err;
            EXPECT_EQ(result.err, ""); // no progress bar when standard error is no terminal
            ExpectScaled(c.factor);
        }
    }
}

TEST_F(YombrelHostTest, ProcessCompensatesLatencyForEveryBlockSize)
{
    for (const std::string block : {"1", "64", "512", "4096"}) {
        SCOPED_TRACE("block " + block);
        const Result result =
            Host(folder, {"process", block == "64" ? combined : vst3, folder.Posix("in.wav"), folder.Posix("out.wav"),
                          "--block", block, "--side", folder.Posix("in.wav")});
        ASSERT_EQ(result.code, 0) << result.err;
        ExpectScaled(Factor(0.8));
    }
}

TEST_F(YombrelHostTest, StateSavedAfterProcessingRestoresTheSettings)
{
    for (const std::string& plugin : {kVst2, vst3, combined}) {
        SCOPED_TRACE(plugin);
        Result result = Host(folder, {"process", plugin, folder.Posix("in.wav"), folder.Posix("first.wav"), "--set",
                                      "Gain=norm:0.5", "--state-out", folder.Posix("state.bin")});
        ASSERT_EQ(result.code, 0) << result.err;
        result = Host(folder, {"process", plugin, folder.Posix("in.wav"), folder.Posix("second.wav"), "--state-in",
                               folder.Posix("state.bin"), "--state-out", folder.Posix("again.bin")});
        ASSERT_EQ(result.code, 0) << result.err;
        ExpectScaled(Factor(0.5), "second.wav");
        EXPECT_EQ(folder.Read("again.bin"), folder.Read("state.bin"));
        // A later --set wins over the loaded state.
        result = Host(folder, {"process", plugin, folder.Posix("in.wav"), folder.Posix("third.wav"), "--state-in",
                               folder.Posix("state.bin"), "--set", "Gain=0"});
        ASSERT_EQ(result.code, 0) << result.err;
        ExpectScaled(Factor(0.8), "third.wav");
    }
}

TEST_F(YombrelHostTest, ErrorsAreOneLineWithUsageOrFailureCode)
{
    folder.Write("text.wav", "not audio at all");
    folder.Write("garbage.so", "not a library");
    folder.Write("garbage.bin", "no state");
    std::filesystem::create_directories(folder.Posix("Empty.vst3/Contents"));
    WriteWav(folder.Posix("side48.wav"), input, 48000);
    const std::string in = folder.Posix("in.wav");
    const std::string out = folder.Posix("out.wav");
    struct Case
    {
        std::vector<std::string> arguments;
        int code;
        std::string message;
    };
    const Case cases[] = {
        {{}, 2, "no command given"},
        {{"bogus"}, 2, "unknown command 'bogus'"},
        {{"info"}, 2, "info needs a plug-in"},
        {{"process", kVst2, in}, 2, "process needs PLUGIN IN OUT"},
        {{"process", kVst2, in, out, "--frobnicate"}, 2, "unknown option '--frobnicate'"},
        {{"process", kVst2, in, out, "--block", "0"}, 2, "--block needs a whole number"},
        {{"process", kVst2, in, out, "--block"}, 2, "option --block needs a value"},
        {{"process", kVst2, in, out, "--set", "Gain"}, 2, "--set needs NAME=VALUE"},
        {{"demo", "--speed", "2"}, 2, "unknown option '--speed'"},
        {{"process", kVst2, folder.Posix("missing.wav"), out}, 1, "missing.wav': no such file"},
        {{"process", kVst2, folder.Posix("text.wav"), out}, 1, "unsupported or damaged audio file"},
        {{"process", kVst2, in, folder.Posix("out.mp3")}, 1, "unsupported format"},
        {{"process", kVst2, in, out, "--set", "Volume=1"}, 1, "unknown parameter 'Volume'"},
        {{"process", vst3, in, out, "--set", "7=1"}, 1, "unknown parameter '7'"},
        {{"process", vst3, in, out, "--set", "Gain=loud"}, 1, "parameter 'Gain' does not take the value 'loud'"},
        {{"process", kVst2, in, out, "--set", "Gain=norm:2"}, 1, "is not a number from 0 to 1"},
        {{"process", folder.Posix("garbage.so"), in, out}, 1, "cannot load plug-in"},
        {{"info", folder.Posix("nowhere.so")}, 1, "cannot load plug-in"},
        {{"info", folder.Posix("Empty.vst3")}, 1, "not a VST 3 bundle"},
        {{"process", vst3, in, out, "--state-in", folder.Posix("garbage.bin")}, 1, "failed to load the state"},
        {{"process", kVst2, in, out, "--state-in", folder.Posix("garbage.bin")}, 1, "refused the state"},
        {{"process", kVst2, in, out, "--state-in", folder.Posix("none.bin")}, 1, "no such file"},
        {{"process", vst3, in, out, "--side", folder.Posix("side48.wav")}, 1, "another sample rate"},
        {{"demo", "--vst3", folder.Posix("YOmbrel.vst3"), "--out", folder.Posix("demo")},
         1,
         "the demo needs the built plug-in"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& argument : c.arguments)
            shown += argument + " ";
        SCOPED_TRACE(shown);
        const Result result = Host(folder, c.arguments);
        EXPECT_EQ(result.code, c.code);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_EQ(result.err.rfind("yombrel-host: ", 0), 0u) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_EQ(result.out, "");
    }
    EXPECT_FALSE(folder.Exists("out.wav")); // no failed run leaves an output
}

TEST_F(YombrelHostTest, DemoRunsBothFormatsAndFindsThemIdentical)
{
    const Result result =
        Host(folder, {"demo", "--vst3", vst3, "--vst2", kVst2, "--out", folder.Posix("demo"), "--block", "256"});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_NE(result.out.find("VST 2 and VST 3 outputs identical: yes"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("VST 3 output"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("256 samples"), std::string::npos) << result.out; // the VST 3 latency
    for (const char* name : {"input.wav", "sidechain.wav", "vst3.wav", "vst2.wav"}) {
        const Wav wav = ReadWav(folder.Posix(std::string("demo/") + name));
        EXPECT_EQ(wav.rate, 48000u) << name;
        ASSERT_EQ(wav.channels.size(), 2u) << name;
        EXPECT_EQ(wav.channels[0].size(), 30u * 48000u) << name;
    }
    // At 0 dB the outputs are the input, so their loudness is the input's.
    const Wav in = ReadWav(folder.Posix("demo/input.wav"));
    const Wav vst3Out = ReadWav(folder.Posix("demo/vst3.wav"));
    EXPECT_EQ(in.channels, vst3Out.channels);
    // The level jumps by 12 dB either way: the input's loudest and quietest stretches differ by 24 dB.
    auto peak = [&in](double from, double to) {
        float most = 0.0f;
        for (size_t i = static_cast<size_t>(from * 48000); i < static_cast<size_t>(to * 48000); ++i)
            most = std::max(most, std::fabs(in.channels[0][i]));
        return 20.0 * std::log10(most);
    };
    EXPECT_NEAR(peak(9.0, 12.0) - peak(3.0, 6.0), 24.0, 3.0);
}

} // namespace

// The built plug-in itself, as a user first meets it.
TEST_F(YombrelHostTest, TheBuiltPlugInRidesTheDemoLevelAlikeInBothFormats)
{
    const Result result = Host(folder, {"demo", "--vst3", YOMBREL_VST3_BUNDLE_PATH, "--vst2", YOMBREL_PLUGIN_PATH,
                                        "--out", folder.Posix("demo")});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_NE(result.out.find("VST 2 and VST 3 outputs identical: yes"), std::string::npos) << result.out;
    const Wav in = ReadWav(folder.Posix("demo/input.wav"));
    const Wav out = ReadWav(folder.Posix("demo/vst3.wav"));
    ASSERT_EQ(out.channels.size(), 2u);
    ASSERT_EQ(out.channels[0].size(), in.channels[0].size());
    // The stretches 12 dB above and below the base level come out closer than they went in.
    auto peak = [](const Wav& wav, double from, double to) {
        float most = 0.0f;
        for (size_t i = static_cast<size_t>(from * 48000); i < static_cast<size_t>(to * 48000); ++i)
            most = std::max(most, std::fabs(wav.channels[0][i]));
        return 20.0 * std::log10(most);
    };
    const double spreadIn = peak(in, 10.0, 12.0) - peak(in, 4.0, 6.0);
    const double spreadOut = peak(out, 10.0, 12.0) - peak(out, 4.0, 6.0);
    EXPECT_LT(spreadOut, spreadIn - 6.0) << spreadIn << " dB in, " << spreadOut << " dB out";
}

// With the whole look-ahead the plug-in delays its audio; the host takes the reported latency
// back out, so the output lines up with the input in either format.
TEST_F(YombrelHostTest, TheBuiltPlugInsLookAheadIsCompensated)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<float> noise(-0.25f, 0.25f);
    std::vector<std::vector<float>> noiseInput(2, std::vector<float>(48000));
    for (size_t i = 0; i < noiseInput[0].size(); ++i)
        noiseInput[0][i] = noiseInput[1][i] = noise(random);
    WriteWav(folder.Posix("noise.wav"), noiseInput, 48000);
    for (const char* plugin : {YOMBREL_PLUGIN_PATH, YOMBREL_VST3_BUNDLE_PATH}) {
        const Result result = Host(folder, {"process", plugin, folder.Posix("noise.wav"), folder.Posix("out.wav"),
                                            "--set", "General - Look-ahead=norm:1", "--block", "300"});
        ASSERT_EQ(result.code, 0) << plugin << ": " << result.err;
        const Wav out = ReadWav(folder.Posix("out.wav"));
        ASSERT_EQ(out.channels.size(), 2u);
        int best = 0;
        double bestSum = -HUGE_VAL;
        for (int lag = -2000; lag <= 2000; lag += 1) {
            double sum = 0.0;
            for (size_t i = 20000; i < 30000; i += 5)
                sum += static_cast<double>(noiseInput[0][i]) * out.channels[0][static_cast<size_t>(static_cast<int>(i) + lag)];
            if (sum > bestSum) {
                bestSum = sum;
                best = lag;
            }
        }
        EXPECT_EQ(best, 0) << plugin;
    }
}
