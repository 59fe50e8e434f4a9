#include "core/YPath.h"

#include "core/YCharClass.h"
#include "core/YObject.h"
#include "system/YFile.h"

YString YJoinWithDash(const YString& first, const YString& second)
{
    if (first.IsEmpty())
        return second;
    if (second.IsEmpty())
        return first;
    return first + " - " + second;
}

namespace {

// The last '\', or when there is none the last '/'; -1 without either.
int LastSeparator(const YString& path)
{
    const int backslash = path.ReverseFind(u'\\');
    return backslash >= 0 ? backslash : path.ReverseFind(u'/');
}

bool StartsWithDotDot(const YString& text)
{
    return text.GetAt(0) == u'.' && text.GetAt(1) == u'.' && (text.GetLength() == 2 || text.GetAt(2) == u'/');
}

bool EndsWithDotDotPart(const YString& base)
{
    const int n = base.GetLength();
    if (n < 3 || base.GetAt(n - 3) != u'.' || base.GetAt(n - 2) != u'.' || base.GetAt(n - 1) != u'/')
        return false;
    return n == 3 || base.GetAt(n - 4) == u'/';
}

} // namespace

YString YPath::Normalize(const YString& path)
{
    if (path.IsEmpty())
        return path;
    YString result = path;
    if (path.GetAt(1) != u':')
        result = YFile::GetCurrentDirectory() + "/" + path;
    result.ReplaceChar(u'\\', YString("/"));
    const int n = result.GetLength();
    if (n > 0 && result.GetAt(n - 1) == u'/')
        result.Delete(n - 1, 1);
    return result;
}

YString YPath::GetDirectoryPart(const YString& path)
{
    const int s = LastSeparator(path);
    return s < 0 ? YString() : path.Mid(0, s);
}

YString YPath::GetFileName(const YString& path)
{
    const int s = LastSeparator(path);
    return s < 0 ? path : path.Mid(s + 1, path.GetLength());
}

YString YPath::StripExtension(const YString& path)
{
    const YString name = GetFileName(path);
    const int dot = name.ReverseFind(u'.');
    return dot < 0 ? name : name.Mid(0, dot);
}

YString YPath::GetExtension(const YString& path)
{
    const YString name = GetFileName(path);
    const int dot = name.ReverseFind(u'.');
    return dot < 0 ? YString() : name.Mid(dot + 1, name.GetLength());
}

YString YPath::RemoveExtension(const YString& path)
{
    const YString extension = GetExtension(path);
    if (extension.IsEmpty())
        return path;
    return path.Mid(0, path.GetLength() - extension.GetLength() - 1);
}

YString YPath::ChangeExtension(const YString& path, const YString& extension)
{
    int s = LastSeparator(path);
    if (s < 0)
        s = 0;
    const int dot = path.ReverseFind(u'.');
    YString result;
    if (dot >= 0 && dot >= s) {
        result = path.Mid(0, dot + 1);
    } else {
        result = path;
        result.Append(".");
    }
    result += extension;
    return result;
}

YString YPath::CombineRelative(const YString& base, const YString& relative)
{
    if (base.IsEmpty())
        return relative;
    if (relative.IsEmpty())
        return base;
    YString b = base;
    YString r = relative;
    if (b.GetAt(b.GetLength() - 1) != u'/')
        b.Append("/");
    if (r.GetAt(0) == u'/')
        r.Delete(0, 1);
    while (b.GetLength() > 1 && StartsWithDotDot(r)) {
        if (EndsWithDotDotPart(b))
            break;
        r = r.Mid(3, r.GetLength());
        // Back to just after the '/' before the base's last part (the base ends with '/').
        const int slash = b.ReverseFind(u'/', b.GetLength() - 2);
        b = slash < 0 ? YString() : b.Mid(0, slash + 1);
    }
    return b + r;
}

