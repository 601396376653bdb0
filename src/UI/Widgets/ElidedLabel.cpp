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
    const QRect area = contentsRect();
    if (shownWidth_ != area.width() || shownMode_ != mode_ || shownFrom_ != text() || shownFont_ != font()) {
        shownFrom_ = text();
        shownWidth_ = area.width();
        shownMode_ = mode_;
        shownFont_ = font();
        shown_.setText(fontMetrics().elidedText(shownFrom_, mode_, shownWidth_));
        shown_.setTextFormat(Qt::PlainText);
        shown_.prepare(QTransform(), shownFont_);
    }
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    // Centred in height as a line of text drawn with AlignVCenter.
    const qreal top = area.top() + (area.height() - QFontMetricsF(shownFont_).height()) / 2;
    painter.drawStaticText(QPointF(area.left(), top), shown_);
}

} // namespace vistrel
