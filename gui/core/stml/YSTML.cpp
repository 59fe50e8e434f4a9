// The document, its containers, the image table and the markup parser.
#include "gui/core/stml/YSTML.h"

#include "graphics/YDrawer.h"
#include "gui/core/stml/YSTMLShared.h"
#include "gui/core/control/YStdTypes.h"

#include <algorithm>
#include <climits>
#include <string_view>

// --- Items ------------------------------------------------------------------------------

YSTMLItem::~YSTMLItem() = default;

// Null means that the item has no copy; CloneChildrenInto then leaves it out of the cloned
// container.
YSTMLItem* YSTMLItem::Clone() const
{
    return nullptr;
}

// The defaults describe an item that takes no room. Overrides must set height as well as return
// it, since DrawChildren advances by the field.
int32_t YSTMLItem::Layout(YSTMLContext&, int32_t, int32_t)
{
    height = 0;
    return 0;
}

int32_t YSTMLItem::MeasureForWidth(YSTMLContext&, int32_t, int32_t&)
{
    return 0;
}

int32_t YSTMLItem::GetMinimalWidth(YSTMLContext&)
{
    return 0;
}

int32_t YSTMLItem::GetLineHeight(YSTMLContext&)
{
    return 0;
}

void YSTMLItem::Draw(YSTMLContext&, int32_t, int32_t, int32_t, int32_t, bool) {}

bool YSTMLItem::IsMultiLine() const
{
    return false;
}

void YSTMLItem::CopyItemFields(const YSTMLItem& other)
{
    height = other.height;
    inverted = other.inverted;
    fillAlpha = other.fillAlpha;
    fillColour = other.fillColour;
}

// Paints frames and fill, and answers the inverted flag with which the content on top must be
// drawn. The first match wins: inverted, then fillAlpha, then fillColour; without any of them only
// the frames appear.
bool YSTMLItem::DrawBackground(YSTMLContext& context, int32_t left, int32_t top, int32_t right, int32_t bottom,
                               bool invertedFlag, int32_t frames, uint8_t frameAlpha)
{
    YDrawer* drawer = context.drawer;
    const auto stateColour = [drawer, invertedFlag]() {
        const YColor colour = drawer->GetStateColor(0);
        return invertedFlag ? YSTMLInvertRGB(colour) : colour;
    };
    YColor fill;
    bool result = invertedFlag;
    if (inverted) {
        fill = stateColour();
        // Adding 1 before the shift keeps full opacity exact: 255 becomes (256 * 255) >> 8 = 255.
        fill.alpha = static_cast<uint8_t>(((fill.alpha + 1) * 255) >> 8);
        // An inverted item toggles the flag, so an inverted item inside an inverted one draws its
        // content normally again.
        result = !invertedFlag;
    } else {
        if (frames > 0) {
            YColor frame = stateColour();
            // The frame's opacity is the product of both alphas: a state alpha of 255 with
            // frameAlpha 128 gives (256 * 128) >> 8 = 128.
            frame.alpha = static_cast<uint8_t>(((frame.alpha + 1) * frameAlpha) >> 8);
            for (int32_t i = 0; i < frames; ++i)
                drawer->Rectangle(YRectangle{left + i, top + i, right - i, bottom - i}, frame, YColorOp::Alphablend);
            // The fill starts inside the frames, so the two translucent layers do not overlap. Two
            // frames on 0..99 leave 2..97.
            left += frames;
            top += frames;
            right -= frames;
            bottom -= frames;
        }
        if (fillAlpha > 0) {
            fill = stateColour();
            fill.alpha = static_cast<uint8_t>((fillAlpha * (fill.alpha + 1)) >> 8);
        } else if (fillColour.alpha > 0) {
            fill = fillColour;
            if (invertedFlag) {
                // For an inverted surrounding only the brightness is mirrored, so a fill with v =
                // 200 is drawn with v = 55 and keeps its hue.
                uint8_t h = 0, s = 0, v = 0;
                fill.GetHSV(h, s, v);
                fill.SetHSV(h, s, static_cast<uint8_t>(255 - v));
            }
            // The inversion is already worked into the fill, so the content on top is drawn
            // uninverted.
            result = false;
        } else {
            return result;
        }
    }
    drawer->FillRectangleSplitGradient(left, top, right, bottom, fill, YSTMLShade(fill), 2, YColorOp::Alphablend);
    return result;
}

