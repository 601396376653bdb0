// Plain drawn icons for a desktop without an icon theme. They paint on demand, so they can be
// made before the application object exists.
#pragma once

#include <QIcon>
#include <QIconEngine>

#include <vector>

namespace vistrel {

// An icon that paints itself; its pixmaps start transparent (Qt's default leaves them unfilled).
// Buttons and lists ask for their icons at every paint, so the last few pixmaps are kept, each with
// the application palette it was drawn under (an icon may take its colour from it), and painting
// the icon lays the kept pixmap down.
class PaintedIconEngine : public QIconEngine {
  public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) final;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;

  protected:
    // Draws the icon into `rect` of a transparent pixmap.
    virtual void draw(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) = 0;

  private:
    struct Painted {
        QSize size;
        QIcon::Mode mode;
        QIcon::State state;
        qint64 palette;
        QPixmap pixmap;
    };
    std::vector<Painted> painted_;
};

QIcon drawnFolderIcon();
QIcon drawnDocumentIcon();

} // namespace vistrel
