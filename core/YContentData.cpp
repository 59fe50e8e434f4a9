#include "core/YContentData.h"

YContentData::YContentData() : refCount(1), textFlags(0)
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
        InterlockedIncrement(&mData->refCount);
}

YContentRef& YContentRef::operator=(const YContentRef& other)
{
    if (other.mData)
        InterlockedIncrement(&other.mData->refCount);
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
    if (mData && InterlockedDecrement(&mData->refCount) == 0)
        delete mData;
    mData = nullptr;
}
