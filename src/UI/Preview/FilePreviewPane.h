// The preview of the model's focused result, beside the results table or in the detached window.
// From top to bottom: the multi-selection banner, the header, the date boxes, the passage where the
// query's words were found, the content (folder listing, text view or system preview) and the
// action row; with nothing selected, a hint.
//
// A new selection is shown behind the repaint that is already asked for when it arrives: the rows
// a typed letter brought, or the moved highlight, are painted first and the preview a moment later,
// and several changes within one turn of the event loop load once.
//
// Each pane keeps its own loaded state and renderer choice. Every change of the selected item
// resets that state and starts the item's background jobs (passage, text, folder listing) on the
// preview workers; their results are applied on the main thread only while the same item id is
// still selected, so a slow job of an earlier selection never shows. Jobs are not cancelled: a
// late one runs to its end and is dropped, also when the pane is gone by then.
#pragma once

#include "Models/FileModels.h"
#include "UI/Preview/FolderListing.h"
#include "UI/Preview/PreviewDisplayMode.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QFrame;
class QStackedLayout;
class QStackedWidget;

namespace vistrel {

class AppViewModel;
class CodeTextView;
class DateComparisonView;
class EmptyPreviewState;
class FolderContentsView;
class MatchedSnippetBanner;
class MultiSelectionBanner;
class PreviewFooterView;
class PreviewHeaderView;
class PreviewModePicker;
class SystemFilePreview;

class FilePreviewPane : public QWidget {
    Q_OBJECT
  public:
    FilePreviewPane(AppViewModel& model, bool isDetachedWindow, std::function<void()> onToggleDetach,
                    QWidget* parent = nullptr);

    PreviewDisplayMode displayMode() const { return displayMode_; }
    void setDisplayMode(PreviewDisplayMode mode);

    // The state loaded for the previewed item.
    const std::optional<QString>& textPreviewContent() const { return textPreviewContent_; }
    const std::vector<FolderChildItem>& folderChildren() const { return folderChildren_; }
    const std::optional<QString>& imageDimensions() const { return imageDimensions_; }
    const std::optional<QString>& matchedSnippet() const { return matchedSnippet_; }

    // Whether the content area shows the text view rather than the system preview.
    bool isShowingTextView() const;
    SystemFilePreview& systemPreview() const { return *systemPreview_; }

  signals:
    // A background result was applied (or the system preview showed its file).
    void previewUpdated();

  protected:
    bool event(QEvent* event) override;

  private:
    void selectedItemChanged();
    void showSelection();
    void loadAuxiliaryPreviewData(const std::optional<SearchResultItem>& item);
    bool isStillSelected(int32_t id) const;

    // The texts of the interface language, then everything else; a selection needs only the latter.
    void retranslate();
    void refreshAll();
    void refreshBanner();
    void refreshHeader();
    void refreshDates();
    void refreshSnippet();
    void refreshContent();

    AppViewModel& model_;
    std::optional<SearchResultItem> item_; // the previewed item, as last loaded
    PreviewDisplayMode displayMode_ = PreviewDisplayMode::automatic;
    std::optional<QString> textPreviewContent_;
    std::vector<FolderChildItem> folderChildren_;
    std::optional<QString> imageDimensions_;
    std::optional<QString> matchedSnippet_;
    // The text job of a file that will show as text is still running: the system preview waits.
    bool textPending_ = false;
    bool isSelectionPending_ = false;

    QStackedLayout* pages_;
    EmptyPreviewState* emptyState_;
    QWidget* itemPage_;
    MultiSelectionBanner* banner_;
    QFrame* bannerDivider_;
    PreviewHeaderView* header_;
    DateComparisonView* dates_;
    MatchedSnippetBanner* snippet_;
    QFrame* snippetDivider_;
    QStackedWidget* content_;
    FolderContentsView* folderView_;
    QWidget* fileContent_;
    PreviewModePicker* picker_;
    QFrame* pickerDivider_;
    QStackedWidget* fileBody_;
    QWidget* waitingBody_;
    CodeTextView* textView_;
    SystemFilePreview* systemPreview_;
    PreviewFooterView* footer_;
};

} // namespace vistrel
