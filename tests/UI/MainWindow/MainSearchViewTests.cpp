// The main window's content: results table or idle view by the query and filters, the preview
// pane by its flag and the detached state, the smallest sizes, and the first-run wizard sheet.
#include "AppModel/ModelTestSupport.h"
#include "UI/Idle/IdleView.h"
#include "UI/MainWindow/ApplicationHiding.h"
#include "UI/MainWindow/MainSearchView.h"
#include "UI/Preview/FilePreviewPane.h"
#include "UI/Results/ResultsTableView.h"
#include "UI/Search/SearchField.h"
#include "UI/Status/StatusLine.h"
#include "UI/Wizard/OnboardingWizardView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSplitter>
#include <QVBoxLayout>

using namespace vistrel;
using namespace vistrel::testing;

// Lets the two enums be stored in a QVariant, which addColumn and QFETCH use to carry the columns
// of the work-area test.
Q_DECLARE_METATYPE(FileCategory)
Q_DECLARE_METATYPE(DateDivisionBucket)

namespace {

// The view in a top-level window, as the shell hosts it.
struct ShownView {
    // The layout makes the view a child of this window, so the window deletes it; the view pointer
    // below does not own it.
    QWidget window;
    MainSearchView* view;
    int toggles = 0;

    // The size is only a request: the content's minimum wins over it, so asking for 300 by 200
    // still gives a view of at least 960 by 600.
    ShownView(AppViewModel& model, bool isPreviewDetached, QSize size = {1220, 740})
        : view(new MainSearchView(model, isPreviewDetached, [this] { ++toggles; })) {
        auto* layout = new QVBoxLayout(&window);
        // Without margins the view is as wide as the window, which the width checks rely on, such
        // as 960 for both.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        window.resize(size);
        window.show();
    }
};

// Drags the divider between the two panes by `dx` pixels, as the user does.
void dragDivider(QSplitter& splitter, int dx) {
    // Handle 0 of a QSplitter lies before the first widget and is hidden, so the divider between
    // panes 0 and 1 is handle 1. The splitter must hold both panes.
    QSplitterHandle* handle = splitter.handle(1);
    const QPoint start = handle->rect().center();
    // sendEvent delivers at once, so callers can read the new pane widths as soon as the drag
    // returns. Positions are relative to the handle.
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, handle->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(handle, &event);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    send(QEvent::MouseMove, start + QPoint(dx, 0), Qt::LeftButton);
    // The button is already up at a release, so the set of held buttons is empty while the left
    // button stays the cause of the event.
    send(QEvent::MouseButtonRelease, start + QPoint(dx, 0), Qt::NoButton);
}

// The wizard sheets that are open on screen.
QList<OnboardingWizardView*> openSheets(const QWidget& view) {
    // A sheet is a window of its own but still a child object of the view, so findChildren reaches
    // it. Closed sheets can linger as children until they are deleted, hence the filter on
    // visibility.
    QList<OnboardingWizardView*> sheets = view.findChildren<OnboardingWizardView*>();
    sheets.removeIf([](OnboardingWizardView* sheet) { return !sheet->isVisible(); });
    return sheets;
}

} // namespace

// Qt Test calls init and cleanup around each test and each data row, so each one starts with a
// fresh home and an onboarded, fully scanned model.
class MainSearchViewTests : public QObject {
    Q_OBJECT

    std::unique_ptr<TemporaryHome> home_;
    // Declared after home_ so that it is destroyed first; cleanup keeps the same order, and the
    // model never outlives its directory.
    std::unique_ptr<ModelUnderTest> model_;
    AppViewModel& model() { return *model_->model; }

    // The onboarding mark must be written before the model is built, and only an onboarded model
    // is waited on for its scan. A failed QVERIFY in here leaves just this helper, not a test that
    // calls it directly.
    void startModel(bool onboarded) {
        home_ = std::make_unique<TemporaryHome>();
        home_->addFixtureTree();
        if (onboarded) markOnboarded(*home_, {home_->path()});
        model_ = std::make_unique<ModelUnderTest>();
        if (onboarded) QVERIFY(waitForScan(model()));
    }

  private slots:
    void init() { startModel(true); }
    void cleanup() {
        model_.reset();
        home_.reset();
    }

    void holdsTheSearchFieldAndTheStatusLine() {
        ShownView shown(model(), false);
        QVERIFY(shown.view->findChild<SearchField*>());
        QVERIFY(shown.view->findChild<StatusLine*>());
    }

