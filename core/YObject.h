#pragma once
// Root object, the library's one exception type, the memory functions shared with sibling
// modules, callback slots, the boundary that every entry point runs its body in, and the
// system warning box.
#include "core/YString.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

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

    const YString& GetContext() const noexcept { return mContext; }
    const YString& GetMessage() const noexcept { return mMessage; }
    int32_t GetCode() const noexcept { return mCode; }

private:
    YString mContext;
    YString mMessage;
    int32_t mCode;
};

// The table that a loading module of the same maker hands over, and that this library copies
// into its own (memory allocated by one library may then be released by the other).
struct YMemoryServiceTable
{
    void* (*allocate)(size_t size);
    void (*release)(void* pointer);
    void* (*reallocate)(void* pointer, size_t size);
    void (*hook1)();
    void (*hook2)();
};

// This library's table; starts with the functions below.
extern YMemoryServiceTable YMemoryServices;

// C run-time heap; failure throws "Out of memory.".
void* YMemoryAllocate(size_t size);
// Null throws "NULL cannot be released.".
void YMemoryRelease(void* pointer);
// Size 0 releases (through the table), a null pointer allocates (through the table).
void* YMemoryReallocate(void* pointer, size_t size);

// A handler that is either empty (mode 0), borrowed (any other mode) or owned (mode 2).
struct YCallbackSlot
{
    int32_t mode = 0;
    YObject* handler = nullptr;

    YCallbackSlot() = default;
    YCallbackSlot(int32_t slotMode, YObject* slotHandler) : mode(slotMode), handler(slotHandler) {}
    // An owned handler has one owner: copying is not allowed, moving hands it over.
    YCallbackSlot(const YCallbackSlot&) = delete;
    YCallbackSlot& operator=(const YCallbackSlot&) = delete;
    YCallbackSlot(YCallbackSlot&& other) noexcept;
    YCallbackSlot& operator=(YCallbackSlot&& other) noexcept;
    ~YCallbackSlot() { Reset(); }

    // Deletes an owned handler and sets the mode to 0 (the pointer keeps its stale value).
    void Reset() noexcept;
    // Resets, then takes the new handler.
    void Set(int32_t slotMode, YObject* slotHandler) noexcept;
    bool IsSet() const noexcept { return mode != 0; }
    // Resets four slots in a row, the fourth first.
    static void ResetFour(YCallbackSlot* slots) noexcept;
};

// Diagnostic sink of the boundary: discards the text.
void YDebugReport(const YString& text);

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
    catch (...) { YReportSystemException(context); }

// Shows the text in a system message box with the warning icon and the default caption.
void YShowWarning(const YString& text);

namespace YTesting {
// Receives every text that YDebugReport gets; null restores the default (discard).
using DebugReportHook = void (*)(const YString& text);
void SetDebugReportHook(DebugReportHook hook);
} // namespace YTesting
