// vistrel-bench preview FILES...: the preview pane on each file or folder. For each, selected
// several times: the time from the selection to the first paint of its preview (text, picture,
// first PDF page, folder listing or icon), the longest stretch the main thread was busy from
// the selection until then (the selection itself or any one event, named with its receiver and
// event type), and the background work alone (reading, decoding, listing) run directly, the floor
// under the first paint. Then 200 selections cycling through the files, with the resident memory
// before and after, and a held arrow key: selections 30 ms apart, the last one timed to its paint.
#include "BenchCommand.h"

#include "AppModel/AppViewModel.h"
#include "UI/Desktop/LinuxDesktopServices.h"
#include "UI/Preview/FilePreviewPane.h"
#include "UI/Preview/FolderListing.h"
#include "UI/Preview/PreviewTextRule.h"
#include "UI/Preview/StandInContent.h"
#include "UI/Preview/SystemFilePreview.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using vistrel::FilePreviewPane;
using vistrel::SearchResultItem;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Times every event the main thread handles, notes when the preview became ready and the end of
// the first paint of the pane that began after that.
class TimedApplication : public QApplication {
  public:
    using QApplication::QApplication;
    double longestEventMs = 0;
    QString longestEvent; // the receiver's class and name and the event's type
    QWidget* watched = nullptr;
    std::function<bool()> isReady;
    std::optional<Clock::time_point> readyAt;
    std::optional<Clock::time_point> paintedAt;

    bool notify(QObject* receiver, QEvent* event) override {
        // Read before the event: a deferred deletion destroys the receiver while it is handled.
        const QEvent::Type type = event->type();
        const char* className = receiver->metaObject()->className();
        const QString objectName = receiver->objectName();
        const auto start = Clock::now();
        const bool handled = QApplication::notify(receiver, event);
        const double elapsed = millisecondsSince(start);
        if (elapsed > longestEventMs) {
            longestEventMs = elapsed;
            longestEvent =
                QStringLiteral("%1 %2 event %3").arg(QLatin1String(className), objectName).arg(int(type));
        }
        if (type == QEvent::Paint && readyAt && !paintedAt && start >= *readyAt) {
            auto* widget = qobject_cast<QWidget*>(receiver);
            if (widget && watched && (widget == watched || watched->isAncestorOf(widget)))
                paintedAt = Clock::now();
        }
        if (!readyAt && isReady && isReady()) readyAt = Clock::now();
        return handled;
    }
};

std::optional<SearchResultItem> itemFor(const std::string& path, int32_t id) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    SearchResultItem item;
    item.id = id;
    const size_t slash = path.rfind('/');
    item.name = slash == std::string::npos ? path : path.substr(slash + 1);
    item.parentPath = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    item.isDirectory = S_ISDIR(status.st_mode);
    item.ext = vistrel::extractExtension(item.name, item.isDirectory);
    item.category = vistrel::fileCategoryFrom(item.ext, item.isDirectory);
    item.size = item.isDirectory ? 0 : status.st_size;
    item.modifiedAt = status.st_mtim.tv_sec;
    item.createdAt = status.st_ctim.tv_sec;
    return item;
}

// The pane shows the item's own content, not an empty placeholder.
bool previewIsReady(const FilePreviewPane& pane, const SearchResultItem& item) {
    if (item.isDirectory) return !pane.folderChildren().empty();
    if (pane.isShowingTextView()) return true;
    const vistrel::SystemFilePreview& preview = pane.systemPreview();
    return preview.isVisibleTo(&pane) && preview.file() == item.fullPath() && preview.isLoaded();
}

const char* kindName(const FilePreviewPane& pane, const SearchResultItem& item) {
    if (item.isDirectory) return "folder";
    if (pane.isShowingTextView()) return "text";
    switch (pane.systemPreview().shownKind()) {
    case vistrel::StandInContent::Kind::image:
        return "picture";
    case vistrel::StandInContent::Kind::pdf:
        return "pdf";
    case vistrel::StandInContent::Kind::text:
        return "text";
    case vistrel::StandInContent::Kind::icon:
        return "icon";
    }
    return "?";
}

