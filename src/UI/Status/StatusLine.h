// The line at the foot of the main window: the index being built or the size of the result list,
// the time of the last name search, the document-text scan while it runs, the index figures and
// the main key hints. It shows model values only and has no controls.
#pragma once

#include <QWidget>

class QLabel;

namespace vistrel {

class AppViewModel;
class ProgressSpinner;

class StatusLine : public QWidget {
    Q_OBJECT
  public:
    explicit StatusLine(AppViewModel& model, QWidget* parent = nullptr);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    QLabel* addLabel(QWidget* owner, const QFont& font);
    static QLabel* styled(QLabel* label, const QFont& font);
    QLabel* addSeparator(QWidget* owner);
    void colourLabels();
    void showIndexOrResults();
    void showSearchTime();
    void showContentScan();
    void showIndexFigures();
    void showKeyHints();

    AppViewModel& model_;
    QWidget* indexingGroup_;
    QLabel* indexingText_;
    QWidget* resultsGroup_;
    QLabel* resultsText_;
    QLabel* searchTime_;
    QWidget* contentGroup_;
    QLabel* contentText_;
    QLabel* indexFigures_;
    QLabel* openHint_;
    // Drawn in the secondary colour; the others have colours of their own.
    QList<QLabel*> secondaryLabels_;
};

} // namespace vistrel
