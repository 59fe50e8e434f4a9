#include "core/YContentData.h"

YContentData::YContentData() : textFlags(0) {}

YContentRef::YContentRef(const YString& text, uint8_t textFlags) : data_(new YContentData)
{
    data_->text = text;
    data_->textFlags = textFlags;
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
