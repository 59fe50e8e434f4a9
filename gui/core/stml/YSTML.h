#pragma once
// STML, the library's rich-text markup, and the document it parses into: paragraphs of styled
// runs, table rows and cells, lines, rectangles, indicators and inline images, measured and
// drawn through a drawer with the fonts, colours and metrics of the control's style. GUI
// thread only; nothing here takes a lock.
#include "core/YContentData.h"
#include "core/YMLParser.h"
#include "core/YObject.h"
#include "core/YString.h"
#include "graphics/YColor.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class YBitmap;
class YDrawer;
class YFont;
class YSTML;

// A width or height: pixels (kind 0), percent (1) or a named style metric (2).
struct YSTMLSize
{
    int32_t kind = 0;
    int32_t value = 0;
    int32_t metric = 0;

    bool IsSet() const { return kind == 2 || value != 0; }
    bool IsPercent() const { return kind == 1; }
};

// What every item operation measures and draws with.
struct YSTMLContext
{
    YSTML* document = nullptr;
    YDrawer* drawer = nullptr;
    int32_t fontIndex = 0;
    YColor colour;
};

class YSTMLItem : public YObject
{
public:
    ~YSTMLItem() override;

    virtual YSTMLItem* Clone() const;
    // Returns the height and stores it.
    virtual int32_t Layout(YSTMLContext& context, int32_t width, int32_t limit);
    virtual int32_t MeasureForWidth(YSTMLContext& context, int32_t width, int32_t& widest);
    virtual int32_t GetMinimalWidth(YSTMLContext& context);
    virtual int32_t GetLineHeight(YSTMLContext& context);
    virtual void Draw(YSTMLContext& context, int32_t left, int32_t top, int32_t right, int32_t bottom,
                      bool inverted);
    virtual bool IsMultiLine() const;

    // Frames, then the shaded fill; returns whether the content is drawn inverted.
    bool DrawBackground(YSTMLContext& context, int32_t left, int32_t top, int32_t right, int32_t bottom,
                        bool inverted, int32_t frames, uint8_t frameAlpha);
    // The markup attributes "invert", "fillalpha" and "fill"; false for another name.
    bool ReadItemAttribute(const YAttribute& attribute);

    int32_t height = 0;
    bool inverted = false;
    uint8_t fillAlpha = 0;
    YColor fillColour{0, 0, 0, 0};

protected:
    void CopyItemFields(const YSTMLItem& other);
};

class YSTMLContainer : public YSTMLItem
{
public:
    YSTMLContainer() = default;
    YSTMLContainer(const YSTMLContainer&) = delete;
    YSTMLContainer& operator=(const YSTMLContainer&) = delete;

    YSTMLItem* Clone() const override;
    int32_t Layout(YSTMLContext& context, int32_t width, int32_t limit) override;
    int32_t MeasureForWidth(YSTMLContext& context, int32_t width, int32_t& widest) override;
    int32_t GetMinimalWidth(YSTMLContext& context) override;
    int32_t GetLineHeight(YSTMLContext& context) override;
    void Draw(YSTMLContext& context, int32_t left, int32_t top, int32_t right, int32_t bottom,
              bool inverted) override;
    bool IsMultiLine() const override;

    void DrawChildren(YSTMLContext& context, int32_t left, int32_t top, int32_t right, bool inverted);

    // The owner's entry points; a font index of -1 stands for font 0.
    void DrawInRectangle(YDrawer* drawer, int32_t left, int32_t top, int32_t right, int32_t bottom, bool inverted,
                         int32_t fontIndex, YColor colour);
    int32_t MeasureText(YDrawer* drawer, int32_t width, int32_t* widest, int32_t fontIndex);
    int32_t GetMinimalTextWidth(YDrawer* drawer, int32_t fontIndex);
    int32_t GetTextLineHeight(YDrawer* drawer, int32_t fontIndex);
    // The smallest width at which the text fits the height (binary search).
    int32_t FitWidthToHeight(YDrawer* drawer, int32_t height, int32_t fontIndex);

    std::vector<std::unique_ptr<YSTMLItem>> items;

protected:
    void CloneChildrenInto(YSTMLContainer& copy) const;

private:
    YSTMLContext MakeContext(YDrawer* drawer, int32_t fontIndex, YColor colour);
};

class YSTMLObject : public YSTMLItem
{
public:
    YSTMLItem* Clone() const override = 0;
    int32_t Layout(YSTMLContext& context, int32_t width, int32_t limit) override;
    int32_t MeasureForWidth(YSTMLContext& context, int32_t width, int32_t& widest) override;
    int32_t GetMinimalWidth(YSTMLContext& context) override;
    int32_t GetLineHeight(YSTMLContext& context) override;
    void Draw(YSTMLContext& context, int32_t left, int32_t top, int32_t right, int32_t bottom,
              bool inverted) override;

    virtual void Measure(int32_t& width, int32_t& height, YSTMLContext& context);
    virtual void Paint(YSTMLContext& context, int32_t left, int32_t top, int32_t right, int32_t bottom,
                       bool inverted) = 0;
    // The attributes of every object, then the class's own; unknown names are passed over.
    void ReadAttributes(std::span<const YAttribute* const> attributes);
    virtual bool ReadOwnAttribute(const YAttribute& attribute);

