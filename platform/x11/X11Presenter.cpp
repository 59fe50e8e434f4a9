// Shows a virtual host window (the editor embedded in it) inside the host's X11 window: one xcb
// connection and one child window per open editor, pixels through MIT-SHM or put_image, X input
// fed back into the layer as the window messages its window procedures expect.
#include "platform/win32/gdi.h"
#include "platform/win32/presenting.h"
#include "platform/win32/synch.h"
#include "platform/win32/winuser.h"
#include "platform/win32/wtext.h"
#include "platform/x11/hostloop.h"
#include "platform/x11/xcbapi.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// The window at the top of the chain of parents (and owners) of a window of the layer.
HWND OutermostOf(HWND window)
{
    for (HWND up = GetParent(window); up != nullptr; up = GetParent(up))
        window = up;
    return window;
}

using X11Api::Functions;

std::atomic<uint64_t> g_foreignThreadCalls{0};
std::atomic<uint64_t> g_calls{0}; // X calls but the event poll and local frees
std::atomic<bool> g_sharedMemoryAllowed{true};

// XEmbed's messages and flags.
constexpr uint32_t XembedEmbeddedNotify = 0;
constexpr uint32_t XembedWindowActivate = 1;
constexpr uint32_t XembedWindowDeactivate = 2;
constexpr uint32_t XembedRequestFocus = 3;
constexpr uint32_t XembedFocusIn = 4;
constexpr uint32_t XembedFocusOut = 5;
constexpr uint32_t XembedMapped = 1;

// The embedder's window activation, as the window procedures know it.
constexpr UINT ActivateMessage = 0x0006; // WM_ACTIVATE
constexpr WPARAM Active = 1;            // WA_ACTIVE
constexpr WPARAM Inactive = 0;          // WA_INACTIVE

// ICCCM size hints: the flag of the minimal size and the property's length in 32-bit words.
constexpr uint32_t HintUserPosition = 1u << 0;
constexpr uint32_t HintProgramPosition = 1u << 2;
constexpr uint32_t HintMinSize = 1u << 4;
constexpr uint32_t SizeHintsWords = 18;

constexpr uint32_t EventMask = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY |
                               XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                               XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_ENTER_WINDOW |
                               XCB_EVENT_MASK_LEAVE_WINDOW | XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
                               XCB_EVENT_MASK_FOCUS_CHANGE;
constexpr uint16_t GrabMask = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                              XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_ENTER_WINDOW |
                              XCB_EVENT_MASK_LEAVE_WINDOW;

// The key's virtual key, or 0 when the layer knows none (the character then goes alone).
UINT VirtualKeyOf(xkb_keysym_t sym)
{
    if (sym >= XKB_KEY_a && sym <= XKB_KEY_z)
        return static_cast<UINT>('A' + (sym - XKB_KEY_a));
    if (sym >= XKB_KEY_A && sym <= XKB_KEY_Z)
        return static_cast<UINT>(sym);
    if (sym >= XKB_KEY_0 && sym <= XKB_KEY_9)
        return static_cast<UINT>(sym);
    if (sym >= XKB_KEY_F1 && sym <= XKB_KEY_F12)
        return VK_F1 + (sym - XKB_KEY_F1);
    if (sym >= XKB_KEY_KP_0 && sym <= XKB_KEY_KP_9)
        return VK_NUMPAD0 + (sym - XKB_KEY_KP_0);
    switch (sym) {
    case XKB_KEY_space: return VK_SPACE;
    case XKB_KEY_BackSpace: return VK_BACK;
    case XKB_KEY_Tab:
    case XKB_KEY_ISO_Left_Tab: return VK_TAB;
    case XKB_KEY_Return:
    case XKB_KEY_KP_Enter: return VK_RETURN;
    case XKB_KEY_Escape: return VK_ESCAPE;
    case XKB_KEY_Delete:
    case XKB_KEY_KP_Delete: return VK_DELETE;
    case XKB_KEY_Insert:
    case XKB_KEY_KP_Insert: return VK_INSERT;
    case XKB_KEY_Home:
    case XKB_KEY_KP_Home: return VK_HOME;
    case XKB_KEY_End:
    case XKB_KEY_KP_End: return VK_END;
    case XKB_KEY_Prior:
    case XKB_KEY_KP_Prior: return VK_PRIOR;
    case XKB_KEY_Next:
    case XKB_KEY_KP_Next: return VK_NEXT;
    case XKB_KEY_Left:
    case XKB_KEY_KP_Left: return VK_LEFT;
    case XKB_KEY_Right:
    case XKB_KEY_KP_Right: return VK_RIGHT;
    case XKB_KEY_Up:
    case XKB_KEY_KP_Up: return VK_UP;
    case XKB_KEY_Down:
    case XKB_KEY_KP_Down: return VK_DOWN;
    case XKB_KEY_Shift_L:
    case XKB_KEY_Shift_R: return VK_SHIFT;
    case XKB_KEY_Control_L:
    case XKB_KEY_Control_R: return VK_CONTROL;
    case XKB_KEY_Alt_L:
    case XKB_KEY_Alt_R:
    case XKB_KEY_Meta_L:
    case XKB_KEY_Meta_R: return VK_MENU;
    case XKB_KEY_KP_Multiply: return VK_MULTIPLY;
    case XKB_KEY_KP_Add: return VK_ADD;
    case XKB_KEY_KP_Subtract: return VK_SUBTRACT;
    case XKB_KEY_KP_Decimal: return VK_DECIMAL;
    case XKB_KEY_KP_Divide: return VK_DIVIDE;
    default: return 0;
    }
}

// The buttons and modifiers an X event's state holds (as they were before the event).
void FeedState(uint16_t state)
{
    WPARAM keys = 0;
    if (state & XCB_MOD_MASK_SHIFT)
        keys |= MK_SHIFT;
    if (state & XCB_MOD_MASK_CONTROL)
        keys |= MK_CONTROL;
    if (state & XCB_BUTTON_MASK_1)
        keys |= MK_LBUTTON;
    if (state & XCB_BUTTON_MASK_2)
        keys |= MK_MBUTTON;
    if (state & XCB_BUTTON_MASK_3)
        keys |= MK_RBUTTON;
    Win32Presenting::FeedHeldKeys(keys, (state & XCB_MOD_MASK_1) != 0);
}

