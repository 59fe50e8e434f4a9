#include "XvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::string FindProgram(const char* name)
{
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size()) {
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::string candidate = folders.substr(start, end - start) + "/" + name;
        if (end > start && access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
}

} // namespace

bool X11Testing::XvfbServer::Installed()
{
    return !FindProgram("Xvfb").empty();
}

bool X11Testing::XvfbServer::Start(const char* screen)
{
    Stop();
    const std::string program = FindProgram("Xvfb");
    if (program.empty()) {
        error_ = MissingXvfb;
        return false;
    }
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        error_ = "no pipe";
        return false;
    }
    // The server writes its display number to descriptor 3; the write end is moved above it
    // first, so that the child's dup2 always makes a new descriptor (without close-on-exec).
    const int target = 3;
    const int writeEnd = fcntl(pipeFds[1], F_DUPFD_CLOEXEC, 10);
    close(pipeFds[1]);
    pipeFds[1] = writeEnd;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], target);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // Without -noreset the server resets whenever its last client leaves, and refuses the
    // connections that come meanwhile: a test opening its display right after another one
    // closed would fail at random.
    std::vector<std::string> arguments = {program, "-displayfd", std::to_string(target), "-screen", "0", screen,
                                          "-nolisten", "tcp", "-noreset"};
    std::vector<char*> argv;
    for (std::string& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        error_ = "Xvfb did not start";
        return false;
    }
    pid_ = pid;
    std::string number;
    for (;;) {
        pollfd p{pipeFds[0], POLLIN, 0};
        // A generous bound on the server's start-up, not a timing of the tests.
        if (poll(&p, 1, 30000) <= 0)
            break;
        char c = 0;
        if (read(pipeFds[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close(pipeFds[0]);
    if (number.empty()) {
        error_ = "Xvfb gave no display number";
        Stop();
        return false;
    }
    display_ = ":" + number;
    const char* previous = std::getenv("DISPLAY");
    hadDisplay_ = previous != nullptr;
    previousDisplay_ = previous != nullptr ? previous : "";
    setenv("DISPLAY", display_.c_str(), 1);
    return true;
}

void X11Testing::XvfbServer::Stop()
{
    if (pid_ <= 0)
        return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    if (!display_.empty()) {
        if (hadDisplay_)
            setenv("DISPLAY", previousDisplay_.c_str(), 1);
        else
            unsetenv("DISPLAY");
    }
    display_.clear();
}