    // Empty: 0 pixels; a leading digit: that number, percent when the text holds "%"; else
    // the index of a style metric name (0 when it is none).
    static YSTMLSize ParseSize(const YString& text);
    // A set size that is no percentage, in pixels.
    static int32_t ResolveSize(YSTMLContext& context, const YSTMLSize& size, bool horizontal);

    YSTMLSize width;
    YSTMLSize heightSize;
    int32_t align = 0;
    int32_t valign = 1;
};

class YSTMLLine : public YSTMLObject
{
public:
    YSTMLLine() { width = {1, 100, 0}; }
    YSTMLItem* Clone() const override { return new YSTMLLine(*this); }
    void Measure(int32_t& width, int32_t& height, YSTMLContext& context) override;
    void Paint(YSTMLContext& context, int32_t left, int32_t top, int32_t right, int32_t bottom,
               bool inverted) override;
    bool ReadOwnAttribute(const YAttribute& attribute) override;

    int32_t thickness = 1;
    int32_t colourCode = 1;
    uint8_t alpha = 200;
    int32_t horizontalMargin = 6;
    int32_t verticalMargin = 6;
};

class YSTMLRectangle : public YSTMLObject
{
public:
    YSTMLItem* Clone() const override { return new YSTMLRectangle(*this); }
    void Paint(YSTMLContext& context, int32_t left, int32_t top, int32_t right, int32_t bottom,
               bool inverted) override;
    bool ReadOwnAttribute(const YAttribute& attribute) override;

    YColor colour{0, 0, 255, 255};
    YColor borderColour{0, 0, 0, 0};
};

class YSTMLIndicator : public YSTMLObject
{
public:
    YSTMLItem* Clone() const override { return new YSTMLIndicator(*this); }
    void Paint(YSTMLContext& context, int32_t left, int32_t top, int32_t right, int32_t bottom,
               bool inverted) override;
    bool ReadOwnAttribute(const YAttribute& attribute) override;

    YColor colour{0, 0, 255, 255};
    YColor borderColour{0, 0, 0, 255};
    double value = 0;
    double minimum = 0;
    double maximum = 1.0;
    double middle = 0;
};

class YSTMLImage : public YSTMLObject
{
public:
    YSTMLItem* Clone() const override { return new YSTMLImage(*this); }
    void Measure(int32_t& width, int32_t& height, YSTMLContext& context) override;
    void Paint(YSTMLContext& context, int32_t left, int32_t top, int32_t right, int32_t bottom,
               bool inverted) override;
    bool ReadOwnAttribute(const YAttribute& attribute) override;
    YBitmap* ResolveImage(YSTMLContext& context);

    // 0 by number, 1 standard icon, 2 standard bitmap.
    int32_t kind = 0;
    int32_t value = 0;
};

struct YSTMLRun
{
    std::unique_ptr<YSTMLObject> object;
    YString text;
    int32_t fontIndex = -1;
    int32_t colourCode = -1;
    uint8_t alpha = 255;
    bool highlighted = false;
};

class YSTMLParagraph : public YSTMLItem
{
public:
    // Flag bits: 0-1 alignment (0 left, 1 centre, 2 right, 3 justify), bottom, vertically
    // centred, single line.
    static constexpr uint8_t AlignmentMask = 3;
    static constexpr uint8_t Bottom = 4;
    static constexpr uint8_t VerticalCentre = 8;
    static constexpr uint8_t SingleLine = 16;

    YSTMLItem* Clone() const override;
    int32_t Layout(YSTMLContext& context, int32_t width, int32_t limit) override;
    int32_t MeasureForWidth(YSTMLContext& context, int32_t width, int32_t& widest) override;
    int32_t GetMinimalWidth(YSTMLContext& context) override;
    int32_t GetLineHeight(YSTMLContext& context) override;
    void Draw(YSTMLContext& context, int32_t left, int32_t top, int32_t right, int32_t bottom,
              bool inverted) override;
    bool IsMultiLine() const override { return (flags & SingleLine) == 0; }

    int32_t GetWidestWord(YSTMLContext& context);

    std::vector<YSTMLRun> runs;
    uint8_t flags = 0;

private:
    int32_t FirstRunLineHeight(YSTMLContext& context);
};

class YSTMLTableCell : public YSTMLContainer
{
public:
    YSTMLItem* Clone() const override;
    int32_t Layout(YSTMLContext& context, int32_t width, int32_t limit) override;
    int32_t MeasureForWidth(YSTMLContext& context, int32_t width, int32_t& widest) override;
    int32_t GetMinimalWidth(YSTMLContext& context) override;
    int32_t GetLineHeight(YSTMLContext& context) override;
    void Draw(YSTMLContext& context, int32_t left, int32_t top, int32_t right, int32_t bottom,
              bool inverted) override;

    int32_t Inset() const { return padding + border; }

    int32_t widthPixels = 0;
    YSTMLSize width{1, 0, 0};
    int16_t padding = 2;
    uint8_t borderAlpha = 255;
    int16_t border = 0;
    int32_t valign = 0;
    bool autoSize = false;
};