namespace {

int32_t Decimal(const YString& text)
{
    return static_cast<int32_t>(text.ToInt64(10));
}

uint8_t Hex8(const YString& text)
{
    // Only the low eight bits are kept; the text "80" reads as 128, unlike in Decimal.
    return static_cast<uint8_t>(text.ToInt64(16));
}

} // namespace

// Answers whether the name was one of the shared attributes. The base handles "invert" as decimal
// but "fillalpha" as hexadecimal.
bool YSTMLItem::ReadItemAttribute(const YAttribute& attribute)
{
    if (YSTMLNamed(attribute.Name, "invert"))
        inverted = Decimal(attribute.Value) != 0;
    else if (YSTMLNamed(attribute.Name, "fillalpha"))
        fillAlpha = Hex8(attribute.Value);
    else if (YSTMLNamed(attribute.Name, "fill"))
        ParseColorAttribute(fillColour, attribute.Value);
    else
        return false;
    return true;
}

// --- Containers -------------------------------------------------------------------------

YSTMLItem* YSTMLContainer::Clone() const
{
    auto* copy = new YSTMLContainer();
    CloneChildrenInto(*copy);
    return copy;
}

// Makes a deep copy: each child clones itself and the new container owns the result. The shared
// fields, including the last computed height, come along.
void YSTMLContainer::CloneChildrenInto(YSTMLContainer& copy) const
{
    copy.CopyItemFields(*this);
    // Reserving first means that emplace_back need not reallocate while the clone is still held by
    // a raw pointer.
    copy.items.reserve(items.size());
    for (const auto& item : items)
        if (YSTMLItem* child = item->Clone())
            copy.items.emplace_back(child);
}

// Gives each child the height left over by those before it: with a limit of 100 and a first child
// of 60, the second is laid out with 40. The sum is kept in 64 bits so that many tall children
// cannot overflow it.
int32_t YSTMLContainer::Layout(YSTMLContext& context, int32_t w, int32_t limit)
{
    int64_t used = 0;
    for (const auto& item : items)
        used += item->Layout(context, w, YSTMLSaturate(int64_t{limit} - used));
    height = YSTMLSaturate(std::min<int64_t>(used, limit));
    return height;
}

// Like Layout but without a height limit, and the container's own height stays untouched. The
// heights add up, while widest is the maximum over the children.
int32_t YSTMLContainer::MeasureForWidth(YSTMLContext& context, int32_t w, int32_t& widest)
{
    int64_t sum = 0;
    widest = 0;
    for (const auto& item : items) {
        int32_t line = 0;
        sum += item->MeasureForWidth(context, w, line);
        widest = std::max(widest, line);
    }
    return YSTMLSaturate(sum);
}

int32_t YSTMLContainer::GetMinimalWidth(YSTMLContext& context)
{
    int32_t largest = 0;
    for (const auto& item : items)
        largest = std::max(largest, item->GetMinimalWidth(context));
    return largest;
}

int32_t YSTMLContainer::GetLineHeight(YSTMLContext& context)
{
    int64_t sum = 0;
    for (const auto& item : items)
        sum += item->GetLineHeight(context);
    return YSTMLSaturate(sum);
}

bool YSTMLContainer::IsMultiLine() const
{
    return std::any_of(items.begin(), items.end(), [](const auto& item) { return item->IsMultiLine(); });
}

void YSTMLContainer::Draw(YSTMLContext& context, int32_t left, int32_t top, int32_t right, int32_t bottom,
                          bool invertedFlag)
{
    // The children get the flag that the background answers, not the one passed in, so their
    // colours suit the surface just painted.
    const bool g = DrawBackground(context, left, top, right, bottom, invertedFlag, 0, 255);
    DrawChildren(context, left, top, right, g);
}

