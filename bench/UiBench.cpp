// vistrel-bench ui ROOT QUERY... [--rounds N]: the real model and main view in a 1220×740 window, offscreen,
// on the index of ROOT. Each query is typed one key at a time into the search field, once to warm
// up and then N times (3) measured, each key waiting for its own results to be painted; first with
// the content switch off, then on. Per keystroke:
//  - key to painted: from sending the key press to the end of the window repaint in which the
//    results table's viewport painted the rows of that keystroke's search (its results published,
//    the table reloaded, painted and flushed);
//  - main-thread busy: the wall time the main thread spent handling events (every outermost
//    QApplication::notify: the key itself, queued calls, the model's publishing, the table's reload,
//    layout and paint) from the key press until the window is painted and 30 ms have passed without
//    further work, so late updates of the same keystroke count too (the preview of the new first
//    result and what its background reads bring); also that busy time up to the painted results
//    alone. Almost all main-thread work of a Qt application runs inside notify; the event loop's own
//    bookkeeping between events is left out;
//  - the table's viewport paints: how many per keystroke, and their median.
// Then, with the content switch on, the listed rows of the query with the most matches plus content
// hits are painted page by page, and each viewport paint is timed (the first read of a row formats
// its texts, so every page is a first paint). The content hits come from a stand-in for the desktop's
// text index that returns files of ROOT, so the figures do not depend on that service.
#include "BenchCommand.h"
#include "ScratchSettings.h"

#include "AppModel/AppSettings.h"
#include "AppModel/AppViewModel.h"
#include "UI/Desktop/LinuxDesktopServices.h"
#include "UI/MainWindow/MainSearchView.h"
#include "UI/Results/ResultsTableModel.h"
#include "UI/Results/ResultsTableView.h"
#include "UI/Search/SearchField.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace {

using Clock = std::chrono::steady_clock;

constexpr QSize windowSize(1220, 740);
constexpr int settleMs = 30;
constexpr size_t contentHitCount = 2000;

double msBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000 + double(now.tv_nsec) / 1e6;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double worst(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

bool showsModelResults(const vistrel::ResultsTableView& table, const vistrel::AppViewModel& model) {
    return std::ranges::equal(table.rows().items(), model.results(), {}, &vistrel::SearchResultItem::id,
                              &vistrel::SearchResultItem::id);
}

// Times the main thread's event handling and the results table's paints.
class TimedApplication : public QApplication {
  public:
    using QApplication::QApplication;

    vistrel::AppViewModel* model = nullptr;
    QWidget* view = nullptr;
    // Outermost event handling since the last reset.
    double busyMs = 0;
    double busyCpuMs = 0;
    double busyToPaintedMs = 0; // busyMs when the results were painted
    Clock::time_point lastWorkEnd;
    // Set after the results of a keystroke were published, by the end of the first repaint of the
    // window (paint and flush) after which the table shows them: either that repaint painted the
    // reloaded rows, or the table needed no reload because it already showed them.
    bool awaitingResults = false;
    bool paintedResults = false;
    Clock::time_point paintedAt;
    std::vector<double> viewportPaintMs;
    std::vector<double> viewportPaintCpuMs; // the thread's processor time, without preemption

    // Wakes the waiting loops below; its own events are not the application's work.
    QTimer waker;

    // Only outermost events and the viewport's paints are timed: reading the clocks costs a system
    // call on some machines, and nested events (every widget's paint) would add it many times over.
    bool notify(QObject* receiver, QEvent* event) override {
        if (receiver == &waker) return QApplication::notify(receiver, event);
        const bool outermost = depth_ == 0;
        const bool viewportPaint = event->type() == QEvent::Paint && isTableViewport(receiver);
        if (!outermost && !viewportPaint) return QApplication::notify(receiver, event);
        const QEvent::Type type = event->type(); // the receiver may delete the event's target
        const auto start = Clock::now();
        const double cpuStart = threadCpuMs();
        ++depth_;
        const bool handled = QApplication::notify(receiver, event);
        --depth_;
        const auto end = Clock::now();
        const double cpuMs = threadCpuMs() - cpuStart;
        if (viewportPaint) {
            viewportPaintMs.push_back(msBetween(start, end));
            viewportPaintCpuMs.push_back(cpuMs);
        }
        if (outermost) {
            busyMs += msBetween(start, end);
            busyCpuMs += cpuMs;
            lastWorkEnd = end;
            if (type == QEvent::UpdateRequest && awaitingResults && showsResults()) {
                awaitingResults = false;
                paintedResults = true;
                paintedAt = end;
                busyToPaintedMs = busyMs;
            }
        }
        return handled;
    }

  private:
    static bool isTableViewport(QObject* receiver) {
        auto* table = qobject_cast<vistrel::ResultsTableView*>(receiver->parent());
        return table && receiver == table->viewport();
    }

    // After a repaint of the window the table shows its rows as they are.
    bool showsResults() const {
        const auto* table = view ? view->findChild<vistrel::ResultsTableView*>() : nullptr;
        return table && showsModelResults(*table, *model);
    }

    int depth_ = 0;
};

// Runs the event loop until `done` holds, checked after every event and at least every
// millisecond; false after `limitMs`. The loop sleeps while there is nothing to do.
template <typename Condition> bool waitFor(TimedApplication& app, Condition done, int limitMs = 60000) {
    QElapsedTimer timer;
    timer.start();
    app.waker.start(1);
    bool met = true;
    while (!done()) {
        if (timer.elapsed() > limitMs) {
            met = false;
            break;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    app.waker.stop();
    return met;
}

// Runs the event loop until the main thread has had nothing to do for `quietMs`.
void settle(TimedApplication& app, int quietMs = settleMs) {
    app.lastWorkEnd = Clock::now();
    waitFor(app, [&] { return msBetween(app.lastWorkEnd, Clock::now()) >= quietMs; });
}

struct KeystrokeFigures {
    std::vector<double> keyToPaintedMs;
    std::vector<double> searchMs;
    std::vector<double> busyMs;
    std::vector<double> busyToPaintedMs;
    std::vector<double> busyCpuMs;
    std::vector<double> tablePaintMs;
};

void sendKey(QWidget& field, QChar character) {
    const int key = character.toUpper().unicode();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(character));
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(character));
    QApplication::sendEvent(&field, &press);
    QApplication::sendEvent(&field, &release);
}

// The window drops the results table once the query is gone (deleteLater). The benchmark runs the
// event loop without exec(), where deferred deletions posted outside any event handler wait for
// ever, so it deletes them here: otherwise every discarded table stays connected to the model and
// reloads its rows on every later keystroke.
void clearQuery(TimedApplication& app, vistrel::SearchField& field) {
    field.clear();
    app.model->setSearchText({});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle(app);
}

bool typeQuery(TimedApplication& app, vistrel::SearchField& field, const QString& query,
               KeystrokeFigures* figures) {
    vistrel::AppViewModel& model = *app.model;
    for (QChar character : query) {
        const auto connection = QObject::connect(&model, &vistrel::AppViewModel::lastSearchMsChanged, &app,
                                                 [&] { app.awaitingResults = true; });
        app.busyMs = 0;
        app.busyCpuMs = 0;
        app.paintedResults = false;
        const size_t paintsBefore = app.viewportPaintMs.size();
        app.awaitingResults = false;
        const auto start = Clock::now();
        sendKey(field, character);
        const bool painted = waitFor(app, [&] { return app.paintedResults; });
        QObject::disconnect(connection);
        if (!painted) {
            std::fprintf(stderr, "no painted results after typing \"%c\"\n", character.toLatin1());
            return false;
        }
        const auto paintedAt = app.paintedAt;
        settle(app);
        if (!figures) continue;
        figures->keyToPaintedMs.push_back(msBetween(start, paintedAt));
        figures->searchMs.push_back(model.lastSearchMs());
        figures->busyMs.push_back(app.busyMs);
        figures->busyToPaintedMs.push_back(app.busyToPaintedMs);
        figures->busyCpuMs.push_back(app.busyCpuMs);
        figures->tablePaintMs.insert(figures->tablePaintMs.end(),
                                     app.viewportPaintMs.begin() + std::ptrdiff_t(paintsBefore),
                                     app.viewportPaintMs.end());
    }
    return true;
}

void printFigures(const std::string& query, const KeystrokeFigures& figures,
                  const vistrel::AppViewModel& model) {
    const double searchMedian = median(figures.searchMs);
    const double keyMedian = median(figures.keyToPaintedMs);
    std::printf("  %-12s keys %3zu  key-to-painted median %6.2f ms, worst %7.2f ms | search median %6.2f ms "
                "| painted - search %+6.2f ms | main busy median %5.2f ms, worst %6.2f ms (processor median "
                "%5.2f ms; until painted %5.2f ms) | table paints per key %.1f, median %4.2f ms | %lld matches, %zu listed\n",
                query.c_str(), figures.keyToPaintedMs.size(), keyMedian, worst(figures.keyToPaintedMs),
                searchMedian, keyMedian - searchMedian, median(figures.busyMs), worst(figures.busyMs),
                median(figures.busyCpuMs), median(figures.busyToPaintedMs),
                double(figures.tablePaintMs.size()) / double(figures.keyToPaintedMs.size()),
                median(figures.tablePaintMs), static_cast<long long>(model.totalMatchedCount()),
                model.results().size());
}

// The desktop's text index stands in as the first files of the tree, so content hits exist.
vistrel::ContentSearchEngine::TextContentQuery contentStandIn(const std::string& root) {
    return [root](const std::vector<std::string>&, const std::vector<std::string>&) {
        std::unordered_set<std::string> paths;
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(root, error);
             it != std::filesystem::recursive_directory_iterator() && paths.size() < contentHitCount;
             it.increment(error)) {
            if (error) break;
            if (it->is_regular_file(error)) paths.insert(it->path().string());
        }
        return paths;
    };
}