class YSTMLTableRow : public YSTMLItem
{
public:
    YSTMLTableRow() = default;
    YSTMLTableRow(const YSTMLTableRow&) = delete;
    YSTMLTableRow& operator=(const YSTMLTableRow&) = delete;

    YSTMLItem* Clone() const override;
    int32_t Layout(YSTMLContext& context, int32_t width, int32_t limit) override;
    int32_t MeasureForWidth(YSTMLContext& context, int32_t width, int32_t& widest) override;
    int32_t GetMinimalWidth(YSTMLContext& context) override;
    int32_t GetLineHeight(YSTMLContext& context) override;
    void Draw(YSTMLContext& context, int32_t left, int32_t top, int32_t right, int32_t bottom,
              bool inverted) override;
    bool IsMultiLine() const override;

    int32_t SumFixedWidths(YSTMLContext& context);
    void DistributePercents(int32_t count, int32_t rest);
    void ComputeCellWidths(YSTMLContext& context, int32_t available);

    int32_t Inset() const { return padding + border; }

    std::vector<std::unique_ptr<YSTMLTableCell>> cells;
    YSTMLSize heightSize;
    int16_t padding = 0;
    uint8_t borderAlpha = 255;
    int16_t border = 0;
    int16_t cellSpacing = 0;

private:
    // The width the cells share: spacing and the row's own frame taken off.
    int32_t CellArea(int32_t width) const;
};

class YSTMLParser;

class YSTML : public YSTMLContainer, public YContentObject
{
public:
    static constexpr int32_t ImageSlots = 64;
    // Bounds of the tag-set replays of one SetText and of table nesting, past which a tag is
    // ignored: markup must neither recurse without end nor nest rows deeper than drawing can.
    static constexpr int32_t MaxReplayDepth = 16;
    static constexpr int32_t MaxReplayedTags = 65536;
    static constexpr int32_t MaxTableDepth = 32;

    YSTML();
    // Clones the items, the image table and the single-line flag; the parse state starts empty.
    YSTML(const YSTML& other);
    YSTML& operator=(const YSTML&) = delete;
    ~YSTML() override;

    YSTMLItem* Clone() const override { return new YSTML(*this); }
    YContentObject* CloneContentObject() const override { return new YSTML(*this); }

    // Parses the markup into the document. The tokenizer's own syntax errors throw its
    // YException; the document keeps what was parsed.
    void SetText(const YString& text);

    // Registers an image under a number (kind 0 a bitmap, 1 a standard icon index, 2 a
    // standard bitmap index); a full table, or the number -1 that marks a free entry, takes
    // nothing. The document does not own the bitmaps.
    void AddImage(int32_t number, int32_t kind, intptr_t value);
    YBitmap* FindImage(int32_t number, YDrawer* drawer) const;

    // Building operations of the parser.
    void NewParagraph();
    void ApplyRunStyle();
    void NewRun();
    void PushFont(int32_t index, bool closing);
    void PushColour(int32_t code, bool closing);
    void AddInlineObject(YSTMLObject* object);
    void AddText(const YString& text);

    uint8_t singleLine = 0;

private:
    friend class YSTMLParser;

    struct ImageEntry
    {
        int32_t number = -1;
        int32_t kind = 0;
        intptr_t value = 0;
    };
    struct RecordedTag
    {
        YString name;
        std::vector<YAttribute> attributes;
        bool closing = false;
    };
    struct TagSet
    {
        YString name;
        std::vector<RecordedTag> tags;
        bool replaying = false;
    };

    static int32_t HomeSlot(int32_t number);
    void ResetParseState();

    ImageEntry images_[ImageSlots];
    std::vector<int32_t> fonts_;
    std::vector<int32_t> colours_;
    std::vector<uint8_t> alphas_;
    int32_t highlight_ = 0;
    YSTMLContainer* container_ = nullptr;
    YSTMLParagraph* paragraph_ = nullptr;
    uint8_t alignment_ = 3;
    std::vector<YSTMLTableRow*> rows_;
    std::vector<std::unique_ptr<TagSet>> tagSets_;
    TagSet* recording_ = nullptr;
    int32_t replayDepth_ = 0;
    int32_t replayed_ = 0;
};

// The markup's tags and text, turned into the building operations of its document.
class YSTMLParser : public YMLParser
{
public:
    explicit YSTMLParser(YSTML& document) : document_(document) {}

    bool OnElement(const YString& name, AttributeList& attributes, bool closing) override;
    bool OnText(const YString& text) override;

    void ParseElement(const YString& name, std::span<const YAttribute* const> attributes, bool closing);

private:
    void Replay(const YString& name, bool closing);
    void ReadParagraphAttributes(std::span<const YAttribute* const> attributes);
    void OpenRow(std::span<const YAttribute* const> attributes);
    void OpenCell(std::span<const YAttribute* const> attributes);
    void OpenListEntry(std::span<const YAttribute* const> attributes);
    void CloseRow();
    void AddBlock(YSTMLObject* object, std::span<const YAttribute* const> attributes);

    YSTML& document_;
};
