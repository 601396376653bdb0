// The whole content of the main window, top to bottom: the top bar with the search box, the
// filter rows, the work area (results or idle view, and the preview pane) and the status line;
// it also presents the first-run wizard as a sheet and paints each keystroke together with its
// results (KeystrokeFrame). It keeps no state beyond its widgets: the shell builds a new one after
// every detach or re-attach of the preview.
#pragma once

#include <QWidget>

#include <functional>

namespace vistrel {

class AppViewModel;
class KeystrokeFrame;
class OnboardingSheet;

class MainSearchView : public QWidget {
    Q_OBJECT
  public:
    MainSearchView(AppViewModel& model, bool isPreviewDetached, std::function<void()> onToggleDetachedPreview,
                   QWidget* parent = nullptr);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    OnboardingSheet* onboardingSheet_;
    KeystrokeFrame* keystrokeFrame_;
};

} // namespace vistrel
