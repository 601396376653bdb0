#include "UI/Widgets/BandedScrollBarStyle.h"

#include <QPainter>
#include <QScrollBar>

namespace vistrel {

namespace {

// Below the height at which the raster painter splits a fill across threads.
constexpr int bandHeight = 64;

} // namespace

BandedScrollBarStyle::BandedScrollBarStyle(QObject* parent) {
    setParent(parent);
}

void BandedScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                              QPainter* painter, const QWidget* widget) const {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    } else if (bar->orientation == Qt::Horizontal) {
        drawOnceForEachLook(*bar, painter, widget);
    } else if (option->rect.height() > bandHeight) {
        drawInBands(option, painter, widget);
    } else {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }
}

// Each band is drawn whole into an image of its own size, so every fill is cut to the band by the
// image's edges (a clip on the widget's painter would not do: the style sets clips of its own and
// would then draw some parts once per band), and the image is then laid over the bar.
void BandedScrollBarStyle::drawInBands(const QStyleOptionComplex* option, QPainter* painter,
                                       const QWidget* widget) const {
    const QRect area = option->rect;
    const qreal ratio = painter->device()->devicePixelRatioF();
    for (int top = area.top(); top <= area.bottom(); top += bandHeight) {
        const QRect band(area.left(), top, area.width(), bandHeight);
        QImage image(band.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter bandPainter(&image);
        bandPainter.translate(-band.topLeft());
        QProxyStyle::drawComplexControl(CC_ScrollBar, option, &bandPainter, widget);
        bandPainter.end();
        painter->drawImage(band.topLeft(), image);
    }
}

// Only the last look is kept: a table's sideways bar keeps its look while its rows change.
void BandedScrollBarStyle::drawOnceForEachLook(const QStyleOptionSlider& option, QPainter* painter,
                                               const QWidget* widget) const {
    const qreal ratio = painter->device()->devicePixelRatioF();
    const Look look{
        option.rect.size(), option.state,       option.direction,         option.palette.cacheKey(),
        option.minimum,     option.maximum,     option.sliderPosition,    option.pageStep,
        option.upsideDown,  option.subControls, option.activeSubControls, ratio};
    if (!sideways_ || !(sideways_->look == look)) {
        QImage image(option.rect.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter imagePainter(&image);
        imagePainter.translate(-option.rect.topLeft());
        QProxyStyle::drawComplexControl(CC_ScrollBar, &option, &imagePainter, widget);
        imagePainter.end();
        sideways_ = DrawnBar{look, std::move(image)};
    }
    painter->drawImage(option.rect.topLeft(), sideways_->image);
}

void useBandedScrollBars(QAbstractScrollArea& area) {
    auto* style = new BandedScrollBarStyle(&area);
    area.verticalScrollBar()->setStyle(style);
    area.horizontalScrollBar()->setStyle(style);
}

} // namespace vistrel
