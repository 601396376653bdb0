// The first-run wizard: the selected count and the Start rule, Start finishing the first run before
// the completion runs, the rows (badges, titles, capacity), a language switch retitling the whole
// sheet at once, and choices kept when the sheet is closed another way.
#include "UI/Filters/ChipButton.h"
#include "UI/Filters/ViewTestSupport.h"
#include "UI/Popovers/VolumeRow.h"
#include "UI/Wizard/OnboardingWizardView.h"

#include <QAbstractButton>

using namespace vistrel;
using namespace vistrel::testing;

namespace {

using Text = std::string_view (L10n::*)() const;

// Every interface text the sheet shows (with a home row, a volume and an added folder listed).
const std::vector<Text> sheetTexts{
    &L10n::welcomeTitle,          &L10n::welcomeSubtitle,      &L10n::step1LanguageTitle,
    &L10n::step2VolumesTitle,     &L10n::step2VolumesSubtitle, &L10n::refreshVolumesButton,
    &L10n::actionAddCustomFolder, &L10n::singlePermissionHint, &L10n::startIndexingButton,
    &L10n::externalVolumeBadge,   &L10n::customFolderBadge,    &L10n::homeFolderLabel,
};

// The labels' texts and the buttons' accessible names.
QStringList shownTexts(const QWidget& sheet) {
    // The search goes through children at any depth and includes hidden ones, so a text counts as
    // shown once its widget exists in the sheet.
    QStringList texts;
    for (QLabel* label : sheet.findChildren<QLabel*>())
        if (!label->text().isEmpty()) texts.append(label->text());
    for (QAbstractButton* button : sheet.findChildren<QAbstractButton*>())
        texts.append(accessibleName(button));
    return texts;
}

// Looks for a part, not the whole, because some texts are built into longer ones: the home row's
// title, for example, adds the folder's name in brackets.
bool showsText(const QStringList& texts, std::string_view text) {
    // A string_view need not end in a null character, so its length is passed along.
    const QString wanted = QString::fromUtf8(text.data(), qsizetype(text.size()));
    for (const QString& shown : texts)
        if (shown.contains(wanted)) return true;
    return false;
}

// Gives null when no row has the path. The tests use the result directly, so the path must be
// among the discovered volumes at that moment.
VolumeRow* rowFor(const OnboardingWizardView& sheet, const QString& path) {
    for (VolumeRow* row : sheet.rows())
        if (QString::fromStdString(row->volume().path) == path) return row;
    return nullptr;
}

} // namespace

// Each test gets a new model and builds its sheet as a local, so the sheet is gone before
// cleanup() destroys the model it refers to.
class OnboardingWizardViewTests : public QObject {
    Q_OBJECT

    std::unique_ptr<FirstRunModel> model_;
    // The candidates' paths, which also serve as the keys for rowFor().
    QString home_, usb_, added_;

    // The first star opens the unique_ptr, the second is FirstRunModel's own access to the view
    // model.
    AppViewModel& model() { return **model_; }

  private slots:
    void init() {
        model_ = std::make_unique<FirstRunModel>();
        home_ = model_->home->path();
        usb_ = "/media/user/USB Stick";
        added_ = home_ + "/Projects";
        const std::string home = home_.toStdString();
        // Home is true/false, the USB volume false/true and the added folder false/false; these
        // pairs lead to the three different badges checked below. Only home has a capacity text,
        // so both the present and the absent case are covered.
        AppViewModelTestAccess::setDiscoveredVolumes(model(), {
            {home, QDir(home_).dirName().toStdString(), home, true, false, "1 GB free / 2 GB"},
            {usb_.toStdString(), "USB Stick", usb_.toStdString(), false, true, std::nullopt},
            {added_.toStdString(), "Projects", added_.toStdString(), false, false, std::nullopt},
        });
        // Home is the one selected root at the start of each test, hence the "1 selected" the
        // count test begins with.
        model().setIndexedRoots({home_});
    }
    void cleanup() { model_.reset(); }

    void countAndStartRule() {
        OnboardingWizardView sheet(model(), [] {});
        QCOMPARE(sheet.size(), QSize(620, 560));
        QCOMPARE(sheet.selectedCount()->text(), QString("1 selected"));
        QVERIFY(sheet.startButton()->isEnabled());

        // Ticking a row in the sheet starts no scan.
        rowFor(sheet, usb_)->toggleButton()->click();
        QCOMPARE(sheet.selectedCount()->text(), QString("2 selected"));
        QVERIFY(rowFor(sheet, usb_)->toggleButton()->isChecked());
        QVERIFY(!model().isIndexing());
        // Unticks the volume again, which leaves home as the sole root for the next click to try
        // to remove.
        rowFor(sheet, usb_)->toggleButton()->click();
        // The only root stays, so Start stays enabled.
        rowFor(sheet, home_)->toggleButton()->click();
        QCOMPARE(model().indexedRoots(), QStringList{home_});
        QCOMPARE(sheet.selectedCount()->text(), QString("1 selected"));
        QVERIFY(sheet.startButton()->isEnabled());

        // Clicks cannot empty the selection, as just shown, so the roots are cleared in the model.
        // The sheet must follow a change it did not make itself.
        model().setIndexedRoots({});
        QCOMPARE(sheet.selectedCount()->text(), QString("0 selected"));
        QVERIFY(!sheet.startButton()->isEnabled());
    }

