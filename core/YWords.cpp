#include "core/YWords.h"

#include "core/YCharClass.h"

YString YJoinWithDash(const YString& first, const YString& second)
{
    if (first.IsEmpty())
        return second;
    if (second.IsEmpty())
        return first;
    return first + " - " + second;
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
