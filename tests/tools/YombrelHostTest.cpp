// The command-line host against two small gain plug-ins, one VST 2 and one VST 3 (one block of
// latency, separate controller), run as a user runs it: a process with arguments, files and an
// exit code.
#include "graphics/YBitmap.h"
#include "support/YScratchFolder.h"
#include "x11/XvfbServer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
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

// What a run of the host is held to, beyond its arguments.
struct Limits
{
    rlim_t fileSize = RLIM_INFINITY;      // the largest file it may write (a full disk, in effect)
    bool permissions = false;             // root's exemption from permission bits dropped
    bool terminal = false;                // standard error a terminal (a pseudo-terminal here)
    bool interrupt = false;               // Ctrl-C once the progress bar shows (on a terminal)
    std::vector<std::string> environment; // NAME=VALUE entries set for the run
    std::string directory;                // the folder it runs in (empty: this process's)
};

// The exit code of a child that could not take up its limits.
constexpr int kLimitsRefused = 125;

// Runs the host with these arguments, its output and errors into files of the folder (or its
// errors onto a terminal, which the result then holds).
Result Host(const YScratchFolder& folder, const std::vector<std::string>& arguments, Limits limits)
{
    std::vector<std::string> all{YOMBREL_HOST_PATH};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : all)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::string out = folder.Posix("stdout"), err = folder.Posix("stderr");
    // A terminal's other side stays open here, so that reading it never ends before the run does.
    int terminal = -1, terminalSide = -1;
    if (limits.terminal) {
        char name[128] = {};
        terminal = posix_openpt(O_RDWR | O_NOCTTY);
        if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0 ||
            ptsname_r(terminal, name, sizeof(name)) != 0)
            return {};
        err = name;
        terminalSide = open(name, O_RDWR | O_NOCTTY);
        fcntl(terminal, F_SETFL, O_NONBLOCK);
    }
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        const std::string name = variable.substr(0, variable.find('=') + 1);
        if (std::none_of(limits.environment.begin(), limits.environment.end(),
                         [&name](const std::string& set) { return set.rfind(name, 0) == 0; }))
            variables.push_back(variable);
    }
    variables.insert(variables.end(), limits.environment.begin(), limits.environment.end());
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    Result result;
    const pid_t pid = fork();
    if (pid == 0) {
        // Only calls that are safe between fork and exec.
        const int outFile = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int errFile = limits.terminal ? open(err.c_str(), O_RDWR | O_NOCTTY)
                                            : open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (outFile < 0 || errFile < 0 || dup2(outFile, 1) < 0 || dup2(errFile, 2) < 0)
            _exit(kLimitsRefused);
        if (!limits.directory.empty() && chdir(limits.directory.c_str()) != 0)
            _exit(kLimitsRefused);
        const rlimit size{limits.fileSize, limits.fileSize};
        if (limits.fileSize != RLIM_INFINITY && setrlimit(RLIMIT_FSIZE, &size) != 0)
            _exit(kLimitsRefused);
        // Root passes permission bits by these two capabilities; without them in the bounding
        // set the program started next has neither.
        if (limits.permissions && geteuid() == 0 &&
            (prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) != 0 ||
             prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0) != 0))
            _exit(kLimitsRefused);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    std::string shown;
    for (bool running = pid > 0; running;) {
        const bool ended = waitpid(pid, &status, limits.terminal ? WNOHANG : 0) == pid;
        char buffer[4096];
        for (ssize_t n = 0; terminal >= 0 && (n = read(terminal, buffer, sizeof(buffer))) > 0;)
            shown.append(buffer, static_cast<size_t>(n));
        if (limits.interrupt && !ended && shown.find('#') != std::string::npos) {
            kill(pid, SIGINT);
            limits.interrupt = false;
        }
        if (ended)
            result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        running = !ended;
        if (running)
            usleep(2000);
    }
    result.out = folder.Read("stdout");
    result.err = limits.terminal ? shown : folder.Read("stderr");
    if (terminal >= 0) {
        close(terminalSide);
        close(terminal);
    }
    return result;
}

