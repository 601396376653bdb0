/*
 * Turns inotify events into batches of changed paths. start opens the descriptors and launches a
 * thread; run watches the roots, then sleeps in poll until events, a batch deadline or the wakeup
 * descriptor ends the wait. readEvents maps each watch descriptor to its folder through
 * watchedFolders_, collects paths in batch_ and keeps the watches in step as folders appear, move
 * or vanish. The map and the batch have no lock: the thread uses them while it runs, and stop
 * clears them after joining it.
 */
#include "Indexing/FSEventsMonitor.h"

#include "Models/FileModels.h"
#include "Platform/DebugLog.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace vistrel {

namespace {

constexpr auto latency = std::chrono::milliseconds(250);
// Without IN_MODIFY, a file being written reports when its writer closes it, not at each write.
// IN_ONLYDIR makes adding a watch fail on anything but a folder.
constexpr uint32_t watchedEvents = IN_CREATE | IN_DELETE | IN_CLOSE_WRITE | IN_ATTRIB | IN_MOVED_FROM |
                                   IN_MOVED_TO | IN_DELETE_SELF | IN_ONLYDIR | IN_EXCL_UNLINK;

} // namespace

FSEventsMonitor::FSEventsMonitor(Handler handler, FolderFilter watchFolder)
    : handler_(std::move(handler)), watchFolder_(std::move(watchFolder)) {}

FSEventsMonitor::~FSEventsMonitor() {
    stop();
}

// Also serves as cleanup after a failed start, when there is no thread to join. It must not be
// called from the handler, which runs on the thread joined here.
void FSEventsMonitor::stop() {
    if (thread_.joinable()) {
        stopping_ = true;
        const uint64_t one = 1;
        // The eventfd stays readable until it is read, so the wakeup also counts when the thread
        // has not reached poll yet.
        [[maybe_unused]] const auto written = ::write(wakeup_, &one, sizeof(one));
        thread_.join();
    }
    // Closed after the join, because the thread polls and reads these descriptors until it ends.
    for (int* fd : {&inotify_, &wakeup_}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
    stopping_ = false;
    watchedFolders_.clear();
    batch_.clear();
}

void FSEventsMonitor::start(const std::vector<std::string>& paths) {
    stop();
    if (paths.empty()) return;
    inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    wakeup_ = ::eventfd(0, EFD_CLOEXEC);
    if (inotify_ < 0 || wakeup_ < 0) {
        // Copied at once, since later calls may overwrite errno.
        const int error = errno;
        debuglog::report(debuglog::Area::index,
                         [&] { return "no live updates: " + debuglog::errorText(error); });
        stop();
        return;
    }
    thread_ = std::thread([this, paths] { run(paths); });
}

void FSEventsMonitor::run(std::vector<std::string> roots) {
    for (const auto& root : roots)
        watchTree(root, true, false);
    batch_.clear(); // nothing of the initial walk is a change

    using Clock = std::chrono::steady_clock;
    bool gathering = false; // a batch is open and is handed over at its deadline
    Clock::time_point deadline{};
    pollfd fds[2] = {{inotify_, POLLIN, 0}, {wakeup_, POLLIN, 0}};
    while (!stopping_) {
        int timeout = -1;
        if (gathering) {
            // Rounded up so that poll does not return just short of the deadline: 0.4 ms left
            // waits 1 ms, not 0. A deadline already passed gives 0, as a negative timeout would
            // wait forever.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            timeout = static_cast<int>(std::max<int64_t>(left, 0));
        }
        if (::poll(fds, 2, timeout) < 0 && errno != EINTR) return;
        if (stopping_) return;
        if (fds[0].revents & POLLIN) {
            readEvents();
            // Only the first change sets the deadline; later ones do not push it back, so steady
            // activity cannot hold a batch open. Changes at 0, 100 and 240 ms all leave at about
            // 250 ms.
            if (!gathering && !batch_.empty()) {
                gathering = true;
                deadline = Clock::now() + latency;
            }
        }
        if (gathering && Clock::now() >= deadline) {
            gathering = false;
            std::vector<std::string> paths(std::make_move_iterator(batch_.begin()),
                                           std::make_move_iterator(batch_.end()));
            batch_.clear();
            handler_(paths);
        }
    }
}

void FSEventsMonitor::readEvents() {
    alignas(inotify_event) char buffer[64 * 1024];
    while (true) {
        const ssize_t length = ::read(inotify_, buffer, sizeof(buffer));
        if (length <= 0) return; // drained (EAGAIN) or failed
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            // The name's padding is part of len: a 16-byte header with len 16 advances 32 bytes.
            offset += ssize_t(sizeof(inotify_event) + event->len);
            // The kernel has dropped this watch, after a removal or because the folder is gone. If
            // unwatchTree already erased the entry, this erase does nothing.
            if (event->mask & IN_IGNORED) {
                watchedFolders_.erase(event->wd);
                continue;
            }
            const auto folder = watchedFolders_.find(event->wd);
            if (folder == watchedFolders_.end()) continue; // overflow, or a folder unwatched meanwhile
            // Without a name, the event concerns the watched folder itself.
            const std::string path =
                event->len ? joinPath(folder->second, std::string_view(event->name)) : folder->second;
            batch_.insert(path);
            if (!(event->mask & IN_ISDIR)) continue;
            // A watch follows the folder, not its path, so after a rename it would go on reporting
            // under the old path. If the folder lands in a watched place, IN_MOVED_TO watches it
            // again under the new one.
            if (event->mask & IN_MOVED_FROM) unwatchTree(path);
            if ((event->mask & (IN_CREATE | IN_MOVED_TO)) && event->len &&
                watchFolder_(std::string_view(event->name), folder->second))
                watchTree(path, false, true);
        }
    }
}