struct Selection {
    double firstPaintMs = 0;
    double busyMs = 0;
    QString busiest; // what kept the main thread busiest
    bool ready = false;
};

Selection selectAndWait(TimedApplication& app, vistrel::AppViewModel& model, FilePreviewPane& pane,
                        const SearchResultItem& item) {
    Selection result;
    app.longestEventMs = 0;
    app.longestEvent.clear();
    app.readyAt.reset();
    app.paintedAt.reset();
    app.isReady = {};
    const auto start = Clock::now();
    model.setSelectedItem(item);
    model.setSelectedItems({item});
    result.busyMs = millisecondsSince(start);
    // Judged only once the selection has been taken in: until then the pane still shows the last item.
    app.isReady = [&] { return previewIsReady(pane, item); };
    if (previewIsReady(pane, item)) app.readyAt = Clock::now();
    while (!app.paintedAt && millisecondsSince(start) < 10000)
        app.processEvents(QEventLoop::WaitForMoreEvents, 5);
    result.ready = app.paintedAt.has_value();
    result.firstPaintMs =
        std::chrono::duration<double, std::milli>(app.paintedAt.value_or(Clock::now()) - start).count();
    result.busiest = QStringLiteral("the selection itself");
    if (app.longestEventMs > result.busyMs) {
        result.busyMs = app.longestEventMs;
        result.busiest = app.longestEvent;
    }
    app.isReady = {};
    return result;
}

// The background work alone for the kind the pane showed, on this thread: the floor under the
// time to the first paint.
double backgroundWorkMs(const FilePreviewPane& pane, const SearchResultItem& item) {
    const std::string path = item.fullPath();
    const auto start = Clock::now();
    if (item.isDirectory) {
        vistrel::listFolder(path, false);
    } else if (pane.isShowingTextView()) {
        vistrel::readTextExcerpt(path);
    } else {
        const QSize target = (pane.systemPreview().size() - QSize(24, 24)).expandedTo(QSize(320, 320)) *
                             pane.devicePixelRatioF();
        vistrel::loadStandInContent(path, target);
    }
    return millisecondsSince(start);
}

long residentKiB() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? long(fields[1].toLongLong() * ::sysconf(_SC_PAGESIZE) / 1024) : 0;
}

