// The split work area of the main window: the results table while a query or filter is active,
// else the idle view; beside it the preview pane while it is shown and not detached. Panes change
// only when the answer actually changes. The idle view is built when it appears and destroyed when
// it goes. The results table is built ahead while the idle view shows and kept out of the window
// while it shows again, so that the first keystroke of a query finds it built, laid out and with
// its texts' glyphs drawn: a new table made that keystroke half again as slow.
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
