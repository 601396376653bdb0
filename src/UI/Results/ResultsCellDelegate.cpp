/*
 * Paints the table's cells from texts laid out beforehand. paint() sends names to paintName() and
 * handles the other columns itself; both take their pieces from laidOut() and hand them to
 * drawPieces(). A layout is looked up first by row and column, then by text, font and width, and
 * is made only when both miss. The model's signals drop what they make stale: a reset forgets the
 * rows, a data change only the cells it covers. Pieces and cache keys point at the delegate's own
 * font members, so they are valid only as long as the delegate.
 */
#include "UI/Results/ResultsCellDelegate.h"

#include "UI/Results/ResultsColours.h"
#include "UI/Theme/FileIconCache.h"
#include "UI/Theme/ThemeFonts.h"
#include "UI/Theme/VistrelTheme.h"
#include "UI/Widgets/GlyphImages.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>
#include <utility>

namespace vistrel {

namespace {

constexpr qreal labelMargin = 4;
constexpr int iconSize = 17;
constexpr qreal iconGap = 6;
constexpr char16_t ellipsis = u'\u2026';
constexpr std::string_view folderIconKey = "/"; // no extension holds a slash

QRectF contentRect(const QRect& cell) {
    return QRectF(cell).adjusted(ResultsCellDelegate::cellInset, 0, -ResultsCellDelegate::cellInset, 0);
}

QRectF labelRect(const QRect& cell) {
    return contentRect(cell).adjusted(labelMargin, 0, -labelMargin, 0);
}

// The label starts 4 + 4 + 17 + 6 = 31 pixels into the cell, past the icon, and ends 8 before its
// right edge, so a 280 wide column leaves 241 for the name.
QRectF nameLabelRect(const QRect& cell) {
    return contentRect(cell).adjusted(labelMargin + iconSize + iconGap, 0, -labelMargin, 0);
}

// Laid-out texts kept per half of their cache: a few screenfuls. Dropping a half of thousands made
// every twentieth page's paint two milliseconds longer.
constexpr size_t piecesPerHalf = 512;
// Images of the table's texts painted again: a few screenfuls of a full window.
constexpr size_t textImageBudget = size_t(4) << 20;

// The glyphs of the table's fonts in the colours of its columns, at their places within a pixel,
// kept while the application runs: a table made anew (after a detach of the preview) finds them
// drawn.
GlyphImages& tableGlyphs() {
    static GlyphImages glyphs(size_t(2) << 20);
    return glyphs;
}

// The baseline that centres the font's line in the rectangle.
qreal baselineIn(const QRectF& rect, const QFontMetricsF& metrics) {
    // In a rectangle from 0 to 25, an ascent of 12 and a descent of 3 leave 10 spare pixels, so
    // the baseline is at 5 + 12 = 17.
    return rect.top() + (rect.height() - metrics.ascent() - metrics.descent()) / 2 + metrics.ascent();
}

} // namespace

// Members are initialised in the order the class declares them. The badge's piece is laid out from
// the badge text and font, so both must stay declared before it. The model is kept by reference
// and must outlive the delegate.
ResultsCellDelegate::ResultsCellDelegate(const ResultsTableModel& model, QObject* parent)
    : QAbstractItemDelegate(parent), model_(model), name_(ThemeFonts::system(12.5)),
      nameMarked_(ThemeFonts::system(12.5, QFont::Bold)), badge_(ThemeFonts::system(10, QFont::Bold)),
      medium_(ThemeFonts::system(11.5, QFont::Medium)), regular_(ThemeFonts::system(11.5)),
      ext_(ThemeFonts::system(10.5, QFont::DemiBold)), pieces_(piecesPerHalf),
      images_(textImageBudget),
      badgeText_(model.contentBadge()), badgePiece_(layOut(badgeText_, badge_, Ink::badge)) {
    // After a reset a row number may stand for another item, so the layouts kept by row go. Those
    // kept by text stay correct and serve the new rows.
    connect(&model, &QAbstractItemModel::modelReset, this, [this] {
        laidOut_.clear();
        // The badge is laid out outside the text cache, so a changed text has to be noticed here.
        if (badgeText_ != model_.contentBadge()) {
            badgeText_ = model_.contentBadge();
            badgePiece_ = layOut(badgeText_, badge_, Ink::badge);
        }
        if (model_.items().empty()) {
            icons_.clear();
            pieces_.clear();
            images_.clear();
        }
    });
    connect(&model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                // Walks the rows held rather than the rows changed, so a large change costs no
                // more than the cached rows. A fresh cell has a forWidth of -1, which makes
                // laidOut() build it again when next painted.
                for (auto& [row, cells] : laidOut_) {
                    if (row < topLeft.row() || row > bottomRight.row()) continue;
                    for (int column = topLeft.column(); column <= bottomRight.column(); ++column)
                        cells[size_t(column)] = LaidOutCell{};
                }
            });
}

