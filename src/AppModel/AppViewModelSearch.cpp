// Search coordination: every request gets the next generation number; its name search runs on
// the search queue and its content search 110 ms after publishing on the content queue. Stale
// work is never cancelled: it runs to its end and only its publishing is skipped.
#include "AppModel/AppViewModel.h"

#include "AppModel/MainThread.h"
#include "AppModel/PathLists.h"
#include "AppModel/SearchWorkers.h"
#include "Indexing/FileIndexer.h"
#include "Indexing/SerialQueue.h"

#include <chrono>

namespace vistrel {

namespace {

constexpr std::chrono::milliseconds contentSearchDelay{110};

// Dropping the last reference to a large value (old results, an index snapshot that the indexer
// has since replaced) takes milliseconds, longer than the main thread may be busy; a worker does it.
template <typename T> void releaseOnWorker(SerialQueue& queue, std::shared_ptr<T> value) {
    queue.async([value = std::move(value)] {});
}

} // namespace

// Everything a request needs, captured when it is made and kept for its whole life.
struct AppViewModel::SearchRequest {
    uint64_t generation = 0;
    IndexSnapshot snapshot;
    SearchOptions options;
    std::vector<std::string> contentTerms; // empty: no content search
    std::vector<std::string> roots;
};

void AppViewModel::triggerSearch() {
    const uint64_t generation = ++searchGeneration_;
    if (!hasActiveSearchOrFilter()) {
        resetSearchOutcome();
        return;
    }

    auto request = std::make_shared<SearchRequest>();
    request->generation = generation;
    request->snapshot = indexer_->currentSnapshot();
    SearchOptions& options = request->options;
    options.query = searchText_.toStdString();
    options.category = selectedCategory_;
    options.dateFieldMode = dateFieldMode_;
    options.dateBucket = selectedDateBucket_;
    options.caseSensitive = caseSensitive_;
    options.useRegex = useRegex_;
    options.matchFullPath = matchFullPath_;
    options.showHiddenFiles = showHiddenFiles_;
    options.sortColumn = sortColumn_;
    options.sortAscending = sortAscending_;
    if (searchFileContents_ || searchText_.toLower().contains(QLatin1String("content:"))) {
        request->contentTerms = ContentSearchEngine::extractContentTerms(options.query);
    }
    request->roots = toStdPaths(indexedRoots_);

    searchQueue_->async([workers = workers_, guard = QPointer<AppViewModel>(this),
                         request = std::shared_ptr<const SearchRequest>(std::move(request))] {
        auto result = std::make_shared<SearchExecutionResult>(
            workers->searchEngine.search(request->snapshot, request->options));
        postToMainThread([guard, request, result]() mutable {
            if (guard) guard->publishNameResults(std::move(request), std::move(*result));
        });
    });
}

void AppViewModel::replaceResults(std::vector<SearchResultItem> items) {
    releaseOnWorker(*contentSearchQueue_, std::move(previousResults_));
    previousResults_ = results_;
    setResults(std::move(items));
}

// Once the window is hidden nothing shows the earlier list either.
void AppViewModel::releaseResults() {
    replaceResults({});
    releaseOnWorker(*contentSearchQueue_, std::move(previousResults_));
}

void AppViewModel::resetSearchOutcome() {
    replaceResults({});
    setSelectedItem(std::nullopt);
    setSelectedItems({});
    setTotalMatchedCount(0);
    setTotalMatchedBytes(0);
    setBucketCounts({});
    setLastSearchMs(0);
    setIsSearchingContents(false);
}

void AppViewModel::publishNameResults(std::shared_ptr<const SearchRequest> request,
                                      SearchExecutionResult result) {
    if (searchGeneration_ != request->generation) {
        releaseOnWorker(*searchQueue_, std::move(request));
        releaseOnWorker(*searchQueue_,
                        std::make_shared<std::vector<SearchResultItem>>(std::move(result.items)));
        return;
    }
    const bool contentWanted = !request->contentTerms.empty();
    replaceResults(std::move(result.items));
    setTotalMatchedCount(result.totalMatchedCount);
    setTotalMatchedBytes(result.totalMatchedBytes);
    setBucketCounts(std::move(result.bucketCounts));
    setLastSearchMs(result.elapsedMs);
    setIsSearchingContents(contentWanted);
    restoreSelection();
    if (contentWanted) {
        scheduleContentSearch(std::move(request), results_);
    } else {
        releaseOnWorker(*searchQueue_, std::move(request));
    }
}

// The focused result stays focused while it is listed, and so do the listed members of the
// multi-selection; otherwise the first result becomes the only selection.
void AppViewModel::restoreSelection() {
    const SearchResultItem* kept = nullptr;
    if (selectedItem_) {
        for (const SearchResultItem& item : *results_) {
            if (item.id == selectedItem_->id) {
                kept = &item;
                break;
            }
        }
    }
    if (!kept) {
        selectFirstResult();
        return;
    }
    std::unordered_set<int32_t> memberIDs;
    for (const SearchResultItem& member : selectedItems_)
        memberIDs.insert(member.id);
    std::vector<SearchResultItem> members;
    if (!memberIDs.empty()) {
        for (const SearchResultItem& item : *results_) {
            if (memberIDs.contains(item.id)) members.push_back(item);
        }
    }
    setSelectedItem(*kept);
    if (members.empty()) members.push_back(*kept);
    setSelectedItems(std::move(members));
}

// The ids the content search leaves out are gathered on its queue, so that neither the name
// results nor the main thread wait for them.
void AppViewModel::scheduleContentSearch(std::shared_ptr<const SearchRequest> request, SharedResults listed) {
    contentSearchQueue_->asyncAfter(
        contentSearchDelay, [workers = workers_, guard = QPointer<AppViewModel>(this), request, listed] {
            if (!workers->modelAlive) return;
            std::vector<int32_t> listedIDs;
            listedIDs.reserve(listed->size());
            for (const SearchResultItem& item : *listed)
                listedIDs.push_back(item.id);
            const std::atomic<bool>& modelAlive = workers->modelAlive;
            auto hits = std::make_shared<std::vector<SearchResultItem>>(
                workers->contentSearchEngine.findMatchingPaths(request->contentTerms, request->roots,
                                                               request->snapshot, listedIDs, request->options,
                                                               [&modelAlive] { return !modelAlive.load(); }));
            postToMainThread([guard, generation = request->generation, hits] {
                if (guard) guard->mergeContentHits(generation, std::move(*hits));
            });
        });
}

// Content hits go after the name results, unsorted and uncapped, and join the totals.
void AppViewModel::mergeContentHits(uint64_t generation, std::vector<SearchResultItem> hits) {
    if (searchGeneration_ != generation) return;
    setIsSearchingContents(false);
    if (hits.empty()) return;

    std::unordered_set<int32_t> listedIDs;
    listedIDs.reserve(results_->size());
    for (const SearchResultItem& item : *results_)
        listedIDs.insert(item.id);
    std::vector<SearchResultItem> fresh;
    for (SearchResultItem& hit : hits) {
        if (!listedIDs.contains(hit.id)) fresh.push_back(std::move(hit));
    }
    if (fresh.empty()) return;

    int64_t freshBytes = 0;
    std::map<DateDivisionBucket, int64_t> counts = bucketCounts_;
    const DateThresholds thresholds = DateThresholds::current();
    for (const SearchResultItem& item : fresh) {
        freshBytes += item.size;
        counts[DateDivisionBucket::all] += 1;
        counts[bucketFor(item.timestamp(dateFieldMode_), thresholds)] += 1;
    }
    const auto freshCount = static_cast<int64_t>(fresh.size());

    std::vector<SearchResultItem> combined;
    combined.reserve(results_->size() + fresh.size());
    combined.insert(combined.end(), results_->begin(), results_->end());
    combined.insert(combined.end(), std::make_move_iterator(fresh.begin()),
                    std::make_move_iterator(fresh.end()));
    replaceResults(std::move(combined));
    setTotalMatchedCount(totalMatchedCount_ + freshCount);
    setTotalMatchedBytes(totalMatchedBytes_ + freshBytes);
    setBucketCounts(std::move(counts));
    if (!selectedItem_) setSelectedItem(results_->front());
}

} // namespace vistrel
