#include "UI/Wizard/OnboardingWizardView.h"

namespace vistrel {

OnboardingWizardView::OnboardingWizardView(AppViewModel&, std::function<void()>, QWidget* parent)
    : QDialog(parent) {}

} // namespace vistrel
