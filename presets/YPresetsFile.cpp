/*
 * Works on one presets document as an XML tree in memory: the readers fill a root, the tree
 * functions change it in place, and WritePresetsFile puts it back on disk. PackPresets turns a
 * preset into hexadecimal text through EncodeHexadecimal; DecodeHexadecimal followed by
 * LoadPackedOrPlain is the way back. MergePresetFiles runs load, MergePresetTrees and write in
 * that order. The functions share no changing state, only the constant names and the digit table,
 * so what one call hands to the next is the tree or the stream.
 */
#include "presets/YPresetsFile.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/YHexDigits.h"
#include "core/YPath.h"
#include "core/YTranslate.h"
#include "core/YXmlReader.h"
#include "system/YFile.h"
#include "system/YMemoryStream.h"

namespace {

using YPresets::ExchangeIndex;
using YPresets::FolderElement;
using YPresets::FolderName;
using YPresets::PresetElement;
using YPresets::PresetName;
const YString kCompressed("compressed");

// Equal length is required besides an equal comparison, so names of different length never match,
// even if YCompareNames rates them equal.
bool SameText(const YString& a, const YString& b)
{
    return a.GetLength() == b.GetLength() && YCompareNames(a, b) == 0;
}

bool Before(const YString& a, const YString& b)
{
    return YCompareNames(a, b) < 0;
}

// Names compared without case, looked up by binary search.
class NameSet
{
public:
    void Add(const YString& name) { names_.push_back(name); }
    void Seal() { std::sort(names_.begin(), names_.end(), Before); }
    bool Contains(const YString& name) const
    {
        const auto found = std::lower_bound(names_.begin(), names_.end(), name, Before);
        return found != names_.end() && SameText(*found, name);
    }

private:
    std::vector<YString> names_;
};

// Folders by name, the first of a name winning.
class FolderMap
{
public:
    void Add(const YString& name, YXmlItem* folder) { folders_.emplace_back(name, folder); }
    void Seal()
    {
        // The stable sort keeps folders of one name in the order they were added, and lower_bound
        // lands on the first of them. This is what makes the first folder in document order win.
        std::stable_sort(folders_.begin(), folders_.end(),
                         [](const Entry& a, const Entry& b) { return Before(a.first, b.first); });
    }
    YXmlItem* Find(const YString& name) const
    {
        const auto found =
            std::lower_bound(folders_.begin(), folders_.end(), name,
                             [](const Entry& entry, const YString& key) { return Before(entry.first, key); });
        return found != folders_.end() && SameText(found->first, name) ? found->second : nullptr;
    }

private:
    using Entry = std::pair<YString, YXmlItem*>;
    std::vector<Entry> folders_;
};

// Also clears whatever a failed load may have left in the root, so callers can pass it on after an
// error.
void MakeEmptyRoot(YXmlItem& root, const YString& prefix)
{
    root.ClearSubItems();
    root.ClearAttributes();
    root.Text.Clear();
    root.Name = prefix + YString("presets");
}

// Digit values of the 8-bit characters, -1 for every other character.
struct HexTable
{
    int8_t values[256];
    HexTable()
    {
        std::fill(std::begin(values), std::end(values), static_cast<int8_t>(-1));
        for (int i = 0; i < 10; ++i)
            values['0' + i] = static_cast<int8_t>(i);
        for (int i = 0; i < 6; ++i) {
            values['A' + i] = static_cast<int8_t>(10 + i);
            values['a' + i] = static_cast<int8_t>(10 + i);
        }
    }
};
const HexTable kHex;

int DigitValue(char16_t c)
{
    // The range check keeps characters from 256 upwards from indexing past the table.
    const int value = c < 256 ? kHex.values[c] : -1;
    return value >= 0 ? value : YHexDigitValue(c); // the library's error for the rest
}

// Shared loop of both DecodeHexadecimal overloads; charAt hides where the characters come from.
// The condition i + 1 < count drops an odd last character: "3FA" gives the single byte 0x3F. Bytes
// go out in blocks of 4096, so when a bad character throws, the full blocks before it are already
// in the stream.
template <class CharAt>
void DecodePairs(int64_t count, YMemoryStream& bytes, CharAt charAt)
{
    uint8_t buffer[4096];
    int32_t used = 0;
    for (int64_t i = 0; i + 1 < count; i += 2) {
        buffer[used++] = static_cast<uint8_t>(DigitValue(charAt(i)) * 16 + DigitValue(charAt(i + 1)));
        if (used == static_cast<int32_t>(sizeof buffer)) {
            bytes.Write(buffer, used);
            used = 0;
        }
    }
    if (used > 0)
        bytes.Write(buffer, used);
}

} // namespace