YString YPath::RelativeTo(const YString& path, const YString& base)
{
    if (YString::CompareRegion(path, 0, base, 0, YString::WholeString) == 0)
        return YString();
    YArray<YString> pathParts, baseParts;
    path.Split(u'/', pathParts);
    base.Split(u'/', baseParts);
    int k = 0;
    while (k < pathParts.GetCount() && k < baseParts.GetCount() &&
           YString::CompareRegion(pathParts[k], 0, baseParts[k], 0, YString::WholeString) == 0)
        ++k;
    if (k == 0)
        return path;
    YString result;
    for (int i = k; i < baseParts.GetCount(); ++i)
        result = CombineRelative(result, YString(".."));
    for (int i = k; i < pathParts.GetCount(); ++i)
        result = CombineRelative(result, pathParts[i]);
    return result;
}

void YString::Split(char16_t separator, YArray<YString>& target) const
{
    const int n = GetLength();
    int pos = 0;
    while (pos < n && GetAt(pos) == separator)
        ++pos;
    // Each separator ends one part, empty when two separators follow each other; the rest
    // after the last separator is a part unless it is empty.
    while (pos < n) {
        const int next = Find(separator, pos);
        if (next < 0) {
            target.Add(Mid(pos, n - pos));
            break;
        }
        target.Add(Mid(pos, next - pos));
        pos = next + 1;
    }
}

void YString::SplitByString(const YString& separator, YArray<YString>& target) const
{
    const int n = GetLength();
    const int width = separator.GetLength();
    int pos = 0;
    while (pos < n) {
        const int next = width > 0 ? FindNoCase(separator, pos) : -1;
        if (next < 0) {
            target.Add(Mid(pos, n - pos));
            break;
        }
        target.Add(Mid(pos, next - pos));
        pos = next + width;
    }
}

void YNormalizeWords(YArray<YString>& words)
{
    int i = 0;
    while (i < words.GetCount()) {
        YString& word = words[i];
        word.RemoveBlanks();
        word.KeepAllowed(YCharFilter::AlphaStrictFilter::Instance);
        if (word.IsEmpty()) {
            words.RemoveAt(i);
        } else if (i > 0 && word.IsAllDigits()) {
            words[i - 1].Append(" ");
            words[i - 1] += word;
            words.RemoveAt(i);
        } else {
            ++i;
        }
    }
}

int YString::MatchWordsScore(const YString& other) const
{
    constexpr int kBest = 2147483647;
    YArray<YString> a, b;
    Split(u' ', a);
    other.Split(u' ', b);
    YNormalizeWords(a);
    YNormalizeWords(b);
    if (a.GetCount() == 0)
        return kBest;
    auto same = [](const YString& x, const YString& y) { return CompareRegion(x, 0, y, 0, WholeString) == 0; };
    int matched = 0;
    for (int i = 0; i < a.GetCount(); ++i)
        for (int j = 0; j < b.GetCount(); ++j)
            if (CompareRegionCase(a[i], 0, b[j], 0, WholeString) == 0) {
                ++matched;
                break;
            }
    if (matched == a.GetCount() || matched == b.GetCount())
        return kBest;
    int score = 0;
    for (int i = 0; i < a.GetCount(); ++i) {
        int j = 0;
        while (j < b.GetCount()) {
            if (!same(a[i], b[j])) {
                ++j;
                continue;
            }
            int run = 1;
            while (i + run < a.GetCount() && j + run < b.GetCount() && same(a[i + run], b[j + run]))
                ++run;
            score += run * run;
            j += run;
        }
    }
    return score;
}

void YSplitUrl(const YString& address, YString& host, YString& path, uint16_t& port)
{
    YString rest = address;
    const int scheme = address.FindNoCase(YString("://"));
    if (scheme >= 0)
        rest = address.Mid(scheme + 3, address.GetLength());
    const int slash = rest.Find(u'/');
    if (slash < 0) {
        host = rest;
        path = YString("/");
    } else {
        host = rest.Mid(0, slash);
        path = rest.Mid(slash, rest.GetLength());
    }
    const int colon = host.Find(u':');
    if (colon < 0) {
        port = 80;
        return;
    }
    port = static_cast<uint16_t>(host.Mid(colon + 1, host.GetLength()).ToInt64(10));
    if (port == 0)
        port = 80;
    host = host.Mid(0, colon);
}

int YHexDigitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    throw YException(YString(), YTranslate(YString("Invalid character to be converted to a number.")), 0);
}
