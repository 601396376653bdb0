// The pane's action row: Open, Open With, Finder, Copy Path and the trash, acting on the
// previewed item (widened by the model to the multi-selection it belongs to). In a row too narrow
// for every label, Copy Path and Finder, then Open, show only their icons and Open With's label
// ends in an ellipsis; every button keeps its full text as its tooltip and accessible name.
#pragma once

#include "Models/FileModels.h"
#include "UI/Preview/PreviewStyle.h"

#include <array>

class QMenu;
class QPushButton;
class QToolButton;

namespace vistrel {

class AppViewModel;

class PreviewFooterView : public FilledSection {
  public:
    PreviewFooterView(AppViewModel& model, QWidget* parent = nullptr);
    void showItem(const SearchResultItem& item);
    // The texts of the model's interface language.
    void retranslate();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    // How many labels are dropped: none, Copy Path's and Finder's, and Open's as well.
    static constexpr int labelLevels = 3;
    void showLabels(int level);
    // Shows as many labels as the row's width holds.
    void fitLabels();

    // Built when the menu opens: asking the desktop for the applications takes a while.
    void fillOpenWithMenu();

    AppViewModel& model_;
    SearchResultItem item_;
    QPushButton* open_;
    QToolButton* openWith_;
    QMenu* openWithMenu_;
    QPushButton* reveal_;
    QPushButton* copyPath_;
    QPushButton* trash_;
    QString openLabel_;
    QString openWithLabel_;
    QString copyPathLabel_;
    // The row's width at each level of labels, measured when the texts change.
    std::array<int, labelLevels> widthAtLevel_{};
};

} // namespace vistrel
