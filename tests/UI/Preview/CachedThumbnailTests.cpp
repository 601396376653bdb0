/*
 * Checks that a ready-made thumbnail is taken from a cache directory only when it belongs to the
 * given file and modification time and is large enough. writeThumbnail() puts small PNGs into size
 * folders below a temporary directory, and loadCachedThumbnail() gets the source path, the time
 * and that directory. The width of the result tells which picture was chosen, with 0 for a null
 * image. A last test covers how the cache directory follows from the environment.
 */
#include "UI/Preview/CachedThumbnail.h"

#include "UI/Preview/PreviewFixtures.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QUrl>

using namespace vistrel;
using namespace vistrel::testing;

namespace {

// Written into the thumbnails and passed to the loader as the file's time. The source pictures are
// never created, so no time can come from the disk.
constexpr std::time_t modifiedAt = 1'700'000'000;

// Writes a thumbnail the way a file manager does: named for the MD5 of the file's URI, with the
// URI and the modification time it was made from.
void writeThumbnail(const QString& cache, const char* size, const QString& file, const QString& uri,
                    const QString& mtime, int width) {
    // The hash is taken over the percent-encoded URI: "a photo #1.png" enters it as
    // "a%20photo%20%231.png". Hashing the readable form would give another name, and the thumbnail
    // would not be found.
    const QString name = QString::fromLatin1(
        QCryptographicHash::hash(QUrl::fromLocalFile(file).toEncoded(), QCryptographicHash::Md5).toHex());
    QDir().mkpath(cache + "/" + size);
    QImage image(width, width / 2, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    image.setText(QStringLiteral("Thumb::URI"), uri);
    if (!mtime.isEmpty()) image.setText(QStringLiteral("Thumb::MTime"), mtime);
    // A failed check in a helper returns only from the helper; the calling test goes on with the
    // failure recorded.
    QVERIFY(image.save(cache + "/" + size + "/" + name + ".png"));
}

} // namespace

class CachedThumbnailTests : public QObject {
    Q_OBJECT

  private slots:
    void onlyAThumbnailOfThisVersionCounts_data() {
        QTest::addColumn<QString>("size");
        QTest::addColumn<bool>("sameUri");
        QTest::addColumn<QString>("mtime");
        // Zero means that no thumbnail may be accepted, because a null QImage has width 0.
        QTest::addColumn<int>("expectedWidth");
        const QString current = QString::number(qint64(modifiedAt));
        QTest::newRow("x-large") << "x-large" << true << current << 512;
        QTest::newRow("xx-large") << "xx-large" << true << current << 1024;
        QTest::newRow("large") << "large" << true << current << 256;
        QTest::newRow("normal is too small") << "normal" << true << current << 0;
        // One second of difference is enough to refuse the thumbnail.
        QTest::newRow("older file") << "x-large" << true << QString::number(qint64(modifiedAt) - 1) << 0;
        QTest::newRow("no time") << "x-large" << true << QString() << 0;
        QTest::newRow("another file") << "x-large" << false << current << 0;
    }
    void onlyAThumbnailOfThisVersionCounts() {
        QFETCH(QString, size);
        QFETCH(bool, sameUri);
        QFETCH(QString, mtime);
        QFETCH(int, expectedWidth);
        QTemporaryDir home;
        const QString file = home.path() + "/Pictures/a photo #1.png";
        // toString() keeps the space readable, while the file name is hashed from the encoded
        // form. The stored URI therefore differs in spelling from the hashed one, yet must still
        // match.
        const QString uri = QUrl::fromLocalFile(sameUri ? file : home.path() + "/other.png").toString();
        // The picture is filed under the hash of the real file even in the "another file" row, so
        // only the stored URI can rule it out. Rows expecting nothing still get a 512 pixel
        // picture, so "normal" is refused for its folder and not for its pixels.
        writeThumbnail(home.path() + "/thumbnails", size.toLatin1().constData(), file, uri, mtime,
                       expectedWidth ? expectedWidth : 512);
        const QImage thumbnail =
            loadCachedThumbnail(QFile::encodeName(file).toStdString(), modifiedAt,
                                QFile::encodeName(home.path() + "/thumbnails").toStdString());
        QCOMPARE(thumbnail.width(), expectedWidth);
    }

    // The size nearest the preview's first: x-large before the others.
    void theSizeNearestThePreviewIsTaken() {
        // All three sizes are valid here, so only the order of preference decides. The temporary
        // directory itself serves as the cache.
        QTemporaryDir home;
        const QString file = home.path() + "/b.png";
        const QString uri = QUrl::fromLocalFile(file).toString();
        for (auto [size, width] :
             {std::pair{"large", 256}, std::pair{"x-large", 512}, std::pair{"xx-large", 1024}})
            writeThumbnail(home.path(), size, file, uri, QString::number(qint64(modifiedAt)), width);
        QCOMPARE(loadCachedThumbnail(QFile::encodeName(file).toStdString(), modifiedAt,
                                     QFile::encodeName(home.path()).toStdString())
                     .width(),
                 512);
    }

    void theCacheFollowsTheXdgVariable() {
        qputenv("XDG_CACHE_HOME", "/somewhere/cache");
        QCOMPARE(thumbnailCacheDirectory(), std::string("/somewhere/cache/thumbnails"));
        // A relative value is ignored, and the path falls back to .cache below HOME. The variables
        // stay changed for the rest of the process; the other tests pass their cache directory
        // explicitly.
        qputenv("XDG_CACHE_HOME", "relative/cache");
        qputenv("HOME", "/home/someone");
        QCOMPARE(thumbnailCacheDirectory(), std::string("/home/someone/.cache/thumbnails"));
    }
};

QTEST_MAIN(CachedThumbnailTests)
#include "CachedThumbnailTests.moc"
