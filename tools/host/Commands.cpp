// The info, process and version commands.
#include "host/Commands.h"

#include "host/Audio.h"
#include "host/Loudness.h"
#include "host/OutputFile.h"
#include "host/Plugin.h"
#include "host/Surround.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <strings.h>

namespace host {

const char* const kInfoUsage = "usage: yombrel-host info PLUGIN\n"
                               "Shows the plug-in's name, vendor, version, buses, latency and parameters.\n"
                               "PLUGIN is a .vst3 bundle or a plug-in library (.so).\n";

const char* const kProcessUsage =
    "usage: yombrel-host process PLUGIN IN OUT [--side SC] [--set NAME=VALUE]... [--block N]\n"
    "                    [--state-in FILE] [--state-out FILE] [--surround] [--quiet]\n"
    "Runs the audio file IN through the plug-in and writes OUT (WAV, AIFF or FLAC) with IN's channels.\n"
    "OUT may be IN: it is replaced only once the whole output is written.\n"
    "  --side SC         feeds the file SC into the plug-in's side chain\n"
    "  --set NAME=VALUE  sets a parameter by name or id, VALUE its display text as 'info' shows it\n"
    "                    (\"-6 dB\", \"50%\", \"On\") or norm:X for a normalised value from 0 to 1\n"
    "  --block N         frames per block, 1 to 65536 (512)\n"
    "  --state-in FILE   loads a state saved with --state-out before the settings\n"
    "  --state-out FILE  saves the plug-in's state after processing\n"
    "  --surround        takes up to 8 channels through the plug-in's surround processing: turns on\n"
    "                    its configuration's \"Surround\" while it starts (the file is put back then)\n"
    "                    and sets its \"Surround\" channel mode (after --state-in, before --set)\n"
    "  --quiet           shows no progress and no closing line\n";

namespace {

// volatile sig_atomic_t is what a signal handler may portably write while the main program reads
// it.
volatile std::sig_atomic_t gInterrupted = 0;

// Only sets the flag; throwing or cleaning up is not allowed inside a handler. RunProcess looks at
// it in its progress callback, once a chunk.
extern "C" void OnInterrupt(int)
{
    gInterrupted = 1;
}

// Ctrl-C and the like end a run between blocks, so that the half-written file goes too.
void CatchInterruptions()
{
    struct sigaction action = {};
    // The flags stay 0, without SA_RESTART, so a blocking read can return EINTR; ReadState tries
    // again then.
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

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
    // An empty display stays empty rather than becoming a lone unit.
    return units.empty() || display.empty() ? display : display + " " + units;
}

std::vector<uint8_t> ReadState(const std::string& path)
{
    std::error_code error;
    // Checked before opening for a clear message: on Linux a folder can be opened for reading and
    // would fail only at the read.
    if (!std::filesystem::exists(path, error))
        throw HostError("cannot read state '" + path + "': no such file");
    if (std::filesystem::is_directory(path, error))
        throw HostError("cannot read state '" + path + "': it is a folder");
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        throw HostError("cannot read state '" + path + "': " + std::strerror(errno));
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    for (;;) {
        const ssize_t read = ::read(descriptor, buffer, sizeof(buffer));
        // A signal arrived before any byte was read; nothing is lost by reading again.
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0) {
            // Kept before close, which may change errno.
            const int reason = errno;
            close(descriptor);
            throw HostError("cannot read state '" + path + "': " + std::strerror(reason));
        }
        if (read == 0)
            break;
        bytes.insert(bytes.end(), buffer, buffer + read);
    }
    close(descriptor);
    return bytes;
}

// Tries the exact name, then the name without regard to case, then the id. Names that differ only
// in case can thus still be told apart, and a parameter named "12" wins over the one with id 12.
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
    // The whole text has to be a number: "12x" is not taken for id 12.
    if (!name.empty() && parsed.ec == std::errc() && parsed.ptr == name.data() + name.size())
        for (const ParameterDescription& parameter : parameters)
            if (parameter.id == id)
                return parameter;
    throw HostError("unknown parameter '" + name + "' (see 'yombrel-host info')");
}

// A display text split into its leading number (if any) and what follows, lower-case and
// without spaces ("-6.00 dB": -6, two decimals, "db").
struct DisplayText
{
    // Empty when the text does not begin with a number; may be infinite, as for "-inf dB".
    std::optional<double> number;
    // Digits after the point, which ReadsBack uses as the precision of the display.
    int decimals = 0;
    std::string rest;
};

