#include "UI/Theme/FileIconCache.h"

#include "UI/Theme/DrawnIcons.h"

#include <QMimeDatabase>

namespace vistrel {

namespace {

// The theme's icon under the first of the names that it has; else the fallback.
QIcon themeIcon(std::initializer_list<QString> names, const QIcon& fallback) {
    for (const QString& name : names)
        if (QIcon::hasThemeIcon(name)) return QIcon::fromTheme(name);
    return fallback;
}

} // namespace

QIcon themeIconForExtension(std::string_view ext) {
    // QMimeDatabase is safe to use from any thread.
    const QMimeDatabase database;
    const QString fileName = QStringLiteral("file.") + QString::fromUtf8(ext.data(), qsizetype(ext.size()));
    const QMimeType type = database.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault()) return {};
    return themeIcon({type.iconName(), type.genericIconName()}, QIcon());
}

FileIconCache& FileIconCache::shared() {
    static FileIconCache cache;
    return cache;
}

FileIconCache::FileIconCache(IconLookup lookup)
    : lookup_(std::move(lookup)),
      folderIcon_(
          themeIcon({QStringLiteral("folder"), QStringLiteral("inode-directory")}, drawnFolderIcon())),
      genericIcon_(themeIcon({QStringLiteral("application-x-generic"), QStringLiteral("text-x-generic"),
                              QStringLiteral("unknown")},
                             drawnDocumentIcon())) {}

QIcon FileIconCache::icon(const SearchResultItem& item) {
    if (item.isDirectory) return folderIcon_;
    return icon(item.ext, false);
}

QIcon FileIconCache::icon(std::string_view ext, bool isDirectory) {
    if (isDirectory) return folderIcon_;
    if (ext.empty()) return genericIcon_;
    {
        std::lock_guard guard(lock_);
        if (auto found = extCache_.find(ext); found != extCache_.end()) return found->second;
    }
    // Two threads asking for the same new extension may both look it up; the later store wins.
    QIcon icon = lookup_(ext);
    if (icon.isNull()) icon = genericIcon_;
    std::lock_guard guard(lock_);
    extCache_.insert_or_assign(std::string(ext), icon);
    return icon;
}

void FileIconCache::clearCache() {
    // A fresh map gives the buckets back too; the icons are released outside the lock.
    decltype(extCache_) released;
    std::lock_guard guard(lock_);
    released.swap(extCache_);
}

} // namespace vistrel
