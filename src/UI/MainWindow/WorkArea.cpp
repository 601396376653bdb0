#include "UI/MainWindow/WorkArea.h"

#include "AppModel/AppViewModel.h"
#include "UI/Idle/IdleView.h"
#include "UI/Preview/FilePreviewPane.h"
#include "UI/Results/ResultsTableView.h"
#include "UI/Widgets/LayoutBoundary.h"

#include <QTimer>

namespace vistrel {

namespace {

constexpr int leadingMinimumWidth = 460;
constexpr int previewMinimumWidth = 320;
constexpr int previewIdealWidth = 410;
constexpr int previewMaximumWidth = 650;

// A replaced pane may be the sender of the change that replaces it (an example query of the idle
// view), so it goes once control is back in the event loop.
void discard(QWidget* pane) {
    pane->hide();
    pane->setParent(nullptr);
    pane->deleteLater();
}

} // namespace

WorkArea::WorkArea(AppViewModel& model, bool isPreviewDetached, std::function<void()> onToggleDetachedPreview,
                   QWidget* parent)
    : QSplitter(Qt::Horizontal, parent), model_(model), isPreviewDetached_(isPreviewDetached),
      onToggleDetachedPreview_(std::move(onToggleDetachedPreview)) {
    setChildrenCollapsible(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    showsResults_ = model_.hasActiveSearchOrFilter();
    addWidget(makeLeadingPane(showsResults_));
    setStretchFactor(0, 1);
    showOrHidePreview();

    for (auto changed : {&AppViewModel::searchTextChanged, &AppViewModel::selectedCategoryChanged,
                         &AppViewModel::selectedDateBucketChanged})
        connect(&model_, changed, this, &WorkArea::showResultsOrIdle);
    connect(&model_, &AppViewModel::showPreviewPaneChanged, this, &WorkArea::showOrHidePreview);
    if (!showsResults_) buildSpareTableSoon();
}

WorkArea::~WorkArea() = default;

QWidget* WorkArea::makeLeadingPane(bool results) {
    QWidget* pane = nullptr;
    if (!results) {
        pane = new IdleView(model_);
    } else if (spareTable_) {
        pane = spareTable_.release();
    } else {
        pane = new ResultsTableView(model_);
    }
    pane->setMinimumWidth(leadingMinimumWidth);
    pane->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return pane;
}

// Once the idle view is in place, when the event loop has nothing more urgent to do.
void WorkArea::buildSpareTableSoon() {
    QTimer::singleShot(0, this, [this] {
        if (!showsResults_ && !spareTable_) spareTable_ = std::make_unique<ResultsTableView>(model_);
    });
}

void WorkArea::showResultsOrIdle() {
    const bool results = model_.hasActiveSearchOrFilter();
    if (results == showsResults_) return;
    showsResults_ = results;
    QWidget* replaced = replaceWidget(0, makeLeadingPane(results));
    if (results) {
        discard(replaced);
        return;
    }
    // The table waits for the next query as it is: laid out, with its fonts' glyphs drawn. Taken
    // out of the window, it is hidden but not explicitly, so the splitter shows it again.
    replaced->setParent(nullptr);
    spareTable_.reset(static_cast<ResultsTableView*>(replaced));
}

void WorkArea::showOrHidePreview() {
    const bool wanted = model_.showPreviewPane() && !isPreviewDetached_;
    if (wanted == bool(preview_)) return;
    if (!wanted) {
        discard(preview_);
        return;
    }
    // The pane's texts change with the selection, on almost every keystroke.
    auto* pane = new LayoutBoundary(new FilePreviewPane(model_, false, onToggleDetachedPreview_));
    pane->setMinimumWidth(previewMinimumWidth);
    pane->setMaximumWidth(previewMaximumWidth);
    preview_ = pane;
    addWidget(pane);
    setStretchFactor(1, 0);
    previewWantsIdealWidth_ = true;
    giveThePreviewItsIdealWidth();
}

// A splitter that was never laid out has no real width yet; the first width that holds both panes
// counts.
void WorkArea::giveThePreviewItsIdealWidth() {
    if (!previewWantsIdealWidth_ || !preview_ || width() < minimumSizeHint().width()) return;
    previewWantsIdealWidth_ = false;
    setSizes({width() - previewIdealWidth - handleWidth(), previewIdealWidth});
}

void WorkArea::resizeEvent(QResizeEvent* event) {
    QSplitter::resizeEvent(event);
    giveThePreviewItsIdealWidth();
}

} // namespace vistrel
