/*
 * Runs volume discovery over a temporary tree that takes the place of the system's mount folders.
 * The set-up slot, which Qt Test calls before the test slots, makes a home, two folders of volumes
 * and several links, then points HOME at that home. The test slots only read the shared paths,
 * pass their own volumes folders to discoverAll, and compare the result as a whole list, so order
 * and duplicates count as much as the fields.
 */
#include "AppModel/VolumeDiscovery.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <string>
#include <vector>

using namespace vistrel;

namespace {

std::string str(const QString& text) {
    return text.toStdString();
}

// Holds whether a capacity was found, not its text, because free space differs between machines
// and moments. The defaulted comparison lets one check cover a whole list.
struct Summary {
    std::string name;
    std::string path;
    bool isHome;
    bool isExternalVolume;
    bool hasCapacity;
    bool operator==(const Summary&) const = default;
};

std::vector<Summary> summarise(const std::vector<DiscoveredVolume>& volumes) {
    std::vector<Summary> result;
    for (const auto& volume : volumes) {
        // Every volume's id has to equal its path. If one differs, the marker text takes the place
        // of the path, so the list comparison fails and shows why.
        result.push_back({volume.name, volume.id == volume.path ? volume.path : "id differs from path",
                          volume.isHome, volume.isExternalVolume, volume.capacityDescription.has_value()});
    }
    return result;
}

} // namespace

class VolumeDiscoveryTests : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QVERIFY(root_.isValid());
        home_ = root_.filePath(QStringLiteral("home/tester"));
        media_ = root_.filePath(QStringLiteral("media"));
        runMedia_ = root_.filePath(QStringLiteral("run-media"));
        QVERIFY(QDir().mkpath(home_));
        // The system volume's link, a hidden entry, and names whose order depends on case.
        QVERIFY(QDir().mkpath(media_ + QStringLiteral("/beta")));
        QVERIFY(QDir().mkpath(media_ + QStringLiteral("/Alpha")));
        QVERIFY(QDir().mkpath(media_ + QStringLiteral("/.hidden")));
        // The expected list has no "System" entry: a link that leads to the root folder is not
        // listed as a volume.
        QVERIFY(QFile::link(QStringLiteral("/"), media_ + QStringLiteral("/System")));
        // A link elsewhere is a volume, also when its capacity cannot be read.
        QVERIFY(QFile::link(root_.filePath(QStringLiteral("gone")), media_ + QStringLiteral("/Backup")));
        QVERIFY(QDir().mkpath(runMedia_ + QStringLiteral("/USB")));
        // discoverAll gets no home argument, yet its first result has to be this folder, so HOME
        // must be set before a test slot runs.
        qputenv("HOME", home_.toUtf8());
    }

    void homeThenVolumesThenCustomFolders() {
        const std::string missing = str(root_.filePath(QStringLiteral("no-such-volumes")));
        const std::string project = str(root_.filePath(QStringLiteral("work/project")));
        QVERIFY(QDir().mkpath(QString::fromStdString(project)));
        const std::string home = str(home_), media = str(media_), runMedia = str(runMedia_);
        const std::vector<std::string> custom = {
            home,                     // the home folder: already listed
            media + "/Alpha",         // a volume: already listed
            project,                  // elsewhere: not external
            project,                  // twice: listed once
            runMedia + "/USB/Photos", // inside a volume: external, listed though it does not exist
            home + "/",               // plain text comparison: a different path
        };

        // The missing folder comes first to show that it adds nothing and does not stop the two
        // after it from being read.
        const auto volumes = DiscoveredVolume::discoverAll(custom, {missing, media, runMedia});
        const std::vector<Summary> expected = {
            {"tester", home, true, false, true},
            {"Alpha", media + "/Alpha", false, true, true},
            {"Backup", media + "/Backup", false, true, false},
            {"beta", media + "/beta", false, true, true},
            {"USB", runMedia + "/USB", false, true, true},
            {"project", project, false, false, true},
            {"Photos", runMedia + "/USB/Photos", false, true, false},
            {"tester", home + "/", false, false, true},
        };
        QCOMPARE(summarise(volumes), expected);
    }

    void unreadableVolumesFoldersAddNothing() {
        // No volumes folder can be read here, so only the home folder and the custom "/" remain.
        // The root has no last path component, and its name is the whole path, not an empty text.
        const auto volumes =
            DiscoveredVolume::discoverAll({"/"}, {str(root_.filePath(QStringLiteral("none")))});
        QCOMPARE(volumes.size(), size_t(2));
        QCOMPARE(volumes[0].path, str(home_));
        QCOMPARE(volumes[1].name, std::string("/"));
        QCOMPARE(volumes[1].isExternalVolume, false);
    }

    void capacityText() {
        const auto capacity = DiscoveredVolume::volumeCapacityString(str(home_));
        QVERIFY(capacity.has_value());
        const QString text = QString::fromStdString(*capacity);
        // Only the shape is fixed, some text on both sides of " free / ", since the amounts depend
        // on the disk that runs the test.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\S.* free / \\S.*$")).match(text).hasMatch(),
                 qPrintable(text));
        QCOMPARE(DiscoveredVolume::volumeCapacityString(str(root_.filePath(QStringLiteral("missing")))),
                 std::nullopt);
    }

  private:
    QTemporaryDir root_;
    QString home_, media_, runMedia_;
};

QTEST_MAIN(VolumeDiscoveryTests)
#include "VolumeDiscoveryTests.moc"
