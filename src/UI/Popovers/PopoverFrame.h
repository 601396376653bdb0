// A popover: a popup panel that opens below the button it belongs to, kept on the screen, and
// that closes on a click outside it. `dismissed` tells the owner that it went away, however it
// closed, so the owner can write its model flag back. On X11 the click that closes a popup is not
// passed on to the window below, so a click on the popover's own button only closes it.
#pragma once

#include <QFrame>

namespace vistrel {

class PopoverFrame : public QFrame {
    Q_OBJECT
  public:
    explicit PopoverFrame(QWidget* parent);

    // Sized to its content, centred under `anchor` (above it when there is no room below).
    void showBelow(QWidget* anchor);
    // Re-fits the height after the content changed while open.
    void refit();

  signals:
    void dismissed();

  protected:
    void hideEvent(QHideEvent* event) override;
};

} // namespace vistrel
