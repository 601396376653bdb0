#include "UI/Results/ResultsCellDelegate.h"

#include "UI/Results/ResultsColours.h"
#include "UI/Theme/FileIconCache.h"
#include "UI/Theme/ThemeFonts.h"
#include "UI/Theme/VistrelTheme.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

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

QRectF nameLabelRect(const QRect& cell) {
    return contentRect(cell).adjusted(labelMargin + iconSize + iconGap, 0, -labelMargin, 0);
}

// The baseline that centres the font's line in the rectangle.
qreal baselineIn(const QRectF& rect, const QFontMetricsF& metrics) {
    return rect.top() + (rect.height() - metrics.ascent() - metrics.descent()) / 2 + metrics.ascent();
}

// The runs of a middle-shortened name: the marks of the characters kept on either side of the
// ellipsis stay where they were.
std::vector<NameRun> shortenedRuns(const QString& shortened, const std::vector<NameRun>& runs,
                                   qsizetype nameLength) {
    const qsizetype cut = shortened.indexOf(QChar(ellipsis));
    if (cut < 0) return {{shortened, false}};
    std::vector<bool> marked(size_t(nameLength), false);
    qsizetype at = 0;
    for (const NameRun& run : runs) {
        for (qsizetype i = 0; i < run.text.size(); ++i)
            marked[size_t(at + i)] = run.isMarked;
        at += run.text.size();
    }
    const qsizetype tailStart = nameLength - (shortened.size() - cut - 1);
    std::vector<NameRun> result;
    for (qsizetype i = 0; i < shortened.size(); ++i) {
        const bool isMarked =
            i < cut ? marked[size_t(i)] : i > cut && marked[size_t(tailStart + i - cut - 1)];
        if (result.empty() || result.back().isMarked != isMarked) result.push_back({QString(), isMarked});
        result.back().text += shortened[i];
    }
    return result;
}

} // namespace

ResultsCellDelegate::ResultsCellDelegate(const ResultsTableModel& model, QObject* parent)
    : QAbstractItemDelegate(parent), model_(model), name_(ThemeFonts::system(12.5)),
      nameMarked_(ThemeFonts::system(12.5, QFont::Bold)), badge_(ThemeFonts::system(10, QFont::Bold)),
      medium_(ThemeFonts::system(11.5, QFont::Medium)), regular_(ThemeFonts::system(11.5)),
      ext_(ThemeFonts::system(10.5, QFont::DemiBold)) {
    connect(&model, &QAbstractItemModel::modelReset, this, [this] {
        laidOut_.clear();
        badgePiece_ = layOut(model_.contentBadge(), badge_);
        if (model_.items().empty()) icons_.clear();
    });
}

QSize ResultsCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), rowHeight};
}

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

ResultsCellDelegate::Piece ResultsCellDelegate::layOut(const QString& text, const Font& font) const {
    Piece piece{QStaticText(text), &font};
    piece.text.setTextFormat(Qt::PlainText); // a name is never markup
    piece.text.prepare(QTransform(), font.font);
    piece.width = piece.text.size().width();
    return piece;
}

const ResultsCellDelegate::LaidOutCell& ResultsCellDelegate::laidOut(int row, ResultsColumn column,
                                                                     qreal width) const {
    constexpr size_t maxRows = 256; // well above a screenful
    if (laidOut_.size() >= maxRows && !laidOut_.contains(row)) laidOut_.clear();
    LaidOutCell& cell = laidOut_[row][size_t(column)];
    if (cell.forWidth == width) return cell;
    cell = LaidOutCell{width, 0, {}};
    const ResultsRowTexts& texts = model_.rowTexts(row);
    if (column == ResultsColumn::name) {
        layOutName(cell, texts, width);
        return cell;
    }
    const QString& text = texts.cells[size_t(column)];
    const Font& font = labelFont(column);
    Piece piece = layOut(text, font);
    if (piece.width > width) piece = layOut(font.metrics.elidedText(text, Qt::ElideMiddle, width), font);
    cell.width = piece.width;
    cell.pieces.push_back(std::move(piece));
    return cell;
}

