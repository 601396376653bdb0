// The search box of the top bar: the accent magnifier, the query field and, while there is a
// query, a button that clears it; drawn as a rounded text-background box with an accent outline.
#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace vistrel {

class AppViewModel;
class SearchField;

class SearchBox : public QWidget {
    Q_OBJECT
  public:
    explicit SearchBox(AppViewModel& model, QWidget* parent = nullptr);

    SearchField* field() const { return field_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void showClearButtonForQuery();
    void paintSymbols();

    AppViewModel& model_;
    QLabel* magnifier_;
    SearchField* field_;
    QToolButton* clearButton_;
};

} // namespace vistrel
