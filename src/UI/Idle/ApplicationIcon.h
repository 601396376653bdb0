// The application's icon as the idle view and the first-run wizard show it: scaled to a square,
// with a soft drop shadow below it.
#pragma once

#include <QtGlobal>

class QLabel;
class QWidget;

namespace vistrel {

struct IconShadow {
    qreal opacity;
    qreal radius;
    qreal offsetDown;
};

QLabel* makeApplicationIconLabel(int side, const IconShadow& shadow, QWidget* parent);

} // namespace vistrel
