// vistrel-bench model ROOT QUERY... [--burst N]: the application model on the index of ROOT. Each
// query is typed one character at a time; per keystroke it measures the time from assigning the search
// text to the published results, and the longest stretch the main thread was busy (the
// assignment itself, or any one event handled until the results were published), both as the
// thread's own processor time and as wall time (which also counts time the thread waited for a
// processor while the search used every core). With --burst, the queries are then typed again and
// again, first for a quiet stretch of 2 s once the work that follows the scan is over, and then while
// N files are created in folders of ROOT (as a build or an unpack would) and for a second after; the
// worst keystroke of the burst stretch is set against the worst of the quiet one. The stretches are
// about as long, since the worst of a few hundred keystrokes is higher than the worst of a dozen even
// when nothing else happens.
#include "BenchCommand.h"
#include "ScratchSettings.h"

#include "AppModel/AppSettings.h"
#include "AppModel/AppViewModel.h"
#include "UI/Desktop/LinuxDesktopServices.h"
#include "Platform/TrackerTextIndex.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000 + double(now.tv_nsec) / 1e6;
}

// The main thread's busy time for one piece of work.
struct Busy {
    double cpuMs = 0;
    double wallMs = 0;

    template <typename Work> static Busy measure(Work&& work) {
        const double cpuStart = threadCpuMs();
        const auto wallStart = Clock::now();
        work();
        return {threadCpuMs() - cpuStart, millisecondsSince(wallStart)};
    }
    void keepLonger(const Busy& other) {
        cpuMs = std::max(cpuMs, other.cpuMs);
        wallMs = std::max(wallMs, other.wallMs);
    }
};

// Times every event the main thread handles.
class TimedApplication : public QCoreApplication {
  public:
    using QCoreApplication::QCoreApplication;
    Busy longestEvent;

    bool notify(QObject* receiver, QEvent* event) override {
        bool handled = false;
        longestEvent.keepLonger(Busy::measure([&] { handled = QCoreApplication::notify(receiver, event); }));
        return handled;
    }
};

struct Figures {
    std::vector<double> latencies;
    std::vector<double> engineMs; // the name search alone, as the model reports it
    Busy longestBusy;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Types `query` into the model, waiting for each keystroke's results before the next one.
void typeQuery(TimedApplication& app, vistrel::AppViewModel& model, const QString& query, Figures& figures) {
    for (qsizetype length = 1; length <= query.size(); ++length) {
        QEventLoop published;
        const auto connection = QObject::connect(&model, &vistrel::AppViewModel::lastSearchMsChanged,
                                                 &published, &QEventLoop::quit);
        app.longestEvent = {};
        const auto start = Clock::now();
        figures.longestBusy.keepLonger(Busy::measure([&] { model.setSearchText(query.left(length)); }));
        published.exec();
        figures.latencies.push_back(millisecondsSince(start));
        figures.engineMs.push_back(model.lastSearchMs());
        figures.longestBusy.keepLonger(app.longestEvent);
        QObject::disconnect(connection);
    }
}

// Up to `count` folders below root (its own and those one or two levels down), for burst files.
std::vector<std::filesystem::path> burstFolders(const std::string& root, size_t count) {
    std::vector<std::filesystem::path> folders{root};
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator() && folders.size() < count;
         it.increment(error)) {
        if (it.depth() >= 2) it.disable_recursion_pending();
        if (it->is_directory(error) && it->path().filename().string()[0] != '.') folders.push_back(it->path());
    }
    return folders;
}

constexpr const char* burstPrefix = "vistrel-burst-";

// Creates `count` small files spread over the folders, as fast as the file system takes them.
void createBurst(const std::vector<std::filesystem::path>& folders, int count) {
    for (int i = 0; i < count; ++i)
        std::ofstream(folders[size_t(i) % folders.size()] / (burstPrefix + std::to_string(i) + ".txt")) << i;
}

void removeBurst(const std::vector<std::filesystem::path>& folders, int count) {
    std::error_code ignored;
    for (int i = 0; i < count; ++i)
        std::filesystem::remove(folders[size_t(i) % folders.size()] / (burstPrefix + std::to_string(i) + ".txt"),
                                ignored);
}

