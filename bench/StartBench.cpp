// vistrel-bench start APP ROOT [--runs N] [--home DIR]: the start of the real application with a
// cached index of ROOT, measured from outside, on the X display the command runs on (run it under
// xvfb-run). The application is started as the desktop starts it, with no argument and no
// variable of its own, in a private home (DIR, default $TMPDIR/vistrel-bench-start) whose settings
// say the first run is done with ROOT as the indexed folder. The first time, the application
// itself scans ROOT and writes its cache there; later runs reuse it.
// Per run: the time from spawning the process to the first grab of the screen that shows the
// painted window (polled every millisecond or so: with no window manager on the display, the
// window's first flush turns the one- or two-coloured screen into many colours), and the resident
// memory of the process once it has settled (its processor time unchanged for a second; the scan
// the application starts after loading the cache is over by then), against the index's own bytes
// (with the order and columns it keeps for its first searches).
#include "BenchCommand.h"

#include "AppModel/AppSettings.h"
#include "Indexing/IndexCache.h"
#include "Platform/UserDirectories.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSettings>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int paintedColours = 8;
constexpr double megabyte = 1024.0 * 1024.0;

double msBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Distinct colours at a grid of points of the screen.
int screenColours(QScreen& screen) {
    const QImage image = screen.grabWindow(0).toImage();
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += std::max(1, image.height() / 48))
        for (int x = 0; x < image.width(); x += std::max(1, image.width() / 64))
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

// The processor ticks and resident bytes of a running process.
struct ProcessFigures {
    long long ticks = 0;
    long long residentBytes = 0;
};

ProcessFigures processFigures(pid_t pid) {
    ProcessFigures figures;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The fields after the command name, which may hold spaces, begin after its closing parenthesis.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14 || index == 15) figures.ticks += std::atoll(field.c_str()); // user + system
        if (index == 24) figures.residentBytes = std::atoll(field.c_str()) * sysconf(_SC_PAGESIZE);
    }
    return figures;
}

// Waits until the process has used no processor time for a second; false after `limit`.
bool waitUntilSettled(pid_t pid, std::chrono::seconds limit) {
    const auto end = Clock::now() + limit;
    long long ticks = -1;
    while (Clock::now() < end) {
        const long long now = processFigures(pid).ticks;
        if (now == ticks) return true;
        ticks = now;
        std::this_thread::sleep_for(1s);
    }
    return false;
}

struct PrivateHome {
    std::string home, config, data, cache;

    explicit PrivateHome(const std::string& dir)
        : home(dir + "/home"), config(dir + "/config"), data(dir + "/data"), cache(dir + "/cache") {
        for (const std::string& path : {home, config, data, cache})
            std::filesystem::create_directories(path);
    }
    // The variables of the bench itself and of the application.
    std::vector<std::string> environment() const {
        std::vector<std::string> variables;
        for (char** entry = environ; *entry; ++entry) {
            const std::string_view variable(*entry);
            // Another instance on the session bus would take the start over.
            if (variable.starts_with("HOME=") || variable.starts_with("XDG_CONFIG_HOME=") ||
                variable.starts_with("XDG_DATA_HOME=") || variable.starts_with("XDG_CACHE_HOME=") ||
                variable.starts_with("DBUS_SESSION_BUS_ADDRESS="))
                continue;
            variables.emplace_back(variable);
        }
        variables.push_back("HOME=" + home);
        variables.push_back("XDG_CONFIG_HOME=" + config);
        variables.push_back("XDG_DATA_HOME=" + data);
        variables.push_back("XDG_CACHE_HOME=" + cache);
        variables.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent");
        return variables;
    }
};

pid_t spawn(const std::string& app, const std::vector<std::string>& environment) {
    std::vector<char*> envp;
    for (const std::string& variable : environment)
        envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(app.c_str()), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, app.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
    return pid;
}

void stop(pid_t pid) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

