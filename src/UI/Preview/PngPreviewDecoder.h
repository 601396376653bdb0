// A quick decoder for the common kind of PNG file (8 bits per sample, not interlaced; grey, RGB,
// palette, with or without alpha), made for the preview: the whole compressed stream is inflated
// in one call and each row, once unfiltered, is averaged straight into the smaller picture that is
// shown. Several times faster than the general image reader on large pictures, which converts and
// keeps every full-size row before scaling. Runs on any thread; reads only the given file.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace vistrel {

struct PngPreview {
    QImage image;     // fits inside the target, never larger than the source
    QSize sourceSize; // the picture's own size in pixels
};

// Null image when the file is not a PNG of that kind, is damaged or exceeds the image reader's
// allocation limit: the caller then uses the general reader, which also handles partial files.
PngPreview decodePngPreview(const QString& file, QSize target);

} // namespace vistrel
