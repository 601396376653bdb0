/*
 * Takes the desktop's general or fixed-pitch font and sizes both through one helper, so they
 * convert design points alike: 12 design points become 9 Qt points.
 */
#include "UI/Theme/ThemeFonts.h"

#include <QFontDatabase>

namespace vistrel::ThemeFonts {

namespace {

QFont sized(QFont font, qreal points, QFont::Weight weight) {
    font.setPointSizeF(pointSize(points));
    font.setWeight(weight);
    return font;
}

} // namespace

QFont system(qreal points, QFont::Weight weight) {
    return sized(QFontDatabase::systemFont(QFontDatabase::GeneralFont), points, weight);
}

QFont monospaced(qreal points, QFont::Weight weight) {
    return sized(QFontDatabase::systemFont(QFontDatabase::FixedFont), points, weight);
}

} // namespace vistrel::ThemeFonts
