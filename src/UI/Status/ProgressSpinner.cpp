#include "UI/Status/ProgressSpinner.h"

#include <QPainter>
#include <QTimerEvent>

namespace vistrel {

namespace {

constexpr int spokeCount = 12;
constexpr int stepMs = 83; // one turn per second

int sideFor(ProgressSpinner::Size size) {
    return size == ProgressSpinner::Size::small ? 16 : 10;
}

} // namespace

ProgressSpinner::ProgressSpinner(Size size, QWidget* parent) : QWidget(parent) {
    setFixedSize(sideFor(size), sideFor(size));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ProgressSpinner::showEvent(QShowEvent* event) {
    timer_.start(stepMs, this);
    QWidget::showEvent(event);
}

void ProgressSpinner::hideEvent(QHideEvent* event) {
    timer_.stop();
    QWidget::hideEvent(event);
}

void ProgressSpinner::timerEvent(QTimerEvent* event) {
    if (event->timerId() != timer_.timerId()) return QWidget::timerEvent(event);
    leadingSpoke_ = (leadingSpoke_ + 1) % spokeCount;
    update();
}

void ProgressSpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = width();
    painter.translate(side / 2, side / 2);
    const qreal outer = side / 2;
    const qreal inner = outer * 0.45;
    QColor spoke = palette().color(QPalette::WindowText);
    QPen pen(spoke, qMax(1.0, side / 9), Qt::SolidLine, Qt::RoundCap);
    for (int i = 0; i < spokeCount; ++i) {
        // The leading spoke is the darkest; the ones behind it fade out.
        const int behind = (leadingSpoke_ - i + spokeCount) % spokeCount;
        spoke.setAlphaF(0.85 - 0.65 * behind / (spokeCount - 1));
        pen.setColor(spoke);
        painter.setPen(pen);
        painter.save();
        painter.rotate(360.0 * i / spokeCount);
        painter.drawLine(QPointF(0, -inner), QPointF(0, -(outer - pen.widthF() / 2)));
        painter.restore();
    }
}

} // namespace vistrel
