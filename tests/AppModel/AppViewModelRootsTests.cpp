// Roots, custom folders, volumes, the first-run wizard, rescans and the query shortcuts.
#include "ModelTestSupport.h"

using namespace vistrel;
using namespace vistrel::testing;

// Each test gets its own temporary home and model from init(), so no stored setting passes from
// one test to the next. Nothing marks the home as onboarded, so the model starts with the
// first-run wizard open.
class AppViewModelRootsTests : public QObject {
    Q_OBJECT

    std::unique_ptr<TemporaryHome> home_;
    std::unique_ptr<ModelUnderTest> model_;
    AppViewModel& model() { return *model_->model; }
    QString home() const { return home_->path(); }

  private slots:
    void init() {
        // The home comes first because the model takes its starting root and settings from it
        // while it is being built.
        home_ = std::make_unique<TemporaryHome>();
        home_->addFixtureTree();
        model_ = std::make_unique<ModelUnderTest>();
    }
    void cleanup() {
        // Reverse order of init(): the model goes while the folders it works on still exist.
        model_.reset();
        home_.reset();
    }

    void toggleAddsRemovesButKeepsTheLastRoot() {
        const QString usb = "/media/me/USB";
        model().toggleVolume(usb, false);
        QCOMPARE(model().indexedRoots(), (QStringList{home(), usb}));
        QCOMPARE(home_->storedValue(indexedRootsKey).toStringList(), (QStringList{home(), usb}));
        QVERIFY(model().isVolumeEnabled(usb));
        // The first call takes home out and leaves {usb}, the second appends it again and gives
        // {usb, home}.
        model().toggleVolume(home(), false); // a listed root toggled twice moves to the end
        model().toggleVolume(home(), false);
        QCOMPARE(model().indexedRoots(), (QStringList{usb, home()}));
        model().toggleVolume(usb, false);
        QCOMPARE(model().indexedRoots(), QStringList{home()});

        // Created after the earlier toggles so that it counts only the refused removal below.
        QSignalSpy written(&model(), &AppViewModel::indexedRootsChanged);
        model().toggleVolume(home(), true);
        QCOMPARE(model().indexedRoots(), QStringList{home()});
        QCOMPARE(written.count(), 0);
        QVERIFY(model().isIndexing()); // the rescan is still requested
        QVERIFY(waitForScan(model()));
        QVERIFY(model().totalIndexedFiles() > 0);
    }

    void chosenFoldersJoinBothListsOnce() {
        FakePrompts prompts;
        model().setUserPrompts(&prompts);
        const QString documents = home() + "/Documents";
        // Three chosen paths come down to two: the trailing slash is dropped from the home path
        // and the second Documents is a duplicate. Home is an indexed root already, so that list
        // gains Documents alone.
        prompts.folders = QStringList{home() + "/", documents, documents};
        QSignalSpy volumes(&model(), &AppViewModel::discoveredVolumesChanged);
        model().addCustomRootFolder();
        QCOMPARE(prompts.prompts, QStringList{"Add Folder or Volume..."});
        QCOMPARE(model().customFolders(), (QStringList{home(), documents}));
        QCOMPARE(model().indexedRoots(), (QStringList{home(), documents}));
        QCOMPARE(home_->storedValue(customFoldersKey).toStringList(), (QStringList{home(), documents}));
        // One rediscovery for the whole choice, not one per folder.
        QCOMPARE(volumes.count(), 1);
        QVERIFY(!model().isIndexing()); // the wizard is open: its completion starts the index

        // An empty optional stands for a closed dialog, as opposed to a list of folders. Neither
        // the lists nor the signal count may move after it.
        prompts.folders.reset(); // cancelled
        model().addCustomRootFolder();
        QCOMPARE(model().customFolders(), (QStringList{home(), documents}));
        QCOMPARE(volumes.count(), 1);
    }

    void removingARootLeavesBothListsAndRescans() {
        const QString documents = home() + "/Documents";
        model().setCustomFolders({documents});
        model().setIndexedRoots({home(), documents});
        // An open wizard holds indexing back, as chosenFoldersJoinBothListsOnce() shows, so it is
        // closed before the rescan is checked.
        model().setShowOnboardingWizard(false);
        model().removeRootFolder(documents);
        QCOMPARE(model().indexedRoots(), QStringList{home()});
        QCOMPARE(model().customFolders(), QStringList{});
        QVERIFY(model().isIndexing());

        model().setCustomFolders({documents});
        model().removeRootFolder(home()); // the single root stays
        QCOMPARE(model().indexedRoots(), QStringList{home()});
        // With one root listed the custom folder stays as well, although it is not that root.
        model().removeRootFolder(documents);
        QCOMPARE(model().customFolders(), QStringList{documents});
    }

    void completingAndReopeningTheWizard() {
        QVERIFY(model().showOnboardingWizard());
        model().completeOnboarding();
        QVERIFY(!model().showOnboardingWizard());
        QVERIFY(model().isIndexing());
        QCOMPARE(home_->storedValue(hasCompletedOnboardingKey).toBool(), true);
        QVERIFY(waitForScan(model()));
        // A lower bound, because the whole home is the root and may hold more than the fixture
        // files.
        QVERIFY(model().totalIndexedFiles() >= 5);

        model().setShowFoldersPopover(true);
        model().reopenOnboardingWizard();
        QVERIFY(!model().showFoldersPopover());
        QVERIFY(model().showOnboardingWizard());
        // Reopening leaves the stored flag set, so a later start does not show the wizard again.
        QCOMPARE(home_->storedValue(hasCompletedOnboardingKey).toBool(), true);
    }

    void mountChangesRediscoverOnTheMainThread() {
        QSignalSpy volumes(&model(), &AppViewModel::discoveredVolumesChanged);
        emit model_->mounts->mountsChanged();
        // Still zero right after the emit: the handler does not run inside it but waits for the
        // event loop, which QTRY_COMPARE turns.
        QCOMPARE(volumes.count(), 0);
        QTRY_COMPARE(volumes.count(), 1);
        QCOMPARE(model().indexedRoots(), QStringList{home()});
    }

    void queryShortcuts() {
        QSignalSpy requests(&model(), &AppViewModel::searchTextChanged);
        // The path has a space in it, so the expected query wraps it in quotes. The space at the
        // end is part of the expected text too.
        model().filterByParentFolder("/Users/me/My Docs");
        QCOMPARE(model().searchText(), QString("path:\"/Users/me/My Docs\" "));
        // A quick query replaces the whole text, including the path filter set just before.
        model().applyQuickQuery("ext:pdf");
        QCOMPARE(model().searchText(), QString("ext:pdf"));
        QCOMPARE(requests.count(), 2);
    }
};

// Generates main() with an application object. The moc include after it is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(AppViewModelRootsTests)
#include "AppViewModelRootsTests.moc"
