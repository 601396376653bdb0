// The split work area of the main window: the results table while a query or filter is active,
// else the idle view; beside it the preview pane while it is shown and not detached. Panes change
// only when the answer actually changes. The leading pane that goes is kept out of the window
// until the answer flips back, and the table is built ahead while the idle view shows first: the
// first keystroke of a query, and the one that empties it, find their pane built, laid out and
// with its texts' glyphs drawn. A table made anew made that keystroke more than half again as
// slow.
#pragma once

#include <QPointer>
#include <QSplitter>

#include <functional>
#include <memory>

namespace vistrel {

class AppViewModel;
class ResultsTableView;

class WorkArea : public QSplitter {
    Q_OBJECT
  public:
    WorkArea(AppViewModel& model, bool isPreviewDetached, std::function<void()> onToggleDetachedPreview,
             QWidget* parent = nullptr);
    ~WorkArea() override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void showResultsOrIdle();
    void giveThePreviewItsIdealWidth();
    void showOrHidePreview();
    QWidget* makeLeadingPane(bool results);
    void buildTableSoon();

    AppViewModel& model_;
    const bool isPreviewDetached_;
    const std::function<void()> onToggleDetachedPreview_;
    bool showsResults_ = false;
    QPointer<QWidget> preview_;
    bool previewWantsIdealWidth_ = false;
    // The leading pane that is not shown: the table or the idle view.
    std::unique_ptr<QWidget> waitingPane_;
};

} // namespace vistrel
