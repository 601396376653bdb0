#include "UI/Idle/ApplicationIcon.h"

#include "UI/Filters/ViewStyle.h"
#include "UI/Theme/VistrelTheme.h"

#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QLabel>

namespace vistrel {

// Drawn from the search symbol until the application has an icon image of its own.
QIcon applicationIcon() {
    return QIcon(ViewStyle::symbolPixmap("sparkle.magnifyingglass", 64, VistrelTheme::accent()));
}

QLabel* makeApplicationIconLabel(int side, const IconShadow& shadow, QWidget* parent) {
    auto* icon = new QLabel(parent);
    const qreal ratio = qGuiApp->devicePixelRatio();
    QPixmap pixmap = applicationIcon().pixmap(QSize(side, side) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    icon->setPixmap(pixmap);
    icon->setFixedSize(side, side);
    icon->setAlignment(Qt::AlignCenter);
    auto* effect = new QGraphicsDropShadowEffect(icon);
    effect->setColor(QColor::fromRgbF(0, 0, 0, float(shadow.opacity)));
    // Qt's blur radius spans the whole soft edge, about twice a shadow radius.
    effect->setBlurRadius(shadow.radius * 2);
    effect->setOffset(0, shadow.offsetDown);
    icon->setGraphicsEffect(effect);
    return icon;
}

} // namespace vistrel