// Two passes put a folder's own presets before those of its sub-folders, wherever they stand in
// the document. With a folder A holding p1, followed by a preset p2, the list becomes p2, p1.
// Positions in this flat order change if the passes are joined.
void CollectPresets(YXmlItem& folder, YArray<YXmlItem*>& list)
{
    const int32_t count = folder.GetSubItemCount();
    for (int32_t i = 0; i < count; ++i) {
        YXmlItem* sub = folder.GetSubItemAt(i);
        if (YPresets::IsNamed(*sub, PresetElement))
            list.Add(sub);
    }
    for (int32_t i = 0; i < count; ++i) {
        YXmlItem* sub = folder.GetSubItemAt(i);
        if (YPresets::IsNamed(*sub, FolderElement))
            CollectPresets(*sub, list);
    }
}

int32_t PackPresets(YXmlItem& root)
{
    int32_t packed = 0;
    YXmlTreeIterator walk;
    walk.Start(&root);
    while (YXmlItem* item = walk.Next()) {
        if (!YPresets::IsNamed(*item, PresetElement))
            continue;
        if (!item->HasAttribute(PresetName))
            return 0;
        // Skipping packed elements makes a repeated call harmless; otherwise the hexadecimal text
        // would be packed a second time.
        if (item->HasAttribute(kCompressed))
            continue;
        // The whole element goes into the packed data, its "ExchangeIndex" included.
        const YString name = item->GetAttribute(PresetName);
        YMemoryStream stream;
        // The element must be saved before it is cleared, and its name copied out beforehand. The
        // name is set again afterwards so that lookups and merges by name work without unpacking.
        item->SavePacked(stream, YString("utf-8"));
        item->ClearSubItems();
        item->ClearAttributes();
        item->SetAttribute(PresetName, name);
        item->SetAttribute(kCompressed, YString("1"));
        item->Text = YPresets::EncodeHexadecimal(stream);
        ++packed;
    }
    return packed;
}

int32_t SetExchangeIndex(YXmlItem& folder, bool overwrite, const YString& index)
{
    int32_t marked = 0;
    for (int32_t i = 0; i < folder.GetSubItemCount(); ++i) {
        YXmlItem* sub = folder.GetSubItemAt(i);
        if (YPresets::IsNamed(*sub, PresetElement) && (overwrite || !sub->HasAttribute(ExchangeIndex))) {
            sub->SetAttribute(ExchangeIndex, index);
            ++marked;
        }
    }
    for (int32_t i = 0; i < folder.GetSubItemCount(); ++i) {
        YXmlItem* sub = folder.GetSubItemAt(i);
        if (YPresets::IsNamed(*sub, FolderElement))
            marked += SetExchangeIndex(*sub, overwrite, index);
    }
    return marked;
}

