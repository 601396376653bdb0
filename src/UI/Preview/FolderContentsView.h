// The listing of a selected folder: a header with the entry count and "Cerca dentro questa
// cartella", then one row per entry (icon, name, size of a file, time); a double click opens the
// entry with its default application, a folder in the file manager.
#pragma once

#include "UI/Preview/FolderListing.h"

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QStackedWidget;

namespace vistrel {

class FolderContentsView : public QWidget {
  public:
    using OpenPath = std::function<void(const std::string& path)>;

    FolderContentsView(std::function<void()> onSearchInside, OpenPath openPath, QWidget* parent = nullptr);
    void setChildren(const std::vector<FolderChildItem>& children);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void applyColours();
    OpenPath openPath_;
    QLabel* headerSymbol_;
    QLabel* headerText_;
    QStackedWidget* body_;
    QListWidget* list_;
    QWidget* emptyState_;
    QLabel* emptySymbol_;
    QLabel* emptyText_;
    bool isShowingNoChildren_ = false;
};

} // namespace vistrel
