#pragma once
// A unique folder for one test under YOMBREL_ROOT (CTest sets it per test folder; a run by hand
// falls back to the system's temporary folder), removed again with everything in it. Tests run
// in parallel processes, so the name holds the test's name, the process id and a counter.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

class YScratchFolder
{
public:
    YScratchFolder()
    {
        static std::atomic<int> counter{0};
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "scratch";
        for (char& c : name)
            if (c == '/')
                c = '_';
        path_ = Root() + "/" + name + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
        std::filesystem::create_directories(path_);
    }
    ~YScratchFolder()
    {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    YScratchFolder(const YScratchFolder&) = delete;
    YScratchFolder& operator=(const YScratchFolder&) = delete;

    // The folder's POSIX path, or of something inside it.
    std::string Posix(const std::string& relative = "") const
    {
        return relative.empty() ? path_ : path_ + "/" + relative;
    }
    // The Windows form the library speaks ("Z:" + POSIX path).
    std::string Windows(const std::string& relative = "") const { return "Z:" + Posix(relative); }
    std::u16string Wide(const std::string& relative = "") const
    {
        const std::string w = Windows(relative);
        return std::u16string(w.begin(), w.end()); // test names are ASCII
    }

    void Write(const std::string& relative, const std::string& content) const { WritePath(Posix(relative), content); }
    std::string Read(const std::string& relative) const { return ReadPath(Posix(relative)); }

    // Any file by its POSIX path; writing makes the folders first.
    static void WritePath(const std::string& path, const std::string& content)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    static std::string ReadPath(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool Exists(const std::string& relative) const
    {
        std::error_code ec;
        return std::filesystem::exists(std::filesystem::symlink_status(Posix(relative), ec));
    }

    // YOMBREL_ROOT, set to a temporary folder when the run did not set it.
    static std::string Root()
    {
        const char* root = std::getenv("YOMBREL_ROOT");
        if (!root || !*root) {
            const std::string fallback = (std::filesystem::temp_directory_path() / "yombrel-test-root").string();
            setenv("YOMBREL_ROOT", fallback.c_str(), 1);
            root = std::getenv("YOMBREL_ROOT");
        }
        std::filesystem::create_directories(root);
        return root;
    }

private:
    std::string path_;
};

// Points YOMBREL_ROOT at a folder while it lives, so that every data folder of the library
// lies inside it; the former value comes back when it goes.
class YScopedDataRoot
{
public:
    explicit YScopedDataRoot(const std::string& path)
    {
        const char* old = std::getenv("YOMBREL_ROOT");
        hadRoot_ = old != nullptr;
        if (hadRoot_)
            oldRoot_ = old;
        setenv("YOMBREL_ROOT", path.c_str(), 1);
    }
    ~YScopedDataRoot()
    {
        if (hadRoot_)
            setenv("YOMBREL_ROOT", oldRoot_.c_str(), 1);
        else
            unsetenv("YOMBREL_ROOT");
    }
    YScopedDataRoot(const YScopedDataRoot&) = delete;
    YScopedDataRoot& operator=(const YScopedDataRoot&) = delete;

private:
    bool hadRoot_ = false;
    std::string oldRoot_;
};
