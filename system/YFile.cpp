#include "system/YFile.h"
#include "core/YBoundary.h"

#include "core/YFormatter.h"
#include "core/YHexDigits.h"
#include "core/YPath.h"
#include "core/YTranslate.h"
#include "platform/win32/errors.h"
#include "platform/win32/fileapi.h"
#include "platform/win32/fileext.h"
#include "platform/win32/handle.h"
#include "platform/win32/process.h"
#include "platform/win32/shellapi.h"
#include "platform/win32/shlobj.h"
#include "platform/win32/wtext.h"
#include "system/YFileFilterList.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Zero-terminated UTF-16 for the system calls.
std::u16string Wide(const YString& text)
{
    return text.ToStdU16();
}

// 8-bit text for the run time's program runner: this platform's 8-bit form is UTF-8.
std::string Narrow(const YString& text)
{
    return Win32Text::ToUtf8(text.ToStdU16());
}

[[noreturn]] void ThrowFileError(const YString& pattern, const YString* first = nullptr,
                                 const YString* second = nullptr)
{
    const YString description = YGetLastErrorText();
    YFormatter formatter(YTranslate(pattern));
    if (first)
        formatter.Arg(YPath::ToDisplay(*first));
    if (second)
        formatter.Arg(YPath::ToDisplay(*second));
    YString message = formatter.ToString();
    if (!description.IsEmpty()) {
        message.Append(" ");
        message += description;
    }
    throw YException(YString(), message, 0);
}

const int kFolderIds[YFile::SystemPathCount] = {
    CSIDL_COMMON_APPDATA,
    CSIDL_APPDATA,
    CSIDL_PERSONAL,
    CSIDL_COMMON_DOCUMENTS,
    CSIDL_PERSONAL,
    CSIDL_PROGRAM_FILES,
    CSIDL_PROGRAM_FILES_COMMON,
    CSIDL_COMMON_STARTMENU,
    CSIDL_STARTMENU,
    CSIDL_COMMON_PROGRAMS,
    CSIDL_PROGRAMS,
    CSIDL_COMMON_DESKTOPDIRECTORY,
    CSIDL_DESKTOPDIRECTORY,
    CSIDL_WINDOWS,
    CSIDL_FONTS,
    0,
};

DWORD Attributes(const YString& path)
{
    return GetFileAttributesW(Wide(path).c_str());
}

// The entry a path names itself: without trailing separators and "/." parts.
YString EntryItself(const YString& path)
{
    auto separator = [](char16_t c) { return c == u'/' || c == u'\\'; };
    YString p = path;
    for (;;) {
        const int n = p.GetLength();
        if (n > 1 && separator(p.GetAt(n - 1)))
            p = p.Mid(0, n - 1);
        else if (n > 2 && p.GetAt(n - 1) == u'.' && separator(p.GetAt(n - 2)))
            p = p.Mid(0, n - 2);
        else
            return p;
    }
}

// The lower-case scheme of a link ("" when the text has none; a drive letter is no scheme).
std::u16string SchemeOf(const YString& link)
{
    const int colon = link.Find(u':');
    if (colon < 2)
        return std::u16string();
    std::u16string scheme = link.Mid(0, colon).ToStdU16();
    for (char16_t& c : scheme) {
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c + 32);
        const bool valid = (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
        if (!valid)
            return std::u16string();
    }
    return scheme;
}

// Opens the file or link through the shell ("open", shown normally); the started process
// when the mask asks for it. Throws "Could not execute file" on failure.
HANDLE ShellOpen(const YString& file, const YString& parameters, const YString& folder, ULONG mask)
{
    const std::u16string target = Wide(file);
    const std::u16string params = Wide(parameters);
    const std::u16string directory = Wide(folder);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = mask | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = u"open";
    info.lpFile = target.c_str();
    info.lpParameters = params.c_str();
    info.lpDirectory = directory.empty() ? nullptr : directory.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&info))
        ThrowFileError("Could not execute file \"{0}\".", &file);
    return info.hProcess;
}