int run(const std::vector<std::string>& args) {
    if (args.empty()) {
        std::fprintf(stderr, "usage: vistrel-bench preview FILES...\n");
        return 2;
    }
    // Settings go to a scratch folder, never to the user's own.
    QTemporaryDir scratch;
    qputenv("XDG_CONFIG_HOME", (scratch.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (scratch.path() + "/data").toUtf8());
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "vistrel-bench";
    char* argv[] = {name, nullptr};
    TimedApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    std::vector<SearchResultItem> items;
    for (const std::string& path : args) {
        if (auto item = itemFor(path, int32_t(items.size() + 1)))
            items.push_back(std::move(*item));
        else
            std::fprintf(stderr, "skipped (cannot read): %s\n", path.c_str());
    }
    if (items.empty()) return 1;
    QFile spacerFile(scratch.path() + "/spacer.dat");
    if (!spacerFile.open(QIODevice::WriteOnly)) return 1;
    spacerFile.write("\x01\x02", 2);
    spacerFile.close();
    const std::optional<SearchResultItem> spacer =
        itemFor(QFile::encodeName(spacerFile.fileName()).toStdString(), 0);

    vistrel::AppViewModel model(vistrel::AppViewModel::Services{
        std::make_unique<vistrel::LinuxDesktopServices>(), nullptr, {}, {"en"}});
    FilePreviewPane pane(model, false, [] {});
    pane.resize(480, 780);
    pane.show();
    app.watched = &pane;
    app.processEvents();
    // The pane's first appearance (fonts, styles, icon theme) is not a selection.
    selectAndWait(app, model, pane, items.back());

    constexpr int rounds = 5;
    std::vector<double> paintMedians;
    std::printf("%-40s %-8s %12s %12s %14s %16s\n", "file", "shown as", "paint med", "paint worst",
                "main busy max", "work alone med");
    for (const SearchResultItem& item : items) {
        std::vector<double> paints;
        std::vector<double> work;
        Selection busiest;
        bool ready = true;
        for (int round = 0; round < rounds; ++round) {
            // Another file in between, so that each round loads the file afresh.
            selectAndWait(app, model, pane, *spacer);
            const Selection selection = selectAndWait(app, model, pane, item);
            paints.push_back(selection.firstPaintMs);
            if (selection.busyMs > busiest.busyMs) busiest = selection;
            ready = ready && selection.ready;
            work.push_back(backgroundWorkMs(pane, item));
        }
        std::sort(paints.begin(), paints.end());
        std::sort(work.begin(), work.end());
        paintMedians.push_back(paints[paints.size() / 2]);
        std::printf("%-40.40s %-8s %9.1f ms %9.1f ms %11.2f ms %13.1f ms%s  (busiest: %s)\n",
                    item.name.c_str(), kindName(pane, item), paints[paints.size() / 2], paints.back(),
                    busiest.busyMs, work[work.size() / 2], ready ? "" : "  (never ready)",
                    qPrintable(busiest.busiest));
    }

    // Arrow-key browsing: 200 selections in a row, each waiting for its preview.
    const long before = residentKiB();
    long peak = before;
    Selection busiest;
    std::vector<double> busyTimes;
    for (int step = 0; step < 200; ++step) {
        const SearchResultItem& next = items[size_t(step) % items.size()];
        if (model.selectedItem() == next) {
            model.setSelectedItem(std::nullopt);
            app.processEvents();
        }
        const Selection selection = selectAndWait(app, model, pane, next);
        if (selection.busyMs > busiest.busyMs) busiest = selection;
        busyTimes.push_back(selection.busyMs);
        peak = std::max(peak, residentKiB());
    }
    model.setSelectedItem(std::nullopt);
    model.setSelectedItems({});
    const auto settle = Clock::now();
    while (millisecondsSince(settle) < 500)
        app.processEvents(QEventLoop::AllEvents, 50);
    const long after = residentKiB();
    ::malloc_trim(0);
    const long trimmed = residentKiB();
    std::sort(busyTimes.begin(), busyTimes.end());
    std::printf(
        "200 selections: main thread busy max %.2f ms (%s), median %.2f ms; resident memory %ld KiB before, "
        "%ld KiB peak, %ld KiB after (%ld KiB once the allocator returns free pages)\n",
        busiest.busyMs, qPrintable(busiest.busiest), busyTimes[busyTimes.size() / 2], before, peak, after,
        trimmed);

    // Holding an arrow key down: a selection every 30 ms without waiting for the previews, ending on
    // the slowest file; the time from that last selection to its first paint.
    const size_t slowest =
        size_t(std::max_element(paintMedians.begin(), paintMedians.end()) - paintMedians.begin());
    if (items.size() >= 2) {
        constexpr int repeats = 30;
        std::vector<double> lastPaints;
        for (int run = 0; run < 3; ++run) {
            for (int step = 0; step < repeats - 1; ++step) {
                const SearchResultItem& next = items[size_t(step + run) % items.size()];
                model.setSelectedItem(next);
                model.setSelectedItems({next});
                const auto selected = Clock::now();
                while (millisecondsSince(selected) < 30)
                    app.processEvents(QEventLoop::AllEvents, 5);
            }
            if (model.selectedItem() == items[slowest]) {
                model.setSelectedItem(*spacer);
                app.processEvents();
            }
            lastPaints.push_back(selectAndWait(app, model, pane, items[slowest]).firstPaintMs);
        }
        std::sort(lastPaints.begin(), lastPaints.end());
        std::printf(
            "holding an arrow key (%d selections 30 ms apart): the last one, %s, painted after %.1f ms "
            "(median of %zu)\n",
            repeats, items[slowest].name.c_str(), lastPaints[lastPaints.size() / 2], lastPaints.size());
    }
    return 0;
}

vistrel::bench::Registration registration("preview", "FILES...", run);

} // namespace
