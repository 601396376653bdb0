/*
 * Drives a real preview pane against a model on fakes and checks what the user would see for each
 * kind of selection. PaneUnderTest owns the temporary home, the model and the pane; a test writes
 * files, selects them through the model and delivers the pane's posted events. Header texts can be
 * compared right after that, while file text, folder listings and pictures arrive later and are
 * waited for. Widgets are found by object name, so renaming one in the pane breaks the lookups
 * here.
 */
#include "UI/Preview/FilePreviewPane.h"

#include "AppModel/ModelTestSupport.h"
#include "UI/Preview/CodeTextView.h"
#include "UI/Preview/DateBox.h"
#include "UI/Preview/PreviewFixtures.h"
#include "UI/Preview/PreviewHeaderView.h"
#include "UI/Preview/ScaledImageView.h"
#include "UI/Preview/SystemFilePreview.h"

#include "Localization/Formatters.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

using namespace vistrel;
using namespace vistrel::testing;

namespace {

// A missing label, a hidden one and one without text all give an empty string. A non-empty result
// therefore also proves that the label is shown, while an empty one does not tell which case it
// is.
QString labelText(const QWidget& root, const char* name) {
    const auto* label = root.findChild<QLabel*>(QLatin1String(name));
    return label && label->isVisibleTo(&root) ? label->text() : QString();
}

// Calls `seen` whenever `target` is about to handle an event of `type`.
class EventSpy : public QObject {
  public:
    // Qt drops the filter when either object dies, so the spy only has to live as long as events
    // are to be seen. Whatever the callback refers to must outlive it too.
    EventSpy(QObject& target, QEvent::Type type, std::function<void()> seen)
        : type_(type), seen_(std::move(seen)) {
        target.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == type_) seen_();
        // False passes the event on to the target; true would swallow it and keep the window from
        // repainting.
        return false;
    }

  private:
    QEvent::Type type_;
    std::function<void()> seen_;
};

// Null counts as not shown. Visibility is relative to the root, so the answer does not depend on
// the root being on screen.
bool isShown(const QWidget& root, const QWidget* widget) {
    return widget && widget->isVisibleTo(&root);
}

// A shown pane on a model made against fakes.
struct PaneUnderTest {
    // The order matters: members are destroyed from the bottom up, so the pane goes before the
    // model it refers to, and the home directory goes last.
    TemporaryHome home;
    ModelUnderTest model;
    std::unique_ptr<FilePreviewPane> pane;
    int detachRequests = 0;

    explicit PaneUnderTest(bool isDetachedWindow = false) {
        // The callback holds the address of this struct, so a PaneUnderTest must stay where it was
        // built.
        pane =
            std::make_unique<FilePreviewPane>(*model.model, isDetachedWindow, [this] { ++detachRequests; });
        pane->resize(460, 720);
        pane->show();
    }
    // Only puts the path together; nothing is created on disk.
    QString file(const QString& relativePath) const { return home.path() + "/" + relativePath; }
    void select(const SearchResultItem& item) { selectSeveral({item}); }
    // The list must not be empty, as its first entry becomes the single selected item. Both the
    // item and the list are set before the pane handles its events, so it sees them together.
    void selectSeveral(const std::vector<SearchResultItem>& items) {
        model->setSelectedItem(items.front());
        model->setSelectedItems(items);
        showPendingSelection();
    }
    // The pane shows a new selection a turn of the event loop later.
    void showPendingSelection() {
        // Only events posted to the pane itself are sent; those for its children stay queued. The
        // second round picks up anything still queued for the pane after the first.
        for (int step = 0; step < 2; ++step)
            QCoreApplication::sendPostedEvents(pane.get());
    }
    QWidget* picker() const { return pane->findChild<QWidget*>(QStringLiteral("modePicker")); }
    CodeTextView* textView() const { return pane->findChild<CodeTextView*>(QStringLiteral("textView")); }
};

} // namespace

// Each test makes its own PaneUnderTest, so no model, files or widgets are shared. Expected texts
// are literal, some Italian and some English even where no language is set, so new wording in the
// pane has to be repeated here.
class FilePreviewPaneTests : public QObject {
    Q_OBJECT

