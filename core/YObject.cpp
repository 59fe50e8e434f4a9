#include "core/YObject.h"

YObject::~YObject() = default;

// --- YException ---

YException::YException(const YString& context, const YString& message, int32_t code)
    : mContext(context), mMessage(message), mCode(code)
{
}

YException::YException(const YException& other) = default;
YException& YException::operator=(const YException& other) = default;
YException::~YException() = default;