Result Host(const YScratchFolder& folder, const std::vector<std::string>& arguments)
{
    return Host(folder, arguments, Limits{});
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

    // Every sample of out.wav is the input's, scaled by the factor, in as many channels.
    void ExpectScaled(float factor, const std::string& name = "out.wav") { ExpectScaled(factor, name, input); }
    void ExpectScaled(float factor, const std::string& name, const std::vector<std::vector<float>>& from)
    {
        const Wav out = ReadWav(folder.Posix(name));
        EXPECT_EQ(out.rate, 44100u);
        ASSERT_EQ(out.channels.size(), from.size()) << name;
        for (size_t channel = 0; channel < from.size(); ++channel) {
            ASSERT_EQ(out.channels[channel].size(), from[channel].size());
            for (size_t i = 0; i < from[channel].size(); ++i)
                ASSERT_NEAR(out.channels[channel][i], from[channel][i] * factor, 1e-6f)
                    << name << " channel " << channel << " sample " << i;
        }
    }

    // Noise in each of `channels` channels, different in each.
    std::vector<std::vector<float>> Noise(size_t channels, size_t frames, unsigned seed)
    {
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
        std::vector<std::vector<float>> made(channels, std::vector<float>(frames));
        for (auto& channel : made)
            for (float& sample : channel)
                sample = noise(random);
        return made;
    }

    // The folder holds only these files (no temporary file left behind).
    void ExpectOnly(std::vector<std::string> names, const std::string& in = "")
    {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Posix(in)))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(found, names);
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
        {"gain=norm:0.25", Factor(0.25)}, {"0=norm:1", Factor(1.0)}, {"Gain=-24", Factor(0.0)},
        {"Gain=6.004", Factor(1.0)},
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
        {{"process", vst3, in, out, "--set", "Gain=-30"}, 1, "the value '-30' (it takes -24.00 dB to 6.00 dB)"},
        {{"process", combined, in, out, "--set", "Gain=6.1"}, 1, "the value '6.1' (it takes -24.00 dB to 6.00 dB)"},
        {{"process", kVst2, in, out, "--set", "Gain=-6 %"}, 1, "the value '-6 %' (it takes -24.00 dB to 6.00 dB)"},
        {{"process", kVst2, in, out, "--set", "Gain=loud"},
         1,
         "give norm:X (0 to 1) or use the plug-in's VST 3 bundle"},
        {{"process", kVst2, in, out, "--set", "Gain=norm:2"}, 1, "is not a number from 0 to 1"},
        {{"process", folder.Posix("garbage.so"), in, out}, 1, "cannot load plug-in"},
        {{"info", folder.Posix("nowhere.so")}, 1, "cannot load plug-in"},
        {{"info", folder.Posix("Empty.vst3")}, 1, "not a VST 3 bundle"},
        {{"process", vst3, in, out, "--state-in", folder.Posix("garbage.bin")}, 1, "failed to load the state"},
        {{"process", kVst2, in, out, "--state-in", folder.Posix("garbage.bin")}, 1, "refused the state"},
        {{"process", kVst2, in, out, "--state-in", folder.Posix("none.bin")}, 1, "no such file"},
        {{"process", kVst2, in, out, "--state-in", folder.Posix()}, 1, "': it is a folder"},
        {{"process", kVst2, in, folder.Posix("none/out.wav")}, 1, "cannot write output"},
        {{"process", kVst2, in, folder.Posix()}, 1, "unsupported format"},
        {{"process", kVst2, in, out, "--state-out", folder.Posix("none/state.bin")}, 1, "no folder"},
        {{"--version", "--version", "x"}, 2, "--version takes at most one plug-in"},
        {{"process", vst3, in, out, "--side", folder.Posix("side48.wav")}, 1, "another sample rate"},
        {{"demo", "--vst3", folder.Posix("YOmbrel.vst3"), "--out", folder.Posix("demo")},
         1,
         "the demo needs the built plug-in"},
        {{"editor", kVst2}, 2, "editor takes a plug-in and an output file"},
        {{"editor", kVst2, folder.Posix("gain.png")}, 1, "has no editor"},
        {{"editor", combined, folder.Posix("gain.png")}, 1, "has no editor"},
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

// Each format's own editor calls, headless: the picture has the size the plug-in reported and
// is the same through either format.
TEST_F(YombrelHostTest, TheBuiltPlugInsEditorIsPicturedAlikeInBothFormats)
{
    const std::string vst3Picture = folder.Posix("vst3.png");
    const std::string vst2Picture = folder.Posix("vst2.png");
    const Result viaBundle = Host(folder, {"editor", YOMBREL_VST3_BUNDLE_PATH, vst3Picture});
    ASSERT_EQ(viaBundle.code, 0) << viaBundle.err;
    const Result viaLibrary = Host(folder, {"editor", YOMBREL_PLUGIN_PATH, vst2Picture});
    ASSERT_EQ(viaLibrary.code, 0) << viaLibrary.err;
    EXPECT_EQ(viaBundle.out.rfind("VST 3 editor: ", 0), 0u) << viaBundle.out;
    EXPECT_EQ(viaLibrary.out.rfind("VST 2 editor: ", 0), 0u) << viaLibrary.out;
    // "VST n editor: W x H, written to ..." names the same size in both.
    const auto size = [](const std::string& out) { return out.substr(14, out.find(',') - 14); };
    EXPECT_EQ(size(viaBundle.out), size(viaLibrary.out));
    const std::string shown = size(viaBundle.out);
    const std::string first = folder.Read("vst3.png");
    ASSERT_GT(first.size(), 24u);
    const auto word = [&](size_t at) {
        return (static_cast<unsigned char>(first[at]) << 24) | (static_cast<unsigned char>(first[at + 1]) << 16) |
               (static_cast<unsigned char>(first[at + 2]) << 8) | static_cast<unsigned char>(first[at + 3]);
    };
    EXPECT_EQ(std::to_string(word(16)) + " x " + std::to_string(word(20)), shown);
    EXPECT_EQ(first, folder.Read("vst2.png"));
    // The whole editor, not one plain colour.
    YBitmap picture;
    picture.LoadPNG(YString(folder.Wide("vst3.png").c_str()));
    picture.ConvertToPixels32();
    ASSERT_GT(picture.GetWidth(), 0);
    int32_t differing = 0;
    const YColor corner = picture.PixelAt(0, 0);
    for (int32_t y = 0; y < picture.GetHeight(); ++y)
        for (int32_t x = 0; x < picture.GetWidth(); ++x) {
            const YColor c = picture.PixelAt(x, y);
            differing += c.red != corner.red || c.green != corner.green || c.blue != corner.blue ? 1 : 0;
        }
    EXPECT_GT(differing, picture.GetWidth() * picture.GetHeight() / 10);
}

