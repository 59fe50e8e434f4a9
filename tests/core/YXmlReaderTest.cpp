// The reader's bounds and the errors of packed and failing inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <utility>

#include "core/YXmlItem.h"
#include "core/YXmlReader.h"
#include "support/YFailureMessage.h"
#include "system/YMemoryStream.h"
#include "system/YZLibStream.h"

namespace {

constexpr int32_t InvalidContents = 256;

// Bytes made on demand from their offset, so that huge inputs never sit in memory. The
// producer fills the buffer from the offset on and answers how many it gave (0 at the end).
class GeneratedStream : public YStream
{
public:
    using Producer = std::function<int32_t(int64_t offset, uint8_t* buffer, int32_t count)>;
    explicit GeneratedStream(Producer producer) : producer_(std::move(producer)) {}

    int32_t Read(void* buffer, int32_t count) override
    {
        const int32_t got = producer_(position_, static_cast<uint8_t*>(buffer), count);
        position_ += got;
        return got;
    }
    void Seek(int64_t offset, int32_t origin) override
    {
        position_ = origin == YStreamOrigin::Begin ? offset : position_ + offset;
    }
    int64_t GetPosition() override { return position_; }

private:
    Producer producer_;
    int64_t position_ = 0;
};

// head, then a body of `lines` copies of `line`, then tail.
GeneratedStream::Producer Repeated(const std::string& head, const std::string& line, int64_t lines,
                                   const std::string& tail)
{
    return [=](int64_t offset, uint8_t* buffer, int32_t count) {
        const int64_t bodyEnd = static_cast<int64_t>(head.size()) + static_cast<int64_t>(line.size()) * lines;
        const int64_t total = bodyEnd + static_cast<int64_t>(tail.size());
        int32_t n = 0;
        for (int64_t at = offset; n < count && at < total; ++at, ++n) {
            const int64_t h = static_cast<int64_t>(head.size());
            char c;
            if (at < h)
                c = head[static_cast<size_t>(at)];
            else if (at < bodyEnd)
                c = line[static_cast<size_t>((at - h) % static_cast<int64_t>(line.size()))];
            else
                c = tail[static_cast<size_t>(at - bodyEnd)];
            buffer[n] = static_cast<uint8_t>(c);
        }
        return n;
    };
}

struct Bytes : YMemoryStream
{
    explicit Bytes(const std::string& bytes)
    {
        if (!bytes.empty())
            Write(bytes.data(), static_cast<int32_t>(bytes.size()));
        Seek(0, YStreamOrigin::Begin);
    }
};

// The zlib form of everything the source gives.
void Pack(YStream& source, YMemoryStream& packed)
{
    YZLibStream packer(&packed, true, 100);
    source.CopyTo(packer);
    packer.Finish();
    packer.Close();
    packed.Seek(0, YStreamOrigin::Begin);
}

void Pack(const std::string& text, YMemoryStream& packed)
{
    Bytes source(text);
    Pack(source, packed);
}

std::string Times(int n, const std::string& piece)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += piece;
    return out;
}

YMarkupLimits SmallLimits()
{
    YMarkupLimits limits;
    limits.MaxLineUnits = 200;
    limits.MaxValueUnits = 100;
    limits.MaxNodes = 20;
    limits.MaxInflatedBytes = 4096;
    return limits;
}

std::string LoadFailure(const YXmlReader& reader, const std::string& text, bool packed = false)
{
    return YExpectFailure(InvalidContents, [&] {
        YXmlItem item;
        if (packed) {
            YMemoryStream stream;
            Pack(text, stream);
            reader.LoadPacked(item, stream);
        } else {
            Bytes stream(text);
            reader.Load(item, stream);
        }
    });
}

} // namespace

TEST(YXmlReaderTest, EachBoundRefusesTheFirstUnitPastIt)
{
    const YXmlReader reader(SmallLimits());
    const std::string x100 = std::string(100, 'x');
    struct Case
    {
        const char* what;
        std::string within;
        std::string past;
        const char* reason;
    };
    const Case cases[] = {
        {"text node", "<a>" + x100 + "</a>", "<a>" + x100 + "x</a>", "Text is too long."},
        {"text joined around a sub-element", "<a>" + std::string(49, 'x') + "<b/>" + std::string(50, 'x') + "</a>",
         "<a>" + std::string(50, 'x') + "<b/>" + std::string(50, 'x') + "</a>", "Text is too long."},
        {"attribute value", "<a v=\"" + x100 + "\"/>", "<a v=\"" + x100 + "x\"/>", "Text is too long."},
        {"comment", "<a><!--" + std::string(97, 'x') + "--></a>", "<a><!--" + x100 + "x--></a>", "Text is too long."},
        {"elements", "<r>" + Times(19, "<e/>") + "</r>", "<r>" + Times(20, "<e/>") + "</r>",
         "Too many elements or attributes."},
        {"attributes", "<r" + Times(19, " a=\"1\"") + "/>", "<r" + Times(20, " a=\"1\"") + "/>",
         "Too many elements or attributes."},
        {"line", "<a>\n" + std::string(200, ' ') + "\n</a>", "<a>\n" + std::string(201 + 1024, ' ') + "\n</a>",
         "Line is too long."},
    };
    for (const Case& c : cases) {
        YXmlItem item;
        Bytes within(c.within);
        EXPECT_NO_THROW(reader.Load(item, within)) << c.what;
        EXPECT_EQ(LoadFailure(reader, c.past), std::string("Invalid file contents. ") + c.reason) << c.what;
    }
}

