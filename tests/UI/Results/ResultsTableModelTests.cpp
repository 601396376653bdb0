// The table's own copy of the results: when it reloads, what each cell reads, the column titles
// and the data that leaves with a drag.
#include "UI/Results/ResultsTableModel.h"

#include "Localization/Formatters.h"
#include "Platform/UserDirectories.h"

#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <array>

using namespace vistrel;

namespace {

// Each call makes a new list object, so when the model declines a list with equal contents it must
// have compared the contents and not the pointers.
SharedResults listOf(std::vector<SearchResultItem> items) {
    return std::make_shared<const std::vector<SearchResultItem>>(std::move(items));
}

SearchResultItem file(int32_t id, std::string name, std::string parent = "/data") {
    SearchResultItem item;
    item.id = id;
    item.name = std::move(name);
    item.ext = extractExtension(item.name, false);
    item.parentPath = std::move(parent);
    item.size = 1234;
    item.modifiedAt = DateThresholds::current().now - 60;
    // One day (86,400 seconds) before the start of the year, while the modified date is a minute
    // old, so the two date fields can fall into different periods.
    item.createdAt = DateThresholds::current().startOfYear - 86'400;
    return item;
}

// Starts from a file and takes back what a folder has not: the extension derived from its name and
// the size.
SearchResultItem folder(int32_t id, std::string name, std::string parent = "/data") {
    SearchResultItem item = file(id, std::move(name), std::move(parent));
    item.ext.clear();
    item.isDirectory = true;
    item.size = 0;
    return item;
}

// Reads the display role. An invalid value turns into an empty string, so an empty cell and a
// missing one look alike here.
QString cell(const ResultsTableModel& rows, int row, ResultsColumn column) {
    return rows.data(rows.index(row, int(column))).toString();
}

QStringList titles(const ResultsTableModel& rows) {
    QStringList list;
    for (int section = 0; section < rows.columnCount(); ++section)
        list.append(rows.headerData(section, Qt::Horizontal).toString());
    return list;
}

} // namespace

class ResultsTableModelTests : public QObject {
    Q_OBJECT

  private slots:
    // update answers whether anything was reloaded. The steps change one thing at a time, and
    // after the first and the last language they repeat the same call to see it declined.
    void reloadsOnlyForOtherResultsOrAnotherContext() {
        ResultsTableModel rows;
        QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
        const std::vector<SearchResultItem> results{file(1, "a.txt"), folder(2, "b")};
        QVERIFY(rows.update(listOf(results), "a", DateFieldMode::modified, AppLanguage::en));
        QCOMPARE(rows.rowCount(), 2);
        QVERIFY(!rows.update(listOf(results), "a", DateFieldMode::modified, AppLanguage::en));

        // Any field of any result counts, and so does each part of the context.
        auto changed = results;
        // The hidden flag has no column of its own, yet a difference in it must replace the stored
        // results.
        changed[1].isHidden = true;
        QVERIFY(rows.update(listOf(changed), "a", DateFieldMode::modified, AppLanguage::en));
        QVERIFY(rows.items()[1].isHidden);
        QVERIFY(rows.update(listOf(changed), "a b", DateFieldMode::modified, AppLanguage::en));
        QVERIFY(rows.update(listOf(changed), "a b", DateFieldMode::created, AppLanguage::en));
        QVERIFY(rows.update(listOf(changed), "a b", DateFieldMode::created, AppLanguage::de));
        QVERIFY(!rows.update(listOf(changed), "a b", DateFieldMode::created, AppLanguage::de));
        // Going from two rows to none changes the length, so this is a reset and not an update in
        // place.
        QVERIFY(rows.update(listOf({}), "a b", DateFieldMode::created, AppLanguage::de));
        QCOMPARE(rows.rowCount(), 0);
        // The resets are the first fill, the date field, the language and the emptied list. The
        // hidden flag and the longer query left two rows in place.
        QCOMPARE(resets.count(), 4); // the other two lists were as long as the one shown
    }

