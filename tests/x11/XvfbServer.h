#pragma once
// A private X server for the tests: Xvfb on a display number it picks itself (-displayfd), with
// DISPLAY pointing at it while it runs.
#include <string>
#include <sys/types.h>

namespace X11Testing {

class XvfbServer
{
public:
    XvfbServer() = default;
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;
    ~XvfbServer() { Stop(); }

    // Whether the Xvfb program is installed.
    static bool Installed();
    // Starts the server with one screen of that geometry and depth, and sets DISPLAY; false
    // (with the reason in Error) when it did not start.
    bool Start(const char* screen = "1280x1024x24");
    // Ends the server (and waits for it); DISPLAY goes back to what it was.
    void Stop();

    bool Running() const { return pid_ > 0; }
    const std::string& Display() const { return display_; }
    const std::string& Error() const { return error_; }

private:
    pid_t pid_ = -1;
    std::string display_;
    std::string error_;
    std::string previousDisplay_;
    bool hadDisplay_ = false;
};

// What a test says when Xvfb is missing: skipped on a developer's machine, failed under CI.
inline constexpr const char* MissingXvfb = "Xvfb is missing; scripts/install-deps.sh installs it";

} // namespace X11Testing