std::string Squeezed(std::string_view text)
{
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\t')
            out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return out;
}

// Takes the sign off by hand, since from_chars accepts a minus but no plus. For "-6.00 dB" it
// reads 6, finds the two digits after the point, puts the minus back and leaves "db" as the rest.
DisplayText Split(const std::string& text)
{
    DisplayText split;
    std::string_view view(text);
    while (!view.empty() && (view.front() == ' ' || view.front() == '\t'))
        view.remove_prefix(1);
    bool negative = false;
    std::string_view digits = view;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    double value = 0.0;
    const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // A second sign, as in "--6", would otherwise get through, because from_chars reads the minus
    // itself. Such a text counts as words, with its sign kept in rest.
    if (parsed.ec != std::errc() || digits.empty() || digits.front() == '-' || digits.front() == '+') {
        split.rest = Squeezed(view);
        return split;
    }
    const std::string_view number(digits.data(), static_cast<size_t>(parsed.ptr - digits.data()));
    // Counts digits from the point to the end of the number or to the first non-digit, so an
    // exponent is left out: "1.50e3" has 2 decimals.
    if (const size_t point = number.find('.'); point != std::string_view::npos)
        split.decimals = static_cast<int>(number.find_first_not_of("0123456789", point + 1) == std::string_view::npos
                                              ? number.size() - point - 1
                                              : number.find_first_not_of("0123456789", point + 1) - point - 1);
    split.number = negative ? -value : value;
    split.rest =
        Squeezed(std::string_view(parsed.ptr, static_cast<size_t>(digits.data() + digits.size() - parsed.ptr)));
    return split;
}

// Whether the plug-in's display of what it read from `text` is that text again: the same
// number within the display's last digit (and the same units, where the text gives any), or,
// for a text without a number ("On"), the same words.
bool ReadsBack(const std::string& text, const std::string& shown, const std::string& units)
{
    const DisplayText given = Split(text);
    const DisplayText display = Split(shown);
    const std::string unit = Squeezed(units);
    // Words have to match in full, with or without the units behind them; an empty text matches
    // nothing.
    if (!given.number)
        return !given.rest.empty() &&
               (given.rest == display.rest || given.rest == Squeezed(shown) || given.rest == Squeezed(shown) + unit);
    if (!display.number)
        return false;
    // Units left out of the text are accepted. Units that are given may match those in the display
    // itself, the parameter's own, or both joined.
    if (!given.rest.empty() && given.rest != display.rest && given.rest != unit && given.rest != display.rest + unit)
        return false;
    const double a = *given.number, b = *display.number;
    // Infinities are compared directly: their difference is not a number and would fail the test
    // below even for equal ones.
    if (std::isinf(a) || std::isinf(b))
        return a == b;
    const double step = std::pow(10.0, -display.decimals);
    // Shown as "-6.0 dB", the step is 0.1: "-6" and "-6.04" pass, "-6.2" does not. The small
    // factor lets a difference of exactly one step through despite rounding: 0.4 - 0.3 comes out
    // slightly above 0.1.
    return std::fabs(a - b) <= step * (1.0 + 1e-9);
}

// The VST 3 bundle beside a VST 2 library, for the message that points to it.
std::string BundleBeside(const std::string& library)
{
    std::filesystem::path bundle(library);
    // "Name.so" becomes "Name.vst3" in the same folder. It is named only if it exists there as a
    // folder, which is what a bundle is.
    bundle.replace_extension(".vst3");
    std::error_code error;
    return std::filesystem::is_directory(bundle, error) ? "the VST 3 bundle '" + bundle.string() + "'"
                                                        : "the plug-in's VST 3 bundle";
}

