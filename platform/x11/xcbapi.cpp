#include "platform/x11/xcbapi.h"

#include "platform/win32/dl.h"

#include <mutex>

namespace {

template <typename Pointer> bool Take(HMODULE library, Pointer& target, const char* name)
{
    // FARPROC stands for any entry point: through void* to the real type.
    target = reinterpret_cast<Pointer>(reinterpret_cast<void*>(GetProcAddress(library, name)));
    return target != nullptr;
}

// The table lives in the library's own data (no heap block, which an unloaded library would
// leave unreachable behind it).
constinit X11Api::Functions g_functions{};

X11Api::Functions* LoadAll()
{
    // The libraries stay loaded for the process: their functions are kept in a static table.
    HMODULE xcb = LoadLibraryW(u"libxcb.so.1");
    HMODULE shm = LoadLibraryW(u"libxcb-shm.so.0");
    if (xcb == nullptr || shm == nullptr)
        return nullptr;
    X11Api::Functions* f = &g_functions;
    bool complete = true;
#define YX11_TAKE(name) complete = Take(xcb, f->name, #name) && complete;
    YX11_XCB_FUNCTIONS(YX11_TAKE)
#undef YX11_TAKE
#define YX11_TAKE(name) complete = Take(shm, f->name, #name) && complete;
    YX11_SHM_FUNCTIONS(YX11_TAKE)
#undef YX11_TAKE
    complete = Take(shm, f->shmExtension, "xcb_shm_id") && complete;
    if (!complete)
        return nullptr;
    HMODULE xkb = LoadLibraryW(u"libxkbcommon.so.0");
    HMODULE xkbX11 = xkb != nullptr ? LoadLibraryW(u"libxkbcommon-x11.so.0") : nullptr;
    if (xkbX11 != nullptr) {
        bool keys = true;
#define YX11_TAKE(name) keys = Take(xkb, f->name, #name) && keys;
        YX11_XKB_FUNCTIONS(YX11_TAKE)
#undef YX11_TAKE
#define YX11_TAKE(name) keys = Take(xkbX11, f->name, #name) && keys;
        YX11_XKB_X11_FUNCTIONS(YX11_TAKE)
#undef YX11_TAKE
        f->keyboard = keys;
    }
    return f;
}

} // namespace

const X11Api::Functions* X11Api::Load()
{
    static const Functions* const functions = LoadAll();
    return functions;
}
