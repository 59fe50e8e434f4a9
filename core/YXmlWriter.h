#pragma once
// Writing item trees as XML text in the indented and compact layouts. The output gathers in
// one buffer and goes to the text writer's codec in large pieces.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/YString.h"

class YTextWriter;
class YXmlItem;
struct YXmlEntityTable;

class YXmlWriter
{
public:
    // Builds the entity lookup when it is missing.
    YXmlWriter(YTextWriter& writer, YXmlEntityTable& entities);
    YXmlWriter(const YXmlWriter&) = delete;
    YXmlWriter& operator=(const YXmlWriter&) = delete;

    // Throws "XML entity cannot have empty name." for an item without a name.
    void Indented(const YXmlItem& item, int32_t level);
    void Compact(const YXmlItem& item, int32_t level);
    // Hands the gathered output to the text writer.
    void Flush();

private:
    static constexpr size_t FlushSize = 8192;

    void Check()
    {
        if (used_ >= FlushSize)
            Flush();
    }
    // Room for count more units at the end of the output; the caller writes them and adds
    // them to used_. Inline and unchecked past this, since tags are written a unit or a
    // short text at a time.
    char16_t* Room(size_t count)
    {
        if (capacity_ - used_ < count)
            Grow(count);
        return units_.get() + used_;
    }
    void Grow(size_t count);
    void Put(char16_t c)
    {
        *Room(1) = c;
        ++used_;
    }
    template <size_t N>
    void Put(const char (&text)[N])
    {
        char16_t* out = Room(N - 1);
        for (size_t i = 0; i + 1 < N; ++i)
            out[i] = static_cast<char16_t>(static_cast<unsigned char>(text[i]));
        used_ += N - 1;
    }
    void Put(const YString& text);
    void Put(const std::u16string& text, size_t from, size_t count);
    void Tabs(int32_t n);
    void Escape(const YString& text, std::u16string& out) const;
    void PutEscaped(const YString& text);
    void StartTag(const YXmlItem& item);
    void EndTag(const YXmlItem& item);

    YTextWriter& writer_;
    YXmlEntityTable& entities_;
    std::unique_ptr<char16_t[]> units_;
    size_t used_ = 0;
    size_t capacity_ = 0;
    std::u16string escaped_;
};
