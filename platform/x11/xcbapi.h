/*
 * Builds one table of typed function pointers out of four lists of names. Each list is a macro
 * that applies another macro, F, to its names: here F declares one null pointer member per name,
 * and LoadAll in xcbapi.cpp expands the same lists to look each name up in its library. Callers
 * take the table from Load, test it for null and call through its members. The xcb and shm lists
 * are needed as a whole; a gap in the two xkb lists only leaves the keyboard flag false.
 */
#pragma once
// The X client libraries, loaded at run time so that the plug-in needs none of them: a machine
// without X (a render server, a container) loads and runs it with its editor off screen.
// The declarations come from the system's headers; only their types are used here.
#include <xcb/shm.h>
#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>


namespace X11Api {

// Functions taken from libxcb. One entry here yields both the member and its lookup: F(xcb_flush)
// becomes a member xcb_flush of the type of the real function, and in LoadAll a search for the
// string "xcb_flush" made from the same token. The spelling must therefore match both the
// declaration in the system header and the exported symbol. A single name that the installed
// library lacks makes Load answer null, which costs the whole X side, so an entry newer than the
// oldest supported libxcb is not harmless. The order of entries only sets the order of the
// members.
#define YX11_XCB_FUNCTIONS(F)                                                                                          \
    F(xcb_connect)                                                                                                     \
    F(xcb_disconnect)                                                                                                  \
    F(xcb_connection_has_error)                                                                                        \
    F(xcb_get_file_descriptor)                                                                                         \
    F(xcb_get_setup)                                                                                                   \
    F(xcb_setup_roots_iterator)                                                                                        \
    F(xcb_screen_next)                                                                                                 \
    F(xcb_screen_allowed_depths_iterator)                                                                              \
    F(xcb_depth_next)                                                                                                  \
    F(xcb_depth_visuals_iterator)                                                                                      \
    F(xcb_visualtype_next)                                                                                             \
    F(xcb_setup_pixmap_formats_iterator)                                                                               \
    F(xcb_format_next)                                                                                                 \
    F(xcb_generate_id)                                                                                                 \
    F(xcb_flush)                                                                                                       \
    F(xcb_poll_for_event)                                                                                              \
    F(xcb_get_maximum_request_length)                                                                                  \
    F(xcb_get_extension_data)                                                                                          \
    F(xcb_request_check)                                                                                               \
    F(xcb_discard_reply)                                                                                               \
    F(xcb_create_window)                                                                                               \
    F(xcb_destroy_window)                                                                                              \
    F(xcb_map_window)                                                                                                  \
    F(xcb_unmap_window)                                                                                                \
    F(xcb_query_tree)                                                                                                  \
    F(xcb_query_tree_reply)                                                                                            \
    F(xcb_configure_window)                                                                                            \
    F(xcb_change_window_attributes)                                                                                    \
    F(xcb_change_property)                                                                                             \
    F(xcb_intern_atom)                                                                                                 \
    F(xcb_intern_atom_reply)                                                                                           \
    F(xcb_get_property)                                                                                                \
    F(xcb_get_property_reply)                                                                                          \
    F(xcb_get_property_value)                                                                                          \
    F(xcb_get_property_value_length)                                                                                   \
    F(xcb_get_geometry)                                                                                                \
    F(xcb_get_geometry_reply)                                                                                          \
    F(xcb_get_window_attributes)                                                                                       \
    F(xcb_get_window_attributes_reply)                                                                                 \
    F(xcb_translate_coordinates)                                                                                       \
    F(xcb_translate_coordinates_reply)                                                                                 \
    F(xcb_query_pointer)                                                                                               \
    F(xcb_query_pointer_reply)                                                                                         \
    F(xcb_get_input_focus)                                                                                             \
    F(xcb_get_input_focus_reply)                                                                                       \
    F(xcb_set_input_focus)                                                                                             \
    F(xcb_grab_pointer)                                                                                                \
    F(xcb_grab_pointer_reply)                                                                                          \
    F(xcb_ungrab_pointer)                                                                                              \
    F(xcb_warp_pointer)                                                                                                \
    F(xcb_send_event)                                                                                                  \
    F(xcb_create_gc)                                                                                                   \
    F(xcb_free_gc)                                                                                                     \
    F(xcb_put_image)                                                                                                   \
    F(xcb_create_pixmap)                                                                                               \
    F(xcb_free_pixmap)                                                                                                 \
    F(xcb_create_cursor)                                                                                               \
    F(xcb_free_cursor)

// Functions taken from libxcb-shm, a library of its own, hence a list of its own. They are as
// mandatory as the core list: a missing library or name makes Load answer null, even for a
// presenter that would send its pixels without shared memory. Having the functions says nothing
// about the server; whether it offers the extension has to be asked at run time. The attach is the
// checked form, whose error is fetched with xcb_request_check instead of arriving in the event
// queue.
#define YX11_SHM_FUNCTIONS(F)                                                                                          \
    F(xcb_shm_query_version)                                                                                           \
    F(xcb_shm_query_version_reply)                                                                                     \
    F(xcb_shm_attach_checked)                                                                                          \
    F(xcb_shm_detach)                                                                                                  \
    F(xcb_shm_put_image)

// Functions taken from libxkbcommon, which works on keymaps and key states without knowing about
// X. This list is optional: LoadAll looks the names up only when libxkbcommon-x11 has loaded too,
// and a name that is not found clears the keyboard flag without rejecting the table. An entry that
// the presenter can't do without for drawing or mouse input does not belong here.
#define YX11_XKB_FUNCTIONS(F)                                                                                          \
    F(xkb_context_new)                                                                                                 \
    F(xkb_context_unref)                                                                                               \
    F(xkb_keymap_unref)                                                                                                \
    F(xkb_state_unref)                                                                                                 \
    F(xkb_state_update_mask)                                                                                           \
    F(xkb_state_key_get_one_sym)                                                                                       \
    F(xkb_state_key_get_utf32)

// Functions taken from libxkbcommon-x11, which read the keymap and state of a keyboard device over
// an xcb connection. They stay apart from the list above because each list is resolved against one
// library handle; a name moved to the wrong list would not be looked up in the library that
// defines it.
#define YX11_XKB_X11_FUNCTIONS(F)                                                                                      \
    F(xkb_x11_setup_xkb_extension)                                                                                     \
    F(xkb_x11_get_core_keyboard_device_id)                                                                             \
    F(xkb_x11_keymap_new_from_device)                                                                                  \
    F(xkb_x11_state_new_from_device)

// Declares a member with the same name as the global function. The leading :: is what keeps the
// two apart: it names the function from the system header, while the member takes over the plain
// name inside the struct. decltype does not evaluate its operand, so this makes no reference for
// the linker and the plug-in stays free of the library. The nullptr is a constant initializer,
// which the constinit table in xcbapi.cpp requires.
#define YX11_POINTER(name) decltype(&::name) name = nullptr;

// Every entry point the presenter uses; keys only when both keyboard libraries loaded.
struct Functions
{
    // These two lists and shmExtension are filled whenever Load answers a table, so its callers
    // need not test the members one by one. A call reads like the direct one:
    // f->xcb_flush(connection).
    YX11_XCB_FUNCTIONS(YX11_POINTER)
    YX11_SHM_FUNCTIONS(YX11_POINTER)
    xcb_extension_t* shmExtension = nullptr; // libxcb-shm's xcb_shm_id
    // Set only when every name of both xkb lists was found. Test this flag before any call through
    // those members, not one of the pointers: after a partial failure some of them are set and
    // others null.
    bool keyboard = false;
    // Unlike the members above, these can be null in a table that Load has answered.
    YX11_XKB_FUNCTIONS(YX11_POINTER)
    YX11_XKB_X11_FUNCTIONS(YX11_POINTER)
};

#undef YX11_POINTER

// The functions, loaded at the first call (libxcb.so.1, libxcb-shm.so.0, libxkbcommon.so.0,
// libxkbcommon-x11.so.0) and kept for the process; null when libxcb or libxcb-shm is missing.
// Thread-safe.
const Functions* Load();

} // namespace X11Api
