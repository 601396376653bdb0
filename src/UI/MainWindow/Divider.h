// A one-pixel horizontal line between the bands of the main window, in a faint text colour so it
// shows on light and dark themes alike.
#pragma once

#include <QWidget>

namespace vistrel {

class Divider : public QWidget {
    Q_OBJECT
  public:
    explicit Divider(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vistrel
