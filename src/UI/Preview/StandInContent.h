// What the system preview stand-in shows for one file, decided and prepared on a worker thread:
// a decoded image (images, SVG), the first pages of a PDF, the first 64 KiB of a text file, or,
// for anything else and for every file that fails to decode, the facts for a large file icon.
// Decoding is bounded: images are decoded at the size they are shown, SVG documents that nest
// too deeply or are too large are declined, and nothing is allocated beyond the image reader's limit.
#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace Poppler {
class Document;
}

namespace vistrel {

struct PdfPages {
    std::shared_ptr<Poppler::Document> document; // used by one job at a time
    std::vector<QSizeF> pageSizes;               // in points, of the first pages only
};

struct StandInContent {
    enum class Kind { icon, image, pdf, text };
    Kind kind = Kind::icon;
    QImage image;     // image: the picture; pdf: the first page
    QSize sourceSize; // image: the size of the full picture in pixels
    PdfPages pdf;     // pdf
    QString text;     // text
    QString name;     // icon: the file name, its kind and size
    QString kindText;
    std::string ext;
    int64_t size = 0;
};

inline constexpr int maxPreviewedPdfPages = 20;

// Runs on a worker thread. `target` is the shown size in device pixels.
StandInContent loadStandInContent(const std::string& path, QSize target);

// A PDF page rendered to `targetWidth` device pixels (height bounded); null on failure.
QImage renderPdfPage(Poppler::Document& document, int pageIndex, int targetWidth);

} // namespace vistrel
