#include "system/YStdFileStream.h"

#include "core/YFormatter.h"
#include "core/YPath.h"
#include "core/YTranslate.h"
#include "platform/win32/crtio.h"
#include "platform/win32/errors.h"
#include "platform/win32/fileapi.h"
#include "platform/win32/fileext.h"
#include "platform/win32/process.h"

#include <atomic>
#include <cstring>
#include <exception>
#include <string>

namespace {

[[noreturn]] void Fail(const YString& pattern, const YString& name, int32_t code)
{
    YFormatter formatter(YTranslate(pattern));
    formatter.Arg(YPath::ToDisplay(name));
    throw YException(YString(), formatter.ToString(), code);
}

[[noreturn]] void FailWrite(const YString& name)
{
    Fail("Error writing to file \"{0}\". Probably disk full.", name, YStreamError::DataError);
}

std::atomic<unsigned> g_tempCounter{0};

// A new, exclusively created file beside the target, hidden by its leading dot.
FILE* CreateTemporary(const YString& target, YString& tempPath)
{
    const YString folder = YPath::GetDirectoryPart(target);
    for (int attempt = 0; attempt < 16; ++attempt) {
        YString name(".");
        if (attempt < 8)
            name += YPath::GetFileName(target);
        name.Append(".~");
        name += YString::FromInteger(static_cast<int64_t>(GetCurrentProcessId()));
        name.Append("-");
        name += YString::FromInteger(static_cast<int64_t>(g_tempCounter.fetch_add(1)));
        name.Append(".tmp");
        YString path = folder.IsEmpty() ? name : folder + "/" + name;
        FILE* file = _wfopen(path.ToStdU16().c_str(), u"w+bx");
        if (file) {
            tempPath = path;
            return file;
        }
        const DWORD error = GetLastError();
        if (error == ERROR_FILENAME_EXCED_RANGE && attempt < 8)
            attempt = 7; // the next names leave the target's name out
        else if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS)
            return nullptr;
    }
    return nullptr;
}

// Temporaries of this file left by saves whose process is gone (killed, or crashed): their
// names carry the process id, ".<name>.~<pid>-<n>.tmp".
void RemoveStaleTemporaries(const YString& target)
{
    const YString folder = YPath::GetDirectoryPart(target);
    const std::u16string prefix = u"." + YPath::GetFileName(target).ToStdU16() + u".~";
    const std::u16string pattern = (folder.IsEmpty() ? YString(".*.tmp") : folder + "/.*.tmp").ToStdU16();
    WIN32_FIND_DATAW data;
    const HANDLE find = FindFirstFileW(pattern.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::u16string name = data.cFileName;
        if (name.compare(0, prefix.size(), prefix) != 0 || (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        // The rest must be exactly digits, '-', digits, ".tmp".
        size_t i = prefix.size();
        uint64_t pid = 0;
        const size_t pidStart = i;
        while (i < name.size() && name[i] >= u'0' && name[i] <= u'9' && i - pidStart < 10)
            pid = pid * 10 + static_cast<uint64_t>(name[i++] - u'0');
        if (i == pidStart || i >= name.size() || name[i] != u'-')
            continue;
        const size_t countStart = ++i;
        while (i < name.size() && name[i] >= u'0' && name[i] <= u'9')
            ++i;
        if (i == countStart || name.compare(i, std::u16string::npos, u".tmp") != 0)
            continue;
        if (pid > 0xFFFFFFFFu || Win32Process::Exists(static_cast<DWORD>(pid)))
            continue;
        const YString stale = YString::CopyFromWide(name.c_str(), static_cast<int>(name.size()));
        DeleteFileW((folder.IsEmpty() ? stale : folder + "/" + stale).ToStdU16().c_str());
    } while (FindNextFileW(find, &data));
    FindClose(find);
}

// The temporary that replaces the file (or the file a link of that name leads to) at Close,
// with the replaced file's permission bits; null for a read-only file or a folder.
FILE* CreateReplacement(const YString& name, YString& tempPath, YString& replacedPath)
{
    std::u16string target;
    if (!Win32FileExt::FinalPath(name.ToStdU16().c_str(), target))
        return nullptr;
    const DWORD a = GetFileAttributesW(target.c_str());
    const bool exists = a != INVALID_FILE_ATTRIBUTES;
    if (exists && (a & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)))
        return nullptr;
    const YString replaced = YString::CopyFromWide(target.c_str(), static_cast<int>(target.size()));
    RemoveStaleTemporaries(replaced);
    FILE* file = CreateTemporary(replaced, tempPath);
    // Before any byte is written: a private file's content never lies in a more open one.
    if (file && exists && !Win32FileExt::CopyPermissions(target.c_str(), _fileno(file))) {
        std::fclose(file);
        DeleteFileW(tempPath.ToStdU16().c_str());
        tempPath.Clear();
        return nullptr;
    }
    if (file)
        replacedPath = replaced;
    return file;
}

} // namespace

