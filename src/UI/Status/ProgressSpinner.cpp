/*
 * A timer that runs from show to hide advances the leading spoke and asks for a repaint. Painting
 * copies the image kept for that spoke, drawing it first if it is still empty. A new text colour
 * or pixel ratio empties all the images at once, so one turn never mixes two looks.
 */
#include "UI/Status/ProgressSpinner.h"

#include <QPainter>
#include <QTimerEvent>

namespace vistrel {

namespace {

// Twelve steps of 83 ms make 996 ms.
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
    const QColor colour = palette().color(QPalette::WindowText);
    const qreal ratio = devicePixelRatioF();
    if (colour != framesColour_ || ratio != framesRatio_) {
        frames_.fill(QImage());
        framesColour_ = colour;
        framesRatio_ = ratio;
    }
    QImage& frame = frames_[size_t(leadingSpoke_)];
    if (frame.isNull()) frame = drawFrame(colour, ratio);
    QPainter(this).drawImage(QPointF(0, 0), frame);
}

QImage ProgressSpinner::drawFrame(const QColor& colour, qreal ratio) const {
    // The product is rounded to whole device pixels; with the ratio set on the image, the drawing
    // below still works in widget units.
    QImage frame(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(ratio);
    frame.fill(Qt::transparent);
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = width();
    // With the origin in the centre, each spoke is the same upright line turned by 30 degrees more
    // than the one before.
    painter.translate(side / 2, side / 2);
    const qreal outer = side / 2;
    const qreal inner = outer * 0.45;
    QColor spoke = colour;
    QPen pen(spoke, qMax(1.0, side / 9), Qt::SolidLine, Qt::RoundCap);
    for (int i = 0; i < spokeCount; ++i) {
        // The leading spoke is the darkest; the ones behind it fade out.
        const int behind = (leadingSpoke_ - i + spokeCount) % spokeCount;
        // Runs evenly from 0.85 for the leading spoke to 0.20 for the one 11 behind. With spoke 2
        // leading, spoke 3 is (2 - 3 + 12) % 12 = 11 behind; adding the count keeps the remainder
        // from going negative.
        spoke.setAlphaF(0.85 - 0.65 * behind / (spokeCount - 1));
        pen.setColor(spoke);
        painter.setPen(pen);
        painter.save();
        painter.rotate(360.0 * i / spokeCount);
        // The outer end stops half a pen width short, so that the round cap stays inside the
        // image: at side 16 the pen is about 1.78 wide and the line ends near 7.11 of 8.
        painter.drawLine(QPointF(0, -inner), QPointF(0, -(outer - pen.widthF() / 2)));
        painter.restore();
    }
    return frame;
}

} // namespace vistrel
