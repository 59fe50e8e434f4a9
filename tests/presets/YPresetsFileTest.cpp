// The presets file's forms: the flat preset order, packing and unpacking, captions, and
// merging one presets tree into another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "presets/YPresetTestSupport.h"
#include "support/YFailureMessage.h"
#include "system/YZLibStream.h"

namespace {

// A packed preset whose data is the given bytes, as hexadecimal.
void SetPackedText(YXmlItem& preset, const std::string& bytes)
{
    // The bytes go in exactly as given, without compression, so a test can put plain XML or junk
    // where zlib data would sit. The caller sets the compressed mark itself.
    YMemoryStream stream;
    stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    preset.Text = YPresets::EncodeHexadecimal(stream);
}

// The flat order is not document order. A folder first lists its own presets, wherever they stand
// among its sub-folders, and only then descends.
TEST(YPresetsFile, FlatOrderTakesAFoldersPresetsBeforeItsSubFolders)
{
    YXmlItem root;
    AddPreset(root, "A");
    YXmlItem* x = AddFolder(root, "X");
    AddPreset(*x, "B");
    AddPreset(*AddFolder(*x, "Y"), "C");
    AddPreset(root, "D");
    // Other elements are not presets, whatever their case; "PRESET" is one.
    root.AddSubItem(YString("presets"));
    root.AddSubItem(YString("PRESET"))->SetAttribute(YString("value"), YString("E"));
    YArray<YXmlItem*> list;
    CollectPresets(root, list);
    // D was added after folder X but comes before X's B, and Y's C comes last because Y lies
    // inside X. E shows that the element name is matched without regard to case.
    EXPECT_EQ(Values(list), (std::vector<std::string>{"A", "D", "E", "B", "C"}));

    // Folders themselves are never listed, so a tree holding only an empty folder gives an empty
    // list.
    YXmlItem none;
    AddFolder(none, "Empty");
    YArray<YXmlItem*> empty;
    CollectPresets(none, empty);
    EXPECT_EQ(empty.GetCount(), 0);
}

// PackPresets works in place: the preset elements stay where they are and their content moves into
// their text. Its result counts the presets packed by this call, those in sub-folders included.
TEST(YPresetsFile, PackingPacksNamedPresetsOnceAndUnpacksThemWhole)
{
    YXmlItem root(YString("root"));
    YXmlItem* warm = AddPreset(root, "Warm");
    warm->SetAttribute(YString("ExchangeIndex"), YString("4"));
    warm->AddSubItem(YString("Settings"))->SetAttribute(YString("gain"), YString("0.5"));
    // Packing strips the attributes and children from warm itself, so the comparison needs a copy
    // taken beforehand.
    YXmlItem original;
    original.Assign(*warm);
    AddPreset(*AddFolder(root, "F"), "Cold");

    EXPECT_EQ(PackPresets(root), 2);
    // Only the name and the mark stay outside; the index moved into the data.
    EXPECT_EQ(warm->GetAttributeCount(), 2);
    EXPECT_EQ(warm->GetAttribute(YString("name")), YString("Warm"));
    EXPECT_EQ(warm->GetAttribute(YString("compressed")), YString("1"));
    EXPECT_EQ(warm->GetSubItemCount(), 0);
    // The data is text with two hexadecimal digits per byte. It opens with the bytes 78 DA, the
    // zlib header for the strongest compression level.
    EXPECT_EQ(warm->Text.Mid(0, 4), YString("78DA"));
    YXmlItem unpacked;
    YPresetManagerBase::UnpackPreset(*warm, unpacked);
    // The packed data holds the whole preset, its name included, so unpacking restores the index
    // and the Settings child, and the compressed mark is gone.
    EXPECT_EQ(Compact(unpacked), Compact(original));

    // Presets that carry the mark are skipped. Without that, a second pass would pack the packed
    // form again.
    const std::string once = Compact(root);
    EXPECT_EQ(PackPresets(root), 0);
    EXPECT_EQ(Compact(root), once);
}

// A preset with no name attribute stops the pass where it stands, and the result is 0 even if
// presets before it were already packed. A result of 0 therefore does not prove that the tree is
// unchanged.
TEST(YPresetsFile, APresetWithoutANameEndsThePackingPassWithNothingCounted)
{
    YXmlItem first(YString("root"));
    AddPreset(first, nullptr, "nameless");
    AddPreset(first, "Named");
    const std::string before = Compact(first);
    EXPECT_EQ(PackPresets(first), 0);
    EXPECT_EQ(Compact(first), before);

    // Presets before it stay packed; it and those after stay plain.
    YXmlItem later;
    YXmlItem* packed = AddPreset(later, "Packed");
    AddPreset(later, nullptr, "nameless");
    YXmlItem* plain = AddPreset(later, "Plain");
    EXPECT_EQ(PackPresets(later), 0);
    EXPECT_TRUE(packed->HasAttribute(YString("compressed")));
    EXPECT_FALSE(plain->HasAttribute(YString("compressed")));
}

TEST(YPresetsFile, UnpackingReadsEveryFormOfPackedData)
{
    // The usual form: the element is saved through zlib and the compressed bytes are then written
    // as hexadecimal.
    YXmlItem zlib;
    {
        YXmlItem inner(YString("preset"));
        inner.SetAttribute(YString("value"), YString("packed"));
        YMemoryStream stream;
        inner.SavePacked(stream);
        zlib.Text = YPresets::EncodeHexadecimal(stream);
    }
    const std::string plainXml = "<?xml version=\"1.0\" encoding=\"utf-8\"?><preset value=\"plain\"/>";
    YXmlItem plainInHex;
    SetPackedText(plainInHex, plainXml);
    YXmlItem lowerCase;
    SetPackedText(lowerCase, plainXml);
    // The added F makes the number of digits odd. Half a byte cannot be decoded, so the XML still
    // ends at its closing bracket.
    lowerCase.Text = lowerCase.Text.ToLower() + YString("F"); // an odd last digit is dropped
    struct Case
    {
        YXmlItem* preset;
        const char* value;
    } cases[] = {{&zlib, "packed"}, {&plainInHex, "plain"}, {&lowerCase, "plain"}};
    for (const Case& c : cases) {
        // The mark makes UnpackPreset read the text as data. Without it the element would just be
        // copied, as the last case of this test shows.
        c.preset->SetAttribute(YString("compressed"), YString("1"));
        YXmlItem result;
        YPresetManagerBase::UnpackPreset(*c.preset, result);
        EXPECT_EQ(result.GetAttribute(YString("value")), YString::CopyFromAnsi(c.value));
    }

    YXmlItem badDigit;
    badDigit.SetAttribute(YString("compressed"), YString("1"));
    // 78 is a valid byte but X is no hexadecimal digit, so this fails on the digits, before the
    // content matters.
    badDigit.Text = YString("78DX");
    YXmlItem result;
    EXPECT_EQ(YExpectFailure(0, [&] { YPresetManagerBase::UnpackPreset(badDigit, result); }),
              "Invalid character to be converted to a number.");
    YXmlItem garbage;
    garbage.SetAttribute(YString("compressed"), YString("1"));
    // Here the digits are valid and the decoded content is at fault. Only the exception type is
    // checked, not its message.
    SetPackedText(garbage, "neither zlib nor XML");
    EXPECT_THROW(YPresetManagerBase::UnpackPreset(garbage, result), YException);

    // A plain preset is copied as it stands.
    YXmlItem plain(YString("preset"));
    plain.SetAttribute(YString("value"), YString("as is"));
    plain.AddSubItem(YString("child"));
    // The result element has been through two failed unpackings by now. The equality also shows
    // that nothing from them is left in it.
    YPresetManagerBase::UnpackPreset(plain, result);
    EXPECT_EQ(Compact(result), Compact(plain));
}

// An empty name and a missing name differ: the first gets the substitute caption, the second makes
// the call return false without creating any content.
TEST(YPresetsFile, CaptionsNameThePresetOrSayItIsUnnamed)
{
    YXmlItem named;
    named.SetAttribute(YString("name"), YString("Warm"));
    YXmlItem empty;
    empty.SetAttribute(YString("name"), YString());
    YXmlItem nameless;
    YContentRef content;
    ASSERT_TRUE(GetPresetCaption(named, content));
    EXPECT_EQ(content.GetText(), YString("Warm"));
    ASSERT_TRUE(GetPresetCaption(empty, content));
    EXPECT_EQ(content.GetText(), YString("Unnamed preset"));
    YContentRef untouched;
    EXPECT_FALSE(GetPresetCaption(nameless, untouched));
    EXPECT_FALSE(untouched);
}

TEST(YPresetsFile, MergingAddsWhatTheTargetLacksAndMarksIt)
{
    YXmlItem target(YString("root"));
    AddPreset(target, "Same");
    YXmlItem* shared = AddFolder(target, "Shared");
    AddPreset(*shared, "Inside");

    YXmlItem source;
    AddPreset(source, "SAME", "not taken"); // the name exists in another case
    AddPreset(source, "Twice", "first");    // a new name arrives as often as it comes
    AddPreset(source, "Twice", "second");
    // Folders are matched by name without regard to case, so this one merges into Shared instead
    // of arriving as a second folder.
    YXmlItem* sharedSource = AddFolder(source, "shared");
    AddPreset(*sharedSource, "Inside", "not taken");
    AddPreset(*sharedSource, "New inside");
    YXmlItem* fresh = AddFolder(source, "Fresh");
    // An index the preset brings along does not survive: the merge writes its own number, 7, over
    // this 1.
    AddPreset(*fresh, "One")->SetAttribute(YString("ExchangeIndex"), YString("1"));
    AddPreset(*AddFolder(*fresh, "Deeper"), "Two");
    AddPreset(*AddFolder(source, nullptr), "In a folder without a name");

    // The five are first, second, New inside, One and Two. The preset in the nameless folder is
    // neither counted nor added.
    EXPECT_EQ(MergePresetTrees(target, source, 7), 5);
    YArray<YXmlItem*> list;
    CollectPresets(target, list);
    EXPECT_EQ(Values(list),
              (std::vector<std::string>{"Same", "first", "second", "Inside", "New inside", "One", "Two"}));
    // Positions 0 and 3 are Same and Inside, which the target already had. They keep their values
    // and get no index, which reads as an empty string.
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        const bool arrived = i != 0 && i != 3;
        EXPECT_EQ(list[i]->GetAttribute(YString("ExchangeIndex")), arrived ? YString("7") : YString()) << i;
    }

