#include "UI/Widgets/ElidedLabel.h"

#include <algorithm>

namespace vistrel {

void ElidedLabel::setElideMode(Qt::TextElideMode mode) {
    mode_ = mode;
    forgetShownText();
    update();
}

QSize ElidedLabel::minimumSizeHint() const {
    // Never wider than the whole text, so a short text keeps its neighbours close.
    const QSize full = sizeHint();
    const int elided = fontMetrics().horizontalAdvance(QStringLiteral("…")) * 3;
    return QSize(std::min(full.width(), elided), full.height());
}

QString ElidedLabel::shownText(int width) const {
    return fontMetrics().elidedText(text(), mode_, width);
}

} // namespace vistrel
