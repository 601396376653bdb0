// The application shell. It owns the one model for the life of the process, the main window
// (made once at launch and only hidden when closed), the detached preview window while it is
// open and the tray item; it wires the hot key and releases the model's transient memory when the
// application hides, the main window closes or the main window is minimised. Main thread only.
// Views are only constructed here; every action handed to them holds the delegate weakly.
#pragma once

#include "AppModel/AppViewModel.h"

#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <vector>

class QMenu;
class QSystemTrayIcon;

namespace vistrel {

class QtUserPrompts;

inline constexpr auto mainWindowTitle = "Vistrel — Instant File Search & Live Preview";
inline constexpr auto previewWindowTitle = "Vistrel — Live File Preview";
// The setting that holds the main window's frame between runs.
inline constexpr auto mainWindowFrameKey = "VistrelMainWindow";

class AppDelegate : public QObject {
    Q_OBJECT
  public:
    explicit AppDelegate(AppViewModel::Services services, QObject* parent = nullptr);
    ~AppDelegate() override;

    // Windows, menus, tray item, hot key and the hide observer, then the window comes forward.
    void applicationDidFinishLaunching();

    // Brings the main window (and the detached preview) forward and focuses the search field,
    // re-running an active search whose list was released.
    void showAndFocusMainWindow();
    // The hot key: hides the application when its main window is in front, else brings it forward.
    void toggleWindowVisibility();
    void toggleDetachedPreviewWindow();
    // A fresh main view replaces the previous one, so it picks up the preview placement.
    void updateMainWindowContent();
    void openDetachedPreviewWindow();
    // Hides every window of the process; then the model releases its transient memory.
    void hideApplication();
    // Shows again the windows that hideApplication() hid.
    void unhideApplication();

    AppViewModel& viewModel() const { return *viewModel_; }
    QMainWindow* mainWindow() const { return mainWindow_.get(); }
    QWidget* previewWindow() const { return previewWindow_.get(); }
    QSystemTrayIcon* statusItem() const { return statusItem_.get(); }
    bool isPreviewDetached() const { return isPreviewDetached_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void makeMainWindow();
    void setupStatusBarItem();
    void setupGlobalHotKey();
    void setupMemorySavingNotifications();
    void reattachPreview();
    void saveMainWindowFrame();
    std::function<void()> weakToggleDetachedPreview();

    AppSettings settings_;
    std::unique_ptr<QtUserPrompts> prompts_; // before the model, which keeps a plain pointer to it
    std::unique_ptr<AppViewModel> viewModel_;
    // The windows go before the model: their views hold it.
    std::unique_ptr<QMainWindow> mainWindow_;
    std::unique_ptr<QWidget> previewWindow_;
    std::unique_ptr<QMenu> statusMenu_;
    std::unique_ptr<QSystemTrayIcon> statusItem_;
    bool isPreviewDetached_ = false;
    // Moves and resizes come in bursts while dragging; the frame is written once the burst ends.
    QTimer frameSaveTimer_;
};

} // namespace vistrel