    // The same presets again add nothing.
    YXmlItem copy;
    copy.Assign(target);
    EXPECT_EQ(MergePresetTrees(target, copy, 8), 0);

    YXmlItem nameless;
    AddPreset(nameless, nullptr, "x");
    // The nameless preset is in the target this time. Names there are needed for the comparison,
    // so a missing one is an error and not a mismatch.
    EXPECT_EQ(YExpectFailure(0, [&] { MergePresetTrees(nameless, source, 1); }),
              "Could not find required attribute (name).");
}

// The result counts the presets written, not those visited: with false only Own lacks an index,
// giving 1, and with true both are written, giving 2.
TEST(YPresetsFile, SettingExchangeIndicesOverwritesOnlyWhenAsked)
{
    YXmlItem root;
    AddPreset(root, "Marked")->SetAttribute(YString("ExchangeIndex"), YString("3"));
    AddPreset(*AddFolder(root, "F"), "Own");
    EXPECT_EQ(SetExchangeIndex(root, false, YString("0")), 1);
    YArray<YXmlItem*> list;
    CollectPresets(root, list);
    EXPECT_EQ(list[0]->GetAttribute(YString("ExchangeIndex")), YString("3"));
    EXPECT_EQ(list[1]->GetAttribute(YString("ExchangeIndex")), YString("0"));
    EXPECT_EQ(SetExchangeIndex(root, true, YString("9")), 2);
    EXPECT_EQ(list[0]->GetAttribute(YString("ExchangeIndex")), YString("9"));
}

