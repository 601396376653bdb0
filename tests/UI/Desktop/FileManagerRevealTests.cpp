// Showing files in the file manager over a private session bus with a stand-in file manager.
#include "UI/Desktop/LinuxDesktopServices.h"

#include <QDBusConnection>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

using namespace vistrel;

// Answers org.freedesktop.FileManager1.ShowItems and remembers what it was asked.
class StandInFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
  public:
    // Holds the latest request alone, since each call replaces it; the number of requests is
    // counted through the signal.
    QStringList shownUris;

  public slots:
    // The slot's name and its two parameters form the D-Bus method that callers invoke, so
    // renaming it or changing a type would break the match. The second argument is ignored.
    void ShowItems(const QStringList& uris, const QString&) {
        shownUris = uris;
        // Emitted after the list is stored, so whoever sees the signal counted can already read
        // the URIs.
        emit shown();
    }

  signals:
    void shown();
};

class FileManagerRevealTests : public QObject {
    Q_OBJECT
    QProcess bus_;

  private slots:
    void initTestCase() {
        // Without forking, the daemon stays this QProcess's child, which lets cleanupTestCase kill
        // it. It prints its address as a line on standard output, and that line is awaited below.
        bus_.start("dbus-daemon", {"--session", "--nofork", "--print-address"});
        QVERIFY(bus_.waitForReadyRead(10000));
        const QByteArray address = bus_.readLine().trimmed();
        QVERIFY(!address.isEmpty());
        qputenv("DBUS_SESSION_BUS_ADDRESS", address); // before the first use of the session bus
    }
    void cleanupTestCase() {
        bus_.kill();
        bus_.waitForFinished();
    }

    void filesAreShownByOneRequestWithTheirUris() {
        const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
        // A connection of its own, under its own name, keeps the receiving side apart from the
        // default session connection.
        QDBusConnection fileManagerBus = QDBusConnection::connectToBus(address, "stand-in file manager");
        StandInFileManager fileManager;
        QVERIFY(fileManagerBus.registerObject("/org/freedesktop/FileManager1", &fileManager,
                                              QDBusConnection::ExportAllSlots));
        // The name is claimed after the object is registered, so a caller that finds the service
        // also finds the object.
        QVERIFY(fileManagerBus.registerService("org.freedesktop.FileManager1"));

        QSignalSpy shown(&fileManager, &StandInFileManager::shown);
        LinuxDesktopServices().revealInFileManager({"/data/my file.txt", "/data/-rf \"q\"\nx"});
        // The call is delivered through this thread's event loop, so the test must keep events
        // running while it waits.
        QTRY_COMPARE(shown.count(), 1);
        // The space becomes %20, the quotes %22 and the newline %0A, while the leading dash stays
        // as it is behind the folder.
        QCOMPARE(fileManager.shownUris,
                 (QStringList{"file:///data/my%20file.txt", "file:///data/-rf%20%22q%22%0Ax"}));
        QDBusConnection::disconnectFromBus("stand-in file manager");
    }
};

QTEST_MAIN(FileManagerRevealTests)
#include "FileManagerRevealTests.moc"
