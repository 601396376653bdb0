// Fonts by design size: one design point is one device-independent pixel, so a font of N points
// is N px high whatever the screen's DPI (Qt's points are 1/72 inch).
#pragma once

#include <QFont>

namespace vistrel::ThemeFonts {

// The system font at `points` design points.
QFont system(qreal points, QFont::Weight weight = QFont::Normal);
// The system's fixed-pitch font at `points` design points.
QFont monospaced(qreal points, QFont::Weight weight = QFont::Normal);
// Qt's point size for a design size.
constexpr qreal pointSize(qreal designPoints) {
    return designPoints * 72.0 / 96.0;
}

} // namespace vistrel::ThemeFonts