  private slots:
    void nothingSelectedShowsTheHintAndLoadsNothing() {
        PaneUnderTest test;
        QVERIFY(labelText(*test.pane, "itemName").isEmpty());
        QVERIFY(!test.pane->textPreviewContent());
        QVERIFY(test.pane->folderChildren().empty());
    }

    // Both jobs come back after both selections were made: only the second item's text may show.
    void aResultForAnEarlierSelectionIsDropped() {
        PaneUnderTest test;
        const auto first = resultFor(writeFile(test.file("a.txt"), "alpha text"), 1);
        const auto second = resultFor(writeFile(test.file("b.txt"), "bravo text"), 2);
        QStringList seen;
        // Listening starts before the first selection so that no text is missed. Repeated updates
        // with the same text count once; a short flash of the first text would still leave an
        // entry.
        connect(test.pane.get(), &FilePreviewPane::previewUpdated, this, [&] {
            const std::optional<QString>& text = test.pane->textPreviewContent();
            if (text && (seen.isEmpty() || seen.last() != *text)) seen.append(*text);
        });
        test.select(first);
        test.select(second);
        QVERIFY(QTest::qWaitFor([&] { return test.pane->textPreviewContent().has_value(); }));
        // The first item's result may come in after the second's. Without this pause the test
        // could end before a late result had the chance to overwrite the text.
        QTest::qWait(100);
        QCOMPARE(seen, QStringList{"bravo text"});
        QCOMPARE(*test.pane->textPreviewContent(), QStringLiteral("bravo text"));
        QCOMPARE(test.textView()->toPlainText(), QStringLiteral("bravo text"));
        QCOMPARE(labelText(*test.pane, "itemName"), QStringLiteral("b.txt"));
    }

