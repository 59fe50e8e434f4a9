#include "core/YResourceArchive.h"
#include "system/YModule.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>

namespace {

void PutWord(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::string Archive(const std::string& index, const std::string& blob)
{
    std::string out;
    PutWord(out, 0);
    PutWord(out, static_cast<uint32_t>(index.size()));
    PutWord(out, static_cast<uint32_t>(blob.size()));
    return out + index + blob;
}

std::string Deflate(const std::string& text)
{
    uLongf size = compressBound(text.size());
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()), text.size(), 9);
    out.resize(size);
    return out;
}

void Feed(YMemoryStream& stream, const std::string& bytes)
{
    stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    stream.Seek(0, YStreamOrigin::Begin);
}

std::string ReadAll(YStream& stream)
{
    std::string out;
    char buffer[97];
    for (int32_t n; (n = stream.Read(buffer, sizeof(buffer))) > 0;)
        out.append(buffer, static_cast<size_t>(n));
    return out;
}

std::string Message(const YException& e)
{
    return e.GetMessage().ToStdString();
}

const std::string kPlainIndex = "<?xml version=\"1.0\" encoding=\"utf-8\"?><solution><resources>"
                                "<xresource id=\"ystyle\" filename=\"ystyle.yrf\"/>"
                                "<resource id=\"alpha\" offset=\"0\" size=\"5\"/>"
                                "<other id=\"skipped\" offset=\"0\" size=\"1\"/>"
                                "<RESOURCEeq id=\"Beta\" offset=\"5\" size=\"3\" hotx=\"4\"/>"
                                "</resources></solution>";
const std::string kBlob = "HELLOxyz";

} // namespace

TEST(YResourceArchive, LoadsEntriesWhoseNamesBeginWithResource)
{
    YMemoryStream stream;
    Feed(stream, Archive(kPlainIndex, kBlob));
    YResourceArchive archive;
    archive.LoadFromStream(stream);
    ASSERT_EQ(archive.GetEntryCount(), 2);
    EXPECT_EQ(archive.GetEntryAt(0)->Name.ToStdString(), "alpha");
    EXPECT_EQ(archive.GetEntryAt(1)->Name.ToStdString(), "Beta");
    EXPECT_EQ(archive.GetEntryAt(1)->Item->GetAttribute(YString("hotx")).ToStdString(), "4");
    EXPECT_FALSE(archive.IsBorrowed());
    EXPECT_FALSE(archive.HasResource(YString("ystyle")));
    EXPECT_TRUE(archive.HasResource(YString("BETA")));
}

TEST(YResourceArchive, GetResourceIgnoresCaseAndRewinds)
{
    YMemoryStream stream;
    Feed(stream, Archive(kPlainIndex, kBlob));
    YResourceArchive archive;
    archive.LoadFromStream(stream);
    YResourceEntry* entry = archive.GetResource(YString("ALPHA"));
    EXPECT_EQ(ReadAll(entry->GetMemoryStream()), "HELLO");
    EXPECT_EQ(archive.GetResource(YString("alpha"))->MemoryStream.GetPosition(), 0);
    EXPECT_EQ(ReadAll(archive.GetResource(YString("beta"))->GetReadStream()), "xyz");
    try {
        archive.GetResource(YString("x"));
        FAIL();
    } catch (const YException& e) {
        EXPECT_EQ(Message(e), "Cannot find requested resource (x).");
        EXPECT_EQ(e.GetCode(), 0);
    }
}

TEST(YResourceArchive, SaveThenLoadGivesTheSameEntriesAndBytes)
{
    YMemoryStream source;
    Feed(source, Archive(kPlainIndex, kBlob));
    YResourceArchive first;
    first.LoadFromStream(source);

    YMemoryStream saved;
    first.Save(saved);
    saved.Seek(0, YStreamOrigin::Begin);
    const std::string bytes = ReadAll(saved);
    ASSERT_GT(bytes.size(), 12u + kBlob.size());
    EXPECT_EQ(static_cast<unsigned char>(bytes[12]), 0x78); // the index is zlib-packed
    EXPECT_EQ(bytes.substr(bytes.size() - kBlob.size()), kBlob);

    saved.Seek(0, YStreamOrigin::Begin);
    YResourceArchive second;
    second.LoadFromStream(saved);
    ASSERT_EQ(second.GetEntryCount(), first.GetEntryCount());
    for (int32_t i = 0; i < first.GetEntryCount(); ++i) {
        EXPECT_EQ(second.GetEntryAt(i)->Name, first.GetEntryAt(i)->Name);
        EXPECT_EQ(ReadAll(second.GetEntryAt(i)->GetReadStream()), ReadAll(first.GetEntryAt(i)->GetReadStream()));
    }
}