QSize ResultsCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), rowHeight};
}

// The date column that the model's date field names is set in medium, the other in regular;
// labelColour() makes the same choice. The result must be one of the members, since its address
// becomes part of the cache key.
const ResultsCellDelegate::Font& ResultsCellDelegate::labelFont(ResultsColumn column) const {
    switch (column) {
    case ResultsColumn::dateBucket:
        return medium_;
    case ResultsColumn::modifiedAt:
        return model_.dateField() == DateFieldMode::modified ? medium_ : regular_;
    case ResultsColumn::createdAt:
        return model_.dateField() == DateFieldMode::created ? medium_ : regular_;
    case ResultsColumn::ext:
        return ext_;
    case ResultsColumn::name:
        return name_;
    case ResultsColumn::size:
    case ResultsColumn::path:
        break;
    }
    return regular_;
}

// Columns that break out of the switch get the secondary colour. Colours are chosen at paint time
// and are not part of a laid-out piece, so a palette change leaves the layouts valid.
QColor ResultsCellDelegate::labelColour(ResultsColumn column, const ResultsRowTexts& row,
                                        const QPalette& palette) const {
    switch (column) {
    case ResultsColumn::dateBucket:
        return ResultsColours::bucket(row.bucket, palette);
    case ResultsColumn::modifiedAt:
        if (model_.dateField() == DateFieldMode::modified) return ResultsColours::label(palette);
        break;
    case ResultsColumn::createdAt:
        if (model_.dateField() == DateFieldMode::created) return ResultsColours::label(palette);
        break;
    case ResultsColumn::name:
        return ResultsColours::label(palette);
    case ResultsColumn::size:
    case ResultsColumn::ext:
    case ResultsColumn::path:
        break;
    }
    return ResultsColours::secondaryLabel(palette);
}

// Tries the plain layout first and falls back to Qt's when the font gives no plain line for the
// text. Only plain pieces get an image slot.
ResultsCellDelegate::Piece ResultsCellDelegate::layOut(const QString& text, const Font& font, Ink ink,
                                                       qreal shortenTo) {
    if (std::optional<UnshapedFont::Line> line = font.plain.line(text)) {
        // The shortened text may itself have no plain line, so the result is tested again below;
        // if it is empty, the full text goes on to Qt's layout, which shortens it anew.
        if (shortenTo >= 0 && line->width > shortenTo)
            line = font.plain.line(font.plain.elidedInMiddle(text, *line, shortenTo));
        if (line)
            return Piece{font.plain.glyphRun(*line), &font, line->width, ink,
                         std::make_shared<TextImages::Image>()};
    }
    QStaticText laidOut(shortenTo >= 0 ? font.metrics.elidedText(text, Qt::ElideMiddle, shortenTo) : text);
    laidOut.setTextFormat(Qt::PlainText); // a name is never markup
    // Prepared before the size is read, so that the width is measured in the font drawPieces()
    // sets.
    laidOut.prepare(QTransform(), font.font);
    const qreal width = laidOut.size().width();
    return Piece{std::move(laidOut), &font, width, ink, nullptr}; // drawn straight, shaped as laid out
}

// Gives the width layOut() would find for unshortened plain text, without building a piece.
qreal ResultsCellDelegate::advance(const QString& text, const Font& font) {
    const std::optional<UnshapedFont::Line> line = font.plain.line(text);
    return line ? line->width : font.metrics.horizontalAdvance(text);
}

