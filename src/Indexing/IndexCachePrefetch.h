// The index cache read ahead, on a thread of its own, while the rest of the application starts: the
// indexer's load at start-up, which the window waits for, then finds the file read or waits only
// for the rest of it.
// Ownership and threads: main() makes it before anything else and keeps it until the end, longer
// than every reader; read() and drop() may be called from any thread. Destruction waits for the
// read ahead to end.
#pragma once

#include "Indexing/IndexSnapshot.h"

#include <future>
#include <mutex>
#include <optional>
#include <string>

namespace vistrel {

class IndexCachePrefetch {
  public:
    // Starts reading the cache at `path`; none reads nothing.
    explicit IndexCachePrefetch(std::optional<std::string> path);

    // The snapshot of the cache at `path`: once, what the read ahead found there, waiting for it
    // when it is not done; otherwise the file as it is now.
    std::optional<IndexSnapshot> read(const std::string& path);
    // Lets go of a read ahead nobody took (an index started without its cache), waiting for it.
    void drop();

  private:
    std::mutex lock_;
    std::string path_;
    std::future<std::optional<IndexSnapshot>> ahead_;
};

} // namespace vistrel
