#include "App/AppDelegate.h"

#include "App/AppMenus.h"
#include "App/GlobalHotKeyManager.h"
#include "UI/Desktop/QtUserPrompts.h"
#include "UI/MainWindow/ApplicationHiding.h"
#include "UI/MainWindow/MainSearchView.h"
#include "UI/Preview/FilePreviewPane.h"
#include "UI/Search/FocusSearchNotification.h"
#include "UI/Theme/AppIcon.h"
#include "UI/Theme/VistrelTheme.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QEvent>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QThreadPool>
#include <QVBoxLayout>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <malloc.h>
#include <utility>

namespace vistrel {

namespace {

constexpr QSize mainWindowSize(1220, 740);
constexpr QSize previewWindowSize(520, 680);
constexpr QSize previewPaneMinimumSize(360, 420);
constexpr int previewWindowGap = 16;
constexpr int frameSaveDelayMs = 250;

// Its open dialogs (the wizard sheet, a chooser) come up above it: without a window manager to keep
// them there, raising the window alone would bury them under it.
void bringForward(QWidget& window) {
    if (window.isMinimized()) window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    for (QDialog* dialog : window.findChildren<QDialog*>())
        if (dialog->isVisible()) dialog->raise();
}

} // namespace

AppDelegate::AppDelegate(AppViewModel::Services services, QObject* parent)
    : QObject(parent), viewModel_(std::make_unique<AppViewModel>(std::move(services))) {
    frameSaveTimer_.setSingleShot(true);
    frameSaveTimer_.setInterval(frameSaveDelayMs);
    connect(&frameSaveTimer_, &QTimer::timeout, this, &AppDelegate::saveMainWindowFrame);
}

AppDelegate::~AppDelegate() {
    if (frameSaveTimer_.isActive()) saveMainWindowFrame();
    GlobalHotKeyManager::shared().unregister();
    GlobalHotKeyManager::shared().onTrigger = nullptr;
    viewModel_->setUserPrompts(nullptr);
}

std::function<void()> AppDelegate::weakToggleDetachedPreview() {
    return [guard = QPointer<AppDelegate>(this)] {
        if (guard) guard->toggleDetachedPreviewWindow();
    };
}

void AppDelegate::applicationDidFinishLaunching() {
    // A regular application: a normal window with a taskbar entry and the application icon.
    QApplication::setWindowIcon(appIcon());
    makeMainWindow();
    prompts_ = std::make_unique<QtUserPrompts>(mainWindow_.get());
    viewModel_->setUserPrompts(prompts_.get());
    setupStatusBarItem();
    setupGlobalHotKey();
    setupMemorySavingNotifications();
    mainWindow_->activateWindow();
}

void AppDelegate::makeMainWindow() {
    mainWindow_ = std::make_unique<QMainWindow>();
    mainWindow_->setWindowTitle(QString::fromUtf8(mainWindowTitle));
    mainWindow_->menuBar()->addMenu(
        makeFileActionsMenu(*viewModel_, weakToggleDetachedPreview(), mainWindow_.get()));
    // The menu bar comes on top of the content's own size.
    const QSize windowSize = mainWindowSize + QSize(0, mainWindow_->menuBar()->sizeHint().height());
    mainWindow_->resize(windowSize);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Centred; on a smaller screen the title bar stays reachable.
        const QRect available = screen->availableGeometry();
        QRect frame(QPoint(), windowSize);
        frame.moveCenter(available.center());
        mainWindow_->move(qMax(frame.left(), available.left()), qMax(frame.top(), available.top()));
    }
    // The desktop's usual quit command; the window's close button only hides it.
    auto* quit = new QAction(QStringLiteral("Quit Vistrel"), mainWindow_.get());
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(quit, &QAction::triggered, qApp, &QCoreApplication::quit);
    mainWindow_->addAction(quit);
    if (const auto saved = settings_.data(mainWindowFrameKey)) mainWindow_->restoreGeometry(*saved);
    mainWindow_->installEventFilter(this);
    updateMainWindowContent();
    bringForward(*mainWindow_);
}

void AppDelegate::updateMainWindowContent() {
    if (!mainWindow_) return;
    // The previous view is deleted later, so an action of its own may call this.
    mainWindow_->setCentralWidget(
        new MainSearchView(*viewModel_, isPreviewDetached_, weakToggleDetachedPreview()));
}

void AppDelegate::setupStatusBarItem() {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
    QPointer<AppDelegate> guard(this);
    statusMenu_ = makeStatusMenu(StatusMenuActions{
        .showWindow =
            [guard] {
                if (guard) guard->showAndFocusMainWindow();
            },
        .toggleDetachedPreview = weakToggleDetachedPreview(),
        .openWizard =
            [guard] {
                if (!guard) return;
                guard->showAndFocusMainWindow();
                guard->viewModel_->reopenOnboardingWizard();
            },
        .rescan =
            [guard] {
                if (guard) guard->viewModel_->rescan();
            },
        .quit = [] { QCoreApplication::quit(); },
    });
    statusItem_ = std::make_unique<QSystemTrayIcon>(appIcon());
    statusItem_->setToolTip(QStringLiteral("Vistrel (⌥ + Space)"));
    statusItem_->setContextMenu(statusMenu_.get());
    // A plain click opens the menu too, as the right button does.
    connect(statusItem_.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger) statusMenu_->popup(QCursor::pos());
            });
    statusItem_->show();
}

