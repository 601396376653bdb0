// A one-line label that cuts its text at the end when it is too narrow, keeping its height; the
// full text stays its accessible text.
#pragma once

#include <QLabel>

namespace vistrel {

class ElidedLabel : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vistrel
