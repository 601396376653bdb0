// An indeterminate progress spinner: twelve spokes whose brightness turns around the centre.
// Its timer runs only while the spinner is visible, so a hidden spinner costs nothing. Each of its
// twelve frames is drawn once into an image and copied from then on: the spinner beside the
// content search is repainted with the status line on every keystroke, and twelve smoothed strokes
// cost far more than a copy.
#pragma once

#include <QBasicTimer>
#include <QImage>
#include <QWidget>

#include <array>

namespace vistrel {

class ProgressSpinner : public QWidget {
    Q_OBJECT
  public:
    enum class Size { small, mini };
    static constexpr int spokeCount = 12;

    explicit ProgressSpinner(Size size, QWidget* parent = nullptr);

    bool isAnimating() const { return timer_.isActive(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    QImage drawFrame(const QColor& colour, qreal ratio) const;

    QBasicTimer timer_;
    // The frames by leading spoke, drawn in this colour at this pixel ratio.
    std::array<QImage, spokeCount> frames_;
    QColor framesColour_;
    qreal framesRatio_ = 0;
    int leadingSpoke_ = 0;
};

} // namespace vistrel
