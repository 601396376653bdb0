// The top bar: each option chip flips its own switch and searches once, the language menu stores
// the language and retitles the bar, the two buttons open their popovers under themselves and a
// click outside closes them, and the preview buttons' actions.
#include "UI/Filters/ChipButton.h"
#include "UI/Filters/ViewStyle.h"
#include "UI/Filters/ViewTestSupport.h"
#include "UI/Popovers/SyntaxPopover.h"
#include "UI/Popovers/VolumesPopover.h"
#include "UI/TopBar/TopBar.h"

#include <QFontInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

using namespace vistrel;
using namespace vistrel::testing;

using Getter = bool (AppViewModel::*)() const;
using Signal = void (AppViewModel::*)();
// Pointers to member functions serve as test data here, so one test body can read and watch a
// different switch in each row.
Q_DECLARE_METATYPE(Getter)
Q_DECLARE_METATYPE(Signal)

class TopBarTests : public QObject {
    Q_OBJECT

  private slots:
    // The number is the chip's place in optionChips(). Content is the one switch that starts on,
    // so its first click turns it off.
    void eachChipFlipsItsSwitchAndSearchesOnce_data() {
        QTest::addColumn<int>("chip");
        QTest::addColumn<Getter>("value");
        QTest::addColumn<Signal>("changed");
        QTest::addColumn<bool>("initially");
        QTest::newRow("Content") << 0 << Getter(&AppViewModel::searchFileContents)
                                 << Signal(&AppViewModel::searchFileContentsChanged) << true;
        QTest::newRow("Aa") << 1 << Getter(&AppViewModel::caseSensitive)
                            << Signal(&AppViewModel::caseSensitiveChanged) << false;
        QTest::newRow(".*") << 2 << Getter(&AppViewModel::useRegex) << Signal(&AppViewModel::useRegexChanged)
                            << false;
        QTest::newRow("Path") << 3 << Getter(&AppViewModel::matchFullPath)
                              << Signal(&AppViewModel::matchFullPathChanged) << false;
        QTest::newRow("Hidden") << 4 << Getter(&AppViewModel::showHiddenFiles)
                                << Signal(&AppViewModel::showHiddenFilesChanged) << false;
    }

    void eachChipFlipsItsSwitchAndSearchesOnce() {
        QFETCH(int, chip);
        QFETCH(Getter, value);
        QFETCH(Signal, changed);
        QFETCH(bool, initially);
        IndexedModel model;
        TopBar bar(*model, new QLineEdit, false, [] {});
        // The query is in place before the spies exist, so neither its text change nor its search
        // is counted below.
        QVERIFY(settleOnQuery(*model, "report"));
        ChipButton* button = bar.optionChips().at(chip);
        QCOMPARE(button->isChecked(), initially);

        // Two clicks, away from the starting value and back. For Content the expected values are
        // false, then true.
        for (const bool expected : {!initially, initially}) {
            // The spies are made anew in each round, so the counts start at zero for each click.
            QSignalSpy switched(&*model, changed);
            QSignalSpy queryWrites(&*model, &AppViewModel::searchTextChanged);
            PublishedSearches searches(*model);
            button->click();
            QCOMPARE(((*model).*value)(), expected);
            QCOMPARE(switched.count(), 1);
            // The new search must come from the switch itself, not from writing the query again.
            QCOMPARE(queryWrites.count(), 0);
            QVERIFY(searches.exactlyOne());
            QCOMPARE(button->isChecked(), expected);
        }
    }

