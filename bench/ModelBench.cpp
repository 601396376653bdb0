// vistrel-bench model ROOT QUERY...: the application model on the index of ROOT. Each query is
// typed one character at a time; per keystroke it measures the time from assigning the search
// text to the published results, and the longest stretch the main thread was busy (the
// assignment itself, or any one event handled until the results were published), both as the
// thread's own processor time and as wall time (which also counts time the thread waited for a
// processor while the search used every core).
#include "BenchCommand.h"

#include "AppModel/AppSettings.h"
#include "AppModel/AppViewModel.h"
#include "UI/Desktop/LinuxDesktopServices.h"
#include "Platform/TrackerTextIndex.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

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

int run(const std::vector<std::string>& args) {
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: vistrel-bench model ROOT QUERY...\n");
        return 2;
    }
    // Settings and cache go to a scratch folder, never to the user's own.
    QTemporaryDir scratch;
    qputenv("XDG_CONFIG_HOME", (scratch.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (scratch.path() + "/data").toUtf8());
    int argc = 1;
    char name[] = "vistrel-bench";
    char* argv[] = {name, nullptr};
    TimedApplication app(argc, argv);
    {
        QSettings settings(scratch.path() + "/config/Vistrel/Vistrel.conf", QSettings::IniFormat);
        settings.setValue(vistrel::hasCompletedOnboardingKey, true);
        settings.setValue(vistrel::indexedRootsKey, QStringList{QString::fromStdString(args[0])});
    }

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
    return 0;
}

vistrel::bench::Registration registration("model", "ROOT QUERY...", run);

} // namespace
