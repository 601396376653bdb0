#include "UI/Widgets/BandedScrollBarStyle.h"

#include "UI/Widgets/BlankImage.h"

#include <QPainter>
#include <QScrollBar>

#include <algorithm>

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
        drawInBands(*bar, painter, widget);
    } else {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }
}

BandedScrollBarStyle::Look BandedScrollBarStyle::lookOf(const QStyleOptionSlider& option,
                                                        qreal pixelRatio) const {
    return Look{baseStyle()->metaObject(), option.orientation, option.rect.size(), option.state,
                option.direction,          option.palette,     option.minimum,     option.maximum,
                option.sliderPosition,     option.pageStep,    option.upsideDown,  option.subControls,
                option.activeSubControls,  pixelRatio};
}

// The bar is laid over the widget band by band from an image of the whole bar, kept for its look:
// a list's bar is painted again with every new list, mostly as it was.
void BandedScrollBarStyle::drawInBands(const QStyleOptionSlider& option, QPainter* painter,
                                       const QWidget* widget) const {
    const QRect area = option.rect;
    const qreal ratio = painter->device()->devicePixelRatioF();
    const QImage& bar = drawnWithHandle(option, ratio, widget);
    for (int top = area.top(); top <= area.bottom(); top += bandHeight) {
        const QRect band(area.left(), top, area.width(), bandHeight);
        painter->drawImage(QRectF(band), bar,
                           QRect(QPoint(0, top - area.top()) * ratio, band.size() * ratio));
    }
}

// Each band is drawn whole into an image of its own size, so every fill is cut to the band by the
// image's edges (a clip on the widget's painter would not do: the style sets clips of its own and
// would then draw some parts once per band). A band the handle does not reach is the same band of
// the bar drawn without its handle; a band it reaches is that band with the handle drawn over it,
// as the base style draws the handle over the groove, unless a line button is in the band too: the
// base style draws those over the handle.
const QImage& BandedScrollBarStyle::drawnWithHandle(const QStyleOptionSlider& option, qreal pixelRatio,
                                                    const QWidget* widget) const {
    const Look look = lookOf(option, pixelRatio);
    if (const QImage* kept = uprights_.find(look)) return *kept;
    const QRect area = option.rect;
    QImage bar = drawnWithoutHandle(option, pixelRatio, widget).copy();
    bar.setDevicePixelRatio(pixelRatio);
    if (option.subControls & SC_ScrollBarSlider) {
        // The handle's outline reaches a pixel beyond its rectangle.
        const QRect handle = QProxyStyle::subControlRect(CC_ScrollBar, &option, SC_ScrollBarSlider, widget)
                                 .adjusted(-2, -2, 2, 2);
        const QRect lineButtons =
            QProxyStyle::subControlRect(CC_ScrollBar, &option, SC_ScrollBarSubLine, widget)
                .united(QProxyStyle::subControlRect(CC_ScrollBar, &option, SC_ScrollBarAddLine, widget));
        QStyleOptionSlider handleOnly = option;
        handleOnly.subControls = SC_ScrollBarSlider;
        QPainter barPainter(&bar);
        barPainter.setCompositionMode(QPainter::CompositionMode_Source); // a band replaces its rows
        for (int top = area.top(); top <= area.bottom(); top += bandHeight) {
            const QRect band(area.left(), top, area.width(), bandHeight);
            if (!band.intersects(handle)) continue;
            const bool withLineButton = band.intersects(lineButtons);
            const QPoint inBar(0, top - area.top());
            QImage image = withLineButton ? blankImage(band.size(), pixelRatio)
                                          : bar.copy(QRect(inBar * pixelRatio, band.size() * pixelRatio));
            image.setDevicePixelRatio(pixelRatio);
            drawBand(image, withLineButton ? option : handleOnly, band, widget);
            barPainter.drawImage(inBar, image);
        }
    }
    return uprights_.keep(look, std::move(bar));
}

void BandedScrollBarStyle::drawBand(QImage& image, const QStyleOptionSlider& option, const QRect& band,
                                    const QWidget* widget) const {
    QPainter bandPainter(&image);
    bandPainter.translate(-band.topLeft());
    QProxyStyle::drawComplexControl(CC_ScrollBar, &option, &bandPainter, widget);
}

const QImage& BandedScrollBarStyle::drawnWithoutHandle(const QStyleOptionSlider& option, qreal pixelRatio,
                                                       const QWidget* widget) const {
    QStyleOptionSlider withoutHandle = option;
    withoutHandle.subControls &= ~SC_ScrollBarSlider;
    withoutHandle.activeSubControls &= ~SC_ScrollBarSlider;
    withoutHandle.minimum = withoutHandle.maximum = withoutHandle.sliderPosition = withoutHandle.pageStep = 0;
    const Look look = lookOf(withoutHandle, pixelRatio);
    if (const QImage* kept = withoutHandles_.find(look)) return *kept;
    // Bands of the same height at the same places as the ones drawn with the handle.
    const QRect area = option.rect;
    const int bands = (area.height() + bandHeight - 1) / bandHeight;
    QImage image = blankImage(QSize(area.width(), bands * bandHeight), pixelRatio);
    QPainter imagePainter(&image);
    for (int top = area.top(); top <= area.bottom(); top += bandHeight) {
        const QRect band(area.left(), top, area.width(), bandHeight);
        QImage bandImage = blankImage(band.size(), pixelRatio);
        drawBand(bandImage, withoutHandle, band, widget);
        imagePainter.drawImage(QPoint(0, top - area.top()), bandImage);
    }
    imagePainter.end();
    return withoutHandles_.keep(look, std::move(image));
}

// A table's sideways bar keeps its look while its rows change.
void BandedScrollBarStyle::drawOnceForEachLook(const QStyleOptionSlider& option, QPainter* painter,
                                               const QWidget* widget) const {
    const qreal ratio = painter->device()->devicePixelRatioF();
    const Look look = lookOf(option, ratio);
    const QImage* kept = sideways_.find(look);
    if (!kept) {
        QImage image = blankImage(option.rect.size(), ratio);
        QPainter imagePainter(&image);
        imagePainter.translate(-option.rect.topLeft());
        QProxyStyle::drawComplexControl(CC_ScrollBar, &option, &imagePainter, widget);
        imagePainter.end();
        kept = &sideways_.keep(look, std::move(image));
    }
    painter->drawImage(option.rect.topLeft(), *kept);
}

const QImage* BandedScrollBarStyle::KeptBars::find(const Look& look) {
    const auto found =
        std::find_if(bars_.begin(), bars_.end(), [&](const DrawnBar& bar) { return bar.look == look; });
    if (found == bars_.end()) return nullptr;
    if (found != bars_.begin()) std::rotate(bars_.begin(), found, found + 1);
    return &bars_.front().image;
}

const QImage& BandedScrollBarStyle::KeptBars::keep(const Look& look, QImage image) {
    if (bars_.size() == mostKept) bars_.pop_back();
    bars_.push_front(DrawnBar{look, std::move(image)});
    return bars_.front().image;
}

void useBandedScrollBars(QAbstractScrollArea& area) {
    auto* style = new BandedScrollBarStyle(&area);
    area.verticalScrollBar()->setStyle(style);
    area.horizontalScrollBar()->setStyle(style);
}

} // namespace vistrel