// With an audio file the file runs through the plug-in while its editor is open: the VST 2
// editor idles between the blocks and pictures its meters lit.
TEST_F(YombrelHostTest, TheEditorPlaysAnAudioFileAndPicturesTheMetersLit)
{
    std::vector<std::vector<float>> sine(2, std::vector<float>(48000));
    for (size_t i = 0; i < sine[0].size(); ++i)
        sine[0][i] = sine[1][i] = static_cast<float>(0.5 * std::sin(2.0 * M_PI * static_cast<double>(i % 48) / 48.0));
    WriteWav(folder.Posix("sine.wav"), sine, 48000);
    const Result quiet = Host(folder, {"editor", YOMBREL_PLUGIN_PATH, folder.Posix("quiet.png")});
    ASSERT_EQ(quiet.code, 0) << quiet.err;
    const Result played =
        Host(folder, {"editor", YOMBREL_PLUGIN_PATH, folder.Posix("played.png"), folder.Posix("sine.wav")});
    ASSERT_EQ(played.code, 0) << played.err;
    EXPECT_EQ(played.out.substr(0, played.out.find(',')), quiet.out.substr(0, quiet.out.find(',')));
    const std::string before = folder.Read("quiet.png");
    const std::string after = folder.Read("played.png");
    ASSERT_GT(after.size(), 24u);
    EXPECT_EQ(after.substr(0, 24), before.substr(0, 24)); // the same size
    EXPECT_NE(after, before);

    const Result missing =
        Host(folder, {"editor", YOMBREL_PLUGIN_PATH, folder.Posix("none.png"), folder.Posix("absent.wav")});
    EXPECT_EQ(missing.code, 1);
    EXPECT_FALSE(folder.Exists("none.png"));
    const Result onX11 = Host(folder, {"editor", YOMBREL_PLUGIN_PATH, folder.Posix("none.png"),
                                       folder.Posix("sine.wav"), "--x11"});
    EXPECT_EQ(onX11.code, 2);
}

// On a display the editor is embedded into the host's own window, and the window's picture is
// the plug-in's own snapshot of the same open, in both formats.
TEST_F(YombrelHostTest, TheEditorOnX11IsPicturedAsThePlugInsSnapshotOfTheSameOpen)
{
    if (!X11Testing::XvfbServer::Installed()) {
        if (std::getenv("CI") != nullptr)
            FAIL() << X11Testing::MissingXvfb;
        GTEST_SKIP() << X11Testing::MissingXvfb;
    }
    X11Testing::XvfbServer server;
    ASSERT_TRUE(server.Start()) << server.Error();
    const auto load = [&](const std::string& name) {
        YBitmap bitmap;
        bitmap.LoadPNG(YString(folder.Wide(name).c_str()));
        bitmap.ConvertToPixels32();
        return bitmap;
    };
    for (const char* plugin : {YOMBREL_VST3_BUNDLE_PATH, YOMBREL_PLUGIN_PATH}) {
        SCOPED_TRACE(plugin);
        const std::string window = folder.Posix("window.png");
        const std::string snapshot = folder.Posix("snapshot.png");
        std::filesystem::remove(snapshot);
        Limits limits;
        limits.environment = {"DISPLAY=" + server.Display(), "YOMBREL_SNAPSHOT=" + snapshot};
        const Result run = Host(folder, {"editor", plugin, window, "--x11", "--seconds", "0"}, limits);
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_NE(run.out.find(" editor: "), std::string::npos) << run.out;
        const YBitmap shown = load("window.png");
        const YBitmap own = load("snapshot.png");
        ASSERT_GT(shown.GetWidth(), 0);
        ASSERT_EQ(shown.GetWidth(), own.GetWidth());
        ASSERT_EQ(shown.GetHeight(), own.GetHeight());
        int mismatches = 0;
        for (int32_t y = 0; y < own.GetHeight(); ++y)
            for (int32_t x = 0; x < own.GetWidth(); ++x) {
                const YColor a = shown.PixelAt(x, y);
                const YColor b = own.PixelAt(x, y);
                mismatches += a.red != b.red || a.green != b.green || a.blue != b.blue;
            }
        EXPECT_EQ(mismatches, 0);
    }
    // Without --x11 the display is taken away before the plug-in loads: headless as ever.
    Limits headless;
    headless.environment = {"DISPLAY=" + server.Display()};
    const Result run = Host(folder, {"editor", YOMBREL_PLUGIN_PATH, folder.Posix("headless.png")}, headless);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Host(folder, {"editor", YOMBREL_PLUGIN_PATH, folder.Posix("x.png"), "--seconds", "1"}).code, 2);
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
                sum += static_cast<double>(noiseInput[0][i]) *
                       out.channels[0][static_cast<size_t>(static_cast<int>(i) + lag)];
            if (sum > bestSum) {
                bestSum = sum;
                best = lag;
            }
        }
        EXPECT_EQ(best, 0) << plugin;
    }
}

// A mono file comes out mono, a 6-channel one with six channels, each processed; more channels
// than the plug-in takes are refused before anything is written.
TEST_F(YombrelHostTest, ProcessKeepsTheInputsChannels)
{
    struct Case
    {
        std::string plugin;
        size_t channels;
        bool taken;
    };
    // The VST 3 gains take any arrangement; the VST 2 one refuses them (a mono file goes through
    // both its inputs) and has two channels.
    const Case cases[] = {{vst3, 1, true},     {combined, 1, true}, {kVst2, 1, true}, {vst3, 6, true},
                          {combined, 6, true}, {kVst2, 6, false},   {vst3, 8, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plugin + ", " + std::to_string(c.channels) + " channels");
        const std::vector<std::vector<float>> wide = Noise(c.channels, 1000, static_cast<unsigned>(c.channels));
        WriteWav(folder.Posix("wide.wav"), wide, 44100);
        std::filesystem::remove(folder.Posix("out.wav"));
        const Result result = Host(folder, {"process", c.plugin, folder.Posix("wide.wav"), folder.Posix("out.wav"),
                                            "--set", "Gain=-6", "--block", "64", "--quiet"});
        if (c.taken) {
            ASSERT_EQ(result.code, 0) << result.err;
            ExpectScaled(Factor(0.6), "out.wav", wide);
        } else {
            EXPECT_EQ(result.code, 1);
            EXPECT_NE(result.err.find("wide.wav' has 6 channels; the plug-in takes at most 2"), std::string::npos)
                << result.err;
            EXPECT_FALSE(folder.Exists("out.wav"));
        }
    }
    // The side chain may have its own channel count: a mono one feeds every side input.
    WriteWav(folder.Posix("mono.wav"), Noise(1, 1234, 3), 44100);
    const Result result = Host(folder, {"process", vst3, folder.Posix("in.wav"), folder.Posix("out.wav"), "--side",
                                        folder.Posix("mono.wav"), "--quiet"});
    ASSERT_EQ(result.code, 0) << result.err;
    ExpectScaled(Factor(0.8));
}

