#include "core/YObject.h"

YObject::~YObject() = default;

// --- YException ---

YException::YException(const YString& context, const YString& message, int32_t code)
    : context_(context), message_(message), code_(code)
{}

YException::YException(const YException& other) = default;
YException& YException::operator=(const YException& other) = default;
YException::~YException() = default;