    // A list as long as the one shown reloads in place, reporting only the cells that change: the
    // names when the query changed (their marks follow it), and every cell of a row holding another
    // result. The cells read the new list at once.
    void aListAsLongAsTheShownOneReportsOnlyWhatChanged() {
        using Range = std::array<int, 4>; // top row, left column, bottom row, right column
        const int name = int(ResultsColumn::name);
        const int last = resultsColumnCount - 1;
        ResultsTableModel rows;
        QVERIFY(rows.update(listOf({file(1, "a.txt"), folder(2, "b"), file(3, "c.txt")}), "a",
                            DateFieldMode::modified, AppLanguage::en));
        // Reading the texts marks the rows as seen. Without this the next update would have
        // nothing to compare against and would report more than row 2.
        for (int row = 0; row < rows.rowCount(); ++row)
            rows.rowTexts(row); // as a paint would
        // Attached after the first fill, whose reset would otherwise spoil the final count of
        // zero.
        QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
        QSignalSpy changes(&rows, &QAbstractItemModel::dataChanged);
        // Turns the recorded signals into plain numbers and empties the spy, so each call returns
        // only what was reported since the last one.
        auto reported = [&] {
            std::vector<Range> ranges;
            for (const QList<QVariant>& change : changes) {
                const auto topLeft = change[0].value<QModelIndex>();
                const auto bottomRight = change[1].value<QModelIndex>();
                ranges.push_back({topLeft.row(), topLeft.column(), bottomRight.row(), bottomRight.column()});
            }
            changes.clear();
            // Drops only a range that covers exactly the date period column over all three rows;
            // any other report is kept and compared.
            std::erase(ranges, Range{0, int(ResultsColumn::dateBucket), 2, int(ResultsColumn::dateBucket)});
            return ranges; // without the date periods, reported when the day turned meanwhile
        };

        QVERIFY(rows.update(listOf({file(1, "a.txt"), folder(2, "b"), file(4, "d.txt")}), "a",
                            DateFieldMode::modified, AppLanguage::en));
        // The query is still a, so there is no report for the names, just row 2 in full because
        // result 3 gave way to result 4.
        QCOMPARE(reported(), (std::vector<Range>{{2, 0, 2, last}}));
        QCOMPARE(cell(rows, 2, ResultsColumn::name), QString("d.txt"));

        QVERIFY(rows.update(listOf({file(5, "e.txt"), file(6, "f.txt"), file(4, "d.txt")}), "d",
                            DateFieldMode::modified, AppLanguage::en));
        // The query went from a to d, so the names of all three rows are reported first. Rows 0
        // and 1 hold new results and are joined into one range. Row 2 still holds result 4 and was
        // read above, so it is not reported whole.
        QCOMPARE(reported(), (std::vector<Range>{{0, name, 2, name}, {0, 0, 1, last}}));
        QCOMPARE(cell(rows, 1, ResultsColumn::name), QString("f.txt"));
        QCOMPARE(rows.rowTexts(2).nameRuns.front().text, QString("d"));
        QVERIFY(rows.rowTexts(2).nameRuns.front().isMarked);

        // A row not read since the last reload has not been painted since: it counts as changed
        // without being compared.
        QVERIFY(rows.update(listOf({file(5, "e.txt"), file(6, "f.txt"), file(4, "d.txt")}), "f",
                            DateFieldMode::modified, AppLanguage::en));
        // Since the last reload the checks above have read rows 1 and 2 but not row 0. So row 0 is
        // reported whole although its result is the same.
        QCOMPARE(reported(), (std::vector<Range>{{0, name, 2, name}, {0, 0, 0, last}}));
        QCOMPARE(resets.count(), 0);
    }