YStdFileStream::YStdFileStream() = default;

YStdFileStream::YStdFileStream(const YString& path, int32_t flags)
{
    Open(path, flags);
}

YStdFileStream::~YStdFileStream()
{
    try {
        if (std::uncaught_exceptions() > OpenExceptions)
            Discard();
        else
            Close();
    } catch (...) {
        // A failed commit leaves the old file in place; a destructor has nobody to tell.
    }
}

void YStdFileStream::CheckOpen() const
{
    if (!Input && !Output)
        throw YException(YString(), YTranslate(YString("File stream is not initialized.")),
                         YStreamError::NotInitialized);
}

bool YStdFileStream::CloseHandles()
{
    bool closed = true;
    if (Output && std::fclose(Output) != 0)
        closed = false;
    if (Input && Input != Output)
        std::fclose(Input);
    Input = Output = nullptr;
    LastOperation = 0;
    return closed;
}

void YStdFileStream::Discard()
{
    CloseHandles();
    if (!PendingPath.IsEmpty()) {
        DeleteFileW(PendingPath.ToStdU16().c_str());
        PendingPath.Clear();
    }
}

void YStdFileStream::Close()
{
    if (PendingPath.IsEmpty()) {
        CloseHandles();
        return;
    }
    // Commit: everything on disk first, then the temporary file replaces the old one in one step.
    bool written = Output && std::fflush(Output) == 0 && !std::ferror(Output) && _commit(_fileno(Output)) == 0;
    if (!CloseHandles())
        written = false;
    const YString temp = PendingPath;
    PendingPath.Clear();
    if (!written || !MoveFileExW(temp.ToStdU16().c_str(), ReplacedPath.ToStdU16().c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(temp.ToStdU16().c_str());
        FailWrite(FileName);
    }
}

void YStdFileStream::Open(const YString& path, int32_t flags)
{
    Close();
    if (!path.IsEmpty())
        FileName = path;
    OpenExceptions = std::uncaught_exceptions();
    const bool create = (flags & YFileOpenFlags::Create) != 0;
    FILE* file = nullptr;
    if (!FileName.IsEmpty()) {
        const std::u16string wide = FileName.ToStdU16();
        if ((flags & YFileOpenFlags::Write) && create) {
            // Saving never removes the old file first: a new one is written beside it and
            // replaces it at Close.
            file = CreateReplacement(FileName, PendingPath, ReplacedPath);
        } else if (flags & YFileOpenFlags::Write) {
            file = _wfopen(wide.c_str(), u"r+b");
        } else if (flags & YFileOpenFlags::Read) {
            file = _wfopen(wide.c_str(), u"rb");
        }
    }
    if (!file) {
        if (create)
            Fail("File \"{0}\" could not be created. Make sure there is no write-protected file already existing.",
                 FileName, YStreamError::OpenError);
        Fail("File \"{0}\" could not be open. Make sure it exists.", FileName, YStreamError::OpenError);
    }
    Input = Output = file;
    CachedSize = GetSize();
}

void YStdFileStream::PrepareFor(int operation)
{
    if (LastOperation != 0 && LastOperation != operation && Input == Output)
        _fseeki64(Input, 0, SEEK_CUR);
    LastOperation = operation;
}

void YStdFileStream::Write(const void* data, int32_t count)
{
    CheckOpen();
    PrepareFor(2);
    const auto* bytes = static_cast<const unsigned char*>(data);
    int32_t done = 0;
    while (done < count) {
        const size_t n = std::fwrite(bytes + done, 1, static_cast<size_t>(count - done), Output);
        if (n == 0)
            FailWrite(FileName);
        done += static_cast<int32_t>(n);
    }
}

int32_t YStdFileStream::Read(void* buffer, int32_t count)
{
    CheckOpen();
    if (count <= 0)
        return 0;
    PrepareFor(1);
    const size_t n = std::fread(buffer, 1, static_cast<size_t>(count), Input);
    if (n == static_cast<size_t>(count) || std::feof(Input) || !std::ferror(Input))
        return static_cast<int32_t>(n);
    Fail("Error reading from file \"{0}\".", FileName, YStreamError::DataError);
}

void YStdFileStream::Seek(int64_t offset, int32_t origin)
{
    CheckOpen();
    if ((origin != 0 && origin != 1 && origin != 2) || _fseeki64(Input, offset, origin) != 0)
        throw YException(YString(), YTranslate(YString("Could not perform file seek.")), YStreamError::DataError);
    LastOperation = 0;
}

int64_t YStdFileStream::GetPosition()
{
    CheckOpen();
    return _ftelli64(Input);
}

void YStdFileStream::Flush()
{
    CheckOpen();
    std::fflush(Output);
}

bool YStdFileStream::IsEnd()
{
    CheckOpen();
    return GetPosition() >= GetSize();
}

void YStdFileStream::Truncate()
{
    CheckOpen();
    std::fflush(Output);
    const int64_t position = _ftelli64(Output);
    if (position < 0 || _chsize_s(_fileno(Output), position) != 0)
        FailWrite(FileName);
}

int64_t YStdFileStream::GetSize()
{
    CheckOpen();
    const int64_t position = _ftelli64(Input);
    _fseeki64(Input, 0, SEEK_END);
    const int64_t size = _ftelli64(Input);
    _fseeki64(Input, position, SEEK_SET);
    LastOperation = 0;
    return size;
}

bool YStdFileStream::IsOpen()
{
    return Input != nullptr || Output != nullptr;
}

YConsoleStream::YConsoleStream()
{
    Input = stdin;
    Output = stdout;
}

YConsoleStream::~YConsoleStream()
{
    Input = nullptr;
    Output = nullptr;
}

void YConsoleStream::Close()
{
    Input = nullptr;
    Output = nullptr;
}

void YConsoleStream::Write(const void* data, int32_t count)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (int32_t i = 0; i < count; ++i)
        std::fputc(bytes[i], stdout);
}

int32_t YConsoleStream::Read(void* buffer, int32_t count)
{
    auto* bytes = static_cast<unsigned char*>(buffer);
    int32_t n = 0;
    while (n < count) {
        const int c = std::fgetc(stdin);
        if (c == EOF)
            break;
        bytes[n++] = static_cast<unsigned char>(c);
    }
    return n;
}

int32_t YConsoleStream::ReadLine(char* buffer, int32_t size)
{
    CheckOpen();
    if (size < 1)
        return 1;
    if (!std::fgets(buffer, size, Input)) {
        buffer[0] = 0;
        return 2;
    }
    if (char* cr = std::strrchr(buffer, '\r'))
        *cr = 0;
    if (char* lf = std::strrchr(buffer, '\n'))
        *lf = 0;
    return 0;
}

void YConsoleStream::WriteText(const YString& text)
{
    fputws(text.ToStdU16().c_str(), stdout);
}

void YConsoleStream::WriteTextLine(const YString& text)
{
    fputws(text.ToStdU16().c_str(), stdout);
    std::fputs("\n", stdout);
}
