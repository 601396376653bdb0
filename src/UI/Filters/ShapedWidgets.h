// Rounded shapes behind a layout: the chips, badges, tiles and rows of the window's controls.
// `ShapedBox` is a plain container; `ShapedButton` is a button whose whole surface clicks. Both
// size themselves from their layout, so the layout's margins are the insets of the design.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>
#include <QWidget>

class QPainter;

namespace vistrel {

struct RoundedShape {
    static constexpr qreal capsule = -1; // a radius of half the height

    qreal radius = 0;
    QColor fill = Qt::transparent;
    QColor stroke = Qt::transparent;
    qreal strokeWidth = 0;

    bool operator==(const RoundedShape&) const = default;
    bool drawsNothing() const { return fill.alpha() == 0 && (stroke.alpha() == 0 || strokeWidth <= 0); }
    void paint(QPainter& painter, const QRectF& bounds) const;
};

// A shape drawn once into a pixmap for its size and laid down at every paint. The chips and the
// selected result row repaint on most keystrokes, and stroking their rounded outlines again cost
// more than the rest of their paint.
class KeptShape {
  public:
    void paint(QPainter& painter, const QRect& bounds, const RoundedShape& shape);

  private:
    RoundedShape shape_;
    QSize size_;
    qreal ratio_ = 0;
    QPixmap drawn_;
};

class ShapedBox : public QWidget {
    Q_OBJECT
  public:
    explicit ShapedBox(QWidget* parent = nullptr);
    const RoundedShape& shape() const { return shape_; }
    void setShape(const RoundedShape& shape);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    RoundedShape shape_;
    KeptShape drawn_;
};

// A button drawn in the plain style: no bezel and no highlight of its own, only its shape. When it
// is checkable its checked state is whatever the owner sets: a click never flips it, because the
// model decides (and may refuse, as for the last indexed root).
class ShapedButton : public QAbstractButton {
    Q_OBJECT
  public:
    explicit ShapedButton(QWidget* parent = nullptr);
    const RoundedShape& shape() const { return shape_; }
    void setShape(const RoundedShape& shape);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override {}

  private:
    RoundedShape shape_;
    KeptShape drawn_;
};

} // namespace vistrel
