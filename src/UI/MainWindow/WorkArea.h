// The split work area of the main window: the results table while a query or filter is active,
// else the idle view; beside it the preview pane while it is shown and not detached. A pane is
// built when it appears and destroyed when it goes, and only when the answer actually changes.
#pragma once

#include <QPointer>
#include <QSplitter>

#include <functional>

namespace vistrel {

class AppViewModel;

class WorkArea : public QSplitter {
    Q_OBJECT
  public:
    WorkArea(AppViewModel& model, bool isPreviewDetached, std::function<void()> onToggleDetachedPreview,
             QWidget* parent = nullptr);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void showResultsOrIdle();
    void giveThePreviewItsIdealWidth();
    void showOrHidePreview();
    QWidget* makeLeadingPane(bool results);

    AppViewModel& model_;
    const bool isPreviewDetached_;
    const std::function<void()> onToggleDetachedPreview_;
    bool showsResults_ = false;
    QPointer<QWidget> preview_;
    bool previewWantsIdealWidth_ = false;
};

} // namespace vistrel
