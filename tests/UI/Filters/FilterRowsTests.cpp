// The filter rows: the category and bucket chips write their filter and search (again, when the
// chosen chip is clicked once more), the date-field switch, the counts' grouping and dimming, and
// the rows' sideways scrolling without scroll bars.
#include "UI/Filters/ChipButton.h"
#include "UI/Filters/FilterRows.h"
#include "UI/Filters/SidewaysScrollArea.h"
#include "UI/Filters/ViewStyle.h"
#include "UI/Filters/ViewTestSupport.h"
#include "UI/Theme/VistrelTheme.h"

#include <QAccessible>
#include <QScrollBar>
#include <QWheelEvent>

using namespace vistrel;
using namespace vistrel::testing;

namespace {

// The row's chips whose accessible names are among `names`, in row order.
std::vector<ChipButton*> chipsNamed(const FilterRows& rows, const QStringList& names) {
    // Walks the chips in the order of the child objects. A title without a chip is skipped
    // silently, so callers check the count or rely on front() having a match.
    std::vector<ChipButton*> found;
    for (ChipButton* chip : rows.findChildren<ChipButton*>())
        if (names.contains(chip->title())) found.push_back(chip);
    return found;
}

// The English titles in the expected row order. The tests index into the chips by these positions,
// so 3 is Images here and 1 is Today in the list below.
const QStringList categoryTitles{"All",    "Folders", "Documents", "Images",
                                 "Videos", "Audio",   "Code",      "Archives"};
const QStringList bucketTitles{"All Dates",    "Today",     "Yesterday", "Last 7 Days",
                               "Last 30 Days", "This Year", "Older"};

} // namespace

// Each test builds its own model and rows, drives one side and checks the other: clicks must reach
// the model, and model changes must reach the chips' text, colour and tick. The fixtures with
// indexed files serve the tests that look at search results or real counts, and the first-run
// model serves the rest.
class FilterRowsTests : public QObject {
    Q_OBJECT

  private slots:
    void categoryChipsChooseAndSearchAgainWhenChosen() {
        IndexedModel model;
        FilterRows rows(*model);
        const auto chips = chipsNamed(rows, categoryTitles);
        QCOMPARE(chips.size(), size_t(8)); // no chip for "other"
        QStringList order;
        for (ChipButton* chip : chips)
            order.append(chip->title());
        QCOMPARE(order, categoryTitles);
        QVERIFY(chips[0]->isChecked());

        for (int click = 0; click < 2; ++click) { // the second click hits the chosen chip
            // Both observers are made anew for each click, so a count of one means one signal and
            // one search per click. The second click leaves the category as it was and must still
            // give both.
            QSignalSpy chosen(&*model, &AppViewModel::selectedCategoryChanged);
            PublishedSearches searches(*model);
            chips[3]->click();
            QCOMPARE((*model).selectedCategory(), FileCategory::images);
            QCOMPARE(chosen.count(), 1);
            QVERIFY(searches.exactlyOne());
            // The indexed fixture holds two images, so this also shows that the search used the
            // new category.
            QCOMPARE((*model).results().size(), size_t(2));
        }
        for (size_t i = 0; i < chips.size(); ++i) {
            // Checked after both clicks: Images alone is ticked, so the second click did not
            // untick it and All lost its tick.
            QCOMPARE(chips[i]->isChecked(), i == 3);
            QCOMPARE(textColour(chips[i]->titleLabel()),
                     i == 3 ? QColor(Qt::white) : ViewStyle::primaryText(&rows));
            QCOMPARE(chips[i]->titleLabel()->font().weight(), i == 3 ? QFont::DemiBold : QFont::Normal);
        }
    }

    void bucketChipsChooseAndSearchAgainWhenChosen() {
        IndexedModel model;
        FilterRows rows(*model);
        const auto chips = chipsNamed(rows, bucketTitles);
        QCOMPARE(chips.size(), size_t(7));
        for (int click = 0; click < 2; ++click) {
            QSignalSpy chosen(&*model, &AppViewModel::selectedDateBucketChanged);
            PublishedSearches searches(*model);
            chips[1]->click();
            QCOMPARE((*model).selectedDateBucket(), DateDivisionBucket::today);
            QCOMPARE(chosen.count(), 1);
            QVERIFY(searches.exactlyOne());
        }
        // Every fixture file was made today.
        QCOMPARE(chips[1]->badgeLabel()->text(), chips[0]->badgeLabel()->text());
        QVERIFY(chips[1]->isChecked());
        QVERIFY(!chips[0]->isChecked());
    }

