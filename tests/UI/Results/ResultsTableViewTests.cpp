// The results table against a model searching a small home folder: what typing shows, when the
// table reloads, the selection in both directions, header clicks, keys, double clicks, the
// context menu, tooltips, what accessibility reads, and how the rows are drawn.
#include "UI/Results/ResultsTableView.h"

#include "AppModel/ModelTestSupport.h"
#include "UI/Results/ResultsColours.h"
#include "UI/Results/ResultsColumns.h"
#include "UI/Results/ResultsContextMenu.h"
#include "UI/Results/ResultsTableModel.h"
#include "UI/Theme/VistrelTheme.h"

#include <QAccessible>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QMenu>
#include <QPaintEvent>
#include <QScrollBar>
#include <QToolTip>

using namespace vistrel;
using namespace vistrel::testing;

namespace {

constexpr int rowCount = 9; // row1.txt ... row9.txt

// Rows are 25 pixels high, so row 3 is hit at 87. This holds only while the table is scrolled to
// the top.
int rowCenter(int row) {
    return row * 25 + 12;
}

// The actions of a menu by title, "-" for a separator.
QStringList entries(const QMenu& menu) {
    QStringList list;
    for (const QAction* action : menu.actions())
        list.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return list;
}

// The entry titled `title`, else the first whose title begins with it.
QAction* entry(const QMenu& menu, const QString& title) {
    // The exact pass comes first because one title can begin another: "Copy File" must not find
    // "Copy Filename", which stands earlier in the menu.
    for (QAction* action : menu.actions())
        if (action->text() == title) return action;
    for (QAction* action : menu.actions())
        if (action->text().startsWith(title)) return action;
    return nullptr;
}

// Every channel within `tolerance`.
bool near(QColor a, QColor b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Blends a translucent colour over an opaque one, as painting does: at an alpha of 0.25 a quarter
// comes from the top and three quarters from the bottom. The result is opaque and can be compared
// with a pixel of a grabbed image.
QColor over(QColor top, QColor bottom) {
    const float a = top.alphaF();
    return QColor::fromRgbF(top.redF() * a + bottom.redF() * (1 - a),
                            top.greenF() * a + bottom.greenF() * (1 - a),
                            top.blueF() * a + bottom.blueF() * (1 - a));
}

// QRect's bottom and right are the last pixels inside it, so both loops include them. An empty
// area holds no pixel and gives false.
bool hasColourIn(const QImage& image, const QRect& area, QColor colour, int tolerance) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (near(image.pixelColor(x, y), colour, tolerance)) return true;
    return false;
}

// Gathers the regions a widget paints.
class PaintRecorder : public QObject {
  public:
    // Keeps a reference to the caller's region, which must therefore outlive the recorder.
    PaintRecorder(QWidget& widget, QRegion& painted) : painted_(painted) { widget.installEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted_ += static_cast<QPaintEvent*>(event)->region();
        // Letting the event through is what makes the widget still paint; the filter just looks
        // on.
        return false;
    }

  private:
    QRegion& painted_;
};

} // namespace

class ResultsTableViewTests : public QObject {
    Q_OBJECT

    std::unique_ptr<TemporaryHome> home_;
    // The view refers to the model and the model works on the home folder, so they are built in
    // this order for each test and released in reverse.
    std::unique_ptr<ModelUnderTest> model_;
    std::unique_ptr<ResultsTableView> view_;
    // What the fake metadata index answers, by first term.
    std::shared_ptr<FakeTextIndex> textIndex_ = std::make_shared<FakeTextIndex>();

    AppViewModel& model() { return *model_->model; }
    DesktopCalls& calls() { return *model_->calls; }
    // The rows the table holds, which can lag behind the model's results until a reload has run.
    const std::vector<SearchResultItem>& items() { return view_->rows().items(); }
    std::string pathOfRow(int row) { return items()[size_t(row)].fullPath(); }

    // Types a query and waits until the table shows what the search published.
    void search(const QString& text) {
        // The spy has to exist before the text is set, or a search that publishes at once would be
        // missed and the wait would run out.
        QSignalSpy published(&model(), &AppViewModel::lastSearchMsChanged);
        model().setSearchText(text);
        QTRY_VERIFY(published.count() >= 1 && !model().isSearchingContents());
        // The model publishes first and the table follows later, so the two lists are compared
        // until they agree.
        QTRY_VERIFY(items() == model().results());
        // Delivers what the reload has posted, such as layout or selection updates, before the
        // test looks at the table.
        QCoreApplication::processEvents();
    }

