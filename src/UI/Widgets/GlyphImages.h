// Lines of plain glyphs put together from images of their single glyphs. Qt blends a glyph into the
// window one pixel at a time; a text painted for the first time (most names and paths of a new list)
// costs that for each of its glyphs. Here each glyph is drawn by Qt once, for each place within a
// pixel, colour and font, into an image of its own; a line is then laid together from those images
// on a clear ground and laid over the window in one pass. The pixels are those of the line drawn
// straight, as with TextImages: the glyph images hold Qt's own drawing of each glyph at the place
// within a pixel that Qt would draw it at, and only where the smoothed edges of two glyphs overlap
// can a blend round one level differently.
//
// Served as TextImages serves: on whole pixels at a whole scale; otherwise the caller draws the line
// itself. The images live within a memory budget; past it, all are dropped. Main thread only.
#pragma once

#include <QColor>
#include <QGlyphRun>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRawFont>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class QPainter;

namespace vistrel {

class GlyphImages {
  public:
    explicit GlyphImages(std::size_t budgetBytes) : budgetBytes_(budgetBytes) {}

    // Draws the run in the colour with its baseline origin at `origin`, as QPainter::drawGlyphRun
    // in that pen would. False, and nothing drawn, when the painter is not served.
    bool paint(QPainter* painter, const QGlyphRun& run, QPointF origin, const QColor& colour);
    // The same, drawn by QPainter::drawGlyphRun where the painter is not served.
    void draw(QPainter* painter, const QGlyphRun& run, QPointF origin, const QColor& colour);
    void clear();
    std::size_t bytes() const { return bytes_; }

  private:
    struct Glyph {
        QImage image;  // cut to the pixels the glyph touches, four at a time across; empty for a
                       // glyph that draws nothing
        QPoint corner; // of the image, relative to the whole pixel the glyph is placed at
        // The image's pixels as the line reads them, without a call for each row.
        const quint32* pixels = nullptr;
        int width = 0;
        int height = 0;
        qsizetype stride = 0; // pixels from a row to the next
    };
    // The glyphs of one font in one colour placed at one height within a pixel (in 64ths), each
    // at the quarters of a pixel across at which Qt draws glyphs.
    struct Strike {
        QRawFont font;
        QRgba64 colour;
        int down;
        int scale;                                 // device pixels per design pixel
        std::unordered_map<quint32, Glyph> glyphs; // by glyph index and quarter
    };
    // Where each glyph of a line goes, in device pixels.
    struct Placed {
        const Glyph* glyph;
        QPoint at;
    };

    Strike& strike(const QRawFont& font, const QColor& colour, int down, int scale);
    const Glyph& glyph(Strike& strike, quint32 index, int quarter);

    std::size_t budgetBytes_;
    std::size_t bytes_ = 0;
    std::vector<std::unique_ptr<Strike>> strikes_;
    std::vector<Placed> placed_;
    QImage line_; // the line laid together, cleared again after each use
};

} // namespace vistrel
