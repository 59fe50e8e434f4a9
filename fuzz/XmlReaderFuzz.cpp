// Feeds arbitrary bytes to the XML reader. Besides memory errors it checks that whatever the
// reader accepts is written in a form that reads back as the same tree.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "core/YObject.h"
#include "core/YXmlItem.h"
#include "system/YMemoryStream.h"

namespace {

// Text that the UTF-8 writer reproduces exactly: no surrogates and no byte-order mark.
bool Representable(const YString& text)
{
    for (int i = 0; i < text.GetLength(); ++i) {
        const char16_t c = text[i];
        if ((c >= 0xD800 && c <= 0xDFFF) || c == 0xFEFF)
            return false;
    }
    return true;
}

bool Representable(const YXmlItem& item)
{
    if (!Representable(item.Name) || !Representable(item.Text))
        return false;
    for (int32_t i = 0; i < item.GetAttributeCount(); ++i)
        if (!Representable(item.GetAttributeAt(i).Name) || !Representable(item.GetAttributeAt(i).Value))
            return false;
    for (int32_t i = 0; i < item.GetSubItemCount(); ++i)
        if (!Representable(*item.GetSubItemAt(i)))
            return false;
    return true;
}

// Namesakes read from one document swap places when read again, so attributes compare as a
// sorted list of exact pairs.
void Canonical(const YXmlItem& item, std::u16string& out)
{
    out += u'<';
    out += item.Name.ToStdU16();
    std::vector<std::pair<std::u16string, std::u16string>> attributes;
    for (int32_t i = 0; i < item.GetAttributeCount(); ++i)
        attributes.emplace_back(item.GetAttributeAt(i).Name.ToStdU16(), item.GetAttributeAt(i).Value.ToStdU16());
    std::sort(attributes.begin(), attributes.end());
    for (const auto& [name, value] : attributes) {
        out += u'\1';
        out += name;
        out += u'\2';
        out += value;
    }
    out += u'\3';
    out += item.Text.ToStdU16();
    for (int32_t i = 0; i < item.GetSubItemCount(); ++i)
        Canonical(*item.GetSubItemAt(i), out);
    out += u'>';
}

void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "round trip failed: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    YMemoryStream input;
    if (size > 0)
        input.Write(data, static_cast<int32_t>(size));
    input.Seek(0, YStreamOrigin::Begin);

    YXmlItem first;
    try {
        if (!first.Load(input))
            return 0;
    } catch (const YException&) {
        return 0;
    }
    if (!Representable(first))
        return 0;

    std::u16string expected;
    Canonical(first, expected);
    for (bool compact : {false, true}) {
        YMemoryStream written;
        try {
            first.Write(written, compact);
        } catch (const YException&) {
            Check(false, "writing an accepted tree failed");
        }
        written.Seek(0, YStreamOrigin::Begin);
        YXmlItem second;
        try {
            Check(second.Load(written), "the written document holds no markup");
        } catch (const YException&) {
            Check(false, "the written document does not load");
        }
        std::u16string actual;
        Canonical(second, actual);
        Check(actual == expected, compact ? "compact layout changed the tree" : "indented layout changed the tree");
    }
    return 0;
}