    void cellsReadAsTheyShow() {
        const std::string home = platform::homeDirectory();
        SearchResultItem empty = file(3, "empty.log", home + "/Logs");
        // Separates two kinds of zero: a file of no bytes still reads "0 B", while a date of zero
        // reads as two dashes.
        empty.size = 0;
        empty.modifiedAt = 0;
        // With the root as parent, the full path must be "/notes.md" with a single slash.
        SearchResultItem hit = file(4, "notes.md", "/");
        hit.matchedInContent = true;
        ResultsTableModel rows;
        // Makefile is here for its missing extension, whose cell stays empty, while the folder's
        // cell says DIR.
        rows.update(listOf({folder(1, "Projects"), file(2, "Makefile"), empty, hit}), "",
                    DateFieldMode::modified, AppLanguage::en);

        using C = ResultsColumn;
        QCOMPARE(cell(rows, 0, C::size), QString("--"));
        QCOMPARE(cell(rows, 0, C::ext), QString("DIR"));
        QCOMPARE(cell(rows, 1, C::ext), QString());
        QCOMPARE(cell(rows, 2, C::size), QString("0 B"));
        QCOMPARE(cell(rows, 2, C::modifiedAt), QString("--"));
        QCOMPARE(cell(rows, 2, C::createdAt),
                 QString::fromStdString(Formatters::formatTimestamp(empty.createdAt)));
        QCOMPARE(cell(rows, 2, C::ext), QString("LOG"));
        // The path column shows the parent folder with the home folder shortened to a tilde; the
        // tooltip below spells out the whole path with the file name.
        QCOMPARE(cell(rows, 2, C::path), QString("~/Logs"));
        QCOMPARE(cell(rows, 1, C::size), QString::fromStdString(Formatters::formatBytes(1234, false)));
        // The name cell reads with its badge; the tooltips give the name and the whole path.
        QCOMPARE(cell(rows, 3, C::name), QString("notes.md  [TEXT INSIDE]"));
        QCOMPARE(rows.data(rows.index(3, int(C::name)), Qt::AccessibleTextRole).toString(),
                 QString("notes.md  [TEXT INSIDE]"));
        QCOMPARE(rows.data(rows.index(3, int(C::name)), Qt::ToolTipRole).toString(), QString("notes.md"));
        QCOMPARE(rows.data(rows.index(3, int(C::path)), Qt::ToolTipRole).toString(), QString("/notes.md"));
        QCOMPARE(rows.data(rows.index(2, int(C::path)), Qt::ToolTipRole).toString(),
                 QString::fromStdString(home + "/Logs/empty.log"));
        // Four rows were set, so row 4 is the first one past the end.
        QVERIFY(!rows.data(rows.index(4, 0)).isValid());

        // The model's own items go back in as a copy, so the language is the only difference and
        // the badge has to be formatted anew.
        rows.update(listOf(rows.items()), "", DateFieldMode::modified, AppLanguage::it);
        QCOMPARE(cell(rows, 3, C::name), QString("notes.md  [TESTO INTERNO]"));
    }

    void datePeriodFollowsTheDateField() {
        ResultsTableModel rows;
        const std::vector<SearchResultItem> results{file(1, "a.txt")}; // modified today, created last year
        rows.update(listOf(results), "", DateFieldMode::modified, AppLanguage::en);
        // The same result moves from Today to Older when the date field changes, because the
        // period is taken from whichever date is chosen.
        QCOMPARE(cell(rows, 0, ResultsColumn::dateBucket), QString("Today"));
        QCOMPARE(rows.rowTexts(0).bucket, DateDivisionBucket::today);
        rows.update(listOf(results), "", DateFieldMode::created, AppLanguage::en);
        QCOMPARE(cell(rows, 0, ResultsColumn::dateBucket), QString("Older"));
        QCOMPARE(rows.dateField(), DateFieldMode::created);
    }

    void nameRunsFollowTheQuery() {
        ResultsTableModel rows;
        // The filter and the negation drop out, which leaves repo. It matches the first four
        // letters of the name.
        rows.update(listOf({file(1, "Report about repo.txt")}), "ext:txt repo !x", DateFieldMode::modified,
                    AppLanguage::en);
        const std::vector<NameRun>& runs = rows.rowTexts(0).nameRuns;
        QCOMPARE(runs.size(), size_t(2));
        // A run keeps the spelling of the name, with its capital, and not that of the query.
        QCOMPARE(runs[0].text, QString("Repo"));
        QVERIFY(runs[0].isMarked);
        // Everything after the mark is a single run; the second repo does not split it.
        QCOMPARE(runs[1].text, QString("rt about repo.txt"));
        QVERIFY(!runs[1].isMarked);
    }

    // Rows formatted before a reload are reused for the same result in the next list.
    void aRowKeptAcrossAReloadFollowsTheQueryAndItsResult() {
        ResultsTableModel rows;
        SearchResultItem report = file(1, "report.txt");
        rows.update(listOf({report}), "rep", DateFieldMode::modified, AppLanguage::en);
        QCOMPARE(rows.rowTexts(0).nameRuns.front().text, QString("rep"));

        // The known result moves from row 0 to row 1 and the query changes at the same time, so
        // text kept by row number or with its old marks would show here.
        rows.update(listOf({file(2, "other.txt"), report}), "port", DateFieldMode::modified, AppLanguage::en);
        const std::vector<NameRun>& runs = rows.rowTexts(1).nameRuns;
        // port sits in the middle of report.txt, which gives re, port and .txt.
        QCOMPARE(runs.size(), size_t(3));
        QCOMPARE(runs[1].text, QString("port"));
        QVERIFY(runs[1].isMarked && !runs[0].isMarked && !runs[2].isMarked);

        const QString sizeBefore = cell(rows, 1, ResultsColumn::size);
        // The id stays 1 while the size grows from 1234 to 5,242,880 bytes. Text reused by id
        // alone would still show the old size.
        report.size = 5 * 1024 * 1024;
        rows.update(listOf({report}), "port", DateFieldMode::modified, AppLanguage::en);
        QCOMPARE(cell(rows, 0, ResultsColumn::size),
                 QString::fromStdString(Formatters::formatBytes(report.size, false)));
        QVERIFY(cell(rows, 0, ResultsColumn::size) != sizeBefore);
    }

