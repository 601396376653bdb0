/*
 * Sets two equally wide date boxes side by side and translates between them and the date field: a
 * click on a box reports its field through the callback, and showItem() highlights the box of the
 * active field. A click does not move the highlight by itself; that waits for the next showItem().
 */
#include "UI/Preview/DateComparisonView.h"

#include "UI/Preview/DateBox.h"

#include <QHBoxLayout>

namespace vistrel {

DateComparisonView::DateComparisonView(std::function<void(DateFieldMode)> onChooseField, QWidget* parent)
    : FilledSection(QPalette::Mid, 0.35, parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(10);
    // Each box's callback holds its own copy of onChooseField, so nothing refers to the
    // constructor's parameter after it returns.
    created_ = new DateBox(
        "calendar.badge.plus", [onChooseField] { onChooseField(DateFieldMode::created); }, this);
    created_->setObjectName(QStringLiteral("createdDateBox"));
    modified_ = new DateBox(
        "pencil.and.outline", [onChooseField] { onChooseField(DateFieldMode::modified); }, this);
    modified_->setObjectName(QStringLiteral("modifiedDateBox"));
    layout->addWidget(created_, 1);
    layout->addWidget(modified_, 1);
}

void DateComparisonView::showItem(const SearchResultItem& item, DateFieldMode activeField,
                                  const L10n& texts) {
    // Taken once so that both ages are judged against the same thresholds.
    const DateThresholds thresholds = DateThresholds::current();
    // The suffix is added after toUpper() and so stays in lower case: "Created" becomes "CREATED
    // (dc:)".
    created_->setContent(QString::fromUtf8(texts.colCreated()).toUpper() + QStringLiteral(" (dc:)"),
                         item.createdAt, thresholds, activeField == DateFieldMode::created);
    modified_->setContent(QString::fromUtf8(texts.colModified()).toUpper() + QStringLiteral(" (dm:)"),
                          item.modifiedAt, thresholds, activeField == DateFieldMode::modified);
}

} // namespace vistrel
