#pragma once
// The small icon beside a folder, drive or file: the nearest ".directoryicon" picture of a
// folder or its ancestors, else the shell's icon. Pictures come from folders anyone may have
// filled: one larger than MaxDirectoryIcon on either side is refused from its header, and a
// cache decodes each file once for everything below it.
#include "core/YList.h"
#include "core/YString.h"
#include "graphics/YBitmap.h"

#include <cstdint>

class YDirectoryIconCache
{
public:
    static constexpr int32_t MaxDirectoryIcon = 256;

    // The decoded picture of the ".directoryicon" file, or null when it is missing, too large
    // or no PNG; each path is read once.
    const YBitmap* Find(const YString& file);
    void Clear() { entries_.Clear(); }

private:
    struct Entry
    {
        YString path;
        YBitmap picture;
        bool valid = false;
    };
    YList<Entry> entries_;
};

// Replaces the icon when one is found, else leaves it as it was. Without a cache each
// ".directoryicon" met is decoded here.
void LoadFileIcon(YString path, YBitmap& icon, int32_t size, YDirectoryIconCache* cache = nullptr);
// The same for an entry whose kind a listing has just told, without asking the disk again.
void LoadFileIcon(YString path, bool isFolder, YBitmap& icon, int32_t size, YDirectoryIconCache* cache);

// Width and height from a PNG file's header; false when it is no PNG.
bool YReadPNGSize(const YString& file, int32_t& width, int32_t& height);
