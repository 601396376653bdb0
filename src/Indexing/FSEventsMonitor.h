// The file-system event stream on Linux: inotify with one watch per folder below the given
// paths (new folders get theirs as they appear). Events are gathered for 0.25 s and handed over
// as one batch of changed paths, on the monitor's own thread, one batch at a time. When the
// system runs out of watches, the folders beyond the limit simply report nothing.
#pragma once

#include "Indexing/FolderReader.h"

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vistrel {

class FSEventsMonitor {
public:
    using Handler = std::function<void(const std::vector<std::string>& paths)>;
    // Whether a folder below the watched paths gets a watch of its own.
    using FolderFilter = std::function<bool(std::string_view name, std::string_view parentPath)>;

    FSEventsMonitor(Handler handler, FolderFilter watchFolder);
    // Stops the stream; a batch being handled is finished first.
    ~FSEventsMonitor();
    FSEventsMonitor(const FSEventsMonitor&) = delete;
    FSEventsMonitor& operator=(const FSEventsMonitor&) = delete;

    // Replaces any running stream with one on `paths`; none for an empty list. Failing to create
    // the stream leaves the monitor without one, silently.
    void start(const std::vector<std::string>& paths);

private:
    void stop();
    void run(std::vector<std::string> roots);
    void readEvents();
    // Watches `folder` and the folders below it; with `report`, every path below it joins the batch
    // (a new folder may have filled before its watch existed).
    void watchTree(const std::string& folder, bool isRoot, bool report);
    void unwatchTree(const std::string& folder);

    Handler handler_;
    FolderFilter watchFolder_;
    int inotify_ = -1;
    int wakeup_ = -1; // an eventfd that ends the thread
    std::atomic<bool> stopping_ = false;
    std::thread thread_;

    // Used only on the monitor's thread.
    std::unordered_map<int, std::string> watchedFolders_;
    std::unordered_set<std::string> batch_;
    FolderReader reader_;
};

} // namespace vistrel
