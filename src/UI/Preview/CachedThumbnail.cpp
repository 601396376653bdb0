#include "UI/Preview/CachedThumbnail.h"

#include "Platform/UserDirectories.h"

#include <QCryptographicHash>
#include <QFile>
#include <QImageReader>
#include <QUrl>

namespace vistrel {

std::string thumbnailCacheDirectory() {
    return platform::cacheHomeDirectory() + "/thumbnails";
}

QImage loadCachedThumbnail(const std::string& path, std::time_t modifiedAt,
                           const std::string& cacheDirectory) {
    const QUrl uri = QUrl::fromLocalFile(QFile::decodeName(path.c_str()));
    const QString name =
        QString::fromLatin1(QCryptographicHash::hash(uri.toEncoded(), QCryptographicHash::Md5).toHex()) +
        QStringLiteral(".png");
    const QString root = QFile::decodeName(cacheDirectory.c_str());
    // The size nearest a preview's first, then the larger, then the smaller.
    for (const char* size : {"x-large", "xx-large", "large"}) {
        // The reader's own text keys end at the first colon; the picture's keep the whole key.
        QImage image = QImageReader(root + u'/' + QLatin1String(size) + u'/' + name, "png").read();
        if (image.isNull()) continue;
        // A thumbnail of an older version of the file, or of another file with the same hash, is stale.
        if (image.text(QStringLiteral("Thumb::MTime")) != QString::number(qint64(modifiedAt))) continue;
        if (QUrl(image.text(QStringLiteral("Thumb::URI"))) != uri) continue;
        return image;
    }
    return {};
}

} // namespace vistrel
