// The shell against a model with fake desktop services, headless: the main window and its menu,
// the saved frame, detaching and re-attaching the preview, and the memory releases.
#include "App/AppDelegate.h"
#include "App/AppMenus.h"
#include "AppModel/ModelTestSupport.h"
#include "UI/MainWindow/MainSearchView.h"
#include "UI/Preview/FilePreviewPane.h"
#include "UI/Search/FocusSearchNotification.h"

#include <QApplication>
#include <QDialog>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

using namespace vistrel;
using namespace vistrel::testing;

namespace {

// Reading `calls` shows what the fake desktop was asked to do, as the test keeps its own share of
// the record next to the one given to the fake. Each test declares its TemporaryHome before this
// struct, so the shell is torn down while the home still exists.
struct ShellUnderTest {
    std::shared_ptr<DesktopCalls> calls = std::make_shared<DesktopCalls>();
    std::unique_ptr<AppDelegate> delegate;

    ShellUnderTest() {
        delegate = std::make_unique<AppDelegate>(AppViewModel::Services{
            std::make_unique<FakeDesktop>(calls), std::make_unique<MountObserver>(), {}, {"en-US"}});
        // Called by hand, so every test starts from a shell that has already been through launch.
        delegate->applicationDidFinishLaunching();
    }
    // `shell->` reaches the delegate, while `shell.window()` and `shell.model()` are the shortcuts
    // below. `window()` dereferences the main window pointer unchecked, so it needs a launched
    // delegate.
    AppDelegate* operator->() const { return delegate.get(); }
    QMainWindow& window() const { return *delegate->mainWindow(); }
    AppViewModel& model() const { return delegate->viewModel(); }
};

// Compares the whole title and gives nullptr when no top-level menu has it. commandMenu checks for
// that; commandMenuActions dereferences the result directly.
QMenu* fileActionsMenu(QMainWindow& window) {
    for (QAction* action : window.menuBar()->actions())
        if (action->menu() && action->text() == QLatin1String(fileActionsMenuTitle)) return action->menu();
    return nullptr;
}

// The text must match exactly, and the first match wins. A renamed item therefore gives nullptr
// here rather than a near match.
QAction* menuItem(QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions())
        if (action->text() == text) return action;
    return nullptr;
}

// A model that indexed the fixture tree and lists results for `query`.
void searchFor(AppViewModel& model, const QString& query) {
    // A failed QVERIFY by default returns from this helper only, so the calling test would carry
    // on. The scan is awaited first so that the query runs against a filled index.
    QVERIFY(waitForScan(model));
    model.setSearchText(query);
    // Results arrive through the event loop, so this polls for up to ten seconds and stops at the
    // first non-empty list.
    QVERIFY(QTest::qWaitFor([&] { return !model.results().empty(); }, 10000));
}

} // namespace

// Every slot that needs a shell builds its own home and shell, so saved settings don't leak from
// one test to the next. Fixture files and the onboarded mark go into the home before the shell is
// constructed, so that they are there at launch.
class AppDelegateTests : public QObject {
    Q_OBJECT
  private slots:
    void mainWindowAtLaunch() {
        TemporaryHome home;
        ShellUnderTest shell;
        QMainWindow& window = shell.window();
        QVERIFY(window.isVisible());
        QCOMPARE(window.windowTitle(), QStringLiteral("Vistrel — Instant File Search & Live Preview"));
        QVERIFY(qobject_cast<MainSearchView*>(window.centralWidget()));
        // Measured on the central widget, so the menu bar and the window frame don't count towards
        // 1220 x 740.
        QCOMPARE(window.centralWidget()->size(), QSize(1220, 740));
        // The offscreen platform has no tray host: no item, and nothing else changes.
        QVERIFY(!shell->statusItem());
        QVERIFY(!shell->isPreviewDetached());
    }

