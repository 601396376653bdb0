/*
 * Turns a symbol name into an icon by way of a sorted table. symbolIcon() finds the entry and asks
 * the icon theme for it, with an engine that draws the entry's glyph as the fallback.
 * tintedSymbol() builds on that icon and recolours its pixels, so it works alike for theme icons
 * and glyphs.
 */
#include "UI/Theme/SymbolIcons.h"

#include "UI/Theme/DrawnIcons.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include <array>
#include <cmath>

namespace vistrel {

namespace {

struct Symbol {
    std::string_view name;
    // Read as Latin-1 when the icon is made, so it must stay plain ASCII.
    const char* themeName;
    const char16_t* glyph; // drawn when the theme has no icon of that name
};

// Sorted by name for the binary search below.
constexpr std::array symbols{
    Symbol{"archivebox.fill", "package-x-generic", u"▣"},
    Symbol{"arrow.clockwise", "view-refresh-symbolic", u"↻"},
    Symbol{"arrow.right.circle.fill", "go-next", u"➜"},
    Symbol{"arrow.triangle.2.circlepath", "view-refresh-symbolic", u"⟳"},
    Symbol{"arrow.up.forward.app", "document-open", u"↗"},
    Symbol{"calendar.badge.plus", "appointment-new", u"▦"},
    Symbol{"checkmark", "object-select-symbolic", u"✓"},
    Symbol{"checkmark.circle.fill", "emblem-default", u"✓"},
    Symbol{"checkmark.shield.fill", "security-high", u"✓"},
    Symbol{"checkmark.square.fill", "checkbox-checked-symbolic", u"☑"},
    Symbol{"chevron.left.forwardslash.chevron.right", "text-x-script", u"‹/›"},
    Symbol{"doc.fill", "text-x-generic", u"▤"},
    Symbol{"doc.on.doc", "edit-copy", u"❐"},
    Symbol{"doc.text.fill", "x-office-document", u"▤"},
    Symbol{"doc.text.magnifyingglass", "edit-find", u"⌕"},
    Symbol{"externaldrive.badge.checkmark", "drive-removable-media", u"⛁"},
    Symbol{"externaldrive.fill", "drive-harddisk-symbolic", u"⛁"},
    Symbol{"externaldrive.fill.badge.checkmark", "drive-removable-media-symbolic", u"⛁"},
    Symbol{"eye.square", "view-reveal-symbolic", u"◉"},
    Symbol{"film.fill", "video-x-generic", u"▶"},
    Symbol{"folder", "folder", u"▭"},
    Symbol{"folder.badge.gearshape", "folder-templates", u"▭"},
    Symbol{"folder.fill", "folder", u"▬"},
    Symbol{"globe", "preferences-desktop-locale-symbolic", u"◍"},
    Symbol{"house.fill", "user-home-symbolic", u"⌂"},
    Symbol{"internaldrive.fill", "drive-harddisk", u"⛁"},
    Symbol{"magnifyingglass", "edit-find", u"⌕"},
    Symbol{"music.note", "audio-x-generic", u"♪"},
    Symbol{"pencil.and.outline", "document-edit-symbolic", u"✎"},
    Symbol{"photo.fill", "image-x-generic", u"▨"},
    Symbol{"pip.enter", "view-restore", u"⬒"},
    Symbol{"pip.exit", "window-new", u"❐"},
    Symbol{"plus", "list-add", u"+"},
    Symbol{"plus.circle.fill", "list-add", u"⊕"},
    Symbol{"questionmark.circle", "help-faq-symbolic", u"?"},
    Symbol{"sidebar.right", "view-dual-symbolic", u"◨"},
    Symbol{"slider.horizontal.3", "preferences-system", u"≡"},
    Symbol{"sparkle.magnifyingglass", "system-search", u"⌕"},
    Symbol{"square", "checkbox-symbolic", u"☐"},
    Symbol{"square.grid.2x2", "view-grid-symbolic", u"▦"},
    Symbol{"trash", "user-trash", u"🗑"},
    Symbol{"waveform", "audio-x-generic", u"∿"},
    Symbol{"xmark.circle.fill", "window-close", u"✕"},
};

// Runs at compile time. The comparison is strict, so a repeated name stops the build just as a
// misplaced one does; without this order the binary search could miss entries that are there.
constexpr bool sortedByName() {
    for (size_t i = 1; i < symbols.size(); ++i)
        if (!(symbols[i - 1].name < symbols[i].name)) return false;
    return true;
}
static_assert(sortedByName());

// The search gives the first name not less than the one asked for, which may be a different name
// or the end of the table, hence the test for equality. An unknown name gives null.
const Symbol* findSymbol(std::string_view name) {
    auto it = std::lower_bound(symbols.begin(), symbols.end(), name,
                               [](const Symbol& symbol, std::string_view key) { return symbol.name < key; });
    return it != symbols.end() && it->name == name ? &*it : nullptr;
}

// A glyph drawn in the text colour, scaled to the icon's box.
class GlyphIconEngine : public PaintedIconEngine {
  public:
    explicit GlyphIconEngine(QString glyph) : glyph_(std::move(glyph)) {}

    void draw(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        painter->save();
        painter->setRenderHint(QPainter::TextAntialiasing);
        // Read at each drawing, not stored. The base class keys its pixmaps by the palette, so a
        // change of colours leads to a new drawing.
        const QPalette palette = QGuiApplication::palette();
        painter->setPen(palette.color(mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active,
                                      QPalette::WindowText));
        QFont font = painter->font();
        // The glyph takes 80 percent of the height, so 20 pixels give a font of 16. Below 8 pixels
        // the floor of 6 takes over.
        font.setPixelSize(qMax(6, int(rect.height() * 0.8)));
        painter->setFont(font);
        painter->drawText(rect, Qt::AlignCenter, glyph_);
        painter->restore();
    }

    QIconEngine* clone() const override { return new GlyphIconEngine(glyph_); }

  private:
    QString glyph_;
};

} // namespace

QPixmap tintedSymbol(std::string_view symbolName, int side, const QColor& colour, qreal devicePixelRatio) {
    // Rounded up so that no part of the symbol lacks pixels: a side of 13 at ratio 1.5 is 19.5,
    // which becomes 20.
    const QSize pixels(int(std::ceil(side * devicePixelRatio)), int(std::ceil(side * devicePixelRatio)));
    QPixmap pixmap = symbolIcon(symbolName).pixmap(pixels);
    // An icon may hand back another size than the one asked for. Scaling keeps its proportions, so
    // a symbol that is not square stays shorter on one side.
    if (pixmap.size() != pixels)
        pixmap = pixmap.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&pixmap);
    // This mode keeps the alpha already in the pixmap and replaces the colour, so soft edges stay
    // soft and the empty background stays empty.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), colour);
    painter.end();
    // Tells Qt how dense the pixels are: 26 pixels at ratio 2 lay out as 13.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

void installIconThemeFallback() {
    // A fallback theme that is already set stays in place, unless it is hicolor, which is treated
    // as if none were set.
    if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == QLatin1String("hicolor"))
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
}

QIcon symbolIcon(std::string_view symbolName) {
    const Symbol* symbol = findSymbol(symbolName);
    const QString glyph = QString::fromUtf16(symbol ? symbol->glyph : u"?");
    // The icon takes ownership of the engine. It is made for known names too, because the theme
    // lookup needs it as its fallback.
    QIcon drawn(new GlyphIconEngine(glyph));
    return symbol ? QIcon::fromTheme(QString::fromLatin1(symbol->themeName), drawn) : drawn;
}

} // namespace vistrel