int32_t MergePresetTrees(YXmlItem& target, YXmlItem& source, int32_t exchangeIndex)
{
    const YString index = YString::FromInteger(exchangeIndex);
    NameSet names;
    // Taken before anything is added, so the folder loop further down looks only at the target's
    // original children and not at the presets just appended.
    const int32_t targetCount = target.GetSubItemCount();
    for (int32_t i = 0; i < targetCount; ++i) {
        YXmlItem* sub = target.GetSubItemAt(i);
        if (YPresets::IsNamed(*sub, PresetElement))
            names.Add(sub->GetRequiredAttribute(PresetName));
    }
    names.Seal();

    int32_t added = 0;
    const int32_t sourceCount = source.GetSubItemCount();
    for (int32_t i = 0; i < sourceCount; ++i) {
        YXmlItem* sub = source.GetSubItemAt(i);
        if (!YPresets::IsNamed(*sub, PresetElement) || names.Contains(sub->GetRequiredAttribute(PresetName)))
            continue;
        // Two new presets of one name both arrive: the set holds the target's names only.
        YXmlItem* copy = target.AddSubItem(sub->Name);
        copy->Assign(*sub);
        // Set after Assign, so that it replaces an index the source preset brought along.
        copy->SetAttribute(ExchangeIndex, index);
        ++added;
    }

    FolderMap folders;
    for (int32_t i = 0; i < targetCount; ++i) {
        YXmlItem* sub = target.GetSubItemAt(i);
        if (YPresets::IsNamed(*sub, FolderElement))
            folders.Add(sub->GetRequiredAttribute(FolderName), sub);
    }
    folders.Seal();
    for (int32_t i = 0; i < sourceCount; ++i) {
        YXmlItem* sub = source.GetSubItemAt(i);
        if (!YPresets::IsNamed(*sub, FolderElement) || !sub->HasAttribute(FolderName))
            continue;
        // A folder known to the target is merged level by level, so the name check starts afresh
        // in each one: "Lead" in the target's folder A does not keep out "Lead" from the source's
        // folder B.
        if (YXmlItem* folder = folders.Find(sub->GetAttribute(FolderName))) {
            added += MergePresetTrees(*folder, *sub, exchangeIndex);
            continue;
        }
        // Copied folders are not entered in the map, so two source folders of one new name arrive
        // as two folders.
        YXmlItem* copy = target.AddSubItem(sub->Name);
        copy->Assign(*sub);
        added += SetExchangeIndex(*copy, true, index);
    }
    return added;
}

int32_t MergePresetFiles(const YString& targetPath, const YString& sourcePath, int32_t exchangeIndex)
{
    YXmlItem target;
    target.LoadFromFile(targetPath);
    YXmlItem source;
    source.LoadFromFile(sourcePath);
    const int32_t added = MergePresetTrees(target, source, exchangeIndex);
    // The merge happens in memory and the write comes last, so an exception on the way leaves the
    // target file as it was.
    if (added > 0)
        YPresets::WritePresetsFile(targetPath, target);
    return added;
}

