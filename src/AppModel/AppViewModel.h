// The one application model that every view reads and writes. Each property setter stores the
// value, emits the property's change signal and then runs its change hook, on every assignment,
// also of the value already held; one assignment requests at most one search. Everything here
// runs on the main thread; searches run on two serial queues and come back through queued calls
// that do nothing once the model is gone.
#pragma once

#include "AppModel/AppSettings.h"
#include "AppModel/DesktopServices.h"
#include "AppModel/MountObserver.h"
#include "AppModel/UserPrompts.h"
#include "AppModel/VolumeDiscovery.h"
#include "Indexing/IndexCache.h"
#include "Indexing/IndexSnapshot.h"
#include "Localization/AppLanguage.h"
#include "Localization/L10n.h"
#include "Models/FileModels.h"
#include "Search/ContentSearchEngine.h"
#include "Search/SearchOptions.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

namespace vistrel {

class FileIndexer;
class SerialQueue;
struct SearchWorkers;

class AppViewModel : public QObject {
    Q_OBJECT
  public:
    // The desktop as the model sees it; the app passes the Linux implementations.
    struct Services {
        std::unique_ptr<DesktopServices> desktop;
        std::unique_ptr<MountObserver> mountObserver;
        ContentSearchEngine::TextContentQuery textContentQuery;
        QStringList preferredLanguages;
        // How the index's start reads its cache file.
        IndexCacheReader readIndexCache = vistrel::readIndexCache;
    };

    // An application that can open a result.
    struct CompatibleApp {
        QString id; // the desktop file's path
        QUrl url;
        QString name;
        QString iconName; // a theme icon name or an absolute icon file
        bool isDefault = false;
    };

    // The start-up sequence: settings, volumes, the index callback, the mount observer and, after
    // a completed first run, folder access and the index with its cache.
    explicit AppViewModel(Services services, QObject* parent = nullptr);
    ~AppViewModel() override;

    // --- observable state; the outputs of searches and of the index have no public setter ---
    AppLanguage language() const { return language_; }
    void setLanguage(AppLanguage value);
    bool showOnboardingWizard() const { return showOnboardingWizard_; }
    void setShowOnboardingWizard(bool value);
    const QString& searchText() const { return searchText_; }
    void setSearchText(QString value);
    FileCategory selectedCategory() const { return selectedCategory_; }
    void setSelectedCategory(FileCategory value);
    DateFieldMode dateFieldMode() const { return dateFieldMode_; }
    void setDateFieldMode(DateFieldMode value);
    DateDivisionBucket selectedDateBucket() const { return selectedDateBucket_; }
    void setSelectedDateBucket(DateDivisionBucket value);
    bool caseSensitive() const { return caseSensitive_; }
    void setCaseSensitive(bool value);
    bool useRegex() const { return useRegex_; }
    void setUseRegex(bool value);
    bool matchFullPath() const { return matchFullPath_; }
    void setMatchFullPath(bool value);
    bool showHiddenFiles() const { return showHiddenFiles_; }
    void setShowHiddenFiles(bool value);
    bool searchFileContents() const { return searchFileContents_; }
    void setSearchFileContents(bool value);
    bool isSearchingContents() const { return isSearchingContents_; }
    bool includeDeepFolders() const { return includeDeepFolders_; }
    void setIncludeDeepFolders(bool value);
    SortColumn sortColumn() const { return sortColumn_; }
    void setSortColumn(SortColumn value);
    bool sortAscending() const { return sortAscending_; }
    void setSortAscending(bool value);
    bool showPreviewPane() const { return showPreviewPane_; }
    void setShowPreviewPane(bool value);
    bool showSyntaxPopover() const { return showSyntaxPopover_; }
    void setShowSyntaxPopover(bool value);
    bool showFoldersPopover() const { return showFoldersPopover_; }
    void setShowFoldersPopover(bool value);
    const std::vector<SearchResultItem>& results() const { return *results_; }
    // The same list, for a view that keeps it beside the model instead of copying it.
    const SharedResults& sharedResults() const { return results_; }
    const std::optional<SearchResultItem>& selectedItem() const { return selectedItem_; }
    void setSelectedItem(std::optional<SearchResultItem> value);
    const std::vector<SearchResultItem>& selectedItems() const { return selectedItems_; }
    void setSelectedItems(std::vector<SearchResultItem> value);
    // A missing key counts as 0.
    const std::map<DateDivisionBucket, int64_t>& bucketCounts() const { return bucketCounts_; }
    int64_t totalIndexedFiles() const { return totalIndexedFiles_; }
    int64_t totalIndexedFolders() const { return totalIndexedFolders_; }
    int64_t totalIndexedBytes() const { return totalIndexedBytes_; }
    int64_t totalMatchedCount() const { return totalMatchedCount_; }
    int64_t totalMatchedBytes() const { return totalMatchedBytes_; }
    double lastSearchMs() const { return lastSearchMs_; }
    double lastScanSeconds() const { return lastScanSeconds_; }
    bool isIndexing() const { return isIndexing_; }
    const QStringList& indexedRoots() const { return indexedRoots_; }
    void setIndexedRoots(QStringList value);
    const QStringList& customFolders() const { return customFolders_; }
    void setCustomFolders(QStringList value);
    const std::vector<DiscoveredVolume>& discoveredVolumes() const { return discoveredVolumes_; }