TEST(YXmlReaderTest, PackedBombsStopAtTheirBound)
{
    const YXmlReader reader(SmallLimits());
    // Empty elements by the thousand, and inflated whitespace, each from a few hundred bytes.
    EXPECT_EQ(LoadFailure(reader, "<r>" + Times(5000, "<e/>\n") + "</r>", true),
              "Invalid file contents. Too many elements or attributes.");
    EXPECT_EQ(LoadFailure(reader, "<r>" + Times(100, std::string(99, ' ') + "\n") + "</r>", true),
              "Invalid file contents. Packed data is too large.");
    // Within the bound the same form loads.
    YXmlItem item;
    YMemoryStream small;
    Pack("<r>" + Times(10, "<e/>") + "</r>", small);
    ASSERT_TRUE(reader.LoadPacked(item, small));
    EXPECT_EQ(item.GetSubItemCount(), 10);
}

TEST(YXmlReaderTest, DocumentBoundsHoldForStreamedHugeInputs)
{
    // 65 MiB of blank lines packed into about 65 kB: refused once 64 MiB are inflated.
    GeneratedStream blanks(Repeated("<r>", std::string(1023, ' ') + "\n", 65 * 1024, "</r>"));
    YMemoryStream bomb;
    Pack(blanks, bomb);
    EXPECT_LT(bomb.GetSize(), 1 << 20);
    EXPECT_EQ(YExpectFailure(InvalidContents, [&] { YXmlItem().LoadPacked(bomb); }),
              "Invalid file contents. Packed data is too large.");

    // One text node of 16 Mi + 1 Ki characters, read from a stream that never holds it.
    GeneratedStream text(Repeated("<a>", std::string(1023, 'x') + "\n", 16 * 1024 + 1, "</a>"));
    EXPECT_EQ(YExpectFailure(InvalidContents, [&] { YXmlItem().Load(text); }),
              "Invalid file contents. Text is too long.");
}

TEST(YXmlReaderTest, PackedDataInATextIsBoundedToo)
{
    // 65 MiB of zeros kept as packed hexadecimal text of about 130 kB.
    GeneratedStream zeros([](int64_t offset, uint8_t* buffer, int32_t count) {
        const int64_t left = (int64_t{65} << 20) - offset;
        const int32_t n = left < count ? static_cast<int32_t>(left) : count;
        std::memset(buffer, 0, static_cast<size_t>(n > 0 ? n : 0));
        return n > 0 ? n : 0;
    });
    YXmlItem item("Data");
    item.WriteData(zeros, true);
    EXPECT_LT(item.Text.GetLength(), 1 << 20);
    YMemoryStream out;
    EXPECT_EQ(YExpectFailure(InvalidContents, [&] { item.ReadData(out, true); }),
              "Invalid file contents. Packed data is too large.");
    YXmlItem target;
    EXPECT_EQ(YExpectFailure(InvalidContents, [&] { item.LoadFromData(target, true); }),
              "Invalid file contents. Packed data is too large.");
}

TEST(YXmlReaderTest, PackedDocumentsReportTheirOwnErrors)
{
    // Too deep: the packed document's own error, not that of its bytes read as text.
    YMemoryStream deep;
    Pack(Times(1001, "<a>") + Times(1001, "</a>"), deep);
    EXPECT_EQ(YExpectFailure(InvalidContents, [&] { YXmlItem().LoadPacked(deep); }),
              "Invalid file contents. Elements are nested too deeply.");

    // Cut short: the inflater's error, never a partial tree.
    YMemoryStream whole;
    Pack("<r>" + Times(2000, "<e a=\"1\"/>\n") + "</r>", whole);
    std::string bytes(static_cast<size_t>(whole.GetSize()), '\0');
    whole.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    Bytes cut(bytes.substr(0, bytes.size() / 2));
    YXmlItem item;
    EXPECT_EQ(YExpectFailure(YStreamError::BadInput, [&] { item.LoadPacked(cut); }),
              "Source compressed stream has invalid content.");

    // Text that merely starts like zlib data is read as text.
    Bytes plain("<r v=\"1\"/>");
    ASSERT_TRUE(item.LoadPacked(plain));
    EXPECT_EQ(item.GetAttribute(YString("v")), YString("1"));
}

TEST(YXmlReaderTest, FailingStreamsAreReportedNotTakenForTheEnd)
{
    // A stream that fails after the first bytes of a document.
    const std::string start = "<r><a/><b/>";
    GeneratedStream failing([&](int64_t offset, uint8_t* buffer, int32_t count) -> int32_t {
        if (offset >= static_cast<int64_t>(start.size()))
            throw YException(YString(), YString("Disk went away."), 7);
        const int32_t n = std::min<int32_t>(count, static_cast<int32_t>(start.size() - static_cast<size_t>(offset)));
        std::memcpy(buffer, start.data() + offset, static_cast<size_t>(n));
        return n;
    });
    YXmlItem item;
    EXPECT_EQ(YExpectFailure(7, [&] { item.Load(failing); }), "Disk went away.");

    // Memory running out inside a load is the library's own failure.
    GeneratedStream exhausted([](int64_t, uint8_t*, int32_t) -> int32_t { throw std::bad_alloc(); });
    EXPECT_EQ(YFailureMessage([&] { item.Load(exhausted); }), "Out of memory.");
    GeneratedStream exhaustedPacked([](int64_t offset, uint8_t* buffer, int32_t) -> int32_t {
        if (offset > 0)
            throw std::bad_alloc();
        buffer[0] = 0x78;
        buffer[1] = 0xDA;
        return 2;
    });
    EXPECT_EQ(YFailureMessage([&] { item.LoadPacked(exhaustedPacked); }), "Out of memory.");
}
