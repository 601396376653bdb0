// The first-run wizard: language and the folders to index.
#pragma once

#include <QDialog>

#include <functional>

namespace vistrel {

class AppViewModel;

class OnboardingWizardView : public QDialog {
    Q_OBJECT
  public:
    OnboardingWizardView(AppViewModel& model, std::function<void()> onComplete, QWidget* parent = nullptr);
};

} // namespace vistrel
