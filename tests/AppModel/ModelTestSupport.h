// Shared pieces of the model tests: a temporary home with its XDG folders, a small fixture tree,
// recording fakes of the desktop services and the choosers, and a model made against them.
#pragma once

#include "AppModel/AppSettings.h"
#include "AppModel/AppViewModel.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace vistrel {

// The model's published outcome as a test sets it, without running a search or a scan.
struct AppViewModelTestAccess {
    static void setResults(AppViewModel& model, std::vector<SearchResultItem> items) {
        model.setResults(std::move(items));
    }
    static void setTotalMatchedCount(AppViewModel& model, int64_t count) {
        model.setTotalMatchedCount(count);
    }
    static void setTotalMatchedBytes(AppViewModel& model, int64_t bytes) {
        model.setTotalMatchedBytes(bytes);
    }
    static void setTotalIndexed(AppViewModel& model, int64_t files, int64_t folders) {
        model.setTotalIndexedFiles(files);
        model.setTotalIndexedFolders(folders);
    }
    static void setLastSearchMs(AppViewModel& model, double ms) { model.setLastSearchMs(ms); }
    static void setIsIndexing(AppViewModel& model, bool value) { model.setIsIndexing(value); }
    static void setIsSearchingContents(AppViewModel& model, bool value) {
        model.setIsSearchingContents(value);
    }
    static void setTotalIndexedFiles(AppViewModel& model, int64_t files) {
        model.setTotalIndexedFiles(files);
    }
    static void setTotalIndexedFolders(AppViewModel& model, int64_t folders) {
        model.setTotalIndexedFolders(folders);
    }
    static void setTotalIndexedBytes(AppViewModel& model, int64_t bytes) {
        model.setTotalIndexedBytes(bytes);
    }
    static void setBucketCounts(AppViewModel& model, std::map<DateDivisionBucket, int64_t> counts) {
        model.setBucketCounts(std::move(counts));
    }
    static void setLastScanSeconds(AppViewModel& model, double seconds) { model.setLastScanSeconds(seconds); }
    static void setDiscoveredVolumes(AppViewModel& model, std::vector<DiscoveredVolume> volumes) {
        model.setDiscoveredVolumes(std::move(volumes));
    }
};

} // namespace vistrel

namespace vistrel::testing {

// A home folder with its XDG folders inside, set in the environment before anything reads them.
class TemporaryHome {
  public:
    TemporaryHome() {
        qputenv("HOME", path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (path() + "/.config").toUtf8());
        qputenv("XDG_DATA_HOME", (path() + "/.local/share").toUtf8());
        qputenv("XDG_CACHE_HOME", (path() + "/.cache").toUtf8());
    }
    QString path() const { return dir_.path(); }
    QString settingsFile() const { return path() + "/.config/Vistrel/Vistrel.conf"; }

    // A file below the home folder, with its folders.
    void addFile(const QString& relativePath, const QByteArray& contents = {}) const {
        const QString file = path() + "/" + relativePath;
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(contents);
    }

    // Documents, pictures, a hidden folder and a node_modules folder that only deep scans enter.
    void addFixtureTree() const {
        addFile("Documents/report.txt", "quarterly numbers");
        addFile("Documents/notes.md", "meeting notes about zebras");
        addFile("Documents/report-old.txt", "last year");
        addFile("Pictures/photo.jpg");
        addFile("Pictures/chart.png");
        addFile("node_modules/pkg/deepfile.js");
        addFile(".hidden/secret.txt");
    }

    // Settings written before the model starts, as a later start finds them.
    void writeSettings(const QList<QPair<QString, QVariant>>& values) const {
        QSettings settings(settingsFile(), QSettings::IniFormat);
        for (const auto& [key, value] : values)
            settings.setValue(key, value);
    }
    void writeRawSettings(const QByteArray& text) const {
        QDir().mkpath(QFileInfo(settingsFile()).absolutePath());
        QFile out(settingsFile());
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(text);
    }
    // The stored value as a fresh reader of the file sees it.
    QVariant storedValue(const char* key) const {
        return QSettings(settingsFile(), QSettings::IniFormat).value(QLatin1String(key));
    }

