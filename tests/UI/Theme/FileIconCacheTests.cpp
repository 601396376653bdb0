/*
 * Checks which icon a FileIconCache gives for folders, known extensions and unknown ones, and how
 * often it asks its lookup. Two tests hand the cache a recording lookup and compare cache keys,
 * which are equal only for copies of the same icon. The other two use the cache's default lookup
 * and the process-wide icon theme, which each of them sets before it builds its cache: once to a
 * name without a theme, once to a small theme written to a temporary folder.
 */
#include "UI/Theme/FileIconCache.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <string>
#include <vector>

using namespace vistrel;

namespace {

// A lookup that records what it was asked and knows one extension.
struct CountingLookup {
    // A pointer, so that copies of the lookup all record into the test's vector, which must
    // outlive the cache.
    std::vector<std::string>* asked;
    QIcon known;

    QIcon operator()(std::string_view ext) const {
        asked->emplace_back(ext);
        // A null icon is the answer for an extension the lookup does not know.
        return ext == "known" ? known : QIcon();
    }
};

QIcon solidIcon(Qt::GlobalColor colour) {
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

SearchResultItem item(const char* name, const char* ext, bool isDirectory) {
    SearchResultItem result;
    result.name = name;
    result.ext = ext;
    result.isDirectory = isDirectory;
    return result;
}

} // namespace

class FileIconCacheTests : public QObject {
    Q_OBJECT

  private slots:
    void foldersAndEmptyExtensionsNeverReachTheLookup() {
        std::vector<std::string> asked;
        FileIconCache cache(CountingLookup{&asked, solidIcon(Qt::red)});
        // The folder flag wins over the extension: "Photos.app" gets the same icon as a folder
        // with no extension or with "pdf".
        const QIcon folder = cache.icon(item("Photos.app", "app", true));
        QVERIFY(!folder.isNull());
        QCOMPARE(cache.icon("", true).cacheKey(), folder.cacheKey());
        QCOMPARE(cache.icon("pdf", true).cacheKey(), folder.cacheKey());
        const QIcon generic = cache.icon("", false);
        QVERIFY(!generic.isNull());
        QVERIFY(generic.cacheKey() != folder.cacheKey());
        QVERIFY(asked.empty());
    }

    void oneLookupPerExtensionUntilCleared() {
        std::vector<std::string> asked;
        const QIcon known = solidIcon(Qt::red);
        FileIconCache cache(CountingLookup{&asked, known});
        // Fetched without a lookup, so the record is still empty when the counted calls begin.
        const QIcon generic = cache.icon("", false);

        QCOMPARE(cache.icon(item("a.known", "known", false)).cacheKey(), known.cacheKey());
        QCOMPARE(cache.icon("known", false).cacheKey(), known.cacheKey());
        // An extension without a type of its own gets the generic icon, which is cached as well.
        QCOMPARE(cache.icon("nosuchtype", false).cacheKey(), generic.cacheKey());
        QCOMPARE(cache.icon("nosuchtype", false).cacheKey(), generic.cacheKey());
        // Four calls left two entries, so the second request for each extension came from the
        // cache, the unsuccessful one included.
        QCOMPARE(asked, (std::vector<std::string>{"known", "nosuchtype"}));

        cache.clearCache();
        QCOMPARE(cache.icon("known", false).cacheKey(), known.cacheKey());
        // Clearing forgets that this extension was asked for, yet the generic icon keeps its key.
        QCOMPARE(cache.icon("nosuchtype", false).cacheKey(), generic.cacheKey());
        QCOMPARE(asked, (std::vector<std::string>{"known", "nosuchtype", "known", "nosuchtype"}));
    }

    void withoutThemeTheIconsAreDrawn() {
        // With no such theme to search, neither folder nor file icon can come from it, and the
        // cache still has to supply both.
        QIcon::setThemeName(QStringLiteral("no-such-theme"));
        FileIconCache cache;
        QVERIFY(!cache.icon("", true).pixmap(32, 32).isNull());
        QVERIFY(!cache.icon("", false).pixmap(32, 32).isNull());
        QVERIFY(themeIconForExtension("pdf").isNull());
    }

    // A small icon theme: the document icon stands for PDF files through the MIME type's generic icon.
    void themeIconsByMimeType() {
        QTemporaryDir themes;
        QVERIFY(themes.isValid());
        // Qt finds a theme by its folder's name under a search path, so this name must equal the
        // one passed to setThemeName below.
        const QString themeDir = themes.filePath(QStringLiteral("fixture"));
        QVERIFY(QDir().mkpath(themeDir + QStringLiteral("/16x16/places")));
        QVERIFY(QDir().mkpath(themeDir + QStringLiteral("/16x16/mimetypes")));
        QFile index(themeDir + QStringLiteral("/index.theme"));
        QVERIFY(index.open(QIODevice::WriteOnly));
        // Only folders listed under Directories are searched, each described by a section of its
        // own.
        index.write("[Icon Theme]\nName=fixture\nDirectories=16x16/places,16x16/mimetypes\n\n"
                    "[16x16/places]\nSize=16\nType=Fixed\n\n[16x16/mimetypes]\nSize=16\nType=Fixed\n");
        // Closing flushes the index to disk before Qt reads the theme.
        index.close();
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        QVERIFY(image.save(themeDir + QStringLiteral("/16x16/places/folder.png")));
        QVERIFY(image.save(themeDir + QStringLiteral("/16x16/mimetypes/x-office-document.png")));

        QIcon::setThemeSearchPaths({themes.path()});
        QIcon::setThemeName(QStringLiteral("fixture"));
        // The theme has no icon named after the PDF type itself, so the search has to go on to the
        // type's generic name.
        QCOMPARE(themeIconForExtension("pdf").name(), QStringLiteral("x-office-document"));
        QVERIFY(themeIconForExtension("zzqv-unknown").isNull());
        FileIconCache cache;
        QCOMPARE(cache.icon("", true).name(), QStringLiteral("folder"));
        QCOMPARE(cache.icon("pdf", false).name(), QStringLiteral("x-office-document"));
    }
};

QTEST_MAIN(FileIconCacheTests)
#include "FileIconCacheTests.moc"
