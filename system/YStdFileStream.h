#pragma once
// The library's file stream over the C run time's buffered files with 64-bit positions, and
// the console stream bound to standard input and output.
#include <cstdint>
#include <cstdio>

#include "core/YString.h"
#include "system/YStream.h"

// Flags of YStdFileStream::Open.
namespace YFileOpenFlags {
enum : int32_t
{
    Read = 1,
    Write = 2,
    Create = 4,
};
}

class YStdFileStream : public YStream
{
public:
    YStdFileStream();
    // Opens at once; the open's exception leaves the constructor.
    YStdFileStream(const YString& path, int32_t flags);
    ~YStdFileStream() override;
    YStdFileStream(const YStdFileStream&) = delete;
    YStdFileStream& operator=(const YStdFileStream&) = delete;

    using YStream::ReadLine;

    void Write(const void* data, int32_t count) override;
    int32_t Read(void* buffer, int32_t count) override;
    void Seek(int64_t offset, int32_t origin) override;
    int64_t GetPosition() override;
    void Flush() override;
    // Compares the position with the file's current size.
    bool IsEnd() override;
    void Truncate() override;
    int64_t GetSize() override;
    bool IsOpen() override;

    // Closes the handles; the name stays. A file opened with Write|Create is written to a
    // temporary file beside it, which replaces the file here in one step (and is on the disk,
    // its folder included, when Close returns); when that fails the old file stays and Close
    // throws (code 256). The replacement keeps the old file's permission bits; a link is
    // kept and the file it leads to is replaced; a read-only file is refused at the open.
    virtual void Close();

    // Read 1, Write 2, Create 4. An empty path reopens the last file. Failures throw code 257.
    void Open(const YString& path, int32_t flags);
    // Throws "File stream is not initialized." (code 258) when closed.
    void CheckOpen() const;
    const YString& GetFileName() const { return FileName; }

protected:
    // Closes both handles (the shared one once); false when closing the output failed.
    bool CloseHandles();
    // Closes and drops a pending replacement: the old file stays as it was.
    void Discard();
    // Reads and writes on one handle need a positioning step between them.
    void PrepareFor(int operation);

    YString FileName;
    FILE* Input = nullptr;
    FILE* Output = nullptr;
    int64_t CachedSize = 0;
    // While a Write|Create file is open: the temporary file that replaces it at Close, and the
    // file it replaces (the file name, or the file a link of that name leads to).
    YString PendingPath;
    YString ReplacedPath;
    // Exceptions in flight at the open: a stream destroyed by a later one discards its pending
    // replacement instead of committing a half-written file.
    int OpenExceptions = 0;
    int LastOperation = 0; // 0 none, 1 read, 2 write
};

// The file stream bound to standard input and output; destroying it leaves them open.
class YConsoleStream : public YStdFileStream
{
public:
    YConsoleStream();
    ~YConsoleStream() override;

    using YStream::ReadLine;

    void Write(const void* data, int32_t count) override;
    int32_t Read(void* buffer, int32_t count) override;
    int32_t ReadLine(char* buffer, int32_t size) override;
    void WriteText(const YString& text) override;
    void WriteTextLine(const YString& text) override;
    // Detaches from the standard streams; they are never closed.
    void Close() override;
};
