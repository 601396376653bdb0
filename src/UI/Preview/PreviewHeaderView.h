// The header of the pane: icon, name, kind chip, size or entry count, pixel size, the detach
// button, and the folder row with "Filter here".
#pragma once

#include "Localization/L10n.h"
#include "Models/FileModels.h"
#include "UI/Preview/PreviewStyle.h"

#include <QIcon>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QToolButton;

namespace vistrel {

class CapsuleLabel;
class ElidedLabel;

// "CARTELLA" for a folder, else the extension upper-cased, or "FILE" without one.
QString kindChipText(const SearchResultItem& item);

class PreviewHeaderView : public FilledSection {
  public:
    // Without `onToggleDetach` there is no detach button.
    PreviewHeaderView(bool isDetachedWindow, std::function<void()> onToggleDetach,
                      std::function<void()> onFilterHere, QWidget* parent = nullptr);

    // `folderEntryCount` counts the loaded listing of a folder.
    void showItem(const SearchResultItem& item, const QIcon& icon, size_t folderEntryCount,
                  const std::optional<QString>& imageDimensions, const L10n& texts);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void applyColours();
    QLabel* icon_;
    QLabel* name_;
    CapsuleLabel* chip_;
    QLabel* size_;
    QLabel* dimensions_;
    QLabel* folderSymbol_;
    ElidedLabel* folderPath_;
    QPushButton* filterHere_;
};

} // namespace vistrel
