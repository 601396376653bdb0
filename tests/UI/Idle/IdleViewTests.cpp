// The idle view: when the statistic tiles show and what they read, the texts per language, and the
// example chips that replace the query.
#include "Localization/Formatters.h"
#include "UI/Filters/ChipButton.h"
#include "UI/Filters/ViewTestSupport.h"
#include "UI/Idle/IdleView.h"

using namespace vistrel;
using namespace vistrel::testing;

namespace {

// Gathers label texts at any depth, since findChildren recurses, and includes hidden labels. A
// match proves that a text exists in the view, not that it is on screen.
QStringList labelTexts(const QWidget& view) {
    QStringList texts;
    for (QLabel* label : view.findChildren<QLabel*>())
        if (!label->text().isEmpty()) texts.append(label->text());
    return texts;
}

} // namespace

class IdleViewTests : public QObject {
    Q_OBJECT

  private slots:
    void tiles_data() {
        QTest::addColumn<bool>("indexing");
        QTest::addColumn<qint64>("files");
        QTest::addColumn<qint64>("folders");
        QTest::addColumn<qint64>("bytes");
        // The visible row and its tile texts share one column: a list with entries means that
        // tiles are expected.
        QTest::addColumn<QStringList>("values"); // empty: no tiles
        QTest::newRow("before the first snapshot") << false << 0LL << 0LL << 0LL << QStringList{};
        // The totals are nonzero here, so only the indexing flag can be what hides the tiles.
        QTest::newRow("while indexing") << true << 1200LL << 30LL << 5000LL << QStringList{};
        // Five folders with no files are enough to show the tiles, and the two zero totals then
        // read "0" and "0 B".
        QTest::newRow("folders only") << false << 0LL << 5LL << 0LL << QStringList{"0", "5", "0 B"};
        QTest::newRow("grouped") << false << 1250000LL << 1000LL << 1500LL
                                 << QStringList{"1.250.000", "1.000", "SIZE"};
    }

    void tiles() {
        QFETCH(bool, indexing);
        QFETCH(qint64, files);
        QFETCH(qint64, folders);
        QFETCH(qint64, bytes);
        QFETCH(QStringList, values);
        FirstRunModel model;
        IdleView view(*model);
        // The totals are set after the view is built, so the tiles must follow the model's changes
        // and not just its state at construction.
        AppViewModelTestAccess::setTotalIndexedFiles(*model, files);
        AppViewModelTestAccess::setTotalIndexedFolders(*model, folders);
        AppViewModelTestAccess::setTotalIndexedBytes(*model, bytes);
        AppViewModelTestAccess::setIsIndexing(*model, indexing);
        // The view itself is never shown, so isVisible() would be false in each row; isVisibleTo
        // asks whether the tiles would show if the view did.
        QCOMPARE(view.statisticTiles()->isVisibleTo(&view), !values.isEmpty());
        // The size reads as the shared file-size text of the total.
        values.replaceInStrings("SIZE", QString::fromStdString(Formatters::formatBytes(bytes, false)));
        if (!values.isEmpty()) QCOMPARE(view.tileValues(), values);
    }

    void languageSwitchesTheTextsAtOnce() {
        FirstRunModel model;
        AppViewModelTestAccess::setTotalIndexedFiles(*model, 3);
        IdleView view(*model);
        QVERIFY(labelTexts(view).contains("Ready to Search"));
        QVERIFY(labelTexts(view).contains("Folders"));
        (*model).setLanguage(AppLanguage::de);
        // Read straight after the language change with no event loop in between, so a deferred
        // update of the labels would fail here.
        const QStringList german = labelTexts(view);
        QVERIFY(!german.contains("Ready to Search"));
        QVERIFY(german.contains(QString::fromUtf8((*model).l10n().idleReadyTitle().data())));
        QVERIFY(german.contains(QString::fromUtf8((*model).l10n().idleReadySubtitle().data())));
        QVERIFY(german.contains("Ordner"));
        QVERIFY(german.contains("Files")); // the same in every language
        QVERIFY(german.contains("Total"));
    }

    void anExampleReplacesTheQueryAndSearchesOnce() {
        IndexedModel model;
        IdleView view(*model);
        QStringList examples;
        for (ChipButton* chip : view.exampleChips())
            examples.append(chip->title());
        QCOMPARE(examples, (QStringList{"*.pdf", "dm:today", "size:>100mb", "ext:jpg;png"}));
        QSignalSpy queryWrites(&*model, &AppViewModel::searchTextChanged);
        // Counting starts here, before the click, so the click's own search cannot be missed.
        PublishedSearches searches(*model);
        view.exampleChips()[2]->click();
        QCOMPARE((*model).searchText(), QString("size:>100mb"));
        // One write means the old query is replaced in a single step; clearing it first and then
        // setting the example would count two.
        QCOMPARE(queryWrites.count(), 1);
        QVERIFY(searches.exactlyOne());
        QVERIFY((*model).hasActiveSearchOrFilter());
    }
};

QTEST_MAIN(IdleViewTests)
#include "IdleViewTests.moc"
