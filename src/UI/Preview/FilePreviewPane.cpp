/*
 * Follows the model's selected item and shows either an empty hint or a page of header, dates,
 * snippet, content and footer. A change of selection is deferred and merged, then showSelection()
 * copies the item into item_, loadAuxiliaryPreviewData() clears the old extras and starts jobs for
 * the new ones, and refreshAll() draws what is known so far. Each job's result callback checks
 * that its item is still selected, stores the result and refreshes only the parts that depend on
 * it. The refresh methods draw from item_ and the loaded extras, so state must be set before they
 * are called.
 */
#include "UI/Preview/FilePreviewPane.h"

#include "AppModel/AppViewModel.h"
#include "Platform/DesktopApplications.h"
#include "Search/ContentSearchEngine.h"
#include "UI/Filters/ViewStyle.h"
#include "UI/Preview/CodeTextView.h"
#include "UI/Preview/DateComparisonView.h"
#include "UI/Preview/EmptyPreviewState.h"
#include "UI/Preview/FolderContentsView.h"
#include "UI/Preview/ImagePixelSize.h"
#include "UI/Preview/MatchedSnippetBanner.h"
#include "UI/Preview/MultiSelectionBanner.h"
#include "UI/Preview/PreviewFooterView.h"
#include "UI/Preview/PreviewHeaderView.h"
#include "UI/Preview/PreviewModePicker.h"
#include "UI/Preview/PreviewStyle.h"
#include "UI/Preview/PreviewTextRule.h"
#include "UI/Preview/PreviewWorkers.h"
#include "UI/Preview/SystemFilePreview.h"
#include "UI/Theme/FileIconCache.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace vistrel {

FilePreviewPane::FilePreviewPane(AppViewModel& model, bool isDetachedWindow,
                                 std::function<void()> onToggleDetach, QWidget* parent)
    : QWidget(parent), model_(model) {
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    pages_ = new QStackedLayout(this);
    emptyState_ = new EmptyPreviewState(this);
    pages_->addWidget(emptyState_);

    itemPage_ = new QWidget(this);
    auto* column = new QVBoxLayout(itemPage_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    banner_ = new MultiSelectionBanner([this] { model_.copyFileToClipboard(); }, itemPage_);
    bannerDivider_ = PreviewStyle::makeDivider(itemPage_);
    header_ = new PreviewHeaderView(
        isDetachedWindow, std::move(onToggleDetach),
        [this] {
            // Reads item_ at the moment of the click, so the callback made once here serves
            // whatever item is shown then.
            if (item_) model_.filterByParentFolder(ViewStyle::qtext(item_->parentPath));
        },
        itemPage_);
    dates_ = new DateComparisonView([this](DateFieldMode mode) { model_.setDateFieldMode(mode); }, itemPage_);
    snippet_ = new MatchedSnippetBanner(itemPage_);
    snippetDivider_ = PreviewStyle::makeDivider(itemPage_);

    content_ = new QStackedWidget(itemPage_);
    folderView_ = new FolderContentsView(
        [this] {
            // Filters by the shown folder itself through its full path, whereas the header's
            // callback above uses the item's parent path.
            if (item_) model_.filterByParentFolder(QString::fromStdString(item_->fullPath()));
        },
        [](const std::string& path) { platform::openWithDefaultApplication(path); }, content_);
    content_->addWidget(folderView_);
    fileContent_ = new QWidget(content_);
    auto* fileColumn = new QVBoxLayout(fileContent_);
    fileColumn->setContentsMargins(0, 0, 0, 0);
    fileColumn->setSpacing(0);
    // The picker does not switch views itself: setDisplayMode() stores the choice, sets the picker
    // to match and picks the view.
    picker_ = new PreviewModePicker([this](PreviewDisplayMode mode) { setDisplayMode(mode); }, fileContent_);
    picker_->setObjectName(QStringLiteral("modePicker"));
    pickerDivider_ = PreviewStyle::makeDivider(fileContent_);
    fileBody_ = new QStackedWidget(fileContent_);
    textView_ = new CodeTextView(fileBody_);
    textView_->setObjectName(QStringLiteral("textView"));
    systemPreview_ = new SystemFilePreview(fileBody_);
    // A blank page, shown while a text is still being read.
    waitingBody_ = new QWidget(fileBody_);
    fileBody_->addWidget(textView_);
    fileBody_->addWidget(systemPreview_);
    fileBody_->addWidget(waitingBody_);
    fileColumn->addWidget(picker_);
    fileColumn->addWidget(pickerDivider_);
    fileColumn->addWidget(fileBody_, 1);
    content_->addWidget(fileContent_);
    footer_ = new PreviewFooterView(model_, itemPage_);

    column->addWidget(banner_);
    column->addWidget(bannerDivider_);
    column->addWidget(header_);
    column->addWidget(PreviewStyle::makeDivider(itemPage_));
    column->addWidget(dates_);
    column->addWidget(PreviewStyle::makeDivider(itemPage_));
    column->addWidget(snippet_);
    column->addWidget(snippetDivider_);
    column->addWidget(content_, 1);
    column->addWidget(PreviewStyle::makeDivider(itemPage_));
    column->addWidget(footer_);
    pages_->addWidget(itemPage_);

    // Only the selected item takes the deferred route. The banner and the dates are redrawn at
    // once, which needs no reload of the item's extras.
    connect(&model_, &AppViewModel::selectedItemChanged, this, &FilePreviewPane::selectedItemChanged);
    connect(&model_, &AppViewModel::selectedItemsChanged, this, &FilePreviewPane::refreshBanner);
    connect(&model_, &AppViewModel::dateFieldModeChanged, this, &FilePreviewPane::refreshDates);
    connect(&model_, &AppViewModel::languageChanged, this, &FilePreviewPane::retranslate);
    connect(systemPreview_, &SystemFilePreview::contentShown, this, &FilePreviewPane::previewUpdated);

    // A selection may exist before the pane does, and no signal would announce it, so it is loaded
    // here directly. retranslate() comes last because its refreshAll() draws the state set by the
    // lines before it.
    picker_->setMode(displayMode_);
    item_ = model_.selectedItem();
    loadAuxiliaryPreviewData(item_);
    retranslate();
}

// The mode outlives the item: loading another selection does not reset it.
void FilePreviewPane::setDisplayMode(PreviewDisplayMode mode) {
    displayMode_ = mode;
    picker_->setMode(mode);
    refreshContent();
}

// True only once the text has arrived and both the mode and the extension call for it; while the
// read is under way this is false.
bool FilePreviewPane::isShowingTextView() const {
    return item_ && !item_->isDirectory &&
           shouldShowTextPreview(displayMode_, textPreviewContent_.has_value(), item_->ext);
}

namespace {

// Registered once at start-up, so the number differs from that of other event types registered in
// the process.
const QEvent::Type showSelectionEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

} // namespace

// The repaint of a typed letter is asked for by a queued call made together with this change, so
// the selection goes behind it in two steps: a queued call, then a posted event of the repaint's
// low priority, which joins the queue after that repaint.
void FilePreviewPane::selectedItemChanged() {
    // Changes that arrive while one is pending are merged. If A, B and C are selected in quick
    // succession, one event follows, and showSelection() then reads C from the model without
    // loading A or B.
    if (isSelectionPending_) return;
    isSelectionPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] { QCoreApplication::postEvent(this, new QEvent(showSelectionEvent), Qt::LowEventPriority); },
        Qt::QueuedConnection);
}

