#pragma once
// Failure reporting: the boundary that every entry point runs its body in, its diagnostic
// sink, and the system warning box.
#include <cstdint>
#include <utility>

#include "core/YObject.h"

// Diagnostic sink of the boundary: discards the text.
void YDebugReport(const YString& text);
// The prefix followed by the number; builds no text (allocates nothing) while the text
// would be discarded.
void YDebugReport(const char* prefix, int64_t number);

// Formats "SYSTEM EXCEPTION! {0}" with the context and hands it to YDebugReport. Never throws.
void YReportSystemException(const char* context) noexcept;

// Runs body inside the boundary: a YException is dropped silently, any other exception is
// reported with the context ("Class::Method"). Answers whether the body completed.
template <class Body>
bool YBoundary(const char* context, Body&& body) noexcept
{
    try {
        std::forward<Body>(body)();
        return true;
    } catch (const YException&) {
    } catch (...) {
        YReportSystemException(context);
    }
    return false;
}

// The same for a body with a result: neutral is answered when the body fails.
// (Result deduces from neutral; write YBoundary<T*>(context, nullptr, body) for pointers.)
template <class Result, class Body>
Result YBoundary(const char* context, Result neutral, Body&& body) noexcept
{
    try {
        return std::forward<Body>(body)();
    } catch (const YException&) {
    } catch (...) {
        YReportSystemException(context);
    }
    return neutral;
}

// The boundary as a block, for bodies that return from the enclosing function:
//   Y_BOUNDARY_BEGIN ... return x; Y_BOUNDARY_END("YClass::Method") return neutral;
#define Y_BOUNDARY_BEGIN try {
#define Y_BOUNDARY_END(context)          \
    }                                    \
    catch (const YException&) {}         \
    catch (...)                          \
    {                                    \
        YReportSystemException(context); \
    }

// Shows the text in a system message box with the warning icon and the default caption.
void YShowWarning(const YString& text);

namespace YTesting {
// Receives every text that YDebugReport gets; null restores the default (discard).
using DebugReportHook = void (*)(const YString& text);
void SetDebugReportHook(DebugReportHook hook);
} // namespace YTesting