TEST(YResourceArchive, CompressedEntryInflatesAndRefusesTheMemoryStream)
{
    const std::string text = "a style description, a style description, a style description";
    const std::string packed = Deflate(text);
    const std::string index = "<solution><resources>"
                              "<resource id=\"plain\" offset=\"0\" size=\"2\"/>"
                              "<resource id=\"ystyle\" offset=\"2\" size=\"" +
                              std::to_string(packed.size()) + "\" compressed=\"1\"/></resources></solution>";
    YMemoryStream stream;
    Feed(stream, Archive(index, "ab" + packed));
    YResourceArchive archive;
    archive.LoadFromStream(stream);
    YResourceEntry* entry = archive.GetResource(YString("ystyle"));
    EXPECT_TRUE(entry->Compressed);
    EXPECT_EQ(ReadAll(entry->GetReadStream()), text);
    EXPECT_EQ(ReadAll(entry->GetReadStream()), text); // reading again starts over
    try {
        entry->GetMemoryStream();
        FAIL();
    } catch (const YException& e) {
        EXPECT_EQ(Message(e), "Attempt to attach compressed resource using memory-stream.");
    }
    EXPECT_FALSE(archive.GetResource(YString("plain"))->Compressed);
    EXPECT_EQ(ReadAll(archive.GetResource(YString("plain"))->GetMemoryStream()), "ab");
}

TEST(YResourceArchive, DamagedArchivesFailWithTheReadError)
{
    auto entry = [](const char* offset, const char* size) {
        return std::string("<solution><resources><resource id=\"a\" offset=\"") + offset + "\" size=\"" + size +
               "\"/></resources></solution>";
    };
    const std::string good = Archive(entry("0", "4"), "1234");
    std::string hugeIndex;
    PutWord(hugeIndex, 0);
    PutWord(hugeIndex, 0x7FFFFFF0u);
    PutWord(hugeIndex, 0);
    std::string negativeLength;
    PutWord(negativeLength, 0);
    PutWord(negativeLength, 0xFFFFFFFFu);
    PutWord(negativeLength, 0);
    const std::string cases[] = {
        good.substr(0, 7),                 // short header
        good.substr(0, 20),                // short index
        good.substr(0, good.size() - 1),   // short blob
        hugeIndex,                         // index longer than the stream
        negativeLength,                    // a length word beyond the signed range
        Archive(entry("-1", "2"), "1234"), // negative offset
        Archive(entry("0", "-2"), "1234"), // negative size
        Archive(entry("2", "3"), "1234"),  // runs past the blob
        Archive(entry("5", "0"), "1234"),  // starts past the blob
    };
    for (const std::string& bytes : cases) {
        YMemoryStream stream;
        Feed(stream, bytes);
        YResourceArchive archive;
        try {
            archive.LoadFromStream(stream);
            ADD_FAILURE() << "loaded " << bytes.size() << " bytes";
        } catch (const YException& e) {
            EXPECT_EQ(Message(e), "Could not read required data from stream.");
            EXPECT_EQ(e.GetCode(), 256);
        }
        // Attaching views in place and checks the same bounds.
        YMemoryStream view;
        view.Attach(const_cast<char*>(bytes.data()), static_cast<int32_t>(bytes.size()));
        YResourceArchive attached;
        EXPECT_THROW(attached.Attach(view), YException);
    }
}

