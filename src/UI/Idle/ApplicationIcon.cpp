/*
 * Builds a label showing the application icon at the display's pixel density with a drop shadow
 * effect.
 */
#include "UI/Idle/ApplicationIcon.h"

#include "UI/Theme/AppIcon.h"

#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QLabel>

namespace vistrel {

QLabel* makeApplicationIconLabel(int side, const IconShadow& shadow, QWidget* parent) {
    auto* icon = new QLabel(parent);
    const qreal ratio = qGuiApp->devicePixelRatio();
    // A side of 68 at ratio 2 asks for 136 pixels; setting the ratio on the pixmap shows them at
    // 68 again.
    QPixmap pixmap = appIcon().pixmap(QSize(side, side) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    icon->setPixmap(pixmap);
    icon->setFixedSize(side, side);
    icon->setAlignment(Qt::AlignCenter);
    auto* effect = new QGraphicsDropShadowEffect(icon);
    effect->setColor(QColor::fromRgbF(0, 0, 0, float(shadow.opacity)));
    // Qt's blur radius spans the whole soft edge, about twice a shadow radius.
    effect->setBlurRadius(shadow.radius * 2);
    effect->setOffset(0, shadow.offsetDown);
    // The label takes ownership of the effect.
    icon->setGraphicsEffect(effect);
    return icon;
}

} // namespace vistrel