// Relies on the heights stored by the last Layout; calling it before Layout would stack the
// children with stale positions.
void YSTMLContainer::DrawChildren(YSTMLContext& context, int32_t left, int32_t top, int32_t right,
                                  bool invertedFlag)
{
    // The stack is not cut at the bottom edge; it ends only where coordinates would overflow.
    int64_t y = top;
    for (const auto& item : items) {
        if (y > INT_MAX / 2)
            break;
        // Edges are inclusive, hence the minus 1: a child of height 5 at y = 10 covers 10 to 14.
        item->Draw(context, left, static_cast<int32_t>(y), right, YSTMLSaturate(y + item->height - 1), invertedFlag);
        y += item->height;
    }
}

YSTMLContext YSTMLContainer::MakeContext(YDrawer* drawer, int32_t fontIndex, YColor colour)
{
    // The document pointer is null when this container is not itself a YSTML, for example a table
    // cell used directly. Font index -1 selects font 0.
    return YSTMLContext{dynamic_cast<YSTML*>(this), drawer, fontIndex == -1 ? 0 : fontIndex, colour};
}

void YSTMLContainer::DrawInRectangle(YDrawer* drawer, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                     bool invertedFlag, int32_t fontIndex, YColor colour)
{
    // A colour with alpha 0 means that none was given, and the drawer's state colour takes its
    // place.
    YSTMLContext context = MakeContext(drawer, fontIndex, colour.alpha == 0 ? drawer->GetStateColor(0) : colour);
    // Layout must precede Draw, which uses the heights it stores. The rectangle's edges are
    // inclusive, so 10..19 is a width of 10.
    Layout(context, YSTMLSaturate(int64_t{right} - left + 1), YSTMLSaturate(int64_t{bottom} - top + 1));
    Draw(context, left, top, right, bottom, invertedFlag);
}

// The widest pointer may be null when the caller needs only the height.
int32_t YSTMLContainer::MeasureText(YDrawer* drawer, int32_t w, int32_t* widest, int32_t fontIndex)
{
    YSTMLContext context = MakeContext(drawer, fontIndex, drawer->GetStateColor(0));
    int32_t line = 0;
    const int32_t result = MeasureForWidth(context, w, line);
    if (widest)
        *widest = line;
    return result;
}

int32_t YSTMLContainer::GetMinimalTextWidth(YDrawer* drawer, int32_t fontIndex)
{
    YSTMLContext context = MakeContext(drawer, fontIndex, drawer->GetStateColor(0));
    return GetMinimalWidth(context);
}

int32_t YSTMLContainer::GetTextLineHeight(YDrawer* drawer, int32_t fontIndex)
{
    YSTMLContext context = MakeContext(drawer, fontIndex, drawer->GetStateColor(0));
    return GetLineHeight(context);
}

// Searches by bisection for a narrow width at which the text is no higher than h. This relies on
// the height not growing as the width grows.
int32_t YSTMLContainer::FitWidthToHeight(YDrawer* drawer, int32_t h, int32_t fontIndex)
{
    YSTMLContext context = MakeContext(drawer, fontIndex, drawer->GetStateColor(0));
    // The search runs between the minimal width and the width of the longest line when nothing
    // needs to wrap. If the second does not exceed the first, the loop is skipped and the second
    // is the answer.
    int64_t lo = GetMinimalWidth(context);
    int32_t widest = 0;
    MeasureForWidth(context, INT_MAX, widest);
    int64_t hi = widest;
    // A width that is too high moves lo up, one that fits moves hi down: from 40 and 200, a fit at
    // 120 leaves 40 and 120. If no tested width fits, hi stays at the unwrapped width.
    while (hi - lo > 1) {
        const int64_t mid = (lo + hi) / 2;
        int32_t unused = 0;
        if (MeasureForWidth(context, static_cast<int32_t>(mid), unused) > h)
            lo = mid;
        else
            hi = mid;
    }
    return static_cast<int32_t>(hi);
}

// --- The document -----------------------------------------------------------------------

YSTML::YSTML() = default;

// Copies the content and the image table but not the parse state, whose raw pointers refer to
// items owned by the other document. Bitmaps in the table are shared, as only their pointer values
// are copied.
YSTML::YSTML(const YSTML& other) : singleLine(other.singleLine)
{
    other.CloneChildrenInto(*this);
    std::copy(std::begin(other.images_), std::end(other.images_), std::begin(images_));
}

YSTML::~YSTML() = default;

