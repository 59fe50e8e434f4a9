#include "core/YContentData.h"

YContentData::YContentData() : textFlags(0)
{
}

YContentRef::YContentRef(const YString& text, uint8_t textFlags) : mData(new YContentData)
{
    mData->text = text;
    mData->textFlags = textFlags;
}

YContentRef::YContentRef(const YContentRef& other) : mData(other.mData)
{
    if (mData)
        mData->refCount.Increment();
}

YContentRef& YContentRef::operator=(const YContentRef& other)
{
    if (other.mData)
        other.mData->refCount.Increment();
    Release();
    mData = other.mData;
    return *this;
}

YContentRef& YContentRef::operator=(YContentRef&& other) noexcept
{
    if (this != &other)
    {
        Release();
        mData = other.mData;
        other.mData = nullptr;
    }
    return *this;
}

YContentRef::~YContentRef()
{
    Release();
}

void YContentRef::Release()
{
    if (mData && mData->refCount.Decrement())
        delete mData;
    mData = nullptr;
}