    // Each row runs commandMenu once with a fresh shell. Shift is all that separates two pairs:
    // Ctrl+P detaches while Ctrl+Shift+P toggles the pane, and Ctrl+R reveals while Ctrl+Shift+R
    // rescans.
    void commandMenu_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QKeySequence>("shortcut");
        QTest::newRow("open") << "Apri File Selezionato" << QKeySequence(Qt::Key_Return);
        QTest::newRow("reveal") << "Mostra nel Finder" << QKeySequence(Qt::CTRL | Qt::Key_R);
        QTest::newRow("copy path") << "Copia Percorso Completo"
                                   << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C);
        QTest::newRow("detach") << "Stacca / Riaggancia Finestra Preview a Parte"
                                << QKeySequence(Qt::CTRL | Qt::Key_P);
        QTest::newRow("pane") << "Mostra / Nascondi Pannello Preview"
                              << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P);
        QTest::newRow("rescan") << "Riscansiona Indice Ora" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R);
    }
    void commandMenu() {
        QFETCH(QString, text);
        QFETCH(QKeySequence, shortcut);
        TemporaryHome home;
        ShellUnderTest shell;
        QMenu* menu = fileActionsMenu(shell.window());
        QVERIFY(menu);
        QAction* item = menuItem(*menu, text);
        QVERIFY(item);
        QCOMPARE(item->shortcut(), shortcut);
    }

    // The menu items reach the model, and the detach item the delegate.
    void commandMenuActions() {
        TemporaryHome home;
        home.addFixtureTree();
        markOnboarded(home, {home.path()});
        ShellUnderTest shell;
        searchFor(shell.model(), "report");
        QMenu& menu = *fileActionsMenu(shell.window());
        // Copied before anything is triggered, so the comparisons below don't depend on what the
        // actions do to the selection. searchFor has to come first, because the optional is
        // dereferenced without a check.
        const std::string selected = shell.model().selectedItem()->fullPath();

        menuItem(menu, "Apri File Selezionato")->trigger();
        menuItem(menu, "Mostra nel Finder")->trigger();
        menuItem(menu, "Copia Percorso Completo")->trigger();
        // Comparing whole lists also proves that each item fired once. A reveal is recorded as one
        // call holding a list of paths, hence the extra level of nesting.
        QCOMPARE(shell.calls->opened, std::vector<std::string>{selected});
        QCOMPARE(shell.calls->revealed, std::vector<std::vector<std::string>>{{selected}});
        QCOMPARE(shell.calls->copiedTexts, std::vector<std::string>{selected});

        menuItem(menu, "Mostra / Nascondi Pannello Preview")->trigger();
        QVERIFY(!shell.model().showPreviewPane());
        menuItem(menu, "Stacca / Riaggancia Finestra Preview a Parte")->trigger();
        QVERIFY(shell->isPreviewDetached());
        menuItem(menu, "Riscansiona Indice Ora")->trigger();
        // Checked with no event loop turn in between, so the rescan has to be under way when
        // trigger() returns. The wait after it shows that the scan also ends.
        QVERIFY(shell.model().isIndexing());
        QVERIFY(waitForScan(shell.model()));
    }

    // The menu is built straight from five callbacks, without a delegate, because the headless
    // shell has no tray item to take it from.
    void statusMenu() {
        QStringList called;
        // `name` is captured by value because it is a parameter that is gone once record()
        // returns; `called` outlives the callbacks and is captured by reference.
        auto record = [&](const char* name) { return [&called, name] { called.append(name); }; };
        const auto menu = makeStatusMenu(
            {record("show"), record("toggle"), record("wizard"), record("rescan"), record("quit")});
        // A null `text` stands for a separator, and an empty `shortcut` means that the item has
        // none.
        struct Item {
            const char* text;
            QKeySequence shortcut;
            const char* action;
        };
        // The whole menu in order: five items and two separators. The doubled ampersand is Qt's
        // escape for a literal one, so the user reads "Language & Volumes Setup...".
        const Item expected[] = {
            {"Open Vistrel (⌥Space)", {}, "show"},
            {"Toggle Detached Preview Window", QKeySequence(Qt::CTRL | Qt::Key_P), "toggle"},
            {"Language && Volumes Setup...", {}, "wizard"},
            {nullptr, {}, nullptr},
            {"Rescan Volumes Now", QKeySequence(Qt::CTRL | Qt::Key_R), "rescan"},
            {nullptr, {}, nullptr},
            {"Quit Vistrel", QKeySequence(Qt::CTRL | Qt::Key_Q), "quit"},
        };
        const QList<QAction*> actions = menu->actions();
        // Comes before the loop because a longer menu would index past the end of `expected`.
        QCOMPARE(actions.size(), qsizetype(std::size(expected)));
        for (qsizetype i = 0; i < actions.size(); ++i) {
            const Item& item = expected[i];
            QCOMPARE(actions[i]->isSeparator(), item.text == nullptr);
            if (!item.text) continue;
            QCOMPARE(actions[i]->text(), QString::fromUtf8(item.text));
            QCOMPARE(actions[i]->shortcut(), item.shortcut);
            actions[i]->trigger();
            // `called` keeps growing through this loop, so only its last entry belongs to the item
            // just triggered.
            QCOMPARE(called.last(), QString::fromUtf8(item.action));
        }

        // The shortcuts work while the menu is open, and close it.
        for (const Item& item : expected) {
            // Leaves the toggle, rescan and quit items, the three that have a shortcut.
            if (!item.text || item.shortcut.isEmpty()) continue;
            // Emptied so that the full comparison below proves exactly one call for this key
            // press.
            called.clear();
            menu->popup(QPoint(10, 10));
            // popup() returns before the window is on screen, and the keys are meant for an open
            // menu.
            QVERIFY(QTest::qWaitForWindowExposed(menu.get()));
            QTest::keySequence(menu.get(), item.shortcut);
            QCOMPARE(called, QStringList{QString::fromUtf8(item.action)});
            QVERIFY(!menu->isVisible());
        }
    }

    void savedFrameReplacesTheCentredOne() {
        TemporaryHome home;
        // Differs from the launch size and sits near a corner, so a default centred frame can't
        // pass for the restored one.
        const QRect moved(40, 60, 1000, 700);
        {
            ShellUnderTest shell;
            shell.window().setGeometry(moved);
            // Polls because the value may be written only after the event loop has run. The inner
            // scope then destroys this shell, and the second one starts from the same home with
            // the stored frame.
            QTRY_VERIFY(home.storedValue(mainWindowFrameKey).isValid());
        }
        ShellUnderTest shell;
        QCOMPARE(shell.window().geometry(), moved);
    }

    void detachingAndReattaching() {
        TemporaryHome home;
        ShellUnderTest shell;
        QMainWindow& window = shell.window();
        // Turned off first, so finding the pane shown after re-attaching proves that re-attaching
        // turned it on.
        shell.model().setShowPreviewPane(false);
        // A QPointer becomes null when its widget is destroyed, which is how the test sees the old
        // view go.
        QPointer<QWidget> attachedView = window.centralWidget();

        shell->toggleDetachedPreviewWindow();
        QVERIFY(shell->isPreviewDetached());
        QWidget* preview = shell->previewWindow();
        QVERIFY(preview && preview->isVisible());
        QCOMPARE(preview->windowTitle(), QStringLiteral("Vistrel — Live File Preview"));
        QCOMPARE(preview->size(), QSize(520, 680));
        // Opening the preview must not take the keyboard focus away from the main window.
        QVERIFY(preview->testAttribute(Qt::WA_ShowWithoutActivating));
        auto* pane = preview->findChild<FilePreviewPane*>();
        QVERIFY(pane);
        QCOMPARE(pane->minimumSize(), QSize(360, 420));
        // QRect::right() is the last column inside the frame, so 1 is added before the gap of 16.
        // A main frame at left 100 and 1220 wide has right() 1319, which puts the preview at 1336.
        QCOMPARE(preview->frameGeometry().left(), window.frameGeometry().right() + 1 + 16);
        QCOMPARE(preview->frameGeometry().bottom(), window.frameGeometry().bottom());
        // A fresh main view, and the old one goes once control returns to the loop.
        QVERIFY(window.centralWidget() != attachedView);
        QTRY_VERIFY(!attachedView);

        // The detached window's close button re-attaches and shows the pane again.
        QPointer<QWidget> detachedView = window.centralWidget();
        // Tracks the window through its deletion, after which the raw `preview` pointer must not
        // be used.
        QPointer<QWidget> closedPreview = preview;
        preview->close();
        QVERIFY(!shell->isPreviewDetached());
        QVERIFY(!shell->previewWindow());
        QVERIFY(shell.model().showPreviewPane());
        QVERIFY(window.centralWidget() != detachedView);
        QTRY_VERIFY(!closedPreview);

        // The toggle re-attaches the same way.
        shell->toggleDetachedPreviewWindow();
        // Hidden again while detached, for the same proof as in the first round.
        shell.model().setShowPreviewPane(false);
        shell->toggleDetachedPreviewWindow();
        QVERIFY(!shell->isPreviewDetached());
        QVERIFY(!shell->previewWindow());
        QVERIFY(shell.model().showPreviewPane());
    }

    // Closing, minimising and hiding release the results; bringing the window forward restores
    // them and asks the search field for the focus.
    void memoryReleaseAndRestore_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("close") << "close";
        QTest::newRow("minimise") << "minimise";
        QTest::newRow("hide the application") << "hide";
    }
    void memoryReleaseAndRestore() {
        QFETCH(QString, how);
        TemporaryHome home;
        home.addFixtureTree();
        markOnboarded(home, {home.path()});
        ShellUnderTest shell;
        searchFor(shell.model(), "report");
        QMainWindow& window = shell.window();
        shell->toggleDetachedPreviewWindow();
        // Launch and detaching may have released icons already, so only the difference counts.
        const int releasesBefore = shell.calls->iconReleases;

        if (how == "close") window.close();
        if (how == "minimise") window.showMinimized();
        if (how == "hide") shell->hideApplication();
        // The window system's report of the new state comes through the event loop.
        QCoreApplication::processEvents();
        QTRY_VERIFY(shell.model().results().empty());
        QVERIFY(!shell.model().selectedItem());
        // Exactly one release, even where one action leads to several window events.
        QCOMPARE(shell.calls->iconReleases, releasesBefore + 1);
        // Qt still counts a minimised window as visible, so only the other two ways give false.
        QCOMPARE(window.isVisible(), how == "minimise");
        if (how == "hide") QVERIFY(!shell->previewWindow()->isVisible());
        // The closed main window stays, and the preview stays detached.
        QVERIFY(shell->isPreviewDetached());

        // The notification object is shared, so the spy is attached just before the call and
        // counts only what this step posts.
        QSignalSpy focusRequests(&FocusSearchNotification::shared(), &FocusSearchNotification::posted);
        shell->showAndFocusMainWindow();
        QVERIFY(window.isVisible());
        QVERIFY(!window.isMinimized());
        QVERIFY(shell->previewWindow()->isVisible());
        QCOMPARE(focusRequests.size(), 1);
        // The query isn't typed again: the model searches anew by itself, and the rows arrive
        // through the event loop.
        QTRY_VERIFY(!shell.model().results().empty());
    }

    // Hiding takes every window of the process away; bringing the main window forward brings
    // back the windows and dialogs, not the menus.
    void unhidingBringsBackEveryWindow() {
        TemporaryHome home;
        markOnboarded(home, {home.path()});
        ShellUnderTest shell;
        QMainWindow& window = shell.window();
        shell->toggleDetachedPreviewWindow();
        // Declared after `shell`, so it is destroyed before its parent window, which would
        // otherwise try to delete an object on the stack. open() returns at once, where exec()
        // would block the test.
        QDialog sheet(&window);
        sheet.setWindowModality(Qt::WindowModal);
        sheet.open();
        QMenu menu;
        menu.addAction(QStringLiteral("item"));
        menu.popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));

        shell->hideApplication();
        // The element type is spelled out because the pointers have different classes and none
        // could be deduced.
        for (QWidget* each : std::initializer_list<QWidget*>{&window, shell->previewWindow(), &sheet, &menu})
            QVERIFY(!each->isVisible());

        shell->showAndFocusMainWindow();
        for (QWidget* each : std::initializer_list<QWidget*>{&window, shell->previewWindow(), &sheet})
            QVERIFY(each->isVisible());
        QVERIFY(!menu.isVisible());
    }

    // The hot key hides the application when its main window is in front, else brings it forward.
    void hotKeyAction() {
        TemporaryHome home;
        ShellUnderTest shell;
        QMainWindow& window = shell.window();
        // The toggle depends on which window is active, so both the window and the application
        // state have to settle before the first call.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTRY_COMPARE(QGuiApplication::applicationState(), Qt::ApplicationActive);
        shell->toggleWindowVisibility();
        QVERIFY(!window.isVisible());
        shell->toggleWindowVisibility();
        QVERIFY(window.isVisible());

        // Another window of the process in front: the main window comes forward instead.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        // The application is still active here but its main window isn't, so testing the
        // application state alone would hide everything.
        shell->toggleWindowVisibility();
        QVERIFY(window.isVisible());
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
};

// The moc include below has to follow the class, because the generated code needs the full
// definition of a Q_OBJECT class declared in a source file.
QTEST_MAIN(AppDelegateTests)
#include "AppDelegateTests.moc"
