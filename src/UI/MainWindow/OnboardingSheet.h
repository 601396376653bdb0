// Presents the first-run wizard as a window-modal sheet over the main window for as long as the
// model's showOnboardingWizard flag is true. Closing the sheet any other way clears the flag.
// The sheet opens only while the host is visible, so it is transient for the right window.
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace vistrel {

class AppViewModel;
class OnboardingWizardView;

class OnboardingSheet : public QObject {
    Q_OBJECT
  public:
    // `host` is the window content the sheet belongs to; the sheet lives no longer than it.
    OnboardingSheet(AppViewModel& model, QWidget* host);
    ~OnboardingSheet() override;

    // Opens or closes the sheet to match the flag; the host calls it again when it is shown.
    void follow();

  private:
    void create();
    void close();
    void closedByUser();

    AppViewModel& model_;
    QWidget* host_;
    QPointer<OnboardingWizardView> sheet_;
};

} // namespace vistrel
