// The volumes popover: ticks follow the indexed roots, the check box toggles and rescans, the
// remove button's rule, the header and footer actions, and the fixed English texts.
#include "UI/Filters/ViewStyle.h"
#include "UI/Filters/ViewTestSupport.h"
#include "UI/Popovers/VolumeRow.h"
#include "UI/Popovers/VolumesPopover.h"
#include "UI/Theme/VistrelTheme.h"

#include <QCheckBox>
#include <QPushButton>
#include <QToolButton>

using namespace vistrel;
using namespace vistrel::testing;

namespace {

// The last path component becomes the second field, so "/media/user/USB Stick" gives "USB Stick",
// which a later test expects as the accessible name. The path itself fills both the first and the
// third field, and the final optional stays empty.
DiscoveredVolume candidate(const QString& path, bool isHome, bool isExternal) {
    const std::string p = path.toStdString();
    return {p, QDir(path).dirName().toStdString(), p, isHome, isExternal, std::nullopt};
}

// Compares full paths and gives null when no row matches. Callers that use the result at once rely
// on init() having put that path in the list; removingAFolderDropsItsRow() instead takes null as
// the proof that the row is gone.
VolumeRow* rowFor(const VolumesPopover& popover, const QString& path) {
    for (VolumeRow* row : popover.rows())
        if (QString::fromStdString(row->volume().path) == path) return row;
    return nullptr;
}

// Matches on the accessible name and returns the first hit, or null. QToolButton does not derive
// from QPushButton, so the refresh button cannot be reached this way and is looked up by its type.
QPushButton* buttonNamed(QWidget& parent, const QString& name) {
    for (QPushButton* button : parent.findChildren<QPushButton*>())
        if (accessibleName(button) == name) return button;
    return nullptr;
}

} // namespace

// Each test function and each data row runs between a fresh init() and cleanup(), so roots,
// language and flags set in one test do not reach the next. The popover is built inside each test
// body, after the model has its four candidates.
class VolumesPopoverTests : public QObject {
    Q_OBJECT

    std::unique_ptr<FirstRunModel> model_;
    // The home path is that of the current model and is set anew by each init(), as is the added
    // folder below it. The USB paths are plain strings that need not exist on disk.
    QString home_, usb_, added_, addedOnVolume_;

    // The first star opens the unique_ptr, the second asks FirstRunModel for its view model. Valid
    // only between init() and cleanup().
    AppViewModel& model() { return **model_; }

  private slots:
    void init() {
        model_ = std::make_unique<FirstRunModel>();
        home_ = model_->home->path();
        usb_ = "/media/user/USB Stick";
        added_ = home_ + "/Projects";
        addedOnVolume_ = "/media/user/USB Stick/Photos"; // added by hand, yet on a volume
        // The list is put straight into the model, so the rows do not depend on what is mounted on
        // the machine. The four entries cover the cases of the remove rule: home, a volume, a
        // folder that is neither, and a folder on a volume.
        AppViewModelTestAccess::setDiscoveredVolumes(
            model(), {candidate(home_, true, false), candidate(usb_, false, true),
                      candidate(added_, false, false), candidate(addedOnVolume_, false, true)});
    }
    // Popovers are locals of the test bodies, so they are already destroyed when the model they
    // refer to goes here.
    void cleanup() { model_.reset(); }

    // Qt Test calls this function before init() has run for its rows, so the paths of the coming
    // model are not known yet. The rows therefore hold placeholders that the test body replaces.
    void removeButtonRule_data() {
        QTest::addColumn<QStringList>("roots");
        QTest::addColumn<bool>("addedFolderRemovable");
        QTest::newRow("home alone") << QStringList{"HOME"} << false;
        QTest::newRow("home and the added folder") << QStringList{"HOME", "ADDED"} << true;
        // The added folder is not a root here and is still removable: the number of roots decides,
        // not whether the folder is one of them.
        QTest::newRow("two roots, the added folder not among them") << QStringList{"HOME", "USB"} << true;
    }

    void removeButtonRule() {
        QFETCH(QStringList, roots);
        QFETCH(bool, addedFolderRemovable);
        // USB comes last because its path contains "USB" itself. A path put in by an earlier step
        // is searched again by the later ones, so it must not contain a later placeholder.
        roots.replaceInStrings("HOME", home_).replaceInStrings("ADDED", added_).replaceInStrings("USB", usb_);
        model().setIndexedRoots(roots);
        VolumesPopover popover(model(), nullptr);
        QCOMPARE(popover.rows().size(), size_t(4));
        // Home and volumes never offer removal, not even a folder added on a volume.
        QVERIFY(!rowFor(popover, home_)->removeButton());
        QVERIFY(!rowFor(popover, usb_)->removeButton());
        QVERIFY(!rowFor(popover, addedOnVolume_)->removeButton());
        // The folder's button exists in both cases and is only hidden. The popover is never shown,
        // so isVisible() would be false throughout; isVisibleTo() tells whether the button would
        // appear with it.
        QCOMPARE(rowFor(popover, added_)->removeButton()->isVisibleTo(&popover), addedFolderRemovable);
    }

