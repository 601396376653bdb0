// The query-syntax popover: its fixed English rows, a click on an example replaces the query,
// searches once and closes it; the explanations do nothing. And where popovers open.
#include "UI/Filters/ChipButton.h"
#include "UI/Filters/ViewTestSupport.h"
#include "UI/Popovers/SyntaxPopover.h"

#include <QPushButton>

using namespace vistrel;
using namespace vistrel::testing;

// Each test makes its own model and popover. The example test needs an index so that a search can
// publish; the other two need only a first-run model.
class SyntaxPopoverTests : public QObject {
    Q_OBJECT

  private slots:
    void rowsAreFixedEnglishInEveryLanguage() {
        FirstRunModel model;
        (*model).setLanguage(AppLanguage::de);
        SyntaxPopover popover(*model, nullptr);
        QCOMPARE(popover.width(), 420);
        QStringList texts;
        // A label directly inside a chip belongs to the chip and is skipped, so texts holds the
        // title and the explanations while codes holds the examples.
        for (QLabel* label : popover.findChildren<QLabel*>())
            if (!qobject_cast<ChipButton*>(label->parentWidget())) texts.append(label->text());
        QStringList codes;
        for (ChipButton* code : popover.findChildren<ChipButton*>())
            codes.append(code->title());
        // Order matters in both lists: the title comes first, then nine explanations that pair up
        // with the nine codes below.
        QCOMPARE(texts, (QStringList{"Vistrel — Query Syntax", "PDF wildcard", "Multiple extensions",
                                     "Size filter (<10kb, 10mb..500mb, size:huge)",
                                     "Modified date (today, yesterday, thisweek, 2026)",
                                     "Created date (dc:today, dc:>2026-01-01)", "OR operator (|)",
                                     "NOT operator (!)", "Folders only (or file:)", "Regular expression"}));
        QCOMPARE(codes,
                 (QStringList{"*.pdf", "ext:jpg;png;heic", "size:>100mb", "dm:today", "dc:thisweek",
                              "invoice|receipt", "!*.tmp !cache", "folder: project", "regex:^IMG_[0-9]{4}"}));
    }

    void anExampleReplacesTheQueryAndCloses() {
        IndexedModel model;
        // The search for "report" has to publish before counting starts, or it would be counted
        // with the one the click causes.
        QVERIFY(settleOnQuery(*model, "report"));
        // Declared before the popover that refers to it, so it is destroyed after it.
        QPushButton anchor;
        anchor.show();
        SyntaxPopover popover(*model, &anchor);
        (*model).setShowSyntaxPopover(true);
        popover.showBelow(&anchor);
        // The test plays the part of the host: the popover is hidden when the model's flag falls,
        // so the final visibility check covers the path from click to flag to hiding.
        QObject::connect(&*model, &AppViewModel::showSyntaxPopoverChanged, &popover, [&] {
            if (!(*model).showSyntaxPopover()) popover.hide();
        });

        // The explanation is only text.
        QLabel* explanation = nullptr;
        for (QLabel* label : popover.findChildren<QLabel*>())
            if (label->text() == "Size filter (<10kb, 10mb..500mb, size:huge)") explanation = label;
        // Stops here if the wording has changed, before a null label is clicked.
        QVERIFY(explanation);
        QTest::mouseClick(explanation, Qt::LeftButton);
        QCOMPARE((*model).searchText(), QString("report"));
        QVERIFY((*model).showSyntaxPopover());

        // Index 2 is the third row, "size:>100mb", in the order the first test fixes.
        ChipButton* example = popover.findChildren<ChipButton*>().at(2);
        PublishedSearches searches(*model);
        QSignalSpy queryWrites(&*model, &AppViewModel::searchTextChanged);
        example->click();
        QCOMPARE((*model).searchText(), QString("size:>100mb"));
        QCOMPARE(queryWrites.count(), 1);
        QVERIFY(searches.exactlyOne());
        QVERIFY(!(*model).showSyntaxPopover());
        QVERIFY(!popover.isVisible());
    }

    void popoverOpensBelowItsButtonAndStaysOnTheScreen() {
        FirstRunModel model;
        QWidget window;
        auto* anchor = new QPushButton("Syntax", &window);
        const QRect screen = window.screen()->availableGeometry();
        window.resize(120, 40);
        // Puts the button at the right edge. With the screen's right at 1919 the window starts at
        // 1799, and a popover 420 wide starting there would end near 2218, so it has to shift left
        // to fit.
        window.move(screen.right() - 120, screen.top());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        SyntaxPopover popover(*model, &window);
        popover.showBelow(anchor);
        QVERIFY(popover.isVisible());
        QVERIFY(screen.contains(popover.frameGeometry()));
        QVERIFY(popover.geometry().top() >= anchor->mapToGlobal(QPoint(0, anchor->height())).y());

        // Near the bottom it opens above its button instead.
        popover.hide();
        // The window's top is 60 pixels above the bottom edge and the window is 40 high, which
        // leaves about 20 pixels below: too few for the popover.
        window.move(screen.left(), screen.bottom() - 60);
        // Gives the window system time to apply the move, since the popover's place is worked out
        // from the button's position on screen.
        QTest::qWait(50);
        popover.showBelow(anchor);
        QVERIFY(screen.contains(popover.frameGeometry()));
        QVERIFY(popover.geometry().bottom() <= anchor->mapToGlobal(QPoint(0, 0)).y());
    }
};

QTEST_MAIN(SyntaxPopoverTests)
#include "SyntaxPopoverTests.moc"
