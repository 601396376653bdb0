// Texts drawn once into images, in their colour on a clear ground, and copied onto the window at
// each paint. Qt blends a glyph into the window one pixel at a time, which makes drawing the text
// most of a table's paint; copying a ready image of the same text costs an eighth of that. The
// pixels are the same: a text drawn onto a clear ground and then laid over the window blends as the
// text drawn straight onto it (but for a rounding by one level where the smoothed edges of two
// glyphs overlap), as long as it keeps its place within a pixel, its colour and its scale, which
// are part of what an image is kept for.
//
// Each laid-out text owns a slot, shared by its copies; the images live within a memory budget and
// the oldest are dropped first. Only a painter that draws plain text plainly is served: where it
// would transform, fade or compose the text otherwise, the caller draws the text itself.
#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

class QPainter;

namespace vistrel {

class TextImages {
  public:
    // How a text is painted: its colour, its origin's place within a pixel and the scale.
    struct Way {
        QColor colour;
        QPointF fraction;
        qreal ratio = 0;
        bool operator==(const Way&) const = default;
    };
    struct Image {
        QImage image;
        Way madeFor;
        Way lastAsked;
        QPoint corner;        // of the image, relative to the whole pixel of the text's origin
        uint64_t drawing = 0; // which drawing of the slot the image is
    };
    using Slot = std::shared_ptr<Image>;
    // Draws the text with its baseline origin at the point, in the painter's pen.
    using Draw = std::function<void(QPainter*, QPointF)>;
    // Every pixel the text may touch, relative to its origin; asked only when an image is made.
    using Box = std::function<QRectF()>;

    // The budget holds at one device pixel per design pixel and grows with the square of the ratio.
    explicit TextImages(std::size_t budgetBytes) : budgetBytes_(budgetBytes) {}

    // Copies the image of `slot` with the text's baseline origin at `origin`. An image is made for
    // a way of painting the text asked for twice in a row, and replaces the one made for another
    // way. False, and nothing drawn, when there is no image for this way yet, or when the painter
    // is not one the images serve: the caller then draws the text itself.
    bool paint(QPainter* painter, const Slot& slot, QPointF origin, const QColor& colour, const Box& box,
               const Draw& draw);
    // Lets go of the slot's image, for a text that changed; the new text is first drawn straight.
    void drop(const Slot& slot) {
        dropImage(*slot);
        slot->lastAsked = {};
    }
    void clear();
    std::size_t bytes() const { return bytes_; }
    // Whether the painter lays a text's pixels over the window as they are, on whole pixels, for a
    // text with its baseline origin at `origin`.
    static bool serves(QPainter* painter, QPointF origin);

  private:
    void drawImage(Image& kept, const Slot& slot, const QRectF& box, const Draw& draw);
    void dropImage(Image& kept);
    void makeRoomFor(std::size_t bytes, qreal ratio);

    std::size_t budgetBytes_;
    std::size_t bytes_ = 0;
    std::size_t images_ = 0;
    uint64_t drawings_ = 0;
    // The slots drawn, the oldest first, each with the drawing it was listed for; a slot drawn
    // again is listed again, and entries whose image was dropped or drawn again since are passed
    // over, or cleared out once they outnumber the images.
    std::deque<std::pair<Slot, uint64_t>> drawn_;
};

} // namespace vistrel
