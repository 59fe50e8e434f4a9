#pragma once
// Shared, reference-counted content of a control, and the reference that holds it.
#include "core/YRefCount.h"
#include "core/YString.h"

#include <cstdint>

class YContentData
{
public:
    YContentData();

    YRefCount refCount;
    YString text;
    uint8_t textFlags;
};

class YContentRef
{
public:
    YContentRef() : data_(nullptr) {}
    // A new record holding text (shared, not copied) with the given text flags.
    YContentRef(const YString& text, uint8_t textFlags);
    YContentRef(const YContentRef& other);
    YContentRef(YContentRef&& other) noexcept : data_(other.data_) { other.data_ = nullptr; }
    YContentRef& operator=(const YContentRef& other);
    YContentRef& operator=(YContentRef&& other) noexcept;
    ~YContentRef();

    YContentData* Get() const { return data_; }
    YContentData* operator->() const { return data_; }
    explicit operator bool() const { return data_ != nullptr; }

private:
    void Release();

    YContentData* data_;
};
