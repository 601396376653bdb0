#include "UI/Widgets/ElidedLabel.h"

#include <QPainter>

#include <algorithm>

namespace vistrel {

void ElidedLabel::setElideMode(Qt::TextElideMode mode) {
    mode_ = mode;
    update();
}

QSize ElidedLabel::minimumSizeHint() const {
    // Never wider than the whole text, so a short text keeps its neighbours close.
    const QSize full = QLabel::sizeHint();
    const int elided = fontMetrics().horizontalAdvance(QStringLiteral("…")) * 3;
    return QSize(std::min(full.width(), elided), full.height());
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = contentsRect();
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(text(), mode_, area.width()));
}

} // namespace vistrel
