// A transparent image to draw into before it is laid over a window.
#pragma once

#include <QImage>

namespace vistrel {

// `size` in design pixels, at `pixelRatio` device pixels each.
inline QImage blankImage(QSize size, qreal pixelRatio) {
    QImage image(size * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    return image;
}

} // namespace vistrel
