#include "host/OutputFile.h"

#include "host/Plugin.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

namespace host {

OutputFile::OutputFile(const std::string& target, const std::string& what) : target_(target), what_(what)
{
    namespace fs = std::filesystem;
    const fs::path path(target);
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    auto fail = [&](const std::string& reason) {
        throw HostError("cannot write " + what + " '" + target + "': " + reason);
    };
    std::error_code error;
    if (path.filename().empty())
        fail("no file name");
    if (fs::is_directory(path, error))
        fail("it is a folder");
    const fs::file_status status = fs::status(folder, error);
    if (!fs::exists(status))
        fail("no folder '" + folder.string() + "'");
    if (!fs::is_directory(status))
        fail("'" + folder.string() + "' is not a folder");
    // An existing target keeps its permissions; a new one gets the usual ones (the umask's).
    struct stat existing = {};
    const bool replaces = stat(target.c_str(), &existing) == 0;
    std::random_device random;
    for (int attempt = 0; attempt < 100 && descriptor_ < 0; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof(suffix), "%08x", static_cast<unsigned>(random()));
        temporary_ = (folder / ("." + path.filename().string() + "." + suffix + ".part")).string();
        descriptor_ = open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor_ < 0 && errno != EEXIST)
            fail("the folder '" + folder.string() + "' takes no new file (" + std::strerror(errno) + ")");
    }
    if (descriptor_ < 0)
        fail("no free temporary name in '" + folder.string() + "'");
    if (replaces)
        fchmod(descriptor_, existing.st_mode & 07777);
}

OutputFile::~OutputFile()
{
    if (descriptor_ >= 0)
        close(descriptor_);
    if (!committed_)
        unlink(temporary_.c_str());
}

int OutputFile::Release()
{
    const int descriptor = descriptor_;
    descriptor_ = -1;
    return descriptor;
}

void OutputFile::WriteAll(const void* bytes, size_t size)
{
    const char* at = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t written = write(descriptor_, at, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            throw HostError("cannot write " + what_ + " '" + target_ + "': " + std::strerror(errno));
        at += written;
        size -= static_cast<size_t>(written);
    }
    const int descriptor = Release();
    if (close(descriptor) != 0)
        throw HostError("cannot write " + what_ + " '" + target_ + "': " + std::strerror(errno));
}

void OutputFile::Commit()
{
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0)
        throw HostError("cannot write " + what_ + " '" + target_ + "': " + std::strerror(errno));
    committed_ = true;
}

} // namespace host
