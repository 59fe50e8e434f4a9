// Reading and writing XML documents: the lenient parser, both layouts byte for byte, the
// packed document form, data kept as hexadecimal text, and files.
#include <gtest/gtest.h>

#include "support/YScratchFolder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/YEncoding.h"
#include "core/YMLParser.h"
#include "core/YObject.h"
#include "core/YXmlItem.h"
#include "support/YFailureMessage.h"
#include "system/YClipboard.h"
#include "system/YMemoryStream.h"

namespace {

std::string Str(const YString& s)
{
    return s.ToStdString();
}

// A memory stream holding the bytes, positioned at the start.
struct StreamOf : YMemoryStream
{
    explicit StreamOf(const std::string& bytes)
    {
        if (!bytes.empty())
            Write(bytes.data(), static_cast<int32_t>(bytes.size()));
        Seek(0, YStreamOrigin::Begin);
    }
};

std::string BytesOf(YMemoryStream& stream)
{
    const int32_t size = static_cast<int32_t>(stream.GetSize());
    std::string out(static_cast<size_t>(size), '\0');
    stream.Seek(0, YStreamOrigin::Begin);
    if (size > 0)
        stream.Read(out.data(), size);
    return out;
}

bool Parse(YXmlItem& item, const std::string& xml)
{
    StreamOf stream(xml);
    return item.Load(stream);
}

std::string Written(const YXmlItem& item, bool compact, const YString& encoding = YString("utf-8"))
{
    YMemoryStream stream;
    item.Write(stream, compact, encoding);
    return BytesOf(stream);
}

// The failure's message and code, or "" when the parse succeeds.
std::string ParseError(const std::string& xml, int32_t* code = nullptr)
{
    YXmlItem item;
    try {
        Parse(item, xml);
    } catch (const YException& e) {
        if (code != nullptr)
            *code = e.GetCode();
        return Str(e.GetMessage());
    }
    return "";
}

const char Declaration[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

// A tree equal in names, texts, attributes (in order) and sub-items.
void ExpectSameTree(const YXmlItem& a, const YXmlItem& b)
{
    EXPECT_EQ(Str(a.Name), Str(b.Name));
    EXPECT_EQ(Str(a.Text), Str(b.Text));
    ASSERT_EQ(a.GetAttributeCount(), b.GetAttributeCount()) << Str(a.Name);
    for (int32_t i = 0; i < a.GetAttributeCount(); ++i) {
        EXPECT_EQ(Str(a.GetAttributeAt(i).Name), Str(b.GetAttributeAt(i).Name));
        EXPECT_EQ(a.GetAttributeAt(i).Value, b.GetAttributeAt(i).Value);
    }
    ASSERT_EQ(a.GetSubItemCount(), b.GetSubItemCount()) << Str(a.Name);
    for (int32_t i = 0; i < a.GetSubItemCount(); ++i)
        ExpectSameTree(*a.GetSubItemAt(i), *b.GetSubItemAt(i));
}

// A settings document of the kind the plug-in writes.
void BuildSettings(YXmlItem& root)
{
    root.Name = "settings";
    root.SetAttribute("Version", 1);
    root.GetSubItem("Preset")->Text = "a b";
    YXmlItem* parameters = root.GetSubItem("Parameters");
    for (int i = 0; i < 40; ++i) {
        YXmlItem* p = parameters->AddSubItem("Parameter");
        p->SetAttribute("Index", i);
        p->SetAttribute("Value", i / 7.0);
        p->SetAttribute("Name", YString(u"Gain & \"level\" <\u00e9>"));
    }
}

} // namespace

// --- Reading ---

TEST(YXmlReadWriteTest, TextIsFoldedAndJoined)
{
    YXmlItem item;
    ASSERT_TRUE(Parse(item, "<a>  one \t two\n   three  <b/>  four <!-- c --> five<![CDATA[ <x>&amp; ]]></a>"));
    EXPECT_EQ(Str(item.Name), "a");
    EXPECT_EQ(Str(item.Text), "one two three four five <x>&amp;");
    ASSERT_EQ(item.GetSubItemCount(), 1);
    EXPECT_EQ(Str(item.GetSubItemAt(0)->Name), "b");
}

TEST(YXmlReadWriteTest, AttributeValuesAndEntities)
{
    YXmlItem item;
    ASSERT_TRUE(Parse(item, "<r z=\"a&amp;b\" y=\"line\none\" x=\"l&#10;f\" w=\"&amp;lt;\" "
                            "v=\"&AMP;&nbsp;&#65;\" u=\"it's\" b=plain>&LT;&gt;&#13;</r>"));
    EXPECT_EQ(Str(item.GetAttribute("z")), "a&b");
    EXPECT_EQ(Str(item.GetAttribute("b")), "plain"); // an unquoted value ends at a special character
    EXPECT_EQ(Str(item.GetAttribute("y")), "lineone");
    EXPECT_EQ(Str(item.GetAttribute("x")), "l\nf");
    EXPECT_EQ(Str(item.GetAttribute("w")), "&lt;");
    EXPECT_EQ(Str(item.GetAttribute("v")), "&&nbsp;&#65;");
    EXPECT_EQ(Str(item.GetAttribute("u")), "it's");
    // Attributes are stored sorted whatever their order in the text.
    EXPECT_EQ(Str(item.GetAttributeAt(0).Name), "b");
    EXPECT_EQ(Str(item.GetAttributeAt(item.GetAttributeCount() - 1).Name), "z");
    EXPECT_EQ(Str(item.Text), "<>");

    // A repeated name keeps both, the later one first.
    YXmlItem twice;
    ASSERT_TRUE(Parse(twice, "<r a=\"1\" A=\"2\"/>"));
    ASSERT_EQ(twice.GetAttributeCount(), 2);
    EXPECT_EQ(Str(twice.GetAttributeAt(0).Value), "2");
}

TEST(YXmlReadWriteTest, ReferencesDecodeWhereverTheyLieInAValue)
{
    // Each reference at every place of the scan's sixteen-byte steps, in a tag with plain
    // values and a reference right after it: read as the decoding of the text says.
    struct Reference
    {
        const char* bytes;
        const char16_t* units;
    };
    const Reference references[] = {
        {"&amp;", u"&amp;"},   {"&LT;", u"&LT;"},           {"&gt", u"&gt"},
        {"&am", u"&am"},       {"&#10;", u"&#10;"},         {"&quot;x", u"&quot;x"},
        {"&nbsp;", u"&nbsp;"}, {"&\xC3\xA9;", u"&\u00e9;"}, {"&amp\xC3\xA9", u"&amp\u00e9"},
    };
    for (const Reference& reference : references) {
        for (size_t offset = 0; offset < 40; ++offset) {
            const std::string value = std::string(offset, 'v') + reference.bytes + "tail";
            const std::u16string units = std::u16string(offset, u'v') + reference.units + u"tail";
            YXmlItem item;
            ASSERT_TRUE(Parse(item, "<r a=\"plain\" b=\"" + value + "\" c=\"&amp;\" d=\"x\"/>"));
            const YString expected = YXmlDecodeEntities(YXmlEntityTable(), YString(units.c_str()));
            EXPECT_EQ(item.GetAttribute("b"), expected) << value;
            EXPECT_EQ(Str(item.GetAttribute("a")), "plain");
            EXPECT_EQ(Str(item.GetAttribute("c")), "&");
            EXPECT_EQ(Str(item.GetAttribute("d")), "x");
        }
    }
}

// Elements that repeat their attributes with other values, names in and out of order,
// accented and long names, and values whose ends fall on either side of eight units.
TEST(YXmlReadWriteTest, RepeatedElementsKeepTheirOwnNamesAndValues)
{
    YXmlItem item;
    ASSERT_TRUE(Parse(item, "<list>"
                            "<e Name=\"first value!\" Value=\"0.0769230769231\" \xC3\x89mile=\"1\" emile=\"2\"/>"
                            "<e Name=\"first value!\" Value=\"0.1538461538462\" \xC3\x89mile=\"3\" Zed=\"x y\"/>"
                            "<e Value=\"0.0769230769231&amp;more than eight\" Name=\"12345678\"/>"
                            "<AnElementNameLongerThanThirtyTwoUnits a=\"1\">one two  three\tfour"
                            "</AnElementNameLongerThanThirtyTwoUnits></list>"));
    ASSERT_EQ(item.GetSubItemCount(), 4);
    const auto attributes = [&item](int32_t index) {
        std::string out;
        const YXmlItem* e = item.GetSubItemAt(index);
        for (int32_t i = 0; i < e->GetAttributeCount(); ++i)
            out += Str(e->GetAttributeAt(i).Name) + "=" + Str(e->GetAttributeAt(i).Value) + ";";
        return out;
    };
    // Namesakes without regard to case and accents: the later one first.
    EXPECT_EQ(attributes(0), "emile=2;\xC3\x89mile=1;Name=first value!;Value=0.0769230769231;");
    EXPECT_EQ(attributes(1), "\xC3\x89mile=3;Name=first value!;Value=0.1538461538462;Zed=x y;");
    EXPECT_EQ(attributes(2), "Name=12345678;Value=0.0769230769231&more than eight;");
    const YXmlItem* last = item.GetSubItemAt(3);
    EXPECT_EQ(Str(last->Name), "AnElementNameLongerThanThirtyTwoUnits");
    EXPECT_EQ(Str(last->Text), "one two three four");
    EXPECT_EQ(attributes(3), "a=1;");
}

TEST(YXmlReadWriteTest, PrologueAndTrailerAreSkipped)
{
    YXmlItem item("old");
    item.SetAttribute("stale", 1);
    ASSERT_TRUE(Parse(item, "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE x SYSTEM \"y\">\n"
                            "<!-- a comment -->\n<root k=\"v\"><c/></root>\n<broken <<< & text"));
    EXPECT_EQ(Str(item.Name), "root");
    EXPECT_EQ(item.GetAttributeCount(), 1);
    EXPECT_EQ(Str(item.Text), "");
    EXPECT_EQ(item.GetSubItemCount(), 1);

    // An instruction closed like an empty element opens nothing.
    YXmlItem instruction;
    ASSERT_TRUE(Parse(instruction, "<?pi x=\"1\"/><r><s/></r>"));
    EXPECT_EQ(Str(instruction.Name), "r");
    EXPECT_EQ(instruction.GetSubItemCount(), 1);

    // Input that ends inside open elements keeps what was read.
    YXmlItem open;
    ASSERT_TRUE(Parse(open, "<a><b x=\"1\">text<c>"));
    EXPECT_EQ(Str(open.GetRequiredSubItem("b")->Text), "text");
    EXPECT_NE(open.GetRequiredSubItem("b")->FindSubItem("c"), nullptr);
}

TEST(YXmlReadWriteTest, DeclaredEncodingSwitchesTheDecoder)
{
    YXmlItem item;
    ASSERT_TRUE(Parse(item, "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<r v=\"caf\xE9\"/>"));
    EXPECT_EQ(item.GetAttribute("v"), YString(u"caf\u00e9"));

    // The lines after the declaration's are decoded anew, also when they were read ahead
    // with it: "AB" is one UTF-16 unit here, not two letters.
    const std::string rest("AB\n\0<\0/\0r\0>\0", 12);
    ASSERT_TRUE(Parse(item, "<!-- first -->\n<?xml version=\"1.0\" encoding=\"utf-16\"?><r>\n" + rest));
    EXPECT_EQ(item.Text, YString(u"\u4241"));
}

TEST(YXmlReadWriteTest, EmptyAndElementlessInput)
{
    YXmlItem item("keep");
    EXPECT_FALSE(Parse(item, ""));
    EXPECT_FALSE(Parse(item, " \n\t \n"));
    EXPECT_EQ(Str(item.Name), "keep");
    EXPECT_EQ(ParseError("<!-- only a comment -->"), "The XML does not contain any elements.");
    EXPECT_EQ(ParseError("<?xml version=\"1.0\"?>"), "The XML does not contain any elements.");
    EXPECT_EQ(ParseError("text <a/>"), "Text outside of any element.");
}

TEST(YXmlReadWriteTest, MalformedMarkupFailsWithItsReason)
{
    const struct
    {
        const char* xml;
        const char* reason;
    } cases[] = {
        {"<a></b>", "Invalid closing element name."},
        {"</a>", "Invalid closing element name."},
        {"<a></a x>", "Invalid closing element syntax."},
        {"<a/ >", ""}, // whitespace before ">" is skipped
        {"<a / x>", "Invalid element finishing sequence."},
        {"<a =\"1\">", "Special character found where attribute expected."},
        {"<a b>", "Invalid character found where attribute expected."},
        {"<?xml ? x>", "Invalid special element sequence."},
        {"<a b=\"unterminated>", "No ending delimiter found."},
        {"<a><!-- open", "No ending delimiter found."},
        {"<", "No element name found."},
    };
    for (const auto& c : cases) {
        int32_t code = -1;
        const std::string message = ParseError(c.xml, &code);
        if (*c.reason == 0) {
            EXPECT_EQ(message, "") << c.xml;
            continue;
        }
        EXPECT_EQ(message, std::string("Invalid file contents. ") + c.reason) << c.xml;
        EXPECT_EQ(code, 256) << c.xml;
    }
}

TEST(YXmlReadWriteTest, NestingDepthIsLimited)
{
    auto nested = [](int depth) {
        std::string xml;
        for (int i = 0; i < depth; ++i)
            xml += "<e>";
        for (int i = 0; i < depth; ++i)
            xml += "</e>";
        return xml;
    };
    YXmlItem item;
    ASSERT_TRUE(Parse(item, nested(1000)));
    int32_t code = 0;
    EXPECT_EQ(ParseError(nested(1001), &code).rfind("Invalid file contents. ", 0), 0u);
    EXPECT_EQ(code, 256);
}

// --- Writing ---

TEST(YXmlReadWriteTest, BothLayoutsOfASettingsDocument)
{
    YXmlItem root("settings");
    root.SetAttribute("Version", 1);
    root.GetSubItem("Preset")->Text = "a b";
    EXPECT_EQ(Written(root, false), std::string(Declaration) + "<settings Version=\"1\">\n"
                                                               "\t<Preset>\n"
                                                               "\t\ta b\n"
                                                               "\t</Preset>\n"
                                                               "</settings>\n");
    EXPECT_EQ(Written(root, true), std::string(Declaration) + "<settings Version=\"1\"><Preset>a b</Preset>\n"
                                                              "</settings>\n");

    // Compact: line feeds only after the root and its direct children.
    root.GetSubItem("Preset")->GetSubItem("Deep")->SetAttribute("x", 1);
    root.GetSubItem("Empty");
    EXPECT_EQ(Written(root, true), std::string(Declaration) +
                                       "<settings Version=\"1\"><Preset>a b<Deep x=\"1\"/></Preset>\n"
                                       "<Empty/>\n"
                                       "</settings>\n");

    YXmlItem bare("settings");
    EXPECT_EQ(Written(bare, false), std::string(Declaration) + "<settings/>\n");
    EXPECT_EQ(Written(bare, true), std::string(Declaration) + "<settings/>\n");
}

TEST(YXmlReadWriteTest, AttributesAreWrittenInNameOrderAndEscaped)
{
    YXmlItem root("r");
    root.SetAttribute("b", YString("2"));
    root.SetAttribute("A", YString("1"));
    root.SetAttribute("c", YString("&<>'\"\n\t\r end"));
    EXPECT_EQ(Written(root, true),
              std::string(Declaration) + "<r A=\"1\" b=\"2\" c=\"&amp;&lt;&gt;&apos;&quot;&#10;\t&#13; end\"/>\n");
    YXmlItem back;
    StreamOf stream(Written(root, false));
    ASSERT_TRUE(back.Load(stream));
    EXPECT_EQ(Str(back.GetAttribute("c")), "&<>'\"\n\t\r end");

    // The one-pass escape and the entity-by-entity one agree.
    YXmlEntityTable plain;
    YXmlEntityTable built;
    built.BuildLookup();
    const YString value("a&b<c>\"d'\n\r\t&amp;");
    EXPECT_EQ(Str(YXmlEscapeEntities(plain, value)), "a&amp;b&lt;c&gt;&quot;d&apos;&#10;&#13;\t&amp;amp;");
    EXPECT_EQ(YXmlEscapeEntities(built, value), YXmlEscapeEntities(plain, value));
    EXPECT_EQ(YXmlDecodeEntities(plain, YXmlEscapeEntities(plain, value)), value);

    // A value escapes alike whether it is a borrowed literal, short or long (over a
    // thousand units, and with references filling the room the short way reserves).
    for (const int copies : {1, 200, 400}) {
        SCOPED_TRACE(copies);
        std::string raw;
        std::string escaped;
        for (int i = 0; i < copies; ++i) {
            raw += "a&<\"";
            escaped += "a&amp;&lt;&quot;";
        }
        YXmlItem item("r");
        item.SetAttribute("v", YString::CopyFromAnsi(raw.c_str()));
        item.SetAttribute("w", YString("x&y"));
        item.Text = YString::CopyFromAnsi(raw.c_str());
        EXPECT_EQ(Written(item, true),
                  std::string(Declaration) + "<r v=\"" + escaped + "\" w=\"x&amp;y\">" + escaped + "</r>\n");
    }

    // Documents written with carriage returns before the line feeds still load.
    YXmlItem old;
    ASSERT_TRUE(Parse(old, "<?xml version=\"1.0\"?>\r\n<r a=\"x\r\ny\">\r\n\tone\r\n\ttwo\r\n</r>\r\n"));
    EXPECT_EQ(Str(old.GetAttribute("a")), "xy");
    EXPECT_EQ(Str(old.Text), "one two");
}

TEST(YXmlReadWriteTest, LongTextIsWrappedAndDeepItemsIndentAtMost32Tabs)
{
    YXmlItem root("r");
    std::string text;
    for (int i = 0; text.size() < 150; ++i)
        text += (i ? " w" : "w") + std::to_string(i);
    root.Text = YString::CopyFromAnsi(text.c_str());
    const std::string out = Written(root, false);
    std::istringstream lines(out);
    std::string line;
    std::getline(lines, line); // declaration
    std::getline(lines, line);
    EXPECT_EQ(line, "<r>");
    std::string joined;
    int pieces = 0;
    while (std::getline(lines, line) && line != "</r>") {
        ASSERT_EQ(line.rfind("\t", 0), 0u);
        EXPECT_LE(line.size(), 1 + 60 + 4u);
        EXPECT_GE(line.size(), pieces < 2 ? 61u : 1u);
        joined += (pieces++ ? " " : "") + line.substr(1);
    }
    EXPECT_EQ(joined, text);
    EXPECT_EQ(pieces, 3);
    YXmlItem back;
    StreamOf stream(out);
    ASSERT_TRUE(back.Load(stream));
    EXPECT_EQ(Str(back.Text), text);

    YXmlItem deep("e");
    YXmlItem* item = &deep;
    for (int i = 0; i < 40; ++i)
        item = item->GetSubItem("e");
    const std::string layout = Written(deep, false);
    EXPECT_NE(layout.find("\n" + std::string(32, '\t') + "<e/>\n"), std::string::npos);
    EXPECT_EQ(layout.find(std::string(33, '\t')), std::string::npos);
}

TEST(YXmlReadWriteTest, Utf16OutputStartsWithItsByteOrderMark)
{
    YXmlItem root("r");
    const std::string out = Written(root, true, "utf-16");
    ASSERT_GE(out.size(), 4u);
    EXPECT_EQ(out.substr(0, 4), std::string("\xFF\xFE<\0", 4));
    std::u16string units(reinterpret_cast<const char16_t*>(out.data() + 2), (out.size() - 2) / 2);
    EXPECT_EQ(units, u"<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<r/>\n");
}

TEST(YXmlReadWriteTest, AnEmptyNameCannotBeWritten)
{
    YXmlItem root("r");
    root.GetSubItem("ok");
    root.AddSubItem("");
    EXPECT_EQ(YFailureMessage([&] { Written(root, false); }), "XML entity cannot have empty name.");
    YMemoryStream stream;
    EXPECT_THROW(root.Write(stream, true), YException);
    // What came before the failure is in the stream.
    EXPECT_NE(BytesOf(stream).find("<r><ok/>"), std::string::npos);
}

TEST(YXmlReadWriteTest, WrittenDocumentsLoadBackUnchanged)
{
    YXmlItem root;
    BuildSettings(root);
    // More attributes than one scan of a tag takes.
    YXmlItem* wide = root.AddSubItem("wide");
    for (int i = 0; i < 40; ++i)
        wide->SetAttribute(YString::CopyFromAnsi(("a" + std::to_string(i)).c_str()), i);
    for (bool compact : {false, true}) {
        YXmlItem back;
        StreamOf stream(Written(root, compact));
        ASSERT_TRUE(back.Load(stream));
        ExpectSameTree(root, back);
    }
}

// --- Packed forms ---

TEST(YXmlReadWriteTest, PackedDocumentsAndPlainTextBothLoad)
{
    YXmlItem root;
    BuildSettings(root);
    YMemoryStream packed;
    packed.Write("xy", 2); // a document need not start the stream
    root.SavePacked(packed);
    const std::string bytes = BytesOf(packed);
    EXPECT_EQ(bytes[2], '\x78'); // zlib header, best compression
    EXPECT_EQ(bytes[3], '\xDA');

    YXmlItem back;
    packed.Seek(2, YStreamOrigin::Begin);
    ASSERT_TRUE(back.LoadPacked(packed));
    ExpectSameTree(root, back);

    YXmlItem plain;
    StreamOf text(Written(root, false));
    ASSERT_TRUE(plain.LoadPacked(text));
    ExpectSameTree(root, plain);

    YXmlItem empty;
    YMemoryStream nothing;
    EXPECT_FALSE(empty.LoadPacked(nothing));
}

TEST(YXmlReadWriteTest, DataKeptAsHexadecimalText)
{
    const uint8_t bytes[] = {0x00, 0xAB, 0xFF};
    YXmlItem item("data");
    item.SetData(bytes, 3, false);
    EXPECT_EQ(Str(item.Text), "00ABFF");
    uint8_t out[3] = {1, 2, 3};
    item.GetData(out, 2, false);
    EXPECT_EQ(out[0], 0x00);
    EXPECT_EQ(out[1], 0xAB);
    EXPECT_EQ(out[2], 3);

    // Packed: more than the text holds cannot be had.
    uint8_t block[300];
    for (int i = 0; i < 300; ++i)
        block[i] = static_cast<uint8_t>(i % 7);
    item.SetData(block, 300, true);
    EXPECT_LT(item.Text.GetLength(), 600);
    uint8_t again[300] = {};
    item.GetData(again, 300, true);
    EXPECT_EQ(std::memcmp(block, again, 300), 0);
    uint8_t more[301];
    EXPECT_EQ(YFailureMessage([&] { item.GetData(more, 301, true); }), "Value doesn't have correct format.");

    // ReadData writes at the stream's position and puts the position back there.
    YMemoryStream stream;
    stream.Write("--", 2);
    item.ReadData(stream, true);
    EXPECT_EQ(stream.GetPosition(), 2);
    EXPECT_EQ(stream.GetSize(), 302);
}

TEST(YXmlReadWriteTest, DocumentsStoredInsideAnItem)
{
    YXmlItem document;
    BuildSettings(document);
    for (bool packed : {false, true}) {
        YXmlItem holder("DefaultSettings");
        holder.SetDataFromItem(document, packed);
        YXmlItem back;
        ASSERT_TRUE(holder.LoadFromData(back, packed));
        ExpectSameTree(document, back);
        // The holder itself survives a trip through a file of its own.
        YXmlItem outer("Configuration");
        outer.GetSubItem("DefaultSettings")->Text = holder.Text;
        YXmlItem reread;
        StreamOf stream(Written(outer, false));
        ASSERT_TRUE(reread.Load(stream));
        EXPECT_EQ(reread.GetRequiredSubItem("DefaultSettings")->Text, holder.Text);
    }
}

TEST(YXmlReadWriteTest, ClipboardCopyAndPaste)
{
    const uint32_t format = YClipboard::RegisterFormat("YAudioPluginSettings");
    ASSERT_NE(format, 0u);
    YXmlItem root;
    BuildSettings(root);
    root.CopyToClipboard(format);
    YXmlItem back;
    ASSERT_TRUE(back.PasteFromClipboard(format));
    ExpectSameTree(root, back);
}

// --- Files ---

TEST(YXmlReadWriteTest, SaveToFileReplacesTheFileOnlyWhenTheWriteSucceeds)
{
    const YScratchFolder scratch;
    const std::filesystem::path folder = scratch.Posix();
    const std::string posix = (folder / "config.xml").string();
    const YString path = YString::CopyFromAnsi(("Z:" + posix).c_str());

    YXmlItem root;
    BuildSettings(root);
    root.SaveToFile(path);
    YXmlItem back;
    ASSERT_TRUE(back.LoadFromFile(path));
    ExpectSameTree(root, back);

    std::ifstream before(posix, std::ios::binary);
    const std::string original((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());
    EXPECT_EQ(original.rfind(Declaration, 0), 0u);

    YXmlItem broken("settings");
    broken.GetSubItem("fine");
    broken.AddSubItem("");
    EXPECT_THROW(broken.SaveToFile(path), YException);
    std::ifstream after(posix, std::ios::binary);
    const std::string kept((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, original);
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1u);

    EXPECT_THROW(back.LoadFromFile(YString::CopyFromAnsi(("Z:" + posix + ".missing").c_str())), YException);
}

// --- Tokenizer over a reader and over one text (the rich-text parser's use) ---

TEST(YXmlReadWriteTest, TokenizerFoldsLongTextsAsCharacterByCharacter)
{
    // Every whitespace run becomes one space; texts long enough for the bulk scans, with
    // runs of every kind next to the stop character and to each other.
    const auto folded = [](const std::string& text, size_t& at) {
        std::string out;
        bool pending = false;
        for (; at < text.size(); ++at) {
            const char c = text[at];
            if (c == '<') {
                ++at;
                return out + (pending ? " " : "");
            }
            if (static_cast<unsigned char>(c) <= 32) {
                pending = true;
                continue;
            }
            if (pending)
                out.push_back(' ');
            pending = false;
            out.push_back(c);
        }
        return out;
    };
    const char alphabet[] = {'a', 'b', ' ', ' ', '\t', '\n', '<', 'c'};
    uint32_t state = 99;
    for (int round = 0; round < 300; ++round) {
        std::string text = "a";
        const int length = round % 120;
        for (int i = 0; i < length; ++i) {
            state = state * 1103515245u + 12345u;
            text.push_back(alphabet[(state >> 16) % sizeof alphabet]);
        }
        for (const bool overReader : {false, true}) {
            SCOPED_TRACE(text);
            StreamOf stream(text);
            YTextReader reader(stream, YString("utf-8"), 16);
            YMLTokenizer tokenizer =
                overReader ? YMLTokenizer(&reader) : YMLTokenizer(YString::CopyFromAnsi(text.c_str()));
            tokenizer.SetCharClasses(YString(), YString("<"));
            size_t at = 0;
            while (at < text.size()) {
                const std::string expected = folded(text, at);
                ASSERT_EQ(Str(tokenizer.ReadTextUntil(u'<')), expected);
            }
        }
    }
}

TEST(YXmlReadWriteTest, TokenizerLineEndsAreWhitespaceAndVanishFromExactReads)
{
    // Over a reader a line end separates words and vanishes from an exact read; in one
    // text a line feed is an ordinary character below 33.
    for (const bool overReader : {true, false}) {
        SCOPED_TRACE(overReader);
        const std::string text = "first\nword\nnext<ab\ncd\"\n";
        StreamOf stream(text);
        YTextReader reader(stream, YString("utf-8"), 1024);
        YMLTokenizer tokenizer = overReader ? YMLTokenizer(&reader) : YMLTokenizer(YString::CopyFromAnsi(text.c_str()));
        tokenizer.SetCharClasses(YString(), YString("<\""));
        EXPECT_EQ(Str(tokenizer.ReadWord()), "first");
        EXPECT_EQ(Str(tokenizer.ReadWord()), "word");
        // The word's reader line ended; one text's line feed went with the word.
        EXPECT_EQ(Str(tokenizer.ReadTextUntil(u'<')), overReader ? " next" : "next");
        EXPECT_EQ(Str(tokenizer.ReadUntilChar(u'"', false)), overReader ? "abcd" : "ab\ncd");
    }
}

TEST(YXmlReadWriteTest, TokenizerOverOneText)
{
    YMLTokenizer tokenizer(YString("  word<next  a  b <x"));
    tokenizer.SetCharClasses(YString(), YString("<"));
    EXPECT_EQ(Str(tokenizer.ReadWord()), "word");
    EXPECT_EQ(tokenizer.NextSpecial(), u'<');
    EXPECT_EQ(Str(tokenizer.ReadTextUntil(u'<')), "next a b ");
    EXPECT_EQ(tokenizer.NextVisible(), u'x');
    EXPECT_EQ(Str(tokenizer.ReadTextUntil(u'<')), "");
    EXPECT_TRUE(tokenizer.IsEnd());

    // A space as the stop character ends the text at the first space.
    YMLTokenizer words(YString("one two  three"));
    EXPECT_EQ(Str(words.ReadTextUntil(u' ')), "one");
    EXPECT_EQ(Str(words.ReadTextUntil(u' ')), "two");
}

TEST(YXmlReadWriteTest, TokenizerWordsEndWhereTheirClassesSay)
{
    // Words of every length up to 40 bytes (some with characters from 128 on) between every
    // kind of character that ends one, read against a character-by-character split: the
    // parser's classes, whitespace above 32, and more ending characters than scan side by side.
    struct Classes
    {
        const char* whitespace;
        const char* special;
    };
    const Classes table[] = {{"", "<>\"/!="}, {",;", "<="}, {"", "!\"#$%&'()*+,-./:;<=>?@[]"}, {"", ""}};
    std::mt19937 random(5);
    for (const Classes& classes : table) {
        SCOPED_TRACE(classes.special);
        const std::u16string whitespace = YString::CopyFromAnsi(classes.whitespace).ToStdU16();
        const std::u16string special = YString::CopyFromAnsi(classes.special).ToStdU16();
        const std::u16string enders = u" \t" + whitespace + special;
        const std::u16string letters = u"abcXYZ019_\u00e9\u4e2d";
        std::u16string text;
        for (int i = 0; i < 300; ++i) {
            const size_t length = 1 + random() % 40;
            for (size_t k = 0; k < length; ++k)
                text += letters[random() % letters.size()];
            text += enders[random() % enders.size()];
        }
        const auto isSpace = [&](char16_t c) { return c <= 32 || whitespace.find(c) != std::u16string::npos; };
        const auto isSpecial = [&](char16_t c) { return !isSpace(c) && special.find(c) != std::u16string::npos; };

        YMLTokenizer tokenizer{YString(text.c_str())};
        tokenizer.SetCharClasses(YString::CopyFromAnsi(classes.whitespace), YString::CopyFromAnsi(classes.special));
        size_t at = 0;
        for (;;) {
            while (at < text.size() && isSpace(text[at]))
                ++at;
            if (at == text.size())
                break;
            if (isSpecial(text[at])) {
                ASSERT_EQ(tokenizer.ReadWord().ToStdU16(), text.substr(at, 1)) << at;
                ASSERT_EQ(tokenizer.NextSpecial(), text[at]) << at;
                ++at;
                continue;
            }
            size_t end = at;
            while (end < text.size() && !isSpace(text[end]) && !isSpecial(text[end]))
                ++end;
            ASSERT_EQ(tokenizer.ReadWord().ToStdU16(), text.substr(at, end - at)) << at;
            at = end < text.size() && isSpace(text[end]) ? end + 1 : end;
        }
        EXPECT_EQ(Str(tokenizer.ReadWord()), "");
    }
}

TEST(YXmlReadWriteTest, ScannedTagNamesEndWhereTheParserClassesSay)
{
    // Every ASCII character after a name of every length up to 40 (whole sixteen-byte steps
    // of the scan and its tail), in plain names and in names with characters from 128 on: a
    // word character continues the name, a blank, ">" or "/>" ends a tag that scans, any
    // other special character leaves the tag to the general reads.
    const std::string specials = "<>\"/!=";
    for (const bool accented : {false, true}) {
        for (int c = 1; c < 128; ++c) {
            for (size_t length = 1; length <= 40; ++length) {
                std::u16string text;
                for (size_t k = 0; k < length; ++k)
                    text += accented && k % 3 == 1 ? u'\u00e9' : u'n';
                text += static_cast<char16_t>(c);
                text += u">";
                YMLTokenizer tokenizer{YString(text.c_str())};
                tokenizer.SetCharClasses(YString(), YString("<>\"/!="));
                const bool blank = c <= 32;
                const bool word = !blank && specials.find(static_cast<char>(c)) == std::string::npos;
                const bool scans = blank || word || c == '>' || c == '/';
                YMLTokenizer::StartTag tag;
                ASSERT_EQ(tokenizer.ScanStartTag(tag), scans) << c << " after " << length;
                if (!scans)
                    continue;
                const std::u16string name = text.substr(0, length + (word ? 1 : 0));
                std::string bytes;
                for (const char16_t unit : name)
                    bytes += unit == u'\u00e9' ? "\xc3\xa9" : std::string(1, static_cast<char>(unit));
                ASSERT_EQ(tag.Name, bytes) << c << " after " << length;
                EXPECT_EQ(tag.Closed, c == '/');
            }
        }
    }
}

TEST(YXmlReadWriteTest, ManyKindsOfElementsKeepTheirOwnAttributesInOrder)
{
    // More element kinds, attribute names and values than the parser keeps at once, each
    // element with its own subset of the names in its own order (as a document written by
    // hand or by another program has them), some values with references: every element
    // loads as the same tree built through the item's own calls, compact and over lines.
    std::mt19937 random(11);
    YXmlItem expected(YString("root"));
    std::string compact = "<root>";
    std::string lines = "<root>\n";
    for (int e = 0; e < 1500; ++e) {
        const std::string kind = "Kind" + std::to_string(random() % 300);
        YXmlItem* item = expected.AddSubItem(YString::CopyFromAnsi(kind.c_str()));
        std::vector<int> names(200);
        for (int i = 0; i < 200; ++i)
            names[static_cast<size_t>(i)] = i;
        std::shuffle(names.begin(), names.end(), random);
        names.resize(1 + random() % 30);
        // Half of them in name order, as the writer gives them.
        if (e % 2 == 0)
            std::sort(names.begin(), names.end(), [](int a, int b) { return std::to_string(a) < std::to_string(b); });
        std::string tag = "<" + kind;
        for (const int n : names) {
            const std::string name = (n % 3 == 0 ? "attribute" : n % 3 == 1 ? "Name" : "v") + std::to_string(n);
            const int v = static_cast<int>(random() % 1000);
            const bool escaped = v % 17 == 0;
            const std::string value = std::to_string(v) + (escaped ? " & <more>" : "");
            item->SetAttribute(YString::CopyFromAnsi(name.c_str()), YString::CopyFromAnsi(value.c_str()));
            tag += " " + name + "=\"" + std::to_string(v) + (escaped ? " &amp; &lt;more&gt;" : "") + "\"";
        }
        tag += "/>";
        compact += tag;
        lines += tag + "\n";
    }
    compact += "</root>";
    lines += "</root>";
    for (const std::string* document : {&compact, &lines}) {
        YXmlItem item;
        ASSERT_TRUE(Parse(item, *document));
        ExpectSameTree(item, expected);
    }
}
