// The choosers as the user answers them: several folders at once, one desktop file, or cancel.
#include "UI/Desktop/QtUserPrompts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using vistrel::QtUserPrompts;

namespace {

// Runs `answer` on the chooser once it is open.
void whenDialogOpens(std::function<void(QFileDialog&)> answer) {
    // The chooser blocks its caller in an event loop of its own, so the answer has to be queued
    // before the chooser is called. The timer then fires inside that loop.
    QTimer::singleShot(0, [answer = std::move(answer)] {
        QFileDialog* dialog = nullptr;
        QVERIFY(QTest::qWaitFor([&] {
            // There may be no modal widget yet when the timer fires, and the cast turns a modal
            // widget of another kind into null, so both cases keep waiting.
            dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            return dialog != nullptr;
        }));
        answer(*dialog);
    });
}

// Selects the named entries of the dialog's folder in its list.
void selectEntries(QFileDialog& dialog, const QStringList& names) {
    // The view is looked up by the object name that Qt's own dialog gives it, which a native
    // platform dialog would not offer.
    auto* view = dialog.findChild<QAbstractItemView*>(QStringLiteral("listView"));
    QVERIFY(view);
    auto* model = qobject_cast<QFileSystemModel*>(view->model());
    QVERIFY(model);
    const QString folder = dialog.directory().absolutePath();
    // The file system model reads folders in the background, so the rows may arrive only after the
    // directory is set. The wait ends once there are at least as many rows as names.
    QVERIFY(QTest::qWaitFor([&] { return model->rowCount(model->index(folder)) >= names.size(); }));
    for (const QString& name : names) {
        const QModelIndex index = model->index(folder + "/" + name);
        QVERIFY(index.isValid());
        // Select without Clear adds to the selection, so the names picked earlier in the loop stay
        // selected.
        view->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

// What the confirm button does.
void confirm(QFileDialog& dialog) {
    // accept() is protected in QFileDialog, but as a slot it can be invoked by name through the
    // meta-object.
    QVERIFY(QMetaObject::invokeMethod(&dialog, "accept"));
}

} // namespace

// Each test queues its answer with whenDialogOpens and then calls the chooser, which returns once
// the answer has closed the dialog. Values read from the dialog are kept in locals for checks
// after that return, when the dialog may be gone.
class QtUserPromptsTests : public QObject {
    Q_OBJECT
  private slots:
    void choosesSeveralFolders() {
        QTemporaryDir root;
        // Three folders, of which two are chosen, so a result that returned the whole listing
        // would fail.
        for (const char* name : {"Music", "Projects", "Videos"})
            QVERIFY(QDir(root.path()).mkdir(name));
        QtUserPrompts prompts(nullptr);
        QString label;
        whenDialogOpens([&](QFileDialog& dialog) {
            label = dialog.labelText(QFileDialog::Accept);
            // The user can pick several, in the list and in the detail view.
            for (const char* name : {"listView", "treeView"}) {
                auto* view = dialog.findChild<QAbstractItemView*>(QLatin1String(name));
                QVERIFY(view);
                QCOMPARE(view->selectionMode(), QAbstractItemView::ExtendedSelection);
            }
            // The directory comes first, because selectEntries looks for the names in the dialog's
            // current folder.
            dialog.setDirectory(root.path());
            selectEntries(dialog, {"Music", "Videos"});
            confirm(dialog);
        });
        const auto chosen = prompts.chooseFolders(QStringLiteral("Add Folder or Volume..."));
        QCOMPARE(label, QStringLiteral("Add Folder or Volume..."));
        QVERIFY(chosen);
        // The order of the returned folders is not part of the check, so a sorted copy is
        // compared.
        QStringList sorted = *chosen;
        sorted.sort();
        QCOMPARE(sorted, QStringList({root.path() + "/Music", root.path() + "/Videos"}));
    }

    void choosesOneApplication() {
        QTemporaryDir root;
        // An empty file is enough here: the dialog's mode requires that the file exists, and the
        // test checks its path, not its content.
        QFile desktopFile(root.path() + "/editor.desktop");
        QVERIFY(desktopFile.open(QIODevice::WriteOnly));
        desktopFile.close();
        QtUserPrompts prompts(nullptr);
        QString title;
        whenDialogOpens([&](QFileDialog& dialog) {
            title = dialog.windowTitle();
            QCOMPARE(dialog.fileMode(), QFileDialog::ExistingFile);
            dialog.setDirectory(root.path());
            dialog.selectFile(root.path() + "/editor.desktop");
            confirm(dialog);
        });
        const auto chosen = prompts.chooseApplication(QStringLiteral("Open"), QStringLiteral("Open With..."));
        QCOMPARE(title, QStringLiteral("Open With..."));
        QCOMPARE(chosen, std::optional<std::string>((root.path() + "/editor.desktop").toStdString()));
    }

    void cancelledChoosersGiveNothing() {
        QtUserPrompts prompts(nullptr);
        // Each queued answer fires once, so each chooser needs its own, queued just before the
        // call. Rejecting must give an empty optional, not an empty list or path.
        whenDialogOpens([](QFileDialog& dialog) { dialog.reject(); });
        QVERIFY(!prompts.chooseFolders(QStringLiteral("Add")));
        whenDialogOpens([](QFileDialog& dialog) { dialog.reject(); });
        QVERIFY(!prompts.chooseApplication(QStringLiteral("Open"), QStringLiteral("Open With...")));
    }
};

QTEST_MAIN(QtUserPromptsTests)
#include "QtUserPromptsTests.moc"
