// A one-line label that cuts its text where it is too narrow (at the end, or in the middle for
// paths), keeping its height. The full text stays its text, so it is also its accessible name.
#pragma once

#include "UI/Widgets/TextLabel.h"

namespace vistrel {

class ElidedLabel : public TextLabel {
    Q_OBJECT
  public:
    using TextLabel::TextLabel;

    void setElideMode(Qt::TextElideMode mode);
    QSize minimumSizeHint() const override;

  protected:
    QString shownText(int width) const override;

  private:
    Qt::TextElideMode mode_ = Qt::ElideRight;
};

} // namespace vistrel