    // A screen reader's toggle is a click: the model decides the tick.
    void accessibleToggleChoosesLikeAClick() {
        IndexedModel model;
        FilterRows rows(*model);
        ChipButton* images = chipsNamed(rows, {"Images"}).front();
        // The interface belongs to Qt's accessibility cache and must not be deleted here.
        QAccessibleInterface* chip = QAccessible::queryAccessibleInterface(images);
        QCOMPARE(chip->role(), QAccessible::CheckBox);
        QCOMPARE(chip->text(QAccessible::Name), QString("Images"));
        QVERIFY(!chip->state().checked);
        // Toggle is the one action offered, so assistive tools see no separate press action that
        // could behave differently.
        QCOMPARE(chip->actionInterface()->actionNames(),
                 QStringList{QAccessibleActionInterface::toggleAction()});

        // Made before the action, so that the search the toggle starts is observed.
        PublishedSearches searches(*model);
        chip->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE((*model).selectedCategory(), FileCategory::images);
        QVERIFY(searches.exactlyOne());
        QVERIFY(chip->state().checked);
        chip->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE((*model).selectedCategory(), FileCategory::images); // chosen again, not unticked
        QVERIFY(chip->state().checked);
    }

    void dateFieldSwitchWritesTheDateField() {
        FirstRunModel model;
        FilterRows rows(*model);
        const auto items = chipsNamed(rows, {"Modified Date", "Created Date"});
        QCOMPARE(items.size(), size_t(2));
        QVERIFY(items[0]->isChecked());
        items[1]->click();
        QCOMPARE((*model).dateFieldMode(), DateFieldMode::created);
        // Choosing the created date moves the sort column along with it, so the list is ordered by
        // the same date that the buckets use.
        QCOMPARE((*model).sortColumn(), SortColumn::createdAt);
        QVERIFY(items[1]->isChecked() && !items[0]->isChecked());
        // In this switch the chosen item is marked by accent-coloured text, unlike the category
        // chips, whose chosen title is white.
        QCOMPARE(textColour(items[1]->titleLabel()), VistrelTheme::accent());
        QCOMPARE(textColour(items[0]->titleLabel()), ViewStyle::secondaryText(&rows));
    }

    // Each row gives a count for Yesterday and whether that chip is chosen, then the badge text
    // and text colour expected. For example, 12500 while chosen must show "12.500" in white. The
    // rows cover a missing entry, zero, and numbers with no, one and two grouping dots.
    void countsAreGroupedAndEmptyBucketsDimmed_data() {
        QTest::addColumn<int>("count"); // below 0: no entry for the bucket
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("look"); // white, primary or secondary
        QTest::newRow("no entry") << -1 << false << "0"
                                  << "secondary";
        QTest::newRow("empty") << 0 << false << "0"
                               << "secondary";
        // Being chosen wins over being empty: a dimmed title would be hard to read on the accent
        // fill.
        QTest::newRow("empty but chosen") << 0 << true << "0"
                                          << "white";
        QTest::newRow("one") << 1 << false << "1"
                             << "primary";
        QTest::newRow("thousand") << 1000 << false << "1.000"
                                  << "primary";
        QTest::newRow("twelve thousand") << 12500 << true << "12.500"
                                         << "white";
        QTest::newRow("millions") << 1250000 << false << "1.250.000"
                                  << "primary";
    }

    void countsAreGroupedAndEmptyBucketsDimmed() {
        QFETCH(int, count);
        QFETCH(bool, selected);
        QFETCH(QString, shown);
        QFETCH(QString, look);
        FirstRunModel model;
        FilterRows rows(*model);
        ChipButton* yesterday = chipsNamed(rows, {"Yesterday"}).front();
        std::map<DateDivisionBucket, int64_t> counts{{DateDivisionBucket::all, 7}};
        // A negative count leaves the bucket out of the map, which must look the same as a stored
        // zero.
        if (count >= 0) counts[DateDivisionBucket::yesterday] = count;
        AppViewModelTestAccess::setBucketCounts(*model, counts);
        // The counts and the choice are both set after the rows exist, so the checks show that the
        // chips follow later changes of the model.
        if (selected) (*model).setSelectedDateBucket(DateDivisionBucket::yesterday);

        QCOMPARE(yesterday->badgeLabel()->text(), shown);
        const QColor expected = look == "white"     ? QColor(Qt::white)
                                : look == "primary" ? ViewStyle::primaryText(&rows)
                                                    : ViewStyle::secondaryText(&rows);
        QCOMPARE(textColour(yesterday->titleLabel()), expected);
        QCOMPARE(textColour(yesterday->badgeLabel()), expected);
        // The fill depends on the choice alone. An empty bucket dims its text but keeps the usual
        // background.
        QCOMPARE(yesterday->shape().fill,
                 selected ? VistrelTheme::accent()
                          : VistrelTheme::withOpacity(ViewStyle::controlBackground(&rows), 0.7));
    }

