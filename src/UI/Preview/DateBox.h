// One of the two date boxes: a date's title, its relative age and its full form. A click anywhere
// on the box chooses its date as the field of the date filters.
#pragma once

#include <QFrame>

#include <functional>
#include <string_view>

class QLabel;

namespace vistrel {

class CapsuleLabel;
struct DateThresholds;

class DateBox : public QFrame {
  public:
    DateBox(std::string_view symbolName, std::function<void()> onClick, QWidget* parent = nullptr);
    void setContent(const QString& title, int64_t timestamp, const DateThresholds& thresholds,
                    bool isHighlighted);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void applyColours();
    std::function<void()> onClick_;
    bool isHighlighted_ = false;
    QLabel* symbol_;
    QLabel* title_;
    CapsuleLabel* age_;
    QLabel* date_;
};

} // namespace vistrel
