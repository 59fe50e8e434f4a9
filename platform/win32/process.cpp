#include "platform/win32/process.h"
#include "platform/win32/errors.h"
#include "platform/win32/handle.h"
#include "platform/win32/testing.h"
#include "platform/win32/wpath.h"
#include "platform/win32/wtext.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <memory>
#include <mutex>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

std::mutex g_hookMutex;
Win32Testing::LaunchHook g_launchHook;

Win32Testing::LaunchHook CurrentHook()
{
    std::lock_guard<std::mutex> guard(g_hookMutex);
    return g_launchHook;
}

int StatusToCode(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return 0;
}

// Children that nobody waits for. The library starts no thread of its own to reap them (a
// host may unload it at any time): each later launch, and the unload, collects those that
// have ended, so a zombie lives at most until then.
struct Unreaped
{
    std::mutex mutex;
    std::vector<pid_t> pids;

    void Sweep()
    {
        std::lock_guard<std::mutex> guard(mutex);
        for (size_t i = 0; i < pids.size();) {
            int status;
            const pid_t r = waitpid(pids[i], &status, WNOHANG);
            if (r == pids[i] || (r < 0 && errno != EINTR))
                pids.erase(pids.begin() + static_cast<std::ptrdiff_t>(i));
            else
                ++i;
        }
    }
    ~Unreaped() { Sweep(); }
};

Unreaped g_unreaped;

void ReapLater(pid_t pid)
{
    std::lock_guard<std::mutex> guard(g_unreaped.mutex);
    g_unreaped.pids.push_back(pid);
}

// Program names that hold a drive or a separator are paths; others are looked up on the PATH.
bool ProgramPath(const char* name, std::string& out)
{
    const std::string text = name ? name : "";
    if (text.empty()) {
        errno = ENOENT;
        return false;
    }
    const bool isPath = text.find('/') != std::string::npos || text.find('\\') != std::string::npos ||
                        (text.size() >= 2 && text[1] == ':');
    if (!isPath) {
        out = text;
        return true;
    }
    if (!Win32Path::ToPosix(Win32Text::FromUtf8(text), out)) {
        errno = ENOENT;
        return false;
    }
    return true;
}

// Starts the program; answers the pid, or -1 with errno.
pid_t Spawn(const std::string& program, const char* const* argv, const char* const* envp, const std::string& folder)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = -1;
    char* const* args = const_cast<char* const*>(argv);
    char* const* env = envp ? const_cast<char* const*>(envp) : environ;
    const bool search = program.find('/') == std::string::npos;
    const int rc = search ? posix_spawnp(&pid, program.c_str(), &actions, nullptr, args, env)
                          : posix_spawn(&pid, program.c_str(), &actions, nullptr, args, env);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        errno = rc;
        return -1;
    }
    return pid;
}

Win32Testing::LaunchRequest MakeRequest(const std::string& program, const char* const* argv, const std::string& folder,
                                        bool wait)
{
    Win32Testing::LaunchRequest request;
    request.program = program;
    for (const char* const* a = argv; a && *a; ++a)
        request.arguments.emplace_back(*a);
    request.folder = folder;
    request.wait = wait;
    return request;
}

class ProcessObject : public Win32Handle::Object
{
public:
    ProcessObject(pid_t id, bool ended, int exitCode) : pid_(id), ended_(ended), exitCode_(exitCode) {}

    DWORD Wait(DWORD ms) override
    {
        if (ms == INFINITE) {
            std::lock_guard<std::mutex> guard(mutex_);
            Poll(true);
            return WAIT_OBJECT_0;
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            {
                std::lock_guard<std::mutex> guard(mutex_);
                if (Poll(false))
                    return WAIT_OBJECT_0;
            }
            if (std::chrono::steady_clock::now() >= until)
                return WAIT_TIMEOUT;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // STILL_ACTIVE while running.
    DWORD ExitCode()
    {
        std::lock_guard<std::mutex> guard(mutex_);
        return Poll(false) ? static_cast<DWORD>(exitCode_) : STILL_ACTIVE;
    }

public:
    ~ProcessObject() override
    {
        if (!Poll(false))
            ReapLater(pid_);
    }

private:
    // Collects the exit status once the child has ended (blocking when asked).
    bool Poll(bool block)
    {
        if (ended_)
            return true;
        int status = 0;
        pid_t r;
        do {
            r = waitpid(pid_, &status, block ? 0 : WNOHANG);
        } while (r < 0 && errno == EINTR);
        if (r == pid_) {
            ended_ = true;
            exitCode_ = StatusToCode(status);
        } else if (r < 0) {
            ended_ = true; // reaped elsewhere: nothing more to learn
        }
        return ended_;
    }

    std::mutex mutex_;
    pid_t pid_;
    bool ended_;
    int exitCode_;
};

} // namespace

void Win32Testing::SetLaunchHook(LaunchHook hook)
{
    std::lock_guard<std::mutex> guard(g_hookMutex);
    g_launchHook = std::move(hook);
}

intptr_t _spawnvpe(int mode, const char* cmdname, const char* const* argv, const char* const* envp, const char* folder)
{
    if ((mode != _P_WAIT && mode != _P_NOWAIT) || !argv || !argv[0]) {
        errno = EINVAL;
        return -1;
    }
    std::string program, posixFolder;
    if (!ProgramPath(cmdname, program))
        return -1;
    if (folder && *folder && !Win32Path::ToPosix(Win32Text::FromUtf8(folder), posixFolder)) {
        errno = ENOENT;
        return -1;
    }
    if (auto hook = CurrentHook()) {
        const int code = hook(MakeRequest(program, argv, posixFolder, mode == _P_WAIT));
        if (code == -1)
            errno = ENOENT;
        return code;
    }
    g_unreaped.Sweep();
    const pid_t pid = Spawn(program, argv, envp, posixFolder);
    if (pid < 0)
        return -1;
    if (mode == _P_NOWAIT) {
        ReapLater(pid);
        return pid;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return StatusToCode(status);
}

BOOL WINAPI GetExitCodeProcess(HANDLE process, DWORD* exitCode)
{
    const auto p = Win32Handle::Get<ProcessObject>(process);
    if (!p || !exitCode) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *exitCode = p->ExitCode();
    return TRUE;
}

DWORD WINAPI GetCurrentProcessId()
{
    return static_cast<DWORD>(::getpid());
}

namespace Win32Process {

HANDLE Open(int pid, bool ended, int exitCode)
{
    return Win32Handle::Insert(std::make_shared<ProcessObject>(pid, ended, exitCode));
}

int StartNoWait(const char* const* argv, const char* posixFolder, bool& ended, int& exitCode)
{
    ended = false;
    exitCode = 0;
    const std::string folder = posixFolder ? posixFolder : "";
    if (auto hook = CurrentHook()) {
        const int code = hook(MakeRequest(argv[0], argv, folder, false));
        if (code == -1) {
            errno = ENOENT;
            return -1;
        }
        ended = true;
        exitCode = code;
        return 0;
    }
    g_unreaped.Sweep();
    return Spawn(argv[0], argv, nullptr, folder);
}

bool Exists(DWORD pid)
{
    if (pid == 0 || pid > static_cast<DWORD>(INT32_MAX))
        return false;
    // EPERM: the process is there but belongs to someone else.
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace Win32Process
