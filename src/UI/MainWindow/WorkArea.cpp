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

// A pane that goes may be the sender of the change that removes it, so it is deleted once control
// is back in the event loop.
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
    if (!showsResults_) buildTableSoon();
}

WorkArea::~WorkArea() = default;

QWidget* WorkArea::makeLeadingPane(bool results) {
    QWidget* pane = nullptr;
    if (waitingPane_ && bool(qobject_cast<ResultsTableView*>(waitingPane_.get())) == results) {
        pane = waitingPane_.release();
    } else if (results) {
        pane = new ResultsTableView(model_);
    } else {
        pane = new IdleView(model_);
    }
    pane->setMinimumWidth(leadingMinimumWidth);
    pane->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return pane;
}

// Once the idle view is in place, when the event loop has nothing more urgent to do.
void WorkArea::buildTableSoon() {
    QTimer::singleShot(0, this, [this] {
        if (!showsResults_ && !waitingPane_) waitingPane_ = std::make_unique<ResultsTableView>(model_);
    });
}

void WorkArea::showResultsOrIdle() {
    const bool results = model_.hasActiveSearchOrFilter();
    if (results == showsResults_) return;
    showsResults_ = results;
    // The pane that goes waits for the answer to flip back as it is: built, laid out, with its
    // texts' glyphs drawn. Taken out of the window it is hidden, but not explicitly, so the
    // splitter shows it again when it comes back.
    QWidget* replaced = replaceWidget(0, makeLeadingPane(results));
    replaced->setParent(nullptr);
    waitingPane_.reset(replaced);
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
