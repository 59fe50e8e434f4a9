#pragma once
// The host's commands. Each answers the process exit code: 0 done, 1 failed, 2 wrong usage.
#include <stdexcept>
#include <string>
#include <vector>

namespace host {

// Wrong usage: a one-line message, exit code 2.
class UsageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Each command's usage, as --help prints it.
extern const char* const kInfoUsage;
extern const char* const kProcessUsage;
extern const char* const kDemoUsage;
extern const char* const kEditorUsage;

int RunInfo(const std::vector<std::string>& arguments);
int RunProcess(const std::vector<std::string>& arguments);
// Opens the editor headless; the PNG picture's size is checked against the reported one.
int RunEditor(const std::vector<std::string>& arguments);
// program is the host's own path: the default plug-ins are found beside it.
int RunDemo(const std::vector<std::string>& arguments, const std::string& program);
// The host's version and, given a plug-in, the plug-in's.
int RunVersion(const std::vector<std::string>& arguments);

// Shared by the commands: the whole number of an option, or UsageError.
int ParseCount(const std::string& option, const std::string& text, int lowest, int highest);
// True when the arguments ask for the command's help.
bool AsksForHelp(const std::vector<std::string>& arguments);

} // namespace host
