#pragma once
// Writing item trees as XML text in the indented and compact layouts. The output gathers in
// one buffer and goes to the text writer's codec in large pieces.
#include <cstddef>
#include <cstdint>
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
        if (buffer_.size() >= FlushSize)
            Flush();
    }
    void Put(char16_t c) { buffer_.push_back(c); }
    template <size_t N>
    void Put(const char (&text)[N])
    {
        const size_t old = buffer_.size();
        buffer_.resize(old + N - 1);
        for (size_t i = 0; i + 1 < N; ++i)
            buffer_[old + i] = static_cast<char16_t>(static_cast<unsigned char>(text[i]));
    }
    void Put(const YString& text);
    void Put(const std::u16string& text, size_t from, size_t count) { buffer_.append(text, from, count); }
    void Tabs(int32_t n) { buffer_.append(static_cast<size_t>(n), u'\t'); }
    void Escape(const YString& text, std::u16string& out) const;
    void PutEscaped(const YString& text) { Escape(text, buffer_); }
    void StartTag(const YXmlItem& item);
    void EndTag(const YXmlItem& item);

    YTextWriter& writer_;
    YXmlEntityTable& entities_;
    std::u16string buffer_;
    std::u16string escaped_;
};
