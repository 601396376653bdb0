/*
 * Asks for folders or for a .desktop file in a QFileDialog. Both choosers return nullopt for a
 * cancelled dialog and for an empty selection alike, so a returned value holds at least one path.
 * window_ becomes null if the window is destroyed, and a dialog then opens without a parent.
 */
#include "UI/Desktop/QtUserPrompts.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace vistrel {

namespace {

// Where the system's desktop files live; the user's own folder when there is no other.
QString applicationsFolder() {
    // Qt lists the user's own folder first, so the walk goes backwards: with
    // ~/.local/share/applications and /usr/share/applications both present, the second is chosen.
    const QStringList folders = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    for (auto it = folders.crbegin(); it != folders.crend(); ++it)
        if (QDir(*it).exists()) return *it;
    return QDir::homePath();
}

} // namespace

std::optional<QStringList> QtUserPrompts::chooseFolders(const QString& prompt) {
    QFileDialog dialog(window_);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // Qt's own dialog, because only its views can be switched to choose several folders.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setLabelText(QFileDialog::Accept, prompt);
    // The names listView and treeView belong to the inside of Qt's dialog. Both views are switched
    // because the user can change between them; if a name is not found, its loop does nothing.
    for (QAbstractItemView* view : dialog.findChildren<QAbstractItemView*>(QStringLiteral("listView")))
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (QAbstractItemView* view : dialog.findChildren<QAbstractItemView*>(QStringLiteral("treeView")))
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList folders = dialog.selectedFiles();
    if (folders.isEmpty()) return std::nullopt;
    return folders;
}

std::optional<std::string> QtUserPrompts::chooseApplication(const QString& prompt, const QString& message) {
    QFileDialog dialog(window_, message, applicationsFolder(), QStringLiteral("*.desktop"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setLabelText(QFileDialog::Accept, prompt);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return std::nullopt;
    return files.first().toStdString();
}

} // namespace vistrel
