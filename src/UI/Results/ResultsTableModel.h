// The rows of the results table: the list of results it shows, and the texts its cells show. It
// reloads only when the results differ in any field or when the query, the date field or the
// interface language changed; between reloads the table keeps showing its list, also when the model
// has moved on. The list is shared with the model, never copied, and cell texts are formatted when
// a row is first read, so a reload of thousands of rows formats none of them and a row is formatted
// once however often it is painted. The rows formatted before a reload are kept by result for the
// next list (while the language stays), so a file that stays listed while a query is typed only
// gets its name marked afresh.
// Main thread only.
#pragma once

#include "Localization/AppLanguage.h"
#include "Localization/L10n.h"
#include "Models/FileModels.h"
#include "UI/Results/ResultNameHighlight.h"
#include "UI/Results/ResultsColumns.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

namespace vistrel {

// One piece of a file name: marked pieces are query terms.
struct NameRun {
    QString text;
    bool isMarked = false;
};

// What one row shows.
struct ResultsRowTexts {
    // By column; the name column holds the bare name, without the content badge.
    std::array<QString, resultsColumnCount> cells;
    QString fullPath;
    std::vector<NameRun> nameRuns;
    DateDivisionBucket bucket = DateDivisionBucket::all;
};

class ResultsTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    // The column's id, from headerData.
    static constexpr int ColumnIdRole = Qt::UserRole + 1;

    explicit ResultsTableModel(QObject* parent = nullptr);
    ~ResultsTableModel() override;

    // Reloads when the results differ from the rows shown or the context changed; returns whether
    // it reloaded. A list as long as the one shown, in the same language and date field, reloads in
    // place and reports the cells that change (dataChanged); any other reload resets the model. A
    // reload also takes fresh date bounds for the date-period column.
    bool update(SharedResults results, const QString& query, DateFieldMode dateField, AppLanguage language);
    // The localized titles; the sort column's (never the date period's) ends in " ▲" or " ▼".
    void setHeaderTitles(SortColumn sortColumn, bool ascending, const L10n& texts);

    const std::vector<SearchResultItem>& items() const { return *items_; }
    bool isRow(int row) const { return row >= 0 && size_t(row) < items_->size(); }
    // Formatted on first use; `row` must be a row of the table.
    const ResultsRowTexts& rowTexts(int row) const;
    DateFieldMode dateField() const { return dateField_; }
    // "  [" badge "]" of the interface language, shown after the names of content matches.
    const QString& contentBadge() const { return contentBadge_; }
    // The cell's text as read by accessibility and type-select: the name column with its badge.
    QString cellText(int row, ResultsColumn column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Rows leave as file locations, and other applications may only copy them.
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override;

  private:
    // Formatted texts of a row of the previous list, with the result they were formatted from.
    struct FormattedRow {
        SearchResultItem item;
        std::unique_ptr<ResultsRowTexts> texts;
    };
    struct RowRange {
        int first;
        int last;
    };

    std::unique_ptr<ResultsRowTexts> formatRow(const SearchResultItem& item) const;
    void markRow(ResultsRowTexts& row, const SearchResultItem& item) const;
    const QString& timestampText(int64_t time) const;
    void reloadInPlace(SharedResults results, const QString& query);
    void keepFormattedRows();
    std::vector<RowRange> rowsShowingOtherResults(const std::vector<SearchResultItem>& next) const;
    bool takeCurrentThresholds();

    SharedResults items_ = std::make_shared<const std::vector<SearchResultItem>>(); // never null
    QString query_;
    DateFieldMode dateField_ = DateFieldMode::modified;
    AppLanguage language_ = AppLanguage::it;
    DateThresholds thresholds_;
    QStringList terms_;
    QString contentBadge_;
    std::array<QString, allDateBuckets.size()> bucketTitles_;
    std::array<QString, resultsColumnCount> titles_;
    mutable std::vector<std::unique_ptr<ResultsRowTexts>> rows_;
    mutable std::unordered_map<int32_t, FormattedRow> previousRows_;
    // Formatted dates by time in seconds.
    mutable std::unordered_map<int64_t, QString> timestampTexts_;
};

} // namespace vistrel
