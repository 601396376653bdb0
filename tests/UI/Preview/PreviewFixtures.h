// Small files and results for the preview tests: a result for a file on disk, written images,
// PDFs and text, and a wait for the pane's background work.
#pragma once

#include "Models/FileModels.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTest>

#include <sys/stat.h>

namespace vistrel::testing {

// The result the index would list for the file or folder at `path`.
inline SearchResultItem resultFor(const QString& path, int32_t id) {
    const QFileInfo info(path);
    SearchResultItem item;
    item.id = id;
    item.name = info.fileName().toStdString();
    item.isDirectory = info.isDir();
    item.ext = extractExtension(item.name, item.isDirectory);
    item.parentPath = info.absolutePath().toStdString();
    item.size = item.isDirectory ? 0 : info.size();
    item.category = fileCategoryFrom(item.ext, item.isDirectory);
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) == 0) {
        item.modifiedAt = status.st_mtim.tv_sec;
        item.createdAt = status.st_ctim.tv_sec;
    }
    return item;
}

inline QString writeFile(const QString& path, const QByteArray& contents) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
    out.write(contents);
    return path;
}

// A picture with a few shapes, so that a screenshot shows it was drawn.
inline QString writePicture(const QString& path, QSize size, const char* format = "PNG") {
    QImage image(size, QImage::Format_RGB32);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(40, 90, 180));
    sky.setColorAt(1, QColor(250, 170, 90));
    QPainter painter(&image);
    painter.fillRect(image.rect(), sky);
    painter.setBrush(QColor(255, 230, 120));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPoint(size.width() * 2 / 3, size.height() / 3), size.height() / 8,
                        size.height() / 8);
    painter.setBrush(QColor(30, 60, 40));
    painter.drawRect(0, size.height() * 3 / 4, size.width(), size.height() / 4);
    painter.end();
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!image.save(path, format)) qFatal("cannot save %s", qPrintable(path));
    return path;
}

// A PDF of `pages` pages, each with a heading and a few lines.
inline QString writePdf(const QString& path, int pages) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(72);
    QPainter painter(&writer);
    for (int page = 1; page <= pages; ++page) {
        if (page > 1) writer.newPage();
        painter.setFont(QFont(QStringLiteral("Sans"), 28, QFont::Bold));
        painter.drawText(QRect(50, 60, 500, 50), QStringLiteral("Quarterly report, page %1").arg(page));
        painter.setFont(QFont(QStringLiteral("Sans"), 12));
        for (int line = 0; line < 12; ++line)
            painter.drawText(QPoint(50, 160 + line * 24),
                             QStringLiteral("Line %1 of the figures for the quarter.").arg(line + 1));
        painter.fillRect(QRect(50, 480, 200, 120), QColor(212, 92, 31));
    }
    painter.end();
    return path;
}

} // namespace vistrel::testing
