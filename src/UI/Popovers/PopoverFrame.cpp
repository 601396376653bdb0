/*
 * Sizes the panel, places it against its anchor in global coordinates and reports each hide
 * through one signal.
 */
#include "UI/Popovers/PopoverFrame.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>

#include <algorithm>

namespace vistrel {

namespace {

constexpr int anchorGap = 4;

} // namespace

PopoverFrame::PopoverFrame(QWidget* parent) : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint) {
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
}

// The size must be final before the position is worked out from it. With an available area of 0 to
// 799, an anchor at y 700, 24 high, and a panel of 200, below would end at 728 + 200 = 928, so it
// goes above, at 700 - 4 - 200 = 496.
void PopoverFrame::showBelow(QWidget* anchor) {
    if (layout()) layout()->activate();
    adjustSize();

    const QPoint below = anchor->mapToGlobal(QPoint(anchor->width() / 2, anchor->height() + anchorGap));
    QPoint topLeft(below.x() - width() / 2, below.y());
    QScreen* screen = anchor->screen() ? anchor->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect available = screen->availableGeometry();
        if (topLeft.y() + height() > available.bottom()) {
            const int above = anchor->mapToGlobal(QPoint(0, 0)).y() - anchorGap - height();
            if (above >= available.top()) topLeft.setY(above);
        }
        // The inner max keeps the upper bound from falling under the lower one, which std::clamp
        // forbids; a panel wider than the screen starts at its left edge.
        topLeft.setX(std::clamp(topLeft.x(), available.left(),
                                std::max(available.left(), available.right() - width())));
        topLeft.setY(std::clamp(topLeft.y(), available.top(),
                                std::max(available.top(), available.bottom() - height())));
    }
    move(topLeft);
    show();
}

// Width and top left corner stay as they are. A hidden panel is skipped, as showBelow sizes it
// anyway.
void PopoverFrame::refit() {
    if (!isVisible()) return;
    if (layout()) layout()->activate();
    resize(width(), sizeHint().height());
}

void PopoverFrame::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    emit dismissed();
}

} // namespace vistrel
