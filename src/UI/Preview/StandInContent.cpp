/*
 * Turns a path into content ready to show, on the calling thread. loadStandInContent fills in the
 * name, kind and size, then picks one loader by extension, leading bytes or detected type. The
 * content starts as an icon and a loader changes the kind only once it has a result, so a failed
 * decode falls back to the icon with its facts in place.
 */
#include "UI/Preview/StandInContent.h"

#include "Models/FileModels.h"
#include "UI/Preview/PngPreviewDecoder.h"
#include "UI/Preview/PreviewTextRule.h"

#include <QFile>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <poppler-qt6.h>

#include <algorithm>
#include <mutex>
#include <sys/stat.h>

namespace vistrel {

namespace {

constexpr qint64 maxSvgBytes = 8 << 20;
constexpr int maxSvgDepth = 128;
constexpr int maxSvgElements = 200'000;
constexpr int maxRenderedPageHeight = 6000;

// Shrinks to the target and leaves smaller sizes as they are: 4000 by 3000 into 800 by 800 gives
// 800 by 600. A strip of 10000 by 1 into 100 by 100 would get height 0, hence the minimum of 1.
QSize fitted(QSize source, QSize target) {
    if (source.width() <= target.width() && source.height() <= target.height()) return source;
    return source.scaled(target, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

bool startsWith(const QByteArray& head, const char* magic) {
    return head.startsWith(magic);
}

// The error function is global to Poppler and several workers may load PDFs at once, so it is set
// a single time.
void silencePopplerOnce() {
    static std::once_flag once;
    std::call_once(once, [] { Poppler::setDebugErrorFunction([](const QString&, const QVariant&) {}, {}); });
}

bool loadImage(const QString& file, QSize target, StandInContent& content) {
    QImageReader reader(file);
    // PNG has its own decoder; when that returns a null image, the general reader below still gets
    // a try.
    if (reader.format() == "png") {
        PngPreview png = decodePngPreview(file, target);
        if (!png.image.isNull()) {
            content.kind = StandInContent::Kind::image;
            content.sourceSize = png.sourceSize;
            content.image = std::move(png.image);
            return true;
        }
    }
    reader.setAutoTransform(true);
    const QSize source = reader.size();
    // The scaled size has to be set before read(). When the format cannot tell its size
    // beforehand, the picture is read in full.
    if (source.isValid() && (source.width() > target.width() || source.height() > target.height()))
        reader.setScaledSize(fitted(source, target));
    QImage image = reader.read();
    if (image.isNull()) return false;
    content.kind = StandInContent::Kind::image;
    content.sourceSize = source.isValid() ? source : image.size();
    content.image = std::move(image);
    return true;
}

// A document that nests deeper or holds more elements than any drawing needs is declined before
// the renderer builds its tree of it.
bool svgIsReasonable(const QByteArray& data) {
    QXmlStreamReader xml(data);
    int depth = 0;
    int elements = 0;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            // The root element has depth 1, so 128 nested levels pass and the next is refused.
            if (++depth > maxSvgDepth || ++elements > maxSvgElements) return false;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    // A parse error also ends the loop, and malformed XML is refused here.
    return !xml.hasError();
}

bool loadSvg(const QString& file, QSize target, StandInContent& content) {
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly) || input.size() > maxSvgBytes) return false;
    // One byte beyond the limit is asked for, so a file that grew after the size check is still
    // noticed.
    const QByteArray data = input.read(maxSvgBytes + 1);
    if (data.size() > maxSvgBytes || !svgIsReasonable(data)) return false;
    QSvgRenderer renderer(data);
    if (!renderer.isValid()) return false;
    QSizeF natural = renderer.viewBoxF().size();
    if (natural.isEmpty()) natural = renderer.defaultSize();
    if (natural.isEmpty()) natural = QSizeF(target);
    // A drawing is also enlarged, unlike a bitmap: 24 by 24 in a target of 800 by 600 becomes 600
    // by 600.
    const QSize size = natural.scaled(QSizeF(target), Qt::KeepAspectRatio).toSize().expandedTo(QSize(1, 1));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return false;
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    // The painter must let go of the image before it is moved out.
    painter.end();
    content.kind = StandInContent::Kind::image;
    content.sourceSize = renderer.defaultSize();
    content.image = std::move(image);
    return true;
}

bool loadPdf(const QString& file, QSize target, StandInContent& content) {
    silencePopplerOnce();
    std::shared_ptr<Poppler::Document> document = Poppler::Document::load(file);
    if (!document || document->isLocked()) return false;
    const int pages = std::min(document->numPages(), maxPreviewedPdfPages);
    if (pages <= 0) return false;
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    for (int index = 0; index < pages; ++index) {
        const std::unique_ptr<Poppler::Page> page = document->page(index);
        // Stopping at the first page that fails to load keeps entry i of pageSizes equal to page
        // i.
        if (!page) break;
        content.pdf.pageSizes.push_back(page->pageSizeF());
    }
    if (content.pdf.pageSizes.empty()) return false;
    QImage first = renderPdfPage(*document, 0, target.width());
    if (first.isNull()) return false;
    content.kind = StandInContent::Kind::pdf;
    content.image = std::move(first);
    content.pdf.document = std::move(document);
    return true;
}

} // namespace

QImage renderPdfPage(Poppler::Document& document, int pageIndex, int targetWidth) {
    const std::unique_ptr<Poppler::Page> page = document.page(pageIndex);
    if (!page) return {};
    const QSizeF points = page->pageSizeF();
    if (points.width() <= 0 || points.height() <= 0) return {};
    double dpi = 72.0 * std::max(targetWidth, 64) / points.width();
    // A page of 595 by 842 points at width 1190 gives 144 dpi. One of 200 by 7200 at width 800
    // would get 288 dpi, but the height bound lowers it to 60, for about 167 by 6000 pixels.
    dpi = std::min(dpi, 72.0 * maxRenderedPageHeight / points.height());
    return page->renderToImage(dpi, dpi);
}

StandInContent loadStandInContent(const std::string& path, QSize target) {
    StandInContent content;
    const QString file = QFile::decodeName(path.c_str());
    const size_t slash = path.rfind('/');
    const std::string fileName = slash == std::string::npos ? path : path.substr(slash + 1);
    content.name = QFile::decodeName(fileName.c_str());
    content.ext = extractExtension(fileName, false);
    const QMimeDatabase mimes;
    const QMimeType mime = mimes.mimeTypeForFile(file);
    content.kindText = mime.comment();
    struct stat status {};
    // Folders, pipes and missing files leave here as an icon, with name and kind text set and size
    // 0.
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return content;
    content.size = status.st_size;
    target = target.expandedTo(QSize(64, 64));

    QFile probe(file);
    const QByteArray head = probe.open(QIODevice::ReadOnly) ? probe.read(1024) : QByteArray();
    const std::string& ext = content.ext;
    if (ext == "pdf" || ext == "ai" || startsWith(head, "%PDF-")) {
        loadPdf(file, target, content);
        return content;
    }
    // SVG is XML, which can also count as plain text, and an image plugin may claim it too, so
    // this test comes before both of those.
    if (ext == "svg" || mime.inherits(QStringLiteral("image/svg+xml"))) {
        loadSvg(file, target, content);
        return content;
    }
    if (!QImageReader::imageFormat(file).isEmpty()) {
        loadImage(file, target, content);
        return content;
    }
    if (mime.inherits(QStringLiteral("text/plain"))) {
        if (std::optional<QString> text = readTextExcerpt(path)) {
            content.kind = StandInContent::Kind::text;
            content.text = std::move(*text);
        }
    }
    return content;
}

} // namespace vistrel
