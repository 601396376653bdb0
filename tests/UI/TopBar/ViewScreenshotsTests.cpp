// Pictures of the views around the search field, in English and German, on a fixture model: the
// top bar, filter rows and idle view together, each popover open under its button, and the
// first-run wizard. Each view is a real top-level window; the PNGs go to artefacts/ in the build
// folder (or $VISTREL_ARTEFACTS_DIR) for a person to look at. Run under Xvfb for the real window
// system; headless it still draws every view.
#include "AppModel/ModelTestSupport.h"
#include "UI/Filters/FilterRows.h"
#include "UI/Filters/ViewStyle.h"
#include "UI/Idle/IdleView.h"
#include "UI/Popovers/SyntaxPopover.h"
#include "UI/Popovers/VolumesPopover.h"
#include "UI/TopBar/TopBar.h"
#include "UI/Wizard/OnboardingWizardView.h"

#include <QApplication>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace vistrel;
using namespace vistrel::testing;

namespace {

// Uses the folder named in the environment, or else climbs from the test binary to the nearest
// folder holding CMakeCache.txt and takes artefacts/ there.
QString artefactsDir() {
    QString dir = qEnvironmentVariable("VISTREL_ARTEFACTS_DIR");
    if (dir.isEmpty()) {
        QDir up(QCoreApplication::applicationDirPath());
        // cdUp fails at the root, which ends the search if no build folder is found.
        while (!up.exists(QStringLiteral("CMakeCache.txt")) && up.cdUp()) {
        }
        dir = up.filePath(QStringLiteral("artefacts"));
    }
    // Creates missing parents as well, and does nothing if the folder is already there.
    QDir().mkpath(dir);
    return dir;
}

// The whole screen, popups included.
QPixmap screenArea(QWidget* window) {
    // Window id 0 stands for the whole screen. Grabbing the widget instead would draw only it and
    // its children, without popups in windows of their own.
    return window->screen()->grabWindow(0);
}

// A dark palette as dark desktop themes give one.
QPalette darkPalette() {
    QPalette palette;
    // Without a colour group, setColor sets the active, inactive and disabled colours alike.
    palette.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
    palette.setColor(QPalette::WindowText, QColor(0xe8, 0xe8, 0xe8));
    palette.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    palette.setColor(QPalette::AlternateBase, QColor(0x26, 0x26, 0x26));
    palette.setColor(QPalette::Text, QColor(0xe8, 0xe8, 0xe8));
    palette.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3a));
    palette.setColor(QPalette::ButtonText, QColor(0xe8, 0xe8, 0xe8));
    palette.setColor(QPalette::Mid, QColor(0x4a, 0x4a, 0x4a));
    palette.setColor(QPalette::PlaceholderText, QColor(0x8a, 0x8a, 0x8a));
    return palette;
}

} // namespace

// Builds the views on one fixture model and saves a picture at each stage. Apart from the wizard's
// size, the checks only establish that windows appear and pictures are written; how they look is
// left to the person viewing them.
class ViewScreenshotsTests : public QObject {
    Q_OBJECT

    std::unique_ptr<TemporaryHome> home_;
    std::unique_ptr<ModelUnderTest> model_;

    AppViewModel& model() { return *model_->model; }

    // Three rows that differ in what they make a view draw: the home folder, a USB stick with its
    // free space, and a folder with a path too long for its row and no space text. init() picks
    // entries by index, so their order matters.
    std::vector<DiscoveredVolume> fixtureVolumes() const {
        const std::string home = home_->path().toStdString();
        return {
            {home, QDir(home_->path()).dirName().toStdString(), home, true, false,
             "112,4 GB free / 494,4 GB"},
            {"/media/user/USB Stick", "USB Stick", "/media/user/USB Stick", false, true,
             "3,1 GB free / 31,9 GB"},
            {home + "/Projects/vistrel/a-very-long-folder-name-that-does-not-fit/inside/the/row", "row",
             home + "/Projects/vistrel/a-very-long-folder-name-that-does-not-fit/inside/the/row", false,
             false, std::nullopt},
        };
    }

    // A failed QVERIFY leaves only this helper: the test is marked as failed, but everyView goes
    // on to the remaining pictures.
    void save(const QPixmap& picture, const QString& name) {
        QVERIFY(!picture.isNull());
        QVERIFY(picture.save(artefactsDir() + QLatin1Char('/') + name));
    }

  private slots:
    void init() {
        home_ = std::make_unique<TemporaryHome>();
        model_ = std::make_unique<ModelUnderTest>();
        AppViewModelTestAccess::setTotalIndexedFiles(model(), 1250000);
        AppViewModelTestAccess::setTotalIndexedFolders(model(), 48210);
        // The cast comes first so that the product is computed in 64 bits: 342 thousand million
        // does not fit a 32-bit int.
        AppViewModelTestAccess::setTotalIndexedBytes(model(), int64_t(342) * 1000 * 1000 * 1000);
        AppViewModelTestAccess::setIsIndexing(model(), false);
        AppViewModelTestAccess::setLastScanSeconds(model(), 1.234);
        AppViewModelTestAccess::setBucketCounts(model(), {{DateDivisionBucket::all, 1250000},
                                 {DateDivisionBucket::today, 12},
                                 {DateDivisionBucket::last7Days, 1250},
                                 {DateDivisionBucket::thisYear, 48000}});
        const auto volumes = fixtureVolumes();
        // The home and the long folder are indexed and the USB stick is not, so the volume lists
        // have both kinds of row to show.
        model().setIndexedRoots(
            {QString::fromStdString(volumes[0].path), QString::fromStdString(volumes[2].path)});
    }
    void cleanup() {
        // Released in the reverse order of init(), the model before the home it was made in.
        model_.reset();
        home_.reset();
    }

