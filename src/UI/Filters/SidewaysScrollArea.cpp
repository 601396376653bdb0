/*
 * Turns wheel turns and left-button drags into movement of a hidden horizontal scroll bar. Events
 * reach handleDrag by two ways: viewportEvent for the viewport, and eventFilter for the widgets
 * watchRowChildren registered. A press records the start, a move past the drag distance begins
 * scrolling, and the release clears the state. Presses pass through, so a plain click still works.
 */
#include "UI/Filters/SidewaysScrollArea.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace vistrel {

SidewaysScrollArea::SidewaysScrollArea(QWidget* row, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setWidget(row);
    // The row's background shows through.
    viewport()->setAutoFillBackground(false);
    row->setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(row->sizeHint().height());
}

void SidewaysScrollArea::watchRowChildren() {
    // The search is recursive, so labels inside chips are covered too. Widgets added later need
    // another call; repeating it does not filter a widget twice.
    for (QWidget* child : widget()->findChildren<QWidget*>())
        child->installEventFilter(this);
    // The constructor measured the row as it was then; filling it can change its height.
    setFixedHeight(widget()->sizeHint().height());
}

void SidewaysScrollArea::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    const int step = delta.x() != 0 ? delta.x() : delta.y();
    QScrollBar* bar = horizontalScrollBar();
    const int before = bar->value();
    // One notch of -120 moves the row 60 to the right. The bar clamps the value, so at either end
    // nothing changes and the event stays ignored.
    bar->setValue(before - step / 2);
    event->setAccepted(bar->value() != before);
}

bool SidewaysScrollArea::viewportEvent(QEvent* event) {
    if (handleDrag(viewport(), event)) return true;
    return QScrollArea::viewportEvent(event);
}

bool SidewaysScrollArea::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    return handleDrag(watched, event) || QScrollArea::eventFilter(watched, event);
}

bool SidewaysScrollArea::handleDrag(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) return false;
        pressed_ = true;
        dragging_ = false;
        // Global coordinates, because the watched widget itself moves while the row scrolls.
        pressPosition_ = mouse->globalPosition().toPoint();
        pressScrollValue_ = horizontalScrollBar()->value();
        return false;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!pressed_ || !(mouse->buttons() & Qt::LeftButton)) return false;
        const int dx = mouse->globalPosition().toPoint().x() - pressPosition_.x();
        if (!dragging_ && std::abs(dx) < QApplication::startDragDistance()) return false;
        if (!dragging_) {
            dragging_ = true;
            // The chip under the press lets go, so the release does not click it.
            for (QObject* up = watched; up; up = up->parent())
                if (auto* button = qobject_cast<QAbstractButton*>(up)) button->setDown(false);
        }
        // Counted from the press, not from the last move, so clamping adds no drift: pressed at
        // value 100 and moved 30 left gives 130.
        horizontalScrollBar()->setValue(pressScrollValue_ - dx);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const bool wasDragging = dragging_;
        pressed_ = false;
        dragging_ = false;
        return wasDragging;
    }
    default:
        return false;
    }
}

} // namespace vistrel