// The output is written aside and put in place at the end: a run that cannot finish leaves the
// target, even when it is the input, as it was, and no temporary file behind.
TEST_F(YombrelHostTest, AFullDiskLeavesTheTargetAsItWas)
{
    WriteWav(folder.Posix("long.wav"), Noise(2, 48000, 5), 44100); // 384 kB of samples
    folder.Write("old.wav", "the previous output");
    const std::string before = folder.Read("long.wav");
    Limits full;
    full.fileSize = 64 * 1024;
    for (const std::string& plugin : {kVst2, vst3}) {
        for (const char* target : {"long.wav", "old.wav"}) {
            SCOPED_TRACE(plugin + " into " + target);
            const Result result =
                Host(folder, {"process", plugin, folder.Posix("long.wav"), folder.Posix(target)}, full);
            EXPECT_EQ(result.code, 1);
            EXPECT_NE(result.err.find("yombrel-host: cannot write '" + folder.Posix(target) + "': File too large"),
                      std::string::npos)
                << result.err;
            EXPECT_EQ(result.out, "");
        }
    }
    EXPECT_EQ(folder.Read("long.wav"), before);
    EXPECT_EQ(folder.Read("old.wav"), "the previous output");
    ExpectOnly({"in.wav", "long.wav", "old.wav", "stdout", "stderr", "HostGainVst3.vst3", "HostGainVst3Combined.vst3"});

    // Without the limit the same run replaces the input, keeping its permissions.
    std::filesystem::permissions(folder.Posix("long.wav"), std::filesystem::perms(0640));
    const Result result =
        Host(folder, {"process", vst3, folder.Posix("long.wav"), folder.Posix("long.wav"), "--set", "Gain=-6"});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_NE(folder.Read("long.wav"), before);
    EXPECT_EQ(std::filesystem::status(folder.Posix("long.wav")).permissions(), std::filesystem::perms(0640));
    ExpectOnly({"in.wav", "long.wav", "old.wav", "stdout", "stderr", "HostGainVst3.vst3", "HostGainVst3Combined.vst3"});
}

// A folder that takes no new file is found before the plug-in is even loaded, for the output and
// for the state; the message says why.
TEST_F(YombrelHostTest, AnUnwritableFolderFailsBeforeProcessing)
{
    std::filesystem::create_directories(folder.Posix("locked"));
    std::filesystem::permissions(folder.Posix("locked"), std::filesystem::perms(0555));
    folder.Write("garbage.so", "not a library");
    Limits strict;
    strict.permissions = true;
    const std::string locked = folder.Posix("locked");
    // A garbage plug-in: had the host loaded it first, the message would be about the plug-in.
    Result result =
        Host(folder, {"process", folder.Posix("garbage.so"), folder.Posix("in.wav"), locked + "/out.wav"}, strict);
    if (result.code == kLimitsRefused)
        GTEST_SKIP() << "running as root without the right to drop its permission override (CAP_SETPCAP)";
    EXPECT_EQ(result.code, 1);
    EXPECT_NE(result.err.find("cannot write output '" + locked + "/out.wav': the folder '" + locked +
                              "' takes no new file (Permission denied)"),
              std::string::npos)
        << result.err;
    result = Host(folder,
                  {"process", vst3, folder.Posix("in.wav"), folder.Posix("out.wav"), "--state-out", locked + "/s.bin"},
                  strict);
    EXPECT_EQ(result.code, 1);
    EXPECT_NE(result.err.find("cannot write state '" + locked + "/s.bin': the folder"), std::string::npos)
        << result.err;
    EXPECT_FALSE(folder.Exists("out.wav"));
    ExpectOnly({}, "locked");
}

TEST_F(YombrelHostTest, EachCommandHasHelpAndTheHostAVersion)
{
    for (const std::string command : {"info", "process", "demo", "editor"}) {
        const Result result = Host(folder, {command, "--help"});
        EXPECT_EQ(result.code, 0) << command;
        EXPECT_EQ(result.out.rfind("usage: yombrel-host " + command, 0), 0u) << result.out;
        EXPECT_EQ(result.err, "");
    }
    Result result = Host(folder, {"--version"});
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.out.rfind("yombrel-host ", 0), 0u) << result.out;
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 1) << result.out;
    result = Host(folder, {"--version", vst3});
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_NE(result.out.find("\nHost Gain 1.2.3 (VST 3, YOmbrel tests)\n"), std::string::npos) << result.out;
}

// The closing line names the file, its length and the loudness before and after; --quiet
// leaves it out.
TEST_F(YombrelHostTest, ProcessEndsWithALineOfWhatItWrote)
{
    WriteWav(folder.Posix("long.wav"), Noise(2, 3 * 44100, 9), 44100);
    Result result =
        Host(folder, {"process", kVst2, folder.Posix("long.wav"), folder.Posix("out.wav"), "--set", "Gain=-6"});
    ASSERT_EQ(result.code, 0) << result.err;
    const std::string start = "wrote " + folder.Posix("out.wav") + " (0:03.000, 2 channels, 44100 Hz): loudness ";
    ASSERT_EQ(result.out.rfind(start, 0), 0u) << result.out;
    double before = 0.0, after = 0.0;
    ASSERT_EQ(std::sscanf(result.out.c_str() + start.size(), "%lf LUFS before, %lf LUFS after", &before, &after), 2)
        << result.out;
    EXPECT_NEAR(before, -4.8, 0.5); // noise of -4.8 dBFS RMS, nearly flat
    EXPECT_NEAR(after - before, -6.0, 0.05);
    result = Host(folder, {"process", kVst2, folder.Posix("long.wav"), folder.Posix("out.wav"), "--quiet"});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
}

