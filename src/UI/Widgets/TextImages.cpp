#include "UI/Widgets/TextImages.h"

#include "UI/Widgets/BlankImage.h"

#include <QPaintEngine>
#include <QPainter>

#include <cmath>

namespace vistrel {

namespace {

bool isWhole(qreal value) {
    return value == std::floor(value);
}

// Whether a listed entry still stands for the slot's image.
bool holdsImage(const TextImages::Slot& slot, uint64_t drawing) {
    return slot->drawing == drawing && !slot->image.isNull();
}

} // namespace

// Qt places glyphs within a pixel differently left of or above the device's origin than right of
// or below it, so a text starting there (in a row scrolled partly out of sight) is drawn straight.
bool TextImages::serves(QPainter* painter, QPointF origin) {
    const QTransform& transform = painter->worldTransform();
    const QPointF onDevice = painter->deviceTransform().map(origin);
    return painter->paintEngine() && painter->paintEngine()->type() == QPaintEngine::Raster &&
           painter->opacity() == 1.0 && painter->compositionMode() == QPainter::CompositionMode_SourceOver &&
           transform.type() <= QTransform::TxTranslate && isWhole(transform.dx()) &&
           isWhole(transform.dy()) && isWhole(painter->device()->devicePixelRatio()) && origin.x() >= 0 &&
           origin.y() >= 0 && onDevice.x() >= 0 && onDevice.y() >= 0;
}

bool TextImages::paint(QPainter* painter, const Slot& slot, QPointF origin, const QColor& colour,
                       const Box& box, const Draw& draw) {
    if (!serves(painter, origin)) return false;
    const QPointF whole(std::floor(origin.x()), std::floor(origin.y()));
    const Way way{colour, origin - whole, painter->device()->devicePixelRatio()};
    Image& kept = *slot;
    if (kept.image.isNull() || !(kept.madeFor == way)) {
        // Making an image costs a little more than drawing the text, so a text painted once (most
        // names in a new list) is drawn straight, and so is one painted in turns two ways (a date
        // on the selected row and on the others).
        if (!(kept.lastAsked == way)) {
            kept.lastAsked = way;
            return false;
        }
        dropImage(kept);
        kept.madeFor = way;
        drawImage(kept, slot, box(), draw);
    }
    kept.lastAsked = way;
    painter->drawImage(whole + QPointF(kept.corner), kept.image);
    return true;
}

void TextImages::dropImage(Image& kept) {
    if (kept.image.isNull()) return;
    bytes_ -= size_t(kept.image.sizeInBytes());
    --images_;
    kept.image = QImage();
}

void TextImages::drawImage(Image& kept, const Slot& slot, const QRectF& box, const Draw& draw) {
    // The image's corner on a whole pixel up and left of the box, its far edge past the box moved by
    // the fraction.
    const QPoint corner(int(std::floor(box.left())), int(std::floor(box.top())));
    const QSize size(int(std::ceil(box.right() + 1)) - corner.x(),
                     int(std::ceil(box.bottom() + 1)) - corner.y());
    QImage image = blankImage(size, kept.madeFor.ratio);
    makeRoomFor(size_t(image.sizeInBytes()), kept.madeFor.ratio);
    {
        QPainter onImage(&image);
        onImage.setPen(kept.madeFor.colour);
        draw(&onImage, kept.madeFor.fraction - QPointF(corner));
    }
    kept.image = std::move(image);
    kept.corner = corner;
    kept.drawing = ++drawings_;
    bytes_ += size_t(kept.image.sizeInBytes());
    ++images_;
    drawn_.emplace_back(slot, kept.drawing);
    // A label whose text changes on every keystroke drops an image each time, well within the budget.
    if (drawn_.size() > 2 * images_ + 64)
        std::erase_if(drawn_, [](const auto& entry) { return !holdsImage(entry.first, entry.second); });
}

void TextImages::makeRoomFor(std::size_t bytes, qreal ratio) {
    const auto budget = size_t(qreal(budgetBytes_) * ratio * ratio);
    while (!drawn_.empty() && bytes_ + bytes > budget) {
        auto [slot, drawing] = std::move(drawn_.front());
        drawn_.pop_front();
        if (holdsImage(slot, drawing)) dropImage(*slot);
    }
}

void TextImages::clear() {
    for (auto& [slot, drawing] : drawn_)
        if (holdsImage(slot, drawing)) slot->image = QImage();
    drawn_.clear();
    bytes_ = 0;
    images_ = 0;
}

} // namespace vistrel