    void titlesAreLocalizedWithTheSortArrow() {
        ResultsTableModel rows;
        QSignalSpy retitled(&rows, &QAbstractItemModel::headerDataChanged);
        // False stands for descending, drawn as the downward triangle behind the sorted column's
        // title; the others carry none.
        rows.setHeaderTitles(SortColumn::modifiedAt, false, L10n(AppLanguage::en));
        QCOMPARE(titles(rows), (QStringList{"Name", "Date Period", "Modified Date ▼", "Created Date", "Size",
                                            "Ext.", "Path"}));
        rows.setHeaderTitles(SortColumn::modifiedAt, false, L10n(AppLanguage::en));
        QCOMPARE(retitled.count(), 1); // unchanged titles are not announced
        rows.setHeaderTitles(SortColumn::ext, true, L10n(AppLanguage::it));
        QCOMPARE(titles(rows), (QStringList{"Nome", "Fascia Data", "Data Modifica", "Data Creazione",
                                            "Dimensione", "Est. ▲", "Percorso"}));
        // With the created date sorted, the arrow belongs to that column, and the date period,
        // which can show the same date, stays bare.
        rows.setHeaderTitles(SortColumn::createdAt, true, L10n(AppLanguage::en));
        QCOMPARE(rows.headerData(int(ResultsColumn::createdAt), Qt::Horizontal).toString(),
                 QString("Created Date ▲"));
        QCOMPARE(rows.headerData(int(ResultsColumn::dateBucket), Qt::Horizontal).toString(),
                 QString("Date Period"));

        // The ids keep the same spelling whatever language the titles were last set in, so they
        // can identify a column where a title cannot.
        QStringList ids;
        for (int section = 0; section < rows.columnCount(); ++section)
            ids.append(rows.headerData(section, Qt::Horizontal, ResultsTableModel::ColumnIdRole).toString());
        QCOMPARE(ids, (QStringList{"name", "dateBucket", "modifiedAt", "createdAt", "size", "ext", "path"}));
    }

    void dragCarriesFileLocationsForCopying() {
        ResultsTableModel rows;
        // The space and the # need escaping in a URL: an unescaped # would start a fragment and
        // cut the file name short.
        rows.update(
            listOf({file(1, "a b#.txt", "/data/x y"), folder(2, "Projects"), file(3, "root.txt", "/")}), "",
            DateFieldMode::modified, AppLanguage::en);
        QCOMPARE(rows.mimeTypes(), QStringList{"text/uri-list"});
        QCOMPARE(rows.supportedDragActions(), Qt::DropActions(Qt::CopyAction));
        QVERIFY(rows.flags(rows.index(0, 0)) & Qt::ItemIsDragEnabled);

        // Every cell of a selected row is offered; each row leaves once, in row order.
        QModelIndexList indexes;
        // The rows are added as 2, 0, 1 with seven cells each, 21 indexes in all, from which three
        // locations in the order 0, 1, 2 must come out.
        for (int row : {2, 0, 1})
            for (int column = 0; column < rows.columnCount(); ++column)
                indexes.append(rows.index(row, column));
        // The caller owns the returned object, as is usual with mimeData.
        std::unique_ptr<QMimeData> data(rows.mimeData(indexes));
        QVERIFY(data->hasFormat("text/uri-list"));
        const QList<QUrl> urls = data->urls();
        QCOMPARE(urls.size(), 3);
        QCOMPARE(urls[0].toLocalFile(), QString("/data/x y/a b#.txt"));
        // A folder's location ends in a slash, which is why this one is compared as a URL and not
        // as a local path.
        QCOMPARE(urls[1].toString(), QString("file:///data/Projects/"));
        QCOMPARE(urls[2].toLocalFile(), QString("/root.txt"));
        // With nothing selected there is no object at all, so no drag can start from it.
        QVERIFY(!rows.mimeData({}));
    }
};

QTEST_MAIN(ResultsTableModelTests)
#include "ResultsTableModelTests.moc"
