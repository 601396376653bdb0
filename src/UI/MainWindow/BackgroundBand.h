// A full-width band of the main window that holds one row with its insets on a background colour
// taken from the palette at every paint, so a change of theme repaints it correctly.
#pragma once

#include <QMargins>
#include <QPalette>
#include <QWidget>

namespace vistrel {

class BackgroundBand : public QWidget {
    Q_OBJECT
  public:
    // `content` is laid out inside `insets`, on the window colour with `role` over it at `opacity`.
    BackgroundBand(QWidget* content, QMargins insets, QPalette::ColorRole role, qreal opacity,
                   QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPalette::ColorRole role_;
    qreal opacity_;
};

} // namespace vistrel
