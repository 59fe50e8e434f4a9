#pragma once
// Shared, reference-counted content of a control: a text, an STML document, an image or a
// custom drawing, with its font, colours, alignment and borders; and the reference that holds
// it. Core hands content out (values, list items); what needs fonts, the drawer, the style or
// STML is declared here and defined by the window system (gui/core), which core never calls.
#include "core/YCallbackSlot.h"
#include "core/YRefCount.h"
#include "core/YString.h"

#include <cstdint>

class YBitmap;
class YDrawer;
class YSTML;
class YXmlItem;
class YContentData;
struct YRectangle;

// An object a content record owns (its STML document, its drawer object): the record copies
// and deletes it through this interface without knowing its class.
class YContentObject
{
public:
    virtual ~YContentObject() = default;
    virtual YContentObject* CloneContentObject() const = 0;
};

namespace YContentFlags {
constexpr uint16_t HasText = 1;
constexpr uint16_t HasImage = 2;
constexpr uint16_t CustomDrawing = 4;
constexpr uint16_t HasSTML = 8;
constexpr uint16_t OwnsDrawerObject = 16;
constexpr uint16_t ExplicitBorders = 32;
} // namespace YContentFlags

namespace YContentImageKind {
constexpr int32_t Bitmap = 0;
constexpr int32_t TintedBitmap = 1;
constexpr int32_t StdIcon = 2;
constexpr int32_t StdBitmap = 3;
constexpr int32_t Callback = 4;
} // namespace YContentImageKind

// Where the image stands beside the text.
namespace YContentImagePosition {
constexpr int32_t Right = 0;
constexpr int32_t Left = 1;
constexpr int32_t Below = 2;
constexpr int32_t Above = 3;
} // namespace YContentImagePosition

using YContentTextCallback = YString (*)(const YContentData& content);
using YContentImageCallback = YBitmap* (*)(const YContentData& content);
using YContentDrawFunction = void (*)(const YContentData& content, YDrawer* drawer, const YRectangle& rectangle);

class YContentData
{
public:
    static constexpr uint8_t DefaultTextFlags = 8;
    static constexpr uint8_t DefaultAlignment = 5;

    YContentData() = default;
    // Copies every field: the text is shared, the document deep-copied, an owned drawer object
    // cloned (an unowned one shared), and the callback slot borrows the source's handler.
    YContentData(const YContentData& other);
    YContentData& operator=(const YContentData&) = delete;
    virtual ~YContentData();

    // Every field back to its default, deleting what the record owns.
    void Clear();

    void SetText(const YString& value);
    void SetStdIcon(int32_t index);
    void SetStdBitmap(int32_t index);
    // The bitmap is not owned; kind 0 or 1 (tinted with the style colour tintIndex).
    void SetBitmap(YBitmap* bitmap, bool tinted = false);
    void SetImageCallback(YContentImageCallback callback);
    // Explicit borders (the low 16 bits of each).
    void SetBorders(int32_t x, int32_t y);
    // Takes a drawer object (a YContentDrawerObject of the window system), owned when owned is
    // set; the one held before is given up.
    void SetDrawerObject(YContentObject* object, bool owned);
    // The text callback's result when one is set, else the stored text.
    YString GetText() const;
    bool IsEmpty() const;
    bool HasStml() const { return (flags & YContentFlags::HasSTML) != 0 && stml != nullptr; }
    YSTML* GetStml() const;

    // Window-system operations (defined in gui/core).
    // Clears the record and parses the markup into a new document, single-line when the text
    // flags held before say so.
    void SetSTML(const YString& markup);
    // Clears the record and takes the document (owned).
    void SetSTML(YSTML* document);
    void LoadFromXml(YXmlItem* item);
    YBitmap* ResolveImage(YDrawer* drawer) const;
    bool IsWrappable() const;
    int32_t GetTextImageSpacing(YDrawer* drawer) const;
    void MeasureSize(YDrawer* drawer, int32_t& width, int32_t& height) const;
    int32_t NaturalWidth(YDrawer* drawer) const;
    int32_t NaturalHeight(YDrawer* drawer) const;
    // The height at a width; widest (when asked) gets the width it uses.
    int32_t HeightForWidth(YDrawer* drawer, int32_t width, int32_t* widest) const;
    int32_t WidthForHeight(YDrawer* drawer, int32_t height) const;
    void Draw(YDrawer* drawer, const YRectangle& rectangle) const;
    // Draws the bitmap aligned into the rectangle with the record's image flags; a tinted
    // image is coloured first.
    void DrawImage(YDrawer* drawer, const YRectangle& rectangle, YBitmap* bitmap, int32_t pixelOperation,
                   int32_t alpha) const;

    // The block's count of references; a fresh record has one.
    YRefCount refCount;

    uint16_t flags = 0;
    YString text;
    uint8_t textFlags = DefaultTextFlags;
    uint8_t textAlpha = 255;
    // Style colour index of the text; -1 takes explicitColour (an ARGB value).
    int32_t colourIndex = 0;
    uint32_t explicitColour = 0;
    YContentTextCallback textCallback = nullptr;
    // Style font index; -1 the control's font.
    int32_t fontIndex = -1;
    // The colour operation of the image; 0 draws as alpha blending.
    uint8_t imagePixelOperation = 0;
    uint8_t imageAlpha = 255;
    int32_t tintIndex = 1;
    int32_t imageKind = 0;
    // The bitmap, the standard icon or bitmap index, or the callback, by kind.
    intptr_t imageValue = 0;
    int32_t imagePosition = YContentImagePosition::Left;
    int32_t textImageSpacing = 0;
    YContentDrawFunction drawFunction = nullptr;
    YContentObject* drawerObject = nullptr;
    YContentObject* stml = nullptr;
    int16_t borderX = 0;
    int16_t borderY = 0;
    uint8_t alignment = DefaultAlignment;
    // A handler the record may own (mode 2); a copy borrows it (mode 1).
    YCallbackSlot callbackSlot{1, nullptr};

private:
    void ReleaseOwned();
};

class YContentRef
{
public:
    YContentRef() : data_(nullptr) {}
    // A new record holding text (shared, not copied) with the given text flags.
    YContentRef(const YString& text, uint8_t textFlags);
    // A new record showing a standard icon or standard bitmap, with a text (which may be
    // empty: then the content has no text) at an image position.
    static YContentRef WithStdIcon(const YString& text, int32_t icon, int32_t position);
    static YContentRef WithStdBitmap(const YString& text, int32_t bitmap, int32_t position);
    // Takes an existing block without counting it (a block made with count 1).
    static YContentRef Adopt(YContentData* data);
    YContentRef(const YContentRef& other);
    YContentRef(YContentRef&& other) noexcept : data_(other.data_) { other.data_ = nullptr; }
    YContentRef& operator=(const YContentRef& other);
    YContentRef& operator=(YContentRef&& other) noexcept;
    ~YContentRef();

    // A new empty record with count 1.
    static YContentRef MakeNew();

    YContentData* Get() const { return data_; }
    YContentData* operator->() const { return data_; }
    YContentData& operator*() const { return *data_; }
    explicit operator bool() const { return data_ != nullptr; }
    bool IsShared() const { return data_ != nullptr && data_->refCount.Get() > 1; }
    YString GetText() const { return data_ ? data_->GetText() : YString(); }

    // Drops this reference; the last one destroys the record.
    void Release();
    // Copy on write: a shared record is copied into a new block that this reference alone
    // holds; a private one is left in place. No record gives a new empty one.
    YContentData* MakePrivate();

private:
    YContentData* data_;
};
