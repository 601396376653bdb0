/*
 * Runs listFolder on folders built for the purpose and compares what comes back with known names,
 * sizes and paths. Names are compared as whole lists, so order counts as much as content. Except
 * for the root folder case, each test makes its own QTemporaryDir, so the tests share no state and
 * may run in any order.
 */
#include "UI/Preview/FolderListing.h"

#include "UI/Preview/PreviewFixtures.h"

#include <QTemporaryDir>

#include <unistd.h>

using namespace vistrel;
using namespace vistrel::testing;

namespace {

QStringList namesOf(const std::vector<FolderChildItem>& children) {
    QStringList names;
    for (const FolderChildItem& child : children)
        names.append(QString::fromStdString(child.name));
    return names;
}

// The same encoding that QFile uses to create the files, so a path handed to listFolder names the
// same bytes on disk.
std::string local(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

} // namespace

class FolderListingTests : public QObject {
    Q_OBJECT

  private slots:
    // In byte order '.' (0x2e) comes before capitals and 'B' (0x42) before 'a' (0x61), which a
    // locale-aware sort would not give.
    void namesAreInByteOrderAndHiddenOnesFollowTheSwitch_data() {
        QTest::addColumn<bool>("showHidden");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("hidden left out") << false << QStringList{"B", "a", "b", "sub"};
        QTest::newRow("hidden listed") << true << QStringList{".DS_Store", "B", "a", "b", "sub"};
    }
    void namesAreInByteOrderAndHiddenOnesFollowTheSwitch() {
        QFETCH(bool, showHidden);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        for (const char* name : {"b", "B", "a", ".DS_Store"})
            writeFile(dir.path() + "/" + name, "12345");
        QDir().mkpath(dir.path() + "/sub");
        const auto children = listFolder(local(dir.path()), showHidden);
        QCOMPARE(namesOf(children), expected);
        // "sub" sorts last in both rows, and the comparison above has already ended the test if
        // the lists differ.
        const FolderChildItem& sub = children.back();
        QVERIFY(sub.isDirectory);
        QCOMPARE(sub.size, int64_t(0));
        QVERIFY(sub.modifiedAt > 0);
        // The lists are equal by now, so a position in expected also holds for children: 1 without
        // hidden names, 2 with them.
        QCOMPARE(children[size_t(expected.indexOf("a"))].size, int64_t(5));
        QCOMPARE(children[size_t(expected.indexOf("a"))].fullPath, local(dir.path()) + "/a");
    }

    // Hidden names sort first; left out, they must not use up places among the 300.
    void theFirst300EligibleEntriesAreListed() {
        QTemporaryDir dir;
        for (int i = 0; i < 20; ++i)
            writeFile(dir.path() + QStringLiteral("/.hidden%1").arg(i), "");
        // Padding to four digits makes byte order the same as number order; without it "file10"
        // would sort before "file2".
        for (int i = 0; i < 310; ++i)
            writeFile(dir.path() + QStringLiteral("/file%1").arg(i, 4, 10, QLatin1Char('0')), "");
        const auto children = listFolder(local(dir.path()), false);
        QCOMPARE(children.size(), maxFolderChildren);
        QCOMPARE(children.front().name, std::string("file0000"));
        QCOMPARE(children.back().name, std::string("file0299"));
        const auto withHidden = listFolder(local(dir.path()), true);
        QCOMPARE(withHidden.size(), maxFolderChildren);
        // The 20 hidden names take the first places, which leaves 280: file0000 to file0279.
        QCOMPARE(withHidden.back().name, std::string("file0279"));
    }

    void aLinkIsDescribedItself() {
        QTemporaryDir dir;
        QDir().mkpath(dir.path() + "/target");
        const QByteArray target = QFile::encodeName(dir.path() + "/target");
        QCOMPARE(::symlink(target.constData(), QFile::encodeName(dir.path() + "/link").constData()), 0);
        const auto children = listFolder(local(dir.path()), false);
        QCOMPARE(namesOf(children), (QStringList{"link", "target"}));
        QVERIFY(!children[0].isDirectory);
        // The size of a symbolic link is the length of the path it stores, not that of the folder
        // it points to.
        QCOMPARE(children[0].size, int64_t(target.size()));
    }

    // Joining with a slash regardless would give "//name" here.
    void theRootFolderJoinsWithOneSlash() {
        const auto children = listFolder("/", false);
        QVERIFY(!children.empty());
        for (const FolderChildItem& child : children)
            QCOMPARE(child.fullPath, "/" + child.name);
    }

    void anUnreadableFolderListsNothing() {
        QTemporaryDir dir;
        QVERIFY(listFolder(local(dir.path() + "/missing"), true).empty());
        QVERIFY(listFolder(local(writeFile(dir.path() + "/plain", "x")), true).empty());
        // Placed after the first two checks, so that those still run for the superuser.
        if (::geteuid() == 0) QSKIP("permissions do not hold for the superuser");
        const QString locked = dir.path() + "/locked";
        writeFile(locked + "/inside", "x");
        QFile::setPermissions(locked, QFileDevice::Permissions());
        QVERIFY(listFolder(local(locked), true).empty());
        // Gives the rights back so that QTemporaryDir can remove the folder and the file in it.
        QFile::setPermissions(locked,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
};

QTEST_MAIN(FolderListingTests)
#include "FolderListingTests.moc"
