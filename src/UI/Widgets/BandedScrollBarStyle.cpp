#include "UI/Widgets/BandedScrollBarStyle.h"

#include <QImage>
#include <QPainter>
#include <QStyleOptionComplex>

namespace vistrel {

namespace {

// Below the height at which the raster painter splits a fill across threads.
constexpr int bandHeight = 64;

} // namespace

BandedScrollBarStyle::BandedScrollBarStyle(QObject* parent) {
    setParent(parent);
}

// Each band is drawn whole into an image of its own size, so every fill is cut to the band by the
// image's edges (a clip on the widget's painter would not do: the style sets clips of its own and
// would then draw some parts once per band), and the image is then laid over the bar. Bars lying
// sideways are drawn as they are: cut into columns, the ends of their lines come out differently.
void BandedScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                              QPainter* painter, const QWidget* widget) const {
    const QRect area = option->rect;
    if (control != CC_ScrollBar || area.height() <= bandHeight || area.height() < area.width()) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const qreal ratio = painter->device()->devicePixelRatioF();
    for (int top = area.top(); top <= area.bottom(); top += bandHeight) {
        const QRect band(area.left(), top, area.width(), bandHeight);
        QImage image(band.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter bandPainter(&image);
        bandPainter.translate(-band.topLeft());
        QProxyStyle::drawComplexControl(control, option, &bandPainter, widget);
        bandPainter.end();
        painter->drawImage(band.topLeft(), image);
    }
}

} // namespace vistrel
