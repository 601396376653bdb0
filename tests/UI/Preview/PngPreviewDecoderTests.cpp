/*
 * Compares decodePngPreview with Qt's own image reader on PNG files put together byte by byte.
 * randomPng fills a HandMadePng with repeatable pixels, encode() turns it into a file's bytes,
 * saved() writes them to a temporary folder, and largestDifference() measures the two decoded
 * pictures against each other. Files the decoder must decline also go through loadStandInContent,
 * which shows whether the preview as a whole still gets a picture from them.
 */
#include "UI/Preview/PngPreviewDecoder.h"

#include "UI/Preview/StandInContent.h"

#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <cstdlib>

using namespace vistrel;

namespace {

// The CRC-32 that PNG puts after each chunk, bit by bit with the lowest bit first: it starts from
// all ones and is inverted at the end. The four bytes "IEND" alone give 0xae426082.
uint32_t crc32Of(const QByteArray& bytes) {
    uint32_t crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= uchar(byte);
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied only for a set bit, without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void appendBigEndian(QByteArray& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((value >> shift) & 0xff));
}

// The length counts the data alone, while the CRC covers type and data together. The type must
// have at least four characters, since exactly four are read.
void appendChunk(QByteArray& out, const char* type, const QByteArray& data) {
    appendBigEndian(out, uint32_t(data.size()));
    const QByteArray typed = QByteArray(type, 4) + data;
    out.append(typed);
    appendBigEndian(out, crc32Of(typed));
}

// Picks the neighbour nearest to left + above - aboveLeft. With 50, 60 and 40 the estimate is 70,
// the distances are 20, 10 and 30, and above wins. Ties go to left, then above; the decoder must
// break them the same way or its rows drift.
int paethOf(int left, int above, int aboveLeft) {
    const int estimate = left + above - aboveLeft;
    const int toLeft = std::abs(estimate - left);
    const int toAbove = std::abs(estimate - above);
    const int toCorner = std::abs(estimate - aboveLeft);
    if (toLeft <= toAbove && toLeft <= toCorner) return left;
    return toAbove <= toCorner ? above : aboveLeft;
}

// A PNG file written by hand, so that every filter and colour type is certain to appear: row y is
// filtered with filter y % 5.
struct HandMadePng {
    int width = 0;
    int height = 0;
    uchar colourType = 2;
    uchar bitDepth = 8;
    // Also the distance in bytes to the pixel on the left, which the filters use. With 16-bit grey
    // it is 2, for the two bytes of one sample.
    int channels = 3;
    QByteArray pixels; // unfiltered rows, `channels` bytes a pixel
    // Red, green and blue in turn for each entry. When this or the transparency is empty, its
    // chunk is left out.
    QByteArray palette;
    QByteArray transparency;