QString ResultsCellDelegate::elidedInMiddle(const QString& text, const Font& font, qreal width) {
    const std::optional<UnshapedFont::Line> line = font.plain.line(text);
    return line ? font.plain.elidedInMiddle(text, *line, width)
                : font.metrics.elidedText(text, Qt::ElideMiddle, width);
}

// The key leaves out the ink because the font implies it: marked terms and the badge each have a
// font of their own, and the remaining fonts are used only for labels. A font shared between two
// inks would return pieces of the wrong colour. Callers copy the piece into their cell, so the
// cell does not depend on the entry staying cached.
const ResultsCellDelegate::Piece& ResultsCellDelegate::cachedPiece(const QString& text, const Font& font,
                                                                   qreal width, Ink ink) const {
    return pieces_.get(PieceKey{&font, width, text}, [&] { return layOut(text, font, ink, width); });
}

const ResultsCellDelegate::Font& ResultsCellDelegate::nameFont(Ink ink) const {
    switch (ink) {
    case Ink::marked:
        return nameMarked_;
    case Ink::badge:
        return badge_;
    case Ink::label:
        break;
    }
    return name_;
}

// The reference holds until a later call empties the rows or the model changes, so callers draw
// from it before asking for another cell.
const ResultsCellDelegate::LaidOutCell& ResultsCellDelegate::laidOut(int row, ResultsColumn column,
                                                                     qreal width) const {
    constexpr size_t maxRows = 256; // well above a screenful
    // Emptied only for a row not yet held: with 256 rows stored, repainting one of them keeps
    // everything, while a 257th starts over.
    if (laidOut_.size() >= maxRows && !laidOut_.contains(row)) laidOut_.clear();
    LaidOutCell& cell = laidOut_[row][size_t(column)];
    // An exact comparison is enough, since the same column width gives the same number again; a
    // resized column is laid out anew.
    if (cell.forWidth == width) return cell;
    // layOutName() adds to the width and the pieces, so both must start empty.
    cell = LaidOutCell{width, 0, {}};
    if (column == ResultsColumn::name) {
        layOutName(cell, row, width);
        return cell;
    }
    const Piece& piece = cachedPiece(model_.rowTexts(row).cells[size_t(column)], labelFont(column), width);
    cell.width = piece.width;
    cell.pieces.push_back(piece);
    return cell;
}

// A name too long for its cell is shortened in the middle together with its badge, as one line
// of text. The shortening measures in the plain name font, so it is told how much wider or
// narrower the marked terms and the badge are in their own fonts.
void ResultsCellDelegate::layOutName(LaidOutCell& cell, int rowIndex, qreal width) const {
    std::vector<StyledRun> runs;
    for (const NameRun& run : model_.rowTexts(rowIndex).nameRuns)
        runs.push_back({run.text, run.isMarked ? Ink::marked : Ink::label});
    // The badge joins as the last run, so it counts towards the width and is shortened with the
    // name.
    if (model_.items()[size_t(rowIndex)].matchedInContent)
        runs.push_back({model_.contentBadge(), Ink::badge});
    qreal otherFonts = 0;
    for (const StyledRun& run : runs) {
        const Piece& piece =
            run.ink == Ink::badge ? badgePiece_ : cachedPiece(run.text, nameFont(run.ink), -1, run.ink);
        // If a marked term is 40 wide in bold but 37 in the name font, and the badge 50 instead of
        // 56, the sum is 3 - 6 = -3, and a 200 wide cell is shortened to 203 as measured in the
        // name font.
        if (run.ink != Ink::label) otherFonts += piece.width - advance(run.text, name_);
        cell.width += piece.width;
        cell.pieces.push_back(piece);
    }
    if (cell.width <= width) return;
    QString whole;
    for (const StyledRun& run : runs)
        whole += run.text;
    // Marked terms much wider than in the name font could push the allowance below zero, which
    // layOut() takes to mean no shortening, so it stops at 0.
    const QString shortened = elidedInMiddle(whole, name_, std::max<qreal>(0, width - otherFonts));
    cell.width = 0;
    cell.pieces.clear();
    // The shortening may have cut into the badge too, so what is left of it is laid out as a text
    // of its own instead of taking the ready piece.
    for (const StyledRun& run : shortenedRuns(shortened, runs)) {
        cell.pieces.push_back(cachedPiece(run.text, nameFont(run.ink), -1, run.ink));
        cell.width += cell.pieces.back().width;
    }
}

