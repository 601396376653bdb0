// The row above the filters: the search box given by the window, the five option chips, the
// language menu, the Syntax and "Volumes & Index" buttons with their popovers, and the preview and
// detach buttons. No control searches by itself: each writes the model property whose change hook
// searches; the popovers open and close with their model flags.
#pragma once

#include <QWidget>

#include <functional>
#include <vector>

class QAction;
class QMenu;
class QPushButton;
class QToolButton;

namespace vistrel {

class AppViewModel;
class ChipButton;
class SyntaxPopover;
class VolumesPopover;

class TopBar : public QWidget {
    Q_OBJECT
  public:
    TopBar(AppViewModel& model, QWidget* searchBox, bool isPreviewDetached,
           std::function<void()> onToggleDetachedPreview, QWidget* parent = nullptr);
    // An open popover goes with the bar (the window rebuilds its content), and so does its flag.
    ~TopBar() override;

    // The pieces a test or the accessibility tree drives.
    const std::vector<ChipButton*>& optionChips() const { return optionChips_; }
    QToolButton* languageButton() const { return languageButton_; }
    QMenu* languageMenu() const { return languageMenu_; }
    QPushButton* syntaxButton() const { return syntaxButton_; }
    QPushButton* volumesButton() const { return volumesButton_; }
    QToolButton* previewButton() const { return previewButton_; }
    QToolButton* detachButton() const { return detachButton_; }
    SyntaxPopover* syntaxPopover() const { return syntaxPopover_; }
    VolumesPopover* volumesPopover() const { return volumesPopover_; }

  private:
    QWidget* buildOptionChips();
    QToolButton* buildLanguageMenu();
    QWidget* buildPreviewButtons();
    void refreshChips();
    void refreshPreviewButtons();
    void syncSyntaxPopover();
    void syncVolumesPopover();
    void retitle();

    AppViewModel& model_;
    const bool isPreviewDetached_;
    std::function<void()> onToggleDetachedPreview_;
    std::vector<ChipButton*> optionChips_;
    QToolButton* languageButton_ = nullptr;
    QMenu* languageMenu_ = nullptr;
    std::vector<QAction*> languageItems_;
    QPushButton* syntaxButton_ = nullptr;
    QPushButton* volumesButton_ = nullptr;
    QToolButton* previewButton_ = nullptr;
    QToolButton* detachButton_ = nullptr;
    SyntaxPopover* syntaxPopover_ = nullptr;
    VolumesPopover* volumesPopover_ = nullptr;
};

} // namespace vistrel