    // Checks the chips in English, then switches the language on the same bar, so titles and
    // tooltips have to change in place.
    void chipTitlesFontsAndTooltips() {
        FirstRunModel model;
        TopBar bar(*model, nullptr, false, [] {});
        const auto& chips = bar.optionChips();
        QStringList titles;
        for (ChipButton* chip : chips)
            titles.append(accessibleName(chip));
        QCOMPARE(titles, (QStringList{"Content", "Aa", ".*", "Path", "Hidden"}));
        // QFontInfo describes the font the system really picked, where QFont would only repeat
        // what was asked for.
        for (ChipButton* chip : chips) // only ".*" is monospaced
            QCOMPARE(QFontInfo(chip->titleLabel()->font()).fixedPitch(), chip->title() == ".*");
        QCOMPARE(chips[1]->toolTip(), QString("Case Sensitive"));
        QCOMPARE(chips[2]->toolTip(), QString("Regular Expression"));
        QCOMPARE(chips[3]->toolTip(), QString("Path"));
        QCOMPARE(chips[4]->toolTip(), QString(".dotfiles"));

        (*model).setLanguage(AppLanguage::it);
        QCOMPARE(chips[0]->title(), QString("Testo Interno"));
        QCOMPARE(chips[3]->title(), QString("Path"));       // the same in every language...
        QCOMPARE(chips[3]->toolTip(), QString("Percorso")); // ...but not its tooltip
        QCOMPARE(chips[4]->title(), QString("Nascosti"));
        QCOMPARE(chips[4]->toolTip(), QString(".dotfiles"));
    }

    void languageMenuStoresTheLanguageAndRetitlesTheBar() {
        FirstRunModel model;
        TopBar bar(*model, nullptr, false, [] {});
        QCOMPARE(accessibleName(bar.languageButton()), QString("🇬🇧 EN"));
        // The actions follow the order of the languages, so items[2] below is German.
        const QList<QAction*> items = bar.languageMenu()->actions();
        QStringList itemTexts;
        for (QAction* item : items)
            itemTexts.append(item->text());
        QCOMPARE(itemTexts,
                 (QStringList{"🇬🇧 English", "🇮🇹 Italiano", "🇩🇪 Deutsch", "🇫🇷 Français", "🇪🇸 Español"}));
        QVERIFY(items[0]->isChecked());

        // Triggering the action has the effect of choosing it, without the menu having to open.
        items[2]->trigger();
        QCOMPARE((*model).language(), AppLanguage::de);
        // Read back from the home's stored settings, so the choice must be written out and not
        // only held in the model.
        QCOMPARE(model.home->storedValue(languageKey).toString(), QString("de"));
        QCOMPARE(accessibleName(bar.languageButton()), QString("🇩🇪 DE"));
        // Exactly one entry stays checked, the one just chosen.
        for (int i = 0; i < items.size(); ++i)
            QCOMPARE(items[i]->isChecked(), i == 2);
        QCOMPARE(accessibleName(bar.syntaxButton()), QString("Syntax"));
        QCOMPARE(accessibleName(bar.volumesButton()), QString("Laufwerke & Index"));
        QCOMPARE(bar.optionChips()[0]->title(), QString("Inhalt"));
    }

