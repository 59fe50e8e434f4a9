#include "core/YObject.h"

#include "core/YFormatter.h"
#include "core/YTranslate.h"
#include "platform/win32/winuser.h"

#include <atomic>
#include <cstdlib>

YObject::~YObject() = default;

// --- YException ---

YException::YException(const YString& context, const YString& message, int32_t code)
    : mContext(context), mMessage(message), mCode(code)
{
}

YException::YException(const YException& other) = default;
YException& YException::operator=(const YException& other) = default;
YException::~YException() = default;

// --- Memory functions ---

namespace {
void NoHook() {}

[[noreturn]] void ThrowOutOfMemory()
{
    throw YException(YString(), YTranslate("Out of memory."), 0);
}
} // namespace

YMemoryServiceTable YMemoryServices = {YMemoryAllocate, YMemoryRelease, YMemoryReallocate, NoHook, NoHook};

void* YMemoryAllocate(size_t size)
{
    // malloc(0) may answer null, which is not a failure here.
    void* pointer = std::malloc(size ? size : 1);
    if (!pointer)
        ThrowOutOfMemory();
    return pointer;
}

void YMemoryRelease(void* pointer)
{
    if (!pointer)
        throw YException(YString(), YString("NULL cannot be released."), 0);
    std::free(pointer);
}

void* YMemoryReallocate(void* pointer, size_t size)
{
    if (size == 0) {
        if (pointer)
            YMemoryServices.release(pointer);
        return nullptr;
    }
    if (!pointer)
        return YMemoryServices.allocate(size);
    void* grown = std::realloc(pointer, size);
    if (!grown)
        ThrowOutOfMemory(); // the old block is untouched
    return grown;
}

// --- Callback slots ---

YCallbackSlot::YCallbackSlot(YCallbackSlot&& other) noexcept : mode(other.mode), handler(other.handler)
{
    other.mode = 0;
}

YCallbackSlot& YCallbackSlot::operator=(YCallbackSlot&& other) noexcept
{
    if (this != &other) {
        Reset();
        mode = other.mode;
        handler = other.handler;
        other.mode = 0;
    }
    return *this;
}

void YCallbackSlot::Reset() noexcept
{
    if (mode == 2 && handler)
        delete handler;
    mode = 0;
}

void YCallbackSlot::Set(int32_t slotMode, YObject* slotHandler) noexcept
{
    Reset();
    mode = slotMode;
    handler = slotHandler;
}

void YCallbackSlot::ResetFour(YCallbackSlot* slots) noexcept
{
    for (int i = 3; i >= 0; --i)
        slots[i].Reset();
}

// --- Failure reporting ---

namespace {
std::atomic<YTesting::DebugReportHook> g_debugReportHook{nullptr};
}

void YTesting::SetDebugReportHook(DebugReportHook hook)
{
    g_debugReportHook.store(hook, std::memory_order_release);
}

void YDebugReport(const YString& text)
{
    if (const auto hook = g_debugReportHook.load(std::memory_order_acquire))
        hook(text);
}

void YReportSystemException(const char* context) noexcept
{
    try {
        const YString text = YFormatter("SYSTEM EXCEPTION! {0}").Arg(context).ToString();
        YDebugReport(YString(text));
    } catch (...) {
        // The report must not turn into a failure of its own.
    }
}

void YShowWarning(const YString& text)
{
    const std::u16string units = text.ToStdU16();
    MessageBoxW(nullptr, units.c_str(), nullptr, MB_OK | MB_ICONWARNING);
}
