/*
 * Checks that a style's archive survives saving and loading, and that a failed load leaves the old
 * one in use. SaveResources and GetResources throw until LoadResources has succeeded once. The
 * round trip goes through a memory stream into a second style, so nothing can be left over from
 * the first.
 */
#include "gui/styles/YBaseStyle.h"

#include "core/YResourceArchive.h"
#include "system/YMemoryStream.h"

#include <gtest/gtest.h>

#include "support/YFailureMessage.h"
#include "support/YStyleTestKit.h"

namespace {

// Reads from the current position in blocks of up to 64 bytes until a read gives zero or less.
// Appending by length keeps zero bytes in the data.
std::string ReadAll(YStream& stream)
{
    std::string out;
    char buffer[64];
    for (int32_t n; (n = stream.Read(buffer, sizeof(buffer))) > 0;)
        out.append(buffer, static_cast<size_t>(n));
    return out;
}

} // namespace

TEST(YBaseStyleResourcesTest, AFreshStyleHasNoResources)
{
    YTestBaseStyle style;
    YMemoryStream stream;
    EXPECT_EQ(YFailureMessage([&] { style.SaveResources(stream); }), "Style resources have not been loaded.");
    EXPECT_EQ(YFailureMessage([&] { style.GetResources(); }), "Style resources have not been loaded.");
}

TEST(YBaseStyleResourcesTest, SavedResourcesLoadBackWithTheSameIndexAndBytes)
{
    YTestBaseStyle style;
    // One entry is stored plainly and one compressed, so both ways of reading are covered.
    YLoadStyleArchive(style,
                      YBuildStyleArchive("<style iconcolor=\"102030\"/>",
                                         {{"one", "first", false, {{"hotx", "3"}}}, {"two", "second", true, {}}}));
    YMemoryStream saved;
    style.SaveResources(saved);
    // Saving leaves the position behind the written data, so loading without this would begin at
    // the end.
    saved.Seek(0, YStreamOrigin::Begin);

    YTestBaseStyle copy;
    copy.LoadResources(saved);
    YResourceArchive& archive = copy.GetResources();
    EXPECT_EQ(archive.GetIndex().GetAttribute(YString("iconcolor")).ToStdString(), "102030");
    ASSERT_EQ(archive.GetEntryCount(), 2);
    YResourceEntry* one = archive.GetResource(YString("one"));
    EXPECT_EQ(ReadAll(one->GetReadStream()), "first");
    EXPECT_EQ(one->Item->GetAttribute(YString("hotx")).ToStdString(), "3");
    EXPECT_EQ(ReadAll(archive.GetResource(YString("two"))->GetReadStream()), "second");
}

TEST(YBaseStyleResourcesTest, AFailingLoadKeepsThePreviousArchive)
{
    YTestBaseStyle style;
    YLoadStyleArchive(style, YBuildStyleArchive("<style name=\"kept\"/>", {{"one", "first", false, {}}}));
    // Comparing addresses shows that the archive object itself stays, not an equal copy.
    YResourceArchive* before = &style.GetResources();

    // The first input is wrong from its start, while the second begins as a real archive and ends
    // after 20 bytes.
    const std::string truncated = YBuildStyleArchive("<style/>", {{"x", "0123456789", false, {}}}).substr(0, 20);
    for (const std::string& bad : {std::string("not an archive"), truncated}) {
        EXPECT_THROW(YLoadStyleArchive(style, bad), YException);
        EXPECT_EQ(&style.GetResources(), before);
        EXPECT_EQ(style.GetResources().GetIndex().GetAttribute(YString("name")).ToStdString(), "kept");
        EXPECT_EQ(ReadAll(style.GetResources().GetResource(YString("one"))->GetReadStream()), "first");
    }
}
