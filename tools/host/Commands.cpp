// The info and process commands.
#include "host/Commands.h"

#include "host/Audio.h"
#include "host/Plugin.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <strings.h>

namespace host {
namespace {

constexpr double kInfoSampleRate = 48000.0;
constexpr int kDefaultBlock = 512;
constexpr int kLargestBlock = 65536;

// The option's value: the next argument, or UsageError.
const std::string& ValueOf(const std::vector<std::string>& arguments, size_t& at)
{
    if (at + 1 >= arguments.size())
        throw UsageError("option " + arguments[at] + " needs a value");
    return arguments[++at];
}

std::string Channels(const BusDescription& bus)
{
    std::string text = bus.name + " (" + std::to_string(bus.channels) + (bus.channels == 1 ? " channel" : " channels");
    return text + (bus.auxiliary ? ", side chain)" : ")");
}

std::string Buses(const std::vector<BusDescription>& buses)
{
    std::string text;
    for (const BusDescription& bus : buses)
        text += (text.empty() ? "" : ", ") + Channels(bus);
    return text.empty() ? "none" : text;
}

std::string WithUnits(const std::string& display, const std::string& units)
{
    return units.empty() || display.empty() ? display : display + " " + units;
}

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw HostError("cannot read state '" + path + "': no such file");
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        throw HostError("cannot write state '" + path + "'");
}

const ParameterDescription& FindParameter(const Plugin& plugin, const std::string& name)
{
    const std::vector<ParameterDescription>& parameters = plugin.Parameters();
    for (const ParameterDescription& parameter : parameters)
        if (parameter.name == name)
            return parameter;
    for (const ParameterDescription& parameter : parameters)
        if (strcasecmp(parameter.name.c_str(), name.c_str()) == 0)
            return parameter;
    uint32_t id = 0;
    const auto parsed = std::from_chars(name.data(), name.data() + name.size(), id);
    if (!name.empty() && parsed.ec == std::errc() && parsed.ptr == name.data() + name.size())
        for (const ParameterDescription& parameter : parameters)
            if (parameter.id == id)
                return parameter;
    throw HostError("unknown parameter '" + name + "' (see 'yombrel-host info')");
}

// Applies one NAME=VALUE.
void SetParameter(Plugin& plugin, const std::string& assignment)
{
    const size_t equals = assignment.find('=');
    const std::string name = assignment.substr(0, equals);
    const std::string value = assignment.substr(equals + 1);
    const ParameterDescription& parameter = FindParameter(plugin, name);
    double normalised = 0.0;
    static const std::string kNormalised = "norm:";
    if (value.compare(0, kNormalised.size(), kNormalised) == 0) {
        const std::string number = value.substr(kNormalised.size());
        const auto parsed = std::from_chars(number.data(), number.data() + number.size(), normalised);
        if (number.empty() || parsed.ec != std::errc() || parsed.ptr != number.data() + number.size() ||
            !(normalised >= 0.0 && normalised <= 1.0))
            throw HostError("parameter '" + parameter.name + "': normalised value '" + number +
                            "' is not a number from 0 to 1");
    } else if (!plugin.ParseDisplay(parameter.id, value, normalised) || !std::isfinite(normalised)) {
        throw HostError("parameter '" + parameter.name + "' does not take the value '" + value + "'");
    }
    plugin.SetValue(parameter.id, normalised);
}

// A bar on standard error, redrawn at each whole per cent.
class ProgressBar
{
public:
    explicit ProgressBar(bool shown) : shown_(shown) {}
    ~ProgressBar()
    {
        if (shown_ && percent_ >= 0)
            std::fputc('\n', stderr);
    }
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void operator()(double fraction)
    {
        if (!shown_)
            return;
        const int percent = static_cast<int>(fraction * 100.0);
        if (percent == percent_)
            return;
        percent_ = percent;
        constexpr int kWidth = 40;
        const int filled = percent * kWidth / 100;
        std::fprintf(stderr, "\r[%s%s] %3d%%", std::string(static_cast<size_t>(filled), '#').c_str(),
                     std::string(static_cast<size_t>(kWidth - filled), ' ').c_str(), percent);
        std::fflush(stderr);
    }

private:
    bool shown_;
    int percent_ = -1;
};

} // namespace

int ParseCount(const std::string& option, const std::string& text, int lowest, int highest)
{
    int value = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || parsed.ec != std::errc() || parsed.ptr != text.data() + text.size() || value < lowest ||
        value > highest)
        throw UsageError(option + " needs a whole number from " + std::to_string(lowest) + " to " +
                         std::to_string(highest) + ", not '" + text + "'");
    return value;
}