    L10n l10n() const { return L10n(language_); }
    // A trimmed query, a category or a date bucket; switches and sort order do not count.
    bool hasActiveSearchOrFilter() const;
    // Folders whose access was restored from stored bookmarks at start-up.
    const QStringList& activeSecurityScopedPaths() const { return activeSecurityScopedPaths_; }

    // The window layer's choosers; without them a chooser counts as cancelled.
    void setUserPrompts(UserPrompts* prompts) { userPrompts_ = prompts; }

    // --- memory and index updates ---
    void releaseTransientMemoryForBackground();
    void restoreFromBackgroundIfNeeded();
    // Safe from any thread: the values continue on the main thread.
    void handleSnapshotUpdate(const IndexSnapshot& snapshot, bool isIndexing, double seconds);

    // --- search ---
    void triggerSearch();

    // --- roots, volumes and folder access ---
    bool isVolumeEnabled(const QString& path) const;
    void toggleVolume(const QString& path, bool autoRescan);
    void addCustomRootFolder();
    void removeRootFolder(const QString& path);
    void completeOnboarding();
    void reopenOnboardingWizard();
    void rescan();
    void refreshDiscoveredVolumes();
    void applyQuickQuery(const QString& query);
    void filterByParentFolder(const QString& folderPath);

    // --- selection and sorting ---
    void selectNext(bool extending);
    void selectPrevious(bool extending);
    void toggleSort(SortColumn column);
    // The multi-selection when `row` is one of its two or more members, else `row` alone;
    // without a row, the selection.
    std::vector<SearchResultItem> targetItems(const SearchResultItem* row) const;

    // --- actions on results; each acts on targetItems(row) ---
    void openItem(const SearchResultItem* row = nullptr);
    void revealInFinder(const SearchResultItem* row = nullptr);
    void copyFullPath(const SearchResultItem* row = nullptr);
    void copyFileName(const SearchResultItem* row = nullptr);
    void copyFileToClipboard(const SearchResultItem* row = nullptr);
    void moveToTrash(const SearchResultItem* row = nullptr);
    // For `item`, else the focused result: the default application first, then the others by name.
    std::vector<CompatibleApp> compatibleApps(const SearchResultItem* item = nullptr) const;
    void openItems(const std::string& applicationPath, const SearchResultItem* row = nullptr);
    void chooseOtherApplicationAndOpen(const SearchResultItem* row = nullptr);

  signals:
    void languageChanged();
    void showOnboardingWizardChanged();
    void searchTextChanged();
    void selectedCategoryChanged();
    void dateFieldModeChanged();
    void selectedDateBucketChanged();
    void caseSensitiveChanged();
    void useRegexChanged();
    void matchFullPathChanged();
    void showHiddenFilesChanged();
    void searchFileContentsChanged();
    void isSearchingContentsChanged();
    void includeDeepFoldersChanged();
    void sortColumnChanged();
    void sortAscendingChanged();
    void showPreviewPaneChanged();
    void showSyntaxPopoverChanged();
    void showFoldersPopoverChanged();
    void resultsChanged();
    void selectedItemChanged();
    void selectedItemsChanged();
    void bucketCountsChanged();
    void totalIndexedFilesChanged();
    void totalIndexedFoldersChanged();
    void totalIndexedBytesChanged();
    void totalMatchedCountChanged();
    void totalMatchedBytesChanged();
    void lastSearchMsChanged();
    void lastScanSecondsChanged();
    void isIndexingChanged();
    void indexedRootsChanged();
    void customFoldersChanged();
    void discoveredVolumesChanged();