    void workAreaShowsResultsForAQueryOrAFilter_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<FileCategory>("category");
        QTest::addColumn<DateDivisionBucket>("bucket");
        QTest::addColumn<bool>("results");
        QTest::newRow("nothing") << "" << FileCategory::all << DateDivisionBucket::all << false;
        // Blanks and line breaks count as no query, so this row expects the idle view as the empty
        // one does.
        QTest::newRow("blanks only") << " \n " << FileCategory::all << DateDivisionBucket::all << false;
        QTest::newRow("query") << "report" << FileCategory::all << DateDivisionBucket::all << true;
        QTest::newRow("category alone") << "" << FileCategory::images << DateDivisionBucket::all << true;
        QTest::newRow("date bucket alone") << "" << FileCategory::all << DateDivisionBucket::today << true;
    }
    void workAreaShowsResultsForAQueryOrAFilter() {
        QFETCH(QString, query);
        QFETCH(FileCategory, category);
        QFETCH(DateDivisionBucket, bucket);
        QFETCH(bool, results);
        ShownView shown(model(), false);
        model().setSearchText(query);
        model().setSelectedCategory(category);
        model().setSelectedDateBucket(bucket);
        // Checked with no wait after the setters: the swap must be immediate, and the pane that
        // goes must leave the view's children, not merely be hidden.
        QCOMPARE(shown.view->findChildren<ResultsTableView*>().size(), results ? 1 : 0);
        QCOMPARE(shown.view->findChildren<IdleView*>().size(), results ? 0 : 1);
        // The same answer built afresh, as after a detach, shows the same pane.
        MainSearchView rebuilt(model(), false, [] {});
        QCOMPARE(rebuilt.findChildren<ResultsTableView*>().size(), results ? 1 : 0);
    }

    void paneIsRebuiltOnlyWhenTheAnswerFlips() {
        ShownView shown(model(), false);
        // A QPointer turns null when its widget is deleted, so the comparisons below fail if a
        // pane is destroyed and built anew, even at the same address.
        QPointer<IdleView> idle = shown.view->findChild<IdleView*>();
        model().setSearchText("  ");
        QCOMPARE(shown.view->findChild<IdleView*>(), idle.data());
        model().setSearchText("r");
        QPointer<ResultsTableView> table = shown.view->findChild<ResultsTableView*>();
        QVERIFY(table);
        model().setSearchText("re");
        model().setSelectedCategory(FileCategory::documents);
        // The query is empty again but the documents category still filters, so the answer stays
        // "results" and the same table must remain.
        model().setSearchText("");
        QCOMPARE(shown.view->findChild<ResultsTableView*>(), table.data());
        // Clearing the last filter is what flips the answer back to idle.
        model().setSelectedCategory(FileCategory::all);
        // The pane that goes waits out of the window and comes back, shown, when the answer flips.
        QCOMPARE(shown.view->findChild<IdleView*>(), idle.data());
        // Changing a widget's parent hides it, so a pane put back into the view needs to be shown
        // again explicitly.
        QVERIFY(idle->isVisibleTo(shown.view));
        // The first half proves that the table is still alive, the second that it is no longer
        // under the view.
        QVERIFY(table && !shown.view->findChild<ResultsTableView*>());
        model().setSearchText("r");
        QCOMPARE(shown.view->findChild<ResultsTableView*>(), table.data());
        QVERIFY(table->isVisibleTo(shown.view));
        QVERIFY(idle && !shown.view->findChild<IdleView*>());
    }

    void previewPaneFollowsItsFlagUnlessDetached_data() {
        QTest::addColumn<bool>("showPreviewPane");
        QTest::addColumn<bool>("detached");
        QTest::addColumn<bool>("present");
        QTest::newRow("shown") << true << false << true;
        QTest::newRow("hidden") << false << false << false;
        QTest::newRow("detached") << true << true << false;
        QTest::newRow("hidden and detached") << false << true << false;
    }
    void previewPaneFollowsItsFlagUnlessDetached() {
        QFETCH(bool, showPreviewPane);
        QFETCH(bool, detached);
        QFETCH(bool, present);
        model().setShowPreviewPane(showPreviewPane);
        ShownView shown(model(), detached);
        QCOMPARE(shown.view->findChildren<FilePreviewPane*>().size(), present ? 1 : 0);
        // Flipping the flag on a live view: only an attached view gains or loses the pane.
        model().setShowPreviewPane(!showPreviewPane);
        // Only the "hidden" row ends with a pane here: its flag goes from false to true on an
        // attached view. "shown" loses its pane, and the detached rows have none before or after.
        QCOMPARE(shown.view->findChildren<FilePreviewPane*>().size(), !showPreviewPane && !detached ? 1 : 0);
    }

    void hiddenPreviewLeavesTheWholeWidthToTheResults() {
        model().setShowPreviewPane(false);
        ShownView shown(model(), false);
        auto* splitter = shown.view->findChild<QSplitter*>();
        // A count of 1 means the preview is absent from the splitter, so no divider or reserved
        // width is left beside the results.
        QCOMPARE(splitter->count(), 1);
        QCOMPARE(splitter->widget(0)->width(), splitter->width());
    }

    void contentKeepsItsSmallestSizes() {
        ShownView shown(model(), false, {300, 200});
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
        QVERIFY(shown.view->width() >= 960);
        QVERIFY(shown.view->height() >= 600);

        shown.window.resize(1400, 740);
        auto* splitter = shown.view->findChild<QSplitter*>();
        // The resize reaches the splitter through events, so the pane widths are measured only
        // once it has taken the new width.
        QTRY_VERIFY(splitter->width() > 1300);
        QWidget* preview = shown.view->findChild<FilePreviewPane*>();
        QCOMPARE(preview->width(), 410); // the preview's ideal width
        // 2000 pixels is more than the window's width, so the drag always runs into a limit: to
        // the left the preview stops at its largest width, 650.
        dragDivider(*splitter, -2000);
        QCOMPARE(preview->width(), 650);
        // The results take exactly what the divider and the preview leave of the 1400 pixels, with
        // no gap.
        QCOMPARE(splitter->widget(0)->width(), 1400 - splitter->handleWidth() - 650);
        // To the right the preview stops at its smallest width, 320, and does not collapse to
        // nothing.
        dragDivider(*splitter, +2000);
        QCOMPARE(preview->width(), 320);
        // At the smallest window both minimums must still hold: 460 + 320 = 780, which leaves 180
        // of the 960 pixels for the divider and spare width.
        shown.window.resize(960, 600);
        QTRY_COMPARE(shown.view->width(), 960);
        QVERIFY(splitter->widget(0)->width() >= 460);
        QVERIFY(preview->width() >= 320);
    }

    void wizardSheetFollowsItsFlag() {
        // init has already built an onboarded model, so it is torn down by hand, model before
        // home, and replaced by one on its first run.
        cleanup();
        startModel(false);
        QVERIFY(model().showOnboardingWizard());
        MainSearchView hidden(model(), false, [] {});
        QVERIFY(openSheets(hidden).isEmpty()); // only over a window on screen

        ShownView shown(model(), false);
        // The sheet may open only after the window is shown and events have run, so this waits
        // instead of checking once.
        QTRY_COMPARE(openSheets(*shown.view).size(), 1);
        OnboardingWizardView* sheet = openSheets(*shown.view).front();
        QCOMPARE(sheet->windowModality(), Qt::WindowModal);
        QVERIFY(sheet->isWindow());

        ApplicationHiding::shared().hide(); // the sheet goes with its window and comes back with it
        QVERIFY(openSheets(*shown.view).isEmpty());
        shown.window.show();
        // Comparing the pointer shows that the same sheet came back, not a new one.
        QCOMPARE(openSheets(*shown.view), QList<OnboardingWizardView*>{sheet});
        // Hiding the application must not be taken for the user closing the wizard, so the flag
        // stays set.
        QVERIFY(model().showOnboardingWizard());

        sheet->reject(); // closed by the user, not through the model
        QVERIFY(!model().showOnboardingWizard());
        QVERIFY(openSheets(*shown.view).isEmpty());

        model().reopenOnboardingWizard();
        QCOMPARE(openSheets(*shown.view).size(), 1);
        model().setShowOnboardingWizard(true); // the same value again opens no second sheet
        QCOMPARE(openSheets(*shown.view).size(), 1);
        model().setShowOnboardingWizard(false);
        QVERIFY(openSheets(*shown.view).isEmpty());
        // The check above sees only visible sheets. This one waits until the closed ones,
        // including the rejected one, are gone as objects, so reopening does not pile them up.
        QTRY_COMPARE(shown.view->findChildren<OnboardingWizardView*>().size(), 0);
    }
};

QTEST_MAIN(MainSearchViewTests)
#include "MainSearchViewTests.moc"
