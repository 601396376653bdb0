/*
 * Assembles the window's content once, in the constructor, as a vertical stack without margins or
 * gaps, and hands the same model to each band. The two helpers made last are children of the view
 * and die with it. What depends on the real window waits for showEvent, since a view under
 * construction may not be in its final window yet.
 */
#include "UI/MainWindow/MainSearchView.h"

#include "AppModel/AppViewModel.h"
#include "UI/Filters/FilterRows.h"
#include "UI/MainWindow/BackgroundBand.h"
#include "UI/MainWindow/Divider.h"
#include "UI/MainWindow/KeystrokeFrame.h"
#include "UI/MainWindow/OnboardingSheet.h"
#include "UI/MainWindow/WorkArea.h"
#include "UI/Search/SearchBox.h"
#include "UI/Status/StatusLine.h"
#include "UI/Theme/VistrelTheme.h"
#include "UI/TopBar/TopBar.h"

#include <QVBoxLayout>

namespace vistrel {

namespace {

constexpr QSize minimumContentSize(960, 600);
constexpr qreal filterBandOpacity = 0.35;

} // namespace

MainSearchView::MainSearchView(AppViewModel& model, bool isPreviewDetached,
                               std::function<void()> onToggleDetachedPreview, QWidget* parent)
    : QWidget(parent) {
    // The accent is the tint of every control inside.
    QPalette tinted = palette();
    tinted.setColor(QPalette::Highlight, VistrelTheme::accent());
    setPalette(tinted);
    setMinimumSize(minimumContentSize);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    // The callback is copied here because the work area below takes it by move; it must not be
    // used after that.
    auto* topBar = new TopBar(model, new SearchBox(model), isPreviewDetached, onToggleDetachedPreview);
    stack->addWidget(new BackgroundBand(topBar, QMargins(12, 9, 12, 9), QPalette::Window, 1, this));
    stack->addWidget(new Divider(this));
    stack->addWidget(new BackgroundBand(new FilterRows(model), QMargins(0, 7, 0, 7), QPalette::Base,
                                        filterBandOpacity, this));
    stack->addWidget(new Divider(this));
    // The only band with a stretch factor, so it takes up the height the others leave.
    stack->addWidget(new WorkArea(model, isPreviewDetached, std::move(onToggleDetachedPreview), this), 1);
    stack->addWidget(new Divider(this));
    stack->addWidget(
        new BackgroundBand(new StatusLine(model), QMargins(12, 5, 12, 5), QPalette::Window, 1, this));

    onboardingSheet_ = new OnboardingSheet(model, this);
    keystrokeFrame_ = new KeystrokeFrame(model, this);
}

// Runs at every show. The view already counts as visible here, which follow() needs to open the
// sheet, and watch() returns at once when the window is the same.
void MainSearchView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    onboardingSheet_->follow();
    keystrokeFrame_->watch(window());
}

} // namespace vistrel
