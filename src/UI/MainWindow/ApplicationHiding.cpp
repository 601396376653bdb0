#include "UI/MainWindow/ApplicationHiding.h"

#include "AppModel/AppViewModel.h"

#include <QApplication>
#include <QWidget>

namespace vistrel {

void hideApplication(AppViewModel& model) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) window->hide();
    }
    model.releaseTransientMemoryForBackground();
}

} // namespace vistrel
