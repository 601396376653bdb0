// One candidate root (home folder, volume or added folder) with its tick: which it is, its name,
// badge and path, ticked while the path is an indexed root. The volumes popover and the first-run
// wizard both list these rows, each in its own placement: in the popover only the check box
// toggles (and rescans) and an added folder can be removed; in the wizard the whole row toggles,
// without a rescan, and the row also shows its badge and capacity.
#pragma once

#include "AppModel/VolumeDiscovery.h"
#include "UI/Filters/ShapedWidgets.h"

#include <vector>

class QBoxLayout;
class QHBoxLayout;
class QLabel;

namespace vistrel {

class AppViewModel;
class ElidedLabel;

class VolumeRow : public ShapedBox {
    Q_OBJECT
  public:
    enum class Placement { popover, wizard };
    enum class Kind { externalVolume, home, addedFolder };

    VolumeRow(AppViewModel& model, DiscoveredVolume volume, Placement placement, QWidget* parent = nullptr);

    static Kind kindOf(const DiscoveredVolume& volume);
    // Replaces `rows` (shown in `list`) by one row per discovered volume. The old rows go later:
    // a row's own button may be what led here.
    static void rebuildList(std::vector<VolumeRow*>& rows, QBoxLayout* list, AppViewModel& model,
                            Placement placement, QWidget* parent);

    const DiscoveredVolume& volume() const { return volume_; }
    // The control whose click toggles the root: the check box, or in the wizard the row itself.
    ShapedButton* toggleButton() const { return toggle_; }
    // Only in the popover and only for an added folder; hidden while it may not be used.
    QAbstractButton* removeButton() const { return remove_; }
    QString titleText() const;
    QString badgeText() const;

  private:
    QWidget* buildTitleRow(QWidget* parent);
    QWidget* buildPathRow(QWidget* parent);
    void refresh();

    AppViewModel& model_;
    const DiscoveredVolume volume_;
    const Placement placement_;
    const Kind kind_;
    ShapedButton* toggle_ = nullptr;
    QLabel* checkSymbol_ = nullptr;
    QLabel* title_ = nullptr;
    ShapedBox* badge_ = nullptr;
    QLabel* badgeLabel_ = nullptr;
    QAbstractButton* remove_ = nullptr;
};

} // namespace vistrel