    // Needs width * height * channels bytes in pixels. The predictions come from the unfiltered
    // neighbours, which a decoder has rebuilt by the time it reaches the byte.
    QByteArray encode() const {
        QByteArray header;
        appendBigEndian(header, uint32_t(width));
        appendBigEndian(header, uint32_t(height));
        // The three zeros are the compression method, the filter method and no interlacing.
        header.append(char(bitDepth)).append(char(colourType)).append('\0').append('\0').append('\0');
        const int rowBytes = width * channels;
        QByteArray filtered;
        for (int y = 0; y < height; ++y) {
            const int filter = y % 5;
            filtered.append(char(filter));
            for (int i = 0; i < rowBytes; ++i) {
                const int here = uchar(pixels[y * rowBytes + i]);
                // Neighbours outside the picture count as 0, so the first row and the first pixel
                // of each row need no filter of their own.
                const int left = i >= channels ? uchar(pixels[y * rowBytes + i - channels]) : 0;
                const int above = y > 0 ? uchar(pixels[(y - 1) * rowBytes + i]) : 0;
                const int aboveLeft =
                    y > 0 && i >= channels ? uchar(pixels[(y - 1) * rowBytes + i - channels]) : 0;
                // All five predictions are worked out and the filter number picks one. The average
                // is taken in int, so 200 and 100 give 150 without wrapping at 8 bits.
                const int predicted = std::array<int, 5>{0, left, above, (left + above) / 2,
                                                         paethOf(left, above, aboveLeft)}[size_t(filter)];
                // Differences wrap modulo 256: 10 with a prediction of 250 is stored as 16, and
                // 250 + 16 comes back to 10.
                filtered.append(char((here - predicted) & 0xff));
            }
        }
        QByteArray out("\x89PNG\r\n\x1a\n", 8);
        appendChunk(out, "IHDR", header);
        // PNG wants the palette before the transparency, and both before the image data.
        if (!palette.isEmpty()) appendChunk(out, "PLTE", palette);
        if (!transparency.isEmpty()) appendChunk(out, "tRNS", transparency);
        // qCompress puts the length in front of the zlib stream; split over two IDAT chunks.
        const QByteArray stream = qCompress(filtered).mid(4);
        // The cut falls anywhere in the zlib stream, so a decoder has to carry its inflate state
        // from one chunk to the next.
        appendChunk(out, "IDAT", stream.left(stream.size() / 2));
        appendChunk(out, "IDAT", stream.mid(stream.size() / 2));
        appendChunk(out, "IEND", {});
        return out;
    }
};

// The seed depends only on the colour type, so each run sees the same pixels and a failure can be
// repeated.
HandMadePng randomPng(uchar colourType, int channels, int width, int height) {
    HandMadePng png;
    png.width = width;
    png.height = height;
    png.colourType = colourType;
    png.channels = channels;
    QRandomGenerator random(uint32_t(colourType) * 7 + 1);
    png.pixels.resize(width * height * channels);
    for (char& byte : png.pixels)
        byte = char(random.bounded(256));
    // A full table of 256 entries keeps each random pixel byte a valid index.
    if (colourType == 3) {
        for (int i = 0; i < 256 * 3; ++i)
            png.palette.append(char(random.bounded(256)));
    }
    return png;
}

// Gives an empty path when the file cannot be opened or takes fewer bytes than it was given.
QString saved(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes) {
    const QString path = folder.filePath(name);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) return {};
    return path;
}

// The largest difference of any channel, both pictures taken premultiplied.
int largestDifference(const QImage& one, const QImage& other) {
    // Premultiplied, a fully transparent pixel is zero in each channel, so colours nobody can see
    // do not count as a difference.
    const QImage a = one.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = other.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // One more than two channel values can differ by, so pictures of unequal size fail any limit.
    if (a.size() != b.size()) return 256;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            for (int shift : {0, 8, 16, 24})
                largest = std::max(largest,
                                   std::abs(int((rowA[x] >> shift) & 0xff) - int((rowB[x] >> shift) & 0xff)));
    }
    return largest;
}

} // namespace

