#pragma once
// The root object and the library's one exception type.
#include "core/YString.h"

#include <cstdint>

class YObject
{
public:
    YObject() = default;
    YObject(const YObject&) = default;
    YObject& operator=(const YObject&) = default;
    virtual ~YObject();
};

// Thrown by value, caught by reference. Library failures leave the context empty; callers
// that wrap a failure put "Class::Method" there.
class YException
{
public:
    YException(const YString& context, const YString& message, int32_t code = 0);
    YException(const YException& other);
    YException& operator=(const YException& other);
    virtual ~YException();

    const YString& GetContext() const noexcept { return context_; }
    const YString& GetMessage() const noexcept { return message_; }
    int32_t GetCode() const noexcept { return code_; }

private:
    YString context_;
    YString message_;
    int32_t code_;
};