int32_t YSTML::HomeSlot(int32_t number)
{
    const auto n = static_cast<uint32_t>(number);
    // Folds all four bytes into the lowest one, then masks it, which requires ImageSlots to be a
    // power of two. For 0x0203 the low byte is 3 ^ 2 = 1. The unsigned type makes negative numbers
    // shift in zeros.
    return static_cast<int32_t>(((n >> 8) ^ (n >> 16) ^ (n >> 24) ^ n) & (ImageSlots - 1));
}

// Open addressing with linear probing. The number -1 marks a free slot and so cannot be used as a
// key. A full table drops the entry silently.
void YSTML::AddImage(int32_t number, int32_t kind, intptr_t value)
{
    if (number == -1)
        return;
    const int32_t home = HomeSlot(number);
    for (int32_t i = 0; i < ImageSlots; ++i) {
        ImageEntry& entry = images_[(home + i) & (ImageSlots - 1)];
        // A number already present is not replaced; the repeat lands in a later slot, and
        // FindImage keeps returning the first entry.
        if (entry.number == -1) {
            entry = ImageEntry{number, kind, value};
            return;
        }
    }
}

YBitmap* YSTML::FindImage(int32_t number, YDrawer* drawer) const
{
    if (number == -1)
        return nullptr;
    const int32_t home = HomeSlot(number);
    for (int32_t i = 0; i < ImageSlots; ++i) {
        const ImageEntry& entry = images_[(home + i) & (ImageSlots - 1)];
        // Entries are never freed, so a free one ends every probe sequence.
        if (entry.number == -1)
            return nullptr;
        if (entry.number != number)
            continue;
        // The kind tells how to read value: 0 is the bitmap pointer itself, 1 and 2 are indexes
        // that need a drawer to resolve, so without one they give null.
        switch (entry.kind) {
        case 0:
            return reinterpret_cast<YBitmap*>(entry.value);
        case 1:
            return drawer ? drawer->GetStdIcon(static_cast<int32_t>(entry.value)) : nullptr;
        case 2:
            return drawer ? drawer->GetStdBitmap(static_cast<int32_t>(entry.value)) : nullptr;
        default:
            return nullptr;
        }
    }
    return nullptr;
}

// Prepares only the parser's state; the items and the image table are left alone.
void YSTML::ResetParseState()
{
    // Each style stack starts with a base entry that PushOrPop never removes, so back() is valid
    // throughout a parse.
    fonts_.assign(1, -1);
    colours_.assign(1, -1);
    alphas_.assign(1, 255);
    highlight_ = 0;
    container_ = this;
    paragraph_ = nullptr;
    // The recording pointer refers into tagSets_, so it must be dropped together with the sets
    // cleared below.
    recording_ = nullptr;
    alignment_ = 3;
    rows_.clear();
    tagSets_.clear();
    replayDepth_ = 0;
    replayed_ = 0;
}

void YSTML::SetText(const YString& text)
{
    ResetParseState();
    YSTMLParser parser(*this);
    YMLTokenizer tokenizer(text);
    parser.Parse(tokenizer);
}

// Requires an open container, which takes ownership; paragraph_ only observes the new paragraph.
void YSTML::NewParagraph()
{
    auto* paragraph = new YSTMLParagraph();
    paragraph->flags = static_cast<uint8_t>(alignment_ | (singleLine ? YSTMLParagraph::SingleLine : 0));
    // A paragraph starts with one empty run, so that runs.back() is valid for ApplyRunStyle and
    // AddText.
    paragraph->runs.emplace_back();
    container_->items.emplace_back(paragraph);
    paragraph_ = paragraph;
    ApplyRunStyle();
}

void YSTML::ApplyRunStyle()
{
    YSTMLRun& run = paragraph_->runs.back();
    run.colourCode = colours_.back();
    run.alpha = alphas_.back();
    run.fontIndex = fonts_.back();
    run.highlighted = highlight_ > 0;
}

// Starts a run with the current style, reusing the last one while it is still empty. Thus "<b><i>"
// in a row restyles a single run instead of leaving empty ones behind.
void YSTML::NewRun()
{
    if (!paragraph_)
        NewParagraph();
    const YSTMLRun& last = paragraph_->runs.back();
    if (!last.text.IsEmpty() || last.object)
        paragraph_->runs.emplace_back();
    ApplyRunStyle();
}

