#pragma once
// The library's operations on the file system: system folders by kind, folder listings with
// recursion and extension filters, creating folder chains, renaming, deleting files, folders
// and whole trees, running programs and documents, web addresses and mail, the current folder.
// Every failure throws YException (empty context, code 0) whose message ends with a space and
// the system's description of the last error.
#include <cstdint>

#include "core/YList.h"
#include "core/YObject.h"
#include "core/YString.h"
#include "core/YStringList.h"
#include "platform/win32/fileapi.h"

class YFileFilterList;

// The system's description of the calling thread's last error, or
// "No error description available." when the system has none.
YString YGetLastErrorText();

// Asked before a folder is listed; false skips the folder with everything below it.
class YFileListCallback : public YObject
{
public:
    virtual bool EnterFolder(const YString& folderPath) = 0;
};

// Called for every entry of a tree walk; folders come after their contents.
typedef void (*YFileWalkCallback)(const YString& path, void* user, bool isFolder);

class YFile
{
public:
    enum SystemPath : int32_t
    {
        Data = 0,      // shared application data + "Corvalen"
        UserData = 1,  // the user's application data + "Corvalen"
        User = 2,      // the user's profile folder (the parent of UserDocuments)
        Documents = 3, // shared documents, else UserDocuments
        UserDocuments = 4,
        ProgramFiles = 5,
        Components = 6,
        StartMenu = 7,
        UserStartMenu = 8,
        StartMenuPrograms = 9,
        UserStartMenuPrograms = 10,
        Desktop = 11,
        UserDesktop = 12,
        System = 13,
        Fonts = 14,
        Temp = 15,
    };
    static constexpr int32_t SystemPathCount = 16;
    // "data", "userdata", "user", ... in the order of SystemPath.
    static const char* const SystemPathNames[SystemPathCount];

    // Normalised, without creating anything; "Could not retrieve system path." on failure.
    static YString GetSystemPath(SystemPath kind);

    // An empty path counts as existing.
    static bool Exists(const YString& path);
    // An empty path and a bare drive ("C:") count as folders.
    static bool DirectoryExists(const YString& path);
    static bool DirectoryOnReadyVolume(const YString& path);
    // Appends the drives as "C:", "D:", ...
    static void ListDrives(YArray<YString>& drives);

    static void CreateFolder(const YString& path);
    // Creates every missing level.
    static void CreatePath(const YString& path);
    // Nothing when the texts are equal (case respected).
    static void Rename(const YString& from, const YString& to);
    // Clears read-only first.
    static void Delete(const YString& path);
    static void RemoveDirectory(const YString& path);

    // Every file, then the folder itself (unless skipRoot); symbolic links are reported as
    // themselves and never followed.
    static void ForEachFile(const YString& path, YFileWalkCallback callback, void* user, bool skipRoot);
    // Deletes the folder's contents and, unless keepRoot, the folder; a file is deleted as a
    // file. Links are removed, never followed, the root's too however it is spelt ("x/",
    // "x/."). Stops at the first entry that cannot go.
    static void DeleteTree(const YString& path, bool keepRoot);

    // Appends the entries below path (relative to baseFolder when it is given); a flat listing
    // is sorted without regard to A-Z case, a recursive one keeps the order found (folders
    // before their contents; links to folders are listed but not entered).
    static void ListFiles(bool includeFolders, bool includeFiles, const YString& baseFolder, const YString& path,
                          bool recurse, YStringList& result, const YFileFilterList* filters,
                          YFileListCallback* folderCallback);
    static void ListFilesInFolder(bool includeFolders, bool includeFiles, const YString& folder, const YString& prefix,
                                  bool recurse, YStringList& result, const YFileFilterList* filters,
                                  YFileListCallback* folderCallback);

    // Runs a program found along the PATH with the arguments (no shell), in the working folder
    // when one is given; the process's own current folder is never changed. A name that is no
    // program is opened as a document. Answers the exit code when waiting, else 0 or the
    // started process's id.
    static int32_t Execute(const YString& program, const YArray<YString>* arguments, const YString& workingFolder,
                           bool wait);
    // Opens an http, https or mailto link with the system's URL handler ("http://" is put in
    // front of an address without ':'); other links are refused. The absolute path of an
    // existing file opens as its "file:" link. Never throws.
    static void ExecuteWWW(const YString& address);
    // Opens "mailto:" + address (+ "?subject=" + the percent-encoded subject); a launcher that
    // cannot be started throws YException, so that the caller can tell the user.
    static void ExecuteMail(const YString& address, const YString& subject);

    static YString GetCurrentDirectory();
};

// Holds the advisory lock that processes share on a file or a folder for the object's life,
// waiting for the other holders first. A path that cannot be opened is not locked.
class YFileLock
{
public:
    explicit YFileLock(const YString& path);
    ~YFileLock();
    YFileLock(const YFileLock&) = delete;
    YFileLock& operator=(const YFileLock&) = delete;

    bool IsHeld() const { return descriptor_ >= 0; }

private:
    int descriptor_ = -1;
};

// One entry of a folder listing.
struct YFileListEntry
{
    YString Name;
    int32_t IsFolder = 0;
    // A symbolic link (to a file or a folder): reported, never followed.
    int32_t IsLink = 0;
};

// Lists one folder (or, for an empty path with folders, the drives).
class YFileList : public YObject
{
public:
    // everyName: list every name but "." and ".." (the tree walk, which must see them all);
    // otherwise names of two characters that begin with '.' and names that begin with ".."
    // are passed over.
    YFileList(const YString& path, bool folders, bool files, const YFileFilterList* filters, bool everyName = false);
    ~YFileList() override;
    YFileList(const YFileList&) = delete;
    YFileList& operator=(const YFileList&) = delete;

    bool Next(YFileListEntry& entry);
    bool Accept(const YFileListEntry& entry) const;

private:
    YString Path;
    uint8_t Folders;
    uint8_t Files;
    const YFileFilterList* Filters;
    bool EveryName;
    HANDLE FindHandle = nullptr;
    WIN32_FIND_DATAW FindData;
    WCHAR DriveBuffer[MAX_PATH];
    const WCHAR* DriveCursor = nullptr;
};