class PngPreviewDecoderTests : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;

  private slots:
    // Every colour type the decoder takes, every filter: the same pixels as the general reader.
    void decodesLikeTheGeneralReader_data() {
        QTest::addColumn<int>("colourType");
        QTest::addColumn<int>("channels");
        QTest::addColumn<bool>("transparentPalette");
        QTest::newRow("grey") << 0 << 1 << false;
        QTest::newRow("grey and alpha") << 4 << 2 << false;
        QTest::newRow("RGB") << 2 << 3 << false;
        QTest::newRow("RGBA") << 6 << 4 << false;
        QTest::newRow("palette") << 3 << 1 << false;
        QTest::newRow("palette with alpha") << 3 << 1 << true;
    }
    void decodesLikeTheGeneralReader() {
        QFETCH(int, colourType);
        QFETCH(int, channels);
        QFETCH(bool, transparentPalette);
        // In RGB, 37 pixels take 111 bytes, not a multiple of four, which shows up mistakes in row
        // padding. The 23 rows use each filter at least four times.
        HandMadePng png = randomPng(uchar(colourType), channels, 37, 23);
        // Entry i gets alpha i, for 0 to 199. The 56 entries beyond the end of the table count as
        // opaque.
        if (transparentPalette)
            for (int i = 0; i < 200; ++i)
                png.transparency.append(char(i));
        const QString path =
            saved(folder_, QStringLiteral("kind%1.png").arg(QTest::currentDataTag()), png.encode());
        const QImage expected(path);
        QVERIFY(!expected.isNull());
        // The target is larger than the picture, which must come back at its own size:
        // largestDifference rejects an enlarged one.
        const PngPreview decoded = decodePngPreview(path, QSize(400, 400));
        QVERIFY(!decoded.image.isNull());
        QCOMPARE(decoded.sourceSize, QSize(37, 23));
        // One step is allowed for rounding when colours are multiplied by alpha.
        QVERIFY2(largestDifference(decoded.image, expected) <= 1, QTest::currentDataTag());
    }

    // Blocks of 4 × 4 pixels of one colour each, shown at a quarter: each shown pixel is its block.
    void aLargePictureIsAveragedToTheShownSize() {
        HandMadePng png = randomPng(2, 3, 64, 48);
        // Copies the top left pixel of each block over the rest: (7, 5) takes its colour from (4,
        // 4). That corner is visited first and copied onto itself, so working in place never reads
        // a changed source.
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                for (int c = 0; c < 3; ++c)
                    png.pixels[(y * 64 + x) * 3 + c] = png.pixels[((y / 4 * 4) * 64 + x / 4 * 4) * 3 + c];
        const QString path = saved(folder_, QStringLiteral("blocks.png"), png.encode());
        // The width decides: 64 to 16 is a quarter, so 48 rows become 12, well within the 100
        // allowed.
        const PngPreview decoded = decodePngPreview(path, QSize(16, 100));
        QCOMPARE(decoded.image.size(), QSize(16, 12));
        QCOMPARE(decoded.sourceSize, QSize(64, 48));
        const QImage expected = QImage(path).scaled(16, 12); // nearest pixel: one of each block
        QCOMPARE(largestDifference(decoded.image, expected), 0);
    }

    // What the decoder leaves to the general reader, and damaged files: no picture, and no crash.
    void declinesWhatItDoesNotHandle_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("readerShowsIt");
        // Two bytes a pixel, read as one 16-bit grey sample once the depth is changed.
        HandMadePng deep = randomPng(0, 2, 8, 8);
        deep.bitDepth = 16;
        HandMadePng keyed = randomPng(2, 3, 8, 8);
        // For RGB this chunk holds a single colour as three 16-bit samples, not a table of alphas.
        keyed.transparency = QByteArray(6, '\0');
        HandMadePng huge = randomPng(2, 3, 8, 8);
        const QByteArray good = randomPng(2, 3, 40, 40).encode();
        QByteArray oversized = huge.encode();
        // Width and height start at byte 16, after the 8-byte signature, the chunk length and the
        // chunk type. 0xea60 is 60000.
        oversized.replace(16, 8, QByteArray("\x00\x00\xea\x60\x00\x00\xea\x60", 8)); // 60000 × 60000
        QTest::newRow("16 bits") << deep.encode() << true;
        QTest::newRow("colour key") << keyed.encode() << true;
        QTest::newRow("cut short") << good.left(good.size() / 2) << false;
        QTest::newRow("oversized") << oversized << false;
        QTest::newRow("not a PNG") << QByteArray("GIF89a") + QByteArray(100, '\0') << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void declinesWhatItDoesNotHandle() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, readerShowsIt);
        const QString path = saved(folder_, QStringLiteral("odd.png"), bytes);
        QVERIFY(decodePngPreview(path, QSize(100, 100)).image.isNull());
        // The preview still shows what the general reader can make of it.
        const StandInContent content =
            loadStandInContent(QFile::encodeName(path).toStdString(), QSize(100, 100));
        QCOMPARE(content.kind == StandInContent::Kind::image, readerShowsIt);
    }
};

QTEST_MAIN(PngPreviewDecoderTests)
#include "PngPreviewDecoderTests.moc"
