// The query field: every edit goes into the model and searches, model changes show without being
// written back, and the field's keys steer the selection, open, reveal, clear and hide.
#include "AppModel/ModelTestSupport.h"
#include "UI/MainWindow/ApplicationHiding.h"
#include "UI/Search/FocusSearchNotification.h"
#include "UI/Search/SearchField.h"

#include <QAction>
#include <QVBoxLayout>

using namespace vistrel;
using namespace vistrel::testing;

// Sends keys to a SearchField and checks what reaches the model, the recorded desktop calls and
// the field's own text. init() fills a home with the fixture tree and waits for its scan, so that
// some tests can search real entries. Tests of selecting, opening and revealing swap in five
// synthetic rows with useListedRows() instead. Most tests hold the field in a FieldWindow, which
// shows it and gives it the focus. The metatype declarations let the data tables carry keys and
// modifiers as columns.
Q_DECLARE_METATYPE(Qt::Key)
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

namespace {

// The id alone sets the name: item(3) is "file3.txt" in /data, so rows can be compared by id.
SearchResultItem item(int32_t id) {
    SearchResultItem result;
    result.id = id;
    result.name = "file" + std::to_string(id) + ".txt";
    result.parentPath = "/data";
    return result;
}

// Keeps the order of the items, so a comparison checks the order of the selection as well as its
// members.
std::vector<int32_t> ids(const std::vector<SearchResultItem>& items) {
    std::vector<int32_t> list;
    for (const SearchResultItem& entry : items)
        list.push_back(entry.id);
    return list;
}

// A shown, active window whose only content is the field.
struct FieldWindow {
    QWidget window;
    // Owned by the window once the layout has taken it in, so it is deleted with the window and
    // needs no delete here.
    SearchField* field;

    explicit FieldWindow(AppViewModel& model) : field(new SearchField(model)) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        window.show();
        window.activateWindow();
        field->setFocus();
    }
};

} // namespace

class SearchFieldTests : public QObject {
    Q_OBJECT

    std::unique_ptr<TemporaryHome> home_;
    std::unique_ptr<ModelUnderTest> model_;
    AppViewModel& model() { return *model_->model; }
    DesktopCalls& calls() { return *model_->calls; }

    // A model whose results are five synthetic rows, with no index behind them.
    void useListedRows() {
        AppViewModelTestAccess::setResults(model(), {item(0), item(1), item(2), item(3), item(4)});
        // The middle row is chosen so that there is a neighbour both ways: from 2, Down reaches 3
        // and Up reaches 1.
        model().setSelectedItem(item(2));
        model().setSelectedItems({item(2)});
    }

  private slots:
    void init() {
        home_ = std::make_unique<TemporaryHome>();
        home_->addFixtureTree();
        // The tree and the onboarding mark are in place before the model is built, and the scan is
        // awaited below, so a test starts with the files already scanned.
        markOnboarded(*home_, {home_->path()});
        model_ = std::make_unique<ModelUnderTest>();
        QVERIFY(waitForScan(model()));
        model().setSearchFileContents(false);
    }
    void cleanup() {
        model_.reset();
        home_.reset();
    }

    void everyEditIsWrittenAtOnceAndSearches() {
        FieldWindow shown(model());
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        QSignalSpy written(&model(), &AppViewModel::searchTextChanged);
        QTest::keyClicks(shown.field, "repo");
        // One signal for each key: four letters give four writes, so edits are not gathered up
        // before they reach the model.
        QCOMPARE(written.count(), 4);
        QCOMPARE(model().searchText(), QString("repo"));
        // The text is in the model at once, but the results come later and have to be polled for.
        QTRY_COMPARE(names(model().results()).size(), 2);
        QTest::keyClick(shown.field, Qt::Key_Backspace);
        QCOMPARE(model().searchText(), QString("rep"));
        QCOMPARE(shown.field->text(), QString("rep"));
    }

