#include "core/YContentData.h"

YContentData::YContentData(const YContentData& other)
    : flags(other.flags), text(other.text), textFlags(other.textFlags), textAlpha(other.textAlpha),
      colourIndex(other.colourIndex), explicitColour(other.explicitColour), textCallback(other.textCallback),
      fontIndex(other.fontIndex), imagePixelOperation(other.imagePixelOperation), imageAlpha(other.imageAlpha),
      tintIndex(other.tintIndex), imageKind(other.imageKind), imageValue(other.imageValue),
      imagePosition(other.imagePosition), textImageSpacing(other.textImageSpacing), drawFunction(other.drawFunction),
      borderX(other.borderX), borderY(other.borderY), alignment(other.alignment),
      callbackSlot(other.callbackSlot.mode != 0 ? 1 : 0, other.callbackSlot.handler)
{
    if (other.drawerObject != nullptr)
        drawerObject = (other.flags & YContentFlags::OwnsDrawerObject) != 0
                           ? other.drawerObject->CloneContentObject()
                           : other.drawerObject;
    if (other.stml != nullptr)
        stml = other.stml->CloneContentObject();
}

YContentData::~YContentData()
{
    ReleaseOwned();
}

void YContentData::ReleaseOwned()
{
    if ((flags & YContentFlags::OwnsDrawerObject) != 0)
        delete drawerObject;
    drawerObject = nullptr;
    delete stml;
    stml = nullptr;
}

void YContentData::Clear()
{
    ReleaseOwned();
    flags = 0;
    text = YString();
    textFlags = DefaultTextFlags;
    textAlpha = 255;
    colourIndex = 0;
    explicitColour = 0;
    textCallback = nullptr;
    fontIndex = -1;
    imagePixelOperation = 0;
    imageAlpha = 255;
    tintIndex = 1;
    imageKind = 0;
    imageValue = 0;
    imagePosition = YContentImagePosition::Left;
    textImageSpacing = 0;
    drawFunction = nullptr;
    borderX = 0;
    borderY = 0;
    alignment = DefaultAlignment;
    callbackSlot.Set(1, nullptr);
}

void YContentData::SetText(const YString& value)
{
    flags |= YContentFlags::HasText;
    text = value;
    textCallback = nullptr;
}

void YContentData::SetStdIcon(int32_t index)
{
    imageValue = index;
    imageKind = YContentImageKind::StdIcon;
    flags |= YContentFlags::HasImage;
}

void YContentData::SetStdBitmap(int32_t index)
{
    imageValue = index;
    imageKind = YContentImageKind::StdBitmap;
    flags |= YContentFlags::HasImage;
}

void YContentData::SetBitmap(YBitmap* bitmap, bool tinted)
{
    imageValue = reinterpret_cast<intptr_t>(bitmap);
    imageKind = tinted ? YContentImageKind::TintedBitmap : YContentImageKind::Bitmap;
    flags |= YContentFlags::HasImage;
}

void YContentData::SetImageCallback(YContentImageCallback callback)
{
    imageValue = reinterpret_cast<intptr_t>(callback);
    imageKind = YContentImageKind::Callback;
    flags |= YContentFlags::HasImage;
}

void YContentData::SetBorders(int32_t x, int32_t y)
{
    borderX = static_cast<int16_t>(x);
    borderY = static_cast<int16_t>(y);
    flags |= YContentFlags::ExplicitBorders;
}

void YContentData::SetDrawerObject(YContentObject* object, bool owned)
{
    if (object == drawerObject)
        return;
    if ((flags & YContentFlags::OwnsDrawerObject) != 0)
        delete drawerObject;
    drawerObject = object;
    flags = static_cast<uint16_t>(flags & ~YContentFlags::OwnsDrawerObject);
    if (object != nullptr) {
        flags |= YContentFlags::CustomDrawing;
        if (owned)
            flags |= YContentFlags::OwnsDrawerObject;
    }
}

YString YContentData::GetText() const
{
    return textCallback != nullptr ? textCallback(*this) : text;
}

bool YContentData::IsEmpty() const
{
    if ((flags & (YContentFlags::CustomDrawing | YContentFlags::HasSTML | YContentFlags::HasImage)) != 0)
        return false;
    if ((flags & YContentFlags::HasText) == 0)
        return true;
    return GetText().IsEmpty();
}

YContentRef::YContentRef(const YString& text, uint8_t textFlags) : data_(new YContentData)
{
    data_->text = text;
    data_->textFlags = textFlags;
    data_->flags |= YContentFlags::HasText;
}

YContentRef YContentRef::MakeNew()
{
    return Adopt(new YContentData);
}

YContentRef YContentRef::Adopt(YContentData* data)
{
    YContentRef reference;
    reference.data_ = data;
    return reference;
}

namespace {

// A text (none when empty) with a standard image of either kind at a position.
YContentRef WithStdImage(const YString& text, int32_t kind, int32_t index, int32_t position)
{
    YContentRef reference = YContentRef::MakeNew();
    if (!text.IsEmpty())
        reference->SetText(text);
    if (kind == YContentImageKind::StdIcon)
        reference->SetStdIcon(index);
    else
        reference->SetStdBitmap(index);
    reference->imagePosition = position;
    return reference;
}

} // namespace

YContentRef YContentRef::WithStdIcon(const YString& text, int32_t icon, int32_t position)
{
    return WithStdImage(text, YContentImageKind::StdIcon, icon, position);
}

YContentRef YContentRef::WithStdBitmap(const YString& text, int32_t bitmap, int32_t position)
{
    return WithStdImage(text, YContentImageKind::StdBitmap, bitmap, position);
}

YContentRef::YContentRef(const YContentRef& other) : data_(other.data_)
{
    if (data_)
        data_->refCount.Increment();
}

YContentRef& YContentRef::operator=(const YContentRef& other)
{
    if (other.data_)
        other.data_->refCount.Increment();
    Release();
    data_ = other.data_;
    return *this;
}

YContentRef& YContentRef::operator=(YContentRef&& other) noexcept
{
    if (this != &other) {
        Release();
        data_ = other.data_;
        other.data_ = nullptr;
    }
    return *this;
}

YContentRef::~YContentRef()
{
    Release();
}

void YContentRef::Release()
{
    if (data_ && data_->refCount.Decrement())
        delete data_;
    data_ = nullptr;
}

YContentData* YContentRef::MakePrivate()
{
    if (data_ == nullptr) {
        data_ = new YContentData;
        return data_;
    }
    if (data_->refCount.Get() <= 1)
        return data_;
    auto* copy = new YContentData(*data_);
    // Another holder may have let go meanwhile: Release then destroys the old block.
    Release();
    data_ = copy;
    return data_;
}