// GoogleTest does not allow TEST and TEST_F in one suite, so the tests that need the fixture's
// folder and manager get a suite name of their own.
class YPresetsFileOnDisk : public PresetTest
{};

TEST_F(YPresetsFileOnDisk, MergingFilesWritesTheTargetOnlyWhenPresetsWereAdded)
{
    YXmlItem root(RootName());
    AddPreset(root, "Kept");
    Save(root);
    const std::string source = folder.Posix("source.xml");
    // The root element is called x here and in the later source, so the source's root name plays
    // no part in the merge. The name kept matches Kept despite its case.
    WriteFile(source, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<x><preset name=\"kept\"/></x>\n");
    const YString targetPath = manager.GetPresetsFilePath();
    const std::string before = PresetsText();
    EXPECT_EQ(MergePresetFiles(targetPath, YString::CopyFromAnsi(source.c_str()), 0), 0);
    EXPECT_EQ(PresetsText(), before);

    WriteFile(source, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<x><preset name=\"Added\"/></x>\n");
    EXPECT_EQ(MergePresetFiles(targetPath, YString::CopyFromAnsi(source.c_str()), 0), 1);
    EXPECT_NE(PresetsText().find("name=\"Added\""), std::string::npos);
    // A source that cannot be found throws; it is not treated as an empty tree with nothing to
    // add.
    EXPECT_THROW(MergePresetFiles(targetPath, YString::CopyFromAnsi(folder.Posix("missing.xml").c_str()), 0),
                 YException);
}

} // namespace
