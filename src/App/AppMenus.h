// The shell's two menus. Their texts are fixed whatever the interface language: the window's
// command menu in Italian, the tray item's menu in English. Their shortcuts use Ctrl.
#pragma once

#include <QMenu>

#include <functional>
#include <memory>

namespace vistrel {

class AppViewModel;

inline constexpr auto fileActionsMenuTitle = "Azioni File";

// The main window's command menu: open, show in the file manager, copy the path, detach the
// preview, show or hide the preview pane, rescan.
QMenu* makeFileActionsMenu(AppViewModel& model, std::function<void()> toggleDetachedPreview, QWidget* parent);

struct StatusMenuActions {
    std::function<void()> showWindow;
    std::function<void()> toggleDetachedPreview;
    std::function<void()> openWizard;
    std::function<void()> rescan;
    std::function<void()> quit;
};

// The tray item's menu; its shortcuts work while it is open.
std::unique_ptr<QMenu> makeStatusMenu(const StatusMenuActions& actions);

} // namespace vistrel
