/*
 * Carries out desktop actions by passing each to the platform functions, the session bus or Qt.
 * Paths arrive as byte strings and are decoded before Qt gets them, while the platform functions
 * take them as bytes. openParentFolders is the fallback of revealInFileManager, used both when
 * there is no bus and when the call on it fails. copyFiles puts on the clipboard what
 * fileClipboardData builds.
 */
#include "UI/Desktop/LinuxDesktopServices.h"

#include "Platform/UserDirectories.h"
#include "UI/Theme/FileIconCache.h"

#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>

namespace vistrel {

namespace {

// Decodes the path as a file name rather than as UTF-8, because it comes in the file system's
// encoding.
QUrl fileUrl(const std::string& path) {
    return QUrl::fromLocalFile(QFile::decodeName(path.c_str()));
}

// Opens each distinct parent folder once, in the order first met: /a/x, /a/y and /b/z open /a and
// then /b.
void openParentFolders(const std::vector<std::string>& paths) {
    QStringList opened;
    for (const std::string& path : paths) {
        const QString parent = QFileInfo(QFile::decodeName(path.c_str())).absolutePath();
        if (opened.contains(parent)) continue;
        opened.append(parent);
        platform::openWithDefaultApplication(QFile::encodeName(parent).toStdString());
    }
}

} // namespace

void LinuxDesktopServices::openWithDefaultApplication(const std::string& path) {
    platform::openWithDefaultApplication(path);
}

void LinuxDesktopServices::openWithApplication(const std::string& applicationPath,
                                               const std::vector<std::string>& paths) {
    platform::openWithApplication(applicationPath, paths);
}

std::optional<platform::DesktopApplication>
LinuxDesktopServices::defaultApplication(const std::string& path) {
    return platform::defaultApplicationFor(path);
}

std::vector<platform::DesktopApplication> LinuxDesktopServices::applications(const std::string& path) {
    return platform::applicationsFor(path);
}

// Asynchronous, because the file manager may first have to be started by the bus.
void LinuxDesktopServices::revealInFileManager(const std::vector<std::string>& paths) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openParentFolders(paths);
        return;
    }
    QStringList uris;
    for (const std::string& path : paths)
        uris.append(QString::fromUtf8(fileUrl(path).toEncoded()));
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // The second argument of ShowItems is a startup id, left empty here.
    call << uris << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    // The reply comes after this method has returned, so the paths are captured by value. The
    // watcher has no parent and must delete itself, with deleteLater because its own signal is
    // still being delivered.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, paths] {
        if (watcher->isError()) openParentFolders(paths);
        watcher->deleteLater();
    });
}

void LinuxDesktopServices::copyText(const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromUtf8(text));
}

void LinuxDesktopServices::copyFiles(const std::vector<std::string>& paths) {
    // The clipboard takes ownership of the data, hence release().
    QGuiApplication::clipboard()->setMimeData(fileClipboardData(paths).release());
}

// A failure does not stop the loop, so false can mean that some of the items were moved. An empty
// list gives true.
bool LinuxDesktopServices::moveToTrash(const std::vector<std::string>& paths) {
    // Without the data folder, Qt 6.4 reports success but files the item below the working folder.
    QDir().mkpath(QString::fromStdString(platform::dataHomeDirectory()));
    bool allMoved = true;
    for (const std::string& path : paths) {
        if (!QFile::moveToTrash(QFile::decodeName(path.c_str()))) allMoved = false;
    }
    return allMoved;
}

std::unique_ptr<QMimeData> fileClipboardData(const std::vector<std::string>& paths) {
    QList<QUrl> urls;
    QByteArray gnomeCopy("copy");
    for (const std::string& path : paths) {
        urls.append(fileUrl(path));
        gnomeCopy += '\n' + urls.back().toEncoded();
    }
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    data->setData(QStringLiteral("x-special/gnome-copied-files"), gnomeCopy);
    return data;
}

void LinuxDesktopServices::releaseFileIcons() {
    FileIconCache::shared().clearCache();
}

} // namespace vistrel