// Whether the layer's own translation makes the character of this virtual key (letters, digits,
// space and the control keys), so that it must not be fed a second time.
bool TranslatedByLayer(UINT virtualKey)
{
    return (virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9') ||
           virtualKey == VK_SPACE || virtualKey == VK_RETURN || virtualKey == VK_BACK || virtualKey == VK_TAB ||
           virtualKey == VK_ESCAPE;
}

// How a 32-bit BGRX pixel becomes one of the visual's.
struct PixelFormat
{
    int bitsPerPixel = 32;
    int depth = 24;
    bool direct = false; // rows go out as they are
    bool bigEndian = false;
    uint32_t masks[3] = {}; // red, green, blue
    int shifts[3] = {};
    int widths[3] = {};
    uint32_t alpha = 0; // the bits a depth-32 visual needs set to be opaque
};

int LowBit(uint32_t mask)
{
    return mask == 0 ? 0 : __builtin_ctz(mask);
}

int BitCount(uint32_t mask)
{
    return __builtin_popcount(mask);
}

struct Segment
{
    int id = -1;
    void* memory = nullptr;
    uint32_t server = 0; // the server's xcb_shm_seg_t
    size_t size = 0;
    bool busy = false; // sent, no completion yet
};

class X11Presenter;

// One X connection: the editor's presenter opens it; the top-level windows the layer shows
// meanwhile (menus, message boxes, dialogs) use it too. The last of them closes it.
struct Link
{
    explicit Link(const Functions& functions) : f(functions) {}
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;
    ~Link()
    {
        // Local frees, no requests: not counted. On a dead connection the disconnect only frees
        // the client side.
        if (keyState != nullptr)
            f.xkb_state_unref(keyState);
        if (keymap != nullptr)
            f.xkb_keymap_unref(keymap);
        if (xkbContext != nullptr)
            f.xkb_context_unref(xkbContext);
        if (connection != nullptr)
            f.xcb_disconnect(connection);
        if (watch >= 0)
            close(watch);
        if (queued >= 0)
            close(queued);
    }

    // One descriptor for the host to watch: readable when the connection is, or when a round
    // trip may have left events in xcb's queue that no readable socket would announce.
    bool MakeWatch()
    {
        watch = epoll_create1(EPOLL_CLOEXEC);
        queued = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (watch < 0 || queued < 0)
            return false;
        epoll_event socket{EPOLLIN, {}};
        socket.data.fd = fd;
        epoll_event note{EPOLLIN, {}};
        note.data.fd = queued;
        return epoll_ctl(watch, EPOLL_CTL_ADD, fd, &socket) == 0 && epoll_ctl(watch, EPOLL_CTL_ADD, queued, &note) == 0;
    }
    // After a round trip, which also sent every request before it.
    void NoteQueued()
    {
        unflushed = false;
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(queued, &one, sizeof one);
    }
    void ClearQueued() const
    {
        uint64_t count = 0;
        [[maybe_unused]] const ssize_t read = ::read(queued, &count, sizeof count);
    }

    const Functions& f;
    xcb_connection_t* connection = nullptr;
    int fd = -1;     // the connection's socket
    int watch = -1;  // epoll over the socket and queued
    int queued = -1; // eventfd
    bool dead = false;
    bool inService = false;
    // Requests wait in xcb's buffer: the next flush sends them even when nothing was painted.
    bool unflushed = false;
    xkb_context* xkbContext = nullptr;
    xkb_keymap* keymap = nullptr;
    xkb_state* keyState = nullptr;
    std::vector<X11Presenter*> members; // the editor's first
};

// Every presenter by its host window (looked up on the editor thread; kept under a lock as
// tests and the adapters may ask from any thread).
std::mutex g_registryLock;
std::unordered_map<HWND, X11Presenter*> g_registry;

class X11Presenter final : public Win32Presenting::Presenter
{
public:
    static std::unique_ptr<Win32Presenting::Presenter> Create(HWND host, uintptr_t parent);
    static std::unique_ptr<Win32Presenting::Presenter> CreateTopLevel(HWND window);
    ~X11Presenter() override;

    void Present(HWND window, const RECT& rectangle) override;
    void Changed(HWND window, Win32Presenting::Change what) override;

    void Service();
    void Drain();
    bool Alive() const { return connection_ != nullptr && !link_->dead; }
    int ConnectionFd() const { return link_->watch; }
    xcb_window_t Child() const { return window_; }
    bool SharedMemory() const { return useShm_; }
    void SetMinimumSize(int width, int height);
    void Sync();
    void MoveToCallingThread();
    void Watch();

private:
    X11Presenter(HWND host, std::shared_ptr<Link> link)
        : host_(host), link_(std::move(link)), f_(link_->f), owner_(GetCurrentThreadId())
    {
    }
    bool Open(uintptr_t parent);
    bool OpenTopLevel(const X11Presenter& editor);
    bool ReadFormat(xcb_visualid_t visual, uint8_t depth);
    bool OpenWindow();
    void ClosePopup();
    void GrabForPopup();
    // A dialog's properties for the window manager: names, kind, owner and close protocol.
    void SetDialogProperties(xcb_window_t transientFor);
    // Where the server put a managed window (a window manager moves it) is where it is.
    void FollowServerPlace(int16_t rootX, int16_t rootY, int16_t eventX, int16_t eventY);
    // The functions, checked for the thread; X also counts the call (Unc, for the poll, does not).
    const Functions& X() const;
    const Functions& Unc() const;
    xcb_atom_t Atom(const char* name);
    void SetEmbedInfo(uint32_t flags);
    void SetSizeHints();
    void Resize(LONG width, LONG height);
    void ResizeBuffers();
    void MarkDirty(const RECT& r);
    // Composes the part of the host window into back_; answers the part that differs from what
    // the window shows (empty when nothing changed).
    RECT Compose(const RECT& r);
    // Sends what was painted, then whatever requests wait in the buffer.
    void Flush();
    void FlushConnection();
    void Send(const RECT& r);
    bool SendShared(const RECT& r);
    void SendPut(const RECT& r);
    void MakeSegments();
    void FreeSegments();
    void Handle(const xcb_generic_event_t* event, const xcb_generic_event_t* next);
    void HandleClientMessage(const xcb_client_message_event_t& message);
    void Pointer(int16_t rootX, int16_t rootY, int16_t eventX, int16_t eventY);
    void Key(const xcb_key_press_event_t& event, bool down);
    void Embedder(uint32_t message, uint32_t detail = 0, uint32_t data1 = 0, uint32_t data2 = 0);
    void TakeFocus();
    void ReleaseFocus();
    void UpdateCapture();
    void UpdateCursor();
    void CheckWarp();
    void Die(const char* why);
    void SetupKeyboard();
    void ReadScreen();

    HWND host_; // the virtual host window, or the top-level window shown
    std::shared_ptr<Link> link_;
    const Functions& f_;
    std::atomic<DWORD> owner_; // the editor thread; a host that moves the editor moves it
    xcb_connection_t* connection_ = nullptr; // the link's
    bool topLevel_ = false;
    bool popup_ = false;
    xcb_window_t parent_ = 0;
    xcb_window_t window_ = 0;
    xcb_window_t root_ = 0;
    xcb_window_t embedder_ = 0;
    xcb_gcontext_t gc_ = 0;
    xcb_visualid_t visual_ = 0;
    PixelFormat format_;
    uint32_t maxRequestBytes_ = 0;
    xcb_atom_t xembed_ = 0, xembedInfo_ = 0;
    bool embedded_ = false;
    LONG width_ = 0, height_ = 0;
    int minWidth_ = 0, minHeight_ = 0;
    std::vector<uint32_t> back_;    // the composed host window, top-down BGRX rows
    std::vector<uint32_t> earlier_; // the dirty part of back_ before it is composed again
    bool shown_ = false;            // the window shows back_ (false until it was sent whole)
    std::vector<uint8_t> scratch_;  // packed or converted rows for put_image
    RECT dirty_{};
    bool useShm_ = false;
    uint8_t shmCompletion_ = 0;
    uint8_t shmMajor_ = 0;
    Segment segments_[2];
    bool grabbed_ = false;
    bool followingServer_ = false; // a move that the server made, not to be sent back
    xcb_atom_t protocols_ = 0, deleteWindow_ = 0;
    POINT lastPointer_{INT32_MIN, INT32_MIN};
    bool pointerInside_ = false;
    HWND editor_ = nullptr;
    std::unordered_map<HCURSOR, xcb_cursor_t> cursors_;
    xcb_cursor_t emptyCursor_ = 0;
};

X11Presenter* Find(HWND host)
{
    std::lock_guard<std::mutex> guard(g_registryLock);
    auto it = g_registry.find(host);
    return it == g_registry.end() ? nullptr : it->second;
}

RECT Unite(const RECT& a, const RECT& b)
{
    if (a.left >= a.right || a.top >= a.bottom)
        return b;
    if (b.left >= b.right || b.top >= b.bottom)
        return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

bool Empty(const RECT& r)
{
    return r.left >= r.right || r.top >= r.bottom;
}

const Functions& X11Presenter::Unc() const
{
    if (GetCurrentThreadId() != owner_) {
        g_foreignThreadCalls.fetch_add(1, std::memory_order_relaxed);
        assert(!"an X call off the editor thread");
    }
    return f_;
}

const Functions& X11Presenter::X() const
{
    g_calls.fetch_add(1, std::memory_order_relaxed);
    if (link_ != nullptr)
        link_->unflushed = true;
    return Unc();
}

void X11Presenter::FlushConnection()
{
    X().xcb_flush(connection_);
    link_->unflushed = false;
}

std::unique_ptr<Win32Presenting::Presenter> X11Presenter::Create(HWND host, uintptr_t parent)
{
    const Functions* f = X11Api::Load();
    if (f == nullptr || parent == 0 || parent > 0xFFFFFFFFu)
        return nullptr;
    std::unique_ptr<X11Presenter> presenter(new X11Presenter(host, std::make_shared<Link>(*f)));
    if (!presenter->Open(parent))
        return nullptr;
    {
        std::lock_guard<std::mutex> guard(g_registryLock);
        g_registry[host] = presenter.get();
    }
    presenter->link_->members.push_back(presenter.get());
    presenter->Watch();
    return presenter;
}

// The calling thread's waits (modal loops) drain the connection and send what was painted,
// also inside a service: a modal loop opened from the service's pump runs until the window
// closes; a thread the editor left lets go of it at its next wake-up.
void X11Presenter::Watch()
{
    // Found again at each call: the presenter may have ended on the thread it moved to.
    Win32Presenting::WatchPresenterInput(link_->watch, [host = host_] {
        X11Presenter* p = Find(host);
        if (p == nullptr || GetCurrentThreadId() != p->owner_.load()) {
            Win32Presenting::WatchPresenterInput(-1, nullptr);
            return;
        }
        const std::shared_ptr<Link> link = p->link_;
        p->Drain();
        if (!link->dead && link->inService)
            for (X11Presenter* member : std::vector<X11Presenter*>(link->members))
                member->Flush();
    });
    Win32Presenting::SetTopLevelPresenterFactory(&X11Presenter::CreateTopLevel);
}

// After the layer moved the host window's tree to the calling thread (RebindWindowTree).
void X11Presenter::MoveToCallingThread()
{
    const DWORD self = GetCurrentThreadId();
    for (X11Presenter* member : link_->members)
        member->owner_.store(self);
    Watch();
}

// A top-level window shown while an editor of this thread is in an X window goes to the same
// X server, on the editor's connection.
std::unique_ptr<Win32Presenting::Presenter> X11Presenter::CreateTopLevel(HWND window)
{
    const X11Presenter* editor = nullptr;
    {
        std::lock_guard<std::mutex> guard(g_registryLock);
        for (const auto& [host, p] : g_registry)
            if (p->owner_ == GetCurrentThreadId() && p->Alive()) {
                editor = p;
                break;
            }
    }
    if (editor == nullptr)
        return nullptr;
    std::unique_ptr<X11Presenter> presenter(new X11Presenter(window, editor->link_));
    if (!presenter->OpenTopLevel(*editor))
        return nullptr;
    presenter->link_->members.push_back(presenter.get());
    return presenter;
}

bool X11Presenter::Open(uintptr_t parent)
{
    int screenNumber = 0;
    link_->connection = X().xcb_connect(nullptr, &screenNumber);
    if (link_->connection == nullptr)
        return false;
    if (X().xcb_connection_has_error(link_->connection))
        return false; // the link frees it
    connection_ = link_->connection;
    link_->fd = X().xcb_get_file_descriptor(connection_);
    if (!link_->MakeWatch())
        return false;
    parent_ = static_cast<xcb_window_t>(parent);
    xcb_get_window_attributes_reply_t* attributes = X().xcb_get_window_attributes_reply(
        connection_, X().xcb_get_window_attributes(connection_, parent_), nullptr);
    xcb_get_geometry_reply_t* geometry =
        X().xcb_get_geometry_reply(connection_, X().xcb_get_geometry(connection_, parent_), nullptr);
    const bool found = attributes != nullptr && geometry != nullptr;
    if (found) {
        visual_ = attributes->visual;
        format_.depth = geometry->depth;
        root_ = geometry->root;
    }
    std::free(attributes);
    std::free(geometry);
    if (!found) {
        std::fprintf(stderr, "The host's X window 0x%lx does not exist; the editor stays off screen.\n",
                     static_cast<unsigned long>(parent));
        return false;
    }

    if (!ReadFormat(visual_, format_.depth)) {
        std::fprintf(stderr, "The host's X window has a visual the editor cannot draw on; it stays off screen.\n");
        return false;
    }
    maxRequestBytes_ = X().xcb_get_maximum_request_length(connection_) * 4u;
    return OpenWindow();
}

// The visual's pixel layout; false for one the presenter cannot draw on.
bool X11Presenter::ReadFormat(xcb_visualid_t visual, uint8_t depth)
{
    format_.depth = depth;
    const xcb_setup_t* setup = X().xcb_get_setup(connection_);
    const xcb_visualtype_t* visualType = nullptr;
    for (xcb_screen_iterator_t s = X().xcb_setup_roots_iterator(setup); s.rem && visualType == nullptr;
         X().xcb_screen_next(&s))
        for (xcb_depth_iterator_t d = X().xcb_screen_allowed_depths_iterator(s.data); d.rem && visualType == nullptr;
             X().xcb_depth_next(&d))
            for (xcb_visualtype_iterator_t v = X().xcb_depth_visuals_iterator(d.data); v.rem; X().xcb_visualtype_next(&v))
                if (v.data->visual_id == visual) {
                    visualType = v.data;
                    break;
                }
    for (xcb_format_iterator_t fm = X().xcb_setup_pixmap_formats_iterator(setup); fm.rem; X().xcb_format_next(&fm))
        if (fm.data->depth == format_.depth)
            format_.bitsPerPixel = fm.data->bits_per_pixel;
    if (visualType == nullptr ||
        (visualType->_class != XCB_VISUAL_CLASS_TRUE_COLOR && visualType->_class != XCB_VISUAL_CLASS_DIRECT_COLOR) ||
        (format_.bitsPerPixel != 32 && format_.bitsPerPixel != 16))
        return false;
    format_.bigEndian = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
    format_.masks[0] = visualType->red_mask;
    format_.masks[1] = visualType->green_mask;
    format_.masks[2] = visualType->blue_mask;
    for (int i = 0; i < 3; ++i) {
        format_.shifts[i] = LowBit(format_.masks[i]);
        format_.widths[i] = BitCount(format_.masks[i]);
    }
    if (format_.depth == 32)
        format_.alpha = ~(format_.masks[0] | format_.masks[1] | format_.masks[2]);
    format_.direct = format_.bitsPerPixel == 32 && !format_.bigEndian && format_.depth == 24 &&
                     format_.masks[0] == 0xFF0000u && format_.masks[1] == 0xFF00u && format_.masks[2] == 0xFFu;
    return true;
}

bool X11Presenter::OpenWindow()
{
    xembed_ = Atom("_XEMBED");
    xembedInfo_ = Atom("_XEMBED_INFO");

    RECT client{};
    GetClientRect(host_, &client);
    width_ = std::max<LONG>(client.right, 1);
    height_ = std::max<LONG>(client.bottom, 1);
    if (client.right < 1 || client.bottom < 1)
        SetWindowPos(host_, nullptr, 0, 0, width_, height_, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    // The child: the parent's visual, no background (Expose is answered from the back buffer).
    window_ = X().xcb_generate_id(connection_);
    const uint32_t values[] = {XCB_BACK_PIXMAP_NONE, 0, EventMask};
    X().xcb_create_window(connection_, format_.depth, window_, parent_, 0, 0, static_cast<uint16_t>(width_),
                          static_cast<uint16_t>(height_), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, visual_,
                          XCB_CW_BACK_PIXMAP | XCB_CW_BORDER_PIXEL | XCB_CW_EVENT_MASK, values);
    SetEmbedInfo(0);
    SetSizeHints();
    X().xcb_map_window(connection_, window_);
    // DestroyNotify of the host's window ends the presenter too.
    const uint32_t parentEvents[] = {XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    X().xcb_change_window_attributes(connection_, parent_, XCB_CW_EVENT_MASK, parentEvents);
    gc_ = X().xcb_generate_id(connection_);
    const uint32_t gcValues[] = {0};
    X().xcb_create_gc(connection_, gc_, window_, XCB_GC_GRAPHICS_EXPOSURES, gcValues);
    FlushConnection();

    // Shared memory only on a local server that has it.
    const char* display = std::getenv("DISPLAY");
    const bool local = display != nullptr && (display[0] == ':' || std::strncmp(display, "unix:", 5) == 0);
    if (local && format_.direct && g_sharedMemoryAllowed.load()) {
        if (const xcb_query_extension_reply_t* shm = X().xcb_get_extension_data(connection_, f_.shmExtension);
            shm != nullptr && shm->present) {
            xcb_shm_query_version_reply_t* version =
                X().xcb_shm_query_version_reply(connection_, X().xcb_shm_query_version(connection_), nullptr);
            if (version != nullptr) {
                useShm_ = true;
                shmCompletion_ = static_cast<uint8_t>(shm->first_event + XCB_SHM_COMPLETION);
                shmMajor_ = shm->major_opcode;
            }
            std::free(version);
        }
    }
    SetupKeyboard();
    ReadScreen();
    ResizeBuffers();

    // Where the window is on the X screen is where the host window is on the desktop.
    if (xcb_translate_coordinates_reply_t* at = X().xcb_translate_coordinates_reply(
            connection_, X().xcb_translate_coordinates(connection_, window_, root_, 0, 0), nullptr)) {
        SetWindowPos(host_, nullptr, at->dst_x, at->dst_y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        std::free(at);
    }
    MarkDirty(RECT{0, 0, width_, height_});
    Flush();
    link_->NoteQueued();
    return !X().xcb_connection_has_error(connection_);
}

bool X11Presenter::OpenTopLevel(const X11Presenter& editor)
{
    topLevel_ = true;
    connection_ = link_->connection;
    root_ = editor.root_;
    // Top-level windows take the root's visual.
    const xcb_screen_t* screen = nullptr;
    for (xcb_screen_iterator_t it = X().xcb_setup_roots_iterator(X().xcb_get_setup(connection_)); it.rem;
         X().xcb_screen_next(&it))
        if (it.data->root == root_)
            screen = it.data;
    if (screen == nullptr)
        return false;
    visual_ = screen->root_visual;
    if (!ReadFormat(visual_, screen->root_depth))
        return false;
    maxRequestBytes_ = editor.maxRequestBytes_;
    xembed_ = editor.xembed_;
    xembedInfo_ = editor.xembedInfo_;
    useShm_ = editor.useShm_ && format_.direct;
    shmCompletion_ = editor.shmCompletion_;
    shmMajor_ = editor.shmMajor_;

    const DWORD style = static_cast<DWORD>(GetWindowLongW(host_, GWL_STYLE));
    popup_ = (style & WS_POPUP) && (style & WS_CAPTION) != WS_CAPTION;
    RECT at{};
    GetWindowRect(host_, &at);
    width_ = std::max<LONG>(at.right - at.left, 1);
    height_ = std::max<LONG>(at.bottom - at.top, 1);
    if (!popup_) {
        // A dialog opens inside the work area, as far as it fits there.
        RECT work{};
        if (SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0) && work.right > work.left && work.bottom > work.top) {
            const LONG x = std::max(work.left, std::min(at.left, work.right - width_));
            const LONG y = std::max(work.top, std::min(at.top, work.bottom - height_));
            if (x != at.left || y != at.top) {
                SetWindowPos(host_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                GetWindowRect(host_, &at);
            }
        }
    }
    window_ = X().xcb_generate_id(connection_);
    const uint32_t values[] = {XCB_BACK_PIXMAP_NONE, 0, popup_ ? 1u : 0u, EventMask};
    X().xcb_create_window(connection_, format_.depth, window_, root_, static_cast<int16_t>(at.left),
                          static_cast<int16_t>(at.top), static_cast<uint16_t>(width_), static_cast<uint16_t>(height_), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, visual_,
                          XCB_CW_BACK_PIXMAP | XCB_CW_BORDER_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK,
                          values);
    if (!popup_) {
        // Dialogs stay above the host's window: transient for its top-level window.
        xcb_window_t top = editor.parent_;
        for (int depth = 0; depth < 64; ++depth) {
            xcb_query_tree_reply_t* tree =
                X().xcb_query_tree_reply(connection_, X().xcb_query_tree(connection_, top), nullptr);
            if (tree == nullptr)
                break;
            const xcb_window_t up = tree->parent;
            std::free(tree);
            if (up == root_ || up == XCB_NONE)
                break;
            top = up;
        }
        SetDialogProperties(top);
        SetSizeHints();
    }
    gc_ = X().xcb_generate_id(connection_);
    const uint32_t gcValues[] = {0};
    X().xcb_create_gc(connection_, gc_, window_, XCB_GC_GRAPHICS_EXPOSURES, gcValues);
    ResizeBuffers();
    MarkDirty(RECT{0, 0, width_, height_});
    FlushConnection();
    link_->NoteQueued();
    return true;
}

void X11Presenter::SetDialogProperties(xcb_window_t transientFor)
{
    X().xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW,
                            32, 1, &transientFor);
    WCHAR text[512] = {};
    const std::u16string caption(text, static_cast<size_t>(std::max(GetWindowTextW(host_, text, 512), 0)));
    const std::string utf8 = Win32Text::ToUtf8(caption);
    // WM_NAME is Latin-1: characters beyond it become '?'.
    std::string latin;
    for (const char16_t c : caption)
        latin += c < 0x100 ? static_cast<char>(c) : '?';
    X().xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            static_cast<uint32_t>(latin.size()), latin.data());
    if (const xcb_atom_t name = Atom("_NET_WM_NAME"), utf8String = Atom("UTF8_STRING");
        name != XCB_ATOM_NONE && utf8String != XCB_ATOM_NONE)
        X().xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, name, utf8String, 8,
                                static_cast<uint32_t>(utf8.size()), utf8.data());
    if (const xcb_atom_t type = Atom("_NET_WM_WINDOW_TYPE"), dialog = Atom("_NET_WM_WINDOW_TYPE_DIALOG");
        type != XCB_ATOM_NONE && dialog != XCB_ATOM_NONE)
        X().xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, type, XCB_ATOM_ATOM, 32, 1, &dialog);
    protocols_ = Atom("WM_PROTOCOLS");
    deleteWindow_ = Atom("WM_DELETE_WINDOW");
    if (protocols_ != XCB_ATOM_NONE && deleteWindow_ != XCB_ATOM_NONE)
        X().xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, protocols_, XCB_ATOM_ATOM, 32, 1,
                                &deleteWindow_);
}

