// A picture scaled down to fit, centred, never enlarged beyond its own size.
#pragma once

#include <QImage>
#include <QWidget>

namespace vistrel {

class ScaledImageView : public QWidget {
  public:
    explicit ScaledImageView(QWidget* parent = nullptr);
    void setImage(QImage image);
    const QImage& image() const { return image_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage image_;
};

} // namespace vistrel
