// What the model's queued search work uses off the main thread. Jobs hold it by shared pointer,
// so it outlives a job that finishes after the model is gone; `modelAlive` tells such a job to stop.
#pragma once

#include "Search/ContentSearchEngine.h"
#include "Search/SearchEngine.h"

#include <atomic>

namespace vistrel {

struct SearchWorkers {
    explicit SearchWorkers(ContentSearchEngine::TextContentQuery textContentQuery)
        : contentSearchEngine(std::move(textContentQuery)) {}

    SearchEngine searchEngine;
    ContentSearchEngine contentSearchEngine;
    std::atomic<bool> modelAlive{true};
};

} // namespace vistrel
