// The status line: the index or result state, the search time with a full stop in every language,
// the content scan while it runs, the index figures and the key hints, in order on the line.
#include "AppModel/ModelTestSupport.h"
#include "UI/Status/ProgressSpinner.h"
#include "UI/Status/StatusLine.h"

#include <QAccessible>
#include <QLabel>

#include <algorithm>

using namespace vistrel;
using namespace vistrel::testing;

// QTest carries the values of data rows through Qt's metatype system, so the language must be
// declared there before addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(AppLanguage)

namespace {

// What one test puts into the model. Data rows fill it by position, so the order of the fields
// matters to them, and the defaults alone make up the launch row.
struct ModelState {
    bool indexing = false;
    int64_t files = 0;
    int64_t folders = 0;
    int64_t matched = 0;
    int64_t matchedBytes = 0;
    // Shown with one decimal: 0.04 gives "0.0" and 12.36 gives "12.4".
    double searchMs = 0;
    bool searchingContents = false;
};

// Writes all the fields, also those left at their defaults, so each call replaces the state of the
// call before it. Going from indexing to searchingContents thus also turns indexing off.
void apply(AppViewModel& model, const ModelState& state) {
    AppViewModelTestAccess::setIsIndexing(model, state.indexing);
    AppViewModelTestAccess::setTotalIndexed(model, state.files, state.folders);
    AppViewModelTestAccess::setTotalMatchedCount(model, state.matched);
    AppViewModelTestAccess::setTotalMatchedBytes(model, state.matchedBytes);
    AppViewModelTestAccess::setLastSearchMs(model, state.searchMs);
    AppViewModelTestAccess::setIsSearchingContents(model, state.searchingContents);
}

// The texts a reader sees, left to right.
QStringList shownTexts(const QWidget& line) {
    // findChildren also reaches labels in nested containers, and returns them in child order,
    // which need not be their order on the screen.
    QList<QLabel*> labels = line.findChildren<QLabel*>();
    // Asks whether a label would be seen if the line were shown, so only labels hidden inside the
    // line are dropped.
    labels.removeIf([&](QLabel* label) { return !label->isVisibleTo(&line); });
    std::sort(labels.begin(), labels.end(), [&](QLabel* a, QLabel* b) {
        // Positions are compared in the line's own coordinates, since x() is relative to each
        // label's direct parent.
        return a->mapTo(&line, QPoint()).x() < b->mapTo(&line, QPoint()).x();
    });
    QStringList texts;
    for (QLabel* label : labels)
        texts.append(label->text());
    return texts;
}

const QStringList englishHints{"↑↓ Preview", "↵ Open", "⌘R Finder", "⌥Space Vistrel"};
// Of the hints only "Open" changes with the language.
const QStringList italianHints{"↑↓ Preview", "↵ Apri", "⌘R Finder", "⌥Space Vistrel"};

} // namespace

class StatusLineTests : public QObject {
    Q_OBJECT

    std::unique_ptr<TemporaryHome> home_;
    std::unique_ptr<ModelUnderTest> model_;
    AppViewModel& model() { return *model_->model; }

  private slots:
    // QTest runs this before each test and before each data row, so no row sees the model or the
    // home left by another.
    void init() {
        home_ = std::make_unique<TemporaryHome>();
        model_ = std::make_unique<ModelUnderTest>();
    }
    void cleanup() {
        // The model goes first, so that its home is still there while it shuts down.
        model_.reset();
        home_.reset();
    }

