#include "UI/MainWindow/Divider.h"

#include <QPainter>

namespace vistrel {

Divider::Divider(QWidget* parent) : QWidget(parent) {
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Divider::paintEvent(QPaintEvent*) {
    QColor line = palette().color(QPalette::WindowText);
    line.setAlphaF(0.15);
    QPainter(this).fillRect(rect(), line);
}

} // namespace vistrel
