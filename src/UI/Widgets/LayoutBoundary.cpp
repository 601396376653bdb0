#include "UI/Widgets/LayoutBoundary.h"

namespace vistrel {

// Without a layout of its own the frame only gets a layout request when the content's hints change,
// and a request to a widget without a layout goes no further.
LayoutBoundary::LayoutBoundary(QWidget* content, QWidget* parent) : QWidget(parent), content_(content) {
    content_->setParent(this);
    setSizePolicy(content_->sizePolicy());
}

QSize LayoutBoundary::sizeHint() const {
    return content_->sizeHint();
}

QSize LayoutBoundary::minimumSizeHint() const {
    return content_->minimumSizeHint();
}

void LayoutBoundary::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    content_->setGeometry(rect());
}

} // namespace vistrel