double worst(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

int run(const std::vector<std::string>& arguments) {
    std::vector<std::string> args;
    int burst = 0;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--burst" && i + 1 < arguments.size())
            burst = std::atoi(arguments[++i].c_str());
        else
            args.push_back(arguments[i]);
    }
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: vistrel-bench model ROOT QUERY... [--burst N]\n");
        return 2;
    }
    const vistrel::bench::ScratchSettings scratch(args[0]);
    int argc = 1;
    char name[] = "vistrel-bench";
    char* argv[] = {name, nullptr};
    TimedApplication app(argc, argv);

    // The services the app uses, apart from mount notifications.
    vistrel::AppViewModel model(
        vistrel::AppViewModel::Services{std::make_unique<vistrel::LinuxDesktopServices>(),
                                        nullptr,
                                        vistrel::platform::queryTrackerTextContent,
                                        {"en"}});
    const auto scanStart = Clock::now();
    QEventLoop scanned;
    QObject::connect(&model, &vistrel::AppViewModel::lastScanSecondsChanged, &scanned, [&] {
        if (!model.isIndexing() && model.lastScanSeconds() > 0) scanned.quit();
    });
    scanned.exec();
    std::printf("index: %lld files, %lld folders, scanned in %.1f s\n",
                static_cast<long long>(model.totalIndexedFiles()),
                static_cast<long long>(model.totalIndexedFolders()), millisecondsSince(scanStart) / 1000);

    for (bool contentSwitch : {true, false}) {
        model.setSearchFileContents(contentSwitch);
        std::printf("content switch %s\n", contentSwitch ? "on" : "off");
        for (size_t i = 1; i < args.size(); ++i) {
            Figures figures;
            typeQuery(app, model, QString::fromStdString(args[i]), figures);
            std::printf("  %-16s keystrokes %zu  published median %.2f ms, worst %.2f ms (search alone "
                        "median %.2f ms)"
                        "  main thread busy max %.3f ms processor, %.3f ms wall  (%lld matches)\n",
                        args[i].c_str(), figures.latencies.size(), median(figures.latencies),
                        *std::max_element(figures.latencies.begin(), figures.latencies.end()),
                        median(figures.engineMs), figures.longestBusy.cpuMs, figures.longestBusy.wallMs,
                        static_cast<long long>(model.totalMatchedCount()));
            model.setSearchText({});
        }
    }
    if (burst > 0) {
        // Types the queries over and over until `done` says the stretch is over.
        auto typeUntil = [&](const auto& done) {
            Figures figures;
            while (!done()) {
                for (size_t i = 1; i < args.size(); ++i) {
                    typeQuery(app, model, QString::fromStdString(args[i]), figures);
                    model.setSearchText({});
                }
            }
            return figures;
        };
        // Work that follows a scan (writing the cache, for one) is over before either stretch.
        const auto settleStart = Clock::now();
        while (millisecondsSince(settleStart) < 3000)
            app.processEvents(QEventLoop::AllEvents, 50);
        constexpr double quietMs = 2000;
        const auto quietStart = Clock::now();
        const Figures quiet = typeUntil([&] { return millisecondsSince(quietStart) >= quietMs; });

        const auto folders = burstFolders(args[0], 50);
        std::atomic<bool> created = false;
        const auto burstStart = Clock::now();
        std::thread writer([&] {
            createBurst(folders, burst);
            created = true;
        });
        // Through the burst and a second after it, while its last batches are applied.
        std::optional<Clock::time_point> createdAt;
        const Figures during = typeUntil([&] {
            if (!createdAt && created) createdAt = Clock::now();
            return createdAt && millisecondsSince(*createdAt) >= 1000;
        });
        writer.join();
        const double burstMs = millisecondsSince(burstStart);
        removeBurst(folders, burst);
        auto percentile99 = [](std::vector<double> values) {
            std::sort(values.begin(), values.end());
            return values.empty() ? 0 : values[values.size() * 99 / 100];
        };
        std::printf("quiet stretch of %.0f ms: keystrokes %zu, published median %.2f ms, 99th percentile %.2f "
                    "ms, worst %.2f ms\n",
                    quietMs, quiet.latencies.size(), median(quiet.latencies), percentile99(quiet.latencies),
                    worst(quiet.latencies));
        std::printf("burst of %d file creations in %zu folders, %.0f ms: keystrokes %zu, published median %.2f ms, 99th "
                    "percentile %.2f ms, worst %.2f ms = %.2fx the quiet worst\n",
                    burst, folders.size(), burstMs, during.latencies.size(), median(during.latencies),
                    percentile99(during.latencies), worst(during.latencies),
                    worst(during.latencies) / worst(quiet.latencies));
    }
    return 0;
}

vistrel::bench::Registration registration("model", "ROOT QUERY... [--burst N]", run);

} // namespace