// Walks the tree with an explicit stack. A symbolic link is followed only for a root itself, the
// first path popped.
void FSEventsMonitor::watchTree(const std::string& folder, bool isRoot, bool report) {
    std::vector<std::string> pending{folder};
    bool followLink = isRoot;
    while (!pending.empty() && !stopping_) {
        const std::string path = std::move(pending.back());
        pending.pop_back();
        const bool isTreeTop = followLink;
        followLink = false;
        const uint32_t mask = watchedEvents | (isTreeTop ? 0 : IN_DONT_FOLLOW);
        const int watch = ::inotify_add_watch(inotify_, path.c_str(), mask);
        if (watch >= 0) {
            // Adding a watch to a folder that already has one returns the same descriptor, so this
            // also replaces an outdated path.
            watchedFolders_[watch] = path;
        } else {
            const int error = errno;
            debuglog::report(debuglog::Area::index, [&] {
                return "inotify watch refused for " + path + ": " + debuglog::errorText(error);
            });
        }
        // Out of watches (or the folder is gone): nothing below gets one, but a new folder's
        // contents are still reported.
        if (watch < 0 && !report) continue;
        // The names are read after the watch is added: an entry created in between is listed or
        // raises an event. Seen both ways, it still appears once in the batch set.
        reader_.readNames(path, isTreeTop, [&](std::string_view name, bool isDirectory) {
            if (report) batch_.insert(joinPath(path, name));
            if (isDirectory && watchFolder_(name, path)) pending.push_back(joinPath(path, name));
        });
    }
}

void FSEventsMonitor::unwatchTree(const std::string& folder) {
    for (auto watched = watchedFolders_.begin(); watched != watchedFolders_.end();) {
        const std::string& path = watched->second;
        // The slash check keeps siblings apart: "/a/b" matches itself and "/a/b/c", but not
        // "/a/bc".
        if (path.starts_with(folder) && (path.size() == folder.size() || path[folder.size()] == '/')) {
            ::inotify_rm_watch(inotify_, watched->first);
            watched = watchedFolders_.erase(watched);
        } else {
            ++watched;
        }
    }
}

} // namespace vistrel
