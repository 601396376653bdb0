/*
 * Wraps one widget in a layout and paints the background behind it in up to two layers.
 */
#include "UI/MainWindow/BackgroundBand.h"

#include <QPainter>
#include <QVBoxLayout>

namespace vistrel {

BackgroundBand::BackgroundBand(QWidget* content, QMargins insets, QPalette::ColorRole role, qreal opacity,
                               QWidget* parent)
    : QWidget(parent), role_(role), opacity_(opacity) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(insets);
    layout->setSpacing(0);
    layout->addWidget(content);
}

void BackgroundBand::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The opaque window colour goes first, so a role at opacity 0.5 blends evenly with it.
    painter.fillRect(rect(), palette().color(QPalette::Window));
    if (role_ == QPalette::Window) return;
    painter.setOpacity(opacity_);
    painter.fillRect(rect(), palette().color(role_));
}

} // namespace vistrel
