// Start-up, settings, change hooks, index updates and the release of transient memory.
#include "AppModel/LanguageChoice.h"
#include "ModelTestSupport.h"

using namespace vistrel;
using namespace vistrel::testing;

// There is no shared setup, because the state found at start is what most tests vary. Each model
// test creates the home, then stores settings if it needs them, and builds the model last, since
// the model reads them in its constructor. As locals they go in reverse order, the model before
// its home.
class AppViewModelStartupTests : public QObject {
    Q_OBJECT
  private slots:
    // An invalid QVariant in the stored column means that no language was saved, which leaves the
    // choice to the preferred list.
    void languageChoice_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QStringList>("preferred");
        QTest::addColumn<QString>("expected");
        const QVariant none;
        QTest::newRow("stored fr") << QVariant("fr") << QStringList{"de-DE"} << "fr";
        // A stored code must match exactly, so "EN" is dropped and de-DE decides. Preferred tags
        // are compared without regard to case: "IT-it" below gives it.
        QTest::newRow("stored upper-case EN is unknown") << QVariant("EN") << QStringList{"de-DE"} << "de";
        // Only the first preferred language counts. Portuguese is not offered, so the result is
        // en, although Italian comes next in the list.
        QTest::newRow("pt-BR") << none << QStringList{"pt-BR", "it"} << "en";
        QTest::newRow("es-419") << none << QStringList{"es-419"} << "es";
        QTest::newRow("de-CH") << none << QStringList{"de-CH"} << "de";
        QTest::newRow("IT-it upper case") << none << QStringList{"IT-it"} << "it";
        QTest::newRow("fr") << none << QStringList{"fr"} << "fr";
        QTest::newRow("C locale") << none << QStringList{"C"} << "en";
        // An empty list is a case of its own: it gives it, while an unknown first language gives
        // en.
        QTest::newRow("no preferred language") << none << QStringList{} << "it";
    }
    void languageChoice() {
        QFETCH(QVariant, stored);
        QFETCH(QStringList, preferred);
        QFETCH(QString, expected);
        // Keeps a missing setting apart from a stored text, which an invalid QVariant turned into
        // an empty string would not.
        const auto storedText = stored.isValid() ? std::optional<QString>(stored.toString()) : std::nullopt;
        QCOMPARE(QString::fromUtf8(rawValue(chooseLanguage(storedText, preferred))), expected);
    }

    void firstStartWritesListsShowsWizardAndIndexesNothing() {
        TemporaryHome home;
        home.addFixtureTree();
        // The second argument is the list of preferred languages, so de-AT has to come out as
        // German.
        ModelUnderTest model({}, {"de-AT"});
        QCOMPARE(model->language(), AppLanguage::de);
        QCOMPARE(model->indexedRoots(), QStringList{home.path()});
        QCOMPARE(model->customFolders(), QStringList{});
        QVERIFY(model->showOnboardingWizard());
        // The default root is written to the settings at once, while the detected language is not,
        // so a later change of the system language can still take effect.
        QCOMPARE(home.storedValue(indexedRootsKey).toStringList(), QStringList{home.path()});
        QVERIFY(home.storedValue(customFoldersKey).toStringList().isEmpty());
        QVERIFY(!home.storedValue(languageKey).isValid()); // detection writes nothing
        QVERIFY(!model->discoveredVolumes().empty());
        // The home folder leads the list of discovered volumes.
        QCOMPARE(QString::fromStdString(model->discoveredVolumes().front().path), home.path());
        // Time for an index run to show itself. None may start before the wizard is completed.
        QTest::qWait(300);
        QVERIFY(!model->isIndexing());
        QCOMPARE(model->totalIndexedFiles(), int64_t(0));
        QVERIFY(model->results().empty());
    }

    void laterStartRestoresSettingsAndIndexes() {
        TemporaryHome home;
        home.addFixtureTree();
        // The stored roots replace the default one: the home folder itself is not in the list,
        // only two folders below it.
        home.writeSettings(
            {{languageKey, "es"},
             {customFoldersKey, QStringList{home.path() + "/Documents"}},
             {hasCompletedOnboardingKey, true},
             {indexedRootsKey, QStringList{home.path() + "/Documents", home.path() + "/Pictures"}}});
        ModelUnderTest model;
        QCOMPARE(model->language(), AppLanguage::es);
        QCOMPARE(model->customFolders(), QStringList{home.path() + "/Documents"});
        QCOMPARE(model->indexedRoots(), (QStringList{home.path() + "/Documents", home.path() + "/Pictures"}));
        QVERIFY(!model->showOnboardingWizard());
        // With onboarding done, the constructor has already asked for the scan, so this holds
        // without waiting.
        QVERIFY(model->isIndexing());
        QVERIFY(waitForScan(*model.model));
        // An exact number is possible because only Documents and Pictures are roots, so other
        // files in the home are not counted.
        QCOMPARE(model->totalIndexedFiles(), int64_t(5));
    }

    // Each row is the raw text of a settings file. However it is damaged, the outcome has to be
    // the same: French, the home folder as the only root, no custom folders and the wizard open.
    void unusableSettingsFallBack_data() {
        QTest::addColumn<QByteArray>("file");
        // Here the values can be read but have the wrong type, and "banana" does not count as
        // completed onboarding.
        QTest::newRow("wrong types") << QByteArray(
            "[General]\n"
            "Vistrel.language.v1=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n"
            "Vistrel.indexedRoots.v1=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n"
            "Vistrel.customFolders.v1=@ByteArray(abc)\n"
            "Vistrel.hasCompletedOnboarding.v1=banana\n");
        // An upper-case EN is not a known code, so the language comes from the preferred fr-CA.
        QTest::newRow("empty root list") << QByteArray("[General]\nVistrel.indexedRoots.v1=@Invalid()\n"
                                                       "Vistrel.language.v1=EN\n");
        // Hand-edited lists: an empty value is an empty list, and no empty or relative path becomes
        // a root or a custom folder.
        QTest::newRow("empty lists") << QByteArray("[General]\nVistrel.indexedRoots.v1=\n"
                                                   "Vistrel.customFolders.v1=\nVistrel.language.v1=fr\n");
        // "Documents" and "~/Music" both count as relative, since the tilde is not expanded, and
        // the blank entries are dropped. With nothing left, the root list falls back to the home
        // folder.
        QTest::newRow("empty and relative paths")
            << QByteArray("[General]\nVistrel.indexedRoots.v1=Documents, \n"
                          "Vistrel.customFolders.v1=\"\", ~/Music\nVistrel.language.v1=fr\n");
        // The length is passed explicitly because the data begins with a null byte, where a length
        // measured from the text would end at 0.
        QTest::newRow("not an INI file") << QByteArray("\x00\xff\xfe garbage [[[ = = \n\x01", 20);
    }
    void unusableSettingsFallBack() {
        QFETCH(QByteArray, file);
        TemporaryHome home;
        home.writeRawSettings(file);
        ModelUnderTest model({}, {"fr-CA"});
        QCOMPARE(model->language(), AppLanguage::fr);
        QCOMPARE(model->indexedRoots(), QStringList{home.path()});
        QCOMPARE(model->customFolders(), QStringList{});
        QVERIFY(model->showOnboardingWizard());
        // The fallback is also written back, so the unusable root list is replaced in the
        // settings.
        QCOMPARE(home.storedValue(indexedRootsKey).toStringList(), QStringList{home.path()});
        QVERIFY(home.storedValue(customFoldersKey).toStringList().isEmpty());
    }

    void bookmarksRestoreExistingFoldersOnly() {
        TemporaryHome home;
        home.addFixtureTree();
        const QString documents = home.path() + "/Documents";
        // Each bookmark is a path stored as bytes. "a" exists, "b" is absolute but missing and "c"
        // is relative, so only "a" comes back.
        home.writeSettings({{hasCompletedOnboardingKey, true},
                            {indexedRootsKey, QStringList{documents}},
                            {securityBookmarksKey, QVariantMap{{"a", documents.toUtf8()},
                                                               {"b", QByteArray("/no/such/folder")},
                                                               {"c", QByteArray("relative/path")}}}});
        ModelUnderTest model;
        QCOMPARE(model->activeSecurityScopedPaths(), QStringList{documents});
    }

    void bookmarksWithAValueThatIsNotDataRestoreNothing() {
        TemporaryHome home;
        home.addFixtureTree();
        const QString documents = home.path() + "/Documents";
        // The number 5 is not a byte value, and this one entry makes the whole map unusable: even
        // the valid folder under "a" is not restored.
        home.writeSettings({{hasCompletedOnboardingKey, true},
                            {indexedRootsKey, QStringList{documents}},
                            {securityBookmarksKey, QVariantMap{{"a", documents.toUtf8()}, {"b", 5}}}});
        ModelUnderTest model;
        QVERIFY(model->activeSecurityScopedPaths().isEmpty());
    }

    void languageHookWritesEveryAssignment() {
        TemporaryHome home;
        ModelUnderTest model;
        QSignalSpy changed(model.model.get(), &AppViewModel::languageChanged);
        model->setLanguage(AppLanguage::it);
        // Assigning the same language again still emits the signal, so two calls give a count of
        // 2.
        model->setLanguage(AppLanguage::it);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(home.storedValue(languageKey).toString(), QString("it"));
        // The texts follow the language at once, without a new model.
        QCOMPARE(QString::fromUtf8(model->l10n().actionOpen()), QString("Apri"));
    }

    // Without a query or filter every request resets at once, so resets count requests.
    void everyAssignmentRequestsExactlyOneSearch() {
        TemporaryHome home;
        ModelUnderTest model;
        QSignalSpy requests(model.model.get(), &AppViewModel::resultsChanged);
        // Setting the same empty text twice makes two requests. Hidden files and sort direction
        // add one each, so the count is 4.
        model->setSearchText("");
        model->setSearchText("");
        model->setShowHiddenFiles(true);
        model->setSortAscending(false);
        QCOMPARE(requests.count(), 4);
        // The preview pane and the indexing state do not affect which files match, so neither may
        // start a search.
        model->setShowPreviewPane(false);
        AppViewModelTestAccess::setIsIndexing(*model.model, false);
        QCOMPARE(requests.count(), 4);
    }

    void dateFieldMovesADateSortAndSearchesOnce() {
        TemporaryHome home;
        ModelUnderTest model;
        QSignalSpy requests(model.model.get(), &AppViewModel::resultsChanged);
        // The list is sorted by modification date at the start, so the sort moves along to the
        // creation date. Two properties change, but only one search is requested.
        model->setDateFieldMode(DateFieldMode::created);
        QCOMPARE(model->sortColumn(), SortColumn::createdAt);
        QCOMPARE(requests.count(), 1);
        model->setSortColumn(SortColumn::name);
        // Setting the sort column requested a search of its own, which must not count below.
        requests.clear();
        // A sort by name has nothing to do with dates, so the column stays, but the change of date
        // field still needs one search.
        model->setDateFieldMode(DateFieldMode::modified);
        QCOMPARE(model->sortColumn(), SortColumn::name);
        QCOMPARE(requests.count(), 1);
    }

    void deepFolderSwitchRescansIntoSkippedFolders() {
        TemporaryHome home;
        home.addFixtureTree();
        markOnboarded(home, {home.path()});
        ModelUnderTest model;
        QVERIFY(waitForScan(*model.model));
        // The baseline: what a scan finds while the skipped folders are left out.
        const int64_t shallowFiles = model->totalIndexedFiles();
        model->setIncludeDeepFolders(true);
        QVERIFY(model->isIndexing());
        // Needs both conditions, since the count alone could already grow in the middle of the
        // rescan. The timeout is long because a complete scan has to finish.
        QTRY_VERIFY_WITH_TIMEOUT(!model->isIndexing() && model->totalIndexedFiles() > shallowFiles, 20000);
    }

    void indexUpdatesSetCountersAndFillAnEarlyQueryOnce() {
        TemporaryHome home;
        ModelUnderTest model;
        QSignalSpy published(model.model.get(), &AppViewModel::lastSearchMsChanged);
        // Searches before anything is indexed, so this request publishes an empty answer that a
        // later index update has to replace.
        model->setSearchText("report");
        QTRY_COMPARE(published.count(), 1);

        const IndexSnapshot snapshot = SnapshotBuilder().add("/x", "report.txt", false, 10).build();
        // The arguments after the snapshot say that the scan is still running and has taken 1.5
        // seconds so far, and the checks below read both back.
        model->handleSnapshotUpdate(snapshot, true, 1.5);
        QTRY_COMPARE(model->totalIndexedFiles(), int64_t(1));
        QVERIFY(model->isIndexing());
        QCOMPARE(model->lastScanSeconds(), 1.5);
        QTRY_COMPARE(published.count(), 2); // the first update that fills the counters searches again

        // Marks the scan as finished. The time of 0 is not stored, so the earlier 1.5 stays.
        model->handleSnapshotUpdate(snapshot, false, 0);
        QTRY_VERIFY(!model->isIndexing());
        QCOMPARE(model->lastScanSeconds(), 1.5); // a live update passes no time
        // The counters were filled before, so this update must not search again. The wait would
        // catch a late second publication.
        QTest::qWait(100);
        QCOMPARE(published.count(), 2);
    }

    void releaseDropsTheSearchInFlightAndKeepsTotals() {
        TemporaryHome home;
        home.addFixtureTree();
        markOnboarded(home, {home.path()});
        ModelUnderTest model;
        QVERIFY(waitForScan(*model.model));
        model->setSearchFileContents(false);
        model->setSearchText("report");
        QTRY_COMPARE(model->results().size(), size_t(2));
        // Remembered because the release empties the lists but has to leave the totals alone.
        const int64_t matched = model->totalMatchedCount();

        QSignalSpy published(model.model.get(), &AppViewModel::lastSearchMsChanged);
        // No event loop turn lies between this setter and the release, so the search for "chart"
        // is still in flight when it is dropped.
        model->setSearchText("chart");
        model->releaseTransientMemoryForBackground();
        QVERIFY(model->results().empty());
        QVERIFY(!model->selectedItem());
        QVERIFY(model->selectedItems().empty());
        // The release also lets go of the icons, exactly once.
        QCOMPARE(model.calls->iconReleases, 1);
        QTest::qWait(200);
        QCOMPARE(published.count(), 0);
        QVERIFY(model->results().empty());
        // Still the total of "report", as the search for "chart" never got to publish its own.
        QCOMPARE(model->totalMatchedCount(), matched);

        // The query text survives the release, so restoring can run the search that was dropped
        // and bring up its result.
        model->restoreFromBackgroundIfNeeded();
        QTRY_COMPARE(names(model->results()), QStringList{"chart.png"});
    }

    void restoreWithoutQueryDoesNothing() {
        TemporaryHome home;
        ModelUnderTest model;
        QSignalSpy requests(model.model.get(), &AppViewModel::resultsChanged);
        // With no search text there is nothing to bring back, so not even a reset may happen.
        model->restoreFromBackgroundIfNeeded();
        QCOMPARE(requests.count(), 0);
    }
};

QTEST_MAIN(AppViewModelStartupTests)
#include "AppViewModelStartupTests.moc"
