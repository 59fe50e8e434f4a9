#pragma once
// The process command's --surround: the plug-in's surround setting for the run and its
// "Surround" channel mode in its state.
#include <cstdint>
#include <string>
#include <vector>

namespace host {

// The plug-in's configuration file, where its settings window keeps the surround setting: the
// maker's folder in the user's configuration folder ($XDG_CONFIG_HOME or ~/.config; with
// YOMBREL_ROOT set, that folder stands in for the home).
std::string PluginConfigurationPath();

// Turns the configuration's "Surround" setting on while it lives, for the plug-in to read as it
// starts; then puts the file back as it was (or removes it), or, when the plug-in changed the
// file meanwhile, the setting alone. HostError when the file cannot be read or written.
class SurroundForRun
{
public:
    SurroundForRun();
    ~SurroundForRun();
    SurroundForRun(const SurroundForRun&) = delete;
    SurroundForRun& operator=(const SurroundForRun&) = delete;

    void Restore();

private:
    std::string path_;
    std::string original_;
    std::string written_;
    std::string originalSetting_ = "0"; // the setting's value before, off when there was none
    bool existed_ = false;
    bool changed_ = false;
};

// The text with the attribute set on its root element (replaced when there, added after the
// element's name when not); the text unchanged when it has no root element.
std::string WithRootAttribute(const std::string& xml, const std::string& name, const std::string& value);

// The plug-in's state (zlib-packed or plain XML) with its channel mode set; HostError when the
// state is neither.
std::vector<uint8_t> WithChannelMode(const std::vector<uint8_t>& state, const std::string& mode);

} // namespace host
