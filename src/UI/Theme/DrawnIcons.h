// Plain drawn icons for a desktop without an icon theme. They paint on demand, so they can be
// made before the application object exists.
#pragma once

#include <QIcon>
#include <QIconEngine>

#include <vector>

namespace vistrel {

// An icon that paints itself; its pixmaps start transparent (Qt's default leaves them unfilled).
// Buttons ask for their icon's pixmap at every paint, so the last few are kept, each with the
// application palette it was painted under: an icon may take its colour from it.
class PaintedIconEngine : public QIconEngine {
  public:
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;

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
