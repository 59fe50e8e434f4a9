#pragma once
// Reading XML documents into item trees: plain text, the zlib-packed form and data packed
// inside an item's text, all within the markup bounds.
#include <cstdint>

#include "core/YMLParser.h"
#include "core/YXmlItem.h"

class YStream;

class YXmlReader
{
public:
    YXmlReader() = default;
    explicit YXmlReader(const YMarkupLimits& limits) : Limits(limits) {}

    // As YXmlItem::Load. Any failure of the stream is reported, never taken for the end of
    // the text; running out of memory throws "Out of memory.".
    bool Load(YXmlItem& item, YStream& stream) const;
    // Zlib data is inflated and read, reporting its own errors; anything else is read as
    // plain text.
    bool LoadPacked(YXmlItem& item, YStream& stream) const;
    // Inflates the zlib data of source into target, at most Limits.MaxInflatedBytes bytes.
    void Inflate(YStream& source, YStream& target) const;

    YMarkupLimits Limits;
};

namespace YLibraryInternals {

// True when the two bytes open a zlib stream (deflate method, window up to 32 kB, check bits).
bool IsZLibHeader(uint8_t first, uint8_t second);

// Builds a YXmlItem tree from the events.
class YXMLParser : public YMLParser
{
public:
    // Deeper nesting than this is refused as invalid contents.
    static constexpr int32_t MaxDepth = 1000;

    // The tree's new items and attributes come from one pool for the document.
    explicit YXMLParser(YXmlItem* root, size_t maxTextUnits = YMarkupLimits().MaxValueUnits)
        : Root(root), MaxTextUnits(maxTextUnits)
    {
        NodePool = YXmlNodePool::Create();
        SkipsBlankText = true;
        TrimsText = true;
        TakesElementNames = true;
    }
    ~YXMLParser() override
    {
        // Elements left open (an error, or the end of the input) keep the children read so far.
        while (!Open.empty())
            CloseChildren();
        NodePool->Finish();
    }
    YXMLParser(const YXMLParser&) = delete;
    YXMLParser& operator=(const YXMLParser&) = delete;

    bool OnElement(const YString& name, AttributeList& attributes, bool closing) override;
    bool OnText(const YString& text) override;

    YXmlItem* Root;
    YXmlItem* Current = nullptr;
    // Open elements, and whether the root element has opened.
    int32_t Depth = 0;
    bool Started = false;
    // The joined text of one element may not grow past this.
    size_t MaxTextUnits;

private:
    // The children of an open element so far, linked as siblings: it takes them in one array
    // of their number when it closes.
    struct OpenChildren
    {
        YXmlItem* First = nullptr;
        YXmlItem* Last = nullptr;
        int32_t Count = 0;
    };
    // Hands the innermost open element its children; false when the pool failed (the
    // children are then gone).
    bool CloseChildren() noexcept;
    std::vector<OpenChildren> Open;
};

} // namespace YLibraryInternals
