#include "UI/Widgets/GlyphImages.h"

#include "UI/Widgets/BlankImage.h"
#include "UI/Widgets/TextImages.h"

#include <QPainter>

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vistrel {

namespace {

// x * a / 255 for each channel of a premultiplied pixel, rounded as Qt's raster painter rounds.
quint32 byteMul(quint32 x, quint32 a) {
    quint32 t = (x & 0xff00ff) * a;
    t = ((t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = (x + ((x >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return x | t;
}

void layOverPixel(quint32& under, quint32 source) {
    if (source != 0) under = under == 0 ? source : source + byteMul(under, 255 - qAlpha(source));
}

// Lays a glyph's row over the line's. Most pixels are clear in one of the two, four at a time; only
// where the edges of two glyphs overlap are they blended.
void layOver(quint32* line, const quint32* glyph, int width) {
    const __m128i clear = _mm_setzero_si128();
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(glyph + x));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(source, clear)) == 0xffff) continue;
        const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + x));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(under, clear)) == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(line + x), source);
            continue;
        }
        for (int k = x; k < x + 4; ++k)
            layOverPixel(line[k], glyph[k]);
    }
    for (; x < width; ++x)
        layOverPixel(line[x], glyph[x]);
}

// The smallest part of the image holding all its pixels that are not clear.
QRect touchedPixels(const QImage& image) {
    QRect touched;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (row[x] != 0) touched |= QRect(x, y, 1, 1);
    }
    return touched;
}

} // namespace

bool GlyphImages::paint(QPainter* painter, const QGlyphRun& run, QPointF origin, const QColor& colour) {
    // The glyphs' places are worked out in device pixels as Qt works them out: only for a painter
    // that moves by whole pixels at a whole scale.
    const QTransform& device = painter->deviceTransform();
    const int scale = int(painter->device()->devicePixelRatio());
    if (!TextImages::serves(painter, origin) || device.type() > QTransform::TxScale ||
        device.m11() != scale || device.m22() != scale)
        return false;
    const QRawFont font = run.rawFont();
    // Lines through or under the glyphs are the painter's to draw.
    if (!font.isValid() || run.flags() != QGlyphRun::GlyphRunFlags()) return false;
    if (bytes_ > budgetBytes_) clear();
    const QList<quint32> indexes = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    const QPoint shift(int(device.dx()), int(device.dy()));
    placed_.clear();
    QRect box;
    Strike* glyphs = nullptr;
    for (qsizetype i = 0; i < indexes.size(); ++i) {
        // Qt's fixed point, 64ths of a device pixel, cut off as Qt cuts it; a glyph less than a
        // 64th short of its next quarter is drawn at that quarter, the last one at the next pixel.
        const QPointF at = (origin + positions[i]) * scale;
        const int across = int(at.x() * 64);
        const int down = int(at.y() * 64);
        int whole = across >> 6;
        int quarter = (across & 63) == 0 ? 0 : ((across & 63) + 1) >> 4;
        if (quarter == 4) {
            ++whole;
            quarter = 0;
        }
        if (!glyphs || glyphs->down != (down & 63)) glyphs = &strike(font, colour, down & 63, scale);
        const Glyph& kept = glyph(*glyphs, indexes[i], quarter);
        if (kept.width == 0) continue;
        const QPoint corner = QPoint(whole, down >> 6) + shift + kept.corner;
        placed_.push_back({&kept, corner});
        box |= QRect(corner, QSize(kept.width, kept.height));
    }
    if (box.isEmpty()) return true;
    if (line_.width() < box.width() || line_.height() < box.height())
        line_ = blankImage(box.size().expandedTo(line_.size()), 1);
    uchar* lineBits = line_.bits();
    const qsizetype lineStride = line_.bytesPerLine();
    for (const Placed& placed : placed_) {
        const Glyph& kept = *placed.glyph;
        const QPoint inLine = placed.at - box.topLeft();
        for (int y = 0; y < kept.height; ++y)
            layOver(reinterpret_cast<quint32*>(lineBits + (inLine.y() + y) * lineStride) + inLine.x(),
                    kept.pixels + y * kept.stride, kept.width);
    }
    line_.setDevicePixelRatio(scale);
    painter->drawImage(QPointF(box.topLeft() - shift) / scale, line_, QRectF(QPointF(0, 0), box.size()));
    for (int y = 0; y < box.height(); ++y)
        std::memset(lineBits + y * lineStride, 0, size_t(box.width()) * sizeof(quint32));
    return true;
}

void GlyphImages::draw(QPainter* painter, const QGlyphRun& run, QPointF origin, const QColor& colour) {
    if (paint(painter, run, origin, colour)) return;
    painter->setPen(colour);
    painter->drawGlyphRun(origin, run);
}

GlyphImages::Strike& GlyphImages::strike(const QRawFont& font, const QColor& colour, int down, int scale) {
    const QRgba64 rgba = colour.rgba64();
    for (const auto& strike : strikes_)
        if (strike->down == down && strike->scale == scale && strike->colour == rgba && strike->font == font)
            return *strike;
    return *strikes_.emplace_back(new Strike{font, rgba, down, scale, {}});
}

const GlyphImages::Glyph& GlyphImages::glyph(Strike& strike, quint32 index, int quarter) {
    const quint32 key = index << 2 | quint32(quarter);
    if (const auto found = strike.glyphs.find(key); found != strike.glyphs.end()) return found->second;
    Glyph made;
    // Two pixels around the outline hold its smoothed edges; the glyph lies up to a pixel further
    // right and down within its first pixel.
    const QRectF outline = strike.font.boundingRect(index);
    if (!outline.isEmpty()) {
        const QRectF box =
            QRectF(outline.topLeft() * strike.scale, outline.size() * strike.scale).adjusted(-2, -2, 2, 2);
        const QPoint corner(int(std::floor(box.left())), int(std::floor(box.top())));
        const QSize size(int(std::ceil(box.right() + 1)) - corner.x(),
                         int(std::ceil(box.bottom() + 1)) - corner.y());
        QImage image = blankImage(size, 1);
        {
            QGlyphRun one;
            one.setRawFont(strike.font);
            one.setGlyphIndexes({index});
            one.setPositions({QPointF(0, 0)});
            QPainter onImage(&image);
            onImage.scale(strike.scale, strike.scale);
            onImage.setPen(QColor::fromRgba64(strike.colour));
            onImage.drawGlyphRun(
                (QPointF(quarter / 4.0, strike.down / 64.0) - QPointF(corner)) / strike.scale, one);
        }
        // The margins left clear would only be passed over at every line; a width of whole fours
        // is laid over four pixels at a time (a copy past the image's edge is clear).
        QRect touched = touchedPixels(image);
        if (!touched.isEmpty()) {
            touched.setWidth((touched.width() + 3) & ~3);
            made.image = image.copy(touched);
            made.corner = corner + touched.topLeft();
            made.pixels = reinterpret_cast<const quint32*>(made.image.constBits());
            made.width = made.image.width();
            made.height = made.image.height();
            made.stride = made.image.bytesPerLine() / qsizetype(sizeof(quint32));
            bytes_ += size_t(made.image.sizeInBytes());
        }
    }
    bytes_ += sizeof(quint32) + sizeof(Glyph);
    return strike.glyphs.emplace(key, std::move(made)).first->second;
}

void GlyphImages::clear() {
    strikes_.clear();
    bytes_ = 0;
}

} // namespace vistrel