// A text without a number ("On") that the plug-in shows for one of a stepped parameter's values
// (or, where the steps are unknown, for either end): the way to it when the plug-in reads no text.
std::optional<double> FindShown(Plugin& plugin, const ParameterDescription& parameter, const std::string& text)
{
    constexpr int kMostSteps = 128;
    const std::string wanted = Squeezed(text);
    // Texts with a number are left to ReadsBack; only words are searched for here.
    if (Split(text).number || wanted.empty())
        return std::nullopt;
    // A parameter with 3 steps is tried at 0, 1/3, 2/3 and 1. With no steps, or more than 128,
    // only 0 and 1 are tried.
    const int steps = parameter.steps > 0 && parameter.steps <= kMostSteps ? parameter.steps : 1;
    for (int step = 0; step <= steps; ++step) {
        const double value = static_cast<double>(step) / steps;
        const std::string shown = plugin.Display(parameter.id, value);
        // The first value that matches wins where several show the same text.
        if (Squeezed(shown) == wanted || Squeezed(WithUnits(shown, parameter.units)) == wanted)
            return value;
    }
    return std::nullopt;
}

// Applies one NAME=VALUE: a normalised value, or a display text that the plug-in reads into one
// from 0 to 1 and shows again as the same text.
void SetParameter(Plugin& plugin, const std::string& pluginPath, const std::string& assignment)
{
    // Splits at the first equals sign, so the value may contain more of them. RunProcess has
    // already checked that there is one and that the name is not empty.
    const size_t equals = assignment.find('=');
    const std::string name = assignment.substr(0, equals);
    const std::string value = assignment.substr(equals + 1);
    const ParameterDescription& parameter = FindParameter(plugin, name);
    double normalised = 0.0;
    static const std::string kNormalised = "norm:";
    if (value.compare(0, kNormalised.size(), kNormalised) == 0) {
        const std::string number = value.substr(kNormalised.size());
        const auto parsed = std::from_chars(number.data(), number.data() + number.size(), normalised);
        // The range test is written as a negation so that "nan", which from_chars reads, is
        // refused too: it fails both comparisons.
        if (number.empty() || parsed.ec != std::errc() || parsed.ptr != number.data() + number.size() ||
            !(normalised >= 0.0 && normalised <= 1.0))
            throw HostError("parameter '" + parameter.name + "': normalised value '" + number +
                            "' is not a number from 0 to 1");
        plugin.SetValue(parameter.id, normalised);
        return;
    }
    // A successful parse is not enough. The value is shown again and compared, so if a plug-in
    // turned "20 dB" into its maximum of "12.00 dB", the setting would be refused instead of
    // quietly changed.
    const bool read = plugin.ParseDisplay(parameter.id, value, normalised);
    if (!read || !(normalised >= 0.0 && normalised <= 1.0) ||
        !ReadsBack(value, plugin.Display(parameter.id, normalised), parameter.units)) {
        // The last resort for words such as "On" that the plug-in displays but did not read back.
        if (const std::optional<double> shown = FindShown(plugin, parameter, value)) {
            plugin.SetValue(parameter.id, *shown);
            return;
        }
        // Names the displays at 0 and 1 as the range. The parameter has not been set at this
        // point.
        std::string message = "parameter '" + parameter.name + "' does not take the value '" + value + "' (it takes " +
                              WithUnits(plugin.Display(parameter.id, 0.0), parameter.units) + " to " +
                              WithUnits(plugin.Display(parameter.id, 1.0), parameter.units) + ")";
        if (!read && plugin.Format() == "VST 2")
            message += "; through VST 2 the plug-in may read no display text at all: give norm:X (0 to 1) or use " +
                       BundleBeside(pluginPath);
        throw HostError(message);
    }
    plugin.SetValue(parameter.id, normalised);
}

// A bar on standard error, redrawn at each whole per cent.
class ProgressBar
{
public:
    explicit ProgressBar(bool shown) : shown_(shown) {}
    // Also ends the line when an exception leaves RunProcess, so an error message does not land on
    // the bar.
    ~ProgressBar() { End(); }
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void operator()(double fraction)
    {
        if (!shown_)
            return;
        const int percent = static_cast<int>(fraction * 100.0);
        // Render reports once a chunk, far more often than the percentage changes in a long file.
        if (percent == percent_)
            return;
        percent_ = percent;
        constexpr int kWidth = 40;
        // 37 per cent gives 14 marks and 26 spaces. The fraction must not exceed 1, or the number
        // of spaces would go negative; Render caps it.
        const int filled = percent * kWidth / 100;
        std::fprintf(stderr, "\r[%s%s] %3d%%", std::string(static_cast<size_t>(filled), '#').c_str(),
                     std::string(static_cast<size_t>(kWidth - filled), ' ').c_str(), percent);
        std::fflush(stderr);
    }
    // Ends the bar's line, so that what follows starts on its own.
    void End()
    {
        if (shown_ && percent_ >= 0)
            std::fputc('\n', stderr);
        // Keeps the destructor from adding a second line end after an explicit End.
        shown_ = false;
    }

private:
    bool shown_;
    // Below any real percentage, so 0 is drawn as well, and End can tell whether anything was
    // drawn.
    int percent_ = -1;
};