    void buttonsOpenTheirPopoversAndAClickOutsideClosesThem() {
        FirstRunModel model;
        QWidget window;
        // The window owns the bar and is declared after the model, so at the end of the test the
        // bar is destroyed while its model still exists.
        auto* bar = new TopBar(
            *model, new QLineEdit, false, [] {}, &window);
        window.resize(1000, 60);
        bar->resize(1000, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // One button with the popover it opens and the model's flag for it, so both pairs go
        // through the same steps.
        struct Case {
            QPushButton* button;
            PopoverFrame* popover;
            Getter flag;
        };
        for (const Case& popover :
             {Case{bar->syntaxButton(), bar->syntaxPopover(), &AppViewModel::showSyntaxPopover},
              Case{bar->volumesButton(), bar->volumesPopover(), &AppViewModel::showFoldersPopover}}) {
            // Watches from before the click: opening the volumes popover looks for volumes once,
            // opening the syntax popover not at all.
            QSignalSpy rediscovered(&*model, &AppViewModel::discoveredVolumesChanged);
            popover.button->click();
            QVERIFY(((*model).*popover.flag)());
            QTRY_VERIFY(popover.popover->isVisible());
            // Under the button.
            const QPoint buttonBottom = popover.button->mapToGlobal(QPoint(0, popover.button->height()));
            QVERIFY(popover.popover->geometry().top() >= buttonBottom.y());
            QCOMPARE(rediscovered.count(), popover.button == bar->volumesButton() ? 1 : 0);

            // The point is relative to the popover, so -20, -20 lies above and to the left of it.
            // The click is still sent to the popover, because an open popup receives the mouse
            // events outside it too.
            QTest::mouseClick(popover.popover, Qt::LeftButton, {}, QPoint(-20, -20));
            QTRY_VERIFY(!popover.popover->isVisible());
            QVERIFY(!((*model).*popover.flag)());

            // Open again and close from the model.
            popover.button->click();
            QTRY_VERIFY(popover.popover->isVisible());
            // click() acts on the button directly, past the open popup, so this is the button's
            // own toggle and not a click outside.
            popover.button->click();
            // The flag drops within the click, while the popover's window may take a little longer
            // to vanish.
            QVERIFY(!((*model).*popover.flag)());
            QTRY_VERIFY(!popover.popover->isVisible());
        }
    }

    // A press on the button while its popover is open could count twice, once as a click outside
    // that closes it and once as a button click that opens it again. The popover has to end up
    // closed.
    void aClickOnItsOwnButtonOnlyClosesThePopover() {
        FirstRunModel model;
        QWidget window;
        auto* bar = new TopBar(
            *model, new QLineEdit, false, [] {}, &window);
        window.resize(1000, 60);
        bar->resize(1000, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy clicks(bar->syntaxButton(), &QPushButton::clicked);
        bar->syntaxButton()->click();
        QTRY_VERIFY(bar->syntaxPopover()->isVisible());
        // Taken through global coordinates, since the click goes to the popover but must land on
        // the button's centre.
        const QPoint onButton = bar->syntaxButton()->mapToGlobal(bar->syntaxButton()->rect().center());
        QTest::mouseClick(bar->syntaxPopover(), Qt::LeftButton, {},
                          bar->syntaxPopover()->mapFromGlobal(onButton));
        QTRY_VERIFY(!bar->syntaxPopover()->isVisible());
        // Leaves time for a late reopening to show itself before the final checks.
        QTest::qWait(50);
        QVERIFY(!(*model).showSyntaxPopover());
        QVERIFY(!bar->syntaxPopover()->isVisible());
        // The one click is the one that opened the popover; the press that closed it never reached
        // the button.
        QCOMPARE(clicks.count(), 1);
    }

    void anOpenPopoverGoesWithTheBar() {
        FirstRunModel model;
        QWidget window;
        auto* bar = new TopBar(
            *model, nullptr, false, [] {}, &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        bar->volumesButton()->click();
        QTRY_VERIFY(bar->volumesPopover()->isVisible());
        delete bar; // the window rebuilds its content
        // Deleting the bar with its popover open must clear the flag, or the model would go on
        // reporting a popover that is gone.
        QVERIFY(!(*model).showFoldersPopover());
    }

    void previewButtons_data() {
        QTest::addColumn<bool>("detached");
        QTest::addColumn<bool>("paneShown");
        QTest::addColumn<bool>("paneShownAfter");
        QTest::addColumn<int>("togglesAfter");
        // With the preview in the window, the preview button flips only the pane flag and does not
        // call the callback.
        QTest::newRow("pane shown: hides it") << false << true << false << 0;
        QTest::newRow("pane hidden: shows it") << false << false << true << 0;
        // A detached preview comes back into the window; the flag is the delegate's business.
        QTest::newRow("detached: re-attaches") << true << false << false << 1;
    }

    void previewButtons() {
        QFETCH(bool, detached);
        QFETCH(bool, paneShown);
        QFETCH(bool, paneShownAfter);
        QFETCH(int, togglesAfter);
        FirstRunModel model;
        (*model).setShowPreviewPane(paneShown);
        int toggles = 0;
        // The callback counts how often the bar asks for the preview to be attached or detached.
        TopBar bar(*model, nullptr, detached, [&] { ++toggles; });
        // The button is checked only while the pane is shown in this window, so a detached preview
        // leaves it unchecked.
        QCOMPARE(bar.previewButton()->isChecked(), paneShown && !detached);
        QCOMPARE(accessibleName(bar.detachButton()),
                 detached ? QString("Attach Preview") : QString("Detach Preview"));
        bar.previewButton()->click();
        QCOMPARE((*model).showPreviewPane(), paneShownAfter);
        QCOMPARE(toggles, togglesAfter);
        bar.detachButton()->click();
        // The detach button calls the callback once in each row, on top of the call the preview
        // button may have made.
        QCOMPARE(toggles, togglesAfter + 1);
    }
};

QTEST_MAIN(TopBarTests)
#include "TopBarTests.moc"
