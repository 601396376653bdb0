// A popover: a popup panel that opens below the button it belongs to, kept on the screen, and
// that closes on a click outside it. `dismissed` tells the owner that it went away, however it
// closed, so the owner can write its model flag back. A click on the anchor button itself only
// closes it (the click is not passed on), so the button does not open it again at once.
#pragma once

#include <QFrame>
#include <QPointer>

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
    void mousePressEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    QPointer<QWidget> anchor_;
};

} // namespace vistrel
