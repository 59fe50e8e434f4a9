#include "core/YPath.h"

#include "core/YCharClass.h"
#include "platform/win32/errors.h"
#include "platform/win32/wpath.h"
#include "platform/win32/wtext.h"
#include "system/YFile.h"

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

YString YPath::Combine(const YString& first, const YString& second)
{
    if (first.IsEmpty())
        return second;
    if (second.IsEmpty())
        return first;
    YString joined = first;
    joined += YString(" - ");
    joined += second;
    return joined;
}

YString YPath::ToDisplay(const YString& path)
{
    const std::u16string units = path.ToStdU16();
    if (units.size() < 2 || units[1] != u':')
        return path;
    // A message about a failure must keep the failure's error code.
    const DWORD error = GetLastError();
    std::string posix;
    const bool converted = Win32Path::ToPosix(std::u16string_view(units), posix);
    SetLastError(error);
    return converted ? YString(std::u16string_view(Win32Text::FromUtf8(posix))) : path;
}
