// yombrel-host: a small VST 2 / VST 3 host for the command line. It loads a plug-in the way a
// host does, shows what it offers, runs audio files through it, pictures its editor and plays
// the built-in demo.
#include "host/Commands.h"
#include "host/Plugin.h"

#include <csignal>
#include <cstdio>
#include <exception>

namespace {

constexpr const char* kUsage =
    "usage: yombrel-host info PLUGIN\n"
    "       yombrel-host process PLUGIN IN OUT [--side SC] [--set NAME=VALUE]... [--block N]\n"
    "                    [--state-in FILE] [--state-out FILE] [--quiet]\n"
    "       yombrel-host demo [--vst3 BUNDLE] [--vst2 LIBRARY] [--out FOLDER] [--block N]\n"
    "       yombrel-host editor PLUGIN OUT.png [AUDIO] [--x11 [--seconds N]]\n"
    "       yombrel-host --version [PLUGIN]\n"
    "PLUGIN is a .vst3 bundle or a plug-in library (.so). NAME is a parameter's name or id;\n"
    "VALUE is its display value (as 'info' shows it), or norm:X for a normalised value 0..1.\n"
    "Audio files are WAV, AIFF or FLAC. 'yombrel-host COMMAND --help' tells more of each.\n";

} // namespace

int main(int argc, char** argv)
{
    // Past a file-size limit a write fails with its reason instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> arguments(argv + 1, argv + argc);
    try {
        if (arguments.empty())
            throw host::UsageError("no command given");
        const std::string command = arguments.front();
        arguments.erase(arguments.begin());
        if (command == "-h" || command == "--help" || command == "help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (command == "--version" || command == "-V")
            return host::RunVersion(arguments);
        if (command == "info")
            return host::RunInfo(arguments);
        if (command == "process")
            return host::RunProcess(arguments);
        if (command == "editor")
            return host::RunEditor(arguments);
        if (command == "demo")
            return host::RunDemo(arguments, argv[0]);
        throw host::UsageError("unknown command '" + command + "'");
    } catch (const host::UsageError& error) {
        std::fprintf(stderr, "yombrel-host: %s (see yombrel-host --help)\n", error.what());
        return 2;
    } catch (const host::HostError& error) {
        std::fprintf(stderr, "yombrel-host: %s\n", error.what());
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "yombrel-host: %s\n", error.what());
        return 1;
    }
}
