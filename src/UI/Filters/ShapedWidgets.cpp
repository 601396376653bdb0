/*
 * Paints the rounded shapes of boxes and buttons through a kept pixmap. setShape stores a
 * differing shape and schedules a repaint; paintEvent then hands the widget's rectangle and shape
 * to KeptShape, which calls RoundedShape::paint only if shape, size or pixel ratio changed. The
 * button adds a focus frame on top.
 */
#include "UI/Filters/ShapedWidgets.h"

#include "UI/Filters/ShapedButtonAccessible.h"

#include <QLayout>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace vistrel {

void RoundedShape::paint(QPainter& painter, const QRectF& bounds) const {
    if (drawsNothing()) return;
    // The stroke lies inside the bounds, as a stroked shape of the same size does.
    const qreal inset = stroke.alpha() > 0 ? strokeWidth / 2 : 0;
    // Bounds of 100 by 24 with a stroke 1 wide shrink to 99 by 23, which makes a capsule's radius
    // 11.5.
    const QRectF rect = bounds.adjusted(inset, inset, -inset, -inset);
    // A fixed radius is capped at half the height: 9 in a rectangle 12 high becomes 6.
    const qreal r = radius == capsule ? rect.height() / 2 : std::min(radius, rect.height() / 2);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(fill);
    painter.setPen(stroke.alpha() > 0 && strokeWidth > 0 ? QPen(stroke, strokeWidth) : QPen(Qt::NoPen));
    painter.drawRoundedRect(rect, r, r);
    painter.restore();
}

void KeptShape::paint(QPainter& painter, const QRect& bounds, const RoundedShape& shape) {
    if (shape.drawsNothing() || bounds.isEmpty()) return;
    const qreal ratio = painter.device()->devicePixelRatioF();
    if (!(shape == shape_) || bounds.size() != size_ || ratio != ratio_) {
        // Rounded up so that no edge is cut: 25 wide at ratio 1.5 needs 38 pixels. The ratio is
        // set before the painter opens, so the shape is drawn in the widget's own units.
        drawn_ = QPixmap(int(std::ceil(bounds.width() * ratio)), int(std::ceil(bounds.height() * ratio)));
        drawn_.setDevicePixelRatio(ratio);
        drawn_.fill(Qt::transparent);
        QPainter onto(&drawn_);
        shape.paint(onto, QRectF(QPointF(), bounds.size()));
        shape_ = shape;
        size_ = bounds.size();
        ratio_ = ratio;
    }
    painter.drawPixmap(bounds.topLeft(), drawn_);
}

ShapedBox::ShapedBox(QWidget* parent) : QWidget(parent) {}

void ShapedBox::setShape(const RoundedShape& shape) {
    if (shape == shape_) return;
    shape_ = shape;
    update();
}

void ShapedBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawn_.paint(painter, rect(), shape_);
}

ShapedButton::ShapedButton(QWidget* parent) : QAbstractButton(parent) {
    installShapedButtonAccessible();
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::ArrowCursor);
}

void ShapedButton::setShape(const RoundedShape& shape) {
    if (shape == shape_) return;
    shape_ = shape;
    update();
}

QSize ShapedButton::sizeHint() const {
    return layout() ? layout()->totalSizeHint() : QSize();
}

QSize ShapedButton::minimumSizeHint() const {
    return layout() ? layout()->totalMinimumSize() : QSize();
}

void ShapedButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawn_.paint(painter, rect(), shape_);
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // A pen 1 wide draws one pixel past the right and bottom of the rectangle, hence the
        // adjustment.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

} // namespace vistrel