int run(const std::vector<std::string>& args) {
    std::vector<std::string> positional;
    int runs = 7;
    std::string dir = QDir::tempPath().toStdString() + "/vistrel-bench-start";
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--runs" && i + 1 < args.size())
            runs = std::max(1, std::atoi(args[++i].c_str()));
        else if (args[i] == "--home" && i + 1 < args.size())
            dir = args[++i];
        else
            positional.push_back(args[i]);
    }
    if (positional.size() != 2 || qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "usage (on an X display, e.g. under xvfb-run): vistrel-bench start APP ROOT "
                             "[--runs N] [--home DIR]\n");
        return 2;
    }
    const std::string app = std::filesystem::absolute(positional[0]).string();
    const std::string root = std::filesystem::absolute(positional[1]).string();
    qputenv("QT_QPA_PLATFORM", "xcb");
    int argc = 1;
    char name[] = "vistrel-bench";
    char* argv[] = {name, nullptr};
    QGuiApplication gui(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return 1;

    const PrivateHome home(dir);
    const std::vector<std::string> environment = home.environment();
    {
        QSettings settings(QString::fromStdString(home.config) + "/Vistrel/Vistrel.conf",
                           QSettings::IniFormat);
        settings.setValue(vistrel::hasCompletedOnboardingKey, true);
        settings.setValue(vistrel::indexedRootsKey, QStringList{QString::fromStdString(root)});
    }
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(home.data));
    const std::optional<std::string> cacheFile = vistrel::platform::indexCacheFile();
    if (!cacheFile) return 1;
    if (!std::filesystem::exists(*cacheFile)) {
        std::printf("building the cache: the application scans %s\n", root.c_str());
        const pid_t pid = spawn(app, environment);
        const auto start = Clock::now();
        while (!std::filesystem::exists(*cacheFile) && Clock::now() - start < 600s)
            std::this_thread::sleep_for(100ms);
        waitUntilSettled(pid, 120s);
        stop(pid);
    }
    const std::optional<vistrel::IndexSnapshot> snapshot = vistrel::readIndexCache(*cacheFile);
    if (!snapshot) {
        std::fprintf(stderr, "no cache at %s\n", cacheFile->c_str());
        return 1;
    }
    snapshot->prepareForSearch(); // what the application keeps for its index
    const double indexBytes = double(snapshot->residentBytes());
    std::printf("cache %s: %zu entries, index resident %.1f MB\n", cacheFile->c_str(),
                snapshot->entries().size(), indexBytes / megabyte);

    std::vector<double> paintMs, residentMb;
    for (int i = 0; i < runs; ++i) {
        const int before = screenColours(*screen);
        const auto start = Clock::now();
        const pid_t pid = spawn(app, environment);
        if (pid < 0) return 1;
        bool painted = false;
        while (!painted && Clock::now() - start < 30s)
            painted = screenColours(*screen) >= std::max(paintedColours, before + paintedColours);
        const double ms = msBetween(start, Clock::now());
        const double atPaint = double(processFigures(pid).residentBytes) / megabyte;
        const bool settled = waitUntilSettled(pid, 120s);
        const double resident = double(processFigures(pid).residentBytes) / megabyte;
        stop(pid);
        if (!painted) {
            std::fprintf(stderr, "no painted window after 30 s\n");
            return 1;
        }
        paintMs.push_back(ms);
        residentMb.push_back(resident);
        std::printf("  run %d: first painted window %.0f ms, resident %.0f MB then, %.0f MB %s\n", i + 1, ms,
                    atPaint, resident, settled ? "settled" : "after 120 s (not settled)");
        std::this_thread::sleep_for(500ms);
    }
    const double indexMb = indexBytes / megabyte;
    std::printf("start to first painted window: median %.0f ms, worst %.0f ms (goal 400 ms)\n",
                median(paintMs), *std::max_element(paintMs.begin(), paintMs.end()));
    std::printf("resident settled: median %.0f MB = index %.0f MB + %.0f MB (goal: index + 80 MB)\n",
                median(residentMb), indexMb, median(residentMb) - indexMb);
    return 0;
}

vistrel::bench::Registration registration("start", "APP ROOT [--runs N] [--home DIR] (on an X display)", run);

} // namespace