// The runs of a middle-shortened text: the characters kept on either side of the ellipsis keep
// their ink; the ellipsis takes the ink of the character before it.
std::vector<ResultsCellDelegate::StyledRun>
ResultsCellDelegate::shortenedRuns(const QString& shortened, const std::vector<StyledRun>& runs) {
    // One ink for each character of the unshortened text, so that a position in it gives the ink
    // directly.
    std::vector<Ink> inks;
    for (const StyledRun& run : runs)
        inks.insert(inks.end(), size_t(run.text.size()), run.ink);
    const qsizetype cut = shortened.indexOf(QChar(ellipsis));
    // The tail is counted back from the end. Ten characters shortened to three, an ellipsis and
    // two have the cut at 3 and the tail at 10 - (6 - 3 - 1) = 8, so position 4 takes the ink of
    // character 8.
    const qsizetype tailStart = qsizetype(inks.size()) - (shortened.size() - cut - 1);
    auto inkAt = [&](qsizetype i) {
        // Without an ellipsis the positions match the full text; the min keeps a longer text
        // within the inks.
        if (cut < 0 || i < cut) return inks[size_t(std::min(i, qsizetype(inks.size()) - 1))];
        // An ellipsis at the very start has no character before it and takes the first ink.
        if (i == cut) return inks[size_t(std::max<qsizetype>(cut - 1, 0))];
        return inks[size_t(tailStart + i - cut - 1)];
    };
    std::vector<StyledRun> result;
    for (qsizetype i = 0; i < shortened.size(); ++i) {
        const Ink ink = inkAt(i);
        // A new run starts only where the ink changes, which keeps the number of pieces to lay out
        // and draw small.
        if (result.empty() || result.back().ink != ink) result.push_back({QString(), ink});
        result.back().text += shortened[i];
    }
    return result;
}

void ResultsCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    // The row is used below to index the model's items, so a row the model does not have must stop
    // here.
    if (!model_.isRow(index.row())) return;
    const auto column = ResultsColumn(index.column());
    if (column == ResultsColumn::name) {
        paintName(painter, option, index.row());
        return;
    }
    const QRectF rect = labelRect(option.rect);
    const LaidOutCell& cell = laidOut(index.row(), column, rect.width());
    qreal x = rect.left();
    // Sizes end at the right edge and extensions are centred: in a 60 wide column the label has 44
    // pixels, so a 20 wide text starts 12 in. The other columns start at the left.
    if (column == ResultsColumn::size) x = rect.right() - cell.width;
    if (column == ResultsColumn::ext) x = rect.left() + (rect.width() - cell.width) / 2;
    drawPieces(painter, cell.pieces, x, baselineIn(rect, labelFont(column).metrics),
               labelColour(column, model_.rowTexts(index.row()), option.palette), option.palette);
}

void ResultsCellDelegate::paintName(QPainter* painter, const QStyleOptionViewItem& option,
                                    int rowIndex) const {
    const SearchResultItem& item = model_.items()[size_t(rowIndex)];
    const QRectF content = contentRect(option.rect);
    const QPixmap& icon = iconPixmap(item, painter->device()->devicePixelRatioF());
    painter->drawPixmap(
        QPointF(content.left() + labelMargin, std::round(content.center().y() - iconSize / 2.0)), icon);

    const QRectF label = nameLabelRect(option.rect);
    const LaidOutCell& cell = laidOut(rowIndex, ResultsColumn::name, label.width());
    // A shortened name measured in one font and drawn in several may still overhang by a little.
    const bool overflows = cell.width > label.width();
    // Clipping is set up only when needed, and the same constant decides the restore, so save and
    // restore stay paired.
    if (overflows) {
        painter->save();
        painter->setClipRect(label);
    }
    drawPieces(painter, cell.pieces, label.left(), baselineIn(label, name_.metrics),
               ResultsColours::label(option.palette), option.palette);
    if (overflows) painter->restore();
}

