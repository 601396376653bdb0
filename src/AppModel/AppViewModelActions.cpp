// Actions on results. Each acts on targetItems(row) and does nothing without targets; none asks
// for confirmation or reports a failure. Files are handed to the desktop services as paths, one
// argument each.
#include "AppModel/AppViewModel.h"

#include <QCollator>
#include <QFileInfo>

#include <algorithm>
#include <unordered_set>

namespace vistrel {

namespace {

std::vector<std::string> fullPaths(const std::vector<SearchResultItem>& items) {
    std::vector<std::string> paths;
    paths.reserve(items.size());
    for (const SearchResultItem& item : items)
        paths.push_back(item.fullPath());
    return paths;
}

std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += '\n';
        text += lines[i];
    }
    return text;
}

// Names as a person sorts them: the user's collation, numbers by value, case ignored. The C locale
// collates by code point, so it takes the neutral English collation instead.
QCollator fileNameCollator() {
    const QLocale system = QLocale::system();
    QCollator collator(system.language() == QLocale::C ? QLocale(QLocale::English) : system);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

} // namespace

void AppViewModel::openItem(const SearchResultItem* row) {
    for (const SearchResultItem& item : targetItems(row))
        services_.desktop->openWithDefaultApplication(item.fullPath());
}

void AppViewModel::revealInFinder(const SearchResultItem* row) {
    const auto targets = targetItems(row);
    if (!targets.empty()) services_.desktop->revealInFileManager(fullPaths(targets));
}

void AppViewModel::copyFullPath(const SearchResultItem* row) {
    const auto targets = targetItems(row);
    if (!targets.empty()) services_.desktop->copyText(joinLines(fullPaths(targets)));
}

void AppViewModel::copyFileName(const SearchResultItem* row) {
    const auto targets = targetItems(row);
    if (targets.empty()) return;
    std::vector<std::string> names;
    for (const SearchResultItem& item : targets)
        names.push_back(item.name);
    services_.desktop->copyText(joinLines(names));
}

void AppViewModel::copyFileToClipboard(const SearchResultItem* row) {
    const auto targets = targetItems(row);
    if (!targets.empty()) services_.desktop->copyFiles(fullPaths(targets));
}

// The trash is a rename into the trash folder, so the answer is immediate. On any failure the
// list stays as it is, also when some files were moved; the index learns of removals by itself.
void AppViewModel::moveToTrash(const SearchResultItem* row) {
    const auto targets = targetItems(row);
    if (targets.empty() || !services_.desktop->moveToTrash(fullPaths(targets))) return;
    std::unordered_set<int32_t> trashedIDs;
    for (const SearchResultItem& item : targets)
        trashedIDs.insert(item.id);
    std::vector<SearchResultItem> remaining = *results_;
    std::erase_if(remaining, [&](const SearchResultItem& item) { return trashedIDs.contains(item.id); });
    replaceResults(std::move(remaining));
    selectFirstResult();
}

std::vector<AppViewModel::CompatibleApp> AppViewModel::compatibleApps(const SearchResultItem* item) const {
    const SearchResultItem* target = item ? item : selectedItem_ ? &*selectedItem_ : nullptr;
    if (!target) return {};
    const std::string path = target->fullPath();
    const std::optional<platform::DesktopApplication> defaultApp =
        services_.desktop->defaultApplication(path);
    std::vector<platform::DesktopApplication> candidates = services_.desktop->applications(path);
    if (defaultApp) {
        std::erase_if(candidates, [&](const platform::DesktopApplication& entry) {
            return entry.path == defaultApp->path;
        });
    }
    // By file name without extension; equal names keep their order.
    const QCollator collator = fileNameCollator();
    auto sortKey = [](const platform::DesktopApplication& entry) {
        return QFileInfo(QString::fromStdString(entry.path)).completeBaseName();
    };
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](const platform::DesktopApplication& a, const platform::DesktopApplication& b) {
                         return collator.compare(sortKey(a), sortKey(b)) < 0;
                     });
    if (defaultApp) candidates.insert(candidates.begin(), *defaultApp);

    std::vector<CompatibleApp> apps;
    for (const platform::DesktopApplication& entry : candidates) {
        QString name = QString::fromStdString(entry.displayName);
        if (name.endsWith(QLatin1String(".app"))) name.chop(4);
        const QString appPath = QString::fromStdString(entry.path);
        apps.push_back(CompatibleApp{appPath, QUrl::fromLocalFile(appPath), name,
                                     QString::fromStdString(entry.iconName),
                                     defaultApp && entry.path == defaultApp->path});
    }
    return apps;
}

void AppViewModel::openItems(const std::string& applicationPath, const SearchResultItem* row) {
    const auto targets = targetItems(row);
    if (!targets.empty()) services_.desktop->openWithApplication(applicationPath, fullPaths(targets));
}

void AppViewModel::chooseOtherApplicationAndOpen(const SearchResultItem* row) {
    if (!userPrompts_) return;
    const L10n texts = l10n();
    const auto application =
        userPrompts_->chooseApplication(QString::fromUtf8(texts.actionOpen()),
                                        QString::fromUtf8(texts.actionOpenWith()) + QStringLiteral("..."));
    if (application) openItems(*application, row);
}

} // namespace vistrel