    void ticksFollowTheRootsAndTheCheckBoxRescans() {
        model().setIndexedRoots({home_});
        VolumesPopover popover(model(), nullptr);
        VolumeRow* home = rowFor(popover, home_);
        VolumeRow* usb = rowFor(popover, usb_);
        QVERIFY(home->toggleButton()->isChecked());
        QVERIFY(!usb->toggleButton()->isChecked());
        QCOMPARE(home->shape().fill, VistrelTheme::withOpacity(VistrelTheme::accent(), 0.08));
        QCOMPARE(usb->shape().fill, ViewStyle::controlBackground(usb));

        // The last root stays.
        home->toggleButton()->click();
        // Unticking the only root must leave the list as it was, and the box must be ticked again
        // after the click, or the row would disagree with the model.
        QCOMPARE(model().indexedRoots(), QStringList{home_});
        QVERIFY(home->toggleButton()->isChecked());

        // The spy has to exist before the click, as it records only signals sent after its
        // creation.
        QSignalSpy indexing(&model(), &AppViewModel::isIndexingChanged);
        usb->toggleButton()->click();
        // The new root goes behind the existing one. The extra parentheses keep the comma in the
        // braces from splitting the macro's arguments.
        QCOMPARE(model().indexedRoots(), (QStringList{home_, usb_}));
        QVERIFY(usb->toggleButton()->isChecked());
        QCOMPARE(usb->shape().fill, VistrelTheme::withOpacity(VistrelTheme::accent(), 0.08));
        QVERIFY(indexing.count() >= 1); // a rescan was asked for
        QCOMPARE(accessibleName(usb->toggleButton()), QString("USB Stick"));
        QCOMPARE(usb->badgeText(), QString("USB / EXT"));
        QCOMPARE(home->titleText(), QString("User Home Folder"));
        QCOMPARE(home->badgeText(), QString());
    }

    void removingAFolderDropsItsRow() {
        // The folder exists on disk, is a custom folder and is a root before the refresh. Two
        // roots are needed as well, since the remove button is hidden when home is the only one.
        QDir().mkpath(added_);
        model().setCustomFolders({added_});
        model().setIndexedRoots({home_, added_});
        model().refreshDiscoveredVolumes();
        VolumesPopover popover(model(), nullptr);
        VolumeRow* added = rowFor(popover, added_);
        QVERIFY(added);
        // Do not use the row pointer after this click: the row leaves the popover, and its
        // deletion may be pending.
        added->removeButton()->click();
        QCOMPARE(model().indexedRoots(), QStringList{home_});
        QVERIFY(model().customFolders().isEmpty());
        QVERIFY(!rowFor(popover, added_));
        // Deferred deletions wait for an event loop that this test does not run. A null receiver
        // flushes them for all objects while popover and model are still alive.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void headerFooterAndSwitchActions() {
        VolumesPopover popover(model(), nullptr);
        QCOMPARE(popover.width(), 440);
        QToolButton* refresh = popover.findChild<QToolButton*>();
        QCOMPARE(refresh->toolTip(), QString("Refresh USB / Volumes"));
        QSignalSpy rediscovered(&model(), &AppViewModel::discoveredVolumesChanged);
        refresh->click();
        QCOMPARE(rediscovered.count(), 1);

        buttonNamed(popover, "Rescan Now")->click();
        // Checked without a turn of the event loop, so the click itself must start the indexing.
        QVERIFY(model().isIndexing());

        QCheckBox* deep = popover.findChild<QCheckBox*>();
        QCOMPARE(accessibleName(deep), QString("~/Library/Containers & node_modules"));
        deep->click();
        QVERIFY(model().includeDeepFolders());

        // The popover is built directly here, so the flag is set by hand; otherwise the check that
        // the button clears it would prove nothing.
        model().setShowFoldersPopover(true);
        buttonNamed(popover, "Welcome & Volume Setup...")->click();
        QVERIFY(!model().showFoldersPopover());
        QVERIFY(model().showOnboardingWizard());
        QVERIFY(buttonNamed(popover, "Add Folder or Volume..."));
    }

    void lastScanLineAndLanguage() {
        VolumesPopover popover(model(), nullptr);
        for (QLabel* label : popover.findChildren<QLabel*>())
            QVERIFY(!label->text().startsWith("Scan:")); // no scan has ended yet
        // The popover is already built, so the line has to follow the model's change. The value is
        // cut to two decimals: 1.234 shows as 1.23s.
        AppViewModelTestAccess::setLastScanSeconds(model(), 1.234);
        QLabel* scan = nullptr;
        for (QLabel* label : popover.findChildren<QLabel*>())
            if (label->text().startsWith("Scan:")) scan = label;
        QVERIFY(scan);
        QCOMPARE(scan->text(), QString("Scan: 1.23s • FSEvents Live"));
        QVERIFY(scan->isVisibleTo(&popover));
        // Zero stands for no finished scan. The label is hidden rather than deleted, which is why
        // the pointer found above can still be used.
        AppViewModelTestAccess::setLastScanSeconds(model(), 0);
        QVERIFY(!scan->isVisibleTo(&popover));

        // The open popover must change its texts in place. Buttons and rows are looked up again
        // instead of reusing pointers, while the badge and the deep-folder text read the same in
        // German.
        model().setLanguage(AppLanguage::de);
        QCOMPARE(popover.findChild<QToolButton*>()->toolTip(), QString("USB / Laufwerke aktualisieren"));
        QVERIFY(buttonNamed(popover, "Jetzt neu scannen"));
        QCOMPARE(rowFor(popover, usb_)->badgeText(), QString("USB / EXT"));
        QCOMPARE(rowFor(popover, home_)->titleText(), QString("Benutzerordner (Home)"));
        QCOMPARE(accessibleName(popover.findChild<QCheckBox*>()),
                 QString("~/Library/Containers & node_modules"));
    }
};

QTEST_MAIN(VolumesPopoverTests)
#include "VolumesPopoverTests.moc"
