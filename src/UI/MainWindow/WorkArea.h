// The split work area of the main window: the results table while a query or filter is active,
// else the idle view; beside it the preview pane while it is shown and not detached. A pane is
// built when it appears and destroyed when it goes, and only when the answer actually changes.
// While the idle view shows, the next results table is built ahead, outside the window, so that
// the first keystroke of a query does not wait for it.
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
    void buildSpareTableSoon();

    AppViewModel& model_;
    const bool isPreviewDetached_;
    const std::function<void()> onToggleDetachedPreview_;
    bool showsResults_ = false;
    QPointer<QWidget> preview_;
    bool previewWantsIdealWidth_ = false;
    std::unique_ptr<ResultsTableView> spareTable_;
};

} // namespace vistrel
