/*
 * Lays a line out on its first request, as a glyph run where the unshaped font can and as static
 * text otherwise, and draws whichever of the two the line holds.
 */
#include "UI/Widgets/TextLines.h"

#include <QPainter>

namespace vistrel {

namespace {

constexpr size_t linesPerHalf = 1024; // several folders' worth of names

} // namespace

// The same look whichever way a line is laid out.
TextLines::TextLines(const QFont& font, GlyphImages& glyphs)
    : font_(UnshapedFont::unshaped(font)), metrics_(font_), plain_(font_), glyphs_(glyphs),
      lines_(linesPerHalf) {}

const TextLines::Line& TextLines::line(const QString& text) {
    return lines_.get(text, [&] {
        if (const std::optional<UnshapedFont::Line> plain = plain_.line(text))
            return Line{plain_.glyphRun(*plain), plain->width};
        QStaticText laidOut(text);
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.prepare(QTransform(), font_);
        // The width is read before the layout is moved into the line.
        const qreal width = laidOut.size().width();
        return Line{std::move(laidOut), width};
    });
}

void TextLines::draw(QPainter* painter, const Line& line, QPointF topLeft, const QColor& colour) const {
    if (const auto* glyphs = std::get_if<QGlyphRun>(&line.text)) {
        // A glyph run is placed by its baseline and static text by its top, so only the run moves
        // down by the ascent.
        glyphs_.draw(painter, *glyphs, QPointF(topLeft.x(), topLeft.y() + metrics_.ascent()), colour);
        return;
    }
    painter->setPen(colour);
    painter->setFont(font_);
    painter->drawStaticText(topLeft, std::get<QStaticText>(line.text));
}

} // namespace vistrel
