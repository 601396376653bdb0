#include "UI/Preview/ScaledImageView.h"

#include <QPainter>

namespace vistrel {

ScaledImageView::ScaledImageView(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

void ScaledImageView::setImage(QImage image) {
    image_ = std::move(image);
    update();
}

void ScaledImageView::paintEvent(QPaintEvent*) {
    if (image_.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area = QRectF(rect()).adjusted(12, 12, -12, -12);
    const qreal ratio = devicePixelRatioF();
    QSizeF shown = QSizeF(image_.size()) / ratio;
    if (shown.width() > area.width() || shown.height() > area.height())
        shown.scale(area.size(), Qt::KeepAspectRatio);
    const QRectF target(area.center().x() - shown.width() / 2, area.center().y() - shown.height() / 2,
                        shown.width(), shown.height());
    painter.drawImage(target, image_);
}

} // namespace vistrel