// On a terminal a bar shows the progress, unless --quiet.
TEST_F(YombrelHostTest, ProgressShowsOnATerminal)
{
    WriteWav(folder.Posix("long.wav"), Noise(2, 2 * 44100, 6), 44100);
    Limits terminal;
    terminal.terminal = true;
    Result result =
        Host(folder, {"process", kVst2, folder.Posix("long.wav"), folder.Posix("out.wav"), "--block", "32"}, terminal);
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_NE(result.err.find("\r[" + std::string(20, '#')), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("] 100%"), std::string::npos) << result.err;
    EXPECT_EQ(result.out.rfind("wrote ", 0), 0u) << result.out;
    result = Host(folder, {"process", kVst2, folder.Posix("long.wav"), folder.Posix("out.wav"), "--quiet"}, terminal);
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, "");

    // Ctrl-C part of the way through a long run into the input itself: the input stays.
    WriteWav(folder.Posix("long.wav"), Noise(2, 60 * 44100, 6), 44100);
    const std::string before = folder.Read("long.wav");
    terminal.interrupt = true;
    result =
        Host(folder, {"process", vst3, folder.Posix("long.wav"), folder.Posix("long.wav"), "--block", "1"}, terminal);
    EXPECT_EQ(result.code, 1);
    EXPECT_NE(result.err.find("yombrel-host: interrupted; '" + folder.Posix("long.wav") + "' is as it was"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(folder.Read("long.wav"), before);
    ExpectOnly({"in.wav", "long.wav", "out.wav", "stdout", "HostGainVst3.vst3", "HostGainVst3Combined.vst3"});
}

// The built plug-in's display texts: out of range, unreadable or empty ones are refused with the
// range; a switch takes the "On" and "Off" that it shows, in either format.
TEST_F(YombrelHostTest, TheBuiltPlugInsSettingsAreChecked)
{
    struct Case
    {
        std::string set;
        std::string range;
    };
    const Case refused[] = {
        {"General - Look-ahead=150%", "(it takes 0.00% to 100.0%)"},
        {"General - Look-ahead=-5%", "(it takes 0.00% to 100.0%)"},
        {"General - Look-ahead=1e308", "(it takes 0.00% to 100.0%)"},
        {"General - Look-ahead=abc", "(it takes 0.00% to 100.0%)"},
        {"General - Look-ahead=", "(it takes 0.00% to 100.0%)"},
        {"General - Input gain=+30 dB", "(it takes -24.00 dB to +24.00 dB)"},
    };
    // The README's example.
    const Result example = Host(folder, {"process", YOMBREL_VST3_BUNDLE_PATH, folder.Posix("in.wav"),
                                         folder.Posix("example.wav"), "--set", "General - Look-ahead=50%"});
    EXPECT_EQ(example.code, 0) << example.err;
    for (const Case& c : refused) {
        SCOPED_TRACE(c.set);
        const Result result = Host(folder, {"process", YOMBREL_VST3_BUNDLE_PATH, folder.Posix("in.wav"),
                                            folder.Posix("out.wav"), "--set", c.set});
        EXPECT_EQ(result.code, 1);
        EXPECT_NE(result.err.find("does not take the value '" + c.set.substr(c.set.find('=') + 1) + "' " + c.range),
                  std::string::npos)
            << result.err;
    }
    const Result vst2 = Host(folder, {"process", YOMBREL_PLUGIN_PATH, folder.Posix("in.wav"), folder.Posix("out.wav"),
                                      "--set", "General - Input gain=-6 dB"});
    EXPECT_EQ(vst2.code, 1);
    EXPECT_NE(vst2.err.find("through VST 2 the plug-in may read no display text at all: give norm:X (0 to 1) or use "
                            "the VST 3 bundle"),
              std::string::npos)
        << vst2.err;
    EXPECT_FALSE(folder.Exists("out.wav"));

    for (const char* plugin : {YOMBREL_VST3_BUNDLE_PATH, YOMBREL_PLUGIN_PATH}) {
        SCOPED_TRACE(plugin);
        auto stateWith = [&](const std::vector<std::string>& options) {
            std::vector<std::string> arguments{
                "process", plugin,        folder.Posix("in.wav"),   folder.Posix("out.wav"),
                "--quiet", "--state-out", folder.Posix("state.bin")};
            arguments.insert(arguments.end(), options.begin(), options.end());
            const Result result = Host(folder, arguments);
            EXPECT_EQ(result.code, 0) << result.err;
            return folder.Read("state.bin");
        };
        const std::string off = stateWith({}); // the switch starts off
        const std::string on = stateWith({"--set", "Side-chain - Side-chain=On"});
        EXPECT_NE(on, off);
        EXPECT_EQ(stateWith({"--set", "Side-chain - Side-chain=norm:1"}), on);
        folder.Write("on.bin", on);
        EXPECT_EQ(stateWith({"--state-in", folder.Posix("on.bin"), "--set", "Side-chain - Side-chain=off"}), off);
    }
}

// The built plug-in, mono: through its mono arrangement in either format.
TEST_F(YombrelHostTest, TheBuiltPlugInProcessesMonoAsMono)
{
    WriteWav(folder.Posix("mono.wav"), Noise(1, 48000, 4), 48000);
    for (const char* plugin : {YOMBREL_VST3_BUNDLE_PATH, YOMBREL_PLUGIN_PATH}) {
        SCOPED_TRACE(plugin);
        const Result result =
            Host(folder, {"process", plugin, folder.Posix("mono.wav"), folder.Posix("out.wav"), "--quiet"});
        ASSERT_EQ(result.code, 0) << result.err;
        const Wav out = ReadWav(folder.Posix("out.wav"));
        ASSERT_EQ(out.channels.size(), 1u);
        EXPECT_EQ(out.channels[0].size(), 48000u);
        float peak = 0.0f;
        for (float sample : out.channels[0])
            peak = std::max(peak, std::fabs(sample));
        EXPECT_GT(peak, 0.05f); // the signal came through
    }
}

namespace {

// Every one of the six channels came through the plug-in, which rides this loud noise down.
void ExpectEachChannelRiddenDown(const std::vector<std::vector<float>>& six, const Wav& processed)
{
    ASSERT_EQ(processed.channels.size(), 6u);
    for (size_t channel = 0; channel < 6; ++channel) {
        ASSERT_EQ(processed.channels[channel].size(), 48000u);
        double in = 0.0, out = 0.0;
        for (size_t i = 0; i < 48000; ++i) {
            in += static_cast<double>(six[channel][i]) * six[channel][i];
            out += static_cast<double>(processed.channels[channel][i]) * processed.channels[channel][i];
        }
        EXPECT_LT(out, in * 0.9) << "channel " << channel;
        EXPECT_GT(out, 0.0) << "channel " << channel;
    }
}

} // namespace

// Set up for surround, the built plug-in takes a 6-channel file into its eight-channel group in
// either format, alike, and in its surround mode processes every channel; as it starts (stereo)
// it refuses one.
TEST_F(YombrelHostTest, TheBuiltPlugInTakesSixChannelsInSurround)
{
    const std::vector<std::vector<float>> six = Noise(6, 48000, 8);
    WriteWav(folder.Posix("six.wav"), six, 48000);
    const Result stereo = Host(
        folder, {"process", YOMBREL_VST3_BUNDLE_PATH, folder.Posix("six.wav"), folder.Posix("out.wav"), "--quiet"});
    EXPECT_EQ(stereo.code, 1);
    EXPECT_NE(stereo.err.find("six.wav' has 6 channels; the plug-in takes at most 2"), std::string::npos) << stereo.err;

    folder.Write("root/.config/Corvalen/Corvalen/YPluginConfiguration.xml",
                 "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Configuration Surround=\"1\"/>\n");
    Limits surround;
    surround.environment = {"YOMBREL_ROOT=" + folder.Posix("root")};
    // Its channel mode set to surround in a saved state: the state is zlib-packed XML.
    const Result saved = Host(folder,
                              {"process", YOMBREL_VST3_BUNDLE_PATH, folder.Posix("six.wav"), folder.Posix("out.wav"),
                               "--quiet", "--state-out", folder.Posix("state.bin")},
                              surround);
    ASSERT_EQ(saved.code, 0) << saved.err;
    const std::string packed = folder.Read("state.bin");
    std::string text(1 << 20, '\0');
    uLongf size = static_cast<uLongf>(text.size());
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(text.data()), &size, reinterpret_cast<const Bytef*>(packed.data()),
                         static_cast<uLong>(packed.size())),
              Z_OK);
    text.resize(size);
    const std::string mode = "ChannelMode=\"Left + Right\"";
    ASSERT_NE(text.find(mode), std::string::npos);
    text.replace(text.find(mode), mode.size(), "ChannelMode=\"Surround\"");
    std::string repacked(compressBound(static_cast<uLong>(text.size())), '\0');
    uLongf repackedSize = static_cast<uLongf>(repacked.size());
    ASSERT_EQ(compress(reinterpret_cast<Bytef*>(repacked.data()), &repackedSize,
                       reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size())),
              Z_OK);
    repacked.resize(repackedSize);
    folder.Write("surround.bin", repacked);
    std::vector<Wav> outs;
    for (const char* plugin : {YOMBREL_VST3_BUNDLE_PATH, YOMBREL_PLUGIN_PATH}) {
        SCOPED_TRACE(plugin);
        const Result result = Host(folder,
                                   {"process", plugin, folder.Posix("six.wav"), folder.Posix("out.wav"), "--quiet",
                                    "--state-in", folder.Posix("surround.bin")},
                                   surround);
        ASSERT_EQ(result.code, 0) << result.err;
        outs.push_back(ReadWav(folder.Posix("out.wav")));
        ExpectEachChannelRiddenDown(six, outs.back());
    }
    EXPECT_EQ(outs[0].channels, outs[1].channels);
}