std::string Duration(int64_t frames, double sampleRate)
{
    // Rounded to milliseconds before splitting, so that 59.9996 seconds become "1:00.000" and not
    // "0:60.000". An hour or more gets a third field: 3723004 ms are "1:02:03.004".
    const int64_t milliseconds = static_cast<int64_t>(std::llround(static_cast<double>(frames) * 1000.0 / sampleRate));
    const int64_t seconds = milliseconds / 1000;
    char text[48];
    if (seconds >= 3600)
        std::snprintf(text, sizeof(text), "%lld:%02lld:%02lld.%03lld", static_cast<long long>(seconds / 3600),
                      static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60),
                      static_cast<long long>(milliseconds % 1000));
    else
        std::snprintf(text, sizeof(text), "%lld:%02lld.%03lld", static_cast<long long>(seconds / 60),
                      static_cast<long long>(seconds % 60), static_cast<long long>(milliseconds % 1000));
    return text;
}

} // namespace

int ParseCount(const std::string& option, const std::string& text, int lowest, int highest)
{
    int value = 0;
    // Stricter than atoi: from_chars reports overflow and takes no spaces or plus sign in front,
    // and the pointer check refuses trailing text such as "12x".
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || parsed.ec != std::errc() || parsed.ptr != text.data() + text.size() || value < lowest ||
        value > highest)
        throw UsageError(option + " needs a whole number from " + std::to_string(lowest) + " to " +
                         std::to_string(highest) + ", not '" + text + "'");
    return value;
}

bool AsksForHelp(const std::vector<std::string>& arguments)
{
    // Looks at each argument wherever it stands, so help also wins over a wrong command line, and
    // over an option whose value is "-h".
    return std::any_of(arguments.begin(), arguments.end(),
                       [](const std::string& argument) { return argument == "--help" || argument == "-h"; });
}

