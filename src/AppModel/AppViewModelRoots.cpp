// What the index covers: roots, custom folders, discovered volumes, the first-run wizard, rescans,
// folder access from stored bookmarks, and the two operations that replace the query. Paths are
// compared as exact strings.
#include "AppModel/AppViewModel.h"

#include "AppModel/PathLists.h"
#include "Indexing/FileIndexer.h"

#include <QFile>
#include <QFileInfo>

namespace vistrel {

bool AppViewModel::isVolumeEnabled(const QString& path) const {
    return indexedRoots_.contains(path);
}

void AppViewModel::toggleVolume(const QString& path, bool autoRescan) {
    const qsizetype position = indexedRoots_.indexOf(path);
    if (position < 0) {
        setIndexedRoots(indexedRoots_ + QStringList{path});
    } else if (indexedRoots_.size() >= 2) { // the last root is never removed
        QStringList roots = indexedRoots_;
        roots.removeAt(position);
        setIndexedRoots(std::move(roots));
    }
    if (autoRescan) requestRescan();
}

void AppViewModel::addCustomRootFolder() {
    const auto chosen = userPrompts_
                            ? userPrompts_->chooseFolders(QString::fromUtf8(l10n().actionAddCustomFolder()))
                            : std::nullopt;
    if (!chosen) return;
    for (QString path : *chosen) {
        while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
            path.chop(1);
        if (!customFolders_.contains(path)) setCustomFolders(customFolders_ + QStringList{path});
        if (!indexedRoots_.contains(path)) setIndexedRoots(indexedRoots_ + QStringList{path});
    }
    refreshDiscoveredVolumes();
    // While the wizard is open, its completion starts the index.
    if (!showOnboardingWizard_) requestRescan();
}

void AppViewModel::removeRootFolder(const QString& path) {
    if (indexedRoots_.size() <= 1) return;
    QStringList roots = indexedRoots_;
    roots.removeAll(path);
    setIndexedRoots(std::move(roots));
    QStringList folders = customFolders_;
    folders.removeAll(path);
    setCustomFolders(std::move(folders));
    refreshDiscoveredVolumes();
    if (!showOnboardingWizard_) requestRescan();
}

void AppViewModel::completeOnboarding() {
    settings_.write(hasCompletedOnboardingKey, true);
    setShowOnboardingWizard(false);
    setIsIndexing(true);
    indexer_->start(toStdPaths(indexedRoots_), true);
}

void AppViewModel::reopenOnboardingWizard() {
    setShowFoldersPopover(false);
    refreshDiscoveredVolumes();
    setShowOnboardingWizard(true);
}

void AppViewModel::rescan() {
    requestRescan();
}

void AppViewModel::requestRescan() {
    setIsIndexing(true);
    indexer_->rescanAll(toStdPaths(indexedRoots_));
}

void AppViewModel::refreshDiscoveredVolumes() {
    setDiscoveredVolumes(DiscoveredVolume::discoverAll(toStdPaths(customFolders_)));
}

void AppViewModel::applyQuickQuery(const QString& query) {
    setSearchText(query);
}

// Quoted, so that a folder with blanks stays one token of the query.
void AppViewModel::filterByParentFolder(const QString& folderPath) {
    setSearchText(QStringLiteral("path:\"") + folderPath + QStringLiteral("\" "));
}

// Linux has no sandbox: a stored bookmark is a folder path, and access is "restored" by
// remembering the folders that still exist. A dictionary with any value that is not data
// restores nothing.
void AppViewModel::restoreSecurityBookmarks() {
    const auto bookmarks = settings_.dataDictionary(securityBookmarksKey);
    if (!bookmarks) return;
    for (const QByteArray& bookmark : *bookmarks) {
        const QString path = QFile::decodeName(bookmark);
        const QFileInfo folder(path);
        if (folder.isAbsolute() && folder.isDir()) activeSecurityScopedPaths_.append(path);
    }
}

} // namespace vistrel