// The README's six-channel example: the refusal names the two settings, and --surround alone
// takes all six channels through the plug-in in either format, leaving the configuration as it
// was.
TEST_F(YombrelHostTest, TheReadmesSurroundExampleProcessesAllSixChannels)
{
    const std::vector<std::vector<float>> six = Noise(6, 48000, 8);
    WriteWav(folder.Posix("six.wav"), six, 48000);
    folder.Write("fresh/.keep", "");
    Limits fresh;
    fresh.environment = {"YOMBREL_ROOT=" + folder.Posix("fresh")};
    const Result refused =
        Host(folder, {"process", YOMBREL_VST3_BUNDLE_PATH, folder.Posix("six.wav"), folder.Posix("out.wav"), "--quiet"},
             fresh);
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.err.find("the plug-in takes at most 2 (up to 8 with its surround setting, the configuration's "
                               "\"Surround\", on and its \"Surround\" channel mode; process --surround sets both)"),
              std::string::npos)
        << refused.err;

    const std::string configuration = "fresh/.config/Corvalen/Corvalen/YPluginConfiguration.xml";
    std::vector<Wav> outs;
    for (const char* plugin : {YOMBREL_VST3_BUNDLE_PATH, YOMBREL_PLUGIN_PATH}) {
        SCOPED_TRACE(plugin);
        const Result result =
            Host(folder, {"process", plugin, folder.Posix("six.wav"), folder.Posix("out.wav"), "--surround"}, fresh);
        ASSERT_EQ(result.code, 0) << result.err;
        EXPECT_NE(result.out.find("6 channels"), std::string::npos) << result.out;
        EXPECT_FALSE(folder.Exists(configuration));
        outs.push_back(ReadWav(folder.Posix("out.wav")));
        ExpectEachChannelRiddenDown(six, outs.back());
    }
    EXPECT_EQ(outs[0].channels, outs[1].channels);

    // A configuration of the user's keeps its entries and its own setting.
    const std::string own = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                            "<Configuration ServerAddress=\"http://127.0.0.1:9/\" Surround=\"0\"/>\n";
    folder.Write(configuration, own);
    const Result kept =
        Host(folder, {"process", YOMBREL_PLUGIN_PATH, folder.Posix("six.wav"), folder.Posix("out.wav"), "--surround"},
             fresh);
    ASSERT_EQ(kept.code, 0) << kept.err;
    EXPECT_EQ(ReadWav(folder.Posix("out.wav")).channels, outs[1].channels);
    EXPECT_EQ(folder.Read(configuration), own);
}

