/*
 * Gives out fixed colours, each built on its first call and then returned by reference to the same
 * object.
 */
#include "UI/Theme/VistrelTheme.h"

namespace vistrel::VistrelTheme {

const QColor& accent() {
    static const QColor colour = QColor::fromRgbF(0.83f, 0.36f, 0.12f, 1.0f);
    return colour;
}

const QColor& accentLight() {
    static const QColor colour = QColor::fromRgbF(0.93f, 0.53f, 0.20f, 1.0f);
    return colour;
}

const QColor& nsAccent() {
    static const QColor colour = QColor::fromRgbF(0.83f, 0.36f, 0.12f, 1.0f);
    return colour;
}

const QColor& nsAccentLight() {
    static const QColor colour = QColor::fromRgbF(0.94f, 0.55f, 0.22f, 1.0f);
    return colour;
}

const QColor& nsRowSelection() {
    static const QColor colour = QColor::fromRgbF(0.83f, 0.36f, 0.12f, 0.32f);
    return colour;
}

const QColor& systemOrange() {
    static const QColor colour(255, 149, 0);
    return colour;
}

QColor withOpacity(QColor colour, qreal opacity) {
    colour.setAlphaF(float(colour.alphaF() * opacity));
    return colour;
}

} // namespace vistrel::VistrelTheme