namespace {

template <class T>
void PushOrPop(std::vector<T>& stack, T value, bool closing)
{
    // A closing tag removes the top entry whatever its value, so "</b>" after "<b><i>" takes off
    // the "i" font. Surplus closing tags are ignored.
    if (!closing)
        stack.push_back(value);
    else if (stack.size() > 1)
        stack.pop_back();
}

} // namespace

void YSTML::PushFont(int32_t index, bool closing)
{
    PushOrPop(fonts_, index, closing);
    // Between a row's start and its first cell there is no container. The stack still changes, and
    // the next paragraph picks the style up.
    if (container_)
        NewRun();
}

void YSTML::PushColour(int32_t code, bool closing)
{
    PushOrPop(colours_, code, closing);
    if (container_)
        NewRun();
}

void YSTML::AddInlineObject(YSTMLObject* object)
{
    // Ownership is taken before the check, so the object is destroyed when there is nowhere to put
    // it.
    std::unique_ptr<YSTMLObject> owned(object);
    if (!container_)
        return;
    NewRun();
    YSTMLRun& run = paragraph_->runs.back();
    // The single space gives the object one character in the text, and makes the run non-empty.
    run.text = YString(" ");
    run.object = std::move(owned);
    // The following text needs a run of its own, or it would be appended to the object's.
    NewRun();
}

void YSTML::AddText(const YString& text)
{
    // Text outside any container, such as the spaces between two cells, is dropped.
    if (!container_)
        return;
    if (!paragraph_)
        NewParagraph();
    YSTMLRun& run = paragraph_->runs.back();
    // Leading blanks are trimmed only at the very start of a paragraph. In "<p><b> a" the run is
    // still the first and empty, so the blank goes; in "a<b> b" it stays.
    if (paragraph_->runs.size() == 1 && run.text.IsEmpty() && !run.object) {
        YString trimmed = text;
        trimmed.TrimLeft();
        run.text += trimmed;
    } else {
        run.text += text;
    }
}

// --- The parser -------------------------------------------------------------------------

namespace {

enum class Tag
{
    Other,
    TagSet,
    Font,
    Colour,
    Highlight,
    Alpha,
    Alignment,
    Paragraph,
    Row,
    Cell,
    ListEntry,
    Image,
    Line,
    Rectangle,
    Indicator,
};

struct TagInfo
{
    Tag tag;
    // The meaning depends on the tag: a font index, a colour code or an alignment; 0 where a tag
    // needs none.
    int32_t value;
};

// Built-in tag names compare with A-Z folded only.
TagInfo Classify(const YString& name)
{
    const int length = name.GetLength();
    // The longest built-in names have nine letters, so longer ones cannot match and the buffer
    // below never overflows.
    if (length == 0 || length > 9)
        return {Tag::Other, 0};
    char folded[10];
    for (int i = 0; i < length; ++i) {
        char16_t c = name.GetAt(i);
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c + 32);
        if (c >= 128)
            return {Tag::Other, 0};
        folded[i] = static_cast<char>(c);
    }
    static constexpr struct
    {
        std::string_view name;
        Tag tag;
        int32_t value;
    } table[] = {
        {"tagset", Tag::TagSet, 0},      {"normal", Tag::Font, 0},        {"b", Tag::Font, 1},
        {"i", Tag::Font, 2},             {"s", Tag::Font, 3},             {"l1", Tag::Font, 4},
        {"l2", Tag::Font, 5},            {"l3", Tag::Font, 6},            {"l4", Tag::Font, 7},
        {"cd", Tag::Colour, 0},          {"cred", Tag::Colour, 5},        {"cgreen", Tag::Colour, 6},
        {"cblue", Tag::Colour, 7},       {"clight", Tag::Colour, 3},      {"cdark", Tag::Colour, 4},
        {"ci", Tag::Highlight, 0},       {"alpha", Tag::Alpha, 0},        {"left", Tag::Alignment, 0},
        {"center", Tag::Alignment, 1},   {"right", Tag::Alignment, 2},    {"justify", Tag::Alignment, 3},
        {"p", Tag::Paragraph, 0},        {"tr", Tag::Row, 0},             {"td", Tag::Cell, 0},
        {"li", Tag::ListEntry, 0},       {"img", Tag::Image, 0},          {"hline", Tag::Line, 0},
        {"rectangle", Tag::Rectangle, 0}, {"indicator", Tag::Indicator, 0},
    };
    const std::string_view key(folded, static_cast<size_t>(length));
    for (const auto& entry : table)
        if (entry.name == key)
            return {entry.tag, entry.value};
    return {Tag::Other, 0};
}