struct PaintTimes {
    std::vector<double> wallMs;
    std::vector<double> cpuMs;
};

// Every page of the listed rows painted once, from the top; the viewport paints only.
PaintTimes paintEveryPage(TimedApplication& app, vistrel::ResultsTableView& table) {
    QScrollBar* bar = table.verticalScrollBar();
    bar->setValue(0);
    settle(app);
    app.viewportPaintMs.clear();
    app.viewportPaintCpuMs.clear();
    for (int value = 0;; value += table.viewport()->height()) {
        bar->setValue(std::min(value, bar->maximum()));
        table.viewport()->repaint();
        if (value >= bar->maximum()) break;
    }
    PaintTimes paints{std::move(app.viewportPaintMs), std::move(app.viewportPaintCpuMs)};
    app.viewportPaintMs.clear();
    app.viewportPaintCpuMs.clear();
    return paints;
}

int run(const std::vector<std::string>& args) {
    std::vector<std::string> queries;
    int rounds = 3;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--rounds" && i + 1 < args.size())
            rounds = std::max(1, std::atoi(args[++i].c_str()));
        else
            queries.push_back(args[i]);
    }
    if (args.empty() || queries.empty()) {
        std::fprintf(stderr, "usage: vistrel-bench ui ROOT QUERY... [--rounds N]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::string& root = args[0];
    const vistrel::bench::ScratchSettings scratch(root);
    int argc = 1;
    char name[] = "vistrel-bench";
    char* argv[] = {name, nullptr};
    TimedApplication app(argc, argv);

    vistrel::AppViewModel model(vistrel::AppViewModel::Services{
        std::make_unique<vistrel::LinuxDesktopServices>(), nullptr, contentStandIn(root), {"en"}});
    app.model = &model;
    const auto scanStart = Clock::now();
    if (!waitFor(
            app, [&] { return !model.isIndexing() && model.lastScanSeconds() > 0; }, 600000)) {
        std::fprintf(stderr, "the scan did not end\n");
        return 1;
    }
    std::printf("index: %lld files, %lld folders, scanned in %.1f s\n",
                static_cast<long long>(model.totalIndexedFiles()),
                static_cast<long long>(model.totalIndexedFolders()),
                msBetween(scanStart, Clock::now()) / 1000);

    QWidget window;
    window.setWindowTitle(QStringLiteral("vistrel-bench ui"));
    window.resize(windowSize);
    auto* view = new vistrel::MainSearchView(
        model, false, [] {}, &window);
    view->resize(windowSize);
    app.view = view;
    window.show();
    window.activateWindow();
    if (!waitFor(app, [&] { return window.windowHandle() && window.windowHandle()->isExposed(); })) return 1;
    auto* field = view->findChild<vistrel::SearchField*>();
    if (!field) return 1;
    field->setFocus();
    settle(app);

    QString widestQuery;
    int64_t widestMatches = -1;
    for (bool contentSwitch : {false, true}) {
        model.setSearchFileContents(contentSwitch);
        std::printf("content switch %s, %d typings of each query\n",
                    contentSwitch ? "on (its search runs after the name results)" : "off", rounds);
        for (const std::string& text : queries) {
            const QString query = QString::fromStdString(text);
            // The first typing warms the glyph and icon caches and the table's column layout.
            if (!typeQuery(app, *field, query, nullptr)) return 1;
            clearQuery(app, *field);
            KeystrokeFigures figures;
            for (int round = 0; round < rounds; ++round) {
                if (!typeQuery(app, *field, query, &figures)) return 1;
                if (round + 1 < rounds) clearQuery(app, *field);
            }
            printFigures(text, figures, model);
            if (!contentSwitch && model.totalMatchedCount() > widestMatches) {
                widestMatches = model.totalMatchedCount();
                widestQuery = query;
            }
            clearQuery(app, *field);
        }
    }

    // The query with the most matches, its listed rows and the content hits after them.
    model.setSearchFileContents(true);
    field->setText(widestQuery);
    model.setSearchText(widestQuery);
    const size_t nameRows =
        waitFor(app, [&] { return !model.isSearchingContents() && !model.results().empty(); })
            ? model.results().size()
            : 0;
    settle(app);
    auto* table = view->findChild<vistrel::ResultsTableView*>();
    if (!table || nameRows == 0) return 1;
    const size_t contentRows =
        size_t(std::count_if(model.results().begin(), model.results().end(),
                             [](const vistrel::SearchResultItem& item) { return item.matchedInContent; }));
    const PaintTimes paints = paintEveryPage(app, *table);
    const PaintTimes repaints = paintEveryPage(app, *table); // rows laid out already
    std::printf("paint \"%s\" with content: %zu rows (%zu content hits), %zu pages\n",
                widestQuery.toUtf8().constData(), table->rows().items().size(), contentRows,
                paints.wallMs.size());
    std::printf(
        "  first paint of a page median %.2f ms, worst %.2f ms (processor median %.2f ms, worst %.2f ms)\n",
        median(paints.wallMs), worst(paints.wallMs), median(paints.cpuMs), worst(paints.cpuMs));
    std::printf("  repaint median %.2f ms, worst %.2f ms (processor median %.2f ms, worst %.2f ms)\n",
                median(repaints.wallMs), worst(repaints.wallMs), median(repaints.cpuMs),
                worst(repaints.cpuMs));
    return 0;
}

vistrel::bench::Registration registration("ui", "ROOT QUERY... [--rounds N]", run);

} // namespace
