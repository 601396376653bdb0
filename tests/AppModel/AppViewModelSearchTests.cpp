// Search coordination: publishing the newest request only, restoring the selection, and the
// content hits appended after the name results.
#include "ModelTestSupport.h"

using namespace vistrel;
using namespace vistrel::testing;

// Each test starts with onboarding done and a finished scan of the fixture tree, so name searches
// have files to match. Content hits come from the fake textIndex_ instead of a system service.
// Searches finish later through the event loop, so the tests wait on signals: lastSearchMsChanged
// for published name results, isSearchingContentsChanged for the start and end of the content
// pass.
class AppViewModelSearchTests : public QObject {
    Q_OBJECT

    std::unique_ptr<TemporaryHome> home_;
    std::unique_ptr<ModelUnderTest> model_;
    // What the fake metadata index answers, by term.
    std::shared_ptr<FakeTextIndex> textIndex_ = std::make_shared<FakeTextIndex>();

    AppViewModel& model() { return *model_->model; }

    // Returns a copy of the first listed result with this name, or a default-constructed item if
    // there is none, so ask only for a name that is known to be listed.
    SearchResultItem resultNamed(const QString& name) {
        for (const SearchResultItem& item : model().results()) {
            if (QString::fromStdString(item.name) == name) return item;
        }
        return {};
    }

  private slots:
    void init() {
        home_ = std::make_unique<TemporaryHome>();
        home_->addFixtureTree();
        // Has to be stored before the model is built. Without it the model would open the wizard
        // and index nothing, and the wait below could not succeed.
        markOnboarded(*home_, {home_->path()});
        // The query shares textIndex_ with the test, so entries that a test adds after this point
        // are still found.
        model_ = std::make_unique<ModelUnderTest>(textIndexQuery(textIndex_));
        QVERIFY(waitForScan(model()));
    }
    void cleanup() {
        model_.reset();
        home_.reset();
        // The fake index is made once for the whole class, unlike the home and the model, so its
        // entries would otherwise leak into the next test.
        textIndex_->clear();
    }

    void typingPublishesResultsAndSelectsTheFirst() {
        // With content search off, the name search is the only pass, and one published signal
        // means the request is complete.
        model().setSearchFileContents(false);
        QSignalSpy published(&model(), &AppViewModel::lastSearchMsChanged);
        model().setSearchText("report");
        QVERIFY(model().results().empty()); // nothing is published synchronously
        QTRY_COMPARE(published.count(), 1);
        QStringList listed = names(model().results());
        // Sorted here so that the check does not depend on the order in which the model lists the
        // two files.
        listed.sort();
        QCOMPARE(listed, (QStringList{"report-old.txt", "report.txt"}));
        QCOMPARE(model().totalMatchedCount(), int64_t(2));
        QCOMPARE(model().bucketCounts().at(DateDivisionBucket::all), int64_t(2));
        // A fresh search puts the first result in both places: as the focus and as the only member
        // of the selection.
        QCOMPARE(model().selectedItem()->id, model().results().front().id);
        QCOMPARE(model().selectedItems().size(), size_t(1));
        QVERIFY(!model().isSearchingContents());
    }

    void onlyTheLastOfFastRequestsPublishes() {
        model().setSearchFileContents(false);
        QSignalSpy published(&model(), &AppViewModel::resultsChanged);
        // The three requests follow each other without a turn of the event loop, so the first two
        // are replaced before they can publish.
        model().setSearchText("r");
        model().setSearchText("re");
        model().setSearchText("cha");
        QTRY_COMPARE(published.count(), 1);
        // Gives a replaced request time to publish late. The count must still be 1 afterwards.
        QTest::qWait(100);
        QCOMPARE(published.count(), 1);
        QCOMPARE(names(model().results()), QStringList{"chart.png"});
    }

    void blankQueryResetsWithoutSearching() {
        model().setSearchText("report");
        QTRY_VERIFY(!model().results().empty());
        // Spaces and a line break count as no query. The reset happens inside the setter, so the
        // checks below need no waiting.
        model().setSearchText("   \n ");
        QVERIFY(model().results().empty());
        QVERIFY(!model().selectedItem());
        QCOMPARE(model().totalMatchedCount(), int64_t(0));
        QVERIFY(model().bucketCounts().empty());
        QCOMPARE(model().lastSearchMs(), 0.0);
        QVERIFY(!model().isSearchingContents());
        QTest::qWait(200); // the earlier request never publishes
        QVERIFY(model().results().empty());
    }

    void aCategoryAloneSearches() {
        // No text is set: a category filter is enough to start a search instead of the reset that
        // a blank query gets.
        model().setSelectedCategory(FileCategory::images);
        QTRY_COMPARE(model().results().size(), size_t(2));
    }

