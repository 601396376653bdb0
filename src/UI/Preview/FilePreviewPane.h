// The preview of the selected result, beside the table or in the detached window.
#pragma once

#include <QWidget>

#include <functional>

namespace vistrel {

class AppViewModel;

class FilePreviewPane : public QWidget {
    Q_OBJECT
  public:
    FilePreviewPane(AppViewModel& model, bool isDetachedWindow, std::function<void()> onToggleDetach,
                    QWidget* parent = nullptr);
};

} // namespace vistrel
