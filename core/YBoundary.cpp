#include "core/YBoundary.h"

#include "core/YFormatter.h"
#include "platform/win32/msgbox.h"

#include <atomic>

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

void YDebugReport(const char* prefix, int64_t number)
{
    if (const auto hook = g_debugReportHook.load(std::memory_order_acquire))
        hook(YString::CopyFromAnsi(prefix) + YString::FromInteger(number));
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
