/*
 * Grabs a key on the X root window and turns its presses into queued calls of onTrigger.
 * Registration looks up the key code, requests one grab per lock combination and keeps them only
 * if the server accepts them all. A non-zero keycode_ means that the grabs are held and the event
 * filter is installed; while it is 0, unregister and the filter do nothing. Releasing needs the
 * same key code, root window and masks as grabbing, which is why the first two are stored.
 */
#include "App/GlobalHotKeyManager.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <memory>

namespace vistrel {

namespace {

constexpr uint32_t spaceKeysym = 0x20;
// Alt is Mod1, NumLock Mod2 on every common keyboard map.
constexpr uint16_t altMask = XCB_MOD_MASK_1;
constexpr uint16_t ignoredLocks = XCB_MOD_MASK_2 | XCB_MOD_MASK_LOCK;
// X matches the modifiers of a grab exactly, so each lock state needs its own grab: none, NumLock,
// CapsLock and both.
constexpr std::array<uint16_t, 4> lockCombinations{0, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK,
                                                   XCB_MOD_MASK_2 | XCB_MOD_MASK_LOCK};
// The pointer button bits of an event's state lie outside this mask and so drop out of the
// comparison.
constexpr uint16_t allModifiers = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_LOCK | XCB_MOD_MASK_CONTROL |
                                  XCB_MOD_MASK_1 | XCB_MOD_MASK_2 | XCB_MOD_MASK_3 | XCB_MOD_MASK_4 |
                                  XCB_MOD_MASK_5;

// xcb allocates replies and errors with malloc, so they must go back through free, not delete.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using XcbReply = std::unique_ptr<T, FreeDeleter>;

// Null without an application object or on a platform other than X11. The connection belongs to Qt
// and must not be closed here.
xcb_connection_t* x11Connection() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The first key code whose keyboard map holds the keysym; 0 when none does.
uint8_t keycodeFor(xcb_connection_t* connection, uint32_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    // Both ends count: key codes 8 to 255 make 248.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    XcbReply<xcb_get_keyboard_mapping_reply_t> mapping(xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, count), nullptr));
    if (!mapping) return 0;
    // The reply is a flat table with perKeycode entries for each key code. With 7 per code and a
    // lowest code of 8, a match at index 57 * 7 gives key code 65.
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int perKeycode = mapping->keysyms_per_keycode;
    for (int code = 0; code < count; ++code)
        for (int level = 0; level < perKeycode; ++level)
            if (keysyms[code * perKeycode + level] == keysym) return uint8_t(setup->min_keycode + code);
    // 0 can stand for "not found" because X key codes start at 8.
    return 0;
}

} // namespace

GlobalHotKeyManager& GlobalHotKeyManager::shared() {
    static GlobalHotKeyManager manager;
    return manager;
}

bool GlobalHotKeyManager::isAltAlone(uint16_t state) {
    // Alt with NumLock is 0x18; without the lock bits 0x08 is left, which equals altMask. Alt with
    // Shift leaves 0x09 and fails.
    return (state & allModifiers & ~ignoredLocks) == altMask;
}

bool GlobalHotKeyManager::registerAltSpace() {
    // This also clears keycode_, so each early return below leaves the manager unregistered.
    unregister();
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return false;
    xcb_connection_t* connection = x11Connection();
    if (!connection) return false;
    const uint8_t keycode = keycodeFor(connection, spaceKeysym);
    if (keycode == 0) return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;

    // All requests are sent before the first answer is awaited, which saves a round trip to the
    // server for each further grab.
    std::array<xcb_void_cookie_t, lockCombinations.size()> cookies;
    for (size_t i = 0; i < lockCombinations.size(); ++i)
        cookies[i] = xcb_grab_key_checked(connection, 0, root, altMask | lockCombinations[i], keycode,
                                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    bool refused = false;
    // Every cookie is checked even after a refusal, since an error nobody collects would stay
    // queued in the connection.
    for (const xcb_void_cookie_t& cookie : cookies) {
        XcbReply<xcb_generic_error_t> error(xcb_request_check(connection, cookie));
        refused = refused || error != nullptr;
    }
    if (refused) {
        // Another client holds the key (BadAccess): release whatever part was granted.
        for (uint16_t locks : lockCombinations)
            xcb_ungrab_key(connection, keycode, root, altMask | locks);
        // Requests wait in xcb's output buffer; without the flush the server might keep the
        // granted part for a while.
        xcb_flush(connection);
        return false;
    }
    // Stored only once every grab is granted, because isRegistered and unregister take a non-zero
    // value as proof of that.
    keycode_ = keycode;
    rootWindow_ = root;
    QCoreApplication::instance()->installNativeEventFilter(this);
    return true;
}

void GlobalHotKeyManager::unregister() {
    if (keycode_ == 0) return;
    // During shutdown the application object may already be gone; then only the fields are reset.
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
    if (xcb_connection_t* connection = x11Connection()) {
        for (uint16_t locks : lockCombinations)
            xcb_ungrab_key(connection, keycode_, rootWindow_, altMask | locks);
        xcb_flush(connection);
    }
    keycode_ = 0;
    rootWindow_ = 0;
}

bool GlobalHotKeyManager::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (keycode_ == 0 || eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client; it is masked off so that the type still
    // compares equal.
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS) return false;
    const auto* press = static_cast<const xcb_key_press_event_t*>(message);
    if (press->detail != keycode_ || press->event != rootWindow_) return false;
    if (isAltAlone(press->state))
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [] {
                // The function is looked up when the queued call runs, so one replaced or cleared
                // after the press is respected.
                if (const auto& trigger = GlobalHotKeyManager::shared().onTrigger) trigger();
            },
            Qt::QueuedConnection);
    // The press is consumed even when other modifiers kept the trigger from running.
    return true;
}

} // namespace vistrel
