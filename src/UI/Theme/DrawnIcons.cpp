/*
 * Paints icons in code and keeps the latest results. Painting on screen goes through pixmap(),
 * which returns a kept pixmap or has the subclass's draw() fill a new one, so draw() runs only on
 * a miss. The folder and the page are one engine, told apart by an enum.
 */
#include "UI/Theme/DrawnIcons.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

namespace vistrel {

QPixmap PaintedIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    // The limit holds for each engine. The pixmap stored first goes first, as a hit does not move
    // its entry.
    constexpr size_t mostKept = 4;
    // The key changes with the palette, so pixmaps drawn in the old colours no longer match and
    // are pushed out in time.
    const qint64 palette = QGuiApplication::palette().cacheKey();
    for (const Painted& kept : painted_) {
        if (kept.size == size && kept.mode == mode && kept.state == state && kept.palette == palette)
            return kept.pixmap;
    }
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    draw(&painter, QRect(QPoint(), size), mode, state);
    painter.end();
    if (painted_.size() == mostKept) painted_.erase(painted_.begin());
    painted_.push_back({size, mode, state, palette, pixmap});
    return pixmap;
}

void PaintedIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) {
    // On a screen of ratio 2 a 16 pixel rect asks for a 32 pixel pixmap, which is laid into the
    // rect at full sharpness.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    painter->drawPixmap(rect, pixmap((QSizeF(rect.size()) * ratio).toSize(), mode, state));
}

namespace {

class DrawnIconEngine : public PaintedIconEngine {
  public:
    enum class Shape { folder, document };

    explicit DrawnIconEngine(Shape shape) : shape_(shape) {}

    void draw(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // Shapes are measured in eighths of the box width. A 20 pixel square leaves margins of 2
        // and a box of 16, so a unit is 2 and the pen, 0.7 by the formula, is raised to 1.
        const QRectF box = QRectF(rect).adjusted(rect.width() * 0.1, rect.height() * 0.1, -rect.width() * 0.1,
                                                 -rect.height() * 0.1);
        const qreal unit = box.width() / 8.0;
        const QColor outline(mode == QIcon::Disabled ? QColor(160, 160, 160) : QColor(90, 100, 115));
        painter->setPen(QPen(outline, qMax<qreal>(1.0, unit * 0.35)));
        if (shape_ == Shape::folder)
            paintFolder(painter, box, unit);
        else
            paintDocument(painter, box, unit);
        painter->restore();
    }

    // The copy takes the shape alone and starts with no kept pixmaps.
    QIconEngine* clone() const override { return new DrawnIconEngine(shape_); }

  private:
    static void paintFolder(QPainter* painter, const QRectF& box, qreal unit) {
        QPainterPath path;
        // The tab starts one unit below the box, runs three units and slopes down over the fourth
        // to the folder's body.
        const qreal top = box.top() + unit;
        path.moveTo(box.left(), top);
        path.lineTo(box.left() + 3 * unit, top);
        path.lineTo(box.left() + 4 * unit, top + unit);
        path.lineTo(box.right(), top + unit);
        path.lineTo(box.right(), box.bottom() - unit);
        path.lineTo(box.left(), box.bottom() - unit);
        path.closeSubpath();
        painter->setBrush(QColor(120, 160, 210));
        painter->drawPath(path);
    }

    static void paintDocument(QPainter* painter, const QRectF& box, qreal unit) {
        const qreal left = box.left() + 1.5 * unit, right = box.right() - 1.5 * unit;
        // The page is five units wide in a square box, and its top right corner is cut off by this
        // much both ways.
        const qreal fold = 1.5 * unit;
        QPainterPath page;
        page.moveTo(left, box.top());
        page.lineTo(right - fold, box.top());
        page.lineTo(right, box.top() + fold);
        page.lineTo(right, box.bottom());
        page.lineTo(left, box.bottom());
        page.closeSubpath();
        painter->setBrush(QColor(245, 245, 245));
        painter->drawPath(page);
        // Draws the turned-down corner inside the cut, over the filled page.
        painter->drawPolyline(
            QPolygonF({QPointF(right - fold, box.top()), QPointF(right - fold, box.top() + fold),
                       QPointF(right, box.top() + fold)}));
    }

    Shape shape_;
};

} // namespace

QIcon drawnFolderIcon() {
    return QIcon(new DrawnIconEngine(DrawnIconEngine::Shape::folder));
}

QIcon drawnDocumentIcon() {
    return QIcon(new DrawnIconEngine(DrawnIconEngine::Shape::document));
}

} // namespace vistrel
