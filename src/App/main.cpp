// Until the window exists: index the given folders (else the configured roots, else the home
// folder) and print the index figures as they arrive. Ctrl-C ends it.
#include "AppModel/AppSettings.h"
#include "Indexing/FileIndexer.h"
#include "Platform/UserDirectories.h"

#include <csignal>
#include <cstdio>

int main(int argc, char** argv) {
    // Blocked before any thread starts, so that only sigwait below receives them.
    sigset_t endSignals;
    sigemptyset(&endSignals);
    sigaddset(&endSignals, SIGINT);
    sigaddset(&endSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);

    std::vector<std::string> roots(argv + 1, argv + argc);
    if (roots.empty()) {
        if (auto stored = vistrel::AppSettings().pathList(vistrel::indexedRootsKey))
            for (const QString& root : *stored) roots.push_back(root.toStdString());
    }
    if (roots.empty()) roots.push_back(vistrel::platform::homeDirectory());

    vistrel::FileIndexer indexer(vistrel::platform::indexCacheFile());
    indexer.setOnSnapshotUpdated([](const vistrel::IndexSnapshot& snapshot, bool isIndexing, double seconds) {
        std::printf("entries %zu  files %lld  folders %lld  bytes %lld  seconds %.3f  indexing %s\n",
                    snapshot.entries().size(), static_cast<long long>(snapshot.totalFilesCount()),
                    static_cast<long long>(snapshot.totalFoldersCount()),
                    static_cast<long long>(snapshot.totalBytes()), seconds, isIndexing ? "yes" : "no");
        std::fflush(stdout);
    });
    indexer.start(roots, false);

    int received = 0;
    sigwait(&endSignals, &received);
    return 0;
}
