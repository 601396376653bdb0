// The first-run wizard, shown as a sheet over the main window: the interface language and the
// folders and volumes to index, then Start. Every control acts on the model at once, so closing the
// sheet another way (Escape, the window closing) leaves the choices made; only Start finishes the
// first run. The volumes are discovered afresh each time the sheet is shown.
#pragma once

#include <QDialog>

#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace vistrel {

class AppViewModel;
class ChipButton;
class ShapedButton;
class VolumeRow;

class OnboardingWizardView : public QDialog {
    Q_OBJECT
  public:
    OnboardingWizardView(AppViewModel& model, std::function<void()> onComplete, QWidget* parent = nullptr);

    const std::vector<ShapedButton*>& languageButtons() const { return languageButtons_; }
    const std::vector<VolumeRow*>& rows() const { return rows_; }
    QLabel* selectedCount() const { return selectedCount_; }
    ChipButton* startButton() const { return start_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QWidget* buildHeader();
    QWidget* buildLanguageSection();
    QWidget* buildVolumesSection();
    QWidget* buildFooter();
    void rebuildRows();
    void refreshLanguages();
    void refreshFooter();
    void retitle();
    void start();

    AppViewModel& model_;
    std::function<void()> onComplete_;
    QLabel* title_ = nullptr;
    QLabel* subtitle_ = nullptr;
    QLabel* step1_ = nullptr;
    QLabel* step2_ = nullptr;
    QLabel* step2Subtitle_ = nullptr;
    QPushButton* refresh_ = nullptr;
    QPushButton* addFolder_ = nullptr;
    QLabel* hint_ = nullptr;
    std::vector<ShapedButton*> languageButtons_;
    std::vector<QLabel*> languageNames_;
    QVBoxLayout* rowList_ = nullptr;
    std::vector<VolumeRow*> rows_;
    QLabel* selectedCount_ = nullptr;
    ChipButton* start_ = nullptr;
};

} // namespace vistrel
