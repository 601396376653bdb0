#include "UI/Results/ResultsTableModel.h"

#include "Localization/Formatters.h"
#include "UI/Filters/ViewStyle.h"

#include <QMimeData>
#include <QUrl>

#include <chrono>
#include <set>
#include <utility>

namespace vistrel {

namespace {

std::vector<NameRun> nameRuns(const QString& name, const QStringList& terms) {
    const std::vector<TextRange> ranges = highlightRanges(name, terms);
    if (ranges.empty()) return {{name, false}};
    std::vector<NameRun> runs;
    qsizetype at = 0;
    for (const TextRange& range : ranges) {
        if (range.start > at) runs.push_back({name.mid(at, range.start - at), false});
        runs.push_back({name.mid(range.start, range.length), true});
        at = range.start + range.length;
    }
    if (at < name.size()) runs.push_back({name.mid(at), false});
    return runs;
}

} // namespace

ResultsTableModel::ResultsTableModel(QObject* parent)
    : QAbstractTableModel(parent), thresholds_(DateThresholds::current()) {}

ResultsTableModel::~ResultsTableModel() = default;

bool ResultsTableModel::update(SharedResults results, const QString& query, DateFieldMode dateField,
                               AppLanguage language) {
    // A new query reloads whatever the results: while typing, the lists are not compared at all.
    const bool sameContext = query == query_ && dateField == dateField_ && language == language_;
    if (sameContext && (results == items_ || *results == *items_)) {
        items_ = std::move(results); // an equal list published anew: the older one can go
        return false;
    }

    if (language == language_ && dateField == dateField_ && !results->empty() &&
        results->size() == items_->size()) {
        reloadInPlace(std::move(results), query);
        return true;
    }

    beginResetModel();
    if (language == language_ && !results->empty()) {
        keepFormattedRows();
    } else {
        previousRows_.clear();
    }
    items_ = std::move(results);
    query_ = query;
    dateField_ = dateField;
    if (language != language_ || contentBadge_.isEmpty()) {
        language_ = language;
        const L10n texts(language_);
        contentBadge_ = QStringLiteral("  [") + ViewStyle::qtext(texts.matchedInContentBadge()) + u']';
        for (DateDivisionBucket bucket : allDateBuckets)
            bucketTitles_[size_t(bucket)] = ViewStyle::qtext(texts.dateBucketTitle(bucket));
    }
    takeCurrentThresholds();
    terms_ = highlightTerms(query_);
    rows_.clear();
    rows_.resize(items_->size());
    endResetModel();
    return true;
}

void ResultsTableModel::setHeaderTitles(SortColumn sortColumn, bool ascending, const L10n& texts) {
    int firstChanged = -1;
    int lastChanged = -1;
    for (const ResultsColumnSpec& spec : resultsColumns) {
        QString title = ViewStyle::qtext(columnTitle(spec.column, texts));
        if (sortColumnOf(spec.column) == sortColumn) title += ascending ? u" ▲" : u" ▼";
        const int section = int(spec.column);
        if (title == titles_[size_t(section)]) continue;
        titles_[size_t(section)] = std::move(title);
        if (firstChanged < 0) firstChanged = section;
        lastChanged = section;
    }
    if (firstChanged >= 0) emit headerDataChanged(Qt::Horizontal, firstChanged, lastChanged);
}

// A list as long as the one shown keeps its rows: only the cells that change are reported, so the
// table paints no more than those. While a query is typed the same files often stay on screen, and
// of them only the marked names change.
void ResultsTableModel::reloadInPlace(SharedResults results, const QString& query) {
    const std::vector<RowRange> otherRows = rowsShowingOtherResults(*results);
    keepFormattedRows();
    const SharedResults shown = std::exchange(items_, std::move(results));
    const bool marksChange = query != query_;
    query_ = query;
    terms_ = highlightTerms(query_);
    const bool bucketsMayChange = takeCurrentThresholds();
    for (std::unique_ptr<ResultsRowTexts>& row : rows_)
        row.reset();

    const int lastRow = rowCount() - 1;
    const auto reportColumn = [&](ResultsColumn column) {
        emit dataChanged(index(0, int(column)), index(lastRow, int(column)));
    };
    if (marksChange) reportColumn(ResultsColumn::name);
    if (bucketsMayChange) reportColumn(ResultsColumn::dateBucket);
    for (const RowRange& rows : otherRows)
        emit dataChanged(index(rows.first, 0), index(rows.last, resultsColumnCount - 1));
}

// The runs of rows whose result `next` replaces with another. A row not formatted since the last
// reload has not been painted since: it counts as replaced without reading either result, which
// spares comparing thousands of results scattered in memory for the few rows on screen.
std::vector<ResultsTableModel::RowRange>
ResultsTableModel::rowsShowingOtherResults(const std::vector<SearchResultItem>& next) const {
    const std::vector<SearchResultItem>& shown = *items_;
    const auto keeps = [&](size_t row) { return rows_[row] && next[row] == shown[row]; };
    std::vector<RowRange> ranges;
    for (size_t row = 0; row < next.size();) {
        if (keeps(row)) {
            ++row;
            continue;
        }
        const size_t first = row;
        while (row < next.size() && !keeps(row))
            ++row;
        ranges.push_back({int(first), int(row) - 1});
    }
    return ranges;
}

// The bounds move with the clock's seconds, so within the same second, as while a query is typed,
// the ones taken last still hold. Returns whether a date may now fall in another period.
bool ResultsTableModel::takeCurrentThresholds() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    if (std::chrono::duration_cast<std::chrono::seconds>(now).count() == thresholds_.now) return false;
    const DateThresholds taken = std::exchange(thresholds_, DateThresholds::current());
    return !sameBucketBounds(taken, thresholds_);
}

