// Fonts and glyph runs as the table lays out plain text, for the tests of drawing it.
#pragma once

#include "UI/Widgets/UnshapedText.h"

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QString>

inline QFont plainFont(int pixelSize, QFont::Weight weight) {
    QFont font;
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return vistrel::UnshapedFont::unshaped(font);
}

// The text's glyphs as the plain layout places them; none when the text needs Qt's text engine.
inline QGlyphRun plainRun(const QString& text, const QFont& font) {
    const vistrel::UnshapedFont plain(font);
    const std::optional<vistrel::UnshapedFont::Line> line = plain.line(text);
    return line ? plain.glyphRun(*line) : QGlyphRun();
}

// The table's fonts, and the inks and grounds of its texts (a translucent ink among them), for
// comparing a way of drawing a line with drawing it straight.
inline QList<QFont> tableFonts() {
    return {plainFont(13, QFont::Normal), plainFont(13, QFont::Bold), plainFont(11, QFont::DemiBold)};
}
inline const QList<QColor> tableInks{QColor(20, 20, 20), Qt::white, QColor(255, 149, 0),
                                     QColor(10, 132, 255, 160)};
inline const QList<QColor> tableGrounds{Qt::white, QColor(0, 99, 225), QColor(30, 30, 30)};

// Where a compared line was drawn, for a failure's message.
inline QString drawnAt(const QString& text, QPointF origin, qreal ratio) {
    return QStringLiteral("\"%1\" at (%2, %3), ratio %4")
        .arg(text)
        .arg(origin.x())
        .arg(origin.y())
        .arg(ratio);
}