TEST(YResourceArchive, MissingAttributeKeepsTheEntriesBuiltBeforeIt)
{
    const std::string index = "<solution><resources><resource id=\"a\" offset=\"0\" size=\"1\"/>"
                              "<resource id=\"b\" offset=\"1\"/></resources></solution>";
    YMemoryStream stream;
    Feed(stream, Archive(index, "12"));
    YResourceArchive archive;
    try {
        archive.LoadFromStream(stream);
        FAIL();
    } catch (const YException& e) {
        EXPECT_EQ(Message(e), "Could not find required attribute (size).");
    }
    EXPECT_EQ(archive.GetEntryCount(), 1);
}

TEST(YResourceArchive, AttachViewsTheBlockWithoutCopying)
{
    const std::string bytes = Archive(kPlainIndex, kBlob);
    YMemoryStream stream;
    stream.Attach(const_cast<char*>(bytes.data()), static_cast<int32_t>(bytes.size()));
    YResourceArchive archive;
    archive.Attach(stream);
    EXPECT_TRUE(archive.IsBorrowed());
    EXPECT_EQ(archive.GetData(), reinterpret_cast<const uint8_t*>(bytes.data()) + 12 + kPlainIndex.size());
    EXPECT_EQ(archive.GetResource(YString("beta"))->MemoryStream.GetDataAtPosition(), archive.GetData() + 5);
    archive.Clear();
    EXPECT_EQ(archive.GetEntryCount(), 0);
    EXPECT_EQ(archive.GetIndex().GetSubItemCount(), 0);
    EXPECT_EQ(archive.GetData(), nullptr);
    EXPECT_FALSE(archive.IsBorrowed());
}

TEST(YResourceArchive, BuiltInBlockHoldsTheStandardImages)
{
    ASSERT_NE(YGlobalResourceBlock, nullptr);
    EXPECT_EQ(YGlobalResourceBlockSize, 41958);
    YMemoryStream stream;
    stream.Attach(const_cast<void*>(YGlobalResourceBlock), YGlobalResourceBlockSize);
    YResourceArchive archive;
    archive.Attach(stream);
    ASSERT_EQ(archive.GetEntryCount(), 28);
    EXPECT_EQ(archive.GetDataSize(), 40210);
    EXPECT_EQ(archive.GetIndex().Name.ToStdString(), "solution");
    EXPECT_EQ(archive.GetEntryAt(0)->Name.ToStdString(), "logo");
    EXPECT_EQ(archive.GetEntryAt(0)->Item->Name.ToStdString(), "resource");
    EXPECT_EQ(archive.GetEntryAt(1)->Item->Name.ToStdString(), "resourceMultiBand");
    EXPECT_EQ(archive.GetEntryAt(27)->Name.ToStdString(), "Eqeqpoint10");
    EXPECT_FALSE(archive.HasResource(YString("ystyle")));

    struct Image
    {
        const char* name;
        int width, height, bytes;
        bool footer;
    };
    const Image images[] = {
        {"logo", 32, 32, 4140, true},
        {"MultiBandSolo1", 11, 11, 528, true},
        {"Eqpeak", 26, 16, 1682, false},
        {"Eqeqpoint7", 19, 19, 1462, false},
    };
    for (const Image& image : images) {
        YResourceEntry* entry = archive.GetResource(YString::BorrowStatic(image.name));
        const uint8_t* data = entry->GetMemoryStream().GetDataAtPosition();
        EXPECT_GE(data, static_cast<const uint8_t*>(YGlobalResourceBlock)) << image.name;
        EXPECT_LT(data, static_cast<const uint8_t*>(YGlobalResourceBlock) + YGlobalResourceBlockSize);
        ASSERT_EQ(entry->MemoryStream.GetSize(), image.bytes) << image.name;
        EXPECT_EQ(data[2], 2); // uncompressed true colour
        EXPECT_EQ(data[12] | (data[13] << 8), image.width);
        EXPECT_EQ(data[14] | (data[15] << 8), image.height);
        EXPECT_EQ(data[16], 32);
        const bool footer = std::memcmp(data + image.bytes - 18, "TRUEVISION-XFILE.", 18) == 0;
        EXPECT_EQ(footer, image.footer) << image.name;
    }
}