// Only the rows formatted since the last reload, a few screenfuls at most, are kept.
void ResultsTableModel::keepFormattedRows() {
    previousRows_.clear();
    for (size_t row = 0; row < rows_.size(); ++row) {
        if (rows_[row])
            previousRows_.insert_or_assign((*items_)[row].id,
                                           FormattedRow{(*items_)[row], std::move(rows_[row])});
    }
}

const ResultsRowTexts& ResultsTableModel::rowTexts(int row) const {
    std::unique_ptr<ResultsRowTexts>& slot = rows_[size_t(row)];
    if (slot) return *slot;
    const SearchResultItem& item = (*items_)[size_t(row)];
    if (auto kept = previousRows_.find(item.id); kept != previousRows_.end() && kept->second.item == item) {
        slot = std::move(kept->second.texts);
        previousRows_.erase(kept);
        markRow(*slot, item);
    } else {
        slot = formatRow(item);
    }
    return *slot;
}

// The texts that follow the query, the date field and the day.
void ResultsTableModel::markRow(ResultsRowTexts& row, const SearchResultItem& item) const {
    row.nameRuns = nameRuns(row.cells[size_t(ResultsColumn::name)], terms_);
    row.bucket = bucketFor(item.timestamp(dateField_), thresholds_);
    row.cells[size_t(ResultsColumn::dateBucket)] = bucketTitles_[size_t(row.bucket)];
}

std::unique_ptr<ResultsRowTexts> ResultsTableModel::formatRow(const SearchResultItem& item) const {
    auto row = std::make_unique<ResultsRowTexts>();
    auto cell = [&](ResultsColumn column) -> QString& { return row->cells[size_t(column)]; };
    cell(ResultsColumn::name) = QString::fromStdString(item.name);
    markRow(*row, item);
    cell(ResultsColumn::modifiedAt) = timestampText(item.modifiedAt);
    cell(ResultsColumn::createdAt) = timestampText(item.createdAt);
    cell(ResultsColumn::size) = QString::fromStdString(Formatters::formatBytes(item.size, item.isDirectory));
    cell(ResultsColumn::ext) =
        item.isDirectory ? QStringLiteral("DIR") : ViewStyle::qtext(item.ext).toUpper();
    cell(ResultsColumn::path) = QString::fromStdString(Formatters::compactPath(item.parentPath));
    row->fullPath = QString::fromStdString(item.fullPath());
    return row;
}

// Files written together share their times to the second (a copied folder, an unpacked archive, a
// build), and a date takes longer to format than to look up.
const QString& ResultsTableModel::timestampText(int64_t time) const {
    constexpr size_t mostKept = 4096;
    if (auto found = timestampTexts_.find(time); found != timestampTexts_.end()) return found->second;
    if (timestampTexts_.size() >= mostKept) timestampTexts_.clear();
    return timestampTexts_.emplace(time, QString::fromStdString(Formatters::formatTimestamp(time)))
        .first->second;
}

QString ResultsTableModel::cellText(int row, ResultsColumn column) const {
    const QString& text = rowTexts(row).cells[size_t(column)];
    if (column == ResultsColumn::name && (*items_)[size_t(row)].matchedInContent) return text + contentBadge_;
    return text;
}

int ResultsTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(items_->size());
}

int ResultsTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : resultsColumnCount;
}

QVariant ResultsTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !isRow(index.row())) return {};
    const auto column = ResultsColumn(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return cellText(index.row(), column);
    case Qt::ToolTipRole:
        // The name and the full path; elsewhere the full text of a cell too narrow for it.
        if (column == ResultsColumn::path) return rowTexts(index.row()).fullPath;
        return rowTexts(index.row()).cells[size_t(column)];
    default:
        return {};
    }
}

QVariant ResultsTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= resultsColumnCount) return {};
    if (role == Qt::DisplayRole) return titles_[size_t(section)];
    if (role == ColumnIdRole) return ViewStyle::qtext(resultsColumns[size_t(section)].id);
    return {};
}

Qt::ItemFlags ResultsTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList ResultsTableModel::mimeTypes() const {
    return {QStringLiteral("text/uri-list")};
}

QMimeData* ResultsTableModel::mimeData(const QModelIndexList& indexes) const {
    std::set<int> rows;
    for (const QModelIndex& index : indexes)
        if (index.isValid() && isRow(index.row())) rows.insert(index.row());
    if (rows.empty()) return nullptr;
    QList<QUrl> urls;
    for (int row : rows)
        urls.append(QUrl::fromEncoded(QByteArray::fromStdString((*items_)[size_t(row)].fileURL())));
    auto* data = new QMimeData;
    data->setUrls(urls);
    return data;
}

Qt::DropActions ResultsTableModel::supportedDragActions() const {
    return Qt::CopyAction;
}

} // namespace vistrel
