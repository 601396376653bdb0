/*
 * Lets a layout squeeze the label to three ellipses' width and shortens the text anew at each
 * paint, so text() itself is never cut.
 */
#include "UI/Popovers/ElidedLabel.h"

#include <QPainter>

namespace vistrel {

QSize ElidedLabel::minimumSizeHint() const {
    return QSize(fontMetrics().horizontalAdvance(QStringLiteral("…")) * 3,
                 QLabel::minimumSizeHint().height());
}

// QLabel's own painting is bypassed, so an alignment set on the label has no effect.
void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = contentsRect();
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
}

} // namespace vistrel
