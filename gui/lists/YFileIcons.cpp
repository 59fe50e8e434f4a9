/*
 * Looks for a folder's picture by walking from the folder up through its parents, and turns to the
 * Windows shell when no picture decodes or the entry is a file. Each candidate passes a header
 * check before the full decode. A cache, when given, remembers failures as well as pictures.
 */
#include "gui/lists/YFileIcons.h"

#include "core/YObject.h"
#include "core/YPath.h"
#include "platform/win32/shellapi.h"
#include "system/YFile.h"
#include "system/YStdFileStream.h"

#include <cstring>

namespace {

constexpr int32_t SmallIconLimit = 25;

// PNG stores its numbers with the high byte first: 00 00 01 00 is 256.
uint32_t BigEndian(const uint8_t* bytes)
{
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
}

// Decodes the picture when its header says it is a PNG of an icon's size.
bool DecodeDirectoryIcon(const YString& file, YBitmap& picture)
{
    int32_t width = 0;
    int32_t height = 0;
    // The limit is tested before LoadPNG, so no memory is spent on a huge picture. A side of 256
    // passes, 257 does not.
    if (!YReadPNGSize(file, width, height) || width > YDirectoryIconCache::MaxDirectoryIcon ||
        height > YDirectoryIconCache::MaxDirectoryIcon)
        return false;
    try {
        picture.LoadPNG(file);
        return picture.GetWidth() > 0 && picture.GetHeight() > 0;
    } catch (const YException&) {
        return false;
    }
}

} // namespace

bool YReadPNGSize(const YString& file, int32_t& width, int32_t& height)
{
    static const uint8_t Signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // A PNG starts with 8 signature bytes, then a 4-byte chunk length, the type "IHDR" at 12, the
    // width at 16 and the height at 20, which makes 24 bytes.
    uint8_t header[24];
    try {
        YStdFileStream stream(file, YFileOpenFlags::Read);
        if (stream.Read(header, sizeof(header)) != static_cast<int32_t>(sizeof(header)))
            return false;
    } catch (const YException&) {
        return false;
    }
    if (std::memcmp(header, Signature, sizeof(Signature)) != 0 || std::memcmp(header + 12, "IHDR", 4) != 0)
        return false;
    const uint32_t w = BigEndian(header + 16);
    const uint32_t h = BigEndian(header + 20);
    // A larger value would turn negative as int32_t and slip under the caller's upper limit. The
    // outputs are written only on success.
    if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu)
        return false;
    width = static_cast<int32_t>(w);
    height = static_cast<int32_t>(h);
    return true;
}

const YBitmap* YDirectoryIconCache::Find(const YString& file)
{
    for (Entry* entry : entries_)
        if (entry->path == file)
            return entry->valid ? &entry->picture : nullptr;
    auto* entry = new Entry;
    entry->path = file;
    // A failed decode is stored too, so a bad file is not read again before Clear. The returned
    // pointer belongs to the entry and must not be used after Clear.
    entry->valid = DecodeDirectoryIcon(file, entry->picture);
    entries_.Add(entry);
    return entry->valid ? &entry->picture : nullptr;
}

void LoadFileIcon(YString path, YBitmap& icon, int32_t size, YDirectoryIconCache* cache)
{
    const bool isFolder = YFile::DirectoryExists(path);
    LoadFileIcon(path, isFolder, icon, size, cache);
}

void LoadFileIcon(YString path, bool isFolder, YBitmap& icon, int32_t size, YDirectoryIconCache* cache)
{
    if (isFolder && YFile::DirectoryOnReadyVolume(path)) {
        for (YString level = path; !level.IsEmpty(); level = YPath::GetDirectoryPart(level)) {
            const YString candidate = YPath::CombineRelative(level, YString(".directoryicon"));
            if (!YFile::Exists(candidate))
                continue;
            if (cache != nullptr) {
                if (const YBitmap* picture = cache->Find(candidate)) {
                    icon.CopyFrom(*picture);
                    return;
                }
                // A picture that does not decode does not end the search; the next parent is
                // tried.
                continue;
            }
            YBitmap picture;
            if (DecodeDirectoryIcon(candidate, picture)) {
                icon.CopyFrom(picture);
                return;
            }
        }
    }
    if (isFolder)
        path += YString("/");
    // The shell expects backslashes: the folder "D:/data" is asked for as "D:\data\".
    path.ReplaceChar(u'/', YString("\\"));
    SHFILEINFOW info{};
    // Size 16 asks for the small shell icon; 25 and above ask for the large one.
    const UINT flags = SHGFI_ICON | (size < SmallIconLimit ? SHGFI_SMALLICON : SHGFI_LARGEICON);
    SHGetFileInfoW(path.ToStdU16().c_str(), 0, &info, sizeof(info), flags);
    YBitmap shell;
    if (shell.FromOwnedIcon(info.hIcon))
        icon.CopyFrom(shell);
}