int RunInfo(const std::vector<std::string>& arguments)
{
    if (AsksForHelp(arguments)) {
        std::fputs(kInfoUsage, stdout);
        return 0;
    }
    if (arguments.size() != 1)
        throw UsageError(arguments.empty() ? "info needs a plug-in" : "info takes one plug-in");
    if (!arguments[0].empty() && arguments[0][0] == '-')
        throw UsageError("unknown option '" + arguments[0] + "'");
    std::unique_ptr<Plugin> plugin = LoadPlugin(arguments[0]);
    // Prepared before anything is printed, since the latency line states the rate and block size
    // it holds for.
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
    // The width of the heading "name"; the column grows to the longest parameter name.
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

int RunVersion(const std::vector<std::string>& arguments)
{
    if (arguments.size() > 1)
        throw UsageError("--version takes at most one plug-in");
    std::printf("yombrel-host %s\n", YOMBREL_VERSION);
    // Without a plug-in only the host's own version is printed.
    if (!arguments.empty()) {
        const std::unique_ptr<Plugin> plugin = LoadPlugin(arguments[0]);
        std::printf("%s %s (%s, %s)\n", plugin->Name().c_str(), plugin->Version().c_str(), plugin->Format().c_str(),
                    plugin->Vendor().c_str());
    }
    return 0;
}

int RunProcess(const std::vector<std::string>& arguments)
{
    if (AsksForHelp(arguments)) {
        std::fputs(kProcessUsage, stdout);
        return 0;
    }
    std::vector<std::string> positional;
    std::vector<std::string> sets;
    std::string sidePath, stateIn, stateOut;
    int block = kDefaultBlock;
    bool quiet = false;
    bool surround = false;
    // A repeated option replaces its earlier value, except --set, whose assignments are collected
    // and applied in order. ValueOf advances at past the values.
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
        else if (argument == "--surround")
            surround = true;
        else if (argument == "--quiet" || argument == "-q")
            quiet = true;
        else if (argument.size() > 1 && argument[0] == '-')
            throw UsageError("unknown option '" + argument + "'");
        else
            positional.push_back(argument);
    }
    if (positional.size() != 3)
        throw UsageError("process needs PLUGIN IN OUT");
    const std::string& pluginPath = positional[0];
    const std::string& inPath = positional[1];
    const std::string& outPath = positional[2];
    // Checked before any file is opened or the plug-in is loaded.
    if (FormatOf(outPath) == 0)
        throw HostError("cannot write '" + outPath + "': unsupported format (use .wav, .aiff or .flac)");

    // Everything that can fail is found before the first block: the files, the folders the
    // outputs go into, the plug-in, its channels and the settings.
    CatchInterruptions();
    SoundFileReader input(inPath);
    std::optional<SoundFileReader> side;
    if (!sidePath.empty()) {
        side.emplace(sidePath);
        // Nothing here resamples, so both files have to run at the same rate.
        if (side->SampleRate() != input.SampleRate())
            throw HostError("side chain '" + sidePath + "' has another sample rate than '" + inPath + "'");
    }
    const std::vector<uint8_t> state = stateIn.empty() ? std::vector<uint8_t>{} : ReadState(stateIn);
    OutputFile outFile(outPath, "output");
    std::optional<OutputFile> stateFile;
    if (!stateOut.empty())
        stateFile.emplace(stateOut, "state");

    // The plug-in reads its surround setting as it starts.
    std::optional<SurroundForRun> surroundSetting;
    // Has to be in place before LoadPlugin and is put back straight after it, so the changed
    // setting lasts only as long as the loading.
    if (surround)
        surroundSetting.emplace();
    std::unique_ptr<Plugin> plugin = LoadPlugin(pluginPath);
    if (surroundSetting)
        surroundSetting->Restore();
    if (side && plugin->SideChannels() == 0)
        throw HostError("the plug-in has no side-chain input");
    // The channels are settled before Prepare, and the state is loaded into the prepared plug-in.
    ArrangeChannels(*plugin, input.Channels(), "'" + inPath + "'");
    plugin->Prepare(input.SampleRate(), block, side.has_value());
    if (!stateIn.empty())
        plugin->LoadState(state);
    // Changes only the channel mode within the current state, so what --state-in loaded is kept.
    // The --set assignments come afterwards and can override both.
    if (surround)
        plugin->LoadState(WithChannelMode(plugin->SaveState(), "Surround"));
    for (const std::string& assignment : sets)
        SetParameter(*plugin, pluginPath, assignment);

    // The writer takes over the descriptor from outFile. outPath still picks the container and
    // appears in messages, and the input's format is the sample format to keep.
    SoundFileWriter output(outPath, outFile.Release(), input.Channels(), input.SampleRate(), input.Format());
    ProgressBar bar(!quiet && isatty(STDERR_FILENO) == 1);
    RenderOptions options;
    options.block = block;
    // The loudness is shown only in the closing line, so a quiet run does not measure it.
    options.measure = !quiet;
    options.progress = [&bar, &outPath](double done) {
        // Thrown through Render, this leaves before the Commit calls below, so the output does not
        // take the place of OUT.
        if (gInterrupted)
            throw HostError("interrupted; '" + outPath + "' is as it was");
        bar(done);
    };
    const RenderResult result = Render(*plugin, input, side ? &*side : nullptr, output, options);
    bar.End();
    // The state is complete before either file takes its place.
    if (stateFile) {
        // Saved after the run, so it holds the state that processing left behind.
        const std::vector<uint8_t> saved = plugin->SaveState();
        stateFile->WriteAll(saved.data(), saved.size());
    }
    // Close completes the header and throws if that fails, so it has to come before Commit puts
    // the file in place.
    output.Close();
    outFile.Commit();
    if (stateFile)
        stateFile->Commit();
    if (!quiet)
        std::printf("wrote %s (%s, %d %s, %.0f Hz): loudness %s before, %s after\n", outPath.c_str(),
                    Duration(result.frames, input.SampleRate()).c_str(), input.Channels(),
                    input.Channels() == 1 ? "channel" : "channels", input.SampleRate(),
                    FormatLufs(result.inputLoudness).c_str(), FormatLufs(result.outputLoudness).c_str());
    return 0;
}

} // namespace host
