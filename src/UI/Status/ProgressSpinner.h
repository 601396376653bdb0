// An indeterminate progress spinner: twelve spokes whose brightness turns around the centre.
// Its timer runs only while the spinner is visible, so a hidden spinner costs nothing.
#pragma once

#include <QBasicTimer>
#include <QWidget>

namespace vistrel {

class ProgressSpinner : public QWidget {
    Q_OBJECT
  public:
    enum class Size { small, mini };

    explicit ProgressSpinner(Size size, QWidget* parent = nullptr);

    bool isAnimating() const { return timer_.isActive(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    QBasicTimer timer_;
    int leadingSpoke_ = 0;
};

} // namespace vistrel
