// A picture scaled down to fit, centred, never enlarged beyond its own size. The picture is
// normally decoded at the size it is shown and is then copied to the screen as it is; only a
// picture larger than the view (the view shrank since) is scaled, once per size.
#pragma once

#include <QImage>
#include <QWidget>

namespace vistrel {

class ScaledImageView : public QWidget {
    Q_OBJECT
  public:
    explicit ScaledImageView(QWidget* parent = nullptr);
    void setImage(QImage image);
    const QImage& image() const { return image_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // The picture at the size it is drawn, in device pixels.
    const QImage& fittedImage();

    QImage image_;
    QImage scaled_; // made only when the picture is larger than the view
};

} // namespace vistrel