bool FilePreviewPane::event(QEvent* event) {
    if (event->type() != showSelectionEvent) return QWidget::event(event);
    // Cleared before the work, so that a change announced during showSelection() queues a new
    // event instead of being swallowed.
    isSelectionPending_ = false;
    showSelection();
    return true;
}

// Only a different value reloads: the model announces every assignment, also of the same item.
void FilePreviewPane::showSelection() {
    // Compares the optionals, so going from no selection to no selection also stops here. Without
    // this test every repeated announcement would clear the extras and start the jobs again.
    if (model_.selectedItem() == item_) return;
    item_ = model_.selectedItem();
    loadAuxiliaryPreviewData(item_);
    refreshAll();
}

// Asks the model, not item_: the model may already have moved on while the pane's own change is
// still pending, and a late result is dropped from that moment.
bool FilePreviewPane::isStillSelected(int32_t id) const {
    const std::optional<SearchResultItem>& selected = model_.selectedItem();
    return selected && selected->id == id;
}

// Resets everything that belongs to the previous item, then starts the jobs for the new one. It
// draws almost nothing itself, so callers set item_ first and refresh afterwards.
void FilePreviewPane::loadAuxiliaryPreviewData(const std::optional<SearchResultItem>& item) {
    // The text view holds a text exactly while the state does.
    if (textPreviewContent_) textView_->setText({});
    textPreviewContent_.reset();
    folderChildren_.clear();
    imageDimensions_.reset();
    matchedSnippet_.reset();
    textPending_ = false;
    // With no selection the cleared state is the whole result.
    if (!item) return;

    // Jobs get copies of the query, the path and the item, so they need neither the model nor
    // item_, both of which may change before they finish.
    const std::string query = model_.searchText().toStdString();
    const std::string path = item->fullPath();
    const int32_t id = item->id;
    if (item->isDirectory) {
        runPreviewJob(
            this, [path, showHidden = model_.showHiddenFiles()] { return listFolder(path, showHidden); },
            [id](FilePreviewPane& pane, std::vector<FolderChildItem> children) {
                if (!pane.isStillSelected(id)) return;
                attachIcons(children);
                pane.folderChildren_ = std::move(children);
                pane.folderView_->setChildren(pane.folderChildren_);
                // The header receives the number of children, which was zero until this listing
                // came in.
                pane.refreshHeader();
                emit pane.previewUpdated();
            });
        // A folder gets no snippet, image size or text excerpt.
        return;
    }
    // A passage is sought if the search matched inside the file or the query itself contains
    // content terms. If none is found, the banner stays hidden as the reset left it.
    if (item->matchedInContent || !ContentSearchEngine::extractContentTerms(query).empty()) {
        runPreviewJob(
            this, [item = *item, query] { return ContentSearchEngine::extractSnippet(item, query); },
            [id](FilePreviewPane& pane, std::optional<std::string> passage) {
                if (!passage || !pane.isStillSelected(id)) return;
                pane.matchedSnippet_ = QString::fromStdString(*passage);
                pane.refreshSnippet();
                emit pane.previewUpdated();
            });
    }
    // Read here without a job, so the refresh that follows the load can already show the size in
    // the header.
    if (item->category == FileCategory::images) imageDimensions_ = imagePixelSizeText(path);
    if (qualifiesForTextPreview(*item)) {
        // Set before the caller refreshes, so refreshContent() chooses the blank page rather than
        // the system preview for a text on its way.
        textPending_ = true;
        runPreviewJob(
            this, [path] { return readTextExcerpt(path); },
            [id](FilePreviewPane& pane, std::optional<QString> text) {
                if (!pane.isStillSelected(id)) return;
                // Cleared even when the read gave no text; otherwise the blank page would stay and
                // the system preview would never get its turn.
                pane.textPending_ = false;
                if (text) {
                    pane.textPreviewContent_ = std::move(text);
                    pane.textView_->setText(*pane.textPreviewContent_);
                }
                pane.refreshContent();
                // An optional that has been moved from still counts as holding a value, so this
                // test remains true after the move above. Without a text, the system preview's
                // contentShown signal leads to previewUpdated instead.
                if (text) emit pane.previewUpdated();
            });
    }
}

