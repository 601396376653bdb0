// A style for upright scroll bars that draws them in bands of a few dozen pixel rows. The raster
// painter hands every gradient or line fill taller than about a hundred rows to the global thread
// pool and waits for it; waking those threads costs far more than the fill itself, and a tall
// scroll bar makes a dozen such fills per paint. Drawn band by band, every fill stays on the
// painting thread, and the pixels are the same. Set it on the scroll bars only
// (QWidget::setStyle); the style owns nothing of theirs. Main thread only.
#pragma once

#include <QProxyStyle>

namespace vistrel {

class BandedScrollBarStyle : public QProxyStyle {
    Q_OBJECT
  public:
    explicit BandedScrollBarStyle(QObject* parent = nullptr);

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
};

} // namespace vistrel
