// The two date boxes, created and modified; the highlighted one is the date field of the date
// filters, and a click on either makes its date the field.
#pragma once

#include "Localization/L10n.h"
#include "Models/FileModels.h"
#include "UI/Preview/PreviewStyle.h"

#include <functional>

namespace vistrel {

class DateBox;

class DateComparisonView : public FilledSection {
  public:
    DateComparisonView(std::function<void(DateFieldMode)> onChooseField, QWidget* parent = nullptr);
    void showItem(const SearchResultItem& item, DateFieldMode activeField, const L10n& texts);

  private:
    DateBox* created_;
    DateBox* modified_;
};

} // namespace vistrel