    void contentHitIsAppendedAfterTheNameResults() {
        // The two terms cover both outcomes. "zebras" appears only in the text of notes.md, so its
        // hit is new, while "photo" already finds photo.jpg by name, so its hit is a duplicate.
        textIndex_->emplace("zebras", (home_->path() + "/Documents/notes.md").toStdString());
        textIndex_->emplace("photo", (home_->path() + "/Pictures/photo.jpg").toStdString());
        // Every listed state and every value of the content flag, in order.
        QList<QStringList> lists;
        QList<bool> searching;
        connect(&model(), &AppViewModel::resultsChanged, this,
                [&] { lists.append(names(model().results())); });
        // Recording the values rather than counting signals also pins down their order, true and
        // then false.
        connect(&model(), &AppViewModel::isSearchingContentsChanged, this,
                [&] { searching.append(model().isSearchingContents()); });

        model().setSearchText("photo");
        // The flag falling back to false marks the end of the content pass, and only then is the
        // recorded list final.
        QTRY_COMPARE(searching, (QList<bool>{true, false}));
        QCOMPARE(lists, QList<QStringList>{{"photo.jpg"}}); // a hit that is listed already is not appended

        lists.clear();
        searching.clear();
        model().setSearchText("zebras");
        QTRY_COMPARE(searching, (QList<bool>{true, false}));
        // The name search publishes an empty list first, then the content pass publishes the list
        // with its hit.
        QCOMPARE(lists, (QList<QStringList>{{}, {"notes.md"}}));
        QVERIFY(model().results().front().matchedInContent);
        QCOMPARE(model().totalMatchedCount(), int64_t(1));
        // The appended hit adds its file size to the byte total, here 26 bytes, so this text must
        // stay equal to what the fixture writes into notes.md.
        QCOMPARE(model().totalMatchedBytes(), int64_t(QByteArray("meeting notes about zebras").size()));
        QCOMPARE(model().bucketCounts().at(DateDivisionBucket::all), int64_t(1));
        // The fixture file was written moments ago, so the hit counts under today as well as under
        // all.
        QCOMPARE(model().bucketCounts().at(DateDivisionBucket::today), int64_t(1));
        QCOMPARE(QString::fromStdString(model().selectedItem()->name), QString("notes.md"));
        // The merge sets the focus only. A name search that finds something fills selectedItems
        // too, as typingPublishesResultsAndSelectsTheFirst() shows.
        QVERIFY(model().selectedItems().empty());
    }

    void contentPrefixAsksForContentEvenWithTheSwitchOff() {
        textIndex_->emplace("zebras", (home_->path() + "/Documents/notes.md").toStdString());
        model().setSearchFileContents(false);
        // The prefix is recognised in upper case too, and it overrides the switch for this query.
        model().setSearchText("CONTENT:zebras");
        QTRY_COMPARE(names(model().results()), QStringList{"notes.md"});
    }

    void noContentSearchWithoutATermOfTwoCharacters() {
        // The text has three characters but splits into two terms of one character each, so only
        // names are searched.
        model().setSearchText("r t");
        QTRY_VERIFY(!model().results().empty());
        QVERIFY(!model().isSearchingContents());
    }

    void releaseBetweenPublishingAndMergeDropsTheHits() {
        textIndex_->emplace("zebras", (home_->path() + "/Documents/notes.md").toStdString());
        QSignalSpy published(&model(), &AppViewModel::lastSearchMsChanged);
        model().setSearchText("zebras");
        // At this point the name results are out and the content hit is still to come, which is
        // the gap that the release has to hit.
        QTRY_COMPARE(published.count(), 1);
        model().releaseTransientMemoryForBackground();
        QVERIFY(!model().isSearchingContents());
        // Leaves time for a late merge, which would make the list non-empty.
        QTest::qWait(400);
        QVERIFY(model().results().empty());
    }

    // The lists of the last two searches are both let go, the earlier one kept for a view too.
    void releaseLetsGoOfEveryPublishedList() {
        model().setSearchFileContents(false);
        QSignalSpy published(&model(), &AppViewModel::lastSearchMsChanged);
        model().setSearchText("report");
        QTRY_COMPARE(published.count(), 1);
        // A weak pointer does not keep the list alive, so expired() tells when the last owner has
        // let go of it.
        const std::weak_ptr<const std::vector<SearchResultItem>> earlier = model().sharedResults();
        model().setSearchText("notes");
        QTRY_COMPARE(published.count(), 2);
        const std::weak_ptr<const std::vector<SearchResultItem>> last = model().sharedResults();
        model().releaseTransientMemoryForBackground();
        // Polled because an owner may let go only after the release call has returned.
        QTRY_VERIFY(earlier.expired() && last.expired());
    }

    void selectionSurvivesANewSearchWhileListed() {
        model().setSearchFileContents(false);
        model().setSearchText("t"); // every fixture name with a t
        QTRY_VERIFY(model().results().size() >= 3);
        // These are copies, since the next search replaces the list they come from.
        const SearchResultItem report = resultNamed("report.txt");
        const SearchResultItem notes = resultNamed("notes.md");
        const SearchResultItem old = resultNamed("report-old.txt");
        model().setSelectedItem(report);
        // The members are given in an order of their own, so the later checks can compare them
        // with the order of the results.
        model().setSelectedItems({old, notes, report});

        QSignalSpy published(&model(), &AppViewModel::lastSearchMsChanged);
        model().setSearchText("report");
        QTRY_COMPARE(published.count(), 1);
        QCOMPARE(model().selectedItem()->id, report.id);
        QCOMPARE(model().selectedItems().size(), size_t(2)); // notes.md dropped out, list order kept
        // The kept members follow the order of the new results, not the order in which they were
        // set.
        QCOMPARE(model().selectedItems()[0].id, model().results()[0].id);
        QCOMPARE(model().selectedItems()[1].id, model().results()[1].id);

        model().setSearchText("notes");
        QTRY_COMPARE(published.count(), 2);
        QCOMPARE(names(model().selectedItems()),
                 QStringList{"notes.md"}); // the focus left: first result only
    }
};

QTEST_MAIN(AppViewModelSearchTests)
#include "AppViewModelSearchTests.moc"