// A name too long for its cell is shortened in the middle. Marked runs are wider in bold, so the
// plain text is shortened by that much more.
void ResultsCellDelegate::layOutName(LaidOutCell& cell, const ResultsRowTexts& row, qreal width) const {
    qreal boldExtra = 0;
    for (const NameRun& run : row.nameRuns) {
        Piece piece = layOut(run.text, run.isMarked ? nameMarked_ : name_);
        piece.isMarked = run.isMarked;
        if (run.isMarked) boldExtra += piece.width - name_.metrics.horizontalAdvance(run.text);
        cell.width += piece.width;
        cell.pieces.push_back(std::move(piece));
    }
    if (cell.width <= width) return;
    const QString& name = row.cells[size_t(ResultsColumn::name)];
    const QString shortened =
        name_.metrics.elidedText(name, Qt::ElideMiddle, std::max<qreal>(0, width - boldExtra));
    cell.width = 0;
    cell.pieces.clear();
    for (const NameRun& run : shortenedRuns(shortened, row.nameRuns, name.size())) {
        Piece piece = layOut(run.text, run.isMarked ? nameMarked_ : name_);
        piece.isMarked = run.isMarked;
        cell.width += piece.width;
        cell.pieces.push_back(std::move(piece));
    }
}

void ResultsCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    if (!model_.isRow(index.row())) return;
    const auto column = ResultsColumn(index.column());
    if (column == ResultsColumn::name) {
        paintName(painter, option, index.row());
        return;
    }
    const QRectF rect = labelRect(option.rect);
    const LaidOutCell& cell = laidOut(index.row(), column, rect.width());
    qreal x = rect.left();
    if (column == ResultsColumn::size) x = rect.right() - cell.width;
    if (column == ResultsColumn::ext) x = rect.left() + (rect.width() - cell.width) / 2;
    const Font& font = labelFont(column);
    const qreal top = baselineIn(rect, font.metrics) - font.metrics.ascent();
    drawPieces(painter, cell.pieces, x, top,
               labelColour(column, model_.rowTexts(index.row()), option.palette));
}

void ResultsCellDelegate::paintName(QPainter* painter, const QStyleOptionViewItem& option,
                                    int rowIndex) const {
    const SearchResultItem& item = model_.items()[size_t(rowIndex)];
    const QRectF content = contentRect(option.rect);
    const QPixmap& icon = iconPixmap(item, painter->device()->devicePixelRatioF());
    painter->drawPixmap(
        QPointF(content.left() + labelMargin, std::round(content.center().y() - iconSize / 2.0)), icon);

    // The badge stays whole; the name takes the rest.
    const QRectF label = nameLabelRect(option.rect);
    const qreal badgeWidth = item.matchedInContent ? badgePiece_.width : 0;
    const LaidOutCell& cell = laidOut(rowIndex, ResultsColumn::name, label.width() - badgeWidth);
    const qreal top = baselineIn(label, name_.metrics) - name_.metrics.ascent();
    const bool overflows = cell.width > label.width() - badgeWidth;
    if (overflows) {
        painter->save();
        painter->setClipRect(label);
    }
    drawPieces(painter, cell.pieces, label.left(), top, ResultsColours::label(option.palette));
    if (overflows) painter->restore();
    if (item.matchedInContent) {
        const qreal badgeTop = baselineIn(label, name_.metrics) - badge_.metrics.ascent();
        painter->setFont(badge_.font);
        painter->setPen(ResultsColours::systemOrange(option.palette));
        painter->drawStaticText(QPointF(label.left() + cell.width, badgeTop), badgePiece_.text);
    }
}

void ResultsCellDelegate::drawPieces(QPainter* painter, const std::vector<Piece>& pieces, qreal x, qreal top,
                                     const QColor& colour) {
    for (const Piece& piece : pieces) {
        // Drawn in the font it was laid out in, or the painter lays it out again.
        painter->setFont(piece.font->font);
        painter->setPen(piece.isMarked ? VistrelTheme::nsAccentLight() : colour);
        painter->drawStaticText(QPointF(x, top), piece.text);
        x += piece.width;
    }
}

const QPixmap& ResultsCellDelegate::iconPixmap(const SearchResultItem& item, qreal devicePixelRatio) const {
    if (devicePixelRatio != iconRatio_) {
        icons_.clear();
        iconRatio_ = devicePixelRatio;
    }
    const std::string_view key = item.isDirectory ? folderIconKey : std::string_view(item.ext);
    if (auto found = icons_.find(key); found != icons_.end()) return found->second;
    // Painted rather than asked for a pixmap: the icon scales to fit, keeping its proportions, and
    // an engine that only paints still gives a clean transparent background.
    QPixmap pixmap(QSize(iconSize, iconSize) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    FileIconCache::shared().icon(item).paint(&painter, QRect(0, 0, iconSize, iconSize));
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
        if (labelFont(column).metrics.horizontalAdvance(text) > labelRect(option.rect).width()) tip = text;
    }
    if (tip.isEmpty()) {
        QToolTip::hideText();
    } else {
        QToolTip::showText(event->globalPos(), tip, view->viewport(), option.rect);
    }
    return true;
}

} // namespace vistrel