    void languageRetitlesBothRows() {
        FirstRunModel model;
        FilterRows rows(*model);
        (*model).setLanguage(AppLanguage::de);
        // Titles from both rows are looked up, so a row still in English would be found here.
        QVERIFY(chipsNamed(rows, {"All", "Folders", "All Dates", "Today"}).empty());
        QCOMPARE(chipsNamed(rows, {"Alle", "Ordner", "Heute", "Gestern"}).size(), size_t(4));
    }

    void narrowRowsScrollSidewaysByWheelAndDrag() {
        FirstRunModel model;
        FilterRows rows(*model);
        // The width is far too small for the chips, which gives both rows something to scroll.
        rows.resize(300, rows.sizeHint().height());
        rows.show();
        // The scroll ranges are read after the window is exposed, when the layout has given the
        // areas their real sizes.
        QVERIFY(QTest::qWaitForWindowExposed(&rows));
        const auto areas = rows.findChildren<SidewaysScrollArea*>();
        QCOMPARE(areas.size(), qsizetype(2));
        for (SidewaysScrollArea* area : areas) {
            QCOMPARE(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
            QCOMPARE(area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
            // Hiding a scroll bar by policy keeps its range and value, so the bar still serves as
            // the scroll position.
            QVERIFY(area->horizontalScrollBar()->maximum() > 0);
        }

        // An upright wheel turn moves the row sideways.
        SidewaysScrollArea* categories = areas[0];
        QScrollBar* bar = categories->horizontalScrollBar();
        const QPointF inside(50, 10);
        // The turn is one notch down, -120 in y and 0 in x, so sideways movement can only come
        // from the area turning the vertical delta. The event goes to the viewport, where a scroll
        // area receives its wheel events.
        QWheelEvent wheel(inside, categories->mapToGlobal(inside), {}, QPoint(0, -120), Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(categories->viewport(), &wheel);
        QVERIFY(bar->value() > 0);

        // A drag that starts on a chip scrolls and leaves the chip unclicked.
        bar->setValue(0);
        ChipButton* folders = chipsNamed(rows, {"Folders"}).front();
        QSignalSpy clicked(folders, &ChipButton::clicked);
        const QPoint start = folders->rect().center();
        QTest::mousePress(folders, Qt::LeftButton, {}, start);
        // Built by hand so that it carries the held left button, which tells a drag from plain
        // hovering. Its own button is none, as is usual for a move.
        QMouseEvent move(QEvent::MouseMove, QPointF(start - QPoint(60, 0)),
                         folders->mapToGlobal(QPointF(start - QPoint(60, 0))), Qt::NoButton, Qt::LeftButton,
                         {});
        QApplication::sendEvent(folders, &move);
        QTest::mouseRelease(folders, Qt::LeftButton, {}, start - QPoint(60, 0));
        // The pointer went 60 pixels left and the content follows it, so the bar goes from 0 to
        // exactly 60. The distance that tells a drag from a click is not subtracted.
        QCOMPARE(bar->value(), 60);
        // The release must not count as a click although the press began on this chip, so the
        // category stays at All.
        QCOMPARE(clicked.count(), 0);
        QCOMPARE((*model).selectedCategory(), FileCategory::all);

        // A plain click still chooses.
        QTest::mouseClick(folders, Qt::LeftButton, {}, folders->rect().center());
        // This also shows that the finished drag left no state behind that would swallow the next
        // click.
        QCOMPARE((*model).selectedCategory(), FileCategory::folders);
    }
};

QTEST_MAIN(FilterRowsTests)
#include "FilterRowsTests.moc"