    // Rows come in the order in which the model keeps its selection. A selected result that the
    // table does not list gives the number of rows, which no valid row can equal.
    std::vector<int> modelRows() {
        std::vector<int> rows;
        for (const SearchResultItem& member : model().selectedItems())
            rows.push_back(int(std::find(items().begin(), items().end(), member) - items().begin()));
        return rows;
    }
    // Gives -1 without a focused result, and the number of rows when the focused one is not
    // listed.
    int focusedRow() {
        const auto& focused = model().selectedItem();
        return focused ? int(std::find(items().begin(), items().end(), *focused) - items().begin()) : -1;
    }
    // Sorted because the selection model returns rows in no promised order.
    std::vector<int> tableRows() {
        std::vector<int> rows;
        for (const QModelIndex& index : view_->selectionModel()->selectedRows())
            rows.push_back(index.row());
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // With the columns in their starting order, 40 pixels from the left lies in the name column.
    void click(int row, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(view_->viewport(), Qt::LeftButton, modifiers, QPoint(40, rowCenter(row)));
        QCoreApplication::processEvents();
    }
    // The position is looked up by the column's own number, so it is right even after the column
    // has been moved. Ten pixels in keeps the press off the left edge, where it would start a
    // resize.
    void clickHeader(ResultsColumn column) {
        QHeaderView* header = view_->horizontalHeader();
        const int x = header->sectionViewportPosition(int(column)) + 10;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }
    QString title(ResultsColumn column) {
        return view_->model()->headerData(int(column), Qt::Horizontal).toString();
    }

  private slots:
    // Runs before each test, so no test sees files, selections or recorded calls of the one
    // before. The files are in place before the model is built, because the scan awaited below has
    // to find them.
    void init() {
        home_ = std::make_unique<TemporaryHome>();
        home_->addFixtureTree();
        for (int i = 1; i <= rowCount; ++i)
            home_->addFile(QString("Lines/row%1.txt").arg(i), "row");
        // Used by the tooltip test: both the name and the extension are too long for their
        // columns, and no query for row finds it.
        home_->addFile("Lines/quarterly figures for the board.spreadsheetbackup");
        markOnboarded(*home_, {home_->path()});
        model_ = std::make_unique<ModelUnderTest>(textIndexQuery(textIndex_));
        QVERIFY(waitForScan(model()));
        // Searching by name alone keeps the row lists predictable; the drawing test turns content
        // search on for itself.
        model().setSearchFileContents(false);
        model().toggleSort(SortColumn::name); // ascending: row1.txt is row 0
        view_ = std::make_unique<ResultsTableView>(model());
        view_->resize(900, 400);
        view_->show();
        // Clicks by position, grabs and paint recording need a window that is really on screen and
        // laid out.
        QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
    }
    // The view goes first since it refers to the model. The text index belongs to the test object
    // and lives on between tests, so its answers are cleared by hand.
    void cleanup() {
        view_.reset();
        model_.reset();
        home_.reset();
        textIndex_->clear();
    }

    void typingFillsTheTableAndOnlyChangesReloadIt() {
        QSignalSpy resets(view_->model(), &QAbstractItemModel::modelReset);
        search("row");
        QCOMPARE(names(items()), (QStringList{"row1.txt", "row2.txt", "row3.txt", "row4.txt", "row5.txt",
                                              "row6.txt", "row7.txt", "row8.txt", "row9.txt"}));
        QCOMPARE(view_->model()->rowCount(), rowCount);
        // Filling the table may take any number of resets, so the later steps count from here.
        const int afterTyping = int(resets.count());

        search("row"); // the same results for the same query
        QCOMPARE(resets.count(), afterTyping);

        // The same results, marked differently: as many rows as before, so they reload in place.
        QSignalSpy changes(view_->model(), &QAbstractItemModel::dataChanged);
        search("ro");
        // Nine rows stay nine rows, so no reset is due even though the query is another one.
        QCOMPARE(resets.count(), afterTyping);
        QVERIFY(!changes.isEmpty());
        QCOMPARE(view_->rows().rowTexts(0).nameRuns.front().text, QString("ro"));

        model().setDateFieldMode(DateFieldMode::created);
        // The date field concerns every row, so here a full reset is right even though the list is
        // equally long.
        QTRY_COMPARE(resets.count(), afterTyping + 1);
        QTRY_COMPARE(view_->rows().dateField(), DateFieldMode::created);

        model().setLanguage(AppLanguage::it);
        QTRY_COMPARE(resets.count(), afterTyping + 2);
        QCOMPARE(title(ResultsColumn::name), QString("Nome ▲"));
        QCOMPARE(title(ResultsColumn::path), QString("Percorso"));
        // Leaves time for a late second reload, which would raise the count above.
        QTest::qWait(100);
        QCOMPARE(resets.count(), afterTyping + 2);

        // A reload keeps the table's selection where the model names no listed result.
        click(4);
        // Both the focus and the selection are emptied in the model. The language change then
        // forces a reload in which the model has no row to offer, and row 4 has to stay selected.
        model().setSelectedItem(std::nullopt);
        model().setSelectedItems({});
        model().setLanguage(AppLanguage::en);
        QTRY_COMPARE(resets.count(), afterTyping + 3);
        QCOMPARE(tableRows(), std::vector<int>{4});
    }

    // While a query is typed the same files often stay listed: of those rows only the names, whose
    // marks change, are painted again.
    void aReloadInPlacePaintsOnlyTheChangedCells() {
        search("row");
        QRegion painted;
        // Installed once the first search has settled, so only the painting caused by the second
        // query is gathered.
        PaintRecorder recorder(*view_->viewport(), painted);
        search("ro");
        QTRY_VERIFY(!painted.isEmpty());
        // The name column, and the pixel of grid line the table adds beside a changed range.
        const int name = int(ResultsColumn::name);
        // The strip spans the full height of the viewport, since the marks change in each listed
        // row.
        const QRect names(view_->columnViewportPosition(name), 0, view_->columnWidth(name) + 1,
                          view_->viewport()->height());
        // If the rectangle around everything painted fits into the strip, no single part of it can
        // lie in another column.
        QVERIFY2(names.contains(painted.boundingRect()),
                 qPrintable(QString("painted %1 px wide").arg(painted.boundingRect().width())));

        // What it paints is what a table showing these rows from the start paints.
        ResultsTableView fresh(model());
        // The name column follows the table's width, so the images can only match at equal sizes.
        fresh.resize(view_->size());
        fresh.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fresh));
        // Compares pixel by pixel: a cell that needed painting and was left out would still show
        // its old marks here.
        QCOMPARE(view_->viewport()->grab().toImage(), fresh.viewport()->grab().toImage());
    }

    void modelSelectionIsMirroredWithoutComingBack() {
        search("row");
        QCOMPARE(tableRows(), std::vector<int>{0}); // the search focused the first result
        // Attached after the search, whose own choice of the first result would otherwise be
        // counted.
        QSignalSpy focusChanges(&model(), &AppViewModel::selectedItemChanged);
        // True extends the selection: from row 0 two steps give rows 0, 1 and 2 with the focus on
        // the last.
        model().selectNext(true);
        model().selectNext(true);
        QTRY_COMPARE(tableRows(), (std::vector<int>{0, 1, 2}));
        QCOMPARE(view_->selectedRow(), 2);
        // If the table handed its mirrored selection back to the model, the extra focus change
        // would arrive within this time.
        QTest::qWait(50);
        QCOMPARE(focusChanges.count(), 2); // the model's own two moves, nothing from the table
        QCOMPARE(modelRows(), (std::vector<int>{0, 1, 2}));

        // Moving down a short table scrolls the focused row into view.
        view_->resize(900, 80);
        // Nine steps from row 2 are three more than the six needed to reach row 8, so this also
        // shows that the last row is where moving stops and does not wrap round.
        for (int i = 0; i < rowCount; ++i)
            model().selectNext(false);
        QTRY_COMPARE(tableRows(), std::vector<int>{rowCount - 1});
        // The scroll offset plus the visible height is the lowest visible pixel of the content.
        // The nine rows end at 225, so it must reach at least that far for the last row to be seen
        // whole.
        const int bottom = view_->verticalScrollBar()->value() + view_->viewport()->height();
        QVERIFY(view_->verticalScrollBar()->value() > 0);
        QVERIFY(bottom >= rowCount * 25);
    }

    void clicksChooseTheFocusedRow() {
        search("row");
        click(3);
        QCOMPARE(focusedRow(), 3);
        QCOMPARE(modelRows(), std::vector<int>{3});
        click(7, Qt::ControlModifier); // an added row becomes the focus
        QCOMPARE(focusedRow(), 7);
        QCOMPARE(modelRows(), (std::vector<int>{3, 7}));
        click(7, Qt::ControlModifier); // a removed one hands it to the table's selected row
        QCOMPARE(focusedRow(), 3);
        QCOMPARE(modelRows(), std::vector<int>{3});

        click(5);
        click(6, Qt::ControlModifier);
        click(7, Qt::ControlModifier);
        QCOMPARE(focusedRow(), 7);
        click(2, Qt::ShiftModifier); // a range above: the new row nearest the old selection
        QCOMPARE(tableRows(), (std::vector<int>{2, 3, 4, 5, 6, 7}));
        QCOMPARE(modelRows(), (std::vector<int>{2, 3, 4, 5, 6, 7}));
        // Rows 5, 6 and 7 were selected, and the range to row 2 adds 2, 3 and 4. Of these, 4 lies
        // next to the old selection and takes the focus, not the clicked row 2.
        QCOMPARE(focusedRow(), 4);
        click(6); // reselecting a selected row
        // No row is newly selected here, only others dropped, so the focus has to follow the click
        // and not the added rows.
        QCOMPARE(focusedRow(), 6);
        QCOMPARE(modelRows(), std::vector<int>{6});

        // The table never empties its selection.
        click(6, Qt::ControlModifier);
        QCOMPARE(tableRows(), std::vector<int>{6});
        // Row 12 would be centred at 312, well below the last row's end at 225 but still inside
        // the table, so the click lands on empty space.
        QTest::mouseClick(view_->viewport(), Qt::LeftButton, {}, QPoint(40, rowCenter(rowCount + 3)));
        QCOMPARE(tableRows(), std::vector<int>{6});
        QCOMPARE(modelRows(), std::vector<int>{6});
    }

    void headerClicksToggleTheSort() {
        search("row");
        // The setup has sorted by name already, so the arrow is there before the first click and
        // that click reverses it.
        QCOMPARE(title(ResultsColumn::name), QString("Name ▲"));
        clickHeader(ResultsColumn::name);
        // The model changes its direction at once, while the title and the rows catch up later and
        // have to be waited for.
        QVERIFY(!model().sortAscending());
        QTRY_COMPARE(title(ResultsColumn::name), QString("Name ▼"));
        QTRY_COMPARE(names(items()).front(), QString("row9.txt"));

        // The date period sorts by the date it shows and never carries the arrow.
        model().setDateFieldMode(DateFieldMode::created);
        // With created dates shown, this header stands for the created date. A newly chosen date
        // column starts in descending order and the second click turns it round.
        clickHeader(ResultsColumn::dateBucket);
        QCOMPARE(model().sortColumn(), SortColumn::createdAt);
        QVERIFY(!model().sortAscending());
        QTRY_COMPARE(title(ResultsColumn::createdAt), QString("Created Date ▼"));
        clickHeader(ResultsColumn::dateBucket);
        QVERIFY(model().sortAscending());
        QTRY_COMPARE(title(ResultsColumn::createdAt), QString("Created Date ▲"));
        QCOMPARE(title(ResultsColumn::dateBucket), QString("Date Period"));
        QCOMPARE(title(ResultsColumn::name), QString("Name"));

        // A moved column still sorts by its own id.
        view_->horizontalHeader()->moveSection(int(ResultsColumn::size), 0);
        // The size column is now leftmost on screen but keeps its number, so a sort taken from the
        // screen position would pick the name instead.
        clickHeader(ResultsColumn::size);
        QCOMPARE(model().sortColumn(), SortColumn::size);
        QVERIFY(!model().sortAscending());
    }

    void columnsKeepTheirLimits() {
        QHeaderView* header = view_->horizontalHeader();
        QVERIFY(header->sectionsMovable());
        QCOMPARE(header->sectionResizeMode(0), QHeaderView::Interactive);
        QCOMPARE(view_->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
        QCOMPARE(view_->verticalHeader()->defaultSectionSize(), 25);
        for (const ResultsColumnSpec& spec : resultsColumns) {
            const int section = int(spec.column);
            // The name column is left out because it has already been stretched to fill the table.
            if (spec.column != ResultsColumn::name) QCOMPARE(header->sectionSize(section), spec.width);
            // One pixel and 5000 lie outside the limits of each column, so the header has to stop
            // at the column's own minimum and maximum.
            header->resizeSection(section, 1);
            QCOMPARE(header->sectionSize(section), spec.minimumWidth);
            header->resizeSection(section, 5000);
            QCOMPARE(header->sectionSize(section), spec.maximumWidth);
            // Puts the width back before the next column, so the widths checked after the loop are
            // the usual ones.
            header->resizeSection(section, spec.width);
        }
        // Only the name column follows the table's width.
        view_->resize(1400, 400);
        // What the name column should have is the visible width less the other columns, which is
        // the header's whole length without the name itself.
        QTRY_COMPARE(header->sectionSize(0),
                     view_->viewport()->width() - (header->length() - header->sectionSize(0)));
        QCOMPARE(header->sectionSize(int(ResultsColumn::path)), 310);
    }

    void keys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        // The call a key should lead to; an empty text means that none of the recorded calls may
        // happen.
        QTest::addColumn<QString>("call");
        using M = Qt::KeyboardModifiers;
        QTest::newRow("Return") << int(Qt::Key_Return) << M() << "open";
        QTest::newRow("Alt-Return") << int(Qt::Key_Return) << M(Qt::AltModifier) << "open";
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << M(Qt::KeypadModifier) << "open";
        QTest::newRow("Ctrl-R") << int(Qt::Key_R) << M(Qt::ControlModifier) << "reveal";
        QTest::newRow("Ctrl-Shift-R")
            << int(Qt::Key_R) << M(Qt::ControlModifier | Qt::ShiftModifier) << "reveal";
        QTest::newRow("Ctrl-C") << int(Qt::Key_C) << M(Qt::ControlModifier) << "copy";
        QTest::newRow("Ctrl-Shift-C is not the table's")
            << int(Qt::Key_C) << M(Qt::ControlModifier | Qt::ShiftModifier) << "";
        QTest::newRow("Ctrl-Backspace") << int(Qt::Key_Backspace) << M(Qt::ControlModifier) << "trash";
        QTest::newRow("Ctrl-Delete") << int(Qt::Key_Delete) << M(Qt::ControlModifier) << "trash";
        QTest::newRow("plain R") << int(Qt::Key_R) << M() << "";
    }
    void keys() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, call);
        search("row");
        // Two rows with a gap between them, so a key that acted on the focused row alone or on a
        // whole range would be noticed.
        click(2);
        click(4, Qt::ControlModifier);
        const std::vector<std::string> selected{pathOfRow(2), pathOfRow(4)};
        QTest::keyClick(view_.get(), Qt::Key(key), modifiers);

        // Gathers every kind of call that was made, not just the expected one, so a key that does
        // two things at once fails.
        QStringList made;
        if (!calls().opened.empty()) made.append("open");
        if (!calls().revealed.empty()) made.append("reveal");
        if (!calls().copiedFiles.empty()) made.append("copy");
        if (!calls().copiedTexts.empty()) made.append("copy text");
        if (!calls().trashed.empty()) made.append("trash");
        QCOMPARE(made.join(","), call);
        if (call == "open") QCOMPARE(calls().opened, selected);
        if (call == "reveal") QCOMPARE(calls().revealed.front(), selected);
        if (call == "copy") QCOMPARE(calls().copiedFiles.front(), selected);
        if (call == "trash") {
            QCOMPARE(calls().trashed.front(), selected);
            // The two trashed files leave the list after a while, which makes nine rows seven.
            QTRY_COMPARE(view_->model()->rowCount(), rowCount - 2);
        }
    }

    void doubleClicksOpen() {
        search("row");
        // After the search row 0 is selected, so opening row 4 shows that the row under the
        // pointer counts and not the earlier selection.
        QTest::mouseDClick(view_->viewport(), Qt::LeftButton, {}, QPoint(40, rowCenter(4)));
        QCOMPARE(calls().opened, std::vector<std::string>{pathOfRow(4)});

        // On a row of a multi-selection: the whole selection.
        calls().opened.clear();
        // Recorded calls add up over a test, hence the clearing before each new case.
        click(1);
        click(2, Qt::ControlModifier);
        QTest::mouseDClick(view_->viewport(), Qt::LeftButton, {}, QPoint(40, rowCenter(2)));
        QCOMPARE(calls().opened, (std::vector<std::string>{pathOfRow(1), pathOfRow(2)}));
        // The first press of the double click could have reduced the selection to row 2; both rows
        // have to be selected in the end.
        QTRY_COMPARE(tableRows(), (std::vector<int>{1, 2}));

        // Beside the rows: the selected row.
        calls().opened.clear();
        // The click makes row 6 the selected row, the one expected to open although the double
        // click falls below the last row.
        click(6);
        QTest::mouseDClick(view_->viewport(), Qt::LeftButton, {}, QPoint(40, rowCenter(rowCount + 2)));
        QCOMPARE(calls().opened, std::vector<std::string>{pathOfRow(6)});
    }

    void contextMenuForOneAndForThreeRows() {
        search("row");
        click(1);
        click(3, Qt::ShiftModifier);
        QMenu menu;
        view_->fillContextMenu(menu, 2); // inside the selection: all three
        // With several files the first entry and the copy entry carry their number, while the
        // folder filter still names one folder.
        QCOMPARE(entries(menu), (QStringList{"Open (3 files)", "Open With", "Show in Finder", "-",
                                             "Copy Path", "Copy Filename", "Copy 3 Files", "-",
                                             "Filter here \"Lines\"", "-", "Move to Trash"}));
        QCOMPARE(tableRows(), (std::vector<int>{1, 2, 3}));
        const QList<QAction*> actions = menu.actions();
        // The indexes count the separators as well: 0 opens, 2 shows the folder, 4 copies paths, 6
        // copies files and 10 is the trash.
        QCOMPARE(actions[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Return));
        QCOMPARE(actions[2]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
        QCOMPARE(actions[4]->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
        QCOMPARE(actions[6]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
        QCOMPARE(actions[10]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Backspace));
        entry(menu, "Copy Path")->trigger();
        // The paths are joined by line breaks in row order, with none after the last.
        QCOMPARE(calls().copiedTexts.back(), pathOfRow(1) + "\n" + pathOfRow(2) + "\n" + pathOfRow(3));

        // The same menu is filled again, so the entries of the first filling have to be gone. Row
        // 6 is row7.txt because rows count from zero and the file names from one.
        view_->fillContextMenu(menu, 6); // outside it: that row alone
        QCOMPARE(entries(menu).front(), QString("Open \"row7.txt\""));
        QCOMPARE(entries(menu)[6], QString("Copy File"));
        QCOMPARE(tableRows(), std::vector<int>{6});
        QCOMPARE(modelRows(), std::vector<int>{6});
        QCOMPARE(focusedRow(), 6);

        // Each entry acts on the selection.
        entry(menu, "Open \"")->trigger();
        entry(menu, "Show in Finder")->trigger();
        entry(menu, "Copy Filename")->trigger();
        entry(menu, "Copy File")->trigger();
        // Comes after the others because it takes away the file they act on.
        entry(menu, "Move to Trash")->trigger();
        // Spelled out and not read from the table, since row 6 can hold another file once the
        // trashed one has left the list.
        const std::vector<std::string> row7{home_->path().toStdString() + "/Lines/row7.txt"};
        QCOMPARE(calls().opened, row7);
        QCOMPARE(calls().revealed.back(), row7);
        QCOMPARE(calls().copiedTexts.back(), std::string("row7.txt"));
        QCOMPARE(calls().copiedFiles.back(), row7);
        QCOMPARE(calls().trashed.back(), row7);
        QTRY_COMPARE(view_->model()->rowCount(), rowCount - 1);

        // Beside the rows: the selected row; the filter takes the focused result's folder.
        view_->fillContextMenu(menu, -1);
        // Which result has the focus after the trash is the model's choice, so the expected title
        // is built from it.
        QCOMPARE(entries(menu).front(),
                 QString("Open \"%1\"").arg(QString::fromStdString(model().selectedItem()->name)));
        entry(menu, "Filter here")->trigger();
        // The path is quoted in case it holds spaces, and the space at the end separates it from
        // whatever is typed next.
        QCOMPARE(model().searchText(), "path:\"" + home_->path() + "/Lines\" ");
    }

    void contextMenuWithoutARowIsEmpty() {
        QMenu menu;
        menu.addAction("left over");
        // Even when nothing is offered, the menu must be emptied first, or this old entry would
        // remain.
        view_->fillContextMenu(menu, -1);
        QVERIFY(menu.isEmpty());
        search("row");
        // Unlike -1, which falls back on the selected row, a row number past the end offers
        // nothing although the search has selected a row.
        view_->fillContextMenu(menu, rowCount + 4);
        QVERIFY(menu.isEmpty());
    }

    void filterEntryNamesTheRootFolder() {
        SearchResultItem atRoot;
        atRoot.name = "vmlinuz";
        atRoot.parentPath = "/";
        QMenu menu;
        // Called directly, without a table, because neither of these results exists in the home
        // folder.
        fillResultsContextMenu(menu, model(), atRoot);
        // The entry normally shows the last part of the path. The root has no such part and is
        // shown as a slash.
        QVERIFY(entry(menu, "Filter here \"/\""));
        SearchResultItem ampersand;
        ampersand.name = "R&D.txt";
        ampersand.parentPath = "/x/Q&A";
        fillResultsContextMenu(menu, model(), ampersand);
        // A single ampersand in a menu title marks the next letter as a shortcut and is not drawn,
        // so it has to be doubled to be seen.
        QVERIFY(entry(menu, "Open \"R&&D.txt\""));
        QVERIFY(entry(menu, "Filter here \"Q&&A\""));
    }

    void openWithSubmenu_data() {
        QTest::addColumn<bool>("hasDefault");
        QTest::addColumn<int>("others");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("no application") << false << 0 << QStringList{"Other..."};
        QTest::newRow("the default alone") << true << 0 << QStringList{"Editor (Default)", "-", "Other..."};
        QTest::newRow("default and others")
            << true << 2 << QStringList{"Editor (Default)", "-", "Alpha", "Beta", "-", "Other..."};
        QTest::newRow("others only") << false << 2 << QStringList{"Alpha", "Beta", "-", "Other..."};
    }
    void openWithSubmenu() {
        QFETCH(bool, hasDefault);
        QFETCH(int, others);
        QFETCH(QStringList, expected);
        // A real picture on disk, so the icon check below has something to load.
        QImage iconFile(16, 16, QImage::Format_ARGB32);
        iconFile.fill(Qt::red);
        const QString iconPath = home_->path() + "/editor.png";
        QVERIFY(iconFile.save(iconPath));
        const platform::DesktopApplication editor{"/apps/editor.desktop", "Editor", iconPath.toStdString()};
        if (hasDefault) {
            // The default is among the installed applications too, as on a real desktop, so the
            // menu has to list it once at the top and not again below.
            model_->desktop->defaultApp = editor;
            model_->desktop->apps.push_back(editor);
        }
        // Given with Beta before Alpha, while the menu is expected in the order of the names.
        const std::vector<platform::DesktopApplication> named{{"/apps/beta.desktop", "Beta", "beta"},
                                                              {"/apps/alpha.desktop", "Alpha", ""}};
        // Adds none of the two for 0 and both for 2.
        model_->desktop->apps.insert(model_->desktop->apps.end(), named.begin(), named.begin() + others);
        FakePrompts prompts;
        prompts.application = "/apps/chosen.desktop";
        model().setUserPrompts(&prompts);

        search("row");
        click(2);
        click(3, Qt::ControlModifier);
        QMenu menu;
        view_->fillContextMenu(menu, 3);
        QMenu* openWith = entry(menu, "Open With")->menu();
        QVERIFY(openWith);
        QCOMPARE(openWith->title(), QString("Open With"));
        // Separators appear only between groups that exist: with no application at all, the last
        // entry stands alone without a line above it.
        QCOMPARE(entries(*openWith), expected);

        const std::vector<std::string> selected{pathOfRow(2), pathOfRow(3)};
        if (hasDefault) {
            QAction* first = openWith->actions().front();
            QVERIFY(!first->icon().isNull()); // an icon file
            first->trigger();
            QCOMPARE(calls().openedWith.back(), std::make_pair(editor.path, selected));
        }
        // Asks the prompts object, whose prepared answer is the chosen application; the files are
        // again the whole selection.
        entry(*openWith, "Other...")->trigger();
        QCOMPARE(calls().openedWith.back(), std::make_pair(std::string("/apps/chosen.desktop"), selected));
        // The prompts live on this function's stack, so the model must let go of them before it
        // returns.
        model().setUserPrompts(nullptr);
    }

    void longTextsShowWhole() {
        search("quarterly");
        QCOMPARE(items().size(), size_t(1));
        const QString name = "quarterly figures for the board.spreadsheetbackup";
        // Sends the event that resting the pointer on a cell would cause and returns the text
        // shown, or an empty string if no tooltip came up.
        auto tooltipAt = [&](ResultsColumn column) {
            // A tooltip left from the cell before would be taken for this one's answer, and hiding
            // is not immediate, so its end is waited for.
            QToolTip::hideText();
            // The macro leaves its function with a plain return, which does not fit a lambda
            // returning a string, so it gets one of its own.
            [&] { QTRY_VERIFY(!QToolTip::isVisible()); }();
            const QRect cell = view_->visualRect(view_->model()->index(0, int(column)));
            QHelpEvent event(QEvent::ToolTip, cell.center(), view_->viewport()->mapToGlobal(cell.center()));
            QCoreApplication::sendEvent(view_->viewport(), &event);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        // Narrower than the name needs, so the cell has to cut it.
        view_->horizontalHeader()->resizeSection(int(ResultsColumn::name), 160);
        QCOMPARE(tooltipAt(ResultsColumn::name), name);
        QCOMPARE(tooltipAt(ResultsColumn::path), home_->path() + "/Lines/" + name);
        QCOMPARE(tooltipAt(ResultsColumn::ext), QString("SPREADSHEETBACKUP")); // too wide for its cell
        QCOMPARE(tooltipAt(ResultsColumn::size), QString());                   // fits
        // Even at 110 pixels the long extension does not fit, so widening the column must not
        // silence its tooltip.
        view_->horizontalHeader()->resizeSection(int(ResultsColumn::ext), 110);
        QCOMPARE(tooltipAt(ResultsColumn::ext), QString("SPREADSHEETBACKUP"));
    }

    // Rows as accessibility and the screen see them: cell texts, the selected row's shape, the
    // marked term in the light accent and the orange badge of a content match. With
    // VISTREL_ARTEFACTS_DIR set, the picture is kept there.
    void drawnRowsAndReadCells() {
        // Makes the index answer the term with a file whose name does not contain it, so this row
        // can only come from its content.
        textIndex_->emplace("report", (home_->path() + "/Documents/notes.md").toStdString());
        model().setSearchFileContents(true);
        view_->resize(900, 500);
        search("report");
        // By name alone notes.md would stand first; as a content match it follows the two whose
        // names match.
        QCOMPARE(names(items()), (QStringList{"report-old.txt", "report.txt", "notes.md"}));
        QVERIFY(items()[2].matchedInContent);
        // Row 0 is selected, which is why the checks on marks and badges below use rows 1 and 2,
        // where the selection's fill does not change the colours.
        QCOMPARE(tableRows(), std::vector<int>{0});

        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(view_.get());
        QVERIFY(table && table->tableInterface());
        QCOMPARE(table->tableInterface()->rowCount(), 3);
        QAccessibleInterface* hitName = table->tableInterface()->cellAt(2, int(ResultsColumn::name));
        QCOMPARE(hitName->text(QAccessible::Name), QString("notes.md  [TEXT INSIDE]"));
        QCOMPARE(table->tableInterface()->cellAt(1, int(ResultsColumn::ext))->text(QAccessible::Name),
                 QString("TXT"));

        const QImage image = view_->viewport()->grab().toImage();
        if (const QByteArray folder = qgetenv("VISTREL_ARTEFACTS_DIR"); !folder.isEmpty()) {
            QDir().mkpath(QString::fromLocal8Bit(folder));
            view_->grab().save(QString::fromLocal8Bit(folder) + "/results-table.png");
        }
        // The grabbed image counts device pixels while the table counts logical ones: at a ratio
        // of 2 the point (10, 20) is found at (20, 40).
        const qreal ratio = image.devicePixelRatio();
        auto deviceRect = [&](const QRect& rect) {
            // Clipped to the image, because a cell can reach beyond the visible part and reading a
            // pixel outside is an error.
            return QRect((rect.topLeft() * ratio), rect.size() * ratio) & image.rect();
        };
        const QPalette palette = view_->palette();
        const QColor base = palette.color(QPalette::Base);
        // Past the texts of the selected row: its fill; of the next row: no fill.
        const QPoint beside(view_->viewport()->width() - 12, rowCenter(0));
        // The selection colour is translucent, so it is blended with the table's background before
        // comparing. The small tolerance leaves room for rounding.
        QVERIFY(near(image.pixelColor(beside * ratio), over(VistrelTheme::nsRowSelection(), base), 6));
        QVERIFY(!near(image.pixelColor((beside + QPoint(0, 25)) * ratio),
                      over(VistrelTheme::nsRowSelection(), base), 6));
        const QRect names = view_->visualRect(view_->model()->index(1, int(ResultsColumn::name)));
        // Letters are smoothed at their edges and few pixels carry the pure colour, so one pixel
        // within a wider tolerance is enough.
        QVERIFY(hasColourIn(image, deviceRect(names), VistrelTheme::nsAccentLight(), 24));
        const QRect hit = view_->visualRect(view_->model()->index(2, int(ResultsColumn::name)));
        QVERIFY(hasColourIn(image, deviceRect(hit), ResultsColours::systemOrange(palette), 24));
        // The counterpart to the check above: a row found by its name has no badge, so the orange
        // there cannot come from something drawn in each row.
        QVERIFY(!hasColourIn(image, deviceRect(names), ResultsColours::systemOrange(palette), 24));
    }
};

QTEST_MAIN(ResultsTableViewTests)
#include "ResultsTableViewTests.moc"
