#include "UI/Idle/IdleView.h"

namespace vistrel {

IdleView::IdleView(AppViewModel&, QWidget* parent)
    : QWidget(parent) {}

} // namespace vistrel