    // As when a letter is typed: the window's repaint is asked for by a queued call made just before
    // the selection changes. That repaint still finds the earlier item; the new one shows right after.
    void aNewSelectionShowsAfterTheRepaintAskedForWithIt() {
        PaneUnderTest test;
        test.select(resultFor(writeFile(test.file("a.txt"), "a"), 1));
        QStringList namesAtRepaint;
        // Notes the item name at the moment of each repaint request, before the window handles it.
        EventSpy spy(*test.pane->window(), QEvent::UpdateRequest,
                     [&] { namesAtRepaint.append(labelText(*test.pane, "itemName")); });
        QWidget* window = test.pane->window();
        // The queued call runs first and posts the repaint at low priority, behind normal events
        // already waiting for the window. The pane has no parent, so it is its own window, and
        // showPendingSelection() delivers these events too.
        QMetaObject::invokeMethod(
            window,
            [window] {
                QCoreApplication::postEvent(window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
            },
            Qt::QueuedConnection);
        // Two changes in one turn: only the last may end up on the pane, so b.txt is passed over.
        test.model->setSelectedItem(resultFor(writeFile(test.file("b.txt"), "b"), 2));
        test.model->setSelectedItem(resultFor(writeFile(test.file("c.txt"), "c"), 3));
        test.showPendingSelection();
        // value(0) gives an empty string when no repaint was seen, so the comparison fails cleanly
        // instead of reading past the end.
        QCOMPARE(namesAtRepaint.value(0), QStringLiteral("a.txt"));
        QCOMPARE(labelText(*test.pane, "itemName"), QStringLiteral("c.txt"));
    }

    void reselectingTheSameValueKeepsTheLoadedState() {
        PaneUnderTest test;
        const auto item = resultFor(writeFile(test.file("a.txt"), "alpha"), 1);
        test.select(item);
        QVERIFY(QTest::qWaitFor([&] { return test.pane->textPreviewContent().has_value(); }));
        test.select(item);
        // There is no waiting before this check: had the second selection started a new load, the
        // text would be missing at this point.
        QVERIFY(test.pane->textPreviewContent().has_value());
    }

    // The recorded size decides, not the size on disk.
    void theTextRuleUsesTheRecordedSize_data() {
        QTest::addColumn<qint64>("recordedSize");
        QTest::addColumn<bool>("read");
        // The limit is inclusive: 5 × 1024 × 1024 = 5,242,880 bytes are still read, one more byte
        // is not.
        QTest::newRow("5 MiB") << qint64(5'242'880) << true;
        QTest::newRow("one byte more") << qint64(5'242'881) << false;
        QTest::newRow("negative") << qint64(-1) << false;
    }
    void theTextRuleUsesTheRecordedSize() {
        QFETCH(qint64, recordedSize);
        QFETCH(bool, read);
        PaneUnderTest test;
        auto item = resultFor(writeFile(test.file("notes.txt"), "short"), 1);
        // The file on disk holds five bytes in every row, so only this overwritten value can make
        // the outcome differ.
        item.size = recordedSize;
        test.select(item);
        if (read) QVERIFY(QTest::qWaitFor([&] { return test.pane->textPreviewContent().has_value(); }));
        // Rows that expect no text have no event to wait for, so they get a fixed time in which an
        // unwanted read would show up.
        QTest::qWait(150);
        QCOMPARE(test.pane->textPreviewContent().has_value(), read);
    }

    void theRendererFollowsTheExtensionAndTheMode_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("textView");
        QTest::addColumn<bool>("picker");
        QTest::newRow("csv, automatic") << "table.csv" << int(PreviewDisplayMode::automatic) << true << true;
        QTest::newRow("html, automatic")
            << "page.html" << int(PreviewDisplayMode::automatic) << false << true;
        QTest::newRow("html, text") << "page.html" << int(PreviewDisplayMode::textCode) << true << true;
        QTest::newRow("txt, quick look")
            << "notes.txt" << int(PreviewDisplayMode::quickLook) << false << true;
        // The chosen mode does not turn a PDF into text: without a picker the system preview is
        // used whatever the mode says.
        QTest::newRow("pdf, text") << "doc.pdf" << int(PreviewDisplayMode::textCode) << false << false;
        // A name without a dot has no extension and is left to the system preview, while .bashrc
        // in the next row counts as text.
        QTest::newRow("no extension") << "Makefile" << int(PreviewDisplayMode::automatic) << false << false;
        QTest::newRow("dot-file") << ".bashrc" << int(PreviewDisplayMode::automatic) << true << true;
    }
    void theRendererFollowsTheExtensionAndTheMode() {
        QFETCH(QString, name);
        QFETCH(int, mode);
        QFETCH(bool, textView);
        QFETCH(bool, picker);
        PaneUnderTest test;
        test.pane->setDisplayMode(PreviewDisplayMode(mode));
        // All files but the PDF get the same content, so differences between the rows come from
        // the name and the mode alone.
        const QString path = name.endsWith(".pdf") ? writePdf(test.file(name), 1)
                                                   : writeFile(test.file(name), "a,b\n1,2\n<p>x</p>\n");
        test.select(resultFor(path, 7));
        // Text is read for exactly the rows with a picker; the others wait for the system preview.
        QVERIFY(QTest::qWaitFor([&] {
            return picker ? test.pane->textPreviewContent().has_value()
                          : test.pane->systemPreview().isLoaded();
        }));
        // Leaves time for a late result to switch the view wrongly. For "html, automatic" the text
        // has been read by now, and yet the system preview must stay in front.
        QTest::qWait(100);
        QCOMPARE(test.pane->isShowingTextView(), textView);
        QCOMPARE(test.textView()->isVisibleTo(test.pane.get()), textView);
        QCOMPARE(test.pane->systemPreview().isVisibleTo(test.pane.get()), !textView);
        QCOMPARE(isShown(*test.pane, test.picker()), picker);
    }

    // The system preview was hidden behind the text view: the picture is still decoded for the
    // size it is shown at, not for the hidden view's last size.
    void aPictureAfterATextIsDecodedForTheShownSize() {
        PaneUnderTest test;
        test.select(resultFor(writeFile(test.file("notes.txt"), "notes"), 1));
        // The text view has to be in front first, or the system preview would never have been
        // hidden and the case would not arise.
        QVERIFY(QTest::qWaitFor([&] { return test.pane->isShowingTextView(); }));
        test.select(resultFor(writePicture(test.file("wide.png"), QSize(1600, 1000)), 2));
        QVERIFY(QTest::qWaitFor([&] { return test.pane->systemPreview().isLoaded(); }));
        const auto* view = test.pane->systemPreview().findChild<ScaledImageView*>();
        QVERIFY(view);
        // The room is the preview's size less 24 in each direction, in device pixels. With a room
        // of 436 × 476, for instance, the 1600 × 1000 picture is limited by its width and comes
        // out at 436 × 272.
        const QSize room =
            (test.pane->systemPreview().size() - QSize(24, 24)) * test.pane->devicePixelRatioF();
        QCOMPARE(view->image().size(), QSize(1600, 1000).scaled(room, Qt::KeepAspectRatio));
    }

