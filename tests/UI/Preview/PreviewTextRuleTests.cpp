/*
 * Covers the two steps that lead to a text preview: qualifiesForTextPreview decides from an item's
 * name, category and size, and readTextExcerpt then reads a bounded start of the file and decodes
 * it. The first is tested on items that exist only in memory, the second on real files. The rows
 * sit on either side of each limit, so a bound that moves by one byte fails a test.
 */
#include "UI/Preview/PreviewTextRule.h"

#include "UI/Preview/PreviewFixtures.h"

#include <QTemporaryDir>

using namespace vistrel;
using namespace vistrel::testing;

namespace {

// Extension and category are derived from the name with the same functions as in resultFor, so a
// row needs to give only name and size.
SearchResultItem itemNamed(const std::string& name, int64_t size) {
    SearchResultItem item;
    item.name = name;
    item.ext = extractExtension(name, false);
    item.category = fileCategoryFrom(item.ext, false);
    item.size = size;
    return item;
}

} // namespace

class PreviewTextRuleTests : public QObject {
    Q_OBJECT

  private slots:
    void whichFilesAreReadAsText_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("read");
        QTest::newRow("listed extension") << "data.csv" << qint64(10) << true;
        QTest::newRow("code category") << "main.kt" << qint64(10) << true;
        QTest::newRow("dot-file") << ".bashrc" << qint64(10) << true;
        // The leading dot is enough, even though the extension is that of an image.
        QTest::newRow("image named with a dot") << ".cover.png" << qint64(10) << true;
        QTest::newRow("no extension") << "Makefile" << qint64(10) << false;
        QTest::newRow("document") << "report.pdf" << qint64(10) << false;
        QTest::newRow("empty file") << "empty.txt" << qint64(0) << true;
        // 5 × 1024 × 1024 is 5,242,880, and the limit itself is still allowed.
        QTest::newRow("5 MiB") << "big.log" << qint64(5'242'880) << true;
        QTest::newRow("5 MiB and a byte") << "big.log" << qint64(5'242'881) << false;
        QTest::newRow("negative size") << "odd.txt" << qint64(-1) << false;
    }
    void whichFilesAreReadAsText() {
        QFETCH(QString, name);
        QFETCH(qint64, size);
        QFETCH(bool, read);
        QCOMPARE(qualifiesForTextPreview(itemNamed(name.toStdString(), size)), read);
    }

    void excerptsAreBoundedAndDecoded_data() {
        // One byte short of the limit, so that only the first of the two bytes of "é" is read.
        const QByteArray ascii(textPreviewReadBytes - 1, 'x');
        const QByteArray accent = QByteArray("\xc3\xa9");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("text");
        QTest::newRow("utf-8") << QByteArray("caf\xc3\xa9") << true << QString::fromUtf8("café");
        // A lone 0xe9 at the end is not valid UTF-8, so the bytes are taken as Latin-1, where it
        // is "é".
        QTest::newRow("latin-1") << QByteArray("caf\xe9") << true << QString::fromUtf8("café");
        // The limit cuts "é" in two: the whole excerpt is read as Latin-1, nothing is repaired.
        QTest::newRow("character cut at the limit")
            << ascii + accent + "tail" << true << QString::fromLatin1(ascii + "\xc3");
        // Here both bytes of "é" fit, so the excerpt stays valid UTF-8 and only "tail" is lost.
        QTest::newRow("character ending at the limit")
            << QByteArray(textPreviewReadBytes - 2, 'x') + accent + "tail" << true
            << QString::fromUtf8(QByteArray(textPreviewReadBytes - 2, 'x') + accent);
        // The NUL is at offset 1023, the last byte that is checked. In the next row it is at 1024,
        // and it stays in the text.
        QTest::newRow("NUL in the first 1,024 bytes")
            << QByteArray(1023, 'a') + '\0' + "b" << false << QString();
        QTest::newRow("NUL after them")
            << QByteArray(1024, 'a') + '\0' << true << QString::fromLatin1(QByteArray(1024, 'a') + '\0');
        // No excerpt, although the rule above lets a file of size 0 through, so callers must
        // handle both answers.
        QTest::newRow("empty") << QByteArray() << false << QString();
    }
    void excerptsAreBoundedAndDecoded() {
        QFETCH(QByteArray, contents);
        QFETCH(bool, read);
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString path = writeFile(dir.path() + "/file.txt", contents);
        const std::optional<QString> excerpt = readTextExcerpt(QFile::encodeName(path).toStdString());
        QCOMPARE(excerpt.has_value(), read);
        // Rows without an excerpt stop at the check above, since an empty optional must not be
        // dereferenced.
        if (read) QCOMPARE(*excerpt, text);
    }

    // A missing file and a folder both give an empty optional, the same answer as for binary
    // content.
    void anUnreadableFileGivesNoText() {
        QVERIFY(!readTextExcerpt("/nonexistent/file.txt"));
        QTemporaryDir dir;
        QVERIFY(!readTextExcerpt(QFile::encodeName(dir.path()).toStdString()));
    }
};

QTEST_MAIN(PreviewTextRuleTests)
#include "PreviewTextRuleTests.moc"