// Hands an http, https or mailto link to the system's URL handler; never starts it as a program.
void OpenLink(const YString& link)
{
    const std::u16string scheme = SchemeOf(link);
    if (scheme != u"http" && scheme != u"https" && scheme != u"mailto") {
        SetLastError(ERROR_NO_ASSOCIATION);
        ThrowFileError("Could not execute file \"{0}\".", &link);
    }
    ShellOpen(link, YString(), YString(), 0);
}

// The bytes, each outside the unreserved characters and `alsoPlain` percent-encoded.
void AppendPercentEncoded(std::string& out, const std::string& bytes, std::string_view alsoPlain)
{
    for (unsigned char b : bytes) {
        const bool plain = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' ||
                           b == '.' || b == '_' || b == '~' || alsoPlain.find(static_cast<char>(b)) != std::string_view::npos;
        if (plain) {
            out += static_cast<char>(b);
        } else {
            out += '%';
            out += YHexDigitChar(b >> 4);
            out += YHexDigitChar(b);
        }
    }
}

YString PercentEncode(const YString& text)
{
    std::string out;
    AppendPercentEncoded(out, Narrow(text), {});
    return YString::CopyFromAnsi(out.c_str());
}

// An absolute path ("X:/...") of a file that exists, not a folder.
bool IsExistingLocalFile(const YString& path)
{
    const bool absolute = path.GetLength() > 3 && path.GetAt(1) == u':' &&
                          (path.GetAt(2) == u'/' || path.GetAt(2) == u'\\');
    return absolute && SchemeOf(path).empty() && YFile::Exists(path) && !YFile::DirectoryExists(path);
}

// "file:///X:/..." with '/' between the parts and every other byte outside the unreserved
// characters percent-encoded.
YString FileLinkOf(const YString& path)
{
    std::string bytes = Narrow(path);
    std::replace(bytes.begin(), bytes.end(), '\\', '/');
    std::string out = "file:///";
    AppendPercentEncoded(out, bytes, "/:");
    return YString::CopyFromAnsi(out.c_str());
}

} // namespace

YString YGetLastErrorText()
{
    LPWSTR buffer = nullptr;
    const DWORD n =
        FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER,
                       nullptr, GetLastError(), LANG_USER_DEFAULT, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    if (n == 0 || !buffer)
        return YTranslate(YString("No error description available."));
    YString text = YString::CopyFromWide(buffer, static_cast<int>(n));
    LocalFree(buffer);
    text.TrimRight(); // system texts may end with a line break
    return text;
}

const char* const YFile::SystemPathNames[YFile::SystemPathCount] = {
    "data",
    "userdata",
    "user",
    "documents",
    "userdocuments",
    "programfiles",
    "components",
    "startmenu",
    "userstartmenu",
    "startmenuprograms",
    "userstartmenuprograms",
    "desktop",
    "userdesktop",
    "system",
    "fonts",
    "temp",
};

YString YFile::GetSystemPath(SystemPath kind)
{
    WCHAR buffer[MAX_PATH];
    if (kind == Temp) {
        const DWORD n = GetTempPathW(MAX_PATH, buffer);
        if (n > 0 && n < MAX_PATH)
            return YPath::Normalize(YString(buffer));
        return YPath::CombineRelative(GetSystemPath(System), YString("temp"));
    }
    if (kind < 0 || kind >= SystemPathCount) {
        SetLastError(ERROR_INVALID_PARAMETER);
        ThrowFileError("Could not retrieve system path.");
    }
    if (FAILED(SHGetFolderPathW(nullptr, kFolderIds[kind], nullptr, SHGFP_TYPE_CURRENT, buffer))) {
        if (kind == Documents)
            return GetSystemPath(UserDocuments);
        ThrowFileError("Could not retrieve system path.");
    }
    YString path = YPath::Normalize(YString(buffer));
    if (kind == User)
        return YPath::GetDirectoryPart(path);
    if (kind == Data || kind == UserData)
        return YPath::CombineRelative(path, YString("Corvalen"));
    return path;
}

