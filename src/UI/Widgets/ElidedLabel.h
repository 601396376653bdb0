// A one-line label that cuts its text where it is too narrow (at the end, or in the middle for
// paths), keeping its height. The full text stays its text, so it is also its accessible name.
#pragma once

#include <QLabel>
#include <QStaticText>

namespace vistrel {

class ElidedLabel : public QLabel {
    Q_OBJECT
  public:
    explicit ElidedLabel(QWidget* parent = nullptr) : QLabel(parent) {}
    explicit ElidedLabel(const QString& text, QWidget* parent = nullptr) : QLabel(text, parent) {}

    void setElideMode(Qt::TextElideMode mode);
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Qt::TextElideMode mode_ = Qt::ElideRight;
    // The shown text as last laid out, and what it was laid out from: the window repaints the
    // label on most keystrokes, and laying it out again cost more than drawing it.
    QStaticText shown_;
    QString shownFrom_;
    int shownWidth_ = -1;
    QFont shownFont_;
    Qt::TextElideMode shownMode_ = Qt::ElideRight;
};

} // namespace vistrel
