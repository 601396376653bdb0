// A frame around one widget that keeps the widget's layout changes inside it. A new text or a part
// shown or hidden in the widget lays out the widget alone, not every parent up to the window as it
// otherwise would, each time; a pane whose texts change with every keystroke then costs the window
// no layout. The frame fills itself with the widget, and its size hints are the widget's, read when
// the parents lay out for their own reasons; size limits belong on the frame.
#pragma once

#include <QWidget>

namespace vistrel {

class LayoutBoundary : public QWidget {
  public:
    // Takes `content` as its child.
    explicit LayoutBoundary(QWidget* content, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QWidget* content_;
};

} // namespace vistrel
