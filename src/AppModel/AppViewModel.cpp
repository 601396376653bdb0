/*
 * Holds the application state and links it with the settings, the indexer and the searches. The
 * property setters go through store, which assigns and signals; those for search inputs then
 * trigger a search, and those for lasting choices write the settings. The constructor loads the
 * saved choices and starts the index only when the first run was completed earlier. Index updates
 * take another path: their totals are copied out of the snapshot, posted to the main thread and
 * published there by applySnapshotTotals.
 */
#include "AppModel/AppViewModel.h"

#include "AppModel/LanguageChoice.h"
#include "AppModel/MainThread.h"
#include "AppModel/PathLists.h"
#include "AppModel/SearchWorkers.h"
#include "Indexing/FileIndexer.h"
#include "Indexing/SerialQueue.h"
#include "Platform/UserDirectories.h"

#include <QPointer>

namespace vistrel {

// Members are initialised in the order the header declares them. language_ therefore still reads
// the services parameter, and everything after services_ must use the member, because the
// parameter has been moved from. The text query moves on into the workers, so
// services_.textContentQuery is not to be used afterwards.
AppViewModel::AppViewModel(Services services, QObject* parent)
    : QObject(parent), language_(chooseLanguage(settings_.string(languageKey), services.preferredLanguages)),
      services_(std::move(services)),
      indexer_(std::make_unique<FileIndexer>(platform::indexCacheFile(), services_.readIndexCache)),
      workers_(std::make_shared<SearchWorkers>(std::move(services_.textContentQuery))),
      searchQueue_(std::make_unique<SerialQueue>()), contentSearchQueue_(std::make_unique<SerialQueue>()) {
    // The setter also writes the list back, so items that pathList dropped disappear from the file
    // as well.
    setCustomFolders(settings_.pathList(customFoldersKey).value_or(QStringList{}));
    QStringList roots = settings_.pathList(indexedRootsKey).value_or(QStringList{});
    // A missing list and one with no usable path both end here, and the home folder is then saved
    // as the root.
    if (roots.isEmpty()) roots = QStringList{QString::fromStdString(platform::homeDirectory())};
    setIndexedRoots(std::move(roots));
    refreshDiscoveredVolumes();
    const bool hasCompletedOnboarding = settings_.flag(hasCompletedOnboardingKey);
    setShowOnboardingWizard(!hasCompletedOnboarding);

    // Registered before the index is started below, so that its first update is not missed. The
    // callback carries a guarded pointer because it can outlast the model.
    indexer_->setOnSnapshotUpdated([guard = QPointer<AppViewModel>(this)](const IndexSnapshot& snapshot,
                                                                          bool isIndexing, double seconds) {
        postSnapshotUpdate(guard, snapshot, isIndexing, seconds);
    });
    // The observer is optional. The queued connection makes the refresh run later from the model's
    // event loop, not inside the observer's emit.
    if (services_.mountObserver) {
        connect(services_.mountObserver.get(), &MountObserver::mountsChanged, this,
                &AppViewModel::refreshDiscoveredVolumes, Qt::QueuedConnection);
    }

    // Until onboarding has been completed, neither the bookmarks nor the index are touched here.
    // Otherwise folder access comes first, and the indexing state is set before the start so that
    // a later update has the last word on it.
    if (hasCompletedOnboarding) {
        restoreSecurityBookmarks();
        setIsIndexing(true);
        indexer_->start(toStdPaths(indexedRoots_), false);
    }
}

AppViewModel::~AppViewModel() {
    // The flag lives in the shared workers, not in the model, so a job that outlasts the model can
    // still read it. It is cleared before any member is destroyed.
    workers_->modelAlive = false;
}

// Directly connected slots run inside the emit: they see the new value, but the setter's remaining
// work, such as a search or a settings write, has not happened yet. As equal values are not
// filtered out, a slot that sets the same property from its own change signal would recurse
// without end.
template <typename T> void AppViewModel::store(T& field, T value, void (AppViewModel::*changed)()) {
    field = std::move(value);
    emit(this->*changed)();
}

void AppViewModel::setLanguage(AppLanguage value) {
    store(language_, value, &AppViewModel::languageChanged);
    settings_.write(languageKey, QString::fromUtf8(rawValue(language_)));
}

void AppViewModel::setShowOnboardingWizard(bool value) {
    store(showOnboardingWizard_, value, &AppViewModel::showOnboardingWizardChanged);
}

void AppViewModel::setSearchText(QString value) {
    store(searchText_, std::move(value), &AppViewModel::searchTextChanged);
    triggerSearch();
}

void AppViewModel::setSelectedCategory(FileCategory value) {
    store(selectedCategory_, value, &AppViewModel::selectedCategoryChanged);
    triggerSearch();
}

void AppViewModel::setDateFieldMode(DateFieldMode value) {
    store(dateFieldMode_, value, &AppViewModel::dateFieldModeChanged);
    // The date column follows the date field; one search covers both changes.
    if (sortColumn_ == SortColumn::modifiedAt || sortColumn_ == SortColumn::createdAt) {
        // storeSortColumn is used because setSortColumn would start a search of its own. Sorted by
        // modifiedAt, a switch to created gives createdAt; a sort by any other column stays as it
        // is.
        storeSortColumn(dateFieldMode_ == DateFieldMode::created ? SortColumn::createdAt
                                                                 : SortColumn::modifiedAt);
    }
    triggerSearch();
}

void AppViewModel::setSelectedDateBucket(DateDivisionBucket value) {
    store(selectedDateBucket_, value, &AppViewModel::selectedDateBucketChanged);
    triggerSearch();
}

void AppViewModel::setCaseSensitive(bool value) {
    store(caseSensitive_, value, &AppViewModel::caseSensitiveChanged);
    triggerSearch();
}

void AppViewModel::setUseRegex(bool value) {
    store(useRegex_, value, &AppViewModel::useRegexChanged);
    triggerSearch();
}

void AppViewModel::setMatchFullPath(bool value) {
    store(matchFullPath_, value, &AppViewModel::matchFullPathChanged);
    triggerSearch();
}

void AppViewModel::setShowHiddenFiles(bool value) {
    store(showHiddenFiles_, value, &AppViewModel::showHiddenFilesChanged);
    triggerSearch();
}

void AppViewModel::setSearchFileContents(bool value) {
    store(searchFileContents_, value, &AppViewModel::searchFileContentsChanged);
    triggerSearch();
}

void AppViewModel::setIsSearchingContents(bool value) {
    store(isSearchingContents_, value, &AppViewModel::isSearchingContentsChanged);
}

void AppViewModel::setIncludeDeepFolders(bool value) {
    store(includeDeepFolders_, value, &AppViewModel::includeDeepFoldersChanged);
    // The indexer has to know the new choice before the rescan is requested, or the scan could
    // still follow the old one.
    indexer_->setIncludeSystemLibraryAndNodeModules(includeDeepFolders_);
    requestRescan();
}

// Stores and signals without searching, for callers that start the search themselves.
void AppViewModel::storeSortColumn(SortColumn value) {
    store(sortColumn_, value, &AppViewModel::sortColumnChanged);
}

void AppViewModel::setSortColumn(SortColumn value) {
    storeSortColumn(value);
    triggerSearch();
}

void AppViewModel::setSortAscending(bool value) {
    store(sortAscending_, value, &AppViewModel::sortAscendingChanged);
    triggerSearch();
}

// This setter and the two popover setters below change only what is displayed, so they start no
// search.
void AppViewModel::setShowPreviewPane(bool value) {
    store(showPreviewPane_, value, &AppViewModel::showPreviewPaneChanged);
}

void AppViewModel::setShowSyntaxPopover(bool value) {
    store(showSyntaxPopover_, value, &AppViewModel::showSyntaxPopoverChanged);
}

void AppViewModel::setShowFoldersPopover(bool value) {
    store(showFoldersPopover_, value, &AppViewModel::showFoldersPopoverChanged);
}

void AppViewModel::setResults(std::vector<SearchResultItem> value) {
    // The list is published as a shared constant vector and replaced as a whole, so a view can
    // keep the old one while a new one arrives. An empty list still gives a non-null pointer,
    // which results() depends on.
    store(results_, SharedResults(std::make_shared<const std::vector<SearchResultItem>>(std::move(value))),
          &AppViewModel::resultsChanged);
}

void AppViewModel::setSelectedItem(std::optional<SearchResultItem> value) {
    store(selectedItem_, std::move(value), &AppViewModel::selectedItemChanged);
}

void AppViewModel::setSelectedItems(std::vector<SearchResultItem> value) {
    store(selectedItems_, std::move(value), &AppViewModel::selectedItemsChanged);
}

void AppViewModel::setBucketCounts(std::map<DateDivisionBucket, int64_t> value) {
    store(bucketCounts_, std::move(value), &AppViewModel::bucketCountsChanged);
}

void AppViewModel::setTotalIndexedFiles(int64_t value) {
    store(totalIndexedFiles_, value, &AppViewModel::totalIndexedFilesChanged);
}

void AppViewModel::setTotalIndexedFolders(int64_t value) {
    store(totalIndexedFolders_, value, &AppViewModel::totalIndexedFoldersChanged);
}

void AppViewModel::setTotalIndexedBytes(int64_t value) {
    store(totalIndexedBytes_, value, &AppViewModel::totalIndexedBytesChanged);
}

void AppViewModel::setTotalMatchedCount(int64_t value) {
    store(totalMatchedCount_, value, &AppViewModel::totalMatchedCountChanged);
}

void AppViewModel::setTotalMatchedBytes(int64_t value) {
    store(totalMatchedBytes_, value, &AppViewModel::totalMatchedBytesChanged);
}

void AppViewModel::setLastSearchMs(double value) {
    store(lastSearchMs_, value, &AppViewModel::lastSearchMsChanged);
}

void AppViewModel::setLastScanSeconds(double value) {
    store(lastScanSeconds_, value, &AppViewModel::lastScanSecondsChanged);
}

void AppViewModel::setIsIndexing(bool value) {
    store(isIndexing_, value, &AppViewModel::isIndexingChanged);
}

// The new roots do not reach the index from here; whoever changes them has to start or rescan it.
void AppViewModel::setIndexedRoots(QStringList value) {
    store(indexedRoots_, std::move(value), &AppViewModel::indexedRootsChanged);
    // The field is saved because the parameter has been moved from.
    settings_.write(indexedRootsKey, indexedRoots_);
}

void AppViewModel::setCustomFolders(QStringList value) {
    store(customFolders_, std::move(value), &AppViewModel::customFoldersChanged);
    settings_.write(customFoldersKey, customFolders_);
}

void AppViewModel::setDiscoveredVolumes(std::vector<DiscoveredVolume> value) {
    store(discoveredVolumes_, std::move(value), &AppViewModel::discoveredVolumesChanged);
}

bool AppViewModel::hasActiveSearchOrFilter() const {
    // A query of spaces alone, with category and date bucket at all, gives false.
    return !searchText_.trimmed().isEmpty() || selectedCategory_ != FileCategory::all ||
           selectedDateBucket_ != DateDivisionBucket::all;
}

void AppViewModel::handleSnapshotUpdate(const IndexSnapshot& snapshot, bool isIndexing, double seconds) {
    // This is the same path as the indexer's callback, so no property changes before the posted
    // call runs.
    postSnapshotUpdate(QPointer<AppViewModel>(this), snapshot, isIndexing, seconds);
}

// Only the totals are needed on the main thread, so the snapshot itself stays behind.
void AppViewModel::postSnapshotUpdate(QPointer<AppViewModel> guard, const IndexSnapshot& snapshot,
                                      bool isIndexing, double seconds) {
    // The totals are read now, on the calling thread, while the snapshot reference is valid. The
    // guard is tested only inside the posted call, since the model may be destroyed while that
    // call waits.
    postToMainThread([guard, files = snapshot.totalFilesCount(), folders = snapshot.totalFoldersCount(),
                      bytes = snapshot.totalBytes(), isIndexing, seconds] {
        if (guard) guard->applySnapshotTotals(files, folders, bytes, isIndexing, seconds);
    });
}

void AppViewModel::applySnapshotTotals(int64_t files, int64_t folders, int64_t bytes, bool isIndexing,
                                       double seconds) {
    // This must be read before the setters below overwrite the totals. Going from 0 entries to 120
    // with a query active runs the search; going from 120 to 130 does not.
    const bool wasEmpty = totalIndexedFiles_ + totalIndexedFolders_ == 0;
    // Each setter signals at once, so a slot on the first signal still reads the earlier folder
    // and byte totals.
    setTotalIndexedFiles(files);
    setTotalIndexedFolders(folders);
    setTotalIndexedBytes(bytes);
    setIsIndexing(isIndexing);
    // An update that carries no duration leaves the last figure standing.
    if (seconds > 0) setLastScanSeconds(seconds);
    // Listed results are not refreshed by live changes, only filled once the index has entries.
    if (wasEmpty && hasActiveSearchOrFilter()) triggerSearch();
}

void AppViewModel::releaseTransientMemoryForBackground() {
    // Raising the number first lets work begun under the earlier one be recognised as outdated.
    ++searchGeneration_;
    setIsSearchingContents(false);
    // The selection holds copies of items, so releasing the results alone would keep those in
    // memory. Query and filters stay, which lets restoreFromBackgroundIfNeeded search again.
    setSelectedItem(std::nullopt);
    setSelectedItems({});
    releaseResults();
    services_.desktop->releaseFileIcons();
}

void AppViewModel::restoreFromBackgroundIfNeeded() {
    // A list that is still filled is left alone. A search that had found nothing is repeated,
    // because its empty list looks the same as a released one.
    if (hasActiveSearchOrFilter() && results_->empty()) triggerSearch();
}

} // namespace vistrel
