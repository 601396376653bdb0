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
        if (model_.items().empty()) icons_.clear();
    });
}

QSize ResultsCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), rowHeight};
}

ResultsCellDelegate::LabelStyle ResultsCellDelegate::labelStyle(ResultsColumn column,
                                                                const ResultsRowTexts& row,
                                                                const QPalette& palette) const {
    const QColor secondary = ResultsColours::secondaryLabel(palette);
    auto dateStyle = [&](DateFieldMode shown) {
        const bool isActive = model_.dateField() == shown;
        return LabelStyle{isActive ? &medium_ : &regular_,
                          isActive ? ResultsColours::label(palette) : secondary, Qt::AlignLeft};
    };
    switch (column) {
    case ResultsColumn::dateBucket:
        return {&medium_, ResultsColours::bucket(row.bucket, palette), Qt::AlignLeft};
    case ResultsColumn::modifiedAt:
        return dateStyle(DateFieldMode::modified);
    case ResultsColumn::createdAt:
        return dateStyle(DateFieldMode::created);
    case ResultsColumn::size:
        return {&regular_, secondary, Qt::AlignRight};
    case ResultsColumn::ext:
        return {&ext_, secondary, Qt::AlignHCenter};
    case ResultsColumn::name:
    case ResultsColumn::path:
        break;
    }
    return {&regular_, secondary, Qt::AlignLeft};
}

void ResultsCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    if (!model_.isRow(index.row())) return;
    const auto column = ResultsColumn(index.column());
    if (column == ResultsColumn::name) {
        paintName(painter, option, index.row());
        return;
    }
    const ResultsRowTexts& row = model_.rowTexts(index.row());
    const QString& text = row.cells[size_t(column)];
    const LabelStyle style = labelStyle(column, row, option.palette);
    const QFontMetricsF& metrics = style.font->metrics;
    const QRectF rect = labelRect(option.rect);

    QString shortened;
    const QString* shown = &text;
    qreal width = metrics.horizontalAdvance(text);
    if (width > rect.width()) {
        shortened = metrics.elidedText(text, Qt::ElideMiddle, rect.width());
        shown = &shortened;
        width = metrics.horizontalAdvance(shortened);
    }
    qreal x = rect.left();
    if (style.alignment & Qt::AlignRight) x = rect.right() - width;
    if (style.alignment & Qt::AlignHCenter) x = rect.left() + (rect.width() - width) / 2;
    painter->setFont(style.font->font);
    painter->setPen(style.colour);
    painter->drawText(QPointF(x, baselineIn(rect, metrics)), *shown);
}

void ResultsCellDelegate::paintName(QPainter* painter, const QStyleOptionViewItem& option,
                                    int rowIndex) const {
    const SearchResultItem& item = model_.items()[size_t(rowIndex)];
    const ResultsRowTexts& row = model_.rowTexts(rowIndex);
    const QRectF content = contentRect(option.rect);

    const QPixmap& icon = iconPixmap(item, painter->device()->devicePixelRatioF());
    painter->drawPixmap(
        QPointF(content.left() + labelMargin, std::round(content.center().y() - iconSize / 2.0)), icon);

    const QRectF label = nameLabelRect(option.rect);
    const qreal badgeWidth =
        item.matchedInContent ? badge_.metrics.horizontalAdvance(model_.contentBadge()) : 0;
    qreal nameWidth = 0;
    for (const NameRun& run : row.nameRuns)
        nameWidth += (run.isMarked ? nameMarked_ : name_).metrics.horizontalAdvance(run.text);
    const qreal baseline = baselineIn(label, name_.metrics);
    const QColor text = ResultsColours::label(option.palette);

    if (nameWidth + badgeWidth <= label.width()) {
        paintNameRuns(painter, row.nameRuns, label.left(), baseline, text);
    } else {
        // Too narrow: shorten the name in the middle and keep the badge whole. Marked runs are
        // wider in bold, so the plain text is shortened by that much more.
        qreal boldExtra = 0;
        for (const NameRun& run : row.nameRuns)
            if (run.isMarked)
                boldExtra += nameMarked_.metrics.horizontalAdvance(run.text) -
                             name_.metrics.horizontalAdvance(run.text);
        const QString& name = row.cells[size_t(ResultsColumn::name)];
        const QString shortened = name_.metrics.elidedText(
            name, Qt::ElideMiddle, std::max<qreal>(0, label.width() - badgeWidth - boldExtra));
        const std::vector<NameRun> runs = shortenedRuns(shortened, row.nameRuns, name.size());
        nameWidth = 0;
        for (const NameRun& run : runs)
            nameWidth += (run.isMarked ? nameMarked_ : name_).metrics.horizontalAdvance(run.text);
        painter->save();
        painter->setClipRect(label);
        paintNameRuns(painter, runs, label.left(), baseline, text);
        painter->restore();
    }
    if (item.matchedInContent) {
        painter->setFont(badge_.font);
        painter->setPen(ResultsColours::systemOrange(option.palette));
        painter->drawText(QPointF(label.left() + nameWidth, baseline), model_.contentBadge());
    }
}

void ResultsCellDelegate::paintNameRuns(QPainter* painter, const std::vector<NameRun>& runs, qreal x,
                                        qreal baseline, const QColor& colour) const {
    for (const NameRun& run : runs) {
        const Font& font = run.isMarked ? nameMarked_ : name_;
        painter->setFont(font.font);
        painter->setPen(run.isMarked ? VistrelTheme::nsAccentLight() : colour);
        painter->drawText(QPointF(x, baseline), run.text);
        x += font.metrics.horizontalAdvance(run.text);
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
    const ResultsRowTexts& row = model_.rowTexts(index.row());
    QString tip;
    if (column == ResultsColumn::name || column == ResultsColumn::path) {
        tip = model_.data(index, Qt::ToolTipRole).toString();
    } else {
        const QString& text = row.cells[size_t(column)];
        const LabelStyle style = labelStyle(column, row, option.palette);
        if (style.font->metrics.horizontalAdvance(text) > labelRect(option.rect).width()) tip = text;
    }
    if (tip.isEmpty()) {
        QToolTip::hideText();
    } else {
        QToolTip::showText(event->globalPos(), tip, view->viewport(), option.rect);
    }
    return true;
}

} // namespace vistrel
