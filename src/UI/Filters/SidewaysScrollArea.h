// A one-row scroll area that scrolls sideways only and shows no scroll bar: the mouse wheel turns
// into sideways movement, and dragging anywhere on the row (chips included) moves it. A drag that
// moved the row never clicks the chip it started on.
#pragma once

#include <QPoint>
#include <QScrollArea>

class QAbstractButton;

namespace vistrel {

class SidewaysScrollArea : public QScrollArea {
    Q_OBJECT
  public:
    // Takes `row`; its height is the area's height.
    explicit SidewaysScrollArea(QWidget* row, QWidget* parent = nullptr);

    // Lets the row's present children start a drag too; call after the row is filled.
    void watchRowChildren();

  protected:
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

  private:
    // True while the event belongs to a drag, which it then has handled.
    bool handleDrag(QObject* watched, QEvent* event);

    QPoint pressPosition_;
    int pressScrollValue_ = 0;
    bool pressed_ = false;
    bool dragging_ = false;
};

} // namespace vistrel
