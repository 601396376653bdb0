// Test helper: another X client that tries to take Alt+Space on the root window, with each
// combination of NumLock and CapsLock, and prints one line per combination:
// "<modifier mask> granted" or "<modifier mask> refused". With --hold, when every grab was granted,
// it prints "holding" and keeps the key until it is killed; otherwise it releases and ends.
#include <xcb/xcb.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv) {
    const bool hold = argc > 1 && std::strcmp(argv[1], "--hold") == 0;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) return 2;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_window_t root = xcb_setup_roots_iterator(setup).data->root;

    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto* mapping = xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, count), nullptr);
    if (!mapping) return 2;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping);
    xcb_keycode_t space = 0;
    for (int i = 0; i < count * mapping->keysyms_per_keycode && space == 0; ++i)
        if (keysyms[i] == 0x20) space = xcb_keycode_t(setup->min_keycode + i / mapping->keysyms_per_keycode);
    std::free(mapping);
    if (space == 0) return 2;

    constexpr std::array<uint16_t, 4> combinations{XCB_MOD_MASK_1, XCB_MOD_MASK_1 | XCB_MOD_MASK_2,
                                                   XCB_MOD_MASK_1 | XCB_MOD_MASK_LOCK,
                                                   XCB_MOD_MASK_1 | XCB_MOD_MASK_2 | XCB_MOD_MASK_LOCK};
    bool allGranted = true;
    for (uint16_t modifiers : combinations) {
        xcb_generic_error_t* error =
            xcb_request_check(connection, xcb_grab_key_checked(connection, 0, root, modifiers, space,
                                                               XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        std::printf("0x%x %s\n", modifiers, error ? "refused" : "granted");
        allGranted = allGranted && !error;
        std::free(error);
    }
    if (hold && allGranted) {
        std::printf("holding\n");
        std::fflush(stdout);
        for (;;)
            pause();
    }
    xcb_disconnect(connection);
    return 0;
}
