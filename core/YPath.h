#pragma once
// Path and text utilities shared by the whole library: the " - " join of two-part names, the
// library's path form (drive letter, '/' between parts, no trailing '/'), word matching of
// parameter names, web addresses, and the value of a hexadecimal digit.
// YString::Split, YString::SplitByString and YString::MatchWordsScore belong to this family
// and are defined in YPath.cpp.
#include <cstdint>

#include "core/YList.h"
#include "core/YString.h"
#include "core/YTranslate.h"

// first + " - " + second; either one alone when the other is empty.
YString YJoinWithDash(const YString& first, const YString& second);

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
    static YString CombineRelative(const YString& base, const YString& relative);
    // The path written relative to the base folder (parts compared without case or accents);
    // the path unchanged when the two share no first part.
    static YString RelativeTo(const YString& path, const YString& base);
};

// Cleans split words in place: blanks and everything but letters and digits removed, empty
// words dropped, a number that is not the first word joined to the word before it.
void YNormalizeWords(YArray<YString>& words);

// Splits "scheme://host:port/path" into host, path (at least "/") and port (80 by default).
void YSplitUrl(const YString& address, YString& host, YString& path, uint16_t& port);

// '0'-'9', 'A'-'F', 'a'-'f' give 0 to 15; anything else throws
// "Invalid character to be converted to a number." (code 0).
int YHexDigitValue(char16_t c);

// The upper-case digit of the low four bits: the inverse of YHexDigitValue.
inline char YHexDigitChar(int value)
{
    return "0123456789ABCDEF"[value & 15];
}
