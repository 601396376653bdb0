// Feeds arbitrary bytes, as a file, to the preview's own PNG decoder: whatever the file holds, it
// must decline or decode within its buffers.
#include "UI/Preview/PngPreviewDecoder.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("input.png"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();
    for (const QSize target : {QSize(320, 240), QSize(1, 1)})
        vistrel::decodePngPreview(path, target);
    return 0;
}
