// The system-wide hot key Alt+Space. On X11 it is a passive key grab on the root window through Qt's
// own xcb connection, made for every combination of NumLock and CapsLock so that neither lock
// disables it; a native event filter sees the presses. One shared instance, main thread only.
// Registering again first drops the earlier grab, so there is never more than one. Without X11
// (another Qt platform) or when another client already holds the key (the grab is refused), there
// is no hot key and nothing is reported. A press never runs the trigger inside the filter: it is
// queued to the main thread's event loop.
#pragma once

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <functional>

namespace vistrel {

class GlobalHotKeyManager : public QAbstractNativeEventFilter {
  public:
    static GlobalHotKeyManager& shared();

    // What a press does; empty means a press is swallowed and nothing happens.
    std::function<void()> onTrigger;

    // Grabs Alt+Space; true when the key is now held by this process.
    bool registerAltSpace();
    void unregister();
    bool isRegistered() const { return keycode_ != 0; }

    // Whether the modifier state of a key event (the X11 state mask) is Alt alone, ignoring the
    // NumLock and CapsLock states and the pointer buttons held.
    static bool isAltAlone(uint16_t state);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  private:
    GlobalHotKeyManager() = default;

    uint8_t keycode_ = 0; // 0: nothing grabbed
    uint32_t rootWindow_ = 0;
};

} // namespace vistrel
