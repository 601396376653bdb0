#include "UI/TopBar/TopBar.h"

#include <QHBoxLayout>

namespace vistrel {

TopBar::TopBar(AppViewModel&, QWidget* searchBox, bool, std::function<void()>, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(searchBox, 1);
}

} // namespace vistrel
