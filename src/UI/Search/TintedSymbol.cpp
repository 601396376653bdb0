/*
 * Recolours a themed icon by painting over its pixmap.
 */
#include "UI/Search/TintedSymbol.h"

#include "UI/Theme/SymbolIcons.h"

#include <QPainter>

namespace vistrel {

QPixmap tintedSymbol(std::string_view symbolName, int size, const QColor& colour, qreal devicePixelRatio) {
    QPixmap pixmap = symbolIcon(symbolName).pixmap(QSize(size, size), devicePixelRatio);
    QPainter painter(&pixmap);
    // SourceIn scales the fill by the alpha already in the pixmap, so transparent parts stay empty
    // and smoothed edges stay smooth.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRect(QPoint(), pixmap.size()), colour);
    return pixmap;
}

} // namespace vistrel