// The first match wins. The pointer refers into the attribute itself and is valid only as long as
// that lives.
const YString* FindAttribute(std::span<const YAttribute* const> attributes, const char* name)
{
    for (const YAttribute* attribute : attributes)
        if (YSTMLNamed(attribute->Name, name))
            return &attribute->Value;
    return nullptr;
}

} // namespace

bool YSTMLParser::OnElement(const YString& name, AttributeList& attributes, bool closing)
{
    // The span of pointers lets ParseElement serve both the tokenizer's list and the recorded tags
    // that Replay feeds back.
    ParseElement(name, std::span<const YAttribute* const>(attributes.begin(), attributes.GetCount()), closing);
    return false;
}

bool YSTMLParser::OnText(const YString& text)
{
    document_.AddText(text);
    return false;
}

// Handles one tag, whether read from the text or replayed from a tag set. Built-in names are
// matched first, so an opening tag with such a name never reaches a set of the same name.
void YSTMLParser::ParseElement(const YString& name, std::span<const YAttribute* const> attributes, bool closing)
{
    YSTML& d = document_;
    const TagInfo info = Classify(name);
    // Tag sets come before the recording check, since otherwise their closing tag would be
    // recorded and the recording would never end. Sets therefore never contain other definitions.
    if (info.tag == Tag::TagSet) {
        if (closing) {
            d.recording_ = nullptr;
        } else {
            auto set = std::make_unique<YSTML::TagSet>();
            if (const YString* setName = FindAttribute(attributes, "name"))
                set->name = *setName;
            d.recording_ = set.get();
            d.tagSets_.push_back(std::move(set));
        }
        return;
    }
    // While a set is being defined its tags are only stored, with their own copies of the
    // attributes, and take effect when Replay runs them.
    if (d.recording_) {
        YSTML::RecordedTag& recorded = d.recording_->tags.emplace_back();
        recorded.name = name;
        recorded.closing = closing;
        recorded.attributes.reserve(attributes.size());
        for (const YAttribute* attribute : attributes)
            recorded.attributes.emplace_back(attribute->Name, attribute->Value);
        return;
    }
    switch (info.tag) {
    case Tag::Font:
        d.PushFont(info.value, closing);
        return;
    case Tag::Colour:
        d.PushColour(info.value, closing);
        return;
    case Tag::Highlight:
        // Highlights nest by counting; a surplus closing tag leaves the count at 0.
        d.highlight_ = closing ? std::max(0, d.highlight_ - 1) : d.highlight_ + 1;
        if (d.container_)
            d.NewRun();
        return;
    case Tag::Alpha: {
        const YString* value = FindAttribute(attributes, "value");
        PushOrPop(d.alphas_, value ? static_cast<uint8_t>(value->ToInt64(10)) : uint8_t{255}, closing);
        if (d.container_)
            d.NewRun();
        return;
    }
    case Tag::Alignment:
        // Closing ends the paragraph but leaves alignment_ as it is, so later paragraphs keep the
        // alignment until another such tag changes it.
        if (closing) {
            d.paragraph_ = nullptr;
            return;
        }
        d.alignment_ = static_cast<uint8_t>(info.value);
        if (d.container_) {
            d.NewParagraph();
            ReadParagraphAttributes(attributes);
        }
        return;
    case Tag::Paragraph:
        if (closing) {
            d.paragraph_ = nullptr;
        } else if (d.container_) {
            d.NewParagraph();
            ReadParagraphAttributes(attributes);
        }
        return;
    case Tag::Row:
    case Tag::ListEntry:
        if (closing)
            CloseRow();
        else if (info.tag == Tag::Row)
            OpenRow(attributes);
        else
            OpenListEntry(attributes);
        return;
    case Tag::Cell:
        if (!closing) {
            OpenCell(attributes);
        } else if (!d.rows_.empty() && !d.rows_.back()->cells.empty()) {
            // Until the next cell opens, text and objects have no place to go and are dropped.
            d.container_ = nullptr;
            d.paragraph_ = nullptr;
        }
        return;
    case Tag::Image:
    case Tag::Line:
    case Tag::Rectangle:
    case Tag::Indicator:
        if (closing)
            break; // their closing tags replay like any other tag
        if (d.container_) {
            if (info.tag == Tag::Image) {
                auto* image = new YSTMLImage();
                image->ReadAttributes(attributes);
                d.AddInlineObject(image);
            } else if (info.tag == Tag::Line) {
                AddBlock(new YSTMLLine(), attributes);
                // Ending the paragraph makes later text start below the line instead of joining
                // the paragraph above it.
                d.paragraph_ = nullptr;
            } else if (info.tag == Tag::Rectangle) {
                AddBlock(new YSTMLRectangle(), attributes);
            } else {
                AddBlock(new YSTMLIndicator(), attributes);
            }
        }
        return;
    default:
        break;
    }
    Replay(name, closing);
}

