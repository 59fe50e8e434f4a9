// The editor command: opens the plug-in's editor headless and leaves a PNG picture of it.
#include "host/Audio.h"
#include "host/Commands.h"
#include "host/Plugin.h"
#include "host/X11Editor.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace host {

const char* const kEditorUsage = "usage: yombrel-host editor PLUGIN OUT.png [AUDIO] [--x11 [--seconds N]]\n"
                                 "Opens the plug-in's editor without a screen, as a host opens it, and writes\n"
                                 "a PNG picture of it to OUT.png; shows the size the plug-in reported.\n"
                                 "PLUGIN is a .vst3 bundle or a plug-in library (.so). With AUDIO (a WAV, AIFF\n"
                                 "or FLAC file) the file runs through the plug-in while the editor is open, the\n"
                                 "editor idling between blocks, so that the picture shows what it displayed.\n"
                                 "  --x11        show the editor in a window on the X display (DISPLAY) until the\n"
                                 "               window is closed; OUT.png is then pictured from the window\n"
                                 "  --seconds N  with --x11: close the window after N seconds\n";

namespace {

// The audio's block length: about 10 ms at 48 kHz, as a host's buffer is.
constexpr int kEditorBlock = 512;

// The width and height in a PNG file's header; false when the file is no PNG.
bool ReadPngSize(const std::string& path, int& width, int& height)
{
    std::ifstream file(path, std::ios::binary);
    unsigned char header[24] = {};
    if (!file.read(reinterpret_cast<char*>(header), sizeof header))
        return false;
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (int i = 0; i < 8; ++i)
        if (header[i] != signature[i])
            return false;
    if (header[12] != 'I' || header[13] != 'H' || header[14] != 'D' || header[15] != 'R')
        return false;
    const auto word = [&](int at) {
        return static_cast<long>(header[at]) << 24 | static_cast<long>(header[at + 1]) << 16 |
               static_cast<long>(header[at + 2]) << 8 | static_cast<long>(header[at + 3]);
    };
    width = static_cast<int>(word(16));
    height = static_cast<int>(word(20));
    return true;
}

// Output that nobody keeps: the editor command plays the audio only for the editor.
class DiscardingWriter final : public FrameWriter
{
public:
    void Write(const float*, int64_t) override {}
};

} // namespace

int RunEditor(const std::vector<std::string>& arguments)
{
    if (AsksForHelp(arguments)) {
        std::fputs(kEditorUsage, stdout);
        return 0;
    }
    std::vector<std::string> files;
    bool onX11 = false;
    int seconds = -1;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--x11") {
            onX11 = true;
        } else if (arguments[i] == "--seconds") {
            if (i + 1 >= arguments.size())
                throw UsageError("--seconds needs a number");
            seconds = ParseCount("--seconds", arguments[++i], 0, 86400);
        } else {
            files.push_back(arguments[i]);
        }
    }
    if (files.size() != 2 && files.size() != 3)
        throw UsageError("editor takes a plug-in and an output file (and an optional audio file)");
    if (seconds >= 0 && !onX11)
        throw UsageError("--seconds needs --x11");
    if (files.size() == 3 && onX11)
        throw UsageError("an audio file is played only through the headless editor, not with --x11");
    const std::string& output = files[1];
    if (output.empty())
        throw UsageError("editor needs an output file");
    // The plug-in writes the picture when its editor leaves the host's window (or, on X, the
    // host when it has taken it); an old file must not pass for it.
    std::error_code ignored;
    std::filesystem::remove(output, ignored);
    if (onX11) {
        std::unique_ptr<Plugin> plugin = LoadPlugin(files[0]);
        const EditorSize size = ShowEditorOnX11(*plugin, output, seconds);
        std::printf("%s editor: %d x %d, written to %s\n", plugin->Format().c_str(), size.width, size.height,
                    output.c_str());
        return 0;
    }
    if (::setenv("YOMBREL_SNAPSHOT", output.c_str(), 1) != 0)
        throw HostError("could not pass the output file to the plug-in");
    // Headless: the plug-in must not find a display to show its editor on.
    ::unsetenv("DISPLAY");
    std::unique_ptr<Plugin> plugin = LoadPlugin(files[0]);
    // The audio file is opened before the editor, so that a bad one fails first.
    std::unique_ptr<SoundFileReader> audio;
    if (files.size() == 3) {
        audio = std::make_unique<SoundFileReader>(files[2]);
        ArrangeChannels(*plugin, audio->Channels(), "'" + files[2] + "'");
        plugin->Prepare(audio->SampleRate(), kEditorBlock, false);
    }
    EditorSession session;
    if (audio)
        session = [&](const EditorIdle& idle) {
            DiscardingWriter discard;
            RenderOptions options;
            options.block = kEditorBlock;
            options.afterBlock = idle;
            Render(*plugin, *audio, nullptr, discard, options);
        };
    const EditorSize size = plugin->ShowEditor(session);
    if (size.width <= 0 || size.height <= 0)
        throw HostError("the editor reported no size");
    int width = 0;
    int height = 0;
    if (!ReadPngSize(output, width, height))
        throw HostError("the plug-in wrote no PNG picture to '" + output + "'");
    if (width != size.width || height != size.height)
        throw HostError("the picture is " + std::to_string(width) + " x " + std::to_string(height) +
                        ", the editor reported " + std::to_string(size.width) + " x " + std::to_string(size.height));
    std::printf("%s editor: %d x %d, written to %s\n", plugin->Format().c_str(), size.width, size.height,
                output.c_str());
    return 0;
}

} // namespace host
