/*
 * Writes small, damaged or oversized files into a temporary folder, hands each path to a preview
 * widget and checks what the widget ends up showing. The damaged files come from helpers that cut
 * a valid file in half, nest tags to a great depth or assemble a PNG by hand. Waiting goes through
 * one helper that sets the file and turns the event loop until the preview says it is loaded,
 * while a timer in the same loop measures stalls. The hostile cases also compare the resident
 * memory of the process before and after.
 */
#include "UI/Preview/SystemFilePreview.h"

#include "UI/Preview/PdfPagesView.h"
#include "UI/Preview/PreviewFixtures.h"

#include <QElapsedTimer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <unistd.h>

using namespace vistrel;
using namespace vistrel::testing;

namespace {

using Kind = StandInContent::Kind;

// The second field of statm counts resident pages, so it is multiplied by the page size: 2560
// pages of 4096 bytes give 10,485,760. An unreadable or too short file gives 0.
int64_t residentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * ::sysconf(_SC_PAGESIZE) : 0;
}

// PNG stores its numbers with the most significant byte first. The shifts run 24, 16, 8, 0, so 300
// (0x12c) becomes 00 00 01 2c.
QByteArray bigEndian(quint32 value) {
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((value >> (24 - 8 * i)) & 0xff);
    return bytes;
}

// The CRC-32 that PNG asks for, worked out bit by bit: the register starts as all ones and is
// inverted at the end. A reader that checks sums would reject the header if this were wrong, and
// the oversized picture would never be put to the test.
quint32 pngCrc(const QByteArray& bytes) {
    quint32 crc = 0xffffffffu;
    for (char byte : bytes) {
        // The cast keeps a byte above 0x7f from being sign-extended into the upper bits of the
        // sum.
        crc ^= quint8(byte);
        // Subtracting the low bit from zero gives all ones when it is set and zero when it is not,
        // so the polynomial is applied just for set bits, without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The length counts the data alone, while the checksum covers the type and the data together.
QByteArray pngChunk(const char* type, const QByteArray& data) {
    const QByteArray typed = QByteArray(type) + data;
    return bigEndian(quint32(data.size())) + typed + bigEndian(pngCrc(typed));
}

// A valid PNG header announcing width × height, followed by one row of data and no end.
QByteArray pngHeaderOnly(quint32 width, quint32 height) {
    // After the two sizes come bit depth 8 and colour type 2 (three channels), then three zero
    // bytes. The explicit length 5 is needed because a plain C string would end at the first zero.
    const QByteArray header = bigEndian(width) + bigEndian(height) + QByteArray("\x08\x02\x00\x00\x00", 5);
    // A row is one filter byte plus three bytes per pixel, 60,001 bytes for a width of 20,000.
    // qCompress puts its own four-byte length in front of the zlib stream, which has no place in a
    // PNG, so it is dropped.
    const QByteArray row = qCompress(QByteArray(int(width * 3 + 1), '\0')).mid(4);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", row);
}

// Opens `depth` groups around one rectangle and closes them again, so the result is well-formed at
// any depth. Each level costs seven bytes: a depth of 200,000 is about 1.4 MB.
QByteArray nestedSvg(int depth) {
    QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>";
    for (int i = 0; i < depth; ++i)
        svg += "<g>";
    svg += "<rect width='10' height='10'/>";
    for (int i = 0; i < depth; ++i)
        svg += "</g>";
    return svg + "</svg>";
}

// Keeps the first half, so the file's signature survives and the damage shows up later in the
// data. A file that cannot be opened gives an empty array.
QByteArray cutInHalf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray all = file.readAll();
    return all.left(all.size() / 2);
}

// Shows the file and waits for its content while a timer measures how long the event loop ever
// went without turning.
struct Shown {
    // Stays false when the wait runs out before the preview is loaded.
    bool loaded = false;
    qint64 longestStallMs = 0;
};

// The clock and the ticker start before the file is set, so time spent blocking inside setFile
// counts too: the next tick comes late and its restart returns the whole gap. With a tick due
// every 5 ms, a 400 ms block is recorded as about 400.
Shown showAndWait(SystemFilePreview& preview, const QString& path) {
    QElapsedTimer sinceTick;
    sinceTick.start();
    Shown shown;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout,
                     [&] { shown.longestStallMs = qMax(shown.longestStallMs, sinceTick.restart()); });
    ticker.start(5);
    preview.setFile(QFile::encodeName(path).toStdString());
    shown.loaded = QTest::qWaitFor([&] { return preview.isLoaded(); }, 30000);
    return shown;
}

} // namespace

class SystemFilePreviewTests : public QObject {
    Q_OBJECT

