/*
 * Paints one picture in the middle of the widget, computing its place and size in device pixels.
 * paintEvent takes from fittedImage either the original or a scaled copy, which is kept until the
 * picture or the fitted size changes.
 */
#include "UI/Preview/ScaledImageView.h"

#include <QPainter>

#include <cmath>

namespace vistrel {

namespace {

// SystemFilePreview::targetSize subtracts twice this value, so the two have to change together.
constexpr int margin = 12;

} // namespace

ScaledImageView::ScaledImageView(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

void ScaledImageView::setImage(QImage image) {
    image_ = std::move(image);
    // The scaled copy is matched by size alone, so one made from the old picture could pass for
    // the new.
    scaled_ = QImage();
    update();
}

const QImage& ScaledImageView::fittedImage() {
    const QSize room =
        (QSizeF(rect().adjusted(margin, margin, -margin, -margin).size()) * devicePixelRatioF())
            .toSize()
            .expandedTo(QSize(1, 1));
    if (image_.width() <= room.width() && image_.height() <= room.height()) return image_;
    // At ratio 2 a view of 424 by 324 has room for 800 by 600, so a picture of 1600 by 900 becomes
    // 800 by 450.
    const QSize fitted = image_.size().scaled(room, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    if (scaled_.size() != fitted)
        scaled_ = image_.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return scaled_;
}

void ScaledImageView::paintEvent(QPaintEvent*) {
    if (image_.isNull()) return;
    const QImage& shown = fittedImage();
    const qreal ratio = devicePixelRatioF();
    // Placed on whole device pixels, at its own size: the picture is copied, not resampled.
    const QPointF centre = QRectF(rect()).center() * ratio;
    const QPointF corner(std::round(centre.x() - shown.width() / 2.0),
                         std::round(centre.y() - shown.height() / 2.0));
    QPainter painter(this);
    painter.drawImage(QRectF(corner / ratio, QSizeF(shown.size()) / ratio), shown);
}

} // namespace vistrel
