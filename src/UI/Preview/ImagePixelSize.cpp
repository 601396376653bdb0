#include "UI/Preview/ImagePixelSize.h"

#include <QFile>
#include <QImageReader>

namespace vistrel {

std::optional<QString> imagePixelSizeText(const std::string& path) {
    QImageReader reader(QFile::decodeName(path.c_str()));
    // A drawing has no pixel size of its own, and its size is known only after parsing all of it.
    if (reader.format().startsWith("svg")) return std::nullopt;
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) return std::nullopt;
    return QString::number(size.width()) + QStringLiteral(" × ") + QString::number(size.height()) +
           QStringLiteral(" px");
}

} // namespace vistrel