  private:
    // The published outcome and the index figures are computed here alone; views only read them.
    void setIsSearchingContents(bool value);
    void setResults(std::vector<SearchResultItem> value);
    void setBucketCounts(std::map<DateDivisionBucket, int64_t> value);
    void setTotalIndexedFiles(int64_t value);
    void setTotalIndexedFolders(int64_t value);
    void setTotalIndexedBytes(int64_t value);
    void setTotalMatchedCount(int64_t value);
    void setTotalMatchedBytes(int64_t value);
    void setLastSearchMs(double value);
    void setLastScanSeconds(double value);
    void setIsIndexing(bool value);
    void setDiscoveredVolumes(std::vector<DiscoveredVolume> value);

    // Tests set the outcome directly (tests/AppModel/ModelTestSupport.h).
    friend struct AppViewModelTestAccess;

    struct SearchRequest;

    static void postSnapshotUpdate(QPointer<AppViewModel> guard, const IndexSnapshot& snapshot,
                                   bool isIndexing, double seconds);
    template <typename T> void store(T& field, T value, void (AppViewModel::*changed)());
    void storeSortColumn(SortColumn value);
    void applySnapshotTotals(int64_t files, int64_t folders, int64_t bytes, bool isIndexing, double seconds);
    void replaceResults(std::vector<SearchResultItem> items);
    void releaseResults();
    void resetSearchOutcome();
    void publishNameResults(std::shared_ptr<const SearchRequest> request, SearchExecutionResult result);
    void scheduleContentSearch(std::shared_ptr<const SearchRequest> request, SharedResults listed);
    void mergeContentHits(uint64_t generation, std::vector<SearchResultItem> hits);
    void restoreSelection();
    // The first result alone, or nothing when there are none.
    void selectFirstResult();
    void moveSelection(int step, bool extending);
    void requestRescan();
    void restoreSecurityBookmarks();

    AppSettings settings_; // first: the language's initial value reads it
    QStringList activeSecurityScopedPaths_;
    AppLanguage language_;
    bool showOnboardingWizard_ = false;
    QString searchText_;
    FileCategory selectedCategory_ = FileCategory::all;
    DateFieldMode dateFieldMode_ = DateFieldMode::modified;
    DateDivisionBucket selectedDateBucket_ = DateDivisionBucket::all;
    bool caseSensitive_ = false;
    bool useRegex_ = false;
    bool matchFullPath_ = false;
    bool showHiddenFiles_ = false;
    bool searchFileContents_ = true;
    bool isSearchingContents_ = false;
    bool includeDeepFolders_ = false;
    SortColumn sortColumn_ = SortColumn::modifiedAt;
    bool sortAscending_ = false;
    bool showPreviewPane_ = true;
    bool showSyntaxPopover_ = false;
    bool showFoldersPopover_ = false;
    SharedResults results_ = std::make_shared<const std::vector<SearchResultItem>>(); // never null
    // The list published before, kept until the next one: a view that still shows it then never
    // drops the last reference, and so never frees thousands of items on the main thread.
    SharedResults previousResults_;
    std::optional<SearchResultItem> selectedItem_;
    std::vector<SearchResultItem> selectedItems_;
    std::map<DateDivisionBucket, int64_t> bucketCounts_;
    int64_t totalIndexedFiles_ = 0;
    int64_t totalIndexedFolders_ = 0;
    int64_t totalIndexedBytes_ = 0;
    int64_t totalMatchedCount_ = 0;
    int64_t totalMatchedBytes_ = 0;
    double lastSearchMs_ = 0;
    double lastScanSeconds_ = 0;
    bool isIndexing_ = false;
    QStringList indexedRoots_;
    QStringList customFolders_;
    std::vector<DiscoveredVolume> discoveredVolumes_;

    Services services_;
    UserPrompts* userPrompts_ = nullptr;
    std::unique_ptr<FileIndexer> indexer_;
    // The engines; queued work holds them too, so they outlive a late job.
    std::shared_ptr<SearchWorkers> workers_;
    uint64_t searchGeneration_ = 0;
    // Last, so that they are torn down first, while everything their jobs touch still exists.
    std::unique_ptr<SerialQueue> searchQueue_;
    std::unique_ptr<SerialQueue> contentSearchQueue_;
};

} // namespace vistrel
