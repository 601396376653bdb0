/*
 * Keeps one drawn pixmap and repaints it only when the row size, the device pixel ratio or either
 * theme colour differs from the values it was last drawn with; otherwise a call is a plain copy.
 * Rows of one size therefore share a single drawing.
 */
#include "UI/Results/SelectedRowShape.h"

#include "UI/Theme/VistrelTheme.h"

#include <QPainter>

#include <cmath>

namespace vistrel {

void SelectedRowShape::paint(QPainter& painter, QPoint topLeft, QSize size) {
    QColor stroke = VistrelTheme::nsAccent();
    stroke.setAlphaF(0.65f);
    const QColor fill = VistrelTheme::nsRowSelection();
    const qreal ratio = painter.device()->devicePixelRatioF();
    if (size != size_ || ratio != ratio_ || stroke.rgba() != stroke_ || fill.rgba() != fill_) {
        // Counted in device pixels and rounded up, so that a fractional ratio cuts nothing off:
        // 101 wide at 1.25 is 126.25 and becomes 127.
        drawn_ = QPixmap(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio)));
        drawn_.setDevicePixelRatio(ratio);
        drawn_.fill(Qt::transparent);
        QPainter shape(&drawn_);
        shape.setRenderHint(QPainter::Antialiasing);
        shape.setPen(QPen(stroke, 1));
        shape.setBrush(fill);
        shape.drawRoundedRect(QRectF(QPointF(), size).adjusted(2.5, 1.5, -2.5, -1.5), 5, 5);
        size_ = size;
        ratio_ = ratio;
        stroke_ = stroke.rgba();
        fill_ = fill.rgba();
    }
    painter.drawPixmap(topLeft, drawn_);
}

} // namespace vistrel
