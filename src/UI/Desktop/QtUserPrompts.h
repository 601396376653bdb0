// The model's choosers as Qt file dialogs over the main window: folders (several at once) to
// index, and an application's desktop file to open results with. Main thread only; each call
// runs its dialog modally and returns when it closes.
#pragma once

#include "AppModel/UserPrompts.h"

#include <QPointer>
#include <QWidget>

namespace vistrel {

class QtUserPrompts : public UserPrompts {
  public:
    explicit QtUserPrompts(QWidget* window) : window_(window) {}

    std::optional<QStringList> chooseFolders(const QString& prompt) override;
    std::optional<std::string> chooseApplication(const QString& prompt, const QString& message) override;

  private:
    QPointer<QWidget> window_;
};

} // namespace vistrel
