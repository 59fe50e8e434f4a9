/*
 * Sets single attributes on the root element of an XML text by finding their place and splicing
 * the string, so the rest of the text keeps its bytes. SurroundForRun does this to the
 * configuration file when it is constructed and undoes it in Restore, which its destructor also
 * calls. WithChannelMode does it to a saved state, unpacking and repacking the text when it was
 * zlib-packed. FindRootTag finds the element for both.
 */
#include "host/Surround.h"

#include "host/Plugin.h"

#include <zlib.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace host {

namespace {

constexpr const char* kNewConfiguration =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Configuration Surround=\"1\"/>\n";

// A state unpacks to far less than this; a larger one is no state of the plug-in's.
constexpr size_t kLargestState = size_t{64} << 20;

std::string Absolute(const char* value)
{
    // A relative path comes back empty, so callers treat it like a variable that is not set.
    const std::string text = value != nullptr ? value : "";
    return !text.empty() && text[0] == '/' ? text : std::string();
}

bool IsSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The root element's start tag: from its '<' (begin) to after its '>' (end), its name ending at
// nameEnd. Declarations, comments and processing instructions before it are skipped.
bool FindRootTag(const std::string& xml, size_t& begin, size_t& nameEnd, size_t& end)
{
    size_t at = 0;
    for (;;) {
        at = xml.find('<', at);
        if (at == std::string::npos)
            return false;
        // The comment test comes before the one for "<!", because a comment may hold a '>' that
        // would end the skip too early. No match means a real element.
        const char* closing = xml.compare(at, 4, "<!--") == 0 ? "-->"
                              : xml.compare(at, 2, "<?") == 0 ? "?>"
                              : xml.compare(at, 2, "<!") == 0 ? ">"
                                                              : nullptr;
        if (closing == nullptr)
            break;
        at = xml.find(closing, at + 2);
        if (at == std::string::npos)
            return false;
        at += std::char_traits<char>::length(closing);
    }
    begin = at;
    nameEnd = at + 1;
    while (nameEnd < xml.size() && !IsSpace(xml[nameEnd]) && xml[nameEnd] != '/' && xml[nameEnd] != '>')
        ++nameEnd;
    if (nameEnd == at + 1)
        return false;
    // A '>' inside quotes does not end the tag: in <A b="x>y"> the end lies after the last '>'.
    char quote = 0;
    for (size_t i = nameEnd; i < xml.size(); ++i) {
        const char c = xml[i];
        if (quote != 0) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            end = i + 1;
            return true;
        }
    }
    return false;
}

std::vector<uint8_t> Unpacked(const std::vector<uint8_t>& packed, bool& wasPacked)
{
    wasPacked = false;
    // The packed data does not tell its unpacked size, so the room doubles until the text fits:
    // 1000 packed bytes try 8000, then 16000, up to the limit.
    for (size_t room = std::max<size_t>(packed.size() * 8, 4096); room <= kLargestState; room *= 2) {
        std::vector<uint8_t> text(room);
        uLongf size = static_cast<uLongf>(text.size());
        const int result = uncompress(text.data(), &size, packed.data(), static_cast<uLong>(packed.size()));
        if (result == Z_OK) {
            text.resize(size);
            wasPacked = true;
            return text;
        }
        if (result != Z_BUF_ERROR)
            break;
    }
    // Not zlib data, or too large: the bytes go back as they came, and the caller finds out
    // whether they are plain XML.
    return packed;
}

} // namespace

std::string PluginConfigurationPath()
{
    std::string root = Absolute(std::getenv("YOMBREL_ROOT"));
    // Stops at one character, so that "/" does not become empty and count as not set.
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    std::string folder;
    if (!root.empty()) {
        folder = root + "/.config";
    } else {
        folder = Absolute(std::getenv("XDG_CONFIG_HOME"));
        if (folder.empty()) {
            const std::string home = Absolute(std::getenv("HOME"));
            if (home.empty())
                throw HostError("cannot find the plug-in's configuration: HOME is not set");
            folder = home + "/.config";
        }
    }
    return folder + "/Corvalen/Corvalen/YPluginConfiguration.xml";
}

namespace {

// Where the value of the root element's attribute lies: [valueBegin, valueEnd); else the end of
// the element's name, where a new attribute goes. False when the text has no root element.
bool FindRootAttribute(const std::string& xml, const std::string& name, size_t& valueBegin, size_t& valueEnd,
                       size_t& nameEnd)
{
    size_t begin = 0, end = 0;
    // npos tells the caller that the attribute is absent, while the result still says that a root
    // element was found.
    valueBegin = valueEnd = std::string::npos;
    if (!FindRootTag(xml, begin, nameEnd, end))
        return false;
    size_t at = nameEnd;
    while (at < end) {
        while (at < end && IsSpace(xml[at]))
            ++at;
        const size_t nameStart = at;
        while (at < end && xml[at] != '=' && !IsSpace(xml[at]) && xml[at] != '/' && xml[at] != '>')
            ++at;
        const std::string attribute = xml.substr(nameStart, at - nameStart);
        while (at < end && IsSpace(xml[at]))
            ++at;
        // Names stop at '/' and '>', so the end of the tag shows up as an empty name. An attribute
        // without '=' also ends the search, and the wanted one then counts as absent.
        if (attribute.empty() || at >= end || xml[at] != '=')
            break;
        ++at;
        while (at < end && IsSpace(xml[at]))
            ++at;
        if (at >= end || (xml[at] != '"' && xml[at] != '\''))
            break;
        const size_t closing = xml.find(xml[at], at + 1);
        if (closing == std::string::npos || closing >= end)
            break;
        if (attribute == name) {
            valueBegin = at + 1;
            valueEnd = closing;
            return true;
        }
        at = closing + 1;
    }
    return true;
}

} // namespace

