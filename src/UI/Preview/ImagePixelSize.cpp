#include "UI/Preview/ImagePixelSize.h"

#include <QFile>
#include <QImageReader>

namespace vistrel {

std::optional<QString> imagePixelSizeText(const std::string& path) {
    QImageReader reader(QFile::decodeName(path.c_str()));
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) return std::nullopt;
    return QString::number(size.width()) + QStringLiteral(" × ") + QString::number(size.height()) +
           QStringLiteral(" px");
}

} // namespace vistrel