// Runs the recorded tags of the sets with this name through ParseElement, which may come back here
// for tags that name further sets.
void YSTMLParser::Replay(const YString& name, bool closing)
{
    YSTML& d = document_;
    if (d.replayDepth_ >= YSTML::MaxReplayDepth)
        return;
    ++d.replayDepth_;
    std::vector<const YAttribute*> pointers;
    for (size_t s = 0; s < d.tagSets_.size(); ++s) {
        YSTML::TagSet& set = *d.tagSets_[s];
        // The replaying mark skips a set that is already running, so a set that names itself,
        // directly or through others, does not recurse.
        if (set.replaying || YString::CompareRegion(set.name, 0, name, 0, YString::WholeString) != 0)
            continue;
        set.replaying = true;
        const size_t count = set.tags.size();
        // The count covers the whole parse, since nested sets multiply: ten tags that each name a
        // set of ten already replay 110.
        for (size_t k = 0; k < count && d.replayed_ < YSTML::MaxReplayedTags; ++k) {
            // Closing undoes the set backwards: a set of "<b><cred>" is closed as "</cred>" and
            // then "</b>". Recorded closing tags opened nothing and are skipped.
            const YSTML::RecordedTag& tag = set.tags[closing ? count - 1 - k : k];
            if (closing && tag.closing)
                continue;
            ++d.replayed_;
            pointers.clear();
            for (const YAttribute& attribute : tag.attributes)
                pointers.push_back(&attribute);
            ParseElement(tag.name, pointers, closing || tag.closing);
        }
        set.replaying = false;
    }
    --d.replayDepth_;
}

// Must follow NewParagraph directly, as paragraph_ is used unchecked. "singleline" with 0 also
// lifts the setting taken from the document.
void YSTMLParser::ReadParagraphAttributes(std::span<const YAttribute* const> attributes)
{
    YSTMLParagraph* paragraph = document_.paragraph_;
    for (const YAttribute* attribute : attributes) {
        if (YSTMLNamed(attribute->Name, "singleline")) {
            if (Decimal(attribute->Value) != 0)
                paragraph->flags |= YSTMLParagraph::SingleLine;
            else
                paragraph->flags &= static_cast<uint8_t>(~YSTMLParagraph::SingleLine);
        } else {
            paragraph->ReadItemAttribute(*attribute);
        }
    }
}

void YSTMLParser::OpenRow(std::span<const YAttribute* const> attributes)
{
    YSTML& d = document_;
    // A row needs an open container, so one placed directly inside another row, outside its cells,
    // is ignored.
    if (!d.container_ || static_cast<int32_t>(d.rows_.size()) >= YSTML::MaxTableDepth)
        return;
    auto* row = new YSTMLTableRow();
    d.container_->items.emplace_back(row);
    // The stack only observes the rows; the container's item list owns them.
    d.rows_.push_back(row);
    for (const YAttribute* attribute : attributes) {
        const YString& n = attribute->Name;
        const YString& v = attribute->Value;
        if (YSTMLNamed(n, "height"))
            row->heightSize = YSTMLObject::ParseSize(v);
        else if (YSTMLNamed(n, "padding"))
            row->padding = static_cast<int16_t>(YSTMLDecimal16(v));
        else if (YSTMLNamed(n, "cellspaces"))
            row->cellSpacing = static_cast<int16_t>(YSTMLDecimal16(v));
        else if (YSTMLNamed(n, "border"))
            row->border = static_cast<int16_t>(YSTMLDecimal16(v));
        else if (YSTMLNamed(n, "borderalpha"))
            row->borderAlpha = Hex8(v);
    }
    // Content must wait for a cell; what comes before the first one is dropped.
    d.container_ = nullptr;
    d.paragraph_ = nullptr;
}

