// The category row and the date row under the top bar. Each chip writes one model property, whose
// change hook searches (or moves a date sort); the rows only mirror the model.
#pragma once

#include <QWidget>

#include <vector>

namespace vistrel {

class AppViewModel;
class ChipButton;

class FilterRows : public QWidget {
    Q_OBJECT
  public:
    FilterRows(AppViewModel& model, QWidget* parent = nullptr);

  private:
    QWidget* buildCategoryRow();
    QWidget* buildDateRow();
    void refreshCategories();
    void refreshDateFields();
    void refreshBuckets();
    void retitle();

    AppViewModel& model_;
    std::vector<ChipButton*> categoryChips_; // in the order of the category filter cases
    std::vector<ChipButton*> dateFieldItems_;
    std::vector<ChipButton*> bucketChips_;
};

} // namespace vistrel