// The empty state is translated even while hidden, because refreshAll() only switches to it and
// sets no texts.
void FilePreviewPane::retranslate() {
    emptyState_->setTexts(model_.l10n());
    footer_->retranslate();
    refreshAll();
}

void FilePreviewPane::refreshAll() {
    if (!item_) {
        pages_->setCurrentWidget(emptyState_);
        return;
    }
    footer_->showItem(*item_);
    refreshBanner();
    refreshHeader();
    refreshDates();
    refreshSnippet();
    // Only a folder shows the listing; a file leaves the hidden one as it is.
    if (item_->isDirectory) folderView_->setChildren(folderChildren_);
    refreshContent();
    // The page is switched last, after its parts have been filled, so the previous item's details
    // do not show through.
    pages_->setCurrentWidget(itemPage_);
}

// Counts every selected item but adds up the sizes of files only: files of 300 and 200 bytes with
// one folder give 3 items and 500 bytes. A single selection hides the banner and its divider.
void FilePreviewPane::refreshBanner() {
    const std::vector<SearchResultItem>& selection = model_.selectedItems();
    const bool several = selection.size() >= 2;
    banner_->setVisible(several);
    bannerDivider_->setVisible(several);
    if (!several) return;
    int64_t total = 0;
    for (const SearchResultItem& member : selection)
        if (!member.isDirectory) total += member.size;
    banner_->setSelection(selection.size(), total);
}

void FilePreviewPane::refreshHeader() {
    if (!item_) return;
    header_->showItem(*item_, FileIconCache::shared().icon(*item_), folderChildren_.size(), imageDimensions_,
                      model_.l10n());
}

void FilePreviewPane::refreshDates() {
    // The date field and the language can change while nothing is selected, hence the test.
    if (item_) dates_->showItem(*item_, model_.dateFieldMode(), model_.l10n());
}

void FilePreviewPane::refreshSnippet() {
    snippet_->setVisible(matchedSnippet_.has_value());
    snippetDivider_->setVisible(matchedSnippet_.has_value());
    if (matchedSnippet_) snippet_->setContent(model_.l10n(), *matchedSnippet_);
}

// Chooses between listing, text, blank page and system preview. For a newly selected text file in
// a mode that favours text, the picker is hidden and the page blank; when the text arrives, both
// the picker and the text appear; if the read fails, the system preview takes over. In a mode that
// does not favour text, the system preview shows at once, while the read goes on.
void FilePreviewPane::refreshContent() {
    if (!item_) return;
    if (item_->isDirectory) {
        content_->setCurrentWidget(folderView_);
        return;
    }
    content_->setCurrentWidget(fileContent_);
    const bool hasText = textPreviewContent_.has_value();
    // Without a text there is only one view to offer, so the picker and its divider disappear
    // together.
    picker_->setVisible(hasText);
    pickerDivider_->setVisible(hasText);
    if (isShowingTextView()) {
        fileBody_->setCurrentWidget(textView_);
    } else if (textPending_ && shouldShowTextPreview(displayMode_, true, item_->ext)) {
        // Reading the file twice, once for each view, would only delay the text.
        fileBody_->setCurrentWidget(waitingBody_);
    } else {
        fileBody_->setCurrentWidget(systemPreview_);
        systemPreview_->setFile(item_->fullPath());
    }
}

} // namespace vistrel