void YSTMLParser::OpenCell(std::span<const YAttribute* const> attributes)
{
    YSTML& d = document_;
    if (d.rows_.empty())
        return;
    auto* cell = new YSTMLTableCell();
    // The cell joins the innermost open row. An earlier cell need not have been closed, because
    // the container simply moves on to the new one.
    d.rows_.back()->cells.emplace_back(cell);
    for (const YAttribute* attribute : attributes) {
        const YString& n = attribute->Name;
        const YString& v = attribute->Value;
        if (YSTMLNamed(n, "width"))
            cell->width = YSTMLObject::ParseSize(v);
        else if (YSTMLNamed(n, "valign"))
            cell->valign = YKeywordTable<YVerticalObjectLayout>::Find(v);
        else if (YSTMLNamed(n, "padding"))
            cell->padding = static_cast<int16_t>(YSTMLDecimal16(v));
        else if (YSTMLNamed(n, "autosize"))
            cell->autoSize = Decimal(v) != 0;
        else if (YSTMLNamed(n, "border"))
            cell->border = static_cast<int16_t>(YSTMLDecimal16(v));
        else if (YSTMLNamed(n, "borderalpha"))
            cell->borderAlpha = Hex8(v);
        else
            cell->ReadItemAttribute(*attribute);
    }
    d.container_ = cell;
    d.paragraph_ = nullptr;
}

// Builds a list entry as a table row of two cells, an auto-sized one with the bullet and one for
// the content. It counts towards the table depth and is closed by CloseRow like any row.
void YSTMLParser::OpenListEntry(std::span<const YAttribute* const> attributes)
{
    YSTML& d = document_;
    if (!d.container_ || static_cast<int32_t>(d.rows_.size()) >= YSTML::MaxTableDepth)
        return;
    const YString* size = FindAttribute(attributes, "size");
    const int64_t bullet = size ? size->ToInt64(10) : 2;
    auto* row = new YSTMLTableRow();
    d.container_->items.emplace_back(row);
    d.rows_.push_back(row);
    auto* bulletCell = new YSTMLTableCell();
    bulletCell->autoSize = true;
    bulletCell->valign = 1;
    bulletCell->padding = 2;
    auto* image = new YSTMLImage();
    image->kind = 1;
    // Sizes 1 and 2 have their own image and every other number gets the third: size="7" gives 46,
    // a missing size counts as 2 and gives 45.
    image->value = bullet == 1 ? 44 : bullet == 2 ? 45 : 46;
    bulletCell->items.emplace_back(image);
    row->cells.emplace_back(bulletCell);
    auto* content = new YSTMLTableCell();
    row->cells.emplace_back(content);
    // The content cell is open at once, so an entry needs no cell tag of its own.
    d.container_ = content;
    d.paragraph_ = nullptr;
}

// Closes the innermost row, whether a table row or a list entry, and resumes in the cell that
// contains it, or in the document after the outermost row. A stray closing tag does nothing.
void YSTMLParser::CloseRow()
{
    YSTML& d = document_;
    if (d.rows_.empty())
        return;
    d.rows_.pop_back();
    if (d.rows_.empty())
        d.container_ = &d;
    else
        d.container_ = d.rows_.back()->cells.empty() ? nullptr : d.rows_.back()->cells.back().get();
    // Text after the row starts a new paragraph below it instead of continuing one from inside a
    // cell.
    d.paragraph_ = nullptr;
}

// The caller must have checked that a container is open. The container owns the object from here
// on, before its attributes are read.
void YSTMLParser::AddBlock(YSTMLObject* object, std::span<const YAttribute* const> attributes)
{
    document_.container_->items.emplace_back(object);
    object->ReadAttributes(attributes);
}