bool YFile::Exists(const YString& path)
{
    return path.IsEmpty() || Attributes(path) != INVALID_FILE_ATTRIBUTES;
}

bool YFile::DirectoryExists(const YString& path)
{
    if (path.IsEmpty() || (path.GetLength() == 2 && path.GetAt(1) == u':'))
        return true;
    const DWORD a = Attributes(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool YFile::DirectoryOnReadyVolume(const YString& path)
{
    if (path.IsEmpty())
        return true;
    const WCHAR root[] = {path.GetAt(0), u':', u'\\', 0};
    if (!GetVolumeInformationW(root, nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0))
        return false;
    const DWORD a = Attributes(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

void YFile::ListDrives(YArray<YString>& drives)
{
    WCHAR buffer[1023];
    const DWORD n = GetLogicalDriveStringsW(1023, buffer);
    if (n == 0 || n >= 1023)
        return;
    for (const WCHAR* p = buffer; *p;) {
        YString root(p);
        drives.Add(YPath::Normalize(root));
        while (*p)
            ++p;
        ++p;
    }
}

void YFile::CreateFolder(const YString& path)
{
    if (DirectoryExists(path))
        return;
    // Another thread or process may make the same folder between the check and the call.
    if (!CreateDirectoryW(Wide(path).c_str(), nullptr) && !DirectoryExists(path))
        ThrowFileError("Could not create path \"{0}\".", &path);
}

void YFile::CreatePath(const YString& path)
{
    if (DirectoryExists(path))
        return;
    for (int i = path.Find(u'/'); i >= 0; i = path.Find(u'/', i + 1))
        CreateFolder(path.Mid(0, i));
    CreateFolder(path);
    if (!DirectoryExists(path))
        ThrowFileError("Could not create path \"{0}\".", &path);
}

void YFile::Rename(const YString& from, const YString& to)
{
    if (from == to)
        return;
    if (!MoveFileW(Wide(from).c_str(), Wide(to).c_str()))
        ThrowFileError("Could not rename file \"{0}\" to \"{1}\".", &from, &to);
}

void YFile::Delete(const YString& path)
{
    const std::u16string wide = Wide(path);
    SetFileAttributesW(wide.c_str(), 0);
    if (!DeleteFileW(wide.c_str()))
        ThrowFileError("Could not delete file \"{0}\".", &path);
}

void YFile::RemoveDirectory(const YString& path)
{
    if (!RemoveDirectoryW(Wide(path).c_str()))
        ThrowFileError("Could not remove directory \"{0}\".", &path);
}

void YFile::ForEachFile(const YString& path, YFileWalkCallback callback, void* user, bool skipRoot)
{
    if (!DirectoryExists(path)) {
        callback(path, user, false);
        return;
    }
    // A link to a folder is reported as a folder but never entered, also when it is spelt
    // "link/" or "link/." (which the system would look through).
    const DWORD a = Attributes(EntryItself(path));
    if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_REPARSE_POINT)) {
        YFileList list(path, true, true, nullptr, true);
        YFileListEntry entry;
        while (list.Next(entry)) {
            const YString child = YPath::CombineRelative(path, entry.Name);
            if (entry.IsFolder && !entry.IsLink)
                ForEachFile(child, callback, user, false);
            else
                callback(child, user, entry.IsFolder != 0);
        }
    }
    if (!skipRoot)
        callback(path, user, true);
}

void YFile::DeleteTree(const YString& path, bool keepRoot)
{
    // Walked by descriptors, not by path: a link met anywhere, the root included, is removed
    // as a link, and a folder swapped for a link during the walk cannot redirect the deletes.
    // An empty path would be taken as the current folder.
    if (path.IsEmpty()) {
        SetLastError(ERROR_INVALID_NAME);
        ThrowFileError("Could not remove directory \"{0}\".", &path);
    }
    Win32FileExt::TreeFailure failure;
    if (Win32FileExt::DeleteTree(Wide(path).c_str(), keepRoot, failure))
        return;
    const YString entry =
        failure.relative.empty()
            ? path
            : YPath::CombineRelative(
                  path, YString::CopyFromWide(failure.relative.c_str(), static_cast<int>(failure.relative.size())));
    if (failure.folder)
        ThrowFileError("Could not remove directory \"{0}\".", &entry);
    ThrowFileError("Could not delete file \"{0}\".", &entry);
}

void YFile::ListFiles(bool includeFolders, bool includeFiles, const YString& baseFolder, const YString& path,
                      bool recurse, YStringList& result, const YFileFilterList* filters,
                      YFileListCallback* folderCallback)
{
    // An empty path means the current folder: a listing never yields the drives.
    const YString p = YPath::Normalize(path.IsEmpty() ? GetCurrentDirectory() : path);
    YString prefix = p;
    if (!baseFolder.IsEmpty())
        prefix = YPath::RelativeTo(p, YPath::Normalize(baseFolder));
    if (DirectoryExists(p)) {
        ListFilesInFolder(includeFolders, includeFiles, p, prefix, recurse, result, filters, folderCallback);
        if (!recurse)
            result.QuickSort(0, result.GetCount() - 1);
    } else if (Exists(p) && includeFiles) {
        if (!filters || filters->Admits(YPath::GetExtension(p)))
            result.Add(prefix);
    }
}

void YFile::ListFilesInFolder(bool includeFolders, bool includeFiles, const YString& folder, const YString& prefix,
                              bool recurse, YStringList& result, const YFileFilterList* filters,
                              YFileListCallback* folderCallback)
{
    if (folderCallback && !folderCallback->EnterFolder(folder))
        return;
    YFileList list(folder, recurse || includeFolders, includeFiles, filters);
    YFileListEntry entry;
    while (list.Next(entry)) {
        const YString relative = YPath::CombineRelative(prefix, entry.Name);
        if (entry.IsFolder) {
            if (includeFolders)
                result.Add(relative);
            if (recurse && !entry.IsLink)
                ListFilesInFolder(includeFolders, includeFiles, YPath::CombineRelative(folder, entry.Name), relative,
                                  recurse, result, filters, folderCallback);
        } else {
            result.Add(relative);
        }
    }
}

int32_t YFile::Execute(const YString& program, const YArray<YString>* arguments, const YString& workingFolder,
                       bool wait)
{
    std::vector<std::string> texts;
    texts.push_back(Narrow(program));
    YString parameters;
    if (arguments) {
        for (int32_t i = 0; i < arguments->GetCount(); ++i) {
            texts.push_back(Narrow((*arguments)[i]));
            if (i > 0)
                parameters.Append(" ");
            parameters += (*arguments)[i];
        }
    }
    std::vector<const char*> argv;
    for (const std::string& t : texts)
        argv.push_back(t.c_str());
    argv.push_back(nullptr);
    const std::string folder = Narrow(workingFolder);
    // The child starts in the working folder; our own current folder stays as it is. A link
    // ("scheme:...") is never started as a program.
    if (SchemeOf(program).empty()) {
        const intptr_t spawned = _spawnvpe(wait ? _P_WAIT : _P_NOWAIT, argv[0], argv.data(), nullptr,
                                           folder.empty() ? nullptr : folder.c_str());
        if (spawned != -1)
            return static_cast<int32_t>(spawned);
    }

    // Not a program (a document, say): open it through the shell.
    const HANDLE process = ShellOpen(program, parameters, workingFolder, SEE_MASK_NOCLOSEPROCESS);
    DWORD code = 0;
    if (process) {
        if (wait) {
            WaitForSingleObject(process, INFINITE);
            GetExitCodeProcess(process, &code);
        }
        CloseHandle(process);
    }
    return wait ? static_cast<int32_t>(code) : 0;
}

void YFile::ExecuteWWW(const YString& address)
{
    YBoundary("YFile::ExecuteWWW", [&] {
        if (address.IsEmpty())
            return;
        if (IsExistingLocalFile(address)) {
            ShellOpen(FileLinkOf(address), YString(), YString(), 0);
            return;
        }
        OpenLink(address.Find(u':') < 0 ? "http://" + address : address);
    });
}

void YFile::ExecuteMail(const YString& address, const YString& subject)
{
    YString link = "mailto:" + address;
    if (!subject.IsEmpty()) {
        link.Append("?subject=");
        link += PercentEncode(subject);
    }
    OpenLink(link);
}

YString YFile::GetCurrentDirectory()
{
    std::vector<WCHAR> buffer(MAX_PATH);
    DWORD n = GetCurrentDirectoryW(MAX_PATH, buffer.data());
    if (n >= MAX_PATH) { // deeper than the classic limit: ask again with room enough
        buffer.resize(n);
        n = GetCurrentDirectoryW(n, buffer.data());
    }
    if (n == 0 || n >= buffer.size())
        return YString();
    return YPath::Normalize(YString::CopyFromWide(buffer.data(), static_cast<int>(n)));
}

YFileList::YFileList(const YString& path, bool folders, bool files, const YFileFilterList* filters, bool everyName)
    : Path(path), Folders(folders ? 1 : 0), Files(files ? 1 : 0), Filters(filters), EveryName(everyName)
{
    FindData = WIN32_FIND_DATAW{};
    DriveBuffer[0] = 0;
    if (path.IsEmpty()) {
        if (folders) {
            const DWORD n = GetLogicalDriveStringsW(MAX_PATH, DriveBuffer);
            if (n > 0 && n < MAX_PATH)
                DriveCursor = DriveBuffer;
        }
        return;
    }
    if (!YFile::DirectoryOnReadyVolume(path))
        ThrowFileError("Could not access path \"{0}\" to get file list.", &path);
    const std::u16string pattern = Wide(YPath::CombineRelative(path, YString("*")));
    HANDLE h = FindFirstFileW(pattern.c_str(), &FindData);
    FindHandle = h == INVALID_HANDLE_VALUE ? nullptr : h;
}

YFileList::~YFileList()
{
    if (FindHandle)
        FindClose(FindHandle);
}

bool YFileList::Next(YFileListEntry& entry)
{
    if (DriveCursor) {
        if (*DriveCursor == 0) {
            DriveCursor = nullptr;
            return false;
        }
        entry.Name = YString::CopyFromWide(DriveCursor, 2);
        entry.IsFolder = 1;
        entry.IsLink = 0;
        while (*DriveCursor)
            ++DriveCursor;
        ++DriveCursor;
        return true;
    }
    while (FindHandle) {
        const WCHAR* name = FindData.cFileName;
        bool skip;
        if (EveryName)
            skip = name[0] == u'.' && (name[1] == 0 || (name[1] == u'.' && name[2] == 0));
        else
            skip = name[0] == u'.' && (name[1] == 0 || name[1] == u'.' || name[2] == 0);
        bool accepted = false;
        if (!skip) {
            entry.Name = YString(name);
            entry.IsFolder = (FindData.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? 1 : 0;
            entry.IsLink = (FindData.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ? 1 : 0;
            accepted = Accept(entry);
        }
        if (!FindNextFileW(FindHandle, &FindData)) {
            FindClose(FindHandle);
            FindHandle = nullptr;
        }
        if (accepted)
            return true;
    }
    return false;
}

bool YFileList::Accept(const YFileListEntry& entry) const
{
    if (entry.IsFolder)
        return Folders != 0;
    if (!Files)
        return false;
    if (!Filters)
        return true;
    return Filters->Admits(YPath::GetExtension(entry.Name));
}

YFileLock::YFileLock(const YString& path)
{
    if (!path.IsEmpty())
        descriptor_ = Win32FileExt::AcquireAdvisoryLock(Wide(path).c_str());
}

YFileLock::~YFileLock()
{
    Win32FileExt::ReleaseAdvisoryLock(descriptor_);
}
