// The Linux desktop services against a temporary home: the trash, the clipboard, and GIO
// launching a recording application with file names that a shell would misread.
#include "UI/Desktop/LinuxDesktopServices.h"

#include "AppModel/ModelTestSupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>

using namespace vistrel;
using namespace vistrel::testing;

namespace {

// Starts with a dash like an option and holds spaces, both kinds of quotes and a newline, so
// splitting, unquoting or option parsing on the way would change it visibly.
const QString awkwardName = "-rf \"q\" 'x'\nline";

} // namespace

class LinuxDesktopServicesTests : public QObject {
    Q_OBJECT

    // GIO reads the XDG folders once per process, so one home serves every test here.
    TemporaryHome home_;
    // Declared after home_, so it is constructed after the temporary home and destroyed before it.
    LinuxDesktopServices services_;

    QString recordFile() const { return home_.path() + "/launched.txt"; }

    // Each launch appends its arguments, each ended by a NUL byte, and then a record separator.
    QList<QByteArray> launches() const {
        QFile file(recordFile());
        // The file does not exist until the first launch, and an empty list lets the waiting
        // checks poll from the start.
        if (!file.open(QIODevice::ReadOnly)) return {};
        QList<QByteArray> records = file.readAll().split('\x1e');
        // The separator ends each record, so the split leaves an empty piece behind the last one:
        // "a\0\x1e" gives "a\0" and "". Without this line the counts would be one too high.
        records.removeAll(QByteArray());
        return records;
    }

    // Installs an application whose launch is a shell script. The desktop entry's %F passes all
    // files to one launch as separate arguments, and the script appends them to recordFile(). It
    // is made the default for plain text and for folders, so opening a file and opening a folder
    // both leave a record.
    void installRecorder() {
        const QString applications = home_.path() + "/.local/share/applications";
        home_.addFile(".local/share/applications/recorder.desktop",
                      "[Desktop Entry]\nType=Application\nName=Recorder.app\nIcon=text-editor\n"
                      "MimeType=text/plain;inode/directory;\nExec=/bin/sh " +
                          (home_.path() + "/record.sh").toUtf8() + " %F\n");
        // The shell's printf repeats its format for each argument, which puts a NUL after each
        // one. Octal 036 in the second printf is the 0x1e at which launches() splits.
        home_.addFile("record.sh", "printf '%s\\0' \"$@\" >> '" + recordFile().toUtf8() +
                                       "'\nprintf '\\036' >> '" + recordFile().toUtf8() + "'\n");
        home_.addFile(
            ".config/mimeapps.list",
            "[Default Applications]\ntext/plain=recorder.desktop\ninode/directory=recorder.desktop\n");
        // Rebuilds the folder's MIME cache, from which GIO learns which applications handle a
        // type. If the tool cannot be started, execute returns a negative value and the setup
        // fails here instead of in a later test.
        QCOMPARE(QProcess::execute("update-desktop-database", {applications}), 0);
    }

  private slots:
    void initTestCase() {
        qunsetenv("DBUS_SESSION_BUS_ADDRESS"); // no file manager on a bus: the fallback runs
        // The entry and the defaults must be on disk before a test first asks GIO for
        // applications.
        installRecorder();
    }

    void trashMovesExactlyTheNamedFiles() {
        // With no trash folder beforehand, the file found there below can only have come from this
        // call.
        QVERIFY(!QFileInfo::exists(home_.path() + "/.local/share/Trash"));
        home_.addFile("trash/" + awkwardName, "a");
        home_.addFile("trash/keep.txt", "b");
        QVERIFY(services_.moveToTrash({(home_.path() + "/trash/" + awkwardName).toStdString()}));
        QVERIFY(!QFileInfo::exists(home_.path() + "/trash/" + awkwardName));
        QVERIFY(QFileInfo::exists(home_.path() + "/trash/keep.txt"));
        QVERIFY(QFileInfo::exists(home_.path() + "/.local/share/Trash/files/" + awkwardName));
        // A path that does not exist makes the call report failure.
        QVERIFY(!services_.moveToTrash({(home_.path() + "/trash/missing").toStdString()}));
    }

    void clipboardHoldsTextOrFilesToPasteAsCopies() {
        services_.copyText("/a/b\n/c");
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("/a/b\n/c"));
        services_.copyFiles({"/data/my file.txt", "/data/b"});
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QCOMPARE(data->urls(),
                 (QList<QUrl>{QUrl::fromLocalFile("/data/my file.txt"), QUrl::fromLocalFile("/data/b")}));
        // This format carries the action on its first line and then one encoded URI per line, with
        // no newline at the end. "copy" makes a paste duplicate the files, where "cut" would move
        // them.
        QCOMPARE(data->data("x-special/gnome-copied-files"),
                 QByteArray("copy\nfile:///data/my%20file.txt\nfile:///data/b"));
    }

    void applicationsForAFileListTheDefault() {
        home_.addFile("docs/note.txt", "plain text");
        const std::string note = (home_.path() + "/docs/note.txt").toStdString();
        const auto defaultApp = services_.defaultApplication(note);
        QVERIFY(defaultApp);
        // An application's path is that of its desktop file, which the launch test hands back to
        // openWithApplication.
        QVERIFY(QString::fromStdString(defaultApp->path).endsWith("/recorder.desktop"));
        QCOMPARE(defaultApp->displayName, std::string("Recorder.app"));
        QCOMPARE(defaultApp->iconName, std::string("text-editor"));
        const auto all = services_.applications(note);
        QVERIFY(std::find(all.begin(), all.end(), *defaultApp) != all.end());
    }

    void launchesPassEachFileAsOneArgument() {
        // Drops records left by earlier tests, so the launch counts below start from zero.
        QFile::remove(recordFile());
        home_.addFile("docs/" + awkwardName, "text");
        home_.addFile("docs/note.txt", "plain text");
        const std::string awkward = (home_.path() + "/docs/" + awkwardName).toStdString();
        const std::string note = (home_.path() + "/docs/note.txt").toStdString();
        const std::string recorder = services_.defaultApplication(note)->path;

        services_.openWithApplication(recorder, {awkward, note});
        // The script runs in another process, so its record is awaited before it is compared.
        QTRY_COMPARE(launches().size(), 1);
        // Two files in one launch give one record with two NULs. A name split at its spaces would
        // add more NULs.
        QCOMPARE(launches()[0], QByteArray::fromStdString(awkward + '\0' + note + '\0'));

        services_.openWithDefaultApplication(awkward);
        QTRY_COMPARE(launches().size(), 2);
        QCOMPARE(launches()[1], QByteArray::fromStdString(awkward + '\0'));

        services_.revealInFileManager({awkward, note});
        QTRY_COMPARE(launches().size(), 3); // both files share one folder, opened once
        // The folder's default application is the recorder as well, so the fallback's launch shows
        // up as a record holding the folder path.
        QCOMPARE(launches()[2], (home_.path() + "/docs").toUtf8() + '\0');
    }
};

QTEST_MAIN(LinuxDesktopServicesTests)
#include "LinuxDesktopServicesTests.moc"
