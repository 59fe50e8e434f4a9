#pragma once
// What the window tests compare: rectangles as boxes and the messages a window procedure saw.
#include "platform/win32/winuser.h"

#include <poll.h>

#include <array>
#include <ostream>

namespace Win32TestMessages {

using Box = std::array<LONG, 4>;

inline Box BoxOf(const RECT& r)
{
    return Box{r.left, r.top, r.right, r.bottom};
}

struct Message
{
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;

    bool operator==(const Message&) const = default;
};

// Whether the descriptor turns readable within timeout ms.
inline bool Readable(int fd, int timeout)
{
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, timeout) == 1;
}

inline void PrintTo(const Message& m, std::ostream* out)
{
    *out << "{" << m.window << ", 0x" << std::hex << m.message << std::dec << ", " << m.wParam << ", " << m.lParam
         << "}";
}

} // namespace Win32TestMessages
