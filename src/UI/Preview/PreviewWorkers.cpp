#include "UI/Preview/PreviewWorkers.h"

#include <algorithm>

namespace vistrel {

QThreadPool& previewThreadPool() {
    // Shared by every pane; a few threads, so that a slow file does not hold up the next one.
    // Destroyed at exit, after waiting for the jobs still running (each is bounded).
    static QThreadPool pool;
    static const bool configured = [] {
        pool.setMaxThreadCount(std::clamp(QThread::idealThreadCount() / 2, 2, 4));
        // Deeply nested documents recurse in their parsers; give them room.
        pool.setStackSize(16u << 20);
        return true;
    }();
    Q_UNUSED(configured);
    return pool;
}

} // namespace vistrel
