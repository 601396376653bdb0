// The process: one application object, one delegate that owns the model and the windows. A second
// start in the same session brings the running window forward and ends.
#include "App/AppDelegate.h"
#include "App/SessionActivation.h"
#include "AppModel/DebugLog.h"
#include "Indexing/IndexCachePrefetch.h"
#include "Platform/TrackerTextIndex.h"
#include "Platform/UserDirectories.h"
#include "UI/Desktop/LinuxDesktopServices.h"
#include "UI/Theme/SymbolIcons.h"

#include <QApplication>
#include <QLocale>

#include <malloc.h>

namespace {

// Blocks of this size or more get pages of their own, which go back to the system when freed.
// Left to itself the allocator raises this bound to the largest block freed so far (up to 32 MB),
// after which the index-sized arrays of every scan are carved out of the heap arenas and leave
// tens of megabytes there that no trim can return. Per-keystroke blocks stay well below it.
constexpr int ownPagesFromBytes = 4 * 1024 * 1024;

} // namespace

int main(int argc, char** argv) {
    mallopt(M_MMAP_THRESHOLD, ownPagesFromBytes);
    // Read while the toolkit and the session start; the index's start takes it.
    vistrel::IndexCachePrefetch cache(vistrel::platform::indexCacheFile());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vistrel"));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(vistrel::sessionServiceName));
    // Closing the main window only hides it; the tray item and the hot key stay.
    QApplication::setQuitOnLastWindowClosed(false);
    vistrel::installDebugLog();
    vistrel::installIconThemeFallback();

    vistrel::SessionActivation activation;
    if (activation.claim() == vistrel::SessionActivation::Role::handedOver) return 0;

    vistrel::AppDelegate delegate(vistrel::AppViewModel::Services{
        std::make_unique<vistrel::LinuxDesktopServices>(),
        std::make_unique<vistrel::MountInfoWatcher>(),
        vistrel::platform::queryTrackerTextContent,
        QLocale::system().uiLanguages(),
        [&cache](const std::string& path) { return cache.read(path); },
    });
    cache.drop(); // the index has started, with its cache or without
    QObject::connect(&activation, &vistrel::SessionActivation::activated, &delegate,
                     &vistrel::AppDelegate::showAndFocusMainWindow);
    delegate.applicationDidFinishLaunching();
    return app.exec();
}
