#pragma once
// The library's path form: drive letter, '/' between parts, no trailing '/'.
#include "core/YString.h"

class YPath
{
public:
    // Absolute form with '/' and no trailing '/'; a path without "X:" is taken relative to
    // the current folder.
    static YString Normalize(const YString& path);
    // Text before the last '\' (when there is none, before the last '/'); "" without either.
    static YString GetDirectoryPart(const YString& path);
    // Text after the last '\', else after the last '/'; the whole path without either.
    static YString GetFileName(const YString& path);
    // The file name up to its last '.'.
    static YString StripExtension(const YString& path);
    // Text after the last '.' of the file name; "" when it has none.
    static YString GetExtension(const YString& path);
    // The path without '.' and extension; unchanged when the extension is empty.
    static YString RemoveExtension(const YString& path);
    // Replaces (or adds) the extension: "a/b.txt" + "xml" gives "a/b.xml".
    static YString ChangeExtension(const YString& path, const YString& extension);
    // Joins a relative path to a base, resolving leading "../" parts: "C:/a/b" + "../c" gives
    // "C:/a/c".
    // The non-empty of the two texts, or both joined by " - ".
    static YString Combine(const YString& first, const YString& second);
    static YString CombineRelative(const YString& base, const YString& relative);
    // The path written relative to the base folder (parts compared without case or accents);
    // the path unchanged when the two share no first part.
    static YString RelativeTo(const YString& path, const YString& base);
    // The path as users know it, for messages: the POSIX form of the layer's drive path
    // ("Z:/home/a" gives "/home/a"); any other text unchanged.
    static YString ToDisplay(const YString& path);
};
