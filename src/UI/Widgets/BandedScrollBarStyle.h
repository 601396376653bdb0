// A style for upright scroll bars that draws them in bands of a few dozen pixel rows. The raster
// painter hands every gradient or line fill taller than about a hundred rows to the global thread
// pool and waits for it; waking those threads costs far more than the fill itself, and a tall
// scroll bar makes a dozen such fills per paint. Drawn band by band, every fill stays on the
// painting thread, and the pixels are the same. A bar is kept as drawn and laid down again while
// it looks the same; when its handle moves or changes its length with a new list, only the bands
// the handle crosses are drawn again, over the bar without its handle, also kept for its look. A
// bar lying sideways cannot be cut that way (its lines would end differently); it is drawn whole
// once for each look (size, range, position, state, palette) and then copied. The kept bars serve
// every bar of this style that looks the same. Set it on the scroll bars only (QWidget::setStyle);
// the style owns nothing of theirs. Main thread only.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QProxyStyle>
#include <QStyleOptionSlider>

#include <deque>

namespace vistrel {

class BandedScrollBarStyle : public QProxyStyle {
    Q_OBJECT
  public:
    explicit BandedScrollBarStyle(QObject* parent = nullptr);

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;

  private:
    // Everything of a bar's option that its drawing depends on, and the style that draws it.
    struct Look {
        const QMetaObject* base; // the kind of style: each bar's style makes a base style of its own
        Qt::Orientation orientation;
        QSize size;
        QStyle::State state;
        Qt::LayoutDirection direction;
        QPalette palette; // compared by its colours: each bar of a new table has a palette of its own
        int minimum, maximum, sliderPosition, pageStep;
        bool upsideDown;
        QStyle::SubControls subControls, activeSubControls;
        qreal pixelRatio;
        bool operator==(const Look&) const = default;
    };
    struct DrawnBar {
        Look look;
        QImage image;
    };
    // The bars of one kind drawn last, the newest first. Shared by every bar of this style, also by
    // the bars of views made anew (the panes are rebuilt after every detach of the preview).
    class KeptBars {
      public:
        const QImage* find(const Look& look);
        const QImage& keep(const Look& look, QImage image);

      private:
        static constexpr size_t mostKept = 4;
        std::deque<DrawnBar> bars_;
    };
    Look lookOf(const QStyleOptionSlider& option, qreal pixelRatio) const;

    void drawInBands(const QStyleOptionSlider& option, QPainter* painter, const QWidget* widget) const;
    // Draws the bar as the base style does, cut to one band, over what the band's image holds.
    void drawBand(QImage& image, const QStyleOptionSlider& option, const QRect& band,
                  const QWidget* widget) const;
    // The upright bar as the option shows it, kept for its look.
    const QImage& drawnWithHandle(const QStyleOptionSlider& option, qreal pixelRatio,
                                  const QWidget* widget) const;
    // The upright bar without its handle, kept for the option's look apart from its range and position.
    const QImage& drawnWithoutHandle(const QStyleOptionSlider& option, qreal pixelRatio,
                                     const QWidget* widget) const;
    void drawOnceForEachLook(const QStyleOptionSlider& option, QPainter* painter,
                             const QWidget* widget) const;

    // Upright bars without their handles, upright bars as shown, and sideways bars.
    static inline KeptBars withoutHandles_;
    static inline KeptBars uprights_;
    static inline KeptBars sideways_;
};

// Gives both scroll bars of the area a banded style of their own, owned by the area.
void useBandedScrollBars(QAbstractScrollArea& area);

} // namespace vistrel
