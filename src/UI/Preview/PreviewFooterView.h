// The pane's action row: Open, Open With, Finder, Copy Path and the trash, acting on the
// previewed item (widened by the model to the multi-selection it belongs to).
#pragma once

#include "Models/FileModels.h"
#include "UI/Preview/PreviewStyle.h"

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

  private:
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
};

} // namespace vistrel
