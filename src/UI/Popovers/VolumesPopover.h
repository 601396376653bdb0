// What the index covers, after the first run: the discovered volumes and folders with their ticks,
// refresh and rescan, adding a folder, the first-run wizard, the deep-folder switch and the time of
// the last scan. Every control goes through the model; the popover only mirrors it.
#pragma once

#include "UI/Popovers/PopoverFrame.h"

#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace vistrel {

class AppViewModel;
class VolumeRow;

class VolumesPopover : public PopoverFrame {
    Q_OBJECT
  public:
    VolumesPopover(AppViewModel& model, QWidget* parent);

    const std::vector<VolumeRow*>& rows() const { return rows_; }

  private:
    void rebuildRows();
    void retitle();
    void refreshScanLine();

    AppViewModel& model_;
    QLabel* title_;
    QToolButton* refresh_;
    QPushButton* rescan_;
    QVBoxLayout* rowList_;
    std::vector<VolumeRow*> rows_;
    QPushButton* addFolder_;
    QPushButton* reopenWizard_;
    QCheckBox* deepFolders_;
    QLabel* lastScan_;
};

} // namespace vistrel