std::string WithRootAttribute(const std::string& xml, const std::string& name, const std::string& value)
{
    size_t valueBegin = 0, valueEnd = 0, nameEnd = 0;
    if (!FindRootAttribute(xml, name, valueBegin, valueEnd, nameEnd))
        return xml;
    // The quotes in place are kept and the value goes in unescaped. On <A b='1'/>, setting b to 2
    // gives <A b='2'/>, while setting c to 2 gives <A c="2" b='1'/>.
    if (valueBegin != std::string::npos)
        return xml.substr(0, valueBegin) + value + xml.substr(valueEnd);
    return xml.substr(0, nameEnd) + " " + name + "=\"" + value + "\"" + xml.substr(nameEnd);
}

std::vector<uint8_t> WithChannelMode(const std::vector<uint8_t>& state, const std::string& mode)
{
    bool packed = false;
    const std::vector<uint8_t> unpacked = Unpacked(state, packed);
    const std::string text(unpacked.begin(), unpacked.end());
    size_t begin = 0, nameEnd = 0, end = 0;
    // Tested here because WithRootAttribute would hand back such a text unchanged, without an
    // error.
    if (!FindRootTag(text, begin, nameEnd, end))
        throw HostError("the plug-in's state is no settings text whose channel mode could be set");
    const std::string changed = WithRootAttribute(text, "ChannelMode", mode);
    // The state goes back in the form it came in, packed or plain.
    if (!packed)
        return std::vector<uint8_t>(changed.begin(), changed.end());
    std::vector<uint8_t> repacked(compressBound(static_cast<uLong>(changed.size())));
    uLongf size = static_cast<uLongf>(repacked.size());
    if (compress2(repacked.data(), &size, reinterpret_cast<const Bytef*>(changed.data()),
                  static_cast<uLong>(changed.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
        throw HostError("could not pack the plug-in's state");
    repacked.resize(size);
    return repacked;
}

namespace {

bool ReadFile(const std::string& path, std::string& text)
{
    std::error_code error;
    // A file that is not there is an ordinary false; one that is there but does not open throws,
    // so that it is not taken for absent and replaced.
    if (!std::filesystem::exists(path, error))
        return false;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw HostError("cannot read the plug-in's configuration '" + path + "'");
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

} // namespace

SurroundForRun::SurroundForRun() : path_(PluginConfigurationPath())
{
    existed_ = ReadFile(path_, original_);
    size_t valueBegin = 0, valueEnd = 0, nameEnd = 0;
    const bool readable = existed_ && FindRootAttribute(original_, "Surround", valueBegin, valueEnd, nameEnd);
    if (readable && valueBegin != std::string::npos)
        originalSetting_ = original_.substr(valueBegin, valueEnd - valueBegin);
    // An existing file without a root element is also replaced for the run; its bytes stay in
    // original_.
    written_ = readable ? WithRootAttribute(original_, "Surround", "1") : std::string(kNewConfiguration);
    // The setting was already on: nothing is written, and with changed_ still false Restore does
    // nothing.
    if (existed_ && written_ == original_)
        return;
    std::error_code error;
    // Its error is not looked at: without the folder the stream below fails, and that is reported.
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), error);
    std::ofstream file(path_, std::ios::binary | std::ios::trunc);
    file << written_;
    file.close();
    changed_ = true;
    if (!file) {
        Restore();
        throw HostError("cannot write the plug-in's configuration '" + path_ + "'");
    }
}

SurroundForRun::~SurroundForRun()
{
    Restore();
}

void SurroundForRun::Restore()
{
    if (!changed_)
        return;
    // Cleared first, so the destructor does nothing after an explicit Restore.
    changed_ = false;
    std::string current;
    // The destructor calls this, and an exception leaving it would end the process. A file that is
    // gone is not created again.
    try {
        if (!ReadFile(path_, current))
            return;
    } catch (const HostError&) {
        return;
    }
    // What the plug-in wrote meanwhile stays; only the setting goes back.
    if (current != written_) {
        // A file created for the run and then rewritten by the plug-in is therefore kept, with the
        // setting at "0".
        std::ofstream file(path_, std::ios::binary | std::ios::trunc);
        file << WithRootAttribute(current, "Surround", originalSetting_);
        return;
    }
    std::error_code error;
    if (!existed_) {
        std::filesystem::remove(path_, error);
        return;
    }
    std::ofstream file(path_, std::ios::binary | std::ios::trunc);
    file << original_;
}

} // namespace host