int RunInfo(const std::vector<std::string>& arguments)
{
    if (arguments.size() != 1)
        throw UsageError(arguments.empty() ? "info needs a plug-in" : "info takes one plug-in");
    if (!arguments[0].empty() && arguments[0][0] == '-')
        throw UsageError("unknown option '" + arguments[0] + "'");
    std::unique_ptr<Plugin> plugin = LoadPlugin(arguments[0]);
    plugin->Prepare(kInfoSampleRate, kDefaultBlock, false);
    std::printf("format:     %s\n", plugin->Format().c_str());
    std::printf("name:       %s\n", plugin->Name().c_str());
    std::printf("vendor:     %s\n", plugin->Vendor().c_str());
    std::printf("version:    %s\n", plugin->Version().c_str());
    std::printf("inputs:     %s\n", Buses(plugin->Inputs()).c_str());
    std::printf("outputs:    %s\n", Buses(plugin->Outputs()).c_str());
    std::printf("latency:    %d samples (at %.0f Hz, blocks of %d)\n", plugin->Latency(), kInfoSampleRate,
                kDefaultBlock);
    const std::vector<ParameterDescription>& parameters = plugin->Parameters();
    std::printf("parameters: %zu\n", parameters.size());
    size_t nameWidth = 4;
    for (const ParameterDescription& parameter : parameters)
        nameWidth = std::max(nameWidth, parameter.name.size());
    std::printf("  %8s  %-*s  %-8s  %s\n", "id", static_cast<int>(nameWidth), "name", "default", "display");
    for (const ParameterDescription& parameter : parameters) {
        const std::string display = WithUnits(plugin->Display(parameter.id, parameter.defaultValue), parameter.units);
        std::printf("  %8u  %-*s  %-8.4f  %s\n", parameter.id, static_cast<int>(nameWidth), parameter.name.c_str(),
                    parameter.defaultValue, display.c_str());
    }
    return 0;
}

int RunProcess(const std::vector<std::string>& arguments)
{
    std::vector<std::string> positional;
    std::vector<std::string> sets;
    std::string sidePath, stateIn, stateOut;
    int block = kDefaultBlock;
    for (size_t at = 0; at < arguments.size(); ++at) {
        const std::string& argument = arguments[at];
        if (argument == "--side")
            sidePath = ValueOf(arguments, at);
        else if (argument == "--set") {
            const std::string& assignment = ValueOf(arguments, at);
            if (assignment.find('=') == std::string::npos || assignment.front() == '=')
                throw UsageError("--set needs NAME=VALUE, not '" + assignment + "'");
            sets.push_back(assignment);
        } else if (argument == "--block")
            block = ParseCount("--block", ValueOf(arguments, at), 1, kLargestBlock);
        else if (argument == "--state-in")
            stateIn = ValueOf(arguments, at);
        else if (argument == "--state-out")
            stateOut = ValueOf(arguments, at);
        else if (argument.size() > 1 && argument[0] == '-')
            throw UsageError("unknown option '" + argument + "'");
        else
            positional.push_back(argument);
    }
    if (positional.size() != 3)
        throw UsageError("process needs PLUGIN IN OUT");
    const std::string& outPath = positional[2];
    if (FormatOf(outPath) == 0)
        throw HostError("cannot write '" + outPath + "': unsupported format (use .wav, .aiff or .flac)");

    const Audio input = ReadAudio(positional[1]);
    Audio side;
    if (!sidePath.empty()) {
        side = ReadAudio(sidePath);
        if (side.sampleRate != input.sampleRate)
            throw HostError("side chain '" + sidePath + "' has another sample rate than '" + positional[1] + "'");
    }
    std::unique_ptr<Plugin> plugin = LoadPlugin(positional[0]);
    if (!sidePath.empty() && plugin->SideChannels() == 0)
        throw HostError("the plug-in has no side-chain input");
    plugin->Prepare(input.sampleRate, block, !sidePath.empty());
    if (!stateIn.empty())
        plugin->LoadState(ReadBytes(stateIn));
    for (const std::string& assignment : sets)
        SetParameter(*plugin, assignment);

    ProgressBar bar(isatty(STDERR_FILENO) == 1);
    const RenderResult result =
        Render(*plugin, input, sidePath.empty() ? nullptr : &side, block, [&bar](double done) { bar(done); });
    WriteAudio(outPath, result.output, input.format);
    if (!stateOut.empty())
        WriteBytes(stateOut, plugin->SaveState());
    return 0;
}

} // namespace host
