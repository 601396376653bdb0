// The row above the filters: the search box given by the window, the option chips, the language menu and the popover, preview and detach buttons.
#pragma once

#include <QWidget>

#include <functional>

namespace vistrel {

class AppViewModel;

class TopBar : public QWidget {
    Q_OBJECT
  public:
    TopBar(AppViewModel& model, QWidget* searchBox, bool isPreviewDetached,
           std::function<void()> onToggleDetachedPreview, QWidget* parent = nullptr);
};

} // namespace vistrel
