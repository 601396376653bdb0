/*
 * Hides the visible top-level windows and remembers which ones to bring back.
 */
#include "UI/MainWindow/ApplicationHiding.h"

#include <QApplication>

#include <utility>

namespace vistrel {

ApplicationHiding& ApplicationHiding::shared() {
    static ApplicationHiding hiding;
    return hiding;
}

void ApplicationHiding::hide() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // The tray item's own window is not one of the application's windows.
        if (!window->isVisible() || (window->windowFlags() & Qt::BypassWindowManagerHint)) continue;
        const Qt::WindowType type = window->windowType();
        // Hidden windows were skipped above, so a second hide() adds no duplicates.
        if (type == Qt::Window || type == Qt::Dialog) hiddenWindows_.emplace_back(window);
        window->hide();
    }
    emit didHide();
}

void ApplicationHiding::unhide() {
    // The list is emptied before any window shows; windows destroyed meanwhile read as null.
    for (const QPointer<QWidget>& window : std::exchange(hiddenWindows_, {}))
        if (window) window->show();
}

} // namespace vistrel