namespace YPresets {

bool IsNamed(const YXmlItem& item, const YString& name)
{
    return SameText(item.Name, name);
}

YXmlItem* FindFolder(YXmlItem& root, const YString& name)
{
    for (int32_t i = 0; i < root.GetSubItemCount(); ++i) {
        YXmlItem* sub = root.GetSubItemAt(i);
        if (IsNamed(*sub, FolderElement) && SameText(sub->GetAttribute(FolderName), name))
            return sub;
    }
    return nullptr;
}

// The result false does not tell a missing file from a damaged one. Code that will write the file
// back needs LoadPresetsForChange, which lets the error of a damaged file through.
bool ReadPresetsFile(const YString& path, const YString& prefix, YXmlItem& root)
{
    try {
        if (!path.IsEmpty() && YFile::Exists(path) && root.LoadFromFile(path))
            return true;
    } catch (const YException&) {
    }
    MakeEmptyRoot(root, prefix);
    return false;
}

void LoadPresetsForChange(const YString& path, const YString& prefix, YXmlItem& root)
{
    // An empty path goes to the loader instead of counting as a missing file.
    if ((path.IsEmpty() || YFile::Exists(path)) && root.LoadFromFile(path))
        return;
    // A missing file, or one without any element, holds nothing to lose.
    MakeEmptyRoot(root, prefix);
}

void WritePresetsFile(const YString& path, const YXmlItem& root)
{
    const YString folder = YPath::GetDirectoryPart(path);
    // A bare file name has no directory part, and then no folder is created.
    if (!folder.IsEmpty() && !YFile::DirectoryExists(folder))
        YFile::CreatePath(folder);
    root.SaveToFile(path, false, YString("utf-8"));
}

void LoadPackedOrPlain(YXmlItem& item, YMemoryStream& bytes, int64_t maxInflatedBytes)
{
    YMarkupLimits limits;
    limits.MaxInflatedBytes = maxInflatedBytes;
    const YXmlReader reader(limits);
    try {
        bytes.Seek(0, YStreamOrigin::Begin);
        if (reader.LoadPacked(item, bytes))
            return;
    } catch (const YException&) {
    }
    // The first attempt may have moved the position, so the plain reading has to start from the
    // beginning again. It stands outside the try block, which lets its error reach the caller.
    bytes.Seek(0, YStreamOrigin::Begin);
    if (!reader.Load(item, bytes))
        throw YException(YString(), YTranslate(YString("The XML does not contain any elements.")));
}

void DecodeHexadecimal(const YString& text, YMemoryStream& bytes)
{
    DecodePairs(text.GetLength(), bytes, [&](int64_t i) { return text.GetAt(static_cast<int>(i)); });
}

void DecodeHexadecimal(const uint8_t* text, int64_t count, YMemoryStream& bytes)
{
    // The bytes are unsigned, so values above 127 become characters 128 to 255 and stay valid
    // table indexes.
    DecodePairs(count, bytes, [&](int64_t i) { return static_cast<char16_t>(text[i]); });
}

YString EncodeHexadecimal(YMemoryStream& bytes)
{
    const int64_t size = bytes.GetSize();
    if (size <= 0)
        return YString();
    std::string text(static_cast<size_t>(size) * 2, '0');
    // Rewinding makes the result independent of the stream's position, which matters right after
    // the stream was written.
    bytes.Seek(0, YStreamOrigin::Begin);
    uint8_t buffer[4096];
    size_t at = 0;
    for (;;) {
        const int32_t got = bytes.Read(buffer, static_cast<int32_t>(sizeof buffer));
        if (got <= 0)
            break;
        for (int32_t i = 0; i < got; ++i) {
            text[at++] = YHexDigitChar(buffer[i] >> 4);
            text[at++] = YHexDigitChar(buffer[i]);
        }
    }
    // Cuts the text to what was really read, in case the stream delivered fewer bytes than its
    // size.
    text.resize(at);
    return YString::CopyFromAnsi(text.c_str(), static_cast<int>(text.size()));
}

int32_t StepPosition(int32_t current, int32_t step, int32_t n)
{
    // The sum is formed in 64 bits so that large steps cannot overflow. A negative sum is lifted
    // by 100 rounds: current 0, step -1, n 5 gives -1, then 499, and 499 % 5 = 4, the last
    // position. A sum still negative after that, such as -600 with n 5, ends at position 0.
    int64_t i = static_cast<int64_t>(current) + step;
    if (i < 0)
        i += static_cast<int64_t>(n) * 100;
    if (i < 0)
        i = 0;
    return static_cast<int32_t>(i % n);
}

int32_t MixCount(int32_t n, bool multi)
{
    // Half of the candidates, between 1 and 8: 10 gives 5, 1 gives 1, and from 16 on it is 8.
    if (multi)
        return std::clamp(n / 2, 1, 8);
    // Roughly the cube root, cut to a whole number and held between 1 and 5: 30 gives 3.1 and so
    // 3. The exponent lies just below one third, so 27 gives 2.9997 and counts as 2.
    return std::clamp(static_cast<int32_t>(std::pow(static_cast<double>(n), 0.3333)), 1, 5);
}

} // namespace YPresets
