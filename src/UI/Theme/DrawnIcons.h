// Plain drawn icons for a desktop without an icon theme. They paint on demand, so they can be
// made before the application object exists.
#pragma once

#include <QIcon>
#include <QIconEngine>

namespace vistrel {

// An icon that paints itself; its pixmaps start transparent (Qt's default leaves them unfilled).
class PaintedIconEngine : public QIconEngine {
  public:
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
};

QIcon drawnFolderIcon();
QIcon drawnDocumentIcon();

} // namespace vistrel