void AppDelegate::setupGlobalHotKey() {
    GlobalHotKeyManager& hotKey = GlobalHotKeyManager::shared();
    hotKey.onTrigger = [guard = QPointer<AppDelegate>(this)] {
        if (guard) guard->toggleWindowVisibility();
    };
    hotKey.registerAltSpace();
}

void AppDelegate::setupMemorySavingNotifications() {
    connect(&ApplicationHiding::shared(), &ApplicationHiding::didHide, viewModel_.get(),
            &AppViewModel::releaseTransientMemoryForBackground, Qt::QueuedConnection);
    // A scan builds the new index on many threads, each with its own heap arena; the free memory
    // they keep once the scan is over goes back to the system. Trimming takes tens of
    // milliseconds, so a pool thread does it.
    connect(viewModel_.get(), &AppViewModel::isIndexingChanged, this, [this] {
        if (!viewModel_->isIndexing()) QThreadPool::globalInstance()->start([] { malloc_trim(0); });
    });
}

void AppDelegate::showAndFocusMainWindow() {
    viewModel_->restoreFromBackgroundIfNeeded();
    unhideApplication();
    if (previewWindow_) bringForward(*previewWindow_);
    if (mainWindow_) {
        bringForward(*mainWindow_);
        mainWindow_->activateWindow();
        // A hide during the hot key's keyboard grab leaves Qt's focus window in place while the
        // widgets lose their active window, and the activation that follows changes nothing.
        if (QGuiApplication::focusWindow() == mainWindow_->windowHandle() &&
            QApplication::activeWindow() != mainWindow_.get())
            QApplication::setActiveWindow(mainWindow_.get());
    }
    FocusSearchNotification::post();
}

void AppDelegate::toggleWindowVisibility() {
    const bool mainWindowInFront = QGuiApplication::applicationState() == Qt::ApplicationActive &&
                                   mainWindow_ && mainWindow_->isVisible() && mainWindow_->isActiveWindow();
    if (mainWindowInFront)
        hideApplication();
    else
        showAndFocusMainWindow();
}

void AppDelegate::hideApplication() {
    ApplicationHiding::shared().hide();
}

void AppDelegate::unhideApplication() {
    ApplicationHiding::shared().unhide();
}

void AppDelegate::toggleDetachedPreviewWindow() {
    if (!isPreviewDetached_) {
        isPreviewDetached_ = true;
        openDetachedPreviewWindow();
        updateMainWindowContent();
    } else {
        reattachPreview();
    }
}

void AppDelegate::openDetachedPreviewWindow() {
    previewWindow_ = std::make_unique<QWidget>(nullptr, Qt::Window);
    QWidget& window = *previewWindow_;
    window.setWindowTitle(QString::fromUtf8(previewWindowTitle));
    window.setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* pane = new FilePreviewPane(*viewModel_, true, weakToggleDetachedPreview());
    pane->setMinimumSize(previewPaneMinimumSize);
    QPalette tinted = pane->palette();
    tinted.setColor(QPalette::Highlight, VistrelTheme::accent());
    pane->setPalette(tinted);
    layout->addWidget(pane);
    window.resize(previewWindowSize);
    if (mainWindow_) {
        // Bottoms aligned, a small gap right of the main window; both frames have the same decorations.
        const QRect mainFrame = mainWindow_->frameGeometry();
        const int decorations = mainFrame.height() - mainWindow_->height();
        window.move(mainFrame.right() + 1 + previewWindowGap,
                    mainFrame.bottom() + 1 - previewWindowSize.height() - decorations);
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), previewWindowSize);
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
    window.installEventFilter(this);
    window.show();
    window.raise();
}

void AppDelegate::reattachPreview() {
    if (previewWindow_) {
        QWidget* window = previewWindow_.release();
        window->removeEventFilter(this);
        window->close();
        window->deleteLater();
    }
    isPreviewDetached_ = false;
    viewModel_->setShowPreviewPane(true);
    updateMainWindowContent();
}

void AppDelegate::saveMainWindowFrame() {
    frameSaveTimer_.stop();
    if (mainWindow_) settings_.write(mainWindowFrameKey, mainWindow_->saveGeometry());
}

bool AppDelegate::eventFilter(QObject* watched, QEvent* event) {
    if (previewWindow_ && watched == previewWindow_.get()) {
        if (event->type() == QEvent::Close) reattachPreview();
        return false;
    }
    if (!mainWindow_ || watched != mainWindow_.get()) return false;
    switch (event->type()) {
    case QEvent::Close:
        saveMainWindowFrame();
        viewModel_->releaseTransientMemoryForBackground();
        break;
    case QEvent::WindowStateChange: {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        if (mainWindow_->isMinimized() && !(change->oldState() & Qt::WindowMinimized))
            viewModel_->releaseTransientMemoryForBackground();
        frameSaveTimer_.start();
        break;
    }
    case QEvent::Move:
    case QEvent::Resize:
        frameSaveTimer_.start();
        break;
    default:
        break;
    }
    return false;
}

} // namespace vistrel