  private slots:
    void eachKindOfFileIsShown_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::newRow("png") << "photo.png" << int(Kind::image);
        QTest::newRow("jpeg") << "photo.jpg" << int(Kind::image);
        QTest::newRow("pdf") << "doc.pdf" << int(Kind::pdf);
        QTest::newRow("svg") << "drawing.svg" << int(Kind::image);
        QTest::newRow("large text") << "huge.log" << int(Kind::text);
        QTest::newRow("unknown binary") << "blob.bin" << int(Kind::icon);
        QTest::newRow("empty") << "empty.dat" << int(Kind::icon);
    }
    void eachKindOfFileIsShown() {
        QFETCH(QString, name);
        QFETCH(int, kind);
        QTemporaryDir dir;
        const QString path = dir.path() + "/" + name;
        // The suffix picks the content. The log is 6 << 20 = 6,291,456 bytes in one unbroken line,
        // and the binary passes its length, 4, because its third byte is zero.
        if (name.endsWith(".png"))
            writePicture(path, QSize(300, 200));
        else if (name.endsWith(".jpg"))
            writePicture(path, QSize(300, 200), "JPEG");
        else if (name.endsWith(".pdf"))
            writePdf(path, 3);
        else if (name.endsWith(".svg"))
            writeFile(path, nestedSvg(3));
        else if (name.endsWith(".log"))
            writeFile(path, QByteArray(6 << 20, 'x'));
        else if (name.endsWith(".bin"))
            writeFile(path, QByteArray("\x01\x02\x00\x03", 4));
        else
            writeFile(path, {});
        SystemFilePreview preview;
        preview.resize(400, 500);
        preview.show();
        QVERIFY(showAndWait(preview, path).loaded);
        QCOMPARE(int(preview.shownKind()), kind);
    }

    void theSameFileIsNotLoadedAgain() {
        QTemporaryDir dir;
        const QString path = writePicture(dir.path() + "/a.png", QSize(20, 20));
        SystemFilePreview preview;
        // Listening starts before the first load, so that load is the one signal expected in the
        // end.
        QSignalSpy shown(&preview, &SystemFilePreview::contentShown);
        QVERIFY(showAndWait(preview, path).loaded);
        preview.setFile(QFile::encodeName(path).toStdString());
        // Gives a second load time to announce itself; without the wait the count would be checked
        // too early to prove anything.
        QTest::qWait(100);
        QCOMPARE(shown.size(), 1);
        QVERIFY(preview.isLoaded());
    }

    // Pages below the view are rendered only when they scroll into it.
    void pdfPagesAreRenderedAsTheyComeIntoView() {
        QTemporaryDir dir;
        const QString path = writePdf(dir.path() + "/long.pdf", 8);
        SystemFilePreview preview;
        preview.resize(400, 500);
        preview.show();
        QVERIFY(showAndWait(preview, path).loaded);
        QCOMPARE(preview.shownKind(), Kind::pdf);
        auto* pages = preview.findChild<PdfPagesView*>();
        // The preview can be loaded before its visible pages are drawn, so the count is taken
        // after a pause.
        QTest::qWait(300);
        const int renderedAtTop = pages->renderedPageCount();
        QVERIFY(renderedAtTop >= 1 && renderedAtTop <= 2);
        pages->verticalScrollBar()->setValue(pages->verticalScrollBar()->maximum());
        QVERIFY(QTest::qWaitFor([&] { return pages->renderedPageCount() > renderedAtTop; }));
        // Jumping straight to the end must not render the pages passed over on the way.
        QVERIFY(pages->renderedPageCount() < 8);
    }

    // Damaged and hostile files: the window keeps turning, memory stays bounded, and what cannot
    // be drawn shows as an icon.
    void hostileFilesNeitherCrashNorFreeze_data() {
        // True allows either outcome, a drawing or an icon, since a decoder may save part of the
        // file; false demands the icon.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("mayDraw");
        QTest::newRow("truncated png") << "cut.png" << true;
        QTest::newRow("pdf cut in half") << "cut.pdf" << true;
        QTest::newRow("deeply nested svg") << "deep.svg" << false;
        QTest::newRow("svg of a huge size") << "huge.svg" << true;
        QTest::newRow("20000 x 20000 header") << "vast.png" << true;
        QTest::newRow("pdf that is no pdf") << "fake.pdf" << false;
    }
    void hostileFilesNeitherCrashNorFreeze() {
        QFETCH(QString, name);
        QFETCH(bool, mayDraw);
        QTemporaryDir dir;
        const QString path = dir.path() + "/" + name;
        if (name == "cut.png") {
            writeFile(path, cutInHalf(writePicture(dir.path() + "/whole.png", QSize(800, 600))));
        } else if (name == "cut.pdf") {
            writeFile(path, cutInHalf(writePdf(dir.path() + "/whole.pdf", 6)));
        } else if (name == "deep.svg") {
            writeFile(path, nestedSvg(200'000));
        } else if (name == "huge.svg") {
            writeFile(path, "<svg xmlns='http://www.w3.org/2000/svg' width='1000000000' height='1000000000'>"
                            "<rect width='1000000000' height='500000000' fill='red'/></svg>");
        } else if (name == "vast.png") {
            // The file itself is tiny, but 20,000 × 20,000 pixels at four bytes each would take
            // 1.6 GB, far beyond the memory limit below.
            writeFile(path, pngHeaderOnly(20000, 20000));
        } else {
            writeFile(path, "%PDF-1.7\n%garbage that never becomes a document\n");
        }
        // Taken before the widget exists, so whatever the widget itself needs counts against the
        // limit as well.
        const int64_t before = residentBytes();
        SystemFilePreview preview;
        preview.resize(400, 500);
        preview.show();
        const Shown shown = showAndWait(preview, path);
        QVERIFY(shown.loaded);
        QVERIFY2(shown.longestStallMs < 1000, qPrintable(QString::number(shown.longestStallMs)));
        // The limit is 300 MiB, 314,572,800 bytes, measured while the preview is still alive and
        // holding its content.
        QVERIFY(residentBytes() - before < (300 << 20));
        if (!mayDraw) QCOMPARE(preview.shownKind(), Kind::icon);
    }
};

QTEST_MAIN(SystemFilePreviewTests)
#include "SystemFilePreviewTests.moc"