// --- The built plug-in as a user installs and runs it ---

namespace {

const std::string kBuildFolder = std::filesystem::path(YOMBREL_PLUGIN_PATH).parent_path().string();

// The built plug-in installed under the home by the install script.
bool InstallUnder(const std::string& home)
{
    const std::string command =
        "YOMBREL_ROOT='" + home + "' bash '" + YOMBREL_INSTALL_SCRIPT + "' '" + kBuildFolder + "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

Limits WithHome(const std::string& home)
{
    Limits limits;
    limits.environment.push_back("YOMBREL_ROOT=" + home);
    return limits;
}

// Every file under the folder with its content, and every folder by its name.
std::map<std::string, std::string> Tree(const std::string& root)
{
    std::map<std::string, std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string name = std::filesystem::relative(entry.path(), root).string();
        if (entry.is_directory()) {
            found[name + "/"] = "";
        } else {
            std::ifstream in(entry.path(), std::ios::binary);
            found[name] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    return found;
}

// The settings text of a state that the host saved (the plug-in packs it with zlib).
std::string StateText(const std::string& packed)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return {};
    std::string text;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    for (int status = Z_OK; status == Z_OK;) {
        char buffer[16384];
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof(buffer);
        status = inflate(&stream, Z_NO_FLUSH);
        text.append(buffer, sizeof(buffer) - stream.avail_out);
    }
    inflateEnd(&stream);
    return text;
}

// A small tmpfs over a folder for the scope (root only); Mounted() says whether it worked.
class SmallFileSystem
{
public:
    SmallFileSystem(const std::string& folder, const char* size) : folder_(folder)
    {
        std::filesystem::create_directories(folder);
        mounted_ = mount("tmpfs", folder.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) == 0;
    }
    ~SmallFileSystem()
    {
        if (mounted_)
            umount2(folder_.c_str(), MNT_DETACH);
    }
    bool Mounted() const { return mounted_; }
    bool MakeReadOnly() { return mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; }
    // Fills the file system up to its last byte.
    void Fill() const
    {
        std::ofstream filler(folder_ + "/filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
        }
    }

private:
    std::string folder_;
    bool mounted_ = false;
};

} // namespace

class YombrelInstallTest : public YombrelHostTest
{
protected:
    // The editor's picture through the plug-in at path with this home; empty when it failed.
    std::string Picture(const std::string& plugin, const std::string& home, const std::string& name = "shown.png")
    {
        const Result result = Host(folder, {"editor", plugin, folder.Posix(name)}, WithHome(home));
        EXPECT_EQ(result.code, 0) << plugin << ": " << result.err;
        return result.code == 0 ? folder.Read(name) : std::string();
    }

    // The built library alone in a folder of its own, and the bundle's binary alone in a bundle.
    void LayOutAlone()
    {
        std::filesystem::create_directories(folder.Posix("alone"));
        std::filesystem::copy_file(YOMBREL_PLUGIN_PATH, folder.Posix("alone/YOmbrel.so"));
        const std::string binary = folder.Posix("bare/YOmbrel.vst3/Contents/x86_64-linux");
        std::filesystem::create_directories(binary);
        std::filesystem::copy_file(YOMBREL_PLUGIN_PATH, binary + "/YOmbrel.so");
    }