  private:
    QTemporaryDir dir_;
};

struct DesktopCalls {
    std::vector<std::string> opened;
    std::vector<std::pair<std::string, std::vector<std::string>>> openedWith;
    std::vector<std::vector<std::string>> revealed;
    std::vector<std::string> copiedTexts;
    std::vector<std::vector<std::string>> copiedFiles;
    std::vector<std::vector<std::string>> trashed;
    int iconReleases = 0;
};

class FakeDesktop : public DesktopServices {
  public:
    explicit FakeDesktop(std::shared_ptr<DesktopCalls> calls) : calls_(std::move(calls)) {}

    std::optional<platform::DesktopApplication> defaultApp;
    std::vector<platform::DesktopApplication> apps;
    bool trashSucceeds = true;

    void openWithDefaultApplication(const std::string& path) override { calls_->opened.push_back(path); }
    void openWithApplication(const std::string& app, const std::vector<std::string>& paths) override {
        calls_->openedWith.emplace_back(app, paths);
    }
    std::optional<platform::DesktopApplication> defaultApplication(const std::string&) override {
        return defaultApp;
    }
    std::vector<platform::DesktopApplication> applications(const std::string&) override { return apps; }
    void revealInFileManager(const std::vector<std::string>& paths) override {
        calls_->revealed.push_back(paths);
    }
    void copyText(const std::string& text) override { calls_->copiedTexts.push_back(text); }
    void copyFiles(const std::vector<std::string>& paths) override { calls_->copiedFiles.push_back(paths); }
    bool moveToTrash(const std::vector<std::string>& paths) override {
        calls_->trashed.push_back(paths);
        return trashSucceeds;
    }
    void releaseFileIcons() override { ++calls_->iconReleases; }

  private:
    std::shared_ptr<DesktopCalls> calls_;
};

class FakePrompts : public UserPrompts {
  public:
    std::optional<QStringList> folders;
    std::optional<std::string> application;
    QStringList prompts;

    std::optional<QStringList> chooseFolders(const QString& prompt) override {
        prompts.append(prompt);
        return folders;
    }
    std::optional<std::string> chooseApplication(const QString& prompt, const QString& message) override {
        prompts.append(prompt);
        prompts.append(message);
        return application;
    }
};

// A stand-in for the desktop's text index: each term it knows names one file that holds it. The
// query answers for the first term; the map may change between searches.
using FakeTextIndex = std::map<std::string, std::string>;
inline ContentSearchEngine::TextContentQuery textIndexQuery(std::shared_ptr<const FakeTextIndex> index) {
    return [index](const std::vector<std::string>& terms, const std::vector<std::string>&) {
        std::unordered_set<std::string> paths;
        if (auto hit = index->find(terms.front()); hit != index->end()) paths.insert(hit->second);
        return paths;
    };
}

// A model with fakes; `desktop` and `mounts` stay reachable for the test.
struct ModelUnderTest {
    std::shared_ptr<DesktopCalls> calls = std::make_shared<DesktopCalls>();
    FakeDesktop* desktop = nullptr;
    MountObserver* mounts = nullptr;
    std::unique_ptr<AppViewModel> model;

    explicit ModelUnderTest(ContentSearchEngine::TextContentQuery textQuery = {},
                            QStringList preferredLanguages = {"en-US"}) {
        auto fakeDesktop = std::make_unique<FakeDesktop>(calls);
        desktop = fakeDesktop.get();
        auto observer = std::make_unique<MountObserver>();
        mounts = observer.get();
        model = std::make_unique<AppViewModel>(
            AppViewModel::Services{std::move(fakeDesktop), std::move(observer), std::move(textQuery),
                                   std::move(preferredLanguages)});
    }
    AppViewModel* operator->() const { return model.get(); }
};

// Settings of a later start: onboarding done, the given roots.
inline void markOnboarded(const TemporaryHome& home, const QStringList& roots) {
    home.writeSettings({{hasCompletedOnboardingKey, true}, {indexedRootsKey, roots}});
}

// Waits until a scan has ended and the model took its totals.
inline bool waitForScan(AppViewModel& model) {
    return QTest::qWaitFor([&] { return model.lastScanSeconds() > 0 && !model.isIndexing(); }, 20000);
}

inline QStringList names(const std::vector<SearchResultItem>& items) {
    QStringList list;
    for (const SearchResultItem& item : items)
        list.append(QString::fromStdString(item.name));
    return list;
}

} // namespace vistrel::testing