    void showsTheStateOfTheModel_data() {
        QTest::addColumn<AppLanguage>("language");
        QTest::addColumn<ModelState>("state");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("launch") << AppLanguage::en << ModelState{}
                                << QStringList{"0 results (0 B)", "•", "Search: 0.0 ms", "•",
                                               "RAM Index: 0 files, 0 folders"} +
                                       englishHints;
        // While indexing, the first text counts files and folders together, 12000 + 840 = 12.840,
        // and the 42 matches do not appear. Thousands are grouped with a full stop in English too.
        QTest::newRow("indexing hides the results")
            << AppLanguage::en << ModelState{true, 12000, 840, 42, 3000, 0.04, false}
            << QStringList{"Indexing in progress: 12.840...", "•", "Search: 0.0 ms", "•",
                           "RAM Index: 12.000 files, 840 folders"} +
                   englishHints;
        // The time keeps its full stop next to Italian words, and 3000 bytes read "3 KB", so the
        // units are steps of 1000.
        QTest::newRow("italian results")
            << AppLanguage::it << ModelState{false, 1500, 20, 42, 3000, 12.36, false}
            << QStringList{"42 risultati (3 KB)", "•", "Ricerca: 12.4 ms", "•",
                           "RAM Index: 1.500 files, 20 folders"} +
                   italianHints;
        QTest::newRow("italian indexing")
            << AppLanguage::it << ModelState{true, 1234, 0, 0, 0, 0, false}
            << QStringList{"Indicizzazione in corso: 1.234...", "•", "Ricerca: 0.0 ms", "•",
                           "RAM Index: 1.234 files, 0 folders"} +
                   italianHints;
        // The scan text brings a separator of its own. 1.25 is exactly halfway in binary and comes
        // out as "1.2", not "1.3".
        QTest::newRow("content scan between two separators")
            << AppLanguage::en << ModelState{false, 10, 2, 1234567, 2500000, 1.25, true}
            << QStringList{"1.234.567 results (2.5 MB)",
                           "•",
                           "Search: 1.2 ms",
                           "•",
                           "Scanning document text...",
                           "•",
                           "RAM Index: 10 files, 2 folders"} +
                   englishHints;
    }
    void showsTheStateOfTheModel() {
        QFETCH(AppLanguage, language);
        QFETCH(ModelState, state);
        QFETCH(QStringList, texts);
        // The line is built on the untouched model; language and state change only after it is
        // shown, so the texts have to follow the model's changes.
        StatusLine line(model());
        line.resize(1220, 24);
        line.show();
        QVERIFY(QTest::qWaitForWindowExposed(&line));
        model().setLanguage(language);
        apply(model(), state);
        // Polls, reading the labels afresh each time, because the order in shownTexts depends on
        // positions that a later layout pass may still move.
        QTRY_COMPARE(shownTexts(line), texts);
    }

    // The spinners turn while they are shown and cost nothing while hidden.
    void spinnersRunOnlyWhileShown() {
        StatusLine line(model());
        line.show();
        QVERIFY(QTest::qWaitForWindowExposed(&line));
        // The checks below rely on this order: the indexing spinner first, the content scan's
        // second.
        const QList<ProgressSpinner*> spinners = line.findChildren<ProgressSpinner*>();
        QCOMPARE(spinners.size(), 2);
        auto animating = [&] {
            QList<bool> states;
            for (ProgressSpinner* spinner : spinners)
                states.append(spinner->isAnimating());
            return states;
        };
        QCOMPARE(animating(), (QList<bool>{false, false}));
        apply(model(), ModelState{.indexing = true});
        // Compared at once without polling: a spinner has to start or stop within the call that
        // changes the model.
        QCOMPARE(animating(), (QList<bool>{true, false}));
        apply(model(), ModelState{.searchingContents = true});
        QCOMPARE(animating(), (QList<bool>{false, true}));
        // The content scan is still on in the model here, so hiding the line alone must stop its
        // spinner.
        line.hide();
        QCOMPARE(animating(), (QList<bool>{false, false}));
    }

    // In the narrowest window, with a large count and the content scan shown, the index figures
    // give way and every other text keeps its whole width.
    void narrowLineCutsOnlyTheIndexFigures() {
        // Placed as the window places it: its width is the window's, whatever its texts ask for.
        QWidget window;
        window.resize(936, 24); // the narrowest window, less its margins
        // Declared after the window, so it is destroyed first and takes itself off its parent,
        // which would otherwise delete an object on the stack.
        StatusLine line(model(), &window);
        line.setGeometry(window.rect());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        apply(model(), ModelState{false, 955000, 45000, 21234, 4'330'000'000, 4.6, true});
        const QString figures = "RAM Index: 955.000 files, 45.000 folders";
        // The texts shown narrower than they are or reaching past the line's end, once the new
        // texts are laid out.
        auto cutTexts = [&] {
            // A label keeps its full text even when there is no room for it, so a cut shows only
            // in the geometry: either the label is narrower than its text needs, or its right edge
            // lies past the line's width.
            QStringList cut;
            for (QLabel* label : line.findChildren<QLabel*>()) {
                if (!label->isVisibleTo(&line)) continue;
                const int right = label->mapTo(&line, QPoint(label->width(), 0)).x();
                if (label->width() < label->fontMetrics().horizontalAdvance(label->text()) ||
                    right > line.width())
                    cut.append(label->text());
            }
            return cut;
        };
        // The list must hold exactly this one text, so the test also fails if nothing is cut.
        QTRY_COMPARE(cutTexts(), QStringList{figures});
    }

    void labelsCarryTheirTextAsAccessibleName() {
        StatusLine line(model());
        line.show();
        for (QLabel* label : line.findChildren<QLabel*>()) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(label);
            // Ends the test on a null interface before the next line would dereference it.
            QVERIFY(accessible);
            QCOMPARE(accessible->text(QAccessible::Name), label->text());
        }
    }
};

QTEST_MAIN(StatusLineTests)
#include "StatusLineTests.moc"
