// The whole content of the main window: top bar, filter rows, work area and status line.
#pragma once

#include <QWidget>

#include <functional>

namespace vistrel {

class AppViewModel;

class MainSearchView : public QWidget {
    Q_OBJECT
  public:
    MainSearchView(AppViewModel& model, bool isPreviewDetached, std::function<void()> onToggleDetachedPreview,
                   QWidget* parent = nullptr);
};

} // namespace vistrel