    void startFinishesTheFirstRunThenCompletes() {
        // Recorded inside the completion, because after the click it could no longer be told
        // whether the first run had ended and indexing had begun before or after the callback.
        bool completedAfterFinish = false;
        int completions = 0;
        OnboardingWizardView sheet(model(), [&] {
            ++completions;
            completedAfterFinish = !model().showOnboardingWizard() && model().isIndexing();
        });
        QVERIFY(model().showOnboardingWizard());
        sheet.startButton()->click();
        QCOMPARE(completions, 1);
        QVERIFY(completedAfterFinish);
        // The finished state must also reach the stored settings, not just the model in memory.
        QVERIFY(model_->home->storedValue(hasCompletedOnboardingKey).toBool());
    }

    void rowsTellWhatEachCandidateIs() {
        OnboardingWizardView sheet(model(), [] {});
        QCOMPARE(sheet.rows().size(), size_t(3));
        // This pointer is used again after the language switch below, so the row has to stay the
        // same object and not be replaced by a new one.
        VolumeRow* home = rowFor(sheet, home_);
        QCOMPARE(home->titleText(), "User Home Folder (" + QDir(home_).dirName() + ")");
        QCOMPARE(home->badgeText(), QString("macOS"));
        QCOMPARE(rowFor(sheet, usb_)->badgeText(), QString("External / USB Volume"));
        QCOMPARE(rowFor(sheet, added_)->badgeText(), QString("Custom Folder"));
        // The capacity follows the path only when it could be read.
        const QStringList homeTexts = shownTexts(*home);
        QVERIFY(homeTexts.contains("• 1 GB free / 2 GB"));
        // The USB volume has no capacity, so no label may start with the bullet that leads the
        // capacity on the home row.
        for (const QString& text : shownTexts(*rowFor(sheet, usb_)))
            QVERIFY(!text.startsWith("•"));

        model().setLanguage(AppLanguage::it);
        QCOMPARE(home->badgeText(), QString("macOS")); // in every language
    }

    void germanRetitlesTheWholeSheetAtOnce() {
        OnboardingWizardView sheet(model(), [] {});
        // Proves first that each listed text is on the sheet in English; otherwise its absence
        // after the switch would say nothing.
        const QStringList english = shownTexts(sheet);
        for (Text text : sheetTexts)
            QVERIFY2(showsText(english, (L10n(AppLanguage::en).*text)()), "an English text is missing");

        ShapedButton* deutsch = sheet.languageButtons().at(2);
        QCOMPARE(accessibleName(deutsch), QString("Deutsch"));
        deutsch->click();
        QCOMPARE(model().language(), AppLanguage::de);
        // The language is stored by the click itself, so it survives even if the wizard is never
        // finished.
        QCOMPARE(model_->home->storedValue(languageKey).toString(), QString("de")); // without Start
        const QStringList german = shownTexts(sheet);
        for (Text text : sheetTexts) {
            QVERIFY2(showsText(german, (L10n(AppLanguage::de).*text)()), "a German text is missing");
            // Since parts of texts match too, a text added to sheetTexts must differ between the
            // two languages, and its English form must not occur inside any German text shown.
            QVERIFY2(!showsText(german, (L10n(AppLanguage::en).*text)()), "an English text is left");
        }
        // The choice is exclusive: the third button is checked and the others are not.
        for (size_t i = 0; i < sheet.languageButtons().size(); ++i)
            QCOMPARE(sheet.languageButtons()[i]->isChecked(), i == 2);
    }

    void showingRediscoversAndClosingKeepsTheChoices() {
        QWidget window;
        window.show();
        // The window is declared before the sheet, so the sheet is destroyed first and leaves its
        // parent; in the other order the window would delete a child that lives on the stack.
        OnboardingWizardView sheet(
            model(), [] {}, &window);
        // Attached after the sheet is built and before it is shown, so the one signal counted
        // comes from showing it.
        QSignalSpy rediscovered(&model(), &AppViewModel::discoveredVolumesChanged);
        sheet.show();
        QCOMPARE(rediscovered.count(), 1);
        QCOMPARE(QString::fromStdString(model().discoveredVolumes().front().path), home_);

        sheet.languageButtons().at(1)->click();
        // Replaces whatever the rediscovery found on this machine with a known list. The rows must
        // follow at once, as the next line looks up the USB row.
        AppViewModelTestAccess::setDiscoveredVolumes(model(), 
            {{usb_.toStdString(), "USB Stick", usb_.toStdString(), false, true, {}}});
        rowFor(sheet, usb_)->toggleButton()->click();
        QTest::keyClick(&sheet, Qt::Key_Escape);
        QVERIFY(!sheet.isVisible());
        QCOMPARE(model().language(), AppLanguage::it);
        // Home stays selected although it is no longer among the discovered volumes, and the
        // ticked volume is appended after it.
        QCOMPARE(model().indexedRoots(), (QStringList{home_, usb_}));
        QVERIFY(model().showOnboardingWizard()); // only Start finishes the first run
    }
};

QTEST_MAIN(OnboardingWizardViewTests)
#include "OnboardingWizardViewTests.moc"