    void everyView_data() {
        QTest::addColumn<AppLanguage>("language");
        QTest::addColumn<bool>("dark");
        QTest::newRow("en") << AppLanguage::en << false;
        QTest::newRow("de") << AppLanguage::de << false;
        QTest::newRow("en, dark") << AppLanguage::en << true;
    }

    void everyView() {
        QFETCH(AppLanguage, language);
        QFETCH(bool, dark);
        model().setLanguage(language);
        // Language and palette both go into the name, otherwise the dark English run would
        // overwrite the light one.
        const QString suffix = QLatin1Char('-') + QString::fromUtf8(rawValue(language)) +
                               (dark ? QStringLiteral("-dark") : QString()) + QStringLiteral(".png");
        const QPalette lightPalette = QApplication::palette();
        if (dark) QApplication::setPalette(darkPalette());
        // The palette belongs to the whole application. The guard puts it back even when a QVERIFY
        // returns early, and since it is declared before the window, it runs after the window is
        // gone.
        const auto restorePalette = qScopeGuard([&] { QApplication::setPalette(lightPalette); });

        QWidget window;
        window.setWindowTitle(QStringLiteral("Vistrel"));
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* searchStandIn = new QLineEdit;
        // Read once, so the language has to be set before this line.
        searchStandIn->setPlaceholderText(ViewStyle::qtext(model().l10n().searchPlaceholder()));
        auto* bar = new TopBar(model(), searchStandIn, false, [] {});
        auto* barBox = new QWidget;
        auto* barLayout = new QVBoxLayout(barBox);
        barLayout->setContentsMargins(12, 9, 12, 9);
        barLayout->addWidget(bar);
        column->addWidget(barBox);
        column->addWidget(ViewStyle::makeHorizontalDivider());
        auto* filters = new FilterRows(model());
        auto* filterBox = new QWidget;
        auto* filterLayout = new QVBoxLayout(filterBox);
        filterLayout->setContentsMargins(0, 7, 0, 7);
        filterLayout->addWidget(filters);
        column->addWidget(filterBox);
        column->addWidget(ViewStyle::makeHorizontalDivider());
        // The stretch of 1 gives the idle view all the height that the bar and the filter rows
        // leave over.
        column->addWidget(new IdleView(model()), 1);
        window.resize(1220, 740);
        // Puts the window in the corner of the screen, as the next pictures take in the whole
        // screen.
        window.move(0, 0);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Exposed only means that the window is on the screen; the pause lets outstanding layout
        // and painting finish before the picture.
        QTest::qWait(200);
        save(screenArea(&window), QStringLiteral("idle") + suffix);

        // Opened through the model's flag instead of a click, so the bar has to follow the model.
        model().setShowSyntaxPopover(true);
        QVERIFY(QTest::qWaitForWindowExposed(bar->syntaxPopover()));
        QTest::qWait(200);
        save(screenArea(&window), QStringLiteral("syntax-popover") + suffix);
        // Closed again so that it does not appear in the pictures that follow.
        model().setShowSyntaxPopover(false);

        AppViewModelTestAccess::setDiscoveredVolumes(model(), fixtureVolumes());
        model().setShowFoldersPopover(true);
        QVERIFY(QTest::qWaitForWindowExposed(bar->volumesPopover()));
        QTest::qWait(200);
        save(screenArea(&window), QStringLiteral("volumes-popover") + suffix);
        model().setShowFoldersPopover(false);

        // Declared after its parent window, so it is destroyed before the window could try to
        // delete it.
        OnboardingWizardView wizard(
            model(), [] {}, &window);
        wizard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        AppViewModelTestAccess::setDiscoveredVolumes(model(), fixtureVolumes()); // after the sheet's own discovery
        QTest::qWait(200);
        QCOMPARE(wizard.size(), QSize(620, 560));
        // Draws the wizard by itself, whatever else is on the screen.
        save(wizard.grab(), QStringLiteral("wizard") + suffix);
        QScrollBar* scroll = wizard.findChild<QScrollArea*>()->verticalScrollBar();
        // Moves to the end of the content, so the second picture shows what the first one cuts off
        // at the bottom.
        scroll->setValue(scroll->maximum());
        QTest::qWait(100);
        save(wizard.grab(), QStringLiteral("wizard-scrolled") + suffix);

        // A narrow window: the filter rows scroll instead of squeezing.
        wizard.hide();
        // Narrowed from 1220 to 960 with the same widgets in place, so the layout has to adapt
        // while the window is open.
        window.resize(960, 600);
        QTest::qWait(200);
        save(window.grab(), QStringLiteral("narrow") + suffix); // no popover open: the window alone
    }
};

QTEST_MAIN(ViewScreenshotsTests)
#include "ViewScreenshotsTests.moc"
