#pragma once
// A file written beside its target under a temporary name and put in its place only when
// complete, so that a failure leaves the target (and an input of the same name) as it was.
// Making the temporary file is also the check that the folder takes a new file.
#include <string>

namespace host {

class OutputFile
{
public:
    // HostError naming `what` ("output", "state") and the reason when the folder takes no file.
    OutputFile(const std::string& target, const std::string& what);
    // Removes the temporary file unless committed.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    const std::string& Target() const { return target_; }
    // The open descriptor, handed over to whoever writes and closes it.
    int Release();
    // Writes all of bytes and closes.
    void WriteAll(const void* bytes, size_t size);
    // Moves the written file over the target.
    void Commit();

private:
    std::string target_;
    std::string what_;
    std::string temporary_;
    int descriptor_ = -1;
    bool committed_ = false;
};

} // namespace host