// Every piece sits on the same baseline, in the font it was laid out in (any other font would make
// the painter lay it out again).
void ResultsCellDelegate::drawPieces(QPainter* painter, const std::vector<Piece>& pieces, qreal x,
                                     qreal baseline, const QColor& labelColour,
                                     const QPalette& palette) const {
    for (const Piece& piece : pieces) {
        const QColor colour = piece.ink == Ink::label    ? labelColour
                              : piece.ink == Ink::marked ? VistrelTheme::nsAccentLight()
                                                         : ResultsColours::systemOrange(palette);
        const QPointF origin(x, baseline);
        // Moved on before either way of drawing, because the glyph branch leaves the loop body
        // early.
        x += piece.width;
        if (const auto* glyphs = std::get_if<QGlyphRun>(&piece.text)) {
            const auto draw = [glyphs, &colour](QPainter* onto, QPointF at) {
                tableGlyphs().draw(onto, *glyphs, at, colour);
            };
            // Two pixels around the glyphs' outlines hold their smoothed edges.
            const auto box = [glyphs] { return glyphs->boundingRect().adjusted(-2, -2, 2, 2); };
            // When no image is painted, the glyphs are drawn directly at the same origin.
            if (!images_.paint(painter, piece.image, origin, colour, box, draw)) draw(painter, origin);
            continue;
        }
        painter->setFont(piece.font->font);
        painter->setPen(colour);
        // Static text is placed by its top left corner and glyph runs by their baseline; taking
        // off the ascent lines the two up.
        painter->drawStaticText(QPointF(origin.x(), baseline - piece.font->metrics.ascent()),
                                std::get<QStaticText>(piece.text));
    }
}

const QPixmap& ResultsCellDelegate::iconPixmap(const SearchResultItem& item, qreal devicePixelRatio) const {
    // The key holds no ratio, so pixmaps made for another screen scale must go before the lookup.
    // The initial ratio of 0 makes the first call record the real one.
    if (devicePixelRatio != iconRatio_) {
        icons_.clear();
        iconRatio_ = devicePixelRatio;
    }
    // Files with the same extension share the icon of the first one painted. The key is a view,
    // and a string is built from it only when a new icon is stored.
    const std::string_view key = item.isDirectory ? folderIconKey : std::string_view(item.ext);
    if (auto found = icons_.find(key); found != icons_.end()) return found->second;
    // Painted rather than asked for a pixmap: the icon scales to fit, keeping its proportions, and
    // an engine that only paints still gives a clean transparent background.
    QPixmap pixmap(QSize(iconSize, iconSize) * devicePixelRatio);
    // Set before painting, so that the painter works in logical pixels: at a ratio of 2 the pixmap
    // is 34 by 34 and the 17 by 17 rectangle below fills it.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    FileIconCache::shared().icon(item).paint(&painter, QRect(0, 0, iconSize, iconSize));
    // The painter must let go of the pixmap before it is moved into the map.
    painter.end();
    return icons_.emplace(std::string(key), std::move(pixmap)).first->second;
}

bool ResultsCellDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                    const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() != QEvent::ToolTip || !model_.isRow(index.row()))
        return QAbstractItemDelegate::helpEvent(event, view, option, index);
    const auto column = ResultsColumn(index.column());
    QString tip;
    if (column == ResultsColumn::name || column == ResultsColumn::path) {
        tip = model_.data(index, Qt::ToolTipRole).toString();
    } else {
        const QString& text = model_.rowTexts(index.row()).cells[size_t(column)];
        // Measures the full text against the label's width, so a label that fits gets no tooltip.
        if (labelFont(column).metrics.horizontalAdvance(text) > labelRect(option.rect).width()) tip = text;
    }
    // Takes away a tip still showing from a neighbouring cell.
    if (tip.isEmpty()) {
        QToolTip::hideText();
    } else {
        // With the cell's rectangle given, the tip disappears once the pointer leaves the cell.
        QToolTip::showText(event->globalPos(), tip, view->viewport(), option.rect);
    }
    return true;
}

} // namespace vistrel