    std::string StyleConfiguration(const std::string& home) const
    {
        return home + "/.config/Corvalen/YOmbrel/Style.cfg";
    }
};

// A library copied alone, without its style definition, opens the editor that the installed
// plug-in shows, with the named styles installed and without any.
TEST_F(YombrelInstallTest, TheLibraryOrTheBundlesBinaryAloneOpensTheInstalledEditor)
{
    const std::string installed = folder.Posix("installed");
    ASSERT_TRUE(InstallUnder(installed));
    LayOutAlone();
    std::filesystem::create_directories(folder.Posix("empty"));
    for (const std::string& home : {installed, folder.Posix("empty")}) {
        SCOPED_TRACE(home);
        const std::string library = Picture(installed + "/.vst/YOmbrel.so", home);
        const std::string bundle = Picture(installed + "/.vst3/YOmbrel.vst3", home);
        ASSERT_GT(library.size(), 24u);
        EXPECT_EQ(library, bundle);
        EXPECT_EQ(Picture(folder.Posix("alone/YOmbrel.so"), home), library);
        EXPECT_EQ(Picture(folder.Posix("bare/YOmbrel.vst3"), home), bundle);
    }
}

// "Style.cfg" chooses the style and its colours; without one, or with one that cannot be read,
// the editor shows "Default (light)" in its four main colours.
TEST_F(YombrelInstallTest, StyleCfgChoosesTheStyleAndFallsBackToTheLightDefault)
{
    const std::string home = folder.Posix("home");
    ASSERT_TRUE(InstallUnder(home));
    const std::string plugin = home + "/.vst/YOmbrel.so";
    const std::string fallback = Picture(plugin, home);
    ASSERT_GT(fallback.size(), 24u);
    const std::string light = "<StyleConfiguration Style=\"Default (light)\" maincolor0=\"507C8783\" "
                              "maincolor1=\"0A09E8FF\" maincolor2=\"EDA50BDC\" maincolor3=\"1277E3A6\"/>";
    const struct
    {
        const char* what;
        std::string configuration;
        bool sameAsFallback;
    } cases[] = {
        {"the light style in its own colours", light, true},
        {"garbage", "Text outside <<< of any element", true},
        {"a folder", "", true},
        {"another main colour", "<StyleConfiguration Style=\"Default (light)\" maincolor0=\"C0202080\"/>", false},
        {"the dark style", "<StyleConfiguration Style=\"Default\"/>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = StyleConfiguration(home);
        std::filesystem::remove_all(path);
        if (c.configuration.empty())
            std::filesystem::create_directories(path);
        else
            std::ofstream(path, std::ios::binary) << c.configuration;
        const std::string shown = Picture(plugin, home);
        ASSERT_GT(shown.size(), 24u);
        EXPECT_EQ(shown == fallback, c.sameAsFallback);
    }
}

// A presets file that cannot be read costs the presets alone: every parameter is there in both
// formats and the user's default settings still apply.
TEST_F(YombrelInstallTest, ATruncatedPresetsFileKeepsEveryParameterAndTheDefaultSettings)
{
    const std::string home = folder.Posix("home");
    std::filesystem::create_directories(home + "/.config/Corvalen/YOmbrel");
    std::ofstream(home + "/.config/Corvalen/YOmbrel/GlobalConfiguration.xml")
        << "<Configuration><DefaultSettings parameterLookAhead=\"0.5\"/></Configuration>";
    std::ofstream(home + "/.config/Corvalen/YOmbrelpresets.xml")
        << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<presets><folder name=\"Factory\"><preset name=\"A\" par";
    const struct
    {
        std::string plugin;
        const char* count;
    } formats[] = {{YOMBREL_PLUGIN_PATH, "parameters: 269\n"}, {YOMBREL_VST3_BUNDLE_PATH, "parameters: 400\n"}};
    for (const auto& format : formats) {
        SCOPED_TRACE(format.plugin);
        const Result info = Host(folder, {"info", format.plugin}, WithHome(home));
        ASSERT_EQ(info.code, 0) << info.err;
        EXPECT_NE(info.out.find(format.count), std::string::npos) << info.out;
        const Result run = Host(folder,
                                {"process", format.plugin, folder.Posix("in.wav"), folder.Posix("out.wav"),
                                 "--state-out", folder.Posix("state.bin"), "--quiet"},
                                WithHome(home));
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_NE(StateText(folder.Read("state.bin")).find("parameterLookAhead=\"0.5\""), std::string::npos);
    }
}

// A data folder that takes no change, read-only or full, costs the user no editor, and the
// plug-in changes none of its files. Each is a small file system of its own.
TEST_F(YombrelInstallTest, AReadOnlyOrFullDataFolderStillOpensTheEditorAndStaysAsItWas)
{
    SmallFileSystem readOnly(folder.Posix("readonly"), "8m");
    SmallFileSystem full(folder.Posix("full"), "2m");
    if (!readOnly.Mounted() || !full.Mounted())
        GTEST_SKIP() << "mounting a tmpfs needs root with CAP_SYS_ADMIN";
    std::filesystem::create_directories(folder.Posix("firststart"));
    SmallFileSystem firstStart(folder.Posix("firststart"), "1m");
    ASSERT_TRUE(firstStart.MakeReadOnly());
    // Both used once before, so that they hold the files a user's folder holds.
    for (const std::string& home : {folder.Posix("readonly"), folder.Posix("full")}) {
        std::filesystem::create_directories(home + "/.config/Corvalen");
        std::filesystem::copy(kBuildFolder + "/YTexturedStyles", home + "/.config/Corvalen/YTexturedStyles");
        ASSERT_FALSE(Picture(YOMBREL_PLUGIN_PATH, home).empty());
    }
    ASSERT_TRUE(readOnly.MakeReadOnly());
    full.Fill();
    for (const std::string& home : {folder.Posix("readonly"), folder.Posix("full"), folder.Posix("firststart")}) {
        const std::map<std::string, std::string> before = Tree(home);
        for (const std::string& plugin : {std::string(YOMBREL_PLUGIN_PATH), std::string(YOMBREL_VST3_BUNDLE_PATH)}) {
            SCOPED_TRACE(home + " with " + plugin);
            EXPECT_GT(Picture(plugin, home).size(), 24u);
            EXPECT_TRUE(Tree(home) == before);
        }
    }
}

// The README's editor command run from another folder writes the picture into that folder.
TEST_F(YombrelInstallTest, TheEditorCommandWritesARelativePictureIntoTheCurrentFolder)
{
    std::filesystem::create_directories(folder.Posix("scratch"));
    for (const std::string& plugin : {std::string(YOMBREL_PLUGIN_PATH), std::string(YOMBREL_VST3_BUNDLE_PATH)}) {
        SCOPED_TRACE(plugin);
        std::filesystem::remove(folder.Posix("scratch/editor.png"));
        Limits here;
        here.directory = folder.Posix("scratch");
        const Result result = Host(folder, {"editor", plugin, "editor.png"}, here);
        ASSERT_EQ(result.code, 0) << result.err;
        EXPECT_NE(result.out.find("written to editor.png"), std::string::npos) << result.out;
        EXPECT_GT(folder.Read("scratch/editor.png").size(), 24u);
    }
}