    void modelChangesShowWithoutBeingWrittenBack() {
        FieldWindow shown(model());
        QTest::keyClicks(shown.field, "abc");
        shown.field->setCursorPosition(1);
        // Made after the typing, so the three writes for "abc" are not counted.
        QSignalSpy written(&model(), &AppViewModel::searchTextChanged);
        model().setSearchText("abc"); // the same text: caret and text stay
        QCOMPARE(shown.field->cursorPosition(), 1);
        model().applyQuickQuery("ext:png");
        QCOMPARE(shown.field->text(), QString("ext:png"));
        // The model signals even when the text assigned is the one it has, so "abc" counts once
        // and "ext:png" once. An echo from the field would raise the count above 2.
        QCOMPARE(written.count(), 2); // the two assignments above, none echoed by the field
        QTRY_COMPARE(names(model().results()), QStringList{"chart.png"});
    }

    void arrowsMoveOrExtendTheSelection_data() {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int32_t>("focused");
        QTest::addColumn<std::vector<int32_t>>("selected");
        QTest::newRow("down") << Qt::Key_Down << Qt::KeyboardModifiers() << 3 << std::vector<int32_t>{3};
        QTest::newRow("up") << Qt::Key_Up << Qt::KeyboardModifiers() << 1 << std::vector<int32_t>{1};
        QTest::newRow("shift-down") << Qt::Key_Down << Qt::KeyboardModifiers(Qt::ShiftModifier) << 3
                                    << std::vector<int32_t>{2, 3};
        // The row reached is added at the end, so extending upwards from 2 gives {2, 1} and not
        // the order of the rows.
        QTest::newRow("shift-up") << Qt::Key_Up << Qt::KeyboardModifiers(Qt::ShiftModifier) << 1
                                  << std::vector<int32_t>{2, 1};
        // A key with the keypad modifier has to act as the plain arrow does, so the modifiers
        // can't simply be compared with none.
        QTest::newRow("keypad down") << Qt::Key_Down << Qt::KeyboardModifiers(Qt::KeypadModifier) << 3
                                     << std::vector<int32_t>{3};
    }
    void arrowsMoveOrExtendTheSelection() {
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int32_t, focused);
        QFETCH(std::vector<int32_t>, selected);
        FieldWindow shown(model());
        QTest::keyClicks(shown.field, "abc");
        // Set after the typing, because each edit starts a search with results of its own.
        useListedRows();
        // Between the ends of "abc", so that a caret jumping to the start or to the end would be
        // noticed.
        shown.field->setCursorPosition(1);
        QTest::keyClick(shown.field, key, modifiers);
        QCOMPARE(model().selectedItem()->id, focused);
        QCOMPARE(ids(model().selectedItems()), selected);
        QCOMPARE(shown.field->cursorPosition(), 1); // the caret does not move
        QCOMPARE(shown.field->text(), QString("abc"));
    }

    // Return and Enter open; Ctrl+R with any other modifiers reveals; other keys are typed.
    void actionKeysOpenAndReveal_data() {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("opened");
        QTest::addColumn<int>("revealed");
        QTest::addColumn<QString>("typed");
        QTest::newRow("return") << Qt::Key_Return << Qt::KeyboardModifiers() << 2 << 0 << "";
        QTest::newRow("keypad enter")
            << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier) << 2 << 0 << "";
        QTest::newRow("ctrl-r") << Qt::Key_R << Qt::KeyboardModifiers(Qt::ControlModifier) << 0 << 1 << "";
        QTest::newRow("ctrl-shift-r")
            << Qt::Key_R << (Qt::ControlModifier | Qt::ShiftModifier) << 0 << 1 << "";
        QTest::newRow("ctrl-alt-r") << Qt::Key_R << (Qt::ControlModifier | Qt::AltModifier) << 0 << 1 << "";
        QTest::newRow("plain r") << Qt::Key_R << Qt::KeyboardModifiers() << 0 << 0 << "r";
    }
    void actionKeysOpenAndReveal() {
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, opened);
        QFETCH(int, revealed);
        QFETCH(QString, typed);
        FieldWindow shown(model());
        useListedRows();
        // Opening is recorded per item and revealing per call: with these two selected, Return
        // gives 2 opened, while Ctrl+R gives 1 revealed entry that holds both.
        model().setSelectedItems({item(1), item(2)});
        QTest::keyClick(shown.field, key, modifiers);
        QCOMPARE(int(calls().opened.size()), opened);
        QCOMPARE(int(calls().revealed.size()), revealed);
        if (revealed) QCOMPARE(calls().revealed.front().size(), size_t(2));
        QCOMPARE(shown.field->text(), typed);
    }

    // The menus' Ctrl+Shift+R must not steal the key while the field has the focus.
    void fieldKeysWinOverWindowShortcuts() {
        FieldWindow shown(model());
        QVERIFY(QTest::qWaitForWindowActive(&shown.window));
        useListedRows();
        QAction rescan(&shown.window);
        rescan.setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
        // The shortcut is live only once the action belongs to the window.
        shown.window.addAction(&rescan);
        QSignalSpy rescans(&rescan, &QAction::triggered);
        QTest::keyClick(shown.field, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(calls().revealed.size(), size_t(1));
        QCOMPARE(rescans.count(), 0);
        // Shows that the shortcut does fire, without which the zero above would prove nothing.
        shown.window.setFocus(); // away from the field the shortcut works
        QTest::keyClick(&shown.window, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(rescans.count(), 1);
    }

    void escapeClearsThenHidesEveryWindow() {
        // What the shell does when the application hides.
        QObject observer;
        // The observer is the connection's context: when it is destroyed at the end of the test
        // the connection goes too, so a later hide can't call into this test.
        connect(&ApplicationHiding::shared(), &ApplicationHiding::didHide, &observer,
                [this] { model().releaseTransientMemoryForBackground(); });
        FieldWindow shown(model());
        QWidget otherWindow;
        otherWindow.show();
        QTest::keyClicks(shown.field, "report");
        QTRY_VERIFY(!model().results().empty());
        QTest::keyClick(shown.field, Qt::Key_Escape);
        QCOMPARE(model().searchText(), QString());
        QCOMPARE(shown.field->text(), QString());
        QVERIFY(shown.window.isVisible());
        // The first Escape finds text and only clears it; nothing is hidden or released yet.
        QCOMPARE(calls().iconReleases, 0);
        // The field is empty now, so the same key hides the application, including a window that
        // has no search field.
        QTest::keyClick(shown.field, Qt::Key_Escape);
        QVERIFY(!shown.window.isVisible());
        QVERIFY(!otherWindow.isVisible());
        QCOMPARE(calls().iconReleases, 1); // the model let go of its transient memory
    }

    void placeholderFollowsTheLanguageAndLeavesTheText() {
        FieldWindow shown(model());
        QCOMPARE(shown.field->placeholderText(),
                 QString::fromUtf8(L10n(AppLanguage::en).searchPlaceholder()));
        QTest::keyClicks(shown.field, "abc");
        QSignalSpy written(&model(), &AppViewModel::searchTextChanged);
        // The language changes while the field is in use: the placeholder must follow, and the
        // typed text must be neither replaced nor written to the model again.
        model().setLanguage(AppLanguage::it);
        QCOMPARE(
            shown.field->placeholderText(),
            QString("Cerca file istantaneamente... (es. *.pdf, ext:mp4, size:>50mb, dm:today, dc:2026)"));
        QCOMPARE(shown.field->text(), QString("abc"));
        QCOMPARE(written.count(), 0);
    }

    void takesTheFocusShortlyAfterCreationAndWhenAsked() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* other = new QLineEdit(&window);
        layout->addWidget(other);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        other->setFocus();
        auto* field = new SearchField(model(), &window);
        layout->addWidget(field);
        // Creating the field does not move the focus at once; it arrives a little later, hence the
        // polling on the next line.
        QVERIFY(other->hasFocus());
        QTRY_VERIFY(field->hasFocus());
        other->setFocus();
        QVERIFY(!field->hasFocus());
        // The notice acts before post() returns, so the focus is checked without waiting.
        FocusSearchNotification::post();
        QVERIFY(field->hasFocus());
    }

    // A field outside any window, or gone, ignores the notice.
    void focusNoticeWithoutAWindowChangesNothing() {
        { SearchField gone(model()); }
        SearchField alone(model());
        FocusSearchNotification::post();
        // Gives a focus request delayed from the field's creation time to run, so that it too is
        // seen to change nothing.
        QTest::qWait(150);
        QVERIFY(!alone.hasFocus());
        QVERIFY(!alone.isVisible());
    }
};

QTEST_MAIN(SearchFieldTests)
#include "SearchFieldTests.moc"
