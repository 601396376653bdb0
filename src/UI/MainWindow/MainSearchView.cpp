#include "UI/MainWindow/MainSearchView.h"

namespace vistrel {

MainSearchView::MainSearchView(AppViewModel&, bool, std::function<void()>, QWidget* parent)
    : QWidget(parent) {}

} // namespace vistrel