    void theChosenModeOutlivesTheSelection() {
        PaneUnderTest test;
        const auto first = resultFor(writeFile(test.file("one.txt"), "one"), 1);
        const auto second = resultFor(writeFile(test.file("two.md"), "two"), 2);
        test.select(first);
        QVERIFY(QTest::qWaitFor([&] { return isShown(*test.pane, test.picker()); }));
        // These pointers are used again after the second selection, so the test relies on the
        // picker keeping its buttons instead of building new ones.
        const auto segments = test.picker()->findChildren<QToolButton*>();
        QCOMPARE(segments.size(), 3);
        QCOMPARE(segments[1]->text(), QStringLiteral("QuickLook"));
        segments[1]->click();
        QVERIFY(!test.pane->isShowingTextView());
        test.select(second);
        QVERIFY(QTest::qWaitFor([&] { return test.pane->textPreviewContent().has_value(); }));
        // The text of the second file is loaded all the same; only the view in front follows the
        // mode kept from the first.
        QCOMPARE(test.pane->displayMode(), PreviewDisplayMode::quickLook);
        QVERIFY(!test.pane->isShowingTextView());
        QVERIFY(segments[1]->isChecked());
    }

    void theHeaderDescribesTheItem_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("dimensions");
        QTest::newRow("pdf") << "report.pdf"
                             << "PDF"
                             << "";
        // Without an extension the chip falls back to a fixed word; otherwise it is the extension
        // in capitals. An empty last column means that the dimensions label is hidden or blank.
        QTest::newRow("no extension") << "LICENSE"
                                      << "FILE"
                                      << "";
        QTest::newRow("image") << "photo.png"
                               << "PNG"
                               << "• 3 × 2 px";
        QTest::newRow("folder") << "Projects"
                                << "CARTELLA"
                                << "";
    }
    void theHeaderDescribesTheItem() {
        QFETCH(QString, name);
        QFETCH(QString, chip);
        QFETCH(QString, dimensions);
        PaneUnderTest test;
        const QString path = test.file(name);
        if (name == "Projects") {
            // One subfolder and one file make the two entries expected below; the subfolder counts
            // like a file.
            QDir().mkpath(path + "/inner");
            writeFile(path + "/a.txt", "a");
        } else if (name.endsWith(".png")) {
            writePicture(path, QSize(3, 2));
        } else {
            writeFile(path, "1234");
        }
        test.select(resultFor(path, 3));
        QCOMPARE(labelText(*test.pane, "kindChip"), chip);
        QCOMPARE(labelText(*test.pane, "dimensionsText"), dimensions);
        if (name == "Projects") {
            // The listing is read in the background, so the count starts at 0 and becomes 2 once
            // the result is in.
            QCOMPARE(labelText(*test.pane, "sizeText"), QStringLiteral("0 elementi"));
            QVERIFY(QTest::qWaitFor([&] { return labelText(*test.pane, "sizeText") == "2 elementi"; }));
            QCOMPARE(labelText(*test.pane, "folderCountText"),
                     QStringLiteral("Contenuto della cartella (2)"));
        } else {
            // The expected text comes from the same formatter and the real size on disk, 4 bytes
            // for "1234", so it does not depend on how the unit is written.
            QCOMPARE(labelText(*test.pane, "sizeText"),
                     QString::fromStdString(Formatters::formatBytes(QFileInfo(path).size(), false)));
        }
    }

    // Views the next item does not fill are emptied or hidden: no text or listing of an earlier item
    // shows with a later one.
    void nothingOfAnEarlierItemShows() {
        PaneUnderTest test;
        writeFile(test.file("Projects/a.txt"), "a");
        writeFile(test.file("Projects/b.txt"), "b");
        auto projects = resultFor(test.file("Projects"), 1);
        projects.isDirectory = true;
        projects.name = "Projects";
        test.select(projects);
        QVERIFY(QTest::qWaitFor([&] { return !test.pane->folderChildren().empty(); }));
        test.select(resultFor(writeFile(test.file("notes.txt"), "notes"), 2));
        QVERIFY(QTest::qWaitFor([&] { return test.pane->isShowingTextView(); }));
        // The length has to be given: without it the array would end at the zero byte and hold
        // just "bin". All 7 bytes are written, and despite the .txt name no text may be shown for
        // them.
        test.select(resultFor(writeFile(test.file("binary.txt"), QByteArray("bin\0ary", 7)), 3));
        QTest::qWait(150);
        QVERIFY(!test.pane->textPreviewContent());
        QVERIFY(test.textView()->toPlainText().isEmpty());
        // This folder is never created, so the directory flag and the name are set by hand.
        auto gone = resultFor(test.file("Gone"), 4);
        gone.isDirectory = true;
        gone.name = "Gone";
        test.select(gone);
        // Checked without waiting for a listing: the two entries of Projects must already be gone
        // when the new item appears.
        QCOMPARE(labelText(*test.pane, "folderCountText"), QStringLiteral("Contenuto della cartella (0)"));
    }

    void anUnreadableFolderShowsTheEmptyListing() {
        PaneUnderTest test;
        auto gone = resultFor(test.file("Gone"), 4);
        gone.isDirectory = true;
        gone.name = "Gone";
        test.select(gone);
        // Gives the failed listing time to come back. The outcome looks the same as for an empty
        // folder: a count of 0 and the hint text.
        QTest::qWait(150);
        QCOMPARE(labelText(*test.pane, "folderCountText"), QStringLiteral("Contenuto della cartella (0)"));
        QCOMPARE(labelText(*test.pane, "emptyFolderText"), QStringLiteral("Cartella vuota o protetta"));
        QCOMPARE(labelText(*test.pane, "sizeText"), QStringLiteral("0 elementi"));
    }

    void severalSelectedShowTheBannerAndCopyAll() {
        PaneUnderTest test;
        const auto first = resultFor(writeFile(test.file("a.bin"), QByteArray(1500, 'a')), 1);
        const auto second = resultFor(writeFile(test.file("b.bin"), QByteArray(2500, 'b')), 2);
        QDir().mkpath(test.file("Folder"));
        const auto folder = resultFor(test.file("Folder"), 3);
        test.select(first);
        // One selected item has no banner; it appears only with several.
        QVERIFY(labelText(*test.pane, "selectionSummary").isEmpty());
        test.selectSeveral({first, second, folder});
        // The folder is one of the three but adds nothing to the size: 1500 + 2500 = 4000 bytes.
        QCOMPARE(labelText(*test.pane, "selectionSummary"),
                 QStringLiteral("3 selected • ") +
                     QString::fromStdString(Formatters::formatBytes(4000, false)));
        auto* copyAll = test.pane->findChild<QPushButton*>(QStringLiteral("copyAllButton"));
        QCOMPARE(copyAll->text(), QStringLiteral("⌘C Copy All"));
        copyAll->click();
        // One call carries all three entries; a call for each file would give a size of 3 here.
        QCOMPARE(test.model.calls->copiedFiles.size(), size_t(1));
        QCOMPARE(test.model.calls->copiedFiles[0].size(), size_t(3));
    }

    void aDateBoxClickWritesTheDateField() {
        PaneUnderTest test;
        test.select(resultFor(writeFile(test.file("a.txt"), "a"), 1));
        // Counts notifications rather than changes of value, which is what makes the repeated
        // click below visible.
        QSignalSpy writes(test.model.model.get(), &AppViewModel::dateFieldModeChanged);
        auto* created = test.pane->findChild<DateBox*>(QStringLiteral("createdDateBox"));
        auto* modified = test.pane->findChild<DateBox*>(QStringLiteral("modifiedDateBox"));
        QVERIFY(labelText(*created, "dateTitle").endsWith(" (dc:)"));
        QCOMPARE(labelText(*modified, "dateTitle"), QStringLiteral("MODIFIED DATE (dm:)"));
        // The file was written a moment ago, so its age reads as now.
        QCOMPARE(labelText(*modified, "relativeAge"), QStringLiteral("Adesso"));
        QTest::mouseClick(created, Qt::LeftButton);
        QCOMPARE(test.model->dateFieldMode(), DateFieldMode::created);
        // Clicking the box already chosen writes it again.
        QTest::mouseClick(created, Qt::LeftButton);
        // Both clicks on the same box notify, although the second leaves the mode as it was. The
        // click on the other box comes after this count.
        QCOMPARE(writes.size(), 2);
        QTest::mouseClick(modified, Qt::LeftButton);
        QCOMPARE(test.model->dateFieldMode(), DateFieldMode::modified);
    }

    void theDetachButtonMatchesItsWindow_data() {
        QTest::addColumn<bool>("detached");
        QTest::addColumn<QString>("help");
        QTest::newRow("side pane") << false << "Apri preview in una finestra separata a parte";
        QTest::newRow("detached window") << true << "Riaggancia preview nel pannello laterale";
    }
    void theDetachButtonMatchesItsWindow() {
        QFETCH(bool, detached);
        QFETCH(QString, help);
        // The flag changes the help text only; in either window the button makes the same single
        // request through the callback.
        PaneUnderTest test(detached);
        test.select(resultFor(writeFile(test.file("a.txt"), "a"), 1));
        auto* button = test.pane->findChild<QToolButton*>(QStringLiteral("detachButton"));
        QCOMPARE(button->toolTip(), help);
        button->click();
        QCOMPARE(test.detachRequests, 1);
    }

    void theFooterSpeaksTheInterfaceLanguage() {
        PaneUnderTest test;
        test.select(resultFor(writeFile(test.file("a.txt"), "a"), 1));
        // Set after the item is shown, so the existing buttons have to take the new texts.
        test.model->setLanguage(AppLanguage::it);
        QCOMPARE(test.pane->findChild<QPushButton*>(QStringLiteral("openButton"))->text(),
                 QStringLiteral("Apri"));
        QCOMPARE(test.pane->findChild<QToolButton*>(QStringLiteral("openWithButton"))->text(),
                 QStringLiteral("Apri con"));
        QCOMPARE(test.pane->findChild<QPushButton*>(QStringLiteral("revealButton"))->text(),
                 QStringLiteral("Finder"));
        QCOMPARE(test.pane->findChild<QPushButton*>(QStringLiteral("copyPathButton"))->text(),
                 QStringLiteral("Copia Path"));
    }

    // The narrowest pane the main window gives (which sets that minimum on it), and a wide one.
    void theFooterFitsItsWidth_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("labelled");
        // Every interface language is tried at both widths, as the length of the labels decides
        // whether the footer fits. Rows are named by the language's number, such as "0 at 320".
        for (AppLanguage language : allAppLanguages) {
            const QByteArray name = QByteArray::number(int(language));
            QTest::newRow(name + " at 320") << int(language) << 320 << false;
            QTest::newRow(name + " at 560") << int(language) << 560 << true;
        }
    }
    void theFooterFitsItsWidth() {
        QFETCH(int, language);
        QFETCH(int, width);
        QFETCH(bool, labelled);
        PaneUnderTest test;
        test.model->setLanguage(AppLanguage(language));
        test.select(resultFor(writeFile(test.file("a.txt"), "a"), 1));
        test.pane->setMinimumWidth(320);
        test.pane->resize(width, 720);
        // A layout that needs more room would hold the pane wider than asked, and this wait would
        // then fail.
        QVERIFY(QTest::qWaitFor([&] { return test.pane->width() == width; }));
        QCoreApplication::processEvents();
        const L10n texts{AppLanguage(language)};
        struct Expected {
            const char* name;
            std::string_view label;
        };
        // Listed from left to right as they stand in the footer; the loop below depends on this
        // order.
        const Expected buttons[] = {{"openButton", texts.actionOpen()},
                                    {"openWithButton", texts.actionOpenWith()},
                                    {"revealButton", texts.actionRevealInFinder()},
                                    {"copyPathButton", texts.actionCopyPath()},
                                    {"trashButton", texts.actionMoveToTrash()}};
        // The first free column after the previous button. A button at 8 with width 40 ends at 47,
        // as QRect::right() is the last column inside, so the next one may start at 48 or later.
        int right = 0;
        for (const Expected& expected : buttons) {
            const auto* button = test.pane->findChild<QAbstractButton*>(QLatin1String(expected.name));
            QVERIFY(button);
            const QRect shown(button->mapTo(test.pane.get(), QPoint(0, 0)), button->size());
            QVERIFY2(shown.left() >= right, expected.name);
            QVERIFY2(shown.right() < test.pane->width(), expected.name);
            // Guards against a button that stays inside the pane only because it was squeezed
            // below the width its content needs.
            QVERIFY2(button->width() >= button->minimumSizeHint().width(), expected.name);
            right = shown.right() + 1;
            // The name and the start of the tooltip carry the full label at both widths, so a
            // button without text can still be identified.
            QCOMPARE(button->accessibleName(), QString::fromUtf8(expected.label));
            QVERIFY(button->toolTip().startsWith(QString::fromUtf8(expected.label)));
        }
        const auto* copyPath = test.pane->findChild<QPushButton*>(QStringLiteral("copyPathButton"));
        // At 320 the button has no text, at 560 it has its label.
        QCOMPARE(copyPath->text().isEmpty(), !labelled);
        if (labelled)
            QCOMPARE(test.pane->findChild<QToolButton*>(QStringLiteral("openWithButton"))->text(),
                     QString::fromUtf8(texts.actionOpenWith()));
    }

    void theOpenWithMenuListsTheDefaultFirst_data() {
        QTest::addColumn<bool>("withApps");
        QTest::newRow("applications") << true;
        QTest::newRow("none") << false;
    }
    void theOpenWithMenuListsTheDefaultFirst() {
        QFETCH(bool, withApps);
        PaneUnderTest test;
        if (withApps) {
            test.model.desktop->defaultApp =
                platform::DesktopApplication{"/apps/editor.desktop", "Editor", "text-editor"};
            // The default application is also part of the list, yet the menu must show it once, in
            // front and marked.
            test.model.desktop->apps = {*test.model.desktop->defaultApp,
                                        platform::DesktopApplication{"/apps/viewer.desktop", "Viewer", ""}};
        }
        const auto item = resultFor(writeFile(test.file("a.txt"), "a"), 1);
        test.select(item);
        auto* menu = test.pane->findChild<QToolButton*>(QStringLiteral("openWithButton"))->menu();
        // Sent by hand, so the menu is brought up to date as for an opening, but without a popup
        // on screen.
        emit menu->aboutToShow();
        QStringList labels;
        for (QAction* action : menu->actions())
            labels.append(action->isSeparator() ? QStringLiteral("--") : action->text());
        const QStringList expected =
            withApps ? QStringList{"Editor (Default)", "Viewer", "--", "Other..."} : QStringList{"Other..."};
        QCOMPARE(labels, expected);
        if (withApps) {
            // Index 1 is "Viewer", right behind the default. Triggering it must pass on the
            // desktop entry's path, not the shown name.
            menu->actions()[1]->trigger();
            QCOMPARE(test.model.calls->openedWith.size(), size_t(1));
            QCOMPARE(test.model.calls->openedWith[0].first, std::string("/apps/viewer.desktop"));
        }
    }

    void thePassageOfAContentHitShows() {
        PaneUnderTest test;
        // The query runs a search over the empty index first; its outcome would clear the selection.
        QSignalSpy published(test.model.model.get(), &AppViewModel::resultsChanged);
        test.model->setSearchText(QStringLiteral("zebras"));
        QVERIFY(published.wait());
        QVERIFY(QTest::qWaitFor([&] { return !test.model->isSearchingContents(); }));
        // Leaves time for anything still on its way from the search, which could otherwise clear
        // the selection made below.
        QTest::qWait(300);
        const auto item =
            resultFor(writeFile(test.file("notes.md"), "meeting notes about zebras and more"), 1);
        test.select(item);
        // The item is selected directly and does not come from the search results: the pane has to
        // find the passage from the model's query and the file, and does so in the background.
        QVERIFY(QTest::qWaitFor([&] { return test.pane->matchedSnippet().has_value(); }));
        QCOMPARE(labelText(*test.pane, "passageText"), QStringLiteral("meeting notes about zebras and more"));
    }
};

QTEST_MAIN(FilePreviewPaneTests)
#include "FilePreviewPaneTests.moc"
