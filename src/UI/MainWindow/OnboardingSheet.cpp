#include "UI/MainWindow/OnboardingSheet.h"

#include "AppModel/AppViewModel.h"
#include "UI/Wizard/OnboardingWizardView.h"

#include <QWidget>

namespace vistrel {

OnboardingSheet::OnboardingSheet(AppViewModel& model, QWidget* host)
    : QObject(host), model_(model), host_(host) {
    connect(&model_, &AppViewModel::showOnboardingWizardChanged, this, &OnboardingSheet::follow);
}

OnboardingSheet::~OnboardingSheet() {
    // Torn down with the host: the sheet's own closing must not reach the model any more.
    if (sheet_) {
        sheet_->disconnect(this);
        delete sheet_;
    }
}

// A sheet hidden with its window (the application was hidden) comes back when the window does.
void OnboardingSheet::follow() {
    const bool wanted = model_.showOnboardingWizard();
    if (wanted && host_->isVisible()) {
        if (!sheet_) create();
        if (!sheet_->isVisible()) sheet_->open();
    }
    if (!wanted && sheet_) close();
}

void OnboardingSheet::create() {
    sheet_ = new OnboardingWizardView(
        model_, [&model = model_] { model.setShowOnboardingWizard(false); }, host_);
    sheet_->setWindowModality(Qt::WindowModal);
    connect(sheet_, &QDialog::finished, this, &OnboardingSheet::closedByUser);
}

// The wizard may close itself from inside one of its own handlers, so it is deleted later.
void OnboardingSheet::close() {
    OnboardingWizardView* sheet = sheet_;
    sheet_ = nullptr;
    sheet->disconnect(this);
    sheet->close();
    sheet->deleteLater();
}

void OnboardingSheet::closedByUser() {
    close();
    if (model_.showOnboardingWizard()) model_.setShowOnboardingWizard(false);
}

} // namespace vistrel
