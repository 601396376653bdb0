// Fonts and glyph runs as the table lays out plain text, for the tests of drawing it.
#pragma once

#include "UI/Widgets/UnshapedText.h"

#include <QFont>
#include <QGlyphRun>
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
