#include "UI/Widgets/UnshapedText.h"

#include <cmath>

namespace vistrel {

namespace {

constexpr char16_t ellipsis = u'\u2026';

// Characters drawn one glyph each, at the glyph's own advance, in any font: printable ASCII, the
// Latin letters above it without the soft hyphen, which the text engine hides, and the ellipsis of
// a shortened text.
bool needsNoShaping(char16_t c) {
    if (c >= 0x20 && c < 0x7F) return true;
    return (c >= 0xA0 && c < 0x250 && c != 0xAD) || c == ellipsis;
}

} // namespace

UnshapedFont::UnshapedFont(const QFont& font) : raw_(QRawFont::fromFont(font)) {
    const QList<quint32> glyph = raw_.glyphIndexesForString(QString(QChar(ellipsis)));
    // A font without the ellipsis is left to the text engine, which shortens with three full stops.
    if (glyph.size() == 1 && glyph.front() != 0)
        ellipsisAdvance_ = raw_.advancesForGlyphIndexes(glyph).front().x();
    else
        raw_ = QRawFont();
}

QFont UnshapedFont::unshaped(QFont font) {
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferNoShaping | QFont::NoSubpixelAntialias));
    return font;
}

std::optional<UnshapedFont::Line> UnshapedFont::line(QStringView text) const {
    if (!raw_.isValid()) return std::nullopt;
    for (QChar c : text)
        if (!needsNoShaping(c.unicode())) return std::nullopt;
    Line line;
    line.glyphs = raw_.glyphIndexesForString(text.toString());
    if (line.glyphs.size() != text.size() || line.glyphs.contains(0u)) return std::nullopt;
    line.advances = raw_.advancesForGlyphIndexes(line.glyphs);
    for (const QPointF& advance : line.advances)
        line.width += advance.x();
    return line;
}

QString UnshapedFont::elidedInMiddle(QStringView text, const Line& line, qreal width) const {
    // Measured in 1/64 pixel, as the text engine measures.
    width = std::trunc(width * 64) / 64;
    const qsizetype length = text.size();
    if (line.width <= width || length <= 1) return text.toString();
    const qreal available = width - ellipsisAdvance_;
    if (available < 0) return {};
    // Both ends grow by a character at a time; the last step that no longer fits is undone.
    qsizetype left = 0;
    qsizetype right = length;
    qsizetype nextLeft = 0;
    qsizetype nextRight = length;
    qreal ends = 0;
    do {
        left = nextLeft;
        right = nextRight;
        ++nextLeft;
        --nextRight;
        ends += line.advances[left].x() + line.advances[nextRight].x();
    } while (nextLeft < length && nextRight > 0 && ends < available);
    return text.first(left).toString() + QChar(ellipsis) + text.sliced(right).toString();
}

QGlyphRun UnshapedFont::glyphRun(const Line& line) const {
    QList<QPointF> positions;
    positions.reserve(line.advances.size());
    qreal x = 0;
    for (const QPointF& advance : line.advances) {
        positions.append(QPointF(x, 0));
        x += advance.x();
    }
    QGlyphRun run;
    run.setRawFont(raw_);
    run.setGlyphIndexes(line.glyphs);
    run.setPositions(positions);
    return run;
}

} // namespace vistrel
