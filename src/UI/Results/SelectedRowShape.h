// The rounded accent shape under a selected row of the results table. Stroking a rounded rectangle
// as wide as the table costs more than the rest of the rows' backgrounds together, so the shape is
// drawn once for its size and colours and laid down wherever a selected row is painted.
#pragma once

#include <QPixmap>
#include <QRgb>

class QPainter;

namespace vistrel {

class SelectedRowShape {
  public:
    // Paints the shape of a row `size` large whose top-left corner is at `topLeft`.
    void paint(QPainter& painter, QPoint topLeft, QSize size);

  private:
    QPixmap drawn_;
    QSize size_;
    qreal ratio_ = 0;
    QRgb stroke_ = 0;
    QRgb fill_ = 0;
};

} // namespace vistrel
