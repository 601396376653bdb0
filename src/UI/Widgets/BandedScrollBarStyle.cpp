#include "UI/Widgets/BandedScrollBarStyle.h"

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

void BandedScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                              QPainter* painter, const QWidget* widget) const {
    const QRect area = option->rect;
    if (control != CC_ScrollBar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const bool rows = area.height() > area.width();
    const int length = rows ? area.height() : area.width();
    for (int start = 0; start < length; start += bandHeight) {
        painter->save();
        painter->setClipRect(rows ? QRect(area.left(), area.top() + start, area.width(), bandHeight)
                                  : QRect(area.left() + start, area.top(), bandHeight, area.height()),
                             Qt::IntersectClip);
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        painter->restore();
    }
}

} // namespace vistrel