void X11Presenter::FollowServerPlace(int16_t rootX, int16_t rootY, int16_t eventX, int16_t eventY)
{
    RECT at{};
    GetWindowRect(host_, &at);
    const LONG x = rootX - eventX;
    const LONG y = rootY - eventY;
    if (at.left == x && at.top == y)
        return;
    followingServer_ = true;
    SetWindowPos(host_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    followingServer_ = false;
}

void X11Presenter::GrabForPopup()
{
    xcb_grab_pointer_reply_t* reply = X().xcb_grab_pointer_reply(
        connection_,
        X().xcb_grab_pointer(connection_, 1, window_, GrabMask, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE,
                             XCB_NONE, XCB_CURRENT_TIME),
        nullptr);
    // Without the grab a click into the editor's window still closes the popup.
    grabbed_ = reply != nullptr && reply->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(reply);
    link_->NoteQueued();
}

void X11Presenter::ClosePopup()
{
    PostMessageW(host_, WM_CLOSE, 0, 0);
}

// The virtual desktop becomes the X screen: its size, and the work area the window manager
// announces on the root (_NET_WORKAREA, the first desktop's) when it does.
void X11Presenter::ReadScreen()
{
    const xcb_screen_t* screen = nullptr;
    for (xcb_screen_iterator_t it = X().xcb_setup_roots_iterator(X().xcb_get_setup(connection_)); it.rem;
         X().xcb_screen_next(&it))
        if (it.data->root == root_)
            screen = it.data;
    if (screen == nullptr)
        return;
    const RECT monitor{0, 0, screen->width_in_pixels, screen->height_in_pixels};
    RECT work = monitor;
    if (const xcb_atom_t workArea = Atom("_NET_WORKAREA"); workArea != XCB_ATOM_NONE) {
        xcb_get_property_reply_t* reply = X().xcb_get_property_reply(
            connection_, X().xcb_get_property(connection_, 0, root_, workArea, XCB_ATOM_CARDINAL, 0, 4), nullptr);
        if (reply != nullptr && reply->format == 32 && X().xcb_get_property_value_length(reply) >= 16) {
            const auto* v = static_cast<const uint32_t*>(X().xcb_get_property_value(reply));
            const RECT announced{static_cast<LONG>(v[0]), static_cast<LONG>(v[1]), static_cast<LONG>(v[0] + v[2]),
                                 static_cast<LONG>(v[1] + v[3])};
            if (announced.left < announced.right && announced.top < announced.bottom)
                work = announced;
        }
        std::free(reply);
    }
    Win32Presenting::SetScreen(monitor, work);
}

void X11Presenter::SetupKeyboard()
{
    if (!f_.keyboard)
        return;
    if (!X().xkb_x11_setup_xkb_extension(connection_, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                         XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
        return;
    const int32_t device = X().xkb_x11_get_core_keyboard_device_id(connection_);
    link_->xkbContext = X().xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (link_->xkbContext == nullptr || device < 0)
        return;
    link_->keymap =
        X().xkb_x11_keymap_new_from_device(link_->xkbContext, connection_, device, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (link_->keymap != nullptr)
        link_->keyState = X().xkb_x11_state_new_from_device(link_->keymap, connection_, device);
}

X11Presenter::~X11Presenter()
{
    std::erase(link_->members, this);
    if (!topLevel_) {
        bool others = false;
        {
            std::lock_guard<std::mutex> guard(g_registryLock);
            g_registry.erase(host_);
            for (const auto& [host, other] : g_registry)
                others = others || other->owner_ == owner_;
        }
        Win32Presenting::WatchPresenterInput(-1, nullptr);
        if (!others)
            Win32Presenting::SetTopLevelPresenterFactory(nullptr);
        bool anyEditor = false;
        {
            std::lock_guard<std::mutex> guard(g_registryLock);
            anyEditor = !g_registry.empty();
        }
        if (!anyEditor && window_ != 0)
            Win32Presenting::ResetScreen();
        // Another editor of this thread keeps its connection watched.
        std::lock_guard<std::mutex> guard(g_registryLock);
        for (auto& [host, other] : g_registry)
            if (other->owner_ == owner_ && other->Alive()) {
                other->Watch();
                break;
            }
    }
    if (connection_ == nullptr || window_ == 0)
        return;
    if (!link_->dead) {
        for (const auto& [cursor, id] : cursors_)
            X().xcb_free_cursor(connection_, id);
        if (emptyCursor_ != 0)
            X().xcb_free_cursor(connection_, emptyCursor_);
        if (grabbed_)
            X().xcb_ungrab_pointer(connection_, XCB_CURRENT_TIME);
        X().xcb_free_gc(connection_, gc_);
        X().xcb_destroy_window(connection_, window_);
    }
    FreeSegments();
    // A round trip: once the close returns the server has let go of the segments too.
    if (!link_->dead)
        std::free(X().xcb_get_input_focus_reply(connection_, X().xcb_get_input_focus(connection_), nullptr));
}

xcb_atom_t X11Presenter::Atom(const char* name)
{
    xcb_intern_atom_reply_t* reply = X().xcb_intern_atom_reply(
        connection_, X().xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

void X11Presenter::SetEmbedInfo(uint32_t flags)
{
    const uint32_t info[] = {0, flags}; // version 0
    X().xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, xembedInfo_, xembedInfo_, 32, 2, info);
}

void X11Presenter::SetSizeHints()
{
    uint32_t hints[SizeHintsWords] = {};
    if (minWidth_ > 0 && minHeight_ > 0) {
        hints[0] = HintMinSize;
        hints[5] = static_cast<uint32_t>(minWidth_);
        hints[6] = static_cast<uint32_t>(minHeight_);
    }
    if (topLevel_) {
        // The dialog chose its place (inside the work area): the window manager keeps it.
        RECT at{};
        GetWindowRect(host_, &at);
        hints[0] |= HintUserPosition | HintProgramPosition;
        hints[1] = static_cast<uint32_t>(at.left);
        hints[2] = static_cast<uint32_t>(at.top);
    }
    X().xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NORMAL_HINTS,
                            XCB_ATOM_WM_SIZE_HINTS, 32, SizeHintsWords, hints);
}

void X11Presenter::SetMinimumSize(int width, int height)
{
    minWidth_ = width;
    minHeight_ = height;
    if (!Alive())
        return;
    SetSizeHints();
    FlushConnection();
}

void X11Presenter::Sync()
{
    if (!Alive())
        return;
    std::free(X().xcb_get_input_focus_reply(connection_, X().xcb_get_input_focus(connection_), nullptr));
    const bool broken = X().xcb_connection_has_error(connection_) != 0;
    link_->NoteQueued();
    if (broken)
        Die("the connection to the X server broke");
}

void X11Presenter::Die(const char* why)
{
    if (link_->dead)
        return;
    link_->dead = true;
    std::fprintf(stderr, "The editor's X window ended (%s); the editor goes on off screen.\n", why);
}

// --- Pixels ---------------------------------------------------------------------------------------

void X11Presenter::ResizeBuffers()
{
    back_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
    shown_ = false;
    FreeSegments();
    if (useShm_) {
        MakeSegments();
        link_->NoteQueued(); // the attach's round trip
    }
}

void X11Presenter::MakeSegments()
{
    const size_t size = static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4;
    for (Segment& s : segments_) {
        s.id = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
        if (s.id < 0)
            break;
        s.memory = shmat(s.id, nullptr, 0);
        if (s.memory == reinterpret_cast<void*>(-1)) {
            s.memory = nullptr;
            shmctl(s.id, IPC_RMID, nullptr);
            s.id = -1;
            break;
        }
        s.size = size;
        s.server = X().xcb_generate_id(connection_);
        xcb_generic_error_t* error =
            X().xcb_request_check(connection_, X().xcb_shm_attach_checked(connection_, s.server, s.id, 0));
        // Gone from the system once both sides have let go.
        shmctl(s.id, IPC_RMID, nullptr);
        if (error != nullptr) {
            std::free(error);
            s.server = 0;
            break;
        }
    }
    for (const Segment& s : segments_)
        if (s.server == 0) {
            FreeSegments();
            useShm_ = false;
            return;
        }
}

void X11Presenter::FreeSegments()
{
    for (Segment& s : segments_) {
        if (s.server != 0 && !link_->dead)
            X().xcb_shm_detach(connection_, s.server);
        if (s.memory != nullptr)
            shmdt(s.memory);
        s = Segment{};
    }
}

void X11Presenter::MarkDirty(const RECT& r)
{
    dirty_ = Unite(dirty_, RECT{std::max<LONG>(r.left, 0), std::max<LONG>(r.top, 0), std::min(r.right, width_),
                               std::min(r.bottom, height_)});
}

void X11Presenter::Flush()
{
    if (!Alive())
        return;
    if (!Empty(dirty_)) {
        const RECT r = dirty_;
        dirty_ = RECT{};
        Send(Compose(r));
    }
    // Requests of event handling (the XEmbed flags, a focus request) go out with the paint or alone.
    if (link_->unflushed)
        FlushConnection();
}

RECT X11Presenter::Compose(const RECT& r)
{
    const size_t stride = static_cast<size_t>(width_);
    const size_t columns = static_cast<size_t>(r.right - r.left);
    if (!shown_) {
        Win32Presenting::ComposeWindow(host_, r, back_.data(), width_ * 4);
        shown_ = r.left == 0 && r.top == 0 && r.right == width_ && r.bottom == height_;
        return r;
    }
    earlier_.resize(columns * static_cast<size_t>(r.bottom - r.top));
    for (LONG y = r.top; y < r.bottom; ++y)
        std::memcpy(earlier_.data() + columns * static_cast<size_t>(y - r.top),
                    back_.data() + stride * static_cast<size_t>(y) + static_cast<size_t>(r.left), columns * 4);
    Win32Presenting::ComposeWindow(host_, r, back_.data(), width_ * 4);
    // The bounding box of the pixels that changed: an unchanged repaint (a meter at rest, a
    // text set to what it showed) costs the X server nothing.
    RECT changed{r.right, r.bottom, r.left, r.top};
    for (LONG y = r.top; y < r.bottom; ++y) {
        const uint32_t* now = back_.data() + stride * static_cast<size_t>(y) + static_cast<size_t>(r.left);
        const uint32_t* before = earlier_.data() + columns * static_cast<size_t>(y - r.top);
        if (std::memcmp(now, before, columns * 4) == 0)
            continue;
        LONG left = 0;
        while (now[left] == before[left])
            ++left;
        LONG right = static_cast<LONG>(columns);
        while (now[right - 1] == before[right - 1])
            --right;
        changed.left = std::min(changed.left, r.left + left);
        changed.right = std::max(changed.right, r.left + right);
        changed.top = std::min(changed.top, y);
        changed.bottom = y + 1;
    }
    return Empty(changed) ? RECT{} : changed;
}

void X11Presenter::Send(const RECT& r)
{
    if (Empty(r))
        return;
    if (!useShm_ || !SendShared(r))
        SendPut(r);
}

bool X11Presenter::SendShared(const RECT& r)
{
    Segment* free = nullptr;
    for (Segment& s : segments_)
        if (!s.busy) {
            free = &s;
            break;
        }
    if (free == nullptr)
        return false;
    const size_t width = static_cast<size_t>(r.right - r.left) * 4;
    auto* base = static_cast<uint8_t*>(free->memory);
    for (LONG y = r.top; y < r.bottom; ++y) {
        const size_t offset = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(r.left)) * 4;
        std::memcpy(base + offset, reinterpret_cast<const uint8_t*>(back_.data()) + offset, width);
    }
    X().xcb_shm_put_image(connection_, window_, gc_, static_cast<uint16_t>(width_), static_cast<uint16_t>(height_),
                          static_cast<uint16_t>(r.left), static_cast<uint16_t>(r.top),
                          static_cast<uint16_t>(r.right - r.left), static_cast<uint16_t>(r.bottom - r.top),
                          static_cast<int16_t>(r.left), static_cast<int16_t>(r.top), format_.depth,
                          XCB_IMAGE_FORMAT_Z_PIXMAP, 1, free->server, 0);
    free->busy = true;
    return true;
}

void X11Presenter::SendPut(const RECT& r)
{
    const LONG width = r.right - r.left;
    const size_t pixelBytes = static_cast<size_t>(format_.bitsPerPixel / 8);
    const size_t rowBytes = (static_cast<size_t>(width) * pixelBytes + 3) & ~size_t{3};
    const size_t header = 24;
    const size_t rowsPerRequest = std::max<size_t>((maxRequestBytes_ - header) / rowBytes, 1);
    for (LONG top = r.top; top < r.bottom;) {
        const LONG rows = static_cast<LONG>(std::min<size_t>(rowsPerRequest, static_cast<size_t>(r.bottom - top)));
        if (format_.direct && width == width_) {
            // Whole rows lie one after the other in the back buffer already.
            X().xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_, static_cast<uint16_t>(width),
                              static_cast<uint16_t>(rows), 0, static_cast<int16_t>(top), 0, format_.depth,
                              static_cast<uint32_t>(rowBytes * static_cast<size_t>(rows)),
                              reinterpret_cast<const uint8_t*>(back_.data() + static_cast<size_t>(top) * width_));
            top += rows;
            continue;
        }
        scratch_.resize(rowBytes * static_cast<size_t>(rows));
        for (LONG y = 0; y < rows; ++y) {
            const uint32_t* source = back_.data() + static_cast<size_t>(top + y) * static_cast<size_t>(width_) +
                                     static_cast<size_t>(r.left);
            uint8_t* target = scratch_.data() + rowBytes * static_cast<size_t>(y);
            if (format_.direct) {
                std::memcpy(target, source, static_cast<size_t>(width) * 4);
                continue;
            }
            for (LONG x = 0; x < width; ++x) {
                const uint32_t p = source[x];
                const uint32_t channels[3] = {(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF};
                uint32_t value = format_.alpha;
                for (int i = 0; i < 3; ++i) {
                    const uint32_t top_ = (1u << format_.widths[i]) - 1;
                    value |= ((channels[i] * top_ + 127) / 255) << format_.shifts[i];
                }
                uint8_t* out = target + static_cast<size_t>(x) * pixelBytes;
                for (size_t b = 0; b < pixelBytes; ++b) {
                    const size_t shift = format_.bigEndian ? (pixelBytes - 1 - b) * 8 : b * 8;
                    out[b] = static_cast<uint8_t>(value >> shift);
                }
            }
        }
        X().xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_, static_cast<uint16_t>(width),
                          static_cast<uint16_t>(rows), static_cast<int16_t>(r.left), static_cast<int16_t>(top), 0,
                          format_.depth, static_cast<uint32_t>(scratch_.size()), scratch_.data());
        top += rows;
    }
}

void X11Presenter::Resize(LONG width, LONG height)
{
    width = std::max<LONG>(width, 1);
    height = std::max<LONG>(height, 1);
    if (width == width_ && height == height_)
        return;
    width_ = width;
    height_ = height;
    dirty_ = RECT{};
    const uint32_t size[] = {static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
    X().xcb_configure_window(connection_, window_, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
    ResizeBuffers();
    MarkDirty(RECT{0, 0, width_, height_});
}

// --- The seam -------------------------------------------------------------------------------------

void X11Presenter::Present(HWND window, const RECT& rectangle)
{
    if (!Alive())
        return;
    POINT origin{0, 0};
    POINT hostOrigin{0, 0};
    ClientToScreen(window, &origin);
    ClientToScreen(host_, &hostOrigin);
    MarkDirty(RECT{rectangle.left + origin.x - hostOrigin.x, rectangle.top + origin.y - hostOrigin.y,
                   rectangle.right + origin.x - hostOrigin.x, rectangle.bottom + origin.y - hostOrigin.y});
    if (!link_->inService)
        Flush();
}

void X11Presenter::Changed(HWND window, Win32Presenting::Change what)
{
    using Win32Presenting::Change;
    if (!Alive())
        return;
    if (topLevel_ && window == host_) {
        RECT at{};
        GetWindowRect(host_, &at);
        switch (what) {
        case Change::Shown:
            X().xcb_map_window(connection_, window_);
            if (popup_)
                GrabForPopup();
            break;
        case Change::Hidden:
            if (grabbed_)
                X().xcb_ungrab_pointer(connection_, XCB_CURRENT_TIME);
            grabbed_ = false;
            X().xcb_unmap_window(connection_, window_);
            break;
        case Change::Moved: {
            if (followingServer_)
                break;
            const uint32_t place[] = {static_cast<uint32_t>(at.left), static_cast<uint32_t>(at.top)};
            X().xcb_configure_window(connection_, window_, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
            break;
        }
        case Change::Sized: Resize(at.right - at.left, at.bottom - at.top); break;
        default: break;
        }
        if (what != Change::Capture && what != Change::Cursor && what != Change::Focus) {
            if (!link_->inService)
                Flush();
            FlushConnection();
            return;
        }
    }
    switch (what) {
    case Change::Focus: return;
    case Change::Capture: UpdateCapture(); break;
    case Change::Cursor: UpdateCursor(); break;
    case Change::Parent:
        if (GetParent(window) == host_)
            editor_ = window;
        else if (window == editor_)
            editor_ = nullptr;
        MarkDirty(RECT{0, 0, width_, height_});
        break;
    case Change::Sized:
        if (window == host_) {
            RECT client{};
            GetClientRect(host_, &client);
            Resize(client.right, client.bottom);
            break;
        }
        [[fallthrough]];
    default:
        if (window != host_)
            MarkDirty(RECT{0, 0, width_, height_});
        break;
    }
    if (!link_->inService)
        Flush();
}

// --- Events ---------------------------------------------------------------------------------------

void X11Presenter::Drain()
{
    if (!Alive())
        return;
    // Read everything first, so that runs of motion coalesce and auto-repeat pairs are seen whole.
    link_->ClearQueued();
    std::vector<xcb_generic_event_t*> events;
    while (xcb_generic_event_t* event = Unc().xcb_poll_for_event(connection_))
        events.push_back(event);
    // Each window of the connection takes the events that are its own.
    const std::shared_ptr<Link> link = link_; // a member may go while it handles an event
    for (size_t i = 0; i < events.size(); ++i) {
        const std::vector<X11Presenter*> members = link->members;
        for (X11Presenter* member : members)
            if (!link->dead && std::find(link->members.begin(), link->members.end(), member) != link->members.end())
                member->Handle(events[i], i + 1 < events.size() ? events[i + 1] : nullptr);
    }
    for (xcb_generic_event_t* event : events)
        std::free(event);
    if (!link->dead && Unc().xcb_connection_has_error(connection_))
        Die("the connection to the X server broke");
    if (!link->inService)
        for (X11Presenter* member : std::vector<X11Presenter*>(link->members))
            member->Flush();
}

void X11Presenter::Handle(const xcb_generic_event_t* event, const xcb_generic_event_t* next)
{
    const uint8_t type = event->response_type & 0x7F;
    const uint8_t nextType = next != nullptr ? next->response_type & 0x7F : 0;
    if (type == 0) {
        const auto* error = reinterpret_cast<const xcb_generic_error_t*>(event);
        if (useShm_ && error->major_code == shmMajor_) {
            // Pixels go the long way from now on.
            useShm_ = false;
            FreeSegments();
            shown_ = false;
            MarkDirty(RECT{0, 0, width_, height_});
        }
        if (!link_->members.empty() && link_->members.front() == this)
            std::fprintf(stderr, "X error %u (request %u.%u) on the editor's window; ignored.\n", error->error_code,
                         error->major_code, error->minor_code);
        return;
    }
    if (useShm_ && type == shmCompletion_) {
        const auto* done = reinterpret_cast<const xcb_shm_completion_event_t*>(event);
        if (done->drawable != window_)
            return;
        for (Segment& s : segments_)
            if (s.server == done->shmseg)
                s.busy = false;
        return;
    }
    switch (type) {
    case XCB_EXPOSE: {
        const auto* e = reinterpret_cast<const xcb_expose_event_t*>(event);
        if (e->window == window_)
            Send(RECT{e->x, e->y, std::min<LONG>(e->x + e->width, width_), std::min<LONG>(e->y + e->height, height_)});
        return;
    }
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE: {
        const auto* e = reinterpret_cast<const xcb_button_press_event_t*>(event);
        if (e->event != window_)
            return;
        const bool down = type == XCB_BUTTON_PRESS;
        if (down && popup_ && (e->event_x < 0 || e->event_y < 0 || e->event_x >= width_ || e->event_y >= height_)) {
            ClosePopup(); // a click outside, reported through the grab
            return;
        }
        if (down && !popup_)
            for (X11Presenter* member : link_->members)
                if (member->popup_)
                    member->ClosePopup();
        Pointer(e->root_x, e->root_y, e->event_x, e->event_y);
        // The state is the one before the event; the feed below sets the event's own button.
        FeedState(e->state);
        const POINT at{e->root_x, e->root_y};
        if (down)
            TakeFocus();
        switch (e->detail) {
        case 1: Win32Presenting::FeedButton(at, VK_LBUTTON, down); break;
        case 2: Win32Presenting::FeedButton(at, VK_MBUTTON, down); break;
        case 3: Win32Presenting::FeedButton(at, VK_RBUTTON, down); break;
        case 4:
            if (down)
                Win32Presenting::FeedWheel(at, WHEEL_DELTA);
            break;
        case 5:
            if (down)
                Win32Presenting::FeedWheel(at, -WHEEL_DELTA);
            break;
        default: break; // the layer knows three buttons and one wheel
        }
        return;
    }
    case XCB_MOTION_NOTIFY: {
        if (nextType == XCB_MOTION_NOTIFY)
            return; // only the last of a run counts
        const auto* e = reinterpret_cast<const xcb_motion_notify_event_t*>(event);
        if (e->event != window_)
            return;
        Pointer(e->root_x, e->root_y, e->event_x, e->event_y);
        FeedState(e->state);
        Win32Presenting::FeedPointerMove(POINT{e->root_x, e->root_y});
        return;
    }
    case XCB_ENTER_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_enter_notify_event_t*>(event);
        if (e->event != window_)
            return;
        pointerInside_ = true;
        Pointer(e->root_x, e->root_y, e->event_x, e->event_y);
        Win32Presenting::FeedPointerMove(POINT{e->root_x, e->root_y});
        return;
    }
    case XCB_LEAVE_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_leave_notify_event_t*>(event);
        if (e->event != window_ || e->detail == XCB_NOTIFY_DETAIL_INFERIOR || e->mode != XCB_NOTIFY_MODE_NORMAL)
            return;
        pointerInside_ = false;
        Win32Presenting::FeedPointerMove(POINT{e->root_x, e->root_y});
        lastPointer_ = POINT{e->root_x, e->root_y};
        return;
    }
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE: {
        const auto* e = reinterpret_cast<const xcb_key_press_event_t*>(event);
        if (e->event != window_)
            return;
        if (type == XCB_KEY_RELEASE && nextType == XCB_KEY_PRESS) {
            const auto* n = reinterpret_cast<const xcb_key_press_event_t*>(next);
            if (n->detail == e->detail && n->time == e->time)
                return; // auto-repeat: the press that follows is a repeated key down
        }
        Key(*e, type == XCB_KEY_PRESS);
        return;
    }
    case XCB_FOCUS_IN:
    case XCB_FOCUS_OUT: {
        const auto* e = reinterpret_cast<const xcb_focus_in_event_t*>(event);
        if (e->event != window_ || e->mode == XCB_NOTIFY_MODE_GRAB || e->mode == XCB_NOTIFY_MODE_UNGRAB ||
            e->detail == XCB_NOTIFY_DETAIL_POINTER)
            return;
        if (type == XCB_FOCUS_IN) {
            if (editor_ != nullptr && GetFocus() == nullptr)
                SetFocus(editor_);
        } else {
            ReleaseFocus();
        }
        return;
    }
    case XCB_CONFIGURE_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
        // A window manager tells a managed window its place on the root in a sent event.
        if (e->window == window_ && topLevel_ && !popup_ && (e->response_type & 0x80) != 0)
            FollowServerPlace(e->x, e->y, 0, 0);
        if (e->window != window_ || topLevel_ || (e->width == width_ && e->height == height_))
            return;
        SetWindowPos(host_, nullptr, 0, 0, e->width, e->height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (editor_ != nullptr)
            SetWindowPos(editor_, nullptr, 0, 0, e->width, e->height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
        if (e->window == window_ || e->window == parent_)
            Die("the host destroyed it");
        return;
    }
    case XCB_REPARENT_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
        if (e->window == window_ && !topLevel_)
            parent_ = e->parent;
        return;
    }
    case XCB_CLIENT_MESSAGE:
        HandleClientMessage(*reinterpret_cast<const xcb_client_message_event_t*>(event));
        return;
    default: return;
    }
}

void X11Presenter::HandleClientMessage(const xcb_client_message_event_t& message)
{
    // The window manager's close button of a dialog: as the window's own close button.
    if (topLevel_ && message.window == window_ && message.format == 32 && protocols_ != XCB_ATOM_NONE &&
        message.type == protocols_ && message.data.data32[0] == deleteWindow_) {
        PostMessageW(host_, WM_CLOSE, 0, 0);
        return;
    }
    if (message.type != xembed_ || message.window != window_ || message.format != 32)
        return;
    switch (message.data.data32[1]) {
    case XembedEmbeddedNotify:
        embedder_ = message.data.data32[3];
        embedded_ = true;
        SetEmbedInfo(XembedMapped);
        break;
    case XembedFocusIn:
        if (editor_ != nullptr && GetFocus() == nullptr)
            SetFocus(editor_);
        break;
    case XembedFocusOut: ReleaseFocus(); break;
    case XembedWindowActivate:
        if (editor_ != nullptr)
            SendMessageW(editor_, ActivateMessage, Active, 0);
        break;
    case XembedWindowDeactivate:
        if (editor_ != nullptr)
            SendMessageW(editor_, ActivateMessage, Inactive, 0);
        break;
    default: break;
    }
}

void X11Presenter::Embedder(uint32_t message, uint32_t detail, uint32_t data1, uint32_t data2)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = embedder_;
    event.type = xembed_;
    event.data.data32[0] = XCB_CURRENT_TIME;
    event.data.data32[1] = message;
    event.data.data32[2] = detail;
    event.data.data32[3] = data1;
    event.data.data32[4] = data2;
    X().xcb_send_event(connection_, 0, embedder_, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
}

// Focus that went to a window of ours over the editor (a menu, a dialog) stays there: clearing
// it would deactivate that window, and a menu or a modeless dialog would close.
void X11Presenter::ReleaseFocus()
{
    if (editor_ == nullptr)
        return;
    const HWND focus = GetFocus();
    if (focus == nullptr || OutermostOf(focus) == OutermostOf(host_))
        SetFocus(nullptr);
}

void X11Presenter::TakeFocus()
{
    if (embedded_ && embedder_ != 0)
        Embedder(XembedRequestFocus);
    else
        X().xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, window_, XCB_CURRENT_TIME);
    if (editor_ != nullptr && GetFocus() == nullptr)
        SetFocus(editor_);
}

// Keeps the host window where the X window is on the screen (its root coordinates).
void X11Presenter::Pointer(int16_t rootX, int16_t rootY, int16_t eventX, int16_t eventY)
{
    lastPointer_ = POINT{rootX, rootY};
    if (topLevel_) {
        if (!popup_)
            FollowServerPlace(rootX, rootY, eventX, eventY);
        return;
    }
    RECT at{};
    GetWindowRect(host_, &at);
    const LONG x = rootX - eventX;
    const LONG y = rootY - eventY;
    if (at.left != x || at.top != y)
        SetWindowPos(host_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void X11Presenter::Key(const xcb_key_press_event_t& event, bool down)
{
    if (link_->keyState == nullptr)
        return;
    X().xkb_state_update_mask(link_->keyState, event.state & 0xFF, 0, 0, 0, 0, (event.state >> 13) & 3);
    const xkb_keysym_t sym = X().xkb_state_key_get_one_sym(link_->keyState, event.detail);
    const UINT virtualKey = VirtualKeyOf(sym);
    if (virtualKey != 0)
        Win32Presenting::FeedKey(virtualKey, down);
    if (!down || (virtualKey != 0 && TranslatedByLayer(virtualKey)))
        return;
    const uint32_t character = X().xkb_state_key_get_utf32(link_->keyState, event.detail);
    if (character < 0x20 || character == 0x7F)
        return;
    if (character < 0x10000) {
        Win32Presenting::FeedCharacter(static_cast<WCHAR>(character));
    } else {
        const uint32_t v = character - 0x10000;
        Win32Presenting::FeedCharacter(static_cast<WCHAR>(0xD800 + (v >> 10)));
        Win32Presenting::FeedCharacter(static_cast<WCHAR>(0xDC00 + (v & 0x3FF)));
    }
}

void X11Presenter::UpdateCapture()
{
    const HWND capture = GetCapture();
    bool ours = false;
    for (HWND w = capture; w != nullptr; w = GetParent(w))
        if (w == host_)
            ours = true;
    if (ours && !grabbed_) {
        // While a button is held the implicit grab already holds the pointer.
        const bool held = (GetAsyncKeyState(VK_LBUTTON) | GetAsyncKeyState(VK_RBUTTON) | GetAsyncKeyState(VK_MBUTTON)) &
                          0x8000;
        if (held)
            return;
        xcb_grab_pointer_reply_t* reply = X().xcb_grab_pointer_reply(
            connection_,
            X().xcb_grab_pointer(connection_, 0, window_, GrabMask, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                                 XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
            nullptr);
        grabbed_ = reply != nullptr && reply->status == XCB_GRAB_STATUS_SUCCESS;
        std::free(reply);
        link_->NoteQueued();
    } else if (!ours && grabbed_) {
        X().xcb_ungrab_pointer(connection_, XCB_CURRENT_TIME);
        grabbed_ = false;
    }
}

// The layer's native cursor (a mask and a colour bitmap) as an X core cursor, made once per cursor.
void X11Presenter::UpdateCursor()
{
    const HCURSOR cursor = GetCursor();
    xcb_cursor_t id = 0;
    if (cursor == nullptr) {
        if (emptyCursor_ == 0) {
            const xcb_pixmap_t empty = X().xcb_generate_id(connection_);
            X().xcb_create_pixmap(connection_, 1, empty, window_, 1, 1);
            emptyCursor_ = X().xcb_generate_id(connection_);
            X().xcb_create_cursor(connection_, emptyCursor_, empty, empty, 0, 0, 0, 0, 0, 0, 0, 0);
            X().xcb_free_pixmap(connection_, empty);
        }
        id = emptyCursor_;
    } else if (auto it = cursors_.find(cursor); it != cursors_.end()) {
        id = it->second;
    } else {
        ICONINFO info{};
        if (!GetIconInfo(cursor, &info))
            return;
        BITMAP maskBitmap{};
        BITMAP colourBitmap{};
        GetObjectW(info.hbmMask, sizeof maskBitmap, &maskBitmap);
        if (info.hbmColor != nullptr)
            GetObjectW(info.hbmColor, sizeof colourBitmap, &colourBitmap);
        const int width = maskBitmap.bmWidth;
        const int height = info.hbmColor != nullptr ? maskBitmap.bmHeight : maskBitmap.bmHeight / 2;
        std::vector<uint32_t> mask(static_cast<size_t>(width) * static_cast<size_t>(maskBitmap.bmHeight));
        std::vector<uint32_t> colour(static_cast<size_t>(width) * static_cast<size_t>(height));
        BITMAPINFO request{};
        request.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        request.bmiHeader.biWidth = width;
        request.bmiHeader.biHeight = -maskBitmap.bmHeight;
        request.bmiHeader.biPlanes = 1;
        request.bmiHeader.biBitCount = 32;
        request.bmiHeader.biCompression = BI_RGB;
        HDC dc = GetDC(nullptr);
        const bool read = width > 0 && height > 0 &&
                          GetDIBits(dc, info.hbmMask, 0, static_cast<UINT>(maskBitmap.bmHeight), mask.data(), &request,
                                    DIB_RGB_COLORS) > 0;
        if (read && info.hbmColor != nullptr) {
            request.bmiHeader.biHeight = -height;
            GetDIBits(dc, info.hbmColor, 0, static_cast<UINT>(height), colour.data(), &request, DIB_RGB_COLORS);
        }
        ReleaseDC(nullptr, dc);
        if (info.hbmMask != nullptr)
            DeleteObject(info.hbmMask);
        if (info.hbmColor != nullptr)
            DeleteObject(info.hbmColor);
        if (!read)
            return;
        // X bitmaps: rows padded to the server's scanline pad, bits in its order.
        const xcb_setup_t* setup = X().xcb_get_setup(connection_);
        const size_t pad = std::max<size_t>(setup->bitmap_format_scanline_pad, 8);
        const bool msbFirst = setup->bitmap_format_bit_order == XCB_IMAGE_ORDER_MSB_FIRST;
        const size_t rowBytes = ((static_cast<size_t>(width) + pad - 1) / pad) * (pad / 8);
        std::vector<uint8_t> source(rowBytes * static_cast<size_t>(height));
        std::vector<uint8_t> shape(rowBytes * static_cast<size_t>(height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const size_t i = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
                // Win32's AND mask: white keeps the screen, so a shown pixel is a black mask bit.
                const bool shown = (mask[i] & 0xFFFFFF) == 0;
                const uint32_t c = info.hbmColor != nullptr ? colour[i] : mask[i + static_cast<size_t>(width) * height];
                const int grey = static_cast<int>(((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF));
                const size_t byte = static_cast<size_t>(y) * rowBytes + static_cast<size_t>(x) / 8;
                const uint8_t bit = static_cast<uint8_t>(msbFirst ? 0x80u >> (x % 8) : 1u << (x % 8));
                if (shown)
                    shape[byte] |= bit;
                if (grey >= 3 * 128)
                    source[byte] |= bit;
            }
        const xcb_pixmap_t sourcePixmap = X().xcb_generate_id(connection_);
        const xcb_pixmap_t shapePixmap = X().xcb_generate_id(connection_);
        X().xcb_create_pixmap(connection_, 1, sourcePixmap, window_, static_cast<uint16_t>(width),
                              static_cast<uint16_t>(height));
        X().xcb_create_pixmap(connection_, 1, shapePixmap, window_, static_cast<uint16_t>(width),
                              static_cast<uint16_t>(height));
        const xcb_gcontext_t gc = X().xcb_generate_id(connection_);
        X().xcb_create_gc(connection_, gc, sourcePixmap, 0, nullptr);
        X().xcb_put_image(connection_, XCB_IMAGE_FORMAT_XY_PIXMAP, sourcePixmap, gc, static_cast<uint16_t>(width),
                          static_cast<uint16_t>(height), 0, 0, 0, 1, static_cast<uint32_t>(source.size()),
                          source.data());
        X().xcb_put_image(connection_, XCB_IMAGE_FORMAT_XY_PIXMAP, shapePixmap, gc, static_cast<uint16_t>(width),
                          static_cast<uint16_t>(height), 0, 0, 0, 1, static_cast<uint32_t>(shape.size()), shape.data());
        X().xcb_free_gc(connection_, gc);
        id = X().xcb_generate_id(connection_);
        X().xcb_create_cursor(connection_, id, sourcePixmap, shapePixmap, 0xFFFF, 0xFFFF, 0xFFFF, 0, 0, 0,
                              static_cast<uint16_t>(std::clamp<DWORD>(info.xHotspot, 0, static_cast<DWORD>(width - 1))),
                              static_cast<uint16_t>(std::clamp<DWORD>(info.yHotspot, 0, static_cast<DWORD>(height - 1))));
        X().xcb_free_pixmap(connection_, sourcePixmap);
        X().xcb_free_pixmap(connection_, shapePixmap);
        cursors_[cursor] = id;
    }
    const uint32_t values[] = {id};
    X().xcb_change_window_attributes(connection_, window_, XCB_CW_CURSOR, values);
}

// A knob that puts the pointer back (SetCursorPos) while it holds the mouse moves the X pointer.
void X11Presenter::CheckWarp()
{
    if (lastPointer_.x == INT32_MIN)
        return;
    POINT now{};
    GetCursorPos(&now);
    if (now.x == lastPointer_.x && now.y == lastPointer_.y)
        return;
    bool captured = false;
    for (HWND w = GetCapture(); w != nullptr; w = GetParent(w))
        if (w == host_)
            captured = true;
    if (!captured && !pointerInside_)
        return;
    X().xcb_warp_pointer(connection_, XCB_NONE, root_, 0, 0, 0, 0, static_cast<int16_t>(now.x),
                         static_cast<int16_t>(now.y));
    lastPointer_ = now;
}

void X11Presenter::Service()
{
    if (!Alive())
        return;
    const std::shared_ptr<Link> link = link_;
    link->inService = true;
    Drain();
    if (!link->dead) {
        Win32Presenting::PumpThreadMessages(1024, X11HostLoop::TurnMilliseconds);
        if (!link->dead)
            CheckWarp();
    }
    link->inService = false;
    for (X11Presenter* member : std::vector<X11Presenter*>(link->members))
        member->Flush();
}


} // namespace

bool X11HostLoop::Install()
{
    if (X11Api::Load() == nullptr)
        return false;
    static std::once_flag once;
    std::call_once(once, [] {
        Win32Presenting::RegisterPresenterFactory(Win32Presenting::ForeignKind::X11Window, &X11Presenter::Create);
    });
    return true;
}

bool X11HostLoop::IsPresented(HWND hostWindow)
{
    const X11Presenter* p = Find(hostWindow);
    return p != nullptr && p->Alive();
}

X11HostLoop::Descriptors X11HostLoop::DescriptorsOf(HWND hostWindow)
{
    const X11Presenter* p = Find(hostWindow);
    if (p == nullptr || !p->Alive())
        return {};
    return Descriptors{p->ConnectionFd(), Win32Presenting::GetQueueWakeHandle(GetCurrentThreadId())};
}

void X11HostLoop::Service(HWND hostWindow)
{
    X11Presenter* p = Find(hostWindow);
    if (p == nullptr) {
        Win32Presenting::PumpThreadMessages(1024, X11HostLoop::TurnMilliseconds);
        return;
    }
    p->Service();
    if (!p->Alive()) {
        // The editor goes on under the offscreen presenter; this one makes no X call any more.
        std::unique_ptr<Win32Presenting::Presenter> gone = Win32Presenting::TakePresenter(hostWindow);
    }
}

void X11HostLoop::SetMinimumSize(HWND hostWindow, int width, int height)
{
    if (X11Presenter* p = Find(hostWindow))
        p->SetMinimumSize(width, height);
}

uint32_t X11HostLoop::ChildWindowOf(HWND hostWindow)
{
    const X11Presenter* p = Find(hostWindow);
    return p != nullptr && p->Alive() ? p->Child() : 0;
}

void X11HostLoop::MoveToCallingThread(HWND hostWindow)
{
    if (X11Presenter* p = Find(hostWindow))
        p->MoveToCallingThread();
}

void X11HostLoop::Sync(HWND hostWindow)
{
    if (X11Presenter* p = Find(hostWindow))
        p->Sync();
}

uint64_t X11HostLoop::CallsMade()
{
    return g_calls.load(std::memory_order_relaxed);
}

uint64_t X11HostLoop::ForeignThreadCalls()
{
    return g_foreignThreadCalls.load(std::memory_order_relaxed);
}

bool X11HostLoop::UsesSharedMemory(HWND hostWindow)
{
    const X11Presenter* p = Find(hostWindow);
    return p != nullptr && p->SharedMemory();
}

void X11HostLoop::SetSharedMemoryAllowed(bool allowed)
{
    g_sharedMemoryAllowed.store(allowed);
}
