// The query field. It mirrors AppViewModel::searchText both ways (every edit is written at once,
// a change made elsewhere is shown without being written back) and, while it has the focus,
// steers the results: Up/Down move the selection (Shift extends it), Return opens, Ctrl+R reveals,
// Escape clears the query or, when it is already empty, hides the application.
#pragma once

#include <QLineEdit>

namespace vistrel {

class AppViewModel;

class SearchField : public QLineEdit {
    Q_OBJECT
  public:
    explicit SearchField(AppViewModel& model, QWidget* parent = nullptr);

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // Runs the action of a key of the field's own table; false for any other key.
    bool handleKey(const QKeyEvent& event);
    void showModelText();
    void showPlaceholder();
    void takeFocus();

    AppViewModel& model_;
};

} // namespace vistrel
